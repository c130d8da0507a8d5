#include "merge/TwoPeopleMerge.h"

#include "merge/MergeStep.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/SupportingCitations.h"

#include "shell/DisplayMsg.h"
#include "shell/ExceptionReport.h"

#include "model/BidiText.h"
#include "model/FTAssociation.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/NaturalParentLimit.h"
#include "model/Relative.h"
#include "model/ShownDates.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/store/TextMatch.h"

#include <QSet>

namespace {
// The exception report names this window's operations under this file name.
constexpr const char* kReportFile = "MergeTwoPeople";

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Whether a marriage record holds anything a user entered or a file gave: the import makes an empty one for every
// family, with or without a marriage line.
bool holdsSomething(const FTEvent* event)
{
    return event
        && (!event->isEmptyEvent() || !event->date().isEmpty() || !event->comments().isEmpty()
            || !event->causeOfEvent().isEmpty() || !event->sourceRels().isEmpty());
}

// The names of the people one message speaks of, each with their years, and with their number too where two would
// still read the same: the duplicate and the focal person usually share a name and a birth year, and a relative may
// share them as well.
QStringList namesTold(const QList<const FTPerson*>& people, bool shown = true)
{
    QStringList plain;
    for (const FTPerson* p : people)
        plain << (p ? p->nameWithBirthAndDeathYears() : QString());
    QStringList out;
    for (qsizetype i = 0; i < people.size(); ++i) {
        const FTPerson* p = people[i];
        bool alike = false;
        for (qsizetype j = 0; j < people.size() && p && !alike; ++j)
            alike
                = i != j && people[j] && p != people[j] && TextMatch::sortKey(plain[i]) == TextMatch::sortKey(plain[j]);
        if (!p)
            out << QString();
        else if (alike)
            out << (shown ? BidiText::shownNameWithIdAndYears(p) : p->nameWithIdBirthAndDeathYears());
        else
            out << (shown ? BidiText::shownNameWithYears(p) : plain[i]);
    }
    return out;
}

// The step a merge field makes, for the undo question and the history: "Merge Two People - move the wife ...".
QString stepName(const QString& step)
{
    return L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), step);
}

QString fieldStep(int tag)
{
    switch (tag) {
    case MergeTag::Name:
        return L("MergeStepName");
    case MergeTag::Birth:
        return L("MergeStepBirth");
    case MergeTag::Death:
        return L("MergeStepDeath");
    case MergeTag::Title:
        return L("MergeStepTitle");
    case MergeTag::CauseOfDeath:
        return L("MergeStepCauseOfDeath");
    case MergeTag::NotesReplaced:
        return L("MergeStepNotes");
    case MergeTag::NotesAppended:
        return L("MergeStepNotesAppended");
    case MergeTag::CommentsReplaced:
        return L("MergeStepComments");
    case MergeTag::CommentsAppended:
        return L("MergeStepCommentsAppended");
    default:
        return {};
    }
}

FTPcRel* linkTo(const QList<FTPcRel*>& links, const FTPerson* person, bool parentEnd)
{
    for (FTPcRel* link : links)
        if ((parentEnd ? link->parent() : link->child()) == person)
            return link;
    return nullptr;
}

// The citations that belong to the person itself, not to one of its events or pictures (those name the person as
// well, so that its citations list shows them).
QList<FTSourceRel*> ownCitations(const FTPerson* person)
{
    return SupportingCitations::heldBy(person);
}

void addLine(QStringList& lines, const char* key, int count)
{
    if (count > 0)
        lines << L(key).arg(count);
}

// A text of the person as one line of a message: its first line, cut short where it runs on.
QString quoted(const QString& text)
{
    constexpr qsizetype kLength = 60;
    const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    const bool more = first.size() > kLength || first.size() < text.trimmed().size();
    return BidiText::isolated(more ? first.left(kLength).trimmed() + QChar(0x2026) : first);
}

// The lines of a text, blank ones left out.
QStringList linesOf(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    return out;
}

