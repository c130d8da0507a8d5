#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreReads.h"
#include "platform/store/StoredRows.h"

#include "platform/FTLog.h"
#include "platform/FreedMemory.h"
#include "platform/WholeFile.h"
#include "platform/store/Faults.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QUuid>
#include <QtEndian>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace {
QByteArray encodeMetadataValue(const QVariant& v)
{
    return QCborValue::fromVariant(v).toCbor();
}

void applyPragmas(SqliteDatabase& db, int busyTimeout)
{
    sqlite3_busy_timeout(db.handle(), busyTimeout);
    db.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // Some builds of SQLite zero every page a save frees, and journal it first: removing the stored thumbnails of
    // ten thousand pictures then writes hundreds of megabytes. Deleted content is still overwritten wherever that
    // costs no extra writing.
    db.exec(QStringLiteral("PRAGMA secure_delete=FAST"));
}
}

namespace StoreOpening {
const QString kMetadataTable = QStringLiteral("_metadata");
const QString& kUUIDKey = StoreFile::kUUIDKey;

QVariant decodeMetadataValue(const QByteArray& b)
{
    return QCborValue::fromCbor(b).toVariant();
}

QString busyMessage(const QString& shown)
{
    return QStringLiteral("The Kinloom database \"%1\" is in use by another program. Please try again in a moment.")
        .arg(shown);
}

// A connection that only reads the store at `path`. A store in WAL mode (another tool may leave one so) is read
// through side files that a read-only folder cannot hold and that a reader elsewhere would leave behind: with none
// of its changes waiting in its log, the file alone holds everything and is read as it stands, without them (a
// program that starts writing it in WAL mode meanwhile is not waited for).
bool openToRead(SqliteDatabase& db, const QString& path, QString* message)
{
    QFile file(path);
    QByteArray header;
    if (file.open(QIODevice::ReadOnly))
        header = file.read(20);
    const bool walMode = header.size() == 20 && header[18] == 2 && header[19] == 2;
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool unchanging = walMode && (!log.exists() || log.size() == 0);
    return db.open(path, unchanging ? SqliteDatabase::Mode::Unchanging : SqliteDatabase::Mode::ReadOnly, message);
}

ObjectContext::ErrorCode busyOr(int rc, ObjectContext::ErrorCode otherwise)
{
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? ObjectContext::ErrorCode::Locked : otherwise;
}
}
using namespace StoreOpening;

ObjectContext::Private::Private(ObjectContext* q, const StoreSchema& schema)
    : q(q)
    , schema(schema)
    , thread(QThread::currentThread())
{
    // Every statement that reads the file passes here, whichever reader runs it (StoreFile::mayRead()).
    db.setReadGate([this] { return file.mayRead(); });
    db.setDamagedReadGate([this] { return file.mayReadDespiteDamage(); });
}

ObjectContext::ObjectContext(const StoreSchema& schema)
    : d(std::make_unique<Private>(this, schema))
{
    if (!schema.isFinalized())
        const_cast<StoreSchema&>(schema).finalize();
    d->undo = std::make_unique<UndoManager>();
    d->undo->attach(this);
}

ObjectContext::~ObjectContext()
{
    d->observations.clear();
    d->watchers.clear();
    d->watchCounts.clear();
    d->undo.reset();
    d->clearObjects();
    closeStore();
    // A large database's records, closed, leave the program as much memory as the next tool could use.
    if (d->large)
        FreedMemory::giveBack();
}

bool ObjectContext::Private::fail(ErrorCode code, const QString& message, QString* out)
{
    errorCode = code;
    error = message;
    if (out)
        *out = message;
    return false;
}

ObjectContext::ErrorCode ObjectContext::Private::codeForSqlite(int rc) const
{
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErrorCode::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorCode::Locked;
    case SQLITE_FULL:
        return ErrorCode::DiskFull;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return ErrorCode::Io;
    case SQLITE_CORRUPT:
        return ErrorCode::Damaged;
    case SQLITE_NOTADB:
        return ErrorCode::NotAStore;
    default:
        return ErrorCode::Other;
    }
}

