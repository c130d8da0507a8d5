// The preferences window on real documents (bound to one database and its diagram, rebinding, letting go when the
// database closes, following the diagram's name option, restoring the defaults) and the date sheet of an event.
#include "ApplicationFixture.h"
#include "MenuItems.h"
#include "MessageBoxes.h"
#include "Screenshot.h"

#include "shell/ui/DateDisplay.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/PreferencesController.h"
#include "shell/ui/ToolbarController.h"

#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include <QApplication>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <iterator>

namespace {

// A diagram that counts its rebuilds and keeps the base class's font and colour handling.
class CountingDiagram : public FamilyDiagramPane {
public:
    // Counts only requests with true, since false adds 0. The base method is not called, so
    // nothing is rebuilt and the tests see just that a rebuild was asked for.
    void setRefreshArray(bool refresh) override { refreshes += refresh; }
    int refreshes = 0;
};

// Runs the preferences window against real documents whose diagrams count their refreshes. The
// window is shared and outlives the documents it is bound to, so the fixture also has to remove
// it, and the static handlers and factory, after each test.
class PreferencesWindow : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // The help table, like the main one, comes from the real support folder.
        AppPaths::setSharedSupportDirectory(savedSupport);
        // Dropping the loaded tables and looking up one text from each loads both again while the
        // real support folder is set. The folder then goes back to the test's own, and the tests
        // rely on the texts already loaded.
        Localizer::shared().reset();
        LocalizedString("OK");
        LocalizedHelpString("helpForAlwaysDisplayChildOrFamilyDialogMsg");
        AppPaths::setSharedSupportDirectory(support);
        // Set before the program starts, so that the diagrams of documents opened later are
        // counting ones. Installing the preferences needs the running application and therefore
        // comes last.
        DOvurDocument::setDiagramFactory([](DOvurDocument&) { return new CountingDiagram; });
        start();
        PreferencesController::install(*app);
    }
    void TearDown() override
    {
        // The window may still be bound to an open document, so it goes before the application
        // does. Deleting null is allowed, which covers tests that never opened it.
        delete PreferencesController::shared();
        // The handlers are static, and one set by a test may refer to that test's local variables.
        // Empty ones replace them before the next test.
        ToolbarController::setItemHandler(ToolbarController::kPreferences, {});
        PreferencesController::setDiagramColoursHandler({});
        ApplicationFixture::TearDown();
        DOvurDocument::setDiagramFactory({});
    }
    DOvurDocument* open(const QString& name, int people = 20)
    {
        DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/" + name, people));
        EXPECT_NE(doc, nullptr) << texts().join("\n").toStdString();
        return doc;
    }
    // The unchecked cast holds only because the factory set in SetUp creates each diagram as a
    // CountingDiagram.
    static CountingDiagram* diagramOf(DOvurDocument* doc) { return static_cast<CountingDiagram*>(doc->pcd()); }
    static QStringList viewNames(PreferencesController* window)
    {
        // Reads the rows from the table's own model, so the result is what the list currently
        // offers and not the whole content of the database.
        QStringList out;
        QAbstractItemModel* model = window->foundViewsTable()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString();
        return out;
    }
};

}

