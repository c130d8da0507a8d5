/*
 * Exercises the checks a person runs before a change of sex, before a new person with a familiar
 * name is made, and before a deletion. Each test builds a small family with the fixture, calls the
 * check, and compares the return value, the state of the family and the text put to the user. An
 * answer has to be queued before the call that asks, because the question is put and answered
 * inside that call. Where an undo step is examined, the open undo groups are closed first, so that
 * building the family is not part of the step under test.
 */
#include "PeopleFixture.h"
#include "ModalPrompts.h"

#include "model/FTModelDefaults.h"

#include "platform/NotificationCenter.h"
#include "platform/store/UndoManager.h"

TEST_F(PeopleFixture, GenderChangeOfAPersonWithoutSpouses)
{
    FTPerson* p = person("Sam Smith");
    int posted = 0;
    // The observer writes to a local variable through a reference, so it must be gone before the
    // test returns; it is registered under this test object and removed by it below.
    NotificationCenter::defaultCenter().addObserver(
        "GenderChanged", p, [&](const Notification&) { ++posted; }, this);
    EXPECT_TRUE(p->acceptGenderChange(F()));
    EXPECT_EQ(p->gender(), F());
    EXPECT_EQ(posted, 1);
    // Asking for the sex the person already has succeeds but posts nothing, so the count stays at
    // 1.
    EXPECT_TRUE(p->acceptGenderChange(F()));
    EXPECT_EQ(posted, 1) << "unchanged";
    NotificationCenter::defaultCenter().removeObserversOf(this);

    QString error;
    EXPECT_TRUE(p->canGenderBeChangedTo(M(), &error));
    couple(p, person("Alex", M()));
    // Sam is already a woman here, so her marriage is no obstacle to "changing" to the same value;
    // only the real change on the next line is refused, with the reason filled in.
    EXPECT_TRUE(p->canGenderBeChangedTo(F(), &error));
    EXPECT_FALSE(p->canGenderBeChangedTo(M(), &error));
    EXPECT_EQ(error, "Sam Smith is married");
}

TEST_F(PeopleFixture, GenderChangeIsRefusedWithTwoSpouses)
{
    FTPerson* p = person("Sam Smith", M());
    couple(p, person("Ann", F()));
    couple(p, person("Eve", F()));
    // With two spouses there is no single person to ask about, so the change is refused with a
    // message and the sex is left as it was.
    EXPECT_FALSE(p->acceptGenderChange(F()));
    EXPECT_EQ(p->gender(), M());
    EXPECT_EQ(messages(),
        QStringList { "The sex of Sam Smith cannot be changed: Sam Smith has more than one spouse." });
}

TEST_F(PeopleFixture, GenderChangeToTheSpousesGenderChangesTheSpouseOnYes)
{
    FTPerson* p = person("Sam Smith", F());
    FTPerson* spouse = person("Kim Smith", M());
    couple(p, spouse);
    moc->undoManager()->closeOpenGroups();
    // Answers are button indexes: 0 is the first button, Yes here, and 1 is No in the test after
    // this one.
    prompts.answer(0);
    EXPECT_TRUE(p->acceptGenderChange(M()));
    // An assertion that stops the test, since the next line reads the first record.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
        "Sam Smith's one spouse, Kim Smith, is a man too.\n\nDo you also want to make Kim Smith a woman?");
    EXPECT_EQ(p->gender(), M());
    EXPECT_EQ(spouse->gender(), F());
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Change Person's Gender: Sam Smith");
    // A gender set with no question, as a new child's sex is typed, names whose it is too.
    FTPerson* lone = person("Ruth Lane");
    // Closes the group again so that the name read below belongs to the plain setter and not to
    // the change before it.
    moc->undoManager()->closeOpenGroups();
    lone->setGender(F());
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Change Person's Gender: Ruth Lane");
    moc->undoManager()->closeOpenGroups();

    // A spouse of the other gender raises no question.
    EXPECT_TRUE(p->acceptGenderChange(M()));
    // By now Sam is a man and Kim a woman, and Pat becomes a woman beside a man, so neither call
    // asks and the record count stays at 1.
    FTPerson* q = person("Pat Jones");
    couple(q, person("Lee Jones", M()));
    EXPECT_TRUE(q->acceptGenderChange(F()));
    EXPECT_EQ(prompts.records.size(), 1);
}

