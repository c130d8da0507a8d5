#include "ReaderRules.h"

#include "WindowTexts.h"

#include "platform/Localizer.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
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
    if (place == Place::Cell)
        if (const QStringList marks = directionMarks(text); !marks.isEmpty())
            out << "a cell holds the direction mark " + marks.join(", ") + ": \"" + text.left(120) + "\"";
    // (A choice of places, in an editor, offers them as typed.)
    if (place == Place::Text || place == Place::Cell)
        for (const QString& at : emptyPlaceParts(text, place == Place::Cell))
            out << "a place shows an empty part: \"" + at + "\"";
    if (!family || place == Place::Gedcom)
        return out;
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
            if (const QRegularExpressionMatch m = count.match(text); m.hasMatch()) {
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
