#include "gedcom/GedcomDate.h"

#include "model/Dates.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

const char* const kEnglishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kGedcomMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The word that stands where a day-first date has its day: the first of three words unless it is a qualifier, the
// second of four. Empty when the date has no day's place.
QString dayWordOf(const QString& text)
{
    QStringList words;
    QString word;
    for (QChar c : text.toUpper() + u' ') {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (words.size() == 3 && !Dates::qualifierWords().contains(words[0]))
        return words[0];
    if (words.size() == 4)
        return words[1];
    return {};
}

QString oneLineText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)})
        text.replace(c, u' ');
    return text;
}

// The Gregorian calendar escape names the calendar every date is read in anyway.
QString withoutGregorianEscape(const QString& value)
{
    static const QRegularExpression escape(QStringLiteral(R"(^\s*@#DGREGORIAN@\s*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!value.contains(u'@'))
        return value;
    QString text = value;
    return text.remove(escape);
}

// The text of a date phrase alone ("(Stillborn)", "(15 NOV 1037 (?))"), without the parentheses around all of it;
// any other value ("(a) or (b)") as it is.
QString phraseText(const QString& value)
{
    const QString t = value.trimmed();
    if (t.size() < 2 || t.front() != u'(' || t.back() != u')')
        return value;
    int depth = 0;
    for (qsizetype i = 0; i < t.size() - 1; ++i) {
        depth += t[i] == u'(' ? 1 : t[i] == u')' ? -1 : 0;
        if (depth == 0)
            return value;
    }
    return t.sliced(1, t.size() - 2).trimmed();
}

// True when the upper-cased text starts with `prefix` (upper case ASCII). Only the first characters are upper-cased:
// a date is read for every event of a file. Upper-casing never shortens a character ("ß" -> "SS"), so the prefix's
// length of the text is enough.
bool upperStartsWith(const QString& text, QLatin1StringView prefix)
{
    return text.first(std::min(text.size(), prefix.size())).toUpper().startsWith(prefix);
}

} // namespace

QString GedcomDate::gedcomDate(int qual, int day, int month, int year, const QString& text)
{
    if (year <= 0)
        return oneLineText(text).trimmed().toUpper();
    QString core;
    const bool hasMonth = month >= 1 && month <= 12;
    if (hasMonth && day >= 1 && day <= Dates::daysInMonth(month, year))
        core += QStringLiteral("%1 ").arg(day, 2, 10, QLatin1Char('0'));
    if (hasMonth)
        core += QLatin1String(kGedcomMonths[month - 1]) + u' ';
    core += QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    switch (qual) {
    case 1: return QStringLiteral("ABT ") + core;
    case 2: return QStringLiteral("BEF ") + core;
    case 3: return QStringLiteral("AFT ") + core;
    case 4: return QStringLiteral("BET %1 AND %1").arg(core);
    default: return core;
    }
}

bool GedcomDate::isValidDate(int qual, int year, int month, int day)
{
    return Dates::isValidDate(qual, year, month, day, true);
}

namespace {

// True when the reader would use all of the text: every word a number of digits alone, a qualifier or a month
// (its three letters or more of its English name), and no mark but the "-", "." or "," that parts two words
// ("12-MAR-1850") and the "." or "," that ends one ("Abt. 1850", "10. MAR 1900"). The reader itself parts words at
// any mark and takes a word's leading digits, so that "1908 ?", "15 NOV 1037 (?)", "1934-", "11st" or "10+" would
// lose their doubt, range or plus and give a date the file never stated.
bool readsWhole(const QString& text)
{
    static const char* const kMonthNames[12] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                                "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    const auto isPart = [](QChar c) { return c.isLetterOrNumber(); };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (!isPart(c)) {
            const bool afterWord = i > 0 && isPart(text[i - 1]);
            const bool beforeWord = i + 1 < n && isPart(text[i + 1]);
            const bool mark = c == u'-' || c == u'.' || c == u',';
            const bool endsWord = (c == u'.' || c == u',') && afterWord && (i + 1 == n || text[i + 1].isSpace());
            if (!mark || !((afterWord && beforeWord) || endsWord))
                return false;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isPart(text[end]))
            ++end;
        // In capitals, accents aside, as the reader compares month names.
        QString word;
        for (QChar ch : Dates::foldedWord(text.mid(i, end - i).toUpper()))
            if (ch.isLetterOrNumber())
                word += ch;
        i = end;
        if (word.isEmpty())
            return false;
        if (word.front().isDigit()) {
            if (!std::all_of(word.begin(), word.end(), [](QChar d) { return d >= u'0' && d <= u'9'; }))
                return false;
            continue;
        }
        if (Dates::qualifierWords().contains(word))
            continue;
        const bool month = word.size() >= 3
            && std::any_of(std::begin(kMonthNames), std::end(kMonthNames),
                           [&word](const char* name) { return QLatin1String(name).startsWith(word); });
        if (!month)
            return false;
    }
    return true;
}

