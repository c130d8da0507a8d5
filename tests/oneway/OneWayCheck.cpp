// kinloom-oneway-check: reads one unit of the build with clang and keeps what the rules of OneWayRules.h found in it,
// so that the build reads each unit once, after the compiler compiled it, and the test only gathers.
//
//   kinloom-oneway-check rules
//       the rules, one a line: id, row, homes (tab-separated)
//   kinloom-oneway-check version
//       the digest of the check's own sources, which every result it writes names
//   kinloom-oneway-check names FILE
//       what the check reads of a file without clang: the followed names it uses, those it declares, its classes
//   kinloom-oneway-check plan --build DIR --root DIR --out-dir DIR --stamp FILE --depfile FILE
//       each unit's arguments (DIR/../commands/<source>.args), and the precompiled headers the units are read over,
//       one for each kind of unit: each written only when what it is made of changes
//   kinloom-oneway-check unit --build DIR --root DIR --out FILE [--args FILE --pch-dir DIR --depfile FILE]
//                             [--object FILE] SOURCE
//       what the rules find in SOURCE. With --args (the build's step), the files the compiler read for the unit are
//       those ninja recorded for its object, and a unit none of whose files can do what a rule is about is settled
//       without clang; without (a unit read again by the test), the unit is read with clang whatever it names.
//
// A result names every file the unit read, with the digest of its text (the system's headers as one list with one
// digest), so that a result whose files have changed since (however their times were set) is known for stale and
// never used; and the time of the unit's object where it is newer than each of them.
#include "OneWayRules.h"
#include "ShellWords.h"
#include "UnitText.h"
#include "OneWayVersion.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/Basic/Diagnostic.h>
#include <clang/Basic/Version.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendActions.h>
#include <clang/Frontend/Utils.h>
#include <clang/Lex/Preprocessor.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/ADT/StringExtras.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/JSON.h>
#include <llvm/Support/MD5.h>
#include <llvm/Support/MemoryBuffer.h>
#include <llvm/Support/Path.h>
#include <llvm/Support/Program.h>
#include <llvm/Support/raw_ostream.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef KINLOOM_ONEWAY_MIMALLOC
#include <mimalloc.h>
#endif

using namespace clang;

#ifdef KINLOOM_ONEWAY_MIMALLOC
namespace {
// A unit's syntax tree takes a hundred megabytes or more, in a process of its own: in 2 MB pages committed at once it
// costs far fewer page faults and misses of the address cache, a third of a reading's processor time. Set before any
// other initialiser asks for memory, so that the libraries' first blocks are in such pages too.
struct LargePages {
    LargePages()
    {
        mi_option_set_enabled(mi_option_large_os_pages, true);
        mi_option_set(mi_option_eager_commit_delay, 0);
    }
};
__attribute__((init_priority(101))) const LargePages largePages;
}
#endif

namespace {

const char* const kFormat = "kinloom-oneway 2";

double processorSeconds()
{
    rusage self {};
    getrusage(RUSAGE_SELF, &self);
    return double(self.ru_utime.tv_sec + self.ru_stime.tv_sec) + (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6;
}

// A path made absolute and without "." and ".." parts, as the build names its files (no link is resolved: the
// checkout's and the build's own paths are compared as written).
std::string normal(const std::string& path, const std::string& base = {})
{
    llvm::SmallString<256> p(path);
    if (!base.empty() && !llvm::sys::path::is_absolute(p)) {
        llvm::SmallString<256> joined(base);
        llvm::sys::path::append(joined, p);
        p = joined;
    }
    llvm::sys::fs::make_absolute(p);
    llvm::sys::path::remove_dots(p, true);
    return std::string(p.str());
}

// A path of the system's as it is on disk: a path through a link (Debian's /lib is /usr/lib) is not shortened by
// its ".." parts as written.
std::string systemPath(const std::string& path)
{
    llvm::SmallString<256> real;
    if (path.find("..") != std::string::npos && !llvm::sys::fs::real_path(path, real))
        return std::string(real.str());
    return normal(path);
}

std::string digestOf(llvm::StringRef bytes)
{
    llvm::MD5 md5;
    md5.update(bytes);
    llvm::MD5::MD5Result result;
    md5.final(result);
    return std::string(result.digest().str());
}

// A file written whole: under a temporary name beside it, then renamed, so that a build stopped half-way leaves
// no result that looks complete, and two steps that write the same file never mix their texts.
bool writeWhole(const std::string& path, const std::string& text, std::string& error)
{
    llvm::sys::fs::create_directories(llvm::sys::path::parent_path(path));
    const std::string temporary = path + ".part" + std::to_string(::getpid());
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
            llvm::sys::fs::remove(temporary);
            return false;
        }
    }
    if (const std::error_code code = llvm::sys::fs::rename(temporary, path)) {
        error = path + ": " + code.message();
        llvm::sys::fs::remove(temporary);
        return false;
    }
    return true;
}

// A file written only when its text changes, so that what depends on it is not made again for nothing.
bool writeIfChanged(const std::string& path, const std::string& text, std::string& error)
{
    if (auto old = llvm::MemoryBuffer::getFile(path); old && (*old)->getBuffer() == text)
        return true;
    return writeWhole(path, text, error);
}

std::vector<std::string> linesOf(llvm::StringRef text)
{
    llvm::SmallVector<llvm::StringRef, 64> lines;
    text.split(lines, '\n', -1, false);
    return std::vector<std::string>(lines.begin(), lines.end());
}

std::string depfileLine(const std::string& target, const std::vector<std::string>& deps)
{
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
    std::string text = escaped(target) + ":";
    for (const std::string& d : deps)
        text += " \\\n  " + escaped(d);
    return text + "\n";
}

// ---- The build's commands ----

struct Entry {
    std::string source; // absolute
    std::string directory;
    std::string command; // as the build recorded it: the text the result's command digest is made of
    std::vector<std::string> arguments;
};

// The build's compile commands; with `only`, just the commands of that source (the others are not split).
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
        e.directory = std::string(o->getString("directory").getValueOr(""));
        e.source = normal(std::string(o->getString("file").getValueOr("")), e.directory);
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
    }
    return true;
}

// The target a unit is compiled for, as its object's folder names it (…/CMakeFiles/<target>.dir/…), or empty.
std::string targetOf(llvm::StringRef object)
{
    const size_t at = object.find("CMakeFiles/");
    if (at == llvm::StringRef::npos)
        return {};
    const llvm::StringRef rest = object.substr(at + 11);
    const size_t end = rest.find(".dir/");
    return end == llvm::StringRef::npos ? std::string() : rest.substr(0, end).str();
}

// Whether a flag of the compiler changes what the preprocessor defines or what a declaration means, as clang takes
// it: optimisation (`__OPTIMIZE__`), position-independent code, the sanitizers, run-time types, exceptions, threads,
// the target, the character's sign. Warnings, debugging and the outputs do not.
bool shapesMeaning(llvm::StringRef a)
{
    static const char* const whole[] = {"-pthread", "-fexceptions", "-fno-exceptions", "-frtti", "-fno-rtti",
        "-funsigned-char", "-fsigned-char", "-ffast-math", "-fno-fast-math", "-fopenmp", "-fshort-wchar",
        "-fno-signed-char", "-fno-unsigned-char"};
    for (const char* w : whole)
        if (a == w)
            return true;
    return a.startswith("-O") || a.startswith("-m") || a.startswith("-fsanitize=") || a.startswith("-fno-sanitize=")
        || a == "-fPIC" || a == "-fpic" || a == "-fPIE" || a == "-fpie" || a == "-fno-pic" || a == "-fno-PIC"
        || a == "-fno-pie" || a == "-fno-PIE" || a.startswith("-fsanitize-");
}

