// The dialogs that type, complete and attach relatives, as windows: what their controls write, what closing them
// removes, and how the family database and the menu open them.
#include "EditorFixture.h"
#include "../../model/PeopleFixture.h"

#include "editor/PersonFields.h"
#include "editor/ui/AddChildController.h"
#include "editor/ui/AddChildEventsTableView.h"
#include "editor/ui/AddParentController.h"
#include "editor/ui/AddSameSexPartner.h"
#include "editor/ui/AddUnconnectedPersonController.h"
#include "editor/ui/AttachChildController.h"
#include "editor/ui/AttachParentController.h"
#include "editor/ui/AttachSpouseController.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/PcRelNotesController.h"
#include "editor/ui/PcRelTypeController.h"
#include "editor/ui/PcRelTypesTable.h"
#include "editor/ui/PersonFieldSet.h"
#include "editor/ui/SelectSpouseController.h"

#include "diagrams/DiagramHooks.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"
#include "platform/ui/TableKeys.h"

#include "TabOrder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextBrowser>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the relationship dialogs as real windows over a newly opened database. SetUp opens the
// document and starts counting the RefreshAllViews posts. Each test then makes its own people,
// works a dialog's controls and reads the model back, often with typeOf(), which gives -1 for a
// pair without a link. Messages raised on the way are read through texts() and prompts. Several
// tests read the model both before and after close(), because some values are written at once and
// others only on closing.
class RelationshipDialogs : public EditorFixture {
protected:
    // The base fixture comes first, since opening the document builds on it. If the document does
    // not open, the fatal assertion leaves SetUp before the observer is added. GoogleTest then
    // skips the test body but still runs TearDown, which therefore has to work without an
    // observer.
    void SetUp() override
    {
        EditorFixture::SetUp();
        doc = open("Family.RezUdu", 1);
        ASSERT_NE(doc, nullptr);
        moc = doc->moc();
        // Names as typed, so that the expectations read as the people were made.
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        // The lambda holds the fixture's address, and the same address is given as the owner,
        // which is what lets TearDown take this observer away again.
        NotificationCenter::defaultCenter().addObserver(
            "RefreshAllViews", nullptr, [this](const Notification&) { ++refreshes; }, this);
    }
    void TearDown() override
    {
        // This also runs after tests that never installed the dialogs. The observer has to go
        // before the fixture is destroyed, or a later post would count into a dead object.
        uninstallRelationshipDialogs();
        NotificationCenter::defaultCenter().removeObserversOf(this);
        EditorFixture::TearDown();
    }

    // Zero for the year leaves the birth alone, so the person stays undated. Any other year is
    // written as text through the key path, 1900 as "1900".
    FTPerson* person(const QString& name, const QString& gender, int born = 0)
    {
        FTPerson* p = FTPerson::initInMoc(moc, name, gender);
        if (born)
            p->setValueForKeyPath("birth.date", QString::number(born));
        return p;
    }
    // Builds the link field by field and not through a command of the model, so a test can start
    // from a kind such as kUnknown without a dialog or a question coming in between.
    FTPcRel* link(FTPerson* parent, FTPerson* child, int type = FTPcRel::kNatural)
    {
        FTPcRel* l = FTPcRel::initInMoc(moc);
        l->setParent(parent);
        l->setChild(child);
        l->setPcRelType(type);
        return l;
    }
    // The events are run once after showing, so that layout and queued work are done before a test
    // reads or clicks anything.
    static void show(QWidget* w)
    {
        w->show();
        QApplication::processEvents();
    }
    // Picks a kind by the word shown in the row's pop-up, as a user would. A word that is not
    // offered, or a row without a pop-up, fails here, but the assertion leaves this helper alone
    // and the calling test goes on.
    static void choose(PcRelTypesTable* table, int row, const QString& word)
    {
        QComboBox* chooser = table->typeChooser(row);
        ASSERT_NE(chooser, nullptr);
        const int index = chooser->findText(word);
        ASSERT_GE(index, 0) << word.toStdString();
        chooser->setCurrentIndex(index);
        // Qt sends activated() only when the user picks an entry, not for setCurrentIndex(), so it
        // is emitted by hand to run what a real choice would run.
        Q_EMIT chooser->activated(index);
    }
    // Looks at both ends of each link, because the add-child dialog lists a child's parents while
    // the add-parent dialog lists a parent's children. The result is -1 when the person is in no
    // row. Tests look rows up this way so as not to depend on the table's order.
    static int rowOf(PcRelTypesTable* table, const FTPerson* other)
    {
        for (int row = 0; row < table->links().size(); ++row)
            if (table->links()[row]->parent() == other || table->links()[row]->child() == other)
                return row;
        return -1;
    }
    // Return ends the edit, and that is when these fields check their text and either write it or
    // refuse it.
    static void typeAndEnd(QLineEdit* field, const QString& text)
    {
        retype(field, text);
        key(field, Qt::Key_Return);
    }

    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    // Counts from SetUp on and is never reset, so an exact expectation covers everything the test
    // has done up to that point.
    int refreshes = 0;
};

