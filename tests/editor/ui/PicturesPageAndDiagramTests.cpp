// The pictures page beside the family diagram in one main window: a picture dragged from the page onto a box of
// the diagram, and the whole window saved as a PDF file while the page shows.
#include "EditorFixture.h"
#include "PdfTools.h"
#include "WorkspaceFixture.h"

#include "diagrams/CdPerson.h"
#include "diagrams/DiagramFileName.h"
#include "diagrams/DiagramHooks.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/SaveDiagramToFile.h"
#include "editor/ui/InfoArea_Pictures.h"

#include "model/FTPicture.h"

#include "platform/store/Key.h"

#include "shell/DataFolders.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>

namespace {

class PicturesPageAndDiagram : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        UserDefaults::standard().setBool("suppressDragDropConfirmation", true);
        savedHooks = DiagramHooks::shared();
        DiagramHooks::shared().pictureTitle = [this](FTPicture* dragged, FTPicture* added, FTPerson* p) {
            opened << QStringLiteral("title %1 %2 %3").arg(dragged->name(), added->name(), p->name());
        };
        DiagramHooks::shared().pictureEditor = [this](FTManagedObject*, FTPicture* picture) {
            opened << "editor " + picture->name();
        };
        doc = open("Family.RezUdu");
        ASSERT_NE(doc, nullptr);
        doc->dovurWindow()->show();
        diagram = qobject_cast<CdDiagram*>(doc->pcd());
        ASSERT_TRUE(diagram);
        focal = doc->moc()->focalPerson();
        select(focal);
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(QColor(70, 110, 160));
        const QString file = dir.path() + "/Harvest.png";
        ASSERT_TRUE(image.save(file));
        picture = FTPicture::initInMoc(doc->moc(), file, focal);
        page = qobject_cast<InfoArea_Pictures*>(editorOf(doc)->page("pPictures"));
        ASSERT_TRUE(page);
        ASSERT_TRUE(editorOf(doc)->choosePage("pPictures"));
        QApplication::processEvents();
        QApplication::processEvents();
        diagram->prepare();
    }
    void TearDown() override
    {
        DiagramHooks::shared() = savedHooks;
        EditorFixture::TearDown();
    }

    DiagramHooks savedHooks;
    DOvurDocument* doc = nullptr;
    CdDiagram* diagram = nullptr;
    FTPerson* focal = nullptr;
    FTPicture* picture = nullptr;
    InfoArea_Pictures* page = nullptr;
    QStringList opened;
};

