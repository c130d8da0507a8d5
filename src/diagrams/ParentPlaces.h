#pragma once

#include "model/NaturalParentLimit.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CdPerson;

// Where the natural parents of one person stand in a family diagram: a man in the father's place, a woman in the
// mother's, and a parent of unknown sex in whichever of the two the known sexes left free (the father's first), so
// that a parent of unknown sex is neither a second father nor a second mother. A parent for whom no place is left
// (a second father or mother, a third parent: NaturalParentLimit's refusals) is an extra, which the diagram shows
// among the step parents with a warning.
//
//   const QList<ParentPlaces::Place> places = ParentPlaces::of({ Sex::Unknown, Sex::Female });   // Father, Mother
class ParentPlaces {
public:
    enum Place { Father, Mother, Extra };
    using Sex = NaturalParentLimit::Sex;

    // The place of each parent, in the order given.
    static QList<Place> of(const QList<Sex>& sexes);
    // The place of every natural parent among the boxes of a diagram, each among its own child's natural parents.
    static QHash<const CdPerson*, Place> ofNaturalParents(const std::vector<std::unique_ptr<CdPerson>>& boxes);
    // A box's sex, read from its gender (a ghost box has one too).
    static Sex sexOf(const CdPerson* box);
    // The warning's words for an extra of `sex`: "has more than one natural father." and so on.
    static const char* extraWarningKey(Sex sex);
};
