/*
 * Shows the current source's thumbnail and turns clicks, clipboard contents and drops into calls
 * on the picture area. Pasted and dropped data both pass through pastePictureFromPasteboard() to
 * SourcePictureArea::setPictureFilename(), whose refresh comes back here as setImage(). The source
 * itself is not held: painting, the menu and the drag handlers ask the area for it each time,
 * while the image stays as last set. Whoever changes the source therefore has to call setImage()
 * as well, as showCurrentSource() does.
 */
#include "pictures/ui/SourceImage.h"

#include "pictures/ui/SourcePictureArea.h"

#include "pictures/PictureIntake.h"
#include "pictures/SourcePicture.h"

#include "shell/FileOpener.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/UtilsPics.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {
// Gives the theme icon name for a menu command. A command added to the enum needs a case both here
// and in makePopupMenu(), which connects the same commands to their actions.
const char* iconFor(SourcePicture::Command command)
{
    switch (command) {
    case SourcePicture::Command::Paste:
        return "edit-paste";
    case SourcePicture::Command::Remove:
        return "list-remove";
    case SourcePicture::Command::DisplayPDF:
        return "document-open";
    case SourcePicture::Command::EditPic:
        return "document-properties";
    case SourcePicture::Command::Transcribe:
        return "accessories-text-editor";
    case SourcePicture::Command::OpenWith:
        return "system-run";
    case SourcePicture::Command::Help:
        return "help-browser";
    }
    return "";
}
}

