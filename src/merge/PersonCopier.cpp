#include "merge/PersonCopier.h"

#include "shell/Alerts.h"
#include "shell/DataFolders.h"
#include "shell/DatabaseBackup.h"
#include "shell/DisplayMsg.h"
#include "shell/ExceptionReport.h"
#include "shell/RtfWriter.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSpouseRel.h"
#include "model/Hierarchy.h"
#include "model/LinkKinds.h"
#include "model/ModelFlags.h"
#include "model/NaturalParentLimit.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreReads.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString quotedName(const FTPerson* p)
{
    return QStringLiteral("\"%1\"").arg(BidiText::shownNameWithYears(p));
}

int birthYear(const FTPerson* p)
{
    const FTEvent* birth = p ? p->birth() : nullptr;
    return birth ? birth->year() : 0;
}

bool isMale(const FTPerson* p)
{
    return p->gender() == L("MaleShort");
}

// "A person has only one natural Father", or two natural parents at most.
QString onlyNatural(NaturalParentLimit::Refusal refusal)
{
    if (refusal == NaturalParentLimit::ThirdParent)
        return L("OnlyTwoNatural");
    return QStringLiteral("%1 %2").arg(
        L("OnlyOneNatural"), L(refusal == NaturalParentLimit::SecondFather ? "Father" : "Mother"));
}

// While people are copied in, the model's citing takes what it describes from the copied record and opens no
// citation sheet. Cleared on every way out.
struct MergeFlag {
    MergeFlag() { gMergeFromAnotherDatabase = true; }
    ~MergeFlag() { gMergeFromAnotherDatabase = false; }
    MergeFlag(const MergeFlag&) = delete;
    MergeFlag& operator=(const MergeFlag&) = delete;
};
}

PersonCopier::PersonCopier(FTPerson* sourcePerson, FTPerson* owner, long ancLevel, int pcRelType)
    : m_initialSourcePerson(sourcePerson)
    , m_owner(owner)
    , m_moc(owner ? owner->moc() : nullptr)
    , m_sourceMoc(sourcePerson ? sourcePerson->moc() : nullptr)
    , m_ancLevel(ancLevel)
    , m_pcRelType(pcRelType)
    , m_outline(sourcePerson, ancLevel != kChildBox)
{
}

PersonCopier::~PersonCopier() = default;

// ---- Texts --------------------------------------------------------------------------------------------------------

QString PersonCopier::targetText() const
{
    QString word;
    if (m_ancLevel > 0)
        word = L("Parent");
    else if (m_ancLevel == kSpouseBox)
        word = L(m_owner && isMale(m_owner) ? "Wife" : "Husband");
    else
        word = L("Child");
    return QStringLiteral("%1 %2 %3").arg(word, L("ConjunctiveOf"), BidiText::shownNameWithYears(m_owner));
}

QString PersonCopier::windowTitle() const
{
    return QStringLiteral("%1 %2").arg(L("CopyPerson"), m_sourceMoc ? m_sourceMoc->modelName() : QString());
}

QString PersonCopier::includeTitle() const
{
    return L(bAncestors() ? "IncAncSpouses" : "IncDescSpouses");
}

void PersonCopier::setIncludeAncestors(bool on)
{
    m_includeAncestors = on;
    m_includeDescendants = on;
}

QString PersonCopier::reportPath() const
{
    return DataFolders::reportsDirectory() + QStringLiteral("/MergePersonFromOtherModel.txt");
}

bool PersonCopier::personIsSelected(const FTPerson* person) const
{
    return person == m_initialSourcePerson || m_outline.isPersonSelected(person);
}

void PersonCopier::CopySet::add(FTPerson* p)
{
    if (p && !members.contains(p)) {
        members.insert(p);
        people << p;
    }
}
void PersonCopier::CopySet::add(FTPcRel* link)
{
    if (link && !members.contains(link)) {
        members.insert(link);
        links << link;
    }
}
void PersonCopier::CopySet::add(FTSpouseRel* couple)
{
    if (couple && !members.contains(couple)) {
        members.insert(couple);
        couples << couple;
    }
}

// ---- The copy -----------------------------------------------------------------------------------------------------