// The reading behind readDate(), with the normalised text the reader made along with the numbers.
std::optional<DateValue> readDateValue(const QString& text)
{
    // ("Y", a death or marriage known to have happened, reads as no date.)
    if (text.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0 && !readsWhole(text))
        return std::nullopt;
    // The family database's own reader, day first with the English month names, without its messages.
    Dates::ReadOptions options;
    options.useEnglishNames = true;
    options.quiet = true;
    options.order = Dates::DayFirst;
    std::optional<DateValue> v = Dates::getDateComponents(text, options);
    if (!v)
        return std::nullopt;
    // A word in the day's place that is no number ("ca Jan 1900") would vanish and leave an exact month the text
    // never gave: GEDCOM's own qualifiers (CAL, EST, INT ...) are read only through the edits of processEventDate.
    if (v->hasDate() && v->day() == 0) {
        const QString dayWord = dayWordOf(text);
        if (!dayWord.isEmpty() && !dayWord.front().isDigit())
            return std::nullopt;
    }
    return v;
}

} // namespace

bool GedcomDate::readDate(const QString& text, int* qual, int* day, int* month, int* year)
{
    const std::optional<DateValue> v = readDateValue(text);
    if (!v)
        return false;
    *qual = v->qual();
    *day = v->day();
    *month = v->month();
    *year = v->year();
    return true;
}

QString GedcomDate::dateString(int qual, int day, int month, int year, bool localized)
{
    if (localized)
        return Dates::dateStringFor(qual, day, month, year, true);
    if (year == 0)
        return {};
    auto word = [](const char* english) { return QString::fromLatin1(english); };
    QString qualifier;
    switch (qual) {
    case 1: qualifier = word("abt"); break;
    case 2: qualifier = word("bef"); break;
    case 3: qualifier = word("aft"); break;
    case 4: qualifier = word("bet"); break;
    default: break;
    }
    QString result = qualifier;
    if (!qualifier.isEmpty())
        result += u' ';
    if (day != 0)
        result += QStringLiteral("%1 ").arg(day, 2, 10, QLatin1Char('0'));
    if (month >= 1 && month <= 12)
        result += word(kEnglishMonths[month - 1]) + u' ';
    result += QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    return result;
}

