/*
 * Runs one dialog through an update: look up the latest version, offer it, download it, check it
 * and put it in place. The lookup answers by notification to getLatestSerialNoFinished(), which
 * picks the next state. download() fetches the checksum first; downloadRelease() then streams the
 * release through writeData(), which writes and hashes each piece, and releaseChecked() gives the
 * file its name once the hash matches. Failed downloads and refused checksums go through
 * cancelDownload(), which drops the request and the temporary file. setState() decides which
 * controls are visible.
 */
#include "shell/ui/DownloadLatestRelease.h"

#include "shell/DisplayMsg.h"
#include "shell/InterfaceColours.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/DownloadLatestVersionNo.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/UpdateServerRequest.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/WholeFile.h"
#include "platform/Workspace.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Becomes null by itself when the window is destroyed, so it cannot dangle.
QPointer<DownloadLatestRelease> g_window;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

// The lookup starts only for a new window. Raising one that is already open leaves its lookup or
// download undisturbed.
DownloadLatestRelease* DownloadLatestRelease::showWindow()
{
    if (g_window) {
        g_window->show();
        g_window->raise();
        g_window->activateWindow();
        return g_window;
    }
    g_window = new DownloadLatestRelease;
    g_window->show();
    g_window->getLatestVersionNumberFromWebSite();
    return g_window;
}

DownloadLatestRelease* DownloadLatestRelease::shared()
{
    return g_window;
}

