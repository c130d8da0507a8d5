#include "reports/PeopleIndexModel.h"

#include "model/ResultReads.h"

#include "reports/ListingReport.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/FamilyNames.h"
#include "model/LifeYears.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/AlertStyle.h"
#include "platform/Prompts.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"
#include "platform/store/TextMatch.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <climits>
#include <numeric>
#include <string_view>
#include <deque>
#include <type_traits>
#include <unordered_map>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString fold(const QString& text)
{
    return TextMatch::fold(text);
}

// "X & Y" split at the first "&": the person's part and the spouse's part, each trimmed.
void splitAtAmpersand(const QString& text, QString* own, QString* spouse)
{
    const QString trimmed = text.trimmed();
    const qsizetype amp = trimmed.indexOf(QLatin1Char('&'));
    if (amp < 0) {
        *own = trimmed;
        spouse->clear();
        return;
    }
    *own = trimmed.left(amp).trimmed();
    *spouse = trimmed.mid(amp + 1).trimmed();
}

constexpr int kNoEvent = LifeYears::kNoEvent;

// A year filter as a test of one event's year (kNoEvent without the event): the comparison prefixes in the order
// the field tests them, and what 0 means for "=", "<" and "<=".
std::function<bool(int)> yearTest(const QString& text, const QStringList& prefixOrder)
{
    for (const QString& prefix : prefixOrder) {
        if (!text.startsWith(prefix))
            continue;
        const int n = ListingReport::leadingInteger(text.mid(prefix.size()));
        if (prefix == QLatin1String("=")) {
            if (n == 0)
                return [](int y) { return y == 0; };
            return [n](int y) { return y != kNoEvent && y == n; };
        }
        if (prefix == QLatin1String("<=")) {
            if (n == 0)
                return [](int y) { return y <= 0; };
            return [n](int y) { return y != kNoEvent && y <= n; };
        }
        if (prefix == QLatin1String("<")) {
            if (n == 0)
                return [](int y) { return y == kNoEvent; };
            return [n](int y) { return y != kNoEvent && y < n; };
        }
        if (prefix == QLatin1String(">="))
            return [n](int y) { return y != kNoEvent && y >= n; };
        return [n](int y) { return y != kNoEvent && y > n; };
    }
    const int n = ListingReport::leadingInteger(text);
    return [n](int y) { return y != kNoEvent && y == n; };
}

// Whether a folded name (UTF-8) is its TextMatch::foldName() already: ASCII with single blanks between words and
// none at the ends or "_" (most names); others are worked out again.
bool isFoldedName(std::string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80 || c == '_' || (c != ' ' && std::isspace(c)))
            return false;
        if (c == ' ' && (i == 0 || i + 1 == name.size() || name[i + 1] == ' '))
            return false;
    }
    return true;
}

// One field's folded texts of everybody, end to end in one buffer of UTF-8 (a contained text is contained in
// UTF-8 too): a filter looks for its text in each span without making a string a person.
struct FoldedTexts {
    QByteArray text;
    std::vector<std::pair<quint32, quint32>> spans; // start, end

    template <typename Text> std::pair<quint32, quint32> folded(const Text& value)
    {
        const auto start = quint32(text.size());
        if constexpr (std::is_same_v<Text, QByteArray>)
            TextMatch::appendFolded(QByteArrayView(value), text);
        else
            TextMatch::appendFolded(value, text);
        return {start, quint32(text.size())};
    }
    // Keeps in `rows` only the rows whose text contains `part` (folded UTF-8, not empty).
    void keepContaining(const QByteArray& part, std::vector<char>& rows) const
    {
        const std::string_view all(text.constData(), size_t(text.size()));
        const std::string_view wanted(part.constData(), size_t(part.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto [start, end] = spans[i];
            if (rows[i] && all.substr(start, end - start).find(wanted) == std::string_view::npos)
                rows[i] = 0;
        }
    }
};
}

