// A tool over the whole database whose save is refused (its file was put back under the program to an earlier
// state, and the user answered Not Now) says in its own result that the changes are not saved: each time, not only
// at the first refusal, when the failed-save question comes.

#include "ToolsFixture.h"
#include "WorkspaceFixture.h"

#include "model/ModelHooks.h"

#include "platform/Workspace.h"

#include "shell/DatabaseIntegrityChecks.h"
#include "tools/DatesCalculation.h"
#include "tools/FamilyNamesEditing.h"
#include "tools/PlacesReplacement.h"

#include <QFile>
#include <QScopeGuard>

#include <functional>
#include <memory>
#include <ostream>

namespace {
QByteArray bytesOf(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class UnsavedResult : public ToolsFixture {
public:
    using ToolsFixture::event;
    using ToolsFixture::moc;
    using ToolsFixture::person;
    using ToolsFixture::residence;

    void SetUp() override
    {
        ToolsFixture::SetUp();
        // The log of calculated dates opens in a recording application, not the desktop's.
        apps = std::make_unique<WorkspaceFixture>(dir.path(), Workspace::shared().mimeTypeForFile("x.txt"));
    }
    void TearDown() override
    {
        apps.reset();
        ToolsFixture::TearDown();
    }
    // The last alert with one OK button: a tool's result.
    const ScriptedPrompts::Record* lastMessage() const
    {
        for (auto it = prompts.records.rbegin(); it != prompts.records.rend(); ++it)
            if (it->kind == ScriptedPrompts::Message)
                return &*it;
        return nullptr;
    }
    QString lastMessageText() const { return lastMessage() ? lastMessage()->text : QString(); }

    std::unique_ptr<WorkspaceFixture> apps;
};

struct ToolCase {
    const char* name;
    // What the database holds before its file goes back.
    std::function<void(UnsavedResult&)> setUp;
    // Runs the tool (run 0, then 1, each with something to change) and answers the result the user reads.
    std::function<QString(UnsavedResult&, int run)> run;
    // The result comes in an alert, not in a window's line or a report.
    bool alert;
};
void PrintTo(const ToolCase& c, std::ostream* os)
{
    *os << c.name;
}
}

class OneStepBackUnsavedResult : public UnsavedResult, public ::testing::WithParamInterface<ToolCase> { };

TEST_P(OneStepBackUnsavedResult, SaysItsChangesAreNotSavedEveryTime)
{
    const ToolCase& c = GetParam();
    int questions = 0;
    ModelHooks::shared().fileWentBack = [&questions](FTMoc&, const QString&) {
        ++questions;
        return true; // the user answered Not Now
    };
    const auto unhook = qScopeGuard([] { ModelHooks::shared().fileWentBack = nullptr; });
    c.setUp(*this);
    settle();
    const QString path = moc->databaseURL();
    const QByteArray earlier = bytesOf(path);
    person("Saved Later");
    ASSERT_TRUE(moc->saveMoc());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(earlier), earlier.size());
    }
    prompts.clear();

    const QString notSaved = L("ResultNotSaved").section("%1", 0, 0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QString result = c.run(*this, run);
        EXPECT_TRUE(result.contains(notSaved)) << qPrintable(result);
        EXPECT_TRUE(result.contains("put back to an earlier state")) << qPrintable(result) << ": and why";
        EXPECT_FALSE(result.contains(L("SaveComplete"))) << qPrintable(result);
        if (c.alert) {
            ASSERT_TRUE(lastMessage());
            EXPECT_EQ(lastMessage()->text, result);
            EXPECT_EQ(lastMessage()->style, AlertStyle::Warning) << "not under the information sign";
        }
        prompts.clear();
    }
    EXPECT_EQ(questions, 1) << "the question comes once; the results say it every time";
    EXPECT_EQ(bytesOf(path), earlier) << "nothing was written over the file put back";
    EXPECT_TRUE(moc->hasChanges()) << "the changes are kept";
}

const ToolCase kTools[] = {
    { "FindAndReplacePlaces",
        [](UnsavedResult& t) {
            FTPerson* p = t.person("Ann Lee", "F");
            for (const char* place : { "St Ives", "St Kew" })
                t.residence(p, place);
        },
        [](UnsavedResult& t, int run) {
            PlacesReplacement r(t.moc.get());
            r.setFindString(run == 0 ? "St Ives" : "St Kew");
            r.setReplacementString("Saint");
            EXPECT_EQ(r.replaceSelectedPlaceNames({ 0 }, {}).events, 1);
            return t.lastMessageText();
        },
        true },
    { "CapitaliseFamilyNames",
        [](UnsavedResult& t) { t.person("Ann LEE", "F"); },
        [](UnsavedResult& t, int run) {
            t.person(run == 0 ? "Bob ROSS" : "Cal MOSS");
            FamilyNamesEditing editing(t.moc.get());
            EXPECT_GT(editing.convertAllFamilyNamesUsingMode(FamilyNamesEditing::Capitalised), 0);
            return t.lastMessageText();
        },
        true },
    { "RemoveGhosts",
        [](UnsavedResult&) {},
        [](UnsavedResult& t, int) {
            t.person("Gus")->setPrimitiveValue(Key("name"), QString());
            return DatabaseIntegrityChecks(*t.moc).execute(DatabaseIntegrityChecks::RemoveGhosts);
        },
        false },
    { "CalculateBirthDates",
        [](UnsavedResult&) {},
        [](UnsavedResult& t, int run) {
            t.event(t.person(run == 0 ? "Ann Lee" : "Bob Lee"), FTEvent::OtherPersonalEvent, {}, "3 Mar 1850", "CHR");
            DatesCalculation births(t.moc.get(), DatesCalculation::Births);
            births.createEventsArray();
            const DatesCalculation::Outcome done = births.createDates();
            EXPECT_EQ(done.added, 1);
            // The log lists the dates added as done: there is none while they are not in the file.
            EXPECT_TRUE(done.logPath.isEmpty()) << qPrintable(done.logPath);
            EXPECT_FALSE(t.apps->launchedAnythingSoFar()) << "no log opened";
            return births.progressMessage();
        },
        false },
};

INSTANTIATE_TEST_SUITE_P(Tools, OneStepBackUnsavedResult, ::testing::ValuesIn(kTools),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });
