// The relatives, immediate-family, ancestors and descendants pages in a database's main window, and the
// disconnect and associated-people dialogs: what they show, one-click editing with its checks, Ctrl-click,
// opening branches, and the dialogs' effects on the database.
#include "EditorFixture.h"
#include "DeathForms.h"
#include "ReadingOrder.h"

#include "editor/HierarchyOutlineRules.h"
#include "editor/PersonFields.h"
#include "editor/RelativesPageRows.h"
#include "editor/ui/AddAssociatedPerson.h"
#include "editor/ui/AssociatedPersonDialog.h"
#include "editor/ui/DisconnectPerson.h"
#include "editor/ui/HierarchyTreeModel.h"
#include "editor/ui/InfoArea_Family.h"
#include "editor/ui/InfoArea_Hierarchy.h"
#include "editor/ui/InfoArea_Hierarchy_OutlineView.h"
#include "editor/ui/InfoArea_Relatives.h"
#include "editor/ui/InfoArea_Relatives_TableView.h"
#include "editor/ui/RelativesTableModel.h"
#include "editor/ui/SelectExistingPerson.h"

#include "diagrams/DiagramHooks.h"

#include "model/BidiText.h"

#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTProjectView.h"
#include "model/FTSpouseRel.h"
#include "model/Hierarchy.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = RelativesPageRows;
using Rules = HierarchyOutlineRules;

namespace {

// Shows the relatives, family, ancestors and descendants pages for one small family and works them
// with synthetic mouse and key events, then reads both the page's model and the database. Most
// tests go through showPage(), which selects a person and lets the window draw, and then through
// click(), retype() and enter() to edit a cell. Pages are rebuilt from the event loop, so a change
// has to be followed by drawn() or processEvents() before the page is read. The later tests work
// the disconnect and association dialogs.
class RelativesPages : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        installRelationshipDialogs();
        // Each of these switches decides whether a group is listed. They are turned on for every
        // test because the settings are shared and one test here turns a switch off.
        for (const char* key : {"includeGrandParents", "includeInLaws", "includeChildren", "includeSiblings",
                                "includeGrandChildren", "includeGreatGrandChildren", "includeAuntsAndUncles",
                                "includeCousins", "includeNephewsAndNieces"})
            UserDefaults::standard().setBool(key, true);
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        doc = open("Family.RezUdu", 1);
        ASSERT_NE(doc, nullptr);
        moc = doc->moc();
        editor = editorOf(doc);
        // A fixed size, so that what fits in the window is the same in each run.
        doc->dovurWindow()->resize(1100, 820);
        grandfather = person("Walter Smith", "M", "3 Mar 1840", "Halifax");
        father = person("John Smith", "M", "5 Jan 1870", "Leeds, Yorkshire");
        mother = person("Mary Brown", "F", "2 Feb 1872", "Armley");
        me = person("Ian Smith", "M", "9 Sep 1900", "Leeds");
        brother = person("Bob Smith", "M", "1 Apr 1903");
        wife = person("Ann Jones", "F", "7 Jul 1902", "Bradford");
        son = person("Tom Smith", "M", "12 Dec 1925");
        link(grandfather, father);
        link(father, me);
        link(mother, me);
        link(father, brother);
        link(mother, brother);
        // The marriage is made before Tom is linked to both parents, so he arrives as the child of
        // an existing couple.
        FTSpouseRel* couple = me->addSpouseRel(wife);
        couple->setValueForKeyPath("marriage.date", "12 Jun 1924");
        link(me, son);
        link(wife, son);
        father->setValueForKeyPath("death.date", "1 Mar 1940");
        father->setValueForKeyPath("death.place", "Armley");
        moc->setFocalPerson(me);
        // Saving and closing the open undo groups separates the making of the family from whatever
        // the test does next.
        moc->saveMoc();
        moc->undoManager()->closeOpenGroups();
    }
    void TearDown() override
    {
        uninstallRelationshipDialogs();
        EditorFixture::TearDown();
    }
    FTPerson* person(const QString& name, const QString& gender, const QString& born = {}, const QString& place = {})
    {
        return newPerson(moc, name, gender, born, place);
    }
    // Goes through the model's own attachChild() and so takes the path of a real attachment, with
    // no dialog of its own in between.
    void link(FTPerson* parent, FTPerson* child, int type = FTPcRel::kNatural)
    {
        parent->attachChild(child, type, false, nullptr);
    }
    // The first round of events runs rebuilds that are waiting, repaint() draws at once, and the
    // second round runs what the drawing itself has queued.
    void drawn()
    {
        QApplication::processEvents();
        doc->dovurWindow()->repaint();
        QApplication::processEvents();
    }
    // Brings up the page, selects the person and draws, in that order, so the page is filled when
    // it is handed back. The result is null if the page is of another class than Page. The check
    // inside is not a fatal one because GoogleTest allows those only in functions that return
    // void.
    template <class Page> Page* showPage(const char* identifier, FTPerson* person)
    {
        EXPECT_TRUE(editor->choosePage(identifier));
        select(person);
        drawn();
        return qobject_cast<Page*>(editor->page(identifier));
    }
    // Sends a press and a release to the middle of a cell. They go to the viewport, since that is
    // the widget in which an item view takes its mouse events and to which visualRect() refers.
    // The cell must already be laid out, so the page has to be drawn first.
    static void click(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = view->visualRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &press);
        // On release no button is held any more, hence NoButton for the state, while the left
        // button is still the one that caused the event.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(view->viewport(), &release);
    }
    // Return in a cell's editor: the edit ends once the event loop has run.
    static void enter(QWidget* editor)
    {
        key(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Gives -1 for a person who is not listed. Separator rows have a null person, so p must not be
    // null, or the first separator would be taken for a match.
    static int rowOf(const RelativesTableModel* model, const FTPerson* p)
    {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->person(r) == p)
                return r;
        return -1;
    }
    // Writes the table as one text per row, "Name: Relationship", with "--" for a separator, so
    // that a test can compare groups, order and separators in one go.
    static QStringList labels(const RelativesTableModel* model)
    {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << (model->person(r) ? model->person(r)->name() + ": " + model->rows()[r].relationship() : "--");
        return out;
    }

    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    InfoAreaController* editor = nullptr;
    // Walter is the father of John; John and Mary are the parents of Ian and Bob; Ian and Ann are
    // the parents of Tom. Ian is the focal person.
    FTPerson* grandfather = nullptr;
    FTPerson* father = nullptr;
    FTPerson* mother = nullptr;
    FTPerson* me = nullptr;
    FTPerson* brother = nullptr;
    FTPerson* wife = nullptr;
    FTPerson* son = nullptr;
};

