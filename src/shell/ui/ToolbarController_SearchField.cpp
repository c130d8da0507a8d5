// The toolbar's find-person search: the field with its kinds menu and the floating list of the people found.
// What the list holds and says comes from FindPersonSearch; this file shows it and forwards the user's choices.
#include "model/BidiText.h"
#include "shell/ExceptionReport.h"
#include "shell/ui/ToolbarController.h"

#include "shell/ui/ThemeIcon.h"

#include "shell/DisplayMsg.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/FamilyDiagramPane.h"
#include "shell/ui/FindPersonSearchField.h"
#include "shell/ui/SetFontSize.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
constexpr int kListWidth = 450;
constexpr int kIdColumnWidth = 40;
constexpr int kBirthYearColumnWidth = 48;
// Typing searches once the user pauses; Return searches at once.
constexpr int kTypingPauseMs = 300;

// The number and year columns as wide as their widest figures in the list's own font, never narrower than
// their headings' old widths: the highest ID the database has given out shows whole.
void fitFigureColumns(QTableView* table, FTMoc* moc)
{
    const int highest = moc && moc->modelDefaults() ? moc->modelDefaults()->maxPersonId() : 0;
    const QFontMetrics metrics(table->font());
    const int padding = 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 2
        + metrics.averageCharWidth();
    const int digits = int(std::max<qsizetype>(4, QString::number(highest).size()));
    QHeaderView* header = table->horizontalHeader();
    header->resizeSection(0, std::max(kIdColumnWidth, metrics.horizontalAdvance(QString(digits, QLatin1Char('8'))) + padding));
    header->resizeSection(2, std::max(kBirthYearColumnWidth, metrics.horizontalAdvance(QStringLiteral("8888")) + padding));
}

// The columns the list shows; the place of birth is not among them.
constexpr FindPersonSearch::Column kShownColumns[]
    = { FindPersonSearch::IdColumn, FindPersonSearch::NameColumn, FindPersonSearch::BirthYearColumn };
// The keyboard's current cell is a row's name: a reader reads out the person, not a number.
constexpr int kNameColumn = 1;
static_assert(kShownColumns[kNameColumn] == FindPersonSearch::NameColumn);
}

// The rows of the search as a table.
class FoundPeopleModel : public QAbstractTableModel {
public:
    FoundPeopleModel(FindPersonSearch& search, QObject* parent)
        : QAbstractTableModel(parent)
        , m_search(search)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_search.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(std::size(kShownColumns));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= columnCount())
            return {};
        const FindPersonSearch::Column column = kShownColumns[index.column()];
        switch (role) {
        case Qt::DisplayRole:
            return m_search.cellValue(index.row(), column);
        case Qt::ToolTipRole:
            return column == FindPersonSearch::NameColumn ? m_search.cellValue(index.row(), column) : QVariant();
        case Qt::TextAlignmentRole:
            return column == FindPersonSearch::NameColumn ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                                          : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return {};
        switch (kShownColumns[section]) {
        case FindPersonSearch::IdColumn:
            return QStringLiteral("ID");
        case FindPersonSearch::NameColumn:
            return FindPersonSearch::foundInTitle();
        case FindPersonSearch::BirthYearColumn:
            return QStringLiteral("Born");
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The message row of a search without hits cannot be chosen.
        if (!index.isValid() || !m_search.personAt(index.row()))
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    FindPersonSearch& m_search;
};

// The list of the people found. The keyboard moves through it without choosing: Return or Enter chooses the
// current row, Escape goes back to the search field; a click chooses at once (the controller hears `pressed`).
class FoundPeopleTable : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void(int row)> rowChosen;
    std::function<void()> escapePressed;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (rowChosen && currentIndex().isValid())
                rowChosen(currentIndex().row());
            event->accept();
            return;
        case Qt::Key_Escape:
            if (escapePressed)
                escapePressed();
            event->accept();
            return;
        default:
            QTableView::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QTableView::focusInEvent(event);
        if (event->reason() == Qt::MouseFocusReason)
            return;
        // Qt tells a reader of the list itself once this returns, after the row it makes current here: the row
        // the keyboard is on is told once the focus has come, so that a reader reads out a person.
        QMetaObject::invokeMethod(
            this, [this] { tellCurrentRow(); }, Qt::QueuedConnection);
        // Reached by the keyboard: the first row that can be chosen is the current one, marked as such.
        if (selectionModel()->hasSelection())
            return;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex first = model()->index(row, kNameColumn);
            if (model()->flags(first) & Qt::ItemIsSelectable) {
                setCurrentIndex(first);
                return;
            }
        }
    }

