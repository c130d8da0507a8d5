#pragma once

// A writer killed in the middle of a file: a child process of the test binary writes with its file-size limit set,
// and the kernel ends it (SIGXFSZ, a kill no handler sees) at the first write past the limit, so the file is always
// cut at the same place, however loaded the machine is.
//
//   const TestSupport::ChildRoutine kExport("export-killed", [](const QStringList& args) {
//       KilledWriter::prepareChild(args);   // data folder args[1], limit args[2]
//       ... open args[0], write the file ...
//       return 0;
//   });
//   KilledWriter::Outcome killed = KilledWriter::run("export-killed", database, data, 64 * 1024);

#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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

} // namespace KilledWriter