TEST_F(PeopleFixture, GenderChangeAnsweredNoMakesTheSpouseAStepParentOfTheSharedChildrenOnly)
{
    FTPerson* p = person("Sam Smith", F());
    FTPerson* spouse = person("Kim Smith", M());
    FTPerson* former = person("Lou Brown", F());
    couple(p, spouse);
    FTPerson* shared1 = person("Al Smith");
    FTPerson* shared2 = person("Bo Smith");
    FTPerson* his = person("Cy Brown"); // the spouse's child by an earlier partner
    FTPcRel* l1 = link(spouse, shared1);
    FTPcRel* l2 = link(spouse, shared2);
    FTPcRel* l3 = link(spouse, his);
    // Sam is linked to Al and Bo but not to Cy, which is what separates the shared children from
    // the spouse's own.
    link(p, shared1);
    link(p, shared2);
    link(former, his);
    prompts.answer(1);
    EXPECT_TRUE(p->acceptGenderChange(M()));
    EXPECT_EQ(p->gender(), M());
    EXPECT_EQ(spouse->gender(), M());
    EXPECT_EQ(l1->intPcRelType(), FTPcRel::kStep);
    EXPECT_EQ(l2->intPcRelType(), FTPcRel::kStep);
    // Cy's other natural parent is Lou, a woman, so his link to Kim breaks no rule and stays
    // natural. Al and Bo would have two natural fathers, and there it is the spouse's link that
    // gives way.
    EXPECT_EQ(l3->intPcRelType(), FTPcRel::kNatural);
    // The number in the message counts the changed links only: 2, although Kim has three children.
    EXPECT_EQ(messages().last(),
        "2 children of Kim Smith are now Kim Smith's step children, so that no child has two natural parents of the "
        "same sex.");
}

// A parent of unknown sex beside a natural mother they are not married to: made a man, both stay natural parents;
// made a woman, the child would have two natural mothers, so that parent's own link becomes a step link.
TEST_F(PeopleFixture, GenderChangeKeepsTwoNaturalParentsOfOneSexApartWithoutASpouse)
{
    FTPerson* robin = person("Robin Ash");
    FTPerson* beth = person("Beth Ash", F());
    FTPerson* bert = person("Bert Ash", M());
    // A link made without a type is natural, as the expectations below rely on.
    FTPcRel* robins = link(robin, bert);
    FTPcRel* beths = link(beth, bert);
    EXPECT_TRUE(robin->acceptGenderChange(M()));
    EXPECT_EQ(robins->intPcRelType(), FTPcRel::kNatural);
    EXPECT_TRUE(messages().isEmpty());

    FTPerson* sky = person("Sky Ash");
    FTPcRel* skys = link(sky, person("Una Ash", F()));
    // Beth is now the natural mother of both Bert and Una, so her link to Una is the one that
    // could wrongly be changed in place of Sky's.
    FTPcRel* bethsOther = link(beth, skys->child());
    EXPECT_TRUE(sky->acceptGenderChange(F()));
    EXPECT_EQ(sky->gender(), F());
    // With no marriage, the link of the person whose sex changes gives way, not that of the other
    // parent.
    EXPECT_EQ(skys->intPcRelType(), FTPcRel::kStep);
    EXPECT_EQ(bethsOther->intPcRelType(), FTPcRel::kNatural);
    EXPECT_EQ(beths->intPcRelType(), FTPcRel::kNatural);
    EXPECT_EQ(messages(),
        QStringList { "1 child of Sky Ash is now Sky Ash's step child, so that no child has two natural parents of "
                      "the same sex." });
}

// A change of sex and the changes it forces (a spouse's sex, links made step links) are one undo step named for the
// change, with the alerts that tell of them turning the event loop between them as real ones do: one Undo puts the
// family back as it was, and leaves the step before it alone.
class OneChangeOneUndo : public PeopleFixture { };

