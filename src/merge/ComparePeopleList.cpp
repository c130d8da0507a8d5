#include "merge/ComparePeopleList.h"

#include "merge/StoredPersonNames.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/store/ReleasingWalk.h"

#include <optional>

void ComparePeopleList::setPeople(const QList<FTPerson*>& people)
{
    m_everyoneOf = nullptr;
    m_sorted = people;
    // In a database too large to be kept whole, the order and the names searched come from one reading of the
    // stored rows.
    std::optional<StoredPersonNames> stored;
    if (!people.isEmpty() && ReleasingWalk(*people.first()->context()).givesBack())
        stored.emplace(people);
    sort(stored ? &*stored : nullptr);
}

void ComparePeopleList::setPeopleOf(const FTMoc* moc)
{
    QList<FTPerson*> people;
    if (moc) {
        ReleasingWalk walk(*moc);
        people = moc->fetch<FTPerson>();
    }
    setPeople(people);
    m_everyoneOf = moc;
}

int ComparePeopleList::peopleIn(const FTMoc* moc)
{
    // From one column of the file: counting the records would read every one of them, and keep them.
    if (!moc)
        return 0;
    return int(moc->storedIntegers(QString::fromLatin1(FTPerson::kEntityName), QStringLiteral("numericId")).size());
}

bool ComparePeopleList::holdsEveryoneOf(const FTMoc* moc) const
{
    return moc && m_everyoneOf == moc && peopleIn(moc) == m_sorted.size();
}

void ComparePeopleList::setSortMode(int matchMode)
{
    // A list of a database that nothing can change, sorted since its names were read, is in order for its mode. The
    // open database's names and years may have changed since without the list being told.
    if (matchMode == m_sortMode && m_inOrder && !m_sorted.isEmpty() && m_sorted.first()->context()->isReadOnly()) {
        arrange();
        return;
    }
    m_sortMode = matchMode;
    sort(nullptr);
}

void ComparePeopleList::sort(const StoredPersonNames* stored)
{
    // The names the order is made of are those the search reads: kept once, in the list's order.
    QStringList names;
    if (PeopleMatching::sortPeople(m_sorted, m_sortMode, stored, &names)) {
        for (QStringList& texts : m_foldedTexts)
            texts.clear();
        for (std::vector<int>& numbers : m_numbers)
            numbers.clear();
    }
    m_foldedTexts[size_t(PeopleMatching::SearchField::Name)] = std::move(names);
    m_inOrder = true;
    arrange();
}

const QStringList& ComparePeopleList::foldedTexts(PeopleMatching::SearchField field, const StoredPersonNames* stored)
{
    QStringList& texts = m_foldedTexts[size_t(field)];
    if (texts.isEmpty() && !m_sorted.isEmpty()) {
        texts.reserve(m_sorted.size());
        ReleasingWalk walk(*m_sorted.first()->context());
        if (field == PeopleMatching::SearchField::Name && (stored || walk.givesBack())) {
            // Too many to be kept in memory, and in the order of names, not of records: from the stored rows.
            std::optional<StoredPersonNames> read;
            if (!stored)
                stored = &read.emplace(m_sorted);
            for (const FTPerson* p : std::as_const(m_sorted))
                texts << PeopleSearch::fold(stored->name(p));
        } else {
            for (const FTPerson* p : std::as_const(m_sorted)) {
                walk.releasePoint();
                texts << PeopleSearch::fold(PeopleSearch::fieldText(field, p));
            }
        }
    }
    return texts;
}

void ComparePeopleList::setSearch(const PeopleSearch& search)
{
    m_search = search;
    arrange();
}

void ComparePeopleList::remove(const FTPerson* person)
{
    if (m_sorted.removeAll(const_cast<FTPerson*>(person)) > 0)
        forgetSearchValues();
}

void ComparePeopleList::forgetSearchValues()
{
    m_inOrder = false;
    readAgain(nullptr);
}

void ComparePeopleList::readAgain(const StoredPersonNames* stored)
{
    for (QStringList& texts : m_foldedTexts)
        texts.clear();
    for (std::vector<int>& numbers : m_numbers)
        numbers.clear();
    // The names are what is searched first, as soon as a letter is typed: read now, with the list.
    foldedTexts(PeopleMatching::SearchField::Name, stored);
    arrange();
}

int ComparePeopleList::rowOf(const FTPerson* person) const
{
    if (m_rows.isEmpty() && !m_arranged.isEmpty()) {
        m_rows.reserve(m_arranged.size());
        for (qsizetype i = 0; i < m_arranged.size(); ++i)
            m_rows.insert(m_arranged[i], int(i));
    }
    return m_rows.value(person, -1);
}

void ComparePeopleList::arrange()
{
    m_rows.clear();
    if (m_search.isEmpty()) {
        m_arranged = m_sorted;
        return;
    }
    m_arranged.clear();
    const size_t field = size_t(m_search.field());
    if (m_search.isTextSearch()) {
        const QStringList& texts = foldedTexts(m_search.field());
        for (qsizetype i = 0; i < m_sorted.size(); ++i)
            if (m_search.matchesFolded(texts[i]))
                m_arranged << m_sorted[i];
        return;
    }
    std::vector<int>& numbers = m_numbers[field];
    if (numbers.empty()) {
        numbers.reserve(size_t(m_sorted.size()));
        for (const FTPerson* p : std::as_const(m_sorted))
            numbers.push_back(PeopleSearch::fieldNumber(m_search.field(), p));
    }
    for (qsizetype i = 0; i < m_sorted.size(); ++i)
        if (m_search.matchesNumber(numbers[size_t(i)]))
            m_arranged << m_sorted[i];
}
