// Building the missing thumbnails of a database: which pictures need one, icons for sounds and documents, the
// batches and their saves, the estimate, stopping, and moving the thumbnails of an older database.

#include "PicturesFixture.h"
#include "ProgressiveJpeg.h"

#include "pictures/DecodeGate.h"
#include "pictures/ThumbnailBuilder.h"
#include "pictures/ThumbnailMover.h"

#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/UtilsPics.h"

#include "platform/HugePageScope.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <gmock/gmock.h>

#include <QFileInfo>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

using ::testing::HasSubstr;

namespace {
// Runs the thumbnail builder on small databases and watches it through its callbacks. A build goes
// from start() to createThumbnails(), which decodes on pool threads, attaches the results to their
// pictures, saves in batches and returns how many were made. The decoding callback runs on those
// threads and needs a lock when several may call it; the decode budget is static, so TearDown()
// resets it for the next test. The gate that shares out decode memory and the mover for thumbnails
// stored the old way are tested on their own as well.
class ThumbnailBuilderTest : public PicturesFixture {
protected:
    // `count` pictures of Ann's with image files and no thumbnails yet, saved.
    QList<FTPicture*> picturesWithoutThumbnails(FTMoc& moc, int count)
    {
        FTPerson* ann = person(moc, "Ann");
        QList<FTPicture*> out;
        for (int i = 0; i < count; ++i) {
            FTPicture* p = FTPicture::initInMoc(&moc, image(QString("in/p%1.png").arg(i), 60, 30), ann);
            out << p;
        }
        // Saved here so that a later hasChanges() speaks of the build and not of these insertions.
        EXPECT_TRUE(moc.saveMoc());
        return out;
    }
    void TearDown() override
    {
        ThumbnailBuilder::setDecodeBudget(0);
        PicturesFixture::TearDown();
    }
    // A TIFF of one colour, decoded whole.
    QString tiff(const QString& relative, QColor colour, int width, int height)
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(colour);
        // The lambda is called on the spot, so file() receives the finished bytes.
        return file(relative, [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The format is named because a buffer has no file extension to tell it.
            EXPECT_TRUE(img.save(&buffer, "TIFF"));
            return bytes;
        }());
    }
};
}

// Sets one picture that qualifies beside three that do not: one with a thumbnail, one whose file
// was deleted after it was added, and one whose file was never there.
TEST_F(ThumbnailBuilderTest, OnlyPicturesWithAFileAndNoThumbnailNeedOne)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTPicture* needs = FTPicture::initInMoc(moc.get(), image("in/a.png"), ann);
    FTPicture* has = FTPicture::initInMoc(moc.get(), image("in/b.png"), ann);
    has->setDefaultThumbnailImage();
    FTPicture* gone = FTPicture::initInMoc(moc.get(), image("in/c.png"), ann);
    QFile::remove(gone->filename());
    missingPicture(*moc, ann, {}, "/nowhere/d.png");
    ThumbnailBuilder builder(moc.get());
    EXPECT_EQ(builder.arrayOfPicsNeedingThumbnailsInMoc(), QList<FTPicture*> { needs });

    // A quarter of a second a picture, in whole seconds.
    EXPECT_THAT(ThumbnailBuilder::prebuildQuestion(4).toStdString(),
        HasSubstr("Prebuild 4 Thumbnails.\n\nEstimated time = 1 second"));
    // The fraction is cut off, not rounded: 3 × 0.25 = 0.75 gives 0, where 4 × 0.25 gives exactly
    // 1.
    EXPECT_THAT(ThumbnailBuilder::prebuildQuestion(3).toStdString(), HasSubstr("= 0 seconds"));
}

