#pragma once

// One walk over the running program's windows, for the tests whose rule must hold in every window. The windows are
// found from the program itself, never from a list: every item of the database window's menus, and the database's
// window with its pages. In each window it reaches, the walk
//   - looks at it (onWindow) as it opens, at each page of its tabs, and again as each of the first rows of its
//     tables, lists and trees is chosen;
//   - opens the context menu of each table, list and tree (at its first row) and of each view the program draws
//     itself (the family diagram, the charts, the pictures), and chooses each item in turn;
//   - presses every button with the mouse, those that end the window (OK, Done, Save, Generate, a dialog's accepting
//     button whatever its name) last, and chooses each item of the menu a button shows;
//   - presses each place and key a view that draws itself lists (ClickTargets: a line of the family diagram, a
//     chart's box double-clicked, a letter key), one of each kind of what it opens;
//   - presses what deletes or empties (a label that begins with Delete, Remove or Clear: isPressedLast) after
//     every other control of its window or page, its question answered as Escape would;
// and walks every window those open the same way (and one that opens beside a window by itself, as the web pages'
// options do), alerts answered as Escape would (RecordingPrompts). The database is a throw-away copy. It leaves out
// only what ends the program, closes its window or reaches outside this machine: leftOut() names each whole label
// with its reason, and each control left out is listed in notDriven. A window met again by another way (its class
// and controls the same, whatever its title) is looked at, not walked again, until newPass().
//
//   WindowWalk walk(main, recorder);
//   walk.onWindow = [&](QWidget* w, const QString& where, const QString&) { check(textsOf(w), where); };
//   walk.walkWindow(main, "Main window");   // its pages, buttons and context menus; it stays open
//   walk.walkMenus();                          // every item of its menus and all they open
//
// Every window that shows while the walk is under way is answered by it: one a step opens, and one that a hook opens
// (a box a test ticks in onWindow that opens a modal window from inside the walk's own watch), walked and closed as
// any other; one that will not close fails the test, named, and is hidden so that the walk goes on.
//
// With reach WindowsOnly the walk opens the windows of the menu items (and those that open at once with them) and
// looks at each, as a test of every window's look needs, and presses nothing.

#include "RecordingPrompts.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QMainWindow;
class QMenu;
class QWidget;
class PendingWork;

class WindowWalk {
public:
    // A control the walk does not press or choose: a button or menu item whose whole text (or, without one, its
    // tool tip or object name) is `control` (UTF-8).
    struct LeftOut {
        const char* control;
        const char* why;
    };
    static const std::vector<LeftOut>& leftOut();
    // Why the control of `label` (its text or tool tip) and `objectName` is left out; empty when it is walked.
    static QString whyLeftOut(const QString& label, const QString& objectName = {});
    // The first words of the labels pressed after every other control of their window: what deletes or empties.
    static const QStringList& pressedLastWords();
    static bool isPressedLast(const QString& label);

    // A window of Qt's own (a file, print, page setup, colour or font dialog, a message box): looked at and closed,
    // not worked.
    static bool isQtsOwn(const QWidget* window);

    enum class Reach { WindowsOnly, Everything };

    WindowWalk(QMainWindow* main, RecordingPrompts& prompts);
    ~WindowWalk();
    WindowWalk(const WindowWalk&) = delete;
    WindowWalk& operator=(const WindowWalk&) = delete;

    Reach reach = Reach::Everything;

    // The hooks name each window (or page of one) by its node: the path by which the walk reached it, so that a
    // window opened from it has a node that starts with its node and " > ". A step acts in the node of its window
    // (or, for a menu item, in a node of its own, the item's path).

    // Each look at a window (or at a page of it), with where it was reached (its node, and what was chosen in it).
    std::function<void(QWidget* window, const QString& where, const QString& node)> onWindow;
    // Each context menu as it shows, before its items are chosen.
    std::function<void(QMenu* menu, const QString& where, const QString& node)> onMenu;
    // After each step (a button pressed, an item chosen) and all it opened are over: the alerts it raised.
    std::function<void(const QString& what, const QString& node, const QStringList& alerts)> afterStep;
    // Before each button of `window` is pressed.
    std::function<void(QWidget* window, const QString& node)> beforePress;
    // Around the walk's end of each window it walks (its accepting buttons pressed, OK or Done, or closed as Escape
    // would when it has none), once every other control has had its turn: `end` ends it as the walk would.
    std::function<void(QWidget* window, const QString& where, const std::function<void()>& end)> aroundEnd;
    // A window about to be walked for the first time: true when the hook has ended it instead (it is walked when
    // met again).
    std::function<bool(QWidget* window, const QString& where)> beforeWalk;
    // A window opened once more (openAgain()): true when the hook has dealt with it (the walk closes it if it is
    // still open); false to have it walked or looked at as any other.
    std::function<bool(QWidget* window, const QString& where)> again;
    // Called from beforeWalk, aroundEnd or again: once the window has ended, the step that opened it (the button,
    // the menu item) runs once more, and the window it opens goes to `again`.
    void openAgain() { m_againAt = m_depth; }
    // Before each menu item, and each step of the database's window.
    std::function<void(const QString& step)> beforeItem;
    // Each step of the walk's own (a menu item; a page, a context menu or a button of the database's window) runs
    // inside it, so that a test can tell what each one reached.
    std::function<void(const QString& step, const std::function<void()>& walk)> around;
    // A window that asks for a file or a folder (the desktop's panel), which the walk closes; depth 1 when the
    // menu item itself asked.
    std::function<void(const QString& what, int depth)> onFileDialog;
    // The menu items walkMenus walks, by path ("Reports > Ancestors Report..."); all when unset.
    std::function<bool(const QString& item)> only;
    // Whether the database's window is still open; by default, whether `main` still is.
    std::function<bool()> stillOpen;

