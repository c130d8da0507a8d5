/*
 * Builds and drives the editing window of one couple. The constructor places the two partners,
 * lays out every area and gives the fields, tables and notes boxes callbacks that write to the
 * model as edits end. What is shown hangs on three shared pointers, m_husband, m_wife and
 * m_spouseRel: loadData() looks the couple up first and then fills the marriage, children and
 * events from it. If a partner is missing, loading waits until partnerTyped() has set the pointer.
 * Undo and redo come back through showStored(), and windowShouldClose() ends all open edits before
 * it lets the window go.
 */
#include "editor/ui/FamilyDialogController.h"

#include "editor/FamilyChildren.h"
#include "editor/FamilyCouple.h"
#include "editor/FamilyDialogRules.h"
#include "editor/PersonFields.h"
#include "editor/ui/AddMarriageEventButton.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/EditorTags.h"
#include "editor/ui/FamilyChildrenDelegate.h"
#include "editor/ui/FamilyChildrenModel.h"
#include "editor/ui/FamilyDialogTableView.h"
#include "editor/ui/LineEditDateField.h"
#include "editor/ui/NotesButton.h"
#include "editor/ui/NotesDialog.h"
#include "editor/ui/NotesTextEdit.h"
#include "editor/ui/OtherEventsModel.h"
#include "editor/ui/PersonFieldSet.h"
#include "editor/ui/PlaceField.h"

#include "shell/FieldValidation.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using Tag = FamilyCouple::Tag;
using Layout = FamilyChildrenLayout;

namespace {
// Kept for the rest of the program's run: the last dialog's size and whether it showed the other events.
QSize g_contentSize;
bool g_otherEventsToggle = true;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

using EventColumn = OtherEventsModel::Column;
}

