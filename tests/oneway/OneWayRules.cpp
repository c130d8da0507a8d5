#include "OneWayRules.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ASTContext.h>
#include <clang/AST/DeclCXX.h>
#include <clang/AST/DeclTemplate.h>
#include <clang/AST/ExprCXX.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/AST/StmtCXX.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Frontend/CompilerInstance.h>
#include <llvm/ADT/SmallString.h>
#include <llvm/Support/Path.h>
#include <llvm/Support/Regex.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using namespace clang;

namespace oneway {

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> all {
        { "alert-built", "Alerts and questions (a dialog built as an alert)", { "src/platform/ui/QtPrompts.cpp" },
            { "src" }, "", {},
            { { "QDialogButtonBox", "SP_MessageBoxInformation", "SP_MessageBoxWarning", "SP_MessageBoxCritical",
                "SP_MessageBoxQuestion" } } },
        { "file-written", "A file the user keeps (a file opened with a mode that may write)",
            { "src/platform/WholeFile.cpp" }, { "src" }, "", { "open" },
            { { "QIODevice", "QFileDevice", "QFile", "QSaveFile", "QTemporaryFile" },
                { "WriteOnly", "Append", "ReadWrite", "Truncate", "NewOnly", "ReadOnly", "NotOpen", "Text",
                    "Unbuffered", "ExistingOnly", "OpenMode", "OpenModeFlag", "QIODeviceBase", "openMode", "QFlag",
                    "QFlags" } } },
        { "file-stream", "A file the user keeps (a standard file stream built or opened)",
            { "src/platform/WholeFile.cpp" }, { "src" }, "", {},
            { { "ofstream", "fstream", "wofstream", "wfstream", "basic_ofstream", "basic_fstream", "filebuf",
                "wfilebuf", "basic_filebuf" } } },
        { "undo-by-hand", "A command that changes many records (undo grouped or switched off by hand)",
            { "src/platform/store/UndoStep.cpp", "src/platform/store/UndoStep.h", "src/platform/store/UndoManager.cpp",
                "src/platform/store/UndoManager.h" },
            { "src" }, "",
            { "beginUndoGrouping", "endUndoGrouping", "disableUndoRegistration", "enableUndoRegistration",
                "rollBackOpenGroupTo", "undoNestedGroup" },
            {}, true },
        { "undo-forgotten", "A command that changes many records (the undo history forgotten by hand)",
            { "src/platform/store/UndoStep.cpp", "src/platform/store/UndoStep.h", "src/platform/store/UndoManager.cpp",
                "src/platform/store/UndoManager.h" },
            { "src" }, "", { "removeAllActions", "setUndoManager" }, {}, true },
        { "undo-session", "A command that changes many records (an undo session)",
            { "src/platform/store/UndoManager.cpp", "src/platform/store/UndoManager.h", "src/merge/TwoPeopleMerge.cpp",
                "src/merge/OtherDatabaseMerge.cpp" },
            { "src" }, "", { "beginUndoSession", "endUndoSession", "undoSessionSteps" }, {}, true },
        { "names-compared", "Comparing, finding and sorting names (two texts compared in changed case)",
            { "src/platform/store/TextMatch.cpp", "src/platform/store/TextMatch.h" }, { "src" }, "",
            { "toLower", "toUpper", "toCaseFolded" }, {} },
        { "free-name", "The next free name for a new file (a loop that counts and asks for a numbered name)",
            { "src/platform/FreeName.cpp" }, { "src" }, "",
            { "exists@QFileInfo|QFile|QDir|path", "isSymLink@QFileInfo", "isSymbolicLink@QFileInfo", "isFile@QFileInfo",
                "isDir@QFileInfo", "isTaken@FreeName", "::access", "::stat", "::lstat", "::faccessat" },
            {} },
        { "sqlite", "Saving a store (SQLite called outside the store)", { "src/platform/store/" }, { "src" }, "",
            { "sqlite3_*", "!sqlite3_int64", "!sqlite3_uint64", "!sqlite3_stmt", "!sqlite3_value", "!sqlite3_context",
                "!sqlite3_blob", "!sqlite3_backup", "!sqlite3_destructor_type", "!sqlite3_callback", "!sqlite3_file",
                "!sqlite3_vfs", "!sqlite3_mutex", "!sqlite3_api_routines", "!sqlite3_module", "!sqlite3_vtab",
                "!sqlite3_vtab_cursor", "!sqlite3_index_info", "!sqlite3_io_methods", "!sqlite3_mem_methods",
                "!sqlite3_pcache", "!sqlite3_pcache_page", "!sqlite3_pcache_methods2", "!sqlite3_str",
                "!sqlite3_snapshot", "!sqlite3_filename", "!sqlite3_syscall_ptr", "!sqlite3_mutex_methods",
                "!sqlite3_rtree_geometry", "!sqlite3_rtree_query_info", "!sqlite3_rtree_dbl" },
            {}, true },
        { "store-wrapper", "Saving a store (the store's own database or statement outside the store)",
            { "src/platform/store/" }, { "src" }, "", {}, { { "SqliteDatabase", "SqliteStatement" } } },
        { "merge-link",
            "How many natural parents a person may have (a link made anew or its kind set in a merge window)", {},
            { "src" },
            R"(^src/merge/((TwoPeopleMerge|OtherDatabaseMerge|PersonFieldsMerge|MergeLists)[A-Za-z0-9_]*|ui/(MergeTwoPeople|MergeIntoTheCurrentModel|MergeFieldsPanel|MergeListsPanel)[A-Za-z0-9_]*)\.(cpp|h)$)",
            { "initInMoc", "setPcRelType", "setStringPcRelType", "attachChild", "addChild", "addParent" }, {}, true },
        { "html-escaped", "HTML (an escaper by hand)", { "src/model/HtmlEscape.cpp" }, { "src" }, "",
            { "toHtmlEscaped@QString", "convertFromPlainText", "fromPlainText@QTextDocumentFragment" }, {}, true },
        { "death-decided", "When a person died (a death decided by hand)",
            { "src/model/KnownDeath.cpp", "src/model/KnownDeath.h" }, { "src" }, "",
            { "death@FTPerson", "causeOfDeath@FTPerson", "DeathEvent" }, {} },
        { "date-happened", "When a person died (a stored date tested for \"Y\" by hand)",
            { "src/model/ShownDates.cpp", "src/model/ShownDates.h", "src/model/Dates.cpp", "src/model/Dates.h" },
            { "src" }, "", { "date@FTEvent", "stringValue@FTEvent|ManagedObject|FTManagedObject" }, { { "\"Y\"" } } },
        { "test-clock", "Test support (a wait on the clock)", { "tests/support/TestSupport.cpp" }, { "tests" }, "",
            { "elapsed@QElapsedTimer|QDeadlineTimer", "nsecsElapsed@QElapsedTimer|QDeadlineTimer",
                "hasExpired@QElapsedTimer|QDeadlineTimer", "remainingTime@QElapsedTimer|QDeadlineTimer",
                "remainingTimeNSecs@QElapsedTimer|QDeadlineTimer",
                "remainingTimeAsDuration@QElapsedTimer|QDeadlineTimer", "deadline@QElapsedTimer|QDeadlineTimer",
                "deadlineNSecs@QElapsedTimer|QDeadlineTimer", "isForever@QElapsedTimer|QDeadlineTimer",
                "current@QElapsedTimer|QDeadlineTimer", "msecsSinceReference@QElapsedTimer|QDeadlineTimer",
                "currentTime@QTime|QDateTime", "currentDateTime@QTime|QDateTime", "currentDateTimeUtc@QTime|QDateTime",
                "currentMSecsSinceEpoch@QTime|QDateTime", "currentSecsSinceEpoch@QTime|QDateTime",
                "msecsTo@QTime|QDateTime", "secsTo@QTime|QDateTime",
                "now@steady_clock|system_clock|high_resolution_clock|file_clock|utc_clock|tai_clock|gps_clock",
                "::time", "::clock_gettime", "::gettimeofday", "::clock" },
            {}, false, true },
        { "clock-wait", "A wait on the clock (a wait for a slice of the clock)",
            { "src/platform/ui/QtPrompts.cpp", "tests/support/TestSupport.cpp" }, { "src", "tests" }, "",
            { "wait_for@condition_variable|condition_variable_any|future|shared_future|__basic_future",
                "wait_until@condition_variable|condition_variable_any|future|shared_future|__basic_future", "sleep",
                "sleep_for", "sleep_until", "msleep@QThread", "usleep", "::nanosleep", "::clock_nanosleep",
                "wait@QWaitCondition", "tryAcquire@QSemaphore", "qWait", "qSleep",
                "tryLock@QMutex|QRecursiveMutex|QBasicMutex", "tryLockForRead@QReadWriteLock",
                "tryLockForWrite@QReadWriteLock",
                "try_lock_for@QMutex|QRecursiveMutex|timed_mutex|recursive_timed_mutex|shared_timed_mutex|unique_lock|"
                "shared_lock",
                "try_lock_until@QMutex|QRecursiveMutex|timed_mutex|recursive_timed_mutex|shared_timed_mutex|unique_"
                "lock|shared_lock",
                "try_lock_shared_for@shared_timed_mutex|shared_lock",
                "try_lock_shared_until@shared_timed_mutex|shared_lock" },
            {}, true, true },
        { "closed-by-timer", "Test support (a window closed by a timer)", { "tests/support/TestSupport.cpp" },
            { "tests" }, "", { "singleShot@QTimer", "setSingleShot@QTimer" }, {}, true, true },
    };
    return all;
}

std::string heldAs(const std::string& file)
{
    static const std::string planted = "tests/planted-ast/";
    return file.rfind(planted, 0) == 0 ? file.substr(planted.size()) : file;
}

bool isHome(const Rule& rule, const std::string& file)
{
    for (const std::string& home : rule.homes)
        if (home.back() == '/' ? file.rfind(home, 0) == 0 : file == home)
            return true;
    return false;
}

bool holdsIn(const Rule& rule, const std::string& file)
{
    const std::string held = heldAs(file);
    const std::string top = held.substr(0, held.find('/'));
    if (std::find(rule.trees.begin(), rule.trees.end(), top) == rule.trees.end() || isHome(rule, held))
        return false;
    if (rule.within.empty())
        return true;
    static std::map<std::string, std::unique_ptr<llvm::Regex>> compiled;
    auto& re = compiled[rule.within];
    if (!re)
        re = std::make_unique<llvm::Regex>(rule.within);
    return re->match(held);
}

