// The data checks and event lists: the consistency checks and their report, the list of recent changes, the
// events no source cites, and the events grid.
#include "ReportFixture.h"

#include "DeathForms.h"
#include "WalkLimits.h"

#include "reports/DatabaseStatistics.h"
#include "reports/FamilyGroupSheet.h"

#include "reports/DataValidation.h"
#include "reports/DatabaseChanges.h"
#include "reports/EventsGrid.h"
#include "reports/UncitedEvents.h"

#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "CsvReader.h"

#include "shell/DataFolders.h"

#include <QDir>
#include <QTextDocument>
#include <QTimeZone>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Fixture for the tests below, and base of the grid's own fixture. A test builds its people and
// links in the in-memory database `moc`, runs one report over it, and compares what comes back:
// rows of findings, files in the reports folder, or the messages recorded in `prompts`.
class DataChecks : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Names as typed, so that the expected texts read as the names given.
        defaults().setBool("uppercaseFamilyName", false);
    }
    // The reasons found for `p`, in the order found.
    static QStringList reasonsFor(const QList<Inconsistency>& rows, const FTPerson* p)
    {
        // Rows are matched by object, not by name, so `p` must come from the same open database as
        // the rows. An empty list means that nothing was found for that person.
        QStringList out;
        for (const Inconsistency& r : rows)
            if (r.person() == p)
                out << r.reason();
        return out;
    }
    // A parent and a natural child, born (and the parent dead) on the dates given as {day, month, year}.
    struct Date {
        // A year of 0 means that no date is given, which is what `{}` leaves. A day and month of 0
        // with a year stand for a date known by its year alone, as in { 0, 0, 1900 }.
        int day = 0, month = 0, year = 0;
    };
    // Returns the child, since the findings about births are filed under the child. The parent is
    // named after it, as "Early's parent", and that name turns up in the expected texts. An empty
    // `gender` makes a parent of unknown sex.
    FTPerson* family(const QString& child, const QString& gender, Date parentBorn, Date parentDied, Date childBorn)
    {
        FTPerson* parent = person(child + "'s parent", gender);
        FTPerson* c = person(child, M());
        if (parentBorn.year)
            date(parent, "birth", parentBorn.day, parentBorn.month, parentBorn.year);
        if (parentDied.year)
            date(parent, "death", parentDied.day, parentDied.month, parentDied.year);
        // Set without a test of the year, unlike the parent's dates, so a case has to give the
        // child a birth.
        date(c, "birth", childBorn.day, childBorn.month, childBorn.year);
        link(parent, c);
        return c;
    }
    // Bare file names sorted by name, so that a test can compare the whole folder with a list.
    QStringList reports() const { return QDir(DataFolders::reportsDirectory()).entryList(QDir::Files, QDir::Name); }
};

// ---- Data validation ------------------------------------------------------------------------------------------

