/*
 * Checks how typed dates become qualifier, day, month and year, how those parts pack into a
 * sortable number and normalised text, and how a date field accepts or refuses input. A large
 * table drives the parser first; later tests take the validity rules, packing, text, reading
 * order, month names and word assignment one by one. The last groups cover the field validator,
 * its warnings about birth gaps, and Hebrew dates. The reading order, the stored defaults and the
 * default locale are shared by the whole process, so the fixture sets them up before each test,
 * and messages to the user are examined through its recorded prompts.
 */
#include "InstalledPrompts.h"
#include "model/Dates.h"

#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Builds the expected number independently of the code under test: year times 65536, plus month
// times 256, plus day. For 5 Jan 1900 that is 124518400 + 256 + 5 = 124518661. The parts are not
// checked, so month 13 or day 0 can be written on purpose.
constexpr quint32 key(int y, int m, int d) { return quint32(y) * 65536 + quint32(m) * 256 + quint32(d); }

// Every test starts with its own prompts, fresh defaults and the reading order it states.
class DatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown does not undo stored defaults, so a format or month list saved by one test has
        // to be dropped here before the next one reads dates.
        TestSupport::useFreshDefaults();
        Dates::setReadingOrderOverride(Dates::DayFirst);
    }
    void TearDown() override
    {
        // The override and the default locale outlive the fixture object, so leaving either set
        // would change how later tests in the same process read 1/5/1900.
        Dates::setReadingOrderOverride(Dates::FollowUser);
        QLocale::setDefault(QLocale::c());
    }
    // GoogleTest builds a new fixture object for each test, so the recorded prompts start afresh
    // without an explicit clear.
    InstalledPrompts prompts;
};

// One row of the reading table. Refused inputs give just the first three fields; the loop stops
// there and does not look at the defaults of the rest.
struct ReadCase {
    const char* typed;
    int order;
    bool ok;
    // Zero stands for a part that was not typed, so "Mar 1850" has day 0 and "1850" has both day
    // and month 0.
    int qual = 0, day = 0, month = 0, year = 0;
    const char* text = "";
    // Shares its name with the packing function above. The table rows are written outside the
    // struct, so key(...) there still means the function.
    quint32 key = 0;
};

const int D = Dates::DayFirst;
const int M = Dates::MonthFirst;
const int Y = Dates::YearFirst;

