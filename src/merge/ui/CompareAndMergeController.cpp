/*
 * Shows the people of another database beside those of the open one, pairs them, and gives the
 * pair to comparison, printing or merging. A selection on the left looks up its match on the
 * right, both become the current pair, and refreshDisplay() rebuilds the details from that pair.
 * Changes to a list go through reloadLists(), which puts the selection back under m_restoring so
 * that the handlers do not match again. Long passes run on the calling thread between
 * setBusy(true) and setBusy(false), and m_busy turns away searches, reloads and closing meanwhile.
 * Notifications about the open database keep the right-hand list current.
 */
#include "merge/ui/CompareAndMergeController.h"

#include "merge/AutoCompare.h"
#include "merge/CompareFormats.h"
#include "merge/PeopleMatching.h"
#include "merge/ui/ComparePeopleModel.h"
#include "merge/ui/MergeIntoTheCurrentModel.h"

#include "sources/ui/OtherDatabaseChooser.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "shell/DisplayMsg.h"
#include "shell/ExceptionReport.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WindowProgress.h"
#include "shell/ui/YearColumns.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ResultReads.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The count and bar of a pass over 100,000 people: the bar as the pass reports it, the count at most every 40
// milliseconds, since redrawing it for every tenth person would cost the pass more than its work.
class PassProgress : public ModelProgress {
public:
    PassProgress(QLabel* count, QProgressBar* bar)
        : m_window(count, bar)
    {
    }
    void setStatus(const QString& text) override
    {
        // The timer is invalid until the first text, so the first one gets through. With texts at
        // 0, 15, 39 and 41 milliseconds, those at 0 and 41 are shown. The last text of a pass may
        // therefore be dropped, and a caller that needs a closing count has to set it itself.
        if (m_sinceStatus.isValid() && m_sinceStatus.elapsed() < 40)
            return;
        m_window.setStatus(text);
        m_sinceStatus.start();
    }
    void setPercent(int percent) override { m_window.setPercent(percent); }

private:
    WindowProgress m_window;
    QElapsedTimer m_sinceStatus;
};

// The position of a title in searchMenuTitles() is taken as the value of the enum, so the two must
// keep the same order. A title that is not in the menu searches by name.
PeopleMatching::SearchField fieldForTitle(const QString& title)
{
    const int i = int(PeopleMatching::searchMenuTitles().indexOf(title));
    return i < 0 ? PeopleMatching::SearchField::Name : PeopleMatching::SearchField(i);
}

// Null when nothing is selected. The row is one of the model's rows as now shown, so it has to be
// read before the list behind the model changes.
FTPerson* selectedPerson(const QTableView* table, const ComparePeopleModel* model)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : model->personAt(rows.first().row());
}

void showDetails(QTextEdit* view, const ComparisonDictionary::SideText& text)
{
    view->clear();
    QTextCursor cursor(view->document());
    ComparisonDictionary::append(cursor, text);
    // Appending leaves the text to be read from its beginning: moving the view's own cursor to the
    // start also scrolls a long text back to the top.
    view->moveCursor(QTextCursor::Start);
}
}

// The order matters: buildWindow() creates the models and widgets that the later calls use, the
// sort mode is set before the open database's people are read in, and observing starts once the
// lists are filled, so that a notification finds a complete window.
CompareAndMergeController::CompareAndMergeController(FTMoc* moc, const QString& modelName, QWidget* parent)
    : QWidget(parent)
    , m_moc2(moc)
    , m_m2Filename(QStringLiteral("%1.RezUdu").arg(modelName))
{
    setObjectName(QStringLiteral("CompareAndMergeController"));
    setWindowTitle(L("CompareAndMergeTitle"));
    buildWindow();
    const int mode = PeopleMatching::matchMode();
    m_m1List.setSortMode(mode);
    m_m2List.setSortMode(mode);
    setPeopleSortArrayForMode(mode);
    if (m_moc2)
        m_m2List.setPeopleOf(m_moc2);
    reloadLists();
    observe();
    refreshDisplay();
    resize(1120, 780);
}

