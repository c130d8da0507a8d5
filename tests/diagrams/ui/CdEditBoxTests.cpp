/*
 * Tests the entry box that opens over an empty slot of the family diagram, where a person is added
 * by typing a name, a comma and a gender. A press on the slot opens the box, Return enters the
 * text, and Escape or a press elsewhere leaves it. After a child is added the boxes are rebuilt
 * and the entry box opens again on the next child slot, which happens only once events are
 * processed. While the box is open its text must survive refreshes, refused entries and undo. The
 * fixture opens the box through real presses, so the tests cover the way from the mouse to the
 * model.
 */
#include "CdDiagramViewFixture.h"
#include "InputEvents.h"
#include "PopupMenuPress.h"

#include "Screenshot.h"

#include "diagrams/CdPerson.h"
#include "diagrams/ui/CdEditBox.h"

#include "model/FTModelDefaults.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QLineEdit>

using namespace InputEvents;

// Adds a visible, active window to the diagram fixture, because the tests check where the keyboard
// focus is.
class CdEditBoxTest : public CdDiagramView {
protected:
    // The base class has to run first, as it creates the diagram. The entry box belongs to the
    // diagram and is only borrowed here.
    void SetUp() override
    {
        CdDiagramView::SetUp();
        showActive();
        editBox = diagram->editBox();
    }
    // Returns the first ghost box at the given level, or null if there is none. The pointer
    // belongs to the layout, so tests call this again after a rebuild.
    CdPerson* emptySlot(long level) const
    {
        for (const auto& b : diagram->cdLayout().cdPersonsArray())
            if (b->isGhost() && b->ancLevel() == level)
                return b.get();
        return nullptr;
    }
    // Opens the entry box with a press on the empty slot.
    void openOn(long level)
    {
        CdPerson* slot = emptySlot(level);
        ASSERT_TRUE(slot);
        click(diagram.get(), slot->rclBox().center());
        ASSERT_TRUE(editBox->isActive());
        ASSERT_EQ(editBox->cdPerson(), slot);
    }
    // Gives each child as name and gender, such as "Son M", in the order of the links. Every link
    // must have a child, since it is used without a check.
    QStringList childrenOfMe() const
    {
        QStringList out;
        for (const FTPcRel* l : me->childRels())
            out << l->child()->name() + " " + l->child()->gender();
        return out;
    }

    CdEditBox* editBox = nullptr;
};

