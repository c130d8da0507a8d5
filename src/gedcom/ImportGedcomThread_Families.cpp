// Family records: couples, their marriages and other family events, the links from parents to children and their
// types; then, once every family exists, the people's own family links (pedigree types) and their adoptions.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/FamilyRecordMarriage.h"
#include "gedcom/GedRec.h"
#include "gedcom/GedcomForest.h"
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
    // program wrote them so), are its vocabulary's.
    static const struct {
        const char* word;
        int type;
        LinkKind::How how;
    } kWords[] = {
        // The pedigree's word for a natural child, and other programs' words for it.
        { "birth", FTPcRel::kNatural, LinkKind::Exact },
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
    const bool marriageMadeUp = marriage && !fam->firstSubRecord("MARR");
    bool gaveMarriage = false;

    for (GedRec* line : fam->subRecords()) {
        const QString& tag = line->type();
        if (line->hasType("CHIL")) {
            processFAM_CHIL_SLGC_Records(line);
        } else if (line->isFamilyEvent() || line->hasType("HUSB") || line->hasType("WIFE")) {
            continue;
        } else if (line->hasType("NCHI") || line->hasType("SUBM") || line->hasType("RIN")) {
            notTaken(line, GedRec::ReasonTagNotRecognised);
        } else if (line->hasType("SLGS")) {
            processLDSEvent(couple, line);
        } else if (line->hasType("SOUR")) {
            if (marriage) {
                processSOURCE_CITATION_STRUCTURE_For(marriage, line, QStringLiteral("Marriage"));
                gaveMarriage = true;
            } else {
                notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("the family made no couple to cite"));
            }
        } else if (line->hasType("OBJE")) {
            processMULTIMEDIA_LINK_For(husband, line);
            processMULTIMEDIA_LINK_For(wife, line);
        } else if (line->hasType("NOTE")) {
            processNOTE_STRUCTURE_For(marriage, line);
            gaveMarriage = gaveMarriage || marriage;
        } else if (line->hasType("REFN")) {
            if (couple)
                processUSER_REFERENCE_NUMBER_For(couple, line);
            else
                notTaken(line, GedRec::ReasonSingleParentFamilyRefn);
        } else if (line->hasType("CHAN")) {
            addLastChangeDateTo(couple, line);
        } else if (m_header.bFTW && (line->hasType("_MEND") || line->hasType("_MSTAT"))) {
            QString text;
            appendStringByRecursingGedRecs(line, text, true);
            FTManagedObject* owner = marriage ? static_cast<FTManagedObject*>(marriage) : husband;
            appendNotes(text, owner ? owner : wife);
            gaveMarriage = gaveMarriage || marriage;
            line->setErrorReason(GedRec::ReasonCustomTag, GedRec::ActionAppendedToNotes);
        } else if (tag.startsWith(u'_') && line->isConsumed()) {
            continue; // an event of the couple under another program's tag, read with the others
        } else {
            processInvalidTagFor(QStringLiteral("FAM_RECORD"), line);
        }
    }
    // (A couple's second record adds to a marriage the first one made up, and that mark then holds its notes too.)
    if (marriageMadeUp && gaveMarriage && (!joined || FamilyRecordMarriage::isMarked(*marriage)))
        FamilyRecordMarriage::mark(marriage);
    if (joined)
        logJoinedFamily(fam, marriageReplaced, citationsKept, children);
}

