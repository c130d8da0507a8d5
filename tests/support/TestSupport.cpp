/*
 * Gives tests their own temporary folders, homes and settings, ends a process whose test overruns
 * its limit, and runs child routines in fresh processes of the same binary. Two gtest listeners
 * drive the first two: one swaps folder, HOME and settings file around a test, the other arms and
 * disarms a deadline that a detached thread watches. The main thread and that thread share one
 * TimeLimit under its mutex, where StandingIn and setWindowsOpen() leave what the final report
 * prints. A child process takes none of this path: runChildRoutine() answers before the listeners
 * exist.
 */
#include "TestSupport.h"

#include "platform/DataFolderLock.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::unique_ptr<QTemporaryDir>& processDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
QString processRoot()
{
    // Made at the first call and kept in a static, so the folder is removed when the statics are
    // destroyed at a normal exit.
    if (!processDir())
        processDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/kinloom-test-XXXXXX");
    return processDir()->path();
}

// The running test's folder; empty outside a test.
QString& currentTestFolder()
{
    static QString folder;
    return folder;
}

// A reference to a function-local static, so that setFirstRunDefaults() may be called while
// globals are still being initialised.
void (*&firstRunDefaults())()
{
    static void (*fn)() = nullptr;
    return fn;
}

// Counts through the whole process, not per test, so a test that asks for fresh defaults twice
// gets two different files.
int g_settingsCounter = 0;

// HOME is `root` itself (so every file a test makes in its folder lies in the home folder, as the user's own
// files do) and the XDG folders of the user are inside it. The runtime folder stays the process's: the windowing
// system looks for it once.
void pointHomeInto(const QString& root)
{
    const QString home = root;
    const std::pair<const char*, QString> folders[] = {
        { "HOME", home },
        { "XDG_CONFIG_HOME", home + "/.config" },
        { "XDG_DATA_HOME", home + "/.local/share" },
        { "XDG_STATE_HOME", home + "/.local/state" },
        { "XDG_CACHE_HOME", home + "/.cache" },
    };
    for (const auto& [name, path] : folders) {
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
}

// Gives each test its own folder, home and settings, and takes the folder away after it.
class FreshEnvironment : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        static int tests = 0;
        // The first test gets "test-1" in the process's folder. This must be set before the steps
        // below, since useFirstRunDefaults() builds its path from tempRoot().
        currentTestFolder() = QStringLiteral("%1/test-%2").arg(processRoot()).arg(++tests);
        QDir().mkpath(currentTestFolder());
        pointHomeInto(currentTestFolder());
        TestSupport::useFirstRunDefaults();
        TestSupport::capturedLog().clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Ends the capture here, so that lines logged between tests no longer reach a sink the
        // test had set.
        FTLogSetSink(nullptr);
        // The settings file goes with the folder; until the next test the defaults live in the process's folder.
        UserDefaults::useSettingsFile(processRoot() + "/between-tests.ini");
        // Settings and home both leave the test's folder before it is removed; otherwise they
        // would name paths that are gone.
        pointHomeInto(processRoot());
        QDir(currentTestFolder()).removeRecursively();
        currentTestFolder().clear();
    }
};

// The running test's time limit, watched by a thread of its own: the main thread may be the one that hangs.
struct TimeLimit {
    // Guards the fields below. Only `seconds` is written without it, once, before the watching
    // thread starts.
    std::mutex lock;
    std::condition_variable changed;
    bool armed = false;
    // On the steady clock, so a change of the system's time neither shortens nor stretches a
    // test's limit.
    std::chrono::steady_clock::time_point deadline;
    int seconds = 0;
    std::string test;
    std::vector<std::string> standingIn; // innermost last; an entry ended is emptied, and trimmed from the end
    std::string windows;
};
TimeLimit& timeLimit()
{
    static TimeLimit* limit = new TimeLimit; // never destroyed: its thread outlives main()'s objects
    return *limit;
}

