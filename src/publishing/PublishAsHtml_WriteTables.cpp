// The person page's tables of many rows: the events with their notes, the near relatives and the sources.

#include "publishing/PublishAsHtml.h"

#include "publishing/HtmlWords.h"

#include "model/HtmlEscape.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/Relatives.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"
#include "platform/Localizer.h"

#include <algorithm>

namespace {
// Returns the bare word from the table, not yet escaped. Text for a cell goes through T() and a
// class name through css() before it is written into the page.
const QString& L(const char* key)
{
    return htmlWord(key);
}
QString T(const QString& text)
{
    return HtmlEscape::text(text);
}
QString css(const char* key)
{
    return HtmlEscape::attribute(L(key));
}
// The anchor of a numbered target on a page ("Note3", "Source12"): the word is a text of the table, made safe
// for a fragment link.
QString numberedAnchor(const char* word, int number)
{
    // The links and the targets they jump to both build their names here, so a word changed in the
    // table changes both sides together. The number is appended after the escaping.
    return HtmlEscape::anchor(L(word)) + QString::number(number);
}

// Joins an event's notes and its LDS text with "; " when both are there, otherwise returns
// whichever one is not empty, or an empty string. The result is already escaped, so callers must
// not pass it through T() again.
QString notesWithLds(const FTEvent* event, bool cleaned)
{
    const QString notes = cleaned ? HtmlEscape::multiline(event->notes()) : T(event->notes().trimmed());
    const QString lds = T(event->ldsStatusAndTempleCode());
    if (!notes.isEmpty() && !lds.isEmpty())
        return QStringLiteral("%1; %2").arg(notes, lds);
    return notes.isEmpty() ? lds : notes;
}

// Besides line feed and carriage return this counts the Unicode line separator (U+2028) and
// paragraph separator (U+2029), so a note split by either of those is not taken for a single line.
bool hasLineBreak(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            return true;
    return false;
}

// The citations the sources section lists, by source number: the person's own (those of the person's events
// among them) and their couples'.
QList<FTSourceRel*> citationsOnPage(FTPerson* person)
{
    QList<FTSourceRel*> out = person->allSourceRels();
    // writeSourcesFor() starts a new heading whenever the source changes from one citation to the
    // next, so all citations of one source must stand together. Within a source they follow their
    // own numbers.
    std::stable_sort(out.begin(), out.end(), [](const FTSourceRel* a, const FTSourceRel* b) {
        if (a->source()->numericId() != b->source()->numericId())
            return a->source()->numericId() < b->source()->numericId();
        return a->numericId() < b->numericId();
    });
    return out;
}
} // namespace

// ---- Events -----------------------------------------------------------------------------------------------------

