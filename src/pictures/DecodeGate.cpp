/*
 * Adds up the bytes of the running decodes under one mutex and wakes all waiters after each
 * change, because each waits for a different amount.
 */
#include "pictures/DecodeGate.h"

#include <algorithm>

DecodeGate::DecodeGate(qint64 budget)
    : m_budget(budget)
{
}

void DecodeGate::acquire(qint64 bytes)
{
    std::unique_lock lock(m_mutex);
    const auto waiting = m_waiting.insert(bytes);
    m_changed.wait(lock, [&] {
        // With a budget of 100 and 60 in flight, a waiting 50 holds back a 30 that would fit.
        return *m_waiting.rbegin() <= bytes && (m_inFlight == 0 || m_inFlight + bytes <= m_budget);
    });
    m_waiting.erase(waiting);
    m_inFlight += bytes;
    m_peak = std::max(m_peak, m_inFlight);
    lock.unlock();
    // The largest decode waiting may now be a smaller one, which the room left may take.
    m_changed.notify_all();
}

void DecodeGate::release(qint64 bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_inFlight -= bytes;
    }
    m_changed.notify_all();
}

qint64 DecodeGate::peak() const
{
    const std::lock_guard lock(m_mutex);
    return m_peak;
}

qsizetype DecodeGate::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return qsizetype(m_waiting.size());
}
