#include "UnitText.h"

#include <llvm/ADT/StringExtras.h>

#include <algorithm>
#include <functional>

namespace unittext {

namespace {

struct Token {
    enum Kind { Name, Number, Literal, Punct } kind;
    llvm::StringRef text;
};

// The tokens of a text as the preprocessor sees them, comments aside and each literal one token.
std::vector<Token> tokensOf(llvm::StringRef text)
{
    std::vector<Token> out;
    size_t i = 0;
    const size_t n = text.size();
    const auto isStart = [](char c) { return llvm::isAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; };
    const auto isPart = [](char c) { return llvm::isAlnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; };
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            // A comment runs to the end of the line, and past it where the line ends with a backslash.
            while (i < n && text[i] != '\n')
                i += (text[i] == '\\' && i + 1 < n) ? 2 : 1;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            i = i == llvm::StringRef::npos ? n : i + 2;
        } else if (c == '\\' && i + 1 < n && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
            i += 2;
        } else if (isStart(c)) {
            const size_t from = i;
            while (i < n && isPart(text[i]))
                ++i;
            const llvm::StringRef word = text.substr(from, i - from);
            // A prefix of a literal (R"(...)", u8"...", L'x') is no name.
            if (i < n && (text[i] == '"' || text[i] == '\'')
                && (word == "R" || word == "u8" || word == "u" || word == "U" || word == "L" || word == "u8R"
                    || word == "uR" || word == "UR" || word == "LR")) {
                const size_t begun = from;
                if (word.endswith("R") && text[i] == '"') {
                    const size_t open = text.find('(', i);
                    if (open == llvm::StringRef::npos) {
                        i = n;
                    } else {
                        const std::string close = ")" + text.substr(i + 1, open - i - 1).str() + "\"";
                        i = text.find(close, open);
                        i = i == llvm::StringRef::npos ? n : i + close.size();
                    }
                } else {
                    const char quote = text[i++];
                    while (i < n && text[i] != quote && text[i] != '\n')
                        i += text[i] == '\\' ? 2 : 1;
                    ++i;
                }
                out.push_back({Token::Literal, text.substr(begun, std::min(i, n) - begun)});
            } else {
                out.push_back({Token::Name, word});
            }
        } else if (llvm::isDigit(c) || (c == '.' && i + 1 < n && llvm::isDigit(text[i + 1]))) {
            // A number as the preprocessor reads it: digits, letters, dots, a digit separator and an exponent's sign.
            const size_t from = i;
            while (i < n
                && (isPart(text[i]) || text[i] == '.' || (text[i] == '\'' && i + 1 < n && isPart(text[i + 1]))
                    || ((text[i] == '+' || text[i] == '-') && llvm::StringRef("eEpP").contains(text[i - 1]))))
                ++i;
            out.push_back({Token::Number, text.substr(from, i - from)});
        } else if (c == '"' || c == '\'') {
            const size_t from = i++;
            while (i < n && text[i] != c && text[i] != '\n')
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            out.push_back({Token::Literal, text.substr(from, std::min(i, n) - from)});
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else {
            size_t length = 1;
            static const char* const pairs[] = {"::", "->", "&&", "##", "||", "<<", ">>", "==", "!=", "<=", ">=", "++", "--"};
            for (const char* p : pairs)
                if (text.substr(i).startswith(p))
                    length = 2;
            out.push_back({Token::Punct, text.substr(i, length)});
            i += length;
        }
    }
    return out;
}

// Words before which a name is in an expression, not declared: `return open(...)`.
bool isExpressionWord(llvm::StringRef w)
{
    static const std::set<std::string, std::less<>> words {"return", "else", "do", "throw", "case", "co_return",
        "co_yield", "co_await", "new", "delete", "sizeof", "alignof", "typeid", "not", "and", "or", "xor", "bitand",
        "bitor", "compl", "not_eq", "and_eq", "or_eq", "xor_eq", "goto", "default", "decltype", "noexcept", "if", "while",
        "for", "switch", "catch", "static_assert", "requires", "operator"};
    return words.count(w) > 0;
}

// The name a #define line defines, its parameters and its text.
bool defineOf(llvm::StringRef rest, std::string& name, Macro& m)
{
    rest = rest.ltrim(" \t");
    size_t end = 0;
    while (end < rest.size() && (llvm::isAlnum(rest[end]) || rest[end] == '_'))
        ++end;
    if (end == 0)
        return false;
    name = rest.substr(0, end).str();
    rest = rest.substr(end);
    if (rest.startswith("(")) {
        m.function = true;
        const size_t close = rest.find(')');
        if (close == llvm::StringRef::npos)
            return false;
        llvm::SmallVector<llvm::StringRef, 8> params;
        rest.substr(1, close - 1).split(params, ',', -1, false);
        for (llvm::StringRef p : params) {
            p = p.trim();
            if (!p.empty())
                m.params.push_back(p == "..." ? std::string("__VA_ARGS__") : p.str());
        }
        rest = rest.substr(close + 1);
    }
    m.body = rest.trim().str();
    return true;
}

}

