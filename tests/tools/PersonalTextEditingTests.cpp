// The personal comments and notes editors' work: the filters, deleting the lines that hold the filter text (each
// answer of the question), joining broken lines and removing indentation, and the CSV listing (golden file in
// tests/data/tools, read back by an independent reader).

#include "NamesOf.h"
#include "ToolsFixture.h"
#include "CsvReader.h"

#include "tools/PersonalTextEditing.h"

#include "model/FTMocUndoManager.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
using PTE = PersonalTextEditing;

}

// Tests put people into moc, call settle(), and only then build the editor on moc.get(). Answers
// are queued in prompts before the call that asks, and prompts.records is read afterwards.
class PersonalTextFixture : public ToolsFixture {
protected:
    // The comments go straight onto the person, not through an editor's setText(). The person is
    // returned so that a test can go on to change it, as the CSV test does with a death place.
    FTPerson* withComments(const QString& name, const QString& comments, const QString& gender = "M")
    {
        FTPerson* p = person(name, gender);
        p->setComments(comments);
        return p;
    }
};

TEST_F(PersonalTextFixture, TheListHoldsPeopleWithTextNarrowedByTheFilters)
{
    withComments("Zoe Adams", "Born in Zoë's Town", "F");
    withComments("Al Brown", "census 1881\nsee the register");
    FTPerson* empty = person("Cy Brown");
    FTPerson* noted = person("Di Ford", "F");
    noted->setNotes("A note");
    FTPerson* alsoNoted = person("Ed Brownlow");
    alsoNoted->setNotes("Another note");
    settle();

    PTE comments(moc.get(), PTE::Comments);
    // The order goes by the name as written, given name first: "Al Brown" stands before "Zoe
    // Adams", although Adams would come first by family name.
    EXPECT_THAT(namesOf(comments.people()), ElementsAre("Al Brown", "Zoe Adams")) << "by name, the empty left out";
    comments.setFilter("  ZOE'S  ");
    EXPECT_THAT(namesOf(comments.people()), ElementsAre("Zoe Adams")) << "trimmed, any case, any accent";
    comments.setFilter("");
    comments.setNotEmptyOnly(false);
    // With the filter cleared and empty texts let in, Cy Brown appears without any comments. The
    // check is contains() because Di Ford and Ed Brownlow have no comments either and are not the
    // point here.
    EXPECT_TRUE(comments.people().contains(empty));

    PTE notes(moc.get(), PTE::Notes);
    EXPECT_THAT(namesOf(notes.people()), ElementsAre("Di Ford", "Ed Brownlow"));
    // The family name need not match in full: "brown" finds Brownlow. Cy Brown has the exact name
    // but no notes, so the default of listing only people with text still keeps him out.
    notes.setFamilyNameFilter("brown");
    EXPECT_THAT(namesOf(notes.people()), ElementsAre("Ed Brownlow"));
}

// The filter keeps each text's folded form between keystrokes: a text changed in any way must be found (or no
// longer found) by the very next filtering, without the list being read again.
TEST_F(PersonalTextFixture, AChangedTextIsFilteredAsItNowIs)
{
    FTPerson* al = person("Al Adams");
    al->setNotes("farm at Kew");
    FTPerson* bo = person("Bo Brown");
    bo->setNotes("the old mill");
    settle();
    PTE notes(moc.get(), PTE::Notes);
    // The filter is set once, before the steps. Inside the loop rearrange() alone has to notice
    // that a text is different.
    notes.setFilter("mill");
    ASSERT_THAT(namesOf(notes.people()), ElementsAre("Bo Brown"));

    // The steps run in order on the same two people, so each expectation builds on the steps
    // before it. After the undo Al holds "farm at Kew" again and only Bo matches; after the redo
    // both match; Bo's barn then leaves Al alone. Adding or moving a step changes what the later
    // ones must find.
    const struct {
        const char* how;
        std::function<void()> change;
        QStringList found;
    } steps[] = {
        {"this editor", [&] { notes.setText(al, "sold the MILL"); }, {"Al Adams", "Bo Brown"}},
        {"undone", [&] { undo(); }, {"Bo Brown"}},
        {"redone", [&] { moc->undoManager()->redo(); }, {"Al Adams", "Bo Brown"}},
        {"another window", [&] { bo->setNotes("the old barn"); }, {"Al Adams"}},
        {"a raw write", [&] { bo->setPrimitiveValue(Key("notes"), QString("Mïll lane")); }, {"Al Adams", "Bo Brown"}},
        {"emptied", [&] { al->setNotes({}); }, {"Bo Brown"}},
    };
    for (const auto& step : steps) {
        step.change();
        notes.rearrange();
        EXPECT_THAT(namesOf(notes.people()), ::testing::ElementsAreArray(step.found)) << step.how;
    }
    // Both sides are folded: the capitals typed here must find "Mïll lane", the text left by the
    // raw write. Al was emptied in the last step and stays out.
    notes.setFilter("MILL LANE");
    EXPECT_THAT(namesOf(notes.people()), ElementsAre("Bo Brown")) << "the new filter over the cached texts";
}

