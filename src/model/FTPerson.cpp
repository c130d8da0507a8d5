/*
 * Holds a person's fields, events and links as keyed values and keeps the parts of the name in
 * step with the whole. Setting a name cleans the text, stores it and then splits it into family
 * and given names; the getters work a part out afresh when its stored field is empty. Several
 * setters name the undo action before they write and post a notification afterwards, which an
 * import suppresses. Access by string key tries the derived getters or the setters here before
 * FTManagedObject, and a dotted path can create a missing birth, death or story on its way.
 */
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTPcRel.h"
#include "model/FTPicture.h"
#include "model/FTProjectView.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/FTStory.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTSource.h"
#include "model/FamilyNames.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/store/UndoManager.h"

namespace {
const Key kName("name");
const Key kFamilyName("familyName");
const Key kGivenNames("givenNames");
const Key kGender("gender");
const Key kTitle("title");
const Key kNotes("notes");
const Key kComments("comments");
const Key kCauseOfDeath("causeOfDeath");
const Key kUserId("userId");
const Key kNamePrefix("namePrefix");
const Key kNameSuffix("nameSuffix");
const Key kNickName("nickName");
const Key kNumericId("numericId");
const Key kExtraData("extraData");
const Key kLastChange("lastChange");
const Key kBirth("birth");
const Key kDeath("death");
const Key kOtherEvents("otherEvents");
const Key kSpouseRels("spouseRels");
const Key kParents("parents");
const Key kChildren("children");
const Key kPictures("pictures");
const Key kDefaultPicture("defaultPicture");
const Key kStory("story");
const Key kSourceRels("sourceRels");
const Key kAssociationsTo("associationsTo");
const Key kAssociationsFrom("associationsFrom");
const Key kAncestralView("ancestralView");
const Key kProjectViews("projectViews");
const Key kModelDefaultFocalPerson("modelDefaultFocalPerson");
const Key kModelDefaultSelectedPerson("modelDefaultSelectedPerson");
}

QString FTPerson::name() const
{
    return ManagedObject::stringValue(kName);
}
// Stores a family name that may differ from the one found in the full name. It lasts until the
// next setName(), which derives the field again; an empty value makes familyName() derive it on
// reading.
void FTPerson::setFamilyName(const QString& value)
{
    ManagedObject::setString(kFamilyName, value);
}
void FTPerson::setGivenNames(const QString& value)
{
    ManagedObject::setString(kGivenNames, value);
}
void FTPerson::setTitle(const QString& value)
{
    // The order is the same in the setters below: name the undo action, write, then post, so that
    // whoever receives the notification reads the new value.
    setUndoAction(QStringLiteral("Change Person's Title/Occupation"));
    ManagedObject::setString(kTitle, value);
    post(QStringLiteral("TitleChanged"));
}
void FTPerson::setNotes(const QString& value)
{
    setUndoAction(QStringLiteral("Change Person's Notes"));
    ManagedObject::setString(kNotes, value);
    post(QStringLiteral("NotesOrCommentsChanged"));
}
void FTPerson::setComments(const QString& value)
{
    setUndoAction(QStringLiteral("Change Person's Comments"));
    ManagedObject::setString(kComments, value);
    post(QStringLiteral("NotesOrCommentsChanged"));
}
void FTPerson::setDefaultPicture(FTPicture* value)
{
    setUndoAction(QStringLiteral("Change Person's Default Picture"));
    ManagedObject::setObject(kDefaultPicture, value);
    post(QStringLiteral("DefaultPictureChanged"));
}
QString FTPerson::title() const
{
    return ManagedObject::stringValue(kTitle);
}
QString FTPerson::notes() const
{
    return ManagedObject::stringValue(kNotes);
}
QString FTPerson::comments() const
{
    return ManagedObject::stringValue(kComments);
}
QString FTPerson::causeOfDeath() const
{
    return ManagedObject::stringValue(kCauseOfDeath);
}
void FTPerson::setCauseOfDeath(const QString& value)
{
    // Compared before the write, since afterwards the two would be equal. Qt treats null and empty
    // strings as equal, so going from one to the other posts nothing.
    const bool changed = value != causeOfDeath();
    ManagedObject::setString(kCauseOfDeath, value);
    // A cause of death says the person died (KnownDeath): what shows the years is told, as for the death's place.
    if (changed)
        post(QStringLiteral("BDMInfoChanged"));
}
QString FTPerson::userId() const
{
    return ManagedObject::stringValue(kUserId);
}
void FTPerson::setUserId(const QString& value)
{
    ManagedObject::setString(kUserId, value);
}
QString FTPerson::namePrefix() const
{
    return ManagedObject::stringValue(kNamePrefix);
}
void FTPerson::setNamePrefix(const QString& value)
{
    ManagedObject::setString(kNamePrefix, value);
}
QString FTPerson::nameSuffix() const
{
    return ManagedObject::stringValue(kNameSuffix);
}
void FTPerson::setNameSuffix(const QString& value)
{
    ManagedObject::setString(kNameSuffix, value);
}
QString FTPerson::nickName() const
{
    return ManagedObject::stringValue(kNickName);
}
void FTPerson::setNickName(const QString& value)
{
    ManagedObject::setString(kNickName, value);
}
int FTPerson::numericId() const
{
    return int(ManagedObject::integerValue(kNumericId));
}
void FTPerson::setNumericId(int value)
{
    ManagedObject::setInteger(kNumericId, value);
}
QByteArray FTPerson::extraData() const
{
    return ManagedObject::dataValue(kExtraData);
}
void FTPerson::setExtraData(const QByteArray& value)
{
    ManagedObject::setData(kExtraData, value);
}
QDateTime FTPerson::lastChange() const
{
    return ManagedObject::dateValue(kLastChange);
}
void FTPerson::setLastChange(const QDateTime& value)
{
    ManagedObject::setDate(kLastChange, value);
}

