/*
 * Shows the databases in older formats and converts the chosen one into a new file while a
 * progress bar runs. A row of the list, a path given at the start and a file from the open panel
 * all lead to setOldStorePath(), which checks the file and reserves nothing but a name for the new
 * one; migrate() needs both paths. The conversion reports through setProgress() and ends in
 * migrationEnded(). While m_running is set, the choice cannot change and the dialog cannot be
 * closed. m_progress decides the code the dialog closes with, and runModal() turns that into the
 * new path.
 */
#include "shell/ui/VersionMigrationController.h"

#include "shell/DataFolders.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/WholeNoteWatch.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A field that only shows text: a click lets the user select and copy it, while Tab passes it by.
QLineEdit* nameField(const QString& objectName)
{
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

QLabel* wrappingLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Compares with links and relative parts resolved. canonicalFilePath() is empty for a file that
// does not exist, so when `a` is missing the plain absolute paths are compared; when only `b` is
// missing the answer is false.
bool samePath(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    const QString cx = x.canonicalFilePath(), cy = y.canonicalFilePath();
    return !cx.isEmpty() ? cx == cy : x.absoluteFilePath() == y.absoluteFilePath();
}
}

// Builds all widgets before anything is listed or chosen, because a choice writes to the name
// fields, the progress widgets and the Convert button. A refused `path` raises its alert from in
// here, before the dialog is shown.
VersionMigrationController::VersionMigrationController(const QString& path, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VersionMigration"));
    WholeNoteWatch::setShowsNoDatabase(this); // the files of older databases, none of them open
    setWindowTitle(L("MigrateTitle"));
    setWindowModality(Qt::ApplicationModal);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    setMinimumWidth(600);

    auto* intro = wrappingLabel(QStringLiteral("intro"));
    intro->setText(L("MigrateIntro"));

    m_tv = new QTableWidget(0, 2);
    m_tv->setObjectName(QStringLiteral("tv"));
    // Its heading shares a row with the Find button above it: a reader is told it of the list.
    m_tv->setAccessibleName(L("MigrateOldFilesSaid"));
    m_tv->setHorizontalHeaderLabels({L("MigrateColumnFile"), L("MigrateColumnVersion")});
    m_tv->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tv->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // As wide as the widest of the heading and the three format names, so that no translation is
    // cut off. With a widest text of 60 pixels and an average character of 7, the column gets 60 +
    // 4 * 7 = 88.
    int formatWidth = m_tv->fontMetrics().horizontalAdvance(L("MigrateColumnVersion"));
    for (const char* key : {"FormatCurrent", "FormatOlder", "FormatUnknown"})
        formatWidth = std::max(formatWidth, m_tv->fontMetrics().horizontalAdvance(L(key)));
    m_tv->setColumnWidth(1, formatWidth + 4 * m_tv->fontMetrics().averageCharWidth());
    m_tv->horizontalHeader()->setHighlightSections(false);
    m_tv->verticalHeader()->hide();
    m_tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setShowGrid(false);
    m_tv->setAlternatingRowColors(true);
    m_tv->setMinimumHeight(140);
    connect(m_tv, &QTableWidget::itemSelectionChanged, this, [this] { chooseRow(); });

    m_findButton = new QPushButton(L("MigrateFind"));
    m_findButton->setObjectName(QStringLiteral("findButton"));
    // Otherwise this button would become the default while it has the focus, and Return would open
    // the panel in place of Convert.
    m_findButton->setAutoDefault(false);
    connect(m_findButton, &QPushButton::clicked, this, [this] { findModel(); });

    m_oldName = nameField(QStringLiteral("oldStoreName"));
    m_oldVersion = nameField(QStringLiteral("oldMomVersion"));
    m_newName = nameField(QStringLiteral("newStoreName"));
    m_newVersion = nameField(QStringLiteral("newMomVersion"));
    for (QLineEdit* version : {m_oldVersion, m_newVersion})
        // Room for the longest format name inside the field's frame and margins.
        version->setFixedWidth(formatWidth + 6 * m_tv->fontMetrics().averageCharWidth());

    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setValue(0);
    WindowProgress::showOnlyWhileRunning(m_progressIndicator);
    m_elapsedSecsTextField = new QLabel;
    m_elapsedSecsTextField->setObjectName(QStringLiteral("elapsedSecsTextField"));
    m_progressMessageTextField = wrappingLabel(QStringLiteral("progressMessageTextField"));
    // Room for two lines from the start, so that the layout does not jump when a message wraps
    // onto the second.
    m_progressMessageTextField->setMinimumHeight(2 * m_progressMessageTextField->fontMetrics().lineSpacing());

    m_migrateButton = new QPushButton(L("MigrateConvert"));
    m_migrateButton->setObjectName(QStringLiteral("migrateButton"));
    m_migrateButton->setDefault(true);
    connect(m_migrateButton, &QPushButton::clicked, this, [this] { migrate(); });
    m_exitButton = new QPushButton(L("Exit"));
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    connect(m_exitButton, &QPushButton::clicked, this, [this] { exit(); });

    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(new QLabel(L("MigrateOldFiles")), 1);
    listHeader->addWidget(m_findButton);

    auto* names = new QGridLayout;
    names->addWidget(new QLabel(L("MigrateOldDatabase")), 0, 0);
    names->addWidget(m_oldName, 0, 1);
    names->addWidget(m_oldVersion, 0, 2);
    names->addWidget(new QLabel(L("MigrateNewDatabase")), 1, 0);
    names->addWidget(m_newName, 1, 1);
    names->addWidget(m_newVersion, 1, 2);
    names->addWidget(new QLabel(L("MigrateProgress")), 2, 0);
    names->addWidget(m_progressIndicator, 2, 1, 1, 2);
    names->addWidget(new QLabel(L("MigrateElapsed")), 3, 0);
    names->addWidget(m_elapsedSecsTextField, 3, 1, 1, 2);
    names->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_migrateButton);
    buttons->addWidget(m_exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(listHeader);
    layout->addWidget(m_tv, 1);
    layout->addLayout(names);
    layout->addWidget(m_progressMessageTextField);
    layout->addLayout(buttons);

    // Off until setOldStorePath() has accepted a file and found a name for the new one.
    m_migrateButton->setEnabled(false);
    findOldModels();
    if (!path.isEmpty())
        selectOldStorePath(path);
    else if (m_tv->rowCount() > 0)
        m_tv->selectRow(0);
}

