// A death known to have happened, told by its stored date compared with "Y" by hand.
#include "model/FTEvent.h"

namespace {
QString storedDate(const FTEvent* event)
{
    return event->date().trimmed();
}
}

bool happenedUndated(const FTEvent* death)
{
    return storedDate(death) == QLatin1String("Y");
}
