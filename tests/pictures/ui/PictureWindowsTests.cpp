// The picture-file windows: the import sheet with its drop box and thumbnail build, the export sheet, the move of
// an older database's thumbnails, and the picture steps that follow a GEDCOM import and a whole-database export;
// and the crop shape chosen in the preferences reaching an open picture editor.

#include "../../diagrams/ui/InputEvents.h"
#include "../../gedcom/ui/GedcomWindowFixture.h"
#include "../PictureTestFiles.h"

#include "pictures/ui/ExportPictureFiles.h"
#include "pictures/ui/ImportPictureFiles.h"
#include "pictures/ui/MoveThumbnails.h"
#include "pictures/ui/PicEdit.h"
#include "pictures/ui/PictureController.h"
#include "pictures/ui/PicturesDropBox.h"
#include "pictures/ui/PicturesMenuActions.h"

#include "gedcom/ExportToGedcom.h"
#include "gedcom/ImportGedcomThread.h"
#include "gedcom/ui/ExportToGedcomController.h"
#include "gedcom/ui/GedcomMenuActions.h"
#include "gedcom/ui/ImportGedcom.h"

#include "shell/ui/PreferencesController.h"

#include "model/FTOriginalPicture.h"
#include "model/FTPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {
// Drives the picture windows from the menu commands down to the files on disk: a test opens or
// loads a database, triggers a command, finds the sheet it put on the document's window, clicks
// through it, and checks labels, recorded prompts, files and the saved state. The fixture adds the
// picture menu commands to what the GEDCOM fixture sets up, and helpers that write files below the
// test's own folder. Prompts collect in one shared record, so tests clear it before the step whose
// prompts they check.
class PictureWindows : public GedcomWindowFixture {
protected:
    // The base fixture goes first, and TearDown undoes the steps in the opposite order, so the
    // picture commands are installed only while the base set-up stands.
    void SetUp() override
    {
        GedcomWindowFixture::SetUp();
        PicturesMenuActions::install();
        // Several tests look for files under the Pictures folder of the data folder although the
        // images were written elsewhere, such as in "albums" or "found". They count on this
        // setting.
        UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", true);
    }
    void TearDown() override
    {
        // The panel set by a test is static and would otherwise still answer in the next test.
        ImportGedcom::setFilePanel({});
        // An import thread still running must end before the fixture below it is taken down.
        // EXPECT rather than ASSERT, so that the remaining steps run even when the wait times out.
        EXPECT_TRUE(ImportGedcomThread::waitForImport(TestSupport::kHungRunMilliseconds)) << "the import hung";
        PicturesMenuActions::uninstall();
        GedcomWindowFixture::TearDown();
    }

    // Returns the first visible T that is a direct child of the window, or null when there is
    // none. A sheet that was closed but not yet deleted is still a child, so hidden ones are
    // passed over.
    template <class T> static T* sheetOn(QWidget* window)
    {
        for (T* sheet : window->findChildren<T*>(Qt::FindDirectChildrenOnly))
            if (sheet->isVisible())
                return sheet;
        return nullptr;
    }

