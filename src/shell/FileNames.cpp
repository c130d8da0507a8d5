#include "shell/FileNames.h"

#include "model/BidiText.h"

QString FileNames::safeFileName(const QString& text, const QString& fallback, int maxBytes)
{
    QString name = text;
    // Direction controls (U+202E and its kind) go too: one would turn the rest of the name around in a file list
    // ("Eve<U+202E>gpj.exe" shows as "Eve exe.jpg").
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || BidiText::isControl(c.unicode()); });
    name = replaceForwardSlashInString(name).simplified();
    qsizetype lead = 0;
    while (lead < name.size() && (name[lead] == QLatin1Char('.') || name[lead].isSpace()))
        ++lead;
    name.remove(0, lead);
    if (name.toUtf8().size() > maxBytes) {
        // Cut by whole characters: a surrogate pair stays together.
        qsizetype bytes = 0, end = 0;
        while (end < name.size()) {
            const qsizetype step = name[end].isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
            const qsizetype size = name.mid(end, step).toUtf8().size();
            if (bytes + size > maxBytes)
                break;
            bytes += size;
            end += step;
        }
        name.truncate(end);
        name = name.trimmed();
    }
    return name.isEmpty() ? fallback : name;
}

QString FileNames::replaceForwardSlashInString(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        if (c == QLatin1Char('/'))
            c = QLatin1Char('|');
        else if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return s;
}
