#pragma once

#include <QString>
#include <QStringList>

class FTMoc;

// The copies and links this program made in the pictures folder while it runs, so that a file no picture names and
// no step can bring back any more (an added picture undone, and its redo gone) is not left behind: a pasted picture
// of a gigabyte leaves no gigabyte. But a file anything may still name is worth more than the room it takes: one
// goes only when no other Kinloom program is at work in the same data folder and nothing the program can find names
// it (PictureFileUsers: every database open here, and every database of the data folder, its backups and the recent
// list), and then to the desktop's trash, where the user can take it back; it is never unlinked.
//
// A file made here is held for each database whose picture took it (by the database's path, so that a database
// reloaded from its file finds what it held): every change of a picture's file tells noteNamed(), however it comes
// (placed, copied from another record or database, put back by undo). A database lets go of a file only at moments
// its file and its memory agree: after a save that left nothing to write, once its history has let go of something
// (UndoManager::forgottenCount()), and as it closes. It lets go of a file none of its pictures names and none of its
// kept steps (undo, redo, the open one) names; a file that its saved pictures name as it closes is the file's for
// good and is never removed. A file no database holds any more goes once PictureFileUsers finds nothing that names
// it; one that something names is never this program's to remove again, and one that nothing could be sure of (a
// database that cannot be read, another program at work in the folder) waits for the next database that lets go.
// Only the very file or link made goes (known by its identity on the disk, by its real path directly in the real
// pictures folder): a file or link put at its name since is never this program's. The log (FTLog) says which
// file went where, and why, and which was kept and why.
//
// Never removed: a file the program found in the pictures folder (the user's own, one made before it started, one
// reused for equal contents, one a program stopped on its way to the trash left there), the file a link points to
// (only the link the program made goes), a file made but never named by a picture, and any file of a database that
// closed with changes it could not save, or whose file another program put back (its saved pictures may name it). Nothing the program finds
// on disk tells it to remove anything: an entry a stopped program left half made in the trash is known from the
// trash's own information file, and only that entry is taken back.
//
//   const QString copy = FTPicture::copyPictureFile(path, pictures);   // notes what it made
//   picture->setFilename(copy);                                         // holds it for the picture's database
//   moc->saveMoc();                                                     // lets go, when the history has
class PlacedPictureFiles {
public:
    // `path` was just made in the pictures folder (a copy or a link): nothing stood at its name before.
    static void noteMade(const QString& path);
    // A picture of `moc` names `path` now: a file noteMade() made is held for the database.
    static void noteNamed(const FTMoc& moc, const QString& path);
    // `moc` has nothing left to write and its file is its own: each file held for it that no picture and no kept
    // step names is let go, and moved to the trash once no database holds it and nothing names it. `closing`: the
    // history goes with the window, and a file its pictures name stays for good. Answers the files moved.
    static QStringList letGo(FTMoc& moc, bool closing);

    // The pictures folder held while a program decides about one of its files: shared by one that takes a file
    // there again for equal contents (a reuse), alone by one that removes a file, so that no program takes a file
    // that another is removing. Never waited for: a lock not had at once is not had.
    class FolderLock {
    public:
        enum class Kind { Shared, Alone };
        FolderLock(const QString& folder, Kind kind);
        ~FolderLock();
        FolderLock(const FolderLock&) = delete;
        FolderLock& operator=(const FolderLock&) = delete;
        bool isHeld() const { return m_fd >= 0; }

    private:
        int m_fd = -1;
    };
};
