/*
 * Links one source to the person, event or picture that cites it, and turns those links back into
 * texts saying where the citation is used. New citations get their source, then their owner, with
 * an event's person added beside the event; copies take the same path before the stored attributes
 * are laid over them. Two setters feed state kept in the context, the active page reference and
 * the recent sources, and both leave it alone during an import. Since a person and an event can be
 * set together, the order in which they are tested matters.
 */
#include "model/FTSourceRel.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTMoc.h"
#include "model/FTSource.h"
#include "model/FTSpouseRel.h"
#include "model/ShownDates.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/StoreSchema.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
const Key kReference("reference");
const Key kItemDescribed("itemDescribed");
const Key kNotes("notes");
const Key kCertainty("certainty");
const Key kExtraData("extraData");
const Key kLastChange("lastChange");
const Key kSource("source");
const Key kPerson("person");
const Key kEvent("event");
const Key kPicture("picture");
}

QString FTSourceRel::reference() const
{
    return ManagedObject::stringValue(kReference);
}
void FTSourceRel::setReference(const QString& value)
{
    // The value is stored in any case; what follows only concerns the offer for the next citation.
    ManagedObject::setString(kReference, value);
    FTMoc* m = moc();
    // A citation outside a context has nowhere to leave the reference, and an import must not
    // replace what the user typed. Past this point the value is kept whichever source this
    // citation cites; with no active source the kept reference is emptied.
    if (!m || m->importThreadIsActive())
        return;
    // The next automatic citation of the active source offers the page reference typed last.
    m->setActiveSourcePageRef(m->activeSource() ? value : QString());
}
QString FTSourceRel::itemDescribed() const
{
    return ManagedObject::stringValue(kItemDescribed);
}
void FTSourceRel::setItemDescribed(const QString& value)
{
    ManagedObject::setString(kItemDescribed, value);
}
QString FTSourceRel::notes() const
{
    return ManagedObject::stringValue(kNotes);
}
void FTSourceRel::setNotes(const QString& value)
{
    ManagedObject::setString(kNotes, value);
}
int FTSourceRel::certainty() const
{
    return int(ManagedObject::integerValue(kCertainty));
}
void FTSourceRel::setCertainty(int value)
{
    ManagedObject::setInteger(kCertainty, value);
}
QByteArray FTSourceRel::extraData() const
{
    return ManagedObject::dataValue(kExtraData);
}
void FTSourceRel::setExtraData(const QByteArray& value)
{
    ManagedObject::setData(kExtraData, value);
}
QDateTime FTSourceRel::lastChange() const
{
    return ManagedObject::dateValue(kLastChange);
}
void FTSourceRel::setLastChange(const QDateTime& value)
{
    ManagedObject::setDate(kLastChange, value);
}

FTSource* FTSourceRel::source() const
{
    return ManagedObject::object<FTSource>(kSource);
}
void FTSourceRel::setSource(FTSource* value)
{
    ManagedObject::setObject(kSource, value);
    FTMoc* m = moc();
    // Clearing the source with null leaves the recent sources as they were.
    if (m && value && !m->importThreadIsActive())
        m->addRecentSource(value);
}
FTPerson* FTSourceRel::person() const
{
    return ManagedObject::object<FTPerson>(kPerson);
}
void FTSourceRel::setPerson(FTPerson* value)
{
    ManagedObject::setObject(kPerson, value);
}
FTEvent* FTSourceRel::event() const
{
    return ManagedObject::object<FTEvent>(kEvent);
}
void FTSourceRel::setEvent(FTEvent* value)
{
    ManagedObject::setObject(kEvent, value);
}
FTPicture* FTSourceRel::picture() const
{
    return ManagedObject::object<FTPicture>(kPicture);
}
void FTSourceRel::setPicture(FTPicture* value)
{
    ManagedObject::setObject(kPicture, value);
}

// ---- Behaviour -------------------------------------------------------------------------------------------------

FTSourceRel* FTSourceRel::initInMoc(FTMoc* moc)
{
    auto* citation = moc->insertObject<FTSourceRel>();
    if (!moc->importThreadIsActive()) // the undo manager ignores names while importing
        nameNewObjectAction(moc, LocalizedString(QStringLiteral("AddSourceCitation")));
    return citation;
}