TEST_F(PreferencesWindow, OpensOnTheDocumentItCameFromAndRebindsToAnother)
{
    DOvurDocument* first = open("First.RezUdu");
    DOvurDocument* second = open("Second.RezUdu");
    ASSERT_TRUE(first && second);
    // A view that exists in the first database alone. Whether its name is listed tells which
    // database the window is bound to.
    FTProjectView* firstsView = FTProjectView::initInMoc(first->moc());
    firstsView->setName("Only in First");

    // From the toolbar of the first database.
    ASSERT_TRUE(ToolbarController::itemHandler(ToolbarController::kPreferences));
    // The handler is called directly with the document, just as the toolbar button of that
    // database's window would pass it.
    ToolbarController::itemHandler(ToolbarController::kPreferences)(*first);
    PreferencesController* window = PreferencesController::shared();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->document(), first);
    EXPECT_EQ(window->moc(), first->moc());
    EXPECT_EQ(window->pcd(), first->pcd());
    // The window has the document's main window as parent and is still a window of its own, so
    // both are checked here. Rebinding has to change the parent too.
    EXPECT_EQ(window->parentWidget(), first->dovurWindow());
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(viewNames(window).contains("Only in First"));
    EXPECT_EQ(window->foundViewsTable()->font().pointSize(), QApplication::font().pointSize());

    // From the Edit menu of the second: the same window, now on the second database.
    DocumentController::shared().setCurrentDocument(second);
    // This path passes no document, so the second one was made current first. The item has to
    // bring back the same window, bound anew.
    QAction* item = menuItem(second->dovurWindow()->menuBar(), "Edit > Preferences...");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(PreferencesController::shared(), window);
    EXPECT_EQ(window->moc(), second->moc());
    EXPECT_EQ(window->pcd(), second->pcd());
    EXPECT_EQ(window->parentWidget(), second->dovurWindow());
    EXPECT_FALSE(viewNames(window).contains("Only in First"));

    // Creating a view works on the second database.
    window->createAncestralViewForFocalPerson();
    FTPerson* focal = second->moc()->focalPerson();
    ASSERT_NE(focal->ancestralView(), nullptr);
    // Creating the view also makes it the current one of the second database and selects its row
    // in the list.
    EXPECT_EQ(second->moc()->projectView(), focal->ancestralView());
    EXPECT_TRUE(viewNames(window).contains(focal->ancestralView()->name()));
    EXPECT_EQ(window->foundViewsTable()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(PreferencesWindow, ClosingTheDocumentClosesTheWindowAndLetsGoOfTheDatabase)
{
    DOvurDocument* first = open("First.RezUdu");
    DOvurDocument* second = open("Second.RezUdu");
    PreferencesController* window = PreferencesController::setUserPreferences(first);
    ASSERT_NE(window, nullptr);
    // Leaves the views page showing with a search text typed in, so that the end of the test can
    // tell whether binding to another database clears the search.
    window->tabs()->setCurrentIndex(3);
    window->projectViewSearchField()->setText("x");

    DocumentController::shared().closeDocument(first);
    // Handles the pending deletions now, so that the checks below run after the closed document's
    // objects are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(PreferencesController::shared(), window); // kept for the next use
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->document(), nullptr);
    EXPECT_EQ(window->moc(), nullptr);
    EXPECT_EQ(window->pcd(), nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->foundViewsTable()->model()->rowCount(), 0);
    // Notifications reach nothing of the closed database.
    NotificationCenter::defaultCenter().post("RefreshAllViews");
    // The window has no database at this point. These calls must simply return; the test would
    // crash or fail if one of them still reached for the closed document.
    window->createAncestralViewForFocalPerson();
    window->selectNameOption(10);
    window->setDefaults();

    // The window kept from before is used again: same object, new database, visible and with an
    // empty search field.
    EXPECT_EQ(PreferencesController::setUserPreferences(second), window);
    EXPECT_EQ(window->moc(), second->moc());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->projectViewSearchField()->text(), "");
}

// An undo may take away a view the list shows: the list follows undo and redo of its database, never holding a
// view that is gone.
TEST_F(PreferencesWindow, TheViewsListFollowsUndoAndRedo)
{
    DOvurDocument* doc = open("Family.RezUdu");
    PreferencesController* window = PreferencesController::setUserPreferences(doc);
    ASSERT_NE(window, nullptr);
    window->tabs()->setCurrentIndex(3);
    const QStringList before = viewNames(window);
    window->createAncestralViewForFocalPerson();
    // The name is remembered and not the pointer, because undo takes the view away and the object
    // may not be the same one after redo.
    const QString name = doc->moc()->focalPerson()->ancestralView()->name();
    ASSERT_EQ(viewNames(window).size(), before.size() + 1);

    doc->undo();
    EXPECT_EQ(doc->moc()->focalPerson()->ancestralView(), nullptr);
    EXPECT_EQ(viewNames(window), before);
    // With the selected view gone, the list must report no selection and not hold on to the
    // removed view.
    EXPECT_EQ(window->viewsList().selectedView(), nullptr);

    doc->redo();
    EXPECT_TRUE(viewNames(window).contains(name));
    // Redo brings back the selection as well as the row. The view is fetched from the focal person
    // again and not taken from before the undo.
    EXPECT_EQ(window->viewsList().selectedView(), doc->moc()->focalPerson()->ancestralView());
}

