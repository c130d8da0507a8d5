/*
 * Checks which desktop applications are offered for a rich-text file and with which arguments one
 * of them is started. SetUp writes a small RTF probe into a temporary data folder and builds the
 * workspace fixture from that folder and the MIME type found for the probe. The tests then ask
 * FileOpener for lists or have it display the probe, and compare the answers with fixed lists,
 * with the arguments the fixture recorded and with the prompts that were shown.
 */
#include "InstalledPrompts.h"

#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include "TestSupport.h"
#include "WorkspaceFixture.h"

#include "shell/DataFolders.h"
#include "shell/FileOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class Applications : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::useFreshDefaults();
        tmp = std::make_unique<QTemporaryDir>(TestSupport::tempRoot() + "/apps-XXXXXX");
        TestSupport::useDataFolder(tmp->path());
        // The probe has to be on disk before the fixture is built, because its MIME type is looked
        // up from this file.
        const QString probe = tmp->path() + "/probe.rtf";
        QFile f(probe);
        f.open(QIODevice::WriteOnly);
        f.write("{\\rtf1 x}");
        f.close();
        fx = std::make_unique<WorkspaceFixture>(tmp->path(), Workspace::shared().mimeTypeForFile(probe));
    }
    void TearDown() override
    {
        // The fixture goes while the temporary folder it was given still exists; the folder is
        // removed later, with the member tmp.
        fx.reset();
    }
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<WorkspaceFixture> fx;
    InstalledPrompts prompts;
};
}

TEST_F(Applications, ListedSortedWithTheDefaultFirst)
{
    // List equality goes by position, so each comparison with this list checks the order as well
    // as the names.
    const QStringList expected{"editor.desktop", "kde-sub.desktop", "plain.desktop", "viewer.desktop"};
    EXPECT_EQ(FileOpener::applicationsThatOpenFile(tmp->path() + "/probe.rtf"), expected);
    EXPECT_EQ(FileOpener::applicationsThatOpenFile(tmp->path() + "/probe.rtf alias"), expected);
    EXPECT_TRUE(FileOpener::applicationsThatOpenFile(tmp->path() + "/none.rtf").isEmpty());

    EXPECT_EQ(FileOpener::rtfApplications(), expected);
    EXPECT_TRUE(QDir(DataFolders::reportsDirectory()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "no probe is written among the reports";
    // A file of that name that was already there is the user's and stays.
    QFile mine(DataFolders::reportsDirectory() + "/rtfTestFile.rtf");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("{\\rtf1 mine}");
    mine.close();
    EXPECT_EQ(FileOpener::rtfApplications(), expected);
    EXPECT_TRUE(QFile::exists(mine.fileName()));
    EXPECT_FALSE(FileOpener::csvApplications().contains("viewer.desktop"));
}

TEST_F(Applications, DisplayFileUsesTheChosenApplication)
{
    const QString file = tmp->path() + "/probe.rtf";
    // "defaultRtfApp" stands for the application named in this preference. The preference holds a
    // display name, while the next call passes a desktop file name, and an empty one falls back to
    // the type's default.
    UserDefaults::standard().setString("rtfApplication", "Test Editor");
    ASSERT_TRUE(FileOpener::displayFile(file, "defaultRtfApp"));
    EXPECT_EQ(fx->launched(), (QStringList{"--editor", file}));
    ASSERT_TRUE(FileOpener::displayFile(file, "plain.desktop"));
    EXPECT_EQ(fx->launched(), (QStringList{"--plain", file}));
    ASSERT_TRUE(FileOpener::displayFile(file, ""));
    EXPECT_EQ(fx->launched(), (QStringList{"--editor", file})) << "the type's default";
    EXPECT_TRUE(prompts.records.isEmpty());

    UserDefaults::standard().setString("rtfApplication", "TextEdit.app");
    EXPECT_FALSE(FileOpener::displayFile(file, "defaultRtfApp"));
    ASSERT_EQ(prompts.records.size(), 1);
    // The message names the application from the preference, TextEdit.app, and not the
    // "defaultRtfApp" that was passed in.
    EXPECT_EQ(prompts.records[0].text,
              "Unable to open file:\n\n " + file + "\n\n with Application\n\n TextEdit.app");
}
