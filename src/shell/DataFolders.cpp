/*
 * Finds the data folder and builds paths inside it. The location comes from the user defaults,
 * which are filled with a folder under the home directory on first use, so later calls keep to the
 * stored path. The other functions, apart from the one for pictures, start from that path and pass
 * on an empty result without a second message, because the lookup has already told the user why.
 */
#include "shell/DataFolders.h"

#include "shell/ExceptionReport.h"

#include "model/UtilsPics.h"

#include "platform/AlertStyle.h"
#include "platform/FreeName.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kDataFolderName = QStringLiteral("KinloomData");

// A folder inside the data folder, made (one level only) when it is missing.
// Empty when there is no data folder (the reason has been shown).
QString subfolder(const QString& name)
{
    const QString data = DataFolders::KinloomDataDirectory();
    if (data.isEmpty())
        return {};
    const QString path = QStringLiteral("%1/%2").arg(data, name);
    QFileInfo fi(path);
    // mkdir makes no parent folders, so a missing data folder is not brought back from here.
    if (!fi.isDir())
        QDir().mkdir(path);
    return path;
}
}

QString DataFolders::KinloomDataDirectory()
{
    auto& defaults = UserDefaults::standard();
    const QString key = QStringLiteral("KinloomDataDirectory");
    QString path = defaults.stringForKey(key);
    // With home at /home/u, the first call stores and returns /home/u/KinloomData. It returns
    // before the checks below, so a folder that was never made is not reported as moved.
    if (path.isEmpty()) {
        path = QStringLiteral("%1/%2").arg(QDir::homePath(), kDataFolderName);
        defaults.setString(key, path);
        return path;
    }
    QFileInfo fi(path);
    if (fi.exists() && !fi.isDir()) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1 should be a FOLDER but found a FILE instead. Please report this error to %2")
                .arg(kDataFolderName, ExceptionReport::supportEmailAddress()));
        return {};
    }
    if (!fi.exists())
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("You appear to have moved the folder called %1 - probably using your file manager.\n\n"
                           "Please Quit from Kinloom and use your file manager to move it back to be a child of "
                           "your Home folder.\n\n"
                           "In future please use the Kinloom menu option File -> FF.\n\n"
                           "You may also need to delete the Kinloom settings file at %2")
                .arg(kDataFolderName, QDir::homePath() + "/.config/Kinloom/Kinloom.conf"));
    return path;
}

QString DataFolders::reportsDirectory()
{
    return subfolder(QStringLiteral("Reports"));
}

QString DataFolders::backupsDirectory()
{
    return subfolder(QStringLiteral("Backups"));
}

// The model places picture files there itself, so the model owns the folder.
QString DataFolders::picturesDirectory()
{
    return UtilsPics::picturesDirectory();
}

QString DataFolders::tempDirectory()
{
    return subfolder(QStringLiteral("temp"));
}

QString DataFolders::CreateUniquePathNameForNewModel(const QString& name, const QString& kind)
{
    QString extension;
    // The kind is settled before the folder is looked up, so an unknown one creates nothing on
    // disk. Letter case is ignored: "sql" also gives RezUdu.
    if (kind.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral("RezUdu");
    else if (kind.compare(QLatin1String("GED"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral("GED");
    else {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("CreateUniquePathNameForNewModel : unrecognised file type: %1").arg(kind));
        return {};
    }
    const QString folder = DataFolders::KinloomDataDirectory();
    if (folder.isEmpty())
        return {};
    // A missing folder still yields a path above, so it is made here, parents included, before a
    // free name is sought in it.
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    QString error;
    // The limit matches kLastFreeNameNumber in the migrator; change both together.
    const QString path = FreeName::inFolder(folder, name, extension, 1000, &error);
    if (path.isEmpty())
        DisplayAlert(AlertStyle::Warning, error);
    return path;
}
