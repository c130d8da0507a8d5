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
    case MergeTag::CauseOfDeath:
        return { QStringLiteral("CauseOfDeath") };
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

bool isOwn(const FTSourceRel* citation)
{
    return citation && citation->person() && !citation->event() && !citation->picture();
}

// The import keeps a "1 TITL" or "1 OCCU" line as an event and adds its value to the person's title: such an event
// supports the title while the title holds its value (the line's text, or where a TYPE line named the event, the
// description kept at the head of its notes), as the import's own test for adding it reads.
bool givesTitle(const FTEvent* event, const QString& title)
{
    const QString subtype = event->subtype();
    if (subtype != QLatin1String("TITL") && subtype != QLatin1String("OCCU"))
        return false;
    for (const QString& value : { event->stringValue(Key("name")), event->notes().section(QLatin1Char('\n'), 0, 0) })
        if (!value.trimmed().isEmpty() && TextMatch::contains(title, value.trimmed()))
            return true;
    return false;
}

// The cause of death stands in the person and, as the import keeps a "2 CAUS" line, in the death too: the death's
// citations support the cause where the death states it.
bool statesCause(const FTEvent* death, const QString& cause)
{
    return death && !cause.trimmed().isEmpty() && TextMatch::equals(death->causeOfEvent().trimmed(), cause.trimmed());
}

// The group of the person's field that an event's citations support where it holds that field's value: the title
// for a title or occupation event, the cause of death for the death; 0 for any other.
int fieldSupportedBy(const FTEvent* event)
{
    if (!event)
        return 0;
    if (event->type() == FTEvent::DeathEvent)
        return MergeTag::CauseOfDeath;
    const QString subtype = event->subtype();
    return subtype == QLatin1String("TITL") || subtype == QLatin1String("OCCU") ? int(MergeTag::Title) : 0;
}

// Alike in source, page, notes and certainty, whatever their topics say (a null and an empty text alike).
bool sameEvidence(const FTSourceRel* a, const FTSourceRel* b)
{
    return a && b && a->source() == b->source() && a->reference() == b->reference() && a->notes() == b->notes()
        && a->value(Key("certainty")) == b->value(Key("certainty"));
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
    // Where the import put a citation of the field: in the record that holds the same value.
    if (tag == MergeTag::Title && !person->title().trimmed().isEmpty()) {
        const QString title = person->title();
        for (const FTEvent* event : person->otherEvents())
            if (givesTitle(event, title))
                out << event->sourceRels();
    } else if (tag == MergeTag::CauseOfDeath && statesCause(person->death(), person->causeOfDeath())) {
        out << person->death()->sourceRels();
    }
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
    return sameEvidence(a, b) && a->itemDescribed() == b->itemDescribed();
}

QString SupportingCitations::topicOfCopy(const FTSourceRel* citation, int tag)
{
    if (!citation)
        return {};
    const QStringList words = fieldWords(tag);
    // An event's citation taken into the person's own names the field there, as the citation sheet writes it.
    if (citation->event() && !words.isEmpty())
        return LocalizedString(words.first());
    return citation->itemDescribed();
}

bool SupportingCitations::sameOrCopy(const FTSourceRel* held, const FTSourceRel* citation)
{
    if (same(held, citation))
        return true;
    const int field = citation ? fieldSupportedBy(citation->event()) : 0;
    return field != 0 && isOwn(held) && sameEvidence(held, citation)
        && held->itemDescribed() == topicOfCopy(citation, field);
}

int SupportingCitations::copyInto(const QList<FTSourceRel*>& citations, FTPerson* into, int tag)
{
    FTManagedObject* holder = holderOf(into, tag);
    if (!holder)
        return 0;
    int copied = 0;
    for (const FTSourceRel* citation : citations) {
        if (!citation || !citation->source())
            continue;
        // Held already, by the record it goes into or by another that supports the same field here.
        const QList<FTSourceRel*> held = heldBy(holder) + of(into, tag);
        if (std::any_of(held.begin(), held.end(), [citation](const FTSourceRel* c) { return sameOrCopy(c, citation); }))
            continue;
        FTSourceRel* copy = citation->copyFor(holder);
        if (!copy)
            continue;
        if (const QString topic = topicOfCopy(citation, tag); topic != copy->itemDescribed())
            copy->setItemDescribed(topic);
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