// order Y is asked for explicitly (the dates editor); D and M come from the user's format.
const ReadCase kReadCases[] = {
    // day first
    {"abt 5/1/1900", D, true, 1, 5, 1, 1900, "abt 05 Jan 1900", key(1900, 1, 5)},
    {"12 Jan 1900", D, true, 0, 12, 1, 1900, "12 Jan 1900", key(1900, 1, 12)},
    {"  12   jan\t1900 \n", D, true, 0, 12, 1, 1900, "12 Jan 1900", key(1900, 1, 12)},
    {"12-03-1900", D, true, 0, 12, 3, 1900, "12 Mar 1900", key(1900, 3, 12)},
    {"3 SEPTEMBER 1877", D, true, 0, 3, 9, 1877, "03 Sep 1877", key(1877, 9, 3)},
    {"Sept 1877", D, true, 0, 0, 9, 1877, "Sep 1877", key(1877, 9, 0)},
    {"5th Jan 1900", D, true, 0, 5, 1, 1900, "05 Jan 1900", key(1900, 1, 5)},
    {"Mar 1850", D, true, 0, 0, 3, 1850, "Mar 1850", key(1850, 3, 0)},
    {"1850", D, true, 0, 0, 0, 1850, "1850", key(1850, 0, 0)},
    {"0 Jan 1900", D, true, 0, 0, 1, 1900, "Jan 1900", key(1900, 1, 0)},
    // qualifiers and their steps of the key
    {"c 1820", D, true, 1, 0, 0, 1820, "abt 1820", key(1820, 0, 0)},
    {"Circa 1820", D, true, 1, 0, 0, 1820, "abt 1820", key(1820, 0, 0)},
    {"about Jun 1820", D, true, 1, 0, 6, 1820, "abt Jun 1820", key(1820, 6, 0)},
    {"Abt. 1820", D, true, 1, 0, 0, 1820, "abt 1820", key(1820, 0, 0)},
    {"bef 1900", D, true, 2, 0, 0, 1900, "bef 1900", key(1899, 0, 0)},
    {"before Mar 1900", D, true, 2, 0, 3, 1900, "bef Mar 1900", key(1900, 2, 0)},
    {"bef 3 Mar 1900", D, true, 2, 3, 3, 1900, "bef 03 Mar 1900", key(1900, 3, 3) - 1},
    {"aft 1900", D, true, 3, 0, 0, 1900, "aft 1900", key(1901, 0, 0)},
    {"aft Dec 1900", D, true, 3, 0, 12, 1900, "aft Dec 1900", key(1900, 13, 0)},
    {"AFTER 3 Mar 1900", D, true, 3, 3, 3, 1900, "aft 03 Mar 1900", key(1900, 3, 3) + 1},
    // leap years
    {"29 Feb 2000", D, true, 0, 29, 2, 2000, "29 Feb 2000", key(2000, 2, 29)},
    {"29 Feb 1904", D, true, 0, 29, 2, 1904, "29 Feb 1904", key(1904, 2, 29)},
    {"29 Feb 1600", D, true, 0, 29, 2, 1600, "29 Feb 1600", key(1600, 2, 29)},
    {"29 Feb 1900", D, false},
    {"31 Apr 1900", D, false},
    {"32 Jan 1900", D, false},
    // two-digit years are taken as written, not moved into a century
    {"5 Jan 90", D, true, 0, 5, 1, 90, "05 Jan 0090", key(90, 1, 5)},
    {"90", D, true, 0, 0, 0, 90, "0090", key(90, 0, 0)},
    // no date at all
    {"", D, true, 0, 0, 0, 0, "", 0},
    {"   ", D, true, 0, 0, 0, 0, "", 0},
    {"Y", D, true, 0, 0, 0, 0, "", 0},
    {"y", D, true, 0, 0, 0, 0, "", 0},
    // nonsense
    {"5 0 1900", D, false},
    {"5 13 1900", D, false},
    {"12 Foo 1900", D, false},
    {"hello", D, false},
    {"jan", D, false},
    {"0", D, false},
    {"...", D, false},
    {"1 2 3 4 5", D, false},
    {"abt abt 1900", D, false},
    {"1900 Jan 12", D, false},
    {"99999999999", D, false},
    {"1 Jan 99999999999", D, false},
    {"bet 1900", D, false},
    {"bet 1900 and 1910", D, false},
    {"between 1 Jan 1900 and 1910", D, false},
    {"est 1900", D, false},
    // month first
    {"abt 5/1/1900", M, true, 1, 1, 5, 1900, "abt 01 May 1900", key(1900, 5, 1)},
    {"1/5/1900", M, true, 0, 5, 1, 1900, "05 Jan 1900", key(1900, 1, 5)},
    {"Jan 5 1900", M, true, 0, 5, 1, 1900, "05 Jan 1900", key(1900, 1, 5)},
    {"12 Jan 1900", M, true, 0, 12, 1, 1900, "12 Jan 1900", key(1900, 1, 12)},
    {"12 January 1900", M, true, 0, 0, 12, 1900, "Dec 1900", key(1900, 12, 0)},
    {"abt 12 Jan 1900", M, true, 1, 12, 1, 1900, "abt 12 Jan 1900", key(1900, 1, 12)},
    {"bef 3/12/1900", M, true, 2, 12, 3, 1900, "bef 12 Mar 1900", key(1900, 3, 12) - 1},
    {"aft Mar 1900", M, true, 3, 0, 3, 1900, "aft Mar 1900", key(1900, 4, 0)},
    {"13/1/1900", M, false},
    {"2/29/1900", M, false},
    // year first, only when asked for
    {"1900 1 5", Y, true, 0, 5, 1, 1900, "05 Jan 1900", key(1900, 1, 5)},
    {"1900-Jan", Y, true, 0, 0, 1, 1900, "Jan 1900", key(1900, 1, 0)},
    {"abt 1900 3", Y, true, 1, 0, 3, 1900, "abt Mar 1900", key(1900, 3, 0)},
    {"bef 1900 3 5", Y, true, 2, 5, 3, 1900, "bef 05 Mar 1900", key(1900, 3, 5) - 1},
    {"1900 2 30", Y, false},
};

