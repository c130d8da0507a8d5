#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the header of a GEDCOM file says about itself: the program that wrote it (and so which of its
// quirks to expect), the creation date and the character set. Read from the raw header lines before
// the file is decoded, shown in the import dialog and kept in the new database's metadata.
class GedcomHeaderInfo {
public:
    QString sourceApplication;
    QString sourceVersion;
    QString creationDate;
    QString characterSet;
    QString gedcomVersion;  // HEAD.GEDC.VERS
    // HEAD.PLAC.FORM: the parts of the file's places, from the smallest ("Town, Parish, County, Country"). Kept with
    // the new database (in its load information), and named again by its exports.
    QString placeForm;

    bool bReunion = false;
    bool bFamilyHistorian = false;
    bool bLegacy = false;
    bool bKinloom = false;
    bool bGene = false;
    bool bFTW = false;
    bool bTMG = false;

    // The header lines as the header scan gives them (leading blanks are removed here again).
    static GedcomHeaderInfo fromHeaderLines(const QStringList& lines);

    // Clears the program flags and sets at most one from the application name and version; the
    // header record reader uses the same rules.
    void setProgramFlags();

    // GEDCOM 7 (read as 5.5.1): the file's own structures of that version are not taken.
    bool isGedcom7() const;
    // Whether the file's version names the medium of a picture's file (a photo, a book) with `tag` under the file's
    // form (FILE.FORM.<tag>): GEDCOM 5.5.1 with TYPE (in a picture record) and MEDI (under a link), GEDCOM 5.5.5 and
    // 7 with MEDI. GEDCOM 5.5 has no such line.
    bool namesMediumOfFile(QStringView tag) const;

    // "The Gedcom file was created by\n...\nVersion: ...\nCreated on: ...\nCharacter Set: ..."
    QString infoText() const;

    // The "GedcomLoadInformation" dictionary of the new database's metadata; it holds the place form only when the
    // file named one.
    QVariantMap loadInformation(const QString& gedcomPath, const QString& databasePath,
                                const QDateTime& readAt) const;
    // The place form a database was given by the file it was imported from, from its metadata; "" when none.
    static QString placeFormOf(const QVariantMap& metadata);
};