// m_thread is set by migrate() and cleared by migrationEnded(), so this blocks only while a
// conversion has not reported its end.
VersionMigrationController::~VersionMigrationController()
{
    // Not while the worker still needs its files: the program is ending, and the conversion finishes first.
    if (m_thread)
        m_thread->wait();
}

// Blocks until the dialog closes. The path comes back only when the dialog closed as converted; in
// all other cases the result is empty.
QString VersionMigrationController::runModal(const QString& path, QWidget* parent)
{
    VersionMigrationController controller(path, parent);
    if (controller.exec() == kConverted && !controller.newStorePath().isEmpty())
        return controller.newStorePath();
    return {};
}

// Reads the folder afresh and rebuilds the table. Table row and index in m_oldFiles are the same
// number, which chooseRow() and selectOldStorePath() rely on, so the two must be filled together
// and the table must not be sorted on its own.
void VersionMigrationController::findOldModels()
{
    m_oldFiles = DataMigrator::findOldModels(DataFolders::KinloomDataDirectory());
    // Holds until the end of the method: the changes to the rows and the selection must not reach
    // chooseRow() and alter the chosen file.
    const QSignalBlocker quiet(m_tv);
    m_tv->clearSelection();
    m_tv->setRowCount(int(m_oldFiles.size()));
    for (int row = 0; row < int(m_oldFiles.size()); ++row) {
        const DataMigrator::OldFile& file = m_oldFiles[row];
        auto* name = new QTableWidgetItem(file.filename);
        // The cell shows the name alone; the full path tells apart files of the same name in
        // different folders.
        name->setToolTip(QDir::toNativeSeparators(file.path));
        m_tv->setItem(row, 0, name);
        auto* format = new QTableWidgetItem(formatName(file.version));
        format->setToolTip(file.version);
        m_tv->setItem(row, 1, format);
    }
    // Nothing listed is chosen by being listed, not even the row that was current before.
    m_tv->selectionModel()->clear();
    // Only when there is no message to keep: after a conversion the list may be empty too, and its
    // last message stays.
    if (m_oldFiles.isEmpty() && !m_running && m_progressMessage.isEmpty())
        m_progressMessageTextField->setText(L("MigrateNoOldFiles"));
}

