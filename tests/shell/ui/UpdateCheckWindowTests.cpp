// The update check and the release download against a server on this machine: every outcome of reading the
// latest version, the download checked against its published checksum, and the window in each of its states.
#include "LoopbackHttpServer.h"
#include "Screenshot.h"
#include "InstalledPrompts.h"
#include "TestSupport.h"
#include "WorkspaceFixture.h"

#include "shell/UpdateCheck.h"
#include "shell/ui/DownloadLatestRelease.h"
#include "shell/ui/UpdateServerRequest.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::Each;
using ::testing::ElementsAre;
using State = DownloadLatestRelease::State;
using Response = LoopbackHttpServer::Response;
using TestSupport::readFile;

namespace {

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A home folder of its own (the download folder is its "Downloads"), scripted alerts and the update server on
// this machine.
class UpdateWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        TestSupport::useFreshDefaults();
        LocalizedString("OK");
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        downloads = home.path() + "/Downloads";
        UserDefaults::standard().setString(UpdateCheck::kUpdateUrlKey, server.url().toString());
        UpdateServerRequest::setTimeoutMs(10000);
    }
    void TearDown() override
    {
        if (DownloadLatestRelease* window = DownloadLatestRelease::shared())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UpdateServerRequest::setTimeoutMs(0);
        qputenv("HOME", savedHome);
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // Spins the event loop until `done`; only a hung run gives up.
    static bool waitFor(const std::function<bool()>& done) { return TestSupport::waitUntil(done, "the window"); }
    DownloadLatestRelease* checked()
    {
        DownloadLatestRelease* window = DownloadLatestRelease::showWindow();
        EXPECT_TRUE(waitFor([&] { return window->state() != State::Checking; }));
        return window;
    }
    DownloadLatestRelease* downloaded()
    {
        DownloadLatestRelease* window = checked();
        EXPECT_EQ(window->state(), State::NewerVersion) << window->progressMessage().toStdString();
        window->download();
        EXPECT_TRUE(waitFor([&] { return window->state() != State::Downloading; }));
        return window;
    }
    // A newer release with its checksum (or the given one) on the server.
    void publish(const QByteArray& release, const QByteArray& checksum = {})
    {
        server.setResponse("/version.txt", {200, "V99.1\n"});
        server.setResponse("/" + kName.toLatin1(), {200, release});
        server.setResponse("/" + kName.toLatin1() + ".sha256",
                           {200, checksum.isNull() ? sha256(release) + "  " + kName.toLatin1() + "\n" : checksum});
    }
    QStringList filesInDownloads() const
    {
        return QDir(downloads).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList texts() const { return prompts.texts(); }

    const QString kName = "KinloomForVovadidV99.1.tar.gz";
    QTemporaryDir home {TestSupport::tempRoot() + "/home-XXXXXX"};
    QString downloads;
    QByteArray savedHome, savedConfig;
    InstalledPrompts prompts;
    LoopbackHttpServer server;
};

}

