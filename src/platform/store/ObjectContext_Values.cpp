/*
 * Reads and writes single values of records, which sit in a raw block at the offset their property
 * gives. The typed and QVariant writers meet in writeWith(), which compares, records the old value
 * for undo, assigns and then marks the column dirty. Bits beside the block tell nil numbers and
 * binaries not read yet; a nil text or binary is a null QString or QByteArray. Lazy binaries are
 * fetched by a statement of their own when first needed. A record has to be loaded before its
 * block is touched, since a fault may have no block at all.
 */
#include "platform/store/ObjectContextPrivate.h"

#include "platform/FTLog.h"
#include "platform/store/EntityDescription.h"

namespace {
// T must be the type the slot really holds (NumberSlot, QString or QByteArray); the cast checks
// nothing. Assigning through the result is sound for texts and data because initValues() built
// those objects in place.
template <class T> T* at(const ManagedObject* o, const PropertyDescription* p, std::byte* values)
{
    Q_UNUSED(o);
    return reinterpret_cast<T*>(values + p->slotOffset);
}

// Only dates can be nil while the variant is valid: a text that does not parse as a date counts as
// nil, while the same text written to an integer becomes 0.
bool isNilFor(const PropertyDescription* p, const QVariant& v)
{
    if (!v.isValid())
        return true;
    if (p->type == AttributeType::Date)
        return !v.toDateTime().isValid();
    return false;
}

// Expects a value that isNilFor() has turned down, as an invalid date has no meaningful
// milliseconds.
NumberSlot numberFor(const PropertyDescription* p, const QVariant& v)
{
    NumberSlot n { 0 };
    switch (p->type) {
    case AttributeType::Double:
        n.d = v.toDouble();
        break;
    case AttributeType::Boolean:
        n.i = v.toBool() ? 1 : 0;
        break;
    case AttributeType::Date:
        n.i = v.toDateTime().toMSecsSinceEpoch();
        break;
    // Narrowed on the way in, so that the slot holds what the declared width can hold: 70000
    // written to an Integer16 is kept as 4464 (70000 - 65536).
    case AttributeType::Integer16:
        n.i = qint16(v.toLongLong());
        break;
    case AttributeType::Integer32:
        n.i = qint32(v.toLongLong());
        break;
    default:
        n.i = v.toLongLong();
        break;
    }
    return n;
}
}

QVariant ObjectContext::Private::read(const ManagedObject* o, const PropertyDescription* p)
{
    // Relationships are left to one() and many(). For attributes this has to come before m_values
    // is taken, because loading a fault may allocate its block.
    if (p->isAttribute())
        ensureLoaded(o);
    std::byte* values = o->m_values;
    switch (p->slot) {
    case PropertyDescription::Slot::Number: {
        // The slot of a nil number holds 0, so the bit alone tells nil from a real zero.
        if (o->m_nilBits & (quint64(1) << p->bit))
            return {};
        const NumberSlot n = *at<NumberSlot>(o, p, values);
        switch (p->type) {
        case AttributeType::Double:
            return n.d;
        case AttributeType::Boolean:
            return n.i != 0;
        case AttributeType::Date:
            return QDateTime::fromMSecsSinceEpoch(n.i);
        case AttributeType::Integer64:
            return qlonglong(n.i);
        default:
            return int(n.i);
        }
    }
    case PropertyDescription::Slot::String: {
        const QString& s = *at<QString>(o, p, values);
        return s.isNull() ? QVariant() : QVariant(s);
    }
    // A binary whose bit is still set is fetched now. If the read is refused the slot stays null,
    // and the caller gets an invalid variant just as for nil.
    case PropertyDescription::Slot::Binary: {
        if (o->m_unloadedBits & (quint64(1) << p->bit))
            o->context()->d->loadLazy(const_cast<ManagedObject*>(o), p);
        const QByteArray& b = *at<QByteArray>(o, p, values);
        return b.isNull() ? QVariant() : QVariant(b);
    }
    case PropertyDescription::Slot::Object:
        return ManagedObject::toVariant(one(o, p));
    case PropertyDescription::Slot::Set:
        return QVariant::fromValue(many(o, p).toList());
    case PropertyDescription::Slot::None:
        return p->getter ? p->getter(o) : QVariant();
    }
    return {};
}

