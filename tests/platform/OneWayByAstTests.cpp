// The rows of docs/one-way.md that neither a spelling nor an object's symbols can hold are held here by what the
// compiler resolved. The build reads each unit it compiles with clang's own libraries (kinloom-oneway-check,
// tests/oneway, one step of the build for each unit: cmake/OneWay.cmake) and keeps what each rule found; these tests
// gather what it kept, read again any unit whose kept result is no longer true of its files, and fail, naming the
// file and line, where a rule's second way is written outside its home. A rule says what a second way does (a file
// opened with a mode that may write, a file stream built, two names compared in changed case), and follows a value
// through the variables, fields, parameters, lambdas and helpers of the unit that carry it. The planted tree
// (tests/planted-ast, compiled but linked into nothing; each file placed as the tree it stands for) holds second ways
// that neither other check sees, so that a rule that stops seeing one fails there.
#include "CompiledUnits.h"
#include "TestSupport.h"
#include "UnitResults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <tuple>

namespace {

const QString kRoot = QDir::cleanPath(QStringLiteral(KINLOOM_SOURCE_DIR));
const QString kBuild = QDir::cleanPath(QStringLiteral(KINLOOM_BINARY_DIR));
const QString kOneWay = QDir::cleanPath(QStringLiteral(KINLOOM_ONEWAY_DIR));
const QString kCheck = QStringLiteral(KINLOOM_ONEWAY_CHECK);
const QString kPlanted = QStringLiteral("tests/planted-ast/");

// A place allowed to hold a second way: its rule, the file (relative to the checkout) and a text of its line, with the
// reason.
struct Allowed {
    QString rule;
    QString file;
    QString text;
    QString reason;
};

const QList<Allowed>& allowed()
{
    static const QList<Allowed> all {
        {"file-written", "src/platform/store/ObjectContext_Open.cpp", "QIODevice::NewOnly",
            "a new store claims its file, empty, before SQLite fills it: inside WholeFile's temporary name where a "
            "database file is made, and only ever a file that was not there"},
        {"file-written", "src/publishing/PublishAsHtml_Index.cpp", "QIODevice::Truncate",
            "the people list of the web pages' working folder, which WholeFile makes whole as a folder"},
        {"file-written", "src/publishing/HtmlFileWriter.cpp", "QIODevice::Truncate",
            "a file of the web pages' working folder, which WholeFile makes whole as a folder"},
        {"sqlite", "src/shell/ui/AboutBox.cpp", "sqlite3_libversion()",
            "the About box names the SQLite library the program runs on: the library's version, no database"},
        {"undo-forgotten", "src/model/FTMoc.cpp", "setUndoManager(",
            "a new context is given its undo manager as it is made, before anything is recorded to forget"},
        {"clock-wait", "tests/model/FTMocOpenTests.cpp", "openedChanged.wait_until(",
            "another program holds the file until a time on the clock, longer or shorter than SQLite's own wait for a "
            "busy file: that time is what the test is about, and the open ending wakes it at once"},
    };
    return all;
}

struct Rule {
    QString id;
    QString row; // the task, as docs/one-way.md names it
    QStringList homes;
};

// The rules as the check holds them (its own table: kinloom-oneway-check rules).
const QList<Rule>& rules()
{
    static const QList<Rule> all = [] {
        QList<Rule> list;
        QProcess check;
        check.start(kCheck, {QStringLiteral("rules")});
        check.waitForFinished(-1);
        for (const QByteArray& raw : check.readAllStandardOutput().split('\n')) {
            const QStringList fields = QString::fromUtf8(raw).split(QLatin1Char('\t'));
            if (fields.size() == 3)
                list << Rule {fields[0], fields[1], fields[2].split(QLatin1Char(','), Qt::SkipEmptyParts)};
        }
        return list;
    }();
    return all;
}

struct Hit {
    QString file; // relative to the checkout
    int line = 0;
    QString rule; // its id
    QString text;
};

std::string describe(const QList<Hit>& hits)
{
    QHash<QString, QString> rows;
    for (const Rule& r : rules())
        rows.insert(r.id, r.row);
    QString out;
    for (const Hit& h : hits)
        out += QStringLiteral("%1:%2: a second way for \"%3\": %4\n").arg(h.file).arg(h.line).arg(rows.value(h.rule), h.text);
    return out.toStdString();
}

struct Analysis {
    QList<Hit> hits;
    QStringList errors;
    int units = 0;
    UnitResults::Reading reading;
};

// Every place where a rule matches in the units whose source `wanted` accepts (the rules' homes and trees are the
// check's own; allowed places are judged by the caller), with the text of its line.
Analysis analyse(const std::function<bool(const QString&)>& wanted, const QString& workFolder)
{
    Analysis run;
    QString error;
    QList<CompiledUnits::Unit> units = CompiledUnits::read(kBuild, kRoot, &error);
    if (units.isEmpty()) {
        run.errors << error;
        return run;
    }
    units.erase(std::remove_if(units.begin(), units.end(), [&](const CompiledUnits::Unit& u) { return !wanted(u.source); }),
        units.end());
    run.units = int(units.size());
    run.reading = UnitResults::read(units, kBuild, kRoot, kOneWay, kCheck, workFolder);
    run.errors = run.reading.errors;
    QSet<QString> seen;
    QHash<QString, QStringList> lines;
    for (const UnitResults::Result& result : std::as_const(run.reading.results)) {
        for (const QString& e : result.errors)
            run.errors << QStringLiteral("clang could not read all of %1: %2").arg(result.source, e);
        for (const UnitResults::Hit& h : result.hits) {
            const QString key = QStringLiteral("%1:%2:%3").arg(h.file).arg(h.line).arg(h.rule);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            auto text = lines.find(h.file);
            if (text == lines.end())
                text = lines.insert(h.file,
                    QString::fromUtf8(TestSupport::readFile(kRoot + QLatin1Char('/') + h.file)).split(u'\n'));
            run.hits << Hit {h.file, h.line, h.rule, h.line - 1 < text->size() ? text->at(h.line - 1).trimmed() : QString()};
        }
    }
    std::sort(run.hits.begin(), run.hits.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
    });
    return run;
}

