/*
 * Draws a zoomed picture in a scroll area with a crop rectangle to drag, and takes in a pasted or
 * dropped picture. The picture comes from m_pc->editing(). m_rclCrop does not depend on the zoom:
 * it is converted with m_scale for drawing and hit tests, while a drag is converted back in
 * setCroppedRectangle() and handed to m_pc. The widget's size follows the scale, so a zoom resizes
 * first and scrolls afterwards. Paste and drop meet in pastePictureFromPasteboard().
 */
#include "pictures/ui/PicEdit.h"

#include "pictures/ui/PictureController.h"
#include "pictures/ui/PictureWindowParts.h"

#include "pictures/CropGeometry.h"
#include "pictures/PictureIntake.h"

#include "platform/AlertStyle.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/PicturePlist.h"
#include "model/UtilsPics.h"

#include "platform/Localizer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

// Shared by all instances: true from the press that starts a drag until its release. paintEvent()
// reads it to choose how the picture is drawn and whether guide lines appear.
bool PicEdit::s_tracking = false;

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

PicEdit::PicEdit(PictureController* pc, QScrollArea* scrollArea)
    : m_pc(pc)
    , m_scrollArea(scrollArea)
{
    setObjectName(QStringLiteral("picEdit"));
    setAcceptDrops(true);
    // Delivers mouse moves without a button held, which updateCursor() needs for hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll area takes ownership of this widget.
    scrollArea->setWidget(this);
    // The widget sets its own size in fitToImage(); a resizable scroll area would override it.
    scrollArea->setWidgetResizable(false);
    // Bars that come and go would change the viewport's size, from which the zoom is computed, and
    // so set off another zoom. Keeping them on avoids that loop.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->viewport()->installEventFilter(this);

    auto* pasteAction = new QAction(this);
    pasteAction->setShortcut(QKeySequence::Paste);
    // The shortcut works while this widget has the focus, so Paste in a text field elsewhere is
    // left alone.
    pasteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(pasteAction, &QAction::triggered, this, &PicEdit::paste);
    addAction(pasteAction);
}

// The size before scaling; without a picture, the viewport's size stands in.
QSizeF PicEdit::imageSize() const
{
    const ImagePyramid& pyramid = m_pc->editing().pyramid();
    if (!pyramid.isNull())
        return pyramid.size();
    return m_scrollArea->viewport()->size();
}

// The whole widget counts as the picture, because fitToImage() gives it the scaled picture's size.
QRectF PicEdit::imageRect() const
{
    return QRectF(QPointF(0, 0), size());
}

QRectF PicEdit::rclDragBox() const
{
    return CropGeometry::dragBoxFromCrop(m_rclCrop, imageRect(), m_scale);
}

// Takes the crop over from the editing state before zooming, as setSliderScale() scrolls by it.
// Resetting m_scale makes 1.0 the old scale in that step.
void PicEdit::reloadImage()
{
    m_rclCrop = m_pc->editing().rclCrop();
    m_scale = 1.0;
    setSliderScale(1.0);
}

// Without a picture the widget fills the viewport, so that the message is in sight. With one, the
// scaled size is rounded and kept at 1 or more: 1001 x 700 at 0.5 gives 501 x 350.
void PicEdit::fitToImage()
{
    const QSizeF s = imageSize();
    if (m_pc->editing().pyramid().isNull())
        resize(m_scrollArea->viewport()->size());
    else
        resize(std::max(1, int(std::lround(s.width() * m_scale))), std::max(1, int(std::lround(s.height() * m_scale))));
}

// Shows a crop set from outside. Unlike setCroppedRectangle() it does not report back to m_pc.
void PicEdit::setRclCrop(const QRectF& crop)
{
    m_rclCrop = crop;
    scrollDragRectVisible();
    update();
}

