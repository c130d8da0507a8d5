// The undo history cleared by hand, the clearing named through a member pointer.
#include "platform/store/UndoManager.h"

void afterTheRepair(UndoManager* undo)
{
    const auto forget = &UndoManager::removeAllActions;
    (undo->*forget)();
}
