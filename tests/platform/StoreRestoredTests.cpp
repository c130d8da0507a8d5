// The same database put back under the program at an earlier state than the context left it in (a backup or an
// older copy copied over the open file): the save writes nothing, says so, keeps the changes, and writes them once
// the file is back as the context left it. Readers, backups and the context's own saves never count as that.

#include "StoreTestSchema.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <ostream>

namespace {
void execInFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// SQLite's count of the transactions that wrote the file, from its header.
quint32 changeCount(const QByteArray& file)
{
    return file.size() >= 28 ? qFromBigEndian<quint32>(file.constData() + 24) : 0;
}

void renameFirstAuthor(ObjectContext& ctx, const QString& name)
{
    ctx.fetch("Author").first()->setString("name", name);
}

struct Case {
    const char* name;
    // Makes the earlier state of the store at `path`, before the context opens it; answers its bytes.
    std::function<QByteArray(const QString& path)> earlier;
    // What the context does before the earlier state is put back (saves of its own).
    std::function<void(ObjectContext& ctx)> meanwhile;
};
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class RestoredUnderTheProgram : public ::testing::TestWithParam<Case> {};

TEST_P(RestoredUnderTheProgram, TheSaveWritesNothingSaysSoAndKeepsTheChanges)
{
    const Case& c = GetParam();
    const QString path = storeWithAuthors("restored", 3);
    const QByteArray earlier = c.earlier(path);

    ObjectContext ctx(testSchema());
    ASSERT_TRUE(ctx.open(path));
    // Neither a reader of the file nor a backup taken from it changes what the context left.
    {
        ObjectContext reader(testSchema());
        ASSERT_TRUE(reader.open(path, ObjectContext::OpenMode::ReadOnly));
        EXPECT_EQ(reader.count("Author"), 3);
        QString error;
        EXPECT_TRUE(reader.backupInto(freshStorePath("backup"), &error)) << qPrintable(error);
    }
    c.meanwhile(ctx);
    // The authors in memory, as a window shows them: nothing more is read from the file once it went back.
    ASSERT_EQ(ctx.count("Author"), 3);
    const QByteArray left = fileBytes(path);

    ASSERT_TRUE(overwriteInPlace(path, earlier));
    renameFirstAuthor(ctx, "Changed after the restore");
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        EXPECT_FALSE(ctx.save(&error)) << "attempt " << attempt;
        EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Reverted) << qPrintable(error);
        EXPECT_TRUE(error.contains("was put back to an earlier state by another program")) << qPrintable(error);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << qPrintable(error);
        EXPECT_TRUE(ctx.hasChanges());
    }
    EXPECT_EQ(fileBytes(path), earlier) << "nothing written";

    // The file as the context left it again: the changes go in.
    ASSERT_TRUE(overwriteInPlace(path, left));
    QString error;
    ASSERT_TRUE(ctx.save(&error)) << qPrintable(error);
    EXPECT_TRUE(storedSnapshot(path).join('\n').contains("Changed after the restore"));
}

INSTANTIATE_TEST_SUITE_P(Copies, RestoredUnderTheProgram,
    ::testing::Values(
        // Copied as it was, then saved over by the context: the copy has fewer changes.
        Case { "AnOlderCopy", [](const QString& path) { return fileBytes(path); },
            [](ObjectContext& ctx) {
                renameFirstAuthor(ctx, "Saved before the restore");
                ASSERT_TRUE(ctx.save());
            } },
        // The context works on one backup when another, made earlier, is put back: SQLite's backup starts each
        // copy's count of changes again, so the two counts are the same.
        Case { "AnEarlierBackupWithTheSameCountOfChanges",
            [](const QString& path) {
                const QString first = freshStorePath("first-backup");
                const QString second = freshStorePath("second-backup");
                {
                    ObjectContext ctx(testSchema());
                    EXPECT_TRUE(ctx.open(path));
                    EXPECT_TRUE(ctx.backupInto(first));
                    renameFirstAuthor(ctx, "Saved between the backups");
                    EXPECT_TRUE(ctx.save());
                    EXPECT_TRUE(ctx.backupInto(second));
                }
                EXPECT_TRUE(overwriteInPlace(path, fileBytes(second)));
                EXPECT_EQ(changeCount(fileBytes(first)), changeCount(fileBytes(path)));
                return fileBytes(first);
            },
            [](ObjectContext&) {} },
        // A copy saved more often elsewhere (another computer) than the context saved this one: more changes.
        Case { "ACopySavedMoreOftenElsewhere",
            [](const QString& path) {
                const QString elsewhere = freshStorePath("elsewhere");
                EXPECT_TRUE(QFile::copy(path, elsewhere));
                ObjectContext ctx(testSchema());
                EXPECT_TRUE(ctx.open(elsewhere));
                for (int i = 0; i < 3; ++i) {
                    renameFirstAuthor(ctx, QString("Saved elsewhere %1").arg(i));
                    EXPECT_TRUE(ctx.save());
                }
                return fileBytes(elsewhere);
            },
            [](ObjectContext& ctx) {
                renameFirstAuthor(ctx, "Saved here");
                ASSERT_TRUE(ctx.save());
            } },
        // A file last saved by an earlier version carries no mark of a save: before the first save here, fewer
        // changes than the context found say that it went back.
        Case { "AnOlderCopyOfAFileNoSaveHereMarked",
            [](const QString& path) {
                execInFile(path, "PRAGMA user_version=0");
                const QByteArray copy = fileBytes(path);
                execInFile(path, "UPDATE Author SET name = 'Saved by an earlier version' WHERE _pk = 2");
                return copy;
            },
            [](ObjectContext&) {} }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
