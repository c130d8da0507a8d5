// The store's own database class opened outside the store.
#include "platform/store/SqliteDatabase.h"

bool canRead(const QString& path)
{
    SqliteDatabase db;
    QString error;
    return db.open(path, SqliteDatabase::Mode::ReadOnly, &error);
}
