/*
 * Checks a typed date when editing ends and, for a birth date, compares it with the births of the
 * person's children and parents. validateDateField cleans the text and has getDateComponents read
 * it, then either writes the normalised text back or marks the field red and returns false.
 * birthGapWarnings measures the gaps on the packed keys and uses the plain years only in its
 * wording.
 */
#include "model/Dates.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"

namespace {

// The word for a man, for a woman, or for a person of unknown sex, who is neither ("their child", not "her
// daughter").
QString bySex(const QString& gender, const char* man, const char* woman, const char* unknown)
{
    // The stored gender is compared with the localised short forms, so an empty or unrecognised
    // one falls through to the neutral word.
    const char* key = gender == LocalizedString(QStringLiteral("MaleShort"))   ? man
        : gender == LocalizedString(QStringLiteral("FemaleShort")) ? woman
                                                                   : unknown;
    return LocalizedString(QString::fromLatin1(key));
}

QString hisOrHer(const QString& gender) { return bySex(gender, "his", "her", "their"); }

QString sonOrDaughter(const QString& gender) { return bySex(gender, "son", "daughter", "child"); }

QString fatherOrMother(const QString& gender) { return bySex(gender, "father", "mother", "parent"); }

// Whole years between two packed keys, rounded down (the keys keep the year above bit 16).
int yearGap(quint32 later, quint32 earlier) { return int((qint64(later) - qint64(earlier)) >> 16); }

QString n(qint64 v) { return QString::number(v); }
QString years(qint64 v) { return Counted::form(v, QStringLiteral("%1 year|%1 years")); }

} // namespace

QString Dates::birthGapWarnings(quint32 enteredKey, int enteredYear, const Person& person)
{
    QString out;
    if (enteredKey == 0)
        return out;
    // The formats below are built with the multi-argument arg(), which substitutes in one pass, so a
    // name holding "%1" is printed as it is.
    for (const Relative& child : person.children) {
        // An unknown birth has key 0 and would otherwise read as a child born many centuries too
        // early.
        if (child.birthKey == 0)
            continue;
        // A gap of 13 to 60 years passes silently. Month and day count too: from 20 Jun 1900 to 10
        // Jun 1912 the keys differ by 12 * 65536 - 10, which yearGap rounds down to 11, so the
        // "only" warning is given.
        const int g = yearGap(child.birthKey, enteredKey);
        if (g > 60)
            out += QStringLiteral("%1 (born %2) would have been %3 old when %4 %5 %6 was born in %7\n\n")
                       .arg(person.name, n(enteredYear), years(g), hisOrHer(person.gender), sonOrDaughter(child.gender),
                            child.firstName, n(child.birthYear));
        else if (g >= 1 && g <= 12)
            out += QStringLiteral("%1 (born %2) would have been only %3 old when %4 %5 %6 was born in %7\n\n")
                       .arg(person.name, n(enteredYear), years(g), hisOrHer(person.gender), sonOrDaughter(child.gender),
                            child.firstName, n(child.birthYear));
        else if (g <= 0)
            out += QStringLiteral("%1 (born %2) would have been born %3 after %4 %5 %6 was born in %7\n\n")
                       .arg(person.name, n(enteredYear), years(-g), hisOrHer(person.gender), sonOrDaughter(child.gender),
                            child.firstName, n(child.birthYear));
    }
    for (const Relative& parent : person.parents) {
        if (parent.birthKey == 0)
            continue;
        // The entered person is the child here, so the parent's key is the one subtracted. A
        // parent born 1 May 1850 and an entered 1 May 1840 give -10, worded as born 10 years
        // before.
        const int g = yearGap(enteredKey, parent.birthKey);
        if (g > 60)
            out += QStringLiteral("%1's %2 %3 (born %4) would have been %5 old when %6 was born in %7\n\n")
                       .arg(person.name, fatherOrMother(parent.gender), parent.firstName, n(parent.birthYear), years(g),
                            person.firstName, n(enteredYear));
        else if (g >= 1 && g <= 12)
            out += QStringLiteral("%1's %2 %3 (born %4) would have been only %5 old when %6 was born in %7\n\n")
                       .arg(person.name, fatherOrMother(parent.gender), parent.firstName, n(parent.birthYear), years(g),
                            person.firstName, n(enteredYear));
        else if (g <= 0)
            out += QStringLiteral("%1 (born %2) would have been born %3 before %4 %5 %6 (born %7)\n\n")
                       .arg(person.name, n(enteredYear), years(-g), hisOrHer(person.gender),
                            fatherOrMother(parent.gender), parent.firstName, n(parent.birthYear));
    }
    return out;
}

bool Dates::validateDateField(Field& field, const Person* person)
{
    QString s = field.string();
    s.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
    // One pass only halves a run of blanks (four become two), so it repeats until no pair is left.
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    s = s.trimmed();

    // A bare "Y" has no year to compare, so it is accepted before the reader and the birth check.
    if (s == QLatin1String("Y") || s == QLatin1String("y")) {
        field.setTextRed(false);
        field.setString(QStringLiteral("Y"));
        return true;
    }

    const std::optional<DateValue> v = getDateComponents(s);
    if (!v) {
        field.setTextRed(true);
        // Rewritten only when the cleaning changed something; the user goes on from the typed
        // words, not from a normalised text.
        if (s != field.string())
            field.setString(s);
        DisplayAlert(AlertStyle::Warning, LocalizedHelpString(QStringLiteral("DateFormatHelp")));
        return false;
    }

    if (person) {
        // An accepted text without a year has key 0 and so brings no warnings.
        const QString warnings = birthGapWarnings(v->longDate(), v->year(), *person);
        // The answer is not used: whatever the user picks, the date is accepted below.
        if (!warnings.isEmpty())
            Prompts::current().choose(LocalizedString(QStringLiteral("InconsistentDateWarning")), warnings,
                                      {LocalizedString(QStringLiteral("IWillFixItNow"))});
    }

    field.setTextRed(false);
    field.setString(v->text());
    return true;
}
