// One writer per store, stores refused for what they are (in use, in a folder that cannot be written, hostile
// keys), new stores made only in files of their own, and backups taken while another connection writes.
#include "StoreTestSchema.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// Runs statements over a bare SQLite connection, past ObjectContext and its checks, so a test can
// plant values in a store's tables directly. True only when the open and the whole batch succeed:
// the && skips sqlite3_exec after a failed open, and sqlite3_exec stops at the first statement
// that fails.
bool sql(const QString& path, const char* statements)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite can hand back a handle even when the open failed, so the close runs on both paths;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return ok;
}

// Identifies the file itself rather than its name, so a file removed and made again can be told
// from one filled in place. Gives 0 when stat fails.
ino_t inode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Built from the name as given, with no link resolved: /t/a.RezUdu gives /t/.a.RezUdu.lock, and a
// link to that file under another name gives another lock path.
QString lockFileOf(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + "/." + info.fileName() + ".lock";
}
}

// One context holds the store while a second tries it under its own name, a symbolic link and a
// hard link. The holder must still be able to save afterwards, and the store must open again once
// the holder is gone.
TEST(StoreSafety, AStoreHasOneContextAtATimeWhateverItsName)
{
    const QString path = storeWithAuthors("one-writer", 2);
    const QString symlink = freshStorePath("symlink");
    const QString hardlink = freshStorePath("hardlink");
    ASSERT_TRUE(QFile::link(path, symlink));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardlink).constData()), 0);

    auto first = std::make_unique<ObjectContext>(testSchema());
    ASSERT_TRUE(first->open(path));
    EXPECT_TRUE(QFileInfo::exists(lockFileOf(path)));
    // A hard link is a full name of the file with nothing in its path that leads to the other
    // name, so comparing paths, even resolved ones, would not show that this is the same store.
    for (const QString& name : {path, symlink, hardlink}) {
        SCOPED_TRACE(name.toStdString());
        ObjectContext second(testSchema());
        QString error;
        EXPECT_FALSE(second.open(name, ObjectContext::OpenMode::Existing, &error));
        EXPECT_EQ(second.lastErrorCode(), ObjectContext::ErrorCode::InUse);
        // The message has to quote the name this caller asked for, not the one the first context
        // opened.
        EXPECT_TRUE(error.contains("\"" + QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()) + "\""))
            << qPrintable(error);
        EXPECT_TRUE(error.contains("already open in another Kinloom window or program")) << qPrintable(error);
        EXPECT_FALSE(second.isOpen());
    }
    first->insertObject("Author")->setString("name", "still the writer");
    EXPECT_TRUE(first->save());

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(lockFileOf(path)));
    ObjectContext next(testSchema());
    ASSERT_TRUE(next.open(hardlink));
    // Two authors from storeWithAuthors and the one saved by the first context after the refusals.
    EXPECT_EQ(next.count("Author"), 3);
}

// Arguments: the store, the pipe's writing end. Tells whether it opened the store ('y' or 'n'), then waits to be
// killed.
const TestSupport::ChildRoutine kOpenAndWait("open-and-wait", [](const QStringList& args) {
    ObjectContext ctx(testSchema());
    const char opened = ctx.open(args.value(0)) ? 'y' : 'n';
    // Sent only after open() has returned, so a parent that has read the byte knows the outcome is
    // settled.
    if (write(args.value(1).toInt(), &opened, 1) != 1)
        return 2;
    // Never leaving the loop keeps ctx alive, so its destructor does not run. pause() returns
    // after a handled signal, hence the loop.
    for (;;)
        pause(); // killed: its lock file stays behind
});

