#include "platform/ui/StoredValuesWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/store/UndoManager.h"

#include <QWidget>

// Each window observes the notice for as long as it lives. Observers are told in the order they came, so a window
// beneath (the family window under its event's editor) shows the stored values before the one above it.
StoredValuesWindow::StoredValuesWindow()
{
    NotificationCenter::defaultCenter().addObserver(
        UndoManager::kDidUndoOrRedo, nullptr,
        [this](const Notification& n) {
            const auto* widget = dynamic_cast<const QWidget*>(this);
            if (widget && widget->isVisible() && storedValuesContext() == n.context)
                showStored();
        },
        this);
}

StoredValuesWindow::~StoredValuesWindow()
{
    NotificationCenter::defaultCenter().removeObserversOf(this);
}
