#include "diagrams/ParentPlaces.h"

#include "diagrams/CdPerson.h"

#include "platform/Localizer.h"

QList<ParentPlaces::Place> ParentPlaces::of(const QList<Sex>& sexes)
{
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
