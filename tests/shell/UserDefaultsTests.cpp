/*
 * Checks what FirstRunDefaults::initialiseUserDefaults leaves in the settings store, both on a
 * fresh store and on one that already holds a user's values. The raw-string table is the expected
 * content; firstRunTable() cuts it into rows, and the first test compares each row with the store
 * according to its type letter. The tests that prepare values write them through d() before
 * start(), which runs the initialisation and then reopens the same settings file, so the checks
 * read the stored form. Several tests call start() more than once on one store, so a later round
 * sees what the earlier ones left. Font warnings are caught by the fixture's prompts object and
 * read from its records.
 */
#include "InstalledPrompts.h"
#include "shell/FirstRunDefaults.h"

#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "QtPrinters.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFont>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every key of a first run: type, key, value. b boolean, i integer, f float, s text, L the English text of
// a "Localizable" key, c colour "r,g,b".
const char* kFirstRun = R"(
f fontSize 11
b speakIt 0
i maxAncestorLevel 3
b childrenOnLeft 1
b showGhostOutlines 1
b showTimeline 1
b showStepRelsOfFocalPerson 1
b includeTitlesInSearch 1
b showDeleteWarnings 1
b autoAddFamilyName 0
b showShadows 1
f cdShadowSize 5
b showAddChildDialog 0
b alwaysShowFamilyDialog 0
b showPcdToolTips 1
b showFullPcdToolTips 0
s rtfApplication
s csvApplication
s rtfFileType rtf
b showFocalPersonsId 1
b showFullNameInDiagram 0
b showRelationshipHandles 1
b uppercaseFamilyName 1
b transcriptionSplitVertically 1
b duplicateNameWarning 0
b peopleIndexAlwaysOnTop 1
i matchMode 0
b includeRelatedEvents 1
b multiLineNotesForEventPane 1
b multiLineNotesForFamilyPane 1
i picturesRowSpacing 3
L croppingMode AsCropped
b loggingOn 0
b cdShowMugShots 0
b cdShowGenderSymbolsForAll 0
f cdColourGradient 0.4
f cdPersonColourGradient 0.25
i cdNameOption 0
L sourcesSubMenu SourceSearchTitle
i previousTabViewIndex 1
b cdHighlightBadPcRels 1
b cdCheckForMissingCitations 1
b binaryAhnentafelNumbers 1
b showSourceType 1
b showSourceShortTitle 1
b showSourceTitle 1
b showSourceAuthor 1
b showSourcePublisher 1
b showSourceDate 1
b showSourceLocation 1
b showSourceNotes 0
b geIncludeLivingPeople 1
b geDepersonalizeLivingPeople 0
b geIncludeRecentlyDead 1
b geDepersonalizeRecentlyDead 0
i geRecentlyDeadYears 50
b geIncludeCustomTags 1
b geIndentGedcomLines 0
i geDepersonalizeOption 0
b useGeocodeToInitialise 1
b applyToAllEvents 1
i applyToAllPeople 0
i familyLabelStyle 4
i redLineThreshold 50
s updateURL https://kinloom.org
b coloursReset 1
b suppressDragDropConfirmation 0
b alwaysCopyToPicturesFolder 1
c cdBgColour 191,250,237
c selectedPersonColour 255,220,220
c spouseColour 255,255,230
c otherPersonColour 242,255,255
c ancestralViewColour 235,255,227
c tableViewHighlightColour 192,220,220
c mainWindowBgColour 184,202,190
c panelsBgColour 204,226,213
b hdFullName 1
b hdIdNo 0
b hdTitle 1
b hdPictures 1
b hdExcludeMaps 1
b hdSpousePictures 0
b hdBirthInfo 1
b hdDeathInfo 1
b hdSpouses 1
i hdGenerations 5
f hdPointSize 11
f hdColWidthFactor 1
b hdCascaded 0
b hdScrunched 1
b hdHorizontal 1
b hdSizeToWidth 0
b hdNameOnly 0
b hdTruncateLines 0
b hdNotes 0
b hdShowContinuationLines 1
b hdShowRootPath 1
b hdRootsSiblings 0
b hdBlackAndWhite 0
b hdNameBold 1
b hdShowGender 1
f hdColourGradient 0
b hdTruncateNotes 1
b hdDisplayTimeline 1
b hdIncludeAdoptedChildren 0
b hdIncludeStepChildren 0
b hdIncludeAllSiblings 0
b hdIncludeAllSiblingsChildren 0
b hdIncludeAllSiblingsGrandchildren 0
b hdIncludeSpousesAncestors 0
i hdMaxSiblingsDescendants 2
b hdIncludeAuthorsByline 0
b hdExcludeBirthDatesOfLiving 0
b hdShowConsanguinity 0
b hdIncludeKinloomFooter 1
c hdBgColour 255,255,255
c hdNameColour 255,0,0
c hdTitleColour 0,0,255
c hdIdNoColour 85,85,85
c hdBirthColour 85,85,85
c hdSpouseColour 85,85,85
c hdDeathColour 85,85,85
c hdNotesColour 128,0,128
c hdHighlightColour 255,255,128
c hdFrameColour 202,220,202
c hdSiblingsColour 0,128,0
c hdSpousesAncestorsColour 0,128,0
b piCsvIncludeDatabase 1
b piCsvIncludePersonId 1
b piCsvIncludeFullName 1
b piCsvIncludeGivenNames 1
b piCsvIncludeFamilyName 1
b piCsvIncludeGender 1
b piCsvIncludeBirthDate 1
b piCsvIncludeBirthYear 1
b piCsvIncludeBirthPlace 1
b piCsvIncludeDeathDate 1
b piCsvIncludeDeathYear 1
b piCsvIncludeDeathPlace 1
b piCsvIncludeToDo 1
b piCsvIncludeFathersId 1
b piCsvIncludeFathersName 1
b piCsvIncludeMothersId 1
b piCsvIncludeMothersName 1
b piCsvIncludeSpousesMCol 1
b piCsvIncludeSpousesOneCol 1
b soDefaultPicture 1
b soDefaultPicturesOfChildren 1
b soExcludeGoogleMaps 1
b soCropTo4x3 0
b soIncludeBirthsOfLiving 1
b soTitleOrOccupation 1
b soCauseOfDeath 1
b soIncludeComments 0
b soIncludeNotes 1
b soIncludeSources 1
b soIncludeStepRels 0
b soIncludeEvents 1
b soIncludeOthersEvents 1
i soPrependAppendReplace 0
i storyScopeOptions -1
s soRtfApplication
c soNotesColour 255,0,0
c soCommentsColour 167,69,0
c soSourcesColour 0,127,0
c soEventsColour 0,0,255
b htmlIncludeContextDiagram 1
b htmlDefaultPictureOfPerson 1
b htmlAllPicturesOfPerson 0
b htmlPicturesOfSpouses 1
b htmlPicturesOfParents 0
b htmlPicturesOfChildren 0
b htmlCropTo4x3 0
b htmlExcludeLivingPeople 1
b htmlExcludeRecentlyDeadPeople 1
b htmlDepersonalizeLivingPeople 0
i htmlYearsSinceDeath 80
b htmlTitleOrOccupation 1
b htmlCauseOfDeath 1
b htmlIncludeComments 0
b htmlIncludeNotes 1
b htmlIncludeSources 1
b htmlIncludeSourceRefsNotes 1
b htmlIncludeStepRels 0
b htmlIncludeAdoptedRels 0
b htmlIncludePersonalEvents 1
b htmlIncludeOthersEvents 1
b htmlIncludeParents 0
b htmlIncludeChildren 0
b htmlIncludeSiblings 0
b htmlIncludeNearRelatives 0
b htmlIncludeGrandchildren 0
b htmlIncludeBirthNotes 0
b htmlIncludeDeathNotes 0
b htmlIncludeEventNotes 1
b htmlIncludeBDMInfo 1
b htmlAutoRegenerate 1
b htmlRandomColours 0
b htmlCenteredOnPage 1
i htmlDefaultFontSize 14
b htmlEventNotes 1
b htmlCdBorder 1
b htmlEventsBorder 1
i htmlKinship 1
b htmlIncludeConsanguinityInIndex 0
b htmlIncludeTitleInIndex 0
b htmlFamilyBorder 1
b htmlTabularContextDiagram 0
b htmlAncestorsTables 0
b htmlDescendantsTables 0
b htmlCopyMediaFiles 0
b htmlCompressMediaFiles 1
i htmlCdDiagramWidth 800
i htmlCdDiagramGenerations 3
f htmlColourGradient 0.4
s htmlDefaultFontFace Verdana
b htmlIncludeNotesForPictures 0
b htmlIncludeKinloomFooter 1
b htmlOneColumnIndexForiPhone 0
c htmlHeadingColour 0,0,0
c htmlNotesColour 255,0,0
c htmlCommentsColour 167,69,0
c htmlSourcesColour 0,127,0
c htmlEventsColour 0,0,255
c htmlBgColour 255,255,240
b arPrintRelsOfSelectedPerson 1
b arPrintComments 1
b arIncludeLivingBirthDates 0
b arIncludeDefaultPicture 1
b arIncludeChildrensPictures 0
b arExcludeGoogleMaps 1
b arShowStepRels 1
b arOneLinePerPerson 0
b arCropImagesTo4x3Portrait 0
b arShowAdoptedChildrenAsNaturalChildren 1
b arShowEventNotesAsEndnotes 1
b arIncludeSourceRefs 1
b arIncludeAhnentafelNumbers 1
b arIncludeRelatedEvents 1
)";

