// The family names editor's work: the family names, the people who hold one, renaming person by person and
// writing every family name capitalised or in capitals.

#include "NamesOf.h"
#include "ToolsFixture.h"

#include "tools/FamilyNamesEditing.h"

#include "model/FamilyNames.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FamilyNamesFixture : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        // The names exactly as written; the program's default (family names in capitals) is back for the tests.
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        for (const char* name : {"John Smith", "Mary SMITH", "Anne McDONALD", "Ann O'Brien", "Jean de la Fontaine",
                                 "Tom Smith Jr", "Cher", "Eve Hart-Davis"})
            people << person(QString::fromUtf8(name));
        UserDefaults::standard().setBool("uppercaseFamilyName", true);
        settle();
    }
    QStringList names() const
    {
        QStringList out;
        for (const FTPerson* p : people)
            out << p->name();
        return out;
    }
    QList<FTPerson*> people;
};

TEST_F(FamilyNamesFixture, ListsFamilyNamesAndThePeopleWhoHoldOne)
{
    FamilyNamesEditing editing(moc.get());
    // Mary's SMITH is one family with John's and Tom's Smith, shown as most of them write it.
    EXPECT_EQ(editing.familyNames(), QStringList({"de la Fontaine", "Hart-Davis", "McDONALD", "O'Brien", "Smith"}));
    EXPECT_EQ(FamilyNamesEditing::filtered(editing.familyNames(), "mi"), QStringList({"Smith"}));
    EXPECT_EQ(namesOf(editing.peopleWithFamilyName("SMITH")), QStringList({"John Smith", "Mary SMITH", "Tom Smith Jr"}))
        << "case ignored";
    EXPECT_EQ(editing.peopleWithFamilyName("Smith"), editing.peopleWithFamilyName("SMITH"));
    EXPECT_EQ(editing.peopleWithFamilyName("").size(), people.size());
}

TEST_F(FamilyNamesFixture, RenamingAsksPersonByPersonAndStoresTheNameAsTyped)
{
    FamilyNamesEditing editing(moc.get());
    const QList<FTPerson*> smiths = editing.peopleWithFamilyName("Smith");

    EXPECT_EQ(editing.changeFamilyNamesFrom("Smith", " Smith ", smiths), 0);
    EXPECT_EQ(editing.changeFamilyNamesFrom("", "Smyth", smiths), 0);
    EXPECT_THAT(messages(), IsEmpty());

    // Everybody the entry lists is asked, Mary, who writes it SMITH, too; she says No. Tom's suffix stays.
    prompts.clear();
    prompts.answer(0);
    prompts.answer(1);
    EXPECT_EQ(editing.changeFamilyNamesFrom("Smith", " Smyth", smiths), 2);
    EXPECT_THAT(messages(),
        ElementsAre(QString("%1\n\nJohn Smith\n\n%2\n\nJohn Smyth\n").arg(L("Change"), L("ConjunctiveTo")),
            QString("%1\n\nMary SMITH\n\n%2\n\nMary Smyth\n").arg(L("Change"), L("ConjunctiveTo")),
            QString("%1\n\nTom Smith Jr\n\n%2\n\nTom Smyth Jr\n").arg(L("Change"), L("ConjunctiveTo"))));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({L("Yes"), L("No")}));
    EXPECT_EQ(people[0]->name(), "John Smyth") << "not in capitals";
    EXPECT_EQ(people[5]->name(), "Tom Smyth Jr");
    EXPECT_TRUE(UserDefaults::standard().boolForKey("uppercaseFamilyName")) << "the default is back";
    EXPECT_FALSE(moc->hasChanges());

    prompts.answer(1);
    EXPECT_EQ(editing.changeFamilyNamesFrom("SMITH", "Smythe", editing.peopleWithFamilyName("SMITH")), 0);
    EXPECT_EQ(people[1]->name(), "Mary SMITH");

    undo();
    EXPECT_EQ(people[0]->name(), "John Smith");
}

