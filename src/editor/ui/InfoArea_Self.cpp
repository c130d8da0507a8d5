/*
 * Shows one person's own facts as a form and writes edits back to that person. Single-line values
 * go through a PersonFieldSet addressed by tag, while the two long texts commit through
 * writeText(), which also asks for a deferred save. Selecting a person settles the edits of the
 * previous one before m_person changes, because the commits write to whoever m_person is at that
 * moment. Loading then fills whatever is not being edited, and change notifications keep the last
 * change date and the long texts current.
 */
#include "editor/ui/InfoArea_Self.h"

#include "editor/PersonFields.h"
#include "editor/SelfPageTexts.h"
#include "editor/ui/EditorHooks.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/EditorTags.h"
#include "editor/ui/NotesButton.h"
#include "editor/ui/NotesDialog.h"
#include "editor/ui/NotesTextEdit.h"
#include "editor/ui/PersonFieldSet.h"
#include "editor/ui/PlaceField.h"

#include "shell/ui/ElidedLabel.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel* smallLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Changes that can move the person's latest change date. observe() registers one observer for each
// name.
const char* const kChangeNotifications[] = {
    "PersonNameOrDateChanged", "TitleChanged", "NotesOrCommentsChanged", "GenderChanged",
    "EventNameOrDateChanged",  "DefaultPictureChanged",
};
}