PersonCopier::Result PersonCopier::copy()
{
    if (!m_initialSourcePerson || !m_owner || !m_moc)
        return Result::NotCopied;
    m_now = m_clock ? m_clock() : QDateTime::currentDateTime();

    if (backupBeforeCopy) {
        bool backedUp = false;
        if (m_backupPanel && DatabaseBackup::saveBeforeBackup(*m_moc).isEmpty())
            backedUp = DatabaseBackup::backupCurrentModel(*m_moc, *m_backupPanel);
        if (!backedUp
            && !Alerts::displayYesNoQuery(
                QStringLiteral("%1 %2?").arg(L("CopyQuery"), BidiText::shownNameOf(m_initialSourcePerson)), L("Yes"),
                L("No")))
            return Result::NotCopied;
    }
    m_numPeopleCopied = 0;
    m_linksToPeopleThere = 0;
    // The person said to be here already goes into the box in the copy's place, as the relatives taken along do;
    // among several namesakes the copy cannot tell which one is meant, and says so.
    FTPerson* there = nullptr;
    if (personExistsInTargetModel(m_initialSourcePerson)) {
        there = copyOf(m_initialSourcePerson);
        if (!there) {
            DisplayAlert(AlertStyle::Informational, m_linkedInstead.value(0));
            return Result::NotCopied;
        }
    }

    m_madeStep.clear();
    // Once the copy is kept, the message names each natural link it made step: the count alone would leave that
    // to the report file.
    auto countMessage = [this, there](bool kept = false) {
        const QString count = Counted::text(m_numPeopleCopied, "CopyMsg");
        QStringList info;
        if (there)
            info << m_linkedInstead.value(0);
        if (kept)
            info << m_madeStep;
        if (info.isEmpty())
            DisplayMsg(count);
        else
            DisplayAlert(AlertStyle::Informational, count, info.join(QStringLiteral("\n\n")));
    };
    // Refusals come before anything is made: a refused copy leaves the database and its active source as they were.
    if (!boxTakesThePerson(there ? there : m_initialSourcePerson)) {
        countMessage();
        return Result::Refused;
    }

    FTSource* previousSource = m_moc->activeSource();
    const QString previousPageRef = m_moc->activeSourcePageRef();
    // Whatever the user did before stays an undo step of its own; the copy is one more, which gives back the
    // cached lists with the records. Nothing of it reaches the file before it is whole: a kill while a question
    // waits, or half way through the cloning, leaves the file as it was.
    UndoStep step(m_moc, L("MergeFromDB"));
    const quint64 refusedBefore = StoreReads::refusedCount(*m_moc);
    m_moc->holdSaves();
    // The places of the copied events join the list as they come (cloneEvent): it is read before they do.
    m_moc->places();
    FTPerson* copied = nullptr;
    bool failed = false;
    bool nothingNew = false;
    try {
        createActiveSourceInTargetDatabase();
        {
            const MergeFlag flag;
            if (m_ancLevel == kSpouseBox) {
                copied = copyAsSpouse(m_initialSourcePerson, m_owner, there);
                if (copied && m_includeAncestors)
                    cloneSet(createAncestorsSetFor(m_initialSourcePerson));
            } else if (m_ancLevel == kChildBox) {
                copied = copyAsChild(m_initialSourcePerson, m_owner, there);
                if (copied)
                    cloneSet(createDescendantsSetFor(m_initialSourcePerson));
            } else {
                copied = m_pcRelType == FTPcRel::kNatural ? copyNaturalParent(m_initialSourcePerson, m_owner, there)
                                                          : copyStepParent(m_initialSourcePerson, m_owner, there);
                if (copied && m_includeAncestors)
                    cloneSet(createAncestorsSetFor(m_initialSourcePerson));
            }
        }
        // The person there stood in the box already, and nobody came along: there is nothing to keep.
        if (copied && there && m_peopleAdded.isEmpty() && m_linksToPeopleThere == 0) {
            copied = nullptr;
            nothingNew = true;
            DisplayAlert(AlertStyle::Informational, L("CopyNothingNew").arg(quotedName(there), targetText()));
        } else if (copied) {
            // No report of a copy about to be taken back (a read of either database refused meanwhile).
            if (StoreReads::refusedCount(*m_moc) == refusedBefore)
                generateReport();
        } else {
            countMessage();
        }
    } catch (...) {
        failed = true;
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("copy"));
    }
    m_moc->setActiveSource(previousSource);
    m_moc->setActiveSourcePageRef(previousPageRef);
    // Half a copy is never kept: what a refused or failed copy made goes again, and the database is as it was.
    if (!copied || failed)
        step.rollBack();
    else
        step.end();
    m_moc->releaseSaves();
    // Taken back because the other database could not be read whole: its window says why, and nothing was copied.
    if (failed || nothingNew || step.refused())
        return Result::NotCopied;
    if (!copied)
        return Result::Refused;
    // The count and the report tell the user the copy is done: it is, once it is in the file. A save that fails
    // says so itself, and the copy's source keeps the report in its notes.
    if (m_moc->saveMoc()) {
        writeReport();
        countMessage(true);
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"));
    return Result::Copied;
}

