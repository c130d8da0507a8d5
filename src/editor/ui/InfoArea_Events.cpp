/*
 * Shows the selected person's events in an editable table and carries out the page's commands on
 * them. Most changes mark the list as due; the window's next update request, caught by an event
 * filter while the page is visible, rebuilds it from the person before the table draws. The model
 * holds the rows, the layout object computes their heights, and the table must be told to apply a
 * height after it changes. Edits pass shouldEndEditing, which can refuse them. Methods that
 * replace or remove rows therefore end the open edit first, and either stop at a refusal or
 * abandon the edit.
 */
#include "editor/ui/InfoArea_Events.h"

#include "editor/AddEventMenu.h"
#include "editor/EventsPageCommands.h"
#include "editor/SelfPageTexts.h"
#include "editor/ui/AddEventButton.h"
#include "editor/ui/EditorHooks.h"
#include "editor/ui/EventsTableModel.h"
#include "editor/ui/InfoArea_Events_TableView.h"
#include "editor/ui/LineEditDateField.h"

#include "model/BidiText.h"
#include "shell/FieldValidation.h"
#include "shell/PlaceCompletion.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "model/Dates.h"
#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using Layout = EventsTableLayout;

namespace {
const QString kMultiLineNotes = QStringLiteral("multiLineNotesForEventPane");

// A setting that was never stored counts as on.
bool multiLineNotesDefault()
{
    const UserDefaults& defaults = UserDefaults::standard();
    return !defaults.contains(kMultiLineNotes) || defaults.boolForKey(kMultiLineNotes);
}

// Shows what a check made of the text in the editor and says why it refused or changed it.
bool report(QWidget* editor, const FieldValidation& v)
{
    // A text the check left as it was is not written back. The value returned below becomes the
    // verdict of shouldEndEditing.
    if (EditorTableView::editorText(editor) != v.text)
        EditorTableView::setEditorText(editor, v.text);
    return v.report();
}
}

InfoArea_Events::InfoArea_Events(QWidget* parent)
    : EditorPage(parent)
{
    setObjectName(QStringLiteral("pEvents"));
    m_multiLineNotes = multiLineNotesDefault();

    m_addEventButton = new AddEventButton;
    m_addEventButton->setObjectName(QStringLiteral("addEventButton"));
    m_addEventButton->setDelegate(this);
    m_addEventButton->setEventNamesArray(AddEventMenu::eventsPageEventNames());

    auto* sort = new QPushButton(
        themeIcon(QStringLiteral("view-sort-ascending")), LocalizedString(QStringLiteral("SortByDate")));
    sort->setObjectName(QStringLiteral("sortByDateButton"));
    // Appears once a date edit has been checked, as the rows may then be out of order, and goes
    // again when the list is marked due or rebuilt.
    sort->hide();
    connect(sort, &QPushButton::clicked, this, [this] { sortEventsByDate(); });
    m_sortButton = sort;

    m_multiLineSwitch = new QCheckBox(LocalizedString(QStringLiteral("MultiLineNotes")));
    m_multiLineSwitch->setObjectName(QStringLiteral("multiLineNotes"));
    // Set before the signal is connected, so that building the page does not write the setting.
    m_multiLineSwitch->setChecked(m_multiLineNotes);
    connect(m_multiLineSwitch, &QCheckBox::toggled, this, [this](bool on) { setMultiLineNotes(on); });

    auto* timeline = new QToolButton;
    timeline->setObjectName(QStringLiteral("timelineButton"));
    timeline->setAutoRaise(true);
    timeline->setIcon(themeIcon(QStringLiteral("x-office-calendar")));
    timeline->setToolTip(LocalizedString(QStringLiteral("PersonalTimeline")));
    // Tab reaches the button, but a click leaves the focus in the field being edited.
    timeline->setFocusPolicy(Qt::TabFocus);
    connect(timeline, &QToolButton::clicked, this, [this] { displayPersonalTimeline(); });

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->addWidget(m_addEventButton);
    bar->addWidget(sort);
    bar->addStretch();
    bar->addWidget(m_multiLineSwitch);
    bar->addWidget(timeline);

    m_model = new EventsTableModel(this);
    m_table = new InfoArea_Events_TableView(this);
    m_table->setModel(m_model);
    m_table->setHorizontalGridLines(m_multiLineNotes);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == Layout::Date)
            sortEventsByDate();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(m_table, 1);

    // Comes last because it works on the table and, through setRefreshEventsArray, on the sort
    // button.
    setFontSize(m_fontSize);
}

