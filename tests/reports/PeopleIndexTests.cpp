// The people index's list (filters, sort, duplicates, relationship text), its CSV listing and the relationship
// path between two people, on the report family of ReportFixture.h and small families of their own.
#include "NamesOf.h"
#include "ReportFixture.h"

#include "CsvReader.h"
#include "WithoutPermissionOverride.h"

#include "reports/PeopleIndexCsv.h"
#include "reports/PeopleIndexModel.h"
#include "reports/RelationshipPath.h"

#include "model/RelativesHierarchy.h"

#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"
#include "platform/store/ReleasingWalk.h"
#include "WalkLimits.h"

#include "shell/DataFolders.h"

#include <QFileInfo>
#include <QTextDocument>

#include <functional>

namespace {
// The index lists in its own order; the tests compare who is in it.
QStringList sortedNamesOf(const QList<FTPerson*>& people)
{
    QStringList names = namesOf(people);
    names.sort();
    return names;
}
}

// Adds the two Stones to the family of makeFamily(), which gives the 16 people that the refresh
// test counts. A person added here changes that number and may turn up in the expected lists of
// the filter table.
class PeopleIndexTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        defaults().setBool("uppercaseFamilyName", false);
        // Has to run before the focal person is set below, since it is what makes ann and the
        // other relatives the tests name.
        makeFamily();
        // Somebody without a birth event and somebody whose birth has no year.
        zed = person("Zed Stone", M());
        yan = person("Yan Stone", F());
        // Setting a place through the key path makes the birth event without giving it a date. So
        // Yan has a birth of year 0 and Zed has no birth at all, two gaps that the year filters
        // tell apart.
        yan->setValueForKeyPath("birth.place", "Hull");
        moc->setFocalPerson(ann);
        ASSERT_TRUE(moc->saveMoc());
        // This flag is shared by all models of a run and is used up by the first warning, so it is
        // set again for each test; otherwise the result would depend on which test ran before.
        PeopleIndexModel::largeListWarningPending() = true;
    }

    FTPerson* zed = nullptr;
    FTPerson* yan = nullptr;
};

TEST_F(PeopleIndexTest, FilterTextsListThePeopleTheyDescribe)
{
    struct Case {
        const char* what;
        PeopleIndexModel::Filters filters;
        QStringList expected;
    };
    // Starts from empty filters and lets the case set only the fields it is about, so a field not
    // named in a case takes no part in it.
    const auto f = [](auto set) {
        PeopleIndexModel::Filters filters;
        set(filters);
        return filters;
    };
    const QStringList roots = {"Ann Root", "Bob Root", "Dan Root", "Eve Root", "Gus Root", "Old Root"};
    // In a year filter an event without a year counts as 0 and a missing event as less than that.
    // "<1830" therefore takes Yan (0) besides Old Root but not Zed, "<0" takes Zed alone, and
    // "=abc" reads as "=0" and finds Yan. In a name filter the part after "&" is matched against a
    // spouse: "& Ann" lists Hal Hart, Ann's husband, and not Ann.
    const Case cases[] = {
        {"family name, any case", f([](auto& x) { x.familyName = "rOOt"; }), roots},
        {"X & Y", f([](auto& x) { x.familyName = " Root & Lane "; }), {"Bob Root", "Eve Root"}},
        {"& Y alone", f([](auto& x) { x.familyName = "& root"; }), {"Cat Lane", "Gil Moss", "Hal Hart", "Mae Dunn", "Ned Lane"}},
        {"given names & spouse's given names", f([](auto& x) { x.givenNames = "& Ann"; }), {"Hal Hart"}},
        {"both & parts together", f([](auto& x) { x.familyName = "& Root"; x.givenNames = "& Eve"; }), {"Ned Lane"}},
        {"a spouse filter that matches nobody", f([](auto& x) { x.familyName = "Root & Nobody"; }), {}},
        {"spouse's full name", f([](auto& x) { x.spousesName = "cat lane"; }), {"Bob Root"}},
        {"spouse's name matching nobody", f([](auto& x) { x.spousesName = "Nobody"; }), {}},
        {"=0: a birth without a year", f([](auto& x) { x.birthYear = "=0"; }), {"Yan Stone"}},
        {"<0: no birth event", f([](auto& x) { x.birthYear = "<0"; }), {"Zed Stone"}},
        {"<=0: either", f([](auto& x) { x.birthYear = "<=0"; }), {"Yan Stone", "Zed Stone"}},
        {"blanks inside a year", f([](auto& x) { x.birthYear = " 19 07 "; }), {"Cat Lane"}},
        {"< a year takes a birth without a year, not a missing birth", f([](auto& x) { x.birthYear = "<1830"; }),
            {"Old Root", "Yan Stone"}},
        {">= a year", f([](auto& x) { x.birthYear = ">=1980"; }), {"Ivy Hart", "Jon Hart"}},
        {"> a year", f([](auto& x) { x.birthYear = ">1980"; }), {"Ivy Hart"}},
        {"<= a death year", f([](auto& x) { x.deathYear = "<= 1925"; }), {"Gil Moss", "Gus Root", "Old Root"}},
        {"death =0: nobody's death lacks a year", f([](auto& x) { x.deathYear = "=0"; }), {}},
        {"death <0: no death event", f([](auto& x) { x.deathYear = "<0"; }),
            {"Ivy Hart", "Jon Hart", "Yan Stone", "Zed Stone"}},
        {"not a number counts as 0", f([](auto& x) { x.birthYear = "=abc"; }), {"Yan Stone"}},
        {"title", f([](auto& x) { x.title = "TEACH"; }), {"Ann Root"}},
        {"kinship of 1 leaves out the step daughter", f([](auto& x) { x.kinship = 1; }),
            {"Ann Root", "Bob Root", "Cat Lane", "Hal Hart", "Ivy Hart", "Jon Hart"}},
        {"only people with citations", f([](auto& x) { x.hasSourceReferences = true; }), {"Ann Root"}},
        {"fields together", f([](auto& x) { x.familyName = "Root"; x.birthYear = ">1870"; x.deathYear = "<1980"; }),
            {"Bob Root", "Dan Root", "Eve Root"}},
    };
    for (const Case& c : cases) {
        PeopleIndexModel index(moc.get());
        index.refresh();
        // Comes after refresh(), which empties nearly all fields; set before it, the case's
        // filters would be lost. Each case has its own model, so nothing is carried over from the
        // case before.
        index.filters = c.filters;
        index.changeFilter();
        EXPECT_EQ(sortedNamesOf(index.shown()), c.expected) << c.what;
    }

    // The number filter, and the blanks of a year written back.
    PeopleIndexModel index(moc.get());
    index.refresh();
    // The number is assigned by the database, so it is read from Ivy rather than written into the
    // test.
    index.filters.id = QString::number(ivy->numericId());
    index.changeFilter();
    EXPECT_EQ(sortedNamesOf(index.shown()), QStringList{"Ivy Hart"});
    // The fields are applied together, so the number has to go before the year is tried; left in,
    // it would keep Jon Hart out of the next list.
    index.filters.id.clear();
    index.filters.birthYear = "> = 1 980";
    index.changeFilter();
    // changeFilter() writes the tidied text back into the field, so "> = 1 980" is now ">=1980".
    // Jon Hart in the next line shows that the two signs were read as one: the table above finds
    // only Ivy for ">1980".
    EXPECT_EQ(index.filters.birthYear, ">=1980");
    EXPECT_EQ(sortedNamesOf(index.shown()), (QStringList{"Ivy Hart", "Jon Hart"}));
}

