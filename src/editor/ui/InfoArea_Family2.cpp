/*
 * Shows a couple with their marriage and children and writes what is typed back to those records.
 * Most changes only raise a flag and call update(); the window's next UpdateRequest then runs
 * ensureDisplay(), which rebuilds the couple and refills the controls before the page is painted.
 * m_couple says who stands on which side, and the field sets, m_spouseRel and the table are loaded
 * from it. Controls are found by tags, the wife's being the husband's plus an offset. A running
 * edit has to be ended or dropped before the people behind it change.
 */
#include "editor/ui/InfoArea_Family2.h"

#include "editor/FamilyChildren.h"
#include "editor/PersonFields.h"
#include "editor/ui/EditorHooks.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/EditorTags.h"
#include "editor/ui/FamilyChildrenModel.h"
#include "editor/ui/InfoArea_Family2_TableView.h"
#include "editor/ui/MarriageNotesDialog.h"
#include "editor/ui/NotesButton.h"
#include "editor/ui/NotesDialog.h"
#include "editor/ui/PersonFieldSet.h"
#include "editor/ui/PlaceField.h"
#include "editor/ui/SelectSpouseController.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/FieldValidation.h"
#include "shell/UtilsFunctions.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DateDisplay.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/ModelHooks.h"
#include "model/PersonSummary.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using Tag = FamilyCouple::Tag;
using Layout = FamilyChildrenLayout;

namespace {
const QString kMultiLineNotes = QStringLiteral("multiLineNotesForFamilyPane");
// Used both for the height of the band of buttons under the children and for the strip
// paintEvent() colours behind it, so the two stay in line.
constexpr int kBandHeight = 28;
// The buttons setNotesButtonsIndicators() goes through; a notes button left out of this list would
// keep its first text and colour.
const int kNotesButtons[] = {
    Tag::HusbandNotesButton, Tag::HusbandBirthNotesButton, Tag::HusbandDeathNotesButton, Tag::WifeNotesButton,
    Tag::WifeBirthNotesButton, Tag::WifeDeathNotesButton, Tag::MarriageNotesButton,
};

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

bool multiLineNotesDefault()
{
    const UserDefaults& defaults = UserDefaults::standard();
    // A setting that was never stored counts as on, which is why the key's presence is tested
    // before its value.
    return !defaults.contains(kMultiLineNotes) || defaults.boolForKey(kMultiLineNotes);
}

// The first use of "Add Child" in a run explains how children are typed in.
bool g_addChildExplained = false;

QColor notesPresentColour()
{
    return RGB(255, 235, 207);
}

void setBase(QWidget* w, const QColor& colour)
{
    // Only the Base role is replaced in a copy of the widget's own palette, so its other colours
    // stay.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}
}

InfoArea_Family2::InfoArea_Family2(QWidget* parent)
    : EditorPage(parent)
    , m_husbandFields(new PersonFieldSet(this))
    , m_wifeFields(new PersonFieldSet(this))
    , m_marriageFields(new PersonFieldSet(this))
{
    setObjectName(QStringLiteral("pFamily2"));
    auto* partners = new QHBoxLayout;
    partners->setSpacing(8);
    // The husband's side is built first because each build function appends its controls to
    // m_tabOrder, and that list becomes the order of Tab.
    partners->addWidget(buildPartner(true), 1);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    partners->addWidget(line);
    partners->addWidget(buildPartner(false), 1);

    // The layout makes the page the parent of all that was built. setTabOrder() links only widgets
    // of one window, so the tab order can be set only after this.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(partners);
    layout->addWidget(buildMarriage());
    layout->addWidget(buildChildren(), 1);
    // Tab follows the page as it reads: each partner's column row by row (the label, the name, the notes; each
    // event's button, date, place and notes; the parents and another spouse), then the marriage's row,
    // the children and the buttons under them; Shift+Tab walks it back. Every control is a stop.
    for (qsizetype i = 0; i + 1 < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder[i], m_tabOrder[i + 1]);

    // From here the page must be complete: the font size goes to the table, and showCouple() fills
    // every part, at this point for an empty couple.
    observe();
    setFontSize(m_fontSize);
    showCouple();
}

InfoArea_Family2::~InfoArea_Family2()
{
    FTLog(QStringLiteral("dealloc InfoArea_Family2"));
    // The observers' callbacks capture this page, so they go first; the dialogs closed below can
    // then no longer call back into it.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    watchWindow(false);
    closeNotesDialogs();
    // The cell editor is dropped before the rows it belongs to are cleared.
    m_table->abandonEditing();
    m_model->clear();
}

void InfoArea_Family2::observe()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const char* name : {"NotesDialogClosed", "MarriageNotesDialogClosed"})
        center.addObserver(QString::fromLatin1(name), nullptr,
            [this](const Notification&) { setNotesButtonsNeedRefresh(true); }, this);
    center.addObserver(QStringLiteral("SpouseRelToBeDeleted"), nullptr,
        [this](const Notification& n) {
            // Notifications from another document have another context and are ignored. The
            // pointer is let go at once, because the rebuild asked for here comes only with the
            // next draw and the relation may be gone by then.
            if (m_moc && n.context == m_moc && n.object && n.object == m_spouseRel) {
                m_spouseRel = nullptr;
                refreshDisplay();
            }
        },
        this);
    center.addObserver(QStringLiteral("EventNameOrDateChanged"), nullptr,
        [this](const Notification& n) {
            if (m_moc && n.context == m_moc)
                setMarriageStatus();
        },
        this);
}

// ---- Building the page ---------------------------------------------------------------------------------------------

QAbstractButton* InfoArea_Family2::makeButton(int tag, const QString& text, const char* icon)
{
    // A tag from 1000 to 2099 makes a NotesButton; any other, 0 included, makes a plain button.
    QPushButton* button = tag >= 1000 && tag < 2100 ? new NotesButton : new QPushButton;
    button->setText(text);
    if (icon)
        button->setIcon(themeIcon(QString::fromLatin1(icon)));
    // Reached by Tab, as every control is; a click leaves the focus where it was (a field being typed into).
    button->setFocusPolicy(Qt::TabFocus);
    // In a dialog an auto-default button would be pressed by Return while a field is being typed
    // into.
    button->setAutoDefault(false);
    // Tag 0 means no tag: such a button is not in m_buttons and button() cannot find it, so
    // enableFields() reaches it through m_coupleButtons or a member of its own.
    if (tag) {
        setViewTag(button, tag);
        m_buttons.insert(tag, button);
    }
    return button;
}