InfoArea_Events::~InfoArea_Events()
{
    FTLog(QStringLiteral("dealloc InfoArea_Events"));
    watchWindow(false);
    // The rows observe their events: they go before anything else of the page.
    m_table->setModel(nullptr);
    m_model->clear();
}

QAbstractButton* InfoArea_Events::sortButton() const
{
    return m_sortButton;
}

// ---- The page protocol -----------------------------------------------------------------------------------------

void InfoArea_Events::setSelectedPerson(FTPerson* person)
{
    // What was typed reaches the event first; an edit its check refuses cannot follow another list.
    if (!m_table->endEditing())
        m_table->abandonEditing();
    m_person = person;
    // Without a person the last database is kept, so its pending changes are still saved and its
    // deletions still noticed.
    if (person)
        m_moc = person->moc();
    m_addEventButton->setMoc(m_moc);
    // The list is only marked here. Several changes of person before the next drawing cost one
    // rebuild.
    setRefreshEventsArray(true);
}

void InfoArea_Events::setFontSize(long size)
{
    // Zero and negative sizes leave the font as it is.
    if (size <= 0)
        return;
    m_fontSize = size;
    SetFontSize(m_table, int(size));
    // Must follow SetFontSize, since the layout takes its font from the table. The rebuild asked
    // for below gives the rows heights in the new font.
    setLineHeight();
    m_table->setColumnWidths();
    setRefreshEventsArray(true);
}

void InfoArea_Events::setLineHeight()
{
    m_layout.setFont(m_table->font());
}

void InfoArea_Events::setColumnHeadings()
{
    // The four texts go in through one arg call, so a name that itself contains "%4" is shown as
    // it stands.
    m_model->setEventNameHeader(m_person
            ? QStringLiteral("%1 %2'%3 %4")
                  .arg(LocalizedString(QStringLiteral("EventsIn")), BidiText::shownNameOf(m_person),
                      LocalizedString(QStringLiteral("possessiveSuffix")), LocalizedString(QStringLiteral("lifetime")))
            : QString());
}

void InfoArea_Events::freeMemory()
{
    if (!m_table->endEditing())
        m_table->abandonEditing();
    m_model->clear();
    m_person = nullptr;
    // Set directly, without the scrolling and redrawing of setRefreshEventsArray. The rows are
    // gone at once, and the list is built again when it is next needed.
    m_refreshEventsArray = true;
}

void InfoArea_Events::personToBeDeleted(const Notification& n)
{
    // Deletions in another database do not concern this page.
    if (!m_moc || n.context != m_moc)
        return;
    // The list may show the person's events as a relative's: none of its rows may outlive the deletion. An edit of
    // an event of people who both stay (the owner and the person whose list it is) is stored first.
    const QModelIndex edited = m_table->editingIndex();
    const EventInfo* row = edited.isValid() ? m_model->row(edited.row()) : nullptr;
    // The tests run from left to right, so endEditing is tried only when the edited row, its owner
    // and the page's person all stay. If it refuses, the edit is abandoned as in the other cases.
    if (!row || n.object == m_person || n.object == row->owner() || !m_table->endEditing())
        m_table->abandonEditing();
    if (n.object && n.object == m_person)
        m_person = nullptr;
    // Emptied now and not at the next drawing, because rows left until then could still refer to
    // the deleted person.
    m_model->clear();
    setRefreshEventsArray(true);
}

