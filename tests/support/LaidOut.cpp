/*
 * Checks the order of drawn text by comparing two strings: the letters and digits as they stood on
 * screen, and the same text laid out afresh by QTextLayout in the wanted direction. Widgets and
 * cells are painted on a DrawnTexts device, drawnOrder flattens the pieces line by line, orderIn
 * builds the expected string and fault compares them. notInWindowDirection walks the window and
 * feeds fault, except for text areas, whose own paragraph layouts it reads directly. Both strings
 * pass through counts and collapsed, so a character dropped or folded on one side must be so on
 * the other.
 */
#include "LaidOut.h"

#include <QAbstractItemView>
#include <QFont>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

bool isRightToLeft(QChar c)
{
    // DirR covers Hebrew letters and DirAL Arabic ones. Arabic-Indic digits have a class of their
    // own (DirAN), so they are kept as digits and not folded into "#".
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// Letters and digits in the order given, each run of right-to-left letters as one "#".
QString collapsed(const QString& visual)
{
    QString out;
    for (QChar c : visual) {
        if (isRightToLeft(c)) {
            // Spaces are gone by now, so neighbouring right-to-left words share one mark: "0001",
            // two Hebrew words and "1948" give "0001#1948". A "#" of the text itself cannot be
            // mistaken for the mark, as counts drops it.
            if (!out.endsWith(QLatin1Char('#')))
                out += QLatin1Char('#');
        } else {
            out += c;
        }
    }
    return out;
}

bool counts(QChar c)
{
    return c.isLetterOrNumber();
}

// The lines pieces were drawn on, by baseline, top first: pieces whose baselines lie within a few pixels share one.
QList<QList<LaidOut::Piece>> byLine(QList<LaidOut::Piece> pieces)
{
    // Dropped before grouping, so that a lone bullet or dash opens no line: fault compares the
    // number of lines with linesOf, which drops such lines too.
    pieces.removeIf([](const LaidOut::Piece& p) { return std::none_of(p.text.cbegin(), p.text.cend(), counts); });
    std::stable_sort(pieces.begin(), pieces.end(),
        [](const LaidOut::Piece& a, const LaidOut::Piece& b) { return a.at.y() < b.at.y(); });
    QList<QList<LaidOut::Piece>> lines;
    for (const LaidOut::Piece& p : pieces) {
        // Measured from the line's first piece, not the previous one: baselines 20, 22 and 24 make
        // two lines, since 24 is 4 away from 20. The sort above lets the last line alone be tried.
        if (lines.isEmpty() || std::abs(p.at.y() - lines.last().first().at.y()) > 3)
            lines.append(QList<LaidOut::Piece>());
        lines.last() << p;
    }
    for (QList<LaidOut::Piece>& line : lines)
        std::stable_sort(line.begin(), line.end(),
            [](const LaidOut::Piece& a, const LaidOut::Piece& b) { return a.at.x() < b.at.x(); });
    return lines;
}

QStringList linesOf(const QString& text)
{
    QString t = text;
    // Qt's own separators count as line ends as well. "Ann", an empty line and "1948" give two
    // lines.
    t.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return std::none_of(line.cbegin(), line.cend(), counts); });
    return lines;
}

// The x of the glyph for character `i` of a laid-out layout; NaN when it has none.
double glyphX(const QTextLayout& layout, int i)
{
    // A character without a glyph position gives NaN, which visualOrder leaves out, since NaN
    // would break the ordering its sort relies on.
    for (const QGlyphRun& run : layout.glyphRuns(i, 1))
        if (!run.positions().isEmpty())
            return run.positions().first().x();
    return std::nan("");
}

// The letters and digits of a laid-out one-line layout of `text`, left to right.
QString visualOrder(const QTextLayout& layout, const QString& text)
{
    QList<std::pair<double, QChar>> placed;
    for (int i = 0; i < text.size(); ++i)
        if (counts(text.at(i)))
            if (const double x = glyphX(layout, i); !std::isnan(x))
                placed.append({ x, text.at(i) });
    // Characters were gathered in reading order; sorting by x turns that into screen order. Those
    // at the same x keep their reading order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    for (const auto& [x, c] : placed)
        out += c;
    return out;
}

