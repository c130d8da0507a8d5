#include "WindowWalk.h"

#include "MenuItems.h"
#include "PendingWork.h"
#include "TestSupport.h"

#include "shell/ui/WindowPlacement.h"

#include "diagrams/ClickTargets.h"

#include "platform/Localizer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {
// How long the work a step set going may take before the walk goes on; only work that never ends (a timer that
// keeps firing) waits this long.
constexpr int kSettleMilliseconds = 4000;
// The rows of each list chosen in turn, as a user looks through them.
constexpr int kRowsChosen = 12;
// The buttons that end their window, pressed after all the others.
const QStringList kEnders {"OK", "Done", "Save", "Generate"};

// A button that ends its dialog as OK does, whatever it is called ("Write CSV File").
bool accepts(QAbstractButton* b)
{
    const auto* box = qobject_cast<const QDialogButtonBox*>(b->parentWidget());
    return box && box->buttonRole(b) == QDialogButtonBox::AcceptRole;
}

bool isWindowOfItsOwn(const QWidget* w)
{
    return w->isVisible() && w->isWindow() && !WindowPlacement::leftAlone(w);
}

// A class of the program's own, not of Qt's.
bool isTheProgramsOwn(const QObject* o) { return o->metaObject()->className()[0] != 'Q'; }

// A field to type in: its context menu is Qt's editing menu (Undo, Paste, Insert Unicode control character...).
bool isTextInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w);
}

// What a button is called: its text, else its tool tip, else its object name.
QString labelOf(const QAbstractButton* b)
{
    const QString text = b->text().remove('&').trimmed();
    if (!text.isEmpty())
        return text;
    return b->toolTip().isEmpty() ? b->objectName() : b->toolTip();
}

// A push or tool button of the program's in `window`: not one of Qt's inner parts (a tab bar's arrows, a field's
// clear button, a tool bar's extension).
bool isButtonOf(QWidget* w, const QWidget* window)
{
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) || b->window() != window)
        return false;
    if (b->objectName().startsWith(QLatin1String("qt_")))
        return false;
    const QWidget* parent = b->parentWidget();
    return !qobject_cast<const QTabBar*>(parent) && !qobject_cast<const QLineEdit*>(parent);
}

// The widgets below `parent` that are not on a page of a tab widget below it, and those tab widgets.
void collect(QWidget* parent, QList<QWidget*>& widgets, QList<QTabWidget*>& tabs)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            tabs << t;
            continue;
        }
        widgets << w;
        collect(w, widgets, tabs);
    }
}

// Whether the walk asks `w` for its context menu: a table, list or tree with a first row, or a view the program
// draws itself.
bool mayHaveMenu(QWidget* w, const QWidget* window)
{
    if (w == window || !w->isVisible() || w->contextMenuPolicy() == Qt::NoContextMenu)
        return false;
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        return !qobject_cast<QHeaderView*>(w) && view->model() && view->model()->rowCount(view->rootIndex()) > 0;
    return isTheProgramsOwn(w) && !isTextInput(w) && !qobject_cast<QAbstractButton*>(w);
}

// The items of a context menu and its submenus, as paths of titles; those disabled into `disabled`.
QList<QStringList> itemPaths(QMenu* menu, QStringList& disabled, const QStringList& above = {})
{
    QList<QStringList> out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QStringList here = above + QStringList {a->text()};
        if (!a->isEnabled())
            disabled << here.join(" > ");
        else if (a->menu())
            out << itemPaths(a->menu(), disabled, here);
        else
            out << here;
    }
    return out;
}

// Chooses the item at `path` as the keyboard does, opening its submenus on the way.
void chooseAt(QMenu* menu, const QStringList& path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == path[i])
                item = a;
        if (!item)
            return;
        menu->setActiveAction(item);
        if (i + 1 < path.size()) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &right);
            menu = item->menu();
            if (!menu || !menu->isVisible())
                return;
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &press);
        }
    }
}

// While it is on, a context-menu event reaches only the widgets asked, not their parents (a widget without a menu
// of its own passes it on, and its window's menu would show in its place).
class OnlyTo : public QObject {
public:
    explicit OnlyTo(QSet<const QObject*> receivers) : m_receivers(std::move(receivers))
    {
        qApp->installEventFilter(this);
    }
    ~OnlyTo() override { qApp->removeEventFilter(this); }
    bool on = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return on && event->type() == QEvent::ContextMenu && !m_receivers.contains(watched);
    }

private:
    QSet<const QObject*> m_receivers;
};

