// The report sheets of the Reports menu and of the person editor's hierarchy page, in the running program: each
// writes its report through its button, hands it to the word processor and closes itself; the file type is
// checked first; a report that cannot be written leaves its sheet open; previous reports open again.
#include "ReportSheetsFixture.h"

#include "reports/ui/AncestorsByGenerationReport.h"
#include "reports/ui/AncestorsReport.h"
#include "reports/ui/ReportsMenuActions.h"

#include "editor/ui/InfoArea_Hierarchy.h"

#include "platform/Workspace.h"

#include "WithoutPermissionOverride.h"
#include "WorkspaceFixture.h"

#include "shell/DataFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

using ReportSheets = ReportSheetsFixture;

// One row of the table below: the command that opens a sheet, the class the sheet must have, and
// its report type. reportType serves a single check, that type 2, the individual report, hides the
// generations box; the by-generation row carries 0, so its box must show.
struct SheetCase {
    const char* name;
    std::function<void()> command;
    bool byGeneration;
    int reportType;
};

// Takes four sheets through their whole life: opened by a command, run by the button, closed by
// the sheet's own timer. Each pass has to end with its sheet gone, because sheet() returns the
// first visible one of a class and the first three rows share AncestorsReport.
TEST_F(ReportSheets, EachSheetWritesItsReportThroughItsButtonAndClosesAfterwards)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    const QString selected = doc->moc()->selectedPerson()->name();
    const SheetCase cases[] = {
        { "ancestors", [] { ReportsMenuActions::generateNarrativeReport(0); }, false, 0 },
        { "descendants", [] { ReportsMenuActions::generateNarrativeReport(1); }, false, 1 },
        { "individual", [] { ReportsMenuActions::generateNarrativeReport(2); }, false, 2 },
        { "by-generation", [] { ReportsMenuActions::ancestorsByGenerationReport(); }, true, 0 },
    };
    // Matched to cases by index, and dependent on the order of the rows. The by-generation report
    // would have the same file name as the first one, which is already in the folder by then, so
    // it gets _1. Moving a row or running one alone changes these names.
    const QString expected[] = { selected + "'s Ancestors.rtf", selected + "'s Descendants.rtf", selected + ".rtf",
        selected + "'s Ancestors_1.rtf" };
    for (int i = 0; i < 4; ++i) {
        const SheetCase& c = cases[i];
        SCOPED_TRACE(c.name);
        c.command();
        // The two classes meet in their base ReportSheet; casting one branch is enough for the
        // conditional to convert the other.
        ReportSheet* window = c.byGeneration ? static_cast<ReportSheet*>(sheet<AncestorsByGenerationReport>())
                                             : sheet<AncestorsReport>();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isModal());
        // isVisibleTo(window) leaves out whether the window itself is on screen, so a false answer
        // means the box, or something holding it inside the sheet, was hidden.
        EXPECT_EQ(window->numGenerationsSpinBox()->isVisibleTo(window), c.reportType != 2);
        EXPECT_TRUE(window->rtfButton()->isChecked()) << "RTF from the first run on";
        if (i == 0 || i == 3)
            saveScreenshot(window, QString("report-sheet-%1").arg(c.name));

        // The report is written within the click: the file, the launch and the disabled button are
        // all checked straight after it, with no wait.
        window->generateButton()->click();
        const QString path = DataFolders::reportsDirectory() + "/" + expected[i];
        ASSERT_TRUE(QFileInfo::exists(path)) << filesIn(DataFolders::reportsDirectory()).join(", ").toStdString();
        // Compared with this pass's path alone, so the starts of earlier passes must not show up
        // in launched().
        EXPECT_EQ(apps.launched(), (QStringList { "--editor", path }));
        EXPECT_TRUE(prompts.records.isEmpty()) << texts().join("\n").toStdString();
        EXPECT_FALSE(window->generateButton()->isEnabled()) << "a sheet writes one report";
        EXPECT_EQ(window->exitButton()->text(), LocalizedString("Exit"));
        EXPECT_THAT(window->progressMessage()->toolTip().toStdString(), HasSubstr(path.toStdString()));
        EXPECT_FALSE(window->counter()->text().isEmpty());
        if (i == 0)
            saveScreenshot(window, "report-sheet-saved");

        // Found by its object name. The timer marks a report that was written; after a failed one
        // the sheet must have none, as a later test checks.
        auto* timer = window->findChild<QTimer*>("reportCloseTimer");
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 4000);
        // Closing may delete the sheet. The QPointer turns null in that case, where window would
        // dangle, so either ending counts as closed and window is not used from here on.
        QPointer<ReportSheet> open(window);
        // Restarts the sheet's own timer with no delay, so its real timeout handler closes the
        // sheet without the test waiting the 4000 ms.
        timer->start(0);
        EXPECT_TRUE(TestSupport::waitUntil([&open] { return !open || !open->isVisible(); }, "the sheet closing"));
    }
    // Four reports written, and still nothing to save: reporting must not alter the database.
    EXPECT_FALSE(doc->moc()->hasChanges());
}

