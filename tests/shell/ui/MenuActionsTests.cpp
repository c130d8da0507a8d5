// The People, Compare-and-merge and Help menu commands in the running application: the launch pattern they
// share, sheets and child windows on the main window, and what each command hands to the windows of the other
// subsystems.
#include "ApplicationFixture.h"
#include "Screenshot.h"
#include "WithoutPermissionOverride.h"
#include "WorkspaceFixture.h"

#include "shell/DataFolders.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/DownloadLatestRelease.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/NoDatabaseWindow.h"
#include "shell/ui/PersonEditorPane.h"

#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"
#include "TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Triggers the menu commands of a running application and checks what they pass on. The fixture
// installs a diagram and an editor whose overridden methods only add to counters in a shared Seen,
// which the panes reach through a global pointer because the factories that create them hand over
// nothing else. Tests look items up by title on the menu bar of the window in question, trigger
// them or call the controller behind them, then read the counters, the recorded prompts and the
// windows or model objects that result. The pointer and the factories have to be in place before
// the program starts.
struct Seen {
    int deletes = 0, disconnects = 0, refreshArray = 0, firstPage = 0, nextPage = 0, previousPage = 0;
};
// The recording panes use this pointer without checking it. It is set before the panes can be
// created and cleared only after the base fixture has been torn down, so a late call from a pane
// still finds its counters.
Seen* g_seen = nullptr;

// None of the overrides calls the base class. Delete Person therefore adds one to a counter and
// leaves the database as it was, which lets a test trigger several commands in a row on the same
// people.
class RecordingDiagram : public FamilyDiagramPane {
public:
    // A bool adds 1 for true and 0 for false, so calls that switch the refresh off leave the count
    // alone.
    void setRefreshArray(bool refresh) override { g_seen->refreshArray += refresh; }
    void deletePerson() override { ++g_seen->deletes; }
    void disconnectPerson() override { ++g_seen->disconnects; }
};
// The page methods count the request and turn no page. The tests can tell that a command reached
// the editor, not which page it would have shown.
class RecordingEditor : public PersonEditorPane {
public:
    void showFirstPage() override { ++g_seen->firstPage; }
    void selectNextTabViewItem() override { ++g_seen->nextPage; }
    void selectPreviousTabViewItem() override { ++g_seen->previousPage; }
};

// Every item of a menu bar by title ("People/Delete Person").
QMap<QString, QAction*> itemsOf(QMenuBar* bar)
{
    // The result is a snapshot of one window's actions, so it has to be built again for another
    // window. Only the top level of each menu is listed: "File/Open Recent" is the entry itself,
    // not what lies beneath it. Should two items of a menu share a title, the later one replaces
    // the earlier.
    QMap<QString, QAction*> items;
    // Each entry on the bar must own a menu, because menu() is used without a check. The ampersand
    // that marks the keyboard mnemonic is taken out of the menu's title, while item titles are
    // kept as they are.
    for (QAction* menu : bar->actions())
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator())
                items.insert(menu->text().remove('&') + "/" + item->text(), item);
    return items;
}

class MenuActions : public ApplicationFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first and start() last. In between, the counters and the pane
        // factories are made ready, so that whatever document is opened afterwards gets the
        // recording panes.
        ApplicationFixture::SetUp();
        g_seen = &seen;
        DOvurDocument::setPaneFactories({[](DOvurDocument&) { return new RecordingDiagram; },
                                         [](DOvurDocument&) { return new RecordingEditor; }});
        start();
    }
    void TearDown() override
    {
        // The release window is reached through a static accessor and not through a document, so
        // it is closed here, while the application is still there, and does not stay open into the
        // next test. Tests that never opened it get null and skip this.
        if (DownloadLatestRelease* window = DownloadLatestRelease::shared())
            window->close();
        ApplicationFixture::TearDown();
        // The factories are static and outlive the fixture. Left in place, they would give a later
        // test panes that write through a null g_seen.
        DOvurDocument::setPaneFactories({});
        g_seen = nullptr;
    }
    DOvurDocument* open()
    {
        // Failure is reported with EXPECT because a function that returns a value cannot use
        // ASSERT; the caller then receives null. The prompts are cleared only after the check,
        // whose message quotes them, so that a test counts from zero.
        DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu"));
        EXPECT_NE(doc, nullptr) << texts().join("\n").toStdString();
        prompts.clear();
        return doc;
    }
    static QList<FTPerson*> people(DOvurDocument* doc) { return doc->moc()->fetch<FTPerson>(); }

    // Each test runs on a fresh fixture object, so the counters start at zero without being reset.
    Seen seen;
};

}

