// Merging sources: two sources of one database (their differences, the move of the citations, deleting or keeping
// the first), and the fields of a source of another database brought into the same-titled source here.

#include "SourcesFixture.h"

#include "sources/SourceFieldsMerge.h"
#include "sources/SourcePairMerge.h"

#include "model/FTMocUndoManager.h"

#include "platform/Localizer.h"
#include "TestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

using SourcePairMergeTest = SourcesFixture;

TEST_F(SourcePairMergeTest, DifferencesLeaveOutTheNumberAndListTheFieldsWithAnd)
{
    struct Case {
        // The fields of the second source; the first is the same in every case.
        SourcesFixture::Fields second;
        QStringList different;
        QString text;
    };
    const SourcesFixture::Fields first
        = { { "type", "Census" }, { "title", "1881 census" }, { "author", "GRO" }, { "notes", "Piece 12" } };
    // A difference in letter case counts ("1881 Census"), and so does a text only one side holds,
    // whether it is missing or empty on the other. In the sentence commas part the names up to the
    // last, which follows the conjunction: "type, date" and then "notes". A single name stands
    // alone.
    const Case cases[] = {
        { first, {}, L("SameFields") },
        { { { "type", "Census" }, { "title", "1881 Census" }, { "author", "GRO" }, { "notes", "Piece 13" } },
            { "title", "notes" }, L("DifferentFields") + "title " + L("ConjunctiveAnd") + " notes" },
        { { { "type", "Will" }, { "title", "1881 census" }, { "notes", "Piece 12" } }, { "type", "author" },
            L("DifferentFields") + "type " + L("ConjunctiveAnd") + " author" },
        { { { "title", "1881 census" }, { "author", "GRO" }, { "date", "1881" }, { "notes", "" } },
            { "type", "date", "notes" }, L("DifferentFields") + "type, date " + L("ConjunctiveAnd") + " notes" },
        // In the window's words, not the record's.
        { { { "type", "Census" }, { "title", "1881 census" }, { "abbreviatedTitle", "Cens" }, { "author", "GRO" },
              { "notes", "Piece 12" } },
            { "abbreviatedTitle" }, L("DifferentFields") + "short title" },
    };
    for (const Case& c : cases) {
        FTSource* a = source(first);
        FTSource* b = source(c.second);
        // The two numbers must really differ, or the first case, with no differences, would not
        // show that the number is left out.
        ASSERT_NE(a->numericId(), b->numericId());
        SourcePairMerge pair(a, b);
        EXPECT_EQ(pair.differentFields(), c.different);
        EXPECT_EQ(pair.differences(), c.text);
        // Asks about every shown field, so that one wrongly reported as different is caught as
        // well as one that is missed.
        for (const QString& field : SourcePairMerge::shownFields())
            EXPECT_EQ(pair.differs(field), c.different.contains(field)) << field.toStdString();
    }
}

