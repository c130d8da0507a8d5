/*
 * Pushes a running pass's status text and percentage into two widgets, painting each before
 * returning to the pass, and sets up bars that hide while they stand at their minimum.
 */
#include "shell/ui/WindowProgress.h"

#include <QLabel>
#include <QProgressBar>

WindowProgress::WindowProgress(QLabel* title, QProgressBar* bar)
    : m_title(title)
    , m_bar(bar)
{
}

void WindowProgress::setStatus(const QString& text)
{
    if (!m_title)
        return;
    m_title->setText(text);
    // repaint() paints inside the call; update() would wait for the event loop.
    m_title->repaint();
}

void WindowProgress::setPercent(int percent)
{
    if (!m_bar)
        return;
    m_bar->setValue(qBound(0, percent, 100));
    m_bar->repaint();
}

void WindowProgress::showOnlyWhileRunning(QProgressBar* bar)
{
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    const auto showWhenRunning = [bar](int value) { bar->setVisible(value > bar->minimum()); };
    QObject::connect(bar, &QProgressBar::valueChanged, bar, showWhenRunning);
    // valueChanged fires only on a change, so the starting visibility is set here.
    showWhenRunning(bar->value());
}

QProgressBar* WindowProgress::runningBar(const QString& objectName)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(objectName);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    showOnlyWhileRunning(bar);
    return bar;
}
