// Another database copied over the open database's file in place, and the user leaves the window as it is (Not
// Now): from then on the window can make only what was in memory. A search, every page of the person editor,
// every window the menus open and a report say so or are not made, and a person chosen afterwards adds no message
// of a save to the question. The windows of a merge say so of the other database too.

#include "MenuWalkFixture.h"
#include "Screenshot.h"
#include "WindowTexts.h"
#include "WindowWalk.h"

#include "diagrams/ui/HdFindPerson.h"
#include "diagrams/ui/HdView.h"
#include "diagrams/ui/HierarchyDiagram.h"
#include "diagrams/ui/SaveDiagramToFile.h"
#include "editor/ui/InfoAreaController.h"
#include "editor/ui/InfoArea_Story.h"
#include "pictures/MissingPictureFiles.h"
#include "pictures/PictureFilesExport.h"
#include "merge/ui/CompareAndMergeController.h"
#include "reports/ui/ReportSheet.h"
#include "shell/ui/FindPersonSearchField.h"
#include "shell/ui/PreferencesController.h"
#include "shell/ui/ToolbarController.h"
#include "shell/ui/WholeNoteWatch.h"
#include "sources/ui/OtherDatabaseChooser.h"

#include "model/FTPerson.h"
#include "model/ModelHooks.h"
#include "platform/store/Faults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/StoreReads.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

namespace {
// A read that asks the file whatever is in memory already: a search, which the file answers, or (in a store open
// only to read, which searches in memory) a person given back to the file and read again.
void readTheFile(ObjectContext& context)
{
    FetchRequest(QStringLiteral("Person"))
        .where(FetchRequest::beginsWord(QStringLiteral("name"), QStringLiteral("zz")))
        .execute(context);
    for (ManagedObject* person : context.fetch(QStringLiteral("Person"))) {
        if (StoreReads::refused(context))
            return;
        if (StoreFaults::refreshObject(person))
            person->valueForKey(QStringLiteral("name"));
    }
}

class RefusedReadSaysIncomplete : public MenuWalkFixture {
protected:
    // The sample open in its window, then another database written over its file as cp writes, and a read that
    // finds it out: the question about the stopped reads is answered Not Now.
    QMainWindow* openAndReplace(AppController& controller)
    {
        QMainWindow* main = openSample(controller);
        if (!main)
            return nullptr;
        replaceTheFile();
        return main;
    }
    // Another database written over the open one's file, as cp writes, and a read that finds it out, answered Not
    // Now; answers the file as it was, to be put back.
    QByteArray replaceTheFile()
    {
        const QByteArray own = TestSupport::readFile(document->fileURL());
        const QByteArray other = TestSupport::readFile(makeDatabase(dir.path() + "/other/Other.RezUdu", 35));
        recorder.preferred = {L("SaveNotNow")};
        EXPECT_TRUE(TestSupport::writeFile(document->fileURL(), other));
        readTheFile(*document->moc());
        EXPECT_TRUE(StoreReads::refused(*document->moc()));
        EXPECT_TRUE(TestSupport::waitUntil([this] { return questionsAsked() == 1; }, "the question"));
        return own;
    }
    int questionsAsked() const
    {
        const QString question = L("ReadStopped").arg(document->modelName());
        return int(recorder.seen.count(question));
    }
    QStringList reportsMade() const
    {
        return QDir(data + "/Reports").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QString incomplete() const { return L("ResultIncomplete").arg(document->modelName()); }
};

// The note a window shows at its top (or of its own), when it shows.
QString noteShown(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>(QStringLiteral("wholeNote")))
        if (label->window() == window && label->isVisible())
            return label->text();
    return {};
}

// The tables, lists and trees a window shows.
QList<QAbstractItemView*> listsOf(const QWidget* window)
{
    QList<QAbstractItemView*> lists;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->model() && !qobject_cast<QHeaderView*>(view) && view->window() == window && view->isVisibleTo(window))
            lists << view;
    return lists;
}

