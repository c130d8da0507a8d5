/*
 * Gives lower layers the means to open the editor's pages and dialogs through page factories,
 * function hooks and the RelativeDialogs interface. One installer registers the pages and the
 * editor pane, another fills the relationship entries, and a matching call takes those entries
 * back out. When a command arrives, its hook builds a dialog for the people given, runs it and,
 * where the caller needs an answer, reads the choice from the dialog before it goes. The commands
 * that add a person work through a sheet on the document's window instead, and report the new
 * person from the sheet's finished signal.
 */
#include "editor/ui/PersonEditorSetup.h"

#include "editor/ui/AddAssociatedPerson.h"
#include "editor/ui/AddChildController.h"
#include "editor/ui/AddParentController.h"
#include "editor/ui/AddSameSexPartner.h"
#include "editor/ui/AddUnconnectedPersonController.h"
#include "editor/ui/AttachChildController.h"
#include "editor/ui/AttachParentController.h"
#include "editor/ui/AssociatedPersonDialog.h"
#include "editor/ui/AttachSpouseController.h"
#include "editor/ui/DisconnectPerson.h"
#include "editor/ui/FamilyDialogController.h"
#include "editor/ui/InfoAreaController.h"
#include "editor/ui/InfoArea_Events.h"
#include "editor/ui/InfoArea_Family.h"
#include "editor/ui/InfoArea_Family2.h"
#include "editor/ui/InfoArea_Hierarchy.h"
#include "editor/ui/InfoArea_Notes.h"
#include "editor/ui/InfoArea_Pictures.h"
#include "editor/ui/InfoArea_Self.h"
#include "editor/ui/InfoArea_Story.h"
#include "editor/ui/NotesDialog.h"
#include "editor/ui/PcRelTypeController.h"
#include "editor/ui/SelectExistingPerson.h"
#include "editor/ui/SelectSpouseController.h"

#include "diagrams/DiagramHooks.h"

#include "shell/ui/AppController.h"

#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"

#include "model/FTPerson.h"
#include "model/ModelHooks.h"
#include "model/RelativeDialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

namespace {
// The dialogs the family database opens while it adds and attaches relatives, each run modally.
class EditorRelativeDialogs : public RelativeDialogs {
public:
    void addChild(FTPerson* child) override
    {
        AddChildController dialog;
        dialog.setPPerson(child);
        dialog.run();
    }
    void addParent(FTPerson* child, FTPerson* parent, int pcRelType, FTPerson* spouse) override
    {
        // The database comes from the parent, not from the child, so a null parent gives the
        // dialog a null database. The people and the link type are set before run(), which hands
        // control to the user.
        AddParentController dialog(parent ? parent->moc() : nullptr);
        dialog.setPParent(parent);
        dialog.setPChild(child);
        dialog.setPSpouse(spouse);
        dialog.setParentToChildPcRelType(pcRelType);
        dialog.run();
    }
    void attachExistingPersonAsChild(FTPerson* parent) override
    {
        AttachChildController dialog;
        dialog.setParentPerson(parent);
        dialog.run();
    }
    void attachExistingPersonAsParent(FTPerson* child) override
    {
        AttachParentController dialog(child ? child->moc() : nullptr);
        dialog.setChild(child);
        dialog.run();
    }
    // The spouse of the database's focal person, whoever the command was given on.
    void attachExistingPersonAsSpouse(FTPerson* person, bool sameSex) override
    {
        // The person serves here only to find the database; the dialog is not told who was
        // clicked.
        AttachSpouseController dialog(person ? person->moc() : nullptr, sameSex);
        dialog.run();
    }
    void family(FTPerson* person, FTPerson* spouse) override
    {
        FamilyDialogController dialog(person, spouse, person ? person->moc() : nullptr);
        dialog.run();
    }
    // The front database's person editor.
    bool isShowingFamilyPage() const override
    {
        // Asks the hook that installPersonEditor() sets. Until it is set the answer is false, as
        // it is when no document is in front, because the hook then gives an empty identifier.
        const auto& page = ModelHooks::shared().personEditorPage;
        return page && page() == QLatin1String("pFamily2");
    }
};

// Finds the open document that holds a database by comparing addresses; null when none of the open
// documents has it.
DOvurDocument* documentOf(const FTMoc* moc)
{
    for (DOvurDocument* doc : DocumentController::shared().documents())
        if (doc->moc() == moc)
            return doc;
    return nullptr;
}

EditorRelativeDialogs& relationshipDialogs()
{
    // Made at the first call and kept until the program ends, so the pointer handed to
    // RelativeDialogs::install() stays valid and uninstallRelationshipDialogs() can recognise it
    // by its address.
    static EditorRelativeDialogs dialogs;
    return dialogs;
}
}

