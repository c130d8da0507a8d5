/*
 * Prepares what the GEDCOM records are written from: a unique number for each record, the people
 * the options let through, and the families made from couples and parent-child links. prepare()
 * has to run first; the number, family and placeholder lookups read the tables it fills. Facts
 * about people and links are kept in vectors indexed by primary key, so that they are worked out
 * once. Families are built in two passes, couples first and then single parents for the links left
 * over. Note texts met while a record is being written are queued and written out later as records
 * of their own.
 */
#include "gedcom/ExportToGedcomRun.h"

#include "gedcom/GedcomWriter.h"

#include "model/BidiText.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/MadeUpPartner.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace {

// Known tells a person already judged from a new entry, which is 0. Somebody long dead is stored
// as 1, a living person as 3, a recently dead one as 5.
enum StatusBits : quint8 { Known = 1, Living = 2, RecentlyDead = 4 };

template <class T> QList<T*> allInKeyOrder(FTMoc* moc)
{
    // The order matters to the callers: of two records with the same number the one with the lower
    // key keeps it, and numberAllObjects() takes the last person's key as the highest.
    return moc->fetch<T>({}, [](const T* a, const T* b) { return a->primaryKey() < b->primaryKey(); });
}

// Keeps each number unless it is missing or an earlier one (an older record's) is the same: answers the indexes
// of those that get numbers above the highest, for this file only, and the highest kept.
std::vector<size_t> renumbered(const std::vector<qint64>& numbers, qint64* highest)
{
    QSet<qint64> seen;
    seen.reserve(qsizetype(numbers.size()));
    std::vector<size_t> out;
    *highest = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const qint64 id = numbers[i];
        // Zero and negative numbers count as missing. For 5, 0, 5, 7 this answers the indexes 1
        // and 2, with 7 as the highest.
        if (id <= 0 || seen.contains(id)) {
            out.push_back(i);
            continue;
        }
        seen.insert(id);
        *highest = qMax(*highest, id);
    }
    return out;
}

// Answers each record's number as written, each record read once.
template <class T>
std::vector<qint64> uniqueNumbers(const QList<T*>& records, QHash<const FTManagedObject*, qint64>& overrides,
                                  qint64* highest, ReleasingWalk& walk)
{
    std::vector<qint64> numbers;
    numbers.reserve(size_t(records.size()));
    for (const T* r : records) {
        numbers.push_back(r->numericId());
        walk.releasePoint();
    }
    qint64 max = 0;
    // New numbers are given only after all the old ones are known, as one given earlier could meet
    // the stored number of a later record. 5, 0, 5, 7 becomes 5, 8, 9, 7, and only the two changed
    // records get an override.
    for (const size_t i : renumbered(numbers, &max)) {
        numbers[i] = ++max;
        overrides.insert(records[qsizetype(i)], max);
    }
    // This counts the numbers just given too, so a caller can go on numbering above it.
    if (highest)
        *highest = max;
    return numbers;
}

double secondsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

} // namespace

ExportToGedcomRun::ExportToGedcomRun(FTMoc* moc, GedcomWriter& writer, const GedcomExportOptions& options,
                                     bool selective, const QSet<FTPerson*>& people, const QDateTime& now)
    : m_moc(moc), m_walk(*moc, ReleasingWalk::Keeps::Nothing), w(writer), m_options(options), m_selective(selective), m_people(people), m_now(now)
{
}

ExportToGedcomRun::~ExportToGedcomRun() = default;

void ExportToGedcomRun::setProgress(int percent)
{
    // The same percentage twice in a row is reported once.
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    if (progress)
        progress(percent);
}

// ---- People --------------------------------------------------------------------------------------------------

bool ExportToGedcomRun::isLiving(const FTPerson* p)
{
    quint8& s = m_status[p];
    // As of the export's own moment, like everything else in the file.
    const int thisYear = m_now.date().year();
    // Both answers are worked out together and kept, so each person is judged once in a run and
    // cannot change status between two records.
    if (!(s & Known))
        s = Known | (p->isLiving(thisYear) ? Living : 0)
            | (p->isRecentlyDead(m_options.recentlyDeadYears, thisYear) ? RecentlyDead : 0);
    return s & Living;
}

