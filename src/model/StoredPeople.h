#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class FTMoc;

// What a check of the whole database needs to know of everyone, read through the stored rows (StoredRows): in a
// database too large to read whole, one statement over a table each and no record read, so that a check reads the
// records of only the people it reports. Changes not saved yet count, as they do for the records themselves.
class StoredPeople {
public:
    // A date as an event stores it; `held` when the person has that event at all.
    struct Date {
        qint32 year = 0;
        qint8 month = 0;
        qint8 day = 0;
        qint8 qual = 0;
        // (Two bits: a date of everybody is kept for everybody, in eight bytes.)
        bool held : 1 = false;
        // Of the death, read with KnownDeaths: it is known and its year is not (KnownDeath::withoutYear), held or
        // not (a cause of death kept on a person without a death event).
        bool undated : 1 = false;
        quint32 longDate() const; // FTEvent::lDate() of the event; 0 without one
        // FTEvent::yearsSince(): whole years since `earlier` (0 when either is not held).
        int yearsSince(const Date& earlier) const;
    };
    struct Person {
        bool live = false; // a record of this key exists
        qint32 number = 0; // numericId
        quint8 gender = 0; // index into genders()
        Date birth, death;
    };
    // A link between a parent and a child (PcRel), by key; a key of 0 names nobody (or a record no row has).
    struct Link {
        qint64 key;
        qint64 parent;
        qint64 child;
        qint32 type; // the stored pcRelType
    };
    // DeathEvents: with Dates, the key of each person's death event too. KnownDeaths: with Dates, whether each death
    // without a year is known (Date::undated), for a pass that writes or weighs a person's years: it reads the
    // people's causes of death, and the texts and citations of only the deaths without a year. A pass over ages
    // alone asks Dates without it.
    enum Read { Numbers = 1, Genders = 2, Dates = 4, Links = 8, DeathEvents = 16, KnownDeaths = 32 };

    StoredPeople(const FTMoc& moc, int read);

    bool exists(qint64 key) const { return key > 0 && size_t(key) < m_people.size() && m_people[size_t(key)].live; }
    // The facts of a person by key (all empty for none).
    const Person& operator[](qint64 key) const { return exists(key) ? m_people[size_t(key)] : m_none; }
    // The gender texts as found, the first one null (no person).
    const QStringList& genders() const { return m_genders; }
    // The place of a gender (an index into genders()) among them in the order of their texts.
    int genderRank(int gender) const { return m_genderRanks[size_t(gender)]; }
    const QString& genderOf(qint64 key) const { return m_genders[(*this)[key].gender]; }
    // The key of the person's death event (0: none, or not read).
    qint64 deathEvent(qint64 key) const
    {
        return exists(key) && size_t(key) < m_deathEvents.size() ? m_deathEvents[size_t(key)] : 0;
    }
    // Every link in key order, its ends that name no live person given as 0.
    const std::vector<Link>& links() const { return m_links; }
    // The keys of the live people in key order.
    std::vector<qint64> keys() const;
    // The keys of the live people in key order who have no parent, no child and no couple (read with Links; the
    // couples are read here): FTPerson::isUnconnected() of everyone, without reading anyone's record.
    std::vector<qint64> unconnectedKeys(const FTMoc& moc) const;

private:
    std::vector<Person> m_people;
    Person m_none;
    QStringList m_genders { QString() };
    std::vector<int> m_genderRanks { 0 };
    std::vector<Link> m_links;
    std::vector<qint64> m_deathEvents; // by person
};