// Chooses a file by its path. A listed file is chosen through its row, so that the table marks it;
// any other goes straight to setOldStorePath() with no row marked.
void VersionMigrationController::selectOldStorePath(const QString& path)
{
    for (int row = 0; row < int(m_oldFiles.size()); ++row) {
        if (samePath(m_oldFiles[row].path, path)) {
            // Selecting a row that is selected already changes nothing and sends no signal, so
            // chooseRow() would not run: the file is set directly.
            if (m_tv->currentRow() == row && m_tv->selectionModel()->isRowSelected(row, {}))
                setOldStorePath(m_oldFiles[row].path);
            else
                m_tv->selectRow(row);
            return;
        }
    }
    {
        const QSignalBlocker quiet(m_tv);
        m_tv->clearSelection();
    }
    setOldStorePath(path);
}

// Follows the selection in the table. An empty selection is no choice and leaves the file chosen
// before in place.
void VersionMigrationController::chooseRow()
{
    const QList<QTableWidgetSelectionRange> ranges = m_tv->selectedRanges();
    if (ranges.isEmpty() || m_running)
        return;
    const int row = ranges.first().topRow();
    if (row >= 0 && row < int(m_oldFiles.size()))
        setOldStorePath(m_oldFiles[row].path);
}

// Makes `path` the file to convert. Everything known of the earlier choice is wiped before the
// check, so a refused file leaves m_newStorePath empty and Convert disabled. Setting m_progress
// back to 0 matters beyond the bar: setRunning() and closeCode() read it too.
void VersionMigrationController::setOldStorePath(const QString& path)
{
    if (m_running)
        return;
    m_oldStorePath = QFileInfo(path).absoluteFilePath();
    m_oldStoreName.clear();
    m_oldMomVersion.clear();
    m_newMomVersion.clear();
    m_newStorePath.clear();
    m_newStoreName.clear();
    m_migrateButton->setEnabled(false);
    // A new choice starts afresh: what an earlier conversion reached says nothing of this one.
    m_progress = 0;
    m_elapsedTime = 0;
    m_progressMessage.clear();
    m_progressIndicator->setValue(0);
    m_elapsedSecsTextField->clear();
    m_progressMessageTextField->clear();

    // The check is also handed m_oldMomVersion to fill in, which showNames() uses even for a
    // refused file.
    const QString refusal = DataMigrator::checkOldStore(m_oldStorePath, false, &m_oldMomVersion);
    if (!refusal.isEmpty()) {
        // Before the alert, so that the fields already name the refused file while the user reads
        // why.
        showNames();
        DisplayAlert(AlertStyle::Warning, refusal);
        return;
    }
    // Drops the last suffix only: "family.old.rezudu" gives "family.old".
    m_oldStoreName = QFileInfo(m_oldStorePath).completeBaseName();
    // An empty path means that no new database can be made there; Convert then stays disabled.
    const QString newPath = DataFolders::CreateUniquePathNameForNewModel(m_oldStoreName, QStringLiteral("SQL"));
    if (!newPath.isEmpty()) {
        m_newStorePath = newPath;
        m_newStoreName = QFileInfo(newPath).completeBaseName();
        m_migrateButton->setEnabled(true);
    } else {
        DisplayAlert(AlertStyle::Warning, L("UnableToCreateDb"));
    }
    m_newMomVersion = FTMoc::kCurrentModelVersion;
    showNames();
}

