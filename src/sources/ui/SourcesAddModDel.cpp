/*
 * Runs the window that lists the sources and lets them be edited, merged, numbered, deleted and
 * made active, beside a table of where the current one is used. The selection drives the rest:
 * reselect() and the table's own signal lead to selectionDidChange(), which commits the edits of
 * the sources shown so far, then fills the where-used table and the fields anew. An edited field
 * is only marked dirty at first; commitField() later writes it to all the sources in
 * m_shownSources. m_loading is up while the code itself changes the list, the selection or the
 * fields, so that their signals are not taken for the user's. Work on the stored sources goes
 * through SourceCatalogue, after which the list is refreshed and the selection set again.
 */
#include "sources/ui/SourcesAddModDel.h"

#include "sources/SourceCatalogue.h"
#include "sources/SourceListModel.h"
#include "sources/SourceTypeAssignment.h"
#include "sources/WhereUsedModel.h"
#include "sources/ui/MergeTwoSources.h"
#include "sources/ui/ReviewSourceReferences.h"
#include "sources/ui/SelectSourceNotesLabelsButton.h"
#include "sources/ui/SourceNotes.h"
#include "sources/ui/SourcesWindowHelpers.h"
#include "sources/ui/WhereUsedTableView.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "shell/Alerts.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using SourcesWindowHelpers::makeButton;
using SourcesWindowHelpers::makeHelpButton;

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
QString LH(const QString& key)
{
    return LocalizedHelpString(key);
}

constexpr int kFontSize = 11;
// The largest share of the split view that a remembered value may give the where-used table; the
// notes keep at least the other 5 percent.
constexpr double kMaxSplitViewPercent = 0.95;
// A where-used table with more rows than this shows the busy indicator while it is sorted; exactly
// 1000 rows do not.
constexpr int kBusyRowCount = 1000;

// The where-used table's share of the split view's width, as a fraction, kept from one window to
// the next while the program runs. 0 means that none has been remembered.
double g_splitViewPercent = 0;
// A static inside the function exists by the time it is first set or asked for, whatever the order
// in which other files' statics are built. The factory is empty until one is set, and the window
// then has no picture well.
SourcesAddModDel::PictureWellFactory& pictureWellFactory()
{
    static SourcesAddModDel::PictureWellFactory factory;
    return factory;
}

// Column widths that leave room for each header's title (bold in some styles) and its sort arrow.
void sizeColumns(QTableView* table, std::initializer_list<std::pair<int, int>> widths)
{
    QHeaderView* header = table->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const auto& [column, width] : widths) {
        const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
        // The wider of the wanted width and the bold title plus 28 pixels wins: a column of 60
        // whose title takes 50 becomes 78 wide.
        header->resizeSection(column, std::max(width, metrics.horizontalAdvance(title) + 28));
    }
}

// The ordering of a table's header: a click on the sorted column turns the order round.
Qt::SortOrder nextOrder(QHeaderView* header, int column)
{
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        return header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    return Qt::AscendingOrder;
}
}

const QString SourcesAddModDel::kFrameName = QStringLiteral("SourcesAddEditFrame");
const QString SourcesAddModDel::kTableName = QStringLiteral("SourcesAmdTable");

double SourcesAddModDel::splitViewPercent()
{
    return g_splitViewPercent;
}

void SourcesAddModDel::setSplitViewPercent(double percent)
{
    g_splitViewPercent = percent;
}

// buildWindow() asks for the factory once per window, so a factory set here reaches only the
// windows built after it.
void SourcesAddModDel::setPictureWellFactory(PictureWellFactory factory)
{
    pictureWellFactory() = std::move(factory);
}

// The order of the steps matters. The keys come before buildWindow(), which names the line edits
// after them, and the two models before the tables that show them. The stored frame and columns
// are restored over the defaults of the built window, so they win when there are any.
SourcesAddModDel::SourcesAddModDel(FTMoc* moc, FTSource* source, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_currentSource(source)
{
    setObjectName(QStringLiteral("SourcesAddModDel"));
    setWindowTitle(L("SourcesEditorTitle"));
    // Must stand in the order of FieldIndex, since the index of a field picks its key here. The
    // same keys read and write the values of a source.
    static const char* const keys[FieldCount]
        = { "numericId", "type", "title", "abbreviatedTitle", "author", "publisher", "date", "location", "notes" };
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i].key = QString::fromLatin1(keys[i]);
    m_sources = new SourceListModel(moc, this);
    m_whereUsed = new WhereUsedModel(this);
    buildWindow();

    // Done before refillTypes() and loadSources() below read the sources, so that the window
    // starts from the corrected types.
    SourceTypeAssignment::correctSourceTypesWithTrailingSpaces(moc);
    UserDefaults& defaults = UserDefaults::standard();
    resize(1040, 780);
    if (const QString frame = defaults.stringForKey(kFrameName); !frame.isEmpty())
        restoreGeometry(QByteArray::fromBase64(frame.toLatin1()));
    if (const QString columns = defaults.stringForKey(kTableName); !columns.isEmpty())
        m_tv->horizontalHeader()->restoreState(QByteArray::fromBase64(columns.toLatin1()));
    m_sortProgressIndicator->hide();
    activeSourceDidChange();
    SourcesWindowHelpers::usePanelColour(this);

    m_sources->setFont(m_tv->font());

    refillTypes();
    m_sources->sortByNumber();
    // restoreState() has also brought back the sort arrow of an earlier window, while the list has
    // just been sorted by number; the arrow must be set after both.
    m_tv->horizontalHeader()->setSortIndicator(SourceListModel::NumberColumn, Qt::AscendingOrder);
    loadSources();
    createSearchFieldFilterMenu();
    applySplitViewPercent();
}

// Reads the list, the fields and the active source anew from what is stored. The filters are
// cleared on the way, and the selection is the one loadSources() makes.
void SourcesAddModDel::showStored()
{
    loadSources();
    showSelection();
    activeSourceDidChange();
}

SourcesAddModDel::~SourcesAddModDel() = default;

