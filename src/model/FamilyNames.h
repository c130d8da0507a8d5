#pragma once

#include <QSet>
#include <QString>

class FTPerson;

// The rules of family names, in one place: the words that the family-name rule of a person's name knows
// (family-name prefixes such as "van", "de", "mac", which stay with the family name that follows them, and
// suffixes such as "Jr" and "III", which stay with the family name before them), and which family names capitals
// apply to and how. The typing rule (the user default "uppercaseFamilyName"), Capitalise All and All in Capitals
// all go by these.
namespace FamilyNames {
// 32 prefixes, compared as written (the caller lower-cases the word it tests).
const QSet<QString>& prefixes();
// "Jr", "Sr" and the Roman numerals "I" to "XX".
const QSet<QString>& suffixes();
// Whether a word follows a family name rather than being one: one of suffixes() in any case, with or without a
// point after it ("Jr.", "iii").
bool isSuffix(const QString& word);
// Whether a word is a Roman numeral written in capitals ("XIII", "MCX"): a number, whose capitals no rule changes.
bool isNumeral(const QString& word);

// Whether a word is one of prefixes(), as written or in small letters ("Van" as "van").
bool isPrefix(const QString& word);

// The family name of a person's name: none in one word; the second of two; otherwise the last word with the
// suffixes after it and the prefixes before it ("Jean de la Fontaine" -> "de la Fontaine", "Henry Ford II" ->
// "Ford II"), never the first word.
QString familyNameOf(const QString& name);
// A family name without the suffixes after it, the name a family shares ("SMITH Jr." -> "SMITH", "Ford II" ->
// "Ford", "de la Fontaine" as it is); a name that is nothing but suffixes ("Jr") stays as it is.
QString withoutSuffixes(const QString& familyName);
// The family name a person is listed, grouped and sorted under wherever people are put by family name: their
// family name without its suffixes ("Tom SMITH Jr." among the SMITHs).
QString listedUnder(const FTPerson& person);
// Whether a person's name holds the family name: the name's family name without its suffixes is that family name
// without its suffixes, case and accents aside ("John Smith Jr" holds "Smith", "Jean de la Fontaine" holds
// "de la Fontaine" but not "Fontaine").
bool holdsFamilyName(const QString& name, const QString& familyName);
// Where a family name stands in a person's name: the start of its last appearance there as whole words, case
// aside (the end of the name, or before the suffixes); -1 where it is not there.
qsizetype indexIn(const QString& name, const QString& familyName);

// How the rules that write capitals (the typing rule, Capitalise All, All in Capitals) treat a family name.
enum class Capitals {
    // One word of letters and digits, or the Irish O' before one (Smith, Åström, O'Brien): written in capitals or
    // capitalised.
    Apply,
    // A name that a hyphen or another apostrophe joins (d'Arcy, d'Este, Hart-Davis): only its bearer knows which
    // letters are capitals, so it is left as written and the conversions list it for the user.
    LeftAlone,
    // No family name these rules are for (a quoted nickname such as "Alix", a bracketed name such as (Albert), one
    // with a point, a blank or no letter at all): left as written, and not listed.
    NotACandidate,
};
Capitals capitalsOf(const QString& familyName);
// Whether capitals apply to the family name: capitalsOf() is Capitals::Apply.
bool takesCapitals(const QString& familyName);
// A family name as a rule of capitals writes it: the words that name the family, which are all its words but the
// prefixes before its last word and the suffixes after it ("Fontaine" of "de la Fontaine", "SMITH" of "SMITH Jr.",
// both of "Garcia Lopez"), in capitals or capitalised(); the prefixes and suffixes as written. Blanks and no-break
// spaces (as a GEDCOM import joins a family name's words) part the words alike. A word capitals do not apply to
// stays as written ("(Albert)"); a null text where one is left to its bearer, and `why` says why: a word that a
// hyphen or another apostrophe joins (Capitals::LeftAlone: "d'Arcy", "Hart-Davis"), or, capitalised, a name
// whose particles are written in capitals ("DE LA CRUZ" may be "De La Cruz" or "de la Cruz").
enum class Conversion { Capitals, Capitalised };
enum class LeftAlone { Joined, ParticlesInCapitals };
QString converted(const QString& familyName, Conversion conversion, LeftAlone* why = nullptr);
// The name in capitals for the typing rule: its family name (familyNameOf()) as converted() writes it in
// capitals ("Tom Smith Jr." -> "Tom SMITH Jr.", "Ann O'Brien" -> "Ann O'BRIEN", "Jean de la Fontaine" ->
// "Jean de la FONTAINE"); the name as it is where that is null ("Anne Smith-Jones").
QString uppercaseFamilyName(const QString& name);
// A family name written all in capitals or all in small letters, capitalised: the first letter in capitals, the
// others not, but a capital follows O' ("o'brien" -> "O'Brien") and Mc ("MCKEE" -> "McKee"). A name already in
// mixed case comes back as it is (Macaluso, MacDonald, FitzGerald), and so does a Roman numeral. A null text for
// a name capitals do not apply to (d'Arcy, Hart-Davis, "Alix").
QString capitalised(const QString& familyName);
}
