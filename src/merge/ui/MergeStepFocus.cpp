/*
 * Takes the focus from a widget inside the window, then restores it on destruction; guarded
 * pointers notice either widget being deleted meanwhile.
 */
#include "merge/ui/MergeStepFocus.h"

#include <QApplication>

namespace {
bool takesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible();
}
}

MergeStepFocus::MergeStepFocus(QWidget* window)
    : m_window(window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !window || !window->isAncestorOf(focus))
        return;
    m_focus = focus;
    focus->clearFocus();
}

MergeStepFocus::~MergeStepFocus()
{
    // A step that closed the window (the duplicate deleted) leaves nothing to give the keyboard to.
    if (!m_focus || !m_window || !m_window->isVisible())
        return;
    QWidget* next = m_focus;
    while (next && !takesTab(next)) {
        next = next->nextInFocusChain();
        // The focus chain is a ring: back at the start, nothing qualified, and focus is left as it
        // is.
        if (next == m_focus || !m_window->isAncestorOf(next))
            next = nullptr;
    }
    if (next)
        next->setFocus(Qt::OtherFocusReason);
}
