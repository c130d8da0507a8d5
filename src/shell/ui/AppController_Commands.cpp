/*
 * Carries out the application-wide commands: making and opening databases, moving the data folder,
 * backup, checks, saving, undo and redo. A command on a database first gets the front document
 * that has a main window and does nothing without one; documentForCommand adds the end of field
 * editing and, when asked, a save. The new, open and move commands run the replaceable functions
 * in `panels`, where an unset function counts as a cancelled one. newDocument hands its file to
 * openDocumentWithContentsOfURL with its fallbacks, while openDocument goes straight to the
 * document controller and brings in no other database after a failed pick.
 */
#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/DataFolders.h"
#include "shell/DatabaseBackup.h"
#include "shell/ui/AppController.h"

#include "shell/AppStartup.h"
#include "shell/DisplayMsg.h"
#include "shell/NewDatabase.h"
#include "platform/RecentDocuments.h"
#include "shell/ui/AppControllerPrivate.h"
#include "shell/ui/CheckDatabaseIntegrity.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/DownloadLatestRelease.h"
#include "shell/ui/QtBackupPanel.h"

#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"
#include "platform/store/TextMatch.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <algorithm>

namespace {
const QString kDataFolderName = QStringLiteral("KinloomData");

// Whether `folder` is `data` or lies inside it, compared by whole folder names with links resolved: a sibling whose
// name merely begins with the data folder's ("KinloomDataOld") is another folder.
bool isSameOrInside(const QString& folder, const QString& data)
{
    // canonicalFilePath() resolves links but is empty for a path that does not exist; the cleaned
    // absolute path then stands in, so a missing folder is not compared as an empty text.
    auto real = [](const QString& path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
    };
    const QString f = real(folder), d = real(data);
    return f == d || f.startsWith(d + QLatin1Char('/'));
}

// The document of a command that needs a database with its main window.
DOvurDocument* documentWithWindow()
{
    // The current document may be without a main window; it then counts as no document here.
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    return doc && doc->dovurWindow() ? doc : nullptr;
}
}

DOvurDocument* AppController::documentForCommand(bool save)
{
    DOvurDocument* doc = documentWithWindow();
    if (!doc)
        return nullptr;
    // The answer of endEditing() is not looked at, so a refused edit does not hold the command
    // back. undoOrRedo, which has to stop in that case, calls endEditing() itself.
    if (save)
        doc->prepareForCommand();
    else
        doc->endEditing();
    return doc;
}

void AppController::newDocument()
{
    QString modelName, personName, gender;
    if (!d->panels.newDatabase || !d->panels.newDatabase(&modelName, &personName, &gender))
        return;
    // The gender is cut to one capital letter: "female" becomes "F", and an empty text stays
    // empty. The database name loses its outer spaces, while the person's name is passed on as
    // typed.
    const QString path = NewDatabase::create(modelName.trimmed(), personName, gender.toUpper().left(1));
    if (!path.isEmpty())
        openDocumentWithContentsOfURL(path);
}

void AppController::openDocument()
{
    const QString path = d->panels.openDatabase ? d->panels.openDatabase() : QString();
    if (path.isEmpty())
        return;
    // Made absolute first, so that the trash test, the opening and the recent list all work with
    // the same path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (AppStartup::isInTrash(absolute)) {
        DisplayAlert(
            AlertStyle::Warning, QStringLiteral("File %1\n\n was ignored because it is in the Trash").arg(absolute));
        return;
    }
    // A path enters the recent list only after it has opened. An old-model file is offered for
    // conversion at once here, not through the notification queue that
    // openDocumentWithContentsOfURL uses.
    FTMoc::OpenError error;
    if (docController().openDocumentWithContentsOfURL(absolute, true, &error))
        RecentDocuments::noteNewRecentDocument(absolute);
    else if (error.code == FTMoc::kWrongModelVersionErrorCode)
        migrateDatabase(absolute);
}