QWidget* InfoArea_Family2::buildPartner(bool husbandSide)
{
    // Two offsets turn the husband's tags into the wife's: kWifeOffset for fields, date buttons
    // and ages, and 10 for the notes buttons. The field sets themselves work with the tags without
    // an offset, one set for each side; only the tags put on the widgets carry it.
    const int offset = husbandSide ? 0 : FamilyCouple::kWifeOffset;
    const int buttonOffset = husbandSide ? 0 : 10;
    const QString side = husbandSide ? QStringLiteral("husband") : QStringLiteral("wife");
    PersonFieldSet* fields = husbandSide ? m_husbandFields : m_wifeFields;
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    auto* label = new QToolButton;
    label->setObjectName(side + QStringLiteral("Label"));
    label->setAutoRaise(true);
    label->setFocusPolicy(Qt::TabFocus);
    label->setToolTip(L("FamilyLabelTip"));
    label->setMinimumHeight(label->fontMetrics().height() + 6);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    connect(label, &QToolButton::clicked, this, [this] { changeSpouseLabel(); });
    (husbandSide ? m_husbandLabel : m_wifeLabel) = label;
    // The label heads the column of the date buttons, beside the name: a row of its own would take the height
    // the children table needs.
    grid->addWidget(label, 0, 0, Qt::AlignLeft);

    // The name box lists the spouses; typing into it names the partner shown, or makes the one missing.
    EditorLineEdit* name = fields->add(PersonFields::Name, side + QStringLiteral("Name"));
    auto* combo = new QComboBox;
    combo->setObjectName(side + QStringLiteral("Box"));
    combo->setEditable(true);
    // The line edit belongs to the field set, so a typed name is stored like any other field,
    // while a choice from the list goes through switchSpouse().
    combo->setLineEdit(name);
    // The completer Qt gives an editable box would finish a typed name with that of a listed
    // spouse.
    combo->setCompleter(nullptr);
    // Return would otherwise add the typed text as an item, and the items would no longer match
    // the list of spouses by position, which switchSpouse() relies on.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFrame(false);
    // The tag goes to the box, not to the line edit inside it, so a search by tag finds the box.
    setViewTag(name, 0);
    setViewTag(combo, Tag::HusbandName + offset);
    const int nameTag = Tag::HusbandName + offset;
    // activated comes only when the user picks an item, so filling the box from code does not
    // switch the spouse.
    connect(combo, &QComboBox::activated, this, [this, nameTag](int index) { switchSpouse(nameTag, index); });
    (husbandSide ? m_husbandBox : m_wifeBox) = combo;
    EditorLineEdit* gender = fields->add(PersonFields::Gender, side + QStringLiteral("Gender"));
    setViewTag(gender, Tag::HusbandGender + offset);
    gender->setFocusPolicy(Qt::StrongFocus);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    nameRow->addWidget(combo, 1);
    nameRow->addWidget(gender);
    grid->addLayout(nameRow, 0, 1, 1, 2);
    // The person's own notes beside the name, the birth's and the death's beside them.
    const int personNotes = Tag::HusbandNotesButton + buttonOffset;
    QAbstractButton* notes = makeButton(personNotes, L("NoNotes"));
    notes->setObjectName(side + QStringLiteral("NotesButton"));
    notes->setToolTip(L("Notes"));
    connect(notes, &QAbstractButton::clicked, this, [this, personNotes] { editNotes(personNotes); });
    grid->addWidget(notes, 0, 3);
    m_tabOrder << label << combo << gender << notes;

    struct EventRow {
        int button, date, place, notes;
        const char* title;
        const char* name;
    };
    const EventRow rows[] = {
        {Tag::HusbandBornButton, PersonFields::BirthDate, PersonFields::BirthPlace, Tag::HusbandBirthNotesButton,
         "BornButton", "birth"},
        {Tag::HusbandDiedButton, PersonFields::DeathDate, PersonFields::DeathPlace, Tag::HusbandDeathNotesButton,
         "DiedButton", "death"},
    };
    int row = 1;
    for (const EventRow& r : rows) {
        const int buttonTag = r.button + offset;
        QAbstractButton* dateButton = makeButton(buttonTag, L(r.title));
        static_cast<QPushButton*>(dateButton)->setFlat(true);
        dateButton->setObjectName(side + QString::fromLatin1(r.name) + QStringLiteral("Button"));
        dateButton->setCursor(Qt::PointingHandCursor);
        // The filter gives the pointer's Enter and Leave to eventFilter(), which colours only the
        // buttons listed in m_dateButtons.
        dateButton->installEventFilter(this);
        m_dateButtons << dateButton;
        connect(dateButton, &QAbstractButton::clicked, this, [this, buttonTag] { displayCalendar(buttonTag); });
        grid->addWidget(dateButton, row, 0);
        EditorLineEdit* date = fields->add(r.date, side + QString::fromLatin1(r.name) + QStringLiteral("Date"));
        setViewTag(date, r.date + offset);
        // A whole date always shows, and a range mostly; the rest of the width goes to the place.
        const int dateWidth = date->fontMetrics().horizontalAdvance(QStringLiteral("28 May 1928")) + 12;
        // If the sample date measures 80 pixels, dateWidth is 92: the date field may be 92 to 138
        // pixels wide, and the place beside it may shrink to 61.
        date->setMinimumWidth(dateWidth);
        date->setMaximumWidth(dateWidth * 3 / 2);
        grid->addWidget(date, row, 1);
        PlaceField* place = fields->addPlace(r.place, side + QString::fromLatin1(r.name) + QStringLiteral("Place"));
        setViewTag(place, r.place + offset);
        // A place may be narrower than its box would ask for (it scrolls, its whole text in the tool tip): on a
        // small screen the label above the dates ("Spouse/Partner" the longest) and the dates keep their room.
        place->setMinimumWidth(dateWidth * 2 / 3);
        grid->addWidget(place, row, 2);
        const int notesTag = r.notes + buttonOffset;
        QAbstractButton* eventNotes = makeButton(notesTag, L("NoNotes"));
        eventNotes->setObjectName(side + QString::fromLatin1(r.name) + QStringLiteral("NotesButton"));
        connect(eventNotes, &QAbstractButton::clicked, this, [this, notesTag] { editNotes(notesTag); });
        grid->addWidget(eventNotes, row, 3);
        m_tabOrder << dateButton << date << fields->tabStop(r.place) << eventNotes;
        ++row;
    }

    auto* more = new QHBoxLayout;
    more->setSpacing(4);
    auto* ageCaption = new QLabel(L("FamilyAge"));
    ageCaption->setObjectName(side + QStringLiteral("AgeCaption"));
    setViewTag(ageCaption, Tag::HusbandAgeLabel + offset);
    auto* age = new QLabel;
    age->setObjectName(side + QStringLiteral("Age"));
    setViewTag(age, Tag::HusbandAge + offset);
    age->setMinimumWidth(age->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    // loadPartnerTexts() looks both labels up under these tags and uses them without a test, so
    // each side must enter both.
    m_ages.insert(Tag::HusbandAgeLabel + offset, ageCaption);
    m_ages.insert(Tag::HusbandAge + offset, age);
    // The caption stands in the column of "Born" and "Died", centred as their texts are.
    grid->addWidget(ageCaption, row, 0, Qt::AlignHCenter);
    more->addWidget(age);
    more->addStretch();
    // The parents buttons have a tag for each side, with no offset between them to rely on.
    const int parentsTag = husbandSide ? Tag::HusbandParentsButton : Tag::WifeParentsButton;
    QAbstractButton* parents = makeButton(parentsTag, L("FamilyParents"), "document-properties");
    parents->setObjectName(side + QStringLiteral("ParentsButton"));
    parents->setToolTip(L("FamilyParentsTip"));
    connect(parents, &QAbstractButton::clicked, this, [this, parentsTag] { parentsDetails(parentsTag); });
    more->addWidget(parents);
    // Another spouse for the partner of this side.
    QAbstractButton* add = makeButton(0, FamilyCouple::addPartnerText(nullptr, husbandSide), "list-add");
    (husbandSide ? m_addWifeButton : m_addHusbandButton) = add;
    // The names cross over: the button under the husband adds a wife, the one under the wife adds
    // a husband.
    add->setObjectName(husbandSide ? QStringLiteral("addWifeButton") : QStringLiteral("addHusbandButton"));
    add->setToolTip(L("FamilyAddSpouseTip"));
    connect(add, &QAbstractButton::clicked, this, [this, husbandSide] { husbandSide ? addWife() : addHusband(); });
    more->addWidget(add);
    grid->addLayout(more, row, 1, 1, 3);

    DefaultPictureView* picture = EditorHooks::makeDefaultPictureView(box);
    picture->setObjectName(side + QStringLiteral("DefaultImage"));
    (husbandSide ? m_husbandImage : m_wifeImage) = picture;
    // The picture spans rows 0 to 3, beside the name, birth, death and age.
    grid->addWidget(picture, 0, 4, 4, 1, Qt::AlignTop | Qt::AlignRight);
    m_tabOrder << parents << add;
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);

    // For text entered on a side where nobody stands. Only a name has an effect, as spouseTyped()
    // makes the missing partner from it; for the other fields the answer is true and nothing is
    // created.
    fields->enteredWithoutPerson = [this, husbandSide](int tag, const QString& value) {
        return tag != PersonFields::Name || spouseTyped(husbandSide, value);
    };
    // The age and the tool tips of the date buttons are worked out from these two dates, so they
    // are read again after either is edited.
    fields->didEndEditing = [this](int tag) {
        if (tag == PersonFields::BirthDate || tag == PersonFields::DeathDate)
            loadPartnerTexts();
    };
    return box;
}

