#include "model/PlacedPictureFiles.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPicture.h"

#include "platform/FTLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace {
// The files made in the pictures folder, each with the databases (their paths) that hold it. A worker's import
// places files while the main thread's databases let go of theirs.
struct Made {
    QMutex mutex;
    QHash<QString, QSet<QString>> holders;
};

Made& made()
{
    static Made m;
    return m;
}

QString holderOf(const FTMoc& moc)
{
    return QDir::cleanPath(moc.databaseURL().isEmpty() ? moc.path() : moc.databaseURL());
}

// Of `held`, the files that a picture of `moc` names, or (with `history`) a step undo or redo could still take.
QSet<QString> namedIn(const FTMoc& moc, const QSet<QString>& held, bool history)
{
    QSet<QString> named;
    const auto note = [&](const QString& path) {
        if (path.isEmpty())
            return;
        const QString clean = QDir::cleanPath(path);
        if (held.contains(clean))
            named.insert(clean);
    };
    moc.forEachObject(QString::fromLatin1(FTPicture::kEntityName), [&](ManagedObject* o) {
        note(static_cast<const FTPicture*>(o)->filename());
        return true;
    });
    if (UndoManager* undo = history ? moc.undoManager() : nullptr)
        undo->forEachKept(
            Key("filename"),
            [&](const ManagedObject* o) {
                if (const auto* picture = dynamic_cast<const FTPicture*>(o))
                    note(picture->filename());
            },
            [&](const QVariant& value) { note(value.toString()); });
    return named;
}
}

void PlacedPictureFiles::noteMade(const QString& path)
{
    if (path.isEmpty())
        return;
    Made& m = made();
    const QMutexLocker lock(&m.mutex);
    m.holders[QDir::cleanPath(path)]; // held by none yet; a name made again keeps its holders
}

void PlacedPictureFiles::noteNamed(const FTMoc& moc, const QString& path)
{
    // Another database opened only to be read never saves: what its pictures name says nothing of a file.
    if (path.isEmpty() || moc.isReadOnly())
        return;
    Made& m = made();
    const QMutexLocker lock(&m.mutex);
    if (m.holders.isEmpty())
        return;
    const auto it = m.holders.find(QDir::cleanPath(path));
    if (it != m.holders.end())
        it->insert(holderOf(moc));
}

QStringList PlacedPictureFiles::letGo(FTMoc& moc, bool closing)
{
    if (moc.isReadOnly() || moc.hasChanges())
        return {};
    const QString holder = holderOf(moc);
    Made& m = made();
    QSet<QString> held;
    {
        const QMutexLocker lock(&m.mutex);
        for (auto it = m.holders.cbegin(); it != m.holders.cend(); ++it)
            if (it->contains(holder))
                held.insert(it.key());
    }
    if (held.isEmpty())
        return {};
    // Closing, the file is asked whether it is still the database as memory holds it (a save with nothing to
    // write): one another program put back may name what memory does not.
    if (closing && !moc.save())
        return {};
    // Read outside the lock: a large database reads its pictures from its file.
    const QSet<QString> named = namedIn(moc, held, !closing);
    QStringList removed;
    const QMutexLocker lock(&m.mutex);
    for (const QString& path : held) {
        const auto it = m.holders.find(path);
        if (it == m.holders.end())
            continue;
        if (named.contains(path)) {
            // The saved file names it as the database closes: it is that database's file now, whoever let go.
            if (closing)
                m.holders.erase(it);
            continue;
        }
        it->remove(holder);
        if (!it->isEmpty())
            continue;
        m.holders.erase(it);
        // A link goes, never what it points to; a folder put at the name meanwhile is no file of ours.
        const QFileInfo info(path);
        if (!info.isSymLink() && !info.isFile())
            continue;
        if (QFile::remove(path)) {
            removed << path;
            FTLog(QStringLiteral("Removed %1: no picture names it and no step can bring one back").arg(path));
        } else {
            FTLog(QStringLiteral("Could not remove %1, which no picture names").arg(path));
        }
    }
    return removed;
}
