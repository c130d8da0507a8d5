#include "merge/DuplicatePeopleSearch.h"

#include "shell/CsvWriter.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/LifeYears.h"
#include "model/ModelProgress.h"

#include "platform/Localizer.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"
#include "platform/store/TextMatch.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {
int yearOf(const FTEvent* e)
{
    return e ? e->year() : 0;
}

// The place of each text among them in the order of their folded forms, texts alike but for case (names: as any
// search for a person already there sees them, TextMatch::foldName()) sharing one: the sort and the comparisons
// then deal in numbers, each text folded and compared once however many carry it.
std::vector<qint32> foldedRanks(const std::vector<QString>& texts, QString (*foldOf)(const QString&))
{
    std::vector<QString> folded;
    folded.reserve(texts.size());
    for (const QString& t : texts)
        folded.push_back(foldOf(t));
    std::vector<qint32> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qint32(i);
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return folded[size_t(a)] < folded[size_t(b)]; });
    std::vector<qint32> rank(texts.size(), 0);
    qint32 r = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && folded[size_t(order[i])] != folded[size_t(order[i - 1])])
            ++r;
        rank[size_t(order[i])] = r;
    }
    return rank;
}

// Each text once, by the bytes the file holds: no text is made for a value already met.
class TextIds {
public:
    explicit TextIds(std::vector<QString>& texts)
        : m_texts(texts)
    {
    }
    qint32 idOf(const QByteArray& utf8)
    {
        auto it = m_ids.constFind(utf8);
        if (it == m_ids.cend()) {
            it = m_ids.insert(QByteArray(utf8.constData(), utf8.size()), qint32(m_texts.size()));
            m_texts.push_back(QString::fromUtf8(utf8));
        }
        return *it;
    }

private:
    std::vector<QString>& m_texts;
    QHash<QByteArray, qint32> m_ids;
};

constexpr qint32 kNobody = -1;
}

// What the sort and the comparisons need of a person, as numbers: the names and genders are ranks of their
// case-folded texts, so that equal ranks mean texts equal but for case and the ranks sort as the texts do.
struct DuplicatePeopleSearch::Entry {
    qint64 key;
    qint32 text; // the name as stored, in m_names
    qint32 name;
    qint32 gender; // in m_genders
    qint32 genderRank;
    qint32 birthYear; // 0 without the event
    qint32 deathYear;
    qint32 numericId;
    qint32 father = kNobody; // the rank of the natural father's name; read for people alike a neighbour only
    qint32 mother = kNobody;
};

