/*
 * Checks the database for doubtful dates and relationships and lets the user act on what is found.
 * The check boxes are copied into m_checks when a run starts, and the sorted result becomes the
 * table model's rows. From then on the notes, focal-person and report actions take their rows from
 * the model, so ticking a box changes nothing until the next run. A listed person can be deleted
 * meanwhile, so the table and the row actions test the person for null and deletion first.
 */
#include "reports/ui/DataValidationReport.h"

#include "reports/ListingReport.h"
#include "reports/ui/PanelSheet.h"

#include "editor/ui/NotesDialog.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/RtfWriter.h"
#include "shell/ui/WindowProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const auto L = ListingReport::label;
}

// The findings: the person with years, and the reason.
class InconsistencyTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset tells the view that its old indexes are void, which also clears the selection:
    // after a run the row actions warn until the user picks a row again.
    void setRows(const QList<Inconsistency>& rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    const QList<Inconsistency>& rows() const { return m_rows; }
    // The notes may have changed what a row shows.
    void refresh()
    {
        // dataChanged repaints the cells and keeps the selection, which a reset would lose. Five
        // rows give the range (0, 0) to (4, 1); an empty list has no such cells, so nothing is
        // sent.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    // The tooltip repeats the cell's text, since the table does not wrap long reasons. A deleted
    // person leaves an empty name, but the row and its reason stay, so row numbers still match
    // m_rows.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        const Inconsistency& row = m_rows[index.row()];
        // A reason names people as the findings were worded (a first name, a parent with years): each name is kept
        // to itself, its stray overrides dropped, as everywhere a name stands beside other text.
        if (index.column() == 1)
            return BidiText::isolated(row.reason());
        const FTPerson* p = row.person();
        return p && !p->isDeleted() ? BidiText::shownNameWithYears(p) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return section == 0 ? L("Person") : L("Reason");
    }

private:
    QList<Inconsistency> m_rows;
};

DataValidationReport::DataValidationReport(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_checks(moc)
{
    setUpPanelSheet(this, L("DataValidationTitle"));
    auto* help = new QLabel(L("DataValidationHelp"));
    help->setWordWrap(true);

    auto* boxes = new QGridLayout;
    // The order is shared with generateReport, which reads m_boxes by index: a key moved here must
    // move there too. Three boxes fill a column, so i = 4 lands in row 1, column 1.
    const char* keys[] = { "CheckBirthDates", "CheckDeathDates", "CheckParentChildRelationships",
        "CheckUnconnectedPeople", "CheckMarriageDates", "CheckPeopleWithNoDates" };
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(L(keys[i]));
        box->setObjectName(QString::fromLatin1(keys[i]));
        box->setChecked(true);
        boxes->addWidget(box, i % 3, i / 3);
        m_boxes << box;
    }
    m_check = new QPushButton(QIcon::fromTheme(QStringLiteral("system-run")), L("RunChecks"));
    m_check->setObjectName(QStringLiteral("checkButton"));
    m_check->setDefault(true);
    boxes->addWidget(m_check, 0, 2, Qt::AlignRight | Qt::AlignTop);
    boxes->setColumnStretch(1, 1);

    // A view does not own its model, so the sheet is made its parent. The model is set before the
    // header is sized, as section 0 exists only once there are columns.
    m_model = new InconsistencyTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("tv"));
    m_table->setAccessibleName(L("DataValidationListSaid"));
    m_table->setModel(m_model);
    setUpPeopleTable(m_table);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->resizeSection(0, 260);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumHeight(280);
    connect(m_table, &QTableView::doubleClicked, this, [this] { promoteToFocalPerson(); });

    m_count = new QLabel;
    m_progress = newSheetProgressBar();
    m_progress->setMaximumWidth(220);
    m_notes = new QPushButton(QIcon::fromTheme(QStringLiteral("accessories-text-editor")), L("EditNotesButton"));
    m_notes->setObjectName(QStringLiteral("notesButton"));
    m_focal = new QPushButton(L("MakeFocalPerson"));
    m_focal->setObjectName(QStringLiteral("focalButton"));
    m_report = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), L("GenerateReport"));
    m_report->setObjectName(QStringLiteral("reportButton"));
    m_close = new QPushButton(L("Close"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    // A dialog's button takes over Enter when it has the focus unless this is off; Enter is kept
    // for Check.
    for (QPushButton* b : { m_notes, m_focal, m_report, m_close })
        b->setAutoDefault(false);
    connect(m_check, &QPushButton::clicked, this, &DataValidationReport::generateReport);
    connect(m_notes, &QPushButton::clicked, this, &DataValidationReport::editNotes);
    connect(m_focal, &QPushButton::clicked, this, &DataValidationReport::promoteToFocalPerson);
    connect(m_report, &QPushButton::clicked, this, &DataValidationReport::printReport);
    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });

    auto* status = new QHBoxLayout;
    status->addWidget(m_count, 1);
    status->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_notes);
    buttons->addWidget(m_focal);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_report);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addLayout(boxes);
    layout->addWidget(m_table, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    resize(760, 560);
}

