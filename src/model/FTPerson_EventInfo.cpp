#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"
#include "model/KnownDeath.h"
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
    const std::vector<ListedEvent> events = listedEvents(options);
    rows.reserve(events.size());
    for (const ListedEvent& listed : events) {
        rows.push_back(std::make_unique<EventInfo>(listed.event, listed.owner, listed.relationship, listed.pcRelType));
        rows.back()->setSelectedPerson(this);
        // The row that stands for the death holds its event, or none where there is none yet: the row reads the
        // same either way (EventInfo::eventName), and only an event's cells can be filled in.
        if (options.deathRowWithoutEvent && listed.relationship == EventInfo::Own && listed.event == death())
            rows.back()->setPlaceHolderName(QStringLiteral("(%1 %2)").arg(
                LocalizedString(QStringLiteral("NoDeathDate")), BidiText::shownNameOf(this)));
    }
    return rows;
}

std::vector<FTPerson::ListedEvent> FTPerson::listedEvents(const EventListOptions& options) const
{
    std::vector<ListedEvent> events;
    addOwnEventsTo(events, options);
    if (options.relatives == EventListOptions::Relatives::CouplesChildrenAndParents) {
        addChildrensEventsTo(events, options);
        addParentsEventsTo(events, options);
    }
    if (options.relatives != EventListOptions::Relatives::None)
        addSpousesEventsTo(events, options);
    sortListedEvents(events, options.taken == Taken::Entered);
    return events;
}

void FTPerson::addOwnEventsTo(std::vector<ListedEvent>& events, const EventListOptions& options) const
{
    FTPerson* self = const_cast<FTPerson*>(this);
    const auto own = [self, &events](FTEvent* e) { events.push_back({ e, self, EventInfo::Own, 0 }); };
    const bool entered = options.taken == Taken::Entered;
    if (FTEvent* b = birth(); b && (entered || !b->isEmptyEvent()))
        own(b);
    if (options.deathRowWithoutEvent)
        own(death());
    else if (FTEvent* d = death(); d && (entered || !d->isEmptyEvent()))
        own(d);
    for (FTEvent* e : otherEvents())
        if (!e->isDeleted())
            own(e);
}

void FTPerson::sortListedEvents(std::vector<ListedEvent>& events, bool byTag)
{
    // An event without a date stands by its kind (FTEvent::lDateForEventsListSort): a death or burial after every
    // dated event, any other before them. A row without an event (the death still to be entered) comes last.
    if (events.size() < 2)
        return;
    struct Key {
        qint64 date;
        long seqNo;
        ListedEvent listed;
    };
    std::vector<Key> keyed;
    keyed.reserve(events.size());
    for (const ListedEvent& listed : events) {
        const FTEvent* e = listed.event;
        keyed.push_back({ e ? e->lDateForEventsListSort() : std::numeric_limits<qint64>::max(),
            EventInfo::seqNoOf(e), listed });
    }
    // The tags are read only for the events that tie on date and rank, which are few: lists over everybody (the
    // events grid) would spend more on reading every tag than on the rest of the list.
    const auto tag = [byTag](const Key& k) { return byTag && k.listed.event ? k.listed.event->subtype() : QString(); };
    std::stable_sort(keyed.begin(), keyed.end(), [&tag](const Key& a, const Key& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.seqNo != b.seqNo)
            return a.seqNo < b.seqNo;
        return tag(a) < tag(b);
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        events[i] = keyed[i].listed;
}

void FTPerson::addChildrensEventsTo(std::vector<ListedEvent>& events, const EventListOptions& options) const
{
    // A list takes of each child it takes the same events: a step child's birth as a natural child's.
    for (const FTPcRel* link : childRels()) {
        FTPerson* child = link->child();
        if (!child || !takesLink(options, link))
            continue;
        const int type = link->intPcRelType();
        appendRelativesEvent(child->birth(), child, EventInfo::Child, type, events, options, false, options.births);
        appendRelativesEvent(child->death(), child, EventInfo::Child, type, events, options, true);
    }
}

void FTPerson::addParentsEventsTo(std::vector<ListedEvent>& events, const EventListOptions& options) const
{
    for (const FTPcRel* link : parentRels())
        if (FTPerson* parent = link->parent(); parent && takesLink(options, link))
            appendRelativesEvent(parent->death(), parent, EventInfo::Parent, link->intPcRelType(), events, options, true);
}

void FTPerson::addSpousesEventsTo(std::vector<ListedEvent>& events, const EventListOptions& options) const
{
    const bool partnersDeaths = options.relatives != EventListOptions::Relatives::Marriages;
    for (const FTSpouseRel* couple : spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(this);
        appendRelativesEvent(couple->marriage(), partner, EventInfo::Spouse, 0, events, options, false);
        if (partner && partnersDeaths)
            appendRelativesEvent(partner->death(), partner, EventInfo::Spouse, 0, events, options, true);
        for (FTEvent* e : couple->otherMarriageEvents())
            appendRelativesEvent(e, partner, EventInfo::Spouse, 0, events, options, false);
    }
}

void FTPerson::appendRelativesEvent(FTEvent* event, FTPerson* owner, long relationship, long pcRelType,
    std::vector<ListedEvent>& events, const EventListOptions& options, bool aDeath, const LivingBirths* births) const
{
    if (!event || event->isDeleted())
        return;
    // What there is to fill in is listed whatever it holds and whenever it fell, but for a relative's death: that
    // has its place in the person's life by its date alone (KnownDeath).
    const bool entered = options.taken == Taken::Entered;
    if (entered ? aDeath && !KnownDeath::relativesDeathListedByDate(event) : event->isEmptyEvent())
        return;
    if ((!entered || aDeath) && !isLdsOrdinance(event->subtype())
        && !(births && births->withholdsEvent(event, owner))) {
        const quint32 died = death() ? death()->lDate() : 0;
        if (died != 0 && event->lDate() > died)
            return;
    }
    events.push_back({ event, owner, relationship, pcRelType });
}
