#pragma once

#include <QString>

#include <functional>

// The next free name for a new file or folder: the one walk over numbered names, for every maker of a new file
// (reports, listings, exports, databases, backups, downloads, pictures taken in, web-page media). A name is taken
// when anything answers to it on disk: a file, a folder, or a symbolic link, a dangling one too, since a write
// through a link could land anywhere. Every walk ends at a last number, so a folder filled with numbered names
// (or gone wrong) gives a clear refusal, never an endless loop.
//
// The name is only proposed: the file is made whole under it by WholeFile, whose name chooser asks here again
// when another program took the name meanwhile.
//
//   QString error;
//   const QString path = FreeName::inFolder(folder, "Smith_Relatives", "rtf", 100, &error);   // Smith_Relatives.rtf,
//   if (path.isEmpty()) ... error                                                            // Smith_Relatives_1.rtf, ...
class FreeName {
public:
    // The bound of a walk whose caller sets none: it only stops a folder gone wrong.
    static constexpr int kLastNumber = 100000;

    // Whether anything stands at the path, a dangling symbolic link included.
    static bool isTaken(const QString& path);

    // The first of candidate(first) .. candidate(last) that is free, or that `takeAsItIs` accepts though taken
    // (the same picture copied there before, an empty folder to fill): empty when every one is taken. A `last`
    // below `first` or above first + kLastNumber walks kLastNumber names.
    static QString first(int first, int last, const std::function<QString(int)>& candidate,
                         const std::function<bool(const QString&)>& takeAsItIs = {});

    // "<folder>/<name>.<extension>", then "<folder>/<name>_<n>.<extension>" for n = 1 .. lastNumber (a negative
    // lastNumber: kLastNumber). Empty, with the reason in `error`, when there is no folder or all are taken.
    static QString inFolder(const QString& folder, const QString& name, const QString& extension,
                            int lastNumber = kLastNumber, QString* error = nullptr);
};