QString sortedLetters(const QString& order)
{
    // A fingerprint of which characters are there, whatever their order: "0001#1948" and
    // "1948#0001" both become "#00011489", while a text cut short gives another string.
    QString out = order;
    std::sort(out.begin(), out.end());
    return out;
}

QString nameOf(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className())
        + (w->objectName().isEmpty() ? QString() : QStringLiteral(" \"") + w->objectName() + QLatin1Char('"'));
}

QString labelText(const QLabel* label)
{
    const QString text = label->text();
    // The same test a label makes for AutoText, so that the tags of a rich text are not counted as
    // letters to be drawn.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The view's own way of filling in the options of its cells, reached from outside.
struct ViewOptions : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};

} // namespace

namespace LaidOut {

QList<Piece> drawnBy(QWidget* widget)
{
    DrawnTexts device(widget->size());
    // Empty flags leave out DrawChildren, so a child's text is not taken for the widget's own.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.pieces();
}

QList<Piece> drawnCell(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect rect = view->visualRect(index);
    // A cell the view gives no place, such as one under a collapsed branch, yields no pieces, and
    // fault then reports nothing.
    if (!rect.isValid() || rect.isEmpty())
        return {};
    QStyleOptionViewItem option;
    // initViewItemOption is protected; naming it through the derived ViewOptions gives a pointer
    // to the base's member. The call is virtual, so the view's own override still runs.
    const auto init = static_cast<void (QAbstractItemView::*)(QStyleOptionViewItem*) const>(
        &ViewOptions::initViewItemOption);
    (view->*init)(&option);
    // Set after the call above, which fills in the rectangle of the whole widget.
    option.rect = rect;
    // A cell may lie beyond the viewport, so the device grows to hold it: a cell at x 300, 100
    // wide, has right() 399 and needs a width of 400.
    DrawnTexts device(view->viewport()->size().expandedTo(QSize(rect.right() + 1, rect.bottom() + 1)));
    QPainter painter(&device);
    painter.setLayoutDirection(view->layoutDirection());
    view->itemDelegateForIndex(index)->paint(&painter, option, index);
    painter.end();
    return device.pieces();
}

QString drawnOrder(const QList<Piece>& pieces)
{
    QString out;
    for (const QList<Piece>& line : byLine(pieces)) {
        QString visual;
        for (const Piece& p : line) {
            QString letters;
            for (QChar c : p.text)
                if (counts(c))
                    letters += c;
            // The text of a right-to-left piece begins at its right edge, so it is reversed to
            // read from the left like the others.
            if (p.rightToLeft)
                std::reverse(letters.begin(), letters.end());
            visual += letters;
        }
        // Folded line by line, as in orderIn, so that runs ending one line and starting the next
        // stay two marks.
        out += collapsed(visual);
    }
    return out;
}

QString orderIn(const QString& text, Qt::LayoutDirection direction)
{
    QString out;
    for (const QString& line : linesOf(text)) {
        QTextLayout layout(line, QFont(QStringLiteral("DejaVu Sans"), 12));
        QTextOption option;
        // Set outright; otherwise the first strong letter could choose the direction.
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        // With wrapping off and this width, the single line takes in the whole text. Only the
        // order of the glyphs is used, not their distances.
        l.setLineWidth(100000);
        layout.endLayout();
        out += collapsed(visualOrder(layout, line));
    }
    return out;
}

bool mayTurn(const QString& text)
{
    // Left-to-right controls do not count: a Latin text with only U+200E in it gives false.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return isRightToLeft(c) || c.direction() == QChar::DirRLO || c.direction() == QChar::DirRLE
            || c.direction() == QChar::DirRLI || c.unicode() == 0x200F || c.unicode() == 0x061C;
    });
}