namespace {

// ---- Small questions about declarations ----

const Expr* bare(const Expr* e)
{
    while (e) {
        const Expr* before = e;
        e = e->IgnoreParenImpCasts();
        if (const auto* m = dyn_cast<MaterializeTemporaryExpr>(e))
            e = m->getSubExpr();
        else if (const auto* b = dyn_cast<CXXBindTemporaryExpr>(e))
            e = b->getSubExpr();
        else if (const auto* c = dyn_cast<ExprWithCleanups>(e))
            e = c->getSubExpr();
        else if (const auto* f = dyn_cast<CXXFunctionalCastExpr>(e))
            e = f->getSubExpr();
        else if (const auto* s = dyn_cast<CXXStaticCastExpr>(e))
            e = s->getSubExpr();
        else if (const auto* k = dyn_cast<CStyleCastExpr>(e))
            e = k->getSubExpr();
        if (e == before)
            break;
    }
    return e;
}

// The variable, field, parameter or function an expression names (through `&` too), as declared first; else null.
const Decl* declNamed(const Expr* e)
{
    e = e ? bare(e) : nullptr;
    if (const auto* address = dyn_cast_or_null<UnaryOperator>(e); address && address->getOpcode() == UO_AddrOf)
        e = bare(address->getSubExpr());
    if (const auto* ref = dyn_cast_or_null<DeclRefExpr>(e))
        return ref->getDecl()->getCanonicalDecl();
    if (const auto* member = dyn_cast_or_null<MemberExpr>(e))
        return member->getMemberDecl()->getCanonicalDecl();
    return nullptr;
}

std::string nameOf(const NamedDecl* d)
{
    if (!d)
        return {};
    return d->getQualifiedNameAsString();
}

bool isNamed(const NamedDecl* d, std::initializer_list<const char*> names)
{
    if (!d || !d->getIdentifier())
        return false;
    const StringRef n = d->getName();
    for (const char* candidate : names)
        if (n == candidate)
            return true;
    return false;
}

// Whether `record` is the class `qualified` or derives from it.
bool derivesFrom(const CXXRecordDecl* record, const char* qualified, int depth = 0)
{
    if (!record || depth > 16)
        return false;
    if (nameOf(record) == qualified)
        return true; // declared only, as a pointer to it needs
    record = record->getDefinition();
    if (!record)
        return false;
    for (const CXXBaseSpecifier& base : record->bases())
        if (derivesFrom(base.getType()->getAsCXXRecordDecl(), qualified, depth + 1))
            return true;
    return false;
}

const CXXRecordDecl* classOf(const CXXMethodDecl* m) { return m ? m->getParent() : nullptr; }

// Whether `r` is a standard file stream or buffer (`basic_ofstream`, `basic_fstream`, `basic_filebuf`), or a class
// derived from one: building it builds the stream.
bool isFileStreamClass(const CXXRecordDecl* r, int depth = 0)
{
    if (!r || depth > 16)
        return false;
    if (const auto* specialization = dyn_cast<ClassTemplateSpecializationDecl>(r)) {
        const std::string n = nameOf(specialization->getSpecializedTemplate());
        if (n == "std::basic_ofstream" || n == "std::basic_fstream" || n == "std::basic_filebuf")
            return true;
    }
    const CXXRecordDecl* definition = r->getDefinition();
    if (!definition)
        return false;
    for (const CXXBaseSpecifier& base : definition->bases())
        if (isFileStreamClass(base.getType()->getAsCXXRecordDecl(), depth + 1))
            return true;
    return false;
}

// Whether a value of type `t` holds a standard file stream: is one, or holds one as a template's argument (a
// unique_ptr, an optional, a container of them). A pointer or reference to one holds none: it was built elsewhere.
bool holdsFileStream(QualType t, int depth = 0)
{
    if (t.isNull() || depth > 8)
        return false;
    t = t.getCanonicalType().getNonReferenceType();
    if (t->isPointerType())
        return false;
    if (const auto* array = dyn_cast<ArrayType>(t.getTypePtr()))
        return holdsFileStream(array->getElementType(), depth + 1);
    const auto* record = t->getAsCXXRecordDecl();
    if (!record)
        return false;
    if (isFileStreamClass(record))
        return true;
    if (const auto* specialization = dyn_cast<ClassTemplateSpecializationDecl>(record))
        for (const TemplateArgument& a : specialization->getTemplateArgs().asArray())
            if (a.getKind() == TemplateArgument::Type && holdsFileStream(a.getAsType(), depth + 1))
                return true;
    return false;
}

bool templateArgumentsHoldFileStream(const FunctionDecl* f)
{
    if (!f)
        return false;
    if (const TemplateArgumentList* args = f->getTemplateSpecializationArgs())
        for (const TemplateArgument& a : args->asArray())
            if (a.getKind() == TemplateArgument::Type && holdsFileStream(a.getAsType()))
                return true;
    return false;
}

// ---- A person's death ----

// FTPerson::death() and causeOfDeath(): what a death is read from.
bool isPersonsDeath(const FunctionDecl* f)
{
    const auto* method = dyn_cast_or_null<CXXMethodDecl>(f);
    return method && isNamed(method, { "death" }) && method->getNumParams() == 0
        && derivesFrom(classOf(method), "FTPerson");
}
bool isCauseOfDeath(const FunctionDecl* f)
{
    const auto* method = dyn_cast_or_null<CXXMethodDecl>(f);
    return method && isNamed(method, { "causeOfDeath" }) && derivesFrom(classOf(method), "FTPerson");
}
bool isDeathAccessor(const FunctionDecl* f)
{
    return isPersonsDeath(f) || isCauseOfDeath(f);
}
// FTEvent::DeathEvent, the kind of a death's event.
bool isDeathKind(const Decl* d)
{
    const auto* constant = dyn_cast_or_null<EnumConstantDecl>(d);
    return constant && isNamed(constant, { "DeathEvent" })
        && nameOf(cast<NamedDecl>(Decl::castFromDeclContext(constant->getDeclContext()))) == "FTEvent::Type";
}
// The literal "Y" (or "y") of any width, as a text or a character: the date an event known to have happened stores.
bool isHappened(const Stmt* s)
{
    unsigned y = 0;
    if (const auto* text = dyn_cast_or_null<StringLiteral>(s); text && text->getLength() == 1)
        y = text->getCodeUnit(0);
    else if (const auto* character = dyn_cast_or_null<CharacterLiteral>(s))
        y = character->getValue();
    return y == 'Y' || y == 'y';
}

// ---- Where a value comes from ----

// What the unit says of each variable, field, parameter and function: the values each is given, the calls of each
// function, and whether a function or a lambda is used other than by calling it (then its parameters can come from
// anywhere).
struct Index : RecursiveASTVisitor<Index> {
    bool shouldVisitTemplateInstantiations() const { return true; }

    std::unordered_map<const Decl*, std::vector<const Expr*>> values;
    std::unordered_map<const Decl*, std::vector<const Expr*>> calls; // a function's calls and constructions
    std::unordered_map<const Decl*, unsigned> references;
    std::unordered_map<const Decl*, unsigned> calledReferences;
    std::unordered_map<const CXXRecordDecl*, const VarDecl*> lambdaHolder; // a closure type: the variable holding it
    // Whether the unit's own code reaches a person's death at all (its event, its cause, an event's death kind), or
    // writes the "Y" of a date: the rules that ask of them are asked only then.
    bool reachesADeath = false;
    bool saysHappened = false;

    static const Decl* key(const Decl* d) { return d ? d->getCanonicalDecl() : nullptr; }

    void given(const Expr* target, const Expr* value)
    {
        if (const Decl* d = declNamed(target))
            values[d].push_back(value);
    }

    bool VisitVarDecl(VarDecl* v)
    {
        if (const Expr* init = v->getInit()) {
            values[key(v)].push_back(init);
            if (const auto* lambda = dyn_cast<LambdaExpr>(bare(init)))
                lambdaHolder[lambda->getLambdaClass()] = v;
        }
        return true;
    }
    bool VisitFieldDecl(FieldDecl* f)
    {
        if (f->hasInClassInitializer())
            if (const Expr* init = f->getInClassInitializer())
                values[key(f)].push_back(init);
        return true;
    }
    bool VisitCXXConstructorDecl(CXXConstructorDecl* c)
    {
        for (const CXXCtorInitializer* init : c->inits())
            if (init->isMemberInitializer() && init->isWritten())
                values[key(init->getMember())].push_back(init->getInit());
        return true;
    }
    bool VisitBinaryOperator(BinaryOperator* b)
    {
        if (b->isAssignmentOp())
            given(b->getLHS(), b->getRHS());
        return true;
    }
    void calledThrough(const Expr* callee)
    {
        if (const Decl* d = declNamed(callee))
            ++calledReferences[d];
    }
    bool VisitCallExpr(CallExpr* call)
    {
        if (const FunctionDecl* f = call->getDirectCallee()) {
            calls[key(f)].push_back(call);
            reachesADeath = reachesADeath || isDeathAccessor(f);
        }
        if (const auto* op = dyn_cast<CXXOperatorCallExpr>(call)) {
            const OverloadedOperatorKind k = op->getOperator();
            if ((k == OO_Equal || k == OO_PipeEqual || k == OO_PlusEqual) && op->getNumArgs() == 2)
                given(op->getArg(0), op->getArg(1));
            if (k == OO_Call && op->getNumArgs() > 0)
                calledThrough(op->getArg(0)); // a lambda held in a variable, called
            calledThrough(op->getCallee());
        } else {
            calledThrough(call->getCallee());
        }
        return true;
    }
    bool VisitCXXConstructExpr(CXXConstructExpr* c)
    {
        calls[key(c->getConstructor())].push_back(c);
        return true;
    }
    bool VisitDeclRefExpr(DeclRefExpr* ref)
    {
        ++references[key(ref->getDecl())];
        if (const auto* f = dyn_cast<FunctionDecl>(ref->getDecl()))
            reachesADeath = reachesADeath || isDeathAccessor(f);
        reachesADeath = reachesADeath || isDeathKind(ref->getDecl());
        return true;
    }
    bool VisitExpr(Expr* e)
    {
        saysHappened = saysHappened || isHappened(e);
        return true;
    }
    bool VisitMemberExpr(MemberExpr* m)
    {
        ++references[key(m->getMemberDecl())];
        return true;
    }

    bool escapes(const Decl* d) const
    {
        const auto r = references.find(key(d));
        const auto c = calledReferences.find(key(d));
        return (r == references.end() ? 0 : r->second) > (c == calledReferences.end() ? 0 : c->second);
    }
};

enum Found { No = 0, Yes = 1, Unknown = 2 };

// How far a search follows a function it meets: the values its returns give (what a value is made of), or
// everything its body does (what a callable does when it is called); and whether a variable, a parameter or a
// function is what it looks for when any of its values is (what it may be) or only when all are (what it must be).
enum class Follow { Returns, Bodies, AllReturns };

// The values a body returns: its return statements', not those of the lambdas inside it.
void returnsOf(const Stmt* s, std::vector<const Expr*>& out)
{
    if (!s || isa<LambdaExpr>(s))
        return;
    if (const auto* r = dyn_cast<ReturnStmt>(s)) {
        if (r->getRetValue())
            out.push_back(r->getRetValue());
        return;
    }
    for (const Stmt* child : s->children())
        returnsOf(child, out);
}

// Whether a statement holds what `wanted` looks for, in itself or anywhere its value comes from: the variables,
// fields and parameters it reads (their values, a parameter's arguments at every call of the unit), and the unit's
// functions, lambdas and constructors it calls or names (what they return, or all they do), however many calls deep.
// Qt's and the system's own bodies are not followed (not parsed), nor those of the rule's homes, which are the one
// way. A value that can come from outside what the unit shows (a parameter of a function others may call, a field the
// unit never sets, a function of the program defined in another unit) is Unknown.
class Reach {
public:
    Reach(const Index& index, SourceManager& sm, Follow follow, const std::function<bool(const Stmt*)>& wanted,
        const std::function<bool(SourceLocation)>& isHome)
        : m_index(index)
        , m_sm(sm)
        , m_follow(follow)
        , m_wanted(wanted)
        , m_isHome(isHome)
    {
    }

    Found of(const Stmt* s)
    {
        if (!s)
            return No;
        // A default argument or member initializer is written at its declaration, not where it is given.
        if (const auto* given = dyn_cast<CXXDefaultArgExpr>(s))
            return of(given->getExpr());
        if (const auto* given = dyn_cast<CXXDefaultInitExpr>(s))
            return of(given->getExpr());
        if (m_wanted(s))
            return Yes;
        int found = No;
        if (const auto* lambda = dyn_cast<LambdaExpr>(s)) {
            found |= callable(lambda->getBody());
            for (const Expr* init : lambda->capture_inits())
                if (!(found & Yes))
                    found |= of(init);
        } else {
            for (const Stmt* child : s->children()) {
                found |= of(child);
                if (found & Yes)
                    return Yes;
            }
        }
        if (found & Yes)
            return Yes;
        if (const auto* ref = dyn_cast<DeclRefExpr>(s))
            found |= ofDecl(ref->getDecl());
        else if (const auto* member = dyn_cast<MemberExpr>(s))
            found |= ofDecl(member->getMemberDecl());
        else if (const auto* construct = dyn_cast<CXXConstructExpr>(s)) {
            if (m_follow == Follow::Bodies)
                found |= ofDecl(construct->getConstructor());
        } else if (const auto* call = dyn_cast<CallExpr>(s)) {
            if (const FunctionDecl* f = call->getDirectCallee())
                found |= ofDecl(f);
        }
        return (found & Yes) ? Yes : Found(found);
    }

private:
    bool inSystem(const Decl* d) const { return m_sm.isInSystemHeader(d->getLocation()); }

