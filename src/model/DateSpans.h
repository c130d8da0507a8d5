#pragma once

#include <QtGlobal>

// Spans between two stored dates (year, month, day as an event keeps them; 0 unknown), counted the way the events
// count them, for the checks of the whole database that read the numbers without the events.

// Whole years from the earlier date to the later one: 0 when the earlier year is unknown or after the later one; a
// year not complete yet (by month, then day, where the later date has them) does not count.
int yearsBetween(int year, int month, int day, int earlierYear, int earlierMonth, int earlierDay);
// Whether a death can follow a birth (packed date keys, both known) within `maximumYears`: a death without a month
// or day counts from the end of its year or month.
bool plausibleLifespan(quint32 birthKey, quint32 deathKey, int deathMonth, int deathDay, int maximumYears);
