// Pruning minor family groups, the to-do windows and the scratch pad, from the menus and the family diagram.

#include "ToolsWindowFixture.h"

#include "tools/TextListModel.h"
#include "tools/ui/PruneMinorDynasties.h"
#include "tools/ui/ScratchPadController.h"
#include "tools/ui/TodoAdd.h"
#include "tools/ui/TodoReview.h"

#include "diagrams/DiagramMenuItem.h"
#include "diagrams/FamilyDiagramCommands.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/FamilyDiagramSetup.h"

#include "editor/ui/EditorTableView.h"

#include "shell/BackupPanel.h"

#include "model/FTModelDefaults.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

namespace {
// Takes the place of the real backup step. It writes nothing and hands back the folder and
// proposed name joined by a slash, for example "/tmp" and "a.zip" give "/tmp/a.zip", while runs
// counts how often a backup was asked for.
struct ScriptedBackupPanel : BackupPanel {
    int runs = 0;
    QString run(const QString&, const QString&, const QString& folder, const QString& proposedName) override
    {
        ++runs;
        return folder + "/" + proposedName;
    }
};
}

// Each test drives a tool through its menu action or a family diagram command, then picks up the
// visible window and works its widgets with clicks, keys and text. Results are read back from the
// people in moc, from the list models and from the prompts the application fixture records. The
// family diagram has to be installed before the base fixture opens its document and is removed
// after that fixture is torn down.
class PruneAndTodoWindows : public ToolsWindowFixture {
protected:
    void SetUp() override
    {
        // The main windows then get their family diagram.
        installFamilyDiagram();
        ToolsWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // The pad is one shared object, so text or pictures left in it would show up in the next
        // test. It may not exist yet when a test never asked for it, hence the null check.
        if (ScratchPadController* pad = ScratchPadController::shared()) {
            pad->clearAll();
            pad->hide();
        }
        ToolsWindowFixture::TearDown();
        uninstallFamilyDiagram();
    }
    // Performs the command directly on the document's diagram, with an item that carries only its
    // action, so no context menu has to be opened. A failed ASSERT here returns from this helper
    // alone and the calling test goes on.
    void runDiagramCommand(DOvurDocument* document, DiagramMenuItem::Action action)
    {
        auto* diagram = qobject_cast<CdDiagram*>(document->pcd());
        ASSERT_NE(diagram, nullptr);
        DiagramMenuItem item;
        item.action = action;
        diagram->commands().perform(item);
    }
};

TEST_F(PruneAndTodoWindows, PruningListsTheMinorGroupsAndDeletesTheChosenPeople)
{
    FTPerson* loner = FTPerson::initInMoc(moc, "Loner Bay", "M");
    FTPerson* pair = FTPerson::initInMoc(moc, "Pair Ash", "M");
    pair->addSpouse("Pairs Wife", "F");
    moc->saveMoc();
    ToolsMenuActions::pruneMinorDynasties();
    auto* p = sheet<PruneMinorDynasties>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->loaded()) << "the grouping waits for the window to show";
    ASSERT_TRUE(TestSupport::waitUntil([p] { return p->loaded(); }, "grouping"));
    EXPECT_FALSE(p->progressIndicator()->isVisible());
    const QStringList rows = p->otherModel()->texts();
    // Two groups were added above: a header with the loner, and a header with the pair and his
    // wife. That makes 2 + 3 = 5 rows at the least.
    ASSERT_GE(rows.size(), 5);
    EXPECT_TRUE(rows.contains(loner->nameWithBirthAndDeathYears()));
    // The first word of the name goes in as lower case, so a search that minded case would miss a
    // capitalised name.
    p->searchField()->setText(moc->focalPerson()->name().section(' ', 0, 0).toLower());
    EXPECT_GE(p->mainModel()->texts().size(), 1);
    p->tv1()->selectRow(0);
    EXPECT_FALSE(p->textView1()->toPlainText().isEmpty());

    // The sheet is given a pointer to this local, so it has to stay in scope until the delete
    // button has been clicked.
    ScriptedBackupPanel panel;
    p->setBackupPanel(&panel);
    // The header sits just above the first person of its group. Were the name missing, indexOf
    // would give -1 and the header row would be -2, which has no valid rectangle, so the ASSERT
    // below stops the test.
    const int pairRow = int(rows.indexOf(pair->nameWithBirthAndDeathYears()));
    // A click on the group's header row chooses the group.
    const QRect header = p->tv2()->visualRect(p->otherModel()->index(pairRow - 1, 0));
    ASSERT_TRUE(header.isValid());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Item views receive the mouse through their viewport, so both position and receiver are
        // the viewport's. The release reports no button held, because the buttons state describes
        // the moment after the event.
        QMouseEvent click(type, QPointF(header.center()), p->tv2()->viewport()->mapToGlobal(QPointF(header.center())),
            Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p->tv2()->viewport(), &click);
    }
    QList<int> chosen;
    for (const QModelIndex& i : p->tv2()->selectionModel()->selectedRows())
        chosen << i.row();
    // Selected rows come in no promised order, so they are sorted before the comparison. With the
    // pair on row 3 the list has to be 2, 3, 4.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, QList<int>({pairRow - 1, pairRow, pairRow + 1}));
    EXPECT_TRUE(p->textView2()->toPlainText().startsWith("2 people are selected for deletion:")) << "the header is nobody";
    saveScreenshot(p, "PruneMinorDynasties");
    p->findChild<QPushButton*>("deleteSelectedPeople")->click();
    EXPECT_EQ(panel.runs, 1);
    EXPECT_TRUE(pair->isDeleted());
    EXPECT_EQ(texts().last(), "2 people were deleted.");
    // The texts are fetched anew, since rows is a copy made before the deletion.
    EXPECT_FALSE(p->otherModel()->texts().contains("Pairs Wife"));
    p->close();
}

