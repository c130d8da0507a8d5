// A person's years that take a death without a year for no death: the year asked of a helper.
#include "model/FTEvent.h"
#include "model/FTPerson.h"

namespace {
int yearOf(const FTEvent* event)
{
    return event ? event->year() : 0;
}
}

QString livingOrDead(const FTPerson* person)
{
    if (yearOf(person->death()) == 0)
        return QStringLiteral("living");
    return QStringLiteral("died");
}
