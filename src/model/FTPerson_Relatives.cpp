/*
 * Works out a person's relatives by walking parent-child links and couples, building a new list on
 * each call. childrenOfType and parentsOfType take the basic step, filtering links by a bit mask,
 * and wider relations chain such steps: cousins, for instance, are the children of the people
 * auntsAndUncles returns. Some lists drop repeats through appendNew or contains and others keep
 * them, so check which kind a method gives before counting its entries.
 */
#include "model/FTPerson.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/Relative.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <algorithm>

namespace {
// Keeps the order of first appearance, and lets callers pass a null or a repeated person without
// testing first.
void appendNew(QList<FTPerson*>& list, FTPerson* person)
{
    if (person && !list.contains(person))
        list << person;
}
}

// A link passes when its type shares at least one bit with the mask. With mask 9 (bits 1 and 8) a
// link of type 8 gives 8 & 9 = 8 and passes; with mask 1 it gives 0 and is left out. Links without
// a child are skipped, and a child with two matching links is listed twice.
QList<FTPerson*> FTPerson::childrenOfType(int mask) const
{
    QList<FTPerson*> out;
    for (const FTPcRel* link : childRels())
        if ((link->intPcRelType() & mask) != 0)
            if (FTPerson* child = link->child())
                out << child;
    return out;
}

QList<FTPerson*> FTPerson::parentsOfType(int mask) const
{
    QList<FTPerson*> out;
    for (const FTPcRel* link : parentRels())
        if ((link->intPcRelType() & mask) != 0)
            if (FTPerson* parent = link->parent())
                out << parent;
    return out;
}

QList<FTPerson*> FTPerson::naturalChildren() const
{
    return childrenOfType(1);
}

QList<FTPerson*> FTPerson::naturalParents() const
{
    return parentsOfType(1);
}

// The first male in link order wins. The result is null when no natural parent is male, so callers
// must test it.
FTPerson* FTPerson::naturalFather() const
{
    for (FTPerson* parent : naturalParents())
        if (parent->isMale())
            return parent;
    return nullptr;
}

FTPerson* FTPerson::naturalMother() const
{
    for (FTPerson* parent : naturalParents())
        if (parent->isFemale())
            return parent;
    return nullptr;
}

// Repeats stay in: when both parents share a father, he is listed twice. auntsAndUncles does its
// own check for that reason.
QList<FTPerson*> FTPerson::naturalGrandParents() const
{
    QList<FTPerson*> out;
    for (const FTPerson* parent : naturalParents())
        out << parent->naturalParents();
    return out;
}

// Mask 9 applies at both steps, so this reaches further than the natural links alone.
QList<FTPerson*> FTPerson::grandChildren() const
{
    QList<FTPerson*> out;
    for (const FTPerson* child : childrenOfType(9))
        out << child->childrenOfType(9);
    return out;
}

QList<FTPerson*> FTPerson::greatGrandChildren() const
{
    QList<FTPerson*> out;
    for (const FTPerson* grandChild : grandChildren())
        out << grandChild->childrenOfType(9);
    return out;
}

QList<FTPerson*> FTPerson::siblings() const
{
    QList<FTPerson*> out;
    // The link type is not tested on either side, so half siblings and children joined by other
    // kinds of link count too. Full siblings turn up once under each parent, hence the contains
    // test.
    for (const FTPcRel* parentLink : parentRels()) {
        const FTPerson* parent = parentLink->parent();
        if (!parent)
            continue;
        for (const FTPcRel* childLink : parent->childRels()) {
            FTPerson* child = childLink->child();
            if (child && child != this && !out.contains(child))
                out << child;
        }
    }
    return out;
}

QList<FTPerson*> FTPerson::siblingsArrayWithSelf() const
{
    QList<FTPerson*> all = siblings();
    // siblings() leaves this person out, so the append adds them exactly once.
    all << const_cast<FTPerson*>(this);
    // By birth, then by name as names are sorted everywhere.
    TextMatch::sortByName(all, [](const FTPerson* p) { return p->name(); });
    QHash<const FTPerson*, quint32> keys;
    for (const FTPerson* p : all)
        keys.insert(p, p->birth() ? p->birth()->lbDate() : 0);
    // A person without a birth has key 0 and comes first. The stable sort keeps the name order
    // among equal keys: Anna 1900, Bert without a birth and Carl 1900 end as Bert, Anna, Carl.
    std::stable_sort(all.begin(), all.end(),
        [&keys](const FTPerson* a, const FTPerson* b) { return keys.value(a) < keys.value(b); });
    return all;
}

