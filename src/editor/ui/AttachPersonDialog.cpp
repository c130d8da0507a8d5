/*
 * Builds the window the attach dialogs share and keeps its list in step with the ages and gender
 * chosen. A change of either is stored first and then goes to rebuild, which asks the subclass for
 * candidates through loadCandidates, hands them to the model and refreshes the details. The
 * constructor cannot do this itself, because loadCandidates is pure virtual there; a subclass
 * calls rebuild once its own person is set. Attaching is left to the subclass, whose answer
 * decides whether the dialog closes.
 */
#include "editor/ui/AttachPersonDialog.h"

#include "model/FTMoc.h"
#include "model/ResultReads.h"
#include "shell/ui/WholeNote.h"

#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QVBoxLayout>

// The candidates by name with their years; thousands of them are shown without a widget each.
class AttachPersonDialog::CandidatesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // The whole list is replaced as a model reset, which also drops the view's selection.
    void setPeople(const QList<FTPerson*>& people)
    {
        beginResetModel();
        m_people = people;
        endResetModel();
    }
    // A flat list: a row has no children, so a valid parent counts none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_people.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_people.size())
            return {};
        return BidiText::shownNameWithYears(m_people[index.row()]);
    }

private:
    QList<FTPerson*> m_people;
};

AttachPersonDialog::AttachPersonDialog(const Setup& setup, QWidget* parent)
    : RelationshipDialog(parent)
    , m_model(new CandidatesModel(this))
    , m_range(setup.range)
    , m_minimum(setup.minimum)
    , m_maximum(setup.maximum)
{
    setWindowTitle(setup.title);
    auto* choices = new QHBoxLayout;
    if (!setup.firstGender.isEmpty()) {
        auto* group = new QButtonGroup(this);
        m_first = new QRadioButton(setup.firstGender);
        m_first->setObjectName(QStringLiteral("firstGender"));
        m_second = new QRadioButton(setup.secondGender);
        m_second->setObjectName(QStringLiteral("secondGender"));
        group->addButton(m_first, 0);
        group->addButton(m_second, 1);
        // m_firstGender starts true to match. The button is checked before the signal is
        // connected, so no rebuild is set off during construction.
        m_first->setChecked(true);
        // The choice, however it was made: a click, the keyboard, or a screen reader's toggle.
        connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
            // One change toggles two buttons, and only the one turned on counts. Choosing the
            // second gives id 1 and on: m_firstGender is true, id == 0 is false, so the choice is
            // stored and the list built once.
            if (!on || m_firstGender == (id == 0))
                return;
            m_firstGender = id == 0;
            rebuild();
        });
        choices->addWidget(m_first);
        choices->addWidget(m_second);
        choices->addSpacing(16);
    }
    auto ageField = [this](const char* name, int value, AttachCandidates::AgeField field) {
        auto* edit = new QLineEdit(QString::number(value));
        edit->setObjectName(QString::fromLatin1(name));
        // Lets through up to three digits, or none: an emptied field also ends its edit, and
        // ageForText then gets an empty text.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] { setAgeText(field, edit->text()); });
        return edit;
    };
    auto* caption = new QLabel(setup.agesCaption);
    choices->addWidget(caption);
    // A range uses the minimum's field and value, so minimumAge() answers the range and
    // m_maximumField stays null.
    if (m_range) {
        m_minimumField = ageField("ageRange", m_minimum, AttachCandidates::AgeField::Range);
        choices->addWidget(m_minimumField);
    } else {
        m_minimumField = ageField("minimumAge", m_minimum, AttachCandidates::AgeField::Minimum);
        m_maximumField = ageField("maximumAge", m_maximum, AttachCandidates::AgeField::Maximum);
        choices->addWidget(m_minimumField);
        choices->addWidget(new QLabel(LocalizedString(QStringLiteral("AttachAgesTo"))));
        choices->addWidget(m_maximumField);
    }
    choices->addStretch();

    m_tv = new QListView;
    m_tv->setObjectName(QStringLiteral("tv"));
    // Its heading stands over it, with the note of a database read only in part between them.
    m_tv->setAccessibleName(LocalizedString(QStringLiteral("AttachCandidates")));
    m_tv->setModel(m_model);
    m_tv->setUniformItemSizes(true);
    m_tv->setAlternatingRowColors(true);
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showDetails(); });
    m_details = new QPlainTextEdit;
    m_details->setObjectName(QStringLiteral("details"));
    // Beside the list of candidates: the one chosen.
    m_details->setAccessibleName(LocalizedString(QStringLiteral("PersonDetailsSaid")));
    m_details->setReadOnly(true);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(LocalizedString(QStringLiteral("AttachCandidates"))));
    m_wholeNote = newWholeNote(this);
    listLayout->addWidget(m_wholeNote);
    listLayout->addWidget(m_tv);
    auto* split = new QSplitter;
    split->setChildrenCollapsible(false);
    split->addWidget(list);
    split->addWidget(m_details);
    split->setSizes({ 300, 300 });

    m_attach = makeButton("insert-link", "AttachButton", QStringLiteral("attachButton"), [this] { attachSelected(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeCloseButton());
    buttons->addWidget(m_attach);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(680, 460);
}

AttachPersonDialog::~AttachPersonDialog() = default;

// Only the first call's person decides which database is read. Later calls get the same people
// whatever person they pass, so a dialog must stay with one database.
const AttachCandidates& AttachPersonDialog::people(const FTPerson* person)
{
    if (!m_people) {
        // Everybody is read once, for every list the dialog builds: read in part, each list says so.
        const ResultReads reads(person ? person->moc() : nullptr);
        m_people = std::make_unique<AttachCandidates>(person ? person->moc() : nullptr);
        // Taken after the reading, when it is known whether everybody was read. rebuild shows it
        // under the heading of each list.
        m_everybodyNote = reads.note();
    }
    return *m_people;
}

FTPerson* AttachPersonDialog::selectedCandidate() const
{
    // The row is looked up in m_candidates, not in the model, so the two must hold the same people
    // in the same order.
    const QModelIndexList rows = m_tv->selectionModel()->selectedRows();
    if (rows.size() != 1 || rows.first().row() >= m_candidates.size())
        return nullptr;
    return m_candidates[rows.first().row()];
}

void AttachPersonDialog::selectCandidate(const FTPerson* person)
{
    // The cast is only for the search, which compares pointers. A person not in the list, or null,
    // gives -1 and clears the selection.
    const int row = int(m_candidates.indexOf(const_cast<FTPerson*>(person)));
    if (row >= 0)
        m_tv->setCurrentIndex(m_model->index(row));
    else
        m_tv->clearSelection();
}

QString AttachPersonDialog::detailsText() const
{
    return m_details->toPlainText();
}

QLineEdit* AttachPersonDialog::ageField(AttachCandidates::AgeField field) const
{
    // Minimum and Range share a field. Maximum answers null in a dialog with one range.
    return field == AttachCandidates::AgeField::Maximum ? m_maximumField : m_minimumField;
}

QAbstractButton* AttachPersonDialog::genderButton(bool first) const
{
    return first ? m_first : m_second;
}

// The field is corrected even when the value stays the same: if "020" is taken as 20 and 20 is
// stored, the field changes to "20" and the list is not built again. The same test stops a second
// end of one edit, by Return and then by the focus leaving, from building the list twice.
void AttachPersonDialog::setAgeText(AttachCandidates::AgeField field, const QString& typed)
{
    const int value = AttachCandidates::ageForText(field, typed);
    QLineEdit* edit = ageField(field);
    if (edit && edit->text() != QString::number(value))
        edit->setText(QString::number(value));
    int& stored = field == AttachCandidates::AgeField::Maximum ? m_maximum : m_minimum;
    if (stored == value)
        return;
    // Stored before rebuild, since loadCandidates reads the ages through minimumAge() and
    // maximumAge().
    stored = value;
    rebuild();
}

// The order matters. loadCandidates comes first because it may read the people and so set
// m_everybodyNote. The details are refreshed by hand, as a model reset clears the selection
// without sending selectionChanged. candidatesLoaded is last, so a message shown from it stands
// over a finished list.
void AttachPersonDialog::rebuild()
{
    m_candidates = loadCandidates();
    m_model->setPeople(m_candidates);
    showWholeNote(m_wholeNote, m_everybodyNote);
    showDetails();
    candidatesLoaded();
}

void AttachPersonDialog::showDetails()
{
    const FTPerson* candidate = selectedCandidate();
    m_details->setPlainText(candidate ? detailsFor(candidate) : QString());
}

void AttachPersonDialog::attachSelected()
{
    // With nothing selected the subclass gets null and must cope with it. A false answer leaves
    // the dialog open for another choice.
    if (attach(selectedCandidate()))
        done(QDialog::Accepted);
}
