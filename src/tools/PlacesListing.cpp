/*
 * Writes the chosen places with their events to a CSV or an RTF file. The print methods ask for
 * the options, call the matching write method and open the result; the write methods can also run
 * alone with the options as they stand. Both writers take the places from sortedArrayOfPlaces()
 * and then each place's events from eventsAt(), which share one index made on first use. An empty
 * path as the answer means that no finished file is there. The index and the sorted events are
 * kept in the object, so it does not see places changed in the database afterwards.
 */
#include "tools/PlacesListing.h"

#include "tools/PlaceEventsIndex.h"
#include "tools/RtfText.h"

#include "shell/CsvWriter.h"
#include "shell/DataFolders.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/RtfWriter.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/ModelProgress.h"
#include "model/ShownDates.h"

#include "platform/FreeName.h"
#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <utility>

namespace {
const char* const kCrLf = "\r\n";

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// Place texts sort as the places list does: without regard to case, then as written.
bool textBefore(const QString& a, const QString& b)
{
    // The second comparison settles texts that differ only in case, so "Paris" stands before
    // "paris" and different texts never count as equal.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString rtf(const QString& text) { return RtfWriter::rtfText(text, true); }

// The first name and family name of a person, empty for none.
std::pair<QString, QString> names(const FTPerson* person)
{
    if (!person)
        return {};
    return {person->firstName(), person->familyName()};
}
}

PlacesListing::PlacesListing(FTMoc* moc, const QStringList& places)
    : m_moc(moc)
    , m_places(places)
{
}

// Defined here, where PlaceEventsIndex is a complete type, as the smart pointer needs in order to
// delete it.
PlacesListing::~PlacesListing() = default;

QString PlacesListing::baseName() const
{
    return QStringLiteral("%1_%2").arg(m_moc ? m_moc->modelName() : QString(), L("EventsListFilename"));
}

PlaceEventsIndex& PlacesListing::index()
{
    // Made on the first lookup and then kept, since it takes a pass over all events. m_moc must
    // not be null here; sortedArrayOfPlaces() and eventsAt() check it before they call.
    if (!m_index)
        m_index = std::make_unique<PlaceEventsIndex>(*m_moc);
    return *m_index;
}

void PlacesListing::getPrintOptions()
{
    invertNames = false;
    sortByLatLong = false;
    Prompts& prompts = Prompts::current();
    const QString title = L("EventListPrintOptsTitle");
    // Only the first button, answer 0, turns the option on; every other answer leaves the names as
    // written. The second question works the same way.
    invertNames = prompts.chooseWithTitle(title, L("EventListPrintOptsChoice"), L("EventsListNamesExample"),
                      {L("EventsListNamesInverted"), L("EventsListNamesNormal")})
        == 0;
    // The second question repeats the choice just made, so it has to be put together after the
    // first answer.
    const QString second = QStringLiteral("%1 %2.\n\n%3")
                               .arg(L("EventListPrintOptsChoice2"),
                                    invertNames ? L("EventsListNamesInverted") : L("EventsListNamesNormal"),
                                    L("EventListPrintOptsChoice3"));
    sortByLatLong = prompts.chooseWithTitle(title, second, L("EventsListLatLongWarn"),
                        {L("EventsListSortByLatLong"), L("EventsListSortByLatLongNot")})
        == 0;
}

QList<Place> PlacesListing::sortedArrayOfPlaces(ModelProgress* progress)
{
    QList<Place> out;
    if (!m_moc)
        return out;
    out.reserve(m_places.size());
    ModelProgress::Steps steps(progress, m_places.size(), 1);
    for (qsizetype i = 0; i < m_places.size(); ++i) {
        steps.at(i);
        const QList<FTEvent*> events = index().events(m_places[i]);
        // The index keeps the store's order, so the position comes from the event stored first,
        // not from the earliest by date. If that event has no position, the place shows none, even
        // if a later event has one.
        const FTEvent* first = events.isEmpty() ? nullptr : events.first();
        out.append(Place(m_places[i], first ? first->latitude() : 0.0f, first ? first->longitude() : 0.0f));
    }
    const bool invert = invertNames;
    // The return type is spelled out so that the comparisons get a reference; a plain lambda would
    // copy the text on every call.
    auto key = [invert](const Place& p) -> const QString& { return invert ? p.invertedName : p.name; };
    if (sortByLatLong) {
        // North to south, then west to east, then by text: latitude 60 stands before 51, and at
        // equal latitude longitude -3 stands before 2. A place without a position is sorted as 0,
        // 0, so it follows the northern places and precedes the southern ones.
        std::stable_sort(out.begin(), out.end(), [&key](const Place& a, const Place& b) {
            if (a.latitude != b.latitude)
                return a.latitude > b.latitude;
            if (a.longitude != b.longitude)
                return a.longitude < b.longitude;
            return textBefore(key(a), key(b));
        });
    } else {
        std::stable_sort(
            out.begin(), out.end(), [&key](const Place& a, const Place& b) { return textBefore(key(a), key(b)); });
    }
    return out;
}

QList<FTEvent*> PlacesListing::eventsAt(const QString& place)
{
    if (!m_moc)
        return {};
    // The sorted events are remembered by place text, so asking again for a place costs one lookup
    // and no sorting.
    if (const auto it = m_sorted.constFind(place); it != m_sorted.constEnd())
        return *it;
    // Each owner's name once, not once per comparison.
    struct Row {
        QString owner;
        qint64 date;
        FTEvent* event;
    };
    QList<Row> rows;
    for (FTEvent* e : index().events(place))
        rows.append({e->ownerName(), e->lDateForEventsListSort(), e});
    // Events of one owner come in date order, and equal dates keep the store's order because the
    // sort is stable. Owners that differ only in case stay in separate groups, as textBefore()
    // still ranks them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.owner != b.owner)
            return textBefore(a.owner, b.owner);
        return a.date < b.date;
    });
    QList<FTEvent*> events;
    events.reserve(rows.size());
    for (const Row& r : std::as_const(rows))
        events.append(r.event);
    m_sorted.insert(place, events);
    return events;
}

