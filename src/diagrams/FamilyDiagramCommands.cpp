/*
 * Carries out the family diagram's menu commands. popupMenu collects the state from the host and
 * the hooks and has DiagramMenuBuilder make the menu; perform takes the chosen item and passes its
 * object to the one method for its action. Many of those methods check their arguments, ask
 * DiagramHooks whether the window they need is available and then call it, while deleting, citing
 * a source, cloning an event and changing a project view work on the model directly. The host
 * supplies the database and is told through setRefreshArray when the diagram has to be rebuilt.
 */
#include "diagrams/FamilyDiagramCommands.h"

#include "diagrams/CdLayout.h"
#include "diagrams/CdPerson.h"
#include "diagrams/DiagramHooks.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTProjectView.h"
#include "model/RelativeDialogs.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/UndoStep.h"

namespace {
// Being in an unnamed namespace, this does not clash with the helper of the same name in
// DiagramMenuBuilder.cpp.
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

DiagramHooks& hooks()
{
    return DiagramHooks::shared();
}

// The attach dialogs belong to the person editor; the model opens them through RelativeDialogs.
RelativeDialogs* attachDialogs()
{
    // On null the user has already been told, so callers simply return. They use the result only
    // as a yes or no; the dialogs themselves are opened through methods of FTPerson.
    RelativeDialogs* dialogs = RelativeDialogs::current();
    if (!dialogs)
        DiagramHooks::sayNotAvailable(L("AttachExistingPersonWindow"));
    return dialogs;
}

int birthYear(const FTPerson* person)
{
    // A person without a birth event gives 0, the value attachFromPerson takes as having no usable
    // year.
    return person->birth() ? person->birth()->year() : 0;
}
}

FamilyDiagramCommands::FamilyDiagramCommands(Host& host)
    : m_host(host)
{
}

DiagramMenu FamilyDiagramCommands::popupMenu(CdPerson* box) const
{
    DiagramMenuBuilder::FamilyState state;
    state.moc = m_host.moc();
    state.openDatabases = m_host.openDatabases();
    // This hook is optional: without it the count stays 0 and the builder shows the paste item
    // disabled.
    if (hooks().imagesOnClipboard)
        state.imagesOnClipboard = hooks().imagesOnClipboard(state.moc);
    return DiagramMenuBuilder::familyMenu(box, state);
}

void FamilyDiagramCommands::perform(const DiagramMenuItem& item)
{
    // Null for items that carry a box, an event, a copy request or nothing.
    FTPerson* person = item.person();
    // A menu opened over a box that an undo has since taken away acts on nobody.
    const CdPerson* box = item.box() ? item.box() : (item.copyRequest() ? item.copyRequest()->targetCdPerson : nullptr);
    // The item was filled when the menu opened, so its person is checked again now, whether held
    // directly or through a box. An empty slot has a box but no person and passes, as it must for
    // attaching and copying.
    if ((person && person->isDeleted()) || (box && box->person() && box->person()->isDeleted()))
        return;
    // Actions of the hierarchy diagram, and None, reach the default and do nothing. The cases that
    // need a box read it from the item again because the local one is const.
    switch (item.action) {
    case Action::SaveCdDiagram:
        return saveCdDiagram();
    case Action::DisplayScratchPad:
        return displayScratchPad();
    case Action::PeopleIndexWindow:
        return peopleIndexWindow();
    case Action::SetUserPreferences:
        return setUserPreferences();
    case Action::AttachExistingPersonAsChild:
        return attachExistingPersonAsChild(person);
    case Action::AttachExistingPersonAsParent:
        return attachExistingPersonAsParent(person);
    case Action::AttachExistingPersonAsSpouse:
        return attachExistingPersonAsSpouse(person);
    case Action::AttachExistingPersonAsSameSexSpouse:
        return attachExistingPersonAsSameSexSpouse(person);
    case Action::AttachExistingPersonAsAssociatedPerson:
        return attachExistingPersonAsAssociatedPerson(person);
    case Action::AddAssociatedPerson:
        return addAssociatedPerson(person);
    case Action::AddSameSexSpouse:
        return addSameSexSpouse(person);
    case Action::DisconnectPerson:
        return disconnectPerson(person);
    case Action::HelpForChangeGender:
        return helpForChangeGender(person);
    case Action::DeletePerson:
        return deletePerson(item.box());
    case Action::PromoteToFocalPerson:
        return promoteToFocalPerson(person);
    case Action::InvokeAssociatedPersonDialogFor:
        return invokeAssociatedPersonDialogFor(item.box());
    case Action::AttachPersonToActiveSource:
        return attachPersonToActiveSource(person);
    case Action::AddPersonToProjectView:
        return addPersonToProjectView(person);
    case Action::ActiveEventClone:
        return activeEventClone(item.event());
    case Action::TodoAdd:
        return todoAdd();
    case Action::InvokeHierarchyDiagram:
        return invokeHierarchyDiagram(person);
    case Action::MergeSelectedPersonFromAnotherDatabase:
        return mergeSelectedPersonFromAnotherDatabase(person);
    case Action::Paste:
        return paste(person);
    case Action::AttachExistingPerson:
        return attachExistingPerson(item.box());
    // The request is null when the menu had nobody to copy; the method then shows instructions.
    case Action::CopyPersonFromOtherModel:
        return copyPersonFromOtherModel(item.copyRequest());
    default:
        return;
    }
}

