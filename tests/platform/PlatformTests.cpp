/*
 * Exercises platform services that mostly live for the whole process: the default notification
 * centre, the standard defaults, the log sink, and the installable hooks behind huge pages and
 * memory set aside. Tests therefore change shared state, watch the effect through a callback or a
 * recording function, and undo the change before they return. Installing a hook gives back the
 * previous one, which the test keeps and puts back. The Localizer tests instead parse small tables
 * and compare the shipped ones with the keys found in the sources.
 */
#include "platform/FTLog.h"
#include "platform/HugePageScope.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/PagesAhead.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

TEST(NotificationCenter, IdlePostsCoalesceByNameAndObject)
{
    auto& nc = NotificationCenter::defaultCenter();
    int a = 0, b = 0;
    int objA = 0, objB = 0;
    auto t1 = nc.addObserver("SaveMoc", &objA, [&](const Notification&) { ++a; });
    auto t2 = nc.addObserver("SaveMoc", &objB, [&](const Notification&) { ++b; });
    // Ten posts with the same name and object collapse into one delivery, while the single post
    // for objB stays separate, so both counters end at 1.
    for (int i = 0; i < 10; ++i)
        nc.enqueue("SaveMoc", &objA);
    nc.enqueue("SaveMoc", &objB);
    EXPECT_EQ(a, 0) << "an idle post waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The callbacks hold references to this test's locals and the centre outlives them, so a later
    // "SaveMoc" post would write to dead variables.
    nc.removeObserver(t1);
    nc.removeObserver(t2);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled)
{
    auto& nc = NotificationCenter::defaultCenter();
    int calls = 0;
    // Declared before the first observer so its callback can capture it by reference; the real
    // token is filled in afterwards, but before the post reads it.
    NotificationCenter::Token second = 0;
    // The test relies on observers being called in the order they were added: this one has to run
    // first to remove the other before its turn.
    auto first = nc.addObserver("X", nullptr, [&](const Notification&) { nc.removeObserver(second); });
    second = nc.addObserver("X", nullptr, [&](const Notification&) { ++calls; });
    nc.post("X");
    EXPECT_EQ(calls, 0);
    nc.removeObserver(first);
}

TEST(UserDefaults, RegisterKeepsExistingValues)
{
    TestSupport::useFreshDefaults();
    auto& d = UserDefaults::standard();
    d.setInteger("cdFontSize", 14);
    // The stored 14 wins over the registered 11; the two keys with no value of their own answer
    // with the registered one, and the "#e0e0f0" text is read back as a colour.
    d.registerDefaults({{"cdFontSize", 11}, {"loggingOn", false}, {"panelsBgColour", "#e0e0f0"}});
    EXPECT_EQ(d.integerForKey("cdFontSize"), 14);
    EXPECT_FALSE(d.boolForKey("loggingOn"));
    EXPECT_EQ(d.colorForKey("panelsBgColour"), QColor(0xe0, 0xe0, 0xf0));
}

TEST(FTLog, SilentUnlessEnabled)
{
    TestSupport::useFreshDefaults();
    FTLogSetSink(TestSupport::captureLog);
    FTLog("quiet");
    EXPECT_TRUE(TestSupport::capturedLog().isEmpty());
    UserDefaults::standard().setBool("loggingOn", true);
    FTLog("heard");
    // Either condition is enough to log: "heard" passes because of the setting, "development"
    // because of this flag with the setting turned off again.
    gDevelopmentVersion = true;
    UserDefaults::standard().setBool("loggingOn", false);
    FTLog("development");
    // The flag is a global, so leaving it set would make later tests log whatever their defaults
    // say.
    gDevelopmentVersion = false;
    EXPECT_EQ(TestSupport::capturedLog(), QStringList({"heard", "development"}));
    FTLogSetSink(nullptr);
}

