#pragma once

#include <QString>

// The texts that name a person with the years of birth and death (0: none), made from the values alone, so that a
// pass over a whole database can write them from its stored rows without reading each person's records.
// `diedUndated`: the death is known and its year is not (KnownDeath::withoutYear): it reads as a death whose date is
// not known, never as the open end of a living person's years.
namespace PersonYears {
// " (1850 - 1900)", " (1850 - )", " ( - 1900)", " (1850 - date unknown)"; empty without either year or death.
QString suffix(int born, int died, bool diedUndated, const QString& separator);
// FTPerson::nameWithBirthAndDeathYears() of a person of this name and years.
QString nameWithBirthAndDeathYears(const QString& name, int born, int died, bool diedUndated);
// FTPerson::nameWithIdBirthAndDeathYears() of a person of this number, name and years.
QString nameWithIdBirthAndDeathYears(int numericId, const QString& name, int born, int died, bool diedUndated);
}
