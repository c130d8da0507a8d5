#pragma once

#include "model/FTMoc.h"

#include "platform/store/UndoStep.h"

#include <QString>

// Runs `step` (answering whether it changed the database) as one undo step of its own named `actionName`, whatever
// alerts inside it let the event loop run, and saves it as soon as it is made, as any other change is saved: a
// crash in the middle of a merge loses at most the step in hand. A merge that must reach the file whole holds the
// context's saves while it lasts (FTMoc::holdSaves(), as both person merges do): its steps then wait for its end.
// Answers what the step answered.
template <class Step> bool mergeStep(FTMoc* moc, const QString& actionName, Step step)
{
    bool changed = false;
    {
        UndoStep undoStep(moc, actionName);
        changed = step();
    }
    if (changed)
        moc->saveMoc();
    return changed;
}
