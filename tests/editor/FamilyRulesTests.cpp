// The rules of the family page and the family dialog: the couple shown and its labels, what can be used, the notes
// marks, the children's rows and geometry, the key moves of the two kinds of table, children and spouses typed in,
// and the dialog's title, couple and event types.
#include "../model/PeopleFixture.h"

#include "editor/FamilyChildren.h"
#include "editor/FamilyChildrenLayout.h"
#include "editor/FamilyCouple.h"
#include "editor/FamilyDialogRules.h"
#include "editor/FamilyTableKeys.h"

#include "diagrams/TextMeasurer.h"

#include "model/FTEvent.h"
#include "model/FTSpouseRel.h"

#include <gmock/gmock.h>

#include <numeric>

using ::testing::ElementsAre;
using Tag = FamilyCouple::Tag;
using Keys = FamilyTableKeys;
using Move = FamilyTableKeys::Move;
using Command = FamilyTableKeys::Command;

namespace {

// Checks the family page's and dialog's rules by calling them directly on small families, with no
// window opened. Each test builds people, couples and parent links through the fixture, asks a
// rule class for a couple, rows, widths, a key move or a new person, and compares the answer with
// values worked out by hand. Two counters, fed by notifications, show how often a change asks for
// a redraw; tests that read one zero it just before the step they measure. Answers to prompts are
// likewise queued before the call that will ask.
class FamilyRules : public PeopleFixture {
protected:
    // The base is set up first. Both observers are registered with this fixture as their owner,
    // which is what lets TearDown drop them in one call.
    void SetUp() override
    {
        PeopleFixture::SetUp();
        NotificationCenter::defaultCenter().addObserver(
            "CdArrayNeedsRefresh", nullptr, [this](const Notification&) { ++cdRefreshes; }, this);
        NotificationCenter::defaultCenter().addObserver(
            "RefreshAllViews", nullptr, [this](const Notification&) { ++refreshes; }, this);
    }
    void TearDown() override
    {
        // Must come before the base is torn down: the lambdas hold this fixture, so a notification
        // posted later would otherwise reach counters that are going away.
        NotificationCenter::defaultCenter().removeObserversOf(this);
        PeopleFixture::TearDown();
    }
    // The date is set by key path, as an editor field would set it. Tests use the year to fix the
    // birth order of children.
    FTPerson* born(const QString& name, const QString& gender, const QString& date)
    {
        FTPerson* p = person(name, gender);
        p->setValueForKeyPath("birth.date", date);
        return p;
    }
    // A man with three wives, married in this order, the second of them the focal person.
    void threeWives()
    {
        john = born("John Smith", M(), "1900");
        for (const char* name : {"Ann Jones", "Beth Hill", "Cath Moor"}) {
            FTPerson* wife = born(QString::fromLatin1(name), F(), "1902");
            FTSpouseRel* c = couple(john, wife);
            // The list's size is read before the wife is added, so the years are 1920, 1925 and
            // 1930, in the order of the names. Setting the date also gives each couple the
            // marriage event that the automatic labels look for.
            c->setValueForKeyPath("marriage.date", QString::number(1920 + 5 * int(wives.size())));
            wives << wife;
        }
    }