QString GedcomDate::processWorldFamilyTreeEstimatedDate(const QString& text)
{
    QString t = text.trimmed();
    const int at = t.indexOf(QLatin1String("WFT Est"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        t.remove(at, 7);
    for (QChar c : {QChar(u'-'), QChar(u'/'), QChar(u'.')})
        t.replace(c, u' ');
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    const QStringList pieces = t.trimmed().split(u' ');
    if (pieces.size() == 2 && pieces[0].size() == 4 && pieces[1].size() == 4)
        return QStringLiteral("BET %1 AND %2").arg(pieces[0], pieces[1]);
    return text;
}

QString GedcomDate::processDateWithSlash(const QString& text)
{
    const int slash = text.indexOf(u'/');
    if (slash < 0)
        return text;
    // A date that already has its qualifier ("ABT 1103/1104", "BEF 1750/51") keeps it; two qualifiers would make it
    // unreadable.
    const QString before = text.left(slash);
    const QString firstWord = before.trimmed().section(u' ', 0, 0).toUpper().remove(u'.');
    if (Dates::qualifierWords().contains(firstWord))
        return before;
    return QStringLiteral("abt %1").arg(before);
}

bool GedcomDate::isDualYear(const QString& text)
{
    static const QRegularExpression dual(QStringLiteral(R"(^\s*([^/]*\s)?\d{3,4}/\d{1,4}(\s|$))"));
    return dual.match(text).hasMatch();
}

QString GedcomDate::processBetweenDate(const QString& text)
{
    QString upper = text.toUpper();
    upper.replace(QLatin1String("BET"), QLatin1String(" "));
    const QStringList pieces = upper.split(QLatin1String("AND"));
    int q1, d1, m1, y1, q2, d2, m2, y2;
    // Both ends must name a year: an empty end reads as "no date", which is no end of a period.
    if (pieces.size() != 2 || !readDate(pieces[0], &q1, &d1, &m1, &y1) || !readDate(pieces[1], &q2, &d2, &m2, &y2)
        || y1 == 0 || y2 == 0)
        return text;
    if (y1 == y2)
        return dateString(1, d1, m1, y1, false);
    return dateString(1, 0, 0, (y1 + y2) / 2, false);
}

QString GedcomDate::processFromToDate(const QString& text)
{
    QString upper = text.toUpper();
    upper.replace(QLatin1String("FROM"), QLatin1String(" "));
    const QStringList pieces = upper.split(QLatin1String(" TO "));
    int q1, d1, m1, y1, q2, d2, m2, y2;
    if (pieces.size() != 2 || !readDate(pieces[0], &q1, &d1, &m1, &y1) || !readDate(pieces[1], &q2, &d2, &m2, &y2)
        || y1 == 0)
        return text;
    return dateString(0, d1, m1, y1, false);
}

namespace {

// One word of a plain date, upper-cased: a run of digits, a qualifier word or a month's three letters.
struct PlainWord {
    enum Kind { Number, Qualifier, Month } kind;
    int value; // the number, the qualifier (1 about, 2 before, 3 after) or the month (1-12)
};

// Classifies a word of at most nine ASCII letters or digits the way the full reader would read it in that place;
// false for any other word.
bool plainWordOf(QStringView word, PlainWord* out)
{
    const qsizetype n = word.size();
    if (n == 0 || n > 9)
        return false;
    char upper[10];
    bool digits = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = word[i].unicode();
        if (c >= '0' && c <= '9') {
            upper[i] = char(c);
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            upper[i] = char(c & ~0x20);
            digits = false;
        } else {
            return false;
        }
    }
    upper[n] = 0;
    if (digits) {
        int v = 0;
        for (qsizetype i = 0; i < n; ++i)
            v = v * 10 + (upper[i] - '0');
        *out = {PlainWord::Number, v};
        return true;
    }
    // The qualifier words in Dates::qualifierWords() order: four for about, two for before, two for after.
    static const std::pair<const char*, int> kQualifiers[] = {{"C", 1},   {"CIRCA", 1},  {"ABOUT", 1}, {"ABT", 1},
                                                              {"BEF", 2}, {"BEFORE", 2}, {"AFT", 3},   {"AFTER", 3}};
    for (const auto& [w, q] : kQualifiers)
        if (std::strcmp(upper, w) == 0) {
            *out = {PlainWord::Qualifier, q};
            return true;
        }
    if (n == 3)
        for (int m = 0; m < 12; ++m)
            if (std::memcmp(upper, kGedcomMonths[m], 3) == 0) {
                *out = {PlainWord::Month, m + 1};
                return true;
            }
    return false;
}

// True when `text` is `upper` (upper-case ASCII letters and spaces) in any case of the ASCII letters.
bool isAsciiWord(QStringView text, const char* upper)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != char16_t(upper[i]) && !(c >= 'a' && c <= 'z' && char16_t(c & ~0x20) == char16_t(upper[i])))
            return false;
    }
    return true;
}

// Splits `text` at single spaces into at most `max` plain words and answers their number; -1 for anything else (a
// leading, trailing or doubled space, punctuation, a word no plain date has, more words).
int plainWordsOf(QStringView text, PlainWord* words, int max)
{
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ')
            continue;
        if (count == max || !plainWordOf(text.sliced(start, i - start), &words[count]))
            return -1;
        ++count;
        start = i + 1;
    }
    return count;
}

