#include "RelativesTestSupport.h"

#include "model/Relative.h"

// A person's relatives beyond parents and children: aunts and uncles with their spouses, cousins, nephews and
// nieces, in-laws, step-children a spouse brought into a marriage, and the labelled child rows.

namespace {
QStringList rows(const QList<Relative>& relatives)
{
    QStringList out;
    for (const Relative& r : relatives)
        out << r.person()->name() + ": " + r.relationship();
    return out;
}
}

TEST_F(PeopleFixture, AuntsUnclesCousinsNephewsAndInLaws)
{
    // Grandparents with three children: Dad, Uncle Bob (married to Aunt Jo) and, by the grandfather's second
    // wife, half-uncle Hal. Dad and Mum have Me and my sister; Bob has a natural son and an adopted daughter.
    FTPerson* grandpa = person("Gus Smith", M());
    FTPerson* grandma = person("Gwen Smith", F());
    FTPerson* secondWife = person("Sue Smith", F());
    FTPerson* dad = person("Dan Smith", M());
    FTPerson* mum = person("Meg Smith", F());
    FTPerson* bob = person("Bob Smith", M());
    FTPerson* jo = person("Jo Smith", F());
    FTPerson* hal = person("Hal Smith", M());
    FTPerson* me = person("Ian Smith", M());
    FTPerson* sister = person("Isa Smith", F());
    FTPerson* cousin = person("Carl Smith", M());
    FTPerson* adoptedCousin = person("Cora Smith", F());
    FTPerson* fosterCousin = person("Fay Smith", F());
    for (FTPerson* child : { dad, bob }) {
        link(grandpa, child);
        link(grandma, child);
    }
    link(grandpa, hal);
    link(secondWife, hal);
    couple(bob, jo);
    couple(dad, mum);
    for (FTPerson* child : { me, sister }) {
        link(dad, child);
        link(mum, child);
    }
    link(bob, cousin);
    link(jo, cousin);
    link(bob, adoptedCousin, FTPcRel::kAdopted);
    link(bob, fosterCousin, FTPcRel::kFoster);

    // Each aunt or uncle directly followed by the spouses; a parent is never an uncle.
    EXPECT_EQ(namesOf(me->auntsAndUncles()), (QStringList { "Bob Smith", "Jo Smith", "Hal Smith" }));
    // Natural and adopted children only, each once (Bob and Jo share Carl).
    EXPECT_EQ(namesOf(me->cousins()), (QStringList { "Carl Smith", "Cora Smith" }));

    // Nephews and nieces: the siblings' children and the spouse's siblings' children.
    FTPerson* wife = person("Wyn Jones", F());
    FTPerson* wifesBrother = person("Will Jones", M());
    FTPerson* wifesFather = person("Walt Jones", M());
    FTPerson* niece = person("Nia Brown", F());
    FTPerson* nephew = person("Ned Jones", M());
    couple(me, wife);
    link(wifesFather, wife);
    link(wifesFather, wifesBrother);
    link(sister, niece);
    link(wifesBrother, nephew, FTPcRel::kAdopted);
    EXPECT_EQ(namesOf(me->nephewsAndNieces()), (QStringList { "Nia Brown", "Ned Jones" }));
    EXPECT_EQ(namesOf(me->parentsInLaw()), (QStringList { "Walt Jones" }));
    EXPECT_EQ(namesOf(wifesFather->childrenInLaw()), (QStringList { "Ian Smith" }));
    FTPerson* sistersHusband = person("Sam Brown", M());
    couple(sister, sistersHusband);
    EXPECT_EQ(namesOf(me->siblingsInLaw()), (QStringList { "Will Jones", "Sam Brown" }));

    // Both natural parents children of the same grandparents: the grandparents come twice.
    FTPerson* gina = person("Gina Smith", F());
    link(grandpa, gina);
    link(grandma, gina);
    FTPerson* kid = person("Kit Smith", M());
    link(bob, kid);
    link(gina, kid);
    EXPECT_EQ(
        namesOf(kid->naturalGrandParents()), (QStringList { "Gus Smith", "Gwen Smith", "Gus Smith", "Gwen Smith" }));
}