// The texts of `person` that `keeper` has not taken (nothing is taken without a keeper), each named: the title, the
// cause of death and the notes by their first line, the comments line by line (an alternate name, a line the import
// could not read kept as text). A text the keeper holds the same, or holds within its own (an appended one), is taken.
QStringList untakenTexts(const FTPerson* person, const FTPerson* keeper)
{
    QStringList lines;
    const auto single = [&](const char* field, const QString& theirs, const QString& mine, bool within) {
        if (theirs.trimmed().isEmpty() || theirs == mine || (within && mine.contains(theirs)))
            return;
        lines << L("MergeHoldsText").arg(L(field), quoted(theirs));
    };
    single("MergeFieldTitle", person->title(), keeper ? keeper->title() : QString(), false);
    single("MergeFieldCauseOfDeath", person->causeOfDeath(), keeper ? keeper->causeOfDeath() : QString(), false);
    single("MergeFieldNotes", person->notes(), keeper ? keeper->notes() : QString(), true);
    const QStringList kept = keeper ? linesOf(keeper->comments()) : QStringList();
    QStringList comments;
    for (const QString& line : linesOf(person->comments()))
        if (!kept.contains(line))
            comments << L("MergeHoldsCommentLine").arg(BidiText::isolated(line));
    if (!comments.isEmpty())
        lines << L("MergeHoldsComments").arg(comments.size()) << comments;
    return lines;
}
}

TwoPeopleMerge::TwoPeopleMerge(FTMoc* moc, const QList<FTPerson*>& candidates)
    : m_moc(moc)
    , m_into(moc ? moc->focalPerson() : nullptr)
    , m_candidates(candidates)
{
    if (m_moc) {
        m_moc->undoManager()->beginUndoSession(L("MergeTwoPeople"));
        // Nothing reaches the file before the merge is whole: not a step, not the idle save, not the save of a
        // window that refreshes meanwhile.
        m_moc->holdSaves();
        m_open = true;
    }
}

TwoPeopleMerge::~TwoPeopleMerge()
{
    close();
}

void TwoPeopleMerge::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_moc->undoManager()->endUndoSession();
    m_moc->releaseSaves();
    m_moc->saveMoc();
}

int TwoPeopleMerge::stepsToUndo() const
{
    return m_open ? m_moc->undoManager()->undoSessionStepCount() : 0;
}

bool TwoPeopleMerge::undoStep()
{
    const int steps = stepsToUndo();
    if (steps == 0) {
        DisplayAlert(AlertStyle::Warning, L("NothingToUndo"));
        return false;
    }
    m_moc->undoManager()->undo();
    return stepsToUndo() != steps; // the same: the user said No
}

bool TwoPeopleMerge::redoStep()
{
    UndoManager* undo = m_moc->undoManager();
    const int steps = m_open ? undo->redoSessionStepCount() : 0;
    if (steps == 0)
        return false;
    undo->redo();
    return undo->redoSessionStepCount() != steps; // the same: the user said No
}

bool TwoPeopleMerge::undoAll()
{
    if (stepsToUndo() == 0) {
        DisplayAlert(AlertStyle::Warning, L("NothingToUndo"));
        return false;
    }
    m_moc->undoManager()->undoSessionSteps();
    return true;
}

bool TwoPeopleMerge::mergeField(int tag, const Relative* selectedRelative, FTEvent* selectedEvent)
{
    if (!m_from || !m_into || tag < MergeTag::Name || tag > MergeTag::Event)
        return false;
    QString step = fieldStep(tag);
    if (tag == MergeTag::Relative && selectedRelative && selectedRelative->person())
        step = L("MergeStepRelative")
                   .arg(selectedRelative->relationship().toLower(),
                       BidiText::shownNameWithYears(selectedRelative->person()));
    else if (tag == MergeTag::Event && selectedEvent)
        step = L("MergeStepEvent").arg(ShownDates::of(selectedEvent).isEmpty()
                ? selectedEvent->name()
                : QStringLiteral("%1 (%2)").arg(selectedEvent->name(), ShownDates::of(selectedEvent)));
    return mergeStep(m_moc, step.isEmpty() ? L("MergeTwoPeople") : stepName(step), [&] {
        if (tag == MergeTag::Relative)
            return mergeSelectedRelative(selectedRelative);
        if (tag == MergeTag::Event)
            return mergeSelectedEvent(selectedEvent);
        // A value taken brings the citations that support it, copied as the value is (the duplicate keeps its
        // own until it goes); a value the focal person holds already still gains those of them it lacks.
        // Cancelled, nothing is taken.
        const bool newValue = PersonFieldsMerge::offersNewValue(tag, m_from, m_into);
        if (newValue
            && !PersonFieldsMerge::take(tag, m_from, m_into, PersonFieldsMerge::Giver::Duplicate,
                namesTold({ m_into, m_from }, false)[0]))
            return false;
        const int cited = SupportingCitations::copyInto(SupportingCitations::of(m_from, tag), m_into, tag);
        return newValue || cited > 0;
    });
}