TEST_F(PreferencesWindow, TheNameOptionFollowsTheDiagramAndRestoringTheDefaultsRebuildsIt)
{
    DOvurDocument* doc = open("Family.RezUdu");
    PreferencesController* window = PreferencesController::setUserPreferences(doc);
    CountingDiagram* pcd = diagramOf(doc);
    // Without a current view, picking consanguinity later in this test has to end in the warning.
    doc->moc()->modelDefaults()->setCurrentView(nullptr);

    // The diagram's own menu changed the option.
    UserDefaults::standard().setInteger("cdNameOption", 5);
    int before = pcd->refreshes;
    // The diagram stores the option first and then announces it with itself as sender. The window
    // must pick up the stored value, 5, and ask for a rebuild.
    NotificationCenter::defaultCenter().post("cdNameOptionChanged", pcd, doc->moc());
    EXPECT_EQ(window->nameOptions()->currentIndex(), 5);
    EXPECT_EQ(window->nameOptions()->currentText(), LocalizedString("DiagOptChildren"));
    EXPECT_GT(pcd->refreshes, before);

    // Chosen here: consanguinity without a current view warns.
    prompts.clear();
    // Setting the index from code does not emit activated, which QComboBox reserves for a choice
    // by the user, so the signal is sent by hand.
    window->nameOptions()->setCurrentIndex(10);
    Q_EMIT window->nameOptions()->activated(10);
    EXPECT_EQ(UserDefaults::standard().integerForKey("cdNameOption"), 10);
    EXPECT_EQ(texts(), QStringList {LocalizedString("AncestralViewNeeded")});

    UserDefaults::standard().setBool("showTimeline", false);
    // An unlikely colour that restoring the defaults must leave alone, in contrast to the timeline
    // switch, which has to come back on.
    UserDefaults::standard().setColor("tableViewHighlightColour", QColor(9, 9, 9));
    before = pcd->refreshes;
    window->findChild<QPushButton*>("setDefaults")->click();
    EXPECT_GT(pcd->refreshes, before);
    // The option goes from 10 back to the first entry, so the pop-up itself was updated and not
    // just the stored value.
    EXPECT_EQ(window->nameOptions()->currentIndex(), 0);
    EXPECT_TRUE(window->checkBox("showTimeline")->isChecked());
    EXPECT_EQ(UserDefaults::standard().colorForKey("tableViewHighlightColour"), QColor(9, 9, 9));
    // The base pane stored the font it was given.
    const QFont font = UserDefaults::standard().fontForKey("cdFont");
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.pointSizeF(), 11);
}

TEST_F(PreferencesWindow, SwitchesAndColoursAreStoredAndReachTheViews)
{
    DOvurDocument* doc = open("Family.RezUdu");
    PreferencesController* window = PreferencesController::setUserPreferences(doc);
    CountingDiagram* pcd = diagramOf(doc);

    QCheckBox* shadows = window->checkBox("showShadows");
    ASSERT_NE(shadows, nullptr);
    // The starting value is read and not assumed; the click must then store its opposite,
    // whichever it was.
    const bool was = UserDefaults::standard().boolForKey("showShadows");
    EXPECT_EQ(shadows->isChecked(), was);
    const int before = pcd->refreshes;
    shadows->click();
    EXPECT_EQ(UserDefaults::standard().boolForKey("showShadows"), !was);
    EXPECT_GT(pcd->refreshes, before); // every view is refreshed

    window->setColour("cdBgColour", QColor(10, 20, 30));
    EXPECT_EQ(UserDefaults::standard().colorForKey("cdBgColour"), QColor(10, 20, 30));
    window->setColour("panelsBgColour", QColor(200, 100, 50));
    // This colour applies to the preferences window too, so its palette must change at once,
    // without reopening it.
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(200, 100, 50));
    window->setColour("mainWindowBgColour", QColor(50, 60, 70));
    EXPECT_EQ(UserDefaults::standard().colorForKey("mainWindowBgColour"), QColor(50, 60, 70));

    // The diagram colours button shows only once the diagrams subsystem installed its window.
    EXPECT_FALSE(window->diagramColoursButton()->isVisibleTo(window));
    FamilyDiagramPane* opened = nullptr;
    // Installing the handler must bring up the button in a window that is already open. The
    // handler receives the diagram the window is bound to.
    PreferencesController::setDiagramColoursHandler([&](FamilyDiagramPane& p, QWidget*) { opened = &p; });
    EXPECT_TRUE(window->diagramColoursButton()->isVisibleTo(window));
    window->diagramColoursButton()->click();
    EXPECT_EQ(opened, pcd);
}