// All a window shows in text but its note: its title, labels, buttons, fields, choices, text areas, and every row
// of its tables, lists and trees, with how many rows each list has.
QString shownTexts(QWidget* window)
{
    using WindowTexts::Kind;
    static const QSet<Kind> shown {Kind::Title, Kind::Label, Kind::Button, Kind::Field, Kind::TextArea,
        Kind::ChoiceItem, Kind::Cell};
    QStringList texts;
    for (const WindowTexts::Text& t : WindowTexts::read(window, {}, WindowTexts::OwnOnly))
        if (shown.contains(t.kind) && t.widget->objectName() != QLatin1String("wholeNote"))
            texts << t.text;
    for (const QAbstractItemView* view : listsOf(window))
        texts << QString::number(view->model()->rowCount());
    return texts.join(QLatin1Char('\n'));
}

// Opens the window of every item of the main window's menus in turn (but those that delete, end the program or reach
// outside this machine) and hands each to `look` before the walk closes it; Qt's own windows are left unseen.
void eachWindowOfTheMenus(QMainWindow* main, RecordingPrompts& prompts,
                          const std::function<void(const QString& item, QWidget* window)>& look)
{
    WindowWalk walk(main, prompts);
    walk.reach = WindowWalk::Reach::WindowsOnly;
    walk.onWindow = [&](QWidget* window, const QString&, const QString&) {
        if (window->isWindow() && window != main && !WindowWalk::isQtsOwn(window))
            look(walk.item(), window);
    };
    walk.walkMenus();
}

QString described(const QString& item, const QWidget* window)
{
    return QStringLiteral("%1: %2 \"%3\"").arg(item, window->metaObject()->className(), window->windowTitle());
}
}

TEST_F(RefusedReadSaysIncomplete, TheToolbarSearchBeginsWithTheNote)
{
    AppController controller;
    ASSERT_TRUE(openAndReplace(controller));
    ToolbarController* toolbar = document->toolbarController();
    toolbar->findPersonSearchField()->setText(QStringLiteral("Charles"));
    toolbar->findPerson(true);
    QTableView* list = toolbar->foundPeople();
    ASSERT_TRUE(list);
    ASSERT_GT(list->model()->rowCount(), 0);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), incomplete());
    EXPECT_EQ(list->columnSpan(0, 1), 2) << "the note reads across the name and year columns";
    saveScreenshot(document->dovurWindow(), "refused-read-search");
}

TEST_F(RefusedReadSaysIncomplete, EveryPageOfThePersonEditorSaysSo)
{
    AppController controller;
    QMainWindow* main = openAndReplace(controller);
    ASSERT_TRUE(main);
    auto* editor = main->findChild<InfoAreaController*>();
    ASSERT_TRUE(editor);
    // The pages as the editor has them, the Family page among them.
    ASSERT_GE(editor->pTabView()->count(), 10);
    ASSERT_TRUE(editor->page(QStringLiteral("pFamily2")));
    for (int i = 0; i < editor->pTabView()->count(); ++i) {
        const QString page = editor->pTabView()->widget(i)->objectName();
        ASSERT_TRUE(editor->chooseTab(i)) << qPrintable(page);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return editor->wholeNote()->isVisible() && editor->wholeNote()->text() == incomplete(); }, qPrintable(page)))
            << qPrintable(page) << ": " << qPrintable(editor->wholeNote()->text());
        if (page == QLatin1String("pFamily2"))
            saveScreenshot(main, "refused-read-family-page");
    }
}

TEST_F(RefusedReadSaysIncomplete, ADescendantsReportIsNotMade)
{
    AppController controller;
    QMainWindow* main = openAndReplace(controller);
    ASSERT_TRUE(main);
    QAction* item = menuItem(main->menuBar(), QStringLiteral("Reports > Descendants Report..."));
    ASSERT_TRUE(item);
    item->trigger();
    ReportSheet* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = main->findChild<ReportSheet*>()) != nullptr; }, "sheet"));
    sheet->generate();
    EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(reportsMade().join(", "));
    const QString notMade = L("ResultNotMade").arg(document->modelName());
    EXPECT_TRUE(recorder.seen.filter(notMade).size() == 1) << qPrintable(recorder.seen.join("\n"));
    EXPECT_TRUE(sheet->generateButton()->isEnabled()) << "the sheet stays to try again";
}