// ---- Parent-child type and assessment ----------------------------------------------------------------------------

TEST_F(RelationshipDialogs, TheTypeDialogWritesItsTypeOnClosingAndItsCertaintyAtOnce)
{
    // The step mother is put beside a natural mother on purpose: with that place taken, the dialog
    // must name Mary in the natural row and keep it from being chosen for Jane.
    FTPerson* mother = person("Mary Smith", "F", 1900);
    FTPerson* stepMother = person("Jane Brown", "F", 1902);
    FTPerson* tom = person("Tom Smith", "M", 1925);
    link(mother, tom);
    FTPcRel* step = link(stepMother, tom, FTPcRel::kStep);

    auto* dialog = new PcRelTypeController(stepMother, tom);
    dialog->resize(780, 460);
    show(dialog);
    // The natural row names the natural mother and cannot be chosen.
    QAbstractButton* natural = dialog->relType()->button(PcRelTypeChoice::Natural);
    EXPECT_FALSE(natural->isEnabled());
    EXPECT_TRUE(natural->text().contains("Mary Smith"));
    EXPECT_TRUE(dialog->relType()->button(PcRelTypeChoice::Step)->isChecked());
    // The label is seen while the link's certainty has not been set by hand; moving the slider to
    // 80 below makes it disappear.
    EXPECT_TRUE(dialog->defaultValueLabel()->isVisible());
    EXPECT_EQ(dialog->slider()->value(), step->certainty());
    saveScreenshot(dialog, "editor-pcrel-type-dialog");

    // The slider writes as soon as it is let go; every view shows the new certainty.
    dialog->slider()->setValue(80);
    EXPECT_EQ(step->certainty(), 80);
    EXPECT_FALSE(dialog->defaultValueLabel()->isVisible());
    // Moving the slider once posts exactly one refresh, so the views are not redrawn twice for a
    // single change.
    EXPECT_EQ(refreshes, 1);

    dialog->relType()->button(PcRelTypeChoice::Adopted)->click();
    EXPECT_EQ(step->intPcRelType(), FTPcRel::kStep); // not before closing
    // Differs from the 780 by 460 the dialog was given at first, so the size check on the next
    // dialog can pass only if the size at closing was kept.
    dialog->resize(820, 500);
    dialog->close();
    EXPECT_EQ(step->intPcRelType(), FTPcRel::kAdopted);
    delete dialog;

    // The next dialog opens at that size; one for a pair without a link has nothing to weigh.
    PcRelTypeController second(person("Nobody Related", "M"), tom);
    EXPECT_EQ(second.size(), QSize(820, 500));
    EXPECT_TRUE(second.relType()->button(PcRelTypeChoice::NotRelated)->isChecked());
    // This dialog is never shown, so isVisible() would be false for every button in it and prove
    // nothing. isVisibleTo() asks whether the button would appear once its dialog does.
    EXPECT_FALSE(second.relType()->button(PcRelTypeChoice::Unknown)->isVisibleTo(&second));
    EXPECT_FALSE(second.slider()->isEnabled());
    second.close();
    // The pair had no link when the dialog opened, and closing with "not related" checked must not
    // make one. The parent is read back from the dialog because the person was made inside the
    // constructor call.
    EXPECT_EQ(typeOf(second.choice().parent(), tom), -1);

    // A link the file left of unknown kind shows that kind, not "not related", and closing keeps it.
    FTPerson* sam = person("Sam Lee", "");
    // An unknown kind is stored in a link, unlike the missing link of the pair before, so here the
    // dialog has to show a row that it kept hidden there.
    link(sam, tom, FTPcRel::kUnknown);
    PcRelTypeController open(sam, tom);
    show(&open);
    QAbstractButton* unknown = open.relType()->button(PcRelTypeChoice::Unknown);
    EXPECT_TRUE(unknown->isVisible());
    EXPECT_TRUE(unknown->isChecked());
    EXPECT_TRUE(unknown->text().contains(LocalizedString("KindUnknownLink"))) << unknown->text().toStdString();
    EXPECT_FALSE(open.relType()->button(PcRelTypeChoice::NotRelated)->isChecked());
    saveScreenshot(&open, "editor-pcrel-type-dialog-unknown-kind");
    open.close();
    EXPECT_EQ(typeOf(sam, tom), FTPcRel::kUnknown);
}

