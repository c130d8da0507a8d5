// The people index and the relationship path sheet in the running program: opened from the toolbar, the family
// diagram's command and the People menu, filtered, a person made focal, the CSV listing and the path report
// written and handed over.
#include "ReportSheetsFixture.h"

#include "reports/PeopleIndexCsv.h"
#include "reports/ui/IndexOfPeople.h"
#include "reports/ui/PeopleIndexCsvOptions.h"
#include "reports/ui/PeopleIndexTableModel.h"
#include "reports/ui/PeopleListModel.h"
#include "reports/ui/RelativesReport.h"

#include "diagrams/DiagramHooks.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "shell/DataFolders.h"
#include "shell/ui/ToolbarController.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include "Screenshot.h"
#include "WorkspaceFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Checks that a database has one index window however it is asked for, that filters and refreshes
// reach its table, and that its settings outlive it. IndexOfPeople::indexOf() only looks a window
// up and gives null once it has closed, while peopleIndexWindow() is what the tests use to open
// one. The "keep above" choice and the window frame live in UserDefaults, so they are shared
// between the indexes of different databases. The remaining tests follow the CSV listing and the
// relationship path report from the window to the file on disk and the launched command.
class PeopleIndexWindow : public ReportSheetsFixture {
protected:
    // Goes through every open document, since a test may have opened a second one. The indexes are
    // closed and pending events run before the base class takes the documents down.
    void TearDown() override
    {
        for (DOvurDocument* d : documents())
            if (IndexOfPeople* index = IndexOfPeople::indexOf(d))
                index->close();
        QApplication::processEvents();
        ReportSheetsFixture::TearDown();
    }
    QToolButton* peopleButton(DOvurDocument* d) const
    {
        // The toolbar's view may be the button itself or a widget that contains it, so both are
        // tried.
        QWidget* item = d->toolbarController()->itemView(ToolbarController::kPeopleIndex);
        auto* button = qobject_cast<QToolButton*>(item);
        return button ? button : item->findChild<QToolButton*>();
    }
    QStringList reports() const { return QDir(DataFolders::reportsDirectory()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(PeopleIndexWindow, OpensOnceFromTheToolbarAndTheDiagramFiltersAndMakesAPersonFocal)
{
    QToolButton* button = peopleButton(doc);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    IndexOfPeople* index = IndexOfPeople::indexOf(doc);
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->isVisible());
    EXPECT_EQ(index->windowTitle(), LocalizedString("IndexOfPeopleIn") + " " + doc->modelName());
    // While "keep above" is on (the first-run value), the index is a tool window of the main window.
    EXPECT_EQ(index->parentWidget(), doc->dovurWindow());
    // The diagram's route must find the window the toolbar opened, hence the comparison of
    // pointers and not just a check that an index exists.
    DiagramHooks::shared().peopleIndex(doc->moc());
    EXPECT_EQ(IndexOfPeople::indexOf(doc), index) << "one index per database";

    const int everybody = index->tableModel()->rowCount();
    EXPECT_EQ(everybody, doc->moc()->count("Person"));
    FTPerson* selected = doc->moc()->selectedPerson();
    retype(index->filterField(IndexOfPeople::FamilyNameFilter), selected->familyName());
    const int some = index->tableModel()->rowCount();
    // Strict on both sides, so the name must match somebody but not everybody.
    EXPECT_GT(some, 0);
    EXPECT_LT(some, everybody);
    // Blanks typed into a year are taken out of the field.
    retype(index->filterField(IndexOfPeople::BirthYearFilter), "> 1");
    EXPECT_EQ(index->filterField(IndexOfPeople::BirthYearFilter)->text(), ">1");

    // Taken from the filtered list, so the person is sure to be in the table when selected.
    // promoteToFocalPerson() then acts on that selection.
    index->selectPerson(index->tableModel()->people().last());
    FTPerson* chosen = index->selectedPerson();
    ASSERT_TRUE(chosen);
    index->promoteToFocalPerson();
    EXPECT_EQ(doc->moc()->focalPerson(), chosen);
    EXPECT_FALSE(index->relationshipText().isEmpty());
    index->resize(900, 560);
    saveScreenshot(index, "people-index");

    // The People menu's item finds the same index.
    ReportsMenuActions::peopleIndex();
    EXPECT_EQ(IndexOfPeople::indexOf(doc), index);
    index->close();
    // The lookup gives null only after the close has been worked through, so pending events are
    // run first.
    QApplication::processEvents();
    EXPECT_FALSE(IndexOfPeople::indexOf(doc));
    // Closing is what stores the frame, for the next index to open with.
    EXPECT_FALSE(UserDefaults::standard().stringForKey("peopleIndexFrame").isEmpty());
}

TEST_F(PeopleIndexWindow, ClosingOneDatabasesIndexLeavesTheOtherRefreshing)
{
    DOvurDocument* other = open("Other.RezUdu");
    ASSERT_TRUE(other);
    IndexOfPeople* first = IndexOfPeople::peopleIndexWindow(doc);
    IndexOfPeople* second = IndexOfPeople::peopleIndexWindow(other);
    ASSERT_TRUE(first && second && first != second);
    // Closed first on purpose: the rest of the test shows that this does not cut the other index
    // off from notifications or settings.
    first->close();
    QApplication::processEvents();
    EXPECT_FALSE(IndexOfPeople::indexOf(doc));

    retype(second->filterField(IndexOfPeople::GivenNamesFilter), "zzz");
    retype(second->filterField(IndexOfPeople::SpousesNameFilter), "qq");
    // No given name matches "zzz", so the table is empty before the refresh and a full table
    // afterwards can only come from it.
    EXPECT_EQ(second->tableModel()->rowCount(), 0);
    // Posted for the first database, whose index is gone; the other database's index must still
    // react.
    NotificationCenter::defaultCenter().post("RefreshAllViews", nullptr, doc->moc());
    EXPECT_EQ(second->filterField(IndexOfPeople::GivenNamesFilter)->text(), "");
    EXPECT_EQ(second->filterField(IndexOfPeople::SpousesNameFilter)->text(), "qq");
    EXPECT_EQ(second->tableModel()->rowCount(), other->moc()->count("Person"));

    // "Keep above" switched off in one index: every index follows.
    IndexOfPeople* again = IndexOfPeople::peopleIndexWindow(doc);
    // The setting starts switched on, so this click turns it off. Without it an index has no
    // parent and becomes a window of its own, and it must stay visible through that change.
    again->alwaysOnTopCheckBox()->click();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("peopleIndexAlwaysOnTop"));
    EXPECT_EQ(again->parentWidget(), nullptr);
    EXPECT_EQ(second->parentWidget(), nullptr);
    EXPECT_TRUE(second->isVisible());
    again->alwaysOnTopCheckBox()->click();
    // Switched on again from the first database's index, yet this one returns to its own main
    // window and not to the one where the click was made.
    EXPECT_EQ(second->parentWidget(), other->dovurWindow());

    // The database's index goes with it.
    other->close();
    QApplication::processEvents();
    EXPECT_FALSE(IndexOfPeople::indexOf(other));
}

TEST_F(PeopleIndexWindow, TheKeptFrameIsReadBackAsItWasWritten)
{
    // The negative x checks that a window partly off the left edge of the screen keeps its place.
    EXPECT_EQ(IndexOfPeople::rectFromString(IndexOfPeople::rectString(QRect(-5, 7, 30, 40))), QRect(-5, 7, 30, 40));
    // The size has one number instead of two; the whole text is then refused and a null rectangle
    // returned, not a partly filled one.
    EXPECT_EQ(IndexOfPeople::rectFromString("{{1, 2}, {3}}"), QRect());
}

TEST_F(PeopleIndexWindow, WritesTheListingShownAndOpensIt)
{
    WorkspaceFixture apps(dir.path(), "text/csv");
    IndexOfPeople* index = IndexOfPeople::peopleIndexWindow(doc);
    retype(index->filterField(IndexOfPeople::FamilyNameFilter), doc->moc()->selectedPerson()->familyName());
    // Counted after filtering, so the file can be compared with the rows on show and not with the
    // whole database.
    const int shown = index->tableModel()->rowCount();
    // Set before the dialog exists, to show that its boxes start from the stored settings.
    UserDefaults::standard().setBool("piCsvIncludeSpousesMCol", false);
    // Has to be registered before print(), which does not return until the modal dialog is closed.
    // The ASSERT_TRUE inside leaves only this lambda, not the test.
    whenModal([](QDialog* dialog) {
        auto* options = qobject_cast<PeopleIndexCsvOptions*>(dialog);
        ASSERT_TRUE(options);
        EXPECT_FALSE(options->checkBox(PeopleIndexCsv::SpousesMCol)->isChecked());
        options->checkBox(PeopleIndexCsv::ToDo)->click();
        saveScreenshot(options, "people-index-csv-options");
        options->generateButton()->click();
    });
    index->print();
    // The box began checked, so one click cleared it, and generating stored that choice.
    EXPECT_FALSE(UserDefaults::standard().boolForKey("piCsvIncludeToDo"));
    const QString name = doc->modelName() + "_" + LocalizedString("Index") + ".csv";
    EXPECT_EQ(reports(), QStringList{name});
    EXPECT_EQ(texts(), QStringList{LocalizedString("IndexCsvNote")});
    EXPECT_EQ(apps.launched(), (QStringList { "--editor", DataFolders::reportsDirectory() + "/" + name }));
    QFile file(DataFolders::reportsDirectory() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One line for each person shown plus the header: 3 people would give 4 line ends.
    EXPECT_EQ(file.readAll().count('\n'), shown + 1);

    // Closing the options writes nothing.
    whenModal([](QDialog* dialog) { dialog->reject(); });
    index->print();
    // Still the one file from the first run; a second listing would have raised the count to 2.
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(PeopleIndexWindow, ThePathSheetRunsFromTheIndexAndFromTheMenu)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    FTMoc* moc = doc->moc();
    IndexOfPeople* index = IndexOfPeople::peopleIndexWindow(doc);
    FTPerson* focal = moc->focalPerson();
    FTPerson* target = nullptr;
    // Keeps the last spouse; with none the target stays null and the test stops at the assertion.
    for (FTPerson* p : focal->spouses())
        target = p;
    ASSERT_TRUE(target);
    index->selectPerson(target);
    index->relationshipToFocalPerson();
    // Opened from the index, the sheet is a child of that window, so it is looked up there and not
    // with sheet<T>() as for the menu route below.
    RelativesReport* pathSheet = index->findChild<RelativesReport*>();
    ASSERT_TRUE(pathSheet);
    EXPECT_TRUE(pathSheet->isVisible());
    ASSERT_TRUE(TestSupport::waitUntil([pathSheet] { return pathSheet->chainTable()->rowCount() > 0; }, "the path search"));
    // Spouses are one step apart, so the chain holds just the two of them.
    EXPECT_EQ(pathSheet->chainTable()->rowCount(), 2);
    EXPECT_FALSE(pathSheet->message().isEmpty());
    saveScreenshot(pathSheet, "relationship-path");

    pathSheet->printButton()->click();
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0].startsWith(LocalizedString("relnBtwn")));
    // Argument 0 is "--editor" and 1 the path. value() gives an empty string if nothing was
    // launched, so the check fails instead of reading past the end.
    EXPECT_EQ(apps.launched().value(1), DataFolders::reportsDirectory() + "/" + reports()[0]);
    pathSheet->printButton()->click();
    ASSERT_EQ(reports().size(), 2);
    // Both people are the same, so the name clashes and "_1" is added; it sorts second because '.'
    // comes before '_'.
    EXPECT_TRUE(reports()[1].endsWith("_1.rtf")) << reports()[1].toStdString();

    // Another family name narrows the people table; no choice there is asked for.
    pathSheet->familyNameFilterField()->setText("no such family");
    // An empty table leaves nobody to choose, which is what makes the next print ask for a person.
    EXPECT_EQ(pathSheet->peopleModel()->rowCount(), 0);
    pathSheet->printButton()->click();
    // Being the first text recorded, it also shows that the two earlier prints raised no other
    // message.
    EXPECT_EQ(texts().value(0), LocalizedString("SelectPersonTryAgain"));
    pathSheet->close();

    // From the People menu: focal person to the selected person, as a sheet on the main window.
    moc->setSelectedPerson(target);
    // Takes no arguments: the ends of the path come from the database's focal and selected person,
    // so the selection must be set first.
    ReportsMenuActions::relationshipToFocalPerson();
    auto* fromMenu = sheet<RelativesReport>();
    ASSERT_TRUE(fromMenu);
    EXPECT_EQ(fromMenu->path().sourcePerson(), focal);
    EXPECT_EQ(fromMenu->path().targetPerson(), target);
    fromMenu->close();
}

} // namespace
