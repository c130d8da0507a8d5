/*
 * Reads the metadata of a store file through a connection of its own, without opening the store in
 * a context, and gives out or replaces the dictionary an open context holds in memory. The setters
 * write nothing to the file: they change the copy in memory and mark it dirty only when it really
 * differs.
 */
#include "platform/store/ObjectContextPrivate.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

using namespace StoreOpening;

QVariantMap ObjectContext::metadataForStoreAt(const QString& path, QString* error, ErrorCode* code)
{
    auto failWith = [&](ErrorCode why, const QString& text) {
        if (error)
            *error = text;
        if (code)
            *code = why;
        return QVariantMap();
    };
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        return failWith(ErrorCode::FileNotFound, QStringLiteral("The file \"%1\" does not exist.").arg(shown));
    SqliteDatabase db;
    QString message;
    if (!openToRead(db, path, &message))
        return failWith(ErrorCode::Io, message);
    sqlite3_busy_timeout(db.handle(), kDefaultBusyTimeout);
    SqliteStatement st(
        db, QStringLiteral("SELECT key, value FROM %1").arg(StoreSchema::quoted(kMetadataTable)));
    QVariantMap out;
    while (st.next())
        out.insert(st.columnText(0), decodeMetadataValue(st.columnBlob(1)));
    // The loop ends alike after the last row and after a failed step, so the statement is asked
    // which it was. A busy file says nothing about its content and is reported as Locked, not as
    // NotAStore.
    if (!st.isValid() || !st.ok()) {
        const ErrorCode why = busyOr(db.lastErrorCode(), ErrorCode::NotAStore);
        return failWith(why, why == ErrorCode::Locked
                ? busyMessage(shown)
                : QStringLiteral("\"%1\" is not a Kinloom database (%2).").arg(shown, db.lastError()));
    }
    if (error)
        error->clear();
    if (code)
        *code = ErrorCode::None;
    return out;
}

QVariantMap ObjectContext::metadata() const
{
    return d->metadata;
}

void ObjectContext::setMetadata(const QVariantMap& metadata)
{
    QVariantMap m = metadata;
    m.insert(kUUIDKey, d->uuid);
    // The store's own record of its folded columns stays whatever the caller's dictionary says.
    m.remove(StoreSchema::kFoldedColumnsKey);
    if (d->metadata.contains(StoreSchema::kFoldedColumnsKey))
        m.insert(StoreSchema::kFoldedColumnsKey, d->metadata.value(StoreSchema::kFoldedColumnsKey));
    if (m == d->metadata)
        return;
    d->metadata = m;
    d->metadataDirty = true;
}

// An invalid variant removes the key. The UUID and the folded-columns entry cannot be changed this
// way, as setMetadata() puts the context's own values back.
void ObjectContext::setMetadataValue(const QString& key, const QVariant& value)
{
    QVariantMap m = d->metadata;
    if (value.isValid())
        m.insert(key, value);
    else
        m.remove(key);
    setMetadata(m);
}