// Gives null for the number, type and notes as well as for an unknown key, because only the plain
// text fields have a line edit in m_lineFields.
QLineEdit* SourcesAddModDel::field(const QString& key) const
{
    for (int i = 0; i < FieldCount; ++i)
        if (m_fields[i].key == key)
            return m_lineFields[i];
    return nullptr;
}

// ---- The window ----------------------------------------------------------------------------------------------

void SourcesAddModDel::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumWidth(320);
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { changeSearchField(); });
    top->addWidget(m_searchField);
    top->addStretch();
    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    top->addWidget(m_countLabel);
    layout->addLayout(top);

    m_tv = SourcesWindowHelpers::makeListTable(QStringLiteral("tv"), m_sources, true, kFontSize);
    m_tv->setAccessibleName(L("SourcesListSaid"));
    // Rows 1.5 times the text size, and never lower than the text.
    m_tv->verticalHeader()->setDefaultSectionSize(std::max(int(1.5 * kFontSize), m_tv->fontMetrics().height() + 2));
    QHeaderView* header = m_tv->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    sizeColumns(m_tv,
        { { SourceListModel::NumberColumn, 60 }, { SourceListModel::TypeColumn, 150 },
            { SourceListModel::TitleColumn, 360 }, { SourceListModel::ShortTitleColumn, 140 },
            { SourceListModel::AuthorColumn, 150 }, { SourceListModel::CitationsColumn, 70 } });
    header->setSectionResizeMode(SourceListModel::TitleColumn, QHeaderView::Stretch);
    // The press comes before the click: the edits are committed as the mouse goes down, so the
    // sort that follows on release already orders by the new values.
    connect(header, &QHeaderView::sectionPressed, this,
        [this](int column) { mouseDownInHeaderOfTableColumn(m_tv, column); });
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        const Qt::SortOrder order = nextOrder(header, column);
        // The selection is kept as sources and not as rows, because the sort moves the rows.
        const QList<FTSource*> keep = selectedSources();
        m_loading = true;
        m_sources->sort(column, order);
        m_loading = false;
        header->setSortIndicator(column, order);
        reselect(keep);
    });
    // Giving the table another model would replace its selection model and lose this connection.
    // Code that changes the list with m_loading up ends in reselect(), which calls
    // selectionDidChange() itself.
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_loading)
            selectionDidChange();
    });
    layout->addWidget(m_tv, 3);

    m_listButtons = new QHBoxLayout;
    auto* add = makeButton(
        QStringLiteral("addSource"), L("SourcesAddButton"), [this] { addSource(); }, QStringLiteral("list-add"));
    auto* remove = makeButton(
        QStringLiteral("deleteSource"), L("SourcesDeleteButton"), [this] { deleteSource(); },
        QStringLiteral("list-remove"));
    auto* merge = makeButton(
        QStringLiteral("mergeAllEqualSources"), L("SourcesMergeEqualButton"), [this] { mergeAllEqualSources(); });
    auto* mergeTwo = makeButton(
        QStringLiteral("mergeTwoSources"), L("SourcesMergeTwoButton"), [this] { mergeTwoSources(); });
    mergeTwo->setToolTip(L("SourcesMergeTwoTip"));
    auto* references = makeButton(QStringLiteral("displayDetailedReferences"), L("SourcesDetailedRefsButton"),
        [this] { displayDetailedReferences(); });
    auto* renumber = makeButton(QStringLiteral("renumberAll"), L("SourcesRenumberButton"), [this] { renumberAll(); });
    auto* reset = makeButton(
        QStringLiteral("resetMaxSourceId"), L("SourcesResetCounterButton"), [this] { resetMaxSourceId(); });
    auto* types = makeButton(QStringLiteral("autoPopulateSourceTypes"), L("SourcesAssignTypesButton"),
        [this] { autoPopulateSourceTypes(); });
    auto* typesHelp = makeHelpButton(
        QStringLiteral("helpForSourceTypes"), [this] { helpForSourceTypes(); }, L("HelpSourceTypesSaid"));
    for (QWidget* w : std::initializer_list<QWidget*> { add, remove })
        m_listButtons->addWidget(w);
    m_listButtons->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*> { merge, mergeTwo, renumber, reset, types, typesHelp })
        m_listButtons->addWidget(w);
    m_listButtons->addSpacing(16);
    m_listButtons->addWidget(references);
    m_listButtons->addStretch();
    layout->addLayout(m_listButtons);

    auto* middle = new QHBoxLayout;
    middle->addWidget(buildFields(), 1);
    // The factory is called while the window is half built: the list and the fields exist, the
    // split view and the notes do not, so it must not reach for those. It may give null for no
    // well.
    if (const PictureWellFactory& factory = pictureWellFactory())
        if (QWidget* well = factory(*this))
            middle->addWidget(well);
    layout->addLayout(middle);

    layout->addWidget(buildSplitView(), 2);

    // The notes' commands sit under the split view, so that the notes can be narrowed to a sliver.
    auto* notesButtons = new QHBoxLayout;
    auto* define = makeButton(
        QStringLiteral("defineNotesFormat"), L("SourcesDefineFormatButton"), [this] { defineNotesFormat(); });
    auto* append = makeButton(
        QStringLiteral("appendNotesFormat"), L("SourcesAppendFormatButton"), [this] { appendNotesFormat(); });
    auto* formatHelp = makeHelpButton(
        QStringLiteral("helpForNotesFormat"), [this] { helpForNotesFormat(); }, L("HelpNotesFormatSaid"));
    auto* window
        = makeButton(QStringLiteral("editSourceNotes"), L("SourcesNotesWindowButton"), [this] { editSourceNotes(); });
    auto* toTitle = makeButton(
        QStringLiteral("moveNotesToTitleField"), L("SourcesNotesToTitleButton"), [this] { moveNotesToTitleField(); });
    notesButtons->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*> { window, toTitle })
        notesButtons->addWidget(w);
    notesButtons->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*> { define, append, formatHelp })
        notesButtons->addWidget(w);
    layout->addLayout(notesButtons);

    auto* bottom = new QHBoxLayout;
    auto* activate = makeButton(
        QStringLiteral("setAsActiveSource"), L("SourcesSetActiveButton"), [this] { setAsActiveSource(); },
        QStringLiteral("starred"));
    m_deactivateButton = makeButton(
        QStringLiteral("deactivateActiveSource"), L("SourcesDeactivateButton"), [this] { deactivateActiveSource(); },
        QStringLiteral("non-starred"));
    auto* activeHelp
        = makeHelpButton(QStringLiteral("helpForActiveSourcePanel"), [this] { helpForActiveSourcePanel(); },
            L("HelpActiveSourceSaid"));
    auto* close = makeButton(QStringLiteral("close"), L("Close"), [this] { closeSheet(); });
    bottom->addWidget(activate);
    bottom->addWidget(m_deactivateButton);
    bottom->addWidget(activeHelp);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