// Says what the test stood in and ends the process; the main thread is left as it stands.
[[noreturn]] void reachedTimeLimit(TimeLimit& limit)
{
    // The caller holds the limit's lock, so the main thread cannot change these texts while they
    // are read.
    std::string text = "\n[  FAILED  ] " + limit.test + ": reached its time limit of "
        + std::to_string(limit.seconds) + " s. It stood in:\n";
    bool any = false;
    for (const std::string& what : limit.standingIn)
        if (!what.empty()) {
            text += "  - " + what + "\n";
            any = true;
        }
    // Reached when no StandingIn was alive, or when the entries left are all emptied ones.
    if (!any)
        text += "  - no wait of the test support (its own code, or a window's event loop)\n";
    text += "Windows open then:\n" + (limit.windows.empty() ? std::string("  none\n") : limit.windows);
    ::write(STDERR_FILENO, text.data(), text.size());
    // Runs no destructors and no exit handlers: these could wait for the main thread, which may be
    // hung.
    std::_Exit(124);
}

void watchTimeLimit()
{
    TimeLimit& limit = timeLimit();
    std::unique_lock<std::mutex> held(limit.lock);
    // Each wait gives up the lock, so the listeners can arm and disarm meanwhile. After a timeout
    // the state is checked again: the test may have ended, and the next one set a later deadline,
    // before this thread got the lock back. Spurious wake-ups just go round once more.
    for (;;) {
        if (!limit.armed)
            limit.changed.wait(held);
        else if (limit.changed.wait_until(held, limit.deadline) == std::cv_status::timeout && limit.armed
                 && std::chrono::steady_clock::now() >= limit.deadline)
            reachedTimeLimit(limit);
    }
}

// limitEachTest() appends this after FreshEnvironment. Since gtest calls start events in the order
// of the list and end events in reverse, making and removing the test's folder falls outside the
// limit.
class TimeLimitOfEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        TimeLimit& limit = timeLimit();
        const std::lock_guard<std::mutex> held(limit.lock);
        // A little before ctest's own limit, so that the process can still say where it stood.
        const int margin = std::min(20, std::max(1, limit.seconds / 10));
        // The margin is a tenth of the limit, kept between 1 and 20 seconds: 120 gives 12 and a
        // deadline after 108 s, 300 gives 20 and 280 s, 5 gives 1 and 4 s.
        limit.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit.seconds - margin);
        limit.test = std::string(info.test_suite_name()) + "." + info.name();
        // Drops entries of the test before. The windows' text stays, as it is replaced only when
        // setWindowsOpen() is called.
        limit.standingIn.clear();
        limit.armed = true;
        limit.changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        TimeLimit& limit = timeLimit();
        const std::lock_guard<std::mutex> held(limit.lock);
        limit.armed = false;
        limit.changed.notify_all();
    }
};

const char kTimeLimitOption[] = "--kinloom-time-limit=";

struct Child {
    QHash<QString, std::function<int(const QStringList&)>> routines;
};
// Built at first use, because ChildRoutine objects may be globals of several source files, whose
// order of initialisation is not fixed.
Child& children()
{
    static Child c;
    return c;
}
const char kChildOption[] = "--kinloom-child";

} // namespace

QString TestSupport::tempRoot()
{
    return currentTestFolder().isEmpty() ? processRoot() : currentTestFolder();
}

QString TestSupport::useFreshDefaults()
{
    const QString path = QStringLiteral("%1/settings-%2.ini").arg(tempRoot()).arg(++g_settingsCounter);
    QFile::remove(path);
    UserDefaults::useSettingsFile(path);
    return path;
}

QString TestSupport::useFirstRunDefaults()
{
    const QString path = useFreshDefaults();
    // With nothing registered the settings file simply stays empty.
    if (firstRunDefaults())
        firstRunDefaults()();
    return path;
}

