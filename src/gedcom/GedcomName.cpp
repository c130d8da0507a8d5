/*
 * Splits a GEDCOM name value at its slashes into the part before, the family name and what
 * follows, and builds such a value for a person. read() does the splitting; valueFor() and
 * lineFor() run it again over the text kept in the person's extra data, to see whether that text
 * still fits, and otherwise the family name is marked afresh. Two extra-data keys carry the state
 * from the setters to lineFor().
 */
#include "gedcom/GedcomName.h"

#include "model/FTPerson.h"
#include "model/FamilyNames.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

const QChar kNoBreakSpace(0x00A0);
const QString kAsWritten = QStringLiteral("gedcomName");
const QString kNoNameLine = QStringLiteral("gedcomNoName");

// Runs of blanks become one blank, and a run beside a slash goes ("John / Smith /" reads "John/Smith/"): in one
// pass, as every name of a file needs it.
void blanksCollapsedAndOffSlashes(QString& text)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < n;) {
        if (s[i] != u' ') {
            *o++ = s[i++];
            continue;
        }
        qsizetype j = i;
        while (j < n && s[j] == u' ')
            ++j;
        if (!((i > 0 && s[i - 1] == u'/') || (j < n && s[j] == u'/')))
            *o++ = u' ';
        i = j;
    }
    out.truncate(o - out.constData());
    text = std::move(out);
}

void appendWord(QString& to, const QString& words)
{
    if (words.isEmpty())
        return;
    if (!to.isEmpty())
        to += u' ';
    to += words;
}

} // namespace

// "John /Smith/ Jr." first becomes "John/Smith/Jr.", with slashes at 4 and 10, and gives before
// John, familyName Smith, after Jr., name "John Smith Jr." and written "John /Smith/ Jr.". Without
// a second slash, the rest of the text is the family name.
GedcomName GedcomName::read(const QString& value, bool ftw)
{
    QString text = value.trimmed();
    if (ftw) {
        text.replace(u',', u' ');
        text.replace(u'.', u' ');
    }
    blanksCollapsedAndOffSlashes(text);
    text = text.trimmed();

    GedcomName n;
    const qsizetype first = text.indexOf(u'/');
    if (first < 0) {
        n.before = n.name = n.written = text;
        return n;
    }
    const qsizetype second = text.indexOf(u'/', first + 1);
    n.before = text.left(first).trimmed();
    n.familyName = text.mid(first + 1, second < 0 ? -1 : second - first - 1).trimmed();
    if (second >= 0) {
        n.after = text.mid(second + 1);
        if (n.after.contains(u'/')) {
            n.after.replace(u'/', u' ');
            blanksCollapsedAndOffSlashes(n.after);
            n.after = n.after.trimmed();
        }
    }

    if (n.familyName.isEmpty()) {
        n.written = n.before + QLatin1String("//") + n.after;
    } else {
        appendWord(n.written, n.before);
        appendWord(n.written, QLatin1Char('/') + n.familyName + QLatin1Char('/'));
        appendWord(n.written, n.after);
        // Done after written is built, which keeps plain blanks: the blanks inside a family name
        // of several words become no-break spaces, so that it stands in the name as one word.
        n.familyName.replace(u' ', kNoBreakSpace);
    }
    appendWord(n.name, n.before);
    appendWord(n.name, n.familyName);
    appendWord(n.name, n.after);
    return n;
}

QString GedcomName::marked(const QString& name, const QString& familyName)
{
    // As whole words: in "John Smith Smithers" the family name Smith is the second word, not a part of the third.
    const qsizetype at = FamilyNames::indexIn(name, familyName);
    if (at < 0)
        return name;
    // What follows the family name ("Jr.") stays after it.
    QString out;
    out.reserve(name.size() + 2);
    out += QStringView(name).left(at);
    out += u'/';
    const qsizetype end = at + familyName.size();
    for (qsizetype i = at; i < end; ++i)
        out += name[i] == kNoBreakSpace ? QChar(u' ') : name[i];
    out += u'/';
    out += QStringView(name).mid(end);
    return out;
}

QString GedcomName::valueFor(const QString& name, const QString& familyName, const QString& asWritten)
{
    // The kept text holds only while it still reads as the current name; after a rename the
    // slashes are set anew.
    if (!asWritten.isEmpty() && read(asWritten).name == name)
        return asWritten;
    return marked(name, familyName);
}

QString GedcomName::asWritten(const FTPerson* person)
{
    return person->extraDataValue(kAsWritten).toString();
}

void GedcomName::setAsWritten(FTPerson* person, const QString& value)
{
    person->setExtraDataValue(kAsWritten, value.isEmpty() ? QVariant() : QVariant(value));
}

const QString GedcomName::kUnnamed = QStringLiteral("Unknown");

// Keeps apart a person whose name line names nobody (its text, such as "//", is kept) and one with
// no name line (a flag is set), which lineFor() has to tell from each other.
void GedcomName::setUnnamed(FTPerson* person, const std::optional<QString>& nameLine)
{
    if (nameLine)
        person->setExtraDataValue(kAsWritten, read(*nameLine).written);
    else
        person->setExtraDataValue(kNoNameLine, true);
}

std::optional<QString> GedcomName::lineFor(const FTPerson* person)
{
    const QString name = person->name();
    if (name == kUnnamed) {
        if (person->extraDataValue(kNoNameLine).toBool())
            return std::nullopt;
        // Validity is tested apart from content, as an empty kept line is still a line. One that
        // reads as a name, even as Unknown, goes on to valueFor().
        const QVariant kept = person->extraDataValue(kAsWritten);
        if (kept.isValid() && read(kept.toString()).name.isEmpty())
            return kept.toString();
    }
    return valueFor(name, person->familyName(), asWritten(person));
}

bool GedcomName::isOnlySuffixes(const QString& text)
{
    const QStringList words = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    // The empty test is needed because all_of() is true for an empty list: a text of blanks and
    // commas alone would otherwise pass as suffixes.
    return !words.isEmpty() && std::all_of(words.begin(), words.end(), FamilyNames::isSuffix);
}
