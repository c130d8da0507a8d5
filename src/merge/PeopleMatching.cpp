/*
 * Orders lists of people, pairs a person with their likely counterparts in another list, and
 * filters people by a typed text. Match mode 0 works by folded name and mode 1 by record number,
 * and the sort and the lookups read the mode the same way. A lookup answers row numbers of the
 * list it was given, so they hold only while that list keeps its order. removeMatchedRecords()
 * joins the parts: it finds candidate rows through a MatchIndex, then lets PersonComparison decide
 * whether one of them is identical.
 */
#include "merge/PeopleMatching.h"

#include "merge/PersonComparison.h"
#include "merge/StoredPersonNames.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/ModelProgress.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <algorithm>
#include <optional>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const QString kMatchMode = QStringLiteral("matchMode");

// A missing birth counts as year 0, so in the name order such a person stands ahead of a namesake
// born in 1850.
int birthYear(const FTPerson* p)
{
    const FTEvent* birth = p->birth();
    return birth ? birth->year() : 0;
}

// The number a text begins with, as a search by year or id reads it: "1850 Smith" is 1850, "Smith" 0.
int leadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    // isDigit() also accepts the digits of other scripts; the limit of 128 keeps to 0 to 9.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    bool ok = false;
    const qlonglong value = t.left(end).toLongLong(&ok);
    // A lone sign, or digits too many for 64 bits, fails to convert and gives 0. A number that
    // fits 64 bits but not an int is clamped: 99999999999 becomes INT_MAX.
    return ok ? int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX)) : 0;
}

QString birthDate(const FTPerson* p)
{
    const FTEvent* birth = p->birth();
    return birth ? birth->date() : QString();
}

bool sameName(const QString& foldedName, const FTPerson* candidate)
{
    return TextMatch::foldName(candidate->name()) == foldedName;
}

// The mode-0 rule for one candidate of the same name: answers whether the scan stops here.
bool takeSameNamed(QList<int>& rows, int row, const FTPerson* candidate, const FTPerson* person)
{
    // Every namesake is taken at first. One whose birth date is the same non-empty text then
    // replaces all rows gathered so far, but only an equal number as well ends the scan. With
    // namesakes in rows 4, 5 and 6, where only row 5 shares the date but not the number, the list
    // goes 4, then 4 and 5, then 5 alone, then 5 and 6.
    rows.append(row);
    const QString date = birthDate(candidate);
    if (date.isEmpty() || date != birthDate(person))
        return false;
    rows = { row };
    return candidate->numericId() == person->numericId();
}
}

int PeopleMatching::matchMode()
{
    return int(UserDefaults::standard().integerForKey(kMatchMode));
}

void PeopleMatching::setMatchMode(int mode)
{
    UserDefaults::standard().setInteger(kMatchMode, mode);
}

