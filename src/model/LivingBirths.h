#pragma once

#include <QString>

#include <memory>
#include <vector>

class EventInfo;
class FTEvent;
class FTPerson;

// What an output may say of a living person's birth: the Story page and its copy for a word processor, the
// narrative reports, the family group sheet and the hierarchy diagram all ask it. With the births of living people
// left out, nothing printed may tell when or where a living person was born: not the date, not the year after a
// name, in a list of relatives, a heading, a file's name or a timeline, not the place, no age counted from the
// birth, and not the date or place of a christening or baptism, from which a birth is commonly taken. One word
// (the output's own: "Living person", "Living") stands where the date or the year would have stood; an output
// without a word shows the name alone.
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
    // Whether `event` is left out with its owner's birth: the birth itself, a christening or a baptism.
    bool withholdsEvent(const FTEvent* event, const FTPerson* owner) const;
    // For a row of `event`: when it is left out, the word stands for its date (where it had a date or a place) and
    // its place is cleared. Answers whether it was left out, so that no age at it is shown either.
    bool withholdDateAndPlace(const FTEvent* event, const FTPerson* owner, QString& date, QString& place) const;
    // The birth year an output may show: 0 when there is none or it is left out.
    int shownBirthYear(const FTPerson* person) const;
    // The name with the years of birth and death; the word in place of a birth year that is left out
    // ("Ann Hart (Living person)"), the plain name when there is no year or no word to stand for it.
    QString nameWithBirthAndDeathYears(const FTPerson* person) const;
    // What follows a relative's name in a list: " (1980)", " (Living person)" for a birth left out (nothing
    // without a word), nothing without a year.
    QString birthYearSuffix(const FTPerson* person) const;

    // Moves the rows of events left out to the head of a list sorted by date, in their order: standing among the
    // dated rows, a row would tell between which dates its birth fell.
    void putWithheldFirst(std::vector<std::unique_ptr<EventInfo>>& rows) const;

    // Whether `event` is one a birth is taken from when none is recorded: a christening or a baptism.
    static bool standsForBirth(const FTEvent* event);

private:
    bool m_include;
    QString m_word;
    // Living is counted as of the year the output began.
    int m_thisYear;
};