QWidget* InfoArea_Family2::buildMarriage()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);
    QAbstractButton* dateButton = makeButton(Tag::MarriageDateButton, L("FamilyMarriage"));
    static_cast<QPushButton*>(dateButton)->setFlat(true);
    dateButton->setObjectName(QStringLiteral("marriageDateButton"));
    dateButton->setCursor(Qt::PointingHandCursor);
    dateButton->setToolTip(L("FamilyDateTip"));
    dateButton->installEventFilter(this);
    m_dateButtons << dateButton;
    connect(dateButton, &QAbstractButton::clicked, this, [this] { displayCalendar(Tag::MarriageDateButton); });
    QFont bold = dateButton->font();
    bold.setBold(true);
    dateButton->setFont(bold);
    row->addWidget(dateButton);

    auto marriageKey = [](int tag) {
        return tag == Tag::MarriageDate ? QStringLiteral("date") : tag == Tag::MarriagePlace ? QStringLiteral("place")
                                                                                            : QStringLiteral("notes");
    };
    // Makes the access to one marriage field. The closures look at m_spouseRel when they are
    // called rather than keeping a relation, so after a change of couple it is enough to set
    // m_spouseRel and load the fields again.
    auto value = [this, marriageKey](int tag) {
        PersonFieldSet::Value v;
        v.read = [this, tag, marriageKey]() -> QString {
            // No relation, a deleted one or one without a marriage event all read as empty text.
            const FTEvent* marriage = m_spouseRel && !m_spouseRel->isDeleted() ? m_spouseRel->marriage() : nullptr;
            if (!marriage)
                return {};
            const QString key = marriageKey(tag);
            return key == QLatin1String("date") ? marriage->date()
                : key == QLatin1String("place") ? marriage->place()
                                                : marriage->notes();
        };
        v.write = [this, tag, marriageKey](const QString& text) {
            if (!m_spouseRel || m_spouseRel->isDeleted())
                return;
            // An empty value never makes a marriage event of its own.
            if (!m_spouseRel->marriage() && text.isEmpty())
                return;
            m_spouseRel->setValueForKeyPath(QStringLiteral("marriage.") + marriageKey(tag), text);
        };
        v.validate = [tag](Dates::Field& field) {
            if (tag == Tag::MarriageDate) {
                FieldValidation result;
                // The check works on the field itself and may rewrite its text, so the result is
                // read back from the field afterwards.
                result.accepted = Dates::validateDateField(field, nullptr);
                result.text = field.string();
                return result;
            }
            if (tag == Tag::MarriagePlace)
                return ValidatePlaceField(field.string());
            // Notes are accepted as they stand.
            return FieldValidation {true, field.string(), {}, {}};
        };
        v.name = L(tag == Tag::MarriageDate ? "FieldMarriageDate"
                : tag == Tag::MarriagePlace ? "FieldMarriagePlace"
                                            : "FieldMarriageNotes");
        return v;
    };
    EditorLineEdit* date = m_marriageFields->addValue(Tag::MarriageDate, QStringLiteral("marriageDate"), value(Tag::MarriageDate));
    date->setToolTip(LocalizedHelpString(QStringLiteral("DateFormatHelp")));
    row->addWidget(date, 2);
    row->addWidget(new QLabel(L("SelfAt")));
    EditorLineEdit* place = m_marriageFields->addValue(
        Tag::MarriagePlace, QStringLiteral("marriagePlace"), value(Tag::MarriagePlace), true);
    row->addWidget(m_marriageFields->placeField(Tag::MarriagePlace), 4);
    Q_UNUSED(place);
    row->addWidget(new QLabel(L("FamilyMarriageNotes")));
    EditorLineEdit* notes = m_marriageFields->addValue(Tag::MarriageNotes, QStringLiteral("marriageNotes"), value(Tag::MarriageNotes));
    // Notes of several lines are edited in the marriage notes dialog only.
    notes->shouldBeginEditing = [this] {
        const FTEvent* marriage = m_spouseRel ? m_spouseRel->marriage() : nullptr;
        // With no marriage yet, or with notes of a single line, the field may be edited directly.
        if (!marriage || !marriage->notes().contains(QLatin1Char('\n')))
            return true;
        DisplayAlert(AlertStyle::Warning, L("UseNotesButton"));
        return false;
    };
    row->addWidget(notes, 4);
    QAbstractButton* notesButton = makeButton(Tag::MarriageNotesButton, L("NoNotes"));
    notesButton->setObjectName(QStringLiteral("marriageNotesButton"));
    connect(notesButton, &QAbstractButton::clicked, this, [this] { editNotes(Tag::MarriageNotesButton); });
    row->addWidget(notesButton);
    // New notes can change the text and colour of the notes button, and a new date the status
    // shown beside it.
    m_marriageFields->didEndEditing = [this](int tag) {
        if (tag == Tag::MarriageNotes)
            setNotesButtonsNeedRefresh(true);
        if (tag == Tag::MarriageDate)
            setMarriageStatus();
    };
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("marriageStatusField"));
    m_status->setToolTip(L("FamilyStatus"));
    // Holds room for a long status even while the text is empty, so the fields in the row cannot
    // take it up.
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(QStringLiteral("Marriage Annulled")));
    row->addWidget(m_status, 1);
    QAbstractButton* family = makeButton(0, L("FamilyPanel"), "system-users");
    // This button has no tag; the list is what lets enableFields() switch it off unless the
    // marriage fields are enabled too.
    m_coupleButtons << family;
    family->setObjectName(QStringLiteral("familyButton"));
    family->setToolTip(L("FamilyPanelTip"));
    connect(family, &QAbstractButton::clicked, this, [this] { displayFamilyPanel(); });
    row->addWidget(family);
    m_tabOrder << dateButton << date << m_marriageFields->tabStop(Tag::MarriagePlace) << notes << notesButton
               << family;
    return box;
}

QWidget* InfoArea_Family2::buildChildren()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    using L2 = Layout;
    // The order of this list is the order of the model's columns. Header sections are numbered by
    // it too, so a section has to go through layoutColumn() before it is compared with a Layout
    // column.
    m_model = new FamilyChildrenModel({L2::ChildsDetails, L2::ChildsFamily, L2::Name, L2::Gender, L2::BirthDate,
                                          L2::BirthPlace, L2::BirthNotes, L2::DeathDate, L2::DeathPlace,
                                          L2::DeathNotes, L2::AgeAtDeath},
        this);
    // Called by the model when a name is given for a new child; the person is made and its row
    // inserted by newChild() below.
    m_model->newChild = [this](const QString& name) { return newChild(name); };
    m_table = new InfoArea_Family2_TableView;
    m_table->setAccessibleName(L("FamilyChildren"));
    m_table->setModel(m_model);
    setViewTag(m_table, Tag::ChildrenTable);
    // A function rather than a pointer, so the table asks for the husband of the couple shown at
    // that moment.
    m_table->husband = [this] { return husband(); };
    m_table->setMultiLineNotes(multiLineNotesDefault());
    // There are two kinds of button in a row; whatever is not the details button is treated as the
    // family button.
    connect(m_table, &FamilyTableView::buttonClicked, this, [this](int row, const QString& column) {
        if (column == QLatin1String("childsDetails"))
            displayChildsDetails(row);
        else
            displayChildsFamily(row);
    });
    // createContextMenu() gives null for a row without a child, and then no menu opens. Otherwise
    // popup() returns at once and the menu deletes itself on closing.
    connect(m_table, &FamilyTableView::contextMenuRequested, this, [this](int row, const QPoint& at) {
        if (QMenu* menu = createContextMenu(row)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(at);
        }
    });
    m_table->horizontalHeader()->setSectionsClickable(true);
    // Only the birth date's heading does anything. A refused cell edit stops the rebuild, since
    // loadChildrenArray() would drop that edit.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The rows come back in the order of the natural children.
        if (m_model->layoutColumn(section) == Layout::BirthDate && m_table->endEditing())
            refreshArray();
    });
    column->addWidget(m_table, 1);

    auto* band = new QWidget;
    band->setFixedHeight(kBandHeight);
    auto* buttons = new QHBoxLayout(band);
    buttons->setContentsMargins(0, 2, 0, 2);
    buttons->setSpacing(6);
    QAbstractButton* add = makeButton(0, L("FamilyAddChild"), "list-add");
    add->setObjectName(QStringLiteral("addChildButton"));
    connect(add, &QAbstractButton::clicked, this, [this] { addChild(); });
    QAbstractButton* remove = makeButton(0, L("FamilyDeleteChild"), "list-remove");
    remove->setObjectName(QStringLiteral("deleteChildButton"));
    connect(remove, &QAbstractButton::clicked, this, [this] { deleteChild(); });
    m_coupleButtons << add << remove;
    m_multiLineSwitch = new QCheckBox(L("MultiLineNotes"));
    m_multiLineSwitch->setObjectName(QStringLiteral("multiLineNotes"));
    m_multiLineSwitch->setFocusPolicy(Qt::TabFocus);
    m_multiLineSwitch->setChecked(m_table->multiLineNotes());
    // Connected after the box has its first state, so that building the page does not write the
    // setting.
    connect(m_multiLineSwitch, &QCheckBox::toggled, this, [this](bool on) { setMultiLineNotes(on); });
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(m_multiLineSwitch);
    column->addWidget(band);
    m_tabOrder << m_table << add << remove << m_multiLineSwitch;
    return box;
}