InfoArea_Self::InfoArea_Self(QWidget* parent)
    : EditorPage(parent)
    , m_fields(new PersonFieldSet(this))
{
    setObjectName(QStringLiteral("pSelf"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The fields must exist before the grid is filled, since field() and placeField() look them up
    // by tag.
    buildFields();

    auto label = [this](const char* key) {
        QLabel* l = smallLabel(LocalizedString(QString::fromLatin1(key)));
        m_labels << l;
        return l;
    };
    grid->addWidget(label("SelfName"), 0, 0);
    grid->addWidget(field(Name), 0, 1, 1, 3);
    grid->addWidget(label("SelfGender"), 0, 4);
    auto* genderRow = new QHBoxLayout;
    genderRow->addWidget(field(Gender));
    genderRow->addStretch();
    grid->addLayout(genderRow, 0, 5, 1, 2);

    grid->addWidget(label("SelfTitle"), 1, 0);
    grid->addWidget(field(Title), 1, 1, 1, 3);
    grid->addWidget(label("SelfUserRef"), 1, 4);
    grid->addWidget(field(UserReferenceNo), 1, 5, 1, 2);

    m_birthNotesButton = new NotesButton;
    m_deathNotesButton = new NotesButton;
    // One line of the grid for an event. The first three tags pick fields from the set; the button
    // tag tells editNotes() which notes to open.
    struct EventRow {
        const char* label;
        int date, place, notes;
        NotesButton* button;
        int buttonTag;
    };
    const EventRow rows[] = {{"SelfBorn", BirthDate, BirthPlace, BirthNotes, m_birthNotesButton, BirthNotesButton},
                             {"SelfDied", DeathDate, DeathPlace, DeathNotes, m_deathNotesButton, DeathNotesButton}};
    // Rows 0 and 1 are taken. Birth gets 2 and death 3, so the counter leaves the loop at 4 for
    // the cause of death, then 5 for other events, 6 for the last change and 7 for the empty row
    // below.
    int row = 2;
    for (const EventRow& r : rows) {
        grid->addWidget(label(r.label), row, 0);
        grid->addWidget(field(r.date), row, 1);
        grid->addWidget(label("SelfAt"), row, 2);
        grid->addWidget(placeField(r.place), row, 3);
        // The one-line notes take the label column: their placeholder says what they are.
        field(r.notes)->setPlaceholderText(
            LocalizedString(r.date == BirthDate ? QStringLiteral("SelfBirthNotes") : QStringLiteral("SelfDeathNotes")));
        grid->addWidget(field(r.notes), row, 4, 1, 2);
        setViewTag(r.button, r.buttonTag);
        r.button->setObjectName(r.buttonTag == BirthNotesButton ? QStringLiteral("birthNotesButton")
                                                                 : QStringLiteral("deathNotesButton"));
        // Both buttons show "No Notes" or "Notes…": a reader is told which notes each opens, and whether there are
        // any as the eye sees it.
        r.button->setAccessibleName(LocalizedString(r.buttonTag == BirthNotesButton
                ? QStringLiteral("SelfBirthNotesButtonSaid")
                : QStringLiteral("SelfDeathNotesButtonSaid")));
        // The tag is copied because r refers to a local array that is gone by the time the button
        // is clicked.
        const int tag = r.buttonTag;
        connect(r.button, &QPushButton::clicked, this, [this, tag] { editNotes(tag); });
        grid->addWidget(r.button, row, 6);
        ++row;
    }

    grid->addWidget(label("SelfCauseOfDeath"), row, 0);
    grid->addWidget(field(CauseOfDeath), row, 1, 1, 3);
    QLabel* afn = label("SelfAfn");
    afn->setToolTip(LocalizedString(QStringLiteral("SelfAfnTip")));
    grid->addWidget(afn, row, 4);
    grid->addWidget(field(AncestralFileNo), row, 5, 1, 2);
    ++row;

    grid->addWidget(label("SelfOtherEvents"), row, 0);
    m_otherEvents = new ElidedLabel;
    m_otherEvents->setObjectName(QStringLiteral("otherEvents"));
    m_otherEvents->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_otherEvents->setMinimumWidth(50);
    // The Ignored policy keeps a long summary from widening the whole page: the label takes the
    // width the grid gives it, down to the minimum of 50.
    m_otherEvents->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(m_otherEvents, row, 1, 1, 6);
    ++row;

    grid->addWidget(label("SelfLastChange"), row, 0);
    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(2);
    m_lastChange = new QLabel;
    m_lastChange->setObjectName(QStringLiteral("lastChangeDate"));
    changeRow->addWidget(m_lastChange);
    struct Hover {
        int tag;
        const char* icon;
        const char* tip;
        // A pointer to the member function lets one loop connect both buttons to different
        // actions.
        void (InfoArea_Self::*action)();
    };
    QList<QWidget*> changeButtons;
    for (const Hover& h : {Hover{LastChangesButton, "document-open-recent", "LastChangeDates",
                                 &InfoArea_Self::displayLastChangeDates},
                           Hover{TimelineButton, "x-office-calendar", "PersonalTimeline",
                                 &InfoArea_Self::displayPersonalTimeline}}) {
        // Drawn with a border only while the pointer is over it.
        auto* button = new QToolButton;
        button->setObjectName(h.tag == LastChangesButton ? QStringLiteral("lastChangesButton")
                                                         : QStringLiteral("timelineButton"));
        button->setAutoRaise(true);
        button->setIcon(themeIcon(QString::fromLatin1(h.icon)));
        // An icon alone says nothing to a screen reader: the button says what its tip says.
        button->setToolTip(LocalizedString(QString::fromLatin1(h.tip)));
        button->setAccessibleName(button->toolTip());
        // Tab reaches the button, but a click does not give it the focus. A field being edited may
        // therefore still hold the focus when an action starts, so it cannot count on a focus
        // change to have ended the edit.
        button->setFocusPolicy(Qt::TabFocus);
        changeButtons << button;
        setViewTag(button, h.tag);
        // Copied for the connection, since h refers to an element of the temporary list.
        auto action = h.action;
        connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
        changeRow->addWidget(button);
    }
    changeRow->addStretch();
    grid->addLayout(changeRow, row, 1, 1, 3);
    auto* details = new QPushButton(LocalizedString(QStringLiteral("PersonDetails")));
    details->setObjectName(QStringLiteral("detailsButton"));
    details->setIcon(themeIcon(QStringLiteral("document-properties")));
    connect(details, &QPushButton::clicked, this, [this] { invokeDetailsDialog(); });
    m_detailsButton = details;
    grid->addWidget(details, row, 4, 1, 3, Qt::AlignRight);
    ++row;
    // The empty last row takes the spare height, so the rows above stay together at the top.
    grid->setRowStretch(row, 1);
    // Spare width is shared 1 to 3 to 2 between columns 1, 3 and 5: of 60 spare pixels the places
    // get 30, the dates 10 and column 5 gets 20.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 3);
    grid->setColumnStretch(5, 2);

    // Notes and comments beside the fields, the default picture at the right.
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_notes = new NotesTextEdit;
    m_notes->setObjectName(QStringLiteral("tf_notes"));
    // The text is compared first so that leaving the box without a change does not set the same
    // notes again. The person comes from writeText(), so the callback does not hold on to whoever
    // was shown when the page was built.
    m_notes->commit = [this](const QString& text) { writeText([text](FTPerson* p) {
            if (p->notes() != text)
                p->setNotes(text);
        }); };
    m_comments = new NotesTextEdit;
    m_comments->setObjectName(QStringLiteral("tf_comments"));
    m_comments->commit = [this](const QString& text) { writeText([text](FTPerson* p) {
            if (p->comments() != text)
                p->setComments(text);
        }); };
    auto* notesLabel = new QLabel(LocalizedString(QStringLiteral("Notes")));
    auto* commentsLabel = new QLabel(LocalizedString(QStringLiteral("Comments")));
    // The labels above the texts name them to a screen reader too.
    notesLabel->setBuddy(m_notes);
    commentsLabel->setBuddy(m_comments);
    texts->addWidget(notesLabel);
    texts->addWidget(m_notes, 1);
    texts->addWidget(commentsLabel);
    texts->addWidget(m_comments, 1);

    auto* pictureColumn = new QVBoxLayout;
    m_defaultImage = EditorHooks::makeDefaultPictureView(this);
    m_defaultImage->setObjectName(QStringLiteral("defaultImage"));
    pictureColumn->addWidget(m_defaultImage);
    pictureColumn->addStretch();

    // Installing the layout on the page makes the widgets collected so far its children. The tab
    // order below depends on that, since QWidget::setTabOrder() needs both widgets in the same
    // window.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(grid, 5);
    layout->addLayout(texts, 2);
    layout->addLayout(pictureColumn, 0);

    // Tab follows the page as it reads, which is not the order the fields are made in: the fields row by row, each
    // row left to right (an event's date, place, notes and notes button), the buttons under them, then the notes
    // and comments on the right.
    const auto placeStop = [this](int tag) { return m_fields->tabStop(tag); };
    QList<QWidget*> order = {field(Name), field(Gender), field(Title), field(UserReferenceNo),
                             field(BirthDate), placeStop(BirthPlace), field(BirthNotes), m_birthNotesButton,
                             field(DeathDate), placeStop(DeathPlace), field(DeathNotes), m_deathNotesButton,
                             field(CauseOfDeath), field(AncestralFileNo)};
    order << changeButtons << m_detailsButton << m_notes << m_comments;
    // Each call links one neighbouring pair, so 19 widgets need 18 calls. They must run from first
    // to last, because each puts its second widget right after its first.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // A null person passes the early return in setSelectedPerson() even though m_person is null
    // already, so the page starts out empty and disabled.
    setSelectedPerson(nullptr);
    // Observing starts last, when the widgets the observer touches exist.
    observe();
}

InfoArea_Self::~InfoArea_Self()
{
    // The observers capture this, so they must be gone before the page is.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void InfoArea_Self::observe()
{
    for (const char* name : kChangeNotifications)
        NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(name), nullptr,
            [this](const Notification& n) {
                // Changes in another FTMoc are ignored, as are all changes while nobody is shown.
                // Those of other people in the same FTMoc still refresh the date; the texts below
                // are renewed just for the person shown.
                if (!m_person || n.context != m_moc)
                    return;
                setLastChangeDate();
                // Written from a notes window: the texts not typed in here show it, so that nothing stale is
                // written back later.
                if (n.object == m_person && n.name == QLatin1String("NotesOrCommentsChanged")) {
                    m_notes->showStored(m_person->notes());
                    m_comments->showStored(m_person->comments());
                }
            },
            this);
}

void InfoArea_Self::buildFields()
{
    m_fields->add(Name, QStringLiteral("name"));
    m_fields->add(Gender, QStringLiteral("gender"));
    m_fields->add(Title, QStringLiteral("title"));
    // Both events get the same three fields, with object names made from the event: "birth" gives
    // "birthDate", "birthPlace" and "birthNotes".
    for (const QString& event : {QStringLiteral("birth"), QStringLiteral("death")}) {
        const bool birth = event == QLatin1String("birth");
        m_fields->add(birth ? BirthDate : DeathDate, event + QStringLiteral("Date"));
        m_fields->addPlace(birth ? BirthPlace : DeathPlace, event + QStringLiteral("Place"));
        const int notesTag = birth ? BirthNotes : DeathNotes;
        EditorLineEdit* notes = m_fields->add(notesTag, event + QStringLiteral("Notes"));
        // Asked before typing starts, so that notes of several lines can be turned away from a
        // one-line field.
        notes->shouldBeginEditing = [this, notesTag] { return notesFieldShouldBeginEditing(notesTag); };
    }
    m_fields->add(CauseOfDeath, QStringLiteral("causeOfDeath"));
    m_fields->add(AncestralFileNo, QStringLiteral("ancestralFileNumber"));
    m_fields->add(UserReferenceNo, QStringLiteral("userId"));
    // A one-line note just added or emptied changes what the button beside it must say.
    m_fields->didEndEditing = [this](int tag) {
        if (tag == BirthNotes || tag == DeathNotes)
            setNotesButtonIndicators();
    };
}

EditorLineEdit* InfoArea_Self::field(int tag) const
{
    return m_fields->field(tag);
}

PlaceField* InfoArea_Self::placeField(int tag) const
{
    return m_fields->placeField(tag);
}

QString InfoArea_Self::otherEventsText() const
{
    return m_otherEvents->text();
}

// Reads the stored notes afresh instead of relying on the read-only state set by the last load, so
// notes that have gained a second line since then are caught too. "Born at home" may be edited
// here; the same text followed by a line break and "Twin" brings up the advice and is refused.
bool InfoArea_Self::notesFieldShouldBeginEditing(int tag)
{
    if (!m_person || !SelfPageTexts::isMultiLine(PersonFields::read(tag, m_person)))
        return true;
    DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("NotesAdvice")));
    return false;
}

