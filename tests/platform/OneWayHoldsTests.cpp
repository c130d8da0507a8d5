// docs/one-way.md names one way for each task that cuts across the program. These tests read the source tree (and
// the tests' own, for the waits) and fail, naming the file and line, where a second way appears for a row that a
// search can recognise. Each rule lists the spellings it knows; each place allowed to look like one anyway is listed
// with its reason. The planted tree at the end holds each spelling once, so that a spelling the rules stop knowing
// fails there.
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A line allowed to match: the file (relative to its tree) and a text of the line, with the reason.
struct Allowed {
    QString file;
    QString text;
    QString reason;
};

// A match, with what a rule may look at around it.
struct Found {
    const QString& text; // the whole file, comments and all, and its class's header after it
    const QStringList& lines; // its lines without their comments
    qsizetype line;
    const QRegularExpressionMatch& match;
};

constexpr int kWindow = 8;

struct Rule {
    QString row; // the task, as docs/one-way.md names it, and the spelling
    QRegularExpression pattern; // what a second way looks like, on one line
    QRegularExpression unless = {}; // but not where the line also holds this (when not empty)
    QList<QRegularExpression> alsoWithin = {}; // each must match on that line or the next `window` lines
    QStringList homes = {}; // where the one way lives (relative to the tree)
    QList<Allowed> allowed = {};
    // A last look at a match: false drops it.
    std::function<bool(const Found&)> confirm = {};
    QString tree = QStringLiteral("src");
    int window = kWindow;
};

QRegularExpression re(const char* pattern) { return QRegularExpression(QString::fromLatin1(pattern)); }

// The line without a comment at its end (a "//" outside a string or a character).
QString withoutComment(const QString& line)
{
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'/' && i + 1 < line.size() && line[i + 1] == u'/') {
            return line.left(i);
        }
    }
    return line;
}

// The call that opens at the first "(" from `from` on line `i`, to its closing ")", over as many lines as it takes
// (at most `most` more): the flags of an open() written on the lines after it too.
QString callFrom(const QStringList& lines, qsizetype i, qsizetype from, qsizetype most = kWindow)
{
    QString out;
    int depth = 0;
    bool opened = false;
    for (qsizetype l = i; l < lines.size() && l <= i + most; ++l) {
        const QString& line = lines[l];
        for (qsizetype c = l == i ? from : 0; c < line.size(); ++c) {
            out += line[c];
            if (line[c] == u'(') {
                ++depth;
                opened = true;
            } else if (line[c] == u')' && --depth == 0 && opened) {
                return out;
            }
        }
        out += u'\n';
    }
    return out;
}

// The lines from kWindow before `i` to `i`.
QString linesBefore(const QStringList& lines, qsizetype i)
{
    const qsizetype from = std::max<qsizetype>(0, i - kWindow);
    return lines.mid(from, i - from + 1).join(u'\n');
}

// Whether `name` is declared in the file as one of `types` (a regular expression of class names): an object, a
// pointer or reference, one made with new or std::make_unique / make_shared, or held by a smart pointer.
bool declaredAs(const QString& text, const QString& name, const QString& types)
{
    const QString n = QRegularExpression::escape(name);
    return QRegularExpression(
        QStringLiteral(
            R"(\b(%1)\s*[*&]?\s*%2\b|\b%2\s*[=({]\s*(new\s+(%1)\b|std::make_(unique|shared)<(%1)>)|<(%1)>\s*%2\b)")
            .arg(types, n))
        .match(text)
        .hasMatch();
}

// The statement from `from` on line `i` to its ";" (outside parentheses and braces: a lambda's body is part of it),
// over as many lines as it takes (at most `most` more).
QString statementFrom(const QStringList& lines, qsizetype i, qsizetype from, qsizetype most = kWindow)
{
    QString out;
    int depth = 0;
    for (qsizetype l = i; l < lines.size() && l <= i + most; ++l) {
        const QString& line = lines[l];
        for (qsizetype c = l == i ? from : 0; c < line.size(); ++c) {
            out += line[c];
            if (line[c] == u'(' || line[c] == u'{')
                ++depth;
            else if (line[c] == u')' || line[c] == u'}')
                --depth;
            else if (line[c] == u';' && depth <= 0)
                return out;
        }
        out += u'\n';
    }
    return out;
}

