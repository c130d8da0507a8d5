#include "platform/HugePageScope.h"

#include <mutex>

namespace {
// Constant-initialised: the switch may be installed before this file's other statics exist.
std::mutex gLock;
HugePageScope::Switch gSwitch = nullptr;
int gScopes[3] = {}; // live scopes by reach

HugePageScope::Reach widest()
{
    if (gScopes[int(HugePageScope::Reach::AllMemory)] > 0)
        return HugePageScope::Reach::AllMemory;
    if (gScopes[int(HugePageScope::Reach::LargeBlocks)] > 0)
        return HugePageScope::Reach::LargeBlocks;
    return HugePageScope::Reach::None;
}

// Under the lock, so that the last scope to end cannot turn the pages off after a new one turned them on.
void count(HugePageScope::Reach reach, int step)
{
    const HugePageScope::Reach before = widest();
    gScopes[int(reach)] += step;
    const HugePageScope::Reach after = widest();
    if (after != before && gSwitch)
        gSwitch(after);
}
}

HugePageScope::HugePageScope(Reach reach)
    : m_reach(reach)
{
    const std::lock_guard lock(gLock);
    count(m_reach, +1);
}

HugePageScope::~HugePageScope()
{
    const std::lock_guard lock(gLock);
    count(m_reach, -1);
}

HugePageScope::Switch HugePageScope::installSwitch(Switch setHugePages)
{
    const std::lock_guard lock(gLock);
    const Switch previous = gSwitch;
    const Reach now = widest();
    if (previous && now != Reach::None)
        previous(Reach::None);
    gSwitch = setHugePages;
    if (gSwitch && now != Reach::None)
        gSwitch(now);
    return previous;
}

HugePageScope::Reach HugePageScope::reach()
{
    const std::lock_guard lock(gLock);
    return gSwitch ? widest() : Reach::None;
}
