// Saving the family diagram from a database's main window, as a PDF file of the whole window or a JPEG picture of
// the diagram, and the toolbar items that save it, colour it and choose its font.
#include "../../shell/ui/ApplicationFixture.h"

#include "Screenshot.h"
#include "WithoutPermissionOverride.h"
#include "WorkspaceFixture.h"

#include "diagrams/DiagramFileName.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/DiagramColours.h"
#include "diagrams/ui/FamilyDiagramSetup.h"
#include "diagrams/ui/SaveDiagramToFile.h"

#include "shell/SystemFlags.h"
#include "shell/ui/PersonEditorPane.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTPerson.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// The lower pane, recording what the save asks of it.
class RecordingEditor : public PersonEditorPane {
public:
    // Counts calls instead of raising a flag, so a test can insist that one save asks exactly
    // once.
    void prepareForPrinting() override { ++prepared; }
    int prepared = 0;
    bool paintedWhilePrinting = false;

protected:
    // The flag is only ever or-ed in: once a paint has run with gPrinting up, later ordinary
    // repaints cannot take it back. It draws nothing itself.
    void paintEvent(QPaintEvent*) override { paintedWhilePrinting |= gPrinting; }
};

// Gives each test a started application with one document window shown. The pointers below only
// refer to objects that the application and its document made, so tests must not delete them.
class SaveDiagram : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        installFamilyDiagram();
        // Has to be set before the document is opened, because this call is what fills `editor`.
        // The factory is held statically and captures this fixture, so TearDown puts an empty one
        // in its place.
        DOvurDocument::setPersonEditorFactory([this](DOvurDocument&) { return editor = new RecordingEditor; });
        start();
        doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu", 30));
        // A fatal check in SetUp makes GoogleTest skip the test's body but still run TearDown. The
        // texts of the prompts shown so far go into the failure message.
        ASSERT_TRUE(doc) << texts().join("\n").toStdString();
        doc->dovurWindow()->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        focal = doc->moc()->focalPerson();
        ASSERT_TRUE(focal);
        // Only the path is put together here; the folder is not made, so a test that needs it
        // beforehand has to create it.
        reports = data + "/Reports";
        // Drops whatever was asked while the document opened, so tests can count records from
        // zero.
        prompts.clear();
    }
    void TearDown() override
    {
        // The panels that tests set capture their local variables by reference, so none may
        // outlive its test. The dialog test also relies on an empty panel, which brings up the
        // real file dialog.
        SaveDiagramToFile::setFilePanel({});
        ApplicationFixture::TearDown();
        uninstallFamilyDiagram();
        DOvurDocument::setPersonEditorFactory({});
    }
    // A name from an imported file, written as it came.
    void nameFocalPerson(const QString& name) { focal->setPrimitiveValue(Key("name"), name); }

    DOvurDocument* doc = nullptr;
    RecordingEditor* editor = nullptr;
    FTPerson* focal = nullptr;
    QString reports;
};