void PicEdit::setSliderScale(double s)
{
    // Kept even if no usable scale follows, because eventFilter() applies it again at the next
    // resize.
    m_sliderScale = s;
    const double old = m_scale;
    const double scale
        = CropGeometry::zoomScale(m_pc->editing().pyramid().size(), m_scrollArea->viewport()->size(), s);
    // A scale of zero or less cannot size the widget, so 1.0 takes its place and scrolling is
    // skipped.
    if (scale <= 0) {
        m_scale = 1.0;
        fitToImage();
        update();
        return;
    }
    m_scale = scale;
    // Must come before scrolling, since a scroll bar cuts values to its range. In a viewport 300
    // wide, growing from 400 to 800 raises the maximum from 100 to 500; a target of 350 set too
    // early would end at 100.
    fitToImage();
    const QRectF visible(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value(),
        m_scrollArea->viewport()->width(), m_scrollArea->viewport()->height());
    // Without a target the bars stay where they are.
    if (const auto target = CropGeometry::scrollTarget(m_rclCrop, old, m_scale, visible)) {
        m_scrollArea->horizontalScrollBar()->setValue(int(target->x()));
        m_scrollArea->verticalScrollBar()->setValue(int(target->y()));
    }
    update();
}

void PicEdit::scrollDragRectVisible()
{
    const QRectF box = CropGeometry::dragBoxFromCrop(m_rclCrop, QRectF(), m_scale);
    if (box.isEmpty())
        return;
    const QRectF visible(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value(),
        m_scrollArea->viewport()->width(), m_scrollArea->viewport()->height());
    // Scrolls just when part of the box is out of sight, leaving 10 points before its top left
    // corner: a box at (300, 200) sets the bars to 290 and 190. Near the edge the value turns
    // negative and the bar cuts it to 0. A box larger than the viewport is never contained, so its
    // top left corner is brought up.
    if (!visible.contains(box)) {
        m_scrollArea->horizontalScrollBar()->setValue(int(box.x() - 10));
        m_scrollArea->verticalScrollBar()->setValue(int(box.y() - 10));
    }
}

bool PicEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The zoom is relative to the fitting size, which follows the window's size.
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        setSliderScale(m_sliderScale);
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// ---- Drawing -------------------------------------------------------------------------------------------------------

void PicEdit::drawMessage(QPainter& p, const QString& text, int size, const QColor& colour, double top)
{
    // Hint texts in Arial (fontconfig gives its metric twin where Arial itself is missing).
    QFont font(QStringLiteral("Arial"));
    // A size in pixels does not vary with the screen's font resolution.
    font.setPixelSize(size);
    p.setFont(font);
    p.setPen(colour);
    const QRectF area(8, top, width() - 16, height() - top);
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

// Paints in layers: the background, then the picture or a message, the crop box, the frames of
// other references, and last the hint about several pictures, so that it lies on top.
void PicEdit::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Mid));
    PictureEditing& editing = m_pc->editing();
    const FTPicture* picture = editing.picture();
    const double messageTop = height() / 2.0 - 10;
    // Tested first, because the next branch uses the picture and its file name.
    if (!picture || picture->filename().isEmpty()) {
        drawMessage(p, L("DrawInitMsg"), 13, palette().color(QPalette::WindowText), messageTop);
    } else if (editing.pyramid().isNull()) {
        QString text = QStringLiteral("%1:\n%2").arg(L("NoPicFile"), picture->filename());
        if (!editing.loadError().isEmpty())
            text += QStringLiteral("\n\n") + editing.loadError();
        drawMessage(p, text, 14, palette().color(QPalette::WindowText), messageTop);
    } else {
        // The part of the picture that needs drawing, from the smallest copy that still has a pixel a point.
        drawExposedPicture(p, editing.pyramid(), m_scale, event->rect(), imageRect(), !s_tracking);

        const QRectF box = rclDragBox();
        // A box that covers the whole picture crops nothing, so it gets no frame.
        if (!box.isEmpty() && box != imageRect()) {
            drawDragBox(p, box);
            // The diagonals are drawn while dragging with a fixed ratio, to show the middle of the
            // box.
            if (s_tracking && CropGeometry::hasFixedRatio()) {
                QColor guide(Qt::white);
                guide.setAlphaF(0.4f);
                p.setPen(QPen(guide, 2));
                p.drawLine(box.topLeft(), box.bottomRight());
                p.drawLine(box.topRight(), box.bottomLeft());
            }
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        // Marks the cuts of the other selected references at the same scale. Like the crop box,
        // one that is empty or covers the whole picture is skipped.
        for (const FTPicture* other : m_pc->selectedOtherReferences()) {
            const QRectF frame
                = CropGeometry::dragBoxFromCrop(UtilsPics::rectFromString(other->rclCut()), imageRect(), m_scale);
            if (frame.isEmpty() || frame == imageRect())
                continue;
            p.setPen(QPen(Qt::yellow, 3));
            p.setBrush(Qt::NoBrush);
            // The pen is 3 wide and centred on its line, so moving the line out by 1.5 puts the
            // frame around the cut instead of over it.
            p.drawRect(frame.adjusted(-1.5, -1.5, 1.5, 1.5));
        }
    }
    if (m_oneAtATime) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::red);
        // Placed by the visible part, since the widget can be far larger than the viewport. With
        // 300 points visible, the text starts 200 below the top and has 100 for itself.
        const QRectF visible = visibleRegion().boundingRect();
        p.drawText(QRectF(visible.x(), visible.y() + visible.height() * 2 / 3, visible.width(), visible.height() / 3),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, L("PicsOneAtATime"));
    }
}

