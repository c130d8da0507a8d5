/*
 * Turns the text typed in an edit field into a decision the editor can act on. Each validator
 * works on a copy of the text, checks it and hands back a FieldValidation built by accept() or
 * refuse(). The validators leave their own messages unshown: the alert appears when report() is
 * called on the result. The text in the result is what the field shows next, on refusal as well as
 * on success, so a caller has to take it over in both cases.
 */
#include "shell/FieldValidation.h"

#include "model/FTPerson.h"
#include "model/FamilyNames.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/TextMatch.h"

#include <QStringList>

namespace {
// One pass at best halves a run of blanks, so it repeats until no pair is left: five blanks become
// three, then two, then one.
void collapseBlanks(QString& s)
{
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
}

FieldValidation accept(const QString& text) { return {true, text, {}, {}}; }
FieldValidation refuse(const QString& text, const QString& message, const QString& info = {})
{
    return {false, text, message, info};
}
}

bool FieldValidation::report() const
{
    // The message and the answer are independent: an empty message only means that no alert is
    // shown, and a refusal without one still returns false.
    if (!message.isEmpty())
        DisplayAlert(AlertStyle::Warning, message, info);
    return accepted;
}

FieldValidation ValidateNameField(const QString& typed)
{
    QString s = typed;
    // These turn into blanks before collapseBlanks() runs, so "Ann//Lee" ends as "Ann Lee". A tab
    // is dropped with no blank in its place.
    for (QChar c : {QChar('/'), QChar('\\'), QChar('\n'), QChar('\r')})
        s.replace(c, QChar(' '));
    s.remove('\t');
    collapseBlanks(s);
    s = s.trimmed();
    if (UserDefaults::standard().boolForKey(QStringLiteral("uppercaseFamilyName")))
        s = FamilyNames::uppercaseFamilyName(s);
    if (s.isEmpty())
        return refuse(typed, QStringLiteral("Name field may not be blank"),
                      QStringLiteral("To Delete a Person - Right Click on a person in the Context Diagram and then "
                                     "select Delete Person from the pop-up menu.\n\nUse Edit Undo (Ctrl+Z) to undo the "
                                     "changes to the person's name"));
    return accept(s);
}

FieldValidation ValidateNameFieldForChild(const QString& typed, const QString& parentFamilyName)
{
    QString s = typed;
    collapseBlanks(s);
    s = s.trimmed();
    // A blank name stays blank: the family name alone would make a nameless child look named.
    if (s.isEmpty())
        return refuse(typed, QStringLiteral("Name field may not be blank"));
    // The family the child is born into, without the parent's own suffix ("Ford", not "Ford II").
    const QString family = FamilyNames::withoutSuffixes(parentFamilyName.trimmed());
    // This comes before the capitals step, so that an added family name goes through it too. An
    // empty family is left out, or the name would end in a blank.
    if (UserDefaults::standard().boolForKey(QStringLiteral("autoAddFamilyName")) && !family.isEmpty()
        && !FamilyNames::holdsFamilyName(s, family))
        s = QStringLiteral("%1 %2").arg(s, family);
    if (UserDefaults::standard().boolForKey(QStringLiteral("uppercaseFamilyName")))
        s = FamilyNames::uppercaseFamilyName(s);
    return accept(s);
}

FieldValidation ValidateGenderText(const QString& typed, const QString& currentGender)
{
    const QString male = LocalizedString("MaleShort");
    const QString female = LocalizedString("FemaleShort");
    // Only the first character after the trim counts: " female" gives "f", which matches a short
    // form "F" in either case.
    const QString first = typed.trimmed().left(1);
    const bool isMale = TextMatch::equals(first, male, TextMatch::CaseInsensitive);
    if (first.isEmpty() || (!isMale && !TextMatch::equals(first, female, TextMatch::CaseInsensitive)))
        return refuse(currentGender, LocalizedString("GenderQualification"));
    return accept(isMale ? male : female);
}

int SingleLineEntryFieldLimit(const QString& kind)
{
    static const std::pair<const char*, int> kLimits[] = {
        {"Place", 120},          {"Title/Occupation", 120}, {"CauseOfDeath", 90}, {"EventName", 90},
        {"AncestralFileNo", 12}, {"UserReferenceNo", 20},   {"PageRef", 248},     {"SourceRefTopic", 248},
    };
    for (const auto& [name, limit] : kLimits)
        if (kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return limit;
    return 248;
}

FieldValidation ValidateSingleLineEntryField(const QString& typed, const QString& kind)
{
    const int limit = SingleLineEntryFieldLimit(kind);
    QString s = typed.trimmed();
    // An empty field is a valid entry here, unlike in the name validators.
    if (s.isEmpty())
        return accept(s);
    // Counted after the trim and before the replacement: "Rome\n" has no line end left and is
    // accepted, while "Rome\nItaly" counts one and is refused with "Rome Italy" as its text.
    const qsizetype lineEnds = s.count('\n') + s.count('\r');
    s.replace('\n', ' ').replace('\r', ' ').replace('\t', ' ');
    collapseBlanks(s);
    bool cut = false;
    if (s.size() > limit) {
        // With a limit of 12, a pair standing in units 12 and 13 has its first half at s[11], so
        // 11 units are kept.
        qsizetype keep = limit;
        // Never keep half of a character written as two UTF-16 units.
        if (s[keep - 1].isHighSurrogate())
            --keep;
        s.truncate(keep);
        cut = true;
    }
    if (lineEnds == 0 && !cut)
        return accept(s);
    const QString tail =
        cut ? QStringLiteral("\nThe field has been truncated to be %1 characters long.").arg(limit) : QString();
    return refuse(s, QStringLiteral("A %1 must be single line of text with a maximum of %2 characters.\n%3")
                         .arg(kind, QString::number(limit), tail));
}

FieldValidation ValidatePlaceField(const QString& typed) { return ValidateSingleLineEntryField(typed, QStringLiteral("Place")); }

FieldValidation ValidateGenderFieldEditor(const QString& typed, FTPerson* person)
{
    FieldValidation v = ValidateGenderText(typed, person ? person->gender() : QString());
    if (!v.accepted)
        return v;
    if (!person) {
        v.text = LocalizedString("MaleShort");
        return v;
    }
    if (!person->acceptGenderChange(v.text)) {
        // acceptGenderChange has told the user why.
        v.accepted = false;
        // The message stays empty, so report() returns false without a second alert, and the field
        // goes back to the gender the person still has.
        v.text = person->gender();
    }
    return v;
}
