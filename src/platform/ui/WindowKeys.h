#pragma once

#include "platform/ui/InstalledOnce.h"

#include <QObject>

#include <functional>

class QWidget;

// The keys that mean the same in every window, whatever widget has the keyboard:
//  - Alt (with or without Shift) and a key that would type a character is a command: the menu bar's letter, a
//    button's or a label's underlined letter, all of which are shortcuts and take the key before any widget sees it.
//    A key that reaches a widget so names no command there, and does nothing: no field, table or diagram takes it
//    for typing. A menu that is open keeps its own letters; AltGr's characters come without Alt and type as ever.
//  - Ctrl+Z and Ctrl+Shift+Z (every key the desktop gives undo and redo) take back a text field's own typing while
//    it has some (a line edit, a text area, an editable combo box or spin box, a table's cell); otherwise a window
//    with steps of its own takes back (brings back) its last step, and any other window the last change of its
//    database, as Edit > Undo and Redo do, with the question they ask. Where the window's Edit menu has the keys
//    (the main window and the child windows beside it) its shortcut takes them; a window that holds the program
//    until it closes has no menu, and the database's undo reaches it here. Every window that shows stored values
//    then shows them as stored, as after any undo (StoredValuesWindow). Qt's text fields claim the keys whether
//    or not they have anything to take back, which left them doing nothing in every untouched field.
//
//   WindowKeys::install();                                           // once, when the program starts
//   WindowKeys::setDatabaseUndo([](QWidget* window, bool redo) {...}); // the program's Edit > Undo and Redo
//   WindowKeys::setOwnSteps(mergeWindow, [](bool redo) {...});        // a window that keeps steps of its own
class WindowKeys : public QObject {
    Q_OBJECT
public:
    // What Edit > Undo (`redo`: Redo) does for the database `window` shows, asking as it asks.
    using DatabaseUndo = std::function<void(QWidget* window, bool redo)>;

    // Gives every window of the application these keys; once.
    static void install();
    // The program's undo and redo of a database; the shell sets it as it starts. Unset, a window without a menu
    // leaves the keys to its widgets.
    static void setDatabaseUndo(DatabaseUndo undo);
    static bool hasDatabaseUndo();
    // `window` takes the undo and redo keys for steps of its own, not the database's, for as long as it lives.
    static void setOwnSteps(QWidget* window, std::function<void(bool redo)> steps);
    static bool keepsOwnSteps(const QWidget* window);
    // Whether `focus` (a line edit, a text area, an editable combo box or spin box) has an undo of its own, or a
    // redo; false for any other widget.
    static bool hasOwnStep(const QWidget* focus, bool redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Filter> friend void installOnce();
    using QObject::QObject;
};
