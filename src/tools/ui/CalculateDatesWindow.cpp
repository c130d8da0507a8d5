/*
 * Lists the events that birth or death dates can be worked out from and fills the dates when the
 * button is pressed. The constructor asks the calculation for the events once and hands them to a
 * table model; createDates() then runs the calculation, shows its message and has the same rows
 * read again. The kind given to the constructor selects both the calculation and the texts.
 * Closing goes through done(), which saves the database first.
 */
#include "tools/ui/CalculateDatesWindow.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 12;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

// The events the dates may come from: the person, the event and its date.
class CalculateDatesWindow::Candidates : public QAbstractTableModel {
public:
    Candidates(const QList<FTEvent*>& events, QObject* parent)
        : QAbstractTableModel(parent)
        , m_events(events)
    {
    }
    void refresh()
    {
        // Only cell contents change, never the number of rows, so dataChanged is enough. Three
        // events give the range (0,0) to (2,2); an empty list has no valid corner to name and is
        // passed over.
        if (!m_events.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_events.size()) - 1, 2));
    }
    // A table's cells have no children, so a valid parent has zero rows and, below, zero columns.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_events.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // value() gives null for a row out of range. A deleted event keeps its row but shows blank
        // cells, so its person and date are not asked for.
        const FTEvent* e = m_events.value(index.row());
        if (!e || e->isDeleted() || role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return BidiText::shownNameWithYears(e->person());
        case 1:
            return e->name();
        default:
            return ShownDates::of(e);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return section == 0 ? L("EventOwner") : section == 1 ? L("Event") : L("Date");
    }

private:
    QList<FTEvent*> m_events;
};

CalculateDatesWindow::CalculateDatesWindow(FTMoc* moc, DatesCalculation::Kind kind, QWidget* parent)
    : QDialog(parent)
    , m_calculation(moc, kind)
{
    const bool births = kind == DatesCalculation::Births;
    setObjectName(births ? QStringLiteral("CalculateBirthDates") : QStringLiteral("CalculateDeathDates"));
    setWindowTitle(births ? L("CalculateBirthDatesTitle") : L("CalculateDeathDatesTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(births ? L("CalculateBirthDatesInfo") : L("CalculateDeathDatesInfo"));
    info->setObjectName(QStringLiteral("info"));
    info->setWordWrap(true);
    layout->addWidget(info);

    // The window owns the model as its parent; the model holds the event pointers without owning
    // them.
    m_candidates = new Candidates(m_calculation.createEventsArray(), this);
    m_table = SourcesWindowHelpers::makeListTable(QStringLiteral("eventsArray"), m_candidates, false, kFontSize);
    // Widths are measured from long sample texts in the table's own font, so they follow the font;
    // the last column, the date, takes the rest.
    m_table->horizontalHeader()->resizeSection(
        0, m_table->fontMetrics().horizontalAdvance(QStringLiteral("Margaret Elizabeth Ann Smith (1800 - 1880)")));
    m_table->horizontalHeader()->resizeSection(1, m_table->fontMetrics().horizontalAdvance(QStringLiteral("Christening")) + 24);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    m_progress = WindowProgress::runningBar(QStringLiteral("progressIndicator"));
    layout->addWidget(m_progress);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("progressMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    m_calculate = SourcesWindowHelpers::makeButton(
        QStringLiteral("createDates"), L("CalculateDatesButton"), [this] { createDates(); });
    // Decided once, here: createDates() leaves the button enabled, so the calculation can be run
    // again.
    m_calculate->setEnabled(!m_calculation.events().isEmpty());
    // Said here, where the empty list is: an alert before the window would leave the user facing an empty window.
    if (m_calculation.events().isEmpty())
        m_message->setText(births ? L("CalculateBirthDatesNone") : L("CalculateDeathDatesNone"));
    buttons->addWidget(m_calculate);
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(640, 460);
}

CalculateDatesWindow::~CalculateDatesWindow() = default;

DatesCalculation::Outcome CalculateDatesWindow::createDates()
{
    WindowProgress progress(nullptr, m_progress);
    const DatesCalculation::Outcome outcome = m_calculation.createDates(&progress);
    m_message->setText(m_calculation.progressMessage());
    // The model reads each event afresh in data(), so a redraw is all it takes to show changed
    // dates.
    m_candidates->refresh();
    return outcome;
}

void CalculateDatesWindow::done(int result)
{
    // QDialog::done() hides the window, so visibility has to be tested before it; a second call
    // then finds the window hidden and does not save again. Saving first also means that whatever
    // is connected to finished() runs after the save.
    if (isVisible())
        if (FTMoc* moc = m_calculation.moc())
            moc->saveMoc();
    QDialog::done(result);
}
