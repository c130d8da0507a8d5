/*
 * Displays a picture inside a scroll area and lets the user drag a rectangle on it. The rectangle
 * is stored independently of the scale in m_rclCrop, and the box on screen is derived from it
 * whenever it is needed, so zooming does not alter it. Mouse events feed m_drag, whose box
 * trackTo() converts back into the crop; the signal goes out once, when the drag ends.
 */
#include "pictures/ui/DocumentImage.h"

#include "pictures/ui/PictureWindowParts.h"

#include "pictures/CropGeometry.h"

#include "model/FTPicture.h"
#include "model/UtilsPics.h"

#include "platform/Localizer.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

DocumentImage::DocumentImage(QScrollArea* scrollArea)
    : m_scrollArea(scrollArea)
{
    setObjectName(QStringLiteral("documentImage"));
    // The scroll area takes ownership of this widget. Since it does not resize it, the widget's
    // own size sets the scrolling range.
    scrollArea->setWidget(this);
    scrollArea->setWidgetResizable(false);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Mid);
    resize(1, 1);
}

void DocumentImage::setPicture(FTPicture* picture)
{
    // Everything from the previous picture is dropped first, so a null picture or a failed load
    // leaves an empty view with no rectangle.
    m_picture = picture;
    m_rclCrop = QRectF();
    m_loadError.clear();
    m_pyramid.setImage(QImage());
    const QString path = picture ? picture->filename() : QString();
    if (picture && path.isEmpty()) {
        m_loadError = LocalizedString(QStringLiteral("TranscriptionNoFile"));
    } else if (picture) {
        // Decoded at the scale it is shown at first, as the picture editor decodes it.
        int halvings = 0;
        QSize size;
        const QImage image = UtilsPics::reducedImageForFile(path, ImagePyramid::kShownSide, 3, &halvings, &size, &m_loadError);
        // The general message is used only when the decoder gave no reason of its own.
        if (image.isNull() && m_loadError.isEmpty())
            m_loadError = LocalizedString(QStringLiteral("NoPicFile"));
        // Shown as the picture editor shows it, so that its rectangles are those of the picture the user sees.
        m_pyramid.setFileImage(path, picture->rotation(), image, halvings, size);
    }
    m_scale = 1.0;
    fitToScale();
    update();
}

// The picture's area in widget coordinates: 400 by 300 pixels at scale 0.5 give 200 by 150.
QRectF DocumentImage::imageRect() const
{
    const QSize size = m_pyramid.size();
    return QRectF(0, 0, size.width() * m_scale, size.height() * m_scale);
}

QRectF DocumentImage::rclDragBox() const
{
    return CropGeometry::dragBoxFromCrop(m_rclCrop, imageRect(), m_scale);
}

// The scroll bar values are the widget coordinates of the viewport's top left corner, so this
// rectangle compares directly with the drag box.
QRectF DocumentImage::visibleRect() const
{
    return QRectF(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value(),
        m_scrollArea->viewport()->width(), m_scrollArea->viewport()->height());
}

void DocumentImage::fitToScale()
{
    const QRectF r = imageRect();
    // Rounds to whole pixels, 166.5 becoming 167, and keeps at least 1 by 1 when there is no
    // picture.
    resize(std::max(1, int(std::lround(r.width()))), std::max(1, int(std::lround(r.height()))));
}

void DocumentImage::setScale(double scale)
{
    const double old = m_scale > 0 ? m_scale : 1.0;
    m_scale = scale > 0 ? scale : 1.0;
    // Taken before the resize, which can change the scroll bars' range and values; scrollTarget
    // needs the view as it was at the old scale.
    const QRectF visible = visibleRect();
    fitToScale();
    if (const auto target = CropGeometry::scrollTarget(m_rclCrop, old, m_scale, visible)) {
        m_scrollArea->horizontalScrollBar()->setValue(int(target->x()));
        m_scrollArea->verticalScrollBar()->setValue(int(target->y()));
    }
    update();
}

void DocumentImage::setRclCrop(const QRectF& rectangle)
{
    m_rclCrop = rectangle;
    scrollDragRectVisible();
    update();
}

void DocumentImage::scrollDragRectVisible()
{
    const QRectF box = rclDragBox();
    // A box larger than the viewport is not contained in it, so the view goes to the box's top
    // left corner.
    if (box.isEmpty() || visibleRect().contains(box))
        return;
    // Leaves a margin of 10: a box at x 250 scrolls to 240. One at x 4 asks for -6, which the
    // scroll bar limits to its minimum.
    m_scrollArea->horizontalScrollBar()->setValue(int(box.x() - 10));
    m_scrollArea->verticalScrollBar()->setValue(int(box.y() - 10));
}

void DocumentImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Mid));
    if (m_pyramid.isNull())
        return;
    // Only the exposed part, plainly while the rectangle is dragged.
    drawExposedPicture(p, m_pyramid, m_scale, event->rect(), imageRect(), !m_drag.isActive());
    if (const QRectF box = rclDragBox(); !box.isEmpty())
        drawDragBox(p, box);
}

void DocumentImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pyramid.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The drag gets the present box before a new rectangle clears it, as the press position
    // relative to that box decides the kind of drag.
    m_drag.begin(rclDragBox(), event->position());
    if (m_drag.kind() == CropDrag::Kind::Move) {
        setCursor(Qt::ClosedHandCursor);
    } else if (m_drag.kind() == CropDrag::Kind::New) {
        m_rclCrop = QRectF();
        update();
    }
}

void DocumentImage::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.isActive())
        trackTo(event->position());
}

void DocumentImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag.isActive() || event->button() != Qt::LeftButton)
        return;
    // The release position is applied while the drag is still active, because trackTo() asks
    // m_drag for the box.
    trackTo(event->position());
    m_drag.end();
    unsetCursor();
    // Repaints now that the drag has ended, replacing the plain drawing used during it.
    update();
    Q_EMIT rclCropChanged(m_rclCrop);
}

void DocumentImage::trackTo(QPointF q)
{
    // Any shape: a link's rectangle keeps no ratio.
    m_rclCrop = CropGeometry::cropFromDragRect(m_drag.boxAt(q, imageRect(), 0.0f), imageRect(), m_scale);
    update();
}
