// Whether a person died, decided by the cause of death alone.
#include "model/FTPerson.h"

QString causeWord(const FTPerson* person)
{
    const QString cause = person->causeOfDeath();
    return cause.trimmed().isEmpty() ? QStringLiteral("living") : QStringLiteral("dead");
}
