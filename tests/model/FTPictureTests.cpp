// Pictures: creation for people and sources, where the file is placed (copies, numbered names, links), paths
// under older data folders, file kinds, thumbnails, enhancements, descriptions and citations.

#include "FilesNamed.h"
#include "FullDisk.h"
#include "ModelFixture.h"

#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelFlags.h"
#include "model/UtilsPics.h"

#include "platform/UserDefaults.h"
#include "platform/store/UndoStep.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace {
// Checks how a picture record is made for a person or a source, and what becomes of its file on
// disk. The tests follow the path of a picked file: a small file is written, FTPicture::initInMoc
// makes the record and places the file as a copy or a link in data/Pictures, and the record, the
// folder and the messages to the user are then read back. Whether a home file is copied or linked
// hangs on one shared setting, which the fixture clears around each test, so a test that wants
// copies turns it on before making its pictures. Further tests cover what hangs from the record:
// thumbnail, enhancements, description and citations. Tests that look at undo close the open
// groups first, so that the step they read holds only the call under test.
class FTPictureTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The setting lives in the shared defaults, not in the test's database, so a value left by
        // another run would decide between copy and link here.
        UserDefaults::standard().removeObject("alwaysCopyToPicturesFolder");
    }
    void TearDown() override
    {
        UserDefaults::standard().removeObject("alwaysCopyToPicturesFolder");
        // This flag is a global and outlives the test; left on, it would make pictures of later
        // tests cite the active source.
        gMergeFromAnotherDatabase = false;
        ModelFixture::TearDown();
    }

    static void alwaysCopy(bool on) { UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", on); }
    // The program's own pictures folder for these tests; a file written here through file() counts
    // as already placed.
    QString picturesFolder() const { return dir.path() + "/data/Pictures"; }

    // A file with the given contents; folders are made as needed.
    QString file(const QString& relative, const QByteArray& contents, const QString& root = {})
    {
        const QString path = (root.isEmpty() ? dir.path() : root) + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return path;
    }
    // A PNG of the given size: the left half red, the right half blue.
    QString image(const QString& relative, int width, int height)
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is saved.
        QPainter(&img).fillRect(0, 0, width / 2, height, Qt::red);
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        // The format is named, so the contents are PNG whatever extension the path has; PNG loses
        // nothing, so the colours can be compared exactly.
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    FTPerson* person(FTMoc& moc, const QString& name)
    {
        auto* p = moc.insertObject<FTPerson>();
        p->setName(name);
        return p;
    }
    QStringList picturesFolderEntries() const
    {
        // QDir::System also lets in links whose target is gone. The order is by name with capitals
        // first, so README comes before photo.jpg, and a folder that does not exist gives an empty
        // list.
        return QDir(picturesFolder()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

};
}

// The title is taken from the file name, the order number from the owner's other pictures, and the
// numeric id from a counter kept for the whole database.
TEST_F(FTPictureTest, NewPicturesAreTitledOrderedAndNumbered)
{
    auto moc = newDatabase();
    // With the counter at 9 the first picture must get 10, which shows that the id comes from the
    // stored counter and not from counting pictures.
    moc->modelDefaults()->setMaxPictureId(9);
    FTPerson* ann = person(*moc, "Ann");
    // Ends the group that holds Ann's creation, so the action name read below belongs to adding
    // the picture.
    moc->undoManager()->closeOpenGroups();

    FTPicture* first = FTPicture::initInMoc(moc.get(), file("scans/My_Family_1900.jpg", "1"), ann);
    ASSERT_TRUE(first);
    EXPECT_EQ(moc->undoManager()->actionName(), "Add Picture");
    // Underscores become spaces and the extension goes. Only the last extension is cut:
    // wedding.v2.png below keeps its ".v2".
    EXPECT_EQ(first->name(), "My Family 1900");
    EXPECT_EQ(first->owner(), ann);
    EXPECT_EQ(first->source(), nullptr);
    EXPECT_EQ(first->seqNo(), 1);
    EXPECT_EQ(ann->defaultPicture(), first);
    EXPECT_EQ(first->numericId(), 10);
    EXPECT_EQ(first->rclCut(), "{{0, 0}, {0, 0}}");
    EXPECT_EQ(first->transcription(), "");

    FTPicture* second = FTPicture::initInMoc(moc.get(), file("scans/wedding.v2.png", "2"), ann);
    EXPECT_EQ(second->name(), "wedding.v2");
    EXPECT_EQ(second->seqNo(), 2);
    EXPECT_EQ(second->numericId(), 11);
    EXPECT_EQ(ann->defaultPicture(), first) << "only the first becomes the default";

    // Pictures parked at very high numbers are not counted.
    FTPerson* bob = person(*moc, "Bob");
    FTPicture* parked = FTPicture::initInMoc(moc.get(), "", bob);
    // Without a path there is no file name to make a title from, and the title is a single space,
    // not an empty string.
    EXPECT_EQ(parked->name(), " ");
    parked->setSeqNo(1000000);
    // A picture becomes the default when its owner has none, not when it is the owner's first;
    // clearing the default lets bobs take it though parked is there.
    bob->setDefaultPicture(nullptr);
    FTPicture* bobs = FTPicture::initInMoc(moc.get(), "", bob);
    // Were the parked picture counted, this would be 1000001.
    EXPECT_EQ(bobs->seqNo(), 1);
    EXPECT_EQ(bob->defaultPicture(), bobs);

    // The underscore at the end is needed because register is a reserved word in C++.
    FTSource* register_ = FTSource::initInMoc(moc.get());
    FTPicture* page = FTPicture::initInMoc(moc.get(), file("scans/page.png", "3"), register_);
    EXPECT_EQ(page->source(), register_);
    EXPECT_EQ(page->owner(), nullptr);
    EXPECT_EQ(page->seqNo(), 1);

    moc->setImportThreadIsActive(true);
    // During an import a picture gets no number from the counter: its id stays 0.
    EXPECT_EQ(FTPicture::initInMoc(moc.get(), "", ann)->numericId(), 0);
    moc->setImportThreadIsActive(false);
    // The five pictures made outside the import took 10 to 14 (first, second, parked, bobs, page);
    // the imported one used up none.
    EXPECT_EQ(moc->modelDefaults()->maxPictureId(), 14);
}

// The owner is checked before a record is made or a file placed, so a refusal has nothing to clean
// up.
TEST_F(FTPictureTest, AnOwnerThatIsNeitherPersonNorSourceAddsNothing)
{
    auto moc = newDatabase();
    auto other = newDatabase("Other.RezUdu");
    ASSERT_TRUE(moc->saveMoc());
    auto* event = static_cast<FTEvent*>(moc->insertObject("OtherPersonalEvent"));
    const QString path = file("a.jpg", "x");
    const int before = moc->count<FTPicture>();

    EXPECT_EQ(FTPicture::initInMoc(moc.get(), path, event), nullptr);
    EXPECT_EQ(FTPicture::initInMoc(moc.get(), path, nullptr), nullptr);
    // Being a person is not enough: one that belongs to another database is refused like a wrong
    // kind of object.
    EXPECT_EQ(FTPicture::initInMoc(moc.get(), path, person(*other, "Elsewhere")), nullptr);
    EXPECT_EQ(moc->count<FTPicture>(), before) << "no ownerless record is left behind";
    // One message for each of the three calls; a null owner is told in the same words as a wrong
    // one.
    EXPECT_EQ(messages(), QStringList(3, "A picture can only be added to a person or a source."));
    EXPECT_TRUE(picturesFolderEntries().isEmpty()) << "nor any file placed";
}

// A source holds one picture. Whatever way it is given another one (a new picture, one taken from another
// source, by key, or none), the picture it held goes: no picture is ever left with neither a person nor a source,
// and taking away a picture's only owner is refused. Undo brings the old state back.
TEST_F(FTPictureTest, ASourceGivenAnotherPictureLeavesNoPictureOfNobody)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTSource* census = FTSource::initInMoc(moc.get());
    FTSource* letters = FTSource::initInMoc(moc.get());
    // These paths lead to no file, so the test is about records and their owners only, and nothing
    // is placed on disk.
    FTPicture* page = FTPicture::initInMoc(moc.get(), "/elsewhere/page.jpg", census);
    FTPicture* letter = FTPicture::initInMoc(moc.get(), "/elsewhere/letter.jpg", letters);
    FTPicture* portrait = FTPicture::initInMoc(moc.get(), "/elsewhere/ann.jpg", ann);
    ASSERT_TRUE(moc->saveMoc());
    // Ends the setup's undo group, so that undoing a row's change cannot take back the three
    // pictures with it.
    moc->undoManager()->closeOpenGroups();
    const auto ownerless = [&] {
        return moc->count<FTPicture>([](const FTPicture* p) { return !p->owner() && !p->source(); });
    };
    const int pictures = moc->count<FTPicture>();

    // The rows run in order on the same database, so each relies on the row before it having been
    // undone. There are three pictures to start with: when the census takes the letter, its old
    // page is deleted and two are left.
    const struct {
        const char* what;
        std::function<void()> change;
        // A function, not a pointer, because it is called after the change. The new picture of the
        // first row does not exist when the table is built, so that row rests on the count: one
        // picture goes, one comes, three remain.
        std::function<FTPicture*()> censusPicture; // what the census holds afterwards
        int picturesAfter;
    } cases[] = {
        { "a new picture of the source",
            [&] { FTPicture::initInMoc(moc.get(), "/elsewhere/page2.jpg", census); },
            [&] { return census->picture(); }, pictures },
        { "another source's picture", [&] { census->setPicture(letter); }, [&] { return letter; }, pictures - 1 },
        { "another source's picture, by key", [&] { census->setValueForKey("picture", ManagedObject::toVariant(letter)); },
            [&] { return letter; }, pictures - 1 },
        { "the picture given its new source", [&] { letter->setSource(census); }, [&] { return letter; },
            pictures - 1 },
        { "no picture", [&] { census->setPicture(nullptr); }, [] { return nullptr; }, pictures - 1 },
        { "the picture's source taken away", [&] { page->setSource(nullptr); }, [&] { return page; }, pictures },
        { "the person's picture's owner taken away", [&] { portrait->setOwner(nullptr); }, [&] { return page; },
            pictures },
        { "the picture taken from the person", [&] { ann->removePicturesObject(portrait); }, [&] { return page; },
            pictures },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of steps before the change tells a change that was made from one that was
        // refused. Undoing after a refusal would take back a step of the setup instead.
        const int steps = moc->undoManager()->undoCount();
        c.change();
        // The change is still in an open group; closing it makes it a step of its own that is
        // counted and can be undone.
        moc->undoManager()->closeOpenGroups();
        EXPECT_EQ(census->picture(), c.censusPicture());
        EXPECT_EQ(ownerless(), 0);
        EXPECT_EQ(moc->count<FTPicture>(), c.picturesAfter);
        EXPECT_EQ(portrait->owner(), ann);
        if (moc->undoManager()->undoCount() > steps) { // a refusal leaves nothing to undo
            // The answer must be waiting before undo() runs, as the question is asked during that
            // call.
            prompts.answer(0);                            // "Undo: ...?" Yes
            moc->undoManager()->undo();
        }
        EXPECT_EQ(census->picture(), page);
        // Undo brings back the same object, so the pointer taken at the start is valid for the
        // next row.
        EXPECT_FALSE(page->isDeleted());
        EXPECT_EQ(letters->picture(), letter);
        EXPECT_EQ(moc->count<FTPicture>(), pictures);
    }
    ASSERT_TRUE(moc->saveMoc());
}

