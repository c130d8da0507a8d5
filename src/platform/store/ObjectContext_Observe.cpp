/*
 * Registers observers, records which tokens watch which object and key, and delivers changes to
 * them. Each observation keeps in levels[i] the objects watched for path[i]; rewire() fills these
 * levels, and watch() and unwatch() mirror them in the shared watchers table, the counts per
 * object and the Observed flag. A change enters through notify(), which looks up the tokens,
 * rewires the levels below the change and then calls the observer. An object must pass through
 * forgetObserved() while it is still alive, because the tables hold bare pointers.
 */
#include "platform/store/ObjectContextPrivate.h"

// Key-path observation. An observation watches (object, key) pairs along its path: the root with the first key,
// the objects that key leads to with the second key, and so on. A change of a watched pair calls the observer and
// re-follows the path from that level, so observing "modelDefaults.focalPerson.name" keeps working when the focal
// person changes.

namespace {
const QString kCount = QStringLiteral("@count");
}

ObserverToken ObjectContext::addObserver(const QString& keyPath, const void* owner, ObserverFunction fn)
{
    return d->observe(this, keyPath, owner, std::move(fn));
}

ObserverToken ObjectContext::addObserver(
    ManagedObject* object, const QString& keyPath, const void* owner, ObserverFunction fn)
{
    // A null object or one of another context registers nothing and gives token 0.
    if (!object || object->context() != this)
        return 0;
    return d->observe(object, keyPath, owner, std::move(fn));
}

ObserverToken ObjectContext::Private::observe(
    const void* root, const QString& keyPath, const void* owner, ObserverFunction fn)
{
    const ObserverToken token = nextToken++;
    Observation o;
    o.owner = owner;
    o.root = root;
    o.keyPath = keyPath;
    // Empty parts are dropped, so "a..b" is observed as "a.b", and an empty path has no levels and
    // watches nothing.
    for (const QString& k : keyPath.split('.', Qt::SkipEmptyParts))
        o.path.push_back(Key(k));
    o.fn = std::move(fn);
    observations.insert(token, std::move(o));
    rewire(token, 0);
    return token;
}

void ObjectContext::removeObserver(ObserverToken token)
{
    auto it = d->observations.find(token);
    if (it == d->observations.end())
        return;
    for (size_t level = 0; level < it->levels.size(); ++level)
        for (const void* obj : it->levels[level])
            d->unwatch(obj, it->path[level].id(), token);
    d->observations.erase(it);
}

void ObjectContext::removeObserversOf(const void* owner)
{
    // Tokens are collected first, since removeObserver() erases from the table being walked.
    QList<ObserverToken> tokens;
    for (auto it = d->observations.cbegin(); it != d->observations.cend(); ++it)
        if (it->owner == owner)
            tokens << it.key();
    for (ObserverToken t : tokens)
        removeObserver(t);
}

void ObjectContext::didChangeValueForKey(const QString& key)
{
    d->notify(this, Key(key));
}

std::vector<const void*> ObjectContext::Private::targetsOf(const void* object, const Key& key) const
{
    std::vector<const void*> out;
    if (key.name() == kCount)
        return out;
    QVariant v;
    if (object == q) {
        v = q->valueForKey(key.name());
    } else {
        const auto* o = static_cast<const ManagedObject*>(object);
        const PropertyDescription* p = o->entity()->property(key);
        if (p && p->isToOne()) {
            if (ManagedObject* t = one(o, p))
                out.push_back(t);
            return out;
        }
        if (p && p->isToMany()) {
            for (ManagedObject* t : many(o, p))
                out.push_back(t);
            return out;
        }
        // A stored attribute leads to no objects, so its value is not even read. Derived
        // properties and keys the entity does not know are asked for by name below, as they may
        // yield an object or a list of them.
        if (p && !p->isDerived())
            return out;
        v = o->valueForKey(key.name());
    }
    if (ManagedObject* t = ManagedObject::fromVariant(v))
        out.push_back(t);
    else if (v.metaType() == QMetaType::fromType<QList<ManagedObject*>>())
        for (ManagedObject* t : v.value<QList<ManagedObject*>>())
            out.push_back(t);
    return out;
}