TEST_F(DataChecks, BirthsAreCheckedAgainstEachNaturalParent)
{
    struct Case {
        const char* child;
        char sex; // M, F, or U for a parent of unknown sex
        Date parentBorn, parentDied, childBorn;
        const char* reason; // empty: nothing reported
    };
    // The cases sit on both sides of each bound. With a parent born in 1900, a father passes at 15
    // (1915) and 70 (1970) and is reported at 14 and 71; a mother passes at 45 and is reported at
    // 46. For a father's death, 1 Feb to 1 Oct 1900 is eight months and passes, while 1 Nov 1900
    // to 1 Sep 1901 is ten and is reported. A mother who died one month before the birth is
    // reported already.
    const Case cases[] = {
        { "Fa15", 'M', { 0, 0, 1900 }, {}, { 0, 0, 1915 }, "" },
        { "Fa70", 'M', { 0, 0, 1900 }, {}, { 0, 0, 1970 }, "" },
        { "Fa14", 'M', { 0, 0, 1900 }, {}, { 0, 0, 1914 }, "Father was aged 14 at Fa14's birth" },
        { "Fa71", 'M', { 0, 0, 1900 }, {}, { 0, 0, 1971 }, "Father was aged 71 at Fa71's birth" },
        { "Mo45", 'F', { 0, 0, 1900 }, {}, { 0, 0, 1945 }, "" },
        { "Mo46", 'F', { 0, 0, 1900 }, {}, { 0, 0, 1946 }, "Mother was aged 46 at Mo46's birth" },
        // A father may die up to nine months before the birth, carried over the turn of the year.
        { "Oct", 'M', { 0, 0, 1870 }, { 1, 2, 1900 }, { 1, 10, 1900 }, "" },
        { "Jan", 'M', { 0, 0, 1870 }, { 1, 11, 1900 }, { 1, 1, 1901 }, "" },
        { "Sep", 'M', { 0, 0, 1870 }, { 1, 11, 1900 }, { 1, 9, 1901 },
            "The father died 01 Nov 1900, before Sep could have been conceived" },
        { "Mar", 'F', { 0, 0, 1870 }, { 1, 2, 1900 }, { 1, 3, 1900 },
            "The mother died 01 Feb 1900, before Mar was born" },
        { "Early", 'M', { 5, 6, 1900 }, {}, { 1, 1, 1900 },
            "Early was born before his father Early's parent (1900 - ) was born." },
        // A parent of unknown sex is held to the bounds that hold for either: a father's, and named as a parent.
        { "Un14", 'U', { 0, 0, 1900 }, {}, { 0, 0, 1914 }, "Parent was aged 14 at Un14's birth" },
        { "Un46", 'U', { 0, 0, 1900 }, {}, { 0, 0, 1946 }, "" },
        { "Un71", 'U', { 0, 0, 1900 }, {}, { 0, 0, 1971 }, "Parent was aged 71 at Un71's birth" },
        { "UnOct", 'U', { 0, 0, 1870 }, { 1, 2, 1900 }, { 1, 10, 1900 }, "" },
        { "UnSep", 'U', { 0, 0, 1870 }, { 1, 11, 1900 }, { 1, 9, 1901 },
            "The parent died 01 Nov 1900, before UnSep was born" },
        { "UnEarly", 'U', { 5, 6, 1900 }, {}, { 1, 1, 1900 },
            "UnEarly was born before his parent UnEarly's parent (1900 - ) was born." },
    };
    // Each child is kept beside its case, so that one run over a database holding all the families
    // can be checked case by case. The pointers go into `cases`, which outlives this list.
    QList<std::pair<FTPerson*, const Case*>> made;
    for (const Case& c : cases)
        made.append({ family(c.child, c.sex == 'M' ? M() : c.sex == 'F' ? F() : QString(), c.parentBorn, c.parentDied,
                          c.childBorn),
            &c });
    // Only natural links count.
    FTPerson* step = person("Step", M());
    // The gap of 100 years, 1800 to 1900, is far beyond the 70 allowed a father, so this link
    // would be reported if step links were counted.
    year(step, "birth", 1900);
    link(person("Old step", M()), step, FTPcRel::kStep);
    year(step->parents().first()->parent(), "birth", 1800);

    DataValidation births(moc.get());
    // Leaves the check of birth dates as the one to run, so that findings of other kinds, such as
    // people without dates, cannot mix with the reasons compared below.
    births.checkDeathDates = births.checkParentChildRelationships = births.checkUnconnectedPeople
        = births.checkMarriageDates = births.peopleWithNoBirthAndDeathDates = false;
    const QList<Inconsistency> rows = births.run();
    // Whole lists are compared, so a second reason for the same child fails the test as surely as
    // a missing one.
    for (const auto& [child, c] : made)
        EXPECT_EQ(reasonsFor(rows, child), *c->reason ? QStringList { c->reason } : QStringList()) << c->child;
    EXPECT_THAT(reasonsFor(rows, step), IsEmpty());
}

