/*
 * Shows one selected person's relatives in an editable table, with check boxes that choose the
 * groups, a count line and a CSV button. Changes do not rebuild the rows at once: they raise
 * m_refreshArray and call update(), and the event filter on the window rebuilds the list just
 * before the next drawing. The rows live in the table's model, and the commands take their person
 * from there. An edit under way is first ended, and one that is refused holds back the rebuild,
 * the button commands and the report.
 */
#include "editor/ui/InfoArea_Relatives.h"

#include "editor/FamilyChildren.h"
#include "editor/RelativesCsv.h"
#include "editor/RelativesPageRows.h"
#include "editor/ui/InfoArea_Relatives_TableView.h"
#include "editor/ui/RelativesTableModel.h"
#include "editor/ui/SelectSpouseController.h"

#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelHooks.h"

#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The group switches: the user default each keeps, and its label.
const struct {
    // Also serves as the check box's object name, through which createRelsArray() finds the
    // default again.
    const char* key;
    const char* label;
} kSwitches[] = {
    {"includeGrandParents", "RelativesIncludeGrandParents"},
    {"includeChildren", "RelativesIncludeChildren"},
    {"includeSiblings", "RelativesIncludeSiblings"},
    {"includeGrandChildren", "RelativesIncludeGrandChildren"},
    {"includeGreatGrandChildren", "RelativesIncludeGreatGrandChildren"},
    {"includeAuntsAndUncles", "RelativesIncludeAuntsAndUncles"},
    {"includeCousins", "RelativesIncludeCousins"},
    {"includeNephewsAndNieces", "RelativesIncludeNephewsAndNieces"},
    {"includeInLaws", "RelativesIncludeInLaws"},
};
}

