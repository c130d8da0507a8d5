/*
 * Serves one ComparePeopleList to a table view, a person to each row. Nothing is copied: a cell is
 * read from the list when the view asks for it. The list sends no word of its changes, so whoever
 * refills, sorts or filters it must call reload() afterwards.
 */
#include "merge/ui/ComparePeopleModel.h"

#include "merge/ComparePeopleList.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/KnownDeath.h"

#include "platform/Localizer.h"

namespace {
QString yearOf(const FTEvent* event)
{
    // A missing event and a year of 0 both give an empty cell, not "0".
    return event && event->year() != 0 ? QString::number(event->year()) : QString();
}
}

ComparePeopleModel::ComparePeopleModel(const ComparePeopleList* list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
}

void ComparePeopleModel::reload()
{
    // The list has already changed by now; the reset makes the views drop their indexes and count
    // the rows again. It also clears their selection.
    beginResetModel();
    endResetModel();
}

FTPerson* ComparePeopleModel::personAt(int row) const
{
    return m_list->at(row);
}

int ComparePeopleModel::rowCount(const QModelIndex& parent) const
{
    // Only the invalid root index has rows, as nothing hangs under a cell of a table.
    return parent.isValid() ? 0 : int(m_list->count());
}

int ComparePeopleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ComparePeopleModel::data(const QModelIndex& index, int role) const
{
    const FTPerson* p = personAt(index.row());
    // A person deleted in the main window stays listed until the list is read again, but shows nothing.
    if (!p || p->isDeleted())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() != NameColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case IdColumn:
        return p->numericId();
    case NameColumn:
        return BidiText::shownNameOf(p);
    case BornColumn:
        return yearOf(p->birth());
    case DiedColumn:
        // A death known without a year is no blank, as a living person's is (KnownDeath).
        return KnownDeath::shownYear(p);
    default:
        return {};
    }
}

QVariant ComparePeopleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Kept in the order of the Column enum, since the section is the index into it.
    static const char* const kKeys[] = { "CompareColumnId", "CompareColumnName", "CompareColumnBorn", "CompareColumnDied" };
    return section >= 0 && section < ColumnCount ? LocalizedString(QString::fromLatin1(kKeys[section])) : QVariant();
}