TEST_F(PeopleIndexTest, RefreshShowsEverybodyAndEmptiesEveryFieldButTheSpouseName)
{
    PeopleIndexModel index(moc.get());
    index.refresh();
    // Filled by position, in the order in which Filters declares its fields; "Cat" lands in the
    // spouse's name. A field put in between moves the values after it to other fields.
    index.filters = {"1", "Root & Lane", "Eve", "<1900", ">1900", "Dr", "Cat", 2, true};
    index.changeFilter();
    index.refresh();
    // Everybody is listed although the spouse's name "Cat" is still in its field: refresh() does
    // not apply the kept text, only the next changeFilter() does.
    EXPECT_EQ(index.shown().size(), 16);
    const PeopleIndexModel::Filters& f = index.filters;
    EXPECT_TRUE(f.id.isEmpty() && f.familyName.isEmpty() && f.givenNames.isEmpty() && f.birthYear.isEmpty()
                && f.deathYear.isEmpty() && f.title.isEmpty() && f.kinship == 0 && !f.hasSourceReferences);
    EXPECT_EQ(f.spousesName, "Cat");
    // The kept spouse name filters again with the next filter action.
    index.changeFilter();
    EXPECT_EQ(sortedNamesOf(index.shown()), QStringList{"Bob Root"});
}

TEST_F(PeopleIndexTest, ANameChangeIsSeenByTheNextFilter)
{
    PeopleIndexModel index(moc.get());
    index.refresh();
    index.filters.familyName = "Stone";
    index.changeFilter();
    ASSERT_EQ(index.shown().size(), 2);
    // The model is told of the new name through personChanged() and not refreshed again: a refresh
    // would build the list anew, and the test would no longer show that the notice alone is
    // enough. Two Stones are listed first, so that the change is seen as Zed leaving and Yan
    // staying.
    zed->setName("Zed Quarry");
    index.personChanged(zed);
    index.changeFilter();
    EXPECT_EQ(sortedNamesOf(index.shown()), QStringList{"Yan Stone"});
}

