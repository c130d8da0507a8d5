/*
 * Shows plain text by way of an index of row starts. setText goes through the text once, fills
 * m_rows and remembers the longest row; measure turns that row into a width in pixels, and
 * updateScrollBars derives the ranges of both bars. The vertical bar counts rows and the
 * horizontal one pixels, and paintEvent starts from their values. A change of font or size needs
 * new measurements but not a new index, since rows are split by characters and not by width.
 */
#include "editor/ui/LargeTextView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringView>

#include <algorithm>
#include <climits>

LargeTextView::LargeTextView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

// Splits "ab\ncd\n" into rows starting at 0 and 3; the line end at the very end adds no empty row.
// An empty text still gives one row, starting at 0. A line of 2500 characters gives rows at 0,
// 1000 and 2000.
void LargeTextView::setText(const QString& text)
{
    m_text = text;
    m_rows.clear();
    m_longestStart = m_longest = 0;
    // Rows end at each line end, and within a line every kRowCharacters characters (never inside a character).
    const qsizetype size = m_text.size();
    const QChar* data = m_text.constData();
    for (qsizetype start = 0;;) {
        m_rows.push_back(start);
        const qsizetype limit = std::min(size, start + kRowCharacters);
        // Qt's search for a character reads many at a time: notes of a hundred million characters are split into
        // rows in a fraction of the time a loop over each character takes.
        const qsizetype found = QStringView(data + start, limit - start).indexOf(QChar(u'\n'));
        qsizetype end = found < 0 ? limit : start + found;
        // A character outside the basic plane takes two UTF-16 units. If the cut would fall
        // between them, the row ends one unit earlier, at 999 instead of 1000, and the pair opens
        // the next row. The test against start keeps at least one unit in the row, so the loop
        // moves on.
        if (end == limit && end < size && data[end] != QLatin1Char('\n') && end - 1 > start
            && data[end - 1].isHighSurrogate())
            --end;
        if (end - start > m_longest) {
            m_longest = end - start;
            m_longestStart = start;
        }
        if (end >= size)
            break;
        // Steps over a line end but not over a cut inside a line. A line of exactly 1000
        // characters has its line end at the limit, and stepping over it here avoids an empty row
        // after it.
        start = data[end] == QLatin1Char('\n') ? end + 1 : end;
        if (start >= size)
            break;
    }
    measure();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void LargeTextView::measure()
{
    // Only the row with the most characters is measured, and its width stands for all. The copy
    // made here is at most kRowCharacters long, however large the text.
    m_widest = fontMetrics().horizontalAdvance(m_text.mid(m_longestStart, m_longest));
    updateScrollBars();
}

QString LargeTextView::row(qsizetype index) const
{
    if (index < 0 || index >= rowCount())
        return {};
    const qsizetype start = m_rows[size_t(index)];
    // A row reaches to the start of the next one, so it includes its line end, if it has one: in
    // "ab\ncd" row 0 runs from 0 to 3 and is shortened to "ab". Rows cut inside a line have
    // nothing to drop.
    qsizetype end = index + 1 < rowCount() ? m_rows[size_t(index + 1)] : m_text.size();
    if (end > start && m_text.at(end - 1) == QLatin1Char('\n'))
        --end;
    return m_text.mid(start, end - start);
}

qsizetype LargeTextView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

void LargeTextView::setMargin(int margin)
{
    m_margin = margin;
    updateScrollBars();
    viewport()->update();
}

int LargeTextView::rowHeight() const
{
    // At least 1, because updateScrollBars divides by it and paintEvent advances by it.
    return std::max(1, fontMetrics().lineSpacing());
}

void LargeTextView::updateScrollBars()
{
    // One step of the vertical bar is one row: a scroll bar counts in ints, and a row index fits where pixels
    // of millions of rows would not.
    const int visibleRows = std::max(1, (viewport()->height() - 2 * m_margin) / rowHeight());
    const qsizetype rows = rowCount();
    // The last position still fills the view: with a height of 400, a margin of 5 and rows of 20,
    // (400 - 10) / 20 gives 19 whole rows, so 1000 rows give a range of 0 to 981, and the last
    // position shows rows 981 to 999.
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(std::max<qsizetype>(0, rows - visibleRows), INT_MAX)));
    verticalScrollBar()->setPageStep(visibleRows);
    verticalScrollBar()->setSingleStep(1);
    const int room = viewport()->width() - 2 * m_margin;
    horizontalScrollBar()->setRange(0, std::max(0, m_widest - room));
    horizontalScrollBar()->setPageStep(std::max(1, room));
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 4));
}

void LargeTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const int height = rowHeight();
    const int ascent = fontMetrics().ascent();
    const int x = m_margin - horizontalScrollBar()->value();
    int y = m_margin;
    // The top of a row is tested, so a row cut off by the lower edge is still drawn. drawText
    // places the baseline, hence the added ascent.
    for (qsizetype r = firstVisibleRow(); r < rowCount() && y < viewport()->height(); ++r, y += height)
        painter.drawText(x, y + ascent, row(r));
}

void LargeTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The index of rows does not depend on the width, so a new size affects just the ranges and
    // page steps.
    updateScrollBars();
}

void LargeTextView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    case Qt::Key_Left: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Keys not used for scrolling go to the base class, and the return skips accept() so that its
    // decision about the event stands.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void LargeTextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Rows keep their characters; their widths and heights follow the font.
    if (event->type() == QEvent::FontChange)
        measure();
}
