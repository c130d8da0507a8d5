/*
 * Shows the relatives and events of two people in four tables, with a merge button between each
 * pair. Tables, models and names share one index: 0 and 1 are relatives, 2 and 3 events, the even
 * ones for the merge-from person and the odd ones for the merge-into person. setRelatives and
 * setEvents keep the lists and fill the models in the same order, so a selected row number leads
 * back to the object it shows. The panel merges nothing itself: its buttons call the functions
 * given to the constructor, whose owner can ask for the selected entry and then set fresh lists.
 */
#include "merge/ui/MergeListsPanel.h"

#include "merge/MergeLists.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const char* const kTableNames[] = { "tv_fromRels", "tv_intoRels", "tv_fromEvents", "tv_intoEvents" };

// The items have no owner until the caller passes the row to appendRow, which takes them over.
// Inside the class's methods the member makeRow hides this function, so only the fill functions
// call it.
QList<QStandardItem*> makeRow(const QStringList& texts)
{
    QList<QStandardItem*> row;
    for (const QString& text : texts)
        row << new QStandardItem(text);
    return row;
}

// Grey is only a mark for a relative whose flags include kSharedRelative; the row can still be
// selected.
void fillRelatives(QStandardItemModel* model, const QList<Relative>& rows, bool greyShared)
{
    model->removeRows(0, model->rowCount());
    for (const Relative& r : rows) {
        QList<QStandardItem*> row = makeRow({ r.relationship(), BidiText::shownNameWithYears(r.person()) });
        if (greyShared && (r.flags() & MergeLists::kSharedRelative))
            for (QStandardItem* item : row)
                item->setForeground(QColor(Qt::gray));
        model->appendRow(row);
    }
}

void fillEvents(QStandardItemModel* model, const QList<FTEvent*>& events)
{
    model->removeRows(0, model->rowCount());
    for (const FTEvent* e : events) {
        QList<QStandardItem*> row = makeRow({ e->name(), ShownDates::of(e), PlaceParts::shownOf(e) });
        // Tool tips belong to single cells, so each cell gets the notes and they show wherever the
        // pointer rests on the row.
        for (QStandardItem* item : row)
            item->setToolTip(e->notes());
        model->appendRow(row);
    }
}
}

MergeListsPanel::MergeListsPanel(const QString& eventButtonTitle, std::function<void()> mergeRelative,
    std::function<void()> mergeEvent, QWidget* parent)
    : QWidget(parent)
{
    for (int i = 0; i < 4; ++i) {
        const bool relatives = i < 2;
        m_models[i] = new QStandardItemModel(0, relatives ? 2 : 3, this);
        m_models[i]->setHorizontalHeaderLabels(relatives
                ? QStringList { L("MergeColumnRelationship"), L("MergeColumnName") }
                : QStringList { L("MergeColumnEvent"), L("MergeColumnDate"), L("MergeColumnPlace") });
        QTableView* table
            = SourcesWindowHelpers::makeListTable(QString::fromLatin1(kTableNames[i]), m_models[i], false, kFontSize);
        // The user can drag the column edges, while the last column takes the width that is left:
        // the name for relatives, the place for events.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        table->horizontalHeader()->resizeSection(0, relatives ? 130 : 140);
        table->horizontalHeader()->resizeSection(1, relatives ? 220 : 100);
        table->horizontalHeader()->setStretchLastSection(true);
        table->setMinimumHeight(120);
        m_tables[i] = table;
    }
    // The callbacks are moved into the buttons; the panel keeps no copy of them.
    m_mergeRelsButton = SourcesWindowHelpers::makeButton(
        QStringLiteral("mergeRelsButton"), L("MergeRelativeButton"), std::move(mergeRelative), QStringLiteral("go-next"));
    m_mergeEventsButton = SourcesWindowHelpers::makeButton(
        QStringLiteral("mergeEventsButton"), eventButtonTitle, std::move(mergeEvent), QStringLiteral("go-next"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeRow(L("MergeRelatives"), 0, m_mergeRelsButton), 1);
    column->addWidget(makeRow(L("MergeEvents"), 2, m_mergeEventsButton), 1);
}

// Puts table firstTable to the left of the button and the one after it to the right, so firstTable
// has to be 0 or 2. The tables must already exist.
QWidget* MergeListsPanel::makeRow(const QString& title, int firstTable, QPushButton* button)
{
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0);
    grid->addWidget(m_tables[firstTable], 1, 0);
    grid->addWidget(button, 1, 1, Qt::AlignVCenter);
    grid->addWidget(m_tables[firstTable + 1], 1, 2);
    // Both tables share the width equally and the button's column keeps its own; the stretch on
    // row 1 gives spare height to the tables, not to the heading.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    return row;
}

