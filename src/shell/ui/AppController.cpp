/*
 * Starts the program, connects the model and the alerts to the open documents, and brings it to an
 * end. The constructor sets up the file and new-database panels, awakeFromNib installs the hooks,
 * and the destructor takes them out again. A normal quit goes through terminate, which asks
 * applicationShouldTerminate to save each document before any is closed; terminateAfterFailure
 * skips all that. The terminating flag keeps the no-database window from appearing when the last
 * document closes on the way out.
 */
#include "shell/ui/AppController.h"

#include "shell/AlertHooks.h"
#include "shell/AppStartup.h"
#include "shell/DataFolders.h"
#include "shell/FirstRunDefaults.h"
#include "shell/SystemFlags.h"
#include "shell/ui/AppControllerPrivate.h"
#include "shell/ui/CreateEventTypeIndex.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/NewModelController.h"
#include "shell/ui/NoDatabaseWindow.h"

#include "model/FTMocUndoManager.h"
#include "model/ModelHooks.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/WindowKeys.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {
// Not owned: the constructor sets it and the destructor clears it, so it is null when there is no
// controller.
AppController* g_shared = nullptr;
const QString kMigrateDatabase = QStringLiteral("MigrateDatabase");
}

AppController::AppController()
    : d(std::make_unique<Private>())
{
    g_shared = this;
    // The panels are stored as functions, and panels() hands them out by reference, so they can be
    // replaced by ones that need no user. A cancelled file or folder dialog gives an empty path.
    d->panels.openDatabase = [] {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Open"),
            DataFolders::KinloomDataDirectory(), QStringLiteral("Kinloom databases (*.RezUdu *.rezudu *.REZUDU)"));
    };
    d->panels.chooseFolder = [](const QString& start) {
        return QFileDialog::getExistingDirectory(
            QApplication::activeWindow(), QStringLiteral("Move the KinloomData folder to ..."), start);
    };
    // The three results are written only when the dialog is accepted; on false they are left as
    // they were.
    d->panels.newDatabase = [](QString* modelName, QString* personName, QString* gender) {
        NewModelController dialog(QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *modelName = dialog.modelName();
        *personName = dialog.name().trimmed();
        *gender = dialog.gender();
        return true;
    };
}

AppController::~AppController()
{
    // The flag is set and documentsChanged cleared before the documents close, or closing the last
    // one would bring up a new no-database window.
    d->terminating = true;
    DocumentController& documents = DocumentController::shared();
    documents.documentsChanged = nullptr;
    documents.closeAllDocuments();
    delete d->noDatabaseWindow.data();
    NotificationCenter::defaultCenter().removeObserversOf(this);
    // The hooks go after the documents have closed. Several of them hold this controller, and a
    // call after its end would use a deleted object.
    ModelHooks& hooks = ModelHooks::shared();
    hooks.currentDocumentMoc = nullptr;
    hooks.fileWentBack = nullptr;
    hooks.readsStopped = nullptr;
    hooks.createEventTypeIndex = nullptr;
    hooks.terminate = nullptr;
    AlertHooks::shared().terminate = nullptr;
    AlertHooks::shared().currentDocument = nullptr;
    WindowKeys::setDatabaseUndo(nullptr);
    // Leaves the pointer alone if another controller has taken over since.
    if (g_shared == this)
        g_shared = nullptr;
}

AppController* AppController::shared()
{
    return g_shared;
}

DocumentController& AppController::docController() const
{
    return DocumentController::shared();
}

AppController::Panels& AppController::panels()
{
    return d->panels;
}

// False means that the system is not supported: the user has been told, no hook has been
// installed, and the program should not go on.
bool AppController::awakeFromNib()
{
    if (!SystemFlags::systemIsSupported()) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("System Version = %1\n\nThis version of Kinloom cannot run on this system. Please "
                           "contact us for the latest version")
                .arg(SystemFlags::systemVersionString()));
        return false;
    }
    docController().documentsChanged = [this] { updateNoDatabaseWindow(); };
    AppStartup::ensureDatabaseExists();
    FirstRunDefaults::initialiseUserDefaults();
    // Registered with this controller as owner, which is how removeObserversOf in the destructor
    // finds it.
    NotificationCenter::defaultCenter().addObserver(
        kMigrateDatabase, nullptr,
        [this](const Notification& n) { migrateDatabase(n.userInfo.value(QStringLiteral("path")).toString()); }, this);

    ModelHooks& hooks = ModelHooks::shared();
    // Looks up the document at each call, so the answer follows the front window; null when no
    // document is open.
    hooks.currentDocumentMoc = [] {
        DOvurDocument* doc = DocumentController::shared().currentDocument();
        return doc ? doc->moc() : nullptr;
    };
    hooks.terminate = [this] { terminateAfterFailure(); };
    // The document is found by the address of its database. False tells the caller that no open
    // document holds it, so nobody has dealt with the matter.
    hooks.fileWentBack = [](FTMoc& moc, const QString& reason) {
        for (DOvurDocument* doc : DocumentController::shared().documents()) {
            if (doc->moc() == &moc)
                return doc->fileWentBack(reason);
        }
        return false;
    };
    hooks.readsStopped = [](FTMoc& moc, const QString& reason) {
        for (DOvurDocument* doc : DocumentController::shared().documents())
            if (doc->moc() == &moc)
                doc->readsStopped(reason);
    };
    CreateEventTypeIndex::install();
    // Ctrl+Z and Ctrl+Shift+Z in a window without the Edit menu (one that holds the program until it closes) do
    // what Edit > Undo and Redo do for the database it shows.
    WindowKeys::setDatabaseUndo([this](QWidget* window, bool redo) {
        DOvurDocument* doc = DocumentController::shared().documentOf(window);
        undoOrRedo(doc ? doc : DocumentController::shared().currentDocument(), redo);
    });
    AlertHooks::shared().terminate = [this] { terminateAfterFailure(); };
    // Gives an alert the details of the current database, or nothing when no document is open or
    // it has no database.
    AlertHooks::shared().currentDocument = []() -> std::optional<ExceptionDocumentInfo> {
        DOvurDocument* doc = DocumentController::shared().currentDocument();
        if (!doc || !doc->moc())
            return std::nullopt;
        ExceptionDocumentInfo info;
        info.databaseName = doc->modelName();
        info.recentActions = doc->moc()->undoManager()->undoActionsArray();
        info.lastRefresh = doc->moc()->lastRefreshDate();
        info.sessionStart = doc->moc()->sessionStartDate();
        return info;
    };
    return true;
}

