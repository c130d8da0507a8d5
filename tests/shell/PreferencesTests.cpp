// The preferences' logic: the name options and what a change asks of the diagram, restoring the diagram's
// defaults, the list of ancestral views (finding, creating, deleting, choosing), and the day an event's date shows
// on a calendar with the text a picked day gives it.
#include "shell/AncestralViewsList.h"
#include "shell/DiagramPreferences.h"
#include "shell/EventCalendarDay.h"
#include "shell/FirstRunDefaults.h"

#include "model/FTModelDefaults.h"
#include "model/FTProjectView.h"

#include "platform/NotificationCenter.h"

#include "../model/PeopleFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A diagram that counts what it is asked.
struct RecordingDiagram : DiagramPreferences::Diagram {
    // Adds 1 for true and 0 for false, so that only real requests to rebuild are counted.
    void setRefreshArray(bool refresh) override { refreshes += refresh; }
    void redraw() override { ++redraws; }
    void setCdFont(const QFont& font) override { fonts << font; }
    int refreshes = 0, redraws = 0;
    QList<QFont> fonts;
};

class PreferencesTest : public PeopleFixture {
protected:
    // The texts of the prompts raised since the last clear, in order, so that one comparison
    // checks both how many there were and what they said.
    QStringList shown() const
    {
        QStringList out;
        for (const auto& r : prompts.records)
            out << r.text;
        return out;
    }
    // Puts a view straight into the database, past the list's own create command. Without a root
    // it stands for a view of chosen people, which has no person to make focal.
    FTProjectView* view(const QString& name, FTPerson* root = nullptr)
    {
        FTProjectView* v = FTProjectView::initInMoc(moc.get());
        v->setName(name);
        if (root)
            v->setRootPersonInAncestralView(root);
        return v;
    }
};

}

// ---- Name options ---------------------------------------------------------------------------------------------

TEST_F(PreferencesTest, TheFourteenNameOptionsInOrderWithTheAccentInTheAhnentafelTitle)
{
    const QStringList titles = DiagramPreferences::nameOptionTitles();
    ASSERT_EQ(titles.size(), 14);
    // Fixed positions are checked at the start, middle and end, so a title inserted or moved
    // between them shows up.
    EXPECT_EQ(titles[0], LocalizedString("DiagOptFullName"));
    EXPECT_EQ(titles[6], LocalizedString("DiagOptMigration"));
    EXPECT_EQ(titles[10], LocalizedString("DiagOptConsang"));
    EXPECT_EQ(titles[13], LocalizedString("DiagOptLastChange"));
    // The title must contain an é, and the placeholder check below makes sure no raw %1 is left in
    // it.
    EXPECT_TRUE(titles[11].contains(QChar(0x00E9))) << titles[11].toStdString();
    EXPECT_FALSE(titles[11].contains("%1"));
    for (const QString& t : titles)
        EXPECT_FALSE(t.isEmpty() || t.startsWith("DiagOpt")) << t.toStdString(); // every key has its text
}

// Options 10 and 11 number people within the current view: without one the user is told; the diagram always
// rebuilds and redraws.
TEST_F(PreferencesTest, ANameOptionChangeAsksTheDiagramAndWarnsWithoutAView)
{
    struct Case {
        int option;
        bool withView;
        bool warned;
        int stored;
    };
    // The last column is the option after limiting it to 0 to 13: 99 is stored as 13 and -4 as 0.
    // Options 10 and 11 appear with and without a view, since the warning depends on both.
    const Case cases[] = {
        {0, false, false, 0},  {3, false, false, 3}, {10, false, true, 10}, {11, false, true, 11},
        {10, true, false, 10}, {11, true, false, 11}, {13, false, false, 13}, {99, false, false, 13},
        {-4, false, false, 0},
    };
    FTPerson* root = person("Victoria", F());
    for (const Case& c : cases) {
        // Set anew for each row, because the current view lives in the database and would
        // otherwise carry over from the row before.
        moc->modelDefaults()->setCurrentView(c.withView ? view("Victoria's Ancestors", root) : nullptr);
        prompts.clear();
        // A fresh recorder for each row, so that a count of exactly 1 belongs to this change
        // alone, out-of-range options included.
        RecordingDiagram diagram;
        DiagramPreferences::setNameOption(c.option, moc.get(), &diagram);
        SCOPED_TRACE(c.option);
        EXPECT_EQ(defaults().integerForKey("cdNameOption"), c.stored);
        EXPECT_EQ(shown(), c.warned ? QStringList {LocalizedString("AncestralViewNeeded")} : QStringList {});
        EXPECT_EQ(diagram.refreshes, 1);
        EXPECT_EQ(diagram.redraws, 1);
    }
    // Without a database or a diagram nothing is asked and nothing fails.
    DiagramPreferences::setNameOption(10, nullptr, nullptr);
}