// A family name of several words, as the list shows it, is renamed as typed: to another of several words, or to
// one of one word, and back. The family name is then what was typed, whole, whatever its first word (no particle
// in "Saint John", "Hart Davis" or "de Souza e Silva" tells the rule of a typed name to keep it), and the given
// names stay. The import joins the words of a family name with a no-break space: Rose's "St.\u00a0John" reads as
// Anne's typed "St. John", is one entry with it, and is renamed with it. So is Eli's, typed with family names in
// capitals (the program's default) and stored "St. JOHN": the people an entry lists are the people its rename
// reaches, and one entry of the list holds them all.
TEST_F(FamilyNamesFixture, FamilyNameOfSeveralWords)
{
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    people << person("Jan van der Berg") << person("Piet van der Berg Sr") << person("Anne St. John", "F")
           << person("Maria Souza", "F") << person(QStringLiteral("Rose St.\u00a0John"), "F");
    people.last()->setFamilyName(QStringLiteral("St.\u00a0John"));
    people.last()->setGivenNames("Rose");
    UserDefaults::standard().setBool("uppercaseFamilyName", true);
    // Typed with family names in capitals, as the program starts: stored "St. JOHN", of the same family.
    people << person("Eli St. John");
    ASSERT_EQ(people.last()->name(), "Eli St. JOHN");
    struct Held {
        QString name, family, given;
    };
    const auto held = [this] {
        QList<Held> out;
        for (const FTPerson* p : people)
            out << Held { p->name(), FamilyNames::listedUnder(*p), p->givenNames() };
        return out;
    };
    QList<Held> expected = held();
    FamilyNamesEditing editing(moc.get());
    ASSERT_TRUE(editing.familyNames().contains("van der Berg"));
    ASSERT_EQ(editing.familyNames().filter("St.", Qt::CaseSensitive), QStringList({"St. John"}))
        << "one entry for all three: not \"St. JOHN\" apart";
    const struct {
        const char* from;
        const char* to;
        std::vector<std::pair<int, const char*>> renamed; // the people renamed, and their names afterwards
    } rows[] = {
        { "van der Berg", "van den Berg", { { 8, "Jan van den Berg" }, { 9, "Piet van den Berg Sr" } } },
        { "de la Fontaine", "De La Fontaine", { { 4, "Jean De La Fontaine" } } },
        { "van den Berg", "Berg", { { 8, "Jan Berg" }, { 9, "Piet Berg Sr" } } },
        { "Berg", "ter Berg", { { 8, "Jan ter Berg" }, { 9, "Piet ter Berg Sr" } } },
        { "St. John", "Saint John",
            { { 10, "Anne Saint John" }, { 12, "Rose Saint John" }, { 13, "Eli Saint John" } } },
        { "Hart-Davis", "Hart Davis", { { 7, "Eve Hart Davis" } } },
        { "O'Brien", "O Briain", { { 3, "Ann O Briain" } } },
        { "Souza", "de Souza e Silva", { { 11, "Maria de Souza e Silva" } } },
        { "de Souza e Silva", "de Sousa e Silva", { { 11, "Maria de Sousa e Silva" } } },
        { "Saint John", "St. John", { { 10, "Anne St. John" }, { 12, "Rose St. John" }, { 13, "Eli St. John" } } },
        { "St. John", "St. JOHN", { { 10, "Anne St. JOHN" }, { 12, "Rose St. JOHN" }, { 13, "Eli St. JOHN" } } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.to);
        prompts.clear();
        const QList<FTPerson*> holders = editing.peopleWithFamilyName(row.from);
        ASSERT_EQ(holders.size(), qsizetype(row.renamed.size()));
        EXPECT_EQ(editing.changeFamilyNamesFrom(row.from, row.to, holders), int(holders.size()));
        EXPECT_EQ(prompts.records.size(), holders.size()) << "one question a person, and no refusal";
        for (const auto& [who, name] : row.renamed)
            expected[who] = Held { name, row.to, expected[who].given };
        const QList<Held> now = held();
        for (qsizetype i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(expected[i].name.toStdString());
            EXPECT_EQ(now[i].name, expected[i].name);
            EXPECT_EQ(now[i].family, expected[i].family);
            EXPECT_EQ(now[i].given, expected[i].given);
        }
        EXPECT_TRUE(editing.familyNames().contains(row.to));
    }
    // As stored: another opening of the file reads the same family names.
    ASSERT_TRUE(moc->saveMoc());
    std::unique_ptr<FTMoc> again = FTMoc::initForReadingStoreURL(moc->databaseURL());
    ASSERT_NE(again, nullptr);
    for (const auto& [name, family] : { std::pair("Eve Hart Davis", "Hart Davis"),
             std::pair("Ann O Briain", "O Briain"), std::pair("Maria de Sousa e Silva", "de Sousa e Silva") }) {
        const QString whole = QString::fromUtf8(name);
        const FTPerson* p = again->fetchFirst<FTPerson>([&whole](const FTPerson* q) { return q->name() == whole; });
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->familyName(), family);
    }
}