// ---- Deleting and disconnecting --------------------------------------------------------------------------------

void FamilyDiagramCommands::deletePerson(CdPerson* box)
{
    FTMoc* moc = m_host.moc();
    FTPerson* p = box ? box->person() : nullptr;
    if (!moc || !p || p->isDeleted())
        return;
    FTModelDefaults* defaults = moc->modelDefaults();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Put together before the deletion, while the person's name and years can still be read.
    const QString undoName = QStringLiteral("%1 %2").arg(L("Delete"), BidiText::shownNameWithYears(p));

    // There are two ways to delete. An unconnected focal person goes without a question, but a
    // successor has to be found first. Anyone else, including a focal person who still has
    // relatives, goes only after the user confirms.
    if (p == defaults->focalPerson() && p->isUnconnected()) {
        // The focal person before this one is the first choice. It is turned down if missing,
        // deleted or the very person being deleted, and then the first other person in the
        // database is taken.
        FTPerson* next = m_host.previousFocalPerson();
        if (!next || next == p || next->isDeleted()) {
            next = moc->firstPersonInDatabaseWhoIsNot(p);
            // Nothing has been posted or changed yet, so returning here leaves the database as it
            // was.
            if (!next) {
                DisplayAlert(AlertStyle::Warning, QStringLiteral("You cannot delete the last person in the database"));
                return;
            }
            DisplayMsg(QStringLiteral("Deleting %1, The next Focal Person wil be = %2")
                           .arg(BidiText::shownNameOf(p), BidiText::shownNameOf(next)));
        }
        // Every view lets go of the person (this diagram drops its boxes) before it goes.
        center.post(QStringLiteral("PersonToBeDeleted"), p, moc);
        // The step lasts to the end of this branch, which groups the new focus, the new selection
        // and the deletion under one undo name.
        const UndoStep step(moc, undoName);
        // Focus and selection move first, so that neither still points at the person when the
        // object is deleted.
        moc->setFocalPerson(next);
        moc->setSelectedPerson(next);
        moc->deleteObject(p);
    } else {
        // Read before the question: its event loop may rebuild the diagram, and the box with it.
        FTPerson* owner = box->owner() ? box->owner()->person() : nullptr;
        // Cleared so that no later line can use a box that the question's event loop may have
        // destroyed.
        box = nullptr;
        // A refusal ends the command before any view has been told and before the undo step opens.
        if (!FTPerson::confirmDeletionOfPerson(p))
            return;
        {
            // The inner block closes the undo step before the database is saved and the views are
            // refreshed.
            const UndoStep step(moc, undoName);
            // The selection moves only if it was on this person: to the person whose box this one
            // hung from, or to the focal person if there was no such owner. This goes through the
            // host, unlike the branch above, which sets the database directly.
            if (p == defaults->selectedPerson())
                m_host.setSelectedPerson(owner ? owner : defaults->focalPerson());
            center.post(QStringLiteral("PersonToBeDeleted"), p, moc);
            moc->deleteObject(p);
        }
        moc->saveMoc();
        center.post(QStringLiteral("RefreshAllViews"), nullptr, moc);
    }
    // Both ways of deleting end here; the early returns skip it because they changed nothing.
    m_host.setRefreshArray(true);
}

