/*
 * Finds people by a typed text in the field that the search menu names, and keeps the result as
 * the rows of a list. The menu's choice lives in the user defaults as a localized title, which is
 * turned back into a Kind for each search. findPerson() runs the search and stores the primary
 * keys of the people found; cells, sorting and people() look the persons up again by key. A key of
 * 0 marks a row that shows a message instead of a person, and it stands first when some of the
 * database could not be read.
 */
#include "shell/FindPersonSearch.h"

#include "model/ResultReads.h"

#include "shell/SystemFlags.h"
#include "shell/UtilsFunctions.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/PlaceParts.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {
const QString kCurrentSearchMenuOption = QStringLiteral("currentSearchMenuOption");
const QString kIncludeTitlesInSearch = QStringLiteral("includeTitlesInSearch");

// The position in this table is the Kind's value, since kindKey() and kindTitle() index it with
// the kind. The entries must therefore stay in the order of the enum, and a new kind needs its
// entry at the matching place.
const char* const kKindKeys[FindPersonSearch::kKindCount] = {
    "TbSearchNames",
    "TbSearchNamesTitles",
    "TbSearchNotes",
    "TbSearchComments",
    "TbSearchBirthPlace",
    "TbSearchDeathPlace",
    "TbSearchBirthYear",
    "TbSearchDeathYear",
    "TbSearchCauseOfDeath",
    "TbSearchMarriageYear",
    "TbSearchMarriageNotes",
    "TbSearchPersonalEventNotes",
    "TbSearchNumericId",
    "TbSearchReferenceNo",
    "TbSearchUnconnectedPeople",
};

// A value of a person as the text the search reads. A year of 0 is no year: an undated birth must not be found
// by a typed 0, nor show a year in the list.
QString searchText(const FTPerson* person, const QString& keyPath)
{
    const QVariant value = person->valueForKeyPath(keyPath);
    if (keyPath.endsWith(QLatin1String(".year")) && value.toInt() == 0)
        return {};
    return TextMatch::textOf(value);
}

void sortByName(QList<FTPerson*>& people)
{
    TextMatch::sortByName(people, [](const FTPerson* p) { return p->name(); });
}

// The people once each, in the order first met; missing ones are skipped.
void addOnce(QList<FTPerson*>& people, QSet<const FTPerson*>& seen, FTPerson* person)
{
    if (person && !seen.contains(person)) {
        seen.insert(person);
        people << person;
    }
}

FTPerson* personOwner(const FTEvent* event)
{
    // The owner may be a person or a couple. The entity is checked first because static_cast does
    // not check it.
    FTManagedObject* owner = event->owner();
    return owner && owner->isKindOfEntity(QString::fromLatin1(FTPerson::kEntityName)) ? static_cast<FTPerson*>(owner)
                                                                                      : nullptr;
}

FTSpouseRel* coupleOwner(const FTEvent* event)
{
    FTManagedObject* owner = event->owner();
    return owner && owner->isKindOfEntity(QString::fromLatin1(FTSpouseRel::kEntityName))
        ? static_cast<FTSpouseRel*>(owner)
        : nullptr;
}

// The owners of the events that match, once each in the order met.
QList<FTPerson*> ownersOfEvents(const FTMoc* moc, const std::function<bool(const FTEvent*)>& matches)
{
    QList<FTPerson*> people;
    QSet<const FTPerson*> seen;
    ReleasingWalk walk(*moc);
    const QList<FTEvent*> events = moc->fetch<FTEvent>([&](const FTEvent* e) {
        walk.releasePoint();
        return matches(e);
    });
    // A person with several matching events, such as a birth note and another event's note, is
    // listed once, at the place of the first.
    for (const FTEvent* event : events)
        addOnce(people, seen, personOwner(event));
    return people;
}

// Both partners of each couple whose event matches, once each in the order met.
QList<FTPerson*> partnersOfCouplesWithEvents(const FTMoc* moc, const std::function<bool(const FTEvent*)>& matches)
{
    QList<FTPerson*> people;
    QSet<const FTPerson*> seen;
    ReleasingWalk walk(*moc);
    const QList<FTEvent*> events = moc->fetch<FTEvent>([&](const FTEvent* e) {
        walk.releasePoint();
        return matches(e);
    });
    // One matching event brings in the whole couple. Someone with two matching marriages appears
    // once, while each of the partners is listed.
    for (const FTEvent* event : events)
        if (const FTSpouseRel* couple = coupleOwner(event))
            for (FTPerson* partner : couple->partners())
                addOnce(people, seen, partner);
    return people;
}

