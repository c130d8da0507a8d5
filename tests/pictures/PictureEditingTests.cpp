// What the picture editor does to a picture, on a real database with real files: choosing a file, the save rules
// and the undo action, turning, the preview stored as the thumbnail, the position among the owner's pictures, and
// files that give no image.

#include "PicturesFixture.h"

#include "pictures/PictureEditing.h"

#include "shell/AlertHooks.h"

#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/FTSource.h"
#include "model/UtilsPics.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Gives each test a fresh database with one person as owner, and records two side effects of the
// editor: alert beeps, and the owners named by "DefaultPictureChanged" notifications. Both hooks
// are shared objects that call back into the fixture, so they are set after the database exists
// and released before it goes.
class PictureEditingTest : public PicturesFixture {
protected:
    void SetUp() override
    {
        PicturesFixture::SetUp();
        moc = newDatabase();
        ann = person(*moc, "Ann Lee");
        // Ends any undo group left open by creating the owner, so that the edits of a test don't
        // join it.
        moc->undoManager()->closeOpenGroups();
        AlertHooks::shared().beep = [this] { ++beeps; };
        NotificationCenter::defaultCenter().addObserver(
            "DefaultPictureChanged", nullptr, [this](const Notification& n) { changedOwners << n.object; }, this);
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, while the notification center and the alert hooks
        // outlive it. Left in place, they would be called on a destroyed object during a later
        // test.
        NotificationCenter::defaultCenter().removeObserversOf(this);
        AlertHooks::shared().beep = nullptr;
        // The database goes before the base fixture is torn down; `ann` dangles from here on.
        moc.reset();
        PicturesFixture::TearDown();
    }
    // A saved picture of `owner` with its texts, as the user left it some time ago.
    FTPicture* savedPicture(const QString& file, FTManagedObject* owner, const QString& title = {})
    {
        FTPicture* p = FTPicture::initInMoc(moc.get(), image(file, 80, 40), owner);
        // A null title (the default) keeps the name the picture was created with. An empty one,
        // "", is not null and does clear the name, which the case without texts relies on.
        if (!title.isNull())
            p->setName(title);
        // Called for its effect, not its result: the thumbnail has to be stored before the save,
        // because tests read originalPicture()->data() straight afterwards and expect no unsaved
        // changes.
        p->thumbnailImage();
        EXPECT_TRUE(moc->saveMoc());
        // The open group is closed before the actions are removed, so creating the picture leaves
        // nothing to undo. Tests can then count undo actions and notifications from zero.
        moc->undoManager()->closeOpenGroups();
        moc->undoManager()->removeAllActions();
        changedOwners.clear();
        return p;
    }

    std::unique_ptr<FTMoc> moc;
    FTPerson* ann = nullptr;
    int beeps = 0;
    // Owners in the order they were notified, compared by address only and never dereferenced.
    QList<const void*> changedOwners;
};

TEST_F(PictureEditingTest, AFileForANewPictureAsksNothingAndTitlesItFromTheFileName)
{
    // With no picture given, the editor has no position to show until setFilename() creates the
    // picture.
    PictureEditing editing(ann, nullptr);
    EXPECT_EQ(editing.pictureNo(), "");
    ASSERT_TRUE(editing.setFilename(image("scans/my_file.jpg")));
    FTPicture* p = editing.picture();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_EQ(p->name(), "my file");
    EXPECT_EQ(p->owner(), ann);
    EXPECT_EQ(editing.pictureNo(), "1 of 1");
    EXPECT_EQ(editing.pictureSize(), "40 x 20 pixels");
    EXPECT_FALSE(editing.lastPreview().isNull());
    ASSERT_FALSE(changedOwners.isEmpty());
    // Only the last notification is compared, so choosing a file may post more than one.
    EXPECT_EQ(changedOwners.last(), ann);
    // A new picture keeps its "Add Picture" undo action.
    EXPECT_EQ(editing.closeCode(), 1);
    EXPECT_EQ(moc->undoManager()->undoActionName(), LocalizedString("AddPicture"));
}

