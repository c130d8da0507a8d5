// A copy the program made in the pictures folder goes only when nothing it can find names it, and then to the
// desktop's trash (the trash of the disk it lies on, whatever link leads there): not while a backup names it, nor a
// person copied into another open database, nor while another program holds the data folder's lock (running or
// stopped, and nothing waits on it), nor a database that cannot be read; a stranger's process makes nothing wait; and
// a program killed while the copy goes leaves it in one place or the other, never lost, and no entry of nothing in
// the trash once a program has been at work again. Only the very file the program made goes: nothing planted on the
// disk (a journal, information files, FIFOs, links to devices, huge or binary files, trash folders of the wrong owner
// or mode, what took the copy's name since) moves or removes anything else or makes anything wait, and a lock file
// replaced under running programs keeps the copy.

#include "InstalledPrompts.h"
#include "MergeFixture.h"

#include "merge/PersonCopier.h"
#include "pictures/PictureIntake.h"
#include "shell/BackupPanel.h"
#include "shell/DatabaseBackup.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelHooks.h"
#include "model/PlacedPictureFiles.h"
#include "model/UtilsPics.h"

#include "platform/DataFolderLock.h"
#include "platform/DesktopTrash.h"
#include "platform/FTLog.h"
#include "platform/UserDefaults.h"
#include "platform/store/UndoStep.h"

#include "FullDisk.h"
#include "KilledAtEachStep.h"
#include "SteppedChild.h"
#include "TestSupport.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The same picture, pasted in any program, is the same file's bytes: a second paste takes the first one's copy again.
QImage pastedImage()
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    // Written at the resolution it says, whatever screen (or none) the program has.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// A picture pasted from the clipboard on `person`, as the Pictures page pastes it: its copy in the pictures folder.
FTPicture* paste(FTPerson* person)
{
    QMimeData mime;
    mime.setImageData(pastedImage());
    const std::optional<QList<FTPicture*>> added
        = PictureIntake::addPicturesFromPasteboard(mime, person, [](const QString&) {});
    return added && added->size() == 1 ? added->first() : nullptr;
}

QString trashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
}

// The trash's files, each with the path its information file says it came from ("" when it says none): the path a
// trash tool restores it to, a relative one read from the top of the disk that a trash "$topdir/.Trash-$uid" is on.
QHash<QString, QString> trashed(const QString& trash)
{
    QHash<QString, QString> out;
    for (const QFileInfo& file : QDir(trash + "/files").entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QByteArray info = TestSupport::readFile(trash + "/info/" + file.fileName() + ".trashinfo");
        QString from;
        for (const QByteArray& line : info.split('\n'))
            if (line.startsWith("Path="))
                from = QUrl::fromPercentEncoding(line.mid(5));
        if (!from.isEmpty() && !QDir::isAbsolutePath(from))
            from = QFileInfo(trash).path() + "/" + from;
        out.insert(file.fileName(), from);
    }
    return out;
}

// The information files of the trash whose file is not there: entries a trash tool lists and cannot restore.
QStringList entriesOfNothing(const QString& trash)
{
    QStringList out;
    for (const QString& info : QDir(trash + "/info").entryList({ "*.trashinfo" }, QDir::Files | QDir::Hidden)) {
        const QString name = info.chopped(QString(".trashinfo").size());
        if (!QFileInfo(trash + "/files/" + name).exists() && !QFileInfo(trash + "/files/" + name).isSymLink())
            out << info;
    }
    return out;
}

// Undoes the last step, saves, and forgets what could redo it: the picture's file named by no step of this database.
void undoAndForget(FTMoc* moc)
{
    moc->undoManager()->closeOpenGroups();
    moc->undoManager()->undo();
    ASSERT_TRUE(moc->saveMoc());
    UndoStep::forgetHistory(moc);
    ASSERT_TRUE(moc->saveMoc());
}

struct ProposedName : BackupPanel {
    QString run(const QString&, const QString&, const QString& folder, const QString& proposed) override
    {
        return folder + "/" + proposed;
    }
};

class PictureFileStillNamed : public MergeFixture {
protected:
    void SetUp() override
    {
        MergeFixture::SetUp();
        UserDefaults::standard().setBool("loggingOn", true);
        FTLogSetSink(TestSupport::captureLog);
        ann = person(open.get(), "Ann Ash", "F", "1850");
        ASSERT_TRUE(open->saveMoc());
    }
    void TearDown() override
    {
        FTLogSetSink(nullptr);
        MergeFixture::TearDown();
    }
    // The copy of a picture pasted on Ann, saved: only this program made it.
    QString pastedCopy()
    {
        FTPicture* picture = paste(ann);
        EXPECT_NE(picture, nullptr);
        EXPECT_TRUE(open->saveMoc());
        const QString copy = picture ? picture->filename() : QString();
        EXPECT_TRUE(copy.startsWith(UtilsPics::picturesDirectory() + "/")) << copy.toStdString();
        return copy;
    }
    QString logSaying(const QString& words) const
    {
        for (const QString& line : TestSupport::capturedLog())
            if (line.contains(words))
                return line;
        return {};
    }

