/*
 * Edits one event of a person or a couple: type, name, date, place, LDS details, notes and
 * citations. The fields are loaded from the event, and each one checks and writes its own value
 * when its edit ends, so there is no separate saving step for the whole form. closeEditor() ends
 * all edits, then checks the name, and only then lets the dialog go; a refusal at either step
 * keeps it open. Without an event the window still opens for a person, with its fields disabled.
 * Window size and split position are shared by all editors.
 */
#include "tools/ui/EventEditorController.h"

#include "tools/EventEditing.h"
#include "tools/ui/PlacesComboBox.h"

#include "sources/ui/CitationTableView.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/SelfPageTexts.h"
#include "editor/ui/AddEventButton.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/LineEditDateField.h"
#include "editor/ui/NotesTextEdit.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/FieldValidation.h"

#include "model/Dates.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QSize g_prevSize(0, 0);          // none until the first editor closes
// Holds a fraction in spite of its name: a citation table 300 wide in a split of 500 is stored as
// 0.6.
double g_verticalSplitViewPercent = 0; // none until measured

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

QLabel* fieldLabel(const char* key)
{
    auto* label = new QLabel(L(key));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A choice from a combo box's list is an edit of its field, ended at once.
void endWithChoice(EditorLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
    // setText() does not emit textEdited, so the signal is sent by hand; the field then treats the
    // choice like typing, and endEditing() runs its check and writes the value.
    Q_EMIT edit->textEdited(text);
    edit->endEditing();
}
}

QSize EventEditorController::prevSize() { return g_prevSize; }
void EventEditorController::setPrevSize(const QSize& size) { g_prevSize = size; }
double EventEditorController::verticalSplitViewPercent() { return g_verticalSplitViewPercent; }
void EventEditorController::setVerticalSplitViewPercent(double fraction) { g_verticalSplitViewPercent = fraction; }

EventEditorController* EventEditorController::initWithPerson(FTPerson* person, FTEvent* event, QWidget* parent)
{
    return new EventEditorController(person, nullptr, event, parent);
}

EventEditorController* EventEditorController::initWithSpouseRel(FTSpouseRel* couple, FTEvent* event, QWidget* parent)
{
    // A couple's editor needs an event to work on, while a person's editor also opens without one.
    if (!event)
        return nullptr;
    return new EventEditorController(nullptr, couple, event, parent);
}

EventEditorController* EventEditorController::beginSheet(
    QWidget* window, FTManagedObject* owner, FTEvent* event, std::function<void()> didEnd)
{
    EventEditorController* editor = nullptr;
    // The owner's run-time type picks the editor. The cast gives null for a person, and then the
    // event's type can still ask for the couple's editor.
    auto* couple = dynamic_cast<FTSpouseRel*>(owner);
    if (couple || (event && (event->type() == FTEvent::MarriageEvent || event->type() == FTEvent::OtherMarriageEvent)))
        editor = initWithSpouseRel(couple, event, window);
    else
        editor = initWithPerson(dynamic_cast<FTPerson*>(owner), event, window);
    if (!editor)
        return nullptr;
    if (window)
        editor->setWindowFlags(editor->windowFlags() | Qt::Sheet);
    // With a parent window only that window is blocked; without one the whole application is.
    editor->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The dialog deletes itself once it is done, so the pointer returned here must not be used
    // after that.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // An empty function is not connected, because calling it would throw. The callback runs on
    // finished(), which QDialog::done() emits however the editor was closed.
    if (didEnd)
        connect(editor, &QDialog::finished, editor, [didEnd = std::move(didEnd)](int) { didEnd(); });
    editor->open();
    return editor;
}

