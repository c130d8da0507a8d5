#include "platform/DataFolderLock.h"

#include "platform/FTLog.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

const char* const DataFolderLock::kFileName = ".KinloomAtWork.lock";

namespace {
// Open file description locks (F_OFD_*): held by the open file, not the process, so that a look from the descriptor
// that holds this program's own read lock sees only the other programs' locks; and never waited for.
struct Held {
    QMutex mutex;
    QString folder; // its real path
    int fd = -1;
};

Held& held()
{
    static Held h;
    return h;
}

QString realFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QString() : real;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether the descriptor still stands for the file at `path`, the name not followed: a lock file removed, or
// another put in its place, is no longer the one the other programs hold.
bool isFileAt(int fd, const QString& path)
{
    struct stat open;
    struct stat there;
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &there) == 0
        && open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

flock wholeFile(short type)
{
    flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock; // l_start 0 and l_len 0: the whole file
}

// With the mutex held: the descriptor of `real`'s lock, held by this program; -1 with `why` set when it is not. The
// lock file this program opened in a folder stays the one it looks at: where another has taken its name since, the
// programs at work no longer meet on one file, and no look can be sure of them.
int holdLocked(const QString& real, QString* why)
{
    Held& h = held();
    const QString path = real + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName);
    if (h.fd >= 0 && h.folder == real) {
        if (isFileAt(h.fd, path))
            return h.fd;
        *why = QStringLiteral("the lock file %1 is no longer the one this program opened").arg(path);
        return -1;
    }
    if (h.fd >= 0)
        ::close(h.fd); // the folder this program worked in before
    h.fd = -1;
    h.folder.clear();
    // Read and write for its owner alone: a lock is had only by one who can open the file. Never a link, and never
    // anything opening could wait on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
        0600);
    if (fd < 0) {
        *why = QStringLiteral("the lock file %1 could not be opened (%2)").arg(path, systemReason(errno));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        *why = QStringLiteral("the lock file %1 is not a file of this user's").arg(path);
        ::close(fd);
        return -1;
    }
    flock lock = wholeFile(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        *why = QStringLiteral("the lock file %1 could not be locked (%2)").arg(path, systemReason(errno));
        ::close(fd);
        return -1;
    }
    h.fd = fd;
    h.folder = real;
    return fd;
}
}

bool DataFolderLock::hold(const QString& folder)
{
    const QString real = realFolder(folder);
    if (real.isEmpty())
        return false;
    QString why;
    const QMutexLocker lock(&held().mutex);
    if (holdLocked(real, &why) >= 0)
        return true;
    FTLog(
        QStringLiteral("This program cannot tell other Kinloom programs that it is at work in %1: %2").arg(real, why));
    return false;
}

DataFolderLock::Others DataFolderLock::othersAtWork(const QString& folder, QString* why)
{
    QString reason;
    const auto unknown = [&](const QString& text) {
        if (why)
            *why = text;
        return Others::Unknown;
    };
    const QString real = realFolder(folder);
    if (real.isEmpty())
        return unknown(QStringLiteral("the data folder %1 cannot be found").arg(folder));
    if (isShared(real))
        return unknown(QStringLiteral("the data folder %1 lies on a disk that other computers may share, whose "
                                      "programs' locks cannot be seen for certain")
                           .arg(real));
    const QMutexLocker lock(&held().mutex);
    const int fd = holdLocked(real, &reason);
    if (fd < 0)
        return unknown(reason);
    // Would a write lock be had? Only the locks of other open files can stand in its way.
    flock probe = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
        return unknown(QStringLiteral("the lock file of %1 could not be read (%2)").arg(real, systemReason(errno)));
    if (probe.l_type == F_UNLCK)
        return Others::None;
    if (why)
        *why = QStringLiteral("another Kinloom program is at work in %1").arg(real);
    return Others::AtWork;
}

bool DataFolderLock::isShared(const QString& folder)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    // The file systems a folder of another computer is reached through (their magic numbers, linux/magic.h).
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL: // NFS
    case 0x517BUL: // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x5346414FUL: // AFS
    case 0x00C36400UL: // Ceph
    case 0x73757245UL: // Coda
    case 0x564CUL: // NCP
    case 0x01021997UL: // 9P (a host's folder in a virtual machine)
    case 0x65735546UL: // FUSE (sshfs and the like)
        return true;
    default:
        return false;
    }
}