void MergeListsPanel::setColumns(const QString& from, const QString& into)
{
    // Table 3, for example, is neither below 2 nor even, so it is named as events of the
    // merge-into person. Both texts go in with one arg call, so a "%1" within a person's name is
    // not replaced.
    for (int i = 0; i < 4; ++i)
        m_tables[i]->setAccessibleName(
            QStringLiteral("%1, %2").arg(L(i < 2 ? "MergeRelatives" : "MergeEvents"), i % 2 ? into : from));
}

void MergeListsPanel::setRelatives(const QList<Relative>& from, const QList<Relative>& into)
{
    m_fromRelatives = from;
    m_intoRelatives = into;
    fillRelatives(m_models[0], from, true);
    fillRelatives(m_models[1], into, false);
    // A relationship with its kind ("Mother (kind unknown)") shows whole.
    for (QTableView* table : { m_tables[0], m_tables[1] }) {
        // Measured after the rows are filled, then held to at least 130: contents 90 wide give
        // 130, contents 180 wide give 180.
        table->resizeColumnToContents(0);
        table->setColumnWidth(0, std::max(130, table->columnWidth(0)));
    }
    updateButtons();
}

// The events are kept as bare pointers and not owned, so whoever removes one has to set the lists
// again before the selection is read.
void MergeListsPanel::setEvents(const QList<FTEvent*>& from, const QList<FTEvent*>& into)
{
    m_fromEvents = from;
    m_intoEvents = into;
    fillEvents(m_models[2], from);
    fillEvents(m_models[3], into);
    updateButtons();
}

int MergeListsPanel::selectedRow(int table) const
{
    const QModelIndexList rows = m_tables[table]->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The pointer leads into m_fromRelatives and is valid only until the next setRelatives replaces
// that list.
const Relative* MergeListsPanel::selectedFromRelative() const
{
    const int row = selectedRow(0);
    return row >= 0 && row < m_fromRelatives.size() ? &m_fromRelatives[row] : nullptr;
}

FTEvent* MergeListsPanel::selectedFromEvent() const
{
    const int row = selectedRow(2);
    return row >= 0 && row < m_fromEvents.size() ? m_fromEvents[row] : nullptr;
}

// A row out of range is ignored and leaves the selection as it was.
void MergeListsPanel::selectFromRelative(int row)
{
    if (row >= 0 && row < m_models[0]->rowCount())
        m_tables[0]->selectRow(row);
}

void MergeListsPanel::selectFromEvent(int row)
{
    if (row >= 0 && row < m_models[2]->rowCount())
        m_tables[2]->selectRow(row);
}

void MergeListsPanel::setButtonsEnabled(bool enabled)
{
    // Remembered, so that lists set later do not switch the buttons on again while they are meant
    // to be off.
    m_buttonsEnabled = enabled;
    updateButtons();
}

// Has to run after the lists are stored, as it reads them. With three relatives and no events,
// only the relatives button is on. The selection plays no part, so a callback may run with no row
// selected and must expect null.
void MergeListsPanel::updateButtons()
{
    // A list the merge-from person has nothing in gives the button beside it nothing to move.
    m_mergeRelsButton->setEnabled(m_buttonsEnabled && !m_fromRelatives.isEmpty());
    m_mergeEventsButton->setEnabled(m_buttonsEnabled && !m_fromEvents.isEmpty());
}
