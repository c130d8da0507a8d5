#pragma once

#include <QString>

// The desktop's trash (as freedesktop.org describes it), where a file the program removes can be taken back
// from the file manager: the home trash ($XDG_DATA_HOME/Trash) for a file on the same disk, else the trash at the top
// of the file's own disk ($topdir/.Trash/$uid, or $topdir/.Trash-$uid).
//
// The file's information (where it came from, when) is written whole first, and only then is the file moved in
// beside it, never over another: a program stopped at any moment leaves the file where it was (with, at worst, an
// information file of nothing, which the trash ignores), or in the trash with where it came from. Nothing is ever
// copied: a file that cannot be moved in one step stays where it is.
class DesktopTrash {
public:
    // Moves the file (or link: the link itself, never what it points to) at `path` into the trash; answers where it
    // went, or an empty text with `why` set when it stayed.
    static QString moveToTrash(const QString& path, QString* why = nullptr);
};
