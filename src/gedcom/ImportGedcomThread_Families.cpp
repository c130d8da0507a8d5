// Family records: couples, their marriages and other family events, the links from parents to children and their
// types; then, once every family exists, the people's own family links (pedigree types) and their adoptions.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/FamilyRecordMarriage.h"
#include "gedcom/GedRec.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/LinkClaim.h"
#include "gedcom/TagTable.h"
#include "gedcom/PartnerPlaces.h"
#include "model/EventDetails.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/MadeUpPartner.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"

#include <QElapsedTimer>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// What a word for the kind of a parent-child link says (a `_FREL` or `_MREL` line, a person's PEDI line), in the
// words of any program: this one's, older files of this one in the user's language, and the GEDCOM pedigree words.
struct LinkKind {
    enum How {
        Exact, // one of the program's types
        Nearest, // a kind the program has no type for, taken as the nearest type
        Unstated, // a kind that is none of the program's: the link's kind is left unstated
        SaysNothing, // an LDS sealing: it says nothing of the kind, which stays as other lines give it
        Empty, // no word
    };
    int type = FTPcRel::kUnknown;
    How how = Empty;
};

LinkKind linkKindOf(const QString& value)
{
    // Other programs' words; this program's own words, in English and in the user's language (older files of this
    // program wrote them so), and a GEDCOM pedigree's words are its vocabulary's.
    static const struct {
        const char* word;
        int type;
        LinkKind::How how;
    } kWords[] = {
        { "Biological", FTPcRel::kNatural, LinkKind::Exact },
        // A guardian brings up a child not his own, as a foster parent does.
        { "Guardian", FTPcRel::kFoster, LinkKind::Nearest },
        { "sealing", FTPcRel::kUnknown, LinkKind::SaysNothing },
        { "Sealed", FTPcRel::kUnknown, LinkKind::SaysNothing },
    };
    const QString word = value.trimmed();
    if (word.isEmpty())
        return {};
    if (const int kind = LinkKinds::kindOfWord(word, Qt::CaseInsensitive); kind >= 0)
        return { kind, LinkKind::Exact };
    if (const int kind = LinkKinds::kindOfPedigreeWord(word); kind >= 0)
        return { kind, LinkKind::Exact };
    for (const auto& w : kWords)
        if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
            return { w.type, w.how };
    // "Private", "Related", "Other" and whatever else a program calls a link: not said to be any of the kinds.
    return { FTPcRel::kUnknown, LinkKind::Unstated };
}

// The log's words for a kind of link that is not one of the program's, on its line.
void sayLinkKind(GedRec* line, const LinkKind& kind)
{
    if (kind.how == LinkKind::SaysNothing)
        line->setErrorReason(GedRec::ReasonUnrecognisedValue, GedRec::ActionNone,
            QStringLiteral("a sealing says nothing of the kind of link: it is as the other lines give it"));
    else if (kind.how == LinkKind::Nearest)
        line->setErrorReason(GedRec::ReasonUnrecognisedValue, GedRec::ActionNearestLinkKind,
            LinkKinds::fileWord(kind.type));
    else if (kind.how == LinkKind::Unstated)
        line->setErrorReason(GedRec::ReasonUnrecognisedValue, GedRec::ActionLinkKindUnstated);
}

// Whether a line under a child's line is the father's (or the mother's) own word of the kind of his link.
bool isParentsWord(const GedRec* line, bool father)
{
    return father ? line->hasType("_FREL") || line->hasType("_RelToFather")
                  : line->hasType("_MREL") || line->hasType("_RelToMother");
}

// Whether a child's line holds the parent's own word, and it states a kind of link.
bool statesKindForParent(const GedRec* chil, bool father)
{
    for (const GedRec* sub : chil->subRecords()) {
        if (!isParentsWord(sub, father))
            continue;
        const LinkKind::How how = linkKindOf(sub->value()).how;
        if (how == LinkKind::Exact || how == LinkKind::Nearest)
            return true;
    }
    return false;
}

// The person of an individual record; nullptr for any other record. Only individual records have people as their
// subjects, so the tag tells without asking the object its class (these lookups run for every partner and child).
FTPerson* personOf(const GedRec* record)
{
    return record && record->hasType("INDI") ? static_cast<FTPerson*>(record->subjectId()) : nullptr;
}

QString elapsed(const QElapsedTimer& timer)
{
    return QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 3);
}

} // namespace

// What the readers of a family record's lines share.
struct FamilyLines {
    ImportGedcomThread& thread;
    FTSpouseRel* couple;
    FTEvent* marriage;
    FTPerson* husband;
    FTPerson* wife;
    bool gaveMarriage = false; // the record's notes or citations went to its marriage
};

// ---- Family records ------------------------------------------------------------------------------------------------

void ImportGedcomThread::processFAM(GedRec* fam)
{
    FTPerson* husband = nullptr;
    FTPerson* wife = nullptr;
    getHusbandAndWife(&husband, &wife, fam);

    // The family as this program numbers it, and writes it in an export: a round trip gives the same mark back.
    const QString family = fam->numericId() > 0 ? QStringLiteral("F%1").arg(fam->numericId()) : QString();
    if (!husband && wife) {
        husband = createPlaceholderPartner(m_male);
        MadeUpPartner::make(husband, MadeUpPartner::Role::Husband, wife, family);
        m_oneNamedFamilies.push_back({ fam, husband, wife });
    } else if (husband && !wife) {
        wife = createPlaceholderPartner(m_female);
        MadeUpPartner::make(wife, MadeUpPartner::Role::Wife, husband, family);
        m_oneNamedFamilies.push_back({ fam, wife, husband });
    } else if (!husband && !wife) {
        husband = createPlaceholderPartner(m_male);
        wife = createPlaceholderPartner(m_female);
        MadeUpPartner::make(husband, wife, family);
    }

    // The same person named as both partners: nothing of the family can be placed, so all of it goes to the log.
    // Identity, not the number: two records may carry the same digits.
    if (husband == wife) {
        FTLog(QStringLiteral("GedRecFAM(identical partner IDs): %1").arg(fam->lineNo()));
        notTaken(fam, GedRec::ReasonInvalidRecordFormat, QStringLiteral("one person is named as both partners"));
        return;
    }
    m_familyPartners.insert(fam, { husband, wife });

    FTSpouseRel* couple = existingSpouseRelForHusband(husband, wife);
    const bool joined = couple;
    bool marriageReplaced = false;
    int citationsKept = 0;
    FTEvent* marriage = nullptr;
    if (couple) {
        // A second family record of a couple already joined: what it says of the couple is added to them. A
        // marriage the first record left with nothing but citations (no MARR line, one that held only citations,
        // or the family's own citations), or with nothing but that it happened, takes this record's marriage: one
        // marriage, with every citation of both. Any other marriage stays, and this one's is an alternate.
        FTEvent* undated = couple->marriage();
        if (!undated || !fam->firstSubRecord("MARR")
            || holdsDetails(*undated, nameOfEventKind(QStringLiteral("MARR")), false))
            undated = nullptr;
        if (undated)
            couple->setMarriage(nullptr);
        marriage = getMarriageEventsFor(couple, fam);
        if (undated) {
            marriageReplaced = true;
            // Kept in the order they were read: the first record's citations first.
            for (FTSourceRel* citation : undated->sourceRels()) {
                citation->setEvent(couple->marriage());
                ++citationsKept;
            }
            m_moc->deleteObject(undated);
        }
        if (!marriage)
            marriage = couple->marriage();
    } else {
        couple = attachSpouses(husband, wife);
        if (couple) {
            fam->setSubjectId(couple);
            couple->setNumericId(fam->numericId());
            m_maxSpouseRelId = qMax(m_maxSpouseRelId, fam->numericId());
            marriage = getMarriageEventsFor(couple, fam);
            // Partners whose sexes do not tell them apart: the couple keeps the places the file gave them.
            if (genderOf(husband) == genderOf(wife))
                PartnerPlaces::mark(couple->marriage(), husband);
        }
    }

    const int children = getChildrenOf(husband, wife, fam);
    use(fam);
    // The record's own notes and citations, which go to its marriage; one the file did not give (no MARR line) is
    // marked as holding them, so that they go out on a family record again and no marriage the file never had.
    FamilyLines lines{*this, couple, marriage, husband, wife};
    familyLines().readLinesUnder(lines, fam);
    const bool marriageMadeUp = marriage && !fam->firstSubRecord("MARR");
    // (A couple's second record adds to a marriage the first one made up, and that mark then holds its notes too.)
    if (marriageMadeUp && lines.gaveMarriage && (!joined || FamilyRecordMarriage::isMarked(*marriage)))
        FamilyRecordMarriage::mark(marriage);
    if (joined)
        logJoinedFamily(fam, marriageReplaced, citationsKept, children);
}

