/*
 * Presents a couple's children to Qt's views and writes edits straight to the person behind a row.
 * A table column is mapped to a layout column and from there to a person field, which is read and
 * written by its tag. The last row stands for a child not yet made: typing a name there calls
 * newChild, which has to insert the child's row itself, and childTyped then tells where it is.
 * Rows of deleted children stay until removed, but read as blank and refuse edits.
 */
#include "editor/ui/FamilyChildrenModel.h"

#include "editor/PersonFields.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

using Layout = FamilyChildrenLayout;

namespace {
// The person's field shown in a column (PersonFields' tag); 0 for the others.
int fieldTag(int layoutColumn)
{
    // One switch serves text(), setData() and flags(), so a case added here makes a column
    // readable, editable and written at once. The button and age columns give 0 and stay
    // read-only.
    switch (layoutColumn) {
    case Layout::Name:
        return PersonFields::Name;
    case Layout::Gender:
        return PersonFields::Gender;
    case Layout::BirthDate:
        return PersonFields::BirthDate;
    case Layout::BirthPlace:
        return PersonFields::BirthPlace;
    case Layout::BirthNotes:
        return PersonFields::BirthNotes;
    case Layout::DeathDate:
        return PersonFields::DeathDate;
    case Layout::DeathPlace:
        return PersonFields::DeathPlace;
    case Layout::DeathNotes:
        return PersonFields::DeathNotes;
    default:
        return 0;
    }
}
}

FamilyChildrenModel::FamilyChildrenModel(QList<int> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
}

void FamilyChildrenModel::setRows(Rows rows)
{
    // The rows passed in must already end with the new-child row. childCount() and isNewChildRow()
    // go by position alone, so in a list of children only, the last child would be taken for it.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void FamilyChildrenModel::clear()
{
    // Removes the new-child row as well; childCount() is then 0 and no row counts as the new-child
    // row.
    setRows({});
}

const ChildInfo* FamilyChildrenModel::row(int r) const
{
    return r >= 0 && r < int(m_rows.size()) ? &m_rows[size_t(r)] : nullptr;
}

ChildInfo* FamilyChildrenModel::row(int r)
{
    return r >= 0 && r < int(m_rows.size()) ? &m_rows[size_t(r)] : nullptr;
}

FTPerson* FamilyChildrenModel::child(int r) const
{
    const ChildInfo* info = row(r);
    FTPerson* child = info ? info->child() : nullptr;
    return child && !child->isDeleted() ? child : nullptr;
}

int FamilyChildrenModel::rowOf(const FTPerson* child) const
{
    // The test of `child` keeps a null from matching the new-child row, which has no person.
    for (size_t i = 0; child && i < m_rows.size(); ++i)
        if (m_rows[i].child() == child)
            return int(i);
    return -1;
}

void FamilyChildrenModel::insertChild(FTPerson* child, float rowHeight)
{
    // Three children make four rows, so the new one goes in at 3 and the new-child row moves to 4.
    // That row must already be there for the child to land above it.
    const int at = std::max(0, int(m_rows.size()) - 1);
    beginInsertRows({}, at, at);
    ChildInfo info(child);
    info.setRowHeight(rowHeight);
    m_rows.insert(m_rows.begin() + at, info);
    endInsertRows();
}

void FamilyChildrenModel::removeChildRow(int r)
{
    // childCount() leaves out the last row, so the new-child row cannot be removed here.
    if (r < 0 || r >= childCount())
        return;
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

void FamilyChildrenModel::rowChanged(int r)
{
    if (r >= 0 && r < rowCount())
        Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
}

QString FamilyChildrenModel::text(int r, int column) const
{
    const FTPerson* c = child(r);
    if (!c)
        return {};
    const int layoutColumn = this->layoutColumn(column);
    // The age is worked out by the person and has no field tag, so it is answered before the tag
    // is looked up.
    if (layoutColumn == Layout::AgeAtDeath)
        return c->ageAtDeath().trimmed();
    const int tag = fieldTag(layoutColumn);
    return tag ? PersonFields::read(tag, c) : QString();
}

int FamilyChildrenModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FamilyChildrenModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant FamilyChildrenModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::EditRole)
        return text(index.row(), index.column());
    // For the tool tip an empty text becomes an invalid value, which means no tip; the display
    // role still gets the empty string.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // A name is edited as typed, and shown as every window shows a name: a stray override in it would
        // otherwise turn the cell around.
        // A date cell opens for editing with the stored date ("Y" too), and reads as every listing reads it.
        const int column = layoutColumn(index.column());
        // A death known without a date reads "date unknown" (KnownDeath), not as the empty cell of the living.
        const QString shown = column == Layout::Name ? BidiText::shownNameOf(child(index.row()))
            : column == Layout::BirthDate ? ShownDates::ofText(text(index.row(), index.column()))
            : column == Layout::DeathDate ? KnownDeath::shownDate(child(index.row()))
            : text(index.row(), index.column());
        // A place or name cut short in its column is read whole in the tip.
        return role == Qt::ToolTipRole && shown.isEmpty() ? QVariant() : QVariant(shown);
    }
    if (role == Qt::TextAlignmentRole && layoutColumn(index.column()) == Layout::AgeAtDeath)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool FamilyChildrenModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    const int layoutColumn = this->layoutColumn(index.column());
    // Handled before the child lookup, which finds nobody in this row and would refuse the edit.
    if (isNewChildRow(index.row())) {
        if (layoutColumn != Layout::Name || text.trimmed().isEmpty() || !newChild)
            return false;
        // The row is looked up only after newChild returns, so the child must have been inserted
        // by then, or the signal carries -1. When no child was made there is no signal, but the
        // edit still counts as handled.
        if (const FTPerson* made = newChild(text))
            Q_EMIT childTyped(rowOf(made));
        return true;
    }
    FTPerson* c = child(index.row());
    const int tag = fieldTag(layoutColumn);
    if (!c || !tag)
        return false;
    // Compared with the stored text, so closing an untouched editor neither writes the field nor
    // asks for a save.
    if (text != PersonFields::read(tag, c)) {
        PersonFields::write(tag, c, text);
        if (FTMoc* moc = c->moc())
            moc->deferredSave();
    }
    // The whole row is reported because a new date can change the age cell as well.
    rowChanged(index.row());
    return true;
}