TEST(StoreSafety, AnotherProcessIsRefusedWhileItsWriterLivesAndTakesOverOnceItIsGone)
{
    const QString path = storeWithAuthors("process", 1);
    // Whatever name the other process uses: a hard link has a lock file name of its own.
    const QString symlink = freshStorePath("process-symlink");
    const QString hardlink = freshStorePath("process-hardlink");
    ASSERT_TRUE(QFile::link(path, symlink));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardlink).constData()), 0);
    int ready[2];
    // Made before the child is spawned, so that the child can inherit the writing end; its
    // descriptor number travels as a text argument.
    ASSERT_EQ(pipe(ready), 0);
    TestSupport::ReapedChild child(TestSupport::spawnChild("open-and-wait", { path, QString::number(ready[1]) }));
    // While the parent kept its own copy of the writing end, read() below would wait forever for a
    // child that died silently; with it closed, read() returns 0 and the assertion fails.
    close(ready[1]);
    ASSERT_GT(child.pid(), 0);
    char opened = 0;
    ASSERT_EQ(read(ready[0], &opened, 1), 1) << "the child ended before it said";
    close(ready[0]);
    ASSERT_EQ(opened, 'y');

    for (const QString& name : {path, symlink, hardlink}) {
        SCOPED_TRACE(name.toStdString());
        ObjectContext ctx(testSchema());
        QString error;
        EXPECT_FALSE(ctx.open(name, ObjectContext::OpenMode::Existing, &error));
        EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::InUse) << qPrintable(error);
        EXPECT_TRUE(error.contains("already open in another Kinloom window or program")) << qPrintable(error);
    }
    // A refusal leaves no lock of its own behind.
    EXPECT_FALSE(QFileInfo::exists(lockFileOf(hardlink)));
    child.kill();
    ASSERT_TRUE(QFileInfo::exists(lockFileOf(path))) << "the killed writer left its lock";

    ObjectContext ctx(testSchema());
    QString error;
    // The lock left by the killed writer must not block a new one, here coming in by the hard
    // link.
    ASSERT_TRUE(ctx.open(hardlink, ObjectContext::OpenMode::Existing, &error)) << qPrintable(error);
    EXPECT_EQ(ctx.count("Author"), 1);
}

TEST(StoreSafety, AStoreInAFolderThatCannotBeWrittenIsRefusedWithItsOwnMessage)
{
    const QString folder = TestSupport::tempRoot() + "/read-only-folder";
    QDir().mkpath(folder);
    const QString path = folder + "/Family.RezUdu";
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(path);
    QFile::copy(storeWithAuthors("to-copy", 2), path);
    const QByteArray before = fileBytes(path);
    // Without the write bit the store can still be found and read, but no file, such as a lock or
    // a journal, can be created beside it. Set only after the copy is in place.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    {
        // Root is not bound by permission bits, so the refusal can only be seen without that
        // privilege. The block ends this before the permissions are put back.
        WithoutPermissionOverride asUser;
        ObjectContext ctx(testSchema());
        QString error;
        EXPECT_FALSE(ctx.open(path, ObjectContext::OpenMode::Existing, &error));
        EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::ReadOnly);
        EXPECT_TRUE(error.contains("cannot be changed where it is")) << qPrintable(error);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder))) << qPrintable(error);
    }
    // Gives the write bit back so that a later run can replace the file.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(StoreSafety, AnEmptyFileBecomesAStoreInPlaceAndOnlyAnEmptyOne)
{
    const QString path = freshStorePath("placeholder");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ino_t made = inode(path);
    {
        // Scoped so that this context is gone before the next one opens the same store.
        ObjectContext ctx(testSchema());
        ASSERT_TRUE(ctx.open(path, ObjectContext::OpenMode::ExistingOrEmpty));
        ctx.insertObject("Author")->setString("name", "first");
        ASSERT_TRUE(ctx.save());
    }
    EXPECT_EQ(inode(path), made) << "filled in place, not removed and made again";
    ObjectContext ctx(testSchema());
    // The same mode on a file that now has content must keep it: the count stays 1.
    ASSERT_TRUE(ctx.open(path, ObjectContext::OpenMode::ExistingOrEmpty));
    EXPECT_EQ(ctx.count("Author"), 1);
}

// Argument: the store. Opens it with two gigabytes of memory at most: 0 when refused as damaged, 1 when opened,
// 2 when refused with another message, 3 when the limit cannot be set.
const TestSupport::ChildRoutine kOpenInTwoGigabytes("open-in-two-gigabytes", [](const QStringList& args) {
    // 2 << 30 is 2147483648, one more than a 32-bit int holds, so the shift is done in rlim_t.
    const rlimit twoGigabytes {rlim_t(2) << 30, rlim_t(2) << 30};
    // Set before the context exists, so its allocations count too. The limit binds the whole
    // process, which is why this runs in a child.
    if (setrlimit(RLIMIT_AS, &twoGigabytes) != 0)
        return 3;
    ObjectContext ctx(testSchema());
    QString error;
    if (ctx.open(args.value(0), ObjectContext::OpenMode::Existing, &error))
        return 1;
    const bool damaged = ctx.lastErrorCode() == ObjectContext::ErrorCode::Damaged
        && error.contains("is damaged and cannot be opened");
    return damaged ? 0 : 2;
});