// One message at a time: choosing a person after Not Now asks for a save, which the file refuses; the question has
// said so already.
TEST_F(RefusedReadSaysIncomplete, APersonChosenAfterNotNowAddsNoSaveError)
{
    AppController controller;
    ASSERT_TRUE(openAndReplace(controller));
    FTMoc* moc = document->moc();
    FTPerson* focal = moc->focalPerson();
    ASSERT_TRUE(focal);
    QList<FTPerson*> family = focal->spouses();
    family << focal->naturalParents();
    ASSERT_FALSE(family.isEmpty());
    moc->setSelectedPerson(family.first());
    moc->deferredSave(); // as the redraw that follows asks
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !moc->lastSaveError().isEmpty(); }, "the save refused"));
    QApplication::processEvents();
    // From the file replaced until now, the question alone.
    EXPECT_EQ(recorder.seen.count(Prompts::kAlertTitle), 1) << qPrintable(recorder.seen.join("\n"));
    // Save asked for: the one question again, which says what happened and what each choice does.
    controller.saveData();
    EXPECT_EQ(questionsAsked(), 2) << qPrintable(recorder.seen.join("\n"));
    EXPECT_EQ(recorder.seen.count(Prompts::kAlertTitle), 2) << qPrintable(recorder.seen.join("\n"));
}

// Every file or print made from the database that the reports' own check did not see (the charts, saved or printed
// as they show, the pictures' list and export, the story for the word processor), made while its reads are refused
// (the question about them answered Not Now), or of a chart made then: none is made, each says why once, and
// nothing is left in Reports or the data folder. One row for each output.
enum class Output { FamilyDiagramPdf, FamilyDiagramJpeg, DescendantsChartPdf, DescendantsChartPrint,
    DescendantsChartPdfOfATreeMadeInPart, PicturesList, ExportedPictures, MissingPicturesList, Story };

class MadeOnlyFromAWholeDatabase : public RefusedReadSaysIncomplete, public ::testing::WithParamInterface<Output> {
protected:
    HierarchyDiagram* descendantsChart(QMainWindow* main)
    {
        QAction* item = menuItem(main->menuBar(), QStringLiteral("Reports > Descendants Chart"));
        if (!item)
            return nullptr;
        item->trigger();
        HierarchyDiagram* chart = nullptr;
        TestSupport::waitUntil([&] { return (chart = main->findChild<HierarchyDiagram*>()) != nullptr; }, "the chart");
        if (chart)
            chart->hdView()->prepare();
        return chart;
    }
};