const TagTable<FamilyLines>& ImportGedcomThread::familyLines()
{
    using Lines = TagTable<FamilyLines>;
    static const Lines lines({
        Lines::on("CHIL").read([](FamilyLines& f, GedRec* line) { f.thread.processFAM_CHIL_SLGC_Records(line); }),
        // Read with the partners, children and events of the couple, before the rest.
        Lines::on(LineTests::familyEvent)
            .later("the families pass, with the couple's events (getMarriageEventsFor)"),
        Lines::on("HUSB WIFE").later("the families pass, with the couple's partners (getHusbandAndWife)"),
        Lines::on("NCHI SUBM RIN").leave(GedRec::ReasonTagNotRecognised),
        Lines::on("SLGS").read([](FamilyLines& f, GedRec* line) { f.thread.processLDSEvent(f.couple, line); }),
        Lines::on("SOUR").read([](FamilyLines& f, GedRec* line) {
            if (!f.marriage) {
                notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("the family made no couple to cite"));
                return;
            }
            f.thread.processSOURCE_CITATION_STRUCTURE_For(f.marriage, line, QStringLiteral("Marriage"));
            f.gaveMarriage = true;
        }),
        Lines::on("OBJE").read([](FamilyLines& f, GedRec* line) {
            f.thread.processMULTIMEDIA_LINK_For(f.husband, line);
            f.thread.processMULTIMEDIA_LINK_For(f.wife, line);
        }),
        Lines::on("NOTE").read([](FamilyLines& f, GedRec* line) {
            f.thread.processNOTE_STRUCTURE_For(f.marriage, line);
            f.gaveMarriage = f.gaveMarriage || f.marriage;
        }),
        Lines::on("REFN").read([](FamilyLines& f, GedRec* line) {
            if (f.couple)
                f.thread.processUSER_REFERENCE_NUMBER_For(f.couple, line);
            else
                notTaken(line, GedRec::ReasonSingleParentFamilyRefn);
        }),
        Lines::on("CHAN").read([](FamilyLines& f, GedRec* line) { f.thread.addLastChangeDateTo(f.couple, line); }),
        Lines::on("_MEND _MSTAT")
            .when([](const FamilyLines& f, const GedRec*) { return f.thread.m_header.bFTW; })
            .read([](FamilyLines& f, GedRec* line) {
                QString text;
                f.thread.appendStringByRecursingGedRecs(line, text, true);
                FTManagedObject* owner = f.marriage ? static_cast<FTManagedObject*>(f.marriage) : f.husband;
                appendNotes(text, owner ? owner : f.wife);
                f.gaveMarriage = f.gaveMarriage || f.marriage;
                line->setErrorReason(GedRec::ReasonCustomTag, GedRec::ActionAppendedToNotes);
            }),
        // An event of the couple under another program's tag, read with the others.
        Lines::on(LineTests::customTag)
            .when([](const FamilyLines&, const GedRec* line) { return line->isConsumed(); })
            .later("the families pass, with the couple's events (getMarriageEventsFor)"),
        // What else GEDCOM defines under a family: its restriction; and GEDCOM 7's associations, identifiers, shared
        // notes, facts and events said not to have happened, which GEDCOM 5.5 does not.
        Lines::on("RESN").leave(GedRec::ReasonTagNotRecognised),
        Lines::on("ASSO EXID UID SNOTE FACT NO").leave(GedRec::ReasonTagNotInGedcom55),
    });
    return lines;
}

void ImportGedcomThread::logJoinedFamily(GedRec* fam, bool marriageReplaced, int citationsKept, int children)
{
    // Counted from the lines read: the log says what this record added to the couple, and nothing more.
    struct Added {
        ImportGedcomThread& thread;
        int marriages = 0, events = 0, notes = 0, citations = 0, pictures = 0, references = 0, sealings = 0;
    };
    using Lines = TagTable<Added>;
    static const Lines counted({
        Lines::on("MARR").read([](Added& a, GedRec*) { ++a.marriages; }),
        Lines::on(LineTests::familyEvent).read([](Added& a, GedRec*) { ++a.events; }),
        Lines::on(LineTests::customTag)
            .when([](const Added& a, const GedRec* line) { return a.thread.isOwnFamilyEventOfFile(line); })
            .read([](Added& a, GedRec*) { ++a.events; }),
        Lines::on("NOTE").read([](Added& a, GedRec*) { ++a.notes; }),
        Lines::on("SOUR").read([](Added& a, GedRec*) { ++a.citations; }),
        Lines::on("OBJE").read([](Added& a, GedRec*) { ++a.pictures; }),
        Lines::on("REFN").read([](Added& a, GedRec*) { ++a.references; }),
        Lines::on("SLGS").read([](Added& a, GedRec*) { ++a.sealings; }),
        Lines::on(LineTests::anyLine).later("the families pass, adding nothing to the couple"),
    });
    Added a{*this};
    for (GedRec* line : fam->subRecords())
        if (line->isConsumed())
            counted.read(a, line);
    int marriages = a.marriages;
    const int events = a.events, notes = a.notes, citations = a.citations, pictures = a.pictures,
              references = a.references, sealings = a.sealings;
    QStringList added;
    const auto count = [&added](int n, const char* forms) {
        if (n > 0)
            added << Counted::form(n, QString::fromLatin1(forms));
    };
    if (marriageReplaced && marriages > 0) {
        added << (citationsKept == 0 ? QStringLiteral("its marriage")
                                     : QStringLiteral("its marriage, in place of the earlier record's marriage that "
                                                      "held nothing but %1, kept with it")
                                           .arg(Counted::form(citationsKept, QStringLiteral("%1 citation|%1 citations"))));
        --marriages;
    }
    count(marriages, "%1 alternate marriage|%1 alternate marriages");
    count(events, "%1 other family event|%1 other family events");
    count(notes, "%1 note|%1 notes");
    count(citations, "%1 citation|%1 citations");
    count(pictures, "%1 picture|%1 pictures");
    count(references, "%1 reference number|%1 reference numbers");
    count(sealings, "%1 sealing|%1 sealings");
    count(children, "%1 child|%1 children");
    m_errorMessages.append(
        QStringLiteral("Family record at line %1 names a couple that an earlier family record joined; %2.")
            .arg(fam->lineNo())
            .arg(added.isEmpty() ? QStringLiteral("it adds nothing to that couple")
                                 : QStringLiteral("added to that couple: ") + added.join(QStringLiteral(", "))));
}