// Each sheet is opened after the one before was changed and closed, so what it shows tells which
// choices were kept. Comments go back to on and the generations from 3 to 100, while the end-notes
// choice stays off.
TEST_F(ReportSheets, OptionsStartFreshButEndNotesAndTheByGenerationChoicesCarryOver)
{
    ReportsMenuActions::generateNarrativeReport(0);
    AncestorsReport* first = sheet<AncestorsReport>();
    ASSERT_TRUE(first);
    first->option("showEventNotesAsEndnotes")->setChecked(false);
    first->option("bPrintComments")->setChecked(false);
    first->numGenerationsSpinBox()->setValue(3);
    // A change in a control reaches the report's options at once, before any button is pressed.
    EXPECT_EQ(first->report().options().numGenerations, 3);
    EXPECT_FALSE(first->report().options().bPrintComments);
    first->exitButton()->click();
    // The sheet must be hidden as soon as Exit is clicked, or the next sheet() could return this
    // one again.
    EXPECT_FALSE(sheet<AncestorsReport>());

    // Type 1 opens the same class as type 0, so this also shows the end-notes choice passing from
    // one report to another.
    ReportsMenuActions::generateNarrativeReport(1);
    AncestorsReport* second = sheet<AncestorsReport>();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->option("showEventNotesAsEndnotes")->isChecked());
    EXPECT_TRUE(second->option("bPrintComments")->isChecked());
    EXPECT_EQ(second->numGenerationsSpinBox()->value(), 100);
    // Set back to on and then dismissed with reject(): the choice has to be kept although no
    // report was written. The last check of the test reads it.
    second->option("showEventNotesAsEndnotes")->setChecked(true);
    second->reject();

    ReportsMenuActions::ancestorsByGenerationReport();
    AncestorsByGenerationReport* byGeneration = sheet<AncestorsByGenerationReport>();
    ASSERT_TRUE(byGeneration);
    // This sheet has a starting number of its own, 16 against the 100 of the other one.
    EXPECT_EQ(byGeneration->numGenerationsSpinBox()->value(), 16);
    EXPECT_TRUE(byGeneration->option("includeDefaultPicture")->isChecked());
    byGeneration->option("oneLinePerPerson")->setChecked(true);
    // Stored while the sheet is still open, so keeping the choice does not depend on how the sheet
    // is closed.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("arOneLinePerPerson"));
    EXPECT_TRUE(byGeneration->report().options().oneLinePerPerson);
    byGeneration->exitButton()->click();
    EXPECT_TRUE(NarrativeReportOptions::appendEventNotes());
}

