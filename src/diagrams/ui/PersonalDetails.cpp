/*
 * Shows one person's fields and notes buttons and writes edits back as each field is left.
 * setPerson fills the fields through read and showStored, which records in m_shown what each was
 * given, so that typed text can be told from shown text. Leaving a field runs endEditing(tag): the
 * text is checked, refused with an alert or written, and a save is asked for. Alerts and closing
 * move the focus and so call endEditing again; m_validating, m_refusedNow and a null m_person stop
 * those calls from checking twice or writing to the wrong person. Notifications refresh the fields
 * or close the window when the person goes.
 */
#include "diagrams/ui/PersonalDetails.h"

#include "diagrams/DiagramHooks.h"
#include "diagrams/PersonalDetailsTexts.h"
#include "diagrams/ui/HdWindowParts.h"

#include "model/BidiText.h"
#include "shell/FieldValidation.h"

#include "model/BirthDateCheck.h"
#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A date field as the date check sees it.
class LineEditDate : public Dates::Field {
public:
    explicit LineEditDate(QLineEdit* edit)
        : m_edit(edit)
    {
    }
    QString string() const override { return m_edit->text(); }
    void setString(const QString& s) override { m_edit->setText(s); }
    void setTextRed(bool red) override
    {
        // An empty palette drops the field's own colours, so it follows its parent's and the
        // application's again, also after a change of theme.
        if (!red) {
            m_edit->setPalette(QPalette());
            return;
        }
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::Text, Qt::red);
        m_edit->setPalette(palette);
    }

private:
    QLineEdit* m_edit;
};

bool isBirthTag(int tag)
{
    return tag == PersonalDetails::BirthDateTag || tag == PersonalDetails::BirthPlaceTag;
}

// The key path for setValueForKeyPath, event before attribute: DeathPlaceTag gives "death.place",
// BirthDateTag gives "birth.date". Name and gender have no such path and are not passed here.
QString eventKey(int tag)
{
    const bool date = tag == PersonalDetails::BirthDateTag || tag == PersonalDetails::DeathDateTag;
    return QStringLiteral("%1.%2").arg(isBirthTag(tag) ? QStringLiteral("birth") : QStringLiteral("death"),
        date ? QStringLiteral("date") : QStringLiteral("place"));
}

QLabel* rightAligned(const char* key)
{
    auto* label = new QLabel(L(key));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}

PersonalDetails::PersonalDetails(FTMoc* moc, QWidget* hierarchyWindow)
    : QWidget(hierarchyWindow, Qt::Tool)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("PersonalDetails"));
    setWindowTitle(L("HdDetailsTitle"));
    HdWindowParts::applyPanelColour(this);
    makeControls();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        QStringLiteral("PersonNameOrDateChanged"), nullptr,
        [this](const Notification& n) { personNameOrDateChanged(n); }, this);
    center.addObserver(
        QStringLiteral("PersonToBeDeleted"), nullptr, [this](const Notification& n) { personToBeDeleted(n); }, this);
    // An undo refreshes every view without naming the people it took away.
    center.addObserver(QStringLiteral("RefreshHierarchyDiagram"), nullptr, [this](const Notification&) { personGone(); },
        this);
    // Starts with nobody: fields and buttons disabled, the neutral title, the texts empty. It
    // needs the controls, so it follows makeControls.
    setPerson(nullptr);
}

PersonalDetails::~PersonalDetails()
{
    NotificationCenter::defaultCenter().removeObserversOf(this);
    // A field with the focus ends its editing as it is destroyed with the window's children, after this part of
    // the window is gone: it must not call back here then.
    for (QLineEdit* edit : std::as_const(m_fields))
        disconnect(edit, nullptr, this, nullptr);
}

// Registers the field under its tag, by which all the other methods find it. The tag must not be
// 0, since tagOf answers 0 for no field.
QLineEdit* PersonalDetails::addField(int tag, const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    m_fields.insert(tag, edit);
    // Sent on Return and when the field loses the focus, so a value is checked without any button
    // to confirm it.
    connect(edit, &QLineEdit::editingFinished, this, [this, tag] { endEditing(tag); });
    edit->installEventFilter(this);
    return edit;
}