private:
    // Tells a screen reader the current row's person as the keyboard's place, as the arrows in the list do.
    void tellCurrentRow()
    {
        if (!QAccessible::isActive() || !hasFocus() || !currentIndex().isValid())
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
        QAccessibleInterface* cell = cells ? cells->cellAt(currentIndex().row(), kNameColumn) : nullptr;
        const int child = cell ? table->indexOfChild(cell) : -1;
        if (child < 0)
            return;
        QAccessibleEvent told(this, QAccessible::Focus);
        told.setChild(child);
        QAccessible::updateAccessibility(&told);
    }
};

void ToolbarController::setUpSearchField()
{
    FindPersonSearchField* field = m_findPersonSearchField;
    field->setClearButtonEnabled(true);
    const QIcon icon = themeIcon(QStringLiteral("edit-find"));
    QAction* kinds = field->addAction(icon, QLineEdit::LeadingPosition);
    kinds->setObjectName(QStringLiteral("searchKindsButton"));
    kinds->setToolTip(LocalizedString("SearchMenu"));
    // The icon's button takes its name from the action: without a text a reader could not say what it opens.
    kinds->setText(LocalizedString("SearchMenuSaid"));
    QObject::connect(kinds, &QAction::triggered, this, [this] {
        if (m_searchMenu)
            m_searchMenu->popup(m_findPersonSearchField->mapToGlobal(QPoint(0, m_findPersonSearchField->height())));
    });
    m_searchDelay = new QTimer(this);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(kTypingPauseMs);
    QObject::connect(m_searchDelay, &QTimer::timeout, this, [this] { findPerson(true); });
    QObject::connect(field, &QLineEdit::textEdited, this, [this] { m_searchDelay->start(); });
    QObject::connect(field, &QLineEdit::returnPressed, this, [this] { returnInSearchField(); });
    field->didBecomeFirstResponder = [this] { findPerson(false); };
    field->escapePressed = [this] { hideFoundPeople(); };
    field->downPressed = [this] { moveIntoFoundPeople(); };
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void ToolbarController::createSearchFieldFilterMenu()
{
    const QString option = FindPersonSearch::currentSearchMenuOption();
    m_searchMenu = new QMenu(LocalizedString("SearchMenu"), m_findPersonSearchField);
    m_searchMenu->setObjectName(QStringLiteral("searchMenu"));
    m_searchKinds = new QActionGroup(m_searchMenu);
    m_searchKinds->setExclusive(true);
    for (int k = 0; k < FindPersonSearch::kKindCount; ++k) {
        const auto kind = FindPersonSearch::Kind(k);
        QAction* item = m_searchMenu->addAction(FindPersonSearch::kindTitle(kind));
        item->setCheckable(true);
        item->setData(k);
        item->setChecked(item->text() == option);
        m_searchKinds->addAction(item);
        QObject::connect(item, &QAction::triggered, this, [this, kind] { limitSearch(kind); });
    }
    m_searchMenu->addSeparator();
    m_searchMenu->addAction(LocalizedString("AdvancedSearch"))->setEnabled(false);
    if (m_findPersonLabel)
        m_findPersonLabel->setText(FindPersonSearch::findInLabel());
    m_findPersonSearchField->setPlaceholderText(FindPersonSearch::findInLabel());
    m_findPersonSearchField->updateGeometry();
}

void ToolbarController::limitSearch(FindPersonSearch::Kind kind)
{
    for (QAction* item : m_searchKinds->actions())
        item->setChecked(item->data().toInt() == kind);
    FindPersonSearch::setCurrentSearchMenuOption(FindPersonSearch::kindTitle(kind));
    if (m_findPersonLabel)
        m_findPersonLabel->setText(FindPersonSearch::findInLabel());
    findPerson(true);
}

void ToolbarController::makeFoundPeopleTable()
{
    QMainWindow* window = m_document ? m_document->dovurWindow() : nullptr;
    if (m_foundPeople || !window)
        return;
    auto* table = new FoundPeopleTable(window);
    table->setObjectName(QStringLiteral("foundPeople"));
    table->rowChosen = [this](int row) { chooseFoundPerson(row); };
    table->escapePressed = [this] { m_findPersonSearchField->setFocus(Qt::OtherFocusReason); };
    m_foundPeopleModel = new FoundPeopleModel(m_search, table);
    table->setModel(m_foundPeopleModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    QObject::connect(header, &QHeaderView::sectionClicked, this, [this](int section) { didClickTableColumn(section); });
    QObject::connect(table, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        chooseFoundPerson(index.row());
    });
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_choosing)
            return;
        const QModelIndexList rows = m_foundPeople->selectionModel()->selectedRows();
        const FTPerson* person = rows.isEmpty() ? nullptr : m_search.personAt(rows.first().row());
        m_markedPerson = person ? person->primaryKey() : 0;
    });
    SetFontSize(table, m_foundPeopleFontSize);
    fitFigureColumns(table, m_moc);
    table->hide();
    // Tab goes from the search field to the list while it shows, Shift+Tab back.
    QWidget::setTabOrder(m_findPersonSearchField, table);
    m_foundPeople = table;
    QObject::connect(table, &QObject::destroyed, this, [this] {
        m_foundPeople = nullptr;
        m_foundPeopleModel = nullptr;
    });
    if (QWidget* content = window->centralWidget())
        content->installEventFilter(this);
}

