// Events and attributes of people (and of couples, for the families pass), their dates, places, addresses and
// telephone numbers.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/GedcomDate.h"
#include "gedcom/ImportGedcomListener.h"
#include "model/EventDetails.h"
#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/PlaceParts.h"
#include "platform/FTLog.h"

#include <cmath>
#include <tuple>
#include <utility>


namespace {

const Key kName("name");
const Key kDate("date");

// True when `line` is one of the lines of `text`.
bool hasLine(QStringView text, QStringView line)
{
    for (qsizetype from = 0; (from = text.indexOf(line, from)) >= 0; ++from) {
        const qsizetype end = from + line.size();
        if ((from == 0 || text[from - 1] == u'\n') && (end == text.size() || text[end] == u'\n'))
            return true;
    }
    return false;
}

bool isY(const QString& value)
{
    const QString v = value.trimmed();
    return v == QLatin1String("Y") || v == QLatin1String("y");
}

void replaceEach(QString& text, const char* what, const char* with)
{
    text.replace(QLatin1String(what), QLatin1String(with));
}

} // namespace

void ImportGedcomThread::processINDIEvents(GedRec* indi)
{
    auto* person = exactOrDynamicCast<FTPerson>(indi->subjectId());
    if (!person)
        return;
    for (GedRec* line : indi->subRecords()) {
        if (line->isConsumed())
            continue;
        if (line->isIndividualEvent() || line->isIndividualAttribute()) {
            processEVENT_STRUCTURE_For(person, line);
        } else if (line->isLDSIndividualOrdinance()) {
            processLDSEvent(person, line);
        } else if (line->isEventStructure()) {
            // An event under a tag that is no personal event (a family event written under the person, a custom
            // tag with a date or place): loaded as EVEN, its own tag and value kept in the event's type.
            line->setErrorReason(line->type().startsWith(u'_') ? GedRec::ReasonCustomTag
                                                               : GedRec::ReasonTagNotInGedcom55,
                                 GedRec::ActionLoadedAsEven);
            line->setEventSubtype(line->type(), line->value());
            processEVENT_STRUCTURE_For(person, line);
        }
    }
}

QString ImportGedcomThread::nameOfEventKind(const QString& tag) const
{
    QString name = m_eventNamesDictionary.value(tag);
    // The family events other programs write under tags of their own, by the name a user knows them by.
    if (name.isEmpty() && (tag == QLatin1String("_SEPR") || tag == QLatin1String("_SEPARATED")))
        name = QStringLiteral("Separation");
    else if (name.isEmpty() && tag == QLatin1String("_DIV"))
        name = m_eventNamesDictionary.value(QStringLiteral("DIV"));
    return name.isEmpty() ? tag : name;
}

bool ImportGedcomThread::isOwnFamilyEventOfFile(const GedRec* line) const
{
    // (FTW's "_FA" lines are read as EVEN, its marriage end and status go to the notes: readers of their own.)
    const QString& tag = line->type();
    if (!tag.startsWith(u'_'))
        return false;
    if (m_header.bFTW
        && (tag.startsWith(QLatin1String("_FA")) || tag == QLatin1String("_MEND") || tag == QLatin1String("_MSTAT")))
        return false;
    return line->isEventStructure();
}

FTEvent* ImportGedcomThread::createEventOfType(int type, const QString& subtype)
{
    FTEvent* event = FTEvent::initInMoc(m_moc.get(), type, subtype);
    if (!event)
        return nullptr;
    event->setNumericId(++m_maxEventId);
    addEventTypeRelTo(event, subtype);
    return event;
}

void ImportGedcomThread::addEventTypeRelTo(FTEvent* event, const QString& tag)
{
    FTEventType* type = m_eventTypesDictionary.value(tag);
    if (!type)
        type = m_eventTypesDictionary.value(QStringLiteral("EVEN"));
    if (type && event)
        event->setEventType(type);
}

