#pragma once

#include "model/FTMoc.h"

#include "platform/store/UndoStep.h"

#include <QScopeGuard>
#include <QString>

// Runs `step` (answering whether it changed the database) as one undo step of its own named `actionName`, whatever
// alerts inside it let the event loop run, and saves it as soon as it is made, as any other change is saved: a
// crash in the middle of a merge loses at most the step in hand. A merge that must reach the file whole holds the
// context's saves while it lasts (FTMoc::holdSaves(), as both person merges do): its steps then wait for its end.
// Answers what the step answered, or false when it was taken back because a read of the database, or of the other
// database it merges from, was refused meanwhile (StoreReads).
// A step cites nothing the user did not cite: what it moves or copies keeps its citations, and a record it makes
// (the birth or the death Replace gives a person without one, an event taken from another database) cites no active
// source and opens no citation sheet (FTMoc::holdAutomaticCitations()).
template <class Step> bool mergeStep(FTMoc* moc, const QString& actionName, Step step)
{
    UndoStep undoStep(moc, actionName);
    moc->holdAutomaticCitations();
    // Whatever leaves the step (an exception the window reports) lets the records made afterwards cite again.
    const auto citing = qScopeGuard([moc] { moc->releaseAutomaticCitations(); });
    bool changed = step();
    undoStep.end();
    changed = changed && !undoStep.refused();
    if (changed)
        moc->saveMoc();
    return changed;
}
