#include "PendingWork.h"
#include "TestSupport.h"
#include "platform/ui/EveryObject.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <mutex>
#include <thread>
#include <unordered_set>

// Qt's table of hooks for tools that follow objects (the same that debuggers of Qt programs use): a stable part of
// QtCore's binary interface, though its header is not installed.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {
enum HookIndex { HookDataSize = 1, AddQObject = 3, RemoveQObject = 4 };
using ObjectHook = void (*)(QObject*);

struct Followed {
    std::mutex lock;
    // The main thread's objects: those made since the last look, whose class is not known yet, and those of the kinds
    // a wait follows (timers, threads, pools). A look sorts the new ones once, so that it reads the few that can be
    // still to come rather than every widget and action of every window open.
    std::unordered_set<QObject*> unsorted;
    std::unordered_set<QObject*> objects;
    std::thread::id mainThread;
    ObjectHook nextAdd = nullptr, nextRemove = nullptr;
};

Followed& followed()
{
    static Followed* f = new Followed; // never destroyed: objects die after static destructors too
    return *f;
}

void objectAdded(QObject* o)
{
    Followed& f = followed();
    // Objects of worker threads never open windows or start the main thread's timers, and are many.
    if (std::this_thread::get_id() == f.mainThread) {
        std::lock_guard guard(f.lock);
        f.unsorted.insert(o);
    }
    if (f.nextAdd)
        f.nextAdd(o);
}

void objectRemoved(QObject* o)
{
    Followed& f = followed();
    {
        std::lock_guard guard(f.lock);
        f.unsorted.erase(o);
        f.objects.erase(o);
    }
    if (f.nextRemove)
        f.nextRemove(o);
}

// Timers of the main thread waiting to fire: QTimer objects, and the objects behind QTimer::singleShot.
SEES_EVERY_OBJECT int pendingTimerId(QObject* o, QThread* mainThread)
{
    if (o->thread() != mainThread)
        return 0;
    if (auto* timer = qobject_cast<QTimer*>(o))
        return timer->isActive() ? timer->timerId() : 0;
    if (qstrcmp(o->metaObject()->className(), "QSingleShotTimer") == 0) {
        const auto timers = QAbstractEventDispatcher::instance(mainThread)->registeredTimers(o);
        return timers.isEmpty() ? 0 : timers.first().timerId;
    }
    return 0;
}

// Keeps, of the objects made since the last look, those that can be work still to come; the caller holds the lock.
// Looked at on the main thread, where they were made, so each is whole by now: its class is what it stays.
SEES_EVERY_OBJECT void sortNewObjects(Followed& f)
{
    for (QObject* o : f.unsorted)
        if (qobject_cast<QTimer*>(o) || qobject_cast<QThread*>(o) || qobject_cast<QThreadPool*>(o)
            || qstrcmp(o->metaObject()->className(), "QSingleShotTimer") == 0)
            f.objects.insert(o);
    f.unsorted.clear();
}

// A thread of a pool idles on for a while after its work ends; the pool's count of busy threads says more.
bool isPooled(const QThread* thread)
{
    return thread->objectName() == QLatin1String("Thread (pooled)");
}

SEES_EVERY_OBJECT QString describe(const QObject* o)
{
    QString text = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty())
        text += " \"" + o->objectName() + '"';
    if (const QObject* owner = o->parent()) {
        text += " of " + QString::fromLatin1(owner->metaObject()->className());
        if (!owner->objectName().isEmpty())
            text += " \"" + owner->objectName() + '"';
    }
    return text;
}
}

// Counts the queued calls and posted events of the program's own kinds that the main thread delivers.
struct PendingWork::Deliveries : QObject {
    int count = 0;
    Deliveries() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MetaCall || e->type() >= QEvent::User)
            ++count;
        return false;
    }
};

void PendingWork::followObjects()
{
    Followed& f = followed();
    if (f.mainThread != std::thread::id() || qtHookData[HookDataSize] <= RemoveQObject)
        return;
    f.mainThread = std::this_thread::get_id();
    f.nextAdd = reinterpret_cast<ObjectHook>(qtHookData[AddQObject]);
    f.nextRemove = reinterpret_cast<ObjectHook>(qtHookData[RemoveQObject]);
    qtHookData[AddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

SEES_EVERY_OBJECT PendingWork::PendingWork()
    : m_deliveries(new Deliveries)
{
    // Without it every wait would end at once, and a test would pass without having waited for anything.
    if (followed().mainThread == std::thread::id())
        qFatal("PendingWork: PendingWork::followObjects() was not called before the application object was made");
    QThread* main = QCoreApplication::instance()->thread();
    Followed& f = followed();
    std::lock_guard guard(f.lock);
    sortNewObjects(f);
    for (QObject* o : f.objects) {
        if (const int id = pendingTimerId(o, main))
            m_timers.insert(qMakePair(o, id));
        else if (auto* thread = qobject_cast<QThread*>(o); thread && thread->isRunning())
            m_threads.insert(o);
    }
}

PendingWork::~PendingWork() = default;

SEES_EVERY_OBJECT QStringList PendingWork::stillToCome()
{
    // A count from where this pass started: a wait may run inside another one (a modal window answered from it).
    const int delivered = m_deliveries->count;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList out;
    if (m_deliveries->count > delivered)
        out << QString::number(m_deliveries->count - delivered) + " queued calls delivered";
    QThread* main = QCoreApplication::instance()->thread();
    // The shared pool may have been made by a worker thread, out of sight.
    QThreadPool* shared = QThreadPool::globalInstance();
    if (shared->activeThreadCount() > 0)
        out << "a busy thread pool: the shared one";
    Followed& f = followed();
    std::lock_guard guard(f.lock);
    sortNewObjects(f);
    for (QObject* o : f.objects) {
        if (const int id = pendingTimerId(o, main)) {
            if (!m_timers.contains(qMakePair(static_cast<const QObject*>(o), id)))
                out << "a timer: " + describe(o);
        } else if (auto* thread = qobject_cast<QThread*>(o)) {
            if (thread != main && thread->isRunning() && !isPooled(thread) && !m_threads.contains(o))
                out << "a thread: " + describe(o);
        } else if (auto* pool = qobject_cast<QThreadPool*>(o)) {
            if (pool != shared && pool->activeThreadCount() > 0)
                out << "a busy thread pool: " + describe(o);
        }
    }
    return out;
}

bool PendingWork::waitUntilOver(int milliseconds, const std::function<bool()>& stop)
{
    const QDeadlineTimer limit(milliseconds);
    TestSupport::StandingIn standing(QStringLiteral("the work a step set going"));
    QStringList toldLast;
    for (int quietPasses = 0; quietPasses < 2;) {
        const QStringList left = stillToCome();
        quietPasses = left.isEmpty() ? quietPasses + 1 : 0;
        if (!left.isEmpty() && left != toldLast) {
            standing.say(QStringLiteral("the work a step set going, still to come: ") + left.join(QStringLiteral("; ")));
            toldLast = left;
        }
        if (stop && stop())
            return true;
        if (limit.hasExpired())
            return false;
        // What is still to come runs on other threads: give them the processor rather than a slice of the clock.
        if (quietPasses == 0)
            QThread::yieldCurrentThread();
    }
    return true;
}
