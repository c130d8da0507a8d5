/*
 * Lists the people changed in a chosen number of days and writes their changes to a file.
 * loadPeople is the one place that fills the table: the timer calls it first, after the sheet is
 * shown, and the days field calls it on each new value. It asks m_changes for the people and
 * stores the pointers in the model, from which the report and the focal-person action read. A
 * person deleted while listed keeps its row, shown empty, so that row numbers go on matching the
 * list.
 */
#include "reports/ui/DatabaseChangesReport.h"

#include "reports/ListingReport.h"
#include "reports/ui/PanelSheet.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "platform/AlertStyle.h"
#include "shell/FileOpener.h"
#include "shell/ui/WindowProgress.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const auto L = ListingReport::label;

// The size of the last sheet closed, for the next one while the program runs.
QSize g_prevSize;
}

// The people changed: name with years, and the moment of the latest change.
class ChangedPeopleModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPeople(const QList<FTPerson*>& people)
    {
        beginResetModel();
        m_people = people;
        endResetModel();
    }
    const QList<FTPerson*>& people() const { return m_people; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_people.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_people.size() || role != Qt::DisplayRole)
            return {};
        const FTPerson* p = m_people[index.row()];
        if (p->isDeleted())
            return {};
        if (index.column() == 0)
            return BidiText::shownNameWithYears(p);
        return QLocale().toString(p->latestChangeDate().toLocalTime(), QLocale::ShortFormat);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return section == 0 ? L("Name") : L("LatestChange");
    }

private:
    QList<FTPerson*> m_people;
};

DatabaseChangesReport::DatabaseChangesReport(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_changes(moc)
{
    setUpPanelSheet(this, L("DatabaseChangesTitle"));

    m_days = new QSpinBox;
    m_days->setObjectName(QStringLiteral("daysLimit"));
    m_days->setRange(1, 36500);
    // Set before the connection below, so the constructor does not load the list; the first load
    // is left to the timer.
    m_days->setValue(1);
    // With tracking on, typing 30 would load the list for 3 and then for 30. With it off, typed
    // text counts once Enter is pressed or the field loses the focus.
    m_days->setKeyboardTracking(false);
    connect(m_days, &QSpinBox::valueChanged, this, [this] { loadPeople(); });
    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel(L("ChangesInTheLast")));
    days->addWidget(m_days);
    days->addWidget(new QLabel(L("DaysLabel")));
    days->addStretch(1);

    m_model = new ChangedPeopleModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("tv"));
    m_table->setAccessibleName(L("ChangedPeopleSaid"));
    m_table->setModel(m_model);
    setUpPeopleTable(m_table);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(m_table, &QTableView::doubleClicked, this, [this] { promoteToFocalPerson(); });

    m_count = new QLabel;
    m_progress = newSheetProgressBar();
    m_progress->setMaximumWidth(220);
    m_focal = new QPushButton(L("MakeFocalPerson"));
    m_focal->setObjectName(QStringLiteral("focalButton"));
    m_generate = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save")), L("GenerateReport"));
    m_generate->setObjectName(QStringLiteral("generateButton"));
    m_close = new QPushButton(L("Close"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    // None of these buttons takes Enter, so ending a number with it in the days field does not
    // also close the sheet or write the report.
    for (QPushButton* b : { m_focal, m_generate, m_close })
        b->setAutoDefault(false);
    connect(m_focal, &QPushButton::clicked, this, &DatabaseChangesReport::promoteToFocalPerson);
    connect(m_generate, &QPushButton::clicked, this, &DatabaseChangesReport::generateReport);
    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("loadTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &DatabaseChangesReport::loadPeople);

    auto* status = new QHBoxLayout;
    status->addWidget(m_count, 1);
    status->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_focal);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_generate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(days);
    layout->addWidget(m_table, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    // Before a sheet has been closed g_prevSize is a default QSize, whose width is -1, so 560 by
    // 480 is used.
    resize(g_prevSize.width() > 100 ? g_prevSize : QSize(560, 480));
}

DatabaseChangesReport::~DatabaseChangesReport() = default;

void DatabaseChangesReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes again when a hidden sheet returns; the flag keeps that from starting
    // another load, which would reset the table and its selection.
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        m_timer->start();
    }
}

QDateTime DatabaseChangesReport::now() const
{
    // Unless setNow fixed it, the moment is read afresh at each call, so a report written later
    // counts back from a later moment than the list did.
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

QList<FTPerson*> DatabaseChangesReport::people() const
{
    return m_model->people();
}

void DatabaseChangesReport::loadPeople()
{
    // A change of days within the first second loads at once, and the waiting timer would then
    // load a second time.
    m_timer->stop();
    // A range of 0 to 0 turns the bar into a busy indicator. repaint draws it immediately, since
    // the search below holds up the event loop and an ordinary update would wait until it is over.
    m_progress->setRange(0, 0);
    m_progress->repaint();
    m_model->setPeople(m_changes.changedWithin(m_days->value(), now()));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // Said in the window: a box would stand in front of it as it opens, and again at each change of the days.
    m_count->setText(m_model->rowCount() == 0
            ? DatabaseChanges::noChangesMessage(m_days->value())
            : QStringLiteral("%1 %2").arg(L("ChangedPeople")).arg(m_model->rowCount()));
}

// interpretText commits the typed text: with 7 typed over 1 the value becomes 7, valueChanged runs
// loadPeople, and so the list read below is already the one for 7 days.
void DatabaseChangesReport::generateReport()
{
    // A number still being typed counts.
    m_days->interpretText();
    WindowProgress progress(nullptr, m_progress);
    QString path;
    if (m_changes.writeReport(m_model->people(), m_days->value(), now(), &path, &progress))
        FileOpener::displayFile(path, QString());
}

void DatabaseChangesReport::promoteToFocalPerson()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    if (FTPerson* p = m_model->people().value(rows.first().row()); p && !p->isDeleted())
        m_moc->setFocalPerson(p);
}

void DatabaseChangesReport::done(int result)
{
    // Close, Escape and the window's own close button end here, as QDialog routes them through
    // done.
    g_prevSize = size();
    QDialog::done(result);
}
