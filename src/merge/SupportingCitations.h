#pragma once

#include <QList>
#include <QString>

class FTManagedObject;
class FTPerson;
class FTSourceRel;

// The citations that support a value a merge takes from one person into another, so that the value never arrives
// without its evidence, and the way a question names a citation before anything cited goes.
//
// A birth or a death is supported by every citation of the event. The name, the title and the notes are supported
// by those of the person's own citations whose topic names that field ("Name", "Name, Title", the import's "Note");
// a citation of the person without a topic supports no one field, and moves with Move Citations.
//
//   for (FTSourceRel* c : SupportingCitations::of(duplicate, MergeTag::Birth)) ...
//   SupportingCitations::copyInto(SupportingCitations::of(duplicate, tag), SupportingCitations::holderOf(focal, tag));
//   info << SupportingCitations::named(citation);      // "Parish register", p. 9
namespace SupportingCitations {
// The citations of `person` that support what the button of `tag` (MergeTag) takes; none for a group no citation
// supports (the sex, the cause of death, the comments) or for a person without that event.
QList<FTSourceRel*> of(const FTPerson* person, int tag);
// The record of `person` whose citations support the group of `tag`: the birth, the death, or the person itself;
// null for a group none support, or when the person lacks the event.
FTManagedObject* holderOf(FTPerson* person, int tag);
// The citations `holder` holds itself: an event's or a picture's, or a person's own (not those of its events or
// pictures, which name the person as well).
QList<FTSourceRel*> heldBy(const FTManagedObject* holder);
// Whether the citation's topic names `field` ("Name", "Title" or "Notes"), as written by the citation sheet or the
// import, in any letter case.
bool topicNames(const FTSourceRel* citation, const QString& field);
// Two citations of one source alike in topic, page, notes and certainty (absent and empty alike).
bool same(const FTSourceRel* a, const FTSourceRel* b);
// Copies each of `citations` (of the holder's own database) that `holder` holds no equal of into it, with every
// value as stored; a copy of an event's citation names the event's person, as the event's own do. Answers how
// many were copied.
int copyInto(const QList<FTSourceRel*>& citations, FTManagedObject* holder);
// The source's title (its short title, or its number, where it has none) in quotes, and the page where there is
// one: what a question names a citation by.
QString named(const FTSourceRel* citation);
// What the citation supports, in words: the event's kind, the picture's file, or the person's field its topic
// names (the person, where it names none).
QString supportedItem(const FTSourceRel* citation);
}