TEST_F(ThumbnailBuilderTest, TwentyFivePicturesAreSavedAfterTheTenthTheTwentiethAndAtTheEnd)
{
    auto moc = newDatabase();
    const QList<FTPicture*> pictures = picturesWithoutThumbnails(*moc, 25);
    ThumbnailBuilder builder(moc.get());
    QStringList told;
    QList<int> createdAtSave;
    builder.messageChanged = [&](const QString& t) { told << t; };
    // Called after a save, when the database has no changes left. Counting the records here gives
    // the running total at each save.
    builder.saved = [&] {
        EXPECT_FALSE(moc->hasChanges());
        createdAtSave << moc->count<FTOriginalPicture>();
    };
    // Closes the groups left open by adding the pictures, so that the undo checks at the end
    // concern the build.
    moc->undoManager()->closeOpenGroups();
    builder.start();
    EXPECT_EQ(builder.createThumbnails(pictures), 25);
    builder.finish();
    EXPECT_EQ(createdAtSave, (QList<int> { 10, 20, 25 }));
    // An opening line, one line after each full ten, and a summary. The last five pictures get a
    // save but no progress line of their own.
    ASSERT_EQ(told.size(), 4) << told.join("\n").toStdString();
    EXPECT_EQ(told[0], "Building thumbnails...");
    EXPECT_THAT(told[1].toStdString(), HasSubstr("10 of 25 thumbnails created. Time Remaining = "));
    EXPECT_THAT(told[2].toStdString(), HasSubstr("20 of 25 thumbnails created."));
    EXPECT_THAT(told[3].toStdString(), HasSubstr("25 of 25 thumbnails created in "));
    EXPECT_THAT(told[3].toStdString(), HasSubstr("(0 couldn't be created)"));
    for (FTPicture* p : pictures)
        EXPECT_EQ(p->thumbnailImage().size(), QSize(100, 50));
    EXPECT_FALSE(moc->undoManager()->canUndo()) << "nothing of the build is undone";
    // The build must leave undo registration on, or the user's next edits could not be undone.
    EXPECT_TRUE(moc->undoManager()->isUndoRegistrationEnabled());
    EXPECT_TRUE(builder.arrayOfPicsNeedingThumbnailsInMoc().isEmpty());
}

TEST_F(ThumbnailBuilderTest, AStopEndsTheBuildAfterTheCurrentPictureAndKeepsWhatWasMade)
{
    auto moc = newDatabase();
    const QList<FTPicture*> pictures = picturesWithoutThumbnails(*moc, 30);
    ThumbnailBuilder builder(moc.get());
    int made = 0;
    // Called repeatedly during the build, and here it serves as the user's Stop. Thumbnails are
    // added one at a time, so the count does reach exactly 13.
    builder.keepAlive = [&] {
        made = int(moc->count<FTOriginalPicture>());
        if (made == 13)
            builder.stop();
    };
    builder.start();
    EXPECT_EQ(builder.createThumbnails(pictures), 13);
    // Thirteen lies past the save at ten, so the last three were saved by the stop itself.
    EXPECT_FALSE(moc->hasChanges()) << "what was made is saved";
    // 30 pictures less the 13 made; a later build can take up the rest.
    EXPECT_EQ(builder.arrayOfPicsNeedingThumbnailsInMoc().size(), 17);

    // Not started, or nothing to do.
    ThumbnailBuilder idle(moc.get());
    // Without start() nothing is made, although 17 of these pictures still lack a thumbnail.
    EXPECT_EQ(idle.createThumbnails(pictures), 0);
    QStringList told;
    idle.messageChanged = [&](const QString& t) { told << t; };
    idle.start();
    EXPECT_EQ(idle.createThumbnails({}), 0);
    // The only message, so start() itself says nothing; an empty list gets this line in place of
    // the opening and the summary.
    EXPECT_EQ(told, QStringList { "All thumbnails are up to date." });
}