std::vector<std::pair<unsigned, std::string>> logicalLines(llvm::StringRef text)
{
    std::vector<std::pair<unsigned, std::string>> out;
    unsigned line = 1;
    std::string current;
    unsigned begun = 1;
    size_t i = 0;
    while (i <= text.size()) {
        const size_t end = std::min(text.find('\n', i), text.size());
        llvm::StringRef piece = text.substr(i, end - i);
        if (piece.endswith("\r"))
            piece = piece.drop_back();
        if (current.empty())
            begun = line;
        if (piece.endswith("\\")) {
            current += piece.drop_back().str();
            current += ' ';
        } else {
            current += piece.str();
            out.emplace_back(begun, current);
            current.clear();
        }
        ++line;
        i = end + 1;
    }
    if (!current.empty())
        out.emplace_back(begun, current);
    return out;
}

bool directive(llvm::StringRef line, llvm::StringRef& name, llvm::StringRef& rest)
{
    line = line.ltrim(" \t");
    if (!line.consume_front("#"))
        return false;
    line = line.ltrim(" \t");
    size_t end = 0;
    while (end < line.size() && (llvm::isAlnum(line[end]) || line[end] == '_'))
        ++end;
    name = line.substr(0, end);
    rest = line.substr(end);
    return true;
}

std::string tokensSaid(llvm::StringRef text)
{
    std::string out;
    for (const Token& t : tokensOf(text))
        out += (out.empty() ? "" : " ") + t.text.str();
    return out;
}

namespace {

// Calls `each(name, rest)` for every directive of a text (#define, #if ...), lines joined where they end with a backslash.
template <typename Each> void directivesIn(llvm::StringRef text, Each each)
{
    if (!text.contains("#"))
        return;
    for (const auto& [line, logical] : logicalLines(text)) {
        llvm::StringRef name;
        llvm::StringRef rest;
        if (directive(logical, name, rest))
            each(name, rest);
    }
}

}

void definesIn(llvm::StringRef text, Macros& out)
{
    directivesIn(text, [&](llvm::StringRef name, llvm::StringRef rest) {
        std::string defined;
        Macro m;
        if (name == "define" && defineOf(rest, defined, m))
            out[defined].push_back(std::move(m));
    });
}

std::set<std::string> namesTestedIn(llvm::StringRef text)
{
    std::set<std::string> out;
    directivesIn(text, [&](llvm::StringRef name, llvm::StringRef rest) {
        if (name.startswith("if") || name.startswith("elif"))
            for (const Token& t : tokensOf(rest))
                if (t.kind == Token::Name && t.text != "defined")
                    out.insert(t.text.str());
    });
    return out;
}

std::set<std::string> namesSetIn(llvm::StringRef text)
{
    std::set<std::string> out;
    directivesIn(text, [&](llvm::StringRef name, llvm::StringRef rest) {
        const std::vector<Token> tokens = name == "define" || name == "undef" ? tokensOf(rest) : std::vector<Token>();
        if (!tokens.empty() && tokens.front().kind == Token::Name)
            out.insert(tokens.front().text.str());
    });
    return out;
}

