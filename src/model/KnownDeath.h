#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

class FTEvent;
class FTPerson;
class ObjectContext;
namespace StoredRows {
class Row;
}

// When a person's death is known. A death event that states anything (a date, the "Y" of one known to have happened,
// a place, a cause, notes, a citation, a name of its own such as a file's "2 TYPE Killed in action"), or a cause of
// death kept on the person, says the person died, whether a file or the editor gave it; a death event with nothing in
// it, as the editor may leave one, says nothing, nor does one named only by its kind's own name ("Death"). An age at
// death is kept as "Y" by the import. Every text that writes a person's years reads a known death without a year as
// one whose date is not known ("1841 - date unknown"), never as the open end of a living person's years, and the
// living rule (FTPerson::isLiving) counts nobody whose death is known as living. A pass over the whole database
// asks the same of the stored values (StoredPeople), without reading the records.
namespace KnownDeath {
// The texts a death event and its person state, as stored. A text of blanks states nothing.
struct Stated {
    bool held = false; // the person has a death event (its texts count only then)
    QStringView date, place, notes, cause;
    QStringView personsCause; // FTPerson::causeOfDeath()
    QStringView name; // the event's name as stored: it states the death when it says more than the kind's own name
};
// Whether the texts say it. A death event with a year is known before they are asked, and one they leave unstated
// only by a citation, which a pass over the whole database reads apart (findCited).
bool knownByTexts(const Stated& stated);
// Of a person's record: the death event and the cause of death kept on the person.
bool of(const FTPerson* person);
// Known and without a year: where the years read "date unknown".
bool withoutYear(const FTPerson* person);

// What a reader is shown of the death. Every text that writes it (a "d." line, a Died line or cell, the years of a
// box) asks these: a death known without a date reads "date unknown" (ShownDates::unknown()), and a death not known
// writes nothing, as a living person's.
// The death's date as a reader sees it (ShownDates::of), "date unknown" when known without one, empty when not known.
QString shownDate(const FTPerson* person);
// The year of death ("1900"), "date unknown" when known without one, empty when not known.
QString shownYear(const FTPerson* person);
// The year of death, 0 where the death has none (not known, or known without one): for what needs the year itself,
// an age at death, a year written with its own width.
int year(const FTPerson* person);
// The person's cause of death where it states the death (as kept), empty where it states nothing (blanks alone).
QString statedCause(const FTPerson* person);
// The date of `event` as a reader sees it in a list of events, where `event` may be `owner`'s death: that death as
// shownDate() writes it ("date unknown" for one known without a date, by whatever states it), any other event as
// ShownDates::of writes it.
QString shownDateOf(const FTEvent* event, const FTPerson* owner);

// Whether a relative's death is listed among a person's events where a list places each by its date (what there is
// to fill in, EventListOptions::Taken::Entered): only a dated death has its place in another's life there; one known
// without a date, or not known, is not listed.
bool relativesDeathListedByDate(const FTEvent* death);

// Whether a death event that gives no date at all (not even the "Y") is taken for one known to have happened by the
// person's age alone: born in a known year more than 130 years before `year`. The GEDCOM export writes it "DEAT Y".
bool byAge(const FTPerson* person, int year);
// shownDate() of a death read in bulk: its stored date text, and whether it is known without a year (withoutYear(),
// StoredPeople's `undated`).
QString shownDate(const QString& storedDate, bool knownWithoutYear);

// Whether the data checks list a person as having no dates: neither a birth year nor a death year, and no death
// known without one (a death known to have happened gives the person's life its end, only its date is unknown).
bool hasNoDates(const FTPerson* person);
// The same from the stored years and KnownDeath::withoutYear (StoredPeople's `undated`).
inline bool hasNoDates(int bornYear, int diedYear, bool diedUndated)
{
    return bornYear <= 0 && diedYear <= 0 && !diedUndated;
}

// For a pass over the stored rows (StoredRows) that reads the people and their death events once each.
// The event's texts that may state a death: "date", "place", "notes", "causeOfEvent", "name".
QStringList eventTextKeys();
// Whether a death event's row without a year states the death by its texts, read at these positions of the pass's
// keys (in the order of eventTextKeys()).
bool knownByRow(const StoredRows::Row& row, const int (&texts)[5]);
// Whether a death event's stored date text states the death (a date without a year, the "Y" of one known to have
// happened): the first of its texts a pass asks, as it reads the dates of every event.
bool knownByDate(const QByteArray& utf8);
// Whether a person's stored cause of death states it.
bool knownByCause(const QByteArray& utf8);
// The death events nothing else states, as (event key, anything the caller keeps), are read against the citations
// in one pass over their table: `cited` is called for each one a citation names.
void findCited(const ObjectContext& context, std::vector<std::pair<qint64, qint64>>& unstated,
               const std::function<void(qint64 kept)>& cited);
}
