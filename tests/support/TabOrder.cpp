#include "TabOrder.h"

#include "TableTabs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

namespace {

// Whether `w` is part of another control, or of a bar the keyboard reaches by other keys.
bool isPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QLineEdit*>(p) || qobject_cast<const QToolBar*>(p)
            || qobject_cast<const QMenuBar*>(p) || qobject_cast<const QCalendarWidget*>(p)
            || QByteArray(p->metaObject()->className()).contains("WebEngine"))
            return true;
    return false;
}

bool isControl(const QWidget* w)
{
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->isCheckable();
    // What only shows something and was made so (a read-only field or text area, a list that cannot be chosen
    // from) is a display, unless it takes the focus from Tab: then it is a stop like any other.
    if (!(w->focusPolicy() & Qt::TabFocus)) {
        if (auto* line = qobject_cast<const QLineEdit*>(w); line && line->isReadOnly())
            return false;
        if (auto* edit = qobject_cast<const QTextEdit*>(w); edit && edit->isReadOnly())
            return false;
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain && plain->isReadOnly())
            return false;
        if (auto* view = qobject_cast<const QAbstractItemView*>(w);
            view && view->selectionMode() == QAbstractItemView::NoSelection)
            return false;
    }
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w))
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabBar*>(w)
        || qobject_cast<const QSlider*>(w) || qobject_cast<const QDial*>(w) || qobject_cast<const QCalendarWidget*>(w);
}

QRect rectIn(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Whether `b`, reached by Tab from `a`, stands before it on screen: left of it on its line, or above it and not in a
// column to its right.
bool standsBefore(const QRect& b, const QRect& a)
{
    constexpr int slack = 4;
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const bool sameLine = overlap > std::min(a.height(), b.height()) / 2;
    if (sameLine)
        return b.right() <= a.left() + slack;
    return b.bottom() <= a.top() + slack && b.left() < a.right() - slack;
}

// The control a focus widget belongs to: itself or the nearest of its parents that is one of `controls`; itself when
// none is (a view the program draws itself, a label with links).
// The web view a widget is part of (Qt WebEngine draws a page in widgets of its own); null when none.
QWidget* webViewOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (QByteArray(w->metaObject()->className()) == "QWebEngineView")
            return w;
    return nullptr;
}

// The known exceptions, each with its reason.
// - A web page shown in a window (QWebEngineView) takes Tab for its own links, as a browser does, and gives it back
//   after the last of them; a page that has none keeps it where no window system hands the focus on. The walk
//   steps over the view as Qt steps over any other stop.
// - The text areas below take Tab as a character, the walk going on from them as from any other stop:
struct KeepsTab {
    const char* className;
    const char* why;
};
const KeepsTab kKeepTab[] = {
    { "StoryTextEdit", "the Story page is prose the user lays out as in a word processor, tabs and all" },
    { "ScratchPadController", "the Scratch Pad is a page of the user's own, laid out as the user types it" },
    { "TranscriptionController", "a transcription keeps the layout of the document transcribed, its tabs too" },
    { "FamilyGroupSheetDialog", "the family group sheet is a document the user edits before printing it" },
};

// Whether the text area, or a widget it is in, is one of kKeepTab.
bool mayKeepTab(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        for (const KeepsTab& k : kKeepTab)
            if (w->inherits(k.className))
                return true;
    return false;
}

void stepOver(QWidget* view, bool back)
{
    QWidget* w = view;
    do {
        w = back ? w->previousInFocusChain() : w->nextInFocusChain();
    } while (w != view
        && (view->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()
            || w->window() != view->window() || w->focusProxy()));
    w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

QWidget* controlOf(QWidget* focus, const QList<QWidget*>& controls)
{
    if (QWidget* view = webViewOf(focus))
        return view;
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (controls.contains(w))
            return w;
    for (QWidget* c : controls)
        if (c->focusProxy() == focus)
            return c;
    return focus;
}

// The exclusive group of a radio button (its button group, or its parent for buttons exclusive among their
// siblings); null for any other control. Tab stops at one button of a group, the one checked, and the arrows move
// among them: the group is one control.
const QObject* radioGroup(const QWidget* w)
{
    auto* radio = qobject_cast<const QRadioButton*>(w);
    if (!radio)
        return nullptr;
    if (radio->group() && radio->group()->exclusive())
        return radio->group();
    return radio->autoExclusive() ? radio->parentWidget() : nullptr;
}

} // namespace