void ImportGedcomThread::logJoinedFamily(GedRec* fam, bool marriageReplaced, int citationsKept, int children)
{
    // Counted from the lines read: the log says what this record added to the couple, and nothing more.
    int marriages = 0, events = 0, notes = 0, citations = 0, pictures = 0, references = 0, sealings = 0;
    for (const GedRec* line : fam->subRecords()) {
        if (!line->isConsumed())
            continue;
        if (line->hasType("MARR"))
            ++marriages;
        else if (line->isFamilyEvent() || isOwnFamilyEventOfFile(line))
            ++events;
        else if (line->hasType("NOTE"))
            ++notes;
        else if (line->hasType("SOUR"))
            ++citations;
        else if (line->hasType("OBJE"))
            ++pictures;
        else if (line->hasType("REFN"))
            ++references;
        else if (line->hasType("SLGS"))
            ++sealings;
    }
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
    std::vector<std::pair<GedRec*, FTPerson*>> further;
    for (GedRec* line : fam->subRecords()) {
        const bool isHusband = line->hasType("HUSB");
        if (!isHusband && !line->hasType("WIFE"))
            continue;
        if (!line->valueIsPointer()) {
            printBadPointer(line);
            continue;
        }
        FTPerson* person = personOf(recordForPointerOf(line));
        FTPerson*& slot = isHusband ? *husband : *wife;
        if (slot && person && person != slot) {
            further.emplace_back(line, person);
            continue;
        }
        // A pointer to no person counts as a missing partner; the log says which pointer it was.
        if (!person)
            printBadPointer(line);
        else if (!slot)
            slot = person;
        use(line);
        for (GedRec* sub : line->subRecords())
            notTaken(sub, GedRec::ReasonTagNotRecognised);
    }
    for (const auto& [line, person] : further) {
        FTPerson*& other = line->hasType("HUSB") ? *wife : *husband;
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
    FTEvent* marriage = nullptr;
    for (GedRec* line : fam->subRecords()) {
        if (line->isFamilyEvent()) {
            if (line->hasType("DIV") && line->value().trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
                // "Not divorced" (PAF and others write it): no divorce to make. The line, left unused, is listed.
                notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("not divorced: no divorce event made"));
                continue;
            }
            FTEvent* event = processEVENT_STRUCTURE_For(couple, line);
            if (line->hasType("MARR") && event)
                marriage = event;
        } else if ((m_header.bFTW && line->type().startsWith(QLatin1String("_FA"))) || isOwnFamilyEventOfFile(line)) {
            processEVENT_STRUCTURE_For(couple, line);
        }
    }
    if (!marriage && !couple->marriage()) {
        // Every couple has a marriage event, empty when the file gives none.
        if (FTEvent* event = createEventOfType(FTEvent::MarriageEvent, QStringLiteral("MARR"))) {
            event->setOwner(couple);
            marriage = event;
        }
    }
    return marriage;
}

int ImportGedcomThread::getChildrenOf(FTPerson* husband, FTPerson* wife, GedRec* fam)
{
    int linked = 0;
    if (!husband && !wife)
        return linked;
    for (GedRec* line : fam->subRecords()) {
        if (!line->hasType("CHIL"))
            continue;
        FTPerson* child = line->valueIsPointer() ? personOf(recordForPointerOf(line)) : nullptr;
        if (!child) {
            printBadPointer(line);
            continue;
        }
        const bool toHusband = husband && attachParent(husband, child, FTPcRel::kNatural);
        const bool toWife = wife && attachParent(wife, child, FTPcRel::kNatural);
        if (toHusband || toWife)
            ++linked;
        // The kind of each parent's link, whichever program wrote it: a child adopted in another program stays
        // adopted.
        for (GedRec* sub : line->subRecords()) {
            if (sub->hasType("_RelToFather") || sub->hasType("_FREL"))
                processAttributesOfPcRel(linkBetween(husband, child), sub);
            else if (sub->hasType("_RelToMother") || sub->hasType("_MREL"))
                processAttributesOfPcRel(linkBetween(wife, child), sub);
            else if (!sub->hasType("SLGC")) // (the sealings are read with the family's other lines)
                processInvalidTagFor(QStringLiteral("FAM_CHILD"), sub);
        }
        use(line);
    }
    return linked;
}

FTPcRel* ImportGedcomThread::attachParent(FTPerson* parent, FTPerson* child, int pcRelType)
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
    filed = link;
    return link;
}

FTPcRel* ImportGedcomThread::linkBetween(FTPerson* parent, FTPerson* child) const
{
    if (!parent || !child)
        return nullptr;
    return m_links.value({ parent, child });
}

int ImportGedcomThread::linkType(const FTPcRel* link) const
{
    const size_t key = size_t(link->primaryKey());
    const quint8 noted = key < m_linkTypes.size() ? m_linkTypes[key] : 0;
    return (noted & kLinkNoted) ? noted & kLinkTypeBits : link->intPcRelType();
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
    quint8& facts = linkFactsOf(link);
    facts = quint8(kLinkNoted | (facts & kLinkKindStated) | (stored & kLinkTypeBits));
}

bool ImportGedcomThread::kindStated(const FTPcRel* link) const
{
    const size_t key = size_t(link->primaryKey());
    return key < m_linkTypes.size() && (m_linkTypes[key] & kLinkKindStated);
}

