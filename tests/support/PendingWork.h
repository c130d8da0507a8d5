#pragma once

// What the program has started on the main thread and not finished: timers still to fire, threads still running,
// thread pools still busy, queued calls still to be delivered. A test that chooses a menu item or opens a window
// can so know when everything the choice set going is over, instead of waiting a fixed time and hoping.
//   PendingWork work;                     // before the choice: what is pending now belongs to what came before
//   item->trigger();
//   work.waitUntilOver(5000, [&] { return someWindowShows(); });

#include <QPair>
#include <QScopedPointer>
#include <QSet>
#include <QStringList>

#include <functional>

class QObject;

class PendingWork {
public:
    PendingWork();
    ~PendingWork();

    // Runs the event loop once and answers what started since the snapshot is still to come, one line each (a
    // timer with the object it belongs to, a thread, a busy pool, queued calls delivered in that pass); empty when
    // nothing is.
    QStringList stillToCome();

    // Runs the event loop until two passes in a row find nothing still to come, `stop` answers true, or
    // `milliseconds` have passed; false only when the time ran out with work still pending.
    bool waitUntilOver(int milliseconds, const std::function<bool()>& stop = {});

    // Starts following every object the main thread makes; before the application object exists, so that objects
    // made early are followed too. Test binaries with windows call it first thing.
    static void followObjects();

private:
    struct Deliveries;
    QSet<QPair<const QObject*, int>> m_timers; // timers active at the snapshot
    QSet<const QObject*> m_threads;            // threads running at the snapshot
    QScopedPointer<Deliveries> m_deliveries;
};
