// The checks of the links between records: broken links removed or reported, implausible birth gaps between
// parents and children, children with two natural fathers or mothers, and cycles in the natural ancestry.

#include "PeopleFixture.h"

#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelProgress.h"
#include "platform/Counted.h"

namespace {
// Keeps the status texts and percentages in the order they arrive, so a test can check which
// passes ran and in what sequence.
struct RecordingProgress : ModelProgress {
    QStringList statuses;
    QList<int> percents;
    void setStatus(const QString& text) override { statuses << text; }
    void setPercent(int percent) override { percents << percent; }
};

// Adds a faultless family to the people helpers, for tests that need records a check must leave
// alone.
class RelationshipValidation : public PeopleFixture {
protected:
    // A small sound family: parents, two children, dates, a source cited.
    void healthyFamily()
    {
        FTPerson* dad = person("Adam Birch", M());
        FTPerson* mum = person("Beth Birch", F());
        couple(dad, mum);
        year(dad, "birth", 1850);
        year(mum, "birth", 1855);
        // The children are 25 to 35 years younger than their parents, well inside the limits of
        // the birth gap check, and each has one natural father and one natural mother.
        for (int y : { 1880, 1885 }) {
            FTPerson* c = person(QStringLiteral("Child Birch %1").arg(y));
            year(c, "birth", y);
            link(dad, c);
            link(mum, c);
        }
        FTSourceRel* citation = FTSourceRel::initInMoc(moc.get());
        citation->setSource(FTSource::initInMoc(moc.get()));
        citation->setPerson(dad);
    }
};
}

