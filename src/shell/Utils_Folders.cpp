/*
 * Finds the data folder and its subfolders, builds names for new files in them, backs up databases
 * and opens files in other applications. The report, backup and temp paths are built on
 * KinloomDataDirectory, and an empty path from it means that the user has been told why. A backup
 * goes from proposedBackupPath through the panel to copyDatabaseToBackup, which refuses a path
 * already in use. The copy holds what is on the disk, so saveBeforeBackup must come first if the
 * latest changes are to be in it.
 */
#include "shell/Utils.h"

#include "shell/BackupPanel.h"
#include "model/BidiText.h"
#include "shell/RtfWriter.h"
#include "shell/UtilsFunctions.h"

#include "model/FTMoc.h"
#include "model/ResultReads.h"
#include "model/UtilsPics.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "platform/Workspace.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreReads.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace {
const QString kDataFolderName = QStringLiteral("KinloomData");

// A folder inside the data folder, made (one level only) when it is missing.
// Empty when there is no data folder (the reason has been shown).
QString subfolder(const QString& name)
{
    const QString data = Utils::KinloomDataDirectory();
    if (data.isEmpty())
        return {};
    const QString path = QStringLiteral("%1/%2").arg(data, name);
    QFileInfo fi(path);
    // mkdir makes no missing parents: if the data folder itself has been moved away, nothing is
    // created in its place and the path returned names a folder that is not there.
    if (!fi.isDir())
        QDir().mkdir(path);
    return path;
}

void tell(AlertStyle style, const QString& text)
{
    DisplayAlert(style, text);
}
}

// The first call stores the default path in the settings and returns it without creating the
// folder. Later calls check the stored path: a plain file there gives an empty result, while a
// missing folder brings a warning but still returns the path.
QString Utils::KinloomDataDirectory()
{
    auto& defaults = UserDefaults::standard();
    const QString key = QStringLiteral("KinloomDataDirectory");
    QString path = defaults.stringForKey(key);
    // Returns before the checks below, or a first run, where the folder does not exist yet, would
    // be told that it had been moved.
    if (path.isEmpty()) {
        path = QStringLiteral("%1/%2").arg(QDir::homePath(), kDataFolderName);
        defaults.setString(key, path);
        return path;
    }
    QFileInfo fi(path);
    if (fi.exists() && !fi.isDir()) {
        tell(AlertStyle::Critical,
            QStringLiteral("%1 should be a FOLDER but found a FILE instead. Please report this error to %2")
                .arg(kDataFolderName, Utils::supportEmailAddress()));
        return {};
    }
    if (!fi.exists())
        tell(AlertStyle::Warning,
            QStringLiteral("You appear to have moved the folder called %1 - probably using your file manager.\n\n"
                           "Please Quit from Kinloom and use your file manager to move it back to be a child of "
                           "your Home folder.\n\n"
                           "In future please use the Kinloom menu option File -> FF.\n\n"
                           "You may also need to delete the Kinloom settings file at %2")
                .arg(kDataFolderName, QDir::homePath() + "/.config/Kinloom/Kinloom.conf"));
    return path;
}

// The folder is looked for at each call, so one deleted while the program runs is made again.
QString Utils::reportsDirectory() { return subfolder(QStringLiteral("Reports")); }
QString Utils::backupsDirectory() { return subfolder(QStringLiteral("Backups")); }
// The model places picture files there itself, so the model owns the folder.
QString Utils::picturesDirectory() { return UtilsPics::picturesDirectory(); }
QString Utils::tempDirectory() { return subfolder(QStringLiteral("temp")); }

// Turns free text into a single file name of at most maxBytes bytes of UTF-8. "../a/b" becomes
// "..|a|b" when the slashes are replaced, then "|a|b" when the leading stops go, so the result
// cannot lead into another folder. The fallback is returned as given, neither cleaned nor cut.
QString Utils::safeFileName(const QString& text, const QString& fallback, int maxBytes)
{
    QString name = text;
    // Direction controls (U+202E and its kind) go too: one would turn the rest of the name around in a file list
    // ("Eve<U+202E>gpj.exe" shows as "Eve exe.jpg").
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || BidiText::isControl(c.unicode()); });
    name = replaceForwardSlashInString(name).simplified();
    qsizetype lead = 0;
    // A leading full stop would hide the file in most file lists. Blanks are tested too because
    // one may follow a stop, as in ". .name".
    while (lead < name.size() && (name[lead] == QLatin1Char('.') || name[lead].isSpace()))
        ++lead;
    name.remove(0, lead);
    // The limit counts UTF-8 bytes, not characters. With maxBytes 5, "ééé" takes 6 bytes: two
    // letters make 4, the third would make 6, so the name is cut to "éé".
    if (name.toUtf8().size() > maxBytes) {
        // Cut by whole characters: a surrogate pair stays together.
        qsizetype bytes = 0, end = 0;
        while (end < name.size()) {
            const qsizetype step = name[end].isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
            const qsizetype size = name.mid(end, step).toUtf8().size();
            if (bytes + size > maxBytes)
                break;
            bytes += size;
            end += step;
        }
        name.truncate(end);
        // The cut may fall just after a blank, which would then end the name.
        name = name.trimmed();
    }
    return name.isEmpty() ? fallback : name;
}

