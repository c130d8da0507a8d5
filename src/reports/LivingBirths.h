#pragma once

#include <QString>

class FTEvent;
class FTPerson;

// What a report may say of a living person's birth. With the births of living people left out, nothing a report
// prints may tell when or where a living person was born: not the date, not the year after a name or in a list of
// relatives, not the place, and no age counted from the birth. One word (the report's own: "Living person",
// "Living") stands where the date or the year would have stood.
//
//   const LivingBirths births(options.bIncludeLivingBirthDates, LocalizedString("IsAlive"));
//   heading += births.nameWithBirthAndDeathYears(person);        // "Ann Hart (Living person)"
//   if (births.withholdsEvent(row->pEvent(), row->owner())) date = births.word();
class LivingBirths {
public:
    LivingBirths(bool includeLivingBirths, const QString& word);

    const QString& word() const { return m_word; }
    // Whether the person's birth is left out: the choice says so and the person is living.
    bool withholdsBirthOf(const FTPerson* person) const;
    // The same for a person whose birth has a year: the only births a year or an age can give away.
    bool withholdsYearOf(const FTPerson* person) const;
    // Whether `event` is a birth that is left out: its owner's.
    bool withholdsEvent(const FTEvent* event, const FTPerson* owner) const;
    // The name with the years of birth and death; the word in place of a birth year that is left out
    // ("Ann Hart (Living person)"), the plain name when there is no year to stand for.
    QString nameWithBirthAndDeathYears(const FTPerson* person) const;
    // What follows a relative's name in a list: " (1980)", " (Living person)" for a birth left out, nothing
    // without a year.
    QString birthYearSuffix(const FTPerson* person) const;

private:
    bool m_include;
    QString m_word;
    // Living is counted as of the year the report began.
    int m_thisYear;
};