TEST_F(RelationshipValidation, ASoundDatabaseGivesNothingFromEveryPass)
{
    healthyFamily();
    RecordingProgress progress;
    QString report;
    // The full check returns the sum of its findings and fills the report; for sound data that
    // means 0, an empty report and no alerts.
    EXPECT_EQ(moc->validateAllRelationships(&progress, &report), 0);
    EXPECT_TRUE(report.isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    // One status for each pass, in the order they run; adding or moving a pass changes this list.
    EXPECT_EQ(progress.statuses,
        (QStringList { LocalizedString("ValidatingPcRels"), LocalizedString("ValidatingPersons"),
            LocalizedString("ValidatingSpouseRels"), LocalizedString("ValidatingEvents"),
            LocalizedString("ValidatingSrcRels"), LocalizedString("ValidatingPcDates") }));
}

TEST_F(RelationshipValidation, LinksWithoutAChildOrAParentAreRemoved)
{
    int beeps = 0;
    // The fixture restores the saved hooks in TearDown, so this counter does not carry over to
    // other tests.
    ModelHooks::shared().beep = [&beeps] { ++beeps; };
    FTPerson* parent = person("Carl Dunn", M());
    FTPerson* child = person("Dora Dunn", F());
    link(parent, child);
    link(parent, nullptr);
    link(nullptr, child);
    link(nullptr, nullptr); // both ends missing: removed once
    // Saving first leaves no pending changes, so hasChanges below can only be true because of the
    // check.
    ASSERT_TRUE(moc->save());

    // Of the four links three are broken. The one with both ends missing counts once, not once for
    // each end.
    EXPECT_EQ(moc->validatePcRels(nullptr), 3);
    EXPECT_EQ(beeps, 3) << "one alert for each link removed";
    ASSERT_EQ(messages().size(), 3);
    EXPECT_EQ(messages()[0], LocalizedString("PcRelException"));
    EXPECT_TRUE(moc->hasChanges()) << "the check's caller saves it once, whole";
    ASSERT_TRUE(moc->saveMoc());

    // The path is taken before the database is closed. Reopening the file then shows that the
    // removals were stored and not just made in memory, with the one sound link left.
    const QString path = moc->databaseURL();
    moc.reset();
    moc = reopen(path);
    ASSERT_EQ(moc->count<FTPcRel>(), 1);
    EXPECT_EQ(moc->validatePcRels(nullptr), 0);
}

// Each broken link is told in words, with the name and years of the person at the end that is there and which end
// is missing, never as record addresses; the report lists the links removed before anything else.
TEST_F(RelationshipValidation, ValidateSaysWhatIsBrokenAndListsTheLinksRemoved)
{
    FTPerson* albert = person("Albert Augustus Charles", M());
    year(albert, "birth", 1819);
    year(albert, "death", 1861);
    FTPerson* vicky = person("Victoria Adelaide", F());
    year(vicky, "birth", 1840);
    // Albert is the parent here, so the message names him and says that the child is missing; for
    // Victoria below it is the other way round.
    link(albert, nullptr);
    link(nullptr, vicky);
    link(nullptr, nullptr);
    ASSERT_TRUE(moc->save());

    QString report;
    // The total of 3 comes from the removed links alone; the people left without links are not
    // findings.
    EXPECT_EQ(moc->validateAllRelationships(nullptr, &report), 3);
    const QStringList words {
        LocalizedString("BrokenLinkNoChild").arg("Albert Augustus Charles (1819 - 1861)"),
        LocalizedString("BrokenLinkNoParent").arg("Victoria Adelaide (1840 - )"),
        LocalizedString("BrokenLinkNoEnds"),
    };
    QStringList told;
    for (const auto& r : prompts.records) {
        EXPECT_EQ(r.text, LocalizedString("PcRelException"));
        EXPECT_FALSE(r.info.contains("x-kinloom")) << r.info.toStdString();
        told << r.info;
    }
    // An alert says what was broken and then that it was removed, while the report has only the
    // first part under its heading.
    QStringList expected;
    for (const QString& w : words)
        expected << w + " " + LocalizedString("BrokenLinkRemoved");
    // Both lists are sorted because the order in which links are visited is not part of what is
    // tested.
    told.sort();
    expected.sort();
    EXPECT_EQ(told, expected);
    QStringList listed = report.split('\n');
    // Four lines: the heading with the count, then one for each of the three links.
    ASSERT_EQ(listed.size(), 4) << report.toStdString();
    EXPECT_EQ(listed.takeFirst(), Counted::text(3, "BrokenLinksRemoved"));
    listed.sort();
    QStringList sortedWords = words;
    sortedWords.sort();
    EXPECT_EQ(listed, sortedWords);
}

TEST_F(RelationshipValidation, ACoupleWithOnePartnerIsReportedAndKept)
{
    FTPerson* alone = person("Eli Frost", M());
    year(alone, "birth", 1900);
    // With a null second person the helper adds only one partner, which is the broken state wanted
    // here.
    FTSpouseRel* c = couple(alone, nullptr);
    // The result is 0 even though an alert is shown, because the couple is kept.
    EXPECT_EQ(moc->validateSpouseRelRels(nullptr), 0);
    EXPECT_EQ(messages(),
        QStringList { QStringLiteral("%1 = 1\n%2 = Eli Frost (1900 - )\n%3 = %4")
                .arg(LocalizedString("InvalidSpouseRels"), LocalizedString("Partner1"), LocalizedString("Partner2"),
                    LocalizedString("BrokenNoPartner")) });
    EXPECT_FALSE(c->isDeleted());
    EXPECT_EQ(c->partners().size(), 1);
}

TEST_F(RelationshipValidation, EventsWithoutAnOwnerAndCitationsWithoutASourceGo)
{
    // The healthy family brings a citation that has its source, so the count at the end can show
    // that only the broken one went.
    healthyFamily();
    FTPerson* p = person("Gil Hay", M());
    FTEvent* kept = year(p, "birth", 1901);
    // No owner is passed, so this event belongs to neither a person nor a couple.
    FTEvent* orphan = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent);
    orphan->setName("Lost");
    FTSourceRel* citation = FTSourceRel::initInMoc(moc.get());
    citation->setPerson(p);

    // The orphan is deleted and told in an alert, yet this pass returns 0; the citation pass below
    // returns 1 for its one deletion.
    EXPECT_EQ(moc->validateEventRels(nullptr), 0);
    EXPECT_TRUE(orphan->isDeleted());
    EXPECT_FALSE(kept->isDeleted());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("EventException"));
    EXPECT_EQ(prompts.records[0].info,
        LocalizedString("BrokenEventOwner").arg(orphan->subtypeName()) + " " + LocalizedString("BrokenEventRemoved"));

    // Clearing the records leaves only the citation alert for the next comparison.
    prompts.clear();
    EXPECT_EQ(moc->validateSourceRelRels(nullptr), 1);
    EXPECT_TRUE(citation->isDeleted());
    EXPECT_EQ(messages(), QStringList { "1 citation of a source that no longer exists has been deleted." });
    EXPECT_EQ(moc->count<FTSourceRel>(), 1);
}