// Nothing on Linux reads an RTFD folder: it is not offered, and a choice of one kept from before writes RTF.
TEST_F(ReportSheets, NoRtfdFolderIsOfferedAndAKeptChoiceOfOneWritesRtf)
{
    WorkspaceFixture apps(dir.path(), "text/rtf");
    // Has to be set before the sheet is opened. Afterwards both the button and the stored value
    // must say RTF, so the old choice does not come back with the next sheet.
    UserDefaults::standard().setString("rtfFileType", "rtfd");
    ReportsMenuActions::generateNarrativeReport(2);
    AncestorsReport* window = sheet<AncestorsReport>();
    ASSERT_TRUE(window);
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->text().contains("RTFD", Qt::CaseInsensitive)) << button->text().toStdString();
    EXPECT_TRUE(window->rtfButton()->isChecked());
    EXPECT_EQ(UserDefaults::standard().stringForKey("rtfFileType"), "rtf");

    // A word processor chosen: RTF still, kept for the next report; the report written is an RTF file.
    const int editor = window->rtfAppsComboBox()->findText("Test Editor");
    // findText gives -1 for a missing entry, and setCurrentIndex(-1) would merely clear the box;
    // stopping here points to the real cause.
    ASSERT_GE(editor, 0);
    window->rtfAppsComboBox()->setCurrentIndex(editor);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself to run what follows such a choice.
    Q_EMIT window->rtfAppsComboBox()->activated(editor);
    EXPECT_EQ(UserDefaults::standard().stringForKey("rtfApplication"), "editor.desktop");
    window->generateButton()->click();
    EXPECT_TRUE(prompts.records.isEmpty());
    const QString file = DataFolders::reportsDirectory() + "/" + doc->moc()->selectedPerson()->name() + ".rtf";
    // isFile() rather than exists(), since an RTFD is a folder and exists() would accept that too.
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_EQ(apps.launched(), (QStringList { "--editor", file }));
}

TEST_F(ReportSheets, AReportThatCannotBeWrittenLeavesItsSheetOpen)
{
    ReportsMenuActions::ancestorsByGenerationReport();
    AncestorsByGenerationReport* window = sheet<AncestorsByGenerationReport>();
    ASSERT_TRUE(window);
    const QString reports = DataFolders::reportsDirectory();
    // Without write permission the folder can be listed and entered, but no file can be created in
    // it. It is given back right after the click, before an ASSERT can leave the test with the
    // folder locked.
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::ExeOwner);
    {
        // Permission bits do not hold back a process running as root. The scope ends with the
        // click, before the permissions are restored.
        WithoutPermissionOverride asAUser;
        window->generateButton()->click();
    }
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr(LocalizedString("UnableToOpenReport").toStdString()));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_TRUE(window->isVisible());
    // The reverse of a written report: the button can be used again and no timer is set to close
    // the sheet, so the user may try once more.
    EXPECT_TRUE(window->generateButton()->isEnabled());
    EXPECT_TRUE(window->exitButton()->isEnabled());
    EXPECT_FALSE(window->findChild<QTimer*>("reportCloseTimer"));
    EXPECT_FALSE(doc->moc()->hasChanges());
}

TEST_F(ReportSheets, PrintReportOnTheHierarchyPagesOpensTheOneLineReport)
{
    InfoAreaController* editor = editorOf(doc);
    ASSERT_TRUE(editor);
    for (const char* page : { "pAncestors", "pDescendants" }) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(editor->choosePage(page));
        auto* hierarchy = qobject_cast<InfoArea_Hierarchy*>(editor->page(page));
        ASSERT_TRUE(hierarchy);
        auto* print = hierarchy->findChild<QAbstractButton*>("printReport");
        ASSERT_TRUE(print);
        // click() returns while the sheet is up, so the sheet can be looked for directly
        // afterwards.
        print->click();
        AncestorsReport* window = sheet<AncestorsReport>();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->option("oneLinePerPerson")->isChecked());
        EXPECT_TRUE(window->report().options().oneLinePerPerson);
        // The type must follow the page the button is on: 0 from pAncestors, 1 from pDescendants.
        EXPECT_EQ(window->report().options().reportType, hierarchy->bAncestors() ? 0 : 1);
        EXPECT_EQ(
            window->windowTitle(), LocalizedString(hierarchy->bAncestors() ? "AncestorsReport" : "DescendantsReport"));
        // Both pages open an AncestorsReport; left open, this one could be found again on the
        // second pass.
        window->exitButton()->click();
    }
    EXPECT_TRUE(prompts.records.isEmpty()) << texts().join("\n").toStdString();
}

