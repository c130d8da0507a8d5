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
//
//   UndoStep step(moc, LocalizedString("Prune"));
//   for (FTPerson* p : people) moc->deleteObject(p);
//   step.end();     // or leave the scope
class UndoStep {
public:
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

private:
    bool stillOpen() const;

    UndoManager* m_undo = nullptr;
    QString m_actionName;
    quint64 m_group = 0; // the open group's serial number as the step began
    bool m_joined = false;
};