FTEvent* ImportGedcomThread::processEVENT_STRUCTURE_For(FTManagedObject* owner, GedRec* line)
{
    if (!owner)
        return nullptr;
    QString tag = line->type();
    if (m_header.bFTW && tag.startsWith(QLatin1String("_FA")))
        tag = QStringLiteral("EVEN");

    auto* person = exactOrDynamicCast<FTPerson>(owner);
    auto* couple = person ? nullptr : exactOrDynamicCast<FTSpouseRel>(owner);
    int type = 0;
    if (person) {
        if (line->hasType("BIRT"))
            type = FTEvent::BirthEvent;
        else if (line->hasType("DEAT"))
            type = FTEvent::DeathEvent;
        else if (line->isIndividualEvent() || line->isIndividualAttribute())
            type = FTEvent::OtherPersonalEvent;
        else if (line->isEventStructure())
            type = FTEvent::OtherPersonalEvent, tag = QStringLiteral("EVEN");
        else
            return processInvalidTagFor(QStringLiteral("EVENT"), line), nullptr;
    } else if (couple) {
        if (line->hasType("MARR"))
            type = FTEvent::MarriageEvent;
        else if (line->isFamilyEvent() || tag == QLatin1String("EVEN") || isOwnFamilyEventOfFile(line))
            type = FTEvent::OtherMarriageEvent;
        else
            return processInvalidTagFor(QStringLiteral("FAMILY_EVENT"), line), nullptr;
    } else {
        showError(QStringLiteral("Something is wrong - unknown class for eventOwner"));
        return nullptr;
    }

    // A title or occupation also became the person's title, when the person was made (writeValuesFromEventLines).
    if (person && givesTitle(line))
        use(line);

    FTEvent* event = nullptr;
    // The text on the event's own line ("1 EVEN Sailed for Europe") names the event unless a TYPE line does; then
    // it describes the event and is kept at the head of its notes.
    // A description that goes on in CONC and CONT lines is one text (census descriptions often do).
    QString value = line->value();
    if (!(m_header.bTMG && line->hasSubRecords()) && line->hasContinuationLines()) {
        value = withoutControlEnds(value);
        appendTextSubRecordsOf(line, value);
    }
    const QString lineText = isY(value) ? QString() : withoutControlEnds(value).trimmed();
    QString nameFromLine;
    QString description;
    if (type == FTEvent::BirthEvent && (factsOf(person) & kHasBirth)) {
        FTLog(QStringLiteral("Multiple Birth event for %1").arg(person->nameWithBirthAndDeathYears()));
        event = createEventOfType(FTEvent::OtherPersonalEvent, QStringLiteral("EVEN"));
        event->setName(QStringLiteral("Alternate Birth"));
        description = lineText;
    } else if (type == FTEvent::DeathEvent && (factsOf(person) & kHasDeath)) {
        FTLog(QStringLiteral("Multiple Death event for %1").arg(person->nameWithBirthAndDeathYears()));
        event = createEventOfType(FTEvent::OtherPersonalEvent, QStringLiteral("EVEN"));
        event->setName(QStringLiteral("Alternate Death"));
        description = lineText;
    } else if (type == FTEvent::MarriageEvent && couple->marriage()) {
        FTLog(QStringLiteral("Multiple Marriage event for %1").arg(couple->marriage()->ownerName()));
        // The user is told too, whether the couple's first marriage came from this family record or another one.
        const FTPerson* first = couple->husband() ? couple->husband() : couple->partners().value(0);
        const FTPerson* second = first ? couple->partnerOf(first) : nullptr;
        m_errorMessages.append(QStringLiteral("line %1. A second marriage of %2 and %3: kept as an alternate "
                                              "marriage of the couple.")
                                   .arg(line->lineNo())
                                   .arg(first ? first->name() : QString(), second ? second->name() : QString()));
        event = createEventOfType(FTEvent::OtherMarriageEvent, QStringLiteral("EVEN"));
        event->setName(QStringLiteral("Alternate Marriage"));
        description = lineText;
    } else {
        event = createEventOfType(type, tag);
        if (!event)
            return nullptr;
        if (m_header.bTMG && line->hasSubRecords()) {
            GedRec* first = line->subRecords().first();
            if (first->hasType("CONC") || first->hasType("CONT")) {
                // This program writes the event's name and a note as one text: "name||note".
                QString text = withoutControlEnds(value);
                appendTextSubRecordsOf(line, text);
                QString name = nameOfEventKind(tag);
                const qsizetype bars = text.indexOf(QLatin1String("||"));
                if (bars >= 0 && bars <= 90) {
                    name = text.left(bars);
                    text.remove(0, bars + 2);
                }
                event->setName(name);
                appendNotes(text, event);
                use(line);
                line->setErrorReason(GedRec::ReasonContinuationNotAllowed, GedRec::ActionAppendedToNotes);
            } else {
                event->setName(value.isEmpty() ? nameOfEventKind(tag) : value);
                nameFromLine = lineText;
            }
        } else if (!value.isEmpty() && !isY(value)) {
            event->setName(value);
            nameFromLine = lineText;
        } else if (isY(value) && (type == FTEvent::DeathEvent || type == FTEvent::MarriageEvent)) {
            // "Y": the death or marriage is known to have happened, and keeps that as its date.
            event->setString(kDate, QStringLiteral("Y"));
        } else {
            event->setName(nameOfEventKind(tag));
        }
    }

    // Only this pass gives people their births and deaths, and a person's second one became another event above:
    // the person has none yet, and is not read back from the file to be sure.
    event->setOwner(owner, person && (event->type() == FTEvent::BirthEvent || event->type() == FTEvent::DeathEvent));
    if (person && event->type() == FTEvent::BirthEvent)
        factsOf(person) |= kHasBirth;
    else if (person && event->type() == FTEvent::DeathEvent)
        factsOf(person) |= kHasDeath;
    use(line);

    bool typeRead = false;
    bool cited = false;
    for (GedRec* sub : line->subRecords()) {
        if (sub->isConsumed())
            continue;
        // Tags compared in place: this loop sees every line under an event.
        if (sub->hasType("DATE")) {
            cited = processEventDateFor(event, sub) || cited;
        } else if (sub->hasType("PLAC")) {
            cited = processPLACEFor(event, sub) || cited;
        } else if (sub->hasType("ADDR")) {
            processADDRESSFor(event, sub);
        } else if (sub->hasType("PHON")) {
            processPHONEFor(event, sub);
        } else if (sub->hasType("TYPE")) {
            QString name = sub->value();
            if (sub->hasContinuationLines()) {
                name = withoutControlEnds(name);
                appendTextSubRecordsOf(sub, name);
            }
            name = name.trimmed();
            if (typeRead && !name.isEmpty() && name != tag) {
                // One name only: a second type is joined to it, and the log says so.
                const QString first = event->stringValue(kName);
                if (!first.contains(name))
                    event->setName(first.isEmpty() ? name : first + QStringLiteral("; ") + name);
                sub->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionNone,
                                    QStringLiteral("a second TYPE of the event: joined to the first"));
            } else if (!name.isEmpty() && name != tag) {
                typeRead = true;
                // (A custom tag loaded as EVEN carries its line's text in its TYPE already.)
                if (!nameFromLine.isEmpty() && !name.contains(nameFromLine))
                    description = nameFromLine;
                event->setName(name);
            }
            use(sub);
        } else if (sub->hasType("SOUR")) {
            processSOURCE_CITATION_STRUCTURE_For(event, sub, QString());
            cited = cited || sub->isConsumed();
        } else if (sub->hasType("NOTE")) {
            processNOTE_STRUCTURE_For(event, sub);
        } else if (sub->hasType("OBJE")) {
            // A picture of a couple's event belongs to the two people, not to the event (whatever their sexes).
            if (person) {
                processMULTIMEDIA_LINK_For(person, sub);
            } else {
                for (FTPerson* partner : couple->partners())
                    processMULTIMEDIA_LINK_For(partner, sub);
            }
        } else if (sub->hasType("FAMC") && line->hasType("ADOP")) {
            continue; // the family that adopted: read once the families exist
        } else if (sub->hasType("AGE") || sub->hasType("AGNC") || sub->hasType("FAMC") || sub->hasType("HUSB")
            || sub->hasType("WIFE")) {
            notTaken(sub, GedRec::ReasonTagNotRecognised);
        } else if (sub->hasType("CAUS")) {
            // The person's cause of death was written when the person was made (writeValuesFromEventLines).
            event->setCauseOfEvent(sub->value());
            use(sub);
            if (m_header.bFTW)
                for (GedRec* under : sub->subRecords())
                    if (under->hasType("SOUR"))
                        processSOURCE_CITATION_STRUCTURE_For(event, under, QString());
            notTakenUnder(sub, QStringLiteral("a cause keeps its text only"));
        } else if (m_header.bKinloom && (sub->hasType("_Comment") || sub->hasType("_CMTS"))) {
            processCOMMENT_STRUCTURE_For(event, sub);
        } else {
            processInvalidTagFor(QStringLiteral("EVENT_DETAIL"), sub);
        }
    }
    keepDateNoteOnce(event);

    if (!tag.isEmpty() && event->stringValue(kName).isEmpty())
        event->setName(nameOfEventKind(tag));
    if (!description.isEmpty()) {
        const QString notes = event->notes();
        event->setNotes(notes.isEmpty() ? description : description + u'\n' + notes);
    }
    // A death line says the person died, whatever stood under it: one that kept nothing of those lines (a bare
    // line, or one with only the identifiers and record numbers some programs write under every death) keeps
    // that as "Y", as a death known to have happened, so that the person is not taken for living. A marriage line
    // says the couple married in the same way, and leaves again as a marriage.
    if ((event->type() == FTEvent::DeathEvent || event->type() == FTEvent::MarriageEvent) && !cited
        && !holdsDetails(*event, nameOfEventKind(tag)))
        event->setString(kDate, QStringLiteral("Y"));
    return event;
}