// Each page is registered under its identifier with a function that makes a new page when asked.
// The identifiers are also compared elsewhere: isShowingFamilyPage() looks for "pFamily2", so
// renaming that page here means changing it there too.
void installPersonEditor()
{
    // One line per page.
    InfoAreaController::setPageFactory(QStringLiteral("pSelf"), [](InfoAreaController&) { return new InfoArea_Self; });
    InfoAreaController::setPageFactory(QStringLiteral("pNotes"), [](InfoAreaController&) { return new InfoArea_Notes; });
    InfoAreaController::setPageFactory(QStringLiteral("pComments"),
                                       [](InfoAreaController&) { return new InfoArea_Comments; });
    InfoAreaController::setPageFactory(QStringLiteral("pStory"), [](InfoAreaController&) { return new InfoArea_Story; });
    InfoAreaController::setPageFactory(QStringLiteral("pPictures"),
                                       [](InfoAreaController&) { return new InfoArea_Pictures; });
    InfoAreaController::setPageFactory(QStringLiteral("pEvents"), [](InfoAreaController&) { return new InfoArea_Events; });
    InfoAreaController::setPageFactory(QStringLiteral("pFamily2"), [](InfoAreaController&) { return new InfoArea_Family2; });
    InfoAreaController::setPageFactory(QStringLiteral("pRelatives"),
                                       [](InfoAreaController&) { return new InfoArea_Relatives; });
    InfoAreaController::setPageFactory(QStringLiteral("pFamily"), [](InfoAreaController&) { return new InfoArea_Family; });
    // Ancestors and descendants share one page class; the flag tells it which of the two it shows.
    InfoAreaController::setPageFactory(QStringLiteral("pAncestors"),
                                       [](InfoAreaController&) { return new InfoArea_Hierarchy(true); });
    InfoAreaController::setPageFactory(QStringLiteral("pDescendants"),
                                       [](InfoAreaController&) { return new InfoArea_Hierarchy(false); });

    DOvurDocument::setPersonEditorFactory([](DOvurDocument&) { return new InfoAreaController; });
    // The document is looked up at each call, so the answer follows the user from one window to
    // another. Without a document, or with a pane that is not an InfoAreaController, it is an
    // empty string.
    ModelHooks::shared().personEditorPage = [] {
        DOvurDocument* doc = DocumentController::shared().currentDocument();
        auto* editor = doc ? qobject_cast<InfoAreaController*>(doc->pInfoArea()) : nullptr;
        return editor ? editor->visiblePageIdentifier() : QString();
    };
    // The notes dialog of the hierarchy diagram's details window.
    DiagramHooks::shared().notesDialog = [](FTPerson* person, const QString& initialTab) {
        // The dialog lives on the stack, so it exists only until present() returns; a presentation
        // that returned while the window was still up would destroy it.
        NotesDialog dialog;
        dialog.setOwner(person, initialTab, false);
        dialog.present(NotesWindow::Modal, QApplication::activeWindow());
    };
}

