/*
 * Counts a child's natural parents by sex and tells whether one more fits. The static questions
 * build a fresh count from the child's links, while a caller without records can fill one through
 * add().
 */
#include "model/NaturalParentLimit.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"

NaturalParentLimit::NaturalParentLimit(const FTPerson* child, const FTPerson* besides)
{
    if (!child)
        return;
    for (const FTPcRel* link : child->parentRels()) {
        const FTPerson* parent = link->parent();
        if (link->intPcRelType() != FTPcRel::kNatural || !parent || parent == besides || parent->isDeleted())
            continue;
        add(sexOf(parent));
    }
}

NaturalParentLimit::Refusal NaturalParentLimit::refusalFor(Sex sex) const
{
    if (sex == Sex::Male && m_fathers > 0)
        return SecondFather;
    if (sex == Sex::Female && m_mothers > 0)
        return SecondMother;
    // Reached when the sex alone is no obstacle: with a father and a parent of unknown sex
    // counted, a woman is refused here. A second man beside a father and mother is already
    // answered as SecondFather.
    if (m_parents >= 2)
        return ThirdParent;
    return None;
}

void NaturalParentLimit::add(Sex sex)
{
    ++m_parents;
    if (sex == Sex::Male)
        ++m_fathers;
    else if (sex == Sex::Female)
        ++m_mothers;
}

NaturalParentLimit::Refusal NaturalParentLimit::refusal(const FTPerson* child, const FTPerson* parent)
{
    if (!child || !parent)
        return None;
    // The parent is left out of the count, so an existing natural link is not held against itself.
    return NaturalParentLimit(child, parent).refusalFor(sexOf(parent));
}

int NaturalParentLimit::naturalOrStep(const FTPerson* child, const FTPerson* parent)
{
    return allows(child, parent) ? FTPcRel::kNatural : FTPcRel::kStep;
}

NaturalParentLimit::Sex NaturalParentLimit::sexOf(const FTPerson* person)
{
    if (person && person->isMale())
        return Sex::Male;
    if (person && person->isFemale())
        return Sex::Female;
    return Sex::Unknown;
}
