#include "model/PlacedPictureFiles.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPicture.h"
#include "model/ModelHooks.h"
#include "model/PictureFileUsers.h"
#include "model/UtilsPics.h"

#include "platform/DesktopTrash.h"
#include "platform/FTLog.h"
#include "platform/MainThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file as the disk knows it: the same name may come to stand for another file (the user's, put in its place).
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// The files made in the pictures folder, each with the databases (their paths) that hold it, and those let go of by
// every database that held them, which wait to be found named by nothing (a file made and never named waits for
// nothing: it is never removed). A worker's import places files while the main thread's databases let go of theirs.
// Each is known by the file it was when made: only that file, still there, is ever this program's to remove.
struct Made {
    QMutex mutex;
    QHash<QString, QSet<QString>> holders;
    QHash<QString, FileId> made;
    QSet<QString> waiting;
    QSet<QString> lookedForUnfinished; // the pictures folders whose trash this program has looked through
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
            [&](const QVariant& value) { note(FTPicture::workingPath(value.toString())); });
    return named;
}

// The real path of `path` where it is still the very file (or link) this program made directly in the pictures
// folder (`pictures`, its real path), by that folder's real path; empty where anything else stands there now.
QString stillOurs(const QString& path, const FileId& made, const QString& pictures)
{
    const QFileInfo file(path);
    if (pictures.isEmpty() || QFileInfo(file.path()).canonicalFilePath() != pictures)
        return {};
    const QString real = pictures + QLatin1Char('/') + file.fileName();
    struct stat st;
    if (::lstat(QFile::encodeName(real).constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        || FileId { st.st_dev, st.st_ino } != made)
        return {};
    return real;
}

// The files no database holds any more: each goes to the trash once nothing is found to name it. A file something
// names is no longer this program's to remove; one nothing could be sure of waits. With `unfinished`, the trash is
// looked through first for entries a program stopped on its way left there for files of the pictures folder.
QStringList removeIfNamedNowhere(const QStringList& candidates, bool unfinished)
{
    // Only the main thread can read its databases, and no worker may be filling one meanwhile (PictureFileUsers
    // says so of any it finds).
    if ((candidates.isEmpty() && !unfinished) || !MainThread::isMainThread())
        return {};
    const QString pictures = UtilsPics::picturesDirectory();
    const PlacedPictureFiles::FolderLock lock(pictures, PlacedPictureFiles::FolderLock::Kind::Alone);
    if (!lock.isHeld()) {
        if (!candidates.isEmpty())
            FTLog(QStringLiteral("Kept %1 for now: another program is taking a file of %2 again")
                      .arg(candidates.join(QStringLiteral(", ")), pictures));
        return {};
    }
    const QString realPictures = QFileInfo(pictures).canonicalFilePath();
    // No other program moves a file of the folder while this one holds it alone: an entry of the trash whose file is
    // still here was left by a program stopped on the way. Which program made that file no one can tell any more, so
    // it stays where it is, as every file this program did not make itself does.
    if (unfinished) {
        for (const QString& stayed : DesktopTrash::takeBackUnfinished(pictures))
            FTLog(QStringLiteral("Took back the trash's entry of %1, which a program stopped before moving it there; "
                                 "the file stays where it is")
                      .arg(stayed));
        const QMutexLocker locked(&made().mutex);
        made().lookedForUnfinished.insert(pictures);
    }
    if (candidates.isEmpty())
        return {};
    QHash<QString, PictureFileUsers::Kept> kept;
    for (const PictureFileUsers::Kept& k : PictureFileUsers::stillNamed(candidates))
        kept.insert(k.path, k);
    QStringList moved;
    for (const QString& path : candidates) {
        if (const auto it = kept.constFind(path); it != kept.cend()) {
            if (it->named) {
                FTLog(QStringLiteral("Kept %1, which this program made: %2").arg(path, it->why));
                const QMutexLocker locked(&made().mutex);
                if (made().waiting.remove(path)) {
                    made().holders.remove(path);
                    made().made.remove(path);
                }
            } else {
                FTLog(QStringLiteral("Kept %1 for now, which no database here names: %2").arg(path, it->why));
            }
            continue;
        }
        FileId id;
        {
            const QMutexLocker locked(&made().mutex);
            // Taken again meanwhile (a question answered by this program's own loop can let a picture name it).
            if (!made().waiting.remove(path))
                continue;
            made().holders.remove(path);
            id = made().made.take(path);
        }
        // Only the very file or link this program made, where it made it: never a file or link put at its name
        // since, nor anything a link in the path leads to elsewhere (a link goes as itself).
        const QString real = stillOurs(path, id, realPictures);
        if (real.isEmpty()) {
            FTLog(QStringLiteral("Kept %1: it is no longer the file this program made in %2").arg(path, pictures));
            continue;
        }
        QString why;
        const QString inTrash = DesktopTrash::moveToTrash(real, &why);
        if (!inTrash.isEmpty()) {
            moved << path;
            FTLog(QStringLiteral("Moved %1 to the trash, as %2: this program made it, no other Kinloom program is at "
                                 "work in the data folder, and no database open here, in the data folder, its backups "
                                 "or the recent list names it")
                      .arg(path, inTrash));
        } else {
            FTLog(
                QStringLiteral("Kept %1, which nothing names: it could not be moved to the trash (%2)").arg(path, why));
        }
    }
    return moved;
}
}

