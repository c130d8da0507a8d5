#include "PeopleFixture.h"

#include "model/LinkKinds.h"
#include "model/MadeUpPartner.h"

// The one vocabulary of link kinds: each kind's words, read back to the kind they name, and the relations a link
// makes, each with its inverse.

TEST(LinkKinds, EachKindsWordsNameItAndNoOther)
{
    TestSupport::useFreshDefaults();
    const struct {
        int stored;
        int kind;
        const char* word; // localised, as the pop-ups and the store's texts give it
        const char* file; // as a GEDCOM file writes it
        const char* parent;
        const char* child;
        const char* parents;
        const char* children;
        const char* mark;
    } cases[] = {
        { 1, 1, "Natural", "Natural", "Father", "Son", "Parents", "Children", "" },
        { 2, 2, "Step", "Step", "Step Father", "Step Son", "Step Parents", "Step Children", "(step)" },
        { 4, 4, "Foster", "Foster", "Foster Father", "Foster Son", "Foster Parents", "Foster Children", "(foster)" },
        { 8, 8, "Adopted", "Adopted", "Adopted Father", "Adopted Son", "Adoptive Parents", "Adopted Children",
            "(adopted)" },
        { 3, 8, "Adopted", "Adopted", "Adopted Father", "Adopted Son", "Adoptive Parents", "Adopted Children",
            "(adopted)" }, // older files' adoption
        { 0, 0, "Unknown", "Unknown", "Father (kind unknown)", "Son (kind unknown)", "Parents (kind unknown)",
            "Children (kind unknown)", "(kind unknown)" },
        { 4096, 4096, "Not Related", "Not Related", "Father (not related)", "Son (not related)",
            "Parents (not related)", "Children (not related)", "(not related)" },
        // A code no version wrote: of unknown kind, and no word of a file's.
        { 5, 0, "Unknown", "", "Father (kind unknown)", "Son (kind unknown)", "Parents (kind unknown)",
            "Children (kind unknown)", "(kind unknown)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LinkKinds::kindOf(c.stored), c.kind);
        EXPECT_EQ(LinkKinds::isKind(c.stored), c.stored != 5);
        EXPECT_EQ(LinkKinds::word(c.stored), c.word);
        EXPECT_EQ(LinkKinds::fileWord(c.stored), c.file);
        // Each word is read back to its kind, the file's in any case (another program's "ADOPTED").
        EXPECT_EQ(LinkKinds::kindOfWord(c.word), c.kind);
        EXPECT_EQ(LinkKinds::kindOfWord(QString(c.word).toUpper(), Qt::CaseInsensitive), c.kind);
        EXPECT_EQ(LinkKinds::kindAtStart(QString(c.word) + " child"), c.kind);
        EXPECT_EQ(LinkKinds::parentWord(c.stored, nullptr).replace("Parent", "Father"), c.parent);
        EXPECT_EQ(LinkKinds::childWord(c.stored, nullptr).replace("Child", "Son"), c.child);
        EXPECT_EQ(LinkKinds::parentsHeading(c.stored), c.parents);
        EXPECT_EQ(LinkKinds::childrenHeading(c.stored), c.children);
        EXPECT_EQ(LinkKinds::mark(c.stored), c.mark);
    }
    EXPECT_EQ(LinkKinds::kindOfWord("Natural child"), -1);
    EXPECT_EQ(LinkKinds::kindOfWord("natural"), -1) << "a pop-up's word is compared as it stands";
    EXPECT_EQ(LinkKinds::kindAtStart("natural"), 0);
    EXPECT_EQ(LinkKinds::kindAtStart(""), 0);
    EXPECT_EQ(LinkKinds::choices(), (QStringList { "Not Related", "Natural", "Step", "Adopted", "Foster" }));
}

// A GEDCOM pedigree's words, which the writer writes and the reader reads back: a word for the kinds a pedigree
// has one for, none for the others.
TEST(LinkKinds, APedigreesWordsNameTheirKinds)
{
    const struct {
        int stored;
        const char* word;
    } cases[] = { { 1, "birth" }, { 8, "adopted" }, { 3, "adopted" }, { 4, "foster" }, { 2, "" }, { 0, "" },
                  { 4096, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LinkKinds::pedigreeWord(c.stored), c.word);
        if (*c.word) {
            EXPECT_EQ(LinkKinds::kindOfPedigreeWord(c.word), LinkKinds::kindOf(c.stored));
            EXPECT_EQ(LinkKinds::kindOfPedigreeWord(QString(c.word).toUpper()), LinkKinds::kindOf(c.stored));
        }
    }
    for (const char* none : { "sealing", "OTHER", "Natural", "" })
        EXPECT_EQ(LinkKinds::kindOfPedigreeWord(none), -1) << none;
}

TEST_F(PeopleFixture, RelationWordsFollowTheSexOfThePersonNamed)
{
    FTPerson* man = person("Al Hall", M());
    FTPerson* woman = person("Bea Hall", F());
    FTPerson* either = person("Cy Hall");
    EXPECT_EQ(LinkKinds::parentWord(FTPcRel::kFoster, man), "Foster Father");
    EXPECT_EQ(LinkKinds::parentWord(FTPcRel::kFoster, woman), "Foster Mother");
    EXPECT_EQ(LinkKinds::parentWord(FTPcRel::kFoster, either), "Foster Parent");
    EXPECT_EQ(LinkKinds::childWord(FTPcRel::kUnknown, woman), "Daughter (kind unknown)");
    EXPECT_EQ(LinkKinds::childWord(FTPcRel::kAdopted, either), "Adopted Child");
}

// Siblings are named by the links through which they share a parent, by one rule wherever a sibling is listed.
TEST_F(PeopleFixture, SiblingsAreNamedByTheLinksTheyShareAParentBy)
{
    const int N = FTPcRel::kNatural, A = FTPcRel::kAdopted, S = FTPcRel::kStep, Fo = FTPcRel::kFoster,
              U = FTPcRel::kUnknown, X = FTPcRel::kNotRelated, none = -1;
    const struct {
        int mineToFather, mineToMother, theirsToFather, theirsToMother;
        const char* word;
        const char* mark; // beside the name in a list headed "Siblings"
    } cases[] = {
        { N, N, N, N, "Brother", "" },
        { N, A, N, N, "Half Brother", "Half Brother" }, // one natural pair wins over an adoptive one
        { N, none, N, none, "Half Brother", "" }, // the other parent not known: they may be full siblings
        { N, none, N, N, "Half Brother", "" },
        { N, S, N, N, "Half Brother", "Half Brother" }, // his mother is only a step mother of mine
        { N, N, N, Fo, "Half Brother", "Half Brother" },
        { A, A, A, A, "Brother by Adoption", "Brother by Adoption" },
        // Adopted by both parents of a natural son, or by the mother alone: one family by adoption.
        { N, N, A, A, "Brother by Adoption", "Brother by Adoption" },
        { none, N, none, A, "Brother by Adoption", "Brother by Adoption" },
        { A, S, A, N, "Brother by Adoption", "Brother by Adoption" },
        { S, S, N, N, "Step Brother", "Step Brother" },
        { N, N, Fo, Fo, "Foster Brother", "Foster Brother" },
        { N, S, Fo, N, "Step Brother", "Step Brother" },
        { N, N, U, U, "Brother (kind unknown)", "Brother (kind unknown)" },
        // One parent shared by adoption, the other by a link the file left open: how they are siblings is open.
        { A, A, U, A, "Brother (kind unknown)", "Brother (kind unknown)" },
        { N, N, X, X, "Brother (not related)", "Brother (not related)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        FTPerson* father = person("Dan Smith", M());
        FTPerson* mother = person("Meg Smith", F());
        FTPerson* me = person("Ian Smith", M());
        FTPerson* him = person("Bob Smith", M());
        for (const auto& [parent, mine, theirs] :
            { std::tuple { father, c.mineToFather, c.theirsToFather }, { mother, c.mineToMother, c.theirsToMother } }) {
            if (mine != none)
                link(parent, me, mine);
            if (theirs != none)
                link(parent, him, theirs);
        }
        EXPECT_EQ(LinkKinds::siblingWord(me, him), c.word);
        EXPECT_EQ(LinkKinds::siblingMark(me, him), c.mark);
    }
    FTPerson* father = person("Dan Smith", M());
    FTPerson* me = person("Ian Smith", M());
    FTPerson* sibling = person("Lee Smith");
    link(father, me);
    link(father, sibling);
    EXPECT_EQ(LinkKinds::siblingWord(me, sibling), "Half Sibling");
}

// A family record that names only the father gets a made-up "Wife of ..." from the import: she stands for a mother
// nobody named, so her child is no half sibling of the father's children by his known wife, while his child by
// another known wife is. A database not yet marked knows her by her name and the partner it names.
TEST_F(PeopleFixture, AMadeUpPartnerIsNoKnownParentOfASibling)
{
    for (const bool marked : { true, false }) {
        SCOPED_TRACE(marked ? "marked" : "known by the earlier rule");
        FTPerson* father = person("Dan Smith", M());
        FTPerson* wife = person("Meg Smith", F());
        FTPerson* secondWife = person("Ida Jones", F());
        FTPerson* madeUp = person(QString(), F());
        couple(father, wife);
        couple(father, secondWife);
        FTSpouseRel* onlyTheFather = couple(father, madeUp);
        if (marked)
            MadeUpPartner::make(
                madeUp, MadeUpPartner::Role::Wife, father, QStringLiteral("F%1").arg(onlyTheFather->numericId()));
        else
            madeUp->setName(QStringLiteral("Wife of Dan Smith"));
        ASSERT_TRUE(MadeUpPartner::recognise(madeUp));
        ASSERT_FALSE(MadeUpPartner::knownParent(madeUp));
        ASSERT_TRUE(MadeUpPartner::knownParent(wife));
        FTPerson* a = person("Al Smith", M());
        FTPerson* b = person("Bea Smith", F());
        FTPerson* c = person("Cy Smith", M());
        FTPerson* d = person("Di Smith", F());
        for (FTPerson* child : { a, b }) {
            link(father, child);
            link(wife, child);
        }
        link(father, c);
        link(madeUp, c);
        link(father, d);
        link(secondWife, d);
        const struct {
            FTPerson* person;
            FTPerson* sibling;
            const char* word;
            const char* mark;
        } cases[] = {
            { a, b, "Sister", "" },
            { a, c, "Brother", "" }, // his mother is not known: she may be Meg
            { a, d, "Half Sister", "Half Sister" },
            { c, a, "Brother", "" },
            { c, d, "Sister", "" }, // nor is she known not to be Ida
            { d, a, "Half Brother", "Half Brother" },
            { d, c, "Brother", "" },
        };
        for (const auto& t : cases) {
            SCOPED_TRACE(qPrintable(t.person->name() + QStringLiteral(" -> ") + t.sibling->name()));
            EXPECT_EQ(LinkKinds::siblingWord(t.person, t.sibling), t.word);
            EXPECT_EQ(LinkKinds::siblingMark(t.person, t.sibling), t.mark);
        }
    }
    // The made-up mother shared by two children of her record is their one unknown mother: full siblings.
    FTPerson* father = person("Ned Brown", M());
    FTPerson* madeUp = person(QString(), F());
    MadeUpPartner::make(
        madeUp, MadeUpPartner::Role::Wife, father, QStringLiteral("F%1").arg(couple(father, madeUp)->numericId()));
    FTPerson* x = person("Tom Brown", M());
    FTPerson* y = person("Sue Brown", F());
    for (FTPerson* child : { x, y }) {
        link(father, child);
        link(madeUp, child);
    }
    EXPECT_EQ(LinkKinds::siblingWord(x, y), "Sister");
    EXPECT_EQ(LinkKinds::siblingMark(x, y), "");
}

// A person's parents and children by kind, in the order lists give them, each once within a kind.
TEST_F(PeopleFixture, RelativesByKindTakeEveryLinkOnce)
{
    FTPerson* parent = person("Pat Hall");
    const int kinds[] = { FTPcRel::kUnknown, FTPcRel::kNatural, FTPcRel::kNotRelated, FTPcRel::kFoster, 5,
        FTPcRel::kStep, FTPcRel::kAdopted, FTPcRel::kNatural };
    QList<FTPerson*> children;
    for (const int kind : kinds) {
        children << person(QString("Child %1").arg(children.size()));
        link(parent, children.last(), kind);
    }
    link(parent, children[1]); // the same natural child twice
    QStringList groups;
    for (const LinkKinds::Group& g : LinkKinds::childrenByKind(parent))
        groups << QString("%1: %2").arg(g.kind).arg(namesOf(g.people).join(", "));
    EXPECT_EQ(groups,
        (QStringList { "1: Child 1, Child 7", "2: Child 5", "8: Child 6", "4: Child 3", "0: Child 0, Child 4",
            "4096: Child 2" }));
    const QList<LinkKinds::Group> parents = LinkKinds::parentsByKind(children[3]);
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents[0].kind, FTPcRel::kFoster);
    EXPECT_EQ(parents[0].people, QList<FTPerson*> { parent });
    EXPECT_TRUE(LinkKinds::childrenByKind(nullptr).isEmpty());
}
