/*
 * Feeds a view three columns from a list of person pointers, formatting names and places as cells
 * are asked for. The people are not owned here and must outlive their stay in the list. A new list
 * comes in through a model reset, which makes an attached view drop its selection.
 */
#include "reports/ui/PeopleListModel.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "model/PlaceParts.h"

void PeopleListModel::setPeople(const QList<FTPerson*>& people)
{
    beginResetModel();
    m_people = people;
    endResetModel();
}

int PeopleListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_people.size());
}

int PeopleListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant PeopleListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_people.size())
        return {};
    const FTPerson* p = m_people[index.row()];
    switch (index.column()) {
    case 0:
        return BidiText::shownNameWithYears(p);
    case 1: return PlaceParts::shownOf(p->birth());
    // This is column 2, the last that columnCount offers.
    default: return PlaceParts::shownOf(p->death());
    }
}

QVariant PeopleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // One key for each case of data, in the same order; the range check below keeps section inside
    // this array.
    static const char* const keys[] = { "Name", "BirthPlace", "DeathPlace" };
    return section >= 0 && section < 3 ? LocalizedString(QString::fromLatin1(keys[section])) : QVariant();
}
