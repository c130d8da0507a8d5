/*
 * Tests the text rules behind the entry fields, then the vocabularies and small helpers of the
 * shell and the model. Most tests run a table of typed texts through one function and compare the
 * result, and for the validators also the accepted flag and the message of the returned
 * FieldValidation. Options such as uppercaseFamilyName reach the validators through the shared
 * UserDefaults store, so the Validators fixture starts each test on fresh defaults and the loops
 * set the options they depend on before each call. Place completion differs in that it remembers
 * the previous call, so the order of its checks is part of the test.
 */
#include "InstalledPrompts.h"
#include "shell/FieldValidation.h"
#include "shell/FileNames.h"
#include "shell/InterfaceColours.h"
#include "shell/PlaceCompletion.h"
#include "shell/RtfWriter.h"
#include "shell/UtilsFunctions.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include "model/EventTypesVocabulary.h"
#include "model/FamilyNames.h"
#include "model/PlaceParts.h"

#include <QColor>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {
// Turns text into UTF-8 bytes, so it can be compared with the plain literals in the tables and
// shows up readable when a check fails.
std::string s(const QString& q) { return q.toStdString(); }

class Validators : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::useFreshDefaults(); }
    // Writes to the shared store, where the value stays until it is set again within the same
    // test.
    void set(const char* key, bool on) { UserDefaults::standard().setBool(key, on); }
};
}

TEST_F(Validators, NameFieldCleaning)
{
    // Line breaks, slashes and backslashes act as spaces, and runs of spaces shrink to one, so "
    // Mary\nAnn\\Jones\r " becomes "Mary Ann Jones". With uppercase on, only the main part of the
    // family name changes: "de la" and "Jr." stay as typed, and a single name such as "Madonna" is
    // left alone.
    struct Case {
        const char* typed;
        bool uppercase;
        const char* expected;
    } cases[] = {
        {"John  Smith/", false, "John Smith"},
        {"John\tSmith", false, "JohnSmith"},
        {"  Mary\nAnn\\Jones\r ", false, "Mary Ann Jones"},
        {"John  Smith/", true, "John SMITH"},
        {"Sean O'Brien", true, "Sean O'BRIEN"},
        {"Anne Smith-Jones", true, "Anne Smith-Jones"},
        {"Jean d'Arcy", true, "Jean d'Arcy"},
        {"Tom  Smith Jr.", true, "Tom SMITH Jr."},
        {"Alexandra \"Alix\"", true, "Alexandra \"Alix\""},
        {"Madonna", true, "Madonna"},
        {"Zoë  de la Cruz", true, "Zoë de la CRUZ"},
    };
    for (const Case& c : cases) {
        set("uppercaseFamilyName", c.uppercase);
        // The table holds UTF-8, and "Zoë" must reach the validator as three characters, not four.
        const FieldValidation v = ValidateNameField(QString::fromUtf8(c.typed));
        EXPECT_TRUE(v.accepted) << c.typed;
        EXPECT_EQ(s(v.text), c.expected) << c.typed;
        EXPECT_TRUE(v.message.isEmpty()) << c.typed;
    }
}

TEST_F(Validators, BlankNameIsRefusedAndTheFieldKeepsWhatWasTyped)
{
    // Has to exist before report() is called, because the alert is recorded here and can then be
    // examined.
    InstalledPrompts prompts;
    // Not empty, but nothing is left of it after cleaning. The result must carry the typed text
    // and not the cleaned one, so the field does not change under the user.
    const FieldValidation v = ValidateNameField(" / \t");
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.text, " / \t");
    EXPECT_EQ(v.message, "Name field may not be blank");
    EXPECT_TRUE(v.info.contains(QStringLiteral("Undo (Ctrl+Z)"))) << s(v.info);
    // On a refusal report() shows the alert and returns false. Exactly one record is expected for
    // both calls together, so the validator must leave the alert to report().
    EXPECT_FALSE(v.report());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "Name field may not be blank");
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
}