QList<FTPerson*> FTPerson::auntsAndUncles() const
{
    const QList<FTPerson*> parents = naturalParents();
    QList<FTPerson*> out;
    for (const FTPerson* grandParent : naturalGrandParents()) {
        for (FTPerson* candidate : grandParent->childrenOfType(1)) {
            // The grandparents' children include the person's own parents, who must not count as
            // aunts or uncles.
            if (parents.contains(candidate) || out.contains(candidate))
                continue;
            out << candidate;
            for (FTPerson* spouse : candidate->spouses())
                appendNew(out, spouse);
        }
    }
    return out;
}

QList<FTPerson*> FTPerson::cousins() const
{
    QList<FTPerson*> out;
    // An aunt and her husband are both in the list and usually share children, so appendNew is
    // needed to list each cousin once.
    for (const FTPerson* auntOrUncle : auntsAndUncles())
        for (FTPerson* cousin : auntOrUncle->childrenOfType(9))
            appendNew(out, cousin);
    return out;
}

QList<FTPerson*> FTPerson::nephewsAndNieces() const
{
    // Nephews and nieces by marriage count as well, through the siblings of each spouse.
    QList<FTPerson*> brothersAndSisters = siblings();
    for (const FTPerson* spouse : spouses())
        brothersAndSisters << spouse->siblings();
    QList<FTPerson*> out;
    for (const FTPerson* sibling : std::as_const(brothersAndSisters))
        for (FTPerson* child : sibling->childrenOfType(9))
            appendNew(out, child);
    return out;
}

QList<FTPerson*> FTPerson::parentsInLaw() const
{
    QList<FTPerson*> out;
    for (const FTPerson* spouse : spouses())
        out << spouse->parentsOfType(9);
    return out;
}

QList<FTPerson*> FTPerson::childrenInLaw() const
{
    QList<FTPerson*> out;
    for (const FTPerson* child : childrenOfType(9))
        out << child->spouses();
    return out;
}

QList<FTPerson*> FTPerson::siblingsInLaw() const
{
    QList<FTPerson*> out;
    for (const FTPerson* spouse : spouses())
        for (FTPerson* sibling : spouse->siblings())
            appendNew(out, sibling);
    // The spouses' siblings are already in the list, so someone related in both ways keeps that
    // earlier place.
    for (const FTPerson* sibling : siblings())
        for (FTPerson* spouse : sibling->spouses())
            appendNew(out, spouse);
    return out;
}

QList<FTPerson*> FTPerson::logicalStepChildren() const
{
    const QList<FTPerson*> own = naturalChildren();
    const QList<FTPcRel*> links = childRels();
    QList<FTPerson*> out;
    for (const FTSpouseRel* couple : spouseRelsArray()) {
        const FTPerson* partner = couple->partnerOf(this);
        const FTEvent* marriage = couple->marriage();
        const quint32 married = marriage ? marriage->lDate() : 0;
        // Without a dated marriage there is nothing to compare the child's dates with, so the
        // couple is passed over.
        if (!partner || married == 0)
            continue;
        for (FTPerson* child : partner->naturalChildren()) {
            if (own.contains(child))
                continue;
            const quint32 born = child->birth() ? child->birth()->lDate() : 0;
            // The child must have a known birth no later than the marriage. For a marriage in
            // 1900, a child born in 1895 stays and one born in 1902 does not.
            if (born == 0 || born > married)
                continue;
            const quint32 died = child->death() ? child->death()->lDate() : 0;
            // A child who died before the marriage never became a stepchild; an unknown death does
            // not exclude.
            if (died != 0 && died < married)
                continue;
            const bool linked = std::any_of(
                links.cbegin(), links.cend(), [child](const FTPcRel* link) { return link->child() == child; });
            // A missing link is only logged. The child is listed either way, because the dates
            // decide and not the stored links.
            if (!linked)
                FTLog(
                    QStringLiteral("Missing Parent-StepChild rel for %1 -> StepChild = %2").arg(name(), child->name()));
            out << child;
        }
    }
    return out;
}

QList<Relative> FTPerson::loadChildRels() const
{
    QList<Relative> rows;
    // One row per link, so a child with two links gets two rows, each worded by its own link type.
    for (const FTPcRel* link : childRels()) {
        FTPerson* child = link->child();
        rows << Relative(child, LinkKinds::childWord(link->pcRelType(), child));
    }
    return rows;
}
