// A list of events that takes a death without a date for one that did not happen: the event's kind asked by a
// switch, the date tested just under its case.
#include "model/FTEvent.h"

#include <QList>

int undatedDeaths(const QList<FTEvent*>& events)
{
    int count = 0;
    for (const FTEvent* event : events)
        switch (event->type()) {
        case FTEvent::DeathEvent:
            if (event->date().isEmpty())
                ++count;
            break;
        default:
            break;
        }
    return count;
}
