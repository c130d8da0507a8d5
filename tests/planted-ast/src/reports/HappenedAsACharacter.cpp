// A death known to have happened, told by its stored date compared with the character 'Y' by hand.
#include "model/FTEvent.h"

bool happenedUndated(const FTEvent* death)
{
    return death->date() == QLatin1Char('Y');
}