// The places the day-first reader gives 1 to 4 words (Dates::getDateComponentsForDMY), for plain words only.
bool plainDateOf(const PlainWord* w, int count, int* qual, int* day, int* month, int* year)
{
    using K = PlainWord;
    int q = 0, d = 0, m = 0, y = 0;
    switch (count) {
    case 1:
        if (w[0].kind != K::Number)
            return false;
        y = w[0].value;
        break;
    case 2:
        if (w[0].kind == K::Qualifier)
            q = w[0].value;
        else if (w[0].kind == K::Month)
            m = w[0].value;
        else
            return false;
        if (w[1].kind != K::Number)
            return false;
        y = w[1].value;
        break;
    case 3:
        if (w[0].kind == K::Qualifier)
            q = w[0].value;
        else if (w[0].kind == K::Number)
            d = w[0].value;
        else
            return false;
        if (w[1].kind != K::Month || w[2].kind != K::Number)
            return false;
        m = w[1].value;
        y = w[2].value;
        break;
    case 4:
        if (w[0].kind != K::Qualifier || w[1].kind != K::Number || w[2].kind != K::Month || w[3].kind != K::Number)
            return false;
        q = w[0].value;
        d = w[1].value;
        m = w[2].value;
        y = w[3].value;
        break;
    default:
        return false;
    }
    if (!Dates::isValidDate(q, y, m, d, true))
        return false;
    *qual = q;
    *day = d;
    *month = m;
    *year = y;
    return true;
}

} // namespace

bool GedcomDate::readPlainDate(QStringView text, int* qual, int* day, int* month, int* year)
{
    PlainWord words[4];
    const int count = plainWordsOf(text, words, 4);
    return count > 0 && plainDateOf(words, count, qual, day, month, year);
}

bool GedcomDate::readPlainEventDate(const QString& value, Reading* r)
{
    // No edit of the general reading applies to these forms: their first word is a number, a qualifier or a month
    // (never "Est", "Q1", "cir CA", "WFT Est", "BET" or "FROM"), and they have no "/" and no "@".
    if (readPlainDate(value, &r->qual, &r->day, &r->month, &r->year)) {
        r->hasDate = true;
        r->date = DateValue(r->qual, r->day, r->month, r->year).text();
        r->editedText = value;
        return true;
    }
    // "BET <plain date> AND <plain date>": no plain word holds "BET" or "AND", so the general reading cuts the text
    // just there too, and re-reads its own "abt ..." text as the numbers it wrote.
    const QStringView text(value);
    if (text.size() < 4 || !isAsciiWord(text.first(4), "BET "))
        return false;
    qsizetype and_ = 4;
    while (and_ + 5 <= text.size() && !isAsciiWord(text.sliced(and_, 5), " AND "))
        ++and_;
    int q1, d1, m1, y1, q2, d2, m2, y2;
    if (and_ + 5 > text.size() || !readPlainDate(text.sliced(4, and_ - 4), &q1, &d1, &m1, &y1)
        || !readPlainDate(text.sliced(and_ + 5), &q2, &d2, &m2, &y2))
        return false;
    r->hasDate = true;
    r->qual = 1;
    r->day = y1 == y2 ? d1 : 0;
    r->month = y1 == y2 ? m1 : 0;
    r->year = y1 == y2 ? y1 : (y1 + y2) / 2;
    r->date = DateValue(r->qual, r->day, r->month, r->year).text();
    r->editedText = dateString(r->qual, r->day, r->month, r->year, false);
    r->notes = value;
    r->errorReason = kReasonDateNotValid;
    r->errorAction = kActionConvertedToAbout;
    return true;
}

GedcomDate::Reading GedcomDate::processEventDate(const QString& value)
{
    Reading r;
    if (readPlainEventDate(value, &r))
        return r;
    return readEventDate(value);
}