TEST_F(Validators, ChildNameGetsTheParentsFamilyName)
{
    // The family name is looked for without regard to case, and the typed spelling wins: "John
    // Henry smith" under "Smith" stays as it is. An empty family name adds nothing, not even a
    // trailing space.
    struct Case {
        const char* typed;
        const char* family;
        bool autoAdd, uppercase;
        bool accepted;
        const char* expected;
    } cases[] = {
        {"John", "Smith", true, false, true, "John Smith"},
        {" John  Henry ", "Smith", true, false, true, "John Henry Smith"},
        {"John Henry smith", "Smith", true, false, true, "John Henry smith"},
        {"John", "", true, false, true, "John"},
        {"John", "Smith", false, false, true, "John"},
        {"John", "Smith", true, true, true, "John SMITH"},
        // A blank name stays refused instead of becoming " Smith".
        {"   ", "Smith", true, false, false, "   "},
    };
    for (const Case& c : cases) {
        set("autoAddFamilyName", c.autoAdd);
        set("uppercaseFamilyName", c.uppercase);
        const FieldValidation v = ValidateNameFieldForChild(c.typed, c.family);
        EXPECT_EQ(v.accepted, c.accepted) << c.typed;
        EXPECT_EQ(s(v.text), c.expected) << c.typed;
        // The refused row expects its text back unchanged, so the message is what shows that it
        // was refused as blank.
        if (!c.accepted) {
            EXPECT_EQ(v.message, "Name field may not be blank");
        }
    }
}

// A child typed on the Family page takes the parent's family name unless the name holds it already, which the
// family-name rules decide, not its last word: particles, several words and suffixes belong to the family name.
using FamilyNameSuffixChildName = Validators;
// The alias gives these cases a suite name of their own while they share the Validators fixture
// and its fresh defaults.
TEST_F(FamilyNameSuffixChildName, TheParentsFamilyNameIsAddedOnlyWhereTheRulesFindItMissing)
{
    set("autoAddFamilyName", true);
    set("uppercaseFamilyName", false);
    // Accents do not count in the comparison, so "Müller" already holds "Muller" and nothing is
    // added. The parent's suffix is dropped both for the comparison and for the addition: under
    // "Ford II", "Edsel" becomes "Edsel Ford", and "Edsel Ford" stays.
    const struct {
        const char* typed;
        const char* family; // the parent's, as FTPerson::familyName() gives it
        const char* expected;
    } cases[] = {
        {"Jean de la Fontaine", "de la Fontaine", "Jean de la Fontaine"},
        {"John Smith Jr", "Smith", "John Smith Jr"},
        {"John Smith Jr.", "Smith", "John Smith Jr."},
        {"Ludwig van Beethoven", "van Beethoven", "Ludwig van Beethoven"},
        {"Émile Müller", "Muller", "Émile Müller"},
        // The parent's own suffix is not the child's.
        {"Edsel", "Ford II", "Edsel Ford"},
        {"Edsel Ford", "Ford II", "Edsel Ford"},
        {"Mary Ann", "Smith", "Mary Ann Smith"},
    };
    for (const auto& c : cases) {
        const FieldValidation v = ValidateNameFieldForChild(QString::fromUtf8(c.typed), QString::fromUtf8(c.family));
        EXPECT_TRUE(v.accepted) << c.typed;
        EXPECT_EQ(s(v.text), c.expected) << c.typed << " under " << c.family;
    }
    set("uppercaseFamilyName", true);
    // Addition and uppercasing together: "Jr." is dropped before "Smith" is added and raised to
    // capitals, and in the next line the particles "de la" keep their small letters.
    EXPECT_EQ(s(ValidateNameFieldForChild("Tom", "Smith Jr.").text), "Tom SMITH");
    EXPECT_EQ(s(ValidateNameFieldForChild("Jean", "de la Fontaine").text), "Jean de la FONTAINE");
}

TEST_F(Validators, GenderLetter)
{
    // Blanks around the text and its case do not matter, and a whole word counts by its first
    // letter, so "Female" gives "F". Anything else, empty text included, is refused and the
    // current letter comes back in place of the typed one.
    struct Case {
        const char* typed;
        const char* current;
        bool accepted;
        const char* expected;
    } cases[] = {
        {"m", "F", true, "M"}, {" f ", "M", true, "F"}, {"Female", "", true, "F"},
        {"x", "F", false, "F"}, {"", "M", false, "M"},
    };
    for (const Case& c : cases) {
        const FieldValidation v = ValidateGenderText(c.typed, c.current);
        EXPECT_EQ(v.accepted, c.accepted) << c.typed;
        EXPECT_EQ(s(v.text), c.expected) << c.typed;
        EXPECT_EQ(v.message, c.accepted ? QString() : LocalizedString("GenderQualification")) << c.typed;
    }
}