bool allowedHit(const Hit& hit, QSet<QString>* used = nullptr)
{
    for (const Allowed& a : allowed())
        if (a.rule == hit.rule && a.file == hit.file && hit.text.contains(a.text)) {
            if (used)
                used->insert(a.file + a.text);
            return true;
        }
    return false;
}

double childSeconds()
{
    rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    return double(children.ru_utime.tv_sec + children.ru_stime.tv_sec)
        + (children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
}

// What the precompiled headers the units are read over cost to make.
double headerSeconds()
{
    double seconds = 0;
    for (const QFileInfo& cpu : QDir(kOneWay + QStringLiteral("/pch")).entryInfoList({QStringLiteral("*.cpu")}, QDir::Files))
        seconds += QString::fromLatin1(TestSupport::readFile(cpu.filePath())).trimmed().toDouble();
    return seconds;
}

}

TEST(OneWayByAst, EveryUnitTheBuildCompilesHasOneWayForEachRow)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const double before = childSeconds();
    const Analysis run = analyse(
        [](const QString& source) {
            return (source.startsWith(QLatin1String("src/")) || source.startsWith(QLatin1String("tests/")))
                && !source.startsWith(QLatin1String("tests/planted-")) && !source.startsWith(QLatin1String("tests/oneway/"));
        },
        work.path());
    ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("\n")).toStdString();
    ASSERT_GT(run.units, 0);
    EXPECT_EQ(run.reading.results.size(), run.units);
    QSet<QString> used;
    QList<Hit> breaches;
    for (const Hit& hit : run.hits)
        if (!allowedHit(hit, &used))
            breaches << hit;
    EXPECT_TRUE(breaches.isEmpty()) << describe(breaches)
                                    << "Use the one way of docs/one-way.md, or change it rather than write another.";
    // An allowed place that no longer holds its second way is an exception nobody needs: taken away, it cannot
    // hide a new one.
    for (const Allowed& a : allowed()) {
        EXPECT_FALSE(a.reason.isEmpty()) << a.file.toStdString();
        EXPECT_TRUE(used.contains(a.file + a.text))
            << a.rule.toStdString() << ": " << a.file.toStdString() << " holds no \"" << a.text.toStdString() << "\" any more";
    }
    double units = 0;
    int read = 0;
    int known = 0;
    for (const UnitResults::Result& r : run.reading.results) {
        units += r.seconds;
        read += r.readWithClang;
        known += r.knownFromBefore;
    }
    const auto seconds = [](double s) { return QString::number(s, 'f', 0).toStdString(); };
    std::cout << "OneWayByAst: " << run.units << " units: " << read << " read with clang (" << known
              << " of them known from an earlier build of the same files), the others name nothing a rule follows; "
              << run.reading.kept << " kept by the build, " << run.reading.readNow
              << " read by this test. The check's processor time over the build " << seconds(units + headerSeconds())
              << " s (units " << seconds(units) << " s, precompiled headers " << seconds(headerSeconds())
              << " s), in this test " << seconds(childSeconds() - before) << " s\n";
}