TEST_F(PersonalTextFixture, DeletingTheLinesThatHoldTheFilterAsksPersonByPerson)
{
    // The matching lines stand first and last here, first in kBo and last in kCy, so removal at
    // either end must leave no stray line break behind: "keep me", not "\nkeep me\n".
    const QString kAl = "census 1881\nkeep me\nCENSUS 1891";
    const QString kBo = "Census\nkeep";
    const QString kCy = "keep\ncensus";
    const QString kDi = "nothing here";
    // People are asked about in name order, and Di is never asked about because nothing in her
    // text matches. In the last case Al is skipped, then the answer for Bo covers Cy as well: two
    // people changed after two questions, and Al is not gone back to.
    const struct {
        const char* what;
        QList<int> answers;
        QStringList after; // Al, Bo, Cy, Di
        // The number of people whose text was replaced, which is also the return value. Al counts
        // once although two of his lines go.
        int changed;
        // The questions put to the user, without the closing report; that is why one is added
        // where the records are counted.
        int questions;
    } cases[] = {
        {"replace each", {PTE::Replace, PTE::Replace, PTE::Replace}, {"keep me", "keep", "keep", kDi}, 3, 3},
        {"skip the second", {PTE::Replace, PTE::Skip, PTE::Replace}, {"keep me", kBo, "keep", kDi}, 2, 3},
        {"stop at the second", {PTE::Replace, PTE::Stop}, {"keep me", kBo, kCy, kDi}, 1, 2},
        {"closing stops", {ScriptedPrompts::kEscape}, {kAl, kBo, kCy, kDi}, 0, 1},
        {"replace all asks no more", {PTE::Skip, PTE::ReplaceAll}, {kAl, "keep", "keep", kDi}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a database file of its own, numbered by its index in the table, so no
        // text or undo step carries over. The editor is built further down because it takes the
        // raw pointer of the new database.
        moc = newDatabase(QString("Lines%1.RezUdu").arg(&c - cases));
        FTPerson* al = withComments("Al", kAl);
        FTPerson* bo = withComments("Bo", kBo);
        FTPerson* cy = withComments("Cy", kCy);
        FTPerson* di = withComments("Di", kDi);
        settle();
        PTE editing(moc.get(), PTE::Comments);
        editing.setFilter("census");
        for (int answer : c.answers)
            prompts.answer(answer);
        EXPECT_EQ(editing.deleteAllLinesThatContainTheFilterString(), c.changed);
        EXPECT_EQ(QStringList({al->comments(), bo->comments(), cy->comments(), di->comments()}), c.after);
        // This has to be fatal: the lines below index the records. The report comes even when
        // nothing was changed, so closing the first question still leaves two records.
        ASSERT_EQ(prompts.records.size(), c.questions + 1);
        // Only exactly one is singular, so a count of 0 reads "0 people's comments were changed."
        EXPECT_EQ(prompts.records.last().text,
            QString(c.changed == 1 ? "%1 person's comments were changed." : "%1 people's comments were changed.").arg(c.changed));
        // The first question is about Al in every case. It shows his whole old text and then the
        // text that would replace it, so the user sees the result before agreeing.
        EXPECT_EQ(prompts.records[0].text,
                  QString("%1 Al\n\n%2\n\n%3\n\n%4\n\nkeep me")
                      .arg(L("For"), L("replaceComments"), kAl, L("ReplaceCommentsWith")));
        EXPECT_EQ(prompts.records[0].buttons, QStringList({L("ReplaceCommentsButton"), L("Skip"), L("Stop"),
                                                           L("ReplaceAllComments")}));
        // When nothing was changed the pass has left no undo step of its own to check, so this
        // part is passed over.
        if (c.changed > 0) {
            EXPECT_FALSE(moc->hasChanges()) << "saved once";
            EXPECT_EQ(moc->undoManager()->undoActionName(), L("DeleteCommentLines"));
            undo();
            EXPECT_EQ(al->comments(), kAl) << "one undo step for the whole pass";
            EXPECT_EQ(cy->comments(), kCy);
        }
    }
}

TEST_F(PersonalTextFixture, LinesOfTheFilterAndTheEdgesOfDeletingThem)
{
    FTPerson* all = withComments("Al", "census one\nCensus two");
    FTPerson* across = withComments("Bo", "end of a\nline");
    settle();
    PTE editing(moc.get(), PTE::Comments);
    // No filter has been set yet. The single message asks for one, and no question about a person
    // comes up.
    editing.deleteAllLinesThatContainTheFilterString();
    EXPECT_THAT(messages(), ElementsAre(L("EnterSearchTryAgain")));

    // Every line goes: the comments are emptied, and the person leaves the list.
    prompts.clear();
    editing.setFilter("census");
    prompts.answer(PTE::Replace);
    EXPECT_EQ(editing.deleteAllLinesThatContainTheFilterString(), 1);
    EXPECT_EQ(all->comments(), "");
    // Al drops out of people() without a call to rearrange(): the pass itself brings the list up
    // to date.
    EXPECT_FALSE(editing.people().contains(all));

    // A filter across a line break matches the text but no line: the text is offered, and stored, unchanged.
    editing.setFilter("a\nline");
    prompts.clear();
    prompts.answer(PTE::Replace);
    // The count is of accepted replacements, not of texts that differ afterwards, so this gives 1
    // although the text stays as it was.
    EXPECT_EQ(editing.deleteAllLinesThatContainTheFilterString(), 1);
    EXPECT_EQ(across->comments(), "end of a\nline");
}

// Both functions work on a plain string, so no database is needed. They return nullopt when there
// is nothing to do, which the callers can tell apart from a text that became empty.
TEST(PersonalNotesCleaning, JoiningBrokenLinesAndRemovingIndentation)
{
    // A blank before a line break marks a line that was broken by wrapping, and the two parts are
    // joined. A break after a colon is kept and loses only its blank, so "Heading: \nbody \ntext"
    // gives "Heading:\nbody text". Without any line to join the answer is nullopt, even if there
    // is a heading. When something is joined, the ends are trimmed too and four line breaks in a
    // row become three.
    const struct {
        const char* note;
        std::optional<QString> joined;
    } joins[] = {
        {"one  \ntwo \nthree", QString("one two three")},
        {"Heading: \nbody \ntext", QString("Heading:\nbody text")},
        {"no blank\nat the ends", std::nullopt},
        {"Heading: \nno blank", std::nullopt},
        {"a \nb\n\n\n\nc", QString("a b\n\n\nc")},
        {"  a \nb  ", QString("a b")},
    };
    for (const auto& j : joins)
        EXPECT_EQ(PTE::joinedLines(j.note), j.joined) << j.note;

    // Blanks after a line break are what counts, however many there are. Blanks at the very start
    // go too, but only along with such a line: "  lead\n  next" is changed, while "  only the
    // start" is left alone.
    const struct {
        const char* note;
        std::optional<QString> unindented;
    } indents[] = {
        {"one\n   two\n three", QString("one\ntwo\nthree")},
        {"  lead\n  next", QString("lead\nnext")},
        {"flat\nlines", std::nullopt},
        {"  only the start", std::nullopt},
    };
    for (const auto& i : indents)
        EXPECT_EQ(PTE::unindented(i.note), i.unindented) << i.note;
}

TEST_F(PersonalTextFixture, CleaningOneNoteOrEveryListedNote)
{
    FTPerson* broken = person("Al");
    broken->setNotes("one \ntwo");
    FTPerson* fine = person("Bo");
    fine->setNotes("fine\nlines");
    FTPerson* indented = person("Cy");
    indented->setNotes("x\n  y");
    settle();
    PTE notes(moc.get(), PTE::Notes);
    // No person selected, nothing to clean and a cleaned note each give a message of their own.
    // The first two both return false, so the message is what tells them apart.
    EXPECT_FALSE(notes.replaceSpaceLinefeedWithSpace(nullptr));
    EXPECT_FALSE(notes.replaceSpaceLinefeedWithSpace(fine));
    EXPECT_TRUE(notes.replaceSpaceLinefeedWithSpace(broken));
    EXPECT_EQ(broken->notes(), "one two");
    EXPECT_THAT(messages(), ElementsAre(L("SelectPersonTryAgain"), L("NoNotesUpdated"), L("NoteUpdated")));
    // A missing selection is a warning. Finding nothing to clean is an ordinary outcome and is
    // merely reported.
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Informational);
    EXPECT_EQ(prompts.records[2].style, AlertStyle::Informational);

    // The note is broken again so that the passes over the whole list have something to do.
    broken->setNotes("one \ntwo");
    settle();
    // Answer 1 is Cancel, the second button. The pass then returns -1, which keeps a refusal apart
    // from a pass that ran and changed 0 notes.
    prompts.answer(1);
    EXPECT_EQ(notes.replaceSpaceLinefeedWithSpaceAll(), -1);
    EXPECT_EQ(broken->notes(), "one \ntwo") << "cancelled";
    prompts.clear();
    prompts.answer(0);
    // This pass looks for blanks after a line break, so only Cy's "x\n  y" changes. Al's blank
    // stands before the break and is left for the other pass.
    EXPECT_EQ(notes.replaceLinefeedSpaceWithLinefeedAll(), 1);
    EXPECT_EQ(prompts.records[0].text, L("ReplaceAllLineFeedJustified"));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({L("Proceed"), L("Cancel")}));
    EXPECT_EQ(messages().last(), "1 note was updated.");
    EXPECT_EQ(indented->notes(), "x\ny");
    prompts.answer(0);
    // Cy's note is already "x\ny" and has no blank before its break, so Al's is the only one
    // counted.
    EXPECT_EQ(notes.replaceSpaceLinefeedWithSpaceAll(), 1);
    EXPECT_EQ(broken->notes(), "one two");
    EXPECT_FALSE(moc->hasChanges());
    undo();
    EXPECT_EQ(broken->notes(), "one \ntwo");
    EXPECT_EQ(indented->notes(), "x\ny") << "each pass its own undo step";
}