bool ExportToGedcomRun::isRecentlyDead(const FTPerson* p)
{
    // Called for what it stores, not for its answer: it fills the status read on the next line.
    isLiving(p);
    return m_status.value(p) & RecentlyDead;
}

bool ExportToGedcomRun::passes(const FTPerson* p)
{
    if (!p)
        return false;
    // The privacy options come before the chosen set, so choosing a living person does not bring
    // them in when living people are left out. With both groups included, no status needs working
    // out here.
    if (!m_options.includeLivingPeople && isLiving(p))
        return false;
    if (!m_options.includeRecentlyDead && isRecentlyDead(p))
        return false;
    // The cast is only for the lookup, as the set holds non-const pointers.
    return !m_selective || m_people.contains(const_cast<FTPerson*>(p));
}

bool ExportToGedcomRun::isDepersonalized(const FTPerson* p)
{
    if (!p)
        return false;
    // Applies only to people the options let in; for a group that is left out altogether, passes()
    // has already refused the person.
    if (m_options.includeLivingPeople && m_options.depersonalizeLivingPeople && isLiving(p))
        return true;
    return m_options.includeRecentlyDead && m_options.depersonalizeRecentlyDead && isRecentlyDead(p);
}

// ---- Numbers -------------------------------------------------------------------------------------------------

void ExportToGedcomRun::numberAllObjects()
{
    QElapsedTimer timer;
    timer.start();
    m_everyone = allInKeyOrder<FTPerson>(m_moc);
    const std::vector<qint64> personIds = uniqueNumbers(m_everyone, m_idOverrides, nullptr, m_walk);
    // The list is in key order, so the last key is the highest and the table can be indexed by key
    // directly: keys 1, 2 and 9 make ten entries. This also wipes the placeholder marks, which are
    // set later by createFamilyRecords().
    m_personFacts.assign(m_everyone.isEmpty() ? 0 : size_t(m_everyone.last()->primaryKey()) + 1, PersonFacts());
    for (qsizetype i = 0; i < m_everyone.size(); ++i)
        m_personFacts[size_t(m_everyone[i]->primaryKey())].id = personIds[size_t(i)];
    // Events are the most numerous records, and only their numbers are needed now: they are not read for them.
    const QString event = QString::fromLatin1(FTEvent::kEntityName);
    const auto stored = m_moc->storedIntegers(event, QStringLiteral("numericId"));
    std::vector<qint64> numbers;
    numbers.reserve(stored.size());
    for (const auto& [key, number] : stored)
        numbers.push_back(int(number)); // as FTEvent::numericId() reads it
    qint64 highest = 0;
    // Only the events that need another number are looked up as objects.
    for (const size_t i : renumbered(numbers, &highest))
        if (const ManagedObject* o = m_moc->objectWithPrimaryKey(event, stored[i].first))
            m_idOverrides.insert(static_cast<const FTEvent*>(o), ++highest);
    // Only the overrides are wanted here; sourceId() asks the record itself for the rest. Each
    // kind of record is numbered on its own, so a source may have the same number as a person.
    uniqueNumbers(allInKeyOrder<FTSource>(m_moc), m_idOverrides, nullptr, m_walk);
    FTLog(QStringLiteral("%1 seconds to number records").arg(secondsSince(timer), 6, 'f', 1));
}

qint64 ExportToGedcomRun::personId(const FTPerson* p) const
{
    const size_t key = size_t(p->primaryKey());
    // Numbers given by the export are above 0, so an id of 0 marks an entry that was not filled,
    // and the override or the stored number answers instead.
    if (key < m_personFacts.size() && m_personFacts[key].id != 0)
        return m_personFacts[key].id;
    return m_idOverrides.value(p, p->numericId());
}

