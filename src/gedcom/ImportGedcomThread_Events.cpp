// Events and attributes of people (and of couples, for the families pass), their dates, places, addresses and
// telephone numbers.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/GedcomDate.h"
#include "gedcom/ImportGedcomListener.h"
#include "gedcom/TagTable.h"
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

// What the readers of one event's lines share.
struct EventLines {
    ImportGedcomThread& thread;
    GedRec* line;         // the event's own line
    FTEvent* event;
    FTPerson* person;     // the owner: a person,
    FTSpouseRel* couple;  // or a couple
    QString tag;          // the event's tag: EVEN for a line loaded as one
    QString nameFromLine {}; // the text of the event's line, when it named the event
    QString description {};  // kept at the head of the event's notes
    bool typeRead = false;
    bool cited = false;
};

namespace {

// The kind of event a line makes for its owner, and the tag it is kept under.
struct EventKind {
    ImportGedcomThread& thread;
    QString tag;
    int type = 0;
};

bool isContinuation(const GedRec* line)
{
    return line->hasType("CONC") || line->hasType("CONT");
}

} // namespace

void ImportGedcomThread::processINDIEvents(GedRec* indi)
{
    auto* person = exactOrDynamicCast<FTPerson>(indi->subjectId());
    if (!person)
        return;
    using EventsOf = RowLines<FTManagedObject>; // the person's
    using Lines = TagTable<EventsOf>;
    // An event under a tag that is no personal event (a family event written under the person, a custom tag with a
    // date or place, GEDCOM 5.5.1's fact of a kind of its own): loaded as EVEN, its own tag and value kept in the
    // event's type.
    static const auto asEven = [](EventsOf& e, GedRec* line, int reason) {
        line->setErrorReason(reason, GedRec::ActionLoadedAsEven);
        line->setEventSubtype(line->type(), line->value());
        e.thread.processEVENT_STRUCTURE_For(e.row, line);
    };
    static const Lines lines({
        Lines::on(LineTests::personalEventOrAttribute).read([](EventsOf& e, GedRec* line) {
            e.thread.processEVENT_STRUCTURE_For(e.row, line);
        }),
        Lines::on(LineTests::ldsOrdinance).read([](EventsOf& e, GedRec* line) {
            e.thread.processLDSEvent(e.row, line);
        }),
        Lines::on("FACT")
            .when([](const EventsOf&, const GedRec* line) { return line->isEventStructure(); })
            .read([](EventsOf& e, GedRec* line) { asEven(e, line, GedRec::ReasonTagNotRecognised); }),
        Lines::on(LineTests::eventStructure).read([](EventsOf& e, GedRec* line) {
            asEven(e, line, LineTests::customTag(line) ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotInGedcom55);
        }),
        Lines::on(LineTests::anyLine).later("the individuals, associations, citations and adoptions passes"),
    });
    EventsOf context{*this, person};
    lines.readUnreadLinesUnder(context, indi);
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
    auto* person = exactOrDynamicCast<FTPerson>(owner);
    auto* couple = person ? nullptr : exactOrDynamicCast<FTSpouseRel>(owner);
    if (!person && !couple) {
        showError(QStringLiteral("Something is wrong - unknown class for eventOwner"));
        return nullptr;
    }
    EventKind kind{*this, line->type()};
    if (m_header.bFTW && kind.tag.startsWith(QLatin1String("_FA")))
        kind.tag = QStringLiteral("EVEN");
    using Kinds = TagTable<EventKind>;
    static const Kinds personal({
        Kinds::on("BIRT").read([](EventKind& k, GedRec*) { k.type = FTEvent::BirthEvent; }),
        Kinds::on("DEAT").read([](EventKind& k, GedRec*) { k.type = FTEvent::DeathEvent; }),
        Kinds::on(LineTests::personalEventOrAttribute).read([](EventKind& k, GedRec*) {
            k.type = FTEvent::OtherPersonalEvent;
        }),
        Kinds::on(LineTests::eventStructure).read([](EventKind& k, GedRec*) {
            k.type = FTEvent::OtherPersonalEvent;
            k.tag = QStringLiteral("EVEN");
        }),
    });
    static const Kinds ofCouple({
        Kinds::on("MARR").read([](EventKind& k, GedRec*) { k.type = FTEvent::MarriageEvent; }),
        Kinds::on(LineTests::familyEvent).read([](EventKind& k, GedRec*) { k.type = FTEvent::OtherMarriageEvent; }),
        Kinds::on(LineTests::beginsWithFa)
            .when([](const EventKind& k, const GedRec*) { return k.thread.m_header.bFTW; })
            .read([](EventKind& k, GedRec*) { k.type = FTEvent::OtherMarriageEvent; }),
        Kinds::on(LineTests::customTag)
            .when([](const EventKind& k, const GedRec* line) { return k.thread.isOwnFamilyEventOfFile(line); })
            .read([](EventKind& k, GedRec*) { k.type = FTEvent::OtherMarriageEvent; }),
    });
    (person ? personal : ofCouple).read(kind, line);
    if (kind.type == 0)
        return nullptr; // the line is none of the owner's events: its reason is given

    // A title or occupation also became the person's title, when the person was made (writeValuesFromEventLines).
    if (person && givesTitle(line))
        use(line);

    EventLines lines{*this, line, nullptr, person, couple, kind.tag};
    lines.event = createEventFor(kind.type, lines);
    if (!lines.event)
        return nullptr;
    FTEvent* event = lines.event;

    // Only this pass gives people their births and deaths, and a person's second one became another event above:
    // the person has none yet, and is not read back from the file to be sure.
    event->setOwner(owner, person && (event->type() == FTEvent::BirthEvent || event->type() == FTEvent::DeathEvent));
    if (person && event->type() == FTEvent::BirthEvent)
        factsOf(person) |= kHasBirth;
    else if (person && event->type() == FTEvent::DeathEvent)
        factsOf(person) |= kHasDeath;
    use(line);

    eventDetailLines().readUnreadLinesUnder(lines, line);
    keepDateNoteOnce(event);

    const QString& tag = lines.tag;
    if (!tag.isEmpty() && event->stringValue(kName).isEmpty())
        event->setName(nameOfEventKind(tag));
    if (!lines.description.isEmpty()) {
        const QString notes = event->notes();
        event->setNotes(notes.isEmpty() ? lines.description : lines.description + u'\n' + notes);
    }
    // A death line says the person died, whatever stood under it: one that kept nothing of those lines (a bare
    // line, or one with only the identifiers and record numbers some programs write under every death) keeps
    // that as "Y", as a death known to have happened, so that the person is not taken for living. A marriage line
    // says the couple married in the same way, and leaves again as a marriage.
    if ((event->type() == FTEvent::DeathEvent || event->type() == FTEvent::MarriageEvent) && !lines.cited
        && !holdsDetails(*event, nameOfEventKind(tag)))
        event->setString(kDate, QStringLiteral("Y"));
    return event;
}

