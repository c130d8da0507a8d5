/*
 * Shows a page set being copied to its destination while a worker thread does the copying. start()
 * calls runPass(), which creates the thread; what the copy reports is posted back as queued calls
 * to rowArrived(), showProgress() and finally passFinished(). That last one offers to retry failed
 * files, through another runPass() on the same copy object, or saves the upload's record when none
 * failed; an aborted pass does neither. Widgets are touched on the window's thread only, and the
 * worker shares with it the copy object and an atomic abort flag. The Close button, Escape and the
 * close box all lead to closeMonitor(), which asks first while a copy runs.
 */
#include "publishing/ui/ProgressMonitor.h"

#include "model/FTMoc.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/InterfaceColours.h"

#include "platform/Localizer.h"

#include <QCloseEvent>
#include <QColor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Counts in thousands and rounds down: 999 bytes give 0, 1500 give 1.
int kb(qint64 bytes)
{
    return int(bytes / 1000);
}
}

// Only builds the window; nothing is copied before start(). The copy object and the abort flag are
// held by shared pointers so that the worker can own a share of each.
ProgressMonitor::ProgressMonitor(FTMoc* moc, const SiteUpload::Upload& upload, QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_moc(moc)
    , m_upload(upload)
    , m_copy(std::make_shared<SiteFolderCopy>(upload.pageSetFolder, upload.destination()))
    , m_aborting(std::make_shared<std::atomic_bool>(false))
{
    setObjectName(QStringLiteral("ProgressMonitor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L("UploadProgressTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(720, 460);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("transactionCumlativeProgress"));
    // A range of 0 to 0 makes Qt show a busy bar; the first showProgress() replaces it with a real
    // total.
    m_bar->setRange(0, 0);
    m_filesLeft = new QLabel;
    m_filesLeft->setObjectName(QStringLiteral("transactionsInProgressField"));
    m_timeRemaining = new QLabel(L("EstimatingTimeRemaining"));
    m_timeRemaining->setObjectName(QStringLiteral("timeRemainingField"));
    m_errors = new QLabel;
    m_errors->setObjectName(QStringLiteral("errorsField"));
    m_notCopiedField = new QLabel;
    m_notCopiedField->setObjectName(QStringLiteral("notCopiedField"));
    m_notCopiedField->setWordWrap(true);
    // Paths and reasons are shown literally; with automatic detection, text that looks like markup
    // could be rendered instead.
    m_notCopiedField->setTextFormat(Qt::PlainText);
    m_notCopiedField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = m_notCopiedField->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    m_notCopiedField->setPalette(red);
    m_fields = new QFormLayout;
    m_fields->addRow(L("FilesLeftLabel"), m_filesLeft);
    m_fields->addRow(L("ErrorsLabel"), m_errors);
    m_fields->addRow(L("NotCopiedLabel"), m_notCopiedField);
    m_fields->setRowVisible(m_notCopiedField, false);

    m_results = new QTreeWidget;
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setHeaderLabels({L("Action"), L("FileColumn"), L("ResultColumn"), L("TimeColumn"), L("KBColumn")});
    QFont small = m_results->font();
    small.setPointSize(std::min(small.pointSize(), 10));
    m_results->setFont(small);
    m_results->header()->setStretchLastSection(false);
    m_results->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_results->setColumnWidth(0, 110);
    m_results->setColumnWidth(2, 190);
    m_results->setColumnWidth(3, 70);
    m_results->setColumnWidth(4, 60);

    auto* buttons = new QDialogButtonBox;
    m_abort = buttons->addButton(L("Abort"), QDialogButtonBox::DestructiveRole);
    m_abort->setEnabled(false);
    m_close = buttons->addButton(L("Close"), QDialogButtonBox::RejectRole);
    connect(m_abort, &QPushButton::clicked, this, [this] { abortUpload(); });
    connect(m_close, &QPushButton::clicked, this, [this] { closeMonitor(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_timeRemaining);
    layout->addLayout(m_fields);
    layout->addWidget(m_results, 1);
    layout->addWidget(buttons);
}

ProgressMonitor::~ProgressMonitor()
{
    // The window is going: a copy still running stops, and nothing it reports arrives any more.
    m_aborting->store(true);
    if (m_thread) {
        // Deleting a QThread that still runs ends the program, so the destructor blocks here until
        // the copy has noticed the flag and returned.
        m_thread->wait();
        delete m_thread;
    }
}

bool ProgressMonitor::isRunning() const
{
    // m_thread stays set after a pass until the next one replaces it, so the pointer alone does
    // not tell whether a copy runs.
    return m_thread && !m_thread->isFinished();
}

void ProgressMonitor::start()
{
    // This has to be the first row of the list: the worker's file count is later written into the
    // result column of item 0.
    addRow(L("StartUpload"), m_upload.pageSetFolder, {}, 0);
    // From here on the destination is Kinloom's copy, however this upload ends: the next one need not ask. Not
    // noted (a database that cannot be saved) only means that the next upload asks again.
    if (m_moc)
        SiteUpload::noteCopy(*m_moc, m_upload);
    // The empty list stands for the whole set; a retry passes the failed files instead.
    runPass({});
}

void ProgressMonitor::runPass(const QStringList& only)
{
    if (isRunning())
        return;
    // The check above has shown that the previous thread is finished, so it can be deleted without
    // waiting.
    if (m_thread)
        delete m_thread;
    // The flag may still be set from an aborted pass and must be down before the thread starts, or
    // the new pass would be told to stop at once.
    m_aborting->store(false);
    // Reasons belong to one pass. Kept over a retry, they would count the same file twice.
    m_notCopied.clear();
    showNotCopied();
    m_clock.start();
    m_timeRemaining->setText(L("EstimatingTimeRemaining"));
    m_abort->setEnabled(true);
    // Only the first pass of a window estimates; later ones go on with the same m_copy.
    const bool estimate = !m_estimated;
    m_estimated = true;
    QPointer<ProgressMonitor> self(this);
    // Called on the worker, run on the window's thread. Qt delivers queued calls to one receiver
    // in the order they were posted, so passFinished() comes after the last row and progress
    // report. The QPointer is tested again on arrival, since the window may have gone in between.
    auto post = [self](std::function<void(ProgressMonitor*)> fn) {
        QMetaObject::invokeMethod(self.data(), [self, fn = std::move(fn)] {
            if (self)
                fn(self.data());
        }, Qt::QueuedConnection);
    };
    // Local shares are captured instead of `this`, so the thread's function reads no members of
    // the window directly.
    std::shared_ptr<SiteFolderCopy> copy = m_copy;
    std::shared_ptr<std::atomic_bool> aborting = m_aborting;
    m_thread = QThread::create([copy, aborting, only, estimate, post] {
        if (estimate) {
            QString error;
            if (!copy->estimate(&error)) {
                // A failed estimate is reported as an aborted pass: the reason stands in its row,
                // and neither the retry question nor the upload record follows.
                post([error](ProgressMonitor* m) {
                    m->addRow(L("StartUpload"), m->m_upload.pageSetFolder, error, 0);
                    m->passFinished({}, true);
                });
                return;
            }
            const int files = copy->fileCount();
            post([files](ProgressMonitor* m) {
                m->m_results->topLevelItem(0)->setText(2, Counted::text(files, "FilesToProcess"));
            });
        }
        SiteFolderCopy::Callbacks callbacks;
        // Row and progress are captured by value because the posted call runs after the callback
        // has returned and its reference may no longer be valid.
        callbacks.row = [post](const SiteFolderCopy::Row& row) { post([row](ProgressMonitor* m) { m->rowArrived(row); }); };
        callbacks.progress = [post](const SiteFolderCopy::Progress& p) {
            post([p](ProgressMonitor* m) { m->showProgress(p); });
        };
        const QStringList failed = copy->copy(only, *aborting, callbacks);
        const bool aborted = copy->aborted();
        post([failed, aborted](ProgressMonitor* m) { m->passFinished(failed, aborted); });
    });
    m_thread->start();
}

QTreeWidgetItem* ProgressMonitor::addRow(const QString& action, const QString& path, const QString& result,
                                         qint64 bytes)
{
    // The time is that of adding the row on the window's thread, which can be a little after the
    // file was handled.
    auto* item = new QTreeWidgetItem(m_results, {action, path, result, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                                                 QString::number(kb(bytes))});
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // A reason can be longer than its column (a refused link ends with the link's name).
    item->setToolTip(2, result);
    m_results->scrollToItem(item);
    return item;
}

void ProgressMonitor::rowArrived(const SiteFolderCopy::Row& row)
{
    QTreeWidgetItem* item = addRow(row.action, row.path, row.result, row.bytes);
    if (!row.failed)
        return;
    // What still has to be copied stands out among hundreds of copied files.
    item->setForeground(2, QColor(0xb0, 0x10, 0x10));
    // Told in the window, not in a message of its own: the pass goes on, and its end asks once about them all.
    const auto same = std::find_if(m_notCopied.begin(), m_notCopied.end(),
                                   [&](const NotCopied& n) { return n.reason == row.result; });
    // Failures are grouped by their exact reason text. Three files refused for one reason make one
    // entry with count 3, and the path of the first stays as the example. The text on screen is
    // renewed by showProgress() and passFinished(), not here.
    if (same == m_notCopied.end())
        m_notCopied.push_back({row.result, row.path, 1});
    else
        ++same->count;
}

void ProgressMonitor::showNotCopied()
{
    // A few reasons at most: a link that leads out stops every file below it for the same reason.
    constexpr qsizetype kShown = 4;
    QStringList lines;
    // With six reasons, four get a line and the closing line counts the other 2. An entry with
    // count 3 shows its first path and "AndMore" with 2.
    for (qsizetype i = 0; i < std::min(kShown, m_notCopied.size()); ++i) {
        const NotCopied& n = m_notCopied[i];
        const QString what = n.count > 1 ? QStringLiteral("%1 %2").arg(n.firstPath, L("AndMore").arg(QLocale().toString(n.count - 1)))
                                         : n.firstPath;
        lines << QStringLiteral("%1: %2").arg(what, n.reason);
    }
    if (m_notCopied.size() > kShown)
        lines << Counted::text(m_notCopied.size() - kShown, "MoreReasons");
    m_notCopiedField->setText(lines.join(QLatin1Char('\n')));
    // The whole row, label included, is hidden while there is nothing to tell.
    m_fields->setRowVisible(m_notCopiedField, !lines.isEmpty());
}

QString ProgressMonitor::notCopiedText() const
{
    return m_notCopiedField->text();
}

void ProgressMonitor::showProgress(const SiteFolderCopy::Progress& p)
{
    // The bar counts bytes, so that a small file not copied still shows; kilobytes for a set past the 2 GB an int
    // holds.
    const qint64 unit = p.bytesTotal > std::numeric_limits<int>::max() ? 1000 : 1;
    // A total of 3,000,000,000 bytes is above the int limit, so the unit is 1000 and the range
    // ends at 3,000,000. The lower bound of 1 keeps an empty total from producing the 0 to 0
    // range, which would turn the bar back into a busy one.
    m_bar->setRange(0, int(std::max<qint64>(1, p.bytesTotal / unit)));
    m_bar->setValue(int(p.bytesDone / unit));
    m_filesLeft->setText(QString::number(p.filesLeft));
    showNotCopied();
    // Whole seconds of this pass. An estimate appears once a tenth is done or 30 seconds have
    // gone: 5 of 100 MB after 12 seconds is too little, while 20 of 100 MB after 40 seconds gives
    // 40 * 80 / 20 = 160 seconds. Asking for bytesDone above 0 first also keeps the division from
    // dividing by zero.
    const qint64 elapsed = m_clock.elapsed() / 1000;
    // Too little done, too soon: no honest estimate yet.
    if (p.bytesDone <= 0 || (p.bytesTotal > 0 && p.bytesDone * 10 < p.bytesTotal && elapsed <= 29))
        m_timeRemaining->setText(L("EstimatingTimeRemaining"));
    else
        m_timeRemaining->setText(QStringLiteral("%1 = %2").arg(
            L("TimeRemaining"), Counted::timeToText(int(elapsed * (p.bytesTotal - p.bytesDone) / p.bytesDone))));
}

void ProgressMonitor::passFinished(const QStringList& failed, bool aborted)
{
    // Set before showErrors() and processFailedTransactions(), which both read m_failed rather
    // than take the list.
    m_failed = failed;
    m_abort->setEnabled(false);
    m_timeRemaining->clear();
    m_filesLeft->setText(QString::number(failed.size()));
    showErrors();
    showNotCopied();
    if (aborted) {
        Q_EMIT passEnded();
        return;
    }
    // When the user retries, a new pass has been requested and passEnded is left to its end, so
    // listeners hear of the final outcome and not of each attempt.
    if (!failed.isEmpty()) {
        // One question for the whole pass; Ignore is answered in the window, not by a further message.
        if (!processFailedTransactions()) {
            m_timeRemaining->setText(L("UploadNotComplete"));
            Q_EMIT passEnded();
        }
        return;
    }
    QString error;
    // Without a database no record is attempted and m_recorded stays false; the message below
    // treats that as a normal completion.
    m_recorded = m_moc && SiteUpload::saveRecord(*m_moc, m_upload, QDateTime::currentDateTime(), &error);
    raise();
    // The pages are there, but a record that could not be saved leaves the next upload without its history.
    if (m_recorded || !m_moc)
        DisplayMsg(L("UploadComplete"));
    else
        DisplayAlert(AlertStyle::Warning, QStringLiteral("%1\n%2").arg(L("UploadComplete"), error));
    Q_EMIT passEnded();
}

// Returns true only if the user chose Retry; false covers both nothing to retry and Ignore.
bool ProgressMonitor::processFailedTransactions()
{
    if (m_failed.isEmpty())
        return false;
    raise();
    if (!Alerts::displayYesNoQuery(
            QStringLiteral("%1 %2").arg(L("UploadRetry1"), Counted::text(m_failed.size(), "UploadRetry2")), L("Retry"),
            L("Ignore")))
        return false;
    addRow(L("RetryProgress"), {}, {}, 0);
    // The worker gets its own copy of the list, so the end of that pass can replace m_failed.
    runPass(m_failed);
    return true;
}

void ProgressMonitor::showErrors()
{
    if (m_failed.isEmpty())
        m_errors->setText(L("NoErrors"));
    else
        m_errors->setText(QStringLiteral("%1 %2").arg(Counted::text(m_failed.size(), "CountFiles"), L("toBeResubmitted")));
}

void ProgressMonitor::abortUpload()
{
    // Only raises the flag and returns. The copy stops when it next looks at it, and its end
    // arrives through passFinished() like any other.
    m_aborting->store(true);
}

void ProgressMonitor::closeMonitor()
{
    if (isRunning()) {
        // The label holds bare digits, so it can be read back as a number; before the first
        // progress report it is empty and gives 0.
        const int left = m_filesLeft->text().toInt();
        if (!Alerts::displayYesNoQuery(
                QStringLiteral("%1 %2?").arg(L("AbortUpload"), Counted::text(left, "CountFiles")), L("Abort"),
                L("ContinueUpload")))
            return;
        m_closing = true;
        abortUpload();
        // Blocks the window's thread until the copy has stopped, so what the worker posts
        // meanwhile waits in the queue.
        m_thread->wait();
    }
    // Has to be set before the dialog is rejected: closing can bring a close event, which
    // closeEvent() would otherwise ignore and answer with the question again. The base class is
    // named because this class's own reject() leads back here.
    m_closing = true;
    QDialog::reject();
}

void ProgressMonitor::reject()
{
    // Escape: the same question as the Close button.
    if (m_closing)
        QDialog::reject();
    else
        closeMonitor();
}

void ProgressMonitor::closeEvent(QCloseEvent* event)
{
    // The window's own close box: the same question as the Close button.
    if (!m_closing) {
        // Ignoring the event keeps the window open for now; closeMonitor() closes it itself if no
        // copy runs or the user agrees to abort.
        event->ignore();
        closeMonitor();
        return;
    }
    QDialog::closeEvent(event);
}

// Blank after a completed or aborted pass, because passFinished() clears the label; ignoring
// failed files puts the "not complete" text there.
QString ProgressMonitor::timeRemainingText() const
{
    return m_timeRemaining->text();
}

// Empty until a pass has ended for the first time, as only passFinished() has the text written.
QString ProgressMonitor::errorsText() const
{
    return m_errors->text();
}

// During a pass this is the number from the latest progress report; after it, the number of files
// that failed.
QString ProgressMonitor::filesLeftText() const
{
    return m_filesLeft->text();
}