// A copy looks for its name in turn: the plain name, then _1, _2 and so on. It stops at the first
// name that is free or already holds the same contents.
TEST_F(FTPictureTest, CopiesTakeNumberedNamesAndEqualFilesAreReused)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    struct Case {
        QString chosen;
        QString placed;
    };
    // All the chosen files are written while this table is built, but they are placed one by one
    // in its order, and the expected names depend on the rows before. The file from d holds "two":
    // it differs from photo.jpg, equals photo_1.jpg and takes that one. A name without an
    // extension gets its number at the end.
    const Case cases[] = {
        {file("a/photo.jpg", "one"), "photo.jpg"},
        {file("b/photo.jpg", "two"), "photo_1.jpg"},
        {file("c/photo.jpg", "three"), "photo_2.jpg"},
        {file("d/photo.jpg", "two"), "photo_1.jpg"}, // the same contents as b's: no new copy
        {file("e/photo.jpg", "one"), "photo.jpg"},
        {file("a/README", "r1"), "README"},
        {file("b/README", "r2"), "README_1"},
    };
    for (const Case& c : cases) {
        FTPicture* p = FTPicture::initInMoc(moc.get(), c.chosen, ann);
        EXPECT_EQ(p->filename(), picturesFolder() + "/" + c.placed) << c.chosen.toStdString();
        // The path the user chose is remembered even when the file used is a copy made for another
        // picture.
        EXPECT_EQ(p->originalFilename(), c.chosen);
        EXPECT_FALSE(QFileInfo(p->filename()).isSymLink());
    }
    // Seven files were chosen and five are stored, as two had contents that were there already.
    EXPECT_EQ(picturesFolderEntries(),
              (QStringList {"README", "README_1", "photo.jpg", "photo_1.jpg", "photo_2.jpg"}));
    QFile copy(picturesFolder() + "/photo_2.jpg");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "three");
    EXPECT_TRUE(messages().isEmpty());
}

