#pragma once

#include <QString>

// The data folder and the folders the program keeps inside it.
class DataFolders {
public:
    // The data folder (user default "KinloomDataDirectory", stored as ~/KinloomData when absent). Empty, after a
    // message, when a file stands at that path; a missing folder is reported but not re-created here.
    static QString KinloomDataDirectory();

    // "Reports", "Backups", "Pictures" and "temp" inside the data folder, each created when missing.
    static QString reportsDirectory();
    static QString backupsDirectory();
    static QString picturesDirectory();
    static QString tempDirectory();

    // The first free path for a new database ("SQL": .RezUdu) or GEDCOM file ("GED": .GED) in the data folder,
    // which is made when missing: "<data>/<name>.<ext>", then "<data>/<name>_<n>.<ext>" up to n = 1000. Empty,
    // after a message, for an unknown kind or when every name is taken.
    static QString CreateUniquePathNameForNewModel(const QString& name, const QString& kind);
};