TEST_F(FamilyNamesFixture, ConvertingEveryFamilyNameLeavesOddNamesAloneAndListsThem)
{
    FamilyNamesEditing editing(moc.get());
    prompts.answer(1);
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase), -1) << "cancelled";
    EXPECT_THAT(messages(), ElementsAre(L("Capitalize")));

    prompts.clear();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase), 5);
    EXPECT_EQ(names(), QStringList({"John SMITH", "Mary SMITH", "Anne MCDONALD", "Ann O'BRIEN", "Jean de la FONTAINE",
                                    "Tom SMITH Jr", "Cher", "Eve Hart-Davis"}));
    // A hyphen leaves the capitals to the user: listed.
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_EQ(prompts.records[1].text, "5 names were changed.");
    EXPECT_EQ(prompts.records[2].kind, ScriptedPrompts::ShowMe);
    EXPECT_TRUE(prompts.records[2].info.endsWith(L("NamesIgnored") + "\n\n  Hart-Davis\n"))
        << prompts.records[2].info.toStdString();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("uppercaseFamilyName"));

    // A second time nobody changes.
    prompts.clear();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase), 0);
    EXPECT_EQ(prompts.records[1].text, "0 names were changed.");

    prompts.clear();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 6);
    EXPECT_EQ(names(), QStringList({"John Smith", "Mary Smith", "Anne McDonald", "Ann O'Brien", "Jean de la Fontaine",
                                    "Tom Smith Jr", "Cher", "Eve Hart-Davis"}));
    EXPECT_EQ(prompts.records[0].text, L("Decapitalize"));

    undo();
    EXPECT_EQ(names().mid(0, 4), QStringList({"John SMITH", "Mary SMITH", "Anne MCDONALD", "Ann O'BRIEN"}));
}

// A family name that stands first, as a GEDCOM "/Kovacs/ Janos" gives it, is rewritten where it stands by every
// conversion and by renaming, and stays the name the person is filed under: the name's last word does not take
// its place, and the given names stay.
TEST_F(FamilyNamesFixture, AFamilyNameThatStandsFirstStaysTheFamilyName)
{
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    FTPerson* janos = person("Kovacs Janos");
    janos->setFamilyName("Kovacs");
    janos->setGivenNames("Janos");
    UserDefaults::standard().setBool("uppercaseFamilyName", true);
    settle();
    FamilyNamesEditing editing(moc.get());
    const auto filed = [&] {
        return QStringList({janos->name(), janos->familyName(), janos->givenNames()});
    };

    editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase);
    EXPECT_EQ(filed(), QStringList({"KOVACS Janos", "KOVACS", "Janos"}));
    editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised);
    EXPECT_EQ(filed(), QStringList({"Kovacs Janos", "Kovacs", "Janos"}));
    EXPECT_EQ(editing.changeFamilyNamesFrom("Kovacs", "Kovach", editing.peopleWithFamilyName("Kovacs")), 1);
    EXPECT_EQ(filed(), QStringList({"Kovach Janos", "Kovach", "Janos"}));
    EXPECT_TRUE(editing.peopleWithFamilyName("Janos").isEmpty());
}

