/*
 * Lets the user pick an event type, narrow its event names by text or year, and work on the events
 * that carry the chosen name. The filters are handed to m_editing, which supplies the names and
 * events; the window copies them into the two table models. Every change of filter goes through
 * showNames, which relists the names, restores the selection by its text and reloads the events.
 * Renaming, deleting and moving the focus to an event's owner start from what is selected in the
 * tables. The window size and the chosen type are file-level values shared by successive windows.
 */
#include "tools/ui/EventNamesEditor.h"

#include "tools/EventsByDateModel.h"
#include "tools/PlacesEditing.h"
#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QComboBox>
#include <QPushButton>
#include <QSplitter>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QSize g_prevSize(0, 0); // none until the first editor closes
// Outlives the window, so the next one may open with a shorter list of types;
// setSubtypesArrayForComboBox checks the range before using it.
int g_previousEventSubtypeIndex = 0;
constexpr int kFontSize = 12;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

QSize EventNamesEditor::prevSize() { return g_prevSize; }
void EventNamesEditor::setPrevSize(const QSize& size) { g_prevSize = size; }
int EventNamesEditor::previousEventSubtypeIndex() { return g_previousEventSubtypeIndex; }
void EventNamesEditor::setPreviousEventSubtypeIndex(int index) { g_previousEventSubtypeIndex = index; }

// The order matters: the type list is filled last because that applies the type filter, which
// already uses the name field, both tables and their models.
EventNamesEditor::EventNamesEditor(FTMoc* moc, QWidget* parent)
    : TextsAndEventsWindow(moc, QStringLiteral("EventNamesEditor"), L("EventNamesTitle"), &g_prevSize, parent)
    , m_editing(moc)
{
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(L("EventTypeLabel")));
    m_subtypeComboBox = new QComboBox;
    m_subtypeComboBox->setObjectName(QStringLiteral("subtypeComboBox"));
    m_subtypeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // This signal comes only from the user's choice, not from setCurrentIndex, which is why
    // setSubtypesArrayForComboBox applies the filter itself.
    connect(m_subtypeComboBox, &QComboBox::activated, this,
        [this](int index) { setSubtypeFilter(m_subtypeComboBox->itemText(index)); });
    filters->addWidget(m_subtypeComboBox);
    filters->addSpacing(12);
    m_eventNameFilterField
        = ToolsWindowHelpers::makeSearchField(QStringLiteral("eventNameFilter"), L("EventNameFilterPlaceholder"));
    connect(m_eventNameFilterField, &QLineEdit::textChanged, this, [this](const QString& text) { findEventName(text); });
    filters->addWidget(m_eventNameFilterField, 2);
    m_eventYearFilterField
        = ToolsWindowHelpers::makeSearchField(QStringLiteral("eventYearFilter"), L("EventYearFilterPlaceholder"));
    // Accepts up to four digits, including none: "18" can stand while typing, "18a" cannot be
    // entered.
    m_eventYearFilterField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_eventYearFilterField));
    connect(m_eventYearFilterField, &QLineEdit::textChanged, this, [this](const QString& text) { findEventYear(text); });
    filters->addWidget(m_eventYearFilterField, 1);
    layout->addLayout(filters);

    Panes panes;
    panes.textsName = QStringLiteral("tv_EventNames");
    panes.eventsName = QStringLiteral("tv_Events");
    panes.header = L("EventNamesHeader");
    panes.said = L("EventNamesListSaid");
    panes.pointSize = kFontSize;
    panes.eventsShare = 3;
    layout->addWidget(makePanes(panes, [this](int row, const QString& typed) { renameEventName(row, typed); }), 1);
    // The tables and models exist only once makePanes has run, so the connection has to follow it.
    connect(m_texts->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { loadEvents(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("deleteEvent"), L("DeleteEventButton"),
        [this] { deleteEvent(); }, QStringLiteral("edit-delete")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("promoteToFocalPerson"), L("MakeFocalPerson"),
        [this] { promoteToFocalPerson(); }, QStringLiteral("go-jump")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(buttons);

    finishSetUp(QSize(900, 560));

    setSubtypesArrayForComboBox();
}

EventNamesEditor::~EventNamesEditor() = default;

void EventNamesEditor::setSubtypesArrayForComboBox()
{
    const QStringList types = m_editing.eventSubtypes();
    {
        const QSignalBlocker block(m_subtypeComboBox);
        m_subtypeComboBox->clear();
        m_subtypeComboBox->addItems(types);
        // The drop-down shows all types without scrolling; the minimum of 1 covers an empty list.
        m_subtypeComboBox->setMaxVisibleItems(qMax(1, int(types.size())));
    }
    // A remembered index outside the list falls back to the first type: 5 with three types becomes
    // 0.
    if (g_previousEventSubtypeIndex < 0 || g_previousEventSubtypeIndex >= types.size())
        g_previousEventSubtypeIndex = 0;
    // With no types nothing is current, the text is empty, and the call below runs with an empty
    // filter.
    m_subtypeComboBox->setCurrentIndex(types.isEmpty() ? -1 : g_previousEventSubtypeIndex);
    setSubtypeFilter(m_subtypeComboBox->currentText());
}

void EventNamesEditor::setSubtypeFilter(const QString& typeName)
{
    // A type that is not in the list gives -1, which is remembered as 0.
    g_previousEventSubtypeIndex = qMax(0, m_subtypeComboBox->findText(typeName));
    {
        // Choosing a type clears the name filter; its field follows without listing the names twice.
        const QSignalBlocker block(m_eventNameFilterField);
        m_eventNameFilterField->clear();
    }
    m_editing.setSubtypeFilter(typeName);
    showNames();
}

void EventNamesEditor::findEventName(const QString& text)
{
    m_editing.setEventNameFilter(text);
    showNames();
}

void EventNamesEditor::findEventYear(const QString& text)
{
    m_editing.setEventYearFilter(text);
    // A new year needs this explicit refresh before the names are read again; the name filter
    // above is followed by no such call.
    m_editing.refreshEventNamesArray();
    showNames();
}

void EventNamesEditor::showNames()
{
    // The selection is remembered by its text because row numbers shift when the filter changes.
    const QModelIndex current = m_texts->selectionModel()->currentIndex();
    const QString selected = current.isValid() ? m_textsModel->text(current.row()) : QString();
    // An open edit belongs to a row that may hold another name after the list is replaced, so it
    // is dropped first.
    m_texts->abandonEditing();
    m_textsModel->setTexts(m_editing.eventNames());
    selectEventName(selected);
}

void EventNamesEditor::selectEventName(const QString& name)
{
    const int row = name.isEmpty() ? -1 : m_textsModel->rowOf(name);
    QItemSelectionModel* selection = m_texts->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        // Clearing the selection leaves the current index in place, and showNames reads that index
        // to decide which name to keep, so it is reset as well.
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex index = m_textsModel->index(row, 0);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_texts->scrollTo(index);
    }
    // Called directly because selecting a row that is already selected sends no signal, although
    // its events may have changed.
    loadEvents();
}

void EventNamesEditor::loadEvents()
{
    m_events->abandonEditing();
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_texts);
    // Only the first selected name counts; with none selected the events table is emptied.
    m_eventsModel->setEvents(rows.isEmpty() ? QList<FTEvent*>() : m_editing.eventsNamed(m_textsModel->text(rows.first())));
}

