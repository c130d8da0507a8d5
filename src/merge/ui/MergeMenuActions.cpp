/*
 * Ties the merge windows to the rest of the program. registerMenuItems adds the menu commands, and
 * install fills the hooks through which the diagrams and the shell reach this code without naming
 * its windows. The commands either take their document from AppController or find it by comparing
 * each open document's moc() with the database concerned.
 */
#include "merge/ui/MergeMenuActions.h"

#include "merge/DuplicatePeopleSearch.h"
#include "merge/ui/CompareAndMergeController.h"
#include "merge/ui/CopyPersonFromOtherModel.h"
#include "merge/ui/DuplicatePeople.h"
#include "merge/ui/MergeIntoSelectedPerson.h"
#include "merge/ui/MergeTwoPeople.h"

#include "diagrams/CdPerson.h"
#include "diagrams/DiagramHooks.h"

#include "shell/MergeCommands.h"
#include "shell/ui/AppController.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/QtBackupPanel.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include <QMainWindow>

void MergeMenuActions::registerMenuItems(AppController& app)
{
    const QString menu = QStringLiteral("Merge");
    app.addMenuItem(menu, QStringLiteral("Compare and Merge..."), [] { compareAndMerge(); });
    app.addMenuItem(menu, QStringLiteral("Merge a Person from Another Database..."),
        [] { mergeSelectedPersonFromAnotherDatabase(); });
    app.addMenuItem(menu, QStringLiteral("Merge Two People..."), [] { mergeTwoPeopleWithinTheCurrentDatabase(); });
    app.addMenuItem(QStringLiteral("People"), QStringLiteral("Find Duplicate People..."), [] { findDuplcatePeople(); });
}

void MergeMenuActions::install()
{
    // Plain assignments that replace whatever the hooks held, so a second call changes nothing.
    MergeCommands::namesakes() = &DuplicatePeopleSearch::namesakesOf;
    DiagramHooks::shared().copyPersonFromOtherModel = &MergeMenuActions::copyPersonFromOtherModel;
    DiagramHooks::shared().mergeSelectedPersonFromAnotherDatabase
        = [](FTPerson* person) { mergeSelectedPersonFromAnotherDatabase(person); };
}

void MergeMenuActions::copyPersonFromOtherModel(FTPerson* sourcePerson, CdPerson* targetBox, FTMoc*, FTMoc* target)
{
    // The person to copy onto is reached through the box's owner, so each link of that chain is
    // tested before it is followed below.
    if (!sourcePerson || !targetBox || !targetBox->owner() || !targetBox->owner()->person())
        return;
    // Stays null when no open document holds the target database; the dialog then has no parent.
    QWidget* mainWindow = nullptr;
    for (DOvurDocument* doc : DocumentController::shared().documents())
        if (doc->moc() == target)
            mainWindow = doc->dovurWindow();
    CopyPersonFromOtherModel window(sourcePerson, targetBox->owner()->person(), targetBox->ancLevel(),
                                    targetBox->pcRelType(), mainWindow);
    // The window is given only the panel's address, so the panel has to stay in scope until exec()
    // returns.
    QtBackupPanel panel;
    window.setBackupPanel(&panel);
    window.exec();
}

void MergeMenuActions::findDuplcatePeople()
{
    if (DOvurDocument* doc = AppController::documentForCommand(true))
        doc->beginSheet(new DuplicatePeople(doc->moc()));
}

void MergeMenuActions::compareAndMerge()
{
    // Passes the maker, not a window: makeCompareAndMerge needs a document to build one.
    AppController::compareAndMerge(&MergeMenuActions::makeCompareAndMerge);
}

// Null for a document without a database, so the caller has to test the result.
QWidget* MergeMenuActions::makeCompareAndMerge(DOvurDocument& doc)
{
    FTMoc* moc = doc.moc();
    return moc ? new CompareAndMergeController(moc, moc->modelName()) : nullptr;
}

// A given person decides the document, through the database it belongs to. Without one the
// command's document is used, and the window falls back to that database's selected person.
void MergeMenuActions::mergeSelectedPersonFromAnotherDatabase(FTPerson* person)
{
    DOvurDocument* doc = nullptr;
    if (person) {
        // The diagram's box may be in any open document's window, not only the current one.
        for (DOvurDocument* d : DocumentController::shared().documents())
            if (d->moc() == person->moc() && d->dovurWindow())
                doc = d;
        if (doc)
            doc->prepareForCommand();
    } else {
        doc = AppController::documentForCommand();
    }
    // Also null when the person's database has no open document with a window; nothing opens then.
    FTMoc* moc = doc ? doc->moc() : nullptr;
    if (!moc)
        return;
    doc->addChildWindow(new MergeIntoSelectedPerson(moc, moc->modelName(), person));
}

void MergeMenuActions::mergeTwoPeopleWithinTheCurrentDatabase()
{
    AppController::mergeTwoPeopleWithinTheCurrentDatabase(&MergeMenuActions::makeMergeTwoPeople);
}

// Returns null without a database. When no open document matches, the dialog is still made, but
// with no parent to be centred on.
QDialog* MergeMenuActions::makeMergeTwoPeople(FTMoc* moc, const QList<FTPerson*>& candidates)
{
    if (!moc)
        return nullptr;
    // Over the database's own window, centred on it.
    QWidget* parent = nullptr;
    for (DOvurDocument* d : DocumentController::shared().documents())
        if (d->moc() == moc)
            parent = d->dovurWindow();
    return new MergeTwoPeople(moc, candidates, parent);
}
