// The checks and counts of the whole database read a database too large to read whole through its stored rows, and
// any other through its records in memory: both ways give the same findings, messages and repairs, changes not
// saved yet included.
#include "../model/PeopleFixture.h"

#include "reports/DataValidation.h"
#include "reports/DatabaseStatistics.h"

#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/store/Faults.h"
#include "platform/store/ReleasingWalk.h"

namespace {

class StoredRowChecks : public PeopleFixture {
protected:
    void TearDown() override
    {
        ReleasingWalk::setLimits(-1, -1);
        PeopleFixture::TearDown();
    }

    // Everything the checks look for, with the edge cases of dates where a count could go either way.
    void fillDatabase()
    {
        const auto born = [this](const QString& name, const QString& gender, int y, int m = 0, int d = 0) {
            FTPerson* p = person(name, gender);
            if (y)
                date(p, "birth", d, m, y);
            return p;
        };
        // Birth gaps: a child older than the parent, one 9 years younger by month, old parents, a father dead
        // within and beyond nine months of a birth, a mother dead before it, a parent without dates.
        FTPerson* dad = born("Abe Ash", M(), 1900, 6, 15);
        date(dad, "death", 0, 11, 1950);
        FTPerson* mum = born("Bea Ash", F(), 1905, 1, 1);
        date(mum, "death", 1, 3, 1950);
        for (const auto& [name, y, m, d] : std::initializer_list<std::tuple<const char*, int, int, int>> {
                 { "Cid Ash", 1899, 0, 0 }, { "Dot Ash", 1910, 1, 1 }, { "Eve Ash", 1910, 6, 14 },
                 { "Fay Ash", 1951, 7, 31 }, { "Gus Ash", 1951, 9, 1 }, { "Hal Ash", 1971, 0, 0 },
                 { "Ida Ash", 1930, 0, 0 } }) {
            FTPerson* c = born(name, y % 2 ? M() : F(), y, m, d);
            link(dad, c);
            link(mum, c);
        }
        FTPerson* undated = person("Jon Ash", M());
        link(undated, born("Kit Ash", F(), 1960));
        // A second natural father, three natural mothers, a step father (no second father), a cycle of three.
        FTPerson* twice = born("Lea Bell", F(), 1920);
        link(born("Max Bell", M(), 1890), twice);
        link(born("Ned Bell", M(), 1891), twice);
        link(born("Oli Bell", M(), 1892), twice, FTPcRel::kStep);
        FTPerson* thrice = born("Pam Bell", F(), 1940);
        for (const char* name : { "Que Bell", "Ray Bell", "Sue Bell" })
            link(born(name, F(), 1915), thrice);
        FTPerson* a = person("Tom Cole", M());
        FTPerson* b = person("Uma Cole", F());
        FTPerson* c = person("Vic Cole", M());
        link(a, b);
        link(b, c);
        link(c, a);
        // Links with an end missing, a couple of one, an event and a citation of nobody, a citation of no source.
        link(dad, nullptr);
        link(nullptr, mum);
        couple(born("Wes Dale", M(), 1900), nullptr);
        FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent)->setName("Lost");
        FTSourceRel::initInMoc(moc.get())->setPerson(dad);
        FTSourceRel* cited = FTSourceRel::initInMoc(moc.get());
        cited->setSource(FTSource::initInMoc(moc.get()));
        cited->setPerson(mum);
        // Marriages before a birth, after a death, at ten and at a hundred and one; a couple without a marriage date.
        FTPerson* groom = born("Xan Eade", M(), 1800, 5, 5);
        date(groom, "death", 0, 0, 1905);
        for (int married : { 1799, 1810, 1901, 1906, 1830 }) {
            FTSpouseRel* wed = couple(groom, born(QStringLiteral("Bride %1").arg(married), F(), 1790));
            date(wed, "marriage", 0, 0, married);
        }
        couple(groom, born("Yola Eade", F(), 1801));
        // Alone, without dates, dead without a date ("Y"), dead before born, dead at 120; ages for the statistics, a
        // king, a queen.
        person("Zed Lone", M());
        FTPerson* y = person("Amy Gone", F());
        date(y, "death", 0, 0, 0)->setDate("Y");
        link(dad, y);
        FTPerson* early = born("Ben Odd", M(), 1900);
        date(early, "death", 0, 0, 1890);
        link(mum, early);
        FTPerson* old = born("Cal Old", M(), 1700, 3, 3);
        date(old, "death", 2, 3, 1820);
        link(mum, old);
        for (const auto& [name, gender, from, to] : std::initializer_list<std::tuple<const char*, QString, int, int>> {
                 { "Dan Age", M(), 1800, 1885 }, { "Ema Age", F(), 1800, 1895 }, { "Fin Age", M(), 1800, 1905 },
                 { "Gil Age", F(), 1800, 1810 } }) {
            FTPerson* p = born(name, gender, from);
            date(p, "death", 0, 0, to);
            link(dad, p);
        }
        born("Hew Rex", M(), 1500)->setTitle("King of Nowhere");
        link(mum, born("Ivy Rex", F(), 1510));
        person("Ivy Rex", F())->setTitle("Queen");
        ASSERT_TRUE(moc->save());
    }