    // What a body of a function or lambda gives: its returns, or all of it.
    Found callable(const Stmt* body)
    {
        if (m_follow == Follow::Bodies)
            return of(body);
        std::vector<const Expr*> returned;
        returnsOf(body, returned);
        return ofAll(returned);
    }

    // What a list of values gives: any of them, or (AllReturns) every one, and at least one.
    template <typename List> Found ofAll(const List& values)
    {
        if (m_follow == Follow::AllReturns) {
            if (values.empty())
                return No;
            for (const Expr* value : values)
                if (of(value) != Yes)
                    return No;
            return Yes;
        }
        int found = No;
        for (const Expr* value : values) {
            found |= of(value);
            if (found & Yes)
                return Yes;
        }
        return Found(found);
    }

    Found ofDecl(const Decl* d)
    {
        if (!d)
            return No;
        d = d->getCanonicalDecl();
        if (inSystem(d))
            return No;
        if (const auto it = m_memo.find(d); it != m_memo.end())
            return it->second;
        if (!m_active.insert(d).second)
            return No;
        const Found found = follow(d);
        m_active.erase(d);
        m_memo[d] = found;
        return found;
    }

    Found ofValues(const Decl* d, bool unknownWithout)
    {
        const auto it = m_index.values.find(d);
        if (it == m_index.values.end() || it->second.empty())
            return unknownWithout && m_follow != Follow::AllReturns ? Unknown : No;
        return ofAll(it->second);
    }

    Found follow(const Decl* d)
    {
        if (const auto* p = dyn_cast<ParmVarDecl>(d))
            return ofParameter(p);
        if (const auto* v = dyn_cast<VarDecl>(d))
            return ofValues(v, !v->isLocalVarDeclOrParm() && !v->hasInit());
        if (const auto* f = dyn_cast<FieldDecl>(d))
            return ofValues(f, true);
        if (const auto* f = dyn_cast<FunctionDecl>(d)) {
            const FunctionDecl* definition = nullptr;
            const Stmt* body = f->getBody(definition);
            if (!body)
                return inSystem(f) ? No : Unknown;
            if (inSystem(definition) || m_isHome(definition->getLocation()))
                return No;
            int found = callable(body);
            if (const auto* ctor = dyn_cast<CXXConstructorDecl>(definition); ctor && m_follow == Follow::Bodies)
                for (const CXXCtorInitializer* init : ctor->inits())
                    if (!(found & Yes) && init->isWritten())
                        found |= of(init->getInit());
            return (found & Yes) ? Yes : Found(found);
        }
        return No;
    }

    Found ofParameter(const ParmVarDecl* p)
    {
        const auto* f = dyn_cast_or_null<FunctionDecl>(p->getDeclContext());
        if (!f)
            return Unknown;
        const unsigned at = p->getFunctionScopeIndex();
        bool open = false; // called, or reachable, from where the unit cannot see
        const auto* method = dyn_cast<CXXMethodDecl>(f);
        if (method && method->getParent()->isLambda()) {
            const auto holder = m_index.lambdaHolder.find(method->getParent());
            open = holder == m_index.lambdaHolder.end() || m_index.escapes(holder->second);
        } else {
            open = f->isExternallyVisible() || (method && method->isVirtual()) || m_index.escapes(f);
        }
        const auto calls = m_index.calls.find(f->getCanonicalDecl());
        if (calls == m_index.calls.end())
            return m_follow == Follow::AllReturns ? No : Unknown;
        if (open && m_follow == Follow::AllReturns)
            return No;
        int found = open ? Unknown : No;
        bool every = true;
        for (const Expr* site : calls->second) {
            const Expr* argument = nullptr;
            if (const auto* call = dyn_cast<CallExpr>(site)) {
                const unsigned shift = isa<CXXOperatorCallExpr>(call) && method ? 1 : 0;
                if (at + shift < call->getNumArgs())
                    argument = call->getArg(at + shift);
            } else if (const auto* construct = dyn_cast<CXXConstructExpr>(site)) {
                if (at < construct->getNumArgs())
                    argument = construct->getArg(at);
            }
            const Found one = argument ? of(argument) : of(p->getDefaultArg());
            every = every && one == Yes;
            found |= one;
            if ((found & Yes) && m_follow != Follow::AllReturns)
                return Yes;
        }
        if (m_follow == Follow::AllReturns)
            return every ? Yes : No;
        return Found(found);
    }

    const Index& m_index;
    SourceManager& m_sm;
    Follow m_follow;
    std::function<bool(const Stmt*)> m_wanted;
    std::function<bool(SourceLocation)> m_isHome;
    std::unordered_map<const Decl*, Found> m_memo;
    std::unordered_set<const Decl*> m_active;
};

// ---- The rules, read over the unit's own declarations ----

class Reader : public RecursiveASTVisitor<Reader> {
public:
    Reader(ASTContext& context, const Index& index, const std::string& root, const std::string& build,
        const std::string& unitTree, std::vector<Hit>& hits)
        : m_context(context)
        , m_sm(context.getSourceManager())
        , m_index(index)
        , m_root(root)
        , m_build(build)
        , m_unitTree(unitTree)
        , m_hits(hits)
    {
    }

    bool shouldVisitTemplateInstantiations() const { return true; }

    // The statements around the one being visited: what a test decides is judged by where it stands.
    bool dataTraverseStmtPre(Stmt* s)
    {
        m_around.push_back(s);
        return true;
    }
    bool dataTraverseStmtPost(Stmt*)
    {
        if (!m_around.empty())
            m_around.pop_back();
        return true;
    }

    // ---- A file the user keeps ----

    bool VisitCXXMemberCallExpr(CXXMemberCallExpr* call)
    {
        const CXXMethodDecl* method = call->getMethodDecl();
        if (!method) {
            // A member function called through a member pointer: what it points at, if an open of a file or a wait.
            const auto* binary = dyn_cast<BinaryOperator>(bare(call->getCallee()));
            if (binary && binary->isPtrMemOp() && reach("file-written", isOpenOfAFile).of(binary->getRHS()) == Yes)
                hit("file-written", call);
            if (binary && binary->isPtrMemOp())
                calledThroughAPointer(call, binary->getRHS(), llvm::makeArrayRef(call->getArgs(), call->getNumArgs()));
            return true;
        }
        const std::string of = nameOf(classOf(method));
        if (isNamed(method, { "isEmpty", "isNull" }) && call->getNumArgs() == 0
            && (of == "QString" || of == "QStringView" || of == "QByteArray" || of == "QLatin1String"))
            testedForYesOrNo(call->getImplicitObjectArgument(), call);
        if (isNamed(method, { "setSingleShot", "setInterval", "start" }))
            timerCalled(call, method);
        // A plain text made HTML by a document of it.
        if (isNamed(method, { "toHtml" }) && of == "QTextDocumentFragment" && holdsAt("html-escaped", call)
            && reach("html-escaped", isFragmentOfPlainText).of(call->getImplicitObjectArgument()) == Yes)
            hit("html-escaped", call);
        if (isNamed(method, {"open"})) {
            if (isFileStreamClass(classOf(method)))
                hit("file-stream", call);
            else if (canBeAFile(call) && holdsAt("file-written", call) && mayWrite(call))
                hit("file-written", call);
        }
        if (isNamed(method, {"setStandardButtons"}) && derivesFrom(classOf(method), "QDialogButtonBox") && call->getNumArgs() > 0)
            buttons(call->getImplicitObjectArgument(), call->getArg(0), call);
        if (isNamed(method, {"addButton"}) && derivesFrom(classOf(method), "QDialogButtonBox")) {
            if (method->getNumParams() == 1 && call->getNumArgs() == 1)
                buttons(call->getImplicitObjectArgument(), call->getArg(0), call);
            else
                m_boxes[boxKey(call->getImplicitObjectArgument(), call)].others = true;
        }
        if (isNamed(method, { "compare", "localeAwareCompare" }) && of == "QString" && call->getNumArgs() > 0
            && !method->isStatic()) {
            compared(call->getImplicitObjectArgument(), call->getArg(0), call);
            if (isNamed(method, { "compare" }))
                comparedWithY(call->getImplicitObjectArgument(), call->getArg(0), call);
        }
        return true;
    }

    bool VisitDeclRefExpr(DeclRefExpr* ref)
    {
        const ValueDecl* d = ref->getDecl();
        if (const auto* method = dyn_cast<CXXMethodDecl>(d)) {
            namedMethod(ref, method);
            // An open of a file named as a value (a member pointer, a function handed to std::invoke or bind): the
            // mode it will be given is not seen here, so it may write.
            if (isOpenOfAFile(ref))
                hit("file-written", ref);
            return true;
        }
        if (const auto* f = dyn_cast<FunctionDecl>(d)) {
            if (f->getIdentifier() && f->getName().startswith("sqlite3_"))
                hit("sqlite", ref);
            namedMethod(ref, f);
            return true;
        }
        if (const auto* constant = dyn_cast<EnumConstantDecl>(d)) {
            if (constant->getName().startswith("SP_MessageBox")
                && nameOf(cast<NamedDecl>(Decl::castFromDeclContext(constant->getDeclContext()))) == "QStyle::StandardPixmap")
                hit("alert-built", ref);
        }
        return true;
    }

    bool VisitMemberExpr(MemberExpr* member)
    {
        if (const auto* method = dyn_cast<CXXMethodDecl>(member->getMemberDecl()))
            namedMethod(member, method);
        return true;
    }

    bool VisitCXXConstructExpr(CXXConstructExpr* construct)
    {
        const CXXRecordDecl* built = construct->getConstructor()->getParent();
        if (isFileStreamClass(built))
            hit("file-stream", construct);
        const std::string name = nameOf(built);
        if (name == "SqliteDatabase" || name == "SqliteStatement")
            hit("store-wrapper", construct);
        if (name == "QDialogButtonBox" && construct->getNumArgs() > 0) {
            const QualType first = construct->getConstructor()->getParamDecl(0)->getType();
            if (first.getAsString().find("StandardButton") != std::string::npos)
                buttons(nullptr, construct->getArg(0), construct);
        }
        return true;
    }

    bool VisitCallExpr(CallExpr* call)
    {
        const FunctionDecl* f = call->getDirectCallee();
        if (!f) {
            if (!isa<CXXMemberCallExpr>(call))
                calledThroughAPointer(call, call->getCallee(), llvm::makeArrayRef(call->getArgs(), call->getNumArgs()));
            return true;
        }
        if (templateArgumentsHoldFileStream(f))
            hit("file-stream", call);
        if (const auto* op = dyn_cast<CXXOperatorCallExpr>(call)) {
            const OverloadedOperatorKind k = op->getOperator();
            if ((k == OO_EqualEqual || k == OO_ExclaimEqual || k == OO_Less || k == OO_Greater || k == OO_LessEqual
                    || k == OO_GreaterEqual || k == OO_Spaceship)
                && op->getNumArgs() == 2)
                compared(op->getArg(0), op->getArg(1), op);
            if ((k == OO_EqualEqual || k == OO_ExclaimEqual) && op->getNumArgs() == 2) {
                comparedWithY(op->getArg(0), op->getArg(1), op);
                if (emptyText(op->getArg(1)))
                    testedForYesOrNo(op->getArg(0), op);
                else if (emptyText(op->getArg(0)))
                    testedForYesOrNo(op->getArg(1), op);
            }
            return true;
        }
        const std::string name = f->getIdentifier() ? nameOf(f) : std::string();
        if ((name == "QString::compare" || name == "QString::localeAwareCompare") && call->getNumArgs() >= 2
            && !isa<CXXMemberCallExpr>(call)) {
            compared(call->getArg(0), call->getArg(1), call);
            if (name == "QString::compare")
                comparedWithY(call->getArg(0), call->getArg(1), call);
        }
        if (name == "QObject::connect" && holdsAt("closed-by-timer", call))
            connected(call);
        if (name == "TestSupport::waitUntil" && call->getNumArgs() > 0 && holdsAt("test-clock", call)
            && reach("test-clock", readsTheClock).of(call->getArg(0)) == Yes)
            hit("test-clock", call);
        if (waitsOnTheClock(f, llvm::makeArrayRef(call->getArgs(), call->getNumArgs())))
            hit("clock-wait", call);
        if (name == "QTimer::singleShot" && call->getNumArgs() >= 2 && holdsAt("closed-by-timer", call)
            && !zero(call->getArg(0)) && !hungLimit(call->getArg(0))) {
            for (unsigned i = 1; i < call->getNumArgs(); ++i)
                if (reach("closed-by-timer", closesAWindow, Follow::Bodies).of(call->getArg(i)) == Yes) {
                    hit("closed-by-timer", call);
                    break;
                }
        }
        return true;
    }