bool ImportGedcomThread::processCitationsUnder(FTEvent* event, GedRec* line)
{
    bool cited = false;
    for (GedRec* sub : line->subRecords()) {
        if (!sub->hasType("SOUR") || sub->isConsumed())
            continue;
        processSOURCE_CITATION_STRUCTURE_For(event, sub, QString());
        cited = cited || sub->isConsumed();
    }
    return cited;
}

bool ImportGedcomThread::processEventDateFor(FTEvent* event, GedRec* line)
{
    const QString& value = line->value();
    event->setGedcomDate(value);
    const GedcomDate::Reading r = GedcomDate::processEventDate(value);
    if (const QString note = GedcomDate::noteOfDate(r.notes); !note.isEmpty()) {
        const QString notes = event->notes();
        if (!hasLine(notes, note)) {
            // At the head of the notes, wherever the file put the date among the event's lines: the export writes
            // the date before the notes, and reading it back gives the same notes.
            event->setNotes(notes.isEmpty() ? note : note + u'\n' + notes);
            m_dateNote = note;
        }
    }
    if (r.hasDate && r.year != 0) {
        event->setQual(r.qual);
        event->setDay(r.day);
        event->setMonth(r.month);
        event->setYear(r.year);
        event->setString(kDate, r.date);
    } else if (r.hasDate && isY(value)
               && (event->type() == FTEvent::DeathEvent || event->type() == FTEvent::MarriageEvent)) {
        event->setString(kDate, QStringLiteral("Y"));
    }
    if (r.errorReason != 0)
        line->setErrorReason(r.errorReason, r.errorAction);
    use(line);
    const bool cited = processCitationsUnder(event, line);
    // A time of day, or a note written under the date rather than beside it.
    notTakenUnder(line, QStringLiteral("a date keeps its value and citations only"));
    return cited;
}

