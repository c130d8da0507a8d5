// Every window the menus open, on a 1024x700 screen (ctest runs this suite on one): it lies whole on the screen,
// over the window it belongs to, its buttons can be seen, and Escape closes it. One test per window; a further
// test walks every menu item once and holds each window it opens to every rule of such a window, among them that
// the table names it.

#include "MenuWalkFixture.h"
#include "MessageBoxes.h"
#include "WindowWalk.h"

#include "PendingWork.h"
#include "Screenshot.h"
#include "TableTabs.h"

#include "editor/ui/InfoAreaController.h"

#include "shell/ui/WindowPlacement.h"

#include "platform/ui/QtPrompts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
struct WindowCase {
    const char* name;            // the test's name
    const char* item;            // "<menu> > <item>"
    const char* title = nullptr; // the window's title, where the item opens more than one
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.item; }

const WindowCase kWindows[] = {
    {"File_New", "File > New..."},
    {"File_Open", "File > Open..."},
    {"File_MigrateOldDatabase", "File > Migrate Old Database..."},
    {"File_BackupCurrentDatabase", "File > Backup Current Database..."},
    {"File_CheckDatabaseIntegrity", "File > Check Database Integrity..."},
    {"File_ImportGedcom", "File > Import Gedcom..."},
    {"File_ExporttoGedcomFile", "File > Export to Gedcom File..."},
    {"File_ExportDiagramsPeopletoGedcomFile", "File > Export Diagram's People to Gedcom File..."},
    {"File_ExportDiagramsPeopleplusAllSpousestoGedcomFile", "File > Export Diagram's People plus All Spouses to Gedcom File..."},
    {"File_ExportFocalPersonplusAncestorstoGedcomFile", "File > Export Focal Person plus Ancestors to Gedcom File..."},
    {"File_ExportFocalPersonplusDescendantstoGedcomFile", "File > Export Focal Person plus Descendants to Gedcom File..."},
    {"File_ExportFocalPersonplusAllRelativestoGedcomFile", "File > Export Focal Person plus All Relatives to Gedcom File..."},
    {"File_ImportPictures", "File > Import Pictures..."},
    {"File_ExportPictures", "File > Export Pictures..."},
    {"File_ExportBirthdaystoCalendariCal", "File > Export Birthdays to Calendar (iCal)..."},
    {"File_ExportPeopleasContactCardsvCard", "File > Export People as Contact Cards (vCard)..."},
    {"Edit_Preferences", "Edit > Preferences..."},
    {"People_DisconnectPerson", "People > Disconnect Person..."},
    {"People_PeopleIndex", "People > People Index"},
    {"People_RelationshiptoFocalPerson", "People > Relationship to Focal Person..."},
    {"People_AddUnconnectedPerson", "People > Add Unconnected Person..."},
    {"People_AddAssociatedPerson", "People > Add Associated Person..."},
    {"People_AttachExistingPersonasAssociatedPerson", "People > Attach Existing Person as Associated Person..."},
    {"People_EditFamilyNames", "People > Edit Family Names..."},
    {"People_EditPersonalComments", "People > Edit Personal Comments..."},
    {"People_EditPersonalNotes", "People > Edit Personal Notes..."},
    {"People_PruneMinorFamilyGroups", "People > Prune Minor Family Groups..."},
    {"People_FindDuplicatePeople", "People > Find Duplicate People..."},
    {"Reports_AncestorsReport", "Reports > Ancestors Report..."},
    {"Reports_DescendantsReport", "Reports > Descendants Report..."},
    {"Reports_IndividualsReport", "Reports > Individual's Report..."},
    {"Reports_AncestorsbyGenerationReport", "Reports > Ancestors by Generation Report..."},
    {"Reports_FamilyGroupSheet", "Reports > Family Group Sheet..."},
    {"Reports_FilteredPeopleReport", "Reports > Filtered People Report..."},
    {"Reports_PeopleWithoutAncestors", "Reports > People Without Ancestors..."},
    {"Reports_SourcesReport", "Reports > Sources Report..."},
    {"Reports_PicturesReport", "Reports > Pictures Report..."},
    {"Reports_Statistics", "Reports > Statistics..."},
    {"Reports_DataValidationReport", "Reports > Data Validation Report..."},
    {"Reports_DatabaseChangesReport", "Reports > Database Changes Report..."},
    {"Reports_EventsReport", "Reports > Events Report..."},
    {"Reports_PreviousReports", "Reports > Previous Reports..."},
    {"Reports_DynastiesReport", "Reports > Dynasties Report..."},
    {"Reports_AncestorsChart", "Reports > Ancestors Chart"},
    {"Reports_DescendantsChart", "Reports > Descendants Chart"},
    {"Events_EventswithoutSourceReferences", "Events > Events without Source References..."},
    {"Events_OnThisDay", "Events > On This Day..."},
    {"Events_EditEventPlaces", "Events > Edit Event Places..."},
    {"Events_FindandReplaceEventPlaces", "Events > Find and Replace Event Places..."},
    {"Events_EditEventNames", "Events > Edit Event Names..."},
    {"Events_EditEventDates", "Events > Edit Event Dates..."},
    {"Events_CalculateBirthDatesfromChristeningsandBaptisms", "Events > Calculate Birth Dates from Christenings and Baptisms..."},
    {"Events_CalculateDeathDatesfromBurialsandCremations", "Events > Calculate Death Dates from Burials and Cremations..."},
    {"Sources_AddEditSources", "Sources > Add/Edit Sources..."},
    {"Sources_ActiveSource", "Sources > Active Source..."},
    {"Sources_ReviewSourceCitations", "Sources > Review Source Citations..."},
    {"Sources_CopySourcesfromAnotherDatabase", "Sources > Copy Sources from Another Database..."},
    {"Sources_MergeaSourcefromAnotherDatabase", "Sources > Merge a Source from Another Database..."},
    {"Publish_GenerateWebPages", "Publish > Generate Web Pages..."},
    {"Publish_GenerateWebPages_Options", "Publish > Generate Web Pages...", "Web Page Options"},
    {"Publish_PreparePagesforAnotherWebSite", "Publish > Prepare Pages for Another Web Site..."},
    {"Publish_BurnOtherFoldertoCDorDVD", "Publish > Burn Other Folder to CD or DVD..."},
    {"ProjectViews_EditProjectViews", "Project Views > Edit Project Views..."},
    {"ProjectViews_CombineProjectViews", "Project Views > Combine Project Views..."},
    {"ToDo_AddToDoNote", "To Do > Add To-Do Note..."},
    {"ToDo_ReviewToDoNotes", "To Do > Review To-Do Notes..."},
    {"Merge_CompareandMerge", "Merge > Compare and Merge..."},
    {"Merge_MergeaPersonfromAnotherDatabase", "Merge > Merge a Person from Another Database..."},
    {"Merge_MergeTwoPeople", "Merge > Merge Two People..."},
    {"Window_ScratchPad", "Window > Scratch Pad"},
    {"Help_AboutKinloom", "Help > About Kinloom"},
};