TEST_F(SourcePairMergeTest, MergeMovesTheCitationsThenDeletesOrKeepsTheFirstAndSaves)
{
    for (const bool keep : { false, true }) {
        // The prompts and the recorded announcements are shared by both rounds, so they are
        // emptied before each.
        prompts.clear();
        toBeDeleted.clear();
        FTSource* a = source({ { "title", "Register" } });
        FTSource* b = source({ { "title", "Register" } });
        // Three citations on the first and one on the second make the 4 expected after the move.
        const QList<FTSourceRel*> moved = cite(a, 3);
        cite(b, 1);
        // Made active so that both outcomes can be told apart: deleting the source clears it,
        // keeping it leaves it active.
        moc->setActiveSource(a);
        SourcePairMerge pair(a, b);
        EXPECT_EQ(pair.mergeButtonTitle(),
            L("MergeSource1") + QString::number(a->numericId()) + L("MergeSource2") + QString::number(b->numericId()));
        // The answer is a button index, 0 for deleting and 1 for retaining, in the order of the
        // buttons checked below. It has to be queued first, since merge() asks before it returns.
        prompts.answer(keep ? 1 : 0);

        const SourcePairMerge::Outcome outcome = pair.merge();

        EXPECT_EQ(outcome.moved, 3);
        EXPECT_EQ(outcome.deleted, !keep);
        // The same citation objects now point to the second source; they are moved, not made anew.
        for (const FTSourceRel* c : moved)
            EXPECT_EQ(c->source(), b);
        EXPECT_EQ(b->numSourceRels(), 4);
        ASSERT_EQ(prompts.records.size(), 1) << "the texts are the same: nothing to ask about them";
        // In the deleting round this reads the number of a source already deleted, so it relies on
        // the object staying readable after its deletion.
        const QString a1 = QString::number(a->numericId()), b1 = QString::number(b->numericId());
        EXPECT_EQ(prompts.records[0].text,
            QString("3 citations moved from source %1 to source %2.\n\n").arg(a1, b1)
                + L("MergePairDeleteAsk").arg(a1));
        EXPECT_EQ(prompts.records[0].info, "") << "deleting it loses nothing more";
        EXPECT_THAT(
            prompts.records[0].buttons, ElementsAre(L("DeleteSource") + " " + a1, L("RetainSource") + " " + a1));
        if (keep) {
            EXPECT_FALSE(a->isDeleted());
            EXPECT_EQ(a->numSourceRels(), 0);
            EXPECT_EQ(pair.source1(), a);
            EXPECT_EQ(moc->activeSource(), a);
        } else {
            // Through the one deletion routine: announced, and the active source cleared.
            EXPECT_TRUE(a->isDeleted());
            // The pair lets go of the first source once it is deleted, so a caller must expect
            // null here after a merge.
            EXPECT_EQ(pair.source1(), nullptr);
            EXPECT_THAT(toBeDeleted, ElementsAre(a));
            EXPECT_EQ(moc->activeSource(), nullptr);
        }
        // merge() saves by itself, whether the first source was deleted or kept.
        EXPECT_FALSE(moc->hasChanges());
    }
}

TEST_F(SourcePairMergeTest, ASourceWithoutCitationsReportsNoneMovedAndMayStillBeDeleted)
{
    FTSource* a = source({ { "title", "Parish register" } });
    FTSource* b = source({ { "title", "Parish register" } });
    cite(b, 2);
    EXPECT_EQ(SourcePairMerge::citationCount(a), L("NumRefs") + " = 0");
    EXPECT_EQ(SourcePairMerge::citationCount(b), L("NumRefs") + " = 2");
    // No answer is queued: the test counts on the prompt then taking the deleting button.
    const SourcePairMerge::Outcome outcome = SourcePairMerge(a, b).merge();
    EXPECT_EQ(outcome.moved, 0);
    EXPECT_TRUE(outcome.deleted);
    ASSERT_EQ(prompts.records.size(), 1);
    // The question still opens with the count when it is zero, so the user learns that nothing was
    // moved.
    EXPECT_TRUE(prompts.records[0].text.startsWith("0 citations moved"));
    EXPECT_TRUE(a->isDeleted());
    EXPECT_EQ(b->numSourceRels(), 2);
}

