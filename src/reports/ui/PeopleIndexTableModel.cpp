/*
 * Serves a table view from a list of person pointers, working out each cell when the view asks for
 * it and storing no text. Replacing the people resets the model, while a new font or an edited
 * person only announces changed cells, so the view keeps its rows and selection. The people are
 * not owned here and must stay alive while they are listed.
 */
#include "reports/ui/PeopleIndexTableModel.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

namespace {
// A missing event and the year 0 both give an empty cell.
QString yearText(const FTEvent* event)
{
    return event && event->year() != 0 ? QString::number(event->year()) : QString();
}

// A death known without a year is no blank, as a living person's is.
QString deathText(const FTPerson* person)
{
    return KnownDeath::shownYear(person);
}
}

void PeopleIndexTableModel::setPeople(const QList<FTPerson*>& people)
{
    // The list is replaced between the two reset calls because indexes and selections of the old
    // rows mean nothing for the new ones.
    beginResetModel();
    m_people = people;
    endResetModel();
}

void PeopleIndexTableModel::setFont(const QFont& font)
{
    m_font = font;
    redraw();
}

void PeopleIndexTableModel::redraw()
{
    // With no rows there is no last cell to name: the row would be -1 and the index invalid.
    if (!m_people.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_people.size()) - 1, ColumnCount - 1));
}

int PeopleIndexTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_people.size());
}

int PeopleIndexTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeopleIndexTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_people.size())
        return {};
    if (role == Qt::FontRole)
        return m_font;
    if (role == Qt::TextAlignmentRole && (index.column() == Number || index.column() == Born || index.column() == Died))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const FTPerson* p = m_people[index.row()];
    switch (index.column()) {
    case Number: return p->numericId();
    case FamilyName: return BidiText::shownName(p->familyName());
    case GivenNames:
        return BidiText::shownName(p->givenNames());
    case Gender: return p->gender();
    case Born: return yearText(p->birth());
    case Died: return deathText(p);
    // Title is the one column left, as columnCount offers no others.
    default: return p->title();
    }
}

QVariant PeopleIndexTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // The keys follow the order of the Column enum. A new column needs its key at the same
    // position here, or the headers no longer match the cells.
    static const char* const keys[] = {"PINumber", "PIFamilyName", "PIGivenNames", "PIGender", "PIBorn", "PIDied",
        "PITitle"};
    return section >= 0 && section < ColumnCount ? LocalizedString(QString::fromLatin1(keys[section])) : QVariant();
}
