// The rows of docs/one-way.md that neither a spelling nor an object's symbols can hold are held here by what the
// compiler resolved: the function a call reaches, the type a statement builds, the value an argument has. clang's
// AST matchers (clang-query) read every unit the build compiles now, from its compile_commands.json, and report each
// place where a rule's second way is written outside its home: a flag that comes through a macro or a lambda, a
// function named through a member pointer, a clock read inside the helper a test waits on. The planted tree
// (tests/planted-ast, compiled but linked into nothing; each file placed as the tree it stands for) holds one
// second way of each rule, so that a rule that stops seeing it fails there.
//
// Reading the units costs: only those whose source, or a header of the checkout it includes (as the build last
// recorded), says what a rule looks for are parsed, each over a precompiled header of Qt and the standard library
// (one for windows, one for the rest), as many at once as the machine has cores.
#include "CompiledUnits.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <tuple>

namespace {

const QString kRoot = QDir::cleanPath(QStringLiteral(KINLOOM_SOURCE_DIR));
const QString kBuild = QDir::cleanPath(QStringLiteral(KINLOOM_BINARY_DIR));
const QString kPlanted = QStringLiteral("tests/planted-ast/");

// A place allowed to hold a second way: the file (relative to the checkout) and a text of its line, with the reason.
struct Allowed {
    QString file;
    QString text;
    QString reason;
};

// The words a second way cannot be written without. `outer` is said where its statement is written: the unit's source,
// or a header of the checkout it includes (a statement of the header, or a macro that puts it into the source);
// `inner`, when set, is said in one of the unit's files of the checkout that `innerIn` begins (when set): what the
// statement reaches through a helper, a lambda, a variable or a macro.
struct Needle {
    QRegularExpression outer;
    QRegularExpression inner = {};
    QString innerIn = {};
};

struct AstRule {
    QString id; // the name its matches are bound to
    QString row; // the task, as docs/one-way.md names it
    QString matcher; // a clang-query matcher of a statement
    // What a unit that can hold the second way says (outside the rule's homes), so that only such units are read.
    Needle needle;
    QStringList homes; // files, or folders ending in "/", relative to the checkout
    QStringList trees = {QStringLiteral("src")};
    QRegularExpression within = {}; // only in these files (relative to the checkout), when set
    QList<Allowed> allowed = {};
};

// ---- Matchers made of smaller ones ----

QString inside(const QString& m) { return QStringLiteral("anyOf(%1, hasDescendant(%1))").arg(m); }
// A call of a function of the program or its tests (a helper, a lambda) whose body holds `m`. Qt's and the
// system's own bodies are not searched: a way of theirs is what a rule names, and searching them costs most.
QString callOf(const QString& m)
{
    return QStringLiteral("callExpr(callee(functionDecl(unless(isExpansionInSystemHeader()), hasDescendant(%1))))").arg(m);
}
// An expression that holds `m`, or calls a function that does (two helpers deep), or reads a variable made so.
QString reaches(const QString& m)
{
    const QString near = QStringLiteral("anyOf(%1, hasDescendant(%1), hasDescendant(%2))").arg(m, callOf(m));
    return QStringLiteral("expr(anyOf(%1, hasDescendant(%1), hasDescendant(%2), hasDescendant(%3), hasDescendant(%4)))")
        .arg(m, callOf(m), callOf(callOf(m)), QStringLiteral("declRefExpr(to(varDecl(hasInitializer(%1))))").arg(near));
}
QString names(const QStringList& list)
{
    QStringList quoted;
    for (const QString& n : list)
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}
QString anyName(const QStringList& list) { return QStringLiteral("hasAnyName(%1)").arg(names(list)); }

QRegularExpression re(const char* pattern) { return QRegularExpression(QString::fromLatin1(pattern)); }

const QList<AstRule>& rules()
{
    static const QList<AstRule> all = [] {
        QList<AstRule> list;

        const QString oneOk = QStringLiteral(
            "expr(%1, unless(hasDescendant(cxxOperatorCallExpr(hasOverloadedOperatorName(\"|\")))), "
            "unless(hasDescendant(binaryOperator(hasOperatorName(\"|\")))))")
                                  .arg(inside(QStringLiteral(
                                      "declRefExpr(to(enumConstantDecl(hasName(\"::QDialogButtonBox::Ok\"))))")));
        list.push_back({"alert-built", "Alerts and questions (a dialog built as an alert)",
            QStringLiteral("stmt(anyOf(cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofClass(hasName("
                           "\"::QDialogButtonBox\")))), hasArgument(0, %1)), cxxMemberCallExpr(callee(cxxMethodDecl("
                           "hasName(\"setStandardButtons\"), ofClass(hasName(\"::QDialogButtonBox\")))), "
                           "hasArgument(0, %1)), declRefExpr(to(enumConstantDecl(matchesName(\"::SP_MessageBox\"))))))")
                .arg(oneOk),
            {re(R"(\bQDialogButtonBox\b|\bSP_MessageBox)")}, {"src/platform/ui/QtPrompts.cpp"}});

        const QString writeFlag = QStringLiteral("declRefExpr(to(enumConstantDecl(%1)))")
                                      .arg(anyName({"::QIODeviceBase::WriteOnly", "::QIODeviceBase::Append",
                                          "::QIODeviceBase::ReadWrite", "::QIODeviceBase::Truncate",
                                          "::QIODeviceBase::NewOnly"}));
        list.push_back({"file-written", "A file the user keeps (a file opened for writing)",
            QStringLiteral("cxxMemberCallExpr(callee(cxxMethodDecl(hasName(\"open\"), ofClass(isSameOrDerivedFrom("
                           "\"::QIODevice\")))), thisPointerType(cxxRecordDecl(isSameOrDerivedFrom(\"::QFileDevice\"))), "
                           "hasAnyArgument(%1))")
                .arg(reaches(writeFlag)),
            {re(R"(\bopen\s*\()"), re(R"(\b(WriteOnly|Append|ReadWrite|Truncate|NewOnly)\b)")},
            {"src/platform/WholeFile.cpp"}, {"src"}, {},
            {{"src/platform/store/ObjectContext_Open.cpp", "QIODevice::NewOnly",
                    "a new store claims its file, empty, before SQLite fills it: inside WholeFile's temporary name "
                    "where a database file is made, and only ever a file that was not there"},
                {"src/publishing/PublishAsHtml_Index.cpp", "QIODevice::Truncate",
                    "the people list of the web pages' working folder, which WholeFile makes whole as a folder"},
                {"src/publishing/HtmlFileWriter.cpp", "QIODevice::Truncate",
                    "a file of the web pages' working folder, which WholeFile makes whole as a folder"}}});

        list.push_back({"file-stream", "A file the user keeps (a standard file stream)",
            QStringLiteral("stmt(anyOf(cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofClass(%1)))), "
                           "cxxMemberCallExpr(callee(cxxMethodDecl(hasName(\"open\"), ofClass(%1))))))")
                .arg(QStringLiteral("cxxRecordDecl(%1)")
                         .arg(anyName({"::std::basic_ofstream", "::std::basic_fstream", "::std::basic_filebuf"}))),
            {re(R"(fstream|filebuf)")}, {"src/platform/WholeFile.cpp"}});

        const QString undoManager = QStringLiteral("ofClass(isSameOrDerivedFrom(\"::UndoManager\"))");
        const auto named = [](const QString& method) {
            return QStringLiteral("stmt(anyOf(memberExpr(member(%1)), declRefExpr(to(%1))))").arg(method);
        };
        list.push_back({"undo-by-hand", "A command that changes many records (undo grouped or switched off by hand)",
            named(QStringLiteral("cxxMethodDecl(%1, %2)")
                      .arg(anyName({"beginUndoGrouping", "endUndoGrouping", "disableUndoRegistration",
                               "enableUndoRegistration", "rollBackOpenGroupTo", "undoNestedGroup"}),
                          undoManager)),
            {re(R"(UndoGrouping|UndoRegistration|rollBackOpenGroupTo|undoNestedGroup)")},
            {"src/platform/store/UndoStep.cpp", "src/platform/store/UndoStep.h", "src/platform/store/UndoManager.cpp",
                "src/platform/store/UndoManager.h"}});
        list.push_back({"undo-session", "A command that changes many records (an undo session)",
            named(QStringLiteral("cxxMethodDecl(%1, %2)")
                      .arg(anyName({"beginUndoSession", "endUndoSession", "undoSessionSteps"}), undoManager)),
            {re(R"(UndoSession|undoSessionSteps)")},
            {"src/platform/store/UndoManager.cpp", "src/platform/store/UndoManager.h", "src/merge/TwoPeopleMerge.cpp",
                "src/merge/OtherDatabaseMerge.cpp"}});

        // Two texts compared in small or capital letters, wherever the letters are changed: in the comparison, or in
        // a lambda or helper it calls, or a variable it reads.
        const QString cased = QStringLiteral("cxxMemberCallExpr(callee(cxxMethodDecl(%1, ofClass(hasName(\"::QString\")))))")
                                  .arg(anyName({"toLower", "toUpper", "toCaseFolded"}));
        const auto compared = [](const QStringList& operators, const QString& side) {
            return QStringLiteral("stmt(anyOf(cxxOperatorCallExpr(hasAnyOverloadedOperatorName(%1), hasArgument(0, %2), "
                                  "hasArgument(1, %2)), cxxMemberCallExpr(callee(cxxMethodDecl(%3, ofClass(hasName("
                                  "\"::QString\")))), on(%2), hasArgument(0, %2))))")
                .arg(names(operators), side, anyName({"compare", "localeAwareCompare"}));
        };
        list.push_back({"names-compared", "Comparing, finding and sorting names (a comparison by hand)",
            compared({"==", "!=", "<", ">", "<=", ">="}, reaches(cased)),
            {re(R"(==|!=|<|>|\bcompare\b)"), re(R"(\bto(Lower|Upper|CaseFolded)\b)")},
            {"src/platform/store/TextMatch.cpp", "src/platform/store/TextMatch.h"}});

        // A loop that counts and asks whether a name made with a number is there.
        const QString numbered = QStringLiteral("callExpr(callee(functionDecl(anyOf(%1, matchesName(\"::std::.*::to_string$\"), "
                                                "matchesName(\"::std::format$\")))))")
                                     .arg(anyName({"::QString::number", "::QString::arg", "::QString::asprintf",
                                         "::QString::setNum", "::std::to_string"}));
        // An existence test, or a helper that asks one, given a numbered name.
        const QString lookedFor = QStringLiteral(
            "callExpr(callee(functionDecl(anyOf(%1, allOf(unless(isExpansionInSystemHeader()), "
            "hasDescendant(callExpr(callee(functionDecl(%1)))))))), "
            "anyOf(hasAnyArgument(%2), cxxMemberCallExpr(on(%2))))")
                                      .arg(anyName({"::QFileInfo::exists", "::QFile::exists", "::QDir::exists",
                                               "::QFileInfo::isSymLink", "::QFileInfo::isFile", "::QFileInfo::isDir",
                                               "::FreeName::isTaken", "::access", "::stat", "::lstat",
                                               "::std::filesystem::exists"}),
                                          reaches(numbered));
        list.push_back({"free-name", "The next free name for a new file (a loop by hand)",
            QStringLiteral("stmt(anyOf(forStmt(), whileStmt(), doStmt()), %1, %2)")
                .arg(QStringLiteral("hasDescendant(stmt(anyOf(unaryOperator(hasAnyOperatorName(\"++\", \"--\")), "
                                    "binaryOperator(hasAnyOperatorName(\"+=\", \"-=\")))))"),
                    QStringLiteral("anyOf(hasDescendant(%1), hasDescendant(%2))").arg(lookedFor, callOf(lookedFor))),
            {re(R"(\b(for|while|do)\b)"),
                re(R"(\bexists\b|\bisSymLink\b|\bisFile\b|\bisDir\b|\bisTaken\b|\baccess\b|\bl?stat\b)")},
            {"src/platform/FreeName.cpp"}});

        list.push_back({"sqlite", "Saving a store (SQLite called outside the store)",
            QStringLiteral("declRefExpr(to(functionDecl(matchesName(\"^::sqlite3_\"))))"), {re(R"(sqlite3_)")},
            {"src/platform/store/"}, {"src"}, {},
            {{"src/shell/ui/AboutBox.cpp", "sqlite3_libversion()",
                "the About box names the SQLite library the program runs on: the library's version, no database"}}});
        const QString wrapper = QStringLiteral("cxxRecordDecl(%1)").arg(anyName({"::SqliteDatabase", "::SqliteStatement"}));
        list.push_back({"store-wrapper", "Saving a store (the store's own database or statement outside the store)",
            QStringLiteral("stmt(anyOf(cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofClass(%1)))), "
                           "callExpr(callee(cxxMethodDecl(ofClass(%1))))))")
                .arg(wrapper),
            {re(R"(\bSqlite(Database|Statement)\b)")}, {"src/platform/store/"}});

        // The merge windows move a relative's link as it is, so that its kind (natural, step, foster, adopted)
        // goes with it: they never make a link anew nor set a link's kind.
        list.push_back({"merge-link", "How many natural parents a person may have (a link kind dropped in a merge window)",
            QStringLiteral("callExpr(callee(functionDecl(%1)))")
                .arg(anyName({"::FTPcRel::initInMoc", "::FTPcRel::setPcRelType", "::FTPcRel::setStringPcRelType",
                    "::FTPerson::attachChild", "::FTPerson::addChild", "::FTPerson::addParent"})),
            {re(R"(\binitInMoc\b|PcRelType\b|\battachChild\b|\baddChild\b|\baddParent\b)")}, {}, {"src"},
            re(R"(^src/merge/((TwoPeopleMerge|OtherDatabaseMerge|PersonFieldsMerge|MergeLists)\w*|ui/(MergeTwoPeople|MergeIntoTheCurrentModel|MergeFieldsPanel|MergeListsPanel)\w*)\.(cpp|h)$)")});

        // ---- Waits ----
        const QString clockRead = QStringLiteral(
            "expr(anyOf(cxxMemberCallExpr(callee(cxxMethodDecl(ofClass(%1), %2))), callExpr(callee(functionDecl(anyOf(%3, "
            "matchesName(\"::std::chrono::.*_clock::now$\")))))))")
                                      .arg(anyName({"::QElapsedTimer", "::QDeadlineTimer"}),
                                          anyName({"elapsed", "nsecsElapsed", "hasExpired", "remainingTime",
                                              "remainingTimeNSecs", "remainingTimeAsDuration", "deadline",
                                              "deadlineNSecs", "isForever"}),
                                          anyName({"::QTime::currentTime", "::QDateTime::currentDateTime",
                                              "::QDateTime::currentDateTimeUtc", "::QDateTime::currentMSecsSinceEpoch",
                                              "::QDateTime::currentSecsSinceEpoch", "::QDeadlineTimer::current",
                                              "::QTime::msecsTo", "::QTime::secsTo", "::QDateTime::msecsTo",
                                              "::QDateTime::secsTo", "::time", "::clock_gettime", "::gettimeofday"}));
        list.push_back({"test-clock", "Test support (a wait on the clock)",
            QStringLiteral("stmt(anyOf(callExpr(callee(functionDecl(hasName(\"::TestSupport::waitUntil\"))), "
                           "hasArgument(0, %1)), whileStmt(hasCondition(%1)), forStmt(hasCondition(%1)), "
                           "doStmt(hasCondition(%1))))")
                .arg(reaches(clockRead)),
            {re(R"(\b(waitUntil|while|for|do)\b)"),
                re(R"(\belapsed\b|\bnsecsElapsed\b|\bhasExpired\b|\bremainingTime|\bQElapsedTimer\b|\bQDeadlineTimer\b|\bcurrentTime\b|\bcurrentDateTime(Utc)?\b|\bcurrentM?[sS]ecsSinceEpoch\b|\b(msecs|secs)To\b|_clock\b|\btime\s*\(|\bclock_gettime\b|\bgettimeofday\b)"),
                QStringLiteral("tests/")},
            {"tests/support/TestSupport.cpp"}, {"tests"}});
        list.push_back({"clock-wait", "A wait on the clock (a wait for a slice of the clock)",
            QStringLiteral(
                "stmt(anyOf(cxxMemberCallExpr(callee(cxxMethodDecl(%1, ofClass(matchesName(\"::std::(condition_variable("
                "_any)?|(__basic_|shared_)?future)$\"))))), callExpr(callee(functionDecl(matchesName(\"::std::this_"
                "thread::sleep_until$\")))), cxxMemberCallExpr(callee(cxxMethodDecl(hasName(\"wait\"), ofClass(hasName("
                "\"::QWaitCondition\")))), hasArgument(1, unless(cxxDefaultArgExpr()))), cxxMemberCallExpr(callee("
                "cxxMethodDecl(hasName(\"tryAcquire\"), ofClass(hasName(\"::QSemaphore\")))), hasArgument(1, "
                "unless(cxxDefaultArgExpr())))))")
                .arg(anyName({"wait_for", "wait_until"})),
            {re(R"(\bwait_for\b|\bwait_until\b|\bsleep_until\b|\bQWaitCondition\b|\btryAcquire\b)")},
            {"src/platform/ui/QtPrompts.cpp", "tests/support/TestSupport.cpp"}, {"src", "tests"}, {},
            {{"tests/model/FTMocOpenTests.cpp", "openedChanged.wait_until(",
                "another program holds the file until a time on the clock, longer or shorter than SQLite's own wait "
                "for a busy file: that time is what the test is about, and the open ending wakes it at once"}}});
        const QString closing = QStringLiteral("cxxMethodDecl(%1, ofClass(isSameOrDerivedFrom(\"::QWidget\")))")
                                    .arg(anyName({"accept", "reject", "done", "close", "hide"}));
        list.push_back({"closed-by-timer", "Test support (a window closed by a timer)",
            QStringLiteral("callExpr(callee(functionDecl(hasName(\"::QTimer::singleShot\"))), hasArgument(0, "
                           "unless(anyOf(ignoringParenImpCasts(integerLiteral(equals(0))), "
                           "hasDescendant(integerLiteral(equals(0)))))), hasAnyArgument(%1))")
                .arg(inside(QStringLiteral("stmt(anyOf(declRefExpr(to(%1)), memberExpr(member(%1))))").arg(closing))),
            {re(R"(\bsingleShot\b)")}, {"tests/support/TestSupport.cpp"}, {"tests"}});
        return list;
    }();
    return all;
}

// The file a plant stands for: tests/planted-ast/src/merge/X.cpp is held as src/merge/X.cpp.
QString heldAs(const QString& file)
{
    return file.startsWith(kPlanted) ? file.mid(kPlanted.size()) : file;
}

bool isHome(const AstRule& rule, const QString& file)
{
    return std::any_of(rule.homes.begin(), rule.homes.end(),
        [&](const QString& home) { return home.endsWith(QLatin1Char('/')) ? file.startsWith(home) : file == home; });
}

// Whether the rule holds in `file` (as the file it stands for).
bool holdsIn(const AstRule& rule, const QString& file)
{
    const QString held = heldAs(file);
    return rule.trees.contains(held.section(QLatin1Char('/'), 0, 0)) && !isHome(rule, held)
        && (rule.within.pattern().isEmpty() || rule.within.match(held).hasMatch());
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
    for (const AstRule& r : rules())
        rows.insert(r.id, r.row);
    QString out;
    for (const Hit& h : hits)
        out += QStringLiteral("%1:%2: a second way for \"%3\": %4\n").arg(h.file).arg(h.line).arg(rows.value(h.rule), h.text);
    return out.toStdString();
}

// The arguments of a unit that say what its source means (macros, include paths, the language): the rest (warnings,
// optimisation, code generation, a sanitizer) does not change what a call resolves to, and a gcc build's may be
// unknown to clang.
QStringList meaningful(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("-isystem") || a == QLatin1String("-I") || a == QLatin1String("-D")
            || a == QLatin1String("-U") || a == QLatin1String("-iquote") || a == QLatin1String("-include")) {
            if (i + 1 < arguments.size())
                kept << a << arguments[++i];
        } else if (a.startsWith(QLatin1String("-D")) || a.startsWith(QLatin1String("-U"))
            || a.startsWith(QLatin1String("-I")) || a.startsWith(QLatin1String("-std="))) {
            kept << a;
        }
    }
    return kept;
}

