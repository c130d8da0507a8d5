// The catalogue of sources as the sources editor changes it: deleting, the active source, numbers, merging equal
// sources, notes into titles, the notes format.

#include "SourcesFixture.h"
#include "WorkspaceFixture.h"

#include "sources/SourceCatalogue.h"

#include "model/FTMocUndoManager.h"

#include "platform/Localizer.h"

#include <QFile>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using SourceCatalogueTest = SourcesFixture;

// Each row runs the whole deletion on a new source that has been made active. No answer is
// scripted, so a question that is asked gets the answer that lets the deletion go on; the rows
// differ only in whether it is asked and in its wording.
TEST_F(SourceCatalogueTest, DeletingAsksAboutCitationsThenPostsClearsTheActiveSourceAndDeletes)
{
    struct Case {
        int citations;
        QString question; // empty: nothing asked
    };
    const Case cases[] = {
        {0, ""},
        {1, "This source is cited once."},
        {3, "This source is cited 3 times."},
    };
    for (const Case& c : cases) {
        // The recordings pile up over the rounds. Without clearing them, the checks for exactly
        // one prompt, one announced source and one redraw would fail from the second round on.
        prompts.clear();
        toBeDeleted.clear();
        buttonRedraws.clear();
        FTSource* s = source({{"title", "Parish register"}});
        const QList<FTSourceRel*> citations = cite(s, c.citations);
        // Done on the database directly, this causes no redraw: the single redraw expected below
        // comes from the deletion clearing the active source.
        moc->setActiveSource(s);

        ASSERT_TRUE(SourceCatalogue(moc.get()).deleteSource(s)) << c.citations;
        if (c.question.isEmpty()) {
            EXPECT_TRUE(prompts.records.isEmpty());
        } else {
            // One question is enough however many citations there are: 3 citations give one prompt
            // that names the number, not three prompts.
            ASSERT_EQ(prompts.records.size(), 1);
            EXPECT_EQ(prompts.records[0].text, c.question);
            EXPECT_EQ(prompts.records[0].info, LocalizedString("DeleteCitationsAlert"));
        }
        EXPECT_THAT(toBeDeleted, ElementsAre(s));
        EXPECT_EQ(moc->activeSource(), nullptr);
        EXPECT_THAT(buttonRedraws, ElementsAre(moc.get()));
        EXPECT_TRUE(s->isDeleted());
        // The citations go with their source, so none is left pointing at a deleted one.
        for (const FTSourceRel* r : citations)
            EXPECT_TRUE(r->isDeleted());
        EXPECT_FALSE(moc->hasChanges()); // saved
    }
}

// Both refusals return false, but only the missing source is explained with a message; a cancelled
// question leaves source and citations as they were.
TEST_F(SourceCatalogueTest, DeletingStopsWhenCancelledOrWithoutASource)
{
    FTSource* s = source();
    cite(s, 2);
    prompts.answer(1); // Cancel
    EXPECT_FALSE(SourceCatalogue(moc.get()).deleteSource(s));
    EXPECT_FALSE(s->isDeleted());
    EXPECT_EQ(s->sourceRels().size(), 2);
    // The announcement must come after the answer: listeners told before it would let go of a
    // source that is still there.
    EXPECT_TRUE(toBeDeleted.isEmpty());

    prompts.clear();
    EXPECT_FALSE(SourceCatalogue(moc.get()).deleteSource(nullptr));
    EXPECT_THAT(messages(), ElementsAre(LocalizedString("PleaseReselectSource")));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
}

// The static call removes just the record, with no catalogue object. It may clear the active
// source only when that is the one being deleted, and without such a change there is nothing to
// redraw.
TEST_F(SourceCatalogueTest, DeletingAnotherSourceKeepsTheActiveOne)
{
    FTSource* active = source();
    FTSource* other = source();
    moc->setActiveSource(active);
    SourceCatalogue::deleteSourceRecord(other);
    EXPECT_EQ(moc->activeSource(), active);
    EXPECT_TRUE(buttonRedraws.isEmpty());
}