// A window the placement looks after: not a menu, a tool tip or a database's own window.
bool isWindowOfItsOwn(const QWidget* w) { return w->isVisible() && !WindowPlacement::leftAlone(w); }

QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isWindowOfItsOwn(w))
            out << w;
    return out;
}

QWidget* newWindow(const QSet<QWidget*>& before, const QString& title = {})
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isWindowOfItsOwn(w) && !before.contains(w) && (title.isEmpty() || w->windowTitle() == title))
            return w;
    return nullptr;
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Escape as the desktop sends it, its control character as its text.
void pressEscape(QWidget* target)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(target, &up);
}

// What a window showed: where it fell short, and whether Escape closed it.
struct Look {
    QString title;
    QStringList faults;
    bool closedByEscape = false;
};

// Along one axis: centred on the window it belongs to, or pushed from that centre by the screen's edge.
bool centredOrAtTheEdge(int centre, int anchorCentre, int low, int high, int screenLow, int screenHigh)
{
    const int slack = 48; // a title bar and a border where the window manager adds them
    if (std::abs(centre - anchorCentre) <= 2)
        return true;
    return centre < anchorCentre ? high >= screenHigh - slack : low <= screenLow + slack;
}

// What a test reads in each window before Escape closes it.
using Inspect = std::function<void(QWidget* window)>;