// The headers each object was last built from, as the build recorded them (ninja's log of dependencies).
QHash<QString, QStringList> recordedHeaders()
{
    QHash<QString, QStringList> headers;
    QProcess ninja;
    ninja.setWorkingDirectory(kBuild);
    ninja.start(QStringLiteral(KINLOOM_MAKE_PROGRAM), {QStringLiteral("-t"), QStringLiteral("deps")});
    if (!ninja.waitForFinished(-1) || ninja.exitCode() != 0)
        return headers; // another generator: every unit is read
    QString object;
    for (const QByteArray& raw : ninja.readAllStandardOutput().split('\n')) {
        if (raw.isEmpty())
            continue;
        if (raw.startsWith(' ')) {
            if (!object.isEmpty())
                headers[object] << QDir::cleanPath(QDir(kBuild).absoluteFilePath(QString::fromUtf8(raw.trimmed())));
        } else {
            const qsizetype colon = raw.indexOf(": #deps");
            object = colon < 0 ? QString() : QDir::cleanPath(QDir(kBuild).absoluteFilePath(QString::fromUtf8(raw.left(colon))));
        }
    }
    return headers;
}

// The text of a file without its comments (which name many a word a rule looks for), read once.
const QString& codeOf(const QString& path, QHash<QString, QString>& texts)
{
    auto text = texts.find(path);
    if (text == texts.end()) {
        static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
            QRegularExpression::DotMatchesEverythingOption);
        text = texts.insert(path, QString::fromUtf8(TestSupport::readFile(path)).remove(comments));
    }
    return *text;
}

