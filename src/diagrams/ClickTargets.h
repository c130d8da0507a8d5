#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// What a view that draws itself (the family diagram, the charts) does where it is pressed, and for which keys: a
// user finds these by looking at the boxes and lines, while a widget's children tell nothing of them. A view lists
// each place and key that opens something (a window, a question, a menu), from the same rectangles and rules its
// own presses and keys go by, so that what walks every window of the program reaches what a press there opens.
//
//   for (const ClickTargets::Target& t : view->clickTargets())   // where each lies, as painted last
//       ...press t.at (t.way), or type t.key, and see t.opens come up...
class ClickTargets {
public:
    enum class Way { Click, DoubleClick, Key };
    struct Target {
        Way way = Way::Click;
        // Where to press, in the view's coordinates; for a key, the box it acts on (selected by a click there
        // first), or no point for a key that acts on the view as it is.
        QPointF at;
        bool hasPoint = true;
        int key = 0;       // Qt::Key, for Way::Key
        QString keyText;   // what the key types
        // What it opens, as a user would name it ("the parent-child link's notes"); targets that open the same
        // kind of window say the same, and those that open it in another state say so ("(kind unknown)").
        QString opens;
    };

    virtual ~ClickTargets() = default;
    // The places and keys of the view as it is laid out now.
    virtual QList<Target> clickTargets() const = 0;
};