// Turns a version into the name shown to the user. The parsed numbers are compared, not the texts;
// a version that gives no number above 0 is named as unknown.
QString VersionMigrationController::formatName(const QString& momVersion)
{
    const int number = DataMigrator::momVersionNumber(momVersion);
    if (number == DataMigrator::momVersionNumber(FTMoc::kCurrentModelVersion))
        return L("FormatCurrent");
    return number > 0 ? L("FormatOlder") : L("FormatUnknown");
}

// Copies the members to the fields. m_oldStoreName is empty for a refused file, whose full file
// name is shown instead. An empty version leaves its field blank, so that nothing chosen is not
// called an unknown format.
void VersionMigrationController::showNames()
{
    m_oldName->setText(m_oldStoreName.isEmpty() ? QFileInfo(m_oldStorePath).fileName() : m_oldStoreName);
    m_oldName->setToolTip(QDir::toNativeSeparators(m_oldStorePath));
    m_oldVersion->setText(m_oldMomVersion.isEmpty() ? QString() : formatName(m_oldMomVersion));
    m_newName->setText(m_newStoreName);
    m_newName->setToolTip(QDir::toNativeSeparators(m_newStorePath));
    m_newVersion->setText(m_newMomVersion.isEmpty() ? QString() : formatName(m_newMomVersion));
}