// Whether `word` stands in a macro's definition of `code`.
bool inAMacro(const QString& code, const QRegularExpression& word)
{
    static const QRegularExpression defines(QStringLiteral(R"(^\s*#\s*define\b(?:[^\n]*\\\n)*[^\n]*)"),
        QRegularExpression::MultilineOption);
    for (auto it = defines.globalMatch(code); it.hasNext();)
        if (word.match(it.next().captured()).hasMatch())
            return true;
    return false;
}

// The rules each unit is read for: those whose words its files say (see Needle). A header's own statements are
// the same in every unit that includes it, so one such unit is read for them; a unit the build has not recorded
// (never built) is read for every rule of its tree.
QList<QList<const AstRule*>> chooseRules(const QList<CompiledUnits::Unit>& units,
    const QHash<QString, QStringList>& headers, QHash<QString, QString>& texts)
{
    QList<QList<const AstRule*>> chosen(units.size());
    const QString top = kRoot + QLatin1Char('/');
    for (const AstRule& rule : rules()) {
        QMap<QString, QList<qsizetype>> uncovered; // a header holding the rule's words: the units that include it
        QSet<QString> covered;
        for (qsizetype u = 0; u < units.size(); ++u) {
            const CompiledUnits::Unit& unit = units[u];
            if (!holdsIn(rule, unit.source))
                continue;
            const auto recorded = headers.constFind(unit.object);
            if (recorded == headers.cend()) {
                chosen[u] << &rule;
                continue;
            }
            QStringList files; // of the checkout, outside the rule's homes
            for (const QString& path : QStringList {top + unit.source} + *recorded)
                if (path.startsWith(top) && !path.startsWith(kBuild + QLatin1Char('/'))
                    && !isHome(rule, heldAs(path.mid(top.size()))))
                    files << path;
            const Needle& n = rule.needle;
            const bool inner = n.inner.pattern().isEmpty()
                || std::any_of(files.begin(), files.end(), [&](const QString& path) {
                       return path.mid(top.size()).startsWith(n.innerIn) && n.inner.match(codeOf(path, texts)).hasMatch();
                   });
            if (!inner)
                continue;
            bool read = false;
            QStringList holding;
            const QString source = top + unit.source;
            for (const QString& path : std::as_const(files)) {
                const QString& code = codeOf(path, texts);
                if (!n.outer.match(code).hasMatch())
                    continue;
                if (path == source || inAMacro(code, n.outer))
                    read = true;
                else if (n.inner.pattern().isEmpty() || n.inner.match(code).hasMatch())
                    holding << path;
            }
            if (read) {
                chosen[u] << &rule;
                for (const QString& h : std::as_const(holding))
                    covered.insert(h);
            } else {
                for (const QString& h : std::as_const(holding))
                    uncovered[h] << u;
            }
        }
        for (auto it = uncovered.cbegin(); it != uncovered.cend(); ++it) {
            if (covered.contains(it.key()))
                continue;
            const qsizetype u = it->first();
            if (!chosen[u].contains(&rule))
                chosen[u] << &rule;
            covered.insert(it.key());
        }
    }
    return chosen;
}