// Capitalising: a name written all in capitals or all in small letters gets the capitals its letters decide (Mc,
// O'); one written in mixed case was written so by someone who knew, and a hyphen or another apostrophe leaves
// the capitals to the user.
TEST(CapitaliseKeepsMixedCase, OnlyNamesOfOneCaseAreCapitalisedAndOnlyAfterMcAndO)
{
    const struct {
        const char* written;
        const char* capitalised; // null: listed, not changed
    } cases[] = {
        {"SMITH", "Smith"}, {"smith", "Smith"}, {"Smith", "Smith"}, {"ÅSTRÖM", "Åström"},
        {"Macaluso", "Macaluso"}, {"MACALUSO", "Macaluso"}, {"macaluso", "Macaluso"},
        {"Maciejewski", "Maciejewski"}, {"MACIEJEWSKI", "Maciejewski"}, {"Macomber", "Macomber"},
        {"MACOMBER", "Macomber"}, {"FitzGerald", "FitzGerald"}, {"DeVries", "DeVries"},
        {"MacLachlan", "MacLachlan"}, {"MACLACHLAN", "Maclachlan"}, {"Mackay", "Mackay"},
        {"McDonald", "McDonald"}, {"McDONALD", "McDONALD"}, {"MCDONALD", "McDonald"}, {"mckee", "McKee"},
        {"MC", "MC"}, {"MCX", "MCX"}, {"MCKEE", "McKee"}, {"XIII", "XIII"}, {"III", "III"}, {"iii", "Iii"},
        {"DDU", "Ddu"}, {"MILLS", "Mills"},
        {"O'Brien", "O'Brien"}, {"O'BRIEN", "O'Brien"}, {"o'brien", "O'Brien"}, {"O\u2019NEILL", "O\u2019Neill"},
        {"d'Arcy", nullptr}, {"D'ARCY", nullptr}, {"d'Este", nullptr}, {"O'", nullptr}, {"Hart-Davis", nullptr},
        {"SMITH-JONES", nullptr}, {"O'Brien-Smith", nullptr}, {"Smith Jr", nullptr},
    };
    for (const auto& c : cases) {
        const QString got = FamilyNames::capitalised(QString::fromUtf8(c.written));
        if (c.capitalised)
            EXPECT_EQ(got, QString::fromUtf8(c.capitalised)) << c.written;
        else
            EXPECT_TRUE(got.isNull()) << c.written << " -> " << got.toStdString();
    }
}

TEST_F(FamilyNamesFixture, CapitaliseKeepsMixedCaseAndListsNamesWithAHyphenOrApostrophe)
{
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    for (const char* name : {"Rose MACALUSO", "Ugo Macaluso", "Ann FitzGerald", "Jean d'Arcy", "Luc D'ESTE",
                             "Piotr maciejewski"})
        people << person(QString::fromUtf8(name));
    UserDefaults::standard().setBool("uppercaseFamilyName", true);
    settle();
    FamilyNamesEditing editing(moc.get());
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 3);
    EXPECT_EQ(names(), QStringList({"John Smith", "Mary Smith", "Anne McDONALD", "Ann O'Brien", "Jean de la Fontaine",
                           "Tom Smith Jr", "Cher", "Eve Hart-Davis", "Rose Macaluso", "Ugo Macaluso",
                           "Ann FitzGerald", "Jean d'Arcy", "Luc D'ESTE", "Piotr Maciejewski"}));
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_EQ(prompts.records[1].text, "3 names were changed.");
    EXPECT_TRUE(prompts.records[2].info.endsWith(
        L("NamesIgnored") + "\n\n  d'Arcy\n  D'ESTE\n  Hart-Davis\n"))
        << prompts.records[2].info.toStdString();
}