TEST_F(ThumbnailBuilderTest, LargePicturesAreDecodedWithinTheBudgetAndOneLargerThanItAlone)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    QList<FTPicture*> pictures;
    QList<QColor> colours;
    for (int i = 0; i < 14; ++i) {
        // Hues 25 degrees apart, from 0 to 325, give each picture a colour of its own, by which
        // its thumbnail is recognised below.
        const QColor colour = QColor::fromHsv(i * 25, 255, 220);
        const bool big = i == 6;
        pictures << FTPicture::initInMoc(
            moc.get(), tiff(QString("in/p%1.tif").arg(i), colour, big ? 1200 : 300, big ? 900 : 200), ann);
        colours << colour;
    }
    // A JPEG cut short: its header gives its size, its decode fails.
    const QByteArray jpeg = imageBytes("JPG", 300, 200);
    // Half of the bytes keeps the header, from which the decode size is estimated, but not the
    // whole image.
    FTPicture* cut = FTPicture::initInMoc(moc.get(), file("in/cut.jpg", jpeg.left(jpeg.size() / 2)), ann);
    // Put in at 9, behind the large picture, so pictures[6] is still the large one. The colours
    // get a placeholder at the same place to keep both lists in step.
    pictures.insert(9, cut);
    colours.insert(9, QColor());
    ASSERT_TRUE(moc->saveMoc());

    const qint64 small = UtilsPics::thumbnailDecodeBytes(pictures[0]->filename(), {});
    const qint64 big = UtilsPics::thumbnailDecodeBytes(pictures[6]->filename(), {});
    // Room for three small decodes at once but not for a fourth.
    const qint64 budget = small * 3 + small / 2;
    // The large picture has 1200 × 900 / (300 × 200) = 18 times the pixels of a small one. The
    // test means nothing unless it exceeds the whole budget.
    ASSERT_GT(big, budget);
    ASSERT_LT(UtilsPics::thumbnailDecodeBytes(cut->filename(), {}), budget);
    ThumbnailBuilder::setDecodeBudget(budget);

    ThumbnailBuilder builder(moc.get());
    QStringList decoded;
    std::mutex decodedLock;
    // Several workers may call this at once, hence the lock around the list.
    builder.decoding = [&](const QString& path) {
        const std::lock_guard lock(decodedLock);
        decoded << QFileInfo(path).fileName();
    };
    builder.start();
    EXPECT_EQ(builder.createThumbnails(pictures), 14);
    // Equal to the large decode to the byte: anything running beside it would have raised the peak
    // above that.
    EXPECT_EQ(builder.peakDecodeBytes(), big) << "the large picture was decoded, and alone";
    // Each thumbnail still goes to its own picture, whatever order the workers decoded them in.
    ASSERT_EQ(decoded.size(), 15);
    ASSERT_EQ(builder.failures().size(), 1);
    EXPECT_THAT(builder.failures()[0].toStdString(), HasSubstr("cut.jpg ends early"));
    EXPECT_FALSE(cut->originalPicture());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (pictures[i] == cut)
            continue;
        const QImage thumbnail = pictures[i]->thumbnailImage();
        ASSERT_FALSE(thumbnail.isNull()) << i;
        // The middle pixel stands for the picture. The rgb values are compared because a QColor
        // made from HSV does not equal one made from RGB, even for the same colour.
        EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2).rgb(), colours[i].rgb()) << i;
    }
}

// The largest decodes of a window are handed to the workers first; one worker makes the order its own.
TEST_F(ThumbnailBuilderTest, TheLargestDecodesOfAWindowGoFirst)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    QList<FTPicture*> pictures;
    // Areas of 8,000, 630,000 and 60,000 pixels, listed so that neither the given order nor its
    // reverse is the expected one.
    const QList<QSize> sizes { { 100, 80 }, { 900, 700 }, { 300, 200 } };
    for (qsizetype i = 0; i < sizes.size(); ++i)
        pictures << FTPicture::initInMoc(
            moc.get(), tiff(QString("in/p%1.tif").arg(i), Qt::red, sizes[i].width(), sizes[i].height()), ann);
    ASSERT_TRUE(moc->saveMoc());

    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool is shared by the whole process, so its thread count is kept and put back as soon as
    // the build returns, before the checks.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    ThumbnailBuilder builder(moc.get());
    QStringList decoded;
    // Needs no lock: the pool has one thread, and the list is read after the build.
    builder.decoding = [&](const QString& path) { decoded << QFileInfo(path).fileName(); };
    builder.start();
    const int made = builder.createThumbnails(pictures);
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(decoded, QStringList({ "p1.tif", "p2.tif", "p0.tif" }));
}

