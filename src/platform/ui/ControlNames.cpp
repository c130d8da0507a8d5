#include "platform/ui/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

namespace {
// Whether `w` is a control a user works, as the keyboard reaches it.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w))
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QCalendarWidget*>(w);
}

// Whether `w` is part of another control (a combo box's field, a spin box's, a table's cell editor), which names it.
bool isPart(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QLineEdit*>(p) || qobject_cast<const QMenuBar*>(p)
            || qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QToolBar*>(p))
            return true;
    return false;
}

// Whether a reader is told a name of `control` already: one given, a button's text, the label it is the buddy of
// (which Qt tells of a field or a box, not of a list or a table).
bool hasOwnName(const QWidget* control)
{
    if (!control->accessibleName().trimmed().isEmpty())
        return true;
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return !button->text().trimmed().isEmpty();
    if (qobject_cast<const QAbstractItemView*>(control) || !control->parentWidget())
        return false;
    const QList<QLabel*> labels = control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return std::any_of(labels.cbegin(), labels.cend(),
        [control](const QLabel* label) { return label->buddy() == control && !label->text().trimmed().isEmpty(); });
}

// A label's text as words: no mnemonic marks, no markup, no colon at its end.
QString wordsOf(const QLabel* label)
{
    // A label hidden on purpose stands for nothing; one not shown yet (laid out into a window that shows) does.
    if (!label || (label->isHidden() && label->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        return {};
    QString text = label->text();
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.remove(QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label an item of a layout is, when it is one with words.
QLabel* labelOfItem(QLayoutItem* item)
{
    auto* label = item && item->widget() ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label && !wordsOf(label).isEmpty() ? label : nullptr;
}

// The layout of `parent`'s that holds `w` (itself or a layout inside it), and where: the layouts from the outermost
// down to the one whose item `w` is, each with the index of the item that leads to `w`.
bool pathTo(QLayout* layout, const QWidget* w, QList<std::pair<QLayout*, int>>& path)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            path.append({layout, i});
            return true;
        }
        if (QLayout* inner = item->layout()) {
            path.append({layout, i});
            if (pathTo(inner, w, path))
                return true;
            path.removeLast();
        }
    }
    return false;
}

// The label just before item `index` of `layout` on its line, or the heading just above it in a column.
QLabel* labelBefore(QLayout* layout, int index)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::FieldRole;
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::FieldRole ? labelOfItem(form->itemAt(row, QFormLayout::LabelRole)) : nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // On its row, the nearest item to its left; else, in its column, the nearest item above.
        QLayoutItem* left = nullptr;
        int leftColumn = -1;
        QLayoutItem* above = nullptr;
        int aboveRow = -1;
        for (int i = 0; i < grid->count(); ++i) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            if (i == index)
                continue;
            if (r <= row && row < r + rs && c + cs <= column && c > leftColumn) {
                left = grid->itemAt(i);
                leftColumn = c;
            }
            if (c <= column && column < c + cs && r + rs <= row && r > aboveRow) {
                above = grid->itemAt(i);
                aboveRow = r;
            }
        }
        if (left)
            return labelOfItem(left);
        return labelOfItem(above);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        for (int i = index - 1; i >= 0; --i) {
            QLayoutItem* item = box->itemAt(i);
            if (item->spacerItem())
                continue;
            return labelOfItem(item);
        }
    }
    return nullptr;
}

// How many controls the widget holds (itself too).
int controlsIn(const QWidget* w)
{
    int n = isControl(w) ? 1 : 0;
    for (const QWidget* child : w->findChildren<QWidget*>())
        if (isControl(child) && !isPart(child))
            ++n;
    return n;
}

// The text of the tab whose page holds `w` alone among controls; empty when none does.
QString tabOf(const QWidget* w)
{
    for (const QWidget* page = w; page && !page->isWindow(); page = page->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
        if (!stack)
            continue;
        const auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget());
        const int index = tabs ? tabs->indexOf(const_cast<QWidget*>(page)) : -1;
        if (index < 0 || controlsIn(page) != controlsIn(w))
            return {};
        QString text = tabs->tabText(index);
        return text.remove(QLatin1Char('&')).simplified();
    }
    return {};
}

// The tool tip of `control`, or of the box it stands in alone.
QString tipOf(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (!w->toolTip().trimmed().isEmpty())
            return w->toolTip().simplified();
        if (!w->parentWidget() || controlsIn(w->parentWidget()) != controlsIn(w))
            break;
    }
    return {};
}

