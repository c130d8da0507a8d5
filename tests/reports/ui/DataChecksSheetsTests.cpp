// The sheets of the data checks and event lists in the running program, opened from the Reports and Events menus
// on a database: each runs its pass, lets the user act on a row and writes its file.
#include "ReportSheetsFixture.h"

#include "reports/ui/DataValidationReport.h"
#include "reports/ui/DatabaseChangesReport.h"
#include "reports/ui/EventsReport.h"
#include "reports/ui/EventsWithNoSourceReferences.h"
#include "reports/ui/PeopleListModel.h"

#include "tools/EventsByDateModel.h"

#include "editor/ui/AddEventButton.h"
#include "editor/ui/EditorTableView.h"
#include "editor/ui/NotesDialog.h"

#include "model/FTEvent.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/NotificationCenter.h"

#include "ReadingOrder.h"
#include "Screenshot.h"
#include "WorkspaceFixture.h"

#include "shell/DataFolders.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Each test adds its own people and events to the open database, opens a sheet through its menu
// action, works the sheet's widgets and then compares three things: the model, the recorded
// prompts and the files in the reports folder. The WorkspaceFixture that some tests create records
// what was launched for a written file.
class DataChecksSheets : public ReportSheetsFixture {
protected:
    // Tests compare this whole list with the one file they expect, so a stray or second file in
    // the folder fails them too.
    QStringList reports() const { return QDir(DataFolders::reportsDirectory()).entryList(QDir::Files, QDir::Name); }
    QString report(const QString& name) const { return DataFolders::reportsDirectory() + "/" + name; }
    // Makes the row both current and selected, and drops an earlier selection, so a button acts on
    // this row whichever of the two it reads.
    static void selectRow(QTableView* table, int row)
    {
        table->selectionModel()->setCurrentIndex(
            table->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    FTMoc* moc() const { return doc->moc(); }
};

// Follows the sheet from its empty state through a run with one kind of check to the three actions
// on a row: focal person, notes and report.
TEST_F(DataChecksSheets, ValidationListsTheChosenChecksAndActsOnARow)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    // Adding this person leaves the database with unsaved changes, which is what gives the
    // hasChanges() check after opening its meaning.
    FTPerson* lone = newPerson(moc(), "Lone Wolf", LocalizedString("MaleShort"));
    ReportsMenuActions::generateDataValidationReport();
    DataValidationReport* window = sheet<DataValidationReport>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isModal());
    EXPECT_FALSE(moc()->hasChanges()) << "saved before the sheet";

    // No check has run yet, so there are no rows, and the button must warn instead of writing a
    // file.
    window->reportButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "Nothing to print.");
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    prompts.clear();

    // Box 3 is the one left out of this list, so the rows that follow must all come from the check
    // for unrelated people; a reason of another kind means a box was ignored.
    for (int i : { 0, 1, 2, 4, 5 })
        window->checkBox(i)->setChecked(false);
    window->checkButton()->click();
    ASSERT_FALSE(window->rows().isEmpty());
    // Stays -1 when no finding belongs to the new person, which the assertion after the loop
    // catches. The index found in rows() is used below as a table row, so both must keep the same
    // order.
    int row = -1;
    for (int i = 0; i < window->rows().size(); ++i) {
        EXPECT_THAT(window->rows()[i].reason().toStdString(), HasSubstr("is not related to anyone"));
        if (window->rows()[i].person() == lone)
            row = i;
    }
    ASSERT_GE(row, 0);

    // Without a selection the button prompts and does nothing else. Clearing the prompt afterwards
    // lets the later count of one also prove that the focal and notes buttons raised none once a
    // row was selected.
    window->focalButton()->click();
    EXPECT_EQ(prompts.records.size(), 1) << "no row selected";
    prompts.clear();
    selectRow(window->table(), row);
    saveScreenshot(window, "report-data-validation");
    window->focalButton()->click();
    EXPECT_EQ(moc()->focalPerson(), lone);

    QString notesOf;
    // Set up before the click, because the notes dialog is modal and has to be dismissed while the
    // click is still being handled. A dialog of another type is rejected too, but leaves notesOf
    // empty and so fails the comparison.
    whenModal([&notesOf](QDialog* dialog) {
        if (auto* notes = qobject_cast<NotesDialog*>(dialog))
            notesOf = notes->personName();
        dialog->reject();
    });
    window->notesButton()->click();
    EXPECT_EQ(notesOf, lone->name());

    // The answer has to be waiting before the click, since the choice between the two layouts is
    // asked while the click is handled.
    prompts.answer(1);
    window->reportButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].buttons, QStringList({ "With Details", "Names Only" }));
    const QString file = doc->modelName() + "_Inconsistencies.rtf";
    EXPECT_EQ(reports(), QStringList({ file }));
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(file) }));
    EXPECT_TRUE(window->isVisible());
    window->closeButton()->click();
    EXPECT_FALSE(sheet<DataValidationReport>());
}

