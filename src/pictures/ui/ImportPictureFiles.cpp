/*
 * Matches files to pictures whose files are missing, lists the names still unmatched and builds
 * missing thumbnails. m_missing does the matching and m_builder the building; both report into the
 * same message label and progress bar. The other buttons stay off until the first match, queued by
 * showEvent(), has run. Events are let through during a build, so the Close button can act as
 * Stop, and buildRunning() keeps a match or a second build from starting in the middle of it.
 */
#include "pictures/ui/ImportPictureFiles.h"

#include "pictures/ui/PictureWindowParts.h"
#include "pictures/ui/PicturesDropBox.h"

#include "model/FTMoc.h"
#include "model/UtilsPics.h"

#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

ImportPictureFiles::ImportPictureFiles(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_missing(moc)
    , m_builder(moc)
{
    setObjectName(QStringLiteral("ImportPictures"));
    preparePictureWindow(this, L("ImportPicturesTitle"));
    openInDesktop = openInDesktopApplication;

    auto* info = new QLabel(L("ImportPicturesInfo"));
    info->setWordWrap(true);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("filenamesArray"));
    m_list->setMinimumSize(300, 220);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listLabel = new QLabel(L("MissingFileNames"));
    listLabel->setBuddy(m_list);
    m_dropBox = new PicturesDropBox;
    // The drop box now points back to this window, so the pointer has to be cleared before the
    // window goes. closeSheet() and the destructor both see to that.
    m_dropBox->setIpfController(this);
    m_dropBox->setMinimumSize(220, 220);
    m_message = new QLabel(QStringLiteral(" "));
    m_message->setObjectName(QStringLiteral("messageField"));
    m_message->setWordWrap(true);
    // Keeps room for two lines, so short messages coming and going do not shift the widgets below.
    m_message->setMinimumHeight(2 * fontMetrics().lineSpacing());
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_progress = WindowProgress::runningBar(QStringLiteral("progressIndicator"));

    m_printListButton = pictureWindowButton("PrintList", "document-print", "printListButton");
    m_finderButton = pictureWindowButton("OpenInFileManager", "folder-open", "finderButton");
    m_prebuildButton = pictureWindowButton("PrebuildThumbnails", "insert-image", "prebuildThumbnailsButton");
    m_closeButton = pictureWindowButton("Close", "window-close", "closeButton");
    m_closeButton->setDefault(true);
    connect(m_printListButton, &QPushButton::clicked, this, [this] { printListOfMissingPictures(); });
    connect(m_finderButton, &QPushButton::clicked, this, [this] { launchFinder(); });
    connect(m_prebuildButton, &QPushButton::clicked, this, [this] { makeAllThumbnails(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSheet(); });

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(listLabel);
    listColumn->addWidget(m_list, 1);
    auto* middle = new QHBoxLayout;
    // The list and the drop box share the width 3 to 2 as far as their minimum sizes allow: 600
    // points give about 360 and 240.
    middle->addLayout(listColumn, 3);
    middle->addWidget(m_dropBox, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_printListButton);
    buttons->addWidget(m_finderButton);
    buttons->addWidget(m_prebuildButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(middle, 1);
    layout->addWidget(m_message);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(680, 480);

    // Shown at once: matching and building run on this thread.
    m_missing.messageChanged = [this](const QString& text) {
        m_message->setText(text);
        m_message->repaint();
    };
    m_missing.progressChanged = [this](int percent) {
        m_progress->setValue(percent);
        m_progress->repaint();
    };
    // The builder gets copies of the two functions, so they must be set on m_missing before this
    // point.
    m_builder.messageChanged = m_missing.messageChanged;
    m_builder.progressChanged = m_missing.progressChanged;
    // Building runs on this thread. When the builder calls this, pending events are handled for
    // about 5 ms, which is how a click on Stop gets through to closeSheet().
    m_builder.keepAlive = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
    // The buttons come on once the first match, started by showEvent(), is over.
    enableButtons(false);
}

// Covers a window destroyed without closeSheet() having run to its end. The drop box is a child
// widget, deleted after this body, so the pointer is still valid here.
ImportPictureFiles::~ImportPictureFiles()
{
    if (m_dropBox)
        m_dropBox->setIpfController(nullptr);
    FTLog(QStringLiteral("dealloc ImportPictureFiles"));
}

void ImportPictureFiles::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_firstTime)
        return;
    // Cleared before the timer is set, so that showing the window again cannot queue a second
    // match.
    m_firstTime = false;
    // What the pictures folder holds already is matched first, as if it had been dropped.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop after the show event has returned. With this window as the
        // timer's context, the call is dropped if the window is destroyed first.
        findMissingPictures(MissingPictureFiles::contentsOfPicturesDirectory());
        enableButtons(true);
    });
}

