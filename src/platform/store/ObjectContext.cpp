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
const QString kMetadataTable = QStringLiteral("_metadata");
const QString& kUUIDKey = StoreFile::kUUIDKey;
const QString kScheme = QStringLiteral("x-kinloom://");

QByteArray encodeMetadataValue(const QVariant& v)
{
    return QCborValue::fromVariant(v).toCbor();
}
QVariant decodeMetadataValue(const QByteArray& b)
{
    return QCborValue::fromCbor(b).toVariant();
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

void ObjectContext::Private::emptyForRefusal(ManagedObject* o)
{
    // One that kept its block (values kept in memory only, or given back in a small database) keeps it as it is.
    if (o->m_values)
        return;
    allocateValues(o);
    o->m_flags |= kRefusedBlock;
    markLinksPending(o);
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

ManagedObject* ObjectContext::Private::make(const EntityDescription* e, qint64 pk)
{
    ManagedObject* o = nullptr;
    if (large) {
        o = e->makeObject(::operator new(size_t(e->objectSize())));
        o->m_entity = e;
        allocateValues(o);
    } else {
        const size_t head
            = (size_t(e->objectSize()) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        void* memory = ::operator new(head + size_t(e->valueBlockSize()));
        o = e->makeObject(memory);
        o->m_entity = e;
        o->m_values = static_cast<std::byte*>(memory) + head;
        o->m_flags |= kInlineValues;
        initValues(o);
    }
    o->m_context = q;
    o->m_pk = pk;
    TableState& t = tables[size_t(e->tableIndex())];
    if (t.byPk.size() <= size_t(pk))
        t.byPk.resize(std::max(size_t(pk) + 1, t.byPk.size() * 3 / 2), nullptr);
    t.byPk[size_t(pk)] = o;
    noteMade(o);
    return o;
}

static_assert(sizeof(ManagedObject*) == sizeof(qint64), "links are loaded as keys into their pointer slots");

void ObjectContext::Private::readRow(ManagedObject* o, const EntityMap& m, SqliteStatement& st, bool links, bool share)
{
    for (size_t c = 0; c < m.byColumn.size(); ++c) {
        const PropertyDescription* p = m.byColumn[c];
        if (!p)
            continue;
        const int col = int(c) + 2;
        const bool null = st.isNull(col);
        std::byte* at = o->m_values + p->slotOffset;
        switch (p->slot) {
        case PropertyDescription::Slot::Number:
            if (!null) {
                auto* n = reinterpret_cast<NumberSlot*>(at);
                if (p->type == AttributeType::Double)
                    n->d = st.columnDouble(col);
                else
                    n->i = st.columnInt(col);
                o->m_nilBits &= ~(quint64(1) << p->bit);
            }
            break;
        case PropertyDescription::Slot::String:
            if (!null) {
                QString text = st.columnText(col);
                if (share)
                    texts.share(text);
                *reinterpret_cast<QString*>(at) = std::move(text);
            }
            break;
        case PropertyDescription::Slot::Binary:
            if (p->lazy) {
                if (st.columnInt(col) != 0)
                    o->m_unloadedBits |= quint64(1) << p->bit;
            } else if (!null) {
                QByteArray data = st.columnBlob(col);
                if (share)
                    blobs.share(data);
                *reinterpret_cast<QByteArray*>(at) = std::move(data);
            }
            break;
        case PropertyDescription::Slot::Object:
            // The key of the target for now; resolveLinks() turns it into the object.
            if (links && !null) {
                const qint64 key = st.columnInt(col);
                std::memcpy(at, &key, sizeof key);
            }
            break;
        default:
            break;
        }
    }
}

void ObjectContext::Private::fire(ManagedObject* o)
{
    if (!isFault(o))
        return;
    TableState& t = tableOf(o);
    if (t.faults > 1 && db.isOpen()) {
        fireWithNeighbours(t, o);
        if (!isFault(o))
            return;
    }
    SqliteStatement& st = rowSelect(t);
    st.bindInt(1, o->primaryKey());
    ++readStatements;
    if (st.next()) {
        refill(t, o, st);
        st.reset();
        return;
    }
    if (st.refused()) {
        // The file is not this database now: the record stays to be read.
        st.reset();
        emptyForRefusal(o);
        return;
    }
    const bool gone = st.ok();
    const QString why = gone ? QStringLiteral("it is no longer in the database") : st.error();
    st.reset();
    // The record stays in memory with nil values and no relationships, so that whoever holds it reads nothing
    // stale and nothing dangling.
    if (!o->m_values) {
        o->m_flags &= ~(kUnresolved | kFaultMembers);
        clearLinksPending(o);
        allocateValues(o);
    }
    o->m_flags &= ~kFault;
    --faults;
    --t.faults;
    if (gone) {
        // Nobody may write the file while we are its writer, but a repair or another program may have: the
        // record reads as a deleted one with nil values rather than as whatever its slots held.
        o->setFlag(ManagedObject::Persisted, false);
        o->setFlag(ManagedObject::Deleted, true);
        errorCode = ErrorCode::Damaged;
    } else {
        // The file could not be read (an I/O error): the values read as nil; the row keeps them, as only the
        // values a change writes go back to it.
        errorCode = codeForSqlite(db.lastErrorCode());
    }
    error = QStringLiteral("Could not read record %1 %2: %3").arg(o->entityName()).arg(o->primaryKey()).arg(why);
    FTLog(QStringLiteral("Store: ") + error);
}

void ObjectContext::Private::fireAllFaults()
{
    if (faults == 0)
        return;
    for (TableState& t : tables)
        for (ManagedObject* o : t.byPk)
            if (o && isFault(o))
                fire(o);
}

bool ObjectContext::Private::refresh(ManagedObject* o, bool keepRelationships)
{
    if (!o || !o->context()->isOpen())
        return false;
    Private* d = o->context()->d.get();
    // While the file is not this database nothing could be read again: what memory holds stays.
    if (!d->releasable(o) || d->file.refusedNow())
        return false;
    if (isFault(o))
        return true;
    ++d->faults;
    ++d->tableOf(o).faults;
    if (keepRelationships || d->mapOf(o).memoryOnly || (o->m_flags & kInlineValues)) {
        // A block inside the record's allocation cannot go alone, and values that live in memory only have no row
        // to come back from: such a record keeps its block, its relationships and those values, and lets the
        // stored ones go. So does one its caller expects to be used again soon.
        for (const PropertyDescription* p : o->entity()->properties()) {
            if (!p->isAttribute() || p->column < 0)
                continue;
            std::byte* at = o->m_values + p->slotOffset;
            switch (p->slot) {
            case PropertyDescription::Slot::Number:
                reinterpret_cast<NumberSlot*>(at)->i = 0;
                o->m_nilBits |= quint64(1) << p->bit;
                break;
            case PropertyDescription::Slot::String:
                *reinterpret_cast<QString*>(at) = QString();
                break;
            case PropertyDescription::Slot::Binary:
                *reinterpret_cast<QByteArray*>(at) = QByteArray();
                o->m_unloadedBits &= ~(quint64(1) << p->bit);
                break;
            default:
                break;
            }
        }
        // In a large store the relationships other rows hold go too, unless asked to stay: a record that
        // thousands of others link to (an event type, a source) would otherwise read all of them back each time
        // one more links to it, once they were given back. They are read again when next used.
        if (d->large && !keepRelationships && !d->mapOf(o).memoryOnly)
            d->releaseHeldLinks(o);
        o->m_flags |= kFault;
        return true;
    }
    // The sets that hold it read it back together with the other faults among their members.
    for (const PropertyDescription* p : o->entity()->properties()) {
        if (!p->isRelationship() || !p->inverse || !p->inverse->isToMany())
            continue;
        if (p->isToOne()) {
            ManagedObject* holder = rawOne(o, p);
            if ((o->m_flags & kUnresolved) && p->column >= 0) {
                qint64 key = 0;
                std::memcpy(&key, &holder, sizeof key);
                const TableState& t = d->tables[size_t(p->target->tableIndex())];
                holder = key > 0 && size_t(key) < t.byPk.size() ? t.byPk[size_t(key)] : nullptr;
            }
            if (holder)
                holder->m_flags |= kFaultMembers;
        } else if (d->linksIn(o, p)) {
            for (ManagedObject* holder : rawMany(o, p))
                holder->m_flags |= kFaultMembers;
        }
    }
    freeValues(o);
    o->m_flags = (o->m_flags & ~(kUnresolved | kFaultMembers)) | kFault;
    d->markLinksPending(o);
    o->m_dirtyColumns = 0;
    // Its relationships went with its values: from now on a record's flag says whether they are in memory.
    d->everything = false;
    return true;
}

void ObjectContext::Private::releaseHeldLinks(ManagedObject* o)
{
    if (!mapOf(o).linkBits)
        return;
    emptyLinks(o, -1);
    o->m_flags &= ~kFaultMembers;
    markLinksPending(o);
}

qint64 ObjectContext::Private::faultsOf(const ObjectContext& context)
{
    return context.d->faults;
}

bool StoreFaults::refreshObject(ManagedObject* object)
{
    return ObjectContext::Private::refresh(object);
}

bool StoreFaults::refreshKeepingRelationships(ManagedObject* object)
{
    return ObjectContext::Private::refresh(object, true);
}

bool StoreFaults::isFault(const ManagedObject* object)
{
    return object && ObjectContext::Private::isFault(object);
}

qint64 StoreFaults::faultCount(const ObjectContext& context)
{
    return ObjectContext::Private::faultsOf(context);
}

void StoreFaults::forEachRegisteredObject(const ObjectContext& context, const std::function<bool(ManagedObject*)>& fn)
{
    ObjectContext::Private::forEachRegistered(context, fn);
}

void StoreFaults::forEachRegisteredObject(
    const ObjectContext& context, const QString& entityName, const std::function<bool(ManagedObject*)>& fn)
{
    if (const EntityDescription* e = context.schema().entityNamed(entityName))
        ObjectContext::Private::forEachRegisteredOf(context, e, fn);
}

void ObjectContext::Private::forEachRegisteredOf(
    const ObjectContext& context, const EntityDescription* e, const std::function<bool(ManagedObject*)>& fn)
{
    const std::vector<ManagedObject*>& byPk = context.d->tables[size_t(e->tableIndex())].byPk;
    for (size_t i = 0; i < byPk.size(); ++i)
        if (ManagedObject* o = byPk[i]; o && o->entity()->isKindOf(e) && !fn(o))
            return;
}

void StoreFaults::forEachLoadedObject(const ObjectContext& context, const std::function<bool(ManagedObject*)>& fn)
{
    ObjectContext::Private::forEachLoaded(context, fn);
}

qint64 StoreFaults::registeredObjectCount(const ObjectContext& context)
{
    qint64 n = 0;
    ObjectContext::Private::forEachRegistered(context, [&n](ManagedObject*) {
        ++n;
        return true;
    });
    return n;
}

qint64 StoreFaults::readStatementCount(const ObjectContext& context)
{
    return ObjectContext::Private::readStatementsOf(context);
}

void ObjectContext::Private::forEachRegistered(const ObjectContext& context, const std::function<bool(ManagedObject*)>& fn)
{
    // By index: fn may turn records into faults, and a fault read again may make others.
    for (const TableState& t : context.d->tables)
        for (size_t i = 0; i < t.byPk.size(); ++i)
            if (ManagedObject* o = t.byPk[i]; o && !fn(o))
                return;
}

qint64 ObjectContext::Private::readStatementsOf(const ObjectContext& context)
{
    return context.d->readStatements;
}

void ObjectContext::Private::prefetchOwned(const ManagedObject* o)
{
    if (!o || !o->m_values)
        return;
    for (const EntityDescription::OwnedSlot& s : o->entity()->ownedSlots()) {
        std::byte* at = o->m_values + s.offset;
        const void* data = nullptr;
        // data_ptr() only hands out the pointer to the shared block (its counter, which the free changes).
        if (s.slot == PropertyDescription::Slot::String)
            data = reinterpret_cast<QString*>(at)->data_ptr().d_ptr();
        else if (s.slot == PropertyDescription::Slot::Binary)
            data = reinterpret_cast<QByteArray*>(at)->data_ptr().d_ptr();
        else
            data = reinterpret_cast<const ObjectSet*>(at)->d;
        if (data)
            __builtin_prefetch(data, 1);
    }
}

void ObjectContext::Private::clearObjects()
{
    // Freeing a record touches the data of each of its texts and sets, and each one is elsewhere in memory: the
    // records a few keys ahead are asked for first, then, once they have arrived, the data they point to.
    constexpr size_t kNear = kPrefetchAhead / 2;
    for (TableState& t : tables) {
        const size_t n = t.byPk.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kPrefetchAhead < n)
                prefetchObject(t.byPk[i + kPrefetchAhead]);
            if (i + kNear < n)
                prefetchOwned(t.byPk[i + kNear]);
            delete t.byPk[i];
            t.byPk[i] = nullptr;
        }
        t.byPk.clear();
        t.faults = 0;
        t.inserted = 0;
        t.changedRows.clear();
    }
    changed.clear();
    graveyard.clear();
    inMemory.clear();
    listedAll = false;
    faults = 0;
    everything = true; // nothing left to read
    texts.clear();
    blobs.clear();
}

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

ManagedObject* ObjectContext::insertObject(const QString& entityName)
{
    Q_ASSERT_X(QThread::currentThread() == d->thread, "ObjectContext", "used on another thread");
    const EntityDescription* e = d->schema.entityNamed(entityName);
    if (!e || e->isAbstract() || !isOpen()) {
        qWarning("ObjectContext::insertObject: cannot insert %s", qPrintable(entityName));
        return nullptr;
    }
    Private::TableState& t = d->tables[size_t(e->tableIndex())];
    ManagedObject* o = d->make(e, t.nextPk++);
    ++t.inserted;
    const Private::EntityMap& m = d->mapOf(o);
    for (const Private::EntityMap::Default& value : m.defaults)
        Private::assignDefault(o, value);
    o->m_dirtyColumns |= m.columns;
    d->markChanged(o);
    ++d->changeDepth;
    if (d->recording())
        d->record({ UndoOperation::Kind::Insert, o });
    o->awakeFromInsert();
    --d->changeDepth;
    return o;
}

void ObjectContext::deleteObject(ManagedObject* o)
{
    if (!o || o->m_context != this || o->hasFlag(ManagedObject::Deleted) || o->hasFlag(ManagedObject::Deleting))
        return;
    // A deleted record keeps its values in memory, for an undo and for whoever still shows it.
    Private::ensureLoaded(o);
    ++d->changeDepth;
    o->setFlag(ManagedObject::Deleting, true);
    o->prepareForDeletion();
    if (d->recording())
        d->loadAllLazy(o); // an undo puts the whole record back
    d->unlinkAll(o, true);
    o->setFlag(ManagedObject::Deleting, false);
    d->markDeleted(o);
    if (d->recording())
        d->record({ UndoOperation::Kind::Delete, o });
    --d->changeDepth;
}

void ObjectContext::Private::unlinkAll(ManagedObject* o, bool cascade)
{
    for (const PropertyDescription* p : o->entity()->properties()) {
        if (!p->isRelationship())
            continue;
        QList<ManagedObject*> targets;
        if (p->isToOne()) {
            if (ManagedObject* t = one(o, p))
                targets << t;
        } else {
            targets = many(o, p).toList();
        }
        for (ManagedObject* t : targets) {
            if (p->isToOne())
                setToOne(o, p, nullptr, Notify::Full);
            else
                removeToMany(o, p, t, Notify::Full);
            if (cascade && p->deleteRule == DeleteRule::Cascade)
                q->deleteObject(t);
        }
    }
}

void ObjectContext::Private::markChanged(ManagedObject* o)
{
    // Changed, it may be named by an undo record or a notification: a walk that keeps nothing does not free it.
    o->m_flags &= ~kForgettable;
    o->setFlag(ManagedObject::Updated, true);
    if (!o->hasFlag(ManagedObject::InChangeList)) {
        o->setFlag(ManagedObject::InChangeList, true);
        changed.push_back(o);
        if (large)
            tables[size_t(o->entity()->tableIndex())].changedRows.push_back(o);
    }
}

void ObjectContext::Private::markDeleted(ManagedObject* o)
{
    o->setFlag(ManagedObject::Deleted, true);
    markChanged(o);
    graveyard.push_back(o);
}

void ObjectContext::Private::record(UndoOperation op)
{
    undo->record(std::move(op));
}

ManagedObject* ObjectContext::objectWithPrimaryKey(const QString& entityName, qint64 key) const
{
    const EntityDescription* e = d->schema.entityNamed(entityName);
    if (!e || key <= 0)
        return nullptr;
    ManagedObject* o = d->objectAt(d->tables[size_t(e->tableIndex())], key);
    if (!o || o->isDeleted() || !o->entity()->isKindOf(e))
        return nullptr;
    return o;
}

ManagedObject* ObjectContext::objectForURI(const QString& uri) const
{
    if (!uri.startsWith(kScheme))
        return nullptr;
    const QStringList parts = uri.mid(kScheme.size()).split('/');
    if (parts.size() != 3 || parts[0].compare(d->uuid, Qt::CaseInsensitive) != 0 || !parts[2].startsWith('p'))
        return nullptr;
    bool ok = false;
    const qint64 key = parts[2].mid(1).toLongLong(&ok);
    return ok ? objectWithPrimaryKey(parts[1], key) : nullptr;
}

void ObjectContext::forEachObject(const QString& entityName, const std::function<bool(ManagedObject*)>& fn) const
{
    const EntityDescription* e = d->schema.entityNamed(entityName);
    if (!e) {
        qWarning("ObjectContext: no entity %s", qPrintable(entityName));
        return;
    }
    Private::TableState& table = d->tables[size_t(e->tableIndex())];
    // A small table is read whole and kept; the limit of large databases lowers it too, so that a developer's run
    // of the tests as if every database were large walks every table in blocks.
    if (d->large && d->db.isOpen() && table.records > std::min(Private::kSmallTable, ReleasingWalk::largeDatabaseRows())) {
        d->streamTable(table, e, fn);
        return;
    }
    // While the file is not this database, the records in memory are walked, none read: those given back stay
    // faults and are left out.
    const quint64 refusedBefore = d->file.refusedCount();
    // Many faults (memory given back after a whole walk) are read back the way the whole file is first read: every
    // table in one pass, linked in bulk.
    if (!table.complete || table.faults > Private::kSmallTable) {
        QString message;
        const bool read = table.records <= Private::kSmallTable ? d->loadTable(table, &message) : d->loadEverything(&message);
        if (!read && d->file.refusedCount() == refusedBefore && d->errorCode == ErrorCode::None) {
            d->errorCode = ErrorCode::Damaged;
            d->error = QStringLiteral("Could not read the records of %1: %2").arg(entityName, message);
            FTLog(QStringLiteral("Store: ") + d->error);
        }
    }
    // A few faults read their rows in one pass over the table, not one statement each.
    if (d->file.refusedCount() == refusedBefore)
        d->fireTable(table);
    const bool refused = d->file.refusedCount() != refusedBefore;
    const bool all = e->parent() == nullptr;
    // By index: a call that inserts an object may grow the table's key index under the loop.
    const std::vector<ManagedObject*>& byPk = d->tables[size_t(e->tableIndex())].byPk;
    for (size_t i = 0; i < byPk.size(); ++i) {
        // Records lie all over the heap, and each one read here is a wait on memory: asking for the records a few
        // keys ahead overlaps those waits.
        if (i + kPrefetchAhead < byPk.size())
            prefetchObject(byPk[i + kPrefetchAhead]);
        ManagedObject* o = byPk[i];
        if (!o || o->hasFlag(ManagedObject::Deleted) || (refused && Private::isFault(o))
            || (!all && !o->entity()->isKindOf(e)))
            continue;
        if (!fn(o))
            return;
    }
}

std::vector<std::pair<qint64, qint64>> ObjectContext::storedIntegers(
    const QString& entityName, const QString& key) const
{
    std::vector<std::pair<qint64, qint64>> out;
    const EntityDescription* e = d->schema.entityNamed(entityName);
    const PropertyDescription* p = e ? e->property(key) : nullptr;
    if (!p || !p->isAttribute() || p->column < 0) {
        qWarning("ObjectContext: no stored attribute %s of %s", qPrintable(key), qPrintable(entityName));
        return out;
    }
    StoredRows::forEach(*this, entityName, { key }, [&out](const StoredRows::Row& r) { out.emplace_back(r.key(), r.number(0)); });
    return out;
}

QList<ManagedObject*> ObjectContext::fetch(
    const QString& entityName, const Predicate& predicate, const Less& less) const
{
    QList<ManagedObject*> out;
    forEachObject(entityName, [&](ManagedObject* o) {
        if (!predicate || predicate(o))
            out.push_back(o);
        return true;
    });
    if (less)
        std::stable_sort(out.begin(), out.end(), less);
    return out;
}

int ObjectContext::count(const QString& entityName, const Predicate& predicate) const
{
    int n = 0;
    forEachObject(entityName, [&](ManagedObject* o) {
        if (!predicate || predicate(o))
            ++n;
        return true;
    });
    return n;
}

bool ObjectContext::hasChanges() const
{
    if (d->metadataDirty)
        return true;
    for (const Private::JoinState& j : d->joins)
        if (!j.pending.isEmpty())
            return true;
    for (const ManagedObject* o : d->changed) {
        const bool persisted = o->hasFlag(ManagedObject::Persisted);
        if (o->hasFlag(ManagedObject::Deleted) ? persisted : (!persisted || o->m_dirtyColumns))
            return true;
    }
    return false;
}

UndoManager* ObjectContext::undoManager() const
{
    return d->undo.get();
}

void ObjectContext::setUndoManager(std::unique_ptr<UndoManager> manager)
{
    d->undo = std::move(manager);
    if (d->undo)
        d->undo->attach(this);
    d->purgeGraveyard();
}

QVariant ObjectContext::valueForKey(const QString& key) const
{
    Q_UNUSED(key);
    return {};
}
