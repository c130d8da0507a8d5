#include "model/FamilyNames.h"

#include "model/FTManagedObject.h"

#include <QStringList>

const QSet<QString>& FamilyNames::prefixes()
{
    static const QSet<QString> set = [] {
        QSet<QString> s { "ab", "abu", "ap", "ben", "bin", "da", "de", "del", "den", "der", "des", "di", "du", "fitz",
            "ibn", "la", "le", "of", "st", "st.", "ter", "von", "van", "mac", "mc", "nic", "an", "Bean" };
        // The Irish forms: Ó, Ní, Iníon and Uì.
        s << QString(QChar(211)) << QStringLiteral("N") + QChar(237) << QStringLiteral("In") + QChar(237) + "on"
          << QStringLiteral("U") + QChar(236);
        return s;
    }();
    return set;
}

const QSet<QString>& FamilyNames::suffixes()
{
    static const QSet<QString> set { "Jr", "Sr", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI",
        "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX" };
    return set;
}

QString FamilyNames::uppercaseFamilyName(const QString& name)
{
    const QStringList words = name.split(' ');
    if (words.size() < 2)
        return name;
    const QString last = words.last().toUpper();
    for (QChar c : last)
        if (c.isPunct())
            return name;
    QString out;
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        out += words[i] + ' ';
    return out + last;
}

namespace {
bool isSuffix(const QString& word)
{
    const QSet<QString>& suffixes = FamilyNames::suffixes();
    const QString capitalised = FTManagedObject::capitalized(word);
    return suffixes.contains(word) || suffixes.contains(capitalised) || suffixes.contains(word.toUpper());
}

// A prefix as typed ("Ó", "Bean") or in lower case ("Van" as "van").
bool isPrefix(const QString& word)
{
    const QSet<QString>& prefixes = FamilyNames::prefixes();
    return prefixes.contains(word) || prefixes.contains(word.toLower());
}
}

QString FamilyNames::familyNameOf(const QString& name)
{
    const QStringList words = name.split(' ', Qt::SkipEmptyParts);
    const qsizetype n = words.size();
    if (n < 2)
        return QString();
    if (n == 2)
        return words[1];
    QStringList family;
    qsizetype i = n - 1;
    while (i >= 1) {
        const QString& word = words[i--];
        family.prepend(word);
        if (!isSuffix(word))
            break;
    }
    while (i >= 1 && isPrefix(words[i]))
        family.prepend(words[i--]);
    return family.join(' ');
}