// The arguments that say what a source means, as clang is to read it: macros, include paths, the language, and the
// flags that shape meaning (shapesMeaning). Warnings, debugging and outputs are left out; they do not change what a
// call resolves to, and a gcc build's may be unknown to clang.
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
        } else if (a.rfind("-D", 0) == 0 || a.rfind("-U", 0) == 0 || a.rfind("-I", 0) == 0 || a.rfind("-std=", 0) == 0
            || shapesMeaning(a)) {
            kept.push_back(a);
        }
    }
    return kept;
}

// The arguments by which the compiler says what it predefines (`-dM -E`): its own command's but for the source and
// the outputs.
std::vector<std::string> predefinesCommand(const std::vector<std::string>& arguments)
{
    static const std::set<std::string> outputs {"-o", "-MF", "-MT", "-MQ"};
    static const std::set<std::string> valued {"-isystem", "-I", "-D", "-U", "-iquote", "-include", "-idirafter",
        "-imacros", "-x", "-Xclang", "-Xpreprocessor", "-isysroot", "--sysroot", "-target"};
    static const std::set<std::string> dependencies {"-c", "-MD", "-MMD", "-M", "-MM", "-MP"};
    std::vector<std::string> out {arguments.empty() ? std::string("c++") : arguments.front()};
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (outputs.count(a)) {
            ++i;
        } else if (valued.count(a)) {
            out.push_back(a);
            if (i + 1 < arguments.size())
                out.push_back(arguments[++i]);
        } else if (!dependencies.count(a) && a.rfind("-", 0) == 0) {
            out.push_back(a);
        }
    }
    for (const char* a : {"-dM", "-E", "-x", "c++", "/dev/null"})
        out.push_back(a);
    return out;
}

// The kind of a unit, by which precompiled header it is read over: the flags that shape meaning (a precompiled header
// is read only by a unit that shares them). Every unit of a build shares them; the program's and the tests', core or
// windows, read one header: loading a header of more than a unit reads costs it no more than a smaller one.
std::string familyOf(const std::vector<std::string>& kept)
{
    std::string shaping;
    for (size_t i = 0; i < kept.size(); ++i) {
        const llvm::StringRef a(kept[i]);
        // Qt's own switches (QT_NO_KEYWORDS) change what its headers declare; which library a unit links
        // (QT_WIDGETS_LIB) does not. A unit whose macros differ from its header's in one the header's files test is
        // read without it (readUnit), whatever its family.
        const llvm::StringRef macro = a.startswith("-D") || a.startswith("-U") ? a.drop_front(2).split('=').first : "";
        if (shapesMeaning(a) || a.startswith("-std=")
            || ((macro.startswith("QT_") || macro.startswith("Q_")) && !macro.endswith("_LIB")
                && !macro.startswith("QT_TESTCASE_")))
            shaping += kept[i] + " ";
    }
    return "units-" + digestOf(shaping).substr(0, 8);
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

// What the units nearly all include: Qt's core and windows, the standard library, GoogleTest (each where the units'
// folders hold it).
std::string pchHeader()
{
    std::string text;
    for (const char* n : {"algorithm", "functional", "memory", "optional", "vector", "QString", "QStringList", "QList",
             "QHash", "QMap", "QSet", "QVariant", "QObject", "QDateTime", "QFile", "QDir", "QFileInfo",
             "QRegularExpression", "QPointer", "QWidget", "QDialog", "QLabel", "QPushButton", "QBoxLayout", "QLineEdit",
             "QAction", "QAbstractItemModel", "QComboBox", "QCheckBox", "QMenu", "QMainWindow", "QApplication",
             "QTableView", "QKeyEvent", "QTextEdit", "QTimer", "QMouseEvent", "QHeaderView", "QPainter", "QPixmap",
             "QIcon", "gtest/gtest.h", "gmock/gmock.h", "QMenuBar", "QProgressBar", "QImage", "QAbstractButton",
             "QToolButton", "QMessageBox", "QPlainTextEdit", "QTreeView", "QListWidget", "QSpinBox", "QGroupBox",
             "QDialogButtonBox"})
        text += std::string("#if __has_include(<") + n + ">)\n#include <" + n + ">\n#endif\n";
    return text;
}

// ---- What the files say ----

// Every name the rules follow or look for (OneWayRules.h, Rule::called and Rule::seen).
const unittext::Followed& followedByAny()
{
    static const unittext::Followed followed = [] {
        std::vector<std::string> patterns;
        for (const oneway::Rule& rule : oneway::rules()) {
            patterns.insert(patterns.end(), rule.called.begin(), rule.called.end());
            for (const std::vector<std::string>& group : rule.seen)
                patterns.insert(patterns.end(), group.begin(), group.end());
            // The classes a followed member belongs to, as names a macro may say.
            const unittext::Followed own(rule.called);
            for (const std::string& called : rule.called) {
                const std::string name = called.substr(0, called.find('@'));
                if (const std::vector<std::string>* classes = own.classesOf(name))
                    patterns.insert(patterns.end(), classes->begin(), classes->end());
            }
        }
        return unittext::Followed(patterns);
    }();
    return followed;
}

// A file of the checkout or the build (a generated header) as the check reads it without clang.
struct Text {
    std::string path;
    std::string relative; // to the checkout; empty for a file of the build
    std::string digest; // of its bytes
    unittext::Names names;
    std::vector<unittext::AskingGroup> asking;
    std::set<std::string> set; // the macros it defines or undefines
};

bool readText(const std::string& path, const std::string& root, const std::string& build, Text& text,
    unittext::Macros& macros)
{
    auto buffer = llvm::MemoryBuffer::getFile(path, /*IsText=*/false, /*RequiresNullTerminator=*/false);
    if (!buffer)
        return false;
    const llvm::StringRef bytes = (*buffer)->getBuffer();
    text.path = path;
    text.relative = path.rfind(build + "/", 0) == 0 ? std::string() : relativeTo(root, path);
    text.digest = digestOf(bytes);
    text.names = unittext::namesIn(bytes, followedByAny());
    text.asking = unittext::askingGroups(bytes);
    unittext::definesIn(bytes, macros);
    text.set = unittext::namesSetIn(bytes);
    return true;
}

// ---- The system's headers, kept once for the build ----

// What the check keeps of a system header (in the build folder, oneway/headers): the digest of its text and its
// macros, known again while the file's size, times and identity are the same.
struct Header {
    std::string digest;
    unittext::Macros macros;
    unittext::Classes classes; // that it defines
    std::set<std::string> tested; // the names its conditions test
};

std::string statOf(const std::string& path)
{
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0)
        return {};
    return std::to_string(s.st_size) + " " + std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec)
        + " " + std::to_string(s.st_ctim.tv_sec) + "." + std::to_string(s.st_ctim.tv_nsec) + " "
        + std::to_string(s.st_dev) + ":" + std::to_string(s.st_ino);
}

