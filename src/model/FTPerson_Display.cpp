/*
 * Turns a person's birth and death into the years shown beside a name, into ages, and into an
 * answer to whether the person is living. The name forms with years pass through PersonYears,
 * which takes plain values instead of a person, and share appendSuffix() for the bracketed part. A
 * year of 0 stands for unknown throughout. KnownDeath is asked separately from the death year,
 * because a death can be known without a date. Where the birth year is missing, isLiving() falls
 * back on an estimate from the relatives.
 */
#include "model/FTPerson.h"

#include "model/FTEvent.h"
#include "model/KnownDeath.h"
#include "model/PersonSummary.h"
#include "model/PersonYears.h"
#include "model/ShownDates.h"
#include "platform/Counted.h"

#include <QDate>

#include <algorithm>

namespace {
// A missing event and an event without a year both give 0, so callers need no null check of their
// own.
int yearOf(const FTEvent* e)
{
    return e ? e->year() : 0;
}

// A nonzero qual() rules a date out even when year, month and day are all there.
bool hasFullDate(const FTEvent* e)
{
    return e && e->qual() == 0 && e->year() != 0 && e->month() != 0 && e->day() != 0;
}

// Reads the event without a null check, so hasFullDate() has to be asked first. The result can
// still be an invalid QDate, for example for 31 February, which callers test with isValid().
QDate dateOf(const FTEvent* e)
{
    return QDate(e->year(), e->month(), e->day());
}

QString yearsText(qint64 n)
{
    return Counted::form(n, QStringLiteral("%1 year|%1 years"));
}
QString monthsText(qint64 n)
{
    return Counted::form(n, QStringLiteral("%1 month|%1 months"));
}
QString daysText(qint64 n)
{
    return Counted::form(n, QStringLiteral("%1 day|%1 days"));
}

// Whole years, months and days from `from` to `to` (to >= from), as a calendar counts them.
void difference(const QDate& from, const QDate& to, int* years, int* months, int* days)
{
    // The month count ignores days at first and drops by one if it overshoots. From 31 January to
    // 1 March 2000 it starts at 2, but 31 March is too late, so it becomes 1; addMonths() then
    // stops at 29 February, which leaves 1 day.
    int total = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (from.addMonths(total) > to)
        --total;
    *days = int(from.addMonths(total).daysTo(to));
    *years = total / 12;
    *months = total % 12;
}

QString plainQuotes(QString s)
{
    // Most names hold neither quote, and are passed over once without a copy.
    const auto curly = [](QChar c) { return c.unicode() == 0x2018 || c.unicode() == 0x2019; };
    if (std::none_of(s.cbegin(), s.cend(), curly))
        return s;
    // Reached only when there is something to replace; `s` is the function's own copy, so the
    // caller's string keeps its curly quotes.
    for (QChar& c : s)
        if (curly(c))
            c = QLatin1Char('\'');
    return s;
}
}

namespace {
// The decimal digits of a year, as QString::number() writes them.
void appendYear(QString& out, int year)
{
    // Digits are stored last first and written out backwards: 1987 is stored as 7, 8, 9, 1. Ten
    // places would hold any 32-bit value.
    char16_t digits[12];
    int n = 0;
    // Negated as unsigned, because the lowest int has no positive counterpart and negating it as
    // int would overflow.
    unsigned value = year < 0 ? 0u - unsigned(year) : unsigned(year);
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (year < 0)
        out += QLatin1Char('-');
    while (n > 0)
        out += QChar(digits[--n]);
}

// " (born - died)" at the end of `out`; nothing without either year or a death known undated. Every list of
// names with years makes one for each of its people (a combined project view of half a large database, tens of
// thousands): written in place, without the number formatting of QString::arg().
void appendSuffix(QString& out, int born, int died, bool diedUndated, QStringView separator)
{
    if (born == 0 && died == 0 && !diedUndated)
        return;
    // With " - " as separator, 1900 and 1970 give " (1900 - 1970)", a birth alone " (1900 - )" and
    // a death alone " ( - 1970)". A known death year takes precedence over `diedUndated`.
    out += QLatin1String(" (");
    if (born)
        appendYear(out, born);
    out += separator;
    if (died)
        appendYear(out, died);
    else if (diedUndated)
        out += ShownDates::unknown();
    out += QLatin1Char(')');
}

bool diedUndated(const FTPerson* person)
{
    return KnownDeath::withoutYear(person);
}
}

// The result brings its own leading space, so it can be put straight after a name, and is empty
// when there is nothing to show.
QString PersonYears::suffix(int born, int died, bool diedUndated, const QString& separator)
{
    QString out;
    appendSuffix(out, born, died, diedUndated, separator);
    return out;
}

