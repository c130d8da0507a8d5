#include "diagrams/TextMeasurer.h"

#include <QFont>
#include <QTextDocument>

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
