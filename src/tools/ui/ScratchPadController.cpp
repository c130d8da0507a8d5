/*
 * Keeps one floating pad of text and pictures that serves all documents. displayScratchPad fetches
 * the shared pad and ties it to a document's main window; hiding or closing it hands the front
 * back to that window and leaves the contents in memory. A well keeps the picture at full size and
 * draws a scaled copy, which is made again whenever the picture or the well's size changes.
 */
#include "tools/ui/ScratchPadController.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "shell/ui/DOvurDocument.h"

#include "platform/Localizer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr int kWells = 4;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

ImageWell::ImageWell(QWidget* parent)
    : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // An explicit minimum takes the place of the one a label derives from its pixmap, so a well
    // showing a large picture can shrink again.
    setMinimumSize(90, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWordWrap(true);
    showImage();
}

void ImageWell::setImage(const QImage& image)
{
    m_image = image;
    showImage();
}

QImage ImageWell::imageIn(const QMimeData& mime)
{
    for (const QUrl& url : mime.urls()) {
        if (!url.isLocalFile())
            continue;
        // A file that can't be read as an image gives a null QImage, and the next URL is tried.
        // Image data is the last resort, for drags that carry no usable file.
        const QImage image(url.toLocalFile());
        if (!image.isNull())
            return image;
    }
    if (mime.hasImage())
        return qvariant_cast<QImage>(mime.imageData());
    return {};
}

void ImageWell::dragEnterEvent(QDragEnterEvent* event)
{
    // The picture is really loaded here, not judged by its type, so a well refuses a drag without
    // a readable image. dropEvent loads it again, as nothing is kept between the two.
    if (!imageIn(*event->mimeData()).isNull())
        event->acceptProposedAction();
}

void ImageWell::dropEvent(QDropEvent* event)
{
    const QImage image = imageIn(*event->mimeData());
    if (image.isNull())
        return;
    setImage(image);
    event->acceptProposedAction();
}

void ImageWell::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Scaled from m_image rather than from the pixmap on show, so repeated resizing doesn't blur
    // the picture.
    showImage();
}

void ImageWell::showImage()
{
    // A label shows either text or a picture, so each branch drops the other: an empty well shows
    // its prompt.
    if (m_image.isNull()) {
        setPixmap({});
        setText(L("ScratchPadImageWell"));
        setEnabled(true);
        return;
    }
    setText({});
    // Fits the picture into the well less 4 pixels each way, keeping its proportions: in a 100 by
    // 100 area, a 400 by 300 picture becomes 96 by 72. Smaller pictures are enlarged.
    setPixmap(QPixmap::fromImage(
        m_image.scaled(contentsRect().size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

ScratchPadController* ScratchPadController::shared()
{
    // The QPointer turns null if the pad is destroyed, so a later call makes a new pad instead of
    // returning a dangling pointer.
    static QPointer<ScratchPadController> pad;
    if (!pad) {
        pad = new ScratchPadController;
        // Parentless, so that no main window takes it along when it closes; it goes with the program.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, pad, &QObject::deleteLater);
    }
    return pad;
}

ScratchPadController::ScratchPadController()
    : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("ScratchPadController"));
    setWindowTitle(L("ScratchPadTitle"));
    auto* layout = new QVBoxLayout(this);
    m_textView = new QPlainTextEdit;
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setAccessibleName(L("ScratchPadTextSaid"));
    layout->addWidget(m_textView, 3);
    auto* wells = new QGridLayout;
    for (int i = 0; i < kWells; ++i) {
        auto* well = new ImageWell;
        // Names count from 1: imageWell1 to imageWell4.
        well->setObjectName(QStringLiteral("imageWell%1").arg(i + 1));
        wells->addWidget(well, 0, i);
        m_wells << well;
    }
    layout->addLayout(wells, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("clearAll"), L("ClearAllButton"), [this] { clearAll(); }, QStringLiteral("edit-clear-all")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("hide"), L("HideButton"), [this] { hide(); }));
    layout->addLayout(buttons);
    SourcesWindowHelpers::usePanelColour(this);
    resize(480, 360);
}

void ScratchPadController::displayScratchPad(DOvurDocument* document)
{
    QMainWindow* main = document ? document->dovurWindow() : nullptr;
    if (!main)
        return;
    ScratchPadController* pad = shared();
    // Detached from the window it floated over, attached to this one: it stays above it and moves with it to
    // the front, without belonging to it.
    pad->m_parentWindow = main;
    // winId() makes the native windows exist; before that windowHandle() can be null, and there
    // would be nothing to attach. Done before show(), so the pad appears above the right window.
    pad->winId();
    main->winId();
    if (QWindow* window = pad->windowHandle())
        window->setTransientParent(main->windowHandle());
    pad->show();
    pad->raise();
    pad->activateWindow();
}

// QWidget::hide isn't virtual: a call through a QWidget pointer hides the pad without bringing the
// main window forward.
void ScratchPadController::hide()
{
    QWidget::hide();
    // Null once that main window has been destroyed; the pad outlives it and then simply hides.
    if (m_parentWindow) {
        m_parentWindow->raise();
        m_parentWindow->activateWindow();
    }
}

void ScratchPadController::clearAll()
{
    m_textView->clear();
    // A null image brings back the well's prompt.
    for (ImageWell* well : std::as_const(m_wells))
        well->setImage({});
}

void ScratchPadController::closeEvent(QCloseEvent* event)
{
    // Closing only hides: the text and pictures are kept.
    event->ignore();
    // This class's own hide(), so the main window comes to the front here too.
    hide();
}
