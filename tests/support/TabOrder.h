#pragma once

// The keyboard's way through a window, pressed as a user presses it: from the first control on screen, Tab must reach
// every control the window shows (every button, field, box, list, table, slider and tab bar enabled), one after
// another in the order a reader meets them on screen, and come back to the first; Shift+Tab must walk the same way
// back. A control that cannot take the focus from Tab (a button made NoFocus or ClickFocus) is one the keyboard never
// reaches, and so a fault too; what only shows something and was made so (a read-only field or text area, or a list
// that cannot be chosen from, that takes no focus from Tab) is no control. Tables and lists are one stop each
// (TableKeys). A text area the user types into goes on with Tab too: one that types a tab instead is a fault, but
// for the few that TabOrder.cpp names with their reason (the Story page); a web page takes Tab for its own links.
//
//   EXPECT_THAT(TabOrder::faults(window, "Family page"), ::testing::IsEmpty());

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace TabOrder {

// The controls of `window` in the order a reader meets them: by the line they stand on from the top, each line left
// to right. The parts of a control (a combo box's field, a spin box's, a tab bar's arrows, the cells of a table) and
// the buttons of a tool bar (the menus' items) are not controls of their own.
QList<QWidget*> controlsOf(QWidget* window);

// The controls Tab reaches from `from`, in the order it reaches them (Shift+Tab with `back`), until it comes back to
// `from`; `fault` says why it stopped before then (it stayed, went round without `from`, or left the window).
QList<QWidget*> tabRound(QWidget* window, QWidget* from, bool back, QString* fault = nullptr);

// What is wrong with the window's Tab order: a control Tab never reaches (or that takes no focus from it), a step that
// goes back against the order on screen, Shift+Tab that is not Tab's way back; one line each, "<where>: <why>".
QStringList faults(QWidget* window, const QString& where);

// A control as a fault names it: its class, object name and text.
QString nameOf(const QWidget* control);

} // namespace TabOrder
