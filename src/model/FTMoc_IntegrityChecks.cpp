#include "model/FTMoc.h"

#include "model/BidiText.h"
#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMocState.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/NaturalParentLimit.h"
#include "model/StoredPeople.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"
#include "platform/store/UndoStep.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <tuple>
#include <vector>

namespace {
constexpr quint32 kVisitedPerson = 8;
constexpr quint32 kReportedLink = 16;

QString msecs(const QElapsedTimer& timer)
{
    return QString::number(timer.nsecsElapsed() / 1e6, 'f', 3);
}

const Key kParentLinks("parents");

// A natural link to a parent, with the parent it names: a search of the whole file reads both from a list made in
// key order, never from the link again.
struct ParentLink {
    FTPcRel* link;
    FTPerson* parent;
};
using ParentLinksOf = std::function<QList<ParentLink>(const FTPerson*)>;

// The natural links to a person's parents not yet reported, by the parent's number (then row, so that people
// sharing a number keep one order).
QList<ParentLink> naturalLinksToParents(const FTPerson* person)
{
    QList<ParentLink> links;
    // Read in place, without a copy of the list: the walk asks this of every person.
    for (ManagedObject* o : person->objects(kParentLinks)) {
        auto* link = static_cast<FTPcRel*>(o);
        if (!(link->flagBits() & kReportedLink) && link->intPcRelType() == FTPcRel::kNatural && link->parent())
            links.push_back({ link, link->parent() });
    }
    if (links.size() > 1)
        std::sort(links.begin(), links.end(), [](const ParentLink& a, const ParentLink& b) {
            const int na = a.parent->numericId(), nb = b.parent->numericId();
            return na != nb ? na < nb : a.parent->primaryKey() < b.parent->primaryKey();
        });
    return links;
}

// The walk's own stack and the people on its path, kept from one walk to the next: a check of the whole file starts
// a walk from each person not searched yet, and each would otherwise allocate its own.
struct AncestorWalk {
    struct Frame {
        FTPerson* person;
        QList<ParentLink> links;
        qsizetype next = 0;
    };
    QList<Frame> frames;
    QSet<const FTPerson*> onPath;
};

// A depth-first walk up the natural links with its own stack: a long line of ancestors cannot overflow the
// program's stack. Answers the number of cycles found. `path` is the line of people from the starting descendant to the one being searched; a parent
// already on it closes a cycle. People searched before (from any start) are not searched again.
int searchAncestors(AncestorWalk& walk, FTPerson* person, int level, QList<FTPerson*>& path, bool showMessages,
                    const ParentLinksOf& linksOf, std::vector<FTPcRel*>& reported)
{
    if (!person)
        return 0;
    if (path.size() > level)
        path.resize(std::max(level, 0));
    // A finished walk leaves no frames and no one on its path but the people it was given.
    QList<AncestorWalk::Frame>& frames = walk.frames;
    QSet<const FTPerson*>& onPath = walk.onPath;
    frames.clear();
    if (!onPath.isEmpty())
        onPath.clear();
    for (const FTPerson* p : path)
        onPath.insert(p);
    auto enter = [&](FTPerson* p) {
        path.append(p);
        onPath.insert(p);
        p->setFlagBits(p->flagBits() | kVisitedPerson);
        frames.append(AncestorWalk::Frame { p, linksOf(p) });
    };
    enter(person);
    int found = 0;
    while (!frames.isEmpty()) {
        AncestorWalk::Frame& frame = frames.last();
        if (frame.next >= frame.links.size()) {
            onPath.remove(frame.person);
            path.removeLast();
            frames.removeLast();
            continue;
        }
        const auto [link, parent] = frame.links[frame.next++];
        if (link->flagBits() & kReportedLink)
            continue;
        if (onPath.contains(parent)) {
            if (showMessages)
                DisplayAlert(AlertStyle::Warning,
                    QStringLiteral("Recursion found in the database between \n\nchild = %1 and \n\nparent = %2.")
                        .arg(BidiText::shownNameOf(frame.person), BidiText::shownNameOf(parent)));
            link->setFlagBits(link->flagBits() | kReportedLink);
            reported.push_back(link);
            ++found;
        } else if (!(parent->flagBits() & kVisitedPerson)) {
            enter(parent); // invalidates `frame`
        }
    }
    return found;
}
}

// ---- Children with more natural parents than NaturalParentLimit allows -------------------------------------------

