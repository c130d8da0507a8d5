// The comparison of a whole database with the open one: who is matched with whom in each mode, the report, and
// the other database's file, which nothing of the comparison may change.

#include "NamesOf.h"
#include "MergeFixture.h"

#include "merge/AutoCompare.h"
#include "merge/ComparePeopleList.h"
#include "merge/PeopleMatching.h"
#include "merge/PersonComparison.h"

#include "sources/OtherSourceDatabase.h"

#include "model/MadeUpPartner.h"
#include "model/ModelProgress.h"

#include "platform/store/ReleasingWalk.h"

#include "WorkspaceFixture.h"
#include "WalkLimits.h"

#include "shell/DataFolders.h"

#include <QTextDocument>

#include <gmock/gmock.h>

#include <functional>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
QStringList labelsOf(const QList<FTPerson*>& people)
{
    return namesOf(people, [](const FTPerson* p) { return p->nameWithIdBirthAndDeathYears(); });
}

struct Recorder : ModelProgress {
    QStringList statuses;
    QList<int> percents;
    void setStatus(const QString& text) override { statuses << text; }
    void setPercent(int percent) override { percents << percent; }
};

const QDateTime kNow(QDate(2024, 3, 9), QTime(14, 5));
}

class AutoCompareTest : public MergeFixture {
protected:
    struct Run {
        AutoCompare::Result result;
        std::unique_ptr<QTextDocument> report;
        Recorder progress;
    };
    // A whole run in `mode` over both databases, the lists first in the other mode's order and narrowed.
    std::unique_ptr<Run> run(int mode)
    {
        auto r = std::make_unique<Run>();
        ComparePeopleList source, target;
        source.setSortMode(1 - mode);
        target.setSortMode(1 - mode);
        source.setPeople(other->fetch<FTPerson>());
        target.setPeople(open->fetch<FTPerson>());
        source.setSearch(PeopleSearch(PeopleMatching::SearchField::Name, "x"));
        AutoCompare::Header header = AutoCompare::headerFor(other.get(), open.get(), mode, kNow);
        header.version = "1.0";
        header.sourceCreated = header.targetCreated = QDateTime(QDate(2020, 1, 2), QTime(9, 0));
        header.sourceModified = header.targetModified = QDateTime(QDate(2023, 6, 30), QTime(18, 30));
        r->result = AutoCompare::autoCompare(source, target, other.get(), open.get(), header, &r->progress, &r->report);
        EXPECT_FALSE(source.isFiltered());
        EXPECT_EQ(source.sortMode(), 0);
        EXPECT_EQ(target.sortMode(), 0);
        return r;
    }
};

TEST_F(AutoCompareTest, ByNameEachTargetPersonIsTakenOnceAndGenderAndYearsMustAgree)
{
    FTPerson* first = person(other.get(), "John Brown", "M", "1850");
    FTPerson* second = person(other.get(), "John Brown", "M", "1850");
    FTPerson* capitals = person(other.get(), "MARY GREEN", "F", "1855");
    FTPerson* woman = person(other.get(), "Sam Hill", "F", "1860");
    FTPerson* johnHere = person(open.get(), "John Brown", "M", "1850");
    person(open.get(), "Mary Green", "F", "1855");
    FTPerson* man = person(open.get(), "Sam Hill", "M", "1860");

    const std::unique_ptr<Run> r = run(0);
    EXPECT_EQ(r->result.matchedPairs, 2);
    EXPECT_THAT(r->result.unmatchedSource, ElementsAre(second, woman)) << "the first John Brown in list order wins";
    EXPECT_THAT(r->result.unmatchedTarget, ElementsAre(man));
    (void)first, (void)capitals, (void)johnHere;
    EXPECT_EQ(AutoCompare::finalCountText(r->result), "2 of 4 people matched");
    EXPECT_EQ(r->progress.percents.first(), 5);
    EXPECT_EQ(r->progress.percents.last(), 0);
    EXPECT_EQ(r->progress.statuses.last(), AutoCompare::finalCountText(r->result));
    // The index of events exists only while the run lasts.
    for (const FTPerson* p : other->fetch<FTPerson>())
        EXPECT_EQ(p->otherEventsSet(), nullptr);
}

