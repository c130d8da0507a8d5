// LDS ordinances (events with a status and a temple code) and associations between people.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/TagTable.h"
#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "platform/FTLog.h"

#include <QCborMap>
#include <QCborValue>
#include <QElapsedTimer>

namespace {

// What the readers of an ordinance's lines share: the event made of it, and its status and temple as the file gives
// them.
struct OrdinanceLines {
    ImportGedcomThread& thread;
    FTEvent* event;
    std::optional<QString> status;
    std::optional<QString> temple;
};

constexpr const char* kOnlyStatusAndTemple = "an ordinance keeps its status and temple, not more of them";

} // namespace

FTEvent* ImportGedcomThread::processLDSEvent(FTManagedObject* owner, GedRec* line)
{
    int type = 0;
    if (dynamic_cast<FTPerson*>(owner)) {
        if (!line->isLDSIndividualOrdinance())
            return nullptr;
        type = FTEvent::OtherPersonalEvent;
    } else if (dynamic_cast<FTSpouseRel*>(owner)) {
        if (!line->hasType("SLGS"))
            return nullptr;
        type = FTEvent::OtherMarriageEvent;
    } else {
        notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("no ordinance is kept here"));
        return nullptr;
    }
    const QString& tag = line->type();
    FTEvent* event = createEventOfType(type, tag);
    if (!event)
        return nullptr;
    event->setOwner(owner);
    // A sealing to parents is found again by its line: a family's child line may state it a second time.
    if (line->hasType("SLGC"))
        line->setSubjectId(event);
    const QString name = m_eventNamesDictionary.value(tag);
    event->setName(name.isEmpty() ? tag : name);
    use(line);

    using Lines = TagTable<OrdinanceLines>;
    // GEDCOM 5.5.1 dates the status (STAT COMPLETED, DATE under it): an ordinance keeps its status and temple only.
    static const Lines statusLines({
        Lines::on("DATE").leave(GedRec::ReasonReadNotKept, kOnlyStatusAndTemple),
        Lines::on(LineTests::anyLine).later("the ordinance's reader, which says why of all under its status"),
    });
    static const Lines lines({
        Lines::on("STAT").read([](OrdinanceLines& o, GedRec* sub) {
            o.status = sub->value();
            use(sub);
            statusLines.readUnreadLinesUnder(o, sub);
            notTakenUnder(sub, QString::fromLatin1(kOnlyStatusAndTemple));
        }),
        Lines::on("DATE").read([](OrdinanceLines& o, GedRec* sub) { o.thread.processEventDateFor(o.event, sub); }),
        Lines::on("TEMP").read([](OrdinanceLines& o, GedRec* sub) {
            o.temple = sub->value();
            takeValue(sub, QString::fromLatin1(kOnlyStatusAndTemple));
        }),
        Lines::on("PLAC").read([](OrdinanceLines& o, GedRec* sub) { o.thread.processPLACEFor(o.event, sub); }),
        Lines::on("SOUR").read([](OrdinanceLines& o, GedRec* sub) {
            o.thread.processSOURCE_CITATION_STRUCTURE_For(o.event, sub, QString());
        }),
        Lines::on("NOTE").read(
            [](OrdinanceLines& o, GedRec* sub) { o.thread.processNOTE_STRUCTURE_For(o.event, sub); }),
        Lines::on("FAMC").read(
            [](OrdinanceLines& o, GedRec* sub) { o.thread.processLdsChildSealingFamcRecord(o.event, sub); }),
    });
    OrdinanceLines context { *this, event, {}, {} };
    lines.readLinesUnder(context, line);
    keepDateNoteOnce(event);
    // Some programs write the status on the ordinance line itself.
    if (!context.status && !line->value().isEmpty())
        context.status = line->value();
    setLdsStatusAndTemple(event, context.status, context.temple);
    return event;
}

void ImportGedcomThread::setLdsStatusAndTemple(
    FTEvent* event, const std::optional<QString>& status, const std::optional<QString>& temple)
{
    // In the order the export writes them, whatever the file's: the database a file gives is the one its export
    // gives back, byte for byte.
    const QCborMap given = event->extraDataMap();
    for (const char* key : { "ldsStatus", "ldsTempleCode" })
        if (given.contains(QLatin1String(key)))
            event->setExtraDataValue(QLatin1String(key), QVariant());
    if (status)
        event->setLdsStatus(*status);
    if (temple)
        event->setLdsTempleCode(*temple);
}