void FamilyDiagramCommands::disconnectPerson(FTPerson* person)
{
    if (!person || !m_host.moc())
        return;
    // A hook is called only once isAvailable has accepted it, the pattern the commands below
    // follow too. The second argument is the localized name of the window.
    if (DiagramHooks::isAvailable(hooks().disconnectPerson, L("DisconnectPersonWindow")))
        hooks().disconnectPerson(person);
}

// ---- Attaching existing people ---------------------------------------------------------------------------------

void FamilyDiagramCommands::attachExistingPerson(CdPerson* emptySlot)
{
    // The slot must still be empty and must hang from a box, since it is the owner, not the slot,
    // that gets the new relative.
    if (!emptySlot || emptySlot->person() || !emptySlot->owner())
        return;
    FTPerson* owner = emptySlot->owner()->person();
    if (!owner)
        return;
    RelativeDialogs* dialogs = attachDialogs();
    if (!dialogs)
        return;
    // The slot's level says what the newcomer becomes to the owner. The default covers parents,
    // matching the word emptySlotMenu puts in the title.
    switch (emptySlot->ancLevel()) {
    case CdPerson::kSpouse:
        owner->invokeAttachExistingPersonAsSpouseDialog(false);
        break;
    case CdPerson::kChild:
        owner->invokeAttachExistingPersonAsChildDialog();
        break;
    default:
        owner->invokeAttachExistingPersonAsParentDialog();
        break;
    }
}

// The common body of the four attach commands for a person already shown; they differ only in the
// action they pass. Slots go through attachExistingPerson instead.
void FamilyDiagramCommands::attachFromPerson(FTPerson* person, Action which)
{
    if (!person)
        return;
    // The birth year is asked for before any dialog opens. A birth in 1850 passes; a person with
    // no birth event counts as 0 and gets the alert.
    if (birthYear(person) == 0) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("Please enter a birth date for %1 and try again.\n\nAn approximate birth year all that "
                           "is really needed. You may enter an approximate year by prefixing it with about, "
                           "abt, circa or c")
                .arg(BidiText::shownNameOf(person)));
        return;
    }
    if (!attachDialogs())
        return;
    switch (which) {
    case Action::AttachExistingPersonAsChild:
        person->invokeAttachExistingPersonAsChildDialog();
        break;
    case Action::AttachExistingPersonAsParent:
        person->invokeAttachExistingPersonAsParentDialog();
        break;
    case Action::AttachExistingPersonAsSpouse:
        person->invokeAttachExistingPersonAsSpouseDialog(false);
        break;
    // Of the four actions passed in, only the same-sex spouse is left for the default. It opens
    // the same dialog as the spouse case, with true in place of false.
    default:
        person->invokeAttachExistingPersonAsSpouseDialog(true);
        break;
    }
}

void FamilyDiagramCommands::attachExistingPersonAsChild(FTPerson* person)
{
    attachFromPerson(person, Action::AttachExistingPersonAsChild);
}

void FamilyDiagramCommands::attachExistingPersonAsParent(FTPerson* person)
{
    attachFromPerson(person, Action::AttachExistingPersonAsParent);
}

void FamilyDiagramCommands::attachExistingPersonAsSpouse(FTPerson* person)
{
    attachFromPerson(person, Action::AttachExistingPersonAsSpouse);
}

void FamilyDiagramCommands::attachExistingPersonAsSameSexSpouse(FTPerson* person)
{
    attachFromPerson(person, Action::AttachExistingPersonAsSameSexSpouse);
}

void FamilyDiagramCommands::addAssociatedPerson(FTPerson* person)
{
    if (!person)
        return;
    if (DiagramHooks::isAvailable(hooks().addAssociatedPerson, L("AddAssociatedPersonWindow")))
        hooks().addAssociatedPerson(person);
}

void FamilyDiagramCommands::attachExistingPersonAsAssociatedPerson(FTPerson* person)
{
    if (!person)
        return;
    if (DiagramHooks::isAvailable(hooks().attachExistingPersonAsAssociatedPerson, L("AttachAssociatedPersonWindow")))
        hooks().attachExistingPersonAsAssociatedPerson(person);
}

