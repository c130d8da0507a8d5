#include "PendingWork.h"
#include "TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <gmock/gmock.h>

#include <unistd.h>

namespace {
// Tells the time limit which windows are open, as they show, hide and change their titles: a test that stands in a
// window nobody answers is told by it.
class WindowsOpen : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowTitleChange)
            return false;
        if (auto* w = qobject_cast<QWidget*>(watched); !w || !w->isWindow())
            return false;
        QStringList open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !(w->windowType() == Qt::ToolTip))
                open << QStringLiteral("\"%1\" (%2%3)")
                            .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()),
                                 w->isModal() ? QStringLiteral(", modal") : QString());
        TestSupport::setWindowsOpen(open);
        return false;
    }
};
}

int main(int argc, char** argv)
{
    if (const int status = TestSupport::runChildRoutine(argc, argv); status >= 0)
        return status;
    const int seconds = TestSupport::takeTimeLimit(argc, argv);
    TestSupport::prepareProcess();
    PendingWork::followObjects();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Qt WebEngine's sandbox cannot run for root and then ends the whole program (a Debian machine set up as root,
    // the suite in CI): root has nothing for the sandbox to keep apart, so it is turned off there.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine (the web pages' preview, the map window) needs this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    TestSupport::installTestEnvironment();
    TestSupport::limitEachTest(seconds);
    WindowsOpen windowsOpen;
    if (seconds > 0)
        app.installEventFilter(&windowsOpen);
    return RUN_ALL_TESTS();
}