QString queryFor(const QList<const AstRule*>& chosen)
{
    QStringList each;
    for (const AstRule* rule : chosen)
        each << QStringLiteral("%1.bind(\"%2\")").arg(rule->matcher, rule->id);
    // One pass over each unit for all its rules; what Qt and the system headers hold is theirs.
    return QStringLiteral("set output diag\nset bind-root false\nset print-matcher false\n"
                          "match stmt(unless(isExpansionInSystemHeader()), %1)\n")
        .arg(each.size() == 1 ? each.first() : QStringLiteral("eachOf(%1)").arg(each.join(QStringLiteral(", "))));
}

// A run of clang that the test leaves behind (stopped as hung, or by hand) ends with it.
void endsWithUs() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

struct Analysis {
    QList<Hit> hits;
    QStringList errors;
    int units = 0;
    int parsed = 0;
};

// Reads the units whose source `wanted` accepts with clang-query, and returns every place where one of the rules it
// may break matches (homes, trees and allowed places aside).
Analysis analyse(const std::function<bool(const QString&)>& wanted)
{
    Analysis run;
    QString error;
    QList<CompiledUnits::Unit> units = CompiledUnits::read(kBuild, kRoot, &error);
    if (units.isEmpty()) {
        run.errors << error;
        return run;
    }
    units.erase(std::remove_if(units.begin(), units.end(),
                    [&](const CompiledUnits::Unit& u) { return !wanted(u.source); }),
        units.end());
    run.units = int(units.size());

    const QHash<QString, QStringList> headers = recordedHeaders();
    QHash<QString, QString> texts;
    const QList<QList<const AstRule*>> chosenRules = chooseRules(units, headers, texts);
    // Units grouped by the rules they may break: one query for each group.
    QMap<QString, QList<const AstRule*>> groupRules;
    QMap<QString, QList<CompiledUnits::Unit>> groups;
    for (qsizetype u = 0; u < units.size(); ++u) {
        const CompiledUnits::Unit& unit = units[u];
        QList<const AstRule*> chosen = chosenRules[u];
        std::sort(chosen.begin(), chosen.end());
        if (chosen.isEmpty())
            continue;
        QStringList ids;
        for (const AstRule* r : chosen)
            ids << r->id;
        const QString key = ids.join(QLatin1Char(','));
        groupRules.insert(key, chosen);
        groups[key] << unit;
        ++run.parsed;
    }
    if (groups.isEmpty())
        return run;

    QTemporaryDir work;
    // KINLOOM_KEEP_AST_WORK keeps the commands, queries and precompiled headers, to run clang-query by hand.
    work.setAutoRemove(!qEnvironmentVariableIsSet("KINLOOM_KEEP_AST_WORK"));
    if (!work.isValid()) {
        run.errors << QStringLiteral("no temporary folder: %1").arg(work.errorString());
        return run;
    }

    // Two precompiled headers of what nearly every unit includes, one for the units of windows and one for the
    // rest (whose parse would only be slowed by the widgets' declarations), each made with the macros all its units
    // define and every include path of Qt any unit uses.
    const auto isWindows = [](const QStringList& kept) {
        return std::any_of(kept.begin(), kept.end(), [](const QString& a) { return a.endsWith(QLatin1String("/QtWidgets")); });
    };
    QStringList common[2];
    bool first[2] = {true, true};
    QStringList systemPaths;
    for (const auto& list : std::as_const(groups))
        for (const CompiledUnits::Unit& unit : list) {
            const QStringList kept = meaningful(unit.arguments);
            QStringList defines;
            for (qsizetype i = 0; i < kept.size(); ++i) {
                if (kept[i] == QLatin1String("-isystem") && i + 1 < kept.size() && !systemPaths.contains(kept[i + 1]))
                    systemPaths << kept[i + 1];
                if (kept[i].startsWith(QLatin1String("-D")) || kept[i].startsWith(QLatin1String("-std=")))
                    defines << kept[i];
            }
            const int kind = isWindows(kept) ? 1 : 0;
            if (first[kind])
                common[kind] = defines;
            else
                common[kind].erase(std::remove_if(common[kind].begin(), common[kind].end(),
                                       [&](const QString& d) { return !defines.contains(d); }),
                    common[kind].end());
            first[kind] = false;
        }
    QStringList includes;
    for (const QString& path : std::as_const(systemPaths))
        includes << QStringLiteral("-isystem") << path;
    static const char* const kCore = "#include <QString>\n#include <QStringList>\n#include <QList>\n#include <QHash>\n"
                                     "#include <QMap>\n#include <QSet>\n#include <QVariant>\n#include <QObject>\n"
                                     "#include <QDateTime>\n#include <QFile>\n#include <QDir>\n#include <QFileInfo>\n"
                                     "#include <QRegularExpression>\n#include <QPointer>\n#include <algorithm>\n"
                                     "#include <functional>\n#include <memory>\n#include <optional>\n#include <vector>\n";
    static const char* const kWindows = "#include <QWidget>\n#include <QDialog>\n#include <QLabel>\n"
                                        "#include <QPushButton>\n#include <QBoxLayout>\n#include <QLineEdit>\n"
                                        "#include <QAction>\n#include <QAbstractItemModel>\n";
    QString pch[2];
    std::unique_ptr<QProcess> making[2];
    for (int kind = 0; kind < 2; ++kind) {
        if (first[kind])
            continue;
        const QString header = work.filePath(QStringLiteral("common-%1.h").arg(kind));
        pch[kind] = work.filePath(QStringLiteral("common-%1.pch").arg(kind));
        QFile out(header);
        if (!out.open(QIODevice::WriteOnly)) {
            run.errors << out.errorString();
            return run;
        }
        out.write(QByteArray(kCore) + (kind == 1 ? kWindows : ""));
        out.close();
        making[kind] = std::make_unique<QProcess>();
        making[kind]->setChildProcessModifier(endsWithUs);
        making[kind]->start(QStringLiteral(KINLOOM_CLANGXX),
            QStringList {QStringLiteral("-x"), QStringLiteral("c++-header")} + common[kind] + includes
                + QStringList {QStringLiteral("-w"), header, QStringLiteral("-o"), pch[kind]});
    }
    for (auto& clang : making)
        if (clang && (!clang->waitForFinished(-1) || clang->exitCode() != 0)) {
            run.errors << QStringLiteral("a precompiled header was not made: %1")
                              .arg(QString::fromUtf8(clang->readAllStandardError()));
            return run;
        }

    // The commands clang-query reads: each unit's meaning, its precompiled header before it.
    QJsonArray commands;
    for (const auto& list : std::as_const(groups))
        for (const CompiledUnits::Unit& unit : list) {
            const QStringList kept = meaningful(unit.arguments);
            QJsonArray arguments {QStringLiteral(KINLOOM_CLANGXX)};
            for (const QString& a : kept + includes
                    + QStringList {QStringLiteral("-w"), QStringLiteral("-include-pch"), pch[isWindows(kept) ? 1 : 0]})
                arguments << a;
            const QString path = kRoot + QLatin1Char('/') + unit.source;
            arguments << QStringLiteral("-c") << path;
            commands << QJsonObject {{QStringLiteral("directory"), kBuild}, {QStringLiteral("file"), path},
                {QStringLiteral("arguments"), arguments}};
        }
    {
        QFile out(work.filePath(QStringLiteral("compile_commands.json")));
        if (!out.open(QIODevice::WriteOnly)) {
            run.errors << out.errorString();
            return run;
        }
        out.write(QJsonDocument(commands).toJson(QJsonDocument::Compact));
    }

    // Several at once: the units of each group dealt out to as many runs as the machine has cores.
    struct Job {
        QString query;
        QStringList files;
    };
    QList<Job> jobs;
    const int lanes = std::max(1, QThread::idealThreadCount());
    int group = 0;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it, ++group) {
        const QString query = work.filePath(QStringLiteral("query-%1.txt").arg(group));
        QFile out(query);
        if (!out.open(QIODevice::WriteOnly)) {
            run.errors << out.errorString();
            return run;
        }
        out.write(queryFor(groupRules.value(it.key())).toUtf8());
        out.close();
        const qsizetype per = std::max<qsizetype>(4, (it->size() + lanes - 1) / lanes);
        for (qsizetype from = 0; from < it->size(); from += per) {
            Job job {query, {}};
            for (const CompiledUnits::Unit& unit : it->mid(from, per))
                job.files << kRoot + QLatin1Char('/') + unit.source;
            jobs << job;
        }
    }
    // Biggest first, so that no long job starts last.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.files.size() > b.files.size(); });

    static const QRegularExpression bound(QStringLiteral(R"re(^(/[^:]+):(\d+):\d+: note: "([\w-]+)" binds here)re"));
    static const QRegularExpression failed(QStringLiteral(R"(\berror:|Error while processing)"));
    QSet<QString> seen;
    const auto collect = [&](QProcess& p, const Job& job) {
        const QByteArray output = p.readAllStandardOutput();
        for (const QByteArray& raw : output.split('\n')) {
            const auto m = bound.match(QString::fromUtf8(raw));
            if (!m.hasMatch())
                continue;
            const QString path = QDir::cleanPath(m.captured(1));
            if (!path.startsWith(kRoot + QLatin1Char('/')))
                continue;
            const QString file = path.mid(kRoot.size() + 1);
            const QString key = file + QLatin1Char(':') + m.captured(2) + QLatin1Char(':') + m.captured(3);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            run.hits << Hit {file, m.captured(2).toInt(), m.captured(3), {}};
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || failed.match(err).hasMatch())
            run.errors << QStringLiteral("clang-query could not read all of %1:\n%2\n%3")
                              .arg(job.files.join(QStringLiteral(", ")), err.left(4000),
                                  QString::fromUtf8(output.left(2000)));
    };
    QList<std::pair<QProcess*, Job>> running;
    qsizetype next = 0;
    while (next < jobs.size() || !running.isEmpty()) {
        while (next < jobs.size() && running.size() < lanes) {
            auto* p = new QProcess;
            p->setChildProcessModifier(endsWithUs);
            p->start(QStringLiteral(KINLOOM_CLANG_QUERY),
                QStringList {QStringLiteral("-p"), work.path(), QStringLiteral("-f"), jobs[next].query} + jobs[next].files);
            running << std::pair {p, jobs[next]};
            ++next;
        }
        // The first of those running that ends: each is waited for in turn, which keeps every lane busy enough.
        auto& [p, job] = running.first();
        p->waitForFinished(-1);
        collect(*p, job);
        delete p;
        running.removeFirst();
    }

    // Each hit as its rule holds it: only in the trees it holds, outside its homes and allowed places.
    QList<Hit> kept;
    for (Hit& hit : run.hits) {
        const auto rule = std::find_if(rules().begin(), rules().end(), [&](const AstRule& r) { return r.id == hit.rule; });
        if (rule == rules().end() || !holdsIn(*rule, hit.file))
            continue;
        const QStringList lines = QString::fromUtf8(TestSupport::readFile(kRoot + QLatin1Char('/') + hit.file)).split(u'\n');
        hit.text = hit.line - 1 < lines.size() ? lines[hit.line - 1].trimmed() : QString();
        kept << hit;
    }
    std::sort(kept.begin(), kept.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
    });
    run.hits = kept;
    return run;
}