// The write comes before the save is asked for, and with nobody shown neither happens. Callers
// need no check of their own for a missing person.
void InfoArea_Self::writeText(const std::function<void(FTPerson*)>& write)
{
    if (!m_person)
        return;
    write(m_person);
    if (m_moc)
        m_moc->deferredSave();
}

bool InfoArea_Self::endEditing()
{
    // The fields go first because they are what can refuse. On a refusal the notes and comments
    // are left as they are, still being edited if they were.
    if (!m_fields->endEditing())
        return false;
    m_notes->endEditing();
    m_comments->endEditing();
    return true;
}

void InfoArea_Self::setSelectedPerson(FTPerson* person)
{
    // Selecting the same person again leaves a half-typed edit alone. Null is let through even
    // when nobody is shown, which makes it a full reset.
    if (person == m_person && person)
        return;
    // What was typed for the person shown so far reaches that person first.
    if (m_person && !isReplayingUndo(m_moc)) {
        // This has to come before m_person changes: the commit callbacks write to m_person, so a
        // later call would put one person's notes on the next.
        m_notes->endEditing();
        m_comments->endEditing();
        // A refused edit cannot follow the person shown: it is dropped, never written to the next person.
        m_fields->finishEditing();
    } else if (m_person) {
        // Nothing is written while a step replays: what is still typed is dropped, never shown for the next person.
        m_fields->clear();
        m_notes->setValue({});
        m_comments->setValue({});
    }
    m_person = person;
    // With a null person m_moc keeps its last value; the observer and writeText() check m_person
    // first.
    if (person)
        m_moc = person->moc();
    // The set needs the new person before loadFields() asks it to load.
    m_fields->setPerson(person);
    m_defaultImage->setPerson(person);
    loadFields();
    setNotesButtonIndicators();
    setLastChangeDate();
}