TEST_F(CdEditBoxTest, TypingANameAddsTheChildAndOpensOnTheNextChildSlotOfThisWindowOnly)
{
    // The surname supplies the proposal "Smith, F" expected below, so the diagram is rebuilt after
    // the change of name.
    me->setName("John Smith");
    diagram->setRefreshArray(true);
    diagram->prepare();
    // Another database's diagram, drawing meanwhile.
    auto other = newDatabase("Other.RezUdu");
    FTPerson* stranger = FTPerson::initInMoc(other.get(), "Stranger", M());
    other->setFocalPerson(stranger);
    other->setSelectedPerson(stranger);
    CdDiagram otherDiagram;
    otherDiagram.resize(600, 300);
    otherDiagram.setMoc(other.get());
    otherDiagram.prepare();

    QStringList posted;
    // The observer writes to a local list and is registered under this test, so it has to be
    // removed before that list goes out of scope.
    NotificationCenter::defaultCenter().addObserver(
        "AddedChildInPcd", nullptr,
        [&](const Notification& n) { posted << static_cast<const FTPerson*>(n.object)->name(); }, this);

    openOn(CdPerson::kChild);
    // The proposal is selected: typing replaces it.
    EXPECT_EQ(editBox->toPlainText(), "Smith, F");
    EXPECT_EQ(editBox->textCursor().selectedText(), "Smith, F");
    EXPECT_GE(editBox->height(), 25);
    saveScreenshot(diagram.get(), "family-diagram-entry-box");

    // Typed with a small f, yet the child is expected with the gender F.
    type(editBox, "Anna, f");
    key(editBox, Qt::Key_Return);
    NotificationCenter::defaultCenter().removeObserversOf(this);
    EXPECT_EQ(childrenOfMe(), (QStringList {"Anna F", "Son M", "Daughter F"})); // no birth year: first
    EXPECT_EQ(posted, QStringList {"Anna"});
    EXPECT_EQ(undoName(), "Add Anna");
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_FALSE(editBox->isActive()); // closed by the rebuild, without a question

    // The other diagram draws first after the addition, so a request to open the next slot that
    // was shared between windows would show up here.
    otherDiagram.prepare();
    EXPECT_FALSE(otherDiagram.isEditBoxActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(diagram->findPerson(me->childRels().value(0)->child()));
    ASSERT_TRUE(editBox->isActive());
    // The slot is looked up afresh, because the rebuild has made room for the new child in
    // between.
    EXPECT_EQ(editBox->cdPerson(), emptySlot(CdPerson::kChild));
    EXPECT_EQ(diagram->focusWidget(), editBox);
    EXPECT_FALSE(otherDiagram.isEditBoxActive());
}

TEST_F(CdEditBoxTest, ASpouseOfTheSameSexIsRefused)
{
    // Counted before and after, so that a person created and then left without a link would be
    // noticed too.
    const qsizetype people = moc->fetch<FTPerson>().size();
    openOn(CdPerson::kSpouse);
    editBox->selectAll();
    type(editBox, "Adam, M");
    key(editBox, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList {LocalizedString("SameSexUnion")}); // one alert, the one that says why
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(moc->fetch<FTPerson>().size(), people);
    // Reopening the box after the alert may wait for the event loop, so its state is checked only
    // after a turn of it.
    QCoreApplication::processEvents();
    // The typing stays in its box to be put right.
    ASSERT_TRUE(editBox->isActive());
    EXPECT_EQ(editBox->toPlainText(), "Adam, M");
    EXPECT_EQ(diagram->focusWidget(), editBox);
}

// A wrongly typed entry gets one alert, the one that says what to type; Escape leaves without a question.
TEST_F(CdEditBoxTest, AWrongEntryGetsOneAlertAndEscapeLeavesSilently)
{
    const qsizetype people = moc->fetch<FTPerson>().size();
    const QString format = "Please type the name, a comma and the gender: M or F";
    // The three cases lack the comma and gender, lack the name, and give a gender that is neither
    // M nor F.
    for (const QString& wrong : {QString("Anna"), QString(", F"), QString("Anna, X")}) {
        SCOPED_TRACE(wrong.toStdString());
        // Cleared in each round, so that the list compared below holds only the alert for this
        // entry.
        prompts.clear();
        openOn(CdPerson::kChild);
        type(editBox, wrong);
        key(editBox, Qt::Key_Return);
        EXPECT_EQ(messages(), QStringList {format});
        QCoreApplication::processEvents();
        // Kept in its box to be put right; Escape leaves it.
        ASSERT_TRUE(editBox->isActive());
        EXPECT_EQ(editBox->toPlainText(), wrong);
        // Closes the box again, so that the next round opens it from the same starting state.
        key(editBox, Qt::Key_Escape);
    }
    EXPECT_EQ(moc->fetch<FTPerson>().size(), people);

    prompts.clear();
    openOn(CdPerson::kChild);
    type(editBox, "Anna Smith");
    key(editBox, Qt::Key_Escape);
    EXPECT_FALSE(editBox->isActive());
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_EQ(diagram->focusWidget(), diagram.get());
    EXPECT_EQ(moc->fetch<FTPerson>().size(), people);
}

TEST_F(CdEditBoxTest, LeavingAfterTypingAsksAndDontDiscardKeepsTheText)
{
    // Near the lower left corner of the diagram, which is 400 high, and away from the boxes.
    const QPointF elsewhere(5, 390);
    // Nothing typed: the box closes silently.
    openOn(CdPerson::kChild);
    click(diagram.get(), elsewhere);
    EXPECT_FALSE(editBox->isActive());
    EXPECT_TRUE(prompts.records.isEmpty());

    openOn(CdPerson::kChild);
    type(editBox, "Anna");
    const QString typed = editBox->toPlainText();
    // The answer is the button's index: 0 is "Discard" and 1 is "Don't Discard", as the list of
    // buttons below shows.
    prompts.answer(1);
    click(diagram.get(), diagram->cdLayout().findPerson(dad)->rclBox().center());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("%1\n\n\"%2\"\n%3")
                                           .arg(LocalizedString("AddAlert1"), typed, LocalizedString("AddAlert2")));
    EXPECT_EQ(prompts.records[0].buttons, (QStringList {"Discard", "Don't Discard"}));
    EXPECT_TRUE(editBox->isActive());
    EXPECT_EQ(editBox->toPlainText(), typed);
    EXPECT_EQ(diagram->focusWidget(), editBox);
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), me); // the press went no further

    // The keyboard moving to another field of the window asks too, once the move has settled.
    QLineEdit field(diagram.get());
    field.show();
    prompts.answer(1);
    field.setFocus(Qt::MouseFocusReason);
    // The question about a move of focus is put off to the event loop, unlike the one about a
    // press.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(diagram->focusWidget(), editBox);
    EXPECT_EQ(editBox->toPlainText(), typed);

    // "Discard": the press goes on and selects.
    click(diagram.get(), diagram->cdLayout().findPerson(dad)->rclBox().center());
    EXPECT_FALSE(editBox->isActive());
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), dad);
    // Still only the son and the daughter: the typed name was dropped and not added.
    EXPECT_EQ(childrenOfMe().size(), 2);
}

