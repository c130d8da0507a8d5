// The calculated birth and death dates windows as the Events menu opens them: the candidates listed, one press
// filling the dates and opening the log, and a second opening finding nothing to do.

#include "ToolsWindowFixture.h"
#include "WorkspaceFixture.h"

#include "tools/ui/CalculateBirthDates.h"
#include "tools/ui/CalculateDeathDates.h"

#include "platform/Workspace.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

// Drives the two windows that derive missing birth and death dates from other events of the same
// person. The tests add people whose only dated event is a baptism, christening or burial, save,
// open a window through its menu action and fetch it with sheet(). The expected row count comes
// from candidatesOf, which searches the whole database, so events already there are counted along
// with the added ones. Creating the dates must fill the births or deaths and open a log, whose
// launch is read back from a recording application set up before the window opens.
class CalculateDatesWindowTest : public ToolsWindowFixture {
protected:
    FTEvent* other(FTPerson* p, const char* tag, const QString& date)
    {
        FTEvent* e = FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, p, tag);
        e->setDate(date);
        return e;
    }
    // Works out independently how many rows the window should list: dated events with either tag
    // whose person has no birth (or death) event, or one whose year is 0. It counts events, not
    // people, so someone with both a dated BAPM and a dated CHR adds two. The type is tested
    // first, so person() is followed only for personal events.
    static int candidatesOf(FTMoc* moc, const char* a, const char* b, bool births)
    {
        return moc->count<FTEvent>([&](const FTEvent* e) {
            if (e->type() != FTEvent::OtherPersonalEvent || e->year() == 0 || (e->subtype() != a && e->subtype() != b))
                return false;
            const FTEvent* own = births ? e->person()->birth() : e->person()->death();
            return !own || own->year() == 0;
        });
    }
};

TEST_F(CalculateDatesWindowTest, OnePressFillsTheBirthDatesAndOpensTheLog)
{
    WorkspaceFixture apps(dir.path(), Workspace::shared().mimeTypeForFile("x.txt"));
    FTPerson* ann = FTPerson::initInMoc(moc, "Ann Lee", "F");
    other(ann, "BAPM", "5 Mar 1900");
    FTPerson* bob = FTPerson::initInMoc(moc, "Bob Lee", "M");
    other(bob, "CHR", "1850");
    moc->saveMoc();
    // Counted before the press: afterwards Ann and Bob have birth years and would drop out of the
    // count.
    const int candidates = candidatesOf(moc, "BAPM", "CHR", true);

    ToolsMenuActions::calculateBirthsFromChristeningsOrBaptisms();
    auto* w = sheet<CalculateBirthDates>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L("CalculateBirthDatesTitle"));
    EXPECT_EQ(w->candidatesTable()->model()->rowCount(), candidates);
    saveScreenshot(w, "CalculateBirthDates");

    w->findChild<QAbstractButton*>("createDates")->click();
    // A full baptism date becomes an upper limit, 5 Mar 1900 giving "bef 05 Mar 1900" with the day
    // padded, while the bare year 1850 gives "abt 1850".
    EXPECT_EQ(ann->birth()->date(), "bef 05 Mar 1900");
    EXPECT_EQ(bob->birth()->date(), "abt 1850");
    EXPECT_EQ(w->progressIndicator()->value(), 100);
    const QString added = w->progressMessageLabel()->text();
    EXPECT_TRUE(added.startsWith(L("Added"))) << added.toStdString();
    const QStringList launched = apps.launched();
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[0], "--editor");
    EXPECT_EQ(QFileInfo(launched[1]).fileName(), "CalculateBirthDates.txt");
    EXPECT_EQ(QFileInfo(launched[1]).absolutePath(), data + "/Reports");
    saveScreenshot(w, "CalculateBirthDatesDone");

    // Closing saves and refreshes every view.
    refreshes = 0;
    w->done(0);
    settleEvents();
    // Queued notifications are delivered here, before the refreshes are counted.
    NotificationCenter::defaultCenter().flushQueue();
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_EQ(refreshes, 1);

    // A second opening finds nothing to do, and says so inside the window rather than before it opens.
    prompts.clear();
    ToolsMenuActions::calculateBirthsFromChristeningsOrBaptisms();
    auto* again = sheet<CalculateBirthDates>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(texts().isEmpty()) << texts().join("\n").toStdString();
    EXPECT_EQ(again->progressMessageLabel()->text(), L("CalculateBirthDatesNone"));
    saveScreenshot(again, "CalculateBirthDatesNothingToDo");
    EXPECT_EQ(again->candidatesTable()->model()->rowCount(), 0);
    EXPECT_FALSE(again->findChild<QAbstractButton*>("createDates")->isEnabled());
    again->done(0);
}

TEST_F(CalculateDatesWindowTest, TheDeathWindowFillsDeathsFromBurials)
{
    WorkspaceFixture apps(dir.path(), Workspace::shared().mimeTypeForFile("x.txt"));
    FTPerson* cy = FTPerson::initInMoc(moc, "Cy Lee", "M");
    other(cy, "BURI", "Jun 1930");
    moc->saveMoc();
    ToolsMenuActions::calculateDeathsFromBurialsOrCremations();
    auto* w = sheet<CalculateDeathDates>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), L("CalculateDeathDatesTitle"));
    EXPECT_EQ(w->candidatesTable()->model()->rowCount(), candidatesOf(moc, "BURI", "CREM", false));
    w->createDates();
    EXPECT_EQ(cy->death()->date(), "bef Jun 1930");
    EXPECT_EQ(cy->death()->notes(), L("DateFromBurial"));
    // value(1) gives an empty string when nothing was launched, so the check fails instead of
    // reading past the list.
    EXPECT_EQ(QFileInfo(apps.launched().value(1)).fileName(), "CalculateDeathDates.txt");
    w->done(0);
}
