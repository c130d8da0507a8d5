/*
 * Creates a second person of the same gender, couples the two and attaches the first one's natural
 * children to the new partner as step children.
 */
#include "editor/SameSexPartnership.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

FTPerson* SameSexPartnership::createPartner(FTPerson* person, const QString& name, FTSpouseRel** couple)
{
    // The duplicate check runs before anything is made, so a refusal adds nothing.
    if (!person || !person->moc() || !FTPerson::checkDuplicateNames(name, person->gender(), person, -2))
        return nullptr;
    FTMoc* moc = person->moc();
    FTPerson* partner = FTPerson::initInMoc(moc, name, person->gender());
    FTSpouseRel* rel = FTSpouseRel::initInMoc(moc);
    rel->addPartnersObject(person);
    rel->addPartnersObject(partner);
    for (FTPerson* child : person->naturalChildren())
        partner->attachChild(child, FTPcRel::kStep, true, nullptr);
    if (couple)
        *couple = rel;
    return partner;
}