struct PeopleIndexModel::Columns {
    FoldedTexts family, given, title, name;
    std::vector<int> numericId, born, died;

    // Room for everybody of a list about to be made.
    void reserve(size_t people)
    {
        // Bytes a person, about as many as the names and titles of a large family tree take.
        const std::pair<FoldedTexts*, size_t> sizes[] = { { &family, 10 }, { &given, 12 }, { &title, 2 }, { &name, 20 } };
        for (const auto& [t, bytes] : sizes) {
            t->spans.reserve(people);
            t->text.reserve(qsizetype(people * bytes));
        }
        numericId.reserve(people);
    }
    // A new last row (its years are read with everybody's), or row `at` made again (a person changed: the texts go
    // to the end of the buffers, the years are read now).
    void set(const FTPerson* p, size_t at)
    {
        const bool append = at == numericId.size();
        set(p->familyName(), p->givenNames(), p->title(), p->name(), p->numericId(), at);
        if (append)
            return;
        const FTEvent* birth = p->birth();
        const FTEvent* death = p->death();
        born[at] = birth ? birth->year() : kNoEvent;
        died[at] = death ? death->year() : kNoEvent;
    }
    // What the filters test of a person, as the record answers: as texts, or as the UTF-8 of a file's row.
    template <typename Text>
    void set(const Text& familyName, const Text& givenNames, const Text& titleText, const Text& nameText, int number,
             size_t at)
    {
        const bool append = at == numericId.size();
        const auto put = [&](FoldedTexts& t, const Text& value) {
            const auto span = t.folded(value);
            if (append)
                t.spans.push_back(span);
            else
                t.spans[at] = span;
        };
        put(family, familyName);
        put(given, givenNames);
        put(title, titleText);
        put(name, nameText);
        if (append)
            numericId.push_back(number);
        else
            numericId[at] = number;
    }
    void remove(size_t at)
    {
        for (FoldedTexts* t : {&family, &given, &title, &name})
            t->spans.erase(t->spans.begin() + qsizetype(at));
        for (std::vector<int>* v : {&numericId, &born, &died})
            v->erase(v->begin() + qsizetype(at));
    }
};

PeopleIndexModel::PeopleIndexModel(FTMoc* moc)
    : m_moc(moc)
    , m_columns(std::make_unique<Columns>())
{
}

PeopleIndexModel::~PeopleIndexModel() = default;

bool& PeopleIndexModel::largeListWarningPending()
{
    static bool pending = true;
    return pending;
}

QString PeopleIndexModel::withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

void PeopleIndexModel::populateFamilyNames()
{
    // Found by the file's SQL: opening the index reads nobody who has a family name already.
    FetchRequest request(QString::fromLatin1(FTPerson::kEntityName));
    // Nil counts as the empty text.
    request.where(FetchRequest::equals(QStringLiteral("familyName"), QStringLiteral(""), TextMatch::Exact));
    const QList<ManagedObject*> missing = request.execute(*m_moc);
    ReleasingWalk walk(*m_moc);
    for (ManagedObject* o : missing) {
        walk.releasePoint();
        static_cast<FTPerson*>(o)->familyNameCreate();
    }
    if (!missing.isEmpty())
        m_moc->saveMoc();
}

void PeopleIndexModel::refresh()
{
    const ResultReads made(m_moc);
    readEverybody();
    m_everybodyNote = made.note();
    m_filterNote.clear();
}

void PeopleIndexModel::changeFilter(const std::function<void(int)>& progress)
{
    const ResultReads made(m_moc);
    applyFilters(progress);
    m_filterNote = made.note();
}

QString PeopleIndexModel::wholeNote() const
{
    return m_everybodyNote.isEmpty() ? m_filterNote : m_everybodyNote;
}

