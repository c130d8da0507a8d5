/*
 * Puts a list of event pointers behind a Qt table and carries each finished edit back into the
 * event. The delegate builds the cell's editor, fills it from data() under Qt::EditRole and hands
 * the result to setData(), which changes the event, asks its FTMoc for a deferred save and
 * announces the row. Row access goes through event(), so a deleted event leaves a blank row that
 * refuses edits until the caller removes it. The callbacks for type and age are plain members, to
 * be set before the table is shown.
 */
#include "editor/ui/OtherEventsModel.h"

#include "editor/ui/EditorTableView.h"
#include "editor/ui/PlaceField.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {
// Both arrays are indexed by column number in headerData(), so their order and length must follow
// the Column enum.
const char* const kIdentifiers[] = {"subtype", "name", "date", "place", "age"};
const char* const kTitles[] = {"EventTypeColumn", "EventNameColumn", "EventDateColumn", "EventPlaceColumn", "EventAgeColumn"};
}

OtherEventsModel::OtherEventsModel(bool withAge, QObject* parent)
    : QAbstractTableModel(parent)
    , m_withAge(withAge)
{
}

void OtherEventsModel::setEvents(QList<FTEvent*> events)
{
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

// A deleted event still counts in rowCount(); it merely reads as null here, so row numbers stay in
// step with m_events.
FTEvent* OtherEventsModel::event(int row) const
{
    FTEvent* e = row >= 0 && row < m_events.size() ? m_events[row] : nullptr;
    return e && !e->isDeleted() ? e : nullptr;
}

void OtherEventsModel::append(FTEvent* event)
{
    // The new row's number is the old size: with three events, rows 0 to 2, the insertion is
    // announced as 3 to 3. Qt needs this call before the list changes.
    beginInsertRows({}, int(m_events.size()), int(m_events.size()));
    m_events << event;
    endInsertRows();
}

// Takes the pointer out of the list and leaves the event itself alone. A row outside the list is
// ignored, since beginRemoveRows() must be given existing rows.
void OtherEventsModel::remove(int row)
{
    if (row < 0 || row >= m_events.size())
        return;
    beginRemoveRows({}, row, row);
    m_events.removeAt(row);
    endRemoveRows();
}

void OtherEventsModel::refreshAges()
{
    // Without the age column, or with no rows, index() would give invalid indexes and the signal
    // would name no cells.
    if (m_withAge && !m_events.isEmpty())
        Q_EMIT dataChanged(index(0, AgeColumn), index(int(m_events.size()) - 1, AgeColumn));
}

int OtherEventsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_events.size());
}

int OtherEventsModel::columnCount(const QModelIndex& parent) const
{
    // AgeColumn is the last in the enum, so its value 4 is also the number of columns before it: 4
    // without ages, 5 with them.
    return parent.isValid() ? 0 : m_withAge ? AgeColumn + 1 : AgeColumn;
}

QVariant OtherEventsModel::data(const QModelIndex& index, int role) const
{
    const FTEvent* e = event(index.row());
    if (!e || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    switch (index.column()) {
    case TypeColumn:
        return typeText ? typeText(e) : e->subtypeName();
    case NameColumn:
        return e->name();
    case DateColumn:
        // Editing shows and takes the stored "Y"; the cell otherwise says what it means.
        return role == Qt::EditRole ? e->date() : ShownDates::of(e);
    case PlaceColumn:
        return e->place();
    case AgeColumn:
        return ageText ? ageText(e) : QString();
    default:
        return {};
    }
}

bool OtherEventsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    FTEvent* e = event(index.row());
    if (!e || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    switch (index.column()) {
    case TypeColumn:
        if (chooseType)
            chooseType(e, text);
        break;
    case NameColumn:
        // The setter is called just for a changed text, so leaving a cell as it was does not touch
        // the event's value.
        if (text != e->name())
            e->setName(text);
        break;
    case DateColumn:
        if (text != e->date())
            e->setDate(text);
        break;
    case PlaceColumn:
        if (text != e->place())
            e->setPlace(text);
        break;
    default:
        return false;
    }
    if (FTMoc* moc = e->moc())
        moc->deferredSave();
    // The whole row is announced because the type and age texts are worked out from the event: a
    // new date can change the age beside it.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags OtherEventsModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return index.column() == AgeColumn ? f : f | Qt::ItemIsEditable;
}

QVariant OtherEventsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    // The identifier is not localized, so code can recognize a column whatever language its title
    // is in.
    if (role == Qt::UserRole)
        return QString::fromLatin1(kIdentifiers[section]);
    return role == Qt::DisplayRole ? LocalizedString(QString::fromLatin1(kTitles[section])) : QVariant();
}

OtherEventsDelegate::OtherEventsDelegate(
    EditorTableView* table, std::function<QStringList()> types, std::function<FTMoc*()> moc, bool openAtOnce)
    : QStyledItemDelegate(table)
    , m_table(table)
    , m_types(std::move(types))
    , m_moc(std::move(moc))
    , m_openAtOnce(openAtOnce)
{
}

QWidget* OtherEventsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() == OtherEventsModel::TypeColumn) {
        auto* types = new QComboBox(parent);
        types->setEditable(true);
        // A typed name goes to the event through setData(); without this, Enter would also add it
        // to the pop-up's own list.
        types->setInsertPolicy(QComboBox::NoInsert);
        const QStringList names = m_types ? m_types() : QStringList();
        types->addItems(names);
        // Half the names, rounded up, but at least 20: 30 names give 20 visible rows, 61 give 31.
        types->setMaxVisibleItems(std::max((int(names.size()) + 1) / 2, 20));
        QObject::connect(types, &QComboBox::activated, m_table, [table = m_table] {
            // Ending the edit can destroy the combo box, so it waits until the box has finished
            // emitting its signal.
            QTimer::singleShot(0, table, [table] { table->endEditing(); });
        });
        if (m_openAtOnce)
            QTimer::singleShot(0, types, [types] {
                // The editor is not yet on screen when createEditor() returns, so the list opens
                // on the next turn of the event loop. With the box as context, the call is dropped
                // if the editor is gone by then.
                if (types->isVisible())
                    types->showPopup();
            });
        return types;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() == OtherEventsModel::PlaceColumn) {
        const int row = index.row();
        // textEdited comes from the user's typing, not from setEditorData() filling the field. The
        // row is captured as a number because a QModelIndex is not meant to be kept.
        QObject::connect(line, &QLineEdit::textEdited, line,
            [line, moc = m_moc, row] { completePlace(line, moc ? moc() : nullptr, row, OtherEventsModel::PlaceColumn); });
    }
    return editor;
}

void OtherEventsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* types = qobject_cast<QComboBox*>(editor))
        types->setCurrentText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void OtherEventsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* types = qobject_cast<QComboBox*>(editor))
        model->setData(index, types->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