quint32 ExportToGedcomRun::birthDateOf(const FTPerson* p)
{
    const size_t key = size_t(p->primaryKey());
    if (key >= m_personFacts.size())
        m_personFacts.resize(key + 1);
    PersonFacts& facts = m_personFacts[key];
    // A flag of its own is needed because a birth date of 0 is also the answer for a person
    // without a birth event.
    if (!facts.dated) {
        facts.birthDate = p->birth() ? p->birth()->lDate() : 0;
        facts.dated = true;
    }
    return facts.birthDate;
}

const ExportToGedcomRun::LinkFacts& ExportToGedcomRun::linkFacts(const FTPcRel* link)
{
    const size_t key = size_t(link->primaryKey());
    if (key >= m_linkFacts.size())
        m_linkFacts.resize(key + 1);
    // The reference points into a table that grows above, so a call for a higher key may move it:
    // use it before asking for another link.
    LinkFacts& facts = m_linkFacts[key];
    if (!facts.known) {
        facts.type = link->intPcRelType();
        // Plain means that the link has neither evidence nor notes; notes of blanks alone count as
        // none.
        facts.plain = link->evidenceAsBinaryString().isEmpty() && link->notes().trimmed().isEmpty();
        facts.known = true;
    }
    return facts;
}
bool ExportToGedcomRun::isPlaceholder(const FTPerson* p) const
{
    const size_t key = size_t(p->primaryKey());
    // Answers false for everybody until createFamilyRecords() has marked the made-up partners.
    return key < m_personFacts.size() && m_personFacts[key].placeholder;
}

// This and the two below give final numbers only once the overrides are in place: events and
// sources after numberAllObjects(), couples after the start of createFamilyRecords(). Before that,
// a missing or doubled number comes back as stored.
qint64 ExportToGedcomRun::eventId(const FTEvent* e) const { return m_idOverrides.value(e, e->numericId()); }
qint64 ExportToGedcomRun::sourceId(const FTSource* s) const { return m_idOverrides.value(s, s->numericId()); }
qint64 ExportToGedcomRun::coupleId(const FTSpouseRel* c) const { return m_idOverrides.value(c, c->numericId()); }

// ---- Families ------------------------------------------------------------------------------------------------

FTFamily* ExportToGedcomRun::newFamily(FTPerson* parent, FTPerson* spouse, FTSpouseRel* couple)
{
    // The list owns the families through pointers, so the plain pointers in the two indexes stay
    // good while it grows.
    m_families.push_back(std::make_unique<FTFamily>(parent, spouse, couple));
    FTFamily* family = m_families.back().get();
    if (family->husband)
        m_spouseOfFamilies.add(family->husband, family);
    if (family->wife)
        m_spouseOfFamilies.add(family->wife, family);
    return family;
}

void ExportToGedcomRun::addChild(FTFamily* family, FTPerson* child, const FTPerson* firstParent, FTPcRel* first,
                                 FTPcRel* second)
{
    family->addChild(child, firstParent, first, second);
    m_childOfFamilies.add(child, family);
}

void ExportToGedcomRun::FamiliesByPerson::add(const FTPerson* person, FTFamily* family)
{
    // Only appended here: of() searches by key and finds people reliably only after finish() has
    // sorted the pairs.
    m_pairs.emplace_back(person->primaryKey(), family);
}

void ExportToGedcomRun::FamiliesByPerson::finish(bool once)
{
    // The stable sort keeps one person's families in the order they were made, those of couples
    // before the single-parent one.
    std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!once)
        return;
    // Drops repeats in place, person by person, keeping the first of each: (4,A) (4,B) (4,A) (7,C)
    // becomes (4,A) (4,B) (7,C). The write position never passes the read position, so nothing
    // unread is overwritten.
    auto kept = m_pairs.begin();
    for (auto from = m_pairs.begin(); from != m_pairs.end();) {
        const auto to = std::find_if(from, m_pairs.end(), [from](const auto& p) { return p.first != from->first; });
        const auto start = kept;
        for (auto i = from; i != to; ++i)
            if (std::none_of(start, kept, [i](const auto& p) { return p.second == i->second; }))
                *kept++ = *i;
        from = to;
    }
    m_pairs.erase(kept, m_pairs.end());
}