void PeopleIndexModel::readEverybody()
{
    const QString spouses = filters.spousesName;
    filters = Filters();
    filters.spousesName = spouses;
    // Everybody and what the filters test of them in one pass: a keystroke then reads nobody again.
    m_people.clear();
    m_columns = std::make_unique<Columns>();
    ReleasingWalk walk(*m_moc);
    if (walk.givesBack()) {
        // A large database: the texts from one statement over the people, and no record read but those whose
        // names the file leaves to be worked out, so that the list reads only the people it goes on to show.
        const qint64 size = StoredRows::sizeHint(*m_moc, QString::fromLatin1(FTPerson::kEntityName));
        m_people.reserve(qsizetype(size));
        m_columns->reserve(size_t(size));
        StoredRows::forEach(*m_moc, QString::fromLatin1(FTPerson::kEntityName),
            { QStringLiteral("name"), QStringLiteral("familyName"), QStringLiteral("givenNames"), QStringLiteral("title"),
                QStringLiteral("numericId") },
            [&](const StoredRows::Row& r) {
                auto* person = static_cast<FTPerson*>(r.record());
                m_people.append(person);
                const QByteArray name = r.utf8(0), family = r.utf8(1), given = r.utf8(2);
                if (family.isEmpty() || (given.isEmpty() && !name.isEmpty())) {
                    walk.releasePoint();
                    m_columns->set(person, m_columns->numericId.size());
                    return;
                }
                m_columns->set(family, given, r.utf8(3), name, int(r.number(4)), m_columns->numericId.size());
            });
    } else {
        m_moc->forEachObject(QString::fromLatin1(FTPerson::kEntityName), [&](ManagedObject* o) {
            auto* person = static_cast<FTPerson*>(o);
            m_people.append(person);
            m_columns->set(person, m_columns->numericId.size());
            return true;
        });
    }
    LifeYears years = LifeYears::of(*m_moc, m_people);
    m_columns->born = std::move(years.born);
    m_columns->died = std::move(years.died);
    m_shown = m_people;
    m_shownRows.resize(size_t(m_people.size()));
    std::iota(m_shownRows.begin(), m_shownRows.end(), 0);
}

void PeopleIndexModel::personChanged(const FTPerson* person)
{
    const qsizetype at = m_people.indexOf(person);
    if (at >= 0)
        m_columns->set(person, size_t(at));
}

void PeopleIndexModel::removePerson(FTPerson* person)
{
    const qsizetype at = m_people.indexOf(person);
    if (at < 0)
        return;
    m_people.removeAt(at);
    m_columns->remove(size_t(at));
    for (qsizetype i = m_shown.size() - 1; i >= 0; --i) {
        int& row = m_shownRows[size_t(i)];
        if (row == at) {
            m_shown.removeAt(i);
            m_shownRows.erase(m_shownRows.begin() + i);
        } else if (row > at) {
            --row;
        }
    }
}