void InfoArea_Events::pcRelTypeChanged(const Notification&)
{
    // Rebuilt at once, not merely marked as due.
    if (m_person)
        refreshEventsArrayContents();
}

bool InfoArea_Events::endEditing()
{
    return m_table->endEditing();
}

// ---- The list --------------------------------------------------------------------------------------------------

void InfoArea_Events::setRefreshEventsArray(bool refresh)
{
    // The update asks for a drawing, whose update request makes eventFilter rebuild the list.
    // Passing false just drops a rebuild that is due.
    m_refreshEventsArray = refresh;
    if (refresh) {
        m_table->scrollToTop();
        m_table->viewport()->update();
    }
    m_sortButton->hide();
}

// Call this before looking up an event's row: a list that is still due may lack the event or show
// the former person's rows.
void InfoArea_Events::ensureEventsArray()
{
    if (m_refreshEventsArray)
        refreshEventsArrayContents();
}

void InfoArea_Events::refreshEventsArrayContents()
{
    if (!m_table->endEditing())
        m_table->abandonEditing();
    // The setting is shared, so it may have changed since this page last read it. The switch is
    // set with its signals blocked, as toggled would run setMultiLineNotes in the middle of the
    // rebuild.
    if (m_multiLineNotes != multiLineNotesDefault()) {
        m_multiLineNotes = multiLineNotesDefault();
        const QSignalBlocker quiet(m_multiLineSwitch);
        m_multiLineSwitch->setChecked(m_multiLineNotes);
        m_table->setHorizontalGridLines(m_multiLineNotes);
    }
    EventsTableModel::Rows rows
        = m_person ? m_person->createEventInfoArray(EventListOptions::eventsPage()) : EventsTableModel::Rows();
    // The heights are stored in the rows, so they are computed before the rows move into the
    // model. applyRowHeights can pass them to the table once the model has them.
    m_layout.calculateRowHeightForAllRows(rows);
    m_refreshEventsArray = false;
    m_model->setRows(std::move(rows));
    // The table lists the person's events: a reader is told whose, as the editor's heading tells the eye (the
    // window's title names only the database).
    m_table->setAccessibleName(m_person
            ? LocalizedString(QStringLiteral("EventsOfSaid")).arg(BidiText::shownNameOf(m_person))
            : LocalizedString(QStringLiteral("EventsTab")));
    setColumnHeadings();
    m_table->applyRowHeights();
    m_table->scrollToTop();
    // Set by eventEdit so that the edited event is selected again when its editor is done.
    if (!m_previousEventURI.isEmpty()) {
        const FTEvent* previous
            = m_moc ? dynamic_cast<const FTEvent*>(m_moc->objectForURI(m_previousEventURI)) : nullptr;
        // Used for one rebuild; later ones stay at the top of the list.
        m_previousEventURI.clear();
        // An event that is no longer found gives a negative row, which becomes 0, the first row.
        // In an empty list the test 0 < 0 fails and nothing is selected.
        const int row = std::max(0, m_model->rowOf(previous));
        if (row < m_model->rowCount()) {
            m_table->selectRow(row);
            m_table->scrollTo(m_model->index(row, 0));
        }
    }
    m_sortButton->hide();
}

void InfoArea_Events::calculateRowHeightForAllRows()
{
    m_layout.calculateRowHeightForAllRows(m_model->rows());
}

void InfoArea_Events::watchWindow(bool on)
{
    // The old filter goes first, so repeated calls leave one filter, and a page moved to another
    // window watches the new one.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = on ? window() : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

void InfoArea_Events::showEvent(QShowEvent* event)
{
    EditorPage::showEvent(event);
    watchWindow(true);
    // A list due while the page was hidden is built before the page first draws.
    if (m_refreshEventsArray)
        m_table->viewport()->update();
}

void InfoArea_Events::hideEvent(QHideEvent* event)
{
    EditorPage::hideEvent(event);
    watchWindow(false);
}

bool InfoArea_Events::eventFilter(QObject* watched, QEvent* event)
{
    // The window is about to draw what has changed: the list is rebuilt first when it must be (never while the
    // table draws), and changes made meanwhile are saved when the program is next idle.
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest && isVisible()) {
        // Runs at every update request of the window but returns at once unless a rebuild is due.
        ensureEventsArray();
        if (m_moc && m_moc->hasChanges())
            m_moc->deferredSave();
    }
    return EditorPage::eventFilter(watched, event);
}