TEST_F(RelationshipDialogs, TheAssessmentWritesWhileOpenAndResetsToDefaults)
{
    FTPerson* dad = person("John Smith", "M", 1900);
    FTPerson* tom = person("Tom Smith", "M", 1925);
    FTPcRel* l = link(dad, tom);
    PcRelTypeController dialog(dad, tom);
    show(&dialog);

    // The handler must be set up before addEditNotes() is called, because that call does not
    // return until the notes window has been closed, and it is the handler that closes it.
    whenModal([](QDialog* window) {
        auto* notes = qobject_cast<PcRelNotesController*>(window);
        ASSERT_NE(notes, nullptr);
        notes->notesView()->setFocus();
        notes->notesView()->setPlainText("Named in the will");
        notes->flag("primaryInformation")->setChecked(true);
        notes->certaintySlider()->setValue(90);
        saveScreenshot(notes, "editor-pcrel-assessment");
        notes->close();
    });
    dialog.addEditNotes();
    EXPECT_EQ(l->notes(), "Named in the will");
    EXPECT_TRUE(l->primaryInformation());
    EXPECT_EQ(l->certainty(), 90);
    // The reasons shown follow, and so does the slider.
    EXPECT_TRUE(dialog.uncertaintyTextView()->toPlainText().contains("Named in the will"));
    EXPECT_EQ(dialog.slider()->value(), 90);
    // Three controls have written by now, and how often they announce it is left open; at least
    // one refresh is required.
    EXPECT_GE(refreshes, 1);

    // A second notes window is made straight on the same link, which still carries the notes, the
    // flag and the certainty of 90 from the first one.
    PcRelNotesController notes(l);
    notes.resetToDefaults();
    EXPECT_TRUE(l->extraData().isEmpty());
    // No number is written here: after the reset the slider has to stand at whatever certainty()
    // gives for a link without extra data.
    EXPECT_EQ(notes.certaintySlider()->value(), l->certainty());
    EXPECT_TRUE(notes.notesView()->toPlainText().isEmpty());
    notes.close();
    EXPECT_TRUE(l->extraData().isEmpty()); // closing an untouched text writes no empty notes
}

// ---- Person details (add-child) ----------------------------------------------------------------------------------

