#include "diagrams/PlainTextLayout.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {
QImage canvas()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
}

// Drawn without a document, a text must come out pixel for pixel as its document draws it (its paragraphs set in
// the layout's directions): the diagrams' images are published and compared file by file.
TEST(PlainTextLayout, DrawsAsItsDocumentDraws)
{
    const QStringList texts = {
        QStringLiteral("\u2642 Jan Roberts\n1775 - 1856\n m.1793"),
        QStringLiteral("a\n\nb\n"),
        QStringLiteral("Zo\u00eb \u0645\u062d\u0645\u062f \u5f20\u4f1f one two three"),
        QStringLiteral("Ann Brown"),
        // An isolated right-to-left name leaves its line left to right: the years after it read "1845 - 1900".
        QStringLiteral("\u2068\u05e9\u05dc\u05d5\u05dd \u05db\u05d4\u05df\u2069 1845\u00a0-\u00a01900\n"
                       "\u2640 \u2068\u0641\u0627\u0637\u0645\u0629\u2069\n1849\u00a0-\u00a01871"),
        // A line that starts right to left outside an isolate runs right to left.
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd 1845 Cohen\nAnn \u05db\u05d4\u05df"),
    };
    for (const double size : {5.25, 9.0, 11.5})
        for (const double width : {60.0, 150.0})
            for (const QString& text : texts) {
                QFont font(QStringLiteral("Liberation Sans"));
                font.setPointSizeF(size);
                QTextCharFormat format;
                format.setFont(font);
                format.setForeground(QColor(20, 40, 200));

                QTextDocument document;
                document.setDocumentMargin(0);
                document.setDefaultFont(font);
                document.setTextWidth(width);
                QTextCursor cursor(&document);
                QTextBlockFormat block;
                block.setAlignment(Qt::AlignHCenter);
                cursor.setBlockFormat(block);
                cursor.insertText(text, format);
                PlainTextLayout::setParagraphDirections(document);
                QImage expected = canvas();
                {
                    QPainter painter(&expected);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.translate(3.5, 2.25);
                    document.drawContents(&painter);
                }

                PlainTextLayout layout;
                const bool laidOut = layout.layOut(text, font, width, Qt::AlignHCenter, [&](qsizetype, qsizetype n) {
                    return QList<QTextLayout::FormatRange> {{0, int(n), format}};
                });
                const QString at = QStringLiteral("%1 %2: %3").arg(size).arg(width).arg(text);
                if (!laidOut)
                    continue; // a line wider than the box: the document draws it
                EXPECT_EQ(layout.height(), document.size().height()) << qPrintable(at);
                QImage drawn = canvas();
                {
                    QPainter painter(&drawn);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.translate(3.5, 2.25);
                    layout.draw(painter);
                }
                EXPECT_TRUE(drawn == expected) << qPrintable(at);
            }
}

TEST(PlainTextLayout, LeavesToADocumentWhatOnlyADocumentLaysOut)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    PlainTextLayout layout;
    for (const QString& text : {QStringLiteral("a\r\nb"), QStringLiteral("a\tb"), QStringLiteral("a\u2029b")})
        EXPECT_FALSE(layout.layOut(text, font, 40, Qt::AlignLeft)) << qPrintable(text);
    EXPECT_FALSE(layout.layOut(QStringLiteral("W"), font, 2, Qt::AlignLeft)); // no room for one letter
    EXPECT_TRUE(layout.layOut(QStringLiteral("Ann\nBrown"), font, 40, Qt::AlignLeft));
}