FamilyDialogController::FamilyDialogController(FTPerson* first, FTPerson* second, FTMoc* moc, QWidget* parent)
    : RelationshipDialog(parent)
    , m_moc(moc)
    , m_husbandFields(new PersonFieldSet(this))
    , m_wifeFields(new PersonFieldSet(this))
    , m_marriageFields(new PersonFieldSet(this))
{
    setObjectName(QStringLiteral("FamilyDialog"));
    // The rules, not the order of the arguments, decide who stands on which side. Either pointer
    // may be null afterwards, which is what isMissingPartner() tests.
    const FamilyDialogRules::Partners partners = FamilyDialogRules::partners(first, second);
    m_husband = partners.husband;
    m_wife = partners.wife;
    m_eventTypes.clear();
    for (const QString& type : EventTypesVocabulary::otherMarriageEventTypesArray())
        m_eventTypes << FamilyDialogRules::abbreviatedEventType(type);
    const QString title = FamilyDialogRules::title(m_husband, m_wife, FamilyCouple::labelStyle());
    setWindowTitle(title.isEmpty() ? L("FamilyDialogTitle") : title);

    auto* partnersRow = new QHBoxLayout;
    partnersRow->setSpacing(16);
    partnersRow->addWidget(buildPartner(true), 1);
    partnersRow->addWidget(buildPartner(false), 1);

    // The marriage: its date and place, and its notes in full.
    auto* marriage = new QGridLayout;
    marriage->setHorizontalSpacing(6);
    marriage->addWidget(heading(L("FamilyMarriage")), 0, 0);
    // Makes the read, write and validate callbacks for one marriage value; it is used with the
    // keys "date" and "place". The inner lambdas hold their own copy of the key because they run
    // long after the constructor has returned.
    auto value = [this](const char* key) {
        PersonFieldSet::Value v;
        const QString k = QString::fromLatin1(key);
        // Looks at m_spouseRel on each call rather than capturing the couple, since
        // loadMarriageEvent() may set it later or replace it. No couple, a deleted couple or a
        // couple without a marriage event all read as empty text.
        v.read = [this, k]() -> QString {
            const FTEvent* m = m_spouseRel && !m_spouseRel->isDeleted() ? m_spouseRel->marriage() : nullptr;
            return !m ? QString() : k == QLatin1String("date") ? m->date() : m->place();
        };
        // With no marriage event there is nothing to clear, so an empty text stops here. Otherwise
        // the key completes the path: "place" is written to "marriage.place".
        v.write = [this, k](const QString& text) {
            if (!m_spouseRel || (!m_spouseRel->marriage() && text.isEmpty()))
                return;
            m_spouseRel->setValueForKeyPath(QStringLiteral("marriage.") + k, text);
        };
        v.validate = [k](Dates::Field& field) {
            if (k == QLatin1String("place"))
                return ValidatePlaceField(field.string());
            // A date is checked through the field itself, and the text is read back only
            // afterwards, so the result carries whatever the field holds once the check is done.
            FieldValidation result;
            result.accepted = Dates::validateDateField(field, nullptr);
            result.text = field.string();
            return result;
        };
        v.name = L(k == QLatin1String("date") ? "FieldMarriageDate" : "FieldMarriagePlace");
        return v;
    };
    EditorLineEdit* date = m_marriageFields->addValue(Tag::MarriageDate, QStringLiteral("marriageDate"), value("date"));
    date->setToolTip(LocalizedHelpString(QStringLiteral("DateFormatHelp")));
    marriage->addWidget(date, 0, 1);
    marriage->addWidget(PersonFieldSet::fieldLabel(L("SelfAt")), 0, 2);
    m_marriageFields->addValue(Tag::MarriagePlace, QStringLiteral("marriagePlace"), value("place"), true);
    marriage->addWidget(m_marriageFields->placeField(Tag::MarriagePlace), 0, 3);
    marriage->setColumnStretch(1, 1);
    marriage->setColumnStretch(3, 3);
    m_marriageNotes = new NotesTextEdit;
    m_marriageNotes->setObjectName(QStringLiteral("marriageNotes"));
    m_marriageNotes->setAccessibleName(L("FieldMarriageNotes"));
    m_marriageNotes->setFixedHeight(55);
    m_marriageNotes->setMargin(3);
    // Leaves early when the text equals the stored notes, or when it is empty and there is no
    // event to hold it, so that leaving the box untouched neither changes the model nor asks for a
    // save.
    m_marriageNotes->commit = [this](const QString& text) {
        if (!m_spouseRel)
            return;
        const FTEvent* m = m_spouseRel->marriage();
        if ((!m && text.isEmpty()) || (m && m->notes() == text))
            return;
        m_spouseRel->setValueForKeyPath(QStringLiteral("marriage.notes"), text);
        m_moc->deferredSave();
    };
    marriage->addWidget(PersonFieldSet::fieldLabel(L("FamilyMarriageNotes")), 1, 0, Qt::AlignRight | Qt::AlignTop);
    marriage->addWidget(m_marriageNotes, 1, 1, 1, 3);

    // The children, and under them the other marriage events.
    m_children = new FamilyChildrenModel({Layout::Name, Layout::Gender, Layout::BirthDate, Layout::BirthPlace,
                                             Layout::BirthNotes, Layout::DeathDate, Layout::DeathPlace,
                                             Layout::DeathNotes, Layout::AgeAtDeath},
        this);
    // Lets the model turn a name typed into its empty last row into a stored person: newChild()
    // creates the child and then inserts its row into this same model.
    m_children->newChild = [this](const QString& name) { return newChild(name); };
    m_tvChildren = new FamilyDialogTableView;
    m_tvChildren->setObjectName(QStringLiteral("tvChildren"));
    m_tvChildren->setAccessibleName(L("FamilyChildren"));
    m_tvChildren->setModel(m_children);
    m_tvChildren->setItemDelegate(new FamilyChildrenDelegate(m_tvChildren));
    // A callback instead of a pointer, because m_husband may still be null here and is filled in
    // by partnerTyped() later.
    m_tvChildren->husband = [this] { return m_husband; };
    m_tvChildren->setMultiLineNotes(false);
    m_events = new OtherEventsModel(false, this);
    // The type column works with shortened names: this one gives the text to show for an event,
    // and chooseType below takes the shown text the user picked and applies it to the event. Both
    // must agree with the list in m_eventTypes, which is shortened by the same function.
    m_events->typeText = [](const FTEvent* e) { return FamilyDialogRules::abbreviatedEventType(e->subtypeName()); };
    m_events->chooseType = [](FTEvent* e, const QString& shown) { FamilyDialogRules::chooseEventType(e, shown); };
    m_tvEvents = new FamilyDialogTableView;
    m_tvEvents->setObjectName(QStringLiteral("tvEvents"));
    m_tvEvents->setAccessibleName(L("FamilyShowOtherEvents"));
    m_tvEvents->setUsesDummyObject(false);
    m_tvEvents->setModel(m_events);
    m_tvEvents->setItemDelegate(
        new OtherEventsDelegate(m_tvEvents, [this] { return m_eventTypes; }, [this] { return m_moc; }, true));
    // Decides whether a cell of the events table may be left. An editor that is not a line edit,
    // or whose text is unchanged, passes without a check, so a stored value that would be refused
    // today does not trap the user who merely opened the cell.
    m_tvEvents->shouldEndEditing = [this](const QModelIndex& index, QWidget* editor) {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || line->text() == index.data(Qt::EditRole).toString())
            return true;
        if (index.column() == EventColumn::DateColumn) {
            LineEditDateField field(line);
            return Dates::validateDateField(field, nullptr);
        }
        const FieldValidation v = index.column() == EventColumn::PlaceColumn
            ? ValidatePlaceField(line->text())
            : index.column() == EventColumn::NameColumn ? ValidateSingleLineEntryField(line->text(), QStringLiteral("EventName"))
                                           : FieldValidation {true, line->text(), {}, {}};
        // Validation may return an adjusted text. It is put into the editor before the result is
        // reported, so the cell commits the adjusted form and not what was typed.
        if (line->text() != v.text)
            line->setText(v.text);
        return v.report();
    };
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_tvEvents->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { showSelectedEventNotes(); });
    for (FamilyDialogTableView* table : {m_tvChildren, m_tvEvents}) {
        table->setMoc(moc);
        // The table's font is set first because the layout takes it over on the next line and
        // measures row heights with it.
        SetFontSize(table, 11);
        table->layout().setFont(table->font());
    }

    m_eventAddButton = new AddMarriageEventButton;
    m_eventAddButton->setObjectName(QStringLiteral("eventAddButton"));
    m_eventAddButton->setDelegate(this);
    m_eventAddButton->setAutoDefault(false);
    QPushButton* deleteEvent = makeButton("list-remove", "FamilyDeleteEvent", QStringLiteral("eventDeleteButton"),
        [this] { this->deleteEvent(); });
    m_eventNotes = new NotesTextEdit;
    m_eventNotes->setObjectName(QStringLiteral("eventNotesTextView"));
    m_eventNotes->setMargin(4);
    m_eventNotes->setMaximumHeight(70);
    // Writes to m_notesEvent, the event whose notes were put into the box, and not to the row
    // selected now: when the selection changes, the edit ends after the table has already moved
    // on.
    m_eventNotes->commit = [this](const QString& text) {
        if (m_notesEvent && !m_notesEvent->isDeleted() && m_notesEvent->notes() != text) {
            m_notesEvent->setNotes(text);
            m_moc->deferredSave();
        }
    };
    m_eventsArea = new QWidget;
    auto* events = new QVBoxLayout(m_eventsArea);
    events->setContentsMargins(0, 4, 0, 0);
    auto* eventsBar = new QHBoxLayout;
    eventsBar->addWidget(heading(L("FamilyShowOtherEvents")));
    eventsBar->addStretch();
    eventsBar->addWidget(m_eventAddButton);
    eventsBar->addWidget(deleteEvent);
    events->addLayout(eventsBar);
    events->addWidget(m_tvEvents, 1);
    auto* eventsNotesLabel = new QLabel(L("FamilyEventNotes"));
    eventsNotesLabel->setObjectName(QStringLiteral("eventsNotesLabel"));
    events->addWidget(eventsNotesLabel);
    events->addWidget(m_eventNotes);

    auto* childrenArea = new QWidget;
    auto* children = new QVBoxLayout(childrenArea);
    children->setContentsMargins(0, 0, 0, 0);
    children->addWidget(heading(L("FamilyChildren")));
    children->addWidget(m_tvChildren, 1);
    m_splitView = new QSplitter(Qt::Vertical);
    m_splitView->setObjectName(QStringLiteral("splitView"));
    m_splitView->setChildrenCollapsible(false);
    m_splitView->addWidget(childrenArea);
    m_splitView->addWidget(m_eventsArea);
    m_splitView->setStretchFactor(0, 3);
    m_splitView->setStretchFactor(1, 1);

    QPushButton* addChild = makeButton("list-add", "FamilyAddChild", QStringLiteral("addChildButton"), [this] { this->addChild(); });
    QPushButton* deleteChild = makeButton("list-remove", "FamilyDeleteChild", QStringLiteral("deleteChildButton"),
        [this] { this->deleteChild(); });
    m_toggle = new QCheckBox(L("FamilyShowOtherEvents"));
    m_toggle->setObjectName(QStringLiteral("otherEventsToggle"));
    // Its text is the heading of the list it shows, which names that list.
    m_toggle->setAccessibleName(L("FamilyShowOtherEventsSaid"));
    // Clicks arrive here. When setOtherEventsToggle() itself sets the box, it blocks this signal
    // so that it is not called a second time.
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) { setOtherEventsToggle(on); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addChild);
    buttons->addWidget(deleteChild);
    buttons->addSpacing(12);
    buttons->addWidget(m_toggle);
    buttons->addStretch();
    buttons->addWidget(makeCloseButton());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(partnersRow);
    layout->addSpacing(6);
    layout->addLayout(marriage);
    layout->addSpacing(4);
    layout->addWidget(m_splitView, 1);
    layout->addLayout(buttons);
    resize(1000, 660);
    keepSizeIn(&g_contentSize);
    // Takes over the state left by the previous dialog. It needs both m_toggle and m_eventsArea,
    // so it cannot move above their creation.
    setOtherEventsToggle(g_otherEventsToggle);

    m_husbandFields->setPerson(m_husband);
    m_wifeFields->setPerson(m_wife);
    for (PlaceField* place : {m_marriageFields->placeField(Tag::MarriagePlace)})
        place->setMoc(moc);
    showHeadings();
    // Loading is put off while a partner is missing, since there is no couple to look up yet;
    // partnerTyped() does it as soon as there is one.
    if (isMissingPartner()) {
        // Only the missing partner's name (and sex, where it is open) and Close, until that partner is named.
        enableAllFields(false);
        EditorLineEdit* name = field(m_husband ? Tag::WifeName : Tag::HusbandName);
        name->setEnabled(true);
        name->setFocus(Qt::OtherFocusReason);
    } else {
        loadData();
    }
    setNotesButtonsIndicators();
}

