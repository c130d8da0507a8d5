// Find and replace over the places: what is found and what it becomes, and the run with its four answers.

#include "ToolsFixture.h"

#include "tools/PlacesReplacement.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

// Runs PlacesReplacement over one person's seven residence events at six different places. SetUp
// makes the events and settles the database, so a test starts from saved data with no prompts
// recorded. A test then sets the find and replacement texts, queues answers in prompts, and passes
// row numbers from rowsOf to replaceSelectedPlaceNames. It compares the returned counts, the
// recorded prompts and the places now held by the events. The events list keeps creation order, so
// an index names a known place; deselected collects the rows given to the callback.
class PlacesFindAndReplace : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        FTPerson* p = person("Ann Lee", "F");
        // St Albans comes twice so that place counts and event counts differ. Stow contains "St"
        // but not "St " with the space, and Kirkby st Mary has it only in lower case.
        for (const char* place : {"St Ives", "St Albans", "St Albans", "St Neots", "St Kew", "Stow", "Kirkby st Mary"})
            events << residence(p, place);
        settle();
    }
    QList<int> rowsOf(const PlacesReplacement& r, const QStringList& places)
    {
        // Rows are positions in foundPlaces, so the find text must be set before this is called. A
        // place that is not found gives -1. Sorting lets the result be compared with the order of
        // the callbacks.
        QList<int> rows;
        for (const QString& place : places)
            rows << int(r.foundPlaces().indexOf(place));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QList<FTEvent*> events;
    QList<int> deselected;
};

TEST_F(PlacesFindAndReplace, FindsAsWrittenAndShowsWhatEachPlaceBecomes)
{
    PlacesReplacement r(moc.get());
    EXPECT_EQ(r.foundPlaces().size(), 6) << "every place before anything is typed";
    r.setFindString("st");
    EXPECT_EQ(r.foundPlaces(), QStringList({"Kirkby st Mary"})) << "case counts";
    r.setFindString("St ");
    EXPECT_EQ(r.foundPlaces(), QStringList({"St Albans", "St Ives", "St Kew", "St Neots"}));
    r.setReplacementString("Saint ");
    EXPECT_EQ(r.replacementStringFor("St Ives"), "Saint Ives");
    r.setReplacementString("");
    EXPECT_EQ(r.replacementStringFor("St Ives"), "Ives") << "an empty replacement removes the text";
    EXPECT_EQ(r.replacementStringFor(""), "");
    // Without a find text the result is empty, not the place unchanged.
    r.setFindString("");
    EXPECT_EQ(r.replacementStringFor("St Ives"), "");
}

