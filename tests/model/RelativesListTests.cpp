/*
 * Builds small families in the fixture's database, has a relatives list computed for one person
 * and compares it, flattened to text, with literal rows. The createRelsArray call fills the list
 * and a further call replaces what it held, so the checks on rows and on relativesCount speak of
 * the latest call. The last test needs no family: it sets user defaults and reads back the group
 * bits that the options make of them.
 */
#include "RelativesTestSupport.h"

#include "model/Relatives.h"

// The grouped, labelled relatives list.

namespace {
// Turns the list into text so that one comparison covers order, grouping, names and labels. The
// separator test comes first, so person() is not used for a separator row.
QStringList rows(const Relatives& list)
{
    QStringList out;
    for (const Relative& r : list.pArray())
        out << (r.isSeparator() ? QStringLiteral("--") : r.person()->name() + ": " + r.relationship());
    return out;
}
}

TEST_F(PeopleFixture, RelativesListGroupsAndLabelsAFamily)
{
    FTPerson* grandpa = person("Gus Smith", M());
    FTPerson* dad = person("Dan Smith", M());
    FTPerson* mum = person("Meg Smith", F());
    FTPerson* fosterParent = person("Pat Green");
    FTPerson* me = person("Ian Smith", M());
    FTPerson* brother = person("Bob Smith", M());
    FTPerson* wife = person("Wyn Jones", F());
    FTPerson* partner = person("Pam Black", F());
    FTPerson* wifesMother = person("Wendy Jones", F());
    FTPerson* son = person("Sid Smith", M());
    FTPerson* stepDaughter = person("Sal Jones", F());
    FTPerson* sonsWife = person("Sara Smith", F());
    FTPerson* grandson = person("Gil Smith", M());
    FTPerson* greatGrandchild = person("Kit Smith");
    FTPerson* uncle = person("Hal Smith", M());
    FTPerson* cousin = person("Carl Smith", M());
    FTPerson* nephew = person("Ned Smith", M());
    // The parent is the first argument and the child the second. Dan and Hal share Gus as their
    // father, which makes Hal an uncle of Ian and Hal's son Carl a cousin.
    link(grandpa, dad);
    link(grandpa, uncle);
    link(uncle, cousin);
    for (FTPerson* child : { me, brother }) {
        link(dad, child);
        link(mum, child);
    }
    link(fosterParent, me, FTPcRel::kFoster);
    date(couple(me, wife), "marriage", 1, 1, 1950);
    couple(me, partner);
    link(wifesMother, wife);
    link(me, son);
    link(me, stepDaughter, FTPcRel::kStep);
    couple(son, sonsWife);
    link(son, grandson);
    link(grandson, greatGrandchild);
    link(brother, nephew);
    year(son, "birth", 1951);
    year(stepDaughter, "birth", 1952);

    Relatives list;
    list.createRelsArray(me);
    // The partner without a marriage comes before the wife: couples are ordered by their marriage date.
    EXPECT_EQ(rows(list),
        (QStringList {
            "Gus Smith: Grandfather", "--", //
            "Wendy Jones: Mother in Law", "--", //
            "Dan Smith: Father", "Meg Smith: Mother", "Pat Green: Foster Parent", "--", //
            "Ian Smith: Self", "--", //
            "Pam Black: Spouse/Partner", "Wyn Jones: Wife", "--", //
            "Sid Smith: Son", "Sal Jones: Step Daughter", "--", //
            "Bob Smith: Brother", "--", //
            "Sara Smith: Daughter in Law", "--", //
            "Gil Smith: Grandson", "--", //
            "Hal Smith: Uncle", "--", //
            "Carl Smith: Cousin", "--", //
            "Ned Smith: Nephew", "--", //
        }));
    // Seventeen people were made, but Kit, the great-grandchild, is outside the default groups.
    // The count takes in Ian himself and leaves out the twelve separators among the rows.
    EXPECT_EQ(list.relativesCount(), 16);

    // The person editor's choices: great-grandchildren in, cousins out.
    Relatives::Options options;
    // Assigning replaces the whole set of groups, so grandparents, in-laws, children and siblings
    // go along with the cousins. Parents, Ian himself and his partners are still listed below,
    // although no bit asks for them.
    options.groups = Relatives::Options::GreatGrandChildren;
    list.createRelsArray(me, options);
    EXPECT_EQ(rows(list),
        (QStringList { "Dan Smith: Father", "Meg Smith: Mother", "Pat Green: Foster Parent", "--", "Ian Smith: Self",
            "--", "Pam Black: Spouse/Partner", "Wyn Jones: Wife", "--", "Kit Smith: Great Grandchild", "--" }));

    // Rebuilding for nobody leaves an empty list.
    list.createRelsArray(nullptr);
    EXPECT_TRUE(list.pArray().isEmpty());
}

TEST_F(PeopleFixture, RelativesListOfALonePersonIsSelfAndOneSeparator)
{
    FTPerson* me = person("Ian Smith", M());
    Relatives list;
    list.createRelsArray(me);
    EXPECT_EQ(rows(list), (QStringList { "Ian Smith: Self", "--" }));
    EXPECT_EQ(list.relativesCount(), 1);
}

TEST_F(PeopleFixture, SpouseAndParentLabelsOfUnknownGender)
{
    FTPerson* me = person("Ian Smith", M());
    FTPerson* married = person("Lee Jones");
    FTPerson* parent = person("Pat Smith");
    date(couple(me, married), "marriage", 1, 1, 1950);
    link(parent, me);
    Relatives list;
    list.createRelsArray(me);
    // A married partner of unknown gender is not called a wife.
    EXPECT_EQ(rows(list),
        (QStringList { "Pat Smith: Parent", "--", "Ian Smith: Self", "--", "Lee Jones: Spouse/Partner", "--" }));
}

TEST_F(PeopleFixture, ThePersonEditorsGroupsComeFromTheUserDefaults)
{
    // The other eight groups are switched off one by one, so the result cannot depend on their
    // initial settings. Exactly the cousins' bit must then be left.
    for (const char* key : { "includeGrandParents", "includeInLaws", "includeChildren", "includeSiblings",
             "includeGrandChildren", "includeGreatGrandChildren", "includeAuntsAndUncles", "includeNephewsAndNieces" })
        defaults().setBool(key, false);
    defaults().setBool("includeCousins", true);
    const Relatives::Options options = Relatives::Options::fromUserDefaults();
    EXPECT_EQ(options.groups, unsigned(Relatives::Options::Cousins));
}