    bool VisitCXXNewExpr(CXXNewExpr* made)
    {
        if (holdsFileStream(made->getAllocatedType()))
            hit("file-stream", made);
        return true;
    }

    bool VisitDeclaratorDecl(DeclaratorDecl* d)
    {
        if ((isa<VarDecl>(d) || isa<FieldDecl>(d)) && holdsFileStream(d->getType()))
            hit("file-stream", d->getLocation());
        return true;
    }

    // ---- Loops: the next free name, a wait on the clock ----

    bool VisitForStmt(ForStmt* loop)
    {
        looped(loop, loop->getCond());
        return true;
    }
    bool VisitWhileStmt(WhileStmt* loop)
    {
        looped(loop, loop->getCond());
        return true;
    }
    bool VisitDoStmt(DoStmt* loop)
    {
        looped(loop, loop->getCond());
        return true;
    }
    bool VisitCXXForRangeStmt(CXXForRangeStmt* loop)
    {
        looped(loop, nullptr);
        return true;
    }

    // What can only be judged once the whole unit is read: a button box's buttons.
    void finish()
    {
        for (const auto& [key, box] : m_boxes)
            if (box.ok && !box.others)
                for (SourceLocation at : box.okAt)
                    hit("alert-built", at);
        // A timer made single-shot by its setters, its timeout connected to a window's closing, started with a delay.
        for (const auto& [key, timer] : m_timers)
            if (timer.singleShot && timer.closes)
                for (const auto& [start, delayed] : timer.starts)
                    if (delayed || timer.interval)
                        hit("closed-by-timer", start);
    }

private:
    // ---- Reporting ----

    // The rule of that id, if it holds in the unit's tree: what a test does with the program's code is the test's.
    const Rule* ruleNamed(const char* id) const
    {
        for (const Rule& r : rules())
            if (std::string_view(r.id) == id)
                return std::find(r.trees.begin(), r.trees.end(), m_unitTree) == r.trees.end() ? nullptr : &r;
        return nullptr;
    }

    // The file (relative to the checkout) a location is written in, or empty outside the checkout's own files.
    std::string fileOf(SourceLocation at)
    {
        const FileID id = m_sm.getFileID(m_sm.getExpansionLoc(at));
        if (const auto it = m_files.find(id.getHashValue()); it != m_files.end())
            return it->second;
        std::string relative;
        if (const FileEntry* entry = m_sm.getFileEntryForID(id)) {
            llvm::SmallString<256> path(entry->tryGetRealPathName().empty() ? entry->getName()
                                                                             : entry->tryGetRealPathName());
            llvm::sys::path::remove_dots(path, true);
            const std::string p(path.str());
            const bool inBuild = !m_build.empty() && p.rfind(m_build + "/", 0) == 0;
            if (!inBuild && p.rfind(m_root + "/", 0) == 0)
                relative = p.substr(m_root.size() + 1);
        }
        m_files[id.getHashValue()] = relative;
        return relative;
    }

    void hit(const char* rule, SourceLocation at)
    {
        if (at.isInvalid())
            return;
        const std::string file = fileOf(at);
        const Rule* r = ruleNamed(rule);
        if (file.empty() || !r || !holdsIn(*r, file))
            return;
        const unsigned line = m_sm.getExpansionLineNumber(at);
        if (m_seen.insert(std::string(rule) + ":" + file + ":" + std::to_string(line)).second)
            m_hits.push_back({rule, file, line});
    }
    void hit(const char* rule, const Stmt* s) { hit(rule, s->getBeginLoc()); }

    // Whether `rule` holds where `s` is written (so that a search is made only where its answer can count).
    bool holdsAt(const char* rule, const Stmt* s)
    {
        const Rule* r = ruleNamed(rule);
        const std::string file = fileOf(s->getBeginLoc());
        return r && !file.empty() && holdsIn(*r, file);
    }

    bool isHomeOf(const char* rule, SourceLocation at)
    {
        const Rule* r = ruleNamed(rule);
        const std::string file = fileOf(at);
        return r && !file.empty() && isHome(*r, heldAs(file));
    }

    // A search for what `wanted` looks for, for `rule` (whose homes it does not enter), kept for the whole unit.
    Reach& reach(const char* rule, bool (*wanted)(const Stmt*), Follow follow = Follow::Returns)
    {
        auto& slot = m_reach[std::string(rule) + "/" + std::to_string(reinterpret_cast<std::uintptr_t>(wanted))];
        if (!slot)
            slot = std::make_unique<Reach>(
                m_index, m_sm, follow, wanted, [this, rule](SourceLocation at) { return isHomeOf(rule, at); });
        return *slot;
    }

    // ---- What a statement is ----

    static bool isOpenOfAFile(const Stmt* s)
    {
        const auto* ref = dyn_cast<DeclRefExpr>(s);
        const auto* method = ref ? dyn_cast<CXXMethodDecl>(ref->getDecl()) : nullptr;
        if (!method || !isNamed(method, {"open"}))
            return false;
        const CXXRecordDecl* of = classOf(method);
        return derivesFrom(of, "QFileDevice") || nameOf(of) == "QIODevice";
    }

    // The object an open is called on can be a file: a file device, or a device of any kind (a QIODevice& may be
    // bound to a file).
    static bool canBeAFile(const CXXMemberCallExpr* call)
    {
        const CXXMethodDecl* method = call->getMethodDecl();
        if (!derivesFrom(classOf(method), "QIODevice"))
            return false;
        const Expr* object = call->getImplicitObjectArgument();
        if (!object)
            return false;
        QualType t = object->getType();
        if (t->isPointerType())
            t = t->getPointeeType();
        const CXXRecordDecl* record = t->getAsCXXRecordDecl();
        return derivesFrom(record, "QFileDevice") || nameOf(record) == "QIODevice";
    }

    static bool isWriteFlag(const Stmt* s)
    {
        // A mode given as a number: the bits of WriteOnly, Append, Truncate and NewOnly.
        if (const auto* number = dyn_cast<IntegerLiteral>(s))
            return (number->getValue().getZExtValue() & (0x2 | 0x4 | 0x8 | 0x40)) != 0;
        const auto* ref = dyn_cast<DeclRefExpr>(s);
        const auto* constant = ref ? dyn_cast<EnumConstantDecl>(ref->getDecl()) : nullptr;
        return constant && isNamed(constant, {"WriteOnly", "Append", "ReadWrite", "Truncate", "NewOnly"})
            && nameOf(cast<NamedDecl>(Decl::castFromDeclContext(constant->getDeclContext()))) == "QIODeviceBase::OpenModeFlag";
    }

    // Whether the mode an open is given may write: it names a flag that writes, or comes from where the unit
    // cannot see.
    bool mayWrite(const CXXMemberCallExpr* call)
    {
        for (unsigned i = 0; i < call->getNumArgs(); ++i) {
            const Expr* argument = call->getArg(i);
            if (argument->getType().getCanonicalType().getAsString().find("OpenModeFlag") == std::string::npos)
                continue;
            if (reach("file-written", isWriteFlag).of(argument) != No)
                return true;
        }
        return false;
    }

    static bool isCaseChange(const Stmt* s)
    {
        const auto* call = dyn_cast<CXXMemberCallExpr>(s);
        const CXXMethodDecl* method = call ? call->getMethodDecl() : nullptr;
        return method && isNamed(method, {"toLower", "toUpper", "toCaseFolded"}) && nameOf(classOf(method)) == "QString";
    }

    static bool isText(const Expr* e)
    {
        const CXXRecordDecl* r = e->getType().getNonReferenceType()->getAsCXXRecordDecl();
        const std::string n = nameOf(r);
        return n == "QString" || n == "QStringView" || n == "QLatin1String" || n == "QAnyStringView";
    }

    void compared(const Expr* a, const Expr* b, const Stmt* at)
    {
        if (!isText(a) || !isText(b) || !holdsAt("names-compared", at))
            return;
        Reach& cased = reach("names-compared", isCaseChange, Follow::AllReturns);
        if (cased.of(a) == Yes && cased.of(b) == Yes)
            hit("names-compared", at);
    }

    static bool readsTheClock(const Stmt* s)
    {
        const auto* call = dyn_cast<CallExpr>(s);
        const FunctionDecl* f = call ? call->getDirectCallee() : nullptr;
        if (!f || !f->getIdentifier())
            return false;
        if (const auto* method = dyn_cast<CXXMethodDecl>(f)) {
            const std::string of = nameOf(classOf(method));
            if ((of == "QElapsedTimer" || of == "QDeadlineTimer")
                && isNamed(method, {"elapsed", "nsecsElapsed", "hasExpired", "remainingTime", "remainingTimeNSecs",
                    "remainingTimeAsDuration", "deadline", "deadlineNSecs", "isForever", "msecsSinceReference",
                    "current"}))
                return true;
            if ((of == "QTime" || of == "QDateTime")
                && isNamed(method, {"currentTime", "currentDateTime", "currentDateTimeUtc", "currentMSecsSinceEpoch",
                    "currentSecsSinceEpoch", "msecsTo", "secsTo"}))
                return true;
        }
        const std::string name = nameOf(f);
        if (name == "time" || name == "clock_gettime" || name == "gettimeofday" || name == "clock")
            return true;
        return name.rfind("std::chrono::", 0) == 0 && isNamed(f, {"now"});
    }

    // The limit after which a run counts as hung (TestSupport::kHungRunMilliseconds): a timer given it guards a
    // test that would otherwise never end, and fails it; no wait.
    static bool hungLimit(const Expr* delay)
    {
        const Expr* e = bare(delay);
        if (const auto* construct = dyn_cast<CXXConstructExpr>(e); construct && construct->getNumArgs() == 1)
            e = bare(construct->getArg(0));
        const auto* ref = dyn_cast<DeclRefExpr>(e);
        return ref && nameOf(ref->getDecl()) == "TestSupport::kHungRunMilliseconds";
    }

    bool nullOrZero(const Expr* e)
    {
        return isa<CXXNullPtrLiteralExpr>(bare(e)) || isa<GNUNullExpr>(bare(e)) || zero(e);
    }

    // A delay (or a number) known to be none.
    bool zero(const Expr* delay)
    {
        const Expr* e = bare(delay);
        if (const auto* construct = dyn_cast<CXXConstructExpr>(e); construct && construct->getNumArgs() == 1)
            e = bare(construct->getArg(0));
        Expr::EvalResult value;
        return !e->isValueDependent() && e->EvaluateAsInt(value, m_context) && value.Val.getInt() == 0;
    }

    static bool isFragmentOfPlainText(const Stmt* s)
    {
        const auto* call = dyn_cast<CallExpr>(s);
        const FunctionDecl* f = call ? call->getDirectCallee() : nullptr;
        return f && nameOf(f) == "QTextDocumentFragment::fromPlainText";
    }

    static bool closesAWindow(const Stmt* s)
    {
        const CXXMethodDecl* method = nullptr;
        if (const auto* ref = dyn_cast<DeclRefExpr>(s))
            method = dyn_cast<CXXMethodDecl>(ref->getDecl());
        else if (const auto* member = dyn_cast<MemberExpr>(s))
            method = dyn_cast<CXXMethodDecl>(member->getMemberDecl());
        else if (const auto* text = dyn_cast<StringLiteral>(s)) {
            // SLOT(reject()) is the text "1reject()".
            static const llvm::Regex slot("^1(accept|reject|done|close|hide)\\(");
            return text->isAscii() && slot.match(text->getString());
        }
        return method && isNamed(method, {"accept", "reject", "done", "close", "hide"})
            && derivesFrom(classOf(method), "QWidget");
    }

