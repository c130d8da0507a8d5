// Pictures dragged over the family diagram and dropped on a box: files and image data through the intake (recorded
// here), pictures of the person editor's pictures page, the frame on the box under the drag and the confirmation.
#include "CdDiagramViewFixture.h"

#include "MessageBoxes.h"
#include "Screenshot.h"

#include "diagrams/CdPerson.h"
#include "diagrams/DiagramHooks.h"

#include "shell/AlertHooks.h"

#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/PicturePlist.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <functional>

namespace {

// The fixture swaps the process-wide hook tables for lambdas that record what the diagram asks
// for, so a test sends Qt drag events to the widget and then reads `windows`, `beeps`, `refreshes`
// and the people's pictures. Those lambdas capture the fixture, so TearDown must take them out
// again before it is destroyed.
class CdDiagramDrop : public CdDiagramView {
protected:
    void SetUp() override
    {
        CdDiagramView::SetUp();
        savedHooks = DiagramHooks::shared();
        savedAlerts = AlertHooks::shared();
        DiagramHooks& hooks = DiagramHooks::shared();
        // A default-constructed table first, so no hook set earlier stays in place; the diagram
        // finds just the four set below.
        hooks = DiagramHooks();
        // The intake: every PNG file dropped is a picture.
        hooks.imagesInDrag = [](const QMimeData& mime, FTMoc*) { return int(pngFiles(mime).size()); };
        // The pictures are really created, owned by the person dropped on, so tests can count them
        // through `pictures()` as well as in the confirmation text.
        hooks.addPicturesFromDrag = [this](const QMimeData& mime, FTPerson* person) {
            QList<FTPicture*> added;
            for (const QString& file : pngFiles(mime))
                added << FTPicture::initInMoc(moc.get(), file, person);
            return added;
        };
        // Title and editor calls go into the same list, so one comparison of `windows` checks both
        // their arguments and their order.
        hooks.pictureTitle = [this](FTPicture* dragged, FTPicture* added, FTPerson* person) {
            windows << QStringLiteral("title %1 %2 %3").arg(dragged->name(), added->name(), person->name());
        };
        // The hook hands over a plain managed object; the unchecked cast holds because these tests
        // drop on people's boxes and nowhere else with success.
        hooks.pictureEditor = [this](FTManagedObject* owner, FTPicture* picture) {
            windows << QStringLiteral("editor %1 %2").arg(static_cast<FTPerson*>(owner)->name(), picture->name());
        };
        AlertHooks::shared().beep = [this] { ++beeps; };
        // Registered under `this`, the key by which TearDown removes it.
        NotificationCenter::defaultCenter().addObserver("RefreshAllViews", nullptr,
                                                        [this](const Notification&) { ++refreshes; }, this);
        // `QImage::save` does not create folders, so the one the helpers write to has to exist
        // first.
        QDir().mkpath(dir.path() + "/files");
        diagram->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserversOf(this);
        DiagramHooks::shared() = savedHooks;
        AlertHooks::shared() = savedAlerts;
        CdDiagramView::TearDown();
    }

    // The suffix test is case-sensitive, and data without URLs gives an empty list, which the
    // intake hook reports as 0 pictures.
    static QStringList pngFiles(const QMimeData& mime)
    {
        QStringList files;
        for (const QUrl& url : mime.urls())
            if (url.isLocalFile() && url.path().endsWith(".png"))
                files << url.toLocalFile();
        return files;
    }
    // A drag of `count` picture files from a file manager.
    std::unique_ptr<QMimeData> files(int count)
    {
        QList<QUrl> urls;
        // Numbering starts at 1 on each call, so a later call overwrites the earlier files. Keep
        // `count` at 6 or less: the red part is 40 * i, and i = 7 would give 280, beyond the 255 a
        // colour allows.
        for (int i = 1; i <= count; ++i) {
            const QString path = dir.path() + QStringLiteral("/files/photo %1.png").arg(i);
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(QColor(40 * i, 90, 140));
            // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
            EXPECT_TRUE(image.save(path));
            urls << QUrl::fromLocalFile(path);
        }
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls(urls);
        return mime;
    }
    // A picture of `owner` dragged from the pictures page.
    std::unique_ptr<QMimeData> pageDrag(FTPicture* picture)
    {
        auto mime = std::make_unique<QMimeData>();
        // The picture is read here and now; afterwards a test may delete it and still hold a drag
        // that refers to it.
        PicturePlist::writeDraggedPicture(*mime, *picture);
        return mime;
    }
    // The file name matters: the picture's name, "wedding", is what the recorded title and editor
    // strings contain. `database` is a parameter so that a picture can also be made outside the
    // fixture's own database.
    FTPicture* pictureOf(FTMoc* database, FTPerson* owner)
    {
        const QString path = dir.path() + "/files/wedding.png";
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        EXPECT_TRUE(image.save(path));
        return FTPicture::initInMoc(database, path, owner);
    }

