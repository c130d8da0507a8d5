#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/FamilyNames.h"

class FTMoc;
class FTPerson;
class ModelProgress;

// What the family names editor does to a family database, apart from its window: the distinct family names, the
// people who hold one, renaming a family name person by person, and writing every family name capitalised or in
// capitals. A person's family name is the one the model gives (FTPerson::familyName(), by the rules of
// FamilyNames), without the suffixes after it: "Tom SMITH Jr." is listed, renamed and converted as one of the
// SMITHs, "Jean de la Fontaine" as a de la Fontaine. Only the full `name` of a person is changed (the family name
// follows from it), and only the family name within it; while a rename or conversion runs the user default
// "uppercaseFamilyName" is off, so that names are stored as computed, and it is put back afterwards. Each run is
// one undo step, saved at its end. Questions and messages go through Prompts.
//
//   FamilyNamesEditing names(moc);
//   QList<FTPerson*> smiths = names.peopleWithFamilyName("Smith");
//   names.changeFamilyNamesFrom("Smith", "Smyth", smiths);
class FamilyNamesEditing {
public:
    enum Mode { Capitalised = 1, Uppercase = 2 };

    explicit FamilyNamesEditing(FTMoc* moc);

    FTMoc* moc() const { return m_moc; }

    // One entry for each family name, told apart by the one name fold (TextMatch::foldName(): case, accents, a
    // no-break space or an underscore aside, the rule by which a name holds a family name), sorted as names are:
    // "Smith" and "SMITH" are one family. Each is shown as most of its people write it, as it reads (a no-break
    // space between its words a blank).
    QStringList familyNames() const;
    // The names of `names` that hold `text` (case and accents ignored); all of them for an empty text.
    static QStringList filtered(const QStringList& names, const QString& text);
    // The people who hold `familyName` by the same fold: those its entry lists and its rename reaches; sorted by
    // name; everybody for an empty name.
    QList<FTPerson*> peopleWithFamilyName(const QString& familyName) const;

    // Asks, person by person among `people` who hold `oldName` (peopleWithFamilyName()), whether the name should
    // have `newName` in place of the family name as it writes it ("St. JOHN" too, for "St. John"; a suffix after it
    // stays), and stores each name agreed to. Answers how many changed. Nothing for an empty or unchanged name; a
    // name of several words is renamed as typed too. People whose name would not change are not asked.
    int changeFamilyNamesFrom(const QString& oldName, const QString& newName, const QList<FTPerson*>& people);
    // After a question, every person's family name capitalised or in capitals, as converted() writes it. The names
    // converted() lists are left alone and shown to the user at the end. Answers how many names changed (-1 when
    // the user cancelled).
    int convertAllFamilyNamesUsingMode(int mode, ModelProgress* progress = nullptr);

    // What a conversion makes of a family name: FamilyNames::converted(), in capitals or capitalised (a word in
    // mixed case or a numeral stays as it is; prefixes and suffixes stay as written); a null text for a name left
    // for the user, whose letters do not say which are capitals (d'Arcy, Hart-Davis; DE LA CRUZ capitalised),
    // which the conversion lists under `why`; the name as it is where it is no candidate ("Alix", (Albert)).
    static QString converted(const QString& familyName, int mode, FamilyNames::LeftAlone* why = nullptr);

private:
    FTMoc* m_moc;
};
