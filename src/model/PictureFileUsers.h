#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FTMoc;

// Who may still name a file of the pictures folder. A copy the program made there goes only when nothing it can find
// names it:
//  - the databases open in this program, as held in memory (pictures, changes not saved, and what their undo and
//    redo can still bring back) and as saved;
//  - the other Kinloom programs at work in the same data folder: what they hold in memory no file shows, so while
//    any holds the data folder's lock (DataFolderLock), nothing is sure;
//  - the databases on disk that the program can find, as saved: those of the data folder, of its Backups folder and
//    of the recent list.
// A file of the same name in any folder called Pictures counts as named (a database moved from another data folder
// names its files there). Where the program cannot be sure (a database it cannot read, another program at work in
// the data folder, a database being filled by a worker, a data folder other computers may share), the file is kept;
// nothing waits on another program to find out.
class PictureFileUsers {
public:
    // The databases open in this program: every one is told, read-only ones too. On the thread that owns `moc`. The
    // program holds the data folder's lock from its first database on.
    static void opened(FTMoc& moc);
    static void closed(const FTMoc& moc);

    struct Kept {
        QString path;
        QString why;
        // Something names the file (it is that database's now); else nothing could say whether anything does.
        bool named = false;
    };
    // Of `paths` (clean, absolute), each one something may still name, with why; the rest nothing names. On the main
    // thread.
    static QList<Kept> stillNamed(const QStringList& paths);
};
