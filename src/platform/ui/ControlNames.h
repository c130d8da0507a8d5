#pragma once

#include "platform/ui/InstalledOnce.h"

#include <QObject>
#include <QString>

class QWidget;

// Every control of every window has a name a screen reader can say: a field, a box, a list, a table, a slider, a
// button that shows only a picture. Where the program gives a control none (its text, QWidget::setAccessibleName),
// the one the window shows for it names it, as it names it to the eye:
//   - the label just before it on its line: a form's label, the label in the column before it on its row of a
//     grid, the label before it in a row ("Name:" [field]);
//   - else the heading just above it in a column (a list under "Children");
//   - else its tool tip, else the text it shows while it is empty ("Birth notes").
// Never by its window's title: a list named "Duplicate People" or "Royal - Kinloom" is told where it stands, not what
// it holds. A list, a table or a text area the window shows nothing for is named by the program, by what it holds and
// whose ("Citations of this event", "Events of Ann Lee"); one it leaves unnamed stays so, for the walk of every
// window to find.
// A control inside a box of its own (a place field, a panel that holds it alone) is named from where the box
// stands. Each window's controls are named as the window shows, and a control shown later as it shows.
// A combo box is told by that name too, never by the text it shows (which a reader is told as its value).
//
//   ControlNames::install(); // once, when the program starts
class ControlNames : public QObject {
    Q_OBJECT
public:
    // Names the controls of every window of the application as they show, and tells each combo box's name; once.
    static void install();
    // The name the window shows for `control`, by the rules above; empty when it shows none.
    static QString shownNameOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Filter> friend void installOnce();
    using QObject::QObject;
};
