/*
 * Follows an event's place to a map and back: the place text is edited and encoded into an
 * OpenStreetMap search, the address of the page shown is reduced to one carrying its position, and
 * saving that on the event sets its coordinates. MapLookup::initialUrl chooses between the saved
 * address, a search and the provider's default page, guided by a stored setting and a yes-or-no
 * callback. The later tests cover the sentence that describes an event and the list of people at
 * its place, including names that could disturb the reading order.
 */
#include "publishing/GoogleMapsSave.h"
#include "publishing/MapLookup.h"
#include "publishing/MapProvider.h"

#include "ExportsFixture.h"
#include "ReadingOrder.h"

namespace {
std::string s(const QString& q) { return q.toStdString(); }

class MapLookupTest : public ExportsFixture {};
}

TEST(MapQuery, ThePlaceIsEditedThenEncodedWhole)
{
    // Editing comes before encoding: "&" becomes " and " with its own spaces, so "Smith & Sons"
    // yields two encoded spaces on each side of the word. "Co." and "Co" both expand to "County",
    // and double quotes are dropped.
    const std::pair<QString, const char*> cases[] = {
        {"Leeds, Yorkshire", "Leeds%2C%20Yorkshire"},
        {"Smith & Sons Farm", "Smith%20%20and%20%20Sons%20Farm"},
        {"Ballina Co. Mayo", "Ballina%20County%20Mayo"},
        {"Ballina Co Mayo", "Ballina%20County%20Mayo"},
        {"\"The Grange\", Leeds", "The%20Grange%2C%20Leeds"},
        // What a query gives its own meaning to stays inside the place.
        {"No. 5 #2? a+b=c", "No.%205%20%232%3F%20a%2Bb%3Dc"},
        {"100% Cork", "100%25%20Cork"},
        {"Z\u00fcrich", "Z%C3%BCrich"},
    };
    const OpenStreetMap osm;
    // FullyEncoded keeps the percent escapes; the default form of toString would decode some of
    // them and hide what is sent.
    for (const auto& [place, query] : cases)
        EXPECT_EQ(s(osm.queryUrl(MapLookup::placeQuery(place)).toString(QUrl::FullyEncoded)),
                  std::string("https://www.openstreetmap.org/search?query=") + query)
            << s(place);
}

TEST(MapQuery, TheKeptAddressCarriesThePositionThePageShows)
{
    // The fragment reads zoom/latitude/longitude, so 12/53.8008/-1.5491 becomes ll=53.8008,-1.5491
    // and zoom=12. The digits are kept as text (-26.000 keeps its zeros) and the layers are
    // dropped. No position, a latitude beyond 90 or parts that are not numbers give an empty
    // address.
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.openstreetmap.org/search?query=Leeds#map=12/53.8008/-1.5491",
         "https://www.openstreetmap.org/?ll=53.8008,-1.5491&zoom=12#map=12/53.8008/-1.5491"},
        {"https://www.openstreetmap.org/#map=4/-26.000/134.000&layers=C",
         "https://www.openstreetmap.org/?ll=-26.000,134.000&zoom=4#map=4/-26.000/134.000"},
        {"https://www.openstreetmap.org/search?query=Leeds", ""},
        {"https://www.openstreetmap.org/#map=12/95.0/0", ""},
        {"https://www.openstreetmap.org/#map=a/b/c", ""},
    };
    const OpenStreetMap osm;
    for (const auto& [page, kept] : cases)
        EXPECT_EQ(s(osm.savedAddress(QUrl(page))), kept) << page;
}

TEST_F(MapLookupTest, TheKeptAddressGivesTheEventItsCoordinates)
{
    FTPerson* ann = person("Ann Smith", F());
    FTEvent* birth = date(ann, "birth", 5, 1, 1900);
    birth->saveGoogleMapUrl(OpenStreetMap().savedAddress(
        QUrl("https://www.openstreetmap.org/search?query=Leeds#map=12/53.8008/-1.5491")));
    EXPECT_NEAR(birth->latitude(), 53.8008, 1e-4);
    EXPECT_NEAR(birth->longitude(), -1.5491, 1e-4);
}

