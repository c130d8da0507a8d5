/*
 * Paints a laid-out family diagram by calling the boxes' own drawing methods, and a wrapped note
 * at the top of an area. The boxes must have their rectangles before paintDiagram() runs, since
 * they decide both what is redrawn and where. Shadows are switched on in the layout for the length
 * of the pass and off at its end.
 */
#include "diagrams/CdPainter.h"

#include "diagrams/CdBackground.h"
#include "diagrams/CdDefaultPicture.h"
#include "diagrams/CdLayout.h"
#include "diagrams/CdPerson.h"
#include "diagrams/CdTimeline.h"
#include "diagrams/TextMeasurer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {
// A box's lines reach from it to its owner, and its stubs 25 points beyond.
QRectF lineArea(const CdPerson& box)
{
    QRectF area = box.rclBox();
    if (const CdPerson* owner = box.owner())
        area = area.united(owner->rclBox());
    // The 30 at each side covers a stub of 25 and leaves room for the line's width.
    return area.adjusted(-30, -5, 30, 5);
}
}

void CdPainter::paintDiagram(QPainter& painter, CdLayout& layout, const QRectF& dirty)
{
    paintDiagram(painter, layout, dirty, DocumentTextMeasurer::shared());
}

void CdPainter::paintDiagram(QPainter& painter, CdLayout& layout, const QRectF& dirty, const TextMeasurer& measurer)
{
    const CdOptions& o = layout.options();
    const QRectF all(QPointF(0, 0), layout.bounds());
    const QRectF area = dirty.isNull() ? all : dirty;
    layout.setShowShadows(true);
    painter.save();
    // The background fills the whole diagram whatever `area` is; only lines and boxes are filtered
    // by it.
    painter.fillRect(all, o.bgColour);
    CdBackground::fillBackground(painter, layout.bounds(), o.bgColour, o.colourGradient, o.maxAncLevel, o.childrenOnLeft);
    for (const auto& box : layout.cdPersonsArray())
        if (lineArea(*box).intersects(area))
            box->drawConnectionLines(painter);
    for (const auto& box : layout.cdPersonsArray())
        if (box->rclBox().intersects(area))
            box->displayTextInBox(painter, true, measurer);
    if (o.showTimeline)
        CdTimeline::displayTimeline(painter, CdTimeline::labels(layout.cdPersonsArray(), o.maxAncLevel));
    CdDefaultPicture::displayFocalPersonsDefaultPicture(painter, layout);
    painter.restore();
    layout.setShowShadows(false);
}

void CdPainter::paintNote(QPainter& painter, const QRectF& area, const QString& note)
{
    if (note.isEmpty())
        return;
    constexpr qreal margin = 6;
    const QPalette palette = QGuiApplication::palette();
    // Leaves 12 free at each side; the frame drawn below reaches 6 beyond the text, so 6 stay
    // clear.
    const QRectF room = area.adjusted(2 * margin, margin, -2 * margin, 0);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QRectF text = painter.fontMetrics().boundingRect(room.toAlignedRect(), flags, note);
    // The measured width is that of the longest line; the frame spans the whole room instead.
    text.setWidth(room.width());
    painter.save();
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    painter.drawRect(text.adjusted(-margin, -margin / 2, margin, margin / 2));
    painter.drawText(text, flags, note);
    painter.restore();
}
