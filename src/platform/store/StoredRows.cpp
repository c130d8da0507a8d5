/*
 * Answers a few keys of many records by merging the rows of a table's file with the records in
 * memory, so that unsaved changes and deletions count without loading every record. A Selection
 * turns the keys into a column list and, for each kind of record, a map from key to column.
 * RowReader then points one Row, reused for the whole walk, at an object or at the statement's
 * current row, and the Row's getters branch on which it is. A callback must therefore take what it
 * needs before it returns. Where the file cannot or need not be asked, the walks go over the
 * context's objects instead.
 */
#include "platform/store/StoredRows.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/Faults.h"
#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/ReleasingWalk.h"

#include <cstring>

namespace StoredRows {

namespace {
// Null stands for every key that has no stored value to read: one the entity does not declare, one
// without a column of its own, or a transient one. The getters turn that null, or the -1 a
// Selection keeps in its place, into an empty value.
const PropertyDescription* propertyOf(const EntityDescription* e, const QStringList* keys, int i)
{
    const PropertyDescription* p = e ? e->property(keys->at(i)) : nullptr;
    return p && p->column >= 0 && !p->transient ? p : nullptr;
}
}

namespace {
using TableState = ObjectContext::Private::TableState;

// The columns the keys name, each once, and for each kind of record of the table which of them holds each key.
struct Selection {
    // Positions 0 and 1 are fixed, since the walks read the key from column 0 and kindOf() reads
    // the entity name from column 1. Keys "a", "b", "a" select "_pk", "_entity", a, b and map to
    // 2, 3, 2. Kinds that share a table column share its position too, and a kind without the key
    // keeps -1.
    Selection(const TableState& t, const QStringList& keys)
        : count(size_t(keys.size()))
        , columnOf(t.entities.size() * count, -1)
    {
        QStringList selected { QStringLiteral("\"_pk\""), QStringLiteral("\"_entity\"") };
        for (size_t m = 0; m < t.entities.size(); ++m)
            for (int i = 0; i < keys.size(); ++i)
                if (const PropertyDescription* p = propertyOf(t.entities[m].entity, &keys, i)) {
                    const QString name = StoreSchema::quoted(t.table->columns[size_t(p->column)].name);
                    qsizetype at = selected.indexOf(name);
                    if (at < 0) {
                        at = selected.size();
                        selected << name;
                    }
                    columnOf[m * count + size_t(i)] = int(at);
                }
        columns = selected.join(QLatin1Char(','));
    }
    // The kind of the row under the statement (`map`, an index into the table's entities): false for a kind this
    // program does not know (no record of it is ever made either) or one that is not a `wanted` (null: any).
    static bool kindOf(const TableState& t, const SqliteStatement& st, const EntityDescription* wanted, size_t& map)
    {
        // Rows of one kind come in runs: the last kind is tried first.
        const QByteArrayView name = st.columnBytes(1);
        // After a row of an unknown kind `map` equals the number of entities, so it is tested
        // against the size before it is used as an index, and the next row starts a fresh search.
        if (map >= t.entities.size() || t.entities[map].nameUtf8 != name) {
            map = 0;
            while (map < t.entities.size() && t.entities[map].nameUtf8 != name)
                ++map;
            if (map == t.entities.size())
                return false;
        }
        return !wanted || t.entities[map].entity->isKindOf(wanted);
    }
    // The map is one flat array with `count` entries a kind: with 2 keys, the entries of kind 1
    // start at index 2.
    const int* of(size_t map) const { return columnOf.data() + map * count; }