bool ObjectContext::open(const QString& path, OpenMode mode, QString* error)
{
    if (isOpen())
        return d->fail(ErrorCode::Other, QStringLiteral("A store is already open in this context."), error);
    d->errorCode = ErrorCode::None;
    d->error.clear();
    d->readOnly = false;
    if (d->closed)
        closeStore();
    // Only read: no writer's lock (a reader keeps no one else from changing the file), nothing made or converted.
    const bool reading = mode == OpenMode::ReadOnly;
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists() && mode != OpenMode::CreateIfMissing)
        return d->fail(ErrorCode::FileNotFound, QStringLiteral("The file \"%1\" does not exist.").arg(shown), error);
    if (info.exists() && !info.isFile())
        return d->fail(ErrorCode::NotAStore, QStringLiteral("\"%1\" is not a file.").arg(shown), error);

    d->path = info.absoluteFilePath();
    if (!reading && !d->file.claim(shown, error)) {
        d->path.clear();
        return false;
    }
    // What opening reads and writes is what it checks: the read gate asks nothing until the file is noted.
    const StoreFile::Examining opening(d->file);
    const auto refuse = [&](ErrorCode code, const QString& text) {
        d->clearObjects();
        d->db.close();
        d->file.release();
        d->path.clear();
        return d->fail(code, text, error);
    };
    d->prepareTables();
    QString message;
    if (!info.exists()) {
        // Made here or not at all: a file that another program has made meanwhile is not this store's to fill,
        // and only the file made here is removed again when the store cannot be made in it.
        QFile made(d->path);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return refuse(made.exists() ? ErrorCode::Other : ErrorCode::Io,
                QStringLiteral("Could not create \"%1\": %2")
                    .arg(shown, made.exists() ? QStringLiteral("a file of that name has just been made") : made.errorString()));
        made.close();
        if (!d->file.registerIdentity(shown, error) || !d->createStore(&message)) {
            const bool registered = d->file.held();
            d->db.close();
            QFile::remove(d->path);
            if (!registered) {
                d->file.release();
                d->path.clear();
                return false;
            }
            return refuse(ErrorCode::Io, QStringLiteral("Could not create \"%1\": %2").arg(shown, message));
        }
        return true;
    }

    if (!reading && !d->file.registerIdentity(shown, error)) {
        d->file.release();
        d->path.clear();
        return false;
    }
    // A reader holds the file it reads too, with no lock, so that its reads are checked as a writer's are.
    if (reading)
        d->file.holdToRead();
    if (mode == OpenMode::ExistingOrEmpty && info.size() == 0) {
        if (!d->createStore(&message))
            return refuse(busyOr(d->db.lastErrorCode(), ErrorCode::Io),
                QStringLiteral("Could not create \"%1\": %2").arg(shown, message));
        return true;
    }
    if (!(reading ? openToRead(d->db, d->path, &message) : d->db.open(d->path, SqliteDatabase::Mode::ReadWrite, &message)))
        return refuse(ErrorCode::Io, QStringLiteral("Could not open \"%1\": %2").arg(shown, message));
    // Before the first read: a file that another program is writing is waited for, not taken for a damaged one.
    sqlite3_busy_timeout(d->db.handle(), d->busyTimeout);
    // One read transaction over the whole load, so that every table is read as of one moment.
    ErrorCode code = ErrorCode::None;
    bool ok = d->db.exec(QStringLiteral("BEGIN"), &message) && d->checkStore(&message, &code) && d->openLazily(&message);
    if (ok)
        ok = d->db.exec(QStringLiteral("COMMIT"), &message);
    if (!ok) {
        const int rc = d->db.lastErrorCode();
        if (code == ErrorCode::None)
            code = busyOr(rc, ErrorCode::Damaged);
        if (d->db.inTransaction())
            d->db.exec(QStringLiteral("ROLLBACK"));
        // A reader cannot finish what a writer left beside the file: the rollback journal of a save that was cut
        // off, or changes of a WAL store whose shared index cannot be made in a read-only folder.
        const QFileInfo wal(d->path + QStringLiteral("-wal"));
        const QString sideFile = wal.exists() && wal.size() > 0 ? wal.filePath() : d->path + QStringLiteral("-journal");
        QString text;
        if (reading && (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN) && QFileInfo::exists(sideFile)) {
            code = ErrorCode::ReadOnly;
            // Opening it for changes is refused where the folder cannot be written, so that is not the way out.
            text = QStringLiteral("The Kinloom database \"%1\" cannot be read without changing it: its last changes "
                                  "are still in \"%2\" beside it, which only a program that may change the file can "
                                  "finish. Copy the database together with \"%3\" to a folder you can write to, or "
                                  "open it where it can be changed, then try again.")
                       .arg(shown, QDir::toNativeSeparators(sideFile), QFileInfo(sideFile).fileName());
        } else if (code == ErrorCode::NotAStore)
            text = QStringLiteral("\"%1\" is not a Kinloom database (%2).").arg(shown, message);
        else if (code == ErrorCode::Locked)
            text = busyMessage(shown);
        else
            text = QStringLiteral("The Kinloom database \"%1\" is damaged and cannot be opened (%2).").arg(shown, message);
        return refuse(code, text);
    }
    if (reading) {
        // A guard against any write through this connection, whatever asks for it.
        d->db.exec(QStringLiteral("PRAGMA query_only=ON"));
        d->readOnly = true;
        d->bulkWriting = false;
        d->file.note();
        return true;
    }
    applyPragmas(d->db, d->busyTimeout);
    // A store written in WAL mode by another tool goes back to one file at its next write.
    if (d->db.queryText(QStringLiteral("PRAGMA journal_mode")).compare("delete", Qt::CaseInsensitive) != 0)
        d->db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // A store made before the folded columns gets them now; should that fail, fetches read the records instead.
    if (!d->foldedReady() || !d->foldedColumnsPresent())
        d->makeFoldedColumns(&message);
    if (d->bulkWriting)
        d->applyBulkPragmas();
    d->file.dataVersion = d->db.queryText(QStringLiteral("PRAGMA data_version"));
    d->file.note();
    return true;
}

