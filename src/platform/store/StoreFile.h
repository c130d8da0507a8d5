#pragma once

#include "platform/store/ObjectContext.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLockFile;

// The file a context has open, and whether it still is the database the context opened (docs/store.md, "The
// store's file"). One for each context:
//  - who holds it: a context that opens a store for changes is its only writer (a lock file beside it, the file's
//    identity among the stores of this process, a lock on the file itself); one that only reads holds a descriptor
//    on the file and no lock;
//  - what it is: the file SQLite reads (device and inode, and its state: change and modification times, size), the
//    store inside it (its StoreUUID), and the state this context left it in (SQLite's count of changes and the
//    mark of the last save, in the file's header);
//  - whether it still is: every statement that reads the file asks mayRead() as it begins (SqliteDatabase's read
//    gate: one fstat outside a read transaction), a read transaction asks once more as it ends (stillOwn()), and a
//    save asks checkPath() and then the store inside. While the file is another database, or this one put back to
//    an earlier state, nothing is read from it (reads are refused), until it is this database again, as the
//    context left it.
class StoreFile {
public:
    using ErrorCode = ObjectContext::ErrorCode;
    // What is at the path, and in the file, compared with what the context opened.
    enum class Check { Same, Changed, Moved, Deleted, Replaced, WentBack };
    // The state of a file on disk: another program's write changes one of them.
    struct State {
        qint64 changedNs = 0;
        qint64 modifiedNs = 0;
        qint64 size = 0;
        bool operator==(const State&) const = default;
    };
    // Two numbers of the file's header: SQLite's count of the transactions that wrote it, and the mark of the save
    // that wrote it last (its user version, which every save of this program sets to a new random number; 0 in a
    // file no such save wrote). A copy of the same database put back over the file (a backup restored, a folder
    // synchronised in place) carries the mark of an earlier save, whatever its count says: a backup made through
    // SQLite starts its count again.
    struct Header {
        quint32 changes = 0;
        quint32 saveMark = 0;
        bool operator==(const Header&) const = default;
    };

    explicit StoreFile(ObjectContext::Private& context);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // The metadata key of the store's own identity, kept inside the file.
    static const QString kUUIDKey;

    // Holding the file ----------------------------------------------------------------------------------------
    // The lock file beside the store (".<name>.lock"), named after the real file so that every symbolic link to it
    // finds the same one: only one context, in this process or another, may change a store.
    bool claim(const QString& shown, QString* out);
    // The file's identity among the stores this process has open (a hard link finds the same), and a lock on the
    // file itself, which every name of it meets in any process. False, with InUse, when another holds it.
    bool registerIdentity(const QString& shown, QString* out);
    // A store opened only to read: its identity and a descriptor on it, and no lock (it may be open for changes
    // elsewhere).
    void holdToRead();
    // Whether the context knows which file it opened (false for a file system that gives no identity).
    bool held() const { return m_identity.has_value(); }
    // Lets go of the file, its locks and what was known of it.
    void release();
    // The store is closed, and what is not in memory yet is read through a connection that only reads: the writer's
    // locks go, and the file stays held, its reads checked as before.
    void keepToRead();
    // The descriptor held on the opened file (-1: none): the file SQLite reads, whatever is at the path now.
    int descriptor() const { return m_descriptor; }

    // Saving --------------------------------------------------------------------------------------------------
    // Whether the file at the path is still the one this context opened, by the file itself (device and inode);
    // when it is, whether anything but this context has written it since (Changed). WentBack is found inside the
    // file, by its header (wentBack()).
    Check checkPath() const;
    // Notes the file as this context leaves it (after opening and after each save): its state and its header.
    void note();
    // The header of the file this context has open, read from the disk (one read of its first bytes); nothing when
    // it cannot be read. A file shorter than a header reads as zeros.
    std::optional<Header> readHeader() const;
    const std::optional<Header>& seenHeader() const { return m_seenHeader; }
    // Whether the file, whose header is now `header`, is the same database put back to an earlier state than this
    // context left it in: another save's mark, or, in a file that no save here has marked yet, fewer changes.
    // More changes under the same mark are another program's writes into the same file, which go on as before. A
    // store opened only to read may be saved by its own writer meanwhile: only fewer changes say it went back.
    bool wentBack(const std::optional<Header>& header) const;
    // Whether the identity kept inside the file (its StoreUUID) is this store's; `failure` says why it could not
    // be read, when it could not.
    bool sameStoreInFile(QString* failure);
    // SQLite's count of the changes others made to the file, as the last save found it (PRAGMA data_version).
    QString dataVersion;
    // A save found the file this database, as this context left it: reads refused meanwhile may go on.
    void readsMayGoOn();
    // The file at the path is not the one opened, and holds this store (the caller has asked): when it is as this
    // context left it (a copy of it put back where another file was put, or after it was deleted), it is held from
    // now on in place of the one opened, and Same is answered; WentBack for this database at an earlier state;
    // Replaced when it cannot be held (another context has it).
    Check takeBack(const QString& shown);
    // Why a save wrote nothing.
    QString notSavedInto(Check why) const;