EventEditorController::EventEditorController(FTPerson* person, FTSpouseRel* couple, FTEvent* event, QWidget* parent)
    : QDialog(parent)
    , m_event(event)
    , m_person(couple ? nullptr : person)
    , m_spouseRel(couple)
{
    // The database comes from the couple, else the person, else the event. It has to be known
    // before buildWindow(), which passes it to the type button and the places box.
    if (m_spouseRel)
        m_moc = m_spouseRel->moc();
    else if (m_person)
        m_moc = m_person->moc();
    else if (m_event)
        m_moc = m_event->moc();
    setObjectName(QStringLiteral("EventEditorController"));
    buildWindow();
    resize(760, 600);
    if (g_prevSize.width() > 0)
        resize(g_prevSize);
    // windowDidLoad
    setWindowTitle(!m_event ? L("AddPersonalEvent") : m_spouseRel ? L("EditMarriageEvent") : L("EditPersonalEvent"));
    m_eventTypeButton->setEventNamesArray(m_spouseRel ? EventTypesVocabulary::otherMarriageEventTypesArray()
                                                      : EventTypesVocabulary::otherPersonalEventTypesArray());
    // The fields come first: loadEventNamesArray() keeps the text it finds in the name field, so
    // the event's name must already be there.
    loadFields();
    enableFields();
    loadEventNamesArray();
    loadSourceRels();
}

void EventEditorController::showStored()
{
    // A deleted event leaves nothing to edit, so the window closes without ending or checking its
    // fields. Setting m_closing first makes a closeEditor() call during the closing return at
    // once.
    if (m_event && m_event->isDeleted()) {
        m_closing = true;
        done(0);
        return;
    }
    loadFields();
    loadSourceRels();
}

