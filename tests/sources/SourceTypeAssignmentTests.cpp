// Types guessed for untyped sources from the words of their texts.

#include "SourcesFixture.h"

#include "sources/SourceTypeAssignment.h"

#include "platform/Localizer.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

using SourceTypeAssignmentTest = SourcesFixture;

// Checks how a type is guessed for a source: candidate names are gathered from the built-in texts
// and the database's own types, then looked for in the source's fields. Longer names come first in
// the list, and the longest match is expected to win. The bulk run asks the user before it starts,
// leaves typed sources alone and reports how many it typed. A separate clean-up strips blanks from
// the ends of types already set.
TEST_F(SourceTypeAssignmentTest, CandidatesAreLongestFirstWithTheDatabasesOwnTypesAndWithoutTheExcludedNames)
{
    source({{"type", "Tombstone Photographs of the Parish"}});
    const QStringList names = SourceTypeAssignment::getSourceTypeNames(moc.get());
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), "Tombstone Photographs of the Parish");
    for (qsizetype i = 1; i < names.size(); ++i) {
        ASSERT_GE(names[i - 1].size(), names[i].size());
        if (names[i - 1].size() == names[i].size()) {
            // Strictly less also rules out duplicates, since two equal names would stand side by
            // side here.
            EXPECT_LT(names[i - 1], names[i]);
        }
    }
    EXPECT_TRUE(names.contains(LocalizedString("FTMocSrcTypArray4")));
    EXPECT_TRUE(names.contains(LocalizedHelpString("SrcsAutoType102")));
    EXPECT_FALSE(names.contains(LocalizedHelpString("SrcsAutoType103")));
    EXPECT_FALSE(names.contains(LocalizedHelpString("SrcsAutoType104")));
    EXPECT_FALSE(names.contains("SrcsAutoType101"));
}

TEST_F(SourceTypeAssignmentTest, NamesMatchAsTheRulesSay)
{
    // Handed over longest first, as getSourceTypeNames() delivers them, so "Parish Register"
    // stands before "Register".
    const QStringList types {"Parish Register", "Directory", "Register", "Will", "Book"};
    struct Case {
        Fields fields;
        QString expected; // empty: no type
    };
    const Case cases[] = {
        // The plural of a name ending in "y" finds the singular name.
        {{{"title", "Kelly's trade directories 1890"}}, "Directory"},
        // Short names only as words: followed by a blank or ending the field.
        {{{"title", "Williamson papers"}}, ""},
        {{{"title", "Last will"}}, "Will"},
        {{{"notes", "Bookplate only"}}, ""},
        {{{"author", "A book of days"}}, "Book"},
        // The longest name wins in whatever field it is found.
        {{{"abbreviatedTitle", "Register of deeds"}, {"notes", "from the parish register of Kew"}}, "Parish Register"},
        {{{"location", "Kew"}}, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a new source, so a type set by one case does not carry over to the next.
        FTSource* s = source(c.fields);
        EXPECT_EQ(SourceTypeAssignment::setSourceTypeFor(s, types), !c.expected.isEmpty());
        EXPECT_EQ(s->type(), c.expected) << s->shortDescription().toStdString();
    }
}

TEST_F(SourceTypeAssignmentTest, OnlyUntypedSourcesAreTypedAndTheCountIsReported)
{
    FTSource* typed = source({{"type", "Letter"}, {"title", "Baptism register of Kew"}});
    FTSource* blank = source({{"type", "  "}, {"title", "Baptism register of Kew"}});
    FTSource* plain = source({{"title", "Notes of a visit"}});

    prompts.answer(1); // Cancel
    // Cancel gives no count at all, unlike a run that finds nothing to type, which gives 0.
    EXPECT_EQ(SourceTypeAssignment::autoPopulateSourceTypes(moc.get()), std::nullopt);
    EXPECT_EQ(blank->type(), "  ");

    prompts.clear();
    // Of the three sources one has a type and one contains no candidate name. That leaves the one
    // whose type is only blanks, which counts as untyped.
    EXPECT_EQ(SourceTypeAssignment::autoPopulateSourceTypes(moc.get()), 1);
    EXPECT_EQ(typed->type(), "Letter");
    EXPECT_EQ(blank->type(), LocalizedHelpString("SrcsAutoType6"));
    EXPECT_TRUE(plain->type().isEmpty());
    EXPECT_EQ(prompts.records.first().text, LocalizedHelpString("helpForSourcesAutoPopulateMsg"));
    EXPECT_EQ(messages().last(), "1 source has been given a type.");

    prompts.clear();
    // The first run gave the blank source a type, so it is passed over now, and the plain one
    // still matches nothing.
    EXPECT_EQ(SourceTypeAssignment::autoPopulateSourceTypes(moc.get()), 0);
    EXPECT_EQ(messages().last(), "0 sources have been given a type.");
}

TEST_F(SourceTypeAssignmentTest, TrailingBlanksOfTypesAreTrimmed)
{
    FTSource* trailing = source({{"type", "Census \n "}});
    FTSource* inner = source({{"type", "Parish  Register"}});
    SourceTypeAssignment::correctSourceTypesWithTrailingSpaces(moc.get());
    EXPECT_EQ(trailing->type(), "Census");
    // Only the end is trimmed; the two blanks inside stay.
    EXPECT_EQ(inner->type(), "Parish  Register");
}
