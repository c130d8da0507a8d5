#pragma once

#include <memory>
#include <vector>

class EventInfo;
class FTPerson;
class LivingBirths;

// A person's events list as the narrative report writes it: the model's list (FTPerson::createEventInfoArray),
// except that step relatives stay out unless `showStepRels` is on (and then come in as every other relative, a
// step child's birth too); the couples' events are listed whether or not relatives' events are.
//
//   auto rows = ReportEventList::createEventInfoArray(person, includeRelatedEvents, options.showStepRels);
namespace ReportEventList {
// A child's birth that `births` leaves out is listed whatever its date (EventListOptions::births).
std::vector<std::unique_ptr<EventInfo>> createEventInfoArray(
    FTPerson* person, bool includeRelatedEvents, bool showStepRels, const LivingBirths* births = nullptr);
}
