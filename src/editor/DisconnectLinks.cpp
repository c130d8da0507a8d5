/*
 * Builds a list of rows, one for each usable link between a person and a relative, and deletes the
 * links whose rows are ticked. createRelsArray runs the four loaders in a fixed order, and each
 * row carries a pointer to the link record it stands for. disconnectSelectedPeople walks the same
 * rows, uses that pointer to tell which pass a row belongs to, and then rebuilds the list from the
 * model. The rows are the shared state, so ticks and references taken from the list do not outlive
 * a rebuild.
 */
#include "editor/DisconnectLinks.h"

#include "model/BidiText.h"

#include "model/FTAssociation.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/ModelHooks.h"
#include "model/LinkKinds.h"
#include "model/RelationshipWords.h"
#include "model/Relatives.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/UndoStep.h"

#include <QSet>

DisconnectLinks::DisconnectLinks(FTPerson* person)
    : m_person(person)
    , m_moc(person ? person->moc() : nullptr)
{
    createRelsArray();
}

QString DisconnectLinks::pcRelLabel(const FTPerson* relative, int pcRelType, bool parent)
{
    return parent ? LinkKinds::parentWord(pcRelType, relative) : LinkKinds::childWord(pcRelType, relative);
}

// Returns the new row so that the caller can set the link pointer that fits it. The reference is
// good only until the next row is appended, because the list may move its elements when it grows.
Relative& DisconnectLinks::addRelative(FTPerson* person, const QString& relationship)
{
    m_rows << Relative(person, relationship);
    return m_rows.last();
}

void DisconnectLinks::createRelsArray()
{
    // Clearing first makes a repeated call a rebuild. The loaders themselves only add, so calling
    // one directly puts its rows after whatever is there. A null or deleted person leaves the list
    // empty.
    m_rows.clear();
    if (!m_person || m_person->isDeleted())
        return;
    loadParents(m_person);
    loadSpouses(m_person);
    loadChildren(m_person);
    loadAssocs(m_person);
}

long DisconnectLinks::loadParents(FTPerson* person)
{
    const QList<FTPcRel*> links = Relatives::sortedParentRels(person);
    for (FTPcRel* link : links)
        addRelative(link->parent(), pcRelLabel(link->parent(), link->intPcRelType(), true)).setPcRel(link);
    return links.size();
}

long DisconnectLinks::loadSpouses(FTPerson* person)
{
    long added = 0;
    for (FTSpouseRel* couple : person->spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(person);
        if (!partner)
            continue;
        QString label = LocalizedString("Spouse/Partner");
        if (person->isMarriedTo(partner))
            label = RelationshipWords::byGenderKey(partner, "Husband", "Wife", "Spouse/Partner");
        addRelative(partner, label).setSpouseRel(couple);
        ++added;
    }
    return added;
}

long DisconnectLinks::loadChildren(FTPerson* person)
{
    long added = 0;
    for (FTPcRel* link : person->childRels()) {
        if (!link->child())
            continue;
        addRelative(link->child(), pcRelLabel(link->child(), link->intPcRelType(), false)).setPcRel(link);
        ++added;
    }
    return added;
}

long DisconnectLinks::loadAssocs(FTPerson* person)
{
    const QList<FTAssociation*> associations = person->assocPersonsArray();
    FTLog(QStringLiteral("LoadAssocs %1").arg(associations.size()));
    long added = 0;
    for (FTAssociation* association : associations) {
        // The row names whoever is at the other end, so that one made towards the person shows its maker.
        FTPerson* other = association->toPerson() == person ? association->fromPerson() : association->toPerson();
        if (!other)
            continue;
        FTLog(QStringLiteral("Associate: %1").arg(other->nameWithBirthAndDeathYears()));
        addRelative(other, LocalizedString("Association")).setAssoc(association);
        ++added;
    }
    return added;
}