DownloadLatestRelease::DownloadLatestRelease(QWidget* parent)
    : QDialog(parent)
    , m_installedVersion(UpdateCheck::installedVersion())
{
    setObjectName(QStringLiteral("DownloadUpdateDialog"));
    setWindowTitle(L("DownloadLatestReleaseTitle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* icon = new QLabel;
    icon->setPixmap(themeIcon(QStringLiteral("system-software-update")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* title = new QLabel(Prompts::kAlertTitle);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    auto* installed = new QLabel(L("InstalledVersion").arg(m_installedVersion));
    installed->setObjectName(QStringLiteral("installedVersion"));

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("progressMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setMinimumWidth(380);
    // Room for three lines, so that a change between short messages does not resize the window.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 3);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_spinningIndicator = new QProgressBar;
    m_spinningIndicator->setObjectName(QStringLiteral("spinningIndicator"));
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    m_spinningIndicator->setRange(0, 0);
    m_spinningIndicator->setTextVisible(false);
    m_spinningIndicator->setVisible(false);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("percentDone"));
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);

    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    text->addWidget(title);
    text->addWidget(installed);
    text->addSpacing(6);
    text->addWidget(m_message);
    text->addWidget(m_spinningIndicator);
    text->addWidget(m_progress);
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox;
    m_downloadButton = buttons->addButton(L("Download"), QDialogButtonBox::AcceptRole);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    m_downloadButton->setIcon(themeIcon(QStringLiteral("document-save")));
    m_downloadButton->setDefault(true);
    m_downloadButton->setVisible(false);
    QPushButton* close = buttons->addButton(L("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(m_downloadButton, &QPushButton::clicked, this, [this] { download(); });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The window follows its layout's size hint, so it grows and shrinks as setState() shows or
    // hides the bars and the button; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setState(State::Checking, QString());
}

// Repeats the clean-up of closeEvent() for a window destroyed without being closed. Running it
// twice does no harm, since cancelDownload() clears the pointers it has dealt with.
DownloadLatestRelease::~DownloadLatestRelease()
{
    FTLog(QStringLiteral("dealloc DownloadLatestRelease"));
    NotificationCenter::defaultCenter().removeObserversOf(this);
    cancelDownload();
}

QString DownloadLatestRelease::progressMessage() const
{
    return m_message->text();
}

// The bar is drawn from m_percentDone, so callers set that first: download() sets it to 0 before
// Downloading, releaseChecked() to 100 before Finished.
void DownloadLatestRelease::setState(State state, const QString& message)
{
    m_state = state;
    m_message->setText(message);
    const bool checking = state == State::Checking;
    m_spinningIndicator->setVisible(checking);
    m_downloadButton->setVisible(state == State::NewerVersion);
    m_progress->setVisible(state == State::Downloading || state == State::Finished);
    m_progress->setValue(int(m_percentDone));
}

void DownloadLatestRelease::getLatestVersionNumberFromWebSite()
{
    // A set m_check means a lookup is still running; getLatestSerialNoFinished() clears it, and a
    // new lookup can then start.
    if (m_check)
        return;
    m_latestVersion.clear();
    setState(State::Checking, L("CheckingForUpdates"));
    m_check = new DownloadLatestVersionNo(this);
    // Registered before connectToWebSite(), so that an answer arriving at once is not missed.
    NotificationCenter::defaultCenter().addObserver(
        DownloadLatestVersionNo::kFinished, m_check.data(),
        [this](const Notification& n) {
            getLatestSerialNoFinished(n.userInfo.value(QStringLiteral("status")).toString(),
                n.userInfo.value(QStringLiteral("detail")).toString());
        },
        this);
    m_check->connectToWebSite();
}

void DownloadLatestRelease::getLatestSerialNoFinished(const QString& status, const QString& detail)
{
    if (!m_check)
        return;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    m_latestVersion = m_check->latestVersionNo();
    // Not deleted directly, because the check may still be on the call stack, sending the
    // notification that led here.
    m_check->deleteLater();
    m_check = nullptr;
    // A failure is recognised by the localized "Error" text at the start of the status, so whoever
    // sends the status must begin failures with that same text.
    if (status.startsWith(L("Error"))) {
        // Told here, in the window that is open for it, once.
        setState(State::Failed, detail.isEmpty() ? status : QStringLiteral("%1\n\n%2").arg(status, detail));
    } else if (canDownload()) {
        setState(State::NewerVersion, L("NewerVersionAvailable").arg(m_latestVersion, m_installedVersion));
        m_downloadButton->setFocus();
    } else {
        setState(State::UpToDate,
            QStringLiteral("%1 %2 %3").arg(L("SuccessWithFailure1"), m_installedVersion, L("SuccessWithFailure2")));
    }
}

bool DownloadLatestRelease::canDownload() const
{
    return UpdateCheck::canDownload(m_installedVersion, m_latestVersion);
}

void DownloadLatestRelease::download()
{
    // Refuses a second download while one is running. After a failed download a new lookup has to
    // bring the state back to NewerVersion first.
    if (m_state != State::NewerVersion)
        return;
    m_latestFilename = UpdateCheck::releaseFileName(m_latestVersion);
    QString why;
    const QUrl server = UpdateCheck::updateUrl(&why);
    const QString folder = UpdateCheck::downloadFolder();
    const QString path = m_latestFilename.isEmpty() || !server.isValid()
                             ? QString()
                             : UpdateCheck::freeDownloadPath(folder, m_latestFilename, &why);
    // The path is empty when the version gives no file name, the server address is invalid or no
    // free path was found. m_part then stays null and the alert below gives the reason in `why`.
    if (!path.isEmpty()) {
        // Under a hidden temporary name until it has been checked.
        m_part = std::make_unique<WholeFile>(path);
        // Searches for a free name again each time it is asked, since the name found above may be
        // taken while the download runs. It captures copies and does not depend on the window.
        m_part->setNameChooser(
            [folder, name = m_latestFilename] { return UpdateCheck::freeDownloadPath(folder, name); });
        if (!m_part->open()) {
            why = m_part->errorString();
            m_part.reset();
        }
    }
    if (!m_part) {
        // The state is still NewerVersion here, so the download button stays and the user can try
        // again.
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1\n\n%2").arg(L("UnableToStart"), why).trimmed());
        return;
    }
    m_bytesReceived = 0;
    m_fileSize = 0;
    m_percentDone = 0;
    // The hash object is reused between downloads; bytes left from an earlier one would make a
    // good file fail the comparison.
    m_hash.reset();
    m_destinationFilePath.clear();
    setState(State::Downloading, L("DownloadingRelease").arg(m_latestFilename));

    // The checksum first: without one, nothing is worth downloading.
    const QUrl url = UpdateCheck::fileUrl(server, m_latestFilename + QStringLiteral(".sha256"));
    FTLog(QStringLiteral("Downloading %1").arg(url.toString()));
    m_request = new UpdateServerRequest(url, UpdateCheck::kMaxChecksumFileBytes, this);
    m_request->done = [this, server](const UpdateServerRequest::Result& result) {
        // Deleted later, because this callback belongs to the request that is calling it.
        m_request->deleteLater();
        // No checksum on the server (or not one that can be read) is refused like a wrong one.
        const bool none = result.status == 404 || result.status == 410 || result.tooLong;
        // Status 404 or 410 or an overlong file means there is no usable checksum, and goes on to
        // checksumRefused() even if a failure text is set. Other failures, such as a lost
        // connection, are shown with their own text.
        if (!none && !result.failure.isEmpty()) {
            downloadFailed(result.failure);
            return;
        }
        const QByteArray digest = none ? QByteArray() : UpdateCheck::readChecksumFile(result.data, m_latestFilename);
        if (digest.isEmpty()) {
            checksumRefused();
            return;
        }
        downloadRelease(UpdateCheck::fileUrl(server, m_latestFilename), digest);
    };
    m_request->start();
}

void DownloadLatestRelease::downloadRelease(const QUrl& url, const QByteArray& expectedDigest)
{
    m_request = new UpdateServerRequest(url, 0, this);
    m_request->onData = [this](const QByteArray& bytes, qint64 length) {
        // A server that sends no length leaves m_fileSize at 0, and the bar then stays at 0 until
        // the download is finished.
        if (length > 0)
            m_fileSize = length;
        return writeData(bytes);
    };
    m_request->done = [this, expectedDigest](const UpdateServerRequest::Result& result) {
        m_request->deleteLater();
        // A failed transfer is reported as such before the hashes are compared, as a partial file
        // would not match anyway. toHex() gives lower-case digits, so expectedDigest has to be
        // lower-case hex too.
        if (!result.failure.isEmpty())
            downloadFailed(result.failure);
        else if (m_hash.result().toHex() != expectedDigest) {
            FTLog(QStringLiteral("%1: SHA-256 %2, expected %3")
                      .arg(m_latestFilename, QString::fromLatin1(m_hash.result().toHex()),
                          QString::fromLatin1(expectedDigest)));
            checksumRefused();
        } else
            releaseChecked();
    };
    m_request->start();
}

bool DownloadLatestRelease::writeData(const QByteArray& data)
{
    // Without m_part the download has been cancelled or has failed, and late data is refused.
    if (!m_part)
        return false;
    if (!m_part->write(data)) {
        downloadFailed(m_part->errorString());
        return false;
    }
    // Only bytes that were written are hashed, piece by piece, so the finished file need not be
    // read again for the check.
    m_hash.addData(data);
    m_bytesReceived += data.size();
    if (m_fileSize > 0) {
        // With 3,000,000 of 12,000,000 bytes received this gives 25. The limit keeps the bar at
        // 100 if more arrives than the announced length.
        m_percentDone = std::min(100.0f, float(m_bytesReceived) * 100.0f / float(m_fileSize));
        m_progress->setValue(int(m_percentDone));
    }
    return true;
}

// Reached only after the hash has matched. Until commit() succeeds the file does not have its
// final name, and a failure there ends like any failed download.
void DownloadLatestRelease::releaseChecked()
{
    if (!m_part->commit()) {
        downloadFailed(m_part->errorString());
        return;
    }
    // Asked after commit(), because the name chooser may have settled on another name than the one
    // download() found.
    const QString placed = m_part->path();
    const QString folder = QFileInfo(placed).absolutePath();
    // Given up once the file is in place, so that cancelDownload() finds nothing to remove when
    // the window closes.
    m_part.reset();
    m_destinationFilePath = placed;
    // The size shown is the number of bytes that arrived, which also holds when the server
    // announced no length.
    m_fileSize = m_bytesReceived;
    m_percentDone = 100;
    setState(State::Finished,
        QStringLiteral("%1.\n%2 = %3 bytes\n%4")
            .arg(L("DldCompleteMsg"), L("FileSize"), QString::number(m_fileSize), placed));

    // The user unpacks and installs it: nothing downloaded is run from here.
    QString why;
    // A folder that does not open is no failed download: it is logged, the state stays Finished,
    // and the message below ends with a different sentence.
    const bool opened = Workspace::shared().openFile(folder, &why);
    if (!opened)
        FTLog(QStringLiteral("Could not open %1: %2").arg(folder, why));
    DisplayMsg(QStringLiteral("%1\n\n%2 %3 %4\n\n%5 %6")
                   .arg(L("DldComplete1"), L("DldComplete2"), Prompts::kAlertTitle, L("DldComplete3"), placed,
                       opened ? L("DldComplete4") : L("DldFolderNotOpened")));
}

// Shared by a missing, an unreadable and a wrong checksum; in each case the temporary file goes.
void DownloadLatestRelease::checksumRefused()
{
    cancelDownload();
    setState(State::DownloadFailed, QStringLiteral("%1\n\n%2").arg(L("DldError1"), L("DldError2")));
}

void DownloadLatestRelease::downloadFailed(const QString& description)
{
    cancelDownload();
    setState(State::DownloadFailed, QStringLiteral("%1.\n%2: %3").arg(L("DldFail"), L("Error"), description));
}

void DownloadLatestRelease::cancelDownload()
{
    if (m_request) {
        m_request->abort();
        m_request->deleteLater();
        m_request = nullptr;
    }
    // An unchecked or partial download never stays behind.
    m_part.reset();
}

// The comparison with `this` matters for a window built directly through the constructor, which
// must not clear the pointer to another one. Removing the observers keeps a late lookup answer
// from reaching a closed window.
void DownloadLatestRelease::closeEvent(QCloseEvent* event)
{
    // A closed window is going: the next command opens a new one.
    if (g_window == this)
        g_window = nullptr;
    cancelDownload();
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (m_check)
        m_check->deleteLater();
    event->accept();
}

// Escape arrives here. Going through close() runs closeEvent(), so a download is cancelled just as
// with the Close button. closeEvent() must not call QDialog::closeEvent(), which calls reject()
// and would lead back here.
void DownloadLatestRelease::reject()
{
    close();
}