TEST_P(MadeOnlyFromAWholeDatabase, IsNotMade)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    const QString jpeg = data + "/Reports/Diagram.JPG";
    const QString printed = data + "/Reports/Printed.pdf";
    int panels = 0, printDialogs = 0;
    HierarchyDiagram* chart = nullptr;
    if (GetParam() == Output::DescendantsChartPdfOfATreeMadeInPart) {
        // The tree made while reads were refused, then the database's own file back: reads go on, and the tree shown
        // is still the one made in part.
        const QByteArray own = replaceTheFile();
        chart = descendantsChart(main);
        ASSERT_TRUE(chart);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return noteShown(chart) == incomplete(); }, "the tree's note"));
        ASSERT_TRUE(TestSupport::writeFile(document->fileURL(), own));
        readTheFile(*document->moc());
        ASSERT_FALSE(StoreReads::refused(*document->moc()));
    } else {
        if (GetParam() == Output::DescendantsChartPdf || GetParam() == Output::DescendantsChartPrint) {
            chart = descendantsChart(main);
            ASSERT_TRUE(chart);
            EXPECT_EQ(noteShown(chart), QString());
        }
        replaceTheFile();
    }
    recorder.seen.clear();
    recorder.preferred = {L("SaveNotNow"), L("Print")};
    switch (GetParam()) {
    case Output::FamilyDiagramPdf:
        EXPECT_EQ(SaveDiagramToFile::saveFullWindow(*document), QString());
        break;
    case Output::FamilyDiagramJpeg:
        SaveDiagramToFile::setFilePanel([&](const QString&, const QImage&) {
            ++panels;
            return jpeg;
        });
        EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*document), QString());
        SaveDiagramToFile::setFilePanel({});
        EXPECT_EQ(panels, 0) << "refused before the file is chosen";
        break;
    case Output::DescendantsChartPrint:
        chart->hdView()->runPrintDialog = [&](QPrinter& printer) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        chart->printButton()->click();
        EXPECT_EQ(printDialogs, 0) << "refused before the printer is chosen";
        break;
    case Output::DescendantsChartPdf:
    case Output::DescendantsChartPdfOfATreeMadeInPart:
        chart->pdfButton()->click();
        break;
    case Output::PicturesList:
    case Output::ExportedPictures: {
        PictureFilesExport exporter(document->moc());
        exporter.freeDiskSpace = [] { return quint64(1) << 40; };
        exporter.loadPictures();
        if (GetParam() == Output::PicturesList) {
            EXPECT_EQ(exporter.printListOfPictures(), QString());
        } else {
            EXPECT_EQ(exporter.exportPictureFiles(), -1);
            EXPECT_FALSE(QFileInfo::exists(exporter.exportFolder(false)));
        }
        break;
    }
    case Output::MissingPicturesList:
        EXPECT_EQ(MissingPictureFiles(document->moc()).printListOfMissingPictures(), QString());
        break;
    case Output::Story: {
        auto* editor = main->findChild<InfoAreaController*>();
        ASSERT_TRUE(editor);
        for (int i = 0; i < editor->pTabView()->count(); ++i) {
            if (editor->pTabView()->widget(i)->objectName() == QLatin1String("pStory")) {
                ASSERT_TRUE(editor->chooseTab(i));
            }
        }
        auto* story = qobject_cast<InfoArea_Story*>(editor->page(QStringLiteral("pStory")));
        ASSERT_TRUE(story);
        recorder.seen.clear();
        story->copyToWordProcessor();
        break;
    }
    }
    const QString dataFolder = ModelHooks::dataDirectoryPath();
    for (const char* list : {"PicsListFilename", "MissingPicturesFileName"})
        EXPECT_FALSE(QFileInfo::exists(dataFolder + "/" + L(list))) << list;
    QApplication::processEvents();
    EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(reportsMade().join(", "));
    const QString notMade = L("ResultNotMade").arg(document->modelName());
    EXPECT_EQ(recorder.seen.filter(notMade).size(), 1) << qPrintable(recorder.seen.join("\n"));
    if (GetParam() == Output::DescendantsChartPdfOfATreeMadeInPart) {
        // Reads go on: what was not made is the tree shown, which says so at its top.
        EXPECT_TRUE(recorder.seen.filter("Nothing more can be read").isEmpty()) << qPrintable(recorder.seen.join("\n"));
    } else {
        // Why, in the words of the refused reads; nothing was to be saved.
        EXPECT_EQ(recorder.seen.filter("Nothing more can be read").size(), 1) << qPrintable(recorder.seen.join("\n"));
        EXPECT_TRUE(recorder.seen.filter("could not be saved").isEmpty()) << qPrintable(recorder.seen.join("\n"));
    }
    if (chart)
        chart->close();
}

INSTANTIATE_TEST_SUITE_P(Charts, MadeOnlyFromAWholeDatabase,
    ::testing::Values(Output::FamilyDiagramPdf, Output::FamilyDiagramJpeg, Output::DescendantsChartPdf,
        Output::DescendantsChartPrint, Output::DescendantsChartPdfOfATreeMadeInPart, Output::PicturesList,
        Output::ExportedPictures, Output::MissingPicturesList, Output::Story),
    [](const ::testing::TestParamInfo<Output>& info) {
        switch (info.param) {
        case Output::FamilyDiagramPdf:
            return std::string("FamilyDiagramFullWindowPdf");
        case Output::FamilyDiagramJpeg:
            return std::string("FamilyDiagramOnlyJpeg");
        case Output::DescendantsChartPdf:
            return std::string("DescendantsChartPdf");
        case Output::DescendantsChartPrint:
            return std::string("DescendantsChartPrint");
        case Output::DescendantsChartPdfOfATreeMadeInPart:
            return std::string("DescendantsChartPdfOfATreeMadeInPart");
        case Output::PicturesList:
            return std::string("PicturesList");
        case Output::ExportedPictures:
            return std::string("ExportedPictures");
        case Output::MissingPicturesList:
            return std::string("MissingPicturesList");
        case Output::Story:
            return std::string("StoryForTheWordProcessor");
        }
        return std::string();
    });