TEST_F(RelationshipDialogs, ClosingTheDetailsDialogDeletesOnlyTheLinkSetToNotRelated)
{
    FTPerson* tom = person("Tom Smith", "M", 1925);
    FTPerson* dad = person("John Smith", "M", 1900);
    FTPerson* mum = person("Mary Jones", "F", 1902);
    FTPerson* unknown = person("Old Unknown", "M", 1890);
    link(dad, tom);
    link(mum, tom);
    // The link most easily confused with "not related". It must outlive both closings below, since
    // only links of kind kNotRelated are to be deleted.
    link(unknown, tom, FTPcRel::kUnknown);
    FTEvent* baptism = FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, tom, "BAPM");
    baptism->setDate("3 Mar 1926");

    {
        // Only looking: the old unknown link stays.
        AddChildController dialog;
        dialog.setPPerson(tom);
        show(&dialog);
        // The title names the two natural parents. The third, whose kind is unknown, is left out
        // of it although the table lists all three.
        EXPECT_EQ(dialog.windowTitle(), "Tom Smith, " + LocalizedString("childOf") + " John Smith "
                + LocalizedString("ConjunctiveAnd") + " Mary Jones");
        EXPECT_EQ(dialog.tv_parents()->links().size(), 3);
        EXPECT_EQ(dialog.tv_parents()->typeChooser(rowOf(dialog.tv_parents(), unknown))->currentText(),
            LocalizedString("Unknown"));
        saveScreenshot(&dialog, "editor-add-child-dialog");
        // The parents' pop-ups are made after the rest of the dialog, and are reached where they stand, each once,
        // with the tables' keys the program gives them.
        TableKeys::install();
        EXPECT_THAT(TabOrder::faults(&dialog, "Add child"), ::testing::IsEmpty());
        dialog.close();
    }
    EXPECT_EQ(typeOf(unknown, tom), FTPcRel::kUnknown);
    // Opening the dialog and closing it without a change together post a single refresh.
    EXPECT_EQ(refreshes, 1);

    AddChildController dialog;
    dialog.setPPerson(tom);
    show(&dialog);
    PcRelTypesTable* parents = dialog.tv_parents();
    choose(parents, rowOf(parents, mum), LocalizedString("Not Related"));
    // The pop-up writes at once, but the link itself stays in the database as kNotRelated while
    // the dialog is open. After closing, the same question gives -1, because the link is gone.
    EXPECT_EQ(typeOf(mum, tom), FTPcRel::kNotRelated);
    // A second natural father is refused with a message and the pop-up shows the stored type again.
    choose(parents, rowOf(parents, unknown), LocalizedString("Natural"));
    EXPECT_EQ(parents->typeChooser(rowOf(parents, unknown))->currentText(), LocalizedString("Unknown"));
    EXPECT_EQ(texts().size(), 1);
    dialog.close();
    // One check for each outcome: the link set to "not related" is deleted, the natural one is
    // untouched, and the unknown one survives both the closing and the refused change.
    EXPECT_EQ(typeOf(mum, tom), -1);
    EXPECT_EQ(typeOf(dad, tom), FTPcRel::kNatural);
    EXPECT_EQ(typeOf(unknown, tom), FTPcRel::kUnknown);
}

TEST_F(RelationshipDialogs, TheDetailsDialogEditsThePersonAndTheEvents)
{
    // Tom starts without a birth date. The one typed below is what the event's age is later
    // counted from.
    FTPerson* tom = person("Tom Smith", "M");
    AddChildController dialog;
    dialog.setPPerson(tom);
    show(&dialog);

    // A refused field keeps what was typed, with the message; nothing is written.
    EditorLineEdit* name = dialog.fields().field(PersonFields::Name);
    typeAndEnd(name, "   ");
    EXPECT_EQ(name->text(), "   ");
    EXPECT_EQ(tom->name(), "Tom Smith");
    EXPECT_EQ(texts().size(), 1);
    typeAndEnd(name, "Thomas Smith");
    EXPECT_EQ(tom->name(), "Thomas Smith");
    typeAndEnd(dialog.fields().field(PersonFields::BirthDate), "5 Jun 1900");
    // The date is stored in a uniform form, the day with two digits, so "5 Jun" comes back as "05
    // Jun".
    EXPECT_EQ(tom->birth()->date(), "05 Jun 1900");

    // A new event's name opens for typing; its age follows the birth.
    dialog.addEventWithType("RESI");
    // Fatal, because the next line takes the first element of the list.
    ASSERT_EQ(dialog.childsEvents().size(), 1);
    FTEvent* event = dialog.childsEvents()[0];
    EXPECT_EQ(event->subtype(), "RESI");
    AddChildEventsTableView* events = dialog.tv_events();
    EXPECT_EQ(events->editingIndex(), events->model()->index(0, AddChildController::NameColumn));
    // The name editor that opened by itself is ended first, so that the values below are set with
    // no edit in progress.
    events->endEditing();
    events->model()->setData(events->model()->index(0, AddChildController::DateColumn), "1 Jun 1950");
    // From 5 June 1900 to 1 June 1950 is four days short of fifty years, so the age shown is 49.
    EXPECT_EQ(events->model()->index(0, AddChildController::AgeColumn).data().toString(), "49");
    // The type column takes the word a user reads and stores the tag: "Census" becomes CENS.
    events->model()->setData(events->model()->index(0, AddChildController::TypeColumn), "Census");
    EXPECT_EQ(event->subtype(), "CENS");

    // Deleting needs a row chosen first.
    events->clearSelection();
    dialog.deleteEvent();
    // The refused name has already left a record, so the newest one is read.
    EXPECT_EQ(prompts.records.last().kind, ScriptedPrompts::Sheet);
    EXPECT_EQ(prompts.records.last().text, LocalizedString("changeEventMisuse"));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
    events->selectRow(0);
    dialog.deleteEvent();
    // The event has to disappear from the dialog's own list and from the person, so both are
    // checked.
    EXPECT_THAT(dialog.childsEvents(), IsEmpty());
    EXPECT_THAT(tom->otherEvents(), IsEmpty());
    dialog.close();
}

