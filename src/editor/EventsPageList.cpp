/*
 * Gathers a person's own events and those of relatives into one list of rows ordered by date.
 * createEventInfoArray first takes the own events, then lets the add methods offer relatives'
 * events, which pass through appendRelativesEventInfo for the final choice. After that the rows
 * are sorted, and a placeholder for a missing death goes last. The public birth and death members
 * are side results of a build, so they describe the person only after one has run.
 */
#include "editor/EventsPageList.h"

#include "model/BidiText.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QSet>

#include <algorithm>

namespace {
// LDS ordinances are listed whenever they took place: they are often done long after a death.
bool isLdsOrdinance(const QString& subtype)
{
    static const QSet<QString> ordinances { QStringLiteral("BAPL"), QStringLiteral("CONL"), QStringLiteral("ENDL"),
        QStringLiteral("SLGC"), QStringLiteral("SLGS") };
    return ordinances.contains(subtype);
}
}

EventsPageList::Rows EventsPageList::createEventInfoArray()
{
    return createEventInfoArray(UserDefaults::standard().boolForKey(QStringLiteral("includeRelatedEvents")));
}

EventsPageList::Rows EventsPageList::createEventInfoArray(bool includeRelatedEvents)
{
    Rows rows;
    // Reset before the check for a person, so that a build without one does not leave the values
    // of an earlier build.
    lBirthDate = lDeathDate = 0;
    selObjBirth = nullptr;
    FTPerson* person = m_person;
    if (!person)
        return rows;
    if (FTEvent* birth = person->birth()) {
        lBirthDate = birth->lDate();
        selObjBirth = birth;
        rows.push_back(std::make_unique<EventInfo>(birth, person, EventInfo::Own, 0));
    }
    // The death's row: its event's, or with none a row that stands for the death event at the end of the list.
    auto deathRow = std::make_unique<EventInfo>(person->death(), person, EventInfo::Own, 0);
    // Moving the row away empties deathRow, and the test near the end uses that: a deathRow still
    // set means there is no death event. Such a row is held back until after the sort, because the
    // sort keys are read from each row's event.
    if (const FTEvent* death = deathRow->pEvent()) {
        lDeathDate = death->lDate();
        rows.push_back(std::move(deathRow));
    }
    for (FTEvent* e : person->otherEvents())
        if (!e->isDeleted())
            rows.push_back(std::make_unique<EventInfo>(e, person, EventInfo::Own, 0));
    if (includeRelatedEvents) {
        addChildrensEvents(rows);
        addParentsEvents(rows);
    }
    // Events of couples are added whatever includeRelatedEvents says.
    addSpousesEvents(rows);

    struct Key {
        qint64 date;
        long seqNo;
        QString subtype;
    };
    std::vector<std::pair<Key, std::unique_ptr<EventInfo>>> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        row->setSelectedPerson(person);
        const FTEvent* e = row->pEvent();
        keyed.push_back({ Key { e->lDateForEventsListSort(), row->seqNo(), e->subtype() }, std::move(row) });
    }
    // Date decides first, then seqNo, then the tag: on one date seqNo 2 comes before seqNo 5
    // whatever their tags. Rows equal in all three keep the order of gathering, own events before
    // those of relatives.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.date != b.first.date)
            return a.first.date < b.first.date;
        if (a.first.seqNo != b.first.seqNo)
            return a.first.seqNo < b.first.seqNo;
        return a.first.subtype < b.first.subtype;
    });
    rows.clear();
    for (auto& [key, row] : keyed)
        rows.push_back(std::move(row));

    if (deathRow) {
        deathRow->setSelectedPerson(person);
        deathRow->setPlaceHolderName(QStringLiteral("(%1 %2)").arg(
            LocalizedString(QStringLiteral("NoDeathDate")), BidiText::shownNameOf(person)));
        rows.push_back(std::move(deathRow));
    }
    return rows;
}

void EventsPageList::addChildrensEvents(Rows& rows)
{
    for (const FTPcRel* link : m_person->childRels()) {
        FTPerson* child = link->child();
        const int type = link->intPcRelType();
        if (!child || (type == FTPcRel::kStep && !showStepRels))
            continue;
        // A step child taken is taken as every other child, its birth too.
        appendRelativesEventInfo(child->birth(), child, EventInfo::Child, type, rows);
        // A relative's death without a date is left out, while a child's undated birth is still
        // offered.
        if (FTEvent* died = child->death(); died && died->lDate() != 0)
            appendRelativesEventInfo(died, child, EventInfo::Child, type, rows);
    }
}

void EventsPageList::addParentsEvents(Rows& rows)
{
    for (const FTPcRel* link : m_person->parentRels()) {
        FTPerson* parent = link->parent();
        const int type = link->intPcRelType();
        if (!parent || (type == FTPcRel::kStep && !showStepRels))
            continue;
        if (FTEvent* died = parent->death(); died && died->lDate() != 0)
            appendRelativesEventInfo(died, parent, EventInfo::Parent, type, rows);
    }
}

void EventsPageList::addSpousesEvents(Rows& rows)
{
    for (const FTSpouseRel* couple : m_person->spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(m_person);
        // A couple without a partner still offers its marriage and other marriage events, with a
        // null owner; only the death below needs a partner.
        appendRelativesEventInfo(couple->marriage(), partner, EventInfo::Spouse, 0, rows);
        if (partner)
            if (FTEvent* died = partner->death(); died && died->lDate() != 0)
                appendRelativesEventInfo(died, partner, EventInfo::Spouse, 0, rows);
        for (FTEvent* e : couple->otherMarriageEvents())
            appendRelativesEventInfo(e, partner, EventInfo::Spouse, 0, rows);
    }
}

void EventsPageList::appendRelativesEventInfo(
    FTEvent* event, FTPerson* owner, long relationship, long pcRelType, Rows& rows)
{
    if (!event || event->isDeleted())
        return;
    // An ordinance skips the whole switch, so neither its type nor its date can keep it out.
    if (!isLdsOrdinance(event->subtype())) {
        switch (event->type()) {
        case FTEvent::DeathEvent: {
            const FTEvent* died = m_person->death();
            lDeathDate = died ? died->lDate() : 0;
            // With lDeathDate 500, a relative's death at 500 is kept and one at 501 is left out.
            // When the person has no death or an undated one, lDeathDate is 0 and no relative's
            // death is held back.
            if (lDeathDate != 0 && event->lDate() > lDeathDate)
                return;
            break;
        }
        case FTEvent::BirthEvent:
            if (relationship != EventInfo::Child)
                return;
            break;
        case FTEvent::MarriageEvent:
        case FTEvent::OtherMarriageEvent:
            break;
        default:
            return;
        }
    }
    rows.push_back(std::make_unique<EventInfo>(event, owner, relationship, pcRelType));
}