// A smaller decode that would fit beside the one running waits while a larger one waits for room, then follows it
// (it does not fit beside the larger one, so the order is the gate's alone).
TEST(DecodeGate, ALargerDecodeWaitingKeepsTheRoomFromSmallerOnes)
{
    // Of 100, 50 are taken at first. The large decode needs 60 and must wait (110). The small one
    // needs 45 and would fit (95), yet has to queue behind it. After the release the large one
    // enters, and 60 + 45 = 105 keeps the small one out until it is done.
    DecodeGate gate(100);
    gate.acquire(50);
    std::mutex orderLock;
    QStringList order;
    auto decode = [&](const char* name, qint64 bytes) {
        // The name and size are copied because they are parameters of a call that has returned by
        // the time the thread uses them.
        return std::thread([&, name, bytes] {
            // Holds the room until the end of the lambda. The name is added while it is held, so
            // the list shows the order in which the gate let them in.
            const DecodeReservation reserved(gate, bytes);
            const std::lock_guard lock(orderLock);
            order << name;
        });
    };
    auto waitFor = [&](qsizetype count) {
        return TestSupport::waitUntil([&] { return gate.waiting() == count; }, "the decodes to wait");
    };
    std::thread large = decode("large", 60);
    // The small decode may start only once the large one is known to wait; otherwise it could
    // rightly enter first.
    ASSERT_TRUE(waitFor(1));
    std::thread small = decode("small", 45);
    EXPECT_TRUE(waitFor(2)) << "the small decode took the room";
    // Gives back what the test itself took by hand, which is what lets the large decode in.
    gate.release(50);
    // Both threads have ended before the list is read, so reading it needs no lock.
    large.join();
    small.join();
    EXPECT_EQ(order, QStringList({ "large", "small" }));
}

namespace {
std::mutex gSwitchLock;
QList<bool> gSwitched;
// Stands in for the real switch: it notes whether huge pages were turned on or off and leaves the
// process setting alone.
void recordSwitch(HugePageScope::Reach reach)
{
    const std::lock_guard lock(gSwitchLock);
    gSwitched << (reach != HugePageScope::Reach::None);
}
}

// Only a decode of tens of megabytes asks the allocator for 2 MB pages, and the build leaves the setting as it was.
TEST_F(ThumbnailBuilderTest, OnlyLargeDecodesRunWithHugePages)
{
    auto moc = newDatabase();
    QList<FTPicture*> pictures = picturesWithoutThumbnails(*moc, 4);
    // At four bytes a pixel this is 4000 × 3000 × 4 = 48,000,000 bytes, enough to pass the
    // threshold asserted below.
    QImage scan(4000, 3000, QImage::Format_RGB32);
    scan.fill(Qt::darkCyan);
    pictures.insert(2, FTPicture::initInMoc(moc.get(), file("in/scan.jpg", progressiveJpeg(scan)), person(*moc, "Ann")));
    ASSERT_TRUE(moc->saveMoc());
    // The budget is set one byte below this figure, so the scan counts as larger than the budget
    // and no other decode shares its time.
    const qint64 large = UtilsPics::thumbnailDecodeBytes(pictures[2]->filename(), {});
    ASSERT_GE(large, ThumbnailBuilder::kHugePageDecodeBytes);
    ASSERT_LT(UtilsPics::thumbnailDecodeBytes(pictures[0]->filename(), {}), ThumbnailBuilder::kHugePageDecodeBytes);
    // The large one alone, so that what each decode sees is its own.
    ThumbnailBuilder::setDecodeBudget(large - 1);

    // The list is global and may hold entries from an earlier run of the test.
    gSwitched.clear();
    // Returns the switch that was installed, which is put back after the build.
    const HugePageScope::Switch real = HugePageScope::installSwitch(recordSwitch);
    ThumbnailBuilder builder(moc.get());
    std::mutex seenLock;
    QMap<QString, bool> seen;
    builder.decoding = [&](const QString& path) {
        const std::lock_guard lock(seenLock);
        // Read inside the decode, because the setting is off again by the time the build returns.
        seen[QFileInfo(path).fileName()] = HugePageScope::active();
    };
    builder.start();
    EXPECT_EQ(builder.createThumbnails(pictures), 5);
    EXPECT_FALSE(HugePageScope::active());
    HugePageScope::installSwitch(real);

    // Keyed by file name, so the order in which the workers took the files does not matter.
    const QMap<QString, bool> expected {
        { "p0.png", false }, { "p1.png", false }, { "scan.jpg", true }, { "p2.png", false }, { "p3.png", false } };
    EXPECT_EQ(seen, expected);
    // On once and off once: the four small decodes never touch the switch.
    EXPECT_EQ(gSwitched, QList<bool>({ true, false }));
}