// A group's header row chooses its group however it came to be highlighted: as the list fills, by a click on it
// while it is highlighted already, by the keys.
TEST_F(PruneAndTodoWindows, ChosenAndShownAGroupsHeaderChoosesItsGroup)
{
    FTPerson* pair = FTPerson::initInMoc(moc, "Pair Ash", "M");
    pair->addSpouse("Pairs Wife", "F");
    FTPerson::initInMoc(moc, "Loner Bay", "M");
    moc->saveMoc();
    ToolsMenuActions::pruneMinorDynasties();
    auto* p = sheet<PruneMinorDynasties>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([p] { return p->loaded(); }, "grouping"));
    const auto chosen = [p] {
        QList<int> rows;
        for (const QModelIndex& i : p->tv2()->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const auto click = [p](int row) {
        const QRect rect = p->tv2()->visualRect(p->otherModel()->index(row, 0));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(rect.center()), p->tv2()->viewport()->mapToGlobal(QPointF(rect.center())),
                Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(p->tv2()->viewport(), &event);
        }
    };
    // The group's rows leave out its header, and the click on row 1 further down needs a person
    // there.
    ASSERT_FALSE(p->dynasties().groupRows(0).isEmpty());
    // Worked out from the model so that it doesn't matter which group is listed first: rows 1 and
    // 2 in the group give 0, 1, 2, a single person gives 0, 1.
    const QList<int> firstGroup = QList<int>({0}) + p->dynasties().groupRows(0);
    EXPECT_EQ(chosen(), firstGroup) << "highlighted as the list fills";
    // One is taken off for the header. The space after the number keeps "2" from matching a text
    // that starts with "20".
    EXPECT_TRUE(p->textView2()->toPlainText().startsWith(QString::number(firstGroup.size() - 1) + " "))
        << p->textView2()->toPlainText().toStdString();
    saveScreenshot(p, "PruneMinorDynastiesOpened");

    // A click on a person narrows the choice to that row, so the next click on the header has to
    // widen it again.
    click(1);
    EXPECT_EQ(chosen(), QList<int>({1}));
    click(0);
    EXPECT_EQ(chosen(), firstGroup);
    // The current row doesn't change this time, so code that listened only for such a change would
    // not notice the click.
    click(0);
    EXPECT_EQ(chosen(), firstGroup) << "a click on the header highlighted already";

    // The keys: down to a person, back up to the header.
    p->tv2()->setFocus();
    // The header on row 0 is current after the last click, so Down goes to row 1 and Up returns to
    // it.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(p->tv2(), &press);
    }
    // Polled instead of read once, so the group may also be chosen a little after the key event.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return chosen() == firstGroup; }, "the group chosen by the keys"))
        << chosen().size();
    p->close();
}

