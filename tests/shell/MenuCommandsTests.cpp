// What the People and Compare-and-merge menu commands do around their windows: choosing a person just added,
// attaching an existing person as an associated person, finding whom the focal person may be merged with, and the
// backup before another database is compared.
#include "shell/AlertHooks.h"
#include "shell/BackupPanel.h"
#include "shell/MergeCommands.h"
#include "shell/PeopleCommands.h"

#include "model/FTAssociation.h"
#include "model/FTModelDefaults.h"

#include "../model/PeopleFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Plays the user at the backup panel: hands back the scripted path without opening anything. Left
// unset, the answer is a null string, which the backup command takes as a refusal.
class RefusingPanel : public BackupPanel {
public:
    QString answer;
    // Tells a panel that was asked and refused (1) from one that was not reached (0); the command
    // returns false in both cases.
    int runs = 0;
    QString run(const QString&, const QString&, const QString&, const QString&) override
    {
        ++runs;
        return answer;
    }
};

// Ann (1900, F) is the focal person; Bob (1900, M) and Cora (1900, F), Dora (1901, F) and Eve (no year, F).
class MenuCommands : public PeopleFixture {
protected:
    // The base SetUp comes first because the folder, the database and the helpers used below come
    // from it. The data folder lies inside the test's own directory, so logs and backups written
    // by the commands land there.
    void SetUp() override
    {
        PeopleFixture::SetUp();
        data = dir.path() + "/data";
        TestSupport::useDataFolder(data);
        ann = person("Ann Ash", F());
        year(ann, "birth", 1900);
        bob = person("Bob Ash", M());
        year(bob, "birth", 1900);
        // Zoe is created before Cora although she sorts after her, so the expected order Cora, Zoe
        // can't come from the order of creation.
        zoe = person("Zoe Ash", F());
        year(zoe, "birth", 1900);
        cora = person("Cora Ash", F());
        year(cora, "birth", 1900);
        // Dora differs from Ann in the birth year alone, and Eve lacks one: both have the right
        // gender and must still be left out of Ann's candidates.
        dora = person("Dora Ash", F());
        year(dora, "birth", 1901);
        eve = person("Eve Ash", F());
        moc->setFocalPerson(ann);
        moc->setSelectedPerson(ann);
        // The people and the choice of Ann are closed off as undo steps and saved, so that a later
        // hasChanges() or undo name speaks of the command under test.
        undo()->closeOpenGroups();
        ASSERT_TRUE(moc->saveMoc());
        prompts.clear();
        AlertHooks::shared() = {};
        // Counts a request to end the program instead of carrying it out. The hooks are shared by
        // the whole process, hence the reset just before.
        AlertHooks::shared().terminate = [this] { ++terminations; };
        AlertHooks::shared().openUrl = [](const QUrl&) { return true; };
    }
    void TearDown() override
    {
        // The terminate hook captures this fixture, so it has to go before the fixture does.
        AlertHooks::shared() = {};
        PeopleFixture::TearDown();
    }
    FTMocUndoManager* undo() { return moc->undoManager(); }
    QList<FTAssociation*> associations() { return moc->fetch<FTAssociation>(); }

    QString data;
    FTPerson *ann = nullptr, *bob = nullptr, *zoe = nullptr, *cora = nullptr, *dora = nullptr, *eve = nullptr;
    int terminations = 0;
};

}

TEST_F(MenuCommands, APersonAddedBecomesFocalOrSelectedInAnUndoGroupNamedForThemAndACancelChangesNothing)
{
    const int groups = undo()->undoCount();
    EXPECT_FALSE(PeopleCommands::personAdded(nullptr, PeopleCommands::AddedAs::Unconnected));
    EXPECT_FALSE(PeopleCommands::personAdded(nullptr, PeopleCommands::AddedAs::Associated));
    // Closes whatever a cancelled call might have left open, so that the two counts compare
    // finished groups.
    undo()->closeOpenGroups();
    EXPECT_EQ(undo()->undoCount(), groups);
    EXPECT_EQ(moc->focalPerson(), ann);
    EXPECT_EQ(moc->selectedPerson(), ann);

    // The add itself may still be open when the sheet ends: the choice is a step of its own.
    FTPerson* added = person("Fay Oak", F());
    year(added, "birth", 1930);
    EXPECT_TRUE(PeopleCommands::personAdded(added, PeopleCommands::AddedAs::Unconnected));
    EXPECT_EQ(moc->focalPerson(), added);
    // The step is named by the verb and the person's label with years: born 1930 and no death
    // gives "Fay Oak (1930 - )".
    EXPECT_EQ(undo()->undoActionName(), L("FocusOn") + " Fay Oak (1930 - )");
    // Level 0 means the command closed its own group, so the next edit can't slip into the same
    // undo step.
    EXPECT_EQ(undo()->groupingLevel(), 0);

    // Adding as associated moves the selection and leaves the focal person alone. Bob was there
    // all along: the command just takes the person it is given.
    EXPECT_TRUE(PeopleCommands::personAdded(bob, PeopleCommands::AddedAs::Associated));
    EXPECT_EQ(moc->selectedPerson(), bob);
    EXPECT_EQ(moc->focalPerson(), added);
    EXPECT_EQ(undo()->undoActionName(), L("Select") + " Bob Ash (1900 - )");

    // Undoing the choice leaves the added person in the database.
    prompts.answer(0);
    // Steps come back in reverse order: first the selection of Bob, then the focus on Fay. Her
    // creation is an older step still, which these two undos don't reach.
    undo()->undo();
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), ann);
    prompts.answer(0);
    undo()->undo();
    EXPECT_EQ(moc->modelDefaults()->focalPerson(), ann);
    EXPECT_FALSE(added->isDeleted());
}