// What makes a window the same window when met again: its class and its controls (the buttons, boxes, tabs and
// lists it offers), not its title, which names the person or the event it shows (the event editor of a christening
// and that of a burial are one window).
QString kindOf(QWidget* window)
{
    QStringList controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            controls << QString::fromLatin1(b->metaObject()->className()) + ' '
                    + (b->objectName().isEmpty() ? b->text() : b->objectName());
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                controls << "tab " + t->tabText(i);
        else if (qobject_cast<QAbstractItemView*>(w) || isTheProgramsOwn(w))
            controls << QString::fromLatin1(w->metaObject()->className()) + ' ' + w->objectName();
    }
    controls.sort();
    return QString::fromLatin1(window->metaObject()->className()) + '\n' + controls.join('\n');
}

// Whether all that is still to come is what does not end with the step: a report window's own close, a few seconds
// after it handed its report over (the report is written by then, and the walk closes the window rather than wait),
// or the thread that keeps a list of files up to date for as long as the window that lists them is open (the
// import window's file chooser).
bool onlyWhatOutlastsTheStep(PendingWork& work)
{
    const QStringList left = work.stillToCome();
    return !left.isEmpty() && std::all_of(left.cbegin(), left.cend(), [](const QString& what) {
        return (what.startsWith("a timer: ") && what.contains("\"reportCloseTimer\""))
            || what.startsWith(QLatin1String("a thread: QFileInfoGatherer"));
    });
}
} // namespace

const std::vector<WindowWalk::LeftOut>& WindowWalk::leftOut()
{
    // Whole labels, as the control shows them: a control whose label only begins like one of these is walked.
    static const std::vector<LeftOut> list {
        // It ends the program, closes the database or its window.
        {"Quit Kinloom", "it ends the program"},
        {"Close", "it closes its window or the database; the walk closes each window itself once done with it"},
        {"Cancel", "it closes its window as Escape does; the walk closes each window itself once done with it"},
        // It reaches outside this machine. (What a window hands to another program, a report to a word processor or
        // a page to a browser, stays here: the tests' desktop knows no program and its opener does nothing.)
        {"Discussion Forums", "it opens the makers' web site"},
        {"Frequently Asked Questions", "it opens the makers' web site"},
        {"Download Latest Release...", "it downloads from the makers' server"},
        {"Look Up the Place on a Map\u2026", "it asks a map web site for the place"},
        {"Show on Map", "it asks a map web site for the place"},
    };
    return list;
}

QString WindowWalk::whyLeftOut(const QString& label, const QString& objectName)
{
    const QString text = QString(label).remove('&').trimmed();
    for (const LeftOut& l : leftOut()) {
        const QString control = QString::fromUtf8(l.control);
        if (text == control || (text.isEmpty() && objectName == control))
            return QString::fromLatin1(l.why);
    }
    return {};
}

const QStringList& WindowWalk::pressedLastWords()
{
    static const QStringList words {"Delete", "Remove", "Clear"};
    return words;
}

bool WindowWalk::isPressedLast(const QString& label)
{
    const QString text = QString(label).remove('&').trimmed();
    for (const QString& word : pressedLastWords())
        if (text.startsWith(word) && (text.size() == word.size() || !text.at(word.size()).isLetter()))
            return true;
    return false;
}

bool WindowWalk::isQtsOwn(const QWidget* w)
{
    return qobject_cast<const QPrintDialog*>(w) || qobject_cast<const QPageSetupDialog*>(w)
        || qobject_cast<const QColorDialog*>(w) || qobject_cast<const QFontDialog*>(w)
        || qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w);
}

class WindowWalk::Strays : public QObject {
public:
    explicit Strays(WindowWalk& walk) : m_walk(walk) { qApp->installEventFilter(this); }
    ~Strays() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !m_walk.m_running)
            return false;
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && !WindowPlacement::leftAlone(w))
            // A timer of its own, made now: it fires inside the event loop of a window that waits for its answer,
            // even while another timer's handler is what opened it.
            QTimer::singleShot(0, this, [this] { m_walk.answerStrays(); });
        return false;
    }

private:
    WindowWalk& m_walk;
};