// ---- Restoring the defaults -----------------------------------------------------------------------------------

TEST_F(PreferencesTest, RestoringTheDefaultsWritesEveryDiagramKeyAndLeavesTheRest)
{
    // key, restored value
    const std::pair<const char*, QVariant> restored[] = {
        {"fontSize", 11.0},
        {"speakIt", false},
        {"childrenOnLeft", true},
        {"showGhostOutlines", true},
        {"showTimeline", true},
        {"showStepRelsOfFocalPerson", true},
        {"showShadows", true},
        {"cdShadowSize", 5.0},
        {"showPcdToolTips", true},
        {"showFullPcdToolTips", false},
        {"showFocalPersonsId", true},
        {"showFullNameInDiagram", false},
        {"alwaysShowFamilyDialog", false},
        {"maxAncestorLevel", 3},
        {"showRelationshipHandles", true},
        {"alwaysCopyToPicturesFolder", true},
        {"cdShowMugShots", false},
        {"cdShowGenderSymbolsForAll", false},
        {"cdNameOption", 0},
        {"cdHighlightBadPcRels", true},
        {"cdCheckForMissingCitations", true},
        {"binaryAhnentafelNumbers", true},
        {"cdColourGradient", 0.4},
        {"cdPersonColourGradient", 0.25},
    };
    const std::pair<const char*, QColor> colours[] = {
        {"cdBgColour", QColor(191, 250, 237)},          {"selectedPersonColour", QColor(255, 220, 220)},
        {"spouseColour", QColor(255, 255, 230)},        {"otherPersonColour", QColor(242, 255, 255)},
        {"ancestralViewColour", QColor(235, 255, 227)}, {"mainWindowBgColour", QColor(184, 202, 190)},
        {"panelsBgColour", QColor(204, 226, 213)},
    };
    // Everything stored differently first.
    for (const auto& [key, value] : restored) {
        // Flips each switch and moves each number by 7, so a key the restore forgets keeps a wrong
        // value: maxAncestorLevel goes from 3 to 10 and must come back to 3. Whole numbers go
        // through the double branch too.
        if (value.typeId() == QMetaType::Bool)
            defaults().setBool(key, !value.toBool());
        else
            defaults().setDouble(key, value.toDouble() + 7);
    }
    for (const auto& [key, colour] : colours)
        defaults().setColor(key, QColor(1, 2, 3));
    // This colour and the delete warnings below are not among the restored keys. They get values
    // of their own here, to show afterwards that the restore left them alone.
    defaults().setColor("tableViewHighlightColour", QColor(10, 20, 30));
    defaults().setBool("showDeleteWarnings", false);
    // Differs from the restored font in family, size and slant, so each of the three checks on the
    // font can fail by itself.
    QFont courier("Courier New");
    courier.setPointSize(15);
    defaults().setFont("cdFont", courier);

    RecordingDiagram diagram;
    DiagramPreferences::setDefaults(&diagram);
    for (const auto& [key, value] : restored) {
        SCOPED_TRACE(key);
        if (value.typeId() == QMetaType::Bool)
            EXPECT_EQ(defaults().boolForKey(key), value.toBool());
        else
            EXPECT_DOUBLE_EQ(defaults().doubleForKey(key), value.toDouble());
    }
    for (const auto& [key, colour] : colours) {
        EXPECT_EQ(defaults().colorForKey(key), colour) << key;
        // The same colours are also kept as first-run values, in text form: QColor(191, 250, 237)
        // reads "#bffaed". Comparing both keeps the two sets from drifting apart.
        EXPECT_EQ(defaults().colorForKey(key).name(), FirstRunDefaults::mainColourFirstRunValue(key)) << key;
    }
    EXPECT_EQ(defaults().colorForKey("tableViewHighlightColour"), QColor(10, 20, 30));
    EXPECT_FALSE(defaults().boolForKey("showDeleteWarnings"));
    // The font goes through the diagram, which stores it; then the boxes are rebuilt.
    ASSERT_EQ(diagram.fonts.size(), 1);
    EXPECT_EQ(diagram.fonts[0].family(), "Arial");
    EXPECT_TRUE(diagram.fonts[0].italic());
    EXPECT_EQ(diagram.fonts[0].pointSizeF(), 11);
    EXPECT_EQ(diagram.refreshes, 1);

    // Without a diagram the font is stored directly.
    DiagramPreferences::setDefaults(nullptr);
    // The recorder merely noted the font in the first call and stored nothing, so Arial here has
    // to come from the call without a diagram.
    const QFont stored = defaults().fontForKey("cdFont");
    EXPECT_EQ(stored.family(), "Arial");
    EXPECT_TRUE(stored.italic());
    EXPECT_EQ(stored.pointSizeF(), 11);
}

