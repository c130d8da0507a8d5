#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/TextMatch.h"

#include "platform/FTLog.h"

#include <QCborValue>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <vector>

#include <sqlite3.h>

namespace {
// The room for new rows that a save keeps for the next: enough for an import's batches, which would pay for new
// memory at each one otherwise.
constexpr size_t kKeptNewRows = 65536;

// The longest text a save writes, and what it cut.
struct TextFit {
    explicit TextFit(qint64 maxBytes)
        : maxBytes(maxBytes)
        , surelyFits(qsizetype(maxBytes / 3))
    {
    }
    qint64 maxBytes;
    qsizetype surelyFits; // characters: every UTF-16 unit is at most three bytes of UTF-8
};

// Binds one value of a row. Nil values bind nothing: a statement starts with every parameter NULL, and
// SqliteStatement::execute() clears them again after each run, so most of a new row's columns (nil, or not of
// its sub-entity) cost nothing. A text too long for the store is cut to fit, in memory too, so that the record
// holds what the file holds; answers its length before the cut then, 0 otherwise.
qsizetype bindSlot(SqliteStatement& st, int i, PropertyDescription::Slot slot, bool isDouble, int bit, std::byte* at,
    quint64 nilBits, const TextFit& fit)
{
    qsizetype cutFrom = 0;
    switch (slot) {
    case PropertyDescription::Slot::Number:
        if (nilBits & (quint64(1) << bit))
            break;
        if (isDouble)
            st.bindDouble(i, reinterpret_cast<const NumberSlot*>(at)->d);
        else
            st.bindInt(i, reinterpret_cast<const NumberSlot*>(at)->i);
        break;
    case PropertyDescription::Slot::String:
        if (auto* text = reinterpret_cast<QString*>(at); !text->isNull()) {
            if (text->size() > fit.surelyFits) [[unlikely]] {
                const qsizetype kept = StoreTextLimit::charactersWithin(*text, fit.maxBytes);
                if (kept < text->size()) {
                    cutFrom = text->size();
                    text->truncate(kept);
                    text->squeeze();
                }
            }
            st.bindText(i, *text);
        }
        break;
    case PropertyDescription::Slot::Binary:
        if (const auto* data = reinterpret_cast<const QByteArray*>(at); !data->isNull())
            st.bindBlob(i, *data);
        break;
    case PropertyDescription::Slot::Object:
        if (const ManagedObject* target = *reinterpret_cast<ManagedObject* const*>(at))
            st.bindInt(i, target->primaryKey());
        break;
    default:
        break;
    }
    return cutFrom;
}

qsizetype bindProperty(SqliteStatement& st, int i, const PropertyDescription* p, std::byte* values, quint64 nilBits,
    const TextFit& fit)
{
    return bindSlot(st, i, p->slot, p->type == AttributeType::Double, p->bit, values + p->slotOffset, nilBits, fit);
}

QString reasonFor(ObjectContext::ErrorCode code)
{
    switch (code) {
    case ObjectContext::ErrorCode::ReadOnly:
        return QStringLiteral("the file or its folder cannot be written to");
    case ObjectContext::ErrorCode::Locked:
        return QStringLiteral("the file is in use by another program");
    case ObjectContext::ErrorCode::DiskFull:
        return QStringLiteral("the disk is full");
    case ObjectContext::ErrorCode::Io:
        return QStringLiteral("the disk could not be written");
    case ObjectContext::ErrorCode::Damaged:
        return QStringLiteral("the file is damaged");
    default:
        return QStringLiteral("the database refused the changes");
    }
}
}

