#include "model/FamilyNames.h"

#include "model/FTPerson.h"

#include "platform/store/TextMatch.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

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

bool FamilyNames::isSuffix(const QString& word)
{
    // Most words are no suffix, told by their letters without a copy: a suffix is "Jr", "Sr" or a numeral of
    // I, V and X, with points after it.
    if (word.isEmpty() || word.size() > 8)
        return false;
    for (QChar c : word)
        if (!QStringView(u"IVXJRSivxjrs.").contains(c))
            return false;
    QString w = word;
    while (w.endsWith(u'.'))
        w.chop(1);
    if (w.isEmpty())
        return false;
    const QSet<QString>& set = suffixes();
    return set.contains(w) || set.contains(w.left(1).toUpper() + w.mid(1).toLower()) || set.contains(w.toUpper());
}

bool FamilyNames::isNumeral(const QString& word)
{
    static const QRegularExpression numeral(
        QStringLiteral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    return !word.isEmpty() && numeral.match(word).hasMatch();
}

namespace {
// A blank between the words of a family name: a GEDCOM import joins the words of a marked family name by
// no-break spaces ("van der Berg"), which part its words for these rules as blanks do.
bool isBlank(QChar c) { return c == u' ' || c == QChar::Nbsp; }

// The words of a name or a family name, where blanks part them: [from, to) each.
struct Word {
    qsizetype from;
    qsizetype to;
};
QList<Word> wordsOf(const QString& text)
{
    QList<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const qsizetype from = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        words.append({from, i});
    }
    return words;
}

// The last word that is no suffix, which ends the family name proper; -1 where every word is one.
qsizetype lastNamingWord(const QString& text, const QList<Word>& words)
{
    qsizetype last = words.size() - 1;
    while (last >= 0 && FamilyNames::isSuffix(text.mid(words[last].from, words[last].to - words[last].from)))
        --last;
    return last;
}

bool isApostrophe(QChar c) { return c == u'\'' || c == QChar(0x2019); }

// A letter or digit of a name, a mark on one (a name written decomposed), or an invisible format character
// within it (a joiner, a direction mark).
bool isNameLetter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c.category() == QChar::Other_Format; }

// Written with capitals and small letters both (McDonald, Macaluso, FitzGerald, O'Brien): someone chose that
// form, and no rule knows the name better.
bool isMixedCase(const QString& text)
{
    bool upper = false;
    bool lower = false;
    for (QChar c : text) {
        upper = upper || c.isUpper();
        lower = lower || c.isLower();
    }
    return upper && lower;
}
}

FamilyNames::Capitals FamilyNames::capitalsOf(const QString& familyName)
{
    bool letter = false;
    bool joined = false;
    for (qsizetype i = 0; i < familyName.size(); ++i) {
        const QChar c = familyName[i];
        if (isNameLetter(c)) {
            letter = letter || c.isLetter();
            continue;
        }
        // A hyphen or an apostrophe joins two parts of the name; nothing else belongs in one.
        const bool joins = c == u'-' || isApostrophe(c);
        if (!joins || i == 0 || i + 1 == familyName.size() || !isNameLetter(familyName[i - 1])
            || !isNameLetter(familyName[i + 1]))
            return Capitals::NotACandidate;
        // The Irish O' is the one join whose capitals the letters decide: O'Brien, O'BRIEN.
        const bool irishO = i == 1 && isApostrophe(c) && (familyName[0] == u'O' || familyName[0] == u'o');
        joined = joined || !irishO;
    }
    if (!letter)
        return Capitals::NotACandidate;
    return joined ? Capitals::LeftAlone : Capitals::Apply;
}

bool FamilyNames::takesCapitals(const QString& familyName) { return capitalsOf(familyName) == Capitals::Apply; }

QString FamilyNames::capitalised(const QString& word)
{
    if (word.isEmpty())
        return word;
    // d'Arcy or D'Arcy, Hart-Davis or Hart-davis: the user's to decide.
    if (!takesCapitals(word))
        return QString();
    if (isMixedCase(word) || isNumeral(word))
        return word;
    QString out = word.left(1).toUpper() + word.mid(1).toLower();
    // After O' and Mc a capital follows whatever the name; after Mac it may be MacDonald or Macaluso, Mackay or
    // Machin, and the letters do not tell which.
    if (out.size() > 2 && isApostrophe(out[1]))
        out[2] = out[2].toUpper();
    else if (out.startsWith(QLatin1String("Mc")) && out.size() >= 4)
        out[2] = out[2].toUpper();
    return out;
}