Look lookAt(QWidget* w, QWidget* main, const QString& name, const Inspect& inspect = {})
{
    Look look;
    look.title = w->windowTitle();
    // Laid out as it will be seen: a window found the moment it shows may not have been yet.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const QRect screen = (w->screen() ? w->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect frame = w->frameGeometry();
    if (!screen.contains(frame))
        look.faults << "the window (" + text(frame) + ") is not whole on the screen (" + text(screen) + ")";
    const QWidget* anchor = w->parentWidget() ? w->parentWidget()->window() : main;
    const QRect over = anchor->frameGeometry();
    if (!centredOrAtTheEdge(frame.center().x(), over.center().x(), frame.left(), frame.right(), screen.left(),
                            screen.right())
        || !centredOrAtTheEdge(frame.center().y(), over.center().y(), frame.top(), frame.bottom(), screen.top(),
                               screen.bottom()))
        look.faults << "the window (" + text(frame) + ") is not over its window (" + text(over) + ")";
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w || !b->isVisibleTo(w) || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        // Within its window and every box around it, unless it lies in a scrolled area (scrolling reaches it).
        QRect seen(b->mapTo(w, QPoint(0, 0)), b->size());
        bool scrolled = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(p->parentWidget())
                && static_cast<QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
                scrolled = true;
            seen &= QRect(p->mapTo(w, QPoint(0, 0)), p->size());
        }
        seen &= w->rect();
        if (scrolled)
            continue;
        if (seen.size() != b->size() || b->height() < b->minimumSizeHint().height() / 2)
            look.faults << "its button \"" + b->text() + b->objectName() + "\" is cut off";
    }
    if (!name.isEmpty())
        saveScreenshot(w, "EveryWindowOnASmallScreen_" + name);
    if (inspect)
        inspect(w);

    QWidget* focus = QApplication::focusWidget();
    pressEscape(focus && focus->window() == w ? focus : w);
    look.closedByEscape = !w->isVisible();
    if (!look.closedByEscape) {
        look.faults << "Escape did not close it";
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }
    return look;
}

// Chooses the item and looks at the first window it opens, modal or not (where that one goes at once, a panel on
// the way, at the one that follows it); windows it opens after that, and menus, are closed as they appear. Nothing
// when no window opened: the item's action returned and all it set going (timers, threads, queued calls) ended with
// no window shown. A picture of it goes under `name`, if any.
std::optional<Look> chooseAndLook(QAction* item, QWidget* main, const QString& name, const QString& title = {},
                                  const Inspect& inspect = {})
{
    // Only work that never ends (a timer that keeps firing) waits this long.
    const int waitMilliseconds = 5000;
    const QSet<QWidget*> before = visibleWindows();
    std::optional<Look> look;
    QPointer<QWidget> subject;
    const auto closeOthers = [&] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != subject) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    };
    const auto watch = [&] {
        if (!subject) {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget* w = newWindow(before, title)) {
                subject = w;
                look = lookAt(w, main, name, inspect);
            }
        } else {
            closeOthers();
        }
    };
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, watch);
    watcher.start();
    PendingWork work;
    item->trigger();
    work.waitUntilOver(waitMilliseconds, [&] {
        watch();
        return !subject.isNull();
    });
    watcher.stop();
    // Whatever else is still open goes, and what the item set going ends, so that the next choice starts from the
    // main window alone and nothing of this one shows up during it.
    const auto closeTheRest = [&] {
        closeOthers();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (isWindowOfItsOwn(w) && !before.contains(w))
                w->close();
        return false;
    };
    closeTheRest();
    work.waitUntilOver(waitMilliseconds, closeTheRest);
    QApplication::processEvents();
    return look;
}

class EveryWindowOnASmallScreen : public MenuWalkFixture, public ::testing::WithParamInterface<WindowCase> {};

