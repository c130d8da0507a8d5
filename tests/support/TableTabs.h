#pragma once

// The Tab key at the tables and lists of a window, pressed as a user presses it: each table takes the focus, and Tab
// must move it on to another field or button of the window, leaving the table's current cell and selection as they
// were; Ctrl+Tab moves inside the table instead.

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

// A key pressed and released at `target`, through the application's filters as a real key goes.
inline void pressKeyAt(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// The view as a fault names it: "<window title>: <object name or class>".
inline QString tableName(const QAbstractItemView* view)
{
    const QString name = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className())
                                                       : view->objectName();
    return view->window()->windowTitle() + QStringLiteral(": ") + name;
}

// Gives `view` the focus as Tab would and presses Tab (Shift+Tab with `back`): empty when the focus went on to
// another widget of the window with the view's current cell and selection unchanged, else what went wrong.
// `tried` is set when the view could take the focus at all.
inline QString tabFault(QAbstractItemView* view, bool back = false, bool* tried = nullptr)
{
    if (tried)
        *tried = false;
    view->window()->activateWindow();
    view->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (QApplication::focusWidget() != view)
        return {};
    if (tried)
        *tried = true;
    const QModelIndex current = view->currentIndex();
    const QModelIndexList selected = view->selectionModel() ? view->selectionModel()->selectedIndexes() : QModelIndexList();
    pressKeyAt(view, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* focus = QApplication::focusWidget();
    const QString key = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
    if (!focus || focus == view || view->isAncestorOf(focus))
        return tableName(view) + QStringLiteral(" keeps ") + key;
    if (view->currentIndex() != current
        || (view->selectionModel() && view->selectionModel()->selectedIndexes() != selected))
        return tableName(view) + QStringLiteral(" moved its selection on ") + key;
    return {};
}

// Every table and list shown in `window` that takes the focus from the keyboard, tried with Tab and Shift+Tab:
// what went wrong, one line each. `tried` counts the views that took the focus.
inline QStringList tablesKeepingTab(QWidget* window, int* tried = nullptr)
{
    QStringList faults;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->isEnabled() || !(view->focusPolicy() & Qt::TabFocus))
            continue;
        bool took = false;
        for (const bool back : {false, true})
            if (const QString fault = tabFault(view, back, &took); !fault.isEmpty())
                faults << fault;
        if (took && tried)
            ++*tried;
    }
    return faults;
}
