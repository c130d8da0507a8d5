// Whether a person died, asked of a lambda that reads the death event: an empty one counts.
#include "model/FTPerson.h"

QString stateOf(const FTPerson* person)
{
    const auto deathOf = [](const FTPerson* p) { return p->death(); };
    QString state = QStringLiteral("living");
    if (deathOf(person))
        state = QStringLiteral("deceased");
    return state;
}