TEST_F(MenuCommands, AttachingAsAssociatedPersonMakesOneAssociationOnlyForAnotherPersonChosen)
{
    struct Case {
        const char* what;
        FTPerson* chosen;
        bool made;
    };
    // The refused cases stand before Bob because all cases share one database: once his
    // association is made, the check for an empty list would fail.
    const Case cases[] = {{"nobody chosen", nullptr, false}, {"the focal person", ann, false}, {"Bob", bob, true}};
    for (const Case& c : cases) {
        QList<FTAssociation*> dialogs;
        // Chooser and dialog are passed in as callbacks, so the test supplies the choice and sees
        // which association the dialog would have shown.
        FTAssociation* made = PeopleCommands::attachExistingPersonAsAssociatedPerson(
            moc.get(), [&] { return c.chosen; },
            [&](FTAssociation* shown) { dialogs.push_back(shown); });
        if (!c.made) {
            EXPECT_EQ(made, nullptr) << c.what;
            EXPECT_TRUE(associations().isEmpty()) << c.what;
            EXPECT_TRUE(dialogs.isEmpty()) << c.what;
            continue;
        }
        ASSERT_NE(made, nullptr);
        // The one association in the database is the one returned and the one shown, running from
        // the focal person to the chosen one.
        EXPECT_THAT(associations(), ElementsAre(made));
        EXPECT_EQ(made->fromPerson(), ann);
        EXPECT_EQ(made->toPerson(), bob);
        EXPECT_THAT(dialogs, ElementsAre(made));
    }
}

TEST_F(MenuCommands, MergeCandidatesShareTheFocalPersonsBirthYearAndGenderSortedByName)
{
    QString warning;
    // Bob drops out by gender, Dora by year, Eve for want of a year, and Ann because she is the
    // focal person herself.
    EXPECT_THAT(MergeCommands::mergeCandidates(moc.get(), &warning), ElementsAre(cora, zoe));
    EXPECT_TRUE(warning.isEmpty());

    moc->setFocalPerson(bob);
    EXPECT_TRUE(MergeCommands::mergeCandidates(moc.get(), &warning).isEmpty());
    // Bob is the one man born in 1900. The search could run but found nobody, so the text names
    // gender, year and person.
    EXPECT_EQ(warning, L("MergeWarnNobody").arg(L("male"), "1900", "Bob Ash"));

    moc->setFocalPerson(eve);
    EXPECT_TRUE(MergeCommands::mergeCandidates(moc.get(), &warning).isEmpty());
    // Without a birth year there is nothing to compare, which gives a different warning, put
    // together from pieces with the pronoun chosen by gender.
    EXPECT_EQ(warning, QString("%1 Eve Ash %2 %3 %4").arg(L("MergeWarn1"), L("because"), L("she"), L("MergeWarn2")));

    // Neither gender: the neutral words, and only others of no gender.
    FTPerson* kim = person("Kim Ash");
    moc->setFocalPerson(kim);
    MergeCommands::mergeCandidates(moc.get(), &warning);
    EXPECT_EQ(warning,
              QString("%1 Kim Ash %2 %3 %4").arg(L("MergeWarn1"), L("because"), L("heOrShe"), L("MergeWarn2")));
    year(kim, "birth", 1900);
    // The year now matches Ann, Bob, Cora and Zoe, but each of them has a gender and Kim has none,
    // so the result is still nobody.
    MergeCommands::mergeCandidates(moc.get(), &warning);
    EXPECT_EQ(warning, L("MergeWarnNobody").arg(L("person"), "1900", "Kim Ash"));
}