    // The person must have a box in the current layout, as the result of the lookup is used
    // unchecked.
    QPointF centreOf(const FTPerson* p) const { return diagram->cdLayout().findPerson(p)->rclBox().center(); }
    // Enters and moves to `at`: whether a drop there would be taken.
    bool dragTo(const QMimeData& mime, const QPointF& at)
    {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(diagram.get(), &enter);
        // As in a real drag, a widget that refuses the enter event gets no move events.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(diagram.get(), &move);
        // Acceptance alone is not enough: the diagram must also leave the action as a copy, or the
        // source could take it for a move.
        return move.isAccepted() && move.dropAction() == Qt::CopyAction;
    }
    // A drag to `at` ended by a drop where it is taken, else by leaving: whether it was dropped.
    bool drop(const QMimeData& mime, const QPointF& at)
    {
        // The leave event follows a refusal at either stage, so the diagram can end the drag
        // before a test starts the next one on the same widget.
        if (!dragTo(mime, at)) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(diagram.get(), &leave);
            return false;
        }
        // The drop carries the exact point, while the enter and move events above carry it rounded
        // to whole pixels.
        QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(diagram.get(), &event);
        return event.isAccepted();
    }

    DiagramHooks savedHooks;
    AlertHooks savedAlerts;
    // Title and editor calls in the order they came.
    QStringList windows;
    int beeps = 0;
    int refreshes = 0;
};

// The cases run on one box without clearing it, so the pictures add up: 3, then 4, then 6. They
// cover the plural and singular wording and the suppressed confirmation.
TEST_F(CdDiagramDrop, FilesDroppedOnABoxAreAddedAndConfirmedOrOnlyBeepedAbout)
{
    const struct {
        int files;
        bool suppress;
        QString message;
    } cases[] = {
        {3, false, "3 pictures added to\nWife."},
        {1, false, "1 picture added to\nWife."},
        {2, true, {}},
    };
    int before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        UserDefaults::standard().setBool("suppressDragDropConfirmation", c.suppress);
        // Reset for each case, so the counts below belong to a single drop.
        beeps = refreshes = 0;
        const auto mime = files(c.files);
        ASSERT_TRUE(drop(*mime, centreOf(wife)));
        EXPECT_EQ(wife->pictures().size(), before + c.files);
        before += c.files;
        // One refresh for the whole drop, however many pictures it brought.
        EXPECT_EQ(refreshes, 1);
        EXPECT_FALSE(diagram->dragTarget());
        // With the confirmation suppressed, the beep is the only sign of success and nothing may
        // wait in the queue; the prompt checks below do not apply.
        if (c.suppress) {
            EXPECT_EQ(beeps, 1);
            EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), 0);
            continue;
        }
        EXPECT_EQ(beeps, 0);
        // The confirmation shows once the drag is over, when the program is next idle, as an alert that offers to
        // stop it from then on.
        prompts.clear();
        // The drop only queues the notification; the alert appears when the queue is flushed.
        EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), 1);
        NotificationCenter::defaultCenter().flushQueue();
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_EQ(prompts.records[0].text, c.message);
        EXPECT_EQ(prompts.records[0].suppression, LocalizedString("SuppressDropConfirmation"));
    }
    // Dropped files, unlike a picture from the page, open neither the title nor the editor.
    EXPECT_TRUE(windows.isEmpty());
}

// The confirmation is an alert like every other (scripted prompts see it); its box, ticked, stops it for the drops
// after, which then only beep.
TEST_F(CdDiagramDrop, TheConfirmationsBoxStopsItForLaterDrops)
{
    UserDefaults::standard().setBool("suppressDragDropConfirmation", false);
    {
        // A real QMessageBox is needed to click its box. The scope ends before the second drop,
        // which is checked against the recorded prompts again.
        RealMessageBoxes real;
        ASSERT_TRUE(drop(*files(3), centreOf(wife)));
        QString shown;
        bool offered = false;
        // Set before the flush, because the message box comes up inside `flushQueue`. The handler
        // only collects values; they are checked after the box has closed.
        TestSupport::onNextMessageBox([&](QMessageBox* box) {
            shown = box->text();
            offered = box->checkBox() && box->checkBox()->isVisible() && !box->checkBox()->isChecked();
            saveScreenshot(box, "diagram-drop-confirmation");
            // Without a check box `offered` stays false and the test fails below instead of
            // crashing here.
            if (box->checkBox())
                box->checkBox()->click();
            box->accept();
        });
        NotificationCenter::defaultCenter().flushQueue();
        EXPECT_EQ(shown, "3 pictures added to\nWife.");
        EXPECT_TRUE(offered);
    }
    // Ticking the box is stored as the same setting the other tests set directly.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("suppressDragDropConfirmation"));
    beeps = 0;
    prompts.clear();
    ASSERT_TRUE(drop(*files(1), centreOf(wife)));
    EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(CdDiagramDrop, TheBackgroundAndEmptySlotsRefuseADrop)
{
    const CdPerson* ghost = nullptr;
    // Any empty slot will do; the loop keeps the last one.
    for (const auto& box : diagram->cdLayout().cdPersonsArray())
        if (box->isGhost())
            ghost = box.get();
    ASSERT_TRUE(ghost);
    QPointF background(diagram->width() - 3, diagram->height() - 3);
    // Guards the premise that this corner lies on no box, which a change of layout or window size
    // could break.
    ASSERT_FALSE(diagram->getClickedPerson(background));
    const auto mime = files(2);
    for (const QPointF& at : {background, ghost->rclBox().center()}) {
        EXPECT_FALSE(drop(*mime, at));
        EXPECT_FALSE(diagram->dragTarget());
    }
    // A drag that offers no pictures is not taken anywhere.
    QMimeData text;
    // The text is a person's name and the drop point a valid box, so only the lack of pictures can
    // cause the refusal.
    text.setText("Wife");
    EXPECT_FALSE(drop(text, centreOf(wife)));
    for (FTPerson* p : {me, wife, son, daughter, dad, grandad})
        EXPECT_TRUE(p->pictures().isEmpty()) << p->name().toStdString();
    EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), 0);
}