void installRelationshipDialogs()
{
    RelativeDialogs::install(&relationshipDialogs());
    DiagramHooks& hooks = DiagramHooks::shared();
    hooks.pcRelTypeDialog = [](FTPerson* parent, FTPerson* child) {
        PcRelTypeController dialog(parent, child);
        dialog.run();
    };
    hooks.addSameSexPartner = [](FTPerson* person) {
        AddSameSexPartner dialog(person ? person->moc() : nullptr, person, nullptr);
        dialog.run();
    };
    // The spouse is read after run() has returned and before the dialog is destroyed at the end of
    // the function.
    hooks.selectSpouse = [](FTPerson* person) {
        SelectSpouseController dialog(person);
        dialog.run();
        return dialog.spouse();
    };
    // With an open window the dialog becomes a sheet: it is made on the heap because it has to
    // outlive this call, and prepareForCommand() comes before it is built. Without a document
    // window it runs as a dialog on the stack. A null person opens nothing.
    hooks.disconnectPerson = [](FTPerson* person) {
        DOvurDocument* doc = person ? documentOf(person->moc()) : nullptr;
        if (doc && doc->dovurWindow()) {
            doc->prepareForCommand();
            doc->beginSheet(new DisconnectPerson(person));
        } else if (person) {
            DisconnectPerson dialog(person);
            dialog.run();
        }
    };
    hooks.associatedPersonDialog = [](FTPerson* associated, FTPerson* person) {
        AssociatedPersonDialog dialog(associated, person);
        dialog.run();
    };
    // The menu's commands: the association is always made from the focal person.
    hooks.addAssociatedPerson = [](FTPerson*) { addAssociatedPerson(); };
    hooks.attachExistingPersonAsAssociatedPerson = [](FTPerson*) { attachExistingPersonAsAssociatedPerson(); };
}

void uninstallRelationshipDialogs()
{
    // Withdraws the dialogs only while they are still the installed ones; if something else was
    // installed since, that stays.
    if (RelativeDialogs::current() == &relationshipDialogs())
        RelativeDialogs::install(nullptr);
    DiagramHooks& hooks = DiagramHooks::shared();
    // These are the seven hooks that installRelationshipDialogs() sets, and a hook added there
    // needs its line here. The notesDialog hook is left alone, since installPersonEditor() set it.
    hooks.pcRelTypeDialog = nullptr;
    hooks.addSameSexPartner = nullptr;
    hooks.selectSpouse = nullptr;
    hooks.disconnectPerson = nullptr;
    hooks.associatedPersonDialog = nullptr;
    hooks.addAssociatedPerson = nullptr;
    hooks.attachExistingPersonAsAssociatedPerson = nullptr;
}

void registerPersonEditorMenuItems(AppController& controller)
{
    // The actions capture nothing, so each finds its document when the item is chosen, not when
    // the menu is built.
    controller.addMenuItem(QStringLiteral("People"), QStringLiteral("Add Unconnected Person..."), [] { addUnconnectedPerson(); });
    controller.addMenuItem(QStringLiteral("People"), QStringLiteral("Add Associated Person..."), [] { addAssociatedPerson(); });
    controller.addMenuItem(QStringLiteral("People"), QStringLiteral("Attach Existing Person as Associated Person..."),
                           [] { attachExistingPersonAsAssociatedPerson(); });
}

void addAssociatedPerson()
{
    DOvurDocument* doc = AppController::documentForCommand();
    if (!doc)
        return;
    auto* sheet = new AddAssociatedPerson(doc->moc());
    QPointer<DOvurDocument> document(doc);
    // The sheet is the context of the connection, so the function cannot run after the sheet is
    // gone. The document is held by a QPointer because it may be closed first, and then nothing is
    // reported. QDialog emits finished for accepting and cancelling alike, so personAdded()
    // receives whatever person() answers in either case.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, document] {
        if (document)
            AppController::personAdded(*document, sheet->person(), PeopleCommands::AddedAs::Associated);
    });
    doc->beginSheet(sheet);
}

void attachExistingPersonAsAssociatedPerson()
{
    // Supplies the two dialogs as functions and leaves their order to AppController: the first
    // lets the user choose a person from the database and returns the choice, the second opens on
    // the association made from it.
    AppController::attachExistingPersonAsAssociatedPerson(
        [](FTMoc* moc) {
            SelectExistingPerson dialog(moc);
            dialog.run();
            return dialog.selectedPerson();
        },
        [](FTAssociation* made) {
            AssociatedPersonDialog dialog(made);
            dialog.run();
        });
}

void addUnconnectedPerson()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    if (!doc || !doc->dovurWindow())
        return;
    // Comes before the sheet is made, so that the sheet starts from the state the document is in
    // once it is ready for the command.
    doc->prepareForCommand();
    auto* sheet = new AddUnconnectedPersonController(doc->moc());
    QPointer<DOvurDocument> document(doc);
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, document] {
        if (document)
            AppController::personAdded(*document, sheet->person(), PeopleCommands::AddedAs::Unconnected);
    });
    doc->beginSheet(sheet);
}
