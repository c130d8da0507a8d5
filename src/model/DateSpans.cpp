/*
 * Counts whole years between stored dates and tests lifespans on packed keys, by arithmetic alone:
 * from 15 March 1900 to 10 March 1950 is 49 years.
 */
#include "model/DateSpans.h"

int yearsBetween(int year, int month, int day, int earlierYear, int earlierMonth, int earlierDay)
{
    if (earlierYear == 0 || earlierYear > year)
        return 0;
    int n = year - earlierYear;
    if (month != 0 && n >= 1) {
        if (earlierMonth > month || (earlierMonth == month && day != 0 && earlierDay > day))
            --n;
    }
    return n;
}

bool plausibleLifespan(quint32 birthKey, quint32 deathKey, int deathMonth, int deathDay, int maximumYears)
{
    const qint64 b = birthKey;
    qint64 d = deathKey;
    // The month bits are still 0 here, so adding 12 turns a bare 1900 into December 1900.
    if (deathMonth == 0)
        d += 12 << 8;
    if (deathDay == 0)
        d += 31;
    return !(d < b || ((d - b) >> 16) > maximumYears);
}