// ---- The page protocol -----------------------------------------------------------------------------------------

void InfoArea_Family2::setSelectedPerson(FTPerson* person)
{
    // Choosing the same person again does nothing; refreshDisplay() is what forces a rebuild.
    if (person == m_person)
        return;
    // Both steps need the old person and couple still in place: typed text must go to the people
    // it was typed for.
    closeNotesDialogs();
    finishEditing();
    m_person = person;
    // Without a person the last m_moc is kept, so notifications of that document are still
    // recognised.
    if (person)
        m_moc = person->moc();
    m_table->setMoc(m_moc);
    setNotesButtonsNeedRefresh(true);
}

void InfoArea_Family2::refreshDisplay()
{
    // Cheap to call often: it only raises flags and asks for a draw. However many calls come
    // before the next draw, refreshArray() runs once. On a hidden page the flags wait until
    // showEvent() asks for a draw.
    m_refreshArray = true;
    m_notesButtonsNeedRefresh = true;
    update();
}

void InfoArea_Family2::setFontSize(long size)
{
    if (size <= 0)
        return;
    m_fontSize = size;
    SetFontSize(m_table, int(size));
    // The layout takes the font only after the table has it, as the widths below and the row
    // heights of the coming rebuild depend on it.
    m_table->layout().setFont(m_table->font());
    m_table->setColumnWidths();
    refreshDisplay();
}

void InfoArea_Family2::freeMemory()
{
    closeNotesDialogs();
    // Typed text is stored while the people are still known; then the couple and the rows are let
    // go. The raised flag makes the page build itself again when it is next drawn.
    finishEditing();
    m_person = nullptr;
    m_couple = FamilyCouple();
    m_spouseRel = nullptr;
    m_table->abandonEditing();
    m_model->clear();
    m_refreshArray = true;
}

void InfoArea_Family2::personToBeDeleted(const Notification& n)
{
    // A person of another document cannot stand on this page.
    if (!m_moc || n.context != m_moc)
        return;
    // What was typed for the people who stay is stored first (an edit the checks refuse is dropped); what was typed
    // for the person going is dropped before the page lets go of them.
    const void* gone = n.object;
    FTPerson* h = husband();
    FTPerson* w = wife();
    // The pointer is only compared, never used. If the husband is the person going, his fields are
    // cleared and the wife's are stored, and the reverse; an empty side is cleared. The marriage
    // fields are stored only if neither partner is going.
    h && h != gone ? m_husbandFields->finishEditing() : m_husbandFields->clear();
    w && w != gone ? m_wifeFields->finishEditing() : m_wifeFields->clear();
    h != gone && w != gone ? m_marriageFields->finishEditing() : m_marriageFields->clear();
    const QModelIndex edited = m_table->editingIndex();
    // A cell edit is stored only for a child who stays. An edit in the row without a child, in the
    // row of the person going, or one the checks refuse is abandoned.
    FTPerson* child = edited.isValid() ? m_model->child(edited.row()) : nullptr;
    if (!child || child == gone || !m_table->endEditing())
        m_table->abandonEditing();
    // setSelectedPerson() finishes the running edits once more; the fields of the person going
    // were emptied above, so nothing is written to it.
    if (n.object && n.object == m_person)
        setSelectedPerson(nullptr);
    try {
        // The person may be shown anywhere on the page: nothing typed may reach it, no row may outlive it.
        m_husbandFields->clear();
        m_wifeFields->clear();
        m_marriageFields->clear();
        m_husbandFields->setPerson(nullptr);
        m_wifeFields->setPerson(nullptr);
        // Emptied at once rather than by the rebuild, which waits for the next draw: until then a
        // click or a pointer move would still ask m_couple for the person.
        m_couple = FamilyCouple();
        m_spouseRel = nullptr;
        // Otherwise the rebuild would compare the remembered choice with the new couple's spouses
        // through a pointer to a person who is gone.
        if (n.object == m_chosenSpouse)
            m_chosenSpouse = nullptr;
        m_model->clear();
    } catch (...) {
        ModelHooks::reportException("InfoArea_Family2", 951, QStringLiteral("personToBeDeleted"));
    }
    refreshDisplay();
}

void InfoArea_Family2::pcRelTypeChanged(const Notification&)
{
    refreshDisplay();
}

bool InfoArea_Family2::endEditing()
{
    // Stops at the first refusal, so the parts after it stay in edit. True means nothing on the
    // page is being edited any more and the caller may go on.
    return m_husbandFields->endEditing() && m_wifeFields->endEditing() && m_marriageFields->endEditing()
        && m_table->endEditing();
}

// Unlike endEditing() this cannot be refused, so it serves where the people are about to change
// whatever the checks say.
void InfoArea_Family2::finishEditing()
{
    // What was typed reaches the people shown so far; an edit the checks refuse is dropped.
    m_husbandFields->finishEditing();
    m_wifeFields->finishEditing();
    m_marriageFields->finishEditing();
    if (!m_table->endEditing())
        m_table->abandonEditing();
}

// ---- The rebuild -------------------------------------------------------------------------------------------------

void InfoArea_Family2::ensureDisplay()
{
    // The order counts: a rebuild raises the notes flag, so the notes buttons are brought up to
    // date in the same pass.
    if (m_refreshArray)
        refreshArray();
    if (m_notesButtonsNeedRefresh)
        setNotesButtonsIndicators();
}

