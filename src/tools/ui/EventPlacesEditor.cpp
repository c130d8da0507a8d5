/*
 * Lists the places used by events, with the events at the selected places beside them, and offers
 * actions on either side. Place data comes from m_editing: the filter and the refresh methods
 * update its list, showPlaces copies it into the model, and selectPlaceRow picks a row and loads
 * that place's events. Actions on the place list, such as cleaning and printing, use the whole
 * filtered list, while the event actions use the selection in the events table. Long actions share
 * one progress bar that is hidden between runs. The window size is kept at file level for the next
 * window.
 */
#include "tools/ui/EventPlacesEditor.h"

#include "tools/EventsByDateModel.h"
#include "tools/PlacesListing.h"
#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelHooks.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The base class gets this variable's address, so it must outlive every window; a local or a
// member would not.
QSize g_prevSize(0, 0); // none until the first editor closes
constexpr int kFontSize = 11;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

using SourcesWindowHelpers::makeButton;
}

QSize EventPlacesEditor::prevSize() { return g_prevSize; }

void EventPlacesEditor::setPrevSize(const QSize& size) { g_prevSize = size; }

// Builds the controls from top to bottom and fills the lists only at the end, since loading places
// touches both tables and their models.
EventPlacesEditor::EventPlacesEditor(FTMoc* moc, QWidget* parent)
    : TextsAndEventsWindow(moc, QStringLiteral("EventPlacesEditor"), L("EventPlacesTitle"), &g_prevSize, parent)
    , m_editing(moc)
{
    auto* layout = new QVBoxLayout(this);

    m_filterSearchField = ToolsWindowHelpers::makeSearchField(QStringLiteral("filterSearchField"), L("PlacesFilterPlaceholder"));
    connect(m_filterSearchField, &QLineEdit::textChanged, this, [this](const QString& text) { findLocation(text); });
    layout->addWidget(m_filterSearchField);

    Panes panes;
    panes.textsName = QStringLiteral("tv_Locations");
    panes.eventsName = QStringLiteral("tv_Events");
    panes.header = L("PlacesHeader");
    panes.said = L("PlacesListSaid");
    // Several places can be selected together, so the events table is loaded from a list of places
    // rather than from one.
    panes.severalTexts = true;
    panes.checksBirthOwner = true;
    panes.pointSize = kFontSize;
    layout->addWidget(makePanes(panes, [this](int row, const QString& typed) { renamePlace(row, typed); }), 1);
    // The events show the places as the list beside them holds them: the kept places are what this window edits.
    m_eventsModel->setPlacesAsKept(true);
    // Has to follow makePanes, which supplies the tables and models used here.
    connect(m_texts->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { loadEventsArray(); });

    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    // Takes part in the layout but stays hidden until an action with progress shows it.
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);

    // What works on the places of the list.
    auto* placesBox = new QGroupBox(L("PlacesHeader"));
    auto* placesRow = new QHBoxLayout(placesBox);
    placesRow->addWidget(makeButton(QStringLiteral("autoClean"), L("CleanPlaceNamesButton"), [this] { autoClean(); },
        QStringLiteral("edit-clear")));
    m_promptedBox = new QCheckBox(L("AskPlaceByPlace"));
    m_promptedBox->setObjectName(QStringLiteral("prompted"));
    placesRow->addWidget(m_promptedBox);
    placesRow->addStretch();
    placesRow->addWidget(makeButton(QStringLiteral("printAsCsv"), L("EventsByPlaceCsv"), [this] { printAsCsv(); },
        QStringLiteral("x-office-spreadsheet")));
    placesRow->addWidget(makeButton(QStringLiteral("printAsRtf"), L("EventsByPlaceRtf"), [this] { printAsRtf(); },
        QStringLiteral("x-office-document")));
    layout->addWidget(placesBox);

    // What works on the selected events.
    auto* eventsBox = new QGroupBox(L("SelectedEvents"));
    auto* eventsRow = new QHBoxLayout(eventsBox);
    eventsRow->addWidget(makeButton(QStringLiteral("promoteToFocalPerson"), L("MakeFocalPerson"),
        [this] { promoteToFocalPerson(); }, QStringLiteral("go-jump")));
    eventsRow->addWidget(SourcesWindowHelpers::makeHelpButton(
        QStringLiteral("helpForFocalPerson"), [this] { helpForFocalPerson(); }, L("HelpFocalPersonSaid")));
    eventsRow->addSpacing(12);
    eventsRow->addWidget(makeButton(QStringLiteral("findInGoogleMaps"), L("LookUpOnMap"), [this] { findInGoogleMaps(); }));
    eventsRow->addWidget(makeButton(QStringLiteral("deleteMapInfo"), L("ClearMapInfoButton"), [this] { deleteMapInfo(); },
        QStringLiteral("edit-delete")));
    eventsRow->addSpacing(12);
    eventsRow->addWidget(makeButton(QStringLiteral("movePlaceNameToNotes"), L("MovePlaceToNotesButton"),
        [this] { movePlaceNameToNotes(); }));
    eventsRow->addWidget(makeButton(QStringLiteral("movePlaceNameToNameField"), L("MovePlaceToNameButton"),
        [this] { movePlaceNameToNameField(); }));
    eventsRow->addWidget(SourcesWindowHelpers::makeHelpButton(
        QStringLiteral("helpForMovePlaceName"), [this] { helpForMovePlaceName(); }, L("HelpMovePlaceNameSaid")));
    eventsRow->addStretch();
    layout->addWidget(eventsBox);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(closeRow);

    finishSetUp(QSize(980, 600));

    // Asking place by place is on again in each new window; unlike the size, the user's choice is
    // not kept.
    setPrompted(true);
    refreshPlaceNamesArray();
}

