#include "platform/Counted.h"

#include "platform/Localizer.h"

bool Counted::isOne(qint64 count)
{
    return count == 1 || count == -1;
}

QString Counted::form(qint64 count, const QString& forms)
{
    const qsizetype bar = forms.indexOf(QLatin1Char('|'));
    QString chosen = forms;
    if (bar >= 0)
        chosen = isOne(count) ? forms.left(bar) : forms.mid(bar + 1);
    // Only %1 is the number; the other places are the caller's. A text that does not show the number (its noun alone,
    // "picture|pictures") is answered as it stands.
    return chosen.contains(QLatin1String("%1")) ? chosen.arg(count) : chosen;
}

QString Counted::text(qint64 count, const QString& key)
{
    return form(count, LocalizedString(key));
}

QString Counted::text(qint64 count, const char* key)
{
    return text(count, QString::fromLatin1(key));
}

QString Counted::timeToText(int seconds)
{
    const int m = seconds / 60;
    const int s = seconds % 60;
    QString out;
    if (m != 0)
        out = QStringLiteral("%1 %2 ").arg(Counted::text(m, "minutes"), LocalizedString("ConjunctiveAnd"));
    return out + Counted::text(s, "seconds");
}