// Each row runs through parsing, text, packing and a second reading of the normalised text. Rows
// do not depend on each other, because any row that relies on the override sets it first.
TEST_F(DatesTest, ReadsTypedDates)
{
    for (const ReadCase& c : kReadCases) {
        // All rows share the same assertion lines, so the trace is what tells which input and
        // order failed.
        SCOPED_TRACE(testing::Message() << "\"" << c.typed << "\" order " << c.order);
        Dates::ReadOptions options;
        // Year first has to be passed in the options, because as a user preference it falls back
        // to day first. The override left by the previous row stays in place here, and the
        // explicit order must win over it.
        if (c.order == Y)
            options.order = Y;
        else
            Dates::setReadingOrderOverride(c.order);
        const std::optional<DateValue> v = Dates::getDateComponents(QString::fromUtf8(c.typed), options);
        // A fatal check, since the lines below dereference the optional. A mismatch ends the whole
        // test, so later rows are not tried.
        ASSERT_EQ(v.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(v->qual(), c.qual);
        EXPECT_EQ(v->day(), c.day);
        EXPECT_EQ(v->month(), c.month);
        EXPECT_EQ(v->year(), c.year);
        EXPECT_EQ(v->text(), QString::fromUtf8(c.text));
        // "bef" and "aft" move the key by one step of the smallest part given. "bef 1900" becomes
        // year 1899, "bef Mar 1900" becomes month 2, and "aft 3 Mar 1900" adds 1 to the day. "aft
        // Dec 1900" gives month 13, which sorts after 31 Dec 1900 and still before 1901.
        EXPECT_EQ(v->longDate(), c.key);
        // Packs the expected parts rather than the parsed ones, so an error in packing shows up
        // apart from an error in reading.
        EXPECT_EQ(Dates::getLongDate(c.qual, c.day, c.month, c.year), c.key);
        // The normalised text reads back to the same date, whatever the user's order.
        Dates::setReadingOrderOverride(c.order == M ? D : M);
        // The opposite order is in force here. "05 Jan 1900" survives it because a named month
        // leaves no doubt about which number is the day. The stored "0090" must likewise come back
        // as year 90.
        EXPECT_EQ(Dates::getDateComponents(v->text()), std::optional<DateValue>(DateValue(c.qual, c.day, c.month, c.year)));
    }
}

TEST_F(DatesTest, YearsAreBoundedByTheCurrentYear)
{
    // Taken from the clock so the limit moves with the calendar: the current year is accepted and
    // the next one is refused, both alone and inside a full date.
    const int now = QDate::currentDate().year();
    EXPECT_TRUE(Dates::getDateComponents(QString::number(now)));
    EXPECT_FALSE(Dates::getDateComponents(QString::number(now + 1)));
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("1 Jan %1").arg(now + 1)));
}

TEST_F(DatesTest, YearFirstUserFormatStillReadsDayFirst)
{
    Dates::setReadingOrderOverride(Dates::YearFirst);
    // The same words are accepted in the table above when the options ask for year first. Here the
    // order comes from the user's setting, so 1900 is tried as a day and fails.
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("1900 1 5")));
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("5 1 1900"))->text(), "05 Jan 1900");
}

