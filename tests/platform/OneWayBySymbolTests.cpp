// The rows of docs/one-way.md whose way is a Qt, SQLite or C library function are held here by what the built objects
// call, not by how the source spells it: a message box declared on the stack, a wait hidden in a helper or a file
// copied through a pointer all leave the same undefined symbol in their object. `nm` lists the symbols each object
// of the build needs from elsewhere; each banned one may appear only in the objects of its home. The planted objects
// (tests/planted-symbols, built but linked into nothing) hold each banned symbol once, so that a rule that stops
// seeing its symbol fails there.
#include "CompiledUnits.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct SymbolRule {
    QString row; // the task, as docs/one-way.md names it
    QRegularExpression symbol; // a demangled undefined symbol
    QStringList homes; // the sources (relative to the checkout) whose objects may need it
    QString why; // what the home is
    // The trees whose objects the rule holds. Tests copy their fixtures, read a database raw as an oracle of what the
    // store wrote, and look at real message boxes; only their waits are held.
    QStringList trees = {QStringLiteral("src")};
};

const QString kBuild = QStringLiteral(KINLOOM_BINARY_DIR);

QRegularExpression re(const char* pattern) { return QRegularExpression(QString::fromLatin1(pattern)); }

const QList<SymbolRule>& rules()
{
    static const QList<SymbolRule> all {
        {"Alerts and questions", re(R"(^(QMessageBox|QInputDialog|QErrorMessage)::)"),
            {"src/platform/ui/QtPrompts.cpp"}, "only the program's prompts show a message box"},
        {"A file the user keeps", re(R"(^(QFile::(copy|link|symLink)|QSaveFile::|fopen(64)?$|freopen(64)?$))"),
            {"src/platform/WholeFile.cpp"}, "only the whole-file writer copies, links or opens a file to write"},
        {"Saving a store", re(R"(^sqlite3_(step|exec|blob_\w+|backup_\w+)$)"),
            {"src/platform/store/SqliteStatement.cpp", "src/platform/store/SqliteDatabase.cpp",
                "src/platform/store/StoreFile.cpp"},
            "only the store's statement, database and file classes run SQL, read blobs or copy a database"},
        {"A wait on the clock", re(R"(^(QEventLoop::exec|QTest::qSleep|QTest::qWait|QThread::(msleep|usleep|sleep)|usleep$|nanosleep$|sleep$|std::this_thread::__sleep_for|clock_nanosleep$))"),
            {"src/platform/ui/QtPrompts.cpp", "tests/support/TestSupport.cpp"},
            "a question's own loop runs in the prompts; a test waits only in waitUntil",
            {"src", "tests"}},
    };
    return all;
}

// Every object the build compiles now from the trees given, by its source, each with the undefined symbols it needs,
// demangled. The objects come from the build's own compile commands, never from a look through its folder: an object
// left by a file since deleted or reverted is no part of the program. An object not made (its target not built)
// needs nothing yet.
QHash<QString, QStringList> undefinedSymbols(const QStringList& trees)
{
    QString error;
    const QList<CompiledUnits::Unit> units = CompiledUnits::read(kBuild, QStringLiteral(KINLOOM_SOURCE_DIR), &error);
    EXPECT_FALSE(units.isEmpty()) << error.toStdString();
    QHash<QString, QString> sourceOf;
    QStringList objects;
    for (const CompiledUnits::Unit& unit : units)
        if (trees.contains(unit.source.section(QLatin1Char('/'), 0, 0)) && QFileInfo::exists(unit.object)) {
            objects << unit.object;
            sourceOf.insert(unit.object, unit.source);
        }
    objects.sort();
    QHash<QString, QStringList> symbols;
    // A few hundred objects a call keeps the command line short.
    for (qsizetype from = 0; from < objects.size(); from += 200) {
        const QStringList batch = objects.mid(from, 200);
        QProcess nm;
        nm.start(QStringLiteral("nm"), QStringList {"-C", "--undefined-only", "-A"} + batch);
        EXPECT_TRUE(nm.waitForFinished(-1)) << "nm did not finish";
        EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
        // "path/to/object.o:                 U symbol(args)"
        for (const QByteArray& raw : nm.readAllStandardOutput().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const qsizetype colon = line.indexOf(QLatin1String(".o:"));
            if (colon < 0)
                continue;
            QString symbol = line.mid(colon + 3).trimmed();
            if (!symbol.startsWith(QLatin1String("U ")))
                continue;
            symbols[sourceOf.value(line.left(colon + 2))] << symbol.mid(2).trimmed();
        }
    }
    symbols.remove(QString());
    return symbols;
}

struct Breach {
    QString source;
    QString symbol;
    QString row;
};