TEST_F(RelationshipDialogs, AChildTypedForAParentOfTwoCouplesOpensTheDetailsDialog)
{
    // Connects the model to the dialogs, so that createChildNamed() below opens one. TearDown
    // undoes it.
    installRelationshipDialogs();
    FTPerson* john = person("John Smith", "M");
    FTPerson* first = person("Ann First", "F");
    FTPerson* second = person("Bea Second", "F");
    john->addSpouseRel(first);
    john->addSpouseRel(second);

    // Filled in by the handler. It would stay empty if no dialog opened, so comparing it after the
    // call also proves that one did.
    QString shown;
    whenModal([&shown, second](QDialog* window) {
        auto* dialog = qobject_cast<AddChildController*>(window);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->pPerson()->name();
        // The second wife is a step mother; the user says she is not related at all.
        PcRelTypesTable* parents = dialog->tv_parents();
        // John and both of his wives: the new child is linked to all three before the dialog
        // appears, as a step child in Bea's case.
        ASSERT_EQ(parents->links().size(), 3);
        choose(parents, rowOf(parents, second), LocalizedString("Not Related"));
        dialog->close();
    });
    // Returns only after the handler has closed the dialog, so the links read below are final.
    // Bea's step link was set to "not related" and is gone by then.
    FTPerson* sam = john->createChildNamed("Sam Smith", "M");
    EXPECT_EQ(shown, "Sam Smith");
    EXPECT_EQ(typeOf(john, sam), FTPcRel::kNatural);
    EXPECT_EQ(typeOf(first, sam), FTPcRel::kNatural);
    EXPECT_EQ(typeOf(second, sam), -1);
}

// ---- Add-parent and same-sex partner -----------------------------------------------------------------------------

TEST_F(RelationshipDialogs, TheAddParentDialogDeletesTheLinksLeftNotRelated)
{
    FTPerson* wife = person("Mary Jones", "F", 1902);
    FTPerson* tom = person("Tom Jones", "M", 1925);
    FTPerson* ann = person("Ann Jones", "F", 1927);
    link(wife, tom);
    link(wife, ann);
    FTPerson* husband = person("John Smith", "M", 1900);
    husband->addSpouseRel(wife);
    link(husband, tom);
    link(husband, ann);
    // Tom has to be the focal person for the message at the end of this test, which tells that he
    // is no longer shown with John.
    moc->setFocalPerson(tom);
    UserDefaults::standard().setInteger("familyLabelStyle", 0);

    // The three people are set before windowDidLoad(), which is called by hand here, because the
    // title and the table depend on them.
    AddParentController dialog(moc);
    dialog.setPParent(husband);
    dialog.setPChild(tom);
    dialog.setPSpouse(wife);
    dialog.windowDidLoad();
    show(&dialog);
    EXPECT_EQ(dialog.windowTitle(), LocalizedString("Add") + " " + LocalizedString("husband") + " "
            + LocalizedString("ConjunctiveOf") + " Mary Jones");
    // He is being added as a husband, so his gender is settled and cannot be edited.
    EXPECT_FALSE(dialog.fields().field(PersonFields::Gender)->isEnabled());
    ASSERT_EQ(dialog.tv()->links().size(), 2);
    EXPECT_EQ(dialog.tv()->links()[0]->child(), ann); // by name
    saveScreenshot(&dialog, "editor-add-parent-dialog");

    choose(dialog.tv(), rowOf(dialog.tv(), tom), LocalizedString("Not Related"));
    choose(dialog.tv(), rowOf(dialog.tv(), ann), LocalizedString("Step"));
    dialog.close();
    EXPECT_EQ(typeOf(husband, tom), -1);
    // "Step" is a real kind of link and stays; closing removes just the one set to "not related".
    EXPECT_EQ(typeOf(husband, ann), FTPcRel::kStep);
    // Tom is the focal person: he is no longer shown around his step father.
    EXPECT_THAT(texts(), ElementsAre("\"John Smith\"\n" + LocalizedString("personNotDisplayed") + "\n\"Tom Jones\""));
}