// The copy setting is off throughout, so the copies made here come from where the files lie and
// not from the setting.
TEST_F(FTPictureTest, FilesOutsideTheHomeFolderAndPastedFilesAreCopied)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    QTemporaryDir outside(QDir::tempPath() + "/kinloom-outside-XXXXXX"); // not under the tests' home folder
    // The test means nothing if the temporary folder lies under the home folder, since the file
    // would then be linked.
    ASSERT_FALSE(outside.path().startsWith(QDir::homePath() + "/"));

    FTPicture* p = FTPicture::initInMoc(moc.get(), file("card.jpg", "card", outside.path()), ann);
    EXPECT_EQ(p->filename(), picturesFolder() + "/card.jpg");
    EXPECT_EQ(p->originalFilename(), outside.path() + "/card.jpg");

    // A pasted image waits in the temporary folder, which is emptied later: only the copy is remembered.
    FTPicture* pasted = FTPicture::initInMoc(moc.get(), file("data/tempPicsDir/TiffImage.tiff", "tiff"), ann);
    EXPECT_EQ(pasted->filename(), picturesFolder() + "/TiffImage.tiff");
    // Null and not merely empty: no original path was recorded at all.
    EXPECT_TRUE(pasted->originalFilename().isNull());

    // The link maker refuses both kinds of file.
    EXPECT_EQ(FTPicture::createAliasLinkInPicturesDirectory(outside.path() + "/card.jpg"), outside.path() + "/card.jpg");
    // Exactly one message, so the two copies made before this call were silent.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("support@kinloom.org")) << messages()[0].toStdString();
}

TEST_F(FTPictureTest, HomeFilesAndMoviesAreLinked)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");

    // Without "alwaysCopyToPicturesFolder" a file in the home folder is linked.
    const QString photo = file("albums/photo.jpg", "photo");
    FTPicture* p = FTPicture::initInMoc(moc.get(), photo, ann);
    // The link's name is the full file name followed by " alias", so the extension is no longer at
    // the end and code that judges a file by its name has to look past that suffix.
    EXPECT_EQ(p->filename(), picturesFolder() + "/photo.jpg alias");
    EXPECT_EQ(QFileInfo(p->filename()).symLinkTarget(), photo);
    EXPECT_EQ(p->originalFilename(), photo);

    // A movie is linked even when files are always copied.
    alwaysCopy(true);
    const QString movie = file("clips/holiday.mov", "movie one");
    FTPicture* clip = FTPicture::initInMoc(moc.get(), movie, ann);
    EXPECT_EQ(clip->filename(), picturesFolder() + "/holiday.mov alias");
    EXPECT_EQ(QFileInfo(clip->filename()).symLinkTarget(), movie);
    EXPECT_TRUE(clip->isMovie());

    // The same movie again reuses its link; another movie of that name gets a numbered one.
    EXPECT_EQ(FTPicture::initInMoc(moc.get(), movie, ann)->filename(), picturesFolder() + "/holiday.mov alias");
    const QString otherMovie = file("more/holiday.mov", "movie two");
    FTPicture* other = FTPicture::initInMoc(moc.get(), otherMovie, ann);
    // The number goes before the extension, not after " alias", so the kind of the file can still
    // be read from the name.
    EXPECT_EQ(other->filename(), picturesFolder() + "/holiday_1.mov alias");
    EXPECT_EQ(QFileInfo(other->filename()).symLinkTarget(), otherMovie);

    // A linked image reads through its link.
    alwaysCopy(false);
    FTPicture* linkedImage = FTPicture::initInMoc(moc.get(), image("albums/real.png", 20, 10), ann);
    EXPECT_EQ(linkedImage->filename(), picturesFolder() + "/real.png alias");
    EXPECT_TRUE(linkedImage->isImageFile());
    // A small image is enlarged: 20 by 10 becomes 100 by 50, with the proportions kept.
    EXPECT_EQ(linkedImage->thumbnailImage().size(), QSize(100, 50));

    // A file already in the pictures folder is used where it is.
    const QString inside = file("data/Pictures/scan.png", "scan");
    EXPECT_EQ(FTPicture::createAliasLinkInPicturesDirectory(inside), inside);
    // Three pictures show the two movies, but there are only two links for them.
    EXPECT_EQ(picturesFolderEntries(),
              (QStringList {"holiday.mov alias", "holiday_1.mov alias", "photo.jpg alias", "real.png alias", "scan.png"}));
    EXPECT_TRUE(messages().isEmpty());
}

