#pragma once

// A writer killed in the middle of a file: a child process of the test binary writes with its file-size limit set,
// and the kernel ends it (SIGXFSZ, a kill no handler sees) at the first write past the limit, so the file is always
// cut at the same place, however loaded the machine is.
//
//   const TestSupport::ChildRoutine kExport("export-killed", [](const QStringList& args) {
//       const KilledWriter::Child child(args);   // database args[0], data folder args[1], limit args[2]
//       ... write the file from child.opened.moc ...
//       return 0;
//   });
//   KilledWriter::Scene scene("export", "/Reports");
//   KilledWriter::expectEveryKillLeavesOnlyTemporaries("export-killed", scene, {4096, 60000});
//   KilledWriter::Opened again(scene.database, scene.data);   ... the next write ...

#include "InstalledPrompts.h"
#include "model/FTMoc.h"
#include "model/SyntheticDatabase.h"
#include "platform/DataFolderLock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace KilledWriter {

// In the child: the data folder the parent chose, and the size past which the process is ended.
inline void prepareChild(const QStringList& args)
{
    UserDefaults::standard().setString(QStringLiteral("KinloomDataDirectory"), args.value(1));
    const rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlim_t bytes = rlim_t(args.value(2).toLongLong());
    const rlimit limit {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

struct Outcome {
    bool killedInTheMiddle = false;  // ended by the limit, not by itself
    QStringList files;               // what the folder holds afterwards, hidden files too
};

// Runs the routine on `database` with the data folder `data` and answers how it ended and what `folder` holds.
inline Outcome run(const char* routine, const QString& database, const QString& data, const QString& folder,
                   qint64 limit)
{
    TestSupport::ReapedChild child(
        TestSupport::spawnChild(routine, {database, data, QString::number(limit)}));
    const int status = child.wait();
    Outcome outcome;
    outcome.killedInTheMiddle = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    outcome.files = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    outcome.files.removeAll(QString::fromLatin1(DataFolderLock::kFileName)); // the lock of a program at work there
    return outcome;
}

// Only temporaries of ours: nothing under any name the user would open.
inline bool onlyTemporaries(const QStringList& files)
{
    for (const QString& name : files)
        if (!WholeFile::isTemporaryName(name))
            return false;
    return !files.isEmpty();
}

// The temporary that the process `pid` writes in `folder` (its name carries the process id), without the files
// that go with it (a database's journal, its store's lock file); empty when there is none.
inline QString temporaryOf(const QString& folder, qint64 pid)
{
    const QString prefix = QStringLiteral(".kinloom-part-%1-").arg(pid);
    for (const QString& name : QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        if (!name.mid(prefix.size()).contains(QLatin1Char('-')))
            return folder + QLatin1Char('/') + name;
    return {};
}

// A database opened with `data` as the data folder and prompts that answer nothing, for as long as it lives.
struct Opened {
    Opened(const QString& database, const QString& data)
    {
        UserDefaults::standard().setString(QStringLiteral("KinloomDataDirectory"), data);
        moc = FTMoc::initForReadingStoreURL(database);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    InstalledPrompts prompts;
    std::unique_ptr<FTMoc> moc;
};

// The child's side: the limits set, then the database of args[0] opened with the data folder args[1].
struct Child {
    explicit Child(const QStringList& args)
        : opened((prepareChild(args), args.value(0)), args.value(1))
    {
    }
    Opened opened;
};

// The parent's side: a database of 1,500 people in a temporary folder, a data folder beside it, and the folder
// inside that the writer writes into (`data` + `written`).
struct Scene {
    Scene(const char* name, const QString& written)
        : dir(TestSupport::tempRoot() + QStringLiteral("/killed-%1-XXXXXX").arg(QLatin1String(name)))
        , database(dir.path() + QStringLiteral("/Family.RezUdu"))
        , data(dir.path() + QStringLiteral("/data"))
        , folder(data + written)
    {
        QString error;
        created = QDir().mkpath(folder) && SyntheticDatabase::create(database, 1500, &error);
        EXPECT_TRUE(created) << error.toStdString();
    }
    QTemporaryDir dir;
    QString database, data, folder;
    bool created = false;
};

// Runs `routine` once for each limit: each run is ended by the limit and leaves only temporaries in the folder.
inline void expectEveryKillLeavesOnlyTemporaries(const char* routine, const Scene& scene,
                                                 std::initializer_list<qint64> limits)
{
    for (const qint64 limit : limits) {
        SCOPED_TRACE(limit);
        const Outcome killed = run(routine, scene.database, scene.data, scene.folder, limit);
        EXPECT_TRUE(killed.killedInTheMiddle);
        EXPECT_TRUE(onlyTemporaries(killed.files)) << killed.files.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace KilledWriter
