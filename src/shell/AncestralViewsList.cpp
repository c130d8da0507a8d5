/*
 * Keeps a list of project views and one selected row in step with a database. findView() fills the
 * list, and the other methods edit it or the selection and then call notify(), so the owner
 * redraws from one callback. The view pointers belong to the database, not to this list, which is
 * why they are dropped when the database changes and when a person's deletion is announced. The
 * selection is stored as an index, so it has to be worked out again whenever rows move. Making a
 * view current goes through the database's FTModelDefaults.
 */
#include "shell/AncestralViewsList.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "model/FTMocUndoManager.h"
#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/TextMatch.h"

#include "shell/Alerts.h"

#include <algorithm>

AncestralViewsList::AncestralViewsList(FTMoc* moc)
    : m_moc(moc)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // No sender is named here, so the handlers themselves turn away notifications from other
    // databases. The closing `this` is the tag by which the destructor removes both observers,
    // whose lambdas hold this object.
    center.addObserver(QStringLiteral("PersonToBeDeleted"), nullptr,
                       [this](const Notification& n) { personToBeDeleted(n); }, this);
    center.addObserver(QStringLiteral("RefreshAllViews"), nullptr,
                       [this](const Notification& n) { refreshAllViews(n); }, this);
}

AncestralViewsList::~AncestralViewsList()
{
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void AncestralViewsList::setMoc(FTMoc* moc)
{
    // Setting the same database again keeps the list, the search and the selection, and does not
    // run `changed`.
    if (moc == m_moc)
        return;
    m_moc = moc;
    m_views.clear();
    m_selectedRow = -1;
    m_searchText.clear();
    notify();
}

FTProjectView* AncestralViewsList::selectedView() const
{
    // Yields null for a row outside the list and also for a view already deleted but still listed,
    // so callers need only the one null check.
    FTProjectView* view = m_selectedRow >= 0 && m_selectedRow < m_views.size() ? m_views[m_selectedRow] : nullptr;
    return view && !view->isDeleted() ? view : nullptr;
}

void AncestralViewsList::findView(const QString& text)
{
    m_searchText = text;
    m_views.clear();
    m_selectedRow = -1;
    if (m_moc) {
        if (text.isEmpty()) {
            // In the order the search lists them: as names are sorted everywhere.
            m_views = m_moc->fetch<FTProjectView>();
            TextMatch::sortByName(m_views, [](const FTProjectView* v) { return v->name(); });
            // indexOf() answers -1 for a view that is not listed, which is also the value for no
            // selection.
            if (FTProjectView* current = m_moc->projectView())
                m_selectedRow = int(m_views.indexOf(current));
        } else {
            // The cast relies on the search being limited to this one entity name.
            for (ManagedObject* found : m_moc->findObjectName(text, QString::fromLatin1(FTProjectView::kEntityName)))
                m_views << static_cast<FTProjectView*>(found);
        }
        m_views.removeIf([](const FTProjectView* view) { return view->isDeleted(); });
    }
    notify();
}

FTProjectView* AncestralViewsList::createAncestralViewForFocalPerson(
    const std::function<QString(const FTPerson&)>& viewName)
{
    if (!m_moc)
        return nullptr;
    FTPerson* focal = m_moc->focalPerson();
    if (!focal)
        return nullptr;
    FTProjectView* view = focal->ancestralView();
    // A view the person already has is used again, so a repeated call renames and refreshes it
    // instead of making a second one.
    if (!view) {
        view = FTProjectView::initInMoc(m_moc);
        view->setRootPersonInAncestralView(focal);
    }
    // The apostrophe is part of the pattern while the suffix and the noun are localised: Victoria,
    // s and Ancestors give "Victoria's Ancestors". A single arg() call keeps a % sequence in a
    // name from being replaced.
    view->setName(viewName ? viewName(*focal)
                           : QStringLiteral("%1'%2 %3")
                                 .arg(focal->name(), LocalizedString(QStringLiteral("possessiveSuffix")),
                                      LocalizedString(QStringLiteral("ancestors"))));
    view->clearAncestorsSet();
    // Made current before findView(), which selects the row of the current view. As findView()
    // notifies too, `changed` runs twice in this method, the second time with the new view's row
    // set.
    m_moc->modelDefaults()->setCurrentView(view);
    findView({});
    m_selectedRow = int(m_views.indexOf(view));
    notify();
    return view;
}

void AncestralViewsList::deleteView()
{
    FTProjectView* view = selectedView();
    if (!view || !m_moc) {
        DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("SelectAncestralView")));
        return;
    }
    FTModelDefaults* defaults = m_moc->modelDefaults();
    // Another view that is current stays current.
    if (defaults->currentView() == view)
        defaults->setCurrentView(nullptr);
    view->clearAncestorsSet();
    if (FTMocUndoManager* undo = m_moc->undoManager())
        undo->setActionName(LocalizedString(QStringLiteral("DeleteView")));
    m_moc->deleteObject(view);
    // Only the pointer is compared here, so the object is not read after its deletion.
    m_views.removeAll(view);
    m_selectedRow = -1;
    notify();
}