// Looks at the same commands in two windows: without a database Help works and Delete Person is
// disabled, and with one the People items reach the diagram.
TEST_F(MenuActions, ThePeopleAndHelpMenusCarryTheirCommands)
{
    app->applicationDidFinishLaunching();
    ASSERT_NE(app->noDatabaseWindow(), nullptr);
    QMap<QString, QAction*> items = itemsOf(app->noDatabaseWindow()->menuBar());
    ASSERT_TRUE(items.contains("Help/Download Latest Release..."));
    EXPECT_TRUE(items["Help/Download Latest Release..."]->isEnabled()) << "needs no database";
    EXPECT_FALSE(items["People/Delete Person"]->isEnabled());

    DOvurDocument* doc = open();
    // A document's window has its own menu bar, so the map is built again. The actions found
    // before belong to the window without a database.
    items = itemsOf(doc->dovurWindow()->menuBar());
    // Each of the three commands ends in one advice prompt. Clearing inside the loop ties the
    // prompt to its own command; otherwise the second round would find two.
    for (const QString as : {"Child", "Parent", "Spouse"}) {
        prompts.clear();
        items["People/Attach Existing Person as " + as + "..."]->trigger();
        EXPECT_THAT(texts(), ElementsAre(L("AttachingPersonAdvice"))) << as.toStdString();
    }
    items["People/Delete Person"]->trigger();
    items["People/Disconnect Person..."]->trigger();
    EXPECT_EQ(seen.deletes, 1);
    EXPECT_EQ(seen.disconnects, 1);

    // An address the check may not use: the window opens and says so at once, without any network.
    prompts.clear();
    UserDefaults::standard().setString(UpdateCheck::kUpdateUrlKey, "http://kinloom.org");
    items["Help/Download Latest Release..."]->trigger();
    ASSERT_NE(DownloadLatestRelease::shared(), nullptr);
    EXPECT_TRUE(DownloadLatestRelease::shared()->isVisible());
    // No events are processed between the trigger and this line, so the refusal must already be
    // settled when the menu item returns.
    EXPECT_EQ(DownloadLatestRelease::shared()->state(), DownloadLatestRelease::State::Failed);
    EXPECT_TRUE(DownloadLatestRelease::shared()->progressMessage().startsWith(L("cnxnError")));
    EXPECT_TRUE(texts().isEmpty()) << "said in the window alone: " << texts().join(" | ").toStdString();
}

TEST_F(MenuActions, TheWindowMenuStepsTheEditorsPagesWithCtrlAndTheArrows)
{
    app->applicationDidFinishLaunching();
    QMap<QString, QAction*> items = itemsOf(app->noDatabaseWindow()->menuBar());
    EXPECT_FALSE(items["Window/Next TabView Pane"]->isEnabled()) << "no database, no pages";
    DOvurDocument* doc = open();
    items = itemsOf(doc->dovurWindow()->menuBar());
    QAction* next = items["Window/Next TabView Pane"];
    QAction* previous = items["Window/Previous TabView Pane"];
    // Indexing the map with an unknown title inserts a null pointer and does not fail, so a
    // renamed item has to be caught here before it is used.
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
    EXPECT_EQ(previous->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Left));
    // Two steps forward and one back give different counts, 2 and 1, so commands connected the
    // wrong way round would show.
    next->trigger();
    next->trigger();
    previous->trigger();
    EXPECT_EQ(seen.nextPage, 2);
    EXPECT_EQ(seen.previousPage, 1);
}

