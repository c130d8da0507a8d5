// The places editor's work on a database: the word-start filter, renaming, cleaning, map information, moving
// places into notes and names, and the person an event makes focal.

#include "ToolsFixture.h"

#include "tools/PlacesEditing.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PlacesEditor = ToolsFixture;

TEST_F(PlacesEditor, TheFilterWantsEveryWordAtTheStartOfTheTextOrOfAWordAfterABlankOrComma)
{
    // One person is enough: the places are gathered from the events, whoever they belong to.
    FTPerson* p = person("Ann Lee", "F");
    for (const char* place : {"London, England", "New England", "Londonderry", "Paris,France", "Zoë Town", "Sandon"})
        residence(p, QString::fromUtf8(place));
    PlacesEditing editing(moc.get());
    // Each typed word must begin some word of the place. "lon eng" finds "London, England" but not
    // "New England", which has no word starting with "lon". "lon fra" finds nothing, although each
    // half alone would find a place. Blanks around the typed text do not count, and an empty
    // filter shows everything in alphabetical order.
    const struct {
        const char* typed;
        QStringList shown;
    } cases[] = {
        {"lon eng", {"London, England"}},
        {"  LON   ", {"London, England", "Londonderry"}},
        {"eng", {"London, England", "New England"}},
        {"fra", {"Paris,France"}},       // after a comma without a blank
        {"don", {}},                      // inside a word
        {"zoe", {QString::fromUtf8("Zoë Town")}},
        {"lon fra", {}},
        {"", {"London, England", "Londonderry", "New England", "Paris,France", "Sandon", QString::fromUtf8("Zoë Town")}},
    };
    for (const auto& c : cases) {
        // Set the text first, then refresh: places() is read only once the refresh has applied
        // what was typed.
        editing.setFilterText(c.typed);
        editing.refreshPlaceNamesArray(false);
        EXPECT_EQ(editing.places(), c.shown) << c.typed;
    }
}

TEST_F(PlacesEditor, RenamingChangesEveryEventOfThePlaceInOneUndoStepAndTheListFollows)
{
    FTPerson* ann = person("Ann Lee", "F");
    FTPerson* bob = person("Bob Lee");
    FTEvent* a = residence(ann, "Lodnon");
    FTEvent* b = event(bob, FTEvent::BirthEvent, "Lodnon", "1 Jan 1900");
    FTEvent* other = residence(bob, "York");
    settle();
    PlacesEditing editing(moc.get());

    // The same text again changes nothing and says nothing.
    EXPECT_FALSE(editing.renamePlace("Lodnon", "Lodnon", {a, b}));
    EXPECT_THAT(messages(), IsEmpty());

    // eventsAtPlaces() supplies the events of the old name, here a and b. York is not among them
    // and must come through untouched.
    ASSERT_TRUE(editing.renamePlace("Lodnon", "London", editing.eventsAtPlaces({"Lodnon"})));
    EXPECT_EQ(placesOf({a, b, other}), QStringList({"London", "London", "York"}));
    // The number counts events, not names: one place is renamed, but two events held it.
    EXPECT_THAT(messages(), ElementsAre(QString("2 %1 \"Lodnon\" %2 \"London\".").arg(L("occurrencesOf"), L("areReplaced"))));
    // The database's own list drops a name once no event uses it and takes in the new one. The
    // undo below has to turn that round as well.
    EXPECT_EQ(moc->places(), QStringList({"London", "York"}));
    EXPECT_FALSE(moc->hasChanges()) << "saved";

    undo();
    EXPECT_EQ(placesOf({a, b, other}), QStringList({"Lodnon", "Lodnon", "York"}));
    EXPECT_EQ(moc->places(), QStringList({"Lodnon", "York"}));
}

