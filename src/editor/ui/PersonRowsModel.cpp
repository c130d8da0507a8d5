#include "editor/ui/PersonRowsModel.h"

#include "editor/PersonFields.h"

#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

template <class Base>
PersonRowsModel<Base>::PersonRowsModel(int nameColumn, int detailsColumn, int familyColumn, QObject* parent)
    : Base(parent)
    , m_nameColumn(nameColumn)
    , m_detailsColumn(detailsColumn)
    , m_familyColumn(familyColumn)
{
}

template <class Base>
void PersonRowsModel<Base>::setNameHeading(const QString& heading)
{
    if (heading == m_nameHeading)
        return;
    m_nameHeading = heading;
    Q_EMIT this->headerDataChanged(Qt::Horizontal, m_nameColumn, m_nameColumn);
}

template <class Base>
QString PersonRowsModel<Base>::identifier(int column) const
{
    if (column == m_detailsColumn)
        return QStringLiteral("detailsButton");
    if (column == m_familyColumn)
        return QStringLiteral("familyButton");
    return columnIdentifier(column);
}

template <class Base>
QString PersonRowsModel<Base>::nameMark(const QModelIndex&) const
{
    return {};
}

template <class Base>
QVariant PersonRowsModel<Base>::data(const QModelIndex& index, int role) const
{
    FTPerson* p = rowPerson(index);
    if (!p)
        return {};
    const int column = index.column();
    if (role == Qt::ToolTipRole) {
        if (column == m_detailsColumn)
            return LocalizedString("RelativesDetailsTip");
        if (column == m_familyColumn)
            return LocalizedString("RelativesFamilyTip");
        return {};
    }
    if (const int tag = fieldTag(column); tag >= 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        // The name is edited as typed, and shown as every window shows a name: a stray override in it would
        // otherwise turn the cell around.
        if (tag == PersonFields::Name && role == Qt::DisplayRole) {
            const QString mark = nameMark(index);
            return mark.isEmpty() ? BidiText::shownNameOf(p) : BidiText::shownNameOf(p) + QLatin1Char(' ') + mark;
        }
        // A date cell opens for editing with the stored date ("Y" too), and reads as every listing reads it: a
        // death known without a date as "date unknown" (KnownDeath), not as the empty cell of the living.
        if (tag == PersonFields::BirthDate && role == Qt::DisplayRole)
            return ShownDates::ofText(PersonFields::read(tag, p));
        if (tag == PersonFields::DeathDate && role == Qt::DisplayRole)
            return KnownDeath::shownDate(p);
        // So does a place: it opens as kept, every part in its position, and reads without its empty parts.
        if ((tag == PersonFields::BirthPlace || tag == PersonFields::DeathPlace) && role == Qt::DisplayRole)
            return PlaceParts::shown(PersonFields::read(tag, p));
        return PersonFields::read(tag, p);
    }
    return rowData(index, p, role);
}

template <class Base>
bool PersonRowsModel<Base>::setData(const QModelIndex& index, const QVariant& value, int role)
{
    FTPerson* p = rowPerson(index);
    const int tag = fieldTag(index.column());
    if (role != Qt::EditRole || !p || tag < 0)
        return false;
    const QString text = value.toString();
    // Typing the value that is there writes nothing.
    if (text == PersonFields::read(tag, p))
        return true;
    PersonFields::write(tag, p, text);
    personWritten(index);
    return true;
}

template <class Base>
Qt::ItemFlags PersonRowsModel<Base>::flags(const QModelIndex& index) const
{
    if (!rowPerson(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (fieldTag(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

template <class Base>
QVariant PersonRowsModel<Base>::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::UserRole)
        return identifier(section);
    if (role != Qt::DisplayRole)
        return {};
    return heading(section);
}

template class PersonRowsModel<QAbstractItemModel>;
template class PersonRowsModel<QAbstractTableModel>;
