#pragma once

// What a screen reader says of each control of a window as the keyboard reaches it: its name. A control is named by
// its own text (a button's label), a name given to it (QWidget::setAccessibleName), or the label that stands for it
// (a QLabel whose buddy it is, a group box's title): what Qt tells a reader as the control's name or its
// "labelled by" relation. A field, a box, a list or a button that shows only a picture has none of these unless it
// is given one.
//
//   EXPECT_THAT(AccessibleNames::faults(window, "Family page"), ::testing::IsEmpty());

#include "TabOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

namespace AccessibleNames {

// The name a reader is told of `control`: the name its accessible interface gives (a name given to it, a button's
// text, a buddy label's), else the text of the label it is labelled by; empty when none. A combo box's name is what
// Qt tells a reader as it is, which on this platform is its current text unless the program tells it otherwise.
inline QString nameOf(QWidget* control)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return control->accessibleName().trimmed();
    if (const QString name = iface->text(QAccessible::Name).trimmed(); !name.isEmpty())
        return name;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        Q_UNUSED(relation);
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name).trimmed();
    }
    return {};
}

// The controls a tool bar of `window` holds beside its buttons (a box, a field, a spin box, a list): the keyboard
// reaches them as any other, though TabOrder leaves a tool bar's items to the bar (its buttons are named by their
// actions).
inline QList<QWidget*> toolBarControlsOf(QWidget* window)
{
    const auto isPart = [](const QWidget* w, const QWidget* bar) {
        for (const QWidget* p = w->parentWidget(); p && p != bar; p = p->parentWidget())
            if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
                || qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractItemView*>(p))
                return true;
        return false;
    };
    QList<QWidget*> out;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (bar->window() != window || !bar->isVisible())
            continue;
        for (QWidget* w : bar->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && !isPart(w, bar)
                && (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                    || (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QHeaderView*>(w))
                    || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)))
                out << w;
    }
    return out;
}

// Every control of `window` a reader is told of: those Tab walks through, and those of its tool bars.
inline QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls = TabOrder::controlsOf(window);
    for (QWidget* w : toolBarControlsOf(window))
        if (!controls.contains(w))
            controls << w;
    return controls;
}

// Each control of `window` (controlsOf) that a reader cannot name, one line each: "<where>: <control> has
// no name a screen reader can say".
inline QStringList unnamed(QWidget* window, const QString& where)
{
    QStringList out;
    for (QWidget* control : controlsOf(window))
        if (nameOf(control).isEmpty())
            out << where + QStringLiteral(": ") + TabOrder::nameOf(control)
                    + QStringLiteral(" has no name a screen reader can say");
    return out;
}

// A name as the ear hears it: one name in another case, spacing or with a colon after it is still one name.
inline QString heard(const QString& name)
{
    QString out = name.simplified();
    while (out.endsWith(QLatin1Char(':')))
        out.chop(1);
    return out.trimmed().toCaseFolded();
}

// What keeps a reader from telling the controls of `window` apart, one line each: a control with no name (unnamed),
// a combo box named by the text it shows ("Leeds") rather than what it is for, a control named by its window's title
// as the ear hears it ("Duplicate People", "duplicate people:", "Royal - Kinloom"), which says where it stands and
// not what it holds (a button whose own text it is says what it does), and two controls or more of the window with
// one name, which a reader hears as one ("Name, John Carter" for both people's fields). The database's name alone
// is no title: a database may be named as a page is ("Family").
inline QStringList faults(QWidget* window, const QString& where)
{
    QStringList out = unnamed(window, where);
    QList<QString> names;
    QHash<QString, QStringList> controlsNamed;
    const QString title = heard(window->windowTitle());
    for (QWidget* control : controlsOf(window)) {
        const QString name = nameOf(control);
        if (name.isEmpty())
            continue;
        if (auto* box = qobject_cast<QComboBox*>(control);
            box && !box->currentText().trimmed().isEmpty() && name == box->currentText().trimmed())
            out << where + QStringLiteral(": ") + TabOrder::nameOf(control)
                    + QStringLiteral(" is named by its value \"%1\", not by what it is for").arg(name);
        const QString ear = heard(name);
        auto* button = qobject_cast<QAbstractButton*>(control);
        const bool ownText = button && heard(QString(button->text()).remove(QLatin1Char('&'))) == ear;
        if (!title.isEmpty() && ear == title && !ownText)
            out << where + QStringLiteral(": ") + TabOrder::nameOf(control)
                    + QStringLiteral(" is named by its window's title \"%1\", not by what it holds")
                          .arg(window->windowTitle().simplified());
        if (!controlsNamed.contains(ear))
            names << ear;
        controlsNamed[ear] << TabOrder::nameOf(control);
    }
    for (const QString& ear : std::as_const(names))
        if (const QStringList& controls = controlsNamed.value(ear); controls.size() > 1)
            out << where + QStringLiteral(": %1 controls share the name \"%2\": ").arg(controls.size()).arg(ear)
                    + controls.join(QStringLiteral("; "));
    return out;
}

} // namespace AccessibleNames