void InfoArea_Family2::refreshArray()
{
    // Lowered before the work starts: a rebuild that fails is not tried again on every draw, and a
    // refresh asked for during the rebuild is not lost.
    m_refreshArray = false;
    m_notesButtonsNeedRefresh = true;
    // eventFilter() compares this count before and after to learn whether the layouts need
    // settling.
    ++m_rebuilds;
    try {
        FamilyCouple couple;
        if (m_person && !m_person->isDeleted()) {
            FTMoc* moc = m_moc;
            // The couple is chosen with the help of the family diagram: the function asks the
            // first open document that has this context and a diagram whether the person is found
            // there. Without such a document the answer is false.
            couple = FamilyCouple::forSelectedPerson(m_person, [moc](FTPerson* p) {
                for (DOvurDocument* doc : DocumentController::shared().documents())
                    if (doc->moc() == moc && doc->pcd())
                        return doc->pcd()->findPerson(p);
                return false;
            });
            // The spouse the user chose stays shown while the selected and the focal person stay the same.
            const FTPerson* focal = moc ? moc->focalPerson() : nullptr;
            // The choice holds only while the person, the focal person and the list of spouses all
            // still fit. As soon as one does not, it is forgotten, so coming back to the same
            // person later starts from the couple's own choice of spouse.
            if (m_chosenSpouse && m_chosenFor == m_person && m_chosenWithFocal == focal
                && couple.spouses().contains(m_chosenSpouse))
                couple = couple.withSpouse(m_chosenSpouse);
            else
                m_chosenSpouse = nullptr;
        }
        // Must come before m_couple is replaced, so that typed text is stored for the couple it
        // was typed for and no dialog stays open on the old one. With the same two people the
        // dialogs stay open.
        if (couple.husband() != m_couple.husband() || couple.wife() != m_couple.wife()) {
            closeNotesDialogs();
            finishEditing();
        }
        m_couple = couple;
        showCouple();
    } catch (...) {
        ModelHooks::reportException("InfoArea_Family2", 1119, QStringLiteral("refreshArray2"));
    }
    // Set by spouseTyped(): when a name has just made a new partner, the focus goes on to that
    // partner's birth date. It is done after showCouple(), because the date field was disabled
    // while nobody stood on that side. The tag is reset, so it happens once.
    const int focusTag = m_currentTag == Tag::WifeName ? Tag::WifeBirthDate
        : m_currentTag == Tag::HusbandName            ? Tag::HusbandBirthDate
                                                      : 0;
    m_currentTag = 0;
    if (focusTag)
        if (EditorLineEdit* date = field(focusTag))
            date->setFocus(Qt::OtherFocusReason);
}

// Fills the page from m_couple, which must be set already. The fields get their people before
// enableFields() decides what may be edited, and loadMarriageEvent() sets m_spouseRel, which the
// marriage fields read. With an empty couple this clears the page, as the constructor does.
void InfoArea_Family2::showCouple()
{
    m_husbandFields->setPerson(husband());
    m_wifeFields->setPerson(wife());
    m_husbandImage->setPerson(husband());
    m_wifeImage->setPerson(wife());
    setNameBoxes();
    loadMarriageEvent();
    loadChildrenArray();
    loadPartnerTexts();
    enableFields();
    setLabels();
    setNotesButtonsNeedRefresh(true);
}

void InfoArea_Family2::setNameBoxes()
{
    const QColor selected = UserDefaults::standard().colorForKey(QStringLiteral("selectedPersonColour"));
    const bool husbandSelected = m_person && m_couple.selectedIsHusband();
    struct Box {
        QComboBox* combo;
        QList<FTPerson*> people;
        FTPerson* shown;
        bool selected;
    };
    const Box boxes[] = {
        {m_husbandBox, m_couple.husbands(), husband(), m_person && husbandSelected},
        {m_wifeBox, m_couple.wives(), wife(), m_person && !husbandSelected},
    };
    for (const Box& b : boxes) {
        setBase(b.combo, b.selected && selected.isValid() ? selected : QColor(Qt::white));
        setBase(b.combo->lineEdit(), b.selected && selected.isValid() ? selected : QColor(Qt::white));
        auto* edit = qobject_cast<EditorLineEdit*>(b.combo->lineEdit());
        // A box being typed into is left alone, since refilling it would wipe the text; only its
        // colour is brought up to date.
        if (edit && edit->isEditing())
            continue;
        const QSignalBlocker quiet(b.combo);
        b.combo->clear();
        for (const FTPerson* p : b.people) {
            // Items go in exactly in the order of the couple's list, because switchSpouse() uses
            // an item's index as an index into that list.
            b.combo->addItem(p->name());
            b.combo->setItemData(b.combo->count() - 1, BidiText::shownNameWithYears(p), Qt::ToolTipRole);
        }
        b.combo->setMaxVisibleItems(std::max(1, int(b.people.size())));
        // With nobody shown, indexOf() gives -1, which leaves the box without a current item.
        // Changing the current item also changes the text of the line edit, so the name is set
        // after it.
        b.combo->setCurrentIndex(int(b.people.indexOf(b.shown)));
        if (edit)
            edit->setValue(b.shown ? b.shown->name() : QString());
    }
}

void InfoArea_Family2::loadMarriageEvent()
{
    // The relation is set first, because load() reads the marriage through it.
    m_spouseRel = m_couple.spouseRel();
    m_marriageFields->load();
    setMarriageStatus();
}

void InfoArea_Family2::setMarriageStatus()
{
    const QString status = m_spouseRel && !m_spouseRel->isDeleted() ? m_spouseRel->marriageStatusString() : QString();
    m_status->setText(status);
}

void InfoArea_Family2::loadChildrenArray()
{
    // What was typed in a cell reaches its child before the rows are made again.
    if (!m_table->endEditing())
        m_table->abandonEditing();
    FamilyChildrenLayout::Rows rows;
    if (m_person)
        rows = FamilyChildren::rows(husband(), wife());
    // The heights are written into the rows before they are moved into the model; after the move
    // this list must not be used again.
    m_table->layout().calculateRowHeightForAllRows(rows);
    m_model->setRows(std::move(rows));
    // Notes present or not move room between the name and the notes columns.
    m_table->setColumnWidths();
    m_table->applyRowHeights();
}

int InfoArea_Family2::numChildren() const
{
    return m_model->childCount();
}

FTPerson* InfoArea_Family2::newChild(const QString& name)
{
    FTPerson* child = FamilyChildren::createChild(m_moc, name, husband(), wife());
    // The new row is put straight into the model, with the height of one line, instead of asking
    // for a rebuild that would end the edit it came from. If no child was made, nothing is
    // inserted and the caller gets null.
    if (child)
        m_model->insertChild(child, float(m_table->layout().lineHeight()));
    return child;
}

void InfoArea_Family2::loadPartnerTexts()
{
    // The first pass has offset 0 and fills the husband's texts, the second the wife's; an empty
    // side gets empty ages and the general tip on its date buttons.
    for (int offset : {0, FamilyCouple::kWifeOffset}) {
        FTPerson* p = offset ? wife() : husband();
        const FTEvent* birth = p ? p->birth() : nullptr;
        const FTEvent* death = p ? p->death() : nullptr;
        const QString lifetime = p ? PersonSummary::ageAtDeathInYearsMonthsAndDays(
                                     p, [](const QString& name) { return BidiText::shownName(name); })
                                   : QString();
        if (QAbstractButton* b = button(Tag::HusbandBornButton + offset))
            b->setToolTip(birth ? birth->dateWithWeekday() : L("FamilyDateTip"));
        if (QAbstractButton* b = button(Tag::HusbandDiedButton + offset))
            b->setToolTip(death ? death->dateWithWeekday() : L("FamilyDateTip"));
        QString age;
        if (p) {
            // The current age has precedence; only when there is none is the age at death shown,
            // without surrounding blanks.
            age = p->currentAgeString();
            if (age.isEmpty())
                age = p->ageAtDeath().trimmed();
        }
        m_ages.value(Tag::HusbandAge + offset)->setText(age);
        m_ages.value(Tag::HusbandAge + offset)->setToolTip(lifetime);
        m_ages.value(Tag::HusbandAgeLabel + offset)->setToolTip(lifetime);
    }
}

