#pragma once

#include <QString>
#include <QStringList>

class FTSource;

// Two sources of one database, chosen in the sources editor, the first to be merged into the second: what differs
// between them, and the merge itself. The second source takes every text the first holds and it lacks, and every
// citation of the first; where both hold a text and they differ, the user is asked first, with both values, which
// one the second keeps. Then the user deletes the emptied first source or keeps it, and the question names every
// value of it that deleting it loses. Nothing is deleted unnamed.
//
//   SourcePairMerge pair(selected[0], selected[1]);
//   label->setText(pair.differences());            // "SameFields", or "DifferentFields" and the names
//   if (pair.differs("title")) ... red
//   SourcePairMerge::Outcome done = pair.merge();   // asks, takes, deletes or keeps, saves
class SourcePairMerge {
public:
    // The text fields shown for each source, in order, the user's reference number among them; each is red while
    // it differs.
    static const QStringList& shownFields();
    // Every text of a source the merge takes: the shown ones.
    static const QStringList& mergedFields();
    // A field as the window and the questions name it ("Short Title").
    static QString label(const QString& field);

    SourcePairMerge(FTSource* source1, FTSource* source2);

    // The source whose citations move (null once it was deleted), and the one that receives them.
    FTSource* source1() const { return m_source1; }
    FTSource* source2() const { return m_source2; }

    // The texts of mergedFields() that differ, in that order: an empty text and none are the same, and the source's
    // number is left out, so two sources that differ only in number are the same.
    QStringList differentFields() const;
    bool differs(const QString& field) const;
    // The localized "SameFields", or "DifferentFields" followed by the names, "a, b and c" with the localized "and".
    QString differences() const;
    // "<NumRefs> = n": the citations of one of the sources.
    static QString citationCount(const FTSource* source);
    // The merge button: "MergeSource1" with the first source's number, "MergeSource2" with the second's.
    QString mergeButtonTitle() const;

    // The texts the first source holds and the second lacks, and those both hold with different values.
    QStringList fieldsToTake() const;
    QStringList fieldsInConflict() const;

    // Every citation of the first source cites the second from now on; answers how many moved.
    int moveCitations();
    // What the user is told after the move and the fields taken (`taken`, of which `replaced` are those the second
    // held a value of its own in, given up for the first's), and asked: delete the first source or keep it, with
    // every value deleting it loses (`kept`: the fields in conflict whose values the second kept) and what becomes
    // of its picture. Then the two answers offered.
    QString movedMessage(int moved, const QStringList& taken, const QStringList& replaced = {}) const;
    QString deletionLosses(const QStringList& kept) const;
    QString deleteButtonTitle() const;
    QString retainButtonTitle() const;

    // The whole merge. Where both sources hold a text and they differ, the user chooses first which the second
    // keeps, or cancels, and then nothing changes. The second source takes the first's texts it lacks (and those
    // chosen) and its citations; then the user deletes the first source (SourceCatalogue::deleteMergedSource: its
    // picture goes to the second when that has none, and being active passes on) or keeps it without citations;
    // the database is saved. What was taken stands whichever is chosen. One undo step, "MergeSourceTitle".
    struct Outcome {
        bool cancelled = false;
        int moved = 0;
        QStringList taken; // the fields the second source took
        bool deleted = false;
    };
    Outcome merge();

private:
    FTSource* m_source1;
    FTSource* m_source2;
};
