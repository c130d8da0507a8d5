/*
 * Checks what the user is told, and where, when the program raises an alert or meets an exception.
 * Prompts are recorded instead of shown, so a test raises an alert and then reads back its kind,
 * text and buttons. The exception tests follow one report through the log file, the alert, the
 * mail address and the end of the program, with hooks standing in for the clock, the mail program
 * and the exit. Hooks, defaults, flags and the log sink are shared by the whole process, so what a
 * test sets there has to be reset.
 */
#include "FilesNamed.h"
#include "FullDisk.h"
#include "InstalledPrompts.h"
#include "shell/AlertHooks.h"
#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/ExceptionReport.h"
#include "shell/SystemFlags.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "QtPrinters.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::useFreshDefaults(); }
    // Hooks set by a derived fixture capture that fixture, so they must be dropped before it is
    // destroyed. This also clears the terminating mark that a report leaves behind.
    void TearDown() override { AlertHooks::shared() = {}; }
    InstalledPrompts prompts;
};

// The breaks stand between the lines, with none at the end: lines(50) holds 49 of them.
QString lines(int n) { return QStringList(n, QStringLiteral("a line")).join('\n'); }

}

TEST_F(AlertsTest, LongInformationGoesToTheShowMeWindowAtItsLimits)
{
    struct Case {
        const char* what;
        QString info;
        bool toShowMe;
    };
    // Each limit is tried on both sides: 1,000 characters and 50 lines still fit a plain message,
    // one more of either does not. The rows of lines stay far below 1,000 characters, so the line
    // count alone decides there. The last row is 50 breaks with nothing between them, which counts
    // as 51 lines.
    const Case cases[] = {
        {"empty", QString(), false},
        {"1,000 characters", QString(1000, 'x'), false},
        {"1,001 characters", QString(1001, 'x'), true},
        {"50 lines", lines(50), false},
        {"51 lines", lines(51), true},
        {"51 empty lines", QString(50, '\n'), true},
    };
    for (const Case& c : cases) {
        prompts.clear();
        Alerts::displayMsgWithTitle(QStringLiteral("Report written"), c.info);
        ASSERT_EQ(prompts.records.size(), 1) << c.what;
        const auto& r = prompts.records[0];
        if (c.toShowMe) {
            EXPECT_EQ(r.kind, ScriptedPrompts::ShowMe) << c.what;
            EXPECT_EQ(r.text, "Report written") << c.what; // the window title
            // The Show Me window gets a line break ahead of the text; a plain message gets the
            // text as it is.
            EXPECT_EQ(r.info, '\n' + c.info) << c.what;
        } else {
            EXPECT_EQ(r.kind, ScriptedPrompts::Message) << c.what;
            EXPECT_EQ(r.text, "Report written") << c.what;
            EXPECT_EQ(r.info, c.info) << c.what;
        }
    }
}

TEST_F(AlertsTest, ShowMeTitleOfMoreThanFiftyCharactersMovesIntoTheText)
{
    const QString fifty(50, 't');
    const QString fiftyOne(51, 't');
    Alerts::showMe(fifty, "body");
    Alerts::showMe(fiftyOne, "body");
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::ShowMe);
    EXPECT_EQ(prompts.records[0].text, fifty);
    EXPECT_EQ(prompts.records[0].info, "\nbody");
    // At 51 characters the title no longer fits: the window is called Kinloom, and the title heads
    // the text with an empty line below it. At exactly 50 it stays the title.
    EXPECT_EQ(prompts.records[1].text, "Kinloom");
    EXPECT_EQ(prompts.records[1].info, fiftyOne + "\n\nbody");
}

TEST_F(AlertsTest, PlainAlertsAndTheYesNoQuery)
{
    DisplayMsg("Saved 3 people.");
    // One answer is queued, button index 1, which is "Keep". The first query uses it up and gives
    // false; the second finds none waiting and gives true, the result for "Delete".
    prompts.answer(1);
    EXPECT_FALSE(Alerts::displayYesNoQuery("Delete Anna?", "Delete", "Keep"));
    EXPECT_TRUE(Alerts::displayYesNoQuery("Delete Anna?", "Delete", "Keep"));
    ASSERT_EQ(prompts.records.size(), 3);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Message);
    EXPECT_EQ(prompts.records[0].text, "Saved 3 people.");
    EXPECT_EQ(prompts.records[1].kind, ScriptedPrompts::Choose);
    EXPECT_EQ(prompts.records[1].buttons, QStringList({"Delete", "Keep"}));
}

