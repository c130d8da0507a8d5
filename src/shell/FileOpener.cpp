/*
 * Opens files in an application and lists the applications that can open a file. The lists for RTF
 * and CSV need a real file to ask about, so a short-lived probe file is written and passed to the
 * same lookup that serves existing files. An empty list can mean that no application was found, or
 * that the file was missing or could not be written.
 */
#include "shell/FileOpener.h"

#include "platform/AlertStyle.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace {
QStringList applicationsForTestFile(const QString& name, const QByteArray& content)
{
    // The probe lives in a folder of its own in the system's temporary folder: never among the user's reports,
    // where a stop at the wrong moment would leave it, and never in the way of a file the user named so.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    // The folder and the probe in it are deleted when `folder` goes out of scope, which is after
    // the lookup below has produced its list.
    const QString path = folder.filePath(name);
    if (!WholeFile::writeFile(path, content))
        return {};
    return FileOpener::applicationsThatOpenFile(path);
}
}

bool FileOpener::displayFile(
    const QString& path, const QString& application, const QString& anchor, const QString& failure)
{
    QString app = application;
    // When the user default is empty too, `app` is empty and the file goes to the system's default
    // application.
    if (app == QLatin1String("defaultRtfApp"))
        app = UserDefaults::standard().stringForKey(QStringLiteral("rtfApplication"));
    const QString text = !failure.isEmpty()
        ? failure.arg(QDir::toNativeSeparators(path))
        : QStringLiteral("Unable to open file:\n\n %1\n\n with Application\n\n %2").arg(path, app);
    QString error;
    // The callback holds its own copy of `text`, so it does not depend on this call's local
    // variables if it runs after the return.
    const bool ok = app.isEmpty()
        ? Workspace::shared().openFileAt(path, anchor, &error, [text] { DisplayAlert(AlertStyle::Critical, text); })
        : Workspace::shared().openFile(path, app, &error);
    if (ok)
        return true;
    DisplayAlert(AlertStyle::Critical, text);
    return false;
}

QStringList FileOpener::applicationsThatOpenFile(const QString& path)
{
    QString file = path;
    // The suffix is 6 characters long: "Tree.rtf alias" is looked up as "Tree.rtf".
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
        // Removed first and then put in front, so the default appears once, even when the list did
        // not hold it.
        apps.removeAll(def);
        apps.prepend(def);
    }
    return apps;
}

QStringList FileOpener::rtfApplications()
{
    return applicationsForTestFile(QStringLiteral("rtfTestFile.rtf"),
        "{\\rtf1\\mac\\ansicpg10000 \\deff0 \r\n{\\fonttbl\r\n"
        "{\\f0\\froman\\fcharset77 Times New Roman;}\r\n}\r\n}}");
}

QStringList FileOpener::csvApplications()
{
    return applicationsForTestFile(QStringLiteral("csvTestFile.csv"), {});
}
