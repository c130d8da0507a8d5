/*
 * Gathers the records tied to a person into lists, several of them sorted, and words a history of
 * their changes. childRels, parentRels and allSourceRels are const but may write: they delete
 * links or citations whose far end is deleted or in another context, and return the rest. The
 * other methods read the stored links and repair nothing themselves. For the history, recordsOf
 * collects the records, stampedRecordsOf sorts them and latestChanges turns them into text, while
 * latestChangeDate needs only the first of these steps.
 */
#include "model/FTPerson.h"

#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/FTStory.h"
#include "model/LinkKinds.h"
#include "model/ShownDates.h"

#include "platform/FTLog.h"
#include "platform/store/TextMatch.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {
const Key kParentLinks("parents");
const Key kChildLinks("children");
const Key kCouples("spouseRels");

// A record at the far end of a link that can no longer be read: deleted, or of another database.
bool unreadable(const ManagedObject* end, const ManagedObject* link)
{
    // A link with no far end at all does not count as unreadable and is kept, so readers of the
    // lists must still allow for a null child, parent or source.
    return end && (end->isDeleted() || end->context() != link->context());
}

// Drops, and deletes from the database, the links whose far end cannot be read. The lists that every window reads
// so repair themselves instead of failing again and again.
QList<FTPcRel*> withoutBrokenLinks(QList<FTPcRel*> links, bool childEnd, const FTPerson* owner)
{
    // Goes backwards so that removing an entry does not shift those still to be looked at. `links`
    // is this function's own copy, so deleting a link from the database does not disturb the loop.
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        FTPcRel* link = links[i];
        FTPerson* end = childEnd ? link->child() : link->parent();
        if (!unreadable(end, link))
            continue;
        FTLog(QStringLiteral("Deleted a parent-child link of %1 whose %2 could no longer be read")
                  .arg(owner->name(), childEnd ? QStringLiteral("child") : QStringLiteral("parent")));
        link->context()->deleteObject(link);
        links.removeAt(i);
    }
    return links;
}

QString nameOf(const FTPerson* p)
{
    return p ? p->name() : QString();
}

// An undated birth sorts at the parents' marriage; no child or no birth sorts first.
quint32 birthSortKey(const FTPerson* p)
{
    const FTEvent* birth = p ? p->birth() : nullptr;
    return birth ? birth->lbDate() : 0;
}
}

QList<FTPcRel*> FTPerson::childRels() const
{
    QList<FTPcRel*> links = withoutBrokenLinks(children(), true, this);
    if (links.size() < 2)
        return links;
    // Each child's birth key read once; children of one key (twins, or several undated) in the order of their
    // names, as every list of names is ordered.
    std::vector<std::pair<quint32, FTPcRel*>> keyed;
    keyed.reserve(size_t(links.size()));
    for (FTPcRel* link : std::as_const(links))
        keyed.emplace_back(birthSortKey(link->child()), link);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each pass takes one run of equal keys, from `first` up to but not including `last`. Keys 5,
    // 7, 7, 9 give the runs 0 to 1, 1 to 3 and 3 to 4, and only the middle one is sorted by name.
    // The sort above is what puts equal keys side by side.
    for (size_t first = 0; first < keyed.size();) {
        size_t last = first + 1;
        while (last < keyed.size() && keyed[last].first == keyed[first].first)
            ++last;
        if (last - first == 1) {
            // `links` can be overwritten in place because `keyed` already holds every link, and
            // both have the same length, so a run fills the same positions in each.
            links[qsizetype(first)] = keyed[first].second;
        } else {
            QList<FTPcRel*> run;
            for (size_t i = first; i < last; ++i)
                run << keyed[i].second;
            TextMatch::sortByName(run, [](const FTPcRel* link) { return nameOf(link->child()); });
            std::copy(run.cbegin(), run.cend(), links.begin() + qsizetype(first));
        }
        first = last;
    }
    return links;
}

// Sorts by the gender text in descending order: with "M" and "F" as the words, fathers come before
// mothers, and a missing parent or an empty gender comes last. Parents of the same gender keep
// their stored order.
QList<FTPcRel*> FTPerson::parentRels() const
{
    QList<FTPcRel*> links = withoutBrokenLinks(parents(), false, this);
    std::stable_sort(links.begin(), links.end(), [](const FTPcRel* a, const FTPcRel* b) {
        const QString ga = a->parent() ? a->parent()->gender() : QString();
        const QString gb = b->parent() ? b->parent()->gender() : QString();
        return ga.compare(gb) > 0;
    });
    return links;
}

