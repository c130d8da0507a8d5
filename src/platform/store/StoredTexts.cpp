/*
 * Streams the non-null values of chosen columns of one table from a database file to a callback,
 * over a connection opened for this call alone. The schema turns the attribute names into quoted
 * column names before the database is opened, so an unknown name fails before any text is
 * delivered. Rows are then stepped one at a time, without collecting them.
 */
#include "platform/store/StoredTexts.h"

#include "platform/store/ObjectContextPrivate.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

using namespace StoreOpening;

bool StoredTexts::read(const QString& path, const EntityDescription& entity, const QStringList& attributes,
    const std::function<void(const QString& text)>& each, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto failWith = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QFileInfo(path).isFile())
        return failWith(QStringLiteral("The file \"%1\" does not exist.").arg(shown));
    const StoreSchema* schema = entity.schema();
    if (!schema || entity.tableIndex() < 0 || size_t(entity.tableIndex()) >= schema->tables().size())
        return failWith(QStringLiteral("%1 is no stored entity.").arg(entity.name()));
    const StoreSchema::Table& table = schema->tables()[size_t(entity.tableIndex())];
    QStringList columns;
    for (const QString& name : attributes) {
        const PropertyDescription* p = entity.property(name);
        if (!p || !p->isAttribute() || p->column < 0 || size_t(p->column) >= table.columns.size())
            return failWith(QStringLiteral("%1 has no stored attribute %2.").arg(entity.name(), name));
        columns << StoreSchema::quoted(table.columns[size_t(p->column)].name);
    }
    // With no attributes the SELECT would have an empty column list, which is invalid SQL.
    if (columns.isEmpty())
        return true;
    SqliteDatabase db;
    QString message;
    if (!openToRead(db, path, &message))
        return failWith(message);
    // Without a timeout SQLite reports a lock at once instead of waiting.
    sqlite3_busy_timeout(db.handle(), ObjectContext::kDefaultBusyTimeout);
    SqliteStatement st(db,
        QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), StoreSchema::quoted(table.name)));
    // Two attributes holding null and "a" in a row give one call, with "a"; repeated texts are
    // passed each time.
    while (st.next())
        for (int i = 0; i < columns.size(); ++i)
            if (!st.isNull(i))
                each(st.columnText(i));
    // The loop also ends when a step fails, so texts may already have been delivered when this
    // returns false.
    if (!st.isValid() || !st.ok())
        return failWith(
            busyOr(db.lastErrorCode(), ObjectContext::ErrorCode::NotAStore) == ObjectContext::ErrorCode::Locked
                ? busyMessage(shown)
                : QStringLiteral("\"%1\" could not be read as a Kinloom database (%2).").arg(shown, db.lastError()));
    if (error)
        error->clear();
    return true;
}