void InfoArea_Family2::enableFields()
{
    // Everything is switched off first, then the fields m_couple allows are switched on one by
    // one. Each tag is looked up twice, as a widget on the page and as the line edit of the field
    // set, because for a place these may be two widgets; either may be missing.
    m_husbandFields->setEnabled(false);
    m_wifeFields->setEnabled(false);
    for (int offset : {0, FamilyCouple::kWifeOffset})
        for (int tag : {Tag::HusbandGender, Tag::HusbandBirthDate, Tag::HusbandBirthPlace, Tag::HusbandDeathDate,
                 Tag::HusbandDeathPlace})
            for (QWidget* w : {viewWithTag(this, tag + offset), static_cast<QWidget*>(field(tag + offset))})
                if (w)
                    w->setEnabled(m_couple.isEnabled(tag + offset));
    // The name boxes are never disabled: an empty one takes the name of a new spouse.
    for (QComboBox* box : {m_husbandBox, m_wifeBox}) {
        box->setEnabled(m_person != nullptr);
        box->lineEdit()->setEnabled(m_person != nullptr);
    }
    // Whether the marriage date may be edited stands for the whole couple: the same answer goes to
    // the marriage fields, the children table and the couple's buttons.
    const bool both = m_couple.isEnabled(Tag::MarriageDate);
    m_marriageFields->setEnabled(both);
    m_marriageFields->placeField(Tag::MarriagePlace)->setEnabled(both);
    m_table->setEnabled(both);
    // A partner's buttons work on that partner, the couple's on both.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const int tag = it.key();
        const bool couples = tag == Tag::MarriageDateButton || tag == Tag::MarriageNotesButton;
        it.value()->setEnabled(couples ? both : m_couple.partnerFor(tag) != nullptr);
    }
    for (QAbstractButton* b : std::as_const(m_coupleButtons))
        b->setEnabled(both);
    // Crosswise, as a husband can be added only to a wife who is there, and a wife only to a
    // husband.
    m_addHusbandButton->setEnabled(wife() != nullptr);
    m_addWifeButton->setEnabled(husband() != nullptr);
}

void InfoArea_Family2::setLabels()
{
    const FamilyCouple::Labels labels = m_couple.labels(FamilyCouple::labelStyle());
    for (const auto& [button, text] : {std::pair(m_husbandLabel, labels.husband), std::pair(m_wifeLabel, labels.wife)}) {
        button->setText(text);
        // The selected person's own label is empty (and so are both without labels), yet it is still the button
        // that chooses the labels and a stop of Tab: it shows what it does (its name is given with the partner's).
        button->setIcon(text.isEmpty() ? themeIcon(QStringLiteral("preferences-system")) : QIcon());
    }
    // Each side's button adds a partner to the person standing there, named by that person's sex.
    m_addWifeButton->setText(FamilyCouple::addPartnerText(husband(), true));
    m_addHusbandButton->setText(FamilyCouple::addPartnerText(wife(), false));
    // Has to come last, since it takes the texts just given to the two buttons that add a partner
    // into their spoken names.
    namePartnerControls(labels);
}

void InfoArea_Family2::namePartnerControls(const FamilyCouple::Labels& labels)
{
    // The two sides show the same fields and buttons: a reader is told each by what it is and whose, "Birth date,
    // Ann Lee" and "Birth date, John Lee", as the eye tells them by the column they stand in.
    for (const bool husbandSide : {true, false}) {
        const QString whose = FamilyCouple::whose(husbandSide ? husband() : wife(), husbandSide ? wife() : husband(),
            husbandSide ? labels.husband : labels.wife);
        const int offset = husbandSide ? 0 : FamilyCouple::kWifeOffset;
        // The same two offsets as in buildPartner(): the date buttons differ by kWifeOffset, the
        // notes buttons by 10, and the parents buttons have tags of their own.
        const int notesOffset = husbandSide ? 0 : 10;
        PersonFieldSet* fields = husbandSide ? m_husbandFields : m_wifeFields;
        fields->setWhose(whose);
        (husbandSide ? m_husbandBox : m_wifeBox)->setAccessibleName(fields->fieldName(PersonFields::Name));
        const std::pair<int, const char*> buttons[] = {
            {Tag::HusbandBornButton + offset, "BornButton"}, {Tag::HusbandDiedButton + offset, "DiedButton"},
            {Tag::HusbandNotesButton + notesOffset, FamilyCouple::notesButtonKey(Tag::HusbandNotesButton)},
            {Tag::HusbandBirthNotesButton + notesOffset, FamilyCouple::notesButtonKey(Tag::HusbandBirthNotesButton)},
            {Tag::HusbandDeathNotesButton + notesOffset, FamilyCouple::notesButtonKey(Tag::HusbandDeathNotesButton)},
            {husbandSide ? Tag::HusbandParentsButton : Tag::WifeParentsButton, "FamilyParentsSaid"},
        };
        for (const auto& [tag, what] : buttons)
            if (QAbstractButton* b = button(tag))
                b->setAccessibleName(QStringLiteral("%1, %2").arg(L(what), whose));
        // Two partners of one sex (or of none) show the same text on the buttons that add a partner to each.
        QAbstractButton* add = husbandSide ? m_addWifeButton : m_addHusbandButton;
        add->setAccessibleName(QStringLiteral("%1, %2").arg(add->text(), whose));
        // Each side's label chooses the labels of both: told by what it shows (nothing over the selected person, and
        // over either without labels) and whose column it heads.
        const QString label = (husbandSide ? labels.husband : labels.wife).trimmed();
        // If the label is empty or is itself the word for whose column it is, adding it would only
        // say the same thing twice, so the general text is used alone.
        const QString what = label.isEmpty() || label == whose ? L("FamilyLabels")
                                                               : L("FamilyLabelSaid").arg(label, L("FamilyLabels"));
        (husbandSide ? m_husbandLabel : m_wifeLabel)->setAccessibleName(QStringLiteral("%1, %2").arg(what, whose));
    }
}

// ---- Notes ---------------------------------------------------------------------------------------------------------

void InfoArea_Family2::setNotesButtonsNeedRefresh(bool refresh)
{
    // Lowering the flag asks for no draw; raising it does, and the buttons are then redone by
    // ensureDisplay().
    m_notesButtonsNeedRefresh = refresh;
    if (refresh)
        update();
}

void InfoArea_Family2::setNotesButtonsIndicators()
{
    m_notesButtonsNeedRefresh = false;
    for (int tag : kNotesButtons) {
        QAbstractButton* b = button(tag);
        if (!b)
            continue;
        const bool present = !m_couple.notesFor(tag).isEmpty();
        b->setText(L(present ? "NotesPresent" : "NoNotes"));
        // Its name says whose notes it opens; whether there are any, it tells as the eye sees it.
        b->setAccessibleDescription(b->text());
        // Each time it starts from the page's own palette, so the colour goes away again when the
        // notes have been emptied.
        QPalette p = palette();
        if (present)
            p.setColor(QPalette::Button, notesPresentColour());
        b->setPalette(p);
    }
    // The marriage notes also stand in a field of the page, which is read again here because the
    // dialog may have changed them.
    m_marriageFields->load();
}

void InfoArea_Family2::closeNotesDialogs()
{
    // The dialogs are made once and used again for other people, so one that exists need not be
    // open; it is closed only while it has an owner.
    if (m_notesDialog && m_notesDialog->person())
        m_notesDialog->close();
    if (m_marriageNotesDialog && m_marriageNotesDialog->spouseRel())
        m_marriageNotesDialog->close();
}

void InfoArea_Family2::editNotes(int tag)
{
    const bool couple = tag == Tag::MarriageNotesButton;
    FTPerson* person = couple ? nullptr : m_couple.partnerFor(tag);
    // Without a relation or a partner there is nothing whose notes could be opened.
    if ((couple && !m_spouseRel) || (!couple && !person))
        return;
    // Notes still being typed into the page have to be stored before the dialog reads them.
    endEditing();
    // The last digit of the tag picks the tab: 1 gives "3", 2 gives "4", anything else "1". The
    // wife's tags are 10 higher and keep the last digit, so both sides open the same tab.
    const QString tab = tag % 10 == 1 ? QStringLiteral("3") : tag % 10 == 2 ? QStringLiteral("4") : QStringLiteral("1");
    NotesWindow* dialog = nullptr;
    if (couple) {
        if (!m_marriageNotesDialog)
            m_marriageNotesDialog = new MarriageNotesDialog;
        m_marriageNotesDialog->setOwner(m_spouseRel, tab, false);
        dialog = m_marriageNotesDialog;
    } else {
        if (!m_notesDialog)
            m_notesDialog = new NotesDialog;
        m_notesDialog->setOwner(person, tab, false);
        dialog = m_notesDialog;
    }
    // A tool window of the main window, in front.
    if (!dialog->isVisible())
        dialog->present(NotesWindow::ChildWindow, window());
    // A dialog that is already visible is not presented again, only given its new owner above, so
    // it has to be brought to the front here.
    dialog->raise();
    dialog->activateWindow();
}