void FamilyDiagramCommands::addSameSexSpouse(FTPerson* person)
{
    if (!person || !DiagramHooks::isAvailable(hooks().addSameSexPartner, L("AddSameSexPartnerWindow")))
        return;
    hooks().addSameSexPartner(person);
    // The rebuild is requested whatever happened in the window, as its outcome is not read here.
    m_host.setRefreshArray(true);
}

void FamilyDiagramCommands::copyPersonFromOtherModel(const CdCopyRequest* request)
{
    // The same command serves two menu items. With a request it copies; without one it explains
    // the steps.
    if (request) {
        // A request with any part missing is dropped without a message, because the hook is handed
        // all four.
        if (!request->sourcePerson || !request->targetCdPerson || !request->sourceDocument
            || !request->targetDocument)
            return;
        if (!DiagramHooks::isAvailable(hooks().copyPersonFromOtherModel, L("CopyPersonWindow")))
            return;
        hooks().copyPersonFromOtherModel(request->sourcePerson, request->targetCdPerson, request->sourceDocument,
                                         request->targetDocument);
        m_host.setRefreshArray(true);
        return;
    }
    // Offered while a copy cannot be made yet: how to make one.
    const qsizetype open = m_host.openDatabases().size();
    // Two is the right number, source and target. With four open, extra is 2 and the text says
    // that 4 are open and 2 must be closed; with three open, extra is 1 and the singular form
    // applies.
    if (open > 2) {
        const qsizetype extra = open - 2;
        DisplayAlert(AlertStyle::Warning,
            Counted::form(extra, QStringLiteral("You currently have %2 databases open and %1 database must be closed for "
                                                "this function to work.|You currently have %2 databases open and %1 "
                                                "databases must be closed for this function to work."))
                .arg(open));
    }
    // Reached with or without the alert above, so the steps are shown whenever there was no
    // request.
    Alerts::displayMsgWithTitle(QStringLiteral("To copy a person from another database"),
        QStringLiteral(
            "Step 1. Open a second (source) database and select the person to be copied.  The Selected Person in the "
            "source database must have a birth year - an approximate year will do.\n\nStep 2. In the target "
            "database double click on the person to whom you want to attach the source person.  The Selected "
            "Person in the target database must also have a birth year - an approximate year will do.\n\nStep 3. "
            "In the target database Right Click on the ghost box where the source person is to be inserted. It may "
            "be a ghost box for a child, a spouse or a parent.\n\nStep 4. Decide which of the source person's "
            "Ancestors (or Descendants) you want included in the copy.\n\nStep 5. Execute the copy.\n\n"));
}

// ---- Sources, events, project views ----------------------------------------------------------------------------

void FamilyDiagramCommands::attachPersonToActiveSource(FTPerson* person)
{
    FTMoc* moc = m_host.moc();
    if (!moc || !person)
        return;
    // Read now rather than taken from the menu item, which carries only the person.
    FTSource* source = moc->activeSource();
    if (!source) {
        // Both the user's yes and an available window are needed. Whatever the answer, this call
        // returns without citing the person, since it has no source to cite.
        if (Alerts::askToActivateSource() && DiagramHooks::isAvailable(hooks().sourcesWindow, L("SourcesWindow")))
            hooks().sourcesWindow(moc);
        return;
    }
    person->addReferenceToSource(source);
}

void FamilyDiagramCommands::activeEventClone(FTEvent* event)
{
    FTMoc* moc = m_host.moc();
    // The event may have been deleted since the menu opened. Only events of type
    // OtherPersonalEvent are cloned; others end the command without a message.
    if (!moc || !event || event->isDeleted() || event->type() != FTEvent::OtherPersonalEvent)
        return;
    // The clone goes to the selected person, who need not be the one whose box was clicked.
    FTPerson* selected = moc->modelDefaults()->selectedPerson();
    if (!selected || selected->isDeleted())
        return;
    FTEvent* clone = FTEvent::cloneEvent(event, selected);
    if (!clone)
        return;
    // The source references are copied in a separate step after the event, and the message appears
    // only if there were some.
    if (const int n = clone->cloneSourceRefsfromEvent(event))
        DisplayMsg(Counted::text(n, "CitationsAlsoCloned"));
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, moc);
    m_host.showEventInEditor(clone);
}

