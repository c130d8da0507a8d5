/*
 * Implements the event record: plain accessors over the ManagedObject store, construction by type,
 * and setters that carry side effects. The stored type decides which owner an event may have and
 * which notifications a date change sends, so it is written before an owner is set. The setters
 * with side effects share one pattern: take the old value out of the context's lists, store, put
 * the new value in, then link or notify. During an import, or without a context, they stop after
 * storing. Access by key goes through two tables that lead to the same accessors, so both routes
 * behave alike.
 */
#include "model/FTEvent.h"

#include "model/BidiText.h"
#include "model/Dates.h"
#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/ModelFlags.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/NotificationCenter.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace {
const Key kType("type");
const Key kSubtype("subtype");
const Key kName("name");
const Key kDate("date");
const Key kQual("qual");
const Key kDay("day");
const Key kMonth("month");
const Key kYear("year");
const Key kPlace("place");
const Key kNotes("notes");
const Key kComments("comments");
const Key kCauseOfEvent("causeOfEvent");
const Key kNumericId("numericId");
const Key kExtraData("extraData");
const Key kLastChange("lastChange");
const Key kEventType("eventType");
const Key kSourceRels("sourceRels");
const Key kPerson("person");
const Key kSpouseRel("spouseRel");
}

int FTEvent::type() const
{
    return int(ManagedObject::integerValue(kType));
}
// Writes the number alone. The record's entity does not follow, while setOwner(), owner() and
// setDate() choose their path by this value.
void FTEvent::setType(int value)
{
    ManagedObject::setInteger(kType, value);
}
QString FTEvent::subtype() const
{
    return ManagedObject::stringValue(kSubtype);
}
int FTEvent::qual() const
{
    return int(ManagedObject::integerValue(kQual));
}
// This setter and those of day, month and year each store one number and leave the date text as it
// is. setDate() is the one that writes all four together with the text.
void FTEvent::setQual(int value)
{
    ManagedObject::setInteger(kQual, value);
}
int FTEvent::day() const
{
    return int(ManagedObject::integerValue(kDay));
}
void FTEvent::setDay(int value)
{
    ManagedObject::setInteger(kDay, value);
}
int FTEvent::month() const
{
    return int(ManagedObject::integerValue(kMonth));
}
void FTEvent::setMonth(int value)
{
    ManagedObject::setInteger(kMonth, value);
}
int FTEvent::year() const
{
    return int(ManagedObject::integerValue(kYear));
}
void FTEvent::setYear(int value)
{
    ManagedObject::setInteger(kYear, value);
}
QString FTEvent::place() const
{
    return ManagedObject::stringValue(kPlace);
}
QString FTEvent::notes() const
{
    return ManagedObject::stringValue(kNotes);
}
QString FTEvent::comments() const
{
    return ManagedObject::stringValue(kComments);
}
void FTEvent::setComments(const QString& value)
{
    ManagedObject::setString(kComments, value);
}
QString FTEvent::causeOfEvent() const
{
    return ManagedObject::stringValue(kCauseOfEvent);
}
void FTEvent::setCauseOfEvent(const QString& value)
{
    ManagedObject::setString(kCauseOfEvent, value);
}
int FTEvent::numericId() const
{
    return int(ManagedObject::integerValue(kNumericId));
}
void FTEvent::setNumericId(int value)
{
    ManagedObject::setInteger(kNumericId, value);
}
QByteArray FTEvent::extraData() const
{
    return ManagedObject::dataValue(kExtraData);
}
void FTEvent::setExtraData(const QByteArray& value)
{
    ManagedObject::setData(kExtraData, value);
}
QDateTime FTEvent::lastChange() const
{
    return ManagedObject::dateValue(kLastChange);
}
void FTEvent::setLastChange(const QDateTime& value)
{
    ManagedObject::setDate(kLastChange, value);
}