// The picture editor's crop shape: the pop-up lists the six shapes, shows what is stored and stores what the user
// picks; a stored text that names no shape shows as "As Cropped" and is kept until the user picks.
TEST_F(PreferencesWindow, TheCropShapePopUpShowsAndStoresTheShape)
{
    DOvurDocument* doc = open("Family.RezUdu");
    PreferencesController* window = PreferencesController::setUserPreferences(doc);
    ASSERT_NE(window, nullptr);
    QComboBox* popup = window->croppingMode();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentText(), LocalizedString("AsCropped")); // the first-run value
    // The order is that of the pop-up, so a position in this array is also the index of the entry.
    const char* const keys[] = {"AsCropped", "Portrait6x4", "Portrait4x3", "Landscape6x4", "Landscape4x3", "Square"};
    ASSERT_EQ(popup->count(), int(std::size(keys)));
    // Imitates a user's choice. Changing the index alone would store nothing, because activated is
    // emitted only for a real pick.
    auto choose = [&](int index) {
        popup->setCurrentIndex(index);
        Q_EMIT popup->activated(index);
    };
    // Each shape as stored shows when the window opens; another one picked is stored at once (and differs from
    // the shape stored next, so that each opening has to show a change).
    for (int i = 0; i < popup->count(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(popup->itemText(i), LocalizedString(keys[i]));
        // What is stored is the localized text of the shape, not its key, and the window reads it
        // again each time it is opened.
        UserDefaults::standard().setString("croppingMode", LocalizedString(keys[i]));
        PreferencesController::setUserPreferences(doc);
        EXPECT_EQ(popup->currentIndex(), i);
        // With six shapes the pick lies three places further on: index 0 is followed by 3, and
        // index 4 by 1. It is never the shape stored in the next round, i + 1, so each opening has
        // to move the pop-up.
        const int picked = (i + 3) % popup->count();
        choose(picked);
        EXPECT_EQ(UserDefaults::standard().stringForKey("croppingMode"), LocalizedString(keys[picked]));
    }

    // Restoring the diagram's defaults leaves the crop shape alone.
    choose(5);
    window->findChild<QPushButton*>("setDefaults")->click();
    EXPECT_EQ(UserDefaults::standard().stringForKey("croppingMode"), LocalizedString("Square"));
    EXPECT_EQ(popup->currentIndex(), 5);

    UserDefaults::standard().setString("croppingMode", "Panorama");
    PreferencesController::setUserPreferences(doc);
    EXPECT_EQ(popup->currentText(), LocalizedString("AsCropped"));
    // Restoring the defaults must not tidy up the unknown text, although the pop-up shows "As
    // Cropped" for it.
    window->findChild<QPushButton*>("setDefaults")->click();
    EXPECT_EQ(UserDefaults::standard().stringForKey("croppingMode"), "Panorama");
    // Index 0 is already showing, so nothing changes in the pop-up. It is the activated signal
    // that replaces the unknown text with the shape on display.
    choose(0); // the shape it shows, picked
    EXPECT_EQ(UserDefaults::standard().stringForKey("croppingMode"), LocalizedString("AsCropped"));
}

