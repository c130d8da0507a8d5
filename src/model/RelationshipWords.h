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
// `male`, `female` or `neither` by the person's gender text (a null person is neither).
QString byGender(const FTPerson* person, const QString& male, const QString& female, const QString& neither);
}