TEST_F(SourceCatalogueTest, TheActiveSourceIsSetWithoutAPageReferenceAndCleared)
{
    FTSource* s = source();
    // Set beforehand so that the check below can tell a cleared page reference from one that was
    // never there: a new active source must not inherit the page of the one before.
    moc->setActiveSourcePageRef("p. 4");
    SourceCatalogue catalogue(moc.get());
    ASSERT_TRUE(catalogue.setAsActiveSource(s));
    EXPECT_EQ(moc->activeSource(), s);
    EXPECT_TRUE(moc->activeSourcePageRef().isEmpty());
    catalogue.deactivateActiveSource();
    EXPECT_EQ(moc->activeSource(), nullptr);
    // One redraw for setting and one for clearing. The refused call comes later and is not in this
    // count.
    EXPECT_EQ(buttonRedraws.size(), 2);
    EXPECT_FALSE(catalogue.setAsActiveSource(nullptr));
    EXPECT_THAT(messages(), ElementsAre(LocalizedString("PleaseReselectSource")));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
}

// The order comes from the old numbers, not from creation or title: 8, 3 and 7 are created in that
// order and become 3, 1 and 2. The counter follows, from 12 down to 3, so the next source would
// continue without a gap.
TEST_F(SourceCatalogueTest, RenumberingGivesOneToNInNumberOrderAndSetsTheCounter)
{
    SourceCatalogue catalogue(moc.get());
    // With no sources the renumbering still succeeds, and the counter ends at 0, the count of
    // numbers given out.
    EXPECT_TRUE(catalogue.renumberAll());
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 0); // an empty catalogue

    FTSource* eight = numbered(8, {{"title", "c"}});
    FTSource* three = numbered(3, {{"title", "a"}});
    FTSource* seven = numbered(7, {{"title", "b"}});
    moc->modelDefaults()->setMaxSourceId(12);
    // The second button cancels. This answer is used up by the next call, so the renumbering after
    // it runs without being cancelled.
    prompts.answer(1);
    EXPECT_FALSE(catalogue.renumberAll());
    // A cancelled renumbering changes nothing, not even the lowest number, which would have been
    // the first to change.
    EXPECT_EQ(three->numericId(), 3);

    EXPECT_TRUE(catalogue.renumberAll());
    EXPECT_EQ(three->numericId(), 1);
    EXPECT_EQ(seven->numericId(), 2);
    EXPECT_EQ(eight->numericId(), 3);
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 3);
}

// Three states of the counter against the highest number in use, 5: already equal, too high and
// lowered, too high but cancelled. The first two both return true; false is left for the cancelled
// one.
TEST_F(SourceCatalogueTest, ResettingTheCounterLowersItToTheHighestNumberOrSaysItAlreadyIs)
{
    numbered(2);
    numbered(5);
    moc->modelDefaults()->setMaxSourceId(5);
    SourceCatalogue catalogue(moc.get());
    prompts.clear();
    EXPECT_TRUE(catalogue.resetMaxSourceId());
    // The question comes first and the outcome second, which is why the outcome is read from the
    // last record further down.
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("resetMaxSourceIdMsg"));
    EXPECT_EQ(prompts.records[1].text, LocalizedString("resetMaxSourceIdFail").arg(5));
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Informational); // nothing to do is no failure
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 5);

    moc->modelDefaults()->setMaxSourceId(9); // sources deleted from the top
    prompts.clear();
    EXPECT_TRUE(catalogue.resetMaxSourceId());
    EXPECT_EQ(prompts.records.last().text, LocalizedString("resetMaxSourceIdSuccess").arg(5));
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 5);

    moc->modelDefaults()->setMaxSourceId(9);
    prompts.clear();
    // The same start as before, 9 against 5, so the counter staying at 9 can only be due to the
    // cancelled question.
    prompts.answer(1);
    EXPECT_FALSE(catalogue.resetMaxSourceId());
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 9);
}

// Adds a recorder of opened files to the sources fixture, since a merge that writes its log also
// opens it. The recorder is a member, so every test starts with its own.
class SourceMergeTest : public SourcesFixture {
protected:
    WorkspaceFixture workspace {TestSupport::tempRoot(), "text/plain"};
};

