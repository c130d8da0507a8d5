#pragma once

#include <QString>

class FTPerson;

// The small pieces that relationship labels are made of, shared by the relatives lists, the event rows and the
// kinship tree.
namespace RelationshipWords {
// The localised "Foster", "Adopted" or "Step" for link types 4, 8 and 2; empty for any other type.
QString typeWord(int pcRelType);
// The localised "(kind unknown)" or "(not related)" that follows a word for a link of unknown kind (0, and any
// code that is no kind) or of type 4096; empty for the other types.
QString kindAfterWord(int pcRelType);
// The word with the link's kind, so that no link reads as natural that is not: "Adopted Son", "Foster Mother",
// "Son (kind unknown)", "Father (not related)"; the bare word for a natural link ("Mother").
QString withTypeWord(int pcRelType, const QString& word);
// The heading over a person's parents, or children, of one kind: "Parents", "Adoptive parents", "Foster Parents",
// "Parents (kind unknown)"; "Children", "Step Children", "Children (kind unknown)".
QString parentsHeading(int pcRelType);
QString childrenHeading(int pcRelType);
// The kinds in the order a person's relatives are listed by kind: natural, step, adopted, foster, unknown (0
// stands for every code that is no kind), not related.
inline constexpr int kListedKinds[] = { 1, 2, 8, 4, 0, 4096 };
// Whether a link of type `pcRelType` is listed under `kind` of kListedKinds.
bool isOfListedKind(int pcRelType, int kind);
// `male`, `female` or `neither` by the person's gender text (a null person is neither).
QString byGender(const FTPerson* person, const QString& male, const QString& female, const QString& neither);
// The same with the keys of the three localised texts, of which only the one chosen is looked up: the relatives
// lists and the relationship path name every person they take this way.
QString byGenderKey(const FTPerson* person, const char* maleKey, const char* femaleKey, const char* neitherKey);
}
