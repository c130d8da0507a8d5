/*
 * Runs the web-page generator from a dialog and shows what came of each run. A run is called
 * directly and blocks until it is done, with m_running set and the controls disabled around it;
 * afterwards the generator's texts go into the labels and its page into the web view.
 * m_pagesGenerated records whether the last run was a successful full one, and so whether closing
 * asks about saving. Close, Escape and the close box lead through closeSheet() to done(), which
 * sets m_closed so that late calls start no further preview.
 */
#include "publishing/ui/PublishAsHtmlSheet.h"

#include "publishing/PublishAsHtml.h"
#include "publishing/ui/PublishAsHtml_Options.h"

#include "platform/AlertStyle.h"
#include "shell/Alerts.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The window's size is kept while the program runs (not stored): the next opening looks as the last one left it.
QSize gContentSize;

// A kept size counts only when it is taller than 500; the initial, invalid QSize has height -1 and
// falls through. On a single screen the height is the available one less 100, but at least 500:
// 1040 gives 910 x 940, 580 gives 910 x 500. Otherwise the fixed 910 x 600 applies.
QSize openingSize()
{
    if (gContentSize.height() > 500)
        return gContentSize;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() == 1)
        return {910, qMax(500, screens.first()->availableGeometry().height() - 100)};
    return {910, 600};
}

// A preview page whose links to other sites open in the desktop's browser: the preview shows the page set only.
class PreviewPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Only a clicked link in the main frame is diverted; links between local files and the
        // loads started by loadPreview() take the normal path. Returning false cancels the
        // navigation, so the preview keeps its page.
        if (isMainFrame && type == NavigationTypeLinkClicked && !url.isLocalFile()) {
            Workspace::shared().openUrl(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};
}