struct DuplicatePeopleSearch::Gender {
    QChar first; // the first character, null for none
    qint32 rank;
    bool male, female; // as FTPerson::isMale() and isFemale() tell them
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
    // One pass in key order over everybody's columns for what every comparison needs, no record made; the
    // parents' names, which only matter for people alike in everything before them, come afterwards for those
    // people alone.
    const QString entity = QString::fromLatin1(FTPerson::kEntityName);
    std::vector<QString> genders;
    {
        TextIds names(m_names), genderIds(genders);
        m_people.reserve(size_t(StoredRows::sizeHint(*m_moc, entity)));
        StoredRows::forEach(*m_moc, entity, {QStringLiteral("name"), QStringLiteral("gender"), QStringLiteral("numericId")},
            [&](const StoredRows::Row& r) {
                Entry e;
                e.key = r.key();
                e.text = names.idOf(r.utf8(0));
                e.gender = genderIds.idOf(r.utf8(1));
                e.numericId = qint32(r.number(2));
                m_people.push_back(e);
            });
    }
    const std::vector<qint32> nameRanks = foldedRanks(m_names, &TextMatch::foldName);
    const std::vector<qint32> genderRanks
        = foldedRanks(genders, [](const QString& gender) { return gender.toCaseFolded(); });
    const QString male = LocalizedString(QStringLiteral("MaleShort"));
    const QString female = LocalizedString(QStringLiteral("FemaleShort"));
    for (size_t i = 0; i < genders.size(); ++i)
        m_genders.push_back(Gender {genders[i].isEmpty() ? QChar() : genders[i].at(0), genderRanks[i],
                                    genders[i] == male, genders[i] == female});
    std::vector<qint64> keys;
    keys.reserve(m_people.size());
    for (const Entry& e : m_people)
        keys.push_back(e.key);
    // A missing event counts as the year 0.
    const LifeYears years = LifeYears::of(*m_moc, keys);
    keys = {};
    for (size_t i = 0; i < m_people.size(); ++i) {
        Entry& e = m_people[i];
        e.name = nameRanks[size_t(e.text)];
        e.genderRank = m_genders[size_t(e.gender)].rank;
        e.birthYear = years.born[i] == LifeYears::kNoEvent ? 0 : years.born[i];
        e.deathYear = years.died[i] == LifeYears::kNoEvent ? 0 : years.died[i];
    }
    const auto alike = [](const Entry& a, const Entry& b) {
        return a.name == b.name && a.genderRank == b.genderRank && a.birthYear == b.birthYear
            && a.deathYear == b.deathYear;
    };
    std::sort(m_people.begin(), m_people.end(), [](const Entry& a, const Entry& b) {
        if (a.name != b.name)
            return a.name < b.name;
        if (a.genderRank != b.genderRank)
            return a.genderRank < b.genderRank;
        if (a.birthYear != b.birthYear)
            return a.birthYear < b.birthYear;
        return a.deathYear < b.deathYear;
    });
    // The parents' names are wanted to order people alike in everything before them, and to compare neighbours
    // who agree on the name (the first letter of the gender) and the years, alike or not: neighbours whose
    // genders differ but begin with the same letter are compared on their fathers too.
    std::vector<std::pair<size_t, size_t>> groups;
    std::vector<char> wanted(m_people.size(), 0);
    for (size_t first = 0; first < m_people.size();) {
        size_t end = first + 1;
        while (end < m_people.size() && alike(m_people[first], m_people[end]))
            ++end;
        if (end - first > 1) {
            groups.emplace_back(first, end);
            std::fill(wanted.begin() + qsizetype(first), wanted.begin() + qsizetype(end), 1);
        }
        if (end < m_people.size()) {
            const Entry& a = m_people[end - 1];
            const Entry& b = m_people[end];
            if (a.name == b.name && m_genders[size_t(a.gender)].first == m_genders[size_t(b.gender)].first
                && a.birthYear == b.birthYear && a.deathYear == b.deathYear)
                wanted[end - 1] = wanted[end] = 1;
        }
        first = end;
    }
    if (std::find(wanted.begin(), wanted.end(), 1) == wanted.end())
        return;
    readNaturalParents(wanted);
    // People alike in all that is compared stand in the order of every list of names ("Eric abel" before
    // "Éric Abel"), the number only between names written alike.
    for (const auto& [first, end] : groups)
        std::sort(m_people.begin() + qsizetype(first), m_people.begin() + qsizetype(end),
            [this](const Entry& a, const Entry& b) {
                if (a.father != b.father)
                    return a.father < b.father; // nobody first
                if (a.mother != b.mother)
                    return a.mother < b.mother;
                if (a.text != b.text)
                    return TextMatch::nameBefore(m_names[size_t(a.text)], m_names[size_t(b.text)]);
                if (a.numericId != b.numericId)
                    return a.numericId < b.numericId;
                return a.key < b.key;
            });
}

void DuplicatePeopleSearch::readNaturalParents(const std::vector<char>& wanted)
{
    if (ReleasingWalk(*m_moc).givesBack()) {
        naturalParentsFromLinks(wanted);
        return;
    }
    // Everybody is in memory: the records tell.
    const QString entity = QString::fromLatin1(FTPerson::kEntityName);
    QHash<qint64, qint32> nameOf;
    for (const Entry& e : m_people)
        nameOf.insert(e.key, e.name);
    const auto rank = [&](const FTPerson* parent) { return parent ? nameOf.value(parent->primaryKey(), kNobody) : kNobody; };
    for (size_t i = 0; i < m_people.size(); ++i) {
        if (!wanted[i])
            continue;
        const auto* p = static_cast<const FTPerson*>(m_moc->objectWithPrimaryKey(entity, m_people[i].key));
        if (!p)
            continue;
        m_people[i].father = rank(p->naturalFather());
        m_people[i].mother = rank(p->naturalMother());
    }
}

