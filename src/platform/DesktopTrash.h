#pragma once

#include <QString>

#include <optional>

// The desktop's trash (as freedesktop.org describes it), where a file the program removes can be taken back
// from the file manager: the home trash ($XDG_DATA_HOME/Trash) for a file on the same disk, else the trash at the top
// of the file's own disk, found from the mount point of the file's real folder ($topdir/.Trash/$uid, or
// $topdir/.Trash-$uid): a data folder that is a link to another disk sends its files to that disk's trash.
//
// The file's information (where it came from, when) is written whole first, and only then is the file moved in
// beside it, never over another; nothing is ever copied: a file that cannot be moved in one step stays where it is.
// A program stopped between the two would leave an information file of nothing, which a trash tool lists and
// cannot restore: a caller that keeps a journal (a file of its own) has the entry named there before its
// information is written, and takes back what a stopped program left at its next chance.
//
//   const QString where = DesktopTrash::moveToTrash(path, &why, journal);
//   ...
//   const QString stayed = DesktopTrash::takeBackUnfinished(journal);   // the file to weigh again, if any
class DesktopTrash {
public:
    // Moves the file (or link: the link itself, never what it points to) at `path` into the trash; answers where it
    // went, or an empty text with `why` set when it stayed. With `journal`, as below.
    static QString moveToTrash(const QString& path, QString* why = nullptr, const QString& journal = {});

    // A file on its way in: its name in the trash reserved by its information file, the file still where it was.
    struct Entry {
        QString from;
        QString info;
        QString to;
    };
    // The two steps of moveToTrash. reserve() names the entry in `journal` (when given), then writes its
    // information; moveIn() moves the file in and clears the journal, or, where the file cannot go, takes the
    // information back.
    static std::optional<Entry> reserve(const QString& path, const QString& journal, QString* why = nullptr);
    static QString moveIn(const Entry& entry, const QString& journal, QString* why = nullptr);
    // The entry `journal` names, left by a program stopped between the two steps: where its file never arrived,
    // its information file is taken back, and the file it was for (still where it was) is answered, to be weighed
    // again. The journal is cleared; empty when it named nothing, or the file did arrive.
    static QString takeBackUnfinished(const QString& journal);
};