TEST_F(PicturesPageAndDiagram, APictureDraggedFromThePageOntoABoxBecomesThatPersonsPicture)
{
    const CdPerson* target = nullptr;
    for (const auto& box : diagram->cdLayout().cdPersonsArray())
        if (box->person() && box->person() != focal)
            target = box.get();
    ASSERT_TRUE(target);
    FTPerson* relative = target->person();
    const QPointF at = target->rclBox().center();
    Qt::DropAction dropped = Qt::IgnoreAction;
    // The drag the page starts is carried to the diagram by hand, as the window system would carry it.
    page->setDragRunner([&](QDrag& drag) {
        const QMimeData* mime = drag.mimeData();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(diagram, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(diagram, &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(diagram, &drop);
        return dropped = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
    QWidget* grid = page->view();
    const QPointF from = page->drawingRectAt(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, from, grid->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    const QPointF away = from + QPointF(30, 0);
    QMouseEvent drag(QEvent::MouseMove, away, grid->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drag);
    page->setDragRunner({});

    EXPECT_EQ(dropped, Qt::CopyAction);
    ASSERT_EQ(relative->pictures().size(), 1);
    EXPECT_EQ(relative->pictures().first()->filename(), picture->filename());
    EXPECT_EQ(focal->pictures(), QList<FTPicture*> {picture});
    QApplication::processEvents();
    EXPECT_EQ(opened, (QStringList {"title Harvest Harvest " + relative->name(), "editor Harvest"}));
}

TEST_F(PicturesPageAndDiagram, TheWholeWindowIsSavedAsAPdfWithThePicturesPagePrinted)
{
    WorkspaceFixture viewer(dir.path(), "application/pdf");
    const QString path = SaveDiagramToFile::saveFullWindow(*doc);
    ASSERT_EQ(path, DataFolders::reportsDirectory() + "/" + DiagramFileName::baseName(focal) + ".PDF");
    EXPECT_EQ(viewer.launched(), (QStringList {"--editor", path}));
    const QString png = dir.path() + "/window";
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-singlefile", "-r",
                                             QString::number(doc->dovurWindow()->logicalDpiX()), path, png}),
              0);
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    saveScreenshotImage(page, "editor-full-window-pdf");
    // The picture's thumbnail, where the pictures page shows it in the window.
    const QPointF cell = this->page->view()->mapTo(doc->dovurWindow(), this->page->drawingRectAt(0).center());
    const QColor thumbnail = page.pixelColor(cell.toPoint() + QPoint(25, 35));
    EXPECT_NEAR(thumbnail.red(), 70, 3);
    EXPECT_NEAR(thumbnail.green(), 110, 3);
    EXPECT_NEAR(thumbnail.blue(), 160, 3);
}

// The saved window is the window as the screen shows it: the person editor's tab labels are in the page's text,
// and an empty box of the diagram is outlined in dashed grey, as on screen, not in solid black.
TEST_F(PicturesPageAndDiagram, PrintsWhatTheScreenShows)
{
    WorkspaceFixture viewer(dir.path(), "application/pdf");
    QMainWindow* window = doc->dovurWindow();
    const QImage screen = window->grab().toImage();
    saveScreenshotImage(screen, "full-window-on-screen");
    const QString path = SaveDiagramToFile::saveFullWindow(*doc);
    ASSERT_FALSE(path.isEmpty());

    const QString text = PdfTools::pageTexts(path).join('\n');
    QTabWidget* tabs = editorOf(doc)->pTabView();
    ASSERT_GT(tabs->count(), 3);
    for (int i = 0; i < tabs->count(); ++i) {
        const QString label = QString(tabs->tabText(i)).remove('&');
        EXPECT_TRUE(text.contains(label)) << "no tab label " << label.toStdString() << " in\n" << text.toStdString();
    }

    const QImage page = PdfTools::firstPageImage(path, window->logicalDpiX());
    ASSERT_FALSE(page.isNull());
    saveScreenshotImage(page, "full-window-pdf");
    const CdPerson* empty = nullptr;
    for (const auto& box : diagram->cdLayout().cdPersonsArray())
        if (box->isGhost() && box->rclBox().width() > 40)
            empty = box.get();
    ASSERT_TRUE(empty);
    const QRectF r = empty->rclBox();
    const QPoint topLeft = diagram->mapTo(window, r.topLeft().toPoint());
    // Along the box's top edge, the darkest pixel of the line at each step, on the page and on the screen.
    auto edge = [&](const QImage& image, QPoint offset) {
        int black = 0, drawn = 0;
        for (int x = topLeft.x() + 6; x < topLeft.x() + int(r.width()) - 6; ++x) {
            int darkest = 255;
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(image.pixel(QPoint(x, topLeft.y() + dy) + offset)));
            black += darkest < 60 ? 1 : 0;
            drawn += darkest < 230 ? 1 : 0;
        }
        return std::pair {black, drawn};
    };
    const auto [screenBlack, screenDrawn] = edge(screen, QPoint());
    ASSERT_GT(screenDrawn, 0) << "the empty box is outlined on screen";
    ASSERT_EQ(screenBlack, 0);
    const auto [pageBlack, pageDrawn] = edge(page, QPoint(25, 35));
    EXPECT_GT(pageDrawn, 0) << "the empty box is outlined on the page";
    EXPECT_EQ(pageBlack, 0) << "solid black on the page, dashed grey on the screen";
}

// A window too narrow for all of the editor's tabs (the sample's people have one tab more, and a desktop may use
// larger letters) shows scroll buttons beside them; the labels the screen shows are drawn on the page too, not only
// hidden in its text.
TEST_F(PicturesPageAndDiagram, PrintsWhatTheScreenShowsTabLabelsBesideScrollButtons)
{
    WorkspaceFixture viewer(dir.path(), "application/pdf");
    QMainWindow* window = doc->dovurWindow();
    QTabBar* bar = editorOf(doc)->pTabView()->tabBar();
    QFont larger = bar->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    bar->setFont(larger);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return bar->height() >= bar->sizeHint().height() && bar->width() < bar->sizeHint().width(); },
        "the tab bar laid out again, narrower than its tabs"));
    bool scrolls = false;
    for (const QWidget* button : bar->findChildren<QWidget*>())
        scrolls = scrolls || button->isVisible();
    ASSERT_TRUE(scrolls) << "the tab bar shows its scroll buttons";
    // The tabs the screen shows whole, where their labels are in the window (before the save, whose notice
    // line below the window moves the editor up).
    QList<QRect> labels;
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        if (tab.left() >= 0 && tab.right() < bar->width() - 60)
            labels << QRect(bar->mapTo(window, tab.topLeft() + QPoint(6, 4)), tab.size() - QSize(12, 8));
    }
    ASSERT_GE(labels.size(), 2);
    const QImage screen = window->grab().toImage();
    saveScreenshotImage(screen, "full-window-scrolling-tabs-on-screen");
    const QString path = SaveDiagramToFile::saveFullWindow(*doc);
    ASSERT_FALSE(path.isEmpty());
    const QImage page = PdfTools::firstPageImage(path, window->logicalDpiX());
    ASSERT_FALSE(page.isNull());
    saveScreenshotImage(page, "full-window-pdf-scrolling-tabs");

    auto dark = [](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
        return count;
    };
    for (const QRect& label : labels) {
        const int onScreen = dark(screen, label);
        ASSERT_GT(onScreen, 10) << "a label on screen at " << label.x();
        EXPECT_GT(dark(page, label.translated(25, 35)), onScreen / 2) << "the label at " << label.x() << " on the page";
    }
}

} // namespace