struct WindowWalk::Running {
    explicit Running(WindowWalk& walk) : m_walk(walk)
    {
        ++m_walk.m_running;
        QSet<QWidget*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                open << w;
        m_walk.m_beforeOutside.push_back(open);
    }
    ~Running()
    {
        m_walk.m_beforeOutside.pop_back();
        --m_walk.m_running;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    WindowWalk& m_walk;
};

WindowWalk::WindowWalk(QMainWindow* main, RecordingPrompts& prompts)
    : m_main(main)
    , m_prompts(prompts)
    , m_strays(std::make_unique<Strays>(*this))
{
}

WindowWalk::~WindowWalk() = default;

void WindowWalk::answerStrays()
{
    if (!m_running)
        return;
    if (m_depth > 0) {
        // A step's own watcher answers what the step opens, once it is done with the window it is answering now;
        // only a window that waits for its answer cannot wait for that.
        if (!m_watching.back())
            return;
        const QString what = m_whats.back();
        while (exploreNew(QSet<QWidget*>(m_before.back()), what, nullptr, true)) {
        }
        return;
    }
    const QString what = m_item.isEmpty() ? QStringLiteral("a hook of the walk") : m_item;
    while (!m_beforeOutside.empty() && exploreNew(QSet<QWidget*>(m_beforeOutside.back()), what, nullptr)) {
    }
}

bool WindowWalk::open() const { return stillOpen ? stillOpen() : !m_main.isNull(); }

void WindowWalk::newPass() { m_walked.clear(); }

void WindowWalk::step(const QString& what, const std::function<void()>& walk)
{
    if (m_depth > 0) {
        walk();
        return;
    }
    const Running running(*this);
    const TestSupport::StandingIn standing("the walk's step " + what);
    const auto run = [&] {
        if (beforeItem)
            beforeItem(what);
        walk();
    };
    if (around)
        around(what, run);
    else
        run();
}

void WindowWalk::walkMenus(const QString& label)
{
    if (!m_main)
        return;
    const Running running(*this);
    // Every window the walk before opened is closed by now; one left open would keep items disabled.
    QList<QPointer<QWidget>> leftOpen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != m_main && isWindowOfItsOwn(w))
            leftOpen << w;
    for (const QPointer<QWidget>& w : std::as_const(leftOpen))
        if (w && w->isVisible())
            closeWindow(w, label + "the walk before the menus");
    QHash<QString, QMenu*> menus;
    for (QAction* top : m_main->menuBar()->actions())
        if (top->menu())
            menus.insert(top->text().remove('&'), top->menu());
    // What deletes or empties comes after every other item.
    QList<MenuItem> items, last;
    for (const MenuItem& entry : menuItems(m_main->menuBar()))
        if (!only || only(entry.path))
            (isPressedLast(entry.action->text()) ? last : items) << entry;
    items << last;
    for (const MenuItem& entry : std::as_const(items)) {
        if (!open() || !m_main)
            break;
        const QString path = label + entry.path;
        if (const QString why = whyLeftOut(entry.action->text()); !why.isEmpty()) {
            notDriven << path + ": left out (" + why + ")";
            continue;
        }
        if (isPressedLast(entry.action->text()))
            pressedLast << path;
        // Offered or not as its menu tells when it opens now.
        if (QMenu* menu = menus.value(entry.path.section(" > ", 0, 0)))
            Q_EMIT menu->aboutToShow();
        if (!entry.action->isEnabled()) {
            notOffered << path;
            QStringList inTheWay;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != m_main && isWindowOfItsOwn(w))
                    inTheWay << "\"" + w->windowTitle() + "\"";
            notDriven << path + ": not offered (the item is disabled"
                    + (inTheWay.isEmpty() ? QString() : " while " + inTheWay.join(", ") + " is open") + ")";
            continue;
        }
        chosen << path;
        m_item = path;
        QAction* action = entry.action;
        step(path, [&] { drive(path, path, [action] { action->trigger(); }); });
    }
    m_item.clear();
}

void WindowWalk::walkWindow(QWidget* window, const QString& where)
{
    const Running running(*this);
    m_walked << kindOf(window);
    m_item = where;
    m_nodes.insert(window, where);
    walkScopes(window, window, where, true, nullptr);
    m_nodes.remove(window);
    m_item.clear();
}

// ---- Driving ----

