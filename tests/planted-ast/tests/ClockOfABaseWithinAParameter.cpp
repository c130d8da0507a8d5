// A test that waits on the clock, read unqualified in a class whose base a template names within its parameter,
// beside a class of the same name as that base.
#include "TestSupport.h"

#include <QDeadlineTimer>

namespace {
struct Base {
};
struct Clocks {
    using Base = QDeadlineTimer;
};
template <class Kinds> class Held : public Kinds::Base {
};

class Deadline : public Held<Clocks> {
public:
    static bool passed(const QDeadlineTimer& by) { return by < current(); }
};
}

void settleWithin(const QDeadlineTimer& by)
{
    TestSupport::waitUntil([&] { return Deadline::passed(by); }, "the deadline");
}
