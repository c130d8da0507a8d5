// The menu of a source menu button: its groups by type and second-level option, the entry titles, the warning
// about untyped and untitled sources, and what choosing an entry does for the toolbar and for other owners.

#include "SourcesFixture.h"

#include "sources/SelectASourceDelegate.h"
#include "sources/SourceMenuModel.h"

#include "platform/Localizer.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// An owner that records what the menu tells it.
struct RecordingOwner : SelectASourceDelegate {
    // With these defaults the owner is not the toolbar and accepts searches, so a single chosen
    // source is cited and several open a search; each test flips just the switch it is about.
    bool toolbar = false;
    bool search = true;
    QList<FTSource*> activated, cited;
    QList<std::pair<QList<FTSource*>, QString>> searches;

    bool isToolbar() const override { return toolbar; }
    void setActiveSource(FTSource* s) override { activated << s; }
    void addReference(FTSource* s) override { cited << s; }
    bool respondsToSourceSearch() const override { return search; }
    // Each call appends its sources and criteria text as one pair, so a test can count the
    // searches as well as check what they were given.
    void selectASourceFromArray(const QList<FTSource*>& sources, const QString& criteria) override
    {
        searches.push_back({sources, criteria});
    }
};

// Looks the name up by the enum value, so it relies on optionNames() keeping the order of Option.
// The menu is loaded by name, not by enum value, which is why the tests go through here.
QString option(SourceMenuModel::Option o)
{
    return SourceMenuModel::optionNames().at(o);
}
}

class SourceMenuModelTest : public SourcesFixture {
protected:
    // The armed flag belongs to the class, not to one menu, and outlives a test. It is armed
    // before and after each one, so that a warning shown in one test cannot silence the next.
    void SetUp() override
    {
        SourcesFixture::SetUp();
        SourceMenuModel::setGroupingWarningArmed(true);
    }
    void TearDown() override
    {
        SourceMenuModel::setGroupingWarningArmed(true);
        SourcesFixture::TearDown();
    }

    // The entry titles of every type, "type: entry, entry; ..." with "--" for a separator.
    static QStringList entries(const SourceMenuModel& menu)
    {
        // Flattens the loaded menu to one string per type. The mark stands before the comma, as in
        // "Others - No Title (2) --, Will of Ann": the separator follows the first entry.
        QStringList out;
        for (int t = 0; t < menu.typeCount(); ++t) {
            QStringList items;
            for (const SourceMenuModel::Item& item : menu.itemsOfType(t))
                items << item.title + (item.separatorAfter ? " --" : "");
            out << menu.typeTitle(t) + ": " + items.join(", ");
        }
        return out;
    }
};

TEST_F(SourceMenuModelTest, AnEmptyDatabaseHasNoGroupsAndNoWarning)
{
    SourceMenuModel menu(moc.get());
    // Having no sources is a successful load; false is kept for an option name that is not known.
    EXPECT_TRUE(menu.loadSourcesArray(option(SourceMenuModel::Title)));
    EXPECT_EQ(menu.typeCount(), 0);
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(SourceMenuModelTest, OptionNamesAreTheLocalisedTextsAndTheChoiceIsStored)
{
    EXPECT_EQ(SourceMenuModel::optionNames(),
        QStringList({"Numeric Id, Title", "Short Title", "Title", "Author", "Publisher", "Date", "Location", "Notes",
            "Long Description"}));
    EXPECT_EQ(SourceMenuModel::optionForName("Author"), SourceMenuModel::Author);
    // OptionCount is the answer for a name that belongs to no option.
    EXPECT_EQ(SourceMenuModel::optionForName("Colour"), SourceMenuModel::OptionCount);
    // Nothing stored yet: the title option is stored and answered.
    EXPECT_EQ(SourceMenuModel::storedOptionName(), "Title");
    // Read straight from the defaults, after the call above, to tell a value really stored from
    // one merely answered.
    EXPECT_EQ(UserDefaults::standard().stringForKey("sourcesSubMenu"), "Title");

    RecordingOwner owner;
    QString chosen = "Title";
    SourceMenuModel::Choice choice;
    choice.kind = SourceMenuModel::Choice::OptionName;
    choice.optionName = "Author";
    // True reports that the option was changed. The new name must reach both the caller's variable
    // and the stored setting.
    EXPECT_TRUE(SourceMenuModel::selectSource(choice, moc.get(), &owner, &chosen));
    EXPECT_EQ(chosen, "Author");
    EXPECT_EQ(SourceMenuModel::storedOptionName(), "Author");
    choice.optionName = "Colour"; // not one of the nine: ignored
    EXPECT_FALSE(SourceMenuModel::selectSource(choice, moc.get(), &owner, &chosen));
    EXPECT_EQ(chosen, "Author");
    EXPECT_EQ(SourceMenuModel::storedOptionName(), "Author");
}

TEST_F(SourceMenuModelTest, AnUnknownOptionIsReportedAndOffersNoSources)
{
    // A source has to exist here: otherwise having no types would not tell a refused option from
    // an empty database.
    numbered(1, {{"type", "Census"}, {"title", "Kew 1881"}});
    SourceMenuModel menu(moc.get());
    EXPECT_FALSE(menu.loadSourcesArray("Colour"));
    EXPECT_EQ(menu.typeCount(), 0);
    EXPECT_THAT(messages(), ElementsAre("gSubMenuOption = Colour"));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Critical);
}