namespace {
// Kept at namespace scope because the switch is a plain function that cannot carry captured state.
QList<HugePageScope::Reach> g_hugePages;
void recordHugePages(HugePageScope::Reach reach) { g_hugePages << reach; }
}

// Scopes overlap on the decoding threads: the pages are asked for by the first and given back by the last, and a
// switch installed meanwhile takes over the state.
TEST(HugePageScope, TheFirstScopeTurnsThePagesOnAndTheLastOff)
{
    using R = HugePageScope::Reach;
    g_hugePages.clear();
    const HugePageScope::Switch real = HugePageScope::installSwitch(recordHugePages);
    // Held by pointer so that it can end before the scope opened after it, which nested blocks
    // alone would not allow.
    auto first = std::make_unique<HugePageScope>();
    {
        const HugePageScope second;
        first.reset();
        EXPECT_TRUE(HugePageScope::active());
        // Swapping while a scope lives sends None to the outgoing switch and the current reach to
        // the incoming one. Both are the same recorder here, which gives the middle pair of the
        // expected list: on by first, off and on by the swap, off by second.
        EXPECT_EQ(HugePageScope::installSwitch(recordHugePages), &recordHugePages);
    }
    EXPECT_FALSE(HugePageScope::active());
    // No scope is alive now, so handing back the real switch adds nothing to the record.
    HugePageScope::installSwitch(real);
    EXPECT_EQ(g_hugePages, QList<R>({ R::LargeBlocks, R::None, R::LargeBlocks, R::None }));
}

// An import (all memory) running beside a large decode (large blocks): the wider reach holds while either lives,
// and the decode's pages stay on after the import ends.
TEST(HugePageScope, TheWiderReachHoldsWhileItsScopeLives)
{
    using R = HugePageScope::Reach;
    g_hugePages.clear();
    const HugePageScope::Switch real = HugePageScope::installSwitch(recordHugePages);
    {
        const HugePageScope decode;
        auto import = std::make_unique<HugePageScope>(R::AllMemory);
        EXPECT_EQ(HugePageScope::reach(), R::AllMemory);
        {
            // A narrower scope coming and going under a wider one changes nothing, so it leaves no
            // entry: the four recorded calls come from decode starting, import starting, import
            // ending and decode ending.
            const HugePageScope anotherDecode;
            EXPECT_EQ(HugePageScope::reach(), R::AllMemory);
        }
        import.reset();
        EXPECT_EQ(HugePageScope::reach(), R::LargeBlocks);
    }
    EXPECT_EQ(HugePageScope::reach(), R::None);
    HugePageScope::installSwitch(real);
    EXPECT_EQ(g_hugePages, QList<R>({ R::LargeBlocks, R::AllMemory, R::LargeBlocks, R::None }));
}

TEST(Localizer, ParsesTheStringsSyntax)
{
    QString error;
    auto t = Localizer::parse("/* c */\n\"a\" = \"A \\\"q\\\"\";\n// x\n\"b\"=\"line\\nnext\";", &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(t.value("a"), "A \"q\"");
    EXPECT_EQ(t.value("b"), "line\nnext");
    Localizer::parse("\"a\" = \"A\"\n\"b\" = \"B\";", &error);
    EXPECT_TRUE(error.startsWith("line 2")) << error.toStdString();
}

// Escapes at either end of a text, alone or side by side, and texts over several lines.
TEST(Localizer, EscapesAnywhereInATextReadAsWritten)
{
    // Most sources are raw strings, so the parser receives the backslashes themselves. An escape
    // with no meaning of its own drops its backslash: \q reads as q.
    const struct {
        const char* source;
        QString key, text;
    } cases[] = {
        { R"("k" = "";)", "k", "" },
        { R"("k" = "\\";)", "k", "\\" },
        { R"("k" = "\tA\r\n";)", "k", "\tA\r\n" },
        { R"("k" = "end\"";)", "k", "end\"" },
        { R"("\"k" = "x";)", "\"k", "x" },
        { R"("k" = "\q\\\"";)", "k", "q\\\"" },
        { "\"k\" = \"two\nlines\";", "k", "two\nlines" },
    };
    for (const auto& c : cases) {
        QString error;
        const auto t = Localizer::parse(QString::fromUtf8(c.source), &error);
        EXPECT_TRUE(error.isEmpty()) << c.source << ": " << error.toStdString();
        // Checked apart from the value, because a key that was not parsed would also read as empty
        // and let the first case pass.
        EXPECT_TRUE(t.contains(c.key)) << c.source;
        EXPECT_EQ(t.value(c.key), c.text) << c.source;
    }
    QString error;
    Localizer::parse("\"a\" = \"x\ny\";\n\"b\" = \"B\"", &error);
    EXPECT_TRUE(error.startsWith("line 3")) << error.toStdString();
    // The escaped quote does not close the text, which then runs on through the semicolon to the
    // end of the input.
    Localizer::parse(R"("a" = "never closed\";)", &error);
    EXPECT_FALSE(error.isEmpty());
}

