#include "model/LifeYears.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"

#include <algorithm>

namespace {
template <class PersonAt>
LifeYears fromRecords(size_t count, PersonAt personAt)
{
    LifeYears years;
    years.born.assign(count, LifeYears::kNoEvent);
    years.died.assign(count, LifeYears::kNoEvent);
    for (size_t i = 0; i < count; ++i) {
        const FTPerson* p = personAt(i);
        if (!p)
            continue;
        if (const FTEvent* birth = p->birth())
            years.born[i] = birth->year();
        if (const FTEvent* death = p->death())
            years.died[i] = death->year();
    }
    return years;
}
}

LifeYears LifeYears::of(const FTMoc& moc, const QList<FTPerson*>& people)
{
    if (!ReleasingWalk(moc).givesBack())
        return fromRecords(size_t(people.size()), [&](size_t i) { return people[qsizetype(i)]; });
    std::vector<qint64> keys;
    keys.reserve(size_t(people.size()));
    for (const FTPerson* p : people)
        keys.push_back(p->primaryKey());
    return fromEvents(moc, keys);
}

LifeYears LifeYears::of(const FTMoc& moc, const std::vector<qint64>& people)
{
    if (!ReleasingWalk(moc).givesBack()) {
        const QString entity = QString::fromLatin1(FTPerson::kEntityName);
        return fromRecords(people.size(),
            [&](size_t i) { return static_cast<const FTPerson*>(moc.objectWithPrimaryKey(entity, people[i])); });
    }
    return fromEvents(moc, people);
}

LifeYears LifeYears::fromEvents(const FTMoc& moc, const std::vector<qint64>& keys)
{
    LifeYears years;
    years.born.assign(keys.size(), kNoEvent);
    years.died.assign(keys.size(), kNoEvent);
    // Each event names its person: found among the people by key.
    qint64 last = 0;
    for (const qint64 key : keys)
        last = std::max(last, key);
    std::vector<qint32> rowOf(size_t(last) + 1, -1);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] > 0)
            rowOf[size_t(keys[i])] = qint32(i);
    // Births and deaths in one pass over the events.
    const EntityDescription* births = moc.schema().entityNamed(QStringLiteral("BirthEvent"));
    const EntityDescription* deaths = moc.schema().entityNamed(QStringLiteral("DeathEvent"));
    const EntityDescription* kind = nullptr;
    std::vector<int>* column = nullptr;
    StoredRows::forEach(moc, QString::fromLatin1(FTEvent::kEntityName), {QStringLiteral("person"), QStringLiteral("year")},
        [&](const StoredRows::Row& r) {
            // Rows of one kind come in runs.
            if (r.entity() != kind) {
                kind = r.entity();
                column = kind->isKindOf(births) ? &years.born : kind->isKindOf(deaths) ? &years.died : nullptr;
            }
            if (!column)
                return;
            const qint64 person = r.number(0);
            const qint32 row = person > 0 && person <= last ? rowOf[size_t(person)] : -1;
            // A person has one event of each kind; were there more, the first in key order counts.
            if (row >= 0 && (*column)[size_t(row)] == kNoEvent)
                (*column)[size_t(row)] = int(r.number(1));
        });
    return years;
}