bool TwoPeopleMerge::mergeSelectedRelative(const Relative* row)
{
    if (!row || !row->person()) {
        DisplayAlert(AlertStyle::Warning, L("SelectRelTryAgain"));
        return false;
    }
    const bool changed = mergeRelative(row);
    if (changed)
        m_moc->setFocalPerson(m_into);
    return changed;
}

bool TwoPeopleMerge::mergeRelative(const Relative* row)
{
    FTPerson* person = row->person();
    // The link behind the row says which place the relative takes, not the words of its text: a person of neither
    // gender is a "Parent", "Spouse" or "Child", and a word could be part of another ("Grandson").
    if (row->spouseRel())
        return mergeSpouse(person);
    if (const FTPcRel* link = row->pcRel()) {
        if (link->parent() == person && link->child() == m_from)
            return mergeParent(person);
        if (link->child() == person && link->parent() == m_from)
            return mergeChild(person);
    }
    // A row made without its link: the duplicate's own links tell.
    if (linkTo(m_from->parents(), person, true))
        return mergeParent(person);
    if (m_from->spouses().contains(person))
        return mergeSpouse(person);
    if (linkTo(m_from->childRels(), person, false))
        return mergeChild(person);
    DisplayAlert(AlertStyle::Warning, L("SelectRelTryAgain"));
    return false;
}

bool TwoPeopleMerge::mergeParent(FTPerson* parent)
{
    try {
        if (!parent || !m_from || !m_into)
            return false;
        if (parent == m_into) {
            DisplayAlert(AlertStyle::Warning, L("MergeParent1"));
            return false;
        }
        const QStringList told = namesTold({ parent, m_from, m_into });
        if (linkTo(m_into->parents(), parent, true)) {
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("%1 %2 %3").arg(BidiText::shownNameWithIdAndYears(parent), L("MergeParent2"), told[2]));
            return false;
        }
        FTPcRel* link = linkTo(m_from->parents(), parent, true);
        const int type = link ? link->intPcRelType() : 1;
        if (type == FTPcRel::kNatural) {
            // Two natural parents at most, whatever their sexes, and one father and one mother of them.
            switch (NaturalParentLimit::refusal(m_into, parent)) {
            case NaturalParentLimit::None:
                break;
            case NaturalParentLimit::SecondFather:
                DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 %2").arg(told[2], L("MergeParent3")));
                return false;
            case NaturalParentLimit::SecondMother:
                DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 %2").arg(told[2], L("MergeParent4")));
                return false;
            case NaturalParentLimit::ThirdParent:
                DisplayAlert(AlertStyle::Warning, L("MergeParentNaturalTwo").arg(told[2]));
                return false;
            }
        }
        if (recurseCheckDescendantsOf(m_into, parent)) {
            DisplayAlert(AlertStyle::Warning, L("MergeParent5"));
            return false;
        }
        if (!link)
            return false;
        link->setChild(m_into);
        DisplayMsg(QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n\n%5.\n")
                       .arg(told[0], L("MergeClarify4"), told[1],
                           L("MergeClarify5").arg(LinkKinds::parentWord(type, parent).toLower()), told[2]));
        return true;
    } catch (...) {
        ExceptionReport::reportCurrentException(kReportFile, __LINE__, QStringLiteral("mergeParent"));
        return false;
    }
}