TEST_F(DatesTest, ImpossibleFebruaryDayIsAnnouncedUnlessQuiet)
{
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("29 Feb 1900")));
    // Fatal, because the next lines index the first record and an empty list would be read out of
    // range.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "29 Feb is invalid for year 1900");
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    prompts.clear();
    // Just the quiet flag is named; the other options keep their defaults, so the date is still
    // read day first.
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("30 Feb 2000"), {.quiet = true}));
    // The arguments run qualifier, year, month, day, while getLongDate and dateStringFor take
    // qualifier, day, month, year. All are plain integers, so the compiler will not notice a swap.
    EXPECT_FALSE(Dates::isValidDate(0, 1900, 2, 29, true));
    EXPECT_TRUE(prompts.records.isEmpty());

    // Other impossible days are refused without a word.
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("31 Jun 1900")));
    // The list was cleared before the quiet calls, so it being empty shows that 31 Jun added
    // nothing even without the quiet flag.
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(DatesTest, ValidityRules)
{
    // The fields follow the argument order of isValidDate. Month and day may be 0 for unknown, but
    // a day needs a month, so year 1900 with day 5 alone is refused. Qualifiers 0 to 3 can pass; 4
    // is refused here although packing and text accept it.
    struct Case {
        int qual, year, month, day;
        bool ok;
    } cases[] = {
        {0, 1900, 0, 0, true},  {1, 1900, 1, 31, true}, {3, 1900, 12, 31, true}, {4, 1900, 1, 1, false},
        {-1, 1900, 1, 1, false}, {0, 0, 1, 1, false},   {0, -5, 0, 0, false},    {0, 1900, 0, 5, false},
        {0, 1900, -1, 0, false}, {0, 1900, 13, 0, false}, {0, 1900, 1, -1, false}, {0, 1900, 11, 31, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dates::isValidDate(c.qual, c.year, c.month, c.day), c.ok)
            << c.qual << " " << c.year << "-" << c.month << "-" << c.day;
    // A century year is a leap year only when 400 divides it, which separates 2000 from 1900. Year
    // 0 would pass that division, yet it must give false because 0 means no year.
    EXPECT_TRUE(Dates::isLeapYear(2000));
    EXPECT_FALSE(Dates::isLeapYear(1900));
    EXPECT_FALSE(Dates::isLeapYear(0));
    // Month comes before year here. A month outside the calendar gives 0 days instead of an error.
    EXPECT_EQ(Dates::daysInMonth(2, 1904), 29);
    EXPECT_EQ(Dates::daysInMonth(13, 1904), 0);
}

TEST_F(DatesTest, PackingOutsideWhatTheReaderMakes)
{
    // No year: month and day only, whatever the qualifier.
    EXPECT_EQ(Dates::getLongDate(2, 5, 3, 0), 3u * 256 + 5);
    // A day without a month is not moved.
    EXPECT_EQ(Dates::getLongDate(2, 5, 0, 1900), key(1900, 0, 5));
    // "aft" would normally add a step, but with the month missing the key stays at year 1900,
    // month 0, day 5.
    EXPECT_EQ(Dates::getLongDate(3, 5, 0, 1900), key(1900, 0, 5));
    // "about" and "between" do not move the key.
    EXPECT_EQ(Dates::getLongDate(1, 5, 3, 1900), key(1900, 3, 5));
    EXPECT_EQ(Dates::getLongDate(4, 5, 3, 1900), key(1900, 3, 5));
    // Keys order dates: bef 1900 < 1900 < Jan 1900 < 01 Jan 1900 < aft 1900.
    EXPECT_LT(Dates::getLongDate(2, 0, 0, 1900), Dates::getLongDate(0, 0, 0, 1900));
    // Missing parts pack as 0, so a bare year sorts ahead of its months and a bare month ahead of
    // its days.
    EXPECT_LT(Dates::getLongDate(0, 0, 0, 1900), Dates::getLongDate(0, 0, 1, 1900));
    EXPECT_LT(Dates::getLongDate(0, 0, 1, 1900), Dates::getLongDate(0, 1, 1, 1900));
    // 31 Dec 1900 adds only 12 * 256 + 31 = 3103 to its year, well below the 65536 that moves "aft
    // 1900" to the start of 1901.
    EXPECT_LT(Dates::getLongDate(0, 31, 12, 1900), Dates::getLongDate(3, 0, 0, 1900));
}

TEST_F(DatesTest, TextOfStoredNumbers)
{
    // Qualifier 4 can be printed as "bet" although the reader refuses that word when typed, so
    // this text does not read back.
    EXPECT_EQ(Dates::dateStringFor(4, 5, 3, 1900), "bet 05 Mar 1900");
    // A qualifier number without a word is dropped and the rest of the date is still printed.
    EXPECT_EQ(Dates::dateStringFor(7, 0, 0, 1900), "1900");
    // Without a year nothing is printed, not even the qualifier, day and month that were given.
    EXPECT_EQ(Dates::dateStringFor(1, 5, 3, 0), "");
    EXPECT_EQ(Dates::dateStringFor(0, 5, 0, 1900), "05 1900");
    // Day and year are zero-padded to two and four digits, never cut; a negative number keeps its sign in front.
    EXPECT_EQ(Dates::dateStringFor(0, 31, 0, 45), "31 0045");
    EXPECT_EQ(Dates::dateStringFor(0, 0, 0, 12345), "12345");
    // The width of four includes the minus sign, which leaves room for a single padding zero.
    EXPECT_EQ(Dates::dateStringFor(0, 0, 0, -45), "-045");
    EXPECT_EQ(Dates::dateStringFor(0, 123, 0, 1900), "123 1900");
    // A stored month outside 1-12 is left out rather than read past the names.
    EXPECT_EQ(Dates::dateStringFor(0, 0, 13, 1900), "1900");

    // The constructor takes qualifier, day, month, year, and its text and key must agree with the
    // static functions for the same numbers.
    const DateValue v(1, 5, 1, 1900);
    EXPECT_EQ(v.text(), "abt 05 Jan 1900");
    EXPECT_EQ(v.longDate(), key(1900, 1, 5));
}

TEST_F(DatesTest, UndatedYIsKeptOnlyByDeathsAndMarriages)
{
    const std::optional<DateValue> y = Dates::getDateComponents(QStringLiteral("y"));
    // A lone "y" reads successfully but carries no date, so having a value must not be taken to
    // mean that a date is present. That is what hasDate is for.
    ASSERT_TRUE(y);
    EXPECT_TRUE(y->isUndatedY());
    EXPECT_FALSE(y->hasDate());
    EXPECT_EQ(y->longDate(), 0u);
    // The flag decides whether the bare "y" is kept as text or turned into an empty string. A real
    // date prints as usual, as the last line shows.
    EXPECT_EQ(y->eventDateText(true), "y");
    EXPECT_EQ(y->eventDateText(false), "");
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("abt 1900"))->eventDateText(true), "abt 1900");
}