// ---- Mouse ---------------------------------------------------------------------------------------------------------

void PicEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        makePopupMenu()->popup(event->globalPosition().toPoint());
        return;
    }
    const QPointF p = event->position();
    PictureEditing& editing = m_pc->editing();
    // A press refused here leaves m_drag inactive, so the moves and the release that follow change
    // no crop.
    if (!imageRect().contains(p) || !editing.isImageFile() || editing.pyramid().isNull())
        return;
    const QRectF box = rclDragBox();
    s_tracking = true;
    // The box and the press point, both in view points, go into the drag, and its kind is read
    // straight afterwards for the cursor. Moving gets the closed hand, the other kinds the cross.
    m_drag.begin(box, p);
    setCursor(m_drag.kind() == CropDrag::Kind::Move ? Qt::ClosedHandCursor : Qt::CrossCursor);
}

// Without a drag this is hovering, which changes nothing but the cursor.
void PicEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag.isActive()) {
        updateCursor(event->position());
        return;
    }
    trackTo(event->position(), false);
}

void PicEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button does not end a drag.
    if (!m_drag.isActive() || event->button() != Qt::LeftButton)
        return;
    // Cleared before the last step, so that the repaint it asks for is no longer drawn as part of
    // a drag.
    s_tracking = false;
    trackTo(event->position(), true);
    // Comes after trackTo(), which still needs the active drag to work out the box.
    m_drag.end();
    updateCursor(event->position());
}

// The ratio is asked for at each step, so the box follows the setting in force at that moment.
void PicEdit::trackTo(QPointF q, bool final)
{
    setCroppedRectangle(m_drag.boxAt(q, imageRect(), CropGeometry::currentRatio()), final);
}

// Converts the box from view points to the crop, stores it and passes it to m_pc. `final` is false
// for the moves of a drag and true for its release.
void PicEdit::setCroppedRectangle(const QRectF& box, bool final)
{
    if (m_pc->editing().pyramid().isNull())
        return;
    m_rclCrop = CropGeometry::cropFromDragRect(box, imageRect(), m_scale);
    m_pc->setRclCrop(m_rclCrop, final);
    update();
}