TEST(Localizer, MissingKeyAnswersTheKey)
{
    EXPECT_EQ(LocalizedString("MaleShort"), "M");
    EXPECT_EQ(LocalizedString("NoSuchKeyAnywhere"), "NoSuchKeyAnywhere");
}

// Every key the code asks for has its English text: scans the sources for LocalizedString("...") and
// LocalizedHelpString("...") (and the keys of counting texts, Counted::text(n, "..."), and the three keys of
// RelationshipWords::byGenderKey(person, "...", "...", "...")) and looks each key up in the shipped tables.
TEST(Localizer, EveryKeyUsedInTheCodeHasText)
{
    QStringList missing;
    // Group 1 is filled for the help variant alone and so picks the table; group 2 is the key,
    // where a backslash takes the next character with it so that an escaped quote does not end the
    // match. Keys that are not written as literals are not matched.
    const QRegularExpression re(
        R"re((?:Localized(Help)?String\(\s*|Counted::text\([^,;]+,\s*)(?:QStringLiteral\()?"((?:[^"\\]|\\.)*)")re");
    QDirIterator it(TestSupport::sourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression byGender(R"re(byGenderKey\([^,;]+,\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)"\))re");
    QSet<QString> seen;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();) {
            auto match = m.next();
            QString key = match.captured(2);
            // The match is C++ source text, so its escapes become the characters they stand for
            // before the lookup.
            key.replace("\\\"", "\"").replace("\\n", "\n").replace("\\\\", "\\");
            const bool help = !match.captured(1).isEmpty();
            const QString table = help ? "Localizable.Help" : "Localizable";
            // The table name is part of the entry, since the same key may be needed in both
            // tables.
            if (seen.contains(table + key))
                continue;
            seen.insert(table + key);
            if (!Localizer::shared().hasKey(key, table))
                missing << QStringLiteral("%1: \"%2\" (%3)").arg(table, key, it.fileName());
        }
        for (auto m = byGender.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            for (int i = 1; i <= 3; ++i)
                if (!Localizer::shared().hasKey(match.captured(i), "Localizable"))
                    missing << QStringLiteral("Localizable: \"%1\" (%2)").arg(match.captured(i), it.fileName());
        }
    }
    // Failures are gathered and reported together, so one run lists the missing keys with the file
    // they were found in.
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

TEST(ScriptedPrompts, RecordsAndAnswersInOrder)
{
    ScriptedPrompts p;
    p.answer(1);
    EXPECT_EQ(p.choose("Close?", {}, {"Close & Quit", "Close", "Cancel"}), 1);
    // With the one queued answer used up, a question gets 0, its first button.
    EXPECT_EQ(p.choose("Again?", {}, {"Yes", "No"}), 0);
    p.message("Hello");
    // Questions and messages go into one list in call order. This has to be an ASSERT, as the next
    // line indexes the third record.
    ASSERT_EQ(p.records.size(), 3);
    EXPECT_EQ(p.records[2].kind, ScriptedPrompts::Message);
}

// The pages are made while the thread goes on writing there: every page is in memory afterwards, and what was
// written before or meanwhile is kept.
TEST(PagesAhead, MakesEveryPageAndKeepsWhatTheThreadWrote)
{
    constexpr std::size_t kBytes = 8 * 1024 * 1024;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Fresh anonymous memory reads as zero and normally gets its pages on first touch, so pages
    // found later must have been made by the code under test or by the few writes here.
    void* mapped = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    // Static so that the lambda below can use it without a capture.
    static PagesAhead::Range g_range;
    g_range = {mapped, kBytes};
    auto* bytes = static_cast<unsigned char*>(mapped);
    bytes[0] = 0x5a;
    const PagesAhead::Reserve real = PagesAhead::installReserve([](std::size_t n) {
        return PagesAhead::Range{g_range.start, std::min(n, g_range.bytes)};
    });
    {
        // The block ends this object before mincore looks, so the making of pages has to be
        // finished by the time it is destroyed.
        const PagesAhead ahead(kBytes);
        EXPECT_EQ(ahead.start(), mapped);
        // Writes into the far half while pages may still be in the making. With 4096-byte pages
        // the step is 256 KiB, so 16 pages are touched out of 2048.
        for (std::size_t at = kBytes / 2; at < kBytes; at += 64 * page)
            bytes[at + 1] = 0xa5;
    }
    // Put back before the first ASSERT that follows, which could leave the test early with the
    // hook still installed.
    PagesAhead::installReserve(real);
    // mincore fills one byte per page, and its lowest bit says whether the page is in memory.
    std::vector<unsigned char> resident(kBytes / page);
    ASSERT_EQ(mincore(mapped, kBytes, resident.data()), 0);
    std::size_t made = 0;
    for (unsigned char r : resident)
        made += r & 1;
    EXPECT_EQ(made, resident.size());
    EXPECT_EQ(bytes[0], 0x5a);
    for (std::size_t at = kBytes / 2; at < kBytes; at += 64 * page)
        ASSERT_EQ(bytes[at + 1], 0xa5) << at;
    // A byte nobody wrote is still zero, so making the page left no mark on its contents.
    EXPECT_EQ(bytes[1], 0);
    munmap(mapped, kBytes);
}

// The program's allocator sets the memory aside for the thread that asked: that thread's next small blocks lie in
// it, and nowhere else, so the pages made are the ones it fills.
TEST(PagesAhead, TheThreadsNextBlocksLieInTheMemorySetAside)
{
    std::size_t inside = 0;
    std::size_t blocks = 0;
    bool reserved = false;
    // A thread of its own keeps the test thread's allocations out of the count; join comes before
    // the captured results are read.
    std::thread([&] {
        constexpr std::size_t kBytes = 4 * 1024 * 1024;
        const PagesAhead ahead(kBytes);
        reserved = ahead.bytes() == kBytes;
        if (!reserved)
            return;
        const auto* from = static_cast<const char*>(ahead.start());
        std::vector<std::unique_ptr<char[]>> made;
        // Sized up front so that the vector does not allocate again between the blocks being
        // counted.
        made.reserve(2000);
        for (int i = 0; i < 2000; ++i) {
            // Sizes run from 100 to 1000 bytes in steps of 150, about 1.1 MB in total, which
            // leaves ample room within the 4 MiB.
            made.push_back(std::make_unique<char[]>(100 + (i % 7) * 150));
            const char* p = made.back().get();
            inside += (p >= from && p < from + kBytes) ? 1 : 0;
        }
        blocks = made.size();
    }).join();
    if (!reserved)
        GTEST_SKIP() << "this build's allocator sets no memory aside";
    EXPECT_EQ(inside, blocks);
}