bool allowedHit(const Hit& hit, QSet<QString>* used = nullptr)
{
    for (const AstRule& rule : rules()) {
        if (rule.id != hit.rule)
            continue;
        for (const Allowed& a : rule.allowed)
            if (a.file == hit.file && hit.text.contains(a.text)) {
                if (used)
                    used->insert(a.file + a.text);
                return true;
            }
    }
    return false;
}

}

TEST(OneWayByAst, EveryUnitTheBuildCompilesHasOneWayForEachRow)
{
    const Analysis run = analyse([](const QString& source) {
        return (source.startsWith(QLatin1String("src/")) || source.startsWith(QLatin1String("tests/")))
            && !source.startsWith(QLatin1String("tests/planted-"));
    });
    ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("\n")).toStdString();
    ASSERT_GT(run.units, 0);
    QSet<QString> used;
    QList<Hit> breaches;
    for (const Hit& hit : run.hits)
        if (!allowedHit(hit, &used))
            breaches << hit;
    EXPECT_TRUE(breaches.isEmpty()) << describe(breaches)
                                    << "Use the one way of docs/one-way.md, or change it rather than write another.";
    // An allowed place that no longer holds its second way is an exception nobody needs: taken away, it cannot
    // hide a new one.
    for (const AstRule& rule : rules())
        for (const Allowed& a : rule.allowed) {
            EXPECT_FALSE(a.reason.isEmpty()) << a.file.toStdString();
            EXPECT_TRUE(used.contains(a.file + a.text))
                << rule.row.toStdString() << ": " << a.file.toStdString() << " holds no \"" << a.text.toStdString()
                << "\" any more";
        }
    rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    std::cout << "OneWayByAst: " << run.parsed << " of " << run.units << " units read, clang's processor time "
              << children.ru_utime.tv_sec + children.ru_stime.tv_sec << " s\n";
}

