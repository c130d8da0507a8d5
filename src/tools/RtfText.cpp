#include "tools/RtfText.h"

#include "model/BidiText.h"
#include "model/FTPerson.h"

#include "platform/store/TextMatch.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

QStringList sortByNameWithYears(QList<FTPerson*>& people)
{
    const size_t n = size_t(people.size());
    // Each person's text read in the order the records lie in memory: a list made from a set (a combined project
    // view of half a large database) otherwise jumps about the heap, and its reads, not the sort, take the time.
    std::vector<qsizetype> byAddress(n);
    std::iota(byAddress.begin(), byAddress.end(), 0);
    std::sort(byAddress.begin(), byAddress.end(),
        [&people](qsizetype a, qsizetype b) { return std::less<const FTPerson*>()(people[a], people[b]); });
    std::vector<QString> texts(n);
    std::vector<qsizetype> nameLengths(n);
    for (const qsizetype i : byAddress) {
        const FTPerson* p = people[i];
        texts[size_t(i)] = p->nameWithBirthAndDeathYears();
        nameLengths[size_t(i)] = p->name().size();
    }
    std::vector<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    TextMatch::sortByName(order, [&texts](qsizetype i) { return texts[size_t(i)]; });
    // Sorted as stored, shown as every list shows a name (BidiText::shownNameWithYears()): most come back as made.
    QList<FTPerson*> sorted;
    sorted.reserve(qsizetype(n));
    QStringList shown;
    shown.reserve(qsizetype(n));
    for (const qsizetype i : order) {
        sorted << people[i];
        shown << BidiText::shownName(texts[size_t(i)], nameLengths[size_t(i)]);
    }
    people = std::move(sorted);
    return shown;
}