// A prefix as typed ("Ó", "Bean") or in lower case ("Van" as "van").
bool FamilyNames::isPrefix(const QString& word)
{
    const QSet<QString>& prefixes = FamilyNames::prefixes();
    return prefixes.contains(word) || prefixes.contains(word.toLower());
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

QString FamilyNames::withoutSuffixes(const QString& familyName)
{
    // Most family names end with a word that is no suffix.
    qsizetype blank = familyName.size() - 1;
    while (blank >= 0 && !isBlank(familyName[blank]))
        --blank;
    if (blank < 0 || (blank + 1 < familyName.size() && !isSuffix(familyName.mid(blank + 1))))
        return familyName;
    const QList<Word> words = wordsOf(familyName);
    const qsizetype last = lastNamingWord(familyName, words);
    if (last < 0)
        return familyName;
    return familyName.left(words[last].to).trimmed();
}

QString FamilyNames::listedUnder(const FTPerson& person) { return withoutSuffixes(person.familyName()); }

bool FamilyNames::holdsFamilyName(const QString& name, const QString& familyName)
{
    const QString own = withoutSuffixes(familyNameOf(name));
    const QString wanted = withoutSuffixes(familyName.trimmed());
    return !own.isEmpty() && TextMatch::foldName(own) == TextMatch::foldName(wanted);
}

qsizetype FamilyNames::indexIn(const QString& name, const QString& familyName)
{
    if (familyName.isEmpty())
        return -1;
    for (qsizetype at = name.lastIndexOf(familyName, -1, Qt::CaseInsensitive); at >= 0;
         at = at > 0 ? name.lastIndexOf(familyName, at - 1, Qt::CaseInsensitive) : -1) {
        const qsizetype end = at + familyName.size();
        if ((at == 0 || isBlank(name[at - 1])) && (end == name.size() || isBlank(name[end])))
            return at;
    }
    return -1;
}

namespace {
// A particle written all in capitals (DE, VON; not the Irish Ó, a capital of its own).
bool inCapitals(const QString& word)
{
    qsizetype letters = 0;
    for (QChar c : word) {
        if (c.isLower())
            return false;
        letters += c.isLetter();
    }
    return letters > 1;
}
}

QString FamilyNames::converted(const QString& familyName, Conversion conversion, LeftAlone* why)
{
    const auto convert = [conversion, why](const QString& word) -> QString {
        switch (capitalsOf(word)) {
        case Capitals::Apply:
            return conversion == Conversion::Capitals ? word.toUpper() : capitalised(word);
        case Capitals::LeftAlone:
            if (why)
                *why = LeftAlone::Joined;
            return QString();
        case Capitals::NotACandidate:
            break;
        }
        return word;
    };
    if (std::none_of(familyName.begin(), familyName.end(), isBlank)) {
        // One word: the family name itself, unless it is a suffix alone ("Tom Jr").
        return familyName.isEmpty() || isSuffix(familyName) ? familyName : convert(familyName);
    }
    const QList<Word> words = wordsOf(familyName);
    const qsizetype last = lastNamingWord(familyName, words);
    QString out;
    out.reserve(familyName.size());
    qsizetype done = 0;
    bool particlesInCapitals = false;
    bool changed = false;
    for (qsizetype i = 0; i <= last; ++i) {
        const QString word = familyName.mid(words[i].from, words[i].to - words[i].from);
        if (i < last && isPrefix(word)) {
            particlesInCapitals = particlesInCapitals || inCapitals(word);
            continue;
        }
        const QString written = convert(word);
        if (written.isNull())
            return QString();
        changed = changed || written != word;
        out += QStringView(familyName).mid(done, words[i].from - done);
        out += written;
        done = words[i].to;
    }
    // DE LA CRUZ capitalised may be De La Cruz or de la Cruz: its letters do not say which.
    if (conversion == Conversion::Capitalised && particlesInCapitals && changed) {
        if (why)
            *why = LeftAlone::ParticlesInCapitals;
        return QString();
    }
    out += QStringView(familyName).mid(done);
    return out;
}

QString FamilyNames::uppercaseFamilyName(const QString& name)
{
    const QString family = familyNameOf(name);
    if (family.isEmpty())
        return name;
    const QString written = converted(family, Conversion::Capitals);
    if (written.isNull() || written == family)
        return name;
    const qsizetype at = name.endsWith(family) ? name.size() - family.size() : indexIn(name, family);
    if (at < 0)
        return name;
    return name.left(at) + written + name.mid(at + family.size());
}
