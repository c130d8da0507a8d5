/*
 * Cites sources for an event, copies events and their citations, and opens the map for an event's
 * place. Citing is left to SourceCiting, which gets the event's citations, the texts to show and a
 * callback that ends in addReferenceToSourceDidEnd. Copying takes two calls, cloneEvent for the
 * values and then cloneSourceRefsfromEvent for the citations.
 */
#include "model/FTEvent.h"

#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelFlags.h"
#include "model/ModelHooks.h"
#include "model/SourceCiting.h"

#include "model/FTMocUndoManager.h"
#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <exception>

FTSourceRel* FTEvent::addReferenceToSource(FTSource* source)
{
    if (!source)
        return nullptr;
    FTMoc* m = moc();
    // The sheet sits on the document's window, which closes before the document's context goes; the event is
    // looked up again in case it was deleted meanwhile.
    const QString uri = objectURI();
    // While merging from another database the title lists the attributes that hold values, to show
    // what the source would support; otherwise the name of the event type is enough.
    return SourceCiting {
        CitationDialogs::Kind::Event,
        this,
        sourceRels(),
        gMergeFromAnotherDatabase ? attributesBeingMerged() : (eventType() ? eventType()->name() : QString()),
        [] {
            return QStringLiteral("The existing Source Reference has been chosen.\n\nPlease add extra Page Refs, "
                                  "Topics and Notes to the existing Source Reference as appropriate.");
        },
        [source](int count) {
            return QStringLiteral("There are %1 references to the Active Source (Source No. %2) that need to be "
                                  "amalgamated. Use the Sources pane in the main window to do the amalgamation.\n\n"
                                  "The first existing Source Reference has been chosen.\n\nPlease add extra Page "
                                  "Refs, Topics and Notes to the existing Source Reference as appropriate.")
                .arg(count)
                .arg(source->numericId());
        },
        [m, uri] {
            // The cast gives null when the address leads to no object or to one of another kind,
            // and then nothing is refreshed.
            if (auto* event = dynamic_cast<FTEvent*>(m->objectForURI(uri)); event && !event->isDeleted())
                event->addReferenceToSourceDidEnd();
        },
    }.cite(source);
}

void FTEvent::addReferenceToSourceDidEnd()
{
    // An unset hook leaves the page empty, and then no notification is posted.
    const auto& pageHook = ModelHooks::shared().personEditorPage;
    const QString page = pageHook ? pageHook() : QString();
    // For the events page the mere presence of the setting counts, whatever its value.
    if (page == QLatin1String("pSources")
        || (page == QLatin1String("pEvents")
            && UserDefaults::standard().contains(QStringLiteral("cdCheckForMissingCitations"))))
        NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, moc());
}

// Copies personal events only, and only to a person; anything else returns null before a change is
// made.
FTEvent* FTEvent::cloneEvent(FTEvent* event, FTManagedObject* owner)
{
    if (!event || !owner || event->type() != OtherPersonalEvent
        || owner->entityName() != QLatin1String(FTPerson::kEntityName))
        return nullptr;
    FTMoc* m = event->moc();
    if (!m)
        return nullptr;
    // Named before the insertion, because keyWillChange keeps a name that is already there;
    // otherwise the first attribute set on the copy could name the undo step.
    if (UndoManager* um = m->undoManager())
        um->setActionName(LocalizedString(QStringLiteral("CloneEvent")));
    FTEvent* clone = initInMoc(m, OtherPersonalEvent);
    clone->setOwner(owner);
    // Citations, the number and the change stamp are not among the copied keys.
    for (const char* key : {"subtype", "name", "date", "place", "notes", "extraData"}) {
        const QString k = QString::fromLatin1(key);
        // The stored values, not the displayed ones (a name falls back to the tag's name when empty).
        clone->setValueForKey(k, event->ManagedObject::value(Key(k)));
    }
    return clone;
}

// Adds to the citations already here and returns how many copies were really made; a copyFor that
// yields nothing is not counted.
int FTEvent::cloneSourceRefsfromEvent(FTEvent* event)
{
    if (!event || !moc())
        return 0;
    int made = 0;
    for (const FTSourceRel* original : event->sourceRels())
        if (original->copyFor(this))
            ++made;
    return made;
}

// The callback is handed on only when a map window hook is set. Without a place, or without the
// hook, it is not called.
void FTEvent::findInGoogleMaps(QObject* parent, std::function<void()> didEnd)
{
    try {
        if (place().isEmpty()) {
            DisplayAlert(AlertStyle::Warning, QStringLiteral("Please select an Event with a Place name"));
            return;
        }
        if (const auto& open = ModelHooks::shared().openMapWindow)
            open(*this, parent, std::move(didEnd));
    } catch (const std::exception&) {
        ModelHooks::reportException("FTEvent", __LINE__, QStringLiteral("findInGoogleMaps"));
    }
}
