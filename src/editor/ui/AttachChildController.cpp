/*
 * Fills in the attach dialog for a child: the list, the details and the attaching all start from
 * m_parent. The constructor builds no list, so setParentPerson has to come before the dialog is
 * run.
 */
#include "editor/ui/AttachChildController.h"

#include "editor/AttachExistingPerson.h"

#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

// The four texts leave the rest of Setup at its defaults: two age fields, not one range.
AttachChildController::AttachChildController(QWidget* window)
    : AttachPersonDialog({ L("AttachChildTo"), L("AttachSons"), L("AttachDaughters"), L("AttachChildAges") }, window)
{
    setObjectName(QStringLiteral("AttachChild"));
}

void AttachChildController::setParentPerson(FTPerson* parent)
{
    m_parent = parent;
    setWindowTitle(QStringLiteral("%1 %2").arg(L("AttachChildTo"), BidiText::shownNameOf(parent)));
    // Needed for each new parent, as the list on show belongs to the one before.
    rebuild();
}

QList<FTPerson*> AttachChildController::loadCandidates()
{
    return people(m_parent).childCandidates(m_parent, minimumAge(), maximumAge(), firstGender());
}

QString AttachChildController::detailsFor(const FTPerson* candidate) const
{
    return AttachCandidates::childDetails(m_parent, candidate);
}

bool AttachChildController::attach(FTPerson* candidate)
{
    if (!candidate) {
        DisplayAlert(AlertStyle::Warning, L("PickChildTryAgain"));
        return false;
    }
    // A false answer keeps the dialog open with its selection.
    return AttachExistingPerson::attachChild(m_parent, candidate);
}