TEST_F(PlacesEditor, CleaningAsksPlaceByPlaceAndStopKeepsAndReportsWhatWasDone)
{
    FTPerson* p = person("Ann Lee", "F");
    // Two events share this place. It is asked about once, but both events change.
    FTEvent* leeds1 = residence(p, "Leeds ,Yorkshire");
    FTEvent* leeds2 = residence(p, "Leeds ,Yorkshire");
    FTEvent* paris = residence(p, " Paris,France");
    FTEvent* york = residence(p, "York.");
    FTEvent* clean = residence(p, "Bath, Somerset");
    settle();
    PlacesEditing editing(moc.get());
    editing.refreshPlaceNamesArray(false);

    // In list order: " Paris,France" changed, "Bath, Somerset" passed over, "Leeds ,Yorkshire" changed, then Stop.
    prompts.answer(0);
    prompts.answer(0);
    prompts.answer(2);
    // The result counts events: one for Paris and two for Leeds. York was on screen when Stop was
    // chosen and keeps its full stop.
    EXPECT_EQ(editing.autoClean(true), 3);
    EXPECT_EQ(placesOf({leeds1, leeds2, paris, york, clean}),
              QStringList({"Leeds, Yorkshire", "Leeds, Yorkshire", "Paris, France", "York.", "Bath, Somerset"}));
    // Three questions and the closing report. "Bath, Somerset" is clean already and raises no
    // question.
    ASSERT_EQ(prompts.records.size(), 4);
    EXPECT_EQ(prompts.records[0].text, QString("%1\n\n Paris,France\n\n%2\n\nParis, France\n\n%3 1 event")
                                           .arg(L("ChangePlaceName"), L("ConjunctiveTo"), L("ConjunctiveIn")));
    // A leading blank is hard to see in the question, so it is pointed out in the extra text. The
    // question about Leeds has none.
    EXPECT_EQ(prompts.records[0].info, L("PlaceWithLeadingSpace"));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({L("Change"), L("Skip"), L("Stop")}));
    // The parts of the question are separated by empty lines, and part 1, counting from 0, is the
    // place as it stands now.
    EXPECT_EQ(prompts.records[1].text.section("\n\n", 1, 1), "Leeds ,Yorkshire");
    EXPECT_TRUE(prompts.records[1].text.endsWith("2 events"));
    EXPECT_EQ(prompts.records[1].info, "");
    EXPECT_EQ(prompts.records[2].text.section("\n\n", 1, 1), "York.");
    EXPECT_EQ(prompts.records[3].text, QString("3 place names were changed."));
    EXPECT_FALSE(moc->hasChanges()) << "saved after Stop";
    EXPECT_EQ(moc->places(), QStringList({"Bath, Somerset", "Leeds, Yorkshire", "Paris, France", "York."}));

    // A single undo takes back every place changed before the Stop.
    undo();
    EXPECT_EQ(placesOf({leeds1, leeds2, paris}), QStringList({"Leeds ,Yorkshire", "Leeds ,Yorkshire", " Paris,France"}));
}

TEST_F(PlacesEditor, CleaningWithoutAskingTouchesOnlyPlacesWithACommaAFullStopOrALeadingBlank)
{
    FTPerson* p = person("Ann Lee", "F");
    // Three of these change: the leading blank, the full stop and the misplaced comma. "A  B" and
    // "Hull " have none of the three marks, so their extra blanks stay. "Kew, Surrey" has a comma
    // but comes out the same, so it is not counted.
    const QStringList before{"A  B", "Hull ", " Leeds", "York.", "Bath ,Somerset", "Kew, Surrey"};
    QList<FTEvent*> events;
    for (const QString& place : before)
        events << residence(p, place);
    settle();
    PlacesEditing editing(moc.get());
    EXPECT_EQ(editing.autoClean(false), 3);
    EXPECT_EQ(placesOf(events), QStringList({"A  B", "Hull ", "Leeds", "York", "Bath, Somerset", "Kew, Surrey"}));
    EXPECT_THAT(messages(), ElementsAre(QString("3 place names were changed.")));

    // One change is "was"; none is plural again.
    prompts.clear();
    // This gives the next pass exactly one place to change. The pass after it finds nothing and
    // still reports.
    events[0]->setPlace("Ely.");
    editing.autoClean(false);
    editing.autoClean(false);
    EXPECT_THAT(messages(), ElementsAre(QString("1 place name was changed."),
                                        QString("0 place names were changed.")));
}

TEST_F(PlacesEditor, ClearingMapInformationAsksOnlyWhenOtherEventsShareThePlace)
{
    FTPerson* p = person("Ann Lee", "F");
    const QString link = "https://maps.example/?q=Kew&ll=51.48,-0.29";
    FTEvent* alone = residence(p, "Ely");
    FTEvent* kew1 = residence(p, "Kew");
    FTEvent* kew2 = residence(p, "Kew");
    FTEvent* kew3 = residence(p, "Kew");
    for (FTEvent* e : {alone, kew1, kew2, kew3})
        e->saveGoogleMapUrl(link);
    settle();
    PlacesEditing editing(moc.get());

    // No other event is at Ely, so there is nothing to ask and the map information goes at once.
    EXPECT_TRUE(editing.deleteMapInfo(alone));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(alone->googleMapUrl().isValid());

    prompts.answer(1); // the selected event only
    EXPECT_TRUE(editing.deleteMapInfo(kew1));
    // The selected event is left out of the number: three events are at Kew, so the question
    // speaks of 2 others.
    EXPECT_THAT(messages(), ElementsAre(QString("%1 2 other events %2?").arg(L("DeleteGeocodeFor"), L("withSamePlaceName"))));
    // A latitude of 0 is how an event without a position reads. kew2 must still have its own after
    // this answer.
    EXPECT_EQ(kew1->latitude(), 0.0f);
    EXPECT_NE(kew2->latitude(), 0.0f);

    prompts.answer(0); // all of them
    editing.deleteMapInfo(kew2);
    EXPECT_FALSE(kew3->googleMapUrl().isValid());
    EXPECT_EQ(kew3->longitude(), 0.0f);

    // One undo brings back both events cleared by the last answer, the link as well as the
    // position.
    undo();
    EXPECT_TRUE(kew3->googleMapUrl().isValid());
    EXPECT_NE(kew2->latitude(), 0.0f);

    // Without a place there is nothing to match other events by, so the call refuses and returns
    // false.
    kew1->setPlace("");
    EXPECT_FALSE(editing.deleteMapInfo(kew1)) << "an event without a place";
}

