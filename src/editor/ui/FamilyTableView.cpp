/*
 * Runs the editing of a table whose cells open on one click or key, with further rules when the
 * model is a FamilyChildrenModel. A key or click first ends the open edit, and only then opens the
 * next cell, since ending may be refused or may add a row. The child made from the new-child row
 * is remembered in m_newChildSex until the key, the click or a queued call uses it to open the
 * gender cell. Row heights are stored in the rows' ChildInfo first and then applied to the view.
 */
#include "editor/ui/FamilyTableView.h"

#include "editor/FamilyChildren.h"
#include "editor/PersonFields.h"
#include "editor/ui/FamilyChildrenModel.h"
#include "editor/ui/LineEditDateField.h"
#include "editor/ui/PlaceField.h"

#include "model/BidiText.h"
#include "shell/FieldValidation.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/PersonSummary.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

#include <utility>

using Layout = FamilyChildrenLayout;
using Keys = FamilyTableKeys;

namespace {
// Shows what a check made of the text in the editor and says why it refused or changed it.
bool report(QWidget* editor, const FieldValidation& v)
{
    // Written back even when the check refuses, so the editor holds the check's text, not the
    // typed one, when the reason is given.
    EditorTableView::setEditorText(editor, v.text);
    // Callers in shouldEndChildEditing return this as the answer to whether the edit may end.
    return v.report();
}
}

FamilyTableView::FamilyTableView(QWidget* parent)
    : EditorTableView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* columns = horizontalHeader();
    columns->setStretchLastSection(false);
    // With no minimum, here and for the rows below, a section can be as small as the layout asks;
    // Qt would otherwise take a smallest size from the style.
    columns->setMinimumSectionSize(0);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    // Over a model that is not the children's, this check answers true at once, so the edit may
    // end with its text unchecked.
    shouldEndEditing = [this](const QModelIndex& index, QWidget* editor) { return shouldEndChildEditing(index, editor); };
}

FamilyChildrenModel* FamilyTableView::childrenModel() const
{
    return qobject_cast<FamilyChildrenModel*>(model());
}

void FamilyTableView::setModel(QAbstractItemModel* model)
{
    // childrenModel() reads the current model, so the old one has to be disconnected before the
    // base class replaces it. Otherwise an old model could still set m_newChildSex, and setting
    // the same model twice would connect it twice.
    if (FamilyChildrenModel* before = childrenModel())
        disconnect(before, &FamilyChildrenModel::childTyped, this, nullptr);
    EditorTableView::setModel(model);
    // The index is kept as a persistent one: it follows the child's row when rows are inserted or
    // removed, and turns invalid when the model is reset, which goToNewChildSex tests.
    if (FamilyChildrenModel* children = childrenModel())
        connect(children, &FamilyChildrenModel::childTyped, this,
            [this, children](int row) { m_newChildSex = children->index(row, columnOf(QStringLiteral("gender"))); });
}

bool FamilyTableView::goToNewChildSex()
{
    // Taken and cleared in one step, so the first to ask uses it. When a key or a click in the
    // table ends the name, its own call comes before the one queued by editingDidEnd, which then
    // finds an invalid index and does nothing.
    const QPersistentModelIndex sex = std::exchange(m_newChildSex, QPersistentModelIndex());
    // Gone with the rows made again (another person shown), with the window closed, or behind a window the click
    // opened.
    if (!sex.isValid() || !isVisible() || !window()->isActiveWindow())
        return false;
    // The row for the next child's name in sight too, where the table has room for both.
    if (model() && model()->rowCount() > 0)
        scrollTo(model()->index(model()->rowCount() - 1, sex.column()));
    return editColumn(sex.column(), sex.row());
}

void FamilyTableView::setMultiLineNotes(bool on)
{
    // Set before the heights are worked out, because applyRowHeight passes it to the layout.
    m_multiLineNotes = on;
    setHorizontalGridLines(on);
    calculateRowHeightForAllRows();
    viewport()->update();
}

QString FamilyTableView::columnIdentifier(int column) const
{
    return model() ? model()->headerData(column, Qt::Horizontal, Qt::UserRole).toString() : QString();
}