EventPlacesEditor::~EventPlacesEditor() = default;

bool EventPlacesEditor::prompted() const { return m_promptedBox->isChecked(); }

void EventPlacesEditor::setPrompted(bool prompted) { m_promptedBox->setChecked(prompted); }

// ---- The lists ----------------------------------------------------------------------------------------------------

void EventPlacesEditor::showPlaces()
{
    // Replaces the texts only. Callers follow with selectPlaceRow, so that the selection and the
    // events table match the new list.
    m_textsModel->setTexts(m_editing.places());
}

// A negative row means no place: the selection is cleared and the events table emptied.
void EventPlacesEditor::selectPlaceRow(int row)
{
    QItemSelectionModel* selection = m_texts->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        // Loaded directly because clearing a selection that is already empty sends no signal.
        loadEventsArray();
        return;
    }
    const QModelIndex index = m_textsModel->index(row, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_texts->scrollTo(index);
    // Needed for the same reason when the row was already selected: after a refresh, row 0 may
    // stand for another place.
    loadEventsArray();
}

void EventPlacesEditor::refreshPlaceNamesArray()
{
    m_editing.refreshPlaceNamesArray(true);
    showPlaces();
    // The first place is selected after a full reload, or none when the filter leaves no places.
    selectPlaceRow(m_editing.places().isEmpty() ? -1 : 0);
}

// Rereads the places and tries to stay on the given one, unlike refreshPlaceNamesArray, which goes
// to the top. A place no longer listed leaves nothing selected and no events shown.
void EventPlacesEditor::refreshDisplay(const QString& place)
{
    m_editing.refreshPlaceNamesArray(false);
    showPlaces();
    selectPlaceRow(m_textsModel->rowOf(place));
}

QStringList EventPlacesEditor::selectedPlaces() const
{
    QStringList places;
    for (int row : ToolsWindowHelpers::selectedRows(m_texts))
        places << m_textsModel->text(row);
    return places;
}

void EventPlacesEditor::loadEventsArray()
{
    // The open edit is dropped because its row is about to be replaced by another event.
    m_events->abandonEditing();
    m_eventsModel->setEvents(m_editing.eventsAtPlaces(selectedPlaces()));
}

// Chooses one event for actions that take a single one. With rows 2, 5 and 7 selected and 5
// current, it is the event of row 5. If row 5 is then deselected but remains current, the first of
// the remaining selected rows is used. Null means nothing is selected.
FTEvent* EventPlacesEditor::selectedEvent() const
{
    const QModelIndex current = m_events->selectionModel()->currentIndex();
    if (current.isValid() && m_events->selectionModel()->isRowSelected(current.row()))
        return m_eventsModel->event(current.row());
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_events);
    return rows.isEmpty() ? nullptr : m_eventsModel->event(rows.first());
}

// Serves the actions that work on many events; the list is empty when nothing is selected.
QList<FTEvent*> EventPlacesEditor::selectedEvents() const
{
    QList<FTEvent*> events;
    for (int row : ToolsWindowHelpers::selectedRows(m_events))
        events << m_eventsModel->event(row);
    return events;
}

// ---- Actions ------------------------------------------------------------------------------------------------------

void EventPlacesEditor::findLocation(const QString& text)
{
    m_editing.setFilterText(text);
    refreshPlaceNamesArray();
}