// The label that stands for `control` on screen, from where it stands or the box it stands in alone.
QLabel* labelOf(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        QList<std::pair<QLayout*, int>> path;
        if (parent && parent->layout() && pathTo(parent->layout(), w, path)) {
            // From the innermost layout out, while the item is the first of its layout.
            for (qsizetype level = path.size() - 1; level >= 0; --level) {
                if (QLabel* label = labelBefore(path[level].first, path[level].second))
                    return label;
                bool first = true;
                for (int i = 0; i < path[level].second; ++i)
                    if (!path[level].first->itemAt(i)->spacerItem())
                        first = false;
                if (!first)
                    break;
            }
        }
        if (!parent || parent->isWindow() || controlsIn(parent) != controlsIn(w))
            break;
    }
    return nullptr;
}
}

QString ControlNames::shownNameOf(const QWidget* control)
{
    // A button that shows only a picture says what it does in its tip; the label before it is what it acts on.
    const bool button = qobject_cast<const QAbstractButton*>(control);
    if (button)
        if (const QString tip = tipOf(control); !tip.isEmpty())
            return tip;
    if (const QString label = wordsOf(labelOf(control)); !label.isEmpty())
        return label;
    if (const QString tab = tabOf(control); !tab.isEmpty())
        return tab;
    if (const QString tip = tipOf(control); !tip.isEmpty())
        return tip;
    if (auto* line = qobject_cast<const QLineEdit*>(control); line && !line->placeholderText().isEmpty())
        return line->placeholderText().simplified();
    if (auto* text = qobject_cast<const QTextEdit*>(control); text && !text->placeholderText().isEmpty())
        return text->placeholderText().simplified();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control); plain && !plain->placeholderText().isEmpty())
        return plain->placeholderText().simplified();
    if (auto* box = qobject_cast<const QComboBox*>(control); box && !box->placeholderText().isEmpty())
        return box->placeholderText().simplified();
    return {};
}

namespace {
void name(QWidget* control)
{
    if (!isControl(control) || isPart(control) || hasOwnName(control))
        return;
    const QString shown = ControlNames::shownNameOf(control);
    if (shown.isEmpty())
        return;
    control->setAccessibleName(shown);
    // The label a box stands for is told as its label too, as a reader asks what labels a box.
    if (QLabel* label = labelOf(control); label && qobject_cast<QComboBox*>(control) && !label->buddy()
        && label->parentWidget() == control->parentWidget())
        label->setBuddy(control);
}
}

namespace {
// What a reader is told of a combo box: Qt's own account of one, but for its name. Qt gives a box's current text as
// its name on this platform ("Leeds", "Gregorian"), which says what is chosen and never what for; here its name is
// the one it is given, or the label whose buddy it is, as any other control's, and its text is told as its value.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QWidget* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // The list it drops down, and the field typed into where it has one.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        return box()->isEditable() && child->object() == box()->lineEdit() ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!box()->isEditable())
            return nullptr;
        const QRect field(box()->lineEdit()->mapToGlobal(QPoint(0, 0)), box()->lineEdit()->size());
        return field.contains(x, y) ? child(1) : nullptr;
    }
    // The box hands the keyboard to its field, which never holds it itself; a reader is told the field.
    QAccessibleInterface* focusChild() const override { return box()->isEditable() ? child(1) : nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        if (t == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }
    QString localizedActionDescription(const QString& action) const override
    {
        return actionNames().contains(action) ? QComboBox::tr("Open the combo box selection popup") : QString();
    }
    void doAction(const QString& action) override
    {
        if (!actionNames().contains(action))
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* comboBoxAccessible(const QString& className, QObject* object)
{
    // Asked for each class of the object from its own up: a class of the program's that tells of itself keeps it.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new ComboBoxAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
}

void ControlNames::install()
{
    static bool told = false;
    if (!told) {
        // Taken before Qt's own: the factory installed last is asked first.
        QAccessible::installFactory(comboBoxAccessible);
        told = true;
        // A box a reader was told of before keeps what Qt made of it until that is made again.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = qobject_cast<QComboBox*>(w))
                if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box))
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    installOnce<ControlNames>();
}

bool ControlNames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        name(static_cast<QWidget*>(watched));
    return false;
}