TEST_F(SourceMergeTest, ARunOfEqualSourcesMergesIntoItsFirstInOnePassAndIsLogged)
{
    const Fields census {{"type", "Census"}, {"title", "1881 census"}, {"date", "1881"}};
    FTSource* first = numbered(4, census);
    // Stands between equal sources in the list, with another title and no date. The merge has to
    // step over it and still find the equal ones behind it.
    FTSource* other = numbered(5, {{"type", "Census"}, {"title", "1891 census"}});
    FTSource* second = numbered(6, census);
    FTSource* third = numbered(9, census);
    cite(first, 1);
    cite(second, 2);
    cite(third, 3);
    moc->setActiveSource(third);
    // Ends the undo group of the preparations. Otherwise the one undo at the end would also take
    // back the sources and citations made above.
    moc->undoManager()->closeOpenGroups();

    const auto result = SourceCatalogue(moc.get()).mergeAllEqualSources({first, other, second, third});
    // Merged counts the sources that vanish, not the survivor, and moved counts their citations: 2
    // from the second and 3 from the third. With its own one the first then holds 6.
    EXPECT_EQ(result.merged, 2);
    EXPECT_EQ(result.moved, 5);
    // The survivors keep the order of the list that was passed in.
    EXPECT_THAT(result.remaining, ElementsAre(first, other));
    EXPECT_TRUE(second->isDeleted());
    EXPECT_TRUE(third->isDeleted());
    EXPECT_EQ(first->sourceRels().size(), 6);
    EXPECT_THAT(toBeDeleted, ElementsAre(second, third));
    EXPECT_EQ(moc->activeSource(), nullptr); // the merged active source no longer stands
    EXPECT_THAT(buttonRedraws, ElementsAre(moc.get()));

    const QString summary = "2 sources were merged and 5 citations moved.";
    EXPECT_THAT(messages(), ElementsAre(LocalizedString("UndoAdviceWithSummary").arg(summary)));
    QFile log(dataFolder() + "/Reports/SourceMerge.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString description = first->sourceDescriptionForCompareAndMerge();
    // One line for each merged source, with its number before the survivor's (6 into 4, then 9
    // into 4), then a blank line, the summary and another blank line.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              LocalizedString("MergedSourcesConfirmation").arg(6).arg(4).arg(description) + "\n" +
                  LocalizedString("MergedSourcesConfirmation").arg(9).arg(4).arg(description) + "\n\n" + summary +
                  "\n\n");
    EXPECT_EQ(result.logPath, log.fileName());
    EXPECT_THAT(workspace.launched(), testing::Contains(log.fileName()));

    // One undo brings both sources and their citations back.
    moc->undoManager()->closeOpenGroups();
    // The whole run is a single undo step: the first source drops from 6 citations back to its own
    // 1, and the third has its 3 again.
    moc->undoManager()->undo();
    EXPECT_FALSE(third->isDeleted());
    EXPECT_EQ(third->sourceRels().size(), 3);
    EXPECT_EQ(first->sourceRels().size(), 1);
}

// The result depends on the order. The second source hands its picture to the first, which has
// none; from then on the first has one, so the third, with a picture of its own, can no longer be
// merged into it.
TEST_F(SourceMergeTest, APictureMovesToASurvivorWithoutOneAndTwoPicturesKeepTheirSourcesApart)
{
    const Fields will {{"title", "Will of John Lee"}};
    FTSource* first = numbered(1, will);
    FTSource* second = numbered(2, will);
    FTSource* third = numbered(3, will);
    FTPicture* secondsPicture = pictureOf(second, "<p>I leave my house</p>");
    FTPicture* thirdsPicture = pictureOf(third, "<p>Codicil</p>");
    // Saved before the merge, so the pictures are stored records that the merge and the later save
    // must carry over.
    ASSERT_TRUE(moc->saveMoc());

    const auto result = SourceCatalogue(moc.get()).mergeAllEqualSources({first, second, third});
    EXPECT_EQ(result.merged, 1);
    EXPECT_EQ(result.keptApart, 1);
    EXPECT_THAT(result.remaining, ElementsAre(first, third));
    EXPECT_TRUE(second->isDeleted());
    // The picture has to change its owner before its old source is deleted, or it could be lost
    // with that source. The checks after this one use it, so the test stops here if it is gone.
    ASSERT_FALSE(secondsPicture->isDeleted());
    EXPECT_EQ(secondsPicture->source(), first);
    EXPECT_EQ(first->picture(), secondsPicture);
    EXPECT_EQ(secondsPicture->transcription(), "<p>I leave my house</p>");
    EXPECT_EQ(secondsPicture->sourceRels().size(), 1); // its citation, moved to the first source
    EXPECT_EQ(third->picture(), thirdsPicture);
    EXPECT_FALSE(thirdsPicture->isDeleted());
    ASSERT_TRUE(moc->saveMoc());
    // Counted after a save: both pictures are still there although one of three sources is gone.
    EXPECT_EQ(moc->fetch<FTPicture>().size(), 2);

    const QString summary = "1 source was merged and 1 citation moved. 1 equal source was not merged because both "
                            "had a picture.";
    EXPECT_THAT(messages(), ElementsAre(LocalizedString("UndoAdviceWithSummary").arg(summary)));
    QFile log(dataFolder() + "/Reports/SourceMerge.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString description = first->sourceDescriptionForCompareAndMerge();
    // The log also names a source that was kept apart, with its own wording but the same order of
    // numbers: 2 merged into 1, then 3 kept apart from 1.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              LocalizedString("MergedSourcesConfirmation").arg(2).arg(1).arg(description) + "\n" +
                  LocalizedString("SourcesKeptApartForPictures").arg(3).arg(1).arg(description) + "\n\n" +
                  summary + "\n\n");
}