void FamilyDiagramCommands::addPersonToProjectView(FTPerson* person)
{
    FTMoc* moc = m_host.moc();
    FTProjectView* view = moc ? moc->projectView() : nullptr;
    if (!person || !view)
        return;
    // A view with a root person works out its members by itself, so adding or removing by hand is
    // refused before anything changes.
    if (view->rootPersonInAncestralView()) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("You cannot manually add people to an Ancestral View.\n\nAn Ancestral View is "
                           "calculated automatically for the ancestors of the root person."));
        return;
    }
    // One command goes both ways: a person on the stored list is taken off, and anyone else is put
    // on.
    if (view->storedPersons().contains(person))
        view->removePersonsObject(person);
    else
        view->addPersonsObject(person);
    m_host.setRefreshArray(true);
}

// ---- Windows ---------------------------------------------------------------------------------------------------

void FamilyDiagramCommands::invokeHierarchyDiagram(FTPerson* person)
{
    if (person && DiagramHooks::isAvailable(hooks().hierarchyDiagram, L("HierarchyDiagramWindow")))
        hooks().hierarchyDiagram(person, true);
}

void FamilyDiagramCommands::invokePcRelDialog(FTPerson* parent, FTPerson* child)
{
    // The dialog is about the link between the two, so both ends must be given.
    if (!parent || !child || !DiagramHooks::isAvailable(hooks().pcRelTypeDialog, L("PcRelTypeDialogWindow")))
        return;
    hooks().pcRelTypeDialog(parent, child);
    m_host.setRefreshArray(true);
}

void FamilyDiagramCommands::invokeFamilyDialog(FTPerson* person, FTPerson* spouse)
{
    if (!person || !spouse)
        return;
    // Tested here directly, not with attachDialogs(), so that the message names the family dialog
    // rather than the attach window.
    if (!RelativeDialogs::current()) {
        DiagramHooks::sayNotAvailable(L("FamilyDialogWindow"));
        return;
    }
    person->invokeFamilyDialogForSpouse(spouse);
    m_host.setRefreshArray(true);
}

void FamilyDiagramCommands::invokeAssociatedPersonDialogFor(CdPerson* box)
{
    // The box holds the associated person and its owner the person they are associated with.
    // Without both ends there is no association to edit, so an empty or ownerless box does
    // nothing.
    FTPerson* associated = box ? box->person() : nullptr;
    FTPerson* owner = box && box->owner() ? box->owner()->person() : nullptr;
    if (!associated || !owner
        || !DiagramHooks::isAvailable(hooks().associatedPersonDialog, L("AssociatedPersonWindow")))
        return;
    hooks().associatedPersonDialog(associated, owner);
    m_host.setRefreshArray(true);
}

void FamilyDiagramCommands::displayPersonalTimeline()
{
    DisplayAlert(AlertStyle::Warning, QStringLiteral("This function is not yet available"));
}

void FamilyDiagramCommands::editDefaultImageForPerson(FTPerson* person)
{
    if (!person)
        return;
    const QList<FTPicture*> pictures = person->picturesArray();
    // The position is kept in the layout's picture state, apart from the person's list, so it may
    // not fit this list and is checked below. With two pictures only 0 and 1 pass; with none,
    // nothing does.
    const int at = m_host.cdLayout().pictureState().gPicNum;
    if (at < 0 || at >= pictures.size())
        return;
    if (DiagramHooks::isAvailable(hooks().pictureEditor, L("PictureEditorWindow")))
        hooks().pictureEditor(person, pictures[at]);
}