void ImportGedcomThread::getHusbandAndWife(FTPerson** husband, FTPerson** wife, GedRec* fam)
{
    *husband = nullptr;
    *wife = nullptr;
    // The first HUSB and the first WIFE; a second HUSB (or WIFE) is the other partner when the family names no
    // one of the other kind (two men, two women), as a couple typed in the program would be.
    struct Partners {
        ImportGedcomThread& thread;
        FTPerson** husband;
        FTPerson** wife;
        // A second partner of a kind named already: whether the line is a husband's, and who.
        std::vector<std::tuple<GedRec*, bool, FTPerson*>> further;

        void name(GedRec* line, FTPerson*& slot)
        {
            if (!line->valueIsPointer()) {
                thread.printBadPointer(line);
                return;
            }
            FTPerson* person = personOf(thread.recordForPointerOf(line));
            if (slot && person && person != slot) {
                further.emplace_back(line, &slot == husband, person);
                return;
            }
            // A pointer to no person counts as a missing partner; the log says which pointer it was.
            if (!person)
                thread.printBadPointer(line);
            else if (!slot)
                slot = person;
            use(line);
            for (GedRec* sub : line->subRecords())
                notTaken(sub, GedRec::ReasonTagNotRecognised);
        }
    };
    using Lines = TagTable<Partners>;
    static const Lines partners({
        Lines::on("HUSB").read([](Partners& p, GedRec* line) { p.name(line, *p.husband); }),
        Lines::on("WIFE").read([](Partners& p, GedRec* line) { p.name(line, *p.wife); }),
        Lines::on(LineTests::anyLine).later("the families pass, after the partners (processFAM)"),
    });
    Partners found{*this, husband, wife, {}};
    partners.readLinesUnder(found, fam);
    for (const auto& [line, isHusband, person] : found.further) {
        FTPerson*& other = isHusband ? *wife : *husband;
        if (!other) {
            other = person;
            use(line);
        } else {
            notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("a third partner in one family: not linked"));
        }
    }
}

FTPerson* ImportGedcomThread::createPlaceholderPartner(const QString& gender)
{
    auto* person = m_moc->insertObject<FTPerson>();
    int id = ++m_maxPersonId;
    while (m_personIds.contains(id))
        id = ++m_maxPersonId;
    m_personIds.insert(id);
    person->setNumericId(id);
    setGender(person, gender);
    return person;
}

void ImportGedcomThread::setGender(FTPerson* person, const QString& gender)
{
    person->setGender(gender);
    quint8& facts = factsOf(person);
    facts = quint8((facts & ~kGenderMask)
        | (gender == m_male ? kGenderMale : gender == m_female ? kGenderFemale : kGenderUnknown));
}

quint8 ImportGedcomThread::genderOf(const FTPerson* person) const
{
    const size_t key = size_t(person->primaryKey());
    return key < m_personFacts.size() ? quint8(m_personFacts[key] & kGenderMask) : quint8(kGenderUnknown);
}

quint8& ImportGedcomThread::factsOf(const FTPerson* person)
{
    const size_t key = size_t(person->primaryKey());
    if (key >= m_personFacts.size())
        m_personFacts.resize(std::max(key + 1, m_personFacts.size() * 2), 0);
    return m_personFacts[key];
}

FTSpouseRel* ImportGedcomThread::existingSpouseRelForHusband(FTPerson* husband, FTPerson* wife) const
{
    if (!husband || !wife)
        return nullptr;
    // Only this import makes couples in the new database, and it files each one it makes: asking the people
    // would read every partner's couples again from the file in a database too large to keep in memory.
    return m_couples.value(std::minmax<const FTPerson*>(husband, wife));
}

FTSpouseRel* ImportGedcomThread::attachSpouses(FTPerson* husband, FTPerson* wife)
{
    if (!husband || !wife)
        return nullptr;
    // A partner of unknown gender still makes a couple: the family record says the two belong together.
    const quint8 gender = genderOf(husband);
    if (gender != kGenderUnknown && gender == genderOf(wife))
        m_errorMessages.append(QStringLiteral("Created a same sex union during import between %1 and %2")
                                   .arg(husband->name(), wife->name()));
    FTSpouseRel* couple = FTSpouseRel::initInMoc(m_moc.get());
    couple->addPartnersObject(husband);
    couple->addPartnersObject(wife);
    m_couples.insert(std::minmax<const FTPerson*>(husband, wife), couple);
    return couple;
}

FTEvent* ImportGedcomThread::getMarriageEventsFor(FTSpouseRel* couple, GedRec* fam)
{
    struct Events {
        ImportGedcomThread& thread;
        FTSpouseRel* couple;
        FTEvent* marriage = nullptr;
    };
    using Lines = TagTable<Events>;
    static const auto event = [](Events& e, GedRec* line) { e.thread.processEVENT_STRUCTURE_For(e.couple, line); };
    static const Lines events({
        // "Not divorced" (PAF and others write it): no divorce to make. The line, left unused, is listed.
        Lines::on("DIV")
            .when([](const Events&, const GedRec* line) {
                return line->value().trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
            })
            .leave(GedRec::ReasonInvalidValue, "not divorced: no divorce event made"),
        Lines::on("MARR").read([](Events& e, GedRec* line) {
            if (FTEvent* marriage = e.thread.processEVENT_STRUCTURE_For(e.couple, line))
                e.marriage = marriage;
        }),
        Lines::on(LineTests::familyEvent).read(event),
        Lines::on(LineTests::beginsWithFa)
            .when([](const Events& e, const GedRec*) { return e.thread.m_header.bFTW; })
            .read(event),
        Lines::on(LineTests::customTag)
            .when([](const Events& e, const GedRec* line) { return e.thread.isOwnFamilyEventOfFile(line); })
            .read(event),
        Lines::on(LineTests::anyLine).later("the families pass, after the couple's events (processFAM)"),
    });
    Events read{*this, couple};
    events.readLinesUnder(read, fam);
    FTEvent* marriage = read.marriage;
    if (!marriage && !couple->marriage()) {
        // Every couple has a marriage event, empty when the file gives none.
        if (FTEvent* event = createEventOfType(FTEvent::MarriageEvent, QStringLiteral("MARR"))) {
            event->setOwner(couple);
            marriage = event;
        }
    }
    return marriage;
}

// What the readers of the lines under a child's line share, a family's child line or a child's line to a family:
// the child's links to the family's partners.
struct FamilyLinkLines {
    ImportGedcomThread& thread;
    FTPerson* child;
    GedRec* line;          // the child's line
    FTPcRel* fatherLink;
    FTPcRel* motherLink;
    int familyLine;
    GedRec* status = nullptr; // the line that weighs the pedigree
};

