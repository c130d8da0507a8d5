#include "NamesOf.h"
#include "PeopleFixture.h"

#include "model/FTModelDefaults.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"

namespace {
QString nameOf(const ManagedObject* o)
{
    return o->valueForKey("name").toString();
}
}

TEST_F(PeopleFixture, FocalPersonOfAnEmptyDatabaseIsMadeOnce)
{
    // With nobody to choose, the first call makes a male person called "name" and shows one
    // message. The second call must return that same person without another message.
    FTPerson* focal = moc->focalPerson();
    ASSERT_TRUE(focal);
    EXPECT_EQ(focal->name(), "name");
    EXPECT_EQ(focal->gender(), M());
    EXPECT_EQ(messages(), QStringList { "Empty model" });
    EXPECT_EQ(moc->focalPerson(), focal);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(moc->selectedPerson(), focal);
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), focal);
    EXPECT_EQ(moc->modelName(), "Family");
}

TEST_F(PeopleFixture, FocalPersonDefaultsToTheLowestNumberWithAnAncestralView)
{
    FTPerson* first = person("Ann Smith");
    FTPerson* second = person("Bob Smith");
    // Null excludes nobody, so the first person made is returned; excluding her gives the next.
    EXPECT_EQ(moc->firstPersonInDatabaseWhoIsNot(nullptr), first);
    EXPECT_EQ(moc->firstPersonInDatabaseWhoIsNot(first), second);
    EXPECT_EQ(moc->focalPerson(), first);
    EXPECT_TRUE(messages().isEmpty());
    // Choosing the focal person also created this view, rooted at that person and named after her.
    ASSERT_TRUE(moc->projectView());
    EXPECT_EQ(moc->projectView()->rootPersonInAncestralView(), first);
    EXPECT_EQ(moc->projectView()->name(), "Ann Smith's ancestors");
    moc->setSelectedPerson(second);
    EXPECT_EQ(moc->selectedPerson(), second);
    // The count is still two: with people present, no placeholder person is added.
    EXPECT_EQ(moc->fetchAllForEntity("Person").size(), 2);

    moc->deleteObject(second);
    EXPECT_EQ(moc->firstPersonInDatabaseWhoIsNot(first), nullptr);
}

TEST_F(PeopleFixture, WordSearchesMatchTheStartOfAnyWordOfTheName)
{
    // "Bjorn Asmith" holds both "jo" and "sm", but inside words, so "jo sm" must not find him. The
    // other names cover a comma, brackets, an accent and an underscore as a word break.
    for (const char* n :
        { "Smith, John", "John (Jo) Smith", "Bjorn Asmith", "Escort Lee", "Ann Court", "Zoë Smart", "Mary_Jones" })
        person(QString::fromUtf8(n));
    person("Peter Piper")->setTitle("Court jester");
    struct Case {
        const char* text;
        QStringList found;
    } cases[] = {
        { "jo sm", { "John (Jo) Smith", "Smith, John" } },
        { "sm  jo", { "John (Jo) Smith", "Smith, John" } },
        { "court", { "Ann Court" } },
        { "zoe", { "Zoë Smart" } },
        { "jones", { "Mary_Jones" } },
        { "", {} },
    };
    // Each typed word has to begin some word of the name, in either order, and case, accents and
    // doubled spaces make no difference. Empty text finds nobody.
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(moc->findObjectName(QString::fromUtf8(c.text), "Person"), nameOf), c.found) << c.text;
    // Peter Piper's title begins with "Court", yet the table's search missed him; with this
    // setting on, titles are searched too.
    defaults().setBool("includeTitlesInSearch", true);
    EXPECT_EQ(namesOf(moc->findObjectName("court", "Person"), nameOf), (QStringList { "Ann Court", "Peter Piper" }));
    moc->insertObject<FTSource>()->setValueForKey("name", "x"); // sources have no name: nothing matches
    EXPECT_TRUE(moc->findObjectName("court", "Source").isEmpty());
}