CompareAndMergeController::~CompareAndMergeController()
{
    // Observers go first, so that nothing posted while the other database closes can call into a
    // window that is being taken down.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    // The other database's people go before the database itself.
    m_m1List.setPeople({});
    m_person1 = nullptr;
    m_m1Model->reload();
    m_chooser->closeDatabase();
    FTLog(QStringLiteral("dealloc CompareAndMergeController"));
}

// Null while no other database is chosen. The chooser owns the answer; no copy is kept here that
// could go stale.
FTMoc* CompareAndMergeController::moc1() const
{
    return m_chooser->otherMoc();
}

// The last part of the path, so "/trees/Smith.db" gives "Smith.db"; empty without another
// database.
QString CompareAndMergeController::m1Filename() const
{
    return moc1() ? QFileInfo(moc1()->databaseURL()).fileName() : QString();
}

void CompareAndMergeController::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    m_chooser = new OtherDatabaseChooser(m_moc2, this, "SelectDb");
    connect(m_chooser, &OtherDatabaseChooser::databaseChanged, this, [this](FTMoc* other) { otherDatabaseChanged(other); });
    m_controls << m_chooser;

    auto* options = new QHBoxLayout;
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumWidth(240);
    // clear() and setText() emit textChanged too, so code that empties the field for its own
    // purposes blocks the field's signals, or findPerson() would run in the middle of its work.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { findPerson(); });
    createSearchFieldSubmenu();
    options->addWidget(m_searchField, 1);
    options->addSpacing(12);
    m_modeMatrix = new QButtonGroup(this);
    const char* const modes[] = { "CompareMatchByName", "CompareMatchById" };
    // The button ids are the match modes themselves, 0 by name and 1 by id: idToggled hands them
    // straight to setMatchMode(), which refuses other numbers.
    for (int mode = 0; mode < 2; ++mode) {
        auto* button = new QRadioButton(L(modes[mode]));
        button->setObjectName(QStringLiteral("modeMatrix%1").arg(mode));
        m_modeMatrix->addButton(button, mode);
        options->addWidget(button);
        m_controls << button;
    }
    // The mode, however it was chosen: a click, the keyboard, or a screen reader's toggle.
    connect(m_modeMatrix, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Choosing one button of an exclusive group toggles two: the old one off and the new one
        // on. Acting on the second alone sets the mode once.
        if (on)
            setMatchMode(id);
    });
    options->addSpacing(12);
    m_doubleSpaced = new QCheckBox(L("CompareDoubleSpaced"));
    m_doubleSpaced->setObjectName(QStringLiteral("doubleSpaced"));
    m_doubleSpaced->setChecked(true);
    m_showDifferencesOnly = new QCheckBox(L("CompareShowDifferencesOnly"));
    m_showDifferencesOnly->setObjectName(QStringLiteral("showDifferencesOnly"));
    m_showDifferencesOnly->setChecked(true);
    // Both boxes are checked before they are connected. The other way round, setChecked() would
    // call refreshDisplay() while the tables and details it uses do not exist yet.
    for (QCheckBox* box : { m_doubleSpaced, m_showDifferencesOnly }) {
        connect(box, &QCheckBox::toggled, this, [this] { refreshDisplay(); });
        options->addWidget(box);
        m_controls << box;
    }
    m_controls << m_searchField;

    auto* top = new QVBoxLayout;
    top->addWidget(m_chooser);
    top->addLayout(options);
    layout->addLayout(top);

    auto* sides = new QSplitter(Qt::Horizontal);
    sides->setObjectName(QStringLiteral("sides"));
    sides->setChildrenCollapsible(false);
    sides->addWidget(buildSide(1));
    sides->addWidget(buildSide(2));
    layout->addWidget(sides, 1);

    auto* bottom = new QHBoxLayout;
    m_numDifferences = new QLabel;
    m_numDifferences->setObjectName(QStringLiteral("numDifferences"));
    QFont bold = m_numDifferences->font();
    bold.setBold(true);
    m_numDifferences->setFont(bold);
    m_numDifferences->setMinimumWidth(120);
    bottom->addWidget(m_numDifferences);
    m_compareCount = new QLabel;
    m_compareCount->setObjectName(QStringLiteral("compareCount"));
    m_compareCount->setMinimumWidth(180);
    bottom->addWidget(m_compareCount);
    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setValue(0);
    m_progressIndicator->setTextVisible(false);
    WindowProgress::showOnlyWhileRunning(m_progressIndicator);
    bottom->addWidget(m_progressIndicator, 1);
    struct Button {
        const char* name;
        const char* title;
        const char* tip;
        const char* icon;
        void (CompareAndMergeController::*action)();
    };
    const Button buttons[] = {
        { "removeMatchedRecords", "CompareRemoveMatched", "CompareRemoveMatchedTip", "edit-clear",
            &CompareAndMergeController::removeMatchedRecords },
        { "merge", "MergeButton", "MergeButtonTip", "go-next", &CompareAndMergeController::merge },
        { "autoCompare", "CompareAutoCompare", "CompareAutoCompareTip", "system-run",
            &CompareAndMergeController::autoCompare },
        { "printSelected", "ComparePrintSelected", "ComparePrintSelectedTip", "document-print",
            &CompareAndMergeController::printSelected },
    };
    for (const Button& b : buttons) {
        // The member pointer is copied into the lambda, because the button outlives both the loop
        // variable and the local table it comes from.
        QPushButton* button = SourcesWindowHelpers::makeButton(
            QString::fromLatin1(b.name), L(b.title), [this, action = b.action] { (this->*action)(); },
            QString::fromLatin1(b.icon));
        button->setToolTip(L(b.tip));
        bottom->addWidget(button);
        m_controls << button;
    }
    // The local variable named close hides the method inside the lambda, hence this->close(). It
    // goes through closeEvent(), so the button obeys the same rules as the window's own close
    // control.
    QPushButton* close = SourcesWindowHelpers::makeCloseButton([this] { this->close(); });
    bottom->addWidget(close);
    m_controls << close;
    layout->addLayout(bottom);

    SourcesWindowHelpers::usePanelColour(this);
}