const TagTable<FamilyLinkLines>& ImportGedcomThread::parentsOwnWords()
{
    // The kind of each parent's link, whichever program wrote it: a child adopted in another program stays adopted.
    using Lines = TagTable<FamilyLinkLines>;
    static const Lines lines({
        Lines::on("_FREL _RelToFather").read([](FamilyLinkLines& f, GedRec* sub) {
            f.thread.processAttributesOfPcRel(f.fatherLink, sub, f.familyLine);
        }),
        Lines::on("_MREL _RelToMother").read([](FamilyLinkLines& f, GedRec* sub) {
            f.thread.processAttributesOfPcRel(f.motherLink, sub, f.familyLine);
        }),
        Lines::on(LineTests::anyLine).later("the reader of the child's line, after the parents' own words"),
    });
    return lines;
}

int ImportGedcomThread::getChildrenOf(FTPerson* husband, FTPerson* wife, GedRec* fam)
{
    if (!husband && !wife)
        return 0;
    using Lines = TagTable<FamilyLinkLines>;
    static const Lines childLines({
        Lines::on("_FREL _RelToFather _MREL _RelToMother")
            .later("the parents' own words (parentsOwnWords), read first"),
        Lines::on("SLGC")
            .later("the families pass, with the family's other lines (processFAM_CHIL_SLGC_Records)"),
        Lines::on("PHRASE").leave(GedRec::ReasonTagNotInGedcom55, "a child line keeps its child only"),
    });
    struct Children {
        ImportGedcomThread& thread;
        FTPerson* husband;
        FTPerson* wife;
        GedRec* fam;
        int linked = 0;
    };
    using Records = TagTable<Children>;
    static const Records children({
        Records::on("CHIL").read([](Children& c, GedRec* line) {
            FTPerson* child = line->valueIsPointer() ? personOf(c.thread.recordForPointerOf(line)) : nullptr;
            if (!child) {
                c.thread.printBadPointer(line);
                return;
            }
            const int familyLine = c.fam->lineNo();
            const auto linkOf = [&c, child, familyLine](FTPerson* parent, bool* made) {
                FTPcRel* link = c.thread.attachParent(parent, child, FTPcRel::kNatural, familyLine);
                *made = link;
                return link ? link : c.thread.linkBetween(parent, child);
            };
            bool toHusband = false, toWife = false;
            FamilyLinkLines links{c.thread, child, line, linkOf(c.husband, &toHusband), linkOf(c.wife, &toWife),
                familyLine};
            if (toHusband || toWife)
                ++c.linked;
            parentsOwnWords().readLinesUnder(links, line);
            // A parent the child has a link to already, made by another family record that lists the child: this
            // record lists the child too, with no kind where the line has no word of the parent's that states one.
            // (Weighed after the parent's word is read: the line gives one claim, never two.)
            for (const auto& [link, made, father] :
                {std::tuple{links.fatherLink, toHusband, true}, std::tuple{links.motherLink, toWife, false}})
                if (link && !made && !statesKindForParent(line, father))
                    c.thread.claimLinkKind(link, LinkClaim::listed(line->lineNo(), familyLine));
            childLines.readLinesUnder(links, line);
            use(line);
        }),
        Records::on(LineTests::anyLine).later("the families pass, after the children (processFAM)"),
    });
    Children read{*this, husband, wife, fam};
    children.readLinesUnder(read, fam);
    return read.linked;
}

FTPcRel* ImportGedcomThread::attachParent(FTPerson* parent, FTPerson* child, int pcRelType, int familyLine)
{
    // Refuses the person as his own child and a child already linked (listed twice, or in two families of one
    // parent): each is linked once. The links of the new database are all this import's, filed as it makes them,
    // so that no parent's children are read back from the file to find out (FTPerson::attachChild would).
    if (!parent || !child || parent == child)
        return nullptr;
    FTPcRel*& filed = m_links[{ parent, child }];
    if (filed)
        return nullptr;
    FTPcRel* link = FTPcRel::initInMoc(m_moc.get());
    link->setParent(parent);
    link->setChild(child);
    setLinkType(link, pcRelType);
    // The links of one family record are made one after another, each with the next key of the links' table: a
    // run of keys is noted once, with its family.
    if (m_linkFamilies.empty() || m_linkFamilies.back().familyLine != familyLine)
        m_linkFamilies.push_back({ qint32(link->primaryKey()), familyLine });
    filed = link;
    return link;
}

FTPcRel* ImportGedcomThread::linkBetween(FTPerson* parent, FTPerson* child) const
{
    if (!parent || !child)
        return nullptr;
    return m_links.value({ parent, child });
}

namespace {
// A link's type as the import notes it in four bits: "not related" (4096) by a code no type uses.
constexpr int kNotedNotRelated = 0x0F;
}

int ImportGedcomThread::linkType(const FTPcRel* link) const
{
    const size_t key = size_t(link->primaryKey());
    const quint8 noted = key < m_linkTypes.size() ? m_linkTypes[key] : 0;
    if (!(noted & kLinkNoted))
        return link->intPcRelType();
    const int type = noted & kLinkTypeBits;
    return type == kNotedNotRelated ? FTPcRel::kNotRelated : type;
}

quint8& ImportGedcomThread::linkFactsOf(const FTPcRel* link)
{
    const size_t key = size_t(link->primaryKey());
    if (key >= m_linkTypes.size())
        m_linkTypes.resize(std::max(key + 1, m_linkTypes.size() * 2), 0);
    return m_linkTypes[key];
}

void ImportGedcomThread::setLinkType(FTPcRel* link, int type)
{
    // As the link stores it: older files wrote adoption as 3.
    const int stored = type == 3 ? FTPcRel::kAdopted : type;
    if (linkType(link) == stored)
        return;
    link->setPcRelType(stored);
    const int noted = stored == FTPcRel::kNotRelated ? kNotedNotRelated : stored;
    quint8& facts = linkFactsOf(link);
    facts = quint8((facts & kLinkStatedByFamily) | kLinkNoted | (noted & kLinkTypeBits));
}

// ---- What the file states of a link's kind -------------------------------------------------------------------------

namespace {

// Whether a claim read after the kept one gives the link its kind instead: one that states it more strongly does; of
// two as strong that state other kinds, the later, but a pedigree, said of the whole family, never over a parent's
// own word.
bool overrules(const LinkClaim& claim, const LinkClaim& kept)
{
    if (LinkKinds::kindOf(claim.kind) == LinkKinds::kindOf(kept.kind))
        return claim.strength > kept.strength;
    return claim.strength != kept.strength ? claim.strength > kept.strength : !(kept.ownWord && !claim.ownWord);
}

} // namespace

