/*
 * Turns a QTextDocument into one RTF string held in memory. A single walk over the document's
 * blocks writes the body: writeBlock gives each paragraph, and rowDefinition goes ahead of the
 * first paragraph of a table row. During the walk, fontIndex and colourIndex hand out numbers and
 * collect the fonts and colours met in two lists. RTF wants those tables before the text that uses
 * them, so the header is put together last and the body is joined on behind it.
 */
#include "shell/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace {
// RTF measures in twentieths of a point, so 12.5 points become 250. The document's margins, widths
// and borders are taken as points here.
int twips(qreal points) { return qRound(points * 20.0); }
}

QString RtfWriter::fromDocument(const QTextDocument& document)
{
    constexpr int kTextWidth = 9000;  // twips
    QStringList fonts;
    QList<QColor> colours;
    // Returns the family's place in `fonts`, adding it on first use. That place is the number
    // written after \f, so the list may only grow at its end. A format without a family counts as
    // Times New Roman.
    auto fontIndex = [&fonts](const QString& family) {
        const QString f = family.isEmpty() ? QStringLiteral("Times New Roman") : family;
        qsizetype i = fonts.indexOf(f);
        if (i < 0) {
            fonts << f;
            i = fonts.size() - 1;
        }
        return int(i);
    };
    auto colourIndex = [&colours](const QColor& c) {
        qsizetype i = colours.indexOf(c.toRgb());
        if (i < 0) {
            colours << c.toRgb();
            i = colours.size() - 1;
        }
        return int(i + 1);  // entry 0 is the automatic colour
    };
    // Claims number 0 for the document's own font before a paragraph can take it, because the
    // header names font 0 as the default (\deff0).
    fontIndex(document.defaultFont().family());

    // One paragraph's formatting and text, without its ending.
    auto writeBlock = [&](const QTextBlock& block, bool inTable) {
        QString out;
        const QTextBlockFormat bf = block.blockFormat();
        // \pard clears the settings of the paragraph before. The lines below write only what
        // differs from the defaults, so without it an earlier indent or alignment would carry on.
        out += QStringLiteral("\\pard");
        if (inTable)
            out += QStringLiteral("\\intbl");
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += QStringLiteral("\\qc");
        else if (a & Qt::AlignRight)
            out += QStringLiteral("\\qr");
        else if (a & Qt::AlignJustify)
            out += QStringLiteral("\\qj");
        // An indent level counts as indentWidth(): with a width of 40, level 1 and a margin of 10
        // make 50 points, written \li1000.
        const qreal left = bf.leftMargin() + bf.indent() * document.indentWidth();
        if (left > 0)
            out += QStringLiteral("\\li%1").arg(twips(left));
        if (bf.rightMargin() > 0)
            out += QStringLiteral("\\ri%1").arg(twips(bf.rightMargin()));
        // Compared with zero rather than tested for being positive, because a hanging indent is
        // negative and \fi accepts that.
        if (bf.textIndent() != 0)
            out += QStringLiteral("\\fi%1").arg(twips(bf.textIndent()));
        if (bf.topMargin() > 0)
            out += QStringLiteral("\\sb%1").arg(twips(bf.topMargin()));
        if (bf.bottomMargin() > 0)
            out += QStringLiteral("\\sa%1").arg(twips(bf.bottomMargin()));
        out += ' ';
        // The text is escaped as one paragraph, so that a right-to-left run spanning two formats is one run.
        QList<QTextFragment> fragments;
        QStringList texts;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid()) {
                fragments << it.fragment();
                texts << it.fragment().text();
            }
        }
        // One escaped piece comes back for each fragment, pictures included, so the index f below
        // fits both lists.
        const QStringList escaped = escapedPieces(texts, RtfWriter::Text::Rich);
        for (qsizetype f = 0; f < fragments.size(); ++f) {
            const QTextFragment& fragment = fragments[f];
            const QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat image = cf.toImageFormat();
                // The resource may hold an image or its encoded bytes; failing both, the image's
                // name is tried as a file path. A picture that none of these yields is left out
                // and the paragraph goes on.
                const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
                QImage picture = resource.value<QImage>();
                if (picture.isNull())
                    picture.loadFromData(resource.toByteArray());
                if (picture.isNull())
                    picture.load(image.name());
                if (picture.isNull())
                    continue;
                QByteArray jpeg;
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                // JPEG has no alpha channel, so the picture is brought to a format without one
                // before it is saved.
                picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 100);
                // A picture shown at a size of its own keeps it (points) in the word processor.
                QString goal;
                if (image.width() > 0 && image.height() > 0)
                    goal = QStringLiteral("\\picwgoal%1\\pichgoal%2 ").arg(twips(image.width())).arg(twips(image.height()));
                out += QStringLiteral("{\\*\\shppict {\\pict %1\\jpegblip %2}}")
                           .arg(goal, RtfWriter::hexadecimalRepresentation(jpeg));
                continue;
            }
            const QFont font = cf.font();
            // The braces of this group confine the character formatting to its fragment, so
            // nothing has to be switched off afterwards.
            QString group = QStringLiteral("{\\f%1").arg(fontIndex(font.family()));
            // pointSizeF() is -1 for a font sized in pixels; the document's default size then
            // stands in. \fs counts half points: 10.5 points are written \fs21.
            const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : document.defaultFont().pointSizeF();
            if (points > 0)
                group += QStringLiteral("\\fs%1").arg(qRound(points * 2));
            if (font.bold())
                group += QStringLiteral("\\b");
            if (font.italic())
                group += QStringLiteral("\\i");
            if (font.underline())
                group += QStringLiteral("\\ul");
            if (font.strikeOut())
                group += QStringLiteral("\\strike");
            // Only a colour that the format itself sets is written. Other text keeps the reader's
            // automatic colour and adds no entry to the table.
            if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
                group += QStringLiteral("\\cf%1").arg(colourIndex(cf.foreground().color()));
            // Word reads the shading pattern, other word processors the older character background.
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                group += QStringLiteral("\\chcbpat%1\\cb%1").arg(colourIndex(cf.background().color()));
            out += group + ' ' + escaped[f] + '}';
        }
        return out;
    };

    // A table row's definition: each cell's borders and right edge (twips from the row's left).
    auto rowDefinition = [&](const QTextTable* table, int row) {
        const QTextTableFormat tf = table->format();
        const int columns = table->columns();
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        const int padding = twips(tf.cellPadding());
        QString out = QStringLiteral("\\trowd\\trgaph%1\\trleft0").arg(padding);
        out += QStringLiteral("\\trpaddl%1\\trpaddr%1\\trpaddt%1\\trpaddb%1\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3")
                   .arg(padding);
        // Fixed widths are the window's; a page is narrower than a window can be. A row wider than the text
        // width that every common paper leaves between its margins (9,000 twips) would run off the printed page,
        // so the widest column gives up the excess and narrow columns (pictures) keep their size.
        QList<int> columnWidths;
        for (int c = 0; c < columns; ++c) {
            // The share of a column with neither a fixed nor a percentage width: one of four gets
            // 2250 twips. A fixed width of 150 gives 3000, and 25 per cent gives 2250.
            int width = kTextWidth / std::max(1, columns);
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                width = twips(widths[c].rawValue());
            else if (c < widths.size() && widths[c].type() == QTextLength::PercentageLength)
                width = qRound(kTextWidth * widths[c].rawValue() / 100);
            columnWidths << width;
        }
        const int total = std::accumulate(columnWidths.begin(), columnWidths.end(), 0);
        if (total > kTextWidth && !columnWidths.isEmpty()) {
            // A reference into the list, so the new width lands in columnWidths. Widths of 8000
            // and 3000 are 2000 too wide together, and the first becomes 6000. The column keeps at
            // least half its width, which also keeps it above zero when the excess is larger than
            // the column.
            int& widest = *std::max_element(columnWidths.begin(), columnWidths.end());
            widest = std::max(widest / 2, widest - (total - kTextWidth));
        }
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(row, c);
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            // A width set on the cell wins over the table's border, and a cell width of 0 removes
            // the line on that side. The borders have to come before the cell's \cellx, which ends
            // its definition.
            auto side = [&](const char* word, QTextFormat::Property property) {
                const qreal width = cf.hasProperty(property) ? cf.doubleProperty(property) : tf.border();
                if (width > 0)
                    out += QStringLiteral("\\clbrdr%1\\brdrs\\brdrw%2").arg(QLatin1String(word)).arg(twips(width));
            };
            side("t", QTextFormat::TableCellTopBorder);
            side("l", QTextFormat::TableCellLeftBorder);
            side("b", QTextFormat::TableCellBottomBorder);
            side("r", QTextFormat::TableCellRightBorder);
            right += columnWidths[c] * std::max(1, cell.columnSpan());
            out += QStringLiteral("\\cellx%1").arg(right);
        }
        return out + '\n';
    };

    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            body += QStringLiteral("\\page\n");
        QTextCursor at(block);
        const QTextTable* table = at.currentTable();
        // currentTable() is null outside a table; the invalid cell made for that case sends the
        // block down the plain paragraph path below.
        const QTextTableCell cell = table ? table->cellAt(block.position()) : QTextTableCell();
        if (!cell.isValid()) {
            body += writeBlock(block, false);
            if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                body += QStringLiteral("\\page");
            // \par ends a paragraph, so the last block gets none: it would add an empty paragraph
            // to the end of the document.
            if (block.next().isValid())
                body += QStringLiteral("\\par\n");
            continue;
        }
        // A cell can hold several paragraphs, so the position is compared too: the row is defined
        // once, before the first paragraph of its first cell.
        if (block.position() == cell.firstPosition() && cell.column() == 0)
            body += rowDefinition(table, cell.row());
        body += writeBlock(block, true);
        // A block's length counts its separator. With "ab" at position 10 and "cde" at 13 in one
        // cell, the blocks end at 12 and 16 and the cell's last position is 16: the first gets
        // \par, the second goes on to \cell.
        if (block.position() + block.length() - 1 < cell.lastPosition()) {
            body += QStringLiteral("\\par\n");
            continue;
        }
        body += QStringLiteral("\\cell\n");
        if (cell.column() + cell.columnSpan() >= table->columns()) {
            body += QStringLiteral("\\row\n");
            // The paragraph after a table is the document's own again.
            if (!block.next().isValid())
                body += QStringLiteral("\\pard ");
        }
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(escaped(fonts[i], RtfWriter::Text::Name));
    // The lone semicolon is the empty entry 0, the automatic colour. The first colour collected is
    // therefore number 1, as colourIndex returned it.
    rtf += QStringLiteral("}\n{\\colortbl;");
    for (const QColor& c : std::as_const(colours))
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    rtf += QStringLiteral("}\n");
    return rtf + body + QStringLiteral("}");
}
