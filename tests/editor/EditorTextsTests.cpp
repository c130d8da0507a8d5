// Texts the person editor works out from the data: the other-events summary, the notes buttons, the notes
// dialogs' tab labels and the couple's heading.
#include "../model/ModelFixture.h"
#include "QtPrinters.h"

#include "editor/NotesDialogTexts.h"
#include "editor/SelfPageTexts.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"
#include "platform/store/Key.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class EditorTexts : public ModelFixture {
protected:
    // The order matters: the fresh defaults must be in place before the first person is named, or
    // the family name could be stored in capitals and the expected texts would not match.
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Names as typed: the first-run "uppercaseFamilyName" would write "SMITH".
        TestSupport::useFreshDefaults();
        moc = newDatabase();
        john = FTPerson::initInMoc(moc.get(), "John Smith", "M");
    }
    // The owner may be a person or a couple, as the divorce test shows. The event is returned so
    // that a test can go on to name it, add notes or overwrite its date.
    FTEvent* event(FTManagedObject* owner, int type, const char* tag, const char* date)
    {
        FTEvent* e = FTEvent::initInMoc(moc.get(), type, owner, tag);
        e->setDate(date);
        return e;
    }
    std::unique_ptr<FTMoc> moc;
    FTPerson* john = nullptr;
};

TEST_F(EditorTexts, OtherEventsAreSummedUpByDateOnOneLine)
{
    // A person without events gives an empty text, not a placeholder.
    EXPECT_EQ(SelfPageTexts::otherEventsSummary(john), "");

    // The events are added out of order on purpose. The summary has to put the undated occupation
    // first and then sort by date: 1900, 1905, 1910, 1920, 1930.
    event(john, 303, "OCCU", "");
    event(john, 303, "RESI", "1910");
    event(john, 303, "BAPM", "5 Jan 1900");
    FTSpouseRel* couple = john->addSpouseRel(FTPerson::initInMoc(moc.get(), "Mary Jones", "F"));
    couple->setValueForKeyPath("marriage.date", "1905");
    // A date written with hyphens by an older program shows them as blanks.
    FTEvent* census = event(john, 303, "CENS", "1920");
    // Writing the primitive value goes round setDate(), so the hyphens really reach the summary.
    // The expected "1 Apr 1920" has no leading zero, unlike "05 Jan 1900", which went in through
    // setDate().
    census->setPrimitiveValue(Key("date"), QStringLiteral("1-Apr-1920"));

    // Each event as the user reads it: its name, else its kind's, never its GEDCOM tag.
    event(john, 303, "EVEN", "1930")->setName("Emigrated");
    // A second couple whose marriage states nothing (an import gives every couple one): no marriage of his to list.
    john->addSpouseRel(FTPerson::initInMoc(moc.get(), "Ann Lee", "F"))->setValueForKeyPath("marriage.place", "");
    // Makes sure that the second couple does have a marriage event. Otherwise its absence from the
    // summary would prove nothing about empty marriages being left out.
    ASSERT_EQ(john->marriageEvents().size(), 2);

    // Entries are joined by a comma and two blanks, and an undated event shows its name alone,
    // with no blank after it.
    EXPECT_EQ(SelfPageTexts::otherEventsSummary(john),
              "Occupation,  Baptism 05 Jan 1900,  Marriage 1905,  Residence 1910,  Census 1 Apr 1920,  Emigrated 1930");
}

TEST_F(EditorTexts, NotesButtonsSayWhetherThereAreNotes)
{
    EXPECT_EQ(SelfPageTexts::notesButtonTitle(""), LocalizedString("NoNotes"));
    EXPECT_EQ(SelfPageTexts::notesButtonTitle("Baptised at home"), LocalizedString("NotesPresent"));
    EXPECT_TRUE(SelfPageTexts::isMultiLine("one\ntwo"));
    EXPECT_FALSE(SelfPageTexts::isMultiLine("one line"));
}

TEST_F(EditorTexts, TheBirthDateCheckSeesParentsAndChildrenOfEveryLinkType)
{
    FTPerson* father = FTPerson::initInMoc(moc.get(), "Adam Smith", "M");
    FTPerson* stepChild = FTPerson::initInMoc(moc.get(), "Tom Brown", "M");
    // The two links carry different types, 1 for the father and 2 for the child. A check that
    // looked at a single type would lose one of them.
    father->attachChild(john, 1, false, nullptr);
    john->attachChild(stepChild, 2, false, nullptr);
    father->setValueForKeyPath("birth.date", "1850");

    const Dates::Person seen = SelfPageTexts::birthDateCheckPerson(john);
    EXPECT_EQ(seen.name, "John Smith");
    ASSERT_EQ(seen.parents.size(), 1);
    EXPECT_EQ(seen.parents[0].firstName, "Adam");
    EXPECT_EQ(seen.parents[0].birthYear, 1850);
    // A year alone is enough for a key. Zero is kept for "no birth date known", as with the
    // stepchild below.
    EXPECT_NE(seen.parents[0].birthKey, 0u);
    ASSERT_EQ(seen.children.size(), 1);
    EXPECT_EQ(seen.children[0].birthKey, 0u); // no birth: the check skips him
}