FTPcRel* ImportGedcomThread::claimLinkKind(FTPcRel* link, const LinkClaim& claim)
{
    if (!link)
        return nullptr;
    if (LinkDispute* dispute = disputeOf(link))
        return weighAgain(link, *dispute, claim);
    const auto stored = m_linkClaims.constFind(link);
    const bool byFamilyWord = stored == m_linkClaims.constEnd() && (linkFactsOf(link) & kLinkStatedByFamily);
    const bool held = stored != m_linkClaims.constEnd() || byFamilyWord;
    LinkClaim kept;
    if (stored != m_linkClaims.constEnd()) {
        kept = *stored;
    } else if (GedRec* word = byFamilyWord ? familyWordOf(link) : nullptr) {
        kept = LinkClaim::statedBy(word, linkKindOf(word->value()).type, familyLineOf(link), true);
    } else {
        // The family record that made the link lists the child, with no word of its kind.
        kept = LinkClaim::listed(0, familyLineOf(link));
        kept.kind = linkType(link);
    }
    // A family that lists the child again states no kind beside its own words.
    if (!claim.line && claim.familyLine == kept.familyLine)
        return link;
    // Another family lists the child too, with no kind, as the one that made the link did: both are held, so that a
    // word of either family read later takes the place of that family's listing, and is weighed against the other's.
    if (!claim.line && !held) {
        if (LinkKinds::kindOf(kept.kind) == LinkKinds::kindOf(claim.kind))
            m_disputes[link->child()].push_back({link, {kept, claim}, 0});
        return link;
    }
    // A word of the family that made the link, the first to state its kind: the link takes it.
    if (!held && claim.familyLine == kept.familyLine) {
        setLinkType(link, claim.kind);
        keepClaim(link, claim);
        return link;
    }
    const bool wins = overrules(claim, kept);
    if (LinkKinds::kindOf(claim.kind) == LinkKinds::kindOf(kept.kind)) {
        if (wins)
            keepClaim(link, claim);
        return link;
    }
    // Two lines state the link otherwise: one link is kept for a parent and child, of the kind stated more strongly.
    // The log says it once every line of the link is read (sayDisputesOf).
    if (wins) {
        setLinkType(link, claim.kind);
        keepClaim(link, claim);
    }
    std::vector<LinkDispute>& ofChild = m_disputes[link->child()];
    ofChild.push_back({link, {kept}, 0});
    ofChild.back().add(claim, wins);
    return wins ? link : nullptr;
}

FTPcRel* ImportGedcomThread::weighAgain(FTPcRel* link, LinkDispute& dispute, const LinkClaim& claim)
{
    std::vector<LinkClaim>& claims = dispute.claims;
    const int before = LinkKinds::kindOf(claims[dispute.kept].kind);
    if (!claim.line) {
        // A family that lists the child again, or whose word is read already, states no other kind.
        for (const LinkClaim& held : claims)
            if (held.familyLine == claim.familyLine)
                return link;
    } else {
        // A family's word says of what kind the child it lists is: it takes the place of that family's listing.
        std::erase_if(claims, [&claim](const LinkClaim& held) {
            return !held.line && held.familyLine == claim.familyLine;
        });
    }
    claims.push_back(claim);
    // Every line that states the link's kind, weighed in the order read.
    size_t kept = 0;
    for (size_t i = 1; i < claims.size(); ++i)
        if (overrules(claims[i], claims[kept]))
            kept = i;
    dispute.kept = kept;
    const LinkClaim& winner = claims[kept];
    if (LinkKinds::kindOf(winner.kind) != before)
        setLinkType(link, winner.kind);
    if (winner.line) {
        keepClaim(link, winner);
    } else {
        // A family's listing holds the kind: no line gives it.
        m_linkClaims.remove(link);
        linkFactsOf(link) &= quint8(~kLinkStatedByFamily);
    }
    return LinkKinds::kindOf(claim.kind) == LinkKinds::kindOf(winner.kind) ? link : nullptr;
}

ImportGedcomThread::LinkDispute* ImportGedcomThread::disputeOf(const FTPcRel* link)
{
    if (m_disputes.isEmpty())
        return nullptr;
    const auto found = m_disputes.find(link->child());
    if (found == m_disputes.end())
        return nullptr;
    for (LinkDispute& dispute : *found)
        if (dispute.link == link)
            return &dispute;
    return nullptr;
}

void ImportGedcomThread::LinkDispute::add(const LinkClaim& claim, bool kept)
{
    claims.push_back(claim);
    if (kept)
        this->kept = claims.size() - 1;
}

void ImportGedcomThread::sayDisputesOf(const FTPerson* child)
{
    const auto found = m_disputes.find(child);
    if (found == m_disputes.end())
        return;
    for (const LinkDispute& dispute : *found)
        sayDispute(dispute);
    m_disputes.erase(found);
}

void ImportGedcomThread::sayDispute(const LinkDispute& dispute)
{
    const LinkClaim& winner = dispute.claims[dispute.kept];
    const int kind = LinkKinds::kindOf(winner.kind);
    // The line that came nearest: the strongest of those stating another kind, the later of two as strong.
    size_t nearest = dispute.claims.size();
    for (size_t i = 0; i < dispute.claims.size(); ++i)
        if (LinkKinds::kindOf(dispute.claims[i].kind) != kind
            && (nearest == dispute.claims.size() || dispute.claims[i].strength >= dispute.claims[nearest].strength))
            nearest = i;
    if (nearest == dispute.claims.size())
        return; // every line that stated another kind gave way to one that agrees with what they lost to
    // Why the kept line gave the kind over the line at `i`.
    const auto whyOver = [&dispute, &winner](size_t i) {
        if (winner.strength != dispute.claims[i].strength && winner.line)
            return QStringLiteral("as line %1 states it more strongly").arg(winner.lineNo);
        if (winner.strength != dispute.claims[i].strength)
            return QStringLiteral("as the family record at line %1 states it more strongly").arg(winner.familyLine);
        if (dispute.kept < i)
            return QStringLiteral("the parent's own line over a pedigree of the whole family");
        return QStringLiteral("the later line, neither stating it more strongly");
    };
    const bool byStrength = winner.strength != dispute.claims[nearest].strength;
    const QString kindWord = LinkKinds::fileWord(kind);
    const FTPcRel* link = dispute.link;
    const QString parent = link->parent() ? link->parent()->name() : QString();
    const QString child = link->child() ? link->child()->name() : QString();
    QStringList stated;
    for (const LinkClaim& claim : dispute.claims)
        stated << claimText(claim, link);
    stated.removeDuplicates();
    m_errorMessages.append(QStringLiteral("line %1. The file states the link from %2 to the child %3 otherwise: "
                                          "%4. One link is kept for a parent and child: %5, %6.")
                               .arg(dispute.claims.back().lineNo)
                               .arg(parent, child, stated.join(QStringLiteral("; ")), kindWord, whyOver(nearest)));
    if (winner.status && byStrength) {
        // The status decided it: it is taken.
        winner.status->setErrorReason(GedRec::ReasonNone, GedRec::ActionNone);
        use(winner.status);
    }
    // (A pedigree speaks of both partners' links: its line says what became of each it lost.)
    for (size_t i = 0; i < dispute.claims.size(); ++i) {
        const LinkClaim& lost = dispute.claims[i];
        if (LinkKinds::kindOf(lost.kind) == kind)
            continue;
        const QString said = QStringLiteral("the link from %1 to the child %2 is kept %3, %4")
                                 .arg(parent, child, kindWord, whyOver(i));
        for (GedRec* line : {lost.line, lost.status}) {
            if (!line || line == winner.status)
                continue;
            QString& told = m_overruled[line];
            if (told.isEmpty() && m_claimsOfOnePerson)
                m_overruledOfPerson.push_back(line);
            if (!told.contains(said))
                told += (told.isEmpty() ? QString() : QStringLiteral("; ")) + said;
        }
    }
}

QString ImportGedcomThread::claimText(const LinkClaim& claim, const FTPcRel* link) const
{
    if (claim.line || claim.lineNo)
        return claim.text();
    // The family that made the link lists the child (its child line found again), or the child's own line to it
    // linked them.
    GedRec* chil = childLineOf(link);
    LinkClaim listed = claim;
    listed.lineNo = chil ? chil->lineNo() : 0;
    return listed.text();
}