void ObjectContext::Private::dropStatements()
{
    for (TableState& t : tables) {
        t.insert.reset();
        t.insertBlock.reset();
        t.remove.reset();
        t.updates.clear();
        t.lazySelects.clear();
        t.selectRow.reset();
        t.words.clear();
        t.selectByColumn.clear();
        t.selectBatch.reset();
        t.selectAfter.reset();
    }
    for (JoinState& j : joins) {
        for (int one = 0; one < 2; ++one) {
            j.fromSource[one].reset();
            j.fromDestination[one].reset();
        }
    }
}

StoreFile::Check ObjectContext::Private::takeBackFile()
{
    if (readOnly || closed || readHeld)
        return StoreFile::Check::Replaced;
    // Asked through a connection of its own: only this store, as this context left it, takes the place of the file
    // opened.
    SqliteDatabase candidate;
    QString message;
    if (!candidate.open(path, SqliteDatabase::Mode::ReadWrite, &message))
        return StoreFile::Check::Replaced;
    sqlite3_busy_timeout(candidate.handle(), busyTimeout);
    QString inFile;
    {
        SqliteStatement st(candidate,
            QStringLiteral("SELECT value FROM %1 WHERE key=?").arg(StoreSchema::quoted(kMetadataTable)));
        st.bindText(1, kUUIDKey);
        if (st.next())
            inFile = decodeMetadataValue(st.columnBlob(0)).toString();
    }
    if (inFile.isEmpty() || inFile.compare(uuid, Qt::CaseInsensitive) != 0)
        return StoreFile::Check::Replaced;
    const QString shown = QDir::toNativeSeparators(path);
    const StoreFile::Check taken = file.takeBack(shown);
    if (taken != StoreFile::Check::Same)
        return taken;
    // From now on the file is this one: the statements of the one opened go with its connection.
    dropStatements();
    db.swap(candidate);
    applyPragmas(db, busyTimeout);
    if (db.queryText(QStringLiteral("PRAGMA journal_mode")).compare("delete", Qt::CaseInsensitive) != 0)
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (bulkWriting)
        applyBulkPragmas();
    {
        const StoreFile::Examining noting(file);
        file.dataVersion = db.queryText(QStringLiteral("PRAGMA data_version"));
    }
    file.note();
    return StoreFile::Check::Same;
}

bool ObjectContext::isOpen() const
{
    return d->db.isOpen() && !d->closed;
}

bool ObjectContext::isReadOnly() const
{
    return d->readOnly;
}

void ObjectContext::closeStore()
{
    d->endHeldRead();
    if (d->closed) {
        d->db.close();
        d->file.release();
        d->closed = false;
        return;
    }
    // Bulk writing was for the file just closed: another opened by this context gets the normal settings.
    if (d->db.isOpen())
        d->bulkWriting = false;
    // Records stay readable after the file is closed. Those not in memory yet are read later through a connection
    // that only reads: it takes no writer's lock and holds none between reads, so the file is free at once, and
    // closing a large database does not read all of it first. Only when no such connection can be had does what
    // is still in the file come into memory now.
    SqliteDatabase reader;
    bool keepReader = false;
    if (d->db.isOpen() && (!d->everything || d->faults > 0)) {
        QString message;
        // The reader must read the file this context opened, not whatever is at its path now.
        const StoreFile::Check at = d->file.checkPath();
        keepReader = (at == StoreFile::Check::Same || at == StoreFile::Check::Changed)
            && openToRead(reader, d->path, &message);
        if (!keepReader) {
            FTLog(QStringLiteral("Store: \"%1\" cannot be read once closed (%2): reading it whole first")
                      .arg(d->path, message));
            if (!d->loadEverything(&message))
                FTLog(QStringLiteral("Store: could not read the whole store before closing it: ") + message);
            d->fireAllFaults();
        }
    }
    d->dropStatements();
    d->db.close();
    if (keepReader) {
        // Its reads are checked still: the file stays held, without the writer's locks.
        d->file.keepToRead();
        d->db.swap(reader);
        d->closed = true;
    } else {
        d->file.release();
    }
}
const StoreSchema& ObjectContext::schema() const
{
    return d->schema;
}
QString ObjectContext::path() const
{
    return d->path;
}
QString ObjectContext::storeUUID() const
{
    return d->uuid;
}
ObjectContext::ErrorCode ObjectContext::lastErrorCode() const
{
    return d->errorCode;
}
QString ObjectContext::lastError() const
{
    return d->error;
}