bool PlacesListing::checkFreeName(const QString& extension) const
{
    // An empty answer means that no name is free. The writers ask this before they create
    // anything, and the user is told here, so they just return.
    if (!FreeName::inFolder(DataFolders::reportsDirectory(), baseName(), extension, 99).isEmpty())
        return true;
    DisplayAlert(AlertStyle::Warning, L("TooManyEventsListFiles"));
    return false;
}

QString PlacesListing::printAsCsv(ModelProgress* progress)
{
    // The options come first because the sorting and the labels made by writeCsv() read them.
    getPrintOptions();
    const QString path = writeCsv(progress);
    if (path.isEmpty())
        return path;
    const QStringList applications = FileOpener::applicationsThatOpenFile(path);
    if (applications.isEmpty())
        DisplayAlert(
            AlertStyle::Warning, QStringLiteral("%1 %2 %3").arg(L("FileNotOpened1"), path, L("FileNotOpened2")));
    else
        FileOpener::displayFile(path, applications.first());
    return path;
}

QString PlacesListing::writeCsv(ModelProgress* progress)
{
    if (!m_moc || !checkFreeName(QStringLiteral("csv")))
        return {};
    CsvWriter csv(m_moc);
    if (!csv.create(baseName()))
        return {};
    csv.writeHeading(L("EventsListCsvHeader"));
    const QList<Place> places = sortedArrayOfPlaces(progress);
    ModelProgress::Steps steps(progress, places.size(), 1);
    for (qsizetype i = 0; i < places.size(); ++i) {
        steps.at(i);
        const Place& place = places[i];
        // The place fields are escaped once for all events of the place. A place without a
        // position still gets its field, an empty one, so the columns stay aligned.
        const QString position = CsvWriter::escapedQuoted(place.positionText());
        const QString placeLabel = CsvWriter::escapedQuoted(label(place));
        for (FTEvent* e : eventsAt(place.name)) {
            const QString owner = CsvWriter::escapedQuoted(e->ownerName());
            // The rest of a record, the same for both partners of a couple: year, the date as typed (a text, with
            // no quote marks of its own), the event's name and notes, and the comma that ends every field.
            const QStringList rest{CsvWriter::escapedQuoted(CsvWriter::number(e->year())),
                CsvWriter::escapedQuoted(ShownDates::of(e)),
                CsvWriter::escapedQuoted(e->name()), CsvWriter::escapedQuoted(e->notes()), QString()};
            auto record = [&](const std::pair<QString, QString>& who) {
                csv.writeLine(QStringList{position, placeLabel, owner, CsvWriter::escapedQuoted(who.first),
                                  CsvWriter::escapedQuoted(who.second)}
                    + rest);
            };
            // A couple's event gives two records that differ only in the partner's names; a
            // missing partner still gets a record, with empty names. Three events at a place, one
            // of them a couple's, make four lines.
            if (const FTSpouseRel* couple = e->spouseRel()) {
                record(names(couple->husband()));
                record(names(couple->wife()));
            } else {
                record(names(e->person()));
            }
        }
    }
    if (progress)
        progress->setPercent(100);
    // A failed close gives the empty path too, since the file may then be incomplete.
    if (!csv.close())
        return {};
    return csv.outputPath();
}