TEST_F(PlacesEditor, APlaceBecomesAnEventNameWithItsLittleWordsPutBackOnlyBetweenBlanks)
{
    // Quote marks and outer blanks are dropped, each word is capitalised, and little words are
    // then made small again if they have a blank on both sides. In "isle of a an at or" the last
    // word has no blank after it and becomes "Or". "THE" comes out as "the", so typed capitals do
    // not survive.
    const struct {
        const char* place;
        const char* name;
    } cases[] = {
        {"\" served in THE royal navy \"", "Served in the Royal Navy"},
        {"of mice and men", "Of Mice and Men"},          // a little word first stays capitalised
        {"the end of", "The End Of"},                    // and last too
        {"isle of a an at or", "Isle of a an at Or"},
        {"  \"\"  ", ""},
        {"say \"hello\" in york", "Say hello in York"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacesEditing::placeAsEventName(c.place), c.name) << c.place;
}

TEST_F(PlacesEditor, MovingPlacesToNotesOrNamesClearsThemInOneUndoStep)
{
    FTPerson* p = person("Ann Lee", "F");
    FTEvent* noted = residence(p, "\"Served in the navy\" ");
    noted->setNotes("Seaman");
    FTEvent* bare = residence(p, "Lived abroad");
    FTEvent* named = event(p, FTEvent::OtherPersonalEvent, "farmer of the parish", {}, "OCCU");
    // Once the quote marks are stripped nothing is left of this place, which makes it the case
    // that must not be moved.
    FTEvent* kept = residence(p, "\"\"");
    settle();
    PlacesEditing editing(moc.get());

    // An empty selection moves nothing and asks the user to select events first.
    EXPECT_EQ(editing.movePlaceNamesToNotes({}), 0);
    EXPECT_THAT(messages(), ElementsAre(L("SelectEventsTryAgain")));

    // Two of the three count. The event with only quote marks keeps its place, because clearing it
    // would lose the text without putting anything in the notes.
    EXPECT_EQ(editing.movePlaceNamesToNotes({noted, bare, kept}), 2);
    // The place is added after the existing note with one blank between, free of its quote marks
    // and outer blank. Its capitals stay as typed, unlike in a move to the name.
    EXPECT_EQ(noted->notes(), "Seaman Served in the navy");
    EXPECT_EQ(bare->notes(), "Lived abroad");
    EXPECT_EQ(placesOf({noted, bare, kept}), QStringList({"", "", "\"\""})) << "nothing to move, nothing lost";
    EXPECT_EQ(moc->undoManager()->undoActionName(), L("MoveEventToNotes"));

    EXPECT_EQ(editing.movePlaceNamesToNameField({named}), 1);
    EXPECT_EQ(named->name(), "Farmer of the Parish");
    EXPECT_EQ(named->place(), "");
    // The new name also joins the names known for that subtype, so it is there to be offered for
    // other events.
    EXPECT_TRUE(moc->eventNamesForSubtype("OCCU").contains("Farmer of the Parish"));
    // Moved places leave the database's list, and the one that was kept is all that remains.
    EXPECT_EQ(moc->places(), QStringList({"\"\""}));

    // The two moves are separate steps: the first undo gives the named event its place back, the
    // second restores the notes and places of the others.
    undo();
    undo();
    EXPECT_EQ(placesOf({noted, bare, named}), QStringList({"\"Served in the navy\" ", "Lived abroad", "farmer of the parish"}));
    EXPECT_EQ(noted->notes(), "Seaman");
    EXPECT_EQ(bare->notes(), "");
}

TEST_F(PlacesEditor, TheFocalPersonOfACouplesEventIsTheHusbandElseTheWife)
{
    FTPerson* ann = person("Ann Lee", "F");
    FTPerson* bob = person("Bob Lee");
    FTEvent* own = residence(ann, "Kew");
    // couple() takes the husband first and the wife second. With both present the husband is
    // chosen.
    FTEvent* marriage = event(couple(bob, ann), FTEvent::MarriageEvent, "Kew");
    FTEvent* widow = event(couple(nullptr, ann), FTEvent::MarriageEvent, "Kew");
    FTEvent* nobody = event(couple(nullptr, nullptr), FTEvent::MarriageEvent, "Kew");
    EXPECT_EQ(PlacesEditing::personForEvent(own), ann);
    EXPECT_EQ(PlacesEditing::personForEvent(marriage), bob);
    EXPECT_EQ(PlacesEditing::personForEvent(widow), ann);
    // A couple with neither partner gives null, so callers have to check before using the result.
    EXPECT_EQ(PlacesEditing::personForEvent(nobody), nullptr);
}