// One row of kFirstRun. The value stays text until the test converts it by `type`; a row with no
// third word, such as the one for rtfApplication, has an empty value.
struct Expected {
    char type;
    QString key;
    QString value;
};

// Splits the table into lines and each line at its spaces. The row "f fontSize 11" becomes type
// 'f', key "fontSize", value "11".
QList<Expected> firstRunTable()
{
    QList<Expected> out;
    // The raw string starts and ends with a line break, so a plain split would give empty lines at
    // both ends. SkipEmptyParts drops them; an empty line would have no first character for
    // parts[0][0] to read.
    for (const QString& line : QString::fromLatin1(kFirstRun).split('\n', Qt::SkipEmptyParts)) {
        // Columns must be parted by exactly one space. Two spaces after the type letter would give
        // an empty second part, and so an empty key.
        const QStringList parts = line.split(' ');
        // What follows the key is joined again with spaces, so a text value may hold several
        // words. On a row of two words mid(2) is an empty list and the join gives an empty string.
        out.append({parts[0][0].toLatin1(), parts[1], parts.mid(2).join(' ')});
    }
    return out;
}

// Starts the defaults from `path` again, so values come back as the settings file stores them.
void reopen(const QString& path) { UserDefaults::useSettingsFile(path); }

// GoogleTest builds a new fixture for each test, and its members exist before SetUp runs, so the
// prompts object is in place before any initialisation can raise a warning.
class InitialiseUserDefaults : public ::testing::Test {
protected:
    // The path is kept because start() has to reopen this same file; another file would lose what
    // the test has stored.
    void SetUp() override
    {
        path = TestSupport::useFreshDefaults();
    }
    // Initialise first, then reopen. In the other order the checks would read values from before
    // they had been through the settings file, and a type or format lost in storing would go
    // unnoticed.
    void start()
    {
        FirstRunDefaults::initialiseUserDefaults();
        reopen(path);
    }
    QString path;
    InstalledPrompts prompts;
    // A function and not a stored reference, so code after start() asks standard() again and holds
    // nothing from before the reopening.
    UserDefaults& d() { return UserDefaults::standard(); }
};

}

