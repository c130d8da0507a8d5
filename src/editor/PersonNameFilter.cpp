/*
 * Keeps a sorted list of people with their folded names and narrows it as words are typed.
 * setPeople() builds the list and drops any filter; setFilterString() then searches either the
 * previous matches or everybody. Matches are ascending indexes into the sorted list, so the people
 * shown stay in name order without sorting again.
 */
#include "editor/PersonNameFilter.h"

#include "model/FTPerson.h"

#include "platform/store/TextMatch.h"

#include <algorithm>

PersonNameFilter::PersonNameFilter(const QList<FTPerson*>& people)
{
    setPeople(people);
}

void PersonNameFilter::setPeople(const QList<FTPerson*>& people)
{
    QList<FTPerson*> sorted;
    sorted.reserve(people.size());
    for (FTPerson* p : people)
        if (p && !p->isDeleted())
            sorted << p;
    // Years take part in the sorting but not in the search, which sees the folded name alone.
    TextMatch::sortByName(sorted, [](const FTPerson* p) { return p->nameWithBirthAndDeathYears(); });
    m_people.clear();
    m_people.reserve(size_t(sorted.size()));
    // Folding keeps the characters that part words; a no-break space may become a blank, which parts them too.
    for (FTPerson* p : std::as_const(sorted))
        m_people.push_back({p, TextMatch::fold(p->name())});
    m_words.clear();
    m_filter.clear();
    m_matching.resize(m_people.size());
    for (size_t i = 0; i < m_people.size(); ++i)
        m_matching[i] = int(i);
    m_shown.clear();
    m_shown.reserve(qsizetype(m_people.size()));
    for (const Entry& e : m_people)
        m_shown << e.person;
}

bool PersonNameFilter::setFilterString(const QString& filter)
{
    const QStringList newWords = TextMatch::searchWords(filter);
    // Stored before the early return, because the text can change while its words stay the same.
    m_filter = filter;
    if (newWords == m_words)
        return false;
    // A filter that only lengthens words or adds them shows a part of what is shown now: only that is searched.
    const bool narrower = std::all_of(m_words.begin(), m_words.end(), [&](const QString& old) {
        return std::any_of(newWords.begin(), newWords.end(), [&](const QString& w) { return w.startsWith(old); });
    });
    std::vector<int> candidates;
    if (narrower) {
        candidates.swap(m_matching);
    } else {
        candidates.resize(m_people.size());
        for (size_t i = 0; i < m_people.size(); ++i)
            candidates[i] = int(i);
    }
    m_words = newWords;
    m_matching.clear();
    for (int i : candidates)
        if (TextMatch::foldedBeginsWords(m_people[size_t(i)].folded, m_words))
            m_matching.push_back(i);
    m_shown.clear();
    m_shown.reserve(qsizetype(m_matching.size()));
    for (int i : m_matching)
        m_shown << m_people[size_t(i)].person;
    return true;
}