// Lets the user pick a file outside the list. open() returns at once, and the answer arrives
// through the panel's finished signal.
void VersionMigrationController::findModel()
{
    if (m_running || m_openPanel)
        return;
    const QString title = QStringLiteral("%1 %2 %3").arg(L("Open"), Prompts::kAlertTitle, L("Database"));
    auto* panel = new QFileDialog(this, title, DataFolders::KinloomDataDirectory(),
        QStringLiteral("%1 (*.RezUdu *.rezudu *.REZUDU)").arg(L("Database")));
    panel->setObjectName(QStringLiteral("findModelOpenPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, InterfaceColours::PanelColour());
    panel->setPalette(colours);
    // The deletion is deferred, so the handler below can still ask the panel for its files.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    m_openPanel = panel;
    connect(panel, &QFileDialog::finished, this, [this, panel](int code) {
        const QStringList chosen = panel->selectedFiles();
        // A cancelled panel leaves the earlier choice as it was.
        if (code == QDialog::Accepted && !chosen.isEmpty())
            findModelOpenPanelDidEnd(chosen.first());
    });
    panel->setWindowModality(Qt::WindowModal);
    panel->open();
}

// Checks the file before touching anything: a refusal here keeps the earlier choice with its names
// and progress, whereas setOldStorePath() wipes them before its own check.
void VersionMigrationController::findModelOpenPanelDidEnd(const QString& path)
{
    const QString refusal = DataMigrator::checkOldStore(path, true);
    if (!refusal.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, refusal);
        return;
    }
    {
        const QSignalBlocker quiet(m_tv);
        m_tv->clearSelection();
    }
    setOldStorePath(path);
}

// Starts the conversion and returns at once. True means only that it has begun; how it went
// arrives in migrationEnded(). False means that one is running already or that no usable file is
// chosen.
bool VersionMigrationController::migrate()
{
    if (m_running || m_oldStorePath.isEmpty() || m_newStorePath.isEmpty())
        return false;
    m_outcome = {};
    m_progress = 0;
    m_elapsedTime = 0;
    m_progressIndicator->setValue(0);
    m_elapsedSecsTextField->clear();
    // Locks the controls before the work starts, so that neither path can change under it.
    setRunning(true);
    m_thread = DataMigrator::start(
        std::make_unique<DataMigrator>(m_oldStorePath, m_newStorePath), this,
        [this](const DataMigrationReport& r) { setProgress(r.progress, r.elapsed, r.message); },
        [this](const DataMigrationOutcome& outcome) { migrationEnded(outcome); });
    return true;
}

// Locks or frees the controls around a conversion. Callers set m_progress first, as the Convert
// button depends on it.
void VersionMigrationController::setRunning(bool running)
{
    m_running = running;
    // After a failure at 40 the user can try again; once 100 was reported the button stays off
    // until another file is chosen.
    m_migrateButton->setEnabled(!running && !m_newStorePath.isEmpty() && m_progress < 100);
    m_findButton->setEnabled(!running);
    m_exitButton->setEnabled(!running);
    m_tv->setEnabled(!running);
}

// Takes one report from the conversion. Zero or an empty text means that the report says nothing
// of that part, so a report with only a message leaves the bar and the time as they are.
void VersionMigrationController::setProgress(float progress, double elapsed, const QString& message)
{
    if (progress > 0) {
        // The fraction is cut off, not rounded: 99.9 counts as 99, and closeCode() does not take
        // the file for converted yet.
        m_progress = int(progress);
        m_progressIndicator->setValue(m_progress);
    }
    if (!message.isEmpty()) {
        m_progressMessage = message;
        m_progressMessageTextField->setText(message);
    }
    if (elapsed > 0) {
        m_elapsedTime = elapsed;
        // One decimal in the user's own number format: 12.34 seconds shows as 12.3 where the point
        // is the decimal sign.
        m_elapsedSecsTextField->setText(L("MigrateSeconds").arg(QLocale().toString(elapsed, 'f', 1)));
    }
    Q_EMIT progressReported(m_progress);
}

// Ends the running state first, then brings list, names and buttons up to date. After a failure
// both paths are kept, so that the same file can be tried again.
void VersionMigrationController::migrationEnded(const DataMigrationOutcome& outcome)
{
    m_outcome = outcome;
    m_thread = nullptr;
    setRunning(false);
    // The old file has its new name: it is no longer one to convert.
    findOldModels();
    if (outcome.succeeded) {
        // Another file may have taken the name meanwhile, and the new database the next free one.
        m_newStorePath = outcome.newStorePath;
        m_newStoreName = QFileInfo(m_newStorePath).completeBaseName();
        showNames();
        // Return now leaves the dialog; making this button the default takes that role from
        // Convert.
        m_exitButton->setDefault(true);
        m_exitButton->setFocus();
    } else {
        m_progressMessage = outcome.failure;
        // The reason stays readable in the dialog after the alert is gone.
        m_progressMessageTextField->setText(outcome.failure);
        DisplayAlert(AlertStyle::Critical, outcome.failure);
    }
    // Sent last, so that a listener finds the new path, the list and the buttons already updated.
    Q_EMIT migrationFinished(outcome.succeeded);
}

// Goes through closeEvent(), the same way as the window's own close button.
void VersionMigrationController::exit()
{
    close();
}

// The result of the dialog, judged by the progress reached: 100 gives kConverted, 99 gives 0.
int VersionMigrationController::closeCode() const
{
    return m_progress >= 100 ? kConverted : 0;
}

// Escape arrives here. The base class would close with its rejected code even after a conversion,
// and runModal() would then lose the new path.
void VersionMigrationController::reject()
{
    if (m_running)
        return;
    done(closeCode());
}

// Refuses to close during a conversion, since the window's close button works even while Exit is
// disabled. Otherwise it ends the dialog with the same code as reject().
void VersionMigrationController::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    event->accept();
    done(closeCode());
}
