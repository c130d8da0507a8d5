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
    std::vector<std::string> trees; // the top folders it holds in
    std::string within; // a regular expression of the only files (relative to the checkout) it holds in, when set
    // What a unit must name for the rule to find anything in it, in its own text (its source and the headers of the
    // checkout it includes, however deep; comments and literals aside). `called`: one of the functions the rule
    // follows, named outside the rule's homes (a call names the function it calls, and what a home calls is the one
    // way); `seen`: for each group, one of the types it is about, named anywhere (an object of a type can come from a
    // function that a home declares). No code reaches these without naming them, itself or in a header of the
    // checkout: a unit that does not is not read for the rule. A name ending in "*" stands for every name it begins;
    // one beginning with "*", for every name it is a part of.
    std::vector<std::string> called;
    std::vector<std::vector<std::string>> seen;
    // Whether the rule's places are where a function it follows is named (a call, a member pointer): then a header's
    // names count for the one unit that reads the header for all (its own source, or the first that includes it).
    // A rule that follows a value into the helpers of a header needs every unit that includes one naming it.
    bool anchored = false;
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
// rule that holds there matches.
// Function bodies in system headers are not parsed: a way of Qt's or the system's own is what a rule names.
std::unique_ptr<clang::ASTConsumer> rulesConsumer(clang::CompilerInstance& ci, const std::string& root,
    const std::string& build, std::vector<Hit>& hits);

}
