/*
 * Lets a test run a diagram command and read back what it did. SetUp() ties the host to the
 * fixture's database and layout, and swaps the shared hooks for empty ones and the relatives'
 * dialogs for recording ones. A command then changes the database through the host, or calls a
 * hook that adds a line to `windows`. The hooks stay empty until the test calls installWindows(),
 * and TearDown() puts the saved ones back.
 */
#pragma once

// The family diagram's commands over a small database: a host that stands in for the view, and the windows of
// other subsystems (DiagramHooks, RelativeDialogs) recorded as lines "<window> <names>" instead of opened.

#include "DiagramFixture.h"
#include "../model/RecordingRelativeDialogs.h"

#include "diagrams/DiagramHooks.h"
#include "diagrams/FamilyDiagramCommands.h"

#include "model/FTModelDefaults.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPicture.h"

// The view's side of the commands: the selection and focus go straight to the database.
struct RecordingHost : FamilyDiagramCommands::Host {
    // Null until the fixture's SetUp() fills in both pointers; the host owns neither.
    FTMoc* database = nullptr;
    CdLayout* layout = nullptr;
    FTPerson* previous = nullptr;
    QList<FTMoc*> open;
    QList<FTEvent*> eventsShown;
    int refreshes = 0;

    FTMoc* moc() const override { return database; }
    CdLayout& cdLayout() override { return *layout; }
    void setSelectedPerson(FTPerson* p) override { database->setSelectedPerson(p); }
    void setFocalPerson(FTPerson* p) override { database->setFocalPerson(p); }
    // Adds 1 for true and 0 for false, so only real requests for a refresh are counted.
    void setRefreshArray(bool refresh) override { refreshes += refresh; }
    FTPerson* previousFocalPerson() override { return previous; }
    // A test that leaves `open` empty has just its own database open. One that fills it has to
    // list that database as well if it should count as open.
    QList<FTMoc*> openDatabases() const override { return open.isEmpty() ? QList<FTMoc*> {database} : open; }
    void showEventInEditor(FTEvent* event) override { eventsShown << event; }
};

class DiagramCommandsFixture : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // Without registration undoName() would have no action of the command to report.
        moc->undoManager()->enableUndoRegistration();
        options.showGhostOutlines = true; // the empty slots of a spouse and a child
        host.database = moc.get();
        host.layout = &layout;
        // Copied before the next line empties the shared hooks, or TearDown() would have nothing
        // to restore.
        savedHooks = DiagramHooks::shared();
        DiagramHooks::shared() = DiagramHooks();
        RelativeDialogs::install(&dialogs);
    }
    void TearDown() override
    {
        // The installed pointer leads to a member of this fixture, so it is taken out before the
        // fixture is destroyed.
        RelativeDialogs::install(nullptr);
        DiagramHooks::shared() = savedHooks;
        DiagramFixture::TearDown();
    }

    static QString nameOf(const FTPerson* p) { return RecordingDialogs::nameOf(p); }

    // Every window of DiagramHooks, each adding a line to `windows` when opened.
    void installWindows()
    {
        DiagramHooks& h = DiagramHooks::shared();
        // Makes a hook for a window that takes one person. The hook keeps its own copy of
        // `window`, a pointer to a string literal, so it stays good after installWindows() has
        // returned.
        auto one = [this](const char* window) {
            return [this, window](FTPerson* p) { windows << QStringLiteral("%1 %2").arg(window, nameOf(p)); };
        };
        auto ofDatabase = [this](const char* window) {
            return [this, window](FTMoc* m) { windows << QStringLiteral("%1 %2").arg(window, m->modelName()); };
        };
        h.pcRelTypeDialog = [this](FTPerson* a, FTPerson* b) { windows << "pcRelType " + nameOf(a) + " " + nameOf(b); };
        h.disconnectPerson = one("disconnect");
        h.associatedPersonDialog = [this](FTPerson* a, FTPerson* b) {
            windows << "association " + nameOf(a) + " " + nameOf(b);
        };
        h.addSameSexPartner = one("sameSexPartner");
        h.addAssociatedPerson = one("addAssociated");
        h.attachExistingPersonAsAssociatedPerson = one("attachAssociated");
        h.pictureEditor = [this](FTManagedObject* owner, FTPicture* picture) {
            windows << "pictureEditor " + nameOf(dynamic_cast<FTPerson*>(owner)) + " " + picture->name();
        };
        h.pictureTitle = [this](FTPicture*, FTPicture* picture, FTPerson* p) { windows << "pictureTitle " + picture->name() + " " + nameOf(p); };
        // Read when the hook is called, so a test can change clipboardImages after
        // installWindows().
        h.imagesOnClipboard = [this](FTMoc*) { return clipboardImages; };
        // Three outcomes, chosen by clipboardImages: 0 gives no list at all, a negative number an
        // alert and an empty list, and 2 adds "Pasted 1" and "Pasted 2" to the person.
        h.addPicturesFromClipboard = [this](FTPerson* p) -> std::optional<QList<FTPicture*>> {
            if (clipboardImages == 0)
                return std::nullopt;
            // Offered and refused: the intake tells why itself.
            if (clipboardImages < 0) {
                DisplayAlert(AlertStyle::Critical, QStringLiteral("Refused for want of room"));
                return QList<FTPicture*>();
            }
            QList<FTPicture*> added;
            for (int i = 0; i < clipboardImages; ++i) {
                added << FTPicture::initInMoc(moc.get(), QString(), p);
                added.back()->setName(QStringLiteral("Pasted %1").arg(i + 1));
            }
            return added;
        };
        h.copyPersonFromOtherModel = [this](FTPerson* p, CdPerson* box, FTMoc* from, FTMoc* to) {
            // The box is recorded by its level, which tells a spouse's slot from a child's even
            // when the box has no person to name.
            windows << QStringLiteral("copy %1 %2 %3 %4").arg(nameOf(p)).arg(box->ancLevel()).arg(from->modelName(), to->modelName());
        };
        h.mergeSelectedPersonFromAnotherDatabase = one("merge");
        h.sourcesWindow = ofDatabase("sources");
        h.todoAdd = one("todo");
        h.scratchPad = ofDatabase("scratchPad");
        h.peopleIndex = ofDatabase("peopleIndex");
        h.preferences = [this] { windows << "preferences"; };
        h.hierarchyDiagram = [this](FTPerson* p, bool ancestors) {
            // The flag is written as a number: 1 for ancestors, 0 otherwise.
            windows << QStringLiteral("hierarchy %1 %2").arg(nameOf(p)).arg(ancestors);
        };
        h.saveDiagram = ofDatabase("saveDiagram");
    }

    QString undoName() const { return moc->undoManager()->undoActionName(); }

    // Declared before `commands`, which is built from it: members are constructed in this order
    // and destroyed in the reverse one.
    RecordingHost host;
    FamilyDiagramCommands commands {host};
    RecordingDialogs dialogs;
    DiagramHooks savedHooks;
    QStringList windows;
    int clipboardImages = 0;
};
