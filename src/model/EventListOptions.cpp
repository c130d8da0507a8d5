/*
 * Builds the options of the events page; the form without arguments reads the user default at each
 * call, so a changed setting applies to the next list.
 */
#include "model/EventListOptions.h"

#include "platform/UserDefaults.h"

EventListOptions EventListOptions::eventsPage()
{
    return eventsPage(UserDefaults::standard().boolForKey(QStringLiteral("includeRelatedEvents")));
}

EventListOptions EventListOptions::eventsPage(bool includeRelatedEvents)
{
    EventListOptions options;
    options.relatives = includeRelatedEvents ? Relatives::CouplesChildrenAndParents : Relatives::Couples;
    options.taken = Taken::Entered;
    options.deathRowWithoutEvent = true;
    return options;
}