FTSourceRel* FTSourceRel::initInMoc(FTMoc* moc, FTSource* source, FTManagedObject* owner, const QString& itemDescribed)
{
    FTSourceRel* citation = initInMoc(moc);
    citation->setSource(source);
    if (auto* person = exactOrDynamicCast<FTPerson>(owner)) {
        citation->setPerson(person);
    } else if (auto* event = exactOrDynamicCast<FTEvent>(owner)) {
        // An event's owner need not be a person; the cast below then fails and only the event is
        // linked.
        citation->setEvent(event);
        // So that the person's citations list it as well.
        if (auto* person = exactOrDynamicCast<FTPerson>(event->owner()))
            citation->setPerson(person);
    } else if (auto* picture = dynamic_cast<FTPicture*>(owner)) {
        // An owner of none of the three types leaves the citation with its source only.
        citation->setPicture(picture);
    }
    citation->setItemDescribed(itemDescribed);
    // The null test matters: with no source given and none active, the two pointers would be equal
    // and the citation would take a page reference for no source.
    if (source && source == moc->activeSource())
        citation->setReference(moc->activeSourcePageRef());
    return citation;
}

FTSourceRel* FTSourceRel::copyFor(FTManagedObject* owner) const
{
    // The copy is made in the new owner's context, which need not be asked of this citation.
    FTMoc* m = owner ? owner->moc() : nullptr;
    FTSource* s = source();
    // There is no copy for a missing owner, an owner without a context, or a source living in
    // another context. A citation without a source passes and is copied without one.
    if (!m || (s && s->context() != m))
        return nullptr;
    // Linked before the attributes are copied, because initInMoc() may fill in the active page
    // reference; the loop below then overwrites it with the stored one.
    FTSourceRel* copy = initInMoc(m, s, owner, itemDescribed());
    // Only attributes are copied here, as the links come from initInMoc(). The qualified
    // ManagedObject calls go past setReference(), whose side effect would change the active page
    // reference.
    for (const QString& name : entity()->attributeNames())
        copy->ManagedObject::setValue(Key(name), ManagedObject::value(Key(name)));
    return copy;
}

int FTSourceRel::numericId() const
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    // Takes the text after the last slash of the URI's path: for a last part "p42" the digits give
    // 42. Without digits the result is 0, as it is for a number too large for int.
    const QString last = QUrl(objectURI()).path().section(QLatin1Char('/'), -1);
    const QRegularExpressionMatch m = digits.match(last);
    return m.hasMatch() ? m.captured().toInt() : 0;
}

FTManagedObject* FTSourceRel::owner() const
{
    // A personal event's citation has both links and gives the person here. A citation of a
    // picture alone gives null.
    if (FTPerson* p = person())
        return p;
    return event();
}

QString FTSourceRel::nameForSourceRefDialog(const std::function<QString(const QString&)>& shownName) const
{
    // Asks for the event directly, as owner() would return the person when both are set.
    if (const FTEvent* e = event())
        return e->nameForSourceRefDialog(shownName);
    return LocalizedString(QStringLiteral("SourceRelDialogTitle"));
}

QString FTSourceRel::lengthIndicator() const
{
    return notes().trimmed().isEmpty() ? QString() : QStringLiteral("*");
}

