/*
 * Presents a list of owned EventInfo rows to Qt's views and writes edits back to the event behind
 * a row. Reads go through text(), with data() changing only names and dates for display; writes go
 * through setData(), which calls a setter only when the text differs and then reports the row. A
 * row whose event has been deleted stays in the list but reads as blank and takes no edits.
 * Changes to the list are wrapped in Qt's begin and end calls, which keep views and persistent
 * indexes in step.
 */
#include "editor/ui/EventsTableModel.h"

#include "editor/EventsTableLayout.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"

#include "model/BidiText.h"
#include "model/KnownDeath.h"

#include "platform/Localizer.h"

using Layout = EventsTableLayout;

namespace {
// A row's event as long as it exists.
FTEvent* liveEvent(const EventInfo* row)
{
    FTEvent* e = row ? row->pEvent() : nullptr;
    return e && !e->isDeleted() ? e : nullptr;
}
}

EventsTableModel::EventsTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Defined here because the header only forward-declares EventInfo, and unique_ptr needs the
// complete type to delete it.
EventsTableModel::~EventsTableModel() = default;

void EventsTableModel::setRows(Rows rows)
{
    // The reset invalidates the indexes into the old rows, and the assignment destroys the old
    // EventInfo objects, so pointers from row() must not be kept across this call.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void EventsTableModel::clear()
{
    setRows({});
}

// Out-of-range numbers give null, so the row of an invalid index (-1) can be passed straight in,
// as setData does.
EventInfo* EventsTableModel::row(int r) const
{
    return r >= 0 && r < int(m_rows.size()) ? m_rows[size_t(r)].get() : nullptr;
}

int EventsTableModel::rowOf(const FTEvent* event) const
{
    // Without this test a null event would match the first row that has no event. The loop
    // compares pointers only, so the row of a deleted event can still be found and taken out.
    if (!event)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->pEvent() == event)
            return int(i);
    return -1;
}

void EventsTableModel::insertAtTop(std::unique_ptr<EventInfo> row)
{
    beginInsertRows({}, 0, 0);
    m_rows.insert(m_rows.begin(), std::move(row));
    endInsertRows();
}

// Ownership passes to the caller; a row out of range gives an empty pointer and no signal. The
// move leaves a null slot, which has to be erased before endRemoveRows lets the views read the
// rows again.
std::unique_ptr<EventInfo> EventsTableModel::takeRow(int r)
{
    if (r < 0 || r >= int(m_rows.size()))
        return {};
    beginRemoveRows({}, r, r);
    std::unique_ptr<EventInfo> taken = std::move(m_rows[size_t(r)]);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
    return taken;
}

void EventsTableModel::rowChanged(int r)
{
    if (r >= 0 && r < int(m_rows.size()))
        Q_EMIT dataChanged(index(r, 0), index(r, Layout::ColumnCount - 1));
}

void EventsTableModel::setEventNameHeader(const QString& title)
{
    if (m_eventNameHeader == title)
        return;
    m_eventNameHeader = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, Layout::EventName, Layout::EventName);
}

int EventsTableModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children: Qt expects 0 under a valid parent, in columnCount as well.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EventsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Layout::ColumnCount;
}

QString EventsTableModel::text(int r, int column) const
{
    const EventInfo* info = row(r);
    if (!info)
        return {};
    // Three cases: a row that never had an event shows its placeholder name, one whose event is
    // deleted shows nothing, and a live one shows the event's name.
    if (column == Layout::EventName)
        return info->pEvent() ? (liveEvent(info) ? info->eventName() : QString()) : info->placeHolderName();
    const FTEvent* e = liveEvent(info);
    if (!e)
        return {};
    switch (column) {
    case Layout::EventType:
        return info->eventType();
    case Layout::AgeAtEvent: {
        const int age = info->selectedPersonsAgeAtEvent();
        // An age of 0 or less leaves the cell empty, so 1 is the lowest age shown.
        return age > 0 ? QString::number(age) : QString();
    }
    case Layout::Date:
        return e->date();
    case Layout::Place:
        return e->place();
    case Layout::Sources:
        return info->sourceNumbers();
    case Layout::Notes:
        return e->notes();
    default:
        return {};
    }
}

QVariant EventsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The owner's name keeps to itself among the row's words ("<name> was born"); editing reads it as typed.
        if (index.column() == Layout::EventName)
            if (const EventInfo* info = row(index.row()); info && liveEvent(info))
                return info->eventName([](const QString& name) { return BidiText::shownName(name); });
        // A date known only to have happened ("Y") says so, as does a death known by anything else but a date;
        // editing shows and takes the date stored itself.
        if (index.column() == Layout::Date)
            if (const EventInfo* info = row(index.row()); info && liveEvent(info))
                return KnownDeath::shownDateOf(info->pEvent(), info->owner());
        return text(index.row(), index.column());
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == Layout::AgeAtEvent)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool EventsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    EventInfo* info = row(index.row());
    FTEvent* e = liveEvent(info);
    // An invalid index ends here as well, since its row of -1 gives no event.
    if (role != Qt::EditRole || !e)
        return false;
    const QString text = value.toString();
    switch (index.column()) {
    case Layout::EventName:
        // Compared with the stored name, not the display form, so closing an untouched editor
        // writes nothing. The other columns do the same.
        if (text != info->eventName())
            info->setEventName(text);
        break;
    case Layout::Date:
        if (text != e->date())
            e->setDate(text);
        break;
    case Layout::Place:
        if (text != e->place())
            e->setPlace(text);
        break;
    case Layout::Notes:
        if (text != e->notes())
            e->setNotes(text);
        break;
    default:
        return false;
    }
    // The whole row is reported, even when the text was unchanged, because its other cells are
    // read from the same event.
    rowChanged(index.row());
    return true;
}

Qt::ItemFlags EventsTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    // These are the columns setData accepts; a column made editable here needs a case there, or
    // its edits are refused.
    switch (index.column()) {
    case Layout::EventName:
    case Layout::Date:
    case Layout::Place:
    case Layout::Notes:
        if (liveEvent(row(index.row())))
            f |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return f;
}

QVariant EventsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class numbers the rows from 1 in a vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Layout::DetailsButtons:
        return QString();
    case Layout::EventType:
        return LocalizedString(QStringLiteral("EventsTypeColumn"));
    case Layout::AgeAtEvent:
        return LocalizedString(QStringLiteral("EventsAgeColumn"));
    case Layout::EventName:
        return m_eventNameHeader;
    case Layout::Date:
        return LocalizedString(QStringLiteral("EventsDateColumn"));
    case Layout::Place:
        return LocalizedString(QStringLiteral("EventsPlaceColumn"));
    case Layout::Sources:
        return LocalizedString(QStringLiteral("EventsSourcesColumn"));
    case Layout::Notes:
        return LocalizedString(QStringLiteral("EventsNotesColumn"));
    default:
        return {};
    }
}
