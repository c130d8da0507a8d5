/*
 * Draws notes cells in table rows that may be taller than one line, and makes and places the
 * editors for them. The positions derive from the line height the caller passes in, and painting
 * and editing share the same side margin and first-line offset, so the text does not jump when an
 * edit starts. An editor is created, then filled, then placed; filling tells the two kinds apart
 * by their class, while placing relies on the caller passing the same `notes` flag as at creation.
 */
#include "editor/ui/NotesCell.h"

#include "shell/SpellChecker.h"
#include "shell/ui/SpellCheckHighlighter.h"
#include "shell/ui/ThemeIcon.h"

#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <QTextOption>
#include <QTextEdit>

namespace {
// The editor's text placed where the cell draws it.
class NotesCellEditor : public QTextEdit {
public:
    // A subclass is needed because setViewportMargins() is protected. The document's own margin is
    // set to 0 in createEditor(), so these margins alone place the text.
    NotesCellEditor(QWidget* parent, int top)
        : QTextEdit(parent)
    {
        setViewportMargins(NotesCell::kCellMargin, top, NotesCell::kCellMargin, 0);
    }
};
}

QRect NotesCell::firstLine(const QRect& cell, long lineHeight)
{
    QRect r = cell;
    // A line height of 17 gives a band of 20 pixels; a cell only 12 high keeps its 12.
    r.setHeight(std::min<int>(cell.height(), int(lineHeight) + kRowPadding));
    return r;
}

void NotesCell::paintButtonIcon(QPainter* painter, const QRect& cell, long lineHeight, const QString& iconName)
{
    const QRect band = firstLine(cell, lineHeight);
    // Leaves a pixel free on each side: a band 20 high and 40 wide gives min(16, 18, 38) = 16, one
    // 10 high gives 8, and one 2 high gives 0, so nothing is drawn.
    const int side = std::min({16, band.height() - 2, band.width() - 2});
    if (side <= 0)
        return;
    // QRect::center() rounds down for an even size, hence the + 1: in a band of 20 starting at 0
    // the centre is 9, so a 16-pixel icon starts at 2 and leaves 2 pixels at either end.
    const QRect icon(band.center().x() - side / 2 + 1, band.center().y() - side / 2 + 1, side, side);
    themeIcon(iconName).paint(painter, icon);
}

int NotesCell::textTop(const QFont& font, long lineHeight)
{
    // Centres one line of the font in the band: line height 17 and font height 16 give (17 + 3 -
    // 16) / 2 = 2. A font taller than the band would give a negative offset and starts at 0
    // instead.
    return std::max(0, (int(lineHeight) + kRowPadding - QFontMetrics(font).height()) / 2);
}

void NotesCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QString& text, const QColor& colour,
    bool inFull, long lineHeight)
{
    const QRect cell = option.rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
    // The clip, font, pen and translation set below must not leak into the next cell drawn with
    // this painter, so restore() has to be reached on both paths.
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    if (inFull) {
        // Laid out as the row's height was measured.
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(option.font);
        // In the table's direction, as every other cell, whatever the first letter of the notes.
        QTextOption direction = document.defaultTextOption();
        direction.setTextDirection(option.direction);
        document.setDefaultTextOption(direction);
        document.setPlainText(text);
        // A column 5 pixels wide leaves 5 - 6 = -1 here, which QTextDocument takes as "do not
        // wrap"; the minimum of 1 prevents that.
        document.setTextWidth(std::max(1, cell.width()));
        painter->translate(cell.left(), cell.top() + textTop(option.font, lineHeight));
        QAbstractTextDocumentLayout::PaintContext context;
        // The document layout takes its text colour from this palette, not from the painter's pen.
        context.palette.setColor(QPalette::Text, colour);
        context.clip = QRectF(0, 0, cell.width(), cell.height());
        document.documentLayout()->draw(painter, context);
    } else {
        QString line = text;
        for (QChar& c : line)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u' ';
        const QRect band = firstLine(cell, lineHeight);
        painter->setPen(colour);
        painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            option.fontMetrics.elidedText(line, Qt::ElideRight, band.width()));
    }
    painter->restore();
}

QWidget* NotesCell::createEditor(
    QWidget* parent, const QFont& font, long lineHeight, bool notes, std::function<void(QWidget*)> changed)
{
    if (!notes) {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setFont(font);
        // textEdited, unlike textChanged, is not emitted by setText(), so filling the editor does
        // not count as typing.
        QObject::connect(line, &QLineEdit::textEdited, line, [line, changed] {
            if (changed)
                changed(line);
        });
        return line;
    }
    auto* edit = new NotesCellEditor(parent, textTop(font, lineHeight));
    edit->setAcceptRichText(false);
    edit->setFrameShape(QFrame::NoFrame);
    // A scroll bar would take width from the text and wrap it differently from the drawn cell.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(false);
    edit->setFont(font);
    edit->document()->setDocumentMargin(0);
    SpellCheckHighlighter::attach(edit, SpellChecker::shared());
    QObject::connect(edit, &QTextEdit::textChanged, edit, [edit, changed] {
        if (changed)
            changed(edit);
    });
    return edit;
}

void NotesCell::setEditorData(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        line->end(false);
    } else if (auto* notes = qobject_cast<QTextEdit*>(editor)) {
        // QTextEdit has no signal for typing alone: textChanged also follows setPlainText(), so it
        // is held back while the stored text is filled in.
        const QSignalBlocker quiet(notes);
        notes->setPlainText(text);
        notes->moveCursor(QTextCursor::End);
    }
}

void NotesCell::placeEditor(QWidget* editor, const QRect& cell, bool notes, long lineHeight)
{
    // The notes editor gets the cell with its side margins included, since it adds those itself.
    editor->setGeometry(notes ? cell : firstLine(cell, lineHeight));
}
