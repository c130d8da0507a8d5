#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FTEvent;
class FTMoc;
class FTPerson;
class FTPicture;
class FTSourceRel;
class Relative;

// Folding a duplicate person of the open database (the merge-from person) into the focal person (the merge-into
// person): fields copied, relatives, other events and citations moved one at a time, and the duplicate finally
// deleted. Every step changes the database at once and is one step of the document's undo, named "MergeTwoPeople"
// (the delete "Delete <name>"), for as long as the merge lasts: undoStep() takes back the newest, redoStep() brings
// it back, undoAll() takes back every one, and none reaches back before the merge began. When it ends (close(), or the
// merge goes) its steps become one step "MergeTwoPeople", however many there were, so that one Edit > Undo takes the
// whole merge back.
//
// The merge is one change of the file too: nothing of it is saved while it lasts (the context's saves are held,
// whoever asks for one), and close() saves it whole, in one transaction. A program killed in the middle of a merge
// leaves the file as it was before the merge began, never half merged.
//
// Replace takes the fields of the duplicate's group that hold something, the name exactly as the duplicate has
// it: a field the duplicate leaves empty is never emptied, and where another value would take the place of one
// the focal person holds, the user is asked first. Every refusal says why and changes nothing.
//
// What is moved keeps all it holds: a moved event takes its citations along, a moved couple its marriage events.
// A field group copied brings the citations that support it (SupportingCitations), copied too, and nothing else: a
// birth or a death Replace makes for a person without one cites no active source, and no step opens a citation sheet.
// Deleting the duplicate first gives the focal person the pictures it lacks, then deletes what the duplicate still
// holds; the question before it names those pictures, lists the rest by kind and count, and names each citation
// that goes by its source and page (and whether the focal person holds the same one).
//
//   TwoPeopleMerge merge(moc, candidates);        // into: the focal person
//   merge.setMergeFromPerson(candidates.first());
//   merge.mergeField(MergeTag::Relative, &row, nullptr);
//   merge.mergeSourceReferences();
//   if (merge.deleteMergedPerson()) ...            // asked first
class TwoPeopleMerge {
public:
    TwoPeopleMerge(FTMoc* moc, const QList<FTPerson*>& candidates);
    ~TwoPeopleMerge();
    TwoPeopleMerge(const TwoPeopleMerge&) = delete;
    TwoPeopleMerge& operator=(const TwoPeopleMerge&) = delete;
    // Ends the merge: its steps become one undo step, and the whole merge is saved (a failed save is told to the
    // user, and the changes wait for the next save). Called by the destructor when not called before.
    void close();

    FTMoc* moc() const { return m_moc; }
    FTPerson* mergeIntoPerson() const { return m_into; }
    FTPerson* mergeFromPerson() const { return m_from; }
    const QList<FTPerson*>& peopleArray() const { return m_candidates; }
    void setMergeFromPerson(FTPerson* person) { m_from = person; }

    // The button of `tag` (MergeTag): 501 to 509 the field groups, 510 the relative `selectedRelative` of the
    // merge-from list, 511 the event `selectedEvent` of the merge-from list. Nothing without a merge-from person.
    // A Replace that would give fields of the merge-into person other values asks first (Replace / Cancel, Return
    // cancels).
    // Answers whether the database changed.
    bool mergeField(int tag, const Relative* selectedRelative, FTEvent* selectedEvent);

    // The row's link decides, whatever the words of its text: a parent is moved as a parent, a partner as a
    // spouse, a child as a child, a relative of neither gender too. Afterwards the merge-into person is the focal
    // person again (the diagram redraws around it).
    bool mergeSelectedRelative(const Relative* row);
    // Each refuses the merge-into person itself, a relative it already has in that role, and a link that would
    // make a loop: a parent who is its descendant, a child who is its ancestor; a natural parent also when it has
    // one of that gender, and a natural parent of neither gender when it has two natural parents already. A parent
    // and a child keep the link's type (the two records are one person); a spouse moves
    // with the couple's marriage events.
    bool mergeParent(FTPerson* parent);
    bool mergeChild(FTPerson* child);
    bool mergeSpouse(FTPerson* spouse);
    // The event (with its citations) belongs to the merge-into person. No event: "SelectEventTryAgain".
    bool mergeSelectedEvent(FTEvent* event);
    // The merge-from person's own citations (not those of its events) move to the merge-into person, but for
    // those equal to one it has (same source, page, topic, notes and certainty), which stay. Answers how many
    // moved, after saying so.
    int mergeSourceReferences();
    // The citations of `person` itself (not those of its events or pictures): what mergeSourceReferences() would
    // move from it, or keep where the merge-into person has their equal.
    static int citationsToMove(const FTPerson* person);

    // The steps of this merge that can still be taken back.
    int stepsToUndo() const;
    // Takes back the newest step of this merge (after the document's "Undo: <step>?" question); answers whether it
    // did. None left: "NothingToUndo".
    bool undoStep();
    // Brings back the newest step of this merge that undoStep() took back (after the document's "Redo: <step>?"
    // question); answers whether it did. None to bring back: nothing happens.
    bool redoStep();
    // Takes back every step of this merge, without a question and with nothing to redo; answers whether there was
    // any. None: "NothingToUndo".
    bool undoAll();

    // What deleting `person` would delete with it.
    struct Holdings {
        int events = 0; // birth, death and other events
        int couples = 0; // its couples, partners staying
        int marriageEvents = 0; // those couples' events
        int parentLinks = 0;
        int childLinks = 0;
        int citations = 0; // its own, its events', its couples' events' and its pictures'
        QList<const FTSourceRel*> citationList; // those, in the order named
        QStringList citationLines; // each named by its source and page, and what it cites
        // Its title, cause of death, notes and comments that the keeper has not taken, each named (the comments
        // line by line, under their count).
        QStringList textLines;
        int pictures = 0;
        int story = 0;
        int associations = 0;
        int ancestralView = 0;
    };
    // `leaving`: pictures of the person that go elsewhere first, with their citations. `keeper`: the person who
    // stays, whose citations equal to one that goes are said to be kept.
    static Holdings holdings(
        const FTPerson* person, const QList<FTPicture*>& leaving = {}, const FTPerson* keeper = nullptr);
    // One line per kind that is not empty; empty when it holds nothing.
    static QString holdingsText(const Holdings& holdings);
    // The duplicate's pictures of files the merge-into person has no picture of: Delete Duplicate moves them to it.
    static QList<FTPicture*> picturesToMove(const FTPerson* from, const FTPerson* into);
    // Asks (OK / Cancel), naming the pictures that move to the merge-into person and what the duplicate still holds
    // besides, then moves those pictures (with their citations) and deletes the duplicate; the views are told first
    // ("PersonToBeDeleted"). No merge-from person: "SelectMerger". Answers whether it was deleted.
    bool deleteMergedPerson();

    // Whether `person` descends from `root` along links of any type. Linked records may form loops: each person
    // is visited once, without recursion.
    static bool recurseCheckDescendantsOf(const FTPerson* root, const FTPerson* person);

private:
    bool mergeRelative(const Relative* row);

    FTMoc* m_moc;
    FTPerson* m_into;
    FTPerson* m_from = nullptr;
    QList<FTPerson*> m_candidates;
    bool m_open = false;
};