class MenuWindows : public MenuWalkFixture {
protected:
    bool documentStillOpen() const { return DocumentController::shared().documents().contains(document); }
};
}

TEST_P(EveryWindowOnASmallScreen, LiesOnTheScreenShowsItsButtonsAndClosesWithEscape)
{
    const WindowCase& c = GetParam();
    if (const std::string why = screenTooSmall(); !why.empty())
        GTEST_SKIP() << why;
    AppController controller;
    QPointer<QMainWindow> main = openSample(controller);
    ASSERT_TRUE(main);
    QAction* item = menuItem(main->menuBar(), QString::fromLatin1(c.item));
    ASSERT_TRUE(item) << c.item;
    ASSERT_TRUE(item->isEnabled()) << c.item;
    const std::optional<Look> look = chooseAndLook(item, main, QString::fromLatin1(c.name), QString::fromLatin1(c.title));
    ASSERT_TRUE(look) << c.item << " opened no window";
    EXPECT_TRUE(look->faults.isEmpty()) << c.item << " (" << look->title.toStdString()
                                        << "): " << look->faults.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindowOnASmallScreen, EveryWindowOnASmallScreen, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

namespace {
// Chooses every item of the menus in turn (but those that end the program or reach outside it) and hands each
// window that opens to `inspect`, with the item that opened it, before the walk closes it.
void walkEveryWindow(QMainWindow* main, RecordingPrompts& recorder, const std::function<bool()>& documentStillOpen,
                     const std::function<void(QWidget* window, const QString& item)>& inspect)
{
    WindowWalk walk(main, recorder);
    walk.reach = WindowWalk::Reach::WindowsOnly;
    walk.stillOpen = documentStillOpen;
    walk.onWindow = [&](QWidget* w, const QString&, const QString&) {
        if (w->isWindow())
            inspect(w, walk.item());
    };
    walk.walkMenus();
}
}

namespace {
// A single "&" where Qt reads a shortcut mark that is no letter's: it hides itself and underlines what follows, a
// blank or a sign ("Close & Quit" reads "Close _Quit"). A mark before a letter ("&Open" of the desktop's file
// dialog) takes nothing from the text.
bool hasMarkThatEatsACharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                ++i;
            else if (i + 1 == text.size() || !text[i + 1].isLetterOrNumber())
                return true;
        }
    return false;
}

// The texts of `window` that lose a character to a shortcut mark, each as "<kind> \"<text>\"".
QStringList textsWithShortcutMarks(QWidget* window)
{
    QStringList found;
    const auto check = [&](const char* kind, const QString& text) {
        if (hasMarkThatEatsACharacter(text))
            found << QStringLiteral("%1 \"%2\"").arg(QLatin1String(kind), text);
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        check("button", b->text());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy())
            check("label", l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        check("box", g->title());
    for (QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            check("tab", t->tabText(i));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const MenuItem& item : menuItems(bar))
            check("menu item", item.action->text());
    return found;
}
}

namespace {
// Where a window's progress bar shows empty while nothing runs: "<title>: <bar>".
QStringList emptyBars(QWidget* w)
{
    QStringList faults;
    for (QProgressBar* bar : w->findChildren<QProgressBar*>())
        if (bar->isVisibleTo(w) && bar->maximum() > bar->minimum() && bar->value() <= bar->minimum())
            faults << w->windowTitle() + ": " + bar->objectName();
    return faults;
}
}

