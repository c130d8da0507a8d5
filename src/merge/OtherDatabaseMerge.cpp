#include "merge/OtherDatabaseMerge.h"

#include "merge/MergeLists.h"
#include "merge/MergeStep.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/SupportingCitations.h"

#include "sources/SourceCloner.h"

#include "model/BidiText.h"
#include "shell/AlertHooks.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/TextMatch.h"

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

void beep()
{
    if (AlertHooks::shared().beep)
        AlertHooks::shared().beep();
}

bool isMarriageEvent(const FTEvent* event)
{
    return event->type() == FTEvent::MarriageEvent || event->type() == FTEvent::OtherMarriageEvent;
}

// The fields of an event a merge takes, as the question names them.
struct EventField {
    const char* key;
    const char* labelKey;
};
const EventField kEventFields[] = {
    { "date", "MergeEventFieldDate" },
    { "place", "MergeEventFieldPlace" },
    { "name", "MergeEventFieldName" },
    { "causeOfEvent", "MergeEventFieldCause" },
    { "notes", "MergeEventFieldNotes" },
    { "comments", "MergeEventFieldComments" },
};

// The fields `from` holds a text in that `into` has not: what merging it changes.
QList<EventField> eventFieldsTaken(const FTEvent* from, const FTEvent* into)
{
    QList<EventField> taken;
    for (const EventField& f : kEventFields) {
        const QString given = from->stringValue(Key(f.key));
        if (!given.isEmpty() && given != into->stringValue(Key(f.key)))
            taken << f;
    }
    return taken;
}

// A field's value as the question shows it: a date as a reader reads it, a place without its empty parts.
QString shownValue(const EventField& f, const QString& value)
{
    if (qstrcmp(f.key, "date") == 0)
        return ShownDates::ofText(value);
    if (qstrcmp(f.key, "place") == 0)
        return PlaceParts::shown(value);
    return value;
}

// An event as the user knows it: its type's name, then its date, place and description where it has them; a
// description that only says the type again ("Burial") is not said twice.
QString inWords(const FTEvent* event)
{
    const QString type = event->subtypeName();
    QStringList parts { type };
    for (const QString& part : { ShownDates::of(event), PlaceParts::shownOf(event), event->stringValue(Key("name")) })
        if (!part.trimmed().isEmpty() && !TextMatch::equals(part.trimmed(), type))
            parts << part;
    return parts.join(QStringLiteral(", "));
}

// Two citations (of either database) alike in every stored value but the number, the time of the last change and the
// topic (which a copy taken along with a field words otherwise).
bool sameValues(const FTSourceRel* a, const FTSourceRel* b)
{
    for (const QString& name : a->entity()->attributeNames())
        if (name != QLatin1String("numericId") && name != QLatin1String("lastChange")
            && name != QLatin1String("itemDescribed") && a->value(Key(name)) != b->value(Key(name)))
            return false;
    return true;
}
}

OtherDatabaseMerge::OtherDatabaseMerge(FTPerson* mergeFromPerson, FTPerson* mergeIntoPerson)
    : m_from(mergeFromPerson)
    , m_into(mergeIntoPerson)
    , m_moc1(mergeFromPerson ? mergeFromPerson->moc() : nullptr)
    , m_moc2(mergeIntoPerson ? mergeIntoPerson->moc() : nullptr)
{
    beginGroup();
}

OtherDatabaseMerge::~OtherDatabaseMerge()
{
    close();
}

void OtherDatabaseMerge::beginGroup()
{
    if (!m_moc2)
        return;
    m_moc2->undoManager()->beginUndoSession(L("MergePersonFromDb"));
    // Nothing reaches the file before the merge is whole: not a step, not the idle save, not the save of a window
    // that refreshes meanwhile.
    m_moc2->holdSaves();
    m_open = true;
}

void OtherDatabaseMerge::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_moc2->undoManager()->endUndoSession();
    m_moc2->releaseSaves();
    m_moc2->saveMoc();
}

bool OtherDatabaseMerge::mergeField(int tag, FTEvent* selectedEvent, QObject* window)
{
    if (!m_from || !m_into || !m_open)
        return false;
    if (tag == MergeTag::Relative) {
        beep();
        DisplayAlertAsSheet(window, AlertStyle::Warning, L("NoMergeRels"));
        return false;
    }
    const bool changed = mergeStep(m_moc2, L("MergePersonFromDb"), [&] {
        if (tag == MergeTag::Event)
            return mergeSelectedEvent(selectedEvent, window);
        const QString intoName = m_into->nameWithBirthAndDeathYears();
        // A value taken brings the citations that support it; a value held here already still gains those of
        // them it lacks. Cancelled, nothing is taken.
        const bool newValue = PersonFieldsMerge::offersNewValue(tag, m_from, m_into);
        if (newValue
            && !PersonFieldsMerge::take(tag, m_from, m_into, PersonFieldsMerge::Giver::OtherDatabase, intoName))
            return false;
        const int cited
            = mergeCitations(SupportingCitations::of(m_from, tag), SupportingCitations::holderOf(m_into, tag), tag);
        return newValue || cited > 0;
    });
    m_edited = m_edited || changed;
    return changed;
}

