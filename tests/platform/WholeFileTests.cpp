// A file the user keeps is there whole or not at all: whatever stops the writer, and whoever takes its name.
#include "platform/WholeFile.h"
#include "platform/store/SqliteDatabase.h"

#include "FullDisk.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Arguments: the final path, the writing end of a pipe. Writes half a file, says so on the pipe and waits there
// (for the kill) with its temporary open.
const TestSupport::ChildRoutine kHalfWritten("whole-file-half-written", [](const QStringList& args) {
    WholeFile file(args.value(0));
    if (!file.open() || !file.write(QByteArray(100000, 'a')) || !file.device()->flush())
        return 1;
    const int fd = args.value(1).toInt();
    const char written = 'w';
    if (::write(fd, &written, 1) != 1)
        return 2;
    for (;;)
        ::pause();
});

// A child stopped in the middle of writing `path`, killed when this goes.
struct HalfWritingChild {
    explicit HalfWritingChild(const QString& path)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        child = std::make_unique<TestSupport::ReapedChild>(
            TestSupport::spawnChild("whole-file-half-written", {path, QString::number(fds[1])}));
        ::close(fds[1]);
        char written = 0;
        inTheMiddle = ::read(fds[0], &written, 1) == 1;
        ::close(fds[0]);
    }
    std::unique_ptr<TestSupport::ReapedChild> child;
    bool inTheMiddle = false;
};

} // namespace

TEST(WholeOrAbsent, AFileGetsItsNameOnlyWhenWholeAndNothingElseStays)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/whole-XXXXXX");
    const QString path = dir.path() + "/Family_Report.rtf";
    WholeFile file(path);
    ASSERT_TRUE(file.open()) << file.errorString().toStdString();
    ASSERT_TRUE(file.write("first half "));
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing under the name while it is written";
    ASSERT_TRUE(file.write("second half"));
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(TestSupport::readFile(path), "first half second half");
    EXPECT_EQ(entries(dir.path()), QStringList{"Family_Report.rtf"});
}

