// The events-by-place listing: its order, its CSV and RTF files (golden files in tests/data/tools), the hundred
// names a database's listings may take, and the questions and opening around the files.

#include "ToolsFixture.h"
#include "CsvReader.h"
#include "WorkspaceFixture.h"

#include "tools/PlacesListing.h"

#include "platform/Workspace.h"

#include "shell/DataFolders.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// Holds the characters that need care in one format or the other: quote marks and a comma for CSV,
// backslash and braces for RTF.
const QString kOddPlace = QStringLiteral("St \"Mary's\", Back\\slash {Brace}");
// With three parts the inversion shows fully: the outer two change places and the middle one
// stays.
const QString kSydney = QStringLiteral("Sydney, New South Wales, Australia");
const QString kParis = QStringLiteral("Paris, Ile de France, France");

// Only the pair after "ll=" carries the position, latitude first.
QString map(double lat, double lon) { return QStringLiteral("https://maps.example/?q=x&ll=%1,%2").arg(lat).arg(lon); }
}

// Builds the same small family before each test, and the counts and row numbers in the tests
// depend on it. There are seven events, one of them a couple's, at six places, and only London,
// Paris and Sydney have a position. A new event here moves the rows and changes both golden files.
class PlacesListingFixture : public ToolsFixture {
protected:
    void SetUp() override
    {
        // The base class must be set up first, since person() and event() below work on what it
        // prepares.
        ToolsFixture::SetUp();
        FTPerson* bob = person("Bob Lee");
        FTPerson* ann = person("Ann Lee", "F");
        event(bob, FTEvent::BirthEvent, "London, England", "1 Jan 1890")->saveGoogleMapUrl(map(51.5, -0.12));
        // This event has no map link of its own, although Bob's birth at the same place does. The
        // CSV test relies on the difference.
        residence(ann, "London, England"); // no date: year 0
        FTEvent* marriage = event(couple(bob, ann), FTEvent::MarriageEvent, kParis, "5 Jun 1920");
        marriage->saveGoogleMapUrl(map(48.85, 2.35));
        marriage->setNotes("Line one\nline two");
        event(ann, FTEvent::DeathEvent, kSydney, "bef 1960")->saveGoogleMapUrl(map(-33.87, 151.21));
        FTEvent* odd = event(ann, FTEvent::OtherPersonalEvent, kOddPlace, "1930", "OCCU");
        odd->setName("Keeper of \"The Bell\", back\\slash {and} brace");
        odd->setNotes("A note with {braces}");
        residence(person("Cy Ford"), "Kew", "1901");
        residence(person("Di Ford", "F"), "Ely", "1902");
        settle();
        // "Nowhere" is added to the list alone and no event has it, so the listings must cope with
        // a place that has no events.
        places = moc->places() << "Nowhere";
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that
        // returns void.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    QStringList names(const QList<Place>& list, bool inverted)
    {
        QStringList out;
        for (const Place& p : list)
            out << (inverted ? p.invertedName : p.name);
        return out;
    }
    QStringList places;
};

TEST_F(PlacesListingFixture, PlacesAreOrderedByNameOrNorthToSouthThenWestToEast)
{
    // The parts are split at commas, trimmed of blanks and line breaks alike, and joined again in
    // reverse order.
    EXPECT_EQ(Place::invert(" Paris ,Ile de France,\nFrance "), "France, Ile de France, Paris");
    PlacesListing listing(moc.get(), places);
    // The listing does its own sorting: "Nowhere" was added at the end of the list but comes out
    // before Paris.
    EXPECT_EQ(names(listing.sortedArrayOfPlaces(), false),
              QStringList({"Ely", "Kew", "London, England", "Nowhere", kParis, kOddPlace, kSydney}));
    listing.invertNames = true;
    listing.sortByLatLong = true;
    // Places without a position lie on the equator, between the hemispheres; equal positions go by name.
    EXPECT_EQ(names(listing.sortedArrayOfPlaces(), true),
              QStringList({"England, London", "France, Ile de France, Paris", "Back\\slash {Brace}, St \"Mary's\"",
                           "Ely", "Kew", "Nowhere", "Australia, New South Wales, Sydney"}));
}

TEST_F(PlacesListingFixture, CsvListingOfInvertedPlacesByPosition)
{
    PlacesListing listing(moc.get(), places);
    listing.invertNames = true;
    listing.sortByLatLong = true;
    const QString path = listing.writeCsv();
    EXPECT_EQ(path, dataFolder() + "/Reports/Family_" + L("EventsListFilename") + ".csv");
    const QByteArray bytes = read(path);
    TestSupport::expectGolden(bytes, "tools/events-by-place.csv");

    bool wellFormed = false;
    const QList<QStringList> rows = CsvReader::parse(bytes, &wellFormed);
    EXPECT_TRUE(wellFormed);
    // Seven events give eight records, as the marriage is written twice. The check is fatal
    // because the rows are indexed below.
    ASSERT_EQ(rows.size(), 1 + 8) << "the header, one record an event, two for the couple, none for Nowhere";
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), 10) << "nine fields, each followed by a comma: " << row.join('|').toStdString();
    const QString degree = QString(QChar(176));
    // By owner within a place.
    EXPECT_EQ(rows[1].mid(0, 7), QStringList({"(51.5" + degree + "N, -0.12" + degree + "E) ", "England, London",
                                               "Ann Lee", "Ann", "Lee", "", ""}))
        << "year 0 is empty, and no date gives no quotes";
    EXPECT_EQ(rows[2].mid(2, 4), QStringList({"Bob Lee", "Bob", "Lee", "1890"}));
    // The couple's marriage: one record for each partner, the date as typed (no quote marks of its own), the note's
    // line break as "\n".
    EXPECT_EQ(rows[3].mid(2, 3), QStringList({"Bob Lee +. Ann Lee", "Bob", "Lee"}));
    EXPECT_EQ(rows[4].mid(2, 3), QStringList({"Bob Lee +. Ann Lee", "Ann", "Lee"}));
    // The day is written with two digits, "5 Jun" as "05 Jun". The empty last entry comes from the
    // comma that ends each record.
    EXPECT_EQ(rows[4].mid(5), QStringList({"1920", "05 Jun 1920", "Marriage", "Line one\\nline two", ""}));
    // Here the places without a position begin, in the order of their inverted names.
    EXPECT_EQ(rows[5][1], "Back\\slash {Brace}, St \"Mary's\"");
    EXPECT_EQ(rows[5][7], "Keeper of \"The Bell\", back\\slash {and} brace");
    // Ely and Kew take rows 6 and 7, so Sydney, the only place south of the equator, comes last.
    EXPECT_EQ(rows[8][1], "Australia, New South Wales, Sydney");
}