TEST_F(Validators, SingleLineFieldsAndTheirLimits)
{
    const QString a120(120, 'a');
    // One character in four UTF-8 bytes, which takes two UTF-16 units in a QString and so counts
    // as two towards a limit.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A refused text still comes back in a usable form, cleaned and cut, unlike a blank name,
    // which comes back as typed. A line break alone is enough for refusal: "Line one Line two" is
    // far below 90 characters. The kind is matched without regard to case, and one that is not
    // known gets the limit of 248.
    struct Case {
        QString typed, kind;
        bool accepted;
        QString expected;
        const char* messageHas;
    } cases[] = {
        {a120, "Place", true, a120, ""},
        {a120 + "b", "Place", false, a120, "The field has been truncated to be 120 characters long."},
        {a120 + "b", "place", false, a120, "A place must be single line of text with a maximum of 120 characters."},
        {"Line one\nLine two\r\n", "EventName", false, "Line one Line two", "maximum of 90 characters.\n"},
        {"a\t\tb  c", "CauseOfDeath", true, "a b c", ""},
        {"1234567890123", "AncestralFileNo", false, "123456789012", "maximum of 12 characters"},
        {QString(21, '7'), "UserReferenceNo", false, QString(20, '7'), "maximum of 20"},
        {QString(249, 'x'), "SomethingElse", false, QString(248, 'x'), "maximum of 248"},
        {QString(248, 'x'), "PageRef", true, QString(248, 'x'), ""},
        {"   \n ", "Place", true, "", ""},
        // The cut never splits a character made of two UTF-16 units.
        {QString(119, 'a') + emoji, "Place", false, QString(119, 'a'), "truncated"},
    };
    for (const Case& c : cases) {
        const FieldValidation v = ValidateSingleLineEntryField(c.typed, c.kind);
        // The length is printed instead of the text, since many rows are long runs of a single
        // letter.
        EXPECT_EQ(v.accepted, c.accepted) << s(c.kind) << " " << c.typed.size();
        EXPECT_EQ(v.text, c.expected) << s(c.kind) << " " << c.typed.size();
        // messageHas is a fragment to look for; an empty one demands that there be no message at
        // all.
        if (*c.messageHas)
            EXPECT_TRUE(v.message.contains(QString::fromUtf8(c.messageHas))) << s(v.message);
        else
            EXPECT_TRUE(v.message.isEmpty()) << s(v.message);
    }
    // Cut without line ends: the message ends with the truncation line; line ends only: with the empty tail.
    EXPECT_TRUE(ValidatePlaceField(a120 + "b").message.endsWith("\n\nThe field has been truncated to be 120 characters long."));
    // Refused for its line break, not its length, so the message must not speak of a cut that did
    // not happen.
    EXPECT_FALSE(ValidatePlaceField("a\nb").message.contains("truncated"));
    EXPECT_EQ(SingleLineEntryFieldLimit("TITLE/OCCUPATION"), 120);
}