TEST_F(RelativesPages, TheRelativesPageListsGroupsWithSeparatorsThatCannotBeChosen)
{
    auto* page = showPage<InfoArea_Relatives>("pRelatives", me);
    ASSERT_NE(page, nullptr);
    RelativesTableModel* model = page->relativesModel();
    // Thirteen rows: seven people and six separators, one after each group, the last group
    // included.
    EXPECT_EQ(labels(model),
              (QStringList{"Walter Smith: Grandfather", "--", "John Smith: Father", "Mary Brown: Mother", "--",
                           "Ian Smith: Self", "--", "Ann Jones: Wife", "--", "Tom Smith: Son", "--",
                           "Bob Smith: Brother", "--"}));
    // Separators are not counted, so thirteen rows make seven relatives.
    EXPECT_EQ(page->numRelatives(), 7);
    EXPECT_EQ(page->numRels()->text(), "7 people listed");
    EXPECT_EQ(model->headerData(Rows::Name, Qt::Horizontal, Qt::DisplayRole).toString(), "Relatives of Ian Smith");
    // The person the page is about stands out from the relatives by a bold name.
    EXPECT_TRUE(model->data(model->index(rowOf(model, me), Rows::Name), Qt::FontRole).value<QFont>().bold());
    // A death known without its date reads as every listing reads it, and its cell opens with the stored "Y".
    PersonFields::write(PersonFields::DeathDate, grandfather, "Y");
    const QModelIndex died = model->index(rowOf(model, grandfather), Rows::DeathDate);
    EXPECT_EQ(model->data(died, Qt::DisplayRole).toString(), ShownDates::ofText("Y"));
    // Guards the checks around it: if the shown form were "Y" too, they could not tell the
    // displayed text from the stored one.
    EXPECT_NE(ShownDates::ofText("Y"), "Y");
    EXPECT_EQ(model->data(died, Qt::EditRole).toString(), "Y");
    // So does a place kept with an empty part: it reads without it, and its cell opens with the place as kept.
    PersonFields::write(PersonFields::BirthPlace, grandfather, "Ash,, Kent");
    const QModelIndex born = model->index(rowOf(model, grandfather), Rows::BirthPlace);
    EXPECT_EQ(model->data(born, Qt::DisplayRole).toString(), "Ash, Kent");
    EXPECT_EQ(model->data(born, Qt::EditRole).toString(), "Ash,, Kent");
    saveScreenshot(doc->dovurWindow(), "relatives-page");
    // Wide enough for every date, the columns take their shares of 930 of the room the buttons leave.
    doc->dovurWindow()->resize(1600, 820);
    drawn();
    const QList<int> shares = Rows::columnWidths(page->tableView()->viewport()->width() - 56);
    for (int c = 0; c < shares.size(); ++c)
        EXPECT_EQ(page->tableView()->columnWidth(c), shares[c]) << c;
    // In the smallest window the relationship keeps its whole heading.
    doc->dovurWindow()->resize(DOvurDocument::kMinWidth, DOvurDocument::kMinHeight);
    drawn();
    QHeaderView* headings = page->tableView()->horizontalHeader();
    // The size hint is the width the heading needs for its text, so the column may be wider than
    // that but not narrower.
    EXPECT_GE(headings->sectionSize(Rows::Relationship), headings->sectionSizeHint(Rows::Relationship));

    // A separator row takes no click and cannot be selected.
    InfoArea_Relatives_TableView* table = page->tableView();
    // Row 1 is the separator between Walter and the parents.
    click(table, model->index(1, Rows::Name));
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(table->currentEditor(), nullptr);
    EXPECT_FALSE(model->flags(model->index(1, Rows::Name)) & Qt::ItemIsSelectable);

    // A switch turned off leaves its group out at the next drawing.
    QCheckBox* grandparents = page->findChild<QCheckBox*>("includeGrandParents");
    ASSERT_NE(grandparents, nullptr);
    grandparents->setChecked(false);
    drawn();
    // The separator goes with its group: the list now starts with John and not with a leftover
    // "--".
    EXPECT_EQ(labels(model).first(), "John Smith: Father");
    EXPECT_FALSE(UserDefaults::standard().boolForKey("includeGrandParents"));

    // No person: an empty list on both pages.
    moc->modelDefaults()->setSelectedPerson(nullptr);
    drawn();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(page->numRels()->text(), "0 people listed");
}