TEST_F(DatesTest, ReadingOrderFromTheUsersFormat)
{
    // The formats come in two notations, pattern letters and percent codes, and both must lead to
    // the same three orders. Quoted words such as 'de' do not disturb the result, and an empty
    // format falls back to day first.
    struct Case {
        const char* format;
        int order;
    } cases[] = {
        {"dd/MM/yyyy", D}, {"M/d/yy", M},    {"yyyy-MM-dd", Y},          {"dd.MM.yy", D},
        {"%m/%d/%Y", M},   {"%d %b %Y", D},  {"%Y-%m-%d", Y},            {"d 'de' MMMM 'de' y", D},
        {"", D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dates::readingOrderOfFormat(QString::fromUtf8(c.format)), c.order) << c.format;

    // The fixture forces day first, so that override has to go before the locale can have any
    // effect.
    Dates::setReadingOrderOverride(Dates::FollowUser);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Despite its name the function returns a reading order, not a format string.
    EXPECT_EQ(Dates::defaultShortDateFormat(), M);
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("1/5/1900"))->text(), "05 Jan 1900");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(Dates::defaultShortDateFormat(), D);
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("1/5/1900"))->text(), "01 May 1900");

    // The user's own format wins over the locale's, and a forced order over both.
    UserDefaults::standard().setString(QStringLiteral("NSShortDateFormatString"), QStringLiteral("%m/%d/%Y"));
    // The default locale is still British, which alone would give day first, so month first can
    // come only from the stored format.
    EXPECT_EQ(Dates::defaultShortDateFormat(), M);
    Dates::setReadingOrderOverride(Dates::DayFirst);
    EXPECT_EQ(Dates::defaultShortDateFormat(), D);
}