TEST_F(RelationshipDialogs, ASameSexPartnerIsMadeWhenItsNameIsTyped)
{
    FTPerson* anne = person("Anne Smith", "F", 1950);
    FTPerson* kid = person("Kim Smith", "F", 1980);
    link(anne, kid);
    // Taken before the dialog opens, so that the later count shows exactly one new person, however
    // often the name is typed.
    const int people = moc->count<FTPerson>();

    AddSameSexPartner dialog(moc, anne, nullptr);
    show(&dialog);
    // There is no partner yet for a date to belong to, so the field stays disabled until a name
    // has been typed.
    EXPECT_FALSE(dialog.fields().field(PersonFields::BirthDate)->isEnabled());
    saveScreenshot(&dialog, "editor-same-sex-partner-empty");
    typeAndEnd(dialog.fields().field(PersonFields::Name), "Mary Jones");
    FTPerson* partner = dialog.partner();
    ASSERT_NE(partner, nullptr);
    // The partner takes Anne's gender, F, and becomes a step parent of Anne's daughter Kim.
    EXPECT_EQ(partner->gender(), "F");
    EXPECT_EQ(typeOf(partner, kid), FTPcRel::kStep);
    EXPECT_EQ(dialog.tv()->links().size(), 1);
    // Typing the name again makes nobody new.
    typeAndEnd(dialog.fields().field(PersonFields::Name), "Mary Brown");
    EXPECT_EQ(partner->name(), "Mary Brown");
    EXPECT_EQ(moc->count<FTPerson>(), people + 1);
    typeAndEnd(dialog.fields().field(AddSameSexPartner::PartnershipDate), "12 May 2010");
    // The date typed for the partnership is kept as the date of the couple's marriage event, which
    // must exist by now.
    ASSERT_NE(dialog.spouseRel()->marriage(), nullptr);
    EXPECT_EQ(dialog.spouseRel()->marriage()->date(), "12 May 2010");
    saveScreenshot(&dialog, "editor-same-sex-partner");
    dialog.close();
    EXPECT_THAT(texts(), IsEmpty());
}

// ---- Attach dialogs ---------------------------------------------------------------------------------------------

TEST_F(RelationshipDialogs, CancellingTheStepQuestionAttachesNothing)
{
    FTPerson* john = person("John Smith", "M", 1900);
    FTPerson* wife = person("Ann Smith", "F", 1902);
    john->addSpouseRel(wife);
    FTPerson* tom = person("Tom Brown", "M", 1925);
    link(person("Bill Brown", "M", 1898), tom);
    person("Sam Green", "M", 1930);
    const int links = moc->count<FTPcRel>();

    AttachChildController dialog;
    dialog.setParentPerson(john);
    show(&dialog);
    EXPECT_EQ(dialog.windowTitle(), LocalizedString("AttachChildTo") + " John Smith");
    // Tom and Sam. Bill, born in 1898, is older than John and cannot be his son, and Ann is a
    // woman and John's wife.
    ASSERT_EQ(dialog.candidates().size(), 2);
    dialog.selectCandidate(tom);
    EXPECT_TRUE(dialog.detailsText().contains(LocalizedString("hasNatural")));
    saveScreenshot(&dialog, "editor-attach-child");

    // The answer has to be waiting before the click, because the question is asked and answered
    // while the click is being handled.
    prompts.answer(1); // Cancel
    dialog.attachButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    // Cancelling leaves the dialog open and the number of links as it was before the dialog was
    // made.
    EXPECT_EQ(moc->count<FTPcRel>(), links);
    // Without a choice the user is asked to choose.
    dialog.tv()->clearSelection();
    // Forgets the step question, so that the next check sees nothing but the message about the
    // missing choice.
    prompts.clear();
    dialog.attachButton()->click();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("PickChildTryAgain")));

    // An age typed below ten is taken as ten; the daughters are asked for with the ages kept.
    dialog.setAgeText(AttachCandidates::AgeField::Minimum, "5");
    EXPECT_EQ(dialog.ageField(AttachCandidates::AgeField::Minimum)->text(), "10");
    dialog.genderButton(false)->click();
    // The one woman in this database is Ann, born two years after John, far less than the ten
    // years now required.
    EXPECT_THAT(dialog.candidates(), IsEmpty());
    dialog.close();
}

