// The desktop's trash: a file goes in with where it came from (relative to the disk's top in a trash there), under a
// name of its own there, a link as itself; a file of another disk goes to that disk's own trash; only a trash folder of
// this user's alone is used; a file whose information cannot be written stays; and an entry a stopped move left half
// made is taken back, and no information file that is not one.

#include "platform/DesktopTrash.h"

#include "FullDisk.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The path a trashed file's information says it came from: a relative one is read from the top of the disk the trash
// is on ("$topdir/.Trash-$uid", "$topdir/.Trash/$uid"), as the desktop's tools read it.
QString cameFrom(const QString& trashed)
{
    const QFileInfo file(trashed);
    const QString trash = QFileInfo(file.path()).path();
    const QByteArray info = TestSupport::readFile(trash + "/info/" + file.fileName() + ".trashinfo");
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Path=")) {
            const QString path = QUrl::fromPercentEncoding(line.mid(5));
            if (QDir::isAbsolutePath(path))
                return path;
            const QString parent = QFileInfo(trash).path();
            return (QFileInfo(parent).fileName() == ".Trash" ? QFileInfo(parent).path() : parent) + "/" + path;
        }
    return {};
}

QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
}
}

TEST(DesktopTrash, AFileGoesInWithWhereItCameFromUnderANameOfItsOwnThere)
{
    const QString home = homeTrash() + "/files/";
    const QString folder = TestSupport::tempRoot() + "/Pictures 100%";
    const QString first = TestSupport::writtenFile(folder + "/Ann Ash.tiff", "one");
    const QString where = DesktopTrash::moveToTrash(first);
    EXPECT_EQ(where, home + "Ann Ash.tiff");
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(TestSupport::readFile(where), "one");
    EXPECT_EQ(cameFrom(where), first);

    // A second file of the name takes a numbered one, and the first stays as it is.
    const QString second = TestSupport::writtenFile(folder + "/Ann Ash.tiff", "two");
    EXPECT_EQ(DesktopTrash::moveToTrash(second), home + "Ann Ash_1.tiff");
    EXPECT_EQ(TestSupport::readFile(where), "one");

    // A link goes as itself; what it points to stays.
    const QString target = TestSupport::writtenFile(TestSupport::tempRoot() + "/own.png", "mine");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(folder + "/own.png alias").constData()), 0);
    const QString link = DesktopTrash::moveToTrash(folder + "/own.png alias");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestSupport::readFile(target), "mine");

    QString why;
    EXPECT_TRUE(DesktopTrash::moveToTrash(folder + "/gone.png", &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

// A file on a disk of its own goes to that disk's trash, never copied across to the home's; where the disk is full,
// so that not even its information can be written, the file stays where it is and the reason is said.
TEST(DesktopTrash, AFileOfAnotherDiskGoesToThatDisksTrashOrStays)
{
    const QString mount = TestSupport::tempRoot() + "/disk";
    const FullDisk disk(mount, "size=256k");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    const QString file = TestSupport::writtenFile(mount + "/Pictures/map.png", "map");
    const QString where = DesktopTrash::moveToTrash(file);
    EXPECT_EQ(where, QStringLiteral("%1/.Trash-%2/files/map.png").arg(mount).arg(::getuid()));
    EXPECT_EQ(cameFrom(where), file);

    const QString kept = TestSupport::writtenFile(mount + "/Pictures/kept.png", "kept");
    disk.fill();
    QString why;
    EXPECT_TRUE(DesktopTrash::moveToTrash(kept, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(TestSupport::readFile(kept), "kept");
}

// The first step of a move alone, as a program stopped before the second leaves it: the trash's own information file
// tells the entry, which is taken back, and the file, still where it was, is answered; after a whole move there is
// nothing to take back.
TEST(DesktopTrash, AnEntryReservedWhoseFileNeverArrivedIsTakenBack)
{
    const QString folder = TestSupport::tempRoot() + "/Pictures";
    const QString file = TestSupport::writtenFile(folder + "/Cy Cole.png", "cy");
    const std::optional<DesktopTrash::Entry> entry = DesktopTrash::reserve(file);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->info, homeTrash() + "/info/Cy Cole.png.trashinfo");
    EXPECT_TRUE(QFileInfo(entry->info).isFile());
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(TestSupport::tempRoot()), QStringList()) << "another folder's";

    EXPECT_EQ(DesktopTrash::takeBackUnfinished(folder), QStringList { file });
    EXPECT_FALSE(QFileInfo::exists(entry->info));
    EXPECT_EQ(TestSupport::readFile(file), "cy");
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(folder), QStringList());

    const QString where = DesktopTrash::moveToTrash(file);
    EXPECT_EQ(cameFrom(where), file);
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(folder), QStringList());
    EXPECT_EQ(cameFrom(where), file) << "an entry whose file arrived stays";
}