TEST_F(PeopleFixture, SiblingsWithSelfComeInBirthOrder)
{
    FTPerson* mum = person("Meg Smith", F());
    FTPerson* a = person("Zoe Smith", F());
    FTPerson* b = person("Amy Smith", F());
    FTPerson* c = person("Bea Smith", F());
    for (FTPerson* child : { a, b, c })
        link(mum, child);
    year(a, "birth", 1901);
    year(b, "birth", 1905);
    year(c, "birth", 1901);
    EXPECT_EQ(namesOf(b->siblingsArrayWithSelf()), (QStringList { "Bea Smith", "Zoe Smith", "Amy Smith" }));
}

TEST_F(PeopleFixture, LogicalStepChildrenAreTheSpousesChildrenBornByTheMarriageDay)
{
    FTPerson* me = person("Tom Smith", M());
    FTPerson* wife = person("Ann Jones", F());
    FTSpouseRel* marriage = couple(me, wife);
    date(marriage, "marriage", 10, 6, 1900);
    FTPerson* onTheDay = person("Day Jones", F());
    FTPerson* dayAfter = person("Late Jones", M());
    FTPerson* diedBefore = person("Lost Jones", M());
    FTPerson* undated = person("Vague Jones", M());
    FTPerson* ours = person("Our Smith", M());
    for (FTPerson* child : { onTheDay, dayAfter, diedBefore, undated, ours })
        link(wife, child);
    link(me, ours);
    link(me, onTheDay, FTPcRel::kStep);
    date(onTheDay, "birth", 10, 6, 1900);
    date(dayAfter, "birth", 11, 6, 1900);
    date(diedBefore, "birth", 1, 1, 1890);
    date(diedBefore, "death", 1, 1, 1895);
    date(ours, "birth", 1, 1, 1899);
    undated->setValueForKeyPath("birth.place", "York");

    FTPerson* olderSon = person("Old Jones", M());
    link(wife, olderSon);
    date(olderSon, "birth", 1, 1, 1880);
    date(olderSon, "death", 1, 1, 1950);

    LogCapture log;
    EXPECT_EQ(namesOf(me->logicalStepChildren()), (QStringList { "Old Jones", "Day Jones" }));
    // Old Jones has no link to his step-father: noted in the log, listed all the same.
    EXPECT_EQ(LogCapture::lines().filter("Missing Parent-StepChild").size(), 1);
    EXPECT_TRUE(LogCapture::lines().filter("Missing Parent-StepChild").first().endsWith("StepChild = Old Jones"));

    // An undated marriage gives none.
    marriage->marriage()->setDate("");
    ASSERT_EQ(marriage->marriage()->lDate(), 0u);
    EXPECT_TRUE(me->logicalStepChildren().isEmpty());
}

TEST_F(PeopleFixture, ChildRowsNameTheTypeAndTheGender)
{
    FTPerson* parent = person("Pat Smith", F());
    const struct {
        const char* name;
        QString gender;
        int type;
        const char* label;
    } cases[] = {
        { "Al Smith", M(), FTPcRel::kNatural, "Son" },
        { "Bo Smith", F(), FTPcRel::kAdopted, "Adopted Daughter" },
        { "Cy Smith", QString(), FTPcRel::kFoster, "Foster Child" },
        { "Di Smith", M(), FTPcRel::kStep, "Step Son" },
        { "Ed Smith", F(), FTPcRel::kUnknown, "Daughter (kind unknown)" },
        { "Fe Smith", QString(), FTPcRel::kNotRelated, "Child (not related)" },
    };
    int y = 1900;
    QStringList expected;
    for (const auto& c : cases) {
        FTPerson* child = person(c.name, c.gender);
        year(child, "birth", y++);
        link(parent, child, c.type);
        expected << QString(c.name) + ": " + c.label;
    }
    EXPECT_EQ(rows(parent->loadChildRels()), expected);
    // A child of unknown type is in no typed list, but a sibling all the same.
    FTPerson* ed = parent->loadChildRels()[4].person();
    EXPECT_FALSE(parent->childrenOfType(9).contains(ed));
    EXPECT_EQ(ed->siblings().size(), 5);
}