// One home for the family-name rules: the typing rule and All in Capitals write capitals on the same names, both
// conversions list the same names as left alone, and suffixes are known the same way wherever a name is read.
TEST(FamilyNameRules, OneWayTypingAndAllInCapitalsAgree)
{
    const struct {
        const char* family;
        const char* written; // what the typing rule and All in Capitals write
        bool listed;         // left alone and listed by both conversions
    } cases[] = {
        {"Smith", "SMITH", false}, {"O'Brien", "O'BRIEN", false}, {"o’brien", "O’BRIEN", false},
        {"Åström", "ÅSTRÖM", false},
        // A hyphen or an apostrophe but the Irish O': the capitals are the user's.
        {"Hart-Davis", "Hart-Davis", true}, {"d’Arcy", "d’Arcy", true}, {"D'ESTE", "D'ESTE", true},
        {"Smith-Jones", "Smith-Jones", true}, {"O'Brien-Smith", "O'Brien-Smith", true},
        // Not names capitals apply to: as written, not listed.
        {"\"Alix\"", "\"Alix\"", false}, {"(Albert)", "(Albert)", false}, {"Smith?", "Smith?", false},
        {"O'", "O'", false}, {"-Dandridge", "-Dandridge", false}, {"1850", "1850", false},
    };
    for (const auto& c : cases) {
        const QString family = QString::fromUtf8(c.family);
        const QString written = QString::fromUtf8(c.written);
        EXPECT_EQ(FamilyNames::uppercaseFamilyName("Ann " + family), "Ann " + written) << c.family;
        const QString upper = FamilyNamesEditing::converted(family, FamilyNamesEditing::Uppercase);
        EXPECT_EQ(upper.isNull(), c.listed) << c.family;
        if (!c.listed)
            EXPECT_EQ(upper, written) << c.family;
        EXPECT_EQ(FamilyNamesEditing::converted(family, FamilyNamesEditing::Capitalised).isNull(), c.listed)
            << c.family;
    }
    const struct {
        const char* typed;
        const char* written;
        const char* familyName;
    } names[] = {
        {"Tom Smith Jr.", "Tom SMITH Jr.", "Smith Jr."}, {"Henry Ford II", "Henry FORD II", "Ford II"},
        {"Louis XIV", "Louis XIV", "XIV"}, {"Jean de la Fontaine", "Jean de la FONTAINE", "de la Fontaine"},
        {"Cher", "Cher", ""}, {"Wei Ming Li", "Wei Ming LI", "Li"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(FamilyNames::uppercaseFamilyName(n.typed), n.written) << n.typed;
        EXPECT_EQ(FamilyNames::familyNameOf(n.typed), n.familyName) << n.typed;
    }
}

// The closing list names only the names the question said would be listed: never a quoted or bracketed name.
TEST_F(FamilyNamesFixture, ChosenAndShownOnlyCandidatesAreListed)
{
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    for (const char* name : {"Princess Alexandra \"Alix\"", "Prince (Albert)", "Ann SMITH-JONES", "Luc D'ESTE"})
        people << person(QString::fromUtf8(name));
    settle();
    FamilyNamesEditing editing(moc.get());
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 1) << "Mary SMITH";
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_TRUE(prompts.records[2].info.endsWith(
        L("NamesIgnored") + "\n\n  D'ESTE\n  Hart-Davis\n  SMITH-JONES\n"))
        << prompts.records[2].info.toStdString();

    prompts.clear();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase), 6);
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_TRUE(prompts.records[2].info.endsWith(
        L("NamesIgnored") + "\n\n  D'ESTE\n  Hart-Davis\n  SMITH-JONES\n"))
        << prompts.records[2].info.toStdString();
    EXPECT_EQ(names().mid(7), QStringList({"Eve Hart-Davis", "Princess Alexandra \"Alix\"", "Prince (Albert)",
                                  "Ann SMITH-JONES", "Luc D'ESTE"}));
}