void TestSupport::setFirstRunDefaults(void (*registerDefaults)()) { firstRunDefaults() = registerDefaults; }

QString TestSupport::dataFile(const QString& name) { return QStringLiteral(KINLOOM_TEST_DATA_DIR) + "/" + name; }
QString TestSupport::sourceDir() { return QStringLiteral(KINLOOM_SOURCE_DIR); }

void TestSupport::prepareProcess()
{
    pointHomeInto(processRoot());
    const QString runtime = processRoot() + "/runtime";
    QDir().mkpath(runtime);
    // The XDG runtime folder has to be open to its owner alone; Qt checks its permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    UserDefaults::useSettingsFile(processRoot() + "/between-tests.ini");
}

void TestSupport::installTestEnvironment()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEnvironment);
}

// The preference goes into the settings file in use now, so it lasts only until the next switch of
// that file.
QString TestSupport::useDataFolder(const QString& path)
{
    QDir().mkpath(path);
    UserDefaults::standard().setString(QStringLiteral("KinloomDataDirectory"), path);
    return path;
}

QStringList TestSupport::filesLeftIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QString::fromLatin1(DataFolderLock::kFileName));
    return files;
}

// A missing file and an empty one give the same answer.
QByteArray TestSupport::readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. The file is closed on return, so a caller can read it back at once.
bool TestSupport::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString TestSupport::writtenFile(const QString& path, const QByteArray& bytes)
{
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function answering
    // a path cannot do.
    EXPECT_TRUE(writeFile(path, bytes)) << "cannot write " << path.toStdString();
    return path;
}

QStringList& TestSupport::capturedLog()
{
    static QStringList lines;
    return lines;
}

void TestSupport::captureLog(const QString& line) { capturedLog() << line; }

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// Has to return void for ASSERT_TRUE and GTEST_SKIP, which leave only this function: the calling
// test goes on after them.
void TestSupport::expectGolden(const QByteArray& actual, const QString& name)
{
    const QString path = dataFile(name);
    if (qEnvironmentVariableIsSet("KINLOOM_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(actual);
        GTEST_SKIP() << "rewrote " << name.toStdString() << ": check the difference before committing it";
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray expected = in.readAll();
    if (actual == expected)
        return;
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < e.size() && a[i] == e[i])
        ++i;
    auto show = [](const QList<QByteArray>& lines, qsizetype i) {
        return i < lines.size() ? "\"" + lines[i].toStdString() + "\"" : std::string("(no such line)");
    };
    ADD_FAILURE() << name.toStdString() << " differs at line " << i + 1 << " (" << e.size() << " lines expected, "
                  << a.size() << " written):\n  expected: " << show(e, i) << "\n  actual:   " << show(a, i);
}

bool TestSupport::waitUntil(const std::function<bool()>& done, const char* what)
{
    const StandingIn standing(QStringLiteral("waitUntil: ") + QString::fromUtf8(what));
    const QDeadlineTimer limit(kHungRunMilliseconds);
    // `done` is asked before the clock, so a condition that already holds runs no events, and one
    // met in the last round still counts.
    while (!done()) {
        if (limit.hasExpired()) {
            ADD_FAILURE() << what << ": hung, gave up after " << kHungRunMilliseconds / 1000 << " seconds";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Must be constructed before main() calls runChildRoutine(), as a global is. A second routine of
// the same name replaces the first.
TestSupport::ChildRoutine::ChildRoutine(const char* name, std::function<int(const QStringList&)> routine)
{
    children().routines.insert(QString::fromLatin1(name), std::move(routine));
}

// Builds the command line that runChildRoutine() reads: program, option, name, then the arguments
// in UTF-8. Needs an application object for the program's path.
int TestSupport::spawnChild(const char* name, const QStringList& args)
{
    QList<QByteArray> words { QFile::encodeName(QCoreApplication::applicationFilePath()), kChildOption, name };
    for (const QString& a : args)
        words << a.toUtf8();
    // These pointers go into the buffers of `words`, which must stay unchanged until the spawn is
    // done.
    QList<char*> argv;
    for (QByteArray& w : words)
        argv << w.data();
    argv << nullptr;
    pid_t pid = -1;
    // Passing `environ` hands down HOME, the XDG folders and the rest as they are now set for the
    // running test.
    const int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return rc == 0 ? int(pid) : -1;
}

TestSupport::ReapedChild::~ReapedChild()
{
    if (m_pid > 0)
        kill();
}

// Forgets the process id once the child is reaped, so a later call, or the destructor, never
// touches a process that has since got the same number. With no child left it answers 0.
int TestSupport::ReapedChild::wait()
{
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid)
        m_pid = -1;
    return status;
}

int TestSupport::ReapedChild::kill()
{
    // The check matters: a failed spawnChild() gives -1, and kill() with -1 would signal every
    // process this user may signal.
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
    return wait();
}

// The routine should answer 0 or more, because main() takes a negative status to mean that this is
// no child and goes on to the tests.
int TestSupport::runChildRoutine(int argc, char** argv)
{
    if (argc < 3 || qstrcmp(argv[1], kChildOption) != 0)
        return -1;
    const auto routine = children().routines.value(QString::fromLatin1(argv[2]));
    // An unknown name yields an empty function.
    if (!routine)
        return 127;
    // The child lives in its parent's home and folders (inherited), so it makes no temporary folder of its own:
    // a child that is killed leaves nothing behind.
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    return routine(args);
}

// Closes the gaps in argv in place: from program, --kinloom-time-limit=60 and a gtest filter, it
// keeps the program and the filter, sets argc to 2 and answers 60. If the option comes twice the
// last one counts; a value that is no number gives 0, so no limit.
int TestSupport::takeTimeLimit(int& argc, char** argv)
{
    int seconds = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], kTimeLimitOption, qstrlen(kTimeLimitOption)) == 0)
            seconds = std::atoi(argv[i] + qstrlen(kTimeLimitOption));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return seconds;
}