TEST_F(InitialiseUserDefaults, AFreshStoreHoldsEveryKeyWithItsFirstRunValue)
{
    // One second of slack for a stored time that may have lost its milliseconds: a start at
    // 12:00:00.700 kept as 12:00:00 would lie before the true start, yet still after 11:59:59.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    start();
    // These three keys hold a font, a list and a time, which the type letters cannot express, so
    // they are checked one by one after the loop. They must be listed here, or the comparison of
    // key sets below would count them as surplus.
    QSet<QString> expectedKeys = {"cdFont", "sourceNotesLabels", "previousCheckForUpdate"};
    for (const Expected& e : firstRunTable()) {
        expectedKeys.insert(e.key);
        const std::string key = e.key.toStdString();
        // Presence is checked on its own, because a typed read of an absent key could match an
        // expected 0 or empty text by accident. ASSERT ends the test at the first key that is
        // absent.
        ASSERT_TRUE(d().contains(e.key)) << key;
        switch (e.type) {
        case 'b':
            // Only "1" counts as true; any other text in a 'b' row would be taken as false.
            EXPECT_EQ(d().boolForKey(e.key), e.value == "1") << key;
            break;
        case 'i':
            EXPECT_EQ(d().integerForKey(e.key), e.value.toLongLong()) << key;
            break;
        case 'f':
            EXPECT_DOUBLE_EQ(d().doubleForKey(e.key), e.value.toDouble()) << key;
            break;
        case 's':
            EXPECT_EQ(d().stringForKey(e.key), e.value) << key;
            break;
        case 'L':
            // The expected text is looked up when the test runs, so a reworded translation does
            // not break the row.
            EXPECT_EQ(d().stringForKey(e.key), LocalizedString(e.value)) << key;
            // If the lookup handed back the key itself for want of an entry, both sides of the
            // check above would be equal and it would pass. This one then fails: croppingMode must
            // not hold the bare word "AsCropped".
            EXPECT_NE(d().stringForKey(e.key), e.value) << key << ": the table has an English text";
            break;
        case 'c': {
            // The row "191,250,237" gives a QColor whose name() is "#bffaed", and that text must
            // be in the store.
            const QStringList c = e.value.split(',');
            const QColor colour(c[0].toInt(), c[1].toInt(), c[2].toInt());
            EXPECT_EQ(d().stringForKey(e.key), colour.name()) << key << " is stored as #rrggbb";
            break;
        }
        default:
            // Catches a mistyped type letter, which would otherwise let a row through with its
            // value unchecked. FAIL leaves the test at once.
            FAIL() << "bad table line for " << key;
        }
    }
    const QFont cdFont = d().fontForKey("cdFont");
    EXPECT_EQ(cdFont.family(), "Arial");
    EXPECT_TRUE(cdFont.italic());
    EXPECT_EQ(cdFont.pointSizeF(), 11);

    const QStringList labels = d().stringListForKey("sourceNotesLabels");
    // ASSERT rather than EXPECT, since the loop indexes labels 0 to 7 and a shorter list would be
    // read past its end.
    ASSERT_EQ(labels.size(), 8);
    // The list counts from 0 and the text keys from 1: labels[0] belongs to sourceNotesLabelsSet1,
    // labels[7] to sourceNotesLabelsSet8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(labels[i], LocalizedString(QStringLiteral("sourceNotesLabelsSet%1").arg(i + 1)));

    const QDateTime checked = d().objectForKey("previousCheckForUpdate").toDateTime();
    EXPECT_TRUE(checked >= before && checked <= QDateTime::currentDateTime()) << "the time of the first start";

    const QStringList stored = d().allKeys();
    const QSet<QString> storedKeys(stored.begin(), stored.end());
    // Both differences are needed: this one finds keys stored without a row in the table, the next
    // finds expected keys that were not stored. Comparing a difference with an empty set leaves
    // just the offending keys in the failing value. A new default therefore needs a row in
    // kFirstRun or a place in expectedKeys.
    EXPECT_EQ(storedKeys - expectedKeys, QSet<QString>()) << "keys nobody reads";
    EXPECT_EQ(expectedKeys - storedKeys, QSet<QString>());
    EXPECT_TRUE(prompts.records.isEmpty()) << "Arial or its stand-in is installed: no font warning";
}