InfoArea_Relatives::InfoArea_Relatives(QWidget* parent)
    : EditorPage(parent)
{
    m_switchBar = new QWidget;
    m_switchBar->setObjectName(QStringLiteral("switches"));
    auto* grid = new QGridLayout(m_switchBar);
    grid->setContentsMargins(0, 4, 0, 2);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    int i = 0;
    for (const auto& s : kSwitches) {
        auto* box = new QCheckBox(LocalizedString(s.label));
        box->setObjectName(QString::fromLatin1(s.key));
        box->setFocusPolicy(Qt::TabFocus);
        // The default is stored before the rebuild is requested, because the rebuild reads the
        // user defaults and not the boxes.
        connect(box, &QCheckBox::toggled, this, [this, key = QString::fromLatin1(s.key)](bool on) {
            UserDefaults::standard().setBool(key, on);
            changeDisplayOption();
        });
        // Five boxes to a row: the fifth (i = 4) lands in row 0, column 4, the sixth (i = 5) in
        // row 1, column 0.
        grid->addWidget(box, i / 5, i % 5);
        m_switches << box;
        ++i;
    }
    // Column 5 holds no box; it takes the spare width so that the boxes stay together at the left.
    grid->setColumnStretch(5, 1);

    m_numRels = new QLabel;
    m_numRels->setObjectName(QStringLiteral("numRels"));
    m_csvButton = new QPushButton(themeIcon(QStringLiteral("x-office-spreadsheet")), LocalizedString("RelativesCsvButton"));
    m_csvButton->setObjectName(QStringLiteral("generateCsvReport"));
    m_csvButton->setAutoDefault(false);
    m_csvButton->setFocusPolicy(Qt::TabFocus);
    connect(m_csvButton, &QPushButton::clicked, this, [this] { generateCsvReport(); });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 2, 0, 0);
    bottom->addWidget(m_numRels);
    bottom->addStretch();
    bottom->addWidget(m_csvButton);

    m_table = new InfoArea_Relatives_TableView;
    // The page's tab says "Relatives" already.
    m_table->setAccessibleName(LocalizedString(QStringLiteral("RelativesTableSaid")));
    m_model = new RelativesTableModel(this);
    m_table->setModel(m_model);
    connect(m_table, &InfoArea_Relatives_TableView::buttonClicked, this, &InfoArea_Relatives::buttonClicked);
    connect(m_table, &InfoArea_Relatives_TableView::contextMenuRequested, this, [this](int row, const QPoint& at) {
        if (QMenu* menu = createContextMenu(row)) {
            // popup() returns at once, so the menu has to delete itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(at);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_switchBar);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    setFontSize(m_fontSize);
}

InfoArea_Relatives::~InfoArea_Relatives()
{
    FTLog(QStringLiteral("dealloc InfoArea_Relatives"));
}

// The reference is to the model's own list, so its contents change with the next rebuild or clear;
// while m_refreshArray is up it still shows the earlier rows.
const QList<Relative>& InfoArea_Relatives::relsArray() const
{
    return m_model->rows();
}

void InfoArea_Relatives::setShowsSwitches(bool on)
{
    m_switchBar->setVisible(on);
    m_numRels->setVisible(on);
}

void InfoArea_Relatives::setSelectedPerson(FTPerson* person)
{
    // What was typed reaches the relative first; an edit its check refuses cannot follow another list.
    if (person != m_person && !m_table->endEditing())
        m_table->abandonEditing();
    m_person = person;
    m_moc = person ? person->moc() : nullptr;
    m_table->setMoc(m_moc);
    setRefreshArray(true);
}

void InfoArea_Relatives::setRefreshArray(bool refresh)
{
    // Passing true several times before the window draws still costs one rebuild. Passing false
    // cancels a pending one.
    m_refreshArray = refresh;
    if (refresh)
        update();
}

void InfoArea_Relatives::refreshDisplay()
{
    // Redraws the present rows only; they are rebuilt just when m_refreshArray is already up.
    m_table->viewport()->update();
    update();
}

void InfoArea_Relatives::setColumnHeadings()
{
    m_model->setNameHeading(columnHeading());
}

QString InfoArea_Relatives::columnHeading() const
{
    return RelativesPageRows::relativesHeading(m_person);
}

void InfoArea_Relatives::setFontSize(long size)
{
    if (size <= 0)
        return;
    m_fontSize = size;
    SetFontSize(m_table, int(size));
    m_table->setColumnWidths();
    m_table->viewport()->update();
}

void InfoArea_Relatives::freeMemory()
{
    // Unlike a change of person, this drops what was typed without trying to store it.
    m_table->abandonEditing();
    m_person = nullptr;
    m_moc = nullptr;
    m_table->setMoc(nullptr);
    m_model->clear();
    // Set directly, without update(): nothing is redrawn for it here, and the list is built again
    // when the window next draws with the page visible.
    m_refreshArray = true;
}

void InfoArea_Relatives::personToBeDeleted(const Notification& n)
{
    if (!m_moc || n.context != m_moc)
        return;
    // The person may stand in any row: nothing typed may reach it, no row may outlive it. What was typed for
    // someone who stays is stored first.
    const QModelIndex edited = m_table->editingIndex();
    FTPerson* editedPerson = edited.isValid() ? m_model->person(edited.row()) : nullptr;
    // The order of the tests matters: endEditing() runs only when the edited person exists and is
    // not the one being deleted. If it refuses, the edit is abandoned, so no editor is left open
    // when the rows are cleared below.
    if (!editedPerson || editedPerson == n.object || !m_table->endEditing())
        m_table->abandonEditing();
    if (n.object && n.object == m_person)
        setSelectedPerson(nullptr);
    // Cleared now rather than at the next drawing, since the rows would otherwise still lead to
    // the deleted person.
    m_model->clear();
    setRefreshArray(true);
}

void InfoArea_Relatives::pcRelTypeChanged(const Notification&)
{
    setRefreshArray(true);
}

bool InfoArea_Relatives::endEditing()
{
    return m_table->endEditing();
}

QList<Relative> InfoArea_Relatives::createRelsArray(long* count)
{
    // The switches follow the user defaults, which another window may have changed.
    for (QCheckBox* box : std::as_const(m_switches)) {
        // Without the blocker a box that changes here would emit toggled, write the default back
        // and raise m_refreshArray in the middle of the rebuild, causing a second one.
        const QSignalBlocker quiet(box);
        box->setChecked(UserDefaults::standard().boolForKey(box->objectName()));
    }
    // A selected person already marked deleted counts as no person.
    return RelativesPageRows::relatives(m_person && !m_person->isDeleted() ? m_person : nullptr,
                                        Relatives::Options::fromUserDefaults(), count);
}

void InfoArea_Relatives::refreshArrayContents()
{
    // Lowered before the work, so that a request arriving during the rebuild is kept for the next
    // drawing.
    m_refreshArray = false;
    try {
        // An edit under way reaches its person before the rows go. One refused stays open with what was typed
        // (and is not told again): the rows are rebuilt once it has ended.
        if (m_table->isEditRefused() || !m_table->endEditing()) {
            // Raised without update(), so a refused edit does not make the window redraw over and
            // over; the next drawing tries again.
            m_refreshArray = true;
            return;
        }
        // Stays -1 if no count is delivered, and the old count line is then kept; 0 is a real
        // count and is shown.
        long count = -1;
        const QList<Relative> rows = createRelsArray(&count);
        if (count >= 0) {
            m_numRelatives = count;
            m_numRels->setText(Counted::text(count, "RelativesCount"));
        }
        m_model->setRows(rows, m_person);
        setColumnHeadings();
        if (m_model->rowCount() > 0)
            m_table->scrollToTop();
    } catch (...) {
        ModelHooks::reportException("InfoArea_Relatives", __LINE__, QStringLiteral("refreshArrayContents"));
    }
}

void InfoArea_Relatives::changeDisplayOption()
{
    setRefreshArray(true);
}

// The row is not used: both commands act on the table's selected row.
void InfoArea_Relatives::buttonClicked(int, int column)
{
    if (column == RelativesTableModel::DetailsButton)
        personsDetails();
    else
        personsFamily();
}

void InfoArea_Relatives::personsDetails()
{
    // Fetched before the edit ends, so the command keeps its person even if storing the edit
    // alters the rows or the selection.
    FTPerson* person = m_model->person(m_table->selectedRow());
    if (!person || !endEditing())
        return;
    person->invokeAddChildDialog();
    setRefreshArray(true);
}

void InfoArea_Relatives::personsFamily()
{
    FTPerson* person = m_model->person(m_table->selectedRow());
    if (!person || !endEditing())
        return;
    // The function passed in lets the user pick a spouse in a dialog and hands back the choice.
    FamilyChildren::displayChildsFamily(person, [](FTPerson* p) {
        SelectSpouseController dialog(p);
        dialog.run();
        return dialog.spouse();
    });
    setRefreshArray(true);
}

QString InfoArea_Relatives::generateCsvReport()
{
    if (!endEditing())
        return {};
    // Rebuilds at once instead of waiting for the window to draw, so the report follows the
    // current person and switches. If the edit above is refused, the result is an empty string.
    if (m_refreshArray)
        refreshArrayContents();
    return RelativesCsv::generateCsvReport(m_person, m_model->rows());
}

QMenu* InfoArea_Relatives::createContextMenu(int row)
{
    FTPerson* person = m_model->person(row);
    if (!person)
        return nullptr;
    m_table->selectPersonRow(row);
    auto* menu = new QMenu(this);
    QAction* promote = menu->addAction(themeIcon(QStringLiteral("go-home")), RelativesPageRows::promoteMenuTitle(person));
    promote->setObjectName(QStringLiteral("promoteToFocalPerson"));
    // The person travels by its address in the database, which stays good if the rows are rebuilt meanwhile.
    FTMoc* moc = m_moc;
    const QString uri = person->objectURI();
    // The lookup happens when the item is chosen, not when the menu opens; the cast gives null if
    // the address no longer leads to a person.
    connect(promote, &QAction::triggered, this, [moc, uri] {
        auto* p = moc ? dynamic_cast<FTPerson*>(moc->objectForURI(uri)) : nullptr;
        InfoArea_Relatives_TableView::promoteToFocalPerson(p);
    });
    return menu;
}

void InfoArea_Relatives::watchWindow(bool on)
{
    // The old window is released first, as the page may since have moved to another one; window()
    // is asked anew at each showing.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = on ? window() : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

void InfoArea_Relatives::showEvent(QShowEvent* event)
{
    EditorPage::showEvent(event);
    watchWindow(true);
    // Changes made while the page was hidden only left the flag up, as update() does nothing on a
    // hidden widget; this asks for the drawing that triggers the rebuild.
    update();
}

void InfoArea_Relatives::hideEvent(QHideEvent* event)
{
    EditorPage::hideEvent(event);
    watchWindow(false);
}

bool InfoArea_Relatives::eventFilter(QObject* watched, QEvent* event)
{
    // The window is about to draw: the list is built first when it must be (once, however many changes asked
    // for it), never while the table draws.
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest && isVisible() && m_refreshArray)
        refreshArrayContents();
    return EditorPage::eventFilter(watched, event);
}
