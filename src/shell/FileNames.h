#pragma once

#include <QString>

// How a user's text becomes the name of a file or folder.
class FileNames {
public:
    // THE way a user's text (a person's name, a title, a database name) becomes a file name: use it wherever
    // such text names a report, listing, CSV, RTF, picture, web page or folder, never the raw text.
    // "/" becomes "|", control characters (line ends, tabs, NUL) go, runs of blanks become one, leading dots and
    // blanks go (no hidden files, no "." or ".."), and the result is cut, never inside a character, to at most
    // `maxBytes` bytes of UTF-8. A file name may hold 255 bytes: the default leaves 55 for what callers add (a
    // suffix such as "_Relatives", the "_<n>" of a free name, the extension). `fallback` when nothing is left.
    // The result never leads out of the folder it is put in.
    static QString safeFileName(const QString& text, const QString& fallback = {}, int maxBytes = 200);

    // "/" becomes "|" and control characters (line ends, tabs, NUL ...) blanks, for names used in file names.
    static QString replaceForwardSlashInString(const QString& text);
};