TEST_F(PlacesFindAndReplace, ReplaceIgnoreAndReplaceAllInOneUndoStep)
{
    PlacesReplacement r(moc.get());
    r.setFindString("St ");
    r.setReplacementString("Saint ");
    // St Albans replaced, St Ives ignored, the rest replaced without asking.
    prompts.answer(0);
    prompts.answer(1);
    // Answers are positions in the button list checked below, taken in row order: St Albans, St
    // Ives, St Kew. This third one also covers St Neots, which gets no question.
    prompts.answer(3);
    const QList<int> rows = rowsOf(r, {"St Albans", "St Ives", "St Kew", "St Neots"});
    const auto outcome = r.replaceSelectedPlaceNames(rows, [this](int row) { deselected << row; });
    // St Albans, St Kew and St Neots are replaced; with two events at St Albans that makes 2 + 1 +
    // 1 = 4 events.
    EXPECT_EQ(outcome.places, 3);
    EXPECT_EQ(outcome.events, 4);
    EXPECT_EQ(deselected, rows) << "each row replaced or ignored is deselected";
    EXPECT_EQ(placesOf(events), QStringList({"St Ives", "Saint Albans", "Saint Albans", "Saint Neots", "Saint Kew",
                                             "Stow", "Kirkby st Mary"}));
    // Three questions and the closing message.
    ASSERT_EQ(prompts.records.size(), 4) << "no question after Replace All";
    EXPECT_EQ(prompts.records[0].text, QString("%1\n\nSt Albans\n\n%2\n\nSaint Albans\n\n%3 2 events")
                                           .arg(L("ReplacePlaceName"), L("ReplacePlaceWith"), L("ConjunctiveIn")));
    EXPECT_EQ(prompts.records[0].buttons,
              QStringList({L("ReplacePlaceButton"), L("Ignore"), L("Abort"), L("ReplaceAllNoPrompt")}));
    EXPECT_EQ(prompts.records[3].text, "3 places updated in 4 events");
    // Afterwards: saved, the texts cleared and every place shown, built from the events.
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_EQ(r.findString(), "");
    EXPECT_EQ(r.replacementString(), "");
    EXPECT_EQ(r.foundPlaces(), QStringList({"Kirkby st Mary", "Saint Albans", "Saint Kew", "Saint Neots", "St Ives", "Stow"}));
    EXPECT_EQ(moc->undoManager()->undoActionName(), L("ReplaceEventPlaceNames") + ": St  -> Saint ");

    // One step takes back the asked and the unasked replacements together, even though the run has
    // saved.
    undo();
    EXPECT_EQ(placesOf(events),
              QStringList({"St Ives", "St Albans", "St Albans", "St Neots", "St Kew", "Stow", "Kirkby st Mary"}));
    EXPECT_EQ(moc->places().size(), 6);
}

TEST_F(PlacesFindAndReplace, AbortOrClosingTheQuestionKeepsWhatWasDone)
{
    // Each pass ends with an undo, so the second way of stopping starts from the same places as
    // the first.
    for (const int abort : {2, ScriptedPrompts::kEscape}) {
        PlacesReplacement r(moc.get());
        r.setFindString("St ");
        r.setReplacementString("");
        prompts.clear();
        prompts.answer(0);
        prompts.answer(abort);
        // St Albans sorts first, so the one accepted answer changes two events and the stop comes
        // at St Ives. The empty callback must be accepted too.
        const auto outcome = r.replaceSelectedPlaceNames(rowsOf(r, r.foundPlaces()), {});
        EXPECT_EQ(outcome.places, 1);
        EXPECT_EQ(outcome.events, 2);
        EXPECT_EQ(prompts.records.size(), 3);
        EXPECT_EQ(prompts.records.last().text, "1 place updated in 2 events");
        undo();
    }
    EXPECT_EQ(placesOf(events).mid(0, 3), QStringList({"St Ives", "St Albans", "St Albans"}));
}

TEST_F(PlacesFindAndReplace, APlaceWhoseEventsWentIsDeselectedWithoutAQuestion)
{
    PlacesReplacement r(moc.get());
    r.setFindString("St Kew");
    r.setReplacementString("Kew");
    const QList<int> rows = rowsOf(r, {"St Kew"});
    // Index 4 is the St Kew event. Moving it after the rows were taken leaves the chosen row
    // naming a place without events.
    events[4]->setPlace("Elsewhere");
    prompts.clear();
    const auto outcome = r.replaceSelectedPlaceNames(rows, [this](int row) { deselected << row; });
    EXPECT_EQ(deselected, rows);
    EXPECT_EQ(outcome.places, 0);
    EXPECT_THAT(messages(), ElementsAre("0 places updated in 0 events"));
}

TEST_F(PlacesFindAndReplace, NothingRunsWithoutAFindTextOrARow)
{
    PlacesReplacement r(moc.get());
    // A row is given but no find text; the second call has the text but no row. Both stop with a
    // message of their own.
    EXPECT_FALSE(r.replaceSelectedPlaceNames({0}, {}).ran);
    r.setFindString("St");
    EXPECT_FALSE(r.replaceSelectedPlaceNames({}, {}).ran);
    EXPECT_THAT(messages(), ElementsAre(L("EnterFindTryAgain"), L("SelectRows")));
    EXPECT_EQ(events[0]->place(), "St Ives");
}
