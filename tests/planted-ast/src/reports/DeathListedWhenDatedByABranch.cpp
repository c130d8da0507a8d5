// A list of a person's events that takes a death only when it has a year: the year tested, the death listed in the
// branch it leads to.
#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include <QList>

void addDeath(const FTPerson* person, QList<FTEvent*>& events)
{
    if (FTEvent* death = person->death(); death && death->year() != 0)
        events << death;
}