void PersonalDetails::makeControls()
{
    m_personDetails = new QTextBrowser;
    m_personDetails->setObjectName(QStringLiteral("personDetails"));
    // A click on a link in the description would otherwise replace the text with the link's
    // target.
    m_personDetails->setOpenLinks(false);
    QFont font = m_personDetails->font();
    font.setPointSize(11);
    m_personDetails->document()->setDefaultFont(font);
    m_personDetails->document()->setDocumentMargin(5);
    m_personDetails->setMinimumHeight(120);

    m_consanguinityField = new QLabel;
    m_consanguinityField->setObjectName(QStringLiteral("consanguinity"));
    m_consanguinityField->setWordWrap(true);
    m_consanguinityField->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QLineEdit* name = addField(NameTag, QStringLiteral("name"));
    QLineEdit* gender = addField(GenderTag, QStringLiteral("gender"));
    gender->setMaxLength(8);
    gender->setFixedWidth(gender->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 16);
    const QString dateHelp = LocalizedHelpString(QStringLiteral("DateFormatHelp"));
    const int dateWidth = name->fontMetrics().horizontalAdvance(QStringLiteral("abt 30 Sep 2000")) + 16;
    for (const int tag : { BirthDateTag, DeathDateTag }) {
        QLineEdit* date
            = addField(tag, tag == BirthDateTag ? QStringLiteral("birthDate") : QStringLiteral("deathDate"));
        date->setToolTip(dateHelp);
        date->setFixedWidth(dateWidth);
    }
    addField(BirthPlaceTag, QStringLiteral("birthPlace"));
    addField(DeathPlaceTag, QStringLiteral("deathPlace"));
    // The labels beside the dates and places say "Born" and "Died" to the eye; a screen reader says what each holds.
    for (const auto& [tag, key] : { std::pair { BirthDateTag, "FieldBirthDate" }, std::pair { BirthPlaceTag, "FieldBirthPlace" },
             std::pair { DeathDateTag, "FieldDeathDate" }, std::pair { DeathPlaceTag, "FieldDeathPlace" } })
        field(tag)->setAccessibleName(L(key));
    using Texts = PersonalDetailsTexts;
    // These tags belong to PersonalDetailsTexts and are apart from the fields' tags: they are keys
    // of m_notesButtons only and must not be given to field() or endEditing().
    for (const int tag : { Texts::PersonNotes, Texts::BirthNotes, Texts::DeathNotes, Texts::Comments }) {
        auto* button = new QPushButton;
        button->setAutoDefault(false);
        // A click does not take the focus, so pressing the button does not by itself end the
        // editing in a field; the Tab key still reaches it.
        button->setFocusPolicy(Qt::TabFocus);
        button->setObjectName(QStringLiteral("notes%1").arg(tag));
        // Its text says whether there are notes ("No Notes" on each); its name says which notes it opens.
        button->setAccessibleName(L(tag == Texts::PersonNotes ? "Notes"
                : tag == Texts::BirthNotes                   ? "SelfBirthNotes"
                : tag == Texts::DeathNotes                   ? "SelfDeathNotes"
                                                             : "Comments"));
        connect(button, &QPushButton::clicked, this, [this, tag] { editNotes(tag); });
        m_notesButtons.insert(tag, button);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(rightAligned("HdDetailsName"), 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name, 1);
    nameRow->addSpacing(6);
    nameRow->addWidget(new QLabel(L("HdDetailsGender")));
    nameRow->addWidget(gender);
    grid->addLayout(nameRow, 0, 1, 1, 3);
    grid->addWidget(rightAligned("HdDetailsBorn"), 1, 0);
    grid->addWidget(field(BirthDateTag), 1, 1);
    grid->addWidget(field(BirthPlaceTag), 1, 2);
    grid->addWidget(notesButton(Texts::BirthNotes), 1, 3);
    grid->addWidget(rightAligned("HdDetailsDied"), 2, 0);
    grid->addWidget(field(DeathDateTag), 2, 1);
    grid->addWidget(field(DeathPlaceTag), 2, 2);
    grid->addWidget(notesButton(Texts::DeathNotes), 2, 3);
    grid->addWidget(rightAligned("HdDetailsPerson"), 3, 0);
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(notesButton(Texts::PersonNotes));
    personRow->addWidget(notesButton(Texts::Comments));
    personRow->addStretch(1);
    grid->addLayout(personRow, 3, 1, 1, 3);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(HdWindowParts::makeButton("HdDetailsFamily", [this] {
        // The callback is set by the owner after construction, so it is tested at the moment of
        // the click.
        if (m_person && invokeFamilyDialog)
            invokeFamilyDialog(m_person);
    }));
    buttons->addWidget(HdWindowParts::makeButton("Close", [this] { close(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(m_personDetails, 1);
    layout->addWidget(m_consanguinityField);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(500, 420);
}

// A linear search over the few fields. Null, or a widget that is not one of them, gives 0.
int PersonalDetails::tagOf(const QWidget* field) const
{
    for (auto it = m_fields.cbegin(); field && it != m_fields.cend(); ++it)
        if (it.value() == field)
            return it.key();
    return 0;
}

bool PersonalDetails::endEditingFocusedField()
{
    // focusWidget() also names the field while another window is active, so an edit left open here
    // is still found when the user clicks in the diagram.
    const int tag = tagOf(focusWidget());
    return !tag || endEditing(tag);
}

// For callers about to change the person: false means the focused field holds a refused value and
// the change should not go ahead. When the refusal came within the same turn of the event loop
// (the click that selected another person also took the focus from the field), it answers from
// m_refusedNow, so the user does not get the same alert twice.
bool PersonalDetails::endEditing()
{
    const int tag = tagOf(focusWidget());
    if (tag && tag == m_refusedNow)
        return false;
    return endEditingFocusedField();
}

// Puts back what is stored now, which may be newer than what the field showed when the typing
// began. Does nothing for an unknown tag.
void PersonalDetails::revert(int tag)
{
    if (!field(tag))
        return;
    showStored(tag);
    LineEditDate(field(tag)).setTextRed(false);
}

bool PersonalDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const int tag = tagOf(qobject_cast<QWidget*>(watched));
        // Escape is consumed only when there is typing to undo; in an unchanged field it goes on
        // to its usual handling.
        if (tag && field(tag)->text() != m_shown.value(tag)) {
            revert(tag);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PersonalDetails::setPerson(FTPerson* person)
{
    // What was being typed belongs to the person shown until now. A value it refuses is left behind, and the
    // keyboard with it: the keys typed next must not land in the next person's field.
    if (!endEditing()) {
        // endEditing returns false only for a focused field, so focusWidget() is not null here.
        // The text is put back before the focus is cleared: clearing it ends the editing once
        // more, and only a text equal to the stored one passes without a second alert.
        revert(tagOf(focusWidget()));
        focusWidget()->clearFocus();
    }
    // Changed only after the editing has ended, so the typed value went to the former person. From
    // here on read and write work on the new one. With null, a field that loses the focus as it is
    // disabled finds no person and writes nothing.
    m_person = person;
    for (QLineEdit* edit : std::as_const(m_fields))
        edit->setEnabled(person);
    for (QPushButton* button : std::as_const(m_notesButtons))
        button->setEnabled(person);
    setWindowTitle(person ? BidiText::shownNameWithYears(person) : L("HdDetailsTitle"));
    m_personDetails->setAccessibleName(
        person ? L("SummaryOfSaid").arg(BidiText::shownNameOf(person)) : L("PersonDetailsSaid"));
    // Even a field whose text was refused shows the new person's.
    fillFields(false);
    // Fills the description as well, so setPerson does not call fillDescription itself.
    setNotesButtonIndicators();
    displayConsanguinity();
}

void PersonalDetails::setNotesButtonIndicators()
{
    for (auto it = m_notesButtons.cbegin(); it != m_notesButtons.cend(); ++it) {
        const QString title
            = PersonalDetailsTexts::notesButtonTitle(m_person, PersonalDetailsTexts::NotesButton(it.key()));
        it.value()->setText(title.isEmpty() ? L("NoNotes") : title);
        it.value()->setAccessibleDescription(it.value()->text());
    }
    fillDescription();
}

void PersonalDetails::displayConsanguinity()
{
    m_consanguinity = PersonalDetailsTexts::consanguinity(m_person);
    m_consanguinityField->setText(m_consanguinity);
    // An empty line is hidden, so it takes no room in the layout.
    m_consanguinityField->setVisible(!m_consanguinity.isEmpty());
}

void PersonalDetails::fillDescription()
{
    m_personDetails->setHtml(BidiText::shownAttributedDescriptionOf(m_person, FTPerson::SummaryAll));
}

void PersonalDetails::fillFields(bool keepTyping)
{
    // The field being typed in has the focus, or gets it back when the user returns to this window. It keeps a
    // text that differs from what it was last shown (typed, or refused and waiting to be put right); one merely
    // clicked in shows the change, or leaving it would write the old value back.
    const QWidget* focused = focusWidget();
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (keepTyping && it.value() == focused && it.value()->text() != m_shown.value(it.key()))
            continue;
        // A field passed over above keeps its entry in m_shown too, so its text still counts as
        // typed at the next refresh.
        showStored(it.key());
        LineEditDate(it.value()).setTextRed(false);
    }
}

// The only place that fills m_shown. Text put into a field by another way would look like typing:
// a refresh would leave it alone while the field has the focus, and Escape would undo it.
void PersonalDetails::showStored(int tag)
{
    const QString value = read(tag);
    m_shown.insert(tag, value);
    field(tag)->setText(value);
}

// A missing person and a missing event both read as empty text, so leaving an empty field of
// someone without a birth or death is no change and nothing is written.
QString PersonalDetails::read(int tag) const
{
    if (!m_person)
        return {};
    switch (tag) {
    case NameTag:
        return m_person->name();
    case GenderTag:
        return m_person->gender();
    default: {
        const FTEvent* event = isBirthTag(tag) ? m_person->birth() : m_person->death();
        if (!event)
            return {};
        return tag == BirthDateTag || tag == DeathDateTag ? event->date() : event->place();
    }
    }
}

// Expects a person; endEditing makes sure of it before the checks start. Date and place go through
// a key path, name and gender through their setters.
void PersonalDetails::write(int tag, const QString& value)
{
    switch (tag) {
    case NameTag:
        m_person->setName(value);
        break;
    case GenderTag:
        m_person->setGender(value);
        break;
    default:
        // An empty value never makes an empty event.
        if (!(isBirthTag(tag) ? m_person->birth() : m_person->death()) && value.isEmpty())
            return;
        m_person->setValueForKeyPath(eventKey(tag), value);
        break;
    }
}

// A test with an effect: when the person has been deleted it also closes the window. After true,
// m_person is null and the caller must stop. m_person is cleared before close(), since closeEvent
// ends the editing and would otherwise write to the deleted person.
bool PersonalDetails::personGone()
{
    if (!m_person || !m_person->isDeleted())
        return false;
    // What was typed belonged to a person who is no longer there: nothing is written.
    m_person = nullptr;
    close();
    return true;
}

bool PersonalDetails::endEditing(int tag)
{
    QLineEdit* edit = field(tag);
    // True means nothing holds the caller back, which includes having nothing to check. personGone
    // stands last because it can close the window, which must not happen from a call made while a
    // check is still running.
    if (!m_person || !edit || m_validating || personGone())
        return true;
    const QString typed = edit->text();
    // Compared with the stored value and not with m_shown: a text that already equals what is
    // stored needs neither a check nor a save.
    if (typed == read(tag))
        return true;
    // An alert takes the focus from the field, which ends its editing again; the flag makes that
    // inner call return at once. It has to be cleared on each way out below, or no field could be
    // edited any more.
    m_validating = true;
    // A running count, read before any check so that it can be compared afterwards: 3 here and 4
    // after the alert means this one was left with Escape.
    const int escapes = Prompts::escapedAlerts();
    FieldValidation v { true, typed, {}, {} };
    switch (tag) {
    case NameTag:
        v = ValidateNameField(typed);
        break;
    case GenderTag:
        v = ValidateGenderFieldEditor(typed, m_person);
        break;
    case BirthPlaceTag:
    case DeathPlaceTag:
        v = ValidatePlaceField(typed);
        break;
    case BirthDateTag:
    case DeathDateTag: {
        // The birth date is weighed against the births of the person's parents and children.
        LineEditDate date(edit);
        const Dates::Person checked = BirthDateCheckPerson(m_person);
        // A death date is checked without the relatives, hence the null.
        v.accepted = Dates::validateDateField(date, tag == BirthDateTag ? &checked : nullptr);
        // The date check works on the field itself and can replace its text through setString, so
        // the value is taken from the field again and not from typed.
        v.text = edit->text();
        break;
    }
    default:
        break;
    }
    if (!v.accepted) {
        // setText moves the cursor to the end and clears the undo history, so it is left out when
        // the text is already right.
        if (edit->text() != v.text)
            edit->setText(v.text);
        v.report();
        m_validating = false;
        // Escape in the alert: the user gives the edit up.
        if (Prompts::escapedAlerts() != escapes) {
            revert(tag);
            return true;
        }
        edit->setFocus();
        // Remembered for the current turn of the event loop only. The timer clears it on the next
        // one, after which endEditing checks the field afresh, since the user may have corrected
        // it.
        m_refusedNow = tag;
        QTimer::singleShot(0, this, [this] { m_refusedNow = 0; });
        return false;
    }
    if (!v.message.isEmpty())
        v.report();
    FTPerson* person = m_person;
    write(tag, v.text);
    if (m_moc)
        m_moc->deferredSave();
    // An alert's event loop may have moved the window to another person; the field shows what is stored.
    if (m_person == person) {
        // Reads the value back after the write, so that m_shown matches the field; otherwise later
        // refreshes would take the accepted text for unfinished typing.
        showStored(tag);
        fillDescription();
    }
    m_validating = false;
    return true;
}

void PersonalDetails::editNotes(int tag)
{
    const QString tab = PersonalDetailsTexts::notesTab(tag);
    if (!m_person || tab.isEmpty() || personGone())
        return;
    const auto& notesDialog = DiagramHooks::shared().notesDialog;
    if (!DiagramHooks::isAvailable(notesDialog, L("HdNotesWindow")))
        return;
    // Kept for comparison, as the window may have been given another person, or none, by the time
    // the notes dialog returns. In that case setPerson has seen to the buttons already, or the
    // window is closing.
    FTPerson* person = m_person;
    notesDialog(person, tab);
    if (m_person == person)
        setNotesButtonIndicators();
}

void PersonalDetails::personNameOrDateChanged(const Notification& n)
{
    // Nobody shown or another database: nothing to do. The comparison is by database and not by
    // person, so a relative's change refreshes the texts here as well.
    if (!m_person || n.context != m_moc || personGone())
        return;
    // A field being typed in keeps what was typed.
    fillFields(true);
    fillDescription();
    setWindowTitle(BidiText::shownNameWithYears(m_person));
}

void PersonalDetails::personToBeDeleted(const Notification& n)
{
    // The window never shows a person who is gone.
    if (m_person && n.object == static_cast<const void*>(m_person)) {
        // Cleared before close(), so that ending the editing there does not write to a person
        // about to be deleted.
        m_person = nullptr;
        close();
    }
}

void PersonalDetails::closeEvent(QCloseEvent* event)
{
    // The result is ignored: a refused value is reported but does not keep the window open.
    endEditingFocusedField();
    // From here a field losing the focus as the window disappears finds no person and writes
    // nothing.
    m_person = nullptr;
    event->accept();
    if (onClosed)
        onClosed();
}