    // Reading -------------------------------------------------------------------------------------------------
    // The read gate: whether a statement that reads the file may run now. Outside a read transaction it compares
    // the state of the file SQLite reads with the one it last examined (one fstat), and only when another program
    // has written it since asks the store inside who it is; inside one, the file was examined as it began. A
    // refused read counts (refusedCount()). Installed on the context's connection, so that no read passes by it.
    bool mayRead();
    // A read met a page SQLite could not make sense of: the file is examined again, whatever its state says (a copy
    // written in place may keep its size and times), and a file that is no longer this database, or one half
    // written over, refuses the read (counted, told). True when it is still this database: the damage is its own.
    bool mayReadDespiteDamage();
    // Whether reads are refused now, as the file was when a read last asked; asks nothing of the file.
    bool refusedNow() const { return m_refusal.has_value(); }
    // Why reads are refused now, in the words of the refusal; empty while they are not.
    QString whyRefused() const { return m_refusal ? notReadFrom(*m_refusal) : QString(); }
    // The refusal under way has been told to the user by what it stopped (StoreReads::told()).
    void told() { m_told = m_refusal.has_value(); }
    bool toldAlready() const { return m_told && m_refusal; }
    // A look at the file as a read's, without a read: whether it is still this database (a save with nothing to
    // write asks, so that it never answers that a file holding another database is saved). Not counted as a
    // refused read; a refusal found so is told as any other.
    bool stillThisDatabase();
    quint64 refusedCount() const { return *m_refusedReads; }
    // Each read that `reader` refuses counts here as well: a command of this context that reads another store (a
    // merge from another database) is taken back like one that read its own file.
    void countsRefusalsOf(StoreFile& reader) { reader.m_alsoCountedIn = m_refusedReads; }
    void onStopped(std::function<void(const QString& message)> fn) { m_stopped = std::move(fn); }
    // Whether a statement of the read transaction now ending read the file, and asked the gate as it began.
    bool readInTransaction() const { return m_readInTransaction; }
    void transactionEnded() { m_readInTransaction = false; }
    // As a read transaction ends: whether the file is still the one its reads were examined in (one fstat). When
    // another program wrote it meanwhile, the store inside is asked again; when that is another database, or this
    // one put back, reads stop as for a refused read (counted, told), and the caller gives back what the
    // transaction read.
    bool stillOwn();
    // While it lives, statements run unasked: the gate's own look at the store inside, and a save's.
    class Examining {
    public:
        explicit Examining(StoreFile& file)
            : m_file(file)
            , m_was(std::exchange(file.m_examining, true))
        {
        }
        ~Examining() { m_file.m_examining = m_was; }
        Examining(const Examining&) = delete;
        Examining& operator=(const Examining&) = delete;

    private:
        StoreFile& m_file;
        bool m_was;
    };

private:
    // Examines the file when its state differs from the one last examined; `counted`: a read asks.
    bool examine(bool counted);
    // While reads are refused: counts one more and answers true.
    bool refusedAgain();
    void countRefused();
    std::optional<State> stateOfReadFile() const;
    QString notReadFrom(Check why) const;
    void refuse(Check why, bool counted);

    ObjectContext::Private& d;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<std::pair<quint64, quint64>> m_identity; // device, inode
    bool m_registered = false; // among the stores this process has open for changes
    bool m_reader = false; // held to read only
    int m_descriptor = -1; // on the opened file; locked (flock) when held for changes
    // The file at the path as this context last saw it (after its own last write; unset until then), and its header.
    std::optional<State> m_seenFile;
    std::optional<Header> m_seenHeader;
    // The state of the file SQLite reads as last examined, and why reads are refused, if they are.
    std::optional<State> m_examined;
    std::optional<Check> m_refusal;
    // Shared with the contexts that count this one's refusals too, which may go first.
    std::shared_ptr<quint64> m_refusedReads = std::make_shared<quint64>(0);
    std::weak_ptr<quint64> m_alsoCountedIn;
    std::function<void(const QString&)> m_stopped;
    bool m_told = false;
    bool m_examining = false;
    bool m_readInTransaction = false;
};
