/*
 * Lists picture files in a two-column table, shows the disk space figures and runs the export. The
 * work itself is done by m_exporter, which holds the picture list and the thumbnails switch; the
 * dialog sets the switch and gets progress back through a callback. The constructor settles the
 * list first, and the labels, the Export button and the table are then filled from the exporter.
 * The Close button, reject() and a successful export end the dialog through closeSheet().
 */
#include "pictures/ui/ExportPictureFiles.h"

#include "pictures/ui/PictureWindowParts.h"

#include "model/FTMoc.h"
#include "model/FTPicture.h"
#include "model/ModelHooks.h"

#include "shell/DisplayMsg.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Localizer.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

ExportPictureFiles::ExportPictureFiles(FTMoc* moc, const QList<FTPicture*>& pictures, QWidget* parent)
    : QDialog(parent)
    , m_exporter(moc, pictures)
{
    setObjectName(QStringLiteral("ExportPictures"));
    preparePictureWindow(this, m_exporter.dialogTitle());
    // The member is read at the moment of a click, so a function assigned after construction takes
    // effect.
    openInDesktop = openInDesktopApplication;

    m_title = new QLabel(m_exporter.dialogTitle());
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    // Starts without rows; fillTable() sets their number once the list of pictures is settled.
    m_table = new QTableWidget(0, 2);
    m_table->setObjectName(QStringLiteral("tv"));
    // The heading over it repeats the window's title: a reader is told what the rows are.
    m_table->setAccessibleName(L("PicsFilesSaid"));
    m_table->setHorizontalHeaderLabels({ L("PicsDirectoryColumn"), L("PicsFileNameColumn") });
    // This column takes whatever width the file names leave, so fillTable() has to set the width
    // of column 1 and nothing more.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setMinimumSize(560, 240);
    m_table->setTextElideMode(Qt::ElideMiddle);
    // The row height follows the font in integer arithmetic: a font height of 20 gives 20 * 13 /
    // 10 + 2 = 28.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() * 13 / 10 + 2);
    // Takes the list's place when there is nothing to list.
    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("nothingToExport"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    // The same minimum as the table, so the window needs no less room when this label stands in
    // for it.
    m_empty->setMinimumSize(m_table->minimumSize());
    m_empty->setVisible(false);
    m_thumbnailsOnly = new QCheckBox(L("ExportThumbnailsOnly"));
    m_thumbnailsOnly->setObjectName(QStringLiteral("exportThumbnailsOnly"));
    // The flag is kept in the exporter, where launchFinder() reads it too, so the folder offered
    // there follows the box.
    connect(m_thumbnailsOnly, &QCheckBox::toggled, this, [this](bool on) { m_exporter.exportThumbnailsOnly = on; });
    m_required = new QLabel;
    m_required->setObjectName(QStringLiteral("requiredDiskSpace"));
    m_available = new QLabel;
    m_available->setObjectName(QStringLiteral("availableDiskSpace"));
    m_progress = WindowProgress::runningBar(QStringLiteral("progressIndicator"));
    // The export blocks this thread until it returns, so the bar is painted at once instead of
    // waiting for the event loop.
    m_exporter.progressChanged = [this](int percent) {
        m_progress->setValue(percent);
        m_progress->repaint();
    };

    m_printListButton = pictureWindowButton("PrintList", "document-print", "printListButton");
    m_finderButton = pictureWindowButton("OpenInFileManager", "folder-open", "finderButton");
    m_closeButton = pictureWindowButton("Close", "window-close", "closeButton");
    m_exportButton = pictureWindowButton("ExportPicsButton", "document-save", "exportButton");
    m_exportButton->setDefault(true);
    connect(m_printListButton, &QPushButton::clicked, this, [this] { printListOfPictures(); });
    connect(m_finderButton, &QPushButton::clicked, this, [this] { launchFinder(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSheet(); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { exportPictures(); });

    auto* space = new QVBoxLayout;
    space->addWidget(m_required);
    space->addWidget(m_available);
    auto* options = new QHBoxLayout;
    options->addWidget(m_thumbnailsOnly);
    options->addStretch(1);
    options->addLayout(space);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_printListButton);
    buttons->addWidget(m_finderButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_empty, 1);
    layout->addLayout(options);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(680, 460);

    // Given no pictures, the window offers every picture file of the database, with the space they need.
    if (m_exporter.picturesArray().isEmpty() && moc)
        m_exporter.loadPictures();
    // Starts the bar from zero, whatever loading the pictures may have reported through the
    // callback set above.
    m_progress->setValue(0);
    // Reached with an empty list when there is no database or when loading found nothing. The
    // table is hidden as the label is shown, since both sit in the same layout with the same
    // stretch.
    if (m_exporter.picturesArray().isEmpty()) {
        m_empty->setText(QStringLiteral("%1 %2.").arg(L("NoPicsToExport"), moc ? moc->modelName() : QString()));
        m_empty->setVisible(true);
        m_table->setVisible(false);
    }
    m_required->setText(m_exporter.requiredDiskSpace());
    m_available->setText(m_exporter.availableDiskSpace());
    // Two conditions must hold: the exporter allows an export, and there is at least one file.
    m_exportButton->setEnabled(m_exporter.exportEnabled() && !m_exporter.picturesArray().isEmpty());
    fillTable();
}

// Makes one row per picture, in the exporter's order. The table takes ownership of the items
// handed to setItem().
void ExportPictureFiles::fillTable()
{
    const QList<FTPicture*>& pictures = m_exporter.picturesArray();
    m_table->setRowCount(int(pictures.size()));
    for (int row = 0; row < pictures.size(); ++row) {
        const QFileInfo file(pictures[row]->filename());
        // For "photos/a.jpg" the folder is "photos". A bare "a.jpg" has the path ".", which is
        // shown as an empty cell.
        auto* folder = new QTableWidgetItem(file.path() == QLatin1String(".") ? QString() : file.path());
        folder->setToolTip(folder->text());
        m_table->setItem(row, 0, folder);
        // A name longer than its column is cut in the middle too: the tooltip holds it whole.
        auto* name = new QTableWidgetItem(file.fileName());
        name->setToolTip(name->text());
        m_table->setItem(row, 1, name);
    }
    // The file names take what they need, up to half the width; the folders, mostly one long path, the rest.
    m_table->resizeColumnToContents(1);
    // This runs in the constructor, before the layout has settled the table's width, so the
    // minimum width of 560 serves as a floor and half is at least 280. With 280, a name column of
    // 400 is cut to 280 and one of 150 stays as it is.
    const int half = std::max(m_table->viewport()->width(), m_table->minimumWidth()) / 2;
    m_table->setColumnWidth(1, std::min(m_table->columnWidth(1), half));
}

// The button is off while the export runs, so a second click cannot start another one.
void ExportPictureFiles::exportPictures()
{
    m_exportButton->setEnabled(false);
    const int written = m_exporter.exportPictures();
    // A negative count leaves the window open, with the button back on for another try. Zero or
    // more closes it.
    if (written < 0) {
        m_exportButton->setEnabled(true);
        return;
    }
    closeSheet();
}

// Tells the path first and opens the file afterwards. An empty path from the exporter ends it
// without a message.
void ExportPictureFiles::printListOfPictures()
{
    const QString path = m_exporter.printListOfPictures();
    if (path.isEmpty())
        return;
    DisplayMsg(QStringLiteral("%1:\n\n%2").arg(L("PicsFileListCompleted"), path));
    // Calling an empty std::function throws, so the member is tested before use.
    if (openInDesktop)
        openInDesktop(path);
}

// Chooses the folder in steps: that of the last export, else the one the present setting of the
// thumbnails switch would use, else the data directory.
void ExportPictureFiles::launchFinder()
{
    QString folder = m_exporter.lastExportFolder();
    if (folder.isEmpty())
        folder = m_exporter.exportFolder(m_exporter.exportThumbnailsOnly);
    // Also catches a folder that was exported to earlier and has been removed since.
    if (!QFileInfo(folder).isDir())
        folder = ModelHooks::dataDirectoryPath();
    if (openInDesktop)
        openInDesktop(folder);
}

// The result is 0, the value of QDialog::Rejected, after a successful export as well, so a caller
// cannot tell the two apart by it.
void ExportPictureFiles::closeSheet()
{
    hide();
    done(0);
}

// QDialog sends Escape and the window's own close button here, so they end the dialog just as the
// Close button does.
void ExportPictureFiles::reject()
{
    closeSheet();
}
