// kinloom-oneway-check: reads one unit of the build with clang and keeps what the rules of OneWayRules.h found in it,
// so that the build reads each unit once, when it or a file it includes changes, and the test only gathers.
//
//   kinloom-oneway-check rules
//       the rules, one a line: id, row, homes (tab-separated)
//   kinloom-oneway-check pch --build DIR --root DIR --out-dir DIR --stamp FILE
//       the precompiled headers the units are read over, one for each kind of unit (the program's core and windows,
//       the tests' core and windows): remade only when what they are made of changes
//   kinloom-oneway-check unit --build DIR --root DIR --out FILE [--depfile FILE] [--pch-dir DIR] SOURCE
//       what the rules find in SOURCE, as its compile command in DIR/compile_commands.json gives it meaning
//
// A result names every file of the checkout and the build the unit read, with the digest of its text, so that a
// result whose files have changed since (however their times were set) is known for stale and never used.
#include "OneWayRules.h"
#include "ShellWords.h"
#include "OneWayVersion.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/Basic/Diagnostic.h>
#include <clang/Basic/Version.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendActions.h>
#include <clang/Frontend/Utils.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/ADT/StringExtras.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/JSON.h>
#include <llvm/Support/MD5.h>
#include <llvm/Support/MemoryBuffer.h>
#include <llvm/Support/Path.h>
#include <llvm/Support/raw_ostream.h>

#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace clang;

namespace {

const char* const kFormat = "kinloom-oneway 1";

double processorSeconds()
{
    rusage self {};
    getrusage(RUSAGE_SELF, &self);
    return double(self.ru_utime.tv_sec + self.ru_stime.tv_sec) + (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
}

// A path made absolute and without "." and ".." parts, as the build names its files (no link is resolved: the
// checkout's and the build's own paths are compared as written).
std::string normal(const std::string& path)
{
    llvm::SmallString<256> p(path);
    llvm::sys::fs::make_absolute(p);
    llvm::sys::path::remove_dots(p, true);
    return std::string(p.str());
}

std::string digestOf(llvm::StringRef bytes)
{
    llvm::MD5 md5;
    md5.update(bytes);
    llvm::MD5::MD5Result result;
    md5.final(result);
    return std::string(result.digest().str());
}

bool fileDigest(const std::string& path, std::string& digest)
{
    auto buffer = llvm::MemoryBuffer::getFile(path, /*IsText=*/false, /*RequiresNullTerminator=*/false);
    if (!buffer)
        return false;
    digest = digestOf((*buffer)->getBuffer());
    return true;
}

// A file written whole: under a temporary name beside it, then renamed, so that a build stopped half-way leaves
// no result that looks complete.
bool writeWhole(const std::string& path, const std::string& text, std::string& error)
{
    const std::string temporary = path + ".part";
    {
        std::error_code code;
        llvm::raw_fd_ostream out(temporary, code);
        if (code) {
            error = temporary + ": " + code.message();
            return false;
        }
        out << text;
        out.close();
        if (out.has_error()) {
            error = temporary + ": " + out.error().message();
            out.clear_error();
            return false;
        }
    }
    if (const std::error_code code = llvm::sys::fs::rename(temporary, path)) {
        error = path + ": " + code.message();
        return false;
    }
    return true;
}

// A file written only when its text changes, so that what depends on it is not made again for nothing.
bool writeIfChanged(const std::string& path, const std::string& text, std::string& error)
{
    if (auto old = llvm::MemoryBuffer::getFile(path); old && (*old)->getBuffer() == text)
        return true;
    llvm::sys::fs::create_directories(llvm::sys::path::parent_path(path));
    return writeWhole(path, text, error);
}

struct Entry {
    std::string source; // absolute
    std::string command; // as the build recorded it: the text the result's command digest is made of
    std::vector<std::string> arguments;
};

// The build's compile commands; with `only`, just the command of that source (the others are not split).
bool readCommands(const std::string& build, std::vector<Entry>& entries, std::string& error, const std::string& only = {})
{
    const std::string path = build + "/compile_commands.json";
    auto buffer = llvm::MemoryBuffer::getFile(path);
    if (!buffer) {
        error = path + ": " + buffer.getError().message();
        return false;
    }
    llvm::Expected<llvm::json::Value> json = llvm::json::parse((*buffer)->getBuffer());
    if (!json) {
        error = path + ": " + llvm::toString(json.takeError());
        return false;
    }
    const llvm::json::Array* list = json->getAsArray();
    if (!list) {
        error = path + " is no list of commands";
        return false;
    }
    for (const llvm::json::Value& value : *list) {
        const llvm::json::Object* o = value.getAsObject();
        if (!o)
            continue;
        Entry e;
        std::string file(o->getString("file").getValueOr(""));
        if (!llvm::sys::path::is_absolute(file))
            file = std::string(o->getString("directory").getValueOr("")) + "/" + file;
        llvm::SmallString<256> clean(file);
        llvm::sys::path::remove_dots(clean, true);
        e.source = std::string(clean.str());
        if (!only.empty() && e.source != only)
            continue;
        if (const auto command = o->getString("command")) {
            e.command = command->str();
            e.arguments = shellWords(e.command);
        } else if (const llvm::json::Array* arguments = o->getArray("arguments")) {
            for (const llvm::json::Value& a : *arguments) {
                e.arguments.push_back(std::string(a.getAsString().getValueOr("")));
                e.command += (e.command.empty() ? "" : "\n") + e.arguments.back();
            }
        }
        entries.push_back(e);
        if (!only.empty())
            break;
    }
    return true;
}

// The arguments that say what a source means (macros, include paths, the language); warnings, optimisation, code
// generation and sanitizers do not change what a call resolves to, and a gcc build's may be unknown to clang.
std::vector<std::string> meaningful(const std::vector<std::string>& arguments)
{
    std::vector<std::string> kept;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "-isystem" || a == "-I" || a == "-D" || a == "-U" || a == "-iquote" || a == "-include") {
            if (i + 1 < arguments.size()) {
                kept.push_back(a);
                kept.push_back(arguments[++i]);
            }
        } else if (a.rfind("-D", 0) == 0 || a.rfind("-U", 0) == 0 || a.rfind("-I", 0) == 0 || a.rfind("-std=", 0) == 0) {
            kept.push_back(a);
        }
    }
    return kept;
}

