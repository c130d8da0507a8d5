#include "platform/store/ObjectContextPrivate.h"

#include "platform/WholeFile.h"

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

namespace {
// SQLite's backup of `from` (a connection whose file is the store) into a new file `destination`, never over one
// there: built under a temporary name and named only once whole, so that a backup stopped at any moment (killed,
// the disk full) leaves nothing under the backup's name, and a file that took the name meanwhile is never written
// over. `stillWhole`, asked once every page is copied, drops the copy with its reason.
bool copyStore(sqlite3* from, const QString& destination, QString* error,
    const std::function<bool(QString* why)>& stillWhole = {})
{
    auto failWith = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const auto taken = [&] {
        return QFileInfo::exists(destination) || QFileInfo(destination).isSymLink();
    };
    const auto existsAlready = [&] {
        return failWith(QStringLiteral("\"%1\" exists already.").arg(QDir::toNativeSeparators(destination)));
    };
    if (taken())
        return existsAlready();
    QString message;
    WholeFile copy(destination);
    copy.setFilledByCaller(true);
    copy.setNameSynced(true);
    if (!copy.open())
        return failWith(copy.errorString());
    {
        SqliteDatabase to;
        if (!to.open(copy.temporaryPath(), SqliteDatabase::Mode::ReadWrite, &message))
            return failWith(message);
        // A new file has nothing to roll back to, and it is synced whole before it takes its name.
        to.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        to.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        if (!SqliteDatabase::copy(from, to, &message))
            return failWith(message);
    }
    if (QString why; stillWhole && !stillWhole(&why)) {
        copy.cancel();
        return failWith(why);
    }
    if (!copy.commit())
        return taken() ? existsAlready() : failWith(copy.errorString());
    if (error)
        error->clear();
    return true;
}
}

bool ObjectContext::backupStore(const QString& source, const QString& destination, QString* error)
{
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        if (error)
            *error = QStringLiteral("\"%1\" exists already.").arg(QDir::toNativeSeparators(destination));
        return false;
    }
    SqliteDatabase from;
    QString message;
    if (!from.open(source, SqliteDatabase::Mode::ReadOnly, &message)) {
        if (error)
            *error = message;
        return false;
    }
    sqlite3_busy_timeout(from.handle(), kDefaultBusyTimeout);
    return copyStore(from.handle(), destination, error);
}

bool ObjectContext::backupInto(const QString& destination, QString* error) const
{
    if (!isOpen() || !d->db.isOpen()) {
        if (error)
            *error = QStringLiteral("No store is open.");
        return false;
    }
    StoreFile& file = d->file;
    // The copy reads the file as a read transaction: the gate looks as it begins (a statement of its own, which
    // asks as every statement does) and once more as it ends, since another program may write the file meanwhile.
    const bool begun = !d->db.inTransaction() && d->db.exec(QStringLiteral("BEGIN"));
    const auto end = [&] {
        if (begun && d->db.inTransaction())
            d->db.exec(QStringLiteral("COMMIT"));
        if (begun)
            file.transactionEnded();
    };
    {
        SqliteStatement look(d->db, QStringLiteral("SELECT count(*) FROM \"_metadata\""));
        look.next();
        if (look.refused()) {
            end();
            if (error)
                *error = file.whyRefused();
            return false;
        }
    }
    const bool copied = copyStore(d->db.handle(), destination, error, [&](QString* why) {
        if (file.stillOwn())
            return true;
        *why = file.whyRefused();
        return false;
    });
    end();
    return copied;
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

void ObjectContext::setMetadataValue(const QString& key, const QVariant& value)
{
    QVariantMap m = d->metadata;
    if (value.isValid())
        m.insert(key, value);
    else
        m.remove(key);
    setMetadata(m);
}
