/*
 * Builds the menu bar of a window and decides which of its items are enabled. createMainMenu makes
 * the fixed menus first, then adds the items kept by addMenuItem, and last ties each menu to
 * validateMenu, so added items fall under the same rules. The kept items are read while a bar is
 * being made, so a later addMenuItem call does not reach bars that exist already. Menus are
 * matched by object name and the rules are given an item's shown title, so changing one of these
 * texts can change what is matched.
 */
#include "shell/ui/AppController.h"

#include "shell/MenuRules.h"
#include "shell/MenuTitles.h"
#include "platform/RecentDocuments.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/AppControllerPrivate.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/VersionMigrationController.h"

#include "platform/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QUrl>
#include <QWidget>

namespace {
// The object name that marks the quit item, so that validateMenu can point it out to MenuRules
// without relying on its title.
const QString kTerminateAction = QStringLiteral("terminate");

// The item goes before `before`, or at the end without one.
QAction* addItem(QMenu* menu, const QString& title, std::function<void()> action, const QKeySequence& shortcut = {},
                 const char* icon = nullptr, QAction* before = nullptr)
{
    // The menu owns the item, so clearing or deleting the menu deletes the item too.
    auto* item = new QAction(title, menu);
    menu->insertAction(before, item);
    if (icon)
        item->setIcon(themeIcon(QString::fromLatin1(icon)));
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    // The item is also the context of the connection, which therefore ends with it. An empty
    // function gives an item that does nothing when chosen.
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] {
        if (action)
            action();
    });
    return item;
}

// The text fields' own editing commands, sent to whichever widget has the keyboard.
void sendToFocusWidget(const char* member)
{
    // The slot is called by its name because the text widgets have no common base class that
    // declares these commands. On a widget without such a slot the call has no effect.
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, member);
}

QString plainTitle(const QAction* action)
{
    return MenuTitles::shown(action->text());
}
}

void AppController::addMenuItem(const QString& menu, const QString& title, std::function<void()> action,
                                const QString& shortcut)
{
    d->menuItems.push_back({menu, title, std::move(action), shortcut});
}

void AppController::validateMenu(const QList<QAction*>& actions) const
{
    // The state is that of the front document, whichever window the menu belongs to. Without a
    // document, `sheet` is false as well.
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    const bool sheet = doc && doc->hasAttachedSheet();
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        action->setEnabled(MenuRules::isMenuItemEnabled(
            plainTitle(action), action->objectName() == kTerminateAction, bBurning, doc != nullptr, sheet));
    }
}

