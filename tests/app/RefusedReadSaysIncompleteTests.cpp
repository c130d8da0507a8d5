// Another database copied over the open database's file in place, and the user leaves the window as it is (Not
// Now): from then on the window can make only what was in memory. A search, every page of the person editor and
// a report say so or are not made, and a person chosen afterwards adds no message of a save to the question.

#include "MenuWalkFixture.h"
#include "Screenshot.h"

#include "editor/ui/InfoAreaController.h"
#include "reports/ui/ReportSheet.h"
#include "shell/ui/FindPersonSearchField.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTPerson.h"
#include "platform/store/StoreReads.h"

#include <QDir>
#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
class RefusedReadSaysIncomplete : public MenuWalkFixture {
protected:
    // The sample open in its window, then another database written over its file as cp writes, and a read that
    // finds it out: the question about the stopped reads is answered Not Now.
    QMainWindow* openAndReplace(AppController& controller)
    {
        QMainWindow* main = openSample(controller);
        if (!main)
            return nullptr;
        const QByteArray other = TestSupport::readFile(makeDatabase(dir.path() + "/other/Other.RezUdu", 35));
        recorder.preferred = {L("SaveNotNow")};
        EXPECT_TRUE(TestSupport::writeFile(document->fileURL(), other));
        document->moc()->count<FTPerson>();
        EXPECT_TRUE(StoreReads::refused(*document->moc()));
        EXPECT_TRUE(TestSupport::waitUntil([this] { return questionsAsked() == 1; }, "the question"));
        return main;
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

// Every report the Reports menu makes, as the menu lists them: pressed to make its file (every row chosen where
// it asks for a choice), none leaves a file, each says it was not made.
TEST_F(RefusedReadSaysIncomplete, NoReportOfTheReportsMenuIsMade)
{
    AppController controller;
    QMainWindow* main = openAndReplace(controller);
    ASSERT_TRUE(main);
    const QString notMade = L("ResultNotMade").arg(document->modelName());
    QStringList pressed;
    for (const MenuItem& item : menuItems(main->menuBar())) {
        if (!item.path.startsWith(QLatin1String("Reports > ")) || item.path.endsWith(QLatin1String("Previous Reports...")))
            continue;
        const QWidgetList tops = QApplication::topLevelWidgets();
        const QSet<QWidget*> before(tops.cbegin(), tops.cend());
        QSet<QWidget*> old;
        for (QWidget* w : main->findChildren<QWidget*>())
            if (w->isWindow())
                old.insert(w);
        recorder.seen.clear();
        item.action->trigger();
        QApplication::processEvents();
        // The window the item opened: a sheet or a window beside the main window.
        QPointer<QWidget> window;
        for (QWidget* w : main->findChildren<QWidget*>())
            if (w->isWindow() && !old.contains(w) && w->isVisible())
                window = w;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                window = w;
        if (!window)
            continue;
        // A check that finds what the report then lists goes first.
        if (QPushButton* check = window->findChild<QPushButton*>(QStringLiteral("checkButton")))
            check->click();
        QPushButton* make = nullptr;
        for (const char* name : {"generateButton", "printButton", "printReport", "reportButton", "saveButton"})
            if (!make)
                make = window->findChild<QPushButton*>(QString::fromLatin1(name));
        if (window && make && make->isEnabled()) {
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
                if (view->model() && view->model()->rowCount() > 0)
                    view->selectAll();
            make->click();
            QApplication::processEvents();
            pressed << item.path;
            EXPECT_EQ(recorder.seen.filter(notMade).size(), 1) << qPrintable(item.path) << ":\n"
                                                               << qPrintable(recorder.seen.join("\n"));
            EXPECT_TRUE(reportsMade().isEmpty()) << qPrintable(item.path) << ": " << qPrintable(reportsMade().join(", "));
        }
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
            dialog->reject();
        else if (window)
            window->close();
        QApplication::processEvents();
    }
    EXPECT_GE(pressed.size(), 13) << "every report but Previous Reports:\n" << qPrintable(pressed.join("\n"));
}