// A file whose name has no extension, of a kind a GEDCOM file's form gives: its link or copy in the pictures folder
// takes the kind as its extension, by which the program knows a picture; a name with one keeps it.
TEST_F(FTPictureTest, AFileWithoutAnExtensionIsPlacedUnderTheKindItIsGiven)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    const QString portrait = image("albums/portrait.png", 20, 10);
    // The contents are still PNG, but the name no longer says so; without the given kind the
    // program could not tell that this is an image.
    ASSERT_TRUE(QFile::rename(portrait, dir.path() + "/albums/portrait"));
    // The record is made without a file first, as the kind can only be passed through
    // setFileOfKind.
    FTPicture* linked = FTPicture::initInMoc(moc.get(), QString(), ann);
    linked->setFileOfKind(dir.path() + "/albums/portrait", "png");
    EXPECT_EQ(linked->filename(), picturesFolder() + "/portrait.png alias");
    EXPECT_EQ(QFileInfo(linked->filename()).symLinkTarget(), dir.path() + "/albums/portrait");
    // The extension is added to the placed name only; the original path stays as the file is
    // really called.
    EXPECT_EQ(linked->originalFilename(), dir.path() + "/albums/portrait");
    EXPECT_TRUE(linked->isImageFile());
    EXPECT_EQ(linked->thumbnailImage().size(), QSize(100, 50));

    QTemporaryDir outside(QDir::tempPath() + "/kinloom-outside-XXXXXX");
    // A file outside the home folder is copied and not linked, so this covers the other way of
    // placing with the same rule.
    ASSERT_TRUE(QFile::copy(dir.path() + "/albums/portrait", outside.path() + "/scan"));
    FTPicture* copied = FTPicture::initInMoc(moc.get(), QString(), ann);
    copied->setFileOfKind(outside.path() + "/scan", "png");
    EXPECT_EQ(copied->filename(), picturesFolder() + "/scan.png");
    EXPECT_TRUE(copied->isImageFile());

    FTPicture* named = FTPicture::initInMoc(moc.get(), QString(), ann);
    // The given kind disagrees with the name on purpose: the extension in the name wins and no
    // "jpg" is added.
    named->setFileOfKind(image("albums/card.png", 4, 4), "jpg");
    EXPECT_EQ(named->filename(), picturesFolder() + "/card.png alias");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FTPictureTest, MissingFilesKeepTheChosenPathAndFailedCopiesAreTold)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    const QString gone = dir.path() + "/nowhere/lost.jpg";
    FTPicture* p = FTPicture::initInMoc(moc.get(), gone, ann);
    // The placed path is empty, and only the original path tells which file was meant. The title
    // is still made from it.
    EXPECT_TRUE(p->filename().isEmpty());
    EXPECT_EQ(p->originalFilename(), gone);
    EXPECT_EQ(p->name(), "lost");
    EXPECT_FALSE(QFileInfo::exists(picturesFolder() + "/lost.jpg alias"));

    EXPECT_EQ(FTPicture::copyPictureFile("", picturesFolder()), "");
    // A source that is missing comes back unchanged, just as after a failed copy, so the returned
    // path alone does not prove that a copy was made.
    EXPECT_EQ(FTPicture::copyPictureFile(gone, picturesFolder()), gone);
    // A copy that fails says why, in the system's words: no folder to copy into, a disk that is full.
    const QString real = file("pic.png", QByteArray(8192, 'p'));
    const QString full = dir.path() + "/full";
    const struct {
        QString folder;
        const char* size; // of the disk mounted there, full; none where there is no disk of its own
        int error;
    } cases[] = { { dir.path() + "/no-such-folder", nullptr, ENOENT }, { full, "size=64k", ENOSPC } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // The disk belongs to one row and must last until the end of it, because the last check
        // looks for a leftover file on it.
        std::optional<FullDisk> disk;
        if (c.size) {
            disk.emplace(c.folder, c.size);
            ASSERT_TRUE(disk->made()) << disk->error().toStdString();
            disk->fill();
        }
        // Drops the message of the row before, so that the count below is of this row's copy
        // alone.
        prompts.clear();
        EXPECT_EQ(FTPicture::copyPictureFile(real, c.folder), real);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0], "Unable to copy " + real + " to " + c.folder + "/pic.png\n\nReason: "
                + QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_TRUE(FilesNamed::faultsIn(messages()[0]).isEmpty()) << messages()[0].toStdString();
        // A failed copy leaves no partial file under the final name; one left there would take up
        // the name for the next copy.
        EXPECT_FALSE(QFileInfo::exists(c.folder + "/pic.png"));
    }
}

