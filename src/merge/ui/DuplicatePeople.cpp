/*
 * Searches a family database for people entered twice and shows the hits in a table. A search
 * fills m_peopleArray, and rearrangeObjects hands that list, whole or narrowed by the name filter,
 * to PeopleModel, so typing in the filter doesn't search again. The model holds the hits and looks
 * a person up by key when a cell needs one. The focal-person button and the CSV export both read
 * the model, so they act on the filtered list. The widgets and the model must exist before a
 * search or a filter runs, which is why the constructor builds the window first.
 */
#include "merge/ui/DuplicatePeople.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"
#include "shell/FileOpener.h"
#include "shell/UtilsFunctions.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WindowProgress.h"
#include "shell/ui/YearColumns.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 12;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The sheet's last size, for the next one in this run of the program.
QSize gLastContentSize;

// No event gives 0, the same value the table treats as no year.
int yearOf(const FTEvent* e)
{
    return e ? e->year() : 0;
}
}

// A flat table over the search's hits, one row per hit in list order. It keeps keys rather than
// person pointers, and it doesn't own m_moc, which must outlive it.
class DuplicatePeople::PeopleModel : public QAbstractTableModel {
public:
    // The order is shared with the header keys in headerData and the column widths in buildWindow;
    // change them together. ColumnCount must stay last, as it is the number of columns.
    enum Column { Id, Name, Born, Died, Father, Mother, Spouses, ColumnCount };

    PeopleModel(const FTMoc* moc, QObject* parent)
        : QAbstractTableModel(parent)
        , m_moc(moc)
    {
    }
    void setPeople(const QList<DuplicatePeopleSearch::Found>& people)
    {
        // The reset makes the view drop its old rows and its selection, so a selected person
        // doesn't stay selected when the filter changes.
        beginResetModel();
        m_people = people;
        endResetModel();
    }
    const QList<DuplicatePeopleSearch::Found>& people() const { return m_people; }
    // Read when first shown: a list of a million people reads only the rows the table draws.
    FTPerson* personAt(int row) const
    {
        // Callers may pass the row of an invalid index, which is -1; they get null and must check
        // for it.
        if (row < 0 || row >= m_people.size())
            return nullptr;
        return static_cast<FTPerson*>(
            m_moc->objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), m_people[row].key));
    }

    // A cell has no children, so a valid parent reports no rows; the same holds for columns.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_people.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const FTPerson* p = personAt(index.row());
        if (!p)
            return {};
        // Alignment goes by column, so a death shown as words lines up on the right with the
        // years.
        if (role == Qt::TextAlignmentRole && (index.column() == Id || index.column() == Born || index.column() == Died))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // An empty QVariant leaves the cell blank where the year would otherwise read 0.
        auto year = [](int y) { return y ? QVariant(y) : QVariant(); };
        switch (index.column()) {
        case Id:
            return p->numericId();
        case Name:
            return BidiText::shownName(p->name());
        case Born:
            return year(yearOf(p->birth()));
        case Died: {
            // A death known without a year reads "date unknown", never the blank of the living (KnownDeath); a year
            // stays a number, to sort as one.
            const QString died = KnownDeath::shownYear(p);
            bool isYear = false;
            // "1850" parses and is returned as the number 1850; words fail to parse and are
            // returned as text; an empty string gives a blank cell.
            const int y = died.toInt(&isYear);
            return isYear ? QVariant(y) : died.isEmpty() ? QVariant() : QVariant(died);
        }
        case Father:
            return BidiText::shownNameWithYears(p->naturalFather());
        case Mother:
            return BidiText::shownNameWithYears(p->naturalMother());
        case Spouses: {
            QStringList spouses;
            for (const FTPerson* spouse : p->spouses())
                spouses << BidiText::shownNameWithYears(spouse);
            return spouses.join(QStringLiteral(", "));
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const keys[] = {"DupColumnId", "Name", "DupColumnBirth", "DupColumnDeath", "Father",
                                           "Mother", "DupColumnSpouses"};
        return section >= 0 && section < ColumnCount ? L(keys[section]) : QString();
    }

private:
    const FTMoc* m_moc;
    QList<DuplicatePeopleSearch::Found> m_people;
};