QWidget* SourcesAddModDel::buildFields()
{
    auto* box = new QGroupBox(L("SourcesFieldsTitle"));
    auto* grid = new QGridLayout(box);
    auto label = [](const char* key) {
        auto* l = new QLabel(L(key));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    m_sourceNumber = new QLineEdit;
    m_sourceNumber->setObjectName(QStringLiteral("sourceNumber"));
    m_sourceNumber->setMaximumWidth(90);
    m_sourceNumber->setAlignment(Qt::AlignRight);
    // textEdited reports typing but not setText(), so showing another source does not mark the
    // number as edited. editingFinished also comes when nothing was typed; commitNumber() then
    // returns at once.
    connect(m_sourceNumber, &QLineEdit::textEdited, this, [this] { fieldEdited(NumberField); });
    connect(m_sourceNumber, &QLineEdit::editingFinished, this, [this] { commitNumber(); });

    m_typesComboBox = new QComboBox;
    m_typesComboBox->setObjectName(QStringLiteral("typesComboBox"));
    m_typesComboBox->setEditable(true);
    // Return must not add the typed text to the list, which refillTypes() alone fills from the
    // stored types.
    m_typesComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_typesComboBox->setMaxVisibleItems(20);
    // The width follows the 20 characters set below and not the longest type, so a long type
    // cannot push the other fields aside.
    m_typesComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_typesComboBox->setMinimumContentsLength(20);
    connect(m_typesComboBox->lineEdit(), &QLineEdit::textEdited, this, [this] { fieldEdited(TypeField); });
    connect(m_typesComboBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { commitField(TypeField); });
    // A choice from the list sends no textEdited, so it is marked and committed here. When the
    // user declines to change several sources, fieldEdited() has already put the old text back and
    // nothing is committed.
    connect(m_typesComboBox, &QComboBox::activated, this, [this] {
        if (fieldEdited(TypeField))
            commitField(TypeField);
    });

    grid->addWidget(label("SourceLabelNumber"), 0, 0);
    grid->addWidget(m_sourceNumber, 0, 1);
    grid->addWidget(label("SourceLabelType"), 0, 2);
    grid->addWidget(m_typesComboBox, 0, 3, 1, 3);

    // Places a field in the grid: the label at row and column, the edit in the column after it,
    // across span columns. The title, at column 0 with a span of 5, takes columns 1 to 5.
    struct Line {
        FieldIndex index;
        const char* label;
        int row, column, span;
    };
    const Line lines[]
        = { { TitleField, "SourceLabelTitle", 1, 0, 5 }, { ShortTitleField, "SourceLabelShortTitle", 2, 0, 1 },
              { AuthorField, "SourceLabelAuthor", 2, 2, 3 }, { PublisherField, "SourceLabelPublisher", 3, 0, 1 },
              { DateField, "SourceLabelDate", 3, 2, 1 }, { LocationField, "SourceLabelLocation", 3, 4, 1 } };
    for (const Line& line : lines) {
        auto* edit = new QLineEdit;
        edit->setObjectName(m_fields[line.index].key);
        // The lambdas outlive this loop and the local array, so they capture their own copy of the
        // index.
        const FieldIndex index = line.index;
        connect(edit, &QLineEdit::textEdited, this, [this, index] { fieldEdited(index); });
        connect(edit, &QLineEdit::editingFinished, this, [this, index] { commitField(index); });
        m_lineFields[index] = edit;
        grid->addWidget(label(line.label), line.row, line.column);
        grid->addWidget(edit, line.row, line.column + 1, 1, line.span);
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    return box;
}

QWidget* SourcesAddModDel::buildSplitView()
{
    m_splitView = new QSplitter(Qt::Horizontal);
    m_splitView->setObjectName(QStringLiteral("splitView"));
    // A side dragged small stops at its minimum width, set below, and does not snap shut.
    m_splitView->setChildrenCollapsible(false);

    auto* usedBox = new QGroupBox(L("WhereUsedTitle"));
    auto* used = new QVBoxLayout(usedBox);
    auto* usedTop = new QHBoxLayout;
    m_pageRefSearchField = new QLineEdit;
    m_pageRefSearchField->setObjectName(QStringLiteral("pageRefSearchField"));
    m_pageRefSearchField->setPlaceholderText(L("WhereUsedPageRefFilter"));
    m_pageRefSearchField->setClearButtonEnabled(true);
    m_pageRefSearchField->addAction(themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    connect(m_pageRefSearchField, &QLineEdit::textChanged, this, [this](const QString& t) { changePageRefFilter(t); });
    usedTop->addWidget(m_pageRefSearchField, 1);
    m_sortProgressIndicator = new QProgressBar;
    m_sortProgressIndicator->setObjectName(QStringLiteral("sortProgressIndicator"));
    m_sortProgressIndicator->setRange(0, 0); // busy, without a share
    m_sortProgressIndicator->setTextVisible(false);
    m_sortProgressIndicator->setMaximumWidth(80);
    usedTop->addWidget(m_sortProgressIndicator);
    used->addLayout(usedTop);

    m_whereUsedTable = new WhereUsedTableView(this);
    // The model must be set before sizeColumns(), which reads the column titles from it, and
    // before the resize mode of a single column can be set.
    m_whereUsedTable->setModel(m_whereUsed);
    SetFontSize(m_whereUsedTable, kFontSize);
    m_whereUsedTable->verticalHeader()->setDefaultSectionSize(
        std::max(int(1.3 * kFontSize), m_whereUsedTable->fontMetrics().height() + 2));
    QHeaderView* header = m_whereUsedTable->horizontalHeader();
    sizeColumns(m_whereUsedTable, { { WhereUsedModel::PageRefColumn, 110 }, { WhereUsedModel::TopicColumn, 110 } });
    header->setStretchLastSection(false);
    header->setSectionResizeMode(WhereUsedModel::WhereUsedColumn, QHeaderView::Stretch);
    connect(header, &QHeaderView::sectionPressed, this,
        [this](int column) { mouseDownInHeaderOfTableColumn(m_whereUsedTable, column); });
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        const Qt::SortOrder order = nextOrder(header, column);
        m_whereUsed->sort(column, order);
        header->setSortIndicator(column, order);
        didClickTableColumn(column);
    });
    used->addWidget(m_whereUsedTable);
    m_splitView->addWidget(usedBox);

    auto* notesBox = new QGroupBox(L("SourceNotesTitle"));
    auto* notes = new QVBoxLayout(notesBox);
    auto* notesTop = new QHBoxLayout;
    m_labelsButton = new SelectSourceNotesLabelsButton;
    m_labelsButton->setDelegate(this);
    notesTop->addWidget(m_labelsButton);
    notesTop->addStretch();
    notes->addLayout(notesTop);
    m_sourceNotesTextView = new QTextEdit;
    m_sourceNotesTextView->setObjectName(QStringLiteral("sourceNotesTextView"));
    m_sourceNotesTextView->setAccessibleName(L("SourceNotesSaid"));
    // The notes are read and stored as plain text, so pasted formatting is dropped at once instead
    // of vanishing later.
    m_sourceNotesTextView->setAcceptRichText(false);
    // Notes as every notes field takes them: Tab goes on to the next control.
    m_sourceNotesTextView->setTabChangesFocus(true);
    // A QTextEdit has no editingFinished signal; eventFilter() commits the notes when the view
    // loses the focus.
    m_sourceNotesTextView->installEventFilter(this);
    // Unlike textEdited, textChanged also comes when code sets the text. Code that only shows
    // notes must therefore have m_loading up, or the shown text would count as an edit.
    connect(m_sourceNotesTextView, &QTextEdit::textChanged, this, [this] { fieldEdited(NotesField); });
    notes->addWidget(m_sourceNotesTextView);
    m_splitView->addWidget(notesBox);
    // Either side may be narrowed to a sliver (the share kept for the where-used table goes up to 95 percent).
    usedBox->setMinimumWidth(40);
    notesBox->setMinimumWidth(40);
    // Equal halves, which stay unless applySplitViewPercent() has a remembered share to put in
    // their place.
    m_splitView->setSizes({ 500, 500 });
    return m_splitView;
}

void SourcesAddModDel::applySplitViewPercent()
{
    if (g_splitViewPercent <= 0)
        return;
    g_splitViewPercent = std::min(g_splitViewPercent, kMaxSplitViewPercent);
    constexpr int kWhole = 10000; // shares: the splitter scales them to its width
    // A share of 0.3 gives 3000 and 7000; a remembered 0.98 has been cut to 0.95 above and gives
    // 9500 and 500.
    const int used = int(std::lround(g_splitViewPercent * kWhole));
    m_splitView->setSizes({ used, kWhole - used });
}

// ---- The list and the selection ------------------------------------------------------------------------------

namespace {
// Without the textChanged signal, changeSearchField() and changePageRefFilter() do not run in the
// middle of the caller's work, where the first would also change the selection.
void emptySilently(QLineEdit* field)
{
    const QSignalBlocker quiet(field);
    field->clear();
}
}

// Leaves the selection to the caller: the table's selection changes go unheard while m_loading is
// up, so a caller has to finish with reselect().
void SourcesAddModDel::clearFilters()
{
    emptySilently(m_searchField);
    emptySilently(m_pageRefSearchField);
    m_whereUsed->setPageRefFilter(QString());
    m_loading = true;
    m_sources->clearFilter();
    m_loading = false;
}

void SourcesAddModDel::loadSources()
{
    clearFilters();
    m_loading = true;
    m_sources->loadSources();
    m_loading = false;
    // The source the window was opened with is selected when the list holds it, else the first
    // row. mid(0, 1) of an empty list is an empty list, so without sources nothing is selected and
    // nothing fails.
    if (m_currentSource && m_sources->rowOfSource(m_currentSource) >= 0)
        reselect({ m_currentSource });
    else
        reselect(m_sources->arrangedObjects().mid(0, 1));
}

// The first of several selected sources stands for them where only one can be used, as in the
// where-used table. Null when nothing is selected.
FTSource* SourcesAddModDel::currentSource() const
{
    const QList<FTSource*> selected = selectedSources();
    return selected.isEmpty() ? nullptr : selected.first();
}

QList<FTSource*> SourcesAddModDel::selectedSources() const
{
    return SourcesWindowHelpers::selectedSources(m_tv, m_sources);
}

// Selects one source from outside the list, or nothing for null. A source hidden by a filter has
// no row to select, so the filters are dropped, but only in that case.
void SourcesAddModDel::selectSource(FTSource* source)
{
    endEditing();
    if (source && m_sources->rowOfSource(source) < 0)
        clearFilters();
    reselect(source ? QList<FTSource*> { source } : QList<FTSource*> {});
}

// Selects the given sources in one step, passing over those that have no row. selectionDidChange()
// then runs once, even when the selection came out empty or the same as before; callers rely on
// that to refresh the fields and the count.
void SourcesAddModDel::reselect(const QList<FTSource*>& sources)
{
    m_loading = true;
    QItemSelection selection;
    int first = -1;
    for (const FTSource* s : sources) {
        const int row = m_sources->rowOfSource(s);
        if (row < 0)
            continue;
        // The range spans all the columns because selectedRows(), which deleteSource() asks,
        // counts only rows selected in full.
        selection.select(m_sources->index(row, 0), m_sources->index(row, SourceListModel::ColumnCount - 1));
        if (first < 0)
            first = row;
    }
    QItemSelectionModel* model = m_tv->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        // NoUpdate moves the current row for the keyboard without touching the selection just
        // made.
        model->setCurrentIndex(m_sources->index(first, 0), QItemSelectionModel::NoUpdate);
        m_tv->scrollTo(m_sources->index(first, 0));
    }
    m_loading = false;
    selectionDidChange();
}

