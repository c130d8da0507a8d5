// docs/one-way.md names one way for each task that cuts across the program. These tests read the source tree and
// fail, naming the file and line, where a second way appears for a row that a search can recognise: a message box
// of its own, a file written whole by hand, undo switched off by hand, a name folded or sorted by hand, a loop that
// looks for the next free file name, a text chosen by whether a count is one. Each place allowed to do so anyway is
// listed below with its reason.
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A line allowed to match: the file (relative to src/) and a text of the line, with the reason.
struct Allowed {
    QString file;
    QString text;
    QString reason;
};

struct Rule {
    QString row;                          // the task, as docs/one-way.md names it
    QRegularExpression pattern;           // what a second way looks like, on one line
    QRegularExpression unless;            // but not where the line also holds this (when valid and not empty)
    QList<QRegularExpression> alsoWithin; // each must match on that line or the next kWindow lines
    QStringList homes;                    // where the one way lives (relative to src/)
    QList<Allowed> allowed;
    // A last look at a match, with the whole file's text: false drops it.
    std::function<bool(const QString& file, const QRegularExpressionMatch&)> confirm;
};

constexpr int kWindow = 8;

QRegularExpression re(const char* pattern) { return QRegularExpression(QString::fromLatin1(pattern)); }

// Whether `name` is declared as a QFile (or QSaveFile) in the file: a QBuffer opened for writing is no file.
bool declaredAsFile(const QString& text, const QString& name)
{
    return QRegularExpression(QStringLiteral(R"(\bQ(Save)?File\s*\*?\s*%1\b|%1\s*=\s*std::make_unique<Q(Save)?File>)")
                                  .arg(QRegularExpression::escape(name)))
        .match(text)
        .hasMatch();
}

QList<Rule> rules()
{
    QList<Rule> list;
    list.push_back({"Alerts and questions", re(R"(\bQ(MessageBox|ErrorMessage)\b)"), {}, {},
        {"platform/ui/QtPrompts.cpp", "platform/ui/QtPrompts.h"}, {}, {}});
    list.push_back({"Alerts and questions (the installed prompts)", re(R"(\bPrompts::install\s*\()"), {}, {},
        {"platform/Prompts.cpp", "platform/Prompts.h"},
        {{"app/main.cpp", "Prompts::install", "the program installs its message boxes at start and takes them away at "
                                              "its end"}},
        {}});

    Rule whole{"A file the user keeps, a database file, a folder made whole",
        re(R"((\w+)(?:\.|->)open\(.*\b(WriteOnly|Append|ReadWrite|Truncate|NewOnly)\b)"), {}, {},
        {"platform/WholeFile.cpp"},
        {{"model/FTMoc_Save.cpp", "QIODevice::Append",
             "the save-error report is a log that each failed save adds a record to, never a file made anew"},
            {"shell/Utils_Alerts.cpp", "QIODevice::Append",
                "the exceptions log is a log that each report adds a record to, never a file made anew"},
            {"platform/store/ObjectContext.cpp", "QIODevice::NewOnly",
                "a new store claims its file, empty, before SQLite fills it: inside WholeFile's temporary name where "
                "a database file is made, and only ever a file that was not there"},
            {"publishing/PublishAsHtml.cpp", "QIODevice::Truncate",
                "a page of the web pages' working folder, which WholeFile makes whole as a folder"},
            {"publishing/PublishAsHtml_Index.cpp", "QIODevice::Truncate",
                "the people list of the web pages' working folder, which WholeFile makes whole as a folder"},
            {"publishing/HtmlFileWriter.cpp", "QIODevice::Truncate",
                "a file of the web pages' working folder, which WholeFile makes whole as a folder"}},
        [](const QString& text, const QRegularExpressionMatch& m) { return declaredAsFile(text, m.captured(1)); }};
    list.push_back(whole);
    list.push_back({"A file the user keeps (by hand, below Qt)",
        re(R"(\bQSaveFile\b|\bfopen\s*\(|std::ofstream|\bO_CREAT\b|\bO_WRONLY\b)"), {}, {}, {"platform/WholeFile.cpp"},
        {},
        {}});

    list.push_back({"A command that changes many records (undo switched off by hand)",
        re(R"(\b(disable|enable)UndoRegistration\s*\()"), {}, {},
        {"platform/store/UndoStep.cpp", "platform/store/UndoManager.cpp", "platform/store/UndoManager.h"}, {}, {}});

    list.push_back({"Comparing, finding and sorting names",
        re(R"(\btoCaseFolded\s*\(|\bQCollator\b|\blocaleAwareCompare\b|[Rr]emoveDiacritics|NormalizationForm_K?D\b)"),
        {}, {}, {"platform/store/TextMatch.cpp", "platform/store/TextMatch.h"},
        {{"platform/store/FetchRequest.cpp", "toCaseFolded",
             "a fetch's sort descriptors order any text attribute by its case-folded letters, the store's own "
             "order for text, not the rule for names"},
            {"model/Dates.cpp", "NormalizationForm_D",
                "a typed date's month and qualifier words are read without their accents: words of a date, not names"},
            {"sources/SourceTypeAssignment.cpp", "toCaseFolded",
                "a source type's word looked for in a source's titles and notes: words of a source, not names"},
            {"reports/PeopleIndexModel.cpp", "gender().toCaseFolded()", "a person's sex letter, not a name"},
            {"merge/DuplicatePeopleSearch.cpp", "gender.toCaseFolded()", "a person's sex letter, not a name"}},
        {}});

    // A text chosen by whether a count is one, or a plural made of pieces ("s", "s have", "pluralization").
    list.push_back({"A count with its noun",
        re(R"re((==|!=|>)\s*1\s*\?\s*(L\(|LocalizedString\(|QStringLiteral\("[a-zA-Z ]|QLatin1String\("[a-zA-Z ]|"[a-zA-Z ])|"(hasPlural|wasPlural|isPlural|pluralization)"|\?\s*QStringLiteral\("s"\)|\?\s*"s"\s*:)re"),
        re(R"(Counted::|\b(labelStyle|style|section|matchMode|g)\s*==\s*1\b|buttons\.size\(\))"), {},
        {"platform/Counted.cpp", "platform/Counted.h"},
        {{"editor/FamilyCouple.cpp", "L(\"pluralization\")",
             "the heading of a list of partners (\"Husbands\", \"Wives\"), which says no number"},
            {"reports/PeopleIndexCsv.cpp", "L(\"pluralization\")",
                "the CSV listing's column heading \"Spouse(s)\", which the programs that read the listing know it by"}},
        {}});

    // A counting loop that makes numbered paths and asks the disk which are there (a walk over a list's items,
    // each with a file of its own, is none).
    list.push_back({"The next free name for a new file", re(R"(^\s*(for|while)\s*\()"),
        re(R"(\.(size|count|length)\(\)|\w\s:\s)"),
        {re(R"(\bexists\s*\(|\bisSymLink\s*\(|\bisTaken\s*\(|\bentryExists\s*\()"),
            re(R"(\+\+\s*\w+|\w+\s*\+\+|\+=\s*1\b)"), re(R"(\.arg\(|QString::number\(|asprintf\(|numbered)")},
        {"platform/FreeName.cpp"}, {}, {}});
    return list;
}

