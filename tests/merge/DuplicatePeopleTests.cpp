// The search for people entered twice: which neighbours count as a pair under each criterion, and the CSV listing.

#include "MergeFixture.h"

#include "merge/DuplicatePeopleSearch.h"

#include "platform/store/Faults.h"
#include "platform/store/Key.h"
#include "platform/store/ReleasingWalk.h"
#include "WalkLimits.h"

#include "shell/DataFolders.h"

#include <QFile>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
struct Someone {
    const char* name;
    const char* gender;
    const char* born;
    const char* died;
    const char* father; // empty: none
};

QStringList listed(const FTMoc* moc, const QList<DuplicatePeopleSearch::Found>& people)
{
    QStringList out;
    for (const DuplicatePeopleSearch::Found& f : people) {
        const auto* p = static_cast<const FTPerson*>(moc->objectWithPrimaryKey("Person", f.key));
        out << QString("%1 %2").arg(f.name).arg(p ? p->numericId() : -1);
    }
    return out;
}
}

class DuplicatePeopleTest : public MergeFixture {
protected:
    void add(FTMoc* moc, const Someone& s)
    {
        FTPerson* p = person(moc, s.name, s.gender, s.born);
        if (*s.died)
            FTEvent::initInMoc(moc, FTEvent::DeathEvent, p, {})->setDate(s.died);
        // Fathers of different years, so that they never pair among themselves.
        if (*s.father)
            parentOf(person(moc, s.father, "M", QString::number(1800 + ++fathers)), p);
    }
    // Saved and closed, for reopening as a large database.
    static QString saved(std::unique_ptr<FTMoc> moc)
    {
        const QString path = moc->path();
        EXPECT_TRUE(moc->saveMoc());
        return path;
    }
    using DefaultLimitsAfter = DefaultWalkLimitsAfter;
    int fathers = 0;
};

TEST_F(DuplicatePeopleTest, NeighboursArePairedOnEveryTickedCriterion)
{
    using C = DuplicatePeopleSearch::Criteria;
    C nameOnly;
    C withYears;
    withYears.bBirthYear = withYears.bDeathYear = true;
    C withFather = withYears;
    withFather.bFathersName = true;
    C deathWithoutBirth; // the death year needs the birth year: unticked with it
    deathWithoutBirth.bDeathYear = true;
    C nothing;
    nothing.bName = false;
    nothing.bBirthYear = true;

    struct Case {
        const char* what;
        C criteria;
        std::vector<Someone> people;
        QStringList expected; // "<name> <number>", numbers from 1 in the order made
    } cases[] = {
        {"three alike in a row, each listed once", nameOnly,
         {{"Ann Lee", "F", "1900", "", ""}, {"ANN LEE", "F", "1950", "", ""}, {"ann lee", "F", "", "", ""},
          {"Ann Leigh", "F", "1900", "", ""}},
         {"ann lee 3", "Ann Lee 1", "ANN LEE 2"}},
        {"genders of different first letters", nameOnly,
         {{"Pat Doe", "M", "", "", ""}, {"Pat Doe", "F", "", "", ""}, {"Sam Roe", "M", "", "", ""},
          {"Sam Roe", "Male", "", "", ""}},
         {"Sam Roe 3", "Sam Roe 4"}},
        {"years", withYears,
         {{"Tom Hay", "M", "1900", "1950", ""}, {"Tom Hay", "M", "1900", "1951", ""}, {"Tom Hay", "M", "1901", "1951", ""},
          {"Tim Hay", "M", "1900", "1960", ""}, {"Tim Hay", "M", "1900", "1960", ""}},
         {"Tim Hay 4", "Tim Hay 5"}},
        {"one father missing is no pair, both missing is", withFather,
         {{"Bob Kay", "M", "1900", "", "John Kay"}, {"Bob Kay", "M", "1900", "", ""}, {"Rob Kay", "M", "1900", "", ""},
          {"Rob Kay", "M", "1900", "", ""}, {"Ed Kay", "M", "1900", "", "JOHN KAY"},
          {"Ed Kay", "M", "1900", "", "john kay"}},
         {"Ed Kay 6", "Ed Kay 8", "Rob Kay 4", "Rob Kay 5"}},
        {"genders of one first letter are compared on their fathers too", withFather,
         {{"Sam Roe", "M", "1900", "", "John Roe"}, {"Sam Roe", "Male", "1900", "", "Jim Roe"},
          {"Dan Roe", "M", "1900", "", ""}, {"Dan Roe", "Male", "1900", "", ""}},
         {"Dan Roe 5", "Dan Roe 6"}},
        {"the cascade unticks the death year", deathWithoutBirth,
         {{"Ida Fox", "F", "1900", "1950", ""}, {"Ida Fox", "F", "1910", "1970", ""}},
         {"Ida Fox 1", "Ida Fox 2"}},
        {"without the name everyone is listed", nothing,
         {{"Al One", "M", "", "", ""}, {"Bo Two", "M", "", "", ""}},
         {"Al One 1", "Bo Two 2"}},
    };
    int n = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto moc = newDatabase(QString("case%1.RezUdu").arg(++n));
        for (const Someone& s : c.people)
            add(moc.get(), s);
        DuplicatePeopleSearch search(moc.get());
        C criteria = c.criteria;
        QStringList found = listed(moc.get(), search.findDuplicates(criteria, nullptr));
        EXPECT_EQ(found, c.expected);

        // The same file read whole and read in blocks (as a database too large to read whole is), each with the
        // same change not saved yet (a namesake of the first person, who takes over that person's birth): the
        // same list.
        const QString path = saved(std::move(moc));
        DefaultLimitsAfter restored;
        QStringList lists[2];
        for (const bool large : {false, true}) {
            ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
            auto reopened = reopen(path);
            ASSERT_TRUE(reopened);
            FTPerson* first = reopened->fetchFirst<FTPerson>();
            FTPerson* namesake = person(reopened.get(), first->name(), first->gender(), "");
            if (first->birth())
                first->birth()->setPerson(namesake);
            DuplicatePeopleSearch again(reopened.get());
            criteria = c.criteria;
            lists[large] = listed(reopened.get(), again.findDuplicates(criteria, nullptr));
        }
        EXPECT_EQ(lists[1], lists[0]);
    }
}

