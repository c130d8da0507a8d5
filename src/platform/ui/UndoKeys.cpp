#include "platform/ui/UndoKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// The field the keyboard types into when `focus` has it: itself, or the line of an editable combo box or a spin
// box; null for a widget that types no text.
const QWidget* textField(const QWidget* focus)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<const QAbstractSpinBox*>(focus))
        return focus->findChild<const QLineEdit*>();
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}
}

void UndoKeys::install()
{
    installOnce<UndoKeys>();
}

bool UndoKeys::hasOwnStep(const QWidget* focus, bool redo)
{
    const QWidget* field = textField(focus);
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return !line->isReadOnly() && (redo ? line->isRedoAvailable() : line->isUndoAvailable());
    const QTextDocument* document = nullptr;
    bool readOnly = true;
    if (const auto* text = qobject_cast<const QTextEdit*>(field)) {
        document = text->document();
        readOnly = text->isReadOnly();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field)) {
        document = plain->document();
        readOnly = plain->isReadOnly();
    }
    return document && !readOnly && (redo ? document->isRedoAvailable() : document->isUndoAvailable());
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Before a key press that a shortcut may take, the widget with the keyboard and then its parents are asked
    // whether they want the key themselves (a combo box answers for its line): a text field's answer is yes only
    // while it has a step of its own.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    if (!undo && !key->matches(QKeySequence::Redo))
        return false;
    const QWidget* focus = QApplication::focusWidget();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !focus || (widget != focus && !widget->isAncestorOf(focus)) || !textField(focus)
        || hasOwnStep(focus, !undo))
        return false;
    key->ignore();
    return true;
}
