#include "model/FTPerson.h"

#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"
#include "model/RelativesHierarchy.h"

#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"

#include <algorithm>

QSet<FTPerson*> FTPerson::peopleInKinship(int steps, const std::function<void(int)>& progress)
{
    QSet<FTPerson*> people { this };
    if (progress)
        progress(0);
    // Level by level, each person met once, over the links the relatives tree follows (all but step links). Only
    // who is reached counts here: no path is labelled and no list put in order, which on a whole database is most
    // of the work.
    QList<FTPerson*> level { this };
    // Many steps reach most of a large file; the walk keeps only pointers to the people it met.
    ReleasingWalk releasing(*context());
    for (int step = 1; step <= steps && !level.isEmpty(); ++step) {
        if (progress)
            progress(step * 100 / steps);
        QList<FTPerson*> next;
        // A far end deleted, or of another database, is no relative to walk to (the lists the windows read delete
        // such a link; a walk only reads).
        const auto take = [&](FTPerson* p) {
            if (p && !p->isDeleted() && p->context() == context() && !people.contains(p)) {
                people.insert(p);
                next << p;
            }
        };
        for (FTPerson* person : std::as_const(level)) {
            releasing.releasePoint();
            for (const FTPcRel* link : person->parents())
                if (link->intPcRelType() != FTPcRel::kStep)
                    take(link->parent());
            for (const FTSpouseRel* couple : person->spouseRels())
                take(couple->partnerOf(person));
            for (const FTPcRel* link : person->children())
                if (link->intPcRelType() != FTPcRel::kStep)
                    take(link->child());
        }
        level = std::move(next);
    }
    if (progress)
        progress(0);
    return people;
}

void FTPerson::addLevelToHierarchy(RelativesHierarchy* node, int level, QSet<FTPerson*>& peopleSet)
{
    if (!node)
        return;
    // Depth first, in the order of the nodes, without recursion.
    QList<RelativesHierarchy*> stack { node };
    while (!stack.isEmpty()) {
        RelativesHierarchy* current = stack.takeLast();
        const QList<RelativesHierarchy*> below = current->nextGenArray(peopleSet);
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            if ((*it)->level() < level)
                stack << *it;
    }
}
