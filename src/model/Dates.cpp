/*
 * Reads typed dates into DateValue objects, writes them back as text, packs them into sort keys
 * and checks them. getDateComponents() leads the reading: it splits the text into words, lets one
 * of three order-specific functions assign them to qualifier, day, month and year, turns them into
 * numbers and accepts only what isValidDate() passes. DateValue then gets its text from
 * dateStringFor(). Reading and writing in bulk rest on small caches: the current year for the
 * whole process, the table's words and the locale's order per thread.
 */
#include "model/Dates.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <atomic>
#include <ctime>

namespace {
// printf's "%0<width>d", without its cost: imports write this for every date.
void appendZeroPadded(QString& out, int value, int width)
{
    // The digit loop below works only for values from 0 up, since the remainder of a negative
    // number is negative.
    if (value < 0) {
        out += QString::asprintf("%0*d", width, value);
        return;
    }
    char digits[16];
    int n = 0;
    // Runs at least once, so 0 still gives a digit. The digits come out lowest first and are
    // written in reverse further down.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    // The width is a minimum: 5 in width 2 becomes "05", and 12345 in width 4 keeps its five
    // digits.
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

// While nonzero, this wins over the user's format and the locale in defaultShortDateFormat(). A
// caller that names an order in its ReadOptions is not affected.
std::atomic<int> g_readingOrderOverride{Dates::FollowUser};

// Upper case, no diacritics: "févr." and "FEVR." compare equal once both pass through here.
QString foldWord(const QString& upper)
{
    bool ascii = true;
    for (QChar c : upper) {
        if (c.unicode() > 127) {
            ascii = false;
            break;
        }
    }
    // Plain ASCII has no marks to strip, so the common case skips the decomposition.
    if (ascii)
        return upper;
    // Decomposition splits an accented letter into its base letter and combining marks; dropping
    // the marks leaves the base, so "É" becomes "E".
    const QString decomposed = upper.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining
            && c.category() != QChar::Mark_Enclosing)
            out += c;
    }
    return out;
}

} // namespace

QString Dates::foldedWord(const QString& upperWord)
{
    return foldWord(upperWord);
}

namespace {
// A month name as the reader compares it: upper-cased, without punctuation at either end, folded.
QString normaliseMonthName(const QString& name)
{
    // "févr." becomes "FÉVR.", then "FÉVR", then "FEVR". The outer punctuation has to go because
    // splitWords() never leaves any on a typed word. A name without letters or digits ends up
    // empty, which is why the comparisons skip empty names.
    QString s = name.toUpper();
    int from = 0;
    int to = s.size();
    while (from < to && !s[from].isLetterOrNumber())
        ++from;
    while (to > from && !s[to - 1].isLetterOrNumber())
        --to;
    return foldWord(s.mid(from, to - from));
}

// Keeps the order and the number of names, since monthOf() derives the month from the position.
QStringList normaliseMonthNames(const QStringList& names)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString& n : names)
        out << normaliseMonthName(n);
    return out;
}

const QStringList& englishMonthNamesUpper()
{
    static const QStringList upper = normaliseMonthNames(Dates::englishMonthNames());
    return upper;
}

// The integer value of a word's leading digits (0 when it starts with none), capped far beyond
// any day, month or year so that a long run of digits cannot overflow.
int leadingInt(const QString& word)
{
    qint64 n = 0;
    for (QChar c : word) {
        if (!c.isDigit())
            break;
        // The cap is tested after every digit, so the value never gets past about ten billion,
        // well within 64 bits.
        n = n * 10 + c.digitValue();
        if (n > 1000000000)
            return 1000000000;
    }
    return int(n);
}

bool isQualifier(const QString& word, const QStringList& quals) { return quals.contains(word); }

bool isMonthName(const QString& word, const QStringList& months)
{
    const QString w = foldWord(word);
    for (const QString& m : months) {
        if (!m.isEmpty() && w == m)
            return true;
    }
    return false;
}

// Depends on the order of qualifierWords(): positions 0 to 3 mean about, 4 and 5 before, 6 and 7
// after. "ABT" at 3 gives About, "BEF" at 4 gives Before. A missing word gives 0, an unknown one
// -1, which isValidDate() rejects. No word yields Between.
int qualifierOf(const QString& word, const QStringList& quals)
{
    if (word.isEmpty())
        return 0;
    const int i = quals.indexOf(word);
    if (i < 0)
        return -1;
    if (i <= 3)
        return DateValue::About;
    if (i <= 5)
        return DateValue::Before;
    return DateValue::After;
}

