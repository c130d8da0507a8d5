// The listing reports' sheets in the running program, opened from the Reports menu on a database: each writes its
// file through its own buttons and hands it to the application chosen for it.
#include "ReportSheetsFixture.h"

#include "reports/ui/FilteredPeopleReport.h"
#include "reports/ui/PeopleListModel.h"
#include "reports/ui/PeopleWithoutAncestors.h"
#include "reports/ui/PicturesReport.h"
#include "reports/ui/ReportsMenuActions.h"
#include "reports/ui/SourcesReport.h"
#include "reports/ui/StatisticsReport.h"

#include "model/FTSource.h"

#include "Screenshot.h"
#include "WithoutPermissionOverride.h"
#include "WorkspaceFixture.h"

#include "shell/DataFolders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Presses the buttons of five report sheets and checks what lands in the reports folder and which
// command was launched for it. Each test sets up a WorkspaceFixture for one file type before it
// opens its sheet, then finds that sheet with sheet<T>(). Answers to questions are queued in
// prompts before the click that asks, and what was asked is read back from prompts.records.
// Between them the tests cover name clashes, a cancelled report, a folder that cannot be written,
// and which sheets stay open after writing.
class ListingSheets : public ReportSheetsFixture {
protected:
    // Sorting by name makes whole-list comparisons stable: '.' sorts before '_', so "X.rtf" comes
    // ahead of "X_1.rtf". A folder that does not exist gives an empty list.
    QStringList reports() const { return QDir(DataFolders::reportsDirectory()).entryList(QDir::Files, QDir::Name); }
    QString report(const QString& name) const { return DataFolders::reportsDirectory() + "/" + name; }
};

TEST_F(ListingSheets, FilteredPeopleFollowTheFiltersAndWriteReportAfterReport)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    ReportsMenuActions::generateFilteredPeopleReport();
    FilteredPeopleReport* window = sheet<FilteredPeopleReport>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isModal());
    // Taken before any filter is set, as the yardstick for the filtered count below.
    const int everybody = window->people()->rowCount();
    EXPECT_EQ(everybody, doc->moc()->count("Person"));

    QLineEdit* family = window->filterField(FilteredPeople::LastName);
    family->setText(doc->moc()->selectedPerson()->familyName());
    // In Qt, setText() does not emit editingFinished, which comes from Return or loss of focus, so
    // the signal is sent by hand as if the user had left the field.
    Q_EMIT family->editingFinished();
    const int some = window->people()->rowCount();
    // Both bounds are strict: the database must hold the selected person's family name and at
    // least one other, or the filter would prove nothing.
    EXPECT_GT(some, 0);
    EXPECT_LT(some, everybody);
    saveScreenshot(window, "report-filtered-people");

    const QString base = doc->modelName() + "_FilteredReport";
    window->generateButton()->click();
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(base + ".rtf") }));
    window->oneLinePerPersonCheckBox()->click();
    window->generateButton()->click();
    // The first name is taken by now, so the second report gets "_1" and the first file is kept.
    EXPECT_EQ(reports(), QStringList({ base + ".rtf", base + "_1.rtf" }));
    EXPECT_TRUE(window->isVisible()) << "the sheet stays for the next report";
    // Only the second command is expected here, so launched() gives the latest launch and not a
    // growing list.
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(base + "_1.rtf") }));
    EXPECT_THAT(window->progressMessage()->text().toStdString(), HasSubstr(base.toStdString() + "_1.rtf"));
    EXPECT_TRUE(prompts.records.isEmpty());
    window->closeButton()->click();
    EXPECT_FALSE(sheet<FilteredPeopleReport>());
    // Filtering and writing reports must leave the database unmodified.
    EXPECT_FALSE(doc->moc()->hasChanges());
}

TEST_F(ListingSheets, ALargeFilteredReportAsksFirstAndCancelWritesNothing)
{
    // The number matters to both halves of the test: 1500 extra people make the detailed listing
    // long enough to ask first, yet at one line each the report is still written without a
    // question.
    for (int i = 0; i < 1500; ++i)
        FTPerson::initInMoc(doc->moc(), QString("Extra Person%1").arg(i), LocalizedString("MaleShort"));
    WorkspaceFixture apps(dir.path(), "text/rtf");
    ReportsMenuActions::generateFilteredPeopleReport();
    FilteredPeopleReport* window = sheet<FilteredPeopleReport>();
    ASSERT_TRUE(window);
    // Answers count from 0 in the order of the buttons, so 1 is "Cancel" here.
    prompts.answer(1);
    window->generateButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr(" pages."));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({ "Continue", "Cancel" }));
    EXPECT_TRUE(reports().isEmpty());
    // One line per person makes it short enough to write without asking.
    prompts.clear();
    window->oneLinePerPersonCheckBox()->click();
    window->generateButton()->click();
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_EQ(reports().size(), 1);
    // These are the two arguments of one launch, "--editor" and the path, not two launches.
    EXPECT_EQ(apps.launched().size(), 2);
}

