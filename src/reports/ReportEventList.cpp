/*
 * Builds the event rows for one person by turning the caller's flags into model options and
 * leaving the gathering to the person.
 */
#include "reports/ReportEventList.h"

#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/LinkKinds.h"

std::vector<std::unique_ptr<EventInfo>> ReportEventList::createEventInfoArray(
    FTPerson* person, bool includeRelatedEvents, bool showStepRels, const LivingBirths* births)
{
    if (!person)
        return {};
    // Relatives and the link filter keep their defaults unless a flag below changes them, so with
    // step relatives on no filter is set.
    EventListOptions options;
    if (includeRelatedEvents)
        options.relatives = EventListOptions::Relatives::CouplesChildrenAndParents;
    // Step relatives only when asked for, and then with every event the others bring.
    if (!showStepRels)
        options.takesLinkType = [](int type) { return LinkKinds::kindOf(type) != FTPcRel::kStep; };
    options.births = births;
    return person->createEventInfoArray(options);
}