void PlacedPictureFiles::noteMade(const QString& path)
{
    if (path.isEmpty())
        return;
    // Known by what it is on the disk: a copy, or a link (the link itself, never what it points to).
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        return;
    Made& m = made();
    const QMutexLocker lock(&m.mutex);
    const QString clean = QDir::cleanPath(path);
    m.holders[clean]; // held by none yet; a name made again keeps its holders
    m.made.insert(clean, FileId { st.st_dev, st.st_ino });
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
    const QString clean = QDir::cleanPath(path);
    const auto it = m.holders.find(clean);
    if (it != m.holders.end()) {
        it->insert(holderOf(moc));
        m.waiting.remove(clean);
    }
}

namespace {
// Whether the trash has been looked through for the pictures folder of the data folder, or there is none to look for.
bool lookedForUnfinished()
{
    const QString data = ModelHooks::dataDirectoryPath();
    const QString pictures = data.isEmpty() ? QString() : data + QStringLiteral("/Pictures");
    if (pictures.isEmpty() || !QFileInfo(pictures).isDir())
        return true;
    const QMutexLocker lock(&made().mutex);
    return made().lookedForUnfinished.contains(pictures);
}
}

QStringList PlacedPictureFiles::letGo(FTMoc& moc, bool closing)
{
    // A database closing is asked no more what it holds: its history goes with it.
    if (closing)
        PictureFileUsers::closed(moc);
    if (moc.isReadOnly() || moc.hasChanges())
        return {};
    const QString holder = holderOf(moc);
    Made& m = made();
    QSet<QString> held;
    QStringList candidates;
    {
        const QMutexLocker lock(&m.mutex);
        for (auto it = m.holders.cbegin(); it != m.holders.cend(); ++it)
            if (it->contains(holder))
                held.insert(it.key());
        candidates = m.waiting.values(); // let go of before, and kept then for want of certainty
    }
    // What a program stopped on its way to the trash left there is looked for at this program's first let-go, and
    // at each that has a file to weigh (the folder is then held alone anyway).
    const bool unfinished = MainThread::isMainThread() && !lookedForUnfinished();
    if (held.isEmpty() && candidates.isEmpty() && !unfinished)
        return {};
    // Closing, the file is asked whether it is still the database as memory holds it (a save with nothing to
    // write): one another program put back may name what memory does not.
    if (closing && !moc.save())
        return {};
    if (!held.isEmpty()) {
        // Read outside the lock: a large database reads its pictures from its file.
        const QSet<QString> named = namedIn(moc, held, !closing);
        const QMutexLocker lock(&m.mutex);
        for (const QString& path : std::as_const(held)) {
            const auto it = m.holders.find(path);
            if (it == m.holders.end())
                continue;
            if (named.contains(path)) {
                // The saved file names it as the database closes: it is that database's file now, whoever let go.
                if (closing) {
                    m.holders.erase(it);
                    m.made.remove(path);
                }
                continue;
            }
            it->remove(holder);
            if (it->isEmpty()) {
                m.waiting.insert(path);
                candidates << path;
            }
        }
    }
    return removeIfNamedNowhere(candidates, unfinished || !candidates.isEmpty());
}

PlacedPictureFiles::FolderLock::FolderLock(const QString& folder, Kind kind)
{
    if (folder.isEmpty())
        return;
    // The folder itself is locked (flock on its own descriptor): no file of ours stands in it for the lock.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, (kind == Kind::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

PlacedPictureFiles::FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