// Information files in the trash that no reserve() of a file of the folder wrote, each beside a file of the folder
// (or of elsewhere) that never went in: each stays as it is, and so does every file, and nothing waits on what is
// read (a FIFO, a link to a device, a huge file).
TEST(DesktopTrash, NoOtherInformationFileIsTakenBackNorAnyFileTouched)
{
    const QString root = TestSupport::tempRoot();
    const QString folder = root + "/Pictures";
    const QString info = homeTrash() + "/info/";
    // The trash as the desktop makes it: this user's alone.
    for (const QString& folder : { homeTrash() + "/info", homeTrash() + "/files", homeTrash() })
        ASSERT_TRUE(QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    const QString own = TestSupport::writtenFile(folder + "/own.png", "the user's own");
    const QString letter = TestSupport::writtenFile(root + "/Documents/letter.txt", "a letter");
    const QString inTrash = TestSupport::writtenFile(homeTrash() + "/files/old.png", "trashed before");
    ASSERT_EQ(::symlink(QFile::encodeName(letter).constData(), QFile::encodeName(folder + "/link.png").constData()), 0);
    const auto ours = [](const QString& path) {
        return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/") + "\nDeletionDate=2026-01-02T03:04:05\n";
    };
    const struct {
        const char* what;
        QString name; // in the trash's info folder
        QByteArray text; // empty: made by `make`
        std::function<bool(const QString&)> make;
    } planted[] = {
        { "a file of the home", "letter.txt.trashinfo", ours(letter), {} },
        { "a file outside the home", "passwd.trashinfo", ours("/etc/passwd"), {} },
        { "a relative path", "x.png.trashinfo", "[Trash Info]\nPath=../Pictures/own.png\nDeletionDate=2026-01-02T03:04:05\n", {} },
        { "a way out of the folder", "own.png.trashinfo", ours(folder + "/../Pictures/own.png"), {} },
        { "a link in the folder", "link.png.trashinfo", ours(folder + "/link.png"), {} },
        { "a file already in the trash", "old_1.png.trashinfo", ours(homeTrash() + "/files/old.png"), {} },
        { "another name than the file's", "other.png.trashinfo", ours(own), {} },
        { "more than an entry of ours says", "own_1.png.trashinfo", ours(own) + "Extra=1\n", {} },
        { "a binary file", "own_2.png.trashinfo", QByteArray(3, '\0') + "\xff\xfe" + ours(own), {} },
        { "a huge file", "own_3.png.trashinfo", ours(own).leftJustified(4 << 20, ' '), {} },
        { "a FIFO", "own_4.png.trashinfo", {}, [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; } },
        { "a link to a device", "own_5.png.trashinfo", {}, [](const QString& path) {
             return ::symlink("/dev/zero", QFile::encodeName(path).constData()) == 0; } },
        { "a link to an entry of ours", "own_6.png.trashinfo", {}, [&](const QString& path) {
             return TestSupport::writeFile(root + "/elsewhere.trashinfo", ours(own))
                 && ::symlink(QFile::encodeName(root + "/elsewhere.trashinfo").constData(),
                        QFile::encodeName(path).constData()) == 0; } },
    };
    for (const auto& p : planted) {
        const QString path = info + p.name;
        ASSERT_TRUE(p.make ? p.make(path) : TestSupport::writeFile(path, p.text)) << p.what;
    }
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(folder), QStringList());
    for (const auto& p : planted) {
        struct stat st;
        EXPECT_EQ(::lstat(QFile::encodeName(info + p.name).constData(), &st), 0) << p.what;
        if (!p.text.isEmpty())
            EXPECT_EQ(TestSupport::readFile(info + p.name), p.text) << p.what;
    }
    EXPECT_EQ(TestSupport::readFile(own), "the user's own");
    EXPECT_EQ(TestSupport::readFile(letter), "a letter");
    EXPECT_EQ(TestSupport::readFile(inTrash), "trashed before");
    EXPECT_TRUE(QFileInfo(folder + "/link.png").isSymLink());
    // The same text as an entry of ours of the folder's own file, once nothing else is wrong, is taken back.
    ASSERT_TRUE(TestSupport::writeFile(info + "own.png.trashinfo", ours(own)));
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(folder), QStringList { own });
}

