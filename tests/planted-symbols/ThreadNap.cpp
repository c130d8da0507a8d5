// Planted for OneWayBySymbol: a nap of the thread, in a helper whose name says nothing of it.
#include <QThread>

using Worker = QThread;

void plantedThreadNap() { Worker::msleep(20); }