// Three situations follow one another: no guide on the disk, a guide with an application to show
// it, and a guide with nothing to show it. The order matters, because the guide written after the
// first part stays for the other two.
TEST_F(MenuActions, HelpOpensTheGuideThatComesWithTheProgramOrSaysWhereItIs)
{
    app->applicationDidFinishLaunching();
    QMap<QString, QAction*> items = itemsOf(app->noDatabaseWindow()->menuBar());
    QAction* help = items["Help/Kinloom Help"];
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isEnabled()) << "needs no database";
    EXPECT_EQ(help->shortcut(), QKeySequence(QKeySequence::HelpContents));

    // No guide in the support folder: the message says where it belongs.
    const QString guide = support + "/help/index.html";
    // The path is worked out whether or not the file exists; at this point it does not.
    EXPECT_EQ(AppController::helpBookPath(), guide);
    help->trigger();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(texts().first().toStdString(), HasSubstr(QDir::toNativeSeparators(support + "/help").toStdString()));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);

    QDir().mkpath(support + "/help");
    QFile page(guide);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The heading's id is the anchor that the address handed to the desktop must end in, as
    // checked further down.
    page.write("<html><body><h1 id=\"start_here\">Kinloom</h1></body></html>\n");
    page.close();
    {
        // The desktop's application for web pages gets the guide's first page.
        WorkspaceFixture browser(dir.path(), "text/html");
        prompts.clear();
        help->trigger();
        // An application found for web pages is given the guide as a plain file path, without the
        // anchor.
        EXPECT_THAT(browser.launched(), ElementsAre("--editor", guide));
        EXPECT_TRUE(prompts.records.isEmpty()) << texts().join("\n").toStdString();
    }
    {
        // Nothing opens web pages: the message says where the guide is.
        const QString nothing = dir.path() + "/no-applications";
        QDir().mkpath(nothing);
        // Both search lists point at an empty folder, so a browser installed on the computer
        // running the tests cannot be found, and the opener set below is the way that remains.
        Workspace::shared().setSearchPaths({nothing}, {nothing});
        QList<QUrl> refused;
        // Returning false reports that the address could not be opened. The lambda keeps a
        // reference to the local list, so it has to be removed before this block ends.
        Workspace::shared().setDesktopOpener([&refused](const QUrl& url) {
            refused << url;
            return false;
        });
        prompts.clear();
        help->trigger();
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
        EXPECT_THAT(texts().first().toStdString(), HasSubstr(QDir::toNativeSeparators(guide).toStdString()));

        // The forums and the questions likewise say so rather than nothing.
        // (The questions' item waits for a database, as the menu's rules say.)
        const std::function<void()> pages[] = {[&] { items["Help/Discussion Forums"]->trigger(); },
                                               [] { AppController::frequentlyAskedQuestions(); }};
        // Both pages name the same forums address in their message, so one expectation serves for
        // both. Clearing first makes the single prompt belong to the page just asked for.
        for (const auto& page : pages) {
            prompts.clear();
            page();
            ASSERT_EQ(prompts.records.size(), 1);
            EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
            EXPECT_THAT(texts().first().toStdString(), HasSubstr("https://kinloom.org/forums"));
        }
        // The workspace is shared by the whole process. The opener and the search folders are put
        // back before the assertion on the list, so a failure there cannot leave them behind.
        Workspace::shared().setDesktopOpener({});
        Workspace::shared().setSearchPaths({}, {});
        // The desktop was asked for the guide at its first anchor, then for the two pages.
        ASSERT_EQ(refused.size(), 3);
        EXPECT_EQ(refused[0].fragment(), "start_here");
        EXPECT_EQ(refused[0].toLocalFile(), guide);
    }
}