QString fault(const QString& text, const QList<Piece>& drawn, Qt::LayoutDirection direction)
{
    const QString seen = drawnOrder(drawn);
    const QString expected = orderIn(text, direction);
    // Cut short, scrolled, or wrapped onto more lines than the text has: the order cannot be told.
    if (sortedLetters(seen) != sortedLetters(expected) || byLine(drawn).size() != linesOf(text).size())
        return {};
    // Past this point the same characters stand in another order: "19481998#0001" seen for
    // "0001#19981948" is reported.
    if (seen == expected)
        return {};
    const QString visual = [&] {
        QString out;
        for (const QList<Piece>& line : byLine(drawn)) {
            if (!out.isEmpty())
                out += QStringLiteral(" / ");
            for (const Piece& p : line)
                out += p.text;
        }
        return out;
    }();
    return QStringLiteral("\"%1\" is not laid out %2: its letters and digits read \"%3\" as drawn (the pieces, left "
                          "to right: \"%4\"), \"%5\" in the window's direction (a right-to-left run as #)")
        .arg(text, direction == Qt::LeftToRight ? QStringLiteral("left to right") : QStringLiteral("right to left"),
            seen, visual, expected);
}

QStringList notInWindowDirection(QWidget* window, const QString& where, int* checked)
{
    QStringList faults;
    int looked = 0;
    const auto check = [&](QWidget* w, const QString& text, const QList<Piece>& drawn, const QString& what) {
        // Counted before the verdict, so texts whose order cannot be told are in the count too.
        // The direction used is that of the widget itself, which may differ from its window's.
        ++looked;
        if (const QString why = fault(text, drawn, w->layoutDirection()); !why.isEmpty())
            faults << where + QLatin1Char(' ') + nameOf(w) + what + QStringLiteral(": ") + why;
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren does not include the window itself.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Widgets on a hidden page or in a window not yet shown are passed over, so the window
        // must be shown first.
        if (!w->isVisible() || w->size().isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (const QString text = labelText(label); mayTurn(text))
                check(w, text, drawnBy(w), {});
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // A field being typed into shows what is typed as it is typed.
            if (line->echoMode() == QLineEdit::Normal && line->isReadOnly() && mayTurn(line->text()))
                check(w, line->text(), drawnBy(w), {});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(w)) {
            QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            // A lambda cannot name itself, so it is handed itself as `self` to go down a tree.
            const auto cells = [&](const QModelIndex& parent, auto&& self) -> void {
                // At most 200 rows under each parent are looked at, which bounds the work on a
                // long list.
                const int rows = std::min(model->rowCount(parent), 200);
                for (int row = 0; row < rows; ++row)
                    for (int column = 0; column < model->columnCount(parent); ++column) {
                        const QModelIndex index = model->index(row, column, parent);
                        if (column == 0 && model->hasChildren(index))
                            self(index, self);
                        const QString text = index.data(Qt::DisplayRole).toString();
                        if (mayTurn(text))
                            check(w, text, drawnCell(view, index),
                                QStringLiteral(" cell %1,%2").arg(row).arg(column));
                    }
            };
            cells(view->rootIndex(), cells);
        } else {
            // A text area the program fills (read-only): each of its paragraphs laid out on one line, as drawn.
            QTextDocument* document = nullptr;
            if (auto* edit = qobject_cast<QTextEdit*>(w); edit && edit->isReadOnly())
                document = edit->document();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && plain->isReadOnly())
                document = plain->document();
            if (!document)
                continue;
            int paragraph = 0;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++paragraph) {
                const QTextLayout* layout = block.layout();
                // No lines means not laid out yet, several mean wrapped; neither is compared or
                // counted, though the paragraph number still moves on.
                if (!mayTurn(block.text()) || !layout || layout->lineCount() != 1)
                    continue;
                ++looked;
                const QString seen = collapsed(visualOrder(*layout, block.text()));
                const QString expected = orderIn(block.text(), w->layoutDirection());
                if (seen != expected)
                    faults << where + QLatin1Char(' ') + nameOf(w) + QStringLiteral(" paragraph %1: \"%2\" reads \"%3\" "
                                                                                   "as laid out, \"%4\" in the "
                                                                                   "window's direction")
                                                                      .arg(paragraph)
                                                                      .arg(block.text(), seen, expected);
            }
        }
    }
    // Added to, not set, so one counter can run over several windows; the caller must start it at
    // a value.
    if (checked)
        *checked += looked;
    return faults;
}

} // namespace LaidOut