void PeopleIndexModel::applyFilters(const std::function<void(int)>& progress)
{
    QString family, spouseFamily, given, spouseGiven;
    splitAtAmpersand(filters.familyName, &family, &spouseFamily);
    splitAtAmpersand(filters.givenNames, &given, &spouseGiven);

    std::function<bool(int)> birthTest, deathTest;
    if (!filters.birthYear.isEmpty()) {
        filters.birthYear = withoutBlanks(filters.birthYear);
        if (!filters.birthYear.isEmpty())
            birthTest = yearTest(filters.birthYear, {"=", "<=", "<", ">=", ">"});
    }
    if (!filters.deathYear.isEmpty()) {
        filters.deathYear = withoutBlanks(filters.deathYear);
        if (!filters.deathYear.isEmpty())
            deathTest = yearTest(filters.deathYear, {"=", ">=", ">", "<=", "<"});
    }

    const Columns& c = *m_columns;
    std::vector<char> rows(size_t(m_people.size()), 1);
    if (!filters.id.trimmed().isEmpty()) {
        const int id = ListingReport::leadingInteger(filters.id);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = c.numericId[i] == id;
    }
    const std::pair<const FoldedTexts*, QString> texts[] = {
        {&c.family, family}, {&c.given, given}, {&c.title, filters.title.trimmed()}};
    for (const auto& [column, text] : texts) {
        const QByteArray part = fold(text).toUtf8();
        if (!part.isEmpty())
            column->keepContaining(part, rows);
    }
    for (const auto& [test, years] : {std::pair(&birthTest, &c.born), std::pair(&deathTest, &c.died)})
        if (*test)
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i] && !(*test)((*years)[i]))
                    rows[i] = 0;

    QSet<FTPerson*> kin;
    const bool byKinship = filters.kinship > 0;
    if (byKinship) {
        if (FTPerson* focal = m_moc->focalPerson())
            kin = focal->peopleInKinship(filters.kinship, progress);
    }

    m_shown.clear();
    m_shownRows.clear();
    ReleasingWalk walk(*m_moc);
    for (qsizetype i = 0; i < m_people.size(); ++i) {
        if (!rows[size_t(i)])
            continue;
        FTPerson* person = m_people[i];
        if (byKinship && !kin.contains(person))
            continue;
        if (filters.hasSourceReferences) {
            walk.releasePoint();
            if (!person->hasSourceRels())
                continue;
        }
        m_shown.append(person);
        m_shownRows.push_back(int(i));
    }
    if (!spouseFamily.isEmpty() || !spouseGiven.isEmpty())
        narrowToSpouses(spouseFamily, spouseGiven);
    refineSearch();
}

void PeopleIndexModel::keepPartnersOf(const std::vector<char>& matches)
{
    // The people who match, then their partners: only the couples of those who match are read.
    QSet<const FTPerson*> partners;
    ReleasingWalk walk(*m_moc);
    for (qsizetype i = 0; i < m_people.size(); ++i) {
        if (!matches[size_t(i)])
            continue;
        walk.releasePoint();
        const FTPerson* candidate = m_people[i];
        for (const FTSpouseRel* couple : candidate->spouseRels())
            if (const FTPerson* partner = couple->partnerOf(candidate))
                partners.insert(partner);
    }
    keepShown([&](const FTPerson* person) { return partners.contains(person); });
}

void PeopleIndexModel::keepShown(const std::function<bool(const FTPerson*)>& keep)
{
    QList<FTPerson*> kept;
    std::vector<int> rows;
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        if (keep(m_shown[i])) {
            kept.append(m_shown[i]);
            rows.push_back(m_shownRows[size_t(i)]);
        }
    m_shown = kept;
    m_shownRows = std::move(rows);
}

void PeopleIndexModel::narrowToSpouses(const QString& familyText, const QString& givenText)
{
    std::vector<char> matches(size_t(m_people.size()), 1);
    const Columns& c = *m_columns;
    for (const auto& [column, text] : {std::pair(&c.family, familyText), std::pair(&c.given, givenText)}) {
        const QByteArray part = fold(text).toUtf8();
        if (!part.isEmpty())
            column->keepContaining(part, matches);
    }
    keepPartnersOf(matches);
}

void PeopleIndexModel::refineSearch()
{
    const QByteArray text = fold(filters.spousesName.trimmed()).toUtf8();
    if (text.isEmpty())
        return;
    std::vector<char> matches(size_t(m_people.size()), 1);
    m_columns->name.keepContaining(text, matches);
    keepPartnersOf(matches);
}

