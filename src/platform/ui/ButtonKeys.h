#pragma once

#include "platform/ui/InstalledOnce.h"

#include <QObject>

// Return at a button, the same in every window: Return and Enter press the button that has the keyboard as Space
// does (its menu opens where it has one), whether or not the window has a default button elsewhere. A check box or
// a radio button keeps Return for the window (its default button), as Space alone ticks it.
//
//   ButtonKeys::install(); // once, when the program starts
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    // Gives every button of the application these keys; once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Filter> friend void installOnce();
    using QObject::QObject;
};