// A reason names the person by the first name: one holding a stray right-to-left override is shown without it, and
// the words after it ("is not related to anyone", "has no birth or death date") keep their order.
TEST_F(DataChecksSheets, AReasonKeepsTheNameInItToItself)
{
    // Left in place, the override would make the text after it run from right to left, so
    // "gnp.exe" would be displayed as "exe.png".
    newPerson(moc(), QStringLiteral("Evil\u202Egnp.exe Override"), LocalizedString("FemaleShort"));
    ReportsMenuActions::generateDataValidationReport();
    DataValidationReport* window = sheet<DataValidationReport>();
    ASSERT_TRUE(window);
    window->checkButton()->click();
    const QAbstractItemModel* model = window->table()->model();
    // Gathers the reason column as both cell text and tooltip, since either could show the raw
    // name. Rows about other people are passed over.
    QStringList reasons;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int role : { int(Qt::DisplayRole), int(Qt::ToolTipRole) })
            if (const QString reason = model->index(row, 1).data(role).toString(); reason.contains("gnp.exe"))
                reasons << reason;
    // With no reasons gathered the loop below would check nothing and still pass.
    ASSERT_FALSE(reasons.isEmpty());
    for (const QString& reason : reasons) {
        EXPECT_FALSE(reason.contains(QChar(0x202E))) << reason.toStdString();
        // section() takes what follows the name: from a reason ending in "gnp.exe is not related
        // to anyone" it yields "is not related to anyone", the words whose order is checked.
        EXPECT_TRUE(ReadingOrder::readsInOrder(reason, reason.section("gnp.exe ", 1)));
    }
    window->closeButton()->click();
}