bool PersonCopier::boxTakesThePerson(FTPerson* src)
{
    if (src == m_owner) {
        DisplayAlert(AlertStyle::Warning, L("CopyIntoOwnBox").arg(quotedName(src)));
        return false;
    }
    if (m_ancLevel == kChildBox) {
        // The person there may have a natural parent of the owner's gender already, or two natural parents.
        if (src->moc() == m_moc)
            if (const auto refusal = NaturalParentLimit::refusal(src, m_owner); refusal != NaturalParentLimit::None) {
                DisplayAlert(AlertStyle::Warning, onlyNatural(refusal));
                return false;
            }
        return checkParentChildAgeDifference(m_owner, src);
    }
    if (m_ancLevel == kSpouseBox) {
        if (src->gender() != m_owner->gender())
            return true;
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1'%2 %3 %4")
                .arg(BidiText::shownNameWithYears(m_owner), L("possessiveSuffix"), L("CopyAsSpouse"),
                    L(isMale(m_owner) ? "Female" : "Male")));
        return false;
    }
    if (m_pcRelType == FTPcRel::kNatural) {
        if (const auto refusal = NaturalParentLimit::refusal(m_owner, src); refusal != NaturalParentLimit::None) {
            DisplayAlert(AlertStyle::Warning, onlyNatural(refusal));
            return false;
        }
    }
    return checkParentChildAgeDifference(src, m_owner);
}

bool PersonCopier::checkParentChildAgeDifference(FTPerson* parent, FTPerson* child)
{
    const int parentYear = birthYear(parent);
    const int childYear = birthYear(child);
    if (parentYear == 0 || childYear == 0) {
        DisplayAlert(AlertStyle::Warning, L("CopyCondition"));
        return false;
    }
    const int d = childYear - parentYear;
    const QString possessive = L(isMale(child) ? "his" : "her");
    // "<child> would be born when his parent <parent> was <d> years old"
    const QString atBirth = QStringLiteral("%1 %2 %3 %4 %5%6 %7 %8")
                                .arg(quotedName(child), L("CopyClarify4"), possessive, L("CopyClarify3"),
                                     quotedName(parent), L("was"))
                                .arg(d)
                                .arg(L("CopyClarify5"));
    if (d <= 0) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1\n\n%2: %3 %4 %5 %6 %7 %8 %9")
                .arg(L("NoCopy"), L("Reason"), quotedName(child), L("CopyClarify1"))
                .arg(-d)
                .arg(L("CopyClarify2"), possessive, L("CopyClarify3"), quotedName(parent)));
        return false;
    }
    if (d > 79) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("%1\n\n%2: %3").arg(L("NoCopy"), L("Reason"), atBirth));
        return false;
    }
    if (d >= 16 && d <= 44)
        return true;
    return Prompts::current().chooseWithTitle(L("CopyClarifyTitle"), QStringLiteral("%1: %2").arg(L("Warning"), atBirth),
                                              QString(), {L("Continue"), L("Cancel")})
        == 0;
}