namespace {
// The first name given stands for every deletion of the confirmation.
void nameUndoStep(UndoStep& step, const char* verbKey, const FTPerson* person)
{
    // Later calls find a name and leave it: with a parent link and an association ticked, the step
    // keeps the "Disconnect" name and not the "Disassociate" one.
    if (step.actionName().isEmpty())
        step.setActionName(QStringLiteral("%1 %2").arg(LocalizedString(verbKey), BidiText::shownNameWithYears(person)));
}
}

int DisconnectLinks::disconnectSelectedPeople()
{
    if (!m_person || !m_moc)
        return 0;
    int deleted = 0;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // One step, whatever message about a couple that stays comes between the deletions.
    UndoStep step(m_moc, QString());
    for (Relative& row : m_rows) {
        FTPcRel* link = row.pcRel();
        if (!row.checked() || !link || link->isDeleted())
            continue;
        nameUndoStep(step, "Disconnect", m_person);
        m_moc->deleteObject(link);
        // The row outlives its link until the rebuild at the end, so the pointer is dropped to
        // keep it from referring to a deleted record.
        row.setPcRel(nullptr);
        ++deleted;
    }
    for (Relative& row : m_rows) {
        FTSpouseRel* couple = row.spouseRel();
        if (!row.checked() || !couple || couple->isDeleted())
            continue;
        FTPerson* partner = couple->partnerOf(m_person);
        if (partner) {
            // This runs after the pass over parent-child links, so it judges the couple once those
            // deletions are made. With children {A, B} on one side and {B, C} on the other, B is
            // shared and the couple stays; {A} and {C} have nothing in common and the couple can
            // go.
            const QList<FTPerson*> mine = m_person->childrenOfType(FTPcRel::kNatural | FTPcRel::kStep);
            const QList<FTPerson*> theirs = partner->childrenOfType(FTPcRel::kNatural | FTPcRel::kStep);
            if (QSet<FTPerson*>(mine.begin(), mine.end()).intersects(QSet<FTPerson*>(theirs.begin(), theirs.end()))) {
                DisplayAlert(AlertStyle::Warning,
                    QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(LocalizedString("CannotDiscon1"), BidiText::shownNameOf(partner),
                            LocalizedString("ConjunctiveFrom"), BidiText::shownNameOf(m_person),
                            LocalizedString("CannotDiscon2")));
                continue;
            }
        }
        nameUndoStep(step, "Disconnect", m_person);
        // Posted before the deletion, so that observers are told while the couple's record is
        // still in place.
        center.post(QStringLiteral("SpouseRelToBeDeleted"), couple, m_moc);
        m_moc->deleteObject(couple);
        row.setSpouseRel(nullptr);
        ++deleted;
    }
    for (Relative& row : m_rows) {
        FTAssociation* association = row.assoc();
        if (!row.checked() || !association || association->isDeleted() || !row.person())
            continue;
        nameUndoStep(step, "Disassociate", row.person());
        center.post(QStringLiteral("AssociateToBeDeleted"), association, m_moc);
        m_moc->deleteObject(association);
        row.setAssoc(nullptr);
        ++deleted;
    }
    // The step ends before the save. Each of the three calls after it has its own try block, so an
    // exception in one is reported and the next still runs. The count returned covers the
    // deletions, whatever became of these calls.
    step.end();
    try {
        m_moc->saveMoc();
    } catch (...) {
        ModelHooks::reportException("DisconnectPerson", __LINE__, QStringLiteral("disconnectSelectedPeople_1"));
    }
    try {
        center.post(QStringLiteral("RefreshAllViews"), nullptr, m_moc);
    } catch (...) {
        ModelHooks::reportException("DisconnectPerson", __LINE__, QStringLiteral("disconnectSelectedPeople_2"));
    }
    try {
        createRelsArray();
    } catch (...) {
        ModelHooks::reportException("DisconnectPerson", __LINE__, QStringLiteral("disconnectSelectedPeople_3"));
    }
    return deleted;
}