void ImportGedcomThread::joinStatedSealing(GedRec* chilSealing, FTEvent* sealing)
{
    GedRec* chil = chilSealing->owner();
    GedRec* fam = chil ? chil->owner() : nullptr;
    GedRec* indi = chil ? recordForPointerOf(chil) : nullptr;
    if (!fam || !indi)
        return;
    // The date as the file wrote it, where it kept one.
    const auto dateOf = [](const FTEvent* e) {
        const QString written = e->gedcomDate();
        return (written.isEmpty() ? e->date() : written).trimmed();
    };
    // The sealing of the person's own record to this family (its FAMC line names it), or one that names no family
    // and was given on the same day in the same temple.
    FTEvent* own = nullptr;
    for (GedRec* line : indi->subRecords()) {
        auto* event = line->hasType("SLGC") ? exactOrDynamicCast<FTEvent>(line->subjectId()) : nullptr;
        if (!event || event == sealing || m_joinedSealings.contains(event))
            continue;
        int family = 0; // 1: names this family, -1: names another
        for (const GedRec* famc : line->subRecords())
            if (famc->hasType("FAMC") && family != 1)
                family = recordForPointerOf(famc) == fam ? 1 : -1;
        if (family == 1
            || (family == 0 && dateOf(event) == dateOf(sealing)
                && event->ldsTempleCode() == sealing->ldsTempleCode())) {
            own = event;
            break;
        }
    }
    if (!own)
        return;
    m_joinedSealings.insert(own);

    // One sealing: the person's, with what only the family's line gives; what the two give differently stays in its
    // notes, and the log says so.
    QStringList differ;
    const auto join = [&differ](const char* what, const QString& mine, const QString& theirs, const auto& take) {
        if (theirs.isEmpty() || mine == theirs)
            return;
        if (mine.isEmpty())
            take();
        else
            differ << QStringLiteral("%1 %2").arg(QLatin1String(what), theirs);
    };
    join("date", dateOf(own), dateOf(sealing), [own, sealing] {
        own->setString(Key("date"), sealing->stringValue("date"));
        own->setQual(sealing->qual());
        own->setDay(sealing->day());
        own->setMonth(sealing->month());
        own->setYear(sealing->year());
        own->setGedcomDate(sealing->gedcomDate());
    });
    const auto given = [](const FTEvent* e, const char* key) {
        const QCborValue value = e->extraDataMap().value(QLatin1String(key));
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    };
    std::optional<QString> temple = given(own, "ldsTempleCode"), status = given(own, "ldsStatus");
    join("temple", temple.value_or(QString()), sealing->ldsTempleCode(),
        [&temple, sealing] { temple = sealing->ldsTempleCode(); });
    join("status", status.value_or(QString()), sealing->ldsStatus(),
        [&status, sealing] { status = sealing->ldsStatus(); });
    setLdsStatusAndTemple(own, status, temple);
    join("place", own->place(), sealing->place(), [own, sealing] { own->setPlace(sealing->place()); });
    for (FTSourceRel* citation : sealing->sourceRels())
        citation->setEvent(own);
    const QString notes = sealing->notes().trimmed();
    if (!notes.isEmpty() && !own->notes().contains(notes))
        appendNotes(notes, own);
    if (!differ.isEmpty()) {
        const QString text = differ.join(QStringLiteral(", "));
        appendNotes(QStringLiteral("Also stated under the family record: %1").arg(text), own);
        chilSealing->setErrorReason(GedRec::ReasonStatedTwice, GedRec::ActionAppendedToNotes,
            QStringLiteral("the person's own record states this sealing otherwise: one sealing, the person's, "
                           "whose notes keep this line's %1")
                .arg(text));
    }
    m_moc->deleteObject(sealing);
}

void ImportGedcomThread::processLdsChildSealingFamcRecord(FTEvent* event, GedRec* famc)
{
    GedRec* ordinance = famc->owner();
    if (!ordinance || !ordinance->hasType("SLGC")) {
        processInvalidTagFor(QStringLiteral("LDS_EVENT"), famc);
        return;
    }
    // The parents are named once the families exist.
    ordinance->setSubjectId(event);
    m_ldsChildSealingFamcRecords.append(famc);
    notTakenUnder(famc, QStringLiteral("a sealing to parents keeps its family only"));
}