// Computed on every read: records stay in memory for the whole session, so a kept text would go on showing a
// person's or event's old name after it was changed.
QString FTSourceRel::whereUsedString(const std::function<QString(const QString&)>& shownName) const
{
    // An empty function leaves names as they are, so the uses below need no test of their own.
    const auto shown = [&shownName](const QString& name) { return shownName ? shownName(name) : name; };
    const auto withYears = [&shown, &shownName](const FTPerson* p) {
        // A list of many citations sorts by these texts: without a way to show names, nothing is cut and joined.
        if (!shownName)
            return p->nameWithBirthAndDeathYears();
        const QString name = p->name();
        // Only the name goes through shownName and the rest is added untouched, which relies on
        // the longer text starting with name(). If that text is "Ann Lee (1850-1901)", the name
        // has 7 characters and mid(7) yields " (1850-1901)".
        return shown(name) + p->nameWithBirthAndDeathYears().mid(name.size());
    };
    const QString eventWord = LocalizedString(QStringLiteral("Event"));
    // The event is tested before the person because a personal event's citation has both, and
    // testing the person first would lose the event's name. With a person the text ends at that
    // name; dates are added only further down.
    if (const FTEvent* e = event()) {
        if (const FTPerson* p = person())
            return QStringLiteral("%1: %2, %3").arg(eventWord, withYears(p), e->name());
        QString text;
        if (e->type() == FTEvent::MarriageEvent || e->type() == FTEvent::OtherMarriageEvent) {
            const QList<FTPerson*> partners = e->spouseRel() ? e->spouseRel()->partners() : QList<FTPerson*>();
            // Also catches an event without a spouseRel(), whose list is empty, so the calls on it
            // below are reached only with two partners.
            if (partners.size() != 2)
                return e->name();
            // The man first; a couple of two women or two men in the order the store gives.
            const FTPerson* first = e->spouseRel()->husband() ? e->spouseRel()->husband() : partners[0];
            text
                = QStringLiteral("%1: %2 <-> %3, %4")
                      .arg(eventWord, shown(first->name()), shown(e->spouseRel()->partnerOf(first)->name()), e->name());
        } else {
            const FTManagedObject* o = e->owner();
            const auto* ownerPerson = dynamic_cast<const FTPerson*>(o);
            // An owner that is not a person is asked for its "name" by key; an event without an
            // owner leaves the name empty.
            const QString ownerName = ownerPerson ? withYears(ownerPerson)
                                                  : (o ? o->valueForKey(QStringLiteral("name")).toString() : QString());
            text = QStringLiteral("%1: %2, %3").arg(eventWord, ownerName, e->name());
        }
        // An event accepted here gets the text from ShownDates after a comma instead of a date
        // with a preposition. Otherwise a day of 0, as for a year alone, selects ConjunctiveIn,
        // and an empty date adds nothing.
        if (ShownDates::undatedButHappened(e))
            text += QStringLiteral(", %1").arg(ShownDates::of(e));
        else if (!e->date().isEmpty())
            text += QStringLiteral(" %1 %2").arg(
                LocalizedString(e->day() != 0 ? QStringLiteral("ConjunctiveOn") : QStringLiteral("ConjunctiveIn")),
                e->date());
        return text;
    }
    if (const FTPerson* p = person())
        return QStringLiteral("%1: %2").arg(LocalizedString(QStringLiteral("Person")), withYears(p));
    if (const FTPicture* pic = picture())
        return QStringLiteral("%1: %2").arg(LocalizedString(QStringLiteral("Picture")), pic->name());
    // Reached when event, person and picture are all null, even if a source is set. The log line
    // carries the URI so that the record can be found.
    const QString wrong = LocalizedString(QStringLiteral("SomethingWrong"));
    FTLog(QStringLiteral("whereUsedString: %1 (%2)").arg(wrong, objectURI()));
    return wrong;
}

// Writes of these two keys by name need the setters for their effects on the context. A value that
// holds no FTSource clears the source. The other setters only store, so their keys can go to the
// base class.
void FTSourceRel::setValueForKey(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("reference"))
        setReference(value.toString());
    else if (key == QLatin1String("source"))
        setSource(dynamic_cast<FTSource*>(ManagedObject::fromVariant(value)));
    else
        FTManagedObject::setValueForKey(key, value);
}

void FTSourceRel::prepareForDeletion()
{
    // The base class's part runs on every thread; only the notification is tied to the main one.
    FTManagedObject::prepareForDeletion();
    // Posted also while an import runs; only the main thread's observers (the windows) listen, and a worker's
    // context is never theirs, so a worker posts nothing rather than reach them from its thread.
    if (MainThread::isMainThread())
        NotificationCenter::defaultCenter().post(QStringLiteral("SourceRelToBeDeleted"), this, moc());
}

void FTSourceRel::declareDerivedKeys(StoreSchema& schema)
{
    // Called without shownName, so names appear unchanged in this text. The numericId key lists no
    // fields it depends on, as it is read from the record's URI.
    schema.entity(QString::fromLatin1(kEntityName))
        .derived(
            QStringLiteral("whereUsedString"),
            [](const ManagedObject* o) { return QVariant(static_cast<const FTSourceRel*>(o)->whereUsedString()); },
            {}, { QStringLiteral("itemDescribed") })
        .derived(QStringLiteral("numericId"),
            [](const ManagedObject* o) { return QVariant(static_cast<const FTSourceRel*>(o)->numericId()); });
}