QString PlacesListing::printAsRtf(ModelProgress* progress)
{
    getPrintOptions();
    const QString path = writeRtf(progress);
    if (path.isEmpty())
        return path;
    DisplayMsg(QStringLiteral("%1:\n\n%2").arg(L("OutputInFile"), path));
    FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}

QString PlacesListing::writeRtf(ModelProgress* progress)
{
    if (!m_moc || !checkFreeName(QStringLiteral("rtf")))
        return {};
    RtfWriter writer(m_moc);
    writer.setFileType(QStringLiteral("rtf"));
    writer.setColourTable(RtfWriter::standardColourTable(8));
    writer.setStyles({});
    writer.setFooter(false);
    // Without a set moment the writer keeps its own date. It is set before the header and the
    // title are made, as titleDateText() is read for the heading below.
    if (m_moment.isValid())
        writer.setDateTime(m_moment);
    // The three steps depend on each other in this order, and the first that fails ends the work.
    if (!writer.createOutputFileName(baseName()) || !writer.openOutputFile() || !writer.printRTFHeader("A4"))
        return {};
    // The whole body is gathered in this text and written in one go at the end.
    QString out;
    auto line = [&out](const QString& text) { out += text + QLatin1String(kCrLf); };
    // Only the visible text goes through rtf(); the control words are added around the result, so
    // they are not treated as text.
    line(QStringLiteral("\\par %1 \\par \\par ")
             .arg(rtf(QStringLiteral("%1 %2 %3 %4")
                          .arg(L("EventsListHeading"), m_moc->modelName(), L("CreatedOn").toLower(),
                               writer.titleDateText()))));
    // The notes of all places are gathered in one list and printed after the last place; a note's
    // number is its position in that list, counted from 1.
    QStringList notes;
    const QList<Place> places = sortedArrayOfPlaces(progress);
    ModelProgress::Steps steps(progress, places.size(), 1);
    for (qsizetype i = 0; i < places.size(); ++i) {
        steps.at(i);
        const Place& place = places[i];
        line(i == 0 ? QStringLiteral(" \\par ") : QStringLiteral(" \\par \\par "));
        // The position goes where the sorting needs it: in front when the list is ordered by it,
        // otherwise behind the label. Without a position the label stands alone.
        const QString heading = !place.hasPosition() ? label(place)
            : sortByLatLong                          ? place.positionText() + QLatin1Char(' ') + label(place)
                                                     : label(place) + QLatin1Char(' ') + place.positionText();
        out += rtf(heading);
        const QList<FTEvent*> events = eventsAt(place.name);
        // The heading is out already, so a place without events is still listed; the paragraph
        // marks before the next place end its line.
        if (events.isEmpty())
            continue;
        // The heading is a line of its own, not the start of its first event's line.
        line(QStringLiteral(" \\par "));
        line(QStringLiteral("\\pard\\plain \\f0\\fs24\\cf0 "));
        for (const FTEvent* e : events) {
            QString reference;
            if (!e->notes().isEmpty()) {
                notes << e->notes();
                // The size is read after the note was added and so is its number: the third note
                // gets 3, which the closing loop prints as n + 1 with n = 2.
                reference = QStringLiteral(", (%1 %2)").arg(L("SeeNote")).arg(notes.size());
            }
            // What the event is called, not its GEDCOM tag; an undated event leaves out its date.
            QStringList parts {e->ownerName(), e->name()};
            if (!ShownDates::of(e).isEmpty())
                parts << ShownDates::of(e);
            // The reference brings its own comma, so it is attached after the join and not added
            // as another part.
            line(rtf(parts.join(QStringLiteral(", ")) + reference) + QStringLiteral(" \\par "));
        }
    }
    out += QStringLiteral(" \\par \\par ") + QString(63, QLatin1Char('='));
    // The note's text is filled in last, so a "%2" written inside a note stays as it is.
    for (qsizetype n = 0; n < notes.size(); ++n)
        out += QStringLiteral(" \\par \\par %1").arg(rtf(QStringLiteral("%1 %2: %3").arg(L("Note")).arg(n + 1).arg(notes[n])));
    // An RTF document is one group in braces; this closes it, so nothing may be added to the text
    // after it.
    out += QLatin1Char('}');
    if (progress)
        progress->setPercent(100);
    // The path is answered only when both the writing and the closing have succeeded.
    if (!writer.write(out) || !writer.closeOutputFile())
        return {};
    return writer.outputPath();
}
