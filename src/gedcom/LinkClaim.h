#pragma once

#include <QString>
#include <QtGlobal>

class GedRec;

// What a line of a GEDCOM file states of the kind of a parent-child link, and how strongly: a pedigree word (PEDI)
// weighed by GEDCOM 5.5.1's status of the child's family link (STAT: proven, challenged, disproven), a parent's own
// word (_FREL, _MREL), an adoption that names its parents, or a family record that lists the child with no word of
// its kind. The import keeps one link for a parent and child, of the kind the file states most strongly.
struct LinkClaim {
    // A proven statement over one without a status, over a family that lists the child with no kind, over a
    // challenged one, over a disproven one.
    enum Strength : quint8 { Disproven, Challenged, Listed, Stated, Proven };

    int kind = 0;
    Strength strength = Listed;
    // A line of the parent's own, or an adoption that names its parents: a pedigree, said of the whole family,
    // does not override it on a tie.
    bool ownWord = false;
    GedRec* line = nullptr;    // the line whose word states it; none for a family that lists the child
    GedRec* status = nullptr;  // the status line that weighs it
    int lineNo = 0;            // where it is stated: the word's line, or the family's child line
    int familyLine = 0;        // the family record it speaks of

    // The family record at `familyLine` lists the child on line `lineNo`, with no kind: a natural child, as read.
    static LinkClaim listed(int lineNo, int familyLine);
    // The word of `line` states `kind`; `status` weighs it.
    static LinkClaim statedBy(GedRec* line, int kind, int familyLine, bool ownWord, GedRec* status = nullptr);
    // How strongly a status line states a link (Stated for none, and for a word that is no status).
    static Strength statusStrength(const GedRec* status);

    // The claim for the log: "line 12 says Adopted (STAT proven)", "the family record at line 20 lists the child
    // on line 23 with no kind (Natural)"; a family whose child line is not known "links the child" (its child line
    // may be the child's own line to it).
    QString text() const;
};