FamilyDialogController::~FamilyDialogController()
{
    FTLog(QStringLiteral("dealloc FamilyDialogController"));
    // Done in the destructor's body, while the models, the tables and the members read by their
    // callbacks still exist. Left to the base class destructors, an open editor could call back
    // into a dialog already partly destroyed.
    m_tvChildren->abandonEditing();
    m_tvEvents->abandonEditing();
}

// Builds one partner's column, the same for both sides. The field sets know their fields by the
// plain PersonFields tags, while the view tags of the wife's widgets are raised by kWifeOffset so
// that each tag is unique in the window; field() takes the offset off again.
QWidget* FamilyDialogController::buildPartner(bool husbandSide)
{
    const int offset = husbandSide ? 0 : FamilyCouple::kWifeOffset;
    const QString side = husbandSide ? QStringLiteral("husband") : QStringLiteral("wife");
    PersonFieldSet* fields = husbandSide ? m_husbandFields : m_wifeFields;
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    QLabel* title = heading(QString());
    title->setObjectName(side + QStringLiteral("Heading"));
    (husbandSide ? m_husbandHeading : m_wifeHeading) = title;
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(title);
    headingRow->addStretch();
    // Beside a person of unknown sex the partner still to be typed in may be of either sex: the user says which
    // before naming them, and the column is headed by it.
    const FTPerson* other = husbandSide ? m_wife : m_husband;
    // The choice exists just for an empty side whose sex the other partner leaves open. Otherwise
    // m_sexChoice stays null, and chosenSex() and partnerTyped() test for that.
    if (!(husbandSide ? m_husband : m_wife) && FamilyDialogRules::missingPartnerSexIsOpen(other)) {
        auto* sexLabel = new QLabel(L("SelfGender"));
        m_sexChoiceLabel = sexLabel;
        m_sexChoice = new QComboBox;
        m_sexChoice->setObjectName(side + QStringLiteral("SexChoice"));
        // The item's data, not its label, is what chosenSex() returns; "Unknown" carries an empty
        // string. The keys are compared as QByteArrayView because == on two char pointers would
        // compare addresses.
        for (const char* key : {"Unknown", "Male", "Female"})
            m_sexChoice->addItem(L(key), key == QByteArrayView("Male") ? L("MaleShort")
                    : key == QByteArrayView("Female")                  ? L("FemaleShort")
                                                                        : QString());
        sexLabel->setBuddy(m_sexChoice);
        // Connected after the items are added: the first item moves the current index from -1 to
        // 0, and on the husband's side showHeadings() would then run before the wife's heading
        // label exists.
        connect(m_sexChoice, &QComboBox::currentIndexChanged, this, [this] { showHeadings(); });
        headingRow->addWidget(sexLabel);
        headingRow->addWidget(m_sexChoice);
    }
    grid->addLayout(headingRow, 0, 0, 1, 5);
    grid->addWidget(PersonFieldSet::fieldLabel(L("SelfName")), 1, 0);
    EditorLineEdit* name = fields->add(PersonFields::Name, side + QStringLiteral("Name"));
    setViewTag(name, Tag::HusbandName + offset);
    grid->addWidget(name, 1, 1, 1, 3);
    // The partners' genders follow from their places in the couple.
    EditorLineEdit* gender = fields->add(PersonFields::Gender, side + QStringLiteral("Gender"));
    setViewTag(gender, Tag::HusbandGender + offset);
    gender->hide();
    // The last digit of a notes tag says which notes are meant: 0 for the person's own, 1 for
    // birth, 2 for death. setNotesButtonsIndicators() and editNotes() decode it with tag % 10, so
    // both base tags have to end in 0.
    const int personNotes = (husbandSide ? Tag::HusbandNotesButton : Tag::WifeNotesButton);
    struct Row {
        const char* label;
        int date, place, notesTag;
        const char* name;
    };
    const Row rows[] = {
        {"SelfBorn", PersonFields::BirthDate, PersonFields::BirthPlace, personNotes + 1, "birth"},
        {"SelfDied", PersonFields::DeathDate, PersonFields::DeathPlace, personNotes + 2, "death"},
    };
    int row = 2;
    auto notesButton = [this](int tag, const QString& objectName) {
        auto* button = new NotesButton;
        button->setObjectName(objectName);
        setViewTag(button, tag);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in a line
        // edit would then click it.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, tag] { editNotes(tag); });
        m_notesButtons << button;
        return button;
    };
    // The person's own notes beside the name, made first: Tab follows the order the buttons are made in, as the
    // page reads.
    grid->addWidget(notesButton(personNotes, side + QStringLiteral("NotesButton")), 1, 4);
    for (const Row& r : rows) {
        grid->addWidget(PersonFieldSet::fieldLabel(L(r.label)), row, 0);
        EditorLineEdit* date = fields->add(r.date, side + QString::fromLatin1(r.name) + QStringLiteral("Date"));
        setViewTag(date, r.date + offset);
        date->setToolTip(LocalizedHelpString(QStringLiteral("DateFormatHelp")));
        grid->addWidget(date, row, 1);
        grid->addWidget(PersonFieldSet::fieldLabel(L("SelfAt")), row, 2);
        PlaceField* place = fields->addPlace(r.place, side + QString::fromLatin1(r.name) + QStringLiteral("Place"));
        setViewTag(place, r.place + offset);
        grid->addWidget(place, row, 3);
        grid->addWidget(notesButton(r.notesTag, side + QString::fromLatin1(r.name) + QStringLiteral("NotesButton")), row, 4);
        ++row;
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    // Called for a value entered while this side has no person yet. A name goes on to
    // partnerTyped(), which creates the person; any other tag is accepted with nothing done.
    fields->enteredWithoutPerson = [this, husbandSide](int tag, const QString& value) {
        return tag != PersonFields::Name || partnerTyped(husbandSide, value);
    };
    return box;
}

EditorLineEdit* FamilyDialogController::field(int tag) const
{
    // The marriage tags are tested first because they are also above the wife's offset: with the
    // wife's fields at 104 to 117, tag 104 is looked up as 4 in her set, and 201 would otherwise
    // be sought there too.
    if (tag >= 200)
        return m_marriageFields->field(tag);
    return tag >= FamilyCouple::kWifeOffset ? m_wifeFields->field(tag - FamilyCouple::kWifeOffset)
                                            : m_husbandFields->field(tag);
}

QAbstractButton* FamilyDialogController::notesButton(int tag) const
{
    for (QAbstractButton* b : m_notesButtons)
        if (viewTag(b) == tag)
            return b;
    return nullptr;
}

QList<FTEvent*> FamilyDialogController::events() const
{
    return m_events->events();
}

// ---- Loading -----------------------------------------------------------------------------------------------------

void FamilyDialogController::loadData()
{
    // The order matters: this sets m_spouseRel, from which loadEventsArray() takes its list.
    loadMarriageEvent();
    loadChildrenArray();
    loadEventsArray();
}

void FamilyDialogController::loadMarriageEvent()
{
    // Assigned before the fields load, since their read callbacks go through m_spouseRel. It may
    // be null, and the marriage fields and notes are then shown empty.
    m_spouseRel = FamilyDialogRules::coupleOf(m_husband, m_wife);
    m_marriageFields->load();
    const FTEvent* m = m_spouseRel ? m_spouseRel->marriage() : nullptr;
    m_marriageNotes->setValue(m ? m->notes() : QString());
}

void FamilyDialogController::loadChildrenArray()
{
    // An open cell editor belongs to a row that is about to be replaced, so it is given up first.
    // The heights are then worked out on the new rows before they are moved into the model, and
    // applied to the table once the model holds them.
    m_tvChildren->abandonEditing();
    FamilyChildrenLayout::Rows rows = FamilyChildren::rows(m_husband, m_wife);
    m_tvChildren->layout().calculateRowHeightForAllRows(rows);
    m_children->setRows(std::move(rows));
    m_tvChildren->applyRowHeights();
}

void FamilyDialogController::loadEventsArray()
{
    m_tvEvents->abandonEditing();
    // Without a couple the list is empty. The notes box is refreshed afterwards because the event
    // it showed may no longer be in the list.
    m_events->setEvents(m_spouseRel ? m_spouseRel->otherMarriageEventsArray() : QList<FTEvent*>());
    showSelectedEventNotes();
}

void FamilyDialogController::enableAllFields(bool enabled)
{
    for (PersonFieldSet* fields : {m_husbandFields, m_wifeFields, m_marriageFields})
        fields->setEnabled(enabled);
    // Buttons, tables, notes boxes and place fields are outside the setEnabled() of the field
    // sets, so they are found by type. The button named closeButton is passed over, so the dialog
    // can be left while a partner is missing. A combo box matches none of the types, which keeps
    // the sex choice usable.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) && w->objectName() == QLatin1String("closeButton"))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w)
            || qobject_cast<PlaceField*>(w))
            w->setEnabled(enabled);
    }
}

