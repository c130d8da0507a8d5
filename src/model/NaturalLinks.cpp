/*
 * Collects a person's parents from the links, with one shared helper that either takes natural
 * links alone or lets links of unknown kind through as well. The ancestor walk first tests whether
 * those extra links would add anybody, and builds a second set only then.
 */
#include "model/NaturalLinks.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/LinkKinds.h"

#include <algorithm>

namespace NaturalLinks {

namespace {
bool isOfUnknownKind(int pcRelType)
{
    return LinkKinds::kindOf(pcRelType) == FTPcRel::kUnknown;
}

void appendParents(const FTPerson* person, QList<FTPerson*>& out, bool open)
{
    // The callers' list may already hold people; remembering where this call starts keeps the sort
    // below from moving them.
    const qsizetype first = out.size();
    for (const FTPcRel* link : person->parents()) {
        if (link->pcRelType() != FTPcRel::kNatural && !(open && isOfUnknownKind(link->intPcRelType())))
            continue;
        FTPerson* parent = link->parent();
        if (parent && !parent->isDeleted())
            out << parent;
    }
    // Descending gender text puts fathers first, and the stable sort keeps link order among
    // equals.
    if (out.size() - first > 1)
        std::stable_sort(out.begin() + first, out.end(),
            [](const FTPerson* a, const FTPerson* b) { return a->gender().compare(b->gender()) > 0; });
}
}

void appendNaturalParents(const FTPerson* person, QList<FTPerson*>& out)
{
    appendParents(person, out, false);
}

void appendNaturalOrOpenParents(const FTPerson* person, QList<FTPerson*>& out)
{
    appendParents(person, out, true);
}

// The result refers to either `natural` or `own`, so both must outlive its use.
const QSet<FTPerson*>& ancestorsAcrossUnknownKinds(
    FTPerson* person, const QSet<FTPerson*>& natural, QSet<FTPerson*>& own)
{
    // The walk across unknown kinds reaches nobody more exactly when no natural ancestor has such a parent.
    const auto hasOpenParent = [](const FTPerson* p) {
        for (const FTPcRel* link : p->parents())
            if (isOfUnknownKind(link->intPcRelType()) && link->parent() && !link->parent()->isDeleted())
                return true;
        return false;
    };
    if (std::none_of(natural.cbegin(), natural.cend(), hasOpenParent))
        return natural;
    own.clear();
    FTPerson::recurseAncestorsSet(own, { person }, true);
    return own;
}

}
