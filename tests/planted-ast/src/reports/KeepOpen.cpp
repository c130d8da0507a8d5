// The unit that owns the header of a macro it does not use.
#include "KeepOpen.h"

bool keepOpenReady()
{
    return true;
}