DataValidationReport::~DataValidationReport() = default;

QList<Inconsistency> DataValidationReport::rows() const
{
    return m_model->rows();
}

void DataValidationReport::generateReport()
{
    m_checks.checkBirthDates = m_boxes[0]->isChecked();
    m_checks.checkDeathDates = m_boxes[1]->isChecked();
    m_checks.checkParentChildRelationships = m_boxes[2]->isChecked();
    m_checks.checkUnconnectedPeople = m_boxes[3]->isChecked();
    m_checks.checkMarriageDates = m_boxes[4]->isChecked();
    m_checks.peopleWithNoBirthAndDeathDates = m_boxes[5]->isChecked();
    WindowProgress progress(nullptr, m_progress);
    // setRows replaces the whole list, so findings of an earlier run do not pile up; a run that
    // finds nothing leaves an empty table and a count of 0.
    m_model->setRows(DataValidation::sorted(m_checks.run(&progress)));
    m_progress->setValue(0);
    m_count->setText(QStringLiteral("%1 %2").arg(L("InconsistenciesFound")).arg(m_model->rowCount()));
}

int DataValidationReport::selectedRow() const
{
    // selectedRows returns just the rows selected in all their columns. The number indexes the
    // model's rows directly, as no sorting proxy stands between view and model.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DataValidationReport::editNotes()
{
    const int row = selectedRow();
    if (row < 0) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    FTPerson* person = m_model->rows()[row].person();
    if (!person || person->isDeleted())
        return;
    NotesDialog dialog;
    dialog.setOwner(person, QStringLiteral("1"), false);
    dialog.present(NotesWindow::Modal, this);
    // Only the display is renewed: the checks are not run again, so a problem solved in the notes
    // stays listed until the next run.
    m_model->refresh();
}

// Also reached by a double click in the table, which acts on the selected row and not on the index
// clicked.
void DataValidationReport::promoteToFocalPerson()
{
    const int row = selectedRow();
    if (row < 0) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    if (FTPerson* person = m_model->rows()[row].person(); person && !person->isDeleted())
        m_moc->setFocalPerson(person);
}

void DataValidationReport::printReport()
{
    // An empty list is turned away before the question about details is asked. The document is
    // handed over only when generate returns true.
    const QList<Inconsistency> rows = m_model->rows();
    if (rows.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("Nothing to print."));
        return;
    }
    const bool details = Alerts::displayYesNoQuery(L("IncludeBDM"), L("IncludeBDMYes"), L("IncludeBDMNo"));
    RtfWriter writer(m_moc);
    WindowProgress progress(nullptr, m_progress);
    if (m_checks.generate(writer, rows, details, &progress))
        writer.handOver();
}
