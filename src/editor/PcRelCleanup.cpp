/*
 * Notes which links a dialog turned to "Not Related" and deletes them on closing, or deletes the
 * unwanted ones of a given list. setStringPcRelType() records a key, which deleteChosenLinks()
 * later looks up again, checking the type once more. Both deletion methods go through
 * deleteLink(), which opens the undo step at the first deletion and may show a message before the
 * link goes.
 */
#include "editor/PcRelCleanup.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/AlertStyle.h"
#include "platform/store/UndoStep.h"

namespace {
bool isUnwanted(const FTPcRel* link)
{
    const int type = link->intPcRelType();
    return type == FTPcRel::kUnknown || type == FTPcRel::kNotRelated;
}

QString quoted(const FTPerson* p)
{
    return QLatin1Char('"') + BidiText::shownNameOf(p) + QLatin1Char('"');
}
}

void PcRelCleanup::setStringPcRelType(FTPcRel* link, const QString& word)
{
    if (!link || link->isDeleted())
        return;
    // The type is read before and after the write because the setter may refuse the word. A link
    // that was "Not Related" already is not noted, so picking that word for it again does not get
    // it deleted.
    const int before = link->intPcRelType();
    link->setStringPcRelType(word);
    if (before == FTPcRel::kNotRelated || link->intPcRelType() != FTPcRel::kNotRelated)
        return;
    const std::pair<ObjectContext*, qint64> key { link->context(), link->primaryKey() };
    if (!m_setNotRelated.contains(key))
        m_setNotRelated << key;
}

int PcRelCleanup::deleteChosenLinks()
{
    int deleted = 0;
    std::optional<UndoStep> step;
    for (const auto& [context, key] : std::as_const(m_setNotRelated)) {
        auto* link = static_cast<FTPcRel*>(context->objectWithPrimaryKey(QString::fromLatin1(FTPcRel::kEntityName), key));
        // A link noted earlier but since given another type, say natural, is kept.
        if (link && link->intPcRelType() == FTPcRel::kNotRelated) {
            deleteLink(link, step);
            ++deleted;
        }
    }
    m_setNotRelated.clear();
    return deleted;
}

int PcRelCleanup::deleteUnwantedLinks(const QList<FTPcRel*>& links)
{
    int deleted = 0;
    std::optional<UndoStep> step;
    for (FTPcRel* link : links) {
        if (link && !link->isDeleted() && isUnwanted(link)) {
            deleteLink(link, step);
            ++deleted;
        }
    }
    return deleted;
}

// The deletions of one closing are one undo step, whatever message about the diagram comes between them.
void PcRelCleanup::deleteLink(FTPcRel* link, std::optional<UndoStep>& step)
{
    // The caller owns the step, so it spans the whole loop, and none is opened when nothing is
    // deleted.
    if (!step)
        step.emplace(link->context(), LocalizedString("DeletePCRel"));
    FTMoc* moc = link->moc();
    FTPerson* parent = link->parent();
    FTPerson* child = link->child();
    FTPerson* focal = moc && m_message != NoMessage ? moc->focalPerson() : nullptr;
    if (focal && m_message == ParentIsFocalPerson && parent == focal)
        DisplayAlert(AlertStyle::Informational,
            quoted(child) + QLatin1Char('\n') + LocalizedString("personNotDisplayed") + QLatin1Char('\n')
                + quoted(parent));
    else if (focal && m_message == ChildIsFocalPerson && child == focal)
        DisplayAlert(AlertStyle::Informational,
            quoted(parent) + QLatin1Char('\n') + LocalizedString("personNotDisplayed") + QLatin1Char('\n')
                + quoted(child));
    link->context()->deleteObject(link);
}