// A database too large to read whole gives the index its years from the events' columns, not from each person's
// events: the filters must find the same people, changes not saved yet included (a year changed, a birth made,
// moved to somebody else or deleted, a new person, a name changed).
TEST_F(PeopleIndexTest, ALargeDatabaseFiltersAsOneReadWhole)
{
    // Looked for below with "angstro", so the filter has to disregard both case and accents. She
    // is saved before the file is closed, so both ways of reading find her among the stored
    // records.
    year(person("Åsa ÅNGSTRÖM", F()), "birth", 1900);
    ASSERT_TRUE(moc->saveMoc());
    const QString path = moc->path();
    moc.reset();
    // The limits set in the loop are not tied to one database, so they must not reach the next
    // test. This object lives to the end of the test and so also covers a return from a failed
    // ASSERT.
    const DefaultWalkLimitsAfter restored;
    const std::vector<PeopleIndexModel::Filters> table = [] {
        std::vector<PeopleIndexModel::Filters> out(10);
        out[0].birthYear = "<0";
        out[1].birthYear = "=0";
        out[2].birthYear = ">=1950";
        out[3].deathYear = "<=0";
        out[4].deathYear = ">1950";
        out[5].familyName = "root & lane";
        out[6].spousesName = "Hal";
        out[7].givenNames = "a";
        out[8].title = "teach";
        out[9].familyName = "angstro";
        return out;
    }();
    std::vector<QStringList> found[2];
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "read whole");
        // Limits of 0 make even this small family count as a large database, limits of -1 have it
        // read whole. The bool also picks the place in found: 0 holds the names from the whole
        // reading, 1 those from the large one.
        ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
        moc = reopen(path);
        ASSERT_TRUE(moc);
        const auto named = [&](const char* name) {
            return moc->fetchFirst<FTPerson>([&](const FTPerson* p) { return p->name() == QLatin1String(name); });
        };
        // From here to the renaming of Cat nothing is saved. The changes are dropped with moc at
        // the end of the pass, so the second pass opens the same file and makes them again; had
        // they been saved, Kim would have no birth left to move and Gus no death to delete.
        year(named("Ivy Hart"), "birth", 1940);
        year(named("Zed Stone"), "birth", 1999);
        named("Kim Hart")->birth()->setPerson(named("Jon Hart"));
        moc->deleteObject(named("Gus Root")->death());
        year(person("New Root", M()), "birth", 2000);
        named("Cat Lane")->setName("Cat Root");
        PeopleIndexModel index(moc.get());
        index.refresh();
        for (const PeopleIndexModel::Filters& f : table) {
            index.filters = f;
            index.changeFilter();
            found[large].push_back(sortedNamesOf(index.shown()));
        }
        moc.reset();
    }
    // Equal lists alone could be equally wrong, so a few are also checked by name. For ">=1950"
    // Ann has 1951, New Root 2000 and Zed the 1999 just given to him, while Ivy is gone because
    // her birth was moved to 1940.
    EXPECT_EQ(found[1], found[0]);
    EXPECT_EQ(found[0][0], QStringList({"Kim Hart"})) << "her birth went to Jon";
    EXPECT_EQ(found[0][2], QStringList({"Ann Root", "Jon Hart", "New Root", "Zed Stone"}));
    EXPECT_EQ(found[0][9], QStringList({"Åsa ÅNGSTRÖM"}));
}

TEST_F(PeopleIndexTest, SortByFamilyGivenGenderBirthYearAndNumber)
{
    // Has ann's name but for the case, so the names do not separate the two. The year does: 1700
    // comes before ann's 1951, and ann2 leads although she was made later and follows ann by
    // number.
    FTPerson* ann2 = person("ann root", F());
    year(ann2, "birth", 1700);
    PeopleIndexModel index(moc.get());
    index.refresh();
    index.filters.familyName = "Root";
    index.changeFilter();
    ASSERT_TRUE(index.sortByFamilyName());
    EXPECT_EQ(index.shown(), (QList<FTPerson*>{ann2, ann, bob, dan, eve, gus, old}));
}

// The index sorts family and given names as every list does: an accented name among the others.
TEST_F(PeopleIndexTest, OneWaySortByFamilyNameKeepsAccentedNamesAmongTheOthers)
{
    FTPerson* emile = person(QString::fromUtf8("Émile Ëaton"), M());
    FTPerson* eve = person("Eve Eaton", F());
    FTPerson* fay = person("Fay Fry", F());
    FTPerson* abel = person("Abel Eaton", M());
    PeopleIndexModel index(moc.get());
    index.refresh();
    ASSERT_TRUE(index.sortByFamilyName());
    // The rest of the family is in the list as well, so only the four from Abel on are compared.
    // By plain character codes Ë comes after every unaccented letter, which would put Émile behind
    // Fay Fry and break up the four.
    const qsizetype at = index.shown().indexOf(abel);
    EXPECT_EQ(index.shown().mid(at, 4), (QList<FTPerson*>{abel, eve, emile, fay}))
        << "Eaton, then Ëaton, then Fry";
}

TEST_F(PeopleIndexTest, ALargeListWarnsOncePerRunAndCanSortByNamesOnlyOrNotAtAll)
{
    PeopleIndexModel index(moc.get());
    index.refresh();
    // Adds as many people as the limit itself on top of the family, so the list is over it however
    // the limit is compared. The remainder of 7 gives only seven different names, so there are
    // many equal ones to sort.
    for (int i = 0; i < PeopleIndexModel::kLargeList; ++i)
        person(QStringLiteral("Many Person%1").arg(i % 7), M());
    index.refresh();
    // Cancel: nothing sorted; the warning has had its turn for this run.
    prompts.answer(2);
    EXPECT_FALSE(index.sortByFamilyName());
    ASSERT_EQ(prompts.records.size(), 1);
    // The scripted answers are places in this list, counted from 0: the 2 given above is Cancel,
    // and the 1 given further down sorts by names only.
    EXPECT_EQ(prompts.records[0].buttons, (QStringList{LocalizedString("Continue"),
                                              LocalizedString("SortOptionNamesOnly"), LocalizedString("SortOptionCancel")}));
    EXPECT_TRUE(prompts.records[0].info.contains(QString::number(index.shown().size())));
    // The cancelled warning has cleared the pending flag, so this sort runs in full without a
    // question and the number of records stays at 1.
    EXPECT_TRUE(index.sortByFamilyName());
    EXPECT_EQ(prompts.records.size(), 1);

    // Names only: the birth year is no key, so equal names keep their numbers' order.
    PeopleIndexModel::largeListWarningPending() = true;
    prompts.clear();
    // Late is made first and so has the lower number, but is born in 1900 against early's 1800.
    // Sorting by names only leaves late in front, a full sort puts early there. The name comes
    // before all others in the list, so the two are at places 0 and 1.
    FTPerson* late = person("Aaron Aardvark", M());
    year(late, "birth", 1900);
    FTPerson* early = person("Aaron Aardvark", M());
    year(early, "birth", 1800);
    index.refresh();
    prompts.answer(1);
    ASSERT_TRUE(index.sortByFamilyName());
    EXPECT_EQ(index.shown()[0], late);
    EXPECT_EQ(index.shown()[1], early);
    // For duplicates the warning only says so, then sorts in full.
    PeopleIndexModel::largeListWarningPending() = true;
    prompts.clear();
    ASSERT_TRUE(index.sortByFamilyName(true));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("SortMessageOK"));
    EXPECT_EQ(index.shown()[0], early);
}

