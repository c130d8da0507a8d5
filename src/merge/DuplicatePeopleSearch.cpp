#include "merge/DuplicatePeopleSearch.h"

#include "shell/CsvWriter.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/LifeYears.h"
#include "model/ModelProgress.h"

#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {
int yearOf(const FTEvent* e)
{
    return e ? e->year() : 0;
}

// A parent's name as the search compares it: none without that parent.
std::optional<QString> parentName(const FTPerson* parent)
{
    if (!parent)
        return std::nullopt;
    return parent->name().toCaseFolded();
}

// Both missing, or both there and equal.
bool sameOrBothMissing(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// Missing sorts first, as a nil value does.
int compareOptional(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return int(a.has_value()) - int(b.has_value());
    return a->compare(*b);
}
}

// What the sort and the comparisons read of a person, read once: the sort compares each person many times.
struct DuplicatePeopleSearch::Entry {
    FTPerson* person;
    QString name; // case-folded
    QString gender; // case-folded
    QChar cGender;
    int birthYear;
    int deathYear;
    std::optional<QString> father, mother;
    int numericId;
    std::optional<QString> spouses; // read on first need
    bool male = false, female = false;
};

void DuplicatePeopleSearch::Criteria::cascade()
{
    bool previous = true;
    for (bool* b : {&bName, &bBirthYear, &bDeathYear, &bFathersName, &bMothersName, &bSpouses}) {
        if (!previous)
            *b = false;
        previous = *b;
    }
}

DuplicatePeopleSearch::DuplicatePeopleSearch(FTMoc* moc)
    : m_moc(moc)
{
}

DuplicatePeopleSearch::~DuplicatePeopleSearch() = default;

void DuplicatePeopleSearch::readPeople()
{
    m_read = true;
    if (!m_moc)
        return;
    // One pass in key order over everybody for what every comparison needs; the parents' names, which only order
    // people alike in everything before them, are read afterwards for those people alone: a pass that followed
    // every person to their parents would read the database again at random.
    QList<FTPerson*> people;
    {
        // As FTPerson::isMale() and isFemale() tell them.
        const QString male = LocalizedString(QStringLiteral("MaleShort"));
        const QString female = LocalizedString(QStringLiteral("FemaleShort"));
        ReleasingWalk walk(*m_moc);
        m_moc->forEachObject(QString::fromLatin1(FTPerson::kEntityName), [&](ManagedObject* o) {
            walk.releasePoint();
            auto* p = static_cast<FTPerson*>(o);
            const QString gender = p->gender();
            people.append(p);
            m_people.push_back(Entry {p, p->name().toCaseFolded(), gender.toCaseFolded(),
                                      gender.isEmpty() ? QChar() : gender.at(0), 0, 0, std::nullopt, std::nullopt,
                                      p->numericId(), std::nullopt, gender == male, gender == female});
            return true;
        });
    }
    // A missing event counts as the year 0.
    const LifeYears years = LifeYears::of(*m_moc, people);
    for (size_t i = 0; i < m_people.size(); ++i) {
        m_people[i].birthYear = years.born[i] == LifeYears::kNoEvent ? 0 : years.born[i];
        m_people[i].deathYear = years.died[i] == LifeYears::kNoEvent ? 0 : years.died[i];
    }
    const auto alike = [](const Entry& a, const Entry& b) {
        return a.name == b.name && a.gender == b.gender && a.birthYear == b.birthYear && a.deathYear == b.deathYear;
    };
    std::sort(m_people.begin(), m_people.end(), [](const Entry& a, const Entry& b) {
        if (const int c = a.name.compare(b.name))
            return c < 0;
        if (const int c = a.gender.compare(b.gender))
            return c < 0;
        if (a.birthYear != b.birthYear)
            return a.birthYear < b.birthYear;
        return a.deathYear < b.deathYear;
    });
    std::vector<std::pair<size_t, size_t>> groups;
    for (size_t first = 0; first < m_people.size();) {
        size_t end = first + 1;
        while (end < m_people.size() && alike(m_people[first], m_people[end]))
            ++end;
        if (end - first > 1)
            groups.emplace_back(first, end);
        first = end;
    }
    if (groups.empty())
        return;
    ReleasingWalk walk(*m_moc);
    if (!walk.givesBack()) {
        for (const auto& [first, end] : groups)
            for (size_t i = first; i < end; ++i) {
                m_people[i].father = parentName(m_people[i].person->naturalFather());
                m_people[i].mother = parentName(m_people[i].person->naturalMother());
            }
    } else {
        naturalParentsFromLinks(groups);
    }
    for (const auto& [first, end] : groups)
        std::sort(m_people.begin() + qsizetype(first), m_people.begin() + qsizetype(end),
            [](const Entry& a, const Entry& b) {
                if (const int c = compareOptional(a.father, b.father))
                    return c < 0;
                if (const int c = compareOptional(a.mother, b.mother))
                    return c < 0;
                return a.numericId < b.numericId;
            });
}