QString PersonYears::nameWithBirthAndDeathYears(const QString& name, int born, int died, bool diedUndated)
{
    if (born == 0 && died == 0 && !diedUndated)
        return plainQuotes(name.isNull() ? QString(QLatin1String("")) : name);
    QString out;
    // The usual suffix, such as " (1900 - 1970)", takes 14 characters, so the string normally need
    // not grow again.
    out.reserve(name.size() + 16);
    out += name;
    appendSuffix(out, born, died, diedUndated, u" - ");
    return plainQuotes(std::move(out));
}

QString PersonYears::nameWithIdBirthAndDeathYears(
    int numericId, const QString& name, int born, int died, bool diedUndated)
{
    // The number is padded to four digits, 42 becoming "[0042]"; longer ones stay whole. The name
    // is filled in last, so a "%1" inside it is not taken for a place marker.
    return QStringLiteral("[%1] %2").arg(numericId, 4, 10, QChar('0')).arg(name)
        + suffix(born, died, diedUndated, QStringLiteral(" - "));
}

QString FTPerson::yearsSuffix(const QString& separator) const
{
    return PersonYears::suffix(yearOf(birth()), yearOf(death()), diedUndated(this), separator);
}

QString FTPerson::nameWithBirthAndDeathYears() const
{
    return PersonYears::nameWithBirthAndDeathYears(name(), yearOf(birth()), yearOf(death()), diedUndated(this));
}

QString FTPerson::shortNameWithBirthAndDeathYears() const
{
    return plainQuotes(shortName() + yearsSuffix(QStringLiteral("-")));
}

QString FTPerson::nameWithIdBirthAndDeathYears() const
{
    return PersonYears::nameWithIdBirthAndDeathYears(
        numericId(), name(), yearOf(birth()), yearOf(death()), diedUndated(this));
}

QString FTPerson::spousesString() const
{
    QStringList names;
    for (const FTPerson* spouse : spouses())
        names << spouse->nameWithBirthAndDeathYears();
    return names.join(QStringLiteral(", "));
}

QString FTPerson::naturalFathersNameWithBirthAndDeathYears() const
{
    const FTPerson* father = naturalFather();
    return father ? father->nameWithBirthAndDeathYears() : QString();
}

QString FTPerson::naturalMothersNameWithBirthAndDeathYears() const
{
    const FTPerson* mother = naturalMother();
    return mother ? mother->nameWithBirthAndDeathYears() : QString();
}

// ---- Ages ------------------------------------------------------------------------------------------------------

int FTPerson::currentAge() const
{
    const FTEvent* b = birth();
    const QDate today = QDate::currentDate();
    if (!b || b->year() == 0 || b->year() > today.year())
        return 0;
    int age = today.year() - b->year();
    // Takes a year off while the birthday is still to come: born 15 May 1950, on 10 March 2020,
    // gives 69. A month or day of 0 is never later than today's, so an incomplete date counts as
    // already reached. The test for at least 1 keeps a birth later this year from giving -1.
    if (age >= 1 && (b->month() > today.month() || (b->month() == today.month() && b->day() > today.day())))
        --age;
    return age;
}

QString FTPerson::currentAgeString() const
{
    if (KnownDeath::of(this))
        return QString(QLatin1String(""));
    const int age = currentAge();
    // An age of 0 can mean an unknown birth as well as a first year of life, so neither is shown.
    // 110 is the last age that is.
    if (age == 0 || age > 110)
        return QString(QLatin1String(""));
    return QString::number(age);
}

QString FTPerson::ageAtDeath() const
{
    // A result of 0 does not tell a death in the year of birth from a missing date, so the years
    // themselves are checked below.
    const int years = death() ? death()->yearsSince(birth()) : 0;
    if (years != 0)
        return QString::number(years);
    // Born and died in one year: an age of 0, as only both years give one.
    return yearOf(birth()) != 0 && KnownDeath::year(this) != 0 ? QStringLiteral("0") : QStringLiteral(" ");
}

QString FTPerson::ageAtDeathInYearsMonthsAndDays() const
{
    return PersonSummary::ageAtDeathInYearsMonthsAndDays(this, {});
}