    // Every item of the main window's menus in turn, each path put after `label`; items disabled are listed in
    // notOffered, and those left out in notDriven.
    void walkMenus(const QString& label = {});
    // A window already open (the database's window), which stays open: its pages, rows, context menus and buttons.
    void walkWindow(QWidget* window, const QString& where);
    // Windows walked so far are walked again when met (another focal person shows them otherwise).
    void newPass();

    // The menu item being walked; how many windows deep the walk is (1 in a window the item opened).
    const QString& item() const { return m_item; }
    int depth() const { return m_depth; }

    QStringList chosen;     // the menu items chosen
    QStringList notOffered; // the menu items disabled when their turn came
    QStringList notDriven;  // each control left out or not driven, with why
    QStringList pressedLast; // each control pressed after the others of its window, in the order pressed
    QStringList targets;    // each place or key of a drawn view pressed, with what it opened
    QStringList targetsThatOpenedNothing; // those that opened no window and asked nothing
    int windowsWalked = 0;  // windows walked (not only looked at)

private:
    // What deletes or empties, kept for the end of its window or page: a button, or items of a menu (a context
    // menu's, or a button's).
    struct Later {
        QPointer<QWidget> owner;
        QPointer<QAbstractButton> button; // a button pressed, or the button whose menu holds `paths`
        QString at;
        QList<QStringList> paths;
    };
    bool open() const;
    void step(const QString& what, const std::function<void()>& walk);
    void drive(const QString& what, const QString& node, const std::function<void()>& act);
    void explore(QWidget* window, const QString& what, PendingWork* work);
    // Explores the first window of its own (of those that wait for their answer, with modalOnly) that is open now,
    // and was not before nor is being explored; false when there is none.
    bool exploreNew(const QSet<QWidget*>& before, const QString& what, PendingWork* work, bool modalOnly = false);
    void exploreOthers(const QString& opener);
    void walkScopes(QWidget* window, QWidget* root, const QString& where, bool stepsOfTheirOwn,
                    QList<QPointer<QAbstractButton>>* enders);
    void look(QWidget* window, const QString& where, const QString& node);
    void chooseRows(QWidget* window, QWidget* root, const QList<QWidget*>& widgets, const QString& where);
    void pressButtons(QWidget* window, const QList<QPointer<QAbstractButton>>& buttons, const QString& where,
                      bool stepsOfTheirOwn, QList<Later>* later);
    void pressLater(QWidget* window, const QList<Later>& later, const QString& where, bool stepsOfTheirOwn);
    void walkTargets(QWidget* view, const QString& where, const QString& node, bool stepsOfTheirOwn,
                     QList<std::function<void()>>* later);
    void pushButton(QAbstractButton* button);
    void walkContextMenu(QWidget* widget, const QString& where, const QString& node, QList<Later>* later);
    // Shows a menu again and runs its argument while it shows; false when none showed.
    using ShowMenu = std::function<bool(const std::function<void(QMenu*)>& inMenu)>;
    // Each item of a menu (at `paths`, those `disabled` noted) chosen in turn as a step of its own, the menu shown
    // again by `show` each time; `canGoOn` tells whether what shows it is still there.
    // Items pressed last go to `later` when given.
    void chooseEachItem(const QString& where, const QString& node, const QList<QStringList>& paths,
                        const QStringList& disabled, const ShowMenu& show, const std::function<bool()>& canGoOn,
                        QList<QStringList>* later);
    bool whileAMenuShows(const std::function<void()>& open, const std::function<void(QMenu*)>& inMenu,
                         bool* filterOn = nullptr);
    bool showMenu(QWidget* widget, const std::function<void(QMenu*)>& inMenu);
    void closeWindow(QWidget* window, const QString& where);

    // Watches every window that shows while the walk is under way, for answerStrays.
    class Strays;
    // Answers a window that showed where no step's watcher sees it: opened by a hook while that watcher was busy
    // answering another window (a timer does not fire inside its own handler), or outside any step.
    void answerStrays();
    // A walkMenus or walkWindow under way.
    struct Running;

    QPointer<QMainWindow> m_main;
    std::unique_ptr<Strays> m_strays;
    int m_running = 0;
    QStringList m_whats;                   // what each step under way drives, innermost last
    QList<int> m_watching;                 // whether each step's watcher is answering a window now
    QList<QSet<QWidget*>> m_beforeOutside; // outside any step: the windows open as the walk or its step began
    RecordingPrompts& m_prompts;
    QSet<QString> m_walked;     // the windows walked, by class and controls
    QSet<QWidget*> m_handled;   // windows being explored
    QHash<const QWidget*, QString> m_nodes; // the node of each window open in the walk
    QList<QSet<QWidget*>> m_before;         // the windows open before each step under way
    QString m_item;
    int m_depth = 0;
    bool m_menuOpen = false;
    int m_windowsMet = 0; // windows of their own met by the steps so far
    int m_lastAlerts = 0; // the alerts of the last step driven
    int m_againAt = 0;    // the depth of the step to run once more (openAgain)
    int m_againIn = 0;    // the depth of the step running once more
};