bool PeopleIndexModel::sortByFamilyName(bool forDuplicates)
{
    bool withBirthYear = true;
    if (m_shown.size() > kLargeList && largeListWarningPending()) {
        largeListWarningPending() = false;
        if (forDuplicates) {
            DisplayAlert(AlertStyle::Informational, L("SortMessageOK"));
        } else {
            const QString info = QStringLiteral("%1 %2 %3 %4 %5")
                                     .arg(L("SortPeopleIndexInfo1"))
                                     .arg(m_shown.size())
                                     .arg(L("SortPeopleIndexInfo2"))
                                     .arg(int(m_shown.size() * 1.2 / 1000))
                                     .arg(L("SortPeopleIndexInfo3"));
            const int choice = Prompts::current().chooseWithTitle(L("SortPeopleIndexTitle"), L("SortPeopleIndexMsg"),
                info, {L("Continue"), L("SortOptionNamesOnly"), L("SortOptionCancel")});
            if (choice == 1)
                withBirthYear = false;
            else if (choice != 0)
                return false;
        }
    }

    QElapsedTimer timer;
    timer.start();
    struct Row {
        FTPerson* person;
        int row;
        QString familyName;
        QString givenNames;
        QString gender;
        int birthYear;
        int number;
        int family = 0;
        int given = 0;
    };
    // Names repeat: each distinct name is ranked once by its sort key, and people are sorted by ranks.
    QHash<QString, int> familyRanks, givenRanks;
    std::vector<Row> rows;
    rows.reserve(size_t(m_shown.size()));
    ReleasingWalk walk(*m_moc);
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        walk.releasePoint();
        FTPerson* person = m_shown[i];
        const int row = m_shownRows[size_t(i)];
        // No birth event sorts before any year (kNoEvent is the least).
        static_assert(kNoEvent == INT_MIN);
        // Tom SMITH Jr. among the SMITHs, by his given names.
        rows.push_back({person, row, FamilyNames::listedUnder(*person), person->givenNames(),
            person->gender().toCaseFolded(), m_columns->born[size_t(row)], m_columns->numericId[size_t(row)]});
        familyRanks.insert(rows.back().familyName, 0);
        givenRanks.insert(rows.back().givenNames, 0);
    }
    for (QHash<QString, int>* ranks : {&familyRanks, &givenRanks}) {
        std::vector<TextMatch::SortName> keyed;
        keyed.reserve(size_t(ranks->size()));
        for (auto it = ranks->cbegin(); it != ranks->cend(); ++it)
            keyed.emplace_back(it.key());
        std::sort(keyed.begin(), keyed.end(),
            [](const TextMatch::SortName& a, const TextMatch::SortName& b) { return a.compareKey(b) < 0; });
        // Names of one key (they differ only in case) share a rank.
        int rank = -1;
        const TextMatch::SortName* previous = nullptr;
        for (const TextMatch::SortName& name : keyed) {
            if (!previous || previous->compareKey(name) != 0)
                ++rank;
            previous = &name;
            (*ranks)[name.name] = rank;
        }
    }
    for (Row& row : rows) {
        row.family = familyRanks.value(row.familyName);
        row.given = givenRanks.value(row.givenNames);
    }
    std::stable_sort(rows.begin(), rows.end(), [withBirthYear](const Row& a, const Row& b) {
        if (a.family != b.family)
            return a.family < b.family;
        if (a.given != b.given)
            return a.given < b.given;
        if (const int c = a.gender.compare(b.gender))
            return c < 0;
        if (withBirthYear && a.birthYear != b.birthYear)
            return a.birthYear < b.birthYear;
        return a.number < b.number;
    });
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        m_shown[i] = rows[size_t(i)].person;
        m_shownRows[size_t(i)] = rows[size_t(i)].row;
    }
    FTLog(QStringLiteral("%1 msecs to sort people array").arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 3));
    return true;
}

bool PeopleIndexModel::showDuplicates()
{
    const QStringList buttons = {L("ShowDuplicatesChoiceNameBirthDeath"), L("ShowDuplicatesChoiceNameBirth"),
        L("ShowDuplicatesChoiceName"), L("Cancel")};
    const int choice = Prompts::current().chooseWithTitle(
        L("ShowDuplicatesTitle"), L("ShowDuplicatesText"), L("ShowDuplicatesInfo"), buttons);
    if (choice < 0 || choice > 2)
        return false;
    return showDuplicates(DuplicateChoice(choice));
}

