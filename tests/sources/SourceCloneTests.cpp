// Sources from another database: the candidate files, the check of a chosen file, opening it beside the open
// database, and copying sources (each once) with their pictures and the pictures' citations.

#include "SourcesFixture.h"

#include "sources/OtherSourceDatabase.h"
#include "sources/SourceCloner.h"
#include "sources/SourceFieldsMerge.h"

#include "model/FTEventType.h"
#include "model/FTPicture.h"

#include "platform/Localizer.h"

#include "WithoutPermissionOverride.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A file that can't be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

// Makes the two kinds of file that must be turned away even though their names look right: a real
// database with another version mark, and a file that is no database at all.
class OtherDatabaseTest : public SourcesFixture {
protected:
    // A database file of another model version.
    QString oldModelFile(const QString& name)
    {
        // Starts as a normal, current database, so the version mark is the only reason to refuse
        // it. The pointer is local, which closes the file before its name is returned.
        std::unique_ptr<FTMoc> old = newDatabase(name);
        old->setMetadataValue(FTMoc::kMomKey, "DOvurV5");
        EXPECT_TRUE(old->save());
        return pathFor(name);
    }
    QString textFile(const QString& name)
    {
        QFile f(pathFor(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        return pathFor(name);
    }
};

TEST_F(OtherDatabaseTest, CandidatesAreTheOtherDatabasesOfThisVersion)
{
    // The returned database is dropped at once and so closed: only the file on disk matters here.
    newDatabase("beta.RezUdu");
    newDatabase("Alpha.RezUdu");
    oldModelFile("Old.RezUdu");
    textFile("Broken.RezUdu");
    textFile("Notes.txt");
    // A folder may bear the ending of a database too, so the ending alone must not make a
    // candidate.
    QDir().mkpath(pathFor("Folder.RezUdu"));
    // The open database ("Family") is left out, also when reached through a link.
    QFile::link(pathFor("Family.RezUdu"), pathFor("Link.RezUdu"));
    // Seven entries beside the open database leave two. The others fall out by version, content,
    // ending, being a folder, or being the open database under another name. The result holds file
    // names without their folder.
    EXPECT_THAT(OtherSourceDatabase::candidates(dir.path(), moc.get()), ElementsAre("Alpha.RezUdu", "beta.RezUdu"));
    EXPECT_TRUE(OtherSourceDatabase::isFileOf(pathFor("Link.RezUdu"), moc.get()));
}

TEST_F(OtherDatabaseTest, AChosenFileMustHoldADatabaseOfThisVersion)
{
    const QString old = oldModelFile("Old.RezUdu");
    const QString text = textFile("Broken.RezUdu");
    newDatabase("Good.RezUdu");
    EXPECT_TRUE(OtherSourceDatabase::checkChosenFile(pathFor("Good.RezUdu")));
    EXPECT_TRUE(messages().isEmpty());
    // An old version, a file that is no database and a missing file take the same path: one
    // critical message that begins with the path and ends with the metadata that could be read.
    for (const QString& path : { old, text, pathFor("Missing.RezUdu") }) {
        prompts.clear();
        EXPECT_FALSE(OtherSourceDatabase::checkChosenFile(path));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(path + "\n\n" + L("UnkDbModel") + "\n\n" + L("Metadata") + " = "))
            << messages()[0].toStdString();
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    }
    prompts.clear();
    OtherSourceDatabase::checkChosenFile(old);
    // For a real database of another version the message shows the mark it found, so the user can
    // tell it from a damaged file.
    EXPECT_THAT(messages()[0].toStdString(), HasSubstr("MomKey = DOvurV5"));
}

TEST_F(OtherDatabaseTest, TheOpenDatabaseItselfIsRefusedBeforeOpening)
{
    source({ { "title", "Kept" } });
    moc->saveMoc();
    // The count of writes is taken after the save, so any difference later would come from the
    // refused attempts to open the file.
    const quint32 writes = writesTo(pathFor("Family.RezUdu"));
    QFile::link(pathFor("Family.RezUdu"), pathFor("Link.RezUdu"));
    // The link leads to the same file under another path, so comparing the two path texts would
    // not be enough to notice it.
    for (const QString& path : { pathFor("Family.RezUdu"), pathFor("Link.RezUdu") }) {
        prompts.clear();
        EXPECT_EQ(OtherSourceDatabase::open(path, moc.get()), nullptr);
        EXPECT_THAT(messages(), ElementsAre(L("SameDbSelected"))); // not the message of a file in use
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    }
    EXPECT_EQ(writesTo(pathFor("Family.RezUdu")), writes);
    EXPECT_EQ(moc->count<FTSource>(), 1);

    prompts.clear();
    std::unique_ptr<FTMoc> other = newDatabase("Other.RezUdu");
    // The database just made is closed first, so that what follows tests opening a file no one is
    // editing.
    other.reset();
    other = OtherSourceDatabase::open(pathFor("Other.RezUdu"), moc.get());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->isReadOnly());
    // Only read: it holds the file from nobody, not even from a second window reading it.
    EXPECT_NE(OtherSourceDatabase::open(pathFor("Other.RezUdu"), moc.get()), nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// The file copied and merged from is never changed: not when opening it for editing would have seeded its event
// types and handed its old thumbnails on, not when a thumbnail is made on reading, and not when it is read-only, in
// a read-only folder or open for editing in another window.
TEST_F(OtherDatabaseTest, CopyingAndMergingFromAnotherDatabaseNeverChangesIt)
{
    // A real image outside the database, so that reading the picture's thumbnail later has
    // something to make one from.
    const QString scan = pathFor("scan.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(scan, "PNG"));
    {
        // Built once, in a block of its own: the database must be closed and complete on disk
        // before its file is copied for each round.
        std::unique_ptr<FTMoc> made = newDatabase("Template.RezUdu");
        FTSource* register_ = FTSource::initInMoc(made.get());
        register_->setTitle("Parish register");
        register_->setAuthor("Vicar");
        FTPicture* picture = FTPicture::initInMoc(made.get(), QString(), register_);
        picture->setString("filename", scan);
        FTSource* census = FTSource::initInMoc(made.get());
        census->setTitle("1881 census");
        // The length is given because the data contains a zero byte, at which a plain text
        // conversion would stop after 3 of the 8 bytes.
        FTPicture::initInMoc(made.get(), QString(), census)->setThumbNailImageData(QByteArray("II*\0tiff", 8));
        // With one event type missing, an opening that seeds the types would have something to
        // write and would be noticed.
        made->deleteObject(made->eventTypeForEventGedcomCode("BURI"));
        ASSERT_TRUE(made->saveMoc());
    }
    // The title differs only in case and the author altogether, so the merge below has two fields
    // to replace.
    FTSource* mine = source({ { "title", "parish register" }, { "author", "Clerk" } });
    int moved = 0;
    // Counts attempts to hand old thumbnails on. Reading the other database must never lead to
    // one.
    ModelHooks::shared().moveThumbnails = [&](FTMoc&, const QList<FTPicture*>&) { ++moved; };

    enum class Place { ReadOnlyFile, ReadOnlyFolder, OpenForEditing };
    // Each round has its own folder and its own copy of the template, so permissions or an open
    // editor in one can't affect the next.
    for (const Place place : { Place::ReadOnlyFile, Place::ReadOnlyFolder, Place::OpenForEditing }) {
        SCOPED_TRACE(int(place));
        const QString folder = pathFor(QStringLiteral("place%1").arg(int(place)));
        const QString path = folder + "/Other.RezUdu";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(pathFor("Template.RezUdu"), path));
        // Declared outside the condition, so the editing window stays open until the end of the
        // round and is closed by it.
        std::unique_ptr<FTMoc> editing;
        if (place == Place::ReadOnlyFile)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (place == Place::OpenForEditing)
            editing = reopen(path);
        // The baseline is taken after the editor has opened the file, so whatever that opening
        // wrote is already part of it.
        const QByteArray bytes = fileBytes(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        // Hidden entries are included, because a lock or journal file left beside the database
        // would be a change to its folder as well.
        const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (place == Place::ReadOnlyFolder)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Opening for editing may itself have called the hook, so the count starts again here. The
        // title and author are put back because the merge of the previous round replaced them.
        moved = 0;
        prompts.clear();
        mine->setTitle("parish register");
        mine->setAuthor("Clerk");
        {
            // Declared before the database, so it is destroyed after it: the closing of the file
            // also happens while the permissions count.
            WithoutPermissionOverride asUser;
            std::unique_ptr<FTMoc> other = OtherSourceDatabase::open(path, moc.get());
            ASSERT_NE(other, nullptr) << messages().join("\n").toStdString();
            EXPECT_EQ(moved, 0);
            const QList<FTSource*> theirs = other->fetch<FTSource>();
            ASSERT_EQ(theirs.size(), 2);
            // This picture has only a file name and no stored thumbnail, so one is made on
            // reading. It must not be stored in the other database.
            EXPECT_FALSE(theirs[0]->picture()->thumbnailImage().isNull());
            const SourceCloner::Result copied = SourceCloner(moc.get()).cloneSources(theirs);
            EXPECT_EQ(copied.copied, 2);
            // Without this the next round would find the copies in the open database and ignore
            // both sources instead of copying 2.
            for (FTSource* copy : copied.copies)
                moc->deleteObject(copy);
            EXPECT_EQ(SourceFieldsMerge::merge(theirs[0], mine), 2) << "title and author";
            // Asks for a save and then runs whatever is queued, while the other database is still
            // open. A write that was merely put off would otherwise escape the comparison below.
            other->deferredSave();
            NotificationCenter::defaultCenter().flushQueue();
        }
        // Gives the folder back its write permission, without which its contents could not be
        // removed afterwards.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(fileBytes(path), bytes);
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), listing);
        // Two and no more: neither opening nor copying may add a message of its own in any of the
        // three places.
        EXPECT_EQ(messages().size(), 2) << "only the merge's question before replacing, and its report: "
                                         << messages().join("\n").toStdString();
    }
}

// Keeps a second, editable database beside the open one, as the source to copy from.
class SourceClonerTest : public SourcesFixture {
protected:
    void SetUp() override
    {
        SourcesFixture::SetUp();
        other = newDatabase("Other.RezUdu");
    }
    void TearDown() override
    {
        // The second database is closed before the base fixture clears up, in the reverse order of
        // setting up.
        other.reset();
        SourcesFixture::TearDown();
    }
    // With `stamped` false the source has no change stamp, which would otherwise have to match too.
    FTSource* otherSource(Fields fields, bool stamped = true)
    {
        FTSource* s = FTSource::initInMoc(other.get());
        for (const auto& [key, value] : fields)
            s->setValueForKey(key, QString::fromUtf8(value));
        // Cleared last, once the fields are set, so the source leaves here without a stamp.
        if (!stamped)
            s->setValue(Key("lastChange"), QVariant());
        return s;
    }
    std::unique_ptr<FTMoc> other;
};

// The source is given number 40 while this database already holds two, so its copy must become 3:
// numbers belong to a database and are not carried over.
TEST_F(SourceClonerTest, CopiesEveryAttributeButTheNumberAndIgnoresASourceHeldAlready)
{
    source();
    source();
    FTSource* theirs = otherSource({ { "type", "Census" }, { "title", "1881 census" }, { "author", "GRO" },
        { "publisher", "HMSO" }, { "notes", "Piece 12" } });
    theirs->setFlags(3);
    theirs->setNumericId(40);
    FTSource* second = otherSource({ { "title", "Parish register" } });
    ASSERT_TRUE(other->saveMoc());

    SourceCloner::Result first = SourceCloner(moc.get()).cloneSources({ theirs, second });
    ASSERT_EQ(first.copies.size(), 2);
    EXPECT_EQ(first.copied, 2);
    EXPECT_EQ(first.ignored, 0);
    FTSource* copy = first.copies[0];
    EXPECT_EQ(copy->moc(), moc.get());
    EXPECT_EQ(copy->numericId(), 3); // the next number here
    // An empty list means no difference. The number is left out of the comparison, since 3 against
    // 40 is intended.
    EXPECT_EQ(copy->compareWith(theirs, FTManagedObject::CompareWithoutNumericId), QStringList());
    EXPECT_EQ(SourceCloner::reportText(first), "2 sources have been copied.");

    // The second time every attribute but the number matches: ignored.
    SourceCloner::Result again = SourceCloner(moc.get()).cloneSources({ theirs });
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.ignored, 1);
    // Two sources of its own and two copies; the ignored second attempt added none.
    EXPECT_EQ(moc->count<FTSource>(), 4);
    EXPECT_EQ(SourceCloner::reportText(again),
        "0 sources copied.\n\n1 source was left out: this database holds it already.");
    EXPECT_FALSE(other->hasChanges());
}