void ObjectContext::setBusyTimeout(int milliseconds)
{
    d->busyTimeout = milliseconds;
    if (d->db.isOpen())
        sqlite3_busy_timeout(d->db.handle(), milliseconds);
}

void ObjectContext::setLarge()
{
    d->large = true;
    // Its records will be given back: a table is no longer known whole in memory, so that the stored rows and the
    // walks read the file rather than waking every record of it.
    for (Private::TableState& t : d->tables) {
        t.complete = false;
        t.changedRows.clear();
    }
    for (ManagedObject* o : d->changed)
        d->tables[size_t(o->entity()->tableIndex())].changedRows.push_back(o);
}

bool ObjectContext::isLarge() const
{
    return d->large;
}

void ObjectContext::setBulkWriting(bool on)
{
    if (d->readOnly || d->bulkWriting == on)
        return;
    // Before the store is open, only the wish is kept: opening applies it, so that even the making of the tables
    // and the first saves of a new file go without a journal or syncs.
    if (!d->db.isOpen()) {
        d->bulkWriting = on;
        return;
    }
    d->bulkWriting = on;
    if (!on)
        d->resetSharing();
    d->applyBulkPragmas();
}

void ObjectContext::Private::applyBulkPragmas()
{
    // The context keeps both sides of every link itself, so the file's own check of each new row's keys (a
    // lookup in the target table per link) only repeats it; it stays on for every save of a file the user has.
    // The pragma is ignored inside a transaction, and none is open between saves.
    if (bulkWriting) {
        db.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db.exec(QStringLiteral("PRAGMA cache_size=-16384"));
        db.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } else {
        db.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        db.exec(QStringLiteral("PRAGMA cache_size=-2000"));
        db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

bool ObjectContext::isBulkWriting() const
{
    return d->bulkWriting;
}

void ObjectContext::Private::prepareTables()
{
    tables.clear();
    joins.clear();
    tables.resize(schema.tables().size());
    for (size_t i = 0; i < tables.size(); ++i) {
        TableState& t = tables[i];
        t.table = &schema.tables()[i];
        for (const EntityDescription* e : schema.entities()) {
            if (e->root() != t.table->root)
                continue;
            EntityMap m;
            m.entity = e;
            m.nameUtf8 = e->name().toUtf8();
            m.byColumn.assign(t.table->columns.size(), nullptr);
            for (const PropertyDescription* p : e->properties()) {
                if (p->column >= 0) {
                    m.byColumn[size_t(p->column)] = p;
                    m.columns |= quint64(1) << p->column;
                }
                if (p->isAttribute() && p->defaultValue.isValid())
                    m.defaults.push_back(defaultFor(p));
                m.lazy = m.lazy || p->lazy;
                m.memoryOnly = m.memoryOnly || (p->isAttribute() && p->transient);
            }
            for (size_t c = 0; c < m.byColumn.size(); ++c)
                if (const PropertyDescription* p = m.byColumn[c])
                    m.binds.push_back({ 2 + int(c), p->slot, p->type == AttributeType::Double, p->slotOffset, p->bit });
            t.entities.push_back(std::move(m));
        }
        t.sharing.assign(t.table->columns.size(), ColumnSharing());
    }
    joins.resize(schema.joinTables().size());
    for (size_t i = 0; i < joins.size(); ++i)
        joins[i].join = &schema.joinTables()[i];
    prepareLinkColumns();
}

const ObjectContext::Private::EntityMap& ObjectContext::Private::mapOf(const ManagedObject* o)
{
    for (const EntityMap& m : tableOf(o).entities)
        if (m.entity == o->entity())
            return m;
    Q_UNREACHABLE();
}

bool ObjectContext::Private::createStore(QString* message)
{
    if (!db.open(path, SqliteDatabase::Mode::ReadWriteCreate, message))
        return false;
    applyPragmas(db, busyTimeout);
    db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (bulkWriting)
        applyBulkPragmas();
    if (!db.exec(QStringLiteral("BEGIN IMMEDIATE"), message))
        return false;
    // Only an empty file becomes a store: one that somebody wrote into since it was found empty is left alone.
    QString error;
    const QString objects = db.queryText(QStringLiteral("SELECT count(*) FROM sqlite_master"), &error);
    if (!error.isEmpty() || objects != QLatin1String("0")) {
        *message = error.isEmpty() ? QStringLiteral("the file is not empty any more") : error;
        db.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    QStringList ddl = schema.createStatements();
    ddl << QStringLiteral("CREATE TABLE %1 (\"key\" TEXT PRIMARY KEY, \"value\" BLOB)")
               .arg(StoreSchema::quoted(kMetadataTable));
    for (const QString& sql : ddl) {
        if (!db.exec(sql, message)) {
            db.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    metadata.clear();
    metadata.insert(kUUIDKey, uuid);
    SqliteStatement st(
        db, QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(StoreSchema::quoted(kMetadataTable)));
    st.bindText(1, kUUIDKey);
    st.bindBlob(2, encodeMetadataValue(uuid));
    bool stored = st.execute();
    // Made with its folded columns (createStatements()).
    const bool anyFolded = std::any_of(
        schema.tables().begin(), schema.tables().end(), [](const StoreSchema::Table& t) { return !t.folded.empty(); });
    if (stored && anyFolded) {
        metadata.insert(StoreSchema::kFoldedColumnsKey, StoreSchema::kFoldedColumnsVersion);
        st.bindText(1, StoreSchema::kFoldedColumnsKey);
        st.bindBlob(2, encodeMetadataValue(StoreSchema::kFoldedColumnsVersion));
        stored = st.execute();
    }
    if (!stored || !db.exec(QStringLiteral("COMMIT"), message)) {
        if (message->isEmpty())
            *message = db.lastError();
        db.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    metadataDirty = false;
    everything = true;
    file.note();
    return true;
}

bool ObjectContext::Private::checkStore(QString* message, ErrorCode* code)
{
    // Reading the schema is the first read of the file: a file that is not SQLite fails here.
    SqliteStatement tablesQuery(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    QSet<QString> present;
    while (tablesQuery.next())
        present.insert(tablesQuery.columnText(0));
    if (!tablesQuery.ok()) {
        *code = codeForSqlite(db.lastErrorCode());
        if (*code == ErrorCode::Other || *code == ErrorCode::Io)
            *code = ErrorCode::NotAStore;
        *message = db.lastError();
        return false;
    }
    if (!present.contains(kMetadataTable)) {
        *code = ErrorCode::NotAStore;
        *message = QStringLiteral("it has no store metadata");
        return false;
    }
    auto columnsOf = [&](const QString& table) {
        QSet<QString> cols;
        SqliteStatement st(db, QStringLiteral("PRAGMA table_info(%1)").arg(StoreSchema::quoted(table)));
        while (st.next())
            cols.insert(st.columnText(1));
        return cols;
    };
    for (const StoreSchema::Table& t : schema.tables()) {
        if (!present.contains(t.name)) {
            *message = QStringLiteral("the table of %1 is missing").arg(t.name);
            return false;
        }
        const QSet<QString> cols = columnsOf(t.name);
        for (const QString& needed : QStringList { "_pk", "_entity" })
            if (!cols.contains(needed)) {
                *message = QStringLiteral("column %1 of %2 is missing").arg(needed, t.name);
                return false;
            }
        for (const StoreSchema::Column& c : t.columns)
            if (!cols.contains(c.name)) {
                *message = QStringLiteral("column %1 of %2 is missing").arg(c.name, t.name);
                return false;
            }
    }
    for (const StoreSchema::JoinTable& j : schema.joinTables())
        if (!present.contains(j.name)) {
            *message = QStringLiteral("the table %1 is missing").arg(j.name);
            return false;
        }

    metadata.clear();
    SqliteStatement meta(
        db, QStringLiteral("SELECT key, value FROM %1").arg(StoreSchema::quoted(kMetadataTable)));
    while (meta.next())
        metadata.insert(meta.columnText(0), decodeMetadataValue(meta.columnBlob(1)));
    if (!meta.ok()) {
        *message = db.lastError();
        return false;
    }
    uuid = metadata.value(kUUIDKey).toString();
    if (uuid.isEmpty()) {
        // A store that lost its identity gets a new one with the next save.
        uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        metadata.insert(kUUIDKey, uuid);
        metadataDirty = true;
    }
    return true;
}