TEST_F(ReportSheets, PreviousReportsOpensEveryChosenFile)
{
    // An application that notes each file it is started with.
    const QString apps = dir.path() + "/apps";
    QDir().mkpath(apps + "/data/applications");
    QDir().mkpath(apps + "/config");
    const QString log = apps + "/opened.txt";
    const QString script = apps + "/note.sh";
    // An ASSERT in a lambda leaves the lambda, not the test, and needs it to return nothing.
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Appends, so that several starts add up in one log, a path on each line.
    write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log.toUtf8() + "\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The pieces must agree: the list below makes note.desktop the default for text/rtf, the entry
    // claims that type, and Exec names the script. With %f each start gets one file, so three
    // reports mean three starts.
    write(apps + "/data/applications/note.desktop",
        "[Desktop Entry]\nType=Application\nName=Note\nExec=" + script.toUtf8() + " %f\nMimeType=text/rtf;\n");
    write(apps + "/config/mimeapps.list", "[Default Applications]\ntext/rtf=note.desktop;\n");
    Workspace::shared().setSearchPaths({ apps + "/data" }, { apps + "/config" });
    QStringList reports;
    for (const char* name : { "a.rtf", "b.rtf", "c.rtf" }) {
        reports << DataFolders::reportsDirectory() + "/" + name;
        write(reports.last(), "{\\rtf1 x}");
    }

    QString shownFolder;
    // Assigning through the returned reference replaces the file dialog; TearDown puts the saved
    // one back. An empty list stands for Cancel.
    ReportsMenuActions::openPanel() = [&shownFolder](const QString& folder) {
        shownFolder = folder;
        return QStringList();
    };
    ReportsMenuActions::previousReports();
    EXPECT_EQ(shownFolder, DataFolders::reportsDirectory());
    // Cancelled, nothing opens: had it opened a file, that start would come before the three below, and the log
    // would not hold exactly the three.

    ReportsMenuActions::openPanel() = [&reports](const QString&) { return reports; };
    ReportsMenuActions::previousReports();
    // A log that is not there yet reads as an empty list, so polling can begin before the first
    // start has written anything.
    auto opened = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    };
    TestSupport::waitUntil([&opened] { return opened().size() >= 3; }, "the three reports to open");
    QStringList got = opened();
    // The starts are separate processes and may write in any order. The reports were added in name
    // order, so sorting the log is enough to compare.
    got.sort();
    EXPECT_EQ(got, reports);
    // The shared Workspace outlives this test, and its paths lead into this test's folder.
    Workspace::shared().setSearchPaths({}, {});
}

TEST_F(ReportSheets, TheReportsMenuListsTheReportsAndNeedsADatabase)
{
    std::unique_ptr<QMenuBar> bar(app->createMainMenu(doc->dovurWindow()));
    QStringList titles;
    for (QAction* menu : bar->actions())
        if (menu->menu() && menu->text().remove('&') == "Reports")
            for (QAction* item : menu->menu()->actions())
                titles << item->text();
    // Checks presence alone; the menu may hold other items, in any order.
    for (const char* item : { "Ancestors Report...", "Descendants Report...", "Individual's Report...",
             "Ancestors by Generation Report...", "Filtered People Report...", "People Without Ancestors...",
             "Sources Report...", "Pictures Report...", "Statistics...", "Previous Reports..." })
        EXPECT_TRUE(titles.contains(item)) << item;

    DocumentController::shared().closeAllDocuments();
    // Drops whatever closing the documents may have asked, so that the check below speaks of the
    // two commands alone.
    prompts.clear();
    ReportsMenuActions::generateNarrativeReport(0);
    ReportsMenuActions::ancestorsByGenerationReport();
    EXPECT_TRUE(prompts.records.isEmpty());
    // Looks through the top-level widgets because sheet() goes through the window of doc, which
    // has just been closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ReportSheet*>(w) && w->isVisible());
}

} // namespace