    // A method named in a statement (called, or as a member pointer) that a rule keeps to its homes.
    void namedMethod(const Stmt* at, const FunctionDecl* f)
    {
        const auto* method = dyn_cast<CXXMethodDecl>(f);
        const CXXRecordDecl* of = classOf(method);
        if (method && derivesFrom(of, "UndoManager")) {
            if (isNamed(method, {"beginUndoGrouping", "endUndoGrouping", "disableUndoRegistration",
                    "enableUndoRegistration", "rollBackOpenGroupTo", "undoNestedGroup"}))
                hit("undo-by-hand", at);
            if (isNamed(method, {"beginUndoSession", "endUndoSession", "undoSessionSteps"}))
                hit("undo-session", at);
        }
        if (method && derivesFrom(of, "UndoManager") && isNamed(method, { "removeAllActions" }))
            hit("undo-forgotten", at);
        if (method && derivesFrom(of, "ObjectContext") && isNamed(method, { "setUndoManager" }))
            hit("undo-forgotten", at);
        if ((method && nameOf(of) == "QString" && isNamed(method, { "toHtmlEscaped" }))
            || (!method && nameOf(f) == "Qt::convertFromPlainText"))
            hit("html-escaped", at);
        if (method && (nameOf(of) == "SqliteDatabase" || nameOf(of) == "SqliteStatement"))
            hit("store-wrapper", at);
        if (method
            && ((nameOf(of) == "FTPcRel" && isNamed(method, {"initInMoc", "setPcRelType", "setStringPcRelType"}))
                || (nameOf(of) == "FTPerson" && isNamed(method, {"attachChild", "addChild", "addParent"}))))
            hit("merge-link", at);
    }

    // ---- A button box given only an OK button ----

    struct Box {
        bool ok = false; // given OK
        bool others = false; // given another button too
        std::vector<SourceLocation> okAt;
    };

    static const void* boxKey(const Expr* object, const Stmt* fallback)
    {
        const Decl* d = declNamed(object);
        return d ? static_cast<const void*>(d) : fallback;
    }

    void buttons(const Expr* object, const Expr* value, const Stmt* at)
    {
        const void* key = object ? boxKey(object, at) : m_constructedAs.count(at) ? m_constructedAs[at] : at;
        Box& box = m_boxes[key];
        std::set<std::string> given;
        const auto collect = [&given](const Stmt* s) {
            if (const auto* ref = dyn_cast<DeclRefExpr>(s))
                if (const auto* c = dyn_cast<EnumConstantDecl>(ref->getDecl()))
                    if (nameOf(cast<NamedDecl>(Decl::castFromDeclContext(c->getDeclContext()))) == "QDialogButtonBox::StandardButton")
                        given.insert(c->getName().str());
            return false;
        };
        Reach(m_index, m_sm, Follow::Returns, collect, [](SourceLocation) { return false; }).of(value);
        for (const std::string& b : given) {
            if (b == "Ok") {
                box.ok = true;
                box.okAt.push_back(at->getBeginLoc());
            } else if (b != "NoButton") {
                box.others = true;
            }
        }
    }

public:
    // A button box built as the value of a variable or field: its buttons given later are of the same box.
    bool VisitVarDecl(VarDecl* v)
    {
        if (const Expr* init = v->getInit())
            boxBuiltAs(init, v->getCanonicalDecl());
        return true;
    }
    bool VisitBinaryOperator(BinaryOperator* b)
    {
        if (const Decl* target = b->isAssignmentOp() ? declNamed(b->getLHS()) : nullptr)
            boxBuiltAs(b->getRHS(), target);
        // A value compared with null or 0: asked whether it is there.
        if (b->isComparisonOp() && m_index.reachesADeath) {
            if (nullOrZero(b->getRHS()))
                testedForYesOrNo(b->getLHS(), b);
            else if (nullOrZero(b->getLHS()))
                testedForYesOrNo(b->getRHS(), b);
        }
        return true;
    }
    // A value used as a condition (an if's, a loop's, an operand of !, && or ||), or made a bool.
    bool VisitCastExpr(CastExpr* cast)
    {
        const CastKind k = cast->getCastKind();
        if ((k == CK_PointerToBoolean || k == CK_IntegralToBoolean || k == CK_MemberPointerToBoolean)
            && m_index.reachesADeath)
            testedForYesOrNo(cast->getSubExpr(), cast);
        return true;
    }

private:
    void boxBuiltAs(const Expr* value, const void* key)
    {
        const Expr* e = bare(value);
        if (const auto* made = dyn_cast<CXXNewExpr>(e))
            e = made->getConstructExpr();
        if (const auto* construct = dyn_cast_or_null<CXXConstructExpr>(e))
            if (nameOf(construct->getConstructor()->getParent()) == "QDialogButtonBox")
                m_constructedAs[construct] = key;
    }

    // ---- When a person died ----
    //
    // Whether a person died is decided by KnownDeath alone. A second way tests for a yes or no what the death is read
    // from: the person's death event (or an event asked whether it is of the death kind), the date, year or place of
    // that event, or the person's cause of death, used as a condition, or compared with null, 0 or an empty text. A
    // test that only keeps a read of the same value from reading nothing (`d ? d->year() : 0`, `if (d) out +=
    // d->date();` with no other way out, `!cause.isEmpty() && write(cause)`) decides nothing: writing a death's
    // date into a text is no decision. Values are followed through the unit's variables, its helpers (each call by
    // its own arguments), lambdas, member pointers, std::mem_fn and std::invoke.

    // The arguments a helper was called with, for the parameters that stand for them.
    struct Given {
        const Given* outer = nullptr;
        const FunctionDecl* function = nullptr;
        const CallExpr* call = nullptr;
        unsigned shift = 0;
    };

    // The definition of a function of the unit's own whose body a value can be followed into.
    const FunctionDecl* followable(const FunctionDecl* f, const char* rule)
    {
        const FunctionDecl* definition = nullptr;
        if (!f || !f->getBody(definition) || m_sm.isInSystemHeader(definition->getLocation())
            || isHomeOf(rule, definition->getLocation()))
            return nullptr;
        return definition;
    }

    // The function a member pointer, a std::mem_fn or a std::function made of one, or a value handed to std::invoke
    // names, through the variables that hold it.
    const FunctionDecl* namedFunction(const Expr* e, int depth = 0)
    {
        e = bare(e);
        if (!e || depth > 4)
            return nullptr;
        if (const auto* address = dyn_cast<UnaryOperator>(e); address && address->getOpcode() == UO_AddrOf)
            return namedFunction(address->getSubExpr(), depth + 1);
        if (const auto* made = dyn_cast<CXXConstructExpr>(e); made && made->getNumArgs() == 1)
            return namedFunction(made->getArg(0), depth + 1);
        if (const auto* call = dyn_cast<CallExpr>(e); call && call->getNumArgs() == 1 && call->getDirectCallee()
            && nameOf(call->getDirectCallee()) == "std::mem_fn")
            return namedFunction(call->getArg(0), depth + 1);
        if (const auto* ref = dyn_cast<DeclRefExpr>(e)) {
            if (const auto* f = dyn_cast<FunctionDecl>(ref->getDecl()))
                return f;
            if (const auto* v = dyn_cast<VarDecl>(ref->getDecl()))
                if (const auto it = m_index.values.find(v->getCanonicalDecl());
                    it != m_index.values.end() && it->second.size() == 1)
                    return namedFunction(it->second.front(), depth + 1);
        }
        return nullptr;
    }

    // A call of any way of writing one: the function called, the object (or the first argument) it is called on,
    // and where its own arguments begin. A member pointer called (`(p->*of)()`), std::invoke and a callable of the
    // library's (a std::mem_fn, a std::function) count as calls of the function they name.
    struct Called {
        const FunctionDecl* function = nullptr;
        const Expr* object = nullptr;
        unsigned first = 0; // the first of the call's arguments that is the function's own
    };
    Called calledIn(const Expr* e)
    {
        Called c;
        const auto* call = dyn_cast_or_null<CallExpr>(bare(e));
        if (!call)
            return c;
        if (const auto* member = dyn_cast<CXXMemberCallExpr>(call)) {
            if (const CXXMethodDecl* m = member->getMethodDecl()) {
                c.function = m;
                c.object = member->getImplicitObjectArgument();
            } else if (const auto* binary = dyn_cast<BinaryOperator>(bare(member->getCallee()));
                       binary && binary->isPtrMemOp()) {
                c.function = namedFunction(binary->getRHS());
                c.object = binary->getLHS();
            }
            return c;
        }
        const FunctionDecl* f = call->getDirectCallee();
        const auto* op = dyn_cast<CXXOperatorCallExpr>(call);
        const bool system = op && op->getOperator() == OO_Call && f && m_sm.isInSystemHeader(f->getLocation());
        if ((system || (f && (nameOf(f) == "std::invoke" || nameOf(f) == "std::__invoke"))) && call->getNumArgs() > 0) {
            c.function = namedFunction(call->getArg(0));
            c.first = 1;
            if (isa_and_nonnull<CXXMethodDecl>(c.function) && call->getNumArgs() > 1)
                c.object = call->getArg(c.first++);
            return c;
        }
        c.function = f;
        c.first = op && isa_and_nonnull<CXXMethodDecl>(f) ? 1 : 0;
        return c;
    }

    // Whether a value is what `own` looks for, followed to where it comes from: both sides of a choice (or, unless
    // `every`, either), a parameter by its argument at the call followed, every value of a local variable, and the
    // returns of a helper of the unit at this call (every one, or any). `own` answers of a call itself (Yes, No), or
    // Unknown where the helper it calls is to be followed; `rule`'s homes are not entered.
    template <typename Own>
    bool traced(const Expr* e, const Given* given, int depth, bool every, const char* rule, const Own& own)
    {
        e = bare(e);
        if (!e || depth > 8)
            return false;
        const auto again
            = [&](const Expr* value, const Given* at) { return traced(value, at, depth + 1, every, rule, own); };
        if (const auto* choice = dyn_cast<ConditionalOperator>(e))
            return every ? again(choice->getTrueExpr(), given) && again(choice->getFalseExpr(), given)
                         : again(choice->getTrueExpr(), given) || again(choice->getFalseExpr(), given);
        if (const auto* ref = dyn_cast<DeclRefExpr>(e)) {
            if (const auto* p = dyn_cast<ParmVarDecl>(ref->getDecl())) {
                for (const Given* g = given; g; g = g->outer)
                    if (g->function && p->getDeclContext() == g->function) {
                        const unsigned index = p->getFunctionScopeIndex() + g->shift;
                        const Expr* argument
                            = index < g->call->getNumArgs() ? g->call->getArg(index) : p->getDefaultArg();
                        return argument && again(argument, g->outer);
                    }
                return false;
            }
            const auto* v = dyn_cast<VarDecl>(ref->getDecl());
            return v && v->isLocalVarDecl() && allValues(v, [&](const Expr* value) { return again(value, given); });
        }
        const Called c = calledIn(e);
        if (!c.function)
            return false;
        if (const Found found = own(c, given, depth); found != Unknown)
            return found == Yes;
        const FunctionDecl* definition = followable(c.function, rule);
        const auto* call = dyn_cast<CallExpr>(e);
        std::vector<const Expr*> returned;
        if (definition && call && depth <= 6)
            returnsOf(definition->getBody(), returned);
        const Given inner { given, definition, call, c.first };
        const auto check = [&](const Expr* r) { return again(r, &inner); };
        return !returned.empty()
            && (every ? std::all_of(returned.begin(), returned.end(), check)
                      : std::any_of(returned.begin(), returned.end(), check));
    }

    template <typename Test> bool allValues(const VarDecl* v, const Test& test)
    {
        const auto it = m_index.values.find(v->getCanonicalDecl());
        return it != m_index.values.end() && !it->second.empty()
            && std::all_of(it->second.begin(), it->second.end(), test);
    }