FTEvent* FTPerson::birth() const
{
    return ManagedObject::object<FTEvent>(kBirth);
}
void FTPerson::setBirth(FTEvent* value)
{
    ManagedObject::setObject(kBirth, value);
}
FTEvent* FTPerson::death() const
{
    return ManagedObject::object<FTEvent>(kDeath);
}
void FTPerson::setDeath(FTEvent* value)
{
    ManagedObject::setObject(kDeath, value);
}
QList<FTEvent*> FTPerson::otherEvents() const
{
    return ManagedObject::objectList<FTEvent>(kOtherEvents);
}
void FTPerson::addOtherEventsObject(FTEvent* value)
{
    ManagedObject::addObject(kOtherEvents, value);
}
void FTPerson::removeOtherEventsObject(FTEvent* value)
{
    ManagedObject::removeObject(kOtherEvents, value);
}
QList<FTSpouseRel*> FTPerson::spouseRels() const
{
    return ManagedObject::objectList<FTSpouseRel>(kSpouseRels);
}
void FTPerson::addSpouseRelsObject(FTSpouseRel* value)
{
    ManagedObject::addObject(kSpouseRels, value);
}
void FTPerson::removeSpouseRelsObject(FTSpouseRel* value)
{
    ManagedObject::removeObject(kSpouseRels, value);
}
// The list holds links, not persons: the person is reached through the link's parent(), and the
// link's type tells natural from step, foster or adopted.
QList<FTPcRel*> FTPerson::parents() const
{
    return ManagedObject::objectList<FTPcRel>(kParents);
}
void FTPerson::addParentsObject(FTPcRel* value)
{
    ManagedObject::addObject(kParents, value);
}
void FTPerson::removeParentsObject(FTPcRel* value)
{
    ManagedObject::removeObject(kParents, value);
}
// Links again, here leading to the children through child().
QList<FTPcRel*> FTPerson::children() const
{
    return ManagedObject::objectList<FTPcRel>(kChildren);
}
void FTPerson::addChildrenObject(FTPcRel* value)
{
    ManagedObject::addObject(kChildren, value);
}
void FTPerson::removeChildrenObject(FTPcRel* value)
{
    ManagedObject::removeObject(kChildren, value);
}
QList<FTPicture*> FTPerson::pictures() const
{
    return ManagedObject::objectList<FTPicture>(kPictures);
}
void FTPerson::addPicturesObject(FTPicture* value)
{
    ManagedObject::addObject(kPictures, value);
}
// Works from the picture's side by clearing its owner, unlike the other remove methods, which call
// removeObject(). Null, or a picture that belongs to someone else, is left alone.
void FTPerson::removePicturesObject(FTPicture* value)
{
    if (value && value->owner() == this)
        value->setOwner(nullptr);
}
FTPicture* FTPerson::defaultPicture() const
{
    return ManagedObject::object<FTPicture>(kDefaultPicture);
}
FTStory* FTPerson::story() const
{
    return ManagedObject::object<FTStory>(kStory);
}
void FTPerson::setStory(FTStory* value)
{
    ManagedObject::setObject(kStory, value);
}
QList<FTSourceRel*> FTPerson::sourceRels() const
{
    return ManagedObject::objectList<FTSourceRel>(kSourceRels);
}
void FTPerson::addSourceRelsObject(FTSourceRel* value)
{
    ManagedObject::addObject(kSourceRels, value);
}
void FTPerson::removeSourceRelsObject(FTSourceRel* value)
{
    ManagedObject::removeObject(kSourceRels, value);
}
QList<FTAssociation*> FTPerson::associationsTo() const
{
    return ManagedObject::objectList<FTAssociation>(kAssociationsTo);
}
void FTPerson::addAssociationsToObject(FTAssociation* value)
{
    ManagedObject::addObject(kAssociationsTo, value);
}
void FTPerson::removeAssociationsToObject(FTAssociation* value)
{
    ManagedObject::removeObject(kAssociationsTo, value);
}
QList<FTAssociation*> FTPerson::associationsFrom() const
{
    return ManagedObject::objectList<FTAssociation>(kAssociationsFrom);
}
void FTPerson::addAssociationsFromObject(FTAssociation* value)
{
    ManagedObject::addObject(kAssociationsFrom, value);
}
void FTPerson::removeAssociationsFromObject(FTAssociation* value)
{
    ManagedObject::removeObject(kAssociationsFrom, value);
}
FTProjectView* FTPerson::ancestralView() const
{
    return ManagedObject::object<FTProjectView>(kAncestralView);
}
void FTPerson::setAncestralView(FTProjectView* value)
{
    ManagedObject::setObject(kAncestralView, value);
}
QList<FTProjectView*> FTPerson::projectViews() const
{
    return ManagedObject::objectList<FTProjectView>(kProjectViews);
}
void FTPerson::addProjectViewsObject(FTProjectView* value)
{
    ManagedObject::addObject(kProjectViews, value);
}
void FTPerson::removeProjectViewsObject(FTProjectView* value)
{
    ManagedObject::removeObject(kProjectViews, value);
}
FTModelDefaults* FTPerson::modelDefaultFocalPerson() const
{
    return ManagedObject::object<FTModelDefaults>(kModelDefaultFocalPerson);
}
void FTPerson::setModelDefaultFocalPerson(FTModelDefaults* value)
{
    ManagedObject::setObject(kModelDefaultFocalPerson, value);
}
FTModelDefaults* FTPerson::modelDefaultSelectedPerson() const
{
    return ManagedObject::object<FTModelDefaults>(kModelDefaultSelectedPerson);
}
void FTPerson::setModelDefaultSelectedPerson(FTModelDefaults* value)
{
    ManagedObject::setObject(kModelDefaultSelectedPerson, value);
}