QMenuBar* AppController::createMainMenu(QWidget* window)
{
    // The window owns the bar and the bar owns its menus, so all of them go when the window is
    // deleted.
    auto* bar = new QMenuBar(window);
    QList<QMenu*> menus;
    // Each menu is found by its name and titled with a letter that opens it with Alt, as on every desktop here.
    auto newMenu = [&](const QString& name) {
        QMenu* menu = bar->addMenu(MenuTitles::title(name));
        menu->setObjectName(name);
        menus << menu;
        return menu;
    };

    QMenu* file = newMenu(QStringLiteral("File"));
    addItem(file, QStringLiteral("New..."), [this] { newDocument(); }, QKeySequence::New, "document-new");
    addItem(file, QStringLiteral("Open..."), [this] { openDocument(); }, QKeySequence::Open, "document-open");
    QMenu* recent = file->addMenu(themeIcon(QStringLiteral("document-open-recent")), QStringLiteral("Open Recent"));
    // Filled anew each time it opens, so it shows the list as it is at that moment; clear()
    // removes the items of the last showing first. Each item keeps its own copy of `path`, since
    // the loop's reference is gone by the time the item is chosen.
    QObject::connect(recent, &QMenu::aboutToShow, recent, [this, recent] {
        recent->clear();
        for (const QString& path : RecentDocuments::paths())
            addItem(recent, QFileInfo(path).fileName(), [this, path] { openDocumentWithContentsOfURL(path); })
                ->setToolTip(path);
        recent->addSeparator();
        addItem(recent, QStringLiteral("Clear Menu"), [] { RecentDocuments::clear(); });
    });
    addItem(file, QStringLiteral("Migrate Old Database..."), [this] {
        // No old database is named here, unlike in migrateDatabase, which passes the path it was
        // given.
        const QString converted = VersionMigrationController::runModal({});
        if (!converted.isEmpty())
            openDocumentWithContentsOfURL(converted);
    });
    file->addSeparator();
    addItem(file, QStringLiteral("Close"), [this] { closeCurrentDocument(); }, QKeySequence::Close, "window-close");
    addItem(file, QStringLiteral("Save"), [this] { saveData(); }, QKeySequence::Save, "document-save");
    addItem(file, QStringLiteral("Backup Current Database..."), [this] { backupCurrentDatabase(); });
    addItem(file, QStringLiteral("Check Database Integrity..."), [this] { checkDatabaseIntegrity(); });
    addItem(file, QStringLiteral("Gedcom Load Information..."), [this] { metadataFromGedcomLoad(); });
    addItem(file, QStringLiteral("Move Data Directory..."), [this] { moveDataDirectory(); });
    // The other subsystems' File items (import, export) come here, above printing and quitting.
    QAction* printGroup = file->addSeparator();
    addItem(file, QStringLiteral("Print..."), [this] { printDocument(); }, QKeySequence::Print, "document-print");
    file->addSeparator();
    addItem(file, QStringLiteral("Quit Kinloom"), [this] { terminate(); }, QKeySequence::Quit, "application-exit")
        ->setObjectName(kTerminateAction);

    QMenu* edit = newMenu(QStringLiteral("Edit"));
    // Every key the desktop gives undo and redo (Ctrl+Shift+Z and Ctrl+Y both redo), not only its first.
    QAction* undoItem = addItem(
        edit, QStringLiteral("Undo"), [this] { undo(); }, {}, "edit-undo");
    undoItem->setShortcuts(QKeySequence::Undo);
    QAction* redoItem = addItem(
        edit, QStringLiteral("Redo"), [this] { redo(); }, {}, "edit-redo");
    redoItem->setShortcuts(QKeySequence::Redo);
    edit->addSeparator();
    addItem(edit, QStringLiteral("Cut"), [] { sendToFocusWidget("cut"); }, QKeySequence::Cut, "edit-cut");
    addItem(edit, QStringLiteral("Copy"), [] { sendToFocusWidget("copy"); }, QKeySequence::Copy, "edit-copy");
    addItem(edit, QStringLiteral("Paste"), [] { sendToFocusWidget("paste"); }, QKeySequence::Paste, "edit-paste");
    addItem(edit, QStringLiteral("Select All"), [] { sendToFocusWidget("selectAll"); }, QKeySequence::SelectAll,
            "edit-select-all");

    QMenu* people = newMenu(QStringLiteral("People"));
    addItem(people, QStringLiteral("Promote to Focal Person"), [this] { promoteToFocalPerson(); });
    people->addSeparator();
    // The three items differ in their titles alone; each shows the same advice.
    for (const QString& as : {QStringLiteral("Child"), QStringLiteral("Parent"), QStringLiteral("Spouse")})
        addItem(people, QStringLiteral("Attach Existing Person as %1...").arg(as), [] { attachingPersonAdvice(); });
    people->addSeparator();
    addItem(people, QStringLiteral("Delete Person"), [] { deletePerson(); });
    addItem(people, QStringLiteral("Disconnect Person..."), [] { disconnectPerson(); });

    // The person editor's pages: Ctrl with the arrows, since the arrows alone move the caret in a field.
    QMenu* windowMenu = newMenu(QStringLiteral("Window"));
    addItem(windowMenu, QStringLiteral("Next TabView Pane"), [] { selectNextTabViewItem(); },
            QKeySequence(Qt::CTRL | Qt::Key_Right), "go-next");
    addItem(windowMenu, QStringLiteral("Previous TabView Pane"), [] { selectPreviousTabViewItem(); },
            QKeySequence(Qt::CTRL | Qt::Key_Left), "go-previous");

    QMenu* help = newMenu(QStringLiteral("Help"));
    addItem(help, QStringLiteral("Kinloom Help"), [] { showHelp(); }, QKeySequence::HelpContents, "help-contents");
    addItem(
        help, QStringLiteral("About Kinloom"),
        [] { showAboutBox(); }, {}, "help-about");
    addItem(help, QStringLiteral("Discussion Forums"), [] { kinloomForum(); });
    addItem(help, QStringLiteral("Frequently Asked Questions"), [] { frequentlyAskedQuestions(); });
    help->addSeparator();
    addItem(help, QStringLiteral("Download Latest Release..."), [] { downloadLatestRelease(); }, {},
            "system-software-update");

    // The items of the other subsystems: in a menu of this controller, a group of their own after its items
    // (in File, before printing and quitting); other menus are made before Help.
    QMap<QMenu*, QAction*> insertBefore {{file, printGroup}};
    // Holds the fixed menus that have had no added item yet. The first added item takes its menu
    // out of the set and puts a separator in front, so two items for "File" share one separator. A
    // menu made in the loop is never in the set and starts without a separator.
    QSet<QMenu*> ownMenus(menus.begin(), menus.end());
    for (const MenuItem& item : d->menuItems) {
        QMenu* menu = nullptr;
        // Compared by object name, since the title also carries the letter for Alt.
        for (QMenu* m : menus)
            if (m->objectName() == item.menu)
                menu = m;
        if (!menu) {
            // Made by the first item that names it and then kept in `menus`, so a second item for
            // "Reports" finds this menu and does not make another. The bar is its parent and
            // deletes it.
            menu = new QMenu(MenuTitles::title(item.menu), bar);
            menu->setObjectName(item.menu);
            // Other subsystems' menus come before Window and Help, which close the bar as usual.
            bar->insertMenu(windowMenu->menuAction(), menu);
            menus << menu;
        }
        // Null for every menu but File, which puts the item at the end. In File each item goes in
        // before the same separator, so A and then B come out as A, B, separator, "Print...".
        QAction* before = insertBefore.value(menu);
        if (ownMenus.remove(menu))
            menu->insertSeparator(before);
        // The function is copied and not moved, because the kept list has to serve the next menu
        // bar as well.
        addItem(menu, item.title, item.action, QKeySequence(item.shortcut), nullptr, before);
    }

    for (QMenu* menu : menus) {
        // Run once now and not only on opening: a shortcut works without its menu ever having been
        // shown, and a disabled item's shortcut does not fire. `menus` includes the menus made in
        // the loop above, so these are covered too.
        validateMenu(menu->actions());
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { validateMenu(menu->actions()); });
    }
    return bar;
}
