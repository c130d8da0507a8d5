// The desktop's trash: a file goes in with where it came from, under a name of its own there, a link as itself; a
// file of another disk goes to that disk's own trash; and a file whose information cannot be written stays.

#include "platform/DesktopTrash.h"

#include "FullDisk.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The path a trashed file's information says it came from.
QString cameFrom(const QString& trashed)
{
    const QFileInfo file(trashed);
    const QByteArray info = TestSupport::readFile(file.path() + "/../info/" + file.fileName() + ".trashinfo");
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Path="))
            return QUrl::fromPercentEncoding(line.mid(5));
    return {};
}
}

TEST(DesktopTrash, AFileGoesInWithWhereItCameFromUnderANameOfItsOwnThere)
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/";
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

// The first step of a move alone, as a program stopped before the second leaves it: the journal names the entry, and
// taking it back removes the information file of nothing and answers the file that stayed; after a whole move there
// is nothing to take back, and the journal is gone either way.
TEST(DesktopTrash, AnEntryReservedWhoseFileNeverArrivedIsTakenBack)
{
    const QString info = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/info/";
    const QString journal = TestSupport::tempRoot() + "/journal";
    const QString file = TestSupport::writtenFile(TestSupport::tempRoot() + "/Pictures/Cy Cole.png", "cy");
    const std::optional<DesktopTrash::Entry> entry = DesktopTrash::reserve(file, journal);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->info, info + "Cy Cole.png.trashinfo");
    EXPECT_TRUE(QFileInfo(entry->info).isFile());
    EXPECT_TRUE(QFileInfo(journal).isFile());

    EXPECT_EQ(DesktopTrash::takeBackUnfinished(journal), file);
    EXPECT_FALSE(QFileInfo::exists(entry->info));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(TestSupport::readFile(file), "cy");
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(journal), QString());

    const QString where = DesktopTrash::moveToTrash(file, nullptr, journal);
    EXPECT_EQ(cameFrom(where), file);
    EXPECT_FALSE(QFileInfo::exists(journal));
    TestSupport::writtenFile(journal, (QStringList { file, info + "Cy Cole.png.trashinfo", where }.join('\n') + "\n").toUtf8());
    EXPECT_EQ(DesktopTrash::takeBackUnfinished(journal), QString());
    EXPECT_EQ(cameFrom(where), file) << "an entry whose file arrived stays";
}