TEST_F(InitialiseUserDefaults, KeepsTheUsersValuesButResetsTheKeysOfEveryStart)
{
    // Values are chosen to differ from the first-run table, so a kept value cannot be mistaken for
    // a rewritten one: maxAncestorLevel is 7 here and 3 in the table.
    d().setBool("showTimeline", false);
    d().setInteger("maxAncestorLevel", 7);
    d().setString("croppingMode", "Square");
    d().setObject("sourceNotesLabels", QStringList{"Volume: Page: "});
    d().setColor("hdNameColour", QColor(1, 2, 3));
    // This key has no row in the table; it shows that initialisation leaves entries it does not
    // set itself alone.
    d().setString("KinloomDataDirectory", "/data/family");
    // A fixed time in the past, which the moment of the start cannot equal, so a rewritten check
    // time would show.
    const QDateTime lastCheck(QDate(2020, 1, 2), QTime(3, 4, 5));
    d().setObject("previousCheckForUpdate", lastCheck);
    // The user switched these off (or on) in the last session.
    d().setBool("showRelationshipHandles", false);
    d().setBool("cdCheckForMissingCitations", false);
    d().setBool("suppressDragDropConfirmation", true);
    d().setBool("alwaysCopyToPicturesFolder", false);
    d().setBool("hdShowConsanguinity", true);
    d().setBool("speakIt", true);
    start();

    EXPECT_FALSE(d().boolForKey("showTimeline"));
    EXPECT_EQ(d().integerForKey("maxAncestorLevel"), 7);
    EXPECT_EQ(d().stringForKey("croppingMode"), "Square");
    EXPECT_EQ(d().stringListForKey("sourceNotesLabels"), QStringList{"Volume: Page: "});
    EXPECT_EQ(d().colorForKey("hdNameColour"), QColor(1, 2, 3));
    EXPECT_EQ(d().stringForKey("KinloomDataDirectory"), "/data/family");
    EXPECT_EQ(d().objectForKey("previousCheckForUpdate").toDateTime(), lastCheck);

    // These six keys must be back at their table values, each the opposite of what was stored
    // above: showRelationshipHandles goes from false to true, speakIt from true to false. A key
    // moved into or out of this group changes what users keep between sessions.
    EXPECT_TRUE(d().boolForKey("showRelationshipHandles"));
    EXPECT_TRUE(d().boolForKey("cdCheckForMissingCitations"));
    EXPECT_FALSE(d().boolForKey("suppressDragDropConfirmation"));
    EXPECT_TRUE(d().boolForKey("alwaysCopyToPicturesFolder"));
    EXPECT_FALSE(d().boolForKey("hdShowConsanguinity"));
    EXPECT_FALSE(d().boolForKey("speakIt"));
}

