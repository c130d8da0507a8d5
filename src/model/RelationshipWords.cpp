/*
 * Picks one of three words by a person's sex: the male test comes first, then the female one, and
 * a null person or one who passes neither gets the third.
 */
#include "model/RelationshipWords.h"

#include "model/FTPerson.h"

#include "platform/Localizer.h"

namespace RelationshipWords {

QString byGender(const FTPerson* person, const QString& male, const QString& female, const QString& neither)
{
    if (person && person->isMale())
        return male;
    if (person && person->isFemale())
        return female;
    return neither;
}

QString byGenderKey(const FTPerson* person, const char* maleKey, const char* femaleKey, const char* neitherKey)
{
    const char* key = !person ? neitherKey : person->isMale() ? maleKey : person->isFemale() ? femaleKey : neitherKey;
    return LocalizedString(QLatin1String(key));
}

}