void ImportGedcomThread::takeLinkKind(FTPcRel* link, GedRec* line)
{
    const LinkKind kind = linkKindOf(line->value());
    sayLinkKind(line, kind);
    if (!link || kind.how == LinkKind::Empty || kind.how == LinkKind::SaysNothing)
        return;
    setLinkType(link, kind.type);
    // The link's own word: a pedigree word for the whole family does not override it (one that is none of the
    // kinds states nothing).
    if (kind.how != LinkKind::Unstated)
        linkFactsOf(link) |= kLinkKindStated;
}

void ImportGedcomThread::processAttributesOfPcRel(FTPcRel* link, GedRec* line)
{
    if (!link) {
        notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("the child has no link to this parent"));
        return;
    }
    takeLinkKind(link, line);
    for (GedRec* sub : line->subRecords()) {
        if (sub->hasType("NOTE")) {
            // A file of this program writes a link's note under the family's child line and again under the
            // child's family line: the same note read twice is kept once.
            const QString before = link ? link->notes() : QString();
            processNOTE_STRUCTURE_For(link, sub);
            if (link && !before.isEmpty() && link->notes() != before) {
                const QString added = link->notes().mid(before.size() + 1);
                if (before == added || before.startsWith(added + u'\n') || before.endsWith(u'\n' + added)
                    || before.contains(u'\n' + added + u'\n'))
                    link->setNotes(before);
            }
        } else if (sub->hasType("_PROB")) {
            // "<certainty> <six 0/1 flags>": direct, indirect, primary, secondary, original, derivative.
            const QStringList parts = sub->value().split(u' ');
            if (parts.size() != 2) {
                notTaken(sub, GedRec::ReasonInvalidValue);
                continue;
            }
            bool ok = false;
            const uint certainty = parts[0].toUInt(&ok);
            if (link && ok && certainty <= 100)
                link->setCertainty(int(certainty));
            const QString& flags = parts[1];
            if (link && flags.size() == 6) {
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
            use(sub);
        } else {
            processInvalidTagFor(QStringLiteral("PARENT_CHILD_LINK"), sub);
        }
    }
    use(line);
}

void ImportGedcomThread::processFAM_CHIL_SLGC_Records(GedRec* chil)
{
    if (!chil->hasSubRecords())
        return;
    FTPerson* child = personOf(recordForPointerOf(chil));
    if (!child)
        return;
    for (GedRec* sub : chil->subRecords())
        if (sub->hasType("SLGC"))
            if (FTEvent* sealing = processLDSEvent(child, sub))
                joinStatedSealing(sub, sealing);
}

std::pair<FTPerson*, FTPerson*> ImportGedcomThread::familyPartners(GedRec* fam) const
{
    return m_familyPartners.value(fam, { nullptr, nullptr });
}

// ---- The people's own links to their families ----------------------------------------------------------------------

void ImportGedcomThread::flagRedundantGedRecs(GedRec* line)
{
    // The family records make the links; the pointer itself repeats them. What stands under a FAMC line is read
    // after the families pass; under a FAMS line nothing belongs to the link, so such lines stay for the log.
    if (!line->hasType("FAMC") && !line->hasType("FAMS"))
        return;
    use(line);
    if (line->hasType("FAMS"))
        for (GedRec* sub : line->subRecords())
            notTaken(sub, GedRec::ReasonTagNotRecognised, QStringLiteral("nothing under a FAMS line is kept"));
    // A link to a family the file does not hold cannot be made: the log names it.
    if (line->valueIsPointer()) {
        const GedRec* fam = recordForPointerOf(line);
        if (!fam || !fam->hasType("FAM"))
            printBadPointer(line);
    }
}

