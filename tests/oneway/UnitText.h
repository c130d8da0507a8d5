#pragma once

// What the files of a unit say, read as text without clang: the names they write and in what role (a function used,
// or only declared), their macros, and the names their macros and the system's can make. A superset of what the
// compiler reads of them: code under every condition, every macro's body, every name a pasting can make; the one-way
// check reads a unit with clang only where this can name what a rule is about.
#include <llvm/ADT/StringRef.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace unittext {

// A macro as a #define writes it.
struct Macro {
    bool function = false;
    std::vector<std::string> params;
    std::string body;
};

using Macros = std::map<std::string, std::vector<Macro>>;

// The logical lines of a text (a backslash at the end joins the next), with the line each begins on.
std::vector<std::pair<unsigned, std::string>> logicalLines(llvm::StringRef text);
// The directive of a logical line ("if", "define", ...) and what follows its name; false for a line of code.
bool directive(llvm::StringRef line, llvm::StringRef& name, llvm::StringRef& rest);
// A text's tokens, one blank between each (two texts that differ only in their blanks say the same).
std::string tokensSaid(llvm::StringRef text);
// The #define lines of a text, added to `out`.
void definesIn(llvm::StringRef text, Macros& out);
// The names a text's conditions test (#if, #ifdef, #ifndef, #elif); the names it defines or undefines.
std::set<std::string> namesTestedIn(llvm::StringRef text);
std::set<std::string> namesSetIn(llvm::StringRef text);

// The classes and structs a text defines (written with a body or a base, a specialisation's too), each with the
// classes it may derive from: its bases' names and those their template arguments name, a parameter of its own
// template standing for its default (a class made of it names the argument it gives).
using Classes = std::map<std::string, std::set<std::string>>;
Classes classesDefinedIn(llvm::StringRef text);
// Among a class's bases: one of them is its own template's parameter. Its members are no names of the template's own
// body, but are of a name qualified by the template's own (`Held::current()`), looked up once a class is made of it.
inline const std::string kParameterBase = "<parameter>"; // no name, and no blank: kept in a line of names
// Among a class's bases: one named within its own template's parameter (`T::Base`), which may be any class; like a
// parameter, no names of the template's own body.
inline const std::string kDependentBase = "<dependent>";

// The names the rules follow (OneWayRules.h, Rule::called): whole names, a free function's ("::name"), beginnings
// ("name*"), what a beginning leaves out ("!name"), and a member of one of some classes ("name@A|B").
class Followed {
public:
    explicit Followed(const std::vector<std::string>& patterns);
    bool matches(llvm::StringRef name) const;
    // Whether `name` counts only as a free function does (used unqualified, or as std::name or ::name).
    bool isFree(llvm::StringRef name) const;
    // The classes of which `name` is followed as a member, if only of those: it can be called or named only where one
    // of them is defined, in a file the compiler read.
    const std::vector<std::string>* classesOf(llvm::StringRef name) const;
    // Whether a name whose text begins `part` (and may go on) can be one of these.
    bool mayBegin(llvm::StringRef part) const;
    const std::set<std::string, std::less<>>& whole() const { return m_whole; }
    const std::vector<std::string>& beginnings() const { return m_beginnings; }

private:
    std::set<std::string, std::less<>> m_whole;
    std::set<std::string, std::less<>> m_free;
    std::set<std::string, std::less<>> m_excluded;
    std::vector<std::string> m_beginnings;
    std::map<std::string, std::vector<std::string>, std::less<>> m_classes;
};

// What one file says, comments and literals aside.
struct Names {
    std::set<std::string> all; // every name
    // Of the followed names, those used (anywhere but as what a declaration declares), each with the ways it is: "."
    // as a member of an object (x.name, p->name), "" unqualified, else by what qualifies it (X::name; "::" alone).
    std::map<std::string, std::set<std::string>> used;
    // Of those, the uses that call it (name( or name<...>() or take its address (&name, &Class::name).
    std::map<std::string, std::set<std::string>> calls;
    // A followed name written where a declaration names what it declares, and the names just before it there: should
    // one of them be a macro whose text ends as an expression does, it was a use.
    std::map<std::string, std::set<std::string>> declaredAfter;
    Classes classes; // the classes it defines
    bool pastes = false; // a `##`
};

Names namesIn(llvm::StringRef text, const Followed& followed);

// The literal "Y" (or "y", a text or a character), the date an event known to have happened stores: written among a
// file's names as this name, which no code can write, so that a rule can look for it as for a name.
inline const std::string kHappenedLiteral = "\"Y\"";
bool isHappenedLiteral(llvm::StringRef literal);

// A conditional group of a file (`#if ... #endif`) and the macros its conditions name: should the compiler define one
// otherwise than the check's clang (`__OPTIMIZE__`, `__clang__`, a macro a header defines by them, `__has_feature`),
// what the compiler compiles of it may not be what the check's clang reads.
struct AskingGroup {
    unsigned line = 0;
    std::set<std::string> asked; // the names its conditions say
    std::set<std::string> names; // every name the group says
    bool pastes = false;
};

std::vector<AskingGroup> askingGroups(llvm::StringRef text);

// The macros a unit may expand: from the names its files write, every macro they name, however deep, and every
// macro and name a pasting of theirs can make (what each pasted operand can be is followed through the macros that
// pass it; an operand given by the unit's own text can be anything).
class Expansion {
public:
    Expansion(const Macros& macros, const std::set<std::string>& written, const Followed& followed);
    // The followed names the macros named in `named` can say or make, and whether one can make any name at all.
    struct Said {
        std::set<std::string> names;
        bool anything = false;
    };
    Said said(const std::set<std::string>& named) const;
    // Whether a macro's text ends as an expression may go on (not with a name that may be a type's), so that a name
    // written after it may be used, not declared.
    bool endsAsExpression(const std::string& name) const;

private:
    struct Values; // what a pasted operand can be
    Values operand(const std::string& macro, size_t param, int depth, const std::set<std::string>& reached) const;
    bool canMake(llvm::StringRef text, const std::vector<Values>& operands, size_t at, bool beginning) const;

    const Macros& m_macros;
    const std::set<std::string>& m_written;
    const Followed& m_followed;
};

}
