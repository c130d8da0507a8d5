#pragma once

#include <QList>

class FTPerson;

// The walks up natural parent-child links shared by blood relationships and ancestral views. They read each
// person's links directly (no sorting, no repairs), which keeps a walk over a whole generation cheap.
namespace NaturalLinks {
// Appends the parents of `person` along links of type natural (1), fathers first; parents that can no longer be
// read are skipped.
void appendNaturalParents(const FTPerson* person, QList<FTPerson*>& out);
// The same along links of type natural and links the file left of unknown kind (0, or a code that is no kind):
// a parent who may be a natural parent, as far as the file tells.
void appendNaturalOrOpenParents(const FTPerson* person, QList<FTPerson*>& out);
// Whether a link's type is none of natural, step, foster, adopted and not related.
bool isOfUnknownKind(int pcRelType);
}