// The Relatives page's Died cell of a death known in any form says its date, "date unknown" where it has none; only
// a living person's is empty. Before, every form but a date or "Y" left it empty, as for the living.
TEST_F(RelativesPages, EveryFormOfADeathFillsTheDiedCell)
{
    RelativesTableModel model;
    // A new person is made for each form, so nothing a form has set can carry over to the next
    // one.
    for (const DeathForms::Form& form : DeathForms::all()) {
        SCOPED_TRACE(form.name);
        FTPerson* ann = person("Ann Form", "F", "1820");
        form.give(ann);
        // The model is filled by hand, without a page or a window, since just the text of one cell
        // matters here.
        model.setRows({ Relative(ann, "Aunt") }, nullptr);
        EXPECT_EQ(model.data(model.index(0, Rows::DeathDate), Qt::DisplayRole).toString(),
            form.date.isEmpty() ? LocalizedString("DateUnknown") : form.date);
    }
    model.setRows({ Relative(person("Liv Form", "F", "1990"), "Aunt") }, nullptr);
    EXPECT_EQ(model.data(model.index(0, Rows::DeathDate), Qt::DisplayRole).toString(), "");
}

TEST_F(RelativesPages, TheFamilyPageShowsTheImmediateFamily)
{
    auto* page = showPage<InfoArea_Family>("pFamily", me);
    ASSERT_NE(page, nullptr);
    // Unlike the relatives page, this one has no grandfather and ends without a separator.
    EXPECT_EQ(labels(page->relativesModel()),
              (QStringList{"John Smith: Father", "Mary Brown: Mother", "--", "Ian Smith: Self", "--",
                           "Ann Jones: Wife", "--", "Tom Smith: Son", "--", "Bob Smith: Brother"}));
    EXPECT_FALSE(page->numRels()->isVisible());
    EXPECT_EQ(page->relativesModel()->headerData(Rows::Name, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Family of Ian Smith");
    saveScreenshot(doc->dovurWindow(), "family-relatives-page");
    moc->modelDefaults()->setSelectedPerson(nullptr);
    drawn();
    EXPECT_EQ(page->relativesModel()->rowCount(), 0);
}

TEST_F(RelativesPages, NamesAreShownKeptToThemselvesAndEditedAsTyped)
{
    const QString hebrew = ReadingOrder::kNames[0].name;
    const QString override = ReadingOrder::kNames[2].name;
    father->setName(override);
    mother->setName(hebrew);
    // Every name a page shows: its cells, and the heading that ends with the selected person's name.
    const auto shown = [](const QAbstractItemModel* model, const QModelIndex& parent, int nameColumn) {
        QStringList out { model->headerData(nameColumn, Qt::Horizontal, Qt::DisplayRole).toString() };
        for (int r = 0; r < model->rowCount(parent); ++r)
            out << model->index(r, nameColumn, parent).data().toString();
        return out;
    };
    doc->dovurWindow()->resize(1024, 700);
    auto* relatives = showPage<InfoArea_Relatives>("pRelatives", me);
    RelativesTableModel* model = relatives->relativesModel();
    saveScreenshot(doc->dovurWindow(), "relatives-page-hebrew");
    // U+202E is the Unicode right-to-left override, which turns round the order of the characters
    // after it. It must not reach a heading or a cell, where it would disturb the text around the
    // name.
    for (const QString& text : shown(model, {}, Rows::Name))
        EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
    // The Hebrew name has to be there in its shown form, so the check above cannot pass merely
    // because names are missing.
    EXPECT_THAT(shown(model, {}, Rows::Name), testing::Contains(BidiText::shownName(hebrew)));
    // One click edits the name as it is stored.
    click(relatives->tableView(), model->index(rowOf(model, father), Rows::Name));
    auto* line = qobject_cast<QLineEdit*>(relatives->tableView()->currentEditor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), override);
    // Escape gives the edit up, so no open editor is carried over to the next page.
    key(line, Qt::Key_Escape);

    auto* family = showPage<InfoArea_Family>("pFamily", father);
    for (const QString& text : shown(family->relativesModel(), {}, Rows::Name))
        EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
    auto* ancestors = showPage<InfoArea_Hierarchy>("pAncestors", me);
    HierarchyTreeModel* tree = ancestors->hierarchyModel();
    for (const QString& text : shown(tree, tree->rootIndex(), Rules::Name))
        EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
    // The father is the first row under Ian. For editing, the outline hands out his name exactly
    // as stored, as the table did.
    EXPECT_EQ(tree->index(0, Rules::Name, tree->rootIndex()).data(Qt::EditRole).toString(), override);
    auto* descendants = showPage<InfoArea_Hierarchy>("pDescendants", father);
    tree = descendants->hierarchyModel();
    // On this page the father is the root, so his name appears twice: in the heading and in the
    // root's own row.
    for (const QString& text : { tree->headerData(Rules::Name, Qt::Horizontal, Qt::DisplayRole).toString(),
             tree->rootIndex().siblingAtColumn(Rules::Name).data().toString() })
        EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
}

TEST_F(RelativesPages, ABlankNameStaysInEditingWithWhatWasTyped)
{
    auto* page = showPage<InfoArea_Relatives>("pRelatives", me);
    InfoArea_Relatives_TableView* table = page->tableView();
    RelativesTableModel* model = page->relativesModel();
    const int row = rowOf(model, father);
    click(table, model->index(row, Rows::Name));
    auto* line = qobject_cast<QLineEdit*>(table->currentEditor());
    ASSERT_NE(line, nullptr) << "one click edits the name";
    retype(line, "  ");
    enter(line);
    EXPECT_THAT(texts(), ElementsAre("Name field may not be blank"));
    // A rebuild asked for meanwhile (a switch, another window's change) waits for the edit, and says nothing more.
    page->setRefreshArray(true);
    QApplication::processEvents();
    EXPECT_THAT(texts(), ElementsAre("Name field may not be blank"));
    // The pointer is compared, not just the text: the very same editor must still be open, with
    // its two spaces, and not a new one opened by a rebuild.
    ASSERT_EQ(table->currentEditor(), line);
    EXPECT_EQ(line->text(), "  ");
    EXPECT_EQ(father->name(), "John Smith");
    // Corrected, the name is written; a birth date is checked against the person's relatives.
    retype(line, "John William Smith");
    enter(line);
    EXPECT_EQ(father->name(), "John William Smith");
    EXPECT_EQ(table->currentEditor(), nullptr);

    // A birth date is weighed against the row's person's relatives; a death date is not.
    prompts.clear();
    click(table, model->index(rowOf(model, son), Rows::BirthDate));
    line = qobject_cast<QLineEdit*>(table->currentEditor());
    ASSERT_NE(line, nullptr);
    // Tom's father was born in 1900, so a birth in 1850 is impossible. The message is a warning
    // and not a refusal, and the date is written all the same.
    retype(line, "1850");
    enter(line);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("InconsistentDateWarning"));
    EXPECT_EQ(son->birth()->date(), "1850");
    // Clears the warning, so that the empty list expected below speaks for the death date alone.
    prompts.clear();
    click(table, model->index(rowOf(model, son), Rows::DeathDate));
    line = qobject_cast<QLineEdit*>(table->currentEditor());
    ASSERT_NE(line, nullptr);
    retype(line, "1900");
    enter(line);
    EXPECT_THAT(texts(), IsEmpty());
    // Tom had no death before; writing the date has made the event.
    ASSERT_NE(son->death(), nullptr);
    EXPECT_EQ(son->death()->date(), "1900");
}