    // Must stay declared before columnOf, whose initializer multiplies by it: members are
    // initialized in the order of their declaration.
    size_t count;
    std::vector<int> columnOf;
    QString columns;
};

// The table of the entity of that name (`e`); null, after a warning, for a name the schema lacks.
TableState* tableOf(const ObjectContext& context, const QString& entityName, const EntityDescription*& e)
{
    // Gives mutable state even though the context is const, because reading counts statements,
    // reports failures and may make faults.
    ObjectContext::Private* d = ObjectContext::Private::of(context);
    e = d->schema.entityNamed(entityName);
    if (!e)
        qWarning("StoredRows: no entity %s", qPrintable(entityName));
    return e ? &d->tables[size_t(e->tableIndex())] : nullptr;
}
}

// Fills a Row from a record in memory or from the row under a statement.
struct RowReader {
    // The properties the keys name, by entity: looked up once for each kind of record, not once a value.
    struct Properties {
        const QStringList* keys;
        std::vector<std::pair<const EntityDescription*, std::vector<const PropertyDescription*>>> byEntity;
        size_t last = 0;
        const PropertyDescription* const* of(const EntityDescription* e)
        {
            // A walk tends to meet the same entity again and again, so the last entry is tried
            // before the search.
            if (last < byEntity.size() && byEntity[last].first == e)
                return byEntity[last].second.data();
            for (last = 0; last < byEntity.size(); ++last)
                if (byEntity[last].first == e)
                    return byEntity[last].second.data();
            std::vector<const PropertyDescription*> found;
            for (int i = 0; i < keys->size(); ++i)
                found.push_back(propertyOf(e, keys, i));
            // The search ended with `last` at the old size, which is the index the new entry gets.
            // Pointers given out earlier stay good when byEntity grows: the inner vectors are
            // moved and keep their buffers.
            byEntity.emplace_back(e, std::move(found));
            return byEntity[last].second.data();
        }
    };
    static void fromObject(Row& r, const ManagedObject* o, const QStringList* keys, Properties& properties)
    {
        r.m_context = o->context();
        r.m_key = o->primaryKey();
        r.m_entity = o->entity();
        r.m_object = o;
        // The getters test m_statement first, so a Row that last stood on a file row must have it
        // cleared here, or it would go on reading the statement.
        r.m_statement = nullptr;
        r.m_keys = keys;
        r.m_properties = properties.of(o->entity());
    }
    static void fromStatement(Row& r, const ObjectContext* context, qint64 key, const EntityDescription* e,
                              const SqliteStatement* st, const int* columns, const QStringList* keys)
    {
        r.m_context = context;
        r.m_key = key;
        r.m_entity = e;
        // Cleared because record() tests it first: a pointer left from the row before would answer
        // with the wrong record. m_properties may stay stale, since the getters use it just when
        // there is no statement.
        r.m_object = nullptr;
        r.m_statement = st;
        r.m_columns = columns;
        r.m_keys = keys;
    }
};

// `i` is a position in the keys the walk was given and is not checked. Nil and a key the entity
// lacks both read as 0, so a caller that must tell nil from a real 0 asks isNull().
qint64 Row::number(int i) const
{
    if (m_statement) {
        // A null column reads as 0.
        const int c = m_columns[i];
        return c < 0 ? 0 : m_statement->columnInt(c);
    }
    const PropertyDescription* p = m_properties[i];
    if (!p)
        return 0;
    if (p->slot == PropertyDescription::Slot::Object) {
        // A link not used yet still holds its target's key.
        const ManagedObject* target = ObjectContext::Private::rawOne(m_object, p);
        if (ObjectContext::Private::isUnresolved(m_object)) {
            qint64 key = 0;
            std::memcpy(&key, &target, sizeof key);
            return key;
        }
        if (!target)
            return 0;
        // A target that is deleted or belongs to another context gives -1, which keeps it apart
        // from 0, no link at all.
        return target->isDeleted() || target->context() != m_object->context() ? -1 : target->primaryKey();
    }
    return p->slot == PropertyDescription::Slot::Number ? m_object->integerValue(p->key) : 0;
}

QString Row::text(int i) const
{
    if (m_statement) {
        const int c = m_columns[i];
        return c < 0 || m_statement->isNull(c) ? QString() : m_statement->columnText(c);
    }
    const PropertyDescription* p = m_properties[i];
    return p && p->slot == PropertyDescription::Slot::String ? m_object->stringValue(p->key) : QString();
}

// For a file row the result borrows SQLite's memory, and a plain copy of the QByteArray borrows it
// too: bytes wanted after the callback need a deep copy. For a record in memory the result owns
// its bytes.
QByteArray Row::utf8(int i) const
{
    if (m_statement) {
        const int c = m_columns[i];
        if (c < 0 || m_statement->isNull(c))
            return {};
        const QByteArrayView bytes = m_statement->columnBytes(c);
        // Not copied: the row's bytes stay until the statement moves on.
        return QByteArray::fromRawData(bytes.data(), bytes.size());
    }
    return text(i).toUtf8();
}

QByteArray Row::data(int i) const
{
    // The column's bytes are handed on unconverted, so what utf8() says about their lifetime holds
    // for data values as well.
    if (m_statement)
        return utf8(i);
    const PropertyDescription* p = m_properties[i];
    return p && p->slot == PropertyDescription::Slot::Binary ? m_object->dataValue(p->key) : QByteArray();
}

// True also for a key the record's entity does not have, not just for a stored null.
bool Row::isNull(int i) const
{
    if (m_statement) {
        const int c = m_columns[i];
        return c < 0 || m_statement->isNull(c);
    }
    const PropertyDescription* p = m_properties[i];
    return !p || !m_object->value(p->key).isValid();
}

// Lets a callback go from a row to its object: one in memory is returned as it is, while a file
// row is looked up through faultAt() by its table, entity and key.
ManagedObject* Row::record() const
{
    if (m_object)
        return const_cast<ManagedObject*>(m_object);
    using Private = ObjectContext::Private;
    Private* d = Private::of(*m_context);
    return d->faultAt(d->tables[size_t(m_entity->tableIndex())], m_entity, m_key);
}

void forEach(const ObjectContext& context, const QString& entityName, const QStringList& keys,
             const std::function<void(const Row&)>& fn)
{
    using Private = ObjectContext::Private;
    const EntityDescription* e = nullptr;
    TableState* table = tableOf(context, entityName, e);
    if (!table)
        return;
    TableState& t = *table;
    Private* d = Private::of(context);
    // A root entity owns its whole table, so the kind of a record needs testing just for a
    // sub-entity.
    const bool all = e->parent() == nullptr;
    const auto live = [&](const ManagedObject* o) {
        return !o->isDeleted() && (all || o->entity()->isKindOf(e));
    };
    Row row;
    RowReader::Properties properties { &keys, {} };
    const auto fromRecords = [&] {
        context.forEachObject(entityName, [&](ManagedObject* o) {
            RowReader::fromObject(row, o, &keys, properties);
            fn(row);
            return true;
        });
    };
    if (!d->large || !d->db.isOpen() || t.complete)
        return fromRecords();

    const Selection selection(t, keys);
    ReadBurst burst(&context);
    SqliteStatement st(d->db, QStringLiteral("SELECT %1 FROM %2 ORDER BY \"_pk\"")
                                           .arg(selection.columns, StoreSchema::quoted(t.table->name)));
    ++d->readStatements;
    qint64 last = 0;
    size_t map = 0;
    while (st.next()) {
        const qint64 pk = st.columnInt(0);
        // Noted before any row is skipped: rows left out as deleted or of another kind must still
        // move the start of the closing loop over byPk. With 40 as the file's last key that loop
        // starts at 41, and with an empty file at 1.
        last = pk;
        const ManagedObject* o = pk > 0 && size_t(pk) < t.byPk.size() ? t.byPk[size_t(pk)] : nullptr;
        // A loaded record wins over its row, because it may hold changes the file has not got. A
        // deleted one is dropped here, though its row is still in the file.
        if (o && !Private::isFault(o)) {
            if (live(o)) {
                RowReader::fromObject(row, o, &keys, properties);
                fn(row);
            }
            continue;
        }
        // A fault can be deleted too, and its row must then not be answered from the file.
        if (o && !live(o))
            continue;
        if (!selection.kindOf(t, st, all ? nullptr : e, map))
            continue;
        RowReader::fromStatement(row, &context, pk, t.entities[map].entity, &st, selection.of(map), &keys);
        fn(row);
    }
    // While the file is not this database, the records in memory answer, as a walk does.
    if (st.refused())
        return fromRecords();
    if (!st.ok())
        d->readFailed(t, QStringLiteral("the rows of %1").arg(entityName), st.error());
    // Records made since the last save have keys above every row of the file.
    for (size_t i = size_t(last) + 1; i < t.byPk.size(); ++i)
        if (const ManagedObject* o = t.byPk[i]; o && !Private::isFault(o) && live(o)) {
            RowReader::fromObject(row, o, &keys, properties);
            fn(row);
        }
}

// Merges the asked keys with file rows in key order, so `records` must ascend within each batch: a
// key lower than the row already reached would be skipped. Keys without a live record get no call,
// and a repeated key gets one call for each time it is listed.
void forKeys(const ObjectContext& context, const QString& entityName, const std::vector<qint64>& records,
             const QStringList& keys, const std::function<void(const Row&)>& fn)
{
    using Private = ObjectContext::Private;
    Row row;
    RowReader::Properties properties { &keys, {} };
    const EntityDescription* e = nullptr;
    TableState* table = tableOf(context, entityName, e);
    if (!table)
        return;
    Private* d = Private::of(context);
    TableState& t = *table;
    const auto fromRecords = [&](size_t from) {
        for (size_t i = from; i < records.size(); ++i)
            if (const ManagedObject* o = context.objectWithPrimaryKey(entityName, records[i])) {
                RowReader::fromObject(row, o, &keys, properties);
                fn(row);
            }
    };
    if (!d->large || !d->db.isOpen() || t.complete)
        return fromRecords(0);

    const auto live = [e](const ManagedObject* o) { return !o->isDeleted() && o->entity()->isKindOf(e); };
    const auto inMemory = [&t](qint64 key) {
        return key > 0 && size_t(key) < t.byPk.size() ? t.byPk[size_t(key)] : nullptr;
    };
    const Selection selection(t, keys);
    constexpr size_t kBatch = Private::kBatch;
    ReadBurst burst(&context);
    // Prepared once with a full batch of placeholders and run again for each batch.
    SqliteStatement st(d->db, QStringLiteral("SELECT %1 FROM %2 WHERE \"_pk\" IN (%3) ORDER BY \"_pk\"")
                                           .arg(selection.columns, StoreSchema::quoted(t.table->name),
                                               QStringList(kBatch, QStringLiteral("?")).join(',')));
    size_t map = 0;
    for (size_t from = 0; from < records.size(); from += kBatch) {
        const size_t to = std::min(records.size(), from + kBatch);
        // The records not in memory (or only as faults, which hold no changes) are answered by the file.
        int bound = 0;
        // Deleted faults are not bound, so no row comes back for them and the merge below passes
        // them over.
        for (size_t i = from; i < to; ++i)
            if (const ManagedObject* o = inMemory(records[i]); !o || (Private::isFault(o) && live(o)))
                st.bindInt(++bound, records[i]);
        // Null equals no key, so the unused places of a short batch match no row, whatever the
        // batch before had bound there.
        for (int i = bound + 1; i <= int(kBatch); ++i)
            st.bindNull(i);
        bool onRow = false;
        if (bound > 0) {
            ++d->readStatements;
            onRow = st.next();
            // While the file is not this database, the records in memory answer, each read as when it is used.
            if (st.refused()) {
                st.reset();
                // Goes on from this batch, of which nothing has been answered yet; starting at 0
                // would repeat the records of earlier batches.
                return fromRecords(from);
            }
        }
        for (size_t i = from; i < to; ++i) {
            const qint64 key = records[i];
            // Looked up again rather than remembered from the binding, since a callback may have
            // loaded the record meanwhile; memory then answers and its row is passed by.
            if (const ManagedObject* o = inMemory(key); o && !Private::isFault(o)) {
                if (live(o)) {
                    RowReader::fromObject(row, o, &keys, properties);
                    fn(row);
                }
                continue;
            }
            // For keys 3, 5, 5, 9 and file rows 3 and 5, the second 5 finds the statement still on
            // its row and is answered again, and 9 runs it to its end and gets no call.
            while (onRow && st.columnInt(0) < key)
                onRow = st.next();
            if (!onRow || st.columnInt(0) != key || !selection.kindOf(t, st, e, map))
                continue;
            RowReader::fromStatement(row, &context, key, t.entities[map].entity, &st, selection.of(map), &keys);
            fn(row);
        }
        if (!st.ok())
            d->readFailed(t, QStringLiteral("the rows of %1").arg(entityName), st.error());
        st.reset();
    }
}

qint64 count(const ObjectContext& context, const QString& entityName)
{
    using Private = ObjectContext::Private;
    const EntityDescription* e = nullptr;
    TableState* table = tableOf(context, entityName, e);
    if (!table)
        return 0;
    Private* d = Private::of(context);
    TableState& t = *table;
    qint64 n = 0;
    // A sub-entity shares its table with others: its rows are told apart by kind, which the count does not read.
    const auto counted = [&] {
        // With no keys the statement selects just the key and the entity name, which is enough to
        // tell the kinds apart.
        forEach(context, entityName, {}, [&n](const Row&) { ++n; });
        return n;
    };
    if (!d->large || !d->db.isOpen() || t.complete || e->parent())
        return counted();
    {
        ReadBurst burst(&context);
        SqliteStatement st(d->db, QStringLiteral("SELECT count(*) FROM %1").arg(StoreSchema::quoted(t.table->name)));
        ++d->readStatements;
        if (st.next())
            n = st.columnInt(0);
        if (st.refused())
            return counted();
        if (!st.ok())
            d->readFailed(t, QStringLiteral("the rows of %1").arg(entityName), st.error());
    }
    // What changed since the last save: records made and not saved yet, saved records deleted.
    for (const ManagedObject* o : t.changedRows) {
        // 100 rows in the file, 2 new records and 1 saved record deleted make 101. A record made
        // and deleted between two saves changes nothing, nor does an edited one.
        const bool saved = Private::isSaved(o);
        if (o->isDeleted() && saved)
            --n;
        else if (!o->isDeleted() && !saved)
            ++n;
    }
    return n;
}

// Runs no statement. The number is kept for the table, so a sub-entity gets the same one as the
// other entities that share it; an unknown name gives 0 without a warning.
qint64 sizeHint(const ObjectContext& context, const QString& entityName)
{
    using Private = ObjectContext::Private;
    Private* d = Private::of(context);
    const EntityDescription* e = d->schema.entityNamed(entityName);
    return e ? d->tables[size_t(e->tableIndex())].records : 0;
}

// An unknown entity is ignored without a warning, and an empty list returns before anything is
// started.
void read(const ObjectContext& context, const QString& entityName, const std::vector<qint64>& keys)
{
    using Private = ObjectContext::Private;
    Private* d = Private::of(context);
    const EntityDescription* e = d->schema.entityNamed(entityName);
    if (!e || keys.empty())
        return;
    ReadBurst burst(&context);
    d->readRecords(d->tables[size_t(e->tableIndex())], keys);
}

void forEachInMemory(const ObjectContext& context, const QString& entityName,
                     const std::function<void(ManagedObject*)>& fn)
{
    using Private = ObjectContext::Private;
    Private* d = Private::of(context);
    const EntityDescription* e = d->schema.entityNamed(entityName);
    if (!e)
        return;
    const Private::TableState& t = d->tables[size_t(e->tableIndex())];
    if (!d->large || !d->db.isOpen() || t.complete) {
        context.forEachObject(entityName, [&fn](ManagedObject* o) {
            fn(o);
            return true;
        });
        return;
    }
    // Collected before the first call of `fn`, so that `fn` does not run inside the walk over
    // loaded objects. Deletion is tested while collecting: a record that an earlier call deletes
    // is still passed on.
    std::vector<ManagedObject*> found;
    StoreFaults::forEachLoadedObject(context, [&](ManagedObject* o) {
        if (!o->isDeleted() && o->entity()->isKindOf(e))
            found.push_back(o);
        return true;
    });
    // Gives ascending keys, whatever order the loaded objects came in.
    std::sort(found.begin(), found.end(),
        [](const ManagedObject* a, const ManagedObject* b) { return a->primaryKey() < b->primaryKey(); });
    for (ManagedObject* o : found)
        fn(o);
}

void forEachPair(const ObjectContext& context, const QString& entityName, const QString& relationship,
                 const std::function<void(qint64 key, qint64 other)>& fn)
{
    using Private = ObjectContext::Private;
    Private* d = Private::of(context);
    const EntityDescription* e = d->schema.entityNamed(entityName);
    const PropertyDescription* p = e ? e->property(relationship) : nullptr;
    if (!p || !p->isManyToMany()) {
        qWarning("StoredRows: no many-to-many relationship %s of %s", qPrintable(relationship), qPrintable(entityName));
        return;
    }
    const Private::TableState& t = d->tables[size_t(e->tableIndex())];
    const auto fromRecords = [&] {
        context.forEachObject(entityName, [&](ManagedObject* o) {
            for (const ManagedObject* other : o->objects(p->key))
                fn(o->primaryKey(), other->primaryKey());
            return true;
        });
    };
    if (!d->large || !d->db.isOpen() || t.complete)
        return fromRecords();
    const Private::JoinState& j = d->joins[size_t(p->joinTable)];
    // The join table's first column holds the keys of its source side's records.
    const bool mine = p->joinSource;
    SqliteStatement st(d->db, QStringLiteral("SELECT \"src\", \"dst\" FROM %1").arg(StoreSchema::quoted(j.join->name)));
    ++d->readStatements;
    while (st.next()) {
        const qint64 src = st.columnInt(0), dst = st.columnInt(1);
        const QPair<qint64, qint64> pair(src, dst);
        // Skipping each pair with a pending change, added or removed, keeps one that is both in
        // the file and pending from being reported twice.
        if (j.pending.contains(pair))
            continue; // deleted, or counted below
        mine ? fn(src, dst) : fn(dst, src);
    }
    if (st.refused())
        return fromRecords();
    if (!st.ok())
        d->readFailed(t, QStringLiteral("the rows of %1").arg(j.join->name), st.error());
    // File rows (1, 7) and (2, 7) with pending (2, 7) at -1 and (3, 7) at 1 give (1, 7) and then
    // (3, 7). The added pairs come last, so the result as a whole is in no key order.
    for (auto it = j.pending.cbegin(); it != j.pending.cend(); ++it)
        if (it.value() > 0)
            mine ? fn(it.key().first, it.key().second) : fn(it.key().second, it.key().first);
}

}