// ---- The views list -------------------------------------------------------------------------------------------

TEST_F(PreferencesTest, TheViewsListShowsEveryViewByNameOrTheMatchesOfASearch)
{
    FTPerson* victoria = person("Victoria", F());
    // The views are created out of name order, so the sorted result can't be the order of
    // creation.
    FTProjectView* zulu = view("zulu Line");
    FTProjectView* albert = view("Albert's Ancestors");
    FTProjectView* vic = view("Victoria's Ancestors", victoria);
    moc->modelDefaults()->setCurrentView(vic);

    AncestralViewsList list(moc.get());
    int changes = 0;
    // Set before the first search so that the counter sees it: one search must report one change.
    list.changed = [&] { ++changes; };
    list.findView({});
    EXPECT_THAT(list.views(), ElementsAre(albert, vic, zulu));
    // With no search text the current view's row is selected; Victoria's view sorts second, hence
    // row 1.
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(changes, 1);

    // Matches inside a word and without regard to case: "anc" finds "Ancestors" in two of the
    // three names.
    list.findView("anc");
    EXPECT_THAT(list.views(), ElementsAre(albert, vic));
    // Victoria's view is still current and is among the matches, yet a search leaves no row
    // selected.
    EXPECT_EQ(list.selectedRow(), -1);
    // The words are looked for separately and in any order: "line" and "z" both occur in "zulu
    // Line", though not as the phrase typed.
    list.findView("line z");
    EXPECT_THAT(list.views(), ElementsAre(zulu));
    list.findView("nobody");
    EXPECT_THAT(list.views(), IsEmpty());

    // A full refresh of the database clears the search; another database's refresh changes nothing.
    list.findView("zulu");
    // The address of the counter stands for some other database: the list compares the
    // notification's object with its own database and keeps the search.
    NotificationCenter::defaultCenter().post("RefreshAllViews", nullptr, &changes);
    EXPECT_THAT(list.views(), ElementsAre(zulu));
    NotificationCenter::defaultCenter().post("RefreshAllViews", nullptr, moc.get());
    EXPECT_EQ(list.searchText(), "");
    EXPECT_THAT(list.views(), ElementsAre(albert, vic, zulu));
}

TEST_F(PreferencesTest, CreatingTheFocalPersonsViewTwiceReusesAndRenamesTheOneView)
{
    FTPerson* victoria = person("Victoria Hanover", F());
    FTPerson* mother = person("Victoria of Saxe-Coburg", F());
    // Gives the focal person one ancestor, so that her view has two people in it, herself and her
    // mother.
    link(mother, victoria);
    moc->setFocalPerson(victoria);
    view("Another View");
    moc->modelDefaults()->setCurrentView(nullptr);

    AncestralViewsList list(moc.get());
    // This search would hide the view about to be made, so creating it has to clear the search for
    // the new row to be shown and selected.
    list.findView("another");
    FTProjectView* first = list.createAncestralViewForFocalPerson();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Victoria Hanover's Ancestors");
    EXPECT_EQ(first->rootPersonInAncestralView(), victoria);
    // Root and view point at each other; the second call below relies on the person already having
    // a view.
    EXPECT_EQ(victoria->ancestralView(), first);
    EXPECT_EQ(moc->projectView(), first);
    EXPECT_EQ(list.searchText(), "");
    EXPECT_EQ(namesOf(list.views()), QStringList({"Another View", "Victoria Hanover's Ancestors"}));
    EXPECT_EQ(list.selectedView(), first);
    EXPECT_EQ(first->persons().size(), 2);

    // Undoes by hand two things the first call did, the name and the current view. The second call
    // must put both back on the same object.
    first->setName("Renamed by hand");
    moc->modelDefaults()->setCurrentView(nullptr);
    FTProjectView* second = list.createAncestralViewForFocalPerson();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->name(), "Victoria Hanover's Ancestors");
    EXPECT_EQ(moc->projectView(), first);
    // The unrelated view and Victoria's: the second call added none.
    EXPECT_EQ(moc->count<FTProjectView>(), 2);
    EXPECT_EQ(list.selectedView(), first);
}