TEST_F(RelationshipDialogs, TheParentAndSpouseDialogsListAndAttach)
{
    FTPerson* tom = person("Tom Brown", "M", 1925);
    FTPerson* bill = person("Bill Brown", "M", 1898);
    FTPerson* mary = person("Mary Green", "F", 1927);
    moc->setFocalPerson(tom);

    AttachParentController parents(moc);
    parents.setChild(tom);
    show(&parents);
    // Bill was 27 when Tom was born, within the ages looked for, while Mary is younger than Tom.
    EXPECT_EQ(parents.candidates(), QList<FTPerson*>({ bill }));
    saveScreenshot(&parents, "editor-attach-parent");
    // Mothers of 18 to 45 at a birth in 1925: none, and the message says where it looked.
    parents.genderButton(false)->click();
    ASSERT_FALSE(texts().isEmpty());
    // Ages of 18 to 45 in 1925 mean births from 1925 - 45 = 1880 to 1925 - 18 = 1907.
    EXPECT_EQ(texts().last(), AttachCandidates::noParentsTitle(false, { 1880, 1907 }));
    parents.genderButton(true)->click();
    // A minimum above the maximum finds nobody, and says so with the years the wrong way round.
    parents.setAgeText(AttachCandidates::AgeField::Minimum, "50");
    EXPECT_THAT(parents.candidates(), IsEmpty());
    // The maximum of 45 still gives 1880 as the first year, but a minimum of 50 gives 1925 - 50 =
    // 1875 as the last.
    EXPECT_EQ(texts().last(), AttachCandidates::noParentsTitle(true, { 1880, 1875 }));
    // Puts the minimum back, so that Bill is listed again and can be selected.
    parents.setAgeText(AttachCandidates::AgeField::Minimum, "18");
    parents.selectCandidate(bill);
    parents.attachButton()->click();
    EXPECT_FALSE(parents.isVisible());
    EXPECT_EQ(typeOf(bill, tom), FTPcRel::kNatural);

    // The spouse of the focal person, whoever the command was for.
    AttachSpouseController spouses(moc, false);
    show(&spouses);
    EXPECT_EQ(spouses.focalPerson(), tom);
    // Mary was born two years after Tom, inside the range the dialog starts with.
    EXPECT_EQ(spouses.candidates(), QList<FTPerson*>({ mary }));
    spouses.setAgeText(AttachCandidates::AgeField::Range, "");
    // An emptied range counts as 0, which leaves only women born in Tom's own year, 1925, and
    // there are none. A range of 3 brings Mary back.
    EXPECT_EQ(spouses.ageField(AttachCandidates::AgeField::Range)->text(), "0");
    EXPECT_THAT(spouses.candidates(), IsEmpty());
    spouses.setAgeText(AttachCandidates::AgeField::Range, "3");
    spouses.selectCandidate(mary);
    saveScreenshot(&spouses, "editor-attach-spouse");
    spouses.attachButton()->click();
    EXPECT_THAT(tom->spouses(), ElementsAre(mary));
    EXPECT_EQ(texts().last(), LocalizedString("AttSpouseInfo"));
}

// ---- Select spouse and the unconnected person --------------------------------------------------------------------