void WindowWalk::drive(const QString& what, const QString& node, const std::function<void()>& act)
{
    const int depth = ++m_depth;
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    QTimer watcher;
    watcher.setInterval(20);
    m_before.push_back(before);
    m_whats << what;
    m_watching << 0;
    const TestSupport::StandingIn standing("the walk's step " + what);
    PendingWork* workNow = nullptr;
    const auto handle = [&] {
        if (depth != m_depth)
            return;
        ++m_watching[depth - 1];
        const bool explored = exploreNew(before, what, workNow);
        --m_watching[depth - 1];
        if (explored)
            return;
        if (QWidget* popup = QApplication::activePopupWidget(); popup && !m_menuOpen)
            popup->close();
    };
    QObject::connect(&watcher, &QTimer::timeout, handle);
    watcher.start();
    PendingWork work;
    workNow = &work;
    const qsizetype alertsBefore = m_prompts.seen.size();
    // KINLOOM_WALK_TRACE=1 shows each step as it starts and how long it took, for a walk that stops or takes long.
    static const bool trace = qEnvironmentVariableIsSet("KINLOOM_WALK_TRACE");
    QElapsedTimer took;
    took.start();
    if (trace)
        std::cerr << "walk: " << what.toStdString() << std::endl;
    act();
    const bool over = work.waitUntilOver(kSettleMilliseconds, [&] {
        handle();
        return onlyWhatOutlastsTheStep(work);
    });
    if (trace && !over)
        std::cerr << "walk: still to come after " << what.toStdString() << ": "
                  << work.stillToCome().join("; ").toStdString() << std::endl;
    handle();
    // The step once more for each window asked for again, which goes to `again`.
    while (m_againAt == depth && open()) {
        m_againAt = 0;
        const int outer = m_againIn;
        m_againIn = depth;
        act();
        work.waitUntilOver(kSettleMilliseconds, [&] {
            handle();
            return onlyWhatOutlastsTheStep(work);
        });
        handle();
        m_againIn = outer;
    }
    if (m_againAt >= depth)
        m_againAt = 0;
    watcher.stop();
    m_before.pop_back();
    m_whats.removeLast();
    m_watching.removeLast();
    --m_depth;
    if (trace)
        std::cerr << "walk: " << took.elapsed() << " ms for " << what.toStdString() << std::endl;
    // The alerts of this step alone: a step inside it has had its own.
    const QStringList alerts = m_prompts.seen.mid(alertsBefore);
    m_lastAlerts = int(alerts.size());
    m_prompts.seen.resize(std::min(alertsBefore, m_prompts.seen.size()));
    if (afterStep)
        afterStep(what, node, alerts);
}

void WindowWalk::explore(QWidget* w, const QString& what, PendingWork* work)
{
    QPointer<QWidget> window = w;
    if (qobject_cast<QFileDialog*>(w)) {
        if (onFileDialog)
            onFileDialog(what, m_depth);
        notDriven << what + ": asks a person to choose a file or folder";
        closeWindow(w, what);
        return;
    }
    // Whatever the step set going ends first: a search, a report being written.
    if (work && !work->waitUntilOver(kSettleMilliseconds, [work] { return onlyWhatOutlastsTheStep(*work); })
        && qEnvironmentVariableIsSet("KINLOOM_WALK_TRACE"))
        std::cerr << "walk: still to come as " << what.toStdString() << " opened a window: "
                  << work->stillToCome().join("; ").toStdString() << std::endl;
    if (!window)
        return;
    const QString where = what + " > \"" + window->windowTitle() + "\"";
    // A window it opened by itself meanwhile (the web pages' options, a second after their window) first: it goes
    // when this one closes.
    exploreOthers(where);
    if (!window)
        return;
    const QString kind = kindOf(window);
    m_nodes.insert(w, where);
    if (m_againIn == m_depth && again && !isQtsOwn(window) && again(window, where)) {
    } else if (reach == Reach::Everything && !isQtsOwn(window) && !m_walked.contains(kind) && beforeWalk
        && beforeWalk(window, where)) {
    } else if (reach == Reach::Everything && !isQtsOwn(window) && !m_walked.contains(kind)) {
        m_walked << kind;
        ++windowsWalked;
        QList<QPointer<QAbstractButton>> enders;
        walkScopes(window, window, where, false, &enders);
        const auto end = [&] {
            if (!window)
                return;
            if (enders.isEmpty()) {
                closeWindow(window, what);
                return;
            }
            pressButtons(window, enders, where, false, nullptr);
            if (window && window->isVisible())
                look(window, where + " (after its buttons)", where);
        };
        if (aroundEnd && window && window->isVisible())
            aroundEnd(window, where, end);
        else
            end();
    } else {
        look(window, where, where);
    }
    if (window)
        closeWindow(window, what);
    m_nodes.remove(w);
}

bool WindowWalk::exploreNew(const QSet<QWidget*>& before, const QString& what, PendingWork* work, bool modalOnly)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isWindowOfItsOwn(w) || before.contains(w) || m_handled.contains(w)
            || (modalOnly && w->windowModality() == Qt::NonModal))
            continue;
        m_handled << w;
        ++m_windowsMet;
        QPointer<QWidget> alive = w;
        explore(w, what, work);
        // A window shown again later (one of its kind per database) is met again then.
        if (!alive || !alive->isVisible())
            m_handled.remove(w);
        return true;
    }
    return false;
}

void WindowWalk::exploreOthers(const QString& opener)
{
    // (A copy: the steps inside add to the list.)
    while (!m_before.empty() && exploreNew(QSet<QWidget*>(m_before.back()), opener, nullptr)) {
    }
}

