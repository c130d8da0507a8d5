#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FTPerson;

// The one vocabulary of the kinds of a parent-child link (FTPcRel's type): each kind's word as the store, the
// pop-ups and GEDCOM files have it, and the words of the relations a link of the kind makes, each beside its
// inverse (a parent's word and a child's, the heading over parents and the one over children), with the rule that
// names two siblings by the links through which they share a parent. The windows, the outputs, the merges and the
// GEDCOM reader and writer name a kind through it and through nothing else.
//
//   LinkKinds::word(FTPcRel::kFoster)                 // "Foster"
//   LinkKinds::childWord(FTPcRel::kAdopted, don)      // "Adopted Son"
//   LinkKinds::parentWord(FTPcRel::kUnknown, arthur)  // "Father (kind unknown)"
//   LinkKinds::childrenHeading(FTPcRel::kFoster)      // "Foster Children"
//   LinkKinds::siblingWord(colin, don)                // "Brother by Adoption"
class LinkKinds {
public:
    // The kinds in the order a person's relatives are listed by kind: natural, step, adopted, foster, unknown,
    // not related.
    static constexpr int kListed[] = { 1, 2, 8, 4, 0, 4096 };
    // The kinds a user may give a link, in the order a pop-up or the parent-child type dialog offers them: not
    // related, natural, step, adopted, foster. "Unknown" is a kind a file leaves open, never chosen.
    static constexpr int kChosen[] = { 4096, 1, 2, 8, 4 };

    // The kind of a stored code: the code itself for natural, step, foster, adopted and not related, adopted for
    // the 3 older files wrote, and unknown (0) for 0 and every code that is none of them (no version wrote one).
    static int kindOf(int pcRelType);
    // Whether the code, as stored, is one of the kinds (0 and 3 included).
    static bool isKind(int pcRelType);

    // ---- The kind's own word ----

    // The word of the kind as the store's older texts and GEDCOM files write it, never translated: "Natural",
    // "Step", "Foster", "Adopted", "Not Related", "Unknown"; empty for a code that is no kind.
    static QString fileWord(int pcRelType);
    // The localised word of the kind: "Natural", "Step", "Foster", "Adopted", "Not Related"; "Unknown" for 0 and
    // every code that is no kind.
    static QString word(int pcRelType);
    // The kind `text` names, as its localised word or its file word (compared as `cs` says); -1 when it names none.
    static int kindOfWord(const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The kind whose file word `text` begins with ("Natural", "Not Related child"); 0 for any other text.
    static int kindAtStart(const QString& text);
    // The localised words of kChosen, as a pop-up offers them: "Not Related", "Natural", "Step", "Adopted", "Foster".
    static QStringList choices();
    // The letter a diagram draws for the kind, on a line between parent and child or on the band that links two
    // people: "N" natural, "S" step, "A" adopted, "F" foster, "?" unknown (and every code that is no kind), "X"
    // not related; one letter for each kind.
    static QString initial(int pcRelType);

    // ---- The relations a link of the kind makes ----

    // The word that stands before a relation of the kind ("Step", "Adopted", "Foster"), and the one that follows it
    // ("(kind unknown)" for 0 and every code that is no kind, "(not related)"); empty where the other is used, and
    // both empty for natural.
    static QString wordBefore(int pcRelType);
    static QString wordAfter(int pcRelType);
    // `relation` with the kind, so that no link reads as natural that is not: "Adopted Son", "Son (kind unknown)",
    // "Father (not related)"; the bare relation for a natural link.
    static QString withKind(int pcRelType, const QString& relation);
    // The kind said beside a name that stands for a link of it, as a menu or a chart's box names a relative:
    // "(adopted)", "(step)", "(foster)", "(kind unknown)", "(not related)"; empty for natural.
    static QString mark(int pcRelType);
    // The parent's word and its inverse, the child's, by the sex of the person named (a person of unknown sex, or
    // none, "Parent" and "Child"): "Foster Mother", "Adopted Son", "Child (kind unknown)". Only the words used
    // are looked up.
    static QString parentWord(int pcRelType, const FTPerson* parent);
    static QString childWord(int pcRelType, const FTPerson* child);
    // The heading over a person's parents of one kind and its inverse over children: "Parents", "Step Parents",
    // "Adoptive Parents", "Foster Parents", "Parents (kind unknown)", "Parents (not related)"; "Children", "Step
    // Children", "Adopted Children", "Foster Children", "Children (kind unknown)", "Children (not related)".
    static QString parentsHeading(int pcRelType);
    static QString childrenHeading(int pcRelType);

    // ---- Siblings ----

    // How `sibling` is a sibling of `person`, by the links through which they share a parent: "Brother" with two
    // natural parents shared, or one where the other natural parent of one of them is unknown (a made-up partner,
    // MadeUpPartner::knownParent) and may be the other's; "Half Sister" with one, "Brother by Adoption" where no
    // natural parent is shared but an adoptive one is (a link of adoption beside an adoptive or natural one),
    // "Sister (kind unknown)" with a link of unknown kind among those they share a parent by, else "Step Brother"
    // with a step link among them, "Foster Sister" with a foster one, "Brother (not related)" with one not related.
    static QString siblingWord(const FTPerson* person, const FTPerson* sibling);
    // What a list headed "Siblings" writes beside `sibling`, so that no sibling reads as a full one who is not:
    // empty when the two share two natural parents, or one known one and the other may be shared (it is not known
    // to be a natural parent of one and not of the other: a made-up partner is no known parent); else siblingWord()
    // ("Half Sister", "Foster Brother").
    static QString siblingMark(const FTPerson* person, const FTPerson* sibling);

    // ---- Relatives by kind ----

    struct Group {
        int kind = 0;
        QList<FTPerson*> people;
    };
    // The person's parents, or children, of each kind in the order of kListed, each person once within a kind, in
    // the order of the person's links; kinds no one has are left out. One pass over the links.
    static QList<Group> parentsByKind(const FTPerson* person);
    static QList<Group> childrenByKind(const FTPerson* person);

    // ---- A GEDCOM pedigree's words ----

    // The word a GEDCOM pedigree line (PEDI) gives the kind: "birth", "adopted", "foster"; empty for the kinds a
    // pedigree has no word for (step, unknown, not related), which only the parents' own lines of a file state.
    static QString pedigreeWord(int pcRelType);
    // The kind a pedigree word names, in any case ("birth", "ADOPTED", "Foster"); -1 for any other word (among them
    // "sealing", which names no kind of link).
    static int kindOfPedigreeWord(const QString& word);
};