void FamilyDialogController::setNotesButtonsIndicators()
{
    for (QAbstractButton* b : std::as_const(m_notesButtons)) {
        const int tag = viewTag(b);
        // Relies on all the husband's notes tags being lower than the wife's. A missing or deleted
        // person, or one without the event, counts as having no notes.
        FTPerson* p = tag >= Tag::WifeNotesButton ? m_wife : m_husband;
        QString text;
        if (p && !p->isDeleted()) {
            const FTEvent* e = tag % 10 == 1 ? p->birth() : tag % 10 == 2 ? p->death() : nullptr;
            text = tag % 10 == 0 ? p->notes() : e ? e->notes() : QString();
        }
        b->setText(L(text.isEmpty() ? "NoNotes" : "NotesPresent"));
        // Its name says whose notes it opens; whether there are any, it tells as the eye sees it.
        b->setAccessibleDescription(b->text());
    }
}

void FamilyDialogController::showStored()
{
    // A partner taken back (the adding of one undone): no couple is left to show, and nothing is written to it.
    if ((m_husband && m_husband->isDeleted()) || (m_wife && m_wife->isDeleted())) {
        // Named with its class, so no override of done() runs on the way out.
        QDialog::done(QDialog::Rejected);
        return;
    }
    m_husbandFields->load();
    m_wifeFields->load();
    // While a partner is missing there is no couple to load, and the tables and marriage fields
    // stay as they are.
    if (!isMissingPartner())
        loadData();
    setNotesButtonsIndicators();
}