TEST_F(DataChecksSheets, ChangesListAfterShowingFollowTheDaysAndOpenTheirFile)
{
    WorkspaceFixture apps(dir.path(), "text/plain");
    // The synthetic database carries no change stamps; these two are changed now.
    FTPerson* ann = newPerson(moc(), "Ann Changed", LocalizedString("FemaleShort"), "1950");
    FTPerson* bob = newPerson(moc(), "Bob Changed", LocalizedString("MaleShort"));
    ReportsMenuActions::databaseChangesReport();
    DatabaseChangesReport* window = sheet<DatabaseChangesReport>();
    ASSERT_TRUE(window);
    // The menu action returns before the list is built, so people() is still empty here and is
    // worth reading again only after the timer has stopped.
    EXPECT_TRUE(window->loadTimer()->isActive()) << "the list is built once the sheet shows";
    EXPECT_EQ(window->people().size(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([window] { return !window->loadTimer()->isActive(); }, "the list"));
    // Compared as sets because the order of the two is not at issue here. A set would hide a
    // person listed twice; the count of 2 further down does not.
    const QSet<FTPerson*> changed { ann, bob };
    const QList<FTPerson*> listed = window->people();
    EXPECT_EQ(QSet<FTPerson*>(listed.begin(), listed.end()), changed);

    // A week ahead, nothing changed in the last two days; in the last eight days both did.
    window->setNow(QDateTime::currentDateTime().addDays(7));
    // With the clock 7 days ahead, a span of 2 days reaches back to 5 days from today and misses
    // both changes, while 8 days reaches back to yesterday and takes them in. The list follows the
    // field at once, without a wait.
    window->daysField()->setValue(2);
    EXPECT_TRUE(window->people().isEmpty());
    EXPECT_TRUE(prompts.records.isEmpty()) << "said in the window, not in a box in front of it";
    EXPECT_EQ(window->countLabel()->text(), "No changes have been made in the last 2 days");
    saveScreenshot(window, "report-database-changes-none");
    window->daysField()->setValue(8);
    EXPECT_EQ(window->people().size(), 2);
    EXPECT_EQ(window->countLabel()->text(), "People changed: 2");

    window->focalButton()->click();
    EXPECT_EQ(prompts.records.size(), 1) << "no row selected";
    // Takes the second row rather than the first, so a button that fell back on the first person
    // would be noticed. Table rows and people() must share one order.
    selectRow(window->table(), 1);
    window->focalButton()->click();
    EXPECT_EQ(moc()->focalPerson(), window->people()[1]);
    saveScreenshot(window, "report-database-changes");

    window->generateButton()->click();
    const QString file = doc->modelName() + "_LatestChanges.txt";
    EXPECT_EQ(reports(), QStringList({ file }));
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(file) }));
    QFile text(report(file));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_THAT(text.readAll().toStdString(), HasSubstr(window->people()[0]->nameWithBirthAndDeathYears().toStdString()));

    // The size has to survive the closing of the sheet, so the reopened one is looked up afresh
    // instead of through the old pointer.
    window->resize(700, 520);
    window->closeButton()->click();
    ReportsMenuActions::databaseChangesReport();
    ASSERT_TRUE(sheet<DatabaseChangesReport>());
    EXPECT_EQ(sheet<DatabaseChangesReport>()->size(), QSize(700, 520)) << "the size kept for the run";
}

