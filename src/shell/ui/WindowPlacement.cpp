#include "shell/ui/WindowPlacement.h"

#include "platform/ui/EveryObject.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DOvurWindow.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/NoDatabaseWindow.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {
const char* const kPlaced = "kinloomPlaced";
// Set from a window's first showing to the end of that event-loop turn: the window's own code may still set its
// final size as it shows (a message box sizes itself to its texts), and the placement follows that size.
const char* const kSettling = "kinloomSettling";
const char* const kKeepsFrame = "kinloomKeepsFrame";

// The title bar and border a window manager puts around a window: what the window has when it was shown before,
// else the style's title bar above and a thin border.
QMargins decorationOf(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const int border = 4;
    return {border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

// A scroll area that asks for its content's whole size (QScrollArea caps what it asks for), so that a window
// opens showing all of it where the screen has room, and scrolls only where it has not.
class WholeContentScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override
    {
        const QSize frame(2 * frameWidth(), 2 * frameWidth());
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + frame : QScrollArea::sizeHint();
    }
};

// The window that `window` opens over: its owner's, else the front database's, else the active one.
QWidget* anchorOf(const QWidget* window)
{
    if (QWidget* parent = window->parentWidget())
        return parent->window();
    if (DOvurDocument* doc = DocumentController::shared().currentDocument())
        if (QMainWindow* main = doc->dovurWindow(); main && main->isVisible())
            return main;
    QWidget* active = QApplication::activeWindow();
    return active != window ? active : nullptr;
}

// Whether `widget` lies in a web page's view: the page takes every key for itself, Escape and Ctrl+W too, so the
// window never sees them.
bool inWebView(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->inherits("QWebEngineView"))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// A frame the window's own code gave it (one kept from last time) stays where it lies whole on a screen. Qt
// centres a sheet on its window itself; a dialog of no window is centred here on the database's window.
bool keepsItsFrame(const QWidget* window)
{
    const auto* dialog = qobject_cast<const QDialog*>(window);
    return window->testAttribute(Qt::WA_Moved) && !(dialog && !window->parentWidget());
}

// Closes `window` as its Close or Cancel would.
void closeAsCancelled(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}
}

void WindowPlacement::install()
{
    static QPointer<WindowPlacement> installed;
    if (installed || !qApp)
        return;
    installed = new WindowPlacement(qApp);
    qApp->installEventFilter(installed);
}

QRect WindowPlacement::placedFrame(const QRect& frame, const QSize& minimum, bool keep, const QRect& anchor,
                                   const QRect& available, const QList<QRect>& screens, const QMargins& decoration)
{
    const QRect room = available.marginsRemoved(decoration);
    QRect placed(frame.topLeft(), frame.size().boundedTo(room.size()).expandedTo(minimum));
    if (keep)
        for (const QRect& screen : screens)
            if (screen.marginsRemoved(decoration).contains(placed))
                return placed;
    placed.moveCenter(anchor.isValid() ? anchor.center() : room.center());
    if (placed.right() > room.right())
        placed.moveRight(room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    if (placed.left() < room.left())
        placed.moveLeft(room.left());
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    return placed;
}

void WindowPlacement::place(QWidget* window) { place(window, keepsItsFrame(window)); }

void WindowPlacement::place(QWidget* window, bool keep)
{
    if (window->layout())
        window->layout()->activate();
    const QWidget* anchor = anchorOf(window);
    QScreen* screen = anchor ? anchor->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    QRect anchorFrame;
    if (anchor)
        anchorFrame = anchor->frameGeometry();
    window->setGeometry(placedFrame(window->geometry(), window->minimumSize(), keep, anchorFrame,
                                    screen->availableGeometry(), screens, decorationOf(window)));
}

QScrollArea* WindowPlacement::scrollingWhenSmall(QWidget* content)
{
    auto* area = new WholeContentScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    // Tab goes from field to field inside it: the area itself is no stop of its own.
    area->setFocusPolicy(Qt::NoFocus);
    // The content's own size where there is room for it.
    area->setSizePolicy(content->sizePolicy());
    return area;
}

bool WindowPlacement::leftAlone(const QWidget* window)
{
    if (!window->isWindow() || qobject_cast<const DOvurWindow*>(window) || qobject_cast<const NoDatabaseWindow*>(window))
        return true;
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer: // a sheet on a database's window (Dialog | Sheet)
    case Qt::Tool:
        return false;
    default:
        return true;
    }
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::KeyPress && type != QEvent::Resize)
        return false;
    QWidget* widget = EveryObject::widgetOf(watched);
    if (!widget)
        return false;
    if (type == QEvent::KeyPress && inWebView(widget)) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* window = widget->window();
        if (leftAlone(window))
            return false;
        if ((key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            || (key->matches(QKeySequence::Close) && window->windowModality() == Qt::NonModal)) {
            closeAsCancelled(window);
            return true;
        }
        return false;
    }
    QWidget* window = widget;
    if (leftAlone(window))
        return false;
    if (type == QEvent::Resize) {
        // Sized again while it first shows: centred again at its final size, where it was put the first time.
        if (window->property(kSettling).toBool()) {
            window->setProperty(kSettling, false); // the placing itself resizes
            place(window, window->property(kKeepsFrame).toBool());
            window->setProperty(kSettling, true);
        }
        return false;
    }
    if (type == QEvent::Show) {
        if (!event->spontaneous() && !window->property(kPlaced).toBool()) {
            window->setProperty(kPlaced, true);
            const bool keep = keepsItsFrame(window);
            window->setProperty(kKeepsFrame, keep);
            place(window, keep);
            window->setProperty(kSettling, true);
            QTimer::singleShot(0, window, [window] {
                window->setProperty(kSettling, false);
                // A window that blocks others takes the keys at once (its first field, or the one it chose):
                // shown from a timer or a queued call, the window manager might not give it them, and typing
                // and Escape would go nowhere until a click.
                if (window->isVisible() && window->isModal() && QApplication::activeWindow() != window)
                    window->activateWindow();
            });
        }
        return false;
    }
    // A key that reached the window itself: no field in it took the key for its own use.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    if (escape && !qobject_cast<QDialog*>(window)) { // a dialog's Escape is its Cancel already
        window->close();
        return true;
    }
    if (key->matches(QKeySequence::Close) && window->windowModality() == Qt::NonModal) {
        window->close();
        return true;
    }
    return false;
}