bool PersonCopier::personExistsInTargetModel(FTPerson* person)
{
    if (!person || !m_moc)
        return false;
    if (const auto it = m_existsAnswers.constFind(person); it != m_existsAnswers.constEnd())
        return *it;
    if (!m_namesIndexed) {
        m_namesIndexed = true;
        ReleasingWalk walk(*m_moc);
        for (FTPerson* p : m_moc->fetch<FTPerson>()) {
            walk.releasePoint();
            m_namesInTarget[TextMatch::foldName(p->name())] << p;
        }
    }
    // The name is matched as written: a "*" or "?" in it is no wildcard.
    QList<FTPerson*> candidates = m_namesInTarget.value(TextMatch::foldName(person->name()));
    candidates.removeIf([](const FTPerson* p) { return p->isDeleted(); });
    if (const int year = birthYear(person); year != 0)
        candidates.removeIf([year](const FTPerson* p) {
            const int y = birthYear(p);
            return y != 0 && std::abs(y - year) > 10;
        });
    if (candidates.isEmpty())
        return false;

    const QString text = Counted::text(candidates.size(), "CopySameName");
    QString info = QStringLiteral("%1\n\n\"%2\"\n\n%3\n\n")
                       .arg(L("CopyPersonResult1"), BidiText::shownNameWithYears(person),
                            Counted::text(candidates.size(), "CopyPersonResult2"));
    for (const FTPerson* c : std::as_const(candidates))
        info += BidiText::shownNameWithYears(c) + QLatin1Char('\n');
    info += QLatin1Char('\n');
    const bool present = Prompts::current().chooseWithTitle(L("CopyConfirmTitle"), text, info,
                                                            {L("CopyConfirmYes"), L("CopyConfirmNo")})
        != 0;
    m_existsAnswers.insert(person, present);
    // The person there takes the copy's place in the family copied around it; among several namesakes the copy
    // cannot tell which one is meant, and links none.
    if (present) {
        if (candidates.size() == 1) {
            m_personXref.insert(person, candidates.first());
            m_linkedInstead << L("CopyLinkedExisting")
                                   .arg(quotedName(person), quotedName(candidates.first()));
        } else {
            m_linkedInstead << L("CopyNotLinked").arg(quotedName(person)).arg(candidates.size());
        }
    }
    return present;
}

void PersonCopier::noteLeftOutDescendants(const CopySet& set)
{
    // Whoever the walk left behind stands below (or married to) a descendant the user said was there already: that
    // one is not followed, and the people the user selected under them would vanish without a word.
    QHash<const Hierarchy*, FTPerson*> stoppedBy; // a row, and the person said to be there above it or on it
    QSet<const FTPerson*> named;
    const auto leaveOut = [&](FTPerson* p, FTPerson* through) {
        if (set.contains(p) || m_existsAnswers.value(p) || named.contains(p))
            return;
        named.insert(p);
        m_leftOut << L("CopyLeftOut").arg(quotedName(p), quotedName(through));
    };
    for (const Hierarchy* row : m_outline.rows()) {
        FTPerson* p = row->person();
        FTPerson* through = stoppedBy.value(row->owner());
        if (!through && p != m_initialSourcePerson && !set.contains(p) && m_existsAnswers.value(p)) {
            through = p;
            for (FTSpouseRel* couple : p->spouseRelsArray())
                if (FTPerson* partner = couple->partnerOf(p))
                    leaveOut(partner, p);
        } else if (through && m_outline.isSelected(row)) {
            leaveOut(p, through);
        }
        if (through)
            stoppedBy.insert(row, through);
    }
}

// ---- The four kinds of box ----------------------------------------------------------------------------------------

void PersonCopier::record(FTPerson* sourcePerson, FTPerson* copy)
{
    m_personXref.insert(sourcePerson, copy);
    m_peopleAdded << copy;
    m_added.insert(copy);
    if (m_namesIndexed)
        m_namesInTarget[TextMatch::foldName(copy->name())] << copy;
}

void PersonCopier::assume(FTPerson* child, int pcRelType, FTPerson* parent)
{
    m_assumptions << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(L("CopyAsChild1"), quotedName(child), L("CopyAsChild2"),
                              LinkKinds::word(pcRelType).toUpper(), L("childOf"),
                              quotedName(parent));
}

FTPcRel* PersonCopier::attach(FTPerson* parent, FTPerson* child, int pcRelType, bool assumed)
{
    // A second natural father or mother, or a third natural parent, is never made: the ones the child has stay,
    // the newcomer is a step parent.
    const NaturalParentLimit::Refusal refusal
        = pcRelType == FTPcRel::kNatural ? NaturalParentLimit::refusal(child, parent) : NaturalParentLimit::None;
    if (refusal != NaturalParentLimit::None)
        pcRelType = FTPcRel::kStep;
    FTPcRel* link = parent->attachChild(child, pcRelType, false, nullptr);
    if (!link)
        return nullptr;
    // The message that ends the copy names each link made step, with the reason, as the report does.
    if (refusal != NaturalParentLimit::None)
        m_madeStep << L("CopyMadeStep").arg(quotedName(child), quotedName(parent), onlyNatural(refusal));
    if (!m_added.contains(parent) && !m_added.contains(child))
        ++m_linksToPeopleThere;
    if (assumed)
        assume(child, pcRelType, parent);
    return link;
}

