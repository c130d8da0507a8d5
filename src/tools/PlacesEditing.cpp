/*
 * Changes place texts across many events and keeps the filtered list of places. Writes go straight
 * to the event's attribute through writePlace(), which leaves the database's own places list
 * behind, so each change that uses it calls rebuildPlaces() once after its last write. The list
 * held here, m_places, is separate again: it is filled in refreshPlaceNamesArray() alone, from the
 * database's list and the filter words, and autoClean() is the one change that calls it. Each
 * UndoStep sits in a block that ends before the rebuilding or saving that follows.
 */
#include "tools/PlacesEditing.h"

#include "tools/PlaceEventsIndex.h"

#include "shell/DisplayMsg.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/ModelProgress.h"
#include "model/PlaceParts.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

#include <QSet>

#include <functional>

namespace {
const Key kPlace("place");
const Key kName("name");

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// The text without double quotes and blanks at either end.
QString trimQuotesAndBlanks(const QString& text)
{
    // The kept text is the half-open range from `from` to `to`. For "Paris" in its quotes with a
    // blank behind, 8 characters, `from` stops at 1 and `to` at 6, which leaves the 5 letters; a
    // text of quotes and blanks alone ends with both equal and gives an empty string.
    qsizetype from = 0, to = text.size();
    auto trimmed = [](QChar c) { return c == u'"' || c == u' '; };
    while (from < to && trimmed(text[from]))
        ++from;
    while (to > from && trimmed(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// First letter of each blank-separated word in capitals, the rest in small letters.
QString capitalisedWords(const QString& text)
{
    QString out = text.toLower();
    // White space alone starts a new word, so "SAINT-MALO" becomes "Saint-malo". The first
    // character after it uses up the start even if it is no letter.
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

// A place written as a change of the event's attribute: undoable and stamped like any edit, but without the place
// setter's upkeep of the places list, which counts every event of the database once per call. The caller has the
// list built again once, at the end.
void writePlace(FTEvent* event, const QString& place) { event->setString(kPlace, place); }
}

PlacesEditing::PlacesEditing(FTMoc* moc)
    : m_moc(moc)
{
}

// ---- The places list ----------------------------------------------------------------------------------------------

void PlacesEditing::setFilterText(const QString& text)
{
    m_filterWords = TextMatch::searchWords(text);
}

bool PlacesEditing::matchesFilter(const QString& place, const QStringList& foldedWords)
{
    return TextMatch::beginsWords(place, foldedWords);
}

void PlacesEditing::refreshPlaceNamesArray(bool save)
{
    if (!m_moc)
        return;
    if (save)
        m_moc->saveMoc();
    const QStringList all = m_moc->places();
    // Without filter words the whole list is taken over; matchesFilter() is not asked.
    if (m_filterWords.isEmpty()) {
        m_places = all;
        return;
    }
    m_places.clear();
    for (const QString& place : all)
        if (matchesFilter(place, m_filterWords))
            m_places << place;
}

QList<FTEvent*> PlacesEditing::eventsAtPlaces(const QStringList& places) const
{
    if (!m_moc || places.isEmpty())
        return {};
    ReleasingWalk walk(*m_moc);
    // One place is compared directly; several go into a set below, so that the events are still
    // passed over just once however many places are wanted. Both ways compare the exact text, case
    // included.
    if (places.size() == 1) {
        const QString& place = places.first();
        return m_moc->fetch<FTEvent>([&place, &walk](const FTEvent* e) {
            walk.releasePoint();
            return e->place() == place;
        });
    }
    const QSet<QString> wanted(places.begin(), places.end());
    return m_moc->fetch<FTEvent>([&wanted, &walk](const FTEvent* e) {
        walk.releasePoint();
        return wanted.contains(e->place());
    });
}

// ---- Changes ------------------------------------------------------------------------------------------------------

bool PlacesEditing::renamePlace(const QString& oldText, const QString& newText, const QList<FTEvent*>& events)
{
    if (!m_moc || newText == oldText)
        return false;
    {
        // The block ends the undo step before the places list is built again, so the step spans
        // the writes and nothing after them.
        UndoStep undoStep(m_moc, QStringLiteral("%1: %2").arg(L("RenameEventPlace"), BidiText::shownChange(oldText, newText)));
        for (FTEvent* e : events)
            writePlace(e, newText);
    }
    // writePlace() has not touched the database's places list, which would go on naming the old
    // text without this. m_places is not refreshed here; the caller does that with
    // refreshPlaceNamesArray().
    m_moc->rebuildPlaces();
    // The four texts go in with a single arg() call, so a place text that happens to hold "%4" is
    // shown as it is and not filled in.
    DisplayResult(*m_moc, QStringLiteral("%1 %2 \"%3\" %4 \"%5\".")
                              .arg(events.size())
                              .arg(L("occurrencesOf"), oldText, L("areReplaced"), newText));
    return true;
}

int PlacesEditing::autoClean(bool prompted, ModelProgress* progress)
{
    if (!m_moc)
        return 0;
    int total = 0;
    {
        UndoStep undoStep(m_moc, L("CleanPlaceNames"));
        // The prompted way follows m_places and so respects the filter; the other way looks at the
        // events of the whole database, whatever the filter.
        if (prompted) {
            PlaceEventsIndex index(*m_moc);
            // The loop walks its own copy, so it does not depend on m_places staying the same
            // while a question is open.
            const QStringList visit = m_places;
            for (const QString& place : visit) {
                const QString tidy = PlaceParts::cleanPlaceName(place);
                if (tidy == place)
                    continue;
                const QList<FTEvent*> events = index.events(place);
                // A place the stored list still names but no event holds any more has nothing to change.
                if (events.isEmpty())
                    continue;
                const QString question = QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n\n%5 %6")
                                             .arg(L("ChangePlaceName"), place, L("ConjunctiveTo"), tidy,
                                                  L("ConjunctiveIn"), Counted::text(events.size(), "CountEvents"));
                // The extra explanation appears just for a leading blank or two blanks in a row,
                // which are hard to notice in the question itself.
                const bool blanks = place.startsWith(QLatin1Char(' ')) || place.contains(QLatin1String("  "));
                const int answer = Prompts::current().choose(
                    question, blanks ? L("PlaceWithLeadingSpace") : QString(), {L("Change"), L("Skip"), L("Stop")});
                // A negative answer counts as Stop. The places already changed stay changed, and
                // the rebuilding and the report below still run.
                if (answer == 2 || answer < 0)
                    break;
                if (answer == 1)
                    continue;
                for (FTEvent* e : events)
                    writePlace(e, tidy);
                // Keeps the index true to what was just written: if the loop later comes to a
                // place equal to `tidy`, it finds these events there too.
                index.move(place, tidy);
                total += int(events.size());
            }
        } else {
            ReleasingWalk walk(*m_moc);
            // The candidates are collected before anything is written, so no place changes during
            // the search. The test is a cheap first choice; whether a place really needs tidying
            // is decided in the loop below.
            const QList<FTEvent*> candidates = m_moc->fetch<FTEvent>([&walk](const FTEvent* e) {
                walk.releasePoint();
                const QString place = e->place();
                return place.contains(QLatin1Char(',')) || place.contains(QLatin1Char('.'))
                    || place.startsWith(QLatin1Char(' '));
            });
            ModelProgress::Steps steps(progress, candidates.size(), 1);
            for (qsizetype i = 0; i < candidates.size(); ++i) {
                steps.at(i);
                walk.releasePoint();
                FTEvent* e = candidates[i];
                const QString tidy = PlaceParts::cleanPlaceName(e->place());
                // An event whose place is already tidy is not written, so it adds no change to the
                // undo step and is not counted in the total.
                if (tidy == e->place())
                    continue;
                writePlace(e, tidy);
                ++total;
            }
        }
    }
    // Both lists are brought up to date in this order because refreshPlaceNamesArray() filters
    // what rebuildPlaces() has just made. This runs even when nothing was changed.
    m_moc->rebuildPlaces();
    refreshPlaceNamesArray(false);
    DisplayResult(*m_moc, Counted::text(total, "PlaceNamesChanged"));
    return total;
}

bool PlacesEditing::deleteMapInfo(FTEvent* event)
{
    if (!m_moc || !event || event->place().isEmpty())
        return false;
    const QString place = event->place();
    const QList<FTEvent*> atPlace = eventsAtPlaces({place});
    // The given event alone is the starting choice; only the answer "DeleteAll" below widens it to
    // the whole place.
    QList<FTEvent*> cleared{event};
    if (atPlace.size() > 1) {
        // The search by place finds the given event as well, hence the one less: with 3 events at
        // the place, the question speaks of 2 others.
        const qsizetype others = atPlace.size() - 1;
        const QString question = QStringLiteral("%1 %2 %3?")
                                     .arg(L("DeleteGeocodeFor"), Counted::text(others, "CountOtherEvents"),
                                         L("withSamePlaceName"));
        if (Prompts::current().chooseSafely(Prompts::kAlertTitle, question, {}, {L("DeleteAll"), L("SelectedEventOnly")}, 1)
            == 0)
            cleared = atPlace;
    }
    {
        UndoStep undoStep(m_moc, QStringLiteral("%1: %2").arg(L("ClearMapInformation"), place));
        for (FTEvent* e : std::as_const(cleared))
            e->saveGoogleMapUrl(QString());
    }
    m_moc->saveMoc();
    return true;
}

namespace {
// The moves of places into notes or names share their pass: progress, the undo step, the list built again.
int movePlaces(FTMoc* moc, const QList<FTEvent*>& events, const QString& actionName, ModelProgress* progress,
               const std::function<bool(FTEvent*, const QString& trimmed)>& move)
{
    if (!moc)
        return 0;
    if (events.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectEventsTryAgain"));
        return 0;
    }
    int moved = 0;
    {
        UndoStep undoStep(moc, actionName);
        ModelProgress::Steps steps(progress, events.size(), 1);
        for (qsizetype i = 0; i < events.size(); ++i) {
            steps.at(i);
            FTEvent* e = events[i];
            // `move` must run before the place is cleared, since it may read the place from the
            // event itself. When it answers false the event keeps its place and is not counted, so
            // a place of nothing but quotes and blanks stays as it is.
            if (move(e, trimQuotesAndBlanks(e->place()))) {
                writePlace(e, QString());
                ++moved;
            }
        }
    }
    // The list is built again before the save, and both happen even if no event was moved.
    moc->rebuildPlaces();
    moc->saveMoc();
    return moved;
}
}

int PlacesEditing::movePlaceNamesToNotes(const QList<FTEvent*>& events, ModelProgress* progress)
{
    return movePlaces(m_moc, events, L("MoveEventToNotes"), progress, [](FTEvent* e, const QString& trimmed) {
        if (trimmed.isEmpty())
            return false;
        const QString notes = e->notes();
        // Existing notes are kept in front: "Born at home" with the place "Paris" becomes "Born at
        // home Paris".
        e->setNotes(notes.isEmpty() ? trimmed : QStringLiteral("%1 %2").arg(notes, trimmed));
        return true;
    });
}

int PlacesEditing::movePlaceNamesToNameField(const QList<FTEvent*>& events, ModelProgress* progress)
{
    // The trimmed text is not used here because placeAsEventName() trims the place itself.
    const int moved = movePlaces(m_moc, events, L("MoveEventPlace"), progress, [](FTEvent* e, const QString&) {
        const QString name = placeAsEventName(e->place());
        if (name.isEmpty())
            return false;
        // The attribute itself: the name setter's upkeep of the names list counts every event once per call.
        e->setString(kName, name);
        return true;
    });
    // The names were written past their setter, so the names list is renewed here, once for all
    // events, and only if a name was changed.
    if (m_moc && moved > 0)
        m_moc->resetEventNames();
    return moved;
}

// ---- Helpers ------------------------------------------------------------------------------------------------------

QString PlacesEditing::placeAsEventName(const QString& place)
{
    QString name = capitalisedWords(trimQuotesAndBlanks(place));
    if (name.isEmpty())
        return name;
    for (const char* key : {"ConjunctiveOr", "ConjunctiveOf", "ConjunctiveIn", "ConjunctiveAt", "ConjunctiveAnd",
                            "ConjunctiveThe", "ConjunctiveA", "ConjunctiveAn"}) {
        // The search is for the capitalised form, as capitalisedWords() has just produced it. With
        // "of" as the localized word, "BANK OF ENGLAND" goes through "Bank Of England" to "Bank of
        // England". The blanks on both sides are part of the match, so a little word at the very
        // start or end keeps its capital.
        const QString word = L(key);
        name.replace(QLatin1Char(' ') + capitalisedWords(word) + QLatin1Char(' '),
                     QLatin1Char(' ') + word + QLatin1Char(' '));
    }
    name.remove(QLatin1Char('"'));
    return name;
}

FTPerson* PlacesEditing::personForEvent(const FTEvent* event)
{
    if (!event)
        return nullptr;
    // An owning person comes before the couple. A couple without a husband answers its wife, which
    // may be null as well, so callers must check the result.
    if (FTPerson* person = event->person())
        return person;
    if (const FTSpouseRel* couple = event->spouseRel())
        return couple->husband() ? couple->husband() : couple->wife();
    return nullptr;
}