bool ObjectContext::Private::sameText(const ManagedObject* o, const PropertyDescription* p, const QString& v)
{
    ensureLoaded(o);
    const QString& old = *at<QString>(o, p, o->m_values);
    // Qt's == takes a null and an empty string as equal, yet read() returns nil for one and a text
    // for the other; comparing isNull() keeps a change from nil to "" from being dropped.
    return old.isNull() == v.isNull() && old == v;
}

bool ObjectContext::Private::sameNumber(const ManagedObject* o, const PropertyDescription* p, NumberSlot n)
{
    ensureLoaded(o);
    // The new number is never nil here, so a nil slot always differs, even from 0.
    if (o->m_nilBits & (quint64(1) << p->bit))
        return false;
    const NumberSlot old = *at<NumberSlot>(o, p, o->m_values);
    return p->type == AttributeType::Double ? old.d == n.d : old.i == n.i;
}

bool ObjectContext::Private::sameData(const ManagedObject* o, const PropertyDescription* p, const QByteArray& v)
{
    ensureLoaded(o);
    // Without the old bytes nothing can be compared, so the answer is "different" and the write
    // goes ahead.
    if (o->m_unloadedBits & (quint64(1) << p->bit))
        return false;
    const QByteArray& old = *at<QByteArray>(o, p, o->m_values);
    return old.isNull() == v.isNull() && old == v;
}

// Has to convert v exactly as assign() does; otherwise a real change could pass for none, or an
// equal value mark the record changed.
bool ObjectContext::Private::sameValue(const ManagedObject* o, const PropertyDescription* p, const QVariant& v)
{
    ensureLoaded(o);
    switch (p->slot) {
    case PropertyDescription::Slot::Number: {
        const bool wasNil = o->m_nilBits & (quint64(1) << p->bit);
        const bool nil = isNilFor(p, v);
        // Nil equals nil and differs from any number; only two real numbers go on to be compared.
        if (wasNil || nil)
            return wasNil == nil;
        return sameNumber(o, p, numberFor(p, v));
    }
    case PropertyDescription::Slot::String:
        // A text held as a text is compared where it is, without the copy toString() makes.
        if (v.metaType() == QMetaType::fromType<QString>())
            return sameText(o, p, *static_cast<const QString*>(v.constData()));
        return sameText(o, p, v.isValid() ? v.toString() : QString());
    case PropertyDescription::Slot::Binary:
        if (v.metaType() == QMetaType::fromType<QByteArray>())
            return sameData(o, p, *static_cast<const QByteArray*>(v.constData()));
        return sameData(o, p, v.isValid() ? v.toByteArray() : QByteArray());
    default:
        return false;
    }
}

// Sharing pays where values repeat: a name or place met again costs a lookup in a table whose common values stay in
// the cache, and saves an allocation. A column of mostly different values (dates, small data blocks) costs two cache
// misses a value for little memory, so once more than one value in eight of a column's lookups turns out new, its
// values are kept as they come for the rest of the bulk write.
template <class T>
void ObjectContext::Private::shareWritten(SharedValues<T>& values, const PropertyDescription* p, T& value)
{
    // A value without a column has no counters to index, so it is shared without being judged.
    if (p->column < 0) {
        values.share(value);
        return;
    }
    ColumnSharing& c = tables[size_t(p->owner->tableIndex())].sharing[size_t(p->column)];
    if (c.off)
        return;
    const auto outcome = values.share(value);
    if (outcome == SharedValues<T>::Outcome::Skipped)
        return;
    ++c.looked;
    if (outcome == SharedValues<T>::Outcome::Added)
        ++c.added;
    // Judged window by window; the first is left out, as every column starts with values new to the table.
    constexpr quint32 kWindow = 4096;
    // With 4096 lookups a window, the first check only resets the count. At 8192, 513 new values
    // since the last check switch sharing off and 512 do not. Once off, the early return above
    // keeps the column off until resetSharing().
    if (c.looked % kWindow == 0) {
        c.off = c.looked > kWindow && c.added > kWindow / 8;
        c.added = 0;
    }
}

