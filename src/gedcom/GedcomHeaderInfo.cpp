/*
 * Turns the first lines of a GEDCOM file into the facts later steps ask for: writing program and
 * version, GEDCOM version, date and character set. One pass over the lines fills the text fields,
 * and the program flags are then derived from them. Other methods answer version questions from
 * those fields or format them, as text for the user or as a map. The place form is read back from
 * such a map when it is nested inside a larger metadata map.
 */
#include "gedcom/GedcomHeaderInfo.h"

#include <QLocale>

namespace {

// Needed because begins() and levelOf() look at the very first character, so an indented header
// line would otherwise match nothing.
QString withoutLeadingBlanks(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return s.mid(i);
}

// The level number at the start of a header line; -1 when there is none.
int levelOf(const QString& line)
{
    int level = -1;
    for (QChar c : line) {
        if (c < u'0' || c > u'9')
            break;
        level = (level < 0 ? 0 : level) * 10 + (c.unicode() - u'0');
        // Stops before a long run of digits can overflow the int: 9999999 returns 9999. The
        // cut-off value is good enough, as callers only ask whether the level is above 1.
        if (level > 1000)
            break;
    }
    return level;
}

// A header line that begins with `start` (a level and a tag), the tag in any case.
bool begins(const QString& line, const char* start)
{
    return line.startsWith(QLatin1String(start), Qt::CaseInsensitive);
}

bool has(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// Files of this program: "Kinloom", and the longer name older files carry ("Kinloom for ...", "KinloomFor...").
bool isKinloom(const QString& app)
{
    if (has(app, "KinloomFor") || has(app, "Kinloom For"))
        return true;
    // The whole first word must match: "Kinloom 3" passes, "Kinlooms" does not.
    const QString firstWord = app.trimmed().section(u' ', 0, 0);
    return firstWord.compare(QLatin1String("Kinloom"), Qt::CaseInsensitive) == 0;
}

// loadInformation() writes the place form under the second key and placeFormOf() reads it through
// both, so changing either key hides place forms in maps already stored.
const QString kLoadInformationKey = QStringLiteral("GedcomLoadInformation");
const QString kPlaceFormKey = QStringLiteral("Place form");

QString orUnknown(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("Unknown") : s;
}

} // namespace

GedcomHeaderInfo GedcomHeaderInfo::fromHeaderLines(const QStringList& rawLines)
{
    QStringList lines;
    lines.reserve(rawLines.size());
    for (const QString& l : rawLines)
        lines.append(withoutLeadingBlanks(l));

    GedcomHeaderInfo info;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (begins(line, "1 SOUR ")) {
            info.sourceApplication = line.mid(7);
            // Consumes everything below the SOUR line, so a DATE or VERS there is not taken for
            // the file's own. It stops on the last deeper line, and the outer ++i moves to the
            // next one. A line without a level gives -1 and ends the block too.
            while (i + 1 < lines.size() && levelOf(lines[i + 1]) > 1) {
                const QString& sub = lines[++i];
                if (begins(sub, "2 VERS "))
                    info.sourceVersion = sub.mid(7);
                else if (begins(sub, "2 NAME ") && info.sourceApplication.isEmpty())
                    info.sourceApplication = sub.mid(7);
            }
        } else if (begins(line, "1 GEDC")) {
            while (i + 1 < lines.size() && levelOf(lines[i + 1]) > 1) {
                const QString& sub = lines[++i];
                if (begins(sub, "2 VERS "))
                    info.gedcomVersion = sub.mid(7).trimmed();
            }
        } else if (begins(line, "1 DATE ")) {
            info.creationDate = line.mid(7);
        } else if (begins(line, "1 CHAR ")) {
            info.characterSet = line.mid(7);
        }
    }
    // Must follow the loop, since the flags depend on both the application and its version.
    info.setProgramFlags();
    return info;
}

bool GedcomHeaderInfo::isGedcom7() const
{
    return gedcomVersion.startsWith(u'7');
}

bool GedcomHeaderInfo::namesMediumOfFile(QStringView tag) const
{
    // A startsWith test, so text after the number does not matter; versions other than 5.5.1,
    // 5.5.5 and 7 give false for every tag.
    if (gedcomVersion.startsWith(QLatin1String("5.5.1")))
        return tag == u"TYPE" || tag == u"MEDI";
    return (gedcomVersion.startsWith(QLatin1String("5.5.5")) || isGedcom7()) && tag == u"MEDI";
}

void GedcomHeaderInfo::setProgramFlags()
{
    // Cleared first so that a repeated call leaves no old flag; the chain then sets at most one.
    // Order matters where names overlap: "The Master Genealogist" also contains "Gene", and
    // reaches its own branch only because that test also wants version 4.3.
    bReunion = bFamilyHistorian = bLegacy = bKinloom = bGene = bFTW = bTMG = false;
    const QString& app = sourceApplication;
    if (has(app, "Reunion"))
        bReunion = true;
    else if (has(app, "Family") && has(app, "Historian"))
        bFamilyHistorian = true;
    else if (has(app, "Legacy"))
        bLegacy = true;
    else if (isKinloom(app))
        bKinloom = true;
    else if (has(app, "Gene") && has(sourceVersion, "4.3"))
        bGene = true;
    else if (has(app, "FTW"))
        bFTW = true;
    else if (has(app, "TMG") || has(app, "The Master Genealogist"))
        bTMG = true;
}

QString GedcomHeaderInfo::infoText() const
{
    // The four texts go in through one arg() call, so a "%2" inside a header value is not replaced
    // in turn.
    return QStringLiteral("The Gedcom file was created by\n%1\nVersion: %2\nCreated on: %3\nCharacter Set: %4")
        .arg(sourceApplication, sourceVersion, creationDate, characterSet);
}

QVariantMap GedcomHeaderInfo::loadInformation(const QString& gedcomPath, const QString& databasePath,
                                              const QDateTime& readAt) const
{
    // The read date is written with English month names whatever the user's language.
    const QString readText = QLocale::c().toString(readAt, QStringLiteral("dd-MMM-yy 'at' HH:mm"));
    QVariantMap m;
    m.insert(QStringLiteral("Application that wrote the Gedcom File"), orUnknown(sourceApplication));
    m.insert(QStringLiteral("Application version"), orUnknown(sourceVersion));
    m.insert(QStringLiteral("Character encoding"), orUnknown(characterSet));
    m.insert(QStringLiteral("Date Gedcom file was created"), orUnknown(creationDate));
    m.insert(QStringLiteral("Date Gedcom file was read"), readText);
    m.insert(QStringLiteral("Gedcom file that was read"), orUnknown(gedcomPath));
    m.insert(QStringLiteral("Kinloom database created"), orUnknown(databasePath));
    m.insert(QStringLiteral("Kinloom version used"), QStringLiteral("V%1").arg(QStringLiteral(KINLOOM_VERSION)));
    // fromHeaderLines() does not fill placeForm, so the entry is left out rather than shown as
    // "Unknown".
    if (!placeForm.isEmpty())
        m.insert(kPlaceFormKey, placeForm);
    return m;
}

QString GedcomHeaderInfo::placeFormOf(const QVariantMap& metadata)
{
    // A missing key at either depth yields an empty map or string, so the result is simply empty.
    return metadata.value(kLoadInformationKey).toMap().value(kPlaceFormKey).toString().trimmed();
}