TEST_F(SourceMenuModelTest, TwoCensusSourcesFormOneGroupByTitleAndOneEntryEachByNumber)
{
    // The higher number is made first, so the expected order b, a can come only from sorting by
    // number and not from the order of creation.
    FTSource* a = numbered(9, {{"type", "Census"}, {"title", "Census"}});
    FTSource* b = numbered(4, {{"type", "Census"}, {"title", "Census"}});
    SourceMenuModel menu(moc.get());
    ASSERT_TRUE(menu.loadSourcesArray(option(SourceMenuModel::Title)));
    EXPECT_THAT(entries(menu), ElementsAre("Census (2): Census (2)"));
    EXPECT_THAT(menu.itemsOfType(0).first().sources, ElementsAre(b, a)); // by number within the group

    // Loading the same menu again replaces its groups rather than adding to them.
    ASSERT_TRUE(menu.loadSourcesArray(option(SourceMenuModel::NumericIdTitle)));
    // These are two entries, not four: an entry title holds a comma of its own, as in "0004,
    // Census". The number sets the sources apart, so neither entry carries a count.
    EXPECT_THAT(entries(menu), ElementsAre("Census (2): 0004,  Census, 0009,  Census"));
}

TEST_F(SourceMenuModelTest, GroupsFollowTypesThenTheOptionIgnoringCaseWithUntitledSourcesFirst)
{
    // Source 2 has no title at all and source 4 an empty one; both count as untitled and share one
    // entry with the count 2. Source 6 has no type and lands in a group of its own, ahead of the
    // named types.
    numbered(1, {{"type", "Will"}, {"title", "will of John"}});
    numbered(2, {{"type", "Will"}});
    numbered(3, {{"type", "Will"}, {"title", "Will of Ann"}});
    numbered(4, {{"type", "Will"}, {"title", ""}});
    numbered(5, {{"type", "Census"}, {"title", "Kew 1881"}});
    numbered(6, {{"title", "Family Bible"}});
    SourceMenuModel menu(moc.get());
    ASSERT_TRUE(menu.loadSourcesArray(option(SourceMenuModel::Title)));
    EXPECT_THAT(entries(menu),
        ElementsAre("No Source Type: Family Bible", "Census: Kew 1881",
            "Will (4): Others - No Title (2) --, Will of Ann, will of John"));

    // The last group without a value needs no separator.
    ASSERT_TRUE(menu.loadSourcesArray(option(SourceMenuModel::Author)));
    // Index 2 is the Will type, after the untyped group and Census.
    EXPECT_EQ(entries(menu)[2], "Will (4): Others - No Author (4)");
}

TEST_F(SourceMenuModelTest, TheWarningShowsOnceAboveFivePercentWithOneDecimal)
{
    struct Case {
        int untyped;
        bool warned;
    };
    // The limit is exclusive: 1 of 20 is exactly 5.0% and stays silent, 2 of 20 is 10.0% and
    // warns.
    for (const Case& c : {Case {1, false}, Case {2, true}}) {
        // The sources of the case before must go, or the shares would no longer be counted out of
        // 20.
        for (FTSource* s : moc->fetch<FTSource>())
            moc->deleteObject(s);
        prompts.clear();
        SourceMenuModel::setGroupingWarningArmed(true);
        // The first one or two sources get an empty type, and all but the last share a title. The
        // 90% of repeated titles is the same in both cases, so it does not set off the warning by
        // itself.
        for (int i = 1; i <= 20; ++i)
            numbered(i, {{"type", i <= c.untyped ? "" : "Census"}, {"title", i == 20 ? "Kew" : "Kew 18"}});
        SourceMenuModel menu(moc.get());
        menu.loadSourcesArray(option(SourceMenuModel::Title));
        EXPECT_THAT(messages(), IsEmpty()) << "nothing stands before the menu";
        // Loading only prepares the advice; it is shown by this separate call, which shows nothing
        // for an empty text.
        SourceMenuModel::adviseOnce(menu.groupingAdvice());
        if (!c.warned) {
            EXPECT_TRUE(menu.groupingAdvice().isEmpty());
            EXPECT_THAT(messages(), IsEmpty()) << c.untyped;
            continue;
        }
        ASSERT_EQ(messages().size(), 1);
        EXPECT_THAT(messages()[0].toStdString(),
            HasSubstr("2 of 20 (or 10.0%) of your Sources do not currently have a Source Type."));
        EXPECT_THAT(messages()[0].toStdString(),
            HasSubstr("0 of 20 (or 0.0%) of your Sources do not currently have a Title."));
        // 19 titled "Kew 18": 18 neighbours equal to the next.
        EXPECT_THAT(messages()[0].toStdString(),
            HasSubstr("18 of 20 (or 90.0%) of your Sources do not currently have a Unique Title."));
        EXPECT_THAT(messages()[0].toStdString(), HasSubstr("a button called \"Assign Types...\" that may"));
        SourceMenuModel again(moc.get());
        again.loadSourcesArray(option(SourceMenuModel::Title));
        EXPECT_TRUE(again.groupingAdvice().isEmpty()); // once per run
        // Handing over the first menu's advice a second time must not show it again either.
        SourceMenuModel::adviseOnce(menu.groupingAdvice());
        EXPECT_EQ(messages().size(), 1);
    }
}

