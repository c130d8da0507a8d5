#include "platform/ui/StoredValuesWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/store/UndoManager.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
// The windows of this kind alive now, in the order they were made: a window beneath (the family window under its
// event's editor) shows the stored values before the one above it.
QList<StoredValuesWindow*>& windows()
{
    static QList<StoredValuesWindow*> all;
    return all;
}

// One observer for all of them, made with the first.
void observeUndo()
{
    static bool observing = false;
    if (observing)
        return;
    observing = true;
    NotificationCenter::defaultCenter().addObserver(UndoManager::kDidUndoOrRedo, nullptr,
        [](const Notification& n) { StoredValuesWindow::showStoredIn(n.context); });
}
}

StoredValuesWindow::StoredValuesWindow()
{
    observeUndo();
    windows() << this;
}

StoredValuesWindow::~StoredValuesWindow()
{
    windows().removeOne(this);
}

void StoredValuesWindow::showStoredIn(const void* context)
{
    // A window may close itself, or open another, as it shows: each is looked up again before its turn.
    const QList<StoredValuesWindow*> now = windows();
    for (StoredValuesWindow* window : now) {
        if (!windows().contains(window))
            continue;
        const auto* widget = dynamic_cast<QWidget*>(window);
        if (!widget || !widget->isVisible() || (context && window->storedValuesContext() != context))
            continue;
        window->showStored();
    }
}
