#include "shell/DatabaseBackup.h"

#include "shell/BackupPanel.h"
#include "shell/DataFolders.h"

#include "model/FTMoc.h"
#include "model/ResultReads.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/FreeName.h"
#include "platform/store/StoreReads.h"

#include <QDir>
#include <QFileInfo>

QString DatabaseBackup::proposedBackupPath(const QString& databasePath)
{
    const QString name = QFileInfo(databasePath).completeBaseName();
    const QString folder = DataFolders::backupsDirectory();
    if (folder.isEmpty())
        return {};
    const QString path = FreeName::first(1, 99, [&](int n) {
        return QStringLiteral("%1/%2_Backup%3.RezUdu")
            .arg(folder, name, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    });
    if (!path.isEmpty())
        return path;
    DisplayAlert(AlertStyle::Warning, QStringLiteral("You already have the maximum of 99 backups of %1").arg(name));
    return {};
}

QString DatabaseBackup::backupsFolderSummary()
{
    const QString folder = DataFolders::backupsDirectory();
    const QFileInfoList files
        = folder.isEmpty() ? QFileInfoList() : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    qint64 bytes = 0;
    for (const QFileInfo& fi : files)
        bytes += fi.size();
    const int count = int(files.size());
    return Counted::form(count,
        QStringLiteral("The Kinloom Backups folder contains %1 file totalling %2 Mb|The Kinloom "
                       "Backups folder contains %1 files totalling %2 Mb"))
        .arg(QString::asprintf("%0.0f", double(bytes) / 1048576.0));
}

bool DatabaseBackup::panelUserEnteredFilename(const QString& path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("Kinloom cannot overwrite an existing backup file."));
        return false;
    }
    return true;
}

bool DatabaseBackup::copyDatabaseToBackup(const FTMoc& moc, const QString& backupPath)
{
    if (QFileInfo::exists(backupPath) || QFileInfo(backupPath).isSymLink()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("Kinloom cannot overwrite an existing file."));
        return false;
    }
    // SQLite's own copy: consistent even while another connection writes, on the disk before it counts as made,
    // and never over a file that appeared meanwhile. Taken from the database itself: whatever another program has
    // put at its path, or copied over its file, is never passed off as its backup.
    const ResultReads made(&moc);
    QString reason;
    if (!moc.backupInto(backupPath, &reason)) {
        if (!made.whole())
            DisplayAlert(AlertStyle::Warning, made.notMade());
        else
            DisplayAlert(AlertStyle::Critical,
                QStringLiteral("Unable to backup the database for:\n%1\n\nReason: %2")
                    .arg(QDir::toNativeSeparators(moc.databaseURL()), reason));
        return false;
    }
    return true;
}

bool DatabaseBackup::backupCurrentModel(const FTMoc& moc, BackupPanel& panel)
{
    const QString databasePath = moc.databaseURL();
    const QString name = QFileInfo(databasePath).completeBaseName();
    const QString proposed = proposedBackupPath(databasePath);
    if (proposed.isEmpty())
        return false;
    QString chosen = panel.run(QStringLiteral("Save Backup of %1").arg(name), backupsFolderSummary(),
        DataFolders::backupsDirectory(), QFileInfo(proposed).fileName());
    if (chosen.isEmpty())
        return false;
    if (!chosen.endsWith(QLatin1String(".RezUdu")))
        chosen += QLatin1String(".RezUdu");
    return copyDatabaseToBackup(moc, chosen);
}

QString DatabaseBackup::saveBeforeBackup(FTMoc& moc)
{
    const bool changes = moc.hasChanges();
    QString error;
    if (moc.saveMoc(&error))
        return {};
    // Nothing to save, and the file is no longer this database: the backup, which looks at the file as it copies
    // it, says so in the words of every file not made, not in those of changes that were never there.
    if (!changes && StoreReads::refused(moc))
        return {};
    return QStringLiteral("The latest changes to \"%1\" could not be saved:\n%2\n\nA backup copies the database as it "
                          "is on the disk, so it would not hold them.")
        .arg(QFileInfo(moc.databaseURL()).completeBaseName(),
            error.isEmpty() ? QStringLiteral("An unexpected error stopped the save.") : error);
}
