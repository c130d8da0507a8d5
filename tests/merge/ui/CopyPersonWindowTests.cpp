// Copying a person between two open databases in the running program, from the family diagram's empty box into the
// copy window; the window on the sample database's most collapsed pedigree; the duplicate-people sheet from the
// People menu.

#include "../../diagrams/ui/PopupMenuPress.h"
#include "../../shell/ui/ApplicationFixture.h"

#include "merge/PersonCopier.h"
#include "merge/ui/CopyOutlineModel.h"
#include "merge/ui/CopyPersonFromOtherModel.h"
#include "merge/ui/DuplicatePeople.h"
#include "merge/ui/MergeMenuActions.h"

#include "diagrams/CdPerson.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/FamilyDiagramSetup.h"

#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/Hierarchy.h"

#include "CollapsedPedigree.h"
#include "MenuItems.h"
#include "NamesOf.h"
#include "Screenshot.h"
#include "WorkspaceFixture.h"
#include "TestSupport.h"

#include "shell/DataFolders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Runs `script` on the first modal window of class W that shows while `action` runs.
template <class W>
bool whileModalShows(const std::function<void(W*)>& script, const std::function<void()>& action)
{
    // Set before the script runs and checked on every tick, so the script runs at most once even
    // if it spins the event loop itself. If it stays false, no window of class W was seen, which
    // is why the caller must check the result.
    bool shown = false;
    QTimer poll;
    poll.setInterval(10);
    // The timer ticks inside the event loop that a modal window runs within action(), so the
    // script works on the window while action() is still waiting. The script therefore has to
    // close the window, or action() does not return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        // No modal window and a modal window of another class both give null here, and polling
        // goes on until the right one shows.
        if (!w || shown)
            return;
        shown = true;
        poll.stop();
        script(w);
    });
    poll.start();
    action();
    return shown;
}

}

// Opens small databases made on the spot, either as documents of the running program or as bare
// FTMoc objects handed straight to the copy window. The diagram and the merge actions are
// installed before start(), while the menu items are registered after it because they need the
// running app.
class CopyPersonWindow : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // The expected texts below spell family names as they were typed, so the setting is turned
        // off before the program starts.
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        installFamilyDiagram();
        MergeMenuActions::install();
        start();
        MergeMenuActions::registerMenuItems(*app);
    }
    void TearDown() override
    {
        ApplicationFixture::TearDown();
        uninstallFamilyDiagram();
    }
    // A database in the data folder, filled by `fill`, its focal person the first person made.
    QString database(const QString& name, const std::function<void(FTMoc*)>& fill)
    {
        const QString path = data + "/" + name + ".RezUdu";
        QFile file(path);
        // Opening for writing leaves an empty file at the path for the store to open, and
        // truncates one already there, so each database of a test needs a name of its own.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        EXPECT_TRUE(moc);
        fill(moc.get());
        EXPECT_TRUE(moc->saveMoc());
        // The FTMoc closes on return, so the people made in `fill` must not be used afterwards.
        // Callers open the path again and fetch them by name.
        return path;
    }
    // The year given here comes back in the titles the tests compare: "Kit Kid" born "1925" reads
    // "Kit Kid (1925 - )", with nothing after the dash for want of a death.
    static FTPerson* person(FTMoc* moc, const char* name, const char* gender, const char* born)
    {
        FTPerson* p = FTPerson::initInMoc(moc, name, gender);
        p->setValueForKeyPath("birth.date", born);
        return p;
    }
    DOvurDocument* open(const QString& path)
    {
        // The document opened last ends up as the current one, so a test opens the database copied
        // from first and the one copied into second.
        DOvurDocument* doc = app->openDocumentWithContentsOfURL(path);
        EXPECT_TRUE(doc);
        if (doc)
            DocumentController::shared().setCurrentDocument(doc);
        return doc;
    }
};

