#pragma once

#include <QString>

// The lock every Kinloom program at work in a data folder holds on it for its whole life: a shared lock on a file of
// the folder that only its owner can open (another user cannot hold it without being able to open the file). What
// another program holds in memory (a change not saved yet, a step its undo can still take) no file shows, so a
// program that would remove a file of the folder first looks, without waiting, whether any other program holds the
// lock: nothing is asked of another program, and nothing waits on one that has stopped or never answers.
//
//   DataFolderLock::hold(data);                         // as the program starts work in `data`
//   QString why;
//   if (DataFolderLock::othersAtWork(data, &why) != DataFolderLock::Others::None) keep(file, why);
class DataFolderLock {
public:
    enum class Others { None, AtWork, Unknown };

    // This program holds the lock of `folder` (an existing folder; the lock file is made when missing) from now on,
    // in place of the folder it held before. False when it could not (the log says why).
    static bool hold(const QString& folder);
    // Whether another program holds the lock of `folder`, looked at without waiting: Unknown (with `why`) where this
    // program cannot hold the lock itself (a lock file that is a link, not a plain file or another user's), where the
    // lock file is no longer the one it opened (removed, or another put in its place, which programs at work before
    // do not hold), or where the folder lies on a disk other computers may share, whose programs' locks no look
    // reaches for certain.
    static Others othersAtWork(const QString& folder, QString* why = nullptr);
    // Whether `folder` lies on a file system that other computers may share.
    static bool isShared(const QString& folder);
    // The lock file's name in the data folder.
    static const char* const kFileName;
};
