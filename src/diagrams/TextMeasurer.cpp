/*
 * Measures wrapped text in three ways behind one interface. DocumentTextMeasurer tries the cheaper
 * PlainTextLayout first and builds a QTextDocument when that declines the text.
 * CachingTextMeasurer stands in front of another measurer and keeps its plain text answers in
 * parts, each with its own lock, chosen by the key's hash. FixedTextMeasurer works by arithmetic
 * on character counts.
 */
#include "diagrams/TextMeasurer.h"

#include "diagrams/PlainTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Prepares a document to match PlainTextLayout: no margin, so that the height is the text's alone,
// and directions set after the text, since setPlainText() makes the blocks they apply to. The
// pointer returned is to the caller's own document.
QTextDocument* fillPlainDocument(QTextDocument& document, const QString& text, const QFont& font)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(text);
    PlainTextLayout::setParagraphDirections(document);
    return &document;
}
}

double DocumentTextMeasurer::heightOfText(const QString& text, const QFont& font, double width) const
{
    if (text.isEmpty())
        return 0;
    if (PlainTextLayout layout; layout.layOut(text, font, width, Qt::AlignLeft))
        return layout.height();
    QTextDocument document;
    // The document is this call's own: it is laid out in place, without the copy heightOfDocument() makes.
    return heightOfDocumentAtWidth(*fillPlainDocument(document, text, font), width);
}

namespace {
// Threads that share a cache mostly ask different parts of it, each behind a lock of its own.
constexpr int kCacheParts = 16;

// Everything that changes the layout: the font's family, style and size, the width and the text. Kept as values:
// the key is made for every question asked, most of them answered from the cache.
struct MeasureKey {
    QString text;
    QString family;
    double pointSize;
    double width;
    int style;
    bool operator==(const MeasureKey& o) const
    {
        return pointSize == o.pointSize && width == o.width && style == o.style && text == o.text
            && family == o.family;
    }
};

// Covers the same fields as operator==, since QHash needs equal keys to have equal hashes.
size_t qHash(const MeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.family, key.pointSize, key.width, key.style);
}

MeasureKey measureKey(const QString& text, const QFont& font, double width)
{
    // Style packs three facts into one number: bit 0 italic, bit 1 bold, the weight from bit 2 up.
    // An upright bold font of weight 700 gives 2 + 2800 = 2802.
    return {text, font.family(), font.pointSizeF(), width,
            int(font.italic()) | int(font.bold()) << 1 | font.weight() << 2};
}
}

// The mutex guards both maps, which fill and are emptied independently of each other.
struct CachingTextMeasurer::Part {
    QMutex mutex;
    QHash<MeasureKey, double> heights;
    QHash<MeasureKey, QList<QRectF>> lines;
};

// The capacity is split among the parts: 100000 / 16 allows 6250 entries in each map, and at least
// one however small the capacity. The measurer is held by reference and must outlive the cache.
CachingTextMeasurer::CachingTextMeasurer(const TextMeasurer& measurer, qsizetype capacity)
    : m_measurer(measurer)
    , m_capacity(std::max<qsizetype>(1, capacity / kCacheParts))
    , m_parts(std::make_unique<Part[]>(kCacheParts))
{
}

// Defined here, where Part is complete, because the unique_ptr has to destroy the array.
CachingTextMeasurer::~CachingTextMeasurer() = default;

CachingTextMeasurer::Part& CachingTextMeasurer::partFor(size_t hash) const
{
    // The hash is taken with the default seed, so every thread finds a given key in the same part.
    return m_parts[hash % kCacheParts];
}

double CachingTextMeasurer::heightOfText(const QString& text, const QFont& font, double width) const
{
    const MeasureKey key = measureKey(text, font, width);
    const size_t hash = qHash(key);
    Part& part = partFor(hash);
    {
        QMutexLocker lock(&part.mutex);
        // The value is copied out while the lock is held; afterwards another thread may clear the
        // map.
        if (const auto it = part.heights.constFind(key); it != part.heights.cend())
            return *it;
    }
    // Measured outside the lock: two threads may both measure a text, and both get the same answer.
    const double height = m_measurer.heightOfText(text, font, width);
    QMutexLocker lock(&part.mutex);
    // A full map is emptied whole instead of dropping single entries, which needs no record of
    // use; the next insert leaves it with one entry.
    if (part.heights.size() >= m_capacity)
        part.heights.clear();
    part.heights.insert(key, height);
    return height;
}