// ---- Actions -----------------------------------------------------------------------------------------------------

QComboBox* InfoArea_Family2::nameBox(int tag) const
{
    return tag == Tag::HusbandName ? m_husbandBox : tag == Tag::WifeName ? m_wifeBox : nullptr;
}

// The highest range is tested first: the marriage fields have tags from 200 up, which would
// otherwise pass for the wife's. A wife's tag loses its offset, as her field set knows only the
// husband's numbering. The names are apart, since their line edits sit in the boxes.
EditorLineEdit* InfoArea_Family2::field(int tag) const
{
    if (tag == Tag::HusbandName || tag == Tag::WifeName)
        return qobject_cast<EditorLineEdit*>(nameBox(tag)->lineEdit());
    if (tag >= 200)
        return m_marriageFields->field(tag);
    return tag >= FamilyCouple::kWifeOffset ? m_wifeFields->field(tag - FamilyCouple::kWifeOffset)
                                            : m_husbandFields->field(tag);
}

QAbstractButton* InfoArea_Family2::button(int tag) const
{
    // Null for an unknown tag, and so for the buttons made with tag 0.
    return m_buttons.value(tag);
}

QAbstractButton* InfoArea_Family2::husbandLabel() const
{
    return m_husbandLabel;
}

QAbstractButton* InfoArea_Family2::wifeLabel() const
{
    return m_wifeLabel;
}

QString InfoArea_Family2::marriageStatus() const
{
    return m_status->text();
}

// Makes the partner missing on one side from the name typed there. The new person becomes the
// spouse of the one on the other side, with the sex that belongs to the box. With nobody on the
// other side nothing is made, and the answer is still true.
bool InfoArea_Family2::spouseTyped(bool husbandBox, const QString& name)
{
    FTPerson* partner = husbandBox ? wife() : husband();
    if (!partner)
        return true;
    FTPerson* spouse = FamilyCouple::createSpouse(partner, name, L(husbandBox ? "MaleShort" : "FemaleShort"));
    if (!spouse)
        return true;
    // Remembered as a choice of the user, together with the person and focal person it was made
    // for, so that the coming rebuild shows this spouse rather than another one.
    m_chosenSpouse = spouse;
    m_chosenFor = m_person;
    m_chosenWithFocal = m_moc ? m_moc->focalPerson() : nullptr;
    // Tells refreshArray() which side was named, so that it can move the focus to that side's
    // birth date.
    m_currentTag = husbandBox ? Tag::HusbandName : Tag::WifeName;
    refreshDisplay();
    return true;
}

void InfoArea_Family2::switchSpouse(int tag, int index)
{
    const QList<FTPerson*> list = tag == Tag::HusbandName ? m_couple.husbands() : m_couple.wives();
    FTLog(QStringLiteral("%1: %2").arg(tag == Tag::HusbandName ? QStringLiteral("comboBox4,hubs")
                                                                : QStringLiteral("comboBox104,wife"))
              .arg(index));
    // An index outside the list, or the spouse already shown, changes nothing and leaves a running
    // edit alone.
    if (index < 0 || index >= list.size() || list[index] == m_couple.spouse())
        return;
    closeNotesDialogs();
    // While m_couple is still the old one, so that typed text goes to the former spouse and the
    // former marriage.
    finishEditing();
    m_chosenSpouse = list[index];
    m_chosenFor = m_person;
    m_chosenWithFocal = m_moc ? m_moc->focalPerson() : nullptr;
    // Goes through the steps of showCouple() at once, without refilling the name boxes, as this
    // runs inside the signal of one of them. The remembered choice makes later rebuilds arrive at
    // the same couple.
    m_couple = m_couple.withSpouse(m_chosenSpouse);
    m_husbandFields->setPerson(husband());
    m_wifeFields->setPerson(wife());
    m_husbandImage->setPerson(husband());
    m_wifeImage->setPerson(wife());
    loadMarriageEvent();
    loadChildrenArray();
    loadPartnerTexts();
    // The labels follow the couple only where they are assigned automatically.
    if (FamilyCouple::labelStyle() == FamilyCouple::AutoAssigned)
        setLabels();
    setNotesButtonsNeedRefresh(true);
}

void InfoArea_Family2::changeSpouseLabel()
{
    const QString info = QStringLiteral("%1 \"%2\" %3 \"%4\". %5 \"%6\".\n\n")
                             .arg(L("ChangeSpouseLabel1"), L("Husband"), L("ConjunctiveAnd"), L("Wife"),
                                 L("ChangeSpouseLabel2"), L("Spouse/Partner"));
    const int answer = Prompts::current().chooseWithTitle(L("FamilyLabels"), L("SelectSpouseLabel"), info,
        {L("Husband/Wife"), L("Spouse"), L("Partner"), L("NoLabels"), L("AutoAssigned")});
    // The answer is stored as it comes, so the order of the five texts is the numbering of the
    // setting: "Partner", the third, is 2. Rearranging them would give stored settings another
    // meaning. Any answer outside 0 to 4 leaves the setting as it was.
    if (answer >= 0 && answer <= 4)
        UserDefaults::standard().setInteger(QStringLiteral("familyLabelStyle"), answer);
    refreshDisplay();
}

