/*
 * Publishes a generated page set into one site of a local site folder. Choosing the site folder
 * fills the list of sites, and selecting a site fills the list of its home pages; both work from
 * m_siteRoot, which setSiteFolder alone changes. Publish reads the three selections, runs its
 * checks, writes the link to the home page into the set's index.html, and then starts a
 * ProgressMonitor and closes the window. The list texts are real folder and file names, joined to
 * their parent paths as they stand.
 */
#include "publishing/ui/UploadToSiteFolder.h"

#include "publishing/SiteUpload.h"
#include "publishing/WebPageSets.h"
#include "publishing/ui/ProgressMonitor.h"

#include "model/FTMoc.h"

#include "platform/AlertStyle.h"
#include "shell/Alerts.h"
#include "shell/DataFolders.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The user default holding the site folder: read when the window is made, written only after a
// newly chosen folder has been accepted.
const QString kSiteFolder = QStringLiteral("uploadSiteFolder");

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A list can have a current item that is not selected, for example after Ctrl-click takes the
// selection away. Both are tested, so an empty result means that nothing is chosen.
QString selected(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// True when `inner` is `outer` or lies inside it.
bool within(const QString& inner, const QString& outer)
{
    // Both paths are made absolute and freed of "..", doubled and trailing slashes, so that
    // different spellings of one folder compare equal.
    const QString a = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(outer).absoluteFilePath());
    // The added slash keeps the match to whole folder names: "/pages/a" lies within "/pages", but
    // "/pages2" does not.
    return a == b || a.startsWith(b + QLatin1Char('/'));
}
}

std::function<QString(QWidget*, const QString&)>& UploadToSiteFolder::chooseFolderPanel()
{
    // Returned by reference so that another function can be put in its place; an empty one acts
    // like a cancelled panel in chooseSiteFolder.
    static std::function<QString(QWidget*, const QString&)> panel = [](QWidget* parent, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, L("SelectSiteFolder"), start);
    };
    return panel;
}