void WindowWalk::walkScopes(QWidget* window, QWidget* root, const QString& where, bool stepsOfTheirOwn,
                            QList<QPointer<QAbstractButton>>* enders)
{
    QPointer<QWidget> alive = window;
    QList<QWidget*> widgets;
    QList<QTabWidget*> tabs;
    collect(root, widgets, tabs);
    QList<QPointer<QAbstractButton>> buttons;
    QList<Later> later;
    for (QWidget* w : std::as_const(widgets)) {
        if (!isButtonOf(w, window) || !w->isVisibleTo(window))
            continue;
        auto* b = static_cast<QAbstractButton*>(w);
        const QString label = labelOf(b);
        if (const QString why = whyLeftOut(label, b->objectName()); !why.isEmpty())
            notDriven << where + " > button \"" + label + "\": left out (" + why + ")";
        else if (enders && (kEnders.contains(b->text().remove('&').trimmed()) || accepts(b)))
            *enders << b;
        else if (isPressedLast(label))
            later << Later {b, b, where + " > button \"" + label + "\"", {}};
        else
            buttons << b;
    }
    QList<QPointer<QTabWidget>> tabWidgets(tabs.cbegin(), tabs.cend());

    step(where, [&] {
        look(root, where, where);
        if (reach == Reach::Everything && !stepsOfTheirOwn)
            chooseRows(window, root, widgets, where);
    });
    if (reach != Reach::Everything)
        return;
    // The menus of what shows now (a list the rows chosen filled), before the buttons change it (Add chooses a new
    // empty record).
    QList<QPointer<QWidget>> menuOwners, drawnViews;
    if (alive && root) {
        QList<QWidget*> now;
        QList<QTabWidget*> nowTabs;
        collect(root, now, nowTabs);
        for (QWidget* w : std::as_const(now)) {
            if (mayHaveMenu(w, window))
                menuOwners << w;
            if (dynamic_cast<ClickTargets*>(w) && w->isVisible())
                drawnViews << w;
        }
    }
    for (const QPointer<QWidget>& w : std::as_const(menuOwners)) {
        if (!alive || !open())
            return;
        if (!w || !w->isVisible())
            continue;
        const QString at = where + " > " + QString::fromLatin1(w->metaObject()->className()) + " menu";
        QWidget* owner = w;
        if (stepsOfTheirOwn)
            step(at, [&] { walkContextMenu(owner, at, where, &later); });
        else
            walkContextMenu(owner, at, where, &later);
    }
    // The places and keys of the views that draw themselves.
    QList<std::function<void()>> laterKeys;
    for (const QPointer<QWidget>& w : std::as_const(drawnViews)) {
        if (!alive || !open())
            return;
        if (w && w->isVisible())
            walkTargets(w, where, where, stepsOfTheirOwn, &laterKeys);
    }
    pressButtons(window, buttons, where, stepsOfTheirOwn, &later);
    // Each page of its tabs, as a step of its own.
    for (const QPointer<QTabWidget>& t : std::as_const(tabWidgets)) {
        for (int i = 0; t && i < t->count(); ++i) {
            if (!alive || !t->isVisible() || !t->isTabEnabled(i) || !t->isTabVisible(i) || !open())
                break;
            const QString page = where + " > Page \"" + t->tabText(i).remove('&') + "\"";
            QPointer<QWidget> shown = t->widget(i);
            const auto walkPage = [&] {
                drive(page, page, [&] { t->setCurrentIndex(i); });
                if (alive && shown && t && t->currentWidget() == shown)
                    walkScopes(window, shown, page, false, enders);
            };
            if (stepsOfTheirOwn)
                step(page, walkPage);
            else
                walkPage();
        }
    }
    // Last, what deletes or empties: its question answered as Escape would, or, where it asks nothing, what it
    // leaves is all the window has left to show.
    for (const std::function<void()>& press : std::as_const(laterKeys))
        if (alive && open())
            press();
    if (alive && open())
        pressLater(window, later, where, stepsOfTheirOwn);
}

