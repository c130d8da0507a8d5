#pragma once

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"

#include <QString>

// Runs `step` (answering whether it changed the database) as one undo step of its own named `actionName`, whatever
// alerts inside it let the event loop run, and saves it as soon as it is made, as any other change is saved: a
// crash in the middle of a merge loses at most the step in hand. A merge that must reach the file whole holds the
// context's saves while it lasts (FTMoc::holdSaves(), as TwoPeopleMerge does): its steps then wait for its end.
// Answers what the step answered.
template <class Step> bool mergeStep(FTMoc* moc, const QString& actionName, Step step)
{
    UndoManager* undo = moc->undoManager();
    undo->closeOpenGroups();
    undo->beginUndoGrouping();
    bool changed = false;
    try {
        changed = step();
    } catch (...) {
        undo->endUndoGrouping();
        throw;
    }
    if (undo->actionName() != actionName)
        undo->setActionName(actionName);
    undo->endUndoGrouping();
    if (changed)
        moc->saveMoc();
    return changed;
}
