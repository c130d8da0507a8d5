// The death a list shows for a person: none where its date is empty, whatever else states it.
#include "model/FTEvent.h"
#include "model/FTPerson.h"

const FTEvent* deathToShow(const FTPerson* person)
{
    const FTEvent* death = person->death();
    return death && !death->date().isEmpty() ? death : nullptr;
}