void ImportGedcomThread::keepClaim(const FTPcRel* link, const LinkClaim& claim)
{
    // Most files that state a link's kind state it beside the child's line of the family that made the link, for
    // every link: such a claim is found again from that line, which the import keeps, and is marked only, so that
    // the import of a large file does not hold a claim for every link at the height of its memory.
    quint8& facts = linkFactsOf(link);
    if (!m_claimsOfOnePerson && claim.line && claim.ownWord && !claim.status && !m_linkClaims.contains(link)
        && claim.line == familyWordOf(link) && claim.kind == linkKindOf(claim.line->value()).type
        && claim.familyLine == familyLineOf(link)) {
        facts |= kLinkStatedByFamily;
        return;
    }
    facts &= quint8(~kLinkStatedByFamily);
    m_linkClaims.insert(link, claim);
    // (A claim of a family's line this record overrules is settled with the record's too.)
    if (m_claimsOfOnePerson)
        m_claimedOfPerson.push_back(link);
}

GedRec* ImportGedcomThread::childLineOf(const FTPcRel* link, bool* father) const
{
    const int familyLine = familyLineOf(link);
    if (!familyLine || !link->parent())
        return nullptr;
    // The records stand in the order of the file.
    const std::vector<GedRec*>& records = m_forest->records();
    const auto fam = std::lower_bound(records.begin(), records.end(), familyLine,
        [](const GedRec* record, int line) { return record->lineNo() < line; });
    if (fam == records.end() || (*fam)->lineNo() != familyLine)
        return nullptr;
    const auto [husband, wife] = familyPartners(*fam);
    if (husband == wife || (link->parent() != husband && link->parent() != wife))
        return nullptr;
    if (father)
        *father = link->parent() == husband;
    for (GedRec* chil : (*fam)->subRecords())
        if (chil->hasType("CHIL") && chil->valueIsPointer() && personOf(recordForPointerOf(chil)) == link->child())
            return chil;
    return nullptr;
}

GedRec* ImportGedcomThread::familyWordOf(const FTPcRel* link) const
{
    bool father = false;
    if (GedRec* chil = childLineOf(link, &father))
        for (GedRec* sub : chil->subRecords())
            if (isParentsWord(sub, father))
                return sub;
    return nullptr;
}

int ImportGedcomThread::familyLineOf(const FTPcRel* link) const
{
    // The last run that begins at or before the key.
    const qint64 key = link->primaryKey();
    const auto after = std::upper_bound(m_linkFamilies.begin(), m_linkFamilies.end(), key,
        [](qint64 k, const LinkFamily& run) { return k < run.firstKey; });
    return after == m_linkFamilies.begin() ? 0 : std::prev(after)->familyLine;
}

bool ImportGedcomThread::hasClaim(const FTPcRel* link)
{
    if (m_linkClaims.contains(link) || (linkFactsOf(link) & kLinkStatedByFamily))
        return true;
    // A line that lost to a family's listing stated a kind all the same.
    const LinkDispute* dispute = disputeOf(link);
    return dispute
        && std::any_of(dispute->claims.begin(), dispute->claims.end(), [](const LinkClaim& c) { return c.line; });
}

void ImportGedcomThread::sayOverruled(GedRec* line, const QSet<const GedRec*>& giving)
{
    const auto it = m_overruled.constFind(line);
    if (it == m_overruled.constEnd())
        return;
    // A line that gives another link its kind (a pedigree, of both partners' links) is taken for that one: it says
    // what it lost all the same.
    const int action = giving.contains(line) ? GedRec::ActionNone : GedRec::ActionIgnored;
    line->setErrorReason(GedRec::ReasonContradicted, action, it.value());
    m_overruled.erase(it);
}

void ImportGedcomThread::settleClaimsOfPerson(const FTPerson* person)
{
    // The lines of a person's own record are the last to state the kinds of the person's links to parents: what
    // they decided holds, and their claims go, so that a large file never holds one for every link at once. (A
    // line speaks of one child's links only: the lines this person's links lost are weighed against them alone.)
    if (person)
        sayDisputesOf(person);
    if (!m_overruledOfPerson.empty()) {
        QSet<const GedRec*> giving;
        for (const FTPcRel* link : m_claimedOfPerson)
            if (const auto it = m_linkClaims.constFind(link); it != m_linkClaims.constEnd())
                for (const GedRec* line : {it->line, it->status})
                    if (line)
                        giving.insert(line);
        for (GedRec* line : m_overruledOfPerson)
            sayOverruled(line, giving);
        m_overruledOfPerson.clear();
    }
    for (const FTPcRel* link : m_claimedOfPerson)
        m_linkClaims.remove(link);
    m_claimedOfPerson.clear();
}

void ImportGedcomThread::sayOverruledClaims()
{
    // A line that lost for a link and gives no other link its kind is not taken, and says why.
    while (!m_disputes.isEmpty())
        sayDisputesOf(m_disputes.cbegin().key());
    QSet<const GedRec*> giving;
    for (const LinkClaim& claim : std::as_const(m_linkClaims))
        for (const GedRec* line : {claim.line, claim.status})
            if (line)
                giving.insert(line);
    while (!m_overruled.isEmpty())
        sayOverruled(m_overruled.cbegin().key(), giving);
    m_linkClaims.clear();
    // No claim comes after this: the memory goes back before the database is written, where an import peaks.
    std::deque<LinkFamily>().swap(m_linkFamilies);
}

void ImportGedcomThread::takeLinkKind(FTPcRel* link, GedRec* line, int familyLine)
{
    const LinkKind kind = linkKindOf(line->value());
    sayLinkKind(line, kind);
    if (!link || kind.how == LinkKind::Empty || kind.how == LinkKind::SaysNothing)
        return;
    // A word that is none of the kinds states no kind: it leaves open the kind no other line has stated, and
    // contradicts none.
    if (kind.how == LinkKind::Unstated) {
        if (!hasClaim(link))
            setLinkType(link, kind.type);
        return;
    }
    // The link's own word: a pedigree word for the whole family does not override it.
    claimLinkKind(link, LinkClaim::statedBy(line, kind.type, familyLine, true));
}

void ImportGedcomThread::processAttributesOfPcRel(FTPcRel* link, GedRec* line, int familyLine)
{
    if (!link) {
        notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("the child has no link to this parent"));
        return;
    }
    takeLinkKind(link, line, familyLine);
    using Lines = TagTable<RowLines<FTPcRel>>;
    static const Lines lines({
        Lines::on("NOTE").read([](RowLines<FTPcRel>& l, GedRec* sub) {
            // A file of this program writes a link's note under the family's child line and again under the
            // child's family line: the same note read twice is kept once.
            FTPcRel* link = l.row;
            const QString before = link->notes();
            l.thread.processNOTE_STRUCTURE_For(link, sub);
            if (!before.isEmpty() && link->notes() != before) {
                const QString added = link->notes().mid(before.size() + 1);
                if (before == added || before.startsWith(added + u'\n') || before.endsWith(u'\n' + added)
                    || before.contains(u'\n' + added + u'\n'))
                    link->setNotes(before);
            }
        }),
        Lines::on("_PROB").read([](RowLines<FTPcRel>& l, GedRec* sub) {
            // "<certainty> <six 0/1 flags>": direct, indirect, primary, secondary, original, derivative.
            const QStringList parts = sub->value().split(u' ');
            if (parts.size() != 2) {
                notTaken(sub, GedRec::ReasonInvalidValue);
                return;
            }
            FTPcRel* link = l.row;
            bool ok = false;
            const uint certainty = parts[0].toUInt(&ok);
            if (ok && certainty <= 100)
                link->setCertainty(int(certainty));
            const QString& flags = parts[1];
            if (flags.size() == 6) {
                // Plain calls: the undefined-behaviour checker misreads calls through a table of member pointers.
                auto on = [&flags](int i) { return flags[i] == u'1'; };
                if (on(0))
                    link->setDirectEvidence(true);
                if (on(1))
                    link->setIndirectEvidence(true);
                if (on(2))
                    link->setPrimaryInformation(true);
                if (on(3))
                    link->setSecondaryInformation(true);
                if (on(4))
                    link->setOriginalSource(true);
                if (on(5))
                    link->setDerivativeSource(true);
            }
            takeValue(sub, QStringLiteral("a link's evidence keeps its value only"));
        }),
    });
    RowLines<FTPcRel> context{*this, link};
    lines.readLinesUnder(context, line);
    use(line);
}