void SourcesAddModDel::selectionDidChange()
{
    // Must come first: m_shownSources and the fields still belong to the old selection until
    // showSelection() replaces them. The other way round, the edits would be lost before they
    // reached their sources.
    endEditing();
    // Section -1 takes the arrow off, since the rows about to be loaded have not been sorted by a
    // click on a header.
    m_whereUsedTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    emptySilently(m_pageRefSearchField);
    m_whereUsed->setSource(currentSource());
    // The wording follows the count of the whole array, and the number of listed rows is filled
    // in: with 40 sources of which a search lists 3, the text for 40 receives the 3.
    const qsizetype total = m_sources->sourcesArray().size();
    m_countLabel->setText(Counted::text(total, "SourcesCount").arg(m_sources->rowCount()));
    showSelection();
    Q_EMIT currentSourceChanged(currentSource());
}

// Shows a value in whichever widget the field has. The placeholder for several values can be seen
// only while the field is empty, so it goes with an empty text. The caller must have m_loading up,
// because of the notes view.
void SourcesAddModDel::setFieldText(FieldIndex index, const QString& text, bool several)
{
    const QString placeholder = several ? L("MultipleValues") : QString();
    if (index == NotesField) {
        m_sourceNotesTextView->setPlainText(text);
        m_sourceNotesTextView->setPlaceholderText(placeholder);
    } else if (index == TypeField) {
        m_typesComboBox->setEditText(text);
        m_typesComboBox->lineEdit()->setPlaceholderText(placeholder);
    } else {
        QLineEdit* edit = index == NumberField ? m_sourceNumber : m_lineFields[index];
        edit->setText(text);
        // A value longer than its field is read from its start (a text set leaves the caret, and the view, at its
        // end), and whole in the tool tip.
        edit->setCursorPosition(0);
        edit->setToolTip(text);
        edit->setPlaceholderText(placeholder);
    }
}