TEST_F(PeopleIndexTest, DuplicatesForTheThreeChoices)
{
    // A year of 0 here means that the event is not made at all, not an event without a year. John
    // Smith c thus has neither birth nor death, and d has a death only.
    const auto smith = [this](const char* name, const QString& gender, int born, int died) {
        FTPerson* p = person(name, gender);
        if (born)
            year(p, "birth", born);
        if (died)
            year(p, "death", died);
        return p;
    };
    // Only a and f agree in name, gender and both years. John b differs in both years, c and d
    // share nothing but the missing birth, and the case of the letters does not count.
    FTPerson* a = smith("John Smith", M(), 1900, 1950);
    FTPerson* f = smith("John Smith", M(), 1900, 1950);
    FTPerson* b = smith("john smith", M(), 1901, 1960);
    FTPerson* c = smith("John Smith", M(), 0, 0);
    FTPerson* d = smith("JOHN SMITH", M(), 0, 1970);
    // A woman with the name and years of a and f, who must not be paired with them: gender is
    // compared even when only the name is chosen. Jane has this woman's gender and years but
    // another name.
    smith("John Smith", F(), 1900, 1950);
    smith("Jane Smith", F(), 1900, 1950);

    const auto duplicates = [this](PeopleIndexModel::DuplicateChoice choice) {
        PeopleIndexModel index(moc.get());
        index.refresh();
        index.filters.familyName = "smith";
        index.changeFilter();
        index.showDuplicates(choice);
        return index.shown();
    };
    EXPECT_EQ(duplicates(PeopleIndexModel::NameBirthDeath), (QList<FTPerson*>{a, f}));
    // People without a birth event pair on the birth year 0.
    EXPECT_EQ(duplicates(PeopleIndexModel::NameBirth), (QList<FTPerson*>{c, d, a, f}));
    // The order shows the sort within one name: c and d with birth year 0, then a and f with 1900,
    // then b with 1901. Under the choice above, b stands alone with his 1901 and is left out.
    EXPECT_EQ(duplicates(PeopleIndexModel::NameOnly), (QList<FTPerson*>{c, d, a, f, b}));
    EXPECT_TRUE(prompts.records.isEmpty());
    {
        // Somebody listed before them leaves the list (about to be deleted): each still compares on their own years.
        PeopleIndexModel index(moc.get());
        index.refresh();
        index.filters.familyName = "smith";
        index.changeFilter();
        // Old Root is hidden by the name filter, so his leaving changes nothing that is shown; of
        // the seven Smiths only b goes, which leaves six. If years were looked up by place in the
        // list, his leaving would shift them for those after him, and a and f might no longer
        // match.
        index.removePerson(old);
        index.removePerson(b);
        EXPECT_EQ(index.shown().size(), 6);
        index.showDuplicates(PeopleIndexModel::NameBirthDeath);
        EXPECT_EQ(index.shown(), (QList<FTPerson*>{a, f}));
    }

    // None found: the message, and the list as it was.
    PeopleIndexModel index(moc.get());
    index.refresh();
    index.filters.familyName = "Root";
    index.changeFilter();
    const QList<FTPerson*> before = index.shown();
    EXPECT_FALSE(index.showDuplicates(PeopleIndexModel::NameOnly));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("NoDuplicates"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational) << "a result, not a refusal";
    // Compared as sorted names, because the search may leave the people in another order; what
    // counts is that nobody was dropped from the list.
    EXPECT_EQ(sortedNamesOf(index.shown()), sortedNamesOf(before));
    // Cancel asks nothing further.
    prompts.clear();
    // Without a choice given, showDuplicates() asks for one. Counted from 0, answer 3 is the
    // button after the three choices. The single record then shows that neither the message about
    // no duplicates nor another question followed.
    prompts.answer(3);
    EXPECT_FALSE(index.showDuplicates());
    EXPECT_EQ(prompts.records.size(), 1);
}

TEST_F(PeopleIndexTest, RelationshipTextToTheFocalPerson)
{
    // No refresh() is needed here: the text is worked out from the records and the focal person
    // ann, not from the people listed.
    PeopleIndexModel index(moc.get());
    FTPerson* ancestor = nullptr;
    EXPECT_EQ(index.relationshipToFocalPerson(zed, &ancestor),
        LocalizedString("NoConsanguinity") + " Ann Root");
    EXPECT_EQ(ancestor, nullptr);
    // Only the start of the text is looked at: Ivy must not get the sentence for unrelated people,
    // and the common ancestor must be handed back through the pointer, which it was not for Zed.
    EXPECT_FALSE(index.relationshipToFocalPerson(ivy, &ancestor).startsWith(LocalizedString("NoConsanguinity")));
    EXPECT_NE(ancestor, nullptr);
}