TEST(OneWayByAst, EachRuleCatchesItsPlant)
{
    ASSERT_FALSE(rules().isEmpty()) << kCheck.toStdString() << " lists no rules";
    for (const Rule& rule : rules())
        for (const QString& home : rule.homes)
            EXPECT_TRUE(QFileInfo::exists(kRoot + QLatin1Char('/') + home)) << rule.row.toStdString() << ": "
                                                                             << home.toStdString();

    // Each plant is a second way that neither the search of the source nor the objects' symbols can see.
    const QHash<QString, QString> planted {
        {"tests/planted-ast/src/reports/ui/AlertOnTheStack.cpp", "alert-built"},
        {"tests/planted-ast/src/reports/ui/AlertOkAdded.cpp", "alert-built"},
        {"tests/planted-ast/src/reports/FlagByMacro.cpp", "file-written"},
        {"tests/planted-ast/src/reports/FlagByLambda.cpp", "file-written"},
        {"tests/planted-ast/src/reports/OpenedAsADevice.cpp", "file-written"},
        {"tests/planted-ast/src/reports/ModeAsAParameter.cpp", "file-written"},
        {"tests/planted-ast/src/reports/ModeThroughAHelper.cpp", "file-written"},
        {"tests/planted-ast/src/reports/ModeFromAFunctionMember.cpp", "file-written"},
        {"tests/planted-ast/src/reports/OfstreamUnqualified.cpp", "file-stream"},
        {"tests/planted-ast/src/reports/OfstreamMadeUnique.cpp", "file-stream"},
        {"tests/planted-ast/src/tools/UndoByMemberPointer.cpp", "undo-by-hand"},
        {"tests/planted-ast/src/tools/SessionByMemberPointer.cpp", "undo-session"},
        {"tests/planted-ast/src/reports/NamesByLambda.cpp", "names-compared"},
        {"tests/planted-ast/src/reports/NamesByAFunctionMember.cpp", "names-compared"},
        {"tests/planted-ast/src/pictures/FreeNameInAHelper.cpp", "free-name"},
        {"tests/planted-ast/src/pictures/FreeNameMadeElsewhere.cpp", "free-name"},
        {"tests/planted-ast/src/reports/TableOutsideTheStore.cpp", "sqlite"},
        {"tests/planted-ast/src/reports/DatabaseOutsideTheStore.cpp", "store-wrapper"},
        {"tests/planted-ast/src/reports/StatementOutsideTheStore.cpp", "store-wrapper"},
        {"tests/planted-ast/src/merge/TwoPeopleMerge_Relink.cpp", "merge-link"},
        {"tests/planted-ast/tests/ClockInAHelper.cpp", "test-clock"},
        {"tests/planted-ast/tests/ConditionWaitFor.cpp", "clock-wait"},
        {"tests/planted-ast/tests/DialogClosedByATimer.cpp", "closed-by-timer"},
        {"tests/planted-ast/tests/DialogClosedBySlotName.cpp", "closed-by-timer"},
        // Units a reading of their own files' spelling left unread, and values the rules did not follow.
        {"tests/planted-ast/src/reports/ui/OpenedByAMacroOfAHeader.cpp", "file-written"},
        {"tests/planted-ast/src/reports/TableNamedNotCalled.cpp", "sqlite"},
        {"tests/planted-ast/src/reports/ui/ModeByName.h", "file-written"},
        {"tests/planted-ast/src/reports/ModeByDefaultArgument.cpp", "file-written"},
        {"tests/planted-ast/src/reports/ui/AlertOkByDefaultArgument.cpp", "alert-built"},
        {"tests/planted-ast/src/reports/OfstreamDerived.cpp", "file-stream"},
        {"tests/planted-ast/tests/MutexTriedForATime.cpp", "clock-wait"},
        {"tests/planted-ast/src/pictures/FreeNameByATable.cpp", "free-name"},
        {"tests/planted-ast/src/reports/OpenedByACommandMacro.cpp", "file-written"},
        {"tests/planted-ast/tests/ClockOfADefaultBase.cpp", "test-clock"},
        {"tests/planted-ast/tests/ClockOfASpecialisedBase.cpp", "test-clock"},
        {"tests/planted-ast/tests/ClockOfATemplateItself.cpp", "test-clock"},
        {"tests/planted-ast/tests/ClockOfABaseWithinAParameter.cpp", "test-clock"},
        {"tests/planted-ast/src/reports/ModeByAFlagsNumber.cpp", "file-written"},
        // Rows held by one spelling before, now by what the compiler resolved: named through a member pointer,
        // std::invoke or a macro that pastes the name.
        {"tests/planted-ast/src/reports/EscapedByAMemberPointer.cpp", "html-escaped"},
        {"tests/planted-ast/src/reports/EscapedByInvoke.cpp", "html-escaped"},
        {"tests/planted-ast/src/reports/EscapedByAPastingMacro.cpp", "html-escaped"},
        {"tests/planted-ast/src/tools/HistoryForgottenByAMemberPointer.cpp", "undo-forgotten"},
        {"tests/planted-ast/src/tools/HistoryForgottenByInvoke.cpp", "undo-forgotten"},
        {"tests/planted-ast/src/tools/HistoryForgottenByAPastingMacro.cpp", "undo-forgotten"},
        // A death decided outside KnownDeath: through a helper, a lambda, a member pointer, an event's kind, the
        // cause; a stored date's "Y" tested outside ShownDates.
        {"tests/planted-ast/src/reports/DeathByAHelper.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathByALambda.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathByAMemberPointer.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathByItsKind.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathByItsCause.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/HappenedByHand.cpp", "date-happened"},
        // ... an event's kind and date held in variables first, a death read through std::mem_fn, a "Y" written as a
        // character or held in a named constant.
        {"tests/planted-ast/src/reports/DeathByAKindHeld.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathByMemFn.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/HappenedAsACharacter.cpp", "date-happened"},
        {"tests/planted-ast/src/reports/HappenedByAConstant.cpp", "date-happened"},
        // ... an event's kind asked by a switch, the test just under its case or further down the case's statements.
        {"tests/planted-ast/src/reports/DeathByASwitch.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathFurtherDownACase.cpp", "death-decided"},
        // ... a death listed only when dated: its date tested beside a null test, then the death listed after a way
        // out, in the branch the test leads to, or chosen by it.
        {"tests/planted-ast/src/reports/DeathListedWhenDatedByAWayOut.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathListedWhenDatedByABranch.cpp", "death-decided"},
        {"tests/planted-ast/src/reports/DeathListedWhenDatedByAChoice.cpp", "death-decided"},
        // Values the rules did not follow: a std::function member or global, a wait named through a member
        // pointer, a timer made single-shot by its setters.
        {"tests/planted-ast/src/pictures/FreeNameByAFunctionMember.cpp", "free-name"},
        {"tests/planted-ast/src/pictures/FreeNameByAGlobal.cpp", "free-name"},
        {"tests/planted-ast/tests/WaitThroughAMemberPointer.cpp", "clock-wait"},
        {"tests/planted-ast/tests/DialogClosedByATimerSetUp.cpp", "closed-by-timer"},
#ifdef __OPTIMIZE__
        // Code that only a build that optimises compiles, as this one does.
        {"tests/planted-ast/src/reports/OpenWhenOptimised.cpp", "file-written"},
#endif
    };
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const Analysis run = analyse([](const QString& source) { return source.startsWith(kPlanted); }, work.path());
    // A second way under a condition the build's compiler answers otherwise than the check's clang cannot be read as
    // it was compiled: the check says so of it, by its line, and of nothing else.
    // (A build by clang itself compiled what the check reads.)
    const QString unreadable = QStringLiteral("tests/planted-ast/src/reports/OpenUnlessClang.cpp:7: code under a condition on Q_CC_CLANG");
#ifdef __clang__
    const qsizetype unreadableExpected = 0;
#else
    const qsizetype unreadableExpected = 1;
#endif
    QStringList errors = run.errors;
    EXPECT_EQ(errors.removeIf([&](const QString& e) { return e.contains(unreadable); }), unreadableExpected)
        << run.errors.join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("\n")).toStdString();
    QHash<QString, QStringList> caught;
    for (const Hit& hit : run.hits)
        caught[hit.file] << hit.rule;
    for (auto it = planted.cbegin(); it != planted.cend(); ++it)
        EXPECT_TRUE(caught.value(it.key()).contains(it.value()))
            << it.key().toStdString() << " was not caught as " << it.value().toStdString() << "\n"
            << describe(run.hits);
    QStringList unexpected;
    for (auto it = caught.cbegin(); it != caught.cend(); ++it)
        for (const QString& rule : it.value())
            if (planted.value(it.key()) != rule)
                unexpected << it.key() + QStringLiteral(" as ") + rule;
    EXPECT_TRUE(unexpected.isEmpty()) << "caught beyond its plant: " << unexpected.join(QStringLiteral(", ")).toStdString();
    QSet<QString> plantedRules;
    for (const QString& rule : planted)
        plantedRules.insert(rule);
    for (const Rule& rule : rules())
        EXPECT_TRUE(plantedRules.contains(rule.id)) << rule.row.toStdString() << " has no plant";
}