// Reorders `people` in place and answers whether the order changed. Mode 0 sorts by name, any
// other value by number. When `stored` is given, the keys come from it and no record is read for
// them. `foldedNames`, when given, is refilled row for row with the new order.
bool PeopleMatching::sortPeople(
    QList<FTPerson*>& people, int matchMode, const StoredPersonNames* stored, QStringList* foldedNames)
{
    // The keys are read once: a comparison of 100,000 names would otherwise read each name thirty times over.
    struct Keyed {
        QString folded; // TextMatch::fold()
        QString name; // TextMatch::foldName(), mostly the same text as `folded`
        int year;
        int id;
        FTPerson* person;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(people.size()));
    const auto add = [&keyed](const QString& name, int year, int id, FTPerson* p) {
        QString folded = TextMatch::fold(name);
        QString key = TextMatch::foldedName(folded);
        keyed.push_back({ std::move(folded), std::move(key), year, id, p });
    };
    {
        // Every person of a database, often: those read for their keys are given back as it goes.
        std::optional<ReleasingWalk> walk;
        // The walk needs a context, which is taken from the first person; an empty list has none
        // and goes without. The unchecked use of `walk` in the last branch holds because the loop
        // there does not run for an empty list.
        if (!people.isEmpty())
            walk.emplace(*people.first()->context());
        if (stored || (walk && walk->givesBack())) {
            // Too many to be kept in memory: the keys from the stored rows, no record read.
            std::optional<StoredPersonNames> read;
            // `read` is declared outside this condition so that the object `stored` now points to
            // lives until the loop is done.
            if (!stored)
                stored = &read.emplace(people);
            for (FTPerson* p : std::as_const(people))
                add(stored->name(p), stored->birthYear(p), stored->numericId(p), p);
        } else {
            for (FTPerson* p : std::as_const(people)) {
                walk->releasePoint();
                add(p->name(), birthYear(p), p->numericId(), p);
            }
        }
    }
    // Year and then number settle equal names, so namesakes come out in the same order whatever
    // order they arrived in.
    auto byName = [](const Keyed& a, const Keyed& b) {
        if (const int c = a.name.compare(b.name))
            return c < 0;
        if (a.year != b.year)
            return a.year < b.year;
        return a.id < b.id;
    };
    auto byId = [](const Keyed& a, const Keyed& b) {
        if (a.id != b.id)
            return a.id < b.id;
        if (const int c = a.name.compare(b.name))
            return c < 0;
        return a.year < b.year;
    };
    // A list in order already stays as it is, as a stable sort would leave it.
    const bool inOrder = matchMode == 0 ? std::is_sorted(keyed.begin(), keyed.end(), byName)
                                        : std::is_sorted(keyed.begin(), keyed.end(), byId);
    if (!inOrder && matchMode == 0)
        std::stable_sort(keyed.begin(), keyed.end(), byName);
    else if (!inOrder)
        std::stable_sort(keyed.begin(), keyed.end(), byId);
    if (foldedNames) {
        foldedNames->clear();
        foldedNames->reserve(qsizetype(keyed.size()));
    }
    // One key was added per person, so the rows line up and each slot of `people` is overwritten.
    // The folded texts are moved out here, so `keyed` must not be read for them afterwards.
    for (size_t i = 0; i < keyed.size(); ++i) {
        people[qsizetype(i)] = keyed[i].person;
        if (foldedNames)
            foldedNames->append(std::move(keyed[i].folded));
    }
    return !inOrder;
}

QStringList PeopleMatching::searchMenuTitles()
{
    return { L("CompareSearchMenuName"), L("CompareSearchMenuTitle"), L("CompareSearchMenuBPlace"),
        L("CompareSearchMenuBYear"), L("CompareSearchMenuDPlace"), L("CompareSearchMenuDYear"),
        L("CompareSearchMenuID") };
}

// A blank text sets neither the number nor the words, and matches() then accepts everyone, for the
// year and number fields too. Otherwise exactly one of the two is set, and that choice steers
// matches().
PeopleSearch::PeopleSearch(Field field, const QString& text)
    : m_field(field)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    switch (field) {
    case Field::BirthYear:
    case Field::DeathYear:
    case Field::Id:
        // Only the first word counts for a number field: "1850 Smith" searches for 1850, and
        // "Smith" searches for 0.
        m_number = std::make_shared<const int>(leadingInteger(words.first()));
        return;
    default:
        break;
    }
    m_words = std::make_shared<const QStringList>(TextMatch::searchWords(text));
}

QString PeopleSearch::fieldText(Field field, const FTPerson* p)
{
    switch (field) {
    case Field::Name:
        return p->name();
    case Field::Title:
        return p->title();
    case Field::BirthPlace:
        return p->birth() ? p->birth()->place() : QString();
    case Field::DeathPlace:
        return p->death() ? p->death()->place() : QString();
    default:
        return {};
    }
}

// Expects a text already put through fold(). The texts sortPeople() hands back in `foldedNames`
// are folded the same way, so a name search over a sorted list can use them without folding each
// name again.
bool PeopleSearch::matchesFolded(const QString& folded) const
{
    return !m_words || TextMatch::foldedBeginsWords(folded, *m_words);
}

QString PeopleSearch::fold(const QString& text)
{
    return TextMatch::fold(text);
}

// A person without the event in question gives kNoNumber, as does a field that holds text.
int PeopleSearch::fieldNumber(Field field, const FTPerson* p)
{
    switch (field) {
    case Field::BirthYear:
        return p->birth() ? p->birth()->year() : kNoNumber;
    case Field::DeathYear:
        return p->death() ? p->death()->year() : kNoNumber;
    case Field::Id:
        return p->numericId();
    default:
        return kNoNumber;
    }
}