// Runs two scripts named xdg-open, one after the other: the first exits with 0 and the second with
// 3. Exactly one prompt may follow, and it must come from the second.
TEST_F(MenuActions, HelpSaysWhereTheGuideIsWhenTheDesktopOpenerFindsNoBrowser)
{
    // xdg-open starts even on a computer without a browser and says so only by its exit status, after the menu
    // item has returned: that late answer must still reach the user.
    app->applicationDidFinishLaunching();
    QAction* help = itemsOf(app->noDatabaseWindow()->menuBar())["Help/Kinloom Help"];
    ASSERT_NE(help, nullptr);
    const QString guide = support + "/help/index.html";
    QDir().mkpath(support + "/help");
    QFile page(guide);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1 id=\"start_here\">Kinloom</h1></body></html>\n");
    page.close();
    const QString nothing = dir.path() + "/no-applications";
    QDir().mkpath(nothing);
    Workspace::shared().setSearchPaths({nothing}, {nothing});

    // One opener that finds a browser, then one that finds none, each on PATH in its own folder.
    const QByteArray path = qgetenv("PATH");
    // Writes a script into a folder of its own, puts that folder at the front of PATH and triggers
    // the help item. The result is the path of the file in which the script records the address it
    // was given.
    const auto fakeOpener = [&](const QString& name, int status) {
        const QString folder = dir.path() + "/" + name;
        QDir().mkpath(folder);
        QFile script(folder + "/xdg-open");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The address goes to a temporary name first and is then renamed, so that the file called
        // "asked" is complete as soon as it exists; the wait below relies on that. With the name
        // "no-browser" and status 3 the last line becomes "exit 3".
        script.write(QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1/asked.tmp'\nmv '%1/asked.tmp' '%1/asked'\nexit %2\n")
                         .arg(folder)
                         .arg(status)
                         .toUtf8());
        // The script must be written out and closed before it is started, since a file still open
        // for writing may be refused for execution. A newly created file also lacks the owner's
        // execute permission, which is added next.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        // Built from the saved PATH and not the current one, so the second call does not leave the
        // first script's folder on it.
        qputenv("PATH", (folder + ":").toUtf8() + path);
        help->trigger();
        return folder + "/asked";
    };
    prompts.clear();
    const QString opened = fakeOpener("browser", 0);
    const QString refused = fakeOpener("no-browser", 3);
    qputenv("PATH", path);
    // No events have been processed since the scripts were started, so no exit status can have
    // been delivered yet.
    EXPECT_TRUE(prompts.records.isEmpty()) << "nothing is known yet when the item returns";

    // Waits for one sign from each script: the prompt caused by the refusing one and the file
    // written by the other.
    TestSupport::waitUntil([&] { return !prompts.records.isEmpty() && QFile::exists(opened); }, "the openers");
    // The successful script writes its file before it exits, so its exit status may still be on
    // the way. These rounds, of up to 50 ms each, give a wrong second prompt time to appear before
    // the count is checked.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Workspace::shared().setSearchPaths({}, {});

    ASSERT_EQ(prompts.records.size(), 1) << "the opener that found a browser stays silent";
    EXPECT_THAT(texts().first().toStdString(), HasSubstr(QDir::toNativeSeparators(guide).toStdString()));
    // Both scripts must have received the full address, anchor included, as their first argument.
    // It is printed without a line break, so the file's content can be read as a URL directly.
    for (const QString& asked : {opened, refused}) {
        QFile file(asked);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << asked.toStdString();
        const QUrl url(QString::fromUtf8(file.readAll()));
        EXPECT_EQ(url.toLocalFile(), guide);
        EXPECT_EQ(url.fragment(), "start_here");
    }
}

