#pragma once

#include <QSet>
#include <QString>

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

// The family name of a person's name: none in one word; the second of two; otherwise the last word with the
// suffixes after it and the prefixes before it ("Jean de la Fontaine" -> "de la Fontaine", "Henry Ford II" ->
// "Ford II"), never the first word.
QString familyNameOf(const QString& name);

// Which family names capitals apply to: one word of letters and digits, where a hyphen or an apostrophe may join
// two of them (Smith, Hart-Davis, O'Brien, d'Arcy). Any other family name (a quoted nickname such as "Alix", a
// bracketed name such as (Albert), one with a point, a blank or no letter at all) is left as written by every rule
// that writes capitals, and is not listed as left alone: it was never a name they apply to.
bool takesCapitals(const QString& familyName);
// The name in capitals for the typing rule: the last word before any suffixes, when capitals apply to it and it
// is not the first word ("Tom Smith Jr." -> "Tom SMITH Jr.", "Ann O'Brien" -> "Ann O'BRIEN"); otherwise the name
// as it is.
QString uppercaseFamilyName(const QString& name);
// A family name written all in capitals or all in small letters, capitalised: the first letter in capitals, the
// others not, but a capital follows O' ("o'brien" -> "O'Brien") and Mc ("MCKEE" -> "McKee"). A name already in
// mixed case comes back as it is (Macaluso, MacDonald, FitzGerald), and so does a Roman numeral. A null text for
// a name whose capitals only its bearer knows: one with a hyphen, another apostrophe or a blank (d'Arcy,
// Hart-Davis), which Capitalise All lists for the user.
QString capitalised(const QString& familyName);
}
