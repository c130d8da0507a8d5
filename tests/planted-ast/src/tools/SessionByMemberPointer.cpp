// An undo session outside the merge windows, begun and ended through member pointers.
#include "platform/store/UndoManager.h"

#include <functional>

void asSteps(UndoManager* undo, const std::function<void()>& change)
{
    const auto begin = &UndoManager::beginUndoSession;
    const auto end = &UndoManager::endUndoSession;
    (undo->*begin)(QStringLiteral("Prune"));
    change();
    (undo->*end)();
}