// ---- Followed names ----

namespace {

// Words of the language that name no class, written among a template's arguments (`QList<int>`).
bool namesNoClass(llvm::StringRef w)
{
    static const std::set<std::string, std::less<>> words {"int", "bool", "char", "char8_t", "char16_t", "char32_t",
        "wchar_t", "short", "long", "signed", "unsigned", "float", "double", "void", "auto", "const", "volatile",
        "typename", "class", "struct", "true", "false", "nullptr", "sizeof", "noexcept"};
    return words.count(w) > 0;
}

// The names a stretch of tokens may give a class by: every name not qualifying another (`ns::` aside) nor a word of
// the language.
void classNamesIn(const std::vector<Token>& tokens, size_t from, size_t to, std::set<std::string>& out)
{
    for (size_t k = from; k < to; ++k)
        if (tokens[k].kind == Token::Name && !namesNoClass(tokens[k].text) && tokens[k].text != "public"
            && tokens[k].text != "protected" && tokens[k].text != "private" && tokens[k].text != "virtual"
            && !(k + 1 < tokens.size() && tokens[k + 1].text == "::"))
            out.insert(tokens[k].text.str());
}

// The parameters of the template whose head ends just before `at` (`template <class View, class B = QWidget>`), each
// with the names its default gives; none where no head is there.
std::map<std::string, std::set<std::string>> templateParameters(const std::vector<Token>& tokens, size_t at)
{
    std::map<std::string, std::set<std::string>> params;
    if (at == 0 || tokens[at - 1].text != ">")
        return params;
    size_t open = at - 1;
    for (int depth = 0;; --open) {
        const llvm::StringRef t = tokens[open].text;
        depth += t == ">" ? 1 : t == ">>" ? 2 : t == "<" ? -1 : 0;
        if (depth <= 0 || open == 0)
            break;
    }
    if (tokens[open].text != "<" || open == 0 || tokens[open - 1].text != "template")
        return params;
    // Each parameter up to a comma outside brackets: its name is the last before its default.
    size_t begin = open + 1;
    int depth = 0;
    for (size_t k = open + 1; k < at; ++k) {
        const llvm::StringRef t = tokens[k].text;
        const bool ends = k + 1 == at || (depth == 0 && t == ",");
        if (t == "<" || t == "(" || t == "[" || t == "{")
            ++depth;
        else if (t == ">" || t == ")" || t == "]" || t == "}")
            --depth;
        else if (t == ">>")
            depth -= 2;
        if (!ends)
            continue;
        const size_t end = k; // the comma, or the head's closing `>`
        size_t equals = end;
        int inner = 0;
        for (size_t j = begin; j < end; ++j) {
            const llvm::StringRef u = tokens[j].text;
            inner += (u == "<" || u == "(") ? 1 : (u == ">" || u == ")") ? -1 : 0;
            if (inner == 0 && u == "=") {
                equals = j;
                break;
            }
        }
        llvm::StringRef name;
        for (size_t j = begin; j < equals; ++j)
            if (tokens[j].kind == Token::Name && !namesNoClass(tokens[j].text) && tokens[j].text != "template")
                name = tokens[j].text;
        if (!name.empty()) {
            std::set<std::string>& given = params[name.str()];
            if (equals < end)
                classNamesIn(tokens, equals + 1, end, given);
        }
        begin = k + 1;
    }
    return params;
}

}