// ---- Typing the missing partner ----------------------------------------------------------------------------------

QString FamilyDialogController::chosenSex() const
{
    return m_sexChoice ? m_sexChoice->currentData().toString() : QString();
}

void FamilyDialogController::showHeadings()
{
    // A partner is headed by their own sex, not by the side they stand on (a person of unknown sex stands on the
    // wife's); a partner still to be typed in by the sex they are made with.
    const int style = FamilyCouple::labelStyle();
    for (const bool husbandSide : {true, false}) {
        const FTPerson* partner = husbandSide ? m_husband : m_wife;
        // A stored partner's own gender wins. For an empty side the rules work it out from the
        // other partner, the side and the sex chosen so far, which is why a change in the sex
        // choice calls this method again.
        const QString gender = partner ? partner->gender()
                                       : FamilyDialogRules::missingPartnerGender(
                                             husbandSide ? m_wife : m_husband, husbandSide, chosenSex());
        (husbandSide ? m_husbandHeading : m_wifeHeading)->setText(style == 1 ? L("Spouse")
                : style == 2 ? L("Partner")
                             : FamilyCouple::spouseLabel(gender, false, false, FamilyCouple::HusbandWife));
    }
    // Both partners show the same fields and buttons: a reader is told each by what it is and whose, as the eye
    // tells them by the column they stand in.
    const auto whose = [this](bool husbandSide) {
        // Uses the heading's text, so the loop above has to have set both headings before this is
        // called.
        return FamilyCouple::whose(husbandSide ? m_husband : m_wife, husbandSide ? m_wife : m_husband,
            (husbandSide ? m_husbandHeading : m_wifeHeading)->text());
    };
    m_husbandFields->setWhose(whose(true));
    m_wifeFields->setWhose(whose(false));
    for (QAbstractButton* b : std::as_const(m_notesButtons)) {
        const int tag = viewTag(b);
        b->setAccessibleName(
            QStringLiteral("%1, %2").arg(L(FamilyCouple::notesButtonKey(tag)), whose(tag < Tag::WifeNotesButton)));
    }
}

