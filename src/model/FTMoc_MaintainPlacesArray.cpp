/*
 * Keeps a list of the distinct places named by events, cached in the context's state, with a
 * stored copy in the extraData map of ModelDefaults. places() fills the cache from that copy, or
 * from the events when there is no copy or placesFromEvents is set. Edits announce themselves
 * through listsWillChange and then touch the cache alone; savePlaces writes it back when the
 * context saves. storedList and storeList serve the recent sources as well, and cachedLists and
 * restoreCachedLists carry both lists through undo.
 */
#include "model/FTMoc.h"

#include "model/FTEvent.h"
#include "model/FTMocState.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"

#include "platform/FTLog.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QCborArray>
#include <QCborMap>
#include <QSet>

#include <algorithm>

namespace {
const Key kExtraData("extraData");
const QString kPlaces = QStringLiteral("places");
const QString kRecentSources = QStringLiteral("recentSources");
const QString kStored = QStringLiteral("stored ");
const QString kPlacesFromEvents = QStringLiteral("placesFromEvents");

// Case is ignored at first and only breaks ties, so the result is the same each time although a
// QSet hands out its entries in no fixed order: "Paris" comes before "paris", and both before
// "Rome".
bool sortsBefore(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}
}

std::optional<QStringList> FTMoc::storedList(const QString& key)
{
    // A missing entry gives nullopt, an entry with an empty array gives an empty list: places()
    // walks the events for the first and accepts the second as it is.
    const QCborMap map = modelDefaults()->extraDataMap();
    if (!map.contains(key))
        return std::nullopt;
    QStringList out;
    for (const QCborValue& v : map.value(key).toArray())
        out << v.toString();
    return out;
}

// A raw write: the stored copy follows the context's list without an undo step or a change stamp, and goes to the
// file with the next save.
void FTMoc::storeList(const QString& key, const QStringList& list)
{
    FTModelDefaults* defaults = modelDefaults();
    QCborMap map = defaults->extraDataMap();
    const QCborArray array = QCborArray::fromStringList(list);
    // toArray() gives an empty array for a missing key too, so without contains() an empty list
    // would never get its entry. An equal list is not written again, since saves come through here
    // before they ask hasChanges().
    if (map.contains(key) && map.value(key).toArray() == array)
        return;
    map.insert(key, array);
    defaults->setPrimitiveValue(kExtraData, map.toCborValue().toCbor());
}

QStringList FTMoc::places()
{
    if (!s->places) {
        std::optional<QStringList> list;
        // The flag passes over the stored list for one load. It is cleared right after, so a later
        // load can use the stored copy again.
        if (!s->placesFromEvents)
            list = storedList(QStringLiteral("places"));
        s->placesFromEvents = false;
        if (list) {
            FTLog(QStringLiteral("%1 places got from ModelDefaults").arg(list->size()));
        } else {
            QSet<QString> distinct;
            ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
            forEachObject(QString::fromLatin1(FTEvent::kEntityName), [&](ManagedObject* o) {
                walk.releasePoint();
                const QString place = static_cast<FTEvent*>(o)->place();
                if (!place.isEmpty())
                    distinct.insert(place);
                return true;
            });
            list = QStringList(distinct.begin(), distinct.end());
            std::sort(list->begin(), list->end(), sortsBefore);
        }
        s->places = std::move(list);
    }
    return *s->places;
}

void FTMoc::setPlaces(const QStringList& places)
{
    listsWillChange();
    s->places = places;
}

// The exact text decides whether the place is already there, while the position ignores case. With
// Bath, Paris and York in the list, "paris" ties with Paris and goes in before York. A list that
// is not loaded stays so.
void FTMoc::addPlaceName(const QString& place)
{
    if (place.isEmpty() || !s->places || s->places->contains(place))
        return;
    listsWillChange();
    QStringList& list = *s->places;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (place.compare(list[i], Qt::CaseInsensitive) < 0) {
            list.insert(i, place);
            return;
        }
    }
    list.append(place);
}

void FTMoc::removePlaceName(const QString& place)
{
    if (place.isEmpty() || !s->places)
        return;
    const int users = count<FTEvent>([&](const FTEvent* e) { return e->place() == place; });
    // A count of one lets the place go, which suits a call made while the event giving it up still
    // holds it; with two, another event needs it. The test precedes listsWillChange, so a refusal
    // announces no change.
    if (users > 1 || !s->places->contains(place))
        return;
    listsWillChange();
    s->places->removeAll(place);
}

QStringList FTMoc::placeNamesStartingWith(const QString& prefix)
{
    QStringList out;
    for (const QString& place : places())
        if (TextMatch::beginsWith(place, prefix))
            out << place;
    return out;
}

void FTMoc::savePlaces()
{
    if (s->places)
        storeList(QStringLiteral("places"), *s->places);
}

// The step that changes a record and with it a list gives the list back with the record when undone: the cited
// source leaves the recent sources, the place typed leaves the places, in the file too.
void FTMoc::listsWillChange()
{
    if (UndoManager* undo = undoManager(); undo && !importThreadIsActive())
        undo->derivedStateWillChange();
}

// A list that is not loaded is left out of the map, and restoreCachedLists turns the gap back into
// nullopt, not into an empty list. The placesFromEvents entry is always put in and marks the map
// as a saved state.
QVariant FTMoc::cachedLists()
{
    QVariantMap state;
    if (s->places)
        state.insert(kPlaces, *s->places);
    if (s->recentSources)
        state.insert(kRecentSources, *s->recentSources);
    state.insert(kPlacesFromEvents, s->placesFromEvents);
    // Looked at without making a ModelDefaults record where there is none. The record's own bytes, shared with it
    // until it changes: an undo step that leaves the stored lists alone keeps no copy of them.
    if (s->modelDefaultsKey > 0 || count<FTModelDefaults>() > 0)
        state.insert(kStored, modelDefaults()->dataValue(kExtraData));
    return state;
}

void FTMoc::restoreCachedLists(const QVariant& saved)
{
    const QVariantMap state = saved.toMap();
    if (!state.contains(kPlacesFromEvents))
        return;
    auto list = [&state](const QString& key) {
        return state.contains(key) ? std::optional<QStringList>(state.value(key).toStringList()) : std::nullopt;
    };
    s->places = list(kPlaces);
    s->recentSources = list(kRecentSources);
    s->placesFromEvents = state.value(kPlacesFromEvents).toBool();
    if (s->modelDefaultsKey > 0 || count<FTModelDefaults>() > 0) {
        FTModelDefaults* defaults = modelDefaults();
        // Starts from the map as it is now and replaces the two list entries alone, so other
        // extraData entries keep their present values. A key that the saved bytes lack is removed;
        // empty bytes count as a map with neither key.
        QCborMap map = defaults->extraDataMap();
        const QCborMap before = map;
        const QByteArray storedBytes = state.value(kStored).toByteArray();
        const QCborValue stored = storedBytes.isEmpty() ? QCborValue() : QCborValue::fromCbor(storedBytes);
        const QCborMap storedMap = stored.isMap() ? stored.toMap() : QCborMap();
        for (const QString& key : {kPlaces, kRecentSources}) {
            if (storedMap.contains(key))
                map.insert(key, storedMap.value(key));
            else
                map.remove(key);
        }
        if (map != before)
            defaults->setPrimitiveValue(kExtraData, map.toCborValue().toCbor());
    }
}