TEST_F(DatesTest, UsersOwnMonthNames)
{
    // Twelve names in calendar order; the position in the list gives the month number, so "août"
    // in eighth place reads as 8.
    UserDefaults::standard().setObject(
        QStringLiteral("NSShortMonthNameArray"),
        QStringList{"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."});
    const Dates::ReadOptions user{.useEnglishNames = false};
    // Case, diacritics and the abbreviation's full stop do not matter.
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("12 FEVR 1900"), user)->month(), 2);
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("3 août 1900"), user)->month(), 8);
    // The full name is understood although the stored list holds just the abbreviation "déc.".
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("3 Décembre 1900"), user)->month(), 12);
    // With the user's names in use the English ones are not a fallback, so "Feb" is refused while
    // "FEVR" is accepted.
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("3 Feb 1900"), user));
    // Stored text stays English; the user's names only when asked for.
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("3 août 1900"), user)->text(), "03 Aug 1900");
    // The last argument switches off English names, and the month is then printed as the user
    // stored it, accent included.
    EXPECT_EQ(Dates::dateStringFor(0, 3, 8, 1900, false), "03 août 1900");
    // English reading ignores them.
    EXPECT_FALSE(Dates::getDateComponents(QStringLiteral("3 août 1900")));

    // Month-first reading tells a user month name from a number as well.
    Dates::setReadingOrderOverride(Dates::MonthFirst);
    // Month first would take a leading 12 as the month, but the second word is recognised as a
    // month name, so 12 becomes the day.
    EXPECT_EQ(Dates::getDateComponents(QStringLiteral("12 févr. 1900"), user)->day(), 12);
}

TEST_F(DatesTest, WordAssignment)
{
    const QStringList& q = Dates::qualifierWords();
    const QStringList months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Joins the four words in the fixed order qualifier, day, month, year. Empty words leave their
    // bars behind, so "ABT|||1900" shows at once which places were not filled.
    auto words = [](const Dates::Words& w) { return QStringList{w.qual, w.day, w.month, w.year}.join('|'); };
    EXPECT_EQ(words(Dates::getDateComponentsForDMY({"ABT", "1900"}, q, months)), "ABT|||1900");
    // With two words the first may be a qualifier or a month, and the two word lists passed in
    // decide which.
    EXPECT_EQ(words(Dates::getDateComponentsForDMY({"MAR", "1900"}, q, months)), "||MAR|1900");
    // With four words the first goes to the qualifier by position, even when it is not a known
    // one. Assigning words is therefore no proof that they are valid.
    EXPECT_EQ(words(Dates::getDateComponentsForDMY({"X", "5", "MAR", "1900"}, q, months)), "X|5|MAR|1900");
    EXPECT_EQ(words(Dates::getDateComponentsForMDY({"5", "3", "1900"}, q, months)), "|3|5|1900");
    EXPECT_EQ(words(Dates::getDateComponentsForMDY({"ABT", "5", "3", "1900"}, q, months)), "ABT|3|5|1900");
    // Five words fit no pattern, and the result is four empty words rather than a partial guess.
    EXPECT_EQ(words(Dates::getDateComponentsForDMY({"1", "2", "3", "4", "5"}, q, months)), "|||");
    // Year first keeps what the caller had in the words it does not assign.
    EXPECT_EQ(words(Dates::getDateComponentsForYMD({"1900", "3"}, q, months, {"", "7", "", ""})), "|7|3|1900");
}

// ---------------------------------------------------------------------------------------------
// The date-field validator

const QString kHelpStart = QStringLiteral("The required date format is:\n\n  qqq mm dd yyyy (US)\n");

