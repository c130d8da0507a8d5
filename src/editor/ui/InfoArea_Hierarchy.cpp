/*
 * Shows one person's ancestors or descendants as an outline and carries out the commands of its
 * buttons and row menu. Setting a person or project view stores it, and refreshDisplay() then
 * hands both to the tree model and opens the first levels. An edit still open in the outline
 * governs the rest: commands that act on the tree or its people first try to close it and give up
 * if it is refused, and a rebuild waits until it has ended. Button commands work on the outline's
 * selected row, while the row menu keeps hold of its own row.
 */
#include "editor/ui/InfoArea_Hierarchy.h"

#include "editor/FamilyChildren.h"
#include "editor/HierarchyOutlineRules.h"
#include "editor/RelativesPageRows.h"
#include "editor/ui/EditorHooks.h"
#include "editor/ui/HierarchyTreeModel.h"
#include "editor/ui/InfoArea_Hierarchy_OutlineView.h"
#include "editor/ui/InfoArea_Relatives_TableView.h"
#include "editor/ui/SelectSpouseController.h"

#include "diagrams/DiagramHooks.h"

#include "shell/ui/SetFontSize.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/Hierarchy.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using Rules = HierarchyOutlineRules;

InfoArea_Hierarchy::InfoArea_Hierarchy(bool ancestors, QWidget* parent)
    : EditorPage(parent)
    , m_ancestors(ancestors)
{
    // Made without a parent; adding it to the page's layout below gives it one, and with it an
    // owner.
    m_olv = new InfoArea_Hierarchy_OutlineView;
    m_model = new HierarchyTreeModel(this);
    m_olv->setModel(m_model);
    // Not while the edit's own closing is under way: the tree goes with the rebuild.
    connect(m_olv, &InfoArea_Hierarchy_OutlineView::editingEnded, this, [this] {
        // Set when a refresh found an edit it could not close. refreshDisplay() works the flag out
        // again, so an edit that ends with no refresh waiting costs no rebuild.
        if (m_refreshWhenEditEnds)
            refreshDisplay();
    }, Qt::QueuedConnection);
    // The clicked index is dropped: both actions read the outline's selected row instead.
    connect(m_olv, &InfoArea_Hierarchy_OutlineView::buttonClicked, this, [this](const QModelIndex&, int column) {
        if (column == HierarchyTreeModel::DetailsButton)
            personsDetails();
        else
            personsFamily();
    });
    connect(m_olv, &InfoArea_Hierarchy_OutlineView::contextMenuRequested, this,
            [this](const QModelIndex& index, const QPoint& at) {
                if (QMenu* menu = createContextMenu(index)) {
                    // popup() returns at once, so the menu must outlive this call. Deleting itself
                    // on close keeps used menus from piling up under the page, which is their
                    // parent.
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    menu->popup(at);
                }
            });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 3, 0, 0);
    // The inner connection copies the action pointer, since this helper's parameters are gone by
    // the time a button is clicked. Tab focus alone means a mouse click does not move the keyboard
    // focus to the button, and without auto-default Return in a dialog does not press it.
    const auto button = [this, buttons](const char* name, const char* icon, const char* key, void (InfoArea_Hierarchy::*action)()) {
        auto* b = new QPushButton(themeIcon(QString::fromLatin1(icon)), LocalizedString(key));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        buttons->addWidget(b);
    };
    button("expandAll", "list-add", "HierarchyExpandButton", &InfoArea_Hierarchy::expandAllSelected);
    button("collapseAll", "list-remove", "HierarchyCollapseButton", &InfoArea_Hierarchy::collapseAllSelected);
    buttons->addStretch();
    button("printReport", "document-print", "HierarchyReportButton", &InfoArea_Hierarchy::printReport);
    button("printDiagram", "view-list-tree", "HierarchyDiagramButton", &InfoArea_Hierarchy::printDiagram);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_olv, 1);
    layout->addLayout(buttons);
    // Both calls use the outline and the model, so they come after those are made.
    setFontSize(m_fontSize);
    setColumnHeadings();
}

InfoArea_Hierarchy::~InfoArea_Hierarchy()
{
    FTLog(QStringLiteral("dealloc InfoArea_Hierarchy"));
}