TEST_F(OneChangeOneUndo, AChangeOfSexAndWhatItForcesAreUndoneTogether)
{
    struct Row {
        const char* what;
        bool married; // the other natural parent is the person's spouse
        // -1 stands for a row in which no question is expected, so no answer is queued.
        int answer; // to "Do you also want to change the spouse's gender?"
    };
    const Row rows[] = {
        { "beside a natural parent not married to them", false, -1 },
        { "beside a spouse who stays of that sex: the spouse made a step parent", true, 1 },
        { "beside a spouse whose sex changes too", true, 0 },
    };
    // The test compares step counts, and a stack that had reached a limit and dropped old steps
    // would spoil that comparison.
    moc->undoManager()->setLevelsOfUndo(0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModalPrompts modal;
        // Both objects are made anew for each row, so no answer is carried over to the next. This
        // one is declared after the prompts it refers to and is therefore destroyed before them.
        const PromptsInPlace inPlace(modal);
        FTPerson* sam = person("Sam Ash", F());
        FTPerson* kim = person("Kim Ash", M());
        FTPerson* child = person("Lee Ash");
        FTPcRel* sams = link(sam, child);
        FTPcRel* kims = link(kim, child);
        if (r.married)
            couple(sam, kim);
        moc->undoManager()->closeOpenGroups();
        // Taken after the groups are closed, so the family just built is already counted and the
        // change should add exactly one.
        const int steps = moc->undoManager()->undoCount();
        if (r.answer >= 0)
            modal.answer(r.answer);
        ASSERT_TRUE(sam->acceptGenderChange(M()));
        // Lets work left for the event loop run before the steps are counted; a step split by the
        // loop would show up as a second one.
        QCoreApplication::processEvents();
        // Guards against a row that proves nothing. The condition holds only if both links are
        // still natural and Kim is still a man; the rows break it by Sam's step link, Kim's step
        // link and Kim's new sex in turn.
        ASSERT_NE(sams->intPcRelType() == FTPcRel::kNatural && kims->intPcRelType() == FTPcRel::kNatural
                && kim->isMale(), true) << "nothing was forced";
        EXPECT_EQ(moc->undoManager()->undoCount(), steps + 1);
        EXPECT_EQ(moc->undoManager()->undoActionName(), "Change Person's Gender: Sam Ash");
        modal.answer(0); // "Yes", undo it
        moc->undoManager()->undo();
        EXPECT_TRUE(sam->isFemale());
        EXPECT_TRUE(kim->isMale());
        EXPECT_EQ(sams->intPcRelType(), FTPcRel::kNatural);
        EXPECT_EQ(kims->intPcRelType(), FTPcRel::kNatural);
        // Back to the earlier count: one Undo took back the one step, and the step that built the
        // family is still there.
        EXPECT_EQ(moc->undoManager()->undoCount(), steps);
    }
}

TEST_F(PeopleFixture, DuplicateNamesAreLookedForInABirthYearWindow)
{
    FTPerson* relative = person("John Smith", M());
    EXPECT_TRUE(FTPerson::checkDuplicateNames("Tom Smith", M(), relative, -1)) << "the warning is off";
    defaults().setBool("duplicateNameWarning", true);
    // The warning is on but no Tom Smith exists yet, so there is nothing to ask and the result is
    // true, meaning go on.
    EXPECT_TRUE(FTPerson::checkDuplicateNames("Tom Smith", M(), relative, -1));
    EXPECT_TRUE(prompts.records.isEmpty());

    FTPerson* tom = person("Tom Smith", M());
    // Each row gives the relative's birth year, the relation passed to the check, Tom's birth year
    // and whether he should be found. With a relative born in 1900, relation 1 accepts 1800 to
    // 1900, -1 accepts 1880 to 2000, and -2 accepts 1800 to 2000, the ends included. In the last
    // row the relative's year is 0, and even 2500 is accepted.
    struct Case {
        int relativeBorn;
        int relation;
        int tomBorn;
        bool found;
    } cases[] = {
        { 1900, 1, 1800, true },
        { 1900, 1, 1900, true },
        { 1900, 1, 1799, false },
        { 1900, 1, 1901, false },
        { 1900, -1, 1880, true },
        { 1900, -1, 2000, true },
        { 1900, -1, 1879, false },
        { 1900, -1, 2001, false },
        { 1900, -2, 1800, true },
        { 1900, -2, 2000, true },
        { 1900, -2, 2001, false },
        { 0, -1, 2500, true },
    };
    for (const Case& c : cases) {
        year(relative, "birth", c.relativeBorn);
        year(tom, "birth", c.tomBorn);
        prompts.clear();
        prompts.answer(1);
        // The name is given in lower case with extra spaces and still has to match. Button 1 is
        // Discard, so the check returns false exactly when Tom is found.
        EXPECT_EQ(FTPerson::checkDuplicateNames("tom  smith ", M(), relative, c.relation), !c.found)
            << c.relativeBorn << " " << c.relation << " " << c.tomBorn;
        EXPECT_EQ(prompts.records.size(), c.found ? 1 : 0);
    }
    year(tom, "birth", 1900);
    year(relative, "birth", 1900);
    prompts.clear();
    // No answer is queued, and the prompt comes back with its first button, so the new person may
    // be made.
    EXPECT_TRUE(FTPerson::checkDuplicateNames("Tom Smith", M(), relative, 1)) << "Create New Person";
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "The following person with the same name already exists in the database:");
    EXPECT_TRUE(prompts.records[0].info.startsWith("\nTom Smith (1900 - )\n\nTo attach an existing person"));
    EXPECT_EQ(prompts.records[0].buttons, (QStringList { "Create New Person", "Discard" }));
    prompts.clear();
    EXPECT_TRUE(FTPerson::checkDuplicateNames("Tom Smith", F(), relative, 1)) << "another gender";
    EXPECT_TRUE(FTPerson::checkDuplicateNames("Tom Smith", M(), relative, 0));
    EXPECT_TRUE(prompts.records.isEmpty());
    // Births in 1890 and 1900 both fall in the window 1800 to 1900, so two people are found and
    // the heading turns plural.
    year(person("Tom Smith", M()), "birth", 1890);
    prompts.answer(1);
    EXPECT_FALSE(FTPerson::checkDuplicateNames("Tom Smith", "", relative, 1));
    EXPECT_EQ(prompts.records[0].text, "The following people with the same name already exist in the database:");
}