TEST(OneWayByAst, EachRuleCatchesItsPlant)
{
    for (const AstRule& rule : rules())
        for (const QString& home : rule.homes)
            EXPECT_TRUE(QFileInfo::exists(kRoot + QLatin1Char('/') + home)) << rule.row.toStdString() << ": "
                                                                             << home.toStdString();

    // Each plant is a second way that neither the search of the source nor the objects' symbols can see.
    const QHash<QString, QString> planted {
        {"tests/planted-ast/src/reports/ui/AlertOnTheStack.cpp", "alert-built"},
        {"tests/planted-ast/src/reports/FlagByMacro.cpp", "file-written"},
        {"tests/planted-ast/src/reports/FlagByLambda.cpp", "file-written"},
        {"tests/planted-ast/src/reports/OfstreamUnqualified.cpp", "file-stream"},
        {"tests/planted-ast/src/tools/UndoByMemberPointer.cpp", "undo-by-hand"},
        {"tests/planted-ast/src/tools/SessionByMemberPointer.cpp", "undo-session"},
        {"tests/planted-ast/src/reports/NamesByLambda.cpp", "names-compared"},
        {"tests/planted-ast/src/pictures/FreeNameInAHelper.cpp", "free-name"},
        {"tests/planted-ast/src/reports/TableOutsideTheStore.cpp", "sqlite"},
        {"tests/planted-ast/src/reports/DatabaseOutsideTheStore.cpp", "store-wrapper"},
        {"tests/planted-ast/src/reports/StatementOutsideTheStore.cpp", "store-wrapper"},
        {"tests/planted-ast/src/merge/TwoPeopleMerge_Relink.cpp", "merge-link"},
        {"tests/planted-ast/tests/ClockInAHelper.cpp", "test-clock"},
        {"tests/planted-ast/tests/ConditionWaitFor.cpp", "clock-wait"},
        {"tests/planted-ast/tests/DialogClosedByATimer.cpp", "closed-by-timer"},
    };
    const Analysis run = analyse([](const QString& source) { return source.startsWith(kPlanted); });
    ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("\n")).toStdString();
    QHash<QString, QStringList> caught;
    for (const Hit& hit : run.hits)
        caught[hit.file] << hit.rule;
    for (auto it = planted.cbegin(); it != planted.cend(); ++it)
        EXPECT_TRUE(caught.value(it.key()).contains(it.value()))
            << it.key().toStdString() << " was not caught as " << it.value().toStdString() << describe(run.hits);
    QStringList unexpected;
    for (auto it = caught.cbegin(); it != caught.cend(); ++it)
        for (const QString& rule : it.value())
            if (planted.value(it.key()) != rule)
                unexpected << it.key() + QStringLiteral(" as ") + rule;
    EXPECT_TRUE(unexpected.isEmpty()) << "caught beyond its plant: " << unexpected.join(QStringLiteral(", ")).toStdString();
    // Every rule has its plant.
    QSet<QString> plantedRules;
    for (const QString& rule : planted)
        plantedRules.insert(rule);
    for (const AstRule& rule : rules())
        EXPECT_TRUE(plantedRules.contains(rule.id)) << rule.row.toStdString() << " has no plant";
}