EventEditorController::~EventEditorController()
{
    // An observer left behind would be called on a destroyed window.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

// ---- The window ------------------------------------------------------------------------------------------------

void EventEditorController::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;

    m_ownersLabel = fieldLabel(m_spouseRel ? "Persons" : "Person");
    m_ownersLabel->setText(m_ownersLabel->text() + QLatin1Char(':'));
    m_ownersLabel->setObjectName(QStringLiteral("ownersLabel"));
    m_ownersName = new QLabel(eventOwnersName());
    m_ownersName->setObjectName(QStringLiteral("eventOwnersName"));
    QFont bold = m_ownersName->font();
    bold.setBold(true);
    m_ownersName->setFont(bold);
    m_ownersName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_ownersLabel, row, 0);
    grid->addWidget(m_ownersName, row++, 1, 1, 3);

    grid->addWidget(fieldLabel("EventTypeLabel"), row, 0);
    auto* typeRow = new QHBoxLayout;
    m_typeLabel = new QLabel;
    m_typeLabel->setObjectName(QStringLiteral("eventType"));
    typeRow->addWidget(m_typeLabel);
    typeRow->addStretch();
    m_changeTypeLabel = new QLabel(L("ChangeTypeLabel"));
    m_changeTypeLabel->setObjectName(QStringLiteral("changeTypeLabel"));
    typeRow->addWidget(m_changeTypeLabel);
    m_eventTypeButton = new AddEventButton;
    m_eventTypeButton->setObjectName(QStringLiteral("eventTypeButton"));
    m_eventTypeButton->setText(L("ChangeTypeButton"));
    m_eventTypeButton->setIcon(QIcon());
    m_eventTypeButton->setMoc(m_moc);
    m_eventTypeButton->setDelegate(static_cast<AddEventReceiver*>(this));
    // In a dialog, an auto-default button is pressed by Enter; this keeps Enter in a text field
    // from opening the type choice.
    m_eventTypeButton->setAutoDefault(false);
    typeRow->addWidget(m_eventTypeButton);
    grid->addLayout(typeRow, row++, 1, 1, 3);

    grid->addWidget(fieldLabel("EventNameLabel"), row, 0);
    m_names = new QComboBox;
    m_names->setObjectName(QStringLiteral("eventNamesComboBox"));
    m_names->setEditable(true);
    m_nameEdit = new EditorLineEdit;
    m_nameEdit->setObjectName(QStringLiteral("name"));
    m_names->setLineEdit(m_nameEdit);
    // An editable combo box brings a completer along with its line edit, so it is removed after
    // setLineEdit(); otherwise typed names would be completed from the list. NoInsert likewise
    // keeps Enter from adding the typed text to the list.
    m_names->setCompleter(nullptr);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_nameEdit->shouldEndEditing = [this] { return nameShouldEndEditing(); };
    // activated is sent only for a choice by the user, so refilling the list in
    // loadEventNamesArray() does not write a name to the event.
    connect(m_names, &QComboBox::activated, this,
        [this](int index) { endWithChoice(m_nameEdit, m_names->itemText(index)); });
    grid->addWidget(m_names, row++, 1, 1, 3);

    grid->addWidget(fieldLabel("EventDateLabel"), row, 0);
    m_date = new EditorLineEdit;
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setToolTip(LocalizedHelpString(QStringLiteral("DateFormatHelp")));
    m_date->setMinimumWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("abt 30 Sep 2000")) + 16);
    m_date->shouldEndEditing = [this] { return dateShouldEndEditing(); };
    grid->addWidget(m_date, row, 1);
    QToolButton* help = SourcesWindowHelpers::makeHelpButton(QStringLiteral("displayHelp"), [this] { displayHelp(); });
    help->setToolTip(L("EventDateHelpTip"));
    grid->addWidget(help, row++, 2, Qt::AlignLeft);

    grid->addWidget(fieldLabel("EventPlaceLabel"), row, 0);
    m_place = new PlacesComboBox;
    m_place->setObjectName(QStringLiteral("placesComboBox"));
    m_place->setMoc(m_moc);
    m_place->lineEdit()->setObjectName(QStringLiteral("place"));
    m_place->lineEdit()->shouldEndEditing = [this] { return placeShouldEndEditing(); };
    grid->addWidget(m_place, row++, 1, 1, 3);

    m_ldsStatusLabel = fieldLabel("LdsStatusLabel");
    m_ldsStatusLabel->setObjectName(QStringLiteral("ldsStatusLabel"));
    grid->addWidget(m_ldsStatusLabel, row, 0);
    auto* ldsRow = new QHBoxLayout;
    m_ldsStatus = new EditorLineEdit;
    m_ldsStatus->setObjectName(QStringLiteral("ldsStatus"));
    m_ldsStatus->setMinimumWidth(m_ldsStatus->fontMetrics().horizontalAdvance(QStringLiteral("QUALIFIED")) + 24);
    m_ldsStatus->shouldEndEditing = [this] { return ldsStatusShouldEndEditing(); };
    ldsRow->addWidget(m_ldsStatus);
    m_ldsTempleLabel = new QLabel(L("LdsSubmissionTempleLabel"));
    m_ldsTempleLabel->setObjectName(QStringLiteral("ldsTempleLabel"));
    ldsRow->addSpacing(12);
    ldsRow->addWidget(m_ldsTempleLabel);
    m_ldsTemple = new EditorLineEdit;
    m_ldsTemple->setObjectName(QStringLiteral("ldsTempleCode"));
    m_ldsTemple->setMaximumWidth(m_ldsTemple->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 16);
    // The temple code is taken as typed, without a check, so this field never refuses to end.
    m_ldsTemple->shouldEndEditing = [this] {
        if (m_event && m_ldsTemple->text() != m_event->ldsTempleCode())
            m_event->setLdsTempleCode(m_ldsTemple->text());
        return true;
    };
    ldsRow->addWidget(m_ldsTemple);
    ldsRow->addStretch();
    grid->addLayout(ldsRow, row++, 1, 1, 3);

    auto* notesLabel = fieldLabel("EventNotesLabel");
    notesLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(notesLabel, row, 0);
    m_notes = new NotesTextEdit;
    m_notes->setObjectName(QStringLiteral("tvNotes"));
    // The notes have no check to fail. Text is written only if it differs, and not to an event
    // that was deleted while the window was open.
    m_notes->commit = [this](const QString& text) {
        if (m_event && !m_event->isDeleted() && m_event->notes() != text)
            m_event->setNotes(text);
    };
    grid->addWidget(m_notes, row++, 1, 1, 3);
    // row has already moved on to the next row, so row - 1 is the notes row, which takes the spare
    // height.
    grid->setRowStretch(row - 1, 1);

    auto* fields = new QWidget;
    fields->setLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* vertical = new QSplitter(Qt::Vertical);
    // Neither the fields nor the citations can be dragged down to nothing.
    vertical->setChildrenCollapsible(false);
    vertical->addWidget(fields);
    vertical->addWidget(buildCitations());
    vertical->setStretchFactor(0, 1);
    vertical->setStretchFactor(1, 1);
    layout->addWidget(vertical, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SourcesWindowHelpers::makeCloseButton([this] { closeEditor(); }));
    layout->addLayout(bottom);
    SourcesWindowHelpers::usePanelColour(this);
}