TEST_F(RelationshipValidation, ImplausibleBirthGapsAreListedAndNothingChanges)
{
    struct Case {
        QString parentGender;
        int parentYear, parentMonth, childYear, childMonth;
        QString expected; // the middle of the line; empty: not reported
    };
    // The rows sit on both sides of each limit. A father may be 10 to 70 years older, and a mother
    // up to 45. In the first row 1910 less 1900 is 10, but January comes before June, so the gap
    // is 9 full years.
    const QList<Case> cases {
        { M(), 1900, 6, 1910, 1, "is only 9 years younger than his father" }, // the month borrows from the year
        { M(), 1900, 1, 1909, 1, "is only 9 years younger than his father" },
        { M(), 1900, 1, 1910, 1, "" },
        { F(), 1900, 1, 1946, 1, "is 46 years younger than his mother" },
        { F(), 1900, 1, 1945, 1, "" },
        { M(), 1900, 1, 1971, 1, "is 71 years younger than his father" },
        { M(), 1900, 1, 1970, 1, "" },
        { F(), 1900, 1, 1890, 1, "is 10 years older than his mother" },
        { "", 1900, 1, 1947, 1, "" }, // a parent of unknown sex has a father's upper limit, and is named so
        { "", 1900, 1, 1971, 1, "is 71 years younger than his parent" },
        { "", 1900, 1, 1909, 1, "is only 9 years younger than his parent" },
    };
    for (const Case& c : cases) {
        // Each row gets its own database, named by its index, so earlier pairs cannot add lines to
        // the report.
        moc = newDatabase(QStringLiteral("gap%1.RezUdu").arg(&c - cases.data()));
        FTPerson* parent = person("Pa", c.parentGender);
        FTPerson* child = person("Kid", M());
        date(parent, "birth", 1, c.parentMonth, c.parentYear);
        date(child, "birth", 1, c.childMonth, c.childYear);
        link(parent, child);
        person("Nobody"); // without a birth: never reported
        // The save clears pending changes, so hasChanges at the end of the loop tells whether the
        // check itself altered anything.
        ASSERT_TRUE(moc->save());
        QString report;
        const int n = moc->validateParentChildBirthDates(nullptr, &report);
        SCOPED_TRACE(c.expected.toStdString());
        if (c.expected.isEmpty()) {
            EXPECT_EQ(n, 0);
            EXPECT_TRUE(report.isEmpty()) << report.toStdString();
        } else {
            EXPECT_EQ(n, 1);
            // The child is male in every row, hence "his" in the expected words; the parent's sex
            // picks father, mother or parent.
            EXPECT_EQ(report, QStringLiteral("%1 %2 %3 - database not changed")
                                  .arg(child->nameWithBirthAndDeathYears(), c.expected, parent->nameWithBirthAndDeathYears()));
        }
        EXPECT_FALSE(moc->hasChanges());
    }
}

TEST_F(RelationshipValidation, BirthGapLinesAreSeparatedByLineBreaks)
{
    FTPerson* mum = person("Mo", F());
    year(mum, "birth", 1900);
    // Zed is made first but Abe is expected first. Both are 60 years younger than their mother,
    // beyond her limit of 45.
    for (const char* name : { "Zed", "Abe" }) {
        FTPerson* c = person(name, F());
        year(c, "birth", 1960);
        link(mum, c);
    }
    QString report;
    EXPECT_EQ(moc->validateParentChildBirthDates(nullptr, &report), 2);
    // Splitting into exactly two lines also shows that there is no line break at the start or the
    // end.
    const QStringList lines = report.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Abe")) << "by the child's name";
    EXPECT_TRUE(lines[1].contains("years younger than her mother"));
}

TEST_F(RelationshipValidation, SecondNaturalParentsAreFoundAndTurnedIntoStepParents)
{
    FTPerson* child = person("Hal Ives", M());
    FTPerson* laterDad = person("Ira Ives", M());
    FTPerson* earlierDad = person("Jon Ives", M());
    FTPerson* mum = person("Kim Ives", F());
    // The father linked first gets the higher number, so the test can tell a choice by number from
    // a choice by order of linking.
    laterDad->setNumericId(7);
    earlierDad->setNumericId(3);
    child->setNumericId(20);
    FTPcRel* toLater = link(laterDad, child);
    FTPcRel* toEarlier = link(earlierDad, child);
    link(mum, child);
    // Lea has one natural father and one natural mother, so she must not be found although she
    // shares both with Hal.
    FTPerson* fine = person("Lea Ives", F());
    link(earlierDad, fine);
    link(mum, fine);

    QString report;
    const QList<FTPerson*> found = moc->findChildrenWithMultipleNaturalParents(&report, true);
    EXPECT_EQ(found, QList<FTPerson*> { child });
    EXPECT_EQ(messages(), QStringList { "Hal Ives has 2 natural fathers." });
    // The report says "had" and names the fathers, where the alert says "has" and gives only their
    // number. Ira is listed first although his number is higher.
    EXPECT_EQ(report, "\nHal Ives, ID = 20 had 2 natural fathers. Natural fathers = Ira Ives, Jon Ives");

    // The result counts converted links, not children: two fathers, one kept, so 1.
    EXPECT_EQ(moc->convertMultipleNaturalParentsIntoStepRels(found), 1);
    EXPECT_EQ(toEarlier->intPcRelType(), FTPcRel::kNatural) << "the lowest number keeps the natural link";
    EXPECT_EQ(toLater->intPcRelType(), FTPcRel::kStep);
    // Searching again finds nobody, since a step link does not count as natural.
    EXPECT_TRUE(moc->findChildrenWithMultipleNaturalParents(nullptr, false).isEmpty());
}

