#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// Where the program's windows open and how they close, the same for every window and sheet: each fits the screen
// it opens on (never larger than the screen's free area, where its minimum size allows), opens at its own kept
// frame when that frame lies whole on a screen now, and otherwise centred on the window it belongs to (a sheet on
// its window, any other on the front database's window), never above the screen's top edge, at the size it has
// once its own code has sized it for showing. Escape closes a window as its Close or Cancel would; Ctrl+W closes
// any window that is not modal; both also from a web page shown in it. A modal window takes the keys as it
// opens. Database windows (and the one shown when none is open) place themselves and keep their own keys.
//
//   WindowPlacement::install();      // once, when the program starts
//   window->setGeometry(savedFrame); // optional: a frame kept from last time
//   window->show();                  // placed on its first showing
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Places every window of the application on its first showing and gives each its closing keys; once.
    static void install();

    // The frame (the window without its title bar and border, as QWidget::geometry) that a window of frame
    // `frame` and minimum size `minimum` takes: no larger than `available` less `decoration`; `frame` itself when
    // `keep` is set and it lies whole in one of `screens` (free areas); else centred on `anchor` and moved into
    // `available`, its top edge last.
    static QRect placedFrame(const QRect& frame, const QSize& minimum, bool keep, const QRect& anchor,
                             const QRect& available, const QList<QRect>& screens, const QMargins& decoration);

    // Places `window` now, as on its first showing.
    static void place(QWidget* window);

    // `content` in a borderless area that scrolls when the window is too short (or narrow) for it on a small
    // screen, and is otherwise as if it were not there. The area owns `content`.
    static QScrollArea* scrollingWhenSmall(QWidget* content);

    // True when `window` is one that the placement and the closing keys leave alone: a menu, a tool tip, a
    // database's own window or the window shown when none is open, a widget that is not a window.
    static bool leftAlone(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // Places `window`, keeping the frame it has where `keep` is set and it lies whole on a screen.
    static void place(QWidget* window, bool keep);
};