// The comparison runs one way: only values present in the other database's source have to be met
// by the one here. So a missing author fits "Probate court", while a date of 1790 fails against a
// source that has none.
TEST_F(SourceClonerTest, AnAbsentValueMatchesAnythingAnEmptyTextOnlyAnEmptyOne)
{
    FTSource* will = source({ { "title", "Will of John Brown" }, { "author", "Probate court" } });
    // Made without a stamp and then given a fixed one from 2001, so its stamp is the single thing
    // that sets it apart from the first case.
    FTSource* stamped = otherSource({ { "title", "Will of John Brown" } }, false);
    stamped->setLastChange(QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
    FTSource* untitled = source({ { "author", "Clerk" } });
    struct Case {
        FTSource* theirs;
        FTSource* match;
    };
    const Case cases[] = {
        { otherSource({ { "title", "Will of John Brown" } }, false), will }, // no author: any author matches
        { otherSource({ { "title", "Will of John Brown" }, { "author", "" } }, false), nullptr },
        { otherSource({ { "title", "will of john brown" } }, false), nullptr }, // titles are compared as written
        { otherSource({ { "author", "Clerk" } }, false), untitled }, // no title: every source is compared
        { stamped, nullptr }, // a change stamp of its own differs
        { otherSource({ { "title", "Will of John Brown" }, { "author", "Probate court" }, { "date", "1790" } }, false),
            nullptr },
    };
    SourceCloner cloner(moc.get());
    for (const Case& c : cases)
        EXPECT_EQ(cloner.findExistingSourceInTargetDatabase(c.theirs), c.match) << c.theirs->title().toStdString();

    // An empty author fits once there is a source here whose author is empty as well, so the
    // second case, which found nothing above, now has a match.
    FTSource* emptyAuthor = source({ { "title", "Will of John Brown" }, { "author", "" } });
    EXPECT_EQ(SourceCloner(moc.get()).findExistingSourceInTargetDatabase(cases[1].theirs), emptyAuthor);
    // The same source twice in one run: its copy holds it the second time.
    const SourceCloner::Result r = SourceCloner(moc.get()).cloneSources({ cases[5].theirs, cases[5].theirs });
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(r.ignored, 1);
}

TEST_F(SourceClonerTest, PicturesNameTheSameFileAndTheirCitationsCiteOnlyThisDatabase)
{
    // The image lies outside the data folder, so a file copied or linked while cloning would show
    // up in the Pictures folder.
    QTemporaryDir outside(TestSupport::tempRoot() + "/scans-XXXXXX");
    const QString scan = outside.path() + "/register.jpg";
    QFile f(scan);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    f.close();

    FTSource* held = source({ { "title", "Index of baptisms" } });
    FTSource* theirs = otherSource({ { "title", "Parish register" } });
    // Without a stamp it can match the source of the same title here. It isn't among the copied
    // ones, yet its citation can be kept by pointing at that match.
    FTSource* index = otherSource({ { "title", "Index of baptisms" } }, false);
    FTSource* later = otherSource({ { "title", "Bishop's transcript" } });
    FTSource* absent = otherSource({ { "title", "Only there" } });
    FTPicture* picture = FTPicture::initInMoc(other.get(), QString(), theirs);
    picture->setString("filename", scan);
    picture->setName("Register page");
    picture->setRclCut("{{1, 2}, {30, 40}}");
    // Four citations, four outcomes: the picture's own source, one already held here, one copied
    // later in the same run, and one that is in neither group and must be left out.
    for (FTSource* cited : { theirs, index, later, absent }) {
        FTSourceRel* c = FTSourceRel::initInMoc(other.get(), cited, picture, "Image");
        c->setReference("ref of " + cited->title());
    }
    ASSERT_TRUE(other->saveMoc());
    const quint32 otherWrites = writesTo(pathFor("Other.RezUdu"));

    SourceCloner cloner(moc.get());
    // The second source comes after the one with the picture, so citations can only be settled
    // once its copy exists too.
    const SourceCloner::Result r = cloner.cloneSources({ theirs, later });
    ASSERT_EQ(r.copied, 2);
    EXPECT_EQ(r.citationsLeftOut, 1);
    EXPECT_EQ(SourceCloner::reportText(r),
        "2 sources have been copied.\n\n1 citation of the copied pictures was left out: the source it cites is not in "
        "this database.");
    // Citations missing from the copies are worth a warning; a plain count is not.
    prompts.clear();
    SourceCloner::tell(*moc, r);
    EXPECT_FALSE(moc->hasChanges()) << "told once saved";
    // Filled in by hand with counts alone: one selected, one copied and nothing left out makes the
    // report plain information.
    SourceCloner::Result plain;
    plain.selected = plain.copied = 1;
    SourceCloner::tell(*moc, plain);
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, SourceCloner::reportText(r));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Informational);

    FTPicture* copy = r.copies[0]->picture();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->moc(), moc.get());
    EXPECT_EQ(copy->filename(), scan);
    EXPECT_EQ(copy->name(), "Register page");
    EXPECT_EQ(copy->rclCut(), "{{1, 2}, {30, 40}}");
    // The folder may be missing or empty; either shows that the copied picture still refers to the
    // original file.
    EXPECT_FALSE(QDir(dataFolder() + "/Pictures").exists() && !QDir(dataFolder() + "/Pictures").isEmpty())
        << "no file copied or linked";
    QStringList cited;
    for (const FTSourceRel* c : copy->sourceRels()) {
        // A citation to a source of the other database would tie the two together and be left
        // dangling once that one is closed.
        ASSERT_EQ(c->source()->moc(), moc.get());
        cited << c->source()->title() + ": " + c->reference();
    }
    // Sorted because the order of the citations is not what is tested.
    cited.sort();
    EXPECT_THAT(cited,
        ElementsAre("Bishop's transcript: ref of Bishop's transcript", "Index of baptisms: ref of Index of baptisms",
            "Parish register: ref of Parish register"));
    // The source that was here before gained exactly the one citation that was redirected to it.
    EXPECT_TRUE(held->sourceRels().size() == 1);

    // Saved and read again, the copies are whole; the other database was never written.
    ASSERT_TRUE(moc->saveMoc());
    // The database must be closed before it is opened again, so that what is checked next comes
    // from the file and not from memory.
    moc.reset();
    moc = reopen(pathFor("Family.RezUdu"));
    const QList<FTPicture*> pictures = moc->fetch<FTPicture>();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0]->sourceRels().size(), 3);
    EXPECT_EQ(pictures[0]->source()->title(), "Parish register");
    EXPECT_EQ(writesTo(pathFor("Other.RezUdu")), otherWrites);
    EXPECT_FALSE(other->hasChanges());
}