// The kind of a unit, by which precompiled header it is read over.
std::string familyOf(const std::string& relative, const std::vector<std::string>& kept)
{
    const bool windows = std::any_of(kept.begin(), kept.end(),
        [](const std::string& a) { return llvm::StringRef(a).endswith("/QtWidgets"); });
    const bool test = relative.rfind("tests/", 0) == 0;
    return std::string(test ? "tests-" : "") + (windows ? "windows" : "core");
}

// The units the check reads: the program's and its tests' (this program's own, which reads no Qt, aside).
bool isCheckedUnit(const std::string& relative)
{
    return (relative.rfind("src/", 0) == 0 || relative.rfind("tests/", 0) == 0) && relative.rfind("tests/oneway/", 0) != 0;
}

std::string relativeTo(const std::string& root, const std::string& path)
{
    return path.rfind(root + "/", 0) == 0 ? path.substr(root.size() + 1) : std::string();
}

// What the units of a family nearly all include. A larger header would spare more parsing but costs each unit more
// to load than it spares: these are the headers most units of the family read.
const char* headerOf(const std::string& family)
{
    const auto includes = [](std::initializer_list<const char*> names) {
        std::string text;
        for (const char* n : names)
            text += std::string("#include <") + n + ">\n";
        return text;
    };
    static const std::string core = includes({"algorithm", "functional", "memory", "optional", "vector", "QString",
        "QStringList", "QList", "QHash", "QMap", "QSet", "QVariant", "QObject", "QDateTime", "QFile", "QDir",
        "QFileInfo", "QRegularExpression", "QPointer"});
    static const std::string windows = core
        + includes({"QWidget", "QDialog", "QLabel", "QPushButton", "QBoxLayout", "QLineEdit", "QAction",
            "QAbstractItemModel", "QComboBox", "QCheckBox", "QMenu", "QMainWindow", "QApplication", "QTableView",
            "QKeyEvent", "QTextEdit", "QTimer", "QMouseEvent", "QHeaderView", "QPainter", "QPixmap", "QIcon"});
    static const std::string tests = includes({"gtest/gtest.h", "gmock/gmock.h"});
    static const std::string testCore = core + tests;
    static const std::string testWindows = windows + tests
        + includes({"QMenuBar", "QProgressBar", "QImage", "QAbstractButton", "QToolButton", "QMessageBox",
            "QPlainTextEdit", "QTreeView", "QListWidget", "QSpinBox", "QGroupBox", "QDialogButtonBox"});
    if (family == "windows")
        return windows.c_str();
    if (family == "tests-core")
        return testCore.c_str();
    if (family == "tests-windows")
        return testWindows.c_str();
    return core.c_str();
}

// ---- What a unit names ----

// The names the rules look for (OneWayRules.h, Rule::called and Rule::seen): whole names, and the beginnings and parts
// of names ("sqlite3_*", "*fstream").
struct Wanted {
    std::set<std::string, std::less<>> whole;
    std::vector<std::string> beginnings;
    std::vector<std::string> parts;
    Wanted()
    {
        const auto add = [this](const std::string& p) {
            if (p.front() == '*')
                parts.push_back(p.substr(1));
            else if (p.back() == '*')
                beginnings.push_back(p.substr(0, p.size() - 1));
            else
                whole.insert(p);
        };
        for (const oneway::Rule& rule : oneway::rules()) {
            for (const std::string& p : rule.called)
                add(p);
            for (const std::vector<std::string>& group : rule.seen)
                for (const std::string& p : group)
                    add(p);
        }
    }
    bool wants(llvm::StringRef name) const
    {
        return whole.count(name) > 0
            || std::any_of(beginnings.begin(), beginnings.end(), [&](const std::string& b) { return name.startswith(b); })
            || std::any_of(parts.begin(), parts.end(), [&](const std::string& p) { return name.contains(p); });
    }
};

// Of the names the rules look for, those a text says, comments and literals aside; and of them, those it says as a
// use (a member or a qualified name, `x.open`, `p->elapsed`, `QFile::exists`, or a call, `exists(path)` after an
// operator, a parenthesis, a comma, a brace or `return`), not only as what it declares (`bool open(const QString&);`).
struct Names {
    std::set<std::string> all;
    std::set<std::string> used;
};

