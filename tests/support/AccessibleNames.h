#pragma once

// What a screen reader says of each control of a window as the keyboard reaches it: its name. A control is named by
// its own text (a button's label), a name given to it (QWidget::setAccessibleName), or the label that stands for it
// (a QLabel whose buddy it is, a group box's title): what Qt tells a reader as the control's name or its
// "labelled by" relation. A field, a box, a list or a button that shows only a picture has none of these unless it
// is given one.
//
//   EXPECT_THAT(AccessibleNames::unnamed(window, "Family page"), ::testing::IsEmpty());

#include "TabOrder.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace AccessibleNames {

// The name a reader is told of `control`: its name, else the text of the label it is labelled by; empty when none.
inline QString nameOf(QWidget* control)
{
    if (!control->accessibleName().trimmed().isEmpty())
        return control->accessibleName().trimmed();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return {};
    // A box's value is what Qt gives as its name where none is given: it says what is chosen, not what for.
    const QString name = iface->text(QAccessible::Name).trimmed();
    if (!name.isEmpty() && !qobject_cast<QComboBox*>(control))
        return name;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        Q_UNUSED(relation);
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name).trimmed();
    }
    return {};
}

// Each control of `window` (TabOrder::controlsOf) that a reader cannot name, one line each: "<where>: <control> has
// no name a screen reader can say".
inline QStringList unnamed(QWidget* window, const QString& where)
{
    QStringList out;
    for (QWidget* control : TabOrder::controlsOf(window))
        if (nameOf(control).isEmpty())
            out << where + QStringLiteral(": ") + TabOrder::nameOf(control)
                    + QStringLiteral(" has no name a screen reader can say");
    return out;
}

} // namespace AccessibleNames