TEST_F(Validators, PlaceNameCleaning)
{
    // The importing flag decides about full stops that end a word: "St. Albans" loses its stop
    // when typed and keeps it when imported. Stops inside a word stay in both cases. Empty parts
    // between commas vanish, and each remaining comma is followed by one space, so ",,,London ,
    // England,," becomes "London, England".
    struct Case {
        const char* typed;
        bool importing;
        const char* expected;
    } cases[] = {
        {" ,London,,  Middlesex. ", false, "London, Middlesex"},
        {",,,London , England,,", false, "London, England"},
        {"St. Albans,Herts", false, "St Albans, Herts"},
        {"St. Albans,Herts", true, "St. Albans, Herts"},
        {"c/o a.b@example.org, Leeds", false, "c/o a.b@example.org, Leeds"},
        {"", false, ""},
        {" , , ", false, ""},
        // Places that are clean already come back as they are; one flaw anywhere is still mended.
        {"Leeds, Yorkshire, England", true, "Leeds, Yorkshire, England"},
        {"Zürich", false, "Zürich"},
        {"Leeds,Yorkshire", true, "Leeds, Yorkshire"},
        {"Leeds ,Yorkshire", true, "Leeds, Yorkshire"},
        {"Leeds,  Yorkshire", true, "Leeds, Yorkshire"},
        {"Leeds  Yorkshire", true, "Leeds Yorkshire"},
        {"Leeds, Yorkshire,", true, "Leeds, Yorkshire"},
        {",Leeds", true, "Leeds"},
        {".Leeds", false, "Leeds"},
        {"Leeds.", false, "Leeds"},
        {"Leeds.", true, "Leeds."},
        {".", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(PlaceParts::cleanPlaceName(c.typed, c.importing)), c.expected) << c.typed;
}

TEST(PlaceCompletion, CompletesOnlyWhileTypingOnAtTheEnd)
{
    // One object serves the whole program and remembers the last field and text, so it is reset
    // here; otherwise the outcome would depend on what ran before.
    PlaceCompletion& pc = PlaceCompletion::shared();
    pc.reset();
    const QStringList places{"London, England", "Londonderry", "Leeds"};
    int asked = 0;
    // Returns matches in the order of `places`, and that order decides the expected answers: "l"
    // fits all three entries and must give the first, "London, England".
    auto lookup = [&](const QString& prefix) {
        ++asked;
        QStringList out;
        for (const QString& p : places)
            if (p.startsWith(prefix, Qt::CaseInsensitive))
                out << p;
        return out;
    };
    // The two variables stand for two different fields; what identifies a field is its address,
    // together with the two numbers passed after it.
    int fieldA = 0, fieldB = 0;
    // Each call is judged against the one before. "lond" is longer than "l" and completes; "lon"
    // is shorter than "lond", which means deleting, and gives nothing although places match.
    // Moving or removing a line here changes what the next one tests.
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "l", 1, lookup), "London, England");
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "lond", 4, lookup), "London, England");
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "lon", 3, lookup), "") << "deleting completes nothing";
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "lonx", 2, lookup), "") << "caret not at the end";
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "lonxy", 5, lookup), "") << "no place matches";
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "", 0, lookup), "");
    // Another field (or another cell) starts afresh: a shorter text there still completes.
    EXPECT_EQ(pc.complete(&fieldA, -1, -1, "leeds and more", 14, lookup), "");
    // "le" is much shorter than the 14 characters just typed in the other field, but a new field
    // has no earlier text to compare with.
    EXPECT_EQ(pc.complete(&fieldB, 2, 1, "le", 2, lookup), "Leeds");
    // Same field, but the first number goes from 2 to 3, which makes it another cell. Without
    // that, "l" after "le" would count as deleting.
    EXPECT_EQ(pc.complete(&fieldB, 3, 1, "l", 1, lookup), "London, England");
    EXPECT_EQ(pc.complete(&fieldB, 3, 1, "Leeds", 5, lookup), "") << "nothing left to add";
    // Makes sure the answers came through the lookup; how often it is asked is left open.
    EXPECT_GT(asked, 0);
}

TEST(Vocabularies, EventTypesByGroup)
{
    EXPECT_EQ(
        EventTypesVocabulary::dictionary(1), (QMap<QString, QString> { { "BIRT", "Birth" }, { "DEAT", "Death" } }));
    // The argument is a set of bits, so groups are combined with |: 16 gives one group and 64
    // another, and the result holds the entries of both. For the same reason 0 gives nothing, and
    // -1, with all its bits set, gives the whole vocabulary.
    EXPECT_EQ(EventTypesVocabulary::dictionary(16 | 64),
        (QMap<QString, QString> { { "MARR", "Marriage" }, { "SLGS", "LDS Spouse Sealing" } }));
    EXPECT_TRUE(EventTypesVocabulary::dictionary(0).isEmpty());
    const auto all = EventTypesVocabulary::dictionary(-1);
    EXPECT_EQ(all.size(), 51);
    EXPECT_EQ(all.value("_MILT"), "Military Service");
    EXPECT_EQ(all.value("CHRA"), "Christening(Adult)");
    EXPECT_EQ(all.value("SSN"), "Soc.Sec.Number");

    const QStringList personal = EventTypesVocabulary::otherPersonalEventTypesArray();
    EXPECT_EQ(personal.size(), 21 + 13 + 4 + 1);
    EXPECT_TRUE(personal.contains("Other Event") && personal.contains("LDS Endowment") && personal.contains("Title"));
    // Birth and Marriage are kept out of the list of other personal events, so neither is offered
    // there.
    EXPECT_FALSE(personal.contains("Birth") || personal.contains("Marriage"));
    const QStringList marriage = EventTypesVocabulary::otherMarriageEventTypesArray();
    // Compared as a list, so the alphabetical order is checked along with the entries.
    EXPECT_EQ(marriage, (QStringList{"Divorce Filed", "Divorced", "Engaged", "LDS Spouse Sealing", "Marriage Annulled",
                                     "Marriage Banns", "Marriage Contract", "Marriage Licence", "Marriage Settlement",
                                     "Other Event"}));
    // Starts at 1 because each entry is compared with the one before it. Case is ignored, as
    // capitals like those in "LDS Endowment" would otherwise sort ahead of small letters.
    for (qsizetype i = 1; i < personal.size(); ++i)
        EXPECT_LE(personal[i - 1].compare(personal[i], Qt::CaseInsensitive), 0) << s(personal[i]);
}