    FTPerson* ann = nullptr;
    InstalledPrompts prompts;
};
}

// Nothing names the copy once its picture is undone and the step forgotten: it goes to the trash, whose information
// file says where it came from, so that the desktop's trash can put it back; the log says which and where.
TEST_F(PictureFileStillNamed, ACopyNothingNamesGoesToTheTrashWhereItCanBeRestored)
{
    const QString copy = pastedCopy();
    undoAndForget(open.get());
    EXPECT_FALSE(QFileInfo::exists(copy));
    const QHash<QString, QString> inTrash = trashed(trashFolder());
    ASSERT_EQ(inTrash.size(), 1);
    EXPECT_EQ(inTrash.cbegin().value(), copy);
    EXPECT_FALSE(logSaying("Moved " + copy + " to the trash").isEmpty())
        << TestSupport::capturedLog().join("\n").toStdString();
}

// File > Backup Current Database, then Edit > Undo of the paste, then quit: the backup's picture names the copy,
// which for a picture from the clipboard is the only one there is.
TEST_F(PictureFileStillNamed, ABackupThatNamesTheCopyKeepsIt)
{
    const QString copy = pastedCopy();
    ProposedName panel;
    ASSERT_TRUE(DatabaseBackup::backupCurrentModel(*open, panel));
    undoAndForget(open.get());
    open.reset();
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_FALSE(logSaying("Backups").isEmpty()) << TestSupport::capturedLog().join("\n").toStdString();
    EXPECT_TRUE(trashed(trashFolder()).isEmpty());
}

// Ann, with her pasted picture and a source of hers with its own picture, copied into the other open database (Copy
// Person from this one; the source is cloned with its picture); then both pictures removed here and this database
// closed: the other one names both copies, and keeps them.
TEST_F(PictureFileStillNamed, APersonCopiedIntoAnotherOpenDatabaseKeepsItsCopies)
{
    const QString copy = pastedCopy();
    UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", true);
    FTSource* register_ = FTSource::initInMoc(open.get());
    register_->setTitle("Parish register");
    QImage scan(30, 40, QImage::Format_RGB32);
    scan.fill(Qt::darkRed);
    ASSERT_TRUE(scan.save(pathFor("scan.png")));
    FTPicture* page = FTPicture::initInMoc(open.get(), pathFor("scan.png"), register_);
    ASSERT_TRUE(page);
    const QString scanCopy = page->filename();
    ASSERT_TRUE(scanCopy.startsWith(UtilsPics::picturesDirectory() + "/")) << scanCopy.toStdString();
    FTSourceRel::initInMoc(open.get(), register_, ann, "Birth");
    ASSERT_TRUE(open->saveMoc());

    FTPerson* owner = person(other.get(), "Owen Owner", "M", "1820");
    other->setFocalPerson(owner);
    ASSERT_TRUE(other->saveMoc());
    {
        std::unique_ptr<FTMoc> from = FTMoc::initForReadingStoreURL(open->databaseURL());
        ASSERT_TRUE(from);
        FTPerson* there = from->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Ann Ash"; });
        PersonCopier copier(there, owner, PersonCopier::kChildBox, FTPcRel::kNatural);
        copier.backupBeforeCopy = false;
        ASSERT_EQ(copier.copy(), PersonCopier::Result::Copied) << prompts.texts().join("\n").toStdString();
    }
    QStringList named;
    for (const FTPicture* picture : other->fetch<FTPicture>())
        named << picture->filename();
    named.sort();
    QStringList both { copy, scanCopy };
    both.sort();
    ASSERT_EQ(named, both);

    open->deleteObject(ann->pictures().first());
    open->deleteObject(page);
    ASSERT_TRUE(open->saveMoc());
    UndoStep::forgetHistory(open.get());
    ASSERT_TRUE(open->saveMoc());
    open.reset();
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_TRUE(QFileInfo(scanCopy).isFile());
    EXPECT_TRUE(trashed(trashFolder()).isEmpty());
}

// A database in the data folder that cannot be read may name anything: the copy is kept, and the log says why. With
// it gone, the next database that lets go of something finds the copy named by nothing, and it goes.
TEST_F(PictureFileStillNamed, ADatabaseThatCannotBeReadKeepsTheCopyUntilItCanBeSure)
{
    const QString copy = pastedCopy();
    const QString damaged
        = TestSupport::writtenFile(UtilsPics::picturesDirectory() + "/../Damaged.RezUdu", QByteArray(8192, 'x'));
    undoAndForget(open.get());
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_FALSE(logSaying("could not be read").isEmpty()) << TestSupport::capturedLog().join("\n").toStdString();

    ASSERT_TRUE(QFile::remove(damaged));
    open.reset(); // closing lets go again
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(trashed(trashFolder()).size(), 1);
}