Names namesIn(llvm::StringRef text)
{
    static const Wanted wanted;
    Names names;
    size_t i = 0;
    const size_t n = text.size();
    const auto isStart = [](char c) { return llvm::isAlpha(c) || c == '_'; };
    llvm::StringRef before; // the last token: a name, or an operator's characters
    const auto nextIs = [&](size_t at, char c) {
        while (at < n && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
            ++at;
        return at < n && text[at] == c;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == llvm::StringRef::npos)
                break;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            i = i == llvm::StringRef::npos ? n : i + 2;
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"') {
            const size_t open = text.find('(', i);
            if (open == llvm::StringRef::npos)
                break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2).str() + "\"";
            i = text.find(close, open);
            i = i == llvm::StringRef::npos ? n : i + close.size();
            before = "\"";
        } else if (c == '"' || c == '\'') {
            ++i;
            while (i < n && text[i] != c && text[i] != '\n')
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            before = "\"";
        } else if (isStart(c)) {
            const size_t from = i;
            while (i < n && (llvm::isAlnum(text[i]) || text[i] == '_'))
                ++i;
            const llvm::StringRef name = text.substr(from, i - from);
            if (wanted.wants(name)) {
                static const std::set<llvm::StringRef> beforeACall {"return", "else", "do", "co_return", "throw", "(",
                    ")", "[", ",", "=", "!", "&&", "||", "?", ":", ";", "{", "}", "+", "-", "<", "%", "/"};
                const bool member = before == "." || before == "->" || before == "::" || before == "new" || nextIs(i, ':');
                const bool called = nextIs(i, '(') && beforeACall.count(before);
                if (member || called)
                    names.used.insert(name.str());
                names.all.insert(name.str());
            }
            before = name;
        } else if (llvm::isDigit(c)) {
            while (i < n && (llvm::isAlnum(text[i]) || text[i] == '_' || text[i] == '.' || text[i] == '\''))
                ++i;
            before = "0";
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else {
            // An operator: its characters, as far as they make one ("->", "::", "&&", "||").
            size_t to = i + 1;
            if (to < n && ((c == '-' && text[to] == '>') || (c == ':' && text[to] == ':') || (c == '&' && text[to] == '&')
                    || (c == '|' && text[to] == '|')))
                ++to;
            before = text.substr(i, to - i);
            i = to;
        }
    }
    return names;
}

bool says(const std::set<std::string>& names, const std::string& pattern)
{
    if (pattern.front() == '*') {
        const std::string part = pattern.substr(1);
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }
    if (pattern.back() == '*') {
        const std::string begin = pattern.substr(0, pattern.size() - 1);
        const auto it = names.lower_bound(begin);
        return it != names.end() && it->rfind(begin, 0) == 0;
    }
    return names.count(pattern) > 0;
}

bool saysAny(const std::set<std::string>& names, const std::vector<std::string>& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return says(names, p); });
}

// A file of the checkout or the build as the check reads it without clang: the names it says, the digest of its
// text and the headers it includes (whether in quotes, and as written).
struct Text {
    Names names;
    std::string digest;
    std::vector<std::pair<bool, std::string>> includes;
};

// The texts read so far, each file read once however many units include it.
class Texts {
public:
    const Text* of(const std::string& path)
    {
        auto it = m_texts.find(path);
        if (it != m_texts.end())
            return it->second.get();
        std::unique_ptr<Text> text;
        if (auto buffer = llvm::MemoryBuffer::getFile(path)) {
            static const llvm::Regex include(R"(^[ \t]*#[ \t]*include[ \t]*(["<])([^">]+)[">])");
            const llvm::StringRef bytes = (*buffer)->getBuffer();
            text = std::make_unique<Text>(Text {namesIn(bytes), digestOf(bytes), {}});
            llvm::SmallVector<llvm::StringRef, 0> lines;
            bytes.split(lines, '\n');
            for (llvm::StringRef line : lines) {
                llvm::SmallVector<llvm::StringRef, 3> m;
                if (line.contains("include") && include.match(line, &m))
                    text->includes.emplace_back(m[1] == "\"", m[2].str());
            }
        }
        return m_texts.emplace(path, std::move(text)).first->second.get();
    }
    bool exists(const std::string& path)
    {
        auto it = m_exists.find(path);
        if (it == m_exists.end())
            it = m_exists.emplace(path, llvm::sys::fs::is_regular_file(path)).first;
        return it->second;
    }

private:
    std::map<std::string, std::unique_ptr<Text>> m_texts;
    std::map<std::string, bool> m_exists;
};

struct OwnFile {
    std::string path;
    std::string relative; // to the checkout; empty for a file of the build
    const Text* text;
};

// The files of the checkout and the build (generated headers) a unit's text is made of: its source and every header
// it includes from an include folder of its command that lies in them, however deep, whatever the conditions around
// the include; system headers aside. The source comes first.
std::vector<OwnFile> ownFiles(const std::string& source, const std::vector<std::string>& kept, const std::string& root,
    const std::string& build, Texts& texts)
{
    const auto ours = [&](const std::string& path) {
        return path.rfind(root + "/", 0) == 0 || path.rfind(build + "/", 0) == 0;
    };
    std::vector<std::string> folders;
    for (size_t i = 0; i < kept.size(); ++i) {
        std::string folder;
        if ((kept[i] == "-I" || kept[i] == "-iquote") && i + 1 < kept.size())
            folder = kept[++i];
        else if (kept[i].rfind("-I", 0) == 0 && kept[i].size() > 2)
            folder = kept[i].substr(2);
        if (!folder.empty() && ours(normal(folder)))
            folders.push_back(normal(folder));
    }
    std::vector<OwnFile> files;
    std::set<std::string> seen {source};
    std::vector<std::string> todo {source};
    while (!todo.empty()) {
        const std::string path = todo.front();
        todo.erase(todo.begin());
        const Text* text = texts.of(path);
        if (!text)
            continue;
        files.push_back({path, path.rfind(build + "/", 0) == 0 ? std::string() : relativeTo(root, path), text});
        for (const auto& [quoted, name] : text->includes) {
            std::vector<std::string> candidates;
            if (quoted)
                candidates.push_back(llvm::sys::path::parent_path(path).str() + "/" + name);
            for (const std::string& folder : folders)
                candidates.push_back(folder + "/" + name);
            for (const std::string& candidate : candidates)
                if (texts.exists(candidate)) {
                    const std::string real = normal(candidate);
                    if (ours(real) && seen.insert(real).second)
                        todo.push_back(real);
                    break;
                }
        }
    }
    return files;
}

