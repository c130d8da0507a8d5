/*
 * Finds and shows how two people are related, and writes that path as a report. The state lies in
 * m_path, which holds the source and target person: choosing a row sets the target, promoting a
 * person sets the source, and both go through createPath to search again and refill the chain
 * table. Code that selects rows itself does so through selectInTable, whose m_selecting flag keeps
 * the selection handler from starting another search. The filter only narrows the table of people
 * and leaves the path alone.
 */
#include "reports/ui/RelativesReport.h"

#include "reports/ui/PanelSheet.h"
#include "reports/ui/PeopleListModel.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/RelativesHierarchy.h"

#include "model/BidiText.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include "shell/FileOpener.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
// A missing event counts as year 0, which puts people without one ahead of those with a positive
// year.
int yearOf(const FTEvent* event)
{
    return event ? event->year() : 0;
}
// What a reader is told the path's table holds: from whom to whom, whether it is found yet or not.
QString pathSaid(const RelationshipPath& path)
{
    return L("RRPathSaid").arg(BidiText::shownNameOf(path.sourcePerson()), BidiText::shownNameOf(path.targetPerson()));
}
}

// Builds the sheet and its sorted people but searches for nothing yet; the first showEvent
// arranges that. The moc is used at once to fetch the people, so it must not be null.
RelativesReport::RelativesReport(FTMoc* moc, FTPerson* sourcePerson, FTPerson* targetPerson, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_path(sourcePerson, targetPerson)
{
    setUpPanelSheet(this, L("RRWindowTitle"));
    auto* layout = new QVBoxLayout(this);

    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Space for three lines is held from the start, so a message up to that length does not push
    // the tables down.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 3);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_message);
    m_progress = newSheetProgressBar(this);
    m_progress->setFixedSize(160, 10);

    m_chain = new QTableWidget(0, 2, this);
    m_chain->setAccessibleName(pathSaid(m_path));
    m_chain->setHorizontalHeaderLabels({L("RRPathColumn"), L("RRPersonColumn")});
    m_chain->verticalHeader()->hide();
    m_chain->horizontalHeader()->setStretchLastSection(true);
    m_chain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_chain->setSelectionMode(QAbstractItemView::NoSelection);
    m_chain->setColumnWidth(0, 200);
    m_chain->verticalHeader()->setDefaultSectionSize(m_chain->fontMetrics().height() + 8);
    layout->addWidget(m_chain, 2);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(L("RRFamilyNameFilter"), this));
    m_filter = new QLineEdit(this);
    m_filter->setClearButtonEnabled(true);
    connect(m_filter, &QLineEdit::textChanged, this, &RelativesReport::changeFamilyNameFilter);
    filterRow->addWidget(m_filter, 1);
    layout->addLayout(filterRow);

    // The database's people by name, then birth and death year.
    m_sortedPeople = moc->fetch<FTPerson>();
    // The sort keys are read once for each person and kept here, so the many comparisons of the
    // sorts need not go back to the person and its events.
    struct Row {
        FTPerson* person;
        QString name;
        int born, died;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(m_sortedPeople.size()));
    {
        // The inner block ends the walk as soon as the names and years have been copied; the sorts
        // below work on the copies.
        ReleasingWalk walk(*moc);
        for (FTPerson* p : std::as_const(m_sortedPeople)) {
            walk.releasePoint();
            rows.push_back({p, p->name(), yearOf(p->birth()), yearOf(p->death())});
        }
    }
    // The lesser keys are sorted first and the name last. Two people named Anna Berg, born 1850
    // and 1820, are put as 1820, 1850 here and stay so as long as sortByName leaves equal names in
    // their order. The death year decides between equal births.
    std::stable_sort(rows.begin(), rows.end(),
        [](const Row& a, const Row& b) { return a.born != b.born ? a.born < b.born : a.died < b.died; });
    TextMatch::sortByName(rows, [](const Row& r) { return r.name; });
    // There is one row for each fetched person, so the list can be overwritten in place.
    for (size_t i = 0; i < rows.size(); ++i)
        m_sortedPeople[qsizetype(i)] = rows[i].person;

    m_people = new PeopleListModel(this);
    m_people->setPeople(m_sortedPeople);
    m_peopleTable = new QTableView(this);
    // Below the path: the people to choose from.
    m_peopleTable->setAccessibleName(L("PeopleListSaid"));
    // Setting a model gives the view a new selection model, so the connection to selectionChanged
    // has to come after this line.
    m_peopleTable->setModel(m_people);
    m_peopleTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_peopleTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_peopleTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_peopleTable->verticalHeader()->hide();
    m_peopleTable->horizontalHeader()->setStretchLastSection(true);
    m_peopleTable->setColumnWidth(0, 300);
    m_peopleTable->setColumnWidth(1, 160);
    m_peopleTable->setWordWrap(false);
    m_peopleTable->verticalHeader()->setDefaultSectionSize(m_peopleTable->fontMetrics().height() + 8);
    // A row chosen by the user becomes the target and starts a search. Changes made by
    // selectInTable are passed over, since createPath calls it and would otherwise be entered
    // again from within itself. An emptied selection leaves the target as it was.
    connect(m_peopleTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_selecting)
            return;
        if (FTPerson* person = chosenPerson())
            setTargetPerson(person);
    });
    layout->addWidget(m_peopleTable, 3);

    auto* buttons = new QHBoxLayout;
    auto* focal = new QPushButton(QIcon::fromTheme(QStringLiteral("go-home")), L("RRMakeFocal"), this);
    focal->setAutoDefault(false);
    connect(focal, &QPushButton::clicked, this, &RelativesReport::promoteToFocalPerson);
    buttons->addWidget(focal);
    buttons->addSpacing(12);
    buttons->addWidget(m_progress);
    buttons->addStretch();
    auto* close = new QPushButton(L("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    m_print = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")), L("RRWriteReport"), this);
    m_print->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    buttons->addWidget(m_print);
    layout->addLayout(buttons);
    resize(720, 640);
}