int birthYearOf(const FTPerson* person)
{
    // 0 stands for no birth event as well as for a birth without a year. cellValue() shows it as
    // an empty cell, and sorting puts it before the real years.
    const FTEvent* birth = person->birth();
    return birth ? birth->year() : 0;
}

QString birthPlaceOf(const FTPerson* person)
{
    return PlaceParts::shownOf(person->birth());
}
}

// ---- Kinds and the current option ------------------------------------------------------------------------------

QString FindPersonSearch::kindKey(Kind kind)
{
    return kind >= 0 && kind < kKindCount ? QString::fromLatin1(kKindKeys[kind]) : QString();
}

QString FindPersonSearch::kindTitle(Kind kind)
{
    return kind >= 0 && kind < kKindCount ? LocalizedString(kKindKeys[kind]) : QString();
}

FindPersonSearch::Kind FindPersonSearch::kindForTitle(const QString& title)
{
    // The comparison is with titles in the present language. A title that matches none gives
    // NoKind, for which searchFor() finds nobody.
    for (int k = 0; k < kKindCount; ++k)
        if (title == kindTitle(Kind(k)))
            return Kind(k);
    return NoKind;
}

QString FindPersonSearch::columnIdentifier(Column column)
{
    switch (column) {
    case IdColumn:
        return QStringLiteral("ID");
    case NameColumn:
        return QStringLiteral("name");
    case BirthYearColumn:
        return QStringLiteral("birthYear");
    case WhateverColumn:
        return QStringLiteral("whatever");
    }
    return {};
}

QString FindPersonSearch::currentSearchMenuOption()
{
    UserDefaults& defaults = UserDefaults::standard();
    // On first use the choice is written to the defaults as well as returned, so later calls read
    // the same stored title.
    if (!defaults.contains(kCurrentSearchMenuOption))
        defaults.setString(kCurrentSearchMenuOption, LocalizedString("TbSearchNamesTitles"));
    return defaults.stringForKey(kCurrentSearchMenuOption);
}

void FindPersonSearch::setCurrentSearchMenuOption(const QString& title)
{
    UserDefaults::standard().setString(kCurrentSearchMenuOption, title);
}

FindPersonSearch::Kind FindPersonSearch::currentKind()
{
    return kindForTitle(currentSearchMenuOption());
}

QString FindPersonSearch::findInLabel()
{
    return QStringLiteral("%1 %2").arg(LocalizedString("FindIn"), currentSearchMenuOption());
}

QString FindPersonSearch::foundInTitle()
{
    return QStringLiteral("%1 %2").arg(LocalizedString("FoundIn"), currentSearchMenuOption());
}

QString FindPersonSearch::foundPeopleSaid()
{
    return LocalizedString("FoundPeopleSaid").arg(currentSearchMenuOption());
}

// ---- Searching -------------------------------------------------------------------------------------------------

FindPersonSearch::FindPersonSearch(FTMoc* moc)
    : m_moc(moc)
{
}

void FindPersonSearch::setMoc(FTMoc* moc)
{
    m_moc = moc;
    // The keys belong to the database that was set before, and in another one the same numbers
    // could mean other people.
    m_keys.clear();
    m_message.clear();
    m_incomplete = false;
    m_sortColumn = -1;
}

