// The rows of docs/one-way.md whose way is a Qt, SQLite or C library function are held here by what the built objects
// call, not by how the source spells it: a message box declared on the stack, a wait hidden in a helper or a file
// copied through a pointer all leave the same undefined symbol in their object. `nm` lists the symbols each object
// of the build needs from elsewhere; each banned one may appear only in the objects of its home. The planted objects
// (tests/planted-symbols, built but linked into nothing) hold each banned symbol once, so that a rule that stops
// seeing its symbol fails there.
#include "CompiledUnits.h"
#include "TestSupport.h"
#include "UnitResults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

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
// Where the one-way check keeps what each unit read, when the build has it (cmake/OneWay.cmake).
#ifdef KINLOOM_ONEWAY_DIR
const QString kOneWayDir = QStringLiteral(KINLOOM_ONEWAY_DIR);
#else
const QString kOneWayDir;
#endif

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

// The headers each object was last built from, as the build recorded them (ninja's log of dependencies).
QHash<QString, QStringList> recordedHeaders(const QString& build)
{
    QHash<QString, QStringList> headers;
    QProcess ninja;
    ninja.setWorkingDirectory(build);
    ninja.start(QStringLiteral(KINLOOM_MAKE_PROGRAM), {QStringLiteral("-t"), QStringLiteral("deps")});
    if (!ninja.waitForFinished(-1) || ninja.exitCode() != 0)
        return headers;
    QString object;
    for (const QByteArray& raw : ninja.readAllStandardOutput().split('\n')) {
        if (raw.isEmpty())
            continue;
        if (raw.startsWith(' ')) {
            if (!object.isEmpty())
                headers[object] << QDir::cleanPath(QDir(build).absoluteFilePath(QString::fromUtf8(raw.trimmed())));
        } else {
            const qsizetype colon = raw.indexOf(": #deps");
            object = colon < 0 ? QString() : QDir::cleanPath(QDir(build).absoluteFilePath(QString::fromUtf8(raw.left(colon))));
        }
    }
    return headers;
}

// What is known of the build's files while its objects are judged, each file asked once: the digests of their texts,
// their times, and ninja's record of each object's headers (read only for an object without a kept result).
struct Known {
    explicit Known(const QString& build)
        : build(build)
    {
    }
    QDateTime timeOf(const QString& path)
    {
        auto it = times.find(path);
        if (it == times.end())
            it = times.insert(path, QFileInfo(path).lastModified());
        return *it;
    }
    const QStringList& recordedOf(const QString& object)
    {
        if (!recorded)
            recorded = recordedHeaders(build);
        static const QStringList none;
        const auto it = recorded->constFind(object);
        return it == recorded->cend() ? none : *it;
    }
    QString build;
    UnitResults::Digests digests;
    QHash<QString, QDateTime> times;
    std::optional<QHash<QString, QStringList>> recorded;
};