// Whether `header` is the unit's own header (X.h beside X.cpp or X_Category.cpp).
bool isOwnHeader(const std::string& source, const std::string& header)
{
    const llvm::StringRef stem = llvm::sys::path::stem(source);
    return llvm::sys::path::parent_path(source) == llvm::sys::path::parent_path(header)
        && llvm::sys::path::stem(header) == stem.split('_').first;
}

// Whether a rule can find anything in a unit of these files (OneWayRules.h, Rule::called and Rule::seen). A rule whose
// places are where its functions are named (Rule::anchored) needs one named in a file it holds in that is the unit's
// own: its source, or a header it reads for every unit (`owned`; with no plan, every header); another rule needs one
// named in any file of its trees outside its homes (its search follows the helpers of any header, and code of a tree
// calls only code of its own tree or below). And a type of each group named anywhere.
bool mayFind(const oneway::Rule& rule, const std::vector<OwnFile>& files, const std::set<std::string>* owned)
{
    const bool holds = std::any_of(files.begin(), files.end(),
        [&](const OwnFile& f) { return !f.relative.empty() && oneway::holdsIn(rule, f.relative); });
    if (!holds)
        return false;
    const std::string& source = files.front().path;
    if (!rule.called.empty()
        && std::none_of(files.begin(), files.end(), [&](const OwnFile& f) {
               if (rule.anchored) {
                   if (f.relative.empty() || !oneway::holdsIn(rule, f.relative)
                       || (f.path != source && owned && !owned->count(f.path)))
                       return false;
               } else {
                   const std::string held = oneway::heldAs(f.relative);
                   const std::string tree = held.substr(0, held.find('/'));
                   if (f.relative.empty() || oneway::isHome(rule, held)
                       || std::find(rule.trees.begin(), rule.trees.end(), tree) == rule.trees.end())
                       return false;
               }
               return saysAny(f.text->names.used, rule.called);
           }))
        return false;
    for (const std::vector<std::string>& group : rule.seen)
        if (std::none_of(files.begin(), files.end(), [&](const OwnFile& f) { return saysAny(f.text->names.all, group); }))
            return false;
    return true;
}

class Diagnostics : public DiagnosticConsumer {
public:
    void HandleDiagnostic(DiagnosticsEngine::Level level, const Diagnostic& info) override
    {
        DiagnosticConsumer::HandleDiagnostic(level, info);
        if (level < DiagnosticsEngine::Error || errors.size() >= 8)
            return;
        llvm::SmallString<256> text;
        info.FormatDiagnostic(text);
        std::string where;
        if (info.hasSourceManager() && info.getLocation().isValid()) {
            const PresumedLoc at = info.getSourceManager().getPresumedLoc(info.getLocation());
            if (at.isValid())
                where = std::string(at.getFilename()) + ":" + std::to_string(at.getLine()) + ": ";
        }
        errors.push_back(where + std::string(text.str()));
    }
    std::vector<std::string> errors;
};

// Every file the unit reads, system headers too; a precompiled header's own files are not visited (the unit
// depends on the header's file, whose own step depends on them), which spares reading the header's list of them.
class Dependencies : public DependencyCollector {
public:
    explicit Dependencies(bool throughHeaders)
        : m_throughHeaders(throughHeaders)
    {
    }
    bool needSystemDependencies() override { return true; }
    void attachToASTReader(ASTReader& reader) override
    {
        if (m_throughHeaders)
            DependencyCollector::attachToASTReader(reader);
    }

private:
    bool m_throughHeaders;
};

class CheckAction : public ASTFrontendAction {
public:
    CheckAction(const std::string& root, const std::string& build, std::vector<oneway::Hit>& hits,
        std::shared_ptr<Dependencies> deps)
        : m_root(root)
        , m_build(build)
        , m_hits(hits)
        , m_deps(std::move(deps))
    {
    }

protected:
    bool BeginInvocation(CompilerInstance& ci) override
    {
        // Bodies of functions in system headers are skipped (the consumer says which): what Qt or the standard
        // library does inside its own functions is not what the rules hold, and reading them costs most.
        ci.getFrontendOpts().SkipFunctionBodies = true;
        ci.addDependencyCollector(m_deps);
        return true;
    }
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& ci, llvm::StringRef) override
    {
        return oneway::rulesConsumer(ci, m_root, m_build, m_hits);
    }

private:
    std::string m_root;
    std::string m_build;
    std::vector<oneway::Hit>& m_hits;
    std::shared_ptr<Dependencies> m_deps;
};

class PchAction : public GeneratePCHAction {
public:
    explicit PchAction(std::shared_ptr<Dependencies> deps)
        : m_deps(std::move(deps))
    {
    }

protected:
    bool BeginInvocation(CompilerInstance& ci) override
    {
        ci.getFrontendOpts().SkipFunctionBodies = true;
        ci.addDependencyCollector(m_deps);
        return GeneratePCHAction::BeginInvocation(ci);
    }

private:
    std::shared_ptr<Dependencies> m_deps;
};