// A file larger than any picture, scan or document needs is never placed, nor one whose copy the disk of the pictures
// folder has no room for: the user is told why, with the sizes, and the picture keeps the path as a missing file's,
// with nothing begun in the pictures folder. A movie may be any length; a link needs no room.
TEST_F(FTPictureTest, AFileLargerThanAnyPictureOrTheRoomForItsCopyIsNotPlaced)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    // A picture's name before nothing, sparse: it costs no disk.
    const auto hollow = [&](const QString& relative, qint64 size) {
        // Only the four bytes of the start are written; growing the file afterwards gives it its
        // size without filling it.
        const QString path = file(relative, "\x89PNG");
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    };
    // Widened before the shift, because 2 shifted left by 30 is 2147483648, one more than a 32-bit
    // int can hold.
    const qint64 twoGigabytes = qint64(2) << 30;
    const QString big = hollow("big.png", twoGigabytes);
    // 2097152 bytes: small enough for a picture, but twice what the disk mounted below can hold.
    const QString scan = hollow("scan.tif", qint64(2) << 20);
    const QString clip = hollow("clip.mov", twoGigabytes);
    // Mounted before album.png is made, as a disk mounted over the folder later would hide that
    // file.
    const FullDisk disk(picturesFolder(), "size=1m");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    const QString inPlace = hollow("data/Pictures/album.png", twoGigabytes);
    // The byte count is written as the user's locale groups digits, so it is built with QLocale
    // and not typed out.
    const QString tooLarge = " is 2.0 GB (" + QLocale().toString(twoGigabytes) + " bytes): larger than any picture";

    const struct {
        const char* what;
        QString path;
        // Decides between copy and link for pictures only; the movie row has it on and still
        // expects a link.
        bool copied;      // as files are always copied, or linked
        QString placed;   // the name in the pictures folder; none when refused
        QString told;     // the start of what the user is told, after the file's path; nothing when placed
    } cases[] = {
        {"too large for a picture", big, true, {}, tooLarge},
        {"too large even to link", big, false, {}, tooLarge},
        {"more than the room left", scan, true, {},
            " is 2.0 MB, and the disk of the pictures folder " + picturesFolder() + " has only "},
        {"linked, which takes no room", scan, false, "scan.tif alias", {}},
        {"a movie of any length", clip, true, "clip.mov alias", {}},
        {"one in the pictures folder, the database's already", inPlace, true, "album.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alwaysCopy(c.copied);
        prompts.clear();
        // whyNotPlaced and the placing itself must agree: it gives an empty reason for exactly
        // those rows whose file is placed.
        EXPECT_EQ(FTPicture::whyNotPlaced(c.path).isEmpty(), c.told.isEmpty());
        FTPicture* p = FTPicture::initInMoc(moc.get(), c.path, ann);
        // A refused file does not refuse the picture: the record is made all the same, with the
        // chosen path as its original.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->originalFilename(), c.path);
        EXPECT_EQ(QFileInfo(p->filename()).fileName(), c.placed);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(c.path + c.told)) << messages()[0].toStdString();
        EXPECT_TRUE(FilesNamed::faultsIn(messages()[0]).isEmpty()) << messages()[0].toStdString();
    }
    // The refused rows left nothing. scan.tif is here only as the link of its second row, not as
    // the copy that found no room.
    EXPECT_EQ(picturesFolderEntries(), (QStringList {"album.png", "clip.mov alias", "scan.tif alias"}));
}

// The stored path is not changed. On reading, the part up to and including a known data folder
// name is replaced by the current data folder.
TEST_F(FTPictureTest, PathsUnderAnOlderDataFolderReadUnderTheCurrentOne)
{
    auto moc = newDatabase();
    auto* p = moc->insertObject<FTPicture>();
    const QString data = dir.path() + "/data";
    // In the second row the first such folder counts, so the inner KinloomData stays part of the
    // path. In the last row the name is only a piece of a file name, not a whole folder, and the
    // path is left alone.
    const std::pair<QString, QString> cases[] = {
        {"/Users/old/KinloomData/Pictures/a.jpg", data + "/Pictures/a.jpg"},
        {"/Volumes/Old/KinloomForVovovData/Pictures/KinloomData/b.jpg", data + "/Pictures/KinloomData/b.jpg"},
        {data + "/Pictures/c.jpg", data + "/Pictures/c.jpg"},
        {"/media/scans/d.jpg", "/media/scans/d.jpg"},
        {"/media/MyKinloomData.jpg", "/media/MyKinloomData.jpg"},
    };
    for (const auto& [stored, read] : cases) {
        // Puts the old path in as it would be stored, past the setter, so that the reading side
        // does all the work.
        p->setPrimitiveValue(Key("filename"), stored);
        EXPECT_EQ(p->filename(), read);
        // Access by key must give the same path as the getter, or code that reads by key would see
        // the old folder.
        EXPECT_EQ(p->valueForKey("filename").toString(), read);
    }
}

TEST_F(FTPictureTest, FileKindsByExtension)
{
    auto moc = newDatabase();
    auto* p = moc->insertObject<FTPicture>();
    struct Case {
        const char* path;
        bool image;
        bool movie;
    };
    // None of these files exist: the kind is judged by the name alone, in capitals or not and with
    // or without " alias". A PDF or a sound is neither image nor movie.
    const Case cases[] = {
        {"/p/a.jpg", true, false},       {"/p/a.JPG alias", true, false}, {"/p/a.tiff", true, false},
        {"/p/a.pdf", false, false},      {"/p/a.mov", false, true},       {"/p/a.MP4 alias", false, true},
        {"/p/a.wav", false, false},      {"/p/noextension", false, false},
    };
    for (const Case& c : cases) {
        p->setPrimitiveValue(Key("filename"), QString(c.path));
        EXPECT_EQ(p->isImageFile(), c.image) << c.path;
        EXPECT_EQ(p->isMovie(), c.movie) << c.path;
        EXPECT_EQ(p->isMovie(c.path), c.movie) << c.path;
        EXPECT_EQ(FTPicture::isMovieFile(c.path), c.movie) << c.path;
    }
    // One test, whatever runs: an import (or a relink, which runs as one) places and refuses a movie as a drop does.
    moc->setImportThreadIsActive(true);
    EXPECT_TRUE(p->isMovie("/p/a.mov"));
    moc->setImportThreadIsActive(false);
}