TEST_F(DuplicatePeopleTest, UntickingOneCriterionUnticksEveryOneAfterIt)
{
    DuplicatePeopleSearch::Criteria c;
    c.bName = c.bBirthYear = c.bFathersName = c.bMothersName = c.bSpouses = true; // the death year is off
    c.cascade();
    EXPECT_TRUE(c.bName && c.bBirthYear);
    EXPECT_FALSE(c.bDeathYear || c.bFathersName || c.bMothersName || c.bSpouses);
}

// Names alike are alike by the one name fold, the spouses' names too (José Ruiz and Jose Ruiz make a pair of
// wives, not only of husbands), and people alike in everything compared stand in the one order of names ("Eric
// abel" before "Éric Abel") whatever their numbers.
TEST_F(DuplicatePeopleTest, OneRuleForNamesPairsSpousesByTheNameFoldAndOrdersBySortKey)
{
    FTPerson* ann1 = person(open.get(), "Ann Ruiz", "F", "1900");
    FTPerson* jose = person(open.get(), QString::fromUtf8("José Ruiz"));
    FTPerson* ann3 = person(open.get(), "Ann Ruiz", "F", "1900");
    FTPerson* jose4 = person(open.get(), "Jose Ruiz");
    marry(ann1, jose);
    marry(ann3, jose4);
    person(open.get(), QString::fromUtf8("Éric Abel"));
    person(open.get(), "Eric abel");
    DuplicatePeopleSearch::Criteria every;
    every.bBirthYear = every.bDeathYear = every.bFathersName = every.bMothersName = every.bSpouses = true;
    DuplicatePeopleSearch search(open.get());
    EXPECT_EQ(listed(open.get(), search.findDuplicates(every, nullptr)),
        QStringList({"Ann Ruiz 1", "Ann Ruiz 3", "Eric abel 6", QString::fromUtf8("Éric Abel 5"), "Jose Ruiz 4",
            QString::fromUtf8("José Ruiz 2")}));
}