TEST_F(SaveDiagram, FullWindowWritesAPdfOfTheWindowAndOpensIt)
{
    WorkspaceFixture ws(dir.path(), "application/pdf");
    nameFocalPerson("Anne/Marie Smith");
    // An answer is the index of a button and is queued before the call, since the question is
    // asked and answered inside it: 0 is Full Window, 1 Diagram Only, 2 Cancel.
    prompts.answer(0);
    SaveDiagramToFile::saveDiagramToFile(*doc);

    ASSERT_FALSE(prompts.records.isEmpty());
    EXPECT_EQ(prompts.records.first().text, "Full Window or Diagram Only?");
    EXPECT_EQ(prompts.records.first().buttons, (QStringList {"Full Window", "Diagram Only", "Cancel"}));
    const QString path = reports + "/" + DiagramFileName::baseName(focal) + ".PDF";
    // A slash left in the name would make "Anne" a folder, so it has to come out as a bar.
    EXPECT_TRUE(path.contains("Anne|Marie Smith"));
    ASSERT_TRUE(QFile::exists(path)) << texts().join("\n").toStdString();
    // The listing must hold this one name, so no half-written or temporary file may stay beside
    // it.
    EXPECT_EQ(QDir(reports).entryList(QDir::Files), (QStringList {QFileInfo(path).fileName()}));
    EXPECT_EQ(ws.launched(), (QStringList {"--editor", path}));
    // The person editor was asked to show its page from the top, and drawn with the printing flag up.
    EXPECT_EQ(editor->prepared, 1);
    EXPECT_TRUE(editor->paintedWhilePrinting);
    EXPECT_FALSE(gPrinting);

    // The page is the window with its margin: rendered at the window's resolution, pixel for pixel.
    const QString png = dir.path() + "/full-window";
    const int dpi = doc->dovurWindow()->logicalDpiX();
    // With -singlefile pdftoppm adds no page number to the name, so the picture is
    // full-window.png. The tool has to be installed: a failed start gives a negative result, not
    // 0.
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-singlefile", "-r", QString::number(dpi), path, png}), 0);
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    const QSize window = doc->dovurWindow()->size();
    // The margins are 25 pixels left and right and 35 above and below: a window of 1000 by 700
    // gives a page of 1050 by 770. Two pixels are allowed for rounding between pixels and PDF
    // points.
    EXPECT_NEAR(page.width(), window.width() + 50, 2);
    EXPECT_NEAR(page.height(), window.height() + 70, 2);
    // White margins around the window's own colours.
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
    const QImage shown = doc->dovurWindow()->grab().toImage();
    // The same spot in both pictures: a window point lies 25 further right and 35 further down on
    // the page.
    EXPECT_EQ(page.pixelColor(25 + window.width() / 2, 35 + window.height() / 4),
              shown.pixelColor(window.width() / 2, window.height() / 4));
    saveScreenshotImage(page, "diagram-full-window-pdf");
}

// A second Full Window of the same person is a new file, as every report is: the first stays as it was.
using OneWayFullWindow = SaveDiagram;
TEST_F(OneWayFullWindow, ASecondSaveTakesTheNextFreeNameAndKeepsTheFirst)
{
    WorkspaceFixture ws(dir.path(), "application/pdf");
    const QString base = reports + "/" + DiagramFileName::baseName(focal);
    // Called directly, this skips the question and returns the path it wrote.
    EXPECT_EQ(SaveDiagramToFile::saveFullWindow(*doc), base + ".PDF");
    const QByteArray first = TestSupport::readFile(base + ".PDF");
    ASSERT_TRUE(first.startsWith("%PDF"));
    EXPECT_EQ(SaveDiagramToFile::saveFullWindow(*doc), base + "_1.PDF");
    // Comparing the bytes shows that the first file was not written over.
    EXPECT_EQ(TestSupport::readFile(base + ".PDF"), first);
    EXPECT_TRUE(TestSupport::readFile(base + "_1.PDF").startsWith("%PDF"));
    EXPECT_EQ(QDir(reports).entryList(QDir::Files).size(), 2);
}