// Turns a typed name into the missing partner and opens the rest of the dialog. It answers true on
// every path: a blank name, a side already filled or a creation that yields nobody is accepted and
// leaves the dialog as it was.
bool FamilyDialogController::partnerTyped(bool husbandMissing, const QString& name)
{
    FTPerson* other = husbandMissing ? m_wife : m_husband;
    if ((husbandMissing ? m_husband : m_wife) || !other || name.trimmed().isEmpty())
        return true;
    // A name the user discards leaves the field empty.
    FTPerson* partner = FamilyDialogRules::createMissingPartner(other, name, husbandMissing, chosenSex());
    if (!partner)
        return true;
    (husbandMissing ? m_husband : m_wife) = partner;
    (husbandMissing ? m_husbandFields : m_wifeFields)->setPerson(partner);
    // The sex is the partner's now, as stored: the heading says it, and it is changed where any person's is.
    if (m_sexChoice) {
        m_sexChoice->hide();
        m_sexChoiceLabel->hide();
    }
    // Comes after the pointer is set, so that the heading now follows the gender stored with the
    // partner and no longer the sex choice, which has just been hidden.
    showHeadings();
    setWindowTitle(L("FamilyDialogTitle"));
    loadData();
    enableAllFields(true);
    setNotesButtonsIndicators();
    return true;
}