TEST_F(RelativesPages, AnOpenNameEditIsStoredWhenThePersonChangesOrSomeoneElseIsDeleted)
{
    auto* page = showPage<InfoArea_Relatives>("pRelatives", me);
    InfoArea_Relatives_TableView* table = page->tableView();
    RelativesTableModel* model = page->relativesModel();
    // Opens a name and types into it but does not press Return. In each case below the edit is
    // still open when something outside the cell interferes.
    auto typeName = [&](FTPerson* p, const QString& name) {
        click(table, model->index(rowOf(model, p), Rows::Name));
        auto* line = qobject_cast<QLineEdit*>(table->currentEditor());
        ASSERT_NE(line, nullptr);
        retype(line, name);
    };

    // Another person selected with the focus left where it is (the wheel over the diagram, an undo, another window).
    typeName(father, "John William Smith");
    select(wife);
    drawn();
    EXPECT_EQ(father->name(), "John William Smith");
    EXPECT_EQ(table->currentEditor(), nullptr);

    // Someone else deleted elsewhere: the name typed for a person who stays is stored.
    typeName(son, "Thomas Smith");
    // The notice goes out while the person still exists, so that the pages can let go of him, and
    // the deletion follows.
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", grandfather, moc);
    moc->deleteObject(grandfather);
    drawn();
    // The list is rebuilt without Walter, but Tom's row was the one being typed in, and what was
    // typed is written before the row is replaced.
    EXPECT_EQ(son->name(), "Thomas Smith");

    // The person being typed for deleted: nothing is written, nothing is left open.
    typeName(son, "Tom");
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", son, moc);
    // Checked between the notice and the deletion, while Tom can still be asked for his name.
    // "Tom" was thrown away and the name stored before is kept.
    EXPECT_EQ(son->name(), "Thomas Smith");
    EXPECT_EQ(table->currentEditor(), nullptr);
    moc->deleteObject(son);
    drawn();
}