TEST_F(AutoCompareTest, ByIdAnIdHeldTwiceMatchesNobodyAndAnEmptyDatabaseMatchesNothing)
{
    {
        const std::unique_ptr<Run> r = run(1);
        EXPECT_EQ(r->result.sourceCount, 0);
        EXPECT_EQ(r->result.matchedPairs, 0);
        const QString text = r->report->toPlainText();
        EXPECT_THAT(text.toStdString(), testing::HasSubstr("0 " + L("ConjunctiveOf").toStdString() + " 0 "));
        EXPECT_TRUE(text.contains(L("AutoCompareReportTitle")));
    }
    person(other.get(), "Ann Lee", "F", {}, {}, 4);
    FTPerson* bob = person(other.get(), "Bob Ray", "M", {}, {}, 5);
    person(open.get(), "Ann Lee", "F", {}, {}, 4);
    person(open.get(), "Bob Ray", "M", {}, {}, 5);
    person(open.get(), "Robert Ray", "M", {}, {}, 5);
    const std::unique_ptr<Run> r = run(1);
    EXPECT_EQ(r->result.matchedPairs, 1);
    EXPECT_THAT(r->result.unmatchedSource, ElementsAre(bob));
    EXPECT_THAT(labelsOf(r->result.unmatchedTarget), ElementsAre("[0005] Bob Ray", "[0005] Robert Ray"));
    EXPECT_TRUE(r->report->toPlainText().contains(L("UnableToFindMatchOnId")));
}

// The report as a file: the heading block, each differing pair's account, the unmatched people and the summaries,
// with their fonts and colours, written with a fixed clock.
TEST_F(AutoCompareTest, TheReportIsWrittenAsRtfAndOpened)
{
    FTPerson* s = person(other.get(), "John Brown", "M", "1 Jan 1850", "Leeds");
    s->setTitle("Farmer");
    event(s, "OCCU", "1880", "Leeds")->setName("Farmer");
    person(other.get(), "Mary Green", "F", "1855");
    person(other.get(), "Walter Zöllner", "M", "1890");
    FTPerson* t = person(open.get(), "John Brown", "M", "1 Jan 1850", "York");
    t->setTitle("Farmer");
    person(open.get(), "Mary Green", "F", "1855");
    person(open.get(), "Sam Hill", "M", "1860");

    const std::unique_ptr<Run> r = run(0);
    WorkspaceFixture workspace { TestSupport::tempRoot(), "application/rtf" };
    const QString path = AutoCompare::writeReport(*r->report, ResultReads());
    EXPECT_EQ(path, DataFolders::reportsDirectory() + "/" + L("AutoCompareReportFileName") + ".rtf");
    TestSupport::expectGolden(TestSupport::readFile(path), "rtf/database-comparison.rtf");
    EXPECT_THAT(workspace.launched(), Contains(path));
    // A second report takes the next free name.
    EXPECT_EQ(AutoCompare::writeReport(*r->report, ResultReads()),
        DataFolders::reportsDirectory() + "/" + L("AutoCompareReportFileName") + "_1.rtf");
}

// A report that cannot be written is an error, with the path and the reason, and leaves no file behind.
TEST_F(AutoCompareTest, AReportThatCannotBeWrittenIsReportedAsAnError)
{
    const QTextDocument report(QStringLiteral("John Brown"));
    const QString path = pathFor("no such folder/comparison.rtf");
    EXPECT_FALSE(AutoCompare::writeRtf(report, path));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.startsWith(QString("%1: %2\n\n").arg(L("UnableToCreateReport"), path)))
        << prompts.records[0].text.toStdString();
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_FALSE(QFile::exists(path));
}