TEST_F(SourcePairMergeTest, DeletingTheFirstSourceMovesItsPictureOrSaysFirstThatItGoes)
{
    // Two outcomes for the first source's picture: it moves when the second has none, and is
    // deleted with its source when the second already has one.
    for (const bool secondHasPicture : { false, true }) {
        prompts.clear();
        FTSource* a = source({ { "title", "Deed" } });
        FTSource* b = source({ { "title", "Deed" } });
        FTPicture* picture = pictureOf(a, "<p>Witnessed by</p>");
        FTPicture* secondsPicture = secondHasPicture ? pictureOf(b, "<p>Copy</p>") : nullptr;
        ASSERT_TRUE(moc->saveMoc());
        const QString a1 = QString::number(a->numericId()), b1 = QString::number(b->numericId());

        EXPECT_TRUE(SourcePairMerge(a, b).merge().deleted);

        ASSERT_EQ(prompts.records.size(), 1);
        // The user reads about the picture's fate in the very question that asks for the deletion,
        // so the text has to be chosen before the deletion happens.
        EXPECT_EQ(prompts.records[0].info,
            L(secondHasPicture ? "MergeDeletesPicture" : "MergeMovesPicture").arg(a1, b1));
        EXPECT_TRUE(a->isDeleted());
        if (secondHasPicture) {
            EXPECT_TRUE(picture->isDeleted()); // as the question said
            // A picture the second source already has is not replaced by the first's.
            EXPECT_EQ(b->picture(), secondsPicture);
        } else {
            // As the other round shows, a picture still belonging to the first source goes with
            // it. It must therefore have changed hands before the deletion, and arrive as the same
            // object with its transcription.
            ASSERT_FALSE(picture->isDeleted());
            EXPECT_EQ(b->picture(), picture);
            EXPECT_EQ(picture->transcription(), "<p>Witnessed by</p>");
        }
        EXPECT_FALSE(moc->hasChanges());
    }
}

