#pragma once

// The items of a window's menu bar as a user reaches them, for tests that choose a menu item by its path.

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <functional>

// An item of the menu bar's menus with its path: "<menu> > <item>", or "<menu> > <submenu> > <item>".
struct MenuItem {
    QString path;
    QAction* action = nullptr;
};

// Every item, each menu told first that it is about to show (menus that fill themselves as they open).
inline QList<MenuItem> menuItems(QMenuBar* bar)
{
    QList<MenuItem> items;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            const QString here = path + " > " + a->text().remove('&');
            if (a->menu())
                walk(a->menu(), here);
            else if (!a->isSeparator())
                items << MenuItem {here, a};
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu())
            walk(top->menu(), top->text().remove('&'));
    return items;
}

// The item at `path`, or nullptr.
inline QAction* menuItem(QMenuBar* bar, const QString& path)
{
    for (const MenuItem& entry : menuItems(bar))
        if (entry.path == path)
            return entry.action;
    return nullptr;
}