TEST(WholeOrAbsent, AnUnfinishedOrFailedFileLeavesNothing)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/whole-XXXXXX");
    const QString path = dir.path() + "/Export.GED";
    {
        WholeFile dropped(path);
        ASSERT_TRUE(dropped.open());
        ASSERT_TRUE(dropped.write("0 HEAD\r\n"));
    }
    {
        WholeFile cancelled(path);
        ASSERT_TRUE(cancelled.open());
        ASSERT_TRUE(cancelled.write("0 HEAD\r\n"));
        cancelled.cancel();
        EXPECT_FALSE(cancelled.commit());
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();

    // A folder that is not there: the reason is given, and nothing is made.
    QString error;
    EXPECT_FALSE(WholeFile::writeFile(dir.path() + "/missing/Export.GED", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(WholeOrAbsent, ATakenNameIsNeverReplaced)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/whole-XXXXXX");
    const QString path = dir.path() + "/Family.GED";
    const QString link = dir.path() + "/Dangling.GED";
    ASSERT_TRUE(TestSupport::writeFile(path, "the user's own file"));
    ASSERT_TRUE(QFile::link(dir.path() + "/nowhere", link));

    // Taken before, or while the file was written: the commit fails, the file there stays as it was.
    for (const QString& taken : {path, link}) {
        QString error;
        EXPECT_FALSE(WholeFile::writeFile(taken, "new", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    const QString later = dir.path() + "/Later.GED";
    WholeFile file(later);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new"));
    ASSERT_TRUE(TestSupport::writeFile(later, "made meanwhile"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(TestSupport::readFile(path), "the user's own file");
    EXPECT_EQ(TestSupport::readFile(later), "made meanwhile");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(entries(dir.path()), (QStringList{"Dangling.GED", "Family.GED", "Later.GED"}));

    // With a chooser, the file takes the next free name instead.
    WholeFile chosen(path);
    int asked = 0;
    chosen.setNameChooser([&] { return dir.path() + QStringLiteral("/Family_%1.GED").arg(++asked); });
    ASSERT_TRUE(TestSupport::writeFile(dir.path() + "/Family_1.GED", "taken too"));
    ASSERT_TRUE(chosen.open());
    ASSERT_TRUE(chosen.write("new"));
    ASSERT_TRUE(chosen.commit());
    EXPECT_EQ(chosen.path(), dir.path() + "/Family_2.GED");
    EXPECT_EQ(TestSupport::readFile(chosen.path()), "new");
    EXPECT_EQ(TestSupport::readFile(dir.path() + "/Family_1.GED"), "taken too");

    // Only a writer that means to bring a file up to date replaces it, whole.
    EXPECT_TRUE(WholeFile::writeFile(path, "the new page", nullptr, WholeFile::Existing::Replace));
    EXPECT_EQ(TestSupport::readFile(path), "the new page");
    EXPECT_EQ(entries(dir.path()).size(), 5);
}

TEST(WholeOrAbsent, AKilledWriterLeavesNoFileAndItsTemporaryGoesAtTheNextWrite)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/whole-XXXXXX");
    const QString path = dir.path() + "/Family.ics";
    // A user's files that merely look like ours stay.
    ASSERT_TRUE(TestSupport::writeFile(dir.path() + "/notes.kinloom-part", "mine"));
    ASSERT_TRUE(TestSupport::writeFile(dir.path() + "/kinloom-part-1", "mine"));

    HalfWritingChild writing(path);
    ASSERT_TRUE(writing.inTheMiddle);
    EXPECT_FALSE(QFileInfo::exists(path));
    // While its writer lives, a temporary is nobody's to remove.
    EXPECT_EQ(WholeFile::removeStaleTemporaries(dir.path()), 0);
    EXPECT_EQ(entries(dir.path()).size(), 3);

    writing.child->kill();
    EXPECT_FALSE(QFileInfo::exists(path));
    QStringList left = entries(dir.path());
    ASSERT_EQ(left.size(), 3);
    EXPECT_TRUE(WholeFile::isTemporaryName(left.first())) << left.first().toStdString();

    // The next write into the folder clears it.
    ASSERT_TRUE(WholeFile::writeFile(path, "BEGIN:VCALENDAR"));
    EXPECT_EQ(entries(dir.path()), (QStringList{"Family.ics", "kinloom-part-1", "notes.kinloom-part"}));
    EXPECT_EQ(TestSupport::readFile(path), "BEGIN:VCALENDAR");
}

// A database that SQLite builds in a whole file's temporary: named only once whole, never while a change in it has
// not ended, and whatever the end, no journal stays beside it.
// A log that grows a record at a time: made by its first record, each later one after the others; on a full disk it
// stays as it was (or absent), with no temporary beside it, never empty or cut off.
TEST(WholeOrAbsent, AnAppendedLogIsTheOldFileOrTheOldFileAndTheWholeRecord)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/append-XXXXXX");
    const QString disk = dir.path() + "/disk";
    const FullDisk full(disk, "size=64k");
    ASSERT_TRUE(full.made()) << full.error().toStdString();

    const QString log = disk + "/errors.txt";
    ASSERT_TRUE(WholeFile::appendFile(log, "first\n"));
    ASSERT_TRUE(WholeFile::appendFile(log, "second\n"));
    EXPECT_EQ(TestSupport::readFile(log), "first\nsecond\n");

    full.fill();
    QString why;
    EXPECT_FALSE(WholeFile::appendFile(log, QByteArray(10000, 'r'), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(WholeFile::appendFile(disk + "/new.txt", QByteArray(10000, 'r')));
    EXPECT_EQ(TestSupport::readFile(log), "first\nsecond\n");
    EXPECT_EQ(entries(disk), QStringList({"errors.txt", "filler"}));
}

TEST(OneWayWholeFile, ADatabaseBuiltInPlaceIsNamedOnlyWholeAndLeavesNoJournal)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/whole-XXXXXX");
    const QString path = dir.path() + "/Family.RezUdu";
    enum class End { Committed, ChangeLeftOpen, GivenUp };
    for (const End end : {End::ChangeLeftOpen, End::GivenUp, End::Committed}) {
        SCOPED_TRACE(int(end));
        auto file = std::make_unique<WholeFile>(path);
        file->setFilledByCaller(true);
        ASSERT_TRUE(file->open()) << file->errorString().toStdString();
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file->temporaryPath(), SqliteDatabase::Mode::ReadWrite, nullptr));
        ASSERT_TRUE(db.exec("CREATE TABLE person(name TEXT)"));
        ASSERT_TRUE(db.exec("BEGIN"));
        ASSERT_TRUE(db.exec("INSERT INTO person VALUES ('Ann Lee')"));
        if (end == End::ChangeLeftOpen) {
            ASSERT_TRUE(QFileInfo::exists(file->temporaryPath() + "-journal"));
            EXPECT_FALSE(file->commit());
            EXPECT_FALSE(file->errorString().isEmpty());
            db.close();
        } else {
            ASSERT_TRUE(db.exec("COMMIT"));
            db.close();
            if (end == End::Committed) {
                ASSERT_TRUE(file->commit()) << file->errorString().toStdString();
            }
            file.reset();
        }
        EXPECT_EQ(entries(dir.path()), end == End::Committed ? QStringList {"Family.RezUdu"} : QStringList {});
    }
    SqliteDatabase named;
    ASSERT_TRUE(named.open(path, SqliteDatabase::Mode::ReadOnly, nullptr));
    EXPECT_EQ(named.queryText("SELECT name FROM person"), "Ann Lee");
}
