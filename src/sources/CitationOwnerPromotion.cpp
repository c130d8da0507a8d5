/*
 * Follows a citation to the person behind it, through its event and couple where needed, and makes
 * that person focal.
 */
#include "sources/CitationOwnerPromotion.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

#include "shell/Alerts.h"

FTPerson* CitationOwnerPromotion::promoteToFocalPerson(FTSourceRel* citation)
{
    if (!citation || citation->isDeleted() || !citation->moc())
        return nullptr;
    FTPerson* person = nullptr;
    FTManagedObject* owner = citation->owner();
    if (auto* p = dynamic_cast<FTPerson*>(owner)) {
        person = p;
    } else if (auto* event = dynamic_cast<FTEvent*>(owner)) {
        FTManagedObject* eventOwner = event->owner();
        if (auto* p = dynamic_cast<FTPerson*>(eventOwner)) {
            person = p;
        } else if (auto* couple = dynamic_cast<FTSpouseRel*>(eventOwner)) {
            FTPerson* husband = couple->husband();
            FTPerson* wife = couple->wife();
            // Checked before asking, since the question names both partners.
            if (!husband || !wife)
                return nullptr;
            // Yes picks the husband, any other answer the wife.
            person = Alerts::displayYesNoQuery(LocalizedString(QStringLiteral("promoteHusbandOrWife")),
                         husband->firstName(), wife->firstName())
                ? husband
                : wife;
        }
    }
    // Still null when the owner is neither a person nor an event, or the event's owner neither a
    // person nor a couple; the focal person then stays.
    if (person)
        citation->moc()->setFocalPerson(person);
    return person;
}
