#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <set>

// Lets a decode start while the memory of the decodes running stays within the budget; one that alone exceeds it
// waits until nothing else runs. The thumbnail builder's workers wait here, so the pictures of a batch are decoded
// a few at a time when they are large and all at once when they are small. While a larger decode waits for room,
// no smaller one takes it: the large ones would otherwise wait for every small one of the batch, and run on top of
// the memory that the small ones' threads keep once they are done (each thread keeps what it freed for its next
// use).
class DecodeGate {
public:
    explicit DecodeGate(qint64 budget);

    void acquire(qint64 bytes);
    void release(qint64 bytes);
    // The most memory held at once so far.
    qint64 peak() const;
    // The decodes waiting for room (for the tests).
    qsizetype waiting() const;

private:
    const qint64 m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multiset<qint64> m_waiting;
    qint64 m_inFlight = 0;
    qint64 m_peak = 0;
};

// The memory of one decode, given back however the decode ends: a worker that kept it would leave every other
// one waiting for it.
class DecodeReservation {
public:
    DecodeReservation(DecodeGate& gate, qint64 bytes)
        : m_gate(gate)
        , m_bytes(bytes)
    {
        m_gate.acquire(m_bytes);
    }
    ~DecodeReservation() { m_gate.release(m_bytes); }
    DecodeReservation(const DecodeReservation&) = delete;
    DecodeReservation& operator=(const DecodeReservation&) = delete;

private:
    DecodeGate& m_gate;
    const qint64 m_bytes;
};
