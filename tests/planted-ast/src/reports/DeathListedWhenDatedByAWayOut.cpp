// A list of a person's events that takes a death only when it is dated, as a list of relatives' events was written:
// the date tested beside the null test, a way out, then the death listed.
#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include <QList>

void listDeath(const FTPerson* person, QList<FTEvent*>& events)
{
    FTEvent* death = person->death();
    if (!death || death->lDate() == 0)
        return;
    events << death;
}
