#pragma once

#include <QString>

class FTMoc;
class FTPerson;

// One problem found with one person by the checks of the database (a doubt about a parent-child link, a finding
// of the data-validation report): the person and the reason, a text ready to show.
class Inconsistency {
public:
    Inconsistency() = default;
    Inconsistency(FTPerson* person, const QString& reason)
        : m_person(person)
        , m_reason(reason)
    {
    }
    // A finding made from the stored rows: the person by key, with the name and years the check found. A large
    // database's checks find hundreds of thousands; each record is read only when something asks for it.
    Inconsistency(const FTMoc* moc, qint64 personKey, const QString& personText, const QString& reason)
        : m_moc(moc)
        , m_key(personKey)
        , m_personText(personText)
        , m_reason(reason)
    {
    }

    // For a finding made from the stored rows, null once the person has been deleted.
    FTPerson* person() const;
    const QString& reason() const { return m_reason; }
    // The person's name with birth and death years as the check found them; only for a finding made from the
    // stored rows (hasPersonText()), otherwise the record tells.
    bool hasPersonText() const { return m_moc != nullptr; }
    const QString& personText() const { return m_personText; }
    qint64 personKey() const { return m_key; } // the same: 0 for the others

    // The same person and reason.
    bool operator==(const Inconsistency& other) const;

private:
    FTPerson* m_person = nullptr;
    const FTMoc* m_moc = nullptr;
    qint64 m_key = 0;
    QString m_personText;
    QString m_reason;
};
