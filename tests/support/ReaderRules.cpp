#include "ReaderRules.h"

#include "WindowTexts.h"

#include <QAbstractItemView>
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

QStringList faultsIn(const QString& text, Place place)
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
}