// Side 1 is the other database, side 2 the open one. One body builds both, and the condition
// `other` picks the members to fill, so a change made here reaches both sides.
QWidget* CompareAndMergeController::buildSide(int side)
{
    const bool other = side == 1;
    auto* box = new QGroupBox(L(other ? "CompareOtherPeople" : "CompareOpenPeople"));
    auto* column = new QVBoxLayout(box);
    // A reference to the member pointer: the assignment below stores the new model in m_m1Model or
    // m_m2Model, not in a local.
    ComparePeopleModel*& model = other ? m_m1Model : m_m2Model;
    model = new ComparePeopleModel(other ? &m_m1List : &m_m2List, this);
    QTableView* table = SourcesWindowHelpers::makeListTable(other ? QStringLiteral("tv1") : QStringLiteral("tv2"),
        model, false, kFontSize);
    QHeaderView* header = table->horizontalHeader();
    // Without a column number this sets the mode of the whole header, so it has to come before the
    // name column is given Stretch, which it would otherwise undo.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(ComparePeopleModel::IdColumn, 64);
    // The years keep room for four digits (a death known without one for its "date unknown") and their headings,
    // the last one too on a narrow screen: the name takes what is left (and is whole in its tool tip).
    YearColumns::keepRoom(table, ComparePeopleModel::BornColumn, YearColumns::Born);
    YearColumns::keepRoom(table, ComparePeopleModel::DiedColumn, YearColumns::Died);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ComparePeopleModel::NameColumn, QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideMiddle);
    (other ? m_tv1 : m_tv2) = table;
    // Both sides show the same list and details: a reader is told each by its side's heading.
    table->setAccessibleName(box->title());
    // The connection is to the selection model the table has now. Giving the table another model
    // would replace that object and leave the handlers unconnected, so the lists are changed
    // behind the same model instead.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this, other] { other ? tv1SelectionDidChange() : tv2SelectionDidChange(); });

    auto* details = new QTextEdit;
    details->setObjectName(other ? QStringLiteral("person1Details") : QStringLiteral("person2Details"));
    details->setReadOnly(true);
    details->setAccessibleName(L("DetailsOfSaid").arg(box->title()));
    details->document()->setDefaultFont(CompareFormats::documentFont());
    (other ? m_details1 : m_details2) = details;

    auto* split = new QSplitter(Qt::Vertical);
    split->setChildrenCollapsible(false);
    split->addWidget(table);
    split->addWidget(details);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    column->addWidget(split);
    return box;
}