// What is kept of a header is what this check's own code read in it: a check built from other sources reads it again.
const std::string kHeaderFormat = std::string("kinloom-oneway-header 7 ") + KINLOOM_ONEWAY_VERSION;

bool readHeader(const std::string& path, const std::string& cacheDir, Header& header)
{
    const std::string stat = statOf(path);
    if (stat.empty())
        return false;
    const std::string key = digestOf(path);
    const std::string kept = cacheDir + "/" + key.substr(0, 2) + "/" + key;
    if (auto buffer = llvm::MemoryBuffer::getFile(kept)) {
        const std::vector<std::string> lines = linesOf((*buffer)->getBuffer());
        if (lines.size() >= 3 && lines[0] == kHeaderFormat && lines[1] == "stat " + stat
            && llvm::StringRef(lines[2]).startswith("digest ")) {
            header.digest = lines[2].substr(7);
            for (size_t i = 3; i < lines.size(); ++i) {
                // "O name body" or "F name a,b body" ("F name - body" for none); "C name" for a class it defines
                const auto [kind, afterKind] = llvm::StringRef(lines[i]).split(' ');
                const auto [name, afterName] = afterKind.split(' ');
                if (kind == "I") {
                    header.tested.insert(name.str());
                    continue;
                }
                if (kind == "C") {
                    llvm::SmallVector<llvm::StringRef, 4> bases;
                    afterName.split(bases, ' ', -1, false);
                    std::set<std::string>& kept = header.classes[name.str()];
                    for (llvm::StringRef b : bases)
                        kept.insert(b.str());
                    continue;
                }
                unittext::Macro m;
                llvm::StringRef body = afterName;
                if (kind == "F") {
                    m.function = true;
                    const auto [params, rest] = afterName.split(' ');
                    body = rest;
                    if (params != "-") {
                        llvm::SmallVector<llvm::StringRef, 8> list;
                        params.split(list, ',');
                        for (llvm::StringRef p : list)
                            m.params.push_back(p.str());
                    }
                }
                m.body = body.str();
                header.macros[name.str()].push_back(std::move(m));
            }
            return true;
        }
    }
    auto buffer = llvm::MemoryBuffer::getFile(path, /*IsText=*/false, /*RequiresNullTerminator=*/false);
    if (!buffer)
        return false;
    const llvm::StringRef bytes = (*buffer)->getBuffer();
    header.digest = digestOf(bytes);
    unittext::definesIn(bytes, header.macros);
    header.classes = unittext::classesDefinedIn(bytes);
    header.tested = unittext::namesTestedIn(bytes);
    std::string text = kHeaderFormat + "\nstat " + stat + "\ndigest " + header.digest + "\n";
    for (const std::string& t : header.tested)
        text += "I " + t + "\n";
    for (const auto& [c, bases] : header.classes) {
        text += "C " + c;
        for (const std::string& b : bases)
            text += " " + b;
        text += "\n";
    }
    for (const auto& [name, defs] : header.macros)
        for (const unittext::Macro& m : defs) {
            std::string params;
            for (const std::string& p : m.params)
                params += (params.empty() ? "" : ",") + p;
            text += m.function ? "F " + name + " " + (params.empty() ? "-" : params) + " " : "O " + name + " ";
            text += m.body + "\n";
        }
    std::string ignored; // a header not kept is only read again next time
    writeWhole(kept, text, ignored);
    return true;
}

// ---- What ninja recorded ----

// The files the compiler read when it last made `object` (its path as the build names it, relative to the build
// folder), as ninja's log of dependencies (.ninja_deps) recorded them, and the object's time then. False where ninja
// recorded none (the object not made by this build's ninja, or its log cut short).
struct Recorded {
    int64_t mtime = 0;
    std::vector<std::string> files; // absolute
};

bool recordedDeps(const std::string& build, const std::string& object, Recorded& out)
{
    auto buffer = llvm::MemoryBuffer::getFile(build + "/.ninja_deps", /*IsText=*/false, /*RequiresNullTerminator=*/false);
    if (!buffer)
        return false;
    const llvm::StringRef data = (*buffer)->getBuffer();
    static const char signature[] = "# ninjadeps\n";
    const size_t head = sizeof signature - 1;
    if (data.size() < head + 4 || !data.startswith(signature))
        return false;
    int32_t version = 0;
    std::memcpy(&version, data.data() + head, 4);
    if (version != 4)
        return false;
    std::vector<llvm::StringRef> paths;
    int32_t target = -1;
    llvm::StringRef last; // the latest record of the object's dependencies
    size_t at = head + 4;
    while (at + 4 <= data.size()) {
        uint32_t size = 0;
        std::memcpy(&size, data.data() + at, 4);
        const bool deps = size & 0x80000000u;
        size &= 0x7fffffffu;
        at += 4;
        if (size % 4 != 0 || at + size > data.size())
            break; // a record ninja is still writing, or a log cut short
        const llvm::StringRef record = data.substr(at, size);
        at += size;
        if (deps) {
            int32_t of = -1;
            if (size >= 12)
                std::memcpy(&of, record.data(), 4);
            if (of == target && target >= 0)
                last = record;
        } else {
            if (size < 4)
                break;
            uint32_t checksum = 0;
            std::memcpy(&checksum, record.data() + size - 4, 4);
            if (checksum != ~uint32_t(paths.size()))
                break;
            llvm::StringRef path = record.drop_back(4);
            while (!path.empty() && path.back() == '\0')
                path = path.drop_back();
            if (path == object)
                target = int32_t(paths.size());
            paths.push_back(path);
        }
    }
    if (last.empty())
        return false;
    uint32_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, last.data() + 4, 4);
    std::memcpy(&high, last.data() + 8, 4);
    out.mtime = int64_t((uint64_t(high) << 32) | low);
    for (size_t i = 12; i + 4 <= last.size(); i += 4) {
        int32_t id = -1;
        std::memcpy(&id, last.data() + i, 4);
        if (id < 0 || size_t(id) >= paths.size())
            return false;
        out.files.push_back(normal(paths[size_t(id)].str(), build));
    }
    return true;
}

// The time of a file as ninja keeps it (nanoseconds since the epoch), or -1 when it is missing.
int64_t ninjaTime(const std::string& path)
{
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0)
        return -1;
    return int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// ---- Reading with clang ----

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
    CheckAction(const std::string& root, const std::string& build, const std::string& unitTree,
        std::vector<oneway::Hit>& hits, std::shared_ptr<Dependencies> deps)
        : m_root(root)
        , m_build(build)
        , m_unitTree(unitTree)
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
        // The process ends once the unit is read: its syntax tree is left to the end of the process rather than
        // taken apart node by node (as the compiler itself does), which costs a tenth of a reading.
        ci.getFrontendOpts().DisableFree = true;
        ci.addDependencyCollector(m_deps);
        return true;
    }
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& ci, llvm::StringRef) override
    {
        return oneway::rulesConsumer(ci, m_root, m_build, m_unitTree, m_hits);
    }

private:
    std::string m_root;
    std::string m_build;
    std::string m_unitTree;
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
    // Named as the clang it is built from, whose folder the driver finds the system's headers from.
    arguments.insert(arguments.begin(), KINLOOM_CLANG_PROGRAM);
    arguments.push_back("-resource-dir");
    arguments.push_back(KINLOOM_CLANG_RESOURCE_DIR);
    llvm::IntrusiveRefCntPtr<FileManager> files(new FileManager(FileSystemOptions()));
    tooling::ToolInvocation invocation(arguments, std::move(action), files.get());
    invocation.setDiagnosticConsumer(&diagnostics);
    return invocation.run() && diagnostics.errors.empty();
}

