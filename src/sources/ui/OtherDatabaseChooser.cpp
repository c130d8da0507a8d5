/*
 * Offers the database files of one folder in a combo box and holds the chosen one open beside the
 * main database. A choice in the list and a file from the browse panel both end in
 * setSourceFilename, which turns down unsuitable files, lets go of the former database, opens the
 * new one and announces it by databaseChanged. m_chosenName is the choice that stands, and the
 * combo box is set back to it after a refusal. m_loading marks the times when the code itself
 * changes the combo box.
 */
#include "sources/ui/OtherDatabaseChooser.h"

#include "sources/OtherSourceDatabase.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "platform/AlertStyle.h"
#include "shell/DataFolders.h"
#include "shell/ui/WholeNoteWatch.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"
#include "platform/store/StoreReads.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

// m_chosenName starts as a copy of m_prompt, so m_prompt must stay declared before it in the
// class: members are initialised in the order of declaration.
OtherDatabaseChooser::OtherDatabaseChooser(FTMoc* openMoc, QWidget* parent, const char* promptKey)
    : QWidget(parent)
    , m_openMoc(openMoc)
    , m_directory(DataFolders::KinloomDataDirectory())
    , m_prompt(L(promptKey))
    , m_chosenName(m_prompt)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(L("OtherDatabaseLabel")));
    m_comboBox = new QComboBox;
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setMinimumContentsLength(28);
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // `activated` is also sent when the user picks the entry already shown, which lets a database
    // whose reads were refused be chosen again.
    connect(m_comboBox, &QComboBox::activated, this, [this](int index) {
        if (!m_loading)
            setSourceFilename(m_comboBox->itemText(index));
    });
    row->addWidget(m_comboBox, 1);
    m_browseButton = SourcesWindowHelpers::makeButton(
        QStringLiteral("browse"), L("BrowseButton"), [this] { browse(); }, QStringLiteral("document-open"));
    row->addWidget(m_browseButton);
    loadModelNames();
    setPromptColour(true);
}

OtherDatabaseChooser::~OtherDatabaseChooser()
{
    // The window that listens has gone already: no signal now.
    WholeNoteWatch::readsAlso(window(), nullptr);
    m_otherMoc.reset();
}

void OtherDatabaseChooser::setPromptColour(bool prompt)
{
    QPalette palette = m_comboBox->palette();
    palette.setColor(QPalette::ButtonText, prompt ? QColor(Qt::red) : QColor(Qt::black));
    palette.setColor(QPalette::Text, prompt ? QColor(Qt::red) : QColor(Qt::black));
    m_comboBox->setPalette(palette);
}

// When the chosen name is not in this folder findText gives -1, and max turns that into 0, the
// prompt. m_chosenName itself is left alone.
void OtherDatabaseChooser::loadModelNames()
{
    m_modelNames = OtherSourceDatabase::candidates(m_directory, m_openMoc, m_offersOlderDatabases);
    m_loading = true;
    m_comboBox->clear();
    m_comboBox->addItem(m_prompt);
    m_comboBox->addItems(m_modelNames);
    m_comboBox->setCurrentIndex(std::max(0, m_comboBox->findText(m_chosenName)));
    m_loading = false;
}

void OtherDatabaseChooser::setOffersOlderDatabases(bool offers)
{
    m_offersOlderDatabases = offers;
    // The constructor has already listed the folder without the older databases, so the list is
    // made again.
    loadModelNames();
}

