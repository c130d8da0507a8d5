#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kPrefix(".kinloom-part-");
// What SQLite keeps beside a database while it changes it.
const char* const kDatabaseSideFiles[] = {"-journal", "-wal", "-shm"};

QString systemError(int error) { return qt_error_string(error); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The process id in the name lets a sweep pass over this process's own temporaries without touching them.
QString newTemporaryPath(const QString& folder)
{
    return QStringLiteral("%1/%2%3-%4")
        .arg(folder, kPrefix, QString::number(::getpid()),
             QString::number(QRandomGenerator::global()->generate64(), 36));
}

// Each folder once a process: a folder of web pages gets thousands of files, and listing it for each of them
// would cost more than the writing.
bool firstWriteInto(const QString& folder)
{
    static QMutex mutex;
    static QSet<QString> swept;
    QMutexLocker lock(&mutex);
    if (swept.contains(folder))
        return false;
    swept.insert(folder);
    return true;
}

// A temporary filled by the caller is locked on its first byte with a lock of the open file (not of the process,
// so that no other handle on the file lets it go), which neither the store's lock on the whole file (flock) nor
// SQLite's own locks (near the 1 GiB mark) meet: both may be taken on the file while this one is held.
struct flock firstByte()
{
    struct flock byte = {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = 0;
    byte.l_len = 1;
    return byte;
}

bool lockFirstByte(int fd)
{
    struct flock byte = firstByte();
    return ::fcntl(fd, F_OFD_SETLK, &byte) == 0;
}

bool firstByteLocked(int fd)
{
    struct flock byte = firstByte();
    return ::fcntl(fd, F_OFD_GETLK, &byte) == 0 && byte.l_type != F_UNLCK;
}

bool exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

void removeDatabaseSideFiles(const QString& path)
{
    for (const char* side : kDatabaseSideFiles)
        ::unlink(encoded(path + QLatin1String(side)).constData());
}

enum class Naming { Done, Taken, Failed };

// Gives `from` the name `to` only when `to` is free, in one step where the file system can.
Naming nameWithoutReplacing(const QByteArray& from, const QByteArray& to, int* error)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Naming::Done;
    if (errno == EEXIST)
        return Naming::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        *error = errno;
        return Naming::Failed;
    }
    // A file system without that rename (a network share, some FUSE ones): a hard link fails on a taken name too.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return Naming::Done;
    }
    if (errno == EEXIST)
        return Naming::Taken;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
        *error = errno;
        return Naming::Failed;
    }
    // Neither (FAT on a memory stick): the name is looked at just before, which leaves only the instant between.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return Naming::Taken;
    if (::rename(from.constData(), to.constData()) == 0)
        return Naming::Done;
    *error = errno;
    return Naming::Failed;
}

} // namespace

struct WholeFile::Private {
    QString path;
    Existing existing = Existing::Keep;
    std::function<QString()> chooser;
    bool synced = true;
    bool nameSynced = false;
    bool folder = false;
    bool filled = false;
    int held = -1; // the open temporary folder, or the temporary the caller fills, locked
    QString temporary;
    std::unique_ptr<QFile> file;
    bool committed = false;
    QString error;

    void drop()
    {
        if (file) {
            file->close();
            file.reset();
        }
        if (!temporary.isEmpty()) {
            if (folder)
                QDir(temporary).removeRecursively();
            else
                ::unlink(encoded(temporary).constData());
            if (filled)
                removeDatabaseSideFiles(temporary);
        }
        temporary.clear();
        release();
    }
    void release()
    {
        if (held >= 0)
            ::close(held);
        held = -1;
    }
    bool fail(const QString& why)
    {
        error = why;
        drop();
        return false;
    }
};

WholeFile::WholeFile(const QString& path, Existing existing) : d(std::make_unique<Private>())
{
    d->path = path;
    d->existing = existing;
}

WholeFile::~WholeFile()
{
    if (!d->committed)
        d->drop();
}

void WholeFile::setNameChooser(std::function<QString()> chooser) { d->chooser = std::move(chooser); }
void WholeFile::setPath(const QString& path) { d->path = path; }
void WholeFile::setSynced(bool synced) { d->synced = synced; }
void WholeFile::setFolder(bool folder) { d->folder = folder; }
void WholeFile::setFilledByCaller(bool filled) { d->filled = filled; }
void WholeFile::setNameSynced(bool synced) { d->nameSynced = synced; }
QString WholeFile::temporaryPath() const { return d->temporary; }
QFile* WholeFile::device() const { return d->file.get(); }
QString WholeFile::path() const { return d->path; }
bool WholeFile::isCommitted() const { return d->committed; }
QString WholeFile::errorString() const { return d->error; }

QString WholeFile::reasonOf(const QFileDevice& file, int errorNumber)
{
    static const QString unknown = QFile().errorString();
    const QString said = file.errorString();
    if (errorNumber != 0 && (file.error() == QFileDevice::NoError || said.isEmpty() || said == unknown))
        return systemError(errorNumber);
    return said;
}

