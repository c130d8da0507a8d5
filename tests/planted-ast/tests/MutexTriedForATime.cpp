// A test that waits for a lock for a slice of the clock.
#include <QMutex>

bool lockedSoon(QMutex& lock)
{
    return lock.tryLock(300);
}