    // Whether `e` must be a person's death event: FTPerson::death() called however, or what every value that reaches
    // it holds of one.
    bool mustBeADeath(const Expr* e, const Given* given, int depth = 0)
    {
        return traced(e, given, depth, true, "death-decided",
            [](const Called& c, const Given*, int) { return isPersonsDeath(c.function) ? Yes : Unknown; });
    }

    static bool isEventContent(const FunctionDecl* f)
    {
        const auto* method = dyn_cast_or_null<CXXMethodDecl>(f);
        return method && isNamed(method, { "date", "year", "place", "lDate", "stringValue" })
            && (derivesFrom(classOf(method), "FTEvent") || derivesFrom(classOf(method), "ManagedObject"));
    }

    static bool isTrimming(const Called& c) { return c.object && isNamed(c.function, { "trimmed", "simplified" }); }

    // Whether `e` is what a death is read from, but its event: the date, year or place of a death's event, or the
    // person's cause of death, however reached (trimmed too); through a helper, any of its returns at this call
    // (`e ? e->year() : 0`).
    bool isDeathsContent(const Expr* e, const Given* given, int depth = 0)
    {
        return traced(e, given, depth, false, "death-decided", [this](const Called& c, const Given* at, int deep) {
            if (isCauseOfDeath(c.function))
                return Yes;
            if (isEventContent(c.function) && c.object)
                return mustBeADeath(c.object, at, deep + 1) ? Yes : No;
            if (isTrimming(c))
                return isDeathsContent(c.object, at, deep + 1) ? Yes : No;
            return Unknown;
        });
    }

    // The local variable or parameter an event is held in, for a content read of it (`e->date()`, trimmed, or held
    // in a variable first), that the conditions around can ask of its kind.
    const Decl* eventHeldIn(const Expr* e, int depth = 0)
    {
        e = bare(e);
        const auto* ref = dyn_cast_or_null<DeclRefExpr>(e);
        if (const auto* v = ref ? dyn_cast<VarDecl>(ref->getDecl()) : nullptr; v && v->isLocalVarDecl() && depth < 4) {
            const auto it = m_index.values.find(v->getCanonicalDecl());
            const Decl* event = it == m_index.values.end() || it->second.empty()
                ? nullptr
                : eventHeldIn(it->second.front(), depth + 1);
            return event && allValues(v, [&](const Expr* value) { return eventHeldIn(value, depth + 1) == event; })
                ? event
                : nullptr;
        }
        const Called c = calledIn(e);
        if (isTrimming(c))
            return eventHeldIn(c.object, depth + 1);
        const auto* object = isEventContent(c.function) && c.object ? dyn_cast<DeclRefExpr>(bare(c.object)) : nullptr;
        return object ? object->getDecl()->getCanonicalDecl() : nullptr;
    }

    // Whether `side` is the kind of the event held in `event`: `e->type()`, or a local variable that holds it.
    bool isKindOf(const Expr* side, const Decl* event, int depth = 0)
    {
        side = bare(side);
        if (const auto* ref = dyn_cast_or_null<DeclRefExpr>(side))
            if (const auto* v = dyn_cast<VarDecl>(ref->getDecl()); v && v->isLocalVarDecl() && depth < 4)
                return allValues(v, [&](const Expr* value) { return isKindOf(value, event, depth + 1); });
        const auto* call = dyn_cast_or_null<CXXMemberCallExpr>(side);
        const auto* of = call ? dyn_cast_or_null<DeclRefExpr>(bare(call->getImplicitObjectArgument())) : nullptr;
        return of && of->getDecl()->getCanonicalDecl() == event && isNamed(call->getMethodDecl(), { "type" });
    }

    // Whether `s` asks whether the event held in `event` is of the death kind (`e->type() == FTEvent::DeathEvent`).
    bool asksForTheDeathKind(const Stmt* s, const Decl* event)
    {
        if (!s)
            return false;
        if (const auto* ref = dyn_cast<DeclRefExpr>(s); ref && isDeathKind(ref->getDecl()))
            return true; // the kind, asked of `event` where it is compared below
        const auto* binary = dyn_cast<BinaryOperator>(s);
        if (binary && (binary->getOpcode() == BO_EQ || binary->getOpcode() == BO_NE))
            return (isKindOf(binary->getLHS(), event) && asksForTheDeathKind(bare(binary->getRHS()), event))
                || (isKindOf(binary->getRHS(), event) && asksForTheDeathKind(bare(binary->getLHS()), event));
        for (const Stmt* child : s->children())
            if (child && !isa<DeclRefExpr>(child) && asksForTheDeathKind(child, event))
                return true;
        return false;
    }

    // Whether the content read in `e` is of an event that the conditions around it asked to be of the death kind.
    bool ofTheDeathKind(const Expr* e)
    {
        const Decl* event = eventHeldIn(e);
        if (!event)
            return false;
        for (size_t i = m_around.size(); i-- > 1;) {
            const Stmt* parent = m_around[i - 1];
            const Stmt* child = m_around[i];
            const Stmt* asked = nullptr;
            if (const auto* branch = dyn_cast<IfStmt>(parent); branch && child == branch->getThen())
                asked = branch->getCond();
            else if (const auto* choice = dyn_cast<ConditionalOperator>(parent);
                     choice && child == choice->getTrueExpr())
                asked = choice->getCond();
            else if (const auto* both = dyn_cast<BinaryOperator>(parent);
                     both && both->getOpcode() == BO_LAnd && child == both->getRHS())
                asked = both->getLHS();
            if (asked && asksForTheDeathKind(asked, event))
                return true;
            if (underTheDeathCase(i, event))
                return true;
            if (isa<LambdaExpr>(parent))
                break;
        }
        return false;
    }

    // Whether the statement at `m_around[i]` stands under a `case` of the death kind in a `switch` on the kind of the
    // event held in `event`: written after the label (`case FTEvent::DeathEvent: statement`, labels of several kinds
    // one after another too), or further down the statements that follow it before the next label.
    bool underTheDeathCase(size_t i, const Decl* event)
    {
        const Stmt* parent = m_around[i - 1];
        const Stmt* child = m_around[i];
        const SwitchCase* labels = nullptr;
        size_t from = i - 1; // where the switch is looked for, outwards
        if (const auto* label = dyn_cast<SwitchCase>(parent); label && child == label->getSubStmt()) {
            labels = label;
        } else if (const auto* block = dyn_cast<CompoundStmt>(parent); block && i >= 2) {
            const auto* choice = dyn_cast<SwitchStmt>(m_around[i - 2]);
            if (!choice || choice->getBody() != block)
                return false;
            for (const Stmt* s : block->body()) {
                if (s == child)
                    break;
                if (const auto* label = dyn_cast<SwitchCase>(s))
                    labels = label;
            }
        }
        if (!labels)
            return false;
        const SwitchStmt* choice = nullptr;
        for (size_t k = from + 1; k-- > 0 && !choice;) {
            if (isa<LambdaExpr>(m_around[k]))
                return false;
            choice = dyn_cast<SwitchStmt>(m_around[k]);
        }
        if (!choice || !isKindOf(choice->getCond(), event))
            return false;
        for (const Stmt* s = labels; const auto* label = dyn_cast_or_null<SwitchCase>(s); s = label->getSubStmt())
            if (const auto* kind = dyn_cast<CaseStmt>(label))
                if (const auto* ref = dyn_cast_or_null<DeclRefExpr>(bare(kind->getLHS()));
                    ref && isDeathKind(ref->getDecl()))
                    return true;
        return false;
    }

    // ---- Whether a test decides, or only keeps a read from reading nothing ----

    static bool sameValue(const Stmt* a, const Stmt* b)
    {
        if (const auto* x = dyn_cast_or_null<Expr>(a))
            a = bare(x);
        if (const auto* y = dyn_cast_or_null<Expr>(b))
            b = bare(y);
        if (!a || !b || a->getStmtClass() != b->getStmtClass())
            return false;
        if (const auto* x = dyn_cast<DeclRefExpr>(a))
            return x->getDecl()->getCanonicalDecl() == cast<DeclRefExpr>(b)->getDecl()->getCanonicalDecl();
        if (const auto* x = dyn_cast<MemberExpr>(a)) {
            const auto* y = cast<MemberExpr>(b);
            return x->getMemberDecl() == y->getMemberDecl() && sameValue(x->getBase(), y->getBase());
        }
        if (isa<CXXThisExpr>(a))
            return true;
        if (const auto* x = dyn_cast<IntegerLiteral>(a))
            return x->getValue() == cast<IntegerLiteral>(b)->getValue();
        if (const auto* x = dyn_cast<CallExpr>(a)) {
            const auto* y = cast<CallExpr>(b);
            if (x->getNumArgs() != y->getNumArgs() || !sameValue(x->getCallee(), y->getCallee()))
                return false;
            for (unsigned i = 0; i < x->getNumArgs(); ++i)
                if (!sameValue(x->getArg(i), y->getArg(i)))
                    return false;
            return true;
        }
        return false;
    }

    // The values whose reading a test of `tested` may guard: itself alone. A test of a death's event guards reads of
    // that event (`d ? d->year() : 0`), a test of a date or a cause reads of that date or cause (`!cause.isEmpty() &&
    // write(cause)`); a date tested before the event it was read of is listed, passed or returned decides whether
    // the death counts (`if (!d || d->lDate() == 0) return; rows << d;`), and so does a helper's answer of a death
    // tested before that death is read.
    static std::vector<const Expr*> readsOf(const Expr* tested) { return { tested }; }

    // Whether `s` reads one of `values`, or sets it (`setDeath(...)` of a `death()` asked for).
    static bool mentions(const Stmt* s, const std::vector<const Expr*>& values)
    {
        if (!s)
            return false;
        if (const auto* e = dyn_cast<Expr>(s))
            for (const Expr* v : values)
                if (sameValue(e, v) || setsValue(e, v))
                    return true;
        for (const Stmt* child : s->children())
            if (mentions(child, values))
                return true;
        return false;
    }

    static bool setsValue(const Expr* e, const Expr* value)
    {
        const auto* set = dyn_cast<CXXMemberCallExpr>(e);
        const auto* read = dyn_cast_or_null<CXXMemberCallExpr>(bare(value));
        const CXXMethodDecl* setter = set ? set->getMethodDecl() : nullptr;
        const CXXMethodDecl* getter = read ? read->getMethodDecl() : nullptr;
        if (!setter || !getter || !setter->getIdentifier() || !getter->getIdentifier() || getter->getName().empty())
            return false;
        std::string name = getter->getName().str();
        name[0] = char(toupper(name[0]));
        return setter->getName() == "set" + name
            && sameValue(set->getImplicitObjectArgument(), read->getImplicitObjectArgument());
    }

    // What nothing is: no statement, a constant number or null (a value that stands for none), an empty or default
    // value, a way out that gives one.
    bool nothing(const Stmt* s)
    {
        if (!s)
            return true;
        if (const auto* block = dyn_cast<CompoundStmt>(s))
            return block->body_empty() || (block->size() == 1 && nothing(block->body_front()));
        if (isa<ContinueStmt>(s) || isa<BreakStmt>(s) || isa<NullStmt>(s))
            return true;
        if (const auto* r = dyn_cast<ReturnStmt>(s))
            return nothing(r->getRetValue());
        const auto* e = dyn_cast<Expr>(s);
        if (!e)
            return false;
        e = bare(e);
        if (isa<CXXNullPtrLiteralExpr>(e) || isa<GNUNullExpr>(e) || isa<ImplicitValueInitExpr>(e)
            || isa<CXXScalarValueInitExpr>(e))
            return true;
        if (const auto* text = dyn_cast<StringLiteral>(e))
            return text->getLength() == 0;
        if ((e->getType()->isIntegralOrEnumerationType() || e->getType()->isRealFloatingType())
            && !e->isValueDependent() && e->isEvaluatable(m_context))
            return true;
        if (const auto* list = dyn_cast<InitListExpr>(e))
            return list->getNumInits() == 0;
        if (const auto* construct = dyn_cast<CXXConstructExpr>(e))
            return construct->getNumArgs() == 0
                || (construct->getNumArgs() == 1 && !isa<CXXConstructExpr>(bare(construct->getArg(0)))
                    && nothing(construct->getArg(0)));
        return false;
    }