// Every report the Reports menu makes, as the menu lists them: each of its windows walked as every window is
// (every button pressed, every row chosen where it asks for a choice, every item of its menus chosen): none leaves
// a file, and each that makes one says it was not made.
TEST_F(RefusedReadSaysIncomplete, NoReportOfTheReportsMenuIsMade)
{
    AppController controller;
    QMainWindow* main = openAndReplace(controller);
    ASSERT_TRUE(main);
    const QString notMade = L("ResultNotMade").arg(document->modelName());
    WindowWalk walk(main, recorder);
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    walk.only = [](const QString& item) {
        return item.startsWith(QLatin1String("Reports > ")) && !item.endsWith(QLatin1String("Previous Reports..."));
    };
    // Each item's windows walked whole, though another item showed one of their kind (the reports' sheets).
    walk.beforeItem = [&](const QString&) { walk.newPass(); };
    QSet<QString> saidSo;
    walk.afterStep = [&](const QString&, const QString&, const QStringList& alerts) {
        if (!alerts.filter(notMade).isEmpty())
            saidSo << walk.item();
        EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(walk.item()) << ": " << qPrintable(reportsMade().join(", "));
    };
    walk.walkMenus();
    EXPECT_GE(walk.chosen.size(), 14) << qPrintable(walk.chosen.join("\n"));
    QStringList said(saidSo.cbegin(), saidSo.cend());
    said.sort();
    EXPECT_GE(said.size(), 16) << "every report and chart but Previous Reports says it was not made:\n"
                               << qPrintable(said.join("\n"));
}

// Every window the main window's menus open, once as the database is whole and again once reads are refused: a
// window that then shows a table, list or tree, or anything else than it showed of the whole database, says so at
// its top, unless it shows nothing read from a database. No item leaves a report behind.
TEST_F(RefusedReadSaysIncomplete, EveryWindowOfTheMenusSaysSo)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    QHash<QString, QString> whole;
    auto key = [](const QString& item, const QWidget* window) { return item + " " + window->metaObject()->className(); };
    eachWindowOfTheMenus(main, recorder, [&](const QString& item, QWidget* window) {
        EXPECT_EQ(noteShown(window), QString()) << qPrintable(described(item, window));
        whole.insert(key(item, window), shownTexts(window));
    });
    replaceTheFile();
    QStringList looked, withoutNote;
    eachWindowOfTheMenus(main, recorder, [&](const QString& item, QWidget* window) {
        looked << described(item, window);
        const QString note = noteShown(window);
        if (note == incomplete()) {
            if (window->inherits("StatisticsReport"))
                saveScreenshot(window, "refused-read-statistics");
            return;
        }
        EXPECT_EQ(note, QString()) << qPrintable(described(item, window));
        if (WholeNoteWatch::showsNoDatabase(window))
            return;
        if (!listsOf(window).isEmpty() || whole.value(key(item, window)) != shownTexts(window))
            withoutNote << described(item, window);
    });
    EXPECT_TRUE(withoutNote.isEmpty()) << "a list made from the database without the note:\n"
                                       << qPrintable(withoutNote.join("\n"));
    EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(reportsMade().join(", "));
    // The walk reached the windows: the reports', the tools', the sources', the merges'.
    EXPECT_GE(looked.size(), 60) << qPrintable(looked.join("\n"));
}

