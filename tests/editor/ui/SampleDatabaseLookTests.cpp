// The main window over the sample database, in the crowded states a real family gives: a king with six wives, a
// queen with nine children, long titled names, an ancestral view; every page of the editor for them.
#include "EditorFixture.h"

#include "diagrams/CdLayout.h"
#include "diagrams/CdPerson.h"
#include "diagrams/ui/CdDiagram.h"
#include "editor/ui/InfoArea_Family2.h"
#include "shell/ui/DefaultWindowSize.h"

#include "model/FTModelDefaults.h"
#include "model/FTMoc.h"
#include "model/FTProjectView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSplitter>
#include <QTabBar>
#include <QToolTip>

namespace {

// A fresh fixture object is built and set up before each test, so the tests here work on their own
// copy of the sample and their own open document. Tests pass people to focusOn and call settle
// before a grab, so that the picture shows the state just set.
class SampleDatabaseLook : public EditorFixture {
protected:
    // A failed ASSERT in here makes the test framework skip the test body, which is why the tests
    // use doc without checking it again.
    void SetUp() override
    {
        EditorFixture::SetUp();
        const QString sample = QCoreApplication::applicationDirPath() + "/../share/kinloom/Royal92.RezUdu";
        // QFile::copy does not overwrite: it returns false if the sample is missing or the target
        // already exists, so the data folder must not hold a file of this name yet.
        ASSERT_TRUE(QFile::copy(sample, data + "/Royal92.RezUdu"));
        doc = app->openDocumentWithContentsOfURL(data + "/Royal92.RezUdu");
        ASSERT_NE(doc, nullptr);
        doc->dovurWindow()->show();
        doc->dovurWindow()->activateWindow();
        settle();
        moc = doc->moc();
        editor = editorOf(doc);
    }
    // Lets the window reach its final look. Needs an open document, since it ends with a direct
    // repaint of that document's window.
    void settle() const
    {
        // Handling one event can post others, such as a layout request after a resize, so several
        // passes are made instead of one.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        doc->dovurWindow()->repaint();
    }
    // Takes the first match when several people fit the pattern. ASSERT cannot be used in a
    // function that returns a value, so an empty result is recorded as a failure and nullptr comes
    // back; callers must assert on it before use.
    FTPerson* named(const QString& pattern) const
    {
        const QList<FTPerson*> found = moc->findPeopleWithName(pattern);
        EXPECT_FALSE(found.isEmpty()) << pattern.toStdString();
        return found.value(0);
    }
    void focusOn(FTPerson* person)
    {
        moc->modelDefaults()->setFocalPerson(person);
        select(person);
        settle();
    }

    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    InfoAreaController* editor = nullptr;
};

TEST_F(SampleDatabaseLook, EveryPageOfTheEditorForAKingWithSixWives)
{
    FTPerson* henry = named("Henry_VIII*");
    ASSERT_NE(henry, nullptr);
    // The page pictures only show the crowded case if the sample still holds at least six spouses
    // for him.
    ASSERT_GE(henry->spouses().size(), 6);
    focusOn(henry);
    const char* pages[] = {"pSelf", "pRelatives", "pFamily", "pFamily2", "pEvents", "pNotes", "pComments", "pStory",
        "pPictures", "pAncestors", "pDescendants"};
    // The trace adds the page id to a failure message. A page that cannot be chosen ends the test,
    // so the pages after it are not grabbed.
    for (const char* id : pages) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(editor->choosePage(QString::fromLatin1(id)));
        settle();
        settle();
        saveScreenshot(doc->dovurWindow(), QStringLiteral("sample-henry-%1").arg(QString::fromLatin1(id)));
    }
}

TEST_F(SampleDatabaseLook, AQueenWithNineChildrenInTheDefaultAndTheNarrowestWindow)
{
    FTPerson* victoria = named("Victoria Hanover*");
    ASSERT_NE(victoria, nullptr);
    ASSERT_TRUE(editor->choosePage("pFamily2"));
    focusOn(victoria);
    // The file name carries the size asked for, not the size the window ended up with: the last
    // round gives sample-victoria-1400x1000.
    for (const QSize size : {QSize(DOvurDocument::kDefaultWidth, DOvurDocument::kDefaultHeight),
             QSize(DOvurDocument::kMinWidth, DOvurDocument::kMinHeight), QSize(1400, 1000)}) {
        doc->dovurWindow()->resize(size);
        settle();
        settle();
        saveScreenshot(doc->dovurWindow(), QStringLiteral("sample-victoria-%1x%2").arg(size.width()).arg(size.height()));
    }
}

TEST_F(SampleDatabaseLook, AnAncestralViewWithItsNumbers)
{
    FTPerson* charles = named("Charles Philip*");
    ASSERT_NE(charles, nullptr);
    FTProjectView* view = FTProjectView::initInMoc(moc);
    view->setRootPersonInAncestralView(charles);
    moc->modelDefaults()->setCurrentView(view);
    // The option is written before the page is chosen and the focus set. The refresh flag is
    // raised after focusOn has settled, so another settle has to come before the grab.
    for (int option : {11, 10}) {
        UserDefaults::standard().setInteger("cdNameOption", option);
        ASSERT_TRUE(editor->choosePage("pAncestors"));
        focusOn(charles);
        doc->pcd()->setRefreshArray(true);
        settle();
        saveScreenshot(doc->dovurWindow(), QStringLiteral("sample-ancestral-view-%1").arg(option));
    }
}