// The macros of a text of `#define` lines (a compiler's `-dM`), by name, each with its parameters and text as tokens.
std::map<std::string, std::string> predefinedIn(llvm::StringRef text)
{
    std::map<std::string, std::string> out;
    unittext::Macros macros;
    unittext::definesIn(text, macros);
    for (const auto& [name, defs] : macros) {
        std::string said;
        for (const unittext::Macro& m : defs) {
            said += m.function ? "(" : "";
            for (const std::string& p : m.params)
                said += p + ",";
            said += (m.function ? ") " : " ") + unittext::tokensSaid(m.body);
        }
        out[name] = said;
    }
    return out;
}

// The macros defined once the build's own compiler has read `source` with its command (`-dM -E`).
bool compilerMacros(std::vector<std::string> command, const std::string& source, std::map<std::string, std::string>& out,
    std::string& error)
{
    // Its command for its predefined macros (…-dM -E -x c++ /dev/null), given the unit instead.
    command.back() = source;
    auto program = llvm::sys::findProgramByName(command.front());
    if (!program) {
        error = command.front() + ": " + program.getError().message();
        return false;
    }
    llvm::SmallString<128> temporary;
    if (llvm::sys::fs::createTemporaryFile("kinloom-oneway", "txt", temporary)) {
        error = "no temporary file for the compiler's macros";
        return false;
    }
    std::vector<llvm::StringRef> args(command.begin(), command.end());
    args[0] = *program;
    const llvm::Optional<llvm::StringRef> redirects[] = {llvm::StringRef(""), llvm::StringRef(temporary), llvm::StringRef("")};
    const int status = llvm::sys::ExecuteAndWait(*program, args, llvm::None, redirects);
    auto buffer = llvm::MemoryBuffer::getFile(temporary);
    llvm::sys::fs::remove(temporary);
    if (status != 0 || !buffer) {
        error = command.front() + " did not say what macros it defines for " + source;
        return false;
    }
    out = predefinedIn((*buffer)->getBuffer());
    return true;
}

// The macros defined once clang has read `source` with the check's arguments for it.
bool clangMacros(std::vector<std::string> arguments, const std::string& source, std::map<std::string, std::string>& out,
    std::string& error)
{
    llvm::SmallString<128> temporary;
    if (llvm::sys::fs::createTemporaryFile("kinloom-oneway", "txt", temporary)) {
        error = "no temporary file for clang's macros";
        return false;
    }
    for (const char* a : {"-w", "-E", "-dM", "-o"})
        arguments.push_back(a);
    arguments.push_back(std::string(temporary));
    arguments.push_back(source);
    Diagnostics diagnostics;
    const bool made = run(arguments, std::make_unique<PrintPreprocessedAction>(), diagnostics);
    auto buffer = llvm::MemoryBuffer::getFile(temporary);
    llvm::sys::fs::remove(temporary);
    if (!made || !buffer) {
        error = "clang did not say what macros it defines for " + source;
        return false;
    }
    out = predefinedIn((*buffer)->getBuffer());
    return true;
}

// ---- The plan: each unit's arguments, and the precompiled headers ----

struct Options {
    std::string build, root, out, depfile, pchDir, stamp, args, object, source;
};

