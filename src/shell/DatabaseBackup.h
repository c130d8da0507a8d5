#pragma once

#include <QString>

class BackupPanel;
class FTMoc;

// A backup of the open database into the Backups folder of the data folder: the name proposed, the save panel and
// the copy.
class DatabaseBackup {
public:
    // Backups of a database: "<backups>/<name>_BackupNN.RezUdu", NN the first free number of 01 .. 99.
    // Empty after the "maximum of 99 backups" message when all are taken.
    static QString proposedBackupPath(const QString& databasePath);

    // "The Kinloom Backups folder contains N files totalling M Mb" (M in units of 2^20 bytes).
    static QString backupsFolderSummary();

    // The save panel's check of a typed name: refuses, with a message, a file that exists.
    static bool panelUserEnteredFilename(const QString& path);

    // Copies the database to a new backup file through SQLite's online backup (consistent while another
    // connection writes, synced to disk), never over an existing one; messages on failure. The copy is taken from
    // the database itself (ObjectContext::backupInto), through the check of every read: while its file is another
    // database, or this one put back, no backup is made, and the user is told so as for every file made from a
    // database (ResultReads::notMade()).
    static bool copyDatabaseToBackup(const FTMoc& moc, const QString& backupPath);

    // The whole backup: proposes the name, runs the panel, copies. The caller saves the database first.
    // Answers true when a backup was written.
    static bool backupCurrentModel(const FTMoc& moc, BackupPanel& panel);

    // Saves `moc` before its backup: empty when the file now holds every change, else why no backup may be made
    // (a backup copies the file, so it would silently lack what could not be written). With nothing to save it
    // asks nothing: the backup looks at the file itself.
    static QString saveBeforeBackup(FTMoc& moc);
};
