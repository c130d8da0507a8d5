// A death without a date taken for none, as an export's rule for people born long ago was written: the event's kind
// and its date held in variables first, then asked together.
#include "model/FTEvent.h"

bool undatedDeath(const FTEvent* event)
{
    const int kind = event->type();
    const QString date = event->stringValue("date").trimmed();
    return kind == FTEvent::DeathEvent && date.isEmpty();
}