bool FindPersonSearch::findPerson(const QString& text)
{
    const Kind kind = currentKind();
    // Set up before the search and asked after it, so that it can tell whether the search's reads
    // were whole.
    const ResultReads reads(m_moc);
    // setRows() clears the message and the incomplete mark, so both can be set only after it.
    setRows(m_moc ? searchFor(text, kind) : QList<FTPerson*>());
    if (!reads.whole()) {
        // Nobody found, or some, is not the answer when part of the database could not be read.
        m_incomplete = true;
        m_message = reads.note();
        // The note goes above the people who were found, who stay in the list as a partial result.
        m_keys.prepend(0);
    } else if (m_keys.isEmpty()) {
        // This search takes no text, so its message does not quote one.
        if (kind == UnconnectedPeople)
            m_message = LocalizedString("NoUnconnectedPeople");
        else
            m_message = QStringList { LocalizedString("NegatingNo"), currentSearchMenuOption(),
                LocalizedString("foundFor"), QStringLiteral("\"%1\"").arg(text) }
                            .join(QLatin1Char(' '));
        m_keys << 0;
    }
    // True tells the caller that a blank text led to a very long list. That can happen because the
    // search for unconnected people ignores the text, and searchByKey() lets everybody through
    // when the text holds no words. TrimString() needs a string it may change, hence the copy.
    QString trimmed = text;
    return TrimString(&trimmed).isEmpty() && rowCount() > kLargeResultCount;
}

QList<FTPerson*> FindPersonSearch::searchFor(const QString& text, Kind kind) const
{
    if (!m_moc)
        return {};
    // Comes before the test for an empty text, because this kind needs none.
    if (kind == UnconnectedPeople)
        return searchForUnconnectedPeople();
    if (text.isEmpty())
        return {};
    switch (kind) {
    case BirthPlace:
    case DeathPlace:
        return searchForBirthAndDeathPlace(text, kind == DeathPlace);
    case MarriageYear:
        return searchMarriagesForYear(text);
    case MarriageNotes:
        return searchMarriageNotesFor(text);
    case PersonalEventNotes:
        return searchPersonalEventNotesFor(text);
    case Names:
    case NamesTitles: {
        // Names and NamesTitles make the same call below, and this default is the only thing here
        // that tells them apart, so it has to be set before the call.
        UserDefaults::standard().setBool(kIncludeTitlesInSearch, kind == NamesTitles);
        QList<FTPerson*> people;
        for (ManagedObject* o : m_moc->findObjectName(text, QString::fromLatin1(FTPerson::kEntityName)))
            people << static_cast<FTPerson*>(o);
        return people;
    }
    case NumericId: {
        QList<FTPerson*> people = searchByKey(QStringLiteral("numericId"), text);
        // Ordered as numbers, so 9 comes before 10, which an order by text would reverse.
        std::stable_sort(people.begin(), people.end(),
            [](const FTPerson* a, const FTPerson* b) { return a->numericId() < b->numericId(); });
        return people;
    }
    case Notes:
    case Comments:
    case CauseOfDeath:
    case ReferenceNo:
    case BirthYear:
    case DeathYear: {
        // The key path of each kind that is searched through a plain value of the person. A kind
        // added to the cases above needs an entry here as well, or it would be searched with an
        // empty path. The two year paths end in ".year", which searchText() relies on to hide a
        // year of 0.
        static const QHash<int, QString> keys {
            { Notes, QStringLiteral("notes") },
            { Comments, QStringLiteral("comments") },
            { CauseOfDeath, QStringLiteral("causeOfDeath") },
            { ReferenceNo, QStringLiteral("userId") },
            { BirthYear, QStringLiteral("birth.year") },
            { DeathYear, QStringLiteral("death.year") },
        };
        QList<FTPerson*> people = searchByKey(keys.value(kind), text);
        sortByName(people);
        return people;
    }
    default:
        return {};
    }
}

QList<FTPerson*> FindPersonSearch::searchByKey(const QString& keyPath, const QString& text) const
{
    if (!m_moc)
        return {};
    const QStringList words = TextMatch::searchWords(text);
    ReleasingWalk walk(*m_moc);
    return m_moc->fetch<FTPerson>([&](const FTPerson* p) {
        walk.releasePoint();
        // A text without words, such as a few blanks, matches everybody.
        return words.isEmpty() || TextMatch::beginsWords(searchText(p, keyPath), words);
    });
}

QList<FTPerson*> FindPersonSearch::searchForBirthAndDeathPlace(const QString& text, bool deathPlace) const
{
    if (!m_moc || text.isEmpty())
        return {};
    const QStringList words = TextMatch::searchWords(text);
    const int type = deathPlace ? FTEvent::DeathEvent : FTEvent::BirthEvent;
    // The search goes through the events and then to their owners. The type is tested first, so
    // the place is compared only for events of the wanted type.
    QList<FTPerson*> people = ownersOfEvents(m_moc, [&](const FTEvent* e) {
        return e->type() == type && TextMatch::beginsWords(e->place(), words);
    });
    sortByName(people);
    return people;
}