TEST_F(DataChecks, DeathsMarriagesLoopsLoneAndUndatedPeople)
{
    // 1911 - 1800 gives the age of 111 that the check is expected to report.
    FTPerson* old = person("Old", F());
    year(old, "birth", 1800);
    year(old, "death", 1911);
    FTPerson* backwards = person("Back", M());
    year(backwards, "birth", 1900);
    year(backwards, "death", 1850);

    // Marriage ages: 12 and 101 reported, 13 and 100 not; a marriage before birth says so even at "age 0".
    struct Marriage {
        const char* name;
        int born, married;
        const char* reason;
    };
    const Marriage marriages[] = {
        { "Twelve", 1900, 1912, "Twelve married when she was 12 years old" },
        { "Thirteen", 1900, 1913, "" },
        { "Hundred", 1800, 1900, "" },
        { "HundredOne", 1800, 1901, "HundredOne married when she was 101 years old" },
        { "Unborn", 1900, 1890, "Unborn married before she was born" },
    };
    // Filled in the order of `marriages`, because the two are read side by side by index further
    // down.
    QList<FTPerson*> brides;
    for (const Marriage& m : marriages) {
        FTPerson* bride = person(m.name, F());
        year(bride, "birth", m.born);
        // The groom is given no birth date, so the bride's is the one age that can be worked out
        // for the couple.
        FTPerson* groom = person(QString(m.name) + " groom", M());
        year(couple(groom, bride), "marriage", m.married);
        brides << bride;
    }
    // She died in 1880 and married in 1890. At 40 her age is within the bounds, so the one reason
    // expected is the order of the two dates.
    FTPerson* widow = person("Widow", F());
    year(widow, "birth", 1850);
    year(widow, "death", 1880);
    year(couple(widow, person("Late", M())), "marriage", 1890);

    // A loop of three: each is the parent of the next, and the last the parent of the first.
    FTPerson* a = person("Ay", M());
    FTPerson* b = person("Bee", F());
    FTPerson* c = person("Cee", M());
    link(a, b);
    link(b, c);
    link(c, a);

    FTPerson* alone = person("Alone", M());
    // His couple has no second partner, yet being in a couple is enough to keep him off the list
    // of unrelated people.
    FTPerson* wed = person("Wed", M());
    couple(wed, nullptr);
    FTPerson* undated = person("Undated", F());
    FTPerson* dead = person("Dead", M());
    // The event holds "y" in place of a date: the death is known to have happened, but not when.
    FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, dead, QString())->setDate("y");
    // The count of prompts after the loop searches relies on starting from none.
    prompts.clear(); // Back's dates were questioned as they were typed

    DataValidation checks(moc.get());
    QList<Inconsistency> rows;
    // The checks are called one by one here, not through run(), and each adds to the list it is
    // given. The list is therefore emptied between them, or the reasons of one check would show up
    // in the next comparison.
    checks.checkDeaths(rows, nullptr);
    EXPECT_EQ(reasonsFor(rows, old), QStringList { "Old was aged 111 at death" });
    EXPECT_EQ(reasonsFor(rows, backwards), QStringList { "Back's death date is before his birth date" });

    rows.clear();
    checks.checkMarriages(rows);
    for (qsizetype i = 0; i < brides.size(); ++i)
        EXPECT_EQ(reasonsFor(rows, brides[i]),
            *marriages[i].reason ? QStringList { marriages[i].reason } : QStringList()) << marriages[i].name;
    EXPECT_EQ(reasonsFor(rows, widow), QStringList { "Widow married after she died" });

    // The search forgets its last marks, so a second run finds the same loop once again.
    for (int run = 0; run < 2; ++run) {
        rows.clear();
        checks.checkLoops(rows);
        // One loop gives one row, not one for each of its three people. An assertion that stops
        // the test is needed, as rows[0] is read next.
        ASSERT_EQ(rows.size(), 1) << "run " << run;
        // Just the fixed parts of the text are compared, which leaves open which of the three
        // people the search names.
        EXPECT_THAT(rows[0].reason().toStdString(),
            HasSubstr("The child is already an ancestor of the parent: "));
        EXPECT_THAT(rows[0].reason().toStdString(), HasSubstr(" is an ancestor of "));
    }
    EXPECT_EQ(prompts.records.size(), 2) << "each search tells of the loop it found";

    rows.clear();
    checks.checkUnconnected(rows);
    EXPECT_EQ(reasonsFor(rows, alone), QStringList { "Alone is not related to anyone" });
    EXPECT_THAT(reasonsFor(rows, wed), IsEmpty()) << "a spouse is a relation";
    // Ay has no spouse and is tied to others by parent and child links alone, which also count as
    // relations.
    EXPECT_THAT(reasonsFor(rows, a), IsEmpty());

    rows.clear();
    checks.checkNoDates(rows);
    EXPECT_EQ(reasonsFor(rows, undated), QStringList { "Undated has no birth or death date" });
    EXPECT_THAT(reasonsFor(rows, dead), IsEmpty()) << "a death known to have happened";
    EXPECT_THAT(reasonsFor(rows, old), IsEmpty());

    // Only the checks chosen run.
    DataValidation some(moc.get());
    // The check for unconnected people is the one not switched off, so each row has to carry its
    // reason.
    some.checkBirthDates = some.checkDeathDates = some.checkParentChildRelationships = some.checkMarriageDates
        = some.peopleWithNoBirthAndDeathDates = false;
    rows = some.run();
    // With no rows at all the loop below would pass without having checked anything.
    EXPECT_FALSE(rows.isEmpty());
    for (const Inconsistency& r : rows)
        EXPECT_THAT(r.reason().toStdString(), HasSubstr("is not related to anyone"));
}

