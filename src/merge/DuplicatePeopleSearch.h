#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class FTMoc;
class FTPerson;
class ModelProgress;

// The people of a database who may have been entered twice. Everyone is sorted by name, gender, birth year, death
// year, father's and mother's names and number, so that likely duplicates stand next to each other; a person is
// listed when they agree with a neighbour on every ticked criterion.
//
//   DuplicatePeopleSearch search(moc);
//   DuplicatePeopleSearch::Criteria criteria;       // the name alone
//   criteria.bBirthYear = true;
//   QList<DuplicatePeopleSearch::Found> found = search.findDuplicates(criteria, &progress);
//   DuplicatePeopleSearch::writeCsv(*moc, keysOfThoseShown, moc->modelName(), &progress, &path);
class DuplicatePeopleSearch {
public:
    // Each criterion needs the one before it: the name (with the first letter of the gender), then the birth year,
    // the death year, the father's name, the mother's name, the spouses.
    struct Criteria {
        bool bName = true;
        bool bBirthYear = false;
        bool bDeathYear = false;
        bool bFathersName = false;
        bool bMothersName = false;
        bool bSpouses = false;
        // Unticks every criterion after one that is not ticked.
        void cascade();
    };

    // A person found: the key of the record, read only when shown, and the name as stored, for the name filter.
    struct Found {
        qint64 key;
        QString name;
    };

    explicit DuplicatePeopleSearch(FTMoc* moc);
    ~DuplicatePeopleSearch();

    // The people found, in the sorted order (everyone when the name is not ticked). The database's people are read
    // and sorted on the first search only: people added later appear in a new search object.
    // No record is made for the search: in a database too large to read whole, the people's columns are read.
    QList<Found> findDuplicates(Criteria& criteria, ModelProgress* progress);

    // Everyone the list can show beside `person`, whichever criteria are ticked: the people of the same name, as
    // the name criterion compares names (TextMatch::foldName()), whose gender begins with the same letter, whatever
    // their years. Every pair the list shows is two such namesakes, so Merge Two People offers them all, from
    // either side. Found through the name's words, without reading everybody; by number.
    static QList<FTPerson*> namesakesOf(FTPerson* person);

    // The CSV listing of the people of these keys (the list as shown) in the reports folder,
    // "<database>_DuplicatePeople.csv" or the first free numbered name; false after a message when it cannot be
    // written. `path` receives its path.
    static bool writeCsv(const FTMoc& moc, const std::vector<qint64>& people, const QString& databaseName,
                         ModelProgress* progress, QString* path);
    // One row of it, without its line end.
    static QStringList csvFields(const FTPerson* person);

private:
    struct Entry;
    void readPeople();
    void readNaturalParents(const std::vector<char>& wanted);
    void naturalParentsFromLinks(const std::vector<char>& wanted);
    void readSpouses(const std::vector<size_t>& rows);
    // Person i of the sorted order and the next agree on every ticked criterion.
    std::vector<char> pairs(Criteria& criteria, ModelProgress* progress);
    bool sameBeforeSpouses(const Entry& a, const Entry& b, const Criteria& c) const;

    FTMoc* m_moc;
    bool m_read = false;
    std::vector<Entry> m_people; // in the sorted order
    std::vector<QString> m_names; // the names as stored, each text once
    struct Gender;
    std::vector<Gender> m_genders;
    std::vector<qint32> m_rowOf; // by key: the row in m_people, or -1
    // The spouses' names with years, as TextMatch::foldName() folds names (none: nullopt), read on first need, row
    // for row with m_people.
    std::vector<std::optional<QString>> m_spouses;
    std::vector<char> m_spousesRead;
};