void TestSupport::limitEachTest(int seconds)
{
    if (seconds <= 0)
        return;
    // Set before the thread starts, which makes it visible there without the lock.
    timeLimit().seconds = seconds;
    std::thread(watchTimeLimit).detach();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TimeLimitOfEachTest);
}

TestSupport::StandingIn::StandingIn(const QString& what)
{
    TimeLimit& limit = timeLimit();
    const std::lock_guard<std::mutex> held(limit.lock);
    // An index and not a pointer, since the vector may move its strings as it grows.
    m_at = limit.standingIn.size();
    limit.standingIn.push_back(what.toStdString());
}

TestSupport::StandingIn::~StandingIn()
{
    TimeLimit& limit = timeLimit();
    const std::lock_guard<std::mutex> held(limit.lock);
    // The entry may be gone already if the list was cleared at the start of another test.
    if (m_at < limit.standingIn.size())
        limit.standingIn[m_at].clear();
    // Only the end is trimmed, so the indices of entries still alive stay right. If the outer of
    // two ends first, its slot stays empty until the inner one ends, and then both go.
    while (!limit.standingIn.empty() && limit.standingIn.back().empty())
        limit.standingIn.pop_back();
}

void TestSupport::StandingIn::say(const QString& what)
{
    TimeLimit& limit = timeLimit();
    const std::lock_guard<std::mutex> held(limit.lock);
    if (m_at < limit.standingIn.size())
        limit.standingIn[m_at] = what.toStdString();
}

void TestSupport::setWindowsOpen(const QStringList& windows)
{
    std::string text;
    for (const QString& w : windows)
        text += "  - " + w.toStdString() + "\n";
    // The text is put together before the lock is taken, so the watching thread is held up only
    // for the move.
    TimeLimit& limit = timeLimit();
    const std::lock_guard<std::mutex> held(limit.lock);
    limit.windows = std::move(text);
}