namespace {
// The other program: the same data folder, a database of its own that no file of the data folder and no recent list
// names, and the same picture pasted on its person, held in memory only (never saved). Arguments: the data folder,
// its database, the end of the socket pair. It tells the test once the picture is pasted, and ends when the test lets
// it.
const TestSupport::ChildRoutine kOtherProgram("other-program-pasting-the-same-picture", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(0));
    InstalledPrompts prompts;
    {
        QFile empty(args.value(1));
        if (!empty.open(QIODevice::WriteOnly))
            return 2;
    }
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(1), true);
    if (!moc)
        return 2;
    // Named as the first program's Ann: a paste's copy is named after its person.
    if (!paste(FTPerson::initInMoc(moc.get(), "Ann Ash", "F")))
        return 3;
    return SteppedChild::reached(SteppedChild::parentEnd(args)) ? 0 : 4;
});

// A process that is no Kinloom program at work in the folder: another user's where the test may be one (an
// administrator), which cannot open the folder's lock file, and listens on a local socket of the name the programs
// once asked each other on, never answering. Arguments: the lock file, the end of the socket pair; it ends with 0
// when it could not open the lock file.
const TestSupport::ChildRoutine kStranger("stranger-listening-and-never-answering", [](const QStringList& args) {
    const bool anotherUser = ::getuid() == 0;
    if (anotherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        return 2;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const char name[] = "kinloom-peers/stranger";
    std::memcpy(address.sun_path + 1, name, sizeof name - 1);
    if (listener < 0
        || ::bind(listener, reinterpret_cast<const sockaddr*>(&address),
               socklen_t(offsetof(sockaddr_un, sun_path) + sizeof name))
            != 0
        || ::listen(listener, 1) != 0)
        return 3;
    const bool opened = ::open(QFile::encodeName(args.value(0)).constData(), O_RDONLY) >= 0;
    SteppedChild::reached(SteppedChild::parentEnd(args));
    return opened && anotherUser ? 4 : 0;
});

// A process that holds the data folder's lock, and nothing else. Arguments: the data folder, the end of the socket
// pair.
const TestSupport::ChildRoutine kHolding("holding-the-data-folders-lock", [](const QStringList& args) {
    if (!DataFolderLock::hold(args.value(0)))
        return 2;
    return SteppedChild::reached(SteppedChild::parentEnd(args)) ? 0 : 3;
});
}

// Two Kinloom programs on one data folder, each with its own database, both paste the same picture (the other takes
// this one's copy again, for equal contents, and holds it in memory only); this one undoes its paste and forgets it.
// The copy stays while the other program is at work in the folder, and stopped too, which nothing waits for; once it
// has ended, nothing names the copy and it goes.
TEST_F(PictureFileStillNamed, AnotherProgramAtWorkInTheDataFolderKeepsTheCopyRunningOrStoppedAndNothingWaits)
{
    const QString copy = pastedCopy();
    const QString data = QFileInfo(UtilsPics::picturesDirectory()).path();
    // Only its owner can open the lock file, and so hold its lock.
    struct stat lockFile;
    ASSERT_EQ(::stat(QFile::encodeName(data + "/" + DataFolderLock::kFileName).constData(), &lockFile), 0);
    EXPECT_EQ(lockFile.st_mode & 0777, 0600u);
    SteppedChild otherProgram("other-program-pasting-the-same-picture", { data, pathFor("Elsewhere.RezUdu") });
    TestSupport::ReapedChild child(otherProgram.pid);
    ASSERT_TRUE(otherProgram.stepTo(1));
    ASSERT_EQ(QDir(UtilsPics::picturesDirectory()).entryList(QDir::Files), QStringList { QFileInfo(copy).fileName() })
        << "the copy taken again";
    EXPECT_EQ(DataFolderLock::othersAtWork(data), DataFolderLock::Others::AtWork);

    undoAndForget(open.get());
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_FALSE(logSaying("another Kinloom program is at work").isEmpty())
        << TestSupport::capturedLog().join("\n").toStdString();

    ASSERT_EQ(::kill(otherProgram.pid, SIGSTOP), 0);
    open.reset(); // closing lets go again, beside a program that cannot answer anything
    EXPECT_TRUE(QFileInfo(copy).isFile());
    ::kill(otherProgram.pid, SIGCONT);
    EXPECT_EQ(otherProgram.finish(child), 0);
    EXPECT_TRUE(trashed(trashFolder()).isEmpty());

    other.reset(); // the next database that lets go finds the folder to itself
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(trashed(trashFolder()).values(), QStringList { copy });
}

