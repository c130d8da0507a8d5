#include "platform/ui/WindowKeys.h"

#include "platform/ui/EveryObject.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// The field the keyboard types into when `focus` has it: itself, or the line of an editable combo box or a spin
// box; null for a widget that types no text. The keyboard may be in a web page's view, of a library that keeps its
// classes to itself.
SEES_EVERY_OBJECT const QWidget* textField(const QWidget* focus)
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

WindowKeys::DatabaseUndo& databaseUndo()
{
    static WindowKeys::DatabaseUndo undo;
    return undo;
}

// What each window that asked for it does with the keys, for as long as it lives.
template <class Function> QHash<const QWidget*, Function>& perWindow()
{
    static QHash<const QWidget*, Function> functions;
    return functions;
}
template <class Function> void setPerWindow(QWidget* window, Function function)
{
    if (!window)
        return;
    if (!perWindow<Function>().contains(window))
        QObject::connect(window, &QObject::destroyed, qApp, [window] { perWindow<Function>().remove(window); });
    perWindow<Function>().insert(window, std::move(function));
}
using OwnSteps = std::function<void(bool redo)>;

// A window of a kind Qt makes ready (a question, a file, a colour, a font, a printer, a progress) asks one thing of
// its own: no step of the database is taken back from inside it. The program's windows are classes of its own, or
// plain dialogs and widgets it lays out itself.
SEES_EVERY_OBJECT bool isQtsOwnDialog(const QWidget* window)
{
    const QMetaObject* kind = window->metaObject();
    const char* name = kind->className();
    return name[0] == 'Q' && QChar::isUpper(char16_t(name[1])) && kind != &QDialog::staticMetaObject
        && kind != &QWidget::staticMetaObject;
}

// Alt, or Alt and Shift, with a key that would type a character: nothing the user types, a command.
bool isAltLetter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const QString text = key->text();
    return (modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !text.isEmpty()
        && text.at(0).isPrint();
}
}

void WindowKeys::install()
{
    installOnce<WindowKeys>();
}

void WindowKeys::setDatabaseUndo(DatabaseUndo undo)
{
    databaseUndo() = std::move(undo);
}

bool WindowKeys::hasDatabaseUndo()
{
    return bool(databaseUndo());
}

void WindowKeys::setOwnSteps(QWidget* window, std::function<void(bool redo)> steps)
{
    setPerWindow<OwnSteps>(window, std::move(steps));
}

bool WindowKeys::keepsOwnSteps(const QWidget* window)
{
    return perWindow<OwnSteps>().contains(window);
}

SEES_EVERY_OBJECT bool WindowKeys::hasOwnStep(const QWidget* focus, bool redo)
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

SEES_EVERY_OBJECT bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool altLetter = type == QEvent::KeyPress && isAltLetter(key);
    const bool undo = !altLetter && key->matches(QKeySequence::Undo);
    if (!altLetter && !undo && !key->matches(QKeySequence::Redo))
        return false;
    QWidget* widget = EveryObject::widgetOf(watched);
    // An open menu (or the menu bar the keyboard is in) chooses its items by their letters, Alt or not.
    if (!widget || qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget))
        return false;
    // A key press comes after the shortcuts have had their turn: Alt and a letter here named no command.
    if (altLetter) {
        key->accept();
        return true;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && hasOwnStep(focus, !undo))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Before a key press that a shortcut may take, the widget with the keyboard and then its parents are asked
        // whether they want the key themselves (a combo box answers for its line): a text field's answer is yes
        // only while it has a step of its own, so that the window's Edit > Undo and Redo take it otherwise.
        if (!focus || (widget != focus && !widget->isAncestorOf(focus)) || !textField(focus))
            return false;
        key->ignore();
        return true;
    }
    // No shortcut took the key: a window with no menu, whose widgets would take it for nothing. A list that pops up
    // from a field (its completions) is the field's window's.
    QWidget* window = (focus ? focus : widget)->window();
    if (const OwnSteps own = perWindow<OwnSteps>().value(window)) {
        own(!undo);
    } else if (const DatabaseUndo database = databaseUndo(); database && !isQtsOwnDialog(window)) {
        // The field's edit ends first, as the main window's undo ends its own: a field still counted as being
        // edited keeps the text it showed (typed and deleted back, say) over what the step left, and would write
        // it back when its edit ended. It has no typing of its own left here, so ending writes nothing new. The
        // undo's notice has every window that shows stored values show them anew.
        const QPointer<QWidget> field = focus && focus->window() == window ? focus : nullptr;
        if (field)
            field->clearFocus();
        database(window, !undo);
        if (field && field->isVisible() && field->window()->isActiveWindow() && !QApplication::focusWidget())
            field->setFocus(Qt::OtherFocusReason);
    } else {
        return false;
    }
    key->accept();
    return true;
}
