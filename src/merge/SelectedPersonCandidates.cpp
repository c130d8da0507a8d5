/*
 * Lists the people of another database who match the selected person, then picks the row to start
 * on. search() compares folded names, while preselected() compares the unfolded text with years,
 * so a listed person need not qualify.
 */
#include "merge/SelectedPersonCandidates.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/store/TextMatch.h"

#include "platform/store/ReleasingWalk.h"

#include <algorithm>

QList<FTPerson*> SelectedPersonCandidates::search(FTMoc* otherMoc, const FTPerson* selectedPerson)
{
    if (!otherMoc || !selectedPerson)
        return {};
    // Names are alike as copying and the duplicates search see them (TextMatch::foldName()).
    const QString name = TextMatch::foldName(selectedPerson->name());
    const QString gender = selectedPerson->gender();
    // The gender is the cheaper test: the name is folded for every person it meets.
    ReleasingWalk walk(*otherMoc);
    QList<FTPerson*> people = otherMoc->fetch<FTPerson>([&](const FTPerson* p) {
        walk.releasePoint();
        return p->gender() == gender && TextMatch::like(TextMatch::foldName(p->name()), name, TextMatch::Exact);
    });
    // The one walk serves both passes, since making the sort texts reads the people again.
    TextMatch::sortByName(people, [&walk](const FTPerson* p) {
        walk.releasePoint();
        return p->nameWithBirthAndDeathYears();
    });
    return people;
}

int SelectedPersonCandidates::preselected(const QList<FTPerson*>& candidates, const FTPerson* selectedPerson)
{
    if (!selectedPerson)
        return -1;
    const QString wanted = selectedPerson->nameWithBirthAndDeathYears();
    int found = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (candidates[i]->nameWithBirthAndDeathYears() != wanted)
            continue;
        // A second match ends the scan: if rows 0 and 2 both match, found is 0 when i reaches 2,
        // and the answer is -1.
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}