void WindowWalk::pressLater(QWidget* w, const QList<Later>& later, const QString& where, bool stepsOfTheirOwn)
{
    QPointer<QWidget> window = w;
    for (const Later& l : later) {
        if (!window || !open())
            return;
        const auto press = [&] {
            if (l.paths.isEmpty()) {
                // A button of its own.
                if (!l.button || !l.button->isVisible())
                    return;
                if (!l.button->isEnabled()) {
                    notDriven << l.at + ": disabled here";
                    return;
                }
                pressedLast << l.at;
                if (beforePress && window)
                    beforePress(window, where);
                QPointer<QAbstractButton> b = l.button;
                drive(l.at, where, [&] {
                    whileAMenuShows([&] { pushButton(b); }, [](QMenu*) {});
                });
                return;
            }
            for (const QStringList& path : l.paths)
                pressedLast << l.at + " > " + path.join(" > ");
            if (l.button) {
                QPointer<QAbstractButton> b = l.button;
                chooseEachItem(l.at, where, l.paths, {},
                    [&](const std::function<void(QMenu*)>& inMenu) {
                        return whileAMenuShows([&] { pushButton(b); }, inMenu);
                    },
                    [&] { return b && window; }, nullptr);
            } else {
                QPointer<QWidget> owner = l.owner;
                chooseEachItem(l.at, where, l.paths, {},
                    [&](const std::function<void(QMenu*)>& inMenu) { return showMenu(owner, inMenu); },
                    [&] { return !owner.isNull(); }, nullptr);
            }
        };
        if (stepsOfTheirOwn)
            step(l.at, press);
        else
            press();
    }
}

void WindowWalk::walkTargets(QWidget* view, const QString& where, const QString& node, bool stepsOfTheirOwn,
                             QList<std::function<void()>>* later)
{
    QPointer<QWidget> alive = view;
    const auto* drawn = dynamic_cast<ClickTargets*>(view);
    if (!drawn)
        return;
    // One of each kind: another place that opens the same kind of window opens it for another person. The kinds are
    // those of the view as each of its steps finds it.
    if (stepsOfTheirOwn && beforeItem)
        beforeItem(where + " > " + QString::fromLatin1(view->metaObject()->className()));
    QSet<QString> kinds;
    QList<ClickTargets::Target> targetsNow;
    for (const ClickTargets::Target& t : drawn->clickTargets())
        if (!kinds.contains(t.opens)) {
            kinds << t.opens;
            targetsNow << t;
        }
    const QString viewName = QString::fromLatin1(view->metaObject()->className());
    for (const ClickTargets::Target& t : std::as_const(targetsNow)) {
        const QString how = t.way == ClickTargets::Way::Key ? "key " + QKeySequence(t.key).toString()
            : t.way == ClickTargets::Way::DoubleClick ? QStringLiteral("double click")
                                                      : QStringLiteral("click");
        const QString at = where + " > " + viewName + " " + how + " (" + t.opens + ")";
        const auto press = [this, alive, kind = t, at, node] {
            if (!alive || !alive->isVisible())
                return;
            // Where it lies now: the step before may have laid the view out anew (another focal person, put back).
            ClickTargets::Target t = kind;
            bool found = false;
            if (const auto* drawnNow = dynamic_cast<ClickTargets*>(alive.data()))
                for (const ClickTargets::Target& now : drawnNow->clickTargets())
                    if (!found && now.opens == kind.opens && now.way == kind.way && now.key == kind.key) {
                        t = now;
                        found = true;
                    }
            if (!found) {
                notDriven << at + ": not offered now";
                return;
            }
            const int metBefore = m_windowsMet;
            drive(at, node, [&] {
                QWidget* v = alive;
                const auto mouse = [&](QEvent::Type type) {
                    const QPointF global = v->mapToGlobal(t.at);
                    QMouseEvent e(type, t.at, global, Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(v, &e);
                };
                if (t.hasPoint) {
                    mouse(QEvent::MouseButtonPress);
                    if (alive)
                        mouse(QEvent::MouseButtonRelease);
                }
                if (alive && t.way == ClickTargets::Way::DoubleClick) {
                    mouse(QEvent::MouseButtonDblClick);
                    if (alive)
                        mouse(QEvent::MouseButtonRelease);
                }
                if (alive && t.way == ClickTargets::Way::Key) {
                    v->setFocus();
                    QKeyEvent key(QEvent::KeyPress, t.key, Qt::NoModifier, t.keyText);
                    QCoreApplication::sendEvent(v, &key);
                }
            });
            const bool opened = m_windowsMet > metBefore || m_lastAlerts > 0;
            targets << at + (opened ? QString() : QStringLiteral(": opened nothing"));
            if (!opened)
                targetsThatOpenedNothing << at;
        };
        const auto run = [this, stepsOfTheirOwn, at, press] {
            if (stepsOfTheirOwn)
                step(at, press);
            else
                press();
        };
        if (t.way == ClickTargets::Way::Key && (t.key == Qt::Key_Delete || t.key == Qt::Key_Backspace)) {
            pressedLast << at;
            later->append(run);
        } else {
            run();
        }
    }
}

void WindowWalk::look(QWidget* window, const QString& where, const QString& node)
{
    if (onWindow)
        onWindow(window, where, node);
}

// Chooses the first rows of each list and table in turn, as a user looks through them, and looks at the window (or
// page) and at the window it belongs to (a chart shows the person chosen in its Find Person list on its information
// line).
void WindowWalk::chooseRows(QWidget* w, QWidget* root, const QList<QWidget*>& widgets, const QString& where)
{
    QPointer<QWidget> window = w;
    QList<QPointer<QAbstractItemView>> views;
    for (QWidget* widget : widgets)
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !qobject_cast<QHeaderView*>(view))
            views << view;
    for (const QPointer<QAbstractItemView>& view : std::as_const(views)) {
        if (!window)
            return;
        if (!view || !view->isVisible() || !view->model())
            continue;
        const int rows = std::min(view->model()->rowCount(view->rootIndex()), kRowsChosen);
        for (int row = 0; row < rows && window && view; ++row) {
            view->setCurrentIndex(view->model()->index(row, 0, view->rootIndex()));
            QApplication::processEvents();
            if (!window)
                return;
            look(root, where + QStringLiteral(" (row %1 chosen)").arg(row), where);
            if (QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
                owner && owner->isVisible() && !owner->inherits("QMainWindow") && m_nodes.contains(owner)) {
                const QString node = m_nodes.value(owner);
                look(owner, node + QStringLiteral(" (row %1 chosen in \"%2\")").arg(row).arg(window->windowTitle()),
                     node);
            }
        }
        // A list that takes many rows at once gives its buttons all of them (every person to export).
        if (window && view && rows > 0
            && (view->selectionMode() == QAbstractItemView::ExtendedSelection
                || view->selectionMode() == QAbstractItemView::MultiSelection)) {
            view->selectAll();
            QApplication::processEvents();
            if (window)
                look(root, where + " (every row chosen)", where);
        }
    }
}