TEST_F(PeopleFixture, NamePatternsUseWildcards)
{
    FTPerson* john = person("John Smith");
    year(john, "birth", 1900);
    person("Jon Smyth");
    person("Joan Smith");
    QStringList found;
    // "?" stands for exactly one character, so "Jon" fails while "John" and "Joan" pass. Joan was
    // added last but comes first, and years are shown just for the person who has one.
    for (const FTPerson* p : moc->findPeopleWithName("jo?n sm*"))
        found << p->nameWithBirthAndDeathYears();
    EXPECT_EQ(found, (QStringList { "Joan Smith", "John Smith (1900 - )" }));
    EXPECT_TRUE(moc->findPeopleWithName("").isEmpty());
}

TEST_F(PeopleFixture, UsualGenderOfAFirstName)
{
    person("Leslie Brown", M());
    person("Leslie Green", M());
    person("Leslie_White", F());
    // Leslieann is a different first name. If she counted for Leslie, the score would be two
    // against two and no gender would come back.
    person("Leslieann Grey", F());
    QString first;
    EXPECT_EQ(moc->genderForName("leslie smith", &first), M());
    EXPECT_EQ(first, "Leslie");
    // This makes it two men and two women.
    person("Leslie Black", F());
    EXPECT_TRUE(moc->genderForName("Leslie Smith").isNull()) << "a tie";
    // The variable still holds "Leslie" from the earlier call, and this one has to clear it.
    EXPECT_TRUE(moc->genderForName("L Smith", &first).isNull());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(moc->genderForName("Nobody Here").isNull());

    person("Hilary Jones", F());
    // The gender entered agrees with the usual one, so no question is asked.
    EXPECT_EQ(moc->confirmGender("Hilary Smith", F()), F());
    EXPECT_TRUE(messages().isEmpty());
    // Answers are button positions: 0 is Male, 1 Female and 2 Cancel, which returns a null gender.
    prompts.answer(0);
    EXPECT_EQ(moc->confirmGender("Hilary Smith", M()), M());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "Please confirm Hilary Smith's gender");
    EXPECT_EQ(prompts.records[0].info, "You entered \"Male\" but \"Hilary\" is usually \"Female\"");
    EXPECT_EQ(prompts.records[0].buttons, (QStringList { "Male", "Female", "Cancel" }));
    prompts.answer(2);
    EXPECT_TRUE(moc->confirmGender("Hilary Smith", M()).isNull());
    prompts.answer(1);
    EXPECT_EQ(moc->confirmGender("Hilary Smith", ""), F());
    EXPECT_EQ(prompts.records.last().info, "You entered \"Unknown\" but \"Hilary\" is usually \"Female\"");
}

TEST_F(PeopleFixture, SourceTypesAndMatchingSources)
{
    FTSource* census = moc->insertObject<FTSource>();
    census->setType("Census");
    FTSource* diary = moc->insertObject<FTSource>();
    diary->setType("diary");
    diary->setTitle("Diary of Ann");
    const QStringList types = moc->sourceTypes();
    EXPECT_EQ(types.size(), 20);
    EXPECT_EQ(types.count("Census"), 1);
    EXPECT_TRUE(types.contains("diary"));
    EXPECT_FALSE(types.contains(LocalizedString("FTMocSrcTypArray9")));
    // The comparison ignores case, so the lower-case "diary" has its place among the capitalised
    // types.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));

    auto other = newDatabase("Other.RezUdu");
    FTSource* theirs = other->insertObject<FTSource>();
    theirs->setType("diary");
    theirs->setTitle("Diary of Ann");
    theirs->setNumericId(99);
    FTSource* unmatched = other->insertObject<FTSource>();
    unmatched->setTitle("Letters");
    // Keys are the addresses of the other database's sources and values are this database's
    // records. "Letters" has no counterpart and so gets no entry.
    const QHash<QString, FTSource*> matches = moc->findMatchingSources({ theirs, unmatched });
    EXPECT_EQ(matches.size(), 1);
    EXPECT_EQ(matches.value(theirs->objectURI()), diary);
}