    // Null, with an empty list of wives, until a test calls threeWives().
    FTPerson* john = nullptr;
    QList<FTPerson*> wives;
    // Counts the posts of CdArrayNeedsRefresh, and the next field those of RefreshAllViews.
    // Building people and links may post too, hence the resets inside the tests.
    int cdRefreshes = 0;
    int refreshes = 0;
};

TEST_F(FamilyRules, TheSpouseShownIsTheFocalPersonElseTheOneInTheDiagramElseTheFirst)
{
    threeWives();
    struct Case {
        FTPerson* focal;
        FTPerson* inDiagram;
        FTPerson* shown;
    };
    // One row for each step of the choice. Beth is focal and wins over Cath, who is in the
    // diagram; then John himself is focal, which picks no wife, so Cath in the diagram is taken;
    // last, no wife is focal or in the diagram, and Ann, the first married, is shown.
    const Case cases[] = {
        {wives[1], wives[2], wives[1]},
        {john, wives[2], wives[2]},
        {john, nullptr, wives[0]},
    };
    for (const Case& c : cases) {
        moc->setFocalPerson(c.focal);
        // The predicate tells whether a person is in the diagram. With a null inDiagram it is
        // false for every real person, which forces the fall back to the first wife.
        const FamilyCouple couple = FamilyCouple::forSelectedPerson(john, [&](FTPerson* p) { return p == c.inDiagram; });
        EXPECT_EQ(couple.husband(), john);
        EXPECT_EQ(couple.wife(), c.shown);
        EXPECT_EQ(couple.wives(), wives);
        // The list on the selected person's own side stays empty; the spouses to choose from are
        // listed on the other side.
        EXPECT_TRUE(couple.husbands().isEmpty());
    }
    // Anyone who is not a man, an unknown gender too, is shown on the wife's side.
    FTPerson* pat = person("Pat Doe", QString());
    FTPerson* sam = person("Sam Doe", M());
    couple(pat, sam);
    // An empty predicate is accepted and means that no spouse counts as being in the diagram.
    const FamilyCouple mirrored = FamilyCouple::forSelectedPerson(pat, {});
    EXPECT_EQ(mirrored.wife(), pat);
    EXPECT_EQ(mirrored.husband(), sam);
    EXPECT_EQ(mirrored.husbands(), QList<FTPerson*> {sam});
}

TEST_F(FamilyRules, LabelsOfEachStyleWithOneAndWithThreeSpouses)
{
    threeWives();
    moc->setFocalPerson(wives[1]);
    // John is selected, so his wives' side carries the label. In the couple below Ruth is
    // selected, and the label moves to the husband's side.
    const FamilyCouple three = FamilyCouple::forSelectedPerson(john, {});
    FTPerson* tom = born("Tom Brown", M(), "1930");
    FTPerson* ruth = born("Ruth Green", F(), "1932");
    // A place alone is enough to give this couple a marriage event; without one, style 4 would not
    // say "Husband".
    couple(tom, ruth)->setValueForKeyPath("marriage.place", "Leeds");
    const FamilyCouple one = FamilyCouple::forSelectedPerson(ruth, {});
    struct Case {
        int style;
        QString threeWives;
        QString oneHusband;
    };
    // The second wife's couple has a marriage event, as every couple here does.
    const Case cases[] = {
        {0, "Wives (3)", "Husband"},
        {1, "Spouses (3)", "Spouse"},
        {2, "Partners (3)", "Partner"},
        {3, " (3)", ""},
        {4, "Wife (3)", "Husband"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(three.labels(c.style), (FamilyCouple::Labels {"", c.threeWives})) << c.style;
        EXPECT_EQ(one.labels(c.style), (FamilyCouple::Labels {c.oneHusband, ""})) << c.style;
    }
    // Automatic labels without a marriage event.
    FTPerson* al = born("Al Grey", M(), "1940");
    FTPerson* di = born("Di Grey", F(), "1941");
    // No marriage key is set on this couple, so style 4 can't tell husband or wife from partner
    // and gives both words.
    couple(al, di);
    EXPECT_EQ(FamilyCouple::forSelectedPerson(al, {}).labels(4), (FamilyCouple::Labels {"", "Spouse/Partner"}));
    // A person with no spouse still gets a label for the empty side, in the singular and without a
    // count.
    EXPECT_EQ(FamilyCouple::forSelectedPerson(person("Lone Man", M()), {}).labels(0), (FamilyCouple::Labels {"", "Wife"}));
}

TEST_F(FamilyRules, FieldsAreUsableForThePartnersShown)
{
    FTPerson* man = person("Jim Alone", M());
    FTPerson* bob = person("Bob Two", M());
    FTPerson* eve = person("Eve Two", F());
    couple(bob, eve);
    const FamilyCouple none;
    const FamilyCouple onlyHusband = FamilyCouple::forSelectedPerson(man, {});
    const FamilyCouple both = FamilyCouple::forSelectedPerson(bob, {});
    const int tags[] = {Tag::HusbandName, Tag::HusbandBirthDate, Tag::WifeName, Tag::WifeDeathPlace,
        Tag::MarriageDate, Tag::ChildrenTable};
    // Rows are the couples below, columns the tags above. Both name fields are usable even with
    // nobody shown; a partner's dates and places need that partner, and the marriage and the
    // children need both. With Jim alone, the husband's birth date is usable but the wife's death
    // place is not.
    const bool expected[][6] = {
        {true, false, true, false, false, false},
        {true, true, true, false, false, false},
        {true, true, true, true, true, true},
    };
    const FamilyCouple* couples[] = {&none, &onlyHusband, &both};
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ(couples[c]->isEnabled(tags[t]), expected[c][t]) << c << " " << tags[t];
}

TEST_F(FamilyRules, NotesButtonsReadThePartnersAndTheMarriage)
{
    FTPerson* bob = person("Bob Two", M());
    FTPerson* eve = person("Eve Two", F());
    bob->setNotes("A miller.");
    eve->setValueForKeyPath("death.notes", "Of a fever.");
    couple(bob, eve)->setValueForKeyPath("marriage.notes", "By licence.");
    // Eve is the one selected, yet the husband's buttons still read Bob: the tags go by side, not
    // by who was selected.
    const FamilyCouple c = FamilyCouple::forSelectedPerson(eve, {});
    EXPECT_EQ(c.notesFor(Tag::HusbandNotesButton), "A miller.");
    // Notes that were not entered come back as an empty string.
    EXPECT_EQ(c.notesFor(Tag::HusbandBirthNotesButton), "");
    EXPECT_EQ(c.notesFor(Tag::WifeDeathNotesButton), "Of a fever.");
    EXPECT_EQ(c.notesFor(Tag::MarriageNotesButton), "By licence.");
}

TEST_F(FamilyRules, TheRowsAreTheCommonNaturalChildrenThenTheNewChildRow)
{
    FTPerson* bob = person("Bob Two", M());
    FTPerson* eve = person("Eve Two", F());
    couple(bob, eve);
    FTPerson* second = born("Zoe Two", F(), "1932");
    FTPerson* first = born("Al Two", M(), "1930");
    FTPerson* hisOnly = born("Hal Two", M(), "1931");
    FTPerson* stepOfHers = born("Sid Two", M(), "1929");
    // Zoe, born in 1932, is linked before Al, born in 1930, so the order expected below has to
    // come from the birth dates and not from the order of linking.
    for (FTPerson* c : {second, first}) {
        link(bob, c);
        link(eve, c);
    }
    link(bob, hisOnly);
    link(bob, stepOfHers);
    // Sid is Bob's natural child but Eve's step child, which keeps him out of the couple's common
    // children.
    link(eve, stepOfHers, FTPcRel::kStep);
    EXPECT_THAT(FamilyChildren::commonChildren(bob, eve), ElementsAre(first, second));
    // With one parent null the other's natural children are all taken: Sid 1929, Al 1930, Hal
    // 1931, Zoe 1932.
    EXPECT_THAT(FamilyChildren::commonChildren(bob, nullptr), ElementsAre(stepOfHers, first, hisOnly, second));
    const std::vector<ChildInfo> rows = FamilyChildren::rows(bob, eve);
    // Al, Zoe and the row for a new child, which is told apart by its null child. That row is
    // there even when there are no parents.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back().child(), nullptr);
    EXPECT_EQ(FamilyChildren::rows(nullptr, nullptr).size(), 1u);
}

TEST_F(FamilyRules, ARowIsAsHighAsItsLongerNotesAndTheNewChildRowOneLine)
{
    FixedTextMeasurer measurer(0.5, 1.2);
    FamilyChildrenLayout layout(&measurer);
    QFont font;
    font.setPointSizeF(10);
    layout.setFont(font);
    EXPECT_EQ(layout.lineHeight(), 12); // 12 x 1.077, truncated
    FamilyChildrenLayout::Widths widths = FamilyChildrenLayout::pageColumnWidths(1125);
    widths[FamilyChildrenLayout::BirthNotes] = 56; // 50 points of text: ten characters a line
    widths[FamilyChildrenLayout::DeathNotes] = 56;
    layout.setColumnWidths(widths);
    FTPerson* kid = person("Kid Two", F());
    kid->setValueForKeyPath("birth.notes", "0123456789abcdefghij");        // two lines
    kid->setValueForKeyPath("death.notes", "0123456789abcdefghij0123456789"); // three lines
    std::vector<ChildInfo> rows {ChildInfo(kid), ChildInfo(nullptr)};
    // The longer notes decide: 20 characters take two lines and 30 take three, so the row is 3 x
    // 12 = 36. The row without a child has no notes and gets one line.
    layout.calculateRowHeightForAllRows(rows);
    EXPECT_FLOAT_EQ(rows[0].rowHeight(), 36);
    EXPECT_FLOAT_EQ(rows[1].rowHeight(), 12);
    const QString typed = "0123456789abcdefghij0123456789abcdefghij";
    // Text still being typed is measured in place of the stored birth notes: 40 characters make
    // four lines, 4 x 12 = 48. The height kept in the row stays 36, as the 39 below shows.
    EXPECT_FLOAT_EQ(layout.calculateRowHeightForRow(rows, 0, FamilyChildrenLayout::BirthNotes, &typed), 48);
    // Both heights add 3 to the text: one line is 12 + 3, the full notes 36 + 3. The notes count
    // as cut off in the first case, where two of their three lines don't show.
    EXPECT_EQ(layout.heightOfRow(rows[0], false, false), 15);
    EXPECT_EQ(layout.heightOfRow(rows[0], true, false), 39);
    EXPECT_TRUE(layout.notesAreCutOff(rows[0], false, false));
    EXPECT_FALSE(layout.notesAreCutOff(rows[0], true, false));
}

TEST_F(FamilyRules, ColumnWidthsOfThePageAndOfTheDialog)
{
    using L = FamilyChildrenLayout;
    const L::Widths page = L::pageColumnWidths(1125);
    // S = 800: the proportions read as points.
    EXPECT_EQ(page[L::Name], 219);
    EXPECT_EQ(page[L::BirthPlace], 139);
    EXPECT_EQ(page[L::DeathNotes], 149);
    EXPECT_EQ(page[L::BirthDate], 100);
    EXPECT_EQ(page[L::ChildsDetails], 20);
    // Empty notes columns give the name their room but for a third, kept for the heading.
    const L::Widths noDeathNotes = L::pageColumnWidths(1125, 1, false, true);
    // A third of 149, truncated, is 49; the 100 left over goes to the name. The birth notes, not
    // marked empty, keep their 149.
    EXPECT_EQ(noDeathNotes[L::DeathNotes], 49);
    EXPECT_EQ(noDeathNotes[L::Name], 219 + 100);
    EXPECT_EQ(noDeathNotes[L::BirthNotes], 149);
    const L::Widths noNotes = L::pageColumnWidths(1125, 1, true, true);
    EXPECT_EQ(noNotes[L::Name], 219 + 200);
    // Room is moved between columns and neither lost nor added, so the table's total width stays
    // the same.
    EXPECT_EQ(std::accumulate(noNotes.begin(), noNotes.end(), 0), std::accumulate(page.begin(), page.end(), 0));
    // A heading wider than the third keeps its width; never more than the column had.
    const L::Widths wideHeading = L::pageColumnWidths(1125, 1, true, true, 80);
    // Each notes column keeps 80 and gives up 69, so the name grows by 138. A heading of 400 is
    // capped at the column's 149, leaving nothing to give up.
    EXPECT_EQ(wideHeading[L::BirthNotes], 80);
    EXPECT_EQ(wideHeading[L::Name], 219 + 2 * (149 - 80));
    EXPECT_EQ(L::pageColumnWidths(1125, 1, true, true, 400)[L::DeathNotes], 149);
    // The dialog's weights add up to 1060: the columns fill the table.
    const L::Widths dialog = L::dialogColumnWidths(1060);
    EXPECT_THAT(std::vector<int>(dialog.begin(), dialog.end()),
        ElementsAre(0, 0, 220, 40, 90, 150, 140, 90, 150, 140, 40));
    EXPECT_EQ(L::dialogColumnWidths(530)[L::Name], 110);
    // Dates too narrow to be read whole take their width from the free-text columns.
    const L::Widths dated = L::dialogColumnWidths(530, 80);
    EXPECT_EQ(dated[L::BirthDate], 80);
    EXPECT_EQ(dated[L::DeathDate], 80);
    EXPECT_EQ(std::accumulate(dated.begin(), dated.end(), 0), std::accumulate(dialog.begin(), dialog.end(), 0) / 2);
    EXPECT_LT(dated[L::Name], 110);
    EXPECT_EQ(dated[L::Gender], 20);
    // Too narrow a table to give them all: the free-text columns keep half their widths, the dates share the rest.
    const L::Widths narrow = L::dialogColumnWidths(106, 80);
    const L::Widths plain = L::dialogColumnWidths(106);
    EXPECT_GE(narrow[L::Name], plain[L::Name] / 2 - 1);
    EXPECT_GE(narrow[L::BirthPlace], plain[L::BirthPlace] / 2);
    EXPECT_LT(narrow[L::BirthDate], 80);
    EXPECT_EQ(narrow[L::BirthDate], narrow[L::DeathDate]);
    EXPECT_EQ(std::accumulate(narrow.begin(), narrow.end(), 0), std::accumulate(plain.begin(), plain.end(), 0));
}

TEST_F(FamilyRules, KeyMovesOfThePageTable)
{
    // Two children and the new-child row.
    struct Case {
        const char* column;
        Command command;
        int row;
        Move move;
    };
    // A move names what becomes of the key, then the row and column to edit, which are -1 and
    // empty when no cell is to be opened. Row 2 takes a name first: down from the name in row 1
    // opens it, but down from the birth date is swallowed. In the notes, down and Return stay with
    // the text editor, since notes run over several lines.
    const Case cases[] = {
        {"birthDate", Command::MoveDown, 1, {Move::Consumed, -1, {}}},
        {"name", Command::MoveDown, 1, {Move::Edit, 2, "name"}},
        {"birthDate", Command::MoveDown, 0, {Move::Edit, 1, "birthDate"}},
        {"birthNotes", Command::MoveDown, 0, {Move::FieldEditor, -1, {}}},
        {"gender", Command::MoveUp, 0, {Move::Consumed, -1, {}}},
        {"deathNotes", Command::InsertTab, 0, {Move::Edit, 1, "name"}},
        {"deathNotes", Command::InsertTab, 2, {Move::Table, -1, {}}},
        {"birthPlace", Command::InsertTab, 0, {Move::Table, -1, {}}},
        {"name", Command::InsertBacktab, 1, {Move::Edit, 0, "name"}},
        {"name", Command::InsertNewline, 2, {Move::Edit, 2, "gender"}},
        {"birthDate", Command::InsertNewline, 2, {Move::Table, -1, {}}},
        {"birthDate", Command::InsertNewline, 0, {Move::Edit, 1, "name"}},
        {"deathNotes", Command::InsertNewline, 0, {Move::FieldEditor, -1, {}}},
        {"name", Command::InsertNewlineIgnoringFieldEditor, 0, {Move::Consumed, -1, {}}},
        // Every key that leaves the new-child row's name goes on to the child's gender.
        {"name", Command::MoveDown, 2, {Move::Edit, 2, "gender"}},
        {"name", Command::MoveRight, 2, {Move::Edit, 2, "gender"}},
        {"name", Command::MoveRight, 1, {Move::FieldEditor, -1, {}}},
        {"birthDate", Command::MoveRight, 2, {Move::FieldEditor, -1, {}}},
        {"name", Command::MoveLeft, 2, {Move::Edit, 2, "gender"}},
        {"name", Command::PageDown, 2, {Move::Edit, 2, "gender"}},
        {"name", Command::PageUp, 2, {Move::Edit, 2, "gender"}},
        // Elsewhere the caret, or the table, moves as ever.
        {"name", Command::MoveLeft, 1, {Move::FieldEditor, -1, {}}},
        {"name", Command::PageDown, 0, {Move::FieldEditor, -1, {}}},
        {"birthDate", Command::PageDown, 2, {Move::FieldEditor, -1, {}}},
    };
    // The 3 is the row count with the new-child row included, which makes row 2 that row.
    for (const Case& c : cases)
        EXPECT_EQ(Keys::pageMove(c.column, c.command, c.row, 3), c.move) << c.column << " " << int(c.command);
}

TEST_F(FamilyRules, KeyMovesOfTheDialogTables)
{
    struct Case {
        const char* column;
        Command command;
        int row;
        bool placeholder;
        Move move;
    };
    // The placeholder flag tells whether the last row is the one for a new child. Down from row
    // 1's birth date is swallowed when it is; down from row 1's date opens row 2 when it is not,
    // as in the events table.
    const Case cases[] = {
        {"birthDate", Command::MoveDown, 1, true, {Move::Consumed, -1, {}}},
        {"name", Command::MoveDown, 1, true, {Move::Edit, 2, "name"}},
        // The arrows and Return leave the notes too.
        {"birthNotes", Command::MoveDown, 0, true, {Move::Edit, 1, "birthNotes"}},
        {"deathNotes", Command::InsertNewline, 0, true, {Move::Edit, 1, "name"}},
        {"name", Command::InsertNewline, 2, true, {Move::Edit, 2, "gender"}},
        {"place", Command::InsertNewline, 2, true, {Move::Table, -1, {}}},
        {"deathNotes", Command::InsertTab, 0, true, {Move::Edit, 1, "name"}},
        {"name", Command::InsertBacktab, 0, true, {Move::Table, -1, {}}},
        {"name", Command::MoveDown, 2, true, {Move::Edit, 2, "gender"}},
        {"name", Command::MoveRight, 2, true, {Move::Edit, 2, "gender"}},
        {"name", Command::MoveRight, 1, true, {Move::FieldEditor, -1, {}}},
        {"name", Command::MoveLeft, 2, true, {Move::Edit, 2, "gender"}},
        {"name", Command::PageDown, 2, true, {Move::Edit, 2, "gender"}},
        {"name", Command::PageUp, 2, true, {Move::Edit, 2, "gender"}},
        {"name", Command::MoveLeft, 0, true, {Move::FieldEditor, -1, {}}},
        {"date", Command::PageDown, 2, false, {Move::FieldEditor, -1, {}}},
        // The events: the last row is an event like the others.
        {"date", Command::MoveDown, 1, false, {Move::Edit, 2, "date"}},
        {"date", Command::MoveDown, 2, false, {Move::Consumed, -1, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keys::dialogMove(c.column, c.command, c.row, 3, c.placeholder), c.move)
            << c.column << " " << int(c.command) << " " << c.row;
}

TEST_F(FamilyRules, AChildTypedInTakesTheUsualGenderOfItsFirstNameElseNoneAndBothParents)
{
    FTPerson* bob = born("Bob Two", M(), "1900");
    FTPerson* eve = born("Eve Two", F(), "1902");
    couple(bob, eve);
    // Two men called Robin give the first name a usual gender, which the new child then takes.
    person("Robin Hood", M());
    person("Robin Day", M());
    // Building the family may have posted refreshes; from here the count is that of createChild
    // alone, which must post one.
    cdRefreshes = 0;
    FTPerson* robin = FamilyChildren::createChild(moc.get(), "Robin Two", bob, eve);
    ASSERT_NE(robin, nullptr);
    EXPECT_EQ(robin->gender(), M());
    EXPECT_EQ(typeOf(bob, robin), FTPcRel::kNatural);
    EXPECT_EQ(typeOf(eve, robin), FTPcRel::kNatural);
    EXPECT_EQ(cdRefreshes, 1);
    // A first name the database knows of neither sex: the sex is left for the user to give, not taken to be F.
    FTPerson* quill = FamilyChildren::createChild(moc.get(), "Quillon Two", bob, eve);
    ASSERT_NE(quill, nullptr);
    EXPECT_EQ(quill->gender(), QString());

    // A name already in use that the user discards makes nobody.
    defaults().setBool("duplicateNameWarning", true);
    quill->setValueForKeyPath("birth.date", "1930");
    // Counted before the attempt, to show that a discarded name leaves no half-made person in the
    // store.
    const int people = moc->count<FTPerson>();
    prompts.answer(1);
    EXPECT_EQ(FamilyChildren::createChild(moc.get(), "Quillon Two", bob, eve), nullptr);
    EXPECT_EQ(moc->count<FTPerson>(), people);
    // A name of nothing but spaces also gives null, so callers must be ready for it.
    EXPECT_EQ(FamilyChildren::createChild(moc.get(), "   ", bob, eve), nullptr);
}

TEST_F(FamilyRules, ABlankNewChildNameIsRefusedWithItsMessage)
{
    FTPerson* bob = person("Bob Two", M());
    // The refusal is an empty name together with a message, so the caller can tell it from a
    // usable name.
    EXPECT_EQ(FamilyChildren::newChildName("   ", bob), "");
    EXPECT_THAT(messages(), ElementsAre("Name field may not be blank"));
    defaults().setBool("autoAddFamilyName", true);
    // The spaces are trimmed and the parent's family name added: "  Ann  " with Bob Two gives "Ann
    // Two".
    EXPECT_EQ(FamilyChildren::newChildName("  Ann  ", bob), "Ann Two");
}

TEST_F(FamilyRules, ANewSpouseTakesThePartnersChildrenAsNaturalOnlyWhereThatParentIsMissing)
{
    FTPerson* bob = born("Bob Two", M(), "1900");
    FTPerson* first = born("Ann First", F(), "1901");
    couple(bob, first);
    FTPerson* older = born("Al Two", M(), "1925");
    FTPerson* younger = born("Cy Two", M(), "1927");
    FTPerson* foundling = born("Fay Two", F(), "1929");
    for (FTPerson* c : {older, younger}) {
        link(bob, c);
        link(first, c);
    }
    // Fay has a father but no mother, which makes her the one child a new wife can be natural
    // mother to.
    link(bob, foundling);
    refreshes = 0;
    FTPerson* second = FamilyCouple::createSpouse(bob, "Bea Next", F());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gender(), F());
    EXPECT_THAT(bob->spouses(), ElementsAre(first, second));
    // The children of the first marriage keep one natural mother.
    EXPECT_EQ(typeOf(second, older), FTPcRel::kStep);
    EXPECT_EQ(typeOf(second, younger), FTPcRel::kStep);
    EXPECT_EQ(older->naturalMother(), first);
    EXPECT_EQ(typeOf(second, foundling), FTPcRel::kNatural);
    // One refresh covers the new spouse and all three child links, not one for each.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(FamilyRules, TheDialogsTitleCoupleAndEventTypes)
{
    FTPerson* bob = person("Bob Two", M());
    FTPerson* eve = person("Eve Two", F());
    // The two people may be given in either order: gender decides the side, and a missing partner
    // stays null.
    EXPECT_EQ(FamilyDialogRules::partners(eve, bob).husband, bob);
    EXPECT_EQ(FamilyDialogRules::partners(bob, nullptr).wife, nullptr);
    // The number is the label style, and the word is for the partner who is missing. With no
    // couple there is no marriage event to go by, so style 4 says "partner". Once both are present
    // nobody is left to add and the title is empty.
    EXPECT_EQ(FamilyDialogRules::title(bob, nullptr, 0), "Add a wife for Bob Two");
    EXPECT_EQ(FamilyDialogRules::title(nullptr, eve, 0), "Add a husband for Eve Two");
    EXPECT_EQ(FamilyDialogRules::title(nullptr, eve, 1), "Add a spouse for Eve Two");
    EXPECT_EQ(FamilyDialogRules::title(bob, nullptr, 4), "Add a partner for Bob Two");
    EXPECT_EQ(FamilyDialogRules::title(bob, eve, 0), "");

    // No couple yet: one is made at once.
    cdRefreshes = 0;
    FTSpouseRel* made = FamilyDialogRules::coupleOf(bob, eve);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cdRefreshes, 1);
    // Asking again finds the same couple and posts nothing, so the count stays at 1.
    EXPECT_EQ(FamilyDialogRules::coupleOf(bob, eve), made);
    EXPECT_EQ(cdRefreshes, 1);

    // The first word is shortened for display and expanded again on the way back; chooseEventType
    // below takes the short form.
    EXPECT_EQ(FamilyDialogRules::abbreviatedEventType("Marriage Banns"), "Marr. Banns");
    EXPECT_EQ(FamilyDialogRules::abbreviatedEventType("Divorce Filed"), "Div. Filed");
    EXPECT_EQ(FamilyDialogRules::expandedEventType("Div. Filed"), "Divorce Filed");
    // Starts as an engagement with a name of its own, so that a change of type has to deal with a
    // name the user typed.
    FTEvent* event = FTEvent::initInMoc(moc.get(), FTEvent::OtherMarriageEvent, made, "ENGA");
    event->setName("Engaged at Whitby");
    prompts.answer(1);
    EXPECT_TRUE(FamilyDialogRules::chooseEventType(event, "Marr. Banns"));
    EXPECT_EQ(event->subtype(), "MARB");
    EXPECT_EQ(event->name(), "Marriage Banns");
    const int questions = int(prompts.records.size());
    EXPECT_TRUE(FamilyDialogRules::chooseEventType(event, "Marr. Contract"));
    // The second change of type asks one question of its own; the earlier answer is not carried
    // over.
    EXPECT_EQ(int(prompts.records.size()), questions + 1);
    // An unknown title is refused and leaves the event as it was, still MARC from the step before.
    EXPECT_FALSE(FamilyDialogRules::chooseEventType(event, "No Such Type"));
    EXPECT_EQ(event->subtype(), "MARC");
}

TEST_F(FamilyRules, TheMissingPartnerIsMadeUnlessTheNameIsDiscarded)
{
    FTPerson* bob = born("Bob Two", M(), "1900");
    // The name is trimmed, the gender is the opposite of Bob's, and the two are made a couple in
    // the same call.
    FTPerson* eve = FamilyDialogRules::createMissingPartner(bob, " Eve Two ", false);
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(eve->name(), "Eve Two");
    EXPECT_EQ(eve->gender(), F());
    EXPECT_THAT(bob->spouses(), ElementsAre(eve));
    eve->setValueForKeyPath("birth.date", "1901");
    defaults().setBool("duplicateNameWarning", true);
    prompts.answer(1);
    // The same name is now in use and the queued answer discards it. Null comes back and no couple
    // is made, so Eve remains Bob's one spouse.
    EXPECT_EQ(FamilyDialogRules::createMissingPartner(bob, "Eve Two", false), nullptr);
    EXPECT_EQ(bob->spouses().size(), 1);
}

} // namespace