// A death known in any form is a death in every report: the narrative reports' "d." line, the family group sheet's
// Died line, the statistics' count of deaths, and no person "without birth or death dates" for the data checks; a
// database too large to read whole gives the checks and counts from its stored rows, and the same. Before, the
// reports wrote a "d." line only for a date or a place, the sheet "Died: " blank ("Died: . Lost at sea" for a
// note), the statistics counted no death known by the person's cause, and the check listed everyone whose death
// was known but by "Y".
TEST_F(DataChecks, EveryFormOfADeathIsADeathInEveryReport)
{
    // What the reports are expected to print for a death that is known but has no date.
    const QString unknown = LocalizedString("DateUnknown");
    const std::vector<DeathForms::Form> forms = DeathForms::all();
    std::vector<FTPerson*> dead;
    for (const DeathForms::Form& form : forms) {
        SCOPED_TRACE(form.name);
        // Nobody has a birth: only a death known keeps a person off the list of people without dates.
        FTPerson* p = person(QStringLiteral("Ann %1").arg(dead.size()), F());
        form.give(p);
        dead.push_back(p);
        // A form that carries no date text must show the words for an unknown date, not a blank.
        const QString date = form.date.isEmpty() ? unknown : form.date;
        for (int type : { NarrativeReportOptions::Individual, NarrativeReportOptions::Descendants })
            EXPECT_TRUE(QString::fromUtf8(narrative(p, options(type))).contains("d. " + date)) << type;
        // Taken as plain text, so that the comparison does not depend on the layout of the tables.
        const QString sheet
            = FamilyGroupSheet(p, FamilyGroupSheet::Options(), moment()).generateTables()->toPlainText();
        EXPECT_TRUE(sheet.contains("Died: " + date)) << sheet.toStdString();
        EXPECT_FALSE(sheet.contains("Died: .")) << sheet.toStdString();
    }
    // A death event with nothing in it is a death by its person's cause, and says nothing without one.
    FTPerson* edna = person("Edna Cause", F());
    DeathForms::deathEventOf(edna);
    edna->setCauseOfDeath("Fever");
    // An empty death event and no cause: the one person expected on the list of people without
    // dates.
    FTPerson* nobody = person("Nobody Known", M());
    DeathForms::deathEventOf(nobody);
    // Both passes below reopen the database from its file, so all that was built above must be
    // saved first.
    ASSERT_TRUE(moc->saveMoc());
    const QString path = moc->path();
    // The path and the name are copied out before the database is closed. The people made above
    // belong to it and must not be touched after the reset, which is why the later comparison goes
    // by name.
    const QString lonely = nobody->name();
    moc.reset();
    // Declared outside the loop, so that it is destroyed after the last change of the limits.
    const DefaultWalkLimitsAfter restored;
    for (const bool large : { false, true }) {
        SCOPED_TRACE(large ? "answered from the file" : "read whole");
        // Set before the database is reopened. Limits of 0 make any database count as too large to
        // read whole; -1 is the value for the ordinary reading.
        ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
        moc = reopen(path);
        ASSERT_TRUE(moc);
        DataValidation checks(moc.get());
        QStringList noDates;
        // All the default checks run, so other findings may come back too. A reason starts with
        // the person's name, hence the comparison by its ending.
        for (const Inconsistency& r : checks.run())
            if (r.reason().endsWith(LocalizedString("NoDates")))
                noDates << r.person()->name();
        EXPECT_EQ(noDates, QStringList { lonely });
        DatabaseStatistics stats(moc.get());
        stats.countRecords();
        // Stays at -1 if the statistics have no such row, which then fails the comparison. The
        // total works out as the number of forms: one form is not counted as an event, Edna's
        // event makes up for it, and Nobody Known's adds nothing.
        int deaths = -1;
        for (const DatabaseStatistics::Row& row : stats.rows())
            if (row.name == LocalizedString("StatsDeaths"))
                deaths = row.count;
        // Every form but the person's cause alone is a death event; that one's death event is none at all. Edna's
        // empty event counts by her cause.
        EXPECT_EQ(deaths, int(forms.size()));
        // Closed before the next pass opens the same file again.
        moc.reset();
    }
}