int FamilyTableView::columnOf(const QString& identifier) const
{
    for (int c = 0; model() && c < model()->columnCount(); ++c)
        if (columnIdentifier(c) == identifier)
            return c;
    // Passed to editColumn, -1 still ends the open edit and selects the row, but gives an invalid
    // index and so returns false.
    return -1;
}

int FamilyTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    // selectedRows() lists only rows selected across all their columns; a row with a single
    // selected cell does not count.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool FamilyTableView::editColumn(int column, int row)
{
    if (!model())
        return false;
    // The cell is already open. Going on would end its edit first and lose the caret's place and
    // the selection.
    if (currentEditor() && editingIndex() == model()->index(row, column))
        return true;
    // Ended first: a new child typed into the last row takes that row, and the cell asked for is then its own.
    if (!endEditing())
        return false;
    // Tested against the count after the edit has ended, as a new child's name may have added a
    // row: row 3 does not exist among 3 rows but does among 4.
    if (row < 0 || row >= model()->rowCount())
        return false;
    // Done before the cell is known to be editable, so a false result from here on can still have
    // moved the selection.
    selectRow(row);
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    scrollTo(index);
    if (!editCell(index))
        return false;
    if (columnIdentifier(column) == QLatin1String("gender"))
        if (auto* line = qobject_cast<QLineEdit*>(currentEditor()))
            line->selectAll();
    return true;
}

void FamilyTableView::applyRowHeights()
{
    FamilyChildrenModel* children = childrenModel();
    if (!children)
        return;
    for (int r = 0; r < children->rowCount(); ++r)
        applyRowHeight(r);
}

void FamilyTableView::applyRowHeight(int row)
{
    FamilyChildrenModel* children = childrenModel();
    const ChildInfo* info = children ? children->row(row) : nullptr;
    if (!info)
        return;
    // The height depends on the selection as well as on the stored value, so it must be applied
    // again when the selection moves, not only when the notes change.
    const int height = m_layout.heightOfRow(*info, isRowSelected(row), m_multiLineNotes);
    if (rowHeight(row) != height)
        setRowHeight(row, height);
}

void FamilyTableView::calculateRowHeightForAllRows()
{
    if (FamilyChildrenModel* children = childrenModel()) {
        m_layout.calculateRowHeightForAllRows(children->rows());
        applyRowHeights();
    }
}

void FamilyTableView::setColumnWidths()
{
    FamilyChildrenModel* children = childrenModel();
    if (!children)
        return;
    const int visible = viewport()->width();
    m_lastVisibleWidth = visible;
    const Layout::Widths widths = columnWidthsFor(visible);
    bool changed = false;
    // The widths are indexed by the layout's columns, so the model's column is mapped first. If no
    // width differs, nothing below runs and an open edit is left alone.
    for (int c = 0; c < children->columnCount(); ++c)
        changed |= columnWidth(c) != widths[size_t(children->layoutColumn(c))];
    if (!changed)
        return;
    // The vertical scroll bar that comes with a new child's row narrows what is visible, not the table: the new
    // child's sex cell, which takes the next letter typed, stays open.
    const int tableWidth = contentsRect().width();
    // When a 15-pixel scroll bar appears, the viewport may shrink from 600 to 585 while
    // contentsRect() keeps its width, so the columns are resized around the open editor. The
    // stored width starts at -1, so the first sizing takes this branch.
    if (tableWidth != m_lastTableWidth)
        endEditing();
    m_lastTableWidth = tableWidth;
    for (int c = 0; c < children->columnCount(); ++c)
        setColumnWidth(c, widths[size_t(children->layoutColumn(c))]);
    // The layout must have the new widths before the heights are calculated, since it works them
    // out from what it holds.
    m_layout.setColumnWidths(widths);
    calculateRowHeightForAllRows();
    viewport()->update();
}