// Equality is strict in both directions: a missing author is not an empty author, and "Register"
// is not "register". None of the three pairs is equal, so all three sources remain.
TEST_F(SourceMergeTest, AnAbsentFieldAndAnEmptyOneDifferAndNothingMergedWritesNoLog)
{
    FTSource* absent = numbered(1, {{"title", "Register"}});
    FTSource* empty = numbered(2, {{"title", "Register"}, {"author", ""}});
    FTSource* caseOnly = numbered(3, {{"title", "register"}});
    const auto result = SourceCatalogue(moc.get()).mergeAllEqualSources({absent, empty, caseOnly});
    EXPECT_EQ(result.merged, 0);
    EXPECT_EQ(result.remaining.size(), 3);
    EXPECT_FALSE(QFile::exists(dataFolder() + "/Reports/SourceMerge.txt"));
    EXPECT_TRUE(result.logPath.isEmpty());
    EXPECT_EQ(messages().size(), 1); // the summary of nothing
}

TEST_F(SourceMergeTest, ALogThatCannotBeWrittenIsReportedAndTheMergesStand)
{
    // With a plain file of that name the folder can't be created, so writing the log fails
    // whatever rights the user has.
    QFile blocker(dataFolder() + "/Reports"); // a file where the reports folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FTSource* a = numbered(1, {{"title", "Will"}});
    FTSource* b = numbered(2, {{"title", "Will"}});
    cite(b, 1);
    const auto result = SourceCatalogue(moc.get()).mergeAllEqualSources({a, b});
    EXPECT_EQ(result.merged, 1);
    EXPECT_TRUE(b->isDeleted());
    EXPECT_EQ(a->sourceRels().size(), 1);
    // The summary comes first as plain information and the failed log second as an error, because
    // the merge itself has succeeded and is not rolled back.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], LocalizedString("UnableToWriteFile") + ": " + dataFolder() + "/Reports/SourceMerge.txt");
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Critical);
}

TEST_F(SourceCatalogueTest, NotesMoveOnlyIntoEmptyTitlesWithoutUndo)
{
    FTSource* untitled = source({{"notes", "  Kew parish register\n"}});
    // Any value but 0 will do: it makes visible that moving the notes also resets the flags.
    untitled->setFlags(5);
    FTSource* blankTitle = source({{"title", "  "}, {"notes", "Census"}});
    FTSource* titled = source({{"title", "Will"}, {"notes", "kept"}});
    FTSource* noNotes = source();
    // Starting from a saved state, the check for no changes at the end shows that the move saved
    // its own work.
    moc->saveMoc();
    moc->undoManager()->closeOpenGroups();

    SourceCatalogue catalogue(moc.get());
    prompts.answer(0); // the first button is Cancel
    // No value means cancelled, which differs from a count of 0 where nothing was suitable.
    EXPECT_EQ(catalogue.moveNotesToTitle({untitled}), std::nullopt);
    EXPECT_EQ(untitled->title(), QString());

    prompts.clear();
    prompts.answer(1);
    // Two of the four count. A title of blanks is treated as empty, a real title is never
    // overwritten, and a source without notes has nothing to give.
    EXPECT_EQ(catalogue.moveNotesToTitle({untitled, blankTitle, titled, noNotes}), 2);
    EXPECT_EQ(untitled->title(), "Kew parish register");
    // The notes become absent rather than empty, and the title has lost the blanks and the line
    // break around it.
    EXPECT_TRUE(untitled->isNil(Key("notes")));
    EXPECT_EQ(untitled->flags(), 0);
    EXPECT_EQ(blankTitle->title(), "Census");
    EXPECT_EQ(titled->title(), "Will");
    EXPECT_EQ(titled->notes(), "kept");
    EXPECT_EQ(messages().last(), "The notes of 2 sources were moved to their titles.");
    EXPECT_FALSE(moc->hasChanges()); // saved

    // The texts were written raw: an undo of what was recorded leaves them.
    moc->undoManager()->closeOpenGroups();
    // Undoes everything there is, not just one step, so no recorded step of any kind can bring the
    // old title back.
    while (moc->undoManager()->canUndo())
        moc->undoManager()->undo();
    EXPECT_EQ(untitled->title(), "Kew parish register");
}

