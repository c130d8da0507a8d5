#include "platform/HugePageScope.h"

#include <mutex>

namespace {
// Constant-initialised: the switch may be installed before this file's other statics exist.
std::mutex gLock;
HugePageScope::Switch gSwitch = nullptr;
int gScopes = 0;
}

HugePageScope::HugePageScope()
{
    // Under the lock, so that the last scope to end cannot turn the pages off after a new one turned them on.
    const std::lock_guard lock(gLock);
    if (gScopes++ == 0 && gSwitch)
        gSwitch(true);
}

HugePageScope::~HugePageScope()
{
    const std::lock_guard lock(gLock);
    if (--gScopes == 0 && gSwitch)
        gSwitch(false);
}

HugePageScope::Switch HugePageScope::installSwitch(Switch setHugePages)
{
    const std::lock_guard lock(gLock);
    const Switch previous = gSwitch;
    if (previous && gScopes > 0)
        previous(false);
    gSwitch = setHugePages;
    if (gSwitch && gScopes > 0)
        gSwitch(true);
    return previous;
}

bool HugePageScope::active()
{
    const std::lock_guard lock(gLock);
    return gScopes > 0 && gSwitch;
}