TEST_F(PruneAndTodoWindows, ToDoNotesFromTheMenuAndTheDiagramAndTheirReview)
{
    FTPerson* selected = moc->selectedPerson();
    ASSERT_NE(selected, nullptr);
    runDiagramCommand(doc, DiagramMenuItem::Action::TodoAdd);
    auto* add = sheet<TodoAdd>();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->person(), selected);
    // Quotes and the inner line break have to survive into the stored note, while the two spaces
    // at the end are dropped.
    add->textView()->setPlainText("Ask about \"the farm\"\nand the mill  ");
    saveScreenshot(add, "TodoAdd");
    add->close();
    EXPECT_EQ(selected->todo(), "Ask about \"the farm\"\nand the mill");

    QList<FTPerson*> people = moc->fetch<FTPerson>();
    // Any person but the first one chosen will do, so that two people end up with a note for the
    // review.
    FTPerson* other = people.first() == selected ? people[1] : people.first();
    moc->modelDefaults()->setSelectedPerson(other);
    ToolsMenuActions::todoAdd();
    add = sheet<TodoAdd>();
    ASSERT_NE(add, nullptr);
    // Escape keeps what was typed, as Close does.
    add->textView()->setPlainText("Find the will");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // Sent to the text view, where the key would arrive while someone is typing.
    QApplication::sendEvent(add->textView(), &escape);
    EXPECT_FALSE(add->isVisible());
    EXPECT_EQ(other->todo(), "Find the will");

    ToolsMenuActions::todoReview();
    auto* review = sheet<TodoReview>();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->peopleModel()->texts().size(), 2);
    // With two rows selected the delete button only brings a warning. The count of 1 after the
    // later single delete shows that neither note was lost here.
    review->selectRows({0, 1});
    review->findChild<QPushButton*>("delete")->click();
    EXPECT_EQ(texts().last(), L("SelectPersonTryAgain"));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
    review->selectRows({0});
    EXPECT_FALSE(review->noteView()->toPlainText().isEmpty());
    saveScreenshot(review, "TodoReview");
    review->findChild<QPushButton*>("delete")->click();
    EXPECT_EQ(review->peopleModel()->texts().size(), 1);
    review->close();
    // Adding and deleting notes must leave nothing unsaved behind once the windows are closed.
    EXPECT_FALSE(moc->hasChanges());
}

TEST_F(PruneAndTodoWindows, TheScratchPadKeepsItsTextAndPicturesAcrossHidingAndDatabases)
{
    runDiagramCommand(doc, DiagramMenuItem::Action::DisplayScratchPad);
    ScratchPadController* pad = ScratchPadController::shared();
    ASSERT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->parentWindow(), doc->dovurWindow());
    pad->textView()->setPlainText("Check the 1881 census");
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    pad->imageWells()[0]->setImage(picture);
    saveScreenshot(pad, "ScratchPad");
    pad->close();
    EXPECT_FALSE(pad->isVisible()) << "closing hides";

    // Another database, the pad from the Window menu: the same pad, above the other window.
    DOvurDocument* other = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Other.RezUdu", 5));
    ASSERT_NE(other, nullptr);
    // The menu action has no document passed to it, so the other one is made current first and the
    // pad is expected above its window.
    DocumentController::shared().setCurrentDocument(other);
    ToolsMenuActions::displayScratchPad();
    EXPECT_EQ(ScratchPadController::shared(), pad);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->parentWindow(), other->dovurWindow());
    EXPECT_EQ(pad->textView()->toPlainText(), "Check the 1881 census");
    EXPECT_EQ(pad->imageWells()[0]->image(), picture);

    // Its first window closing leaves it whole.
    DocumentController::shared().closeDocument(doc);
    // Carries out deletions put off with deleteLater at once. A pad still owned by the closed
    // window would be destroyed with it here, before the checks that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pad->textView()->toPlainText(), "Check the 1881 census");
    pad->findChild<QPushButton*>("clearAll")->click();
    EXPECT_TRUE(pad->textView()->toPlainText().isEmpty());
    EXPECT_TRUE(pad->imageWells()[0]->image().isNull());
}
