#pragma once

#include <QObject>
#include <QWidget>

// A filter of the whole application is handed the objects of every library, and some libraries keep their own
// classes' type information to themselves (the web engine's items and widgets). The undefined-behaviour sanitizer
// checks each call on an object against that information and would take such a live object for a broken one: what
// looks at every object is built without that one check (it stays on everywhere else).
#if defined(__clang__)
#define SEES_EVERY_OBJECT __attribute__((no_sanitize("vptr")))
#else
#define SEES_EVERY_OBJECT
#endif

class EveryObject {
public:
    // The widget an event of the whole application is for, or null. Whether one is a widget is asked of its
    // meta-object, whose answer is its own library's, never of the object's own inline members.
    SEES_EVERY_OBJECT static QWidget* widgetOf(QObject* watched)
    {
        return watched->metaObject()->inherits(&QWidget::staticMetaObject) ? static_cast<QWidget*>(watched) : nullptr;
    }
};