void WindowWalk::pushButton(QAbstractButton* b)
{
    // Pressed with the mouse, as a user presses it (a button that makes its menu as the mouse goes down, as the
    // source chooser does, shows it only then).
    QPointer<QAbstractButton> button = b;
    if (!button)
        return;
    auto* tool = qobject_cast<QToolButton*>(b);
    auto* plain = qobject_cast<QPushButton*>(b);
    if (tool && tool->menu()) {
        tool->showMenu();
        return;
    }
    if (plain && plain->menu()) {
        plain->showMenu();
        return;
    }
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &down);
    if (button && !qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &up);
    }
}

void WindowWalk::pressButtons(QWidget* w, const QList<QPointer<QAbstractButton>>& buttons, const QString& where,
                              bool stepsOfTheirOwn, QList<Later>* later)
{
    QPointer<QWidget> window = w;
    for (const QPointer<QAbstractButton>& b : buttons) {
        if (!window || !open())
            return;
        if (!b || !b->isVisible())
            continue;
        const QString at = where + " > button \"" + labelOf(b) + "\"";
        if (!b->isEnabled()) {
            notDriven << at + ": disabled here";
            continue;
        }
        // A button that shows a menu (its own, or one it makes) is pressed again for each item.
        const auto press = [&] {
            if (beforePress && window)
                beforePress(window, where);
            QList<QStringList> paths;
            QStringList disabled;
            if (b)
                drive(at, where, [&] {
                    whileAMenuShows([&] { pushButton(b); }, [&](QMenu* menu) {
                        paths = itemPaths(menu, disabled);
                        if (onMenu)
                            onMenu(menu, at, where);
                    });
                });
            QList<QStringList> last;
            chooseEachItem(at, where, paths, disabled,
                [&](const std::function<void(QMenu*)>& inMenu) {
                    return whileAMenuShows([&] { pushButton(b); }, inMenu);
                },
                [&] { return b && window; }, later ? &last : nullptr);
            if (!last.isEmpty())
                *later << Later {b.data(), b, at, last};
        };
        if (stepsOfTheirOwn)
            step(at, press);
        else
            press();
    }
}

// ---- Context menus ----

// Runs `open`, which may show a menu; `inMenu` runs while it shows and may choose an item, and the menu is closed
// after it otherwise. A menu that waits for its choice (exec) is taken while it waits, one shown without waiting
// (popup) once `open` is over; until then no step closes it as a stray one. `filterOn`, when given, is cleared while
// `inMenu` runs. Answers whether a menu showed.
bool WindowWalk::whileAMenuShows(const std::function<void()>& open, const std::function<void(QMenu*)>& inMenu,
                                 bool* filterOn)
{
    bool shown = false;
    const auto take = [&] {
        m_menuOpen = false;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || shown)
            return;
        shown = true;
        QPointer<QMenu> alive = menu;
        if (filterOn)
            *filterOn = false;
        inMenu(menu);
        if (filterOn)
            *filterOn = true;
        if (alive && alive->isVisible())
            alive->close();
    };
    QTimer grab;
    grab.setSingleShot(true);
    QObject::connect(&grab, &QTimer::timeout, take);
    grab.start(0);
    m_menuOpen = true;
    open();
    take();
    return shown;
}

