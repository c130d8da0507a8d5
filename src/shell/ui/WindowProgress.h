#pragma once

#include "model/ModelProgress.h"

#include <QPointer>

class QLabel;
class QProgressBar;

// The progress of a pass over the database shown in a window's title field and bar, each redrawn at once: the pass
// runs on the main thread, so nothing else would draw them until it ends. Either widget may be null.
class WindowProgress : public ModelProgress {
public:
    WindowProgress(QLabel* title, QProgressBar* bar);
    void setStatus(const QString& text) override;
    void setPercent(int percent) override;

    // Shows `bar` only while it has something to show: an empty bar looks like a field to type in. Its room in
    // the layout stays, so that nothing moves when it appears.
    static void showOnlyWhileRunning(QProgressBar* bar);
    // A bar from 0 to 100 without a text, named `objectName`, shown only while running.
    static QProgressBar* runningBar(const QString& objectName);

private:
    QPointer<QLabel> m_title;
    QPointer<QProgressBar> m_bar;
};
