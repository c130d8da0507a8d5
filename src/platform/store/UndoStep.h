#pragma once

#include <QString>
#include <QtGlobal>

class ObjectContext;
class UndoManager;

// The one way to make a command that changes many records (or one record in several changes the user sees as one
// action) a single undo step named for what the user did:
//  - the step opens before the first change and closes after the last, however often the event loop turns in
//    between (an alert, a question, a progress redraw);
//  - it carries its name whatever the setters inside call their own changes;
//  - its undo and redo give back, with the records, the lists kept beside them (derivedState());
//  - what was changed before it, in the same turn of the event loop, stays a step of its own;
//  - a step begun while another is open (a command that another command runs) joins the outer one: it neither
//    splits nor renames it.
// An undo, a redo or a cleared history while the step is open closes it; its end then does nothing.
// A step during which the context refused a read (its file was no longer its database, StoreReads::refused(); or the
// file of another store the command read, StoreReads::countAlsoIn()) worked on part of what it asked for: its end
// takes it back as rollBack() does, so that no later save writes it, and refused() says so.
//
//   UndoStep step(moc, LocalizedString("Prune"));
//   for (FTPerson* p : people) moc->deleteObject(p);
//   step.end();     // or leave the scope; or step.rollBack() when the command must leave nothing behind
//
// Changes that are not the user's to undo (start-up values, repairs, an import) are made under an Unrecorded
// guard, never by switching registration off and on by hand: the guard turns it back on however the block ends.
// Where the steps before them could no longer be undone rightly, the history goes too, by forgetHistory() alone.
//
//   UndoStep::forgetHistory(moc);
//   const UndoStep::Unrecorded unrecorded(moc);
class UndoStep {
public:
    // While it lives, the context's changes are not recorded for undo. Counted: registration comes back on when
    // the last guard (or other switch) that turned it off has ended. A null context: nothing.
    class Unrecorded {
    public:
        explicit Unrecorded(ObjectContext* context);
        ~Unrecorded();
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;
        // Records again from here; a second call, or the end of the guard after it, does nothing. For a block whose
        // later part (a message, a progress redraw) must not stay unrecorded.
        void end();

    private:
        UndoManager* m_undo = nullptr;
    };

    // Forgets every step of the context: nothing is left to undo or to redo. For what opening a database did, and
    // after changes the user cannot undo that an earlier step, undone, would undo wrongly (an import, a conversion,
    // every thumbnail built or removed). A null context: nothing.
    static void forgetHistory(ObjectContext* context);

    // An empty name leaves the naming to the changes inside until setActionName(). A null context: nothing.
    UndoStep(ObjectContext* context, const QString& actionName);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    // Names the step from now on: for a name known only once the work is done. A step that joined another names
    // nothing.
    void setActionName(const QString& name);
    // The step's own name; empty until it has one.
    const QString& actionName() const { return m_actionName; }
    // Closes the step; a second call does nothing.
    void end();
    // Closes the step and takes back every change made in it, at once and without a question: nothing of it is
    // left to undo or to redo, and the lists kept beside the records are as they were when it began. A step that
    // joined another takes back only its own changes; the outer one goes on. Answers whether there was anything
    // to take back (false too once an undo, a redo or a cleared history has closed the step).
    bool rollBack();
    // Whether the step ended taken back because a read was refused while it lasted: what the command would tell
    // of its work did not happen.
    bool refused() const { return m_refused; }

private:
    bool stillOpen() const;

    UndoManager* m_undo = nullptr;
    const ObjectContext* m_context = nullptr;
    quint64 m_refusedReads = 0; // the context's count of refused reads as the step began
    QString m_actionName;
    quint64 m_group = 0; // the open group's serial number as the step began
    qsizetype m_firstChange = 0; // how many changes the open group held as the step began
    bool m_joined = false;
    bool m_refused = false;
};
