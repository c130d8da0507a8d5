#pragma once

#include <QtGlobal>

#include <vector>

class FTMoc;
class FTPerson;

// Of every person of a database, a digest of all that PersonComparison compares, read from the stored rows (one
// statement over each table, no record read): the person's fields, birth, death and other events, the names and
// years of parents, children and partners, the marriages and the citations. Two people whose digests are equal are
// identical, so a comparison of two whole databases reads the records of only the pairs that may differ. A person
// whose comparison rests on more than the rows hold (a picture or a story, a made-up partner among the relatives, a
// link to a record no row has) has no digest and is always compared in full.
class PersonDigests {
public:
    explicit PersonDigests(const FTMoc& moc);

    // Whether the digests show the two identical; false when they differ or either has none.
    static bool identical(const PersonDigests& sourceSide, const FTPerson* source, const PersonDigests& targetSide,
        const FTPerson* target);

    struct Digest {
        quint64 first = 0, second = 0;
        bool live = false;
        bool comparedInFull = false;
    };

private:
    const Digest* digestOf(const FTPerson* person) const;

    std::vector<Digest> m_people; // by key
    bool m_usable = true;
};
