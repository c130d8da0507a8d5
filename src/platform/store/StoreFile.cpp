#include "platform/store/StoreFile.h"

#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/StoreReads.h"

#include "platform/FTLog.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QtEndian>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <set>

const QString StoreFile::kUUIDKey = QStringLiteral("StoreUUID");

namespace {
// The stores this process has open for changes, by file identity (device, inode): the lock file is named after a
// path, and a second name of the same file (a hard link) would find a lock file of its own.
std::set<std::pair<quint64, quint64>>& openStores()
{
    static std::set<std::pair<quint64, quint64>> stores;
    return stores;
}
QMutex& openStoresMutex()
{
    static QMutex m;
    return m;
}

// Among the stores open for changes, unless another context has it already.
bool registerOpen(const std::pair<quint64, quint64>& identity)
{
    QMutexLocker locker(&openStoresMutex());
    return openStores().insert(identity).second;
}
void unregisterOpen(const std::pair<quint64, quint64>& identity)
{
    QMutexLocker locker(&openStoresMutex());
    openStores().erase(identity);
}

// The lock on the file itself, which every name of it meets in any process: 0 when held, EWOULDBLOCK when another
// holds it, another error where the file system has no such locks.
int lockExclusively(int fd)
{
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// SQLite's file format: the count of changes at offset 24, the user version at 60, both big-endian. A file shorter
// than a header reads as zeros.
std::optional<StoreFile::Header> headerOf(int fd, bool* whole = nullptr)
{
    uchar bytes[64] = {};
    ssize_t n;
    do
        n = ::pread(fd, bytes, sizeof bytes, 0);
    while (n < 0 && errno == EINTR);
    if (whole)
        *whole = n == ssize_t(sizeof bytes);
    if (n < 0)
        return std::nullopt;
    return StoreFile::Header { qFromBigEndian<quint32>(bytes + 24), qFromBigEndian<quint32>(bytes + 60) };
}

std::optional<std::pair<quint64, quint64>> identityOf(const struct stat& st)
{
    return std::make_pair(quint64(st.st_dev), quint64(st.st_ino));
}

std::optional<std::pair<quint64, quint64>> fileIdentity(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

// Named after the real file, so that every symbolic link to it finds the same lock.
QString lockPathFor(const QFileInfo& info)
{
    QString real = info.exists() ? info.canonicalFilePath() : QString();
    if (real.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        real = (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
    }
    const QFileInfo r(real);
    return r.absolutePath() + QStringLiteral("/.") + r.fileName() + QStringLiteral(".lock");
}

// Whether the file system of `folder` has no room left for the user: no block, or no file, may be added (a file
// system that counts no files says 0 of them).
bool noRoomIn(const QString& folder)
{
    struct statvfs st;
    return ::statvfs(QFile::encodeName(folder).constData(), &st) == 0
        && (st.f_bavail == 0 || (st.f_files > 0 && st.f_favail == 0));
}

QString inUseMessage(const QString& shown)
{
    return QStringLiteral("The Kinloom database \"%1\" is already open in another Kinloom window or program. Only "
                          "one of them may change it at a time: close it there, then try again.")
        .arg(shown);
}

StoreFile::State stateOf(const struct stat& st)
{
    constexpr qint64 ns = 1000000000;
    return { qint64(st.st_ctim.tv_sec) * ns + st.st_ctim.tv_nsec, qint64(st.st_mtim.tv_sec) * ns + st.st_mtim.tv_nsec,
        qint64(st.st_size) };
}
}

StoreFile::StoreFile(ObjectContext::Private& context)
    : d(context)
{
}

StoreFile::~StoreFile()
{
    release();
}

bool StoreFile::claim(const QString& shown, QString* out)
{
    m_lock = std::make_unique<QLockFile>(lockPathFor(QFileInfo(d.path)));
    // Only a lock whose process is gone is stale; a live holder keeps it however long it has had it.
    m_lock->setStaleLockTime(0);
    errno = 0;
    if (m_lock->tryLock(0))
        return true;
    const int systemError = errno;
    // A lock of this process that no context here holds is one its folder kept from being removed (it was made
    // read-only while the store was open): stale like that of a process that is gone.
    qint64 pid = 0;
    QString host, application;
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->getLockInfo(&pid, &host, &application)
        && pid == QCoreApplication::applicationPid()) {
        const auto id = fileIdentity(d.path);
        QMutexLocker locker(&openStoresMutex());
        if (id && !openStores().count(*id) && m_lock->removeStaleLockFile() && m_lock->tryLock(0))
            return true;
    }
    const QLockFile::LockError why = m_lock->error();
    m_lock.reset();
    switch (why) {
    case QLockFile::LockFailedError:
        return d.fail(ErrorCode::InUse, inUseMessage(shown), out);
    case QLockFile::PermissionError:
        return d.fail(ErrorCode::ReadOnly,
            QStringLiteral("The Kinloom database \"%1\" cannot be changed where it is: its folder \"%2\" cannot be "
                           "written to. Copy it to a folder you may write to (or allow writing to this one), then "
                           "open it again.")
                .arg(shown, QDir::toNativeSeparators(QFileInfo(d.path).absolutePath())),
            out);
    default:
        // The lock file is the first thing a store writes: a full disk is found here.
        if (systemError == ENOSPC || systemError == EDQUOT || noRoomIn(QFileInfo(d.path).absolutePath()))
            return d.fail(ErrorCode::DiskFull,
                QStringLiteral("Could not open \"%1\": the disk is full, so the lock file that goes beside it "
                               "could not be made.")
                    .arg(shown),
                out);
        return d.fail(ErrorCode::Io,
            QStringLiteral("Could not open \"%1\": no lock could be made beside it.").arg(shown), out);
    }
}

bool StoreFile::registerIdentity(const QString& shown, QString* out)
{
    m_identity = fileIdentity(d.path);
    if (!m_identity)
        return true; // opening the file fails with its own message
    if (!registerOpen(*m_identity)) {
        m_identity.reset();
        return d.fail(ErrorCode::InUse, inUseMessage(shown), out);
    }
    m_registered = true;
    // The lock file is named after one path, and another process may reach the same file by another name (a
    // hard link): the file itself is locked as well. The lock goes with the descriptor, so a process that dies
    // leaves none behind; the descriptor is never inherited by programs started from here.
    const int fd = ::open(QFile::encodeName(d.path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // opening the file fails with its own message
    struct stat st;
    const bool same = ::fstat(fd, &st) == 0 && identityOf(st) == m_identity;
    const int rc = lockExclusively(fd);
    if (rc == EWOULDBLOCK) {
        ::close(fd);
        unregisterOpen(*m_identity);
        m_identity.reset();
        m_registered = false;
        return d.fail(ErrorCode::InUse, inUseMessage(shown), out);
    }
    // A file system without such locks (ENOLCK) keeps the other two guards; a file replaced meanwhile is not the
    // one to hold.
    if (rc != 0 || !same) {
        ::close(fd);
        return true;
    }
    m_descriptor = fd;
    return true;
}

void StoreFile::holdToRead()
{
    // The file SQLite has just opened for reading; a file put in its place since then is not held.
    const int fd = ::open(QFile::encodeName(d.path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_identity = identityOf(st);
    m_descriptor = fd;
    m_reader = true;
}

void StoreFile::release()
{
    m_seenFile.reset();
    m_seenHeader.reset();
    m_examined.reset();
    m_refusal.reset();
    m_readInTransaction = false;
    dataVersion.clear();
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (m_identity && m_registered)
        unregisterOpen(*m_identity);
    m_identity.reset();
    m_registered = false;
    m_reader = false;
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

void StoreFile::keepToRead()
{
    if (m_identity && m_registered)
        unregisterOpen(*m_identity);
    m_registered = false;
    if (m_descriptor >= 0)
        ::flock(m_descriptor, LOCK_UN);
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_reader = true;
}

StoreFile::Check StoreFile::checkPath() const
{
    if (!m_identity)
        return Check::Same; // nothing to compare with: a file system that gave no identity
    struct stat st;
    if (::stat(QFile::encodeName(d.path).constData(), &st) != 0) {
        struct stat held;
        return m_descriptor >= 0 && ::fstat(m_descriptor, &held) == 0 && held.st_nlink == 0 ? Check::Deleted
                                                                                             : Check::Moved;
    }
    if (identityOf(st) != m_identity)
        return Check::Replaced;
    return m_seenFile && *m_seenFile == stateOf(st) ? Check::Same : Check::Changed;
}

void StoreFile::note()
{
    struct stat st;
    if (m_identity && ::stat(QFile::encodeName(d.path).constData(), &st) == 0 && identityOf(st) == m_identity)
        m_seenFile = stateOf(st);
    else
        m_seenFile.reset();
    m_seenHeader = readHeader();
    // What this context wrote is its own. While reads are refused, the next one asks again whether the file is this
    // database (a save succeeds only into this database as this context left it).
    m_examined = m_refusal ? std::nullopt : stateOfReadFile();
}

std::optional<StoreFile::State> StoreFile::stateOfReadFile() const
{
    // The file SQLite reads is the one it opened, which a move or another file put in its place does not change
    // (the descriptor held on it is that file): only a write into it can bring another database's rows.
    struct stat st;
    const int rc = m_descriptor >= 0 ? ::fstat(m_descriptor, &st) : ::stat(QFile::encodeName(d.path).constData(), &st);
    if (rc != 0)
        return std::nullopt;
    return stateOf(st);
}

std::optional<StoreFile::Header> StoreFile::readHeader() const
{
    // Through the descriptor held on the opened file where there is one (the file SQLite reads), by its name
    // otherwise.
    const int fd = m_descriptor >= 0 ? m_descriptor : ::open(QFile::encodeName(d.path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::optional<Header> header = headerOf(fd);
    if (fd != m_descriptor)
        ::close(fd);
    return header;
}

bool StoreFile::wentBack(const std::optional<Header>& header) const
{
    if (!m_seenHeader || !header)
        return false;
    if (header->saveMark != m_seenHeader->saveMark && !m_reader)
        return true;
    return (m_reader || m_seenHeader->saveMark == 0) && header->changes < m_seenHeader->changes;
}

bool StoreFile::sameStoreInFile(QString* failure)
{
    const Examining examining(*this);
    SqliteStatement st(d.db, QStringLiteral("SELECT value FROM \"_metadata\" WHERE key=?"));
    st.bindText(1, kUUIDKey);
    QString inFile;
    if (st.next())
        inFile = QCborValue::fromCbor(st.columnBlob(0)).toVariant().toString();
    if (!st.ok()) {
        // A file that is no store of this kind any more is another file; a busy or unreadable one is not known to be.
        const int rc = d.db.lastErrorCode();
        if (rc != SQLITE_ERROR && rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) {
            *failure = d.db.lastError();
            return true;
        }
    }
    return inFile.compare(d.uuid, Qt::CaseInsensitive) == 0;
}

StoreFile::Check StoreFile::takeBack(const QString& shown)
{
    if (!m_registered)
        return Check::Replaced;
    const int fd = ::open(QFile::encodeName(d.path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return Check::Replaced;
    }
    const std::pair<quint64, quint64> identity = *identityOf(st);
    bool whole = false;
    const std::optional<Header> header = headerOf(fd, &whole);
    if (!whole || wentBack(header)) {
        ::close(fd);
        return whole ? Check::WentBack : Check::Replaced;
    }
    // Held as the file opened was: among the stores of this process, and locked.
    if (!registerOpen(identity)) {
        ::close(fd);
        return Check::Replaced;
    }
    if (lockExclusively(fd) == EWOULDBLOCK) {
        ::close(fd);
        unregisterOpen(identity);
        return Check::Replaced;
    }
    unregisterOpen(*m_identity);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_identity = identity;
    m_descriptor = fd;
    m_refusal.reset();
    m_examined.reset();
    FTLog(QStringLiteral("Store: \"%1\" is this database again, as it was left here: it is held from now on").arg(shown));
    return Check::Same;
}

void StoreFile::readsMayGoOn()
{
    if (!m_refusal)
        return;
    m_refusal.reset();
    m_examined.reset();
}

QString StoreFile::notSavedInto(Check why) const
{
    const QString shown = QDir::toNativeSeparators(d.path);
    switch (why) {
    case Check::Deleted:
        return QStringLiteral("The changes could not be saved: the Kinloom database \"%1\" has been deleted by "
                              "another program while it was open here. Nothing was written. Once the database is back "
                              "under its name, as it was left here, the changes can be saved into it.")
            .arg(shown);
    case Check::Moved:
        return QStringLiteral("The changes could not be saved: the Kinloom database \"%1\" has been moved, renamed "
                              "or deleted by another program while it was open here. Nothing was written. Once it is "
                              "back under its name, the changes can be saved into it.")
            .arg(shown);
    case Check::Replaced:
        return QStringLiteral("The changes could not be saved: \"%1\" is no longer the Kinloom database that was "
                              "opened here. Another program has put another file in its place. Nothing was written "
                              "into it. Once the database is back under its name, as it was left here, the changes can "
                              "be saved into it.")
            .arg(shown);
    case Check::WentBack:
        return QStringLiteral("The changes could not be saved: the Kinloom database \"%1\" was put back to an earlier "
                              "state by another program while it was open here (an older copy of it, such as a "
                              "backup, was copied over it). Nothing was written into it.")
            .arg(shown);
    default: // the same file, holding another store now
        return QStringLiteral("The changes could not be saved: \"%1\" is no longer the Kinloom database that was "
                              "opened here. Another program has copied another database over it (a backup restored "
                              "or a folder synchronised in place). Nothing was written into it. Once the database is "
                              "back under its name, as it was left here, the changes can be saved into it.")
            .arg(shown);
    }
}

void StoreFile::countRefused()
{
    ++*m_refusedReads;
    if (const std::shared_ptr<quint64> also = m_alsoCountedIn.lock())
        ++*also;
}

bool StoreFile::refusedAgain()
{
    if (!m_refusal)
        return false;
    countRefused();
    return true;
}

bool StoreFile::mayRead()
{
    if (m_examining || !m_identity)
        return true; // the gate's own look inside, or a file system that gave no identity
    // Inside a read under way (a transaction of the context, or a statement still stepping) the file was examined
    // as it began: one look for the whole of it.
    sqlite3* h = d.db.handle();
    if (sqlite3_txn_state(h, nullptr) != SQLITE_TXN_NONE)
        return !refusedAgain();
    const bool ok = examine(true);
    // The first read of a transaction the context began: it looks once more as the transaction ends.
    if (ok && !sqlite3_get_autocommit(h))
        m_readInTransaction = true;
    return ok;
}

bool StoreFile::mayReadDespiteDamage()
{
    if (m_examining || !m_identity)
        return true;
    if (m_refusal)
        return !refusedAgain();
    m_examined.reset();
    return examine(true);
}

bool StoreFile::stillThisDatabase()
{
    if (m_examining || !m_identity)
        return true;
    if (sqlite3_txn_state(d.db.handle(), nullptr) != SQLITE_TXN_NONE)
        return !m_refusal; // examined as the transaction began, and once more as it ends
    return examine(false);
}

bool StoreFile::stillOwn()
{
    if (!m_identity || m_refusal)
        return !m_refusal;
    const std::optional<State> now = stateOfReadFile();
    if (now && now == m_examined)
        return true;
    return examine(true);
}

bool StoreFile::examine(bool counted)
{
    const std::optional<State> now = stateOfReadFile();
    if (now && now == m_examined)
        return counted ? !refusedAgain() : !m_refusal;
    // Written by another program since: the store inside says who it is. A copy written in place may begin with
    // the bytes SQLite compares to trust the pages it has cached: they go first.
    sqlite3_db_release_memory(d.db.handle());
    QString unknown;
    const bool same = sameStoreInFile(&unknown);
    if (same && !unknown.isEmpty())
        return true; // busy or unreadable, not known to be another database: the read says what it finds
    const std::optional<Header> header = readHeader();
    const Check why = !same ? Check::Changed : wentBack(header) ? Check::WentBack : Check::Same;
    m_examined = now;
    if (why == Check::Same) {
        // A store opened only to read follows the saves of its writer: the next look is measured from this one.
        if (m_reader)
            m_seenHeader = header;
        if (m_refusal) {
            m_refusal.reset();
            if (d.errorCode == ErrorCode::Replaced || d.errorCode == ErrorCode::Reverted) {
                d.errorCode = ErrorCode::None;
                d.error.clear();
            }
            FTLog(QStringLiteral("Store: \"%1\" is the database opened here again; reading goes on").arg(d.path));
        }
        return true;
    }
    refuse(why, counted);
    return false;
}

void StoreFile::refuse(Check why, bool counted)
{
    const bool told = m_refusal == why;
    if (!told)
        m_told = false;
    m_refusal = why;
    if (counted)
        countRefused();
    d.errorCode = why == Check::WentBack ? ErrorCode::Reverted : ErrorCode::Replaced;
    d.error = notReadFrom(why);
    if (!told) {
        FTLog(QStringLiteral("Store: ") + d.error);
        if (m_stopped)
            m_stopped(d.error);
    }
}

QString StoreFile::notReadFrom(Check why) const
{
    const QString shown = QDir::toNativeSeparators(d.path);
    if (why == Check::WentBack)
        return QStringLiteral("Nothing more can be read from the Kinloom database \"%1\": it was put back to an "
                              "earlier state by another program while it was open here (an older copy of it, such as "
                              "a backup, was copied over it). Nothing was read from it or written into it.")
            .arg(shown);
    return QStringLiteral("Nothing more can be read from \"%1\": it is no longer the Kinloom database that was opened "
                          "here. Another program has copied another database over it (a backup restored or a folder "
                          "synchronised in place). Nothing was read from it or written into it.")
        .arg(shown);
}

bool StoreReads::refused(const ObjectContext& context)
{
    return ObjectContext::Private::of(context)->file.refusedNow();
}

QString StoreReads::whyRefused(const ObjectContext& context)
{
    return ObjectContext::Private::of(context)->file.whyRefused();
}

void StoreReads::told(const ObjectContext& context)
{
    ObjectContext::Private::of(context)->file.told();
}

bool StoreReads::toldAlready(const ObjectContext& context)
{
    return ObjectContext::Private::of(context)->file.toldAlready();
}

quint64 StoreReads::refusedCount(const ObjectContext& context)
{
    return ObjectContext::Private::of(context)->file.refusedCount();
}

void StoreReads::onStopped(ObjectContext& context, std::function<void(const QString& message)> fn)
{
    ObjectContext::Private::of(context)->file.onStopped(std::move(fn));
}

void StoreReads::countAlsoIn(const ObjectContext& reader, const ObjectContext& context)
{
    ObjectContext::Private::of(context)->file.countsRefusalsOf(ObjectContext::Private::of(reader)->file);
}