QString SourcesAddModDel::fieldText(FieldIndex index) const
{
    switch (index) {
    case NotesField:
        return m_sourceNotesTextView->toPlainText();
    case TypeField:
        return m_typesComboBox->currentText();
    case NumberField:
        return m_sourceNumber->text();
    default:
        return m_lineFields[index]->text();
    }
}

// Fills the fields from the selected sources and forgets the state of the last edit, so an edit
// not yet committed would be lost here; callers end editing first.
void SourcesAddModDel::showSelection()
{
    m_loading = true;
    m_shownSources = selectedSources();
    const bool any = !m_shownSources.isEmpty();
    const bool several = m_shownSources.size() > 1;
    for (int i = 0; i < FieldCount; ++i) {
        FieldState& f = m_fields[i];
        QString text;
        bool differ = false;
        if (i == NumberField) {
            // Several sources leave the number empty, and the call below then asks for the
            // placeholder without comparing them.
            text = m_shownSources.size() == 1 ? QString::number(m_shownSources.first()->numericId()) : QString();
        } else if (any) {
            text = m_shownSources.first()->valueForKey(f.key).toString();
            // One different value is enough. For the dates 1850, 1850 and 1861 the loop stops at
            // the third, and the field is shown empty with the placeholder.
            for (const FTSource* s : m_shownSources)
                if (s->valueForKey(f.key).toString() != text) {
                    differ = true;
                    break;
                }
            if (differ)
                text.clear();
        }
        setFieldText(FieldIndex(i), text, differ || (i == NumberField && several));
        // Read back from the widget instead of taken from text, because commitField() compares
        // with what the widget gives. The notes view, for one, turns a carriage return and line
        // feed into a single line feed.
        f.shown = fieldText(FieldIndex(i));
        f.differ = differ;
        f.dirty = false;
        f.permitted = false;
    }
    // A number belongs to one source: several sources cannot take the same one.
    m_sourceNumber->setEnabled(m_shownSources.size() == 1);
    m_typesComboBox->setEnabled(any);
    // The slots of the number, type and notes hold no line edit, hence the test for null.
    for (QLineEdit* edit : m_lineFields)
        if (edit)
            edit->setEnabled(any);
    m_sourceNotesTextView->setEnabled(any);
    m_labelsButton->setEnabled(any);
    m_loading = false;
}

// Called for each change the user makes to a field; false means that the change does not count.
// The question about changing several sources is put at the first change only, since permitted
// stays set until the commit or a new selection: typing 1861 asks once and not four times.
bool SourcesAddModDel::fieldEdited(FieldIndex index)
{
    if (m_loading)
        return false;
    FieldState& f = m_fields[index];
    if (!f.permitted && !SourceCatalogue::confirmEditOfSeveral(int(m_shownSources.size()))) {
        // The edit does not begin: what was shown comes back.
        m_loading = true;
        // Without m_loading, the notes view would report the restored text as another edit, and
        // the question would come up again from within this call.
        setFieldText(index, f.shown, m_shownSources.size() > 1);
        m_loading = false;
        return false;
    }
    f.permitted = true;
    f.dirty = true;
    return true;
}