void DuplicatePeopleSearch::naturalParentsFromLinks(const std::vector<std::pair<size_t, size_t>>& groups)
{
    // Everybody's names are at hand already: the natural links come from the columns of the links' table in one
    // statement, so that no parent is read at random. The first natural link to a man (a woman) in key order
    // gives the father (the mother), as the person's own lists would.
    qint64 last = 0;
    for (const Entry& e : m_people)
        last = std::max(last, e.person->primaryKey());
    std::vector<qint32> rowOf(size_t(last) + 1, -1);
    for (size_t i = 0; i < m_people.size(); ++i)
        rowOf[size_t(m_people[i].person->primaryKey())] = qint32(i);
    std::vector<char> wanted(m_people.size(), 0);
    for (const auto& [first, end] : groups)
        std::fill(wanted.begin() + qsizetype(first), wanted.begin() + qsizetype(end), 1);
    const auto row = [&](qint64 key) { return key > 0 && key <= last ? rowOf[size_t(key)] : -1; };
    StoredRows::forEach(*m_moc, QStringLiteral("PcRel"),
        {QStringLiteral("child"), QStringLiteral("parent"), QStringLiteral("pcRelType")},
        [&](const StoredRows::Row& r) {
            const qint32 child = row(r.number(0));
            const qint32 parent = row(r.number(1));
            const qint64 type = r.number(2);
            if (child < 0 || parent < 0 || !wanted[size_t(child)] || type == 3 || (type & FTPcRel::kNatural) == 0)
                return;
            Entry& e = m_people[size_t(child)];
            const Entry& p = m_people[size_t(parent)];
            if (p.male && !e.father)
                e.father = p.name;
            else if (p.female && !e.mother)
                e.mother = p.name;
        });
}

bool DuplicatePeopleSearch::sameAs(Entry& a, Entry& b, const Criteria& c) const
{
    if (c.bName && (a.cGender != b.cGender || a.name != b.name))
        return false;
    if (c.bBirthYear && a.birthYear != b.birthYear)
        return false;
    if (c.bDeathYear && a.deathYear != b.deathYear)
        return false;
    if (c.bFathersName && !sameOrBothMissing(a.father, b.father))
        return false;
    if (c.bMothersName && !sameOrBothMissing(a.mother, b.mother))
        return false;
    if (c.bSpouses) {
        for (Entry* e : {&a, &b})
            if (!e->spouses) {
                const QString s = e->person->spousesString();
                e->spouses = s.isEmpty() ? std::nullopt : std::optional<QString>(s.toCaseFolded());
            }
        if (!sameOrBothMissing(a.spouses, b.spouses))
            return false;
    }
    return true;
}

QList<FTPerson*> DuplicatePeopleSearch::findDuplicates(Criteria& criteria, ModelProgress* progress)
{
    criteria.cascade();
    if (progress)
        progress->setPercent(50);
    if (!m_read)
        readPeople();
    const qsizetype count = qsizetype(m_people.size());
    std::vector<bool> listed(m_people.size(), false);
    ModelProgress::Steps steps(progress, count, 2);
    for (qsizetype i = 0; i + 1 < count; ++i) {
        steps.at(i);
        if (sameAs(m_people[size_t(i)], m_people[size_t(i + 1)], criteria))
            listed[size_t(i)] = listed[size_t(i + 1)] = true;
    }
    // With no criterion ticked there are no pairs to look at: everyone is listed.
    QList<FTPerson*> found;
    for (size_t i = 0; i < m_people.size(); ++i)
        if (listed[i] || !criteria.bName)
            found << m_people[i].person;
    if (progress)
        progress->setPercent(0);
    return found;
}

QStringList DuplicatePeopleSearch::csvFields(const FTPerson* p)
{
    const FTPerson* father = p->naturalFather();
    const FTPerson* mother = p->naturalMother();
    return {QString::number(p->numericId()),
            CsvWriter::escapedQuoted(p->name()),
            CsvWriter::number(yearOf(p->birth())),
            CsvWriter::number(yearOf(p->death())),
            CsvWriter::escapedQuoted(father ? father->nameWithBirthAndDeathYears() : QString()),
            CsvWriter::escapedQuoted(mother ? mother->nameWithBirthAndDeathYears() : QString()),
            CsvWriter::escapedQuoted(p->spousesString())};
}

bool DuplicatePeopleSearch::writeCsv(const QList<FTPerson*>& people, const QString& databaseName,
                                     ModelProgress* progress, QString* path)
{
    CsvWriter csv;
    if (!csv.create(QStringLiteral("%1_%2").arg(databaseName, LocalizedString(QStringLiteral("DuplicatePeopleFile")))))
        return false;
    if (path)
        *path = csv.outputPath();
    if (progress)
        progress->setPercent(0);
    // The header is a whole line of its own, line end included.
    bool ok = csv.write(LocalizedString(QStringLiteral("DuplicateCsvHeaderRow")));
    ModelProgress::Steps steps(progress, people.size(), 2);
    for (qsizetype i = 0; ok && i < people.size(); ++i) {
        steps.at(i);
        ok = csv.writeLine(csvFields(people[i]));
    }
    ok = csv.close() && ok;
    if (progress)
        progress->setPercent(100);
    return ok;
}
