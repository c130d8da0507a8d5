/*
 * Loads the facts of a whole database once and answers questions about single people from them.
 * The constructor fills m_people and, if wanted, m_names; the accessors ask known() or nameKnown()
 * first and otherwise turn to the person's record. Names are copied, so one changed later still
 * reads as before.
 */
#include "merge/StoredPersonNames.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/PersonYears.h"
#include "model/StoredPeople.h"

#include "platform/store/StoredRows.h"

StoredPersonNames::StoredPersonNames(const QList<FTPerson*>& people, bool names)
{
    // Keys are looked up in the first person's database alone, so the whole list must come from
    // it. Without a database m_people stays null and the records answer.
    const FTMoc* moc = people.isEmpty() ? nullptr : people.first()->moc();
    if (!moc)
        return;
    m_people = std::make_unique<StoredPeople>(
        *moc, StoredPeople::Numbers | StoredPeople::Genders | StoredPeople::Dates | StoredPeople::KnownDeaths);
    if (!names)
        return;
    const QString entity = QString::fromLatin1(FTPerson::kEntityName);
    m_names.reserve(size_t(StoredRows::sizeHint(*moc, entity)) + 1);
    StoredRows::forEach(*moc, entity, { QStringLiteral("name") }, [this](const StoredRows::Row& r) {
        if (r.key() <= 0)
            return;
        // Keys may leave gaps: with 5 slots, key 7 grows the vector to 8, and slots 5 and 6 hold
        // null texts.
        if (size_t(r.key()) >= m_names.size())
            m_names.resize(size_t(r.key()) + 1);
        m_names[size_t(r.key())] = r.text(0);
    });
}

StoredPersonNames::~StoredPersonNames() = default;

bool StoredPersonNames::known(const FTPerson* p) const
{
    return m_people && m_people->exists(p->primaryKey());
}

bool StoredPersonNames::nameKnown(const FTPerson* p) const
{
    // The size test fails for everyone when the names were left unread, and for a key above the
    // highest one read.
    return known(p) && size_t(p->primaryKey()) < m_names.size();
}

QString StoredPersonNames::name(const FTPerson* p) const
{
    return nameKnown(p) ? m_names[size_t(p->primaryKey())] : p->name();
}

QString StoredPersonNames::gender(const FTPerson* p) const
{
    return known(p) ? m_people->genderOf(p->primaryKey()) : p->gender();
}

int StoredPersonNames::numericId(const FTPerson* p) const
{
    return known(p) ? (*m_people)[p->primaryKey()].number : p->numericId();
}

int StoredPersonNames::birthYear(const FTPerson* p) const
{
    if (known(p))
        return (*m_people)[p->primaryKey()].birth.year;
    const FTEvent* birth = p->birth();
    return birth ? birth->year() : 0;
}

int StoredPersonNames::deathYear(const FTPerson* p) const
{
    if (known(p))
        return (*m_people)[p->primaryKey()].death.year;
    const FTEvent* death = p->death();
    return death ? death->year() : 0;
}

QString StoredPersonNames::withYears(const FTPerson* p) const
{
    if (!nameKnown(p))
        return p->nameWithBirthAndDeathYears();
    // nameKnown() implies known(), so m_people is not null here.
    const StoredPeople::Person& facts = (*m_people)[p->primaryKey()];
    return PersonYears::nameWithBirthAndDeathYears(
        m_names[size_t(p->primaryKey())], facts.birth.year, facts.death.year, facts.death.undated);
}
