#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"
#include "model/LivingBirths.h"

#include "platform/Localizer.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {
using Rows = std::vector<std::unique_ptr<EventInfo>>;
using Taken = EventListOptions::Taken;

// The LDS ordinances, which are listed even when they took place after the person died.
bool isLdsOrdinance(const QString& subtype)
{
    static const QSet<QString> ordinances { QStringLiteral("BAPL"), QStringLiteral("CONL"), QStringLiteral("ENDL"),
        QStringLiteral("SLGC"), QStringLiteral("SLGS") };
    return ordinances.contains(subtype);
}

bool takesLink(const EventListOptions& options, const FTPcRel* link)
{
    return !options.takesLinkType || options.takesLinkType(link->intPcRelType());
}
}

Rows FTPerson::createEventInfoArray(bool includeChildrenAndParents, const LivingBirths* births)
{
    EventListOptions options;
    if (includeChildrenAndParents)
        options.relatives = EventListOptions::Relatives::CouplesChildrenAndParents;
    options.births = births;
    return createEventInfoArray(options);
}

Rows FTPerson::createEventInfoArray(const EventListOptions& options)
{
    Rows rows;
    addOwnEventsTo(rows, options);
    if (options.relatives == EventListOptions::Relatives::CouplesChildrenAndParents) {
        addChildrensEventsTo(rows, options);
        addParentsEventsTo(rows, options);
    }
    if (options.relatives != EventListOptions::Relatives::None)
        addSpousesEventsTo(rows, options);
    for (auto& row : rows)
        row->setSelectedPerson(this);
    sortEventInfoArray(rows, options.taken == Taken::Entered);
    return rows;
}

void FTPerson::addOwnEventsTo(Rows& rows, const EventListOptions& options)
{
    const auto own
        = [this, &rows](FTEvent* e) { rows.push_back(std::make_unique<EventInfo>(e, this, EventInfo::Own, 0)); };
    const bool entered = options.taken == Taken::Entered;
    if (FTEvent* b = birth(); b && (entered || !b->isEmptyEvent()))
        own(b);
    // The row that stands for the death holds its event, or none where there is none yet: the row reads the same
    // either way (EventInfo::eventName), and only an event's cells can be filled in.
    if (options.deathRowWithoutEvent) {
        own(death());
        rows.back()->setPlaceHolderName(
            QStringLiteral("(%1 %2)").arg(LocalizedString(QStringLiteral("NoDeathDate")), BidiText::shownNameOf(this)));
    } else if (FTEvent* d = death(); d && (entered || !d->isEmptyEvent())) {
        own(d);
    }
    for (FTEvent* e : otherEvents())
        if (!e->isDeleted())
            own(e);
}

void FTPerson::sortEventInfoArray(Rows& rows, bool byTag)
{
    // A row without an event (the death still to be entered) comes after every other.
    struct Key {
        qint64 date;
        long seqNo;
        QString tag;
    };
    std::vector<std::pair<Key, std::unique_ptr<EventInfo>>> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        const FTEvent* e = row->pEvent();
        Key key { e ? e->lDateForEventsListSort() : std::numeric_limits<qint64>::max(), row->seqNo(),
            byTag && e ? e->subtype() : QString() };
        keyed.emplace_back(std::move(key), std::move(row));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.date != b.first.date)
            return a.first.date < b.first.date;
        if (a.first.seqNo != b.first.seqNo)
            return a.first.seqNo < b.first.seqNo;
        return a.first.tag < b.first.tag;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        rows[i] = std::move(keyed[i].second);
}

void FTPerson::addChildrensEventsTo(Rows& rows, const EventListOptions& options)
{
    // A list takes of each child it takes the same events: a step child's birth as a natural child's.
    for (const FTPcRel* link : childRels()) {
        FTPerson* child = link->child();
        if (!child || !takesLink(options, link))
            continue;
        const int type = link->intPcRelType();
        appendRelativesEventInfo(child->birth(), child, EventInfo::Child, type, rows, options, false, options.births);
        appendRelativesEventInfo(child->death(), child, EventInfo::Child, type, rows, options, true);
    }
}

void FTPerson::addParentsEventsTo(Rows& rows, const EventListOptions& options)
{
    for (const FTPcRel* link : parentRels())
        if (FTPerson* parent = link->parent(); parent && takesLink(options, link))
            appendRelativesEventInfo(
                parent->death(), parent, EventInfo::Parent, link->intPcRelType(), rows, options, true);
}

void FTPerson::addSpousesEventsTo(Rows& rows, const EventListOptions& options)
{
    for (const FTSpouseRel* couple : spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(this);
        appendRelativesEventInfo(couple->marriage(), partner, EventInfo::Spouse, 0, rows, options, false);
        if (partner)
            appendRelativesEventInfo(partner->death(), partner, EventInfo::Spouse, 0, rows, options, true);
        for (FTEvent* e : couple->otherMarriageEvents())
            appendRelativesEventInfo(e, partner, EventInfo::Spouse, 0, rows, options, false);
    }
}

void FTPerson::appendRelativesEventInfo(FTEvent* event, FTPerson* owner, long relationship, long pcRelType, Rows& rows,
    const EventListOptions& options, bool aDeath, const LivingBirths* births)
{
    if (!event || event->isDeleted())
        return;
    // What there is to fill in is listed whatever it holds and whenever it fell, but for a relative's death: that
    // has its place in the person's life by its date alone.
    const bool entered = options.taken == Taken::Entered;
    if (entered ? aDeath && event->lDate() == 0 : event->isEmptyEvent())
        return;
    if ((!entered || aDeath) && !isLdsOrdinance(event->subtype())
        && !(births && births->withholdsEvent(event, owner))) {
        const quint32 died = death() ? death()->lDate() : 0;
        if (died != 0 && event->lDate() > died)
            return;
    }
    rows.push_back(std::make_unique<EventInfo>(event, owner, relationship, pcRelType));
}