Classes classesDefinedIn(llvm::StringRef text)
{
    Classes out;
    if (!text.contains("class") && !text.contains("struct"))
        return out;
    const std::vector<Token> tokens = tokensOf(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Name || (tokens[i].text != "class" && tokens[i].text != "struct")
            || (i > 0 && tokens[i - 1].text == "enum"))
            continue;
        // class EXPORT_MACRO [[attribute]] alignas(8) Name<Args> final : Base {
        llvm::StringRef name;
        size_t j = i + 1;
        for (; j < tokens.size(); ++j) {
            const Token& t = tokens[j];
            if (t.kind == Token::Name && t.text != "final") {
                name = t.text;
            } else if (t.text == "[" || t.text == "(" || (t.text == "<" && !name.empty())) {
                // An attribute, a macro's arguments, or the arguments of a specialisation (`Name<int>`).
                const llvm::StringRef open = t.text;
                const llvm::StringRef close = open == "[" ? "]" : open == "(" ? ")" : ">";
                int depth = 0;
                for (; j < tokens.size(); ++j) {
                    if (tokens[j].text == open)
                        ++depth;
                    else if (tokens[j].text == close)
                        --depth;
                    else if (open == "<" && tokens[j].text == ">>")
                        depth -= 2;
                    if (depth <= 0)
                        break;
                }
            } else if (t.text != "::" && t.kind != Token::Name) {
                break;
            }
        }
        if (name.empty() || j >= tokens.size() || (tokens[j].text != "{" && tokens[j].text != ":"))
            continue;
        std::set<std::string>& bases = out[name.str()];
        if (tokens[j].text == ":") {
            // public Base, private ns::Other<T>: each base by its last name (Other), and every class its template
            // arguments name (a base that derives from an argument: `CellEditingView<QTableView>`). A parameter of
            // the class's own template is no base of its own: a class made of it derives from the argument given,
            // which that class's text names, or from the parameter's default.
            const size_t from = j + 1;
            while (++j < tokens.size() && tokens[j].text != "{" && tokens[j].text != ";")
                continue;
            std::set<std::string> named;
            classNamesIn(tokens, from, j, named);
            const auto params = templateParameters(tokens, i);
            // A base named within a parameter (`T::Base`) may be any class.
            for (size_t k = from; k + 1 < j; ++k)
                if (tokens[k + 1].text == "::" && params.count(tokens[k].text.str()))
                    bases.insert(kDependentBase);
            for (const std::string& n : named) {
                const auto param = params.find(n);
                if (param == params.end()) {
                    bases.insert(n);
                } else {
                    bases.insert(kParameterBase);
                    bases.insert(param->second.begin(), param->second.end());
                }
            }
        }
    }
    return out;
}

Followed::Followed(const std::vector<std::string>& patterns)
{
    for (std::string p : patterns) {
        if (const size_t at = p.find('@'); at != std::string::npos) {
            llvm::SmallVector<llvm::StringRef, 4> classes;
            llvm::StringRef(p).substr(at + 1).split(classes, '|', -1, false);
            p = p.substr(0, at);
            for (llvm::StringRef c : classes)
                m_classes[p].push_back(c.str());
        }
        if (p.rfind("::", 0) == 0) {
            m_whole.insert(p.substr(2));
            m_free.insert(p.substr(2));
        } else if (p.rfind("!", 0) == 0) {
            m_excluded.insert(p.substr(1));
        } else if (!p.empty() && p.back() == '*') {
            m_beginnings.push_back(p.substr(0, p.size() - 1));
        } else {
            m_whole.insert(p);
        }
    }
}

bool Followed::matches(llvm::StringRef name) const
{
    if (m_whole.count(name))
        return true;
    if (m_excluded.count(name))
        return false;
    return std::any_of(m_beginnings.begin(), m_beginnings.end(), [&](const std::string& b) { return name.startswith(b); });
}

bool Followed::isFree(llvm::StringRef name) const { return m_free.count(name) > 0; }

const std::vector<std::string>* Followed::classesOf(llvm::StringRef name) const
{
    const auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : &it->second;
}

bool Followed::mayBegin(llvm::StringRef part) const
{
    for (const std::string& w : m_whole)
        if (llvm::StringRef(w).startswith(part))
            return true;
    for (const std::string& b : m_beginnings)
        if (llvm::StringRef(b).startswith(part) || part.startswith(b))
            return true;
    return false;
}

// ---- One file's names ----

bool isHappenedLiteral(llvm::StringRef literal)
{
    literal = literal.drop_while([](char c) { return c != '"' && c != '\''; }); // its prefix (u8, u, U, L)
    return literal == "\"Y\"" || literal == "\"y\"" || literal == "'Y'" || literal == "'y'";
}