// What one save carries from step to step: how far it got, the first failure, and what its statements share.
struct ObjectContext::Private::Saving {
    explicit Saving(Private& d)
        : db(d.db)
        , h(d.db.handle())
        , fit(StoreTextLimit::maxTextBytes(*d.q))
        , folded(d.foldedReady())
    {
    }
    SqliteDatabase& db;
    sqlite3* h;
    const TextFit fit;
    const bool folded; // the folded copies of texts are written with the texts, where the store has them
    StoreFile::Check file = StoreFile::Check::Same; // the file as found before the save
    bool ok = true;
    // Set when the file is not the database that was opened (or not as this context left it): nothing is written.
    std::optional<StoreFile::Check> refused;
    QString failure; // the first step that failed, and why
    int failedRc = SQLITE_OK;
    QByteArray foldedText; // the folded copy of a text, bound as UTF-8
    // By table and folded column: the words of changed records, written after the new rows.
    std::vector<std::vector<Private::WordTexts>> reworded;
    const Private::EntityMap* map = nullptr; // the entity of the new row before: rows of one kind come in runs
    std::vector<Private::WordTexts> added; // the texts of the new rows of one table with words

    bool check(bool done, const QString& what)
    {
        if (!done && failure.isEmpty()) {
            failedRc = db.lastErrorCode();
            failure = what + ": " + db.lastError();
            // A value sqlite would not bind fails its statement without running it, and a later bind has cleared
            // the connection's error by then.
            if (failedRc == SQLITE_OK) {
                failedRc = SQLITE_TOOBIG;
                failure = what + QStringLiteral(": a value is too big for the database");
            }
        }
        return done;
    }
};

bool ObjectContext::save(QString* error)
{
    Q_ASSERT_X(QThread::currentThread() == d->thread, "ObjectContext", "used on another thread");
    if (!isOpen())
        return d->fail(ErrorCode::Other, QStringLiteral("No store is open."), error);
    if (!hasChanges()) {
        // Nothing to write, and yet a save that succeeds says the file is this database: it looks at it as a read
        // would (one fstat, the store inside asked only when another program wrote the file since).
        if (!d->file.stillThisDatabase())
            return d->fail(d->errorCode, d->file.whyRefused(), error);
        d->errorCode = ErrorCode::None;
        d->error.clear();
        return true;
    }
    if (d->readOnly)
        return d->fail(ErrorCode::ReadOnly,
            QStringLiteral("The Kinloom database \"%1\" is open only for reading: its changes are not saved.")
                .arg(QDir::toNativeSeparators(d->path)),
            error);
    QElapsedTimer timer;
    timer.start();
    Private::Saving s(*d);
    if (d->checkFileBeforeSave(s) && d->beginSave(s)) {
        d->writeDeletesAndUpdates(s);
        d->writeNewRows(s);
        d->writeChangedWords(s);
        d->writeLinks(s);
        d->writeMetadata(s);
        d->commitSave(s);
    }
    if (s.refused)
        return d->refuseSave(*s.refused, error);
    if (!s.ok)
        return d->saveFailed(s, error);
    const size_t written = d->changed.size();
    d->noteSaved();
    FTLog(QStringLiteral("Store: saved %1 changed records in %2 ms").arg(written).arg(timer.elapsed()));
    return true;
}

// Written only into the database that was opened: a file moved, deleted or replaced under the program gets nothing.
bool ObjectContext::Private::checkFileBeforeSave(Saving& s)
{
    endHeldRead();
    s.file = file.checkPath();
    // Another file at the path may be this database again (a copy of it put back): the save goes into it.
    if (s.file == StoreFile::Check::Replaced)
        s.file = takeBackFile();
    if (s.file != StoreFile::Check::Same && s.file != StoreFile::Check::Changed)
        s.refused = s.file;
    return !s.refused;
}