// The preferences serve each database's window in turn: shown over a second database whose reads are refused, they
// say so of it, though they first showed over another.
TEST_F(RefusedReadSaysIncomplete, ThePreferencesShownOverAnotherDatabaseSaySoOfIt)
{
    AppController controller;
    ASSERT_TRUE(openSample(controller));
    const auto showViews = [](DOvurDocument* shownFor) {
        PreferencesController* preferences = PreferencesController::setUserPreferences(shownFor);
        if (preferences)
            preferences->tabs()->setCurrentWidget(preferences->foundViewsTable()->parentWidget());
        QApplication::processEvents();
        return preferences;
    };
    PreferencesController* preferences = showViews(document);
    ASSERT_TRUE(preferences);
    EXPECT_EQ(noteShown(preferences), QString());
    preferences->close();

    document = controller.openDocumentWithContentsOfURL(makeDatabase(data + "/Second.RezUdu", 30));
    ASSERT_TRUE(document);
    replaceTheFile();
    preferences = showViews(document);
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return noteShown(preferences) == incomplete(); }, "the note"))
        << qPrintable(noteShown(preferences));
    preferences->close();
}

// A window open as reads stop says so once it is drawn again: the rows it draws are read as they are drawn.
TEST_F(RefusedReadSaysIncomplete, AWindowOpenAsReadsStopSaysSoOnceDrawn)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    QAction* item = menuItem(main->menuBar(), QStringLiteral("Events > Edit Event Places..."));
    ASSERT_TRUE(item);
    item->trigger();
    QWidget* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = QApplication::activeModalWidget()) != nullptr; }, "sheet"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listsOf(sheet).isEmpty(); }, "the places"));
    QApplication::processEvents();
    EXPECT_EQ(noteShown(sheet), QString());
    replaceTheFile();
    sheet->update();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return noteShown(sheet) == incomplete(); }, "the note"))
        << qPrintable(noteShown(sheet));
    saveScreenshot(sheet, "refused-read-event-places");
    static_cast<QDialog*>(sheet)->reject();
}

// The hierarchy diagram's Find Person lists the people of the tree shown: a tree made while reads were refused
// makes a list that says so, also once the database's own file is back.
TEST_F(RefusedReadSaysIncomplete, FindPersonListsATreeMadeInPartAsItIs)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    const QByteArray own = replaceTheFile();
    QAction* item = menuItem(main->menuBar(), QStringLiteral("Reports > Descendants Chart"));
    ASSERT_TRUE(item);
    item->trigger();
    HierarchyDiagram* chart = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (chart = main->findChild<HierarchyDiagram*>()) && noteShown(chart) == incomplete(); },
                                       "the tree's note"));
    // The database's own file put back: reads go on, and the tree shown is still the one made in part.
    ASSERT_TRUE(TestSupport::writeFile(document->fileURL(), own));
    readTheFile(*document->moc());
    ASSERT_FALSE(StoreReads::refused(*document->moc()));
    QString listed;
    QTimer::singleShot(0, chart, [&] {
        if (auto* find = chart->findChild<HdFindPerson*>()) {
            QApplication::processEvents();
            listed = noteShown(find);
            saveScreenshot(find, "refused-read-find-person");
            find->reject();
        }
    });
    chart->findButton()->click();
    EXPECT_EQ(listed, incomplete());
    chart->close();
}

namespace {
// The compare and merge window with another database of the data folder chosen in it.
CompareAndMergeController* compareWith(QMainWindow* main, const QString& otherName)
{
    QAction* item = menuItem(main->menuBar(), QStringLiteral("Merge > Compare and Merge..."));
    if (!item)
        return nullptr;
    // The backup offered first is not made.
    QTimer panel;
    panel.setInterval(0);
    QObject::connect(&panel, &QTimer::timeout, [] {
        if (auto* backup = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            backup->reject();
    });
    panel.start();
    item->trigger();
    panel.stop();
    auto* window = main->findChild<CompareAndMergeController*>();
    if (!window)
        return nullptr;
    window->findChild<OtherDatabaseChooser*>()->setSourceFilename(otherName);
    QApplication::processEvents();
    return window;
}
}

// The compare window lists both databases: when the other one's file becomes another database, the window says
// which could not be read, the automatic comparison makes no report, and choosing the database again reads it as
// its file now holds it.
TEST_F(RefusedReadSaysIncomplete, TheCompareWindowSaysSoOfTheOtherDatabase)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    const QString otherPath = makeDatabase(data + "/Other.RezUdu", 30);
    CompareAndMergeController* window = compareWith(main, QStringLiteral("Other.RezUdu"));
    ASSERT_TRUE(window && window->findChild<OtherDatabaseChooser*>()->otherMoc());
    FTMoc* other = window->findChild<OtherDatabaseChooser*>()->otherMoc();
    EXPECT_EQ(noteShown(window), QString());