void PublishAsHtml::writeEventsFor(FTPerson* person, QString& out) const
{
    if (m_privacy->depersonalizeDetailsOfPerson(person))
        return;
    const std::vector<std::unique_ptr<EventInfo>> rows = person->createEventInfoArray(m_options.includeOthersEvents);
    if (rows.empty())
        return;
    // The notes column is optional, and the title's colspan, the column headings and the cells of
    // each row must all follow this flag: four fixed columns and the sources make 5, the notes
    // make 6.
    const bool notesColumn = m_options.includeEventNotes;
    out += QStringLiteral("<table class='%1'>\n").arg(css("cssEventsTable"));
    out += QStringLiteral("<tr><td colspan='%1' class='%2'>%3 %4'%5 %6</td></tr>\n")
               .arg(notesColumn ? 6 : 5)
               .arg(css("cssTableHeader"), T(L("EventsIn")), T(person->nameWithBirthAndDeathYears()),
                    T(L("possessiveSuffix")), T(L("life")));
    out += QLatin1String("<tr>\n");
    for (const char* column : {"Date", "Age", "Event", "Place"})
        out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssColumnHeader"), T(L(column)));
    if (notesColumn)
        out += QStringLiteral("<td  class='%1'>%2</td>\n").arg(css("cssColumnHeader"), T(L("Notes")));
    out += QStringLiteral("<td  class='%1'>%2</td>\n").arg(css("cssColumnHeader"), T(L("SourceShort")));
    out += QLatin1String("</tr>\n");

    // The counter and the list grow together in eventNotesRef(): after a long note is added, the
    // counter equals the size of the list. The notes table below relies on this to give note n the
    // entry at index n - 1.
    int counter = 0;
    QList<FTEvent*> noted;
    // Ages in the table are counted from the birth of the page's person, also in rows that belong
    // to somebody else. Without a birth event the age cells stay blank.
    const FTEvent* born = person->birth();
    for (const auto& row : rows) {
        FTEvent* event = row->pEvent();
        FTPerson* owner = row->owner();
        if (!event)
            continue;
        // A row without an owner counts as not own: it is dropped when the events of others are
        // switched off, and otherwise its text gets no link.
        const bool own = owner == person;
        // Another person's row names that person: a hidden owner's rows are left out, not only suppressed ones.
        if (owner && m_privacy->isHidden(owner) && !own)
            continue;
        if (!m_options.includeOthersEvents && !own)
            continue;
        // A parent's or a child's row only of a kind the page takes: no row names a relative its lists leave out.
        if (!own && (row->relationship() == EventInfo::Child || row->relationship() == EventInfo::Parent)
            && !takesRelativesOfKind(int(row->pcRelType())))
            continue;
        // The text is escaped before the link is put in, since escaping afterwards would turn the
        // link's own tags into visible text. From here on it is HTML and is written without T().
        QString text = T(row->eventName());
        if (!own && owner && m_peopleSet.contains(owner)) {
            const QString name = T(owner->name());
            // The name was escaped the same way as the text, so it is searched for in the form it
            // has there. An empty name would be found at position 0 and give a link with no words,
            // hence -1. Only the first occurrence becomes a link.
            const qsizetype at = name.isEmpty() ? -1 : text.indexOf(name);
            if (at >= 0)
                text.replace(at, name.size(), QStringLiteral("<a href='%1'>%2</a>").arg(pageLinkTo(owner), name));
        }
        // Only a positive number of years is shown, so the birth itself, events in the first year
        // and events before the birth leave the cell blank.
        const int years = born ? event->yearsSince(born) : 0;
        out += QLatin1String("<tr>\n");
        out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssDate"), T(KnownDeath::shownDateOf(event, owner)));
        out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssAge"), years > 0 ? QString::number(years) : QString());
        out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssName"), text);
        out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssPlace"), placeReferenceFor(event));
        if (notesColumn)
            out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssNotes"), eventNotesRef(event, counter, noted));
        // Own events link to the numbered sources further down the page. That list is built from
        // this person's citations, so the numbers in another person's row stay plain text.
        out += QStringLiteral("<td class='%1'>%2</td>\n")
                   .arg(css("cssSourceRefs"), own ? referencesToEventSources(event) : T(row->sourceNumbers()));
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n");

    out += QStringLiteral("<table class='%1'>\n").arg(css("cssNotesTable"));
    // The number comes from the position in the list, not from a count of rows written. If a note
    // turns out empty after cleaning and is skipped, the later ones keep the numbers their links
    // use.
    for (qsizetype n = 0; n < noted.size(); ++n) {
        const QString note = notesWithLds(noted[n], true);
        if (note.isEmpty())
            continue;
        // The note is filled in by the last arg() call. Put in earlier, a "%3" typed by the user
        // in a note would be taken for a place marker and replaced.
        out += QStringLiteral("<tr><td><a name='%1'><b>%2 %3:</b> %4</a></td></tr>\n")
                   .arg(numberedAnchor("Note", int(n + 1)), T(L("Note")))
                   .arg(n + 1)
                   .arg(note);
    }
    out += QLatin1String("</table>\n");
}

// Returns the content of the notes cell: a short note in full, or a link such as "Note 3" to the
// table after the events. In the second case it also advances the counter and records the event
// for that table.
QString PublishAsHtml::eventNotesRef(FTEvent* event, int& counter, QList<FTEvent*>& notedEvents) const
{
    if (!m_options.includeEventNotes)
        return {};
    // Put together unescaped, unlike in notesWithLds(), so that the length check below counts the
    // characters a reader sees and not the longer escaped forms.
    const QString raw = event->notes().trimmed();
    const QString lds = event->ldsStatusAndTempleCode();
    const QString text = !raw.isEmpty() && !lds.isEmpty() ? QStringLiteral("%1; %2").arg(raw, lds)
                                                           : (raw.isEmpty() ? lds : raw);
    if (text.isEmpty())
        return {};
    // Exactly 30 characters still fit in the cell, 31 go to the notes table, and so does a shorter
    // text that has a line break.
    if (text.size() <= 30 && !hasLineBreak(text))
        return T(text);
    ++counter;
    notedEvents << event;
    return QStringLiteral("<a href='#%1'>%2 %3</a>").arg(numberedAnchor("Note", counter), T(L("Note"))).arg(counter);
}

QString PublishAsHtml::referencesToEventSources(FTEvent* event) const
{
    // A source cited several times for one event is listed once, in rising order: citations of
    // sources 12, 3 and 12 give "3, 12". Citations without a source are passed over.
    QList<int> numbers;
    for (const FTSourceRel* c : event->sourceRels())
        if (c->source() && !numbers.contains(c->source()->numericId()))
            numbers << c->source()->numericId();
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (const int n : numbers)
        // Linked only where the page's sources section holds the target.
        parts << (m_options.includeSources
                      ? QStringLiteral("<a href='#%1'>%2</a>").arg(numberedAnchor("Source", n)).arg(n)
                      : QString::number(n));
    return parts.join(QStringLiteral(", "));
}

// ---- Near relatives ---------------------------------------------------------------------------------------------

void PublishAsHtml::writeRelativesOf(FTPerson* person, QString& out) const
{
    if (m_privacy->depersonalizeDetailsOfPerson(person))
        return;
    Relatives list;
    list.createRelsArray(person);
    out += QStringLiteral("<table class='%1'>\n").arg(css("cssRelativesTable"));
    out += QStringLiteral("<tr><td colspan='7' class='%1'>%2 %3</td></tr>\n")
               .arg(css("cssRelativesHeader"), T(L("NearRelativesOf")), T(person->nameWithBirthAndDeathYears()));
    out += QLatin1String("<tr>\n");
    for (const char* column : {"Relationship", "Person", "Born", "BirthPlace", "Died", "DeathPlace", "Age"})
        out += QStringLiteral("<td class='%1'>%2</td>\n").arg(css("cssRelativesHeader"), T(L(column)));
    out += QLatin1String("</tr>\n");

    for (const Relative& row : list.pArray()) {
        FTPerson* relative = row.person();
        // An entry without a person is a divider between groups and becomes one blank row across
        // all seven columns.
        if (!relative) {
            out += QStringLiteral("<tr>\n<td class='%1' colspan='7'><br/></td>\n</tr>\n").arg(css("cssRelativesSeparatorLine"));
            continue;
        }
        // The person's own row among the relatives is set in bold and gets no link, as it would
        // lead to the page it stands on.
        const bool self = relative == person;
        const QString b = self ? QStringLiteral("<b>") : QString();
        const QString e = self ? QStringLiteral("</b>") : QString();
        // Takes finished HTML and adds only the bold tags, so plain text has to go through T() at
        // the call.
        const auto cell = [&](const QString& content) { return QStringLiteral("<td>%1%2%3</td>\n").arg(b, content, e); };
        out += QLatin1String("<tr>\n");
        out += cell(T(row.relationship()));
        // Said as what was hidden: a living relative where only the living are left out.
        if (m_privacy->isHidden(relative)) {
            out += cell(T(m_privacy->privacyWordFor(relative)));
            // The relationship and the privacy word fill two of the seven columns. Five empty
            // cells complete the row without giving away any name, date or place.
            for (int i = 0; i < 5; ++i)
                out += QLatin1String("<td></td>\n");
            out += QLatin1String("</tr>\n");
            continue;
        }
        if (!self && m_peopleSet.contains(relative))
            out += QStringLiteral("<td><a href='%1'>%2</a></td>\n").arg(pageLinkTo(relative), T(relative->name()));
        else
            out += cell(T(relative->name()));
        const FTEvent* birth = relative->birth();
        const FTEvent* death = relative->death();
        out += cell(birth ? T(ShownDates::of(birth)) : QString());
        out += cell(placeReferenceFor(birth));
        out += cell(T(KnownDeath::shownDate(relative)));
        out += cell(placeReferenceFor(death));
        out += cell(T(relative->ageAtDeath().trimmed()));
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n");
}

// ---- Sources ----------------------------------------------------------------------------------------------------

void PublishAsHtml::writeSourcesFor(FTPerson* person, QString& out) const
{
    if (m_privacy->depersonalizeDetailsOfPerson(person))
        return;
    const QList<FTSourceRel*> citations = citationsOnPage(person);
    if (citations.isEmpty())
        return;
    out += QStringLiteral("<table class='%1'>\n<tr><td><b>%2:</b></td></tr>\n")
               .arg(css("cssNotesTable"), T(L("SourceReferences")));
    // Null until the first source is written, which keeps the blank spacing row between sources
    // and not above the first one.
    const FTSource* previous = nullptr;
    for (const FTSourceRel* citation : citations) {
        const FTSource* source = citation->source();
        if (source != previous) {
            if (previous)
                out += QLatin1String("<tr></tr>\n");
            // The description goes on one line after the source number: "Parish book", a line
            // break and "Vol. 2" become "Parish book, Vol. 2".
            QString description = source->shortDescription();
            description.replace(QLatin1Char('\n'), QStringLiteral(", "));
            out += QStringLiteral("<tr><td>\n<a name='%1'></a><b>%2.</b> %3</td></tr>\n")
                       .arg(numberedAnchor("Source", source->numericId()))
                       .arg(source->numericId())
                       .arg(T(description));
            previous = source;
        }
        // Both are trimmed first, so a field of blanks counts as empty. A reference "p. 12" with
        // the item "birth" is written as "p. 12 (birth)", the item alone as "birth", and with
        // neither there is no row.
        const QString reference = citation->reference().trimmed();
        const QString item = citation->itemDescribed().trimmed();
        // A citation without a page names only what it describes: no "Reference =" with nothing after it.
        if (!reference.isEmpty()) {
            out += QStringLiteral("<tr><td>\n    -    %1 = %2").arg(T(L("Reference")), T(reference));
            if (!item.isEmpty())
                out += QStringLiteral(" (%1)").arg(T(item));
            out += QLatin1String("</td></tr>\n");
        } else if (!item.isEmpty()) {
            out += QStringLiteral("<tr><td>\n    -    %1</td></tr>\n").arg(T(item));
        }
        // The notes have a row of their own, which appears even when the citation has neither a
        // reference nor an item.
        if (m_options.includeSourceRefsNotes) {
            const QString notes = cleanHtmlString(citation->notes());
            if (!notes.isEmpty())
                out += QStringLiteral("<tr><td>-   %1: %2</td></tr>\n").arg(T(L("Notes")), notes);
        }
    }
    out += QLatin1String("</table>\n");
}
