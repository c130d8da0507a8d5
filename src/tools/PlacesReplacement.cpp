/*
 * Rewrites the place text of events for the rows chosen among the places that hold a find text.
 * Setting the find text filters the context's places into m_foundPlaces, and the row numbers of a
 * run index that list, so they hold only until the find text is set again or a run ends. A run
 * finds each row's events through one index, asks about them, and writes the new text to each
 * event.
 */
#include "tools/PlacesReplacement.h"

#include "tools/PlaceEventsIndex.h"

#include "shell/DisplayMsg.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

namespace {
const Key kPlace("place");

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

PlacesReplacement::PlacesReplacement(FTMoc* moc)
    : m_moc(moc)
{
    if (m_moc)
        m_foundPlaces = m_moc->places();
}

void PlacesReplacement::setFindString(const QString& text)
{
    m_findString = text;
    if (!m_moc)
        return;
    const QStringList all = m_moc->places();
    if (m_findString.isEmpty()) {
        m_foundPlaces = all;
        return;
    }
    m_foundPlaces.clear();
    for (const QString& place : all)
        if (TextMatch::contains(place, m_findString, TextMatch::Exact))
            m_foundPlaces << place;
}

QString PlacesReplacement::replacementStringFor(const QString& place) const
{
    if (m_findString.isEmpty() || place.isEmpty())
        return {};
    QString out = place;
    // QString::replace goes on behind the text it has just put in, so a replacement that holds the
    // find text ends too: "a" by "aa" makes "aab" of "ab".
    return out.replace(m_findString, m_replacementString, Qt::CaseSensitive);
}

int PlacesReplacement::confirmReplacementOf(const QString& oldText, const QString& newText, int eventCount)
{
    if (eventCount <= 0)
        return Ignore;
    // One arg call fills all the markers in a single pass; chained calls would take a "%2" typed
    // in a place name for a marker.
    const QString question = QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n\n%5 %6")
                                 .arg(L("ReplacePlaceName"), oldText, L("ReplacePlaceWith"), newText, L("ConjunctiveIn"),
                                     Counted::text(eventCount, "CountEvents"));
    // Closing the question stops the run: the last button, which closing gives otherwise, replaces everything.
    constexpr int kAbortButton = 2;
    const int button = Prompts::current().chooseWithEscape(L("EventFindAndReplace"), question, {},
        {L("ReplacePlaceButton"), L("Ignore"), L("Abort"), L("ReplaceAllNoPrompt")}, kAbortButton);
    // The numbers are positions in the list of labels above, so labels and cases must change
    // together. Button 2, and whatever else may come back, aborts.
    switch (button) {
    case 0:
        return Replace;
    case 1:
        return Ignore;
    case 3:
        return ReplaceAll;
    default:
        return Abort;
    }
}

PlacesReplacement::Outcome PlacesReplacement::replaceSelectedPlaceNames(
    const QList<int>& selectedRows, const std::function<void(int row)>& deselect, ModelProgress* progress,
    const std::function<void(int row)>& visit)
{
    Outcome outcome;
    if (!m_moc)
        return outcome;
    if (m_findString.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("EnterFindTryAgain"));
        return outcome;
    }
    if (selectedRows.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("SelectRows"));
        return outcome;
    }
    outcome.ran = true;
    if (progress)
        progress->setPercent(0);
    {
        // The braces end the undo step and drop the index before the places list is rebuilt and
        // the message shown.
        const QString actionName
            = QStringLiteral("%1: %2")
                  .arg(L("ReplaceEventPlaceNames"), BidiText::shownChange(m_findString, m_replacementString));
        UndoStep undoStep(m_moc, actionName);
        PlaceEventsIndex index(*m_moc);
        int visited = 0;
        // Kept from row to row: once it is ReplaceAll it is not assigned again, so no later row
        // asks.
        int answer = Ignore;
        for (const int row : selectedRows) {
            if (row < 0 || row >= m_foundPlaces.size())
                continue;
            ++visited;
            if (progress && visited % 10 == 0) {
                progress->setStatus(QString::number(outcome.events));
                // With 30 rows chosen, the tenth gives 10 * 100 / 30 = 33. The list is not empty
                // here, so the division is defined.
                progress->setPercent(int(qint64(visited) * 100 / selectedRows.size()));
            }
            if (visit)
                visit(row);
            const QString place = m_foundPlaces[row];
            const QString newText = replacementStringFor(place);
            const QList<FTEvent*> events = index.events(place);
            if (events.isEmpty()) {
                if (deselect)
                    deselect(row);
                continue;
            }
            if (answer != ReplaceAll)
                answer = confirmReplacementOf(place, newText, int(events.size()));
            // Leaves only the loop: places already replaced stay replaced, and the rebuilding,
            // clearing and message below still happen.
            if (answer == Abort)
                break;
            if (answer == Replace || answer == ReplaceAll) {
                ++outcome.places;
                for (FTEvent* e : events) {
                    ++outcome.events;
                    e->setString(kPlace, newText);
                }
                // The index was built before the loop, so it is told of the change: a later row
                // whose place equals newText is looked up in the same index.
                index.move(place, newText);
            }
            if (deselect)
                deselect(row);
        }
    }
    m_moc->rebuildPlaces();
    // An empty find text goes with the full list, as in setFindString.
    m_findString.clear();
    m_replacementString.clear();
    m_foundPlaces = m_moc->places();
    DisplayResult(*m_moc, Counted::text(outcome.places, "placesUpdated").arg(Counted::text(outcome.events, "CountEvents")));
    return outcome;
}
