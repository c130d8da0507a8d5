/*
 * Derives sort keys, ages, plausibility checks and display texts from an event, its owner and its
 * citations, without changing any of them. The date key of lDate is the base: 0 means undated, and
 * the birth and marriage variants, the lifespan check and the test for an empty event all start
 * from it. An event belongs to a person or to a couple, and the text methods choose their wording
 * by that.
 */
#include "model/FTEvent.h"

#include "model/DateSpans.h"
#include "model/Dates.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEventType.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/KnownDeath.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace {
const Key kDate("date");
const Key kName("name");

// A null text becomes an empty one, so callers that tell the two apart get a non-null text.
QString nonNull(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
}

// The vocabulary's name for the tag wins; the general type only names an event whose tag is not in
// the vocabulary.
QString FTEvent::subtypeName() const
{
    const QString vocabulary = EventTypesVocabulary::nameForTag(subtype());
    if (!vocabulary.isEmpty())
        return vocabulary;
    switch (type()) {
    case BirthEvent: return QStringLiteral("Birth");
    case DeathEvent: return QStringLiteral("Death");
    case MarriageEvent: return QStringLiteral("Marriage");
    case OtherPersonalEvent: return QStringLiteral("Other Personal Event");
    case OtherMarriageEvent: return QStringLiteral("Other Marriage Event");
    default: return QStringLiteral("??");
    }
}

quint32 FTEvent::lDate() const
{
    return Dates::getLongDate(qual(), day(), month(), year());
}

// An undated birth borrows the date of the natural parents' marriage, so that it can still be
// placed in time. Without both parents, or without a couple that joins them, the key stays 0.
quint32 FTEvent::lbDate() const
{
    const quint32 key = lDate();
    if (key != 0 || type() != BirthEvent)
        return key;
    const FTPerson* child = person();
    FTPerson* father = child ? child->naturalFather() : nullptr;
    FTPerson* mother = child ? child->naturalMother() : nullptr;
    if (!father || !mother)
        return 0;
    for (const FTSpouseRel* couple : father->spouseRels()) {
        if (!couple->partners().contains(mother))
            continue;
        // The first couple with both parents settles the result, even when its marriage is absent
        // or undated. The plain lDate is asked, since lmDate would turn to the first child's birth
        // for an undated marriage.
        const FTEvent* marriage = couple->marriage();
        return marriage ? marriage->lDate() : 0;
    }
    return 0;
}

// The counterpart of lbDate: an undated marriage takes the birth date of the couple's first child.
quint32 FTEvent::lmDate() const
{
    const quint32 key = lDate();
    if (key != 0 || type() != MarriageEvent)
        return key;
    const FTSpouseRel* couple = spouseRel();
    return couple ? couple->firstChildsBirthDate() : 0;
}

// The year sits above bit 16, the month above bit 8 and the day below, so keys compare in date
// order: 12 March 1900 is 124518400 + 768 + 12 = 124519180.
qint64 FTEvent::lDateForEventsListSort() const
{
    const int y = year(), m = month(), d = day();
    qint64 key = (qint64(y) << 16) + (m << 8) + d;
    // "After" moves the key up by one unit of the smallest part that is known. "After 1900" gets
    // the key of a bare 1901, behind every day of 1900; "after March 1900" gets that of April 1900
    // without a day, just before 1 April.
    if (qual() == DateValue::After) {
        if (y && !m && !d)
            key += qint64(1) << 16;
        else if (m && !d)
            key += 1 << 8;
        else if (m && d)
            key += 1;
    }
    // Undated events that belong to the end of a life take the key of 1 January 10000 and so sort
    // behind the dated ones. Other undated events keep 0 and come first.
    if (key == 0) {
        static const QStringList kLastWhenUndated = {"DEAT", "BURI", "CREM", "WILL", "RETI", "PROB"};
        if (kLastWhenUndated.contains(subtype()))
            return Dates::getLongDate(0, 1, 1, 10000);
    }
    return key;
}

// A missing event gives 0, which callers cannot tell from less than a year.
int FTEvent::yearsSince(const FTEvent* other) const
{
    return other ? yearsBetween(year(), month(), day(), other->year(), other->month(), other->day()) : 0;
}

int FTEvent::ownersAgeAtEvent() const
{
    const FTPerson* p = person();
    return p ? yearsSince(p->birth()) : 0;
}