bool FamilyDialogController::focusNextPrevChild(bool next)
{
    if (isMissingPartner()) {
        // Ending the edit leads through enteredWithoutPerson to partnerTyped(), which enables the
        // other fields. That has to happen before the base class looks for the next widget,
        // because Qt passes over disabled ones when moving the focus.
        EditorLineEdit* name = field(m_husband ? Tag::WifeName : Tag::HusbandName);
        // A refused name keeps the focus, with the message that said why.
        if (name->hasFocus() && !name->endEditing())
            return true;
    }
    return RelationshipDialog::focusNextPrevChild(next);
}

// ---- Children and events -----------------------------------------------------------------------------------------

FTPerson* FamilyDialogController::newChild(const QString& name)
{
    FTPerson* child = FamilyChildren::createChild(m_moc, name, m_husband, m_wife);
    // The new row starts one text line high. If no child was created nothing is inserted, and the
    // null goes back to the caller.
    if (child)
        m_children->insertChild(child, float(m_tvChildren->layout().lineHeight()));
    return child;
}

void FamilyDialogController::addChild()
{
    // Creates nobody yet: it opens the name cell of the empty last row, and the child comes into
    // being through newChild() when a name is entered there.
    m_tvChildren->editColumn(QStringLiteral("name"), m_children->rowCount() - 1);
}

void FamilyDialogController::deleteChild()
{
    const int row = m_tvChildren->selectedRow();
    // The empty typing row lies just past the children and has no person: with three children, row
    // 3 gives null and brings up the message, as does having no selection.
    FTPerson* child = row >= 0 && row < m_children->childCount() ? m_children->child(row) : nullptr;
    if (!child) {
        DisplayAlert(AlertStyle::Warning, L("DeleteChildMsg"));
        return;
    }
    // An edit that is refused stops the deletion, so the row is not removed under an open editor.
    if (!m_tvChildren->endEditing())
        return;
    if (!FamilyChildren::deleteChild(child))
        return;
    m_children->removeChildRow(row);
    // Keeps the selection at the same place, limited to the last row. Deleting row 2 of three
    // children leaves three rows with the empty one, so min(2, 2) selects that empty row.
    m_tvChildren->selectRow(std::min(row, m_children->rowCount() - 1));
    NotificationCenter::defaultCenter().post(QStringLiteral("CdArrayNeedsRefresh"), m_moc, m_moc);
}