namespace {
// Remembers on which thread each alert was shown.
class ThreadRecordingPrompts : public ScriptedPrompts {
public:
    // Notes the calling thread, then lets the base class record the text, which the test reads as
    // well.
    void message(const QString& text, const QString& info = {}) override
    {
        threads << QThread::currentThread();
        ScriptedPrompts::message(text, info);
    }
    QList<QThread*> threads;
};
}

TEST_F(AlertsTest, AnAlertFromAWorkerIsShownByTheMainThread)
{
    // Declared before inPlace, so it is destroyed after it and stays valid for as long as it is in
    // use.
    ThreadRecordingPrompts p;
    PromptsInPlace inPlace(p);
    QThread* worker = QThread::create([] { DisplayMsg("from the import"); });
    worker->start();
    // The main thread has to keep handling events here, since it is the one to show the worker's
    // alert; blocking in wait() straight away could leave the two threads waiting for each other.
    TestSupport::waitUntil([worker] { return worker->isFinished(); }, "the worker to end");
    // Makes sure the thread has fully ended, as deleting a QThread that still runs is fatal.
    worker->wait();
    delete worker;
    ASSERT_EQ(p.threads.size(), 1);
    EXPECT_EQ(p.threads[0], QCoreApplication::instance()->thread());
    EXPECT_EQ(p.records[0].text, "from the import");
}

using TestSupport::captureLog;

TEST_F(AlertsTest, SystemCheckAcceptsLinuxAndReadsDevelopmentModeFromTheEnvironment)
{
    struct Case {
        const char* env; // nullptr: unset
        bool loggingOn;
        bool development;
        QStringList logged;
    };
    const QString version = SystemFlags::systemVersionString();
    // "0" counts as off, just like an unset variable. In development the version is logged even
    // with logging off, as the "1" row shows; the sentence before it appears when logging is on as
    // well.
    const Case cases[] = {
        {nullptr, false, false, {}},
        {"0", true, false, {}},
        {"1", false, true, {version}},
        {"yes", true, true, {"Development Environment is Currently Active", version}},
    };
    FTLogSetSink(captureLog);
    for (const Case& c : cases) {
        TestSupport::capturedLog().clear();
        // gVovadid and gMallocDebug start at the opposite of what the check must leave, so values
        // from the pass before cannot satisfy the expectations.
        gDevelopmentVersion = false;
        gVovadid = false;
        gMallocDebug = true;
        if (c.env)
            qputenv("KINLOOM_DEVELOPMENT", c.env);
        else
            qunsetenv("KINLOOM_DEVELOPMENT");
        UserDefaults::standard().setBool("loggingOn", c.loggingOn);
        EXPECT_TRUE(SystemFlags::systemIsSupported());
        EXPECT_TRUE(gVovadid);
        EXPECT_FALSE(gMallocDebug);
        EXPECT_EQ(gDevelopmentVersion, c.development) << (c.env ? c.env : "unset");
        EXPECT_EQ(TestSupport::capturedLog(), c.logged) << (c.env ? c.env : "unset");
    }
    // The environment and the flag belong to the whole process and would carry over into later
    // tests.
    qunsetenv("KINLOOM_DEVELOPMENT");
    gDevelopmentVersion = false;
    UserDefaults::standard().setBool("loggingOn", false);
    TestSupport::capturedLog().clear();
    // The sink is still in place, so an empty log shows that FTLog itself held the text back while
    // logging and development mode are off. The sink is removed only after that.
    FTLog("not heard");
    EXPECT_TRUE(TestSupport::capturedLog().isEmpty());
    FTLogSetSink(nullptr);
}

