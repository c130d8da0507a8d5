#include "model/RelationshipWords.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/NaturalLinks.h"

#include "platform/Localizer.h"

namespace RelationshipWords {

QString typeWord(int pcRelType)
{
    switch (pcRelType) {
    case FTPcRel::kFoster:
        return LocalizedString("Foster");
    case FTPcRel::kAdopted:
        return LocalizedString("Adopted");
    case FTPcRel::kStep:
        return LocalizedString("Step");
    default:
        return QString(QLatin1String(""));
    }
}

QString kindAfterWord(int pcRelType)
{
    switch (pcRelType) {
    case FTPcRel::kNatural:
    case FTPcRel::kStep:
    case FTPcRel::kFoster:
    case FTPcRel::kAdopted:
        return QString(QLatin1String(""));
    case FTPcRel::kNotRelated:
        return LocalizedString("NotRelatedLink");
    default:
        return LocalizedString("KindUnknownLink");
    }
}

QString withTypeWord(int pcRelType, const QString& word)
{
    if (const QString after = kindAfterWord(pcRelType); !after.isEmpty())
        return word + QLatin1Char(' ') + after;
    const QString type = typeWord(pcRelType);
    return type.isEmpty() ? word : type + QLatin1Char(' ') + word;
}

QString parentsHeading(int pcRelType)
{
    switch (pcRelType) {
    case FTPcRel::kNatural:
        return LocalizedString("Parents");
    case FTPcRel::kAdopted:
        return LocalizedString("StoryAdoptedParents");
    default:
        return withTypeWord(pcRelType, LocalizedString("Parents"));
    }
}

QString childrenHeading(int pcRelType)
{
    return withTypeWord(pcRelType, LocalizedString("Children"));
}

bool isOfListedKind(int pcRelType, int kind)
{
    return kind == FTPcRel::kUnknown ? NaturalLinks::isOfUnknownKind(pcRelType) : pcRelType == kind;
}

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