FTEvent* ImportGedcomThread::createEventFor(int type, EventLines& lines)
{
    GedRec* line = lines.line;
    FTPerson* person = lines.person;
    FTSpouseRel* couple = lines.couple;
    const QString& tag = lines.tag;
    // The text on the event's own line ("1 EVEN Sailed for Europe") names the event unless a TYPE line does; then
    // it describes the event and is kept at the head of its notes.
    // A description that goes on in CONC and CONT lines is one text (census descriptions often do).
    QString value = line->value();
    if (!(m_header.bTMG && line->hasSubRecords()) && line->hasContinuationLines()) {
        value = withoutControlEnds(value);
        appendTextSubRecordsOf(line, value);
    }
    const QString lineText = isY(value) ? QString() : withoutControlEnds(value).trimmed();
    // A second birth, death or marriage is another event, named as such.
    const auto alternate = [&](int otherType, const char* name) {
        FTEvent* event = createEventOfType(otherType, QStringLiteral("EVEN"));
        event->setName(QLatin1String(name));
        lines.description = lineText;
        return event;
    };
    if (type == FTEvent::BirthEvent && (factsOf(person) & kHasBirth)) {
        FTLog(QStringLiteral("Multiple Birth event for %1").arg(person->nameWithBirthAndDeathYears()));
        return alternate(FTEvent::OtherPersonalEvent, "Alternate Birth");
    }
    if (type == FTEvent::DeathEvent && (factsOf(person) & kHasDeath)) {
        FTLog(QStringLiteral("Multiple Death event for %1").arg(person->nameWithBirthAndDeathYears()));
        return alternate(FTEvent::OtherPersonalEvent, "Alternate Death");
    }
    if (type == FTEvent::MarriageEvent && couple->marriage()) {
        FTLog(QStringLiteral("Multiple Marriage event for %1").arg(couple->marriage()->ownerName()));
        // The user is told too, whether the couple's first marriage came from this family record or another one.
        const FTPerson* first = couple->husband() ? couple->husband() : couple->partners().value(0);
        const FTPerson* second = first ? couple->partnerOf(first) : nullptr;
        m_errorMessages.append(QStringLiteral("line %1. A second marriage of %2 and %3: kept as an alternate "
                                              "marriage of the couple.")
                                   .arg(line->lineNo())
                                   .arg(first ? first->name() : QString(), second ? second->name() : QString()));
        return alternate(FTEvent::OtherMarriageEvent, "Alternate Marriage");
    }

    FTEvent* event = createEventOfType(type, tag);
    if (!event)
        return nullptr;
    if (m_header.bTMG && line->hasSubRecords()) {
        if (isContinuation(line->subRecords().first())) {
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
            lines.nameFromLine = lineText;
        }
    } else if (!value.isEmpty() && !isY(value)) {
        event->setName(value);
        lines.nameFromLine = lineText;
    } else if (isY(value) && (type == FTEvent::DeathEvent || type == FTEvent::MarriageEvent)) {
        // "Y": the death or marriage is known to have happened, and keeps that as its date.
        event->setString(kDate, QStringLiteral("Y"));
    } else {
        event->setName(nameOfEventKind(tag));
    }
    return event;
}