PublishAsHtmlSheet::PublishAsHtmlSheet(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_generator(std::make_unique<PublishAsHtml>(moc))
{
    setObjectName(QStringLiteral("PublishAsHtml"));
    setWindowTitle(L("WebPagesWindowTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    // The dialog is still hidden, so Qt delivers the resize event with the first show; by then the
    // web view and the size label that resizeEvent() uses exist.
    resize(openingSize());

    m_webView = new QWebEngineView;
    m_webView->setObjectName(QStringLiteral("webView"));
    // The view is the page's parent and so deletes it.
    m_webView->setPage(new PreviewPage(m_webView));
    m_webView->setMinimumSize(480, 300);
    connect(m_webView, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // The blank page that stands for no run's page is none.
        m_previewLoaded = ok && !m_generator->filenameToOpen().isEmpty();
        Q_EMIT previewShown(ok);
    });

    m_generalMessage = new QLabel;
    m_generalMessage->setObjectName(QStringLiteral("generalMessage"));
    m_generalMessage->setWordWrap(true);
    m_generalMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_webViewSize = new QLabel;
    m_webViewSize->setObjectName(QStringLiteral("webViewSize"));
    m_webViewSize->setForegroundRole(QPalette::PlaceholderText);
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(m_generalMessage, 1);
    messageRow->addWidget(m_webViewSize, 0, Qt::AlignRight | Qt::AlignTop);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    WindowProgress::showOnlyWhileRunning(m_progress);
    m_numProcessed = new QLabel;
    m_numProcessed->setObjectName(QStringLiteral("numProcessed"));
    m_numProcessed->setMinimumWidth(320);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_numProcessed, 1);
    m_windowProgress = std::make_unique<WindowProgress>(m_numProcessed, m_progress);
    // The generator gets a plain pointer while the sheet keeps ownership, so m_windowProgress has
    // to stay alive as long as a run may report to it.
    m_generator->setProgress(m_windowProgress.get());

    m_totalSize = new QLabel;
    m_totalSize->setObjectName(QStringLiteral("calculatedTotalSize"));
    m_peopleSelected = new QLabel;
    m_peopleSelected->setObjectName(QStringLiteral("peopleSelected"));
    m_peopleSelected->setWordWrap(true);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    QPalette warning = m_message->palette();
    warning.setColor(QPalette::WindowText, QColor(170, 0, 0));
    m_message->setPalette(warning);

    m_optionsButton = new QPushButton(themeIcon(QStringLiteral("preferences-system")), L("WebOptionsButton"));
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    m_optionsButton->setAutoDefault(false);
    connect(m_optionsButton, &QPushButton::clicked, this, [this] { displayOptions(); });
    m_closeButton = new QPushButton(L("Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSheet(); });
    m_generateButton = new QPushButton(L("Generate"));
    m_generateButton->setObjectName(QStringLiteral("generateButton"));
    m_generateButton->setDefault(true);
    connect(m_generateButton, &QPushButton::clicked, this, [this] { generateAll(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_optionsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_generateButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_webView, 1);
    layout->addLayout(messageRow);
    layout->addLayout(progressRow);
    layout->addWidget(m_totalSize);
    layout->addWidget(m_peopleSelected);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    // The first preview once the window shows, the options panel a second later.
    QTimer::singleShot(0, this, [this] { generatePreview(); });
    QTimer::singleShot(1000, this, [this] {
        // Unless the panel was opened already: closed since, it stays closed.
        if (!m_options)
            displayOptions();
    });
}

PublishAsHtmlSheet::~PublishAsHtmlSheet()
{
    closeOptions();
}

// Also returns a panel that its own Close has merely hidden; null before the first opening and
// after closeOptions().
PublishAsHtml_Options* PublishAsHtmlSheet::optionsPanel() const
{
    return m_options;
}

QString PublishAsHtmlSheet::generalMessage() const
{
    return m_generalMessage->text();
}

QString PublishAsHtmlSheet::webViewSize() const
{
    return m_webViewSize->text();
}

void PublishAsHtmlSheet::generatePreview()
{
    // Reached when the window closes before the first timer fires, or when the closing panel
    // stores a number still being typed.
    if (m_closed)
        return;
    if (m_running || PublishAsHtml::runIsActive()) {
        m_generalMessage->setText(L("WebExportRunningAlready"));
        return;
    }
    m_running = true;
    enableControls(false);
    m_generalMessage->setText(L("PreviewForKinship"));
    // Painted at once, because the run below holds the thread and a queued repaint could wait
    // until it is over.
    m_generalMessage->repaint();
    m_generator->generatePreview();
    // The last run is now a preview, so closing discards its folder without a question, even if
    // Generate ran before it.
    m_pagesGenerated = false;
    m_running = false;
    enableControls(true);
    showRunTexts();
    loadPreview();
}

void PublishAsHtmlSheet::generateAll()
{
    if (m_running || PublishAsHtml::runIsActive()) {
        m_generalMessage->setText(L("WebExportRunningAlready"));
        return;
    }
    if (!UserDefaults::standard().boolForKey(QStringLiteral("htmlExcludeLivingPeople"))) {
        const QString info = QStringLiteral("%1 %2, %3\n\n")
                                 .arg(L("WebExportDisclaimer1"), Prompts::kAlertTitle, L("WebExportDisclaimer2"));
        const int answer = Prompts::current().chooseWithEscape(L("WARNING"), L("WebExportDisclaimerTitle"), info,
                                                               {L("IAgree"), L("Cancel")}, 1);
        // Only the first button, index 0, goes on. Nothing has been changed up to here, so Cancel
        // leaves the preview and its texts as they were.
        if (answer != 0)
            return;
    }
    m_generalMessage->setText(L("Generating"));
    m_generalMessage->repaint();
    m_totalSize->clear();
    m_peopleSelected->clear();
    // Closed before m_running is set: closing can store a number still being typed, and while a
    // run is marked the sheet ignores kinshipChanged() and refuses previews.
    closeOptions();
    m_running = true;
    enableControls(false);
    // When this returns false there is nothing to offer for saving, and closeSheet() discards
    // without asking.
    m_pagesGenerated = m_generator->generateAll();
    m_running = false;
    enableControls(true);
    showRunTexts();
    loadPreview();
}

void PublishAsHtmlSheet::kinshipChanged()
{
    if (m_running)
        return;
    m_generator->kinshipChanged();
    showRunTexts();
}

void PublishAsHtmlSheet::displayOptions()
{
    if (m_closed || m_running)
        return;
    if (m_options) {
        // Its Close only hides it: shown again as it was left.
        m_options->show();
        m_options->raise();
        m_options->activateWindow();
        return;
    }
    kinshipChanged();
    m_options = new PublishAsHtml_Options(m_generator->moc(), this);
    m_options->show();
    m_options->raise();
    // In front and taking the keys, so that Escape closes it.
    m_options->activateWindow();
}

// The answers are button indexes: 0 saves, 1 discards, 2 keeps the window. With only a preview the
// answer is set to 1 and no question appears. During a run the call returns at once, so Escape has
// no effect until the run ends.
void PublishAsHtmlSheet::closeSheet()
{
    if (m_running)
        return;
    // A preview alone is not worth a question: it goes with the window.
    const int answer = !m_pagesGenerated ? 1 : Prompts::current().chooseWithEscape(
        Prompts::kAlertTitle, L("SaveHtmlPageset"), {}, {L("SaveWebPages"), L("Discard"), L("Cancel")}, 2);
    if (answer == 0) {
        const QString folder = m_generator->save();
        if (folder.isEmpty())
            return; // the generator has said why; the window and its folder stay
        const QString question = QStringLiteral("%1:\n\n%2\n\n%3\n\n").arg(L("OutputInFolder"), folder, L("OutputAdvice"));
        if (Alerts::displayYesNoQuery(question, L("DisplayInBrowser"), L("Continue"))) {
            const QString page = m_generator->pageToShowIn(folder);
            if (!Workspace::shared().openFile(page))
                DisplayAlert(AlertStyle::Critical, QStringLiteral("%1:\n\n %2").arg(L("UnableToOpenFile"), page));
        }
    } else if (answer == 1) {
        m_generator->discard();
    } else {
        return;
    }
    accept();
}

void PublishAsHtmlSheet::helpForKinship()
{
    Alerts::displayMsgWithTitle(L("Kinship"), L("helpForKinship"));
}

void PublishAsHtmlSheet::reject()
{
    // Escape and the window's close box ask what becomes of the pages, as Close does.
    closeSheet();
}

void PublishAsHtmlSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each number is padded to four places and trimmed() removes only the outer blanks, so 1200 by
    // 850 reads "1200 x  850".
    m_webViewSize->setText(QString::asprintf("%4.0f x %4.0f", double(m_webView->width()), double(m_webView->height()))
                               .trimmed());
}

void PublishAsHtmlSheet::done(int result)
{
    // A second call must not overwrite the kept size. m_closed is set before the panel closes,
    // because closing can store a typed number and ask for a preview, which generatePreview() then
    // refuses.
    if (!m_closed) {
        m_closed = true;
        gContentSize = size();
        closeOptions();
        m_webView->stop();
    }
    QDialog::done(result);
}

// The options panel is a window of its own and is disabled separately. The disabled buttons do not
// replace m_running, which also stops calls that come from no button, such as a timer or Escape.
void PublishAsHtmlSheet::enableControls(bool enabled)
{
    m_generateButton->setEnabled(enabled);
    m_closeButton->setEnabled(enabled);
    m_optionsButton->setEnabled(enabled);
    if (m_options)
        m_options->setEnabled(enabled);
}

void PublishAsHtmlSheet::showRunTexts()
{
    m_generalMessage->setText(m_generator->generalMessage());
    m_totalSize->setText(m_generator->calculatedTotalSize());
    m_peopleSelected->setText(m_generator->peopleSelected());
    m_message->setText(m_generator->freeSpaceMessage());
    m_message->setVisible(!m_message->text().isEmpty());
}

void PublishAsHtmlSheet::loadPreview()
{
    // Loading is asynchronous: the flag stays false until loadFinished reports the new page.
    m_previewLoaded = false;
    const QString page = m_generator->filenameToOpen();
    if (!page.isEmpty())
        m_webView->load(QUrl::fromLocalFile(page));
    else // a run that failed made no page, and the one shown before may be gone with its folder
        m_webView->setHtml(QString());
}

void PublishAsHtmlSheet::closeOptions()
{
    if (m_options) {
        PublishAsHtml_Options* panel = m_options;
        // Cleared first, so that calls made by the closing panel find no panel to enable or show.
        // The panel does not delete itself on closing; deleteLater() lets any of its handlers
        // still on the stack finish first.
        m_options = nullptr;
        panel->close();
        panel->deleteLater();
    }
}