TEST_F(MenuActions, OtherSubsystemsItemsFormAGroupAndQuitStaysLast)
{
    // Registered before the document opens, so that its window is built with them. "Reports" is
    // not one of the standard menus; adding an item under that name creates it, and it takes its
    // place between People and Window.
    app->addMenuItem("File", "Import Something...", [] {});
    app->addMenuItem("File", "Export Something...", [] {});
    app->addMenuItem("Edit", "Preferences...", [] {});
    app->addMenuItem("Reports", "A Chart", [] {});
    DOvurDocument* doc = open();
    QMenuBar* bar = doc->dovurWindow()->menuBar();
    // Separators are listed as "-", which lets one comparison cover the grouping as well as the
    // order.
    auto titles = [](const QMenu* menu) {
        QStringList list;
        for (const QAction* item : menu->actions())
            list << (item->isSeparator() ? QString("-") : item->text());
        return list;
    };
    QStringList menus;
    for (const QAction* menu : bar->actions())
        menus << menu->text().remove('&');
    EXPECT_THAT(menus, ElementsAre("File", "Edit", "People", "Reports", "Window", "Help"));

    const QStringList file = titles(bar->findChild<QMenu*>("File"));
    // The comparison starts at the last standard item before the added group, so changes further
    // up the File menu do not disturb it. The added items keep the order in which they were
    // registered.
    EXPECT_THAT(file.mid(file.indexOf("Move Data Directory...")),
                ElementsAre("Move Data Directory...", "-", "Import Something...", "Export Something...", "-",
                            "Print...", "-", "Quit Kinloom"));
    const QStringList edit = titles(bar->findChild<QMenu*>("Edit"));
    EXPECT_THAT(edit.mid(edit.size() - 3), ElementsAre("Select All", "-", "Preferences..."));
    EXPECT_THAT(titles(bar->findChild<QMenu*>("Reports")), ElementsAre("A Chart"));
}

TEST_F(MenuActions, TheStandardItemsShowTheDesktopsIcons)
{
    QMenuBar* bar = open()->dovurWindow()->menuBar();
    QMap<QString, QAction*> items = itemsOf(bar);
    const QMap<QString, QString> icons {
        {"File/New...", "document-new"}, {"File/Open...", "document-open"}, {"File/Open Recent", "document-open-recent"},
        {"File/Close", "window-close"}, {"File/Save", "document-save"}, {"File/Print...", "document-print"},
        {"File/Quit Kinloom", "application-exit"}, {"Edit/Undo", "edit-undo"}, {"Edit/Redo", "edit-redo"},
        {"Edit/Cut", "edit-cut"}, {"Edit/Copy", "edit-copy"}, {"Edit/Paste", "edit-paste"},
        {"Edit/Select All", "edit-select-all"}, {"Help/About Kinloom", "help-about"},
        {"Help/Kinloom Help", "help-contents"}, {"Window/Next TabView Pane", "go-next"},
        {"Window/Previous TabView Pane", "go-previous"},
        {"Help/Download Latest Release...", "system-software-update"}};
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        // Checked before the map is indexed, because a missing title would yield a null action.
        ASSERT_TRUE(items.contains(it.key())) << it.key().toStdString();
        // The theme's current form of the icon: Adwaita's symbolic one where it has one.
        QString name = items[it.key()]->icon().name();
        // The suffix has nine characters: "go-next-symbolic" loses them and becomes "go-next". An
        // icon with an unrelated name is shortened as well, and then fails the comparison below.
        if (name != it.value())
            name.chop(int(QStringLiteral("-symbolic").size()));
        EXPECT_EQ(name, it.value()) << it.key().toStdString();
        // A name alone does not prove that the theme has a picture for it, so the icon must also
        // produce one at 16 pixels.
        EXPECT_FALSE(items[it.key()]->icon().pixmap(16).isNull()) << it.key().toStdString();
    }
    for (const char* name : {"File", "Edit"}) {
        QMenu* menu = bar->findChild<QMenu*>(name);
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        saveScreenshot(menu, QString("menu-") + name);
        menu->close();
    }
}

TEST_F(MenuActions, TheLaunchPatternNeedsAMainWindowAndEndsEditingBeforeSaving)
{
    EXPECT_EQ(AppController::documentForCommand(), nullptr);
    DOvurDocument* doc = open();
    FTPerson* someone = people(doc).first();

    someone->setName("Typed Name");
    // The call with false comes first, while the edit is still pending. The default form saves,
    // and after it there would be nothing left to tell the two apart.
    EXPECT_EQ(AppController::documentForCommand(false), doc);
    EXPECT_TRUE(doc->moc()->hasChanges()) << "no save asked";
    EXPECT_EQ(AppController::documentForCommand(), doc);
    EXPECT_FALSE(doc->moc()->hasChanges());
}