TEST_F(PersonalTextFixture, CommentsListingQuotesTextsAndKeepsItsLineBreaks)
{
    // The name holds quote marks, and the comment holds quote marks, a line break and a comma: the
    // characters that force a CSV field to be quoted.
    FTPerson* al = withComments("Al \"Big\" Lee", "Said \"hello\"\nthen left, quickly");
    event(al, FTEvent::BirthEvent, "", "1901");
    event(al, FTEvent::DeathEvent, "", "1950");
    withComments("Bo Lee", "No dates");
    // Known to have died by where alone: "date unknown", not the blank of the living.
    withComments("Cy Lee", "Died abroad")->setValueForKeyPath("death.place", "Lyon");
    settle();
    PTE comments(moc.get(), PTE::Comments);
    const QString base = dataFolder() + "/Reports/Family_" + L("PersonalCommentsFileName");
    const QString path = comments.writeCsv();
    // The first listing takes the plain name; numbers are added only once that is taken.
    EXPECT_EQ(path, base + ".csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The golden file pins the exact bytes, and the reader below checks that those bytes still
    // mean the right fields. A change in the format has to satisfy both.
    TestSupport::expectGolden(bytes, "tools/personal-comments.csv");
    bool wellFormed = false;
    const QList<QStringList> rows = CsvReader::parse(bytes, &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], L("CommentsCsvHeaderLine").split(','));
    // The first column is left to the golden file. The line break inside the comment stays a real
    // one, within the quoted field, so four rows still come out.
    EXPECT_EQ(rows[1].mid(1), QStringList({"Al \"Big\" Lee", "1901", "1950", "Said \"hello\"\nthen left, quickly"}));
    EXPECT_EQ(rows[2].mid(1), QStringList({"Bo Lee", "", "", "No dates"})) << "no year: an empty field";
    EXPECT_EQ(rows[3].mid(1), QStringList({"Cy Lee", "", L("DateUnknown"), "Died abroad"}));

    // Every name up to the hundredth taken: the listing is refused, never written over one.
    for (int n = 1; n <= 100; ++n)
        ASSERT_TRUE(TestSupport::writeFile(QString("%1_%2.csv").arg(base).arg(n), "x"));
    prompts.clear();
    // The plain name was taken by the listing above and the numbers 1 to 100 by the loop, so no
    // name is free. The caller gets an empty path, and the user gets one message.
    EXPECT_EQ(comments.writeCsv(), "");
    EXPECT_EQ(messages().size(), 1);
    // The last name to be tried is the one most at risk of being written over, so its content is
    // checked.
    QFile hundredth(base + "_100.csv");
    ASSERT_TRUE(hundredth.open(QIODevice::ReadOnly));
    EXPECT_EQ(hundredth.readAll(), "x");
}
