#pragma once

#include <QList>
#include <QSet>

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
// The ancestors of `person` along natural links and links of unknown kind, as FTPerson::recurseAncestorsSet(set,
// {person}, true) makes them, given `natural`, their set along natural links: `natural` itself when none of its
// people has a parent by a link of unknown kind (so in most databases no second set of every ancestor is kept),
// else the set made into `own`.
const QSet<FTPerson*>& ancestorsAcrossUnknownKinds(
    FTPerson* person, const QSet<FTPerson*>& natural, QSet<FTPerson*>& own);
}