void EventPlacesEditor::renamePlace(int row, const QString& typed)
{
    const QString old = m_textsModel->text(row);
    if (row < 0 || row >= m_textsModel->rowCount() || typed == old)
        return;
    // A refused rename leaves the lists alone. After a successful one the list is read again and
    // its first place selected, not the renamed one.
    if (m_editing.renamePlace(old, typed, m_eventsModel->events()))
        refreshPlaceNamesArray();
}

void EventPlacesEditor::autoClean()
{
    // An edit still open in the list is ended before cleaning works through the same places.
    m_texts->endEditing();
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    // The checkbox decides whether the user is asked about the places one by one. It is read once,
    // as the run starts.
    m_editing.autoClean(prompted(), &progress);
    m_progressIndicator->hide();
    // Shows the places as autoClean leaves them in m_editing; no further refresh is requested
    // here.
    showPlaces();
    selectPlaceRow(m_editing.places().isEmpty() ? -1 : 0);
}

void EventPlacesEditor::deleteMapInfo()
{
    FTEvent* event = selectedEvent();
    if (!event) {
        DisplayAlert(AlertStyle::Warning, L("SelectEventTryAgain"));
        return;
    }
    // Copied before the map information is deleted, so that the same place can be selected again
    // afterwards.
    const QString place = event->place();
    if (m_editing.deleteMapInfo(event))
        refreshDisplay(place);
}

void EventPlacesEditor::findInGoogleMaps()
{
    FTEvent* event = selectedEvent();
    if (!event) {
        DisplayAlert(AlertStyle::Warning, L("SelectEventTryAgain"));
        return;
    }
    // An event without a place ends the action silently, since there is nothing to look up.
    if (event->place().isEmpty())
        return;
    // The map window is an optional hook; where none is installed the user is told instead.
    if (!ModelHooks::shared().openMapWindow) {
        DisplayAlert(AlertStyle::Warning, L("MapLookUpNotAvailable"));
        return;
    }
    // The callback may run after this window has been closed and destroyed, so it holds a guarded
    // pointer and returns when that has become null.
    QPointer<EventPlacesEditor> self(this);
    const QString place = event->place();
    event->findInGoogleMaps(this, [self, place] {
        if (!self)
            return;
        // The result is saved before the lists are read again, and the place remembered at the
        // start is selected once more.
        self->m_editing.moc()->saveMoc();
        self->refreshDisplay(place);
    });
}

void EventPlacesEditor::promoteToFocalPerson()
{
    makeOwnerFocal(selectedEvent());
}

void EventPlacesEditor::movePlaceNameToNotes()
{
    // Ends an open edit first, so that the move starts from the finished values and not from a
    // half-typed one.
    m_events->endEditing();
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    m_editing.movePlaceNamesToNotes(selectedEvents(), &progress);
    m_progressIndicator->setValue(0);
    m_progressIndicator->hide();
    // Only the rows are refreshed. The table is not loaded again here, so an event whose place was
    // moved stays listed until the next loadEventsArray.
    m_eventsModel->refreshRows();
}

// Follows the same steps as movePlaceNameToNotes, with the event's name field as the target.
void EventPlacesEditor::movePlaceNameToNameField()
{
    m_events->endEditing();
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    m_editing.movePlaceNamesToNameField(selectedEvents(), &progress);
    m_progressIndicator->setValue(0);
    m_progressIndicator->hide();
    // As there, the same events stay in the table and the places list is not rebuilt.
    m_eventsModel->refreshRows();
}

void EventPlacesEditor::helpForFocalPerson() { DisplayMsg(L("EventPlacesFocalHelp")); }

void EventPlacesEditor::helpForMovePlaceName()
{
    Alerts::displayMsgWithTitle(L("helpForMovePlaceNameTitle"), L("helpForMovePlaceNameInfo"));
}

void EventPlacesEditor::printAsCsv()
{
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    // Prints the places now in the list, so a typed filter narrows the output while the selected
    // rows make no difference.
    PlacesListing(m_editing.moc(), m_editing.places()).printAsCsv(&progress);
    m_progressIndicator->setValue(0);
    m_progressIndicator->hide();
}

void EventPlacesEditor::printAsRtf()
{
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    WindowProgress progress(nullptr, m_progressIndicator);
    // Takes the same filtered places as the CSV listing, so both cover the same ground.
    PlacesListing(m_editing.moc(), m_editing.places()).printAsRtf(&progress);
    m_progressIndicator->hide();
}