TEST_F(FTPictureTest, ThumbnailIsMadeFromTheCroppedFileStoredAsTiffAndKept)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    const QString wide = image("wide.png", 400, 200);
    FTPicture* whole = FTPicture::initInMoc(moc.get(), wide, ann);
    int announced = 0;
    // Counts how often a change of the thumbnail is announced; making it on first use counts as
    // one.
    whole->addObserver("thumbnailImage", this, [&](const KeyPathChange&) { ++announced; });
    // Creating a picture makes no thumbnail; that waits until one is asked for.
    EXPECT_EQ(whole->originalPicture(), nullptr);

    const QImage t = whole->thumbnailImage();
    EXPECT_EQ(t.size(), QSize(100, 50));
    ASSERT_TRUE(whole->originalPicture());
    const QByteArray stored = whole->originalPicture()->data();
    // The lengths are given because both marks hold a zero byte, at which a length taken from the
    // string would stop.
    const QByteArrayView tiffLittleEndian("II*\0", 4), tiffBigEndian("MM\0*", 4);
    EXPECT_TRUE(stored.startsWith(tiffLittleEndian) || stored.startsWith(tiffBigEndian)) << "stored as TIFF";
    EXPECT_EQ(announced, 1);
    // The points lie well away from x = 50, where scaling may mix the two colours.
    EXPECT_EQ(QColor(t.pixel(10, 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(t.pixel(90, 25)), QColor(Qt::blue));

    // Cut by the crop rectangle: the right half only.
    FTPicture* cropped = FTPicture::initInMoc(moc.get(), wide, ann);
    // Written as {{x, y}, {width, height}} in pixels of the full image. The cut piece is 200 by
    // 200, hence 100 by 100 below.
    cropped->setRclCut("{{200, 0}, {200, 200}}");
    const QImage c = cropped->thumbnailImage();
    EXPECT_EQ(c.size(), QSize(100, 100));
    EXPECT_EQ(QColor(c.pixel(5, 50)), QColor(Qt::blue));

    // Once stored, the thumbnail no longer needs the file, and it is saved with the database.
    ASSERT_TRUE(moc->saveMoc());
    // This takes the file away from both pictures, as they share it, so the sizes read from here
    // on come from the stored data.
    QFile::remove(whole->filename());
    EXPECT_EQ(whole->thumbnailImage().size(), QSize(100, 50));
    const QString path = moc->databaseURL();
    // The observer must go before the database does, and the counter it writes to is a local of
    // this test.
    moc->removeObserversOf(this);
    moc.reset();
    auto again = reopen(path);
    const auto pictures = again->fetch<FTPicture>([](const FTPicture* p) { return p->originalPicture(); });
    ASSERT_EQ(pictures.size(), 2);
    QList<int> heights;
    for (FTPicture* p : pictures) {
        EXPECT_EQ(p->thumbnailImage().width(), 100);
        heights << p->thumbnailImage().height();
    }
    // The fetch promises no order, so the heights are sorted before they are compared.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (QList<int> {50, 100})) << "the whole picture and the cropped half, as made";

    // A file that gives no image gives no thumbnail, and nothing is stored.
    FTPicture* sound = FTPicture::initInMoc(again.get(), file("tune.wav", "RIFF"), again->fetchFirst<FTPerson>());
    EXPECT_TRUE(sound->thumbnailImage().isNull());
    EXPECT_EQ(sound->originalPicture(), nullptr);
}

// A thumbnail made because a picture was shown is the program's own cache: it is no undo step, neither one of its
// own nor a part of the user's step before it, and undoing that step leaves it.
TEST_F(FTPictureTest, AThumbnailMadeWhenShownIsNoUndoStep)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTPicture* picture = FTPicture::initInMoc(moc.get(), image("wide.png", 400, 200), ann);
    FTPicture* second = FTPicture::initInMoc(moc.get(), image("tall.png", 200, 400), ann);
    ASSERT_TRUE(moc->saveMoc());
    FTMocUndoManager* undo = moc->undoManager();
    undo->closeOpenGroups();
    // With the steps of the setup gone, canUndo below speaks only of the thumbnail.
    undo->removeAllActions();

    EXPECT_FALSE(picture->thumbnailImage().isNull());
    // A change waiting in an open group would become a step here, so the check must come after
    // this.
    undo->closeOpenGroups();
    EXPECT_FALSE(undo->canUndo()) << undo->undoActionName().toStdString();

    // After a step of the user's, in the same turn of the event loop: Undo offers that step, and takes back only it.
    {
        // The step ends with the block, before the second thumbnail is made, but no turn of the
        // event loop passes between the two.
        const UndoStep step(moc.get(), "Rename");
        ann->setName("Ann Lee");
    }
    EXPECT_FALSE(second->thumbnailImage().isNull());
    undo->closeOpenGroups();
    EXPECT_EQ(undo->undoActionName(), "Rename");
    undo->undo();
    EXPECT_EQ(ann->name(), "Ann");
    EXPECT_TRUE(second->originalPicture()) << "the thumbnail stays";
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(FTPictureTest, DefaultThumbnailIgnoresTheCropAndTallImagesStayWithinTheLimit)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPicture* p = FTPicture::initInMoc(moc.get(), image("tall.png", 300, 1200), person(*moc, "Ann"));
    // A crop of 10 by 10 would give a square thumbnail, so the shape of the result tells whether
    // it was used.
    p->setRclCut("{{0, 0}, {10, 10}}");
    moc->undoManager()->closeOpenGroups();
    p->setDefaultThumbnailImage();
    // Unlike a thumbnail made for showing, one set on purpose is an undo step with a name.
    EXPECT_EQ(moc->undoManager()->actionName(), "Add Thumbnail");
    // The height is the limit here: 1200 shrinks to 100, and 300 by the same factor to 25.
    EXPECT_EQ(p->thumbnailImage().size(), QSize(25, 100));
    moc->undoManager()->closeOpenGroups();
    // An empty image clears the stored thumbnail, and the next read makes a new one in the usual
    // way: 10 by 10 is enlarged to 100 by 100.
    p->setThumbnailImage(QImage());
    EXPECT_EQ(p->thumbnailImage().size(), QSize(100, 100)) << "an emptied thumbnail is made again, with the crop";
}

