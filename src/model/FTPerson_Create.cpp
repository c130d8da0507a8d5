/*
 * Adds a child, a parent or a spouse to a person by name, makes the further links that follow from
 * the family already there, and then asks for the dialogs. Once the new person has its first link,
 * the family is read again to link partners, siblings or children as natural or step. Dialogs go
 * through RelativeDialogs::current(), and none opens while that is null. The create methods and
 * the dialog calls run inside guarded(), which turns a std::exception into a report and an empty
 * answer. A caller that passes `later` must call open() on it afterwards.
 */
#include "model/FTPerson.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/ModelHooks.h"
#include "model/NaturalParentLimit.h"
#include "model/RelativeDialogs.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <exception>
#include <type_traits>

namespace {
void report(int line, const char* method)
{
    // The log is only the fallback for when no hook is set, and it leaves out the line number.
    if (const auto& hook = ModelHooks::shared().reportCurrentException)
        hook("FTPerson_Create", line, QString::fromLatin1(method));
    else
        FTLog(QStringLiteral("FTPerson_Create: an exception stopped %1").arg(QString::fromLatin1(method)));
}

// Runs `body` so that an unexpected exception is reported under the operation's name instead of ending the
// program; answers nothing (null) then.
template <class Body>
std::invoke_result_t<Body> guarded(int line, const char* method, Body body)
{
    using Result = std::invoke_result_t<Body>;
    // Only exceptions derived from std::exception stop here; other types pass on to the caller.
    // Nothing is undone: links that `body` made before the throw stay, so a null answer does not
    // prove that the model is unchanged.
    try {
        return body();
    } catch (const std::exception&) {
        // Called inside the handler, so the hook can still reach the exception through
        // std::current_exception().
        report(line, method);
        if constexpr (!std::is_void_v<Result>)
            return Result {};
    }
}

// The family dialog is left out while the person editor already shows the family, unless the user wants it always.
bool familyDialogWanted()
{
    // With no dialogs set the answer is true; invokeFamilyDialogForSpouse() then opens nothing but
    // still posts its refresh.
    const RelativeDialogs* dialogs = RelativeDialogs::current();
    return !(dialogs && dialogs->isShowingFamilyPage())
        || UserDefaults::standard().boolForKey(QStringLiteral("alwaysShowFamilyDialog"));
}

// The family dialog of `person` and `spouse` when it is wanted: now, or left in `later` for the caller.
void familyDialog(FTPerson* person, FTPerson* spouse, FTPerson::FamilyDialogToOpen* later)
{
    // When the dialog is not wanted, `later` keeps what it held, so it has to come in empty;
    // open() then does nothing, as its person is null.
    if (!familyDialogWanted())
        return;
    if (later)
        *later = { person, spouse };
    else
        person->invokeFamilyDialogForSpouse(spouse);
}
}

void FTPerson::FamilyDialogToOpen::open() const
{
    // Either person may have been deleted since the pair was stored, so both are checked again.
    // The check goes through the stored pointers, so the objects themselves must still exist. A
    // null spouse is allowed.
    if (person && !person->isDeleted() && (!spouse || !spouse->isDeleted()))
        person->invokeFamilyDialogForSpouse(spouse);
}

FTPerson* FTPerson::createChildNamed(const QString& name, const QString& gender)
{
    return guarded(__LINE__, "createChildNamed", [&]() -> FTPerson* {
        FTPerson* child = addChild(name, gender, FTPcRel::kNatural);
        const QList<FTPerson*> partners = spouses();
        // Without a partner the child is returned at once and no dialog opens, whatever the
        // setting below says.
        if (partners.isEmpty())
            return child;
        // The child is taken to be of the first couple; the later partners are step parents.
        for (qsizetype i = 0; i < partners.size(); ++i)
            partners[i]->attachChild(child, i == 0 ? FTPcRel::kNatural : FTPcRel::kStep, false, nullptr);
        // With several partners the dialog comes up even when the setting is off, because the
        // kinds of link were only assumed: three partners give one natural link and two step
        // links.
        if (UserDefaults::standard().boolForKey(QStringLiteral("showAddChildDialog")) || partners.size() > 1)
            child->invokeAddChildDialog();
        return child;
    });
}

FTPerson* FTPerson::createNaturalParentNamed(const QString& name, const QString& gender, FamilyDialogToOpen* later)
{
    return guarded(__LINE__, "createNaturalParentNamed", [&]() -> FTPerson* {
        const QString male = LocalizedString("MaleShort");
        const QString female = LocalizedString("FemaleShort");
        const NaturalParentLimit::Sex sex = gender == male ? NaturalParentLimit::Sex::Male
            : gender == female                             ? NaturalParentLimit::Sex::Female
                                                           : NaturalParentLimit::Sex::Unknown;
        // Asked before addParent(), so a refusal has nothing to take back. The caller gets null,
        // just as after a caught exception.
        switch (NaturalParentLimit(this).refusalFor(sex)) {
        case NaturalParentLimit::None:
            break;
        case NaturalParentLimit::SecondFather:
            DisplayAlert(AlertStyle::Warning, LocalizedString("NoTwoNatDads"));
            return nullptr;
        case NaturalParentLimit::SecondMother:
            DisplayAlert(AlertStyle::Warning, LocalizedString("NoTwoNatMums"));
            return nullptr;
        case NaturalParentLimit::ThirdParent:
            DisplayAlert(AlertStyle::Warning, LocalizedString("NoThreeNatParents"));
            return nullptr;
        }
        FTPerson* parent = addParent(name, gender, FTPcRel::kNatural);
        // The link just made is counted, so 1 means that this person had no parent before and
        // there is no couple to form.
        if (parentRels().size() == 1) {
            invokeAddParentDialog(parent, FTPcRel::kNatural, nullptr);
            return parent;
        }
        // A male parent is paired with the natural mother; every other gender, an unknown one
        // included, with the natural father. If that parent is missing, the new one is returned
        // without a dialog.
        FTPerson* other = gender == male ? naturalMother() : naturalFather();
        if (!other)
            return parent;
        // Has to come before the count below, which includes this link: 1 then means that the new
        // parent is the only partner, 2 that the other parent also has another one.
        parent->addSpouseRel(other);
        // The other parent's children are the new parent's own only when the two are that parent's only couple.
        const int type = other->spouses().size() == 1 ? FTPcRel::kNatural : FTPcRel::kStep;
        // This person is skipped because addParent() has already linked it. The limit is asked for
        // each sibling separately, so children of one family can end up with different kinds of
        // link.
        for (FTPerson* sibling : other->naturalChildren())
            if (sibling != this)
                parent->attachChild(sibling,
                    type == FTPcRel::kNatural ? NaturalParentLimit::naturalOrStep(sibling, parent) : type, false,
                    nullptr);
        invokeAddParentDialog(parent, FTPcRel::kNatural, other);
        familyDialog(parent, other, later);
        return parent;
    });
}