namespace TabOrder {

QString nameOf(const QWidget* control)
{
    QString text;
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text().remove(QLatin1Char('&'));
    else if (auto* box = qobject_cast<const QGroupBox*>(control))
        text = box->title();
    QString out = QString::fromLatin1(control->metaObject()->className());
    if (!control->objectName().isEmpty())
        out += QStringLiteral(" \"") + control->objectName() + QLatin1Char('"');
    if (!text.isEmpty())
        out += QStringLiteral(" (") + text + QLatin1Char(')');
    return out;
}

QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible() && w->isEnabled() && isControl(w) && !isPart(w, window))
            out << w;
    std::stable_sort(out.begin(), out.end(), [window](const QWidget* a, const QWidget* b) {
        const QRect ra = rectIn(a, window), rb = rectIn(b, window);
        if (standsBefore(rb, ra))
            return false;
        if (standsBefore(ra, rb))
            return true;
        return ra.center().y() / 8 != rb.center().y() / 8 ? ra.center().y() < rb.center().y() : ra.left() < rb.left();
    });
    return out;
}

QList<QWidget*> tabRound(QWidget* window, QWidget* from, bool back, QString* fault)
{
    const QList<QWidget*> controls = controlsOf(window);
    QList<QWidget*> round { from };
    const QString key = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
    const auto stop = [&](const QString& why) {
        if (fault)
            *fault = why;
        return round;
    };
    from->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!QApplication::focusWidget() || controlOf(QApplication::focusWidget(), controls) != from)
        return stop(nameOf(from) + QStringLiteral(" does not take the focus"));
    const auto stops = std::count_if(controls.cbegin(), controls.cend(), [](const QWidget* c) {
        return bool((c->focusProxy() ? c->focusProxy() : c)->focusPolicy() & Qt::TabFocus);
    });
    const int most = int(controls.size()) * 2 + 20;
    for (int i = 0; i < most; ++i) {
        QPointer<QWidget> focus = QApplication::focusWidget();
        // A text area that keeps Tab for itself is left as its own keys leave it.
        auto* edit = qobject_cast<QTextEdit*>(focus.data());
        auto* plain = qobject_cast<QPlainTextEdit*>(focus.data());
        const bool editKeeps = edit && !edit->tabChangesFocus() && !edit->isReadOnly();
        const bool plainKeeps = plain && !plain->tabChangesFocus() && !plain->isReadOnly();
        if (editKeeps)
            edit->setTabChangesFocus(true);
        if (plainKeeps)
            plain->setTabChangesFocus(true);
        pressKeyAt(focus, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (editKeeps && focus)
            edit->setTabChangesFocus(false);
        if (plainKeeps && focus)
            plain->setTabChangesFocus(false);
        QWidget* now = QApplication::focusWidget();
        if (!now || now->window() != window)
            return stop(key + QStringLiteral(" from ") + nameOf(round.last()) + QStringLiteral(" leaves the window")
                + (now ? QStringLiteral(" for ") + nameOf(now->window()) : QString()));
        QWidget* control = controlOf(now, controls);
        // A step between the parts of one control (a tab bar's arrows) is no stop of its own.
        if (focus && now != focus && control == controlOf(focus, controls) && control != now)
            continue;
        if (control == from && now == focus && round.size() == 1 && stops > 1)
            return stop(key + QStringLiteral(" stays in ") + nameOf(control));
        if (control == from)
            return round;
        if (control == round.last() && webViewOf(control)) {
            stepOver(control, back);
            now = QApplication::focusWidget();
            if (!now || now->window() != window)
                return stop(key + QStringLiteral(" from ") + nameOf(control) + QStringLiteral(" leaves the window"));
            control = controlOf(now, controls);
            if (control == from)
                return round;
        }
        if (control == round.last())
            return stop(key + QStringLiteral(" stays in ") + nameOf(control));
        if (round.contains(control))
            return stop(key + QStringLiteral(" goes round from ") + nameOf(round.last()) + QStringLiteral(" to ")
                + nameOf(control) + QStringLiteral(" and never back to ") + nameOf(from));
        round << control;
    }
    return stop(key + QStringLiteral(" never comes back to ") + nameOf(from));
}