bool ToolbarController::isFoundPeopleVisible() const
{
    return m_foundPeople && m_foundPeople->isVisible();
}

void ToolbarController::hideFoundPeople()
{
    if (!isFoundPeopleVisible())
        return;
    // A hidden list must not keep the keyboard; the diagram takes it (not the search field, which would show
    // the list again).
    if (m_foundPeople->hasFocus() || m_foundPeople->isAncestorOf(QApplication::focusWidget())) {
        if (m_pcd)
            m_pcd->setFocus(Qt::OtherFocusReason);
        else
            m_foundPeople->window()->setFocus(Qt::OtherFocusReason);
    }
    m_foundPeople->hide();
}

void ToolbarController::findPerson(bool fromField)
{
    makeFoundPeopleTable();
    m_findPersonSearchField->setPlaceholderText(FindPersonSearch::findInLabel());
    if (!fromField) {
        m_search.validate();
        if (m_search.rowCount() > 0)
            sizeFoundPeopleTableView();
        return;
    }
    try {
        m_searchDelay->stop();
        m_searchedText = m_findPersonSearchField->text();
        m_markedPerson = 0; // a new search marks no one
        const bool tooMany = m_search.findPerson(m_searchedText);
        if (m_foundPeople)
            m_foundPeople->horizontalHeader()->setSortIndicatorShown(false);
        sizeFoundPeopleTableView();
        if (tooMany)
            DisplayMsg(LocalizedString("LargeTreesSearchWarn"));
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("findPerson"));
    }
}

void ToolbarController::placeFoundPeople()
{
    QMainWindow* window = m_foundPeople ? qobject_cast<QMainWindow*>(m_foundPeople->parentWidget()) : nullptr;
    QWidget* content = window ? window->centralWidget() : nullptr;
    if (!content)
        return;
    const QRect area = content->geometry();
    const int diagramWidth = m_pcd ? m_pcd->width() : area.width();
    const int diagramHeight = m_pcd ? m_pcd->height() : area.height();
    const int rowHeight = m_foundPeople->verticalHeader()->defaultSectionSize();
    // Never fewer than eight rows' height when the diagram has the room; never taller than the diagram.
    const int height = std::min(diagramHeight, (std::max(m_search.rowCount(), 5) + 3) * rowHeight);
    // At the right of the diagram (which is centred when the window is wider), against the top.
    const int x = area.left() + area.width() + 1 - (area.width() - diagramWidth) / 2 - kListWidth;
    m_foundPeople->setGeometry(x, area.top(), kListWidth, height);
}

void ToolbarController::sizeFoundPeopleTableView()
{
    if (!m_foundPeople)
        return;
    placeFoundPeople();
    reloadFoundPeople();
    // A row the keyboard marked stays in sight.
    if (!m_foundPeople->selectionModel()->hasSelection())
        m_foundPeople->scrollToTop();
    m_foundPeople->show();
    m_foundPeople->raise();
}

void ToolbarController::reloadFoundPeople()
{
    if (!m_foundPeopleModel)
        return;
    m_choosing = true; // a reset clears the selection: that is no choice
    m_foundPeopleModel->reload();
    m_choosing = false;
    // The person marked by the keyboard stays marked where the list still holds them (a check, a sort, the list
    // shown again).
    for (int row = 0; m_markedPerson != 0 && row < m_search.rowCount(); ++row) {
        if (const FTPerson* person = m_search.personAt(row); person && person->primaryKey() == m_markedPerson) {
            m_foundPeople->setCurrentIndex(m_foundPeopleModel->index(row, kNameColumn));
            m_foundPeople->scrollTo(m_foundPeople->currentIndex());
            break;
        }
    }
    // The message row (no hits, or a list that is part of the answer only) reads across the name and year
    // columns, above the people found.
    m_foundPeople->clearSpans();
    if (m_search.hasMessageRow())
        m_foundPeople->setSpan(0, 1, 1, 2);
    // The list floats over the window's content and stands under no label: a reader is told what it holds, never
    // the window's title.
    m_foundPeople->setAccessibleName(FindPersonSearch::foundPeopleSaid());
}

