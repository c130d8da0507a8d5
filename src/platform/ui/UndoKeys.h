#pragma once

#include "platform/ui/InstalledOnce.h"

#include <QObject>

class QWidget;

// The undo and redo keys (Ctrl+Z, Ctrl+Shift+Z) wherever the keyboard is: a text field that holds an edit of its own
// to take back (or to bring back) takes the key for it; any other field leaves the key to its window, whose Edit
// menu undoes or redoes the program's last change, with the question the menu asks. Qt's text fields claim the keys
// whether or not they have anything to take back, which left the keys doing nothing in every untouched field.
//
//   UndoKeys::install(); // once, when the program starts
class UndoKeys : public QObject {
    Q_OBJECT
public:
    // Gives every text field of the application these keys; once.
    static void install();
    // Whether `focus` (a line edit, a text area, an editable combo box or spin box) has an undo of its own, or a
    // redo; false for any other widget.
    static bool hasOwnStep(const QWidget* focus, bool redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Filter> friend void installOnce();
    using QObject::QObject;
};