TEST_F(PictureEditingTest, AnotherFileForAPictureWithTextsAsksToKeepThem)
{
    // One answer to the question and the texts expected afterwards. Answers are button positions:
    // 0 keeps the texts, 1 discards them.
    struct Case {
        int answer;
        const char* title;
        const char* date;
        const char* notes;
    };
    // Closed with Escape or the close box, the question keeps them.
    for (const Case& c : { Case { 0, "Wedding", "1 JAN 1900", "At the church" }, Case { 1, "new scan", "", "" },
             Case { ScriptedPrompts::kEscape, "Wedding", "1 JAN 1900", "At the church" } }) {
        // The answer is part of both file names, so the three rounds, which share one database,
        // don't use the same files.
        FTPicture* p = savedPicture(QStringLiteral("wedding%1.png").arg(c.answer), ann, "Wedding");
        p->setDate("1 JAN 1900");
        p->setNotes("At the church");
        p->setTranscription("<p>Married at St Mary's</p>");
        PictureEditing editing(ann, p);
        prompts.clear();
        // The answer is queued first, because the question is asked and answered inside
        // setFilename().
        prompts.answer(c.answer);
        ASSERT_TRUE(editing.setFilename(image(QStringLiteral("other/new_scan%1.png").arg(c.answer))));
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("Wedding"));
        EXPECT_EQ(prompts.records[0].buttons,
            QStringList({ LocalizedString("PictureEditorKeep"), LocalizedString("PictureEditorDiscard") }));
        // A discarded title is replaced by one made from the new file's name, which ends in the
        // answer: new_scan1.png gives "new scan1", hence the digit added to the expected title.
        EXPECT_EQ(p->name(), QString(c.title) + (c.answer == 1 ? QString::number(c.answer) : QString()));
        EXPECT_EQ(p->date(), c.date);
        EXPECT_EQ(p->notes(), c.notes);
        EXPECT_EQ(p->originalFilename(), "");
        // What was transcribed goes with the texts the user discards, and only then.
        EXPECT_EQ(p->transcriptionString().contains("Married at St Mary's"), c.answer != 1) << c.answer;
    }
    // Nothing to ask about: the transcription stays too.
    FTPicture* p = savedPicture("untitled.png", ann, "");
    // The title is empty and there is neither date nor notes, so a transcription alone does not
    // raise the question.
    p->setTranscription("<p>Dear Ann</p>");
    PictureEditing editing(ann, p);
    prompts.clear();
    ASSERT_TRUE(editing.setFilename(image("other/letter.png")));
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_EQ(p->name(), "letter");
    EXPECT_TRUE(p->transcriptionString().contains("Dear Ann"));
}

