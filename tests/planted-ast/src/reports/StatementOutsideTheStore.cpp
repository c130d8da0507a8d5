// The store's own statement class made outside the store, on a database it was handed.
#include "platform/store/SqliteStatement.h"

bool prepares(const SqliteDatabase& db)
{
    const SqliteStatement statement(db, QStringLiteral("SELECT 1"));
    return statement.isValid();
}
