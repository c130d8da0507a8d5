#include "shell/AppStartup.h"

#include "shell/DataFolders.h"
#include "platform/RecentDocuments.h"
#include "shell/UpdateCheck.h"

#include "platform/AppPaths.h"
#include "platform/FTLog.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>

const QString AppStartup::kSampleDatabaseName = QStringLiteral("Royal92.RezUdu");

namespace {
bool hasExtension(const QFileInfo& info, const QString& extension)
{
    return info.suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

QFileInfoList filesIn(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

// A sample into the data folder: whole or not at all, never over a file there, and writable whatever the mode of
// an installed original.
bool copySample(const QString& sample, const QString& target)
{
    QString error;
    if (WholeFile::copyFile(sample, target, &error))
        return true;
    FTLog(QStringLiteral("Could not copy %1 to %2").arg(sample, target));
    FTLog(error);
    return false;
}
}

bool AppStartup::ensureDatabaseExists()
{
    const QString data = DataFolders::KinloomDataDirectory();
    if (data.isEmpty())
        return false;
    if (!QFileInfo(data).isDir() && !QDir().mkpath(data)) {
        FTLog(QStringLiteral("Could not create the data folder %1").arg(data));
        return false;
    }
    // What a killed run was making (a database being imported or converted, a backup, a report or export, a
    // picture taken in, a release being downloaded) is never a file of the user's. The names earlier versions worked
    // under prove nothing in the user's own folders (the download folder), only in the data folder's.
    for (const QString& folder : {data, data + QStringLiteral("/Reports"), data + QStringLiteral("/Pictures"),
                                  data + QStringLiteral("/Backups"), data + QStringLiteral("/temp")}) {
        WholeFile::removeStaleTemporaries(folder);
        WholeFile::removeEarlierLeftovers(folder);
    }
    WholeFile::removeStaleTemporaries(UpdateCheck::downloadFolder(false));
    for (const QFileInfo& info : filesIn(data))
        if (hasExtension(info, QStringLiteral("RezUdu")))
            return true;

    const QString support = AppPaths::sharedSupportDirectory();
    if (support.isEmpty() || !QFileInfo(support).isDir())
        return true;
    for (const QFileInfo& info : filesIn(support)) {
        const bool database = hasExtension(info, QStringLiteral("RezUdu"));
        if (!database && !hasExtension(info, QStringLiteral("GED")))
            continue;
        const QString target = QStringLiteral("%1/%2").arg(data, info.fileName());
        if (!copySample(info.absoluteFilePath(), target))
            continue;
        // Only databases are documents: a GEDCOM file is loaded through the import, never opened.
        if (database)
            RecentDocuments::noteNewRecentDocument(target);
    }
    return true;
}

void AppStartup::addRoyal92ToRecentDocs()
{
    const QString data = DataFolders::KinloomDataDirectory();
    if (data.isEmpty())
        return;
    bool found = false;
    for (const QFileInfo& info : filesIn(data))
        if (info.fileName().compare(kSampleDatabaseName, Qt::CaseInsensitive) == 0) {
            RecentDocuments::noteNewRecentDocument(info.absoluteFilePath());
            found = true;
        }
    if (found)
        return;
    const QString sample = QStringLiteral("%1/%2").arg(AppPaths::sharedSupportDirectory(), kSampleDatabaseName);
    if (!QFileInfo(sample).isFile())
        return;
    if (!QFileInfo(data).isDir())
        QDir().mkpath(data);
    const QString target = QStringLiteral("%1/%2").arg(data, kSampleDatabaseName);
    if (copySample(sample, target))
        RecentDocuments::noteNewRecentDocument(target);
}

bool AppStartup::isInTrash(const QString& path)
{
    return path.contains(QLatin1String("Trash"), Qt::CaseInsensitive);
}

QString AppStartup::recentDocumentToOpenAtLaunch()
{
    QStringList recent = RecentDocuments::paths();
    if (recent.isEmpty()) {
        addRoyal92ToRecentDocs();
        recent = RecentDocuments::paths();
    }
    for (const QString& path : recent) {
        if (isInTrash(path)) {
            FTLog(QStringLiteral("File %1 was ignored because it is in the trash.").arg(path));
            continue;
        }
        return path;
    }
    return {};
}
