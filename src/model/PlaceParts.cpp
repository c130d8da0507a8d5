#include "model/PlaceParts.h"

#include "model/FTEvent.h"

#include <QList>
#include <QStringView>

namespace {

// The part without blanks at its ends, and doubled blanks inside made single.
QString tidyPart(QStringView part)
{
    QString out;
    out.reserve(part.size());
    for (QChar c : part.trimmed())
        if (c != u' ' || !out.endsWith(u' '))
            out += c;
    return out;
}

} // namespace

bool PlaceParts::hasEmptyPart(const QString& place)
{
    if (!place.contains(u','))
        return false;
    for (QStringView part : QStringView(place).split(u','))
        if (part.trimmed().isEmpty())
            return true;
    return false;
}

QString PlaceParts::inPositions(const QString& place)
{
    QString out;
    bool anything = false;
    bool first = true;
    for (QStringView part : QStringView(place).split(u',')) {
        const QString tidy = tidyPart(part);
        if (!first)
            out += tidy.isEmpty() ? QStringLiteral(",") : QStringLiteral(", ");
        first = false;
        out += tidy;
        anything = anything || !tidy.isEmpty();
    }
    return anything ? out : QString();
}

QString PlaceParts::shown(const QString& place)
{
    if (!hasEmptyPart(place))
        return place;
    QString out;
    for (QStringView part : QStringView(place).split(u',')) {
        const QStringView text = part.trimmed();
        if (text.isEmpty())
            continue;
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += text;
    }
    return out;
}

QString PlaceParts::shownOf(const FTEvent* event)
{
    return event ? shown(event->place()) : QString();
}

namespace {
void collapseBlanks(QString& s)
{
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
}

// True when cleanPlaceName would give `place` back unchanged: no comma or blank at either end, every comma followed
// by one blank, no blank before a comma, no doubled blank, and no full stop to drop. An import cleans every place
// of a file, and most are clean already.
bool placeNeedsNoCleaning(const QString& place, bool importRunning)
{
    const qsizetype n = place.size();
    if (n == 0)
        return true;
    const QChar* c = place.constData();
    if (c[0] == u',' || c[0] == u' ' || c[n - 1] == u',' || c[n - 1] == u' ')
        return false;
    bool stop = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] == u',') {
            if (c[i + 1] != u' ' || c[i - 1] == u' ')
                return false;
        } else if (c[i] == u' ') {
            if (c[i + 1] == u' ')
                return false;
        } else if (c[i] == u'.' || c[i] == u'@') {
            stop = true; // conservative: a place with an "@" keeps its stops, but the full path decides that
        }
    }
    return importRunning || !stop;
}
}

QString PlaceParts::cleanPlaceName(const QString& place, bool importRunning)
{
    if (placeNeedsNoCleaning(place, importRunning))
        return place;
    QString s = place;
    while (s.startsWith(','))
        s.remove(0, 1);
    while (s.contains(QStringLiteral(" ,")) || s.contains(QStringLiteral(",,"))) {
        s.replace(QStringLiteral(" ,"), QStringLiteral(","));
        s.replace(QStringLiteral(",,"), QStringLiteral(","));
    }
    if (!importRunning && !s.contains('@'))
        s.remove('.');
    s.replace(QStringLiteral(","), QStringLiteral(", "));
    collapseBlanks(s);
    auto edge = [](QChar c) { return c == ' ' || c == ','; };
    while (!s.isEmpty() && edge(s.back()))
        s.chop(1);
    while (!s.isEmpty() && edge(s.front()))
        s.remove(0, 1);
    return s;
}