GedcomDate::Reading GedcomDate::readEventDate(const QString& value)
{
    Reading r;
    QString text = withoutGregorianEscape(value);
    const QString asWritten = text;

    // Estimates and quarters become about dates; prefixes are matched as written.
    if (text.startsWith(QLatin1String("Est")) || text.startsWith(QLatin1String("EST")))
        text.replace(0, 3, QStringLiteral("abt"));
    else if (text.startsWith(QLatin1String("cir CA")) || text.startsWith(QLatin1String("Cir CA")))
        text.replace(0, 6, QStringLiteral("abt"));
    else if (text.startsWith(QLatin1String("Q1")))
        text.replace(0, 2, QStringLiteral("abt Feb"));
    else if (text.startsWith(QLatin1String("Q2")))
        text.replace(0, 2, QStringLiteral("abt May"));
    else if (text.startsWith(QLatin1String("Q3")))
        text.replace(0, 2, QStringLiteral("abt Aug"));
    else if (text.startsWith(QLatin1String("Q4")))
        text.replace(0, 2, QStringLiteral("abt Nov"));
    else if (upperStartsWith(text, QLatin1String("WFT EST")))
        text = processWorldFamilyTreeEstimatedDate(text);

    // Ranges and dual years keep one date; the whole value goes to the notes so nothing is lost.
    bool readable = true;
    if (text.contains(u'/')) {
        r.notes = value;
        // Only a dual year may be cut at its slash; "5/1/1900" cut there would read as the year 5.
        if (isDualYear(text))
            text = processDateWithSlash(text);
        else
            readable = false;
    } else if (upperStartsWith(text, QLatin1String("BET"))) {
        r.notes = value;
        text = processBetweenDate(text);
    } else if (upperStartsWith(text, QLatin1String("FROM "))) {
        r.notes = value;
        text = processFromToDate(text);
    }
    r.editedText = text;

    // The reader's own text is the localised display text of the four numbers (dateString(..., true)).
    if (const std::optional<DateValue> v = readable ? readDateValue(text) : std::nullopt) {
        r.hasDate = true;
        r.qual = v->qual();
        r.day = v->day();
        r.month = v->month();
        r.year = v->year();
        r.date = v->text();
        if (text != asWritten) {
            r.errorReason = kReasonDateNotValid;
            r.errorAction = kActionConvertedToAbout;
        }
    } else {
        // The notes keep the value as the file wrote it, once, never a half-edited copy of it; of a date phrase,
        // the text between its parentheses, which are GEDCOM's, not the file's words. A text that is no date goes
        // out as such a phrase, and reading it back gives the same note.
        r.notes = phraseText(value);
        r.errorReason = kReasonDateNotValid;
        r.errorAction = kActionToNotes;
    }
    return r;
}

