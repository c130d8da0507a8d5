#include "gedcom/FTFamily.h"

#include "gedcom/PartnerPlaces.h"

#include "model/FTPerson.h"

FTFamily::FTFamily(FTPerson* parent, FTPerson* spouse, FTSpouseRel* couple) : spouseRel(couple)
{
    const auto sex = [](const FTPerson* p) { return p->isMale() ? 1 : p->isFemale() ? 2 : 0; };
    // Two partners whose sexes do not tell them apart keep the places the file they came from gave them.
    if (couple && parent && spouse && sex(parent) == sex(spouse)) {
        if (FTPerson* first = PartnerPlaces::husbandInFile(*couple)) {
            husband = first;
            wife = first == parent ? spouse : parent;
            return;
        }
    }
    // The man is the husband; of two partners whose sexes say nothing, the first (as the database keeps them).
    const bool parentIsHusband = parent
        && (parent->isMale() || (spouse && !parent->isFemale() && !spouse->isMale()));
    if (parentIsHusband) {
        husband = parent;
        wife = spouse;
    } else {
        husband = spouse;
        wife = parent;
    }
}

void FTFamily::addChild(FTPerson* child, const FTPerson* firstParent, FTPcRel* firstLink, FTPcRel* secondLink)
{
    FTChildRec rec;
    rec.child = child;
    if (firstParent && firstParent == husband) {
        rec.fatherPcRel = firstLink;
        rec.motherPcRel = secondLink;
    } else {
        rec.fatherPcRel = secondLink;
        rec.motherPcRel = firstLink;
    }
    children.append(rec);
}