TEST_F(DatesTest, ValidatorNormalisesAcceptedDates)
{
    Dates::TextField f(QStringLiteral("  abt\t5/1/1900 \n"));
    // Set beforehand so that the later check proves the validator clears the colour, and does not
    // merely leave it alone.
    f.red = true;
    // A null person means there are no relatives to compare with, so only the date itself is
    // checked.
    EXPECT_TRUE(Dates::validateDateField(f, nullptr));
    EXPECT_EQ(f.text, "abt 05 Jan 1900");
    EXPECT_FALSE(f.red);

    Dates::TextField y(QStringLiteral(" y "));
    EXPECT_TRUE(Dates::validateDateField(y, nullptr));
    // The field shows a capital Y, whereas eventDateText gives a small one for the same input.
    EXPECT_EQ(y.text, "Y");

    Dates::TextField empty(QStringLiteral(""));
    EXPECT_TRUE(Dates::validateDateField(empty, nullptr));
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(DatesTest, ValidatorRefusesWithHelpAndRedText)
{
    Dates::TextField f(QStringLiteral("bet  1900\nand 1910 "));
    EXPECT_FALSE(Dates::validateDateField(f, nullptr));
    EXPECT_TRUE(f.red);
    // Even refused text has its white space trimmed and collapsed. The words are kept so the user
    // can correct them.
    EXPECT_EQ(f.text, "bet 1900 and 1910");
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Message);
    EXPECT_TRUE(prompts.records[0].text.startsWith(kHelpStart)) << prompts.records[0].text.toStdString();
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning) << "a refused date, though the text is the format's help";
    EXPECT_TRUE(prompts.records[0].text.endsWith("\n\nNote: The year must be <= the current year."));

    // The February message comes first, then the help.
    prompts.clear();
    Dates::TextField feb(QStringLiteral("29 Feb 1900"));
    EXPECT_FALSE(Dates::validateDateField(feb, nullptr));
    // The validator does not silence the reader, so an impossible February day produces two
    // messages, and their order matters to the user.
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, "29 Feb is invalid for year 1900");
    EXPECT_TRUE(prompts.records[1].text.startsWith(kHelpStart));
    EXPECT_EQ(feb.text, "29 Feb 1900");
}

Dates::Relative relative(const char* firstName, const char* gender, int year)
{
    // Packs the year alone, so gaps between relatives made here and an entry of "1900" are exact
    // whole years. Year 0 gives key 0, meaning no known birth.
    return {QString::fromUtf8(firstName), QString::fromUtf8(gender), Dates::getLongDate(0, 0, 0, year), year};
}

TEST_F(DatesTest, BirthGapWarnings)
{
    Dates::Person john{"John Smith", "John", "M", {}, {}};
    // Three relatives must stay silent: Carl at a gap of 40 years, Ed because his year is 0, and
    // Old among the parents at 40 years.
    john.children = {relative("Anne", "F", 1910), relative("Carl", "M", 1940), relative("Bob", "M", 1970),
                     relative("Dora", "F", 1895), relative("Ed", "M", 0)};
    john.parents = {relative("Adam", "M", 1830), relative("Mary", "F", 1890), relative("Zoe", "F", 1905),
                    relative("Old", "M", 1860)};

    Dates::TextField f(QStringLiteral("1900"));
    // The gaps only warn. The field is still accepted and its text stays as entered.
    EXPECT_TRUE(Dates::validateDateField(f, &john));
    EXPECT_EQ(f.text, "1900");
    ASSERT_EQ(prompts.records.size(), 1);
    const ScriptedPrompts::Record& r = prompts.records[0];
    EXPECT_EQ(r.kind, ScriptedPrompts::Choose);
    EXPECT_EQ(r.text, "WARNING - Inconsistent date?");
    EXPECT_EQ(r.buttons, QStringList{"I will fix it now"});
    // Children come first and then parents, each in list order, and each paragraph ends with a
    // blank line, the last one too. "His" follows the person's gender, while daughter, son, father
    // and mother follow the relative's.
    EXPECT_EQ(r.info,
              "John Smith (born 1900) would have been only 10 years old when his daughter Anne was born in 1910\n\n"
              "John Smith (born 1900) would have been 70 years old when his son Bob was born in 1970\n\n"
              "John Smith (born 1900) would have been born 5 years after his daughter Dora was born in 1895\n\n"
              "John Smith's father Adam (born 1830) would have been 70 years old when John was born in 1900\n\n"
              "John Smith's mother Mary (born 1890) would have been only 10 years old when John was born in 1900\n\n"
              "John Smith (born 1900) would have been born 5 years before his mother Zoe (born 1905)\n\n");
}

