/*
 * Fills in the attach dialog for a parent of m_child, and tells the user when a search finds
 * nobody. The constructor leaves the list empty; setChild sets the child, then has the base class
 * build the list, which ends in candidatesLoaded.
 */
#include "editor/ui/AttachParentController.h"

#include "editor/AttachExistingPerson.h"

#include "model/BidiText.h"

#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include "shell/Alerts.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

AttachParentController::AttachParentController(FTMoc* moc, QWidget* window)
    : AttachPersonDialog({ L("AttachParent"), L("AttachFathers"), L("AttachMothers"), L("AttachParentAges") }, window)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("AttachParent"));
}

void AttachParentController::setChild(FTPerson* child)
{
    m_child = child;
    setWindowTitle(QStringLiteral("%1 %2").arg(L("AttachParent"), BidiText::shownNameWithYears(child)));
    rebuild();
}

QList<FTPerson*> AttachParentController::loadCandidates()
{
    return people(m_child).parentCandidates(m_child, minimumAge(), maximumAge(), firstGender());
}

QString AttachParentController::detailsFor(const FTPerson* candidate) const
{
    return AttachCandidates::parentDetails(m_child, candidate);
}

bool AttachParentController::attach(FTPerson* candidate)
{
    if (!candidate)
        return false;
    // The parent comes first in this call, so the candidate stands before the child.
    AttachExistingPerson::attachParent(candidate, m_child);
    return true;
}

void AttachParentController::candidatesLoaded()
{
    // Runs after every rebuild, so the message can come from setChild, before the dialog is run,
    // and again after each change of age or gender that leaves the list empty. Without a child
    // there are no years to name.
    if (!candidates().isEmpty() || !m_child)
        return;
    const AttachCandidates::Years years = AttachCandidates::parentYears(m_child, minimumAge(), maximumAge());
    Alerts::displayMsgWithTitle(AttachCandidates::noParentsTitle(firstGender(), years),
        AttachCandidates::noParentsInfo(minimumAge(), maximumAge()));
}