// Writes an edited field to all the sources shown. A field that is not dirty returns at once, so a
// loss of focus, a button and endEditing() may follow one another without writing twice. The
// number goes its own way, as it belongs to one source and can be refused.
void SourcesAddModDel::commitField(FieldIndex index)
{
    if (index == NumberField) {
        commitNumber();
        return;
    }
    FieldState& f = m_fields[index];
    if (!f.dirty)
        return;
    // Both flags drop before anything is written, so a second commit set off by the steps below
    // finds nothing to do, and the next edit asks again.
    f.dirty = false;
    f.permitted = false;
    const QString text = fieldText(index);
    // Sources with different values show an empty field: left empty, it changes none of them.
    if (f.differ && text == f.shown)
        return;
    f.shown = text;
    // The sources now share this text. From here on an emptied field is a real change and clears
    // the value in all of them, where the test above would have let it pass.
    f.differ = false;
    // A field emptied holds no value, as a field never filled.
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(text);
    // A source may have been deleted while its edit was pending, as when a deletion leads to a new
    // selection; it must not be written to.
    for (FTSource* source : std::as_const(m_shownSources))
        if (!source->isDeleted())
            source->setValueForKey(f.key, value);
    m_sources->sourcesEdited(m_shownSources);
    // A type typed for the first time has to appear among the choices, and one no longer used may
    // have to go.
    if (index == TypeField)
        refillTypes();
}

void SourcesAddModDel::commitNumber()
{
    FieldState& f = m_fields[NumberField];
    if (!f.dirty)
        return;
    // Dropped before the number is tried, so that an editingFinished arriving meanwhile, say from
    // a loss of focus, does not try the same number again.
    f.dirty = false;
    f.permitted = false;
    if (m_shownSources.size() != 1)
        return;
    FTSource* source = m_shownSources.first();
    QString restored;
    // A refused number comes back with the text to show in its place. The field takes that text
    // and the focus, so that the user can type another number.
    if (!SourceCatalogue(m_moc).setTypedNumber(source, m_sourceNumber->text(), &restored)) {
        m_loading = true;
        m_sourceNumber->setText(restored);
        m_loading = false;
        f.shown = restored;
        m_sourceNumber->setFocus();
        return;
    }
    f.shown = m_sourceNumber->text();
    m_sources->sourcesEdited(m_shownSources);
}

// Actions begin with this because a button or a menu need not take the focus from a field, so its
// editingFinished may not have come yet. Without it they would work on sources that lack the last
// typed text.
void SourcesAddModDel::endEditing()
{
    for (int i = 0; i < FieldCount; ++i)
        commitField(FieldIndex(i));
}

bool SourcesAddModDel::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event still goes on to the view, which needs it to end its own focus.
    if (watched == m_sourceNotesTextView && event->type() == QEvent::FocusOut)
        commitField(NotesField);
    return QDialog::eventFilter(watched, event);
}

void SourcesAddModDel::refillTypes()
{
    m_typesArray = m_moc->sourceTypes();
    // The old state is put back at the end instead of false, so that the method can also be called
    // from code that has m_loading up and still needs it.
    const bool wasLoading = m_loading;
    m_loading = true;
    // Clearing and refilling the box changes the text in its edit field, so the text is held over
    // and set again.
    const QString text = m_typesComboBox->currentText();
    m_typesComboBox->clear();
    m_typesComboBox->addItems(m_typesArray);
    m_typesComboBox->setEditText(text);
    m_loading = wasLoading;
}

// To be called after each step that may change the active source. Deleting and merging belong to
// these, since the active source may be the one removed.
void SourcesAddModDel::activeSourceDidChange()
{
    const FTSource* active = m_moc->activeSource();
    m_deactivateButton->setEnabled(active != nullptr);
    m_deactivateButton->setToolTip(
        active ? L("ActiveSourceShortDesc").arg(active->shortDescriptionWithNumericId()) : QString());
    m_sources->activeSourceChanged();
}

// ---- Actions -------------------------------------------------------------------------------------------------

void SourcesAddModDel::addSource()
{
    endEditing();
    // A filter could hide the new, still empty source, which would then have no row to select.
    clearFilters();
    m_loading = true;
    FTSource* source = FTSource::initInMoc(m_moc);
    m_sources->addSource(source);
    m_loading = false;
    reselect({ source });
    m_typesComboBox->setFocus();
}

void SourcesAddModDel::deleteSource()
{
    endEditing();
    // The row is taken while the source still has one. Afterwards the source that moved up into it
    // is selected: deleting row 4 of rows 0 to 4 leaves row 3 as the last, and min(4, 3) picks
    // that. An emptied list gives -1 and no selection.
    const int row = m_tv->selectionModel()->selectedRows().isEmpty() ? -1 : m_sources->rowOfSource(currentSource());
    if (!SourceCatalogue(m_moc).deleteSource(currentSource()))
        return;
    m_loading = true;
    // The list has to let go of the deleted source before rows are counted and selected below.
    m_sources->removeDeletedSources();
    m_loading = false;
    activeSourceDidChange();
    const int next = std::min(row, m_sources->rowCount() - 1);
    reselect(next >= 0 ? QList<FTSource*> { m_sources->sourceAt(next) } : QList<FTSource*> {});
    m_moc->saveMoc();
}

void SourcesAddModDel::setAsActiveSource()
{
    endEditing();
    FTSource* source = currentSource();
    // The message below reads source, so a true result has to mean that there is one; with nothing
    // selected it is null here.
    if (!SourceCatalogue(m_moc).setAsActiveSource(source))
        return;
    activeSourceDidChange();
    if (Alerts::displayYesNoQuery(L("ActiveSourceSetTo").arg(source->shortDescriptionWithNumericId()),
            L("OkCloseDialog"), L("ReturnToSourceDialog")))
        closeSheet();
}

void SourcesAddModDel::deactivateActiveSource()
{
    SourceCatalogue::deactivateActiveSource(m_moc);
    activeSourceDidChange();
}

void SourcesAddModDel::renumberAll()
{
    endEditing();
    const QList<FTSource*> keep = selectedSources();
    if (!SourceCatalogue(m_moc).renumberAll())
        return;
    // loadSources() clears the filters and makes a selection of its own; the user's selection is
    // put back after it.
    loadSources();
    reselect(keep);
}