void DuplicatePeopleSearch::naturalParentsFromLinks(const std::vector<char>& wanted)
{
    // Everybody's names are at hand already: the natural links come from the columns of the links' table in one
    // statement, so that no parent is read at random. The first natural link to a man (a woman) in key order
    // gives the father (the mother), as the person's own lists would.
    qint64 last = 0;
    for (const Entry& e : m_people)
        last = std::max(last, e.key);
    std::vector<qint32> rowOf(size_t(last) + 1, -1);
    for (size_t i = 0; i < m_people.size(); ++i)
        rowOf[size_t(m_people[i].key)] = qint32(i);
    const auto row = [&](qint64 key) { return key > 0 && key <= last ? rowOf[size_t(key)] : -1; };
    StoredRows::forEach(*m_moc, QString::fromLatin1(FTPcRel::kEntityName),
        {QStringLiteral("child"), QStringLiteral("parent"), QStringLiteral("pcRelType")},
        [&](const StoredRows::Row& r) {
            const qint32 child = row(r.number(0));
            const qint32 parent = row(r.number(1));
            const qint64 type = r.number(2);
            if (child < 0 || parent < 0 || !wanted[size_t(child)] || type == 3 || (type & FTPcRel::kNatural) == 0)
                return;
            Entry& e = m_people[size_t(child)];
            const Entry& p = m_people[size_t(parent)];
            const Gender& g = m_genders[size_t(p.gender)];
            if (g.male && e.father == kNobody)
                e.father = p.name;
            else if (g.female && e.mother == kNobody)
                e.mother = p.name;
        });
}

void DuplicatePeopleSearch::readSpouses(const std::vector<size_t>& rows)
{
    // Read in key order, a block of records at a time, and given back as the walk goes.
    std::vector<std::pair<qint64, size_t>> byKey;
    byKey.reserve(rows.size());
    for (const size_t row : rows)
        byKey.emplace_back(m_people[row].key, row);
    std::sort(byKey.begin(), byKey.end());
    const QString entity = QString::fromLatin1(FTPerson::kEntityName);
    constexpr size_t kBlock = 512;
    ReleasingWalk walk(*m_moc);
    std::vector<qint64> block;
    for (size_t from = 0; from < byKey.size(); from += kBlock) {
        const size_t to = std::min(byKey.size(), from + kBlock);
        block.clear();
        for (size_t i = from; i < to; ++i)
            block.push_back(byKey[i].first);
        StoredRows::read(*m_moc, entity, block);
        for (size_t i = from; i < to; ++i) {
            const auto* p = static_cast<const FTPerson*>(m_moc->objectWithPrimaryKey(entity, byKey[i].first));
            const QString s = p ? p->spousesString() : QString();
            m_spouses[byKey[i].second] = s.isEmpty() ? std::nullopt : std::optional<QString>(TextMatch::foldName(s));
        }
        walk.releasePoint();
    }
}

bool DuplicatePeopleSearch::sameBeforeSpouses(const Entry& a, const Entry& b, const Criteria& c) const
{
    if (c.bName && (m_genders[size_t(a.gender)].first != m_genders[size_t(b.gender)].first || a.name != b.name))
        return false;
    if (c.bBirthYear && a.birthYear != b.birthYear)
        return false;
    if (c.bDeathYear && a.deathYear != b.deathYear)
        return false;
    // Both missing, or both there and equal.
    if (c.bFathersName && a.father != b.father)
        return false;
    return !c.bMothersName || a.mother == b.mother;
}

std::vector<char> DuplicatePeopleSearch::pairs(Criteria& criteria, ModelProgress* progress)
{
    criteria.cascade();
    if (!m_read)
        readPeople();
    const size_t count = m_people.size();
    // paired[i]: person i and the next agree on every ticked criterion.
    std::vector<char> paired(count, 0);
    std::vector<size_t> spousesWanted;
    if (criteria.bSpouses && m_spouses.size() != count) {
        m_spouses.assign(count, std::nullopt);
        m_spousesRead.assign(count, 0);
    }
    ModelProgress::Steps steps(progress, qsizetype(count), 2);
    for (size_t i = 0; i + 1 < count; ++i) {
        steps.at(qsizetype(i));
        if (!sameBeforeSpouses(m_people[i], m_people[i + 1], criteria))
            continue;
        paired[i] = 1;
        if (criteria.bSpouses)
            for (const size_t row : {i, i + 1})
                if (!m_spousesRead[row]) {
                    m_spousesRead[row] = 1;
                    spousesWanted.push_back(row);
                }
    }
    if (criteria.bSpouses) {
        readSpouses(spousesWanted);
        for (size_t i = 0; i + 1 < count; ++i)
            if (paired[i] && m_spouses[i] != m_spouses[i + 1])
                paired[i] = 0;
    }
    return paired;
}

