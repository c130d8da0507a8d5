#pragma once

// The rules of docs/one-way.md that only what the compiler resolved can hold, read from one unit's syntax tree: each
// rule says what a second way does (a file opened with a mode that may write, a file stream built, names compared in
// changed case ...), not how it is spelled, and follows a value through the variables, fields, parameters, lambdas and
// helpers of the unit that carry it.
#include <memory>
#include <string>
#include <vector>

namespace clang {
class ASTConsumer;
class CompilerInstance;
}

namespace oneway {

struct Rule {
    const char* id; // the name its places are reported by
    const char* row; // the task, as docs/one-way.md names it
    std::vector<std::string> homes; // files, or folders ending in "/", relative to the checkout
    // The top folders it holds in: the program's rules in src, the tests' in tests, read in the units of those trees
    // only (what a test does with the program's code is the test's).
    std::vector<std::string> trees;
    std::string within; // a regular expression of the only files (relative to the checkout) it holds in, when set
    // What a unit must name for the rule to find anything in it, in the text of the files the compiler read for it
    // (every file of the checkout and the build that ninja recorded for its object, comments and literals aside, and
    // the macros of every header it read, named there, or made by pasting names together). `called`: one of the
    // functions the rule follows, used: called or named as a value, anywhere but where a declaration names what it
    // declares; a name written "::name" is a free function's, used unqualified or as std::name or ::name; one ending
    // in "*" stands for every name it begins, and one beginning with "!" is no function (a type of that beginning).
    // `seen`: for each group, one of the types or values it is about, written anywhere. No code reaches these
    // without naming them in a file the compiler reads, or through a macro: a unit that does not is not read for the
    // rule.
    std::vector<std::string> called;
    std::vector<std::vector<std::string>> seen;
    // Whether its places are only where a function it follows is named (a call, a member pointer), never reached
    // through a value: then only a use in a file it holds in counts, itself or through a macro named there.
    bool atTheName = false;
    // Whether it follows its functions only where they are called by name (a call through a pointer it does not
    // see): then only a call counts (name( or name<...>().
    bool onlyCalled = false;
};

const std::vector<Rule>& rules();

// The file (relative to the checkout) a file stands for: a plant of tests/planted-ast/src/x.cpp is held as src/x.cpp.
std::string heldAs(const std::string& file);
// Whether `file` (relative to the checkout, as the file it stands for) is one of the rule's homes.
bool isHome(const Rule& rule, const std::string& file);
// Whether `rule` holds in `file` (relative to the checkout): in its trees, outside its homes, within its files.
bool holdsIn(const Rule& rule, const std::string& file);

struct Hit {
    std::string rule; // its id
    std::string file; // relative to the checkout
    unsigned line = 0;
};

// A consumer that reads the declarations the unit itself parses (not a precompiled header's, not a system header's)
// and appends to `hits` every place, in a file of the checkout at `root` (not of its build folder `build`), where a
// rule that holds there, and in the unit's tree (`unitTree`, "src" or "tests"), matches.
// Function bodies in system headers are not parsed: a way of Qt's or the system's own is what a rule names.
std::unique_ptr<clang::ASTConsumer> rulesConsumer(clang::CompilerInstance& ci, const std::string& root,
    const std::string& build, const std::string& unitTree, std::vector<Hit>& hits);

}