TEST_F(DataChecks, TheReportListsTheFindingsWithOrWithoutDetails)
{
    // Braces are part of RTF's own syntax, so a name holding them shows whether the writer escapes
    // text. The quotes in the next name test the same path with ordinary punctuation.
    FTPerson* dad = person("Tom {Brace} Smith", M());
    date(dad, "birth", 3, 4, 1880);
    year(dad, "death", 1950);
    FTPerson* kid = person("Joe \"Jo\" Smith", M());
    // Born 14 years after his father's birth year and married at about 11, Joe gives two findings
    // of different kinds.
    year(kid, "birth", 1894);
    link(dad, kid);
    year(couple(kid, person("Amy Lee", F())), "marriage", 1905);
    person("Nobody", F());
    ASSERT_TRUE(moc->saveMoc());

    DataValidation checks(moc.get());
    checks.modelName = "Family";
    // A fixed time, so that the files compared with the stored ones do not change from day to day.
    checks.moment = moment();
    const QList<Inconsistency> rows = DataValidation::sorted(checks.run());
    // Amy has no dates (1), Joe has a father too young and a marriage too early (2), and Nobody
    // has neither dates nor relations (2). Tom, who died at about 70, gives none.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].person()->name(), "Amy Lee") << "by person, then reason";
    EXPECT_EQ(rows[1].person(), kid);
    EXPECT_EQ(rows[2].person(), kid);
    EXPECT_LT(rows[1].reason(), rows[2].reason());

    // The two files share a base name, so the second is written beside the first as "_1". The
    // folder listing after the loop depends on both passes having run.
    for (const bool details : { true, false }) {
        RtfWriter writer(nullptr);
        ASSERT_TRUE(checks.generate(writer, rows, details));
        const QByteArray rtf = readAll(writer.rtfFilePath());
        EXPECT_TRUE(wellFormed(rtf));
        TestSupport::expectGolden(rtf, details ? "reports/inconsistencies-details.rtf" : "reports/inconsistencies.rtf");
    }
    EXPECT_EQ(reports(), QStringList({ "Family_Inconsistencies.rtf", "Family_Inconsistencies_1.rtf" }));
}

// ---- Database changes ---------------------------------------------------------------------------------------

TEST_F(DataChecks, ChangesWithinTheDaysChosenNewestFirstAndTheirFile)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 5), Qt::UTC);
    // Writes the time of change directly by its key, so that a test can place a change at any
    // distance from `now`.
    auto stamp = [](FTManagedObject* o, const QDateTime& when) { o->setValueForKey("lastChange", when); };
    FTPerson* recent = person("Ann Recent", F());
    FTPerson* older = person("Bob Older", M());
    FTPerson* byEvent = person("Cy Event", M());
    FTPerson* untouched = person("Dee Old", F());
    FTEvent* birth = year(byEvent, "birth", 1950);
    // 23 hours falls inside one day; the 25 hours of the next line fall outside one day but inside
    // two. Cy's own record is 30 days old, but his birth event changed an hour ago, which both
    // brings him into the list and puts him first.
    stamp(recent, now.addSecs(-23 * 3600));
    stamp(older, now.addSecs(-25 * 3600));
    stamp(byEvent, now.addDays(-30));
    stamp(birth, now.addSecs(-3600));
    stamp(untouched, now.addDays(-30));

    DatabaseChanges changes(moc.get());
    changes.modelName = "Family";
    EXPECT_EQ(namesOf(changes.changedWithin(1, now)), QStringList({ "Cy Event", "Ann Recent" }));
    const QList<FTPerson*> twoDays = changes.changedWithin(2, now);
    EXPECT_EQ(namesOf(twoDays), QStringList({ "Cy Event", "Ann Recent", "Bob Older" }));

    QString path;
    ASSERT_TRUE(changes.writeReport(twoDays, 2, now, &path));
    EXPECT_EQ(QFileInfo(path).fileName(), "Family_LatestChanges.txt");
    TestSupport::expectGolden(readAll(path), "reports/latest-changes.txt");
    // An empty list still makes a file, and `path` is set anew to it. The first report is still in
    // the folder, so this one takes the next name.
    ASSERT_TRUE(changes.writeReport({}, 2, now, &path));
    EXPECT_EQ(QFileInfo(path).fileName(), "Family_LatestChanges_1.txt");
    EXPECT_EQ(readAll(path), "\n") << "nothing changed: the empty first line alone";
    // One day is worded in the singular, other numbers in the plural.
    EXPECT_EQ(DatabaseChanges::noChangesMessage(1), "No changes have been made in the last 1 day");
    EXPECT_EQ(DatabaseChanges::noChangesMessage(3), "No changes have been made in the last 3 days");
}

// ---- Events without citations --------------------------------------------------------------------------------