// A family name with a suffix after it, particles before it or several words is one family name like any other:
// listed once, its people found by it, renamed with the suffix kept, and converted with its particles and
// suffixes as written. Before, "Tom SMITH Jr." fell out of every one of these without a word.
class FamilyNameSuffixEditing : public FamilyNamesFixture {
protected:
    void SetUp() override
    {
        FamilyNamesFixture::SetUp();
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        for (const char* name : {"Tom SMITH Jr.", "Ann Smith", "Henry FORD II", "Edsel Ford", "Eve d'Arcy Jr",
                                 "Ludwig van BEETHOVEN"})
            people << person(QString::fromUtf8(name));
        UserDefaults::standard().setBool("uppercaseFamilyName", true);
        settle();
    }
};

TEST_F(FamilyNameSuffixEditing, ListedAndFoundByTheFamilyNameTheRulesGive)
{
    FamilyNamesEditing editing(moc.get());
    // FORD and Ford are one family, written as often each way: shown in the order of names.
    EXPECT_EQ(editing.familyNames(), QStringList({"d'Arcy", "de la Fontaine", "FORD", "Hart-Davis", "McDONALD",
                                         "O'Brien", "Smith", "van BEETHOVEN"}));
    const struct {
        const char* familyName;
        QStringList people;
    } cases[] = {
        {"SMITH", {"Ann Smith", "John Smith", "Mary SMITH", "Tom Smith Jr", "Tom SMITH Jr."}},
        {"Ford", {"Edsel Ford", "Henry FORD II"}},
        {"de la Fontaine", {"Jean de la Fontaine"}},
        {"Fontaine", {}},
        {"van Beethoven", {"Ludwig van BEETHOVEN"}},
        {"d'Arcy", {"Eve d'Arcy Jr"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(editing.peopleWithFamilyName(c.familyName)), c.people) << c.familyName;
}

TEST_F(FamilyNameSuffixEditing, RenamedWithTheSuffixKept)
{
    FamilyNamesEditing editing(moc.get());
    EXPECT_EQ(editing.changeFamilyNamesFrom("FORD", "Fjord", editing.peopleWithFamilyName("FORD")), 2)
        << "Edsel's Ford is the same family";
    EXPECT_THAT(messages(),
        ElementsAre(QString("%1\n\nEdsel Ford\n\n%2\n\nEdsel Fjord\n").arg(L("Change"), L("ConjunctiveTo")),
            QString("%1\n\nHenry FORD II\n\n%2\n\nHenry Fjord II\n").arg(L("Change"), L("ConjunctiveTo"))));
    EXPECT_EQ(people[10]->name(), "Henry Fjord II");
    EXPECT_EQ(people[11]->name(), "Edsel Fjord");
}

TEST_F(FamilyNameSuffixEditing, ConvertedWithParticlesAndSuffixesAsWritten)
{
    FamilyNamesEditing editing(moc.get());
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 4);
    EXPECT_EQ(names().mid(8), QStringList({"Tom Smith Jr.", "Ann Smith", "Henry Ford II", "Edsel Ford",
                                  "Eve d'Arcy Jr", "Ludwig van Beethoven"}));
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_TRUE(prompts.records[2].info.endsWith(L("NamesIgnored") + "\n\n  d'Arcy\n  Hart-Davis\n"))
        << prompts.records[2].info.toStdString();

    prompts.clear();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase), 11);
    EXPECT_EQ(names(), QStringList({"John SMITH", "Mary SMITH", "Anne MCDONALD", "Ann O'BRIEN", "Jean de la FONTAINE",
                           "Tom SMITH Jr", "Cher", "Eve Hart-Davis", "Tom SMITH Jr.", "Ann SMITH", "Henry FORD II",
                           "Edsel FORD", "Eve d'Arcy Jr", "Ludwig van BEETHOVEN"}));
    // What the typing rule writes for each of them, All in Capitals writes too.
    for (const QString& name : names())
        EXPECT_EQ(FamilyNames::uppercaseFamilyName(name), name);
}