    QString writeFile(const QString& relative, const QByteArray& contents)
    {
        return TestSupport::writtenFile(dir.path() + "/" + relative, contents);
    }
    // Writes a plain 120 × 80 picture, making its folders first, and returns the full path. QImage
    // picks the file format from the suffix, so the name must end in one it can write. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QString image(const QString& relative, const QColor& colour = Qt::darkCyan)
    {
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Gives the texts in the order shown, so a comparison checks the sorting as well as the
    // contents.
    static QStringList rows(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};
}

// Five pictures go in: four without a file, two of them with the same name, and one whose file
// already lies in the pictures folder. The numbers later follow from this: 4 missing with 3
// different names, then the drop links both Baptism entries, which with the portrait makes 3
// linked pictures that still need thumbnails.
TEST_F(PictureWindows, TheImportSheetListsWhatIsMissingAndLinksWhatIsDropped)
{
    start();
    DOvurDocument* doc = openDatabase(makeFamilyDatabase("Family"));
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    FTPerson* fay = moc->focalPerson();
    for (const char* name : { "/old/KinloomData/Pictures/Wedding 1950.jpg", "/old/scans/Baptism.png",
             "/old/scans/Baptism.png", "/old/letters/Letter to Mary.pdf" })
        missingPicture(*moc, fay, name);
    // Already in the pictures folder: matched as the sheet opens.
    const QString inPlace = image("KinloomData/Pictures/Portrait.png");
    missingPicture(*moc, fay, "/old/KinloomData/Portrait.png")->setOriginalFilename("/old/Portrait.png");
    ASSERT_TRUE(moc->saveMoc());
    prompts.clear();

    PicturesMenuActions::importPictures();
    auto* sheet = sheetOn<ImportPictureFiles>(doc->dovurWindow());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(doc->hasAttachedSheet());
    // The list button becoming enabled is taken as the sign that the sheet has finished its
    // search, so the rows are read only after it.
    ASSERT_TRUE(waitFor([&] { return sheet->printListButton()->isEnabled(); }));
    // The repeated Baptism path takes one row, and the wedding picture, whose old path lay in a
    // data folder's Pictures, is listed under the present data folder instead.
    EXPECT_EQ(rows(sheet->filenamesList()),
        (QStringList { "/old/letters/Letter to Mary.pdf", "/old/scans/Baptism.png", data + "/Pictures/Wedding 1950.jpg" }));
    EXPECT_THAT(sheet->messageField()->text().toStdString(), HasSubstr("4 pictures are still missing, with 3 different"));
    screenshot(sheet, "import-pictures-sheet");

    // A drop of a folder links what it holds; the drop box takes it.
    const QString folder = dir.path() + "/found";
    // The name differs from the missing "Baptism.png" in case only, so the link shows that
    // matching ignores case. The copy keeps the spelling of the dropped file.
    image("found/baptism.PNG", Qt::darkRed);
    writeFile("found/notes.xls", "x");
    QMimeData drop;
    drop.setUrls({ QUrl::fromLocalFile(folder) });
    // The folder is accepted although it also holds notes.xls, which is refused when offered by
    // itself.
    EXPECT_TRUE(sheet->dropBox()->accepts(drop));
    QMimeData nothing;
    nothing.setUrls({ QUrl::fromLocalFile(dir.path() + "/found/notes.xls") });
    EXPECT_FALSE(sheet->dropBox()->accepts(nothing));
    sheet->dropBox()->copyMissingPicsFromPasteboard(drop);
    EXPECT_EQ(rows(sheet->filenamesList()),
        (QStringList { "/old/letters/Letter to Mary.pdf", data + "/Pictures/Wedding 1950.jpg" }));
    EXPECT_TRUE(QFileInfo::exists(data + "/Pictures/baptism.PNG"));

    // The list opens in the desktop's application; the folder in the file manager.
    QStringList opened;
    // Records the paths in place of starting a desktop application, in the order of the two clicks
    // that follow.
    sheet->openInDesktop = [&](const QString& path) { opened << path; };
    sheet->printListButton()->click();
    sheet->finderButton()->click();
    EXPECT_EQ(opened, (QStringList { data + "/MissingPictures.txt", data + "/Pictures" }));

    // Three linked pictures have files but no thumbnails: closing asks, "Don't Close" stays.
    prompts.clear();
    // The answer is queued before the click, because the prompt is put and answered within it.
    // Answer 1 is the button that keeps the sheet open; answer 0 below lets the build go ahead.
    prompts.answer(1);
    sheet->closeButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "There are 3 pictures without thumbnails. Close anyway? \"Prebuild Thumbnails\" makes them.");
    EXPECT_TRUE(sheet->isVisible());

    // The build asks first, then makes them, with Stop in place of Close while it runs.
    prompts.clear();
    prompts.answer(0);
    QString closeTitleWhileBuilding;
    // The whole build runs inside the click further down, so the button's title during the run can
    // be seen only from a signal sent meanwhile. The last value recorded is the one checked.
    sheet->progressIndicator()->connect(sheet->progressIndicator(), &QProgressBar::valueChanged, sheet,
        [&] { closeTitleWhileBuilding = sheet->closeButton()->text(); });
    sheet->prebuildThumbnailsButton()->click();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("Prebuild 3 Thumbnails."));
    EXPECT_EQ(closeTitleWhileBuilding, "Stop");
    EXPECT_EQ(sheet->closeButton()->text(), "Close");
    EXPECT_THAT(sheet->messageField()->text().toStdString(), HasSubstr("3 of 3 thumbnails created"));
    screenshot(sheet, "import-pictures-sheet-after");
    // One original for each linked picture; the two still without a file, the letter and the
    // wedding, get none.
    EXPECT_EQ(moc->count<FTOriginalPicture>(), 3);
    Q_UNUSED(inPlace);

    prompts.clear();
    // With no linked picture lacking a thumbnail, the same button now closes without asking,
    // though two files are still missing.
    sheet->closeButton()->click();
    EXPECT_TRUE(prompts.records.isEmpty());
    // Deferred deletes wait for the event loop, which the test does not enter here, so they are
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheetOn<ImportPictureFiles>(doc->dovurWindow()));
    // What the sheet linked and built has been saved by the sheet itself, as the test saves
    // nothing after opening it.
    EXPECT_FALSE(moc->hasChanges());
}

