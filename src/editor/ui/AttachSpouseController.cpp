/*
 * Fills in the attach dialog for a spouse of the focal person, with one range of years and no
 * choice of gender. The focal person is read once, at construction, so a later change of it in the
 * database does not alter whom this dialog attaches to.
 */
#include "editor/ui/AttachSpouseController.h"

#include "editor/AttachExistingPerson.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

AttachSpouseController::AttachSpouseController(FTMoc* moc, bool sameSexSpouse, QWidget* window)
    : AttachPersonDialog({ L("AttachSpouse"), {}, {}, L("AttachSpouseRange"), true, AttachCandidates::kDefaultAgeRange },
        window)
    , m_moc(moc)
    , m_focalPerson(moc ? moc->focalPerson() : nullptr)
    , m_sameSexSpouse(sameSexSpouse)
{
    setObjectName(QStringLiteral("AttachSpouse"));
    setWindowTitle(QStringLiteral("%1 %2").arg(L("AttachSpouse"), BidiText::shownNameOf(m_focalPerson)));
    // Can run here because m_focalPerson and m_sameSexSpouse, which loadCandidates reads, are
    // already set.
    rebuild();
}

QList<FTPerson*> AttachSpouseController::loadCandidates()
{
    // minimumAge() holds the range of years here, not an age.
    return people(m_focalPerson).spouseCandidates(m_focalPerson, minimumAge(), m_sameSexSpouse);
}

QString AttachSpouseController::detailsFor(const FTPerson* candidate) const
{
    return AttachCandidates::spouseDetails(candidate);
}

bool AttachSpouseController::attach(FTPerson* candidate)
{
    if (!candidate)
        return false;
    AttachExistingPerson::attachSpouse(m_focalPerson, candidate);
    return true;
}