// ---- Creation ----------------------------------------------------------------------------------------------------

FTPerson* FTPerson::initInMoc(FTMoc* moc, const QString& name, const QString& gender)
{
    // The whole creation is undone as "Add <name>", not under the name of its first change.
    UndoManager* um = moc->undoManager();
    // Must be read before the insertion: setName() below names the action itself, after which it
    // could no longer be told whether the caller had named a larger action.
    const bool unnamed = um && um->actionName().isEmpty();
    auto* person = moc->insertObject<FTPerson>();
    person->setName(name);
    person->setGender(gender);
    // An imported person gets no undo name, number or citation here, so an importer has to supply
    // the number and sources itself.
    if (moc->importThreadIsActive())
        return person;
    // Replaces the "Change Person's Name" that setName() has set. It comes after setName() because
    // it shows the cleaned name, for instance "Add Ann Lee". The flag can be true just when there
    // is an undo manager, so the pointer needs no second test.
    if (unnamed)
        um->setActionName(QStringLiteral("%1 %2").arg(LocalizedString("Add"), BidiText::shownNameOf(person)));
    person->assignNumericId(FTCounter::Person);
    // The new person cites the source the user is working from.
    if (FTSource* source = moc->activeSourceToCite())
        FTSourceRel::initInMoc(
            moc, source, person, QStringLiteral("%1, %2").arg(LocalizedString("Name"), LocalizedString("Notes")));
    return person;
}