bool TwoPeopleMerge::mergeChild(FTPerson* child)
{
    if (!child || !m_from || !m_into)
        return false;
    if (child == m_into) {
        DisplayAlert(AlertStyle::Warning, L("MergeChild1"));
        return false;
    }
    const QStringList told = namesTold({ child, m_from, m_into });
    if (linkTo(m_into->children(), child, false)) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 %2 %3.").arg(told[0], L("MergeChild2"), told[2]));
        return false;
    }
    QSet<int> ancestors;
    m_into->addAncestorsToSet(ancestors);
    if (ancestors.contains(child->numericId())) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2 %3 %4.\n\n%5")
                .arg(L("MergeChild3"), told[0], L("ConjunctiveAnd"), told[2], L("MergeChild4")));
        return false;
    }
    FTPcRel* link = linkTo(m_from->childRels(), child, false);
    if (!link)
        return false;
    // The two records are one person: the child is theirs as it was the duplicate's, natural, adopted or step.
    link->setParent(m_into);
    DisplayMsg(QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n\n%5.\n")
                   .arg(told[0], L("MergeClarify1"), told[1],
                       L("MergeClarify2").arg(LinkKinds::childWord(link->pcRelType(), child).toLower()), told[2]));
    return true;
}

bool TwoPeopleMerge::mergeSpouse(FTPerson* spouse)
{
    if (!spouse || !m_from || !m_into)
        return false;
    if (spouse == m_into) {
        DisplayAlert(AlertStyle::Warning, L("MergeSpouse1"));
        return false;
    }
    const QStringList told = namesTold({ spouse, m_from, m_into });
    const QList<FTPerson*> spouses = m_into->spouses();
    if (spouses.contains(spouse)) {
        DisplayAlert(AlertStyle::Warning, QStringLiteral("%1 %2 %3").arg(told[0], L("MergeSpouse2"), told[2]));
        return false;
    }
    FTSpouseRel* couple = nullptr;
    for (FTSpouseRel* c : m_from->spouseRels())
        if (c->partners().contains(spouse)) {
            couple = c;
            break;
        }
    if (!couple)
        return false;
    if (const qsizetype had = spouses.size(); had > 0)
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1\n\n%2").arg(told[2], Counted::text(had, "MergeSpouse3").arg(had + 1)));
    couple->removePartnersObject(m_from);
    couple->addPartnersObject(m_into);
    QString text = QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n\n%5")
                       .arg(told[0], L("MergeClarifySpouse1"), told[1], L("MergeClarifySpouse2"), told[2]);
    // Only marriage records that hold something: the import makes an empty one for a family with no marriage line.
    int events = 0;
    for (const FTEvent* event : couple->otherMarriageEvents() + QList<FTEvent*> { couple->marriage() })
        events += holdsSomething(event) ? 1 : 0;
    if (events != 0)
        text += QStringLiteral("\n\n") + Counted::text(events, "MergeClarifySpouseEvents").arg(told[2], told[0]);
    DisplayMsg(text);
    return true;
}

bool TwoPeopleMerge::mergeSelectedEvent(FTEvent* event)
{
    if (!event) {
        DisplayAlert(AlertStyle::Warning, L("SelectEventTryAgain"));
        return false;
    }
    if (!m_into || event->person() == m_into)
        return false;
    FTPerson* formerOwner = event->person();
    event->setOwner(m_into);
    // The event's citations name its person too; left naming the duplicate, they would go when it is deleted.
    for (FTSourceRel* citation : event->sourceRels())
        if (citation->person() == formerOwner)
            citation->setPerson(m_into);
    return true;
}