// The timer has the sheet as its context, so a sheet destroyed within the 400 ms gets no search
// call.
DuplicatePeople::DuplicatePeople(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_search(moc)
{
    setObjectName(QStringLiteral("DuplicatePeople"));
    setWindowTitle(L("DuplicatePeopleTitle"));
    buildWindow();
    SourcesWindowHelpers::usePanelColour(this);
    // A default QSize is invalid, so the first sheet of a run opens at 900 by 560.
    resize(gLastContentSize.isValid() ? gLastContentSize : QSize(900, 560));
    // The first search runs once the sheet shows.
    QTimer::singleShot(400, this, [this] { findDuplicates(); });
}

DuplicatePeople::~DuplicatePeople() = default;

void DuplicatePeople::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(L("DupCriteria"), this));
    auto* criteria = new QGridLayout;
    // criteria() and findDuplicates() reach the boxes by position, so this order must match their
    // lists. The keys serve as object names too.
    const char* const titles[] = {"DupSameName", "DupSameBirthYear", "DupSameDeathYear",
                                  "DupSameFather", "DupSameMother", "DupSameSpouses"};
    for (int i = 0; i < 6; ++i) {
        m_criteria[i] = new QCheckBox(L(titles[i]), this);
        m_criteria[i]->setObjectName(QString::fromLatin1(titles[i]));
        // Fills downwards, three boxes to a column: box 4 lands in row 1, column 1.
        criteria->addWidget(m_criteria[i], i % 3, i / 3);
    }
    m_criteria[0]->setChecked(true);
    // Column 2 is empty and takes the spare width, which keeps the two columns of boxes together.
    criteria->setColumnStretch(2, 1);
    layout->addLayout(criteria);

    auto* searchRow = new QHBoxLayout;
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("nameFilter"));
    m_filter->setPlaceholderText(L("DupFilter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->addAction(themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    connect(m_filter, &QLineEdit::textChanged, this, &DuplicatePeople::setNameFilter);
    searchRow->addWidget(m_filter, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    searchRow->addWidget(m_count);
    layout->addLayout(searchRow);

    m_model = new PeopleModel(m_moc, this);
    m_tv = SourcesWindowHelpers::makeListTable(QStringLiteral("tv"), m_model, false, kFontSize);
    m_tv->setParent(this);
    m_tv->setAccessibleName(L("DupListSaid"));
    QHeaderView* header = m_tv->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Six widths for seven columns: the last, Spouses, stretches over what is left.
    const int widths[] = {60, 220, 56, 56, 160, 160};
    for (int i = 0; i < 6; ++i)
        m_tv->setColumnWidth(i, widths[i]);
    // A death known without a year reads whole ("date unknown"), as the years do; the parents' names give it room.
    YearColumns::keepRoom(m_tv, PeopleModel::Born, YearColumns::Born);
    YearColumns::keepRoom(m_tv, PeopleModel::Died, YearColumns::Died);
    // The clicked index is ignored; the handler reads the selection, just as the button does.
    connect(m_tv, &QTableView::doubleClicked, this, [this] { promoteToFocalPerson(); });
    layout->addWidget(m_tv, 1);

    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumHeight(8);
    // Shown while a search or the listing runs.
    m_progressIndicator->setVisible(false);
    layout->addWidget(m_progressIndicator);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("makeFocal"), L("DupMakeFocal"),
                                                        [this] { promoteToFocalPerson(); }, QStringLiteral("go-home")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("print"), L("DupSaveCsv"), [this] { print(); },
                                                        QStringLiteral("document-save")));
    buttons->addStretch(1);
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("find"), L("DupFind"),
                                                        [this] { findDuplicates(); }, QStringLiteral("edit-find")));
    // Goes through the done() override, so the size is kept.
    QPushButton* closeButton = SourcesWindowHelpers::makeCloseButton([this] { done(0); });
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
}