void FamilyDiagramCommands::paste(FTPerson* person)
{
    FTMoc* moc = m_host.moc();
    if (!moc || !person
        || !DiagramHooks::isAvailable(hooks().addPicturesFromClipboard, L("ClipboardPicturesWindow")))
        return;
    // Three outcomes have to be told apart: no value means the clipboard held no images, an empty
    // list means that all were refused, and otherwise the list holds the pictures added.
    const std::optional<QList<FTPicture*>> taken = hooks().addPicturesFromClipboard(person);
    // Turns a missing value into an empty list for the branches below. That is why taken is tested
    // first: by the list alone, an empty clipboard would look like a refusal.
    const QList<FTPicture*> added = taken.value_or(QList<FTPicture*>());
    // Posted in every case, and before any message or window opens.
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), person, moc);
    if (!taken) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("No images found in clipboard."));
    } else if (added.isEmpty()) {
        // All refused: the user has been told why, once.
    } else if (added.size() == 1) {
        // A single picture is taken straight on to its title and then the editor. The two windows
        // are checked separately, so the editor can still open when the title window is not
        // available.
        FTPicture* picture = added.first();
        if (DiagramHooks::isAvailable(hooks().pictureTitle, L("PictureTitleWindow")))
            hooks().pictureTitle(picture, picture, person);
        if (DiagramHooks::isAvailable(hooks().pictureEditor, L("PictureEditorWindow")))
            hooks().pictureEditor(picture->owner() ? picture->owner() : person, picture);
    } else {
        // For two or more pictures no editor opens; one message gives the number and the person.
        DisplayMsg(Counted::form(added.size(), QStringLiteral("%1 image/sound file added to %2|%1 image/sound files added "
                                                             "to %2"))
                       .arg(BidiText::shownNameOf(person)));
    }
}

void FamilyDiagramCommands::saveCdDiagram()
{
    // The database is tested first, so without one the window is not even asked about.
    // displayScratchPad and peopleIndexWindow work the same way.
    if (FTMoc* moc = m_host.moc(); moc && DiagramHooks::isAvailable(hooks().saveDiagram, L("SaveDiagramWindow")))
        hooks().saveDiagram(moc);
}

void FamilyDiagramCommands::showMe(CdPerson* box)
{
    // An empty slot has no person and shows nothing.
    FTPerson* person = box ? box->person() : nullptr;
    if (person)
        Alerts::showMe(
            BidiText::shownNameWithYears(person), BidiText::shownDescriptionOf(person, FTPerson::SummaryAll));
}

void FamilyDiagramCommands::helpForChangeGender(FTPerson* person)
{
    // Only shows advice, with the person's name set between two localized texts; the person is not
    // changed.
    if (person)
        Alerts::displayMsgWithTitle(L("ChangeGenderTitle"),
            QStringLiteral("%1 \"%2\" %3")
                .arg(L("ChangeGenderInfo1"), BidiText::shownNameOf(person), L("ChangeGenderInfo2")));
}

void FamilyDiagramCommands::displayScratchPad()
{
    if (FTMoc* moc = m_host.moc(); moc && DiagramHooks::isAvailable(hooks().scratchPad, L("ScratchPadWindow")))
        hooks().scratchPad(moc);
}

void FamilyDiagramCommands::peopleIndexWindow()
{
    if (FTMoc* moc = m_host.moc(); moc && DiagramHooks::isAvailable(hooks().peopleIndex, L("PeopleIndexWindow")))
        hooks().peopleIndex(moc);
}

void FamilyDiagramCommands::setUserPreferences()
{
    // Unlike the windows above, this one needs no database.
    if (DiagramHooks::isAvailable(hooks().preferences, L("PreferencesWindow")))
        hooks().preferences();
}

void FamilyDiagramCommands::todoAdd()
{
    FTMoc* moc = m_host.moc();
    // The menu item carries no person, so the note goes to whoever is selected now; with nobody
    // selected nothing happens.
    FTPerson* selected = moc ? moc->modelDefaults()->selectedPerson() : nullptr;
    if (selected && DiagramHooks::isAvailable(hooks().todoAdd, L("ToDoWindow")))
        hooks().todoAdd(selected);
}

void FamilyDiagramCommands::mergeSelectedPersonFromAnotherDatabase(FTPerson* person)
{
    if (person
        && DiagramHooks::isAvailable(hooks().mergeSelectedPersonFromAnotherDatabase, L("MergePersonWindow")))
        hooks().mergeSelectedPersonFromAnotherDatabase(person);
}

void FamilyDiagramCommands::promoteToFocalPerson(FTPerson* person)
{
    // The checks hold for direct calls too, not only for those through perform. The focus is moved
    // through the host, whereas deletePerson sets it on the database inside its undo step.
    if (person && !person->isDeleted() && m_host.moc())
        m_host.setFocalPerson(person);
}