namespace {
// Whether the name at `i` has its address taken (`&f`, `&Class::f`, `&std::f`): a member or function pointer, through
// which it is called elsewhere, as good as a call for a rule that follows only calls.
bool addressed(const std::vector<Token>& tokens, size_t i)
{
    size_t k = i;
    while (k >= 2 && tokens[k - 1].text == "::" && tokens[k - 2].kind == Token::Name)
        k -= 2;
    if (k >= 1 && tokens[k - 1].text == "::")
        k -= 1;
    if (k < 1 || tokens[k - 1].text != "&")
        return false;
    if (k < 2)
        return true;
    const Token& before = tokens[k - 2];
    // A binary & follows an operand: a name that is no keyword, a number, a literal, a closing bracket.
    if (before.kind == Token::Name)
        return isExpressionWord(before.text);
    return before.kind == Token::Punct && before.text != ")" && before.text != "]";
}
}

namespace {
// Whether the type whose last name is at `k` begins a declaration, so that `Type* name(` declares a function rather
// than multiplies: before the type (and what qualifies it) a statement or a class's access label ends, or a word
// stands that only a declaration begins with.
bool beginsADeclaration(const std::vector<Token>& tokens, size_t k)
{
    while (k >= 1 && tokens[k - 1].text == "::")
        k -= k >= 2 && tokens[k - 2].kind == Token::Name ? 2 : 1;
    if (k == 0)
        return true;
    static const std::set<std::string, std::less<>> words { "const", "volatile", "static", "inline", "virtual",
        "constexpr", "consteval", "explicit", "friend", "extern", "typename" };
    static const std::set<std::string, std::less<>> access { "public", "protected", "private", "slots", "signals",
        "Q_SLOTS", "Q_SIGNALS" };
    const llvm::StringRef t = tokens[k - 1].text;
    return words.count(t) || t == ";" || t == "{" || t == "}"
        || (t == ":" && k >= 2 && access.count(tokens[k - 2].text));
}

// Whether the comma at `k` parts the declarators of one declaration (`Date birth, death;`): before it names (their
// pointer marks aside) parted by commas, back to a type that begins a declaration.
bool partsDeclarators(const std::vector<Token>& tokens, size_t k)
{
    while (k >= 2 && tokens[k].text == "," && tokens[k - 1].kind == Token::Name) {
        size_t j = k - 1;
        while (j >= 1 && (tokens[j - 1].text == "*" || tokens[j - 1].text == "&"))
            --j;
        if (j >= 1 && tokens[j - 1].text == ",") {
            k = j - 1;
            continue;
        }
        return j >= 1 && tokens[j - 1].kind == Token::Name && !isExpressionWord(tokens[j - 1].text)
            && beginsADeclaration(tokens, j - 1);
    }
    return false;
}
}