TEST_F(PictureEditingTest, AFileThatGivesNoImageIsRefusedAndChangesNothing)
{
    FTPicture* p = savedPicture("good.png", ann, "Good");
    const QString before = p->pictureDescription();
    PictureEditing editing(ann, p);
    EXPECT_FALSE(editing.setFilename(file("broken.jpg", "not a jpeg at all")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_THAT(messages()[0].toStdString(), HasSubstr("broken.jpg"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_EQ(p->pictureDescription(), before);
    // savedPicture() left the record saved, so this also catches a field that was written and then
    // put back.
    EXPECT_FALSE(p->hasChanges());
}

// A picture's first bytes before nothing, to 2 GB (sparse: it costs no disk), is no picture, scan or document: refused
// before anything changes, with its size.
TEST_F(PictureEditingTest, AFileLargerThanAnyPictureIsRefusedAndChangesNothing)
{
    FTPicture* p = savedPicture("good.png", ann, "Good");
    const QString before = p->pictureDescription();
    PictureEditing editing(ann, p);
    // The file begins with a real small PNG, so its length is the reason for the refusal, not
    // unreadable first bytes.
    const QString huge = file("huge.png", imageBytes("PNG", 8, 8));
    // The operand is widened before the shift: 2 << 30 is 2,147,483,648, one more than a 32-bit
    // int can hold.
    ASSERT_TRUE(QFile::resize(huge, qint64(2) << 30));
    EXPECT_FALSE(editing.setFilename(huge));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_THAT(messages()[0].toStdString(), HasSubstr("huge.png is 2.0 GB"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_EQ(p->pictureDescription(), before);
    EXPECT_FALSE(p->hasChanges());
}

TEST_F(PictureEditingTest, AFileWithNoImageReplacesTheOldThumbnailByTheIconOfItsKind)
{
    struct Case {
        const char* file;
        QSize thumbnail; // none when the kind has no icon
    };
    // None of these files holds an image, yet all are accepted: the extension decides. Three kinds
    // get an icon of 73 x 100, the last gets no thumbnail at all.
    for (const Case& c : { Case { "scan.pdf", QSize(73, 100) }, Case { "tune.wav", QSize(73, 100) },
             Case { "clip.mov", QSize(73, 100) }, Case { "sums.xls", QSize() } }) {
        SCOPED_TRACE(c.file);
        FTPicture* p = savedPicture(QStringLiteral("photo-%1.png").arg(c.file), ann);
        const QImage photo = p->thumbnailImage();
        PictureEditing editing(ann, p);
        ASSERT_TRUE(editing.setFilename(file(QStringLiteral("other/%1").arg(c.file), "not an image")));
        if (c.thumbnail.isValid()) {
            ASSERT_NE(p->originalPicture(), nullptr);
            const QImage icon = QImage::fromData(p->originalPicture()->data());
            EXPECT_EQ(icon.size(), c.thumbnail);
            EXPECT_EQ(editing.lastPreview(), icon);
        } else {
            EXPECT_EQ(p->originalPicture(), nullptr) << "left for Prebuild Thumbnails";
            EXPECT_TRUE(editing.lastPreview().isNull());
        }
        // Holds for both branches: whether or not there is an icon, the photo of the replaced file
        // must not stay on show.
        EXPECT_NE(editing.lastPreview(), photo);
        EXPECT_EQ(editing.closeCode(), 1);
        EXPECT_TRUE(moc->saveMoc());
    }
}

TEST_F(PictureEditingTest, AMalformedFileLeavesTheRecordAsItWas)
{
    FTPicture* p = savedPicture("photo.png", ann, "Photo");
    // Crop, rotation and sepia all get values other than their defaults, and are saved, so a reset
    // by the editor would show up below.
    p->setRclCut("{{2, 3}, {10, 8}}");
    p->setRotation(90);
    p->setTnSepia(0.5f);
    moc->saveMoc();
    const QByteArray thumbnail = p->originalPicture()->data();
    // Overwrites the picture's own file after the thumbnail was stored, so the stored thumbnail is
    // the only image left to display.
    TestSupport::writtenFile(p->filename(), "garbage");

    PictureEditing editing(ann, p);
    EXPECT_FALSE(editing.originalImageExists());
    EXPECT_FALSE(editing.loadError().isEmpty());
    EXPECT_FALSE(editing.rotateOriginalImage("+"));
    EXPECT_FALSE(editing.cropAll());
    EXPECT_EQ(editing.displayThumbnail(), QImage::fromData(thumbnail));
    EXPECT_EQ(editing.closeCode(), 0);
    EXPECT_EQ(p->rclCut(), "{{2, 3}, {10, 8}}");
    EXPECT_EQ(p->rotation(), 90);
    EXPECT_FLOAT_EQ(p->tnSepia(), 0.5f);
    EXPECT_EQ(p->originalPicture()->data(), thumbnail);
    EXPECT_FALSE(p->hasChanges());
    EXPECT_TRUE(changedOwners.isEmpty());
}

TEST_F(PictureEditingTest, ClosingWritesTheCropAndNamesOneUndoActionForTheWholeEdit)
{
    FTPicture* p = savedPicture("family.png", ann, "Family");
    {
        PictureEditing unchanged(ann, p);
        // A close code of 0 means nothing was changed, 1 that the edit changed the picture. An
        // unchanged close must not notify the owner either.
        EXPECT_EQ(unchanged.closeCode(), 0);
        EXPECT_TRUE(changedOwners.isEmpty());
    }
    PictureEditing editing(ann, p);
    editing.setRclCrop({ 4, 2, 20, 10 });
    // Passing false renders the crop without storing it. The 20 x 10 crop is enlarged until its
    // longer side is 100, giving 100 x 50.
    const QImage live = editing.displayThumbnail(false);
    EXPECT_EQ(live.size(), QSize(100, 50));
    EXPECT_NE(UtilsPics::tiffRepresentation(live), p->originalPicture()->data()); // shown, not stored
    editing.displayThumbnail();
    p->setName("Family 1920");
    EXPECT_EQ(editing.closeCode(), 1);
    EXPECT_EQ(UtilsPics::rectFromString(p->rclCut()), QRectF(4, 2, 20, 10));
    // Exactly one notification for the whole edit, although crop, thumbnail and name all changed.
    EXPECT_EQ(changedOwners, QList<const void*>{ ann });
    // The name is read when the editor closes, so the action carries the new title.
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Edit Picture - Family 1920");
    EXPECT_EQ(moc->undoManager()->undoCount(), 1);
    // A single undo has to bring back both the name and the crop, which was empty before the edit.
    moc->undoManager()->undo();
    EXPECT_EQ(p->name(), "Family");
    EXPECT_EQ(UtilsPics::rectFromString(p->rclCut()), QRectF());
}

TEST_F(PictureEditingTest, TurningStartsTheCropAfreshAndStoresTheTurnedThumbnail)
{
    FTPicture* p = savedPicture("wide.png", ann, "Wide"); // 80 × 40
    p->setRclCut("{{0, 0}, {10, 10}}");
    PictureEditing editing(ann, p);
    // The minus is the character U+2212, not the ASCII hyphen. It turns counter-clockwise and adds
    // 90 to the rotation.
    ASSERT_TRUE(editing.rotateOriginalImage("\u2212"));
    EXPECT_EQ(p->rotation(), 90);
    EXPECT_EQ(editing.rclCrop(), QRectF());
    EXPECT_EQ(editing.pictureSize(), "40 x 80 pixels");
    EXPECT_EQ(QImage::fromData(p->originalPicture()->data()).size(), QSize(50, 100));
    ASSERT_TRUE(editing.rotateOriginalImage("+"));
    ASSERT_TRUE(editing.rotateOriginalImage("+"));
    // Each "+" takes 90 away and the result wraps round: 90, then 0, then 270 rather than -90.
    EXPECT_EQ(p->rotation(), 270);
    EXPECT_EQ(editing.closeCode(), 1);
    EXPECT_EQ(UtilsPics::rectFromString(p->rclCut()), QRectF());
}

// A large JPEG is decoded for the screen at a quarter of its size; its own size, crops, thumbnails and the whole
// picture (decoded when a view is zoomed in) are still those of the file, turned as the picture is.
TEST_F(PictureEditingTest, ALargeJpegIsShownFromASmallerDecodeAndDecodedWholeWhenZoomedIn)
{
    FTPicture* p = FTPicture::initInMoc(moc.get(), image("large.jpg", 4800, 2400), ann);
    PictureEditing editing(ann, p);
    EXPECT_EQ(editing.pictureSize(), "4800 x 2400 pixels");
    // The reference is used again after the refused file and the turn, so the editor has to keep
    // the same pyramid object throughout.
    ImagePyramid& pyramid = editing.pyramid();
    double factor = 0;
    EXPECT_EQ(pyramid.levelFor(0.25, &factor).size(), QSize(1200, 600));
    EXPECT_DOUBLE_EQ(factor, 0.25);
    EXPECT_EQ(editing.displayThumbnail().size(), QSize(100, 50));
    // Crops are in pixels of the file, not of the smaller decode. Applied unscaled to the 1200 x
    // 600 decode, this one would cover the whole image and give a thumbnail of 100 x 50 instead of
    // 100 x 100.
    editing.setRclCrop(QRectF(0, 0, 2400, 2400)); // the red half
    const QImage red = editing.displayThumbnail();
    ASSERT_EQ(red.size(), QSize(100, 100));
    // The colours are tested against limits, not exact values, because JPEG compression shifts
    // them slightly.
    EXPECT_GT(qRed(red.pixel(50, 50)), 200);
    EXPECT_LT(qBlue(red.pixel(50, 50)), 60);

    // A file refused meanwhile leaves the picture shown as it was.
    EXPECT_FALSE(editing.setFilename(file("broken.jpg", "not a jpeg at all")));
    ASSERT_TRUE(editing.rotateOriginalImage("\u2212"));
    EXPECT_EQ(editing.pictureSize(), "2400 x 4800 pixels");
    EXPECT_EQ(pyramid.levelFor(0.5, &factor).size(), QSize(1200, 2400));
    EXPECT_DOUBLE_EQ(factor, 0.5);
    // Full scale is more than the reduced decode can supply, so this request makes the pyramid
    // decode the whole file, with the turn applied.
    const QImage& whole = pyramid.levelFor(1.0, &factor);
    EXPECT_EQ(whole.size(), QSize(2400, 4800));
    EXPECT_DOUBLE_EQ(factor, 1.0);
    // Turned counter-clockwise: the left (red) half is now at the bottom.
    EXPECT_GT(qRed(whole.pixel(1200, 4000)), 200);
    EXPECT_GT(qBlue(whole.pixel(1200, 800)), 200);
    EXPECT_EQ(pyramid.image().size(), QSize(2400, 4800));
}

TEST_F(PictureEditingTest, PositionNextAndPreviousAmongAPersonsPictures)
{
    FTPicture* first = savedPicture("one.png", ann, "One");
    FTPicture* second = savedPicture("two.png", ann, "Two");
    savedPicture("three.png", ann, "Three");
    PictureEditing editing(ann, second);
    EXPECT_EQ(editing.pictureNo(), "2 of 3");
    EXPECT_TRUE(editing.movePicture(-1));
    EXPECT_EQ(editing.picture(), first);
    EXPECT_EQ(editing.pictureNo(), "1 of 3");
    // At either end the move fails with a beep and the current picture stays.
    EXPECT_FALSE(editing.movePicture(-1));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(editing.movePicture(+1));
    EXPECT_TRUE(editing.movePicture(+1));
    EXPECT_EQ(editing.pictureNo(), "3 of 3");
    EXPECT_FALSE(editing.movePicture(+1));
    EXPECT_EQ(beeps, 2);
    // A picture left unchanged names no undo action.
    EXPECT_EQ(moc->undoManager()->undoCount(), 0);
}

TEST_F(PictureEditingTest, ASourcesPictureHasNoPositionAndDoesNotMove)
{
    FTSource* source = FTSource::initInMoc(moc.get());
    source->setTitle("Parish register");
    FTPicture* p = savedPicture("register.png", source, "Register");
    PictureEditing editing(source, p);
    EXPECT_EQ(editing.pictureNo(), "");
    EXPECT_THAT(editing.ownersName().toStdString(), HasSubstr("Parish register"));
    EXPECT_FALSE(editing.movePicture(+1));
    EXPECT_FALSE(editing.movePicture(-1));
    // Unlike the ends of a person's list, a source's picture refuses to move silently.
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(editing.picture(), p);
}

TEST_F(PictureEditingTest, ARefusedDateBlocksMovingAndClosing)
{
    savedPicture("one.png", ann, "One");
    FTPicture* second = savedPicture("two.png", ann, "Two");
    savedPicture("three.png", ann, "Three");
    // The middle picture has a neighbour on both sides, so only the date error can stop the move.
    PictureEditing editing(ann, second);
    editing.setDateError(true);
    EXPECT_FALSE(editing.movePicture(+1));
    EXPECT_FALSE(editing.closeCode());
    // One message for each refused call, in call order: moving and closing are worded differently.
    EXPECT_EQ(messages(),
        QStringList({ LocalizedString("PleaseCorrectDate"), LocalizedString("PleaseCorrectDateBeforeClosing") }));
    EXPECT_EQ(editing.picture(), second);
    editing.setDateError(false);
    // Clearing the flag is enough to allow closing, and the refused attempts left no change
    // behind.
    EXPECT_EQ(editing.closeCode(), 0);
}

}
