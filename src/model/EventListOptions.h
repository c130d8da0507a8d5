#pragma once

#include <functional>

class LivingBirths;

// Which of a person's events a list of them takes (FTPerson::createEventInfoArray, FTPerson::listedEvents), where its
// users differ: the reports, the Story, the web pages and the timeline tell a reader what is known; the person
// editor's events page lists what there is to fill in, the Events Report window the person's own events as the page
// has them, the events grid the person's own and the couples' events, and the summary the person's other events.
// Whatever they take, they take it in the one order (FTPerson::createEventInfoArray).
//
//   EventListOptions o = EventListOptions::eventsPage();     // relatives by the user default "includeRelatedEvents"
//   auto rows = person->createEventInfoArray(o);
struct EventListOptions {
    // Whose events besides the person's own: the couples' marriage and other events (Marriages), with them the
    // partner's death (Couples), and with those the children's births and deaths and the parents' deaths.
    enum class Relatives { None, Marriages, Couples, CouplesChildrenAndParents };
    // Which events: what a reader is told, or what there is to fill in.
    enum class Taken {
        // Events that state something (FTEvent::isEmptyEvent), and of the relatives' only those up to the person's
        // death (LDS ordinances whenever they took place, and a child's birth `births` leaves out: its absence would
        // tell when it fell). Events of one date and rank keep the order they were gathered in.
        Stated,
        // Every event there is: the person's birth and death events even where they state nothing, a child's birth
        // and a couple's events whatever they hold and whenever they fell; a relative's death where its date places
        // it (KnownDeath::relativesDeathListedByDate), not after the person's own (LDS ordinances whenever they took
        // place). Events of one date and rank by tag.
        Entered,
    };

    Relatives relatives = Relatives::Couples;
    Taken taken = Taken::Stated;
    // The parent-child links whose children and parents are taken, by the link's type; none set: every link.
    std::function<bool(int pcRelType)> takesLinkType;
    // A child's birth left out of the output is listed whatever its date (Stated).
    const LivingBirths* births = nullptr;
    // A death row even where the person has no death event: a row without an event, after every other, that
    // stands for the death to be entered ("(No death date for <name>)").
    bool deathRowWithoutEvent = false;

    // The person editor's events page: every event there is, with the death row, the couples' events, and the
    // children's and parents' where `includeRelatedEvents` is on (the user default of that name, for the first).
    static EventListOptions eventsPage();
    static EventListOptions eventsPage(bool includeRelatedEvents);
};
