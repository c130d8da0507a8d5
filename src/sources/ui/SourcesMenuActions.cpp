/*
 * Opens the sources windows on a document and ties the sources library to the application's menus,
 * notifications and toolbar. The editor is reached from the menu, from a call that names a
 * database, or from a notification; each route first settles which document is meant and then ends
 * in openEditor. The review, copy and merge commands start from the current document and do
 * nothing when it has no main window. No state is kept here: the menu items, the hook and the
 * observer live in shared application objects, put there by registerMenuItems.
 */
#include "sources/ui/SourcesMenuActions.h"

#include "sources/SourceHooks.h"
#include "sources/ui/ActiveSourceSelect.h"
#include "sources/ui/CloneSources.h"
#include "sources/ui/MergeSourcesFromAnotherDatabase.h"
#include "sources/ui/ReviewSourceReferences.h"
#include "sources/ui/SourcesAddModDel.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "shell/ui/AppController.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/ToolbarController.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QMainWindow>

namespace {
const int kObserverOwner = 0; // the address groups this library's observers
const void* observerOwner()
{
    // Registration and removal must pass the same pointer. The address of a static object stays
    // the same for the whole run, and the value stored there is never read.
    return &kObserverOwner;
}

// Accepts a null document, so callers can pass the result of a lookup straight in.
void openEditor(DOvurDocument* doc, FTSource* source)
{
    if (!doc || !doc->dovurWindow())
        return;
    // Runs before the active source is read and the editor is built, so that both see the database
    // after pending edits have been dealt with.
    doc->prepareForCommand();
    FTMoc* moc = doc->moc();
    doc->beginSheet(new SourcesAddModDel(moc, source ? source : moc->activeSource()));
}
}

DOvurDocument* SourcesMenuActions::documentOf(const FTMoc* moc)
{
    // Databases are matched by address, so two documents with equal contents are still told apart.
    for (DOvurDocument* doc : DocumentController::shared().documents())
        if (doc->moc() == moc)
            return doc;
    return nullptr;
}

void SourcesMenuActions::sourcesAddModDel(FTMoc* moc, FTSource* source)
{
    openEditor(documentOf(moc), source);
}

void SourcesMenuActions::installHooks()
{
    // The document is looked up each time the hook runs, not captured here, so a database whose
    // document has since closed simply finds none and nothing is redrawn.
    SourceHooks::shared().activeSourceChanged = [](FTMoc& moc) {
        // The database's own window: a change in one database never redraws another's button.
        if (DOvurDocument* doc = documentOf(&moc))
            if (ToolbarController* toolbar = doc->toolbarController())
                toolbar->setActiveSourceButtonCell();
    };
}

void SourcesMenuActions::registerMenuItems(AppController& app)
{
    installHooks();
    app.addMenuItem(QStringLiteral("Sources"), QStringLiteral("Add/Edit Sources..."), [] { sourcesAddModDel(); });
    // Named by its stored text, which the advice given when no source is active names too.
    app.addMenuItem(QStringLiteral("Sources"), LocalizedString(QStringLiteral("SourcesMenuActiveSource")),
        [] { activateActiveSource(); });
    app.addMenuItem(
        QStringLiteral("Sources"), QStringLiteral("Review Source Citations..."), [] { reviewSourceReferences(); });
    app.addMenuItem(QStringLiteral("Sources"), QStringLiteral("Copy Sources from Another Database..."),
        [] { cloneSourcesFromAnotherDatabase(); });
    app.addMenuItem(QStringLiteral("Sources"), QStringLiteral("Merge a Source from Another Database..."),
        [] { mergeSourcesFromAnotherDatabase(); });
    // Clears an earlier registration first; otherwise a second call would leave two observers and
    // one notification would open the editor twice.
    removeObservers();
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("SourcesAddModDel"), nullptr, [](const Notification& n) { sourcesAddModDelNotification(n); },
        observerOwner());
}

void SourcesMenuActions::removeObservers()
{
    NotificationCenter::defaultCenter().removeObserversOf(observerOwner());
}

void SourcesMenuActions::sourcesAddModDel(FTSource* source)
{
    openEditor(DocumentController::shared().currentDocument(), source);
}

void SourcesMenuActions::activateActiveSource()
{
    ActiveSourceSelect::selectActiveSource(DocumentController::shared().currentDocument());
}

void SourcesMenuActions::reviewSourceReferences()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    if (!doc || !doc->dovurWindow())
        return;
    doc->endEditing();
    ReviewSourceReferences::run(doc->moc(), doc, nullptr, doc->dovurWindow());
}

void SourcesMenuActions::cloneSourcesFromAnotherDatabase()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    if (!doc || !doc->dovurWindow())
        return;
    doc->prepareForCommand();
    doc->beginSheet(new CloneSources(doc->moc()));
}

void SourcesMenuActions::mergeSourcesFromAnotherDatabase()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    if (!doc || !doc->dovurWindow())
        return;
    doc->prepareForCommand();
    // This window lives on the stack because exec() returns only when it is closed. The copy
    // window above is allocated with new because its sheet outlasts the call.
    MergeSourcesFromAnotherDatabase window(doc->moc(), doc->dovurWindow());
    window.exec();
}

void SourcesMenuActions::sourcesAddModDelNotification(const Notification& notification)
{
    // A notification that names a database with no open document stops at the check below; it does
    // not fall back to the current document, which would show the wrong database.
    DOvurDocument* doc = notification.context ? documentOf(static_cast<const FTMoc*>(notification.context))
                                              : DocumentController::shared().currentDocument();
    if (!doc)
        return;
    // The object is only trusted as a source of this database when it is one.
    FTSource* source = doc->moc()->fetchFirst<FTSource>(
        [&](const FTSource* s) { return static_cast<const void*>(s) == notification.object; });
    // When source is null here, openEditor shows the active source instead.
    openEditor(doc, source);
}