QList<FTPerson*> FTMoc::findChildrenWithMultipleNaturalParents(QString* report, bool showMessages)
{
    QElapsedTimer timer;
    timer.start();
    // Every natural link from the stored rows, with its child's number and its parent's sex: only the children
    // found are read.
    ReadBurst burst(this);
    const StoredPeople people(*this, StoredPeople::Numbers | StoredPeople::Genders | StoredPeople::Links);
    using Sex = NaturalParentLimit::Sex;
    // By child (its number, then its row: two children that share a number must not interleave), then parent
    // gender, the parents of unknown sex last: they are neither a second father nor a second mother, only a third
    // parent once a father and a mother are counted.
    struct Keyed {
        qint64 childId;
        qint64 childRow;
        int parentGender; // its rank among the genders' texts; after every rank for an unknown sex
        Sex sex;
    };
    std::vector<Keyed> keyed;
    const qsizetype male = people.genders().indexOf(LocalizedString("MaleShort"), 1);
    const qsizetype female = people.genders().indexOf(LocalizedString("FemaleShort"), 1);
    for (const StoredPeople::Link& l : people.links()) {
        if (l.type != FTPcRel::kNatural || !l.child || !l.parent)
            continue;
        const int gender = people[l.parent].gender;
        const Sex sex = gender == male ? Sex::Male : gender == female ? Sex::Female : Sex::Unknown;
        keyed.push_back({ qint64(people[l.child].number), l.child,
            sex == Sex::Unknown ? std::numeric_limits<int>::max() : people.genderRank(gender), sex });
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.childId != b.childId)
            return a.childId < b.childId;
        if (a.childRow != b.childRow)
            return a.childRow < b.childRow;
        return a.parentGender < b.parentGender;
    });

    enum Kind { Fathers, Mothers, Parents };
    QList<FTPerson*> found;
    // Each child and kind of parent too many once, as first found: its alert and its report line then give the
    // same count, of all the child's natural parents of that kind.
    std::vector<std::pair<FTPerson*, Kind>> told;
    qint64 previous = 0;
    NaturalParentLimit limit;
    int counts[3] = {};
    for (const Keyed& k : keyed) {
        if (k.childRow != previous) {
            limit = NaturalParentLimit();
            std::fill(std::begin(counts), std::end(counts), 0);
            previous = k.childRow;
        }
        const NaturalParentLimit::Refusal refusal = limit.refusalFor(k.sex);
        if (k.sex != Sex::Unknown)
            ++counts[k.sex == Sex::Male ? Fathers : Mothers];
        if (refusal == NaturalParentLimit::None) {
            limit.add(k.sex);
            ++counts[Parents];
            continue;
        }
        const Kind kind = refusal == NaturalParentLimit::SecondFather ? Fathers
            : refusal == NaturalParentLimit::SecondMother            ? Mothers
                                                                     : Parents;
        const int count = kind == Parents ? ++counts[Parents] : counts[kind];
        auto* child = static_cast<FTPerson*>(objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), k.childRow));
        if (!child)
            continue;
        // Each child once, however many parents too many it has: the callers count children and list them.
        if (found.isEmpty() || found.last() != child)
            found << child;
        if (count == (kind == Parents ? 3 : 2))
            told.emplace_back(child, kind);
    }
    for (const auto& [child, kind] : told) {
        QStringList names;
        for (const FTPerson* parent : child->naturalParents())
            if (kind == Parents || (kind == Fathers ? parent->isMale() : parent->isFemale()))
                names << BidiText::shownNameWithYears(parent);
        if (showMessages) {
            static const char* const kMessages[]
                = { "%1 has %2 natural fathers.", "%1 has %2 natural mothers.", "%1 has %2 natural parents." };
            DisplayAlert(AlertStyle::Warning,
                QString::fromLatin1(kMessages[kind]).arg(BidiText::shownNameOf(child)).arg(names.size()));
        }
        if (report) {
            static const char* const kLines[] = { "\n%1, ID = %2 had %3 natural fathers. Natural fathers = %4",
                "\n%1, ID = %2 had %3 natural mothers. Natural mothers = %4",
                "\n%1, ID = %2 had %3 natural parents. Natural parents = %4" };
            report->append(QString::fromLatin1(kLines[kind])
                               .arg(BidiText::shownNameWithYears(child))
                               .arg(child->numericId())
                               .arg(names.size())
                               .arg(names.join(QStringLiteral(", "))));
        }
    }
    FTLog(QStringLiteral("%1 msecs to check dup natural parents").arg(msecs(timer)));
    return found;
}