TEST_F(SaveDiagram, DiagramOnlyWritesAJpegOfTheDiagramWhereTheUserChooses)
{
    WorkspaceFixture ws(dir.path(), "image/jpeg");
    // With its slash kept, this name would lead out of the reports folder; the check of the
    // absolute path below shows that it does not.
    nameFocalPerson("../Up and Away");
    QString proposed;
    QSize previewed;
    // Stands in for the save dialog: it gets the proposed path and the picture, and returns the
    // user's choice. Returning the proposal unchanged is accepting it as offered.
    SaveDiagramToFile::setFilePanel([&](const QString& path, const QImage& picture) {
        proposed = path;
        previewed = picture.size();
        return path;
    });
    prompts.answer(1);
    // The status line that tells where the file went takes its room from the diagram afterwards.
    const QSize shown = doc->pcd()->size();
    SaveDiagramToFile::saveDiagramToFile(*doc);

    EXPECT_EQ(proposed, reports + "/" + DiagramFileName::baseName(focal) + ".JPG");
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), reports);
    const QImage written(proposed, "JPG");
    ASSERT_FALSE(written.isNull()) << texts().join("\n").toStdString();
    EXPECT_EQ(written.size(), shown);
    // The panel is handed the picture in full size; making it small for the preview is left to the
    // dialog.
    EXPECT_EQ(previewed, shown);
    // The first application that opens it.
    EXPECT_EQ(ws.launched().value(0), "--editor");
    // The window says where the file went.
    auto* line = doc->dovurWindow()->findChild<QStatusBar*>("savedNotice");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->currentMessage(), "The diagram was saved as " + QDir::toNativeSeparators(proposed));
    QCoreApplication::processEvents();
    saveScreenshot(doc->dovurWindow(), "diagram-saved-notice");
    line->clearMessage();
    // Clearing the message hides the whole line, not just its text.
    EXPECT_FALSE(line->isVisible());

    // A name chosen without the extension gets it; Cancel writes nothing.
    SaveDiagramToFile::setFilePanel([&](const QString&, const QImage&) { return dir.path() + "/mine"; });
    EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*doc), dir.path() + "/mine.JPG");
    EXPECT_TRUE(QFile::exists(dir.path() + "/mine.JPG"));
    // Takes the launch for mine.JPG off the record, so the check after Cancel sees only what came
    // later.
    ws.launched();
    SaveDiagramToFile::setFilePanel([&](const QString&, const QImage&) { return QString(); });
    EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*doc), QString());
    EXPECT_FALSE(ws.launchedAnythingSoFar());
    // Only the first save asked anything: the direct calls skip that question, and mine.JPG did
    // not exist yet.
    EXPECT_EQ(texts(), QStringList {"Full Window or Diagram Only?"});

    // Another extension typed: the name written is the one asked about, and Cancel leaves an earlier file alone.
    const QString earlier = dir.path() + "/Smith.png.JPG";
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Deliberately no JPEG data, so that reading the file as a picture at the end proves it
        // was replaced.
        f.write("earlier");
    }
    SaveDiagramToFile::setFilePanel([&](const QString&, const QImage&) { return dir.path() + "/Smith.png"; });
    prompts.clear();
    // Here 1 is Cancel in the question about replacing, not Diagram Only.
    prompts.answer(1);
    EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*doc), QString());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "\"Smith.png.JPG\" already exists. Do you want to replace it?");
    EXPECT_EQ(prompts.records[0].buttons, (QStringList {"Replace", "Cancel"}));
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "earlier");
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/Smith.png"));
    prompts.answer(0);
    EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*doc), earlier);
    EXPECT_FALSE(QImage(earlier, "JPG").isNull());
}

// The save dialog shows its file list and name field whole, the picture small below them.
TEST_F(SaveDiagram, TheSaveDialogKeepsItsListAndNameWholeWithThePictureBelow)
{
    bool looked = false;
    // The save blocks in the dialog's own event loop, and that loop fires this timer. The locals
    // captured by reference are still alive then, as the save has not returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        auto* preview = dialog->findChild<QLabel*>("preview");
        // These are object names inside Qt's own file dialog; a native dialog would have no such
        // children.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* list = dialog->findChild<QWidget*>("listView");
        ASSERT_TRUE(preview && name && list);
        saveScreenshot(dialog, "save-diagram-jpeg-dialog");
        // The widgets may have different parents, so their places are compared in the dialog's
        // coordinates.
        const auto rectIn = [dialog](QWidget* w) { return QRect(w->mapTo(dialog, QPoint()), w->size()); };
        EXPECT_GE(name->width(), name->sizeHint().width());
        EXPECT_GE(list->width(), 300);
        EXPECT_GT(rectIn(preview).top(), rectIn(name).bottom());
        EXPECT_LE(preview->pixmap().width(), 240);
        EXPECT_TRUE(dialog->rect().contains(rectIn(preview)));
        looked = true;
        // Ends the modal loop as Cancel does, which is why the save returns an empty path.
        dialog->reject();
    });
    EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*doc), QString());
    // Fails if the timer's code never ran or stopped at one of its fatal checks.
    EXPECT_TRUE(looked);
}