// A date read only after an edit leaves its value as written in the event's notes. The export writes those notes,
// and the date as written where it can: a note that arrives with the same line again keeps it once.
void ImportGedcomThread::keepDateNoteOnce(FTEvent* event)
{
    const QString note = std::exchange(m_dateNote, QString());
    if (note.isEmpty())
        return;
    const QString notes = event->notes();
    const qsizetype head = note.size() + 1;
    if (notes.startsWith(note + u'\n') && hasLine(QStringView(notes).sliced(head), note))
        event->setNotes(notes.sliced(head));
}

// A file that names the form of its places puts each part in its position, an empty one too: the place keeps them
// all, or the form the export names again would no longer fit it. Without a form, empty parts mean nothing.
QString ImportGedcomThread::placeAsKept(const QString& text) const
{
    return m_header.placeForm.isEmpty() ? PlaceParts::cleanPlaceName(text, true) : PlaceParts::inPositions(text);
}

bool ImportGedcomThread::processPLACEFor(FTEvent* event, GedRec* line)
{
    // Read first: a citation is no part of the place's text.
    const bool cited = processCitationsUnder(event, line);
    if (m_header.bFTW) {
        // The coordinates first: the lines they use are not part of the place's text.
        processEventGeocodingFor(event, line);
        QString text;
        appendStringByRecursingGedRecs(line, text, false);
        event->setPlace(placeAsKept(text));
    } else {
        // A long place goes on in CONC lines, a place of several lines in CONT lines.
        QString text = line->value();
        for (GedRec* sub : line->subRecords())
            appendContinuation(sub, text);
        event->setPlace(placeAsKept(text));
        processEventGeocodingFor(event, line);
    }
    use(line);
    // The rest under a place (its own form, a note, another program's lines) is not kept with it.
    notTakenUnder(line, QStringLiteral("a place keeps its name, citations and coordinates only"));
    return cited;
}

