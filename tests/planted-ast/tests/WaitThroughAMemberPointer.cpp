// A test that waits on a condition for a slice of the clock, the wait named through a member pointer.
#include <QMutex>
#include <QWaitCondition>

bool finishedSoon(QMutex& lock, QWaitCondition& changed)
{
    bool (QWaitCondition::*wait)(QMutex*, unsigned long) = &QWaitCondition::wait;
    const QMutexLocker held(&lock);
    return (changed.*wait)(&lock, 300);
}