TEST_F(PlacesListingFixture, RtfListingWithNumberedNotes)
{
    PlacesListing listing(moc.get(), places);
    // The time is fixed so that the golden file does not depend on when the test runs.
    listing.setDateTime(QDateTime(QDate(2026, 12, 10), QTime(14, 5)));
    const QString path = listing.writeRtf();
    EXPECT_EQ(path, dataFolder() + "/Reports/Family_" + L("EventsListFilename") + ".rtf");
    const QByteArray bytes = read(path);
    TestSupport::expectGolden(bytes, "tools/events-by-place.rtf");
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\mac\\ansicpg10000 \\deff0 \r\n")) << "the header over the byte-order mark";
    EXPECT_TRUE(bytes.contains("Nowhere \\par \\par ")) << "a heading without events, and without a position";
    // A missing position reads as 0, so printing it would put the place on the equator as if that
    // were known.
    EXPECT_FALSE(bytes.contains("(0\\uc0\\u176 N")) << "no position where none is saved";
    // Each event by its name, not its tag.
    EXPECT_TRUE(bytes.contains("Bob Lee, Birth, ")) << bytes.toStdString();
    for (const char* tag : {", BIRT,", ", MARR,", ", DEAT,", ", OCCU,", ", RESI,"})
        EXPECT_FALSE(bytes.contains(tag)) << tag;
    // Backslash and braces are control characters in RTF. Left unescaped they would end groups or
    // start commands, and the text would be lost or garbled.
    EXPECT_TRUE(bytes.contains("back\\\\slash \\{and\\} brace")) << "braces and backslashes kept";
    // Notes are numbered in the order their events are listed. Paris comes before St Mary's by
    // name, so the marriage has note 1 and this event note 2.
    EXPECT_TRUE(bytes.contains(" \\par \\par Note 2: A note with \\{braces\\}}"));
}

