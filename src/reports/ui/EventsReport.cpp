/*
 * Shows a filtered list of people beside the events of the one selected, and writes a report for
 * the people shown. m_grid holds the name filter, the event type, its negation and the sort order;
 * the controls change it and then have setPeopleFilterPredicate refill the people table, update
 * the count and select the first row. That selection leads through currentRowChanged to
 * showEventsOfSelectedPerson, which fills the events table. The first fill comes at the
 * constructor's end, when the widgets it touches exist.
 */
#include "reports/ui/EventsReport.h"

#include "reports/ListingReport.h"
#include "reports/ui/PanelSheet.h"
#include "reports/ui/PeopleListModel.h"

#include "editor/ui/AddEventButton.h"

#include "model/EventInfo.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"

#include "model/PlaceParts.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/ui/WindowProgress.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const auto L = ListingReport::label;

QSize g_prevSize;
}

// The selected person's events: date, type, name and place, in the order of the person's list of events (its dates
// either way).
class PersonEventsModel : public QAbstractTableModel {
public:
    enum Column { DateColumn, TypeColumn, NameColumn, PlaceColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    // The rows are fetched anew and replace the old ones, which the model owned, so a pointer to
    // an EventInfo must not be kept across this call. A null person stands for no selection.
    void setPerson(FTPerson* person)
    {
        beginResetModel();
        m_person = person;
        m_rows = EventsGrid::eventsOfPerson(person, m_ascending);
        endResetModel();
    }
    void flipDateOrder()
    {
        // The events are fetched again in the other direction; the rows are not reversed in place.
        // The direction stays in force for the next person selected.
        m_ascending = !m_ascending;
        setPerson(m_person);
    }
    bool ascending() const { return m_ascending; }
    QList<FTEvent*> events() const
    {
        QList<FTEvent*> out;
        for (const auto& row : m_rows)
            out << row->pEvent();
        return out;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_rows.size()) || role != Qt::DisplayRole)
            return {};
        const EventInfo& row = *m_rows[size_t(index.row())];
        const FTEvent* e = row.pEvent();
        switch (index.column()) {
        // The date depends on the row's owner as well as on the event; the other columns need the
        // event alone.
        case DateColumn: return KnownDeath::shownDateOf(e, row.owner());
        case TypeColumn: return e->subtypeName();
        case NameColumn: return e->name();
        case PlaceColumn: return PlaceParts::shownOf(e);
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // Same order as the Column enum. A new column needs a key here too, as the test below lets
        // through any section under ColumnCount.
        const char* keys[] = { "Date", "Event", "EventName", "Place" };
        return section >= 0 && section < ColumnCount ? L(keys[section]) : QVariant();
    }

private:
    FTPerson* m_person = nullptr;
    std::vector<std::unique_ptr<EventInfo>> m_rows;
    bool m_ascending = true;
};

