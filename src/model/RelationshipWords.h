#pragma once

#include <QString>

class FTPerson;

// The word of a relationship by the sex of the person it names, shared by the relatives lists, the event rows and
// the kinship tree. The kind of a parent-child link is named by LinkKinds.
namespace RelationshipWords {
// `male`, `female` or `neither` by the person's gender text (a null person is neither).
QString byGender(const FTPerson* person, const QString& male, const QString& female, const QString& neither);
// The same with the keys of the three localised texts, of which only the one chosen is looked up: the relatives
// lists and the relationship path name every person they take this way.
QString byGenderKey(const FTPerson* person, const char* maleKey, const char* femaleKey, const char* neitherKey);
}