// Whether `text` puts a person's name in as it is stored: a name with its years, an event's owner, a first name, or
// the name of a record that is a person (declared as one in the file, or so named), outside BidiText's calls.
bool holdsARawName(const QString& fileText, QString text)
{
    static const QRegularExpression shown(
        QStringLiteral(R"(\b(BidiText::)?shown\w*\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\))"));
    text.remove(shown);
    static const QRegularExpression names(QStringLiteral(R"(\b(nameWith\w+|ownerName|firstName|shortName)\s*\(\))"));
    if (names.match(text).hasMatch())
        return true;
    static const QRegularExpression nameOf(QStringLiteral(R"(\b(\w+)\s*(?:\(\))?\s*(?:->|\.)name\s*\(\))"));
    static const QRegularExpression personWord(
        QStringLiteral(
            "person|child|parent|focal|spouse|partner|husband|wife|owner|added|other|from|into|mother|father|relative"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = nameOf.globalMatch(text); it.hasNext();) {
        const QString object = it.next().captured(1);
        if (personWord.match(object).hasMatch() || declaredAs(fileText, object, QStringLiteral("FTPerson")))
            return true;
    }
    return false;
}

const QString kFileTypes = QStringLiteral("QFile|QSaveFile");

// A second way that is an object's call: only where the object is a file.
bool onAFile(const Found& f)
{
    const QString object = f.match.captured(QStringLiteral("file"));
    return object.isEmpty() || declaredAs(f.text, object, kFileTypes);
}

// The words in which a person's name comes: a name compared where one of them stands on the line or on the lines
// just before (where its key was made) is a name compared.
const QRegularExpression kNameWords = re(
    R"(\b(name|names|nameOf|ownerName|familyName|givenNames|nickName|nameWith\w+|firstName|shortName|listedUnder|familyNameOf|withoutSuffixes)\b)");
// A comparison whose other side is a fixed word (a file type, a keyword, a localised word): no name.
const QRegularExpression kFixedWord = re(
    R"((compare|contains|startsWith|endsWith|indexOf|lastIndexOf|replace)\s*\(\s*(QLatin1String|QStringLiteral|QLatin1Char|u?"|u?'|LocalizedString|L\(|k[A-Z]|\w+::k[A-Z]))");

// A lambda or a call written over many lines (a condition of several statements).
constexpr int kLongWindow = 30;

// What reads the clock: a timer's reading or deadline, the time of day, a standard clock.
const QRegularExpression kClock = re(
    R"(\b(elapsed|nsecsElapsed|hasExpired|remainingTime\w*|msecsTo|secsTo)\s*\(|\bQ(DeadlineTimer|ElapsedTimer)\b|\bQ(Date)?Time::current\w*\s*\(|\b\w+_clock::now\s*\(|\bstd::time\s*\()");

QList<Rule> rules()
{
    QList<Rule> list;

    // ---- Alerts and questions ----
    list.push_back({ .row = "Alerts and questions (a message box)",
        .pattern = re(R"(\bQ(MessageBox|ErrorMessage|InputDialog)\b)"),
        .homes = { "platform/ui/QtPrompts.cpp", "platform/ui/QtPrompts.h" } });
    // A window of its own that is an alert: one OK button and nothing to choose, or an alert's picture.
    list.push_back({ .row = "Alerts and questions (a dialog built as an alert)",
        .pattern = re(
            R"(\bQDialogButtonBox\s*\(\s*(QDialogButtonBox::)?Ok\s*[,)]|\bSP_MessageBox\w+|dialog-(warning|error|information|question)\b[^;]*\.pixmap\s*\()"),
        .homes = { "platform/ui/QtPrompts.cpp" } });
    list.push_back({ .row = "Alerts and questions (prompts of its own)",
        .pattern = re(R"(\bpublic\s+(Prompts|StyledPrompts|ScriptedPrompts)\b)"),
        .homes = { "platform/ui/QtPrompts.h", "platform/ScriptedPrompts.h" } });
    list.push_back({ .row = "Alerts and questions (prompts installed by hand)",
        .pattern = re(R"(\bPrompts::install\s*\()"),
        .homes = { "platform/Prompts.cpp", "platform/Prompts.h" },
        .allowed = { { "app/main.cpp", "Prompts::install",
            "the program installs its message boxes at start and takes them away at its end" } } });

    // ---- Files written whole ----
    list.push_back({ .row = "A file written whole (a file opened for writing)",
        .pattern = re(R"((?:\b(?<file>\w+)|\bQ(?:Save)?File\s*[({][^;]*?[)}])\s*(?:\.|->)open\s*\()"),
        .homes = { "platform/WholeFile.cpp" },
        .allowed = { { "platform/store/ObjectContext_Open.cpp", "QIODevice::NewOnly",
                "a new store claims its file, empty, before SQLite fills it: inside WholeFile's temporary name where "
                "a database file is made, and only ever a file that was not there" },
            { "publishing/PublishAsHtml_Index.cpp", "QIODevice::Truncate",
                "the people list of the web pages' working folder, which WholeFile makes whole as a folder" },
            { "publishing/HtmlFileWriter.cpp", "QIODevice::Truncate",
                "a file of the web pages' working folder, which WholeFile makes whole as a folder" } },
        .confirm = [](const Found& f) {
            const QString call = callFrom(f.lines, f.line, f.match.capturedEnd() - 1);
            return onAFile(f) && re(R"(\b(WriteOnly|Append|ReadWrite|Truncate|NewOnly)\b)").match(call).hasMatch();
        } });
    list.push_back({ .row = "A file written whole (a file copied or linked)",
        .pattern = re(
            R"(\bQFile::(copy|link|symLink)\s*\(|\bstd::filesystem::(copy|copy_file|create_symlink|create_hard_link)\b|\b(?<file>\w+)(?:\.|->)(copy|link)\s*\()"),
        .homes = { "platform/WholeFile.cpp" },
        .confirm = onAFile });
    list.push_back({ .row = "A file written whole (below Qt)",
        .pattern
        = re(R"(\bQSaveFile\b|\bfopen\s*\(|\bstd::o?fstream\b|\bO_CREAT\b|\bO_WRONLY\b|\bO_RDWR\b|\bcreat\s*\()"),
        .homes = { "platform/WholeFile.cpp" },
        .allowed = { { "platform/DataFolderLock.cpp", "O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK",
            "the data folder's lock file, made empty and never written: only its lock is held" } } });
    list.push_back({ .row = "A file written whole (a picture or a document saved to a path)",
        .pattern = re(
            R"((?:\.|->)save\s*\(\s*(?!&|\))[^,;]*,\s*"|\bQ(ImageWriter|PdfWriter|TextDocumentWriter)\s+\w+\s*[({]\s*(?!&|[)}])|\bnew\s+Q(ImageWriter|PdfWriter|TextDocumentWriter)\s*\(\s*(?!&|\))|\bsetOutputFileName\s*\()"),
        .homes = { "platform/WholeFile.cpp" },
        .allowed = { { "shell/RtfWriter.cpp", "image.save(path, \"TIFF\")",
            "a picture of an RTFD report, inside the report's folder, which WholeFile makes whole as a folder" } } });

    // ---- Undo ----
    list.push_back({ .row = "A command that changes many records (undo grouped or switched off by hand)",
        .pattern = re(
            R"(\b(begin|end)UndoGrouping\s*\(|\b(disable|enable)UndoRegistration\s*\(|\brollBackOpenGroupTo\s*\(|\bundoNestedGroup\s*\()"),
        .homes = { "platform/store/UndoStep.cpp", "platform/store/UndoStep.h", "platform/store/UndoManager.cpp",
            "platform/store/UndoManager.h" } });
    list.push_back({ .row = "A command that changes many records (the undo history cleared by hand)",
        .pattern = re(R"(\bremoveAllActions\s*\()"),
        .homes = { "platform/store/UndoStep.cpp", "platform/store/UndoManager.cpp", "platform/store/UndoManager.h" } });
    list.push_back({ .row = "A command that changes many records (an undo session)",
        .pattern = re(R"(\b(begin|end)UndoSession\s*\(|\bundoSessionSteps\s*\()"),
        .homes = { "platform/store/UndoManager.cpp", "platform/store/UndoManager.h" },
        .allowed = { { "merge/TwoPeopleMerge.cpp", "UndoSession",
                         "the Merge Two People window: its Undo takes back its last step, its Undo All all of them" },
            { "merge/TwoPeopleMerge.cpp", "undoSessionSteps", "the Merge Two People window's Undo All" },
            { "merge/OtherDatabaseMerge.cpp", "UndoSession",
                "the Merge a Person from Another Database window: its Undo takes back its last step, its Undo All "
                "all of them" },
            { "merge/OtherDatabaseMerge.cpp", "undoSessionSteps",
                "the Merge a Person from Another Database window's Undo All" } } });

    // ---- HTML ----
    list.push_back({ .row = "HTML (an escaper by hand)",
        .pattern = re(R"(\btoHtmlEscaped\s*\(|\bconvertFromPlainText\s*\(|"&(amp|lt|gt|quot|#39);")"),
        .homes = { "model/HtmlEscape.cpp" } });

    // ---- Names ----
    list.push_back({ .row = "Comparing, finding and sorting names (a fold by hand)",
        .pattern
        = re(R"(\btoCaseFolded\s*\(|\bQCollator\b|\blocaleAwareCompare\b|[Rr]emoveDiacritics|NormalizationForm_K?D\b)"),
        .homes = { "platform/store/TextMatch.cpp", "platform/store/TextMatch.h" },
        .allowed = { { "platform/store/FetchRequest.cpp", "toCaseFolded",
                         "a fetch's sort descriptors order any text attribute by its case-folded letters, the store's "
                         "own order for text, not the rule for names" },
            { "model/Dates.cpp", "NormalizationForm_D",
                "a typed date's month and qualifier words are read without their accents: words of a date, not "
                "names" },
            { "sources/SourceTypeAssignment.cpp", "toCaseFolded",
                "a source type's word looked for in a source's titles and notes: words of a source, not names" },
            { "reports/PeopleIndexModel.cpp", "gender().toCaseFolded()", "a person's sex letter, not a name" },
            { "merge/DuplicatePeopleSearch.cpp", "gender.toCaseFolded()", "a person's sex letter, not a name" } } });
    // Three spellings: a comparison that ignores case where a name is in sight (on the line, or on the lines just
    // before, where its key was made), two texts compared in small or capital letters, and a name compared or
    // ordered as written.
    list.push_back({ .row = "Comparing, finding and sorting names (a comparison by hand)",
        .pattern = re(
            R"((?<ci>Qt::CaseInsensitive|CaseInsensitiveOption)|to(Lower|Upper)\(\)\s*(==|!=|<=?|>=?|\.compare\s*\()[^;]*to(Lower|Upper)\(\)|\b(name|nameOf|ownerName|familyName|givenNames|nickName|nameWith\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(\.compare\s*\(|<(?![<=])|>(?![>=])))"),
        .homes = { "platform/store/TextMatch.cpp", "platform/store/TextMatch.h" },
        .allowed = { { "editor/PersonPictures.cpp", "a->name().compare(b->name(), Qt::CaseInsensitive)",
                         "pictures ordered by their titles, not names" },
            { "publishing/GoogleMapsSave.cpp", "a->name().compare(b->name(), Qt::CaseInsensitive)",
                "the events of the saved map ordered by their names (Birth, Marriage), not people's" },
            { "merge/PersonComparison.cpp", "a->name().compare(b->name())",
                "a person's pictures put in one fixed order, by file and title, so that two databases' lists "
                "compare line by line" },
            { "merge/ComparisonDictionary.cpp", "a->name().compare(b->name())",
                "a person's pictures put in one fixed order, by file and title, so that two databases' lists "
                "compare line by line" },
            { "model/OlderModels.cpp", "schema.name().compare(FTMoc::kCurrentModelVersion, Qt::CaseInsensitive)",
                "the name of a data model version, not a person's" },
            { "model/FTMoc_EventNames.cpp", "name.compare(names[i], Qt::CaseInsensitive)",
                "the list of event names, kept in the order it is searched in" },
            { "tools/EventNamesEditing.cpp", "a.compare(b, Qt::CaseInsensitive)",
                "event names, in the order the event names editor lists them" },
            { "editor/AddEventMenu.cpp", "a.compare(b, Qt::CaseInsensitive)",
                "the kinds of event of the Add Event menu, not names" },
            { "model/EventTypesVocabulary.cpp", "a.compare(b, Qt::CaseInsensitive)",
                "the kinds of event of the vocabulary lists, not names" },
            { "model/FTPerson_Add.cpp", "a.compare(b, Qt::CaseInsensitive)",
                "a record's field names in the merge's wording, not people's names" },
            { "model/FTManagedObject.cpp", "a.compare(b, Qt::CaseInsensitive)",
                "a record's field names in a description, not people's names" },
            { "tools/PersonalTextEditing.cpp", "a.gender.compare(b.gender, Qt::CaseInsensitive)",
                "a person's sex letter, not a name" },
            { "platform/Workspace.cpp", "name.compare(id, Qt::CaseInsensitive)",
                "an application's desktop entry, not a person's name" },
            { "model/FamilyNames.cpp", "lastIndexOf(familyName",
                "where a family name stands in the name as written: a place in the text that is cut at it, which a "
                "fold, changing the text's length, would move; FamilyNames then checks it word by word" },
            { "model/MadeUpPartner.cpp", "person->name().compare(mark.name, Qt::CaseInsensitive)",
                "whether a made-up partner still bears the name the import gave it (case aside, as a GEDCOM file "
                "may write it): one stored value against another, not a name looked for among others" } },
        .confirm = [](const Found& f) {
            if (!f.match.hasCaptured(QStringLiteral("ci")))
                return true;
            const QString& line = f.lines[f.line];
            return !kFixedWord.match(line).hasMatch() && kNameWords.match(linesBefore(f.lines, f.line)).hasMatch();
        } });

    // ---- Counts with their nouns ----
    // A text chosen by whether a count is one, or a plural made of pieces ("s", "s have", "pluralization").
    list.push_back({.row = "A count with its noun (a text chosen by whether a count is one)",
        .pattern = re(R"re((==|!=|>)\s*1\s*\?\s*(L\(|LocalizedString\(|QStringLiteral\("[a-zA-Z ]|QLatin1String\("[a-zA-Z ]|"[a-zA-Z ])|"(hasPlural|wasPlural|isPlural|pluralization)"|\?\s*QStringLiteral\("s"\)|\?\s*"s"\s*:)re"),
        .unless = re(R"(Counted::|\b(labelStyle|style|section|matchMode|g)\s*==\s*1\b|buttons\.size\(\))"),
        .homes = {"platform/Counted.cpp", "platform/Counted.h"},
        .allowed = {{"editor/FamilyCouple.cpp", "L(\"pluralization\")",
                        "the heading of a list of partners (\"Husbands\", \"Wives\"), which says no number"},
            {"reports/PeopleIndexCsv.cpp", "L(\"pluralization\")",
                "the CSV listing's column heading \"Spouse(s)\", which the programs that read the listing know it "
                "by"}}});

    // ---- Names beside other text ----
    // A message a window shows (an alert, a question, a result, a refusal's reason, an undo step's name) that puts a
    // person's name in raw: in the call itself, or in a text made on the lines just before and passed to it.
    list.push_back({ .row = "A name a window shows beside other text (a person's name put into a message raw)",
        .pattern = re(
            R"(\b(DisplayAlert|DisplayAlertAsSheet|DisplayMsg|DisplayResult|displayMsg\w*|displayYesNoQuery|askBeforeDeleting|showMe|setActionName|setUndoAction|choose\w*)\s*\(|\bUndoStep\s+\w+\s*\(|\*(reason|error|warning|why)\s*\+?=)"),
        .homes = { "model/BidiText.cpp" },
        .allowed = { { "sources/CitationOwnerPromotion.cpp", "Alerts::displayYesNoQuery(",
                         "the husband's and the wife's first names are the question's two buttons, each alone" },
            { "reports/UncitedEvents.cpp", "Alerts::displayYesNoQuery(",
                "the husband's and the wife's first names are the question's two buttons, each alone" } },
        .confirm = [](const Found& f) {
            QString text = statementFrom(f.lines, f.line, f.match.capturedStart());
            // A text passed in that was made just before.
            const QString before = linesBefore(f.lines, f.line);
            static const QRegularExpression word(QStringLiteral(R"(\b[a-z]\w*\b)"));
            for (auto it = word.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured();
                const QRegularExpression made(QStringLiteral(R"(\b(?:QString|auto)\s+%1\s*=([^;]*);)").arg(name));
                for (auto m = made.globalMatch(before); m.hasNext();)
                    text += u'\n' + m.next().captured(1);
            }
            return holdsARawName(f.text, text);
        } });

    // ---- Free names ----
    // A counting loop that makes numbered paths and asks the disk which are there (a walk over a list's items, each
    // with a file of its own, is none).
    list.push_back({ .row = "The next free name for a new file (a loop by hand)",
        .pattern = re(R"(^\s*((for|while)\s*\(|do\b))"),
        .unless = re(R"(\.(size|count|length)\(\)|\w\s:\s)"),
        .alsoWithin
        = { re(R"(\bexists\s*\(|\bisSymLink\s*\(|\bisTaken\s*\(|\bentryExists\s*\(|\baccess\s*\(|\bl?stat\s*\()"),
            re(R"(\+\+\s*\w+|\w+\s*\+\+|\+=\s*1\b)"),
            re(R"(\.arg\(|QString::number\(|asprintf\(|numbered|std::to_string\(|std::format\()") },
        .homes = { "platform/FreeName.cpp" } });

    // ---- Test support ----
    list.push_back({ .row = "Test support (a fixed wait)",
        .pattern
        = re(R"(\bQThread::[mu]?sleep\s*\(|\bstd::this_thread::sleep_for\s*\(|\bQTest::qWait\w*\s*\(|\busleep\s*\()"),
        .homes = { "support/TestSupport.cpp" },
        .tree = QStringLiteral("tests") });
    // A fixed wait dressed as a condition: waitUntil asked to go on until a time has passed, in the condition it is
    // given or in one made on the lines just before and passed by name.
    list.push_back({ .row = "Test support (a wait on the clock as a condition)",
        .pattern = re(R"(\bwaitUntil\s*\()"),
        .homes = { "support/TestSupport.cpp" },
        .confirm = [](const Found& f) {
            QString condition = callFrom(f.lines, f.line, f.match.capturedEnd() - 1, kLongWindow);
            static const QRegularExpression word(QStringLiteral(R"(\b[A-Za-z_]\w*\b)"));
            for (auto it = word.globalMatch(condition); it.hasNext();) {
                const QString name = it.next().captured();
                const QRegularExpression made(
                    QStringLiteral(R"(\b(?:auto|std::function<bool\s*\(\s*\)>)\s*&?\s*%1\s*=)").arg(name));
                for (qsizetype l = std::max<qsizetype>(0, f.line - kLongWindow); l < f.line; ++l)
                    if (const QRegularExpressionMatch m = made.match(f.lines[l]); m.hasMatch())
                        condition += u'\n' + statementFrom(f.lines, l, m.capturedStart(), kLongWindow);
            }
            return kClock.match(condition).hasMatch();
        },
        .tree = QStringLiteral("tests") });
    // A loop that turns the event loop by hand until something happens, or that watches a deadline.
    list.push_back({ .row = "Test support (a poll by hand)",
        .pattern = re(R"(^\s*(while|for)\s*\(.*\b(hasExpired|elapsed)\s*\(\)|^\s*while\s*\()"),
        .alsoWithin = { re(R"(\bprocessEvents\s*\(|\bhasExpired\s*\(|\belapsed\s*\(\))") },
        .homes = { "support/TestSupport.cpp" },
        .tree = QStringLiteral("tests"),
        .window = 1 });
    return list;
}

struct Hit {
    QString file; // relative to the top: src/... or tests/...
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

// Every line of the trees under `root` (C++ sources and headers) that makes a second way for one of the rules.
QList<Hit> secondWays(const QString& root, const QList<Rule>& rules)
{
    QList<Hit> hits;
    QStringList trees;
    for (const Rule& rule : rules)
        if (!trees.contains(rule.tree))
            trees << rule.tree;
    for (const QString& tree : std::as_const(trees)) {
        const QDir top(root + u'/' + tree);
        QDirIterator it(top.path(), { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& path : std::as_const(files)) {
            const QString file = top.relativeFilePath(path);
            // This file spells every second way, as the texts of its planted tree.
            if (tree == QLatin1String("tests") && file == QLatin1String("platform/OneWayHoldsTests.cpp"))
                continue;
            QString text = QString::fromUtf8(TestSupport::readFile(path));
            QStringList lines = text.split(u'\n');
            // A member is declared in the class's header ("Class.h" for "Class.cpp" and "Class_Part.cpp").
            const QFileInfo info(path);
            const QString header = info.path() + u'/' + info.completeBaseName().section(u'_', 0, 0) + ".h";
            if (header != path && QFileInfo::exists(header))
                text += u'\n' + QString::fromUtf8(TestSupport::readFile(header));
            for (QString& line : lines)
                line = withoutComment(line);
            for (const Rule& rule : rules) {
                if (rule.tree != tree || rule.homes.contains(file))
                    continue;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const QString& line = lines[i];
                    const QRegularExpressionMatch m = rule.pattern.match(line);
                    if (!m.hasMatch() || (!rule.unless.pattern().isEmpty() && rule.unless.match(line).hasMatch()))
                        continue;
                    const QString window = lines.mid(i, rule.window + 1).join(u'\n');
                    if (!std::all_of(rule.alsoWithin.begin(), rule.alsoWithin.end(),
                            [&](const QRegularExpression& r) { return r.match(window).hasMatch(); }))
                        continue;
                    if (rule.confirm && !rule.confirm(Found { text, lines, i, m }))
                        continue;
                    if (std::any_of(rule.allowed.begin(), rule.allowed.end(),
                            [&](const Allowed& a) { return a.file == file && line.contains(a.text); }))
                        continue;
                    hits.push_back({ tree + u'/' + file, int(i + 1), line.trimmed(), rule.row });
                }
            }
        }
    }
    return hits;
}

TEST(OneWayHolds, TheSourceTreeHasOneWayForEachRow)
{
    const QString root = TestSupport::sourceDir();
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/src/platform/WholeFile.cpp"))) << root.toStdString();
    const QList<Hit> hits = secondWays(root, rules());
    EXPECT_TRUE(hits.isEmpty()) << describe(hits)
                                << "Use the one way of docs/one-way.md, or change it rather than write another.";
}

// Every home and allowed place names a file that is there, and every allowed line still matches: a list that
// drifts from the tree would let a second way in unseen.
TEST(OneWayHolds, EveryHomeAndExceptionNamesAFileOfTheTree)
{
    const QString root = TestSupport::sourceDir();
    for (const Rule& rule : rules()) {
        const QString tree = root + u'/' + rule.tree + u'/';
        for (const QString& home : rule.homes)
            EXPECT_TRUE(QFileInfo::exists(tree + home)) << home.toStdString();
        for (const Allowed& a : rule.allowed) {
            EXPECT_FALSE(a.reason.isEmpty()) << a.file.toStdString();
            EXPECT_TRUE(QString::fromUtf8(TestSupport::readFile(tree + a.file)).contains(a.text))
                << a.file.toStdString() << ": " << a.text.toStdString();
        }
    }
}

// The check itself, on a small tree: each spelling of a second way, planted outside its home, is found at its line
// under its row; the same code in its home, in a comment, or where it is no second way, is not.
TEST(OneWayHolds, EachSpellingPlantedIsFoundAtItsLine)
{
    struct Planted {
        const char* what;
        QString file; // relative to the tree's top: src/... or tests/...
        QByteArray text;
        QList<int> lines; // where it is found; none: nothing is
        QString row;
    };
    const QString alerts = "Alerts and questions (a message box)";
    const QString builtAlert = "Alerts and questions (a dialog built as an alert)";
    const QString opened = "A file written whole (a file opened for writing)";
    const QString copied = "A file written whole (a file copied or linked)";
    const QString belowQt = "A file written whole (below Qt)";
    const QString saved = "A file written whole (a picture or a document saved to a path)";
    const QString undo = "A command that changes many records (undo grouped or switched off by hand)";
    const QString folded = "Comparing, finding and sorting names (a fold by hand)";
    const QString compared = "Comparing, finding and sorting names (a comparison by hand)";
    const QString freeName = "The next free name for a new file (a loop by hand)";
    const QString rawName = "A name a window shows beside other text (a person's name put into a message raw)";
    const QString clockWait = "Test support (a wait on the clock as a condition)";
    const Planted planted[] = {
        // Alerts and questions.
        { "a message box", "src/reports/Box.cpp", "QMessageBox::warning(nullptr, \"Kinloom\", text);\n", { 1 },
            alerts },
        { "a question box", "src/reports/Ask.cpp", "const QString typed = QInputDialog::getText(this, title, label);\n",
            { 1 }, alerts },
        { "a dialog built as an alert, in its header and its source", "src/diagrams/ui/Confirmation.cpp",
            "Confirmation::Confirmation(const QString& message)\n"
            "{\n"
            "    setWindowTitle(Prompts::kAlertTitle);\n"
            "    icon->setPixmap(themeIcon(QStringLiteral(\"dialog-information\")).pixmap(48, 48));\n"
            "    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);\n"
            "}\n"
            "void show(const QString& message) { Confirmation c(message); c.exec(); }\n",
            { 4, 5 }, builtAlert },
        { "a dialog with a choice is no alert", "src/diagrams/ui/Chooser.cpp",
            "auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);\n"
            "help->setIcon(themeIcon(QStringLiteral(\"dialog-question\")));\n",
            {}, {} },
        { "prompts of its own, in a header", "src/shell/QuietPrompts.h", "class QuietPrompts : public Prompts {\n",
            { 1 }, "Alerts and questions (prompts of its own)" },
        { "prompts installed by hand", "src/shell/Quiet.cpp", "Prompts::install(&mine);\n", { 1 },
            "Alerts and questions (prompts installed by hand)" },
        { "a message box where the alerts live", "src/platform/ui/QtPrompts.cpp", "QMessageBox box;\n", {}, {} },
        { "a message box in a comment", "src/reports/Quiet.cpp",
            "// QMessageBox::warning(nullptr, \"a comment\", \"is no way\");\n"
            "total += 1; // not a QMessageBox either\n",
            {}, {} },

        // Files written whole.
        { "a file opened for writing", "src/reports/Open.cpp",
            "QFile f(path);\nf.open(QIODevice::WriteOnly | QIODevice::Truncate);\n", { 2 }, opened },
        { "a file made and opened in one", "src/reports/Temporary.cpp",
            "if (!QFile(path).open(QIODevice::WriteOnly))\n    return;\n", { 1 }, opened },
        { "the flags on the next line", "src/reports/Flags.cpp",
            "QFile out(path);\nif (!out.open(\n        QIODevice::WriteOnly))\n    return;\n", { 2 }, opened },
        { "a file made with new", "src/reports/New.cpp",
            "auto* file = new QFile(path);\nfile->open(QIODevice::Append);\n", { 2 }, opened },
        { "a file opened in a header", "src/reports/Inline.h",
            "inline bool save(const QString& path, const QByteArray& b)\n"
            "{\n"
            "    QFile f(path);\n"
            "    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();\n"
            "}\n",
            { 4 }, opened },
        { "a buffer, and a file opened to read over two lines", "src/reports/Read.cpp",
            "QBuffer buffer;\nbuffer.open(QIODevice::WriteOnly);\nQFile in(path);\nin.open(\n    "
            "QIODevice::ReadOnly);\n",
            {}, {} },
        { "a file copied", "src/pictures/Copy.cpp", "QFile::copy(from, to);\n", { 1 }, copied },
        { "a file copied by its object", "src/pictures/CopyObject.cpp", "QFile source(from);\nsource.copy(to);\n",
            { 2 }, copied },
        { "a file saved whole below Qt", "src/reports/Below.cpp",
            "QSaveFile saved(path);\nstd::ofstream out(path.toStdString());\nFILE* f = fopen(name, \"w\");\n",
            { 1, 2, 3 }, belowQt },
        { "a picture saved to a path", "src/pictures/Picture.cpp",
            "image.save(path, \"PNG\");\nQImageWriter writer(path, \"tiff\");\nimage.save(&buffer, \"JPEG\");\n"
            "painter.save();\n",
            { 1, 2 }, saved },

        // Undo.
        { "undo grouped by hand", "src/tools/Group.cpp",
            "moc->undoManager()->beginUndoGrouping();\nchange();\nmoc->undoManager()->endUndoGrouping();\n", { 1, 3 },
            undo },
        { "undo switched off by hand", "src/tools/Off.cpp", "moc->undoManager()->disableUndoRegistration();\n", { 1 },
            undo },
        { "an undo session outside the merge windows", "src/tools/Session.cpp", "um->beginUndoSession(L(\"Prune\"));\n",
            { 1 }, "A command that changes many records (an undo session)" },
        { "the undo history cleared by hand, and by its one way", "src/gedcom/Forget.cpp",
            "moc->undoManager()->removeAllActions();\nUndoStep::forgetHistory(moc);\n", { 1 },
            "A command that changes many records (the undo history cleared by hand)" },

        // HTML.
        { "text escaped for HTML by hand", "src/editor/ui/Label.cpp",
            "label->setText(\"<b>\" + name.toHtmlEscaped() + \"</b>\");\n"
            "text.replace(QLatin1Char('&'), QLatin1String(\"&amp;\"));\n"
            "out += QStringLiteral(\"&lt;\");\n"
            "view->setHtml(Qt::convertFromPlainText(notes));\n",
            { 1, 2, 3, 4 }, "HTML (an escaper by hand)" },
        { "text escaped by its one way, and a menu's ampersand doubled", "src/editor/ui/Shown.cpp",
            "label->setText(\"<b>\" + HtmlEscape::shown(name) + \"</b>\");\n"
            "text.replace(QLatin1Char('&'), QStringLiteral(\"&&\"));\n",
            {}, {} },
        { "an escaper in its home", "src/model/HtmlEscape.cpp", "out += QLatin1String(\"&amp;\");\n", {}, {} },

        // Names.
        { "names folded by hand", "src/reports/Fold.cpp",
            "std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.toCaseFolded() < b.toCaseFolded(); "
            "});\nQCollator collator;\n",
            { 1, 2 }, folded },
        { "names compared in small letters", "src/reports/Lower.cpp",
            "if (a.toLower() == b.toLower())\n    return true;\n", { 1 }, compared },
        { "names compared ignoring case", "src/reports/Case.cpp",
            "std::sort(people.begin(), people.end(), [](const FTPerson* a, const FTPerson* b) {\n"
            "    return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;\n"
            "});\n",
            { 2 }, compared },
        { "names' keys made, then compared ignoring case", "src/tools/Keyed.cpp",
            "for (FTEvent* e : events)\n"
            "    keyed.append({e->ownerName(), e});\n"
            "std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {\n"
            "    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;\n"
            "});\n",
            { 4 }, compared },
        { "names tie-broken as written", "src/model/Ties.cpp",
            "if (ka != kb)\n    return ka < kb;\nreturn nameOf(a->child()).compare(nameOf(b->child())) < 0;\n"
            "return a->name() < b->name();\n",
            { 3, 4 }, compared },
        { "a file's type, a keyword: no names", "src/shell/Kinds.cpp",
            "if (suffix.compare(QLatin1String(\"GED\"), Qt::CaseInsensitive) == 0)\n"
            "    return true;\n"
            "if (kind.toLower() == QLatin1String(\"sql\"))\n"
            "    return true;\n",
            {}, {} },

        // Counts with their nouns.
        {"a text chosen by whether a count is one", "src/reports/Count.cpp",
            "DisplayMsg(L(count == 1 ? \"PictureAdded\" : \"PicturesAdded\"));\n", {1},
            "A count with its noun (a text chosen by whether a count is one)"},
        {"a count through Counted, a style that is one", "src/reports/Counted.cpp",
            "const char* role = style == 1 ? \"Spouse\" : \"Partner\";\n"
            "DisplayMsg(Counted::text(count, \"PicturesAdded\"));\n",
            {}, {}},

        // Names beside other text.
        { "a person's name raw in an alert", "src/model/Refusal.cpp",
            "const FTPerson* c = child();\n"
            "DisplayAlert(AlertStyle::Warning, QStringLiteral(\"%1 %2\").arg(c->name(), "
            "LocalizedString(\"cannotMother\")));\n",
            { 2 }, rawName },
        { "a name with its years raw in a question made just before", "src/tools/Question.cpp",
            "const QString question = QStringLiteral(\"%1 %2?\").arg(L(\"Delete\"), "
            "person->nameWithBirthAndDeathYears());\n"
            "if (Prompts::current().chooseSafely(title, question, {}, buttons, 1) != 0)\n"
            "    return;\n",
            { 2 }, rawName },
        { "a reason and an undo step's name", "src/model/Reason.cpp",
            "*reason = QStringLiteral(\"%1 %2 %3\").arg(child->name(), LocalizedString(\"MergeChild2\"), name());\n"
            "UndoStep step(moc, QStringLiteral(\"%1 %2\").arg(L(\"AddPic\"), owner->name()));\n",
            { 1, 2 }, rawName },
        { "names kept to themselves, and an event's name", "src/model/Shown.cpp",
            "DisplayAlert(AlertStyle::Warning, QStringLiteral(\"%1 %2\").arg(BidiText::shownNameOf(c), "
            "L(\"cannotMother\")));\n"
            "step.setActionName(QStringLiteral(\"%1: %2\").arg(L(\"DeleteEvent\"), event->name()));\n",
            {}, {} },

        // Free names.
        { "a counting loop over numbered names", "src/reports/Numbered.cpp",
            "QString target = QStringLiteral(\"%1/%2.tif\").arg(folder, base);\n"
            "for (int n = 1; QFileInfo::exists(target); ++n)\n"
            "    target = QStringLiteral(\"%1/%2_%3.tif\").arg(folder, base, QString::number(n));\n",
            { 2 }, freeName },
        { "an endless loop over numbered names", "src/gedcom/Unbounded.cpp",
            "QString uniquePath(const QString& folder, const QString& name)\n"
            "{\n"
            "    for (qint64 n = 0;; ++n) {\n"
            "        const QString candidate = candidatePath(folder, name, QString::number(n));\n"
            "        if (!QFileInfo::exists(candidate))\n"
            "            return candidate;\n"
            "    }\n"
            "}\n",
            { 3 }, freeName },
        { "a do-while loop over numbered names", "src/pictures/DoWhile.cpp",
            "int n = 0;\n"
            "QString target;\n"
            "do {\n"
            "    target = QStringLiteral(\"%1/%2_%3.tif\").arg(folder, base).arg(++n);\n"
            "} while (QFileInfo::exists(target));\n",
            { 3 }, freeName },
        { "the free-name walk in its home, and a walk over a list", "src/platform/FreeName.cpp",
            "for (int n = 1; n <= last; ++n) {\n"
            "    const QString path = QStringLiteral(\"%1_%2\").arg(name).arg(n);\n"
            "    if (!QFileInfo::exists(path)) return path;\n"
            "}\n"
            "for (int i = 0; i < rows.size(); ++i)\n"
            "    total += rows[i].size();\n",
            {}, {} },

        // Test support.
        { "a fixed wait in a test", "tests/reports/Sleepy.cpp", "QThread::msleep(20);\n", { 1 },
            "Test support (a fixed wait)" },
        { "a poll by hand in a test", "tests/reports/Poll.cpp",
            "const QDeadlineTimer limit(10000);\n"
            "while (texts().isEmpty() && !limit.hasExpired())\n"
            "    QApplication::processEvents(QEventLoop::AllEvents, 50);\n"
            "while (!worker->isFinished())\n"
            "    QCoreApplication::processEvents();\n",
            { 2, 4 }, "Test support (a poll by hand)" },
        { "waitUntil in its home, its own timer and its loop", "tests/support/TestSupport.cpp",
            "bool TestSupport::waitUntil(const std::function<bool()>& done, const char* what)\n"
            "{\n"
            "    QElapsedTimer waited;\n"
            "    waited.start();\n"
            "    while (!done()) {\n"
            "        if (waited.elapsed() > kHungRunMilliseconds)\n"
            "            return false;\n"
            "        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);\n"
            "    }\n"
            "    return true;\n"
            "}\n",
            {}, {} },
        { "a wait on a timer's reading as the condition", "tests/publishing/ui/Painted.cpp",
            "QElapsedTimer painted;\n"
            "painted.start();\n"
            "TestSupport::waitUntil([&] { return painted.elapsed() > 500; }, \"the page to paint\");\n"
            "ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded || painted.elapsed() > 2000; }, \"the page\"));\n",
            { 3, 4 }, clockWait },
        { "a wait on the time of day", "tests/app/Clock.cpp",
            "const QTime until = QTime::currentTime().addMSecs(300);\n"
            "waitUntil([&] { return QTime::currentTime() > until; }, \"a while\");\n",
            { 2 }, clockWait },
        { "a deadline as the condition, over several lines", "tests/app/Deadline.cpp",
            "const QDeadlineTimer pause(200);\n"
            "TestSupport::waitUntil(\n"
            "    [&] {\n"
            "        return pause.hasExpired();\n"
            "    },\n"
            "    \"the pause\");\n",
            { 2 }, clockWait },
        { "a standard clock compared in the condition", "tests/diagrams/ui/Steady.cpp",
            "const auto start = std::chrono::steady_clock::now();\n"
            "ASSERT_TRUE(TestSupport::waitUntil([&] {\n"
            "    const auto now = std::chrono::steady_clock::now();\n"
            "    return now - start > std::chrono::milliseconds(300);\n"
            "}, \"the grab\"));\n",
            { 2 }, clockWait },
        { "a condition on the clock made just before and passed by name", "tests/app/Named.cpp",
            "QElapsedTimer clock;\n"
            "clock.start();\n"
            "const auto late = [&] {\n"
            "    return clock.elapsed() >= 400;\n"
            "};\n"
            "TestSupport::waitUntil(late, \"the preview\");\n",
            { 6 }, clockWait },
        { "honest waits: a number that is no time, a limit of the helper's own, a time only reported",
            "tests/app/Honest.cpp",
            "TestSupport::waitUntil([&] { return rows() > 500; }, \"500 rows\");\n"
            "ASSERT_TRUE(pending.waitUntilOver(5000, [&] { return stopped; }));\n"
            "QElapsedTimer took;\n"
            "took.start();\n"
            "const auto done = [&] { return walker.finished(); };\n"
            "TestSupport::waitUntil(done, \"the walk\");\n"
            "std::cerr << \"walk: \" << took.elapsed() << \" ms\" << std::endl;\n",
            {}, {} },
        { "a time reported by a benchmark, which is no test", "bench/Load.cpp",
            "QElapsedTimer timer;\ntimer.start();\nload();\nstd::cout << \"load: \" << timer.elapsed() << std::endl;\n",
            {}, {} },
        { "a loop that is no poll", "tests/reports/Loop.cpp", "while (it.hasNext())\n    files << it.next();\n", {},
            {} },
    };

    const QString root = TestSupport::tempRoot() + QStringLiteral("/tree");
    for (const Planted& p : planted)
        TestSupport::writtenFile(root + u'/' + p.file, p.text);
    const QList<Hit> hits = secondWays(root, rules());
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        QStringList found, expected;
        for (const Hit& h : hits)
            if (h.file == p.file)
                found << QStringLiteral("%1 %2").arg(h.line).arg(h.row);
        for (int line : p.lines)
            expected << QStringLiteral("%1 %2").arg(line).arg(p.row);
        EXPECT_EQ(found, expected) << describe(hits);
    }
    // The message names the file and the line.
    EXPECT_NE(describe(hits).find("src/reports/Box.cpp:1: a second way for \"Alerts and questions (a message box)\""),
        std::string::npos);
}

} // namespace