int FTMoc::convertMultipleNaturalParentsIntoStepRels(const QList<FTPerson*>& children)
{
    int changed = 0;
    for (const FTPerson* child : children) {
        QList<FTPcRel*> links = child->parentRels();
        std::stable_sort(links.begin(), links.end(),
            [](const FTPcRel* a, const FTPcRel* b) { return a->parent()->numericId() < b->parent()->numericId(); });
        // The parents with the lowest numbers keep their natural links as long as the rule has room for them.
        NaturalParentLimit kept;
        for (FTPcRel* link : links) {
            if (link->intPcRelType() != FTPcRel::kNatural)
                continue;
            const NaturalParentLimit::Sex sex = NaturalParentLimit::sexOf(link->parent());
            if (kept.refusalFor(sex) == NaturalParentLimit::None) {
                kept.add(sex);
                continue;
            }
            link->setPcRelType(FTPcRel::kStep);
            ++changed;
        }
    }
    return changed;
}

// ---- Cycles in the natural ancestry ------------------------------------------------------------------------------

void FTMoc::nullifyBitFlag(quint32 bit, const QList<ManagedObject*>& records)
{
    for (ManagedObject* record : records)
        if (auto* r = dynamic_cast<FTManagedObject*>(record); r && (r->flagBits() & bit))
            r->setFlagBits(r->flagBits() & ~bit);
}

void FTMoc::clearRecursionMarks()
{
    s->reportedLinks.clear();
    ReleasingWalk walk(*this);
    forEachObject(QString::fromLatin1(FTPcRel::kEntityName), [&walk](ManagedObject* o) {
        walk.releasePoint();
        auto* link = static_cast<FTPcRel*>(o);
        if (link->flagBits() & kReportedLink)
            link->setFlagBits(link->flagBits() & ~kReportedLink);
        return true;
    });
    forEachObject(QString::fromLatin1(FTPerson::kEntityName), [&walk](ManagedObject* o) {
        walk.releasePoint();
        auto* person = static_cast<FTPerson*>(o);
        if (person->flagBits() & kVisitedPerson)
            person->setFlagBits(person->flagBits() & ~kVisitedPerson);
        return true;
    });
}

QList<FTPcRel*> FTMoc::recursionLinks() const
{
    // The searches keep the links they mark: nothing else marks one.
    QList<FTPcRel*> links;
    for (FTPcRel* l : s->reportedLinks)
        if (!l->isDeleted() && (l->flagBits() & kReportedLink) && l->parent() && l->child() && !links.contains(l))
            links << l;
    std::sort(links.begin(), links.end(), [](const FTPcRel* a, const FTPcRel* b) {
        const auto key = [](const FTPcRel* l) {
            return std::tuple(l->child()->numericId(), l->parent()->numericId(), l->primaryKey());
        };
        return key(a) < key(b);
    });
    return links;
}