FTPerson* PersonCopier::copyAsChild(FTPerson* sourcePerson, FTPerson* parent, FTPerson* there)
{
    FTPerson* child = there;
    if (child) {
        // Refused where the child is the parent's ancestor (the model says so); a child there already stays.
        QString reason;
        if (parent->attachChild(child, FTPcRel::kNatural, true, &reason))
            ++m_linksToPeopleThere;
        else if (!parent->childrenOfType(-1).contains(child))
            return nullptr;
    } else {
        child = parent->addChild(sourcePerson->name(), sourcePerson->gender(), FTPcRel::kNatural);
        if (!child)
            return nullptr;
        record(sourcePerson, child);
        clonePersonsProperties(sourcePerson, child);
    }
    const QList<FTPerson*> spouses = parent->spouses();
    for (qsizetype i = 0; i < spouses.size(); ++i)
        attach(spouses[i], child, i == 0 ? FTPcRel::kNatural : FTPcRel::kStep, true);
    return child;
}

FTPerson* PersonCopier::copyAsSpouse(FTPerson* sourcePerson, FTPerson* person, FTPerson* there)
{
    FTPerson* spouse = there;
    if (spouse) {
        if (!person->spouses().contains(spouse)) {
            person->addSpouseRel(spouse);
            ++m_linksToPeopleThere;
        }
    } else {
        spouse = FTPerson::initInMoc(m_moc, sourcePerson->name(), sourcePerson->gender());
        record(sourcePerson, spouse);
        clonePersonsProperties(sourcePerson, spouse);
        person->addSpouseRel(spouse);
    }
    const QList<FTPerson*> children = person->naturalChildren();
    const int type = person->spouses().size() == 1 ? FTPcRel::kNatural : FTPcRel::kStep;
    for (FTPerson* child : children)
        attach(spouse, child, type, false);
    return spouse;
}

FTPerson* PersonCopier::copyNaturalParent(FTPerson* sourcePerson, FTPerson* child, FTPerson* there)
{
    FTPerson* parent = there;
    if (parent) {
        QString reason;
        if (parent->attachChild(child, FTPcRel::kNatural, true, &reason))
            ++m_linksToPeopleThere;
        else if (!child->parentsOfType(-1).contains(parent))
            return nullptr;
    } else {
        parent = child->addParent(sourcePerson->name(), sourcePerson->gender(), FTPcRel::kNatural);
        if (!parent)
            return nullptr;
        record(sourcePerson, parent);
        clonePersonsProperties(sourcePerson, parent);
    }
    if (child->parentRels().size() < 2)
        return parent;
    FTPerson* other = isMale(parent) ? child->naturalMother() : child->naturalFather();
    if (!other || other == parent || parent->spouses().contains(other))
        return parent;
    FTSpouseRel* couple = parent->addSpouseRel(other);
    if (there)
        ++m_linksToPeopleThere;
    // The couple as the other database knows it, when the source person married someone of that name there.
    for (FTSpouseRel* theirs : sourcePerson->spouseRelsArray()) {
        const FTPerson* partner = theirs->partnerOf(sourcePerson);
        if (partner && TextMatch::foldName(partner->name()) == TextMatch::foldName(other->name())) {
            cloneSpouseRelPropertiesFrom(theirs, couple);
            break;
        }
    }
    const int type = other->spouses().size() == 1 ? FTPcRel::kNatural : FTPcRel::kStep;
    for (FTPerson* halfSibling : other->naturalChildren())
        if (halfSibling != child)
            attach(parent, halfSibling, type, true);
    return parent;
}

FTPerson* PersonCopier::copyStepParent(FTPerson* sourcePerson, FTPerson* child, FTPerson* there)
{
    FTPerson* parent = there;
    if (parent) {
        QString reason;
        if (parent->attachChild(child, FTPcRel::kStep, true, &reason))
            ++m_linksToPeopleThere;
        else if (!child->parentsOfType(-1).contains(parent))
            return nullptr;
    } else {
        parent = child->addParent(sourcePerson->name(), sourcePerson->gender(), FTPcRel::kStep);
        if (!parent)
            return nullptr;
        record(sourcePerson, parent);
        clonePersonsProperties(sourcePerson, parent);
    }
    FTPerson* other = isMale(parent) ? child->naturalMother() : child->naturalFather();
    if (!other || other == parent)
        return parent;
    if (!parent->spouses().contains(other)) {
        parent->addSpouseRel(other);
        if (there)
            ++m_linksToPeopleThere;
    }
    for (FTPerson* stepChild : other->naturalChildren())
        if (stepChild != child)
            attach(parent, stepChild, FTPcRel::kStep, true);
    return parent;
}