SourceImage::SourceImage(SourcePictureArea* area)
    : m_area(area)
{
    setObjectName(QStringLiteral("sourceImage"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The widget is 140 by 124: the hint rectangle's 120 by 120 plus its offset of 10 on the left
    // and 2 at the top, repeated on the right and at the bottom.
    setFixedSize(hintRect().width() + 20, hintRect().height() + 4);
    setAcceptDrops(true);
    // Reached with Tab too, so that the keyboard can paste into it.
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* pasteAction = new QAction(this);
    pasteAction->setShortcut(QKeySequence::Paste);
    // The shortcut works only while this widget has the focus, so text fields in the same window
    // keep their own paste.
    pasteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(pasteAction, &QAction::triggered, this, &SourceImage::paste);
    addAction(pasteAction);
}

QRect SourceImage::hintRect()
{
    return QRect(10, 2, 120, 120);
}

void SourceImage::setImage(const QImage& image)
{
    m_image = image;
    // The tool tip comes from the area's current source, not from the image, so the area must
    // already stand on the source this image belongs to.
    const QString filename = m_area->pictureFilename();
    setToolTip(filename);
    update();
}

// ---- Drawing ---------------------------------------------------------------------------------------------------

void SourceImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (!m_image.isNull()) {
        // Shrunk to fit with its proportions, never enlarged.
        const QRect inside = contentsRect().adjusted(2, 2, -2, -2);
        // With 130 by 114 inside, a picture of 260 by 114 is drawn at 130 by 57, while one of 50
        // by 40 keeps its size and is only centred.
        QSize size = m_image.size();
        if (size.width() > inside.width() || size.height() > inside.height())
            size.scale(inside.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        target.moveCenter(inside.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
    }
    // The hint depends on whether an image is really shown, so a source whose file gave no
    // thumbnail can still get a text.
    const SourcePicture::Hint hint = SourcePicture::hintFor(m_area->currentSource(), !m_image.isNull());
    if (hint == SourcePicture::Hint::None)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = hint == SourcePicture::Hint::Initial ? SourcePicture::initialHint()
                                                              : SourcePicture::loadHint(m_area->pictureFilename());
    // File names are cut anywhere, the words of the first hint between words.
    p.drawText(hintRect(),
        Qt::AlignCenter | (hint == SourcePicture::Hint::Load ? Qt::TextWrapAnywhere : Qt::TextWordWrap), text);
}

// ---- Mouse and menu --------------------------------------------------------------------------------------------

void SourceImage::mousePressEvent(QMouseEvent* event)
{
    // Tested before the plain left click below, which would otherwise open the picture editor for
    // a Ctrl-click too. Other buttons go to the base class; the secondary button's menu arrives
    // through contextMenuEvent().
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        makePopupMenu()->exec(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_area->displayPictureEditor();
        return;
    }
    QFrame::mousePressEvent(event);
}

void SourceImage::contextMenuEvent(QContextMenuEvent* event)
{
    makePopupMenu()->exec(event->globalPos());
}

QMenu* SourceImage::makePopupMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sourceImageMenu"));
    // The menu deletes itself once closed, so callers show it with exec() and must not keep or
    // delete the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FTSource* source = m_area->currentSource();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // Counted even without a source, with a null context, and taken as 0 when the clipboard has no
    // data. SourcePicture::menu() gets the count together with the source.
    const int offered
        = clipboard ? PictureIntake::numImageFilesInPasteboard(*clipboard, source ? source->moc() : nullptr) : 0;
    for (const SourcePicture::MenuItem& item : SourcePicture::menu(source, offered)) {
        QAction* action = menu->addAction(themeIcon(QString::fromLatin1(iconFor(item.command))), item.title);
        action->setEnabled(item.enabled);
        switch (item.command) {
        case SourcePicture::Command::Paste:
            connect(action, &QAction::triggered, this, &SourceImage::paste);
            break;
        case SourcePicture::Command::Remove:
            connect(action, &QAction::triggered, m_area, &SourcePictureArea::removePicture);
            break;
        case SourcePicture::Command::DisplayPDF:
            connect(action, &QAction::triggered, this, [this] {
                // The file is looked up when the item is chosen, not when the menu is built, and
                // nothing is opened if there is none by then.
                const QString file = m_area->pictureFilename();
                if (!file.isEmpty())
                    FileOpener::displayFile(UtilsPics::resolveAliasedPath(file), QString());
            });
            break;
        case SourcePicture::Command::EditPic:
            connect(action, &QAction::triggered, m_area, &SourcePictureArea::displayPictureEditor);
            break;
        case SourcePicture::Command::Transcribe:
            connect(action, &QAction::triggered, m_area, &SourcePictureArea::transcribePicture);
            break;
        case SourcePicture::Command::OpenWith: {
            auto* applications = new QMenu(menu);
            for (const PicturesMenuItem& app : item.applications) {
                if (app.isSeparator) {
                    applications->addSeparator();
                    continue;
                }
                QAction* open = applications->addAction(app.title);
                // The lambda needs its own copy of the identifier: the menu description it comes
                // from is gone once the loop ends, before anything can be chosen.
                const QString id = app.application;
                connect(open, &QAction::triggered, this, [this, id] {
                    const QString file = m_area->pictureFilename();
                    if (!file.isEmpty())
                        FileOpener::displayFile(UtilsPics::resolveAliasedPath(file), id);
                });
            }
            action->setMenu(applications);
            break;
        }
        case SourcePicture::Command::Help:
            connect(action, &QAction::triggered, m_area, &SourcePictureArea::helpForSourcePictures);
            break;
        }
    }
    return menu;
}

// ---- Pasting and dropping --------------------------------------------------------------------------------------

bool SourceImage::pastePictureFromPasteboard(const QMimeData& mime, bool dragging)
{
    FTSource* source = m_area->currentSource();
    if (!source)
        return false;
    const std::optional<SourcePicture::Offer> offer = SourcePicture::pictureOffered(mime, source->moc(), dragging);
    // True only if a picture was offered and the area returned a picture for it; the returned
    // pointer is converted to bool here. dropEvent() relies on this to decide whether to accept
    // the drop.
    return offer && m_area->setPictureFilename(offer->path, offer->title, offer->date, offer->notes);
}

void SourceImage::paste()
{
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
        pastePictureFromPasteboard(*mime, false);
}

void SourceImage::dragEnterEvent(QDragEnterEvent* event)
{
    const FTSource* source = m_area->currentSource();
    // A source must be selected, since the dropped file is given to it. Ignoring the event here
    // keeps the later move and drop events from coming to this widget.
    if (source && event->mimeData() && SourcePicture::dragEntered(*event->mimeData(), source->moc())) {
        // Copy, whatever the drag proposed, so that the application it came from does not take the
        // drop for a move and remove its original.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SourceImage::dragMoveEvent(QDragMoveEvent* event)
{
    // No second check of the data is needed: Qt sends move events only after dragEnterEvent() has
    // accepted the drag.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void SourceImage::dropEvent(QDropEvent* event)
{
    if (event->mimeData() && pastePictureFromPasteboard(*event->mimeData(), true)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    update();
}