void InfoArea_Family2::displayCalendar(int tag)
{
    // The edit ends first, so that a date just typed is the one the calendar shows.
    if (!endEditing())
        return;
    FTEvent* event = nullptr;
    const char* titleKey = "BDate";
    switch (tag) {
    case Tag::HusbandBornButton:
    case Tag::WifeBornButton:
        event = m_couple.partnerFor(tag) ? m_couple.partnerFor(tag)->birth() : nullptr;
        break;
    case Tag::HusbandDiedButton:
    case Tag::WifeDiedButton:
        event = m_couple.partnerFor(tag) ? m_couple.partnerFor(tag)->death() : nullptr;
        titleKey = "DDate";
        break;
    case Tag::MarriageDateButton:
        event = m_spouseRel ? m_spouseRel->marriage() : nullptr;
        titleKey = "MDate";
        break;
    default:
        break;
    }
    if (!event || event->isDeleted()) {
        Alerts::glassSound();
        return;
    }
    // A calendar needs the whole date: for one without a day, such as May 1928, the user gets a
    // message instead.
    if (!event->day() || !event->month() || !event->year()) {
        DisplayAlert(AlertStyle::Warning, L("CalClarify"));
        return;
    }
    auto* sheet = new DateDisplay(event);
    sheet->setWindowTitle(L(titleKey));
    // The flags are passed along because setParent() with a parent alone would make the dialog an
    // ordinary child widget instead of a window.
    sheet->setParent(window(), sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<InfoArea_Family2> self(this);
    connect(sheet, &QDialog::finished, this, [self] {
        if (self)
            self->refreshDisplay();
    });
    // open() returns at once; the page is refreshed when the sheet reports that it has finished.
    sheet->open();
}

void InfoArea_Family2::parentsDetails(int tag)
{
    FTPerson* partner = m_couple.partnerFor(tag);
    if (!partner || !endEditing())
        return;
    partner->invokeAddChildDialog();
    refreshDisplay();
}

void InfoArea_Family2::addHusband()
{
    FTPerson* w = wife();
    if (!w || !endEditing())
        return;
    // Called without a spouse, unlike displayFamilyPanel(), which names both partners.
    w->invokeFamilyDialogForSpouse(nullptr);
    // The dialog may have changed the family, so the person is tested again before being selected
    // in the document.
    if (m_moc && !w->isDeleted())
        m_moc->setSelectedPerson(w);
    refreshDisplay();
}

void InfoArea_Family2::addWife()
{
    FTPerson* h = husband();
    if (!h || !endEditing())
        return;
    h->invokeFamilyDialogForSpouse(nullptr);
    if (m_moc && !h->isDeleted())
        m_moc->setSelectedPerson(h);
    refreshDisplay();
}

void InfoArea_Family2::displayFamilyPanel()
{
    if (!husband() || !wife() || !endEditing())
        return;
    husband()->invokeFamilyDialogForSpouse(wife());
}

// ---- The children table ----------------------------------------------------------------------------------------

void InfoArea_Family2::addChild()
{
    if (!g_addChildExplained) {
        g_addChildExplained = true;
        DisplayMsg(L("AddingChildren"));
    }
    // The last row is the one in which a new child is typed: with three children in rows 0 to 2,
    // that is row 3.
    m_table->editColumn(QStringLiteral("name"), m_model->rowCount() - 1);
}

void InfoArea_Family2::deleteChild()
{
    const int row = m_table->selectedRow();
    // No selection gives row -1, and the row for a new child lies beyond childCount(); both end in
    // the message.
    FTPerson* child = row >= 0 && row < m_model->childCount() ? m_model->child(row) : nullptr;
    if (!child) {
        DisplayAlert(AlertStyle::Warning, L("DeleteChildMsg"));
        return;
    }
    // The child was taken from the model before this, as storing an edit might change the rows and
    // the row number with them.
    if (!endEditing())
        return;
    FamilyChildren::deleteChild(child);
}

void InfoArea_Family2::displayChildsDetails(int row)
{
    FTPerson* child = m_model->child(row);
    // The row for a new child has no person behind it, so its button starts the name there, as
    // addChild() does.
    if (!child) {
        m_table->editColumn(QStringLiteral("name"), m_model->rowCount() - 1);
        return;
    }
    if (!endEditing())
        return;
    child->invokeAddChildDialog();
    refreshDisplay();
}

void InfoArea_Family2::displayChildsFamily(int row)
{
    FTPerson* child = m_model->child(row);
    if (!child || !endEditing())
        return;
    // The choice among several spouses is handed over as a function, so the dialog runs only if
    // displayChildsFamily() calls for it. The dialog gives back the spouse picked in it.
    FamilyChildren::displayChildsFamily(child, [](FTPerson* person) {
        SelectSpouseController dialog(person);
        dialog.run();
        return dialog.spouse();
    });
}

bool InfoArea_Family2::multiLineNotes() const
{
    return m_table->multiLineNotes();
}

void InfoArea_Family2::setMultiLineNotes(bool on)
{
    UserDefaults::standard().setBool(kMultiLineNotes, on);
    // The box calls this method when it is toggled. Setting it silently, and only if it differs,
    // keeps the method from being entered a second time.
    if (m_multiLineSwitch->isChecked() != on) {
        const QSignalBlocker quiet(m_multiLineSwitch);
        m_multiLineSwitch->setChecked(on);
    }
    m_table->setMultiLineNotes(on);
}

QMenu* InfoArea_Family2::createContextMenu(int row)
{
    FTPerson* child = row < m_model->childCount() ? m_model->child(row) : nullptr;
    if (!child)
        return nullptr;
    // The row is selected so that the user sees which child the menu is about.
    m_table->selectRow(row);
    auto* menu = new QMenu(this);
    // The records travel by their address in the database, which stays good if the rows are rebuilt meanwhile.
    FTMoc* moc = m_moc;
    // The window may be closed before a command runs; the guarded pointer is then null instead of
    // dangling.
    QPointer<QWidget> window(this->window());
    for (const FamilyChildren::MenuItem& item : FamilyChildren::contextMenu(child)) {
        if (item.action == FamilyChildren::MenuItem::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.title);
        const QString uri = item.object ? item.object->objectURI() : QString();
        auto object = [moc, uri]() -> FTManagedObject* {
            auto* o = moc && !uri.isEmpty() ? dynamic_cast<FTManagedObject*>(moc->objectForURI(uri)) : nullptr;
            return o && !o->isDeleted() ? o : nullptr;
        };
        if (item.action == FamilyChildren::MenuItem::PromoteToFocalPerson) {
            action->setIcon(themeIcon(QStringLiteral("go-home")));
            connect(action, &QAction::triggered, this, [object] {
                FamilyChildren::promoteToFocalPerson(dynamic_cast<FTPerson*>(object()));
            });
        } else {
            // Every item that is neither a separator nor the promotion to focal person attaches a
            // record to the active source. The function passed along opens the sources editor and
            // is called only if the command needs it.
            connect(action, &QAction::triggered, this, [object, window] {
                FamilyChildren::attachToActiveSource(object(), [window] {
                    EditorHooks::run(EditorHooks::shared().sourcesEditor, "Sources", window.data());
                });
            });
        }
    }
    return menu;
}

// ---- Drawing -----------------------------------------------------------------------------------------------------

void InfoArea_Family2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    QColor band = UserDefaults::standard().colorForKey(QStringLiteral("mainWindowBgColour"));
    if (!band.isValid())
        band = RGB(184, 202, 190);
    // The strip lies at the very bottom, because the page's layout has no bottom margin and the
    // children's band of buttons is its last part.
    painter.fillRect(QRect(0, height() - kBandHeight, width(), kBandHeight), band);
}

void InfoArea_Family2::settleLayouts()
{
    // New texts only post their layout requests: left to the event loop, the drawing about to happen would show
    // them in the old geometry ("Wif" in a label sized for nothing). The innermost layouts go first, so that each
    // outer one sizes its boxes from their new hints and hands them their new sizes at once.
    QList<QWidget*> widgets = findChildren<QWidget*>();
    // findChildren() lists a parent before its children. With the page itself in front, walking
    // the list backwards takes inner widgets before outer ones and ends with the page.
    widgets.prepend(this);
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        if (QLayout* l = (*it)->layout(); l && !(*it)->isHidden())
            l->activate();
}

void InfoArea_Family2::watchWindow(bool on)
{
    // The old filter is removed first, since the page may by now stand in another window. While
    // the page is hidden no window is watched, so no draw causes a rebuild.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = on ? window() : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

void InfoArea_Family2::showEvent(QShowEvent* event)
{
    EditorPage::showEvent(event);
    // Only a shown page is certain to stand in its final window. The update() after it brings on
    // the draw that carries out refreshes asked for while the page was hidden.
    watchWindow(true);
    update();
}

void InfoArea_Family2::hideEvent(QHideEvent* event)
{
    EditorPage::hideEvent(event);
    watchWindow(false);
}

bool InfoArea_Family2::eventFilter(QObject* watched, QEvent* event)
{
    // The window is about to draw what has changed: the page is rebuilt first when it must be (once, however many
    // refreshes were asked for), never while it draws.
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest && isVisible()) {
        // The layouts are settled only when a rebuild has really taken place, not for every draw
        // of the window.
        const int rebuilds = m_rebuilds;
        ensureDisplay();
        if (m_rebuilds != rebuilds)
            settleLayouts();
    }
    // A date button turns red under the pointer when there is a date to show.
    auto* b = qobject_cast<QAbstractButton*>(watched);
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && b && m_dateButtons.contains(b)) {
        const int tag = viewTag(b);
        QString date;
        if (tag == Tag::MarriageDateButton) {
            date = m_spouseRel && m_spouseRel->marriage() ? m_spouseRel->marriage()->date() : QString();
        } else if (FTPerson* p = m_couple.partnerFor(tag)) {
            // A partner's date button with a tag divisible by 100 stands for the birth, the other
            // for the death; this holds on both sides.
            const FTEvent* e = tag % 100 == 0 ? p->birth() : p->death();
            date = e ? e->date() : QString();
        }
        QPalette p = b->palette();
        // On leaving, or without a date, the text gets the page's own colour again, so a button
        // cannot stay red.
        p.setColor(QPalette::ButtonText,
            event->type() == QEvent::Enter && !date.isEmpty() ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
        b->setPalette(p);
    }
    // The event goes on its way in every case. Answering true for the UpdateRequest would swallow
    // it, and the window would not be painted.
    return EditorPage::eventFilter(watched, event);
}