void SourcesAddModDel::resetMaxSourceId()
{
    endEditing();
    const QList<FTSource*> keep = selectedSources();
    if (!SourceCatalogue(m_moc).resetMaxSourceId())
        return;
    clearFilters();
    reselect(keep);
}

void SourcesAddModDel::mergeAllEqualSources()
{
    endEditing();
    const QList<FTSource*> keep = selectedSources();
    m_loading = true;
    // SourceCatalogue receives the sources in the order this sort leaves them, so the sort must
    // come before the merge. The order belongs to no single column, and the arrow is therefore
    // taken off the header.
    m_sources->sortForMerge();
    m_tv->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_loading = false;
    SourceCatalogue(m_moc).mergeAllEqualSources(m_sources->arrangedObjects());
    m_loading = true;
    m_sources->removeDeletedSources();
    m_loading = false;
    activeSourceDidChange();
    QList<FTSource*> still;
    // Sources merged into others are deleted by now and cannot be selected again. When none of the
    // kept ones is left, the first row is selected instead.
    for (FTSource* s : keep)
        if (!s->isDeleted())
            still << s;
    reselect(still.isEmpty() ? m_sources->arrangedObjects().mid(0, 1) : still);
}

void SourcesAddModDel::mergeTwoSources()
{
    endEditing();
    const QList<FTSource*> selected = selectedSources();
    // The merge sheet takes exactly two sources; for none, one or three the message is worded by
    // their count and no sheet opens.
    if (const qsizetype n = selected.size(); n != 2) {
        DisplayAlert(AlertStyle::Warning,
            Counted::text(n, "MustHaveTwoSources"));
        return;
    }
    auto* sheet = new MergeTwoSources(m_moc, selected, this);
    sheet->setSourcesArrayController(m_sources);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the refresh waits for the sheet to finish, in whatever way it
    // ends. The lambda keeps its own copy of the two sources: after a merge the surviving one is
    // selected, and if neither was deleted both are.
    connect(sheet, &QDialog::finished, this, [this, selected] {
        m_loading = true;
        m_sources->removeDeletedSources();
        m_loading = false;
        activeSourceDidChange();
        QList<FTSource*> still;
        for (FTSource* s : selected)
            if (!s->isDeleted())
                still << s;
        reselect(still);
    });
    sheet->open();
}

void SourcesAddModDel::displayDetailedReferences()
{
    endEditing();
    ReviewSourceReferences::run(m_moc, nullptr, currentSource(), this);
    // The review may have changed citations that the where-used table still shows as they were.
    m_whereUsed->refresh();
}

void SourcesAddModDel::moveNotesToTitleField()
{
    endEditing();
    const QList<FTSource*> selected = selectedSources();
    if (!SourceCatalogue(m_moc).moveNotesToTitle(selected))
        return;
    m_sources->sourcesEdited(selected);
    // The values were changed in the sources and not through the fields, which still show the old
    // title and notes.
    showSelection();
}

void SourcesAddModDel::autoPopulateSourceTypes()
{
    endEditing();
    // An empty selection empties the fields, so none goes on showing a type that the assignment is
    // about to replace.
    m_tv->clearSelection();
    if (SourceTypeAssignment::autoPopulateSourceTypes(m_moc)) {
        m_sources->allSourcesEdited();
        refillTypes();
    }
}

void SourcesAddModDel::defineNotesFormat()
{
    endEditing();
    SourceCatalogue::defineNotesFormat(m_sourceNotesTextView->toPlainText());
}

void SourcesAddModDel::appendNotesFormat()
{
    endEditing();
    if (m_shownSources.isEmpty())
        return;
    // Asked before any source is touched; no value ends the action with all the notes as they
    // were.
    const std::optional<QString> notes = SourceCatalogue::appendNotesFormat(m_sourceNotesTextView->toPlainText());
    if (!notes)
        return;
    FieldState& f = m_fields[NotesField];
    // Differing notes show as an empty field. Writing that field back with the format added would
    // replace the notes of all the sources by the format alone, so each source has it appended to
    // its own notes.
    if (f.differ) {
        appendToEachSourcesNotes(
            [](const QString& own) { return SourceCatalogue::appendNotesFormat(own).value_or(own); });
        return;
    }
    if (!f.permitted && !SourceCatalogue::confirmEditOfSeveral(int(m_shownSources.size())))
        return;
    // The text is set with m_loading up, which keeps fieldEdited() from asking a second time. The
    // flags it would have set are therefore set by hand, and the commit follows at once.
    f.permitted = true;
    m_loading = true;
    m_sourceNotesTextView->setPlainText(*notes);
    m_loading = false;
    f.dirty = true;
    commitField(NotesField);
}

void SourcesAddModDel::insertIntoNotes(const QString& text)
{
    if (!m_sourceNotesTextView->isEnabled())
        return;
    const FieldState& f = m_fields[NotesField];
    // Differing notes not yet typed over get the text appended source by source. Once the user has
    // typed, the typed text is going to replace them all anyway, and the insertion simply joins
    // it.
    if (f.differ && !f.dirty) {
        endEditing();
        // The text starts on a new line unless the notes are empty or already end with a line
        // break: notes of "Page 4" become two lines, while empty notes become just the text.
        appendToEachSourcesNotes([&text](const QString& own) {
            return own.isEmpty() || own.endsWith(QLatin1Char('\n')) ? own + text : own + QLatin1Char('\n') + text;
        });
        return;
    }
    // The view's own cursor is its insertion point, also while another view has the keyboard.
    m_sourceNotesTextView->textCursor().insertText(text);
    // The insertion has gone through textChanged to fieldEdited(), which marked the notes as
    // edited or, when the user declined, put the old ones back. An accepted text is written here
    // without waiting for a loss of focus.
    endEditing();
}

