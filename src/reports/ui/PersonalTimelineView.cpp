/*
 * Draws a person's timeline by asking PersonalTimelineLayout for positions at the widget's present
 * size and font, then painting labels, wrapped rows and lines in that order. No layout is kept
 * between paints, so resizing needs no extra handling.
 */
#include "reports/ui/PersonalTimelineView.h"

#include "reports/PersonalTimelineLayout.h"

#include "platform/UserDefaults.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

PersonalTimelineView::PersonalTimelineView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timelineView"));
}

void PersonalTimelineView::setPerson(FTPerson* person)
{
    m_person = person;
    update();
}

void PersonalTimelineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(204, 226, 213));
    const PersonalTimelineLayout layout = PersonalTimelineLayout::make(m_person,
        UserDefaults::standard().boolForKey(QStringLiteral("includeRelatedEvents")), QSizeF(size()), font());

    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    // drawText places text by its baseline, while the label's point is treated as its top edge;
    // adding the ascent bridges the two.
    for (const PersonalTimelineLayout::Label& label : layout.labels)
        painter.drawText(label.at + QPointF(0, metrics.ascent()), label.text);

    QTextDocument text;
    text.setDocumentMargin(0);
    text.setDefaultFont(font());
    // A row that begins with a right-to-left name is laid out as the window is, not from its first letter.
    QTextOption option = text.defaultTextOption();
    option.setTextDirection(layoutDirection());
    text.setDefaultTextOption(option);
    for (const PersonalTimelineLayout::Row& row : layout.rows) {
        text.setPlainText(row.text);
        text.setTextWidth(row.rect.width());
        // The document draws from its own origin, so the painter is moved to the row's corner.
        // Without the restore each row would be shifted by the offsets of those before it. Text
        // taller than the row is clipped by the rectangle.
        painter.save();
        painter.translate(row.rect.topLeft());
        text.drawContents(&painter, QRectF(QPointF(0, 0), row.rect.size()));
        painter.restore();
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 0.5));
    painter.drawLines(layout.lines);
}
