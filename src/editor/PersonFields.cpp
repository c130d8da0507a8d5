/*
 * Maps a field tag to a person's stored text in both directions, and picks the check to run when
 * an edit of that field ends. Birth and death tags go through the person's event object, the
 * others through getters and setters of the person itself. No state is kept between calls:
 * validate() hands back its verdict and text without calling write(), which is left to the caller.
 * A tag without a case reads as empty, is ignored by write() and passes validate() as typed.
 */
#include "editor/PersonFields.h"

#include "platform/Localizer.h"

#include "editor/SelfPageTexts.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"

namespace {
bool isBirthTag(int tag)
{
    return tag == PersonFields::BirthDate || tag == PersonFields::BirthPlace || tag == PersonFields::BirthNotes;
}

bool isDeathTag(int tag)
{
    return tag == PersonFields::DeathDate || tag == PersonFields::DeathPlace || tag == PersonFields::DeathNotes;
}

// "date", "place" or "notes" of the birth or death event.
QString eventKey(int tag)
{
    // The default answers "notes" for every tag not listed, so the caller must first know that the
    // tag belongs to a birth or death event.
    switch (tag) {
    case PersonFields::BirthDate:
    case PersonFields::DeathDate:
        return QStringLiteral("date");
    case PersonFields::BirthPlace:
    case PersonFields::DeathPlace:
        return QStringLiteral("place");
    default:
        return QStringLiteral("notes");
    }
}
}

QString PersonFields::fieldName(int tag)
{
    static const std::pair<int, const char*> kNames[] = {
        {Name, "SelfName"}, {Gender, "SelfGender"}, {Title, "SelfTitle"}, {BirthDate, "FieldBirthDate"},
        {BirthPlace, "FieldBirthPlace"}, {BirthNotes, "SelfBirthNotes"}, {DeathDate, "FieldDeathDate"},
        {DeathPlace, "FieldDeathPlace"}, {DeathNotes, "SelfDeathNotes"}, {CauseOfDeath, "SelfCauseOfDeath"},
        {AncestralFileNo, "SelfAfnTip"}, {UserReferenceNo, "SelfUserRef"},
    };
    for (const auto& [t, key] : kNames)
        if (t == tag)
            return LocalizedString(QString::fromLatin1(key));
    return {};
}

QString PersonFields::read(int tag, const FTPerson* p)
{
    if (!p)
        return {};
    if (isBirthTag(tag) || isDeathTag(tag)) {
        const FTEvent* e = isBirthTag(tag) ? p->birth() : p->death();
        // A missing event reads the same as an event whose field is blank.
        if (!e)
            return {};
        const QString key = eventKey(tag);
        return key == QLatin1String("date") ? e->date() : key == QLatin1String("place") ? e->place() : e->notes();
    }
    switch (tag) {
    case Name:
        return p->name();
    case Gender:
        return p->gender();
    case Title:
        return p->title();
    case CauseOfDeath:
        return p->causeOfDeath();
    case AncestralFileNo:
        return p->ancestralFileNumber();
    case UserReferenceNo:
        return p->userId();
    default:
        return {};
    }
}

void PersonFields::write(int tag, FTPerson* p, const QString& value)
{
    if (!p)
        return;
    if (isBirthTag(tag) || isDeathTag(tag)) {
        // Written through the key path, which makes the missing event; an empty value never makes one.
        const bool birth = isBirthTag(tag);
        // Emptying a field of an event that exists does go on to the write below, so the old text
        // is replaced by an empty one.
        if (!(birth ? p->birth() : p->death()) && value.isEmpty())
            return;
        // The tag gives both halves of the path: DeathPlace (17) is no birth tag, so "death." and
        // "place" join to "death.place".
        p->setValueForKeyPath(QString::fromLatin1(birth ? "birth." : "death.") + eventKey(tag), value);
        return;
    }
    switch (tag) {
    case Name:
        p->setName(value);
        break;
    case Gender:
        p->setGender(value);
        break;
    case Title:
        p->setTitle(value);
        break;
    case CauseOfDeath:
        p->setCauseOfDeath(value);
        break;
    case AncestralFileNo:
        p->setAncestralFileNumber(value);
        break;
    case UserReferenceNo:
        p->setUserId(value);
        break;
    default:
        break;
    }
}

FieldValidation PersonFields::validate(int tag, Dates::Field& field, FTPerson* person)
{
    const QString typed = field.string();
    switch (tag) {
    case Name:
        return ValidateNameField(typed);
    case Gender:
        return ValidateGenderFieldEditor(typed, person);
    case Title:
        return ValidateSingleLineEntryField(typed, QStringLiteral("Title/Occupation"));
    case BirthPlace:
    case DeathPlace:
        return ValidatePlaceField(typed);
    case CauseOfDeath:
        return ValidateSingleLineEntryField(typed, QStringLiteral("CauseOfDeath"));
    case AncestralFileNo:
        return ValidateSingleLineEntryField(typed, QStringLiteral("AncestralFileNo"));
    case UserReferenceNo:
        return ValidateSingleLineEntryField(typed, QStringLiteral("UserReferenceNo"));
    case BirthDate:
    case DeathDate: {
        // A birth date is weighed against the ages of the person's parents and children at it.
        const bool withRelatives = tag == BirthDate && person;
        // A named local, because the check takes a pointer to it. For a death date, or without a
        // person, that pointer is null and no relatives are weighed.
        const Dates::Person checked = withRelatives ? SelfPageTexts::birthDateCheckPerson(person) : Dates::Person();
        FieldValidation v;
        v.accepted = Dates::validateDateField(field, withRelatives ? &checked : nullptr);
        // Read again after the check instead of reusing the typed text, since the check may have
        // rewritten the field while cleaning it.
        v.text = field.string();
        return v;
    }
    default:
        // BirthNotes and DeathNotes come here as well, so notes are accepted unchanged.
        return FieldValidation { true, typed, {}, {} };
    }
}
