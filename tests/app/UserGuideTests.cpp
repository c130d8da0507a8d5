// The user guide that Help opens: its pages, links and pictures ship with the program, and its pictures are grabbed
// from the program itself, wired as it starts, over the sample database. The guide's pictures in
// resources/help/images are these grabs ("guide-<name>" here, "<name>.png" there): run with KINLOOM_SCREENSHOT_DIR
// set, on the small screen a new user may have (QT_QPA_PLATFORM=offscreen:configfile=tests/data/screen-1024x700.json),
// to take them again when a window changes.
#include "app/InstallApplication.h"

#include "diagrams/DiagramHooks.h"
#include "diagrams/ui/HierarchyDiagram.h"
#include "editor/ui/InfoAreaController.h"
#include "gedcom/ui/ImportGedcom.h"
#include "sources/ui/SourcesAddModDel.h"
#include "sources/ui/OtherDatabaseChooser.h"
#include "sources/ui/SourcesMenuActions.h"
#include "merge/ui/CompareAndMergeController.h"
#include "publishing/ui/PublishAsHtmlSheet.h"

#include "shell/ui/AppController.h"
#include "shell/ui/PreferencesController.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "../shell/ui/ApplicationFixture.h"
#include "MenuItems.h"
#include "PaintedPage.h"
#include "PendingWork.h"
#include "Screenshot.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The guide as the program finds it: in the shared support folder beside the executable.
QString guideFolder()
{
    return QCoreApplication::applicationDirPath() + "/../share/kinloom/help";
}

QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QSet<QString> idsIn(const QString& html)
{
    QSet<QString> ids;
    static const QRegularExpression id(R"re(\bid="([^"]+)")re");
    for (auto m = id.globalMatch(html); m.hasNext();)
        ids << m.next().captured(1);
    return ids;
}

}

TEST(UserGuide, ItsPagesLinksAndPicturesShipWithTheProgram)
{
    const QDir folder(guideFolder());
    const QString index = read(folder.filePath("index.html"));
    ASSERT_FALSE(index.isEmpty()) << folder.absolutePath().toStdString();
    EXPECT_TRUE(idsIn(index).contains("start_here")) << "Help opens the guide at this anchor";

    static const QRegularExpression link(R"re(\bhref="([^"#:]*)(?:#([^"]*))?")re");
    static const QRegularExpression picture(R"re(<img src="([^"]+)")re");
    // The pages are the ones the index leads to, and every page of the folder is one of them.
    QStringList topics {"index.html"};
    for (auto m = link.globalMatch(index); m.hasNext();) {
        const QString target = m.next().captured(1);
        if (target.endsWith(".html") && !topics.contains(target))
            topics << target;
    }
    for (const QString& page : folder.entryList({"*.html"}, QDir::Files))
        EXPECT_TRUE(topics.contains(page)) << page.toStdString() << " is not linked from the index";
    EXPECT_GE(topics.size(), 14) << topics.join(", ").toStdString();

    for (const QString& name : topics) {
        SCOPED_TRACE(name.toStdString());
        const QString html = read(folder.filePath(name));
        ASSERT_FALSE(html.isEmpty()) << "linked from the index, but missing";
        // Every page leads to every other.
        for (const QString& other : topics)
            EXPECT_TRUE(html.contains("href=\"" + other + "\"")) << other.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const auto found = m.next();
            const QString target = found.captured(1).isEmpty() ? name : found.captured(1);
            ASSERT_TRUE(folder.exists(target)) << target.toStdString();
            if (!found.captured(2).isEmpty()) {
                EXPECT_TRUE(idsIn(read(folder.filePath(target))).contains(found.captured(2)))
                    << target.toStdString() << "#" << found.captured(2).toStdString();
            }
        }
        int pictures = 0;
        for (auto m = picture.globalMatch(html); m.hasNext(); ++pictures) {
            const QString src = m.next().captured(1);
            const QImage image(folder.filePath(src));
            EXPECT_FALSE(image.isNull()) << src.toStdString();
            // Small enough to read beside the text without scrolling sideways.
            EXPECT_LE(image.width(), 1100) << src.toStdString();
        }
        EXPECT_GE(pictures, 1) << "each page shows what it describes";
    }
}

namespace {

// The program as main() wires it, over a copy of the sample database.
class UserGuidePictures : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        app = std::make_unique<AppController>();
        installApplication(*app);
        ASSERT_TRUE(app->awakeFromNib());
        doc = app->openDocumentWithContentsOfURL(copySampleDatabase(data));
        ASSERT_NE(doc, nullptr) << texts().join("\n").toStdString();
        moc = doc->moc();
        doc->dovurWindow()->resize(1000, 680);
        doc->dovurWindow()->show();
        doc->dovurWindow()->activateWindow();
        victoria = moc->findPeopleWithName("Victoria Hanover*").value(0);
        ASSERT_NE(victoria, nullptr);
        moc->modelDefaults()->setFocalPerson(victoria);
        moc->modelDefaults()->setSelectedPerson(victoria);
        settle();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != doc->dovurWindow() && w->isVisible())
                w->close();
        ApplicationFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    template <class W> static W* shown()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
                return found;
        return nullptr;
    }
    // A portrait for the pictures page: a file painted here, as a user's scan would be.
    QString portrait() const
    {
        QImage image(360, 460, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 460);
        sky.setColorAt(0, QColor(226, 214, 190));
        sky.setColorAt(1, QColor(150, 120, 90));
        p.fillRect(image.rect(), sky);
        p.setBrush(QColor(70, 50, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(120, 90, 120, 150));
        p.drawRoundedRect(QRectF(70, 250, 220, 230), 60, 60);
        p.end();
        const QString path = dir.path() + "/portrait.jpg";
        image.save(path);
        return path;
    }
    // A scanned page of a register: ruled lines of writing.
    QString registerPage() const
    {
        QImage image(600, 440, QImage::Format_RGB32);
        image.fill(QColor(238, 230, 208));
        QPainter p(&image);
        p.setPen(QPen(QColor(120, 110, 95), 1));
        for (int y = 60; y < 420; y += 30)
            p.drawLine(30, y, 570, y);
        p.setPen(QPen(QColor(60, 50, 70), 3));
        for (int y = 52, row = 0; y < 410; y += 30, ++row)
            p.drawLine(40 + (row % 3) * 12, y, 300 + (row * 53) % 250, y);
        p.end();
        const QString path = dir.path() + "/Marriage register.jpg";
        image.save(path);
        return path;
    }

    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    FTPerson* victoria = nullptr;
};

}