Names namesIn(llvm::StringRef text, const Followed& followed)
{
    Names names;
    const std::vector<Token> tokens = tokensOf(text);
    const auto at = [&](size_t i) -> const Token* { return i < tokens.size() ? &tokens[i] : nullptr; };
    const auto is = [&](size_t i, llvm::StringRef t) { return i < tokens.size() && tokens[i].text == t; };
    const auto typeish = [&](const Token* t) {
        return t && t->kind == Token::Name && !isExpressionWord(t->text);
    };
    // The braces open, each whether it is an enum's: an enumerator written there is declared, not used.
    std::vector<bool> braces;
    bool enumComing = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Punct && t.text == "##")
            names.pastes = true;
        if (t.kind == Token::Name && t.text == "enum")
            enumComing = true;
        else if (t.kind == Token::Punct && t.text == "{") {
            braces.push_back(enumComing);
            enumComing = false;
        } else if (t.kind == Token::Punct && (t.text == "}" || t.text == ";" || t.text == "(" || t.text == ")")) {
            if (t.text == "}" && !braces.empty())
                braces.pop_back();
            enumComing = false;
        }
        // The one literal a rule looks for: the stored date of an event known to have happened.
        if (t.kind == Token::Literal && isHappenedLiteral(t.text))
            names.all.insert(kHappenedLiteral);
        if (t.kind != Token::Name)
            continue;
        names.all.insert(t.text.str());
        if (!followed.matches(t.text))
            continue;
        // A timer's shot with no delay waits for nothing: the rule that follows it holds only a delay.
        if (t.text == "singleShot" && is(i + 1, "(") && at(i + 2) && at(i + 2)->text == "0" && is(i + 3, ","))
            continue;
        const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
        const Token* before = i > 1 ? &tokens[i - 2] : nullptr;
        const Token* next = at(i + 1);
        const bool member = prev && (prev->text == "." || prev->text == "->");
        const bool qualified = prev && prev->text == "::";
        bool declared = false;
        const Token* declarer = nullptr; // the name just before it, by which it is declared
        if (!braces.empty() && braces.back() && prev && (prev->text == "{" || prev->text == ",")) {
            declared = true; // an enumerator
        } else if (!member && !qualified && next) {
            const bool pointer = prev && (prev->text == "*" || prev->text == "&" || prev->text == "&&")
                && (typeish(before)
                    || (before && (before->text == ">" || before->text == "*" || before->text == "&" || before->text == "&&")));
            if (next->text == "("
                && (typeish(prev) || (pointer && typeish(before) && beginsADeclaration(tokens, i - 2)))) {
                // A function declared (`bool open(`, `FTEvent* death(` where a declaration begins), or a variable
                // made (`QFile open(path)`).
                declared = true;
                declarer = typeish(prev) ? prev : before;
            } else if (next->kind == Token::Punct
                && (next->text == ")" || next->text == "," || next->text == ";" || next->text == "="
                    || next->text == "[" || next->text == "{" || next->text == "}" || next->text == ":")
                && (typeish(prev) || pointer || (prev && prev->text == "," && partsDeclarators(tokens, i - 1)))) {
                declared = true; // a variable, field or parameter of that name (`QWidget* now)`)
                declarer = typeish(prev) ? prev : (typeish(before) ? before : nullptr);
            }
        }
        if (declared) {
            names.declaredAfter[t.text.str()].insert(declarer ? declarer->text.str() : std::string());
            continue;
        }
        const std::string way = member ? std::string(".")
            : !qualified                 ? std::string()
            : before && before->kind == Token::Name ? before->text.str()
                                                    : "::";
        names.used[t.text.str()].insert(way);
        if ((next && (next->text == "(" || next->text == "<")) || addressed(tokens, i))
            names.calls[t.text.str()].insert(way);
    }
    names.classes = classesDefinedIn(text);
    return names;
}

// ---- Conditions that ask the compiler ----

std::vector<AskingGroup> askingGroups(llvm::StringRef text)
{
    struct Open {
        unsigned line;
        size_t from; // the group's first logical line
        std::set<std::string> asked;
    };
    const auto lines = logicalLines(text);
    std::vector<Open> open;
    std::vector<AskingGroup> groups;
    const auto compilersOwn = [](llvm::StringRef rest) {
        std::set<std::string> asked;
        for (const Token& t : tokensOf(rest))
            if (t.kind == Token::Name && t.text != "defined")
                asked.insert(t.text.str());
        return asked;
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        llvm::StringRef name;
        llvm::StringRef rest;
        if (!directive(lines[k].second, name, rest))
            continue;
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            open.push_back({lines[k].first, k, compilersOwn(rest)});
        } else if ((name == "elif" || name == "elifdef" || name == "elifndef") && !open.empty()) {
            for (const std::string& a : compilersOwn(rest))
                open.back().asked.insert(a);
        } else if (name == "endif" && !open.empty()) {
            const Open group = open.back();
            open.pop_back();
            if (group.asked.empty())
                continue;
            std::string body;
            for (size_t j = group.from + 1; j < k; ++j)
                body += lines[j].second + "\n";
            AskingGroup g {group.line, group.asked, {}, false};
            for (const Token& t : tokensOf(body)) {
                if (t.kind == Token::Name)
                    g.names.insert(t.text.str());
                g.pastes = g.pastes || t.text == "##";
            }
            groups.push_back(std::move(g));
        }
    }
    return groups;
}