FTEventType* FTEvent::eventType() const
{
    return ManagedObject::object<FTEventType>(kEventType);
}
// Stores the link only; the subtype is not changed to match. linkEventTypeForSubtype() goes the
// other way, from the tag to the link.
void FTEvent::setEventType(FTEventType* value)
{
    ManagedObject::setObject(kEventType, value);
}
QList<FTSourceRel*> FTEvent::sourceRels() const
{
    return ManagedObject::objectList<FTSourceRel>(kSourceRels);
}
void FTEvent::addSourceRelsObject(FTSourceRel* value)
{
    ManagedObject::addObject(kSourceRels, value);
}
void FTEvent::removeSourceRelsObject(FTSourceRel* value)
{
    ManagedObject::removeObject(kSourceRels, value);
}
FTPerson* FTEvent::person() const
{
    return optionalObject<FTPerson>(kPerson);
}
// Stores the link without the checks of setOwner(), which picks person or couple by the event's
// type and refuses an owner of the wrong entity.
void FTEvent::setPerson(FTPerson* value)
{
    ManagedObject::setObject(kPerson, value);
}
FTSpouseRel* FTEvent::spouseRel() const
{
    return optionalObject<FTSpouseRel>(kSpouseRel);
}
void FTEvent::setSpouseRel(FTSpouseRel* value)
{
    ManagedObject::setObject(kSpouseRel, value);
}

// ---- Kinds of event ---------------------------------------------------------------------------------------------