// A typed number is trimmed, must be a whole number from 1 up and must not belong to another
// source. The counter only rises: 4 leaves it at 5, while 12 lifts it to 12.
TEST_F(SourceCatalogueTest, TypedNumbersAboveTheCounterRaiseItAndNumbersOfOthersOrNonNumbersAreRefused)
{
    FTSource* mine = numbered(3);
    numbered(5);
    moc->modelDefaults()->setMaxSourceId(5);
    SourceCatalogue catalogue(moc.get());
    QString restored;
    EXPECT_TRUE(catalogue.setTypedNumber(mine, "3", &restored)); // its own number
    EXPECT_TRUE(catalogue.setTypedNumber(mine, "4", &restored));
    EXPECT_EQ(mine->numericId(), 4);
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 5);
    EXPECT_TRUE(catalogue.setTypedNumber(mine, " 12 ", &restored));
    EXPECT_EQ(mine->numericId(), 12);
    EXPECT_EQ(moc->modelDefaults()->maxSourceId(), 12);
    EXPECT_TRUE(messages().isEmpty());

    struct Case {
        const char* typed;
        QString message;
    };
    const Case refused[] = {
        {"5", LocalizedString("DuplicateSourceAlready").arg("5")},
        {"12a", LocalizedString("SourceNumberNotANumber").arg("12a")},
        {"0", LocalizedString("SourceNumberNotANumber").arg("0")},
        {"", LocalizedString("SourceNumberNotANumber").arg("")},
    };
    for (const Case& c : refused) {
        prompts.clear();
        // Emptied each time, so the "12" found afterwards was written by this refusal: the caller
        // gets the number still in force to put back into the field.
        restored.clear();
        EXPECT_FALSE(catalogue.setTypedNumber(mine, c.typed, &restored)) << c.typed;
        EXPECT_THAT(messages(), ElementsAre(c.message));
        EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
        EXPECT_EQ(restored, "12");
        EXPECT_EQ(mine->numericId(), 12);
    }
}

TEST_F(SourceCatalogueTest, TheNotesFormatIsDefinedFromNotesAndAppendedAfterABlankLine)
{
    // Must run before a format is defined: with none stored there is no text to append and the
    // result has no value.
    EXPECT_EQ(SourceCatalogue::appendNotesFormat("x"), std::nullopt);
    // Only blanks and line breaks count as no format. Two warnings follow, and nothing is stored
    // that a later append could pick up.
    EXPECT_FALSE(SourceCatalogue::defineNotesFormat(" \n "));
    EXPECT_THAT(messages(), ElementsAre(LocalizedString("DefineFormatTryAgain"), LocalizedString("RetryDefineNotesFormat")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Warning);
    EXPECT_FALSE(UserDefaults::standard().contains("sourceNotesFormat"));

    EXPECT_TRUE(SourceCatalogue::defineNotesFormat("\nVolume: \nPage: \n"));
    // Trimming touches the two ends only: the blank after "Volume:" inside the text stays, the one
    // after "Page:" goes.
    EXPECT_EQ(UserDefaults::standard().stringForKey("sourceNotesFormat"), "Volume: \nPage:");
    EXPECT_EQ(messages().last(), LocalizedString("NotesFormatSaved").arg("Volume: \nPage:"));
    // Blank notes give the format alone, without the empty line that otherwise separates it from
    // the trimmed notes.
    EXPECT_EQ(SourceCatalogue::appendNotesFormat("  "), "Volume: \nPage:");
    EXPECT_EQ(SourceCatalogue::appendNotesFormat(" Seen 1990\n"), "Seen 1990\n\nVolume: \nPage:");
}

// One source needs no question, two have a wording of their own, and from there the number is
// named. The scripted answer is set after the call with 2, so that it cancels the call with 5.
TEST_F(SourceCatalogueTest, AnEditOfSeveralSourcesIsAskedAbout)
{
    EXPECT_TRUE(SourceCatalogue::confirmEditOfSeveral(1));
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_TRUE(SourceCatalogue::confirmEditOfSeveral(2));
    prompts.answer(1);
    EXPECT_FALSE(SourceCatalogue::confirmEditOfSeveral(5));
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("EditAppliesToBoth"));
    EXPECT_EQ(prompts.records[1].text, LocalizedString("AppliesToXNumberOfSources").arg(5));
    EXPECT_EQ(prompts.records[1].buttons, QStringList({LocalizedString("Continue"), LocalizedString("Cancel")}));
}
