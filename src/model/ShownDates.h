#pragma once

#include <QString>

class FTEvent;

// The date of an event as a reader of a report, chart, page or listing sees it. The store and GEDCOM mark an
// event known to have happened at a date not known with the date text "Y"; a reader is shown the words that say
// so ("date unknown"), never the letter as a date. Only the editors' date fields show and take the stored "Y"
// itself (FTEvent::date()), and the GEDCOM export writes it.
//
//   out += L("DeathShort") + ". " + ShownDates::of(person->death());    // "d. date unknown"
class ShownDates {
public:
    // The event's date() as a reader sees it; empty for no event.
    static QString of(const FTEvent* event);
    // The same for a date text already read from an event (an event read in bulk).
    static QString ofText(const QString& date);
    // The words of a date not known ("date unknown"): what a reader is shown for "Y", and for a death known
    // without a date (KnownDeath::shownDate).
    static QString unknown();
    // The event's date is "Y": it happened, its date is not known.
    static bool undatedButHappened(const FTEvent* event);
    // The same of a date text already read from an event.
    static bool undatedButHappened(const QString& date);
};
