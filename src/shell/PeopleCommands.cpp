#include "shell/PeopleCommands.h"

#include "shell/DisplayMsg.h"

#include "model/BidiText.h"
#include "model/FTAssociation.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/store/UndoStep.h"

bool PeopleCommands::personAdded(FTPerson* person, AddedAs as)
{
    if (!person || !person->context())
        return false;
    auto* moc = static_cast<FTMoc*>(person->context());
    // The add itself is one undo step; choosing the new person is another, named for it: undoing the choice keeps
    // the person.
    const bool focal = as == AddedAs::Unconnected;
    const UndoStep step(moc,
        QStringLiteral("%1 %2").arg(
            LocalizedString(focal ? "FocusOn" : "Select"), BidiText::shownNameWithYears(person)));
    if (focal)
        moc->setFocalPerson(person);
    else
        moc->setSelectedPerson(person);
    return true;
}

FTAssociation* PeopleCommands::attachExistingPersonAsAssociatedPerson(FTMoc* moc,
    const std::function<FTPerson*()>& selectExistingPerson,
    const std::function<void(FTAssociation* made)>& associatedPersonDialog)
{
    if (!moc || !selectExistingPerson)
        return nullptr;
    FTPerson* chosen = selectExistingPerson();
    FTPerson* focal = moc->focalPerson();
    // Nobody chosen, or the focal person with himself: there is nothing to associate.
    if (!chosen || chosen == focal)
        return nullptr;
    FTAssociation* association = FTAssociation::initInMoc(moc);
    association->setFromPerson(focal);
    association->setToPerson(chosen);
    if (associatedPersonDialog)
        associatedPersonDialog(association);
    return association;
}

void PeopleCommands::attachingPersonAdvice()
{
    DisplayMsg(LocalizedString(QStringLiteral("AttachingPersonAdvice")));
}
