#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The other Kinloom programs at work in the same data folder, and the one question they put to each other: does
// anything you hold name these files? What another program holds in memory (a change not saved yet, a step its undo
// or redo can still take) no file shows; only that program can say.
//
// Each program that serves listens on a local socket named by the data folder and its process (a name of Linux's
// abstract space: it goes with the process, and no file is left behind), and answers on its main thread between
// events. A program that asks finds the others by those names and waits a short while for each answer; one that does
// not answer in time, or cannot be reached, or is another user's, counts as one that may name every file asked of.
// A data folder that other computers may share (NFS, SMB and the like) has programs no question reaches: there
// isShared() says so, and no answer can be sure.
//
//   DataFolderPeers::serve(data, [](const QStringList& paths) { ... one Answer per path ... });
//   QString why;
//   const QList<DataFolderPeers::Answer> said = DataFolderPeers::ask(data, files, &why);
class DataFolderPeers {
public:
    enum class Answer : char { No = '0', Yes = '1', Unknown = '?' };
    using Answering = std::function<QList<Answer>(const QStringList& paths)>;
    // How long an asking program waits for each other program's answer.
    static constexpr int kAnswerMilliseconds = 3000;

    // This program answers for `dataFolder` from now on (and for no other folder it answered for before); a folder
    // it already serves is kept as it is. On the main thread. False when it could not listen (it is then asked by
    // nobody, and says so in the log).
    static bool serve(const QString& dataFolder, Answering answering);
    static void stopServing();
    // What the other programs serving `dataFolder` say of each path: Yes where one names it, Unknown where one
    // could not be asked or did not answer (`why`, when given, says which and why), else No. With no other program
    // at work there, every answer is No.
    static QList<Answer> ask(const QString& dataFolder, const QStringList& paths, QString* why = nullptr);
    // Whether `folder` lies on a file system that other computers may share.
    static bool isShared(const QString& folder);
};