const TagTable<EventLines>& ImportGedcomThread::eventDetailLines()
{
    using Lines = TagTable<EventLines>;
    static const Lines lines({
        // Tags compared as numbers, the most frequent first: this table reads every line under an event.
        Lines::on("DATE").read([](EventLines& e, GedRec* sub) {
            e.cited = e.thread.processEventDateFor(e.event, sub) || e.cited;
        }),
        Lines::on("PLAC").read([](EventLines& e, GedRec* sub) {
            e.cited = e.thread.processPLACEFor(e.event, sub) || e.cited;
        }),
        Lines::on("SOUR").read([](EventLines& e, GedRec* sub) {
            e.thread.processSOURCE_CITATION_STRUCTURE_For(e.event, sub, QString());
            e.cited = e.cited || sub->isConsumed();
        }),
        Lines::on("NOTE").read([](EventLines& e, GedRec* sub) { e.thread.processNOTE_STRUCTURE_For(e.event, sub); }),
        Lines::on("TYPE").read([](EventLines& e, GedRec* sub) { e.thread.processEventTYPE(e, sub); }),
        Lines::on("ADDR").read([](EventLines& e, GedRec* sub) { e.thread.processADDRESSFor(e.event, sub); }),
        Lines::on("PHON").read([](EventLines& e, GedRec* sub) { e.thread.processPHONEFor(e.event, sub); }),
        Lines::on("OBJE").read([](EventLines& e, GedRec* sub) {
            // A picture of a couple's event belongs to the two people, not to the event (whatever their sexes).
            if (e.person) {
                e.thread.processMULTIMEDIA_LINK_For(e.person, sub);
            } else {
                for (FTPerson* partner : e.couple->partners())
                    e.thread.processMULTIMEDIA_LINK_For(partner, sub);
            }
        }),
        Lines::on("CAUS").read([](EventLines& e, GedRec* sub) {
            // The person's cause of death was written when the person was made (writeValuesFromEventLines).
            e.event->setCauseOfEvent(sub->value());
            use(sub);
            if (e.thread.m_header.bFTW)
                e.thread.processCitationsUnder(e.event, sub);
            notTakenUnder(sub, QStringLiteral("a cause keeps its text only"));
        }),
        // The family that adopted: read once the families exist.
        Lines::on("FAMC").when([](const EventLines& e, const GedRec*) { return e.line->hasType("ADOP"); })
            .later("the adoptions pass"),
        Lines::on("AGE AGNC FAMC HUSB WIFE").leave(GedRec::ReasonTagNotRecognised),
        // What else GEDCOM defines under an event: its religion, restriction, e-mail, fax and web addresses; and
        // GEDCOM 7's date of its ordering, its associations, identifier and shared notes, which GEDCOM 5.5 does not.
        Lines::on("RELI RESN EMAIL FAX WWW").leave(GedRec::ReasonTagNotRecognised, "no field of an event holds it"),
        Lines::on("SDATE ASSO UID SNOTE").leave(GedRec::ReasonTagNotInGedcom55, "no field of an event holds it"),
        Lines::on("_Comment _CMTS")
            .when([](const EventLines& e, const GedRec*) { return e.thread.m_header.bKinloom; })
            .read([](EventLines& e, GedRec* sub) { e.thread.processCOMMENT_STRUCTURE_For(e.event, sub); }),
    });
    return lines;
}