TEST_F(FTPictureTest, EnhancementsReadDefaultsUntilSetAndAreStoredUnderTheirShortKeys)
{
    auto moc = newDatabase();
    auto* p = moc->insertObject<FTPicture>();
    EXPECT_FLOAT_EQ(p->tnBrightness(), 0.0f);
    EXPECT_FLOAT_EQ(p->tnContrast(), 1.0f);
    EXPECT_FLOAT_EQ(p->tnExposure(), 0.0f);
    EXPECT_FLOAT_EQ(p->tnGamma(), 1.0f);
    EXPECT_FLOAT_EQ(p->tnLuminance(), 0.4f);
    EXPECT_FLOAT_EQ(p->tnSaturation(), 1.0f);
    EXPECT_FLOAT_EQ(p->tnSepia(), 0.0f);
    // Reading a default does not store it, so an untouched picture carries no extra data.
    EXPECT_TRUE(p->extraDataDictionary().isEmpty());

    int announced = 0;
    p->addObserver("tnGamma", this, [&](const KeyPathChange&) { ++announced; });
    p->setTnGamma(2.2f);
    p->setValueForKey("tnSepia", 0.5);
    // Only tnGamma is observed, yet setting tnSepia is announced there too: a change of one
    // enhancement also tells observers of another.
    EXPECT_EQ(announced, 2);
    EXPECT_FLOAT_EQ(p->valueForKey("tnGamma").toFloat(), 2.2f);
    EXPECT_EQ(p->extraDataDictionary().keys().size(), 2);
    // The value is stored under fGamma, not under the property's name; files depend on this key.
    EXPECT_FLOAT_EQ(float(p->extraDataDictionary().value("fGamma").toDouble()), 2.2f);
    EXPECT_FLOAT_EQ(p->enhancementValueForKey("tnSepia", 9), 0.5f);
    // The second argument is given back for an enhancement that was never set, in place of the
    // property's own default.
    EXPECT_FLOAT_EQ(p->enhancementValueForKey("tnExposure", 9), 9.0f);
    moc->removeObserversOf(this);

    ASSERT_TRUE(moc->saveMoc());
    const QString path = moc->databaseURL();
    moc.reset();
    auto again = reopen(path);
    FTPicture* q = again->fetchFirst<FTPicture>();
    EXPECT_FLOAT_EQ(q->tnGamma(), 2.2f);
    q->setTnEnhancementDefaults();
    // Setting the defaults writes all seven values out; it does not remove the stored ones, though
    // both would read the same.
    EXPECT_EQ(q->extraDataDictionary().keys().size(), 7);
    EXPECT_FLOAT_EQ(q->tnGamma(), 1.0f);
    EXPECT_FLOAT_EQ(q->tnLuminance(), 0.4f);
}

TEST_F(FTPictureTest, DescriptionMergedAttributesAndTranscription)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTPicture* p = FTPicture::initInMoc(moc.get(), image("family.png", 40, 20), ann);
    p->setDate("1900");
    // The percent sign is there to show that notes go into the text as they are and are not taken
    // for a format.
    p->setNotes("100% sure");
    // Must come before the thumbnail is made, as it expects 0 bytes; the size is checked again
    // after that.
    EXPECT_EQ(p->pictureDescription(), "Title: family\nDate: 1900\nFile: " + picturesFolder() + "/family.png\n"
                                       "Original file: " + dir.path() + "/family.png\nThumbnail: 0 bytes\n"
                                       "Crop = {{0, 0}, {0, 0}}\nNotes = 100% sure");
    // A value the picture lacks leaves its label out.
    p->setNotes(QString());
    p->setDate(QString());
    EXPECT_FALSE(p->pictureDescription().contains("Notes")) << p->pictureDescription().toStdString();
    EXPECT_FALSE(p->pictureDescription().contains("Date")) << p->pictureDescription().toStdString();
    // Set again for the list of merged attributes below, which names Date and Notes only when the
    // picture has them.
    p->setDate("1900");
    p->setNotes("100% sure");
    p->thumbnailImage();
    EXPECT_TRUE(p->pictureDescription().contains(
        QString("Thumbnail: %1 bytes").arg(p->originalPicture()->data().size())));
    EXPECT_EQ(p->attributesBeingMerged(),
              "Picture: Date, Filename, Name, Notes, Originalfilename, Crop Rectangle, Rotation, Seqno");
    // The year sits above the lowest 16 bits, which are zero for a date that is only a year: 1900
    // * 65536 = 124518400. Numbers of this form sort by year.
    EXPECT_EQ(p->lDate(), 1900u * 65536);
    EXPECT_EQ(p->ownersName(), "Ann");

    p->setTranscription("<p>Born <b>1900</b></p>");
    EXPECT_EQ(p->transcriptionString(), "Born 1900");
    p->setFilename(p->originalFilename());
    EXPECT_EQ(p->transcription(), "") << "a new file starts without a transcription";
}

TEST_F(FTPictureTest, CitingASourceFindsOrMakesTheCitationAndOpensItsSheet)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTSource* census = FTSource::initInMoc(moc.get());
    FTPicture* p = FTPicture::initInMoc(moc.get(), file("census.jpg", "c"), ann);
    // The page reference belongs to the active source, so it reaches a citation only when that
    // same source is cited.
    moc->setActiveSource(census);
    moc->setActiveSourcePageRef("folio 9");
    EXPECT_EQ(p->addReferenceToSource(nullptr), nullptr);

    FTSourceRel* made = p->addReferenceToSource(census);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->source(), census);
    EXPECT_EQ(made->picture(), p);
    EXPECT_EQ(made->itemDescribed(), "Image, Date, Notes");
    EXPECT_EQ(made->reference(), "folio 9");
    // Making the citation saves the database at once, so there is nothing left unsaved when the
    // sheet opens.
    EXPECT_FALSE(moc->hasChanges()) << "saved at once";
    ASSERT_EQ(citationSheets.sheets.size(), 1);
    EXPECT_EQ(citationSheets.sheets[0], std::make_pair(CitationDialogs::Kind::Picture, made));
    EXPECT_TRUE(messages().isEmpty());

    // Citing it again shows the citation there is.
    EXPECT_EQ(p->addReferenceToSource(census), made);
    EXPECT_EQ(messages(), QStringList {"This picture already cites that source: its citation is shown."});
    EXPECT_EQ(citationSheets.sheets.size(), 2);
    // Made by hand, since addReferenceToSource would find the existing citation and not add a
    // second.
    FTSourceRel* second = FTSourceRel::initInMoc(moc.get());
    second->setSource(census);
    second->setPicture(p);
    FTSourceRel* chosen = p->addReferenceToSource(census);
    // Which of the two counts as first is not fixed, so either is accepted; what matters is that
    // no third is made.
    EXPECT_TRUE(chosen == made || chosen == second);
    EXPECT_EQ(messages().last(), QString("There are 2 citations of source %1 for this picture: the first one is shown.")
                                     .arg(census->numericId()));
    EXPECT_EQ(p->sourceRels().size(), 2);

    // A citation of another source, not the active one: no page reference.
    FTSource* will = FTSource::initInMoc(moc.get());
    EXPECT_EQ(p->addReferenceToSource(will)->reference(), "");

    // Imports open no sheet.
    const int sheets = citationSheets.sheets.size();
    moc->setImportThreadIsActive(true);
    EXPECT_TRUE(p->addReferenceToSource(FTSource::initInMoc(moc.get())));
    moc->setImportThreadIsActive(false);
    EXPECT_EQ(citationSheets.sheets.size(), sheets);
}