TEST_F(CdDiagramDrop, APagePictureOfThisDatabaseIsCopiedThenTitledAndEdited)
{
    // Dragged from Son to Daughter, so the copy has a different owner from the original.
    FTPicture* dragged = pictureOf(moc.get(), son);
    FTSource* source = FTSource::initInMoc(moc.get());
    source->setTitle("Register");
    FTSourceRel* citation = FTSourceRel::initInMoc(moc.get());
    citation->setSource(source);
    // The citation is there to show that the copy also cites the source.
    citation->setPicture(dragged);
    const auto mime = pageDrag(dragged);
    // With this setting a file drop would beep; the count of 0 below shows that a page picture
    // takes another course.
    UserDefaults::standard().setBool("suppressDragDropConfirmation", true);

    ASSERT_TRUE(drop(*mime, centreOf(daughter)));
    ASSERT_EQ(daughter->pictures().size(), 1);
    FTPicture* added = daughter->pictures().first();
    EXPECT_EQ(added->filename(), dragged->filename());
    ASSERT_EQ(added->sourceRels().size(), 1);
    EXPECT_EQ(added->sourceRels().first()->source(), source);
    // No confirmation, no beep: the title and the picture editor follow once the drag is over.
    EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), 0);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(windows.isEmpty());
    // One round of events runs what the drop postponed: `windows` is empty before it and holds
    // title, then editor, after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(windows, (QStringList {"title wedding wedding Daughter", "editor Daughter wedding"}));
}

TEST_F(CdDiagramDrop, APagePictureOfAnotherDatabaseOrOneGoneAddsNothingAndOpensNothing)
{
    // Held until the end of the test, so the drop is refused while the other database and its
    // picture still exist.
    std::unique_ptr<FTMoc> other = newDatabase("Other.RezUdu");
    const auto fromOther = pageDrag(pictureOf(other.get(), FTPerson::initInMoc(other.get(), "Stranger", M())));
    EXPECT_FALSE(drop(*fromOther, centreOf(wife)));

    // Gone between entering the diagram and the drop.
    FTPicture* dragged = pictureOf(moc.get(), son);
    const auto mime = pageDrag(dragged);
    // Not `drop()`, since the deletion must fall between an accepted move and the drop event.
    ASSERT_TRUE(dragTo(*mime, centreOf(wife)));
    moc->deleteObject(dragged);
    QDropEvent event(centreOf(wife), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    // Gives a postponed title or editor the chance to appear before the checks that none did.
    QCoreApplication::processEvents();

    EXPECT_TRUE(wife->pictures().isEmpty());
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(NotificationCenter::defaultCenter().queuedCount(), 0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(CdDiagramDrop, TheBoxUnderTheDragIsFramedInBlueUntilTheDragLeaves)
{
    const auto mime = files(1);
    ASSERT_TRUE(dragTo(*mime, centreOf(wife)));
    ASSERT_TRUE(diagram->dragTarget());
    EXPECT_EQ(diagram->dragTarget()->person(), wife);
    // Copied, because the target is gone once the drag moves on, and the same spot is sampled
    // again at the end.
    const QRectF box = diagram->dragTarget()->rclBox();
    const QImage framed = saveScreenshot(diagram.get(), "diagram-picture-drag");
    // The middle of the left edge lies on the frame itself, clear of the corners and the box's
    // text.
    const QColor edge = framed.pixelColor(QPointF(box.left(), box.center().y()).toPoint());
    EXPECT_EQ(edge, QColor(Qt::blue)) << edge.name().toStdString();

    // Moving on to the background takes the frame away and refuses the drop there.
    QDragMoveEvent move(QPoint(diagram->width() - 3, diagram->height() - 3), Qt::CopyAction, mime.get(),
                        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram.get(), &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_FALSE(diagram->dragTarget());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(diagram.get(), &leave);
    // A fresh rendering, so this checks that the frame is no longer painted and not merely that
    // the target was reset.
    const QImage after = diagram->grab().toImage();
    EXPECT_NE(after.pixelColor(QPointF(box.left(), box.center().y()).toPoint()), QColor(Qt::blue));
    EXPECT_TRUE(wife->pictures().isEmpty());
}

} // namespace