TEST(OneWayByAst, AResultNoLongerTrueOfItsFilesOrCheckIsReadAgain)
{
    // A checkout of one unit, compiled as the planted units are: its result kept, then its source written again with
    // its old time, as a file put back from elsewhere keeps it. The kept result is stale by the text of the file,
    // whatever its time says, and the unit is read again.
    QString error;
    const QList<CompiledUnits::Unit> units = CompiledUnits::read(kBuild, kRoot, &error);
    const auto model = std::find_if(units.begin(), units.end(),
        [](const CompiledUnits::Unit& u) { return u.source == QLatin1String("tests/planted-ast/src/reports/FlagByMacro.cpp"); });
    ASSERT_NE(model, units.end()) << error.toStdString();
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QByteArray reading = "#include <QFile>\nbool keep(const QString& p) { QFile f(p); return f.open(QIODevice::ReadOnly); }\n";
    const QByteArray writing = "#include <QFile>\nbool keep(const QString& p) { QFile f(p); return f.open(QIODevice::WriteOnly); }\n";
    const CompiledUnits::OneUnit unit = CompiledUnits::checkoutOfOneUnit(top.path(), *model, kRoot, reading);
    ASSERT_TRUE(unit.error.isEmpty()) << unit.error.toStdString();
    const QString& root = unit.root;
    const QString& build = unit.build;
    const QString& source = unit.source;
    const QString oneWay = build + QStringLiteral("/oneway");
    const QString kept = UnitResults::keptPath(oneWay, QStringLiteral("src/reports/Kept.cpp"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).path()));
    ASSERT_EQ(QProcess::execute(kCheck, {"unit", "--build", build, "--root", root, "--out", kept, source}), 0);

    const QList<CompiledUnits::Unit> ours = CompiledUnits::read(build, root, &error);
    ASSERT_EQ(ours.size(), 1) << error.toStdString();
    UnitResults::Reading first = UnitResults::read(ours, build, root, oneWay, kCheck, top.path());
    ASSERT_TRUE(first.errors.isEmpty()) << first.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.kept, 1);
    EXPECT_TRUE(first.results.value(QStringLiteral("src/reports/Kept.cpp")).hits.isEmpty());

    // A result of another check (its rules as they were) is no longer true either, whatever its files.
    QByteArray text = TestSupport::readFile(kept);
    const qsizetype check = text.indexOf("\ncheck ") + 7;
    ASSERT_GT(check, 7);
    text.insert(check, "older-");
    TestSupport::writeFile(kept, text);
    const UnitResults::Reading older = UnitResults::read(ours, build, root, oneWay, kCheck, top.path());
    EXPECT_EQ(older.kept, 0);
    EXPECT_EQ(older.readNow, 1);
    ASSERT_EQ(QProcess::execute(kCheck, {"unit", "--build", build, "--root", root, "--out", kept, source}), 0);

    const QDateTime written = QFileInfo(source).lastModified();
    TestSupport::writeFile(source, writing);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    UnitResults::Reading second = UnitResults::read(ours, build, root, oneWay, kCheck, top.path());
    ASSERT_TRUE(second.errors.isEmpty()) << second.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(second.kept, 0);
    EXPECT_EQ(second.readNow, 1);
    const QList<UnitResults::Hit> hits = second.results.value(QStringLiteral("src/reports/Kept.cpp")).hits;
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.first().rule, QStringLiteral("file-written"));
    EXPECT_EQ(hits.first().line, 2);
}
