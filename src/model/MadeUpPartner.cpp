/*
 * Gives a couple's missing partner a made-up name and gender, records this in a mark inside the
 * person's extraData, and later tells such people from the rest by that mark. Both forms of make()
 * write it through writeMark(), and later questions read it back through markIn(). In a store
 * without the kRepairFlag metadata, an unmarked person can still be told by a name such as
 * "Husband of Ann", checked against the partners in their couples. markByEarlierRule() turns what
 * that rule finds into written marks. Once the flag is there, a name without a mark counts for
 * nothing.
 */
#include "model/MadeUpPartner.h"

#include "model/EventDetails.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/StoredRows.h"

#include <QCborMap>
#include <QCborValue>
#include <QSet>

#include <algorithm>

namespace {
const Key kExtraData("extraData");
// The keys inside the mark's stored map, shared by markIn() and writeMark(). With a key changed,
// values in marks already stored would no longer be found.
const QString kFamily = QStringLiteral("family");
const QString kRole = QStringLiteral("role");
const QString kName = QStringLiteral("name");
const QString kPair = QStringLiteral("pair");

QString markKey()
{
    return QString::fromLatin1(MadeUpPartner::kMarkKey);
}

QString genderOf(MadeUpPartner::Role role)
{
    return LocalizedString(role == MadeUpPartner::Role::Husband ? "MaleShort" : "FemaleShort");
}

QString nameOf(MadeUpPartner::Role role, const QString& after)
{
    return MadeUpPartner::roleWord(role) + QStringLiteral(" of ") + after;
}

// The mark in a person's stored extraData; nullopt when it has none. Most people have no extraData, and most of
// those who have hold other keys: the key's bytes are looked for before anything is decoded.
std::optional<MadeUpPartner::Mark> markIn(QByteArrayView extraData)
{
    if (extraData.isEmpty() || !extraData.contains(QByteArrayView(MadeUpPartner::kMarkKey)))
        return std::nullopt;
    // The bytes may also turn up inside some other value, so only a map held under the key itself
    // counts. Data that does not decode gives an empty map and so no mark.
    const QCborValue held = QCborValue::fromCbor(extraData.toByteArray()).toMap().value(markKey());
    if (!held.isMap())
        return std::nullopt;
    const QCborMap map = held.toMap();
    MadeUpPartner::Mark mark;
    // Any role text but "WIFE", a missing one included, reads as Husband.
    mark.role = map.value(kRole).toString() == QLatin1String("WIFE") ? MadeUpPartner::Role::Wife
                                                                      : MadeUpPartner::Role::Husband;
    mark.name = map.value(kName).toString();
    mark.family = map.value(kFamily).toString();
    mark.pair = map.value(kPair).toBool();
    return mark;
}

// With `raw` the encoded bytes are set as a primitive value, as the pass over a whole store does;
// otherwise the map goes through the person's own setter. "pair" is written only when true, since
// markIn() reads a missing one as false.
void writeMark(FTPerson* person, const MadeUpPartner::Mark& mark, bool raw)
{
    QCborMap held;
    held.insert(kFamily, mark.family);
    held.insert(kRole, mark.role == MadeUpPartner::Role::Wife ? QStringLiteral("WIFE") : QStringLiteral("HUSB"));
    held.insert(kName, mark.name);
    if (mark.pair)
        held.insert(kPair, true);
    // Starts from the map the person already has, so that its other keys survive the write.
    QCborMap map = person->extraDataMap();
    map.insert(markKey(), held);
    if (raw)
        person->setPrimitiveValue(kExtraData, map.toCborValue().toCbor());
    else
        person->setExtraDataMap(map);
}

// ---- The rule that told made-up partners before they were marked ----
// Their names: "Husband of " or "Wife of " and what follows, which names a partner of one of their couples: by
// name (the record named one partner) or by number (it named neither).

std::optional<MadeUpPartner::Role> earlierRole(QStringView name, QStringView* named)
{
    // A pass over a whole database asks this of every name: most are ruled out by their first letter.
    static constexpr std::pair<MadeUpPartner::Role, QLatin1StringView> kStarts[] = {
        { MadeUpPartner::Role::Husband, QLatin1StringView("Husband of ") },
        { MadeUpPartner::Role::Wife, QLatin1StringView("Wife of ") },
    };
    // The test for an empty name must come first, as front() needs at least one character.
    if (name.isEmpty() || (name.front() != u'H' && name.front() != u'W'))
        return std::nullopt;
    for (const auto& [role, start] : kStarts) {
        // `named` is set only on a match and is a view into the caller's text, which must outlive
        // it: "Wife of 12" gives Wife and "12".
        if (name.startsWith(start)) {
            *named = name.sliced(start.size());
            return role;
        }
    }
    return std::nullopt;
}

bool isNumber(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The mark the earlier rule gives the person, and (where the name names the partner by number) that partner.
std::optional<MadeUpPartner::Mark> byEarlierRule(const FTPerson* person, const FTPerson** paired = nullptr)
{
    const QString name = person->name();
    QStringView named;
    const std::optional<MadeUpPartner::Role> role = earlierRole(name, &named);
    if (!role)
        return std::nullopt;
    for (const FTSpouseRel* couple : person->spouseRels()) {
        const FTPerson* partner = couple->partnerOf(person);
        if (!partner)
            continue;
        // The digits must be exactly the partner's number, so "012" does not name person 12. A
        // partner renamed since matches neither way, and the person then gets no mark.
        const bool byNumber = isNumber(named) && named == QString::number(partner->numericId());
        if (!byNumber && named != partner->name())
            continue;
        if (paired && byNumber)
            *paired = partner;
        // For "Husband of 12" in couple 7 with person 12, the mark is Husband, that name, family
        // "F7" and pair true.
        return MadeUpPartner::Mark { *role, name, QStringLiteral("F%1").arg(couple->numericId()), byNumber };
    }
    return std::nullopt;
}
} // namespace

QString MadeUpPartner::roleWord(Role role)
{
    return role == Role::Husband ? QStringLiteral("Husband") : QStringLiteral("Wife");
}

// The partner must exist and already have its name, as the made-up one is built from it: a partner
// "Ann Hart" gives "Husband of Ann Hart".
void MadeUpPartner::make(FTPerson* person, Role role, const FTPerson* partner, const QString& family)
{
    if (const QString gender = genderOf(role); person->gender() != gender)
        person->setGender(gender);
    const QString name = nameOf(role, partner->name());
    person->setName(name);
    writeMark(person, Mark { role, name, family, false }, false);
}

// For a couple with neither partner named: each is called by the other's number, since neither has
// a name to use. Husband 12 and wife 13 become "Husband of 13" and "Wife of 12", both marked as a
// pair.
void MadeUpPartner::make(FTPerson* husband, FTPerson* wife, const QString& family)
{
    for (const auto& [person, role, partner] :
         { std::tuple(husband, Role::Husband, wife), std::tuple(wife, Role::Wife, husband) }) {
        if (const QString gender = genderOf(role); person->gender() != gender)
            person->setGender(gender);
        const QString name = nameOf(role, QString::number(partner->numericId()));
        person->setName(name);
        writeMark(person, Mark { role, name, family, true }, false);
    }
}

bool MadeUpPartner::storeIsMarked(const FTMoc& moc)
{
    return moc.metadata().contains(QString::fromLatin1(kRepairFlag));
}

std::optional<MadeUpPartner::Mark> MadeUpPartner::markOf(const FTPerson* person)
{
    if (!person)
        return std::nullopt;
    // A stored mark settles the matter, whatever the person is called now and whether or not the
    // store is flagged.
    if (std::optional<Mark> mark = markIn(person->dataValue(kExtraData)))
        return mark;
    // The name rules out nearly everybody before the store's metadata is asked.
    QStringView named;
    const QString name = person->name();
    if (!earlierRole(name, &named))
        return std::nullopt;
    const FTMoc* moc = person->moc();
    if (!moc || storeIsMarked(*moc))
        return std::nullopt;
    return byEarlierRule(person);
}

bool MadeUpPartner::knownParent(const FTPerson* parent)
{
    return parent && !recognise(parent);
}

// A change of case alone still counts as the same name: "HUSBAND OF ANN" keeps "Husband of Ann".
bool MadeUpPartner::keepsItsName(const FTPerson* person, const Mark& mark)
{
    return person->name().compare(mark.name, Qt::CaseInsensitive) == 0;
}

const FTPerson* MadeUpPartner::pairedPartner(const FTPerson* person)
{
    if (!person)
        return nullptr;
    if (const std::optional<Mark> mark = markIn(person->dataValue(kExtraData))) {
        if (!mark->pair)
            return nullptr;
        // The other half is the first partner whose own mark also says pair. The families in the
        // two marks are not compared.
        for (const FTSpouseRel* couple : person->spouseRels()) {
            const FTPerson* partner = couple->partnerOf(person);
            const std::optional<Mark> theirs = markIn(partner ? partner->dataValue(kExtraData) : QByteArray());
            if (theirs && theirs->pair)
                return partner;
        }
        return nullptr;
    }
    const FTMoc* moc = person->moc();
    const FTPerson* paired = nullptr;
    // Only the partner is wanted here. It stays null when the name gives the partner by name and
    // not by number.
    if (moc && !storeIsMarked(*moc))
        byEarlierRule(person, &paired);
    return paired;
}

// A mark the copy already has is kept. An original told only by its name passes on a written mark,
// so the copy no longer depends on the name rule.
void MadeUpPartner::copyMark(const FTPerson* original, FTPerson* copy)
{
    if (!copy || markIn(copy->dataValue(kExtraData)))
        return;
    if (const std::optional<Mark> mark = markOf(original))
        writeMark(copy, *mark, false);
}

// True only while the person holds nothing beyond what was made up: name and gender as given, no
// texts, pictures, sources, associations or parents, exactly one couple, and no event with details
// or sources. Empty events do not count against it.
bool MadeUpPartner::untouched(const FTPerson* person)
{
    const std::optional<Mark> mark = markOf(person);
    if (!mark || !keepsItsName(person, *mark) || !(mark->role == Role::Husband ? person->isMale() : person->isFemale()))
        return false;
    const auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    if (!blank(person->notes()) || !blank(person->comments()) || !blank(person->title()) || !blank(person->userId())
        || !blank(person->ancestralFileNumber()) || person->modelDefaultFocalPerson())
        return false;
    const QList<FTSpouseRel*> couples = person->spouseRels();
    if (couples.size() != 1 || !person->parents().isEmpty() || !person->pictures().isEmpty()
        || !person->sourceRels().isEmpty() || !person->associationsTo().isEmpty()
        || !person->associationsFrom().isEmpty())
        return false;
    QList<FTEvent*> events = person->otherEvents();
    events << person->birth() << person->death();
    events.removeAll(nullptr);
    if (!events.isEmpty()) {
        const QMap<QString, QString> names = EventTypesVocabulary::dictionary(-1);
        for (const FTEvent* e : std::as_const(events)) {
            const QString kind = e->subtype();
            if (holdsDetails(*e, names.value(kind, kind)) || !e->sourceRels().isEmpty())
                return false;
        }
    }
    // Its children are the partner's: the import linked both partners to each child of the record.
    const QList<FTPcRel*> links = person->childRels();
    if (links.isEmpty())
        return true;
    // One child the partner does not share is enough to answer false: with children 1 and 2 here
    // and only 1 at the partner, child 2 decides. Without a partner the set stays empty, so any
    // child does.
    const FTPerson* partner = couples.first()->partnerOf(person);
    QSet<const FTPerson*> partnersChildren;
    if (partner)
        for (const FTPcRel* link : partner->childRels())
            partnersChildren.insert(link->child());
    return std::all_of(links.begin(), links.end(),
                       [&](const FTPcRel* link) { return partnersChildren.contains(link->child()); });
}

// A first sieve over stored values, with no person read. A name ending in a number passes without
// a check that a partner has that number, so pairedPartner() has the final say.
bool MadeUpPartner::mayBePaired(QByteArrayView extraData, QStringView name, bool storeMarked)
{
    if (const std::optional<Mark> mark = markIn(extraData))
        return mark->pair;
    QStringView named;
    return !storeMarked && earlierRole(name, &named) && isNumber(named);
}

std::vector<qint64> MadeUpPartner::mayBePairedKeys(const FTMoc& moc)
{
    const bool marked = storeIsMarked(moc);
    std::vector<qint64> keys;
    // The name is column 1 and is read only for an unflagged store, so r.utf8(1) below must stay
    // behind the same test.
    QStringList read { QStringLiteral("extraData") };
    if (!marked)
        read << QStringLiteral("name");
    StoredRows::forEach(moc, QString::fromLatin1(FTPerson::kEntityName), read, [&](const StoredRows::Row& r) {
        // Most names are ruled out by their bytes, without a text made of each.
        QString name;
        if (!marked)
            if (const QByteArray bytes = r.utf8(1); bytes.startsWith("Husband of ") || bytes.startsWith("Wife of "))
                name = QString::fromUtf8(bytes);
        if (mayBePaired(r.data(0), name, marked))
            keys.push_back(r.key());
    });
    return keys;
}

int MadeUpPartner::markByEarlierRule(FTMoc& moc)
{
    // The names tell from the stored rows which few people to read.
    QList<ManagedObject*> named;
    // People are gathered first and marked afterwards, so nothing is written while the rows are
    // being walked.
    StoredRows::forEach(moc, QString::fromLatin1(FTPerson::kEntityName), { QStringLiteral("name") },
        [&](const StoredRows::Row& r) {
            QStringView rest;
            if (earlierRole(r.text(0), &rest))
                named << r.record();
        });
    int marked = 0;
    for (ManagedObject* record : std::as_const(named)) {
        auto* person = static_cast<FTPerson*>(record);
        // Skipping those already marked keeps their marks as they are and lets the pass run again,
        // counting only new ones.
        if (markIn(person->dataValue(kExtraData)))
            continue;
        if (const std::optional<Mark> mark = byEarlierRule(person)) {
            writeMark(person, *mark, true);
            ++marked;
        }
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 made-up partners marked").arg(marked));
    return marked;
}