TEST_F(DuplicatePeopleTest, TheCsvQuotesTextFieldsAndKeepsEachPersonOnOneLine)
{
    FTPerson* dad = person(open.get(), "Old Jo", "M", "1870");
    FTPerson* mum = person(open.get(), "Ma Jo", "F", "1872");
    FTPerson* jo = person(open.get(), "Jo", "M", "1900", {}, 7);
    // Stored by an older program: the name holds a quote and a line break.
    jo->setValue(Key("name"), QString("Jo \"Jay\"\nJones"));
    FTEvent::initInMoc(open.get(), FTEvent::DeathEvent, jo, {})->setDate("1960");
    parentOf(dad, jo);
    parentOf(mum, jo);
    marry(jo, person(open.get(), "Kay Wife", "F", "1902"));
    FTPerson* alone = person(open.get(), "Ben Alone", "M", {}, {}, 8);
    // Known to have died by his cause of death alone: his death year reads "date unknown", not a living man's blank.
    alone->setCauseOfDeath("Fever");

    QString path;
    ASSERT_TRUE(DuplicatePeopleSearch::writeCsv(*open, {jo->primaryKey(), alone->primaryKey()}, "Family", nullptr, &path));
    EXPECT_EQ(path, DataFolders::reportsDirectory() + "/Family_DuplicatePeople.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TestSupport::expectGolden(file.readAll(), "merge/duplicate-people.csv");

    // A name already taken gets the next number; when all are, nothing is overwritten.
    QString second;
    ASSERT_TRUE(DuplicatePeopleSearch::writeCsv(*open, {alone->primaryKey()}, "Family", nullptr, &second));
    EXPECT_EQ(second, DataFolders::reportsDirectory() + "/Family_DuplicatePeople_1.csv");
    for (int i = 2; i <= 100; ++i) {
        QFile taken(QString("%1/Family_DuplicatePeople_%2.csv").arg(DataFolders::reportsDirectory()).arg(i));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
    }
    prompts.clear();
    EXPECT_FALSE(DuplicatePeopleSearch::writeCsv(*open, {alone->primaryKey()}, "Family", nullptr, nullptr));
    EXPECT_EQ(prompts.records.size(), 1);
    QFile last(DataFolders::reportsDirectory() + "/Family_DuplicatePeople_100.csv");
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), "mine");
}

TEST_F(DuplicatePeopleTest, ALargeDatabaseIsSearchedWithoutRecordsAndOnlyTheListedAreRead)
{
    for (const Someone& s : {Someone {"Ann Lee", "F", "1900", "1950", "Tom Lee"}, Someone {"ann lee", "F", "1900", "1950", "TOM LEE"},
                             Someone {"Ann Lee", "F", "1900", "1950", ""}, Someone {"Bo Ray", "M", "1910", "", ""}})
        add(open.get(), s);
    const QString path = saved(std::move(open));
    DefaultLimitsAfter restored;
    ReleasingWalk::setLimits(0, 0);
    auto moc = reopen(path);
    ASSERT_TRUE(moc);

    DuplicatePeopleSearch search(moc.get());
    DuplicatePeopleSearch::Criteria criteria;
    criteria.bBirthYear = criteria.bDeathYear = criteria.bFathersName = true;
    const QList<DuplicatePeopleSearch::Found> found = search.findDuplicates(criteria, nullptr);
    qint64 records = 0;
    StoreFaults::forEachRegisteredObject(*moc, "Person", [&](ManagedObject*) { return ++records, true; });
    EXPECT_EQ(records, 0);
    // The fathers' names compared ignoring case: the two with a father pair, the one without stays out.
    ASSERT_THAT(listed(moc.get(), found), ElementsAre("Ann Lee 1", "ann lee 3"));

    // Someone deleted after the search is not listed in the file.
    moc->deleteObject(moc->objectWithPrimaryKey("Person", found[1].key));
    QString csv;
    ASSERT_TRUE(DuplicatePeopleSearch::writeCsv(*moc, {found[0].key, found[1].key}, "Family", nullptr, &csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // the header, one person, and nothing after the last line end
    EXPECT_TRUE(lines[1].startsWith("1,\"Ann Lee\",1900,1950,\"Tom Lee"));
}