int FTMoc::recursionCheck(bool showMessages)
{
    FTLog(QStringLiteral("recursionCheck"));
    // The marks of the last search go; the people and natural links come from the stored rows as numbers, and only
    // the ends of a cycle found are read as records.
    for (FTPcRel* l : s->reportedLinks)
        if (!l->isDeleted())
            l->setFlagBits(l->flagBits() & ~kReportedLink);
    s->reportedLinks.clear();
    ReadBurst burst(this);
    const StoredPeople people(*this, StoredPeople::Numbers | StoredPeople::Links);
    std::vector<qint64> order = people.keys();

    // Each child's natural links to parents, grouped by child in the order naturalLinksToParents() gives.
    std::vector<quint32> first(order.empty() ? 1 : size_t(order.back()) + 2, 0);
    for (const StoredPeople::Link& l : people.links())
        if (l.type == FTPcRel::kNatural && l.child && l.parent)
            ++first[size_t(l.child) + 1];
    for (size_t i = 1; i < first.size(); ++i)
        first[i] += first[i - 1];
    struct Up {
        qint64 link;
        qint64 parent;
    };
    std::vector<Up> ups(first.back());
    {
        std::vector<quint32> next(first);
        for (const StoredPeople::Link& l : people.links())
            if (l.type == FTPcRel::kNatural && l.child && l.parent)
                ups[next[size_t(l.child)]++] = { l.key, l.parent };
    }
    const auto before = [&people](const Up& a, const Up& b) {
        return std::tuple(people[a.parent].number, a.parent, a.link) < std::tuple(people[b.parent].number, b.parent, b.link);
    };
    for (size_t i = 0; i + 1 < first.size(); ++i)
        if (first[i + 1] - first[i] > 1)
            std::sort(ups.begin() + first[i], ups.begin() + first[i + 1], before);

    std::stable_sort(order.begin(), order.end(), [&people](qint64 a, qint64 b) { return people[a].number < people[b].number; });

    // A depth-first walk up the links with a stack of its own, as searchAncestors() walks records.
    std::vector<bool> visited(first.size()), onPath(first.size());
    std::vector<bool> reported;
    const auto isReported = [&reported](qint64 link) { return size_t(link) < reported.size() && reported[size_t(link)]; };
    struct Frame {
        qint64 person;
        std::vector<Up> links;
        size_t next = 0;
    };
    std::vector<Frame> frames;
    const QString personEntity = QString::fromLatin1(FTPerson::kEntityName);
    int cycles = 0;
    for (qint64 start : order) {
        if (visited[size_t(start)])
            continue;
        const auto enter = [&](qint64 p) {
            visited[size_t(p)] = true;
            onPath[size_t(p)] = true;
            Frame f { p, {} };
            for (quint32 i = first[size_t(p)]; i < first[size_t(p) + 1]; ++i)
                if (!isReported(ups[i].link))
                    f.links.push_back(ups[i]);
            frames.push_back(std::move(f));
        };
        enter(start);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            if (frame.next >= frame.links.size()) {
                onPath[size_t(frame.person)] = false;
                frames.pop_back();
                continue;
            }
            const Up up = frame.links[frame.next++];
            if (isReported(up.link))
                continue;
            if (onPath[size_t(up.parent)]) {
                auto* link = static_cast<FTPcRel*>(objectWithPrimaryKey(QString::fromLatin1(FTPcRel::kEntityName), up.link));
                if (showMessages) {
                    const auto* child = static_cast<FTPerson*>(objectWithPrimaryKey(personEntity, frame.person));
                    const auto* parent = static_cast<FTPerson*>(objectWithPrimaryKey(personEntity, up.parent));
                    DisplayAlert(AlertStyle::Warning,
                        QStringLiteral("Recursion found in the database between \n\nchild = %1 and \n\nparent = %2.")
                            .arg(BidiText::shownNameOf(child), BidiText::shownNameOf(parent)));
                }
                if (size_t(up.link) >= reported.size())
                    reported.resize(size_t(up.link) + 1);
                reported[size_t(up.link)] = true;
                if (link) {
                    link->setFlagBits(link->flagBits() | kReportedLink);
                    s->reportedLinks.push_back(link);
                }
                ++cycles;
            } else if (!visited[size_t(up.parent)]) {
                enter(up.parent); // invalidates `frame`
            }
        }
    }
    return cycles;
}

bool FTMoc::recursionCheckAncestorsOf(FTPerson* person, int level, QList<FTPerson*>& path, bool showMessages)
{
    AncestorWalk walk;
    return searchAncestors(walk, person, level, path, showMessages, naturalLinksToParents, s->reportedLinks) > 0;
}

// ---- Clean-ups ---------------------------------------------------------------------------------------------------

int FTMoc::removeGhosts(QString* report, bool showMessages)
{
    Q_UNUSED(report);
    ReleasingWalk walk(*this);
    const QList<FTPerson*> ghosts = fetch<FTPerson>([&walk](const FTPerson* p) {
        walk.releasePoint();
        return p->name().isEmpty() && p->isUnconnected();
    });
    if (!ghosts.isEmpty()) {
        const UndoStep step(this, LocalizedString("RemoveGhosts"));
        for (FTPerson* ghost : ghosts)
            deleteObject(ghost);
    }
    if (!ghosts.isEmpty() && showMessages)
        DisplayAlert(AlertStyle::Informational,
            Counted::text(ghosts.size(), "RemovedGhosts"));
    return int(ghosts.size());
}

int FTMoc::removeIsolatedPeople(QString* report, bool showMessages)
{
    QElapsedTimer timer;
    timer.start();
    ReleasingWalk walk(*this);
    QList<FTPerson*> isolated = fetch<FTPerson>([&walk](const FTPerson* p) {
        walk.releasePoint();
        return p->isUnconnected();
    });
    if (!isolated.isEmpty())
        isolated.removeAll(focalPerson());
    // The user is asked first, with how many would go; the report names them, one list rather than an alert each.
    if (showMessages && !isolated.isEmpty()) {
        const QString question = Counted::text(isolated.size(), "IsolatedPeopleQuery");
        if (Prompts::current().chooseSafely(
                Prompts::kAlertTitle, question, {}, { LocalizedString("Yes"), LocalizedString("No") }, 1)
            != 0)
            isolated.clear();
    }
    int removed = 0;
    if (!isolated.isEmpty()) {
        const UndoStep step(this, LocalizedString("RemoveIsolatedPeople"));
        for (FTPerson* person : std::as_const(isolated)) {
            walk.releasePoint();
            if (report)
                report->append(u'\n'
                    + LocalizedString("IsolatedPersonRemoved")
                          .arg(BidiText::shownNameWithYears(person), QString::number(person->numericId())));
            deleteObject(person);
            ++removed;
        }
    }
    if (removed > 0 && showMessages)
        DisplayAlert(AlertStyle::Informational,
            Counted::text(removed, "RemovedIsolatedPeople"));
    FTLog(QStringLiteral("%1 msecs in removeIsolatedPeople").arg(timer.nsecsElapsed() / 1e6, 6, 'f', 3));
    return removed;
}