void FamilyDialogController::addEventWithType(const QString& tag)
{
    if (!m_spouseRel || !m_tvEvents->endEditing())
        return;
    FTEvent* event = FTEvent::initInMoc(m_moc, FTEvent::OtherMarriageEvent, m_spouseRel, tag);
    if (!event)
        return;
    // Taken before the append, when the count equals the index the new row will get: with two
    // events the new one is row 2.
    const int row = m_events->rowCount();
    m_events->append(event);
    m_tvEvents->editColumn(EventColumn::NameColumn, row);
}

void FamilyDialogController::deleteEvent()
{
    const int row = m_tvEvents->selectedRow();
    FTEvent* event = m_events->event(row);
    if (!event)
        return;
    m_tvEvents->endEditing();
    // The event's name goes into the undo text, so it is read before the event is deleted.
    m_moc->undoManager()->setActionName(QStringLiteral("%1 %2").arg(L("DeleteEvent"), event->name()));
    // Cleared first, so that when showSelectedEventNotes() ends the edit in the notes box, its
    // commit finds no event and does not write to the one just deleted.
    if (m_notesEvent == event)
        m_notesEvent = nullptr;
    m_moc->deleteObject(event);
    m_events->remove(row);
    // The row number now belongs to the event that followed, which becomes selected. After
    // deleting the last row there is none, and no new row is chosen here.
    if (row < m_events->rowCount())
        m_tvEvents->selectRow(row);
    showSelectedEventNotes();
}

void FamilyDialogController::deleteMarriageEvent()
{
    // Deletes nothing, whatever the name says; the user just gets a message.
    DisplayAlert(AlertStyle::Warning, L("DisconnectSpouseWarn"));
}

void FamilyDialogController::showSelectedEventNotes()
{
    // Has to come first: it commits the typed text while m_notesEvent still points to the event it
    // was typed for. Were the pointer moved before this, the notes of one event would be stored in
    // another.
    m_eventNotes->endEditing();
    m_notesEvent = m_events->event(m_tvEvents->selectedRow());
    m_eventNotes->setValue(m_notesEvent ? m_notesEvent->notes() : QString());
    m_eventNotes->setEnabled(m_notesEvent != nullptr);
}

void FamilyDialogController::editNotes(int tag)
{
    // A tag outside both ranges, or the side of a missing partner, gives null and opens nothing.
    FTPerson* person = tag >= Tag::WifeNotesButton && tag <= Tag::WifeDeathNotesButton ? m_wife
        : tag >= Tag::HusbandNotesButton && tag <= Tag::HusbandDeathNotesButton      ? m_husband
                                                                                     : nullptr;
    if (!person)
        return;
    auto* dialog = new NotesDialog;
    dialog->setOwner(person, tag % 10 == 1 ? QStringLiteral("3") : tag % 10 == 2 ? QStringLiteral("4") : QStringLiteral("1"), true);
    // The notes may have been filled in or emptied there, so the texts on the buttons are worked
    // out again when that dialog finishes.
    connect(dialog, &QDialog::finished, this, [this] { setNotesButtonsIndicators(); });
    dialog->present(NotesWindow::Sheet, this);
}

void FamilyDialogController::setOtherEventsToggle(bool shown)
{
    m_otherEventsToggle = shown;
    g_otherEventsToggle = shown;
    if (m_toggle->isChecked() != shown) {
        // Without the blocker setChecked() would emit toggled and call this method again from
        // within itself.
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(shown);
    }
    m_eventsArea->setVisible(shown);
}

// ---- Closing -----------------------------------------------------------------------------------------------------

bool FamilyDialogController::windowShouldClose()
{
    // A refused date keeps the dialog open on it; the user may correct it and close again.
    bool valid = true;
    // Once one set refuses, the && keeps the later ones from being asked, so the user meets one
    // refusal at a time. The tables below are reached only if all the fields were accepted.
    for (PersonFieldSet* fields : {m_husbandFields, m_wifeFields, m_marriageFields})
        valid = valid && fields->endEditing();
    valid = valid && m_tvChildren->endEditing() && m_tvEvents->endEditing();
    if (!valid)
        return false;
    // The notes boxes have nothing that can be refused, so they are committed once the close is
    // certain, and before the notification, so that the views it refreshes find the final values.
    m_marriageNotes->endEditing();
    m_eventNotes->endEditing();
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, m_moc);
    return true;
}
