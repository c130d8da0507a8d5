#include "platform/store/ObjectContextPrivate.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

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