void AncestralViewsList::selectRow(int row)
{
    // Out of range means no selection: with 3 views, row 3 becomes -1, selectedView() is null and
    // only the notification is left to do.
    m_selectedRow = row >= 0 && row < m_views.size() ? row : -1;
    FTProjectView* view = selectedView();
    if (view && m_moc && view != m_moc->projectView()) {
        view->clearAncestorsSet();
        m_moc->modelDefaults()->setCurrentView(view);
        FTPerson* root = view->rootPersonInAncestralView();
        // Asked after the view has become current, so answering No leaves the new view in place
        // and the focal person as before. A view without a root person asks nothing.
        if (root && root != m_moc->focalPerson()
            && Alerts::displayYesNoQuery(
                QStringLiteral("%1 %2 %3")
                    .arg(LocalizedString(QStringLiteral("Promote")), BidiText::shownNameOf(root),
                        LocalizedString(QStringLiteral("toBeFocal"))),
                LocalizedString(QStringLiteral("Yes")), LocalizedString(QStringLiteral("No"))))
            m_moc->setFocalPerson(root);
    }
    notify();
}

void AncestralViewsList::setSelectedRow(int row)
{
    m_selectedRow = row >= 0 && row < m_views.size() ? row : -1;
    notify();
}

void AncestralViewsList::personToBeDeleted(const Notification& n)
{
    if (!m_moc || !n.object || (n.context && n.context != m_moc))
        return;
    // The database and the entity are checked before the cast to FTPerson below, since the
    // notification can carry an object of another kind.
    const auto* object = static_cast<const ManagedObject*>(n.object);
    if (object->context() != m_moc || !object->isKindOfEntity(QString::fromLatin1(FTPerson::kEntityName)))
        return;
    FTProjectView* view = static_cast<const FTPerson*>(object)->ancestralView();
    const qsizetype row = view ? m_views.indexOf(view) : -1;
    if (row < 0)
        return;
    // Remembered as a pointer before the removal shifts the rows: with row 3 selected and row 1
    // removed, the same view is found again at row 2. If the removed view was the selected one,
    // the selection becomes -1.
    FTProjectView* selected = selectedView();
    m_views.removeAt(row);
    m_selectedRow = selected && selected != view ? int(m_views.indexOf(selected)) : -1;
    notify();
}

void AncestralViewsList::refreshAllViews(const Notification& n)
{
    // A notification without a context counts as meant for this database too.
    if (!m_moc || (n.context && n.context != m_moc))
        return;
    findView({});
}

void AncestralViewsList::notify()
{
    // The callback is optional; an empty std::function must not be called.
    if (changed)
        changed();
}
