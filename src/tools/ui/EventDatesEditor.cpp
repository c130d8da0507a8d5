/*
 * Shows the events in a table whose dates can be edited in place, and reads the GEDCOM date texts
 * of the selected rows again in a chosen order. Each action first ends the edit in the open cell
 * and gives up if that is refused, so sorting and reading work on settled dates. The model holds
 * the rows; the changes themselves are made by EventDatesEditing. The window size is kept in a
 * variable shared by all editors and taken up by the next one opened.
 */
#include "tools/ui/EventDatesEditor.h"

#include "tools/EventDatesEditing.h"
#include "tools/EventDatesModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"
#include "editor/ui/LineEditDateField.h"

#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QSize g_prevSize(0, 0); // none until the first editor closes
constexpr int kFontSize = 12;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

QSize EventDatesEditor::prevSize() { return g_prevSize; }
void EventDatesEditor::setPrevSize(const QSize& size) { g_prevSize = size; }

EventDatesEditor::EventDatesEditor(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("EventDatesEditor"));
    setWindowTitle(L("EventDatesTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(L("EventDatesInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);

    m_model = new EventDatesModel(this);
    m_model->loadEvents(moc);
    m_events = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv_Events"), m_model, true, kFontSize);
    // A quarter of a million rows: every row one line high, measured once.
    m_events->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_events->verticalHeader()->setDefaultSectionSize(m_events->fontMetrics().height() + 6);
    // Decides whether the edit in a cell may end. Only the date column is checked, and a text
    // equal to the stored date passes unchecked, so an odd date from an import does not trap the
    // user who merely opened its cell.
    m_events->shouldEndEditing = [this](const QModelIndex& index, QWidget* editor) {
        if (index.column() != EventDatesModel::DateColumn)
            return true;
        auto* line = qobject_cast<QLineEdit*>(editor);
        const FTEvent* event = m_model->event(index.row());
        if (!line || !event || line->text() == event->date())
            return true;
        LineEditDateField field(line);
        // No person is passed, so the date is checked by itself, whereas EventEditorController
        // passes one for a birth.
        return Dates::validateDateField(field, nullptr);
    };
    const QFontMetrics metrics(m_events->font());
    QHeaderView* header = m_events->horizontalHeader();
    // Column widths come from sample texts measured in the table's font.
    header->resizeSection(EventDatesModel::OwnerColumn, metrics.horizontalAdvance(QStringLiteral("Margaret Elizabeth Ann Smith")));
    header->resizeSection(EventDatesModel::NameColumn, metrics.horizontalAdvance(QStringLiteral("Occupation")) + 16);
    header->resizeSection(EventDatesModel::DateColumn, metrics.horizontalAdvance(QStringLiteral("abt 00 May 0000")) + 16);
    header->resizeSection(EventDatesModel::GedcomDateColumn, metrics.horizontalAdvance(QStringLiteral("ABT 30 SEPT 1900")) + 16);
    layout->addWidget(m_events, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("sortByYearMonthDate"), L("SortByDate"),
        [this] { sortByYearMonthDate(); }, QStringLiteral("view-sort-ascending")));
    buttons->addSpacing(12);
    buttons->addWidget(new QLabel(L("ReadGedcomDateAs")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("interpretDateAsDMY"), L("ReadAsDMY"), [this] { interpretDateAsDMY(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("interpretDateAsMDY"), L("ReadAsMDY"), [this] { interpretDateAsMDY(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("interpretDateAsYMD"), L("ReadAsYMD"), [this] { interpretDateAsYMD(); }));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(900, 560);
    // A width of 0 marks that no size has been remembered, and the default size above stays.
    if (g_prevSize.width() > 0)
        resize(g_prevSize);
}

EventDatesEditor::~EventDatesEditor() = default;

void EventDatesEditor::sortByYearMonthDate()
{
    // Sorting moves the rows, so an open cell has to be settled first; a refused date leaves the
    // order as it was.
    if (!m_events->endEditing())
        return;
    m_model->sortByDate();
    // Read after the sort, so these are the present row numbers; the view then scrolls to the
    // first selected one.
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_events);
    if (!rows.isEmpty())
        m_events->scrollTo(m_model->index(rows.first(), 0));
}

void EventDatesEditor::interpretDateAsDMY() { interpretGedcomDate(EventDatesEditing::DMY); }
void EventDatesEditor::interpretDateAsMDY() { interpretGedcomDate(EventDatesEditing::MDY); }
void EventDatesEditor::interpretDateAsYMD() { interpretGedcomDate(EventDatesEditing::YMD); }

// The mode travels as a plain int, which spares the header the EventDatesEditing include, and is
// cast back below, so callers must pass a value of EventDatesEditing::Mode. The order decides the
// date: 03/04/1900 is 3 April read day first and 4 March read month first.
void EventDatesEditor::interpretGedcomDate(int mode)
{
    if (!m_events->endEditing())
        return;
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_events);
    // With nothing selected the user is told to select events, and no date is touched.
    if (rows.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectEventTryAgain"));
        return;
    }
    QList<FTEvent*> events;
    events.reserve(rows.size());
    for (int row : rows)
        events << m_model->event(row);
    const EventDatesEditing::Outcome outcome
        = EventDatesEditing::interpretGedcomDate(events, EventDatesEditing::Mode(mode));
    // When no date was changed the rows on screen are still right and are not refreshed.
    if (outcome.changed > 0)
        m_model->refreshRows();
}

void EventDatesEditor::done(int result)
{
    if (isVisible()) {
        // Ended before the save, so that an accepted edit in the open cell is saved with the rest.
        // A refused one does not keep the window open.
        m_events->endEditing();
        if (m_moc)
            m_moc->saveMoc();
        // Taken while the window is still visible, and only then, so a window that was never shown
        // does not replace the remembered size.
        g_prevSize = size();
    }
    QDialog::done(result);
}