// Needs m_searchField to exist, since the menu's button is an action inside the field. The first
// title is checked and remembered by hand: setChecked() does not emit triggered, so no search runs
// while the window is being built.
void CompareAndMergeController::createSearchFieldSubmenu()
{
    m_searchMenu = new QMenu(L("SearchMenu"), this);
    m_searchMenu->setObjectName(QStringLiteral("searchMenu"));
    auto* group = new QActionGroup(m_searchMenu);
    for (const QString& title : PeopleMatching::searchMenuTitles()) {
        QAction* option = m_searchMenu->addAction(title);
        option->setCheckable(true);
        group->addAction(option);
        connect(option, &QAction::triggered, this, [this, title] { limitSearch(title); });
    }
    QAction* find = m_searchField->addAction(themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    find->setObjectName(QStringLiteral("searchMenuButton"));
    find->setToolTip(L("SearchMenu"));
    connect(find, &QAction::triggered, this,
        [this] { m_searchMenu->popup(m_searchField->mapToGlobal(QPoint(0, m_searchField->height()))); });
    const QString first = PeopleMatching::searchMenuTitles().first();
    m_currentSearchMenuOption = first;
    m_searchMenu->actions().first()->setChecked(true);
    m_searchField->setPlaceholderText(L("CompareSearchPlaceholder").arg(first));
}

// Checks the option by its title, so that a call from code leaves the menu right as well as a
// click does. The text already typed is then searched for in the newly chosen field.
void CompareAndMergeController::limitSearch(const QString& title)
{
    for (QAction* option : m_searchMenu->actions())
        option->setChecked(option->text() == title);
    m_currentSearchMenuOption = title;
    m_searchField->setPlaceholderText(L("CompareSearchPlaceholder").arg(title));
    findPerson();
}

void CompareAndMergeController::observe()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // A refresh posted without a context concerns every database, so it counts as ours. The other
    // notifications below must name the open database to be heeded.
    auto ours = [this](const Notification& n) { return !n.context || n.context == m_moc2; };
    // Every view refreshes after an undo, a redo or a window's changes: the people may have changed.
    center.addObserver(
        QStringLiteral("RefreshAllViews"), nullptr,
        [this, ours](const Notification& n) {
            if (ours(n))
                reloadCurrentDatabase();
        },
        this);
    center.addObserver(
        QStringLiteral("PersonToBeDeleted"), nullptr,
        [this](const Notification& n) {
            if (n.context != m_moc2 || !n.object)
                return;
            // Posted before the person goes, so the pointer can still be used to find its row. The
            // list and m_person2 must both let go of it here, before reloadLists() looks m_person2
            // up again.
            const auto* person = static_cast<const FTPerson*>(n.object);
            m_m2List.remove(person);
            if (m_person2 == person)
                m_person2 = nullptr;
            reloadLists();
            refreshDisplay();
        },
        this);
    // What the search reads of the open database's people: names, titles, places, years.
    for (const char* name : { "PersonNameOrDateChanged", "TitleChanged", "EventNameOrDateChanged", "BDMInfoChanged" })
        center.addObserver(
            QString::fromLatin1(name), nullptr,
            [this](const Notification& n) {
                if (n.context != m_moc2)
                    return;
                // The text the search compares is kept by the list, so a changed name or place
                // would go on being found under its old words until these values are dropped. The
                // people are the same, so the list is not read from the database again.
                m_m2List.forgetSearchValues();
                reloadLists();
                refreshDisplay();
            },
            this);
}

// Null means that the other database is closing. Otherwise the left-hand list starts afresh and
// the search is emptied on both sides, so that a text typed for the former database does not hide
// people of the new one. m_person1 is dropped first, since it belongs to the former database.
void CompareAndMergeController::otherDatabaseChanged(FTMoc* other)
{
    m_person1 = nullptr;
    m_m1List.setPeopleOf(other);
    if (!other) {
        // The former database is about to go: nothing of it may stay on display.
        m_m1Model->reload();
        refreshDisplay();
        return;
    }
    // Held to the end of the method: clearing the field would otherwise run findPerson() before
    // the new lists are in place. The two searches are therefore emptied by hand below.
    const QSignalBlocker quiet(m_searchField);
    m_searchField->clear();
    m_m1List.setSearch({});
    m_m2List.setSearch({});
    reloadLists();
    refreshDisplay();
}

