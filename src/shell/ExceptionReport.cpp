#include "shell/ExceptionReport.h"

#include "shell/AlertHooks.h"
#include "shell/SystemFlags.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QUrl>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>

namespace {
const QString kExceptionsLogName = QStringLiteral("exceptionsLog.txt");
const QString kRecordSeparator = QStringLiteral("\n\n ======================================================\n\n");

// The data folder, read as the folders group reads it (user default "KinloomDataDirectory", else
// ~/KinloomData), without storing the default: that is the folders group's job.
QString dataFolder()
{
    QString dir = UserDefaults::standard().stringForKey(QStringLiteral("KinloomDataDirectory"));
    if (dir.isEmpty())
        return QDir::homePath() + QStringLiteral("/KinloomData");
    if (dir == QStringLiteral("~") || dir.startsWith(QStringLiteral("~/")))
        dir = QDir::homePath() + dir.mid(1);
    return dir;
}

QString reportTime(const QDateTime& t)
{
    if (!t.isValid())
        return {};
    return QLocale::c().toString(t, QStringLiteral("dddd dd-MMM-yy 'at' HH:mm:ss.zzz"));
}

// The undo history as a list, one quoted action name a line, newest first.
QString actionsText(const QStringList& actions)
{
    if (actions.isEmpty())
        return QStringLiteral("()");
    QStringList lines;
    for (const QString& a : actions.mid(0, 100)) {
        QString quoted = a;
        quoted.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
        lines << QStringLiteral("    \"%1\"").arg(quoted);
    }
    return QStringLiteral("(\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

QString demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && out ? out.get() : name);
}

std::mutex g_logMutex;

QString exceptionsLogPath()
{
    return dataFolder() + '/' + kExceptionsLogName;
}

// Appends the record, with the separator in front of every record but the first. Answers whether it was written;
// the system's reason in `error` when not.
bool appendToExceptionsLog(const QString& record, QString* error)
{
    std::lock_guard lock(g_logMutex);
    QDir().mkpath(dataFolder());
    const QString path = exceptionsLogPath();
    QByteArray bytes;
    if (QFileInfo(path).size() > 0)
        bytes += kRecordSeparator.toUtf8();
    bytes += record.toUtf8();
    // Whole: a full disk leaves the records there as they were, not an empty or cut-off one.
    return WholeFile::appendFile(path, bytes, error);
}

void defaultTerminate()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    else
        std::exit(1);
}
}

QString ExceptionReport::supportEmailAddress()
{
    return QStringLiteral("support@kinloom.org");
}

QString ExceptionReport::exceptionRecord(const QString& name, const QString& reason, const QString& userInfo,
    const char* file, int line, const QString& method)
{
    const AlertHooks& hooks = AlertHooks::shared();
    const QString fileName = QFileInfo(QString::fromUtf8(file ? file : "")).fileName();
    const QDateTime now = hooks.now ? hooks.now() : QDateTime::currentDateTime();
    std::optional<ExceptionDocumentInfo> doc;
    if (hooks.currentDocument)
        doc = hooks.currentDocument();
    const QString databaseName = doc ? doc->databaseName : QString();
    const QString actions = doc ? actionsText(doc->recentActions) : QString();
    const QString lastRefresh = doc ? reportTime(doc->lastRefresh) : QString();
    const QString sessionStart = doc ? reportTime(doc->sessionStart) : QString();
    // One pass over the format: a value that holds "%1" is not substituted again.
    return QStringLiteral("An exception occurred in Kinloom V%1 in %2 : %3 at line %4 on %5.\n\n"
                          "OperatingSystem = %6\n\nException = %7\n\nReason = %8\n\nUserInfo = %9\n\n"
                          "Database Name = %10\n\nLast 100 Actions = %11\n\nLast Database Refresh = %12\n\n"
                          "Session Start = %13")
        .arg(QStringLiteral(KINLOOM_VERSION), fileName, method, QString::number(line), reportTime(now),
            SystemFlags::systemVersionString(), name, reason, userInfo, databaseName, actions, lastRefresh,
            sessionStart);
}

void ExceptionReport::reportException(const QString& name, const QString& reason, const QString& userInfo,
    const char* file, int line, const QString& method)
{
    MainThread::invokeAndWait([&] {
        const QString record = exceptionRecord(name, reason, userInfo, file, line, method);
        const QString logPath = exceptionsLogPath();
        QString notKept;
        const bool kept = appendToExceptionsLog(record, &notKept);
        if (!kept) // the record must not be lost: at least the terminal gets it
            std::fprintf(stderr, "%s\n", record.toUtf8().constData());
        if (notKept.isEmpty())
            notKept = QStringLiteral("unknown");

        AlertHooks& hooks = AlertHooks::shared();
        if (hooks.terminating)
            return; // the program is already ending after an earlier report
        hooks.terminating = true;

        const QString fileName = QFileInfo(QString::fromUtf8(file ? file : "")).fileName();
        QString told = QStringLiteral("An error has occurred in %1 : %2\n\nPlease send the following email to Tolvane."
                                      "\n\nAFTER SENDING THE EMAIL:\n\n 1. If Kinloom does not automatically terminate "
                                      "then Quit from Kinloom - to clear the error.\n\n 2. Restart Kinloom")
                           .arg(fileName, method);
        // The e-mail is then the only copy of the report: the user is told so, and why.
        if (!kept)
            told += QStringLiteral("\n\n") + LocalizedString("ExceptionReportNotKept").arg(logPath, notKept);
        DisplayAlert(AlertStyle::Critical, told);

        // Every part is escaped on its own, so an "&" or "?" in the record cannot cut the body short.
        // Mail wants CRLF line ends in the body.
        QString body = record;
        body.replace('\n', QStringLiteral("\r\n"));
        const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(supportEmailAddress(), "@") + "?subject="
            + QUrl::toPercentEncoding(QStringLiteral("Kinloom Error V%1").arg(QStringLiteral(KINLOOM_VERSION)))
            + "&body=" + QUrl::toPercentEncoding(body);
        const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
        const bool opened = hooks.openUrl ? hooks.openUrl(url) : QDesktopServices::openUrl(url);
        if (!opened)
            DisplayAlert(AlertStyle::Critical,
                kept ? LocalizedString("NoMailProgram").arg(logPath, supportEmailAddress())
                     : LocalizedString("NoMailProgramNotKept").arg(logPath, notKept, supportEmailAddress()));

        if (hooks.terminate)
            hooks.terminate();
        else
            defaultTerminate();
    });
}

void ExceptionReport::describeCurrentException(QString* name, QString* reason)
{
    *name = QStringLiteral("unknown exception");
    reason->clear();
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            *name = demangled(typeid(e).name());
            *reason = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
}

void ExceptionReport::reportCurrentException(const char* file, int line, const QString& method)
{
    QString name, reason;
    describeCurrentException(&name, &reason);
    reportException(name, reason, QString(), file, line, method);
}