QList<FTPerson*> FindPersonSearch::searchMarriagesForYear(const QString& text) const
{
    if (!m_moc)
        return {};
    QString year = text;
    TrimString(&year);
    return partnersOfCouplesWithEvents(m_moc, [&](const FTEvent* e) {
        // The year is compared as text from its beginning: "185" finds 1850 to 1859. An event
        // without a year is compared as an empty text, so a typed 0 does not find it.
        return e->type() == FTEvent::MarriageEvent
            && TextMatch::beginsWith(e->year() ? QString::number(e->year()) : QString(), year);
    });
}

QList<FTPerson*> FindPersonSearch::searchMarriageNotesFor(const QString& text) const
{
    if (!m_moc)
        return {};
    const QStringList words = TextMatch::searchWords(text);
    // The partners stay in the order in which their events were met; unlike the place searches,
    // this one does not sort them by name.
    return partnersOfCouplesWithEvents(m_moc, [&](const FTEvent* e) {
        return e->type() == FTEvent::MarriageEvent && TextMatch::beginsWords(e->notes(), words);
    });
}

QList<FTPerson*> FindPersonSearch::searchPersonalEventNotesFor(const QString& text) const
{
    if (!m_moc)
        return {};
    const QStringList words = TextMatch::searchWords(text);
    return ownersOfEvents(m_moc, [&](const FTEvent* e) {
        const int type = e->type();
        // The type test keeps out other kinds of event, and ownersOfEvents() then skips an event
        // whose owner is not a person.
        return (type == FTEvent::BirthEvent || type == FTEvent::DeathEvent || type == FTEvent::OtherPersonalEvent)
            && TextMatch::beginsWords(e->notes(), words);
    });
}

QList<FTPerson*> FindPersonSearch::searchForUnconnectedPeople() const
{
    if (!m_moc)
        return {};
    ReleasingWalk walk(*m_moc);
    return m_moc->fetch<FTPerson>([&walk](const FTPerson* p) {
        walk.releasePoint();
        return p->isUnconnected();
    });
}

// ---- Rows ------------------------------------------------------------------------------------------------------

void FindPersonSearch::setRows(const QList<FTPerson*>& people)
{
    // A new result starts without message, incomplete mark or sort column. The rows hold primary
    // keys and not pointers, so a row does not depend on a person object staying in memory.
    m_keys.clear();
    m_message.clear();
    m_incomplete = false;
    m_sortColumn = -1;
    m_sortAscending = true;
    m_needsValidating = false;
    for (const FTPerson* p : people)
        m_keys << p->primaryKey();
}

FTPerson* FindPersonSearch::personAt(int row) const
{
    // A null answer covers a row out of range and a message row, whose key is 0. A key that the
    // database no longer finds is treated the same way by the callers, which test the pointer.
    if (!m_moc || row < 0 || row >= m_keys.size() || m_keys.at(row) <= 0)
        return nullptr;
    return static_cast<FTPerson*>(
        m_moc->objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), m_keys.at(row)));
}

QList<FTPerson*> FindPersonSearch::people() const
{
    QList<FTPerson*> out;
    // Message rows and people who can no longer be found are skipped, so the result may be shorter
    // than the list and its positions need not match the row numbers.
    for (int row = 0; row < m_keys.size(); ++row)
        if (FTPerson* p = personAt(row))
            out << p;
    return out;
}

