#pragma once

class FTPerson;

// The one rule for how many natural parents a person may have: two at most, whatever their sexes, and of them one
// father and one mother at most. A parent of unknown sex counts towards the two but is neither a second father nor
// a second mother. Everything that makes, moves or checks a natural link asks it: the editor's commands and
// dialogs, the merges, the integrity checks and, through them, the GEDCOM import.
//
//   switch (NaturalParentLimit::refusal(child, parent)) { case NaturalParentLimit::None: ... }
//
// Counting stored rows (no records at hand):
//   NaturalParentLimit kept;
//   for (each natural link of a child) { if (kept.refusalFor(sex) != None) make it a step link; else kept.add(sex); }
class NaturalParentLimit {
public:
    enum class Sex { Male, Female, Unknown };
    enum Refusal {
        None,
        SecondFather, // a man, while the child has a natural father
        SecondMother, // a woman, while the child has a natural mother
        ThirdParent, // anyone, while the child has two natural parents
    };

    NaturalParentLimit() = default;
    // The natural parents `child` has now, leaving out `besides` (the parent whose own link is in question).
    explicit NaturalParentLimit(const FTPerson* child, const FTPerson* besides = nullptr);

    // Why one more natural parent of `sex` would be one too many; None when there is room for one.
    Refusal refusalFor(Sex sex) const;
    // Counts one more natural parent.
    void add(Sex sex);
    int parents() const { return m_parents; }

    // Why `parent` cannot be (or stay) a natural parent of `child`, besides the natural parents the child has;
    // None when it can, or when either is missing.
    static Refusal refusal(const FTPerson* child, const FTPerson* parent);
    static bool allows(const FTPerson* child, const FTPerson* parent) { return refusal(child, parent) == None; }
    // The link a parent is given where the caller wants a natural one: natural while the rule allows it, else step.
    static int naturalOrStep(const FTPerson* child, const FTPerson* parent);
    static Sex sexOf(const FTPerson* person);

private:
    int m_fathers = 0;
    int m_mothers = 0;
    int m_parents = 0;
};
