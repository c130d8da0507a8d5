#include "ReaderRules.h"

#include "WindowTexts.h"

#include "platform/Localizer.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QWidget>

#include <algorithm>
#include <map>

namespace ReaderRules {
namespace {
// The page of a tab widget (or the window) a widget is on: a count and its list stand on one.
const QWidget* scopeOf(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return p;
    return window;
}

// The marks that may stand between a word and a name: the name's isolation (BidiText), or a table's cell border in
// a report's text.
const QString kMarks = QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]*");

// `name` as a pattern, matched in any case (a report writes family names in capitals) and with any blanks between
// its words (a no-break space too).
QString namePattern(const QString& name)
{
    QStringList words;
    for (const QString& w : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << QRegularExpression::escape(w);
    return words.join(QStringLiteral("[\\s\\x{00A0}]+"));
}

// A pattern matched in any case, made once: the sweep holds every text it reads to the same few.
QRegularExpression anyCase(const QString& pattern)
{
    static QHash<QString, QRegularExpression> made;
    auto it = made.find(pattern);
    if (it == made.end())
        it = made.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    return *it;
}

bool holds(const QString& text, const QString& name)
{
    return anyCase(QStringLiteral("(?<![\\p{L}])") + namePattern(name) + QStringLiteral("(?![\\p{L}])")).match(text).hasMatch();
}

// A place with a part left empty: two commas with nothing between, or a comma where a place begins (after a label's
// colon, a bracket, "at" or "in", and at a cell's start). A text painted in pieces may begin with a comma that parts
// it from the piece before.
QStringList emptyPlaceParts(const QString& text, bool cell)
{
    static const QRegularExpression empty(QStringLiteral(
        R"([^\s,]?[^\n,]{0,20},[ \t\x{00A0}]*,[^\n]{0,20}|(?:[:(]|\b(?:at|in))[ \t]*,[ \t]*\p{L}[^\n,]{0,20})"));
    static const QRegularExpression atStart(QStringLiteral(R"(^\s*,[ \t]*\p{L}[^\n,]{0,20})"));
    QStringList out;
    for (auto it = empty.globalMatch(text); it.hasNext();)
        out << it.next().captured(0).trimmed();
    if (cell)
        if (const QRegularExpressionMatch m = atStart.match(text); m.hasMatch())
            out << m.captured(0).trimmed();
    return out;
}

// The words of one sex that name a person: a relative, a partner, a title.
const QString kSexWords = QStringLiteral(
    "husband|wife|widow|widower|father|mother|son|daughter|brother|sister|grandfather|grandmother|grandson|"
    "granddaughter|uncle|aunt|nephew|niece|stepfather|stepmother|stepson|stepdaughter|mr|mrs|miss");

// Where `text` names the person `name`, of unknown sex, by a word of one sex: the word just before the name ("Father:
// Sam", "her mother Sam", a table's "Husband" cell and its name), or the person's sex said after it ("Sam, who is
// Female", "Sam (Male)"). "Husband of Sam" names another.
QStringList sexWordsFor(const QString& text, const QString& name)
{
    QStringList out;
    // (Most texts do not name the person at all.)
    if (!text.contains(name.section(QLatin1Char(' '), -1), Qt::CaseInsensitive))
        return out;
    const QString n = namePattern(name);
    const QString male = LocalizedString(QStringLiteral("Male")), female = LocalizedString(QStringLiteral("Female"));
    const QRegularExpression before
        = anyCase(QStringLiteral("\\b(?:%1)\\b[ \\t:]*%2%3(?![\\p{L}])").arg(kSexWords, kMarks, n));
    const QRegularExpression after = anyCase(QStringLiteral("(?<![\\p{L}])%1%2(?:,?\\s+who\\s+is\\s+|\\s*\\(\\s*)(?:%3|%4)\\b")
                                                  .arg(n, kMarks, QRegularExpression::escape(male), QRegularExpression::escape(female)));
    for (const QRegularExpression* re : {&before, &after})
        for (auto it = re->globalMatch(text); it.hasNext();)
            out << it.next().captured(0).simplified();
    return out;
}

// Whether `said`, a text that says there is no blood relationship to someone, says it of `person`'s relative by a
// link of unknown kind: the relative named after the words.
QString unrelatedByUnknownKind(const QString& said, const QString& person, const Family& family)
{
    static const QString none = LocalizedString(QStringLiteral("NoConsanguinity"));
    const qsizetype at = said.indexOf(none, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const QString to = said.mid(at + none.size());
    for (const auto& [parent, child] : family.unknownKind)
        if ((holds(person, child) && holds(to, parent)) || (holds(person, parent) && holds(to, child)))
            return holds(person, child) ? child : parent;
    return {};
}
}

namespace {
// ---- The kinds of relatives -------------------------------------------------------------------------------------

enum class Relation { Child, Parent, Sibling, Any };
constexpr int kHalf = -1;

// A relative as a text names them: by a word of a relation and a kind, in a list (under a heading, in a row, after
// "Word:") or only in a sentence ("birth of foster daughter Mae").
struct Said {
    QString name; // as the family has it
    Relation relation;
    int kind;
    bool listed;
    QString words; // the words, as written
};

// A relation and its kind, as the program's vocabulary words them: "Foster Daughter", "Step Children", "Sister by
// Adoption", "Parents (kind unknown)", "Half Brother", "Adoptive Parents".
const QString kRelation = QStringLiteral(
    R"((?:\b(step|foster|adopted|adoptive|half)\s+)?\b(sons?|daughters?|child|children|fathers?|mothers?|parents?|)"
    R"(brothers?|sisters?|siblings?)\b(?:\s+(by\s+adoption|\(kind unknown\)|\(not related\)))?)");
// The kind alone beside a name, as a menu, a chart's box or an outline says it.
const QString kMark = QStringLiteral(R"(\((adopted|step|foster|kind unknown|not related)\))");

int kindOfWords(const QString& before, const QString& after)
{
    const QString a = after.toLower();
    if (a.contains(QLatin1String("kind unknown")))
        return 0;
    if (a.contains(QLatin1String("not related")))
        return 4096;
    if (a.contains(QLatin1String("adoption")))
        return 8;
    const QString b = before.toLower();
    return b == QLatin1String("step") ? 2
        : b == QLatin1String("foster") ? 4
        : b.startsWith(QLatin1String("adopt")) ? 8
        : b == QLatin1String("half") ? kHalf
                                     : 1;
}

Relation relationOf(const QString& noun, bool* plural)
{
    const QString n = noun.toLower();
    *plural = n.endsWith(QLatin1Char('s')) || n == QLatin1String("children");
    if (n.startsWith(QLatin1String("son")) || n.startsWith(QLatin1String("daughter")) || n.startsWith(QLatin1String("child")))
        return Relation::Child;
    if (n.startsWith(QLatin1String("father")) || n.startsWith(QLatin1String("mother")) || n.startsWith(QLatin1String("parent")))
        return Relation::Parent;
    return Relation::Sibling;
}

QString kindName(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("natural");
    case 2: return QStringLiteral("step");
    case 4: return QStringLiteral("foster");
    case 8: return QStringLiteral("adoptive");
    case 0: return QStringLiteral("unknown");
    case 4096: return QStringLiteral("not related");
    default: return QStringLiteral("half");
    }
}

// The text as its reader reads it: without direction marks, and a web page without its tags.
QString readable(QString text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    text.remove(marks);
    // A calendar or a contact card as its application shows it: its folded lines joined, its escapes read.
    static const QRegularExpression card(QStringLiteral("^\\x{FEFF}?BEGIN:V(?:CALENDAR|CARD)"));
    if (card.match(text).hasMatch()) {
        static const QRegularExpression folded(QStringLiteral("\\r?\\n[ \\t]"));
        text.remove(folded);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\N"), QLatin1String("\n"));
        text.replace(QLatin1String("\\,"), QLatin1String(",")).replace(QLatin1String("\\;"), QLatin1String(";"));
    }
    if (text.contains(QLatin1String("</"))) {
        // A tag within a line (a link, an isolated name) parts nothing; the others part lines.
        static const QRegularExpression inLine(
            QStringLiteral("</?(?:a|bdi|b|i|em|strong|span|font)\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        text.replace(inLine, QString());
        text.replace(tags, QStringLiteral("\n"));
        text.replace(QLatin1String("&nbsp;"), QLatin1String(" ")).replace(QLatin1String("&#39;"), QLatin1String("'"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    return text;
}

// The names of the family a kind rule reads, each with its pattern.
QStringList peopleOf(const Family& family)
{
    QStringList people;
    for (const QList<Family::Tie>* ties : { &family.links, &family.siblings })
        for (const Family::Tie& t : *ties)
            people << t.of << t.to;
    people.removeDuplicates();
    return people;
}

struct NameAt {
    qsizetype start;
    qsizetype end;
    QString name;
};

// Where the family's people are named in `text`, in order.
QList<NameAt> namesIn(const QString& text, const QStringList& people)
{
    QList<NameAt> out;
    for (const QString& name : people) {
        // (As the text is read: without the direction marks a name may hold.)
        const QString shown = readable(name);
        if (!text.contains(shown.section(QLatin1Char(' '), -1), Qt::CaseInsensitive))
            continue;
        const QRegularExpression re
            = anyCase(QStringLiteral("(?<![\\p{L}])") + namePattern(shown) + QStringLiteral("(?![\\p{L}])"));
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out << NameAt { m.capturedStart(), m.capturedEnd(), name };
        }
    }
    std::sort(out.begin(), out.end(), [](const NameAt& a, const NameAt& b) { return a.start < b.start; });
    return out;
}

const NameAt* nameStartingAt(const QList<NameAt>& names, qsizetype at)
{
    for (const NameAt& n : names)
        if (n.start == at)
            return &n;
    return nullptr;
}

// The length of what follows at `at` when it matches `pattern` there; -1 when it does not.
qsizetype matchedAt(const QString& text, qsizetype at, const QString& pattern, QRegularExpressionMatch* match = nullptr)
{
    const QRegularExpressionMatch m = anyCase(pattern).match(text, at, QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return -1;
    if (match)
        *match = m;
    return m.capturedLength();
}

// What the text says of each relative it names by a relation's word, and how many people it names only by a word
// that stands for a person hidden ("Living person"). With `rows`, the text is a row of a table: its word and its
// name are one entry of a list.
QList<Said> relativesSaid(const QString& text, const QStringList& people, int* hidden, bool rows = false)
{
    QList<Said> said;
    const QList<NameAt> names = namesIn(text, people);
    if (names.isEmpty())
        return said;
    // The words that stand for a person the output hides.
    QStringList hiddenList;
    for (const char* key : { "IsAliveOrRecentlyDead", "IsAlive", "RecentlyDead" })
        hiddenList << QRegularExpression::escape(LocalizedString(QLatin1String(key)));
    const QString hiddenWords = hiddenList.join(QLatin1Char('|'));
    const QString years = QStringLiteral(R"([ \t]*\([^()\n]*\d[^()\n]*\))");
    const QString relationInBrackets = QStringLiteral(R"([ \t]*\(\s*)") + kRelation + QStringLiteral(R"(\s*\))");
    // After a name: its years, then a relation ("(Sister (kind unknown))") or a kind ("(adopted)") in brackets.
    const auto afterName = [&](const NameAt& n, bool inList, Relation listed, int listedKind, const QString& heading) {
        qsizetype at = n.end;
        if (const qsizetype y = matchedAt(text, at, years); y >= 0)
            at += y;
        QRegularExpressionMatch m;
        if (const qsizetype r = matchedAt(text, at, relationInBrackets, &m); r >= 0) {
            bool plural = false;
            said << Said { n.name, relationOf(m.captured(2), &plural), kindOfWords(m.captured(1), m.captured(3)), true,
                m.captured(0).trimmed() };
            return at + r;
        }
        if (const qsizetype k = matchedAt(text, at, QStringLiteral("[ \\t]*") + kMark, &m); k >= 0) {
            said << Said { n.name, Relation::Any, kindOfWords(m.captured(1), m.captured(1)), false, m.captured(0).trimmed() };
            return at + k;
        }
        if (inList)
            said << Said { n.name, listed, listedKind, true, heading };
        return at;
    };
    for (const NameAt& n : names)
        afterName(n, false, Relation::Any, 0, {});
    // A relation's word and the name after it: "Foster Daughter: Mae", "birth of son Kit", a heading and its list.
    static const QRegularExpression relation = anyCase(kRelation);
    for (auto it = relation.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QRegularExpressionMatch gap;
        qsizetype at = m.capturedEnd();
        at += std::max<qsizetype>(0, matchedAt(text, at, QStringLiteral(R"((?:[ \t]*\(\d+\))?[ \t]*(:)?\s*)"), &gap));
        bool plural = false;
        const Relation r = relationOf(m.captured(2), &plural);
        const int kind = kindOfWords(m.captured(1), m.captured(3));
        const bool listed = !gap.captured(1).isEmpty() || gap.captured(0).contains(QLatin1Char('\n'));
        // One relative after a word ("Son: Kit", "birth of son Kit") is named, not listed: a log of changes or a
        // sentence names one relative, a list several under one heading.
        if (!plural || !listed) {
            if (const NameAt* n = nameStartingAt(names, at))
                said << Said { n->name, r, kind, rows && listed, m.captured(0) };
            continue;
        }
        // A list: names parted by commas or lines, each with its years and what it says of itself; a word that
        // stands for a hidden person holds a place in it.
        for (;;) {
            qsizetype end = -1;
            if (const NameAt* n = nameStartingAt(names, at))
                end = afterName(*n, true, r, kind, m.captured(0));
            else if (const qsizetype w = matchedAt(text, at, hiddenWords); w > 0)
                end = at + w;
            if (end < 0)
                break;
            const qsizetype sep = matchedAt(text, end, QStringLiteral(R"(\s*,\s*|\s*\n\s*)"));
            if (sep <= 0)
                break;
            at = end + sep;
        }
    }
    if (hidden)
        for (auto it = anyCase(hiddenWords).globalMatch(text); it.hasNext(); it.next())
            ++*hidden;
    return said;
}

// Each relative named by a word of a kind that is not their link's; then, where a list names some of a person's
// children or parents, each of that person's others the list leaves out, beyond the people it names only by a word
// that stands for them hidden: in a text, of the kinds the text names; in a table (`allKinds`), which lists the
// relatives of one person, of every kind.
QStringList kindFaults(const QList<Said>& said, const Family& family, bool allKinds, int hidden)
{
    QStringList out;
    const auto linked = [&](const QString& of, const QString& to, int kind) {
        return std::any_of(family.links.cbegin(), family.links.cend(), [&](const Family::Tie& t) {
            return (of.isEmpty() || t.of == of) && (to.isEmpty() || t.to == to) && t.kind == kind;
        });
    };
    QSet<QString> siblingsKnown;
    for (const Family::Tie& t : family.siblings)
        siblingsKnown << t.of << t.to;
    for (const Said& s : said) {
        bool right = true;
        switch (s.relation) {
        case Relation::Child: right = linked({}, s.name, s.kind); break;
        case Relation::Parent: right = linked(s.name, {}, s.kind); break;
        case Relation::Any: right = linked({}, s.name, s.kind) || linked(s.name, {}, s.kind); break;
        case Relation::Sibling:
            right = !siblingsKnown.contains(s.name)
                || std::any_of(family.siblings.cbegin(), family.siblings.cend(), [&](const Family::Tie& t) {
                       return (t.to == s.name || t.of == s.name)
                           && (t.kind == s.kind || (s.kind == 1 && t.kind == kHalf));
                   });
            break;
        }
        if (!right)
            out << QStringLiteral("%1 is named \"%2\", a word of a kind (%3) that is not their link's")
                       .arg(s.name, s.words.simplified(), kindName(s.kind));
    }
    // Lists that leave a relative out.
    if (allKinds) {
        // A table lists the relatives of one person: the one whom every child it lists is a child of, and every
        // parent a parent of, by the kind said. Where there is none (a path from one person to another, a chain),
        // it is no such list.
        QSet<QString> subjects;
        bool first = true;
        int rows = 0;
        for (const Said& s : said) {
            if (!s.listed || (s.relation != Relation::Child && s.relation != Relation::Parent))
                continue;
            ++rows;
            QSet<QString> whose;
            for (const Family::Tie& t : family.links)
                if (t.kind == s.kind && (s.relation == Relation::Child ? t.to : t.of) == s.name)
                    whose << (s.relation == Relation::Child ? t.of : t.to);
            subjects = first ? whose : subjects & whose;
            first = false;
        }
        // (One row alone is no list: a path of one step names one relative.)
        if (rows < 2 || subjects.isEmpty())
            return out;
        for (const Relation r : { Relation::Child, Relation::Parent }) {
            QSet<QString> listed;
            for (const Said& s : said)
                if (s.relation == r && s.listed)
                    listed << s.name;
            if (listed.isEmpty())
                continue;
            QStringList best;
            bool any = false;
            for (const QString& subject : std::as_const(subjects)) {
                QStringList left;
                for (const Family::Tie& t : family.links)
                    if ((r == Relation::Child ? t.of : t.to) == subject
                        && !listed.contains(r == Relation::Child ? t.to : t.of))
                        left << QStringLiteral("%1 (%2 %3 of %4)")
                                    .arg(r == Relation::Child ? t.to : t.of, kindName(t.kind),
                                        r == Relation::Child ? "child" : "parent", subject);
                if (!any || left.size() < best.size())
                    best = left;
                any = true;
            }
            if (best.size() > hidden)
                out << QStringLiteral("a list of %1 leaves out %2 (%3 named only as hidden)")
                           .arg(r == Relation::Child ? "children" : "parents", best.join(QStringLiteral(", ")))
                           .arg(hidden);
        }
        return out;
    }
    for (const Relation r : { Relation::Child, Relation::Parent }) {
        QSet<int> kinds;
        QSet<QString> listed;
        for (const Said& s : said)
            if (s.relation == r) {
                kinds << s.kind;
                if (s.listed)
                    listed << s.name;
            }
        QStringList missing;
        for (const Said& s : said) {
            if (s.relation != r || !s.listed)
                continue;
            // The people the list may be of: whoever the named relative is linked to by the kind said.
            QStringList best;
            bool anyCandidate = false;
            for (const Family::Tie& t : family.links) {
                if ((r == Relation::Child ? t.to : t.of) != s.name || t.kind != s.kind)
                    continue;
                anyCandidate = true;
                const QString whose = r == Relation::Child ? t.of : t.to;
                QStringList left;
                for (const Family::Tie& other : family.links) {
                    if ((r == Relation::Child ? other.of : other.to) != whose || !kinds.contains(other.kind))
                        continue;
                    const QString relative = r == Relation::Child ? other.to : other.of;
                    if (!listed.contains(relative))
                        left << QStringLiteral("%1 (%2 %3 of %4)")
                                    .arg(relative, kindName(other.kind), r == Relation::Child ? "child" : "parent", whose);
                }
                if (best.isEmpty() || left.size() < best.size())
                    best = left;
                if (left.isEmpty())
                    break;
            }
            if (anyCandidate)
                for (const QString& m : best)
                    if (!missing.contains(m))
                        missing << m;
        }
        if (missing.size() > hidden)
            out << QStringLiteral("a list of %1 leaves out %2 (%3 named only as hidden)")
                       .arg(r == Relation::Child ? "children" : "parents", missing.join(QStringLiteral(", ")))
                       .arg(hidden);
    }
    return out;
}
}

namespace {
// ---- A half sibling listed as a full one, a relative of two kinds ---------------------------------------------------

// Each half sibling a list of siblings names as a full one: bare under "Siblings", or a table's row "Sister". Whoever
// lists siblings says how each is one who shares not both natural parents, and a hidden one has nothing else to be
// told by. (A person who is a full sibling of another the family names may be either: left alone.)
QStringList halfSiblingsListedAsFull(const QList<Said>& said, const Family& family)
{
    QStringList out;
    for (const Said& s : said) {
        if (s.relation != Relation::Sibling || !s.listed || s.kind != 1)
            continue;
        bool half = false, full = false;
        for (const Family::Tie& t : family.siblings)
            if (t.of == s.name || t.to == s.name) {
                half = half || t.kind == kHalf;
                full = full || t.kind == 1;
            }
        if (half && !full)
            out << QStringLiteral("%1, a half sibling, is listed under \"%2\" as a full one")
                       .arg(s.name, s.words.simplified());
    }
    out.removeDuplicates();
    return out;
}

// A relative named by two kinds at once ("step or adoptive parent"), as a place for a relative not yet known would
// be: a link is of one kind, and the one it is has its word. A choice among kinds ("a step, adopted or foster
// father") names no relative.
QStringList twoKindsInOne(const QString& text)
{
    static const QString kind = QStringLiteral("(?:step|foster|adopted|adoptive|natural|half)");
    const QRegularExpression both = anyCase(QStringLiteral(R"((?<!,)(?<!,\s)\b%1\s+or\s+%1\s+)").arg(kind)
        + QStringLiteral(
            R"((?:parents?|fathers?|mothers?|child(?:ren)?|sons?|daughters?|brothers?|sisters?|siblings?)\b)"));
    QStringList out;
    for (auto it = both.globalMatch(text); it.hasNext();)
        out << it.next().captured(0).simplified();
    return out;
}
}

namespace {
// ---- A label with nothing after it, a death known but undated, a child's birth -----------------------------------

// Each label of `text` with nothing after it, as found: "Reference = " at its line's end, before the bracket of what
// it describes or before the semicolon that ends a part of a cell ("Date = ; Year = ;"), an event's "d." with
// nothing before its place or its line's end ("d.  at York"), and "aged" at a line's end. (A "Label: " at a line's end
// may head what the lines under it say.)
QStringList emptyLabels(const QString& text)
{
    static const QRegularExpression empty(QStringLiteral(
        R"((?m)[^\n=;]{0,20}\p{L}[ \t]*=[ \t]*(?:$|\(|;)|(?<![\p{L}\p{N}.])[bdm]\.(?:[ \t]*$|[ \t]{2,}(?:at|in)\b))"
        R"(|[^\n]{0,20}\baged[ \t]*$)"));
    QStringList out;
    for (auto it = empty.globalMatch(text); it.hasNext();)
        out << it.next().captured(0).simplified();
    return out;
}

// Where `text` writes the years of a person whose death is known but undated as a living person's are written: the
// death left open ("Sam Berg (1876 - )") or the birth alone ("Sam Berg\n b.1876").
QStringList undatedDeathsAsOpen(const QString& text, const QStringList& people)
{
    QStringList out;
    for (const QString& name : people) {
        if (!text.contains(name.section(QLatin1Char(' '), -1), Qt::CaseInsensitive))
            continue;
        // "(1876 - )", or "b.1876" with no death after it.
        const QRegularExpression open = anyCase(
            QStringLiteral(R"((?<![\p{L}])%1(?:[ \t\x{00A0}]*\([ \t]*\d*[ \t\x{00A0}]*[-\x{2013}][ \t\x{00A0}]*\))")
                .arg(namePattern(name))
            + QStringLiteral(R"(|\s*b\.\s?\d{3,4}\b(?![ \t\x{00A0}]*[-\x{2013}])))"));
        for (auto it = open.globalMatch(text); it.hasNext();)
            out << it.next().captured(0).simplified();
    }
    return out;
}

// Where a text names the births of some of the children it lists and not of another it lists whom the family knows
// to be born: "Step Children: Stella" above "Birth of daughter Ruth" and no "Birth of step daughter Stella".
QStringList birthsLeftOut(
    const QString& text, const QList<Said>& said, const QList<NameAt>& names, const Family& family)
{
    static const QRegularExpression birthOf
        = anyCase(QStringLiteral(R"(\bbirth\s+of\s+)") + kRelation + QStringLiteral(R"([ \t]*)"));
    QSet<QString> born;
    for (auto it = birthOf.globalMatch(text); it.hasNext();)
        if (const NameAt* n = nameStartingAt(names, it.next().capturedEnd()))
            born << n->name;
    QStringList out;
    if (born.isEmpty())
        return out;
    for (const Said& s : said)
        if (s.relation == Relation::Child && s.listed && family.born.contains(s.name) && !born.contains(s.name))
            out << QStringLiteral("%1 is listed as \"%2\", and their birth left out of events with the births of %3")
                       .arg(s.name, s.words.simplified(),
                           QStringList(born.cbegin(), born.cend()).join(QStringLiteral(", ")));
    out.removeDuplicates();
    return out;
}
}

QStringList markersAsDates(const QString& text)
{
    // "Y" as a word of its own: not a letter of a word or an initial with its point ("John Y. Smith"), nor a key
    // ("Ctrl+Y"), nor part of "Y/N" or "Y-DNA".
    static const QRegularExpression y(QStringLiteral(R"((?<![\p{L}\p{N}_'’+/\-.])Y(?![\p{L}\p{N}_'’/\-]|\.\s*\p{Lu}\p{Ll}))"));
    QStringList out;
    for (auto it = y.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype from = std::max<qsizetype>(0, m.capturedStart() - 12);
        out << text.mid(from, m.capturedEnd() + 12 - from).simplified();
    }
    return out;
}

// The direction marks of a cell that a reader would meet: an override or embedding, which turns the text after it
// around, and an isolate left open or closed without its opening. BidiText's own isolation of a name (held between
// left-to-right marks, its isolate closed) lays the cell out as it reads and is no fault.
QStringList directionMarks(const QString& text)
{
    QStringList out;
    int open = 0;
    const auto mark = [&](char16_t u) { out << QStringLiteral("U+%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper(); };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x202A && u <= 0x202E)
            mark(u);
        else if (u >= 0x2066 && u <= 0x2068)
            ++open;
        else if (u == 0x2069 && --open < 0) {
            mark(u);
            open = 0;
        }
    }
    if (open > 0)
        out << QStringLiteral("an isolate left open");
    out.removeDuplicates();
    return out;
}

QStringList faultsIn(const QString& text, Place place, const Family* family)
{
    QStringList out;
    if (place != Place::Gedcom)
        for (const QString& at : markersAsDates(text))
            out << "\"Y\" stands as a date: \"" + at + "\"";
    // "None" standing for a value: a cell of its own, or "(None)" where a value would stand. A choice may be called
    // so, and a sentence say that there is none ("Filters: None", "None" under a heading).
    static const QRegularExpression none(QStringLiteral(R"(\(\s*None\s*\))"));
    static const QRegularExpression wholeNone(QStringLiteral(R"(^\s*None\s*$)"));
    if ((place == Place::Text && none.match(text).hasMatch())
        || (place == Place::Cell && (none.match(text).hasMatch() || wholeNone.match(text).hasMatch())))
        out << "\"None\" stands as a value: \"" + text.left(120).simplified() + "\"";
    if (text.contains(QLatin1String("(null)")))
        out << "\"(null)\" stands as a value: \"" + text.left(120).simplified() + "\"";
    // Question marks alone stand for nothing a reader knows: a diagram's letter for a link's kind is that kind's
    // letter, never "??".
    static const QRegularExpression marksAlone(QStringLiteral(R"(^\s*\?{2,}\s*$)"));
    if ((place == Place::Text || place == Place::Cell) && marksAlone.match(text).hasMatch())
        out << "\"" + text.trimmed() + "\" stands as a value";
    if (place == Place::Cell)
        if (const QStringList marks = directionMarks(text); !marks.isEmpty())
            out << "a cell holds the direction mark " + marks.join(", ") + ": \"" + text.left(120) + "\"";
    // (A choice of places, in an editor, offers them as typed.)
    if (place == Place::Text || place == Place::Cell)
        for (const QString& at : emptyPlaceParts(text, place == Place::Cell))
            out << "a place shows an empty part: \"" + at + "\"";
    if (place == Place::Text || place == Place::Cell)
        for (const QString& at : emptyLabels(readable(text)))
            out << "a label has nothing after it: \"" + at + "\"";
    if (place == Place::Text || place == Place::Cell)
        for (const QString& at : twoKindsInOne(readable(text)))
            out << "a relative is named by two kinds at once: \"" + at + "\"";
    if (!family || place == Place::Gedcom)
        return out;
    if (!family->diedUndated.isEmpty() && (place == Place::Text || place == Place::Cell))
        for (const QString& at : undatedDeathsAsOpen(readable(text), family->diedUndated))
            out << "a death known but undated reads as a living person's years: \"" + at + "\"";
    if (!family->links.isEmpty() && (place == Place::Text || place == Place::Cell)) {
        const QString shown = readable(text);
        int hidden = 0;
        const QStringList people = peopleOf(*family);
        const QList<Said> said = relativesSaid(shown, people, &hidden);
        out << kindFaults(said, *family, false, hidden);
        out << halfSiblingsListedAsFull(said, *family);
        if (!family->born.isEmpty())
            out << birthsLeftOut(shown, said, namesIn(shown, people), *family);
    }
    for (const QString& name : family->unknownSex)
        for (const QString& at : sexWordsFor(text, name))
            out << name + ", of unknown sex, is named by a word of one sex: \"" + at + "\"";
    // A line says its person's relationship: the first of the family it names before the words.
    static const QString unrelated = LocalizedString(QStringLiteral("NoConsanguinity"));
    if (text.contains(unrelated, Qt::CaseInsensitive))
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const qsizetype at = line.indexOf(unrelated, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            if (const QString who = unrelatedByUnknownKind(line.mid(at), line.left(at), *family); !who.isEmpty())
                out << who + ", linked by a link of unknown kind, is said to have no blood relationship: \""
                        + line.simplified().left(160) + "\"";
        }
    return out;
}

QStringList countsThatContradict(QWidget* window)
{
    // "3 people", "2 pictures found", "Children (2)".
    static const QRegularExpression count(QStringLiteral(
        R"(^\s*(?:(\d+)\s+\p{L}+(?:\s+\p{L}+)?|\p{L}[\p{L} ]*\((\d+)\))\s*:?\s*$)"));
    std::map<const QWidget*, QList<const QAbstractItemView*>> lists;
    std::map<const QWidget*, QList<std::pair<QString, int>>> counts;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()
            && !qobject_cast<const QHeaderView*>(view))
            lists[scopeOf(w, window)] << view;
        else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QString text = WindowTexts::plainOf(label->text());
            // (A size counts no rows: "158 bytes", "640 pixels".)
            static const QRegularExpression size(QStringLiteral(R"(\b(?:bytes|[KMG][Bb]|pixels|px|dpi)\b)"));
            if (const QRegularExpressionMatch m = count.match(text); m.hasMatch() && !size.match(text).hasMatch()) {
                const QString n = !m.captured(1).isEmpty() ? m.captured(1) : m.captured(2);
                counts[scopeOf(w, window)] << std::pair {text, n.toInt()};
            }
        }
    }
    QStringList out;
    for (const auto& [scope, said] : counts) {
        const auto l = lists.find(scope);
        if (l == lists.end() || l->second.size() != 1)
            continue;
        // (A blank row parts the groups of a list: it counts nothing.)
        const QAbstractItemView* view = l->second.first();
        const QAbstractItemModel* model = view->model();
        int rows = 0;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
                if (!model->index(row, column, view->rootIndex()).data().toString().trimmed().isEmpty()) {
                    ++rows;
                    break;
                }
        for (const auto& [text, n] : said)
            if (n != rows)
                out << QStringLiteral("\"%1\": says %2, the list under it holds %3").arg(text.simplified()).arg(n).arg(rows);
    }
    return out;
}

QStringList linksThatContradict(QWidget* window, const Family& family)
{
    static const QString none = LocalizedString(QStringLiteral("NoConsanguinity"));
    QStringList said;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->window() == window && label->isVisibleTo(window))
            if (const QString text = WindowTexts::plainOf(label->text()); text.contains(none, Qt::CaseInsensitive))
                said << text;
    if (said.isEmpty())
        return {};
    // The person the window shows: the row chosen in its list.
    QStringList chosen;
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->model() || qobject_cast<const QHeaderView*>(view))
            continue;
        const QModelIndex current = view->currentIndex();
        if (!current.isValid())
            continue;
        QStringList cells;
        for (int column = 0; column < view->model()->columnCount(current.parent()); ++column)
            cells << current.siblingAtColumn(column).data().toString();
        chosen << cells.join(QLatin1Char(' '));
    }
    QStringList out;
    for (const QString& text : std::as_const(said))
        for (const QString& person : std::as_const(chosen))
            if (const QString who = unrelatedByUnknownKind(text, person, family); !who.isEmpty())
                out << "\"" + text.simplified() + "\": of " + who + ", linked by a link of unknown kind";
    return out;
}
}