// The addition to the name that shows why the person was found. It begins with its own separator
// and is empty when there is nothing to add, so cellValue() can append it as it stands.
QString FindPersonSearch::nameDetail(const FTPerson* person, Kind kind) const
{
    auto birthOrDeathPlace = [&](const FTEvent* event, const char* word) {
        const QString place = PlaceParts::shownOf(event);
        return place.isEmpty() ? QString() : QStringLiteral(", %1 %2").arg(LocalizedString(word), place);
    };
    switch (kind) {
    case ReferenceNo:
        return person->userId().isEmpty() ? QString()
                                          : QStringLiteral(", %1 = %2").arg(LocalizedString("RefNo"), person->userId());
    case BirthPlace:
        return birthOrDeathPlace(person->birth(), "born");
    case DeathPlace:
        return birthOrDeathPlace(person->death(), "died");
    case CauseOfDeath:
        return person->causeOfDeath().isEmpty() ? QString() : QStringLiteral(", %1").arg(person->causeOfDeath());
    case NamesTitles:
        return person->title().isEmpty() ? QString() : QStringLiteral(", %1").arg(person->title());
    case Names: {
        QString spouses;
        for (const FTPerson* spouse : person->spouses())
            spouses += QStringLiteral(" + %1").arg(BidiText::shownName(spouse->firstName()));
        return spouses;
    }
    default:
        return {};
    }
}

QVariant FindPersonSearch::cellValue(int row, Column column) const
{
    if (row < 0 || row >= m_keys.size())
        return {};
    // The message appears in each column but the ID, which stays empty.
    if (m_keys.at(row) <= 0)
        return column == IdColumn ? QVariant() : QVariant(m_message);
    const FTPerson* person = personAt(row);
    if (!person)
        return {};
    switch (column) {
    case IdColumn:
        return person->numericId();
    case NameColumn:
        // The detail follows the menu option as it stands when the cell is read, through
        // currentKind().
        return BidiText::shownNameWithYears(person) + nameDetail(person, currentKind());
    case BirthYearColumn:
        if (const int year = birthYearOf(person))
            return year;
        return {};
    case WhateverColumn:
        return birthPlaceOf(person);
    }
    return {};
}

void FindPersonSearch::sortByColumn(Column column)
{
    // A list that holds only a message has nothing to sort, and rebuilding the keys below would
    // lose it. An incomplete result does hold people to sort, so it goes on and gets its note back
    // afterwards.
    if (hasMessageRow() && !m_incomplete)
        return;
    QList<FTPerson*> people = this->people();
    bool ascending = true;
    switch (column) {
    case IdColumn:
        // Only the ID column changes direction: the first sort is ascending, a second in a row
        // descending, a third ascending again. After a sort by another column it starts with
        // ascending. The other columns are ascending each time.
        ascending = !(m_sortColumn == IdColumn && m_sortAscending);
        std::stable_sort(people.begin(), people.end(), [ascending](const FTPerson* a, const FTPerson* b) {
            return ascending ? a->numericId() < b->numericId() : a->numericId() > b->numericId();
        });
        break;
    case NameColumn: {
        // The list shows names with their years: people of one name come in the order of their years.
        TextMatch::sortByName(
            people, [](const FTPerson* p) { return gVovadid ? p->nameWithBirthAndDeathYears() : p->name(); });
        break;
    }
    case BirthYearColumn:
        // People without a birth year count as 0 and come first. The sort is stable, so people of
        // the same year keep the order they had before.
        std::stable_sort(people.begin(), people.end(),
            [](const FTPerson* a, const FTPerson* b) { return birthYearOf(a) < birthYearOf(b); });
        break;
    case WhateverColumn:
        TextMatch::sortByName(people, [](const FTPerson* p) { return birthPlaceOf(p); });
        break;
    }
    // The keys are rebuilt from the sorted people, so rows whose person could not be found are
    // gone after a sort.
    m_keys.clear();
    if (m_incomplete)
        m_keys << 0; // the note stays above the rows
    for (const FTPerson* p : people)
        m_keys << p->primaryKey();
    m_sortColumn = column;
    m_sortAscending = ascending;
}

void FindPersonSearch::removePerson(const FTPerson* person)
{
    // The key is read from the person, so this has to be called while the object still exists.
    if (person)
        m_keys.removeAll(person->primaryKey());
}

void FindPersonSearch::validate()
{
    if (!m_needsValidating)
        return;
    // The index moves on only when the row stays, because removeAt() brings the next row to the
    // same position. With keys 0, 5, 7 and person 5 gone, the message row stays, 5 is removed, and
    // 7 is then tested at row 1.
    for (int row = 0; row < m_keys.size();) {
        if (m_keys.at(row) <= 0 || personAt(row))
            ++row;
        else
            m_keys.removeAt(row);
    }
    m_needsValidating = false;
}