    // Whether the test standing at the top of the statements around (`m_around.back()`, of `tested`) only keeps a
    // read of the same value from reading nothing: its one way on reads the value, the other gives nothing.
    bool onlyGuards(const Expr* tested)
    {
        const std::vector<const Expr*> values = readsOf(tested);
        for (size_t i = m_around.size(); i-- > 1;) {
            const Stmt* parent = m_around[i - 1];
            const Stmt* child = m_around[i];
            if (isa<ParenExpr>(parent) || isa<ImplicitCastExpr>(parent) || isa<ExprWithCleanups>(parent)
                || isa<CXXMemberCallExpr>(parent) || isa<CXXOperatorCallExpr>(parent))
                continue; // the test itself: isEmpty(), ==, a conversion
            if (const auto* u = dyn_cast<UnaryOperator>(parent); u && u->getOpcode() == UO_LNot)
                continue;
            if (const auto* b = dyn_cast<BinaryOperator>(parent)) {
                if (b->isComparisonOp())
                    continue;
                if (b->isLogicalOp()) {
                    if (child == b->getLHS() && mentions(b->getRHS(), values))
                        return true; // `d && d->...`, `!d || d->...`
                    continue;
                }
                return false;
            }
            if (const auto* choice = dyn_cast<ConditionalOperator>(parent)) {
                if (child != choice->getCond())
                    return false;
                return (mentions(choice->getTrueExpr(), values) && nothing(choice->getFalseExpr()))
                    || (mentions(choice->getFalseExpr(), values) && nothing(choice->getTrueExpr()));
            }
            if (const auto* branch = dyn_cast<IfStmt>(parent)) {
                if (child != branch->getCond())
                    return false;
                if ((mentions(branch->getThen(), values) && nothing(branch->getElse()))
                    || (branch->getElse() && mentions(branch->getElse(), values) && nothing(branch->getThen())))
                    return true;
                // A way out that gives nothing, and the value read after it.
                if (branch->getElse() || !nothing(branch->getThen()) || i < 2)
                    return false;
                const auto* block = dyn_cast<CompoundStmt>(m_around[i - 2]);
                if (!block)
                    return false;
                bool after = false;
                for (const Stmt* s : block->body()) {
                    if (after && mentions(s, values))
                        return true;
                    after = after || s == branch;
                }
                return false;
            }
            return false;
        }
        return false;
    }

    // A value tested for a yes or no (the statements around stand at the test): a death decided, unless it only
    // guards a read of the same value.
    void testedForYesOrNo(const Expr* tested, const Stmt* at)
    {
        if (!m_index.reachesADeath || !holdsAt("death-decided", at))
            return;
        QualType t = bare(tested)->getType().getNonReferenceType();
        if (t->isPointerType())
            t = t->getPointeeType();
        const bool event = derivesFrom(t->getAsCXXRecordDecl(), "FTEvent");
        if ((event ? mustBeADeath(tested, nullptr) : (isDeathsContent(tested, nullptr) || ofTheDeathKind(tested)))
            && !onlyGuards(tested))
            hit("death-decided", at);
    }

    // An empty text: "", QString(), QLatin1String(""), {}.
    static bool emptyText(const Expr* e)
    {
        e = bare(e);
        if (const auto* text = dyn_cast<StringLiteral>(e))
            return text->getLength() == 0;
        if (const auto* construct = dyn_cast<CXXConstructExpr>(e)) {
            if (construct->getNumArgs() == 0)
                return true;
            return construct->getNumArgs() == 1 && emptyText(construct->getArg(0));
        }
        if (const auto* list = dyn_cast<InitListExpr>(e))
            return list->getNumInits() == 0;
        return false;
    }

    // ---- A stored date's "Y" ----

    // Whether `s` says "Y": the literal, as a text or a character ('Y', QLatin1Char('Y')), or a variable or constant
    // of the unit every value of which says it.
    bool saysY(const Stmt* s, int depth = 0)
    {
        if (const auto* e = dyn_cast_or_null<Expr>(s))
            s = bare(e);
        if (!s || depth > 6)
            return false;
        if (isHappened(s))
            return true;
        if (const auto* ref = dyn_cast<DeclRefExpr>(s))
            if (const auto* v = dyn_cast<VarDecl>(ref->getDecl()))
                return allValues(v, [&](const Expr* value) { return saysY(value, depth + 1); });
        for (const Stmt* child : s->children())
            if (saysY(child, depth + 1))
                return true;
        return false;
    }

    // Whether `e` is the date an event stores, as stored (trimmed or changed in case too), however reached.
    bool isStoredDate(const Expr* e, const Given* given, int depth = 0)
    {
        return traced(e, given, depth, true, "date-happened", [this](const Called& c, const Given* at, int deep) {
            if (!c.object)
                return Unknown;
            if (isNamed(c.function, { "trimmed", "simplified", "toUpper", "toLower", "toCaseFolded" }))
                return isStoredDate(c.object, at, deep + 1) ? Yes : No;
            QualType object = bare(c.object)->getType().getNonReferenceType(); // the object's own class, not the base's
            if (object->isPointerType())
                object = object->getPointeeType();
            return isNamed(c.function, { "date", "stringValue" })
                    && derivesFrom(object->getAsCXXRecordDecl(), "FTEvent")
                ? Yes
                : Unknown;
        });
    }

    void comparedWithY(const Expr* a, const Expr* b, const Stmt* at)
    {
        if (!m_index.saysHappened || !holdsAt("date-happened", at))
            return;
        if ((saysY(b) && isStoredDate(a, nullptr)) || (saysY(a) && isStoredDate(b, nullptr)))
            hit("date-happened", at);
    }

    // ---- A timer made single-shot by its setters ----

    struct Timer {
        bool singleShot = false;
        bool interval = false; // given an interval other than none
        bool closes = false; // its timeout connected to what closes a window
        std::vector<std::pair<const Stmt*, bool>> starts; // each start, and whether it gives a delay itself
    };

    void timerCalled(const CXXMemberCallExpr* call, const CXXMethodDecl* method)
    {
        if (!derivesFrom(classOf(method), "QTimer") || !holdsAt("closed-by-timer", call))
            return;
        const void* key = declNamed(call->getImplicitObjectArgument());
        if (!key)
            return;
        Timer& timer = m_timers[key];
        if (isNamed(method, { "setSingleShot" }) && call->getNumArgs() == 1) {
            Expr::EvalResult value;
            const Expr* on = bare(call->getArg(0));
            timer.singleShot = timer.singleShot || on->isValueDependent() || !on->EvaluateAsInt(value, m_context)
                || value.Val.getInt() != 0;
        } else if (isNamed(method, { "setInterval" }) && call->getNumArgs() == 1) {
            timer.interval = timer.interval || (!zero(call->getArg(0)) && !hungLimit(call->getArg(0)));
        } else if (isNamed(method, { "start" })) {
            if (call->getNumArgs() > 0 && hungLimit(call->getArg(0)))
                return;
            timer.starts.push_back({ call, call->getNumArgs() > 0 && !zero(call->getArg(0)) });
        }
    }

    void connected(const CallExpr* call)
    {
        if (call->getNumArgs() < 3)
            return;
        const void* key = declNamed(call->getArg(0));
        if (!key)
            return;
        for (unsigned i = 2; i < call->getNumArgs(); ++i)
            if (reach("closed-by-timer", closesAWindow, Follow::Bodies).of(call->getArg(i)) == Yes) {
                m_timers[key].closes = true;
                return;
            }
    }

    // ---- A timed wait called through a pointer ----

    // Whether `f`, given `arguments`, waits for a slice of the clock.
    bool waitsOnTheClock(const FunctionDecl* f, llvm::ArrayRef<const Expr*> arguments)
    {
        const std::string name = f->getIdentifier() ? nameOf(f) : std::string();
        const auto timed = [&](unsigned at) { return arguments.size() > at && !isa<CXXDefaultArgExpr>(arguments[at]); };
        if (const auto* method = dyn_cast<CXXMethodDecl>(f); method && !method->isStatic()) {
            const std::string of = nameOf(classOf(method));
            if (isNamed(method, { "wait_for", "wait_until" })
                && (of == "std::condition_variable" || of == "std::condition_variable_any" || of == "std::future"
                    || of == "std::shared_future" || of == "std::__basic_future"))
                return true;
            if (of == "QWaitCondition" && isNamed(method, { "wait" }) && timed(1))
                return true;
            if (of == "QSemaphore" && isNamed(method, { "tryAcquire" }) && timed(1))
                return true;
            // A lock tried for a time: a wait for that slice of the clock when the lock is held elsewhere.
            if ((of == "QMutex" || of == "QRecursiveMutex" || of == "QBasicMutex") && isNamed(method, { "tryLock" })
                && timed(0) && !zero(arguments[0]))
                return true;
            if (of == "QReadWriteLock" && isNamed(method, { "tryLockForRead", "tryLockForWrite" }) && timed(0)
                && !zero(arguments[0]))
                return true;
            return isNamed(method, { "try_lock_for", "try_lock_until", "try_lock_shared_for", "try_lock_shared_until" })
                && (of == "QMutex" || of == "QRecursiveMutex" || of == "std::timed_mutex"
                    || of == "std::recursive_timed_mutex" || of == "std::shared_timed_mutex" || of == "std::unique_lock"
                    || of == "std::shared_lock");
        }
        return name == "std::this_thread::sleep_for" || name == "std::this_thread::sleep_until" || name == "sleep"
            || name == "usleep" || name == "nanosleep" || name == "clock_nanosleep" || name == "QTest::qSleep"
            || name == "QTest::qWait" || name == "QThread::sleep" || name == "QThread::msleep"
            || name == "QThread::usleep";
    }

    // A call through a member or function pointer (or a table of them) that may hold a timed wait.
    void calledThroughAPointer(const CallExpr* call, const Expr* callee, llvm::ArrayRef<const Expr*> arguments)
    {
        if (!holdsAt("clock-wait", call))
            return;
        std::vector<const FunctionDecl*> named;
        Reach(
            m_index, m_sm, Follow::Returns,
            [&named](const Stmt* s) {
                if (const auto* ref = dyn_cast<DeclRefExpr>(s))
                    if (const auto* f = dyn_cast<FunctionDecl>(ref->getDecl()))
                        named.push_back(f);
                return false;
            },
            [this](SourceLocation at) { return isHomeOf("clock-wait", at); })
            .of(callee);
        for (const FunctionDecl* f : named)
            if (waitsOnTheClock(f, arguments)) {
                hit("clock-wait", call);
                return;
            }
    }

    // ---- A loop that counts ----

    static const VarDecl* counted(const Expr* e)
    {
        const auto* ref = dyn_cast_or_null<DeclRefExpr>(bare(e));
        const auto* v = ref ? dyn_cast<VarDecl>(ref->getDecl()) : nullptr;
        return v && v->getType()->isIntegerType() ? v : nullptr;
    }

    void countersIn(const Stmt* s, std::set<const VarDecl*>& counters)
    {
        if (!s)
            return;
        if (const auto* u = dyn_cast<UnaryOperator>(s); u && u->isIncrementDecrementOp())
            if (const VarDecl* v = counted(u->getSubExpr()))
                counters.insert(v);
        if (const auto* c = dyn_cast<CompoundAssignOperator>(s);
            c && (c->getOpcode() == BO_AddAssign || c->getOpcode() == BO_SubAssign))
            if (const VarDecl* v = counted(c->getLHS()))
                counters.insert(v);
        for (const Stmt* child : s->children())
            countersIn(child, counters);
    }

