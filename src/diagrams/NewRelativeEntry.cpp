#include "diagrams/NewRelativeEntry.h"

#include "diagrams/CdPerson.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FamilyNames.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/UndoStep.h"

#include "shell/ExceptionReport.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

void sayEntryFormat()
{
    DisplayAlert(AlertStyle::Warning,
        QStringLiteral("%1 %2 %3 %4").arg(L("DiagEntryFormat2"), L("MaleShort"), L("ConjunctiveOr"), L("FemaleShort")));
}
}

QString NewRelativeEntry::promptString(const CdPerson* slot, const CdPerson* selectedBox)
{
    const CdPerson* owner = slot ? slot->owner() : nullptr;
    FTPerson* ownerPerson = owner ? owner->person() : nullptr;
    if (!ownerPerson)
        return L("SomethingWrong");
    const QString male = L("MaleShort");
    QString gender = slot->gender();
    QString name;
    // The family's name, not a suffix of the relative's own ("Ford", not "Ford II").
    const auto familyOf = [](const FTPerson* p) { return FamilyNames::withoutSuffixes(p->familyName()); };
    const long kind = slot->ancLevel();
    if (kind == CdPerson::kChild) {
        if (owner->gender() == male) {
            name = familyOf(ownerPerson);
        } else {
            const QList<FTPerson*> partners = ownerPerson->spouses();
            if (!partners.isEmpty())
                name = familyOf(partners.first());
        }
    } else if (kind >= 1 && slot->pcRelType() != FTPcRel::kStep) {
        // A father shares the child's family name; a mother's maiden name is unknown.
        if (gender == male)
            name = familyOf(ownerPerson);
    } else if (kind >= 1) {
        if (selectedBox && selectedBox->ancLevel() == 1 && selectedBox->pcRelType() != FTPcRel::kStep)
            gender = selectedBox->gender() == male ? L("FemaleShort") : male;
    }
    return QStringLiteral("%1, %2").arg(name, gender);
}

bool NewRelativeEntry::extractNameAndGender(const QString& text, QString* name, QString* gender)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 2)
        DisplayAlert(AlertStyle::Warning, L("DiagEntryFormat"));
    if (parts.size() < 2) {
        sayEntryFormat();
        return false;
    }
    const QString g = parts[1].toUpper().trimmed();
    if (g != L("MaleShort") && g != L("FemaleShort")) {
        sayEntryFormat();
        return false;
    }
    const QString n = parts[0].trimmed();
    if (n.isEmpty()) {
        // Only a gender: the same message, so that the user learns what to type.
        sayEntryFormat();
        return false;
    }
    *name = n;
    *gender = g;
    return true;
}

FTPerson* NewRelativeEntry::createNewPerson(FTPerson* owner, long kind, int pcRelType, const QString& text,
                                            const std::function<void(const QString&)>& showText, bool* told)
{
    if (told)
        *told = false;
    FTMoc* moc = owner ? owner->moc() : nullptr;
    if (!moc)
        return nullptr;
    QString name;
    QString gender;
    if (!extractNameAndGender(text, &name, &gender)) {
        if (told)
            *told = true;
        return nullptr;
    }
    gender = moc->confirmGender(name, gender);
    if (gender.isNull())
        return nullptr;
    if (kind == CdPerson::kSpouse && gender == owner->gender()) {
        // Same-sex partners have a command of their own.
        DisplayAlert(AlertStyle::Warning, L("SameSexUnion"));
        if (told)
            *told = true;
        return nullptr;
    }
    if (showText)
        showText(QStringLiteral("%1, %2").arg(name, gender));
    if (!FTPerson::checkDuplicateNames(name, gender, owner, int(kind)))
        return nullptr;

    FTPerson* added = nullptr;
    try {
        // The person and the links are one step, whatever dialog the links ask for between them; it is named once
        // the person is made.
        UndoStep step(moc, QString());
        // The family window on the new couple opens once that step is over: each child typed into it is a step of
        // its own, as from the Family... button, never a part of "Add <name>" that its question does not name.
        FTPerson::FamilyDialogToOpen familyDialog;
        QString notification;
        if (kind == CdPerson::kSpouse) {
            added = owner->createSpouseNamed(name, gender, &familyDialog);
            notification = QStringLiteral("AddedSpouseInPcd");
        } else if (kind == CdPerson::kChild) {
            added = owner->createChildNamed(name, gender);
            notification = QStringLiteral("AddedChildInPcd");
        } else {
            added = pcRelType == FTPcRel::kNatural ? owner->createNaturalParentNamed(name, gender, &familyDialog)
                                                   : owner->createStepParentNamed(name, gender, &familyDialog);
            notification = QStringLiteral("AddedParentInPcd");
        }
        if (added) {
            step.setActionName(QStringLiteral("%1 %2").arg(L("Add"), BidiText::shownNameOf(added)));
            NotificationCenter::defaultCenter().post(notification, added, moc);
        }
        step.end();
        familyDialog.open();
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("CreateNewPerson"));
        return nullptr;
    }
    return added;
}