bool parse(int argc, const char** argv, Options& o)
{
    const std::map<std::string, std::string*> valued {{"--build", &o.build}, {"--root", &o.root}, {"--out", &o.out},
        {"--depfile", &o.depfile}, {"--pch-dir", &o.pchDir}, {"--out-dir", &o.pchDir}, {"--stamp", &o.stamp}, {"--args", &o.args},
        {"--object", &o.object}};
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

// A unit's file of arguments (oneway/commands/<source>.args), written by the plan, read by the unit's step.
struct UnitArgs {
    std::string command; // the digest of the unit's command
    std::string object; // as the build names it (relative to the build folder)
    std::string family;
    std::vector<std::string> kept; // what clang reads it with (meaningful)
    std::vector<std::string> predefines; // the command by which the compiler says what it predefines
};

std::string textOf(const UnitArgs& a)
{
    std::string text = std::string(kFormat) + "\ncommand " + a.command + "\nobject " + a.object + "\nfamily " + a.family + "\n";
    for (const std::string& k : a.kept)
        text += "arg " + k + "\n";
    for (const std::string& p : a.predefines)
        text += "predefines " + p + "\n";
    return text;
}

bool parseArgs(llvm::StringRef text, UnitArgs& a)
{
    const std::vector<std::string> lines = linesOf(text);
    if (lines.empty() || lines.front() != kFormat)
        return false;
    for (const std::string& line : lines) {
        const llvm::StringRef l(line);
        const auto [kind, rest] = l.split(' ');
        if (kind == "command")
            a.command = rest.str();
        else if (kind == "object")
            a.object = rest.str();
        else if (kind == "family")
            a.family = rest.str();
        else if (kind == "arg")
            a.kept.push_back(rest.str());
        else if (kind == "predefines")
            a.predefines.push_back(rest.str());
    }
    return !a.command.empty();
}

UnitArgs argsOf(const Entry& e, const std::string& root, const std::string& build)
{
    UnitArgs a;
    a.command = digestOf(e.command);
    a.kept = meaningful(e.arguments);
    a.family = familyOf(a.kept);
    a.predefines = predefinesCommand(e.arguments);
    for (size_t i = 0; i + 1 < e.arguments.size(); ++i)
        if (e.arguments[i] == "-o")
            a.object = relativeTo(build, normal(e.arguments[i + 1], e.directory));
    return a;
}

int plan(const Options& o)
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
        std::vector<std::string> shaping; // the flags that shape meaning, the same for all
        std::vector<std::string> includes; // any of its units'
        size_t units = 0;
    };
    std::map<std::string, Family> families;
    const std::string commands = llvm::sys::path::parent_path(o.pchDir).str() + "/commands/";
    std::vector<const Entry*> ordered;
    for (const Entry& e : entries)
        ordered.push_back(&e);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->source < b->source; });
    std::set<std::string> written;
    for (const Entry* entry : ordered) {
        const Entry& e = *entry;
        const std::string relative = relativeTo(o.root, e.source);
        const UnitArgs args = argsOf(e, o.root, o.build);
        // A source compiled for several targets is a unit for each, read with each command.
        const std::string target = targetOf(args.object);
        const std::string key = target.empty() ? relative : target + "/" + relative;
        if (relative.empty() || !isCheckedUnit(relative) || !written.insert(key).second)
            continue;
        if (!writeIfChanged(commands + key + ".args", textOf(args), error)) {
            llvm::errs() << error << "\n";
            return 1;
        }
        Family& f = families[args.family];
        ++f.units;
        std::vector<std::string> macros;
        std::vector<std::string> shaping;
        for (size_t i = 0; i < args.kept.size(); ++i) {
            const std::string& k = args.kept[i];
            if (k == "-isystem" && i + 1 < args.kept.size()) {
                if (std::find(f.includes.begin(), f.includes.end(), args.kept[i + 1]) == f.includes.end())
                    f.includes.push_back(args.kept[i + 1]);
                ++i;
            } else if (k == "-I" || k == "-iquote" || k == "-include" || k == "-D" || k == "-U") {
                ++i;
            } else if (k.rfind("-D", 0) == 0 || k.rfind("-U", 0) == 0) {
                macros.push_back(k);
            } else if (k.rfind("-std=", 0) == 0 || shapesMeaning(k)) {
                shaping.push_back(k);
            }
        }
        if (f.first) {
            f.macros = macros;
            f.shaping = shaping;
        } else {
            f.macros.erase(std::remove_if(f.macros.begin(), f.macros.end(),
                               [&](const std::string& m) { return std::find(macros.begin(), macros.end(), m) == macros.end(); }),
                f.macros.end());
        }
        f.first = false;
    }
    llvm::sys::fs::create_directories(o.pchDir);
    std::vector<std::string> allDeps;
    std::string stamp = std::string(kFormat) + "\n";
    for (const auto& [name, family] : families) {
        // A header for a few units would cost more to make than it spares them: they are read without one.
        if (family.units < 16)
            continue;
        std::vector<std::string> arguments = family.shaping;
        arguments.insert(arguments.end(), family.macros.begin(), family.macros.end());
        for (const std::string& path : family.includes) {
            arguments.push_back("-isystem");
            arguments.push_back(path);
        }
        const std::string header = pchHeader();
        std::string args = std::string("# ") + kFormat + "\n";
        for (const std::string& a : arguments)
            args += a + "\n";
        args += "# " + digestOf(header) + " " + CLANG_VERSION_STRING + " " + KINLOOM_ONEWAY_VERSION + "\n";
        const std::string base = o.pchDir + "/" + name;
        // Made already of the same arguments and the same system headers (as their sizes, times and identities
        // tell): left as it is.
        if (auto old = llvm::MemoryBuffer::getFile(base + ".args"); old && (*old)->getBuffer() == args
            && llvm::sys::fs::exists(base + ".pch")) {
            if (auto oldDeps = llvm::MemoryBuffer::getFile(base + ".deps")) {
                const std::vector<std::string> lines = linesOf((*oldDeps)->getBuffer());
                bool same = !lines.empty();
                std::vector<std::string> headers;
                for (const std::string& l : lines) {
                    const auto [stat, path] = llvm::StringRef(l).split('\t');
                    same = same && statOf(path.str()) == stat;
                    headers.push_back(path.str());
                }
                if (same) {
                    allDeps.insert(allDeps.end(), headers.begin(), headers.end());
                    stamp += name + " " + digestOf((*oldDeps)->getBuffer()) + "\n";
                    continue;
                }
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
            // The units are read without it, the slower for it.
            llvm::errs() << "the precompiled header " << name << " was not made; the units are read without one:\n";
            for (const std::string& e : diagnostics.errors)
                llvm::errs() << "  " << e << "\n";
            llvm::sys::fs::remove(base + ".pch.part");
            llvm::sys::fs::remove(base + ".pch");
            continue;
        }
        if (const std::error_code code = llvm::sys::fs::rename(base + ".pch.part", base + ".pch")) {
            llvm::errs() << base << ".pch: " << code.message() << "\n";
            return 1;
        }
        std::string depsText;
        std::vector<std::string> headers;
        for (const std::string& d : deps->getDependencies()) {
            const std::string path = systemPath(d);
            if (path == normal(base + ".h"))
                continue;
            allDeps.push_back(path);
            headers.push_back(path);
            depsText += statOf(path) + "\t" + path + "\n";
        }
        stamp += name + " " + digestOf(depsText) + "\n";
        // The macros its files test: a unit that defines one otherwise than the header was made with is read without it.
        std::set<std::string> tested;
        for (const std::string& d : headers) {
            Header header;
            if (readHeader(d, llvm::sys::path::parent_path(o.pchDir).str() + "/headers", header))
                tested.insert(header.tested.begin(), header.tested.end());
        }
        std::string testedText;
        for (const std::string& t : tested)
            testedText += t + "\n";
        char cpu[64];
        snprintf(cpu, sizeof cpu, "%.3f\n", processorSeconds() - before);
        if (!writeWhole(base + ".deps", depsText, error) || !writeWhole(base + ".cpu", cpu, error)
            || !writeWhole(base + ".tested", testedText, error) || !writeWhole(base + ".args", args, error)) {
            llvm::errs() << error << "\n";
            return 1;
        }
    }
    // What an earlier plan made for a family no longer built is taken away (its time would be counted as this one's).
    std::error_code code;
    for (llvm::sys::fs::directory_iterator it(o.pchDir, code), end; it != end && !code; it.increment(code)) {
        const std::string stem = llvm::sys::path::stem(it->path()).str();
        const std::string file = llvm::sys::path::filename(it->path()).str();
        if (!families.count(stem) && file.rfind("stamp", 0) != 0)
            llvm::sys::fs::remove(it->path());
    }
    // Never an empty list: a depfile of none is not kept, and a missing one makes the plan run in every build.
    allDeps.push_back(o.build + "/compile_commands.json");
    std::sort(allDeps.begin(), allDeps.end());
    allDeps.erase(std::unique(allDeps.begin(), allDeps.end()), allDeps.end());
    if (!o.stamp.empty()
        && (!writeIfChanged(o.stamp, stamp, error)
            || (!o.depfile.empty() && !writeIfChanged(o.depfile, depfileLine(o.stamp, allDeps), error)))) {
        llvm::errs() << error << "\n";
        return 1;
    }
    return 0;
}

// ---- One unit ----

// The cache of what units were found to hold, shared by the builds and checkouts that name it: only where the user
// names a folder for it ($KINLOOM_ONEWAY_CACHE); a build writes nothing outside its own folder otherwise.
std::string cacheFolder()
{
    const char* set = getenv("KINLOOM_ONEWAY_CACHE");
    return set ? std::string(set) : std::string();
}