void ObjectContext::Private::resetSharing()
{
    texts.clear();
    blobs.clear();
    // One fresh entry per column, since shareWritten() indexes this vector by column number
    // without a check.
    for (TableState& t : tables)
        t.sharing.assign(t.table->columns.size(), ColumnSharing());
}

void ObjectContext::Private::assignText(ManagedObject* o, const PropertyDescription* p, Private* d, QString text)
{
    // Loading comes first: a fault may have no block, and a row read later would overwrite the new
    // text.
    ensureLoaded(o);
    if (d->bulkWriting)
        d->shareWritten(d->texts, p, text);
    *at<QString>(o, p, o->m_values) = std::move(text);
}

void ObjectContext::Private::assignData(ManagedObject* o, const PropertyDescription* p, Private* d, QByteArray data)
{
    ensureLoaded(o);
    // Sharing works on the local copy, so it has to happen before the move into the slot.
    if (d->bulkWriting)
        d->shareWritten(d->blobs, p, data);
    *at<QByteArray>(o, p, o->m_values) = std::move(data);
    // With the bit left set, the next read would fetch the old bytes from the file over the new
    // ones.
    o->m_unloadedBits &= ~(quint64(1) << p->bit);
}

void ObjectContext::Private::assignNumber(ManagedObject* o, const PropertyDescription* p, NumberSlot n)
{
    ensureLoaded(o);
    o->m_nilBits &= ~(quint64(1) << p->bit);
    *at<NumberSlot>(o, p, o->m_values) = n;
}

void ObjectContext::Private::assign(ManagedObject* o, const PropertyDescription* p, const QVariant& v)
{
    ensureLoaded(o);
    switch (p->slot) {
    case PropertyDescription::Slot::Number:
        if (isNilFor(p, v)) {
            // The bit makes it nil; the zero only leaves no stale number behind. assignNumber()
            // clears the bit again when a real number comes.
            o->m_nilBits |= quint64(1) << p->bit;
            at<NumberSlot>(o, p, o->m_values)->i = 0;
        } else {
            assignNumber(o, p, numberFor(p, v));
        }
        break;
    case PropertyDescription::Slot::String:
        assignText(o, p, o->context()->d.get(), v.isValid() ? v.toString() : QString());
        break;
    case PropertyDescription::Slot::Binary:
        assignData(o, p, o->context()->d.get(), v.isValid() ? v.toByteArray() : QByteArray());
        break;
    default:
        break;
    }
}

// Converts a property's default once into its typed form, so that assignDefault() can give it to
// many new records without going through QVariant.
ObjectContext::Private::EntityMap::Default ObjectContext::Private::defaultFor(const PropertyDescription* p)
{
    const QVariant& v = p->defaultValue;
    EntityMap::Default value { p, false, { 0 }, {}, {} };
    switch (p->slot) {
    case PropertyDescription::Slot::Number:
        value.nil = isNilFor(p, v);
        if (!value.nil)
            value.number = numberFor(p, v);
        break;
    case PropertyDescription::Slot::String:
        value.text = v.isValid() ? v.toString() : QString();
        break;
    case PropertyDescription::Slot::Binary:
        value.data = v.isValid() ? v.toByteArray() : QByteArray();
        break;
    default:
        break;
    }
    return value;
}

// assign() of a default to a record just made: every slot is still empty (numbers nil), and the record shares the
// default's text or data.
void ObjectContext::Private::assignDefault(ManagedObject* o, const EntityMap::Default& value)
{
    // Neither records undo nor marks a column dirty, and does not load the record: it relies on a
    // block that initValues() has prepared.
    const PropertyDescription* p = value.property;
    switch (p->slot) {
    case PropertyDescription::Slot::Number:
        if (!value.nil)
            assignNumber(o, p, value.number);
        break;
    case PropertyDescription::Slot::String:
        *at<QString>(o, p, o->m_values) = value.text;
        break;
    case PropertyDescription::Slot::Binary:
        *at<QByteArray>(o, p, o->m_values) = value.data;
        o->m_unloadedBits &= ~(quint64(1) << p->bit);
        break;
    default:
        break;
    }
}