TEST_F(UserGuidePictures, TheWindowsTheGuideShows)
{
    auto* editor = qobject_cast<InfoAreaController*>(doc->pInfoArea());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->choosePage("pSelf"));
    settle();
    saveScreenshot(doc->dovurWindow(), "guide-main-window");

    ASSERT_TRUE(editor->choosePage("pEvents"));
    settle();
    saveScreenshot(doc->pInfoArea(), "guide-editor-events");

    ASSERT_NE(FTPicture::initInMoc(moc, portrait(), victoria), nullptr);
    ASSERT_NE(FTPicture::initInMoc(moc, registerPage(), victoria), nullptr);
    ASSERT_TRUE(editor->choosePage("pPictures"));
    settle();
    saveScreenshot(doc->pInfoArea(), "guide-pictures-page");
    ASSERT_TRUE(editor->choosePage("pSelf"));

    // Two sources, one of them cited for the queen's birth.
    FTSource* register_ = FTSource::initInMoc(moc);
    register_->setValueForKey("type", QStringLiteral("Parish Register"));
    register_->setValueForKey("title", QStringLiteral("Registers of Kensington Palace chapel"));
    register_->setValueForKey("author", QStringLiteral("Chapel Royal"));
    FTSource* census = FTSource::initInMoc(moc);
    census->setValueForKey("type", QStringLiteral("Census"));
    census->setValueForKey("title", QStringLiteral("1851 census of Westminster"));
    if (victoria->birth())
        FTSourceRel::initInMoc(moc, register_, victoria->birth(), QStringLiteral("Birth"));
    SourcesMenuActions::sourcesAddModDel(moc, register_);
    settle();
    auto* sources = shown<SourcesAddModDel>();
    ASSERT_NE(sources, nullptr);
    saveScreenshot(sources, "guide-sources-window");
    sources->close();

    // The sample GEDCOM file read into a new database, as File > Import Gedcom... does: from the user's own
    // documents, so that the picture shows a path a user may have rather than the build's.
    const QString ged = QDir::homePath() + "/Documents/royal92.ged";
    ASSERT_TRUE(QDir().mkpath(QDir::homePath() + "/Documents"));
    ASSERT_TRUE(QFile::copy(savedSupport + "/royal92.ged", ged));
    ImportGedcom::setFilePanel([ged](QWidget*) { return ged; });
    {
        ImportGedcom import(doc->dovurWindow());
        import.show();
        TestSupport::waitUntil([&import] { return import.importFinishedHeard(); }, "the import to finish");
        ImportGedcom::setFilePanel({});
        ASSERT_TRUE(import.importSucceeded()) << import.failureReason().toStdString();
        settle();
        saveScreenshot(&import, "guide-gedcom-import");
    }

    DiagramHooks::shared().hierarchyDiagram(victoria, true);
    settle();
    auto* chart = shown<HierarchyDiagram>();
    ASSERT_NE(chart, nullptr);
    chart->resize(900, 600);
    settle();
    saveScreenshot(chart, "guide-ancestors-chart");
    chart->close();

    PreferencesController* preferences = PreferencesController::setUserPreferences(doc);
    ASSERT_NE(preferences, nullptr);
    // The page of switches, the one with most to say.
    preferences->tabs()->setCurrentIndex(2);
    settle();
    saveScreenshot(preferences->window(), "guide-preferences");
    preferences->window()->close();
}

