#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"

#include "platform/FTLog.h"

namespace {
const QString kScheme = QStringLiteral("x-kinloom://");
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
