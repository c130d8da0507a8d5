/*
 * Underlines misspelled words in a text view, steps through them on command and puts suggestions
 * into the view's context menu. A view carries one highlighter, a child of the view that is found
 * again through a property set on it, so attaching again makes no second one. Each path asks a
 * checker for ranges anew and stores none, so positions are those of the text at that moment:
 * offsets within a paragraph for the underlines and the menu, within the whole text for the
 * command.
 */
#include "shell/ui/SpellCheckHighlighter.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "shell/SpellChecker.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {
constexpr int kMaxSuggestions = 8;
const char* const kHighlighterProperty = "kinloomSpellCheckHighlighter";
}

SpellCheckHighlighter::SpellCheckHighlighter(QTextEdit* edit, const SpellChecker& checker)
    : QSyntaxHighlighter(edit->document())
    , m_edit(edit)
    , m_checker(checker)
{
    setParent(edit); // lives as long as the view, whatever document it shows later
    setDocument(edit->document());
    // A scroll area's context menu events arrive at its viewport, so the filter goes there and not
    // on the view.
    edit->viewport()->installEventFilter(this);
    edit->setProperty(kHighlighterProperty, QVariant::fromValue<QObject*>(this));
}

SpellCheckHighlighter* SpellCheckHighlighter::attach(QTextEdit* edit, const SpellChecker& checker)
{
    // Without the property, on a view not yet attached, the value is a null pointer and a
    // highlighter is made below.
    if (auto* existing = qobject_cast<SpellCheckHighlighter*>(edit->property(kHighlighterProperty).value<QObject*>())) {
        if (existing->document() != edit->document())
            existing->setDocument(edit->document());
        return existing;
    }
    return new SpellCheckHighlighter(edit, checker);
}

bool SpellCheckHighlighter::checkSpelling(QTextEdit* edit) { return checkSpelling(edit, SpellChecker::shared()); }

bool SpellCheckHighlighter::checkSpelling(QTextEdit* edit, const SpellChecker& checker)
{
    if (!edit)
        return false;
    if (!checker.isAvailable()) {
        DisplayAlert(
            AlertStyle::Warning, LocalizedString(QStringLiteral("SpellCheckNotAvailable")).arg(checker.language()));
        return false;
    }
    attach(edit, checker)->rehighlight();
    // A paragraph break is one character in the plain text and in the document alike, so the
    // ranges serve as cursor positions.
    const QString text = edit->toPlainText();
    const QList<SpellChecker::Range> wrong = checker.misspelled(text);
    if (wrong.isEmpty())
        return false;
    // Starting at the selection's end makes a repeated command move on: with words at 4 to 8 and
    // 20 to 25 and the first selected, the search starts at 8 and takes 20; from 25 none follows
    // and the first word stays chosen. This relies on ranges in ascending order.
    const int from = edit->textCursor().selectionEnd();
    SpellChecker::Range next = wrong.first();
    for (const SpellChecker::Range& r : wrong)
        if (r.start >= from) {
            next = r;
            break;
        }
    QTextCursor cursor(edit->document());
    cursor.setPosition(next.start);
    cursor.setPosition(next.start + next.length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    return true;
}

void SpellCheckHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    for (const SpellChecker::Range& r : m_checker.misspelled(text))
        setFormat(r.start, r.length, format);
}

bool SpellCheckHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || watched != m_edit->viewport())
        return QSyntaxHighlighter::eventFilter(watched, event);
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QTextCursor cursor = m_edit->cursorForPosition(menuEvent->pos());
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    std::unique_ptr<QMenu> menu(m_edit->createStandardContextMenu(menuEvent->pos()));
    // Additions all go before this one entry, which keeps the suggestions in the checker's order.
    QAction* first = menu->actions().value(0);
    for (const SpellChecker::Range& r : m_checker.misspelled(block.text())) {
        // Both ends count: a word at offset 3 of length 4 is met from 3 to 7, so a pointer just
        // behind its last letter finds it.
        if (inBlock < r.start || inBlock > r.start + r.length)
            continue;
        const QStringList suggestions = m_checker.suggestions(block.text().mid(r.start, r.length));
        const int wordStart = block.position() + r.start;
        const int wordLength = r.length;
        if (suggestions.isEmpty()) {
            QAction* none = new QAction(LocalizedString(QStringLiteral("NoSpellingSuggestions")), menu.get());
            none->setEnabled(false);
            menu->insertAction(first, none);
        }
        for (const QString& s : suggestions.mid(0, kMaxSuggestions)) {
            QAction* action = new QAction(s, menu.get());
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            QObject::connect(action, &QAction::triggered, m_edit, [edit = m_edit, wordStart, wordLength, s] {
                QTextCursor replace(edit->document());
                replace.setPosition(wordStart);
                replace.setPosition(wordStart + wordLength, QTextCursor::KeepAnchor);
                replace.insertText(s);
            });
            menu->insertAction(first, action);
        }
        menu->insertSeparator(first);
        break;
    }
    menu->exec(menuEvent->globalPos());
    // Marks the event as handled, or the view would open its standard menu as well.
    return true;
}
