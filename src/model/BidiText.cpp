#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/PersonSummary.h"

#include <algorithm>

namespace {
// The code point at `i` and its length in UTF-16 units.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

bool isRightToLeft(char32_t c)
{
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL;
}

// What may stand between two right-to-left words of one run.
bool joinsWords(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirWS:
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirCS:
    case QChar::DirNSM:
    case QChar::DirBN:
        return true;
    default:
        return c == '-' || c == '\'' || c == '"' || c == 0x05F3 || c == 0x05F4;
    }
}
}

bool BidiText::isControl(char16_t c)
{
    return isScopedControl(c) || c == 0x200E || c == 0x200F || c == 0x061C;
}

QString BidiText::withoutControls(const QString& text)
{
    QString out = text;
    out.removeIf([](QChar c) { return isControl(c.unicode()); });
    return out;
}

QString BidiText::withoutScopedControls(const QString& text)
{
    // Nearly every text has none, and goes back shared as it came: letters below the first of them are passed over
    // with one comparison each.
    const QChar* c = text.cbegin();
    while (c != text.cend() && c->unicode() < 0x202A)
        ++c;
    if (c == text.cend())
        return text;
    QString out = text;
    out.removeIf([](QChar c) { return isScopedControl(c.unicode()); });
    return out;
}

QList<std::pair<qsizetype, qsizetype>> BidiText::rightToLeftRuns(const QString& text)
{
    QList<std::pair<qsizetype, qsizetype>> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [c, length] = codePointAt(text, i);
        if (!isRightToLeft(c)) {
            i += length;
            continue;
        }
        const qsizetype from = i;
        qsizetype to = i + length;
        qsizetype j = to;
        while (j < text.size()) {
            const auto [next, nextLength] = codePointAt(text, j);
            if (isRightToLeft(next) || QChar::direction(next) == QChar::DirNSM) {
                j += nextLength;
                to = j;
            } else if (joinsWords(next)) {
                j += nextLength;
            } else {
                break;
            }
        }
        runs.append({from, to});
        i = to;
    }
    return runs;
}

QString BidiText::isolated(const QString& text)
{
    // Below Hebrew there is neither a right-to-left letter nor a direction control: most names, in lists of many,
    // go back as they came after one comparison per character.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0590; }))
        return text;
    // The text's own embeddings, overrides and isolates go, as every other output drops them: an override would
    // turn the rest of the name around, an isolate inside would close this one early.
    QString inner = withoutScopedControls(text);
    const bool marks = std::any_of(inner.cbegin(), inner.cend(), [](QChar c) { return isControl(c.unicode()); });
    // Each right-to-left run on its own as well, so that "Thomas + <Hebrew> + -2+3" keeps its "-2+3".
    const QList<std::pair<qsizetype, qsizetype>> runs = rightToLeftRuns(inner);
    if (!marks && runs.isEmpty())
        return inner;
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        inner.insert(run->second, QChar(kPopDirectionalIsolate));
        inner.insert(run->first, QChar(kFirstStrongIsolate));
    }
    return QChar(kFirstStrongIsolate) + inner + QChar(kPopDirectionalIsolate);
}

QString BidiText::shownName(const QString& name)
{
    QString out = isolated(name);
    if (out.isEmpty() || out.front() != QChar(kFirstStrongIsolate))
        return out;
    return QChar(kLeftToRightMark) + out + QChar(kLeftToRightMark);
}

QString BidiText::shownName(const QString& text, qsizetype nameLength)
{
    const qsizetype length = std::clamp<qsizetype>(nameLength, 0, text.size());
    // As isolated(): most names, in lists of many, go back as they came, without a copy.
    if (std::all_of(text.cbegin(), text.cbegin() + length, [](QChar c) { return c.unicode() < 0x0590; }))
        return text;
    return shownName(text.left(length)) + text.mid(length);
}

QString BidiText::shownNameAtEnd(const QString& text, const QString& nameWithYears, qsizetype nameLength)
{
    if (nameWithYears.isEmpty() || !text.endsWith(nameWithYears))
        return text;
    return text.chopped(nameWithYears.size()) + shownName(nameWithYears, nameLength);
}

QString BidiText::shownChange(const QString& from, const QString& to)
{
    return QStringLiteral("%1 -> %2").arg(shownName(from), shownName(to));
}

QString BidiText::shownNameOf(const FTPerson* person)
{
    return person ? shownName(person->name()) : QString();
}

QString BidiText::shownNameWithYears(const FTPerson* person)
{
    return person ? shownName(person->nameWithBirthAndDeathYears(), person->name().size()) : QString();
}

QString BidiText::shownNameWithIdAndYears(const FTPerson* person)
{
    if (!person)
        return {};
    const QString text = person->nameWithIdBirthAndDeathYears();
    const qsizetype id = text.indexOf(QLatin1String("] ")) + 2;
    return text.left(id) + shownName(text.mid(id), person->name().size());
}

QString BidiText::shownDescriptionOf(const FTPerson* person, int options)
{
    return person ? PersonSummary::text(person, options, [](const QString& name) { return shownName(name); })
                  : QString();
}

QString BidiText::shownAttributedDescriptionOf(const FTPerson* person, int options)
{
    return person ? PersonSummary::richText(person, options, [](const QString& name) { return shownName(name); })
                  : QString();
}

QString BidiText::shownOwnerNameOf(const FTEvent* event)
{
    if (!event)
        return {};
    const bool couples = event->type() == FTEvent::MarriageEvent || event->type() == FTEvent::OtherMarriageEvent;
    const FTSpouseRel* couple = couples ? event->spouseRel() : nullptr;
    const QList<FTPerson*> partners = couple ? couple->partners() : QList<FTPerson*>();
    if (partners.size() != 2)
        return couples ? event->ownerName() : shownName(event->ownerName());
    // The man first, as FTEvent::ownerName() puts them.
    const FTPerson* first = couple->husband() ? couple->husband() : partners[0];
    return QStringLiteral("%1 +. %2").arg(shownNameOf(first), shownNameOf(couple->partnerOf(first)));
}
