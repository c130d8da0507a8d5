#pragma once

// What a screen reader says of each control of a window as the keyboard reaches it: its name. A control is named by
// its own text (a button's label), a name given to it (QWidget::setAccessibleName), or the label that stands for it
// (a QLabel whose buddy it is, a group box's title): what Qt tells a reader as the control's name or its
// "labelled by" relation. A field, a box, a list or a button that shows only a picture has none of these unless it
// is given one.
//
//   EXPECT_THAT(AccessibleNames::faults(window, "Family page"), ::testing::IsEmpty());

#include "TabOrder.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QHash>
#include <QString>
#include <QStringList>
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

// What keeps a reader from telling the controls of `window` apart, one line each: a control with no name (unnamed),
// a combo box named by the text it shows ("Leeds") rather than what it is for, and two controls or more of the
// window with one name, which a reader hears as one ("Name, John Carter" for both people's fields).
inline QStringList faults(QWidget* window, const QString& where)
{
    QStringList out = unnamed(window, where);
    QList<QString> names;
    QHash<QString, QStringList> controlsNamed;
    for (QWidget* control : TabOrder::controlsOf(window)) {
        const QString name = nameOf(control);
        if (name.isEmpty())
            continue;
        if (auto* box = qobject_cast<QComboBox*>(control);
            box && !box->currentText().trimmed().isEmpty() && name == box->currentText().trimmed())
            out << where + QStringLiteral(": ") + TabOrder::nameOf(control)
                    + QStringLiteral(" is named by its value \"%1\", not by what it is for").arg(name);
        // One name in another case, spacing or with a colon after it is still one name to the ear.
        QString heard = name.simplified();
        while (heard.endsWith(QLatin1Char(':')))
            heard.chop(1);
        heard = heard.trimmed().toCaseFolded();
        if (!controlsNamed.contains(heard))
            names << heard;
        controlsNamed[heard] << TabOrder::nameOf(control);
    }
    for (const QString& heard : std::as_const(names))
        if (const QStringList& controls = controlsNamed.value(heard); controls.size() > 1)
            out << where + QStringLiteral(": %1 controls share the name \"%2\": ").arg(controls.size()).arg(heard)
                    + controls.join(QStringLiteral("; "));
    return out;
}

} // namespace AccessibleNames