namespace ReaderRules {
QStringList choicesThatContradict(QWidget* window, const Family& family)
{
    // The people the window names in its labels, in their order.
    QStringList named;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->window() == window && label->isVisibleTo(window))
            for (const NameAt& n : namesIn(readable(WindowTexts::plainOf(label->text())), peopleOf(family)))
                named << n.name;
    // The kind each choice names, and the one chosen.
    static const QRegularExpression relation = anyCase(kRelation);
    QList<int> offered;
    int chosen = -2; // none
    for (const QAbstractButton* choice : window->findChildren<QAbstractButton*>()) {
        if (choice->window() != window || !choice->isVisibleTo(window) || !choice->isCheckable()
            || !qobject_cast<const QRadioButton*>(choice))
            continue;
        const QString text = readable(choice->text());
        int kind = -2;
        if (text.contains(QLatin1String("not related"), Qt::CaseInsensitive))
            kind = 4096;
        else if (const QRegularExpressionMatch m = relation.match(text); m.hasMatch() && m.captured(2).size() > 0)
            kind = kindOfWords(m.captured(1), m.captured(3));
        if (kind == -2)
            continue;
        offered << kind;
        if (choice->isChecked())
            chosen = kind;
    }
    QStringList out;
    if (offered.size() < 2)
        return out;
    for (const Family::Tie& t : family.links)
        if (named.contains(t.of) && named.contains(t.to) && t.kind != chosen)
            out << QStringLiteral("%1 is the %2 child of %3, and the choice of their link's kind has %4 chosen")
                       .arg(t.to, kindName(t.kind), t.of, chosen == -2 ? QStringLiteral("none") : kindName(chosen));
    return out;
}