TEST_F(PreferencesWindow, EveryPageLooksRightOnTheSampleDatabase)
{
    const QString path = copySampleDatabase(data);
    ASSERT_TRUE(QFileInfo(path).isFile());
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(path);
    ASSERT_NE(doc, nullptr);
    PreferencesController* window = PreferencesController::setUserPreferences(doc);
    // Gives the views page a row to show in its screenshot.
    window->createAncestralViewForFocalPerson();
    // Takes the window's own preferred size but at least 560 by 460, so the screenshots do not
    // shrink below that.
    window->resize(window->sizeHint().expandedTo(QSize(560, 460)));
    const char* pages[] = {"preferences-diagram", "preferences-colours", "preferences-general",
                           "preferences-views"};
    for (int i = 0; i < 4; ++i) {
        window->tabs()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QImage image = saveScreenshot(window, pages[i]);
        // The picture must be at least as wide as the page's minimum, or part of the page would be
        // cut off.
        EXPECT_GE(image.width(), window->tabs()->currentWidget()->minimumSizeHint().width());
    }
    // Every switch fits its column.
    for (const QString& key : {QStringLiteral("alwaysShowFamilyDialog"), QStringLiteral("showStepRelsOfFocalPerson")})
        EXPECT_GE(window->checkBox(key)->width(), window->checkBox(key)->sizeHint().width()) << key.toStdString();
    // The crop shape sits under the pictures switch, its label in line with the switches and nothing cut off.
    window->tabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QCheckBox* copy = window->checkBox("alwaysCopyToPicturesFolder");
    QComboBox* shape = window->croppingMode();
    const QWidget* group = shape->parentWidget();
    QLabel* label = nullptr;
    // The label is found by the control it is the buddy of, so the check does not depend on its
    // text or object name.
    for (QLabel* l : group->findChildren<QLabel*>())
        if (l->buddy() == shape)
            label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), LocalizedString("PrefsCropShape"));
    // All positions are converted to the group box's coordinates, since the widgets need not share
    // a direct parent. Equal x means aligned with the switch; the y values that follow put the
    // label between two switches.
    EXPECT_EQ(label->mapTo(group, QPoint()).x(), copy->mapTo(group, QPoint()).x());
    EXPECT_GT(label->mapTo(group, QPoint()).y(), copy->mapTo(group, QPoint()).y());
    const QWidget* nextSwitch = window->checkBox("cdCheckForMissingCitations");
    EXPECT_LT(label->mapTo(group, QPoint()).y(), nextSwitch->mapTo(group, QPoint()).y());
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(shape->width(), shape->sizeHint().width());
    EXPECT_LE(shape->mapTo(group, QPoint(shape->width(), 0)).x(), group->contentsRect().right());

    // The help texts are checked on a message box that really opens, not on a recorded prompt.
    RealMessageBoxes real;
    bool shown = false;
    // Has to be registered before the click, which does not return until the box is closed. The
    // callback closes it with done(0), and the flag proves that it ran at all.
    TestSupport::onNextMessageBox([&](QMessageBox* help) {
        shown = true;
        EXPECT_NE(help->text(), "helpForAlwaysDisplayChildOrFamilyDialogMsg"); // the texts were found
        EXPECT_EQ(help->windowTitle(), LocalizedHelpString("helpForAlwaysDisplayChildOrFamilyDialogTitle"));
        EXPECT_EQ(help->text(), LocalizedHelpString("helpForAlwaysDisplayChildOrFamilyDialogMsg"));
        EXPECT_EQ(help->informativeText(), LocalizedHelpString("helpForAlwaysDisplayChildOrFamilyDialogInfo"));
        saveScreenshot(help, "preferences-help");
        help->done(0);
    });
    window->findChild<QToolButton*>("helpForAlwaysDisplayChildOrFamilyDialog")->click();
    EXPECT_TRUE(shown);
}

// The window closes like any other: with its Close button, or with Escape.
TEST_F(PreferencesWindow, CloseAndEscapeCloseTheWindow)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(copySampleDatabase(data));
    ASSERT_NE(doc, nullptr);
    PreferencesController* window = PreferencesController::setUserPreferences(doc);
    ASSERT_TRUE(window->isVisible());
    auto* buttons = window->findChild<QDialogButtonBox*>("closeButtons");
    ASSERT_NE(buttons, nullptr);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    // The button keeps the style's margin from the window's edge.
    const QRect inWindow(close->mapTo(window, QPoint()), close->size());
    EXPECT_GE(window->width() - inWindow.right(), 12);
    EXPECT_GE(window->height() - inWindow.bottom(), 12);
    close->click();
    EXPECT_FALSE(window->isVisible());

    // Asks for the window again after the button closed it, so that Escape is tried on a visible
    // window.
    window = PreferencesController::setUserPreferences(doc);
    ASSERT_TRUE(window->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the current page and not to the window. A key press that a widget ignores is
    // passed on to its parent, which is how it arrives there from wherever the focus may be.
    QCoreApplication::sendEvent(window->tabs()->currentWidget(), &escape);
    EXPECT_FALSE(window->isVisible());
}

// ---- The date sheet -------------------------------------------------------------------------------------------