namespace {

// Gives each test its own data folder and replaces the clock, the mail program and the exit with
// hooks that can be checked.
class ExceptionReportTest : public AlertsTest {
protected:
    void SetUp() override
    {
        AlertsTest::SetUp();
        // Counts on over all tests of this fixture, giving data-1, data-2 and so on, so a log
        // written by one is not found by the next.
        static int n = 0;
        dataDir = QStringLiteral("%1/data-%2").arg(TestSupport::tempRoot()).arg(++n);
        // Must follow the base SetUp, which starts fresh defaults and would lose this value.
        UserDefaults::standard().setString("KinloomDataDirectory", dataDir);
        auto& h = AlertHooks::shared();
        // A fixed time makes the whole record predictable: it must read "Tuesday 05-Mar-24 at
        // 14:07:09.042", with the 42 milliseconds padded to three digits.
        h.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42)); };
        h.openUrl = [this](const QUrl& url) {
            urls << url;
            // Read at the time of the call, so a test can set mailOpens after SetUp has run.
            return mailOpens;
        };
        // Counts the request in place of ending the test program.
        h.terminate = [this] { ++terminations; };
    }
    // A missing log gives an empty string, the same as an empty one; tests that need to tell them
    // apart look for the file itself.
    QString logText() const
    {
        QFile f(dataDir + "/exceptionsLog.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString dataDir;
    QList<QUrl> urls;
    bool mailOpens = true;
    int terminations = 0;
};

const char* kSeparator = "\n\n ======================================================\n\n";

}

TEST_F(ExceptionReportTest, FirstRecordThenSeparatedRecordsAndOneMail)
{
    try {
        // The text holds characters that break careless building: QString::arg would replace %1,
        // and a bare & would end the body in the mail's query. Both must arrive unchanged.
        throw std::out_of_range("index 5 & size 0 (%1)");
    } catch (...) {
        ExceptionReport::reportCurrentException("/home/dev/kinloom/src/shell/DOvurDocument.cpp", 42, "saveDocument");
    }
    // The path is cut down to the file name. The fields about the database stay empty because no
    // currentDocument hook is set yet.
    const QString first
        = QStringLiteral("An exception occurred in Kinloom V" KINLOOM_VERSION " in DOvurDocument.cpp : saveDocument "
                         "at line 42 on Tuesday 05-Mar-24 at 14:07:09.042.\n\nOperatingSystem = ")
        + SystemFlags::systemVersionString()
        + QStringLiteral("\n\nException = std::out_of_range\n\nReason = index 5 & size 0 (%1)\n\nUserInfo = "
                         "\n\nDatabase Name = \n\nLast 100 Actions = \n\nLast Database Refresh = \n\nSession Start = ");
    EXPECT_EQ(logText(), first) << "no separator before the first record";

    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.startsWith("An error has occurred in DOvurDocument.cpp : saveDocument\n\n"
                                                   "Please send the following email to Tolvane."));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    ASSERT_EQ(urls.size(), 1);
    const QUrl& mail = urls[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), ExceptionReport::supportEmailAddress());
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Kinloom Error V" KINLOOM_VERSION);
    // The mail body needs CR LF line ends, while the log keeps plain LF.
    QString body = first;
    body.replace("\n", "\r\n");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body) << "an & in the record must not cut the body";
    EXPECT_EQ(terminations, 1);

    // The program is ending: a later report is logged, with the open database's fields, but mails nothing.
    AlertHooks::shared().currentDocument = [] {
        // The first time is the last refresh, the second the start of the session; the end of the
        // record below shows them in that order.
        return ExceptionDocumentInfo { "Royal92", { "Typing", "Add Child" }, QDateTime(QDate(2024, 3, 5), QTime(13, 0)),
            QDateTime(QDate(2024, 3, 4), QTime(9, 30, 15, 5)) };
    };
    try {
        // An int is no std::exception, so there is no text to take from it: the record must say
        // "unknown exception" and leave the reason empty.
        throw 42;
    } catch (...) {
        ExceptionReport::reportCurrentException("FTPerson.cpp", 7, "parentLinks");
    }
    const QString log = logText();
    ASSERT_TRUE(log.startsWith(first + kSeparator));
    // The ASSERT above has made sure that the first record and the separator stand here, so
    // cutting by their lengths leaves exactly the second record.
    const QString second = log.mid(first.size() + int(strlen(kSeparator)));
    EXPECT_TRUE(second.startsWith("An exception occurred in Kinloom V" KINLOOM_VERSION " in FTPerson.cpp : parentLinks "
                                  "at line 7 on "));
    EXPECT_TRUE(second.contains("\n\nException = unknown exception\n\nReason = \n\n"));
    EXPECT_TRUE(second.endsWith("\n\nDatabase Name = Royal92\n\nLast 100 Actions = (\n    \"Typing\",\n    \"Add Child\"\n)"
                                "\n\nLast Database Refresh = Tuesday 05-Mar-24 at 13:00:00.000"
                                "\n\nSession Start = Monday 04-Mar-24 at 09:30:15.005"))
        << second.toStdString();
    // Same counts as after the first report: no second mail, alert or exit.
    EXPECT_EQ(urls.size(), 1);
    EXPECT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(ExceptionReportTest, WithoutAMailProgramTheUserIsToldWhereTheReportIs)
{
    mailOpens = false;
    ExceptionReport::reportException("FTMocSaveError", "disk full", "{path = /x}", "FTMoc.cpp", 12, "save");
    // First the alert on the error itself, then a second one because the mail could not be opened;
    // that one must say where the log is and which address to write to.
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_TRUE(prompts.records[1].text.contains(dataDir + "/exceptionsLog.txt"));
    EXPECT_TRUE(prompts.records[1].text.contains(ExceptionReport::supportEmailAddress()));
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Critical);
    EXPECT_TRUE(logText().contains("\n\nUserInfo = {path = /x}\n\n"));
    EXPECT_EQ(terminations, 1);
    for (const auto& record : prompts.records)
        EXPECT_TRUE(FilesNamed::faultsIn(record.text).isEmpty()) << record.text.toStdString();
}