void ToolbarController::didClickTableColumn(int section)
{
    if (section < 0 || section >= int(std::size(kShownColumns)))
        return;
    m_search.sortByColumn(kShownColumns[section]);
    if (m_foundPeople && m_search.sortColumn() >= 0) {
        QHeaderView* header = m_foundPeople->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(section, m_search.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    reloadFoundPeople();
}

bool ToolbarController::listShowsSearchOfField() const
{
    return isFoundPeopleVisible() && !m_searchDelay->isActive() && m_searchedText == m_findPersonSearchField->text();
}

void ToolbarController::returnInSearchField()
{
    // Return on the list of this very text chooses its selected row, or its one person; otherwise it searches at
    // once.
    if (listShowsSearchOfField()) {
        const QModelIndexList selected = m_foundPeople->selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            chooseFoundPerson(selected.first().row());
            return;
        }
        QList<int> people;
        for (int row = 0; row < m_search.rowCount() && people.size() < 2; ++row)
            if (m_search.personAt(row))
                people << row;
        if (people.size() == 1) {
            chooseFoundPerson(people.first());
            return;
        }
    }
    findPerson(true);
}

void ToolbarController::moveIntoFoundPeople()
{
    // A search still waiting for the user's pause runs first; a hidden list of this text shows again.
    if (!listShowsSearchOfField()) {
        if (m_searchDelay->isActive() || m_searchedText != m_findPersonSearchField->text())
            findPerson(true);
        else
            findPerson(false);
    }
    if (!isFoundPeopleVisible())
        return;
    // Back to the row marked before, else to the first person.
    if (m_foundPeople->selectionModel()->hasSelection()) {
        m_foundPeople->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (int row = 0; row < m_search.rowCount(); ++row) {
        if (m_search.personAt(row)) {
            m_foundPeople->setFocus(Qt::OtherFocusReason);
            m_foundPeople->setCurrentIndex(m_foundPeople->model()->index(row, kNameColumn));
            return;
        }
    }
}

void ToolbarController::chooseFoundPerson(int row)
{
    if (m_choosing || !m_foundPeople || !m_moc)
        return;
    FTPerson* person = m_search.personAt(row);
    if (!person)
        return;
    m_choosing = true;
    hideFoundPeople();
    m_foundPeople->clearSelection();
    m_markedPerson = 0;
    m_choosing = false;
    // The search is over: Ctrl+Z in the field now takes back the focus it gives, not the typing that found them.
    m_findPersonSearchField->searchDone();
    // Choosing the person already in focus changes nothing, so it leaves no step to undo.
    if (person == m_moc->modelDefaults()->focalPerson())
        return;
    // A value the person editor refused keeps its person.
    if (m_document && !m_document->endEditing())
        return;
    m_moc->undoManager()->setActionName(
        QStringLiteral("%1 %2").arg(LocalizedString("FocusOn"), BidiText::shownNameWithYears(person)));
    // The document's observation of the focal person puts the person at the front of the history.
    m_moc->setFocalPerson(person);
}

void ToolbarController::setFoundPeopleFontSize(int pointSize)
{
    if (pointSize <= 0)
        return;
    m_foundPeopleFontSize = pointSize;
    if (m_foundPeople) {
        SetFontSize(m_foundPeople, pointSize);
        fitFigureColumns(m_foundPeople, m_moc);
    }
}

void ToolbarController::focusChanged(QWidget* now)
{
    if (m_choosing || !isFoundPeopleVisible() || !now || now->window() != m_foundPeople->window())
        return;
    if (now == m_findPersonSearchField || now == m_foundPeople || m_foundPeople->isAncestorOf(now))
        return;
    hideFoundPeople();
}

bool ToolbarController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isFoundPeopleVisible() && m_foundPeople->parentWidget()
        && watched == qobject_cast<QMainWindow*>(m_foundPeople->parentWidget())->centralWidget())
        placeFoundPeople();
    return QObject::eventFilter(watched, event);
}
