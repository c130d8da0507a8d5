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