QList<FTPerson*> DuplicatePeopleSearch::namesakesOf(FTPerson* person)
{
    FTMoc* moc = person ? person->moc() : nullptr;
    if (!moc)
        return {};
    // Names alike as the name criterion has it hold the same words, which the file's index of words finds; the
    // criterion itself then looks at each: the folded name, and the first letter of the gender as written.
    const QString name = TextMatch::foldName(person->name());
    const QString gender = person->gender();
    const QChar first = gender.isEmpty() ? QChar() : gender.at(0);
    std::vector<FetchRequest::Condition> words;
    for (const QString& word : TextMatch::searchWords(name))
        words.push_back(FetchRequest::beginsWord(QStringLiteral("name"), word));
    FetchRequest request(QString::fromLatin1(FTPerson::kEntityName));
    request.where(FetchRequest::allOf(std::move(words))).filter([&](const ManagedObject* o) {
        const auto* p = static_cast<const FTPerson*>(o);
        const QString g = p->gender();
        return p != person && (g.isEmpty() ? QChar() : g.at(0)) == first && TextMatch::foldName(p->name()) == name;
    });
    QList<FTPerson*> people;
    for (ManagedObject* o : request.execute(*moc))
        people << static_cast<FTPerson*>(o);
    std::sort(people.begin(), people.end(),
        [](const FTPerson* a, const FTPerson* b) { return a->numericId() < b->numericId(); });
    return people;
}

QList<DuplicatePeopleSearch::Found> DuplicatePeopleSearch::findDuplicates(Criteria& criteria, ModelProgress* progress)
{
    if (progress)
        progress->setPercent(50);
    const std::vector<char> paired = pairs(criteria, progress);
    const size_t count = m_people.size();
    // With no criterion ticked there are no pairs to look at: everyone is listed.
    const auto listed = [&](size_t i) { return !criteria.bName || paired[i] || (i > 0 && paired[i - 1]); };
    qsizetype listedCount = 0;
    for (size_t i = 0; i < count; ++i)
        listedCount += listed(i);
    QList<Found> found;
    found.reserve(listedCount);
    for (size_t i = 0; i < count; ++i)
        if (listed(i))
            found.append(Found {m_people[i].key, m_names[size_t(m_people[i].text)]});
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
            CsvWriter::quotedWhenNeeded(KnownDeath::shownYear(p)),
            CsvWriter::escapedQuoted(father ? father->nameWithBirthAndDeathYears() : QString()),
            CsvWriter::escapedQuoted(mother ? mother->nameWithBirthAndDeathYears() : QString()),
            CsvWriter::escapedQuoted(p->spousesString())};
}

bool DuplicatePeopleSearch::writeCsv(const FTMoc& moc, const std::vector<qint64>& people,
                                     const QString& databaseName, ModelProgress* progress, QString* path)
{
    CsvWriter csv(&moc);
    if (!csv.create(QStringLiteral("%1_%2").arg(databaseName, LocalizedString(QStringLiteral("DuplicatePeopleFile")))))
        return false;
    if (path)
        *path = csv.outputPath();
    if (progress)
        progress->setPercent(0);
    bool ok = csv.writeHeading(LocalizedString(QStringLiteral("DuplicateCsvHeaderRow")));
    ModelProgress::Steps steps(progress, qsizetype(people.size()), 2);
    // The records are read a block at a time, not one statement each, and given back as the listing goes.
    const QString entity = QString::fromLatin1(FTPerson::kEntityName);
    constexpr size_t kBlock = 512;
    ReleasingWalk walk(moc);
    for (size_t from = 0; ok && from < people.size(); from += kBlock) {
        const size_t to = std::min(people.size(), from + kBlock);
        StoredRows::read(moc, entity, std::vector<qint64>(people.begin() + qsizetype(from), people.begin() + qsizetype(to)));
        for (size_t i = from; ok && i < to; ++i) {
            steps.at(qsizetype(i));
            // Someone deleted since the search is not listed.
            if (const auto* p = static_cast<const FTPerson*>(moc.objectWithPrimaryKey(entity, people[i])))
                ok = csv.writeLine(csvFields(p));
        }
        walk.releasePoint();
    }
    ok = csv.close() && ok;
    if (progress)
        progress->setPercent(100);
    return ok;
}
