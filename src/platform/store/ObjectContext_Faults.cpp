#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/Faults.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreReads.h"

#include "platform/FTLog.h"

void ObjectContext::Private::emptyForRefusal(ManagedObject* o)
{
    // One that kept its block (values kept in memory only, or given back in a small database) keeps it as it is.
    if (o->m_values)
        return;
    allocateValues(o);
    o->m_flags |= kRefusedBlock;
    markLinksPending(o);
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