TEST(Vocabularies, FamilyNamePrefixesAndSuffixes)
{
    const QSet<QString> prefixes = FamilyNames::prefixes();
    EXPECT_EQ(prefixes.size(), 32);
    // Accented letters are written as UTF-8 bytes, which makes them independent of the encoding of
    // the source. A \x escape takes in every hex digit that follows, so a letter from a to f
    // straight after one would become part of it.
    for (const char* p : {"van", "st.", "Bean", "\xC3\x93", "N\xC3\xAD", "In\xC3\xADon", "U\xC3\xAC"})
        EXPECT_TRUE(prefixes.contains(QString::fromUtf8(p))) << p;
    // The set does not fold case: "van" is a prefix and "Van" is not, so a caller has to look a
    // word up exactly as it is written.
    EXPECT_FALSE(prefixes.contains("Van")) << "compared as written";
    const QSet<QString> suffixes = FamilyNames::suffixes();
    EXPECT_EQ(suffixes.size(), 22);
    EXPECT_TRUE(suffixes.contains("Jr") && suffixes.contains("XIV") && suffixes.contains("XX"));
}

TEST(SmallHelpers, TextsAndColours)
{
    // There is no fixture here, so the test asks for a fresh store itself; a colour left over from
    // another test would upset the fallback checks further down.
    TestSupport::useFreshDefaults();
    // 125 is 2 × 60 + 5. Below a minute the minutes are left out, zero still yields a text, and
    // the singular is used for exactly 1.
    const std::pair<int, const char*> times[] = {
        {61, "1 minute and 1 second"}, {59, "59 seconds"}, {0, "0 seconds"}, {125, "2 minutes and 5 seconds"}};
    for (const auto& [secs, text] : times)
        EXPECT_EQ(s(Counted::timeToText(secs)), text);

    // The length must be given, because the data starts with a zero byte and would otherwise end
    // there. Each byte yields two lower-case digits, so zero becomes "00".
    EXPECT_EQ(RtfWriter::hexadecimalRepresentation(QByteArray("\x00\xab\xff\x10", 4)), "00abff10");
    EXPECT_EQ(RtfWriter::hexadecimalRepresentation({}), "");
    EXPECT_EQ(FileNames::replaceForwardSlashInString("a/b/c"), "a|b|c");
    // 13 counts bytes: the zero byte in the middle must not end the text, and É takes two. Each
    // control character becomes a space of its own, so the two before D leave two spaces.
    EXPECT_EQ(FileNames::replaceForwardSlashInString(QString::fromUtf8("Ann\tB\nC\x7f\0D/É", 13)), "Ann B C  D|É");

    QString t = QStringLiteral(" \t a b \r\n");
    // The text is trimmed in place and also returned, which is why `t` is checked again
    // afterwards. The space inside it stays, and a null pointer gives an empty string.
    EXPECT_EQ(TrimString(&t), "a b");
    EXPECT_EQ(t, "a b");
    EXPECT_EQ(TrimString(nullptr), "");

    EXPECT_EQ(RGB(1, 2, 255), QColor(1, 2, 255));
    // With nothing stored, the built-in colours apply. The highlight falls back to red 190 while
    // the value stored below has 192, so the two can be told apart.
    EXPECT_EQ(InterfaceColours::PanelColour(), QColor(230, 230, 230));
    EXPECT_EQ(InterfaceColours::tableViewHighlightColour(), QColor(190, 220, 220));
    UserDefaults::standard().setColor("panelsBgColour", QColor(204, 226, 213));
    UserDefaults::standard().setColor("tableViewHighlightColour", QColor(192, 220, 220));
    // The same calls now give the stored colours, so the store is read on each call and a changed
    // setting takes effect without a restart.
    EXPECT_EQ(InterfaceColours::PanelColour(), QColor(204, 226, 213));
    EXPECT_EQ(InterfaceColours::tableViewHighlightColour(), QColor(192, 220, 220));
}
