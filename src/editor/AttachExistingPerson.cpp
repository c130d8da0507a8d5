#include "editor/AttachExistingPerson.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/NaturalParentLimit.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/store/UndoStep.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString quoted(const FTPerson* p)
{
    return QLatin1Char('"') + BidiText::shownNameOf(p) + QLatin1Char('"');
}

// "Could not attach <child> as a child of <parent>.\n\nReason: <reason>".
void reportRefusal(const FTPerson* child, const FTPerson* parent, const QString& reason)
{
    DisplayAlert(AlertStyle::Warning,
        QStringLiteral("%1 %2 %3 %4.\n\n%5: %6")
            .arg(L("AttachChild1"), BidiText::shownNameOf(child), L("AttachChild2"), BidiText::shownNameOf(parent),
                L("Reason"), reason));
}

void refreshAllViews(FTPerson* person)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, person->moc());
}
}

int AttachExistingPerson::childLinkType(const FTPerson* parent, const FTPerson* candidate, QString* warning)
{
    if (!parent || !candidate)
        return FTPcRel::kNatural;
    const NaturalParentLimit::Refusal refusal = NaturalParentLimit::refusal(candidate, parent);
    if (refusal == NaturalParentLimit::None)
        return FTPcRel::kNatural;
    if (warning) {
        QString has = L("cannotThirdParent");
        if (refusal != NaturalParentLimit::ThirdParent) {
            const bool father = refusal == NaturalParentLimit::SecondFather;
            has = L("hasNatural") + QLatin1Char(' ') + L(father ? "father" : "mother") + QStringLiteral(", ")
                + quoted(father ? candidate->naturalFather() : candidate->naturalMother());
        }
        *warning = QStringLiteral("\n\n") + L("WARNING") + QStringLiteral(":\n") + quoted(candidate) + QLatin1Char(' ')
            + has;
    }
    return FTPcRel::kStep;
}

int AttachExistingPerson::spouseLinkType(const FTPerson* spouse, const FTPerson* child)
{
    if (!spouse || !child)
        return FTPcRel::kStep;
    // A spouse of unknown sex is taken for no natural parent of the other's child.
    if (!spouse->isMale() && !spouse->isFemale())
        return FTPcRel::kStep;
    return NaturalParentLimit::naturalOrStep(child, spouse);
}

bool AttachExistingPerson::attachChild(FTPerson* parent, FTPerson* candidate)
{
    if (!parent || !candidate)
        return false;
    QString warning;
    const int type = childLinkType(parent, candidate, &warning);
    if (type == FTPcRel::kStep && Prompts::current().choose(warning, {}, { L("Continue"), L("Cancel") }) != 0)
        return false;
    QString reason;
    {
        // The child's links to the parent and to each spouse are one undo step, whatever refusals are told between
        // them: one Undo takes the child off the whole family, never off some of it.
        const UndoStep step(parent->moc(), QString());
        if (!parent->attachChild(candidate, type, true, &reason)) {
            reportRefusal(candidate, parent, reason);
            return false;
        }
        // The spouses in turn, so that a natural link just made to one of them counts for the next.
        for (FTPerson* spouse : parent->spouses()) {
            reason.clear();
            if (!spouse->attachChild(candidate, spouseLinkType(spouse, candidate), true, &reason))
                reportRefusal(candidate, spouse, reason);
        }
    }
    candidate->invokeAddChildDialog();
    refreshAllViews(parent);
    return true;
}

int AttachExistingPerson::parentLinkType(const FTPerson* candidate, const FTPerson* child)
{
    if (!candidate || !child)
        return FTPcRel::kStep;
    // A candidate of unknown sex is made a step parent, as it always was; a man or a woman a natural parent while
    // the child has room for one.
    if (!candidate->isMale() && !candidate->isFemale())
        return FTPcRel::kStep;
    return NaturalParentLimit::naturalOrStep(child, candidate);
}

void AttachExistingPerson::attachParent(FTPerson* candidate, FTPerson* child)
{
    if (!candidate || !child)
        return;
    candidate->attachChild(child, parentLinkType(candidate, child), true, nullptr);
    refreshAllViews(child);
}

void AttachExistingPerson::attachSpouse(FTPerson* person, FTPerson* candidate)
{
    if (!person || !candidate)
        return;
    person->addSpouseRel(candidate);
    DisplayAlert(AlertStyle::Informational, L("AttSpouseInfo"));
    refreshAllViews(person);
}