TEST_F(DataChecks, UncitedEventsAndWhoOfACoupleBecomesFocal)
{
    FTPerson* ann = person("Ann Cited", F());
    FTEvent* cited = year(ann, "birth", 1900);
    FTEvent* uncited = year(ann, "death", 1970);
    FTPerson* hal = person("Hal Husband", M());
    // Belongs to a couple with both partners, so the choice of whom to make focal has to be asked.
    // The marriage below has one partner and leads to no question.
    FTEvent* wedding = year(couple(hal, ann), "marriage", 1920);
    FTEvent* lonely = year(couple(hal, nullptr), "marriage", 1930);
    FTSource* parish = FTSource::initInMoc(moc.get());
    // Ties the source to Ann's birth, the one event here with a citation.
    FTSourceRel::initInMoc(moc.get(), parish, cited, QString());

    const QList<FTEvent*> all = UncitedEvents::allEvents(moc.get());
    // Ann's birth and death and the two marriages: events of couples are listed along with those
    // of persons.
    EXPECT_EQ(all.size(), 4);
    // The flag asks for uncited events only. With false, the list comes back whole and in the same
    // order, as the last comparison of this block shows.
    const QList<FTEvent*> shown = UncitedEvents::filter(all, true);
    EXPECT_FALSE(shown.contains(cited));
    EXPECT_TRUE(shown.contains(uncited));
    EXPECT_EQ(UncitedEvents::filter(all, false), all);

    EXPECT_EQ(UncitedEvents::personToPromote(uncited), ann);
    // The answer must be lined up before the call that asks. It is the index of the button: 0 is
    // Hal, the first partner, and 1 is Ann.
    prompts.answer(0);
    EXPECT_EQ(UncitedEvents::personToPromote(wedding), hal);
    prompts.answer(1);
    EXPECT_EQ(UncitedEvents::personToPromote(wedding), ann);
    // Two questions for three calls: the death belongs to one person, who was returned without
    // asking.
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].buttons, QStringList({ "Hal", "Ann" }));
    EXPECT_EQ(UncitedEvents::personToPromote(lonely), nullptr) << "a couple without both partners";
    // Still two, so a couple with a missing partner gives null without a question.
    EXPECT_EQ(prompts.records.size(), 2);
}

// ---- Events grid ----------------------------------------------------------------------------------------------

class EventsGridTest : public DataChecks {
protected:
    // Sets the year as a number and the date as text, since the grid's tests look at both: the
    // decade column an event falls in and the words shown in its cell. Without `text` the date
    // reads as the bare year.
    FTEvent* event(FTPerson* p, const QString& tag, int y, const QString& text = {})
    {
        FTEvent* e = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, p, tag);
        e->setYear(y);
        e->setDate(text.isEmpty() ? QString::number(y) : text);
        return e;
    }
    // Writes the people left by the current filters and sort order to a file, then reads it back
    // as CSV. Row 0 is the heading. Going through the parser means that quotes and line breaks
    // inside cells are tested as a spreadsheet would meet them.
    QList<QStringList> grid(EventsGrid& g)
    {
        g.modelName = "Family";
        g.moment = moment();
        QString path;
        EXPECT_TRUE(g.generate(g.shownPeople(), &path));
        const QByteArray bytes = readAll(path);
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        bool wellFormed = false;
        const QList<QStringList> rows = CsvReader::parse(bytes, &wellFormed);
        EXPECT_TRUE(wellFormed);
        return rows;
    }
};