TEST_F(SampleDatabaseLook, TheTooltipsOfABox)
{
    FTPerson* victoria = named("Victoria Hanover*");
    ASSERT_NE(victoria, nullptr);
    focusOn(victoria);
    // The cast gives nullptr if the document's diagram is of another class; the layout is
    // reachable only through CdDiagram.
    auto* diagram = qobject_cast<CdDiagram*>(doc->pcd());
    ASSERT_NE(diagram, nullptr);
    const CdPerson* focal = diagram->cdLayout().focalBox();
    ASSERT_NE(focal, nullptr);
    for (bool full : {false, true}) {
        UserDefaults::standard().setBool("showFullPcdToolTips", full);
        diagram->prepare();
        const QPoint at = focal->rclBox().center().toPoint();
        // The help event is sent straight to the diagram, so no mouse movement or hover delay is
        // needed. It takes the same point twice, in widget and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, at, diagram->mapToGlobal(at));
        QApplication::sendEvent(diagram, &help);
        QApplication::processEvents();
        QWidget* tip = nullptr;
        // QTipLabel is private to Qt, so the tip can only be recognised by class name among the
        // visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = w;
        ASSERT_NE(tip, nullptr);
        saveScreenshot(tip, full ? "sample-diagram-tooltip-full" : "sample-diagram-tooltip");
        QToolTip::hideText();
    }
}

// The first window on the screen it opens on (the suite runs this at 1024x700 too): sized from the screen, whole
// on it with a margin; the editor's page tabs without scroll arrows; on every page each visible button of the
// window keeps the style's layout margin from the window's edge. Every page is grabbed for looking at.
TEST_F(SampleDatabaseLook, TheFirstWindowTakesItsSizeFromTheScreen)
{
    QMainWindow* window = doc->dovurWindow();
    const QRect screen = window->screen()->availableGeometry();
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    // On a smaller screen the minimum window cannot keep the margin, so the check is skipped. The
    // margins below take 32 pixels each way; 40 and 80 leave 8 spare in width and 48 in height,
    // where the title bar counts too.
    if (screen.width() >= DOvurDocument::kMinWidth + 40 && screen.height() >= DOvurDocument::kMinHeight + 80) {
        EXPECT_TRUE(screen.adjusted(16, 16, -16, -16).contains(window->frameGeometry()))
            << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
            << size.toStdString();
    }
    // size() leaves out the window frame, unlike the frameGeometry() checked above. This must run
    // before anything resizes the window.
    EXPECT_EQ(window->size(), defaultWindowSize(screen, window->style()->pixelMetric(QStyle::PM_TitleBarHeight)));

    QTabBar* tabs = editor->pTabView()->tabBar();
    // The size hint is the width at which the tabs all fit; with less than that the bar has to
    // scroll.
    EXPECT_LE(tabs->sizeHint().width(), tabs->width()) << "the page tabs scroll";

    const QStyle* style = window->style();
    // With a margin of 9 in a window 1000 wide, the allowed pixels run from 9 to 990.
    const QRect inside = window->rect().adjusted(style->pixelMetric(QStyle::PM_LayoutLeftMargin),
        style->pixelMetric(QStyle::PM_LayoutTopMargin), -style->pixelMetric(QStyle::PM_LayoutRightMargin),
        -style->pixelMetric(QStyle::PM_LayoutBottomMargin));
    // Pages are read from the tab widget instead of a fixed list, so an added page is checked too;
    // its object name must be the id that choosePage accepts.
    for (int page = 0; page < tabs->count(); ++page) {
        const QString id = editor->pTabView()->widget(page)->objectName();
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(editor->choosePage(id));
        settle();
        // The search covers the whole window, including buttons on pages not shown; those are not
        // visible and are passed over. Positions are mapped to the window because a button's own
        // position is relative to its parent.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible()) {
                const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
                EXPECT_TRUE(inside.contains(at))
                    << (button->text().isEmpty() ? button->objectName() : button->text()).toStdString() << " at "
                    << at.left() << "," << at.top() << "-" << at.right() << "," << at.bottom() << " in "
                    << window->width() << "x" << window->height();
            }
        // A table's text has the size of the labels and check boxes beside it.
        const QWidget* shown = editor->pTabView()->currentWidget();
        // pointSize() is -1 for a font set in pixels, so a table sized in pixels fails here unless
        // the page is too.
        for (const QAbstractItemView* view : shown->findChildren<QAbstractItemView*>())
            if (view->isVisible())
                EXPECT_EQ(view->font().pointSize(), shown->font().pointSize()) << view->objectName().toStdString();
        saveScreenshot(window, QStringLiteral("first-window-%1-%2").arg(size, id));
    }
}

// The sample is made at build time: its load information names its own files, not the build's folders.
TEST_F(SampleDatabaseLook, TheLoadInformationNamesTheSampleFilesAndNoBuildFolder)
{
    // A missing entry turns into an empty map, which the next line catches.
    const QVariantMap info = moc->metadata().value("GedcomLoadInformation").toMap();
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(info.value("Gedcom file that was read").toString(), "royal92.ged");
    EXPECT_EQ(info.value("Kinloom database created").toString(), "Royal92.RezUdu");
    // A bare name such as Royal92.RezUdu passes, while a value with any folder in front of it
    // fails. EXPECT keeps the loop going, so each offending entry is reported with its key.
    for (auto it = info.cbegin(); it != info.cend(); ++it)
        EXPECT_FALSE(it.value().toString().contains('/')) << it.key().toStdString() << ": "
                                                          << it.value().toString().toStdString();
}

} // namespace
