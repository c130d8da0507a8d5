#include "TabOrder.h"

#include "TableTabs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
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
            || qobject_cast<const QMenuBar*>(p) || QByteArray(p->metaObject()->className()).contains("WebEngine"))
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
        || qobject_cast<const QSlider*>(w) || qobject_cast<const QDial*>(w);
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
QWidget* controlOf(QWidget* focus, const QList<QWidget*>& controls)
{
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (controls.contains(w))
            return w;
    for (QWidget* c : controls)
        if (c->focusProxy() == focus)
            return c;
    return focus;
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
        if (control == from)
            return round;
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
    for (QWidget* c : controls) {
        QWidget* taker = c->focusProxy() ? c->focusProxy() : c;
        if (taker->focusPolicy() & Qt::TabFocus)
            focusable << c;
        else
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
    for (QWidget* c : focusable)
        if (!ahead.contains(c))
            missed << nameOf(c);
    if (fault.isEmpty() && !missed.isEmpty())
        out << where + QStringLiteral(": Tab never reaches ") + missed.join(QStringLiteral(", "));
    for (qsizetype i = 1; i < ahead.size(); ++i)
        if (standsBefore(rectIn(ahead[i], window), rectIn(ahead[i - 1], window)))
            out << where + QStringLiteral(": Tab goes back on screen from ") + nameOf(ahead[i - 1])
                    + QStringLiteral(" to ") + nameOf(ahead[i]);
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