// Reloads the same person without ending any edit, so what is being typed survives;
// setSelectedPerson() is the way to settle edits.
void InfoArea_Self::refreshDisplay()
{
    loadFields();
    m_defaultImage->setPerson(m_person);
    setNotesButtonIndicators();
    setLastChangeDate();
}

void InfoArea_Self::loadFields()
{
    const bool enabled = m_person != nullptr;
    m_fields->setEnabled(enabled);
    // A field being edited keeps what the user typed.
    m_fields->load();
    // This pass follows the general load because it replaces the raw value of multi-line notes
    // with a flattened one.
    for (int tag : {BirthNotes, DeathNotes}) {
        EditorLineEdit* edit = field(tag);
        if (edit->isEditing())
            continue;
        // Notes of several lines are shown on one line and edited in the notes dialog only.
        const QString value = PersonFields::read(tag, m_person);
        const bool multiLine = SelfPageTexts::isMultiLine(value);
        // Set on every load in both directions, so notes cut back to one line in the dialog can be
        // edited here again.
        edit->setReadOnly(multiLine);
        if (multiLine)
            edit->setValue(value.simplified());
    }
    for (NotesTextEdit* text : {m_notes, m_comments}) {
        text->setEnabled(enabled);
        // A text being edited is left alone, as the fields are. With nobody shown both boxes are
        // emptied.
        if (!text->isEditing())
            text->setValue(!m_person ? QString() : text == m_notes ? m_person->notes() : m_person->comments());
    }
    m_birthNotesButton->setEnabled(enabled);
    m_deathNotesButton->setEnabled(enabled);
    m_detailsButton->setEnabled(enabled);
}

