// A whole table read with SQLite's own call, outside the store.
#include <sqlite3.h>

int countPeople(sqlite3* db)
{
    char** rows = nullptr;
    int count = 0;
    int columns = 0;
    if (sqlite3_get_table(db, "SELECT 1 FROM ZPERSON", &rows, &count, &columns, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_free_table(rows);
    return count;
}