// ---- What macros can say and make ----

// What a pasted operand can be: some of a set of spellings, digits (a line number), or anything.
struct Expansion::Values {
    bool anything = false;
    bool digits = false;
    std::set<std::string> spellings;
    void add(const Values& v)
    {
        anything = anything || v.anything;
        digits = digits || v.digits;
        spellings.insert(v.spellings.begin(), v.spellings.end());
    }
};

Expansion::Expansion(const Macros& macros, const std::set<std::string>& written, const Followed& followed)
    : m_macros(macros)
    , m_written(written)
    , m_followed(followed)
{
}

bool Expansion::endsAsExpression(const std::string& name) const
{
    const auto it = m_macros.find(name);
    if (it == m_macros.end())
        return false;
    for (const Macro& m : it->second) {
        if (m.function)
            continue; // written with its arguments: what follows them is after a parenthesis
        const std::vector<Token> tokens = tokensOf(m.body);
        if (tokens.empty() || tokens.back().kind != Token::Name || isExpressionWord(tokens.back().text))
            return true;
    }
    return false;
}

namespace {

// The arguments of each call of `callee` in a macro's text; false where the text names it otherwise (passes it on as a
// name, so that it is called with what the text cannot tell).
bool callsIn(const std::vector<Token>& tokens, llvm::StringRef callee, std::vector<std::vector<std::vector<Token>>>& calls)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Name || tokens[i].text != callee)
            continue;
        if (i + 1 >= tokens.size() || tokens[i + 1].text != "(")
            return false;
        std::vector<std::vector<Token>> args(1);
        int depth = 0;
        size_t j = i + 2;
        for (; j < tokens.size(); ++j) {
            const llvm::StringRef t = tokens[j].text;
            if (t == "(") {
                ++depth;
            } else if (t == ")") {
                if (depth == 0)
                    break;
                --depth;
            } else if (t == "," && depth == 0) {
                args.emplace_back();
                continue;
            }
            args.back().push_back(tokens[j]);
        }
        if (j >= tokens.size())
            return false; // its arguments run past the text: given where the text cannot tell
        calls.push_back(std::move(args));
        i = j;
    }
    return true;
}

bool isCounterName(llvm::StringRef t) { return t == "__LINE__" || t == "__COUNTER__"; }

}

Expansion::Values Expansion::operand(const std::string& macro, size_t param, int depth, const std::set<std::string>& reached) const
{
    Values out;
    // Called from the unit's own text, or too deep to follow: its argument can be anything written there.
    if (depth > 6 || m_written.count(macro)) {
        out.anything = true;
        return out;
    }
    for (const std::string& caller : reached) {
        const auto defs = m_macros.find(caller);
        if (defs == m_macros.end())
            continue;
        for (const Macro& m : defs->second) {
            const std::vector<Token> tokens = tokensOf(m.body);
            std::vector<std::vector<std::vector<Token>>> calls;
            if (!callsIn(tokens, macro, calls)) {
                out.anything = true;
                return out;
            }
            for (const auto& args : calls) {
                const std::vector<Token> none;
                const std::vector<Token>& arg = param < args.size() ? args[param] : none; // one left out is empty
                if (arg.empty()) {
                    out.spellings.insert(std::string());
                } else if (arg.size() > 1 || arg.front().text == "__VA_ARGS__") {
                    out.anything = true;
                } else if (const auto p = std::find(m.params.begin(), m.params.end(), arg.front().text.str());
                           p != m.params.end()) {
                    // The caller's own parameter, expanded before it is passed on: a line number is digits, another
                    // macro's text anything.
                    const Values given = operand(caller, size_t(p - m.params.begin()), depth + 1, reached);
                    out.anything = out.anything || given.anything;
                    out.digits = out.digits || given.digits;
                    for (const std::string& s : given.spellings) {
                        if (isCounterName(s))
                            out.digits = true;
                        else if (m_macros.count(s))
                            out.anything = true;
                        else
                            out.spellings.insert(s);
                    }
                } else {
                    // Written in the caller's text and pasted as written.
                    out.spellings.insert(arg.front().text.str());
                }
                if (out.anything)
                    return out;
            }
        }
    }
    return out;
}