// Drops the watches from level `from` down and follows the path again from the objects kept in the
// level above. Afterwards there is one level per key, even where a null link leaves the level
// empty, and notify() relies on that.
void ObjectContext::Private::rewire(ObserverToken token, size_t from)
{
    auto it = observations.find(token);
    if (it == observations.end())
        return;
    Observation& o = *it;
    for (size_t level = from; level < o.levels.size(); ++level)
        for (const void* obj : o.levels[level])
            unwatch(obj, o.path[level].id(), token);
    if (o.levels.size() > from)
        o.levels.resize(from);
    if (from >= o.path.size())
        return;
    std::vector<const void*> current;
    if (from == 0) {
        current.push_back(o.root);
    } else {
        for (const void* obj : o.levels[from - 1])
            for (const void* t : targetsOf(obj, o.path[from - 1]))
                current.push_back(t);
    }
    for (size_t level = from; level < o.path.size(); ++level) {
        for (const void* obj : current)
            watch(obj, o.path[level].id(), token);
        o.levels.push_back(current);
        // The last key is only watched: what its value leads to is not part of the path.
        if (level + 1 == o.path.size())
            break;
        std::vector<const void*> next;
        for (const void* obj : current)
            for (const void* t : targetsOf(obj, o.path[level]))
                next.push_back(t);
        current.swap(next);
    }
}

void ObjectContext::Private::watch(const void* object, int keyId, ObserverToken token)
{
    watchers[qMakePair(object, keyId)].push_back(token);
    // The context can be a root but is not a ManagedObject, so it has no count and no flag.
    if (object == q)
        return;
    ++watchCounts[object];
    const_cast<ManagedObject*>(static_cast<const ManagedObject*>(object))->setFlag(ManagedObject::Observed, true);
}

void ObjectContext::Private::unwatch(const void* object, int keyId, ObserverToken token)
{
    auto w = watchers.find(qMakePair(object, keyId));
    if (w == watchers.end())
        return;
    // An object reached twice on one level has the token listed twice. The first call removes both
    // entries and lowers the count by 2; the second finds none and must leave the count alone.
    const qsizetype removed = w->removeAll(token);
    if (w->isEmpty())
        watchers.erase(w);
    if (object == q || removed == 0)
        return;
    auto count = watchCounts.find(object);
    if (count == watchCounts.end() || (*count -= removed) > 0)
        return;
    watchCounts.erase(count);
    const_cast<ManagedObject*>(static_cast<const ManagedObject*>(object))->setFlag(ManagedObject::Observed, false);
}

void ObjectContext::Private::notify(const void* object, const Key& key)
{
    const ManagedObject* m = object == q ? nullptr : static_cast<const ManagedObject*>(object);
    if (m && !m->hasFlag(ManagedObject::Observed))
        return;
    // A copy, because rewiring and the observers change the table during the loop. A token removed
    // by an earlier observer is then skipped by the lookup below.
    const QList<ObserverToken> tokens = watchers.value(qMakePair(object, key.id()));
    for (ObserverToken token : tokens) {
        auto it = observations.find(token);
        if (it == observations.end())
            continue;
        size_t level = 0;
        while (level < it->levels.size()
            && !(it->path[level] == key
                && std::find(it->levels[level].begin(), it->levels[level].end(), object) != it->levels[level].end()))
            ++level;
        // Done before the call, so the observer already finds the new path watched. When
        // focalPerson changes in "modelDefaults.focalPerson.name", the level found is 1 and only
        // level 2, the name, is rewired. If no level matches, the index lies past the path and
        // nothing changes.
        rewire(token, level + 1);
        it = observations.find(token);
        KeyPathChange change { it->root, it->keyPath, const_cast<ManagedObject*>(m), key };
        ObserverFunction fn = it->fn; // the observer may remove itself
        fn(change);
    }
    // Properties that depend on this key are announced under their own keys, and theirs in turn.
    // The Observed flag belongs to the whole object, so one watched only for such a property still
    // gets this far.
    if (m)
        if (const auto* deps = m->entity()->dependents(key))
            for (const PropertyDescription* p : *deps)
                notify(object, p->key);
}

void ObjectContext::Private::forgetObserved(ManagedObject* o)
{
    if (!o->hasFlag(ManagedObject::Observed))
        return;
    QList<ObserverToken> roots, through;
    for (auto it = observations.cbegin(); it != observations.cend(); ++it) {
        if (it->root == o) {
            roots << it.key();
            continue;
        }
        for (const auto& level : it->levels)
            if (std::find(level.begin(), level.end(), o) != level.end()) {
                through << it.key();
                break;
            }
    }
    for (ObserverToken t : roots)
        q->removeObserver(t);
    // Rewiring from level 0 takes the object out of every level. It follows the links as they now
    // stand, so an object the path still leads to would be watched again.
    for (ObserverToken t : through)
        rewire(t, 0);
}
