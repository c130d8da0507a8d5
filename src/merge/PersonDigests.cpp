#include "merge/PersonDigests.h"

#include "merge/PersonComparison.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/MadeUpPartner.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/PropertyDescription.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"
#include "platform/store/TextMatch.h"

#include <QHash>

#include <algorithm>

namespace {
using Digest = PersonDigests::Digest;

// What a part of a digest is about, so that equal values in different places never stand for each other.
enum Tag : char { PersonFields = 'P', Vital = 'V', OtherEvent = 'O', Parent = 'p', Child = 'c', Spouse = 's',
    Marriage = 'm', Citation = 'C' };

// The values of a record laid out so that different values never give the same bytes: nil, a number and a text
// each marked, texts ended by a byte UTF-8 never holds.
class Bytes {
public:
    explicit Bytes(char tag) { m_bytes.append(tag); }
    void number(qint64 value)
    {
        m_bytes.append('n');
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void text(const QByteArray& utf8)
    {
        m_bytes.append('t');
        m_bytes.append(utf8);
        m_bytes.append('\xff');
    }
    void nil() { m_bytes.append('0'); }
    void digest(quint64 first, quint64 second)
    {
        number(qint64(first));
        number(qint64(second));
    }
    // Two independent 64-bit hashes: a chance agreement of both is out of reach.
    quint64 first() const { return quint64(qHash(QByteArrayView(m_bytes), size_t(0x9e3779b97f4a7c15ULL))); }
    quint64 second() const { return quint64(qHash(QByteArrayView(m_bytes), size_t(0xc2b2ae3d27d4eb4fULL))); }

private:
    QByteArray m_bytes;
};

// Parts of a digest are added: the order of a person's events, relatives and citations does not count, as it does
// not for the comparison.
void add(Digest& d, const Bytes& part)
{
    d.first += part.first();
    d.second += part.second();
}

// The stored attributes a record comparison looks at (PersonComparison's: no change stamp, record number or extra
// fields), each marked when it is a text; false when one of them is of a kind the stored rows do not give.
struct ComparedKeys {
    QStringList keys;
    std::vector<bool> isText;
    int count() const { return int(keys.size()); }
};

bool comparedKeys(const EntityDescription* entity, const QStringList& skipped, ComparedKeys* out)
{
    if (!entity)
        return false;
    for (const QString& name : entity->attributeNames()) {
        if (skipped.contains(name))
            continue;
        const PropertyDescription* p = entity->property(name);
        if (!p || p->transient || p->column < 0 || p->lazy)
            return false;
        switch (p->type) {
        case AttributeType::Integer16:
        case AttributeType::Integer32:
        case AttributeType::Integer64:
        case AttributeType::Boolean:
            out->isText.push_back(false);
            break;
        case AttributeType::String:
            out->isText.push_back(true);
            break;
        default:
            return false;
        }
        out->keys << name;
    }
    return true;
}

// The values of the compared keys, the first ones of the row's keys.
void addValues(Bytes& b, const StoredRows::Row& r, const ComparedKeys& compared)
{
    for (int i = 0; i < compared.count(); ++i) {
        if (r.isNull(i))
            b.nil();
        else if (compared.isText[size_t(i)])
            b.text(r.utf8(i));
        else
            b.number(r.number(i));
    }
}
}

PersonDigests::PersonDigests(const FTMoc& moc)
{
    const StoreSchema& schema = moc.schema();
    const QStringList skipped { QStringLiteral("lastChange"), QStringLiteral("numericId"), QStringLiteral("extraData") };
    const QString personEntity = QString::fromLatin1(FTPerson::kEntityName);
    const EntityDescription* events = schema.entityNamed(QString::fromLatin1(FTEvent::kEntityName));
    ComparedKeys personKeys, eventKeys, citationKeys, sourceKeys;
    m_usable = comparedKeys(schema.entityNamed(personEntity), skipped, &personKeys)
        && comparedKeys(events, skipped, &eventKeys)
        && comparedKeys(schema.entityNamed(QStringLiteral("SourceRel")), skipped, &citationKeys)
        && comparedKeys(schema.entityNamed(QStringLiteral("Source")), { QStringLiteral("lastChange") }, &sourceKeys);
    if (!m_usable)
        return;

    // The person's own fields; the name (folded) and years are what relatives are compared by. A made-up partner
    // of a family that named neither partner is compared by another name than its own (comparisonName()): its
    // relatives are compared in full.
    std::vector<std::pair<quint64, quint64>> nameDigest; // by key: name with years
    std::vector<bool> madeUpName;
    const int nameAt = int(personKeys.keys.indexOf(QStringLiteral("name")));
    const int extraDataAt = personKeys.count();
    const bool marked = MadeUpPartner::storeIsMarked(moc);
    m_people.reserve(size_t(StoredRows::sizeHint(moc, personEntity)) + 1);
    StoredRows::forEach(moc, personEntity, personKeys.keys + QStringList { QStringLiteral("extraData") },
        [&](const StoredRows::Row& r) {
        if (r.key() <= 0)
            return;
        if (size_t(r.key()) >= m_people.size()) {
            m_people.resize(size_t(r.key()) + 1);
            madeUpName.resize(m_people.size());
        }
        Digest& d = m_people[size_t(r.key())];
        d.live = true;
        Bytes b(PersonFields);
        addValues(b, r, personKeys);
        add(d, b);
        if (nameAt >= 0) {
            const QString text = r.text(nameAt);
            madeUpName[size_t(r.key())] = MadeUpPartner::mayBePaired(r.data(extraDataAt), text, marked);
            // Relatives are compared by their names as people are matched (TextMatch::foldName()).
            Bytes name(Spouse);
            if (r.isNull(nameAt))
                name.nil();
            else
                name.text(TextMatch::foldName(text).toUtf8());
            if (size_t(r.key()) >= nameDigest.size())
                nameDigest.resize(m_people.size());
            nameDigest[size_t(r.key())] = { name.first(), name.second() };
        }
    });
    const auto live = [&](qint64 key) { return key > 0 && size_t(key) < m_people.size() && m_people[size_t(key)].live; };
    const auto inFull = [&](qint64 key) {
        if (live(key))
            m_people[size_t(key)].comparedInFull = true;
    };

    // Events: a person's birth, death and other events, a couple's marriage; the years of birth and death for the
    // names of relatives.
    const EntityDescription* birthEntity = schema.entityNamed(QStringLiteral("BirthEvent"));
    const EntityDescription* deathEntity = schema.entityNamed(QStringLiteral("DeathEvent"));
    const EntityDescription* otherEntity = schema.entityNamed(QStringLiteral("OtherPersonalEvent"));
    const EntityDescription* marriageEntity = schema.entityNamed(QStringLiteral("MarriageEvent"));
    const EntityDescription* otherMarriageEntity = schema.entityNamed(QStringLiteral("OtherMarriageEvent"));
    const int count = eventKeys.count();
    QStringList keys = eventKeys.keys;
    keys << QStringLiteral("person") << QStringLiteral("spouseRel") << QStringLiteral("year");
    std::vector<qint32> born(m_people.size()), died(m_people.size());
    std::vector<quint8> vitalCount(m_people.size()); // births in the low, deaths in the high bits
    QHash<qint64, std::pair<quint64, quint64>> marriageOf; // by couple
    QHash<qint64, int> marriages;
    QHash<qint64, qint64> coupleOfEvent; // marriage and other marriage events, whose citations count
    StoredRows::forEach(moc, QString::fromLatin1(FTEvent::kEntityName), keys, [&](const StoredRows::Row& r) {
        const EntityDescription* kind = r.entity();
        if (kind == marriageEntity || kind == otherMarriageEntity) {
            const qint64 couple = r.number(count + 1);
            coupleOfEvent.insert(r.key(), couple);
            if (kind == marriageEntity) {
                Bytes b(Marriage);
                addValues(b, r, eventKeys);
                marriageOf.insert(couple, { b.first(), b.second() });
                ++marriages[couple];
            }
            return;
        }
        const bool birth = kind == birthEntity, death = kind == deathEntity;
        if (!birth && !death && kind != otherEntity)
            return;
        const qint64 person = r.number(count);
        if (!live(person)) {
            // A link to a record deleted, or of another store, as a record in memory names it.
            if (person < 0)
                m_usable = false;
            return;
        }
        Bytes b(birth || death ? Vital : OtherEvent);
        b.text(kind->name().toUtf8());
        addValues(b, r, eventKeys);
        add(m_people[size_t(person)], b);
        if (birth || death) {
            // Of two births the person's record keeps the first, by key, as the years of relatives do here; the
            // person is compared in full.
            quint8& seen = vitalCount[size_t(person)];
            if ((birth ? seen & 0x0f : seen & 0xf0) != 0) {
                inFull(person);
                return;
            }
            seen |= birth ? 0x01 : 0x10;
            (birth ? born : died)[size_t(person)] = qint32(r.number(count + 2));
        }
    });
    if (!m_usable)
        return;
    // The name with the years, as relatives are named.
    nameDigest.resize(m_people.size());
    for (size_t key = 0; key < m_people.size(); ++key) {
        if (!m_people[key].live)
            continue;
        Bytes b(Spouse);
        b.digest(nameDigest[key].first, nameDigest[key].second);
        b.number(born[key]);
        b.number(died[key]);
        nameDigest[key] = { b.first(), b.second() };
    }

    // Parents and children, by the names and years of each other.
    StoredRows::forEach(moc, QStringLiteral("PcRel"), { QStringLiteral("parent"), QStringLiteral("child") },
        [&](const StoredRows::Row& r) {
            const qint64 parent = r.number(0), child = r.number(1);
            if (!live(parent) || !live(child) || parent == child) {
                inFull(parent);
                inFull(child);
                return;
            }
            if (madeUpName[size_t(parent)])
                inFull(child);
            Bytes asParent(Parent), asChild(Child);
            asParent.digest(nameDigest[size_t(parent)].first, nameDigest[size_t(parent)].second);
            asChild.digest(nameDigest[size_t(child)].first, nameDigest[size_t(child)].second);
            add(m_people[size_t(child)], asParent);
            add(m_people[size_t(parent)], asChild);
        });

    // Couples: each partner by the other's name and years, and the marriage.
    std::vector<std::pair<qint64, qint64>> partners;
    StoredRows::forEachPair(moc, QStringLiteral("SpouseRel"), QStringLiteral("partners"),
        [&](qint64 couple, qint64 person) { partners.emplace_back(couple, person); });
    std::sort(partners.begin(), partners.end());
    QHash<qint64, std::pair<qint64, qint64>> coupleOf;
    for (size_t i = 0; i < partners.size();) {
        size_t end = i;
        while (end < partners.size() && partners[end].first == partners[i].first)
            ++end;
        const qint64 couple = partners[i].first;
        const bool pair = end - i == 2 && partners[i].second != partners[i + 1].second && live(partners[i].second)
            && live(partners[i + 1].second) && marriages.value(couple) <= 1;
        if (!pair) {
            for (size_t k = i; k < end; ++k)
                inFull(partners[k].second);
        } else {
            const qint64 a = partners[i].second, b = partners[i + 1].second;
            coupleOf.insert(couple, { a, b });
            for (const auto& [me, other] : { std::pair(a, b), std::pair(b, a) }) {
                if (madeUpName[size_t(other)])
                    inFull(me);
                Bytes part(Spouse);
                part.digest(nameDigest[size_t(other)].first, nameDigest[size_t(other)].second);
                if (const auto m = marriageOf.constFind(couple); m != marriageOf.constEnd())
                    part.digest(m->first, m->second);
                add(m_people[size_t(me)], part);
            }
        }
        i = end;
    }
    nameDigest = {};

    // Pictures and stories are compared by what only their records hold.
    const std::pair<const char*, const char*> heldInRecords[] = { { "Picture", "owner" }, { "Story", "person" } };
    for (const auto& [entity, owner] : heldInRecords)
        StoredRows::forEach(moc, QString::fromLatin1(entity), { QString::fromLatin1(owner) },
            [&](const StoredRows::Row& r) { inFull(r.number(0)); });

    // Citations: of the person, and of the couple's marriage events; each with the source it cites.
    QHash<qint64, std::pair<quint64, quint64>> sources;
    StoredRows::forEach(moc, QStringLiteral("Source"), sourceKeys.keys, [&](const StoredRows::Row& r) {
        Bytes b(Citation);
        addValues(b, r, sourceKeys);
        sources.insert(r.key(), { b.first(), b.second() });
    });
    const int citationCount = citationKeys.count();
    keys = citationKeys.keys;
    keys << QStringLiteral("source") << QStringLiteral("person") << QStringLiteral("event");
    StoredRows::forEach(moc, QStringLiteral("SourceRel"), keys, [&](const StoredRows::Row& r) {
        const qint64 person = r.number(citationCount + 1), event = r.number(citationCount + 2);
        QList<qint64> owners;
        if (person != 0)
            owners << person;
        if (const auto couple = coupleOfEvent.constFind(event); couple != coupleOfEvent.constEnd()) {
            const auto both = coupleOf.constFind(couple.value());
            if (both == coupleOf.constEnd())
                return; // the partners are compared in full already, or the couple has none
            owners << both->first << both->second;
        }
        const auto source = sources.constFind(r.number(citationCount));
        for (const qint64 owner : std::as_const(owners)) {
            // A citation of no readable source is dropped when its person's citations are read.
            if (source == sources.constEnd() || !live(owner)) {
                if (owner < 0)
                    m_usable = false;
                inFull(owner);
                continue;
            }
            Bytes b(Citation);
            addValues(b, r, citationKeys);
            b.digest(source->first, source->second);
            add(m_people[size_t(owner)], b);
        }
    });
}

const PersonDigests::Digest* PersonDigests::digestOf(const FTPerson* person) const
{
    if (!m_usable || !person)
        return nullptr;
    const qint64 key = person->primaryKey();
    if (key <= 0 || size_t(key) >= m_people.size())
        return nullptr;
    const Digest& d = m_people[size_t(key)];
    return d.live && !d.comparedInFull ? &d : nullptr;
}

bool PersonDigests::identical(
    const PersonDigests& sourceSide, const FTPerson* source, const PersonDigests& targetSide, const FTPerson* target)
{
    const Digest* a = sourceSide.digestOf(source);
    const Digest* b = targetSide.digestOf(target);
    return a && b && a->first == b->first && a->second == b->second;
}
