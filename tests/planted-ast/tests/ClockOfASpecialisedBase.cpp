// A test that waits on the clock, read unqualified in a class whose base only a specialisation of a template gives.
#include "TestSupport.h"

#include <QDeadlineTimer>

namespace {
template <class Kind> class Held {
};
template <> class Held<int> : public QDeadlineTimer {
};

class Deadline : public Held<int> {
public:
    static bool passed(const QDeadlineTimer& by) { return by < current(); }
};
}

void settleFor(const QDeadlineTimer& by)
{
    TestSupport::waitUntil([&] { return Deadline::passed(by); }, "the deadline");
}
