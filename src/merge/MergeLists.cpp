/*
 * Turns one person's links and events into lists for display, changing neither. relatives() first
 * gathers the merge-into person's parents, spouses and children, then walks the other person's
 * links, so that each row can be flagged by a set lookup as it is made. The two event lists start
 * from the same otherEvents() call and share one sort, with marriages added in only one of them.
 */
#include "merge/MergeLists.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/RelationshipWords.h"
#include "model/Relatives.h"

#include "platform/Localizer.h"

#include <QSet>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

Relative row(FTPerson* person, const QString& label, bool shared)
{
    Relative r(person, label);
    if (shared)
        r.setFlags(MergeLists::kSharedRelative);
    return r;
}

// Stable, so events that tie keep the order they were collected in. Without `thenSubtype` an equal
// lDate() is already a tie; with it, subtype() decides first.
void sortByDate(QList<FTEvent*>& events, bool thenSubtype)
{
    std::stable_sort(events.begin(), events.end(), [thenSubtype](const FTEvent* a, const FTEvent* b) {
        if (a->lDate() != b->lDate())
            return a->lDate() < b->lDate();
        return thenSubtype && a->subtype() < b->subtype();
    });
}
}

QList<Relative> MergeLists::relatives(const FTPerson* person, const FTPerson* mergeIntoPerson)
{
    QList<Relative> rows;
    if (!person)
        return rows;
    // One set for each role, because a person who is a child on one side and a spouse on the other
    // is not shared. The sets hold pointers, so only the very same record counts, not a namesake.
    // Without a merge-into person they stay empty and no row is flagged.
    QSet<const FTPerson*> intoParents, intoSpouses, intoChildren;
    if (mergeIntoPerson) {
        for (const FTPcRel* link : mergeIntoPerson->parents())
            intoParents.insert(link->parent());
        for (const FTPerson* spouse : mergeIntoPerson->spouses())
            intoSpouses.insert(spouse);
        for (const FTPcRel* link : mergeIntoPerson->children())
            intoChildren.insert(link->child());
    }
    for (FTPcRel* link : Relatives::sortedParentRels(person)) {
        FTPerson* parent = link->parent();
        Relative r = row(parent, LinkKinds::parentWord(link->pcRelType(), parent), intoParents.contains(parent));
        r.setPcRel(link);
        rows << r;
    }
    for (FTSpouseRel* couple : person->spouseRelsArray()) {
        FTPerson* spouse = couple->partnerOf(person);
        // A couple with no other partner recorded has nobody to show, so it gives no row.
        if (!spouse)
            continue;
        Relative r = row(spouse, RelationshipWords::byGender(spouse, L("Husband"), L("Wife"), L("Spouse")),
            intoSpouses.contains(spouse));
        r.setSpouseRel(couple);
        rows << r;
    }
    for (FTPcRel* link : person->childRels()) {
        FTPerson* child = link->child();
        if (!child)
            continue;
        Relative r = row(child, LinkKinds::childWord(link->pcRelType(), child), intoChildren.contains(child));
        r.setPcRel(link);
        rows << r;
    }
    return rows;
}

QList<FTEvent*> MergeLists::otherEvents(const FTPerson* person)
{
    QList<FTEvent*> events = person ? person->otherEvents() : QList<FTEvent*>();
    sortByDate(events, false);
    return events;
}

QList<FTEvent*> MergeLists::eventsWithMarriages(const FTPerson* person)
{
    if (!person)
        return {};
    // The person's own events go in before those of the couples, and the stable sort keeps them
    // first where date and subtype are both equal.
    QList<FTEvent*> events = person->otherEvents();
    for (const FTSpouseRel* couple : person->spouseRelsArray()) {
        if (FTEvent* marriage = couple->marriage())
            events << marriage;
        events << couple->otherMarriageEvents();
    }
    sortByDate(events, true);
    return events;
}