TEST_F(ThumbnailBuilderTest, ADecodeThatThrowsIsOneFailureAndTheOtherPicturesAreStillMade)
{
    auto moc = newDatabase();
    const QList<FTPicture*> pictures = picturesWithoutThumbnails(*moc, 12);
    // One decode at a time: a decode that kept its memory would hold up all the others.
    ThumbnailBuilder::setDecodeBudget(UtilsPics::thumbnailDecodeBytes(pictures[0]->filename(), {}) * 3 / 2);
    ThumbnailBuilder builder(moc.get());
    // Throws on a worker thread, where an exception that got away would end the process; the build
    // has to turn it into a failure text. Lack of memory has its own wording, other exceptions
    // give their what().
    builder.decoding = [](const QString& path) {
        if (path.endsWith("/p3.png"))
            throw std::bad_alloc();
        if (path.endsWith("/p7.png"))
            throw std::runtime_error("the decoder broke");
    };
    builder.start();
    EXPECT_EQ(builder.createThumbnails(pictures), 10);
    // The failures stand in the order of the pictures.
    EXPECT_THAT(builder.failures(), ::testing::ElementsAre("p3.png cannot be read: there is not enough memory for it.",
                                                           "p7.png cannot be read: the decoder broke"));
    EXPECT_FALSE(pictures[3]->originalPicture());
    EXPECT_FALSE(pictures[7]->originalPicture());
    // The last picture lies behind both failures, so the build went on to the end and the failed
    // decodes gave their room back.
    EXPECT_TRUE(pictures[11]->originalPicture());
    EXPECT_FALSE(moc->hasChanges());
}

TEST_F(ThumbnailBuilderTest, AStopWhileADecodeHangsEndsTheBuild)
{
    auto moc = newDatabase();
    const QList<FTPicture*> pictures = picturesWithoutThumbnails(*moc, 12);
    // One and a half decodes' worth of room: while the first decode hangs, no second one fits, so
    // no thumbnail can be made.
    ThumbnailBuilder::setDecodeBudget(UtilsPics::thumbnailDecodeBytes(pictures[0]->filename(), {}) * 3 / 2);
    ThumbnailBuilder builder(moc.get());
    // The first file's decode does not end (a file on a server that went away) until the test lets it.
    const auto hang = std::make_shared<QSemaphore>();
    // The callback shares ownership of the semaphore, so it stays alive for as long as a copy of
    // the callback does.
    builder.decoding = [hang](const QString& path) {
        if (path.endsWith("/p0.png"))
            hang->acquire();
    };
    // The wait ends with the work or with the user's next event: each wait here is met by one (a click on the
    // window, a key), the twentieth a Stop.
    int waits = 0;
    // Each call but the twentieth queues an empty event, which ends the wait that follows; without
    // one, the wait would last as long as the hanging decode.
    builder.keepAlive = [&] {
        if (++waits == 20)
            builder.stop();
        else
            QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
    };
    builder.start();
    EXPECT_EQ(builder.createThumbnails(pictures), 0);
    // The stop takes effect at once, with no further wait, although the decode is still hanging.
    EXPECT_EQ(waits, 20);
    EXPECT_EQ(builder.arrayOfPicsNeedingThumbnailsInMoc().size(), 12);
    // The worker is let go and waited for before the test ends, so that it does not outlive the
    // builder and the database.
    hang->release();
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(ThumbnailBuilderTest, SoundsAndDocumentsGetIconsAndOtherKindsNone)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTPicture* sound = FTPicture::initInMoc(moc.get(), file("in/tune.wav", "RIFF"), ann);
    FTPicture* text = FTPicture::initInMoc(moc.get(), file("in/letter.txt", "Dear"), ann);
    FTPicture* sheet = FTPicture::initInMoc(moc.get(), file("in/sums.xls", "cells"), ann);
    FTPicture* broken = FTPicture::initInMoc(moc.get(), file("in/broken.jpg", "no jpeg"), ann);
    ThumbnailBuilder builder(moc.get());
    QStringList told;
    builder.messageChanged = [&](const QString& t) { told << t; };
    builder.start();
    // All four are listed, the spreadsheet too: the query asks for a file and a missing thumbnail,
    // not whether the kind can be shown.
    const QList<FTPicture*> pictures = builder.arrayOfPicsNeedingThumbnailsInMoc();
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_EQ(builder.createThumbnails(pictures), 2);
    EXPECT_THAT(told.last().toStdString(), HasSubstr("2 of 4 thumbnails created"));
    EXPECT_THAT(told.last().toStdString(), HasSubstr("(2 couldn't be created)"));

    for (FTPicture* p : { sound, text }) {
        ASSERT_TRUE(p->originalPicture()) << p->name().toStdString();
        EXPECT_EQ(p->rclCut(), "{{20, 2}, {88, 120}}");
        // The cut takes 88 × 120 out of the icon, and its longer side becomes 100: 88 × 100 / 120
        // = 73.3, so 73.
        EXPECT_EQ(p->thumbnailImage().size(), QSize(73, 100));
    }
    EXPECT_EQ(ThumbnailBuilder::iconPathFor(sound->filename()).section('/', -1), "iTunes-audible.png");
    // Neither the case of the extension nor a trailing " alias" hinders the match.
    EXPECT_EQ(ThumbnailBuilder::iconPathFor("/a/clip.MOV alias").section('/', -1), "iTunes-movie.png");
    EXPECT_EQ(ThumbnailBuilder::iconPathFor("/a/b.rtfd").section('/', -1), "rtf.png");
    EXPECT_EQ(ThumbnailBuilder::iconPathFor("/a/b.doc").section('/', -1), "rtf.png");
    EXPECT_EQ(ThumbnailBuilder::iconPathFor("/a/b.html").section('/', -1), "html.png");
    EXPECT_EQ(ThumbnailBuilder::iconPathFor("/a/b.pdf").section('/', -1), "txt.png");
    // An empty path means there is no icon for this kind, and such a picture counts as a failure
    // in the build.
    EXPECT_EQ(ThumbnailBuilder::iconPathFor("/a/b.xls"), "");
    EXPECT_FALSE(sheet->originalPicture());
    EXPECT_FALSE(broken->originalPicture());
    EXPECT_EQ(broken->rclCut(), "{{0, 0}, {0, 0}}") << "a picture without thumbnail is left as it was";
    // One for the spreadsheet, which has no icon, and one for the JPEG that cannot be read.
    ASSERT_EQ(builder.failures().size(), 2);
    EXPECT_THAT(builder.failures().join("\n").toStdString(), HasSubstr("broken.jpg is not a readable JPG picture"));
}