UploadToSiteFolder::UploadToSiteFolder(FTMoc* moc, QWidget* parent) : QDialog(parent), m_moc(moc)
{
    setObjectName(QStringLiteral("UploadToSiteFolder"));
    setWindowTitle(L("UploadToSiteFolderTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(760, 440);

    auto* info = new QLabel(L("UploadToSiteFolderInfo"));
    info->setWordWrap(true);

    m_siteRootField = new QLineEdit;
    m_siteRootField->setObjectName(QStringLiteral("siteFolder"));
    // Read-only, so that a new folder can come only through the chooser and its working-folder
    // check.
    m_siteRootField->setReadOnly(true);
    auto* choose = new QPushButton(themeIcon(QStringLiteral("folder-open")), L("ChooseSiteFolder"));
    connect(choose, &QPushButton::clicked, this, [this] { chooseSiteFolder(); });
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(new QLabel(L("SiteFolderLabel")));
    rootRow->addWidget(m_siteRootField, 1);
    rootRow->addWidget(choose);

    auto list = [](const char* name) {
        auto* l = new QListWidget;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_folders = list("KinloomWebFolders");
    m_sites = list("sites");
    m_homePages = list("homePages");
    connect(m_sites, &QListWidget::itemSelectionChanged, this, [this] { listHomePages(); });
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(L("WebPageFoldersLabel")), 0, 0);
    lists->addWidget(new QLabel(L("SitesLabel")), 0, 1);
    lists->addWidget(new QLabel(L("HomePagesLabel")), 0, 2);
    lists->addWidget(m_folders, 1, 0);
    lists->addWidget(m_sites, 1, 1);
    lists->addWidget(m_homePages, 1, 2);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);
    lists->setColumnStretch(2, 2);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("messageField"));
    // A message naming a folder is long: it wraps rather than widening the window past the screen.
    m_message->setWordWrap(true);

    auto* help = new QToolButton;
    help->setObjectName(QStringLiteral("helpForUpload"));
    help->setIcon(themeIcon(QStringLiteral("help-browser")));
    help->setAutoRaise(true);
    connect(help, &QToolButton::clicked, this, [this] { helpForUpload(); });
    auto* buttons = new QDialogButtonBox;
    QPushButton* recent = buttons->addButton(L("MostRecentUpload"), QDialogButtonBox::ActionRole);
    QPushButton* show = buttons->addButton(L("ShowHomePage"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(L("Close"));
    m_publish = buttons->addButton(L("PublishToSite"), QDialogButtonBox::AcceptRole);
    // Return in the window therefore publishes, unless another button has the focus.
    m_publish->setDefault(true);
    // The buttons are connected one by one and the box's accepted signal is left unconnected.
    // Pressing Publish thus does not close the window by itself; uploadToSiteFolder calls accept
    // once the copy has started.
    connect(recent, &QPushButton::clicked, this, [this] { mostRecentUpload(); });
    connect(show, &QPushButton::clicked, this, [this] { showMeTheHomePage(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_publish, &QPushButton::clicked, this, [this] { uploadToSiteFolder(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addWidget(buttons, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(rootRow);
    layout->addLayout(lists, 1);
    layout->addWidget(m_message);
    layout->addLayout(bottom);

    // The lists are filled last, because this and setSiteFolder need the list widgets, the path
    // field and the message label to exist.
    createKinloomWebFoldersArray();
    // A remembered site folder that has come to lie in a working folder (or to hold one) is not offered, since
    // Publish would refuse it: the field stays empty and the window says why.
    const QString remembered = UserDefaults::standard().stringForKey(kSiteFolder);
    const QString refusal = WebPageSets::workingFolderRefusal(remembered, DataFolders::reportsDirectory());
    setSiteFolder(refusal.isEmpty() ? remembered : QString());
    // Set after setSiteFolder, because listSites clears the message and would wipe the reason out.
    if (!refusal.isEmpty())
        m_message->setText(refusal);
}

void UploadToSiteFolder::createKinloomWebFoldersArray()
{
    const QStringList sets = WebPageSets::pageSetFolders(DataFolders::reportsDirectory());
    m_folders->clear();
    m_folders->addItems(sets);
    // The set generated last is preselected: with the sets "Jones" and "Smith" and "Smith"
    // remembered, the row is 1. A name no longer in the list gives -1, and no row is set.
    const int row = sets.indexOf(UserDefaults::standard().stringForKey(QStringLiteral("mostRecentWebPagesFolder")));
    if (row >= 0)
        m_folders->setCurrentRow(row);
}

void UploadToSiteFolder::chooseSiteFolder()
{
    const QString start = m_siteRoot.isEmpty() ? QDir::homePath() : m_siteRoot;
    const QString folder = chooseFolderPanel() ? chooseFolderPanel()(this, start) : QString();
    if (folder.isEmpty())
        return;
    // A refused folder changes nothing: the previous site folder, its lists and the stored user
    // default all stay.
    if (const QString refusal = WebPageSets::workingFolderRefusal(folder, DataFolders::reportsDirectory());
        !refusal.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, refusal);
        return;
    }
    setSiteFolder(folder);
    // Stores m_siteRoot as setSiteFolder has just cleaned it, not the chooser's text, so this must
    // come second.
    UserDefaults::standard().setString(kSiteFolder, m_siteRoot);
}

void UploadToSiteFolder::setSiteFolder(const QString& folder)
{
    // m_siteRoot keeps forward slashes and no trailing one, so "/srv/www/" becomes "/srv/www" and
    // a site name can be added after a "/". Only the field shows the platform's own separators.
    m_siteRoot = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    m_siteRootField->setText(QDir::toNativeSeparators(m_siteRoot));
    listSites();
}

void UploadToSiteFolder::listSites()
{
    m_sites->clear();
    // The pages belong to a site of the previous folder, so they go together with the sites.
    m_homePages->clear();
    // An empty root only means that none has been chosen and gives no message; a folder that is
    // gone, such as one on a removed disk, is reported. Otherwise an older message is cleared.
    if (!m_siteRoot.isEmpty() && !QFileInfo(m_siteRoot).isDir())
        m_message->setText(QStringLiteral("%1 %2").arg(L("UnableToOpen"), QDir::toNativeSeparators(m_siteRoot)));
    else
        m_message->clear();
    m_sites->addItems(SiteUpload::sites(m_siteRoot));
}

void UploadToSiteFolder::listHomePages()
{
    // Cleared before the selection is looked at, so that deselecting a site also removes its pages
    // and none can be published with the wrong site.
    m_homePages->clear();
    const QString site = selected(m_sites);
    if (site.isEmpty())
        return;
    const QStringList pages = SiteUpload::htmlFilesInFolder(m_siteRoot + QLatin1Char('/') + site);
    m_homePages->addItems(pages);
    // The match is exact, including case: "Index.html" is listed but not preselected.
    const int index = pages.indexOf(QStringLiteral("index.html"));
    if (index >= 0)
        m_homePages->setCurrentRow(index);
}

// Returns the started progress window, or nullptr when a check fails or the user declines; the
// window then stays open for another try. The checks and the question come before setHomeLink, the
// first step that writes, so a refusal leaves the page set as it was.
ProgressMonitor* UploadToSiteFolder::uploadToSiteFolder()
{
    const QString set = selected(m_folders);
    if (set.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectFolderTryAgain"));
        return nullptr;
    }
    // The folder is tested again here because it may have disappeared since the sites were listed.
    if (m_siteRoot.isEmpty() || !QFileInfo(m_siteRoot).isDir()) {
        DisplayAlert(AlertStyle::Warning, L("NoSiteFolder"));
        return nullptr;
    }
    const QString site = selected(m_sites);
    const QString page = selected(m_homePages);
    if (site.isEmpty() || page.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectSiteTryAgain"));
        return nullptr;
    }
    // The set is named relative to the reports folder, the site and page relative to the site
    // folder. The upload's destination() is used for the checks below.
    SiteUpload::Upload upload { m_siteRoot, site, page, DataFolders::reportsDirectory() + QLatin1Char('/') + set };
    // The remembered site folder, or a set that has become a link since the list was made, is checked again here.
    for (const QString& folder : {upload.pageSetFolder, m_siteRoot})
        if (const QString refusal = WebPageSets::workingFolderRefusal(folder, DataFolders::reportsDirectory());
            !refusal.isEmpty()) {
            DisplayAlert(AlertStyle::Warning, refusal);
            return nullptr;
        }
    // A site folder inside the pages (or the pages' own folder) would copy the set into itself.
    if (within(upload.destination(), upload.pageSetFolder) || within(upload.pageSetFolder, upload.destination())) {
        DisplayAlert(AlertStyle::Warning, L("SiteFolderInsidePages"));
        return nullptr;
    }
    // A folder or file of the user's that has the set's name is not written into without asking.
    if (!SiteUpload::destinationIsFree(m_moc ? m_moc->metadata() : QVariantMap(), upload)
        && !Alerts::displayYesNoQuery(
            QStringLiteral("%1 \"%2\", %3")
                .arg(L("SiteFolderEntryNotCopiedByKinloom1"), QDir::toNativeSeparators(upload.destination()),
                    L("SiteFolderEntryNotCopiedByKinloom2")),
            L("CopyIntoIt"), L("Cancel")))
        return nullptr;
    QString error;
    // The link is written into the set's own index.html before copying starts, so the published
    // copy carries it. Only Failed stops the upload; any other result goes on to the copy.
    if (WebPageSets::setHomeLink(upload.pageSetFolder + QStringLiteral("/index.html"),
                                 WebPageSets::siblingSiteHref(site, page), &error)
        == WebPageSets::LinkEdit::Failed) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 %2").arg(L("HomeLinkNotWritten"), error));
        return nullptr;
    }
    // The progress window belongs to the main window: it stays when this one closes.
    m_monitor = new ProgressMonitor(m_moc, upload, parentWidget());
    m_monitor->show();
    m_monitor->raise();
    m_monitor->start();
    // Ends the modal exec in the menu command, which then destroys this window; nothing started
    // above may depend on it staying alive.
    accept();
    return m_monitor;
}

ProgressMonitor* UploadToSiteFolder::progressMonitor() const
{
    return m_monitor;
}

void UploadToSiteFolder::mostRecentUpload()
{
    // Without a database the text is empty, which gives the same message as a database that has no
    // upload recorded.
    const QString text = m_moc ? SiteUpload::recordText(m_moc->metadata()) : QString();
    if (text.isEmpty())
        DisplayMsg(L("NoUploadInfoWarning"));
    else
        Alerts::displayMsgWithTitle(L("MobMeLastUpload"), text.trimmed());
}

void UploadToSiteFolder::showMeTheHomePage()
{
    const QString site = selected(m_sites);
    const QString page = selected(m_homePages);
    // Without both a site and a page there is no file to name, and the button does nothing.
    if (site.isEmpty() || page.isEmpty())
        return;
    // Opens the file in the site folder on disk. The second value given to arg is the text "%1"
    // itself, so the finished message still contains a placeholder when it reaches displayFile.
    FileOpener::displayFile(m_siteRoot + QLatin1Char('/') + site + QLatin1Char('/') + page, {}, {},
        QStringLiteral("%1 %2").arg(L("UnableToShow"), QStringLiteral("%1")));
}

void UploadToSiteFolder::helpForUpload()
{
    DisplayMsg(LocalizedHelpString(QStringLiteral("UploadToMobileMeHelp")));
}
