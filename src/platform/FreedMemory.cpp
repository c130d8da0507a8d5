/*
 * Passes each request to one process-wide hook, which later installs replace.
 */
#include "platform/FreedMemory.h"

namespace {
void (*g_giveBack)() = nullptr;
}

void FreedMemory::giveBack()
{
    if (g_giveBack)
        g_giveBack();
}

void FreedMemory::setGiveBack(void (*giveBack)())
{
    g_giveBack = giveBack;
}