// Choosing a view makes it current; only a view whose root is not focal asks whether to make the root focal.
TEST_F(PreferencesTest, ChoosingAViewAsksToPromoteItsRootOnlyWhenTheRootIsNotFocal)
{
    FTPerson* victoria = person("Victoria", F());
    FTPerson* albert = person("Albert", M());
    moc->setFocalPerson(victoria);
    // The letters A, B and C fix the sorted order, so rows 0, 1 and 2 below are hers, his and the
    // plain one.
    FTProjectView* hers = view("A Victoria's Ancestors", victoria);
    FTProjectView* his = view("B Albert's Ancestors", albert);
    FTProjectView* plain = view("C Chosen people");
    moc->modelDefaults()->setCurrentView(nullptr);
    AncestralViewsList list(moc.get());
    list.findView({});

    list.selectRow(0);
    EXPECT_EQ(moc->projectView(), hers);
    EXPECT_THAT(shown(), IsEmpty());

    list.selectRow(2); // no root: no question
    EXPECT_EQ(moc->projectView(), plain);
    EXPECT_THAT(shown(), IsEmpty());

    // Answers are queued before the call that asks, as the prompt is answered while selectRow
    // runs. The number is the button's index: 0 for "Yes", 1 for "No".
    prompts.answer(1); // "No"
    list.selectRow(1);
    // "No" refuses just the change of focal person; the view itself becomes current all the same.
    EXPECT_EQ(moc->projectView(), his);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
              QString("%1 Albert %2").arg(LocalizedString("Promote"), LocalizedString("toBeFocal")));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({LocalizedString("Yes"), LocalizedString("No")}));
    EXPECT_EQ(moc->focalPerson(), victoria);

    // The current view chosen again asks nothing.
    list.selectRow(1);
    // Albert is still not focal, so his view would qualify for the question; it is skipped because
    // the view chosen is already current.
    EXPECT_EQ(prompts.records.size(), 1);

    // Moves away first, since choosing his view while it is current would ask nothing and leave
    // the queued "Yes" unused.
    list.selectRow(0);
    prompts.answer(0); // "Yes"
    list.selectRow(1);
    EXPECT_EQ(moc->focalPerson(), albert);
    EXPECT_EQ(moc->projectView(), his);
}

TEST_F(PreferencesTest, DeletingAViewNeedsARowAndIsUndoable)
{
    FTPerson* victoria = person("Victoria", F());
    FTProjectView* hers = view("Victoria's Ancestors", victoria);
    FTProjectView* other = view("Other");
    moc->modelDefaults()->setCurrentView(hers);
    AncestralViewsList list(moc.get());
    list.findView("other");

    // The search has left no row selected, so there is nothing to delete: the user is told to
    // choose a view and both views remain.
    list.deleteView();
    EXPECT_EQ(shown(), QStringList({LocalizedString("SelectAncestralView")}));
    EXPECT_EQ(moc->count<FTProjectView>(), 2);

    // Deleting another view leaves the current one current.
    list.selectRow(0);
    // Selecting the row made "Other" current. Setting hers back separates the selected view from
    // the current one, which is the case to be tested.
    moc->modelDefaults()->setCurrentView(hers);
    moc->undoManager()->closeOpenGroups();
    list.deleteView();
    EXPECT_TRUE(other->isDeleted());
    EXPECT_EQ(moc->projectView(), hers);
    // The search for "other" is still in force, so the list is empty although Victoria's view
    // still exists.
    EXPECT_THAT(list.views(), IsEmpty());
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_EQ(moc->undoManager()->actionName(), LocalizedString("DeleteView"));

    // The current view deleted is current no more; undo brings both back.
    list.findView({});
    list.selectRow(0);
    list.deleteView();
    EXPECT_TRUE(hers->isDeleted());
    EXPECT_EQ(moc->projectView(), nullptr);
    EXPECT_EQ(victoria->ancestralView(), nullptr);
    // The deletion must be a finished group before it can be undone. That single undo restores the
    // view, its place as current view and the link from its root.
    moc->undoManager()->closeOpenGroups();
    moc->undoManager()->undo();
    EXPECT_FALSE(hers->isDeleted());
    EXPECT_EQ(moc->projectView(), hers);
    EXPECT_EQ(victoria->ancestralView(), hers);
}