// The time of a file to the nanosecond, as the one-way check records an object's; -1 where it is missing.
qint64 nanosecondsOf(const QString& path)
{
    struct stat s { };
    return ::stat(QFile::encodeName(path).constData(), &s) != 0
        ? -1
        : qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// Whether an object is what its unit compiles to now. Its unit's result that the one-way check kept (UnitResults)
// names every file the unit read with the digest of its text: the object is true of its unit when that result is still
// true of them and either the check found the object newer than each file as it read them (and the object is the one
// it found), or the object is newer than each now. Without a kept result, the object must be newer than its source and
// the headers the build recorded. (A file put back with its old time is told by its text; a build that did not run,
// by the times; a file only written again with the same text, as a checkout back and forth leaves it, is the text the
// object was made of.)
bool isCurrent(const CompiledUnits::Unit& unit, const QString& root, const QString& oneWay, Known& known)
{
    const QDateTime made = QFileInfo(unit.object).lastModified();
    QStringList files;
    QFile kept(UnitResults::keptPath(oneWay, unit.key()));
    UnitResults::Result result;
    if (kept.open(QIODevice::ReadOnly) && UnitResults::parse(kept.readAll(), &result)) {
        // Whichever check wrote it, the files it names are those the unit read.
        if (!UnitResults::isFresh(result, unit, result.check, known.digests))
            return false;
        if (result.objectTime >= 0 && result.objectTime == nanosecondsOf(unit.object))
            return true;
        for (const auto& file : std::as_const(result.files))
            files << file.second;
    } else {
        files = QStringList { root + QLatin1Char('/') + unit.source } + known.recordedOf(unit.object);
    }
    return std::all_of(files.cbegin(), files.cend(), [&](const QString& f) { return known.timeOf(f) <= made; });
}

// Runs each command in `folder`, as many at once as the machine has cores, its standard output into `outputs` where
// given, and hands each finished process to `done` with the command's index.
void runAll(const QList<QStringList>& commands, const QString& folder, const QStringList& outputs,
    const std::function<void(qsizetype, QProcess&)>& done)
{
    const qsizetype lanes = std::max(1, QThread::idealThreadCount());
    std::deque<std::pair<qsizetype, std::unique_ptr<QProcess>>> running;
    for (qsizetype next = 0; next < commands.size() || !running.empty();) {
        while (next < commands.size() && qsizetype(running.size()) < lanes) {
            auto p = std::make_unique<QProcess>();
            p->setWorkingDirectory(folder);
            if (!outputs.isEmpty())
                p->setStandardOutputFile(outputs[next]);
            p->start(commands[next].first(), commands[next].mid(1));
            running.emplace_back(next++, std::move(p));
        }
        // Each is waited for in turn, which keeps every lane busy enough: none writes more than its error to a pipe.
        running.front().second->waitForFinished(-1);
        done(running.front().first, *running.front().second);
        running.pop_front();
    }
}

// Every object the build compiles now from the trees given, by its source, each with the undefined symbols it needs,
// demangled. The objects come from the build's own compile commands, never from a look through its folder: an object
// left by a file since deleted or reverted is no part of the program. An object that is no longer what its unit
// compiles to (isCurrent) is never read: the unit is compiled again, with its own command, into a temporary folder.
// An object not made (its target not built) needs nothing yet. Each object is read once, the units compiled again and
// the objects read as many at once as the machine has cores.
QHash<QString, QStringList> undefinedSymbols(const QStringList& trees, const QString& build = kBuild,
    const QString& root = QStringLiteral(KINLOOM_SOURCE_DIR), const QString& oneWay = kOneWayDir)
{
    QString error;
    const QList<CompiledUnits::Unit> units = CompiledUnits::read(build, root, &error);
    EXPECT_FALSE(units.isEmpty()) << error.toStdString();
    Known known(build);
    QTemporaryDir again;
    EXPECT_TRUE(again.isValid());
    QHash<QString, QString> sourceOf;
    QStringList objects;
    QList<QStringList> compiles;
    QStringList compiled; // the source of each
    for (const CompiledUnits::Unit& unit : units) {
        if (!trees.contains(unit.source.section(QLatin1Char('/'), 0, 0)) || !QFileInfo::exists(unit.object))
            continue;
        QString object = unit.object;
        if (!isCurrent(unit, root, oneWay, known)) {
            object = again.filePath(QString::number(objects.size()) + QStringLiteral(".o"));
            QStringList arguments = unit.arguments;
            const qsizetype out = arguments.indexOf(QLatin1String("-o"));
            EXPECT_GE(out, 0) << unit.source.toStdString();
            if (out < 0 || out + 1 >= arguments.size())
                continue;
            arguments[out + 1] = object;
            compiles << arguments;
            compiled << unit.source;
        }
        objects << object;
        sourceOf.insert(object, unit.source);
    }
    runAll(compiles, build, {}, [&](qsizetype i, QProcess& compiler) {
        EXPECT_TRUE(compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0)
            << compiled[i].toStdString()
            << " could not be compiled again: " << compiler.readAllStandardError().left(4000).toStdString();
    });
    objects.sort();
    // A batch for each lane (a few hundred objects at most keep the command line short).
    const qsizetype lanes = std::max(1, QThread::idealThreadCount());
    const qsizetype size = std::clamp<qsizetype>((objects.size() + lanes - 1) / lanes, 1, 200);
    QList<QStringList> lists;
    QStringList outputs;
    for (qsizetype from = 0; from < objects.size(); from += size) {
        lists << QStringList { "nm", "-C", "--undefined-only", "-A" } + objects.mid(from, size);
        outputs << again.filePath(QStringLiteral("nm-%1.txt").arg(outputs.size()));
    }
    QHash<QString, QStringList> symbols;
    runAll(lists, build, outputs, [&](qsizetype i, QProcess& nm) {
        EXPECT_TRUE(nm.exitStatus() == QProcess::NormalExit && nm.exitCode() == 0)
            << nm.readAllStandardError().toStdString();
        // "path/to/object.o:                 U symbol(args)"
        for (const QByteArray& raw : TestSupport::readFile(outputs[i]).split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const qsizetype colon = line.indexOf(QLatin1String(".o:"));
            if (colon < 0)
                continue;
            QString symbol = line.mid(colon + 3).trimmed();
            if (!symbol.startsWith(QLatin1String("U ")))
                continue;
            symbols[sourceOf.value(line.left(colon + 2))] << symbol.mid(2).trimmed();
        }
    });
    symbols.remove(QString());
    return symbols;
}

struct Breach {
    QString source;
    QString symbol;
    QString row;
};

// What the objects of the trees given need that only a rule's home may need.
QList<Breach> breaches(const QStringList& trees, const QHash<QString, QStringList>& symbols)
{
    QList<Breach> found;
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
    for (const Breach& b : breaches({"src", "tests"}, undefinedSymbols({"src", "tests"})))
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
    for (const Breach& b : breaches({"tests"}, undefinedSymbols({"tests"})))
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
    const auto found = breaches({"src"}, undefinedSymbols({"src"}));
    QFile::remove(stale);
    for (const Breach& b : found)
        EXPECT_FALSE(b.source.contains(QLatin1String("DeletedSince"))) << listed({b}).toStdString();
}

TEST(OneWayBySymbol, AnObjectNoLongerTrueOfItsSourceIsCompiledAgain)
{
#ifndef KINLOOM_ONEWAY_CHECK
    GTEST_SKIP() << "the one-way check, which keeps what each unit read, is left out of this build (cmake/OneWay.cmake)";
#else
    // A checkout of one unit: its object compiled and its result kept by the one-way check, then its source written
    // again with its old time, as a file put back from elsewhere keeps it, so that a build sees nothing to do. The
    // object is no longer what the unit compiles to: the check compiles the unit again and reads what it needs now.
    QString error;
    const QList<CompiledUnits::Unit> units = CompiledUnits::read(kBuild, QStringLiteral(KINLOOM_SOURCE_DIR), &error);
    const auto model = std::find_if(units.begin(), units.end(), [](const CompiledUnits::Unit& u) {
        return u.source == QLatin1String("tests/planted-symbols/StackMessageBox.cpp");
    });
    ASSERT_NE(model, units.end()) << error.toStdString();
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const CompiledUnits::OneUnit unit = CompiledUnits::checkoutOfOneUnit(
        top.path(), *model, QStringLiteral(KINLOOM_SOURCE_DIR), "#include <QWidget>\nvoid tell(QWidget*) {}\n");
    ASSERT_TRUE(unit.error.isEmpty()) << unit.error.toStdString();
    const QString& root = unit.root;
    const QString& build = unit.build;
    const QString& source = unit.source;
    const QStringList& arguments = unit.arguments;
    QProcess compiler;
    compiler.setWorkingDirectory(build);
    compiler.start(arguments.first(), arguments.mid(1));
    ASSERT_TRUE(compiler.waitForFinished(-1) && compiler.exitCode() == 0) << compiler.readAllStandardError().toStdString();
    const QString oneWay = build + QStringLiteral("/oneway");
    const QString kept = UnitResults::keptPath(oneWay, QStringLiteral("src/reports/Kept.cpp"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).path()));
    ASSERT_EQ(QProcess::execute(QStringLiteral(KINLOOM_ONEWAY_CHECK), {"unit", "--build", build, "--root", root, "--out", kept, source}), 0);
    const auto needsAMessageBox = [&] {
        const QStringList needed = undefinedSymbols({"src"}, build, root, oneWay).value(QStringLiteral("src/reports/Kept.cpp"));
        return std::any_of(needed.begin(), needed.end(), [](const QString& s) { return s.startsWith(QLatin1String("QMessageBox::")); });
    };
    EXPECT_FALSE(needsAMessageBox());

    const QDateTime written = QFileInfo(source).lastModified();
    TestSupport::writeFile(source, "#include <QMessageBox>\nvoid tell(QWidget* w) { QMessageBox::information(w, {}, {}); }\n");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(needsAMessageBox());
#endif
}
