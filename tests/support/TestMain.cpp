/*
 * Runs a spawned child's routine and ends with its status; otherwise sets the environment before
 * QGuiApplication exists, then appends the listeners and runs the tests.
 */
#include "TestSupport.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (const int status = TestSupport::runChildRoutine(argc, argv); status >= 0)
        return status;
    const int seconds = TestSupport::takeTimeLimit(argc, argv);
    TestSupport::prepareProcess();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    TestSupport::installTestEnvironment();
    TestSupport::limitEachTest(seconds);
    return RUN_ALL_TESTS();
}
