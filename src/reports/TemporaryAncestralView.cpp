#include "reports/TemporaryAncestralView.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "platform/Localizer.h"
#include "platform/store/UndoStep.h"

TemporaryAncestralView::TemporaryAncestralView(FTMoc* moc, FTPerson* root)
    : m_moc(moc)
{
    if (!moc || !root)
        return;
    m_view = root->ancestralView();
    if (m_view)
        return;
    // Neither the making nor the deleting of the view is the user's change, and neither may be undone.
    const UndoStep::Unrecorded unrecorded(moc);
    // Inserted directly rather than with FTProjectView::initInMoc, which names an undo action.
    m_view = moc->insertObject<FTProjectView>();
    m_view->setRootPersonInAncestralView(root);
    m_view->setName(LocalizedString(QStringLiteral("PersonsAncestors")).arg(root->name()));
    m_view->clearAncestorsSet();
    m_made = true;
}

TemporaryAncestralView::~TemporaryAncestralView()
{
    if (!m_made || !m_view)
        return;
    const UndoStep::Unrecorded unrecorded(m_moc);
    m_view->setRootPersonInAncestralView(nullptr);
    m_moc->deleteObject(m_view);
}
