// The undo history cleared by hand, by a macro that pastes the clearing's name together.
#include "platform/store/UndoManager.h"

#define KL_CLEAR(manager, what) (manager)->remove##what##Actions()

void afterTheThumbnails(UndoManager* undo)
{
    KL_CLEAR(undo, All);
}