QString Utils::createReportFileName(const QString& name, const QString& extension)
{
    return FreeName::inFolder(reportsDirectory(), safeFileName(name, QStringLiteral("Report")), extension);
}

QString Utils::createReportFileName(const QString& databaseName, const QString& reportName, const QString& extension)
{
    // The two names are joined before they are cleaned and cut, so the byte limit applies to the
    // whole, and a very long database name can push the report name out of it.
    return createReportFileName(QStringLiteral("%1_%2").arg(databaseName, reportName), extension);
}

// Returns an unused path in the data folder for a database ("SQL") or GEDCOM ("GED") file, in
// whatever case the kind is written. Where it finds the kind unknown or no free name, it shows an
// alert and returns an empty path.
QString CreateUniquePathNameForNewModel(const QString& name, const QString& kind)
{
    QString extension;
    if (kind.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral("RezUdu");
    else if (kind.compare(QLatin1String("GED"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral("GED");
    else {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("CreateUniquePathNameForNewModel : unrecognised file type: %1").arg(kind));
        return {};
    }
    const QString folder = Utils::KinloomDataDirectory();
    if (folder.isEmpty())
        return {};
    // On a first run KinloomDataDirectory has only named the folder, so it is made here, with any
    // missing parents.
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    QString error;
    const QString path = FreeName::inFolder(folder, name, extension, 1000, &error);
    if (path.isEmpty())
        DisplayAlert(AlertStyle::Warning, error);
    return path;
}

// The number has two digits so that backups sort in order: "Smith.RezUdu" gives
// "Smith_Backup01.RezUdu", then 02 and so on up to 99. The result is empty when there is no
// backups folder or no number is free.
QString Utils::proposedBackupPath(const QString& databasePath)
{
    const QString name = QFileInfo(databasePath).completeBaseName();
    const QString folder = backupsDirectory();
    if (folder.isEmpty())
        return {};
    const QString path = FreeName::first(1, 99, [&](int n) {
        return QStringLiteral("%1/%2_Backup%3.RezUdu").arg(folder, name, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    });
    if (!path.isEmpty())
        return path;
    tell(AlertStyle::Warning, QStringLiteral("You already have the maximum of 99 backups of %1").arg(name));
    return {};
}

QString Utils::backupsFolderSummary()
{
    const QString folder = backupsDirectory();
    // An empty path must not reach QDir, which would take it for the current directory and count
    // the files there.
    const QFileInfoList files = folder.isEmpty() ? QFileInfoList() : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    qint64 bytes = 0;
    for (const QFileInfo& fi : files)
        bytes += fi.size();
    const int count = int(files.size());
    // One Mb is 1024 * 1024 bytes here, rounded to a whole number: 700000 bytes show as 1 and
    // 400000 bytes as 0.
    return Counted::form(count, QStringLiteral("The Kinloom Backups folder contains %1 file totalling %2 Mb|The Kinloom "
                                               "Backups folder contains %1 files totalling %2 Mb"))
        .arg(QString::asprintf("%0.0f", double(bytes) / 1048576.0));
}

bool Utils::panelUserEnteredFilename(const QString& path)
{
    // exists() follows a symbolic link and is false for one whose target is missing, so links are
    // tested separately.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        tell(AlertStyle::Warning, QStringLiteral("Kinloom cannot overwrite an existing backup file."));
        return false;
    }
    return true;
}

bool Utils::copyDatabaseToBackup(const FTMoc& moc, const QString& backupPath)
{
    // Tested again here because backupCurrentModel may add the suffix after the panel has closed,
    // which makes a path the panel never saw.
    if (QFileInfo::exists(backupPath) || QFileInfo(backupPath).isSymLink()) {
        tell(AlertStyle::Warning, QStringLiteral("Kinloom cannot overwrite an existing file."));
        return false;
    }
    // SQLite's own copy: consistent even while another connection writes, on the disk before it counts as made,
    // and never over a file that appeared meanwhile. Taken from the database itself: whatever another program has
    // put at its path, or copied over its file, is never passed off as its backup.
    const ResultReads made(&moc);
    QString reason;
    if (!moc.backupInto(backupPath, &reason)) {
        // When the reads themselves were not whole, ResultReads supplies the message; any other
        // failure is shown with the reason from backupInto.
        if (!made.whole())
            tell(AlertStyle::Warning, made.notMade());
        else
            tell(AlertStyle::Critical, QStringLiteral("Unable to backup the database for:\n%1\n\nReason: %2")
                                           .arg(QDir::toNativeSeparators(moc.databaseURL()), reason));
        return false;
    }
    return true;
}

// False covers a cancelled panel as well as a failure. The failing step shows its own message, so
// a caller has no need to add one.
bool Utils::backupCurrentModel(const FTMoc& moc, BackupPanel& panel)
{
    const QString databasePath = moc.databaseURL();
    const QString name = QFileInfo(databasePath).completeBaseName();
    const QString proposed = proposedBackupPath(databasePath);
    if (proposed.isEmpty())
        return false;
    QString chosen = panel.run(QStringLiteral("Save Backup of %1").arg(name), backupsFolderSummary(),
                               backupsDirectory(), QFileInfo(proposed).fileName());
    if (chosen.isEmpty())
        return false;
    // The comparison minds case: "Smith" becomes "Smith.RezUdu", and "Smith.rezudu" becomes
    // "Smith.rezudu.RezUdu".
    if (!chosen.endsWith(QLatin1String(".RezUdu")))
        chosen += QLatin1String(".RezUdu");
    return copyDatabaseToBackup(moc, chosen);
}

// An empty result means that the backup may go ahead; otherwise it is the text to show the user.
// Nothing is shown from here.
QString Utils::saveBeforeBackup(FTMoc& moc)
{
    // Read before the save, since the attempt itself may alter the answer that the test further
    // down relies on.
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

// An empty application means the default one for the file, and only that way is the anchor used.
// "defaultRtfApp" stands for the application in the settings, and falls back to the default one
// when none is set. A failure text, if given, has %1 where the path goes.
bool Utils::displayFile(const QString& path, const QString& application, const QString& anchor,
                        const QString& failure)
{
    QString app = application;
    if (app == QLatin1String("defaultRtfApp"))
        app = UserDefaults::standard().stringForKey(QStringLiteral("rtfApplication"));
    // Made before the file is opened because the callback below needs it too; the callback holds
    // its own copy, so it does not depend on this function still running.
    const QString text = !failure.isEmpty()
                             ? failure.arg(QDir::toNativeSeparators(path))
                             : QStringLiteral("Unable to open file:\n\n %1\n\n with Application\n\n %2").arg(path, app);
    QString error;
    const bool ok = app.isEmpty()
        ? Workspace::shared().openFileAt(path, anchor, &error, [text] { tell(AlertStyle::Critical, text); })
        : Workspace::shared().openFile(path, app, &error);
    if (ok)
        return true;
    tell(AlertStyle::Critical, text);
    return false;
}

QStringList Utils::applicationsThatOpenFile(const QString& path)
{
    QString file = path;
    // The six characters of " alias" are dropped so that the name of the file itself is looked up.
    if (file.endsWith(QLatin1String(" alias")))
        file.chop(6);
    if (!QFileInfo::exists(file))
        return {};
    const Workspace& ws = Workspace::shared();
    QStringList apps = ws.applicationsForFile(file);
    std::sort(apps.begin(), apps.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    apps.removeDuplicates();
    const QString def = ws.defaultApplicationForFile(file);
    if (!def.isEmpty()) {
        // Removed and then put in front, so the default application stands first and once, even if
        // the list lacked it: a, B, c with default c becomes c, a, B.
        apps.removeAll(def);
        apps.prepend(def);
    }
    return apps;
}

namespace {
QStringList applicationsForTestFile(const QString& name, const QByteArray& content)
{
    // The probe lives in a folder of its own in the system's temporary folder: never among the user's reports,
    // where a stop at the wrong moment would leave it, and never in the way of a file the user named so.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    // The probe has to exist on the disk, as applicationsThatOpenFile returns nothing for a
    // missing file. It is deleted with its folder on return, after the answer has been worked out.
    const QString path = folder.filePath(name);
    if (!WholeFile::writeFile(path, content))
        return {};
    return Utils::applicationsThatOpenFile(path);
}
}

QStringList Utils::rtfApplications()
{
    return applicationsForTestFile(QStringLiteral("rtfTestFile.rtf"),
                                   "{\\rtf1\\mac\\ansicpg10000 \\deff0 \r\n{\\fonttbl\r\n"
                                   "{\\f0\\froman\\fcharset77 Times New Roman;}\r\n}\r\n}}");
}

// This probe is empty, so its name alone shows what kind of file it is.
QStringList Utils::csvApplications() { return applicationsForTestFile(QStringLiteral("csvTestFile.csv"), {}); }

void Utils::cleanTheRtfString(QString& text) { text = RtfWriter::escaped(text); }
