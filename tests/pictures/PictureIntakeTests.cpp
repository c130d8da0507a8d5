// Pictures pasted or dropped onto a person: what a clipboard offers, which files are taken, image data
// through the temporary folder, the picture record of this program, and files that cannot become pictures.

#include "PicturesFixture.h"

#include "pictures/PictureIntake.h"

#include "model/FTMocUndoManager.h"
#include "model/PicturePlist.h"
#include "model/UtilsPics.h"

#include <QMimeData>
#include <QUrl>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {
// Builds clipboard and drag data in memory, hands it to PictureIntake and follows it to the count
// offered, the pictures of a person, the files on disk and the alerts shown. Adding has three
// outcomes that the tests keep apart: no list when nothing usable was offered, an empty list when
// usable data failed and the reasons were told, and a list of the pictures added. The callback
// gets a line of text when pictures were added and stays silent in the other two cases. Each test
// opens its own database, so pictures and undo names start fresh.
class PictureIntakeTest : public PicturesFixture {
protected:
    // Image data without any file address, which makes the intake write a file of its own before
    // it can add a picture.
    static std::unique_ptr<QMimeData> imagePasted(const QImage& image)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setImageData(image);
        return mime;
    }
    // Higher than wide, unlike the fixture's 40 by 20 files, so this image is recognised by its
    // size when read back.
    static QImage anImage()
    {
        QImage img(30, 60, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        return img;
    }
};
}

TEST_F(PictureIntakeTest, WhatIsOfferedIsCountedAndTakenInOrder)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    // The upper case extension must be accepted like the lower case one, and a sound counts as a
    // picture here while a spreadsheet does not.
    const QString jpg = image("in/one.jpg"), png = image("in/two.PNG"), wav = file("in/three.wav", "RIFF"),
                  xls = file("in/sums.xls", "sheet");

    // Three accepted files and one other: three pictures, told in lower case.
    auto drop = filesDropped({ jpg, xls, png, wav });
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(*drop, moc.get()), 3);
    QStringList told;
    // Closes the undo group that creating the person may have opened, so the action name read
    // below belongs to the adding alone.
    moc->undoManager()->closeOpenGroups();
    auto added = PictureIntake::addPicturesFromPasteboard(*drop, ann, [&](const QString& t) { told << t; });
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 3);
    // The spreadsheet stood second in the drop; leaving it out must not disturb the order of the
    // others.
    EXPECT_EQ((*added)[0]->name(), "one");
    EXPECT_EQ((*added)[1]->name(), "two");
    EXPECT_EQ((*added)[2]->name(), "three");
    EXPECT_EQ(told, QStringList { "3 pictures added - drag & drop complete" });
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Add Picture " + ann->nameWithBirthAndDeathYears());
    EXPECT_TRUE((*added)[0]->originalPicture()) << "images get their thumbnail at once";
    EXPECT_FALSE((*added)[2]->originalPicture()) << "a sound has no image of its own";

    // Only files of other kinds: nothing usable, nothing said, and the undo action keeps its name.
    moc->undoManager()->closeOpenGroups();
    auto others = filesDropped({ xls });
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(*others, moc.get()), 0);
    told.clear();
    EXPECT_FALSE(PictureIntake::addPicturesFromPasteboard(*others, ann, [&](const QString& t) { told << t; }));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(moc->undoManager()->actionName(), "");

    // Nothing usable at all: no list, nothing said.
    QMimeData text;
    text.setText("hello");
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(text, moc.get()), 0);
    told.clear();
    EXPECT_FALSE(PictureIntake::addPicturesFromPasteboard(text, ann, [&](const QString& t) { told << t; }));
    EXPECT_TRUE(told.isEmpty());

    // While the database is being imported into, movies are not taken.
    const QString mov = file("in/clip.mov", "movie");
    auto movie = filesDropped({ mov });
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(*movie, moc.get()), 1);
    // The same data counts 1 before the flag is set and 0 after, so the refusal depends on the
    // database's state and not on the file.
    moc->setImportThreadIsActive(true);
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(*movie, moc.get()), 0);
    EXPECT_TRUE(PictureIntake::imageFilesInFilenamesPasteboard(*movie, moc.get()).isEmpty());
    moc->setImportThreadIsActive(false);
    // Being passed over is no failure: no alert was shown in the whole test.
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(PictureIntakeTest, APictureRecordIsTakenBeforeTheFilesBesideIt)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTPerson* bob = person(*moc, "Bob");
    FTPicture* original = FTPicture::initInMoc(moc.get(), image("in/family.png"), ann);
    original->setName("The family");
    original->setDate("1 Jan 1900");
    original->setNotes("On the steps");
    original->setTranscription("<p>Dear all</p>");
    original->setRclCut("{{1, 2}, {3, 4}}");

    QMimeData mime;
    // Two files and a record travel together. The record wins, so the count is 1 and the files are
    // ignored.
    mime.setUrls({ QUrl::fromLocalFile(image("in/other.png")), QUrl::fromLocalFile(image("in/third.png")) });
    PicturePlist::fromPicture(*original).writeTo(mime);
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(mime, moc.get()), 1);
    auto added = PictureIntake::addPicturesFromPasteboard(mime, bob);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 1);
    FTPicture* copy = added->first();
    // The new owner is the person pasted onto, although the record names Ann.
    EXPECT_EQ(copy->owner(), bob);
    // Both pictures name the same file, so pasting a record makes no second copy on disk.
    EXPECT_EQ(copy->filename(), original->filename());
    EXPECT_EQ(copy->name(), "The family");
    EXPECT_EQ(copy->date(), "1 Jan 1900");
    EXPECT_EQ(copy->notes(), "On the steps");
    EXPECT_EQ(copy->transcription(), "<p>Dear all</p>");

    // The record's own form: every key, read back; bytes that are not a record are refused.
    const PicturePlist record = PicturePlist::fromPicture(*original);
    EXPECT_EQ(record.owner, "Ann");
    EXPECT_EQ(record.cropRect, "{{1, 2}, {3, 4}}");
    // The picture is Ann's first, hence the number 1.
    EXPECT_EQ(record.seqNo, 1);
    const auto back = PicturePlist::fromCbor(record.toCbor());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->filename, record.filename);
    EXPECT_EQ(back->transcriptionData, record.transcriptionData);
    EXPECT_EQ(back->seqNo, 1);
    // Two kinds of refusal: bytes that are not valid CBOR, and valid CBOR that holds a plain
    // number instead of a record.
    EXPECT_FALSE(PicturePlist::fromCbor("not cbor"));
    EXPECT_FALSE(PicturePlist::fromCbor(QCborValue(42).toCbor()));
}