bool OtherDatabaseMerge::mergeSelectedEvent(FTEvent* fromEvent, QObject* window)
{
    if (!fromEvent) {
        DisplayAlertAsSheet(window, AlertStyle::Warning, L("SelectEventTryAgain"));
        return false;
    }
    const QString subtype = fromEvent->subtype();
    QList<FTEvent*> candidates;
    for (FTEvent* event : MergeLists::eventsWithMarriages(m_into))
        if (event->subtype() == subtype)
            candidates << event;
    const QString typeName = fromEvent->subtypeName();
    const QString intoName = BidiText::shownNameWithYears(m_into);
    if (isMarriageEvent(fromEvent) && candidates.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("MergeEventNoCouple").arg(typeName, intoName));
        return false;
    }
    const QString theirs = inWords(fromEvent);
    for (FTEvent* candidate : candidates) {
        const QList<EventField> taken = eventFieldsTaken(fromEvent, candidate);
        if (taken.isEmpty()) {
            DisplayAlert(AlertStyle::Warning, L("MergeEventHeld").arg(typeName, intoName, inWords(candidate)));
            return false;
        }
        QString question;
        if (candidates.size() > 1)
            question = L("MergeEventEachOffered").arg(intoName, QString::number(candidates.size()), typeName)
                + QStringLiteral("\n\n");
        question += L("MergeEventAsk").arg(typeName, intoName);
        QStringList info { L("MergeEventTheirs").arg(theirs), L("MergeEventOurs").arg(inWords(candidate)) };
        bool replaces = false;
        for (const EventField& f : taken) {
            const QString mine = candidate->stringValue(Key(f.key));
            const QString given = fromEvent->stringValue(Key(f.key));
            replaces = replaces || !mine.isEmpty();
            info << (mine.isEmpty() ? L("MergeAddValue").arg(L(f.labelKey), shownValue(f, given))
                                    : L("MergeReplaceValue").arg(L(f.labelKey), shownValue(f, mine), shownValue(f, given)));
        }
        // A value replaced here may be cited: the question names the citations, which stay with the event.
        if (replaces && !candidate->sourceRels().isEmpty()) {
            info << QString() << L("MergeReplacedCited");
            for (const FTSourceRel* citation : candidate->sourceRels())
                info << QStringLiteral("  ") + SupportingCitations::named(citation);
        }
        if (Prompts::current().choose(question, info.join(QLatin1Char('\n')), { L("Merge"), L("Ignore") }) == 0)
            return mergeEvent(fromEvent, candidate, m_into) != nullptr;
    }
    // A marriage belongs to a couple: without an event of its kind there is no couple here to give it to. Where
    // the user turned down every one there is, the question says so rather than that there is none.
    const QString create = candidates.isEmpty()
        ? L("MergeEventCreate").arg(typeName, intoName)
        : Counted::text(candidates.size(), "MergeEventCreateDeclined").arg(typeName, intoName);
    if (fromEvent->type() == FTEvent::OtherPersonalEvent
        && Prompts::current().choose(create, L("MergeEventTheirs").arg(theirs), { L("CreateEvent"), L("Ignore") }) == 0)
        return mergeEvent(fromEvent, nullptr, m_into) != nullptr;
    return false;
}

int OtherDatabaseMerge::mergeCitations(const QList<FTSourceRel*>& citations, FTManagedObject* into, int tag)
{
    if (!into)
        return 0;
    int merged = 0;
    for (const FTSourceRel* citation : citations) {
        if (!citation->source())
            continue;
        if (!m_sources)
            m_sources = std::make_unique<SourceCloner>(m_moc2);
        FTSource* source = m_sources->counterpartOrCopy(citation->source());
        const QString topic = tag != 0 ? SupportingCitations::topicOfCopy(citation, tag) : citation->itemDescribed();
        // Merged twice, or into a record that cites it already: one citation is enough.
        QList<FTSourceRel*> held = SupportingCitations::heldBy(into);
        if (tag != 0)
            held << SupportingCitations::of(m_into, tag);
        if (std::any_of(held.begin(), held.end(), [&](const FTSourceRel* c) {
                return c->source() == source && sameValues(c, citation)
                    && (c->itemDescribed() == topic || c->itemDescribed() == citation->itemDescribed());
            }))
            continue;
        FTSourceRel* copy = FTSourceRel::initInMoc(m_moc2, source, into, citation->itemDescribed());
        SourceCloner::migrateAttributesFrom(citation, copy);
        if (copy->itemDescribed() != topic)
            copy->setItemDescribed(topic);
        ++merged;
    }
    return merged;
}

FTEvent* OtherDatabaseMerge::mergeEvent(const FTEvent* from, FTEvent* into, FTManagedObject* owner)
{
    if (!from)
        return nullptr;
    if (!into) {
        if (!owner)
            return nullptr;
        into = FTEvent::initInMoc(owner->moc(), from->type(), owner, from->subtype());
        if (!into)
            return nullptr;
    }
    // The stored values: an event without a name of its own shows its tag's name, which is not a name to copy.
    // What the other event leaves blank is not taken: it never empties a field of this one.
    const auto given = [from](const char* key) { return from->stringValue(Key(key)); };
    if (!given("causeOfEvent").isEmpty())
        into->setCauseOfEvent(given("causeOfEvent"));
    if (!given("comments").isEmpty())
        into->setComments(given("comments"));
    if (!given("date").isEmpty())
        into->setDate(given("date"));
    if (!from->extraData().isEmpty())
        into->setExtraData(from->extraData());
    if (!given("name").isEmpty())
        into->setName(given("name"));
    if (!given("notes").isEmpty())
        into->setNotes(given("notes"));
    if (!given("place").isEmpty())
        into->setPlace(given("place"));
    mergeCitations(from->sourceRels(), into);
    return into;
}

bool OtherDatabaseMerge::undoAll(QObject* window)
{
    if (!m_edited || !m_open) {
        beep();
        DisplayAlertAsSheet(window, AlertStyle::Warning, L("NothingToUndo"));
        return false;
    }
    m_edited = false;
    m_moc2->undoManager()->undoSessionSteps();
    // The sources it copied went with the rest. Nothing of it was saved: the file has nothing to take back.
    m_sources.reset();
    return true;
}