TEST_F(PlacesListingFixture, TheHundredthListingOfADatabaseIsRefused)
{
    const QString reports = DataFolders::reportsDirectory();
    const QString base = reports + "/Family_" + L("EventsListFilename");
    ASSERT_TRUE(TestSupport::writeFile(base + ".csv", "x"));
    // With the plain name this makes 99 files, so _99 is the last name that may still be used.
    for (int n = 1; n <= 98; ++n)
        ASSERT_TRUE(TestSupport::writeFile(QString("%1_%2.csv").arg(base).arg(n), "x"));
    PlacesListing listing(moc.get(), places);
    EXPECT_EQ(listing.writeCsv(), base + "_99.csv");
    EXPECT_EQ(listing.writeCsv(), "");
    // There is just one message, from the refused call; the listing that was written before it
    // said nothing.
    EXPECT_THAT(messages(), ElementsAre(L("TooManyEventsListFiles")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_FALSE(QFileInfo::exists(base + "_100.csv"));
    // Ninety-nine CSV files and a refusal do not use up any names for the other format.
    EXPECT_FALSE(listing.writeRtf().isEmpty()) << "the RTF listings are counted apart";
}

TEST_F(PlacesListingFixture, TheQuestionsChooseTheOrderAndTheFileOpensWhereItCan)
{
    // Sets up an application for the type of CSV files and records what is launched, so the test
    // can see which file was opened.
    WorkspaceFixture apps(dir.path(), Workspace::shared().mimeTypeForFile("x.csv"));
    PlacesListing listing(moc.get(), places);
    // The answers are the button positions, in the order the questions come: first the form of the
    // names, then the sorting.
    prompts.answer(0); // inverted
    prompts.answer(1); // alphabetically
    const QString path = listing.printAsCsv();
    EXPECT_TRUE(listing.invertNames);
    EXPECT_FALSE(listing.sortByLatLong);
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, L("EventListPrintOptsChoice"));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({L("EventsListNamesInverted"), L("EventsListNamesNormal")}));
    // The second question repeats the choice just made, so its text depends on the first answer.
    EXPECT_EQ(prompts.records[1].text, QString("%1 %2.\n\n%3").arg(L("EventListPrintOptsChoice2"),
                                           L("EventsListNamesInverted"), L("EventListPrintOptsChoice3")));
    EXPECT_EQ(prompts.records[1].buttons, QStringList({L("EventsListSortByLatLong"), L("EventsListSortByLatLongNot")}));
    EXPECT_EQ(apps.launched(), QStringList({"--editor", path}));

    // No application for CSV files: the file stays and the user is told where.
    const QString nothing = dir.path() + "/no-applications";
    QDir().mkpath(nothing);
    Workspace::shared().setSearchPaths({nothing}, {nothing});
    prompts.clear();
    const QString second = listing.printAsCsv();
    // Failing to open the listing does not undo it: the path is still returned and the file is on
    // disk.
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(messages().last(), QString("%1 %2 %3").arg(L("FileNotOpened1"), second, L("FileNotOpened2")));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning) << "written, but not opened";
}
