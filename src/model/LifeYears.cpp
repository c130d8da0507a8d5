/*
 * Fills two columns of years, born and died, that match the given people row for row. Where the
 * walk does not give records back, each person's own events are asked; otherwise each person's key
 * is mapped to a row and both columns are filled in one pass over the stored events.
 */
#include "model/LifeYears.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"

#include <algorithm>

LifeYears LifeYears::of(const FTMoc& moc, const QList<FTPerson*>& people)
{
    LifeYears years;
    // INT_MIN rather than 0 marks a missing event, so an event whose year is 0 stays distinct.
    years.born.assign(size_t(people.size()), kNoEvent);
    years.died.assign(size_t(people.size()), kNoEvent);
    ReleasingWalk walk(moc);
    if (!walk.givesBack()) {
        for (qsizetype i = 0; i < people.size(); ++i) {
            if (const FTEvent* birth = people[i]->birth())
                years.born[size_t(i)] = birth->year();
            if (const FTEvent* death = people[i]->death())
                years.died[size_t(i)] = death->year();
        }
        return years;
    }
    // Each event names its person: found among the people by key.
    qint64 last = 0;
    for (const FTPerson* p : people)
        last = std::max(last, p->primaryKey());
    // Indexed by key, with -1 for keys not asked for: keys 3 and 7 need eight slots, with row 0 in
    // slot 3 and row 1 in slot 7. Its size follows the highest key, not the number of people.
    std::vector<qint32> rowOf(size_t(last) + 1, -1);
    for (qsizetype i = 0; i < people.size(); ++i)
        rowOf[size_t(people[i]->primaryKey())] = qint32(i);
    // Both kinds in one statement over the events.
    const EntityDescription* births = moc.schema().entityNamed(QStringLiteral("BirthEvent"));
    const EntityDescription* deaths = moc.schema().entityNamed(QStringLiteral("DeathEvent"));
    StoredRows::forEach(moc, QString::fromLatin1(FTEvent::kEntityName), {QStringLiteral("person"), QStringLiteral("year")},
        [&](const StoredRows::Row& r) {
            std::vector<int>* column = r.entity() == births ? &years.born : r.entity() == deaths ? &years.died : nullptr;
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