TEST_F(MenuCommands, MergingTwoPeopleRunsTheWindowOnTheCandidatesThenSavesAndRefreshes)
{
    int refreshes = 0;
    // Registered under this fixture as owner, which is what removeObserversOf(this) goes by at the
    // end. The lambda refers to a local counter, so it must not outlive the test.
    NotificationCenter::defaultCenter().addObserver(
        "RefreshAllViews", nullptr, [&](const Notification&) { ++refreshes; }, this);
    QList<QList<FTPerson*>> runs;
    MergeCommands::mergeTwoPeopleWithinTheCurrentDatabase(moc.get(), [&](FTMoc* m, const QList<FTPerson*>& people) {
        EXPECT_EQ(m, moc.get());
        runs << people;
        // Leaves a change pending from inside the window; without it hasChanges() would be false
        // afterwards even if nothing had been saved.
        people.first()->setName("Cora Merged");
    });
    EXPECT_THAT(runs, ElementsAre(ElementsAre(cora, zoe)));
    EXPECT_FALSE(moc->hasChanges()) << "saved after the window";
    EXPECT_EQ(refreshes, 1);

    // A warning instead of the window.
    moc->setFocalPerson(eve);
    runs.clear();
    MergeCommands::mergeTwoPeopleWithinTheCurrentDatabase(moc.get(), [&](FTMoc*, const QList<FTPerson*>& people) {
        runs << people;
    });
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_THAT(messages(), ElementsAre(QString("%1 Eve Ash %2 %3 %4").arg(L("MergeWarn1"), L("because"), L("she"),
                                                                             L("MergeWarn2"))));
    // Still 1 from the first merge: when the warning replaces the window, no refresh is posted.
    EXPECT_EQ(refreshes, 1);
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

TEST_F(MenuCommands, AnExceptionInTheMergeWindowIsReportedAndNothingIsSaved)
{
    MergeCommands::mergeTwoPeopleWithinTheCurrentDatabase(moc.get(), [&](FTMoc*, const QList<FTPerson*>& people) {
        // The change comes before the throw, so that there is something a mistaken save would have
        // written.
        people.first()->setName("Half merged");
        throw std::runtime_error("merge went wrong");
    });
    EXPECT_TRUE(moc->hasChanges());
    // The exception was caught inside the command and led to one request to terminate; it did not
    // reach the test.
    EXPECT_EQ(terminations, 1);
    QFile log(data + "/exceptionsLog.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("in AppController_CompareAndMerge : mergeTwoPeople_2 at line 102")) << text.toStdString();
    EXPECT_TRUE(text.contains("merge went wrong"));
}

// A backup copies the file: while the changes cannot be written it would silently lack them, so none is offered.
TEST_F(MenuCommands, NoBackupBeforeComparingWhileTheChangesCannotBeSaved)
{
    // Keeps the wait for the lock short, since the save below is bound to run into it.
    moc->setBusyTimeout(10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(moc->databaseURL().toUtf8().constData(), &other), SQLITE_OK);
    // A second connection holding an exclusive transaction keeps the database from being written,
    // so the command's save fails. It is rolled back before the checks, so that the lock is gone
    // by teardown.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ann->setName("Ann Unsaved");
    RefusingPanel panel;
    // A usable path, so that the false result can't be put down to the panel's answer.
    panel.answer = data + "/Backups/Before compare.RezUdu";
    EXPECT_FALSE(MergeCommands::backUpBeforeComparing(moc.get(), panel));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(panel.runs, 0);
    EXPECT_FALSE(QFile::exists(panel.answer));
    EXPECT_TRUE(moc->hasChanges());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, L("bkupWarnTitle"));
    const std::string info = prompts.records[0].info.toStdString();
    EXPECT_THAT(info, HasSubstr("The latest changes to \"Family\" could not be saved"));
    EXPECT_THAT(info, HasSubstr("in use by another program"));
    EXPECT_THAT(info, HasSubstr(L("bkupWarn").toStdString()));
}

TEST_F(MenuCommands, ARefusedBackupBeforeComparingWarnsAndAWrittenOneDoesNot)
{
    RefusingPanel panel;
    ann->setName("Ann Saved");
    EXPECT_FALSE(MergeCommands::backUpBeforeComparing(moc.get(), panel));
    // The save comes before the panel is asked, so Ann's new name is on disk even though the
    // backup was refused.
    EXPECT_FALSE(moc->hasChanges()) << "saved first";
    EXPECT_EQ(panel.runs, 1);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, L("bkupWarnTitle"));
    // The whole text is compared here: a plain refusal carries the standing warning without the
    // save failure added in the test above.
    EXPECT_EQ(prompts.records[0].info, L("bkupWarn"));

    prompts.clear();
    panel.answer = data + "/Backups/Before compare.RezUdu";
    EXPECT_TRUE(MergeCommands::backUpBeforeComparing(moc.get(), panel));
    EXPECT_TRUE(QFile::exists(panel.answer));
    EXPECT_TRUE(prompts.records.isEmpty());
}