// The one path for attribute writes. It sends no change notifications itself; replay(), for one,
// puts willChange and didChange around it.
template <class Same, class Assign>
void ObjectContext::Private::writeWith(ManagedObject* o, const PropertyDescription* p, Same&& same, Assign&& assign)
{
    // A record inserted in the open undo group gives its values without recording them: undoing the group takes
    // the record out whole (a copy of tens of thousands of people would otherwise record every value twice, with
    // its change stamp).
    const bool rec = recording() && !insertedInOpenUndoGroup(o);
    if (p->lazy && rec)
        loadLazy(o, p); // the undo needs the old value
    // When nothing is recorded, a lazy value was not loaded above; sameData() then answers false
    // and the old bytes are replaced without ever being read.
    if (same())
        return;
    // Must come before assign(), as read() fetches the old value from the slot that is about to be
    // overwritten.
    if (rec)
        record({ UndoOperation::Kind::SetAttribute, o, p, nullptr, read(o, p) });
    assign();
    // Values kept in memory only are recorded for undo but give the save nothing to write. Dirty
    // bits go by column number, whereas nil and unloaded bits go by p->bit; the two must not be
    // mixed.
    if (p->column >= 0) {
        o->m_dirtyColumns |= quint64(1) << p->column;
        markChanged(o);
    }
}

void ObjectContext::Private::writeAttribute(ManagedObject* o, const PropertyDescription* p, const QVariant& v)
{
    writeWith(o, p, [&] { return sameValue(o, p, v); }, [&] { assign(o, p, v); });
}

// The text is captured by reference and copied only if the assignment runs, so writing an equal
// text costs just the comparison.
void ObjectContext::Private::writeText(ManagedObject* o, const PropertyDescription* p, const QString& v)
{
    writeWith(o, p, [&] { return sameText(o, p, v); }, [&] { assignText(o, p, this, v); });
}

void ObjectContext::Private::writeNumber(ManagedObject* o, const PropertyDescription* p, NumberSlot n)
{
    writeWith(o, p, [&] { return sameNumber(o, p, n); }, [&] { assignNumber(o, p, n); });
}

void ObjectContext::Private::writeData(ManagedObject* o, const PropertyDescription* p, const QByteArray& v)
{
    writeWith(o, p, [&] { return sameData(o, p, v); }, [&] { assignData(o, p, this, v); });
}

void ObjectContext::Private::loadLazy(ManagedObject* o, const PropertyDescription* p)
{
    ensureLoaded(o);
    const quint64 bit = quint64(1) << p->bit;
    if (!(o->m_unloadedBits & bit))
        return;
    o->m_unloadedBits &= ~bit;
    // Notes whether the column was dirty before the read, so that giveBackTransactionReads() can
    // empty the slot, set the unloaded bit again and clear only a dirty mark made since.
    if (noting())
        transactionReads.large.push_back({ o, p->column, (o->m_dirtyColumns & (quint64(1) << p->column)) != 0 });
    TableState& t = tableOf(o);
    // The statement is prepared at the first need and kept per table and column; later records
    // only bind another key.
    auto& st = t.lazySelects[p->column];
    if (!st)
        st = std::make_shared<SqliteStatement>(db,
            QStringLiteral("SELECT %1 FROM %2 WHERE \"_pk\"=?")
                .arg(
                    StoreSchema::quoted(t.table->columns[size_t(p->column)].name), StoreSchema::quoted(t.table->name)));
    st->bindInt(1, o->primaryKey());
    if (st->next())
        *reinterpret_cast<QByteArray*>(o->m_values + p->slotOffset) = st->columnBlob(0);
    else if (st->refused())
        o->m_unloadedBits |= bit; // nil until it can be read
    else if (!st->ok())
        FTLog(QStringLiteral("Store: could not read %1.%2 of %3: %4")
                  .arg(o->entityName(), p->name)
                  .arg(o->primaryKey())
                  .arg(st->error()));
    // Ends the query so the kept statement can be bound again and holds no read open; the blob and
    // the error text are taken before it.
    st->reset();
}

// removeForUndo() calls this before a recorded delete: once the delete is saved the row is gone
// from the file, and reinsert() can write back only what is in memory.
void ObjectContext::Private::loadAllLazy(ManagedObject* o)
{
    ensureLoaded(o);
    if (!o->m_unloadedBits)
        return;
    for (const PropertyDescription* p : o->entity()->properties())
        if (p->lazy)
            loadLazy(o, p);
}
