/*
 * Shows the citations as single-selection rows and turns a right press or Control-click into a
 * menu that can change the focal person. The press goes through rightMouseDown, which selects the
 * row and runs the menu built by popupMenuFor; picking its item ends in promoteToFocalPerson. The
 * delegate supplies the citation rows, the database and the sorting indicator and is used without
 * a null check, so it must outlive the view.
 */
#include "sources/ui/WhereUsedTableView.h"

#include "sources/WhereUsedModel.h"
#include "sources/ui/SourcesAddModDel.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>

#include <memory>

WhereUsedTableView::WhereUsedTableView(SourcesAddModDel* delegate, QWidget* parent)
    : QTableView(parent)
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("whereUsedTable"));
    setAccessibleName(LocalizedString(QStringLiteral("WhereUsedTitle")));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 puts the sort arrow on no column at first.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void WhereUsedTableView::mousePressEvent(QMouseEvent* event)
{
    const bool controlClick = event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
    if (event->button() == Qt::RightButton || controlClick) {
        // These presses are kept from QTableView, whose own Control-click handling would toggle
        // the row's selection.
        rightMouseDown(event->position().toPoint(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void WhereUsedTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // The press has shown the menu already; a keyboard's menu key has no row under it.
    event->accept();
}

FTSourceRel* WhereUsedTableView::rightMouseDown(const QPoint& pos, const QPoint& globalPos)
{
    const int row = rowAt(pos.y());
    if (row < 0)
        return nullptr;
    m_delegate->endEditing();
    const WhereUsedModel* rows = m_delegate->sourceRelsArrayController();
    // The row was found before editing ended, so it is checked against the row count as it stands
    // now.
    if (row >= rows->rowCount())
        return nullptr;
    // The index belongs to the delegate's model, so the view has to be showing that same model for
    // the selection to take.
    selectionModel()->select(rows->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FTSourceRel* citation = rows->citationAt(row);
    if (citation) {
        // exec returns once the menu has closed, and the menu is then deleted here; otherwise each
        // click would leave one more child on the view.
        std::unique_ptr<QMenu> menu(popupMenuFor(citation, this));
        if (menu)
            menu->exec(globalPos);
    }
    return citation;
}

// Without a parent the caller owns the menu. Callers must expect null, which also comes back for a
// null citation.
QMenu* WhereUsedTableView::popupMenuFor(FTSourceRel* citation, QWidget* parent)
{
    FTPerson* person = citation ? citation->person() : nullptr;
    if (!person)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("whereUsedMenu"));
    QFont font = menu->font();
    font.setPointSize(13);
    menu->setFont(font);
    // The owner of a citation that names a person is that person; the name kept to itself in the sentence.
    const QString name = BidiText::shownName(
        citation->owner() ? citation->owner()->valueForKey(QStringLiteral("name")).toString() : person->name());
    QAction* promote = menu->addAction(
        QStringLiteral("%1 %2 %3")
            .arg(LocalizedString(QStringLiteral("Promote")), name, LocalizedString(QStringLiteral("toBeFocal"))));
    promote->setObjectName(QStringLiteral("promoteToFocalPerson"));
    connect(promote, &QAction::triggered, this, [this, person] { promoteToFocalPerson(person); });
    return menu;
}

void WhereUsedTableView::promoteToFocalPerson(FTPerson* person)
{
    // Tested when the item is picked, not when the menu is built, as the person may have been
    // deleted in between.
    if (person && !person->isDeleted())
        m_delegate->moc()->setFocalPerson(person);
}

void WhereUsedTableView::paintEvent(QPaintEvent* event)
{
    // Every paint hides the indicator again, so it has to be shown anew for each sort; the
    // delegate may have none.
    if (QProgressBar* indicator = m_delegate->sortProgressIndicator())
        indicator->hide();
    QTableView::paintEvent(event);
}