TEST_F(RelationshipValidation, AChildWithThreeNaturalMothersIsListedOnceAndConvertedOnce)
{
    FTPerson* child = person("Mia Judd", F());
    QList<FTPcRel*> links;
    for (int i = 0; i < 3; ++i)
        links << link(person(QStringLiteral("Mum %1").arg(i), F()), child);
    // Another child that shares the number must not be counted with her.
    FTPerson* other = person("Ned Judd", M());
    // With equal numbers, grouping links by the child's number would merge the two children and
    // give four mothers.
    other->setNumericId(child->numericId());
    link(person("Other Mum", F()), other);

    QString report;
    const QList<FTPerson*> found = moc->findChildrenWithMultipleNaturalParents(&report, true);
    EXPECT_EQ(found, QList<FTPerson*> { child });
    EXPECT_EQ(messages(), QStringList { "Mia Judd has 3 natural mothers." }) << "once, as her report line says";
    EXPECT_EQ(report.count('\n'), 1) << "one line, when the second mother is found";
    EXPECT_TRUE(report.contains(QStringLiteral(", ID = %1 had 3 natural mothers.").arg(child->numericId()))) << report.toStdString();
    // Three mothers less the one who keeps her link makes two conversions for a single child.
    EXPECT_EQ(moc->convertMultipleNaturalParentsIntoStepRels(found), 2);
    EXPECT_EQ(links[0]->intPcRelType(), FTPcRel::kNatural);
    EXPECT_EQ(links[1]->intPcRelType(), FTPcRel::kStep);
    EXPECT_EQ(links[2]->intPcRelType(), FTPcRel::kStep);
}

// Two natural parents at most, whatever their sexes: a parent of unknown sex is no second father or mother, but a
// third parent of any sex is found and, the lowest numbers keeping their links, made a step parent.
TEST_F(RelationshipValidation, AThirdNaturalParentOfAnySexIsFoundAndTurnedIntoAStepParent)
{
    const struct {
        QStringList sexes; // of the parents, numbered in this order
        int extra; // the natural links found one too many, and converted: the last ones
    } cases[] = {
        { { "", F(), M() }, 1 },
        { { M(), F(), "" }, 1 },
        { { "", "", "" }, 1 },
        { { "", "", F(), M() }, 2 },
        { { "", F() }, 0 },
        { { "", "" }, 0 },
        { { M(), "" }, 0 },
    };
    // Numbers rise through all the rows because they share one database: the first child is 101
    // and its parents are 102 to 104, in the order of the sexes listed.
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sexes.join('/').toStdString());
        prompts.clear();
        FTPerson* child = person("Bert Hay", M());
        child->setNumericId(++id);
        QList<FTPcRel*> links;
        for (const QString& sex : c.sexes) {
            FTPerson* parent = person("Robin Hay", sex);
            parent->setNumericId(++id);
            links << link(parent, child);
        }
        QString report;
        const QList<FTPerson*> found = moc->findChildrenWithMultipleNaturalParents(&report, true);
        // Children of earlier rows are still in the database, but they have been converted or
        // never had too many parents, so only the current child may turn up.
        EXPECT_EQ(found, c.extra == 0 ? QList<FTPerson*>() : QList<FTPerson*> { child }) << "each child once";
        if (c.extra == 0) {
            EXPECT_TRUE(report.isEmpty());
            continue;
        }
        // One alert for the child, with the count its report line gives.
        EXPECT_EQ(messages(), QStringList { QStringLiteral("Bert Hay has %1 natural parents.").arg(c.sexes.size()) });
        EXPECT_TRUE(report.contains(QStringLiteral("Bert Hay, ID = %1 had %2 natural parents.")
                                        .arg(child->numericId())
                                        .arg(c.sexes.size())))
            << report.toStdString();
        EXPECT_EQ(moc->convertMultipleNaturalParentsIntoStepRels(found), c.extra);
        // The first two parents have the lowest numbers and stay natural whatever their sex. With
        // unknown, unknown, female, male, the last two become step parents.
        for (qsizetype i = 0; i < links.size(); ++i)
            EXPECT_EQ(links[i]->intPcRelType(), i < 2 ? FTPcRel::kNatural : FTPcRel::kStep) << i;
        EXPECT_TRUE(moc->findChildrenWithMultipleNaturalParents(nullptr, false).isEmpty());
    }
}