TEST_F(EventsGridTest, DecadeColumnsFromTheEarliestYearToTheLatestAndCellsThatReadBack)
{
    FTPerson* ann = person("Ann \"Nan\" Root", F());
    year(ann, "birth", 1843);
    event(ann, "OCCU", 1861);
    // Added before the marriage of 1862 but dated after it, so the cell for the 1860s shows
    // whether events are put in order of date.
    event(ann, "RESI", 1865);
    event(ann, "CENS", 1901);
    year(couple(ann, person("Hal Hart", M())), "marriage", 1862);
    FTEvent* quoted = event(ann, "EVEN", 2023);
    // Replaces just the date's text with one holding quotes, which CSV has to double. The event
    // still belongs to the decade of 2023.
    quoted->setPrimitiveValue("date", QStringLiteral("\"about\" 2023"));
    FTPerson* late = person("Late Comer", M());
    // A date after today is refused when typed, but an imported one stays as it came.
    event(late, "RESI", 2035)->setPrimitiveValue("date", QStringLiteral("2035"));
    FTPerson* none = person("No Events", M());
    FTPerson* tiny = person("Year Five", M());
    // Much the earliest year here, yet it must not pull the first column back from the 1840s.
    event(tiny, "RESI", 5);

    EventsGrid g(moc.get());
    const QList<QStringList> rows = grid(g);
    // The heading, and then Ann, Hal, Late, No Events and Year Five: people without a cell to fill
    // are still given a row.
    ASSERT_EQ(rows.size(), 1 + 5);
    const QStringList& head = rows[0];
    ASSERT_GE(head.size(), 7);
    EXPECT_EQ(head.mid(0, 5), QStringList({ "Id", "Name", "Family Name", "Birth", "Death" }));
    // The earliest year that counts is 1843, so the decades start at 1840 and one column before
    // them takes what is older.
    EXPECT_EQ(head[5], "Before 1840");
    EXPECT_EQ(head[6], "1840-1849");
    // The report's moment lies in 2024, so it is the event of 2035 that carries the heading on to
    // this decade.
    EXPECT_EQ(head.last(), "2030-2039") << "a column for the latest event's decade";
    EXPECT_TRUE(head.contains("2020-2029"));
    // Gives -1 for a label that is not in the heading, so it should be asked just for columns
    // known to exist before the result is used as an index.
    auto column = [&head](const QString& label) { return int(head.indexOf(label)); };

    // Looks people up by the id in the first field, as the name field carries the years too. A
    // person with no row gives an empty list, which must be tested before a field is read.
    auto rowOf = [&rows](const FTPerson* p) {
        for (const QStringList& r : rows)
            if (r[0] == QString::number(p->numericId()))
                return r;
        return QStringList();
    };
    const QStringList a = rowOf(ann);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a[1], ann->nameWithBirthAndDeathYears()) << "the name's quote survives";
    EXPECT_EQ(a[3], "1843");
    // The text for a death that is not known; a missing birth year reads "0" instead, as Late
    // Comer's row shows.
    EXPECT_EQ(a[4], "?");
    EXPECT_EQ(a[column("1840-1849")], "BIRT 1843");
    EXPECT_EQ(a[column("1860-1869")], "OCCU 1861\nMARR 1862\nRESI 1865") << "one cell a decade, by date";
    EXPECT_EQ(a[column("1900-1909")], "CENS 1901");
    EXPECT_EQ(a[column("2020-2029")], "EVEN \"about\" 2023");
    // Every row as long as the heading: the decades after a person's last event are empty cells.
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), head.size()) << row.join('|').toStdString();
    EXPECT_EQ(a[column("2030-2039")], "");

    EXPECT_EQ(rowOf(late)[column("2030-2039")], "RESI 2035");
    EXPECT_EQ(rowOf(late)[3], "0") << "no birth year";
    // Joining the fields from index 5 on gives an empty text just when all the decade cells are
    // empty.
    EXPECT_EQ(rowOf(none).mid(5).join(""), "") << "the five leading fields only";
    EXPECT_EQ(rowOf(tiny).mid(5).join(""), "") << "a year below 10 has no decade";
}

// The first decade does not go below 1700 however early the events are: a birth in 1650 falls into
// the column before it, and 1705 into the first decade. At the other end the heading runs on to
// the decade of the report's moment, though the last event is three centuries earlier.
TEST_F(EventsGridTest, EarlyEventsGoBefore1700AndTheHeadingReachesThePresentDecade)
{
    FTPerson* old = person("Old Timer", M());
    year(old, "birth", 1650);
    event(old, "RESI", 1705);
    EventsGrid g(moc.get());
    const QList<QStringList> rows = grid(g);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][5], "Before 1700");
    EXPECT_EQ(rows[0][6], "1700-1709");
    EXPECT_EQ(rows[0].last(), "2020-2029") << "the moment is in 2024";
    EXPECT_EQ(rows[1].mid(5, 2), QStringList({ "BIRT 1650", "RESI 1705" }));
}