void EventEditorController::loadFields()
{
    m_ownersName->setText(eventOwnersName());
    m_typeLabel->setText(m_event ? m_event->subtypeName() : QString());
    m_nameEdit->setValue(m_event ? m_event->name() : QString());
    m_date->setValue(m_event ? m_event->date() : QString());
    m_place->lineEdit()->setValue(m_event ? m_event->place() : QString());
    m_notes->setValue(m_event ? m_event->notes() : QString());
    m_ldsStatus->setValue(m_event ? m_event->ldsStatus() : QString());
    m_ldsTemple->setValue(m_event ? m_event->ldsTempleCode() : QString());
}

QString EventEditorController::eventOwnersName() const
{
    // Each name keeps to itself: a couple's "<name> +. <name>", or the person's name with the years after it.
    if (!m_spouseRel)
        return BidiText::shownNameWithYears(m_person);
    // The joined form needs an event and exactly two partners; a couple with only one partner on
    // record is named by EventEditing instead.
    if (!m_event || m_spouseRel->partners().size() != 2)
        return EventEditing::eventOwnersName(m_event, m_person, m_spouseRel);
    return BidiText::shownOwnerNameOf(m_event);
}

void EventEditorController::enableFields()
{
    const bool any = m_event != nullptr;
    const bool editableType = EventEditing::typeIsEditable(m_event);
    m_date->setEnabled(any);
    m_names->setEnabled(any && editableType);
    m_place->setEnabled(any);
    m_notes->setEnabled(any);
    m_notes->setReadOnly(!any);
    m_eventTypeButton->setVisible(any && editableType);
    m_changeTypeLabel->setVisible(any && editableType);
    // The && keeps isNonLdsEvent() from being asked about a missing event. The two LDS fields and
    // their labels are shown or hidden together, and again after each change of type.
    const bool lds = any && !EventEditing::isNonLdsEvent(m_event);
    for (QWidget* w : {static_cast<QWidget*>(m_ldsStatus), static_cast<QWidget*>(m_ldsStatusLabel),
             static_cast<QWidget*>(m_ldsTemple), static_cast<QWidget*>(m_ldsTempleLabel)})
        w->setVisible(lds);
    m_selectASourceButton->setEnabled(any);
    if (!any)
        m_date->setFocus();
}

void EventEditorController::addEventWithType(const QString& tag)
{
    if (!m_event)
        return;
    // Ended before the type changes, so that what was typed is checked and stored under the old
    // type; the LDS status, for one, is checked against the subtype.
    endEditing();
    EventEditing::changeType(m_event, tag);
    m_typeLabel->setText(m_event->subtypeName());
    // The name is read back from the event, in case the change of type altered it, and the list of
    // names is then loaded for the new subtype.
    m_nameEdit->setValue(m_event->name());
    loadEventNamesArray();
    enableFields();
}

