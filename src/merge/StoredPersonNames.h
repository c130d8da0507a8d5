#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class FTPerson;
class StoredPeople;

// The name, gender, number and years of every person of one database, read at once from the stored rows (StoredRows,
// StoredPeople) for a pass over a whole list of people. Asking each person's records instead reads them one by one in
// the list's order, which in a database too large to be kept whole means reading each from the file again. A person
// the rows do not know answers from its records.
class StoredPersonNames {
public:
    // For the people of the database of the list's first person; an empty list reads nothing. Without `names`, the
    // names are left unread (name() and withYears() then read the person's record): a pass that has them already
    // does not hold a second copy of everybody's name.
    explicit StoredPersonNames(const QList<FTPerson*>& people, bool names = true);
    ~StoredPersonNames();

    QString name(const FTPerson* p) const;
    QString gender(const FTPerson* p) const;
    int numericId(const FTPerson* p) const;
    int birthYear(const FTPerson* p) const;
    int deathYear(const FTPerson* p) const;
    // FTPerson::nameWithBirthAndDeathYears().
    QString withYears(const FTPerson* p) const;

private:
    bool known(const FTPerson* p) const;
    bool nameKnown(const FTPerson* p) const;

    std::unique_ptr<StoredPeople> m_people;
    std::vector<QString> m_names; // by key
};