void EventNamesEditor::renameEventName(int row, const QString& typed)
{
    const QString old = m_textsModel->text(row);
    if (row < 0 || row >= m_textsModel->rowCount() || typed == old)
        return;
    // The rename is given the events now in the table. If it is refused, the list and filters stay
    // as they are.
    if (!m_editing.renameEventName(old, typed, m_eventsModel->events()))
        return;
    {
        // Emptied without running findEventYear, so the names are listed just once, below.
        const QSignalBlocker block(m_eventYearFilterField);
        m_eventYearFilterField->clear();
    }
    m_textsModel->setTexts(m_editing.eventNames());
    // If a filter keeps the new name out of the list, nothing is selected and the events table is
    // emptied.
    selectEventName(typed);
}

FTEvent* EventNamesEditor::selectedEvent() const
{
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_events);
    return rows.isEmpty() ? nullptr : m_eventsModel->event(rows.first());
}

void EventNamesEditor::deleteEvent()
{
    FTEvent* event = selectedEvent();
    if (!event) {
        DisplayAlert(AlertStyle::Warning, L("SelectEventTryAgain"));
        return;
    }
    // An open edit is finished before its row can disappear.
    m_events->endEditing();
    // The table lets go of the event before the context frees it.
    m_editing.deleteEvent(event, [this, event] { m_eventsModel->removeEvent(event); });
}

void EventNamesEditor::promoteToFocalPerson()
{
    makeOwnerFocal(selectedEvent());
}