// Events other than births and deaths pass, and so does a pair with an undated or missing half:
// only two known dates can fail. An event without a person stands for its own half of the pair.
bool FTEvent::checkOwnersBirthAndDeathDates(int maximumYears) const
{
    if (type() != BirthEvent && type() != DeathEvent)
        return true;
    const FTPerson* p = person();
    const FTEvent* birth = p ? p->birth() : (type() == BirthEvent ? this : nullptr);
    const FTEvent* death = p ? p->death() : (type() == DeathEvent ? this : nullptr);
    const quint32 b = birth ? birth->lDate() : 0;
    const quint32 d = death ? death->lDate() : 0;
    // The tests for 0 must come first: a nonzero d is what proves that death is not null.
    return b == 0 || d == 0 || plausibleLifespan(b, d, death->month(), death->day(), maximumYears);
}

bool FTEvent::isEmptyEvent() const
{
    if (lDate() != 0)
        return false;
    // A death that states anything (a place, a cause, notes, a citation, a name of its own), or whose person keeps a
    // cause of death, is shown, as the years of its person count it (KnownDeath): no list leaves out a death the
    // years say. (Only a death's citations are asked: an occupation kept by its name alone would read them for each
    // of tens of thousands of events.)
    if (type() == DeathEvent) {
        const FTPerson* owner = person();
        // The date and name are read as stored. The displayed name falls back to the tag's name
        // when empty, which would make every death look as if it stated something.
        const QString date = ManagedObject::stringValue(kDate), eventPlace = place(), eventNotes = notes(),
                      cause = causeOfEvent(), ownName = ManagedObject::stringValue(kName),
                      personsCause = owner ? owner->causeOfDeath() : QString();
        // Citations come last, so they are read only for a death whose texts say nothing.
        return !KnownDeath::knownByTexts({ true, date, eventPlace, eventNotes, cause, personsCause, ownName })
            && sourceRels().isEmpty();
    }
    // "Y" says the event happened: it is shown, as a marriage whose date is not known.
    return !ShownDates::undatedButHappened(this) && place().isEmpty() && notes().isEmpty();
}

// A zero part or an impossible date such as 30 February gives a null text. The qualifier is not
// shown, unlike in hebrewDate.
QString FTEvent::dateWithWeekday() const
{
    if (!day() || !month() || !year())
        return {};
    const QDate d(year(), month(), day());
    return d.isValid() ? QLocale().toString(d, QStringLiteral("dddd, dd MMMM yyyy")) : QString();
}

QString FTEvent::hebrewDate() const
{
    if (!day() || !month() || !year())
        return QStringLiteral("");
    const QDate d(year(), month(), day());
    if (!d.isValid())
        return QStringLiteral("");
    // The qualifier is put in front because the converted day alone would read as exact.
    QString prefix;
    switch (qual()) {
    case DateValue::About: prefix = QStringLiteral("abt "); break;
    case DateValue::Before: prefix = QStringLiteral("bef "); break;
    case DateValue::After: prefix = QStringLiteral("aft "); break;
    case DateValue::Between: prefix = QStringLiteral("bet "); break;
    default: break;
    }
    return prefix + Dates::hebrewDateFor(d);
}

QString FTEvent::ownerName() const
{
    // A couple event without exactly two partners has no pair to name and falls back to the
    // localized word for a marriage.
    if (ownedByCoupleType()) {
        const FTSpouseRel* couple = spouseRel();
        const QList<FTPerson*> partners = couple ? couple->partners() : QList<FTPerson*>();
        if (partners.size() != 2)
            return LocalizedString(QStringLiteral("marriageEvent"));
        // The husband comes first whatever the order of the partners; without one, the stored
        // order decides.
        const FTPerson* first = couple->husband() ? couple->husband() : partners[0];
        const FTPerson* second = couple->partnerOf(first);
        return QStringLiteral("%1 +. %2").arg(first->name(), second->name());
    }
    const FTPerson* p = person();
    return p ? nonNull(p->name()) : QStringLiteral("");
}

// A couple's event goes under the husband's family name, and gets an empty text when there is no
// husband.
QString FTEvent::familyName() const
{
    if (const FTPerson* p = person())
        return nonNull(p->familyName());
    if (const FTSpouseRel* couple = spouseRel())
        if (const FTPerson* husband = couple->husband())
            return nonNull(husband->familyName());
    return QStringLiteral("");
}

// The letter keeps the two kinds of number apart: person 12 is "P.12", couple 12 is "M.12".
QString FTEvent::ownersNumericIdAsString() const
{
    if (const FTPerson* p = person())
        return QStringLiteral("P.%1").arg(p->numericId());
    if (const FTSpouseRel* couple = spouseRel())
        return QStringLiteral("M.%1").arg(couple->numericId());
    return QStringLiteral("");
}