void AppController::moveDataDirectory()
{
    // An open database may lie in this folder, and moving the folder would leave its path pointing
    // at nothing.
    if (!docController().documents().isEmpty()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("Please close all open databases and try again."));
        return;
    }
    const QString data = DataFolders::KinloomDataDirectory();
    if (data.isEmpty())
        return;
    const QString chosen = d->panels.chooseFolder ? d->panels.chooseFolder(data) : QString();
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absoluteFilePath();
    // Tested before the rename, since a folder cannot be moved into itself. Choosing the data
    // folder itself is refused too, because equal paths count as inside.
    if (isSameOrInside(folder, data)) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("You cannot move the folder to be a sub-folder of itself"));
        return;
    }
    // The folder gets this fixed name in its new place, whatever it was called before: choosing /b
    // gives /b/KinloomData. Choosing the present parent of a folder that already has this name
    // gives the folder itself, which exists and is refused below.
    const QString target = QStringLiteral("%1/%2").arg(folder, kDataFolderName);
    // rename() never replaces an existing folder.
    if (QFileInfo::exists(target) || !QDir().rename(data, target)) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("Unable to move the %1 folder to:\n\n%2").arg(kDataFolderName, target));
        return;
    }
    // Stored only once the rename has worked; after a failure the setting is left as it was, like
    // the folder.
    UserDefaults::standard().setString(QStringLiteral("KinloomDataDirectory"), target);
    // The recent databases moved with the folder.
    QStringList recent = RecentDocuments::paths();
    // mid() keeps the slash after the folder name: with data /a/KinloomData and target
    // /b/KinloomData, /a/KinloomData/smith becomes /b/KinloomData/smith. Paths outside the folder
    // and the order of the list stay as they are.
    for (QString& path : recent)
        if (path.startsWith(data + QLatin1Char('/')))
            path = target + path.mid(data.size());
    UserDefaults::standard().setObject(RecentDocuments::kKey, recent);
    DisplayMsg(QStringLiteral("%1\n\nhas been moved to:\n\n%2").arg(data, target));
}

void AppController::closeCurrentDocument()
{
    // Editing is not ended and nothing is saved at this point; what closing needs is left to
    // performClose().
    if (DOvurDocument* doc = documentWithWindow()) {
        doc->showWindows();
        doc->performClose();
    }
}

void AppController::backupCurrentDatabase()
{
    DOvurDocument* doc = documentForCommand(false);
    if (!doc)
        return;
    // A text that is not empty is the reason for a refusal. It stops the command before the panel
    // is made, so no backup follows a refused save.
    if (const QString refusal = DatabaseBackup::saveBeforeBackup(*doc->moc()); !refusal.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("bkupWarnTitle"), refusal);
        return;
    }
    QtBackupPanel panel;
    DatabaseBackup::backupCurrentModel(*doc->moc(), panel);
}

void AppController::checkDatabaseIntegrity()
{
    DOvurDocument* doc = documentForCommand();
    if (!doc)
        return;
    // The first save of an older database may have put its event-type sheet up: that one comes first.
    if (doc->hasAttachedSheet())
        return;
    doc->beginSheet(new CheckDatabaseIntegrity(doc->moc()));
}

void AppController::metadataFromGedcomLoad()
{
    DOvurDocument* doc = documentWithWindow();
    if (!doc)
        return;
    // A missing entry, or one that is not a map, becomes an empty map here, so both end in the
    // same message.
    const QVariantMap info = doc->moc()->metadata().value(QStringLiteral("GedcomLoadInformation")).toMap();
    if (info.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("No Gedcom Load metadata was found"));
        return;
    }
    const QString dateKey = QStringLiteral("Date Gedcom file was read");
    QStringList keys = info.keys();
    // The date is shown in the title, so its key is left out of the lines below it.
    keys.removeAll(dateKey);
    TextMatch::sortNames(keys);
    QString text = QStringLiteral("\n");
    // arg() with two texts fills both places in one pass, so a "%2" inside a key is shown as it
    // stands.
    for (const QString& key : keys)
        text += QStringLiteral("%1: %2\n\n").arg(key, info.value(key).toString());
    Alerts::displayMsgWithTitle(
        QStringLiteral("The following Gedcom file was loaded on %1").arg(info.value(dateKey).toString()), text);
}

