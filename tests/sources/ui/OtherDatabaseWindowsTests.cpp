// The windows that read sources from another database file: copying sources (a sheet on the main window) and
// merging one source's fields (modal), each with the choice of the other database, on two small databases.

#include "SourcesWindowFixture.h"

#include "MessageBoxes.h"

#include "sources/SourceFieldsMerge.h"
#include "sources/ui/CloneSources.h"
#include "sources/ui/MergeSourcesFromAnotherDatabase.h"
#include "sources/ui/OtherDatabaseChooser.h"

#include "model/FTMocUndoManager.h"

#include "platform/Localizer.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

// Writes small database files to disk, then drives the copying sheet and the merge window through
// their chooser and checks the prompts, the tables and the open database. otherDatabase and
// oldDatabase do their writing before a window opens the file, choose picks a file by its name in
// the combo box, and selectTitles makes the selection that a copy or merge works on. Files put
// under data appear in the combo box, while the one a test browses to lies in a folder of its own.
// The prompts are cleared before a step whose messages are checked, so that records[0] belongs to
// that step.
class OtherDatabaseWindows : public SourcesWindowFixture {
protected:
    // A database file with these sources, closed again.
    QString otherDatabase(const QString& path, std::initializer_list<Fields> sources)
    {
        // Opening a QFile for writing creates the file but not a missing folder, such as
        // "elsewhere".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        std::unique_ptr<FTMoc> other = FTMoc::initForStoreURL(path, true);
        EXPECT_NE(other, nullptr);
        for (const Fields& fields : sources) {
            FTSource* s = FTSource::initInMoc(other.get());
            // Keys left out of the list are not set here, so { "title", "Directory of Kew" } alone
            // gives a source without a type or author.
            for (const auto& [key, value] : fields)
                s->setValueForKey(key, QString::fromUtf8(value));
        }
        // The save has to come before the return, as the database object ends with this function
        // and the windows read the file.
        EXPECT_TRUE(other->saveMoc());
        return path;
    }
    // Builds a complete, empty database first and then changes its model key, so that the version
    // is what sets it apart from one the chooser would offer. The first handle is closed by the
    // time the file is opened again here.
    QString oldDatabase(const QString& path)
    {
        otherDatabase(path, {});
        std::unique_ptr<FTMoc> old = FTMoc::initForStoreURL(path, true);
        old->setMetadataValue(FTMoc::kMomKey, "DOvurV5");
        EXPECT_TRUE(old->save());
        return path;
    }
    QStringList comboItems(OtherDatabaseChooser* chooser) const
    {
        QStringList items;
        for (int i = 0; i < chooser->comboBox()->count(); ++i)
            items << chooser->comboBox()->itemText(i);
        return items;
    }
    // Setting a combo box's index from code does not send activated, which Qt keeps for a choice
    // by the user, so the signal is sent by hand. A name that is not listed gives -1 and stops
    // here before anything is sent.
    static void choose(OtherDatabaseChooser* chooser, const QString& name)
    {
        const int index = chooser->comboBox()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        Q_EMIT chooser->comboBox()->activated(index);
    }
    // Selects whole rows, from column 0 to the last, because selectedRows() leaves out a row with
    // only some of its cells selected. Titles are compared with their letter case. The new
    // selection replaces the old one, so titles that are not in the list leave nothing selected.
    static void selectTitles(QTableView* table, SourceListModel* list, const QStringList& titles)
    {
        QItemSelection selection;
        for (int row = 0; row < list->rowCount(); ++row)
            if (titles.contains(list->sourceAt(row)->title()))
                selection.select(list->index(row, 0), list->index(row, SourceListModel::ColumnCount - 1));
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(OtherDatabaseWindows, CloneSourcesCopiesTheChosenSourcesOnce)
{
    source(1, { { "title", "Parish register" } });
    moc->saveMoc();
    otherDatabase(data + "/Other.RezUdu",
        { { { "type", "Census" }, { "title", "1881 census of Kew" }, { "author", "GRO" } },
            { { "type", "Will" }, { "title", "Will of John Brown" } }, { { "title", "Directory of Kew" } } });
    oldDatabase(data + "/Old.RezUdu");

    SourcesMenuActions::cloneSourcesFromAnotherDatabase();
    // The sheet does not hold up the caller, so the test can find it under the document's window
    // and work on it directly. The modal merge window below needs a timer for this.
    auto* sheet = doc->dovurWindow()->findChild<CloneSources*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    OtherDatabaseChooser* chooser = sheet->chooser();
    // Neither the open database nor one of another version is offered.
    EXPECT_THAT(comboItems(chooser), ElementsAre(L("SelectADb"), "Other.RezUdu"));
    // Red marks that no database is chosen yet; it turns black once one is.
    EXPECT_EQ(chooser->comboBox()->palette().color(QPalette::ButtonText), QColor(Qt::red));
    // The first entry is a heading and not a database, so choosing it must leave the sheet without
    // a source database.
    choose(chooser, L("SelectADb"));
    EXPECT_EQ(sheet->sourceMoc(), nullptr);

    prompts.clear();
    // With no database chosen there can be no selected row either, and the copy ends in a warning
    // instead of a count.
    sheet->cloneSelectedSources();
    EXPECT_THAT(texts(), ElementsAre(L("SelectSources")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    choose(chooser, "Other.RezUdu");
    ASSERT_NE(sheet->sourceMoc(), nullptr);
    EXPECT_EQ(chooser->comboBox()->palette().color(QPalette::ButtonText), QColor(Qt::black));
    ASSERT_EQ(sheet->sourcesArrayController()->rowCount(), 3);
    selectTitles(sheet->tv(), sheet->sourcesArrayController(), { "1881 census of Kew", "Will of John Brown" });
    saveScreenshot(sheet, "CloneSources");

    prompts.clear();
    // The first copy goes through the button, which tests its connection too; the second calls the
    // method directly.
    sheet->findChild<QPushButton*>("cloneSelectedSources")->click();
    EXPECT_THAT(texts(), ElementsAre("2 sources have been copied."));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational);
    // One source was here before and two of the other file's three were selected: 1 + 2 = 3.
    EXPECT_EQ(moc->count<FTSource>(), 3);
    EXPECT_FALSE(moc->hasChanges()); // the copy is saved before its count is told
    prompts.clear();
    // The same two rows are still selected. Both are recognised as held already, so 0 are copied,
    // 2 are left out and the count stays at 3.
    sheet->cloneSelectedSources();
    EXPECT_THAT(texts(),
        ElementsAre("0 sources copied.\n\n2 sources were left out: this database holds them already."));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational); // what this database holds already is not lost
    EXPECT_EQ(moc->count<FTSource>(), 3);

    // The other database closes with the sheet, and was never written.
    sheet->close();
    // A deletion put off with deleteLater waits in the event queue. Sending those events now ends
    // the sheet, and its hold on the file, before the file is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::unique_ptr<FTMoc> again = FTMoc::initForStoreURL(data + "/Other.RezUdu", true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->count<FTSource>(), 3);
}

TEST_F(OtherDatabaseWindows, BrowsingRefusesTheOpenDatabaseAndFilesOfNoDatabase)
{
    const QString elsewhere = otherDatabase(dir.path() + "/elsewhere/Cousins.RezUdu", { { { "title", "Bible" } } });
    // The name has the right ending, so only the content can give the file away.
    QFile text(data + "/Notes.RezUdu");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();

    SourcesMenuActions::cloneSourcesFromAnotherDatabase();
    auto* sheet = doc->dovurWindow()->findChild<CloneSources*>();
    ASSERT_NE(sheet, nullptr);
    OtherDatabaseChooser* chooser = sheet->chooser();

    // The open-file panel, as the user sees it, on the open database's own file.
    chooser->browse();
    // The panel is opened without blocking, so browse() has returned while it is still on the
    // screen and can be found by its object name.
    auto* panel = sheet->findChild<QFileDialog*>("browsePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QDir(panel->directory()).absolutePath(), QDir(data).absolutePath());
    prompts.clear();
    panel->selectFile(moc->databaseURL());
    // QFileDialog::accept is protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(panel, "accept"); // the Open button
    EXPECT_THAT(texts(), ElementsAre(L("SameDbSelected")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    // A refused file leaves no trace: no source database, and the combo box is back on its
    // heading.
    EXPECT_EQ(sheet->sourceMoc(), nullptr);
    EXPECT_EQ(chooser->comboBox()->currentText(), L("SelectADb"));

    prompts.clear();
    // Passes a path straight to the step that follows the panel, without opening the panel again.
    chooser->browseDidEnd(data + "/Notes.RezUdu");
    ASSERT_EQ(texts().size(), 1);
    // Only the beginning is compared: the path, a blank line and the message for an unknown model.
    // More text may follow.
    EXPECT_TRUE(texts()[0].startsWith(data + "/Notes.RezUdu\n\n" + L("UnkDbModel")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_EQ(sheet->sourceMoc(), nullptr);

    prompts.clear();
    // A good file from another folder takes the chooser there: its directory becomes that folder
    // and the combo box shows the file's name.
    chooser->browseDidEnd(elsewhere);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(chooser->directory(), QFileInfo(elsewhere).absolutePath());
    EXPECT_EQ(chooser->comboBox()->currentText(), "Cousins.RezUdu");
    ASSERT_NE(sheet->sourceMoc(), nullptr);
    EXPECT_EQ(sheet->sourcesArrayController()->rowCount(), 1);
    EXPECT_EQ(moc->count<FTSource>(), 0); // the open database is as it was
    sheet->close();
}

TEST_F(OtherDatabaseWindows, MergeSourcesFollowsTheTitleAndMergesTheFieldsAsOneUndo)
{
    // The target of the merge. Its title differs from the other file's in letter case alone, its
    // type has another value, and it has no author or location.
    FTSource* register1 = source(3, { { "type", "Register" }, { "title", "Parish Register of St Anne" } });
    source(4, { { "title", "Will of John Brown" } });
    source(6, { { "title", "Directory of Kew" }, { "author", "Kelly" } });
    moc->saveMoc();
    otherDatabase(data + "/Other.RezUdu",
        { { { "type", "Parish register" }, { "title", "PARISH register of St Anne" }, { "author", "Vicar" },
              { "location", "County record office" } },
            { { "title", "Letters" } }, { { "title", "Directory of Kew" }, { "author", "Kelly" } } });

    bool ran = false;
    // The merge window is modal, so the call that opens it returns only after it is closed. The
    // timer must be set before that call; it then fires inside the window's own event loop, where
    // all the checks are made.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<MergeSourcesFromAnotherDatabase*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no merge window";
            return;
        }
        // Set once the window is found, so the check after the call fails if these steps were not
        // reached.
        ran = true;
        // An ASSERT that fails returns from the lambda at once. The destructor closes the window
        // on that way out too; otherwise the modal loop would keep running and the test would
        // hang.
        struct Close {
            MergeSourcesFromAnotherDatabase* w;
            ~Close() { w->close(); }
        } closeAtEnd { window };
        OtherDatabaseChooser* chooser = window->chooser();
        EXPECT_EQ(window->message(), "") << "nothing compared yet";
        saveScreenshot(window, "MergeSourcesFromAnotherDatabase_nothingChosen");
        // The open database's own file, chosen by browsing, is refused.
        prompts.clear();
        chooser->browseDidEnd(moc->databaseURL());
        EXPECT_THAT(texts(), ElementsAre(L("SameDbSelected")));

        choose(chooser, "Other.RezUdu");
        ASSERT_NE(window->moc1(), nullptr);
        EXPECT_EQ(window->message(), "") << "a database chosen, no source yet";
        SourceListModel* side1 = window->m1SourcesArrayController();
        ASSERT_EQ(side1->rowCount(), 3);
        EXPECT_EQ(side1->sourceAt(0)->title(), "Directory of Kew"); // by title

        // Letter case aside, the titles match.
        selectTitles(window->tv1(), side1, { "PARISH register of St Anne" });
        EXPECT_EQ(window->m2Source(), register1);
        // The match is given by its place in title order on this side: Directory of Kew is 0,
        // Parish Register of St Anne 1, Will of John Brown 2.
        EXPECT_THAT(window->findMatchForM1Source(), ElementsAre(1));
        // These five keys are the whole count in the message below. Neither source has a date, so
        // that field stays black.
        for (const QString& key : { "numericId", "type", "title", "author", "location" })
            EXPECT_EQ(window->fieldColour(key), QColor(Qt::blue)) << key.toStdString();
        EXPECT_EQ(window->fieldColour("date"), QColor(Qt::black));
        EXPECT_EQ(window->message(), "5 fields are different.");
        // The type is read whole.
        QTableView* tv1 = window->tv1();
        EXPECT_GT(tv1->columnWidth(SourceListModel::TypeColumn),
            tv1->fontMetrics().horizontalAdvance("Parish register") + 6);
        saveScreenshot(window, "MergeSourcesFromAnotherDatabase");

        prompts.clear();
        window->findChild<QPushButton*>("mergeTheSelectedSource")->click();
        // Turns a field's label into the form used inside a sentence, without its colon and in
        // small letters.
        const auto field = [](const char* key) { return SourceFieldsMerge::label(key).remove(':').toLower(); };
        // Type and title have values on both sides, so replacing them is asked about first. Author
        // and location are empty here and are filled without being named in the question. Two
        // replaced and two filled make the 4 fields merged.
        EXPECT_THAT(texts(),
            ElementsAre(L("MergeSourceReplaceAsk").arg(field("type") + " " + L("ConjunctiveAnd") + " " + field("title"), "3"),
                "4 fields were merged."));
        EXPECT_EQ(register1->title(), "PARISH register of St Anne");
        EXPECT_EQ(register1->author(), "Vicar");
        EXPECT_EQ(register1->numericId(), 3);
        // Of the five differences four are merged; the numeric id is left, as the source keeps its
        // own number 3.
        EXPECT_EQ(window->message(), "1 field is different.");
        // A single undo has to bring back all four fields, with author and location nil again and
        // not merely empty text.
        moc->undoManager()->undo();
        EXPECT_EQ(register1->type(), "Register");
        EXPECT_EQ(register1->title(), "Parish Register of St Anne");
        EXPECT_TRUE(register1->isNil(Key("author")));
        EXPECT_TRUE(register1->isNil(Key("location")));

        // No source of that title here: side 2 is cleared and the merge asks for a target.
        selectTitles(window->tv1(), side1, { "Letters" });
        EXPECT_EQ(window->m2Source(), nullptr);
        EXPECT_TRUE(window->tv2()->selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(window->message(), "") << "one side empty";
        prompts.clear();
        window->mergeTheSelectedSource();
        EXPECT_THAT(texts(), ElementsAre(L("MergeSrcTryAgain1") + " " + L("TargetDb") + " " + L("MergeSrcTryAgain2")));
    });
    // Blocks until the timer's steps have run and closed the window.
    SourcesMenuActions::mergeSourcesFromAnotherDatabase();
    EXPECT_TRUE(ran);
    // Closed with the window: the other database may be opened again at once.
    EXPECT_NE(FTMoc::initForStoreURL(data + "/Other.RezUdu", true), nullptr);
}

// Another database copied over the chosen one while the window is open (in place, as cp writes): the copy reads
// nothing of it, copies nothing, and the window says what happened; choosing the database again reads it as its
// file holds it now.
TEST_F(OtherDatabaseWindows, CloneSourcesFromAFileCopiedOverSaysSoAndCopiesNothing)
{
    source(1, { { "title", "Parish register" } });
    moc->saveMoc();
    const QString path = otherDatabase(data + "/Other.RezUdu",
        { { { "title", "1881 census of Kew" } }, { { "title", "Will of John Brown" } } });
    // The replacement is built elsewhere and kept as bytes. It has three sources against two in
    // the chosen file, so the row count tells which content is being read.
    const QByteArray copied = TestSupport::readFile(otherDatabase(dir.path() + "/elsewhere/Third.RezUdu",
        { { { "title", "Lincoln cathedral rolls" } }, { { "title", "Lincoln poll book" } },
            { { "title", "Lincoln gazette" } } }));

    SourcesMenuActions::cloneSourcesFromAnotherDatabase();
    auto* sheet = doc->dovurWindow()->findChild<CloneSources*>();
    ASSERT_NE(sheet, nullptr);
    choose(sheet->chooser(), "Other.RezUdu");
    ASSERT_EQ(sheet->sourcesArrayController()->rowCount(), 2);
    selectTitles(sheet->tv(), sheet->sourcesArrayController(), { "1881 census of Kew", "Will of John Brown" });

    // Written while the sheet has the file open, with two rows still selected whose titles the new
    // content does not hold.
    ASSERT_TRUE(TestSupport::writeFile(path, copied));
    prompts.clear();
    // Declared outside the block because the message box handler fills them and the checks below
    // read them. A text that is no longer empty is also the signal that ends the wait.
    QString text, info;
    SourceCloner::Result result;
    {
        // For the length of this block the message comes up as a QMessageBox, which the handler
        // can read and close, instead of going to the recorded prompts.
        RealMessageBoxes real;
        result = sheet->cloneSelectedSources();
        // Said once the copy is over, from the event loop.
        TestSupport::onNextMessageBox([&](QMessageBox* box) {
            saveScreenshot(box, "other-database-reads-stopped");
            text = box->text();
            info = box->informativeText();
            box->accept();
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !text.isEmpty(); }, "the window's message"));
    }
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(moc->count<FTSource>(), 1) << "nothing of the other file copied";
    EXPECT_EQ(text, "Nothing more of \"Other\" can be read: its file is no longer the database chosen here.");
    EXPECT_TRUE(info.contains("is no longer the Kinloom database that was opened here")) << qPrintable(info);
    EXPECT_TRUE(info.contains("Choose the database again")) << qPrintable(info);
    EXPECT_TRUE(prompts.records.empty()) << "no count of a copy taken back: " << qPrintable(texts().join("; "));

    // Choosing the entry that was already chosen has to open the file afresh; the 3 rows are those
    // of the replacement.
    choose(sheet->chooser(), "Other.RezUdu");
    ASSERT_NE(sheet->sourceMoc(), nullptr);
    EXPECT_EQ(sheet->sourcesArrayController()->rowCount(), 3) << "the database as its file holds it now";
    sheet->close();
}
