// Planted for OneWayBySymbol: a test that sleeps through Qt's test library, by an alias.
#include <QTest>

namespace Wait = QTest;

void plantedSleepInATest() { Wait::qSleep(20); }
