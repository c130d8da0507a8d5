#pragma once

#include <QList>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

// A plain text laid out as a QTextDocument of it lays it out, without the document: each paragraph (the text
// between line feeds) a layout of its own, its lines wrapped at the width, leading included, and stacked, each as
// high as its line. Measured and drawn, it gives the document's heights, lines and pixels. Making a document (its
// formats, its frame, the fonts it resolves against the application's, behind one lock for every thread) costs
// more than laying out a name, and the web pages' diagrams measure and draw hundreds of thousands of them.
//
//   PlainTextLayout text;
//   if (text.layOut(name, font, width, Qt::AlignHCenter)) { text.height(); painter.translate(at); text.draw(painter); }
//   else ... a document lays it out
class PlainTextLayout {
public:
    // The formats of the paragraph that starts at `from` in the text and holds `length` characters.
    using Formats = std::function<QList<QTextLayout::FormatRange>(qsizetype from, qsizetype length)>;

    // False for a text a document lays out its own way: breaks other than line feeds (carriage returns,
    // paragraph separators, tabs) or a line wider than `width`. Each line is given to `eachLine` (when set) with
    // its paragraph's top as it is laid out, so it may have been given some lines of a text that then fails.
    bool layOut(const QString& text, const QFont& font, double width, Qt::Alignment alignment,
                const Formats& formats = {},
                const std::function<void(const QTextLine& line, double top)>& eachLine = {});
    double height() const { return m_height; }
    // Draws the paragraphs with the text's top left at the painter's origin.
    void draw(QPainter& painter) const;

    // Gives each paragraph of a document of plain text the direction a layout of the paragraph takes: that of its
    // first letter outside isolates. A document left to itself also reads the letters inside them, so a line that
    // starts with an isolated Hebrew name would run right to left and show the years after the name as
    // "1900 - 1845"; with this a document draws such a line as the layout does.
    static void setParagraphDirections(QTextDocument& document);

private:
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    std::vector<double> m_tops;
    double m_height = 0;
};