namespace {
// One row for each event type: the entity to insert, the GEDCOM tag used when the caller gives
// none, and the undo name.
struct Kind {
    int type;
    const char* entity;
    const char* subtype;
    const char* undoName;
};
// initInMoc() uses a row's position here as an index into its own list of entity names. A row
// added or moved here must be matched there, or events are inserted under the wrong entity name.
const Kind kKinds[] = {
    {FTEvent::BirthEvent, "BirthEvent", "BIRT", "Add Birth Event"},
    {FTEvent::DeathEvent, "DeathEvent", "DEAT", "Add Death Event"},
    {FTEvent::MarriageEvent, "MarriageEvent", "MARR", "Add Marriage Event"},
    {FTEvent::OtherPersonalEvent, "OtherPersonalEvent", "EVEN", "Add Other Personal Event"},
    {FTEvent::OtherMarriageEvent, "OtherMarriageEvent", "EVEN", "Add Other Marriage Event"},
};

// The result points into kKinds itself, never to a copy, which lets a caller work out the row's
// index by subtraction. Null for a type outside the table.
const Kind* kindOf(int type)
{
    for (const Kind& k : kKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

bool ownedByPerson(int type)
{
    return type == FTEvent::BirthEvent || type == FTEvent::DeathEvent || type == FTEvent::OtherPersonalEvent;
}

bool ownedByCouple(int type)
{
    return type == FTEvent::MarriageEvent || type == FTEvent::OtherMarriageEvent;
}
}

// Defined here because the header only declares it. A set, so a citation added twice is written
// once; it holds plain pointers and does not own the citations.
struct FTEvent::ExportIndex {
    QSet<FTSourceRel*> sourceRels;
};

FTEvent::FTEvent() = default;
// The destructor has to stand after ExportIndex is complete, since the unique_ptr member deletes
// one. Defaulting it in the header would not compile.
FTEvent::~FTEvent() = default;

QString FTEvent::entityNameForType(int eventType)
{
    const Kind* k = kindOf(eventType);
    return k ? QString::fromLatin1(k->entity) : QString();
}

bool FTEvent::importing() const
{
    // An event without a context counts as not importing, so code that needs the context must test
    // moc() as well.
    const FTMoc* m = moc();
    return m && m->importThreadIsActive();
}

void FTEvent::post(const QString& name, const void* object) const
{
    NotificationCenter::defaultCenter().post(name, object, moc());
}

// ---- Construction -----------------------------------------------------------------------------------------------

FTEvent* FTEvent::initInMoc(FTMoc* moc, int eventType)
{
    // An unknown type is passed on with an empty tag, so that the overload below shows the one
    // message and returns null.
    const Kind* kind = kindOf(eventType);
    return initInMoc(moc, eventType, kind ? QString::fromLatin1(kind->subtype) : QString());
}

FTEvent* FTEvent::initInMoc(FTMoc* moc, int eventType, const QString& subtype)
{
    const Kind* kind = kindOf(eventType);
    if (!kind) {
        DisplayAlert(
            AlertStyle::Critical, QStringLiteral("FTEvent :: initInMoc - unknown eventType = %1").arg(eventType));
        return nullptr;
    }
    // The context is used without a null test, so callers must pass a real one.
    const bool importing = moc->importThreadIsActive();
    // Named before the first values are written, which would otherwise name the action after themselves.
    if (!importing)
        nameNewObjectAction(moc, QString::fromLatin1(kind->undoName));
    // The entity names as texts once, not for each of an import's events.
    static const QString kEntities[std::size(kKinds)] = {
        QString::fromLatin1(kKinds[0].entity), QString::fromLatin1(kKinds[1].entity),
        QString::fromLatin1(kKinds[2].entity), QString::fromLatin1(kKinds[3].entity),
        QString::fromLatin1(kKinds[4].entity)};
    // The subtraction gives the row number: a MarriageEvent (302) is row 2, so kEntities[2],
    // "MarriageEvent", is inserted. The cast relies on each of these entities being created as an
    // FTEvent.
    auto* event = static_cast<FTEvent*>(moc->insertObject(kEntities[kind - kKinds]));
    // Written through ManagedObject rather than setSubtype(), setName() and setDate(), so that a
    // half-built event neither changes the name lists nor sends notifications. The type must be in
    // place before setOwner() can accept an owner.
    event->ManagedObject::setString(kSubtype, subtype);
    event->ManagedObject::setInteger(kType, eventType);
    event->ManagedObject::setString(kDate, QString(""));
    event->ManagedObject::setString(kName, QString(""));
    if (importing)
        return event;
    // Linked at once, so that a new event never waits for the event-type repair.
    event->linkEventTypeForSubtype();
    // Reached only outside an import; an imported event leaves this method without a number and
    // without an event type.
    event->assignNumericId(FTCounter::Event);
    return event;
}

FTEvent* FTEvent::initInMoc(FTMoc* moc, int eventType, FTManagedObject* owner, const QString& subtype)
{
    // Starts with the default tag even when another is given. For 303 with "BAPM" the event is
    // first an "EVEN", then setSubtype() below moves it to "BAPM" and looks up the event type
    // again.
    FTEvent* event = initInMoc(moc, eventType);
    if (!event)
        return nullptr;
    // An owner of the wrong entity is only logged: the event is still returned, but without an
    // owner.
    event->setOwner(owner);
    // An event always keeps a tag: an empty one would be written as an empty GEDCOM line.
    if (!subtype.isEmpty())
        event->setSubtype(subtype);
    if (FTSource* active = moc->activeSourceToCite())
        event->addReferenceToSource(active);
    return event;
}

// ---- Values with side effects -----------------------------------------------------------------------------------

void FTEvent::setOwner(FTManagedObject* owner, bool ownerHasNone)
{
    // The stored type chooses both the entity demanded of the owner and the key written below.
    // With any type other than the five, nothing is stored.
    const int t = type();
    const char* ownerEntity = ownedByPerson(t) ? FTPerson::kEntityName
        : ownedByCouple(t)                     ? FTSpouseRel::kEntityName
                                               : nullptr;
    if (!ownerEntity)
        return;
    // A null owner passes this test on purpose of the condition's first half, and so clears the
    // link.
    if (owner && owner->entityName() != QLatin1String(ownerEntity)) {
        FTLog(QStringLiteral("FTEvent::setOwner - a %1 cannot own a %2").arg(owner->entityName(), entityName()));
        return;
    }
    // The event keeps its person and its couple under separate keys, and only the one that fits
    // its type is written.
    const Key& key = ownedByPerson(t) ? kPerson : kSpouseRel;
    if (ownerHasNone)
        ManagedObject::setObjectOnEmptyInverse(key, owner);
    else
        ManagedObject::setObject(key, owner);
}

FTManagedObject* FTEvent::owner() const
{
    const int t = type();
    if (ownedByPerson(t))
        return person();
    if (ownedByCouple(t))
        return spouseRel();
    return nullptr;
}

QString FTEvent::name() const
{
    // An empty stored name means "use the subtype's name", so such an event's shown name changes
    // along with its tag.
    const QString stored = ManagedObject::stringValue(kName);
    return stored.isEmpty() ? subtypeName() : stored;
}

void FTEvent::setName(const QString& value)
{
    // Without a context there are no lists to keep, so the value is just stored.
    FTMoc* m = moc();
    const bool listsFollow = m && !m->importThreadIsActive();
    // The old name must leave the list before the new one is stored, as it is read from the record
    // itself. An event without a name of its own has no entry to remove.
    if (listsFollow)
        if (const QString old = ManagedObject::stringValue(kName); !old.isEmpty())
            m->removeEventName(old, subtype());
    ManagedObject::setString(kName, value);
    if (!listsFollow)
        return;
    if (!value.isEmpty())
        m->addEventName(value, subtype());
    post(QStringLiteral("EventNameOrDateChanged"), this);
}

void FTEvent::setSubtype(const QString& value)
{
    FTMoc* m = moc();
    const bool listsFollow = m && !m->importThreadIsActive();
    // The stored name, not name(): the latter falls back to the subtype's name, which would enter
    // the list as if the user had given it. Both old values are read before the tag is
    // overwritten.
    const QString ownName = ManagedObject::stringValue(kName);
    const QString old = subtype();
    if (listsFollow && !old.isEmpty())
        m->removeEventName(ownName, old);
    // An event named "Naming day" going from BAPM to CHR is removed under BAPM above and added
    // under CHR below.
    ManagedObject::setString(kSubtype, value);
    if (!listsFollow)
        return;
    if (!ownName.isEmpty())
        m->addEventName(ownName, value);
    linkEventTypeForSubtype();
}

void FTEvent::linkEventTypeForSubtype()
{
    const FTMoc* m = moc();
    if (!m)
        return;
    // A tag for which the context has no event type leaves the present link unchanged; it is not
    // cleared.
    if (FTEventType* t = m->eventTypeForEventGedcomCode(subtype()))
        setEventType(t);
}

QString FTEvent::date() const
{
    // The global switch changes what every caller of date() receives, including access by the
    // "date" key. Code that needs the stored text must read it by stringValue("date").
    if (gHebrewDates)
        return hebrewDate();
    const QString stored = ManagedObject::stringValue(kDate);
    // Callers get an empty text rather than a null one, even where no date was ever stored.
    return stored.isNull() ? QStringLiteral("") : stored;
}

void FTEvent::setDate(const QString& value)
{
    // Read once, because it decides three things: whether the parser stays quiet, whether a
    // refusal goes to the log or to a message, and whether anything is posted.
    const bool quiet = importing();
    const std::optional<DateValue> v = Dates::getDateComponents(value, {.quiet = quiet});
    if (!v) {
        // Refused as a whole: the text and the numbers stay as they were, so the event keeps sorting and counting
        // by the date it still shows.
        if (quiet) {
            FTLog(QStringLiteral("FTEvent::setDate : invalid Date = %1").arg(value));
            return;
        }
        DisplayAlert(AlertStyle::Warning, QStringLiteral("FTEvent::setDate : invalid Date = %1").arg(value));
        // Sent although nothing was stored, so that a listener that reloads the event gets the
        // date still in force instead of the refused text.
        post(QStringLiteral("EventNameOrDateChanged"), this);
        return;
    }
    const int t = type();
    // The numbers and the text come from the same parsed value and are written together, so that
    // sorting by the numbers agrees with the date shown. Only deaths and marriages pass true to
    // eventDateText().
    ManagedObject::setInteger(kQual, v->qual());
    ManagedObject::setInteger(kDay, v->day());
    ManagedObject::setInteger(kMonth, v->month());
    ManagedObject::setInteger(kYear, v->year());
    ManagedObject::setString(kDate, v->eventDateText(t == DeathEvent || t == MarriageEvent));
    if (quiet || !moc())
        return;
    // The check runs after storing because it compares the dates now on record. A birth in 1800
    // with a death in 1925 is 125 years apart, over the limit of 120, and brings the warning; the
    // date stays stored all the same.
    if (t == BirthEvent || t == DeathEvent) {
        FTPerson* p = person();
        if (p && !checkOwnersBirthAndDeathDates(120))
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("Warning - %1's birth and death dates are inconsistent.").arg(BidiText::shownNameOf(p)));
        if (p)
            post(QStringLiteral("PersonNameOrDateChanged"), p);
    } else if (t == MarriageEvent) {
        // Both partners are announced, as the marriage date concerns each of them. An other
        // marriage event (304) announces only itself, by the line that ends this method.
        if (FTSpouseRel* couple = spouseRel())
            for (FTPerson* partner : couple->partners())
                post(QStringLiteral("PersonNameOrDateChanged"), partner);
    }
    post(QStringLiteral("EventNameOrDateChanged"), this);
}

void FTEvent::setPlace(const QString& value)
{
    FTMoc* m = moc();
    const bool listsFollow = m && !m->importThreadIsActive();
    // place() still gives the old text here; after the write below it could no longer be taken out
    // of the places list.
    if (listsFollow)
        m->removePlaceName(place());
    ManagedObject::setString(kPlace, value);
    if (!listsFollow)
        return;
    m->addPlaceName(value);
    // The object sent is the owner, not the event, and is null when the event has none.
    post(QStringLiteral("BDMInfoChanged"), owner());
}

void FTEvent::setNotes(const QString& value)
{
    ManagedObject::setString(kNotes, value);
    // moc() is tested separately because importing() is false for an event without a context.
    if (moc() && !importing())
        post(QStringLiteral("NotesOrCommentsChanged"), this);
}

// ---- Citations gathered while a GEDCOM file is written ----------------------------------------------------------

void FTEvent::addSourceRelToSourceRelsSet(FTSourceRel* sourceRel)
{
    // Made on first use, so events that gather no citations carry only an empty pointer.
    if (!m_export)
        m_export = std::make_unique<ExportIndex>();
    if (sourceRel)
        m_export->sourceRels.insert(sourceRel);
}

QList<FTSourceRel*> FTEvent::sourceRelsArrayFromSourceRelsSet() const
{
    if (!m_export)
        return {};
    // The set has no dependable order, so the copy is sorted to give the same sequence each time.
    QList<FTSourceRel*> out(m_export->sourceRels.begin(), m_export->sourceRels.end());
    // A citation's number is its row key.
    std::sort(out.begin(), out.end(),
              [](const FTSourceRel* a, const FTSourceRel* b) { return a->primaryKey() < b->primaryKey(); });
    return out;
}

void FTEvent::removeGedcomExportIndexes()
{
    // The set does not follow removeSourceRelsObject(), so its pointers must be dropped before a
    // citation they name is deleted. Afterwards the list above is empty until something is added
    // again.
    m_export.reset();
}

// ---- By name ----------------------------------------------------------------------------------------------------

QVariant FTEvent::valueForKey(const QString& key) const
{
    using Getter = QVariant (*)(const FTEvent*);
    // Built once and shared by all events, which works because the lambdas capture nothing and get
    // the event as an argument. Only keys that need more than the stored value are listed.
    static const QHash<QString, Getter> kGetters = {
        {"name", [](const FTEvent* e) -> QVariant { return e->name(); }},
        {"date", [](const FTEvent* e) -> QVariant { return e->date(); }},
        {"owner", [](const FTEvent* e) -> QVariant { return toVariant(e->owner()); }},
        {"ownerName", [](const FTEvent* e) -> QVariant { return e->ownerName(); }},
        {"familyName", [](const FTEvent* e) -> QVariant { return e->familyName(); }},
        {"subtypeName", [](const FTEvent* e) -> QVariant { return e->subtypeName(); }},
        {"lDate", [](const FTEvent* e) -> QVariant { return qint64(e->lDate()); }},
        {"lbDate", [](const FTEvent* e) -> QVariant { return qint64(e->lbDate()); }},
        {"lmDate", [](const FTEvent* e) -> QVariant { return qint64(e->lmDate()); }},
        {"lDateForEventsListSort", [](const FTEvent* e) -> QVariant { return e->lDateForEventsListSort(); }},
        {"ownersAgeAtEvent", [](const FTEvent* e) -> QVariant { return e->ownersAgeAtEvent(); }},
        {"isEmptyEvent", [](const FTEvent* e) -> QVariant { return e->isEmptyEvent(); }},
        {"dateWithWeekday", [](const FTEvent* e) -> QVariant { return e->dateWithWeekday(); }},
        {"hebrewDate", [](const FTEvent* e) -> QVariant { return e->hebrewDate(); }},
        {"eventDescription", [](const FTEvent* e) -> QVariant { return e->eventDescription(); }},
        {"eventDescription_full", [](const FTEvent* e) -> QVariant { return e->eventDescription_full(); }},
        {"nameForSourceRefDialog", [](const FTEvent* e) -> QVariant { return e->nameForSourceRefDialog(); }},
        {"ownersNumericIdAsString", [](const FTEvent* e) -> QVariant { return e->ownersNumericIdAsString(); }},
        {"sourceReferenceNumbers", [](const FTEvent* e) -> QVariant { return e->sourceReferenceNumbers(); }},
        {"attributesBeingMerged", [](const FTEvent* e) -> QVariant { return e->attributesBeingMerged(); }},
        {"latitude", [](const FTEvent* e) -> QVariant { return e->latitude(); }},
        {"longitude", [](const FTEvent* e) -> QVariant { return e->longitude(); }},
        {"googleMapUrl",
         [](const FTEvent* e) -> QVariant {
             // A missing link is answered as an invalid QVariant, so a caller can test isValid()
             // instead of unpacking an empty URL.
             const QUrl url = e->googleMapUrl();
             return url.isEmpty() ? QVariant() : QVariant(url);
         }},
        {"coordinates", [](const FTEvent* e) -> QVariant { return e->coordinates(); }},
        {"googleMapAddress", [](const FTEvent* e) -> QVariant { return e->googleMapAddress(); }},
        {"gedcomDate", [](const FTEvent* e) -> QVariant { return e->gedcomDate(); }},
        {"ldsStatus", [](const FTEvent* e) -> QVariant { return e->ldsStatus(); }},
        {"ldsTempleCode", [](const FTEvent* e) -> QVariant { return e->ldsTempleCode(); }},
        {"ldsStatusAndTempleCode", [](const FTEvent* e) -> QVariant { return e->ldsStatusAndTempleCode(); }},
    };
    if (const auto it = kGetters.constFind(key); it != kGetters.constEnd())
        return (*it)(this);
    // Keys without an entry, such as "place" or "notes", are left to the base class.
    return FTManagedObject::valueForKey(key);
}

void FTEvent::setValueForKey(const QString& key, const QVariant& value)
{
    using Setter = void (*)(FTEvent*, const QVariant&);
    // Sends each key to the setter with its side effects; writing through the base class would
    // skip the lists and notifications. For "owner", a value that is no FTManagedObject becomes
    // null in the cast and clears the owner.
    static const QHash<QString, Setter> kSetters = {
        {"date", [](FTEvent* e, const QVariant& v) { e->setDate(v.toString()); }},
        {"name", [](FTEvent* e, const QVariant& v) { e->setName(v.toString()); }},
        {"subtype", [](FTEvent* e, const QVariant& v) { e->setSubtype(v.toString()); }},
        {"place", [](FTEvent* e, const QVariant& v) { e->setPlace(v.toString()); }},
        {"notes", [](FTEvent* e, const QVariant& v) { e->setNotes(v.toString()); }},
        {"owner", [](FTEvent* e, const QVariant& v) { e->setOwner(dynamic_cast<FTManagedObject*>(fromVariant(v))); }},
        {"latitude", [](FTEvent* e, const QVariant& v) { e->setLatitude(v.toFloat()); }},
        {"longitude", [](FTEvent* e, const QVariant& v) { e->setLongitude(v.toFloat()); }},
        {"googleMapUrl",
         [](FTEvent* e, const QVariant& v) {
             // Accepts a QUrl or a text, because saveGoogleMapUrl() works on the text.
             e->saveGoogleMapUrl(v.typeId() == QMetaType::QUrl ? v.toUrl().toString() : v.toString());
         }},
        {"gedcomDate", [](FTEvent* e, const QVariant& v) { e->setGedcomDate(v.toString()); }},
        {"ldsStatus", [](FTEvent* e, const QVariant& v) { e->setLdsStatus(v.toString()); }},
        {"ldsTempleCode", [](FTEvent* e, const QVariant& v) { e->setLdsTempleCode(v.toString()); }},
    };
    // Derived keys such as "ownerName" have a getter but no setter here, so writing one goes to
    // the base class.
    if (const auto it = kSetters.constFind(key); it != kSetters.constEnd())
        (*it)(this, value);
    else
        FTManagedObject::setValueForKey(key, value);
}