    // What a database gives: every finding and message of the checks, counts and lists of the statistics.
    struct Findings {
        QStringList validation;
        QList<DatabaseStatistics::Row> statistics;
        QString pcDates;
        int integrity = 0;
        QStringList multipleParents;
        int cycles = 0;
        QStringList cycleLinks;
        QStringList messages;
        int records = 0;
    };
    Findings findingsOf(FTMoc& m)
    {
        prompts.clear();
        Findings f;
        for (const Inconsistency& row : DataValidation::sorted(DataValidation(&m).run()))
            f.validation << (row.person() ? row.person()->name() : QString()) + ": " + row.reason();
        DatabaseStatistics stats(&m);
        stats.countRecords();
        stats.addLifespans(DatabaseStatistics::ByAgeAtDeath);
        f.statistics = stats.rows();
        f.integrity = m.validateAllRelationships(nullptr, &f.pcDates);
        f.multipleParents = namesOf(m.findChildrenWithMultipleNaturalParents(nullptr, true));
        f.cycles = m.recursionCheck(true);
        for (const FTPcRel* l : m.recursionLinks())
            f.cycleLinks << l->parent()->name() + " > " + l->child()->name();
        f.messages = messages();
        f.records = m.count<FTPerson>() + m.count<FTPcRel>() + m.count<FTEvent>() + m.count<FTSourceRel>();
        return f;
    }
    static void expectSame(const Findings& a, const Findings& b)
    {
        EXPECT_EQ(a.validation, b.validation);
        EXPECT_EQ(a.statistics, b.statistics);
        EXPECT_EQ(a.pcDates, b.pcDates);
        EXPECT_EQ(a.integrity, b.integrity);
        EXPECT_EQ(a.multipleParents, b.multipleParents);
        EXPECT_EQ(a.cycles, b.cycles);
        EXPECT_EQ(a.cycleLinks, b.cycleLinks);
        EXPECT_EQ(a.messages, b.messages);
        EXPECT_EQ(a.records, b.records) << "the same repairs";
    }
    // Changes not saved: a person deleted, a birth year changed, a link with no child and a cycle made, a couple
    // given a second partner.
    static void change(FTMoc& m)
    {
        const auto named = [&m](const QString& name) {
            return m.fetchFirst<FTPerson>([&name](const FTPerson* p) { return p->name() == name; });
        };
        m.deleteObject(named("Cid Ash"));
        named("Dot Ash")->birth()->setYear(1960);
        FTPcRel* dangling = FTPcRel::initInMoc(&m);
        dangling->setParent(named("Abe Ash"));
        FTPcRel* loop = FTPcRel::initInMoc(&m);
        loop->setParent(named("Pam Bell"));
        loop->setChild(named("Que Bell"));
        loop->setPcRelType(FTPcRel::kNatural);
        named("Wes Dale")->spouseRels().first()->addPartnersObject(named("Zed Lone"));
    }
};

TEST_F(StoredRowChecks, TheStoredRowsGiveWhatTheRecordsGive)
{
    fillDatabase();
    const QString path = moc->databaseURL();
    moc.reset();
    for (bool changed : { false, true }) {
        SCOPED_TRACE(changed ? "with changes not saved" : "as saved");
        const QString inMemoryPath = pathFor(changed ? "memory2.RezUdu" : "memory.RezUdu");
        const QString fromFilePath = pathFor(changed ? "file2.RezUdu" : "file.RezUdu");
        ASSERT_TRUE(QFile::copy(path, inMemoryPath));
        ASSERT_TRUE(QFile::copy(path, fromFilePath));

        ReleasingWalk::setLimits(-1, -1);
        std::unique_ptr<FTMoc> inMemory = reopen(inMemoryPath);
        ASSERT_TRUE(inMemory);
        if (changed)
            change(*inMemory);
        const Findings expected = findingsOf(*inMemory);
        inMemory.reset();

        // Every database large, and every walk giving back all it read.
        ReleasingWalk::setLimits(0, 0);
        std::unique_ptr<FTMoc> fromFile = reopen(fromFilePath);
        ASSERT_TRUE(fromFile);
        if (changed)
            change(*fromFile);
        const Findings found = findingsOf(*fromFile);
        expectSame(expected, found);

        // The checks found what the database holds.
        EXPECT_FALSE(expected.validation.isEmpty());
        EXPECT_FALSE(expected.pcDates.isEmpty());
        EXPECT_EQ(expected.multipleParents, QStringList({"Lea Bell", "Pam Bell"})) << "each child once";
        EXPECT_EQ(expected.cycles, changed ? 2 : 1);
        EXPECT_GT(expected.integrity, 0);
    }
}

// In a large database the findings of the births and marriages, hundreds of thousands in a big tree, are written
// from the stored rows: no person's record is read for them until the row's person is asked for.
TEST_F(StoredRowChecks, FindingsOfBirthsAndMarriagesReadNoRecordUntilAskedFor)
{
    fillDatabase();
    const QString path = moc->databaseURL();
    moc.reset();
    ReleasingWalk::setLimits(0, 0);
    std::unique_ptr<FTMoc> large = reopen(path);
    ASSERT_TRUE(large);
    DataValidation checks(large.get());
    checks.checkDeathDates = checks.checkParentChildRelationships = checks.checkUnconnectedPeople
        = checks.peopleWithNoBirthAndDeathDates = false;
    const qint64 inMemory = StoreFaults::registeredObjectCount(*large);
    const QList<Inconsistency> rows = DataValidation::sorted(checks.run());
    EXPECT_EQ(StoreFaults::registeredObjectCount(*large), inMemory);
    ASSERT_GE(rows.size(), 10);
    for (const Inconsistency& row : rows) {
        ASSERT_TRUE(row.person()) << qPrintable(row.reason());
        EXPECT_EQ(row.person()->nameWithBirthAndDeathYears(), row.personText());
    }
}

} // namespace