// ---- The source of the copy and the report ------------------------------------------------------------------------

void PersonCopier::createActiveSourceInTargetDatabase()
{
    const QString date = QLocale(QLocale::English).toString(m_now, QStringLiteral("dd-MMM-yy 'at' HH:mm"));
    const QString model = m_sourceMoc ? m_sourceMoc->modelName() : QString();
    m_mergeSource = FTSource::initInMoc(m_moc);
    m_mergeSource->setTitle(QStringLiteral("%1 %2 %3 %4").arg(L("SrcTitle"), model, L("ConjunctiveOn"), date));
    m_mergeSource->setType(L("DBMerge"));
    m_mergeSource->setAbbreviatedTitle(
        QStringLiteral("%1 %2 %3 %4").arg(L("SrcTitle2"), model, L("ConjunctiveOn"), date));
    m_mergeSource->setDate(date);
    m_mergeSource->setLocation(QStringLiteral("%1 = %2").arg(
        L("SrcLocation"), m_sourceMoc ? QDir::toNativeSeparators(m_sourceMoc->databaseURL()) : QString()));
    m_moc->setActiveSource(m_mergeSource);
    // The page reference belongs to the user's own source, not to this one.
    m_moc->setActiveSourcePageRef(QString());
}

void PersonCopier::generateReport()
{
    const QString heading = QStringLiteral("%1 %2\n").arg(L("CopyOn"), RtfWriter::titleDateText(m_now));

    QString text;
    if (!m_assumptions.isEmpty()) {
        text += QLatin1Char('\n');
        for (const QString& line : std::as_const(m_assumptions))
            text += line + QLatin1Char('\n');
    }
    for (const QStringList* lines : { &m_linkedInstead, &m_leftOut }) {
        if (lines->isEmpty())
            continue;
        text += QLatin1Char('\n');
        for (const QString& line : *lines)
            text += line + QLatin1Char('\n');
    }
    const QString sourceName = m_sourceMoc ? m_sourceMoc->modelName() : QString();
    const QString targetName = m_moc->modelName();
    text += QStringLiteral("\n\n%1 %2 %3 %4 %5 %6 %7 %8\n")
                .arg(L("TheFollowing"), L(bAncestors() ? "Ancestors" : "Descendants"), L("ConjunctiveOf"),
                    BidiText::shownNameWithYears(m_owner), L("wereCopied"), sourceName, L("ConjunctiveTo"), targetName);
    for (const Hierarchy* row : m_outline.rows()) {
        FTPerson* copy = m_personXref.value(row->person());
        if (!copy || !m_added.contains(copy))
            continue;
        text += QLatin1Char('\n') + QString(2 * row->level(), QLatin1Char(' ')) + copy->nameWithBirthAndDeathYears();
        if (!bAncestors())
            for (const FTPerson* spouse : copy->spouses())
                if (m_added.contains(spouse))
                    text += QStringLiteral(" + %1").arg(spouse->nameWithBirthAndDeathYears());
    }
    // Each line made once: a copy of tens of thousands of people compares each line many times.
    QStringList added;
    added.reserve(m_peopleAdded.size());
    for (const FTPerson* p : m_peopleAdded)
        added << p->nameWithBirthAndDeathYears();
    TextMatch::sortNames(added);
    text += QStringLiteral("\n\n%1\n").arg(Counted::text(added.size(), "CopyIncluded").arg(sourceName, targetName));
    for (const QString& line : std::as_const(added))
        text += line + QLatin1Char('\n');

    // The file waits for the save (writeReport()): it says the people were copied.
    m_reportBytes = QByteArray("\xEF\xBB\xBF") + (heading + text).toUtf8();
    m_reportText = text.trimmed();
    m_mergeSource->setNotes(m_reportText);
}

bool PersonCopier::writeReport()
{
    const QString path = reportPath();
    // The report of the last copy: a new one takes the place of the old, whole.
    const bool written
        = WholeFile::writeFile(path, std::exchange(m_reportBytes, {}), nullptr, WholeFile::Existing::Replace);
    if (!written)
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1:\n\n%2").arg(L("UnableToCreateMerge"), QDir::toNativeSeparators(path)));
    m_reportWritten = written;
    return written;
}