// Does nothing during a pass, which is working on these very lists.
void CompareAndMergeController::reloadCurrentDatabase()
{
    if (!m_moc2 || m_busy)
        return;
    // Reading and sorting 100,000 people again is for when someone came or went; otherwise only what the
    // search reads may have changed.
    const QList<FTPerson*>& listed = m_m2List.sorted();
    // The count alone would miss an exchange: with 500 people listed, one deleted and one added
    // still make 500, but the deleted one answers isDeleted() and forces the full reading. The
    // test asks the listed objects themselves, so it relies on a deleted person's object still
    // being there to answer.
    const bool samePeople = ComparePeopleList::peopleIn(m_moc2) == listed.size()
        && std::none_of(listed.begin(), listed.end(), [](const FTPerson* p) { return p->isDeleted(); });
    if (samePeople) {
        m_m2List.forgetSearchValues();
        reloadLists();
        refreshDisplay();
        return;
    }
    m_m2List.setPeopleOf(m_moc2);
    if (m_person2 && m_m2List.rowOf(m_person2) < 0 && m_person2->isDeleted())
        m_person2 = nullptr;
    reloadLists();
    refreshDisplay();
}

// A row below zero clears the selection. Either way selectionChanged is emitted before the call
// returns when the selection really changes, so a caller that does not want the handlers to act
// sets m_restoring around it.
void CompareAndMergeController::selectRow(QTableView* table, int row)
{
    QItemSelectionModel* selection = table->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = table->model()->index(row, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(index);
}

// To be called after a change to either list: until then the tables show rows that no longer agree
// with it.
void CompareAndMergeController::reloadLists()
{
    m_m1Model->reload();
    m_m2Model->reload();
    restoreSelection();
}

// After the lists change the same people stay selected where they are still shown; nobody is matched again.
void CompareAndMergeController::restoreSelection()
{
    m_restoring = true;
    // Both rows are looked up before anything is selected, because the selection handlers write
    // m_person1 and m_person2 even while m_restoring is set. Someone the search now hides has no
    // row and stops being part of the pair.
    const int row1 = m_person1 ? m_m1List.rowOf(m_person1) : -1;
    const int row2 = m_person2 ? m_m2List.rowOf(m_person2) : -1;
    if (row1 < 0)
        m_person1 = nullptr;
    if (row2 < 0)
        m_person2 = nullptr;
    selectRow(m_tv1, row1);
    selectRow(m_tv2, row2);
    m_restoring = false;
}

// Works through the table, as a click does, so tv1SelectionDidChange() also finds the match on the
// right. A null person, or one not shown, clears the selection.
void CompareAndMergeController::selectPerson1(const FTPerson* person)
{
    selectRow(m_tv1, person ? m_m1List.rowOf(person) : -1);
}

// Searches arranged(), the people as now shown, so the numbers returned are rows of the right-hand
// table. A person hidden by the search cannot be matched.
QList<int> CompareAndMergeController::findMatchForPerson(const FTPerson* person) const
{
    return PeopleMatching::findMatchForPerson(person, m_m2List.arranged(), PeopleMatching::matchMode());
}

// The person is recorded even while restoring; the matching that follows is for a real choice. Of
// several matches the first is taken, so rows 7 and 12 select row 7. With no match the row is -1,
// which clears the right-hand selection.
void CompareAndMergeController::tv1SelectionDidChange()
{
    m_person1 = selectedPerson(m_tv1, m_m1Model);
    if (m_restoring)
        return;
    const QList<int> rows = findMatchForPerson(m_person1);
    const int row = rows.isEmpty() ? -1 : rows.first();
    m_restoring = true; // the right-hand list follows without a handler of its own
    selectRow(m_tv2, row);
    m_restoring = false;
    m_person2 = m_m2List.at(row);
    refreshDisplay();
}

// A choice on the right changes that half of the pair and leaves the left alone, so the user can
// compare with someone other than the match found.
void CompareAndMergeController::tv2SelectionDidChange()
{
    m_person2 = selectedPerson(m_tv2, m_m2Model);
    if (!m_restoring)
        refreshDisplay();
}

// Must follow each change of the pair or of an option: m_details, which printSelected() prints, is
// made here and nowhere else. Either person may be null. The number of differences stays blank
// without a left-hand person, where it would mean nothing.
void CompareAndMergeController::refreshDisplay()
{
    ComparisonDictionary::Options options;
    options.doubleSpaced = m_doubleSpaced->isChecked();
    options.showDifferencesOnly = m_showDifferencesOnly->isChecked();
    options.matchMode = PeopleMatching::matchMode();
    m_details = ComparisonDictionary::setPersonDetailsFor(m_person1, m_person2, options);
    showDetails(m_details1, m_details.person1Details);
    showDetails(m_details2, m_details.person2Details);
    m_numDifferences->setText(m_person1 ? L("CompareNumDifferences").arg(m_details.numDifferences) : QString());
    for (QTableView* table : { m_tv1, m_tv2 }) {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            table->scrollTo(rows.first());
    }
}

// Narrows both lists by the same text and field. Emptying the search brings the full lists back
// and keeps the pair as it was; a search with text matches the left-hand person anew.
void CompareAndMergeController::findPerson()
{
    if (m_busy)
        return;
    const PeopleSearch search(fieldForTitle(m_currentSearchMenuOption), m_searchField->text());
    m_m1List.setSearch(search);
    m_m2List.setSearch(search);
    reloadLists();
    if (search.isEmpty()) {
        refreshDisplay();
        return;
    }
    // As if the user had chosen the person again: its match is looked for in the narrowed list.
    tv1SelectionDidChange();
}

void CompareAndMergeController::setPeopleSortArrayForMode(int mode)
{
    m_m1List.setSortMode(mode);
    m_m2List.setSortMode(mode);
    if (QAbstractButton* button = m_modeMatrix->button(mode); button && !button->isChecked()) {
        // Blocking the group, not the button, keeps idToggled from reaching setMatchMode(), which
        // would store the mode again and reload the lists; the button still shows its new state.
        const QSignalBlocker quiet(m_modeMatrix);
        button->setChecked(true);
    }
}

// The mode is stored before the display is refreshed, because refreshDisplay() reads it back from
// PeopleMatching. The present pair is kept; the new mode is used for matching from the next
// selection on.
void CompareAndMergeController::setMatchMode(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    PeopleMatching::setMatchMode(mode);
    setPeopleSortArrayForMode(mode);
    reloadLists();
    refreshDisplay();
}

// The calls with true and false must come in pairs, since the controls and the close button stay
// disabled in between.
void CompareAndMergeController::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget* control : std::as_const(m_controls))
        control->setEnabled(!busy);
    m_tv1->setEnabled(!busy);
    m_tv2->setEnabled(!busy);
    if (busy) {
        // The pass that follows does not return to the event loop, so the disabled look has to be
        // painted now. Only update requests are delivered, not clicks or keys, which could start
        // something else before the pass begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        repaint();
    }
}