TEST_F(UpdateWindow, EveryOutcomeOfTheVersionCheckEndsTheCheckingState)
{
    const QString installed = UpdateCheck::installedVersion();
    struct Case {
        const char* what;
        Response answer;
        State state;
        const char* status; // the message the window's text begins with, when it is a status
        const char* detail; // the key of the particulars it goes on with, if any
    };
    const QList<Case> cases = {
        {"newer", {200, "V99.0\r\n"}, State::NewerVersion, nullptr, nullptr},
        {"same", {200, installed.toLatin1() + "\n"}, State::UpToDate, nullptr, nullptr},
        {"empty", {200, ""}, State::Failed, "TerminalVerNo", nullptr},
        {"oversized", {200, "V99.0" + QByteArray(4096, ' ')}, State::Failed, "TerminalVerNo", nullptr},
        {"garbage", {200, "<html>It works!</html>"}, State::Failed, "TerminalVerNo", nullptr},
        {"401", {401, "", {{"WWW-Authenticate", "Basic realm=\"updates\""}}}, State::Failed, "AuthError",
         "AuthFailed"},
        {"redirect", {302, "", {{"Location", server.url("/elsewhere").toEncoded()}}}, State::Failed, "cnxnError",
         "cnxnFailed"},
        {"404", {404, "V99.0"}, State::Failed, "cnxnError", "cnxnFailed"},
        {"closed connection", {200, "", {}, Response::CloseAtOnce}, State::Failed, "cnxnError", "cnxnFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        server.requests.clear();
        server.paths.clear();
        server.setResponse("/version.txt", c.answer);
        server.setResponse("/elsewhere", {200, "V99.0"});
        DownloadLatestRelease* window = checked();
        EXPECT_EQ(window->state(), c.state) << window->progressMessage().toStdString();
        EXPECT_FALSE(window->findChild<QProgressBar*>("spinningIndicator")->isVisible());
        EXPECT_EQ(window->findChild<QPushButton*>("downloadButton")->isVisibleTo(window),
                  c.state == State::NewerVersion);
        if (c.status) {
            EXPECT_TRUE(L(c.status).startsWith(L("Error") + ":"));
            EXPECT_TRUE(window->progressMessage().startsWith(L(c.status))) << window->progressMessage().toStdString();
            if (c.detail)
                EXPECT_TRUE(window->progressMessage().contains("\n\n" + L(c.detail)))
                    << window->progressMessage().toStdString();
        }
        // One failure, told once: in the window, with no alert besides.
        EXPECT_TRUE(prompts.records.isEmpty()) << texts().join(" | ").toStdString();
        // Plain requests for the version file only (Qt asks once more when a connection closes unanswered): no
        // redirect followed, no credentials, nothing from a cache.
        ASSERT_FALSE(server.paths.isEmpty());
        EXPECT_THAT(server.paths, Each(QByteArray("/version.txt")));
        EXPECT_FALSE(server.requests[0].toLower().contains("authorization:"));
        EXPECT_TRUE(server.requests[0].toLower().contains("cache-control: no-cache"));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateWindow, TheVersionCheckGivesUpOnASilentServerAClosedPortOrAnAddressItMayNotUse)
{
    struct Case {
        const char* what;
        QString url;
        const char* detail;
    };
    server.setResponse("/version.txt", {200, "V99.0", {}, Response::Silent});
    const QList<Case> cases = {
        {"time-out", server.url().toString(), "cnxnFailed"},
        {"closed port", LoopbackHttpServer::closedPortUrl().toString(), "cnxnFailed"},
        {"plain http elsewhere", "http://kinloom.org", "UnableToConnect"},
        {"a password in the address", "https://updates:secret@kinloom.org", "UnableToConnect"},
    };
    UpdateServerRequest::setTimeoutMs(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        UserDefaults::standard().setString(UpdateCheck::kUpdateUrlKey, c.url);
        DownloadLatestRelease* window = checked();
        EXPECT_EQ(window->state(), State::Failed);
        EXPECT_TRUE(window->progressMessage().startsWith(L("cnxnError") + "\n\n" + L(c.detail)))
            << window->progressMessage().toStdString();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
        if (QString(c.what) == "closed port")
            saveScreenshot(window, "DownloadLatestRelease_offline");
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateWindow, ACheckedReleaseLandsInTheDownloadFolderWhichOpens)
{
    WorkspaceFixture workspace(home.path(), "inode/directory");
    const QByteArray release = QByteArray("the release ") + QByteArray(300000, 'x');
    publish(release);
    DownloadLatestRelease* window = downloaded();
    EXPECT_EQ(window->state(), State::Finished) << texts().join(" | ").toStdString();
    EXPECT_EQ(window->destinationFilePath(), downloads + "/" + kName);
    EXPECT_EQ(readFile(downloads + "/" + kName), release);
    EXPECT_THAT(filesInDownloads(), ElementsAre(kName)) << "no part left behind";
    EXPECT_FLOAT_EQ(window->percentDone(), 100);
    EXPECT_TRUE(window->progressMessage().contains(QString::number(release.size())));
    EXPECT_THAT(workspace.launched(), ElementsAre("--editor", downloads));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(L("DldComplete1")));
    EXPECT_TRUE(texts()[0].contains(downloads + "/" + kName));
    EXPECT_THAT(server.paths, ElementsAre("/version.txt", "/" + kName.toLatin1() + ".sha256", "/" + kName.toLatin1()));
}

TEST_F(UpdateWindow, AnExistingFileKeepsItsNameAndTheReleaseTakesTheNextFreeOne)
{
    WorkspaceFixture workspace(home.path(), "inode/directory");
    ASSERT_TRUE(TestSupport::writeFile(downloads + "/" + kName, "my own copy"));
    publish("the release");
    DownloadLatestRelease* window = downloaded();
    EXPECT_EQ(window->state(), State::Finished);
    EXPECT_EQ(window->destinationFilePath(), downloads + "/KinloomForVovadidV99.1_1.tar.gz");
    EXPECT_EQ(readFile(downloads + "/" + kName), "my own copy");
    EXPECT_EQ(readFile(downloads + "/KinloomForVovadidV99.1_1.tar.gz"), "the release");
    EXPECT_THAT(workspace.launched(), ElementsAre("--editor", downloads));
}

TEST_F(UpdateWindow, AReleaseThatDoesNotMatchItsChecksumOrHasNoneLeavesNoFile)
{
    WorkspaceFixture workspace(home.path(), "inode/directory");
    struct Case {
        const char* what;
        QByteArray checksum;
        bool served;
    };
    const QList<Case> cases = {
        {"wrong digest", sha256("something else") + "  " + kName.toLatin1(), true},
        {"another file's line", sha256("the release") + "  other.tar.gz", true},
        {"garbage", "<html>", true},
        {"no checksum file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        publish("the release", c.checksum);
        if (!c.served)
            server.setResponse("/" + kName.toLatin1() + ".sha256", {404, ""});
        DownloadLatestRelease* window = downloaded();
        EXPECT_EQ(window->state(), State::DownloadFailed);
        EXPECT_TRUE(filesInDownloads().isEmpty()) << filesInDownloads().join(", ").toStdString();
        EXPECT_EQ(window->progressMessage(), QString("%1\n\n%2").arg(L("DldError1"), L("DldError2")));
        EXPECT_TRUE(texts().isEmpty()) << "told in the window only: " << texts().join(" | ").toStdString();
        EXPECT_EQ(window->destinationFilePath(), "");
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateWindow, ClosingTheWindowCancelsADownloadAndRemovesWhatArrived)
{
    const QByteArray release(500000, 'r');
    publish(release);
    server.setResponse("/" + kName.toLatin1(), {200, release, {}, Response::Stall, 250000});
    DownloadLatestRelease* window = checked();
    window->download();
    ASSERT_TRUE(waitFor([&] { return window->percentDone() >= 20; }));
    EXPECT_EQ(window->state(), State::Downloading);
    EXPECT_FALSE(QFile::exists(downloads + "/" + kName)) << "named only once checked";
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DownloadLatestRelease::shared(), nullptr);
    EXPECT_TRUE(filesInDownloads().isEmpty());
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(UpdateWindow, ScreenshotsOfEachState)
{
    WorkspaceFixture workspace(home.path(), "inode/directory");
    server.setResponse("/version.txt", {200, "", {}, Response::Silent});
    DownloadLatestRelease* window = DownloadLatestRelease::showWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->state(), State::Checking);
    EXPECT_TRUE(window->findChild<QProgressBar*>("spinningIndicator")->isVisible());
    saveScreenshot(window, "DownloadLatestRelease_checking");
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    server.setResponse("/version.txt", {200, UpdateCheck::installedVersion().toLatin1()});
    window = checked();
    saveScreenshot(window, "DownloadLatestRelease_upToDate");
    window->close();

    server.setResponse("/version.txt", {200, ""});
    window = checked();
    saveScreenshot(window, "DownloadLatestRelease_error");
    window->close();

    const QByteArray release(400000, 'r');
    publish(release);
    server.setResponse("/" + kName.toLatin1(), {200, release, {}, Response::Stall, 180000});
    window = checked();
    saveScreenshot(window, "DownloadLatestRelease_newerVersion");
    window->download();
    ASSERT_TRUE(waitFor([&] { return window->percentDone() >= 20; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    saveScreenshot(window, "DownloadLatestRelease_downloading");
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    publish(release);
    window = downloaded();
    saveScreenshot(window, "DownloadLatestRelease_finished");
    EXPECT_FALSE(workspace.launched().isEmpty());
}