// The transaction, once the file inside is known to be this store as this context left it. A file written by
// anyone else since this context last did is asked who it is; one put back to an earlier state gets nothing.
bool ObjectContext::Private::beginSave(Saving& s)
{
    // A copy written over the file in place may begin as this store's pages did (the same count of changes and
    // of pages), and SQLite would then go on with the pages it has cached: they go first.
    if (s.file == StoreFile::Check::Changed)
        sqlite3_db_release_memory(s.h);
    // The save asks the file itself, whatever reads are refused meanwhile.
    const StoreFile::Examining saving(file);
    s.ok = s.check(db.exec(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("starting the transaction"));
    if (!s.ok)
        return false;
    // Taking the write lock has read the file's count of changes: SQLite's own, in memory, costs no read. The
    // header, read after it, is as the last writer committed it.
    const QString version = db.queryText(QStringLiteral("PRAGMA data_version"));
    const std::optional<StoreFile::Header> header = file.readHeader();
    if (s.file == StoreFile::Check::Changed || version != file.dataVersion || header != file.seenHeader()) {
        QString unknown;
        if (!file.sameStoreInFile(&unknown))
            s.refused = s.file;
        else if (unknown.isEmpty() && file.wentBack(header))
            s.refused = StoreFile::Check::WentBack;
        if (s.refused) {
            db.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        s.ok = s.check(unknown.isEmpty(), QStringLiteral("reading the store's identity"));
        // This database as this context left it: reads refused meanwhile may go on (the file is examined again).
        if (s.ok)
            file.readsMayGoOn();
    }
    file.dataVersion = version;
    return s.ok;
}

bool ObjectContext::Private::refuseSave(StoreFile::Check why, QString* error)
{
    const QString message = file.notSavedInto(why);
    FTLog(message);
    return fail(why == StoreFile::Check::WentBack ? ErrorCode::Reverted : ErrorCode::Replaced, message, error);
}

// The changes of records that have rows: deletes and updates, in the order they were made. New records are gathered
// for writeNewRows().
void ObjectContext::Private::writeDeletesAndUpdates(Saving& s)
{
    if (s.folded)
        s.reworded.resize(tables.size());
    // A save of a whole new database gathers a million rows: room made once for them rather than grown by doubling,
    // which at its peak holds three times as much.
    for (TableState& t : tables)
        t.newRows.reserve(size_t(std::min(t.inserted, qint64(changed.size()))));
    for (size_t n = 0; s.ok && n < changed.size(); ++n) {
        if (n + kPrefetchAhead < changed.size())
            prefetchObject(changed[n + kPrefetchAhead]);
        ManagedObject* o = changed[n];
        const bool persisted = o->hasFlag(ManagedObject::Persisted);
        TableState& t = tableOf(o);
        // What is written comes from memory. A record changed only on a side its row does not hold (a person
        // given another event while given back to the file) writes nothing, and is not read for it.
        if (!o->hasFlag(ManagedObject::Deleted) && (!persisted || o->m_dirtyColumns))
            ensureLoaded(o);
        if (o->hasFlag(ManagedObject::Deleted)) {
            if (persisted)
                writeDelete(s, t, o);
        } else if (!persisted) {
            t.newRows.push_back(o);
        } else if (o->m_dirtyColumns) {
            writeUpdate(s, t, o);
        }
    }
}

void ObjectContext::Private::writeDelete(Saving& s, TableState& t, ManagedObject* o)
{
    if (!t.remove)
        t.remove = std::make_unique<SqliteStatement>(
            s.db, QStringLiteral("DELETE FROM %1 WHERE \"_pk\"=?").arg(StoreSchema::quoted(t.table->name)));
    if (s.folded)
        s.ok = s.check(removeWords(o, t), "indexing the words of " + t.table->name);
    t.remove->bindInt(1, o->primaryKey());
    s.ok = s.ok && s.check(t.remove->execute(), "deleting from " + t.table->name);
}

// The changed columns of a saved record, with the folded copies of those that have one; its words are taken out of
// their tables here and written again with writeChangedWords().
void ObjectContext::Private::writeUpdate(Saving& s, TableState& t, ManagedObject* o)
{
    const quint64 mask = o->m_dirtyColumns;
    auto& st = t.updates[mask];
    if (!st) {
        QStringList sets;
        for (size_t c = 0; c < t.table->columns.size(); ++c)
            if (mask & (quint64(1) << c))
                sets << StoreSchema::quoted(t.table->columns[c].name) + "=?";
        if (s.folded)
            for (const StoreSchema::FoldedColumn& f : t.table->folded)
                if (mask & (quint64(1) << f.source))
                    sets << StoreSchema::quoted(f.name) + "=?";
        st = std::make_shared<SqliteStatement>(s.db,
            QStringLiteral("UPDATE %1 SET %2 WHERE \"_pk\"=?").arg(StoreSchema::quoted(t.table->name), sets.join(',')));
    }
    const EntityMap& m = mapOf(o);
    int i = 1;
    for (size_t c = 0; c < t.table->columns.size(); ++c) {
        if (!(mask & (quint64(1) << c)))
            continue;
        const PropertyDescription* p = m.byColumn[c];
        if (const qsizetype was = p ? bindProperty(*st, i, p, o->m_values, o->m_nilBits, s.fit) : 0)
            noteCut(o, p, was);
        ++i;
    }
    std::vector<WordTexts>* words = s.folded ? &s.reworded[size_t(&t - tables.data())] : nullptr;
    if (words) {
        words->resize(t.table->folded.size());
        for (size_t c = 0; c < t.table->folded.size(); ++c) {
            const StoreSchema::FoldedColumn& f = t.table->folded[c];
            if (mask & (quint64(1) << f.source))
                bindFolded(s, *st, i++, o, m, f.source, f.wordsTable.isEmpty() ? nullptr : &(*words)[c]);
        }
    }
    st->bindInt(i, o->primaryKey());
    if (words && !t.table->folded.empty())
        s.ok = s.check(removeWords(o, t, words), "indexing the words of " + t.table->name);
    s.ok = s.ok && s.check(st->execute(), "changing " + t.table->name);
}

// The folded copy of a text, bound as UTF-8; that of a column with words kept for its words.
void ObjectContext::Private::bindFolded(Saving& s, SqliteStatement& st, int i, const ManagedObject* o,
    const EntityMap& m, int column, WordTexts* words)
{
    if (!words) {
        s.foldedText.resize(0);
        if (appendFoldedValue(o, m, column, s.foldedText))
            st.bindUtf8(i, s.foldedText);
        return;
    }
    words->utf8 += char(TextMatch::kFirstWordMark.unicode());
    const qsizetype begin = words->utf8.size();
    if (!appendFoldedValue(o, m, column, words->utf8)) {
        words->utf8.chop(1);
        return;
    }
    st.bindUtf8(i, QByteArrayView(words->utf8).sliced(begin));
    words->rows.push_back({ o->primaryKey(), begin, words->utf8.size() });
}

void ObjectContext::Private::noteCut(ManagedObject* o, const PropertyDescription* p, qsizetype was)
{
    const QString& kept = *reinterpret_cast<const QString*>(o->m_values + p->slotOffset);
    cutTexts.push_back({ o, p->name, was, kept.size() });
    FTLog(QStringLiteral("Store: a text of %1 characters in \"%2\" was cut to %3 to fit the database")
              .arg(was).arg(p->name).arg(kept.size()));
}

// New rows, table by table in the order they were made; no other change of the save touches them.
void ObjectContext::Private::writeNewRows(Saving& s)
{
    for (TableState& t : tables)
        if (!t.newRows.empty())
            insertRows(s, t);
    for (TableState& t : tables)
        t.newRows.clear();
}

void ObjectContext::Private::insertRows(Saving& s, TableState& t)
{
    s.map = &t.entities.front();
    // Grown as the texts come, not reserved for every row: most rows have no text in most such columns.
    s.added.assign(t.table->folded.size(), {});
    // Columns by name: a store made before the folded columns has them last, after its other columns.
    QStringList names { QStringLiteral("\"_pk\""), QStringLiteral("\"_entity\"") };
    for (const StoreSchema::Column& c : t.table->columns)
        names << StoreSchema::quoted(c.name);
    if (s.folded)
        for (const StoreSchema::FoldedColumn& f : t.table->folded)
            names << StoreSchema::quoted(f.name);
    const QString table = StoreSchema::quoted(t.table->name) + '(' + names.join(',') + ')';
    const int width = int(names.size());
    const QString row = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(',') + QLatin1Char(')');
    if (!t.insert)
        t.insert = std::make_unique<SqliteStatement>(s.db, QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, row));
    if (!t.insertBlock) {
        const int variables = sqlite3_limit(s.h, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        t.insertBlockRows = qBound(1, variables / width, 64);
        if (t.insertBlockRows > 1)
            t.insertBlock = std::make_unique<SqliteStatement>(s.db,
                QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, QStringList(t.insertBlockRows, row).join(',')));
    }
    const size_t count = t.newRows.size();
    size_t n = 0;
    if (t.insertBlock) {
        const size_t block = size_t(t.insertBlockRows);
        for (; s.ok && n + block <= count; n += block) {
            for (size_t r = 0; r < block; ++r) {
                if (n + r + kPrefetchAhead < count)
                    prefetchObject(t.newRows[n + r + kPrefetchAhead]);
                bindNewRow(s, *t.insertBlock, 1 + int(r) * width, t.newRows[n + r]);
            }
            s.ok = s.check(t.insertBlock->execute(), "adding to " + t.table->name);
        }
    }
    for (; s.ok && n < count; ++n) {
        bindNewRow(s, *t.insert, 1, t.newRows[n]);
        s.ok = s.check(t.insert->execute(), "adding to " + t.table->name);
    }
    if (s.folded)
        s.ok = s.ok && s.check(writeWords(t, s.added), "indexing the words of " + t.table->name);
    // A large store's walks choose by the rows in the file whether to read a table in blocks: a file filled
    // since it opened (an import) has them now.
    if (s.ok && large)
        t.records += qint64(count);
    // Written: the room of a large save is given back before the next table's rows and words take theirs.
    if (t.newRows.capacity() > kKeptNewRows)
        std::vector<ManagedObject*>().swap(t.newRows);
}

void ObjectContext::Private::bindNewRow(Saving& s, SqliteStatement& st, int first, ManagedObject* o)
{
    if (s.map->entity != o->entity())
        s.map = &mapOf(o);
    const EntityMap& map = *s.map;
    if (map.lazy)
        loadAllLazy(o);
    st.bindInt(first, o->primaryKey());
    st.bindStaticUtf8(first + 1, map.nameUtf8);
    std::byte* values = o->m_values;
    for (const EntityMap::Bind& b : map.binds)
        if (const qsizetype was
            = bindSlot(st, first + b.parameter, b.slot, b.isDouble, b.bit, values + b.offset, o->m_nilBits, s.fit))
            noteCut(o, map.byColumn[size_t(b.parameter - 2)], was);
    if (!s.folded)
        return;
    const StoreSchema::Table& table = schema.tables()[size_t(map.entity->tableIndex())];
    int i = first + 2 + int(table.columns.size());
    for (size_t c = 0; c < table.folded.size(); ++c) {
        const StoreSchema::FoldedColumn& f = table.folded[c];
        bindFolded(s, st, i++, o, map, f.source, f.wordsTable.isEmpty() ? nullptr : &s.added[c]);
    }
}

// The words of the texts that writeUpdate() changed, table by table.
void ObjectContext::Private::writeChangedWords(Saving& s)
{
    for (size_t n = 0; s.ok && n < s.reworded.size(); ++n)
        if (!s.reworded[n].empty())
            s.ok = s.check(writeWords(tables[n], s.reworded[n]), "indexing the words of " + tables[n].table->name);
}

// The rows of the many-to-many join tables.
void ObjectContext::Private::writeLinks(Saving& s)
{
    for (size_t j = 0; s.ok && j < joins.size(); ++j) {
        JoinState& js = joins[j];
        if (js.pending.isEmpty())
            continue;
        const QString table = StoreSchema::quoted(js.join->name);
        // New links go in key order and many to a statement: a join table is ordered by its key, and links taken
        // from the hash in its own order would each land on another page.
        std::vector<QPair<qint64, qint64>> added;
        SqliteStatement remove(s.db, QStringLiteral("DELETE FROM %1 WHERE src=? AND dst=?").arg(table));
        for (auto it = js.pending.cbegin(); s.ok && it != js.pending.cend(); ++it) {
            if (it.value() > 0) {
                added.push_back(it.key());
                continue;
            }
            remove.bindInt(1, it.key().first);
            remove.bindInt(2, it.key().second);
            s.ok = s.check(remove.execute(), "unlinking in " + js.join->name);
        }
        std::sort(added.begin(), added.end());
        s.ok = s.ok && s.check(insertPairs(s.db, table, added.size(), [&](SqliteStatement& st, int at, size_t n) {
            st.bindInt(at, added[n].first);
            st.bindInt(at + 1, added[n].second);
        }), "linking in " + js.join->name);
    }
}

void ObjectContext::Private::writeMetadata(Saving& s)
{
    if (!s.ok || !metadataDirty)
        return;
    s.ok = s.check(db.exec(QStringLiteral("DELETE FROM \"_metadata\"")), QStringLiteral("writing the metadata"));
    SqliteStatement st(s.db, QStringLiteral("INSERT INTO \"_metadata\" VALUES (?, ?)"));
    for (auto it = metadata.cbegin(); s.ok && it != metadata.cend(); ++it) {
        st.bindText(1, it.key());
        st.bindBlob(2, QCborValue::fromVariant(it.value()).toCbor());
        s.ok = s.check(st.execute(), QStringLiteral("writing the metadata"));
    }
}

// Each save leaves a number of its own in the file's header (its user version), so that a copy of the file as an
// earlier save left it is not taken for the file as this one leaves it (see wentBack()).
void ObjectContext::Private::commitSave(Saving& s)
{
    if (!s.ok)
        return;
    quint32 mark = 0;
    while (mark == 0 || (file.seenHeader() && mark == file.seenHeader()->saveMark))
        mark = QRandomGenerator::global()->generate();
    s.ok = s.check(db.exec(QStringLiteral("PRAGMA user_version=%1").arg(qint32(mark))),
               QStringLiteral("marking the save"))
        && s.check(db.exec(QStringLiteral("COMMIT")), QStringLiteral("committing"));
}

bool ObjectContext::Private::saveFailed(Saving& s, QString* error)
{
    if (db.inTransaction())
        db.exec(QStringLiteral("ROLLBACK"));
    // SQLite refuses to write a file moved or deleted since it opened it as it would a read-only one.
    if (const StoreFile::Check now = file.checkPath(); now != StoreFile::Check::Same && now != StoreFile::Check::Changed)
        return refuseSave(now, error);
    const ErrorCode code = codeForSqlite(s.failedRc);
    const QString message = QStringLiteral("The changes could not be saved to \"%1\" because %2 (%3).")
                                .arg(QDir::toNativeSeparators(path), reasonFor(code), s.failure);
    FTLog(message);
    return fail(code, message, error);
}

// Every change written: the records are saved as they are in memory, and the file is as this context leaves it.
void ObjectContext::Private::noteSaved()
{
    // New records join the list of those in memory here, saved: the list would hold a new database's every record
    // while the save needs its own room for their rows, and none could be given back before now anyway.
    for (ManagedObject* o : changed) {
        if (!o->hasFlag(ManagedObject::Deleted))
            noteInMemory(o);
        o->setFlag(ManagedObject::Persisted, !o->hasFlag(ManagedObject::Deleted));
        o->setFlag(ManagedObject::Updated, false);
        o->setFlag(ManagedObject::InChangeList, false);
        o->m_dirtyColumns = 0;
    }
    changed.clear();
    for (TableState& t : tables) {
        t.inserted = 0;
        t.changedRows.clear();
    }
    for (JoinState& js : joins)
        js.pending.clear();
    metadataDirty = false;
    file.note();
    errorCode = ErrorCode::None;
    error.clear();
    purgeGraveyard();
}
