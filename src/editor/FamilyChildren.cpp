/*
 * Builds the list of a couple's children and carries out what the user does with them. The rows
 * come from the partners' natural children; a name typed into the last row is normalised by
 * newChildName() and made into a person by createChild(), which attaches it to the partners.
 * Nothing is kept here between calls: the state lives in the database, and notifications tell the
 * views when a child has been made or deleted.
 */
#include "editor/FamilyChildren.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/FieldValidation.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QSet>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

// The set of the wife's children serves only for the lookup; the walk over the husband's list
// gives the result its order. His A, B, C and her C, A give A, C.
QList<FTPerson*> FamilyChildren::commonChildren(const FTPerson* husband, const FTPerson* wife)
{
    if (!husband && !wife)
        return {};
    if (!husband || !wife)
        return (husband ? husband : wife)->naturalChildren();
    const QList<FTPerson*> hers = wife->naturalChildren();
    const QSet<FTPerson*> wifes(hers.cbegin(), hers.cend());
    QList<FTPerson*> common;
    for (FTPerson* child : husband->naturalChildren())
        if (wifes.contains(child))
            common << child;
    return common;
}

std::vector<ChildInfo> FamilyChildren::rows(const FTPerson* husband, const FTPerson* wife)
{
    const QList<FTPerson*> children = commonChildren(husband, wife);
    std::vector<ChildInfo> rows;
    rows.reserve(size_t(children.size()) + 1);
    for (FTPerson* child : children)
        rows.emplace_back(child);
    // The row without a child must come last, because FamilyChildrenLayout gives the last row one
    // line whatever it holds. A couple without children still gets it.
    rows.emplace_back(nullptr);
    return rows;
}

QString FamilyChildren::newChildName(const QString& typed, const FTPerson* husband)
{
    const FieldValidation v = ValidateNameFieldForChild(typed, husband ? husband->familyName() : QString());
    // Refused text and text left blank by the validation both end here; createChild() turns an
    // empty name down as well.
    if (!v.accepted || v.text.trimmed().isEmpty()) {
        v.report();
        FTLog(QStringLiteral("Name has zero length"));
        return {};
    }
    return v.text;
}

FTPerson* FamilyChildren::createChild(FTMoc* moc, const QString& name, FTPerson* husband, FTPerson* wife)
{
    const QString trimmed = name.trimmed();
    if (!moc || trimmed.isEmpty())
        return nullptr;
    const QString usual = moc->genderForName(trimmed);
    // The check comes before the person is made, so a discarded name leaves no record behind.
    if (!FTPerson::checkDuplicateNames(trimmed, usual, husband ? husband : wife, -1))
        return nullptr;
    // A name the database knows as neither a man's nor a woman's leaves the sex unknown, for the user to give in
    // the child's sex cell next, never one taken for granted.
    FTPerson* child = FTPerson::initInMoc(moc, trimmed, usual);
    if (!child)
        return nullptr;
    // A missing partner is skipped. The notification follows the attachments, so that its
    // listeners find the child among the couple's.
    for (FTPerson* parent : {husband, wife})
        if (parent)
            parent->attachChild(child, FTPcRel::kNatural, false, nullptr);
    NotificationCenter::defaultCenter().post(QStringLiteral("CdArrayNeedsRefresh"), moc, moc);
    return child;
}

bool FamilyChildren::deleteChild(FTPerson* child)
{
    FTMoc* moc = child && !child->isDeleted() ? child->moc() : nullptr;
    if (!moc || !FTPerson::confirmDeletionOfPerson(child))
        return false;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Sent while the person is still whole, so that listeners can let go of it. The undo title,
    // too, reads the name and years before the deletion.
    center.post(QStringLiteral("PersonToBeDeleted"), child, moc);
    moc->undoManager()->setActionName(QStringLiteral("%1 %2").arg(L("Delete"), BidiText::shownNameWithYears(child)));
    moc->deleteObject(child);
    moc->saveMoc();
    center.post(QStringLiteral("RefreshAllViews"), nullptr, moc);
    return true;
}

QList<FamilyChildren::MenuItem> FamilyChildren::contextMenu(FTPerson* child)
{
    if (!child || child->isDeleted())
        return {};
    QList<MenuItem> items;
    const QString name = BidiText::shownNameOf(child);
    // One arg() call fills all three places in a single pass, so a name that itself holds "%3" is
    // shown as it is.
    items << MenuItem { MenuItem::PromoteToFocalPerson,
        QStringLiteral("%1 %2 %3").arg(L("Promote"), name, L("toFocal")), child };
    items << MenuItem { MenuItem::Separator, {}, nullptr };
    // With source 12 of type "Book" the target ends in "12 (Book)"; an empty type drops the
    // brackets.
    const FTSource* source = child->moc() ? child->moc()->activeSource() : nullptr;
    // Without an active source the item names no number: choosing it offers the sources to pick one from.
    const QString target = source ? QStringLiteral("%1 %2%3").arg(L("toSource"), QString::number(source->numericId()),
                                        source->type().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(source->type()))
                                  : L("toASource");
    items << MenuItem { MenuItem::AttachToActiveSource, QStringLiteral("%1 %2 %3").arg(L("AddRefFrom"), name, target),
        child };
    // A child with a birth but no death gets four entries in all: promotion, separator, child and
    // birth.
    const std::pair<FTEvent*, const char*> events[] = { { child->birth(), "BEvent" }, { child->death(), "DEvent" } };
    for (const auto& [event, key] : events)
        if (event)
            items << MenuItem { MenuItem::AttachToActiveSource,
                QStringLiteral("%1 %2'%3 %4 %5").arg(L("AddRefFrom"), name, L("possessiveSuffix"), L(key), target),
                event };
    return items;
}

void FamilyChildren::promoteToFocalPerson(FTPerson* child)
{
    if (!child || child->isDeleted() || !child->moc()) {
        DisplayAlert(AlertStyle::Warning, L("PickChildTryAgain"));
        return;
    }
    child->moc()->setFocalPerson(child);
}

void FamilyChildren::attachToActiveSource(FTManagedObject* object, const std::function<void()>& openSourcesEditor)
{
    FTMoc* moc = object && !object->isDeleted() ? object->moc() : nullptr;
    if (!moc)
        return;
    FTSource* source = moc->activeSource();
    // Nothing is cited in this call even when the user goes on to activate a source: the command
    // has to be chosen again.
    if (!source) {
        if (Alerts::askToActivateSource() && openSourcesEditor)
            openSourcesEditor();
        return;
    }
    if (auto* person = dynamic_cast<FTPerson*>(object))
        person->addReferenceToSource(source);
    else if (auto* event = dynamic_cast<FTEvent*>(object))
        event->addReferenceToSource(source);
}

void FamilyChildren::displayChildsFamily(FTPerson* child, const std::function<FTPerson*(FTPerson*)>& chooseSpouse)
{
    if (!child || child->isDeleted())
        return;
    // A child without spouses reaches the dialog with a null spouse; several spouses without a
    // chooser count as no choice.
    const QList<FTPerson*> spouses = child->spouses();
    FTPerson* spouse = nullptr;
    if (spouses.size() >= 2) {
        spouse = chooseSpouse ? chooseSpouse(child) : nullptr;
        if (!spouse)
            return;
    } else if (spouses.size() == 1) {
        spouse = spouses.first();
    }
    child->invokeFamilyDialogForSpouse(spouse);
}