// The one person in the file has a picture link to a path that does not exist, which must come up
// as the single missing row. The sheet has to belong to the newly made document, so its moc is
// compared with that document's.
TEST_F(PictureWindows, AGedcomLoadIsFollowedByTheImportSheetOnTheNewDatabase)
{
    start();
    const QString ged = writeFile("in/Pictured.ged",
        "0 HEAD\r\n1 CHAR UTF-8\r\n1 GEDC\r\n2 VERS 5.5\r\n0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n1 SEX F\r\n"
        "1 OBJE\r\n2 FILE /far/away/ann.jpg\r\n2 FORM jpg\r\n2 TITL Ann\r\n0 TRLR\r\n");
    ImportGedcom::setFilePanel([ged](QWidget*) { return ged; });
    // Registered before the load starts, since the import window comes and goes within that call:
    // once the import has reported its end, the exit button is clicked and the load can return.
    whenShown<ImportGedcom>([](ImportGedcom* d) { return d->importFinishedHeard(); },
        [](ImportGedcom* d) { d->exitButton()->click(); });
    GedcomMenuActions::loadGedcomFile();
    ASSERT_EQ(documents().size(), 1);
    DOvurDocument* doc = documents().first();
    auto* sheet = sheetOn<ImportPictureFiles>(doc->dovurWindow());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->moc(), doc->moc());
    ASSERT_TRUE(waitFor([&] { return sheet->printListButton()->isEnabled(); }));
    EXPECT_EQ(rows(sheet->filenamesList()), QStringList { "/far/away/ann.jpg" });
    screenshot(sheet, "import-pictures-after-gedcom-load");
    sheet->closeButton()->click();
}

// The counterpart of the test above, with a birth event in place of the picture link.
TEST_F(PictureWindows, AGedcomLoadWithoutPictureLinksOpensNoImportSheet)
{
    start();
    const QString ged = writeFile("in/Plain.ged",
        "0 HEAD\r\n1 CHAR UTF-8\r\n1 GEDC\r\n2 VERS 5.5\r\n0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n1 SEX F\r\n"
        "1 BIRT\r\n2 DATE 1850\r\n0 TRLR\r\n");
    ImportGedcom::setFilePanel([ged](QWidget*) { return ged; });
    whenShown<ImportGedcom>([](ImportGedcom* d) { return d->importFinishedHeard(); },
        [](ImportGedcom* d) { d->exitButton()->click(); });
    GedcomMenuActions::loadGedcomFile();
    ASSERT_EQ(documents().size(), 1);
    // Lets a sheet that was queued to open appear first; without this the check for its absence
    // could pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheetOn<ImportPictureFiles>(documents().first()->dovurWindow()));
}

// Follows two pictures of two people from the GEDCOM export into the picture export: the
// exporter's list of 2 becomes the 2 rows of the second sheet, and then 2 copied files in a folder
// named after the database.
TEST_F(PictureWindows, AWholeDatabaseExportWithPicturesIsFollowedByTheExportSheet)
{
    start();
    DOvurDocument* doc = openDatabase(makeFamilyDatabase("Family"));
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    FTPicture* portrait = FTPicture::initInMoc(moc, image("albums/portrait.png"), moc->focalPerson());
    ASSERT_TRUE(portrait);
    FTPerson* fred = moc->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name().startsWith("Fred"); });
    FTPicture::initInMoc(moc, image("albums/fred.png", Qt::darkYellow), fred);
    ASSERT_TRUE(moc->saveMoc());
    prompts.clear();

    GedcomMenuActions::exportToGedcomFile();
    auto* gedcomSheet = sheetOn<ExportToGedcomController>(doc->dovurWindow());
    ASSERT_TRUE(gedcomSheet);
    gedcomSheet->generateButton()->click();
    EXPECT_EQ(gedcomSheet->exporter().exportedPicturesArray().size(), 2);
    gedcomSheet->exitButton()->click();
    // The picture sheet need not be there when the click on the exit button returns, so it is
    // waited for.
    ASSERT_TRUE(waitFor([&] { return sheetOn<ExportPictureFiles>(doc->dovurWindow()) != nullptr; }));
    auto* sheet = sheetOn<ExportPictureFiles>(doc->dovurWindow());
    EXPECT_EQ(sheet->tableView()->rowCount(), 2);
    EXPECT_EQ(sheet->requiredDiskSpaceLabel()->text(), "") << "no space is reckoned for a given list";
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
    screenshot(sheet, "export-pictures-sheet-after-gedcom");

    sheet->exportButton()->click();
    EXPECT_TRUE(QFileInfo::exists(data + "/Family_Exported Pictures/portrait.png"));
    EXPECT_TRUE(QFileInfo::exists(data + "/Family_Exported Pictures/fred.png"));
    EXPECT_THAT(texts().join("\n").toStdString(), HasSubstr("2 picture files copied to:"));
    EXPECT_FALSE(sheet->isVisible());
}

