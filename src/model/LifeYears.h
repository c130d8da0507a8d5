#pragma once

#include <QList>

#include <climits>
#include <vector>

class FTMoc;
class FTPerson;

// The birth and death years of many people at once, for the tools that test or sort everybody by them (the people
// index, the duplicate search). In a database too large to read whole they come from one statement over the
// events' columns, not from a read of each person's events.
struct LifeYears {
    // A person without that event.
    static constexpr int kNoEvent = INT_MIN;
    std::vector<int> born, died;

    // Row for row with `people` (each of them once).
    static LifeYears of(const FTMoc& moc, const QList<FTPerson*>& people);
    // The same for people known by their keys, none of whom is read as a record in a database too large to read
    // whole.
    static LifeYears of(const FTMoc& moc, const std::vector<qint64>& people);

private:
    // From the events' columns, row for row with `keys`.
    static LifeYears fromEvents(const FTMoc& moc, const std::vector<qint64>& keys);
};