TEST_F(MapLookupTest, ASavedWebAddressIsOfferedAndOnlyAWebAddress)
{
    FTEvent* birth = date(person("Ann Smith", F()), "birth", 5, 1, 1900);
    const OpenStreetMap osm;
    QStringList asked;
    // Builds a callback with a fixed reply that also logs each question. The reply is captured by
    // value because the parameter is gone once the outer lambda returns.
    auto answer = [&](bool yes) {
        return [&asked, yes](const QString& question) {
            asked << question;
            return yes;
        };
    };
    // With neither a place nor a saved address there is nothing to search for.
    EXPECT_EQ(MapLookup::initialUrl(*birth, osm, answer(true)), osm.defaultUrl());

    birth->setPlace("Leeds");
    const QUrl query = osm.queryUrl("Leeds");
    EXPECT_EQ(MapLookup::initialUrl(*birth, osm, answer(true)), query);

    const QString saved = "https://www.openstreetmap.org/?ll=53.8,-1.5&zoom=12#map=12/53.8/-1.5";
    birth->saveGoogleMapUrl(saved);
    defaults().setBool("useGeocodeToInitialise", true);
    // With the setting on, the saved address wins without a question, although the callback would
    // say no.
    EXPECT_EQ(MapLookup::initialUrl(*birth, osm, answer(false)).toString(), saved);
    // Covers all three calls so far: none of them had to ask.
    EXPECT_TRUE(asked.isEmpty());

    defaults().setBool("useGeocodeToInitialise", false);
    // With the setting off the user decides: no falls back to the search, yes opens the saved
    // address.
    EXPECT_EQ(MapLookup::initialUrl(*birth, osm, answer(false)), query);
    EXPECT_EQ(MapLookup::initialUrl(*birth, osm, answer(true)).toString(), saved);
    EXPECT_EQ(asked, QStringList(2, LocalizedString("GeocodeQuery") + ":\nLeeds"));

    // An imported link to a file or a script is never opened, and not offered.
    asked.clear();
    // This is the setting under which the saved web address was opened unasked above, so getting
    // the search here shows that the link itself was turned down.
    defaults().setBool("useGeocodeToInitialise", true);
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)"}) {
        birth->saveGoogleMapUrl(link);
        EXPECT_EQ(MapLookup::initialUrl(*birth, osm, answer(true)), query) << link;
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MapLookupTest, TheDescriptionSaysWhatHappenedAndWhen)
{
    FTPerson* ann = person("Ann Smith", F());
    FTPerson* bob = person("Bob Jones", M());
    // The person may already have a birth event; it is reused so that there is no second one.
    FTEvent* undated = ann->birth() ? ann->birth() : FTEvent::initInMoc(moc.get(), FTEvent::BirthEvent, ann, {});
    EXPECT_EQ(s(MapLookup::eventDescription(*undated)), "Ann Smith was born in ? at:");
    EXPECT_EQ(s(MapLookup::eventDescription(*date(ann, "death", 5, 1, 1980))), "Ann Smith died on 05 Jan 1980 at:");
    FTEvent* wedding = date(couple(bob, ann), "marriage", 0, 0, 1925, 1);
    // The date's own wording follows the verb directly, without "on" or "in".
    EXPECT_EQ(s(MapLookup::eventDescription(*wedding)), "Bob Jones and Ann Smith were married " + s(wedding->date()) + " at:");
    FTEvent* baptism = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, ann, "BAPM");
    baptism->setDate("1900");
    // An event of this type has no verb, so its name follows a colon; a bare year takes "in",
    // where a full date takes "on".
    EXPECT_EQ(s(MapLookup::eventDescription(*baptism)), "Ann Smith : " + s(baptism->name()) + " in 1900 at:");
}

// The description starts with the name, and the save sheet's list of the people at the place names one after
// another: a right-to-left name, or one holding a stray override, keeps to itself, and the words, years and names
// after it stay in order.
TEST_F(MapLookupTest, TheDescriptionKeepsANameToItself)
{
    for (const auto& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        FTPerson* he = person(row.name, M());
        FTEvent* birth = date(he, "birth", 5, 1, 1900);
        const QString born = MapLookup::eventDescription(*birth);
        EXPECT_TRUE(ReadingOrder::readsInOrder(born, "was born on 05 Jan 1900 at")) << s(born);
        date(he, "death", 1, 2, 1950);
        FTPerson* zed = person("Zed Young", M());
        date(zed, "birth", 1, 2, 1901)->setPlace(row.what);
        date(zed, "death", 1, 2, 1960);
        // Both people need an event at the same place for the list to name them together.
        birth->setPlace(row.what);
        const QString listed = GoogleMapsSave(birth).showMeTexts().value(0).text;
        EXPECT_TRUE(ReadingOrder::readsInOrder(listed, "(1900 - 1950)")) << s(listed);
        EXPECT_TRUE(ReadingOrder::readsInOrder(listed, "Zed Young (1901 - 1960)")) << s(listed);
        // Both partners bear the same difficult name, so the conjunction is tested between two of
        // them.
        const QString married
            = MapLookup::eventDescription(*date(couple(he, person(row.name, F())), "marriage", 0, 0, 1925, 1));
        EXPECT_TRUE(ReadingOrder::readsInOrder(married, LocalizedString("ConjunctiveAnd"))) << s(married);
        EXPECT_TRUE(ReadingOrder::readsInOrder(married, "were married")) << s(married);
        // U+202E is the right-to-left override, which would reverse the text after it if it
        // reached the sentence.
        EXPECT_FALSE(married.contains(QChar(0x202E))) << s(married);
    }
}

// A place kept with each part in its position (a GEDCOM file that names a place form) is looked up, asked about
// and shown by the parts that hold something.
TEST_F(MapLookupTest, APlaceWithEmptyPartsIsLookedUpByThePartsThatHoldSomething)
{
    FTEvent* birth = date(person("Tom Tours", F()), "birth", 5, 1, 1900);
    birth->setPlace("Tours, 37261,, Centre-Val de Loire, FRANCE,");
    const OpenStreetMap osm;
    EXPECT_EQ(MapLookup::initialUrl(*birth, osm, {}),
              osm.queryUrl(MapLookup::placeQuery("Tours, 37261, Centre-Val de Loire, FRANCE")));
    // The empty parts are skipped only for the lookup; the stored place keeps them, since their
    // positions carry meaning.
    EXPECT_EQ(birth->place(), "Tours, 37261,, Centre-Val de Loire, FRANCE,");
}