TEST_F(DataChecksSheets, UncitedEventsAreEditedCitedAndRefreshedFromAnyDatabase)
{
    // Sets up three events: a birth and a burial without a source, and an occupation citing the
    // parish register, which the list must leave out at first.
    FTPerson* ann = newPerson(moc(), "Ann Uncited", LocalizedString("FemaleShort"), "1900", "Leeds");
    FTEvent* birth = ann->birth();
    FTSource* parish = FTSource::initInMoc(moc());
    parish->setTitle("Parish Register");
    FTEvent* cited = FTEvent::initInMoc(moc(), FTEvent::OtherPersonalEvent, ann, "OCCU");
    FTSourceRel::initInMoc(moc(), parish, cited, QString());
    FTEvent* burial = FTEvent::initInMoc(moc(), FTEvent::OtherPersonalEvent, ann, "BURI");
    burial->setPlace("Hull");

    int refreshes = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        "RefreshAllViews", nullptr, [&refreshes](const Notification&) { ++refreshes; });
    ReportsMenuActions::eventsWithNoSourceReferences();
    EventsWithNoSourceReferences* window = sheet<EventsWithNoSourceReferences>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->events().contains(birth));
    EXPECT_FALSE(window->events().contains(cited));

    // The cast is unchecked, so the table must use this model directly, with no proxy between
    // them. rowOf() then gives rows that fit the table.
    auto* model = static_cast<EventsByDateModel*>(window->table()->model());
    const int row = model->rowOf(birth);
    selectRow(window->table(), row);
    EXPECT_THAT(window->description()->toPlainText().toStdString(), HasSubstr("Leeds"));
    EXPECT_TRUE(model->flags(model->index(row, EventsByDateModel::PlaceColumn)) & Qt::ItemIsEditable);
    // An edit in the cell must reach the event itself, and the description of the selected row
    // must follow without a new selection.
    ASSERT_TRUE(model->setData(model->index(row, EventsByDateModel::PlaceColumn), "York"));
    EXPECT_EQ(birth->place(), "York");
    EXPECT_THAT(window->description()->toPlainText().toStdString(), HasSubstr("York"));
    saveScreenshot(window, "report-uncited-events");

    // Citing keeps the event until the list is filtered again; the citation sheet that opens is closed here.
    window->addReference(parish);
    // Lets the citation sheet appear before the search for it. The window under test is a dialog
    // as well and would be found among the children, hence the exclusion.
    QApplication::processEvents();
    for (QDialog* open : doc->dovurWindow()->findChildren<QDialog*>())
        if (open != window && open->isVisible())
            open->accept();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(birth->sourceRels().size(), 1);
    EXPECT_TRUE(window->events().contains(birth));
    // The first click lifts the filter and the second applies it again. The birth now has a
    // citation, so this time it is filtered out.
    window->excludeCheckBox()->click();
    EXPECT_TRUE(window->events().contains(cited)) << "every event with the option off";
    window->excludeCheckBox()->click();
    EXPECT_FALSE(window->events().contains(birth));

    // A refresh posted for another database shows the description again.
    selectRow(window->table(), model->rowOf(burial));
    EXPECT_THAT(window->description()->toPlainText().toStdString(), HasSubstr("Hull"));
    // The place is set on the event and not through the model, so the description can learn of it
    // from the refresh alone.
    burial->setPlace("Whitby");
    int elsewhere = 0;
    NotificationCenter::defaultCenter().post("RefreshAllViews", &elsewhere);
    EXPECT_THAT(window->description()->toPlainText().toStdString(), HasSubstr("Whitby"));

    // Read after the refresh posted above, so that one cannot be mistaken for the refresh the
    // closing must send.
    const int before = refreshes;
    window->closeButton()->click();
    EXPECT_GT(refreshes, before) << "the end refreshes every view";
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(DataChecksSheets, EventsReportFiltersPeopleShowsTheirEventsAndWritesTheGrid)
{
    WorkspaceFixture apps(dir.path(), "text/csv");
    FTPerson* ann = newPerson(moc(), "Ann Grid", LocalizedString("FemaleShort"), "1850");
    // Dated 25 years after the birth, which fixes the order of the two events when sorted by date.
    FTEvent* job = FTEvent::initInMoc(moc(), FTEvent::OtherPersonalEvent, ann, "NATU");
    job->setDate("1875");
    ReportsMenuActions::generateTableOfEvents();
    EventsReport* window = sheet<EventsReport>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->people()->rowCount(), moc()->count("Person"));
    // The label carries the number of such events, and the same full label is passed to addEvent()
    // below. The 1 also means that Ann alone can match that type.
    EXPECT_THAT(window->eventTypeButton()->eventNamesArray(), ::testing::Contains("Naturalisation (1)"));

    // Part of the name in lower case is enough to find Ann Grid. The search must leave one person,
    // since the events shown are those of the first person listed.
    window->searchField()->setText("ann gri");
    ASSERT_EQ(window->people()->rowCount(), 1);
    EXPECT_EQ(window->events(), QList<FTEvent*>({ ann->birth(), job })) << "the first person's events, by date";
    // Emits the header's signal directly, which stands in for a mouse click on the date heading.
    window->eventsTable()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(window->events(), QList<FTEvent*>({ job, ann->birth() })) << "the date heading flips the order";

    // The search is emptied first, so that the event type picks Ann out of all the people and not
    // out of a list already cut down to her.
    window->searchField()->clear();
    window->eventTypeButton()->addEvent("Naturalisation (1)");
    EXPECT_EQ(window->people()->people(), QList<FTPerson*>({ ann }));
    // Turns the filter into its complement: everyone but Ann, hence one fewer than the whole
    // count. The second click brings Ann back, so that her events are in the file written below.
    window->notTheEventTypeCheckBox()->click();
    EXPECT_FALSE(window->people()->people().contains(ann));
    EXPECT_EQ(window->people()->rowCount(), moc()->count("Person") - 1);
    window->notTheEventTypeCheckBox()->click();
    QApplication::processEvents();
    saveScreenshot(window, "report-events");

    window->generateButton()->click();
    const QString file = doc->modelName() + "_EventsReport.csv";
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "Report saved to file: " + report(file));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational);
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(file) }));
    QFile csv(report(file));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The quotation marks belong to the file: the event's tag and date share one quoted cell.
    EXPECT_THAT(csv.readAll().toStdString(), HasSubstr("\"NATU 1875\""));
    EXPECT_TRUE(window->progressMessage()->text().isEmpty());
}

}
