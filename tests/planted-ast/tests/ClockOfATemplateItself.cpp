// A test that waits on the clock, read by a name qualified by a template itself, of the base its parameter gives.
#include "TestSupport.h"

#include <QDeadlineTimer>

namespace {
template <class Timer> class Held : public Timer {
public:
    static bool passed(const QDeadlineTimer& by) { return by < Held::current(); }
};
using Deadline = Held<QDeadlineTimer>;
}

void settleUntil(const QDeadlineTimer& by)
{
    TestSupport::waitUntil([&] { return Deadline::passed(by); }, "the deadline");
}
