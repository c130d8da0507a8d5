#pragma once

#include <QString>

#include <optional>

class FTPerson;

// A NAME value of a GEDCOM file and the name a family database keeps for it.
//
// A file marks the family name with slashes: "John /Smith/ Jr.", "/Elphinstone/", "Albert Charles//" (marked
// empty: no family name), or no marks at all. The database keeps the name without the marks, with the words of a
// marked family name joined by no-break spaces so that the family name stays one word ("Louis de Bourbon"), and
// the family name apart. The export marks the family name where it stands last in the name; a name whose marks
// that would not give back keeps the value as the file wrote it (asWritten(), in the person's extraData), and the
// export writes that value for as long as the name is the one read from it.
//
//   GedcomName n = GedcomName::read("Louis /de Bourbon/ Count of Paris");
//   n.name;           // "Louis de<nbsp>Bourbon Count of Paris"
//   n.familyName;     // "de<nbsp>Bourbon";  n.before "Louis";  n.after "Count of Paris"
//   GedcomName::marked(n.name, n.familyName);   // "Louis /de Bourbon/ Count of Paris"
struct GedcomName {
    QString name;         // the marks out, blanks collapsed, the ends trimmed
    QString before;       // the words in front of the first mark; the whole name when there is none
    QString familyName;   // between the marks; empty when the file marked none, or an empty one
    QString after;        // the words after the second mark
    // The value as read, in the form the export writes: blanks collapsed, none beside a mark ("John//Jr.").
    QString written;

    // The value with the clean-up of the import: in files of one program (`ftw`) commas and full stops are blanks;
    // runs of blanks are one blank and none stays beside a slash. A first mark without a second one marks the
    // rest of the value; slashes after the second one are blanks.
    static GedcomName read(const QString& value, bool ftw = false);
    // The NAME value of a name with the family name marked at its last occurrence as whole words (case ignored,
    // FamilyNames::indexIn()), its no-break spaces written as blanks; the name as it stands when the family name
    // does not occur in it so.
    static QString marked(const QString& name, const QString& familyName);
    // The NAME value the export writes: `asWritten` (the value the name was read from) while it still gives `name`,
    // otherwise marked().
    static QString valueFor(const QString& name, const QString& familyName, const QString& asWritten);
    // The NAME value the person's name was read from ("gedcomName" in its extraData), kept only where marked()
    // would not give it back ("Mary Ann", "Albert Charles//"); empty when none.
    static QString asWritten(const FTPerson* person);
    static void setAsWritten(FTPerson* person, const QString& value);
    // A person the file gave no name is called "Unknown" inside (kUnnamed). setUnnamed() keeps how the file's NAME
    // line stood: `nameLine` is its value (empty, or empty marks "//"), or nullopt when the record had none.
    static const QString kUnnamed;
    static void setUnnamed(FTPerson* person, const std::optional<QString>& nameLine);
    // The NAME value the export writes for the person (valueFor() with the value kept by the import): for a person
    // the file gave no name, while the program still calls him kUnnamed, the line as it stood; nullopt when that
    // was no line at all.
    static std::optional<QString> lineFor(const FTPerson* person);
    // Words that may follow a family name ("Jr", "Sr.", "III"), each of them; false for an empty text.
    static bool isOnlySuffixes(const QString& text);
};
