#include "diagrams/TextMeasurer.h"

#include <QFont>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

TEST(TextMeasurer, FixedMetricsWrapEachParagraph)
{
    const FixedTextMeasurer m; // 0.5 × size per character, 1.2 × size per line
    QFont font;
    font.setPointSizeF(10);
    EXPECT_EQ(m.heightOfText(QString(), font, 100), 0);
    EXPECT_DOUBLE_EQ(m.heightOfText(QStringLiteral("abcd"), font, 100), 12);       // 20 points wide: one line
    EXPECT_DOUBLE_EQ(m.heightOfText(QString(20, QLatin1Char('x')), font, 100), 12); // exactly the width
    EXPECT_DOUBLE_EQ(m.heightOfText(QString(21, QLatin1Char('x')), font, 100), 24);
    EXPECT_DOUBLE_EQ(m.heightOfText(QStringLiteral("a\n\nb"), font, 100), 36); // an empty paragraph is a line
}

TEST(TextMeasurer, QtLayoutGrowsWithLinesAndShrinksWithWidth)
{
    const DocumentTextMeasurer& m = DocumentTextMeasurer::shared();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(12);
    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const double wide = m.heightOfText(words, font, 2000);
    EXPECT_GT(wide, 0);
    EXPECT_GT(m.heightOfText(words, font, 60), 2 * wide);
    EXPECT_GT(m.heightOfText(QStringLiteral("a\nb"), font, 2000), 1.5 * m.heightOfText(QStringLiteral("a"), font, 2000));

    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(words);
    EXPECT_DOUBLE_EQ(m.heightOfDocument(document, 60), m.heightOfText(words, font, 60));
    EXPECT_EQ(document.textWidth(), -1); // the caller's document is left as it was
}

// The measurer lays plain texts out without a document; what it answers must be what a document of the text, drawn
// in the diagrams, takes: the same height and the same centred lines, for every kind of break and wrap.
TEST(TextMeasurer, PlainTextMeasuresAsItsDocumentLaysItOut)
{
    const DocumentTextMeasurer& m = DocumentTextMeasurer::shared();
    const QStringList texts = {
        QStringLiteral("Ann Brown"),
        QStringLiteral("\u2642 Jan Roberts\n1775 - 1856\n m.1793"), // the gender symbol comes from another font
        QStringLiteral("a\n\nb"),                                    // an empty paragraph
        QStringLiteral("trailing break\n"),
        QStringLiteral("\n"),
        QStringLiteral("Wolfeschlegelsteinhausenbergerdorff"),         // wider than the box: broken anywhere
        QStringLiteral("one two\u2028three"),                         // a line separator inside a paragraph
        QStringLiteral("Zo\u00eb \u0645\u062d\u0645\u062f \u5f20\u4f1f"), // mixed scripts and directions
        QStringLiteral("a\r\nb\rc\u2029d\te"),                       // breaks a document makes of other characters
        QStringLiteral("  spaced   out  "),
    };
    for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Serif")})
        for (const double size : {5.25, 9.0, 12.0})
            for (const bool italic : {false, true})
                for (const double width : {0.5, 18.0, 61.25, 400.0})
                    for (const QString& text : texts) {
                        QFont font(family);
                        font.setPointSizeF(size);
                        font.setItalic(italic);
                        QTextDocument document;
                        document.setDocumentMargin(0);
                        document.setDefaultFont(font);
                        document.setPlainText(text);
                        QTextOption centred = document.defaultTextOption();
                        centred.setAlignment(Qt::AlignHCenter);
                        document.setDefaultTextOption(centred);
                        document.setTextWidth(std::max(1.0, width));
                        const double height = document.size().height(); // lays it out
                        QList<QRectF> lines;
                        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                            for (int i = 0; i < block.layout()->lineCount(); ++i)
                                lines << block.layout()->lineAt(i).naturalTextRect().translated(
                                    document.documentLayout()->blockBoundingRect(block).topLeft());
                        const QString at = QStringLiteral("%1 %2 %3 %4: %5")
                                               .arg(family).arg(size).arg(italic).arg(width).arg(text);
                        EXPECT_EQ(m.heightOfText(text, font, width), height) << qPrintable(at);
                        EXPECT_EQ(m.centredLineRects(text, font, width), lines) << qPrintable(at);
                    }
}

TEST(TextMeasurer, ACacheSharedByThreadsAnswersAsTheLayoutDoes)
{
    const DocumentTextMeasurer& direct = DocumentTextMeasurer::shared();
    const CachingTextMeasurer cached(direct, 64); // small: parts fill and start afresh while the threads ask
    struct Case {
        QString text;
        double size;
        double width;
        bool bold;
    };
    QList<Case> cases;
    for (const QString& text : {QStringLiteral("Ann Brown\n(1860 - 1935)"), QStringLiteral("Bridget Kelly"),
                                QStringLiteral("one two three four five six seven eight nine ten")})
        for (const double size : {7.0, 10.0, 12.5})
            for (const double width : {40.0, 95.5, 400.0})
                for (const bool bold : {false, true})
                    cases.append({text, size, width, bold});
    const auto fontOf = [](const Case& c) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(c.size);
        font.setBold(c.bold);
        return font;
    };
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (qsizetype i = 0; i < cases.size(); ++i) {
                    const Case& c = cases[(i * 7 + t) % cases.size()];
                    const QFont font = fontOf(c);
                    if (cached.heightOfText(c.text, font, c.width) != direct.heightOfText(c.text, font, c.width)
                        || cached.centredLineRects(c.text, font, c.width)
                               != direct.centredLineRects(c.text, font, c.width))
                        ++wrong;
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // Another style or width is another answer, never the one remembered for the first.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(12);
    const QString words = cases.last().text;
    const double plain = cached.heightOfText(words, font, 60);
    font.setPointSizeF(6);
    EXPECT_LT(cached.heightOfText(words, font, 60), plain);
    font.setPointSizeF(12);
    EXPECT_LT(cached.heightOfText(words, font, 2000), plain);
}
