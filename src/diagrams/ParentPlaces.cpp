/*
 * Shares out the father's and mother's places among the natural parents of each child.
 * ofNaturalParents() groups a diagram's boxes by the box they hang from and reads each parent's
 * sex with sexOf(); of() then decides on the sexes alone, without knowing of boxes. Nothing is
 * kept between calls, so the result depends just on the boxes given and their order.
 */
#include "diagrams/ParentPlaces.h"

#include "diagrams/CdPerson.h"
#include "model/FTPcRel.h"

#include "platform/Localizer.h"

QList<ParentPlaces::Place> ParentPlaces::of(const QList<Sex>& sexes)
{
    // Each parent starts as Extra, so one who finds both suitable places taken needs no further
    // step.
    QList<Place> places(sexes.size(), Extra);
    bool fatherTaken = false;
    bool motherTaken = false;
    // The men and women first, each in the place of their sex; then the parents of unknown sex in what is free.
    for (qsizetype i = 0; i < sexes.size(); ++i) {
        if (sexes[i] == Sex::Male && !fatherTaken) {
            places[i] = Father;
            fatherTaken = true;
        } else if (sexes[i] == Sex::Female && !motherTaken) {
            places[i] = Mother;
            motherTaken = true;
        }
    }
    // Unknown, Male, Unknown gives Mother, Father, Extra: the man took the father's place in the
    // first pass, though he stands second.
    for (qsizetype i = 0; i < sexes.size(); ++i) {
        if (sexes[i] != Sex::Unknown)
            continue;
        if (!fatherTaken) {
            places[i] = Father;
            fatherTaken = true;
        } else if (!motherTaken) {
            places[i] = Mother;
            motherTaken = true;
        }
    }
    return places;
}

ParentPlaces::Sex ParentPlaces::sexOf(const CdPerson* box)
{
    if (!box)
        return Sex::Unknown;
    // A box holds its gender as the localised letter, so it is compared with the same localised
    // strings; other text counts as unknown.
    if (box->gender() == LocalizedString(QStringLiteral("MaleShort")))
        return Sex::Male;
    if (box->gender() == LocalizedString(QStringLiteral("FemaleShort")))
        return Sex::Female;
    return Sex::Unknown;
}

const char* ParentPlaces::extraWarningKey(Sex sex)
{
    switch (sex) {
    case Sex::Male:
        return "manyNatDads";
    case Sex::Female:
        return "manyNatMums";
    case Sex::Unknown:
        break;
    }
    return "manyNatParents";
}

QHash<const CdPerson*, ParentPlaces::Place> ParentPlaces::ofNaturalParents(
    const std::vector<std::unique_ptr<CdPerson>>& boxes)
{
    QHash<const CdPerson*, QList<CdPerson*>> parentsOf;
    // A box without an owner is left out, as there is no child to group it under.
    for (const auto& box : boxes)
        if (box->ancLevel() >= 1 && box->pcRelType() == FTPcRel::kNatural && box->owner())
            parentsOf[box->owner()] << box.get();
    QHash<const CdPerson*, Place> places;
    for (auto it = parentsOf.cbegin(); it != parentsOf.cend(); ++it) {
        QList<Sex> sexes;
        for (const CdPerson* parent : it.value())
            sexes << sexOf(parent);
        const QList<Place> placed = of(sexes);
        // of() answers in the order it was asked, so index i means the same parent in both lists.
        for (qsizetype i = 0; i < placed.size(); ++i)
            places.insert(it.value()[i], placed[i]);
    }
    return places;
}