namespace {

enum class Calendar { Gregorian, Julian, Hebrew, French };

const char* const kHebrewMonths[13] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                       "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
const char* const kFrenchMonths[13] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                       "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

bool allDigits(QStringView w)
{
    return !w.isEmpty() && std::all_of(w.begin(), w.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The month the word names in the calendar (1 for the first); 0 for none.
int monthOf(QStringView word, Calendar calendar)
{
    const auto find = [&word](const char* const* names, int count) {
        for (int m = 0; m < count; ++m)
            if (word == QLatin1String(names[m]))
                return m + 1;
        return 0;
    };
    switch (calendar) {
    case Calendar::Hebrew: return find(kHebrewMonths, 13);
    case Calendar::French: return find(kFrenchMonths, 13);
    default: return find(kGedcomMonths, 12);
    }
}

// The days of a month: the Julian calendar has a leap day in every fourth year; the Hebrew months have at most 30,
// the French republic's 30 and its complementary days (COMP) 6.
int daysIn(Calendar calendar, int month, int year)
{
    switch (calendar) {
    case Calendar::Gregorian: return Dates::daysInMonth(month, year);
    case Calendar::Julian: return month == 2 ? (year % 4 == 0 ? 29 : 28) : Dates::daysInMonth(month, 2001);
    case Calendar::Hebrew: return 30;
    case Calendar::French: return month == 13 ? 6 : 30;
    }
    return 0;
}

// The words other programs and GEDCOM itself write after a year before the common era, in capitals.
bool isBeforeCommonEra(QStringView word)
{
    return word == QLatin1String("B.C.") || word == QLatin1String("BC") || word == QLatin1String("BCE");
}

// A date of one calendar in the GEDCOM 5.5.1 grammar: [[DAY] MONTH] YEAR, with the calendar's own month names, and
// in the Gregorian and Julian calendars a year before the common era ("5 AUG 1100 B.C.", "560 BC": many programs
// leave the dots out). A year has as many digits as it needs ("@#DJULIAN@ 19 AUG 14"). A Gregorian year may be a
// dual year, the year that began in March and in January ("1699/00"); files write it for the Julian dates of
// those years too ("@#DJULIAN@ 11 FEB 1731/32"), which is where it belongs, and other programs write its second
// year with one digit or in full ("1708/9", "1815/1816").
bool isCalendarDate(QList<QStringView> words, Calendar calendar)
{
    const bool oldStyle = calendar == Calendar::Gregorian || calendar == Calendar::Julian;
    const bool beforeCommonEra = oldStyle && words.size() >= 2 && isBeforeCommonEra(words.last());
    if (beforeCommonEra)
        words.removeLast();
    if (words.isEmpty() || words.size() > 3)
        return false;
    const QStringView yearWord = words.last();
    const qsizetype slash = oldStyle && !beforeCommonEra ? yearWord.indexOf(u'/') : -1;
    const QStringView yearDigits = slash < 0 ? yearWord : yearWord.first(slash);
    // Nine digits at most: more is no year of any calendar, and the number must fit.
    if (yearDigits.size() > 9 || !allDigits(yearDigits))
        return false;
    int year = yearDigits.toInt();
    if (slash >= 0) {
        const QStringView alternative = yearWord.sliced(slash + 1);
        if (alternative.size() > yearDigits.size() || !allDigits(alternative))
            return false;
        // The year as it is counted from January, for the leap day: the first year with its last digits replaced.
        int power = 1;
        for (qsizetype i = 0; i < alternative.size(); ++i)
            power *= 10;
        const int second = year - year % power + alternative.toInt();
        year = second < year ? second + power : second;
    }
    if (words.size() == 1)
        return true;
    const int month = monthOf(words[words.size() - 2], calendar);
    if (month == 0)
        return false;
    if (words.size() == 2)
        return true;
    const QStringView day = words.first();
    if (day.size() > 2 || !allDigits(day))
        return false;
    const int d = day.toInt();
    return d >= 1 && d <= daysIn(calendar, month, year);
}

// One DATE of the grammar: a calendar escape (none for the Gregorian calendar), then a date of that calendar. The
// escapes of the Roman and an unknown calendar name no dates the grammar describes.
bool isGedcomDate(QList<QStringView> words)
{
    Calendar calendar = Calendar::Gregorian;
    if (!words.isEmpty() && words.first().startsWith(QLatin1String("@#D"))) {
        const QStringView escape = words.takeFirst();
        if (escape == QLatin1String("@#DGREGORIAN@"))
            calendar = Calendar::Gregorian;
        else if (escape == QLatin1String("@#DJULIAN@"))
            calendar = Calendar::Julian;
        else if (escape == QLatin1String("@#DHEBREW@"))
            calendar = Calendar::Hebrew;
        else if (escape == QLatin1String("@#DFRENCH") && !words.isEmpty() && words.takeFirst() == QLatin1String("R@"))
            calendar = Calendar::French;
        else
            return false;
    }
    return isCalendarDate(words, calendar);
}

} // namespace

bool GedcomDate::isGedcom551Date(QStringView text)
{
    // A date phrase in parentheses, alone or after an interpreted date ("INT @#DJULIAN@ 1700 (in the reign of
    // ...)"): its text is the file's own.
    if (const qsizetype open = text.indexOf(u'('); open >= 0) {
        if (!text.endsWith(u')'))
            return false;
        if (open == 0)
            return true;
        const QStringView head = text.first(open);
        return head.startsWith(QLatin1String("INT ")) && head.endsWith(u' ') && head.size() > 5
            && isGedcomDate(head.sliced(4, head.size() - 5).split(u' '));
    }
    const QList<QStringView> words = text.split(u' ');
    const auto dateIn = [&words](qsizetype from, qsizetype to) { return isGedcomDate(words.mid(from, to - from)); };
    const auto at = [&words](qsizetype i, const char* word) { return i < words.size() && words[i] == QLatin1String(word); };
    const qsizetype n = words.size();
    if (n == 0)
        return false;
    if (at(0, "ABT") || at(0, "CAL") || at(0, "EST") || at(0, "BEF") || at(0, "AFT") || at(0, "TO"))
        return dateIn(1, n);
    const auto twoDates = [&](const char* second) {
        for (qsizetype k = 2; k < n - 1; ++k)
            if (at(k, second))
                return dateIn(1, k) && dateIn(k + 1, n);
        return false;
    };
    if (at(0, "BET"))
        return twoDates("AND");
    if (at(0, "FROM"))
        return dateIn(1, n) || twoDates("TO");
    return dateIn(0, n);
}

namespace {

// The DATE value as written, in the capitals GEDCOM writes its keywords in, the Gregorian escape left out (every date
// is Gregorian without one) and its blanks as the file had them; empty when it is no GEDCOM 5.5.1 date.
QString gedcomForm(const QString& value)
{
    QString text = withoutGregorianEscape(value).trimmed();
    // A date phrase keeps its own letters; the words before it are GEDCOM's.
    const qsizetype open = text.indexOf(u'(');
    text = open < 0 ? text.toUpper() : text.first(open).toUpper() + text.sliced(open);
    const QString single = text.simplified();
    if (!GedcomDate::isGedcom551Date(single))
        return {};
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || !c.isSpace(); }) ? text : single;
}

// The same for a plain date (GedcomDate::readPlainDate reads it): its qualifier one of GEDCOM's, a day of one or two
// digits (not 0) and a year of three or four. Without the general grammar: most dates of a file are such.
QString plainGedcomForm(const QString& plain)
{
    qsizetype start = 0;
    bool lower = false;
    for (qsizetype i = 0; i <= plain.size(); ++i) {
        if (i < plain.size() && plain[i] != u' ') {
            lower = lower || (plain[i] >= u'a' && plain[i] <= u'z');
            continue;
        }
        const QStringView word = QStringView(plain).sliced(start, i - start);
        const bool last = i == plain.size();
        start = i + 1;
        if (word.front().isDigit()) {
            if (last ? word.size() < 3 || word.size() > 4 : word.size() > 2 || word.toInt() == 0)
                return {};
        } else if (word.size() != 3) {
            return {}; // ABOUT, BEFORE, AFTER, CIRCA, C
        } else {
            const QString upper = word.toString().toUpper();
            if (upper != QLatin1String("ABT") && upper != QLatin1String("BEF") && upper != QLatin1String("AFT")
                && std::none_of(std::begin(kGedcomMonths), std::end(kGedcomMonths),
                                [&upper](const char* m) { return upper == QLatin1String(m); }))
                return {};
        }
    }
    return lower ? plain.toUpper() : plain;
}

} // namespace