// Changes the notes of each shown source by way of append, which receives that source's own notes.
// Callers end editing first, so the stored notes are up to date. Notes that come out empty are
// stored as no value, as commitField() does.
void SourcesAddModDel::appendToEachSourcesNotes(const std::function<QString(const QString& notes)>& append)
{
    FieldState& f = m_fields[NotesField];
    if (!f.permitted && !SourceCatalogue::confirmEditOfSeveral(int(m_shownSources.size())))
        return;
    for (FTSource* source : std::as_const(m_shownSources))
        if (!source->isDeleted()) {
            const QString notes = append(source->valueForKey(f.key).toString());
            source->setValueForKey(f.key, notes.isEmpty() ? QVariant() : QVariant(notes));
        }
    m_sources->sourcesEdited(m_shownSources);
    showSelection();
}

void SourcesAddModDel::editSourceNotes()
{
    const QList<FTSource*> selected = selectedSources();
    if (selected.size() != 1) {
        DisplayAlert(AlertStyle::Warning, L("PleaseSelectOnlyOneSource"));
        return;
    }
    endEditing();
    // The notes window is given the source and not the field's text, so pending edits had to reach
    // the source first, and the fields are read again when it closes.
    SourceNotes notes(selected.first(), this);
    notes.exec();
    showSelection();
}

void SourcesAddModDel::changePageRefFilter(const QString& text)
{
    m_whereUsed->setPageRefFilter(text);
}

void SourcesAddModDel::createSearchFieldFilterMenu()
{
    // Set before the first search can run, because changeSearchField() turns this title into the
    // search option.
    m_currentSearchMenuOption = SourceSearch::storedOptionTitle();
    m_searchMenu = SourcesWindowHelpers::makeSearchMenu(
        m_searchField, this, m_currentSearchMenuOption, [this](QAction* option) { limitSearch(option); });
}

void SourcesAddModDel::limitSearch(QAction* option)
{
    if (!option)
        return;
    m_currentSearchMenuOption = SourcesWindowHelpers::chooseSearchOption(m_searchMenu, m_searchField, option);
    // Applies the new option to the text already in the field, whose textChanged signal does not
    // come. With an empty field this keeps the selection, and the next line moves it to the first
    // row all the same.
    changeSearchField();
    reselect(m_sources->arrangedObjects().mid(0, 1));
}

void SourcesAddModDel::changeSearchField()
{
    endEditing();
    const QString text = m_searchField->text();
    emptySilently(m_pageRefSearchField);
    m_whereUsed->setPageRefFilter(QString());
    // Taken before the filter changes the rows. An emptied search returns to the same sources in
    // the full list; a search text selects the first match, or nothing when there is none.
    const QList<FTSource*> keep = selectedSources();
    m_loading = true;
    if (text.isEmpty())
        m_sources->clearFilter();
    else
        m_sources->setFilter(SourceSearch::optionForTitle(m_currentSearchMenuOption), text);
    m_loading = false;
    reselect(text.isEmpty() ? keep : m_sources->arrangedObjects().mid(0, 1));
}

// One prefix yields three texts: with Title and Heading added, and by itself for the body. A new
// help topic needs all three keys.
void SourcesAddModDel::showHelp(const QString& prefix)
{
    Prompts::current().chooseWithTitle(LH(prefix + QStringLiteral("Title")), LH(prefix + QStringLiteral("Heading")),
        LH(prefix), { QStringLiteral("Close") });
}

void SourcesAddModDel::helpForActiveSourcePanel()
{
    showHelp(QStringLiteral("helpForActiveSourcePanel"));
}

void SourcesAddModDel::helpForNotesFormat()
{
    showHelp(QStringLiteral("helpForSourceNotesFormat"));
}

void SourcesAddModDel::helpForSourcePictures()
{
    showHelp(QStringLiteral("helpForSourcePictures"));
}

void SourcesAddModDel::helpForSourceTypes()
{
    // Has a title and a body but no heading, so it does not go through showHelp().
    Alerts::displayMsgWithTitle(LH(QStringLiteral("helpForSourceTypeTitle")), LH(QStringLiteral("helpForSourceType")));
}

void SourcesAddModDel::mouseDownInHeaderOfTableColumn(QTableView* table, int /*column*/)
{
    endEditing();
    // The indicator has to appear at the press, since the sort runs in the click that follows and
    // holds up the event loop. repaint() draws it at once, where an ordinary update would wait
    // until the sort is over.
    if (table == m_whereUsedTable && m_whereUsed->rowCount() > kBusyRowCount) {
        m_sortProgressIndicator->show();
        m_sortProgressIndicator->repaint();
    }
}

// Ends what the press on the header began, after the sort. Hiding an indicator that was never
// shown does no harm.
void SourcesAddModDel::didClickTableColumn(int /*column*/)
{
    m_sortProgressIndicator->hide();
    if (m_whereUsed->rowCount() > 0)
        m_whereUsedTable->selectRow(0);
}

// The Close button, Escape and the window's own close box all end here, the last two through
// reject(). m_closing lets the work be done once, even if a step below leads back here.
void SourcesAddModDel::closeSheet()
{
    if (m_closing)
        return;
    m_closing = true;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setString(kFrameName, QString::fromLatin1(saveGeometry().toBase64()));
    defaults.setString(kTableName, QString::fromLatin1(m_tv->horizontalHeader()->saveState().toBase64()));
    const QList<int> sizes = m_splitView->sizes();
    const int width = m_splitView->width();
    if (width > 0 && !sizes.isEmpty()) {
        const double percent = double(sizes.first()) / width;
        // The sizes leave out the splitter's handle, so the measured share falls slightly below
        // the one that was set. With 0.95 remembered, 945 of 1000 pixels measure 0.945 and the old
        // value stays; otherwise the share would shrink a little with each window.
        if (std::abs(percent - g_splitViewPercent) > 0.01)
            g_splitViewPercent = percent;
    }
    // Comes before the save, so that text still in a field is saved with the rest.
    endEditing();
    m_moc->saveMoc();
    done(0);
}

// Replaces the inherited behaviour, which would end the window without committing the fields,
// saving or remembering its layout.
void SourcesAddModDel::reject()
{
    closeSheet();
}