TEST_F(CopyPersonWindow, TheDiagramsEmptyChildBoxCopiesThePersonSelectedInTheOtherDatabase)
{
    WorkspaceFixture workspace {TestSupport::tempRoot(), "text/plain"};
    DOvurDocument* there = open(database("Other", [](FTMoc* m) {
        FTPerson* kit = person(m, "Kit Kid", "M", "1925");
        FTPerson* wyn = person(m, "Wyn Wife", "F", "1927");
        kit->addSpouseRel(wyn);
        // Gus is made before Amy, yet the rows and the copied children are expected with Amy
        // first, so the order of making does not decide it; the shared year 1955 gives no order by
        // birth either.
        for (const char* g : {"Gus Grand", "Amy Grand"}) {
            FTPerson* c = person(m, g, g[0] == 'G' ? "M" : "F", "1955");
            kit->attachChild(c, 1, false, nullptr);
            wyn->attachChild(c, 1, false, nullptr);
        }
        m->setFocalPerson(kit);
        // The menu item chosen below carries the name of this database's selected person, so the
        // selection must be set before the menu opens.
        m->setSelectedPerson(kit);
    }));
    DOvurDocument* here = open(database("Family", [](FTMoc* m) {
        FTPerson* owen = person(m, "Owen Owner", "M", "1900");
        owen->addSpouseRel(person(m, "Ann Owner", "F", "1902"));
        m->setFocalPerson(owen);
    }));
    ASSERT_TRUE(there && here);
    auto* diagram = qobject_cast<CdDiagram*>(here->pcd());
    ASSERT_TRUE(diagram);
    here->dovurWindow()->show();
    QCoreApplication::processEvents();
    diagram->prepare();
    // Borrowed from the diagram's layout, so it is used only for the press that starts the copy
    // and not after the layout is prepared again.
    const CdPerson* slot = nullptr;
    for (const auto& b : diagram->cdLayout().cdPersonsArray())
        if (b->isGhost() && b->ancLevel() == CdPerson::kChild)
            slot = b.get();
    ASSERT_TRUE(slot);

    // Filled by the script and compared after the window has closed, when its outline can no
    // longer be read.
    QStringList rows;
    bool reportShown = false;
    const bool shown = whileModalShows<CopyPersonFromOtherModel>(
        [&](CopyPersonFromOtherModel* w) {
            EXPECT_EQ(w->windowTitle(), L("CopyPerson") + " Other");
            EXPECT_EQ(w->targetField()->text(), "Child of Owen Owner (1900 - )");
            EXPECT_FALSE(w->outlineView()->isVisible());
            saveScreenshot(w, "copy-person-window");
            w->includeButton()->click();
            EXPECT_TRUE(w->outlineView()->isVisible());
            QTreeView* olv = w->outlineView();
            // indexBelow() steps through the rows as the tree shows them, so children under a
            // closed row would be missing from the list. The sign in front tells whether the row
            // is selected.
            for (QModelIndex i = olv->model()->index(0, 0); i.isValid(); i = olv->indexBelow(i))
                rows << QString("%1%2").arg(olv->selectionModel()->isSelected(i) ? "+" : "-",
                                             i.data().toString());
            saveScreenshot(w, "copy-person-window-outline");
            w->backupButton()->setChecked(false);
            w->copyButton()->click();
            // One window copies once: the button goes dead after the copy, so a second click
            // cannot add the family again.
            EXPECT_FALSE(w->copyButton()->isEnabled());
            reportShown = w->personsDetails()->isVisible() && w->printButton()->isVisible();
            EXPECT_TRUE(w->personsDetails()->toPlainText().contains("Gus Grand (1955 - )"));
            saveScreenshot(w, "copy-person-window-report");
            // Ends the modal loop, which lets the menu choice and then whileModalShows() return.
            w->reject();
        },
        [&] {
            // The press lands 3 in from the bottom right corner, still inside the empty box, so
            // the menu is the one for that box.
            EXPECT_TRUE(pressSecondary(diagram, slot->rclBox().bottomRight() - QPointF(3, 3), [&](DiagramPopupMenu* menu) {
                choose(menu, actionTitled(menu, "Copy \"Kit Kid\" from"));
            }));
        });
    ASSERT_TRUE(shown);
    // All three rows start out selected. Wyn has no row of her own, though she is expected among
    // Kit's spouses after the copy.
    EXPECT_THAT(rows, ElementsAre("+Kit Kid (1925 - )", "+Amy Grand (1955 - )", "+Gus Grand (1955 - )"));
    EXPECT_TRUE(reportShown);
    EXPECT_THAT(workspace.launched(),
        ElementsAre("--editor", DataFolders::reportsDirectory() + "/MergePersonFromOtherModel.txt"));

    FTMoc* moc = here->moc();
    FTPerson* kit = moc->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Kit Kid"; });
    ASSERT_TRUE(kit);
    // The box was titled as a child of Owen alone, but the copied child gets his wife as second
    // parent too.
    EXPECT_THAT(namesOf(kit->parentsOfType(1)), ElementsAre("Owen Owner", "Ann Owner"));
    EXPECT_THAT(namesOf(kit->childrenOfType(1)), ElementsAre("Amy Grand", "Gus Grand"));
    EXPECT_THAT(namesOf(kit->spouses()), ElementsAre("Wyn Wife"));
    // Copying only reads the other database; it must not be left with anything to save.
    EXPECT_FALSE(there->moc()->hasChanges());
    // The diagram shows the new child.
    QCoreApplication::processEvents();
    diagram->prepare();
    bool boxed = false;
    for (const auto& b : diagram->cdLayout().cdPersonsArray())
        boxed = boxed || b->person() == kit;
    EXPECT_TRUE(boxed);
    saveScreenshot(here->dovurWindow(), "copy-person-diagram-after");
}