// Two starts on one store. The first finds no coloursReset in it and replaces even stored main
// colours; the second runs with the flag set and must leave them.
TEST_F(InitialiseUserDefaults, MainColoursComeBackOnceThenSurvive)
{
    d().setColor("cdBgColour", QColor(0, 0, 0));
    d().setColor("panelsBgColour", QColor(1, 2, 3));
    d().setColor("hdBgColour", QColor(4, 5, 6)); // not one of the main colours
    start();
    EXPECT_TRUE(d().boolForKey("coloursReset"));
    EXPECT_EQ(d().colorForKey("cdBgColour"), QColor(191, 250, 237));
    EXPECT_EQ(d().colorForKey("panelsBgColour"), QColor(204, 226, 213));
    EXPECT_EQ(d().colorForKey("hdBgColour"), QColor(4, 5, 6));

    // Set after the first start on purpose: before it, the one-time reset would have overwritten
    // the colour and the test could not tell the two cases apart.
    d().setColor("cdBgColour", QColor(10, 20, 30));
    // Filling in a missing key has to work apart from the one-time reset, which is already over at
    // this point.
    d().removeObject("spouseColour");
    start();
    EXPECT_EQ(d().colorForKey("cdBgColour"), QColor(10, 20, 30));
    EXPECT_EQ(d().colorForKey("spouseColour"), QColor(255, 255, 230)) << "a missing colour is still filled in";
}

TEST_F(InitialiseUserDefaults, FontSizeOutsideSixToSixteenBecomesEleven)
{
    const struct {
        // A QVariant, so that one column can hold doubles, an integer and a text. Both limits are
        // inclusive: 6 and 16 stay, 5.5 and 16.5 become 11, and so does "large", which is no
        // number.
        QVariant stored;
        double after;
    } cases[] = {{6.0, 6}, {16.0, 16}, {12.5, 12.5}, {5.5, 11}, {16.5, 11}, {0, 11}, {"large", 11}};
    for (const auto& c : cases) {
        d().setObject("fontSize", c.stored);
        start();
        EXPECT_DOUBLE_EQ(d().doubleForKey("fontSize"), c.after) << c.stored.toString().toStdString();
    }
}

TEST_F(InitialiseUserDefaults, DiagramFontAlwaysEndsAtSizeEleven)
{
    QFont serif("Liberation Serif", 14);
    serif.setBold(true);
    // A readable font keeps its family, weight and slant and loses just its size, 14 becoming 11.
    // An absent or unreadable one is replaced whole by Arial italic 11.
    const struct {
        const char* what;
        QString stored; // empty: absent
        QString family;
        bool italic;
        bool bold;
    } cases[] = {
        {"absent", {}, "Arial", true, false},
        {"size 14", serif.toString(), "Liberation Serif", false, true},
        {"unreadable", "Arial,x,y,z", "Arial", true, false},
    };
    for (const auto& c : cases) {
        // Empty text in the table means "remove the key", so each row sets up its own state,
        // whatever font the round before has left in the store.
        if (c.stored.isEmpty())
            d().removeObject("cdFont");
        else
            d().setString("cdFont", c.stored);
        start();
        const QFont f = d().fontForKey("cdFont");
        EXPECT_EQ(f.family(), c.family) << c.what;
        EXPECT_EQ(f.pointSizeF(), 11) << c.what;
        EXPECT_EQ(f.italic(), c.italic) << c.what;
        EXPECT_EQ(f.bold(), c.bold) << c.what;
    }
}

TEST_F(InitialiseUserDefaults, MissingFontIsReportedButNeverFatal)
{
    EXPECT_TRUE(FirstRunDefaults::checkFontIsEnabled("Arial")) << "Liberation Sans stands in for Arial";
    // Must be checked before the next call: with no record so far, the single one counted below
    // can come only from the missing family.
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_FALSE(FirstRunDefaults::checkFontIsEnabled("No Such Family Kinloom"));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
              "Kinloom " + LocalizedString("FontWarning") + " Kinloom.");
}