bool GedcomDate::holdsLine(const QString& notes, const QString& line)
{
    const QString simple = line.simplified();
    if (simple.isEmpty())
        return false;
    for (QStringView l : QStringView(notes).split(u'\n'))
        if (QStringView(l.toString().simplified()).compare(simple, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

// Whether the notes of the event still hold the note the import made of the date it read (none made: they do).
bool notesHoldNoteOf(const GedcomDate::Reading& r, const QString& notes)
{
    return r.notes.isEmpty() || GedcomDate::holdsLine(notes, GedcomDate::noteOfDate(r.notes));
}

} // namespace

QString GedcomDate::dateAsWritten(const QString& kept, int qual, int day, int month, int year, const QString& notes)
{
    if (kept.isEmpty() || year <= 0)
        return {};
    // Most files write plain dates, read as written: without the general reading.
    int q, d, m, y;
    if (readPlainDate(kept, &q, &d, &m, &y))
        return q == qual && d == day && m == month && y == year ? plainGedcomForm(kept) : QString();
    const Reading r = processEventDate(kept);
    if (!r.hasDate || r.qual != qual || r.day != day || r.month != month || r.year != year || !notesHoldNoteOf(r, notes))
        return {};
    return gedcomForm(kept);
}

QString GedcomDate::unreadDateAsWritten(const QString& kept, const QString& notes, QString* note)
{
    // A date the import reads was given to the event: without one now, the user has taken it away.
    const Reading r = processEventDate(kept);
    if (r.hasDate || !notesHoldNoteOf(r, notes))
        return {};
    if (note)
        *note = noteOfDate(r.notes);
    QString text = gedcomForm(kept);
    // Any other text goes out as a date phrase: GEDCOM's place for a date no calendar holds.
    if (text.isEmpty())
        text = u'(' + oneLineText(kept).trimmed() + u')';
    return text;
}

QString GedcomDate::noteOfDate(const QString& notes)
{
    const QString note = notes.trimmed();
    const QString form = note.isEmpty() ? QString() : gedcomForm(note);
    return form.isEmpty() ? note : form;
}