TEST_F(RelativesPages, CtrlClickAndTheMenuMakeTheFocalPerson)
{
    auto* page = showPage<InfoArea_Relatives>("pRelatives", me);
    RelativesTableModel* model = page->relativesModel();
    // A plain click in a cell opens it for editing. With Ctrl the same click makes the person
    // focal, and no editor may be left open.
    click(page->tableView(), model->index(rowOf(model, son), Rows::BirthPlace), Qt::ControlModifier);
    EXPECT_EQ(moc->focalPerson(), son);
    EXPECT_EQ(page->tableView()->currentEditor(), nullptr);

    // The menu belongs to the caller, who deletes it at the end. It is null for a row without a
    // person.
    QMenu* menu = page->createContextMenu(rowOf(model, grandfather));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), Rows::promoteMenuTitle(grandfather));
    menu->actions()[0]->trigger();
    EXPECT_EQ(moc->focalPerson(), grandfather);
    delete menu;
    EXPECT_EQ(page->createContextMenu(1), nullptr) << "a separator has no menu";
}

// ---- Ancestors and descendants ----------------------------------------------------------------------------------

TEST_F(RelativesPages, TheAncestorsPageOpensFourGenerationsAndShowsTheViewInGreen)
{
    // Six generations of fathers above Ian; a step father is never followed.
    FTPerson* top = grandfather;
    // Holds the person expected at each level: Ian at 0, John at 1, Walter at 2, and the four made
    // in the loop at 3 to 6.
    QList<FTPerson*> line{me, father, grandfather};
    for (int g = 3; g <= 6; ++g) {
        FTPerson* p = person(QStringLiteral("Father %1 Smith").arg(g), "M");
        link(p, top);
        line << p;
        top = p;
    }
    link(person("Sid Step", "M"), me, FTPcRel::kStep);
    // The current view is rooted in Ian's father, which is what colours his row on this page.
    FTProjectView* view = FTProjectView::initInMoc(moc);
    view->setRootPersonInAncestralView(father);
    moc->modelDefaults()->setCurrentView(view);

    auto* page = showPage<InfoArea_Hierarchy>("pAncestors", me);
    ASSERT_NE(page, nullptr);
    InfoArea_Hierarchy_OutlineView* olv = page->outlineView();
    HierarchyTreeModel* model = page->hierarchyModel();
    QModelIndex at = model->rootIndex();
    // Stops at level 5 because each row visited must have someone above it; the man at level 6 has
    // no parents.
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(at.isValid());
        EXPECT_EQ(model->person(at), line[level]);
        // The rows down to kOpenLevels are open. The one after them is visible but closed, and the
        // walk goes on below it through the model.
        EXPECT_EQ(olv->isExpanded(at), level <= Rules::kOpenLevels);
        EXPECT_TRUE(model->hasChildren(at));
        // The next generation: the father first (the mother at level 1).
        at = model->index(0, 0, at);
    }
    EXPECT_EQ(model->rowCount(model->rootIndex()), 2) << "the step father is left out";
    const QModelIndex fatherRow = model->index(0, Rules::Name, model->rootIndex());
    EXPECT_EQ(model->data(fatherRow, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    // The root is not in the view's colour: no value at all is returned, so the row is drawn in
    // the ordinary text colour.
    EXPECT_FALSE(model->data(model->rootIndex().siblingAtColumn(Rules::Name), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model->headerData(Rules::Name, Qt::Horizontal, Qt::DisplayRole).toString(), "Ancestors of Ian Smith");
    saveScreenshot(doc->dovurWindow(), "ancestors-page");

    // Alt-click only says how branches are opened.
    click(olv, model->index(1, Rules::Name, model->rootIndex()), Qt::AltModifier);
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("UseExpandButton")));
    EXPECT_EQ(olv->currentEditor(), nullptr);
}

TEST_F(RelativesPages, ExpandAllStopsAtTwentyGenerationsAndLeavesTheRowsAfterTheBranch)
{
    // Tom has 25 generations of descendants; Ian's second son Ned has a son of his own.
    FTPerson* ned = person("Ned Smith", "M");
    link(me, ned);
    link(ned, person("Ned Junior Smith", "M"));
    FTPerson* parent = son;
    // From 2 to 26 makes 25 generations below Tom, more than the command opens, so its limit is
    // really reached.
    for (int g = 2; g <= 26; ++g) {
        FTPerson* child = person(QStringLiteral("Gen %1 Smith").arg(g), "M");
        link(parent, child);
        parent = child;
    }
    auto* page = showPage<InfoArea_Hierarchy>("pDescendants", me);
    InfoArea_Hierarchy_OutlineView* olv = page->outlineView();
    HierarchyTreeModel* model = page->hierarchyModel();
    // Which of the two sons comes first is looked up and not assumed, as it depends on how the
    // page sorts them.
    const bool tomFirst = model->person(model->index(0, 0, model->rootIndex())) == son;
    const QModelIndex tom = model->index(tomFirst ? 0 : 1, 0, model->rootIndex());
    const QModelIndex nedRow = model->index(tomFirst ? 1 : 0, 0, model->rootIndex());
    ASSERT_EQ(model->person(tom), son);
    ASSERT_EQ(model->person(nedRow), ned);
    // Closed beforehand: if the command ran on past Tom's branch, this row would be found open
    // afterwards.
    olv->collapse(nedRow);
    // The wording follows the person's gender, hence "his" for Tom.
    EXPECT_EQ(page->createContextMenu(tom)->actions()[1]->text(), "Expand all his Descendants");

    page->expandAll(tom);
    QModelIndex at = tom;
    // Tom is one level below the root, so the count starts at 1.
    int level = 1;
    // rowCount() is 0 for a row whose children have not been brought into the outline yet, even
    // where hasChildren() is true. That is how the walk ends at the last opened generation and not
    // at the last descendant.
    while (model->rowCount(at) > 0) {
        ASSERT_EQ(model->node(at)->level(), level);
        EXPECT_TRUE(olv->isExpanded(at)) << level;
        at = model->index(0, 0, at);
        ++level;
    }
    // The walk starts at 1 and goes one step down for each generation opened, so twenty
    // generations end it at level 21.
    EXPECT_EQ(level, 1 + Rules::kExpandAllGenerations) << "the row 20 generations below Tom shows, closed";
    EXPECT_FALSE(olv->isExpanded(at));
    EXPECT_TRUE(model->hasChildren(at));
    EXPECT_FALSE(olv->isExpanded(nedRow)) << "the rows after the branch stay as they were";

    page->collapseAll(tom);
    EXPECT_FALSE(olv->isExpanded(tom));
    // A tree view remembers the open state of rows inside a closed one, so the child is checked as
    // well: the whole branch must be closed, not just its top row.
    EXPECT_FALSE(olv->isExpanded(model->index(0, 0, tom)));
    EXPECT_TRUE(olv->isExpanded(model->rootIndex()));

    // The buttons want a selected row.
    olv->selectionModel()->clear();
    page->expandAllSelected();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("PleaseSelectRow")));
}

