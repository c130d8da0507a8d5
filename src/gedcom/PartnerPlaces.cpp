/*
 * Stores the husband's number in the marriage's extra data under one key, and finds him again by
 * comparing it with the number each partner has now.
 */
#include "gedcom/PartnerPlaces.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include <QCborMap>

void PartnerPlaces::mark(FTEvent* marriage, const FTPerson* husband)
{
    if (marriage && husband)
        marriage->setExtraDataValue(QLatin1String(kKey), husband->numericId());
}

FTPerson* PartnerPlaces::husbandInFile(const FTSpouseRel& couple)
{
    const FTEvent* marriage = couple.marriage();
    if (!marriage)
        return nullptr;
    // An unmarked marriage gives an undefined value here, which is no integer, so it ends in null
    // below.
    const QCborValue number = marriage->extraDataMap().value(QLatin1String(kKey));
    if (!number.isInteger())
        return nullptr;
    // By the number the person had when the file was read: one the two share says nothing.
    FTPerson* found = nullptr;
    for (FTPerson* partner : couple.partners()) {
        if (partner->numericId() != number.toInteger())
            continue;
        if (found)
            return nullptr;
        found = partner;
    }
    // Still null when neither partner has the stored number, as when the husband was renumbered
    // after mark().
    return found;
}