// Whether a rule can find anything in a unit (OneWayRules.h, Rule): a unit of a tree it holds in; a file the unit
// read that it holds in; a function it follows, used in a file where that can be found (for a rule whose places are
// where the function is named, a file it holds in; else any file outside its homes), or said by a macro; and for each
// group of what it looks for, one written or said anywhere.
bool mayFind(const oneway::Rule& rule, const std::string& unitTree, const std::vector<Text>& files,
    const unittext::Expansion& expansion, const unittext::Expansion::Said& said, const unittext::Classes& defined)
{
    if (std::find(rule.trees.begin(), rule.trees.end(), unitTree) == rule.trees.end())
        return false;
    const auto holds = [&](const Text& f) { return !f.relative.empty() && oneway::holdsIn(rule, f.relative); };
    if (std::none_of(files.begin(), files.end(), holds))
        return false;
    // KINLOOM_ONEWAY_WHY set: what made the unit one to read, on the standard error.
    static const bool why = getenv("KINLOOM_ONEWAY_WHY") != nullptr;
    const auto because = [&](const std::string& what) {
        if (why)
            llvm::errs() << rule.id << ": " << what << "\n";
        return true;
    };
    if (said.anything)
        return because("a macro pastes together names it cannot tell");
    if (!rule.called.empty()) {
        const unittext::Followed followed(rule.called);
        // A class defined by a file the compiler read, or written in the unit's own files or said by its macros (a
        // class of theirs derived from it, or another name for it).
        const auto definedAnywhere = [&](const std::string& c) {
            return defined.count(c) || said.names.count(c)
                || std::any_of(files.begin(), files.end(), [&](const Text& f) { return f.names.all.count(c) > 0; });
        };
        // Whether a class may be one of `classes` or derived from one: a class defined in a file the compiler read
        // is, where its bases (however deep) are; a name no file defines may stand for any (an alias).
        // A class met again on the way (a class deriving from a template of itself, `Base<X>`) adds nothing. A base
        // that is a template's own parameter may be anything where a name is qualified by that template itself (the
        // class asked of, when `qualified`); a class made of the template names what it gives it. One named within
        // the parameter (`T::Base`) may be anything, but to a name of the template's own body.
        const auto mayBe = [&](const std::string& c, const std::vector<std::string>& classes, bool qualified) {
            std::set<std::string> met;
            std::function<bool(const std::string&, bool)> from = [&](const std::string& k, bool asked) {
                if (std::find(classes.begin(), classes.end(), k) != classes.end())
                    return true;
                if (!met.insert(k).second)
                    return false;
                const auto it = defined.find(k);
                if (it == defined.end())
                    return true;
                return std::any_of(it->second.begin(), it->second.end(), [&](const std::string& base) {
                    if (base == unittext::kParameterBase)
                        return asked && qualified;
                    if (base == unittext::kDependentBase)
                        return !asked || qualified;
                    return from(base, false);
                });
            };
            return from(c, true);
        };
        // Whether a use of `name` in one way can be of the function the rule follows. A member of some classes: of an
        // object only where one of them is defined; unqualified only inside a class derived from one, which the
        // unit's own text writes; qualified by one of them, by a class derived from one, or by another name that may
        // stand for one. A free function: unqualified, or as std:: or ::.
        const auto counts = [&](const std::string& name, const std::string& way) {
            if (followed.isFree(name))
                return way.empty() || way == "std" || way == "::";
            const std::vector<std::string>* classes = followed.classesOf(name);
            if (!classes)
                return true;
            if (way == "." || way == "::")
                return std::any_of(classes->begin(), classes->end(), definedAnywhere);
            if (!way.empty())
                return mayBe(way, *classes, true);
            // Unqualified: within a class of the unit's own files that may be one of them or derived from one.
            return std::any_of(classes->begin(), classes->end(),
                       [&](const std::string& c) { return said.names.count(c) > 0 && because("a macro says " + c); })
                || std::any_of(files.begin(), files.end(), [&](const Text& f) {
                       return std::any_of(f.names.classes.begin(), f.names.classes.end(), [&](const auto& c) {
                           return mayBe(c.first, *classes, false) && because(f.path + " defines " + c.first + ", which may be one");
                       });
                   });
        };
        const auto uses = [&](const Text& f) {
            if (rule.atTheName ? !holds(f) : (!f.relative.empty() && oneway::isHome(rule, oneway::heldAs(f.relative))))
                return false;
            for (const auto& [name, ways] : rule.onlyCalled ? f.names.calls : f.names.used)
                if (followed.matches(name))
                    for (const std::string& way : ways)
                        if (counts(name, way))
                            return because(f.path + " uses " + name + (way.empty() ? "" : " by " + way));
            for (const auto& [name, declarers] : f.names.declaredAfter)
                if (followed.matches(name) && counts(name, std::string())
                    && std::any_of(declarers.begin(), declarers.end(),
                        [&](const std::string& d) { return expansion.endsAsExpression(d); }))
                    return because(f.path + " uses " + name + " after a macro");
            return false;
        };
        if (std::none_of(files.begin(), files.end(), uses)
            && std::none_of(said.names.begin(), said.names.end(), [&](const std::string& n) {
                   return followed.matches(n) && counts(n, ".") && because("a macro says " + n);
               }))
            return false;
    }
    for (const std::vector<std::string>& group : rule.seen) {
        const std::set<std::string> names(group.begin(), group.end());
        const auto writes = [&](const Text& f) {
            return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return f.names.all.count(n) > 0; });
        };
        if (std::none_of(files.begin(), files.end(), writes)
            && std::none_of(names.begin(), names.end(), [&](const std::string& n) { return said.names.count(n) > 0; }))
            return false;
    }
    return true;
}