bool PeopleIndexModel::showDuplicates(DuplicateChoice choice)
{
    // Two people are entered twice when their names are one name as every search for a person sees it
    // (TextMatch::foldName(): case, accents, "_" and extra blanks aside), and their genders and the years chosen
    // are alike. The names come from the folded texts the filters keep, most of them used as they stand; people
    // are grouped wherever they stand in the list, which needs no sort first.
    struct Entry {
        std::string_view name;
        char gender;
        int born;
        int died;
        bool operator==(const Entry& other) const
        {
            return gender == other.gender && born == other.born && died == other.died && name == other.name;
        }
    };
    struct Hash {
        size_t operator()(const Entry& e) const
        {
            return qHashMulti(std::hash<std::string_view>()(e.name), e.gender, e.born, e.died);
        }
    };
    // Where each one was first met.
    std::unordered_map<Entry, qsizetype, Hash> first(size_t(m_shown.size()));
    std::vector<char> twice(size_t(m_shown.size()), 0);
    std::deque<QByteArray> refolded; // the names that foldName() changes, kept while their views are used
    const FoldedTexts& names = m_columns->name;
    ReleasingWalk walk(*m_moc);
    // An event's missing year counts as 0, and so does a missing event.
    const auto year = [](int y) { return y == kNoEvent ? 0 : y; };
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        walk.releasePoint();
        const FTPerson* p = m_shown[i];
        const size_t row = size_t(m_shownRows[size_t(i)]);
        const auto [start, end] = names.spans[row];
        std::string_view name(names.text.constData() + start, end - start);
        if (!isFoldedName(name)) {
            refolded.push_back(TextMatch::foldedName(QString::fromUtf8(name.data(), qsizetype(name.size()))).toUtf8());
            name = std::string_view(refolded.back().constData(), size_t(refolded.back().size()));
        }
        const Entry entry {name, p->cGender(), choice != NameOnly ? year(m_columns->born[row]) : 0,
            choice == NameBirthDeath ? year(m_columns->died[row]) : 0};
        const auto [at, added] = first.try_emplace(entry, i);
        if (!added) {
            twice[size_t(at->second)] = 1;
            twice[size_t(i)] = 1;
        }
    }
    QSet<FTPerson*> found;
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        if (twice[size_t(i)])
            found.insert(m_shown[i]);
    if (found.isEmpty()) {
        DisplayAlert(AlertStyle::Informational, L("NoDuplicates"));
        return false;
    }
    keepShown([&](const FTPerson* person) { return found.contains(const_cast<FTPerson*>(person)); });
    sortByFamilyName(true);
    return true;
}

QString PeopleIndexModel::relationshipToFocalPerson(FTPerson* person, FTPerson** commonAncestor) const
{
    if (commonAncestor)
        *commonAncestor = nullptr;
    FTPerson* focal = m_moc->focalPerson();
    if (!person || !focal)
        return {};
    FTPerson* ancestor = nullptr;
    // The relationship ends with the focal person's name and years, which keep to themselves on screen.
    QString text = BidiText::shownNameAtEnd(focal->kinshipWithPerson(person, &ancestor),
        focal->shortNameWithBirthAndDeathYears(), focal->shortName().size());
    if (text == L("None"))
        text = QStringLiteral("%1 %2").arg(L("NoConsanguinity"), BidiText::shownName(focal->name()));
    if (commonAncestor)
        *commonAncestor = ancestor;
    return text;
}

QString PeopleIndexModel::tidiedName(const QString& name)
{
    QString s = name;
    s.replace(QStringLiteral("- "), QStringLiteral("-"));
    s.replace(QStringLiteral(" -"), QStringLiteral("-"));
    if (s.endsWith(QLatin1Char('-')))
        s.chop(1);
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QString andWord = L("ConjunctiveAnd");
    const QString joined = QStringLiteral("_%1_").arg(andWord);
    s.replace(QStringLiteral("_%1 ").arg(andWord), joined);
    s.replace(QStringLiteral(" %1_").arg(andWord), joined);
    const QString unknown = L("Unknown");
    s.replace(unknown.toUpper(), unknown, Qt::CaseInsensitive);
    return s;
}