int monthOf(const QString& word, const QStringList& months)
{
    if (word.isEmpty())
        return 0;
    // Numbers come first, so "5" is May without a look at the names. A typed "0" falls through to
    // the names, matches none and ends as -1.
    if (const int n = leadingInt(word))
        return n;
    const QString w = foldWord(word);
    for (int i = 0; i < months.size(); ++i) {
        const QString& m = months[i];
        // The typed word may be longer than the stored name: "JANUARY" starts with "JAN" and gives
        // 1. The first matching name wins.
        if (!m.isEmpty() && w.startsWith(m))
            return i + 1;
    }
    return -1;
}

// Splits upper-cased text into words: every character that is neither a letter nor a digit separates.
QStringList splitWords(const QString& upper)
{
    QStringList words;
    words.reserve(4);
    int start = -1;
    // Goes one step past the end, where `part` is false, so that a word reaching the end of the
    // text is closed as well.
    for (int i = 0; i <= upper.size(); ++i) {
        const bool part = i < upper.size() && upper[i].isLetterOrNumber();
        if (part && start < 0)
            start = i;
        else if (!part && start >= 0) {
            words << upper.mid(start, i - start);
            start = -1;
        }
    }
    return words;
}

// The local calendar year. Asking the system for the local date reads the time-zone file each time,
// which would dominate reading dates in bulk; the year is looked up again at most once a minute.
int currentYear()
{
    static std::atomic<int> year{0};
    static std::atomic<qint64> validUntil{0};
    // The coarse clock is a read of memory the kernel keeps up to date; the precise one reads the hardware clock,
    // which costs more than the rest of reading a date. A minute's precision needs no more.
    timespec coarse;
    const qint64 now = clock_gettime(CLOCK_REALTIME_COARSE, &coarse) == 0
        ? qint64(coarse.tv_sec) * 1000 + coarse.tv_nsec / 1000000
        : QDateTime::currentMSecsSinceEpoch();
    // validUntil starts at 0, so the first call looks the year up. After New Year the old year can
    // stay in use for up to a minute.
    if (now >= validUntil.load(std::memory_order_relaxed)) {
        year.store(QDate::currentDate().year(), std::memory_order_relaxed);
        validUntil.store(now + 60000, std::memory_order_relaxed);
    }
    return year.load(std::memory_order_relaxed);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Packing and text

quint32 Dates::getLongDate(int qual, int day, int month, int year)
{
    // The key has the day in the lowest 8 bits, the month in the next 8 and the year above them,
    // so comparing keys compares year, month and day in that order. 1 May 1900 is 1900 * 65536 + 5
    // * 256 + 1 = 124519681. About and Between do not change the key.
    const qint64 d = day;
    const qint64 m = month;
    const qint64 y = year;
    qint64 key;
    if (y == 0) {
        key = m * 256 + d;
    } else {
        const qint64 plain = y * 65536 + m * 256 + d;
        key = plain;
        // Moves the key just below the date, by its finest known part. Before 1 May 1900 gets day
        // 0 of May, the key of a plain "May 1900"; before May 1900 gets the key of April; before
        // 1900 that of 1899.
        if (qual == DateValue::Before) {
            if (d != 0 && m != 0)
                key = plain - 1;
            else if (m != 0)
                key = y * 65536 + (m - 1) * 256;
            else if (d == 0)
                key = (y - 1) * 65536;
        } else if (qual == DateValue::After) {
            // The mirror image, moving upward. After December 1900 gives month 13, which still
            // fits its 8 bits and sorts below 1901, so no carry into the year is needed.
            if (d != 0 && m != 0)
                key = plain + 1;
            else if (m != 0)
                key = y * 65536 + (m + 1) * 256;
            else if (d == 0)
                key = (y + 1) * 65536;
        }
    }
    return quint32(key);
}

namespace {
// The table's texts of the qualifier words and English month names. Every date written asks for them (an import
// writes hundreds of thousands), so each thread keeps them until the tables are reloaded.
struct DateWords {
    int generation = -1;
    QString quals[4]; // about, before, after, between
    QString months[12];
};

const DateWords& localizedDateWords()
{
    // Each thread has its own copy and needs no lock. The reference returned is to that copy,
    // whose texts are replaced when a later call on the same thread finds a new generation.
    thread_local DateWords words;
    const int generation = Localizer::generation();
    if (words.generation != generation) {
        // Must follow the order of DateValue::Qualifier from About on, because dateStringFor()
        // picks the word at qual - About.
        const char* const quals[4] = {"abt", "bef", "aft", "bet"};
        for (int i = 0; i < 4; ++i)
            words.quals[i] = LocalizedString(QString::fromLatin1(quals[i]));
        for (int i = 0; i < 12; ++i)
            words.months[i] = LocalizedString(Dates::englishMonthNames()[i]);
        words.generation = generation;
    }
    return words;
}
} // namespace

QString Dates::dateStringFor(int qual, int day, int month, int year, bool useEnglishNames)
{
    // A date without a year has no text, even when day or month is set.
    if (year == 0)
        return {};
    const DateWords& words = localizedDateWords();
    QString word;
    if (qual >= DateValue::About && qual <= DateValue::Between)
        word = words.quals[qual - DateValue::About];
    QString out;
    out.reserve(20);
    if (!word.isEmpty()) {
        out += word;
        out += QLatin1Char(' ');
    }
    if (day != 0) {
        appendZeroPadded(out, day, 2);
        out += QLatin1Char(' ');
    }
    // A month out of range is left out of the text instead of indexing past the twelve names.
    if (month >= 1 && month <= 12) {
        out += useEnglishNames ? words.months[month - 1] : userShortMonthNames()[month - 1];
        out += QLatin1Char(' ');
    }
    appendZeroPadded(out, year, 4);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading

int Dates::readingOrderOfFormat(const QString& format)
{
    // Records where each letter last occurs, counted from 1, so 0 means absent. "M/d/yy" gives
    // month 1, day 3, year 6: month first. "yyyy-MM-dd" gives year 4, month 7, day 10: year first.
    // "dd.MM.yy" meets neither test and is day first.
    int month = 0;
    int year = 0;
    int day = 0;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Quoted text in a format is literal, and its letters must not count as fields.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const int pos = i + 1;
        switch (c.unicode()) {
        case 'B': case 'b': case 'm': case 'M': month = pos; break;
        case 'Y': case 'y': year = pos; break;
        case 'd': case 'e': day = pos; break;
        default: break;
        }
    }
    if (month < day && year > day)
        return MonthFirst;
    if (month > year && month < day)
        return YearFirst;
    return DayFirst;
}

void Dates::setReadingOrderOverride(int order) { g_readingOrderOverride = order; }

int Dates::defaultShortDateFormat()
{
    if (const int forced = g_readingOrderOverride.load())
        return forced;
    // A format set by the user goes before the locale's and is read afresh on each call; only the
    // locale's result is cached.
    const QString userFormat = UserDefaults::standard().stringForKey(QStringLiteral("NSShortDateFormatString"));
    if (!userFormat.isEmpty())
        return readingOrderOfFormat(userFormat);
    // The locale's format does not change while the program runs; read it once per locale.
    thread_local QString cachedLocale;
    thread_local int cachedOrder = DayFirst;
    const QLocale locale;
    if (locale.name() != cachedLocale || cachedLocale.isEmpty()) {
        cachedLocale = locale.name();
        cachedOrder = readingOrderOfFormat(locale.dateFormat(QLocale::ShortFormat));
    }
    return cachedOrder;
}

const QStringList& Dates::englishMonthNames()
{
    // Serves both as the names the reader matches and as the keys localizedDateWords() looks up,
    // so a changed spelling affects both.
    static const QStringList names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

const QStringList& Dates::qualifierWords()
{
    // qualifierOf() works by position in this list, so adding or moving a word means adjusting its
    // limits. The words are upper case because typed text is upper-cased before the comparison.
    static const QStringList words{"C", "CIRCA", "ABOUT", "ABT", "BEF", "BEFORE", "AFT", "AFTER"};
    return words;
}

QStringList Dates::userShortMonthNames()
{
    const QStringList fromUser = UserDefaults::standard().stringListForKey(QStringLiteral("NSShortMonthNameArray"));
    // Callers index the result by month, so a user list of any other length is ignored in favour
    // of the locale's names.
    if (fromUser.size() == 12)
        return fromUser;
    const QLocale locale;
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << locale.monthName(m, QLocale::ShortFormat);
    return names;
}

Dates::Words Dates::getDateComponentsForDMY(const QStringList& w, const QStringList& quals, const QStringList&)
{
    Words out;
    switch (w.size()) {
    case 1:
        out.year = w[0];
        break;
    case 2:
        // With two words only the first is in doubt: "ABT 1900" is a qualifier and a year, "MAY
        // 1900" a month and a year.
        if (isQualifier(w[0], quals))
            out.qual = w[0];
        else
            out.month = w[0];
        out.year = w[1];
        break;
    case 3:
        if (isQualifier(w[0], quals))
            out.qual = w[0];
        else
            out.day = w[0];
        out.month = w[1];
        out.year = w[2];
        break;
    case 4:
        // Four words leave no choice, so the first is taken as the qualifier unchecked; if it is
        // not one, qualifierOf() returns -1 and the date is refused.
        out.qual = w[0];
        out.day = w[1];
        out.month = w[2];
        out.year = w[3];
        break;
    default:
        break;
    }
    return out;
}

Dates::Words Dates::getDateComponentsForMDY(const QStringList& w, const QStringList& quals, const QStringList& months)
{
    Words out;
    switch (w.size()) {
    case 1:
    case 2:
        // Without a day there is no order of day and month to decide, so the day-first rules apply
        // unchanged.
        return getDateComponentsForDMY(w, quals, months);
    case 3:
        if (isQualifier(w[0], quals)) {
            out.qual = w[0];
            // A month name in second place overrides the month-first order: "5 JAN 1900" is read
            // as day 5, while "5 1 1900" is 1 May.
            out.month = w[1];
        } else if (isMonthName(w[1], months)) {
            out.day = w[0];
            out.month = w[1];
        } else {
            out.month = w[0];
            out.day = w[1];
        }
        out.year = w[2];
        break;
    case 4:
        out.qual = w[0];
        if (isMonthName(w[2], months)) {
            out.day = w[1];
            out.month = w[2];
        } else {
            out.month = w[1];
            out.day = w[2];
        }
        out.year = w[3];
        break;
    default:
        break;
    }
    return out;
}

Dates::Words Dates::getDateComponentsForYMD(const QStringList& w, const QStringList& quals, const QStringList&,
                                            Words out)
{
    // The year leads here, after any qualifier: "ABT 1900 5 1" becomes about 1 May 1900.
    switch (w.size()) {
    case 1:
        out.year = w[0];
        break;
    case 2:
        if (isQualifier(w[0], quals)) {
            out.qual = w[0];
            out.year = w[1];
        } else {
            out.year = w[0];
            out.month = w[1];
        }
        break;
    case 3:
        if (isQualifier(w[0], quals)) {
            out.qual = w[0];
            out.year = w[1];
            out.month = w[2];
        } else {
            out.year = w[0];
            out.month = w[1];
            out.day = w[2];
        }
        break;
    case 4:
        out.qual = w[0];
        out.year = w[1];
        out.month = w[2];
        out.day = w[3];
        break;
    default:
        break;
    }
    return out;
}

// Tells an empty field from an unreadable one: blank text gives a DateValue without a date, text
// that cannot be read gives nullopt.
std::optional<DateValue> Dates::getDateComponents(const QString& text, const ReadOptions& options)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return DateValue();
    if (trimmed == QLatin1String("Y") || trimmed == QLatin1String("y"))
        return DateValue::undatedY(trimmed);

    const QStringList words = splitWords(trimmed.toUpper());
    if (words.isEmpty() || words.size() > 4)
        return std::nullopt;

    // The user's names are held in a local variable so that `months` can refer to them until the
    // end of the function.
    const QStringList userMonths = options.useEnglishNames ? QStringList() : normaliseMonthNames(userShortMonthNames());
    const QStringList& months = options.useEnglishNames ? englishMonthNamesUpper() : userMonths;
    const QStringList& quals = qualifierWords();

    const int order = options.order == FollowUser ? defaultShortDateFormat() : options.order;
    Words w;
    if (order == MonthFirst)
        w = getDateComponentsForMDY(words, quals, months);
    else if (order == YearFirst && options.order == YearFirst)
        w = getDateComponentsForYMD(words, quals, months);
    else
        w = getDateComponentsForDMY(words, quals, months);

    // A missing part becomes 0 and an unrecognised qualifier or month -1, which lets isValidDate()
    // accept the first and refuse the second.
    const int qual = qualifierOf(w.qual, quals);
    const int year = w.year.isEmpty() ? 0 : leadingInt(w.year);
    const int month = monthOf(w.month, months);
    const int day = w.day.isEmpty() ? 0 : leadingInt(w.day);
    if (!isValidDate(qual, year, month, day, options.quiet))
        return std::nullopt;
    return DateValue(qual, day, month, year);
}

// ---------------------------------------------------------------------------------------------
// Validity

bool Dates::isLeapYear(int year)
{
    // Year 0 means unknown and does not count as a leap year. 2000 is one, 1900 is not.
    return year != 0 && (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0));
}

int Dates::daysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // With 0 days, no positive day can fit a month out of range.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool Dates::isValidDate(int qual, int year, int month, int day, bool quiet)
{
    // Checked first, so that a wrong February day, such as 29 in 1900, is explained to the user.
    // In quiet mode the same date is refused by the last line, without an alert.
    if (!quiet && month == 2 && day > daysInMonth(2, year)) {
        DisplayAlert(AlertStyle::Warning,
            LocalizedString(QStringLiteral("InvalidFebruaryDay")).arg(QString::number(day), QString::number(year)));
        return false;
    }
    // Refuses the -1 of an unknown qualifier and also Between, which dateStringFor() can write but
    // a typed date cannot carry.
    if (qual < DateValue::None || qual > DateValue::After || year <= 0)
        return false;
    // Only the year is compared with today, so a later day of the current year still passes.
    if (year > currentYear() || month < 0 || month > 12 || day < 0)
        return false;
    // A day needs a month; a year alone is fine.
    if (month == 0)
        return day == 0;
    // Day 0 passes, which is how a month and year without a day are accepted.
    return day <= daysInMonth(month, year);
}