QString PersonSummary::ageAtDeathInYearsMonthsAndDays(const FTPerson* person, const NameShower& shownName)
{
    const FTEvent* b = person->birth();
    const FTEvent* d = person->death();
    int years = 0;
    int months = 0;
    int days = 0;
    // The order matters: hasFullDate() protects dateOf() from a null event, and difference() needs
    // its dates valid and in order. Dates that fail go on to the approximate age.
    if (hasFullDate(b) && hasFullDate(d) && dateOf(b).isValid() && dateOf(d).isValid() && dateOf(b) <= dateOf(d)) {
        difference(dateOf(b), dateOf(d), &years, &months, &days);
        return QStringLiteral("Died at %1, %2 and %3").arg(yearsText(years), monthsText(months), daysText(days));
    }
    // ageAtDeath() answers a single space when it knows no age; trimming makes that empty, so the
    // text for the living can follow.
    const QString age = person->ageAtDeath().trimmed();
    if (!age.isEmpty()) {
        // The age as typed: a number takes its noun as a count does, anything else stands as it is.
        bool number = false;
        const qint64 n = age.toLongLong(&number);
        return QStringLiteral("Died at about %1").arg(number ? yearsText(n) : age + QStringLiteral(" years"));
    }
    // The time since the birth is the age of the living only.
    if (yearOf(b) == 0 || KnownDeath::of(person))
        return QString(QLatin1String(""));
    const QDate today = QDate::currentDate();
    // `shownName` may be empty, as when FTPerson's own method calls this; the first name is then
    // used unchanged.
    const QString name = shownName ? shownName(person->firstName()) : person->firstName();
    if (hasFullDate(b) && dateOf(b).isValid() && dateOf(b) <= today) {
        difference(dateOf(b), today, &years, &months, &days);
        return QStringLiteral("Now %1, %2 and %3 since %4's birth").arg(yearsText(years), monthsText(months), daysText(days), name);
    }
    // Only the years are subtracted, so this can be one too high: born in December 1950, in March
    // 2020, gives 70 instead of 69.
    const int about = today.year() - b->year();
    return QStringLiteral("Now about %1 since %2's birth").arg(yearsText(about), name);
}

bool FTPerson::isLiving() const
{
    return isLiving(QDate::currentDate().year());
}

bool FTPerson::isRecentlyDead(int years) const
{
    return isRecentlyDead(years, QDate::currentDate().year());
}

bool FTPerson::isLiving(int thisYear) const
{
    if (KnownDeath::of(this))
        return false;
    int born = yearOf(birth());
    if (born == 0)
        born = estimatedBirthYear();
    if (born == 0)
        return false;
    // The limit is included: in 2020 someone born in 1920 still counts as living, someone born in
    // 1919 does not. With neither a birth year nor an estimate the answer is already false.
    return born >= thisYear - 100;
}

bool FTPerson::isRecentlyDead(int years, int thisYear) const
{
    const int died = yearOf(death());
    // With `years` at 10, a death in 2010 is recent up to and including 2020. A death known
    // without a year is never recent.
    return died != 0 && thisYear <= died + years;
}

int FTPerson::estimatedBirthYearBasedOn(const QList<FTPerson*>& persons, int increment)
{
    // Goes from the last person to the first and stops at the first birth year found, skipping
    // null entries. Only recorded years are read, never estimates, so estimating cannot call
    // itself in a loop.
    for (qsizetype i = persons.size() - 1; i >= 0; --i)
        if (const int year = persons[i] ? yearOf(persons[i]->birth()) : 0)
            return year + increment;
    return 0;
}

int FTPerson::estimatedBirthYear() const
{
    // The relatives of a person, each with the years to add to its birth year.
    auto chain = [](const FTPerson* p) -> int {
        // The order decides, as the first step that finds a year wins. A generation counts as 30
        // years: a parent born in 1900 gives 1930, and a child born in 1950 is looked at only if
        // no parent has a year, giving 1920.
        const std::pair<QList<FTPerson*> (FTPerson::*)() const, int> steps[] = {
            { &FTPerson::naturalParents, 30 },
            { &FTPerson::naturalChildren, -30 },
            { &FTPerson::naturalGrandParents, 60 },
            { &FTPerson::grandChildren, -60 },
            { &FTPerson::greatGrandChildren, -90 },
            { &FTPerson::siblings, 0 },
        };
        for (const auto& [list, increment] : steps)
            if (const int year = estimatedBirthYearBasedOn((p->*list)(), increment))
                return year;
        return 0;
    };
    // Three sources in turn: the spouses' own birth years taken unchanged, this person's
    // relatives, and last the relatives of the spouses.
    const QList<FTPerson*> partners = spouses();
    if (const int year = estimatedBirthYearBasedOn(partners, 0))
        return year;
    if (const int year = chain(this))
        return year;
    // The last spouse that tells anything; a later spouse without relatives does not undo an earlier estimate.
    int year = 0;
    for (const FTPerson* spouse : partners)
        if (const int estimate = chain(spouse))
            year = estimate;
    return year;
}
