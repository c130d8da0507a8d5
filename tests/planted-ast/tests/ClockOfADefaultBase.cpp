// A test that waits on the clock, read unqualified in a class whose base a template gives by its parameter's default.
#include "TestSupport.h"

#include <QDeadlineTimer>

namespace {
template <class Timer = QDeadlineTimer> class Held : public Timer {
};

class Deadline : public Held<> {
public:
    static bool passed(const QDeadlineTimer& by) { return by < current(); }
};
}

void settleBy(const QDeadlineTimer& by)
{
    TestSupport::waitUntil([&] { return Deadline::passed(by); }, "the deadline");
}
