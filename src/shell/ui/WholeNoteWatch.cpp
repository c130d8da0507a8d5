#include "shell/ui/WholeNoteWatch.h"

#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/WholeNote.h"
#include "shell/ui/WindowPlacement.h"

#include "model/FTMoc.h"
#include "model/ResultReads.h"

#include "platform/FTLog.h"
#include "platform/ui/QtPrompts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

namespace {
const char* const kShowsNoDatabase = "kinloomShowsNoDatabase";

// What the watch knows of one window: the reads of its database (and of another it lists too) since the window
// first showed, and its note once said.
class WindowReads : public QObject {
public:
    explicit WindowReads(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        windows().insert(window, this);
    }
    ~WindowReads() override { windows().remove(m_window); }

    static QHash<const QWidget*, WindowReads*>& windows()
    {
        static QHash<const QWidget*, WindowReads*> all;
        return all;
    }
    static WindowReads* of(const QWidget* window) { return windows().value(window); }

    bool watching() const { return m_note != nullptr; }
    const ObjectContext* other() const { return m_reads.other(); }

    // The window's database is `document`'s: its reads count from now (a window made while they are refused has
    // read only what was in memory already, and so says so at once).
    void watch(DOvurDocument* document, QLabel* note)
    {
        m_document = document;
        m_context = document->moc();
        m_note = note;
        m_reads.restart(m_context);
    }

    // Shown again over another database's window (a window that serves each database in turn, as the preferences
    // do): what it said of the last one goes, and the reads count from now, of this one.
    void follow(DOvurDocument* document)
    {
        if (!m_note || !document || (document == m_document && document->moc() == m_context))
            return;
        m_said = m_saidOther = false;
        watch(document, m_note);
        showWholeNote(m_note, {});
    }

    void readsAlso(const ObjectContext* other)
    {
        if (other == m_reads.other() && other)
            return;
        m_reads.alsoFrom(other);
        // What it said of the other database went with it: its lists are of another (or the same, read again).
        if (m_saidOther) {
            m_said = m_saidOther = false;
            m_reads.restart(m_context);
            showWholeNote(m_note, {});
        }
        look();
    }

    // Says so once a read it counts was refused, or while reads are refused.
    void look()
    {
        // A database reopened from its file is another context: its windows are about to go.
        if (!m_note || m_said || !m_document || m_document->moc() != m_context)
            return;
        const ObjectContext* notRead = m_reads.notRead();
        if (!notRead)
            return;
        m_said = true;
        m_saidOther = notRead == m_reads.other() && notRead != m_context;
        showWholeNote(m_note, m_reads.note());
    }

    // Looks again once the window is drawn: the rows drawn read their records as they are drawn.
    void lookOnceDrawn()
    {
        if (m_said || m_lookQueued)
            return;
        m_lookQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_lookQueued = false;
                look();
            },
            Qt::QueuedConnection);
    }

private:
    QWidget* m_window;
    QPointer<DOvurDocument> m_document;
    const ObjectContext* m_context = nullptr;
    ResultReads m_reads;
    QLabel* m_note = nullptr;
    bool m_said = false;
    bool m_saidOther = false;
    bool m_lookQueued = false;
};

// A note the window made itself (the people index, the hierarchy diagram): it says so in its own way.
bool hasANoteOfItsOwn(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>(QStringLiteral("wholeNote")))
        if (label->window() == window)
            return true;
    return false;
}

// The database whose main window `window` was opened over, directly or from another of its windows.
DOvurDocument* documentOf(const QWidget* window)
{
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget()) {
        if (!w->isWindow())
            continue;
        for (DOvurDocument* document : DocumentController::shared().documents())
            if (document->dovurWindow() == w)
                return document->moc() ? document : nullptr;
    }
    return nullptr;
}

// Puts the note at the top of what `window` shows, above all it lists. False when its layout has no place for it.
bool placeAtTop(QWidget* window, QLabel* note)
{
    QWidget* holder = window;
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        holder = main->centralWidget();
    if (auto* box = qobject_cast<QBoxLayout*>(holder->layout()); box && box->direction() == QBoxLayout::TopToBottom) {
        box->insertWidget(0, note);
        return true;
    }
    if (auto* form = qobject_cast<QFormLayout*>(holder->layout())) {
        form->insertRow(0, note);
        return true;
    }
    return false;
}

// Begins to watch `window` as it first shows, when it is a window of a database that shows what it read.
void watchWhenOfADatabase(QWidget* window)
{
    if (WindowPlacement::leftAlone(window) || QtPrompts::isQtsOwnWindow(window)
        || WholeNoteWatch::showsNoDatabase(window) || hasANoteOfItsOwn(window))
        return;
    DOvurDocument* document = documentOf(window);
    if (!document)
        return;
    QLabel* note = newWholeNote(window);
    if (!placeAtTop(window, note)) {
        delete note;
        FTLog(QStringLiteral("WholeNoteWatch: no place for a note in %1").arg(window->metaObject()->className()));
        return;
    }
    WindowReads* reads = WindowReads::of(window);
    if (!reads)
        reads = new WindowReads(window);
    reads->watch(document, note);
    // A window opened from one that lists another database too (the merge window of Compare and Merge) shows what
    // it read of that one as well.
    if (!reads->other())
        for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
            if (const WindowReads* opener = w->isWindow() ? WindowReads::of(w) : nullptr; opener && opener->other()) {
                reads->readsAlso(opener->other());
                break;
            }
}
}

void WholeNoteWatch::install()
{
    static QPointer<WholeNoteWatch> installed;
    if (installed || !qApp)
        return;
    installed = new WholeNoteWatch(qApp);
    qApp->installEventFilter(installed);
}

void WholeNoteWatch::setShowsNoDatabase(QWidget* window)
{
    window->setProperty(kShowsNoDatabase, true);
}

bool WholeNoteWatch::showsNoDatabase(const QWidget* window)
{
    return window->property(kShowsNoDatabase).toBool();
}

void WholeNoteWatch::readsAlso(QWidget* window, const ObjectContext* other)
{
    if (!window)
        return;
    WindowReads* reads = WindowReads::of(window);
    if (!reads) {
        if (!other)
            return;
        reads = new WindowReads(window); // watched once it shows
    }
    reads->readsAlso(other);
}

bool WholeNoteWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::UpdateRequest) || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return false;
    WindowReads* reads = WindowReads::of(window);
    if (type == QEvent::Show && !(reads && reads->watching())) {
        watchWhenOfADatabase(window);
        reads = WindowReads::of(window);
    } else if (type == QEvent::Show) {
        reads->follow(documentOf(window));
    }
    if (reads && reads->watching()) {
        reads->look();
        reads->lookOnceDrawn();
    }
    return false;
}