QList<FTSpouseRel*> FTPerson::spouseRelsArray() const
{
    QList<FTSpouseRel*> couples = spouseRels();
    if (couples.size() < 2)
        return couples;
    // Each couple's date is read once, ahead of the sort, so the comparisons work on fixed values.
    // Couples with equal dates fall back to their numeric ids, which keeps the order the same from
    // call to call.
    QHash<const FTSpouseRel*, quint32> keys;
    for (const FTSpouseRel* couple : couples)
        keys.insert(couple, couple->lmDate());
    std::stable_sort(couples.begin(), couples.end(), [&keys](const FTSpouseRel* a, const FTSpouseRel* b) {
        const quint32 ka = keys.value(a);
        const quint32 kb = keys.value(b);
        if (ka != kb)
            return ka < kb;
        return a->numericId() < b->numericId();
    });
    return couples;
}

// Follows the order of spouseRelsArray. Couples without another partner are left out, so this list
// can be shorter than that one and their indexes need not match. Someone who shares two couples
// with this person appears twice.
QList<FTPerson*> FTPerson::spouses() const
{
    QList<FTPerson*> out;
    for (const FTSpouseRel* couple : spouseRelsArray())
        if (FTPerson* partner = couple->partnerOf(this))
            out << partner;
    return out;
}

// Couples come in stored order, not sorted by date; within each, the main marriage goes ahead of
// the other marriage events.
QList<FTEvent*> FTPerson::marriageEvents() const
{
    QList<FTEvent*> out;
    for (const FTSpouseRel* couple : spouseRels()) {
        if (FTEvent* marriage = couple->marriage())
            out << marriage;
        out << couple->otherMarriageEvents();
    }
    return out;
}

QList<FTEvent*> FTPerson::otherEventsWithSubtype(const QString& subtype) const
{
    QList<FTEvent*> out;
    for (FTEvent* e : otherEvents())
        if (e->subtype() == subtype)
            out << e;
    return out;
}

QList<FTPicture*> FTPerson::picturesArray() const
{
    QList<FTPicture*> out = pictures();
    std::stable_sort(
        out.begin(), out.end(), [](const FTPicture* a, const FTPicture* b) { return a->seqNo() < b->seqNo(); });
    return out;
}

// Associations are joined from both directions, so a reader has to check which end of each one
// this person is.
QList<FTAssociation*> FTPerson::assocPersonsArray() const
{
    return associationsTo() + associationsFrom();
}

// Starts with the citations that name the person and adds those of the couples' marriage events. A
// citation found by both ways is listed once.
QList<FTSourceRel*> FTPerson::allSourceRels() const
{
    QList<FTSourceRel*> all = sourceRels();
    auto addAll = [&all](const QList<FTSourceRel*>& more) {
        for (FTSourceRel* c : more)
            if (!all.contains(c))
                all << c;
    };
    for (const FTSpouseRel* couple : spouseRels()) {
        if (const FTEvent* marriage = couple->marriage())
            addAll(marriage->sourceRels());
        for (const FTEvent* e : couple->otherMarriageEvents())
            addAll(e->sourceRels());
    }
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        FTSourceRel* citation = all[i];
        if (!unreadable(citation->source(), citation))
            continue;
        // Taken out of the list before the record is deleted, so the result never holds a deleted
        // citation. A citation with no source stays in the list.
        all.removeAt(i);
        citation->context()->deleteObject(citation);
        FTLog(QStringLiteral("Deleted invalid sourceRel for %1").arg(nameWithBirthAndDeathYears()));
    }
    return all;
}

bool FTPerson::hasSourceRels() const
{
    if (!sourceRels().isEmpty())
        return true;
    for (const FTSpouseRel* couple : spouseRels())
        if (const FTEvent* marriage = couple->marriage(); marriage && !marriage->sourceRels().isEmpty())
            return true;
    return false;
}

bool FTPerson::isUnconnected() const
{
    // Asked of every person after an import: the sets are looked at, not copied.
    return objects(kParentLinks).isEmpty() && objects(kChildLinks).isEmpty() && objects(kCouples).isEmpty();
}

// Being a couple is not enough: without a marriage event the two do not count as married.
bool FTPerson::isMarriedTo(const FTPerson* other) const
{
    if (!other)
        return false;
    // The const_cast only fits the element type of the partners list; `other` is not changed.
    for (const FTSpouseRel* couple : spouseRels())
        if (couple->marriage() && couple->partners().contains(const_cast<FTPerson*>(other)))
            return true;
    return false;
}

// The set is both the result and the record of who has been visited. Ids already in it on entry
// are taken as done and the lines above them are not climbed, so pass an empty set to get the full
// ancestry. Links of type 2 are not followed.
void FTPerson::addAncestorsToSet(QSet<int>& numericIds) const
{
    for (const FTPcRel* link : parents()) {
        const FTPerson* parent = link->parent();
        if (!parent || link->intPcRelType() == 2 || numericIds.contains(parent->numericId()))
            continue;
        // Must come before the recursive call: in a looping ancestry the recursion ends only
        // because the id is already there.
        numericIds.insert(parent->numericId());
        parent->addAncestorsToSet(numericIds);
    }
}