void ImportGedcomThread::processFAM_CHIL_SLGC_Records(GedRec* chil)
{
    if (!chil->hasSubRecords())
        return;
    using Lines = TagTable<RowLines<FTPerson>>;
    static const Lines lines({
        Lines::on("SLGC").read([](RowLines<FTPerson>& child, GedRec* sub) {
            if (FTEvent* sealing = child.thread.processLDSEvent(child.row, sub))
                child.thread.joinStatedSealing(sub, sealing);
        }),
        Lines::on(LineTests::anyLine).later("the families pass, with the child's links (getChildrenOf)"),
    });
    RowLines<FTPerson> context{*this, personOf(recordForPointerOf(chil))};
    if (context.row)
        lines.readLinesUnder(context, chil);
}

std::pair<FTPerson*, FTPerson*> ImportGedcomThread::familyPartners(GedRec* fam) const
{
    return m_familyPartners.value(fam, { nullptr, nullptr });
}

// ---- The people's own links to their families ----------------------------------------------------------------------

void ImportGedcomThread::flagRedundantGedRecs(GedRec* line)
{
    // The family records make the links; the pointer itself repeats them. What stands under a FAMC line is read
    // after the families pass; under a FAMS line nothing belongs to the link (the person's reader leaves it).
    use(line);
    // A link to a family the file does not hold cannot be made: the log names it.
    if (line->valueIsPointer() && !recordForPointerOf(line, "FAM"))
        printBadPointer(line);
}

void ImportGedcomThread::processCHILD_TO_FAMILY_LINK_For(FTPerson* child, GedRec* famc)
{
    if (!famc->valueIsPointer()) {
        printBadPointer(famc);
        return;
    }
    GedRec* fam = recordForPointerOf(famc, "FAM");
    if (!fam) {
        if (famc->hasSubRecords())
            printBadPointer(famc);
        return;
    }
    const auto [father, mother] = familyPartners(fam);
    FTPcRel* fatherLink = linkBetween(father, child);
    FTPcRel* motherLink = linkBetween(mother, child);
    if ((father && !fatherLink) || (mother && !motherLink))
        linkChildOfFamcLine(child, famc, fam, &fatherLink, &motherLink);
    if (!famc->hasSubRecords())
        return;
    using Lines = TagTable<FamilyLinkLines>;
    static const Lines lines({
        Lines::on("_FREL _RelToFather _MREL _RelToMother")
            .later("the parents' own words (parentsOwnWords), read first"),
        // GEDCOM 5.5.1's status of the link, which weighs the pedigree: read before it, wherever it stands.
        Lines::on("STAT")
            .when([](const FamilyLinkLines& f, const GedRec* sub) { return sub == f.line->firstSubRecord("STAT"); })
            .later("the adoptions pass, before the pedigree it weighs"),
        Lines::on("STAT").leave(GedRec::ReasonStatedTwice, "the first status of the link weighs its pedigree"),
        Lines::on("PEDI").read([](FamilyLinkLines& f, GedRec* sub) { f.thread.processPEDIGREE_For(f, sub); }),
        Lines::on("NOTE").read([](FamilyLinkLines& f, GedRec* sub) {
            // A note on the link belongs to both parents' links; without a link it stays for the log.
            if (f.fatherLink)
                f.thread.processNOTE_STRUCTURE_For(f.fatherLink, sub);
            if (f.motherLink)
                f.thread.processNOTE_STRUCTURE_For(f.motherLink, sub);
            if (!f.fatherLink && !f.motherLink)
                notTaken(sub, GedRec::ReasonInvalidValue, QStringLiteral("no link to the family's parents"));
        }),
        Lines::on("SNOTE").leave(GedRec::ReasonTagNotInGedcom55, "a shared note is not kept here"),
    });
    FamilyLinkLines context{*this, child, famc, fatherLink, motherLink, fam->lineNo()};
    // Each parent's own word first, whichever program wrote it: it is more specific than the pedigree's.
    parentsOwnWords().readLinesUnder(context, famc);
    if ((context.status = famc->firstSubRecord("STAT"))) {
        if (LinkClaim::statusStrength(context.status) == LinkClaim::Stated) {
            notTaken(context.status, GedRec::ReasonUnrecognisedValue);
            context.status = nullptr;
        } else {
            // Taken only where it decides between two lines that state the link otherwise.
            notTaken(context.status, GedRec::ReasonReadNotKept,
                QStringLiteral("a link's status only weighs lines that state its kind otherwise"));
            notTakenUnder(context.status, QStringLiteral("a link's status keeps its word only"));
        }
    }
    lines.readLinesUnder(context, famc);
}

void ImportGedcomThread::processPEDIGREE_For(FamilyLinkLines& f, GedRec* pedi)
{
    const LinkKind kind = linkKindOf(pedi->value());
    use(pedi);
    notTakenUnder(pedi, QStringLiteral("a pedigree keeps its word only"));
    if (kind.how == LinkKind::Empty)
        return;
    if (!f.fatherLink && !f.motherLink) {
        const auto [father, mother] = familyPartners(recordForPointerOf(f.line, "FAM"));
        const QString why = f.child == father || f.child == mother
            ? QStringLiteral("the person is a partner in the family @%1@")
            : QStringLiteral("the family @%1@ does not list this person as a child");
        notTaken(pedi, GedRec::ReasonInvalidValue, why.arg(f.line->fwdPtr()));
        return;
    }
    sayLinkKind(pedi, kind);
    if (kind.how == LinkKind::SaysNothing)
        return;
    const LinkClaim claim = LinkClaim::statedBy(pedi, kind.type, f.familyLine, false, f.status);
    for (FTPcRel* link : {f.fatherLink, f.motherLink}) {
        if (!link)
            continue;
        const int before = linkType(link);
        // (A word that is none of the kinds states none: it leaves open a kind no line has stated.)
        if (kind.how == LinkKind::Unstated && !hasClaim(link))
            setLinkType(link, kind.type);
        else if (kind.how != LinkKind::Unstated)
            claimLinkKind(link, claim);
        if (linkType(link) != before)
            FTLog(QStringLiteral("change %1 -> %2 to %3")
                      .arg(link->parent()->name(), f.child->name(), link->stringPcRelType()));
    }
}

