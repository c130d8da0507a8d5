/*
 * Lays out plain text paragraph by paragraph with QTextLayout, in place of a whole QTextDocument.
 * layOut() fills the paragraphs, their tops and the total height, which draw() then uses, so
 * draw() belongs after a layOut() that returned true. setParagraphDirections() is separate: it
 * adjusts a real document so that it matches these layouts when a caller has to fall back on one.
 */
#include "diagrams/PlainTextLayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

bool PlainTextLayout::layOut(const QString& text, const QFont& font, double width, Qt::Alignment alignment,
                             const Formats& formats, const std::function<void(const QTextLine&, double)>& eachLine)
{
    // Results of an earlier call go first, so one object can be used again. After a false return
    // the members hold just the paragraphs finished before the failure.
    m_paragraphs.clear();
    m_tops.clear();
    m_height = 0;
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::ParagraphSeparator
            || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1)
            return false;
    // Read from a real document once and kept, because making a document is costly; the copy below
    // takes the alignment without touching the shared one.
    static const QTextOption documentOption = QTextDocument().defaultTextOption();
    QTextOption option = documentOption;
    option.setAlignment(alignment);
    const double lineWidth = std::max(1.0, width);
    // The end of the text also ends a paragraph, so an empty text gives one empty paragraph, and
    // "a" followed by a line feed gives two.
    for (qsizetype from = 0;;) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        auto layout = std::make_unique<QTextLayout>(text.mid(from, end - from), font);
        layout->setTextOption(option);
        if (formats)
            layout->setFormats(formats(from, end - from));
        layout->beginLayout();
        double height = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(lineWidth);
            line.setLeadingIncluded(true);
            line.setPosition(QPointF(0, height));
            if (line.naturalTextWidth() > lineWidth)
                return false;
            // m_height is still this paragraph's top here, as it grows only after the last line;
            // the line's own position counts from that top.
            if (eachLine)
                eachLine(line, m_height);
            height += line.height();
        }
        layout->endLayout();
        m_paragraphs.push_back(std::move(layout));
        m_tops.push_back(m_height);
        m_height += height;
        if (end >= text.size())
            return true;
        from = end + 1;
    }
}

void PlainTextLayout::draw(QPainter& painter) const
{
    for (size_t i = 0; i < m_paragraphs.size(); ++i)
        m_paragraphs[i]->draw(&painter, QPointF(0, m_tops[i]));
}

void PlainTextLayout::setParagraphDirections(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // QString skips what lies between an isolate and its end, as the layout does when its direction is automatic.
        const Qt::LayoutDirection direction = block.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        if (block.blockFormat().layoutDirection() == direction)
            continue;
        // The merged format holds nothing but the direction, so the block's other settings stay as
        // they are.
        QTextBlockFormat format;
        format.setLayoutDirection(direction);
        QTextCursor(block).mergeBlockFormat(format);
    }
}
