#pragma once

#include <QList>

#include <memory>

class FTEvent;
class FTManagedObject;
class FTMoc;
class FTPerson;
class FTSourceRel;
class QObject;
class SourceCloner;

// Taking a person's data from another database into a person of the open one, a field group or an event at a
// time, for as long as the merge window is open. Nothing is ever written to the other database.
//
// Each merge is a step of the open database's undo of its own; undoAll() takes every step back and starts afresh,
// and close() joins them into one step, so that Edit > Undo afterwards removes the whole merge at once, however
// many steps it took. A merged event brings its citations, and a field group taken the citations that support it
// (SupportingCitations: the birth's or the death's, those of the name, the title or the notes), each citing the
// source here that holds the other database's source, or a copy of it. They are all it brings: an event a step
// makes here (a new one, or the birth or death of a person without one) cites no active source, and no step opens a
// citation sheet: the active source is the user's for what they enter, not for what the other database held.
//
// The merge is one change of the file too: nothing of it is saved while it lasts (the open database's saves are
// held, whoever asks for one), and close() saves it whole. A program killed in the middle of a merge leaves the
// file as it was before the merge began, never half merged.
//
// The field groups follow the rule of Merge Two People (PersonFieldsMerge::take): only what the other person has
// is taken, a Replace that would give a filled field another value asks first, and the name is taken as the
// other database shows it.
//
//   OtherDatabaseMerge merge(theirs, ours);
//   merge.mergeField(MergeTag::Birth, nullptr, window);
//   merge.mergeSelectedEvent(theirBaptism, window);   // asks which of our baptisms takes it
//   merge.close();
class OtherDatabaseMerge {
public:
    OtherDatabaseMerge(FTPerson* mergeFromPerson, FTPerson* mergeIntoPerson);
    ~OtherDatabaseMerge();
    OtherDatabaseMerge(const OtherDatabaseMerge&) = delete;
    OtherDatabaseMerge& operator=(const OtherDatabaseMerge&) = delete;

    FTMoc* moc1() const { return m_moc1; }
    FTMoc* moc2() const { return m_moc2; }
    FTPerson* mergeFromPerson() const { return m_from; }
    FTPerson* mergeIntoPerson() const { return m_into; }
    // Something was merged since the session began or since the last undoAll().
    bool bEdited() const { return m_edited; }

    // The button of `tag` (MergeTag): 501 to 509 the field groups (see above), 510 refused (relatives are not
    // merged across databases: a beep and "NoMergeRels"), 511 the event `selectedEvent` of the merge-from list
    // (mergeSelectedEvent). Sheets go on `window`. Answers whether the database changed.
    bool mergeField(int tag, FTEvent* selectedEvent, QObject* window);

    // The event is merged into one of the merge-into person's listed events of the same tag, each offered in
    // turn ("Merge" or "Ignore"), the question naming both events in words (the type's name, date and place) and
    // each field that would be added or replaced, with both values; one to which it adds nothing is only reported.
    // An other personal event that none takes may become a new event ("CreateEvent"); a marriage event with no
    // event of its tag cannot be placed. No event: "SelectEventTryAgain". Answers whether an event was written.
    bool mergeSelectedEvent(FTEvent* fromEvent, QObject* window);
    // Copies those of cause, comments, date, extras, name, notes and place that `from` holds into `into` (a field
    // `from` leaves empty never empties one of `into`), which keeps its own type and tag; with no `into`, a new
    // event of `from`'s type and tag for `owner`. Then `from`'s citations that `into` lacks, with their sources
    // (see above). Answers the event written.
    FTEvent* mergeEvent(const FTEvent* from, FTEvent* into, FTManagedObject* owner);

    // Takes back everything merged since the session began or since the last undoAll(), without a question and
    // with nothing to redo, and begins again. Nothing merged: a beep and "NothingToUndo"; false.
    bool undoAll(QObject* window);
    // Ends the session's undo group and saves the whole merge (a failed save is told to the user, and the changes
    // wait for the next save); nothing more is merged. Called by the destructor when not called before.
    void close();

private:
    void beginGroup();
    // Copies into `into` (an event or a person here) those of `citations` (of the other database) it has no equal
    // of, each citing the source here that holds the other database's source; answers how many. With the `tag` of
    // a field group, `into` is the record of the merge-into person that takes its citations, a copy carries the
    // topic SupportingCitations::topicOfCopy() gives, and an equal held by another record that supports the field
    // here counts too.
    int mergeCitations(const QList<FTSourceRel*>& citations, FTManagedObject* into, int tag = 0);

    FTPerson* m_from;
    FTPerson* m_into;
    FTMoc* m_moc1;
    FTMoc* m_moc2;
    bool m_edited = false;
    bool m_open = false;
    std::unique_ptr<SourceCloner> m_sources; // made on the first citation merged
};
