#include "model/FTMoc.h"

#include "model/FTMocState.h"

#include "platform/store/StoreReads.h"

void FTMoc::resetPlaces()
{
    s->places.reset();
}

void FTMoc::rebuildPlaces()
{
    // Built from the events in memory only, while reads are refused, the list would lose places: it stays.
    if (StoreReads::refused(*this))
        return;
    s->places.reset();
    s->placesFromEvents = true;
}

void FTMoc::resetEventNames()
{
    s->eventNamesDictionary.clear();
}
