// Pruning minor family groups: the grouping, the rows of the minor groups, the focal person's group, the search in
// the main family, and deleting people with the backup offered before several.

#include "ToolsFixture.h"

#include "tools/MinorDynasties.h"

#include "shell/BackupPanel.h"

#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"

#include "platform/NotificationCenter.h"

#include <QFileInfo>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// The backup's save panel, answering the proposed path (or cancelling) and counting its runs.
struct ScriptedBackupPanel : BackupPanel {
    int runs = 0;
    bool cancel = false;
    QString run(const QString&, const QString&, const QString& folder, const QString& proposedName) override
    {
        // The run is counted before the cancel check, so a cancelled panel counts too. The
        // cancellation test relies on this when it expects two runs.
        ++runs;
        // An empty path stands for a cancelled panel. Otherwise the proposed folder and name are
        // accepted unchanged, so the backup lands where the caller suggested.
        return cancel ? QString() : folder + "/" + proposedName;
    }
};

QStringList rowTexts(const MinorDynasties& d)
{
    // Headers and separators carry no person, so their own text is used. The result has one entry
    // per row, which lets an index found here be passed to deleteSelectedPeople as a row number.
    QStringList out;
    for (const MinorDynasties::Row& row : d.rows())
        out << (row.person ? row.person->name() : row.text);
    return out;
}
}

class MinorDynastiesFixture : public ToolsFixture {
protected:
    // A couple with `children` children, all named after `family`.
    FTPerson* family(const QString& name, int children)
    {
        FTPerson* father = person("Father " + name);
        FTPerson* mother = father->addSpouse("Mother " + name, "F");
        // The group comes to `children` + 2 people: 3 gives 5, 1 gives 3 and 0 gives just the
        // couple. The group sizes expected in the tests rest on this sum.
        for (int i = 0; i < children; ++i) {
            FTPerson* child = father->addChild(QString("Child%1 %2").arg(i + 1).arg(name), "M", FTPcRel::kNatural);
            mother->attachChild(child, FTPcRel::kNatural, false, nullptr);
        }
        return father;
    }
    QString header(int number, int count) const
    {
        // Numbers start at 1 and the text must match the row exactly. The noun follows the count,
        // so header(2, 1) ends in "1 person" and header(1, 3) in "3 people", each inside the
        // brackets.
        return QString("------  %1 %2 (%3 %4 %5) ------")
            .arg(L("MinorDynNum"))
            .arg(number)
            .arg(L("contains"))
            .arg(count)
            .arg(count == 1 ? "person" : "people");
    }
};

TEST_F(MinorDynastiesFixture, TheLargestGroupIsMainAndTheOthersAreListedUnderHeaders)
{
    FTPerson* main = family("Main", 3);     // 5 people
    family("Small", 1);                     // 3 people
    person("Hermit Alone");                 // 1 person, no relatives
    moc->setFocalPerson(main);
    settle();
    MinorDynasties d(moc.get());
    d.loadDynasties();
    EXPECT_EQ(d.mainDynasty().size(), 5);
    // The larger minor group comes first. Within a group the rows run by given name, and an empty
    // row parts one group from the next, with none after the last.
    EXPECT_EQ(rowTexts(d), QStringList({header(1, 3), "Child1 Small", "Father Small", "Mother Small", "",
                                        header(2, 1), "Hermit Alone"}));
    // 3 + 1 people; the two headers and the separator are not counted.
    EXPECT_EQ(d.numOtherPeople(), 4);
    EXPECT_TRUE(prompts.records.isEmpty());

    // Everybody related: nothing listed.
    moc = newDatabase("Related.RezUdu");
    // The new database holds this one family of 4, so its only group is the main one.
    moc->setFocalPerson(family("All", 2));
    MinorDynasties related(moc.get());
    related.loadDynasties();
    EXPECT_TRUE(related.rows().isEmpty());
    EXPECT_EQ(related.numOtherPeople(), 0);
}

