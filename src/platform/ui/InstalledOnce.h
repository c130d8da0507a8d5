#pragma once

#include <QApplication>
#include <QPointer>

// An event filter of the whole application, installed once however often it is asked for (the program at its start,
// a test as the program does): made as a child of the application, which ends it.
//
//   void ButtonKeys::install() { installOnce<ButtonKeys>(); }   // ButtonKeys befriends installOnce
template <class Filter> void installOnce()
{
    static QPointer<Filter> installed;
    if (installed || !qApp)
        return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}
