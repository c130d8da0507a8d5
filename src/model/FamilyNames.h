#pragma once

#include <QSet>
#include <QString>

// The words that the family-name rule of a person's name knows: family-name prefixes ("van", "de", "mac" ...),
// which stay with the family name that follows them, and suffixes ("Jr", "III" ...), which stay with the family
// name before them. Also the capitalising of a family name that the user default "uppercaseFamilyName" asks for.
namespace FamilyNames {
// 32 prefixes, compared as written (the caller lower-cases the word it tests).
const QSet<QString>& prefixes();
// "Jr", "Sr" and the Roman numerals "I" to "XX".
const QSet<QString>& suffixes();
// The family name of a person's name: none in one word; the second of two; otherwise the last word with the
// suffixes after it and the prefixes before it ("Jean de la Fontaine" -> "de la Fontaine", "Henry Ford II" ->
// "Ford II"), never the first word.
QString familyNameOf(const QString& name);
// The last of two or more words (split at single blanks) in capitals, unless it holds punctuation ("O'Brien").
QString uppercaseFamilyName(const QString& name);
}