// With the data folder's disk full the log cannot be written: no message says the report is kept where it is not;
// each says it could not be kept, with the system's reason, whether the e-mail opens or not.
TEST_F(ExceptionReportTest, AFullDiskIsSaidAndTheReportIsNotSaidToBeKept)
{
    // Set up on the data folder before any report, so the log does not exist yet when the space
    // runs out.
    const FullDisk disk(dataDir, "size=64k");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    disk.fill();
    const QString log = dataDir + "/exceptionsLog.txt";
    // Built from the system's own text for ENOSPC, as that wording can differ with the system and
    // its language.
    const QString notKept = LocalizedString("ExceptionReportNotKept")
                                .arg(log, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    const struct {
        bool mailOpens;
        int messages;
    } cases[] = { { true, 1 }, { false, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mailOpens ? "the e-mail opens" : "no mail program");
        prompts.clear();
        // The report of the first pass marks the program as ending, and a report made in that
        // state shows nothing. Without this reset the second pass would find no messages.
        AlertHooks::shared().terminating = false;
        mailOpens = c.mailOpens;
        ExceptionReport::reportException("FTMocSaveError", "disk full", "{}", "FTMoc.cpp", 12, "save");
        ASSERT_EQ(prompts.records.size(), c.messages);
        EXPECT_TRUE(prompts.records[0].text.endsWith("\n\n" + notKept)) << prompts.records[0].text.toStdString();
        if (!c.mailOpens) {
            EXPECT_EQ(prompts.records[1].text,
                LocalizedString("NoMailProgramNotKept")
                    .arg(log, QString::fromLocal8Bit(std::strerror(ENOSPC)), ExceptionReport::supportEmailAddress()));
            // The part of the usual message ahead of its first %1 serves as its mark. It must be
            // absent, since that message tells the user the report was kept.
            EXPECT_FALSE(prompts.records[1].text.contains(LocalizedString("NoMailProgram").section("%1", 0, 0)));
        }
        for (const auto& record : prompts.records)
            EXPECT_TRUE(FilesNamed::faultsIn(record.text).isEmpty()) << record.text.toStdString();
        // A file can sometimes be created where nothing can be written to it; no empty log may be
        // left behind.
        EXPECT_FALSE(QFileInfo::exists(log));
    }
}
