#pragma once

// Whether a text reads in the order it is written once Qt has laid it out: the x of each letter and digit of a part
// of it, as Qt places the glyphs on the line, grows from one to the next. Right-to-left text among left-to-right
// text is reordered by the bidirectional algorithm; this sees the order a reader sees, not the characters stored.
//
//   EXPECT_TRUE(ReadingOrder::readsInOrder(window->windowTitle(), "(1918 - 1946)"));
//   EXPECT_TRUE(ReadingOrder::readsInOrder(*block.layout(), block.text(), "(1918 - 1946)"));

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ReadingOrder {

// Names that turn the text after them around unless a window keeps them to themselves: two right-to-left ones
// and one holding a stray right-to-left override.
struct Name {
    const char* what;
    QString name;
};
inline const Name kNames[] = {
    { "Hebrew", QStringLiteral("\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF") },
    { "Arabic", QStringLiteral("\u0623\u062D\u0645\u062F \u062D\u0633\u0646") },
    { "override", QStringLiteral("Evil\u202Egnp.exe Override") },
};

// The direction a text block or a title bar takes from the first strong letter it meets, inside an isolate or
// not (QTextBlock::textDirection's rule); left to right without one.
inline Qt::LayoutDirection firstStrongDirection(const QString& text)
{
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirL)
            return Qt::LeftToRight;
        if (d == QChar::DirR || d == QChar::DirAL)
            return Qt::RightToLeft;
    }
    return Qt::LeftToRight;
}

// The x of the glyph for character `i` of a laid-out one-line layout; negative when it has none.
inline double glyphX(const QTextLayout& layout, int i)
{
    const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
    for (const QGlyphRun& run : runs)
        if (!run.positions().isEmpty())
            return run.positions().first().x();
    return -1;
}

// The letters and digits of `text` left to right as laid out, for messages.
inline QString visualText(const QTextLayout& layout, const QString& text)
{
    std::multimap<double, QChar> placed;
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i).isLetterOrNumber() || text.at(i).isPunct())
            placed.emplace(glyphX(layout, i), text.at(i));
    QString out;
    for (const auto& [x, c] : placed)
        out += c;
    return out;
}

// Each occurrence of `part` in `text`, laid out in `layout` on one line: its letters and digits left to right as
// written.
inline ::testing::AssertionResult readsInOrder(const QTextLayout& layout, const QString& text, const QString& part)
{
    qsizetype from = text.indexOf(part);
    if (from < 0)
        return ::testing::AssertionFailure()
            << "\"" << part.toStdString() << "\" is not in \"" << text.toStdString() << "\"";
    for (; from >= 0; from = text.indexOf(part, from + 1)) {
        double last = -1e9;
        for (qsizetype i = from; i < from + part.size(); ++i) {
            if (!text.at(i).isLetterOrNumber())
                continue;
            // Letters a ligature joins ("fi") share one glyph and so one x: only a step back is out of order.
            const double x = glyphX(layout, int(i));
            if (x < last)
                return ::testing::AssertionFailure()
                    << "\"" << part.toStdString() << "\" does not read left to right in \"" << text.toStdString()
                    << "\": laid out as \"" << visualText(layout, text).toStdString() << "\"";
            last = x;
        }
    }
    return ::testing::AssertionSuccess();
}

// `layout` holding `text` on one line in `direction`, as a widget, a text block or a title bar lays it out.
inline void layOut(QTextLayout& layout, Qt::LayoutDirection direction)
{
    layout.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
}

// `text` laid out on one line in `direction`.
inline ::testing::AssertionResult readsInOrder(const QString& text, const QString& part, Qt::LayoutDirection direction)
{
    QTextLayout layout(text);
    layOut(layout, direction);
    return readsInOrder(layout, text, part);
}

// Whether the characters of `text` from `after` on (its first letter or digit) stand right of every letter and
// digit of text[from, end), laid out on one line in `direction`: a name followed by the rest of a sentence.
inline ::testing::AssertionResult followsInOrder(
    const QString& text, qsizetype from, qsizetype end, qsizetype after, Qt::LayoutDirection direction)
{
    QTextLayout layout(text);
    layOut(layout, direction);
    double right = -1e9;
    for (qsizetype i = from; i < end; ++i)
        if (text.at(i).isLetterOrNumber())
            right = std::max(right, glyphX(layout, int(i)));
    while (after < text.size() && !text.at(after).isLetterOrNumber())
        ++after;
    if (after >= text.size() || glyphX(layout, int(after)) > right)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text.mid(after).toStdString() << "\" stands before \""
                                         << text.mid(from, end - from).toStdString() << "\" in \""
                                         << text.toStdString() << "\": laid out as \""
                                         << visualText(layout, text).toStdString() << "\"";
}

// The same in the program's left-to-right direction (a widget's) and in the direction the first strong letter
// gives (a text block's, a title bar's): both must keep `part` in order.
inline ::testing::AssertionResult readsInOrder(const QString& text, const QString& part)
{
    if (::testing::AssertionResult r = readsInOrder(text, part, Qt::LeftToRight); !r)
        return r << " (left to right)";
    if (::testing::AssertionResult r = readsInOrder(text, part, firstStrongDirection(text)); !r)
        return r << " (in the direction of its first strong letter)";
    return ::testing::AssertionSuccess();
}

// Every line of `text` that holds `part` (a message of several lines, a report) reads it in order; there is one.
inline ::testing::AssertionResult linesReadInOrder(const QString& text, const QString& part)
{
    const QStringList lines = text.split(u'\n').filter(part);
    if (lines.isEmpty())
        return ::testing::AssertionFailure() << "\"" << part.toStdString() << "\" is not in \"" << text.toStdString()
                                             << "\"";
    for (const QString& line : lines)
        if (::testing::AssertionResult r = readsInOrder(line, part); !r)
            return r;
    return ::testing::AssertionSuccess();
}

} // namespace ReadingOrder
