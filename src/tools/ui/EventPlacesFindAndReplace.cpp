/*
 * Runs the find and replace sheet for place texts: two text fields feed a PlacesReplacement, and
 * the table shows the places it finds through a PlaceReplacementModel. Typing in the find field
 * changes which rows there are, so the model is reset; typing in the replacement field changes
 * only the second column, so only that column is redrawn. Replacing hands the selected rows to the
 * PlacesReplacement, and after a run the fields and the table go back to their starting state.
 * Closing saves the database and keeps the size for the next window.
 */
#include "tools/ui/EventPlacesFindAndReplace.h"

#include "tools/PlaceReplacementModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {
QSize g_prevSize(0, 0); // none until the first window closes
constexpr int kFontSize = 11;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

QSize EventPlacesFindAndReplace::prevSize() { return g_prevSize; }

void EventPlacesFindAndReplace::setPrevSize(const QSize& size) { g_prevSize = size; }

EventPlacesFindAndReplace::EventPlacesFindAndReplace(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_replacement(moc)
{
    setObjectName(QStringLiteral("EventPlacesFindAndReplace"));
    setWindowTitle(L("EventFindAndReplace"));
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_filterSearchField = ToolsWindowHelpers::makeSearchField(QStringLiteral("filterSearchField"), L("FindPlaceTextPlaceholder"));
    // textChanged is sent for changes made by code as well as for typing, so setting or clearing
    // this field runs findString() too unless its signals are blocked.
    connect(m_filterSearchField, &QLineEdit::textChanged, this, [this](const QString& text) { findString(text); });
    fields->addRow(L("FindPlaceText"), m_filterSearchField);
    m_replacementTextField = new QLineEdit;
    m_replacementTextField->setObjectName(QStringLiteral("replacementTextField"));
    m_replacementTextField->setClearButtonEnabled(true);
    m_replacementTextField->setPlaceholderText(L("ReplacementPlaceholder"));
    connect(m_replacementTextField, &QLineEdit::textChanged, this,
        [this](const QString& text) { replacementTextChanged(text); });
    fields->addRow(L("ReplaceWithLabel"), m_replacementTextField);
    layout->addLayout(fields);

    m_model = new PlaceReplacementModel(m_replacement, this);
    m_tv = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv"), m_model, true, kFontSize);
    m_tv->setAccessibleName(L("PlacesFoundSaid"));
    m_tv->horizontalHeader()->resizeSection(PlaceReplacementModel::PlaceNameColumn, 330);
    layout->addWidget(m_tv, 1);

    auto* bottom = new QHBoxLayout;
    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    bottom->addWidget(m_progressIndicator, 1);
    m_numUpdated = new QLabel;
    m_numUpdated->setObjectName(QStringLiteral("numUpdated"));
    bottom->addWidget(m_numUpdated);
    bottom->addStretch();
    bottom->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("replaceSelectedPlaceNames"),
        L("ReplaceSelectedPlaces"), [this] { replaceSelectedPlaceNames(); }, QStringLiteral("edit-find-replace")));
    bottom->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(bottom);

    SourcesWindowHelpers::usePanelColour(this);
    resize(720, 520);
    // A remembered size wins over the default of 720 by 520; a width of 0 means that nothing has
    // been remembered yet.
    if (g_prevSize.width() > 0)
        resize(g_prevSize);
    m_model->reset();
}

EventPlacesFindAndReplace::~EventPlacesFindAndReplace() = default;

void EventPlacesFindAndReplace::findString(const QString& text)
{
    // The text has to be handed over before the reset, because the table then shows what
    // m_replacement finds for it.
    m_replacement.setFindString(text);
    m_model->reset();
}

void EventPlacesFindAndReplace::replacementTextChanged(const QString& text)
{
    // With 3 rows the signal below covers rows 0 to 2; with none it is not sent, as there would be
    // no last row to name.
    m_replacement.setReplacementString(text);
    // The second column shows what each place becomes as the replacement is typed; the selection stays.
    if (m_model->rowCount() > 0)
        Q_EMIT m_model->dataChanged(m_model->index(0, PlaceReplacementModel::ReplacementPlaceNameColumn),
            m_model->index(m_model->rowCount() - 1, PlaceReplacementModel::ReplacementPlaceNameColumn));
}

void EventPlacesFindAndReplace::selectPlaces(const QStringList& places)
{
    // The loop walks the places found, not the places asked for, so a place the table does not
    // list is passed over: with rows A, B and C and a request for C and X, only row 2 is selected.
    const QSet<QString> wanted(places.begin(), places.end());
    QItemSelection selection;
    const QStringList& found = m_replacement.foundPlaces();
    for (int row = 0; row < found.size(); ++row)
        if (wanted.contains(found[row]))
            selection.select(m_model->index(row, 0), m_model->index(row, PlaceReplacementModel::ColumnCount - 1));
    // One call replaces the whole former selection; when nothing matched, nothing is left
    // selected.
    m_tv->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void EventPlacesFindAndReplace::replaceSelectedPlaceNames()
{
    // Taken as a list of its own before the run, so that deselecting rows on the way does not
    // alter the rows still to be worked through.
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv);
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    m_numUpdated->clear();
    WindowProgress progress(m_numUpdated, m_progressIndicator);
    QItemSelectionModel* selection = m_tv->selectionModel();
    // The first callback takes a row out of the selection, the second brings a row into view. Both
    // go by row number, so the model must not be reset before the run is over.
    const PlacesReplacement::Outcome outcome = m_replacement.replaceSelectedPlaceNames(rows, [this, selection](int row) {
        selection->select(m_model->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }, &progress, [this](int row) { m_tv->scrollTo(m_model->index(row, 0)); });
    // The bar and the label are cleared in either case; a run that did not take place keeps both
    // texts and whatever is still selected.
    m_progressIndicator->hide();
    m_numUpdated->clear();
    if (!outcome.ran)
        return;
    // Every place again, none selected, the find and replacement texts cleared.
    selection->clearSelection();
    // Without the blockers each clear() would call findString() or replacementTextChanged() and
    // refresh the table in between; the one reset() below does it once for both.
    const QSignalBlocker blockFind(m_filterSearchField);
    const QSignalBlocker blockReplacement(m_replacementTextField);
    m_filterSearchField->clear();
    m_replacementTextField->clear();
    m_model->reset();
    m_tv->scrollToTop();
    m_progressIndicator->setValue(0);
}

void EventPlacesFindAndReplace::done(int result)
{
    // QDialog::done() hides the window, so on a second call this test fails, and the database is
    // not saved again nor the size overwritten.
    if (isVisible()) {
        if (FTMoc* moc = m_replacement.moc())
            moc->saveMoc();
        g_prevSize = size();
    }
    QDialog::done(result);
}