TEST_F(CdEditBoxTest, TabSelectsTheGenderAfterTheComma)
{
    openOn(CdPerson::kChild);
    const QString prompt = editBox->toPlainText();
    key(editBox, Qt::Key_Tab);
    // Everything behind the comma is selected, the space included: in a proposal like "Smith, F"
    // that is " F".
    EXPECT_EQ(editBox->textCursor().selectedText(), prompt.mid(prompt.indexOf(',') + 1));
    EXPECT_EQ(editBox->toPlainText(), prompt);
    // With nothing behind the comma there is nothing to select, and Tab must still not move the
    // focus away.
    editBox->setPlainText("Anna,");
    editBox->moveCursor(QTextCursor::End);
    key(editBox, Qt::Key_Tab);
    EXPECT_TRUE(editBox->textCursor().selectedText().isEmpty());
    key(editBox, Qt::Key_Backtab);
    EXPECT_EQ(diagram->focusWidget(), editBox);
}

TEST_F(CdEditBoxTest, TheBoxesWaitForTheEntryBoxToClose)
{
    openOn(CdPerson::kChild);
    const int rebuilds = diagram->rebuildCount();
    UserDefaults::standard().setInteger("cdNameOption", 11); // labels that need a rebuild
    // Finds that the labels need new boxes but only marks the rebuild as pending, since a rebuild
    // now would take the slot from under the open entry box.
    diagram->prepare();
    EXPECT_EQ(diagram->rebuildCount(), rebuilds);
    EXPECT_TRUE(diagram->refreshArray());
    EXPECT_TRUE(editBox->isActive());
    // Nothing was typed, so this press closes the box without a question and the waiting rebuild
    // can run.
    click(diagram.get(), QPointF(5, 390));
    QCoreApplication::processEvents();
    EXPECT_EQ(diagram->rebuildCount(), rebuilds + 1);
}

TEST_F(CdEditBoxTest, ARefreshOfEveryViewKeepsWhatWasTypedUntilTheBoxCloses)
{
    openOn(CdPerson::kChild);
    editBox->selectAll();
    type(editBox, "Anna Smith, F");
    const int rebuilds = diagram->rebuildCount();
    // What every database's window does when a picture is dropped in any of them.
    diagram->setRefreshArray(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editBox->isActive());
    EXPECT_EQ(editBox->toPlainText(), "Anna Smith, F");
    EXPECT_EQ(diagram->rebuildCount(), rebuilds);
    EXPECT_TRUE(prompts.records.isEmpty());

    key(editBox, Qt::Key_Return);
    EXPECT_EQ(childrenOfMe().value(0), "Anna Smith F");
    QCoreApplication::processEvents();
    // The refresh that was waiting and the new child are covered by a single rebuild.
    EXPECT_EQ(diagram->rebuildCount(), rebuilds + 1);
    EXPECT_TRUE(diagram->findPerson(me->childRels().value(0)->child()));
}

