// Planted for OneWayBySymbol: a statement run outside the store's classes.
#include <sqlite3.h>

int plantedStepOutsideTheStore(sqlite3_stmt* statement)
{
    auto step = &sqlite3_step;
    return step(statement);
}