// Family names of several words with particles, as typed and as a GEDCOM import keeps them (the marked words
// joined by no-break spaces): All in Capitals writes the name after the particles in capitals, Capitalise All
// capitalises it, and a name whose particles are in capitals, which could be De La Cruz or de la Cruz, is listed
// with that reason. Before, the imported ones were neither converted nor listed, and DE LA CRUZ became DE LA Cruz.
class FamilyNameParticles : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        const QString nbsp(QChar::Nbsp);
        const QStringList names {"Anna van der Berg", "Juan DE LA CRUZ", "Rosa de la cruz", "Otto von HABSBURG",
                                 "Piet van" + nbsp + "der" + nbsp + "berg", "Karl VON" + nbsp + "HABSBURG Jr."};
        for (const QString& name : names)
            people << person(name);
        settle();
    }
    QStringList names() const
    {
        QStringList out;
        for (const FTPerson* p : people)
            out << p->name().replace(QChar::Nbsp, u'~');
        return out;
    }
    QList<FTPerson*> people;
};

TEST_F(FamilyNameParticles, BothConversionsConvertOrListEveryNameWithParticles)
{
    FamilyNamesEditing editing(moc.get());
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Uppercase), 3);
    EXPECT_EQ(names(), QStringList({"Anna van der BERG", "Juan DE LA CRUZ", "Rosa de la CRUZ", "Otto von HABSBURG",
                           "Piet van~der~BERG", "Karl VON~HABSBURG Jr."}));
    ASSERT_EQ(prompts.records.size(), 2) << "nothing left for the user";
    // The question says what becomes of them.
    EXPECT_EQ(prompts.records[0].text, L("Capitalize"));
    EXPECT_THAT(L("Capitalize").toStdString(), ::testing::HasSubstr("van der Berg becomes van der BERG"));
    EXPECT_THAT(L("Capitalize").toStdString(), ::testing::Not(::testing::HasSubstr("one-word")));

    prompts.clear();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 4);
    EXPECT_EQ(names(), QStringList({"Anna van der Berg", "Juan DE LA CRUZ", "Rosa de la Cruz", "Otto von Habsburg",
                           "Piet van~der~Berg", "Karl VON~HABSBURG Jr."}));
    EXPECT_THAT(L("Decapitalize").toStdString(), ::testing::HasSubstr("DE LA CRUZ"));
    EXPECT_THAT(L("Decapitalize").toStdString(), ::testing::Not(::testing::HasSubstr("one-word")));
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_TRUE(prompts.records[2].info.endsWith(
        L("NamesIgnoredParticles") + "\n\n  DE LA CRUZ\n  VON" + QChar::Nbsp + "HABSBURG\n"))
        << prompts.records[2].info.toStdString();

    // With a name left for another reason, each list under its own reason.
    people << person("Eve Hart-Davis");
    settle();
    EXPECT_EQ(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 0);
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_TRUE(prompts.records[2].info.endsWith(L("NamesIgnored") + "\n\n  Hart-Davis\n\n"
        + L("NamesIgnoredParticles") + "\n\n  DE LA CRUZ\n  VON" + QChar::Nbsp + "HABSBURG\n"))
        << prompts.records[2].info.toStdString();

    // The typing rule reads them as the conversions do.
    EXPECT_EQ(FamilyNames::uppercaseFamilyName("Piet van" + QString(QChar::Nbsp) + "der" + QChar::Nbsp + "Berg"),
        "Piet van" + QString(QChar::Nbsp) + "der" + QChar::Nbsp + "BERG");
}

// Edit Family Names finds a family name's people by the one name fold: "of_Castile" and "of Castile" are one entry,
// and its people are found by it.
TEST_F(FamilyNamesFixture, OneRuleForNamesAFamilyNameWithAnUnderscoreFindsItsPeople)
{
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    people << person("Eleanor of_Castile") << person("Maria of Castile");
    settle();
    FamilyNamesEditing editing(moc.get());
    ASSERT_EQ(editing.familyNames().filter("Castile"), QStringList({"of Castile"}));
    EXPECT_EQ(namesOf(editing.peopleWithFamilyName("of_Castile")),
        QStringList({"Eleanor of_Castile", "Maria of Castile"}));
    EXPECT_EQ(namesOf(editing.peopleWithFamilyName("OF CASTILE")),
        QStringList({"Eleanor of_Castile", "Maria of Castile"}));
}