struct Hit {
    QString file;
    int line;
    QString text;
    QString row;
};

std::string describe(const QList<Hit>& hits)
{
    QString out;
    for (const Hit& h : hits)
        out += QStringLiteral("%1:%2: a second way for \"%3\": %4\n").arg(h.file).arg(h.line).arg(h.row, h.text);
    return out.toStdString();
}

// Every line under `src` (C++ sources and headers) that makes a second way for one of the rules.
QList<Hit> secondWays(const QString& src, const QList<Rule>& rules)
{
    QList<Hit> hits;
    QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    const QDir root(src);
    for (const QString& path : std::as_const(files)) {
        const QString file = root.relativeFilePath(path);
        const QString text = QString::fromUtf8(TestSupport::readFile(path));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const Rule& rule : rules) {
            if (rule.homes.contains(file))
                continue;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString& line = lines[i];
                if (line.trimmed().startsWith(QLatin1String("//")))
                    continue;
                const QRegularExpressionMatch m = rule.pattern.match(line);
                if (!m.hasMatch() || (!rule.unless.pattern().isEmpty() && rule.unless.match(line).hasMatch()))
                    continue;
                const QString window = lines.mid(i, kWindow + 1).join(QLatin1Char('\n'));
                if (!std::all_of(rule.alsoWithin.begin(), rule.alsoWithin.end(),
                        [&](const QRegularExpression& r) { return r.match(window).hasMatch(); }))
                    continue;
                if (rule.confirm && !rule.confirm(text, m))
                    continue;
                if (std::any_of(rule.allowed.begin(), rule.allowed.end(),
                        [&](const Allowed& a) { return a.file == file && line.contains(a.text); }))
                    continue;
                hits.push_back({file, int(i + 1), line.trimmed(), rule.row});
            }
        }
    }
    return hits;
}

TEST(OneWayHolds, TheSourceTreeHasOneWayForEachRow)
{
    const QString src = TestSupport::sourceDir() + QStringLiteral("/src");
    ASSERT_TRUE(QFileInfo::exists(src + QStringLiteral("/platform/WholeFile.cpp"))) << src.toStdString();
    const QList<Hit> hits = secondWays(src, rules());
    EXPECT_TRUE(hits.isEmpty()) << describe(hits)
                                << "Use the one way of docs/one-way.md, or change it rather than write another.";
}