// A process that merely holds the data folder's lock is a program at work there; another user's process, which cannot
// open the lock file, and a listener that never answers are not, and nothing waits on them: the copy goes.
TEST_F(PictureFileStillNamed, AProcessHoldingTheLockKeepsTheCopyAndAStrangerMakesNothingWait)
{
    const QString copy = pastedCopy();
    const QString data = QFileInfo(UtilsPics::picturesDirectory()).path();
    {
        // Another user can reach the lock file's folder: only the file's own mode keeps it out.
        for (QString folder = data; folder.startsWith(QDir::tempPath() + "/"); folder = QFileInfo(folder).path())
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        SteppedChild stranger("stranger-listening-and-never-answering", { data + "/" + DataFolderLock::kFileName });
        TestSupport::ReapedChild child(stranger.pid);
        ASSERT_TRUE(stranger.stepTo(1));
        EXPECT_EQ(DataFolderLock::othersAtWork(data), DataFolderLock::Others::None);
        EXPECT_EQ(stranger.finish(child), 0) << "the stranger opened the lock file";
    }
    SteppedChild holding("holding-the-data-folders-lock", { data });
    TestSupport::ReapedChild child(holding.pid);
    ASSERT_TRUE(holding.stepTo(1));
    undoAndForget(open.get());
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(holding.finish(child), 0);

    open.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(trashed(trashFolder()).values(), QStringList { copy });
}

// A data folder that is a link to a folder of another disk: the copy goes to that disk's own trash, found from where
// the link leads, which a file manager shows; not to a trash made inside the pictures folder. Its information says
// where it came from on that disk.
TEST_F(PictureFileStillNamed, ADataFolderLinkedToAnotherDiskSendsTheCopyToThatDisksTrash)
{
    const QString mount = pathFor("disk");
    const FullDisk disk(mount, "size=8m");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    ASSERT_TRUE(QDir().mkpath(mount + "/KinloomData"));
    const QString linked = pathFor("KinloomData");
    ASSERT_EQ(::symlink(QFile::encodeName(mount + "/KinloomData").constData(), QFile::encodeName(linked).constData()),
        0);
    ModelHooks::shared().dataDirectory = [linked] { return linked; };
    std::unique_ptr<FTMoc> moc = newDatabase("Linked.RezUdu");
    ASSERT_TRUE(moc);
    FTPicture* picture = paste(person(moc.get(), "Bea Birch", "F"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(moc->saveMoc());
    const QString copy = picture->filename();
    ASSERT_TRUE(copy.startsWith(linked + "/Pictures/")) << copy.toStdString();
    undoAndForget(moc.get());

    const QString trash = QStringLiteral("%1/.Trash-%2").arg(mount).arg(::getuid());
    EXPECT_FALSE(QFileInfo::exists(copy));
    // By its real path, relative to the disk's top folder, where a trash tool puts it back.
    EXPECT_EQ(trashed(trash).values(), QStringList { mount + "/KinloomData/Pictures/" + QFileInfo(copy).fileName() });
    EXPECT_FALSE(QFileInfo::exists(linked + "/Pictures/.Trash-" + QString::number(::getuid())));
    EXPECT_TRUE(trashed(trashFolder()).isEmpty());
    moc.reset();
}

namespace {
// A program that pastes a picture, saves, and undoes the paste with a save: step 1. Then it forgets what could redo
// it and saves, which moves the copy to the trash; or ("reserved") it takes only the first step of that move, the
// copy's entry reserved in the trash, and waits there: step 2. Or ("again") it is the program started again after
// one of those: it opens the database and closes it. Arguments: the data folder, the database, the trash's parent
// folder, the size past which a write is stopped by the kernel (0: none), set just before the step it names ("undo":
// the undo's save, "trash": the save that moves the copy), and the end of the socket pair.
const TestSupport::ChildRoutine kMovingToTrash("save-moving-a-copy-to-the-trash", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(0));
    qputenv("XDG_DATA_HOME", QFile::encodeName(args.value(2)));
    UserDefaults::standard().setObject("RecentDocuments", QStringList { args.value(1) });
    InstalledPrompts prompts;
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(1), true);
    if (!moc)
        return 2;
    if (args.value(4) == QLatin1String("again"))
        return 0;
    FTPerson* ann = moc->fetchFirst<FTPerson>([](const FTPerson*) { return true; });
    FTPicture* picture = ann ? paste(ann) : nullptr;
    if (!picture || !moc->saveMoc())
        return 3;
    const QString copy = picture->filename();
    moc->undoManager()->closeOpenGroups();
    if (args.value(4) == QLatin1String("undo"))
        SteppedChild::stopWritesPast(args.value(3).toLongLong());
    moc->undoManager()->undo();
    if (!moc->saveMoc())
        return 3;
    if (!SteppedChild::reached(SteppedChild::parentEnd(args)))
        return 4;
    if (args.value(4) == QLatin1String("reserved")) {
        if (!DesktopTrash::reserve(copy))
            return 5;
        return SteppedChild::reached(SteppedChild::parentEnd(args)) ? 0 : 4;
    }
    UndoStep::forgetHistory(moc.get());
    if (args.value(4) == QLatin1String("trash"))
        SteppedChild::stopWritesPast(args.value(3).toLongLong());
    return moc->saveMoc() ? 0 : 3;
});
}