TEST(PeopleIndexNames, TidyingOfNamesAndYearBlanks)
{
    // Blanks around a hyphen go, a double blank becomes one and a hyphen left at the end is
    // dropped. In the lines below, a word wholly in capitals is kept as "Unknown", and "_and" is
    // joined to the word after it as well.
    EXPECT_EQ(PeopleIndexModel::tidiedName("Anne - Marie  Smith-"), "Anne-Marie Smith");
    EXPECT_EQ(PeopleIndexModel::tidiedName("UNKNOWN Jones"), "Unknown Jones");
    EXPECT_EQ(PeopleIndexModel::tidiedName("Bob_and Sue"), "Bob_and_Sue");
    // Unlike in names, every blank goes, tabs and those between digits included, so that what
    // remains is the sign followed directly by the number.
    EXPECT_EQ(PeopleIndexModel::withoutBlanks(" < = 1 9\t00 "), "<=1900");
}

// ---- The CSV listing ----

class PeopleIndexCsvTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        defaults().setBool("uppercaseFamilyName", false);
    }
    // Tom has three couples (a dated marriage at a place with a comma, one at a place only, one without a
    // marriage), Sam is his and Amy's son with a birth of year 0, Una has nobody.
    QList<FTPerson*> csvFamily()
    {
        // The quotes in the name, the comma in the birthplace and the line break in the to-do text
        // are the three things that could break a CSV row; Tom carries them all.
        FTPerson* tom = person("Tom \"Tiny\" Ward", M());
        FTEvent* birth = date(tom, "birth", 12, 3, 1900);
        birth->setPlace("Leeds, Yorkshire");
        year(tom, "death", 1970);
        tom->setTodo("Find the will\nand the deed");
        FTPerson* amy = person("Amy Ward", F());
        year(amy, "birth", 1902);
        FTPerson* bea = person("Bea Cole", F());
        FTPerson* cy = person("Cy Brown", F());
        FTEvent* wedding = year(couple(tom, amy), "marriage", 1925);
        wedding->setPlace("Leeds");
        // Setting the place makes a marriage that has no date, while the couple with Cy below gets
        // no marriage at all. The two have to be told apart in the spouse columns.
        couple(tom, bea)->setValueForKeyPath("marriage.place", "York, England");
        couple(tom, cy);
        FTPerson* sam = person("Sam Ward", M());
        sam->setValueForKeyPath("birth.place", "Hull");
        link(tom, sam);
        link(amy, sam);
        FTPerson* una = person("Una Lone", F());
        // An EXPECT and not an ASSERT, because an ASSERT returns without a value and so cannot
        // stand in a function that returns a list.
        EXPECT_TRUE(moc->saveMoc());
        // Bea and Cy are left out on purpose: they appear in the listing as Tom's partners but
        // have no row of their own. The tests count on these four people in this order.
        return {tom, amy, sam, una};
    }
};

TEST_F(PeopleIndexCsvTest, EveryColumnOfPeopleWithNoneOneOrThreeCouples)
{
    const QList<FTPerson*> people = csvFamily();
    const QString path = PeopleIndexCsv::everything().write(people, "Family");
    ASSERT_FALSE(path.isEmpty()) << messages().join("\n").toStdString();
    EXPECT_TRUE(path.endsWith("/Family_Index.csv")) << path.toStdString();
    const QByteArray bytes = readAll(path);
    TestSupport::expectGolden(bytes, "reports/people-index.csv");

    bool wellFormed = false;
    const QList<QStringList> rows = CsvReader::parse(bytes, &wellFormed);
    ASSERT_TRUE(wellFormed);
    // One header and four people, so the row of people[i] is rows[i + 1]: Tom is in row 1 and Sam
    // in row 3.
    ASSERT_EQ(rows.size(), 5);
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), rows[0].size());
    // Tom's three couples call for three spouse columns. The check above asks for the same number
    // of fields in every row, so Sam and Una, who have no partner, keep the columns as well.
    EXPECT_EQ(rows[0].mid(rows[0].size() - 3), (QStringList{"Spouse1", "Spouse2", "Spouse3"}));
    // Every line ends as RFC 4180 asks.
    EXPECT_EQ(bytes.count("\r\n"), 5);
    // The same count as for the pairs above, so no line feed stands without its carriage return.
    // The one in Tom's to-do text would make it six; it is written as a backslash and an n
    // instead, as row 1 shows.
    EXPECT_EQ(bytes.count('\n'), 5);
    // The name keeps its quotes; the date reads as typed, with no quote marks of its own; the to-do text stays on
    // its line.
    EXPECT_EQ(rows[1][2], people[0]->nameWithBirthAndDeathYears());
    EXPECT_EQ(rows[1][6], people[0]->birth()->date());
    EXPECT_EQ(rows[1][6], "12 Mar 1900");
    EXPECT_EQ(rows[1][16], "Find the will\\nand the deed");
    // Sam's birth has year 0: an empty year; his parents' numbers and names are there.
    EXPECT_EQ(rows[3][7], "");
    EXPECT_EQ(rows[3][12], QString::number(people[0]->numericId()));
}

