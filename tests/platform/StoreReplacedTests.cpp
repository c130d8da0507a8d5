// A store file that another program replaces, moves or deletes while a context has it open: the save writes nothing
// anywhere, says what happened, keeps the changes, and writes them once the database is back at its place, moved back
// or a copy of it as the context left it put back (a new file, taken back).

#include "StoreTestSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include <functional>

namespace {
quint64 inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// Another database, changed once more than the open one, so that it differs inside as well as by its identity.
QString otherDatabase()
{
    const QString path = storeWithAuthors("other", 3);
    ObjectContext ctx(testSchema());
    EXPECT_TRUE(ctx.open(path));
    ctx.insertObject("Author")->setString("name", "Someone else");
    EXPECT_TRUE(ctx.save());
    return path;
}

struct Case {
    const char* name;
    // Does it to the open file at `path`; `other` is another database, `aside` a free path in the same folder.
    std::function<void(const QString& path, const QString& other, const QString& aside)> happen;
    const char* told; // in the message
    // Brings the opened database back at its path, when that can be done; the save then writes the changes.
    std::function<void(const QString& path, const QString& original, const QString& aside)> restore;
};
} // namespace

class ReplacedUnderTheProgram : public ::testing::TestWithParam<Case> {};

TEST_P(ReplacedUnderTheProgram, TheSaveWritesNothingSaysWhatHappenedAndKeepsTheChanges)
{
    const Case& c = GetParam();
    const QString path = storeWithAuthors("open", 3);
    const QString original = freshStorePath("original");
    ASSERT_TRUE(QFile::copy(path, original));
    const QString other = otherDatabase();
    const QByteArray otherBytes = fileBytes(other);
    const QString aside = freshStorePath("aside");

    ObjectContext ctx(testSchema());
    ASSERT_TRUE(ctx.open(path));
    ctx.fetch("Author").first()->setString("name", "Changed here");
    c.happen(path, other, aside);

    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        EXPECT_FALSE(ctx.save(&error)) << "attempt " << attempt;
        EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Replaced) << qPrintable(error);
        EXPECT_TRUE(error.contains(c.told)) << qPrintable(error);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << qPrintable(error);
        EXPECT_FALSE(error.contains("read")) << "nothing is read-only here: " << qPrintable(error);
        EXPECT_TRUE(ctx.hasChanges());
    }
    // Whatever stands at the path now, or went elsewhere, holds nothing of this context's changes.
    EXPECT_EQ(fileBytes(other), otherBytes);
    if (QFileInfo::exists(path)) {
        EXPECT_FALSE(storedSnapshot(path).join('\n').contains("Changed here"));
    }
    if (QFileInfo::exists(aside)) {
        EXPECT_FALSE(storedSnapshot(aside).join('\n').contains("Changed here"));
    }

    if (!c.restore)
        return;
    c.restore(path, original, aside);
    QString error;
    EXPECT_TRUE(ctx.save(&error)) << qPrintable(error);
    EXPECT_FALSE(ctx.hasChanges());
    const QStringList stored = storedSnapshot(path);
    EXPECT_TRUE(stored.join('\n').contains("Changed here")) << qPrintable(stored.join('\n'));
    EXPECT_EQ(stored.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacedUnderTheProgram,
    ::testing::Values(
        Case { "CopiedOverInPlace",
            [](const QString& path, const QString& other, const QString&) {
                const quint64 inode = inodeOf(path);
                ASSERT_TRUE(overwriteInPlace(path, fileBytes(other)));
                ASSERT_EQ(inodeOf(path), inode);
            },
            "copied another database over it",
            [](const QString& path, const QString& original, const QString&) {
                ASSERT_TRUE(overwriteInPlace(path, fileBytes(original)));
            } },
        Case { "RenamedAndAnotherPutInItsPlace",
            [](const QString& path, const QString& other, const QString& aside) {
                ASSERT_TRUE(QFile::rename(path, aside));
                ASSERT_TRUE(QFile::copy(other, path));
            },
            "put another file in its place",
            [](const QString& path, const QString&, const QString& aside) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::rename(aside, path));
            } },
        Case { "Renamed",
            [](const QString& path, const QString&, const QString& aside) { ASSERT_TRUE(QFile::rename(path, aside)); },
            "has been moved, renamed or deleted",
            [](const QString& path, const QString&, const QString& aside) { ASSERT_TRUE(QFile::rename(aside, path)); } },
        Case { "Deleted", [](const QString& path, const QString&, const QString&) { ASSERT_TRUE(QFile::remove(path)); },
            "has been deleted", {} },
        // mv of another file onto the path, then the database's own file copied back: a new file, this database.
        Case { "AnotherMovedOverItThenItsOwnCopiedBack",
            [](const QString& path, const QString& other, const QString& aside) {
                ASSERT_TRUE(QFile::copy(other, aside));
                ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
            },
            "put another file in its place",
            [](const QString& path, const QString& original, const QString&) {
                ASSERT_TRUE(overwriteInPlace(path, fileBytes(original)));
            } },
        Case { "DeletedThenItsOwnCopiedBack",
            [](const QString& path, const QString&, const QString&) { ASSERT_TRUE(QFile::remove(path)); },
            "has been deleted",
            [](const QString& path, const QString& original, const QString&) { ASSERT_TRUE(QFile::copy(original, path)); } }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A copy of the database put back that is older than the context left it (saved since) is not taken for it: the
// save says the file went back to an earlier state, and writes nothing into it.
TEST(ReplacedUnderTheProgramTakenBack, AnEarlierCopyPutBackIsNotSavedInto)
{
    const QString path = storeWithAuthors("open", 3);
    const QString earlier = freshStorePath("earlier");
    ASSERT_TRUE(QFile::copy(path, earlier));
    ObjectContext ctx(testSchema());
    ASSERT_TRUE(ctx.open(path));
    ctx.fetch("Author").first()->setString("name", "Saved here");
    ASSERT_TRUE(ctx.save());
    ctx.fetch("Author").last()->setString("name", "Changed here");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(earlier, path));

    QString error;
    EXPECT_FALSE(ctx.save(&error));
    EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Reverted) << qPrintable(error);
    EXPECT_EQ(fileBytes(path), fileBytes(earlier));
    EXPECT_TRUE(ctx.hasChanges());
}