// ---- Names -------------------------------------------------------------------------------------------------------

namespace {
// A record without a context counts as not importing.
bool importing(const FTManagedObject* o)
{
    const FTMoc* moc = o->moc();
    return moc && moc->importThreadIsActive();
}

QString collapseBlanks(QString s)
{
    // One pass is not enough: it turns four blanks into two, and the second pass turns those into
    // one.
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

// Takes what stands before the last occurrence of the family name, so "Lee Ann Lee" with "Lee"
// gives "Lee Ann". Anything after the family name is dropped: "Ann Berg Jr" with "Berg" gives
// "Ann". The whole name is answered when the family name is empty or does not occur in it.
QString givenNamesOf(const QString& name, const QString& familyName)
{
    if (familyName.isEmpty())
        return name;
    const qsizetype at = name.lastIndexOf(familyName);
    return at < 0 ? name : name.left(at).trimmed();
}
}

// Tidies blanks and nothing more. Slashes, line breaks and the fallback to "Unknown" are dealt
// with in setName(), so text that passes here may still be stored differently.
QString FTPerson::validateName(const QString& value)
{
    return collapseBlanks(value).trimmed();
}

void FTPerson::setName(const QString& value)
{
    QString s = value.isNull() ? QStringLiteral("Unknown") : value;
    // Done before the blanks are collapsed, as the replacements can create double ones: "Ann/ Lee"
    // becomes "Ann  Lee" and then "Ann Lee".
    for (QChar c : { QChar('/'), QChar('\\'), QChar('\n'), QChar('\r') })
        s.replace(c, QChar(' '));
    s = collapseBlanks(s).trimmed();
    // Tested again after the cleaning, because text made up of slashes, line breaks or blanks is
    // empty by now.
    if (s.isEmpty())
        s = QStringLiteral("Unknown");
    const bool import = importing(this);
    // An import keeps the file's spelling: the user's preferences are not applied to it, and no
    // undo action is named.
    if (!import) {
        const UserDefaults& defaults = UserDefaults::standard();
        // Applied before the name is stored, so the parts derived from it below carry the capitals
        // too.
        if (defaults.boolForKey(QStringLiteral("uppercaseFamilyName")))
            s = FamilyNames::uppercaseFamilyName(s);
        if (defaults.boolForKey(QStringLiteral("duplicateNameWarning")))
            duplicateNameWarning(s);
        setUndoAction(QStringLiteral("Change Person's Name"));
    }
    ManagedObject::setString(kName, s);
    // Has to follow the write, as it splits what name() now answers.
    setNameComponents();
    if (!import)
        post(QStringLiteral("PersonNameOrDateChanged"));
}

void FTPerson::duplicateNameWarning(const QString& newName)
{
    Q_UNUSED(newName);
}

// Derives the family name from the full name and stores it over whatever was there, including one
// set by hand. The given names are left as they are; setNameComponents() renews both.
QString FTPerson::familyNameCreate()
{
    const QString family = FamilyNames::familyNameOf(name());
    if (stringValue(kFamilyName) != family)
        ManagedObject::setString(kFamilyName, family);
    return family;
}

void FTPerson::setNameComponents()
{
    const QString full = name();
    const QString family = FamilyNames::familyNameOf(full);
    // Compares with the stored field, not with familyName(): that getter derives a value when the
    // field is empty, so an empty field would look up to date and never be filled. Equal values
    // are not written, which spares the record a needless change.
    if (stringValue(kFamilyName) != family)
        ManagedObject::setString(kFamilyName, family);
    const QString given = givenNamesOf(full, family);
    if (stringValue(kGivenNames) != given)
        ManagedObject::setString(kGivenNames, given);
}

// Falls back to the full name when the field is empty, so a record that never went through
// setNameComponents() still answers. Nothing is stored by reading.
QString FTPerson::familyName() const
{
    const QString stored = stringValue(kFamilyName);
    return stored.isEmpty() ? FamilyNames::familyNameOf(name()) : stored;
}

QString FTPerson::givenNames() const
{
    const QString stored = stringValue(kGivenNames);
    if (!stored.isEmpty() || name().isEmpty())
        return stored;
    // Splits by familyName(), which may have been set by hand. For the name "Ann Berg" and a
    // stored family name "Holm" there is no match, and the whole "Ann Berg" is answered.
    return givenNamesOf(name(), familyName());
}

QString FTPerson::firstName() const
{
    return firstNameOf(name());
}

QString FTPerson::firstNameOf(const QString& name)
{
    // Splits at blanks and skips empty pieces, so leading or double blanks do no harm: "  Anna
    // Maria Berg" gives "Anna". The test below is needed because first() requires a list that is
    // not empty.
    const QStringList words = name.split(' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? QString(QLatin1String("")) : words.first();
}

// Leaves out the middle names: "Anna Maria Berg" with the family name "Berg" gives "Anna Berg".
QString FTPerson::shortName() const
{
    return QStringLiteral("%1 %2").arg(firstName(), familyName());
}

// Tests for stored text, so the "Unknown" that setName() puts in for a blank name counts as a name
// here.
bool FTPerson::nameExists() const
{
    return !name().isEmpty();
}

// ---- Extras, undo names, notifications ---------------------------------------------------------------------------

QString FTPerson::todo() const
{
    const QCborMap map = extraDataMap();
    return map.contains(QStringLiteral("Todo")) ? map.value(QStringLiteral("Todo")).toString() : QString();
}

void FTPerson::setTodo(const QString& value)
{
    // Trimmed first, so a text of blanks counts as empty and removes the entry.
    const QString text = value.trimmed();
    QCborMap map = extraDataMap();
    if (text.isEmpty()) {
        // Clearing what is not there returns before the undo action is named, so it leaves neither
        // a change nor a misleading undo name.
        if (!map.contains(QStringLiteral("Todo")))
            return;
        map.remove(QStringLiteral("Todo"));
    } else {
        map.insert(QStringLiteral("Todo"), text);
    }
    // Named after the early return and before the write, so the name goes with a real call to
    // setExtraDataMap().
    setUndoAction(QStringLiteral("Change Todo for %1").arg(BidiText::shownNameWithYears(this)));
    setExtraDataMap(map);
}

QString FTPerson::ancestralFileNumber() const
{
    return extraDataMap().value(QStringLiteral("AFN")).toString();
}

void FTPerson::setAncestralFileNumber(const QString& value)
{
    setUndoAction(QStringLiteral("Change Person's AFN"));
    QCborMap map = extraDataMap();
    map.insert(QStringLiteral("AFN"), value.isNull() ? QString(QLatin1String("")) : value);
    setExtraDataMap(map);
}

void FTPerson::setUndoAction(const QString& name) const
{
    nameChangeAction(name);
}

void FTPerson::post(const QString& notification)
{
    FTMoc* m = moc();
    // Keeps a large import from sending a notification for each field it fills. Without a context
    // the notification still goes out, with a null third argument.
    if (m && m->importThreadIsActive())
        return;
    NotificationCenter::defaultCenter().post(notification, this, m);
}

// ---- Key-value access ----------------------------------------------------------------------------------------------

namespace {
// A QVariant is read back by its exact type, and QList<FTPerson*> is a different type from
// QList<ManagedObject*>. Copying into the common type lets a reader handle all the lists alike.
template <class T> QVariant listVariant(const QList<T*>& list)
{
    QList<ManagedObject*> out;
    out.reserve(list.size());
    for (T* o : list)
        out.push_back(o);
    return QVariant::fromValue(out);
}

// Null text becomes an invalid variant, so a reader by key can tell a missing value from an empty
// one.
QVariant textVariant(const QString& s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

using Getter = QVariant (*)(const FTPerson*);
// Built on first use and then shared by all persons; the lambdas capture nothing, so they convert
// to plain function pointers. "familyName" and "givenNames" are listed although they are stored
// fields, so that reading by key gets the same fallback as the getters.
const QHash<QString, Getter>& derivedKeys()
{
    static const QHash<QString, Getter> keys {
        { "familyName", [](const FTPerson* p) { return textVariant(p->familyName()); } },
        { "givenNames", [](const FTPerson* p) { return textVariant(p->givenNames()); } },
        { "firstName", [](const FTPerson* p) { return QVariant(p->firstName()); } },
        { "shortName", [](const FTPerson* p) { return QVariant(p->shortName()); } },
        { "todo", [](const FTPerson* p) { return textVariant(p->todo()); } },
        { "ancestralFileNumber", [](const FTPerson* p) { return QVariant(p->ancestralFileNumber()); } },
        { "nameWithBirthAndDeathYears", [](const FTPerson* p) { return QVariant(p->nameWithBirthAndDeathYears()); } },
        { "shortNameWithBirthAndDeathYears",
            [](const FTPerson* p) { return QVariant(p->shortNameWithBirthAndDeathYears()); } },
        { "nameWithIdBirthAndDeathYears",
            [](const FTPerson* p) { return QVariant(p->nameWithIdBirthAndDeathYears()); } },
        { "spousesString", [](const FTPerson* p) { return QVariant(p->spousesString()); } },
        { "naturalFathersNameWithBirthAndDeathYears",
            [](const FTPerson* p) { return textVariant(p->naturalFathersNameWithBirthAndDeathYears()); } },
        { "naturalMothersNameWithBirthAndDeathYears",
            [](const FTPerson* p) { return textVariant(p->naturalMothersNameWithBirthAndDeathYears()); } },
        { "ageAtDeath", [](const FTPerson* p) { return QVariant(p->ageAtDeath()); } },
        { "currentAgeString", [](const FTPerson* p) { return QVariant(p->currentAgeString()); } },
        { "currentAge", [](const FTPerson* p) { return QVariant(p->currentAge()); } },
        { "isLiving", [](const FTPerson* p) { return QVariant(p->isLiving()); } },
        { "hasSourceRels", [](const FTPerson* p) { return QVariant(p->hasSourceRels()); } },
        { "isUnconnected", [](const FTPerson* p) { return QVariant(p->isUnconnected()); } },
        { "nameExists", [](const FTPerson* p) { return QVariant(p->nameExists()); } },
        { "estimatedBirthYear", [](const FTPerson* p) { return QVariant(p->estimatedBirthYear()); } },
        { "latestChangeDate",
            [](const FTPerson* p) {
                const QDateTime d = p->latestChangeDate();
                // An invalid date would still make a valid variant, so it is turned into an empty
                // one here.
                return d.isValid() ? QVariant(d) : QVariant();
            } },
        { "naturalFather", [](const FTPerson* p) { return ManagedObject::toVariant(p->naturalFather()); } },
        { "naturalMother", [](const FTPerson* p) { return ManagedObject::toVariant(p->naturalMother()); } },
        { "spouses", [](const FTPerson* p) { return listVariant(p->spouses()); } },
        { "childRels", [](const FTPerson* p) { return listVariant(p->childRels()); } },
        { "parentRels", [](const FTPerson* p) { return listVariant(p->parentRels()); } },
        { "spouseRelsArray", [](const FTPerson* p) { return listVariant(p->spouseRelsArray()); } },
        { "marriageEvents", [](const FTPerson* p) { return listVariant(p->marriageEvents()); } },
        { "picturesArray", [](const FTPerson* p) { return listVariant(p->picturesArray()); } },
        { "allSourceRels", [](const FTPerson* p) { return listVariant(p->allSourceRels()); } },
        { "assocPersonsArray", [](const FTPerson* p) { return listVariant(p->assocPersonsArray()); } },
    };
    return keys;
}
}

QVariant FTPerson::valueForKey(const QString& key) const
{
    // A key that is not in the table gives a null pointer, and the question goes on to the base
    // class.
    if (const Getter getter = derivedKeys().value(key))
        return getter(this);
    return FTManagedObject::valueForKey(key);
}

void FTPerson::setValueForKey(const QString& key, const QVariant& value)
{
    // The keys named here go through their setters, so an edit by key gets the same cleaning, undo
    // name and notification as a direct call. An invalid variant for the name becomes null text,
    // which setName() stores as "Unknown". For "defaultPicture" the cast is unchecked, so the
    // variant must hold an FTPicture or nothing.
    if (key == QLatin1String("name"))
        setName(value.isValid() ? value.toString() : QString());
    else if (key == QLatin1String("title"))
        setTitle(value.toString());
    else if (key == QLatin1String("notes"))
        setNotes(value.toString());
    else if (key == QLatin1String("comments"))
        setComments(value.toString());
    else if (key == QLatin1String("todo"))
        setTodo(value.toString());
    else if (key == QLatin1String("ancestralFileNumber"))
        setAncestralFileNumber(value.toString());
    else if (key == QLatin1String("defaultPicture"))
        setDefaultPicture(static_cast<FTPicture*>(ManagedObject::fromVariant(value)));
    else
        FTManagedObject::setValueForKey(key, value);
}

// Splits at the first dot: "birth.date" sets "date" on the birth event. A path without a dot is an
// ordinary key. All that follows the first dot is handed on as one key, so the path is meant to
// have two parts.
void FTPerson::setValueForKeyPath(const QString& keyPath, const QVariant& value)
{
    const qsizetype dot = keyPath.indexOf('.');
    if (dot < 0) {
        setValueForKey(keyPath, value);
        return;
    }
    const QString first = keyPath.left(dot);
    const QString rest = keyPath.mid(dot + 1);
    FTMoc* m = moc();
    // A missing story, birth or death is created and attached first, because the lookup below
    // would otherwise find nothing to write to. This happens whatever the value is, even an empty
    // one, and needs a context to insert into.
    if (first == QLatin1String("story") && !story() && m)
        setStory(FTStory::initInMoc(m));
    else if (first == QLatin1String("birth") && !birth() && m)
        setBirth(FTEvent::initInMoc(m, FTEvent::BirthEvent, this, QStringLiteral("BIRT")));
    else if (first == QLatin1String("death") && !death() && m)
        setDeath(FTEvent::initInMoc(m, FTEvent::DeathEvent, this, QStringLiteral("DEAT")));
    // Any other first part must already lead to an object; if it gives none, the value is dropped
    // without a message.
    if (ManagedObject* target = ManagedObject::fromVariant(valueForKey(first)))
        target->setValueForKey(rest, value);
}

// Logs the unknown key and answers an invalid variant, so a mistyped key shows up in the log and
// reads as having no value.
QVariant FTPerson::valueForUndefinedKey(const QString& key) const
{
    FTLog(QStringLiteral("FTPerson - valueForUndefinedKey - %1").arg(key));
    return {};
}