// ---- Adding, selecting and editing events ----------------------------------------------------------------------

EventInfo* InfoArea_Events::selectedRow() const
{
    return m_model->row(m_table->selectedRow());
}

void InfoArea_Events::addEventWithType(const QString& tag)
{
    // A refused edit stops the command before an event is made, so the user returns to the field
    // in question.
    if (!m_person || !m_table->endEditing())
        return;
    if (FTEvent* event = EventsPageCommands::addEventWithType(m_person, tag))
        showNewEvent(event);
}

void InfoArea_Events::showNewEvent(FTEvent* event)
{
    // A rebuild already due (citing the active source may have asked for one) comes first, so that the event is
    // shown once.
    ensureEventsArray();
    // A rebuild may already have listed the event at its own place. That row is then taken out and
    // moved to the top, so the event does not appear twice; otherwise a row is made for it.
    std::unique_ptr<EventInfo> row = m_model->takeRow(m_model->rowOf(event));
    if (!row) {
        row = std::make_unique<EventInfo>(event, m_person, EventInfo::Own, 0);
        row->setSelectedPerson(m_person);
        // A row made here has not been through the height calculation of a rebuild and starts one
        // line high.
        row->setRowHeight(float(m_layout.lineHeight()));
    }
    m_model->insertAtTop(std::move(row));
    // The table takes the height from the row in the model, so this follows the insertion. The
    // event stays on top, whatever its date, until the next rebuild.
    m_table->applyRowHeight(0);
    m_table->editColumn(Layout::EventName, 0);
}

void InfoArea_Events::selectEvent(FTEvent* event)
{
    // Brings the list up to date first, so that an event added since the last rebuild has a row to
    // find.
    ensureEventsArray();
    if (!m_table->endEditing())
        return;
    if (const int row = m_model->rowOf(event); row >= 0)
        m_table->selectRow(row);
    if (const int selected = m_table->selectedRow(); selected >= 0)
        m_table->editColumn(Layout::EventName, selected);
}

bool InfoArea_Events::shouldEndEditing(const QModelIndex& index, QWidget* editor)
{
    EventInfo* row = m_model->row(index.row());
    FTEvent* event = row ? row->pEvent() : nullptr;
    // With no event left to store into, there is nothing to check and the editor may close.
    if (!event || event->isDeleted())
        return true;
    const QString typed = EditorTableView::editorText(editor);
    // Only what the user changed is checked: a stored value the checks would refuse can still be looked at.
    if (typed == index.data(Qt::EditRole).toString())
        return true;
    switch (index.column()) {
    case Layout::Date: {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return true;
        LineEditDateField date(line);
        // Declared outside the test below because checked points to it when the date is validated.
        // A birth date is checked with data of the person it belongs to; for other events checked
        // stays null.
        Dates::Person owner;
        const Dates::Person* checked = nullptr;
        if (event->type() == FTEvent::BirthEvent)
            if (const auto* person = dynamic_cast<const FTPerson*>(event->owner())) {
                owner = SelfPageTexts::birthDateCheckPerson(person);
                checked = &owner;
            }
        const bool accepted = Dates::validateDateField(date, checked);
        // Shown whether the date was accepted or refused.
        m_sortButton->show();
        return accepted;
    }
    case Layout::Place:
        return report(editor, ValidatePlaceField(typed));
    case Layout::EventName:
        // A name of nothing but spaces counts as blank, for every type of event. The single-line
        // check after it applies to the two types "other", personal and marriage.
        if (typed.trimmed().isEmpty()) {
            DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("NameCannotBeBlank")));
            return false;
        }
        if (event->type() == FTEvent::OtherPersonalEvent || event->type() == FTEvent::OtherMarriageEvent)
            return report(editor, ValidateSingleLineEntryField(typed, QStringLiteral("EventName")));
        return true;
    // Notes are never refused. The trimmed text goes back into the editor and sets the row's
    // height, so blank lines typed at the end take up no room.
    case Layout::Notes: {
        const QString trimmed = typed.trimmed();
        EditorTableView::setEditorText(editor, trimmed);
        row->setRowHeight(m_layout.heightForNotes(trimmed));
        m_table->applyRowHeight(index.row());
        return true;
    }
    default:
        return true;
    }
}