TEST_F(EventsGridTest, TypeEntriesAndFiltersByNameWordsAndEventType)
{
    FTPerson* ann = person("Ann (Nancy) Root", F());
    FTPerson* zoe = person("Zoë Roux", F());
    FTPerson* bob = person("Bob_Annerly Smith", M());
    FTPerson* cy = person("Cyann Root", M());
    event(ann, "OCCU", 1900);
    event(zoe, "OCCU", 1901);
    event(bob, "RESI", 1902);
    // An event without a type. It must not add a counted entry to the list of types.
    event(cy, "", 1903)->setSubtype(QString());

    EventsGrid g(moc.get());
    // The entries carry the full name of a type and its number of events, while the filter further
    // down is set by the tag, such as "OCCU".
    EXPECT_EQ(g.eventTypeEntries(), QStringList({ "Occupation (2)", "Residence (1)", "None" }));
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({ "Ann (Nancy) Root", "Bob_Annerly Smith", "Cyann Root", "Zoë Roux" }));

    // Each word typed must begin some word of the name, in any order and without regard to case,
    // accents or outer spaces. So "ann" finds Bob_Annerly, where the underscore divides words, but
    // not Cyann, where it stands inside one. "nan ro" finds Nancy and Root past the brackets, and
    // "zoe" finds Zoë.
    const struct {
        const char* words;
        QStringList shown;
    } searches[] = {
        { "  ann ", { "Ann (Nancy) Root", "Bob_Annerly Smith" } },
        { "nan ro", { "Ann (Nancy) Root" } },
        { "zoe", { "Zoë Roux" } },
        { "ROOT cy", { "Cyann Root" } },
        { "", { "Ann (Nancy) Root", "Bob_Annerly Smith", "Cyann Root", "Zoë Roux" } },
    };
    // The filter is replaced on each turn, and the last search is empty, so the tests of event
    // types that follow start from all four people.
    for (const auto& s : searches) {
        g.setNameFilter(s.words);
        EXPECT_EQ(namesOf(g.shownPeople()), s.shown) << s.words;
    }
    g.setEventType("OCCU");
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({ "Ann (Nancy) Root", "Zoë Roux" }));
    // Turns the choice round: the people shown are now those without an event of the type.
    g.setNotTheEventType(true);
    g.setEventType("OCCU");
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({ "Bob_Annerly Smith", "Cyann Root" }));
    // The type alone leaves Bob and Cyann, and of these just Bob has a word beginning with "smi".
    g.setNameFilter("smi");
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({ "Bob_Annerly Smith" })) << "both filters at once";
    g.setEventType("None");
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({ "Bob_Annerly Smith" }));

    g.setNameFilter("");
    // By family name the order is Root, Root, Roux, Smith, with Ann ahead of Cyann among the
    // Roots.
    g.sortByFamilyName();
    EXPECT_EQ(namesOf(g.shownPeople()).first(), "Ann (Nancy) Root");
    EXPECT_EQ(namesOf(g.shownPeople()).last(), "Bob_Annerly Smith");
}

// The grid finds and sorts names as every finder and list does.
TEST_F(EventsGridTest, OneWayNameWordsAndOrder)
{
    for (const char* name : {"Mary O'Brien", "Fred Abel", "Émile Abel", "Ann Hart-Davis"})
        event(person(QString::fromUtf8(name), M()), "OCCU", 1900);
    EventsGrid g(moc.get());
    // Émile is sorted as if written with a plain E, between Ann and Fred, not after the unaccented
    // letters.
    const QStringList all = {"Ann Hart-Davis", QString::fromUtf8("Émile Abel"), "Fred Abel", "Mary O'Brien"};
    EXPECT_EQ(namesOf(g.shownPeople()), all);
    // The apostrophe divides words as a space does, so the second part of O'Brien can be found
    // alone. The hyphen in Hart-Davis does the same for "davis" below.
    g.setNameFilter("brien");
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({"Mary O'Brien"}));
    g.setNameFilter("davis a");
    EXPECT_EQ(namesOf(g.shownPeople()), QStringList({"Ann Hart-Davis"}));
    g.setNameFilter("");
    g.sortByFamilyName();
    // The two Abels share a family name and fall back on their given names, Émile before Fred.
    EXPECT_EQ(namesOf(g.shownPeople()),
        QStringList({QString::fromUtf8("Émile Abel"), "Fred Abel", "Ann Hart-Davis", "Mary O'Brien"}));
}

TEST_F(EventsGridTest, ReportsNeverReplaceAFileAndSayWhenNoNameIsLeft)
{
    year(person("Ann Root", F()), "birth", 1900);
    const QString folder = DataFolders::reportsDirectory();
    // Takes up all 101 names the report can use: the plain one for n = 0, and then _1 to _100.
    for (int n = 0; n <= 100; ++n) {
        QFile f(folder + (n ? QString("/Family_EventsReport_%1.csv").arg(n) : QString("/Family_EventsReport.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    EventsGrid g(moc.get());
    g.modelName = "Family";
    QString path;
    EXPECT_FALSE(g.generate(g.shownPeople(), &path));
    // The failure is told to the user once, besides the false that is returned.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(readAll(folder + "/Family_EventsReport_100.csv"), "keep");
    // No file was added under another name, and the check above shows that the last one tried kept
    // its contents.
    EXPECT_EQ(reports().size(), 101);

    // Opens a gap in the middle of the numbers. The report takes the first free name, and does not
    // count on from the highest number in use.
    QFile::remove(folder + "/Family_EventsReport_7.csv");
    EXPECT_TRUE(g.generate(g.shownPeople(), &path));
    EXPECT_EQ(QFileInfo(path).fileName(), "Family_EventsReport_7.csv");
}

}