TEST_F(CopyPersonWindow, ARowBringsTheRowsAboveItAndAPedigreeOpensEachPersonOnce)
{
    const QString sample = copySampleDatabase(data);
    std::unique_ptr<FTMoc> royals = FTMoc::initForStoreURL(sample, true);
    ASSERT_TRUE(royals);
    double lines = 0;
    FTPerson* collapsed = mostCollapsedPedigree(royals->fetch<FTPerson>(), &lines);
    ASSERT_TRUE(collapsed);
    std::unique_ptr<FTMoc> family = FTMoc::initForStoreURL(database("Family", [&](FTMoc* m) {
        // The owner is of the other sex than the person copied, who goes into a spouse box: a man
        // copied gets "Ann Owner", a woman "Owen Owner".
        person(m, collapsed->gender() == "M" ? "Ann Owner" : "Owen Owner", collapsed->gender() == "M" ? "F" : "M", "1950");
    }), true);
    ASSERT_TRUE(family);
    FTPerson* owner = family->fetch<FTPerson>().first();

    CopyPersonFromOtherModel w(collapsed, owner, PersonCopier::kSpouseBox, 1);
    w.includeButton()->click();
    w.show();
    const CopyOutline& outline = w.copier().outline();
    // Every line followed would be far more rows than people: each person is opened once.
    QSet<const FTPerson*> people;
    int repeated = 0;
    for (const Hierarchy* row : outline.rows()) {
        people.insert(row->person());
        if (row->repeatedElsewhere()) {
            ++repeated;
            EXPECT_TRUE(outline.rowsUnder(const_cast<Hierarchy*>(row)).isEmpty());
        }
    }
    // Each person has one row that can open, and each further appearance is a row marked as
    // repeated. Ten rows with two repeats must hold eight different people; a person opened twice
    // without the mark would break the sum.
    EXPECT_EQ(outline.rows().size(), people.size() + repeated);
    // Makes sure the pedigree is collapsed enough to prove something: with 100 rows there must be
    // more than 200 lines.
    EXPECT_GT(lines, 2.0 * outline.rows().size());
    QTreeView* olv = w.outlineView();
    int shownRows = 0;
    for (QModelIndex i = olv->model()->index(0, 0); i.isValid(); i = olv->indexBelow(i))
        ++shownRows;
    // The tree walk counts only rows on show, so equality means that the whole outline is open
    // from the start.
    EXPECT_EQ(shownRows, outline.rows().size());
    EXPECT_EQ(olv->selectionModel()->selectedRows().size(), outline.rows().size());
    saveScreenshot(&w, "copy-person-window-pedigree");

    // Choosing a great-grandparent's row alone keeps the line from the person to them.
    const Hierarchy* deep = nullptr;
    for (const Hierarchy* row : outline.rows())
        if (row->level() == 3 && !row->repeatedElsewhere()) {
            deep = row;
            break;
        }
    ASSERT_TRUE(deep);
    auto* model = static_cast<CopyOutlineModel*>(olv->model());
    // Only the one row is selected here, replacing the full selection; the rows above it must be
    // added by the window in answer.
    olv->selectionModel()->select(model->indexOf(const_cast<Hierarchy*>(deep)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QStringList line;
    for (const QModelIndex& i : olv->selectionModel()->selectedRows())
        line << model->node(i)->person()->name();
    QStringList expected;
    for (const Hierarchy* up = deep; up; up = up->owner())
        expected.prepend(up->person()->name());
    // The order of selectedRows() is not the order of the tree, so both lists are sorted before
    // they are compared.
    line.sort();
    expected.sort();
    EXPECT_EQ(line, expected);
    // The copier has to follow the tree's selection, since a row that only looks selected would
    // not be copied.
    EXPECT_TRUE(w.copier().personIsSelected(deep->owner()->person()));
}

// Kit is here already ("Don't Copy"): he goes into the box himself, his daughter's family stays behind with her,
// and the window says both in lines that wrap at the width of a small screen instead of running past it.
TEST_F(CopyPersonWindow, TheReportOfAPersonHereAlreadyWrapsInTheWindow)
{
    WorkspaceFixture workspace {TestSupport::tempRoot(), "text/plain"};
    std::unique_ptr<FTMoc> there = FTMoc::initForStoreURL(database("Other", [](FTMoc* m) {
        FTPerson* kit = person(m, "Kit Kid", "M", "1925");
        FTPerson* dora = person(m, "Dora Katherine Kid-Montgomery", "F", "1950");
        kit->attachChild(dora, 1, false, nullptr);
        dora->addSpouseRel(person(m, "Earl Bartholomew Essington-Smythe", "M", "1948"));
    }), true);
    std::unique_ptr<FTMoc> family = FTMoc::initForStoreURL(database("Family", [](FTMoc* m) {
        person(m, "Owen Owner", "M", "1900");
        person(m, "Kit Kid", "M", "1925");
        // Born a year later than the Dora of the other database, 1951 against 1950, and still
        // expected to raise the question answered second below.
        person(m, "Dora Katherine Kid-Montgomery", "F", "1951");
    }), true);
    ASSERT_TRUE(there && family);
    FTPerson* kit = there->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Kit Kid"; });
    FTPerson* owen = family->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Owen Owner"; });
    FTPerson* kitHere = family->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Kit Kid"; });

    CopyPersonFromOtherModel w(kit, owen, PersonCopier::kChildBox, 1);
    w.includeButton()->click();
    w.backupButton()->setChecked(false);
    // Sized before the report is filled, so that its long lines have a fixed width to wrap in.
    w.resize(900, 600);
    w.show();
    prompts.clear();
    prompts.answer(1); // Kit: "Don't Copy"
    prompts.answer(1); // Dora: "Don't Copy"
    w.copyButton()->click();
    ASSERT_TRUE(w.personsDetails()->isVisible());
    // The Kit who was here before the copy is the one linked to Owen, not a second Kit.
    EXPECT_EQ(kitHere->naturalFather(), owen);
    const QString shown = w.personsDetails()->toPlainText();
    EXPECT_TRUE(shown.contains(w.copier().linkedInstead().value(0))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(w.copier().leftOut().value(0))) << shown.toStdString();
    // Lets pending layout work finish before the scroll bar's range is read; a maximum of 0 means
    // there is nothing to scroll sideways.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.personsDetails()->horizontalScrollBar()->maximum(), 0) << "a line runs past the window";
    EXPECT_LE(w.frameGeometry().width(), 1024);
    saveScreenshot(&w, "copy-person-window-linked");
}

TEST_F(CopyPersonWindow, TheDuplicatePeopleSheetListsFiltersAndSavesThePairs)
{
    WorkspaceFixture workspace {TestSupport::tempRoot(), "text/csv"};
    DOvurDocument* doc = open(database("Family", [](FTMoc* m) {
        // Owen has no namesake and must stay off the list. The pairs differ by letter case, by
        // birth year and by an accent, so each tests one rule of the search.
        m->setFocalPerson(person(m, "Owen Owner", "M", "1900"));
        person(m, "Ann Lee", "F", "1900");
        person(m, "ANN LEE", "F", "1900");
        person(m, "Bob Stone", "M", "1910");
        person(m, "Bob Stone", "M", "1950");
        person(m, "Zoë Ng", "F", "1920");
        person(m, "Zoe Ng", "F", "1920");
    }));
    ASSERT_TRUE(doc);
    doc->dovurWindow()->show();
    QAction* item = menuItem(doc->dovurWindow()->menuBar(), "People > Find Duplicate People...");
    ASSERT_TRUE(item);
    item->trigger();
    auto* sheet = doc->dovurWindow()->findChild<DuplicatePeople*>();
    ASSERT_TRUE(sheet);
    // The first search starts on its own once the sheet shows.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet->arrangedObjects().isEmpty(); }, "the first search"));
    // Names alike but for case or accents are one name, as the search finds them, in the order of every list.
    EXPECT_THAT(namesOf(sheet->arrangedObjects()),
        ElementsAre("ANN LEE", "Ann Lee", "Bob Stone", "Bob Stone", "Zoe Ng", "Zoë Ng"));
    saveScreenshot(sheet, "duplicate-people");

    sheet->criterionButton(1)->setChecked(true); // the birth year
    // The result is read straight after the call, with no wait. The two Bobs, born 1910 and 1950,
    // drop out once the year counts.
    sheet->findDuplicates();
    EXPECT_THAT(namesOf(sheet->arrangedObjects()), ElementsAre("ANN LEE", "Ann Lee", "Zoe Ng", "Zoë Ng"));
    // Blanks around the filter and letter case do not matter: "  ann " finds both "ANN LEE" and
    // "Ann Lee".
    sheet->filterField()->setText("  ann ");
    EXPECT_EQ(sheet->arrangedObjects().size(), 2);
    // The filter narrows what the last search found, and that search had already dropped both
    // Bobs.
    sheet->filterField()->setText("bob");
    EXPECT_TRUE(sheet->arrangedObjects().isEmpty());
    // Brings all four people back, so that the row number used below counts in the full list.
    sheet->filterField()->clear();

    prompts.clear();
    // With no row selected, the call gives one warning and nothing else.
    sheet->promoteToFocalPerson();
    EXPECT_EQ(texts(), QStringList({L("SelectPersonTryAgain")}));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    // Rows count from 0, so row 1 is "Ann Lee", after "ANN LEE".
    sheet->table()->selectRow(1);
    sheet->promoteToFocalPerson();
    EXPECT_EQ(doc->moc()->focalPerson()->name(), "Ann Lee");

    sheet->print();
    const QString csv = DataFolders::reportsDirectory() + "/Family_DuplicatePeople.csv";
    EXPECT_EQ(sheet->outputFilePath(), csv);
    EXPECT_THAT(workspace.launched(), ElementsAre("--editor", csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One line more than the four people left in the sheet.
    EXPECT_EQ(file.readAll().count('\n'), 5);
}