void InfoArea_Events::textDidChange(const QModelIndex& index, QWidget* editor)
{
    EventInfo* row = m_model->row(index.row());
    FTEvent* event = row ? row->pEvent() : nullptr;
    if (!event)
        return;
    const QString text = EditorTableView::editorText(editor);
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Notes are not completed; typing in them can only change the height of the row.
    if (index.column() == Layout::Notes) {
        notesTextChanged(index.row(), text);
        return;
    }
    if (!line)
        return;
    QString completed;
    if (index.column() == Layout::Place) {
        FTMoc* moc = m_moc;
        // The database pointer is copied into a local so that the lookup does not depend on the
        // page. Without a database it offers no names.
        completed
            = PlaceCompletion::shared().complete(editor, index.row(), index.column(), text, line->cursorPosition(),
                [moc](const QString& prefix) { return moc ? moc->placeNamesStartingWith(prefix) : QStringList(); });
    } else if (index.column() == Layout::EventName) {
        FTMoc* moc = m_moc;
        // Names are looked up by the event's type and subtype, so the suggestions fit the kind of
        // event being edited.
        completed = m_completion.complete(editor, index.row(), index.column(), text, line->cursorPosition(),
            event->type(), event->subtype(),
            [moc](const QString& subtype) { return moc ? moc->eventNamesForSubtype(subtype) : QStringList(); });
    }
    if (completed.isEmpty())
        return;
    // The completed part is selected, so that typing on replaces it.
    line->setText(completed);
    // The negative length selects backwards from the end. If "Lon" is completed to "London", the
    // call is setSelection(6, -3): "don" is selected and the cursor stays at 3, right after what
    // was typed.
    line->setSelection(int(completed.size()), int(text.size()) - int(completed.size()));
}

void InfoArea_Events::notesTextChanged(int row, const QString& text)
{
    EventInfo* info = m_model->row(row);
    if (!info)
        return;
    // The text in the editor is passed along because the row still holds the stored notes.
    const float height = m_layout.calculateRowHeightForRow(m_model->rows(), row, &text);
    // Most keystrokes do not change the number of lines, and the table is then left alone.
    if (height == info->rowHeight())
        return;
    info->setRowHeight(height);
    m_table->applyRowHeight(row);
}

void InfoArea_Events::editingDidEnd(const QModelIndex& index)
{
    // A notes edit abandoned leaves the row as high as the stored notes need.
    if (index.column() == Layout::Notes)
        if (EventInfo* info = m_model->row(index.row())) {
            // Called without a text, so the stored notes are measured, unlike in notesTextChanged.
            info->setRowHeight(m_layout.calculateRowHeightForRow(m_model->rows(), index.row()));
            m_table->applyRowHeight(index.row());
        }
}

// ---- Commands --------------------------------------------------------------------------------------------------

void InfoArea_Events::eventEdit()
{
    EventInfo* row = selectedRow();
    if (!row) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("SelectEventTryAgain")));
        return;
    }
    if (!m_table->endEditing())
        return;
    m_table->scrollTo(m_model->index(m_table->selectedRow(), 0));
    FTEvent* event = row->pEvent();
    if (!event || event->isDeleted())
        return;
    // The URI is kept instead of the pointer, since the event may be deleted before the list is
    // rebuilt.
    m_previousEventURI = event->objectURI();
    // The page may be gone by the time the event editor calls back; the guarded pointer is then
    // null and nothing happens.
    QPointer<InfoArea_Events> self(this);
    const bool opened
        = EditorHooks::run(EditorHooks::shared().eventEditor, "EventEditor", window(), event->owner(), event, [self] {
              if (self)
                  self->setRefreshEventsArray(true);
          });
    // If no editor opened, a later rebuild for another reason must not jump to this event.
    if (!opened)
        m_previousEventURI.clear();
}