NoDatabaseWindow* AppController::noDatabaseWindow() const
{
    return d->noDatabaseWindow.data();
}

// Shows the window while no document is open and removes it once one is. It runs through
// documentsChanged, so it must be harmless to repeat: an existing window is shown again, not made
// twice.
void AppController::updateNoDatabaseWindow()
{
    const bool none = docController().documents().isEmpty();
    if (none && !d->terminating) {
        if (!d->noDatabaseWindow)
            d->noDatabaseWindow = new NoDatabaseWindow;
        d->noDatabaseWindow->show();
        d->noDatabaseWindow->raise();
    } else if (d->noDatabaseWindow) {
        d->noDatabaseWindow->hide();
        // Deleted later rather than at once, since this may run from an action in that very
        // window. The pointer is cleared straight away so that the next call makes a new window
        // instead of showing the one about to go.
        d->noDatabaseWindow->deleteLater();
        d->noDatabaseWindow = nullptr;
    }
}

// Asks each open document to finish editing and to save, and closes none. The first refusal stops
// the round and returns false, with all the documents still open.
bool AppController::applicationShouldTerminate()
{
    DocumentController& documents = docController();
    if (DOvurDocument* front = documents.currentDocument())
        front->saveFrame();
    const QList<DOvurDocument*> open = documents.documents();
    for (DOvurDocument* doc : open) {
        FTMoc* moc = doc->moc();
        if (!moc)
            continue;
        if (!doc->endEditingForClose()) {
            FTLog(QStringLiteral("Quit cancelled: %1 keeps the person being entered").arg(doc->modelName()));
            // Documents earlier in the round may already have been allowed to drop their changes;
            // as the quit is off, that leave is withdrawn from all of them.
            for (DOvurDocument* answered : open)
                answered->keepChanges();
            return false;
        }
        // These come after editing has ended and before the save below, so anything they change in
        // the database is covered by it.
        moc->saveRecentSources();
        moc->savePlaces();
        // A database whose changes cannot be saved asks; cancelling there keeps the program running, and a
        // "Close Without Saving" given to another database during this quit no longer holds: that database
        // stays open and must save (or ask) when it next closes.
        if (doc->saveOrAskToDiscard() == DOvurDocument::UnsavedChanges::Cancel) {
            FTLog(QStringLiteral("Quit cancelled: %1 could not be saved").arg(doc->modelName()));
            for (DOvurDocument* answered : open)
                answered->keepChanges();
            return false;
        }
    }
    return true;
}

// True means that the program is ending, also when an earlier call began it. The checks that need
// no answer from the user come first, so nobody is asked about saving for a quit that would then
// be refused.
bool AppController::terminate()
{
    if (d->terminating)
        return true;
    // A disc being written would be spoilt: the program goes on until the writing ends.
    if (bBurning) {
        FTLog(QStringLiteral("Quit refused: a disc is being written"));
        return false;
    }
    // A sheet open in any database's window holds work not stored yet (a transcription, a picture's notes), and
    // only the front window's sheet disables the menu item: that window comes to the front and the program goes on.
    for (DOvurDocument* doc : docController().documents())
        if (doc->hasAttachedSheet()) {
            FTLog(QStringLiteral("Quit refused: %1 has a sheet open").arg(doc->modelName()));
            if (QWidget* window = doc->dovurWindow()) {
                window->raise();
                window->activateWindow();
            }
            return false;
        }
    if (!applicationShouldTerminate())
        return false;
    // Set only when every document has agreed, yet before they close, because
    // updateNoDatabaseWindow reads it when the last one goes.
    d->terminating = true;
    docController().closeAllDocuments();
    if (d->noDatabaseWindow) {
        d->noDatabaseWindow->hide();
        d->noDatabaseWindow->deleteLater();
    }
    // Only asks the event loop to stop, so the caller still gets its answer and must be able to
    // return.
    QCoreApplication::quit();
    return true;
}

// Ends the program with exit code 1 without saving or asking, because the failure may have left
// the data unfit to store. The windows are hidden, not closed, which would start the usual
// questions. With the flag set, a later terminate returns true at once.
void AppController::terminateAfterFailure()
{
    d->terminating = true;
    for (DOvurDocument* doc : docController().documents())
        if (QWidget* window = doc->dovurWindow())
            window->hide();
    QCoreApplication::exit(1);
}