void InfoArea_Hierarchy::setSelectedPerson(FTPerson* person)
{
    // An open edit belongs to the former person's tree, so it is dropped before the person
    // changes. Setting the same person again leaves the edit alone.
    if (person != m_person)
        m_olv->abandonEditing();
    m_person = person;
    m_moc = person ? person->moc() : nullptr;
    m_olv->setMoc(m_moc);
    // Clearing the person rebuilds at once, so the outline lets go of the old tree. For a new
    // person the old rows stay until refreshDisplay() is called.
    if (!person) {
        m_projectView = nullptr;
        refreshDisplay();
    }
}

void InfoArea_Hierarchy::setProjectView(FTProjectView* view)
{
    // Reaches the model with the next refreshDisplay().
    m_projectView = view;
}

void InfoArea_Hierarchy::refreshDisplay()
{
    // What was typed reaches its person before the tree goes. An edit refused stays open with what was typed (and
    // is not told again): the tree is rebuilt once it has ended.
    m_refreshWhenEditEnds = m_olv->isEditRefused() || !m_olv->endEditing();
    if (m_refreshWhenEditEnds)
        return;
    m_model->setProjectView(m_projectView);
    // A person already marked deleted is shown as no person at all, which leaves the tree without
    // a root.
    m_model->setPerson(m_person && !m_person->isDeleted() ? m_person : nullptr, m_ancestors, Rules::kOpenLevels);
    m_olv->expandToLevel(Rules::kOpenLevels);
    setColumnHeadings();
}

void InfoArea_Hierarchy::setColumnHeadings()
{
    m_model->setNameHeading(Rules::heading(m_ancestors, m_person));
    // A reader is told whose ancestors or descendants the outline holds, as its heading tells the eye.
    m_olv->setAccessibleName(Rules::heading(m_ancestors, m_person));
}

void InfoArea_Hierarchy::setFontSize(long size)
{
    // A size of zero or less is ignored and the last one stays in force.
    if (size <= 0)
        return;
    m_fontSize = size;
    QFont font = m_olv->font();
    font.setPointSize(desktopPointSize(int(size)));
    m_olv->setFont(font);
    m_olv->setColumnWidths();
    m_olv->viewport()->update();
}

void InfoArea_Hierarchy::freeMemory()
{
    // Clearing the person also clears the database and project view and rebuilds the outline
    // empty.
    setSelectedPerson(nullptr);
}

void InfoArea_Hierarchy::personToBeDeleted(const Notification& n)
{
    // Deletions in another database do not concern this page, nor does any while it has no person.
    if (!m_moc || n.context != m_moc)
        return;
    if (n.object == m_person) {
        // This has already rebuilt the outline, so nothing is left to do for the page's own
        // person.
        setSelectedPerson(nullptr);
        return;
    }
    // The person may stand anywhere in the tree: nothing may reach it once it is gone.
    if (m_model->rowCount() > 0) {
        // Dropped rather than ended: refreshDisplay() would otherwise try to store the typed text,
        // and a refusal would put off the rebuild.
        m_olv->abandonEditing();
        refreshDisplay();
    }
}

bool InfoArea_Hierarchy::endEditing()
{
    return m_olv->endEditing();
}

FTPerson* InfoArea_Hierarchy::selectedRowPerson() const
{
    return m_model->person(m_olv->selectedIndex());
}

void InfoArea_Hierarchy::expandAll(const QModelIndex& index)
{
    // The edit is closed before the node is looked up. An index that has no node, such as that of
    // a row since removed, does nothing.
    if (!m_olv->endEditing() || !m_model->node(index))
        return;
    m_olv->expandBranch(index, Rules::kExpandAllGenerations);
}

void InfoArea_Hierarchy::collapseAll(const QModelIndex& index)
{
    if (!m_olv->endEditing() || !m_model->node(index))
        return;
    m_olv->collapseBranch(index);
}

void InfoArea_Hierarchy::expandAllSelected()
{
    // The warning belongs to the buttons, which can be pressed with no row selected; the row menu
    // calls expandAll() directly with its own row.
    const QModelIndex index = m_olv->selectedIndex();
    if (!index.isValid()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("PleaseSelectRow"));
        return;
    }
    expandAll(index);
}