TEST_F(ListingSheets, SourcesAsCsvOpenInTheChosenApplicationAndTheSheetClosesItself)
{
    // Leaves an unsaved change behind, so that the hasChanges() check below shows the command
    // saved it.
    FTSource::initInMoc(doc->moc())->setTitle("Census 1881");
    WorkspaceFixture apps(dir.path(), "text/csv");
    ReportsMenuActions::sourcesReport();
    SourcesReport* window = sheet<SourcesReport>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(doc->moc()->hasChanges()) << "the command saves first";
    window->csvButton()->click();
    EXPECT_FALSE(window->oneLinePerSourceCheckBox()->isEnabled());
    const int editor = window->applicationsComboBox()->findText("Test Editor");
    // findText() gives -1 when the application is not offered; stopping here keeps that from being
    // set as the current index.
    ASSERT_GE(editor, 0);
    window->applicationsComboBox()->setCurrentIndex(editor);
    saveScreenshot(window, "report-sources");

    window->generateButton()->click();
    const QString path = report(doc->modelName() + "_Sources.csv");
    ASSERT_EQ(reports(), QStringList({ QFileInfo(path).fileName() }));
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", path }));
    // The report is written but the sheet is still up until its timer fires; the disabled button
    // prevents a second report in between.
    EXPECT_FALSE(window->generateButton()->isEnabled());
    auto* timer = window->findChild<QTimer*>("reportCloseTimer");
    ASSERT_TRUE(timer);
    // Restarting the timer with 0 replaces its remaining delay, so the sheet closes as soon as
    // waitUntil lets events run. The lookup depends on the timer's object name.
    timer->start(0);
    EXPECT_TRUE(TestSupport::waitUntil([this] { return !sheet<SourcesReport>(); }, "the sheet closing"));
    // The choice is remembered by its desktop entry, not by the "Test Editor" label shown in the
    // list.
    EXPECT_EQ(UserDefaults::standard().stringForKey("csvApplication"), "editor.desktop");
}

TEST_F(ListingSheets, StatisticsCountAfterShowingAddLifespansOnceAndSaveAgain)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    ReportsMenuActions::statisticsReport();
    StatisticsReport* window = sheet<StatisticsReport>();
    ASSERT_TRUE(window);
    // The table is still empty when the command returns; the counting runs later, from the event
    // loop that waitUntil turns.
    EXPECT_EQ(window->table()->rowCount(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([window] { return window->table()->rowCount() > 0; }, "the counting"));
    prompts.answer(1);
    window->lifespanButton()->click();
    // The button hides itself after use, which is what keeps lifespans from being added twice.
    EXPECT_FALSE(window->lifespanButton()->isVisible());
    EXPECT_TRUE(window->statistics().lifespansAdded());
    saveScreenshot(window, "report-statistics");
    const QString base = doc->modelName() + "_Statistics";
    window->saveButton()->click();
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(base + ".rtf") }));
    window->saveButton()->click();
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report(base + "_1.rtf") }));
    EXPECT_EQ(reports(), QStringList({ base + ".rtf", base + "_1.rtf" }));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ListingSheets, PicturesReportClosesWhenWrittenAndStaysWhenItCannotBe)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    ReportsMenuActions::generatePicturesReport();
    PicturesReport* window = sheet<PicturesReport>();
    ASSERT_TRUE(window);
    // QButtonGroup::button() takes an id, not a position.
    window->sortSequence()->button(2)->click();
    saveScreenshot(window, "report-pictures");

    // Read and execute without write: the folder can still be listed by reports(), but no file can
    // be created in it.
    QFile::setPermissions(DataFolders::reportsDirectory(), QFile::ReadOwner | QFile::ExeOwner);
    {
        // Mode bits alone do not stop a process running as root, hence the guard around this
        // click. The braces end it before the permissions are put back.
        WithoutPermissionOverride asAUser;
        window->generateButton()->click();
    }
    // Restored before the checks, so that the second attempt below can succeed.
    QFile::setPermissions(DataFolders::reportsDirectory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(reports().isEmpty());

    window->generateButton()->click();
    // The plain name without "_1" also shows that the failed attempt left no file behind. Unlike
    // the other reports, this one does not carry the database's name.
    EXPECT_EQ(reports(), QStringList({ "PicturesReport.rtf" }));
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", report("PicturesReport.rtf") }));
    EXPECT_FALSE(sheet<PicturesReport>());
}

TEST_F(ListingSheets, PeopleWithoutAncestorsWriteTheSelectedPeopleAfterOneQuestion)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    ReportsMenuActions::generatePeopleWithoutAncestorsReport();
    PeopleWithoutAncestors* window = sheet<PeopleWithoutAncestors>();
    ASSERT_TRUE(window);
    // Rows 0 and 1 are selected further down, so two people are needed.
    ASSERT_GE(window->people()->rowCount(), 2);
    for (FTPerson* p : window->people()->people())
        EXPECT_TRUE(p->parents().isEmpty());

    // Nothing is selected yet, so the sheet warns and writes nothing.
    window->printButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("TryAgain"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_TRUE(reports().isEmpty());

    prompts.clear();
    // Select without Clear adds to the selection, so the second call keeps row 0; Rows widens each
    // index to its whole row.
    window->table()->selectionModel()->select(window->people()->index(0, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->table()->selectionModel()->select(window->people()->index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    saveScreenshot(window, "report-no-ancestors");
    // Answer 1 is "Names Only", which gives the short entries counted below.
    prompts.answer(1);
    window->printButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].buttons, QStringList({ "With Details", "Names Only" }));
    const QString path = report(doc->modelName() + "_NoAncestors.rtf");
    ASSERT_EQ(reports(), QStringList({ QFileInfo(path).fileName() }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    // Each short entry starts a line with three blanks, so two selected people give a count of 2.
    EXPECT_EQ(rtf.count("\n   "), 2) << "two short entries";
    EXPECT_EQ(apps.launched(), QStringList({ "--editor", path }));
    EXPECT_TRUE(window->isVisible());
}
}