QString FamilyTableView::toolTipForCell(int row, int column) const
{
    FamilyChildrenModel* children = childrenModel();
    // A row without a child, and a table over another model, can only get the button column's tip
    // at the end.
    const FTPerson* child = children ? children->child(row) : nullptr;
    QString tip;
    if (child) {
        const int layoutColumn = children->layoutColumn(column);
        if (layoutColumn == Layout::AgeAtDeath)
            tip = PersonSummary::ageAtDeathInYearsMonthsAndDays(
                child, [](const QString& name) { return BidiText::shownName(name); });
        else if (Layout::offersCellExpansion(layoutColumn, isRowSelected(row), m_multiLineNotes))
            tip = cutOffText(column, children->index(row, column).data().toString(), Layout::kCellMargin);
    }
    // isButtonColumn() is true only when a model is set, so model() needs no test of its own here.
    if (tip.isEmpty() && isButtonColumn(column))
        tip = model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    return tip;
}

// Returns true to let the edit end and false to keep it open. Corrected text is put into the
// editor, not into the model; the one thing changed in the row itself is the height stored for its
// notes.
bool FamilyTableView::shouldEndChildEditing(const QModelIndex& index, QWidget* editor)
{
    FamilyChildrenModel* children = childrenModel();
    if (!children || !index.isValid())
        return true;
    const int layoutColumn = children->layoutColumn(index.column());
    const QString typed = editorText(editor);
    // Only what the user changed is checked: a stored value the checks would refuse can still be looked at.
    if (typed == index.data(Qt::EditRole).toString())
        return true;
    // No child exists yet to check the text against, so the edit may end in whatever column it is.
    // Only the name is reshaped, with a null husband when the callback is not set.
    if (children->isNewChildRow(index.row())) {
        // An empty new-child row can always be left.
        if (layoutColumn == Layout::Name)
            setEditorText(editor, FamilyChildren::newChildName(typed, husband ? husband() : nullptr));
        return true;
    }
    FTPerson* child = children->child(index.row());
    if (!child)
        return true;
    switch (layoutColumn) {
    case Layout::Name:
        return report(editor, ValidateNameField(typed));
    case Layout::Gender: {
        const FieldValidation v = ValidateGenderFieldEditor(typed, child);
        if (!v.accepted) {
            // A refused gender is set back to the child's own.
            setEditorText(editor, child->gender());
            // The report's result is ignored, because a refused gender keeps the edit open either
            // way. The letter is selected afterwards, so that the next one typed replaces it.
            v.report();
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->selectAll();
            return false;
        }
        return report(editor, v);
    }
    case Layout::BirthDate:
    case Layout::DeathDate: {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return true;
        // The check is given the editor itself through this adapter, where the other columns pass
        // the typed text and write the result back.
        LineEditDateField date(line);
        const int tag = layoutColumn == Layout::BirthDate ? PersonFields::BirthDate : PersonFields::DeathDate;
        // The birth date is weighed against the ages of the child's parents and children.
        return PersonFields::validate(tag, date, layoutColumn == Layout::BirthDate ? child : nullptr).accepted;
    }
    case Layout::BirthPlace:
    case Layout::DeathPlace:
        return report(editor, ValidatePlaceField(typed));
    case Layout::BirthNotes:
    case Layout::DeathNotes: {
        const QString trimmed = typed.trimmed();
        setEditorText(editor, trimmed);
        // Measured from the trimmed text, so blank lines at the end add no height. It is passed in
        // because the row may still hold the notes from before the edit.
        if (ChildInfo* info = children->row(index.row())) {
            info->setRowHeight(m_layout.calculateRowHeightForRow(children->rows(), index.row(), layoutColumn, &trimmed));
            applyRowHeight(index.row());
        }
        return true;
    }
    default:
        return true;
    }
}