namespace {

// How long what a menu item set going may take to end (a search, a preview page) before its window is grabbed
// anyway: only work that never ends waits this long.
constexpr int kSettleMilliseconds = 5000;

// Until the preview's page has loaded and been drawn (apart from its window, a few frames after it loads).
void waitForThePreview(PublishAsHtmlSheet* sheet)
{
    TestSupport::waitUntil([sheet] { return sheet->previewLoaded(); }, "the preview to load");
    TestSupport::waitForPaintedPage(*sheet->webView());
}


}

// The windows of the guide's later pages, opened from their menus as a user opens them and grabbed as they first
// appear; a window the menu opens modally is grabbed while it waits for an answer, then cancelled.
TEST_F(UserGuidePictures, TheDatabaseWideWindowsTheGuideShows)
{
    QMainWindow* window = doc->dovurWindow();
    FTPerson* albert = moc->findPeopleWithName("Albert Augustus Charles*").value(0);
    ASSERT_NE(albert, nullptr);

    // The other database of the comparison: a second copy of the sample, a few days behind.
    const QString other = data + "/Royal92 from Anne.RezUdu";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/other"));
    ASSERT_TRUE(QFile::copy(copySampleDatabase(dir.path() + "/other"), other));

    QString grabbing;
    QStringList grabbed;
    // What the item being chosen set going: its window is grabbed once all of it is over.
    std::optional<PendingWork> work;
    // A modal window, waiting for an answer, is grabbed as it is once all the item set going is over, then
    // cancelled; a file panel on the way (the backup offered before comparing) is not what the page shows.
    bool answering = false;
    const auto answerModal = [&] {
        if (answering)
            return;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (!grabbing.isEmpty() && !w->inherits("QFileDialog")) {
            answering = true;
            work->waitUntilOver(kSettleMilliseconds);
            answering = false;
            if (!w)
                return;
            saveScreenshot(w, grabbing);
            grabbed << grabbing;
            grabbing.clear();
        }
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
    // Also while a choice waits in a modal loop of its own.
    QTimer modal;
    modal.setInterval(30);
    QObject::connect(&modal, &QTimer::timeout, answerModal);
    modal.start();

    struct Shot {
        QString menu, title, name;
        // Readies the window for its picture and names the window to grab (null: the one that opened).
        std::function<QWidget*(QWidget*)> prepare;
    };
    const QList<Shot> shots {
        {"People", "People Index", "guide-people-index", {}},
        {"People", "Relationship to Focal Person...", "guide-relationship-path", {}},
        {"Reports", "Filtered People Report...", "guide-filtered-people-report", {}},
        {"Reports", "Family Group Sheet...", "guide-family-group-sheet", {}},
        {"Reports", "Data Validation Report...", "guide-data-validation", {}},
        {"Events", "Edit Event Places...", "guide-event-places", {}},
        {"Project Views", "Edit Project Views...", "guide-project-views", {}},
        {"Merge", "Compare and Merge...", "guide-compare-and-merge",
         [](QWidget* w) -> QWidget* {
             if (auto* compare = qobject_cast<CompareAndMergeController*>(w)) {
                 compare->chooser()->setSourceFilename("Royal92 from Anne.RezUdu");
                 compare->tv1()->selectRow(0);
             }
             return nullptr;
         }},
        {"Merge", "Merge Two People...", "guide-merge-two-people", {}},
        {"Publish", "Generate Web Pages...", "guide-web-pages",
         [](QWidget* w) -> QWidget* {
             if (auto* sheet = qobject_cast<PublishAsHtmlSheet*>(w))
                 waitForThePreview(sheet);
             return nullptr;
         }},
        {"File", "Export Birthdays to Calendar (iCal)...", "guide-ical-export", {}},
        {"File", "Export People as Contact Cards (vCard)...", "guide-vcard-export", {}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.title.toStdString());
        // The relationship path is between the selected person and the focal one.
        moc->modelDefaults()->setSelectedPerson(shot.title.startsWith("Relationship") ? albert : victoria);
        settle();
        QAction* item = menuItem(window->menuBar(), shot.menu + " > " + shot.title);
        ASSERT_NE(item, nullptr);
        const QWidgetList before = QApplication::topLevelWidgets();
        grabbing = shot.name;
        work.emplace();
        item->trigger();
        QPointer<QWidget> opened;
        work->waitUntilOver(kSettleMilliseconds, [&] {
            answerModal();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window && w->isVisible() && !w->inherits("QMenu") && !before.contains(w))
                    opened = w;
            // A sheet or child window comes up with the main window as its parent.
            for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isWindow() && w->isVisible() && !before.contains(w))
                    opened = w;
            return grabbed.contains(shot.name) || opened;
        });
        if (opened) {
            QWidget* grab = shot.prepare ? shot.prepare(opened) : nullptr;
            work->waitUntilOver(kSettleMilliseconds);
            // A window that closed itself meanwhile has no picture to give.
            if (opened) {
                saveScreenshot(grab ? grab : opened.data(), shot.name);
                grabbed << shot.name;
                opened->close();
            }
            if (grab)
                grab->close();
            grabbing.clear();
        }
        settle();
        EXPECT_TRUE(grabbed.contains(shot.name)) << "no window came up";
    }
    modal.stop();
}

