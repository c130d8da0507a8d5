/*
 * Asks the update server for version.txt and turns whatever comes back into a single status
 * notification. connectToWebSite() builds the request and gives it a callback, the callback sorts
 * the result into one of the statuses, and each path ends in finish(), which does the posting. The
 * flag finish() sets is not cleared again, so one object reports one check.
 */
#include "shell/ui/DownloadLatestVersionNo.h"

#include "shell/ExceptionReport.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/UpdateServerRequest.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

const QString DownloadLatestVersionNo::kFinished = QStringLiteral("GetLatestSerialNoFinished");

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

DownloadLatestVersionNo::DownloadLatestVersionNo(QObject* parent)
    : QObject(parent)
{
}

DownloadLatestVersionNo::~DownloadLatestVersionNo()
{
    // The QPointer reads null once the request has been deleted, so abort() is called only on one
    // that still exists.
    if (m_request)
        m_request->abort();
}

bool DownloadLatestVersionNo::connectToWebSite()
{
    m_latestVersionNo.clear();
    QString why;
    const QUrl server = UpdateCheck::updateUrl(&why);
    if (!server.isValid()) {
        const QString address = UserDefaults::standard().stringForKey(UpdateCheck::kUpdateUrlKey);
        finish(QStringLiteral("cnxnError"),
            QStringLiteral("%1 %2 %3.\n%4\n\n%5")
                .arg(L("UnableToConnect"), Prompts::kAlertTitle, L("webSite"), address, why));
        return false;
    }
    m_request = new UpdateServerRequest(
        UpdateCheck::fileUrl(server, QStringLiteral("version.txt")), UpdateCheck::kMaxVersionFileBytes, this);
    m_request->done = [this](const UpdateServerRequest::Result& result) {
        // Not a plain delete: this lambda is stored in the request's own done member, and deleting
        // the request here would destroy the lambda while it runs.
        m_request->deleteLater();
        // The first test that holds decides: a result that is too long is reported as such even
        // when it carries a failure text too.
        if (result.tooLong) {
            FTLog(QStringLiteral("version.txt is longer than %1 bytes").arg(UpdateCheck::kMaxVersionFileBytes));
            finish(QStringLiteral("TerminalVerNo"));
        } else if (result.authenticationRequired) {
            finish(QStringLiteral("AuthError"),
                QStringLiteral("%1 %2").arg(L("AuthFailed"), ExceptionReport::supportEmailAddress()));
        } else if (!result.failure.isEmpty()) {
            finish(QStringLiteral("cnxnError"), QStringLiteral("%1 %2").arg(L("cnxnFailed"), result.failure));
        } else {
            m_latestVersionNo = UpdateCheck::readVersionFile(result.data);
            finish(m_latestVersionNo.isEmpty() ? QStringLiteral("TerminalVerNo") : QStringLiteral("Success"));
        }
    };
    m_request->start();
    return true;
}

void DownloadLatestVersionNo::finish(const QString& statusKey, const QString& detail)
{
    if (m_finished)
        return;
    // Set before posting, so that a finish() reached from within the post returns at once.
    m_finished = true;
    NotificationCenter::defaultCenter().post(kFinished, this, nullptr,
        { { QStringLiteral("status"), LocalizedString(statusKey) }, { QStringLiteral("detail"), detail } });
}