TEST_F(MenuActions, ASheetReportsItsEndOnceAndAChildWindowStaysAboveTheMainWindowUntilItCloses)
{
    DOvurDocument* doc = open();
    QList<int> ends;
    QPointer<QDialog> sheet = new QDialog;
    // The sheet's result code is passed on unchanged, here 7. Collecting the codes in a list shows
    // a second report as well as a wrong one.
    doc->beginSheet(sheet, [&](int result) { ends << result; });
    EXPECT_TRUE(doc->hasAttachedSheet());
    sheet->done(7);
    // A widget given to deleteLater is removed only when its deferred event is handled. Sending
    // these events by hand lets the QPointer show that the sheet is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THAT(ends, ElementsAre(7));
    EXPECT_TRUE(sheet.isNull());
    EXPECT_FALSE(doc->hasAttachedSheet());

    QPointer<QWidget> child = new QWidget;
    doc->addChildWindow(child);
    EXPECT_EQ(child->parentWidget(), doc->dovurWindow());
    EXPECT_TRUE(child->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(doc->hasAttachedSheet()) << "a child window leaves the menus working";
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
}

TEST_F(MenuActions, APersonAddedByTheEditorsSheetIsShownOnItsFirstPage)
{
    DOvurDocument* doc = open();
    FTMoc* moc = doc->moc();
    FTPerson* focal = moc->focalPerson();
    // A null person means that nobody was added: neither the page nor the focal person may change.
    AppController::personAdded(*doc, nullptr, PeopleCommands::AddedAs::Unconnected);
    EXPECT_EQ(seen.firstPage, 0);
    EXPECT_EQ(moc->focalPerson(), focal);

    FTPerson* added = FTPerson::initInMoc(moc, "Una Connected", "F");
    AppController::personAdded(*doc, added, PeopleCommands::AddedAs::Unconnected);
    EXPECT_EQ(seen.firstPage, 1);
    EXPECT_EQ(moc->focalPerson(), added);
}

TEST_F(MenuActions, AttachingAnAssociatedPersonRunsTheEditorsDialogsAndRedrawsTheDiagram)
{
    DOvurDocument* doc = open();
    FTMoc* moc = doc->moc();
    FTPerson* focal = moc->focalPerson();
    FTPerson* other = moc->firstPersonInDatabaseWhoIsNot(focal);
    // Opening the document may already have asked for redraws, so the test compares with this
    // starting count and not with zero.
    const int redraws = seen.refreshArray;

    // A chooser that returns null acts as a cancelled choice, which must leave no association and
    // cause no redraw.
    AppController::attachExistingPersonAsAssociatedPerson([](FTMoc*) { return nullptr; }, {});
    EXPECT_TRUE(moc->fetch<FTAssociation>().isEmpty());
    EXPECT_EQ(seen.refreshArray, redraws);

    QList<FTAssociation*> dialog;
    // The chooser names a person only when it is handed the open document's context. The new
    // association runs from the focal person to the chosen one, and the same object goes to the
    // second callback for editing.
    AppController::attachExistingPersonAsAssociatedPerson(
        [&](FTMoc* m) { return m == moc ? other : nullptr; }, [&](FTAssociation* shown) { dialog << shown; });
    ASSERT_EQ(moc->fetch<FTAssociation>().size(), 1);
    EXPECT_EQ(moc->fetch<FTAssociation>()[0]->toPerson(), other);
    EXPECT_EQ(moc->fetch<FTAssociation>()[0]->fromPerson(), focal);
    EXPECT_THAT(dialog, ElementsAre(moc->fetch<FTAssociation>()[0]));
    EXPECT_EQ(seen.refreshArray, redraws + 1);
}

TEST_F(MenuActions, MergingTwoPeopleRunsTheMergeWindowOnTheCandidates)
{
    DOvurDocument* doc = open();
    FTMoc* moc = doc->moc();
    FTPerson* focal = moc->focalPerson();
    // The twin gets the focal person's gender and birth year, which makes it the one candidate
    // offered. The focal person must not appear in the list.
    FTPerson* twin = FTPerson::initInMoc(moc, "Twin", focal->gender());
    focal->setValueForKeyPath("birth.year", 1777);
    twin->setValueForKeyPath("birth.year", 1777);
    QList<FTPerson*> shown;
    AppController::mergeTwoPeopleWithinTheCurrentDatabase([&](FTMoc* m, const QList<FTPerson*>& candidates) {
        EXPECT_EQ(m, moc);
        shown = candidates;
        auto* dialog = new QDialog;
        // Queued before the dialog is returned, so it fires once the command runs the dialog.
        // Without it the test would wait for a user.
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return dialog;
    });
    EXPECT_THAT(shown, ElementsAre(twin));
    // The twin and the two birth years were unsaved edits, so this also shows that the command
    // leaves nothing pending after a cancelled merge.
    EXPECT_FALSE(moc->hasChanges());
}

TEST_F(MenuActions, CompareAndMergeWarnsWhenTheBackupIsCancelledAndOpensItsWindowAllTheSame)
{
    DOvurDocument* doc = open();
    // The real save panel, cancelled as soon as it shows.
    QTimer::singleShot(0, [] {
        // This runs from inside the save panel's own event loop. The timer has to be queued before
        // the command, which does not return until the panel is closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(w))
                panel->reject();
    });
    QPointer<QWidget> window;
    AppController::compareAndMerge([&](DOvurDocument& d) {
        EXPECT_EQ(&d, doc);
        window = new QWidget;
        return window.data();
    });
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, L("bkupWarnTitle"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->parentWidget(), doc->dovurWindow());
    EXPECT_TRUE(window->isVisible());
}

// The backup copies the file on the disk: it is refused, with the reason, while the changes in memory cannot be
// written, and once they can the backup holds them.
TEST_F(MenuActions, BackupIsRefusedWhileTheChangesCannotBeSavedAndHoldsThemOnceTheyAre)
{
    // The database gets a subfolder of its own, so that write permission can be taken away there
    // without touching the rest of the data folder.
    const QString folder = data + "/shared";
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(folder + "/Family.RezUdu"));
    ASSERT_TRUE(doc);
    const auto writable = [&](bool on) {
        // Only the owner's write permission is switched. Reading and entering the folder stay
        // allowed, so the database can still be reached while saving fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | (on ? QFile::WriteOwner : QFile::Permissions()));
    };
    int panels = 0;
    const auto acceptThePanel = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* panel = qobject_cast<QFileDialog*>(w); panel && panel->isVisible()) {
                    ++panels;
                    // QFileDialog makes accept() protected while QDialog has it public. The cast
                    // gets at it, and the virtual call still runs the file dialog's version.
                    static_cast<QDialog*>(panel)->accept();
                }
        });
    };
    const QString backup = DataFolders::backupsDirectory() + "/Family_Backup01.RezUdu";
    {
        // A superuser is not held back by folder permissions, so the guard has to be alive for as
        // long as the folder is read-only.
        WithoutPermissionOverride asUser;
        writable(false);
        doc->moc()->modelDefaults()->focalPerson()->setName("Not Yet Saved");
        prompts.clear();
        acceptThePanel();
        app->backupCurrentDatabase();
        // No panel is expected here, so the queued timer has not run yet. Letting it run now keeps
        // it from firing in the second half and accepting or counting that panel.
        QCoreApplication::processEvents();
        writable(true);
    }
    EXPECT_EQ(panels, 0);
    EXPECT_FALSE(QFile::exists(backup));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, L("bkupWarnTitle"));
    EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("The latest changes to \"Family\" could not be saved"));
    EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("would not hold them"));

    prompts.clear();
    acceptThePanel();
    app->backupCurrentDatabase();
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(prompts.records.isEmpty()) << texts().join("\n").toStdString();
    auto copy = FTMoc::initForStoreURL(backup, true);
    ASSERT_TRUE(copy);
    // The name was changed while saving was impossible and stayed in memory. The second attempt
    // must write it first, otherwise the copy would still hold the old name.
    EXPECT_EQ(copy->modelDefaults()->focalPerson()->name(), doc->moc()->modelDefaults()->focalPerson()->name());
}