void FamilyTableView::textDidChange(const QModelIndex& index, QWidget* editor)
{
    FamilyChildrenModel* children = childrenModel();
    if (!children || !index.isValid())
        return;
    const int layoutColumn = children->layoutColumn(index.column());
    // Places only need completing: their typing does not affect the row's height, so the method
    // stops here.
    if (Layout::isPlaceColumn(layoutColumn)) {
        completePlace(qobject_cast<QLineEdit*>(editor), m_moc, index.row(), index.column());
        return;
    }
    if (!Layout::isNotesColumn(layoutColumn))
        return;
    ChildInfo* info = children->row(index.row());
    if (!info)
        return;
    const QString text = editorText(editor);
    // The notes being typed are not yet the stored ones, so the editor's text is handed to the
    // layout for this column.
    const float height = m_layout.calculateRowHeightForRow(children->rows(), index.row(), layoutColumn, &text);
    // A keystroke that leaves the height as it was ends here, without the row being resized.
    if (height == info->rowHeight())
        return;
    // Stored before it is applied, as applyRowHeight works from this ChildInfo.
    info->setRowHeight(height);
    applyRowHeight(index.row());
}

void FamilyTableView::editingDidEnd(const QModelIndex& index)
{
    // The focus left a new child's name for another field or window: once it has got there, the child's gender
    // takes it. The keys and the clicks in the table go there at once.
    if (m_newChildSex.isValid())
        QMetaObject::invokeMethod(this, &FamilyTableView::goToNewChildSex, Qt::QueuedConnection);
    // A notes edit abandoned leaves the row as high as the stored notes need.
    FamilyChildrenModel* children = childrenModel();
    if (!children || !index.isValid() || !Layout::isNotesColumn(children->layoutColumn(index.column())))
        return;
    if (ChildInfo* info = children->row(index.row())) {
        // Called without a column and text, the layout measures the stored notes, which replaces
        // the height textDidChange set while typing.
        info->setRowHeight(m_layout.calculateRowHeightForRow(children->rows(), index.row()));
        applyRowHeight(index.row());
    }
}

// Turns the key into a command, asks keyMove what it does from this column and row, and carries
// out the answer. True means the key is used up; false leaves it to the usual handling. Keys
// without a command return false before keyMove is asked.
bool FamilyTableView::editorKeyPress(QWidget*, QKeyEvent* event)
{
    const QModelIndex at = editingIndex();
    if (!at.isValid())
        return false;
    using Command = Keys::Command;
    Command command = Command::Other;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt is tested before Shift, so Return with both held counts as Alt+Return.
        command = event->modifiers() & Qt::AltModifier ? Command::InsertNewlineIgnoringFieldEditor
            : event->modifiers() & Qt::ShiftModifier   ? Command::InsertLineBreak
                                                       : Command::InsertNewline;
        break;
    case Qt::Key_Tab:
        command = event->modifiers() & Qt::ShiftModifier ? Command::InsertBacktab : Command::InsertTab;
        break;
    case Qt::Key_Backtab:
        // Qt usually reports Shift+Tab as this key of its own, but it can also come as Tab with
        // Shift; both give the same command.
        command = Command::InsertBacktab;
        break;
    case Qt::Key_Up:
        command = Command::MoveUp;
        break;
    case Qt::Key_Down:
        command = Command::MoveDown;
        break;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        // Past the end of the text (before its start) the caret leaves the cell, as it would for the next one.
        const bool right = event->key() == Qt::Key_Right;
        // In "Anna" the right arrow leaves the cell with the caret at 4, but only moves the caret
        // when it is at 3. A selection or a modifier keeps the key in the text, and so does a
        // notes cell, whose editor is not a QLineEdit.
        if (auto* line = qobject_cast<QLineEdit*>(currentEditor()); line && !line->hasSelectedText()
            && line->cursorPosition() == (right ? line->text().size() : 0)
            && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            command = right ? Command::MoveRight : Command::MoveLeft;
        else
            return false;
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        command = event->key() == Qt::Key_PageUp ? Command::PageUp : Command::PageDown;
        break;
    default:
        return false;
    }
    const Keys::Move move = keyMove(columnIdentifier(at.column()), command, at.row());
    FamilyChildrenModel* children = childrenModel();
    const bool newChildName
        = children && children->isNewChildRow(at.row()) && children->layoutColumn(at.column()) == Layout::Name;
    // Only these two kinds would leave the name. The others keep the caret in it and are handled
    // by the switch below.
    if (newChildName && (move.kind == Keys::Move::Edit || move.kind == Keys::Move::Table)) {
        // Every key that ends a new child's name goes on to the child's gender.
        if (!endEditing())
            return true;
        if (goToNewChildSex())
            return true;
        // No child was made: the rows are as they were, and the key goes where it goes from the empty row.
        if (move.kind == Keys::Move::Edit) {
            if (!editColumn(columnOf(move.column), move.row))
                selectRow(move.row);
        } else if (command == Command::InsertTab || command == Command::InsertBacktab) {
            // Called as QWidget's own, this passes over the item view's override, which can use
            // Tab to step between cells, so the focus leaves the table. The edit has already
            // ended, so the key cannot be left to the editor.
            QWidget::focusNextPrevChild(command == Command::InsertTab);
        }
        return true;
    }
    switch (move.kind) {
    case Keys::Move::FieldEditor:
        if (auto* notes = qobject_cast<QTextEdit*>(currentEditor())) {
            // A line break goes into the notes, whatever modifier came with Return.
            if (command == Command::InsertNewline || command == Command::InsertNewlineIgnoringFieldEditor
                || command == Command::InsertLineBreak) {
                notes->insertPlainText(QStringLiteral("\n"));
                return true;
            }
        }
        return false;
    case Keys::Move::Table:
        return false;
    case Keys::Move::Consumed:
        return true;
    case Keys::Move::Edit: {
        const int row = move.row;
        const int column = columnOf(move.column);
        // If the cell did not open, its row is at least selected, unless an editor is still open:
        // then the edit was refused and keeps its row. The count is read after editColumn, so a
        // row added by ending the edit is included, and a row such as -1 is ignored.
        if (!editColumn(column, row) && !currentEditor() && row >= 0 && row < model()->rowCount())
            selectRow(row);
        return true;
    }
    }
    return true;
}