// What the objects of the trees given need that only a rule's home may need.
QList<Breach> breaches(const QStringList& trees)
{
    QList<Breach> found;
    const auto symbols = undefinedSymbols(trees);
    for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
        const QString& source = it.key();
        for (const QString& symbol : it.value())
            for (const SymbolRule& rule : rules())
                if (rule.symbol.match(symbol).hasMatch() && !rule.homes.contains(source)
                    && (rule.trees.contains(source.section(QLatin1Char('/'), 0, 0))
                        || source.startsWith(QLatin1String("tests/planted-symbols/"))))
                    found << Breach {source, symbol, rule.row};
    }
    return found;
}

QString listed(const QList<Breach>& list)
{
    QString text;
    for (const Breach& b : list)
        text += QStringLiteral("\n  %1 needs %2 (%3)").arg(b.source, b.symbol, b.row);
    return text;
}

}

TEST(OneWayBySymbol, EveryBannedSymbolIsNeededOnlyByItsHome)
{
    QList<Breach> found;
    // The benchmarks are left out: a sampler of memory reads on the clock by what it is, and what they copy is
    // their own temporary folder's.
    // The planted trees are second ways on purpose, this check's and the others'.
    for (const Breach& b : breaches({"src", "tests"}))
        if (!b.source.startsWith(QLatin1String("tests/planted-")))
            found << b;
    EXPECT_TRUE(found.isEmpty()) << listed(found).toStdString();
}

TEST(OneWayBySymbol, EachRuleHasItsHomeAndSeesEachPlant)
{
    // Each home is a file of the checkout, so that a home moved away does not leave its rule open.
    for (const SymbolRule& rule : rules())
        for (const QString& home : rule.homes)
            EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KINLOOM_SOURCE_DIR "/") + home))
                << rule.row.toStdString() << ": " << home.toStdString();

    // Each plant is a second way written as the source search cannot see it; each must be caught by its row.
    const QHash<QString, QString> planted {
        {"tests/planted-symbols/StackMessageBox.cpp", "Alerts and questions"},
        {"tests/planted-symbols/AskForText.cpp", "Alerts and questions"},
        {"tests/planted-symbols/CopyThroughAPointer.cpp", "A file the user keeps"},
        {"tests/planted-symbols/SaveFileByAlias.cpp", "A file the user keeps"},
        {"tests/planted-symbols/StepOutsideTheStore.cpp", "Saving a store"},
        {"tests/planted-symbols/BlobOutsideTheStore.cpp", "Saving a store"},
        {"tests/planted-symbols/LoopQuitByATimer.cpp", "A wait on the clock"},
        {"tests/planted-symbols/SleepInATest.cpp", "A wait on the clock"},
        {"tests/planted-symbols/ThreadNap.cpp", "A wait on the clock"},
    };
    QHash<QString, QStringList> caught;
    for (const Breach& b : breaches({"tests"}))
        if (b.source.startsWith(QLatin1String("tests/planted-symbols/")))
            caught[b.source] << b.row;
    for (auto it = planted.cbegin(); it != planted.cend(); ++it)
        EXPECT_TRUE(caught.value(it.key()).contains(it.value()))
            << it.key().toStdString() << " was not caught as " << it.value().toStdString();
    EXPECT_EQ(caught.size(), planted.size()) << "a plant caught that the table does not list";
}

TEST(OneWayBySymbol, AnObjectTheBuildNoLongerMakesIsNotRead)
{
    // A file deleted or reverted leaves its object in the build folder until a clean build; the check reads only
    // what the build compiles now, so such an object neither fails it nor stands in for a source.
    QString error;
    const QList<CompiledUnits::Unit> units = CompiledUnits::read(kBuild, QStringLiteral(KINLOOM_SOURCE_DIR), &error);
    const auto planted = std::find_if(units.begin(), units.end(), [](const CompiledUnits::Unit& u) {
        return u.source == QLatin1String("tests/planted-symbols/StepOutsideTheStore.cpp");
    });
    ASSERT_NE(planted, units.end()) << error.toStdString();
    ASSERT_TRUE(QFileInfo::exists(planted->object)) << planted->object.toStdString();
    const QString stale = kBuild + QStringLiteral("/src/CMakeFiles/kinloom_reports.dir/reports/DeletedSince.cpp.o");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stale).path()));
    QFile::remove(stale);
    ASSERT_TRUE(QFile::copy(planted->object, stale));
    const auto found = breaches({"src"});
    QFile::remove(stale);
    for (const Breach& b : found)
        EXPECT_FALSE(b.source.contains(QLatin1String("DeletedSince"))) << listed({b}).toStdString();
}
