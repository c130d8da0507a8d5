// Whether a person died, read through a member pointer to the death event.
#include "model/FTPerson.h"

bool mayBeLiving(const FTPerson* person)
{
    const auto died = &FTPerson::death;
    return (person->*died)() == nullptr;
}