TEST_F(RelativesPages, TypingABirthDateInTheOutlineMakesTheBirthEvent)
{
    FTPerson* undated = person("Kit Smith", "F");
    link(son, undated);
    auto* page = showPage<InfoArea_Hierarchy>("pDescendants", me);
    InfoArea_Hierarchy_OutlineView* olv = page->outlineView();
    HierarchyTreeModel* model = page->hierarchyModel();
    // Two steps down from the root: Tom is Ian's first child, and Kit is Tom's.
    const QModelIndex kit = model->index(0, Rules::BirthDate, model->index(0, 0, model->rootIndex()));
    ASSERT_EQ(model->person(kit), undated);
    // Makes sure there is no birth yet, so the event found after the edit is the one the edit has
    // made.
    ASSERT_EQ(undated->birth(), nullptr);
    click(olv, kit);
    auto* line = qobject_cast<QLineEdit*>(olv->currentEditor());
    ASSERT_NE(line, nullptr);
    retype(line, "3 May 1950");
    enter(line);
    ASSERT_NE(undated->birth(), nullptr);
    EXPECT_EQ(undated->birth()->date(), "03 May 1950");

    // A blank name is refused and stays in editing.
    click(olv, kit.siblingAtColumn(Rules::Name));
    line = qobject_cast<QLineEdit*>(olv->currentEditor());
    ASSERT_NE(line, nullptr);
    retype(line, " ");
    enter(line);
    // Drops the refusal of the blank name, so that the empty list below shows that the waiting
    // rebuild raised no message of its own.
    prompts.clear();
    // A rebuild asked for meanwhile waits for the edit, and says nothing more; it comes when the edit has ended.
    page->refreshDisplay();
    QApplication::processEvents();
    EXPECT_EQ(olv->currentEditor(), line);
    EXPECT_EQ(line->text(), " ");
    EXPECT_THAT(texts(), IsEmpty());
    EXPECT_EQ(undated->name(), "Kit Smith");
    // Changed behind the open editor, to give the postponed rebuild something new to show.
    undated->setName("Kit Jones");
    olv->abandonEditing();
    QApplication::processEvents();
    // The index is taken afresh from the root, because an index kept from before a rebuild may no
    // longer be valid.
    EXPECT_EQ(model->index(0, Rules::Name, model->index(0, 0, model->rootIndex())).data().toString(), "Kit Jones");
    saveScreenshot(doc->dovurWindow(), "descendants-page");
}

// ---- Dialogs -----------------------------------------------------------------------------------------------------

// The ancestors and descendants outlines follow natural, adopted and foster links, and name each link that is not
// natural beside the name (the name itself is edited as typed); step links, links of unknown kind and those not
// related they leave out, as the user guide says.
class RelativesOfEveryKindInOutlines : public RelativesPages { };

TEST_F(RelativesOfEveryKindInOutlines, EachLinkThatIsNotNaturalIsNamedBesideTheName)
{
    FTPerson* adopted = person("Ada Smith", "F");
    FTPerson* fostered = person("Fred Smith", "M");
    FTPerson* step = person("Stella Smith", "F");
    FTPerson* open = person("Una Smith", "F");
    link(me, adopted, FTPcRel::kAdopted);
    link(me, fostered, FTPcRel::kFoster);
    link(me, step, FTPcRel::kStep);
    link(me, open, FTPcRel::kUnknown);
    auto* page = showPage<InfoArea_Hierarchy>("pDescendants", me);
    HierarchyTreeModel* model = page->hierarchyModel();
    const QModelIndex root = model->rootIndex();
    // The shown text and the text for editing are gathered side by side: the kind of link belongs
    // to the first alone and must not get into an edited name.
    QStringList shown, edited;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex name = model->index(row, Rules::Name, root);
        shown << name.data().toString();
        edited << name.data(Qt::EditRole).toString();
    }
    // (Children without a birth date first.)
    EXPECT_EQ(shown, (QStringList { "Ada Smith (adopted)", "Fred Smith (foster)", "Tom Smith" }));
    // Three rows for five children: Stella, linked as a step child, and Una, whose kind is
    // unknown, are left out.
    EXPECT_EQ(edited, (QStringList { "Ada Smith", "Fred Smith", "Tom Smith" }));
    saveScreenshot(doc->dovurWindow(), "descendants-page-of-every-kind");

    auto* ancestors = showPage<InfoArea_Hierarchy>("pAncestors", fostered);
    HierarchyTreeModel* tree = ancestors->hierarchyModel();
    // The same link seen from below: Ian is no foster child himself, but he is Fred's father by a
    // foster link, so the word stands beside his name here.
    EXPECT_EQ(tree->index(0, Rules::Name, tree->rootIndex()).data().toString(), "Ian Smith (foster)");
}