// Killed anywhere in the saves that take the picture out and move its copy to the trash, the program leaves the copy
// in the pictures folder or in the trash, never nowhere; every picture the database names, as the program next opens
// it, has its file; and once it has been at work again, the trash holds no entry of nothing: an entry reserved by a
// program killed before it moved the copy in is taken back, and the copy stays where it is (no program at work made
// it).
TEST_F(PictureFileStillNamed, KilledWhileTheCopyGoesItIsInOnePlaceOrTheOther)
{
    // A data folder of the programs' own, which this one is not at work in.
    const QString data = pathFor("programs' data");
    const QString pictures = data + "/Pictures";
    const struct {
        const char* name;
        const char* stoppedIn; // where the kernel stops the writes, or where the program waits to be killed
        qint64 limit;
        int killedAfter; // the step the program is killed after (0: it is not)
    } runs[] = {
        { "killed in the undo's save", "undo", 2048, 0 },
        { "killed after the undo's save", "", 0, 1 },
        { "killed writing what it moves to the trash", "trash", 8, 0 },
        { "killed between the trash's information file and the move", "reserved", 0, 2 },
        { "left to end", "", 0, 0 },
    };
    int n = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const QString database = pathFor(QStringLiteral("Killed%1.RezUdu").arg(++n));
        // The user's data folder (~/.local/share) that holds the trash: there, as on every desktop.
        const QString share = pathFor(QStringLiteral("share%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(share));
        {
            std::unique_ptr<FTMoc> moc = newDatabase(QFileInfo(database).fileName());
            ASSERT_TRUE(moc);
            person(moc.get(), "Ann Ash", "F");
            ASSERT_TRUE(moc->saveMoc());
        }
        for (const QString& file : QDir(pictures).entryList(QDir::Files))
            QFile::remove(pictures + "/" + file);
        const QStringList args { data, database, share, QString::number(run.limit), QString::fromLatin1(run.stoppedIn) };
        {
            SteppedChild saving("save-moving-a-copy-to-the-trash", args);
            TestSupport::ReapedChild child(saving.pid);
            int status = 0;
            if (run.killedAfter > 0) {
                ASSERT_TRUE(saving.stepTo(run.killedAfter));
                status = child.kill();
            } else {
                saving.stepTo(1);
                status = saving.finish(child);
            }
            const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            EXPECT_EQ(ended, QString::fromLatin1(run.name) == "left to end") << status;
        }
        const auto inOnePlace = [&] {
            const QStringList inFolder = QDir(pictures).entryList(QDir::Files);
            const QHash<QString, QString> inTrash = trashed(share + "/Trash");
            EXPECT_EQ(inFolder.size() + inTrash.size(), 1) << inFolder.join(", ").toStdString();
            if (!inTrash.isEmpty())
                EXPECT_EQ(inTrash.cbegin().value(), pictures + "/" + inTrash.cbegin().key());
            return inTrash.size();
        };
        inOnePlace();
        {
            std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(database);
            ASSERT_TRUE(moc);
            for (const FTPicture* picture : moc->fetch<FTPicture>())
                EXPECT_TRUE(QFileInfo(picture->filename()).isFile()) << picture->filename().toStdString();
        }

        QStringList startedAgain = args;
        startedAgain[4] = "again";
        SteppedChild again("save-moving-a-copy-to-the-trash", startedAgain);
        TestSupport::ReapedChild child(again.pid);
        EXPECT_EQ(again.finish(child), 0);
        EXPECT_EQ(entriesOfNothing(share + "/Trash"), QStringList());
        const qsizetype inTrash = inOnePlace();
        if (QString::fromLatin1(run.stoppedIn) == "reserved")
            EXPECT_EQ(inTrash, 0) << "the copy stays";
    }
}

namespace {
// A program that starts on a data folder, makes a database with Ann in it, pastes a picture on her and saves, undoes
// the paste and forgets it (so that it lets go of its copy), and quits. Arguments: the data folder, the user's data
// folder (XDG_DATA_HOME, which holds the home trash), the end of the socket pair.
const TestSupport::ChildRoutine kLettingGo("program-letting-go-of-a-copy", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(0));
    qputenv("XDG_DATA_HOME", QFile::encodeName(args.value(1)));
    const QString database = args.value(0) + "/Family.RezUdu";
    UserDefaults::standard().setObject("RecentDocuments", QStringList { database });
    InstalledPrompts prompts;
    {
        QFile empty(database);
        if (!empty.open(QIODevice::WriteOnly))
            return 2;
    }
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(database, true);
    if (!moc)
        return 2;
    FTPicture* picture = paste(FTPerson::initInMoc(moc.get(), "Ann Ash", "F"));
    if (!picture || !moc->saveMoc())
        return 3;
    moc->undoManager()->closeOpenGroups();
    moc->undoManager()->undo();
    if (!moc->saveMoc())
        return 3;
    UndoStep::forgetHistory(moc.get());
    return moc->saveMoc() ? 0 : 3;
});

