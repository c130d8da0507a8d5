#include "merge/SupportingCitations.h"

#include "merge/PersonFieldsMerge.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The field whose citations a button takes along, by the words a topic names it with: the citation sheet writes
// the localized word, the import the GEDCOM structure's English one ("Note" for a citation inside a note).
QStringList fieldWords(int tag)
{
    switch (tag) {
    case MergeTag::Name:
        return { QStringLiteral("Name") };
    case MergeTag::Title:
        return { QStringLiteral("Title") };
    case MergeTag::NotesReplaced:
    case MergeTag::NotesAppended:
        return { QStringLiteral("Notes"), QStringLiteral("Note") };
    default:
        return {};
    }
}

// The citations of the person itself, not those of its events or pictures (which name the person as well).
QList<FTSourceRel*> ownCitations(const FTPerson* person)
{
    QList<FTSourceRel*> out;
    for (FTSourceRel* citation : person->sourceRels())
        if (!citation->event() && !citation->picture())
            out << citation;
    return out;
}

}

QList<FTSourceRel*> SupportingCitations::heldBy(const FTManagedObject* holder)
{
    if (const auto* event = dynamic_cast<const FTEvent*>(holder))
        return event->sourceRels();
    if (const auto* person = dynamic_cast<const FTPerson*>(holder))
        return ownCitations(person);
    if (const auto* picture = dynamic_cast<const FTPicture*>(holder))
        return picture->sourceRels();
    return {};
}

bool SupportingCitations::topicNames(const FTSourceRel* citation, const QString& field)
{
    if (!citation)
        return false;
    const QString topic = citation->itemDescribed();
    if (topic.trimmed().isEmpty())
        return false;
    const QString localized = LocalizedString(field);
    for (const QString& word : topic.split(QLatin1Char(','))) {
        const QString w = word.trimmed();
        if (TextMatch::equals(w, field) || TextMatch::equals(w, localized))
            return true;
    }
    return false;
}

QList<FTSourceRel*> SupportingCitations::of(const FTPerson* person, int tag)
{
    if (!person)
        return {};
    if (tag == MergeTag::Birth)
        return person->birth() ? person->birth()->sourceRels() : QList<FTSourceRel*>();
    if (tag == MergeTag::Death)
        return person->death() ? person->death()->sourceRels() : QList<FTSourceRel*>();
    const QStringList words = fieldWords(tag);
    QList<FTSourceRel*> out;
    if (words.isEmpty())
        return out;
    for (FTSourceRel* citation : ownCitations(person))
        if (std::any_of(words.begin(), words.end(), [citation](const QString& w) { return topicNames(citation, w); }))
            out << citation;
    return out;
}

FTManagedObject* SupportingCitations::holderOf(FTPerson* person, int tag)
{
    if (!person)
        return nullptr;
    if (tag == MergeTag::Birth)
        return person->birth();
    if (tag == MergeTag::Death)
        return person->death();
    return fieldWords(tag).isEmpty() ? nullptr : person;
}

bool SupportingCitations::same(const FTSourceRel* a, const FTSourceRel* b)
{
    // Qt compares a null and an empty text as equal: two absent values are alike.
    return a && b && a->source() == b->source() && a->itemDescribed() == b->itemDescribed()
        && a->reference() == b->reference() && a->notes() == b->notes()
        && a->value(Key("certainty")) == b->value(Key("certainty"));
}

int SupportingCitations::copyInto(const QList<FTSourceRel*>& citations, FTManagedObject* holder)
{
    if (!holder)
        return 0;
    int copied = 0;
    for (const FTSourceRel* citation : citations) {
        if (!citation || !citation->source())
            continue;
        const QList<FTSourceRel*> held = heldBy(holder);
        if (std::any_of(held.begin(), held.end(), [citation](const FTSourceRel* c) { return same(c, citation); }))
            continue;
        if (citation->copyFor(holder))
            ++copied;
    }
    return copied;
}

QString SupportingCitations::named(const FTSourceRel* citation)
{
    const FTSource* source = citation ? citation->source() : nullptr;
    QString title = source ? source->title().trimmed() : QString();
    if (title.isEmpty() && source)
        title = source->abbreviatedTitle().trimmed();
    if (title.isEmpty())
        title = source ? L("MergeCitationSourceNumber").arg(source->numericId()) : L("MergeCitationNoSource");
    const QString page = citation ? citation->reference().trimmed() : QString();
    return page.isEmpty() ? L("MergeCitationNamedNoPage").arg(title) : L("MergeCitationNamed").arg(title, page);
}

QString SupportingCitations::supportedItem(const FTSourceRel* citation)
{
    if (!citation)
        return {};
    if (const FTEvent* event = citation->event())
        return event->subtypeName();
    if (const FTPicture* picture = citation->picture())
        return picture->filename().isEmpty() ? picture->name() : picture->filename();
    const QString topic = citation->itemDescribed().trimmed();
    return topic.isEmpty() ? L("MergeCitedPerson") : topic;
}