// Every menu item that opens a window ("...") is named in the guide, as the guide names items: in a span of the
// class "menu", alone or after its menu ("File &gt; Import Gedcom..."). Two items open none: they say only that
// the program does not print from its window nor write XML.
TEST_F(UserGuidePictures, NamesEveryMenuItemThatOpensAWindow)
{
    QSet<QString> named;
    static const QRegularExpression menuSpan(R"re(<span class="menu">([^<]+)</span>)re");
    const QDir folder(guideFolder());
    for (const QString& page : folder.entryList({"*.html"}, QDir::Files)) {
        const QString html = read(folder.filePath(page)).replace(QRegularExpression("\\s+"), " ");
        for (auto m = menuSpan.globalMatch(html); m.hasNext();)
            for (const QString& part : m.next().captured(1).replace("&gt;", ">").replace("&amp;", "&").split(" > "))
                named << part.trimmed();
    }
    QStringList missing;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            const QString title = a->text().remove('&');
            if (a->menu())
                walk(a->menu(), path + title + " > ");
            else if (title.endsWith("...") && !named.contains(title) && title != "Print..."
                     && title != "Export to XML File...")
                missing << path + title;
        }
    };
    for (QAction* top : doc->dovurWindow()->menuBar()->actions())
        if (top->menu())
            walk(top->menu(), top->menu()->title().remove('&') + " > ");
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}