// What a folder holds, each file or link by its path below `root`: its kind and what it holds (a link: where it
// leads; a FIFO or device: nothing read).
QMap<QString, QByteArray> contentsBelow(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        const QString name = path.mid(root.size() + 1);
        if (S_ISLNK(st.st_mode))
            out.insert(name, "link to " + QFile::encodeName(QFile::symLinkTarget(path)));
        else if (S_ISREG(st.st_mode))
            out.insert(name, "file " + TestSupport::readFile(path));
        else
            out.insert(name, "special");
    }
    return out;
}
}

// Whatever another program, a copy of the data folder from elsewhere or anyone who can write there left on the disk,
// a real program that starts, lets go of a copy it made and quits moves that copy to a trash of this user's alone,
// where it can be restored, and moves or removes nothing else; nothing it reads makes it wait or fail. Each case is
// planted on a disk of its own: in the data folder (the journal earlier versions kept, the lock file), in the trash
// (information files that name other files), and the trash folders themselves.
TEST_F(PictureFileStillNamed, NothingFoundOnDiskMovesOrRemovesAnythingButTheProgramsOwnCopy)
{
    const QString uid = QString::number(::getuid());
    struct World {
        QString mount, data, pictures, share, trash, letter, outside, own, link, inTrash;
        // An information file of the shape the program writes, naming `path`.
        QByteArray entry(const QString& path) const
        {
            return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/") + "\nDeletionDate=2026-01-02T03:04:05\n";
        }
        bool journal(const QString& from, const QString& name) const
        {
            const QString text = from + "\n" + trash + "/info/" + name + ".trashinfo\n" + trash + "/files/" + name + "\n";
            return TestSupport::writeFile(data + "/.KinloomToTrash", text.toUtf8());
        }
        bool info(const QString& name, const QByteArray& text) const
        {
            return TestSupport::writeFile(trash + "/info/" + name + ".trashinfo", text);
        }
    };
    using Plant = std::function<bool(const World&)>;
    const auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const auto toZero = [](const QString& path) { return ::symlink("/dev/zero", QFile::encodeName(path).constData()) == 0; };
    const QByteArray huge(8 << 20, 'x');
    const QByteArray binary("\x7f" "ELF\0\0\xff\xfe\n\n\n", 12);
    const auto mode = [](const QString& path, mode_t m) {
        return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), m) == 0;
    };
    enum class Goes { HomeTrash, DiskTrash, Stays };
    const struct {
        const char* what;
        Plant plant;
        Goes copy;
        QStringList takenBack; // information files below the disk that may go: entries of nothing
    } cases[] = {
        { "a journal naming a file of the home", [](const World& w) { return w.journal(w.letter, "letter.txt"); }, Goes::HomeTrash, {} },
        { "a journal naming a file outside the home", [](const World& w) { return w.journal(w.outside, "passwd"); }, Goes::HomeTrash, {} },
        { "a journal naming a relative path", [](const World& w) { return w.journal("../../outside/passwd", "passwd"); }, Goes::HomeTrash, {} },
        { "a journal naming the user's own file in Pictures", [](const World& w) { return w.journal(w.own, "own.png"); }, Goes::HomeTrash, {} },
        { "a journal naming a link in Pictures", [](const World& w) { return w.journal(w.link, "link.png"); }, Goes::HomeTrash, {} },
        { "a journal naming a file already in the trash", [](const World& w) { return w.journal(w.inTrash, "old_1.png"); }, Goes::HomeTrash, {} },
        { "a journal naming another program's entry", [](const World& w) {
             return TestSupport::writeFile(w.data + "/.KinloomToTrash",
                 (w.pictures + "/gone.png\n" + w.trash + "/info/old.png.trashinfo\n" + w.trash + "/files/gone.png\n").toUtf8()); },
            Goes::HomeTrash, {} },
        { "information naming a file of the home", [](const World& w) { return w.info("letter.txt", w.entry(w.letter)); }, Goes::HomeTrash, {} },
        { "information naming a file outside the home", [](const World& w) { return w.info("passwd", w.entry(w.outside)); }, Goes::HomeTrash, {} },
        { "information naming a link in Pictures", [](const World& w) { return w.info("link.png", w.entry(w.link)); }, Goes::HomeTrash, {} },
        { "information naming a file already in the trash", [](const World& w) { return w.info("old_1.png", w.entry(w.inTrash)); }, Goes::HomeTrash, {} },
        // An entry of nothing for a file of Pictures, as a program stopped on its way leaves one: only the entry goes,
        // never the file, which no program at work made.
        { "information naming the user's own file in Pictures", [](const World& w) { return w.info("own.png", w.entry(w.own)); },
            Goes::HomeTrash, { "share/Trash/info/own.png.trashinfo" } },
        { "a FIFO as the journal", [&](const World& w) { return fifo(w.data + "/.KinloomToTrash"); }, Goes::HomeTrash, {} },
        { "a link to a device as the journal", [&](const World& w) { return toZero(w.data + "/.KinloomToTrash"); }, Goes::HomeTrash, {} },
        { "a huge journal", [&](const World& w) { return TestSupport::writeFile(w.data + "/.KinloomToTrash", huge); }, Goes::HomeTrash, {} },
        { "a binary journal", [&](const World& w) { return TestSupport::writeFile(w.data + "/.KinloomToTrash", binary); }, Goes::HomeTrash, {} },
        { "a FIFO as an information file", [&](const World& w) { return fifo(w.trash + "/info/own.png.trashinfo"); }, Goes::HomeTrash, {} },
        { "a link to a device as an information file", [&](const World& w) { return toZero(w.trash + "/info/own.png.trashinfo"); }, Goes::HomeTrash, {} },
        { "a huge information file", [&](const World& w) { return w.info("own.png", w.entry(w.own) + huge); }, Goes::HomeTrash, {} },
        { "a binary information file", [&](const World& w) { return w.info("own.png", binary + w.entry(w.own)); }, Goes::HomeTrash, {} },
        // A lock file that is not a plain file of this user's can tell nothing of other programs: the copy stays.
        { "a FIFO as the lock file", [&](const World& w) { return fifo(w.data + "/" + DataFolderLock::kFileName); }, Goes::Stays, {} },
        { "a link to a device as the lock file", [&](const World& w) { return toZero(w.data + "/" + DataFolderLock::kFileName); }, Goes::Stays, {} },
        { "a huge lock file", [&](const World& w) { return TestSupport::writeFile(w.data + "/" + DataFolderLock::kFileName, huge); }, Goes::HomeTrash, {} },
        { "a binary lock file", [&](const World& w) { return TestSupport::writeFile(w.data + "/" + DataFolderLock::kFileName, binary); }, Goes::HomeTrash, {} },
        // A database of the data folder may name the copy: one that is no file names nothing, one that cannot be read
        // may name anything, and the copy stays.
        { "a FIFO as a database", [&](const World& w) { return fifo(w.data + "/Other.RezUdu"); }, Goes::HomeTrash, {} },
        { "a link to a device as a database", [&](const World& w) { return toZero(w.data + "/Other.RezUdu"); }, Goes::HomeTrash, {} },
        { "a huge database", [&](const World& w) { return TestSupport::writeFile(w.data + "/Other.RezUdu", huge); }, Goes::Stays, {} },
        { "a binary database", [&](const World& w) { return TestSupport::writeFile(w.data + "/Backups/Other.RezUdu", binary); }, Goes::Stays, {} },
        { "a home trash open to others", [&](const World& w) { return mode(w.share + "/Trash", 0777); }, Goes::DiskTrash, {} },
        { "a home trash of another user's", [&](const World& w) {
             return mode(w.share + "/Trash", 0700) && ::chown(QFile::encodeName(w.share + "/Trash").constData(), 65534, 65534) == 0; },
            Goes::DiskTrash, {} },
        { "a home trash that is a link, and no trash of the disk's of this user's alone", [&](const World& w) {
             return QDir(w.trash).removeRecursively() && QDir().mkpath(w.mount + "/elsewhere")
                 && ::symlink(QFile::encodeName(w.mount + "/elsewhere").constData(), QFile::encodeName(w.share + "/Trash").constData()) == 0
                 && mode(w.mount + "/.Trash-" + uid, 0755); },
            Goes::Stays, {} },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.mount = pathFor(QStringLiteral("disk%1").arg(++n));
        const FullDisk disk(w.mount, "size=32m");
        ASSERT_TRUE(disk.made()) << disk.error().toStdString();
        w.data = w.mount + "/KinloomData";
        w.pictures = w.data + "/Pictures";
        w.share = w.mount + "/share";
        w.trash = w.share + "/Trash";
        w.letter = TestSupport::writtenFile(w.mount + "/Documents/letter.txt", "a letter");
        w.outside = TestSupport::writtenFile(w.mount + "/outside/passwd", "root:x:0:0");
        w.own = TestSupport::writtenFile(w.pictures + "/own.png", "the user's own picture");
        w.link = w.pictures + "/link.png";
        ASSERT_EQ(::symlink(QFile::encodeName(w.letter).constData(), QFile::encodeName(w.link).constData()), 0);
        ASSERT_TRUE(mode(w.trash + "/files", 0700) && mode(w.trash + "/info", 0700) && mode(w.trash, 0700));
        // Another program's entry, whose file is in.
        w.inTrash = TestSupport::writtenFile(w.trash + "/files/old.png", "trashed before");
        ASSERT_TRUE(w.info("old.png", w.entry(w.mount + "/Documents/old.png")));
        ASSERT_TRUE(c.plant(w));
        const QMap<QString, QByteArray> before = contentsBelow(w.mount);

        SteppedChild program("program-letting-go-of-a-copy", { w.data, w.share });
        TestSupport::ReapedChild child(program.pid);
        EXPECT_EQ(program.finish(child), 0);

        // The program's own files: its database, and the lock file it makes where none was planted.
        QMap<QString, QByteArray> after = contentsBelow(w.mount);
        for (const QString& made : after.keys())
            if (made.startsWith("KinloomData/Family.RezUdu"))
                after.remove(made);
        const QString lockFile = "KinloomData/" + QString(DataFolderLock::kFileName);
        if (!before.contains(lockFile))
            after.remove(lockFile);
        QStringList gone;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                gone << it.key();
            else if (after.take(it.key()) != it.value())
                ADD_FAILURE() << "changed: " << it.key().toStdString();
        }
        EXPECT_EQ(gone, c.takenBack);
        // What is left is the program's copy: in the pictures folder, or in the trash with its information.
        ASSERT_FALSE(after.isEmpty());
        const QString name = QFileInfo(after.firstKey()).fileName();
        const QString trash = c.copy == Goes::HomeTrash ? w.trash : w.mount + "/.Trash-" + uid;
        if (c.copy == Goes::Stays) {
            EXPECT_EQ(after.keys(), QStringList { "KinloomData/Pictures/" + name });
            continue;
        }
        const QString below = trash.mid(w.mount.size() + 1);
        EXPECT_EQ(after.keys(), QStringList({ below + "/files/" + name, below + "/info/" + name + ".trashinfo" }));
        // Restorable: the information says where the file came from, as a trash tool reads it.
        EXPECT_EQ(trashed(trash).value(name), w.pictures + "/" + name);
        for (const QString& folder : { trash, trash + "/files", trash + "/info" }) {
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0) << folder.toStdString();
        }
    }
}