QString FTEvent::sourceReferenceNumbers() const
{
    QList<int> numbers;
    for (const FTSourceRel* citation : sourceRels())
        if (const FTSource* source = citation->source())
            numbers << source->numericId();
    // Sorted as numbers before they become text, so 9 comes before 10. A source cited twice
    // appears twice.
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}

QString FTEvent::eventDescription() const
{
    // All five values go into one arg call; with chained calls, a "%1" typed into the notes would
    // be taken for a placeholder.
    return QStringLiteral("Type: %1, Name: %2, Date: %3, Place: %4 Notes: %5")
        .arg(nonNull(subtype()), name(), ShownDates::of(this), nonNull(PlaceParts::shownOf(this)), nonNull(notes()));
}

QString FTEvent::eventDescription_full() const
{
    QString text = ownedByCoupleType() ? QStringLiteral("Couple: %1").arg(ownerName())
                                       : QStringLiteral("Person: %1").arg(ownerName());
    text += QStringLiteral("\n\nType: %1").arg(nonNull(subtype()));
    text += QStringLiteral("\n\nName: %1").arg(name());
    text += QStringLiteral("\n\nDate: %1").arg(ShownDates::of(this));
    text += QStringLiteral("\n\nPlace: %1").arg(nonNull(PlaceParts::shownOf(this)));
    text += QStringLiteral("\n\nNotes: %1").arg(nonNull(notes()));
    text += QStringLiteral("\n\nSources:\n");
    QList<FTSourceRel*> citations = sourceRels();
    // Citations without a source have to go before the sort, whose comparison reads the source's
    // number unchecked. The stable sort keeps several citations of one source in their given
    // order.
    citations.removeIf([](const FTSourceRel* c) { return c->source() == nullptr; });
    std::stable_sort(citations.begin(), citations.end(), [](const FTSourceRel* a, const FTSourceRel* b) {
        return a->source()->numericId() < b->source()->numericId();
    });
    QStringList entries;
    for (const FTSourceRel* c : citations)
        entries << QStringLiteral("\nSource No: %1\n%2\nPage Ref = %3; Topic = %4; Notes = %5")
                       .arg(QString::number(c->source()->numericId()), c->source()->shortDescription(),
                            nonNull(c->reference()), nonNull(c->itemDescribed()), nonNull(c->notes()));
    return text + entries.join(QStringLiteral("\n\n"));
}

// With an empty shownName the stored names are used as they are.
QString FTEvent::nameForSourceRefDialog(const std::function<QString(const QString&)>& shownName) const
{
    const auto nameOf = [&shownName](const FTPerson* p) { return shownName ? shownName(p->name()) : p->name(); };
    QString text;
    if (ownedByCoupleType()) {
        const FTSpouseRel* couple = spouseRel();
        const QList<FTPerson*> partners = couple ? couple->partners() : QList<FTPerson*>();
        text = partners.size() == 2
            ? QStringLiteral("Event = %1 of %2 and %3").arg(name(), nameOf(partners[0]), nameOf(partners[1]))
            : QStringLiteral("Event = %1").arg(name());
    } else {
        const FTPerson* p = person();
        text = p ? QStringLiteral("Event = %1 of %2").arg(name(), nameOf(p)) : QStringLiteral("Event = %1").arg(name());
    }
    const QString when = date();
    // An event only known to have happened is handled first, so its text follows a comma.
    // Otherwise a known day gives "on" and a bare month or year gives "in".
    if (ShownDates::undatedButHappened(this))
        text += QStringLiteral(", %1").arg(ShownDates::of(this));
    else if (!when.isEmpty())
        text += (day() != 0 ? QStringLiteral(" on %1") : QStringLiteral(" in %1")).arg(when);
    return text;
}

// The date parts are left out because the "date" attribute already covers them, and the rest of
// the list is bookkeeping. "name" gets its own label, so it is not mistaken for a person's name.
QString FTEvent::attributesBeingMerged() const
{
    static const QStringList kLeftOut
        = {"day", "extraData", "lastChange", "month", "numericId", "qual", "subtype", "type", "year"};
    return attributesWithValues(eventType() ? nonNull(eventType()->name()) : QStringLiteral(""), kLeftOut,
                                {{QStringLiteral("name"), LocalizedString(QStringLiteral("EventName"))}});
}