TEST_F(DatesTest, BirthGapsThatNeedNoWarning)
{
    // The gaps sit at 13 and 60 years on both sides, and neither end is reported. The "%1" in the
    // name checks that it is printed literally and not filled in as a placeholder.
    Dates::Person mary{"Mary %1 Jones", "Mary", "F", {relative("Al", "M", 1913), relative("Bo", "M", 1960)},
                       {relative("Cy", "M", 1840), relative("Di", "F", 1887)}};
    Dates::TextField f(QStringLiteral("1900"));
    EXPECT_TRUE(Dates::validateDateField(f, &mary));
    EXPECT_TRUE(prompts.records.isEmpty());

    // Gaps count whole years between the keys: 13 years less a day is still "only 12".
    mary.children = {{"Al", "M", key(1913, 1, 1), 1913}};
    // The keys differ by 13 * 65536 - 1 = 851967, and dividing by 65536 and dropping the remainder
    // gives 12. Subtracting the years alone would give 13 and no warning.
    const QString w = Dates::birthGapWarnings(key(1900, 1, 2), 1900, mary);
    EXPECT_EQ(w, "Mary %1 Jones (born 1900) would have been only 12 years old when her son Al was born in 1913\n\n");

    // No entered date, nothing to compare.
    Dates::TextField none(QStringLiteral(""));
    // A child born in 1901 would draw a warning against 1900, so the silence shows that an empty
    // field skips the comparison.
    mary.children = {relative("Al", "M", 1901)};
    EXPECT_TRUE(Dates::validateDateField(none, &mary));
    EXPECT_TRUE(prompts.records.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Hebrew calendar

TEST_F(DatesTest, HebrewDates)
{
    // Published conversions (day, month and year agree with hebcal; month names as ICU spells them).
    struct Case {
        QDate date;
        const char* hebrew;
        const char* month;
    } cases[] = {
        {QDate(2000, 1, 1), "23 Tevet 5760", "Tevet"},
        {QDate(2023, 9, 16), "1 Tishri 5784", "Tishri"},
        {QDate(1948, 5, 14), "5 Iyar 5708", "Iyar"},
        {QDate(2024, 2, 10), "1 Adar I 5784", "Adar I"},
        {QDate(2024, 3, 24), "14 Adar II 5784", "Adar II"},
        {QDate(2025, 3, 14), "14 Adar 5785", "Adar"},
        {QDate(2000, 2, 29), "23 Adar I 5760", "Adar I"},
        {QDate(1900, 12, 25), "3 Tevet 5661", "Tevet"},
        {QDate(1776, 7, 4), "17 Tamuz 5536", "Tamuz"},
    };
    // Passed explicitly so the expected day, month, year layout does not depend on the machine's
    // locale.
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    for (const Case& c : cases) {
        // Starts with a wrong value on each pass, so a conversion that failed to write the month
        // could not go unnoticed.
        QString month = "stale";
        EXPECT_EQ(Dates::hebrewDateFor(c.date, &month, british), c.hebrew) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(month, c.month);
    }
    QString month = "stale";
    // An invalid date gives empty text and must also clear the month, or the caller would keep
    // showing the previous one.
    EXPECT_EQ(Dates::hebrewDateFor(QDate(), &month, british), "");
    EXPECT_EQ(month, "");
    // Follows the locale's long style.
    EXPECT_EQ(Dates::hebrewDateFor(QDate(2000, 1, 1), nullptr, QLocale(QLocale::German, QLocale::Germany)),
              "23. Tevet 5760 AM");
}

} // namespace
