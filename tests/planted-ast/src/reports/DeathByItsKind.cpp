// A list of events that takes a death without a date for one that did not happen: the event asked of its kind.
#include "model/FTEvent.h"

#include <QList>

int undatedDeaths(const QList<FTEvent*>& events)
{
    int count = 0;
    for (const FTEvent* event : events)
        if (event->type() == FTEvent::DeathEvent && event->date().isEmpty())
            ++count;
    return count;
}