int TwoPeopleMerge::mergeSourceReferences()
{
    if (!m_from || !m_into) {
        DisplayAlert(AlertStyle::Warning, L("SelectMerger"));
        return 0;
    }
    const QList<FTSourceRel*> citations = ownCitations(m_from);
    if (citations.isEmpty()) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2").arg(L("NoSourceRefs"), BidiText::shownNameWithIdAndYears(m_from)));
        return 0;
    }
    const QList<FTSourceRel*> theirs = ownCitations(m_into);
    int moved = 0;
    mergeStep(m_moc, stepName(L("MergeStepCitations")), [&] {
        for (FTSourceRel* citation : citations) {
            const bool duplicate = std::any_of(theirs.begin(), theirs.end(),
                [citation](const FTSourceRel* other) { return SupportingCitations::same(citation, other); });
            if (duplicate)
                continue;
            citation->setPerson(m_into);
            ++moved;
        }
        return moved > 0;
    });
    const QStringList told = namesTold({ m_from, m_into });
    if (moved == 0)
        DisplayMsg(QStringLiteral("%1 %2.").arg(L("MergeScRef2"), told[0]));
    else
        DisplayMsg(Counted::text(moved, "MergeScRefMoved")
            + QStringLiteral("\n\n%1\n\n%2\n\n%3").arg(told[0], L("ConjunctiveTo"), told[1]));
    return moved;
}

int TwoPeopleMerge::citationsToMove(const FTPerson* person)
{
    return person ? int(ownCitations(person).size()) : 0;
}

QList<FTPicture*> TwoPeopleMerge::picturesToMove(const FTPerson* from, const FTPerson* into)
{
    QList<FTPicture*> out;
    if (!from || !into || from == into)
        return out;
    QSet<QString> had;
    for (const FTPicture* picture : into->pictures())
        if (!picture->filename().isEmpty())
            had.insert(picture->filename());
    // A picture without a file is its record alone: nothing tells that the focal person has it.
    for (FTPicture* picture : from->pictures())
        if (picture->filename().isEmpty() || !had.contains(picture->filename()))
            out << picture;
    return out;
}

TwoPeopleMerge::Holdings TwoPeopleMerge::holdings(
    const FTPerson* person, const QList<FTPicture*>& leaving, const FTPerson* keeper)
{
    Holdings h;
    if (!person)
        return h;
    QList<const FTSourceRel*> citations;
    QSet<const FTSourceRel*> seen;
    auto cite = [&](const QList<FTSourceRel*>& list) {
        for (const FTSourceRel* c : list)
            if (!seen.contains(c)) {
                seen.insert(c);
                citations << c;
            }
    };
    QList<FTEvent*> events;
    if (FTEvent* birth = person->birth())
        events << birth;
    if (FTEvent* death = person->death())
        events << death;
    events << person->otherEvents();
    h.events = int(events.size());
    for (const FTEvent* e : events)
        cite(e->sourceRels());
    for (const FTSpouseRel* couple : person->spouseRels()) {
        ++h.couples;
        QList<FTEvent*> coupleEvents = couple->otherMarriageEvents();
        if (FTEvent* marriage = couple->marriage())
            coupleEvents.prepend(marriage);
        h.marriageEvents += int(coupleEvents.size());
        for (const FTEvent* e : coupleEvents)
            cite(e->sourceRels());
    }
    h.parentLinks = int(person->parents().size());
    h.childLinks = int(person->children().size());
    cite(person->sourceRels());
    for (const FTPicture* picture : person->pictures()) {
        if (leaving.contains(picture))
            continue;
        ++h.pictures;
        cite(picture->sourceRels());
    }
    // A citation of a picture that leaves goes with it, even where it names the person too.
    for (const FTPicture* picture : leaving)
        for (const FTSourceRel* c : picture->sourceRels())
            citations.removeAll(c);
    h.citations = int(citations.size());
    // Each citation that goes is named, by its source and page; one the keeper holds the same of (or the copy a
    // value taken brought along) says so.
    const QList<const FTSourceRel*> kept = keeper ? holdings(keeper).citationList : QList<const FTSourceRel*>();
    for (const FTSourceRel* c : std::as_const(citations)) {
        const bool same = std::any_of(
            kept.begin(), kept.end(), [c](const FTSourceRel* k) { return SupportingCitations::sameOrCopy(k, c); });
        h.citationLines << L(same ? "MergeHoldsCitationKept" : "MergeHoldsCitationLine")
                               .arg(SupportingCitations::named(c), SupportingCitations::supportedItem(c));
    }
    h.citationList = citations;
    h.textLines = untakenTexts(person, keeper);
    h.story = person->story() ? 1 : 0;
    h.associations = int(person->associationsTo().size() + person->associationsFrom().size());
    h.ancestralView = person->ancestralView() ? 1 : 0;
    return h;
}