// ---- Change history ----------------------------------------------------------------------------------------------

namespace {
// The person's own record and every record that belongs to the person, unordered.
QList<FTManagedObject*> recordsOf(const FTPerson* p)
{
    // The const_cast lets the person share one list with the records around them; the callers here
    // only read from it.
    QList<FTManagedObject*> records { const_cast<FTPerson*>(p) };
    auto add = [&records](const auto& list) {
        for (auto* o : list)
            records << o;
    };
    if (FTEvent* b = p->birth())
        records << b;
    if (FTEvent* d = p->death())
        records << d;
    add(p->marriageEvents());
    add(p->otherEvents());
    add(p->children());
    add(p->parents());
    add(p->sourceRels());
    add(p->spouseRels());
    add(p->pictures());
    if (FTStory* story = p->story())
        records << story;
    return records;
}

// The same, newest stamp first, unstamped records last.
QList<FTManagedObject*> stampedRecordsOf(const FTPerson* p)
{
    // Each stamp is read once and kept beside its record for the sort. Records stamped Monday, not
    // at all, and Wednesday come out as Wednesday, Monday, then the unstamped one.
    QList<std::pair<QDateTime, FTManagedObject*>> stamped;
    for (FTManagedObject* o : recordsOf(p))
        stamped.append({ o->lastChange(), o });
    std::stable_sort(stamped.begin(), stamped.end(), [](const auto& a, const auto& b) {
        if (a.first.isValid() != b.first.isValid())
            return a.first.isValid();
        return a.first > b.first;
    });
    QList<FTManagedObject*> records;
    records.reserve(stamped.size());
    for (const auto& s : std::as_const(stamped))
        records << s.second;
    return records;
}
}

// The result is an invalid date when no record carries a stamp, so callers must test it before
// comparing or showing it.
QDateTime FTPerson::latestChangeDate() const
{
    // Asked of every person by the list of recent changes: one look at each record, no sorting.
    QDateTime latest;
    for (const FTManagedObject* o : recordsOf(this)) {
        const QDateTime when = o->lastChange();
        if (when.isValid() && (!latest.isValid() || when > latest))
            latest = when;
    }
    return latest;
}

QString FTPerson::latestChanges() const
{
    QString out;
    for (const FTManagedObject* o : stampedRecordsOf(this)) {
        const QDateTime when = o->lastChange();
        if (!when.isValid())
            continue;
        // The C locale gives English month names whatever the user's language, in keeping with the
        // fixed English words of these lines.
        const QString stamp = QLocale::c().toString(when, QStringLiteral("dd MMM yyyy 'at' HH:mm"));
        if (o == this) {
            out += QStringLiteral("%1 - %2\n").arg(stamp, QStringLiteral("Personal data"));
        } else if (const auto* e = dynamic_cast<const FTEvent*>(o)) {
            // An event whose name is just that of its type is written once, as in "Birth"; any
            // other gets its type, the date in brackets and then its name.
            const QString typeName = e->eventType() ? e->eventType()->name() : QString();
            if (typeName == e->name())
                out += QStringLiteral("%1 - %2\n").arg(stamp, e->name());
            else
                out += QStringLiteral("%1 - %2 (%3): %4\n").arg(stamp, typeName, ShownDates::of(e), e->name());
        } else if (const auto* link = dynamic_cast<const FTPcRel*>(o)) {
            // The relative by the kind of the link: "Relationship to Foster Daughter: Mae Lee".
            if (link->parent() == this)
                out += QStringLiteral("%1 - Relationship to %2: %3\n")
                           .arg(stamp, LinkKinds::childWord(link->pcRelType(), link->child()), nameOf(link->child()));
            else
                out += QStringLiteral("%1 - Relationship to %2: %3\n")
                           .arg(stamp, LinkKinds::parentWord(link->pcRelType(), link->parent()), nameOf(link->parent()));
        } else if (const auto* picture = dynamic_cast<const FTPicture*>(o)) {
            out += QStringLiteral("%1 - Picture: %2\n").arg(stamp, picture->name());
        } else if (const auto* citation = dynamic_cast<const FTSourceRel*>(o)) {
            // A citation without a source still gets its line, with the number and title left
            // empty.
            const FTSource* source = citation->source();
            out += QStringLiteral("%1 - Reference to Source No %2. %3\n")
                       .arg(stamp, source ? QString::number(source->numericId()) : QString(),
                           source ? source->title() : QString());
        } else if (dynamic_cast<const FTStory*>(o)) {
            out += QStringLiteral("%1 - Story\n").arg(stamp);
        }
    }
    // The blank lines are added even when no record has a stamp, so the text is never empty and
    // cannot be tested that way for "no changes".
    return out + QStringLiteral("\n\n");
}
