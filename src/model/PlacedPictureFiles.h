#pragma once

#include <QString>
#include <QStringList>

class FTMoc;

// The copies and links this program made in the pictures folder while it runs, so that a file no picture names and
// no step can bring back any more (an added picture undone, and its redo gone) is removed rather than left behind:
// a pasted picture of a gigabyte leaves no gigabyte.
//
// A file made here is held for each database whose picture took it (by the database's path, so that a database
// reloaded from its file finds what it held). A database lets go of a file only at moments its file and its
// memory agree: after a save that left nothing to write, once its history has let go of something
// (UndoManager::forgottenCount()), and as it closes. It lets go of a file none of its pictures names and none of
// its kept steps (undo, redo, the open one) names; a file that its saved pictures name as it closes is the file's
// for good and is never removed. The file itself goes once no database holds it.
//
// Never removed: a file the program found in the pictures folder (the user's own, one made before it started, one
// reused for equal contents), the file a link points to (only the link in the pictures folder goes), a file made
// but never named by a picture, and any file of a database that closed with changes it could not save, or whose
// file another program put back (its saved pictures may name it).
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
    // step names is let go, and removed once no database holds it. `closing`: the history goes with the window,
    // and a file its pictures name stays for good. Answers the files removed.
    static QStringList letGo(FTMoc& moc, bool closing);
};