bool run(std::vector<std::string> arguments, std::unique_ptr<FrontendAction> action, Diagnostics& diagnostics)
{
    arguments.insert(arguments.begin(), "clang++");
    arguments.push_back("-resource-dir");
    arguments.push_back(KINLOOM_CLANG_RESOURCE_DIR);
    llvm::IntrusiveRefCntPtr<FileManager> files(new FileManager(FileSystemOptions()));
    tooling::ToolInvocation invocation(arguments, std::move(action), files.get());
    invocation.setDiagnosticConsumer(&diagnostics);
    return invocation.run() && diagnostics.errors.empty();
}

std::string depfileLine(const std::string& target, const std::vector<std::string>& deps)
{
    std::string text;
    const auto escaped = [](const std::string& path) {
        std::string e;
        for (const char c : path) {
            if (c == ' ' || c == '#')
                e += '\\';
            if (c == '$')
                e += '$';
            e += c;
        }
        return e;
    };
    text = escaped(target) + ":";
    for (const std::string& d : deps)
        text += " \\\n  " + escaped(d);
    return text + "\n";
}

struct Options {
    std::string build, root, out, depfile, pchDir, stamp, args, source;
};

bool parse(int argc, const char** argv, Options& o)
{
    const std::map<std::string, std::string*> valued {{"--build", &o.build}, {"--root", &o.root}, {"--out", &o.out},
        {"--depfile", &o.depfile}, {"--pch-dir", &o.pchDir}, {"--out-dir", &o.pchDir}, {"--stamp", &o.stamp}, {"--args", &o.args}};
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (const auto it = valued.find(a); it != valued.end()) {
            if (i + 1 >= argc)
                return false;
            *it->second = argv[++i];
        } else {
            o.source = a;
        }
    }
    if (!o.build.empty())
        o.build = normal(o.build);
    if (!o.root.empty())
        o.root = normal(o.root);
    return !o.build.empty() && !o.root.empty();
}

// The family's arguments as its precompiled header was made with them: the macros every unit of the family
// defines, the language, and every system include path any of them uses (a unit is read with its own and these).
std::vector<std::string> familyArguments(const std::string& pchDir, const std::string& family)
{
    std::vector<std::string> out;
    auto buffer = llvm::MemoryBuffer::getFile(pchDir + "/" + family + ".args");
    if (!buffer)
        return out;
    llvm::SmallVector<llvm::StringRef, 64> lines;
    (*buffer)->getBuffer().split(lines, '\n', -1, false);
    for (llvm::StringRef l : lines)
        if (!l.startswith("#"))
            out.push_back(l.str());
    return out;
}

// What a precompiled header was made of, as its system headers' sizes and times tell (a library installed anew changes
// them); its own header, in the build, is told by its arguments.
std::string systemDigest(const std::vector<std::string>& headers, const Options& o)
{
    std::string said;
    for (const std::string& h : headers) {
        const std::string path = normal(h);
        if (path.rfind(o.root + "/", 0) == 0 || path.rfind(o.build + "/", 0) == 0)
            continue;
        llvm::sys::fs::file_status status;
        if (llvm::sys::fs::status(h, status))
            said += h + " missing\n";
        else
            said += h + " " + std::to_string(status.getSize()) + " "
                + std::to_string(status.getLastModificationTime().time_since_epoch().count()) + "\n";
    }
    return digestOf(said);
}