// One picture goes to the focal person and one to each person whose last name is Other, in
// whatever case. The expected 4 rows are that one plus three. Each picture is given a thumbnail at
// once, which the thumbnails-only export at the end needs to produce its 4 files.
TEST_F(PictureWindows, TheExportMenuCommandOffersEveryPictureFileWithTheSpaceItTakes)
{
    start();
    DOvurDocument* doc = openDatabase(makeFamilyDatabase("Family"));
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    const QString shared = image("albums/together.png");
    FTPicture::initInMoc(moc, shared, moc->focalPerson())->setDefaultThumbnailImage();
    for (FTPerson* p : moc->fetch<FTPerson>())
        if (p->name().section(' ', -1).compare("Other", Qt::CaseInsensitive) == 0)
            FTPicture::initInMoc(moc, image("albums/" + p->name() + ".png"), p)->setDefaultThumbnailImage();
    ASSERT_TRUE(moc->saveMoc());
    prompts.clear();

    PicturesMenuActions::exportPictures();
    auto* sheet = sheetOn<ExportPictureFiles>(doc->dovurWindow());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), "Pictures to export from Family");
    EXPECT_EQ(sheet->tableView()->rowCount(), 4);
    // The images were written to "albums", yet the row names the pictures folder, because the
    // files were copied there when the pictures were made.
    EXPECT_EQ(sheet->tableView()->item(0, 0)->text(), data + "/Pictures");
    EXPECT_EQ(sheet->tableView()->item(0, 1)->text(), "Bea OTHER.png");
    EXPECT_TRUE(sheet->requiredDiskSpaceLabel()->text().startsWith("Required Disk Space = "));
    EXPECT_TRUE(sheet->availableDiskSpaceLabel()->text().startsWith("Available Disk Space = "));
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
    EXPECT_TRUE(texts().isEmpty()) << texts().join("\n").toStdString();
    // Every row holds its file's folder and name whole, each in its tooltip too, whatever the length of the data
    // folder's path: the names are shown whole, and the folders have the width the names leave, a folder longer
    // than that cut in the middle, so that its start and its end show.
    QTableWidget* table = sheet->tableView();
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column : { 0, 1 })
            EXPECT_EQ(table->item(row, column)->toolTip(), table->item(row, column)->text()) << row << " " << column;
    EXPECT_EQ(table->item(0, 0)->toolTip(), data + "/Pictures");
    // Strictly wider than the text, as a cell also needs room for its margins.
    EXPECT_GT(table->columnWidth(1), table->fontMetrics().horizontalAdvance(table->item(0, 1)->text()));
    // The two columns fill the view exactly, so nothing has to be scrolled sideways.
    EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width());
    EXPECT_EQ(table->textElideMode(), Qt::ElideMiddle);
    screenshot(sheet, "export-pictures-sheet");

    sheet->thumbnailsOnlyBox()->setChecked(true);
    EXPECT_TRUE(sheet->exporter().exportThumbnailsOnly);
    sheet->exportButton()->click();
    EXPECT_EQ(QDir(data + "/Family_Exported Thumbnails").entryList(QDir::Files).size(), 4);
    EXPECT_FALSE(sheet->isVisible());
}

// The sheet opens even with nothing to export and shows its label where the table would be. No
// message box may come before it, hence the check that no texts were recorded.
TEST_F(PictureWindows, WithNoPictureFilesTheExportWindowSaysSoItselfAndOffersNoExport)
{
    start();
    DOvurDocument* doc = openDatabase(makeFamilyDatabase("Family"));
    ASSERT_TRUE(doc);
    prompts.clear();
    PicturesMenuActions::exportPictures();
    auto* sheet = sheetOn<ExportPictureFiles>(doc->dovurWindow());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(texts().isEmpty()) << "no box before the window: " << texts().join("\n").toStdString();
    EXPECT_TRUE(sheet->nothingToExportLabel()->isVisible());
    EXPECT_EQ(sheet->nothingToExportLabel()->text(), "There are no picture files to export from Family.");
    EXPECT_FALSE(sheet->tableView()->isVisible());
    EXPECT_FALSE(sheet->exportButton()->isEnabled());
    screenshot(sheet, "export-pictures-sheet-nothing-to-export");
    sheet->closeSheet();
    EXPECT_FALSE(sheet->isVisible());
}

