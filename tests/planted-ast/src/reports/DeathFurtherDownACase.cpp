// A list of events that counts a death without a date as none: the event's kind asked by a switch (held in a
// variable first), the date tested further down the statements of a case it shares with another kind.
#include "model/FTEvent.h"

#include <QList>

int deathsWithADate(const QList<FTEvent*>& events)
{
    int count = 0;
    for (const FTEvent* event : events) {
        const int kind = event->type();
        switch (kind) {
        case FTEvent::OtherPersonalEvent:
        case FTEvent::DeathEvent:
            ++count;
            if (event->date().isEmpty())
                --count;
            break;
        default:
            break;
        }
    }
    return count;
}