// A trash folder is used only when it is a real folder of this user's that nobody else may open; else the next one the
// desktop takes, else the file stays. The trash at the top of a disk says where each file came from relative to that
// top, as the desktop's tools read it.
TEST(DesktopTrash, OnlyATrashFolderOfThisUsersAloneIsUsed)
{
    const QString mount = TestSupport::tempRoot() + "/disk";
    const FullDisk disk(mount, "size=1m");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    const QString uid = QString::number(::getuid());
    const QString share = mount + "/share";
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(share));
    const auto folderOf = [](const QString& path, mode_t mode) {
        return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    const auto linkTo = [&](const QString& path) {
        return QDir().mkpath(mount + "/elsewhere")
            && ::symlink(QFile::encodeName(mount + "/elsewhere").constData(), QFile::encodeName(path).constData()) == 0;
    };
    const struct {
        const char* what;
        std::function<bool()> plant;
        QString trash; // where the file goes; empty: it stays
    } cases[] = {
        { "the home trash", [] { return true; }, share + "/Trash" },
        { "the home trash open to others", [&] { return folderOf(share + "/Trash", 0755); }, mount + "/.Trash-" + uid },
        { "the home trash another user's", [&] {
             return folderOf(share + "/Trash", 0700) && ::chown(QFile::encodeName(share + "/Trash").constData(), 65534, 65534) == 0; },
            mount + "/.Trash-" + uid },
        { "the home trash a link", [&] { return linkTo(share + "/Trash"); }, mount + "/.Trash-" + uid },
        { "the home trash's files open to others", [&] {
             return folderOf(share + "/Trash", 0700) && folderOf(share + "/Trash/files", 0777); }, mount + "/.Trash-" + uid },
        { "the disk's shared trash", [&] {
             return linkTo(share + "/Trash") && folderOf(mount + "/.Trash", 01777); }, mount + "/.Trash/" + uid },
        { "the disk's shared trash without its sticky bit", [&] {
             return linkTo(share + "/Trash") && folderOf(mount + "/.Trash", 0777); }, mount + "/.Trash-" + uid },
        { "the disk's own trash of this user open to others", [&] {
             return linkTo(share + "/Trash") && folderOf(mount + "/.Trash", 01777) && folderOf(mount + "/.Trash/" + uid, 0777); },
            mount + "/.Trash-" + uid },
        { "no trash of this user's alone", [&] {
             return linkTo(share + "/Trash") && folderOf(mount + "/.Trash-" + uid, 0777); }, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = mount + "/" + name;
            if (QFileInfo(path).isSymLink() || !QFileInfo(path).isDir())
                QFile::remove(path);
            else
                QDir(path).removeRecursively();
        }
        ASSERT_TRUE(QDir().mkpath(share));
        ASSERT_TRUE(c.plant());
        const QString file = TestSupport::writtenFile(mount + "/Pictures/map.png", "map");
        QString why;
        const QString where = DesktopTrash::moveToTrash(file, &why);
        if (c.trash.isEmpty()) {
            EXPECT_EQ(where, QString());
            EXPECT_FALSE(why.isEmpty());
            EXPECT_EQ(TestSupport::readFile(file), "map");
            continue;
        }
        EXPECT_EQ(where, c.trash + "/files/map.png") << why.toStdString();
        EXPECT_EQ(cameFrom(where), file);
        const QByteArray info = TestSupport::readFile(c.trash + "/info/map.png.trashinfo");
        EXPECT_TRUE(info.contains(c.trash.startsWith(share) ? "\nPath=" + QFile::encodeName(file) + "\n"
                                                            : QByteArray("\nPath=Pictures/map.png\n")))
            << info.toStdString();
        for (const QString& f : { c.trash, c.trash + "/files", c.trash + "/info" }) {
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(f).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u) << f.toStdString();
        }
    }
    qputenv("XDG_DATA_HOME", oldData);
}
