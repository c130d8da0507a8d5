/*
 * Checks a typed name and gender and, if both will do, creates the person inside one named undo
 * step. create() runs the same check that callers can run beforehand, so unusable values never
 * reach the database.
 */
#include "editor/UnconnectedPersonEntry.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/store/UndoStep.h"

QString UnconnectedPersonEntry::genderFor(const QString& typed)
{
    return typed.trimmed().toUpper();
}

QString UnconnectedPersonEntry::problemWith(const QString& name, const QString& gender)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("EnterNameTryAgain");
    const QString letter = genderFor(gender);
    // The typed letter is compared after trimming and upper-casing, so " f " matches a localized
    // "F"; a lower-case localized letter could never match.
    if (letter != LocalizedString("MaleShort") && letter != LocalizedString("FemaleShort"))
        return QStringLiteral("GenderQualification");
    return {};
}

FTPerson* UnconnectedPersonEntry::create(FTMoc* moc, const QString& name, const QString& gender)
{
    if (!moc)
        return nullptr;
    if (const QString problem = problemWith(name, gender); !problem.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(problem));
        return nullptr;
    }
    const QString trimmed = name.trimmed();
    // A named local, so that the step stays open until the person has been created.
    const UndoStep step(moc, QStringLiteral("%1 %2").arg(LocalizedString("AddUnconnected"), BidiText::shownName(trimmed)));
    return FTPerson::initInMoc(moc, trimmed, genderFor(gender));
}
