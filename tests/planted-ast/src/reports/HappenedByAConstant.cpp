// A death known to have happened, told by its stored date compared with a named constant that holds "Y".
#include "model/FTEvent.h"

namespace {
const QString kHappened = QStringLiteral("Y");
}

bool happenedUndated(const FTEvent* death)
{
    return death->date().trimmed() == kHappened;
}
