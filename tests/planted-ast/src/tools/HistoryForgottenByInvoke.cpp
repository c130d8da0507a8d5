// The undo history cleared by hand, through std::invoke.
#include "platform/store/UndoManager.h"

#include <functional>

void afterTheConversion(UndoManager& undo)
{
    std::invoke(&UndoManager::removeAllActions, undo);
}