RelativesReport::~RelativesReport() = default;

void RelativesReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, but only the first time starts a search by itself.
    if (m_started)
        return;
    // Set before the timer fires, so a second show event within the 200 ms does not queue another
    // search.
    m_started = true;
    // The search starts once the sheet is on the screen.
    QTimer::singleShot(200, this, [this] { createPath(); });
}

QString RelativesReport::message() const
{
    return m_message->text();
}

// The row is looked up in the list the table shows now, which may be filtered, and not in
// m_sortedPeople. The result is null when no row is selected.
FTPerson* RelativesReport::chosenPerson() const
{
    const QModelIndexList rows = m_peopleTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_people->people().value(rows.first().row());
}

// Shows a person as selected without starting a search. A person the filter has hidden is not
// found, indexOf gives -1, and the selection is cleared so that no other person seems chosen.
void RelativesReport::selectInTable(FTPerson* person)
{
    const int row = int(m_people->people().indexOf(person));
    m_selecting = true;
    if (row >= 0) {
        m_peopleTable->selectRow(row);
        m_peopleTable->scrollTo(m_people->index(row, 0));
    } else {
        m_peopleTable->clearSelection();
    }
    m_selecting = false;
}

// Runs the search for the present source and target and brings the whole sheet up to date. The old
// message is cleared first and the new one set last, so it does not stand beside a path it does
// not describe.
void RelativesReport::createPath()
{
    m_message->clear();
    selectInTable(m_path.targetPerson());
    m_path.createPath([this](int percent) {
        m_progress->setValue(percent);
        // The search runs inside this call, and a plain update() would wait for the event loop;
        // repaint() draws the bar at once.
        m_progress->repaint();
    });
    // The target is asked for again after the search, so the selection, the spoken name and the
    // chain all describe the path as it now stands.
    selectInTable(m_path.targetPerson());
    m_chain->setAccessibleName(pathSaid(m_path));
    showChain();
    m_message->setText(m_path.message());
}

// Rewrites the table from the path's links, the relationship on the left and the person on the
// right. Going from 5 links to 3 drops the last two rows; the table owns its items and deletes
// those that setItem replaces. An empty path leaves an empty table.
void RelativesReport::showChain()
{
    const QList<RelativesHierarchy*>& chain = m_path.pathArray();
    m_chain->setRowCount(int(chain.size()));
    for (int i = 0; i < chain.size(); ++i) {
        auto* link = new QTableWidgetItem(chain[i]->relationship());
        link->setForeground(chain[i]->displayColour());
        m_chain->setItem(i, 0, link);
        m_chain->setItem(i, 1, new QTableWidgetItem(BidiText::shownNameWithYears(chain[i]->person())));
    }
}

void RelativesReport::setTargetPerson(FTPerson* person)
{
    m_path.setTargetPerson(person);
    createPath();
}

// Makes the selected person the database's focal person and also the start of the path, while the
// target is left unchanged. A row chosen by hand has already made its person the target, so the
// path then runs from that person to the same one until another row is chosen.
void RelativesReport::promoteToFocalPerson()
{
    FTPerson* person = chosenPerson();
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    m_moc->setFocalPerson(person);
    m_path.setSourcePerson(person);
    createPath();
}

void RelativesReport::changeFamilyNameFilter(const QString& text)
{
    // Read before the list changes, because the model's reset clears the table's selection.
    FTPerson* chosen = chosenPerson();
    const QString part = text.trimmed();
    if (part.isEmpty()) {
        m_people->setPeople(m_sortedPeople);
    } else {
        // Both sides are folded before they are compared, and the part may stand anywhere in the
        // family name: "berg" also keeps Lindberg. Walking m_sortedPeople keeps the matches in
        // sorted order.
        const QString folded = TextMatch::fold(part);
        QList<FTPerson*> kept;
        for (FTPerson* p : std::as_const(m_sortedPeople))
            if (TextMatch::fold(p->familyName()).contains(folded))
                kept.append(p);
        m_people->setPeople(kept);
    }
    // If the chosen person was filtered out nothing is selected, and widening the filter later
    // does not bring the choice back. The path shown stays as it was.
    selectInTable(chosen);
}

// Returns the path of the report written, or an empty string when nobody is selected or no report
// was made. A target hidden by the filter counts as nobody selected, even while its path is on the
// sheet.
QString RelativesReport::print()
{
    FTPerson* person = chosenPerson();
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return {};
    }
    // The report is written from m_path, so a selected person who is not its target has to be
    // searched for first; otherwise the report would be about someone else.
    if (person != m_path.targetPerson())
        setTargetPerson(person);
    const QString path = m_path.writeReport();
    if (!path.isEmpty())
        FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}