int makeHeaders(const Options& o)
{
    std::vector<Entry> entries;
    std::string error;
    if (!readCommands(o.build, entries, error)) {
        llvm::errs() << error << "\n";
        return 1;
    }
    struct Family {
        bool first = true;
        std::vector<std::string> macros; // common to all its units
        std::vector<std::string> includes; // any of its units
    };
    std::map<std::string, Family> families;
    // Each unit's meaning, a file of its own (commands/<source>.args), so that its step need not read every
    // command of the build; and the headers it reads for every unit that includes them (see Rule::anchored): a
    // header's own source's unit (X.cpp for X.h), else the first unit that includes it.
    const std::string commands = llvm::sys::path::parent_path(o.pchDir).str() + "/commands/";
    struct Planned {
        std::string relative;
        std::string text; // its file of arguments, but the headers it reads for all
    };
    std::vector<Planned> planned;
    std::map<std::string, std::string> ownerOf; // header -> the unit's source (absolute)
    std::set<std::string> scanned;
    Texts texts;
    std::vector<const Entry*> ordered;
    for (const Entry& e : entries)
        ordered.push_back(&e);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->source < b->source; });
    std::set<std::string> written;
    for (const Entry* entry : ordered) {
        const Entry& e = *entry;
        const std::string relative = relativeTo(o.root, e.source);
        if (relative.empty() || !isCheckedUnit(relative) || !written.insert(relative).second)
            continue;
        const std::vector<std::string> kept = meaningful(e.arguments);
        std::string unitArgs = digestOf(e.command) + "\n";
        for (const std::string& a : kept)
            unitArgs += a + "\n";
        planned.push_back({relative, unitArgs});
        for (const OwnFile& f : ownFiles(e.source, kept, o.root, o.build, texts)) {
            scanned.insert(f.path);
            if (f.path == e.source)
                continue;
            auto owner = ownerOf.find(f.path);
            if (owner == ownerOf.end())
                ownerOf.emplace(f.path, e.source);
            else if (isOwnHeader(e.source, f.path) && !isOwnHeader(owner->second, f.path))
                owner->second = e.source;
        }
        Family& f = families[familyOf(relative, kept)];
        std::vector<std::string> macros;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i] == "-isystem" && i + 1 < kept.size()) {
                if (std::find(f.includes.begin(), f.includes.end(), kept[i + 1]) == f.includes.end())
                    f.includes.push_back(kept[i + 1]);
                ++i;
            } else if (kept[i].rfind("-D", 0) == 0 || kept[i].rfind("-std=", 0) == 0) {
                macros.push_back(kept[i]);
            }
        }
        if (f.first)
            f.macros = macros;
        else
            f.macros.erase(std::remove_if(f.macros.begin(), f.macros.end(),
                               [&](const std::string& m) { return std::find(macros.begin(), macros.end(), m) == macros.end(); }),
                f.macros.end());
        f.first = false;
    }
    std::map<std::string, std::vector<std::string>> owns; // a unit's relative source -> the headers it reads for all
    for (const auto& [header, source] : ownerOf)
        owns[relativeTo(o.root, source)].push_back(header);
    for (const Planned& p : planned) {
        std::string text = p.text + "--\n";
        for (const std::string& header : owns[p.relative])
            text += header + "\n";
        if (!writeIfChanged(commands + p.relative + ".args", text, error)) {
            llvm::errs() << error << "\n";
            return 1;
        }
    }
    llvm::sys::fs::create_directories(o.pchDir);
    std::vector<std::string> allDeps;
    std::string stamp = std::string(kFormat) + "\n";
    for (const auto& [name, family] : families) {
        std::vector<std::string> arguments = family.macros;
        for (const std::string& path : family.includes) {
            arguments.push_back("-isystem");
            arguments.push_back(path);
        }
        std::string args = std::string("# ") + kFormat + "\n";
        for (const std::string& a : arguments)
            args += a + "\n";
        const std::string header = headerOf(name);
        args += "# " + digestOf(header) + "\n";
        const std::string base = o.pchDir + "/" + name;
        std::string kept;
        if (auto old = llvm::MemoryBuffer::getFile(base + ".args"))
            kept = (*old)->getBuffer().str();
        auto oldDeps = llvm::MemoryBuffer::getFile(base + ".deps");
        auto oldSystem = llvm::MemoryBuffer::getFile(base + ".system");
        if (kept == args && llvm::sys::fs::exists(base + ".pch") && oldDeps && oldSystem) {
            llvm::SmallVector<llvm::StringRef, 256> lines;
            (*oldDeps)->getBuffer().split(lines, '\n', -1, false);
            std::vector<std::string> headers;
            for (llvm::StringRef l : lines)
                headers.push_back(l.str());
            if (systemDigest(headers, o) == (*oldSystem)->getBuffer().trim()) {
                allDeps.insert(allDeps.end(), headers.begin(), headers.end());
                stamp += name + " " + digestOf(args) + " " + (*oldSystem)->getBuffer().trim().str() + "\n";
                continue; // made already of the same: left as it is, so that no unit is read again for it
            }
        }
        if (!writeWhole(base + ".h", header, error)) {
            llvm::errs() << error << "\n";
            return 1;
        }
        const double before = processorSeconds();
        Diagnostics diagnostics;
        auto deps = std::make_shared<Dependencies>(true);
        std::vector<std::string> command = arguments;
        for (const char* a : {"-w", "-x", "c++-header"})
            command.push_back(a);
        command.push_back(base + ".h");
        command.push_back("-o");
        command.push_back(base + ".pch.part");
        if (!run(command, std::make_unique<PchAction>(deps), diagnostics)) {
            llvm::errs() << "the precompiled header " << name << " was not made:\n";
            for (const std::string& e : diagnostics.errors)
                llvm::errs() << "  " << e << "\n";
            return 1;
        }
        if (const std::error_code code = llvm::sys::fs::rename(base + ".pch.part", base + ".pch")) {
            llvm::errs() << base << ".pch: " << code.message() << "\n";
            return 1;
        }
        std::string depsText;
        std::vector<std::string> headers;
        for (const std::string& d : deps->getDependencies()) {
            allDeps.push_back(d);
            headers.push_back(d);
            depsText += d + "\n";
        }
        const std::string system = systemDigest(headers, o);
        stamp += name + " " + digestOf(args) + " " + system + "\n";
        char cpu[64];
        snprintf(cpu, sizeof cpu, "%.3f\n", processorSeconds() - before);
        if (!writeWhole(base + ".deps", depsText, error) || !writeWhole(base + ".cpu", cpu, error)
            || !writeWhole(base + ".system", system + "\n", error) || !writeWhole(base + ".args", args, error)) {
            llvm::errs() << error << "\n";
            return 1;
        }
    }
    allDeps.insert(allDeps.end(), scanned.begin(), scanned.end());
    std::sort(allDeps.begin(), allDeps.end());
    allDeps.erase(std::unique(allDeps.begin(), allDeps.end()), allDeps.end());
    // The stamp changes only when a header was made again: the units are read again only then.
    if (!o.stamp.empty()
        && (!writeIfChanged(o.stamp, stamp, error)
            || (!o.depfile.empty() && !writeWhole(o.depfile, depfileLine(o.stamp, allDeps), error)))) {
        llvm::errs() << error << "\n";
        return 1;
    }
    return 0;
}

