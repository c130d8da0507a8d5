/*
 * Sorts two people into husband and wife, finds or makes their couple, and creates a partner who
 * is still missing. Nothing is kept between calls. A new partner passes through the choice of sex,
 * then the duplicate name check, and only then reaches the model. Genders are compared as
 * localised words, so one passed in must be in the same localised form.
 */
#include "editor/FamilyDialogRules.h"

#include "editor/RelativeDialogTexts.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

FamilyDialogRules::Partners FamilyDialogRules::partners(FTPerson* first, FTPerson* second)
{
    // Only the first person's gender is tested. Of two men the first is the husband and the second
    // the wife; a null first person leaves the wife's side empty.
    if (first && first->gender() == L("MaleShort"))
        return { first, second };
    return { second, first };
}

QString FamilyDialogRules::title(const FTPerson* husband, const FTPerson* wife, int labelStyle)
{
    // Past this test exactly one partner is there, so `present` is never null.
    if ((husband && wife) || (!husband && !wife))
        return {};
    const bool husbandMissing = !husband;
    const FTPerson* present = husband ? husband : wife;
    // Beside a person of unknown sex the partner to add may be of either sex.
    const bool eitherSex = !present->isMale() && !present->isFemale();
    // With style 0 beside a person of unknown sex both tests fail and the role is "partner"; style
    // 1 stays "spouse".
    const char* role = labelStyle == 0 && !eitherSex ? (husbandMissing ? "husband" : "wife")
        : labelStyle == 1                            ? "spouse"
                                                     : "partner";
    return QStringLiteral("%1 %2 %3 %4")
        .arg(L("adda"), L(role), L("ConjunctiveFor"), BidiText::shownName((husband ? husband : wife)->name()));
}

FTSpouseRel* FamilyDialogRules::coupleOf(FTPerson* husband, FTPerson* wife)
{
    if (!husband || !wife)
        return nullptr;
    // The search comes first because the call below adds a couple to the data; the refresh is
    // posted only in that case.
    for (FTSpouseRel* couple : husband->spouseRelsArray())
        if (couple->partnerOf(husband) == wife)
            return couple;
    FTSpouseRel* couple = husband->addSpouseRel(wife);
    FTMoc* moc = husband->moc();
    NotificationCenter::defaultCenter().post(QStringLiteral("CdArrayNeedsRefresh"), moc, moc);
    return couple;
}

bool FamilyDialogRules::missingPartnerSexIsOpen(const FTPerson* other)
{
    return other && !other->isMale() && !other->isFemale();
}

QString FamilyDialogRules::missingPartnerGender(const FTPerson* other, bool husbandMissing, const QString& chosen)
{
    if (!missingPartnerSexIsOpen(other))
        return L(husbandMissing ? "MaleShort" : "FemaleShort");
    // Any other choice, an empty one included, becomes an empty gender.
    return chosen == L("MaleShort") || chosen == L("FemaleShort") ? chosen : QString();
}

FTPerson* FamilyDialogRules::createMissingPartner(
    FTPerson* other, const QString& name, bool husbandMissing, const QString& chosenGender)
{
    const QString trimmed = name.trimmed();
    if (!other || trimmed.isEmpty())
        return nullptr;
    const QString gender = missingPartnerGender(other, husbandMissing, chosenGender);
    // Checked before anything is added, so a refusal leaves the data unchanged.
    if (!FTPerson::checkDuplicateNames(trimmed, gender, other, -2))
        return nullptr;
    return other->addSpouse(trimmed, gender);
}

QString FamilyDialogRules::abbreviatedEventType(const QString& typeName)
{
    QString shown = typeName;
    // Replaces the word wherever it occurs, so a longer type name containing it is shortened too.
    shown.replace(L("Marriage"), L("MarriageAbbrev"));
    shown.replace(L("Divorce"), L("DivorceAbbrev"));
    return shown;
}

QString FamilyDialogRules::expandedEventType(const QString& shown)
{
    QString name = shown;
    name.replace(L("MarriageAbbrev"), L("Marriage"));
    name.replace(L("DivorceAbbrev"), L("Divorce"));
    return name;
}

bool FamilyDialogRules::chooseEventType(FTEvent* event, const QString& shown)
{
    return RelativeDialogTexts::chooseEventType(event, expandedEventType(shown));
}
