// Undo grouped by hand, the grouping named through member pointers.
#include "platform/store/UndoManager.h"

#include <functional>

void asOneStep(UndoManager* undo, const std::function<void()>& change)
{
    const auto open = &UndoManager::beginUndoGrouping;
    const auto close = &UndoManager::endUndoGrouping;
    (undo->*open)();
    change();
    (undo->*close)();
}
