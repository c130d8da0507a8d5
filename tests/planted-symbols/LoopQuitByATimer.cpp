// Planted for OneWayBySymbol: a wait on the clock, as an event loop that a single-shot timer quits.
#include <QEventLoop>
#include <QTimer>

void plantedLoopQuitByATimer()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}