// The second source takes every text the first holds and it lacks. Where both hold one and they differ, the user
// is asked first with both values: Take gives the second the first's, Keep keeps the second's (and the question
// before deleting the first names each value deleting it loses), Cancel changes nothing. One undo step.
TEST_F(SourcePairMergeTest, TheSecondTakesTheTextsItLacksAndNoValueGoesUnnamed)
{
    // The order matters: each value is passed on as a button index, so it must match the buttons
    // of the first question, with Take as 0, Keep as 1 and Cancel as 2.
    enum Answer { Take, Keep, Cancel };
    for (const Answer answer : { Take, Keep, Cancel }) {
        SCOPED_TRACE(int(answer));
        prompts.clear();
        // Author, publisher and userId are held by the first source alone, title and notes by both
        // with different texts, and the date by the second alone. The location is empty, so it
        // must not be offered as something to take.
        FTSource* a = source({ { "title", "1881 census" }, { "author", "GRO" }, { "publisher", "HMSO" },
            { "notes", "Piece 12" }, { "userId", "C81" }, { "location", "" } });
        FTSource* b = source({ { "title", "1881 Census" }, { "notes", "Piece 13" }, { "date", "1881" } });
        const QList<FTSourceRel*> citations = cite(a, 2);
        ASSERT_TRUE(moc->saveMoc());
        // With the groups of the setup closed, the single undo at the end takes back the merge and
        // not the making of the sources.
        moc->undoManager()->closeOpenGroups();
        const QString a1 = QString::number(a->numericId()), b1 = QString::number(b->numericId());
        SourcePairMerge pair(a, b);
        EXPECT_EQ(pair.fieldsToTake(), QStringList({ "author", "publisher", "userId" }));
        // Titles that differ only in letter case are in conflict too: either choice gives up one
        // spelling.
        EXPECT_EQ(pair.fieldsInConflict(), QStringList({ "title", "notes" }));
        // The answers are used in the order of the questions. After Cancel the second question is
        // never reached.
        prompts.answer(int(answer));
        prompts.answer(0); // delete the first

        const SourcePairMerge::Outcome outcome = pair.merge();

        ASSERT_GE(prompts.records.size(), 1);
        // The reference is taken once merge() is done; a further prompt would add to the list and
        // could move its elements.
        const ScriptedPrompts::Record& ask = prompts.records[0];
        EXPECT_EQ(ask.text, L("MergePairConflictAsk").arg(a1, b1, "title " + L("ConjunctiveAnd") + " notes"));
        // One line for each field in conflict, with the second source's value before the first's,
        // each followed by the number of its source.
        EXPECT_EQ(ask.info,
            L("MergePairValues").arg("Title", "1881 Census", b1, "1881 census", a1) + "\n"
                + L("MergePairValues").arg("Notes", "Piece 13", b1, "Piece 12", a1));
        EXPECT_EQ(ask.buttons, QStringList({ L("MergePairTakeFirst").arg(a1), L("MergePairKeepSecond").arg(b1), L("Cancel") }));
        EXPECT_EQ(ask.defaultButton, 2) << "Return changes nothing";
        if (answer == Cancel) {
            EXPECT_TRUE(outcome.cancelled);
            EXPECT_EQ(prompts.records.size(), 1);
            EXPECT_EQ(b->title(), "1881 Census");
            // Cancel holds back the texts without a conflict too. Nil, and not just empty, shows
            // that the field was never written.
            EXPECT_TRUE(b->isNil(Key("author")));
            EXPECT_FALSE(a->isDeleted());
            EXPECT_EQ(citations[0]->source(), a);
            EXPECT_FALSE(moc->hasChanges());
            continue;
        }
        // Author, publisher and userId are filled in after Take and Keep alike, since the second
        // source had nothing there to lose.
        EXPECT_EQ(b->author(), "GRO");
        EXPECT_EQ(b->publisher(), "HMSO");
        EXPECT_EQ(b->userId(), "C81");
        EXPECT_EQ(b->date(), "1881") << "the first has none to give";
        EXPECT_EQ(b->title(), answer == Take ? "1881 census" : "1881 Census");
        EXPECT_EQ(b->notes(), answer == Take ? "Piece 12" : "Piece 13");
        EXPECT_EQ(citations[1]->source(), b);
        ASSERT_EQ(prompts.records.size(), 2);
        const ScriptedPrompts::Record& deleting = prompts.records[1];
        // The text grows by what really happened: the citations, the texts taken into empty
        // fields, and after Take also those that replaced a text. The names are the window's, so
        // userId appears as "reference number".
        EXPECT_EQ(deleting.text,
            QString("2 citations moved from source %1 to source %2. ").arg(a1, b1)
                + L("MergePairTook").arg(b1, "author, publisher " + L("ConjunctiveAnd") + " reference number", a1)
                // Not among the texts it lacked: it had a title and notes of its own, and gave them up.
                + (answer == Take ? " " + L("MergePairTookInstead").arg(b1, "title " + L("ConjunctiveAnd") + " notes", a1)
                                  : QString())
                + "\n\n" + L("MergePairDeleteAsk").arg(a1));
        // After Take the second source holds both texts and the deletion loses nothing, so the
        // info is empty. After Keep the first's title and notes exist nowhere else in the pair,
        // and each is named with its value.
        EXPECT_EQ(deleting.info,
            answer == Take ? QString()
                           : QStringList({ L("MergePairDeleteLoses").arg(a1, b1), L("MergePairValue").arg("Title", "1881 census"),
                                 L("MergePairValue").arg("Notes", "Piece 12") })
                                 .join('\n'));
        EXPECT_TRUE(outcome.deleted);
        EXPECT_TRUE(a->isDeleted());

        // The name is read before undoing, while the merge is still the step on top.
        EXPECT_EQ(moc->undoManager()->undoActionName(), L("MergeSourceTitle"));
        // One undo must bring back everything together: the deleted source, the texts of both and
        // the owner of the citations. Undoing only a part would leave citations or texts on the
        // wrong source.
        moc->undoManager()->undo();
        EXPECT_FALSE(a->isDeleted());
        EXPECT_EQ(a->author(), "GRO");
        EXPECT_TRUE(b->isNil(Key("author")));
        EXPECT_EQ(b->title(), "1881 Census");
        EXPECT_EQ(citations[0]->source(), a);
    }
}

using SourceFieldsMergeTest = SourcesFixture;