void InfoArea_Hierarchy::collapseAllSelected()
{
    const QModelIndex index = m_olv->selectedIndex();
    if (!index.isValid()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("PleaseSelectRow"));
        return;
    }
    collapseAll(index);
}

void InfoArea_Hierarchy::personsDetails()
{
    if (!m_olv->endEditing())
        return;
    if (FTPerson* person = selectedRowPerson()) {
        person->invokeAddChildDialog();
        // The details may have changed what the row shows. A repaint is enough here, and it keeps
        // the open branches as they are.
        m_olv->viewport()->update();
    }
}

void InfoArea_Hierarchy::personsFamily()
{
    if (!m_olv->endEditing())
        return;
    // The function passed in lets the user pick a spouse when one has to be chosen. The dialog
    // lives on the stack, so its answer is read before it goes.
    FamilyChildren::displayChildsFamily(selectedRowPerson(), [](FTPerson* p) {
        SelectSpouseController dialog(p);
        dialog.run();
        return dialog.spouse();
    });
}

void InfoArea_Hierarchy::printReport()
{
    if (!m_olv->endEditing() || !m_moc)
        return;
    // Saved first, so the report starts from a database that holds the edit just closed. The last
    // argument below is 0 for ancestors and 1 for descendants; the report is given the whole
    // database, not the selected row.
    m_moc->saveMoc();
    EditorHooks::run(EditorHooks::shared().narrativeReportSheet, "NarrativeReportWindow", window(), m_moc, m_ancestors ? 0 : 1);
}

void InfoArea_Hierarchy::printDiagram()
{
    if (!m_olv->endEditing())
        return;
    FTPerson* person = selectedRowPerson();
    // With no row selected the diagram starts from the page's own person, so this button needs no
    // warning.
    if (!person)
        person = m_person;
    if (!person)
        return;
    // The diagrams' own entry serves when the editor was given none.
    if (!EditorHooks::shared().hierarchyWindow && DiagramHooks::shared().hierarchyDiagram)
        DiagramHooks::shared().hierarchyDiagram(person, m_ancestors);
    else
        EditorHooks::run(EditorHooks::shared().hierarchyWindow, "HierarchyDiagramWindow", person, m_ancestors);
}

QMenu* InfoArea_Hierarchy::createContextMenu(const QModelIndex& index)
{
    FTPerson* person = m_model->person(index);
    Hierarchy* node = m_model->node(index);
    // A row without a person or node gets no menu, and the caller has to check for null.
    if (!person || !node)
        return nullptr;
    // Makes the menu's row the current one, so the outline shows which row the commands will act
    // on.
    m_olv->setCurrentIndex(index.siblingAtColumn(0));
    auto* menu = new QMenu(this);
    // The actions fire later, when the tree may have been rebuilt. A persistent index follows its
    // row or turns invalid, whereas a plain index or the person pointer could be stale; the person
    // to promote is therefore looked up again at that moment.
    const QPersistentModelIndex at(index.siblingAtColumn(0));
    QAction* promote = menu->addAction(themeIcon(QStringLiteral("go-home")), RelativesPageRows::promoteMenuTitle(person));
    promote->setObjectName(QStringLiteral("promoteToFocalPerson"));
    connect(promote, &QAction::triggered, this, [this, at] {
        InfoArea_Relatives_TableView::promoteToFocalPerson(m_model->person(at));
    });
    QAction* expand = menu->addAction(themeIcon(QStringLiteral("list-add")), Rules::expandAllTitle(m_ancestors, person));
    expand->setObjectName(QStringLiteral("expandAll"));
    connect(expand, &QAction::triggered, this, [this, at] { expandAll(at); });
    QAction* collapse
        = menu->addAction(themeIcon(QStringLiteral("list-remove")), Rules::collapseAllTitle(m_ancestors, person));
    collapse->setObjectName(QStringLiteral("collapseAll"));
    connect(collapse, &QAction::triggered, this, [this, at] { collapseAll(at); });
    // The page is the menu's parent, so a menu its caller does not delete lasts as long as the
    // page.
    return menu;
}