    // Whether `e` says a counter itself (through arithmetic and casts).
    static bool saysCounter(const Expr* e, const std::set<const VarDecl*>& counters)
    {
        e = bare(e);
        if (const VarDecl* v = counted(e))
            return counters.count(v) > 0;
        if (const auto* b = dyn_cast<BinaryOperator>(e))
            return saysCounter(b->getLHS(), counters) || saysCounter(b->getRHS(), counters);
        if (const auto* u = dyn_cast<UnaryOperator>(e))
            return saysCounter(u->getSubExpr(), counters);
        return false;
    }

    // Whether `e` makes a text of a counter: a call given a counter (a number turned into text, a helper of any file
    // that makes the name), other than an index into a list.
    bool numbered(const Stmt* s, const std::set<const VarDecl*>& counters, int depth = 0)
    {
        if (!s || depth > 6)
            return false;
        std::vector<const Expr*> arguments;
        bool indexing = false;
        if (const auto* call = dyn_cast<CallExpr>(s)) {
            const FunctionDecl* f = call->getDirectCallee();
            if (const auto* op = dyn_cast<CXXOperatorCallExpr>(call))
                indexing = op->getOperator() == OO_Subscript;
            indexing = indexing || (f && isNamed(f, {"at", "value", "operator[]", "mid", "sliced", "first", "last"}));
            for (const Expr* a : call->arguments())
                arguments.push_back(a);
        } else if (const auto* construct = dyn_cast<CXXConstructExpr>(s)) {
            for (const Expr* a : construct->arguments())
                arguments.push_back(a);
        }
        if (!indexing)
            for (const Expr* a : arguments)
                if (saysCounter(a, counters))
                    return true;
        if (const auto* ref = dyn_cast<DeclRefExpr>(s))
            if (const auto* v = dyn_cast<VarDecl>(ref->getDecl()); v && v->isLocalVarDecl())
                if (const auto it = m_index.values.find(v->getCanonicalDecl()); it != m_index.values.end())
                    for (const Expr* value : it->second)
                        if (numbered(value, counters, depth + 1))
                            return true;
        for (const Stmt* child : s->children())
            if (numbered(child, counters, depth))
                return true;
        return false;
    }

    static bool isExistenceTestFunction(const FunctionDecl* f)
    {
        if (!f || !f->getIdentifier())
            return false;
        static const std::set<std::string> tests {"QFileInfo::exists", "QFile::exists", "QDir::exists",
            "QFileInfo::isSymLink", "QFileInfo::isSymbolicLink", "QFileInfo::isFile", "QFileInfo::isDir",
            "FreeName::isTaken", "access", "faccessat", "stat", "lstat", "std::filesystem::exists",
            "std::filesystem::__cxx11::exists"};
        return tests.count(nameOf(f)) > 0;
    }

    static bool isExistenceTest(const Stmt* s)
    {
        const auto* call = dyn_cast<CallExpr>(s);
        return call && isExistenceTestFunction(call->getDirectCallee());
    }

    // A test of whether a name is there named as a value (its address kept in a variable or a table of them).
    static bool namesAnExistenceTest(const Stmt* s)
    {
        const auto* ref = dyn_cast<DeclRefExpr>(s);
        return ref && isExistenceTestFunction(dyn_cast<FunctionDecl>(ref->getDecl()));
    }

    // Whether a call goes through a pointer (a variable, a table of them) that may hold a test of whether a name is
    // there.
    bool callsAnExistenceTestThrough(const CallExpr* call)
    {
        const Expr* through = !call->getDirectCallee() ? call->getCallee() : nullptr;
        // A callable the system holds (a std::function, a member or a global of the unit), called: what it was given.
        if (const auto* op = dyn_cast<CXXOperatorCallExpr>(call); op && op->getOperator() == OO_Call
            && op->getNumArgs() > 0 && call->getDirectCallee()
            && m_sm.isInSystemHeader(call->getDirectCallee()->getLocation()))
            through = op->getArg(0);
        return through && reach("free-name", namesAnExistenceTest).of(through) == Yes;
    }

    // A test of whether a numbered name is there, in a loop that counts: itself, or a helper of the unit that tests
    // what it is given.
    void looped(const Stmt* loop, const Expr* condition)
    {
        if (holdsAt("free-name", loop)) {
            std::set<const VarDecl*> counters;
            countersIn(loop, counters);
            if (!counters.empty() && asksForANumberedName(loop, counters))
                hit("free-name", loop);
        }
        if (condition && holdsAt("test-clock", loop) && reach("test-clock", readsTheClock).of(condition) == Yes)
            hit("test-clock", loop);
    }

    static unsigned argumentShift(const CallExpr* call, const FunctionDecl* f)
    {
        return isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(f) ? 1 : 0;
    }

    // Whether a loop's body leaves the loop (a break of its own, a return) from `s`.
    static bool leaves(const Stmt* s)
    {
        if (!s || isa<LambdaExpr>(s))
            return false;
        if (isa<ReturnStmt>(s) || isa<BreakStmt>(s) || isa<GotoStmt>(s))
            return true;
        for (const Stmt* child : s->children())
            if (child && !isa<ForStmt>(child) && !isa<WhileStmt>(child) && !isa<DoStmt>(child)
                && !isa<CXXForRangeStmt>(child) && !isa<SwitchStmt>(child) && leaves(child))
                return true;
        return false;
    }

    // What decides where a loop ends: its condition, and the condition of each `if` in it that leaves the loop.
    static void decidersIn(const Stmt* s, std::vector<const Stmt*>& out, bool top)
    {
        if (!s || isa<LambdaExpr>(s) || (!top && (isa<ForStmt>(s) || isa<WhileStmt>(s) || isa<DoStmt>(s))))
            return;
        if (const auto* branch = dyn_cast<IfStmt>(s); branch && (leaves(branch->getThen()) || leaves(branch->getElse()))) {
            out.push_back(branch->getCond());
            if (const Stmt* init = branch->getInit())
                out.push_back(init);
            if (const VarDecl* v = branch->getConditionVariable())
                out.push_back(v->getInit());
        }
        for (const Stmt* child : s->children())
            decidersIn(child, out, false);
    }

    // Whether a loop that counts asks whether a numbered name is there, and the answer decides where it ends: the
    // next free name, found by hand.
    bool asksForANumberedName(const Stmt* loop, const std::set<const VarDecl*>& counters)
    {
        std::vector<const Stmt*> deciders;
        if (const auto* f = dyn_cast<ForStmt>(loop))
            deciders.push_back(f->getCond());
        else if (const auto* w = dyn_cast<WhileStmt>(loop))
            deciders.push_back(w->getCond());
        else if (const auto* d = dyn_cast<DoStmt>(loop))
            deciders.push_back(d->getCond());
        decidersIn(loop, deciders, true);
        std::set<const Decl*> followed;
        for (const Stmt* s : deciders)
            if (asks(s, counters, followed))
                return true;
        return false;
    }

    bool asks(const Stmt* s, const std::set<const VarDecl*>& counters, std::set<const Decl*>& followed)
    {
        if (!s)
            return false;
        if (const auto* call = dyn_cast<CallExpr>(s)) {
            const FunctionDecl* f = call->getDirectCallee();
            if (isExistenceTest(call) || callsAnExistenceTestThrough(call)) {
                if (numbered(call, counters))
                    return true;
            } else if (f) {
                const unsigned shift = argumentShift(call, f);
                for (unsigned i = shift; i < call->getNumArgs(); ++i)
                    if ((saysCounter(call->getArg(i), counters) || numbered(call->getArg(i), counters))
                        && testsParameter(f, i - shift, 0))
                        return true;
            }
        }
        // An answer kept in a variable first.
        if (const auto* ref = dyn_cast<DeclRefExpr>(s))
            if (const auto* v = dyn_cast<VarDecl>(ref->getDecl()); v && v->isLocalVarDecl() && followed.insert(v).second)
                if (const auto it = m_index.values.find(v->getCanonicalDecl()); it != m_index.values.end())
                    for (const Expr* value : it->second)
                        if (asks(value, counters, followed))
                            return true;
        for (const Stmt* child : s->children())
            if (asks(child, counters, followed))
                return true;
        return false;
    }

    // Whether a helper of the unit asks whether what its parameter `at` names is there, itself or through the
    // helpers it hands it to.
    bool testsParameter(const FunctionDecl* f, unsigned at, int depth)
    {
        const FunctionDecl* definition = nullptr;
        const Stmt* body = f ? f->getBody(definition) : nullptr;
        if (!body || depth > 6 || at >= definition->getNumParams() || m_sm.isInSystemHeader(definition->getLocation())
            || isHomeOf("free-name", definition->getLocation()))
            return false;
        const auto key = std::make_pair(static_cast<const Decl*>(definition->getCanonicalDecl()), at);
        if (const auto it = m_tests.find(key); it != m_tests.end())
            return it->second;
        m_tests[key] = false; // while it is asked: a helper that calls itself
        const ParmVarDecl* parameter = definition->getParamDecl(at);
        Reach says(m_index, m_sm, Follow::Returns,
            [parameter](const Stmt* s) {
                const auto* ref = dyn_cast<DeclRefExpr>(s);
                return ref && ref->getDecl() == parameter;
            },
            [](SourceLocation) { return false; });
        bool tests = false;
        std::function<void(const Stmt*)> walk = [&](const Stmt* s) {
            if (!s || tests)
                return;
            if (const auto* call = dyn_cast<CallExpr>(s)) {
                const FunctionDecl* g = call->getDirectCallee();
                if (isExistenceTest(call) || callsAnExistenceTestThrough(call)) {
                    tests = says.of(call) == Yes;
                } else if (g) {
                    const unsigned shift = argumentShift(call, g);
                    for (unsigned i = shift; i < call->getNumArgs() && !tests; ++i)
                        tests = says.of(call->getArg(i)) == Yes && testsParameter(g, i - shift, depth + 1);
                }
            }
            for (const Stmt* child : s->children())
                walk(child);
        };
        walk(body);
        m_tests[key] = tests;
        return tests;
    }

    ASTContext& m_context;
    SourceManager& m_sm;
    const Index& m_index;
    std::string m_root;
    std::string m_build;
    std::string m_unitTree;
    std::vector<Hit>& m_hits;
    std::set<std::string> m_seen;
    std::unordered_map<unsigned, std::string> m_files;
    std::map<std::string, std::unique_ptr<Reach>> m_reach;
    std::map<const void*, Box> m_boxes;
    std::map<const void*, const void*> m_constructedAs;
    std::map<std::pair<const Decl*, unsigned>, bool> m_tests;
    std::vector<const Stmt*> m_around;
    std::map<const void*, Timer> m_timers;
};

class Consumer : public ASTConsumer {
public:
    Consumer(CompilerInstance& ci, const std::string& root, const std::string& build, const std::string& unitTree,
        std::vector<Hit>& hits)
        : m_ci(ci)
        , m_root(root)
        , m_build(build)
        , m_unitTree(unitTree)
        , m_hits(hits)
    {
    }

    bool shouldSkipFunctionBody(Decl* d) override { return m_ci.getSourceManager().isInSystemHeader(d->getLocation()); }

    bool HandleTopLevelDecl(DeclGroupRef group) override
    {
        SourceManager& sm = m_ci.getSourceManager();
        for (Decl* d : group)
            if (!sm.isInSystemHeader(d->getLocation()))
                m_decls.push_back(d);
        return true;
    }

    void HandleTranslationUnit(ASTContext& context) override
    {
        if (m_ci.getDiagnostics().hasErrorOccurred())
            return;
        Index index;
        for (Decl* d : m_decls)
            index.TraverseDecl(d);
        Reader reader(context, index, m_root, m_build, m_unitTree, m_hits);
        for (Decl* d : m_decls)
            reader.TraverseDecl(d);
        reader.finish();
    }

private:
    CompilerInstance& m_ci;
    std::string m_root;
    std::string m_build;
    std::string m_unitTree;
    std::vector<Hit>& m_hits;
    std::vector<Decl*> m_decls;
};

}

std::unique_ptr<ASTConsumer> rulesConsumer(CompilerInstance& ci, const std::string& root, const std::string& build,
    const std::string& unitTree, std::vector<Hit>& hits)
{
    return std::make_unique<Consumer>(ci, root, build, unitTree, hits);
}

}