TEST_F(PictureIntakeTest, PastedImagesWaitInTheTemporaryFolderUnderASafeName)
{
    auto moc = newDatabase();
    const QString temp = UtilsPics::tempPicsDirectory();
    auto pasted = imagePasted(anImage());
    EXPECT_EQ(PictureIntake::numImageFilesInPasteboard(*pasted, moc.get()), 1);
    struct Case {
        QString name;
        QString file;
    };
    // The person's name becomes a file name: a slash turns into a bar, leading dots and line
    // breaks go, and 300 letters are cut to 100 before the extension. Where nothing is left, as
    // with two dots, the name falls back to TiffImage.
    const Case cases[] = {
        { "", "TiffImage.tiff" },
        { "A/B", "A|B.tiff" },
        { "../x", "|x.tiff" },
        { "..", "TiffImage.tiff" },
        { QString("Ann\nLee"), "AnnLee.tiff" },
        { QString(300, 'n'), QString(100, 'n') + ".tiff" },
    };
    for (const Case& c : cases) {
        const QStringList paths = PictureIntake::copyImageFilesFromPasteboard(*pasted, c.name, moc.get());
        ASSERT_EQ(paths.size(), 1) << c.name.toStdString();
        EXPECT_EQ(paths.first(), temp + "/" + c.file);
        EXPECT_TRUE(QFileInfo(paths.first()).isFile());
        // Reading the file back proves that it holds the whole image and not just a name on disk.
        EXPECT_EQ(QImage(paths.first()).size(), QSize(30, 60));
    }

    // People with such names get their pasted pictures, and the temporary folder is gone afterwards.
    for (const QString& name : { QString("A/B"), QString("../x") }) {
        FTPerson* p = person(*moc, name);
        auto added = PictureIntake::addPicturesFromPasteboard(*pasted, p);
        ASSERT_TRUE(added);
        ASSERT_EQ(added->size(), 1);
        // The slash at the end matters: without it a neighbouring folder whose name begins with
        // the same letters would pass too.
        EXPECT_TRUE(added->first()->filename().startsWith(picturesFolder() + "/")) << added->first()->filename().toStdString();
        // The temporary file was never chosen by the user, so it is not recorded as the original.
        EXPECT_TRUE(added->first()->originalFilename().isEmpty());
        EXPECT_TRUE(added->first()->originalPicture());
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
    // Seen from the pictures folder, "../x.tiff" would be this very path. Nothing may appear here,
    // outside that folder.
    EXPECT_FALSE(QFileInfo::exists(data() + "/x.tiff"));
    EXPECT_FALSE(QFileInfo::exists(data() + "/B.tiff"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// The copy's failure is told, and is all that is said: an empty list, which the caller adds nothing to, and no count.
TEST_F(PictureIntakeTest, APasteWhoseCopyFailsAddsNothingAndKeepsTheImage)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    // This is the path of picturesFolder(). With a plain file there, no folder can be made and
    // nothing can be copied below it.
    file("data/Pictures", "a file where the pictures folder should be");
    auto pasted = imagePasted(anImage());
    QStringList counted;
    const auto added = PictureIntake::addPicturesFromPasteboard(*pasted, ann, [&](const QString& t) { counted << t; });
    // The list exists but is empty, which tells the caller that the paste was handled and failed,
    // not that there was nothing to paste.
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->isEmpty());
    EXPECT_TRUE(counted.isEmpty());
    EXPECT_TRUE(ann->pictures().isEmpty());
    EXPECT_EQ(moc->count<FTPicture>(), 0);
    // After a successful paste the temporary folder is gone; here it has to stay, as it holds the
    // one file made from the clipboard.
    EXPECT_TRUE(QFileInfo(UtilsPics::tempPicsDirectory() + "/Ann.tiff").isFile()) << "the pasted image is kept";
    ASSERT_EQ(messages().size(), 1);
    EXPECT_THAT(messages()[0].toStdString(), HasSubstr("Unable to copy"));
}

TEST_F(PictureIntakeTest, FilesThatCannotBecomePicturesAreLeftOutWithTheirReasons)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    // A real JPEG to cut up: without its last 40 bytes the header still reads well, and the fault
    // shows at the end of the data.
    const QByteArray jpeg = imageBytes("JPG", 300, 200);
    QDir().mkpath(dir.path() + "/in/folder.jpg");
    // The link's target is never created, so the name is listed in the folder but cannot be
    // opened.
    ASSERT_TRUE(QFile::link(dir.path() + "/in/gone.png", dir.path() + "/in/dangling.png"));
    // The file to be enlarged must stay last, because the resize below finds it with last(). The
    // cut JPEG must stay first for the mixed drop at the end.
    const QStringList bad {
        file("in/truncated.jpg", jpeg.left(jpeg.size() - 40)),
        file("in/noise.png", "not a picture"),
        file("in/empty.jpg", ""),
        dir.path() + "/in/folder.jpg",
        dir.path() + "/in/dangling.png",
        file("in/huge.png", jpeg.left(64)),
    };
    // A picture's first bytes before nothing, to 2 GB (sparse: it costs no disk).
    ASSERT_TRUE(QFile::resize(bad.last(), qint64(2) << 30));
    // Saved first, so hasChanges() below can tell whether the failed drop touched the database.
    ASSERT_TRUE(moc->saveMoc());
    QStringList counted;
    auto added
        = PictureIntake::addPicturesFromPasteboard(*filesDropped(bad), ann, [&](const QString& t) { counted << t; });
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->isEmpty());
    EXPECT_TRUE(counted.isEmpty()) << "no count of none beside the reasons";
    EXPECT_TRUE(ann->pictures().isEmpty());
    EXPECT_EQ(moc->count<FTPicture>(), 0);
    EXPECT_FALSE(moc->hasChanges()) << "the person is as it was";
    // Six files fail but one alert is shown, and it carries all the reasons.
    ASSERT_EQ(messages().size(), 1);
    const QString told = messages()[0];
    for (const char* reason : { "truncated.jpg ends early", "noise.png is not a readable PNG picture", "empty.jpg is empty",
             "folder.jpg is a folder", "dangling.png cannot be read", "huge.png is 2.0 GB" })
        EXPECT_THAT(told.toStdString(), HasSubstr(reason));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    // A good file beside them is still taken.
    prompts.clear();
    added = PictureIntake::addPicturesFromPasteboard(*filesDropped({ bad[0], image("in/good.png") }), ann);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 1);
    EXPECT_EQ(added->first()->name(), "good");
    EXPECT_EQ(messages().size(), 1);
}
