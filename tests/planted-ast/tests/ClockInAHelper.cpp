// A test that waits on the clock, read inside a helper its condition calls.
#include "TestSupport.h"

#include <QElapsedTimer>

namespace {
bool late(const QElapsedTimer& timer) { return timer.hasExpired(200); }
}

void settle()
{
    QElapsedTimer timer;
    timer.start();
    TestSupport::waitUntil([&] { return late(timer); }, "a fifth of a second");
}
