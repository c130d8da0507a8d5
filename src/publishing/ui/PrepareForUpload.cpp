/*
 * Puts a link to the user's own site into the index.html of a saved page set and opens that page
 * on request. The constructor builds the window and lists the folders; editHtmlIndexFile() then
 * checks the address, the chosen folder and the index page in turn, stopping with an alert at the
 * first that fails, and only then writes. It leaves the page's path in m_indexFilename for
 * showMe(), so preparing comes before showing. The typed address goes into the user defaults after
 * a successful write, and the next window starts with it.
 */
#include "publishing/ui/PrepareForUpload.h"

#include "publishing/WebPageSets.h"

#include "platform/AlertStyle.h"
#include "shell/DataFolders.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/WholeNoteWatch.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kHomePageUrl = QStringLiteral("HomePageUrl");

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

PrepareForUpload::PrepareForUpload(FTMoc* moc, QWidget* parent) : QDialog(parent), m_moc(moc)
{
    setObjectName(QStringLiteral("PrepareForUpload"));
    WholeNoteWatch::setShowsNoDatabase(this); // the folders of web pages made before
    setWindowTitle(L("PrepareForUploadTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(560, 380);

    auto* info = new QLabel(L("PrepareForUploadInfo"));
    info->setWordWrap(true);
    m_url = new QLineEdit(UserDefaults::standard().stringForKey(kHomePageUrl));
    m_url->setObjectName(QStringLiteral("homePageUrl"));
    m_url->setPlaceholderText(QStringLiteral("https://"));
    m_foldersList = new QListWidget;
    m_foldersList->setObjectName(QStringLiteral("KinloomWebFolders"));
    auto* form = new QFormLayout;
    form->addRow(L("HomePageUrlLabel"), m_url);
    form->addRow(L("WebPageFoldersLabel"), m_foldersList);

    auto* buttons = new QDialogButtonBox;
    m_showMe = buttons->addButton(L("ShowMe"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(L("Close"));
    // The accept role only places the button in the box. The box's accepted signal is not
    // connected, so the window stays open after a click and Show Me can follow.
    m_prepare = buttons->addButton(L("PrepareIndexPage"), QDialogButtonBox::AcceptRole);
    m_prepare->setDefault(true);
    connect(m_prepare, &QPushButton::clicked, this, [this] { editHtmlIndexFile(); });
    connect(m_showMe, &QPushButton::clicked, this, [this] { showMe(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(form, 1);
    layout->addWidget(buttons);
    // Tab as the buttons stand: the box lays them out in the desktop's order, not the order they are made in, and
    // its pointer to its first button would let Tab pass the others by.
    QWidget* previous = m_foldersList;
    // Runs after the layouts are in place, because setTabOrder() links only widgets of the same
    // window. Spacers in the box have no widget and are passed over; each button is chained to the
    // one before it, the first to the folder list.
    for (int i = 0; i < buttons->layout()->count(); ++i)
        if (QWidget* button = buttons->layout()->itemAt(i)->widget()) {
            setTabOrder(previous, button);
            previous = button;
        }
    buttons->setFocusProxy(nullptr);

    createKinloomWebFoldersArray();
}

// Can be called again to refresh the list, since it clears the old rows first. Rows and m_folders
// share one order, so an index in the one is a row in the other.
void PrepareForUpload::createKinloomWebFoldersArray()
{
    m_folders = WebPageSets::pageSetFolders(DataFolders::reportsDirectory());
    m_foldersList->clear();
    m_foldersList->addItems(m_folders);
    // The set saved last is the one most likely meant.
    const QString recent = UserDefaults::standard().stringForKey(QStringLiteral("mostRecentWebPagesFolder"));
    // The result is -1 when the remembered folder is gone or was never set; no row is selected
    // then, and Prepare asks for one.
    const int row = m_folders.indexOf(recent);
    if (row >= 0)
        m_foldersList->setCurrentRow(row);
}

void PrepareForUpload::editHtmlIndexFile()
{
    // A field being typed in commits its text first.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    const QString typed = m_url->text();
    QString refusal;
    // An empty result means the address was refused, with the reason in `refusal`.
    const QString href = WebPageSets::otherSiteHref(typed, &refusal);
    if (href.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, refusal);
        return;
    }
    DisplayMsg(QStringLiteral("URL = %1").arg(WebPageSets::otherSiteUrl(typed)));
    QListWidgetItem* chosen = m_foldersList->currentItem();
    // A row can be current without being selected, for instance after a Ctrl-click that removes
    // the selection, so both are asked before the folder counts as chosen.
    if (!chosen || !chosen->isSelected()) {
        DisplayAlert(AlertStyle::Warning, L("SelectFolderTryAgain"));
        return;
    }
    const QString set = DataFolders::reportsDirectory() + QLatin1Char('/') + chosen->text();
    // An empty answer lets the folder through; any other text is the reason and is shown as it is.
    // This `refusal` belongs to the if statement and hides the one above.
    if (const QString refusal = WebPageSets::workingFolderRefusal(set, DataFolders::reportsDirectory());
        !refusal.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, refusal);
        return;
    }
    // The path is kept before the file is known to exist, which is why showMe() tests for the file
    // itself.
    m_indexFilename = set + QStringLiteral("/index.html");
    DisplayMsg(QStringLiteral("%1 = %2").arg(L("indexFilename"), m_indexFilename));
    if (!QFileInfo(m_indexFilename).isFile()) {
        DisplayAlert(AlertStyle::Warning, L("indexNotExist"));
        return;
    }
    QString error;
    // Only Failed stops here; every other result counts as prepared.
    if (WebPageSets::setHomeLink(m_indexFilename, href, &error) == WebPageSets::LinkEdit::Failed) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("HomeLinkNotWritten"), error));
        return;
    }
    // Stores the text as typed, not the href made from it, so the field shows the same words next
    // time. A refused or failed attempt returns earlier and leaves the former address in place.
    UserDefaults::standard().setString(kHomePageUrl, typed);
}

void PrepareForUpload::showMe()
{
    // Before any preparation there is nothing to open: the same message as a page that will not open.
    if (m_indexFilename.isEmpty() || !QFileInfo(m_indexFilename).isFile()) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("UnableToOpen"), m_indexFilename));
        return;
    }
    // The inner "%1" is inserted as plain text and survives, because arg() with two arguments does
    // not look again at what it has put in. The message handed over therefore still contains a %1
    // placeholder.
    FileOpener::displayFile(
        m_indexFilename, {}, {}, QStringLiteral("%1 %2").arg(L("UnableToOpen"), QStringLiteral("%1")));
}