TEST_F(PeopleFixture, DuplicateNamesAreMatchedLiterally)
{
    defaults().setBool("duplicateNameWarning", true);
    FTPerson* relative = person("John Smith", M());
    year(person("Tom Smith", M()), "birth", 1950);
    // Read as wildcards, this pattern would fit Tom Smith; taken literally it fits nobody, so no
    // question is asked.
    EXPECT_TRUE(FTPerson::checkDuplicateNames("T?m Sm*", M(), relative, -1));
    EXPECT_TRUE(FTPerson::checkDuplicateNames("*", "", relative, -1));
    EXPECT_TRUE(prompts.records.isEmpty());
    year(person("Baby *", M()), "birth", 1950);
    prompts.answer(1);
    // The star matches only a name that really contains one, and case is still ignored.
    EXPECT_FALSE(FTPerson::checkDuplicateNames("baby *", M(), relative, -1));
}

TEST_F(PeopleFixture, DeletionIsRefusedForLinkedAndFocalPeopleAndConfirmed)
{
    EXPECT_FALSE(FTPerson::confirmDeletionOfPerson(nullptr));
    FTPerson* mid = person("Mary Smith", F());
    // One parent and one child are enough for the refusal.
    link(person("Old Smith", M()), mid);
    link(mid, person("Young Smith", M()));
    EXPECT_FALSE(FTPerson::confirmDeletionOfPerson(mid));
    EXPECT_EQ(messages().last(),
        "You may not delete\nMary Smith \nwhile she has both Parents and Children.\n\nPlease "
        "disconnect all her parents (or all her children) and try again.");

    // This person has no relatives, so the refusal can come only from being the focal person.
    FTPerson* focal = person("Focal Person");
    moc->setFocalPerson(focal);
    EXPECT_FALSE(FTPerson::confirmDeletionOfPerson(focal));
    EXPECT_EQ(messages().last(), "Focal Person \ncannot be deleted whilst he/she is the focal person in the diagram");

    FTPerson* other = person("Other Person");
    prompts.clear();
    EXPECT_TRUE(FTPerson::confirmDeletionOfPerson(other));
    EXPECT_TRUE(prompts.records.isEmpty());
    defaults().setBool("showDeleteWarnings", true);
    prompts.answer(1);
    EXPECT_FALSE(FTPerson::confirmDeletionOfPerson(other));
    EXPECT_EQ(prompts.records.last().text, "Are you sure you want to delete \n  Other Person ?");
    // No answer is queued this time, so the first button is taken and the deletion is confirmed.
    EXPECT_TRUE(FTPerson::confirmDeletionOfPerson(other));
}