namespace {
// Sets up what both tables share. Single selection by rows keeps one person chosen at a time,
// whose events the other table shows. The row height follows the font: a font 17 pixels high gives
// rows of 21.
QTableView* makeTable(const QString& name, QAbstractItemModel* model)
{
    auto* table = new QTableView;
    table->setObjectName(name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}
}

EventsReport::EventsReport(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_grid(moc)
{
    setUpPanelSheet(this, L("EventsReportTitle"));

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("findPerson"));
    m_search->setPlaceholderText(L("FindPersonPlaceholder"));
    m_search->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    // Runs at each keystroke and when the clear button empties the field. The filter must be in
    // m_grid before the list is asked for.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_grid.setNameFilter(text);
        setPeopleFilterPredicate();
    });
    m_typeButton = new AddEventButton;
    m_typeButton->setObjectName(QStringLiteral("eventTypeButton"));
    m_typeButton->setText(L("EventTypeFilter"));
    m_typeButton->setMoc(moc);
    m_typeButton->setDelegate(this);
    m_typeButton->setEventNamesArray(m_grid.eventTypeEntries());
    m_typeLabel = new QLabel(L("None"));
    m_typeLabel->setObjectName(QStringLiteral("selectedEventSubtype"));
    m_not = new QCheckBox(L("NotTheEventType"));
    m_not->setObjectName(QStringLiteral("notTheEventSubtype"));
    // Passing the type already chosen back through addEventWithType refreshes the label and the
    // list on the same path as a new choice.
    connect(m_not, &QCheckBox::toggled, this, [this](bool on) {
        m_grid.setNotTheEventType(on);
        addEventWithType(m_grid.selectedEventSubtype());
    });
    m_familyName = new QPushButton(L("SortByFamilyName"));
    m_familyName->setObjectName(QStringLiteral("sortPeopleByFamilyName"));
    m_familyName->setAutoDefault(false);
    connect(m_familyName, &QPushButton::clicked, this, [this] {
        m_grid.sortByFamilyName();
        setPeopleFilterPredicate();
        // The refill has made the first row current, so this brings the newly sorted list back to
        // its top.
        m_peopleTable->scrollTo(m_peopleTable->currentIndex());
    });
    auto* names = new QHBoxLayout;
    names->addWidget(m_search, 1);
    names->addWidget(m_familyName);
    auto* types = new QHBoxLayout;
    types->addWidget(m_typeButton);
    types->addWidget(m_typeLabel);
    types->addSpacing(12);
    types->addWidget(m_not);
    types->addStretch(1);

    m_people = new PeopleListModel(this);
    m_peopleTable = makeTable(QStringLiteral("tv_people"), m_people);
    // Beside it, the events of the person chosen in it.
    m_peopleTable->setAccessibleName(L("PeopleListSaid"));
    m_peopleTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // makeTable stretches the last column; here the first takes the spare width instead, so
    // columns 1 and 2 keep their 130 pixels.
    m_peopleTable->horizontalHeader()->setStretchLastSection(false);
    m_peopleTable->horizontalHeader()->resizeSection(1, 130);
    m_peopleTable->horizontalHeader()->resizeSection(2, 130);
    // The selection model comes into being with setModel, so giving the table another model later
    // would leave this connection on the old one.
    connect(m_peopleTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &EventsReport::showEventsOfSelectedPerson);

    m_events = new PersonEventsModel(this);
    m_eventsTable = makeTable(QStringLiteral("tv_events"), m_events);
    m_eventsTable->setAccessibleName(L("EventsOfSelectedSaid"));
    m_eventsTable->horizontalHeader()->resizeSection(PersonEventsModel::DateColumn, 120);
    m_eventsTable->horizontalHeader()->resizeSection(PersonEventsModel::TypeColumn, 110);
    m_eventsTable->horizontalHeader()->resizeSection(PersonEventsModel::NameColumn, 110);
    QHeaderView* header = m_eventsTable->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(PersonEventsModel::DateColumn, Qt::AscendingOrder);
    header->setSectionsClickable(true);
    // The date is the only sort key. QHeaderView moves its indicator to the section clicked, so
    // after a click on another column it is put back on the date, with the order in force.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        if (section == PersonEventsModel::DateColumn)
            m_events->flipDateOrder();
        header->setSortIndicator(
            PersonEventsModel::DateColumn, m_events->ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_peopleTable);
    split->addWidget(m_eventsTable);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    m_count = new QLabel;
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("progressMessage"));
    m_progress = newSheetProgressBar();
    m_progress->setMaximumWidth(220);
    m_generate = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")), L("GenerateReport"));
    m_generate->setObjectName(QStringLiteral("printReport"));
    m_close = new QPushButton(L("Close"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* b : { m_generate, m_close })
        b->setAutoDefault(false);
    connect(m_generate, &QPushButton::clicked, this, &EventsReport::printReport);
    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });
    auto* status = new QHBoxLayout;
    status->addWidget(m_count);
    status->addWidget(m_message, 1);
    status->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_generate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(types);
    layout->addWidget(split, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    // An unset QSize has a width of -1, so the first sheet opens at 900 by 600.
    resize(g_prevSize.width() > 0 ? g_prevSize : QSize(900, 600));
    setPeopleFilterPredicate();
}

EventsReport::~EventsReport() = default;

QList<FTEvent*> EventsReport::events() const
{
    return m_events->events();
}

void EventsReport::addEventWithType(const QString& tag)
{
    // The type is read back from m_grid and not taken from the argument, so the label tells what
    // the filter holds. A type missing in the dictionary is shown by its own tag, an empty one by
    // the text for "None".
    m_grid.setEventType(tag);
    const QString shown = m_grid.selectedEventSubtype();
    m_typeLabel->setText(shown.isEmpty() ? L("None") : EventTypesVocabulary::dictionary(-1).value(shown, shown));
    setPeopleFilterPredicate();
}

void EventsReport::setPeopleFilterPredicate()
{
    m_people->setPeople(m_grid.shownPeople());
    m_count->setText(QStringLiteral("%1 %2").arg(L("PeopleShown")).arg(m_people->rowCount()));
    // Making row 0 current sends currentRowChanged, which loads that person's events. An empty
    // list has no row to select, so the events are refreshed directly; otherwise those of the
    // person shown before could remain.
    if (m_people->rowCount() > 0)
        m_peopleTable->selectionModel()->setCurrentIndex(
            m_people->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        showEventsOfSelectedPerson();
}

void EventsReport::showEventsOfSelectedPerson()
{
    const QModelIndex current = m_peopleTable->selectionModel()->currentIndex();
    // An invalid index or a row out of range gives a null person.
    m_events->setPerson(current.isValid() ? m_people->people().value(current.row()) : nullptr);
}

void EventsReport::printReport()
{
    m_progress->setValue(0);
    m_message->clear();
    WindowProgress progress(m_message, m_progress);
    QString path;
    // The people passed are those in the table, so the sheet's filters and order decide what the
    // report gets. The message label is cleared afterwards whether or not a file was written; the
    // lines after the return need the path of a finished file.
    const bool written = m_grid.generate(m_people->people(), &path, &progress);
    m_message->clear();
    if (!written)
        return;
    DisplayMsg(QStringLiteral("%1: %2").arg(L("ReportSavedToFile"), path));
    m_progress->setValue(100);
    FileOpener::displayFile(path, QString());
}

void EventsReport::done(int result)
{
    // Kept in a variable of the program and not of the sheet, so the next sheet opens at this size
    // until the program ends.
    g_prevSize = size();
    QDialog::done(result);
}