void PicEdit::updateCursor(QPointF p)
{
    const QRectF box = rclDragBox();
    if (!m_pc->editing().isImageFile() || m_rclCrop.width() == 0 || box.isEmpty()) {
        unsetCursor();
        return;
    }
    // The handle is tested first, so it wins where it overlaps the frame. Moving is offered 5
    // points inside the edge: a box of 100 x 80 has a zone of 90 x 70.
    if (CropGeometry::handleRect(box).contains(p))
        setCursor(Qt::CrossCursor);
    else if (box.adjusted(5, 5, -5, -5).contains(p))
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

// ---- Pasting and dropping ------------------------------------------------------------------------------------------

bool PicEdit::pastePictureFromPasteboard(const QMimeData& mime, bool dropping)
{
    FTMoc* moc = m_pc->editing().moc();
    // Exactly one picture file is taken. Other counts return false, with an alert for a paste and
    // silently for a drop.
    const int n = PictureIntake::numImageFilesInPasteboard(mime, moc);
    if (n == 0) {
        if (!dropping)
            DisplayAlert(AlertStyle::Warning, L("NoPicsInClip"));
        return false;
    }
    if (n > 1) {
        if (!dropping)
            DisplayAlert(AlertStyle::Warning, L("PicsPasteOneAtATime"));
        return false;
    }
    // Stays empty for an owner that is neither a person nor a source, and for none at all, as
    // dynamic_cast gives null then.
    QString defaultName;
    if (const auto* person = dynamic_cast<const FTPerson*>(m_pc->owner()))
        defaultName = person->name();
    else if (const auto* source = dynamic_cast<const FTSource*>(m_pc->owner()))
        defaultName = source->title();
    // Taken in as every paste and drop takes a picture in: checked, and copied into the pictures folder, before
    // the picture changes.
    bool told = false;
    const QStringList files = PictureIntake::copyImageFilesFromPasteboard(mime, defaultName, moc, &told);
    // An empty list and a file turned down by takenFile() both end as no file, so one test covers
    // them. `told` goes through both calls to keep a second alert from following the first.
    const std::optional<QString> file = files.isEmpty() ? std::nullopt : PictureIntake::takenFile(files.first(), &told);
    if (!file) {
        // A refusal has been told, once; image data that gives no image is no picture either.
        if (!dropping && !told)
            DisplayAlert(AlertStyle::Warning, L("NoPicsInClip"));
        return false;
    }
    // A picture of this program brings its title, date and notes along.
    if (const std::optional<PicturePlist> record = PicturePlist::readFrom(mime))
        return m_pc->setFilename(*file, record->title, record->date, record->notes);
    return m_pc->setFilename(*file);
}

// The clipboard can give no data object at all; that gets the same alert as a clipboard without
// pictures.
void PicEdit::paste()
{
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
        pastePictureFromPasteboard(*mime, false);
    else
        DisplayAlert(AlertStyle::Warning, L("NoPicsInClip"));
}

QMenu* PicEdit::makePopupMenu()
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the callers cannot delete the menu themselves; it goes when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* item = menu->addAction(themeIcon(QStringLiteral("edit-paste")), L("PasteImageMenuOpt"), this, &PicEdit::paste);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // The menu is built anew for each opening, so the entry reflects the clipboard of that moment.
    // It stays enabled for exactly one picture; with none or several, its text gives the reason.
    const int n = mime ? PictureIntake::numImageFilesInPasteboard(*mime, m_pc->editing().moc()) : 0;
    if (n != 1) {
        item->setText(L(n == 0 ? "NoPicInClip" : "ClipHasMultiPics"));
        item->setEnabled(false);
    }
    return menu;
}

void PicEdit::contextMenuEvent(QContextMenuEvent* event)
{
    makePopupMenu()->popup(event->globalPos());
}

void PicEdit::dragEnterEvent(QDragEnterEvent* event)
{
    const int n = PictureIntake::numImageFilesInPasteboard(*event->mimeData(), m_pc->editing().moc());
    // Reset first, so that an earlier drag cannot leave its hint behind.
    m_oneAtATime = false;
    if (n == 1) {
        // Asks for a copy, so that the source of the drag does not treat its file as moved away.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (n > 1) {
        // Taken in only to say so, and to hear when the drag leaves: no move or drop is accepted.
        m_oneAtATime = true;
        update();
        event->accept();
        return;
    }
    event->ignore();
}

// Relies on the count made in dragEnterEvent() instead of examining the data again at each move.
void PicEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_oneAtATime)
        event->ignore();
    else
        event->acceptProposedAction();
}

void PicEdit::dragLeaveEvent(QDragLeaveEvent*)
{
    if (m_oneAtATime) {
        m_oneAtATime = false;
        update();
    }
}

void PicEdit::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the hint has to be cleared here as well.
    if (m_oneAtATime) {
        m_oneAtATime = false;
        event->ignore();
        update();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    // The drop is accepted before the picture is taken in, so the source hears of a copy whatever
    // the result.
    event->accept();
    pastePictureFromPasteboard(*event->mimeData(), true);
    update();
}