QString TwoPeopleMerge::holdingsText(const Holdings& h)
{
    QStringList lines = h.textLines;
    addLine(lines, "MergeHoldsEvents", h.events);
    addLine(lines, "MergeHoldsCouples", h.couples);
    addLine(lines, "MergeHoldsMarriageEvents", h.marriageEvents);
    addLine(lines, "MergeHoldsParents", h.parentLinks);
    addLine(lines, "MergeHoldsChildren", h.childLinks);
    addLine(lines, "MergeHoldsCitations", h.citations);
    lines << h.citationLines;
    addLine(lines, "MergeHoldsPictures", h.pictures);
    addLine(lines, "MergeHoldsStory", h.story);
    addLine(lines, "MergeHoldsAssociations", h.associations);
    addLine(lines, "MergeHoldsAncestralView", h.ancestralView);
    if (lines.isEmpty())
        return QString();
    return L("MergeAlertHolds") + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

bool TwoPeopleMerge::deleteMergedPerson()
{
    if (!m_from) {
        DisplayAlert(AlertStyle::Warning, L("SelectMerger"));
        return false;
    }
    const QString question = QStringLiteral("%1\n%2 %3 %4")
                                 .arg(BidiText::shownNameWithIdAndYears(m_from), L("MergeAlert1"),
                                     L(m_from->isMale() ? "his" : m_from->isFemale() ? "her" : "their"),
                                     L("MergeAlert2"));
    const QList<FTPicture*> moving = picturesToMove(m_from, m_into);
    QStringList info;
    if (!moving.isEmpty()) {
        QStringList titles;
        for (const FTPicture* picture : moving)
            titles << QStringLiteral("  %1").arg(picture->filename().isEmpty() ? picture->name() : picture->filename());
        info << Counted::text(moving.size(), "MergeDeleteMovesPictures").arg(namesTold({ m_into, m_from })[0])
                + QLatin1Char('\n') + titles.join(QLatin1Char('\n'));
    }
    if (const QString held = holdingsText(holdings(m_from, moving, m_into)); !held.isEmpty())
        info << held;
    if (Prompts::current().chooseSafely(
            Prompts::kAlertTitle, question, info.join(QStringLiteral("\n\n")), { L("OK"), L("Cancel") }, 1)
        != 0)
        return false;
    try {
        FTPerson* duplicate = m_from;
        mergeStep(m_moc, QStringLiteral("%1 %2").arg(L("Delete"), BidiText::shownNameOf(duplicate)), [&] {
            for (FTPicture* picture : moving) {
                picture->setOwner(m_into);
                picture->setSequenceNumber();
                // Its citations that name the duplicate as well would go with it.
                for (FTSourceRel* citation : picture->sourceRels())
                    if (citation->person() == duplicate)
                        citation->setPerson(m_into);
            }
            NotificationCenter::defaultCenter().post(QStringLiteral("PersonToBeDeleted"), duplicate, m_moc);
            m_moc->deleteObject(duplicate);
            return true;
        });
        m_from = nullptr;
        m_candidates.removeAll(duplicate);
        return true;
    } catch (...) {
        ExceptionReport::reportCurrentException(kReportFile, __LINE__, QStringLiteral("deleteMergedPerson"));
        return false;
    }
}

bool TwoPeopleMerge::recurseCheckDescendantsOf(const FTPerson* root, const FTPerson* person)
{
    if (!root || !person)
        return false;
    QSet<const FTPerson*> visited;
    QList<const FTPerson*> toVisit { root };
    while (!toVisit.isEmpty()) {
        const FTPerson* current = toVisit.takeLast();
        // Every link counts, an unknown type too: a loop made through any of them is still a loop.
        for (const FTPcRel* link : current->children()) {
            const FTPerson* child = link->child();
            if (child == person)
                return true;
            if (!child || visited.contains(child))
                continue;
            visited.insert(child);
            toVisit << child;
        }
    }
    return false;
}
