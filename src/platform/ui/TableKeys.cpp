#include "platform/ui/TableKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

void TableKeys::install()
{
    static QPointer<TableKeys> installed;
    if (installed || !qApp)
        return;
    installed = new TableKeys(qApp);
    qApp->installEventFilter(installed);
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_movingInside)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & Qt::AltModifier)
        return false;
    if (!(modifiers & Qt::ControlModifier)) {
        // Qt's own handling then moves the focus on, as from a field.
        view->setTabKeyNavigation(false);
        return false;
    }
    // Ctrl+Tab: the move inside that Tab made before, by the view's own rules (the next cell, row after row). The
    // key keeps its Ctrl, so that nothing on its way takes it for a plain Tab (a page's own order of fields).
    const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
    QKeyEvent inside(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, Qt::ControlModifier);
    // The view may be gone once the key is handled (a window closed by what the move selected).
    const QPointer<QAbstractItemView> still = view;
    m_movingInside = true;
    view->setTabKeyNavigation(true);
    QCoreApplication::sendEvent(view, &inside);
    if (still)
        still->setTabKeyNavigation(false);
    m_movingInside = false;
    return true;
}
