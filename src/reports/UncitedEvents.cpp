/*
 * Finds events that no source cites and settles which person stands for an event. The filter works
 * on the list it is handed, so a list fetched once can be filtered again when the choice changes.
 */
#include "reports/UncitedEvents.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

#include "shell/Alerts.h"

QList<FTEvent*> UncitedEvents::allEvents(FTMoc* moc)
{
    return moc->fetch<FTEvent>();
}

QList<FTEvent*> UncitedEvents::filter(const QList<FTEvent*>& events, bool excludeCited)
{
    if (!excludeCited)
        return events;
    QList<FTEvent*> out;
    // Order is kept, and deleted events are dropped before their citations are read.
    for (FTEvent* e : events)
        if (!e->isDeleted() && e->sourceRels().isEmpty())
            out << e;
    return out;
}

FTPerson* UncitedEvents::personToPromote(const FTEvent* event)
{
    if (!event)
        return nullptr;
    if (FTPerson* person = event->person())
        return person;
    const FTSpouseRel* couple = event->spouseRel();
    if (!couple || !couple->husband() || !couple->wife())
        return nullptr;
    FTPerson* husband = couple->husband();
    FTPerson* wife = couple->wife();
    // Yes picks the husband, No the wife; both are known to exist by now.
    return Alerts::displayYesNoQuery(
               LocalizedString(QStringLiteral("promoteHusbandOrWife")), husband->firstName(), wife->firstName())
        ? husband
        : wife;
}