TEST_F(SourceMenuModelTest, TitlesOfTheActiveAndRecentSourcesNeedAUniqueTitle)
{
    FTSource* unique = numbered(1, {{"title", "Kew parish register"}});
    // "Census" and "CENSUS" count as the same title, so the twin falls back to the description
    // with its number, as does the source without a title.
    FTSource* twin = numbered(2, {{"title", "Census"}});
    numbered(3, {{"title", "CENSUS"}});
    FTSource* untitled = numbered(4, {{"author", "GRO"}});
    SourceMenuModel menu(moc.get());
    EXPECT_EQ(menu.titleForSource(unique), "Kew parish register");
    EXPECT_EQ(menu.titleForSource(twin), twin->shortDescriptionWithNumericIdNoLinefeed());
    EXPECT_EQ(menu.titleForSource(untitled), "ID:     4  Auth: GRO");
    EXPECT_EQ(SourceMenuModel::activeSourceItemTitle("Kew"), "A/S - Kew");
    EXPECT_EQ(SourceMenuModel::optionItemTitle("Author"), "Set 2nd Menu Option (Author)");
}

TEST_F(SourceMenuModelTest, ChoosingTellsTheOwnerOrTheToolbar)
{
    FTSource* four = numbered(4, {{"type", "Census"}, {"title", "Census"}});
    FTSource* nine = numbered(9, {{"type", "Census"}, {"title", "Census"}});
    FTSource* one = numbered(1, {{"type", "Will"}, {"title", "Will of Ann"}});
    // The default titles are those of the census group of two; they end up in the criteria text of
    // a search.
    auto pick = [](QList<FTSource*> sources, QString type = "Census (2)", QString item = "Census (2)") {
        SourceMenuModel::Choice c;
        c.kind = SourceMenuModel::Choice::Sources;
        c.sources = std::move(sources);
        c.typeTitle = std::move(type);
        c.itemTitle = std::move(item);
        return c;
    };
    SourceMenuModel::Choice search;
    search.kind = SourceMenuModel::Choice::SearchEntry;

    RecordingOwner owner;
    // One source is cited directly. The answer is false because no option changed, and no option
    // variable is needed for this kind of choice.
    EXPECT_FALSE(SourceMenuModel::selectSource(pick({one}), moc.get(), &owner, nullptr));
    EXPECT_THAT(owner.cited, ElementsAre(one));
    // Several sources cannot be cited as one, so the owner gets them as a prefiltered search.
    SourceMenuModel::selectSource(pick({four, nine}), moc.get(), &owner, nullptr);
    ASSERT_EQ(owner.searches.size(), 1);
    EXPECT_THAT(owner.searches[0].first, ElementsAre(four, nine));
    EXPECT_EQ(owner.searches[0].second, "Sources have been prefiltered to include only:\nType = Census (2), Census (2)");
    // The search entry carries no sources itself: the whole database is handed over, by number (1,
    // 4, 9) although the sources were made as 4, 9, 1.
    SourceMenuModel::selectSource(search, moc.get(), &owner, nullptr);
    ASSERT_EQ(owner.searches.size(), 2);
    EXPECT_THAT(owner.searches[1].first, ElementsAre(one, four, nine));
    EXPECT_EQ(owner.searches[1].second, "All Sources are included");

    // An owner that does not take searches must not be sent one, neither for a group nor for the
    // search entry.
    RecordingOwner noSearch;
    noSearch.search = false;
    SourceMenuModel::selectSource(pick({four, nine}), moc.get(), &noSearch, nullptr);
    SourceMenuModel::selectSource(search, moc.get(), &noSearch, nullptr);
    EXPECT_TRUE(noSearch.searches.isEmpty());

    RecordingOwner toolbar;
    toolbar.toolbar = true;
    // For the toolbar a single source becomes the active one instead of being cited.
    SourceMenuModel::selectSource(pick({one}), moc.get(), &toolbar, nullptr);
    EXPECT_THAT(toolbar.activated, ElementsAre(one));
    EXPECT_TRUE(toolbar.cited.isEmpty());
    // Only one source can be active, so a group leaves the earlier choice standing and shows a
    // message in place of a search.
    SourceMenuModel::selectSource(pick({four, nine}), moc.get(), &toolbar, nullptr);
    EXPECT_THAT(toolbar.activated, ElementsAre(one));
    EXPECT_TRUE(toolbar.searches.isEmpty());
    EXPECT_THAT(messages(), ElementsAre(SourceMenuModel::kRenameMessage));
    EXPECT_EQ(prompts.records.last().style, AlertStyle::Warning);
}
