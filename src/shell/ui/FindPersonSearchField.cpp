#include "shell/ui/FindPersonSearchField.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

FindPersonSearchField::FindPersonSearchField(QWidget* parent)
    : QLineEdit(parent)
{
}

QSize FindPersonSearchField::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    // The line edit's own hint is room for 17 'x'; the prompt takes the place of that text.
    const QFontMetrics metrics = fontMetrics();
    const int extra = metrics.horizontalAdvance(placeholderText() + QStringLiteral("  "))
        - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    hint.rwidth() += std::max(0, extra);
    return hint;
}

void FindPersonSearchField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (didBecomeFirstResponder)
        didBecomeFirstResponder();
}

void FindPersonSearchField::searchDone()
{
    m_searchBegan = text();
    keepTypingAsOneStep();
}

void FindPersonSearchField::keepTypingAsOneStep()
{
    const QString typed = text();
    const int cursor = cursorPosition();
    // Nobody is told: the text is the same before and after.
    const QSignalBlocker quiet(this);
    // Setting the text forgets every step; putting the typed text in place of the whole then makes the one.
    setText(m_searchBegan);
    if (typed != m_searchBegan) {
        selectAll();
        insert(typed);
    }
    setCursorPosition(cursor);
}

void FindPersonSearchField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && escapePressed) {
        escapePressed();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && downPressed) {
        downPressed();
        event->accept();
        return;
    }
    // Typing however it came (a paste, the clear button) is one step by the time the key asks for it back.
    if (event->matches(QKeySequence::Undo) && !isRedoAvailable()) {
        keepTypingAsOneStep();
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    if (text() != before)
        keepTypingAsOneStep();
}

void FindPersonSearchField::mousePressEvent(QMouseEvent* event)
{
    // The first click reaches focusInEvent; a click into the field that already has the keyboard comes here.
    const bool hadFocus = hasFocus();
    QLineEdit::mousePressEvent(event);
    if (hadFocus && didBecomeFirstResponder)
        didBecomeFirstResponder();
}