bool PeopleSearch::matches(const FTPerson* p) const
{
    if (m_number)
        return matchesNumber(fieldNumber(m_field, p));
    return matchesFolded(fold(fieldText(m_field, p)));
}

// Scans the whole list for one person. Mode 1 answers the first row with the same number, mode 0
// the namesakes as takeSameNamed() narrows them, and any other mode nothing. MatchIndex gives the
// same answers for many lookups in one list, so a change to the rule here has to be made there
// too.
QList<int> PeopleMatching::findMatchForPerson(const FTPerson* person, const QList<FTPerson*>& arranged, int matchMode)
{
    QList<int> rows;
    if (!person)
        return rows;
    if (matchMode == 1) {
        for (qsizetype i = 0; i < arranged.size(); ++i)
            if (arranged[i]->numericId() == person->numericId())
                return { int(i) };
        return rows;
    }
    if (matchMode != 0)
        return rows;
    const QString name = TextMatch::foldName(person->name());
    for (qsizetype i = 0; i < arranged.size(); ++i)
        if (sameName(name, arranged[i]) && takeSameNamed(rows, int(i), arranged[i], person))
            break;
    return rows;
}

// Only the table of the chosen mode is filled. Rows are added in ascending order, so a lookup
// meets namesakes in the order a full scan would, which matters because takeSameNamed() depends on
// it. The row numbers are those at construction: sorting the list later calls for a new index.
PeopleMatching::MatchIndex::MatchIndex(const QList<FTPerson*>& arranged, int matchMode)
    : m_arranged(arranged)
    , m_mode(matchMode)
{
    for (qsizetype i = 0; i < arranged.size(); ++i) {
        const FTPerson* p = arranged[i];
        if (matchMode == 0)
            m_rowsByName[TextMatch::foldName(p->name())].append(int(i));
        else if (matchMode == 1 && !m_firstRowById.contains(p->numericId())) // the first row of an id is its match
            m_firstRowById.insert(p->numericId(), int(i));
    }
}

QList<int> PeopleMatching::MatchIndex::findMatchForPerson(const FTPerson* person) const
{
    QList<int> rows;
    if (!person)
        return rows;
    if (m_mode == 1) {
        const auto it = m_firstRowById.constFind(person->numericId());
        if (it != m_firstRowById.constEnd())
            rows.append(it.value());
        return rows;
    }
    if (m_mode != 0)
        return rows;
    const auto it = m_rowsByName.constFind(TextMatch::foldName(person->name()));
    if (it == m_rowsByName.constEnd())
        return rows;
    for (const int row : it.value())
        if (takeSameNamed(rows, row, m_arranged[row], person))
            break;
    return rows;
}

QString PeopleMatching::countText(qsizetype i, qsizetype count)
{
    return QStringLiteral("%1 %2 %3").arg(i).arg(L("ConjunctiveOf")).arg(count);
}

// Answers the people of `source`, in their order, who have no identical counterpart in `target`;
// neither list is changed. Sharing a name or number is not enough to be left out: the comparison
// with at least one matched row must count 0. Someone with no matched row is kept, so a mode other
// than 0 or 1 keeps everyone.
QList<FTPerson*> PeopleMatching::removeMatchedRecords(
    const QList<FTPerson*>& source, const QList<FTPerson*>& target, int matchMode, ModelProgress* progress)
{
    // One index for the pass: looking each person up in the whole list would take 100,000 scans of 100,000 people.
    const MatchIndex index(target, matchMode);
    QList<FTPerson*> kept;
    ModelProgress::Steps steps(progress, source.size(), 2);
    if (progress)
        progress->setPercent(0);
    for (qsizetype i = 0; i < source.size(); ++i) {
        const FTPerson* person = source[i];
        const QList<int> rows = index.findMatchForPerson(person);
        const bool identical = std::any_of(rows.begin(), rows.end(),
            [&](int row) { return PersonComparison::compare(person, target[row]).count == 0; });
        if (!identical)
            kept << source[i];
        // The text is renewed only for every tenth person, starting with 0, while the progress
        // steps advance for each one.
        if (progress && i % 10 == 0)
            progress->setStatus(countText(i, source.size()));
        steps.at(i);
    }
    return kept;
}
