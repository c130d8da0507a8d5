#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's trash (as freedesktop.org describes it), where a file the program removes can be taken back
// from the file manager: the home trash ($XDG_DATA_HOME/Trash) for a file on the same disk, else the trash at the top
// of the file's own disk, found from the mount point of the file's real folder ($topdir/.Trash/$uid, or
// $topdir/.Trash-$uid): a data folder that is a link to another disk sends its files to that disk's trash. A trash
// folder is used only when it is a real folder (no link), this user's and closed to everybody else; else the next one
// the desktop would use, else the file stays where it is.
//
// A file goes by its real path (its folder's links followed, never the file's own), which its information file says
// (relative to the disk's top folder in a trash there, as the desktop's tools read it). The information is written
// whole first, and only then is the file moved in beside it, never over another; nothing is ever copied: a file that
// cannot be moved in one step stays where it is. A program stopped between the two leaves an information file of
// nothing, which a trash tool lists and cannot restore: takeBackUnfinished() finds such entries from the trash itself.
//
//   const QString where = DesktopTrash::moveToTrash(path, &why);
//   ...
//   for (const QString& stayed : DesktopTrash::takeBackUnfinished(folder)) ...   // files still where they were
class DesktopTrash {
public:
    // Moves the file (or link: the link itself, never what it points to) at `path` into the trash; answers where it
    // went, or an empty text with `why` set when it stayed.
    static QString moveToTrash(const QString& path, QString* why = nullptr);

    // A file on its way in: its name in the trash reserved by its information file, the file still where it was.
    struct Entry {
        QString from;
        QString info;
        QString to;
    };
    // The two steps of moveToTrash: reserve() writes the information; moveIn() moves the file in or, where the file
    // cannot go, takes the information back.
    static std::optional<Entry> reserve(const QString& path, QString* why = nullptr);
    static QString moveIn(const Entry& entry, QString* why = nullptr);

    // The entries of this user's trash that a program stopped between the two steps left for files of `folder`: an
    // information file written as reserve() writes one, for a regular file that still lies directly in `folder` (by
    // real paths), whose file never arrived in the trash. Each such information file is removed; the files it named,
    // which stay where they are, are answered. Nothing else is touched: what the trash holds is read without
    // following a link or waiting on anything, and only as much of it as an entry of ours can be.
    static QStringList takeBackUnfinished(const QString& folder);
};
