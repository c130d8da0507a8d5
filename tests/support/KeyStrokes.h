#pragma once

// Keys struck as the window system delivers them: each is first offered to the shortcuts (the widget with the
// keyboard asked, as Qt asks it, whether it wants the key itself: a text field claims Ctrl+Z so), and pressed at the
// widget only when no shortcut took it. A key sent straight to a widget (pressKeyAt) never reaches a menu's
// shortcut.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

// Qt's own offer of a key to the shortcuts, which its test library makes for every key it types.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(
    QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods, const QString& text, bool autorep, ushort count);

// `key` struck at `target` (the widget with the keyboard, mostly) with `modifiers`; `text` is what it types.
inline void strikeKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
{
    if (text.isEmpty() && key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// `text` typed a character at a time, each at the widget with the keyboard when it is struck.
inline void strikeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        const char16_t upper = c.toUpper().unicode();
        int key = 0;
        if (upper >= u'A' && upper <= u'Z')
            key = Qt::Key_A + (upper - u'A');
        else if (c.isDigit() && c.unicode() <= u'9')
            key = Qt::Key_0 + (c.unicode() - u'0');
        else if (c == QLatin1Char(' '))
            key = Qt::Key_Space;
        strikeKey(focus, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

// The text a field shows, whatever kind it is (a line edit, a text area, a combo box's or a spin box's line), for
// what a key typed into it.
inline QString fieldText(const QWidget* field)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    return {};
}