bool WholeFile::open()
{
    d->drop();
    d->committed = false;
    d->error.clear();
    if (d->path.isEmpty())
        return d->fail(QStringLiteral("No file name was given."));
    const QString folder = QFileInfo(d->path).absolutePath();
    if (firstWriteInto(folder))
        removeStaleTemporaries(folder);
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        d->temporary = newTemporaryPath(folder);
        const QByteArray name = encoded(d->temporary);
        if (d->folder)
            fd = ::mkdir(name.constData(), 0777) == 0 ? ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        else
            fd = ::open(name.constData(), (d->filled ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            if (d->folder)
                ::rmdir(name.constData());
            d->temporary.clear();
            return d->fail(systemError(error));
        }
    }
    if (fd < 0) {
        d->temporary.clear();
        return d->fail(systemError(EEXIST));
    }
    // Held until the file has its name: a sweep leaves a locked temporary alone, and a killed writer's lock goes
    // with its process.
    if (d->filled)
        lockFirstByte(fd);
    else
        ::flock(fd, LOCK_EX);
    if (d->folder || d->filled) {
        d->held = fd;
        return true;
    }
    d->file = std::make_unique<QFile>();
    if (!d->file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return d->fail(d->file->errorString());
    }
    return true;
}

bool WholeFile::write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

bool WholeFile::write(const char* data, qint64 size)
{
    if (!d->file)
        return false;
    errno = 0;
    if (d->file->write(data, size) == size)
        return true;
    return d->fail(reasonOf(*d->file, errno));
}