TEST_F(RelativesPages, TheDisconnectSheetDeletesTheTickedLinks)
{
    ASSERT_TRUE(DiagramHooks::shared().disconnectPerson);
    DiagramHooks::shared().disconnectPerson(me);
    // The hook returns with the sheet still open, so the sheet is looked up in the window and
    // worked without a handler.
    auto* sheet = doc->dovurWindow()->findChild<DisconnectPerson*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    QTableWidget* tv = sheet->tableView();
    QStringList shown;
    for (int r = 0; r < tv->rowCount(); ++r)
        shown << tv->item(r, 1)->text() + ": " + tv->item(r, 2)->text();
    // Father, mother, wife and son. Bob is not offered, because he is Ian's brother through their
    // parents and has no link of his own with Ian.
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "Father: " + father->nameWithBirthAndDeathYears());
    EXPECT_EQ(shown[2], "Wife: " + wife->nameWithBirthAndDeathYears());
    saveScreenshot(sheet, "disconnect-person");

    // The couple share a son: refused. The father's link goes.
    sheet->setChecked(0, true);
    sheet->setChecked(2, true);
    sheet->findChild<QPushButton*>("disconnectButton")->click();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith("Cannot disconnect Ann Jones from Ian Smith")) << texts()[0].toStdString();
    // The two ticked rows are handled separately: the refusal for the wife does not keep the
    // father's link from being deleted.
    EXPECT_FALSE(me->parentsOfType(FTPcRel::kNatural).contains(father));
    EXPECT_TRUE(me->spouses().contains(wife));
    EXPECT_EQ(tv->rowCount(), 3);
    // Ann was in row 2; with the father's row gone she has moved up to row 1.
    EXPECT_EQ(tv->item(1, 0)->checkState(), Qt::Unchecked) << "a refused row shows again unticked";
    sheet->close();
    // Lets the closing of the sheet finish before TearDown begins.
    QApplication::processEvents();
}

TEST_F(RelativesPages, TheAddAssociatedPersonSheetMakesAPersonAssociatedWithTheFocalPerson)
{
    addAssociatedPerson();
    auto* sheet = doc->dovurWindow()->findChild<AddAssociatedPerson*>();
    ASSERT_NE(sheet, nullptr);
    retype(sheet->nameField(), "   ");
    // Filled in before the refused save and not typed again afterwards, so the association found
    // at the end also shows that a refusal keeps the other fields.
    sheet->associationDescriptionField()->setText("Godfather");
    sheet->notesField()->setPlainText("Stood at the font.");
    saveScreenshot(sheet, "add-associated-person");
    sheet->save();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("EmptyNameTryAgain")));
    EXPECT_TRUE(sheet->isVisible());
    retype(sheet->nameField(), "Karl Weber");
    sheet->save();
    QApplication::processEvents();
    // The sheet does not hand back the person it makes, so the new person is looked up by name.
    FTPerson* karl = sheet ? moc->fetch<FTPerson>([](const FTPerson* p) { return p->name() == "Karl Weber"; }).value(0)
                           : nullptr;
    ASSERT_NE(karl, nullptr);
    EXPECT_EQ(moc->selectedPerson(), karl);
    const QList<FTAssociation*> made = karl->assocPersonsArray();
    ASSERT_EQ(made.size(), 1);
    // The association runs from the focal person, Ian, to the new one, and the description is kept
    // on Ian's side.
    EXPECT_EQ(made[0]->fromPerson(), me);
    EXPECT_EQ(made[0]->fromRelationship(), "Godfather");
}