// Every home and allowed place names a file that is there, and every allowed line still matches: a list that
// drifts from the tree would let a second way in unseen.
TEST(OneWayHolds, EveryHomeAndExceptionNamesAFileOfTheTree)
{
    const QString src = TestSupport::sourceDir() + QStringLiteral("/src");
    for (const Rule& rule : rules()) {
        for (const QString& home : rule.homes)
            EXPECT_TRUE(QFileInfo::exists(src + QLatin1Char('/') + home)) << home.toStdString();
        for (const Allowed& a : rule.allowed) {
            EXPECT_FALSE(a.reason.isEmpty()) << a.file.toStdString();
            EXPECT_TRUE(QString::fromUtf8(TestSupport::readFile(src + QLatin1Char('/') + a.file)).contains(a.text))
                << a.file.toStdString() << ": " << a.text.toStdString();
        }
    }
}

// The check itself, on a small tree: each kind of second way planted outside its home is found at its line, and
// the same code in its home, in a comment or where it is no second way is not.
TEST(OneWayHolds, APlantedSecondWayIsFoundAtItsLine)
{
    const QString src = TestSupport::tempRoot() + QStringLiteral("/tree/src");
    const auto plant = [&](const QString& file, const QByteArray& text) {
        TestSupport::writtenFile(src + QLatin1Char('/') + file, text);
    };
    plant("platform/ui/QtPrompts.cpp", "QMessageBox box;\n");
    plant("platform/FreeName.cpp",
        "for (int n = 1; n <= last; ++n) {\n"
        "    const QString path = QStringLiteral(\"%1_%2\").arg(name).arg(n);\n"
        "    if (!QFileInfo::exists(path)) return path;\n"
        "}\n");
    plant("reports/Quiet.cpp",
        "// QMessageBox::warning(nullptr, \"a comment\", \"is no way\");\n"
        "QBuffer buffer;\n"
        "buffer.open(QIODevice::WriteOnly);\n"
        "for (int i = 0; i < rows.size(); ++i)\n"
        "    total += rows[i].size();\n"
        "const char* role = style == 1 ? \"Spouse\" : \"Partner\";\n"
        "DisplayMsg(Counted::text(count, \"PicturesAdded\"));\n");
    plant("reports/Second.cpp",
        "void f()\n"
        "{\n"
        "    QMessageBox::warning(nullptr, \"Kinloom\", text);\n"
        "    QFile f(path);\n"
        "    f.open(QIODevice::WriteOnly | QIODevice::Truncate);\n"
        "    moc->undoManager()->disableUndoRegistration();\n"
        "    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.toCaseFolded() < b.toCaseFolded(); });\n"
        "    QString target = QStringLiteral(\"%1/%2.tif\").arg(folder, base);\n"
        "    for (int n = 1; QFileInfo::exists(target); ++n)\n"
        "        target = QStringLiteral(\"%1/%2_%3.tif\").arg(folder, base, QString::number(n));\n"
        "    QSaveFile saved(path);\n"
        "    Prompts::install(&mine);\n"
        "    DisplayMsg(L(count == 1 ? \"PictureAdded\" : \"PicturesAdded\"));\n"
        "}\n");
    plant("gedcom/Unbounded.cpp",
        "QString uniquePath(const QString& folder, const QString& name)\n"
        "{\n"
        "    for (qint64 n = 0;; ++n) {\n"
        "        const QString candidate = candidatePath(folder, name, QString::number(n));\n"
        "        if (!QFileInfo::exists(candidate))\n"
        "            return candidate;\n"
        "    }\n"
        "}\n");

    const QList<Hit> hits = secondWays(src, rules());
    QStringList found;
    for (const Hit& h : hits)
        found << QStringLiteral("%1:%2 %3").arg(h.file).arg(h.line).arg(h.row);
    const QStringList expected {
        "gedcom/Unbounded.cpp:3 The next free name for a new file",
        "reports/Second.cpp:3 Alerts and questions",
        "reports/Second.cpp:12 Alerts and questions (the installed prompts)",
        "reports/Second.cpp:5 A file the user keeps, a database file, a folder made whole",
        "reports/Second.cpp:11 A file the user keeps (by hand, below Qt)",
        "reports/Second.cpp:6 A command that changes many records (undo switched off by hand)",
        "reports/Second.cpp:7 Comparing, finding and sorting names",
        "reports/Second.cpp:13 A count with its noun",
        "reports/Second.cpp:9 The next free name for a new file",
    };
    EXPECT_EQ(found, expected) << describe(hits);
    // The message names the file and the line.
    EXPECT_NE(describe(hits).find("reports/Second.cpp:3: a second way for \"Alerts and questions\""), std::string::npos);
}

} // namespace