    ASSERT_TRUE(TestSupport::writeFile(otherPath, TestSupport::readFile(makeDatabase(dir.path() + "/third/Third.RezUdu", 12))));
    readTheFile(*other);
    ASSERT_TRUE(StoreReads::refused(*other));
    window->update();
    const QString otherIncomplete = L("ResultIncomplete").arg(QStringLiteral("Other"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return noteShown(window) == otherIncomplete; }, "the note"))
        << qPrintable(noteShown(window));
    saveScreenshot(window, "refused-read-compare");

    recorder.seen.clear();
    window->autoCompare();
    EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(reportsMade().join(", "));
    EXPECT_EQ(recorder.seen.filter(L("OtherResultNotMade").arg(QStringLiteral("Other"))).size(), 1)
        << qPrintable(recorder.seen.join("\n"));

    // Chosen again: read as its file holds it now, whole.
    window->findChild<OtherDatabaseChooser*>()->setSourceFilename(QStringLiteral("Other.RezUdu"));
    QApplication::processEvents();
    EXPECT_EQ(noteShown(window), QString());
    window->close();
}

// A comparison made while the open database's reads are refused is made from part of it: no report.
TEST_F(RefusedReadSaysIncomplete, NoComparisonReportFromPartOfTheOpenDatabase)
{
    AppController controller;
    QMainWindow* main = openAndReplace(controller);
    ASSERT_TRUE(main);
    makeDatabase(data + "/Other.RezUdu", 30);
    CompareAndMergeController* window = compareWith(main, QStringLiteral("Other.RezUdu"));
    ASSERT_TRUE(window && window->findChild<OtherDatabaseChooser*>()->otherMoc());
    EXPECT_EQ(noteShown(window), incomplete());
    recorder.seen.clear();
    window->autoCompare();
    EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(reportsMade().join(", "));
    EXPECT_EQ(recorder.seen.filter(L("ResultNotMade").arg(document->modelName())).size(), 1)
        << qPrintable(recorder.seen.join("\n"));
    window->close();
}

// Compare All is the click that finds the other database's file replaced: one message says that nothing was made
// and why, in words true for a database chosen here (no Reload), and the window adds no second one about the
// stopped reads.
TEST_F(RefusedReadSaysIncomplete, CompareAllThatFindsTheOtherDatabaseReplacedSaysSoOnce)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    const QString otherPath = makeDatabase(data + "/Other.RezUdu", 30);
    CompareAndMergeController* window = compareWith(main, QStringLiteral("Other.RezUdu"));
    ASSERT_TRUE(window && window->findChild<OtherDatabaseChooser*>()->otherMoc());
    FTMoc* other = window->findChild<OtherDatabaseChooser*>()->otherMoc();
    // What the comparison needs is read from the file as it compares.
    for (ManagedObject* person : other->fetch(QStringLiteral("Person")))
        StoreFaults::refreshObject(person);
    ASSERT_TRUE(TestSupport::writeFile(otherPath, TestSupport::readFile(makeDatabase(dir.path() + "/third/Third.RezUdu", 12))));

    recorder.seen.clear();
    window->autoCompare();
    ASSERT_TRUE(StoreReads::refused(*other));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(reportsMade().join(", "));
    const QStringList notMade = recorder.seen.filter(L("OtherResultNotMade").arg(QStringLiteral("Other")));
    ASSERT_EQ(notMade.size(), 1) << qPrintable(recorder.seen.join("\n"));
    EXPECT_FALSE(notMade.first().contains(QStringLiteral("Reload"))) << qPrintable(notMade.first());
    EXPECT_TRUE(notMade.first().contains(QStringLiteral("Nothing more can be read"))) << qPrintable(notMade.first());
    EXPECT_TRUE(recorder.seen.filter(L("OtherReadStopped").arg(other->modelName())).isEmpty())
        << qPrintable(recorder.seen.join("\n"));
    window->close();
}