void InfoArea_Events::eventRemove()
{
    if (!m_table->endEditing())
        return;
    const int r = m_table->selectedRow();
    EventInfo* row = m_model->row(r);
    if (!row) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("SelectEventTryAgain")));
        return;
    }
    FTEvent* event = row->pEvent();
    if (!event || event->isDeleted())
        return;
    const bool death = event->type() == FTEvent::DeathEvent;
    // Read before the row leaves the model. The row itself lives on in removed until the end of
    // this method, so it is still there while the event is being removed.
    FTPerson* owner = row->owner();
    // The row goes before its event, so the table cannot draw a row whose event has been removed.
    std::unique_ptr<EventInfo> removed = m_model->takeRow(r);
    EventsPageCommands::eventRemove(event, owner);
    // A death's row gives way to the "no death date" row.
    if (death)
        setRefreshEventsArray(true);
}

void InfoArea_Events::activeEventSave(FTEvent* event)
{
    EventsPageCommands::activeEventSave(event);
}

void InfoArea_Events::activeEventClone()
{
    // A refused edit or a page without a person leaves the database as it was.
    if (!m_person || !m_table->endEditing())
        return;
    if (FTEvent* clone = EventsPageCommands::activeEventClone(m_moc, m_person))
        showNewEvent(clone);
}

void InfoArea_Events::activeEventDeactivate()
{
    EventsPageCommands::activeEventDeactivate(m_moc);
}

void InfoArea_Events::attachEventToActiveSource(FTEvent* event)
{
    // The callback may run after the window has closed, so it holds a guarded pointer and not the
    // window itself.
    QPointer<QWidget> window(this->window());
    EventsPageCommands::attachEventToActiveSource(
        event, [window] { EditorHooks::run(EditorHooks::shared().sourcesEditor, "Sources", window.data()); });
}

void InfoArea_Events::findInGoogleMaps()
{
    if (!m_table->endEditing())
        return;
    EventInfo* row = selectedRow();
    FTEvent* event = row ? row->pEvent() : nullptr;
    // No selection, a deleted event and an event without a place all lead to the same message. The
    // edit was ended above, so a place just typed counts.
    if (!event || event->isDeleted() || event->place().isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("SelectEventWithPlaceTryAgain")));
        return;
    }
    event->findInGoogleMaps();
}

void InfoArea_Events::displayPersonalTimeline()
{
    if (m_person)
        EditorHooks::run(EditorHooks::shared().personalTimeline, "PersonalTimeline", window(), m_person);
}

void InfoArea_Events::sortEventsByDate()
{
    if (!m_table->endEditing())
        return;
    // The order comes from the rebuild; nothing is sorted here. A refused edit leaves the list as
    // it is.
    setRefreshEventsArray(true);
}

void InfoArea_Events::setMultiLineNotes(bool on)
{
    // Stored first, so that refreshEventsArrayContents finds the setting and the page in agreement
    // at the next rebuild.
    UserDefaults::standard().setBool(kMultiLineNotes, on);
    m_multiLineNotes = on;
    // A click on the switch has already set it. For other callers it is set with signals blocked,
    // since toggled would call this method again.
    if (m_multiLineSwitch->isChecked() != on) {
        const QSignalBlocker quiet(m_multiLineSwitch);
        m_multiLineSwitch->setChecked(on);
    }
    m_table->setHorizontalGridLines(on);
    // The rows stay and only their heights are computed anew, so the list is not read from the
    // person again.
    calculateRowHeightForAllRows();
    m_table->applyRowHeights();
    m_table->viewport()->update();
}
