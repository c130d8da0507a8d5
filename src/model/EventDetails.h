#pragma once

#include "model/FTEvent.h"

#include <QString>

// Whether an event holds anything beyond its kind: a date (the "Y" of one known to have happened too), a place,
// notes, a cause, or a name other than the one of its kind (a TYPE line names an event). Citations are the
// caller's to add: the import knows them from the lines it read, without reading the event's citations back.
// The import tells by it what a file's event kept and which empty marriage a couple's second family record may
// replace; MadeUpPartner which events of a partner the import made up the user has filled in since.
// `happenedCounts`: whether the "Y" alone, an event known to have happened and nothing more, counts as a detail.
inline bool holdsDetails(const FTEvent& event, const QString& nameOfItsKind, bool happenedCounts = true)
{
    const QString date = event.stringValue("date");
    if ((!date.isEmpty() && (happenedCounts || date.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0))
        || event.lDate() != 0)
        return true;
    if (!event.place().trimmed().isEmpty() || !event.notes().trimmed().isEmpty()
        || !event.causeOfEvent().trimmed().isEmpty())
        return true;
    const QString name = event.stringValue("name").trimmed();
    return !name.isEmpty() && name != nameOfItsKind;
}