void AppController::printDocument()
{
    DisplayAlert(AlertStyle::Warning, QStringLiteral("Sorry, no print functions yet."));
}

void AppController::promoteToFocalPerson()
{
    DOvurDocument* doc = documentWithWindow();
    if (!doc)
        return;
    UserDefaults& defaults = UserDefaults::standard();
    const QString hintKey = QStringLiteral("promoteToFocalPersonHints");
    // Starting from 0, the count goes to 1 and then 2, so the hint is shown twice. It is counted
    // before the selection is looked at, so a call with nobody selected uses up one showing.
    if (const qlonglong hints = defaults.integerForKey(hintKey); hints < 2) {
        defaults.setInteger(hintKey, hints + 1);
        DisplayMsg(QStringLiteral("You can also promote a person to be the Focal Person by:\n\n Double click on any "
                                  "person\n Ctrl+Click on any person\n Ctrl+Up or Down Arrow keys\n Right click and "
                                  "select \"Promote ...\"\n Using the toolbar Search Field\n Using the toolbar "
                                  "Previous Focal People\n Using the People Index"));
    }
    FTMoc* moc = doc->moc();
    FTPerson* selected = moc->selectedPerson();
    if (!selected)
        return;
    if (selected == moc->focalPerson()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("The Selected Person is already the Focal Person."));
        return;
    }
    // Names the undo step for the change on the next line. The returns above come first, so a
    // command that changes nothing leaves the current action name alone.
    moc->undoManager()->setActionName(
        QStringLiteral("%1 %2").arg(LocalizedString("FocusOn"), BidiText::shownNameWithYears(selected)));
    moc->setFocalPerson(selected);
}

void AppController::saveData()
{
    // What is being typed is stored with the rest; a refused edit stays in its field (its check has said why).
    DOvurDocument* doc = documentForCommand(false);
    if (!doc)
        return;
    // Changes that cannot be saved are not "saved automatically": the user is told why, once.
    if (QString error; !doc->moc()->saveMoc(&error)) {
        doc->tellChangesNotSaved(error);
        return;
    }
    Alerts::displayMsgWithTitle(QStringLiteral("Kinloom automatically saves your data."),
        QStringLiteral("Kinloom will save your data nearly every time you make a change. There is no need to manually "
                       "invoke a save.\n\nIf the power fails you will normally lose nothing more than the changes in "
                       "the current data entry field. If you are working in a pop-up dialog when the power fails then "
                       "you may also lose the changes in other fields that have been edited since you invoked that "
                       "pop-up dialog.\n\nIn Kinloom there is no \"Save As\" menu option - please use \"Backup "
                       "Current Database...\""));
}

void AppController::undo()
{
    undoOrRedo(documentWithWindow(), false);
}

void AppController::redo()
{
    undoOrRedo(documentWithWindow(), true);
}

// The order of the checks matters: the open group is tested before endEditing(), because an edit
// stored while a command is still at work would land inside that command's group.
void AppController::undoOrRedo(DOvurDocument* doc, bool redo)
{
    if (!doc || !doc->dovurWindow())
        return;
    // A command still asking its questions is a step not yet whole: nothing is taken back from inside it.
    if (doc->moc()->undoManager()->explicitGroupingLevel() > 0)
        return;
    // What is being typed becomes a step of its own first: typed text that the step's replay wrote would join the
    // step replayed, and the next redo would lose it. A refused edit stops the undo (its check has said why).
    if (!doc->endEditing())
        return;
    redo ? doc->redo() : doc->undo();
}

void AppController::downloadLatestRelease()
{
    DownloadLatestRelease::showWindow();
}

void AppController::comingSoon(const QString& menuTitle, const QString& itemTitle)
{
    // The three texts go in with one arg() call, so a percent sign in a title is not taken for the
    // place of the next text.
    DisplayAlert(AlertStyle::Warning,
        QStringLiteral("Sorry, but the menu option\n\n\"%1 - %2\" \n\nis not available in this version of %3.")
            .arg(menuTitle, itemTitle, Prompts::kAlertTitle));
}