TEST_F(PeopleIndexCsvTest, ALargeDatabaseListsAsOneReadWhole)
{
    csvFamily();
    // Two natural fathers (the records order them), an adoptive mother (no natural one), a father without a gender,
    // and two couples married in the order opposite to their keys, one of them of one partner.
    const auto named = [this](const char* name) {
        return moc->fetchFirst<FTPerson>([&](const FTPerson* p) { return p->name() == QLatin1String(name); });
    };
    FTPerson* sam = named("Sam Ward");
    FTPerson* rex = person("Rex Ward", M());
    year(rex, "death", 1950);
    link(rex, sam);
    FTPerson* lou = person("Lou Ward", M());
    link(person("Ida Ward", F()), lou, 3);
    link(person("Nat Ward"), lou);
    // A couple with one partner, married in 1960. The couple with Una is made two lines below but
    // married in 1955, so an order by key and an order by date give different listings.
    year(couple(lou, nullptr), "marriage", 1960)->setPlace("Selby");
    year(named("Una Lone"), "birth", 1930);
    year(couple(lou, named("Una Lone")), "marriage", 1955);
    // Deaths known by all they state but a year, each read from its own column or table; a marriage known to have
    // happened on no known date.
    FTSource* burials = FTSource::initInMoc(moc.get());
    burials->setTitle("Burials");
    // Makes a death event with nothing filled in. The cases below then add a single detail, or
    // none for Em, to see which of them is enough for a death to be listed as of unknown date.
    const auto deathOf = [&](FTPerson* p) { return FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, p, QString()); };
    const std::pair<const char*, std::function<void(FTPerson*)>> deaths[] = {
        { "Al Dale", [](FTPerson* p) { p->setValueForKeyPath("death.place", "York"); } },
        { "Ed Dale", [&](FTPerson* p) { deathOf(p)->setCauseOfEvent("Fever"); } },
        { "Cy Dale", [](FTPerson* p) { p->setCauseOfDeath("Fever"); } },
        { "No Dale", [](FTPerson* p) { p->setValueForKeyPath("death.notes", "Drowned"); } },
        { "Si Dale", [&](FTPerson* p) { FTSourceRel::initInMoc(moc.get(), burials, deathOf(p), "burial"); } },
        { "Ky Dale", [&](FTPerson* p) { deathOf(p)->setName("Killed in action"); } },
        { "Em Dale", [&](FTPerson* p) { deathOf(p); } },
        { "Da Dale", [&](FTPerson* p) { deathOf(p)->setName("Death"); } },
    };
    for (const auto& [name, give] : deaths) {
        FTPerson* p = person(name, M());
        year(p, "birth", 1841);
        give(p);
    }
    // The date "Y" says that the marriage took place but not when; the listing must turn it into
    // "date unknown", which is checked near the end.
    couple(named("Al Dale"), named("Cy Dale"))->setValueForKeyPath("marriage.date", "Y");
    // Names stored in parts, as an import stores them, but for Una's, which her record works out.
    moc->forEachObject(FTPerson::kEntityName, [](ManagedObject* o) {
        if (auto* p = static_cast<FTPerson*>(o); p->name() != QLatin1String("Una Lone"))
            p->setNameComponents();
        return true;
    });
    ASSERT_TRUE(moc->saveMoc());
    // Found again by key: a search of everybody would read every record, and none would come from the file's rows.
    QHash<QString, qint64> keys;
    moc->forEachObject(FTPerson::kEntityName, [&](ManagedObject* o) {
        keys.insert(static_cast<FTPerson*>(o)->name(), o->primaryKey());
        return true;
    });
    // The keys were noted after saving, so they are still valid when the file is opened again. A
    // person is asked for by the stored name, whatever the name has become since, and is looked up
    // in the database that is open at the time of the call.
    const auto keyed = [&](const char* name) {
        return static_cast<FTPerson*>(moc->objectWithPrimaryKey(FTPerson::kEntityName, keys.value(name)));
    };
    const QString path = moc->path();
    moc.reset();
    const DefaultWalkLimitsAfter restored;
    QByteArray written[2];
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "read whole");
        ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
        moc = reopen(path);
        ASSERT_TRUE(moc);
        // Changes not saved yet are listed too.
        keyed("Amy Ward")->setName("Amy Ward-Cole");
        // Tom's saved death of 1970 is gone from memory but still in the file. A listing made from
        // the file's rows alone would go on showing it and so differ from the one read whole.
        moc->deleteObject(keyed("Tom \"Tiny\" Ward")->death());
        FTPerson* kid = person("Kid Ward", F());
        year(kid, "birth", 1960);
        link(keyed("Lou Ward"), kid);
        couple(kid, keyed("Rex Ward"))->setValueForKeyPath("marriage.date", "1980");
        PeopleIndexModel index(moc.get());
        index.refresh();
        const QString csv = PeopleIndexCsv::everything().write(index.shown(), "Family");
        ASSERT_FALSE(csv.isEmpty()) << messages().join("\n").toStdString();
        written[large] = readAll(csv);
        // Removed so that the second pass finds the name free again and writes under the same one;
        // with the first file still there it would get a name ending in _1.
        QFile::remove(csv);
        moc.reset();
    }
    EXPECT_EQ(written[1], written[0]);
    EXPECT_TRUE(written[0].contains("Amy Ward-Cole (1902 - )")) << written[0].toStdString();
    // Una's couple has to be found before the one without a partner looked for next: 1955 comes
    // before 1960, although her couple has the higher key.
    const qsizetype una = written[0].indexOf("Name = Una Lone (1930 - ); Date = 1955;");
    EXPECT_GE(una, 0) << written[0].toStdString();
    EXPECT_GT(written[0].indexOf("\"Date = 1960; Year = 1960; Place = Selby;\""), una);
    for (const char* dead : { "Al Dale", "Ed Dale", "Cy Dale", "No Dale", "Si Dale", "Ky Dale" })
        EXPECT_TRUE(written[0].contains(QByteArray(dead) + " (1841 - date unknown)")) << dead;
    // A death event with nothing in it says nothing, nor one with only its kind's own name.
    for (const char* open : { "Em Dale", "Da Dale" })
        EXPECT_TRUE(written[0].contains(QByteArray(open) + " (1841 - )")) << open;
    EXPECT_TRUE(written[0].contains("; Date = date unknown;\""));
    // No label without its value.
    EXPECT_FALSE(written[0].contains(" = ;")) << written[0].toStdString();
}