Qt::ItemFlags FamilyChildrenModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // An invalid index needs no test of its own: its row of -1 is not the new-child row and gives
    // no child.
    const int layoutColumn = this->layoutColumn(index.column());
    // No person stands behind the new-child row: only its name is typed.
    if (isNewChildRow(index.row()))
        return layoutColumn == Layout::Name ? f | Qt::ItemIsEditable : f;
    // The same two conditions as in setData, so a cell that opens for editing is also one that can
    // be written.
    if (child(index.row()) && fieldTag(layoutColumn))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant FamilyChildrenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Indexed by layout column, so the order must follow FamilyChildrenLayout's. The two null
    // entries are the button columns, which have no title and get a tool tip instead.
    static const char* const keys[Layout::ColumnCount] = {
        nullptr, nullptr, "FamilyColumnName", "FamilyColumnGender", "FamilyColumnBorn", "FamilyColumnBirthPlace",
        "FamilyColumnBirthNotes", "FamilyColumnDied", "FamilyColumnDeathPlace", "FamilyColumnDeathNotes",
        "FamilyColumnAge",
    };
    const int layoutColumn = this->layoutColumn(section);
    // A section outside the table's columns gives -1, which must not reach the array.
    if (layoutColumn < 0)
        return {};
    if (role == Qt::UserRole)
        return FamilyChildrenLayout::identifier(layoutColumn);
    if (role == Qt::DisplayRole)
        return keys[layoutColumn] ? LocalizedString(QString::fromLatin1(keys[layoutColumn])) : QString();
    if (role == Qt::ToolTipRole && !keys[layoutColumn])
        return LocalizedString(QString::fromLatin1(
            layoutColumn == Layout::ChildsDetails ? "FamilyChildDetails" : "FamilyChildFamily"));
    return {};
}