void ImportGedcomThread::processEventGeocodingFor(FTEvent* event, GedRec* line)
{
    // The line each coordinate was read from, and what it gave.
    struct Coordinate {
        GedRec* line = nullptr;
        float value = 0;
    };
    Coordinate latitude, longitude;
    // The hemisphere's letter comes first (N or S, E or W). Some programs write a signed number instead: north or
    // east when positive, south or west when negative. Both at once ("N-12.5") say two things: neither is taken.
    const auto read = [this](GedRec* sub, char16_t plus, char16_t minus, Coordinate* out) {
        const float limit = plus == u'N' ? 90.0f : 180.0f;
        const QString v = sub->value().trimmed();
        const bool lettered = v.startsWith(plus) || v.startsWith(minus);
        const QString number = lettered ? v.mid(1).trimmed() : v;
        if (lettered && number.startsWith(u'-')) {
            notTaken(sub, GedRec::ReasonInvalidValue,
                QStringLiteral("a coordinate with its hemisphere's letter (%1 or %2) has no minus sign: the letter "
                               "says which side it is")
                    .arg(QString(QChar(plus)), QString(QChar(minus))));
            return;
        }
        bool ok = false;
        float value = number.toFloat(&ok);
        if (lettered && v.startsWith(minus))
            value = -value;
        if (!ok || !std::isfinite(value) || std::fabs(value) > limit) {
            notTaken(sub, GedRec::ReasonInvalidValue,
                QStringLiteral("a coordinate is %1 or %2 and a number up to %3, or a number up to %3, negative for %2")
                    .arg(QString(QChar(plus)), QString(QChar(minus)), QString::number(int(limit))));
            return;
        }
        if (out->line)
            notTaken(out->line, GedRec::ReasonStatedTwice, QStringLiteral("a later line gives the place's %1")
                .arg(plus == u'N' ? QStringLiteral("latitude") : QStringLiteral("longitude")));
        *out = {sub, value};
    };
    for (GedRec* sub : line->subRecords()) {
        if (sub->isConsumed())
            continue;
        if (sub->hasType("MAP")) {
            // GEDCOM's own coordinates, read by the rules of this program's custom lines.
            for (GedRec* coordinate : sub->subRecords()) {
                if (coordinate->hasType("LATI"))
                    read(coordinate, u'N', u'S', &latitude);
                else if (coordinate->hasType("LONG"))
                    read(coordinate, u'E', u'W', &longitude);
                else
                    processInvalidTagFor(QStringLiteral("MAP"), coordinate);
            }
            use(sub);
        } else if (!m_header.bKinloom) {
            continue;
        } else if (sub->hasType("_LATI")) {
            read(sub, u'N', u'S', &latitude);
        } else if (sub->hasType("_LONG")) {
            read(sub, u'E', u'W', &longitude);
        } else if (sub->hasType("_GMAP")) {
            event->saveGoogleMapUrl(sub->value());
            use(sub);
        }
    }
    // A place keeps both coordinates or neither, and 0 stands for none: a coordinate read without the other, or
    // beside a 0, is not kept, and the log says so rather than counting it as taken.
    if (latitude.value != 0 && longitude.value != 0) {
        event->setLatitude(latitude.value);
        event->setLongitude(longitude.value);
        use(latitude.line);
        use(longitude.line);
        return;
    }
    for (const auto& [kept, other, name] : {std::tuple(latitude, longitude, "longitude"),
                                            std::tuple(longitude, latitude, "latitude")})
        if (kept.line)
            notTaken(kept.line, GedRec::ReasonCoordinateAlone,
                !other.line ? QStringLiteral("no %1 was read beside it").arg(QLatin1String(name))
                            : QStringLiteral("a coordinate of 0 stands for none"));
}

void ImportGedcomThread::processADDRESSFor(FTManagedObject* row, GedRec* line)
{
    QString text = QStringLiteral("Address: ");
    appendStringByRecursingGedRecs(line, text, false);
    if (text.size() >= 10)
        for (qsizetype i = qMin<qsizetype>(10, text.size()) - 1; i >= 0; --i)
            if (text[i] == u'\n')
                text.remove(i, 1);
    replaceEach(text, "\n\n", "\n");
    replaceEach(text, "  ", " ");
    replaceEach(text, "\n", ", ");
    replaceEach(text, ": , ", ": ");
    replaceEach(text, ": ,", ": ");
    appendNotes(text, row);
    line->setErrorReason(GedRec::ReasonTagNotRecognised, GedRec::ActionAppendedToNotesWithSubRecords);
}

void ImportGedcomThread::processPHONEFor(FTManagedObject* row, GedRec* line)
{
    QString text = QStringLiteral("Phone: ");
    appendStringByRecursingGedRecs(line, text, false);
    for (qsizetype i = qMin<qsizetype>(10, text.size()) - 1; i >= 0; --i)
        if (text[i] == u'\n')
            text.remove(i, 1);
    replaceEach(text, "\n\n", "\n");
    replaceEach(text, "  ", " ");
    replaceEach(text, "\n", ",");
    appendNotes(text, row);
    line->setErrorReason(GedRec::ReasonTagNotRecognised, GedRec::ActionAppendedToNotes);
}