bool FamilyTableView::editFromKeyboard(const QModelIndex& current)
{
    if (!current.isValid())
        return false;
    FamilyChildrenModel* children = childrenModel();
    const bool newChild = children && children->isNewChildRow(current.row());
    return editColumn(newChild ? columnOf(QStringLiteral("name")) : current.column(), current.row());
}

bool FamilyTableView::isButtonColumn(int column) const
{
    const QString id = columnIdentifier(column);
    return id == QLatin1String("childsDetails") || id == QLatin1String("childsFamily");
}

void FamilyTableView::mousePressEvent(QMouseEvent* event)
{
    if (isEditRefused())
        return EditorTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        // A click beside the rows is dropped when the edit refuses to end. After a new child's
        // name, the call queued by editingDidEnd opens the gender here, as this path does not do
        // it itself.
        if (endEditing())
            EditorTableView::mousePressEvent(event);
        return;
    }
    // Settled before the other cases, so that a click in the cell being edited does not end its
    // edit.
    const bool inEditedCell = currentEditor() && editingIndex() == index;
    if (inEditedCell)
        return EditorTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        Q_EMIT contextMenuRequested(index.row(), event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return EditorTableView::mousePressEvent(event);
    event->accept();
    // Either one uses up the click: a refused edit stays open, and a child just made has its
    // gender asked for before another cell opens or a button acts.
    if (!endEditing() || goToNewChildSex())
        return;
    if (isButtonColumn(index.column())) {
        // Selected before the signal goes out, so a receiver that asks for selectedRow() gets the
        // clicked row.
        selectRow(index.row());
        Q_EMIT buttonClicked(index.row(), columnIdentifier(index.column()));
        return;
    }
    // One click edits the cell; a cell that cannot be edited only selects its row.
    if (!editColumn(index.column(), index.row()))
        selectRow(index.row());
}

void FamilyTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted first, so the event does not travel on to the parent widget when there is no row
    // under it or the edit refuses to end.
    event->accept();
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    if (!endEditing())
        return;
    Q_EMIT contextMenuRequested(index.row(), event->globalPos());
}

void FamilyTableView::paintEvent(QPaintEvent* event)
{
    EditorTableView::paintEvent(event);
    // Tested at each paint, so an edit that repaints the table needs no save call of its own.
    // Without a moc nothing is saved from here.
    if (m_moc && m_moc->hasChanges())
        m_moc->deferredSave();
}