TEST_F(PreferencesWindow, TheDateSheetWritesOnlyAPickedDayAndOnlyThroughItsButton)
{
    DOvurDocument* doc = open("Family.RezUdu");
    FTMoc* moc = doc->moc();
    FTPerson* person = moc->focalPerson();
    enum Close { Button, CloseBox, Escape };
    struct Case {
        const char* name;
        QString before;
        QDate picked; // invalid: no pick
        Close close;
        QString after;
    };
    // Only the third row changes anything: "abt 1900" with 5 March 1900 picked becomes "abt 05 Mar
    // 1900", keeping its qualifier. In the others the day is the same, nothing was picked, or the
    // sheet was closed some other way.
    const Case cases[] = {
        {"full date unchanged", "24 May 1819", QDate(), Button, "24 May 1819"},
        {"full date picked as it is", "24 May 1819", QDate(1819, 5, 24), Button, "24 May 1819"},
        {"partial date picked", "abt 1900", QDate(1900, 3, 5), Button, "abt 05 Mar 1900"},
        {"partial date without a pick", "abt 1900", QDate(), Button, "abt 1900"},
        {"month and year without a pick", "bef Mar 1900", QDate(), Button, "bef Mar 1900"},
        {"close box after a pick", "abt 1900", QDate(1900, 3, 5), CloseBox, "abt 1900"},
        {"escape after a pick", "24 May 1819", QDate(1820, 1, 2), Escape, "24 May 1819"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting date is set without being recorded for undo. With the save and the emptied
        // undo list below, whatever is pending or undoable afterwards comes from the sheet.
        moc->undoManager()->disableUndoRegistration();
        person->setValueForKeyPath("birth.date", c.before);
        moc->undoManager()->enableUndoRegistration();
        auto* birth = static_cast<FTEvent*>(ManagedObject::fromVariant(person->valueForKey("birth")));
        ASSERT_EQ(birth->date(), c.before);
        ASSERT_TRUE(moc->saveMoc());
        // Groups still open are closed before the list is emptied, so that the setup of one row
        // does not run into the next.
        moc->undoManager()->closeOpenGroups();
        moc->undoManager()->removeAllActions();
        const QDateTime stamp = person->lastChange();

        auto* sheet = new DateDisplay(birth);
        // The sheet deletes itself after closing. The QPointer turns null then and shows that no
        // way of closing it leaves the sheet behind.
        QPointer<DateDisplay> alive(sheet);
        doc->beginSheet(sheet);
        ASSERT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        // A partial date opens the calendar on the first day it could mean: the year alone gives 1
        // January 1900, and month and year give 1 March 1900. That proposal does not count as a
        // pick.
        if (c.before == "abt 1900")
            EXPECT_EQ(sheet->datePicker()->selectedDate(), QDate(1900, 1, 1));
        if (c.before == "bef Mar 1900")
            EXPECT_EQ(sheet->datePicker()->selectedDate(), QDate(1900, 3, 1));
        if (c.picked.isValid()) {
            // Selecting the day already selected changes nothing and emits no signal. For 24 May
            // 1819 picked as it is, the click is therefore sent directly.
            if (c.picked == sheet->datePicker()->selectedDate())
                Q_EMIT sheet->datePicker()->clicked(c.picked);
            else
                sheet->datePicker()->setSelectedDate(c.picked);
        }
        EXPECT_EQ(sheet->dayPicked(), c.picked.isValid());
        if (c.close == Button)
            sheet->button()->click();
        else if (c.close == CloseBox)
            sheet->close();
        else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(sheet, &escape);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());

        EXPECT_EQ(birth->date(), c.after);
        // A change made through the button may still sit in an open undo group; closing it settles
        // whether there is something to undo.
        moc->undoManager()->closeOpenGroups();
        const bool changed = c.after != c.before;
        EXPECT_EQ(moc->hasChanges(), changed);
        EXPECT_EQ(moc->undoManager()->canUndo(), changed);
        // A person whose date stayed the same must keep the old change stamp too, so the sheet may
        // not write back an identical value.
        if (!changed)
            EXPECT_EQ(person->lastChange(), stamp);
    }
}

TEST_F(PreferencesWindow, TheDateSheetLooksRight)
{
    DOvurDocument* doc = open("Family.RezUdu");
    FTPerson* person = doc->moc()->focalPerson();
    person->setValueForKeyPath("birth.date", "abt 05 Mar 1900");
    auto* birth = static_cast<FTEvent*>(ManagedObject::fromVariant(person->valueForKey("birth")));
    auto* sheet = new DateDisplay(birth);
    doc->beginSheet(sheet);
    QCoreApplication::processEvents();
    // For a complete date the qualifier "abt" is passed over and the calendar shows the exact day.
    EXPECT_EQ(sheet->datePicker()->selectedDate(), QDate(1900, 3, 5));
    // The calendar has to reach back to year 1, since family records can hold very early dates.
    EXPECT_EQ(sheet->datePicker()->minimumDate().year(), 1);
    const QImage image = saveScreenshot(sheet, "date-display");
    EXPECT_GE(image.width(), sheet->datePicker()->sizeHint().width());
    sheet->close();
}