QList<QRectF> CachingTextMeasurer::centredLineRects(const QString& text, const QFont& font, double width) const
{
    const MeasureKey key = measureKey(text, font, width);
    const size_t hash = qHash(key);
    Part& part = partFor(hash);
    {
        QMutexLocker lock(&part.mutex);
        if (const auto it = part.lines.constFind(key); it != part.lines.cend())
            return *it;
    }
    const QList<QRectF> lines = m_measurer.centredLineRects(text, font, width);
    QMutexLocker lock(&part.mutex);
    if (part.lines.size() >= m_capacity)
        part.lines.clear();
    part.lines.insert(key, lines);
    return lines;
}

double DocumentTextMeasurer::heightOfDocument(const QTextDocument& document, double width) const
{
    if (document.isEmpty())
        return 0;
    // Layout changes the document's width; measure a clone so that callers can pass the document they draw.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Widths below 1 are raised to 1, because a negative text width tells a QTextDocument not to
    // wrap.
    copy->setTextWidth(std::max(1.0, width));
    return copy->documentLayout()->documentSize().height();
}

// Leaves the caller's document with the new text width, so it suits documents that are not drawn
// afterwards.
double DocumentTextMeasurer::heightOfDocumentAtWidth(QTextDocument& document, double width) const
{
    if (document.isEmpty())
        return 0;
    document.setTextWidth(std::max(1.0, width));
    return document.documentLayout()->documentSize().height();
}

QList<QRectF> DocumentTextMeasurer::centredLineRects(const QString& text, const QFont& font, double width) const
{
    QList<QRectF> out;
    if (text.isEmpty())
        return out;
    // Lines are placed within their paragraph, so the paragraph's top is added to get positions in
    // the whole text.
    if (PlainTextLayout().layOut(text, font, width, Qt::AlignHCenter, {}, [&out](const QTextLine& line, double top) {
            out << line.naturalTextRect().translated(0, top);
        }))
        return out;
    // A layout that failed part way may already have added rectangles, which would otherwise
    // appear twice.
    out.clear();
    QTextDocument document;
    fillPlainDocument(document, text, font);
    QTextOption option = document.defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document.setDefaultTextOption(option);
    document.setTextWidth(std::max(1.0, width));
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        // Line rectangles are relative to their block, hence the shift by the block's corner.
        const QPointF at = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < lines->lineCount(); ++i)
            out << lines->lineAt(i).naturalTextRect().translated(at);
    }
    return out;
}

const DocumentTextMeasurer& DocumentTextMeasurer::shared()
{
    // Built on the first call; C++ makes that initialisation safe when several threads arrive
    // together.
    static const DocumentTextMeasurer measurer;
    return measurer;
}

int FixedTextMeasurer::lineCount(const QString& text, double pointSize, double width) const
{
    if (text.isEmpty())
        return 0;
    const double charWidth = m_charWidthFactor * pointSize;
    int lines = 0;
    for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r|\\x2029")))) {
        const double needed = paragraph.size() * charWidth;
        // With factor 0.5 and size 12 a character is 6 wide: at width 60, 40 characters need
        // exactly 4 lines and 41 need 5. The 1e-9 keeps a rounding error from pushing an exact fit
        // onto another line, and an empty paragraph still takes one.
        lines += std::max(1, int(std::ceil(needed / std::max(1.0, width) - 1e-9)));
    }
    return lines;
}

double FixedTextMeasurer::heightOfText(const QString& text, const QFont& font, double width) const
{
    // QFont reports a point size of -1 when its size was set in pixels; 12 is used then. Five
    // lines at 12 and factor 1.2 come to 72.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    return lineCount(text, size, width) * m_lineHeightFactor * size;
}

double FixedTextMeasurer::heightOfDocument(const QTextDocument& document, double width) const
{
    // Only the plain text and the default font count; fonts set on parts of the document make no
    // difference.
    return heightOfText(document.toPlainText(), document.defaultFont(), width);
}