TEST_F(SourceFieldsMergeTest, FindMatchIgnoresLetterCase)
{
    // The matches are positions in this list, so its order counts: 0 is the census, 1 and 2 are
    // the registers that differ in case, 3 has no title.
    const QList<FTSource*> here = { source({ { "title", "Kew census" } }), source({ { "title", "Parish register" } }),
        source({ { "title", "PARISH REGISTER" } }), source() };
    auto match = [&](FTSource* other) { return SourceFieldsMerge::findMatch(here, other); };
    EXPECT_THAT(match(source({ { "title", "parish Register" } })), ElementsAre(1, 2));
    EXPECT_THAT(match(source({ { "title", "Will" } })), ElementsAre());
    EXPECT_THAT(match(source()), ElementsAre(3)); // no title matches no title, not everything
    // No source at all matches nothing, unlike a source without a title.
    EXPECT_THAT(match(nullptr), ElementsAre());
}

TEST_F(SourceFieldsMergeTest, DifferencesCountEveryTextEitherHoldsAndTheNumber)
{
    FTSource* here = numbered(4, { { "type", "Census" }, { "title", "Kew" }, { "author", "GRO" } });
    struct Case {
        // Either side may be null, with different results: without an other source the two count
        // as the same even though the target holds texts, while without a target each text of the
        // other source and its number differ.
        FTSource* other;
        FTSource* target;
        // Nine flags in a fixed order. The cases show the number at 0, the type at 1, the title at
        // 2, the author at 4 and the publisher at 5, so a change of that order breaks them.
        QList<bool> different;
        QString message;
    };
    const Case cases[] = {
        // Equal but for the number: one field.
        { numbered(9, { { "type", "Census" }, { "title", "Kew" }, { "author", "GRO" } }), here,
            { true, false, false, false, false, false, false, false, false },
            "1 field is different." },
        // Each text as the merge compares it, whichever source holds it (the type and author only this one's);
        // an empty text and none are the same.
        { numbered(4, { { "title", "KEW" }, { "notes", "" } }), here,
            { false, true, true, false, true, false, false, false, false },
            "3 fields are different." },
        // Equal but for a publisher only this database's source holds: not "the same".
        { numbered(4, { { "type", "Census" }, { "title", "Kew" }, { "author", "GRO" } }),
            numbered(4, { { "type", "Census" }, { "title", "Kew" }, { "author", "GRO" }, { "publisher", "HMSO" } }),
            { false, false, false, false, false, true, false, false, false }, "1 field is different." },
        { numbered(4, { { "type", "Census" }, { "title", "Kew" }, { "author", "GRO" } }), here,
            { false, false, false, false, false, false, false, false, false }, L("SourceAndTargetSame") },
        // Nothing selected here: every present field differs.
        { numbered(7, { { "title", "Kew" } }), nullptr, { true, false, true, false, false, false, false, false, false },
            "2 fields are different." },
        { nullptr, here, QList<bool>(9, false), L("SourceAndTargetSame") },
    };
    // The message follows from the number of flags set: none gives the "same" text, one the
    // singular and more the plural. In the second case type, title and author differ, while empty
    // notes against none do not, which makes 3.
    for (const Case& c : cases) {
        const SourceFieldsMerge::Comparison result = SourceFieldsMerge::highlightDifferences(c.other, c.target);
        EXPECT_EQ(result.different, c.different);
        EXPECT_EQ(result.message, c.message);
    }
}