// A key far beyond the records present must not size the key index: the file is refused like any damaged one,
// within the memory an ordinary opening needs.
TEST(StoreSafety, AHostileKeyGivesTheDamagedMessageWithinNormalMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
    constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
    constexpr bool addressSanitizer = false;
#endif
    if (addressSanitizer)
        GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory: no limit on the address space can hold";
    // A key can be out of range in a row or in sqlite_sequence, where SQLite keeps the highest key
    // of an AUTOINCREMENT table. An index sized for 4000000000000 keys would take about 4 TB even
    // at one byte each, far over the child's 2 GB.
    const struct {
        const char* label;
        const char* statement;
    } cases[] = {
        {"a record's key", "INSERT INTO \"Author\" (\"_pk\", \"_entity\", \"name\") VALUES (4000000000000, 'Author', 'x')"},
        {"the key counter", "UPDATE sqlite_sequence SET seq = 4000000000000 WHERE name = 'Author'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = storeWithAuthors("hostile", 3);
        ASSERT_TRUE(sql(path, c.statement));
        TestSupport::ReapedChild child(TestSupport::spawnChild("open-in-two-gigabytes", { path }));
        ASSERT_GT(child.pid(), 0);
        const int status = child.wait();
        // Checked first because WEXITSTATUS means something only after a normal exit; an abort on
        // a failed allocation shows up here as a signal.
        ASSERT_TRUE(WIFEXITED(status)) << "the opening was killed, signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened; 2: another message; 3: no limit";
    }
}

TEST(StoreSafety, ABackupTakenWhileAnotherConnectionWritesIsConsistent)
{
    // Starts empty so that the count after any number of whole batches is a multiple of 100.
    const QString path = storeWithAuthors("busy-source", 0);
    // Another program adds authors a hundred at a time, each hundred in one transaction.
    std::atomic<bool> stop = false;
    std::atomic<int> batches = 0;
    std::thread writer([&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // Waits up to five seconds for a lock held by the reader instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        while (!stop) {
            // Takes the write lock at the start rather than at the first insert.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int i = 0; i < 100; ++i)
                sqlite3_exec(db, "INSERT INTO \"Author\" (\"_entity\", \"name\") VALUES ('Author', 'written')", nullptr,
                             nullptr, nullptr);
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
                ++batches;
        }
        sqlite3_close(db);
    });
    // Three commits mean at least 300 authors, so no backup can be rightly empty, and the writer
    // is known to be running.
    while (batches < 3)
        std::this_thread::yield();
    ObjectContext reader(testSchema());
    ASSERT_TRUE(reader.open(path, ObjectContext::OpenMode::ReadOnly));
    QStringList backups;
    for (int i = 0; i < 3; ++i) {
        const QString backup = freshStorePath("backup");
        QString error;
        EXPECT_TRUE(reader.backupInto(backup, &error)) << qPrintable(error);
        backups << backup;
    }
    stop = true;
    writer.join();

    for (const QString& backup : backups) {
        ObjectContext ctx(testSchema());
        QString error;
        ASSERT_TRUE(ctx.open(backup, ObjectContext::OpenMode::Existing, &error)) << qPrintable(error);
        EXPECT_GT(ctx.count("Author"), 0);
        // A copy that caught a batch halfway would hold, say, 350 authors and leave a remainder of
        // 50.
        EXPECT_EQ(ctx.count("Author") % 100, 0) << "only whole transactions";
        EXPECT_FALSE(QFileInfo::exists(backup + "-journal"));
    }

    // Never over an existing file, and nothing left behind when the copy cannot be made.
    const QByteArray kept = fileBytes(backups.first());
    QString error;
    EXPECT_FALSE(reader.backupInto(backups.first(), &error));
    EXPECT_EQ(fileBytes(backups.first()), kept);
    const QString nowhere = freshStorePath("no-backup");
    // With its store closed the reader has nothing to copy, which makes the next backup fail.
    reader.closeStore();
    EXPECT_FALSE(reader.backupInto(nowhere, &error));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}