// Gives 120 pictures thumbnail data of the old kind and saves, so that whatever is unsaved at the
// end would come from the move. The window is a local object and is still read after it closes.
TEST_F(PictureWindows, TheMoveWindowMovesOnceShownAndClosesWhenDone)
{
    start();
    DOvurDocument* doc = openDatabase(makeFamilyDatabase("Family"));
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    QList<FTPicture*> old;
    for (int i = 0; i < 120; ++i) {
        FTPicture* p = missingPicture(*moc, moc->focalPerson(), QString("/old/%1.jpg").arg(i));
        p->setThumbNailImageData("old thumbnail");
        old << p;
    }
    ASSERT_TRUE(moc->saveMoc());

    MoveThumbnails window(*moc, old);
    window.show();
    // Showing the window is all that starts the move; the test presses nothing and lets events run
    // until it reports the end.
    ASSERT_TRUE(waitFor([&] { return window.moved(); }));
    EXPECT_TRUE(window.closeButton()->isEnabled());
    EXPECT_EQ(window.progressMessage()->text(), "All thumbnails have been moved.");
    screenshot(&window, "move-thumbnails");
    window.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
    // One original for each of the 120 pictures, and the move has saved its own work.
    EXPECT_EQ(moc->count<FTOriginalPicture>(), 120);
    EXPECT_FALSE(moc->hasChanges());
}

// The editor reads the shape at each drag, so a shape picked while it is open holds the next box drawn.
TEST_F(PictureWindows, AShapePickedInThePreferencesHoldsTheNextCropDrawnInAnOpenEditor)
{
    start();
    DOvurDocument* doc = openDatabase(makeFamilyDatabase("Family"));
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = dir.path() + "/wedding.png";
    ASSERT_TRUE(img.save(path));
    FTPicture* picture = FTPicture::initInMoc(moc, path, moc->focalPerson());
    ASSERT_TRUE(moc->saveMoc());

    auto editor = std::make_unique<PictureController>(moc->focalPerson(), picture);
    editor->resize(980, 640);
    editor->show();
    QCoreApplication::processEvents();
    PicEdit* view = editor->picEdit();
    ASSERT_GE(view->scale(), 0.5); // the picture reaches 200 × 150 points: every drag below stays inside
    // Plays one drag, from press to release, and returns the box the editor then holds, in the
    // view's own points.
    auto drawBox = [&](QPointF from, QPointF to) {
        InputEvents::mouse(view, QEvent::MouseButtonPress, from);
        InputEvents::mouse(view, QEvent::MouseMove, to);
        InputEvents::mouse(view, QEvent::MouseButtonRelease, to);
        return view->rclDragBox();
    };
    EXPECT_EQ(drawBox({10, 10}, {50, 20}), QRectF(10, 10, 40, 10)); // as cropped: any shape

    PreferencesController* preferences = PreferencesController::setUserPreferences(doc);
    ASSERT_NE(preferences, nullptr);
    QComboBox* shape = preferences->croppingMode();
    // Finds the entry by its localised text and chooses it as a user would. setCurrentIndex alone
    // does not send activated, which Qt keeps for the user's own choice, so the signal is sent by
    // hand. A failed ASSERT leaves only this lambda, not the test.
    auto pick = [&](const char* key) {
        const int index = shape->findText(LocalizedString(key));
        ASSERT_GE(index, 0) << key;
        shape->setCurrentIndex(index);
        Q_EMIT shape->activated(index);
    };
    // Each box starts clear of the one before, so that the press draws a new box rather than moving the old one.
    pick("Portrait6x4");
    // The drag covers 40 × 10. The width stays and the height follows the shape: 40 × 6 / 4 = 60.
    EXPECT_EQ(drawBox({70, 10}, {110, 20}), QRectF(70, 10, 40, 60));
    pick("Square");
    // The same 40 × 10 drag under the square shape: the height is raised to the width, 40.
    EXPECT_EQ(drawBox({130, 10}, {170, 20}), QRectF(130, 10, 40, 40));
    pick("AsCropped");
    // Free again, so the box keeps the drag's own 40 × 10. It starts at y 90, below the earlier
    // boxes, the tallest of which ends at 70.
    EXPECT_EQ(drawBox({10, 90}, {50, 100}), QRectF(10, 90, 40, 10));

    // The editor works on a person and picture of the open document, so it goes before the fixture
    // closes down. The preferences window is shared and would otherwise outlast this test.
    editor.reset();
    delete PreferencesController::shared();
}