// The long texts are set one point larger than the size asked for, so 11 gives 12. The other
// widgets keep their size.
void InfoArea_Self::setFontSize(long size)
{
    m_notes->setPointSize(size + 1);
    m_comments->setPointSize(size + 1);
}

// Letting go of the person this way writes what was typed first, unless an undo step is replaying.
void InfoArea_Self::freeMemory()
{
    setSelectedPerson(nullptr);
}

void InfoArea_Self::personToBeDeleted(const Notification& n)
{
    // Without the first test, a notification that carries no object would match a page that shows
    // nobody.
    if (n.object && n.object == m_person) {
        // The person goes: nothing typed may be written to it any more.
        m_fields->clear();
        m_notes->setValue({});
        m_comments->setValue({});
        setSelectedPerson(nullptr);
    }
}

// The titles come from the stored notes, not from the text in the fields, so this must run after
// an edit has been written. A missing person or event counts as empty notes.
void InfoArea_Self::setNotesButtonIndicators()
{
    const FTPerson* p = m_person;
    m_birthNotesButton->setText(SelfPageTexts::notesButtonTitle(p && p->birth() ? p->birth()->notes() : QString()));
    m_deathNotesButton->setText(SelfPageTexts::notesButtonTitle(p && p->death() ? p->death()->notes() : QString()));
    for (NotesButton* button : {m_birthNotesButton, m_deathNotesButton})
        button->setAccessibleDescription(button->text());
    const QString summary = SelfPageTexts::otherEventsSummary(p);
    // Too long for its line, the summary ends in an ellipsis, whole in its tip.
    m_otherEvents->setText(summary);
    m_otherEvents->setToolTip(summary);
}

void InfoArea_Self::setLastChangeDate()
{
    // With nobody shown the date is an invalid QDateTime, which is passed on to make the text.
    m_lastChangeDate = m_person ? m_person->latestChangeDate() : QDateTime();
    m_lastChange->setText(SelfPageTexts::lastChangeText(m_lastChangeDate));
}

void InfoArea_Self::editNotes(int tag)
{
    if (!m_person || (tag != BirthNotesButton && tag != DeathNotesButton))
        return;
    // Ended before the dialog gets its owner, so that it starts from the notes as just typed.
    endEditing();
    auto* dialog = new NotesDialog;
    dialog->setOwner(m_person, tag == BirthNotesButton ? QStringLiteral("3") : QStringLiteral("4"), true);
    QPointer<InfoArea_Self> self(this);
    // The dialog may turn one line of notes into several or remove them, so the field, its
    // read-only state and the button title are all reloaded once it closes.
    connect(dialog, &QDialog::finished, this, [self] {
        if (self)
            self->refreshDisplay();
    });
    dialog->present(NotesDialog::Sheet, window());
}

void InfoArea_Self::invokeDetailsDialog()
{
    if (!m_person)
        return;
    // What was typed reaches the person before the details open, and the reload afterwards picks
    // up what was changed there.
    endEditing();
    m_person->invokeAddChildDialog();
    refreshDisplay();
}

void InfoArea_Self::displayLastChangeDates()
{
    if (!m_person)
        return;
    // The edit is ended before the changes are read, so the list can include what was just typed.
    endEditing();
    Prompts::current().showMe(LocalizedString(QStringLiteral("LastChangeDates")), m_person->latestChanges());
}

void InfoArea_Self::displayPersonalTimeline()
{
    // The hook is given the person and the window to work with, so nothing is run while nobody is
    // shown.
    if (!m_person)
        return;
    EditorHooks::run(EditorHooks::shared().personalTimeline, "PersonalTimeline", window(), m_person);
}
