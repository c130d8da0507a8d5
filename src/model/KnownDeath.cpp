/*
 * Decides whether a person's death is known and words it for display. knownByTexts() holds the
 * rule on plain texts; the functions on records gather those texts from the person and the death
 * event, while those on stored rows pass the columns they have, so both judge by one rule. A year
 * other than 0 settles the matter for a record before its texts are read, and citations come last,
 * through sourceRels() for a record or findCited() for a bulk pass. Stated only views its texts,
 * so the strings behind it have to live until the call returns.
 */
#include "model/KnownDeath.h"

#include "model/EventDetails.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"
#include "model/ShownDates.h"

#include "platform/store/StoredRows.h"

#include <algorithm>
#include <cstdint>

namespace {
const Key kDate("date");
const Key kName("name");

bool states(QStringView text)
{
    // An empty or null view has no characters and so states nothing, while "Y" does.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

// The name the import gives a death a file did not name ("Death"), by the vocabulary it reads.
const QString& nameOfDeathKind()
{
    static const QString name = EventTypesVocabulary::nameForTag(QStringLiteral("DEAT"));
    return name;
}
}

bool KnownDeath::knownByTexts(const Stated& s)
{
    return states(s.personsCause)
        || (s.held
            && (states(s.date) || states(s.place) || states(s.notes) || states(s.cause)
                || namesMoreThanItsKind(s.name, nameOfDeathKind())));
}

namespace {
// Whether anything but a year states the death: the person's cause first, then the event's texts, and its citations
// last, which a person's record may not have read yet.
bool statedWithoutYear(const FTPerson* person, const FTEvent* death)
{
    const QString cause = person->causeOfDeath();
    if (!death)
        return KnownDeath::knownByTexts({ false, {}, {}, {}, {}, cause, {} });
    const QString date = death->ManagedObject::stringValue(kDate), place = death->place(), notes = death->notes(),
                  eventCause = death->causeOfEvent(), name = death->ManagedObject::stringValue(kName);
    // Stated is filled by position: the event's cause comes before the person's, and only the
    // person's counts when held is false. The citations are asked only if no text states the
    // death.
    return KnownDeath::knownByTexts({ true, date, place, notes, eventCause, cause, name })
        || !death->sourceRels().isEmpty();
}
}

bool KnownDeath::of(const FTPerson* person)
{
    if (!person)
        return false;
    const FTEvent* death = person->death();
    return (death && death->year() != 0) || statedWithoutYear(person, death);
}

bool KnownDeath::withoutYear(const FTPerson* person)
{
    if (!person)
        return false;
    const FTEvent* death = person->death();
    return (!death || death->year() == 0) && statedWithoutYear(person, death);
}

QString KnownDeath::shownDate(const FTPerson* person)
{
    if (!person)
        return {};
    // A date text states the death itself: asked first, it spares reading the rest.
    if (QString date = ShownDates::of(person->death()); !date.isEmpty())
        return date;
    return of(person) ? ShownDates::unknown() : QString();
}

QString KnownDeath::shownDateOf(const FTEvent* event, const FTPerson* owner)
{
    // Compared by identity: the event has to be the very object the owner returns as its death.
    if (event && owner && event == owner->death())
        return shownDate(owner);
    return ShownDates::of(event);
}

QString KnownDeath::shownDate(const QString& storedDate, bool knownWithoutYear)
{
    // Trimming serves the test alone; ofText() gets the text as stored.
    if (!storedDate.trimmed().isEmpty())
        return ShownDates::ofText(storedDate);
    return knownWithoutYear ? ShownDates::unknown() : QString();
}

QString KnownDeath::shownYear(const FTPerson* person)
{
    if (const int died = year(person))
        return QString::number(died);
    return withoutYear(person) ? ShownDates::unknown() : QString();
}

int KnownDeath::year(const FTPerson* person)
{
    const FTEvent* death = person ? person->death() : nullptr;
    return death ? death->year() : 0;
}

QString KnownDeath::statedCause(const FTPerson* person)
{
    if (!person)
        return {};
    QString cause = person->causeOfDeath();
    return knownByTexts({ false, {}, {}, {}, {}, cause, {} }) ? cause : QString();
}

bool KnownDeath::relativesDeathListedByDate(const FTEvent* death)
{
    return death && death->lDate() != 0;
}

bool KnownDeath::byAge(const FTPerson* person, int year)
{
    const FTEvent* death = person ? person->death() : nullptr;
    const FTEvent* birth = person ? person->birth() : nullptr;
    const int born = birth ? birth->year() : 0;
    // Only the date has to be blank; a place or a cause may be there. With year 2000, a birth in
    // 1869 gives 131 and passes, one in 1870 gives 130 and does not.
    return death && !states(death->ManagedObject::stringValue(kDate)) && born != 0 && year - born > 130;
}

bool KnownDeath::hasNoDates(const FTPerson* person)
{
    if (!person)
        return false;
    const FTEvent* birth = person->birth();
    const FTEvent* death = person->death();
    return hasNoDates(birth ? birth->year() : 0, death ? death->year() : 0, withoutYear(person));
}

QStringList KnownDeath::eventTextKeys()
{
    // knownByRow() reads its positions in this order, so the two have to change together.
    return { QStringLiteral("date"), QStringLiteral("place"), QStringLiteral("notes"), QStringLiteral("causeOfEvent"),
        QStringLiteral("name") };
}

bool KnownDeath::knownByRow(const StoredRows::Row& row, const int (&texts)[5])
{
    const QString date = row.text(texts[0]), place = row.text(texts[1]), notes = row.text(texts[2]),
                  cause = row.text(texts[3]), name = row.text(texts[4]);
    // The person's cause is left empty here; knownByCause() asks for it separately.
    return knownByTexts({ true, date, place, notes, cause, {}, name });
}

bool KnownDeath::knownByDate(const QByteArray& utf8)
{
    return !utf8.isEmpty() && knownByTexts({ true, QString::fromUtf8(utf8), {}, {}, {}, {}, {} });
}

bool KnownDeath::knownByCause(const QByteArray& utf8)
{
    // held is false because the person's cause counts even without a death event.
    return !utf8.isEmpty() && knownByTexts({ false, {}, {}, {}, {}, QString::fromUtf8(utf8), {} });
}

void KnownDeath::findCited(const ObjectContext& context, std::vector<std::pair<qint64, qint64>>& unstated,
                           const std::function<void(qint64 kept)>& cited)
{
    if (unstated.empty())
        return;
    // This reorders the caller's own vector; the binary search below depends on it.
    std::sort(unstated.begin(), unstated.end());
    StoredRows::forEach(context, QString::fromLatin1(FTSourceRel::kEntityName), { QStringLiteral("event") },
        [&](const StoredRows::Row& r) {
            const qint64 event = r.number(0);
            // The smallest second value makes the search land on the first entry of that event:
            // with (5, 10) and (8, 3), event 8 finds the second pair. An event with two citations
            // calls cited twice, so the callback has to bear repeats.
            const auto at = std::lower_bound(unstated.begin(), unstated.end(), std::pair(event, qint64(INT64_MIN)));
            if (at != unstated.end() && at->first == event)
                cited(at->second);
        });
}