// Two programs at work on one data folder, the same picture's copy held by the other in memory; the lock file is
// removed and made again under them: neither can tell any more whether the other is at work, so the copy stays.
TEST_F(PictureFileStillNamed, ALockFileReplacedUnderRunningProgramsKeepsTheCopy)
{
    const QString copy = pastedCopy();
    const QString data = QFileInfo(UtilsPics::picturesDirectory()).path();
    SteppedChild otherProgram("other-program-pasting-the-same-picture", { data, pathFor("Elsewhere.RezUdu") });
    TestSupport::ReapedChild child(otherProgram.pid);
    ASSERT_TRUE(otherProgram.stepTo(1));
    const QString lock = data + "/" + DataFolderLock::kFileName;
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(TestSupport::writeFile(lock, ""));
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0600), 0);
    EXPECT_EQ(DataFolderLock::othersAtWork(data), DataFolderLock::Others::Unknown);

    undoAndForget(open.get());
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_FALSE(logSaying("is no longer the one this program opened").isEmpty())
        << TestSupport::capturedLog().join("\n").toStdString();
    EXPECT_EQ(otherProgram.finish(child), 0);
    EXPECT_TRUE(trashed(trashFolder()).isEmpty());
}

// The copy's name taken by something else after the program made it (a file of the user's put in its place, a link
// to a file of theirs): once nothing names the copy, what stands there now is not the program's, and stays.
TEST_F(PictureFileStillNamed, WhatTookTheCopysNameSinceStays)
{
    const QString letter = TestSupport::writtenFile(pathFor("Documents/letter.txt"), "a letter");
    const struct {
        const char* what;
        std::function<bool(const QString&)> replace;
    } cases[] = {
        { "a file of the user's", [](const QString& copy) {
             return QFile::remove(copy) && TestSupport::writeFile(copy, "the user's own"); } },
        { "a link to a file of the user's", [&](const QString& copy) {
             return QFile::remove(copy) && ::symlink(QFile::encodeName(letter).constData(), QFile::encodeName(copy).constData()) == 0; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString copy = pastedCopy();
        ASSERT_TRUE(c.replace(copy));
        const QByteArray before = QFileInfo(copy).isSymLink() ? QByteArray() : TestSupport::readFile(copy);
        undoAndForget(open.get());
        EXPECT_TRUE(QFileInfo(copy).isSymLink() || TestSupport::readFile(copy) == before);
        EXPECT_TRUE(QFileInfo(copy).exists() || QFileInfo(copy).isSymLink());
        EXPECT_FALSE(logSaying("it is no longer the file this program made").isEmpty())
            << TestSupport::capturedLog().join("\n").toStdString();
        EXPECT_TRUE(trashed(trashFolder()).isEmpty());
        EXPECT_EQ(TestSupport::readFile(letter), "a letter");
        QFile::remove(copy);
    }
}