int FTMoc::cleanDateFormats()
{
    static const Key kDate("date");
    // Told from the stored rows: in a large database only the few events whose text is rewritten are read.
    std::vector<qint64> keys;
    std::vector<QString> texts;
    StoredRows::forEach(*this, QString::fromLatin1(FTEvent::kEntityName),
        { QStringLiteral("year"), QStringLiteral("qual"), QStringLiteral("day"), QStringLiteral("month"),
            QStringLiteral("date") },
        [&](const StoredRows::Row& r) {
            const int year = int(r.number(0));
            if (year <= 0 || year >= 1000)
                return;
            QString text = Dates::dateStringFor(int(r.number(1)), int(r.number(2)), int(r.number(3)), year, true);
            if (text == r.text(4))
                return;
            keys.push_back(r.key());
            texts.push_back(std::move(text));
        });
    int count = 0;
    StoredRows::forKeys(*this, QString::fromLatin1(FTEvent::kEntityName), keys, {}, [&](const StoredRows::Row& r) {
        auto* event = static_cast<FTEvent*>(r.record());
        const QString& text = texts[size_t(std::lower_bound(keys.begin(), keys.end(), r.key()) - keys.begin())];
        ++count;
        FTLog(QStringLiteral("invalid date format \"%1\" replaced with \"%2\" event owner = %3")
                  .arg(event->stringValue(kDate), text, event->ownerName()));
        event->setPrimitiveValue(kDate, text);
    });
    if (count > 0)
        FTLog(QStringLiteral("num dates < 1000 = %1").arg(count));
    return count;
}

int FTMoc::validateNumericIds(bool save)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        { "Person", "modelDefaults.maxPersonId" },
        { "SpouseRel", "modelDefaults.maxSpouseRelId" },
        { "Picture", "modelDefaults.maxPictureId" },
        { "Source", "modelDefaults.maxSourceId" },
        { "Event", "modelDefaults.maxEventId" },
    };
    int total = 0;
    for (const auto& [entity, keyPath] : kEntities)
        total += validateNumericIdsFor(QString::fromLatin1(entity), QString::fromLatin1(keyPath));
    if (total > 0 && save)
        saveMoc();
    return total;
}

int FTMoc::validateNumericIdsFor(const QString& entityName, const QString& modelDefaultsKeyPath)
{
    static const Key kNumericId("numericId");
    const QString counterName = modelDefaultsKeyPath.section(QLatin1Char('.'), -1);
    const Key counterKey(counterName);
    FTModelDefaults* defaults = modelDefaults();

    // The numbers come from the stored rows, in key order: in a large database only the records renumbered are
    // read.
    std::vector<std::pair<qint64, qint64>> records = storedIntegers(entityName, QStringLiteral("numericId"));
    // Records made in the order of their numbers (an import's) need no sort; equal numbers stay in key order.
    const auto byNumber = [](const auto& a, const auto& b) { return a.second < b.second; };
    if (!std::is_sorted(records.begin(), records.end(), byNumber))
        std::stable_sort(records.begin(), records.end(), byNumber);
    qint64 counter = defaults->integerValue(counterKey);
    if (!records.empty())
        counter = std::max(counter, records.back().second);
    int changed = 0;
    qint64 previous = 0;
    for (const auto& [key, number] : records) {
        if (number == previous) {
            if (ManagedObject* record = objectWithPrimaryKey(entityName, key)) {
                record->setInteger(kNumericId, ++counter);
                ++changed;
            }
        }
        previous = number;
    }
    defaults->setInteger(counterKey, counter);
    FTLog(QStringLiteral("%1 numericIds changed for %2 out of %3. maxId = %4")
              .arg(changed)
              .arg(entityName)
              .arg(records.size())
              .arg(counter));
    return changed;
}