TEST_F(PeopleIndexCsvTest, UserTextStaysIntactAndAnotherExportKeepsTheFirst)
{
    // A name cannot hold a backslash (the name's cleaning makes it a blank); a place can.
    FTPerson* odd = person("Ed \"Q\", {Brace}", M());
    odd->setValueForKeyPath("birth.place", "C:\\Records\\{x}, \"y\"");
    ASSERT_TRUE(moc->saveMoc());
    // Only the two columns switched on are written, so each row has just two fields and can be
    // compared as a whole.
    PeopleIndexCsv csv;
    csv.include[PeopleIndexCsv::FullName] = true;
    csv.include[PeopleIndexCsv::BirthPlace] = true;
    const QString first = csv.write({odd}, "Family");
    const QList<QStringList> rows = CsvReader::parse(readAll(first));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (QStringList{odd->nameWithBirthAndDeathYears(), "C:\\Records\\{x}, \"y\""}));
    // The writer must take the name as it is and leave the record alone: escaping quotes and
    // commas is a matter for the file only.
    EXPECT_EQ(odd->name(), "Ed \"Q\", {Brace}");

    const QString second = csv.write({odd}, "Family");
    EXPECT_TRUE(second.endsWith("/Family_Index_1.csv")) << second.toStdString();
    // The second export has gone to a name of its own, and the first file still reads the same.
    EXPECT_EQ(CsvReader::parse(readAll(first)), rows);
}

TEST_F(PeopleIndexCsvTest, NoColumnChosenWritesTheMarkAndEmptyLines)
{
    const QList<FTPerson*> people = csvFamily();
    const QString path = PeopleIndexCsv().write(people, "Family");
    ASSERT_FALSE(path.isEmpty());
    // The three bytes of the UTF-8 byte order mark, then five line ends: one for the header and
    // one for each of the four people, all of them without a field.
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_TRUE(messages().isEmpty());
    // An empty list: the header line alone.
    EXPECT_EQ(readAll(PeopleIndexCsv::everything().write({}, "Family")).count('\n'), 1);
}

TEST_F(PeopleIndexCsvTest, AFolderThatCannotBeWrittenIsReported)
{
    const QList<FTPerson*> people = csvFamily();
    const QString reports = DataFolders::reportsDirectory();
    // Without the right to write, no file can be made in the folder, though it can still be
    // entered and read, so the check at the end can list what is in it.
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString path;
    {
        WithoutPermissionOverride asAUser;
        path = PeopleIndexCsv::everything().write(people, "Family");
    }
    // Given back before the first check: a failing ASSERT leaves the test at once and would
    // otherwise leave behind a folder that nothing can be written to or removed from.
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(path.isEmpty());
    ASSERT_FALSE(messages().isEmpty());
    // A failed export must leave nothing behind, not even an empty or half-written file.
    EXPECT_TRUE(QDir(reports).entryList(QDir::Files).isEmpty());
}

// ---- The relationship path ----

class RelationshipPathTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        defaults().setBool("uppercaseFamilyName", false);
        makeFamily();
    }
    // Turns the chain into text that can be compared, one entry for each person: the link that
    // leads to them, then their name, as in "→ Wife Cat Lane". The first entry is the person the
    // path starts from, marked as the focal person.
    static QStringList links(const RelationshipPath& path)
    {
        QStringList out;
        for (const RelativesHierarchy* node : path.pathArray())
            out << node->relationship() + " " + node->person()->name();
        return out;
    }
    // The arrow gives the direction of the step: 0x2192 points right to a partner, 0x2191 up to a
    // parent, 0x2193 down to a child. The word after it depends on the language and so is looked
    // up.
    static QString arrow(char16_t c, const char* word) { return QString(QChar(c)) + " " + LocalizedString(word); }
};

TEST_F(RelationshipPathTest, ChainsAndTheirSentences)
{
    FTPerson* zed = person("Zed Stone", M());
    FTPerson* pat = person("Pat Step", F());
    link(ann, pat, FTPcRel::kStep);
    const QString focal = LocalizedString("FocalPerson");

    struct Case {
        const char* what;
        FTPerson* source;
        FTPerson* target;
        QStringList chain;
    };
    // There is no direct step between brother and sister: from Ned the chain goes to his wife Eve,
    // up to her father Gus and down to his son Dan. An empty chain stands for no path, and
    // createPath() must then return false.
    const Case cases[] = {
        {"the same person", ann, ann, {focal + " Ann Root"}},
        {"a husband and his wife's brother", ned, dan,
            {focal + " Ned Lane", arrow(0x2192, "Spouse/Partner") + " Eve Root", arrow(0x2191, "Father") + " Gus Root",
                arrow(0x2193, "Son") + " Dan Root"}},
        {"the shorter chain, through a marriage", bob, eve,
            {focal + " Bob Root", arrow(0x2192, "Wife") + " Cat Lane", arrow(0x2191, "Mother") + " Eve Root"}},
        {"an unrelated person", ann, zed, {}},
        {"a step link is not followed", ann, pat, {}},
    };
    for (const Case& c : cases) {
        RelationshipPath path(c.source, c.target);
        QList<int> progress;
        EXPECT_EQ(path.createPath([&progress](int p) { progress << p; }), !c.chain.isEmpty()) << c.what;
        EXPECT_EQ(links(path), c.chain) << c.what;
        EXPECT_EQ(progress.value(0), 0);
        // Progress starts at 0 and ends with 100 followed by 0, also when no path is found, so a
        // progress display is always put back.
        EXPECT_EQ(progress.mid(progress.size() - 2), (QList<int>{100, 0})) << c.what;
    }

    RelationshipPath same(ann, ann);
    same.createPath();
    EXPECT_TRUE(same.message().startsWith("Ann Root (1951 - 2020) " + LocalizedString("isThe") + " "))
        << same.message().toStdString();

    // No common ancestor: the sentence goes through the marriage.
    RelationshipPath inLaw(ned, dan);
    inLaw.createPath();
    // The four people of the chain become a shorter sentence: the step to the wife stays, while
    // the steps up to Gus and down to Dan are drawn together into the one word "Brother".
    EXPECT_EQ(inLaw.message(), "Dan Root (1878 - 1950) " + LocalizedString("ConjunctiveIs")
            + " Ned Lane (1879 - 1940)'" + LocalizedString("possessiveSuffix") + "    " + arrow(0x2192, "Spouse/Partner") + "'"
            + LocalizedString("possessiveSuffix") + "  " + LocalizedString("Brother"));

    RelationshipPath none(ann, zed);
    none.createPath();
    EXPECT_EQ(none.message(), LocalizedString("NoRelnBtwn") + " Ann Root (1951 - 2020) "
            + LocalizedString("ConjunctiveAnd") + " Zed Stone");
}