bool ImportGedcomThread::processLDSChildSealingFamcRecords()
{
    QElapsedTimer timer;
    timer.start();
    for (GedRec* famc : std::as_const(m_ldsChildSealingFamcRecords)) {
        if (!famc->valueIsPointer()) {
            printBadPointer(famc);
            continue;
        }
        auto* event = dynamic_cast<FTEvent*>(famc->owner()->subjectId());
        if (!event)
            continue;
        GedRec* family = recordForPointerOf(famc);
        if (!family) {
            printBadPointer(famc);
            continue;
        }
        auto* couple = dynamic_cast<FTSpouseRel*>(family->subjectId());
        if (!couple) {
            notTaken(famc, GedRec::ReasonInvalidValue, QStringLiteral("no couple was made of the family"));
            continue;
        }
        FTPerson* father = nullptr;
        FTPerson* mother = nullptr;
        for (FTPerson* partner : couple->partners())
            (partner->gender() == m_male ? father : mother) = partner;
        appendNotes(QStringLiteral("LDS Sealing to Parents \"%1\" and \"%2\"")
                        .arg(father ? father->name() : QString(), mother ? mother->name() : QString()),
                    event);
        famc->setErrorReason(GedRec::ReasonTagNotRecognised, GedRec::ActionAppendedToNotes,
                             QStringLiteral("LDS Sealing to Parents"));
        use(famc);
    }
    FTLog(QStringLiteral("%1 msecs in processLDSChildSealingFamcRecords\n\n")
              .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 3));
    return true;
}

// ---- Associations --------------------------------------------------------------------------------------------------

void ImportGedcomThread::processINDIAssocs(GedRec* indi)
{
    auto* person = dynamic_cast<FTPerson*>(indi->subjectId());
    if (!person)
        return;
    using Lines = TagTable<RowLines<FTPerson>>;
    static const Lines lines({
        Lines::on("ASSO").read([](RowLines<FTPerson>& p, GedRec* line) {
            GedRec* target = p.thread.recordForPointerOf(line);
            auto* other = target ? dynamic_cast<FTPerson*>(target->subjectId()) : nullptr;
            if (!other) {
                // A pointer to no person: said so in the log, not just listed.
                p.thread.printBadPointer(line);
                return;
            }
            p.thread.processASSO_STRUCTURE_For(p.row, other, line);
        }),
        Lines::on(LineTests::anyLine).later("the individuals, events, adoptions and citations passes"),
    });
    RowLines<FTPerson> context { *this, person };
    lines.readLinesUnder(context, indi);
}

void ImportGedcomThread::processASSO_STRUCTURE_For(FTPerson* from, FTPerson* to, GedRec* line)
{
    if (!from || !to)
        return;
    FTAssociation* association = FTAssociation::initInMoc(m_moc.get());
    association->setFromPerson(from);
    association->setToPerson(to);
    use(line);
    using AssociationLines = RowLines<FTAssociation>;
    using Lines = TagTable<AssociationLines>;
    static const Lines lines({
        Lines::on("TYPE").leave(GedRec::ReasonTagNotRecognised, "every association is of people"),
        Lines::on("RELA").read([](AssociationLines& a, GedRec* sub) {
            a.row->setFromRelationship(sub->value());
            takeValue(sub, QStringLiteral("a relationship keeps its text only"));
        }),
        // Read like any note: a pointer is followed, continuation lines are joined.
        Lines::on("NOTE").read([](AssociationLines& a, GedRec* sub) {
            a.thread.processNOTE_STRUCTURE_For(a.row, sub);
        }),
        Lines::on("SOUR").leave(GedRec::ReasonReadNotKept, "an association keeps no citations"),
        // GEDCOM 7's words of the association, which GEDCOM 5.5 does not define.
        Lines::on("ROLE PHRASE").leave(GedRec::ReasonTagNotInGedcom55,
            "an association keeps the relationship its RELA line names"),
        Lines::on("SNOTE").leave(GedRec::ReasonTagNotInGedcom55, "a shared note is not kept here"),
    });
    AssociationLines context{*this, association};
    lines.readLinesUnder(context, line);
}