// The key of a unit's findings in the cache: the check itself, clang, the unit's meaning, and the text of every
// file the compiler read for it, with the checkout's and the build's folders written as such, so that another
// checkout of the same files finds them.
std::string cacheKey(const Options& o, const std::string& relative, const std::vector<std::string>& kept,
    const std::map<std::string, std::string>& digests)
{
    const auto portable = [&](std::string text) {
        for (const auto& [folder, name] : {std::pair {o.build, "@build"}, std::pair {o.root, "@root"}})
            for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
                text.replace(at, folder.size(), name);
        return text;
    };
    std::string said = std::string(kFormat) + "\n" + KINLOOM_ONEWAY_VERSION + " " + CLANG_VERSION_STRING + "\n" + relative + "\n";
    for (const std::string& a : kept)
        said += portable(a) + "\n";
    for (const auto& [path, digest] : digests)
        said += portable(path) + " " + digest + "\n";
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
    // The check's folder of the build: where the precompiled headers are, or the build's own.
    const std::string oneWayDir = o.pchDir.empty() ? o.build + "/oneway" : llvm::sys::path::parent_path(normal(o.pchDir)).str();
    // The unit's meaning: from its own file of arguments (made by the plan), else from the build's commands.
    UnitArgs args;
    const bool inTheBuild = !o.args.empty();
    if (inTheBuild) {
        auto buffer = llvm::MemoryBuffer::getFile(o.args);
        if (!buffer || !parseArgs((*buffer)->getBuffer(), args)) {
            llvm::errs() << o.args << ": " << (buffer ? "not a file of the check's arguments" : buffer.getError().message()) << "\n";
            return 1;
        }
    } else {
        std::vector<Entry> entries;
        if (!readCommands(o.build, entries, error, source)) {
            llvm::errs() << error << "\n";
            return 1;
        }
        // The command of the object named, of a source compiled for several targets; else its first.
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return o.object.empty() || normal(argsOf(e, o.root, o.build).object, o.build) == normal(o.object, o.build);
        });
        if (entry == entries.end()) {
            llvm::errs() << source << " is not compiled by the build in " << o.build
                         << (o.object.empty() ? std::string() : " into " + o.object) << "\n";
            return 1;
        }
        args = argsOf(*entry, o.root, o.build);
    }
    const std::string relative = relativeTo(o.root, source);
    const std::string heldSource = oneway::heldAs(relative);
    const std::string unitTree = heldSource.substr(0, heldSource.find('/'));
    const std::string head = std::string(kFormat) + "\ncheck " + KINLOOM_ONEWAY_VERSION + "\nsource " + relative
        + "\ncommand " + args.command + "\n";
    const auto ours = [&](const std::string& path) {
        return path.rfind(o.root + "/", 0) == 0 || path.rfind(o.build + "/", 0) == 0;
    };

    // The files the compiler read for the unit, as ninja recorded them when it made the unit's object, if that
    // record is of the object as it is now. Only the build's step trusts it: the test reads a unit again because a
    // file changed since the object was made.
    Recorded recorded;
    const std::string object = args.object.empty() ? std::string() : normal(args.object, o.build);
    const bool known = inTheBuild && !object.empty() && recordedDeps(o.build, args.object, recorded)
        && recorded.mtime == ninjaTime(object);

    std::vector<Text> own; // the files of the checkout and the build
    std::vector<std::string> system; // the others
    std::map<std::string, std::string> digests; // every file read: its digest
    std::vector<std::string> errors;
    std::string rulesRead;
    const std::string headersDir = oneWayDir + "/headers";
    if (known) {
        unittext::Macros macros; // of every file read, the system's and the unit's own
        unittext::Classes defined; // the classes the system's headers define, and the unit's own
        for (const std::string& path : recorded.files) {
            if (ours(path)) {
                Text text;
                if (readText(path, o.root, o.build, text, macros)) {
                    digests[path] = text.digest;
                    own.push_back(std::move(text));
                } else {
                    digests[path] = "missing";
                }
            } else {
                Header header;
                digests[path] = readHeader(path, headersDir, header) ? header.digest : "missing";
                for (auto& [c, bases] : header.classes)
                    defined[c].insert(bases.begin(), bases.end());
                for (auto& [name, defs] : header.macros)
                    for (unittext::Macro& m : defs)
                        macros[name].push_back(std::move(m));
                system.push_back(path);
            }
        }
        // The macros the command defines, as #define lines would (-DNAME=text, -DNAME(x)=text).
        for (size_t i = 0; i < args.kept.size(); ++i) {
            std::string d;
            if (args.kept[i] == "-D" && i + 1 < args.kept.size())
                d = args.kept[++i];
            else if (args.kept[i].rfind("-D", 0) == 0)
                d = args.kept[i].substr(2);
            if (d.empty())
                continue;
            const size_t equals = d.find('=');
            unittext::definesIn("#define " + (equals == std::string::npos ? d + " 1" : d.substr(0, equals) + " " + d.substr(equals + 1)),
                macros);
        }
        std::set<std::string> written;
        for (const Text& t : own) {
            written.insert(t.names.all.begin(), t.names.all.end());
            for (const auto& [c, bases] : t.names.classes)
                defined[c].insert(bases.begin(), bases.end());
        }
        const unittext::Expansion expansion(macros, written, followedByAny());
        const unittext::Expansion::Said said = expansion.said(written);
        for (const oneway::Rule& rule : oneway::rules())
            if (mayFind(rule, unitTree, own, expansion, said, defined))
                rulesRead += std::string(rulesRead.empty() ? "" : " ") + rule.id;

        // Code under a condition is read by clang as clang answers it. Where the condition names a macro that the
        // build's compiler defines otherwise once it has read the unit (`__clang__`, a macro of Qt's that tells the
        // compiler, `__has_feature`), and the code says what a rule follows, the check cannot say what the compiler
        // compiled there, and says so.
        std::map<std::string, std::string> compiler;
        std::map<std::string, std::string> clangs;
        bool compared = false;
        for (const Text& t : own) {
            for (const unittext::AskingGroup& g : t.asking) {
                const unittext::Expansion::Said groupSaid = expansion.said(g.names);
                const bool says = g.pastes || groupSaid.anything || !groupSaid.names.empty()
                    || std::any_of(g.names.begin(), g.names.end(),
                        [](const std::string& n) { return followedByAny().matches(n); });
                if (!says)
                    continue;
                if (!compared) {
                    compared = true;
                    std::string why;
                    if (!compilerMacros(args.predefines, source, compiler, why) || !clangMacros(args.kept, source, clangs, why))
                        errors.push_back(why);
                }
                for (const std::string& asked : g.asked) {
                    const auto a = compiler.find(asked);
                    const auto b = clangs.find(asked);
                    const bool same = (a == compiler.end()) == (b == clangs.end())
                        && (a == compiler.end() || a->second == b->second) && !llvm::StringRef(asked).startswith("__has_");
                    if (!same)
                        errors.push_back((t.relative.empty() ? t.path : t.relative) + ":" + std::to_string(g.line)
                            + ": code under a condition on " + asked
                            + ", which the build's compiler and the check's clang answer differently, says what a rule "
                              "follows: the check cannot read what the compiler compiled there");
                }
            }
        }
    } else {
        for (const oneway::Rule& rule : oneway::rules())
            rulesRead += std::string(rulesRead.empty() ? "" : " ") + rule.id;
    }

    const auto writeResult = [&](const std::string& reading, const std::vector<oneway::Hit>& hits,
                                 std::vector<std::string> dependencies) {
        // The system's headers as one list, kept once for every unit that reads the same (oneway/headers/lists).
        std::string list;
        std::string text = head;
        char cpu[64];
        snprintf(cpu, sizeof cpu, "cpu %.3f\n", processorSeconds());
        text += cpu + std::string("read ") + reading + "\n";
        for (const auto& [path, digest] : digests) {
            if (ours(path))
                text += "file " + digest + " " + path + "\n";
            else
                list += digest + " " + path + "\n";
        }
        const std::string listDigest = digestOf(list);
        const std::string listPath = headersDir + "/lists/" + listDigest;
        if (!llvm::sys::fs::exists(listPath) && !writeWhole(listPath, list, error)) {
            llvm::errs() << error << "\n";
            return 1;
        }
        text += "headers " + listDigest + " " + listPath + "\n";
        // The object's time, where it is newer than every file the unit read: what the compiler made of them as they
        // are, however their times change while their texts stay.
        const int64_t made = object.empty() ? -1 : ninjaTime(object);
        if (made >= 0
            && std::all_of(digests.begin(), digests.end(), [&](const auto& d) { return ninjaTime(d.first) <= made; }))
            text += "object " + std::to_string(made) + "\n";
        for (const oneway::Hit& h : hits)
            text += "hit " + h.rule + " " + std::to_string(h.line) + " " + h.file + "\n";
        for (std::string e : errors) {
            std::replace(e.begin(), e.end(), '\n', ' ');
            text += "error " + e + "\n";
        }
        // Ninja reads the unit again when its object is made again (any file the compiler read, or its command,
        // changed) or the check's arguments for it change; the files themselves are listed for a step whose object
        // it could not trust.
        if (!object.empty())
            dependencies.push_back(object);
        if (inTheBuild)
            dependencies.push_back(normal(o.args));
        std::sort(dependencies.begin(), dependencies.end());
        dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
        if (!writeIfChanged(o.out, text, error)
            || (!o.depfile.empty() && !writeIfChanged(o.depfile, depfileLine(o.out, dependencies), error))) {
            llvm::errs() << error << "\n";
            return 1;
        }
        return 0;
    };

    // A unit none of whose files can do what a rule is about is not read.
    if (rulesRead.empty())
        return writeResult("none", {}, {});

    std::vector<std::string> arguments = args.kept;
    for (const char* a : {"-w", "-fsyntax-only"})
        arguments.push_back(a);
    // The precompiled header, where it is what the unit's own lines would make of its system headers: read before the
    // unit, it sees the header's macros, not the unit's, so a unit that defines or undefines, on its command or in a
    // file of its own, a macro the header's files test, otherwise than the header was made with, is read without it.
    // A unit read again by the test is read without it too (its files are not read as text first).
    std::string pch;
    if (known && !o.pchDir.empty() && !args.family.empty()) {
        std::vector<std::string> shared;
        if (auto buffer = llvm::MemoryBuffer::getFile(o.pchDir + "/" + args.family + ".args"))
            for (const std::string& l : linesOf((*buffer)->getBuffer()))
                if (l.rfind("#", 0) != 0)
                    shared.push_back(l);
        std::set<std::string> tested;
        if (auto buffer = llvm::MemoryBuffer::getFile(o.pchDir + "/" + args.family + ".tested"))
            for (const std::string& l : linesOf((*buffer)->getBuffer()))
                tested.insert(l);
        const auto macrosOf = [](const std::vector<std::string>& arguments) {
            std::set<std::string> out;
            for (size_t i = 0; i < arguments.size(); ++i) {
                std::string m;
                if ((arguments[i] == "-D" || arguments[i] == "-U") && i + 1 < arguments.size()) {
                    m = arguments[i].substr(1) + arguments[i + 1];
                    ++i;
                }
                else if (arguments[i].rfind("-D", 0) == 0 || arguments[i].rfind("-U", 0) == 0)
                    m = arguments[i].substr(1);
                if (!m.empty())
                    out.insert(m);
            }
            return out;
        };
        const std::set<std::string> made = macrosOf(shared);
        const std::set<std::string> given = macrosOf(args.kept);
        std::vector<std::string> differing;
        std::set_symmetric_difference(made.begin(), made.end(), given.begin(), given.end(), std::back_inserter(differing));
        bool fits = !tested.empty();
        for (const std::string& d : differing)
            fits = fits && !tested.count(llvm::StringRef(d).drop_front(1).split('=').first.str());
        for (const Text& t : own)
            for (const std::string& m : t.set)
                fits = fits && !tested.count(m);
        if (fits && !shared.empty() && llvm::sys::fs::exists(o.pchDir + "/" + args.family + ".pch")) {
            for (size_t i = 0; i < shared.size(); ++i)
                if (shared[i] == "-isystem" && i + 1 < shared.size()) {
                    arguments.push_back(shared[i]);
                    arguments.push_back(shared[++i]);
                }
            pch = o.pchDir + "/" + args.family + ".pch";
        }
    }

    // Read before, in this build or another that names the same cache, with the same command, the same check and
    // the same text of every file the compiler read: what was found then is found now.
    const std::string cache = cacheFolder();
    const std::string key = known && !cache.empty() ? cacheKey(o, relative, args.kept, digests) : std::string();
    const std::string cached = key.empty() ? std::string() : cache + "/" + key.substr(0, 2) + "/" + key;
    std::vector<oneway::Hit> hits;
    if (!cached.empty() && errors.empty()) {
        if (auto buffer = llvm::MemoryBuffer::getFile(cached)) {
            const std::vector<std::string> lines = linesOf((*buffer)->getBuffer());
            bool whole = !lines.empty() && lines.front() == kFormat;
            for (size_t i = 1; whole && i < lines.size(); ++i) {
                llvm::SmallVector<llvm::StringRef, 4> f;
                llvm::StringRef(lines[i]).split(f, ' ', 3, false);
                unsigned line = 0;
                whole = f.size() == 4 && f[0] == "hit" && !f[2].getAsInteger(10, line);
                if (whole)
                    hits.push_back({f[1].str(), f[3].str(), line});
            }
            if (whole)
                return writeResult(rulesRead + " (kept from before)", hits, {});
            hits.clear();
        }
    }

    auto deps = std::make_shared<Dependencies>(false);
    auto diagnostics = std::make_unique<Diagnostics>();
    std::vector<std::string> command = arguments;
    if (!pch.empty()) {
        command.push_back("-include-pch");
        command.push_back(pch);
    }
    command.push_back(source);
    bool read = run(command, std::make_unique<CheckAction>(o.root, o.build, unitTree, hits, deps), *diagnostics);
    if (!read && !pch.empty()) {
        // A precompiled header that no longer fits the unit (made before its macros changed): read without it.
        hits.clear();
        deps = std::make_shared<Dependencies>(false);
        diagnostics = std::make_unique<Diagnostics>();
        command = arguments;
        command.push_back(source);
        pch.clear();
        read = run(command, std::make_unique<CheckAction>(o.root, o.build, unitTree, hits, deps), *diagnostics);
    }
    for (const std::string& e : diagnostics->errors)
        errors.push_back(e);
    if (!read && diagnostics->errors.empty())
        errors.push_back("clang could not read the unit");
    std::sort(hits.begin(), hits.end(), [](const oneway::Hit& a, const oneway::Hit& b) {
        return std::tie(a.file, a.line, a.rule) < std::tie(b.file, b.line, b.rule);
    });
    std::vector<std::string> dependencies;
    if (!known) {
        // What clang read is what the result is true of (the precompiled header's own files are the system's
        // headers its family was made of, listed with it).
        for (const std::string& f : deps->getDependencies()) {
            const std::string path = ours(normal(f)) ? normal(f) : systemPath(f);
            if (digests.count(path) || path == pch)
                continue;
            if (ours(path)) {
                Text text;
                unittext::Macros unused;
                digests[path] = readText(path, o.root, o.build, text, unused) ? text.digest : "missing";
            } else {
                Header header;
                digests[path] = readHeader(path, headersDir, header) ? header.digest : "missing";
            }
            dependencies.push_back(path);
        }
        if (!pch.empty())
            dependencies.push_back(pch);
    }
    if (errors.empty() && !cached.empty()) {
        std::string found = std::string(kFormat) + "\n";
        for (const oneway::Hit& h : hits)
            found += "hit " + h.rule + " " + std::to_string(h.line) + " " + h.file + "\n";
        std::string ignored; // a cache that cannot be written is only a cache not kept
        writeWhole(cached, found, ignored);
    }
    // A unit that could not be read is told by its result (the test names it); the build goes on.
    return writeResult(rulesRead, hits, dependencies);
}