FTPerson* FTPerson::createStepParentNamed(const QString& name, const QString& gender, FamilyDialogToOpen* later)
{
    return guarded(__LINE__, "createStepParentNamed", [&]() -> FTPerson* {
        // NaturalParentLimit is not asked here, since this method makes only step links to
        // children, however many partners the other parent has.
        FTPerson* parent = addParent(name, gender, FTPcRel::kStep);
        FTPerson* other = gender == LocalizedString("MaleShort") ? naturalMother() : naturalFather();
        if (!other)
            return parent;
        parent->addSpouseRel(other);
        for (FTPerson* sibling : other->naturalChildren())
            if (sibling != this)
                parent->attachChild(sibling, FTPcRel::kStep, false, nullptr);
        invokeAddParentDialog(parent, FTPcRel::kStep, other);
        familyDialog(parent, other, later);
        return parent;
    });
}

FTPerson* FTPerson::createSpouseNamed(const QString& name, const QString& gender, FamilyDialogToOpen* later)
{
    Q_UNUSED(gender);
    return guarded(__LINE__, "createSpouseNamed", [&]() -> FTPerson* {
        // The gender comes from this person alone: a male gets a female spouse, and everyone else,
        // a person of unknown gender included, a male one.
        const QString spouseGender = LocalizedString(isMale() ? "FemaleShort" : "MaleShort");
        FTPerson* spouse = addSpouse(name, spouseGender);
        const QList<FTPerson*> children = naturalChildren();
        if (children.isEmpty()) {
            familyDialog(this, spouse, later);
            return spouse;
        }
        // Counted after addSpouse(): a first spouse gives 1 and may become a natural parent of the
        // children, a second gives 2 and becomes a step parent.
        const int type = spouses().size() == 1 ? FTPcRel::kNatural : FTPcRel::kStep;
        for (FTPerson* child : children)
            spouse->attachChild(
                child, type == FTPcRel::kNatural ? NaturalParentLimit::naturalOrStep(child, spouse) : type, false, nullptr);
        // One dialog on the first child stands for all of them; the early return above ensures
        // that there is a first.
        children.first()->invokeAddParentDialog(spouse, type, this);
        familyDialog(this, spouse, later);
        return spouse;
    });
}

// ---- The dialogs -------------------------------------------------------------------------------------------------

void FTPerson::invokeAddChildDialog()
{
    // Guarded on its own, so an exception from the dialog is reported under this name and the
    // create method that called it still returns its new person.
    guarded(__LINE__, "invokeAddChildDialog", [this] {
        if (RelativeDialogs* dialogs = RelativeDialogs::current())
            dialogs->addChild(this);
    });
}

// This person is the child; `spouse` is the partner the new parent was paired with, or null when
// there is none.
void FTPerson::invokeAddParentDialog(FTPerson* parent, int pcRelType, FTPerson* spouse)
{
    guarded(__LINE__, "invokeAddParentDialog", [&] {
        if (RelativeDialogs* dialogs = RelativeDialogs::current())
            dialogs->addParent(this, parent, pcRelType, spouse);
    });
}

void FTPerson::invokeAttachExistingPersonAsChildDialog()
{
    guarded(__LINE__, "invokeAttachExistingPersonAsChildDialog", [this] {
        if (RelativeDialogs* dialogs = RelativeDialogs::current())
            dialogs->attachExistingPersonAsChild(this);
    });
}

void FTPerson::invokeAttachExistingPersonAsParentDialog()
{
    guarded(__LINE__, "invokeAttachExistingPersonAsParentDialog", [this] {
        if (RelativeDialogs* dialogs = RelativeDialogs::current())
            dialogs->attachExistingPersonAsParent(this);
    });
}

void FTPerson::invokeAttachExistingPersonAsSpouseDialog(bool sameSex)
{
    guarded(__LINE__, "invokeAttachExistingPersonAsSpouseDialog", [this, sameSex] {
        if (RelativeDialogs* dialogs = RelativeDialogs::current())
            dialogs->attachExistingPersonAsSpouse(this, sameSex);
    });
}

void FTPerson::invokeFamilyDialogForSpouse(FTPerson* spouse)
{
    guarded(__LINE__, "invokeFamilyDialogForSpouse", [&] {
        if (RelativeDialogs* dialogs = RelativeDialogs::current())
            dialogs->family(this, spouse);
        // Posted even when there are no dialogs, but not when family() throws, as the exception
        // leaves the body first.
        NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, moc());
    });
}
