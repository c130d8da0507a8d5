#pragma once

// A command that must be one change of the file wherever the program is stopped: it runs in a child process of the
// test binary that works step by step (SteppedChild), each run on a fresh copy of one database, and is left to end,
// killed (kill -9) after a chosen step, or stopped by the kernel in the save that ends it. The test then compares the
// copy, as the program finds it when it next opens it, with the database before the command.
//
//   KilledAtEachStep scene("merge-killed");
//   ASSERT_TRUE(KilledAtEachStep::makeDatabase(scene.original, 1500, [](FTMoc* moc) { ... }));
//   const QStringList before = contentsWhenOpened(scene.original);
//   const KilledAtEachStep::Arguments args = [](const QString& path, qint64 limit) {
//       return QStringList { path, QString::number(limit) };
//   };
//   QString path;
//   ASSERT_NO_FATAL_FAILURE(scene.runToEnd("merge", kSteps, args, &path));          // ended by itself, status 0
//   ASSERT_NO_FATAL_FAILURE(scene.killAfter("merge", 3, args, &path));              // killed after its third step
//   EXPECT_EQ(contentsWhenOpened(path), before);
//   ASSERT_NO_FATAL_FAILURE(scene.stopInSave("merge", kSteps, scene.originalSize() / 2, args, &path));

#include "model/FTMoc.h"
#include "model/SyntheticDatabase.h"

#include "DatabaseContents.h"
#include "SteppedChild.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>

// The file as the program finds it when it next opens it (a save stopped half way is rolled back by that opening).
inline QStringList contentsWhenOpened(const QString& path)
{
    {
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        EXPECT_NE(moc, nullptr);
    }
    return databaseContents(path);
}

class KilledAtEachStep {
    QTemporaryDir dir; // first: the paths below are in it

public:
    // The child's arguments for a run on the copy at `path`, whose save the kernel stops past `limit` bytes (0: none).
    using Arguments = std::function<QStringList(const QString& path, qint64 limit)>;

    // A folder of its own, named after `name`, in the test's temporary root; the database is Family.RezUdu in it.
    explicit KilledAtEachStep(const QString& name)
        : dir(TestSupport::tempRoot() + "/" + name + "-XXXXXX")
        , original(dir.filePath("Family.RezUdu"))
    {
    }
    const QString original;

    // A file or folder of that name beside the database.
    QString filePath(const QString& name) const { return dir.filePath(name); }
    qint64 originalSize() const { return QFileInfo(original).size(); }

    // A new copy of the database for one run: Run1.RezUdu, Run2.RezUdu ...
    QString copy()
    {
        const QString path = dir.filePath(QStringLiteral("Run%1.RezUdu").arg(++m_runs));
        EXPECT_TRUE(QFile::copy(original, path));
        return path;
    }

    // Runs `routine` on a new copy through all its `steps` and lets it end: it must end by itself, with status 0.
    void runToEnd(const char* routine, int steps, const Arguments& args, QString* path)
    {
        *path = copy();
        SteppedChild stepped(routine, args(*path, 0));
        TestSupport::ReapedChild child(stepped.pid);
        ASSERT_TRUE(stepped.stepTo(steps)) << "the child ended early: " << child.wait();
        const int status = stepped.finish(child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    // Runs `routine` on a new copy up to its `step`-th step and kills it there.
    void killAfter(const char* routine, int step, const Arguments& args, QString* path)
    {
        *path = copy();
        SteppedChild stepped(routine, args(*path, 0));
        TestSupport::ReapedChild child(stepped.pid);
        ASSERT_TRUE(stepped.stepTo(step)) << "the child ended early: " << child.wait();
        const int status = child.kill();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    // Runs `routine` on a new copy through all its `steps` and lets it go on into the save that ends it, which the
    // kernel stops at its first write past `limit` bytes: the save was under way (its journal is there).
    void stopInSave(const char* routine, int steps, qint64 limit, const Arguments& args, QString* path)
    {
        *path = copy();
        SteppedChild stepped(routine, args(*path, limit));
        TestSupport::ReapedChild child(stepped.pid);
        ASSERT_TRUE(stepped.stepTo(steps)) << "the child ended early: " << child.wait();
        const int status = stepped.finish(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        EXPECT_TRUE(QFile::exists(*path + "-journal")) << "the save was under way";
    }

    // A database of `people` made-up people at `path`, with what `fill` adds; saved.
    static bool makeDatabase(const QString& path, int people, const std::function<void(FTMoc*)>& fill)
    {
        QString error;
        if (!SyntheticDatabase::create(path, people, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        if (!moc)
            return false;
        fill(moc.get());
        return moc->saveMoc();
    }

private:
    int m_runs = 0;
};
