#pragma once

#include <QList>
#include <QString>

class FTManagedObject;
class FTPerson;
class FTSourceRel;

// The citations that support a value a merge takes from one person into another, so that the value never arrives
// without its evidence, and the way a question names a citation before anything cited goes.
//
// A birth or a death is supported by every citation of the event. The name, the title, the cause of death and the
// notes are supported by those of the person's own citations whose topic names that field ("Name", "Name, Title",
// the import's "Note"), and, wherever the GEDCOM import put a citation of them, by the citations of the record that
// holds it: a title by those of the title and occupation events whose value it holds (a "1 TITL" line is kept as
// both), a cause of death by those of the death that states it. A citation of the person without a topic supports
// no one field, and moves with Move Citations; the comments, made of lines the import did not read, keep what cited
// them in their text.
//
// A value taken brings its citations into the record of the other person that holds that field: a birth's into its
// birth, a title's into the person itself, naming the field, where it came from an event.
//
//   for (FTSourceRel* c : SupportingCitations::of(duplicate, MergeTag::Birth)) ...
//   SupportingCitations::copyInto(SupportingCitations::of(duplicate, tag), focal, tag);
//   info << SupportingCitations::named(citation);      // "Parish register", p. 9
namespace SupportingCitations {
// The citations of `person` that support what the button of `tag` (MergeTag) takes; none for a group no citation
// supports (the sex, the comments) or for a person without that value.
QList<FTSourceRel*> of(const FTPerson* person, int tag);
// The record of `person` into which the citations of the group of `tag` are taken: the birth, the death, or the
// person itself; null for a group none support, or when the person lacks the event.
FTManagedObject* holderOf(FTPerson* person, int tag);
// The citations `holder` holds itself: an event's or a picture's, or a person's own (not those of its events or
// pictures, which name the person as well).
QList<FTSourceRel*> heldBy(const FTManagedObject* holder);
// Whether the citation's topic names `field` ("Name", "Title", "Notes" or "CauseOfDeath"), as written by the
// citation sheet or the import, in any letter case.
bool topicNames(const FTSourceRel* citation, const QString& field);
// Two citations of one source alike in topic, page, notes and certainty (absent and empty alike).
bool same(const FTSourceRel* a, const FTSourceRel* b);
// The topic a copy of `citation` taken along with the group of `tag` carries: its own, but for one that comes from
// an event into the person's own citations (a title event's, a death's for the cause of death), which names the
// field it now supports.
QString topicOfCopy(const FTSourceRel* citation, int tag);
// Whether `held` is `citation`'s equal (same()), or the copy a merge took along of it (topicOfCopy()): the evidence
// stays where `held` is.
bool sameOrCopy(const FTSourceRel* held, const FTSourceRel* citation);
// Copies each of `citations` (of the database of `into`) that `into` holds no equal of for the group of `tag` into
// the record holderOf() gives, with every value as stored but its topic (topicOfCopy()); a copy of an event's
// citation names the event's person, as the event's own do. Answers how many were copied.
int copyInto(const QList<FTSourceRel*>& citations, FTPerson* into, int tag);
// The source's title (its short title, or its number, where it has none) in quotes, and the page where there is
// one: what a question names a citation by.
QString named(const FTSourceRel* citation);
// What the citation supports, in words: the event's kind, the picture's file, or the person's field its topic
// names (the person, where it names none).
QString supportedItem(const FTSourceRel* citation);
}
