#include "reports/ReportEventList.h"

#include "model/EventInfo.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/LinkKinds.h"

namespace {
using Rows = std::vector<std::unique_ptr<EventInfo>>;
}

Rows ReportEventList::createEventInfoArray(
    FTPerson* person, bool includeRelatedEvents, bool showStepRels, const LivingBirths* births)
{
    Rows rows;
    if (!person)
        return rows;
    person->addOwnEventsTo(rows);
    if (includeRelatedEvents) {
        person->addChildrensEventsTo(rows, births);
        person->addParentsEventsTo(rows);
        // Step relatives only when asked for, and then with every event the others bring.
        if (!showStepRels)
            std::erase_if(rows, [](const std::unique_ptr<EventInfo>& row) {
                return (row->relationship() == EventInfo::Child || row->relationship() == EventInfo::Parent)
                    && LinkKinds::kindOf(int(row->pcRelType())) == FTPcRel::kStep;
            });
    }
    person->addSpousesEventsTo(rows);
    for (auto& row : rows)
        row->setSelectedPerson(person);
    FTPerson::sortEventInfoArray(rows);
    return rows;
}