TEST_F(PreferencesTest, ADeletedPersonsViewLeavesTheList)
{
    FTPerson* victoria = person("Victoria", F());
    FTPerson* albert = person("Albert", M());
    FTProjectView* hers = view("A Victoria's Ancestors", victoria);
    FTProjectView* his = view("B Albert's Ancestors", albert);
    moc->modelDefaults()->setCurrentView(his);
    AncestralViewsList list(moc.get());
    list.findView({});
    ASSERT_EQ(list.selectedView(), his);

    // Another database's person, or a person without a view, changes nothing.
    auto other = newDatabase("Other.RezUdu");
    FTPerson* stranger = FTPerson::initInMoc(other.get(), "Stranger", M());
    // The notification is posted by hand and nobody is deleted, so what is checked is the list's
    // answer to the announcement alone.
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", stranger, other.get());
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", person("Nobody"), moc.get());
    EXPECT_THAT(list.views(), ElementsAre(hers, his));

    NotificationCenter::defaultCenter().post("PersonToBeDeleted", victoria, moc.get());
    EXPECT_THAT(list.views(), ElementsAre(his));
    // His view moves from row 1 to row 0 when hers goes; a selection kept by number would now
    // point past the end.
    EXPECT_EQ(list.selectedView(), his); // the selection follows its row
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", albert, moc.get());
    EXPECT_THAT(list.views(), IsEmpty());
    EXPECT_EQ(list.selectedRow(), -1);
}

// ---- An event's day on a calendar -----------------------------------------------------------------------------

TEST(EventCalendarDayTest, APartialDateShowsTheFirstDayOfItsPeriod)
{
    // A fixed today, passed in, keeps the expected days independent of when the test runs.
    const QDate today(2024, 7, 14);
    struct Case {
        int year, month, day;
        QDate shown;
    };
    // A part that is missing or impossible falls back to the start of the period still known: 30
    // February 1900 shows 1 February, and month 13 shows 1 January. Without a year there is no
    // period, so today is shown even if month and day are given.
    const Case cases[] = {
        {1900, 3, 5, QDate(1900, 3, 5)},   {1900, 3, 0, QDate(1900, 3, 1)},  {1900, 0, 0, QDate(1900, 1, 1)},
        {0, 0, 0, today},                  {0, 3, 5, today},                 {1900, 2, 30, QDate(1900, 2, 1)},
        {1900, 13, 1, QDate(1900, 1, 1)},  {1066, 10, 14, QDate(1066, 10, 14)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventCalendarDay::dayShown(c.year, c.month, c.day, today), c.shown)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(EventCalendarDay::dayShown(nullptr, today), today);
}

TEST_F(PreferencesTest, APickedDayKeepsTheQualifierAndAnUnchangedDateIsNotWritten)
{
    FTPerson* victoria = person("Victoria", F());
    // The helper takes day, month and year in that order, with an optional qualifier last.
    FTEvent* birth = date(victoria, "birth", 24, 5, 1819);
    FTEvent* death = date(victoria, "death", 0, 0, 1900, 1); // 'abt 1900'
    ASSERT_EQ(death->date(), "abt 1900");
    // Saved, and the undo history emptied, so that any pending change or undo entry found below
    // must come from picking a day.
    ASSERT_TRUE(moc->saveMoc());
    moc->undoManager()->closeOpenGroups();
    moc->undoManager()->removeAllActions();
    const QDateTime stamp = victoria->lastChange();

    // The full date picked as it is: nothing written, no stamp, no undo entry.
    EXPECT_FALSE(EventCalendarDay::setPickedDay(birth, QDate(1819, 5, 24)));
    // Closes any group the call may have opened, so that it would show up in canUndo().
    moc->undoManager()->closeOpenGroups();
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_FALSE(moc->undoManager()->canUndo());
    EXPECT_EQ(victoria->lastChange(), stamp);

    // The year was already 1900; the pick fills in day and month, and qualifier 1 stays, so "abt
    // 1900" becomes "abt 05 Mar 1900".
    EXPECT_TRUE(EventCalendarDay::setPickedDay(death, QDate(1900, 3, 5)));
    EXPECT_EQ(death->date(), "abt 05 Mar 1900");
    EXPECT_EQ(death->qual(), 1);
    EXPECT_EQ(death->day(), 5);
    EXPECT_EQ(death->month(), 3);
    moc->undoManager()->closeOpenGroups();
    EXPECT_TRUE(moc->undoManager()->canUndo());

    // An invalid day and a missing event are both refused with false, and the date written before
    // stays as it was.
    EXPECT_FALSE(EventCalendarDay::setPickedDay(death, QDate()));
    EXPECT_FALSE(EventCalendarDay::setPickedDay(nullptr, QDate(1900, 3, 5)));
    EXPECT_EQ(death->date(), "abt 05 Mar 1900");
}