bool WindowWalk::showMenu(QWidget* widget, const std::function<void(QMenu*)>& inMenu)
{
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    QSet<const QObject*> receivers {widget};
    if (view)
        receivers << view->viewport();
    OnlyTo only(receivers);
    QPointer<QWidget> alive = widget;
    return whileAMenuShows(
        [&] {
            if (!view) {
                // The menu key: the box or picture chosen.
                const QPoint at = widget->rect().center();
                QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
                QCoreApplication::sendEvent(widget, &event);
                return;
            }
            // As a secondary click asks at the first row: some tables show their menu as the button goes down,
            // others on the context-menu event that follows.
            QWidget* port = view->viewport();
            const QPoint at = view->visualRect(view->model()->index(0, 0, view->rootIndex())).center();
            const QPoint global = port->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QCoreApplication::sendEvent(port, &press);
            if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) || !alive)
                return;
            QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(port, &release);
            if (!alive)
                return;
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
            QCoreApplication::sendEvent(port, &event);
        },
        inMenu, &only.on);
}

void WindowWalk::walkContextMenu(QWidget* widget, const QString& where, const QString& node, QList<Later>* later)
{
    QPointer<QWidget> alive = widget;
    QList<QStringList> paths;
    QStringList disabled;
    const bool shown = showMenu(widget, [&](QMenu* menu) {
        paths = itemPaths(menu, disabled);
        if (onMenu)
            onMenu(menu, where, node);
    });
    if (!shown)
        return; // no menu of its own
    QList<QStringList> last;
    chooseEachItem(where, node, paths, disabled,
        [&](const std::function<void(QMenu*)>& inMenu) { return showMenu(alive, inMenu); },
        [&] { return !alive.isNull(); }, later ? &last : nullptr);
    if (!last.isEmpty())
        *later << Later {alive, nullptr, where, last};
}

void WindowWalk::chooseEachItem(const QString& where, const QString& node, const QList<QStringList>& paths,
                                const QStringList& disabled, const ShowMenu& show, const std::function<bool()>& canGoOn,
                                QList<QStringList>* later)
{
    for (const QString& item : disabled)
        notDriven << where + " > " + item + ": disabled here";
    for (const QStringList& path : paths) {
        const QString at = where + " > " + path.join(" > ");
        if (const QString why = whyLeftOut(path.last()); !why.isEmpty()) {
            notDriven << at + ": left out (" + why + ")";
            continue;
        }
        if (later && isPressedLast(path.last())) {
            *later << path;
            continue;
        }
        if (!canGoOn() || !open())
            return;
        drive(at, node, [&] {
            if (!show([&](QMenu* menu) { chooseAt(menu, path); }))
                notDriven << at + ": the menu did not show again";
        });
    }
}

// ---- Closing ----

// Closes a window as its user does: once the work it runs is over (its Close or Cancel button enabled again), the
// way Escape or its close box does, answering its question as one who means to close it (close without the
// thumbnails still to make, discard the web pages made). A window that stays open fails the test: it would keep
// the menus disabled for all that follows.
void WindowWalk::closeWindow(QWidget* w, const QString& where)
{
    QPointer<QWidget> window = w;
    const auto closeButton = [&]() -> QAbstractButton* {
        for (QAbstractButton* b : window ? window->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
            if (b->window() == window && b->isVisibleTo(window)
                && QStringList {"Close", "Cancel"}.contains(b->text().remove('&').trimmed()))
                return b;
        return nullptr;
    };
    TestSupport::waitUntil(
        [&] {
            const QAbstractButton* b = closeButton();
            return !b || b->isEnabled();
        },
        "the work of a window being closed");
    // A dialog its own button ended (accepted) is left as that button left it: rejected again, the one who opened it
    // would read that it was cancelled, and write nothing.
    if (!window || !window->isVisible())
        return;
    const QString title = window->windowTitle();
    const char* kind = window->metaObject()->className();
    m_prompts.preferred = {LocalizedString("Close"), LocalizedString("Discard")};
    if (auto* dialog = qobject_cast<QDialog*>(window.data()))
        dialog->reject();
    else
        window->close();
    m_prompts.preferred.clear();
    QApplication::processEvents();
    if (window && window->isVisible()) {
        ADD_FAILURE() << "the window \"" << title.toStdString() << "\" (" << kind << ") reached by "
                      << where.toStdString() << " does not close";
        // Hidden all the same: a modal one would otherwise hold the walk in its event loop for ever.
        window->hide();
    }
}