void ImportGedcomThread::processCHILD_TO_FAMILY_LINK_For(FTPerson* child, GedRec* famc)
{
    if (!famc->valueIsPointer()) {
        printBadPointer(famc);
        return;
    }
    GedRec* fam = recordForPointerOf(famc);
    if (!fam || !fam->hasType("FAM")) {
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
    const bool linked = fatherLink || motherLink;
    const auto isFathers = [](const GedRec* sub) { return sub->hasType("_FREL") || sub->hasType("_RelToFather"); };
    const auto isMothers = [](const GedRec* sub) { return sub->hasType("_MREL") || sub->hasType("_RelToMother"); };
    // Each parent's own word first, whichever program wrote it: it is more specific than the pedigree's.
    for (GedRec* sub : famc->subRecords()) {
        if (isFathers(sub))
            processAttributesOfPcRel(fatherLink, sub);
        else if (isMothers(sub))
            processAttributesOfPcRel(motherLink, sub);
    }
    for (GedRec* sub : famc->subRecords()) {
        if (sub->hasType("PEDI")) {
            const LinkKind kind = linkKindOf(sub->value());
            if (kind.how != LinkKind::Empty && !linked) {
                notTaken(sub, GedRec::ReasonInvalidValue,
                    (child == father || child == mother
                            ? QStringLiteral("the person is a partner in the family @%1@")
                            : QStringLiteral("the family @%1@ does not list this person as a child"))
                        .arg(famc->fwdPtr()));
            } else if (kind.how != LinkKind::Empty) {
                sayLinkKind(sub, kind);
                QStringList ownKinds;
                for (FTPcRel* link : { fatherLink, motherLink }) {
                    if (!link || kind.how == LinkKind::SaysNothing || linkType(link) == kind.type)
                        continue;
                    if (kindStated(link)) {
                        ownKinds << QStringLiteral("%1's link %2")
                                        .arg(link->parent()->name(), LinkKinds::fileWord(linkType(link)));
                        continue;
                    }
                    setLinkType(link, kind.type);
                    FTLog(QStringLiteral("change %1 -> %2 to %3")
                              .arg(link->parent()->name(), child->name(), link->stringPcRelType()));
                }
                if (!ownKinds.isEmpty() && sub->errorReason() == 0)
                    sub->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionNone,
                        QStringLiteral("a line of the parent's own gives another kind: %1, kept")
                            .arg(ownKinds.join(QStringLiteral(", "))));
            }
            use(sub);
        } else if (sub->hasType("NOTE")) {
            // A note on the link belongs to both parents' links; without a link it stays for the log.
            if (fatherLink)
                processNOTE_STRUCTURE_For(fatherLink, sub);
            if (motherLink)
                processNOTE_STRUCTURE_For(motherLink, sub);
            if (!linked)
                notTaken(sub, GedRec::ReasonInvalidValue, QStringLiteral("no link to the family's parents"));
        } else if (!isFathers(sub) && !isMothers(sub)) {
            processInvalidTagFor(QStringLiteral("CHILD_TO_FAMILY_LINK"), sub);
        }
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
        if (*link || !(*link = attachParent(parent, child, FTPcRel::kNatural)))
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

bool ImportGedcomThread::processIndividualAdoptionRecords()
{
    QElapsedTimer timer;
    timer.start();
    // Everyone is read again, in a large database from the file: what is read goes back as the walk goes on.
    ReleasingWalk walk(*m_moc);
    for (GedRec* indi : m_forest->records()) {
        walk.releasePoint();
        FTPerson* person = personOf(indi);
        if (!person)
            continue;

        // The pedigree types first: an adoption event below is the more specific word.
        for (GedRec* line : indi->subRecords())
            if (line->hasType("FAMC"))
                processCHILD_TO_FAMILY_LINK_For(person, line);

        for (GedRec* adop : indi->subRecords()) {
            if (!adop->hasType("ADOP"))
                continue;
            FTPerson* father = nullptr;
            FTPerson* mother = nullptr;
            for (GedRec* famc : adop->subRecords()) {
                if (!famc->hasType("FAMC"))
                    continue;
                use(famc);
                GedRec* fam = recordForPointerOf(famc);
                if (!fam || !fam->hasType("FAM")) {
                    printBadPointer(famc);
                    continue;
                }
                const auto [husband, wife] = familyPartners(fam);
                bool byHusband = true;
                bool byWife = true;
                if (GedRec* by = famc->firstSubRecord("ADOP")) {
                    const QString who = by->value().trimmed().toUpper();
                    byHusband = who == QLatin1String("HUSB") || who == QLatin1String("BOTH");
                    byWife = who == QLatin1String("WIFE") || who == QLatin1String("BOTH");
                    if (!byHusband && !byWife) {
                        notTaken(by, GedRec::ReasonUnrecognisedValue);
                        byHusband = byWife = true;
                    }
                    use(by);
                }
                if (byHusband && husband)
                    father = husband;
                if (byWife && wife)
                    mother = wife;
            }
            if (!father && !mother)
                continue;
            for (FTPcRel* link : person->parents()) {
                FTPerson* parent = link->parent();
                if (!parent || (parent != father && parent != mother) || linkType(link) == FTPcRel::kAdopted)
                    continue;
                FTLog(QStringLiteral("change %1 -> %2 to Adopted").arg(parent->name(), person->name()));
                setLinkType(link, FTPcRel::kAdopted);
            }
            break;
        }
    }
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