// Only what the other source holds is taken: an empty or absent text there never empties one here. Texts it
// would give another value are named with both values before anything changes; Cancel keeps everything.
TEST_F(SourceFieldsMergeTest, MergeCopiesTheDifferingTextsAsOneUndoableAction)
{
    // One field for each situation: the type differs, the title is equal, the author is empty in
    // the other source, the date is absent there, and location and notes are held only there.
    FTSource* here = numbered(4, { { "type", "Census" }, { "title", "Kew" }, { "author", "GRO" }, { "date", "1881" } });
    FTSource* other = numbered(9,
        { { "type", "Census return" }, { "title", "Kew" }, { "author", "" }, { "location", "TNA" },
            { "notes", "RG11/123" } });
    moc->saveMoc();
    // Keeps the making of the two sources out of the step that is undone below.
    moc->undoManager()->closeOpenGroups();
    // The question and the value lines use the window's label without its colon; the question also
    // puts it in lower case.
    const auto field = [](const char* key) { return SourceFieldsMerge::label(key).remove(':'); };
    const QString question = L("MergeSourceReplaceAsk").arg(field("type").toLower(), "4");
    // Only the type is listed: location and notes fill gaps here and replace nothing, so they need
    // no consent.
    const QString values = L("MergeReplaceValue").arg(field("type"), "Census", "Census return");

    prompts.answer(1);
    // No value means that the merge did not take place, which a caller can tell from 0, a merge
    // that found nothing to change.
    EXPECT_EQ(SourceFieldsMerge::merge(other, here), std::nullopt);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, question);
    EXPECT_EQ(prompts.records[0].info, values);
    EXPECT_EQ(prompts.records[0].defaultButton, 1) << "Return keeps the texts here";
    EXPECT_EQ(here->type(), "Census");
    // Declining stops the whole merge, including the location, which was not in question.
    EXPECT_TRUE(here->isNil(Key("location")));

    prompts.clear();
    prompts.answer(0);
    // The same pair can be merged again because the declined attempt changed nothing. The 3 are
    // type, location and notes: one text replaced and two gaps filled.
    EXPECT_EQ(SourceFieldsMerge::merge(other, here), 3);
    EXPECT_EQ(here->type(), "Census return");
    EXPECT_EQ(here->author(), "GRO"); // empty there: kept
    EXPECT_EQ(here->location(), "TNA");
    EXPECT_EQ(here->notes(), "RG11/123");
    EXPECT_EQ(here->date(), "1881"); // absent there: kept
    EXPECT_EQ(here->numericId(), 4); // the number is never merged
    EXPECT_THAT(messages(), ElementsAre(question, "3 fields were merged."));

    EXPECT_EQ(moc->undoManager()->undoActionName(), L("MergeSourceFromDb"));
    // The replaced type returns to its old text and the filled fields return to nil, all in one
    // step.
    moc->undoManager()->undo();
    EXPECT_EQ(here->type(), "Census");
    EXPECT_EQ(here->author(), "GRO");
    EXPECT_TRUE(here->isNil(Key("location")));
    EXPECT_TRUE(here->isNil(Key("notes")));

    // One field: the full stop too.
    prompts.clear();
    FTSource* bare = numbered(5, { { "title", "Kew" } });
    // The target has no author, so nothing is replaced and no question comes first; the report is
    // the only message. The title missing in the other source is not counted.
    EXPECT_EQ(SourceFieldsMerge::merge(numbered(10, { { "author", "GRO" } }), bare), 1);
    EXPECT_THAT(messages(), ElementsAre("1 field was merged."));
}

TEST_F(SourceFieldsMergeTest, MergeOfEqualSourcesChangesNothingAndWithoutASideAsksForOne)
{
    FTSource* here = numbered(4, { { "title", "Kew" } });
    FTSource* other = numbered(9, { { "title", "Kew" } });
    moc->saveMoc();
    // The numbers 9 and 4 differ, but the number is not merged, so the result is 0 fields.
    EXPECT_EQ(SourceFieldsMerge::merge(other, here), 0);
    EXPECT_FALSE(moc->hasChanges());
    // A merge without changes must not leave an undo step under its name, which would undo
    // nothing.
    EXPECT_NE(moc->undoManager()->undoActionName(), L("MergeSourceFromDb"));

    prompts.clear();
    // Each message names the side that has nothing selected: the source database when the first
    // argument is null, the target database when the second is.
    EXPECT_EQ(SourceFieldsMerge::merge(nullptr, here), std::nullopt);
    EXPECT_EQ(SourceFieldsMerge::merge(other, nullptr), std::nullopt);
    EXPECT_THAT(messages(),
        ElementsAre(L("MergeSrcTryAgain1") + " " + L("SourceDb") + " " + L("MergeSrcTryAgain2"),
            L("MergeSrcTryAgain1") + " " + L("TargetDb") + " " + L("MergeSrcTryAgain2")));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
}
