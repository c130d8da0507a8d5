#include "tools/RtfText.h"

#include "model/FTPerson.h"

#include "platform/store/TextMatch.h"

QStringList sortByNameWithYears(QList<FTPerson*>& people)
{
    return TextMatch::sortByName(people, [](const FTPerson* p) { return p->nameWithBirthAndDeathYears(); });
}
