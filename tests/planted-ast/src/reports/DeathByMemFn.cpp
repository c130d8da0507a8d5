// Whether a person died, read through std::mem_fn of the death event: an empty one counts.
#include "model/FTPerson.h"

#include <functional>

bool died(const FTPerson* person)
{
    const auto deathOf = std::mem_fn(&FTPerson::death);
    return deathOf(person) != nullptr;
}