// Nothing the comparison does writes to the other database: not opening it, searching it, removing its matched
// people, comparing it in both modes or closing it; not even when its file may be written.
TEST_F(AutoCompareTest, TheOtherDatabaseFileIsNeverChanged)
{
    const QString folder = pathFor("elsewhere");
    QDir().mkpath(folder);
    const QString path = folder + "/Cousins.RezUdu";
    {
        std::unique_ptr<FTMoc> made = newDatabase("elsewhere/Cousins.RezUdu");
        FTPerson* s = person(made.get(), "John Brown", "M", "1850", "Leeds");
        event(s, "OCCU", "1880")->setName("Farmer");
        picture(s, "john.jpg")->setTranscription("A letter");
        person(made.get(), "Mary Green", "F", "1855");
        ASSERT_TRUE(made->saveMoc());
    }
    person(open.get(), "John Brown", "M", "1850", "York");
    const QByteArray bytes = TestSupport::readFile(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    {
        std::unique_ptr<FTMoc> theirs = OtherSourceDatabase::open(path, open.get());
        ASSERT_NE(theirs, nullptr);
        ComparePeopleList source, target;
        source.setPeople(theirs->fetch<FTPerson>());
        target.setPeople(open->fetch<FTPerson>());
        source.setSearch(PeopleSearch(PeopleMatching::SearchField::Name, "jo"));
        EXPECT_EQ(source.count(), 1);
        source.setSearch({});
        EXPECT_EQ(PeopleMatching::removeMatchedRecords(source.arranged(), target.arranged(), 0, nullptr).size(), 2);
        for (int mode : { 0, 1 }) {
            std::unique_ptr<QTextDocument> report;
            const AutoCompare::Result r = AutoCompare::autoCompare(source, target, theirs.get(), open.get(),
                AutoCompare::headerFor(theirs.get(), open.get(), mode, kNow), nullptr, &report);
            EXPECT_EQ(r.sourceCount, 2);
            EXPECT_EQ(r.matchedPairs, 1);
            EXPECT_TRUE(report->toPlainText().contains("Cousins.RezUdu"));
        }
        theirs->deferredSave();
        NotificationCenter::defaultCenter().flushQueue();
    }
    EXPECT_EQ(TestSupport::readFile(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), listing);
    EXPECT_THAT(messages(), IsEmpty());
}

// A family of a GEDCOM file that names no partner gets two made-up partners named after each other's record number
// ("Husband of 12"); another import of the same file may number them otherwise. They are the same people: matched
// by the couple's children, and neither their names nor the children's parents count as differences. Made-up
// partners of other children stay apart.
TEST_F(AutoCompareTest, MadeUpPartnersAreMatchedByTheFamilyTheyBelongTo)
{
    struct Family {
        FTPerson* husband;
        FTPerson* wife;
        FTPerson* child;
    };
    const auto family = [](FTMoc* moc, int husbandId, const QString& child, const QString& born) {
        FTPerson* husband = person(moc, QStringLiteral("Husband of %1").arg(husbandId + 1), "M", {}, {}, husbandId);
        FTPerson* wife = person(moc, QStringLiteral("Wife of %1").arg(husbandId), "F", {}, {}, husbandId + 1);
        marry(husband, wife);
        FTPerson* c = person(moc, child, "F", born);
        parentOf(husband, c);
        parentOf(wife, c);
        return Family{husband, wife, c};
    };
    const Family theirs = family(other.get(), 11, "Ann Smith", "1850");
    const Family ours = family(open.get(), 40, "Ann Smith", "1850");
    const Family elsewhere = family(other.get(), 21, "Kate Jones", "1852");
    const Family notTheirs = family(open.get(), 21, "Mary Brown", "1860");

    const std::unique_ptr<Run> r = run(0);
    EXPECT_EQ(r->result.matchedPairs, 3);
    // The same numbers in another family are another couple.
    EXPECT_THAT(r->result.unmatchedSource, ElementsAre(elsewhere.husband, elsewhere.child, elsewhere.wife));
    EXPECT_THAT(r->result.unmatchedTarget, ElementsAre(notTheirs.husband, notTheirs.child, notTheirs.wife));
    const QString text = r->report->toPlainText();
    // Only the unmatched people are named: no matched pair differs.
    EXPECT_FALSE(text.contains(L("VersusShort"))) << text.toStdString();
    EXPECT_FALSE(text.contains("Husband of 41")) << text.toStdString();

    EXPECT_EQ(PersonComparison::compare(theirs.husband, ours.husband).count, 0);
    EXPECT_EQ(PersonComparison::compare(theirs.wife, ours.wife).count, 0);
    EXPECT_EQ(PersonComparison::compare(theirs.child, ours.child).count, 0);
    // Made-up partners of different children, and a real name against a made-up one, still differ.
    EXPECT_GT(PersonComparison::compare(elsewhere.husband, ours.husband).count, 0);
    FTPerson* named = person(other.get(), "Husband of 41", "M", {}, {}, 60);
    EXPECT_EQ(PersonComparison::comparisonName(named), "Husband of 41") << "no partner numbered 41";
    EXPECT_EQ(PersonComparison::comparisonName(ours.husband),
        "Husband of the parents of " + ours.child->nameWithBirthAndDeathYears());
}

// The made-up partners of a family that named neither partner are known by the import's mark (MadeUpPartner), or in
// a database an earlier version imported, by the rule of that time; either way they are matched by their family.
// A couple the user named so in a database whose partners are marked is the user's, compared by its names.
TEST_F(AutoCompareTest, OneWayMadeUpPartnersAreMatchedByTheirMarkOrInAnOldDatabaseByTheirNames)
{
    enum Kind { Marked, Old, NamedByTheUser };
    const auto family = [](FTMoc* moc, Kind kind, int husbandId) {
        FTPerson* husband = person(moc, QStringLiteral("Husband of %1").arg(husbandId + 1), "M", {}, {}, husbandId);
        FTPerson* wife = person(moc, QStringLiteral("Wife of %1").arg(husbandId), "F", {}, {}, husbandId + 1);
        if (kind == Marked)
            MadeUpPartner::make(husband, wife, QStringLiteral("F1"));
        if (kind != Old)
            moc->setMetadataValue(QString::fromLatin1(MadeUpPartner::kRepairFlag), true);
        marry(husband, wife);
        FTPerson* child = person(moc, "Ann Smith", "F", "1850");
        parentOf(husband, child);
        parentOf(wife, child);
    };
    const struct {
        const char* what;
        Kind theirs, ours;
        int matched;
    } cases[] = {
        { "both marked", Marked, Marked, 3 },
        { "theirs imported by an earlier version", Old, Marked, 3 },
        { "ours imported by an earlier version", Marked, Old, 3 },
        { "named so by the user", NamedByTheUser, Marked, 1 },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        other = newDatabase(QStringLiteral("Other%1.RezUdu").arg(++n));
        open = newDatabase(QStringLiteral("Family%1.RezUdu").arg(n));
        family(other.get(), c.theirs, 11);
        family(open.get(), c.ours, 40);
        EXPECT_EQ(run(0)->result.matchedPairs, c.matched);
    }
}

// Every difference between the two people of a matched pair is in the report, and the report is the same whether the
// pairs' records are read or, in a database too large to be kept whole, the stored rows of both files stand for the
// pairs that agree in them.
TEST_F(AutoCompareTest, EachDifferenceOfAPairIsReportedAlikeFromRecordsAndFromStoredRows)
{
    struct Family {
        FTPerson *john, *father, *wife, *child;
        FTSpouseRel* couple;
        FTSourceRel *citation, *marriageCitation;
    };
    const auto family = [](FTMoc* moc) {
        Family f;
        f.john = person(moc, "John Brown", "M", "1850", "Leeds");
        FTEvent::initInMoc(moc, FTEvent::DeathEvent, f.john, {})->setDate("1910");
        event(f.john, "OCCU", "1880", "York")->setName("Farmer");
        f.father = person(moc, "George Brown", "M", "1820");
        parentOf(f.father, f.john);
        f.wife = person(moc, "Mary Green", "F", "1855");
        f.couple = marry(f.john, f.wife, "1875", "Leeds");
        f.child = person(moc, "Ann Brown", "F", "1877");
        parentOf(f.john, f.child);
        parentOf(f.wife, f.child);
        f.citation = cite(f.john, "Parish register", "p. 12");
        f.marriageCitation = FTSourceRel::initInMoc(moc, f.citation->source(), f.couple->marriage(), QString());
        f.marriageCitation->setReference("entry 7");
        return f;
    };
    const std::pair<const char*, std::function<void(Family&)>> changes[] = {
        { "nothing", [](Family&) {} },
        { "title", [](Family& f) { f.john->setTitle("Clerk"); } },
        { "birth place", [](Family& f) { f.john->birth()->setPlace("York"); } },
        { "other event", [](Family& f) { f.john->otherEvents().first()->setPlace("Hull"); } },
        { "father's name", [](Family& f) { f.father->setName("George Browne"); } },
        { "child's year", [](Family& f) { f.child->birth()->setDate("1878"); } },
        { "wife's year", [](Family& f) { f.wife->birth()->setDate("1856"); } },
        { "marriage place", [](Family& f) { f.couple->marriage()->setPlace("York"); } },
        { "citation page", [](Family& f) { f.citation->setReference("p. 13"); } },
        { "marriage citation", [](Family& f) { f.marriageCitation->setReference("entry 8"); } },
        { "source title", [](Family& f) { f.citation->source()->setTitle("Register"); } },
        { "story", [](Family& f) { story(f.john, "<p>Born in Leeds</p>"); } },
        { "picture", [](Family& f) { picture(f.john, "john.jpg"); } },
    };
    const DefaultWalkLimitsAfter restore;
    int made = 0;
    for (const auto& [what, change] : changes) {
        QString reports[2];
        for (const bool large : { false, true }) {
            ReleasingWalk::setLimits(-1, -1);
            const QString theirsName = QStringLiteral("theirs%1.RezUdu").arg(++made);
            const QString oursName = QStringLiteral("ours%1.RezUdu").arg(made);
            std::unique_ptr<FTMoc> theirs = newDatabase(theirsName);
            std::unique_ptr<FTMoc> ours = newDatabase(oursName);
            family(theirs.get());
            Family changed = family(ours.get());
            change(changed);
            const QString johnHere = changed.john->nameWithIdBirthAndDeathYears();
            ASSERT_TRUE(theirs->saveMoc() && ours->saveMoc());
            if (large) {
                theirs.reset();
                ours.reset();
                ReleasingWalk::setLimits(0, 0);
                theirs = reopen(pathFor(theirsName));
                ours = reopen(pathFor(oursName));
            }
            ComparePeopleList source, target;
            source.setPeople(theirs->fetch<FTPerson>());
            target.setPeople(ours->fetch<FTPerson>());
            AutoCompare::Header header;
            header.now = kNow;
            std::unique_ptr<QTextDocument> report;
            const AutoCompare::Result r
                = AutoCompare::autoCompare(source, target, theirs.get(), ours.get(), header, nullptr, &report);
            reports[large] = report->toPlainText();
            EXPECT_EQ(reports[large].contains(' ' + L("VersusShort") + ' ' + johnHere), QLatin1String(what) != "nothing")
                << what << " large " << large << "\n" << reports[large].toStdString();
            EXPECT_GE(r.matchedPairs, 3) << what;
        }
        EXPECT_EQ(reports[1], reports[0]) << what;
    }
}

// Names are matched as everywhere else a person is looked for (TextMatch::foldName()): a blank, a no-break space and
// an underscore between words are one, and case and accents do not count; alike in a database read whole and in one
// too large to be kept whole, whose names come from its stored rows.
TEST_F(AutoCompareTest, NameFoldEverywhereTheAutomaticComparisonPairsNamesPartedAlike)
{
    const DefaultWalkLimitsAfter restore;
    for (const bool large : { false, true }) {
        SCOPED_TRACE(large);
        ReleasingWalk::setLimits(-1, -1);
        const QString theirsName = QStringLiteral("theirs-fold%1.RezUdu").arg(large);
        const QString oursName = QStringLiteral("ours-fold%1.RezUdu").arg(large);
        std::unique_ptr<FTMoc> theirs = newDatabase(theirsName);
        std::unique_ptr<FTMoc> ours = newDatabase(oursName);
        person(theirs.get(), "Eleanor of Castile", "F", "1241");
        person(theirs.get(), "Edward of\u00a0Westminster", "M", "1239");
        person(theirs.get(), "Zo\u00eb  Grey", "F", "1850");
        person(theirs.get(), "Ann Lee", "F", "1850");
        person(ours.get(), "Eleanor of_Castile", "F", "1241");
        person(ours.get(), "EDWARD OF_WESTMINSTER", "M", "1239");
        person(ours.get(), "Zoe Grey", "F", "1850");
        person(ours.get(), "Ann Lee", "F", "1851");
        ASSERT_TRUE(theirs->saveMoc() && ours->saveMoc());
        if (large) {
            theirs.reset();
            ours.reset();
            ReleasingWalk::setLimits(0, 0);
            theirs = reopen(pathFor(theirsName));
            ours = reopen(pathFor(oursName));
        }
        ComparePeopleList source, target;
        source.setPeople(theirs->fetch<FTPerson>());
        target.setPeople(ours->fetch<FTPerson>());
        AutoCompare::Header header;
        header.now = kNow;
        std::unique_ptr<QTextDocument> report;
        const AutoCompare::Result r
            = AutoCompare::autoCompare(source, target, theirs.get(), ours.get(), header, nullptr, &report);
        EXPECT_EQ(r.matchedPairs, 3);
        ASSERT_EQ(r.unmatchedSource.size(), 1);
        EXPECT_EQ(r.unmatchedSource.first()->name(), "Ann Lee") << "the years must still agree";
        const QString text = report->toPlainText();
        EXPECT_TRUE(text.contains(' ' + L("VersusShort") + ' ')) << "the pairs written otherwise are told apart";
        EXPECT_TRUE(text.contains("Eleanor of_Castile")) << text.toStdString();
        EXPECT_EQ(text.count(L("UnableToFindMatch")), 1) << text.toStdString();
    }
}

// Relatives are compared through the same name fold as the people themselves: a parent, child or spouse written with
// "_" on one side and blanks on the other is the same relative, in the report and for Remove Identical, while a
// relative only one side has is still told. A person's own name written otherwise is a difference of its fields.
TEST_F(AutoCompareTest, ChosenAndShownRelativesAreComparedThroughTheNameFold)
{
    for (const auto& [moc, blank] :
        { std::pair { other.get(), QString("_") }, std::pair { open.get(), QString(" ") } }) {
        auto name = [sep = blank](QString text) { return text.replace(QLatin1Char('|'), sep); };
        FTPerson* ethelred = person(moc, name("Ethelred|II the|Unready"), "M", "968");
        FTPerson* emma = person(moc, name("Emma of|Normandy"), "F", "985");
        FTPerson* edward = person(moc, "Edward the Confessor", "M", "1003");
        FTPerson* edmund = person(moc, "Edmund Ironside", "M", "990");
        FTPerson* edith = person(moc, name("Edith of|Wessex"), "F", "1025");
        parentOf(ethelred, edward);
        parentOf(emma, edward);
        parentOf(ethelred, edmund);
        marry(edward, edith);
        parentOf(edward, person(moc, name("Alfred|Aetheling"), "M", "1045"));
        if (moc == open.get())
            parentOf(edward, person(moc, "Godwin Wessex", "M", "1050"));
    }
    ASSERT_TRUE(other->saveMoc() && open->saveMoc());

    const auto r = run(0);
    EXPECT_EQ(r->result.matchedPairs, 6);
    const QString text = r->report->toPlainText();
    EXPECT_EQ(text.count(L("InSourceButNotInTarget")), 0) << text.toStdString();
    EXPECT_EQ(text.count(L("InTargetButNotInSource")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(L("child") + " Godwin Wessex (1050 - ) " + L("InTargetButNotInSource")))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Edmund")) << "identical but for how his father's name is written";

    ComparePeopleList source, target;
    source.setPeople(other->fetch<FTPerson>());
    target.setPeople(open->fetch<FTPerson>());
    QStringList kept;
    for (const FTPerson* p : PeopleMatching::removeMatchedRecords(source.arranged(), target.arranged(), 0, nullptr))
        kept << p->name();
    kept.sort();
    EXPECT_EQ(kept,
        QStringList({ "Alfred_Aetheling", "Edith of_Wessex", "Edward the Confessor", "Emma of_Normandy",
            "Ethelred_II the_Unready" }));
}
