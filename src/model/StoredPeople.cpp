/*
 * Loads a few facts about everybody into vectors indexed by record key, so that a lookup by key is
 * one array access. The constructor does the reading, as far as the `read` flags ask, and its
 * order matters: people come first, because events and links are then checked against them with
 * exists(). Deaths with no year are settled in narrowing passes, each over only the events the one
 * before left open. Afterwards the object does not change, and only unconnectedKeys() goes back to
 * the store, for the couples.
 */
#include "model/StoredPeople.h"

#include "model/KnownDeath.h"

#include "model/DateSpans.h"
#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"

#include <algorithm>

quint32 StoredPeople::Date::longDate() const
{
    return held ? Dates::getLongDate(qual, day, month, year) : 0;
}

int StoredPeople::Date::yearsSince(const Date& earlier) const
{
    return held && earlier.held ? yearsBetween(year, month, day, earlier.year, earlier.month, earlier.day) : 0;
}

StoredPeople::StoredPeople(const FTMoc& moc, int read)
{
    m_people.reserve(size_t(StoredRows::sizeHint(moc, QString::fromLatin1(FTPerson::kEntityName))) + 1);
    std::vector<QByteArray> utf8 { QByteArray() }; // the genders as found, in the file's own bytes
    // Columns are asked for only when wanted, so a column's place depends on the flags: gender is
    // at 1 with Numbers, at 0 without. Its place is therefore noted before its key is added.
    QStringList keys;
    if (read & Numbers)
        keys << QStringLiteral("numericId");
    const int genderAt = int(keys.size());
    if (read & Genders)
        keys << QStringLiteral("gender");
    const bool knownDeaths = (read & Dates) && (read & KnownDeaths);
    const int causeAt = int(keys.size());
    if (knownDeaths)
        keys << QStringLiteral("causeOfDeath");
    StoredRows::forEach(moc, QString::fromLatin1(FTPerson::kEntityName), keys, [&](const StoredRows::Row& r) {
        if (size_t(r.key()) >= m_people.size()) {
            // Keys need not be dense, so the vector may have to outgrow the size hint. Doubling
            // keeps copies few: with room for 1000, key 1000 reserves 2000, key 5000 reserves
            // 5001. Entries skipped over stay with `live` false.
            if (size_t(r.key()) >= m_people.capacity())
                m_people.reserve(std::max(size_t(r.key()) + 1, 2 * m_people.capacity()));
            m_people.resize(size_t(r.key()) + 1);
        }
        Person& p = m_people[size_t(r.key())];
        p.live = true;
        if (read & Numbers)
            p.number = qint32(r.number(0));
        // A cause of death kept on the person says the death is known, with or without a death event: kept until
        // the death is read.
        if (knownDeaths)
            p.death.undated = KnownDeath::knownByCause(r.utf8(causeAt));
        if (read & Genders) {
            // A handful of texts among a million people: compared as the file stores them.
            const QByteArray gender = r.utf8(genderAt);
            // 0 stands for no gender text. With "M" and then "F" found, M is 1 and F is 2, the
            // same places in `utf8` and m_genders, which must grow together.
            size_t at = 0;
            if (!gender.isNull()) {
                at = 1;
                while (at < utf8.size() && utf8[at] != gender)
                    ++at;
                // The index must fit a quint8: after 254 different texts no more are added, and
                // people with a further one get index 254, the last text.
                if (at == utf8.size() && at < 255) {
                    // A deep copy, so the text kept does not depend on the row's own buffer.
                    utf8.push_back(QByteArray(gender.constData(), gender.size()));
                    m_genders << QString::fromUtf8(gender);
                }
            }
            p.gender = quint8(std::min<size_t>(at, 254));
        }
    });
    // A rank is the number of texts that sort before this one: for null, "M", "F" the ranks are 0,
    // 2, 1.
    m_genderRanks.assign(size_t(m_genders.size()), 0);
    for (qsizetype i = 0; i < m_genders.size(); ++i)
        for (qsizetype j = 0; j < m_genders.size(); ++j)
            if (m_genders[j] < m_genders[i])
                ++m_genderRanks[size_t(i)];
    if (read & Dates) {
        const EntityDescription* births = moc.schema().entityNamed(QStringLiteral("BirthEvent"));
        const EntityDescription* deaths = moc.schema().entityNamed(QStringLiteral("DeathEvent"));
        if (read & DeathEvents)
            m_deathEvents.assign(m_people.size(), 0);
        // An event that names a person who has one already lost to it when the records were linked: the first one
        // stands, as a person's birth does when read from the file.
        // The deaths without a year whose date text states nothing, by event: their other texts, and then their
        // citations, may still state them. (Only their texts are read: most deaths have a year.)
        std::vector<std::pair<qint64, qint64>> unstated;
        StoredRows::forEach(moc, QString::fromLatin1(FTEvent::kEntityName),
            { QStringLiteral("person"), QStringLiteral("qual"), QStringLiteral("day"), QStringLiteral("month"),
                QStringLiteral("year"), QStringLiteral("date") },
            [&](const StoredRows::Row& r) {
                const bool birth = r.entity() == births;
                if (!birth && r.entity() != deaths)
                    return;
                const qint64 person = r.number(0);
                if (!exists(person))
                    return;
                Date& d = birth ? m_people[size_t(person)].birth : m_people[size_t(person)].death;
                if (d.held)
                    return;
                // The assignment below resets `undated`, so what the cause of death said is put
                // aside first. It counts again only when the year is 0: a death with a year is not
                // undated.
                const bool byCause = d.undated;
                d = { qint32(r.number(4)), qint8(r.number(3)), qint8(r.number(2)), qint8(r.number(1)), true };
                if (knownDeaths && !birth && d.year == 0) {
                    d.undated = byCause || KnownDeath::knownByDate(r.utf8(5));
                    if (!d.undated)
                        unstated.emplace_back(r.key(), person);
                }
                if (!birth && !m_deathEvents.empty())
                    m_deathEvents[size_t(person)] = r.key();
            });
        if (!unstated.empty()) {
            // In event order, so that one pass can match the rows to the list: `at` only moves
            // forward, which works as long as the rows come in ascending key order.
            std::sort(unstated.begin(), unstated.end());
            std::vector<qint64> events;
            events.reserve(unstated.size());
            for (const auto& [event, person] : unstated)
                events.push_back(event);
            std::vector<std::pair<qint64, qint64>> stillUnstated;
            auto at = unstated.begin();
            StoredRows::forKeys(moc, QString::fromLatin1(FTEvent::kEntityName), events, KnownDeath::eventTextKeys(),
                [&](const StoredRows::Row& r) {
                    while (at != unstated.end() && at->first < r.key())
                        ++at;
                    if (at == unstated.end() || at->first != r.key())
                        return;
                    if (KnownDeath::knownByRow(r, { 0, 1, 2, 3, 4 }))
                        m_people[size_t(at->second)].death.undated = true;
                    else
                        stillUnstated.push_back(*at);
                });
            KnownDeath::findCited(
                moc, stillUnstated, [this](qint64 person) { m_people[size_t(person)].death.undated = true; });
        }
    }
    if (read & Links) {
        m_links.reserve(size_t(StoredRows::sizeHint(moc, QString::fromLatin1(FTPcRel::kEntityName))));
        StoredRows::forEach(moc, QString::fromLatin1(FTPcRel::kEntityName),
            { QStringLiteral("parent"), QStringLiteral("child"), QStringLiteral("pcRelType") },
            [&](const StoredRows::Row& r) {
                const qint64 parent = r.number(0), child = r.number(1);
                // A link with an end that names nobody is kept, with 0 there, so that a check can
                // still find it by its key.
                m_links.push_back({ r.key(), exists(parent) ? parent : 0, exists(child) ? child : 0, qint32(r.number(2)) });
            });
    }
}

std::vector<qint64> StoredPeople::keys() const
{
    std::vector<qint64> out;
    for (size_t i = 0; i < m_people.size(); ++i)
        if (m_people[i].live)
            out.push_back(qint64(i));
    return out;
}

std::vector<qint64> StoredPeople::unconnectedKeys(const FTMoc& moc) const
{
    std::vector<bool> connected(m_people.size());
    const auto connect = [&connected](qint64 key) {
        if (key > 0 && size_t(key) < connected.size())
            connected[size_t(key)] = true;
    };
    for (const Link& l : m_links) {
        connect(l.parent);
        connect(l.child);
    }
    // One pair is enough, whoever the partner is: someone alone in a couple still counts as
    // connected.
    StoredRows::forEachPair(moc, QString::fromLatin1(FTPerson::kEntityName), QStringLiteral("spouseRels"),
        [&connect](qint64 person, qint64) { connect(person); });
    std::vector<qint64> alone;
    for (size_t i = 0; i < m_people.size(); ++i)
        if (m_people[i].live && !connected[i])
            alone.push_back(qint64(i));
    return alone;
}