TEST_F(RelationshipDialogs, SelectingASpouseNeedsAChoice)
{
    FTPerson* john = person("John Smith", "M", 1900);
    FTPerson* ann = person("Ann First", "F", 1902);
    FTPerson* bea = person("Bea Second", "F", 1905);
    john->addSpouseRel(ann);
    john->addSpouseRel(bea);

    SelectSpouseController dialog(john);
    show(&dialog);
    EXPECT_EQ(dialog.windowTitle(), LocalizedString("SelectSpouseFor") + " John Smith");
    EXPECT_EQ(dialog.tv_spouses()->count(), 2);
    saveScreenshot(&dialog, "editor-select-spouse");
    // No row has been selected yet, so OK is refused with a message and the dialog stays open.
    dialog.didOK();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("SelectSpouseTryAgain")));
    EXPECT_TRUE(dialog.isVisible());
    dialog.tv_spouses()->setCurrentRow(1);
    dialog.didOK();
    // The list keeps the order of spouses(), so row 1 is the second of them.
    EXPECT_EQ(dialog.spouse(), john->spouses()[1]);
    EXPECT_FALSE(dialog.isVisible());

    // A new dialog is used because the first one already holds a chosen spouse; closing without a
    // choice must give null.
    SelectSpouseController closed(john);
    show(&closed);
    closed.close();
    EXPECT_EQ(closed.spouse(), nullptr);
}

TEST_F(RelationshipDialogs, TheUnconnectedPersonSheetMakesTheFocalPerson)
{
    // The sheet does not block the caller, so no handler is needed: it is found as a child of the
    // document's window and worked directly.
    addUnconnectedPerson();
    auto* sheet = doc->dovurWindow()->findChild<AddUnconnectedPersonController*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    saveScreenshot(sheet, "editor-add-unconnected-person");
    // Counted with the sheet already open, so the difference at the end is what save() alone has
    // made.
    const int people = moc->count<FTPerson>();

    sheet->nameField()->setText("   ");
    sheet->save();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("EnterNameTryAgain")));
    EXPECT_EQ(moc->count<FTPerson>(), people);
    // The spaces around the name and the small letter are there on purpose: the name is stored
    // trimmed and the gender as "F".
    sheet->nameField()->setText(" Ann Alone ");
    sheet->genderField()->setText("f");
    sheet->save();
    QApplication::processEvents();
    FTPerson* ann = moc->focalPerson();
    EXPECT_EQ(ann->name(), "Ann Alone");
    EXPECT_EQ(ann->gender(), "F");
    EXPECT_TRUE(ann->isUnconnected());
    EXPECT_EQ(moc->count<FTPerson>(), people + 1);
}

TEST_F(RelationshipDialogs, TheDiagramsOpenTheTypePartnerAndSpouseDialogs)
{
    installRelationshipDialogs();
    FTPerson* dad = person("John Smith", "M", 1900);
    FTPerson* tom = person("Tom Smith", "M", 1925);
    // The link starts as a step link and there is no other father, so "natural" is free to be
    // chosen in the dialog.
    link(dad, tom, FTPcRel::kStep);
    whenModal([](QDialog* window) {
        auto* dialog = qobject_cast<PcRelTypeController*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->relType()->button(PcRelTypeChoice::Natural)->click();
        dialog->close();
    });
    // The hook returns once the handler has closed the dialog. Since closing is what writes the
    // type, the link can be read straight away.
    DiagramHooks::shared().pcRelTypeDialog(dad, tom);
    EXPECT_EQ(typeOf(dad, tom), FTPcRel::kNatural);

    whenModal([](QDialog* window) {
        EXPECT_NE(qobject_cast<AddSameSexPartner*>(window), nullptr);
        window->close();
    });
    const int people = moc->count<FTPerson>();
    DiagramHooks::shared().addSameSexPartner(dad);
    // The partner dialog was closed before a name was typed, so nobody may have been added.
    EXPECT_EQ(moc->count<FTPerson>(), people);

    FTPerson* wife = person("Ann Smith", "F", 1902);
    dad->addSpouseRel(wife);
    // With a second wife there is a real choice for the dialog to offer.
    dad->addSpouseRel(person("Bea Smith", "F", 1904));
    whenModal([](QDialog* window) {
        auto* dialog = qobject_cast<SelectSpouseController*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->tv_spouses()->setCurrentRow(0);
        dialog->didOK();
    });
    EXPECT_EQ(DiagramHooks::shared().selectSpouse(dad), dad->spouses()[0]);
}

}
