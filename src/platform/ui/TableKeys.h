#pragma once

#include <QObject>

// The Tab key in the program's tables and lists, the same in every window: Tab and Shift+Tab go on to the next or
// previous field or button of the window, as from any other field, so that a table is one stop on the way and never
// a trap; Ctrl+Tab and Ctrl+Shift+Tab (like the arrows) move from cell to cell inside it. A cell being edited keeps
// the keys of its own table.
//
//   TableKeys::install(); // once, when the program starts
class TableKeys : public QObject {
    Q_OBJECT
public:
    // Gives every table and list of the application these keys; once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool m_movingInside = false;
};