TEST_F(SaveDiagram, AFileThatCannotBeWrittenIsReportedAndNothingIsOpened)
{
    WorkspaceFixture ws(dir.path(), "application/pdf");
    const QString jpeg = reports + "/chosen.JPG";
    SaveDiagramToFile::setFilePanel([&](const QString&, const QImage&) { return jpeg; });
    QDir().mkpath(reports);
    // Without the write bit the folder can still be listed and entered, but no file can be created
    // in it.
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::ExeOwner);
    {
        WithoutPermissionOverride asAUser;
        EXPECT_EQ(SaveDiagramToFile::saveFullWindow(*doc), QString());
        EXPECT_EQ(SaveDiagramToFile::saveDiagramOnly(*doc), QString());
    }
    // Given back before the checks, since a fatal one would leave the test with the folder still
    // locked.
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompts.records.size(), 2);
    const QString pdf = reports + "/" + DiagramFileName::baseName(focal) + ".PDF";
    // The records follow the order of the calls: the PDF first, then the JPEG.
    for (const auto& [record, path] : {std::pair {prompts.records[0], pdf}, std::pair {prompts.records[1], jpeg}}) {
        EXPECT_EQ(record.text, "Failed to save the diagram");
        EXPECT_EQ(record.style, AlertStyle::Critical);
        EXPECT_TRUE(record.info.startsWith(path + "\n\n")) << record.info.toStdString();
        // The 2 stands for the two line breaks after the path, so some reason must follow them.
        EXPECT_GT(record.info.size(), path.size() + 2);
    }
    EXPECT_TRUE(QDir(reports).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(ws.launchedAnythingSoFar());
    // The printing flag has to come down on the failing path too.
    EXPECT_FALSE(gPrinting);
}

TEST_F(SaveDiagram, TheToolbarSavesColoursAndChoosesTheFont)
{
    ToolbarController* toolbar = doc->toolbarController();
    for (const QString& item : {ToolbarController::kPrint, ToolbarController::kShowColours, ToolbarController::kShowFonts})
        ASSERT_TRUE(toolbar->itemView(item)) << item.toStdString();

    prompts.answer(2); // Cancel
    // Runs the item's action on the document without a click on the toolbar.
    ToolbarController::itemHandler(ToolbarController::kPrint)(*doc);
    EXPECT_EQ(texts(), QStringList {"Full Window or Diagram Only?"});
    // Passes whether the folder was never made or is there without files.
    EXPECT_FALSE(QDir(reports).exists() && !QDir(reports).entryList(QDir::Files).isEmpty());

    // Each window runs modally: the test works in it once it shows.
    auto whenShown = [](auto* type, std::function<void(QWidget*)> fn) {
        using T = std::remove_pointer_t<decltype(type)>;
        // Polls every 20 ms from inside the modal window's event loop, so it must be started
        // before the handler that blocks. The pointer argument is null and only carries the type
        // to look for.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, fn] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<T*>(w) && w->isVisible()) {
                    // Stopped before `fn` runs, so that events handled in there cannot start it a
                    // second time. The timer is deleted later because its own signal is still
                    // being delivered.
                    timer->stop();
                    timer->deleteLater();
                    fn(w);
                    return;
                }
        });
        timer->start();
    };
    bool colours = false;
    whenShown(static_cast<DiagramColours*>(nullptr), [&](QWidget* w) {
        // The colours window must belong to the document's window. Accepting it ends the modal
        // loop and lets the handler return.
        colours = w->parentWidget() == doc->dovurWindow();
        static_cast<DiagramColours*>(w)->accept();
    });
    ToolbarController::itemHandler(ToolbarController::kShowColours)(*doc);
    EXPECT_TRUE(colours);

    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSizeF(14);
    whenShown(static_cast<QFontDialog*>(nullptr), [&](QWidget* w) {
        auto* dialog = static_cast<QFontDialog*>(w);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    ToolbarController::itemHandler(ToolbarController::kShowFonts)(*doc);
    // Read back from the defaults, not from the dialog, to show that the choice was stored.
    const QFont stored = UserDefaults::standard().fontForKey("cdFont");
    EXPECT_EQ(stored.family(), chosen.family());
    EXPECT_DOUBLE_EQ(stored.pointSizeF(), 14);
}

} // namespace
