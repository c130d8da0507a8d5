#pragma once

#include <QList>

#include <climits>
#include <vector>

class FTMoc;
class FTPerson;

// The birth and death years of many people at once, for the tools that test or sort everybody by them (the people
// index, the duplicate search). In a database too large to read whole they come from one statement over the
// events' columns for each kind, not from a read of each person's events.
struct LifeYears {
    // A person without that event.
    static constexpr int kNoEvent = INT_MIN;
    std::vector<int> born, died;

    // Row for row with `people` (each of them once).
    static LifeYears of(const FTMoc& moc, const QList<FTPerson*>& people);
};