void ImportGedcomThread::processEventTYPE(EventLines& e, GedRec* sub)
{
    QString name = sub->value();
    if (sub->hasContinuationLines()) {
        name = withoutControlEnds(name);
        appendTextSubRecordsOf(sub, name);
    }
    name = name.trimmed();
    if (e.typeRead && !name.isEmpty() && name != e.tag) {
        // One name only: a second type is joined to it, and the log says so.
        const QString first = e.event->stringValue(kName);
        if (!first.contains(name))
            e.event->setName(first.isEmpty() ? name : first + QStringLiteral("; ") + name);
        sub->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionNone,
                            QStringLiteral("a second TYPE of the event: joined to the first"));
    } else if (!name.isEmpty() && name != e.tag) {
        e.typeRead = true;
        // (A custom tag loaded as EVEN carries its line's text in its TYPE already.)
        if (!e.nameFromLine.isEmpty() && !name.contains(e.nameFromLine))
            e.description = e.nameFromLine;
        e.event->setName(name);
    }
    takeValue(sub, QStringLiteral("an event's kind keeps its text only"));
}

bool ImportGedcomThread::processCitationsUnder(FTEvent* event, GedRec* line)
{
    struct Citations {
        ImportGedcomThread& thread;
        FTEvent* event;
        bool cited = false;
    };
    using Lines = TagTable<Citations>;
    static const Lines citations({
        Lines::on("SOUR").read([](Citations& c, GedRec* sub) {
            c.thread.processSOURCE_CITATION_STRUCTURE_For(c.event, sub, QString());
            c.cited = c.cited || sub->isConsumed();
        }),
        Lines::on(LineTests::anyLine).later("the reader of the line they stand under"),
    });
    Citations context{*this, event};
    citations.readUnreadLinesUnder(context, line);
    return context.cited;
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

namespace {

// The line a coordinate was read from, and what it gave.
struct Coordinate {
    GedRec* line = nullptr;
    float value = 0;
};

// What the readers of the coordinates under a place share.
struct PlaceCoordinates {
    ImportGedcomThread& thread;
    FTEvent* event;
    Coordinate latitude;
    Coordinate longitude;
};

} // namespace

void ImportGedcomThread::processEventGeocodingFor(FTEvent* event, GedRec* line)
{
    // The hemisphere's letter comes first (N or S, E or W). Some programs write a signed number instead: north or
    // east when positive, south or west when negative. Both at once ("N-12.5") say two things: neither is taken.
    static const auto read = [](GedRec* sub, char16_t plus, char16_t minus, Coordinate* out) {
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
        notTakenUnder(sub, QStringLiteral("a coordinate keeps its value only"));
    };
    using Lines = TagTable<PlaceCoordinates>;
    static const auto ours = [](const PlaceCoordinates& c, const GedRec*) { return c.thread.m_header.bKinloom; };
    // GEDCOM's own coordinates, read by the rules of this program's custom lines.
    static const Lines map({
        Lines::on("LATI").read([](PlaceCoordinates& c, GedRec* sub) { read(sub, u'N', u'S', &c.latitude); }),
        Lines::on("LONG").read([](PlaceCoordinates& c, GedRec* sub) { read(sub, u'E', u'W', &c.longitude); }),
    });
    static const Lines lines({
        Lines::on("MAP").read([](PlaceCoordinates& c, GedRec* sub) {
            map.readLinesUnder(c, sub);
            use(sub);
        }),
        Lines::on("_LATI").when(ours).read([](PlaceCoordinates& c, GedRec* sub) {
            read(sub, u'N', u'S', &c.latitude);
        }),
        Lines::on("_LONG").when(ours).read([](PlaceCoordinates& c, GedRec* sub) {
            read(sub, u'E', u'W', &c.longitude);
        }),
        Lines::on("_GMAP").when(ours).read([](PlaceCoordinates& c, GedRec* sub) {
            c.event->saveGoogleMapUrl(sub->value());
            use(sub);
        }),
        Lines::on(LineTests::anyLine).later("the place's reader, which says what became of the rest"),
    });
    PlaceCoordinates context{*this, event, {}, {}};
    lines.readUnreadLinesUnder(context, line);
    const Coordinate& latitude = context.latitude;
    const Coordinate& longitude = context.longitude;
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