QStringList faults(QWidget* window, const QString& where)
{
    QStringList out;
    const QList<QWidget*> controls = controlsOf(window);
    QList<QWidget*> focusable;
    // A radio button's group is reached when one of its buttons is.
    QHash<const QObject*, QList<QWidget*>> groups;
    for (QWidget* c : controls)
        if (const QObject* group = radioGroup(c))
            groups[group] << c;
    const auto groupTakesTab = [&](const QWidget* c) {
        const QObject* group = radioGroup(c);
        return group && std::any_of(groups[group].cbegin(), groups[group].cend(), [](const QWidget* r) {
            return bool(r->focusPolicy() & Qt::TabFocus);
        });
    };
    for (QWidget* c : controls) {
        QWidget* taker = c->focusProxy() ? c->focusProxy() : c;
        if (taker->focusPolicy() & Qt::TabFocus)
            focusable << c;
        else if (!groupTakesTab(c))
            out << where + QStringLiteral(": Tab never reaches ") + nameOf(c)
                    + QStringLiteral(", which takes no focus from Tab");
    }
    if (focusable.isEmpty())
        return out;
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focused = QApplication::focusWidget();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QString fault;
    const QList<QWidget*> ahead = tabRound(window, focusable.first(), false, &fault);
    if (!fault.isEmpty())
        out << where + QStringLiteral(": ") + fault;
    QStringList missed;
    for (QWidget* c : focusable) {
        const QObject* group = radioGroup(c);
        const bool reached = ahead.contains(c)
            || (group && std::any_of(groups[group].cbegin(), groups[group].cend(), [&](QWidget* r) {
                   return ahead.contains(r);
               }));
        if (!reached)
            missed << nameOf(c);
    }
    if (fault.isEmpty() && !missed.isEmpty())
        out << where + QStringLiteral(": Tab never reaches ") + missed.join(QStringLiteral(", "));
    for (QWidget* c : ahead) {
        auto* edit = qobject_cast<QTextEdit*>(c);
        auto* plain = qobject_cast<QPlainTextEdit*>(c);
        if (((edit && !edit->tabChangesFocus() && !edit->isReadOnly())
                || (plain && !plain->tabChangesFocus() && !plain->isReadOnly()))
            && !mayKeepTab(c))
            out << where + QStringLiteral(": Tab types a tab in ") + nameOf(c)
                    + QStringLiteral(" instead of going on to the next control");
    }
    // The round is a ring: it is read from the stop after which it goes back on screen least, as where the window
    // begins and ends (most windows: from the top left to the last button).
    const qsizetype n = ahead.size();
    const auto backSteps = [&](qsizetype begin) {
        QStringList steps;
        for (qsizetype i = 1; i < n; ++i) {
            QWidget* a = ahead[(begin + i - 1) % n];
            QWidget* b = ahead[(begin + i) % n];
            if (standsBefore(rectIn(b, window), rectIn(a, window)))
                steps << where + QStringLiteral(": Tab goes back on screen from ") + nameOf(a) + QStringLiteral(" to ")
                        + nameOf(b);
        }
        return steps;
    };
    QStringList fewest = backSteps(0);
    if (fault.isEmpty())
        for (qsizetype begin = 1; begin < n && !fewest.isEmpty(); ++begin)
            if (const QStringList steps = backSteps(begin); steps.size() < fewest.size())
                fewest = steps;
    out << fewest;
    if (fault.isEmpty()) {
        QString backFault;
        const QList<QWidget*> backwards = tabRound(window, focusable.first(), true, &backFault);
        QList<QWidget*> expected { ahead.first() };
        for (qsizetype i = ahead.size() - 1; i > 0; --i)
            expected << ahead[i];
        if (!backFault.isEmpty())
            out << where + QStringLiteral(": ") + backFault;
        for (qsizetype i = 1; i < std::min(backwards.size(), expected.size()); ++i)
            if (backwards[i] != expected[i]) {
                out << where + QStringLiteral(": Shift+Tab from ") + nameOf(backwards[i - 1])
                        + QStringLiteral(" goes to ") + nameOf(backwards[i]) + QStringLiteral(", not back to ")
                        + nameOf(expected[i]);
                break;
            }
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    if (active) {
        active->activateWindow();
        QApplication::setActiveWindow(active);
    }
    return out;
}

} // namespace TabOrder