// The cache of what units were found to hold, shared by every checkout and build of this machine's user, as the
// compiler's cache is: $KINLOOM_ONEWAY_CACHE, else $XDG_CACHE_HOME/kinloom-oneway, else ~/.cache/kinloom-oneway; none
// when that is set empty.
std::string cacheFolder()
{
    if (const char* set = getenv("KINLOOM_ONEWAY_CACHE"))
        return set;
    if (const char* xdg = getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::string(xdg) + "/kinloom-oneway";
    if (const char* home = getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/kinloom-oneway";
    return {};
}

// What a precompiled header's family was made of (its system headers, as their sizes and times tell).
std::string systemOf(const std::string& pchDir, const std::string& family)
{
    auto buffer = llvm::MemoryBuffer::getFile(pchDir + "/" + family + ".system");
    return buffer ? (*buffer)->getBuffer().trim().str() : std::string("unknown");
}

// The key of a unit's findings: the check itself, the unit's meaning and the text of each of its own files, with the
// checkout's and the build's folders written as such, so that another checkout of the same files finds them.
std::string cacheKey(const Options& o, const std::vector<std::string>& kept, const std::vector<OwnFile>& own,
    const std::string& system)
{
    const auto portable = [&](std::string text) {
        for (const auto& [folder, name] : {std::pair {o.build, "@build"}, std::pair {o.root, "@root"}})
            for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
                text.replace(at, folder.size(), name);
        return text;
    };
    std::string said = std::string(kFormat) + "\n" + KINLOOM_ONEWAY_VERSION + " " + CLANG_VERSION_STRING + "\n" + system + "\n";
    for (const std::string& a : kept)
        said += portable(a) + "\n";
    for (const OwnFile& f : own)
        said += portable(f.path) + " " + f.text->digest + "\n";
    return digestOf(said);
}

int readUnit(const Options& o)
{
    std::string error;
    const std::string source = normal(o.source);
    if (o.source.empty() || o.out.empty()) {
        llvm::errs() << "unit: --out FILE and a SOURCE are needed\n";
        return 1;
    }
    // The unit's meaning: from its own file of arguments (made by the headers' step), else from the build's commands.
    std::string commandDigest;
    std::vector<std::string> kept;
    std::set<std::string> owned; // the headers this unit reads for all that include them
    bool planned = false;
    if (!o.args.empty()) {
        auto buffer = llvm::MemoryBuffer::getFile(o.args);
        if (!buffer) {
            llvm::errs() << o.args << ": " << buffer.getError().message() << "\n";
            return 1;
        }
        llvm::SmallVector<llvm::StringRef, 64> lines;
        (*buffer)->getBuffer().split(lines, '\n', -1, false);
        bool headers = false;
        for (llvm::StringRef l : lines) {
            if (l == "--")
                headers = true;
            else if (headers)
                owned.insert(l.str());
            else
                (commandDigest.empty() ? commandDigest : kept.emplace_back()) = l.str();
        }
        planned = true;
    } else {
        std::vector<Entry> entries;
        if (!readCommands(o.build, entries, error, source)) {
            llvm::errs() << error << "\n";
            return 1;
        }
        if (entries.empty()) {
            llvm::errs() << source << " is not compiled by the build in " << o.build << "\n";
            return 1;
        }
        commandDigest = digestOf(entries.front().command);
        kept = meaningful(entries.front().arguments);
    }
    const std::string relative = relativeTo(o.root, source);
    const std::string head = std::string(kFormat) + "\nsource " + relative + "\ncommand " + commandDigest + "\n";

    // A unit that names nothing a rule is about is not read: its result names the files that say so.
    Texts texts;
    const std::vector<OwnFile> own = ownFiles(source, kept, o.root, o.build, texts);
    std::string rulesRead;
    for (const oneway::Rule& rule : oneway::rules())
        if (mayFind(rule, own, planned ? &owned : nullptr))
            rulesRead += std::string(rulesRead.empty() ? "" : " ") + rule.id;
    if (rulesRead.empty()) {
        std::string text = head;
        char cpu[64];
        snprintf(cpu, sizeof cpu, "cpu %.3f\nread none\n", processorSeconds());
        text += cpu;
        std::vector<std::string> paths;
        for (const OwnFile& f : own) {
            text += "file " + f.text->digest + " " + f.path + "\n";
            paths.push_back(f.path);
        }
        if (!o.args.empty())
            paths.push_back(o.args);
        if (!writeWhole(o.out, text, error) || (!o.depfile.empty() && !writeWhole(o.depfile, depfileLine(o.out, paths), error))) {
            llvm::errs() << error << "\n";
            return 1;
        }
        return 0;
    }

    std::vector<std::string> arguments = kept;
    for (const char* a : {"-w", "-fsyntax-only"})
        arguments.push_back(a);
    std::string pch;
    if (!o.pchDir.empty()) {
        const std::string family = familyOf(relative, kept);
        const std::vector<std::string> shared = familyArguments(o.pchDir, family);
        if (!shared.empty() && llvm::sys::fs::exists(o.pchDir + "/" + family + ".pch")) {
            for (size_t i = 0; i < shared.size(); ++i)
                if (shared[i] == "-isystem" && i + 1 < shared.size()) {
                    arguments.push_back(shared[i]);
                    arguments.push_back(shared[++i]);
                }
            pch = o.pchDir + "/" + family + ".pch";
        }
    }

    // Read before, in this checkout or another of this machine, with the same command, files and check: what was
    // found then is found now.
    const std::string key = cacheKey(o, kept, own, pch.empty() ? "none" : systemOf(o.pchDir, familyOf(relative, kept)));
    const std::string cache = cacheFolder();
    const std::string cached = cache.empty() ? std::string() : cache + "/" + key.substr(0, 2) + "/" + key;
    std::vector<oneway::Hit> hits;
    std::vector<std::string> files; // every file the unit read: its own and the system's (a depfile's)
    std::vector<std::string> errors;
    bool fromCache = false;
    if (auto buffer = cached.empty() ? llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>>(std::errc::no_such_file_or_directory)
                                     : llvm::MemoryBuffer::getFile(cached)) {
        llvm::SmallVector<llvm::StringRef, 16> lines;
        (*buffer)->getBuffer().split(lines, '\n', -1, false);
        fromCache = !lines.empty() && lines.front() == kFormat;
        for (size_t i = 1; fromCache && i < lines.size(); ++i) {
            llvm::SmallVector<llvm::StringRef, 4> f;
            lines[i].split(f, ' ', 3, false);
            unsigned line = 0;
            fromCache = f.size() == 4 && f[0] == "hit" && !f[2].getAsInteger(10, line);
            if (fromCache)
                hits.push_back({f[1].str(), f[3].str(), line});
        }
        if (!fromCache)
            hits.clear();
    }
    if (!fromCache) {
        auto deps = std::make_shared<Dependencies>(false);
        auto diagnostics = std::make_unique<Diagnostics>();
        std::vector<std::string> command = arguments;
        if (!pch.empty()) {
            command.push_back("-include-pch");
            command.push_back(pch);
        }
        command.push_back(source);
        bool read = run(command, std::make_unique<CheckAction>(o.root, o.build, hits, deps), *diagnostics);
        if (!read && !pch.empty()) {
            // A precompiled header that no longer fits the unit (made before its macros changed): read without it.
            hits.clear();
            deps = std::make_shared<Dependencies>(false);
            diagnostics = std::make_unique<Diagnostics>();
            command = arguments;
            command.push_back(source);
            pch.clear();
            read = run(command, std::make_unique<CheckAction>(o.root, o.build, hits, deps), *diagnostics);
        }
        files = deps->getDependencies().vec();
        for (std::string e : diagnostics->errors) {
            std::replace(e.begin(), e.end(), '\n', ' ');
            errors.push_back(e);
        }
        if (!read && errors.empty())
            errors.push_back("clang could not read the unit");
        std::sort(hits.begin(), hits.end(), [](const oneway::Hit& a, const oneway::Hit& b) {
            return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
        });
        if (errors.empty() && !cached.empty()) {
            std::string found = std::string(kFormat) + "\n";
            for (const oneway::Hit& h : hits)
                found += "hit " + h.rule + " " + std::to_string(h.line) + " " + h.file + "\n";
            std::string ignored; // a cache that cannot be written is only a cache not kept
            writeIfChanged(cached, found, ignored);
        }
    }

    // The files whose texts the result is true of: the unit's own (and any other of the checkout or the build clang
    // read), each with the digest of its text.
    std::map<std::string, std::string> digests;
    for (const OwnFile& f : own)
        digests[f.path] = f.text->digest;
    for (const std::string& f : files) {
        const std::string path = normal(f);
        const bool ours = path.rfind(o.root + "/", 0) == 0 || path.rfind(o.build + "/", 0) == 0;
        if (ours && !digests.count(path) && path != pch) {
            std::string digest;
            digests[path] = fileDigest(path, digest) ? digest : "missing";
        }
    }
    std::string text = head;
    char cpu[64];
    snprintf(cpu, sizeof cpu, "cpu %.3f\n", processorSeconds());
    text += cpu + std::string("read ") + rulesRead + (fromCache ? " (kept from before)" : "") + "\n";
    for (const auto& [path, digest] : digests)
        text += "file " + digest + " " + path + "\n";
    for (const oneway::Hit& h : hits)
        text += "hit " + h.rule + " " + std::to_string(h.line) + " " + h.file + "\n";
    for (const std::string& e : errors)
        text += "error " + e + "\n";
    for (const auto& [path, digest] : digests)
        files.push_back(path);
    if (!pch.empty())
        files.push_back(pch);
    if (!o.args.empty())
        files.push_back(o.args);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    if (!writeWhole(o.out, text, error)
        || (!o.depfile.empty() && !writeWhole(o.depfile, depfileLine(o.out, files), error))) {
        llvm::errs() << error << "\n";
        return 1;
    }
    // A unit that could not be read is told by its result (the test names it); the build goes on.
    return 0;
}

int listRules()
{
    for (const oneway::Rule& r : oneway::rules()) {
        std::string homes;
        for (const std::string& h : r.homes)
            homes += (homes.empty() ? "" : ",") + h;
        llvm::outs() << r.id << "\t" << r.row << "\t" << homes << "\n";
    }
    return 0;
}

}

int main(int argc, const char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rules")
        return listRules();
    Options o;
    if ((mode != "pch" && mode != "unit") || !parse(argc, argv, o)) {
        llvm::errs() << "usage: kinloom-oneway-check rules\n"
                        "       kinloom-oneway-check pch --build DIR --root DIR --out-dir DIR [--stamp FILE --depfile FILE]\n"
                        "       kinloom-oneway-check unit --build DIR --root DIR --out FILE [--depfile FILE] "
                        "[--pch-dir DIR] SOURCE\n";
        return 2;
    }
    return mode == "pch" ? makeHeaders(o) : readUnit(o);
}