TEST_F(MinorDynastiesFixture, OfTwoEqualLargestGroupsOneIsListedAndTheFocalPersonsGroupNever)
{
    // Both families have 2 + 2 = 4 people, so size alone cannot decide which is main. The third is
    // a couple of 2.
    FTPerson* first = family("First", 2);
    FTPerson* second = family("Second", 2);
    FTPerson* minor = family("Minor", 0);
    moc->setFocalPerson(first);
    settle();
    MinorDynasties d(moc.get());
    d.loadDynasties();
    EXPECT_EQ(d.mainDynasty().size(), 4);
    EXPECT_EQ(d.mainDynasty().first(), first) << "the first group met stays main";
    EXPECT_TRUE(rowTexts(d).contains("Father Second"));

    // The focal person in a minor group: told, and the group not offered.
    moc->setFocalPerson(minor);
    // A new object is loaded after the focal person changes, so the grouping and the refusal are
    // worked out for the couple.
    MinorDynasties focal(moc.get());
    focal.loadDynasties();
    EXPECT_FALSE(rowTexts(focal).contains("Father Minor"));
    EXPECT_EQ(rowTexts(focal).first(), header(1, 4)) << "the other equal group";
    ASSERT_EQ(messages().size(), 1);
    // The message calls the couple group 2 because the equal group of 4 holds number 1. The single
    // multi-argument call fills all places at once, so a percent sign in a name could not be taken
    // for a later placeholder.
    EXPECT_EQ(messages()[0], QString("%1 2 %2 %3 %4 %5 %6 %7 %8")
                                 .arg(L("MinorDynNum"), L("UnableToPruneFocal1"), minor->nameWithBirthAndDeathYears(),
                                      L("UnableToPruneFocal2"), "Father Minor", L("ConjunctiveAnd"), L("his"),
                                      L("UnableToPruneFocal3")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    (void)second;
}

TEST_F(MinorDynastiesFixture, SearchingTheMainFamilyByWordBeginnings)
{
    FTPerson* main = family("Main", 0);
    main->addChild("Anna Maria Smith", "F", FTPcRel::kNatural);
    main->addChild("Joanna (Annie) Smith", "F", FTPcRel::kNatural);
    main->addChild("Maria_Anna Jones", "F", FTPcRel::kNatural);
    moc->setFocalPerson(main);
    MinorDynasties d(moc.get());
    // The search covers the main family, so the groups must be loaded before findPerson is called.
    // That family has 5 people here: the couple and three added children, which is also what the
    // empty search returns.
    d.loadDynasties();
    QStringList found;
    // Surrounding spaces, letter case and word order do not matter, but both typed beginnings must
    // occur in the name. "Joanna (Annie) Smith" matches through Annie, since the bracket starts a
    // new word, while "Maria_Anna Jones" has nothing beginning with "smi".
    for (const FTPerson* p : d.findPerson("  smi ann "))
        found << p->name();
    EXPECT_THAT(found, ElementsAre("Anna Maria Smith", "Joanna (Annie) Smith"));
    EXPECT_TRUE(d.findPerson("oanna").isEmpty()) << "inside a word";
    // The underscore parts words as well, so Anna is found in "Maria_Anna".
    EXPECT_EQ(d.findPerson("jones ANNA").size(), 1);
    EXPECT_EQ(d.findPerson("").size(), 5);
}

// Prune's finder parts words as every other finder does, and its lists sort names as every other list does:
// accented names among the others.
TEST_F(MinorDynastiesFixture, OneWayFinderWordsAndNameOrder)
{
    FTPerson* main = family("Main", 0);
    for (const char* name : {"Mary O'Brien", "Anne Hart-Davis", "Zoë Adams", "Émile Zola", "Albert (Bertie) Wells"})
        main->addChild(QString::fromUtf8(name), "M", FTPcRel::kNatural);
    // This couple is unrelated to the main family, so it forms the minor group whose row order is
    // checked at the end.
    FTPerson* fred = person("Fred Brun");
    fred->addSpouse(QString::fromUtf8("Édith Brun"), "F");
    moc->setFocalPerson(main);
    MinorDynasties d(moc.get());
    d.loadDynasties();
    const auto found = [&d](const char* typed) {
        QStringList names;
        for (const FTPerson* p : d.findPerson(QString::fromUtf8(typed)))
            names << p->name();
        return names;
    };
    EXPECT_THAT(found("brien"), ElementsAre("Mary O'Brien"));
    EXPECT_THAT(found("davis"), ElementsAre("Anne Hart-Davis"));
    EXPECT_THAT(found("BERT"), ElementsAre("Albert (Bertie) Wells"));
    EXPECT_TRUE(found("rien").isEmpty()) << "inside a word";
    // Zoë is found through her family name but still comes last, because the order goes by "Zoë"
    // and not by "Adams".
    EXPECT_THAT(found("a"), ElementsAre("Albert (Bertie) Wells", "Anne Hart-Davis", QString::fromUtf8("Zoë Adams")))
        << "by given names";
    QStringList given;
    for (const FTPerson* p : d.findPerson(""))
        given << p->givenNames();
    // É sorts with E, which puts Émile right before Father. Ordering by raw character codes would
    // put him after Zoë.
    EXPECT_EQ(given.indexOf(QString::fromUtf8("Émile")), given.indexOf("Father") - 1)
        << given.join(", ").toStdString();
    // The header row is skipped, leaving the two people.
    EXPECT_THAT(rowTexts(d).mid(1), ElementsAre(QString::fromUtf8("Édith Brun"), "Fred Brun"));
}

TEST_F(MinorDynastiesFixture, DeletingOnePersonAsksNoBackupAndSeveralOfferOne)
{
    FTPerson* main = family("Main", 3);
    family("Small", 1);
    person("Hermit Alone");
    moc->setFocalPerson(main);
    settle();
    const QString path = moc->path();
    MinorDynasties d(moc.get());
    d.loadDynasties();
    ScriptedBackupPanel panel;
    QStringList announced;
    // The callback reads the name through the object pointer, so the notice must arrive while the
    // person still exists. It also holds a reference to the local list, so the observer has to be
    // removed before this test returns.
    NotificationCenter::defaultCenter().addObserver("PersonToBeDeleted", nullptr, [&announced](const Notification& n) {
        announced << static_cast<const FTPerson*>(n.object)->name();
    }, this);

    // The rows are: 0 header, 1 to 3 the Small family, 4 separator, 5 header, 6 Hermit Alone.
    d.deleteSelectedPeople({0, 4}, path, &panel);
    EXPECT_THAT(messages(), ElementsAre(L("NoOneToDelete"))) << "a header and a separator are nobody";
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    prompts.clear();
    const int hermit = int(rowTexts(d).indexOf("Hermit Alone"));
    EXPECT_EQ(d.deleteSelectedPeople({hermit}, path, &panel), 1);
    EXPECT_EQ(panel.runs, 0) << "one person: no backup";
    EXPECT_THAT(announced, ElementsAre("Hermit Alone"));
    EXPECT_EQ(messages().last(), "1 person was deleted.");
    // The rows are rebuilt after a deletion, so earlier row numbers may no longer hold. What
    // remains is the header at 0 and the Small family at 1 to 3.
    EXPECT_FALSE(rowTexts(d).contains("Hermit Alone")) << "grouped again";

    // Several: the backup is offered, then they go, as one undo step.
    EXPECT_EQ(d.deleteSelectedPeople({1, 2}, {}, &panel), 0);
    EXPECT_EQ(messages().last(), L("NoCurrentDoc"));
    announced.clear();
    prompts.clear();
    // The header at row 0 is selected too but ignored, so four rows give three deletions.
    EXPECT_EQ(d.deleteSelectedPeople({0, 1, 2, 3}, path, &panel), 3);
    EXPECT_EQ(panel.runs, 1);
    EXPECT_EQ(QDir(dataFolder() + "/Backups").entryList(QDir::Files).size(), 1);
    EXPECT_THAT(announced, ElementsAre("Child1 Small", "Father Small", "Mother Small"));
    EXPECT_EQ(messages().last(), "3 people were deleted.");
    EXPECT_TRUE(d.rows().isEmpty());
    // The deletion is already saved when the call returns, yet it can still be undone.
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_EQ(moc->undoManager()->undoActionName(), L("Prune"));
    undo();
    // 5 in the main family plus the 3 restored. Hermit Alone stays deleted, as that was an earlier
    // step of its own.
    EXPECT_EQ(moc->count<FTPerson>(), 8) << "the three back in one step";
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

// Cancel in the backup's panel deletes nobody unless the user then chooses to delete without a backup.
TEST_F(MinorDynastiesFixture, CancelledBackupDeletesNothingUnlessTheUserDeletesWithoutOne)
{
    // 5 people here and 3 in the minor group make the 8 counted below.
    moc->setFocalPerson(family("Main", 3));
    family("Small", 1);
    settle();
    MinorDynasties d(moc.get());
    d.loadDynasties();
    ScriptedBackupPanel panel;
    panel.cancel = true;
    // The answers are button positions, Yes being 0 and No being 1. No has to come first: it
    // deletes nobody, so the same rows are still there for the second round.
    for (const int answer : { 1, 0 }) { // "No", then "Yes"
        SCOPED_TRACE(answer);
        prompts.clear();
        prompts.answer(answer);
        EXPECT_EQ(d.deleteSelectedPeople({ 1, 2, 3 }, moc->path(), &panel), answer == 0 ? 3 : 0);
        // A refusal ends with the question alone, while Yes adds the message telling how many were
        // deleted.
        ASSERT_EQ(prompts.records.size(), answer == 0 ? 2 : 1) << "the question, then the count";
        EXPECT_EQ(prompts.records[0].text, "No backup was made. Delete 3 people without a backup?");
        EXPECT_EQ(prompts.records[0].buttons, QStringList({ L("Yes"), L("No") }));
        EXPECT_EQ(prompts.records[0].defaultButton, 1) << "Return must not delete";
        EXPECT_EQ(moc->count<FTPerson>(), answer == 0 ? 5 : 8);
        EXPECT_FALSE(moc->hasChanges());
    }
    // The panel ran once in each round, and being cancelled both times it left no backup file,
    // even when the people were deleted.
    EXPECT_EQ(panel.runs, 2);
    EXPECT_TRUE(QDir(dataFolder() + "/Backups").entryList(QDir::Files).isEmpty());
}