TEST_F(RelationshipValidation, ACycleOfThreeIsReportedOnce)
{
    FTPerson* a = person("Ava", F());
    FTPerson* b = person("Bo", M());
    FTPerson* c = person("Cy", M());
    // Bo is Ava's parent and Cy is Bo's; the closing link makes Ava the parent of Cy, which
    // completes the ring.
    link(b, a);
    link(c, b);
    FTPcRel* closing = link(a, c);
    person("Dee", F()); // unrelated

    EXPECT_EQ(moc->recursionCheck(true), 1);
    EXPECT_EQ(messages(), QStringList { "Recursion found in the database between \n\nchild = Cy and \n\nparent = Ava." });
    // The search leaves bit 16 set on the link that closes the ring, the same link the alert
    // names.
    EXPECT_EQ(closing->flagBits() & 16, 16u);
    // A new search starts afresh.
    prompts.clear();
    // The ring is still counted when alerts are turned off.
    EXPECT_EQ(moc->recursionCheck(false), 1);
    EXPECT_TRUE(messages().isEmpty());

    // Through a step, adopted or foster link it is no cycle.
    for (int type : { FTPcRel::kStep, FTPcRel::kAdopted, FTPcRel::kFoster }) {
        // Changing one link's type is enough to break the ring, since the search follows natural
        // links only.
        closing->setPcRelType(type);
        EXPECT_EQ(moc->recursionCheck(true), 0) << type;
    }
}

TEST_F(RelationshipValidation, AParentWhoIsAlsoAGrandparentIsNoCycle)
{
    // Eve is Kit's mother and also the mother of Kit's father: odd, but no one is their own ancestor.
    FTPerson* kit = person("Kit", M());
    FTPerson* dad = person("Dad", M());
    FTPerson* eve = person("Eve", F());
    kit->setNumericId(1);
    dad->setNumericId(2);
    eve->setNumericId(3);
    link(dad, kit);
    link(eve, kit);
    // Eve can now be reached from Kit directly and through Dad. Meeting a person twice by separate
    // paths must not count as a cycle; only coming back to someone on the same path does.
    link(eve, dad);
    EXPECT_EQ(moc->recursionCheck(true), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(RelationshipValidation, AVeryLongLineOfAncestorsIsSearchedWithoutRunningOutOfStack)
{
    // Undo recording is off while 100,000 people and their links are made, so no undo steps pile
    // up for them; it is turned on again before the check.
    moc->undoManager()->disableUndoRegistration();
    FTPerson* first = person("Gen 0", M());
    FTPerson* previous = first;
    for (int i = 1; i < 100000; ++i) {
        FTPerson* next = person(QStringLiteral("Gen %1").arg(i), M());
        // Each new person is the parent of the one before, so the line grows towards older
        // generations. A search that called itself for each generation would go 100,000 calls
        // deep.
        link(next, previous);
        previous = next;
    }
    link(first, previous); // the oldest is made a child of the youngest
    moc->undoManager()->enableUndoRegistration();
    EXPECT_EQ(moc->recursionCheck(false), 1);
}

TEST_F(RelationshipValidation, NullifyBitFlagClearsOnlyThatBit)
{
    FTPerson* a = person("A");
    FTPerson* b = person("B");
    // The bits add up to 25, and taking away 16 leaves 9.
    a->setFlagBits(8 | 16 | 1);
    // This record does not have bit 16. Its value must stay 1, which flipping the bit instead of
    // clearing it would turn into 17.
    b->setFlagBits(1);
    FTMoc::nullifyBitFlag(16, { a, b });
    EXPECT_EQ(a->flagBits(), 9u);
    EXPECT_EQ(b->flagBits(), 1u);
}