QList<FTFamily*> ExportToGedcomRun::FamiliesByPerson::of(const FTPerson* person) const
{
    const qint64 key = person->primaryKey();
    // A binary search for the first pair of this person; somebody with no family gets an empty
    // list.
    auto at = std::partition_point(m_pairs.begin(), m_pairs.end(), [key](const auto& p) { return p.first < key; });
    QList<FTFamily*> families;
    for (; at != m_pairs.end() && at->first == key; ++at)
        families.append(at->second);
    return families;
}

void ExportToGedcomRun::createFamilyRecords()
{
    QElapsedTimer timer;
    timer.start();
    // The indexes point at the families owned here, so all three are emptied together.
    m_families.clear();
    m_spouseOfFamilies.clear();
    m_childOfFamilies.clear();

    // Every parent-child link once, in key order, with its parent and child: the couples below find the children
    // of each partner here, sorted by parent, rather than reading every partner's links from the file.
    struct Link {
        FTPcRel* link;
        FTPerson* parent;
        FTPerson* child;
    };
    std::vector<Link> links;
    for (FTPcRel* link : allInKeyOrder<FTPcRel>(m_moc)) {
        m_walk.releasePoint();
        links.push_back({ link, link->parent(), link->child() });
        linkFacts(link);
    }
    // Positions are sorted instead of the links themselves: the links must stay in key order for
    // the second pass, and taken uses the same positions.
    std::vector<quint32> byParent(links.size());
    for (size_t i = 0; i < links.size(); ++i)
        byParent[i] = quint32(i);
    const auto parentOf = [&](quint32 i) { return links[i].parent; };
    // std::less gives unrelated pointers a consistent order, which the plain operator does not
    // promise. linksOf() has to search with the same order.
    std::stable_sort(byParent.begin(), byParent.end(),
                     [&](quint32 a, quint32 b) { return std::less<const FTPerson*>()(parentOf(a), parentOf(b)); });
    // Answers the stretch of byParent that belongs to one parent, end excluded. With links sorted
    // by parents A, A, B, C, asking for B gives positions 2 up to 3; a parent without links gets
    // an empty stretch.
    const auto linksOf = [&](const FTPerson* parent) {
        const std::less<const FTPerson*> less;
        const auto from = std::partition_point(byParent.begin(), byParent.end(),
                                               [&](quint32 i) { return less(parentOf(i), parent); });
        const auto to
            = std::partition_point(from, byParent.end(), [&](quint32 i) { return !less(parent, parentOf(i)); });
        return std::pair(from, to);
    };

    // Couples: one family each, with the children both partners share.
    const QList<FTSpouseRel*> couples = allInKeyOrder<FTSpouseRel>(m_moc);
    qint64 highestCoupleId = 0;
    uniqueNumbers(couples, m_idOverrides, &highestCoupleId, m_walk);
    // Marks links, not children: a child of the couple A and B who is also linked to C, with C in
    // no couple with either, has the link to C left over and appears in C's single-parent family
    // too.
    std::vector<bool> taken(links.size());
    double shown = 0;
    int passed = 0;
    for (FTSpouseRel* couple : couples) {
        m_walk.releasePoint();
        const QList<FTPerson*> partners = couple->partners();
        if (partners.isEmpty())
            continue;
        FTPerson* p1 = partners.value(0);
        FTPerson* p2 = partners.value(1);
        // One partner left out drops the whole couple. Its links stay untaken, so the second pass
        // puts the children under the other partner, if that one passes.
        if (!passes(p1) || (p2 && !passes(p2)))
            continue;
        FTFamily* family = newFamily(p1, p2, couple);
        family->numericId = coupleId(couple);
        if (p2) {
            // A partner the import made up that the user gave nothing is not written: the import makes it again
            // from the family record. Both made up: the family is written with its children alone.
            for (const FTPerson* who : { p1, p2 }) {
                if (!MadeUpPartner::untouched(who))
                    continue;
                const size_t key = size_t(who->primaryKey());
                if (key >= m_personFacts.size())
                    m_personFacts.resize(key + 1);
                m_personFacts[key].placeholder = true;
            }
        }
        family->marriageDate = couple->marriage() ? couple->marriage()->lDate() : 0;
        if (p2) {
            const auto [secondFrom, secondTo] = linksOf(p2);
            // Only a child linked to both partners belongs to the couple. If p1 has X and Y, and
            // p2 has Y and Z, the family gets Y, while X and Z are left for other couples or the
            // second pass.
            for (auto [i, end] = linksOf(p1); i != end; ++i) {
                FTPerson* child = links[*i].child;
                if (!child || !passes(child))
                    continue;
                for (auto j = secondFrom; j != secondTo; ++j) {
                    if (links[*j].child != child)
                        continue;
                    addChild(family, child, p1, links[*i].link, links[*j].link);
                    taken[*i] = true;
                    taken[*j] = true;
                }
            }
        }
        ++passed;
        const double fraction = double(passed) / couples.size();
        // Reports only after more than a fifth of the couples since the last report, and within
        // the first half of the scale: four couples, all written, give 12, 25, 37 and 50. Skipped
        // couples are not counted, so it may end below 50.
        if (fraction - shown > 0.2) {
            shown = fraction;
            setProgress(int(50 * fraction));
        }
    }
    FTLog(QStringLiteral("%1 seconds to process spouseRels").arg(secondsSince(timer), 6, 'f', 1));

    // Single parents: one family for each parent, holding all of that parent's children that no couple took,
    // numbered above every couple so that no two families share a number.
    qint64 nextId = highestCoupleId;
    QHash<const FTPerson*, FTFamily*> singleParentFamilies;
    for (size_t i = 0; i < links.size(); ++i) {
        m_walk.releasePoint();
        if (taken[i])
            continue;
        const auto [link, parent, child] = links[i];
        if (!parent || !child)
            continue;
        const int type = linkFacts(link).type;
        if (!LinkKinds::isKind(type)) {
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("Unrecognised PCREL Type = %1 between %2 and %3")
                    .arg(type)
                    .arg(BidiText::shownNameWithYears(parent), BidiText::shownNameWithYears(child)));
            continue;
        }
        if (!passes(parent) || !passes(child))
            continue;
        // The lookup makes a null entry for a new parent, and the reference lets the new family be
        // stored in it. newFamily() does not touch this table, so the reference stays good.
        FTFamily*& family = singleParentFamilies[parent];
        if (!family) {
            family = newFamily(parent, nullptr, nullptr);
            // With 12 as the highest couple number, the first single-parent family gets 13.
            family->numericId = ++nextId;
        }
        addChild(family, child, parent, link, nullptr);
    }
    // Both indexes are sorted after the last family and child are added. Children need the removal
    // of repeats, because doubled links can add the same child to one family more than once.
    m_spouseOfFamilies.finish(false);
    m_childOfFamilies.finish(true);
    FTLog(QStringLiteral("%1 seconds to create Family records (incl. time for spouseRels)")
              .arg(secondsSince(timer), 6, 'f', 1));
}

// ---- The run -------------------------------------------------------------------------------------------------

void ExportToGedcomRun::prepare()
{
    // Must come before createFamilyRecords(): it builds the person table anew, which would erase
    // the placeholder marks made there.
    numberAllObjects();
    m_sourcesSet.clear();
    m_eventNames = EventTypesVocabulary::dictionary(-1);
    setProgress(0);
    if (message)
        message(QStringLiteral("Creating GEDCOM records for families."));
    createFamilyRecords();
}

void ExportToGedcomRun::addPendingNote(int level, const QString& xref, const QString& notes)
{
    // Only the pointer goes into the record being written. A GEDCOM note record starts at level 0
    // and would end the current record, so its text waits until that one is complete.
    w.writePointerLine(level, QStringLiteral("NOTE"), xref);
    m_pendingNotes.append({xref, notes});
}

void ExportToGedcomRun::createPendingNotesRecords()
{
    for (const auto& [xref, notes] : std::as_const(m_pendingNotes))
        w.writeNoteRecord(xref, notes);
    // Emptied so that the next call does not write the same notes again.
    m_pendingNotes.clear();
}