// Leaves the Close button out, since it must stay clickable to stop a build.
void ImportPictureFiles::enableButtons(bool enable)
{
    m_printListButton->setEnabled(enable);
    m_finderButton->setEnabled(enable);
    m_prebuildButton->setEnabled(enable);
}

// Rebuilds the list from what m_missing still holds, so a name that has been matched disappears.
void ImportPictureFiles::showFilenames()
{
    m_list->clear();
    for (const QString& name : m_missing.filenamesArray()) {
        // Giving the list as parent both appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(name, m_list);
        item->setToolTip(name);
    }
}

// Does nothing without a database or during a build. The second test matters because events are
// handled while building, so a call can arrive in the middle.
void ImportPictureFiles::findMissingPictures(const QStringList& paths)
{
    if (!m_moc || buildRunning())
        return;
    m_missing.findMissingPictures(paths);
    showFilenames();
}

// An empty path ends it silently; otherwise the path is told before the file is opened.
void ImportPictureFiles::printListOfMissingPictures()
{
    const QString path = m_missing.printListOfMissingPictures();
    if (path.isEmpty())
        return;
    DisplayMsg(QStringLiteral("%1:\n\n%2").arg(L("PicsReport2"), path));
    if (openInDesktop)
        openInDesktop(path);
}

// Opens the pictures folder, or does nothing if its path is empty or no opener is set.
void ImportPictureFiles::launchFinder()
{
    const QString folder = UtilsPics::picturesDirectory();
    if (!folder.isEmpty() && openInDesktop)
        openInDesktop(folder);
}

// Brackets the work with start() and finish(). Having nothing to build or declining the question
// leads to finish() too, so the Close button gets its text and icon back in those cases as well.
void ImportPictureFiles::makeAllThumbnails()
{
    if (buildRunning())
        return;
    m_builder.start();
    m_closeButton->setText(L("Stop"));
    m_closeButton->setIcon(themeIcon(QStringLiteral("process-stop")));
    enableButtons(false);
    if (!m_moc) {
        m_message->setText(L("NoThumbMoc"));
    } else {
        // The same list serves the question and the build: if 12 pictures need thumbnails, the
        // question is worded for 12 and those 12 are passed on.
        const QList<FTPicture*> pictures = m_builder.arrayOfPicsNeedingThumbnailsInMoc();
        if (pictures.isEmpty()) {
            m_message->setText(L("NoThumbs"));
        } else {
            const int answer = Prompts::current().choose(ThumbnailBuilder::prebuildQuestion(pictures.size()),
                LocalizedHelpString(QStringLiteral("PrebuildThumbnailsInfo")), { L("MakeThumbs"), L("Cancel") });
            // Answer 0 is the first choice, "MakeThumbs". With another answer nothing is built.
            if (answer == 0)
                m_builder.createThumbnails(pictures);
        }
    }
    m_builder.finish();
    m_closeButton->setText(L("Close"));
    m_closeButton->setIcon(themeIcon(QStringLiteral("window-close")));
    enableButtons(true);
}

// During a build this just asks the builder to stop and leaves the window open; closing takes
// another call once the build has ended.
void ImportPictureFiles::closeSheet()
{
    if (buildRunning()) {
        m_builder.stop();
        return;
    }
    if (m_moc) {
        // A separate builder without callbacks does the counting, so the count writes nothing to
        // the window's label or bar.
        ThumbnailBuilder counter(m_moc);
        const qsizetype needing = counter.arrayOfPicsNeedingThumbnailsInMoc().size();
        m_progress->setValue(0);
        // With nothing missing the question is skipped and the window closes. Otherwise a "no"
        // keeps it open, with the drop box still connected.
        if (needing > 0
            && !Alerts::displayYesNoQuery(Counted::text(needing, "CreateThumbnails"), L("Close"), L("DontClose")))
            return;
    }
    if (m_dropBox)
        m_dropBox->setIpfController(nullptr);
    hide();
    done(0);
}

// Escape comes here as well, so during a build it stops the build instead of closing the window.
void ImportPictureFiles::reject()
{
    closeSheet();
}