TEST_F(FTPictureTest, PicturesCopiedFromAnotherDatabaseCiteTheActiveSourceQuietly)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTSource* census = FTSource::initInMoc(moc.get());
    // Two things are needed for a citation of its own accord: an active source and the merge flag.
    // Here both are missing; the next picture has the source but not the flag.
    EXPECT_TRUE(FTPicture::initInMoc(moc.get(), file("a.jpg", "a"), ann)->sourceRels().isEmpty())
        << "no citation outside a copy";
    moc->setActiveSource(census);
    EXPECT_TRUE(FTPicture::initInMoc(moc.get(), file("b.jpg", "b"), ann)->sourceRels().isEmpty());

    gMergeFromAnotherDatabase = true;
    FTPicture* copied = FTPicture::initInMoc(moc.get(), file("c.jpg", "c"), ann);
    gMergeFromAnotherDatabase = false;
    ASSERT_EQ(copied->sourceRels().size(), 1);
    EXPECT_EQ(copied->sourceRels()[0]->source(), census);
    // The text is the picture's list of merged attributes. Date and Notes are missing from it as
    // this picture has neither, in contrast to the list in the description test.
    EXPECT_TRUE(copied->sourceRels()[0]->itemDescribed().startsWith("Picture: Filename, Name, Originalfilename"))
        << copied->sourceRels()[0]->itemDescribed().toStdString();
    EXPECT_TRUE(citationSheets.sheets.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FTPictureTest, CloningCitationsCopiesEveryFieldForTheNewPicture)
{
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    FTSource* census = FTSource::initInMoc(moc.get());
    FTSource* will = FTSource::initInMoc(moc.get());
    FTPicture* from = FTPicture::initInMoc(moc.get(), "", ann);
    for (FTSource* s : {census, will}) {
        FTSourceRel* r = FTSourceRel::initInMoc(moc.get());
        r->setSource(s);
        r->setPicture(from);
        // The reference differs by source, so a copy that mixed up the two citations would show.
        // The other fields are filled as well, because a field left at its default would not show
        // that it was skipped.
        r->setReference("p. " + QString::number(s->numericId()));
        r->setItemDescribed("Image");
        r->setNotes("faded");
        r->setCertainty(3);
        r->setExtraDataValue("QUAY", 3);
    }
    FTPicture* to = FTPicture::initInMoc(moc.get(), "", person(*moc, "Bob"));
    to->cloneSourceReferencesFrom(from);

    ASSERT_EQ(to->sourceRels().size(), 2);
    EXPECT_EQ(from->sourceRels().size(), 2);
    const QList<FTSourceRel*> originals = from->sourceRels();
    for (FTSourceRel* copy : to->sourceRels()) {
        // The copies are paired with their originals by source and not by position; this works
        // because each source is cited once.
        const auto original = std::find_if(originals.begin(), originals.end(),
                                           [&](FTSourceRel* r) { return r->source() == copy->source(); });
        ASSERT_NE(original, originals.end());
        EXPECT_NE(copy, *original);
        EXPECT_EQ(copy->picture(), to);
        // An empty list means no differences. The last change is left out of the comparison.
        EXPECT_EQ(copy->compareWith(*original, FTManagedObject::CompareWithoutLastChange), QStringList());
    }
}

TEST_F(FTPictureTest, CopiesAreNumberedWithoutABoundAndAPastedFileIsNeverKeptByItsTemporaryPath)
{
    alwaysCopy(true);
    auto moc = newDatabase();
    FTPerson* ann = person(*moc, "Ann");
    // A hundred and one different images pasted under one name each keep a copy of their own.
    const QString temp = dir.path() + "/data/tempPicsDir/Source.tiff";
    // The temporary file is written over in each round, so only the copies still hold the earlier
    // images. Round 0 takes the plain name and round 100 gives Source_100.tiff; as the contents
    // all differ, none is reused.
    for (int n = 0; n <= 100; ++n) {
        file("data/tempPicsDir/Source.tiff", QByteArray::number(n));
        FTPicture* p = FTPicture::initInMoc(moc.get(), temp, ann);
        EXPECT_EQ(p->filename(), picturesFolder() + (n == 0 ? QString("/Source.tiff") : QString("/Source_%1.tiff").arg(n)));
    }
    EXPECT_TRUE(messages().isEmpty());

    // When the copy fails the picture keeps no path to the temporary file, which is deleted after the paste.
    QDir(picturesFolder()).removeRecursively();
    file("data/Pictures", "a file where the folder should be");
    FTPicture* failed = FTPicture::initInMoc(moc.get(), temp, ann);
    EXPECT_TRUE(failed->filename().isEmpty());
    // Another missing or refused file keeps its chosen path here; for a pasted one that path would
    // soon lead nowhere, so both paths stay empty.
    EXPECT_TRUE(failed->originalFilename().isEmpty());
    EXPECT_EQ(messages().size(), 1) << "the failed copy is told";
}
