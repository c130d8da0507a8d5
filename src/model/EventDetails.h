#pragma once

#include "model/FTEvent.h"
#include "model/ShownDates.h"

#include <QString>
#include <QStringView>

// Whether an event's stored name says more than its kind does. A name of blanks says nothing, nor does the name of
// the event's own kind, which the import stores on every event a file gave no name of its own (the editor stores
// none). Compared as stored: another spelling of the kind's name is a name of the user's.
inline bool namesMoreThanItsKind(QStringView name, QStringView nameOfItsKind)
{
    name = name.trimmed();
    return !name.isEmpty() && name != nameOfItsKind;
}

// Whether an event holds anything beyond its kind: a date (the "Y" of one known to have happened too), a place,
// notes, a cause, or a name other than the one of its kind (a TYPE line names an event). Citations are the
// caller's to add: the import knows them from the lines it read, without reading the event's citations back.
// The import tells by it what a file's event kept and which empty marriage a couple's second family record may
// replace; MadeUpPartner which events of a partner the import made up the user has filled in since.
// `happenedCounts`: whether the "Y" alone, an event known to have happened and nothing more, counts as a detail.
inline bool holdsDetails(const FTEvent& event, const QString& nameOfItsKind, bool happenedCounts = true)
{
    const QString date = event.stringValue("date");
    if ((!date.isEmpty() && (happenedCounts || !ShownDates::undatedButHappened(date)))
        || event.lDate() != 0)
        return true;
    if (!event.place().trimmed().isEmpty() || !event.notes().trimmed().isEmpty()
        || !event.causeOfEvent().trimmed().isEmpty())
        return true;
    return namesMoreThanItsKind(event.stringValue("name"), nameOfItsKind);
}