void ImportGedcomThread::linkChildOfFamcLine(FTPerson* child, GedRec* famc, GedRec* fam, FTPcRel** fatherLink,
                                             FTPcRel** motherLink)
{
    // A child listed by the family had its links made by the families pass (a link missing then was refused: the
    // parent himself); a child only the person's own record names takes the same links from its FAMC line.
    for (GedRec* line : fam->subRecords())
        if (line->hasType("CHIL") && line->valueIsPointer() && personOf(recordForPointerOf(line)) == child)
            return;
    const auto [father, mother] = familyPartners(fam);
    // A person is no child of a family he is a partner in: linked to it, he would be his partner's child (and a
    // partner the import made up would have a child, and be written as a real person).
    if (child == father || child == mother) {
        m_errorMessages.append(QStringLiteral("line %1. %2 is named a child of the family record at line %3 by the "
                                              "person's own FAMC line, but is a partner in that family: not linked "
                                              "as a child of it.")
                                   .arg(famc->lineNo())
                                   .arg(child->name())
                                   .arg(fam->lineNo()));
        return;
    }
    QStringList linked;
    for (auto [parent, link] : {std::pair{father, fatherLink}, std::pair{mother, motherLink}}) {
        if (*link || !(*link = attachParent(parent, child, FTPcRel::kNatural, fam->lineNo())))
            continue;
        linked << parent->name();
    }
    if (linked.isEmpty())
        return;
    m_childrenOfFamcLines.emplace_back(fam, child);
    m_errorMessages.append(QStringLiteral("line %1. %2 is a child of the family record at line %3 by the person's own "
                                          "FAMC line only (that record does not list the person as a child): linked "
                                          "as the child of %4.")
                               .arg(famc->lineNo())
                               .arg(child->name())
                               .arg(fam->lineNo())
                               .arg(linked.join(QStringLiteral(" and "))));
}

namespace {

// What the readers of a person's family links and adoptions share.
struct AdoptionLines {
    ImportGedcomThread& thread;
    FTPerson* person;
    // The adoptive parents an adoption names, each with the line that names it and the family it speaks of.
    struct Parent {
        FTPerson* person = nullptr;
        GedRec* line = nullptr;
        int familyLine = 0;
    };
    Parent father {};
    Parent mother {};
    bool adopted = false; // an adoption named its parents: the person's later adoptions are not read
};

} // namespace

bool ImportGedcomThread::processIndividualAdoptionRecords()
{
    QElapsedTimer timer;
    timer.start();
    using Lines = TagTable<AdoptionLines>;
    // The family that adopted, and who in it: HUSB, WIFE or BOTH (both when the line does not say).
    static const Lines adoptiveFamily({
        Lines::on("FAMC").read([](AdoptionLines& a, GedRec* famc) {
            use(famc);
            GedRec* fam = a.thread.recordForPointerOf(famc, "FAM");
            if (!fam) {
                a.thread.printBadPointer(famc);
                return;
            }
            const auto [husband, wife] = a.thread.familyPartners(fam);
            bool byHusband = true;
            bool byWife = true;
            GedRec* by = famc->firstSubRecord("ADOP");
            if (by) {
                const QString who = by->value().trimmed().toUpper();
                byHusband = who == QLatin1String("HUSB") || who == QLatin1String("BOTH");
                byWife = who == QLatin1String("WIFE") || who == QLatin1String("BOTH");
                if (!byHusband && !byWife) {
                    notTaken(by, GedRec::ReasonUnrecognisedValue);
                    byHusband = byWife = true;
                }
                use(by);
                notTakenUnder(by, QStringLiteral("who adopted keeps its word only"));
            }
            notTakenUnder(famc, QStringLiteral("the family that adopted keeps who in it adopted only"));
            const AdoptionLines::Parent named{nullptr, by ? by : famc, fam->lineNo()};
            if (byHusband && husband)
                a.father = {husband, named.line, named.familyLine};
            if (byWife && wife)
                a.mother = {wife, named.line, named.familyLine};
        }),
        Lines::on(LineTests::anyLine).later("the events pass"), // the adoption's other lines
    });
    static const Lines lines({
        // The pedigree types first: an adoption event below is the more specific word.
        Lines::on("FAMC").read([](AdoptionLines& a, GedRec* famc) {
            a.thread.processCHILD_TO_FAMILY_LINK_For(a.person, famc);
        }),
        Lines::on("ADOP")
            .when([](const AdoptionLines& a, const GedRec*) { return !a.adopted; })
            .read([](AdoptionLines& a, GedRec* adop) {
                a.father = a.mother = {};
                adoptiveFamily.readLinesUnder(a, adop);
                a.adopted = a.father.person || a.mother.person;
            }),
        Lines::on("ADOP").read([](AdoptionLines&, GedRec* adop) {
            notTakenUnder(adop, QStringLiteral("an earlier adoption names the person's adoptive parents"));
        }),
        Lines::on(LineTests::anyLine).later("the individuals, events, associations and citations passes"),
    });
    // Everyone is read again, in a large database from the file: what is read goes back as the walk goes on.
    ReleasingWalk walk(*m_moc);
    m_claimsOfOnePerson = true;
    const FTPerson* read = nullptr;
    for (GedRec* indi : m_forest->records()) {
        settleClaimsOfPerson(std::exchange(read, nullptr));
        walk.releasePoint();
        FTPerson* person = personOf(indi);
        if (!person)
            continue;
        read = person;
        AdoptionLines context{*this, person};
        lines.readLinesUnder(context, indi);
        if (!context.adopted)
            continue;
        for (FTPcRel* link : person->parents()) {
            FTPerson* parent = link->parent();
            const AdoptionLines::Parent& by = parent == context.father.person ? context.father : context.mother;
            if (!parent || parent != by.person)
                continue;
            // The adoption names its parents: a pedigree of the whole family does not override it.
            const int before = linkType(link);
            if (claimLinkKind(link, LinkClaim::statedBy(by.line, FTPcRel::kAdopted, by.familyLine, true))
                && linkType(link) != before)
                FTLog(QStringLiteral("change %1 -> %2 to Adopted").arg(parent->name(), person->name()));
        }
    }
    settleClaimsOfPerson(read);
    m_claimsOfOnePerson = false;
    sayOverruledClaims();
    copyLinksToMadeUpPartners();
    FTLog(QStringLiteral("%1 msecs in processIndividualAdoptionRecords\n\n").arg(elapsed(timer)));
    return saveMoc();
}

void ImportGedcomThread::copyLinksToMadeUpPartners()
{
    // A partner made up for a family that names one has no line of its own in the file: its link to each child
    // is of the kind of the named partner's, with its notes and evidence, whatever gave it that (the child's
    // pedigree, an adoption, a note on the child's family link). A file this program writes leaves the made-up
    // partner out, and reading it back makes the same links again.
    const auto copy = [this](const OneNamedFamily& partner, FTPerson* child) {
        FTPcRel* named = linkBetween(partner.named, child);
        FTPcRel* madeUp = linkBetween(partner.madeUp, child);
        if (!named || !madeUp)
            return;
        setLinkType(madeUp, linkType(named));
        const QByteArray details = named->extraData();
        if (madeUp->extraData() != details)
            madeUp->setExtraData(details);
    };
    QHash<const GedRec*, const OneNamedFamily*> byFamily;
    for (const OneNamedFamily& partner : m_oneNamedFamilies) {
        byFamily.insert(partner.fam, &partner);
        for (GedRec* line : partner.fam->subRecords())
            if (line->hasType("CHIL") && line->valueIsPointer())
                copy(partner, personOf(recordForPointerOf(line)));
    }
    // The children only their own FAMC lines name.
    for (const auto& [fam, child] : m_childrenOfFamcLines)
        if (const OneNamedFamily* partner = byFamily.value(fam))
            copy(*partner, child);
    m_oneNamedFamilies.clear();
    m_childrenOfFamcLines.clear();
}