void OtherDatabaseChooser::setSourceFilename(const QString& name)
{
    if (name.isEmpty() || name == m_prompt)
        return;
    const QString path = m_directory + QLatin1Char('/') + name;
    // Shows m_chosenName: after a refusal that is still the former choice, and on success the new
    // one, which is why m_chosenName is set before the last call.
    auto showChoice = [this] {
        m_loading = true;
        int index = m_comboBox->findText(m_chosenName);
        if (index < 0) {
            // After browsing to another folder and being refused the file there, the former choice
            // may be missing from the new list, so it is added.
            m_comboBox->addItem(m_chosenName);
            index = m_comboBox->count() - 1;
        }
        m_comboBox->setCurrentIndex(index);
        m_loading = false;
    };
    if (OtherSourceDatabase::isFileOf(path, m_openMoc)) {
        DisplayAlert(AlertStyle::Warning, L("SameDbSelected"));
        showChoice();
        return;
    }
    if (m_offersOlderDatabases && OtherSourceDatabase::holdsOlderModel(path)) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 %2 %3").arg(L("File"), name, L("BecauseOldModel")));
        showChoice();
        return;
    }
    m_chosenName = name;
    showChoice();
    setPromptColour(false);
    // Chosen again: it is open already, and reading it again would show the same, unless its file has stopped being
    // the database chosen: then it is read as its file holds it now.
    if (m_otherMoc && OtherSourceDatabase::isFileOf(path, m_otherMoc.get()) && !StoreReads::refused(*m_otherMoc))
        return;
    // The former database goes before the new one is read. If opening then gives null, listeners
    // hear null a second time and no other database is held, though its name stays chosen.
    closeDatabase();
    // A large database takes a while to read.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_otherMoc = OtherSourceDatabase::open(path, m_openMoc);
    // Override cursors are stacked, so each one set needs its restore; a return put between the
    // two would leave the busy cursor on.
    QGuiApplication::restoreOverrideCursor();
    if (m_otherMoc) {
        // The window's lists are made from both databases: either one read in part says so.
        WholeNoteWatch::readsAlso(window(), m_otherMoc.get());
        // Said by the window, once the read that found it out is over.
        StoreReads::onStopped(*m_otherMoc, [this](const QString& reason) {
            // With the chooser as the timer's context, the message is dropped if the chooser is
            // destroyed before the event loop reaches it.
            QTimer::singleShot(0, this, [this, reason] { tellReadsStopped(reason); });
        });
    }
    Q_EMIT databaseChanged(m_otherMoc.get());
}

// Runs from a timer, so the database may have been closed since the read stopped; then there is
// nothing to tell.
void OtherDatabaseChooser::tellReadsStopped(const QString& reason)
{
    // What the refused read stopped (a file not made) has told it already, naming the database and saying why: one
    // message for one refusal.
    if (!m_otherMoc || StoreReads::toldAlready(*m_otherMoc))
        return;
    DisplayAlert(AlertStyle::Warning, L("OtherReadStopped").arg(m_otherMoc->modelName()),
        L("OtherReadStoppedInfo").arg(reason));
}

// open() returns at once and the choice arrives later through fileSelected. The panel deletes
// itself on closing, so no pointer to it is kept.
void OtherDatabaseChooser::browse()
{
    auto* panel = new QFileDialog(window(), L("OpenDbTitle"), m_directory, QStringLiteral("Kinloom (*.RezUdu)"));
    panel->setObjectName(QStringLiteral("browsePanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    SourcesWindowHelpers::usePanelColour(panel);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& path) { browseDidEnd(path); });
    panel->open();
}

void OtherDatabaseChooser::browseDidEnd(const QString& path)
{
    // A file turned down here leaves the folder, the list and the open database as they were.
    if (path.isEmpty() || !OtherSourceDatabase::checkChosenFile(path))
        return;
    const QFileInfo file(path);
    // The folder must change first, because setSourceFilename joins it with the bare name:
    // "/data/b.RezUdu" is split into "/data" and "b.RezUdu".
    m_directory = file.absolutePath();
    loadModelNames();
    setSourceFilename(file.fileName());
}

void OtherDatabaseChooser::closeDatabase()
{
    if (!m_otherMoc)
        return;
    // Sent while m_otherMoc still holds the database, so that listeners can drop their pointers
    // into it before the reset destroys it.
    Q_EMIT databaseChanged(nullptr);
    WholeNoteWatch::readsAlso(window(), nullptr);
    m_otherMoc.reset();
}
