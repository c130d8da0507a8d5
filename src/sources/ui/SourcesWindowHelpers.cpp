/*
 * Builds the buttons, tables, labels and search menu of the sources windows with their behaviour
 * already set, and reads the selection back out of the tables. Nothing is remembered between
 * calls. Apart from the search menu, which belongs to its owner, the widgets are made without a
 * parent, so the caller must put them in a layout or another parent. Some functions work in pairs:
 * the selection readers rely on the row selection that makeListTable sets, and chooseSearchOption
 * reads the titles that makeSearchMenu stores in its actions.
 */
#include "sources/ui/SourcesWindowHelpers.h"

#include "shell/InterfaceColours.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "sources/SourceListModel.h"
#include "sources/SourceSearch.h"
#include "sources/WhereUsedModel.h"

#include "platform/Localizer.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

QPushButton* SourcesWindowHelpers::makeButton(
    const QString& objectName, const QString& text, std::function<void()> action, const QString& icon)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    if (!icon.isEmpty())
        button->setIcon(themeIcon(icon));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter would press
    // whichever one has the focus.
    button->setAutoDefault(false);
    // The button is also the context of the connection, so the action is dropped together with the
    // button. The action must hold something callable, as it is not tested before the call.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

QPushButton* SourcesWindowHelpers::makeCloseButton(std::function<void()> action)
{
    QPushButton* button = makeButton(QStringLiteral("closeButton"), LocalizedString(QStringLiteral("Close")),
        std::move(action));
    // Makes Enter press Close in a dialog, even though makeButton has switched auto-default off.
    button->setDefault(true);
    return button;
}

QToolButton* SourcesWindowHelpers::makeHelpButton(
    const QString& objectName, std::function<void()> action, const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(themeIcon(QStringLiteral("help-browser")));
    button->setAutoRaise(true);
    button->setToolTip(LocalizedString(QStringLiteral("SourcesHelpTip")));
    // An icon alone names nothing to a screen reader.
    button->setAccessibleName(name.isEmpty() ? LocalizedString(QStringLiteral("Help")) : name);
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

void SourcesWindowHelpers::usePanelColour(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    window->setPalette(palette);
    // Qt does not paint the background of a child widget by itself, so without this the palette's
    // colour could go unseen on a panel inside a window.
    window->setAutoFillBackground(true);
}

namespace {
// A list that tells a screen reader of its current row only while it has the keyboard. Qt's table tells it of every
// change of the row as the focus moving there: a row the window chooses itself (the row after a move, a list
// filled again) would take the reader away from where the keyboard is.
class ListTable : public QTableView {
protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // Both branches reach QAbstractItemView's handling, which repaints the rows and scrolls to
        // the current one. Only the accessibility event that QTableView adds is left out when the
        // table lacks the focus.
        if (hasFocus())
            QTableView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};
}

QTableView* SourcesWindowHelpers::makeListTable(
    const QString& objectName, QAbstractItemModel* model, bool several, int pointSize)
{
    auto* table = new ListTable;
    table->setObjectName(objectName);
    // The view does not take ownership of the model, which has to be kept alive by the caller.
    // This call also creates the selection model that the selection readers use.
    table->setModel(model);
    // selectedRows() reports only rows selected across all their columns, so selecting single
    // cells would make the selection readers return nothing.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SetFontSize(table, pointSize);
    return table;
}

QList<FTSource*> SourcesWindowHelpers::selectedSources(const QTableView* table, const SourceListModel* list)
{
    QList<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model gives rows in no promised order. Rows reported as 7, 2, 4 become 2, 4,
    // 7, so the sources come back in the order the list shows them. Row numbers go straight to the
    // list, so the table must show that very list with no sorting proxy between.
    std::sort(rows.begin(), rows.end());
    QList<FTSource*> sources;
    for (int row : rows)
        if (FTSource* s = list->sourceAt(row))
            sources << s;
    return sources;
}

FTSourceRel* SourcesWindowHelpers::selectedCitation(const QTableView* table, const WhereUsedModel* citations)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    // With several rows selected this is the first one reported, not necessarily the topmost, as
    // nothing is sorted here.
    return rows.isEmpty() ? nullptr : citations->citationAt(rows.first().row());
}

QLabel* SourcesWindowHelpers::makeSourceLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(4);
    // Lets the user select the text with the mouse and copy it, which a plain label does not
    // allow.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QTextEdit* SourcesWindowHelpers::makeNotesView(int pointSize)
{
    auto* notes = new QTextEdit;
    notes->setObjectName(QStringLiteral("notesTextView"));
    // Nothing labels it on screen: a reader is told what it shows.
    notes->setAccessibleName(LocalizedString(QStringLiteral("CitationNotesPlaceholder")));
    notes->setReadOnly(true);
    notes->setAcceptRichText(false);
    QFont font = notes->font();
    font.setPointSize(pointSize);
    notes->setFont(font);
    return notes;
}

QSplitter* SourcesWindowHelpers::stackTableOverNotes(QTableView* table, QTextEdit* notes)
{
    auto* split = new QSplitter(Qt::Vertical);
    // Dragging the handle can shrink either part only to its minimum size, never hide it.
    split->setChildrenCollapsible(false);
    split->addWidget(table);
    split->addWidget(notes);
    // The indexes follow the order of the addWidget calls, so the table has three times the weight
    // of the notes when the height changes. The splitter becomes the parent of both widgets.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    return split;
}

QMenu* SourcesWindowHelpers::makeSearchMenu(
    QLineEdit* field, QWidget* owner, const QString& current, std::function<void(QAction*)> chosen)
{
    auto* menu = new QMenu(LocalizedString(QStringLiteral("SearchMenu")), owner);
    menu->setObjectName(QStringLiteral("searchMenu"));
    auto* group = new QActionGroup(menu);
    // At most one option is checked, and none is when the current title matches no option. This
    // policy also lets a click on the checked option uncheck it; chooseSearchOption then checks it
    // again.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const QString& title : SourceSearch::optionTitles()) {
        QAction* option = menu->addAction(title);
        option->setData(title);
        option->setCheckable(true);
        option->setChecked(title == current);
        group->addAction(option);
        // The callback is copied, not moved, because each option in the loop needs its own.
        QObject::connect(option, &QAction::triggered, menu, [chosen, option] { chosen(option); });
    }
    QAction* find = field->addAction(themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    find->setObjectName(QStringLiteral("searchMenuButton"));
    find->setToolTip(LocalizedString(QStringLiteral("SearchMenu")));
    // popup() returns at once, and the point (0, field height) places the menu just under the
    // field's left edge.
    QObject::connect(find, &QAction::triggered, menu,
        [menu, field] { menu->popup(field->mapToGlobal(QPoint(0, field->height()))); });
    field->setPlaceholderText(SourceSearch::placeholder(current));
    return menu;
}

QString SourcesWindowHelpers::chooseSearchOption(QMenu* menu, QLineEdit* field, QAction* option)
{
    // setChecked() does not emit triggered, so setting the marks here cannot call the chosen
    // callback again.
    for (QAction* other : menu->actions())
        other->setChecked(other == option);
    const QString title = option->data().toString();
    SourceSearch::storeOptionTitle(title);
    field->setPlaceholderText(SourceSearch::placeholder(title));
    // The list is not filtered here; the caller gets the title so that it can apply the option
    // itself.
    return title;
}