// Each item of the menus chosen in turn, in one walk, and each window it opens held to every rule of a window the
// menus open (each rule's faults told apart):
//   - the window is in the small-screen table above;
//   - every button, menu item, tab and label reads as its text is written: no "&" of it is taken for a shortcut
//     mark (and so does the question as the only database closes, in a real message box, whose Cancel is Escape);
//   - Tab goes on from every table and list to the next field or button, in the database's window with each page of
//     its person editor and in every window, and leaves the table's selection as it was (so that a command on the
//     chosen row, such as Set as Active Source, takes the row the user chose);
//   - no window shows an empty progress bar, which looks like a field to type in: each shows only while its work
//     runs (the database's relationships checked: its bar shows as the work goes, and goes when it ends).
TEST_F(MenuWindows, EachHoldsEveryRuleOfAWindow)
{
    AppController controller;
    QPointer<QMainWindow> main = openSample(controller);
    ASSERT_TRUE(main);
    QSet<QString> named;
    for (const WindowCase& c : kWindows)
        named << QString::fromLatin1(c.item);
    QStringList notInTable, marks, tabFaults, barFaults, withBars, tabWindows;
    for (const QString& f : textsWithShortcutMarks(main))
        marks << main->windowTitle() + ": " + f;
    auto* editor = main->findChild<InfoAreaController*>();
    ASSERT_TRUE(editor);
    int tried = 0;
    QTabWidget* pages = editor->pTabView();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        tabFaults << tablesKeepingTab(main, &tried);
    }
    const int inMain = tried;
    bool ran = false;
    walkEveryWindow(main, recorder, [this] { return documentStillOpen(); }, [&](QWidget* w, const QString& item) {
        if (!named.contains(item))
            notInTable << item + " (" + w->windowTitle() + ")";
        for (const QString& f : textsWithShortcutMarks(w))
            marks << w->windowTitle() + ": " + f;
        const int before = tried;
        tabFaults << tablesKeepingTab(w, &tried);
        if (tried > before)
            tabWindows << w->windowTitle();
        if (!w->findChildren<QProgressBar*>().isEmpty())
            withBars << w->windowTitle();
        barFaults << emptyBars(w);
        // Last, as it runs the check: the database's relationships.
        auto* execute = w->findChild<QAbstractButton*>(QStringLiteral("executeButton"));
        auto* relationships = w->findChild<QAbstractButton*>(QStringLiteral("row6"));
        auto* bar = w->findChild<QProgressBar*>(QStringLiteral("progressIndicator"));
        if (execute && execute->isEnabled() && relationships && bar && !ran) {
            ran = true;
            relationships->click();
            bool shown = false;
            const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
                shown = shown || (value > bar->minimum() && bar->isVisibleTo(w));
            });
            execute->click();
            QObject::disconnect(watch);
            if (!shown)
                barFaults << w->windowTitle() + ": its bar did not show while the check ran";
            if (bar->isVisibleTo(w) && bar->value() <= bar->minimum())
                barFaults << w->windowTitle() + ": its empty bar stayed after the check";
        }
    });
    ASSERT_TRUE(documentStillOpen());

    // The question as the only database closes, in a real message box: Escape is its Cancel.
    bool escaped = false;
    {
        RealMessageBoxes boxes;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            for (const QString& f : textsWithShortcutMarks(box))
                marks << "Close question: " + f;
            pressEscape(box);
            escaped = !box->isVisible();
            if (!escaped)
                qobject_cast<QDialog*>(box)->reject();
        });
        document->performClose(); // as the window's close box does, once its close event is over
    }
    EXPECT_TRUE(escaped) << "Escape does not answer the close question";
    EXPECT_TRUE(documentStillOpen()) << "Escape is the question's Cancel";

    notInTable.removeDuplicates();
    EXPECT_TRUE(notInTable.isEmpty()) << "windows not in the small-screen table:\n" << notInTable.join('\n').toStdString();
    EXPECT_TRUE(marks.isEmpty()) << "texts that lose a character to a shortcut mark:\n" << marks.join('\n').toStdString();
    // The pages' tables (events, family, relatives, outlines) and a good number of windows were tried.
    EXPECT_GE(inMain, 4);
    EXPECT_GE(tabWindows.size(), 20) << tabWindows.join(", ").toStdString();
    EXPECT_TRUE(tabFaults.isEmpty()) << "tables that keep Tab:\n" << tabFaults.join('\n').toStdString();
    EXPECT_TRUE(ran) << "no check ran";
    EXPECT_GE(withBars.size(), 3) << withBars.join(", ").toStdString();
    EXPECT_TRUE(barFaults.isEmpty()) << "empty progress bars:\n" << barFaults.join('\n').toStdString();
}