// Compares the left-hand list with the right-hand one in the current match mode and lists on the
// left the people returned. The search is emptied first, so that the pass covers whole lists and
// not just the rows a search had left.
void CompareAndMergeController::removeMatchedRecords()
{
    if (m_busy)
        return;
    {
        const QSignalBlocker quiet(m_searchField);
        m_searchField->clear();
    }
    m_m1List.setSearch({});
    m_m2List.setSearch({});
    reloadLists();
    m_progressIndicator->setValue(0);
    setBusy(true);
    QList<FTPerson*> kept;
    qsizetype examined = 0;
    try {
        PassProgress progress(m_compareCount, m_progressIndicator);
        // Counted before the list is replaced, for the message: 1,000 examined and 250 kept are
        // told as those two numbers.
        examined = m_m1List.arranged().size();
        kept = PeopleMatching::removeMatchedRecords(
            m_m1List.arranged(), m_m2List.arranged(), PeopleMatching::matchMode(), &progress);
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("removeMatchedRecords"));
    }
    // Handling events can destroy the window, for instance along with its parent. The guarded
    // pointer then turns null, and no member may be touched after that.
    const QPointer<CompareAndMergeController> self(this);
    QCoreApplication::processEvents(); // clicks made meanwhile reach the disabled controls and go no further
    if (!self)
        return;
    setBusy(false);
    m_compareCount->clear();
    m_progressIndicator->setValue(100);
    DisplayMsg(Counted::text(examined, "NumExaminedInSource") + QLatin1Char(' ')
        + Counted::text(kept.size(), "NumLeftInSource"));
    m_progressIndicator->setValue(0);
    m_m1List.setPeople(kept);
    reloadLists();
    // reloadLists() restores the selection without matching, so the match of the left-hand person
    // is looked for here. If that person has left the list, this clears the right-hand selection
    // too.
    tv1SelectionDidChange();
}