QStringList kindsThatContradict(QWidget* window, const Family& family)
{
    QStringList out;
    if (family.links.isEmpty())
        return out;
    const QStringList people = peopleOf(family);
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (view->window() != window || !view->isVisibleTo(window) || !view->model()
            || qobject_cast<const QHeaderView*>(view))
            continue;
        // Each row as its reader reads it, a relation's word in one cell and the name in another: the word first.
        const QAbstractItemModel* model = view->model();
        QList<Said> said;
        int hidden = 0;
        QList<QModelIndex> parents { view->rootIndex() };
        int rowsRead = 0;
        while (!parents.isEmpty() && rowsRead < 500) {
            const QModelIndex parent = parents.takeFirst();
            for (int row = 0; row < model->rowCount(parent) && rowsRead < 500; ++row, ++rowsRead) {
                QStringList words, others;
                static const QRegularExpression wholeRelation = anyCase(QStringLiteral("^\\s*") + kRelation + QStringLiteral("\\s*$"));
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QString cell = readable(model->index(row, column, parent).data().toString());
                    (wholeRelation.match(cell).hasMatch() ? words : others) << cell;
                }
                said << relativesSaid((words + others).join(QLatin1Char('\n')), people, &hidden, true);
                if (model->hasChildren(model->index(row, 0, parent)))
                    parents << model->index(row, 0, parent);
            }
        }
        for (const QString& f : kindFaults(said, family, true, hidden) + halfSiblingsListedAsFull(said, family))
            out << QStringLiteral("%1: %2").arg(view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : view->objectName(), f);
    }
    out.removeDuplicates();
    return out;
}
}
