/*
 * Creates, finds and deletes the associations between people, keeping each change to the database
 * within one undo step. Input is checked before a step is opened, so a refused call changes
 * nothing. Deleting also deals with people left without links, which is why it removes the
 * association first and looks at its two ends afterwards.
 */
#include "editor/AssociatedPeople.h"

#include "model/BidiText.h"

#include "model/FTAssociation.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/UndoStep.h"

#include "shell/Alerts.h"

FTPerson* AssociatedPeople::addAssociatedPerson(FTMoc* moc, const QString& name, const QString& gender,
                                                const QString& description, const QString& notes)
{
    if (!moc)
        return nullptr;
    // A name of blanks would make a nameless person.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("EmptyNameTryAgain"));
        return nullptr;
    }
    // Typed "m" becomes "M" before it is compared, so the localised short forms have to be in
    // capitals to match.
    const QString letter = gender.trimmed().toUpper();
    if (letter != LocalizedString("MaleShort") && letter != LocalizedString("FemaleShort")) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("GenderQualification"));
        return nullptr;
    }
    const UndoStep step(moc, QStringLiteral("%1 %2").arg(LocalizedString("AddAssociated"), BidiText::shownName(trimmed)));
    FTPerson* person = FTPerson::initInMoc(moc, trimmed, letter);
    FTAssociation* association = FTAssociation::initInMoc(moc);
    // The focal person is the "from" end, which deleteAssociation() asks about first.
    association->setFromPerson(moc->focalPerson());
    association->setToPerson(person);
    association->setFromRelationship(description.trimmed());
    association->setNotes(notes.trimmed());
    return person;
}

FTAssociation* AssociatedPeople::associationBetween(const FTPerson* first, const FTPerson* second)
{
    if (!first || !second)
        return nullptr;
    // Only the first person's associations are searched, but both directions are tested, so one
    // made from the second person to the first is found too. Deleted ones still in the array are
    // passed over.
    for (FTAssociation* a : first->assocPersonsArray())
        if (!a->isDeleted()
            && ((a->fromPerson() == first && a->toPerson() == second)
                || (a->toPerson() == first && a->fromPerson() == second)))
            return a;
    return nullptr;
}

int AssociatedPeople::deleteAssociation(FTAssociation* association)
{
    if (!association || association->isDeleted())
        return 0;
    // The database and both ends are read while the association still exists, because they are
    // needed after it is deleted.
    FTMoc* moc = association->moc();
    FTPerson* to = association->toPerson();
    FTPerson* from = association->fromPerson();
    // The association and the people deleted with it are one step, whatever the questions between.
    const UndoStep step(moc, LocalizedString("DeleteAssociation"));
    moc->deleteObject(association);
    int deleted = 0;
    for (FTPerson* person : {from, to}) {
        // Tested anew for each person, after the association and perhaps the other person are
        // gone. isDeleted() also stops a second deletion when both ends are the same person.
        if (!person || person->isDeleted() || !person->isUnconnected() || person == moc->focalPerson())
            continue;
        const QString name = BidiText::shownNameWithYears(person);
        const QString question = QStringLiteral("%1\n\n%2\n\n%3")
                                     .arg(LocalizedString("ConfirmDelete1"), name, LocalizedString("ConfirmDelete2"));
        if (!Alerts::askBeforeDeleting(question, LocalizedString("Yes"), LocalizedString("No")))
            continue;
        // Posted before the deletion, so that observers are told while the person still exists.
        NotificationCenter::defaultCenter().post(QStringLiteral("PersonToBeDeleted"), person, moc);
        moc->deleteObject(person);
        ++deleted;
    }
    return deleted;
}