void EventEditorController::loadEventNamesArray()
{
    const QString subtype = m_event ? m_event->subtype() : QString();
    // Without a subtype or a database the list is simply empty, and any name can still be typed.
    m_eventNames = subtype.isEmpty() || !m_moc ? QStringList() : m_moc->eventNamesForSubtype(subtype);
    // Filling the list must not change what the field shows.
    const QString shown = m_nameEdit->text();
    const bool editing = m_nameEdit->isEditing();
    m_names->clear();
    m_names->addItems(m_eventNames);
    // Filling an empty combo box selects its first item and puts that name in the edit field.
    // Index -1 undoes the selection, which also clears the field, so the remembered text is put
    // back below.
    m_names->setCurrentIndex(-1);
    if (m_nameEdit->text() != shown) {
        // Text still being edited goes back with setText(), settled text with setValue(), the call
        // that loadFields() uses for stored values.
        if (editing)
            m_nameEdit->setText(shown);
        else
            m_nameEdit->setValue(shown);
    }
    resizeComboBoxDropDowns();
}

bool EventEditorController::validateEventData()
{
    // The name is taken from the field and not from the event: nameShouldEndEditing() does not
    // write a blank name, so the event would still show the old one and the blank would go
    // unnoticed.
    return EventEditing::validateEventData(m_nameEdit->text(), m_event ? m_event->subtype() : QString(), this);
}

void EventEditorController::displayHelp()
{
    Alerts::displayMsgAsSheet(this, L("DateIsMandatory"));
}

void EventEditorController::resizeComboBoxDropDowns()
{
    // Works out how many rows a drop-down list may show in the room between the box and the lower
    // edge of the window. In a window 600 high, a box that ends at 200 leaves 400 pixels.
    const auto rowsFor = [this](QComboBox* box, int items) {
        const QAbstractItemView* list = box->view();
        const int bottom = box->mapTo(this, QPoint(0, box->height())).y();
        // An empty list has no row to measure, so the height is then estimated from the font.
        const double itemHeight = list && list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0)
                                                                       : box->fontMetrics().height() + 4;
        return EventEditing::dropDownRowCount(height() - bottom, itemHeight, 0, items);
    };
    m_names->setMaxVisibleItems(rowsFor(m_names, int(m_eventNames.size())));
    m_place->setVisibleRows(rowsFor(m_place->comboBox(), m_moc ? int(m_moc->places().size()) : 0));
}

// ---- Ending the fields' edits ------------------------------------------------------------------------------------

bool EventEditorController::dateShouldEndEditing()
{
    if (!m_event)
        return true;
    LineEditDateField field(m_date);
    // Declared outside the if below because checked may point to it until the validation has run.
    Dates::Person owner;
    const Dates::Person* checked = nullptr;
    // Only a person's birth is checked against the person's other data; other events pass null and
    // have the date checked alone.
    if (m_event->type() == FTEvent::BirthEvent && m_person) {
        owner = SelfPageTexts::birthDateCheckPerson(m_person);
        checked = &owner;
    }
    if (!Dates::validateDateField(field, checked))
        return false;
    if (m_date->text() != m_event->date())
        m_event->setDate(m_date->text());
    // The field is loaded again from the event, so it shows the date as it is held there.
    m_date->setValue(m_event->date());
    return true;
}

bool EventEditorController::nameShouldEndEditing()
{
    if (!m_event)
        return true;
    FieldValidation v = ValidateSingleLineEntryField(m_nameEdit->text(), QStringLiteral("EventName"));
    // The corrected text goes into the field before report() decides, so the user sees it even
    // when the edit is refused.
    if (m_nameEdit->text() != v.text)
        m_nameEdit->setText(v.text);
    if (!v.report())
        return false;
    // A blank name is not written: the editor asks for one when it closes.
    if (!v.text.trimmed().isEmpty() && v.text != m_event->name())
        m_event->setName(v.text);
    // Loaded again because a name just written may belong in the list from now on.
    loadEventNamesArray();
    return true;
}