TEST_F(CdEditBoxTest, TheBoxClosesWithoutAQuestionWhenThePersonItHangsFromGoes)
{
    openOn(CdPerson::kChild);
    type(editBox, "Anna");
    // Someone else going leaves the box as it is.
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", daughter, moc.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(editBox->isActive());
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", me, moc.get());
    // Checked before events are processed: the box has to close at once. The turn afterwards gives
    // a late question the chance to appear.
    EXPECT_FALSE(editBox->isActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(CdEditBoxTest, AChildTakenAwayByUndoLeavesTheDiagramWhileTheBoxKeepsItsText)
{
    openOn(CdPerson::kChild);
    editBox->selectAll();
    type(editBox, "Tom, m");
    key(editBox, Qt::Key_Return);
    // Rebuilds with Tom in the diagram and opens the box again on the next child slot.
    QCoreApplication::processEvents();
    FTPerson* tom = me->childRels().value(0)->child();
    ASSERT_EQ(tom->name(), "Tom");
    ASSERT_TRUE(diagram->findPerson(tom));
    ASSERT_TRUE(editBox->isActive());
    // Kept to compare by address later: the slot under the open box has to stay the same object
    // while Tom's box is removed.
    const CdPerson* slot = editBox->cdPerson();
    editBox->selectAll();
    type(editBox, "Ann");
    // Completes the step "Add Tom", so that undo takes back that addition as a whole.
    moc->undoManager()->closeOpenGroups();
    ASSERT_EQ(undoName(), "Add Tom");

    moc->undoManager()->undo();
    diagram->setRefreshArray(true); // as the document does after an undo
    QCoreApplication::processEvents();
    ASSERT_TRUE(tom->isDeleted());
    EXPECT_FALSE(diagram->findPerson(tom));
    EXPECT_TRUE(diagram->findPerson(son));
    ASSERT_TRUE(editBox->isActive());
    EXPECT_EQ(editBox->cdPerson(), slot);
    EXPECT_EQ(editBox->toPlainText(), "Ann");
}

// A box whose person is gone before any rebuild took it away: nothing done on it reaches the person.
TEST_F(CdEditBoxTest, ADeletedPersonsBoxAnswersNoPressMenuOrCommand)
{
    // Taken while the son still exists. The later presses need only the place.
    const QPointF at = diagram->cdLayout().findPerson(son)->rclBox().center();
    moc->deleteObject(son);
    // Makes sure that the box has outlived its person, or the presses below would merely land on
    // the background.
    ASSERT_TRUE(diagram->findPerson(son));

    click(diagram.get(), at);
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), me);
    mouse(diagram.get(), QEvent::MouseButtonDblClick, at);
    EXPECT_EQ(moc->modelDefaults()->focalPerson(), me);
    // False means that no menu appeared, so the empty handler is never needed.
    EXPECT_FALSE(pressSecondary(diagram.get(), at, {}));

    // Performs the commands directly, past the menu that no longer opens. Attaching is given the
    // deleted person and deleting is given his leftover box, and neither may raise a prompt.
    DiagramMenuItem item;
    item.action = DiagramMenuItem::Action::AttachPersonToActiveSource;
    item.representedObject = son;
    diagram->commands().perform(item);
    item.action = DiagramMenuItem::Action::DeletePerson;
    item.representedObject = diagram->cdLayout().findPerson(son);
    diagram->commands().perform(item);
    EXPECT_TRUE(prompts.records.isEmpty()) << prompts.records.value(0).text.toStdString();
}