TEST_F(EditorTexts, NotesTabsWithTextAreMarked)
{
    john->setComments("Kind to animals");
    QStringList labels;
    // The tabs are told apart by these strings: person notes, comments, birth notes and death
    // notes, in that order.
    for (const char* tab : {"1", "2", "3", "4"})
        labels << NotesDialogTexts::notesTabLabel(tab, john);
    // Just the comments hold text so far, so the second label alone gets the star, which is put in
    // front of the localized word.
    EXPECT_THAT(labels, ElementsAre(LocalizedString("PersonNotes"), "*" + LocalizedString("PersonComments"),
                                    LocalizedString("BirthNotes"), LocalizedString("DeathNotes")));
    john->setValueForKeyPath("death.notes", "Lost at sea");
    EXPECT_EQ(NotesDialogTexts::notesTabLabel("4", john), "*" + LocalizedString("DeathNotes"));
    // A tab that does not exist gets an empty label.
    EXPECT_EQ(NotesDialogTexts::notesTabLabel("5", john), "");
}

TEST_F(EditorTexts, TheDivorceTabNeedsExactlyOneDivorce)
{
    FTPerson* mary = FTPerson::initInMoc(moc.get(), "Mary Jones", "F");
    FTSpouseRel* couple = john->addSpouseRel(mary);
    EXPECT_EQ(NotesDialogTexts::divorceEventOf(couple), nullptr);
    // Without a divorce the second tab still has a label, the dashes, while the marriage tab does
    // not depend on a divorce at all.
    EXPECT_EQ(NotesDialogTexts::marriageTabLabel("2", couple, nullptr), "---");
    EXPECT_EQ(NotesDialogTexts::marriageTabLabel("1", couple, nullptr), LocalizedString("MarriageNotes"));

    FTEvent* divorce = event(couple, 304, "DIV", "1920");
    EXPECT_EQ(NotesDialogTexts::divorceEventOf(couple), divorce);
    EXPECT_EQ(NotesDialogTexts::marriageTabLabel("2", couple, divorce), LocalizedString("DivorceNotes"));
    divorce->setNotes("By consent");
    // For couples the star is part of the localization key, "*DivorceNotes", whereas the person's
    // tabs put a star before the translated text. Both forms of the key need an entry in the
    // string table.
    EXPECT_EQ(NotesDialogTexts::marriageTabLabel("2", couple, divorce), LocalizedString("*DivorceNotes"));

    event(couple, 304, "DIV", "1930"); // which one is meant cannot be told
    // Two divorces count the same as none: the caller gets null and so has no event whose notes it
    // could show.
    EXPECT_EQ(NotesDialogTexts::divorceEventOf(couple), nullptr);

    couple->setValueForKeyPath("marriage.notes", "In church");
    EXPECT_EQ(NotesDialogTexts::marriageTabLabel("1", couple, nullptr), LocalizedString("*MarriageNotes"));
}

TEST_F(EditorTexts, TheCouplesHeadingNamesHusbandWifeDateAndPlace)
{
    FTPerson* mary = FTPerson::initInMoc(moc.get(), "Mary Jones", "F");
    // The couple is made from the wife's side, so the headings below must put the husband first by
    // gender and not by who was added first.
    FTSpouseRel* couple = mary->addSpouseRel(john);
    // With neither date nor place the names are joined by "+."; below, once the marriage has
    // details, the sign becomes "m." and each detail gets its own line.
    EXPECT_EQ(NotesDialogTexts::marriageNotesTitle(couple), "John Smith\n+. Mary Jones");
    EXPECT_EQ(NotesDialogTexts::couplesNames(couple), "John Smith and Mary Jones");

    couple->setValueForKeyPath("marriage.date", "3 May 1905");
    couple->setValueForKeyPath("marriage.place", "Leeds");
    EXPECT_EQ(NotesDialogTexts::marriageNotesTitle(couple), "John Smith\nm. Mary Jones\non 03 May 1905\nat Leeds");

    // Two partners of one gender are both named.
    FTSpouseRel* same = john->addSpouseRel(FTPerson::initInMoc(moc.get(), "Paul Brown", "M"));
    // Gender cannot decide the places here, so one of the two men has to fill the wife's place; a
    // null there would drop him from the headings.
    const auto partners = NotesDialogTexts::partnersOf(same);
    EXPECT_NE(partners.husband, nullptr);
    EXPECT_NE(partners.wife, nullptr);
}

} // namespace