// What the check reads of a file without clang: the followed names it uses and how, what it declares, its classes.
int listNames(const char* path)
{
    auto buffer = llvm::MemoryBuffer::getFile(path);
    if (!buffer) {
        llvm::errs() << path << ": " << buffer.getError().message() << "\n";
        return 1;
    }
    const unittext::Names names = unittext::namesIn((*buffer)->getBuffer(), followedByAny());
    for (const auto& [name, ways] : names.used)
        for (const std::string& way : ways)
            llvm::outs() << "uses " << name << (way.empty() ? "" : " by " + way) << "\n";
    for (const auto& [name, declarers] : names.declaredAfter)
        for (const std::string& d : declarers)
            llvm::outs() << "declares " << name << " after " << d << "\n";
    for (const auto& [c, bases] : names.classes) {
        llvm::outs() << "defines " << c;
        for (const std::string& b : bases)
            llvm::outs() << " " << b;
        llvm::outs() << "\n";
    }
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
    if (mode == "version") {
        llvm::outs() << KINLOOM_ONEWAY_VERSION << "\n";
        return 0;
    }
    if (mode == "names" && argc == 3)
        return listNames(argv[2]);
    Options o;
    if ((mode != "plan" && mode != "unit") || !parse(argc, argv, o)) {
        llvm::errs() << "usage: kinloom-oneway-check rules\n"
                        "       kinloom-oneway-check plan --build DIR --root DIR --out-dir DIR [--stamp FILE --depfile FILE]\n"
                        "       kinloom-oneway-check unit --build DIR --root DIR --out FILE [--args FILE --pch-dir DIR "
                        "--depfile FILE] [--object FILE] SOURCE\n";
        return 2;
    }
    return mode == "plan" ? plan(o) : readUnit(o);
}
