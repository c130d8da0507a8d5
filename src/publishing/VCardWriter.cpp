#include "publishing/VCardWriter.h"

#include "publishing/ContentLine.h"

namespace {
QString escapedList(const QStringList& values)
{
    QStringList out;
    for (const QString& v : values)
        out << ContentLine::escapedText(v);
    return out.join(QLatin1Char(','));
}
}

QByteArray VCardWriter::card(const Card& c)
{
    using ContentLine::escapedText;
    using ContentLine::folded;
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    // A URI, the value type UID takes in 4.0; contact programs match cards by it, and some refuse a card without.
    if (!c.uid.isEmpty())
        out += folded(QStringLiteral("UID:") + c.uid);
    out += folded(QStringLiteral("FN:") + escapedText(c.formattedName));
    // Family; given; additional; prefixes; suffixes.
    out += folded(QStringLiteral("N:%1;%2;%3;;")
                      .arg(escapedText(c.familyName), escapedText(c.givenName), escapedList(c.additionalNames)));
    if (!c.note.isEmpty())
        out += folded(QStringLiteral("NOTE:") + escapedText(c.note));
    if (!c.categories.isEmpty())
        out += folded(QStringLiteral("CATEGORIES:") + escapedList(c.categories));
    out += "END:VCARD\r\n";
    return out;
}

namespace {
// The line without its line end.
QByteArray chomped(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The value of the card's UID property (its lines unfolded), or empty.
QString uidOfCard(const QList<QByteArray>& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = chomped(lines[i]);
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon < 0 ? line.size() : colon).split(';').first().trimmed().toUpper();
        if (name != "UID" || colon < 0)
            continue;
        for (qsizetype j = i + 1; j < lines.size() && (lines[j].startsWith(' ') || lines[j].startsWith('\t')); ++j)
            line += chomped(lines[j]).mid(1);
        return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
    }
    return {};
}
}

QByteArray VCardWriter::withoutCards(const QByteArray& file, const QStringList& uids, int* removed)
{
    QList<QByteArray> lines;
    for (qsizetype start = 0; start < file.size();) {
        qsizetype end = file.indexOf('\n', start);
        end = end < 0 ? file.size() : end + 1;
        lines << file.mid(start, end - start);
        start = end;
    }
    QByteArray out;
    QList<QByteArray> card; // the lines of the card being read
    int dropped = 0;
    for (const QByteArray& line : lines) {
        const QByteArray bare = chomped(line).trimmed().toUpper();
        if (card.isEmpty() && bare != "BEGIN:VCARD") {
            out += line;
            continue;
        }
        card << line;
        if (bare != "END:VCARD")
            continue;
        const QString uid = uidOfCard(card);
        if (!uid.isEmpty() && uids.contains(uid))
            ++dropped;
        else
            for (const QByteArray& kept : card)
                out += kept;
        card.clear();
    }
    // A card the file leaves unended is kept as it stands.
    for (const QByteArray& kept : card)
        out += kept;
    if (removed)
        *removed = dropped;
    return out;
}