bool EventEditorController::placeShouldEndEditing()
{
    if (!m_event)
        return true;
    EditorLineEdit* edit = m_place->lineEdit();
    const FieldValidation v = ValidatePlaceField(edit->text());
    if (edit->text() != v.text)
        edit->setText(v.text);
    if (!v.report())
        return false;
    // Unlike a blank name, a blank place that passes the check is written, which is how a place is
    // removed.
    if (v.text != m_event->place())
        m_event->setPlace(v.text);
    return true;
}

bool EventEditorController::ldsStatusShouldEndEditing()
{
    // The LDS fields are hidden for other events, so their content must not hold up the closing of
    // the window.
    if (!m_event || EventEditing::isNonLdsEvent(m_event))
        return true;
    // A copy, because validateLdsStatus() may correct the text it is given; the field then shows
    // the corrected text, valid or not.
    QString status = m_ldsStatus->text();
    const bool valid = EventEditing::validateLdsStatus(m_event->subtype(), status);
    if (m_ldsStatus->text() != status)
        m_ldsStatus->setText(status);
    if (!valid)
        return false;
    if (status != m_event->ldsStatus())
        m_event->setLdsStatus(status);
    return true;
}

bool EventEditorController::endEditing()
{
    // The first field to refuse stops the loop, and the later ones keep their edits open. A
    // refused date, for example, leaves name and place untouched. The two notes fields cannot
    // refuse, so their calls are not tested.
    for (EditorLineEdit* edit : {m_date, m_nameEdit, m_place->lineEdit(), m_ldsStatus, m_ldsTemple})
        if (!edit->endEditing())
            return false;
    m_notes->endEditing();
    if (!m_tv->endEditing())
        return false;
    m_citationNotes->endEditing();
    return true;
}

// ---- Closing -----------------------------------------------------------------------------------------------------

bool EventEditorController::closeEditor()
{
    // Once closing has begun, a further request counts as done and does not repeat the checks.
    if (m_closing)
        return true;
    // A split without a width has not been laid out, and dividing by it would give no usable
    // fraction.
    if (m_split->width() > 0) {
        const double fraction = double(m_tv->width()) / m_split->width();
        // Small differences are rounding, not a move by the user: 0.6 of 503 pixels is cut to 301,
        // which measures as 0.598. Ignoring up to 0.01 keeps the stored fraction from creeping at
        // each opening.
        if (std::abs(fraction - g_verticalSplitViewPercent) > 0.01)
            g_verticalSplitViewPercent = fraction;
    }
    // Edits end before the name is checked, since ending them may correct the name's text. Either
    // refusal returns before m_closing is set, so closing can be tried again.
    if (!endEditing())
        return false;
    if (!validateEventData())
        return false;
    m_closing = true;
    g_prevSize = size();
    done(0);
    return true;
}

void EventEditorController::reject()
{
    // QDialog sends both Escape and the window's close box here. The base method is not called, as
    // it would close the window past the checks.
    closeEditor();
}

void EventEditorController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Applied at the first showing only, when the splitter has its real width; later showings keep
    // what the user has set.
    if (!m_splitApplied) {
        m_splitApplied = true;
        applySplitFraction();
    }
    resizeComboBoxDropDowns();
}

void EventEditorController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    resizeComboBoxDropDowns();
}

void EventEditorController::applySplitFraction()
{
    // No editor has stored a fraction yet, so the splitter keeps its own division.
    if (g_verticalSplitViewPercent <= 0)
        return;
    const double fraction = std::min(g_verticalSplitViewPercent, kMaxSplitFraction);
    const int width = m_split->width();
    const int table = int(width * fraction);
    // The handle takes its share too: with a fraction of 0.6 under the cap, a width of 500 and a
    // handle of 5, the parts are 300 and 195. The lower bound of 0 prevents a negative size in a
    // very narrow window.
    m_split->setSizes({table, std::max(0, width - table - m_split->handleWidth())});
}