bool WholeFile::commit()
{
    if (d->folder || d->filled ? d->held < 0 : !d->file)
        return false;
    errno = 0;
    if (d->file && (!d->file->flush() || d->file->error() != QFileDevice::NoError))
        return d->fail(reasonOf(*d->file, errno));
    // A journal beside the file is a change that did not end: the database would not be whole under its name.
    if (d->filled)
        for (const char* side : kDatabaseSideFiles)
            if (exists(encoded(d->temporary + QLatin1String(side))))
                return d->fail(QStringLiteral("The file was left in the middle of a change."));
    if (d->synced && ::fsync(d->file ? d->file->handle() : d->held) != 0)
        return d->fail(systemError(errno));
    const QByteArray from = encoded(d->temporary);
    for (int attempt = 0;; ++attempt) {
        const QByteArray to = encoded(d->path);
        int error = 0;
        Naming naming = Naming::Failed;
        if (d->existing == Existing::Replace) {
            naming = ::rename(from.constData(), to.constData()) == 0 ? Naming::Done : Naming::Failed;
            error = errno;
        } else {
            naming = nameWithoutReplacing(from, to, &error);
        }
        if (naming == Naming::Done)
            break;
        if (naming == Naming::Failed)
            return unnamed(error);
        const QString taken = d->path;
        const QString next = d->chooser && attempt < 1000 ? d->chooser() : QString();
        if (next.isEmpty() || next == taken)
            return unnamed(EEXIST);
        d->path = next;
    }
    d->temporary.clear();
    d->committed = true;
    // The folder is synced only where asked: that makes the new name last through a power cut sooner, not the file
    // any more whole, and it costs as much as writing a small report.
    if (d->nameSynced) {
        const int folder = ::open(encoded(QFileInfo(d->path).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    // Closed only now: until the file has its name, the lock tells a sweep it is being written.
    if (d->file)
        d->file->close();
    d->file.reset();
    d->release();
    return true;
}

bool WholeFile::unnamed(int error)
{
    if (!d->folder)
        return d->fail(systemError(error));
    d->error = systemError(error);
    return false;
}

void WholeFile::cancel() { d->drop(); }

bool WholeFile::writeFile(const QString& path, const QByteArray& bytes, QString* error, Existing existing)
{
    WholeFile file(path, existing);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool WholeFile::copyFile(const QString& source, const QString& path, QString* error, Existing existing, bool synced)
{
    QFile in(source);
    WholeFile file(path, existing);
    file.setSynced(synced);
    const auto failed = [&](const QString& why) {
        file.cancel();
        if (error)
            *error = why;
        return false;
    };
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(source, in.errorString()));
    if (!file.open())
        return failed(file.errorString());
    // In pieces: a picture may be larger than memory is glad to hold at once.
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            return failed(QStringLiteral("%1: %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        if (!file.write(buffer.constData(), n))
            return failed(file.errorString());
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

bool WholeFile::appendFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile in(path);
    WholeFile file(path, Existing::Replace);
    const auto failed = [&](const QString& why) {
        file.cancel();
        if (error)
            *error = why;
        return false;
    };
    const bool existed = in.exists();
    if (existed && !in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(path, in.errorString()));
    if (!file.open())
        return failed(file.errorString());
    // In pieces: a log grows with every record.
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer(existed ? kChunk : 0, Qt::Uninitialized);
    for (qint64 n; existed && (n = in.read(buffer.data(), kChunk)) != 0;) {
        if (n < 0)
            return failed(QStringLiteral("%1: %2").arg(path, in.errorString()));
        if (!file.write(buffer.constData(), n))
            return failed(file.errorString());
    }
    if (!file.write(bytes) || !file.commit())
        return failed(file.errorString());
    return true;
}

bool WholeFile::isTemporaryName(const QString& fileName)
{
    // A store's lock file is named "." and the name of its database.
    return fileName.startsWith(kPrefix)
        || (fileName.startsWith(QLatin1Char('.')) && fileName.mid(1).startsWith(kPrefix));
}

namespace {
// The temporary that `name` (a temporary, or a file that goes with one) belongs to: ".kinloom-part-<pid>-<random>".
QString temporaryOf(const QString& name)
{
    const qsizetype start = name.startsWith(kPrefix) ? 0 : 1;
    const qsizetype pid = start + kPrefix.size();
    const qsizetype dash = name.indexOf(QLatin1Char('-'), pid);
    if (dash < 0)
        return name.mid(start);
    qsizetype end = dash + 1;
    while (end < name.size() && name.at(end).isLetterOrNumber())
        ++end;
    return name.mid(start, end - start);
}

// Whether the temporary (or legacy partial file) at `path` is one that nothing writes any more. A temporary that
// its caller fills is held by its first byte; it is never locked here, as taking the whole file's lock even for an
// instant could refuse its store that very lock. Others are removed only while we hold their lock and the name
// still leads to the file locked, so that `fd` is answered open and locked.
bool abandoned(const QByteArray& path, int* locked)
{
    *locked = -1;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held, named;
    if (!firstByteLocked(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
        && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        *locked = fd;
        return true;
    }
    ::close(fd);
    return false;
}

bool removeEntry(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) ? QDir(path).removeRecursively() : ::unlink(encoded(path).constData()) == 0;
}

// Earlier versions built a set of web pages in "tempHtmlDirectory_<n>", its maker holding a lock on
// "tempHtmlDirectory_<n>.lock" beside it for as long as it ran: one whose lock can be taken is nobody's.
int removeLegacyWorkingFolders(const QString& folder)
{
    const QLatin1String lockSuffix(".lock");
    int removed = 0;
    const QDir::Filters all = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("tempHtmlDirectory_*")}, all)) {
        const QString path = folder + QLatin1Char('/') + name;
        const bool lockFile = name.endsWith(lockSuffix);
        // A lock file whose folder is there goes with its folder.
        if (lockFile && exists(encoded(path.chopped(lockSuffix.size()))))
            continue;
        const QString lockPath = lockFile ? path : path + lockSuffix;
        const int fd = ::open(encoded(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!lockFile && removeEntry(folder, name))
                ++removed;
            // Removed while still held, so that nobody takes a lock on a file about to go.
            ::unlink(encoded(lockPath).constData());
        }
        ::close(fd);
    }
    return removed;
}

// Earlier versions built an imported database as "<name>.RezUdu.part", held locked by its store while built, with
// the store's lock file ".<name>.RezUdu.part.lock".
int removeLegacyPartials(const QString& folder)
{
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    int removed = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.RezUdu.part")}, files)) {
        const QString path = folder + QLatin1Char('/') + name;
        int fd = -1;
        if (!abandoned(encoded(path), &fd))
            continue;
        if (::unlink(encoded(path).constData()) == 0) {
            ++removed;
            removeDatabaseSideFiles(path);
            ::unlink(encoded(QStringLiteral("%1/.%2.lock").arg(folder, name)).constData());
        }
        ::close(fd);
    }
    return removed;
}
} // namespace

int WholeFile::removeStaleTemporaries(const QString& folder)
{
    const QString ownPid = QString::number(::getpid());
    const auto ours = [&](const QString& temporary) {
        return temporary.mid(kPrefix.size()).section(QLatin1Char('-'), 0, 0) == ownPid;
    };
    const QDir::Filters all = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System;
    const QStringList names
        = QDir(folder).entryList({kPrefix + QLatin1Char('*'), QLatin1Char('.') + kPrefix + QLatin1Char('*')}, all);
    int removed = 0;
    // The temporaries first, then what went with those that are gone (a journal, a store's lock file): a file beside
    // a temporary that is still there belongs to its writer.
    QStringList beside;
    for (const QString& name : names) {
        const QString temporary = temporaryOf(name);
        if (ours(temporary))
            continue;
        if (name != temporary) {
            beside << name;
            continue;
        }
        const QByteArray path = encoded(folder + QLatin1Char('/') + name);
        int fd = -1;
        if (!abandoned(path, &fd))
            continue;
        if (removeEntry(folder, name))
            ++removed;
        ::close(fd);
    }
    for (const QString& name : beside)
        if (!exists(encoded(folder + QLatin1Char('/') + temporaryOf(name))))
            removeEntry(folder, name);
    return removed;
}

int WholeFile::removeEarlierLeftovers(const QString& folder)
{
    return removeLegacyPartials(folder) + removeLegacyWorkingFolders(folder);
}

bool WholeFile::link(const QString& target, const QString& path)
{
    return QFile::link(target, path);
}
