#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

#include "platform/store/ObjectContext.h"

class Key;
class ManagedObject;
struct UndoOperation;

// The undo stack of one context. Every change made through the change path, every insert and every delete is
// recorded in the open group. A group opens with the first change (or an action name) and closes at the end of the
// event-loop turn, when closeOpenGroups() is called, or with the outermost endUndoGrouping(). undo() replays the
// newest group backwards and makes its opposite the newest redo group; redo() replays that forwards. A new change
// outside undo and redo empties the redo stack. Subclasses add confirmations and histories around undo(), redo()
// and setActionName().
class UndoManager {
public:
    // Posted after every undo() and redo(), and after an undoSessionSteps() that took something back, whoever asked
    // for it (a window's keys, an Edit menu, a button of a window): the object is the manager, the context its
    // context, the user info's "redo" tells which. Every window that shows stored values in fields of its own shows
    // them anew on it (StoredValuesWindow).
    static const QString kDidUndoOrRedo; // "UndoManagerDidUndoOrRedo"

    UndoManager();
    virtual ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    ObjectContext* context() const;

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const;
    // Closes the open group whatever its level, as the end of the event-loop turn does.
    void closeOpenGroups();
    // How many beginUndoGrouping() calls the open group is nested in; a group opened only by a change or a name,
    // which the end of the event-loop turn closes, counts none.
    int explicitGroupingLevel() const;
    // The open group's serial number, a new one for every group opened; 0 while none is open. Who began a group
    // tells by it, later, whether the group open then is still the one begun.
    quint64 openGroupSerial() const;
    // How many changes the open group holds; 0 while none is open.
    qsizetype openGroupChangeCount() const;
    // Replays backwards, at once and without a question, the changes of the open group after its first `count`,
    // and forgets them: nothing of them is left to undo or redo. The group stays open with the rest. Taking back
    // every change of a group that keeps derived state gives that state back too. Answers whether there was
    // anything to take back.
    bool rollBackOpenGroupTo(qsizetype count);
    // Where the recorded changes stand now: rollBackSince() takes back every change recorded after it.
    struct Mark {
        quint64 serial = 0;
        qsizetype count = 0;
        bool open = false;
    };
    Mark mark() const;
    // Takes back, at once and without a question, every change recorded since `mark`, in the open group and in the
    // groups closed since, and forgets them: nothing of them is left to undo or redo. For the changes of a command
    // that turned out to have read another database (a read transaction whose file was written over meanwhile).
    // Answers whether there was anything to take back.
    bool rollBackSince(const Mark& mark);
    // Gives the open group, while it holds no change yet, what derivedState() answers now: its undo and redo then
    // give that state back with the records, as a session's groups do.
    void keepDerivedState();
    // The lists kept beside the records (derivedState()) are about to change with a change of the records (a
    // citation puts its source first among the recent ones, an event's place joins the places): the open group,
    // or the one a change would open now, carries them as they stand, so that its undo gives them back with the
    // records. Nothing while recording is off or an undo or redo replays (the group gives back its own).
    void derivedStateWillChange();

    // Counted: each disable needs its enable.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    bool canUndo() const;
    bool canRedo() const;
    virtual void undo();
    virtual void redo();
    bool isUndoing() const;
    bool isRedoing() const;
    // Ends the open group and replays it backwards at once: no question, nothing left to redo, the groups before
    // it untouched. For a window that keeps its own group open for its life and offers to take back everything
    // done in it. Answers whether the group held a change.
    bool undoNestedGroup();

    // The name of the open group; empty while no group is open or it has no name yet.
    QString actionName() const;
    // Names the open group, opening one when none is open.
    virtual void setActionName(const QString& name);
    // The names of the groups that undo() and redo() would replay.
    QString undoActionName() const;
    QString redoActionName() const;

    // A session: a run of steps that a window makes (a merge), each a group of its own that undo() takes back
    // alone while the session lasts, and that the end of the session joins into one group named `actionName`, so
    // that one undo() takes the whole session back. The kept number of groups never cuts a session: its groups
    // stay until it ends, however many there are. The session's groups, and the one they become, carry what
    // derivedState() answered when each began, and undo() and redo() of them give it back with the records.
    // Sessions do not nest: beginning one while one lasts only counts.
    void beginUndoSession(const QString& actionName);
    void endUndoSession();
    bool inUndoSession() const;
    // How many of the session's steps undo() can still take back one at a time (0 outside a session): undo() goes
    // no further back than the session's first step while the window that made them wants only its own.
    int undoSessionStepCount() const;
    // How many of the session's steps taken back alone redo() can bring back one at a time (0 outside a session):
    // a step undone before the session began is not the window's to redo.
    int redoSessionStepCount() const;
    // Takes back every group of the session without a question and with nothing left to redo; the session goes
    // on. Answers whether there was anything to take back.
    bool undoSessionSteps();

    // How many groups are kept (0: no limit); the oldest go first.
    void setLevelsOfUndo(int levels);
    int levelsOfUndo() const;
    void removeAllActions();
    int undoCount() const;
    int redoCount() const;

    // What undo and redo could still bring back: `object` is called for every record a kept change names (the
    // open group's too), `value` for every earlier value of the attribute `key` a kept change would put back.
    void forEachKept(const Key& key, const std::function<void(const ManagedObject*)>& object,
        const std::function<void(const QVariant&)>& value) const;
    // How often kept changes were let go for good: a new change dropped the redo steps, the oldest steps fell off,
    // a step was taken back with nothing left to redo, the history was forgotten. What only undo or redo could
    // still bring back may have gone with them whenever it has grown.
    quint64 forgottenCount() const;

protected:
    // State kept beside the records (cached lists) that a group which kept it gives back when undone or redone. The
    // store keeps none; a subclass that caches lists answers them here and puts them back in restoreDerivedState.
    virtual QVariant derivedState() { return {}; }
    virtual void restoreDerivedState(const QVariant&) { }
    // Called as the outermost group that beginUndoGrouping() opened closes: a command's UndoStep has ended, or an
    // undo, a redo or a cleared history closed it. What waited for the command's end (a save) may go on.
    virtual void explicitGroupClosed() { }

private:
    friend class ObjectContext;
    friend struct ObjectContext::Private;
    void attach(ObjectContext* context);
    bool isRecording() const;
    void record(UndoOperation&& op);
    void scheduleClose();
    void forEachRecordedObject(const std::function<void(const ManagedObject*)>& fn) const;
    void openGroup(bool withDerivedState);
    struct Group;
    void replayGroup(const Group& group, Group& opposite);
    void didUndoOrRedo(bool redo);

    struct Private;
    std::unique_ptr<Private> d;
};