TEST_F(RelativesPages, AttachingAnExistingPersonChoosesThenShowsTheAssociation)
{
    FTPerson* karl = person("Karl Weber", "M");
    FTPerson* lena = person("Lena Weber", "F");
    // Lena gets a parent while Karl stays without any relative. That difference matters to the
    // deletion further down, which offers an unlinked person.
    link(person("Old Weber", "M"), lena);
    // Nothing chosen (the filter matches nobody): no association, no second dialog.
    whenModal([](QDialog* d) {
        auto* chooser = qobject_cast<SelectExistingPerson*>(d);
        ASSERT_NE(chooser, nullptr);
        retype(chooser->filterField(), "zzz");
        EXPECT_EQ(chooser->people().shown().size(), 0);
        // Accepted with an empty list, so the dialog ends well but with nobody chosen, and the
        // command has to stop there.
        d->done(QDialog::Accepted);
    });
    attachExistingPersonAsAssociatedPerson();
    EXPECT_THAT(moc->fetch<FTAssociation>(), IsEmpty());
    // Escape backs out, whoever the list has selected.
    whenModal([](QDialog* d) {
        auto* chooser = qobject_cast<SelectExistingPerson*>(d);
        ASSERT_NE(chooser, nullptr);
        ASSERT_FALSE(chooser->people().shown().isEmpty());
        // With a row selected, only the Escape key can be the reason that nothing is attached.
        chooser->selectRow(0);
        key(chooser->filterField(), Qt::Key_Escape);
    });
    attachExistingPersonAsAssociatedPerson();
    EXPECT_THAT(moc->fetch<FTAssociation>(), IsEmpty());

    whenModal([this](QDialog* d) {
        auto* chooser = qobject_cast<SelectExistingPerson*>(d);
        ASSERT_NE(chooser, nullptr);
        // The parts of the filter must both be found: "Lena Weber" and "Old Weber" contain "we"
        // but not "ka", which leaves Karl.
        retype(chooser->filterField(), "ka we");
        ASSERT_EQ(chooser->people().shown().size(), 1);
        chooser->selectRow(0);
        saveScreenshot(chooser, "select-existing-person");
        // The association dialog follows: deleting offers Karl, who is linked to nobody, never the focal Ian.
        whenModal([this](QDialog* next) {
            auto* shown = qobject_cast<AssociatedPersonDialog*>(next);
            ASSERT_NE(shown, nullptr);
            shown->relationshipField()->setText("Witness");
            saveScreenshot(shown, "associated-person");
            // Queued before the deletion is asked for, because the question is put and answered
            // within deleteAssociation().
            prompts.answer(0);
            shown->deleteAssociation();
        });
        // Accepting comes last: the handler for the association dialog must be in place before
        // this dialog ends and the next one opens.
        d->done(QDialog::Accepted);
    });
    attachExistingPersonAsAssociatedPerson();
    EXPECT_THAT(moc->fetch<FTAssociation>(), IsEmpty());
    EXPECT_TRUE(karl->isDeleted());
    EXPECT_FALSE(me->isDeleted());
    // One question was asked, and it names Karl. Ian, at the other end of the association, is
    // neither offered nor deleted.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), ::testing::HasSubstr("Karl Weber"));
}

TEST_F(RelativesPages, AttachingSomeoneAlreadyAssociatedEditsTheNewAssociation)
{
    FTPerson* karl = person("Karl Weber", "M");
    // An association between the same two people exists beforehand, so the command could open the
    // wrong one.
    FTAssociation* godfather = FTAssociation::initInMoc(moc);
    godfather->setFromPerson(me);
    godfather->setToPerson(karl);
    godfather->setFromRelationship("Godfather");
    whenModal([](QDialog* d) {
        auto* chooser = qobject_cast<SelectExistingPerson*>(d);
        ASSERT_NE(chooser, nullptr);
        retype(chooser->filterField(), "karl");
        ASSERT_EQ(chooser->people().shown().size(), 1);
        chooser->selectRow(0);
        whenModal([](QDialog* next) {
            auto* shown = qobject_cast<AssociatedPersonDialog*>(next);
            ASSERT_NE(shown, nullptr);
            // The empty field shows that the dialog holds the new association; the older one would
            // read "Godfather".
            EXPECT_EQ(shown->relationshipField()->text(), "");
            shown->relationshipField()->setText("Witness");
            next->done(QDialog::Accepted);
        });
        d->done(QDialog::Accepted);
    });
    attachExistingPersonAsAssociatedPerson();
    QStringList relationships;
    for (FTAssociation* a : moc->fetch<FTAssociation>())
        relationships << a->fromRelationship();
    // Sorted because the order in which the database returns the two is not part of what is
    // tested.
    relationships.sort();
    EXPECT_EQ(relationships, (QStringList{"Godfather", "Witness"}));
}

TEST_F(RelativesPages, TheAssociationDialogKeepsWhatWasTypedAndClosesWithoutAnAssociation)
{
    FTPerson* karl = person("Karl Weber", "M");
    FTAssociation* association = FTAssociation::initInMoc(moc);
    association->setFromPerson(me);
    association->setToPerson(karl);
    {
        // Given only the two people, the dialog finds the association between them by itself.
        AssociatedPersonDialog dialog(karl, me);
        ASSERT_EQ(dialog.association(), association);
        // The spaces around the word are there to be removed: it is stored as "Godfather".
        dialog.relationshipField()->setText(" Godfather ");
        dialog.notesField()->setPlainText("At his baptism.");
        dialog.done(QDialog::Accepted);
    }
    EXPECT_EQ(association->fromRelationship(), "Godfather");
    EXPECT_EQ(association->notes(), "At his baptism.");
    // Karl and Ann have no association, so the dialog has nothing to show.
    AssociatedPersonDialog none(karl, wife);
    EXPECT_EQ(none.association(), nullptr);
    // No handler is waiting here, so run() must return by itself and not wait for a user to close
    // the window.
    EXPECT_EQ(none.run(), QDialog::Rejected);
}

}