TEST_F(RelationshipPathTest, EqualChainsTakeParentsThenPartnersThenChildren)
{
    // Xan's mother and wife are both mothers of Tia; Xan's wife and his son's wife are the same Una.
    FTPerson* xan = person("Xan Ray", M());
    FTPerson* mum = person("Mum Ray", F());
    FTPerson* wife = person("Wyn Ray", F());
    FTPerson* son = person("Sid Ray", M());
    FTPerson* tia = person("Tia Ray", F());
    FTPerson* una = person("Una Ray", F());
    link(mum, xan);
    couple(xan, wife);
    link(xan, son);
    link(wife, tia);
    link(mum, tia);
    link(wife, una);
    couple(son, una);

    // Two chains of equal length lead to Tia, one through Xan's mother and one through his wife,
    // and the parent is preferred. For Una below, the wife as her mother competes with the son as
    // her husband, and the partner comes before the child. Place 0 in the array is Xan himself, so
    // place 1 is the step that was chosen.
    RelationshipPath toTia(xan, tia);
    ASSERT_TRUE(toTia.createPath());
    EXPECT_EQ(toTia.pathArray()[1]->person(), mum);
    RelationshipPath toUna(xan, una);
    ASSERT_TRUE(toUna.createPath());
    EXPECT_EQ(toUna.pathArray()[1]->person(), wife);
}

TEST_F(RelationshipPathTest, TheReportIsWrittenUnderAFreeSafeNameAndAFailureIsReported)
{
    RelationshipPath path(bob, ann);
    ASSERT_TRUE(path.createPath());
    const QString first = path.writeReport();
    const QString second = path.writeReport();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).fileName(),
        LocalizedString("relnBtwn") + " Bob Root (1905 - 1975) " + LocalizedString("ConjunctiveAnd")
            + " Ann Root (1951 - 2020).rtf");
    // chopped(4) takes off ".rtf", so the number stands before the ending.
    EXPECT_EQ(second, first.chopped(4) + "_1.rtf");
    const QByteArray rtf = readAll(first);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Bob Root")) << rtf.left(400).toStdString();
    EXPECT_EQ(readAll(second), rtf);

    // A name that leads out of the folder stays in it.
    FTPerson* odd = person("../../x/y", M());
    // The odd person needs a tie to ann, or there would be no path and nothing to report.
    link(ann, odd);
    RelationshipPath outward(ann, odd);
    ASSERT_TRUE(outward.createPath());
    const QString inside = outward.writeReport();
    ASSERT_FALSE(inside.isEmpty());
    // Taken as a path, the name would lead two folders up and into x. The file must lie directly
    // in the reports folder, neither above it nor in a folder below.
    EXPECT_EQ(QFileInfo(inside).absolutePath(), QFileInfo(DataFolders::reportsDirectory()).absoluteFilePath());

    // A folder that refuses the file: the message, and no path to open.
    const QString reports = DataFolders::reportsDirectory();
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString refused;
    {
        WithoutPermissionOverride asAUser;
        refused = path.writeReport();
    }
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(refused.isEmpty());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(LocalizedString("UnableToCreateReport")));
}

TEST_F(RelationshipPathTest, TheReportListsTheChainAndEachPersonsSummary)
{
    RelationshipPath path(ned, dan);
    ASSERT_TRUE(path.createPath());
    const std::unique_ptr<QTextDocument> doc = path.document();
    const QString text = doc->toPlainText();
    EXPECT_TRUE(text.contains(LocalizedString("relnBtwn") + "\n\nNed Lane (1879 - 1940) " + LocalizedString("ConjunctiveAnd")
        + " Dan Root (1878 - 1950)")) << text.toStdString();
    EXPECT_TRUE(text.contains(path.message()));
    // The chain is also written out link by link, without drawing Father and Son together into
    // "Brother" as message() does.
    EXPECT_TRUE(text.contains("Dan Root " + LocalizedString("ConjunctiveIs") + " Ned Lane's " + arrow(0x2192, "Spouse/Partner")
        + "'s " + arrow(0x2191, "Father") + "'s " + arrow(0x2193, "Son") + "\n")) << text.toStdString();
    // Each person of the chain, the first one included, has a section headed by their link, with
    // the name on the line right after it.
    for (const RelativesHierarchy* node : path.pathArray())
        EXPECT_TRUE(text.contains(node->relationship() + "\n" + node->person()->name())) << text.toStdString();
}
