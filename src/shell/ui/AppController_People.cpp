/*
 * Routes commands about people to the current document's diagram pane or to PeopleCommands, and
 * brings the document's panes up to date after a person is added or attached. Deleting,
 * disconnecting and attaching do nothing when there is no document to act on.
 */
#include "shell/ui/AppController.h"

#include "shell/PeopleCommands.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/PersonEditorPane.h"

#include "model/FTMoc.h"

void AppController::attachingPersonAdvice()
{
    PeopleCommands::attachingPersonAdvice();
}

void AppController::deletePerson()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    // The diagram pane is made together with the document's window, so a document not yet shown
    // has neither.
    if (doc && doc->dovurWindow() && doc->pcd())
        doc->pcd()->deletePerson();
}

void AppController::disconnectPerson()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    if (doc && doc->dovurWindow() && doc->pcd())
        doc->pcd()->disconnectPerson();
}

void AppController::personAdded(DOvurDocument& doc, FTPerson* person, PeopleCommands::AddedAs as)
{
    if (!person)
        return;
    if (PersonEditorPane* editor = doc.pInfoArea())
        editor->showFirstPage();
    // The editor is asked for again after this call, so no pointer to it is carried across the
    // work.
    PeopleCommands::personAdded(person, as);
    // The new person's name is where the user goes on, not the tool bar the sheet leaves the focus to.
    if (PersonEditorPane* editor = doc.pInfoArea())
        editor->focusPersonName();
}

void AppController::attachExistingPersonAsAssociatedPerson(
    const std::function<FTPerson*(FTMoc* moc)>& selectExistingPerson,
    const std::function<void(FTAssociation* made)>& associatedPersonDialog)
{
    DOvurDocument* doc = documentForCommand();
    if (!doc || !selectExistingPerson)
        return;
    FTMoc* moc = doc->moc();
    if (!PeopleCommands::attachExistingPersonAsAssociatedPerson(
            moc, [&] { return selectExistingPerson(moc); }, associatedPersonDialog))
        return;
    // Only a successful attach marks the diagram for a refresh; a false result has already
    // returned above.
    if (doc->pcd())
        doc->pcd()->setRefreshArray(true);
}