bool Expansion::canMake(llvm::StringRef text, const std::vector<Values>& operands, size_t at, bool beginning) const
{
    if (at == operands.size())
        return text.empty();
    if (text.empty() && beginning)
        return true; // what follows may be anything
    const Values& v = operands[at];
    if (v.anything) {
        if (beginning)
            return true;
        for (size_t split = 0; split <= text.size(); ++split)
            if (canMake(text.substr(split), operands, at + 1, beginning))
                return true;
        return false;
    }
    for (const std::string& s : v.spellings) {
        if (text.startswith(s) && canMake(text.substr(s.size()), operands, at + 1, beginning))
            return true;
        if (beginning && llvm::StringRef(s).startswith(text))
            return true;
    }
    if (v.digits)
        for (size_t split = 1; split <= text.size() && llvm::isDigit(text[split - 1]); ++split)
            if (canMake(text.substr(split), operands, at + 1, beginning))
                return true;
    return false;
}

Expansion::Said Expansion::said(const std::set<std::string>& named) const
{
    Said out;
    std::set<std::string> reached;
    std::vector<std::string> todo;
    const auto reach = [&](const std::string& name) {
        if (m_macros.count(name) && reached.insert(name).second)
            todo.push_back(name);
    };
    for (const std::string& n : named)
        reach(n);
    // Until no pasting makes a macro not reached yet: what a pasted operand can be depends on every macro reached that
    // passes it.
    size_t before = 0;
    do {
        while (!todo.empty()) {
            const std::string name = todo.back();
            todo.pop_back();
            for (const Macro& m : m_macros.at(name))
                for (const Token& t : tokensOf(m.body))
                    if (t.kind == Token::Name) {
                        if (m_followed.matches(t.text))
                            out.names.insert(t.text.str());
                        reach(t.text.str());
                    }
        }
        before = reached.size();
        const std::set<std::string> now = reached;
        for (const std::string& name : now) {
            for (const Macro& m : m_macros.at(name)) {
                const std::vector<Token> tokens = tokensOf(m.body);
                // Each chain a ## b ## c, from its first operand.
                for (size_t first = 0; first + 2 < tokens.size(); ++first) {
                    if (tokens[first + 1].text != "##" || (first >= 1 && tokens[first - 1].text == "##"))
                        continue;
                    std::vector<Values> operands;
                    bool makesAName = true;
                    for (size_t k = first; k < tokens.size(); k += 2) {
                        const Token& op = tokens[k];
                        Values v;
                        if (op.kind == Token::Number) {
                            v.spellings.insert(op.text.str());
                        } else if (op.kind != Token::Name) {
                            makesAName = false; // `, ## __VA_ARGS__`: no name is made
                        } else if (op.text == "__VA_ARGS__") {
                            v.anything = true;
                        } else if (const auto p = std::find(m.params.begin(), m.params.end(), op.text.str());
                                   p != m.params.end()) {
                            v = operand(name, size_t(p - m.params.begin()), 0, now);
                        } else {
                            v.spellings.insert(op.text.str());
                        }
                        operands.push_back(v);
                        if (k + 1 >= tokens.size() || tokens[k + 1].text != "##")
                            break;
                    }
                    if (!makesAName)
                        continue;
                    if (std::all_of(operands.begin(), operands.end(), [](const Values& v) { return v.anything; })) {
                        out.anything = true;
                        return out;
                    }
                    for (const std::string& w : m_followed.whole())
                        if (canMake(w, operands, 0, false))
                            out.names.insert(w);
                    for (const std::string& b : m_followed.beginnings())
                        if (canMake(b, operands, 0, true))
                            out.names.insert(b);
                    for (const auto& [macro, defs] : m_macros)
                        if (!reached.count(macro) && canMake(macro, operands, 0, false))
                            reach(macro);
                }
            }
        }
    } while (!todo.empty() || reached.size() != before);
    return out;
}
}