void CompareAndMergeController::merge()
{
    if (!m_person1 || !m_person2) {
        DisplayAlert(AlertStyle::Warning, L("SelectPeopleTryAgain"));
        return;
    }
    {
        // The inner block destroys the merge window before the details are rebuilt. While it runs,
        // the observers may drop or replace a person of the pair, so refreshDisplay() reads the
        // members again.
        MergeIntoTheCurrentModel window(m_person1, m_person2, this);
        window.setLabels(QStringLiteral("%1 %2").arg(L("MergeFrom"), m1Filename()),
                         QStringLiteral("%1 %2").arg(L("MergeTo"), m_m2Filename));
        window.run();
    }
    refreshDisplay();
}

// Needs another database but no selected pair. The informing message comes before setBusy(), so
// the window is still in its normal state while the user reads it.
void CompareAndMergeController::autoCompare()
{
    if (m_busy)
        return;
    if (!moc1()) {
        DisplayAlert(AlertStyle::Warning, L("SelectDb"));
        return;
    }
    DisplayMsg(L("CmContInfo"));
    {
        const QSignalBlocker quiet(m_searchField);
        m_searchField->clear();
    }
    setBusy(true);
    std::unique_ptr<QTextDocument> report;
    AutoCompare::Result result;
    {
        PassProgress progress(m_compareCount, m_progressIndicator);
        const AutoCompare::Header header = AutoCompare::headerFor(
            moc1(), m_moc2, PeopleMatching::matchMode(), QDateTime::currentDateTime());
        result = AutoCompare::autoCompare(m_m1List, m_m2List, moc1(), m_moc2, header, &progress, &report);
    }
    // The lists show the order the run used; the stored mode stays.
    if (QAbstractButton* button = m_modeMatrix->button(0)) {
        const QSignalBlocker quiet(m_modeMatrix);
        button->setChecked(true);
    }
    reloadLists();
    // A null report means there is nothing to write. It is written before events are handled,
    // while the window is still busy and surely exists.
    if (report)
        AutoCompare::writeReport(*report, result.reads);
    const QPointer<CompareAndMergeController> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return;
    setBusy(false);
    // Replaces the last count of the pass, which the 40 millisecond limit may have left behind the
    // true one.
    m_compareCount->setText(AutoCompare::finalCountText(result));
    m_progressIndicator->setValue(0);
    refreshDisplay();
}

void CompareAndMergeController::printSelected()
{
    if (!m_person1 || !m_person2)
        return;
    // The two people as read from both databases: none is printed while either refuses its reads.
    ResultReads output(m_moc2);
    output.alsoFrom(moc1());
    if (!output.whole()) {
        DisplayAlert(AlertStyle::Warning, output.notMade());
        return;
    }
    // Prints the texts on display, so the double spacing and the differences-only choice apply to
    // the paper as well.
    AutoCompare::printSelected(m1Filename(), m_details.person1Details, m_m2Filename, m_details.person2Details);
}

void CompareAndMergeController::closeEvent(QCloseEvent* event)
{
    // A pass is still using the lists and the window's widgets, so closing is refused until it
    // ends.
    if (m_busy) {
        event->ignore();
        return;
    }
    // Removed before the notification at the end is posted, so that this window does not reload
    // its own lists while it closes. The other database's people leave the list and the pair here
    // too, and its table is reloaded to match.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    m_m1List.setPeople({});
    m_person1 = nullptr;
    m_m1Model->reload();
    QWidget::closeEvent(event);
    // The views of the open database show what may have changed while the window was open.
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"));
}