TEST_F(ThumbnailBuilderTest, StoredThumbnailsOfAnOlderDatabaseMoveToTheirOwnRecords)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    QList<FTPicture*> old;
    for (int i = 0; i < 205; ++i) {
        // These files do not exist, so the data found in the records at the end can only come from
        // the stored thumbnails.
        FTPicture* p = missingPicture(*moc, ann, QString("/old/%1.jpg").arg(i));
        // Each holds its own number, so data moved to the wrong picture would be noticed.
        p->setThumbNailImageData(QByteArray("tiff-") + QByteArray::number(i));
        old << p;
    }
    // One already has a record: it is filled, not doubled.
    old[3]->setOriginalPicture(moc->insertObject<FTOriginalPicture>());
    ASSERT_TRUE(moc->saveMoc());
    // Empties the undo stack, so that the last check tells whether the move itself left something
    // to undo.
    moc->undoManager()->removeAllActions();
    ThumbnailMover mover(*moc, old);
    QList<int> steps;
    mover.progressChanged = [&](int done) { steps << done; };
    EXPECT_EQ(mover.moveAllThumbnails(), 205);
    // Progress comes after each hundred and once more for the remaining five.
    EXPECT_EQ(steps, (QList<int> { 100, 200, 205 }));
    EXPECT_FALSE(moc->hasChanges());
    // 205 and not 206, because the record that picture 3 already had was used.
    EXPECT_EQ(moc->count<FTOriginalPicture>(), 205);
    EXPECT_EQ(old[3]->originalPicture()->data(), "tiff-3");
    EXPECT_EQ(old[204]->originalPicture()->data(), "tiff-204");
    // The old field is emptied as the data moves, so no thumbnail is stored twice.
    EXPECT_EQ(moc->count<FTPicture>([](const FTPicture* p) { return !p->isNil(Key("thumbNailImageData")); }), 0);
    EXPECT_FALSE(moc->undoManager()->canUndo());
}