DuplicatePeopleSearch::Criteria DuplicatePeople::criteria() const
{
    DuplicatePeopleSearch::Criteria c;
    // Pointers to the flags in the order of the boxes, so box i sets field i.
    bool* fields[] = {&c.bName, &c.bBirthYear, &c.bDeathYear, &c.bFathersName, &c.bMothersName, &c.bSpouses};
    for (int i = 0; i < 6; ++i)
        *fields[i] = m_criteria[i]->isChecked();
    return c;
}

void DuplicatePeople::findDuplicates()
{
    // A local copy that is read again after the search, to set the boxes.
    DuplicatePeopleSearch::Criteria c = criteria();
    WindowProgress progress(nullptr, m_progressIndicator);
    m_progressIndicator->show();
    m_peopleArray = m_search.findDuplicates(c, &progress);
    m_progressIndicator->hide();
    // The boxes follow the criteria the search used.
    const bool used[] = {c.bName, c.bBirthYear, c.bDeathYear, c.bFathersName, c.bMothersName, c.bSpouses};
    for (int i = 0; i < 6; ++i)
        m_criteria[i]->setChecked(used[i]);
    // The new hits pass through the filter already typed, which a new search doesn't clear.
    rearrangeObjects();
}

void DuplicatePeople::setNameFilter(const QString& text)
{
    // TrimString takes a pointer, and text is const, so it works on a copy.
    QString t = text;
    m_nameFilter = TrimString(&t);
    rearrangeObjects();
}

void DuplicatePeople::rearrangeObjects()
{
    if (m_nameFilter.isEmpty()) {
        m_model->setPeople(m_peopleArray);
    } else {
        QList<DuplicatePeopleSearch::Found> shown;
        // The list may share its data with the model, and as_const keeps the loop from making a
        // deep copy of it. The name stored in the hit is compared, so no person is looked up.
        for (const DuplicatePeopleSearch::Found& f : std::as_const(m_peopleArray))
            if (TextMatch::contains(f.name, m_nameFilter))
                shown << f;
        m_model->setPeople(shown);
    }
    // Counts the rows left after filtering, so it must follow setPeople: with 40 found and 3
    // matching, it counts 3.
    m_count->setText(Counted::text(m_model->rowCount(), "DupCount"));
}

// Looks up each listed person in turn. A row without a person is skipped, so positions in the
// result need not equal row numbers.
QList<FTPerson*> DuplicatePeople::arrangedObjects() const
{
    QList<FTPerson*> out;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (FTPerson* p = m_model->personAt(row))
            out << p;
    return out;
}

void DuplicatePeople::promoteToFocalPerson()
{
    const QModelIndexList rows = m_tv->selectionModel()->selectedRows();
    // If several rows are selected, just the first one returned counts.
    FTPerson* person = rows.isEmpty() ? nullptr : m_model->personAt(rows.first().row());
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    m_moc->setFocalPerson(person);
}

void DuplicatePeople::print()
{
    WindowProgress progress(nullptr, m_progressIndicator);
    m_progressIndicator->show();
    QString path;
    // Keys are collected in row order from the hits themselves, without looking up the people
    // here.
    std::vector<qint64> shown;
    shown.reserve(size_t(m_model->people().size()));
    for (const DuplicatePeopleSearch::Found& f : m_model->people())
        shown.push_back(f.key);
    const bool written = DuplicatePeopleSearch::writeCsv(*m_moc, shown, m_moc->modelName(), &progress, &path);
    // An empty path leaves the previous output path in place.
    if (!path.isEmpty())
        m_outputFilePath = path;
    if (written)
        FileOpener::displayFile(path, QString());
    // The bar is shared with findDuplicates, so it goes back to 0 before it is hidden.
    m_progressIndicator->setValue(0);
    m_progressIndicator->hide();
}

void DuplicatePeople::done(int result)
{
    // QDialog's accept() and reject() end here too, so closing with Escape also stores the size.
    gLastContentSize = size();
    QDialog::done(result);
}
