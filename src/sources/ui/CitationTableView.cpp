/*
 * Shows citations in a table whose row heights follow their wrapped text, and edits page
 * references and topics in place. A click, a key or a loss of focus that ends an edit goes through
 * the delegate's finish(), which checks the text before the model receives it; a refusal keeps the
 * editor open, and the action that asked for the end is dropped. Heights are worked out by the
 * model in points, with this view supplying text measures and column widths, and are turned into
 * pixels for the vertical header.
 */
#include "sources/ui/CitationTableView.h"

#include "shell/FieldValidation.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/SetFontSize.h"

#include "model/FTSourceRel.h"

#include "platform/Prompts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

namespace {
// An index without a CitationTableModel behind it, an invalid one included, counts as SourceId,
// which is not a column edited in place.
CitationTableModel::Column columnOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const CitationTableModel*>(index.model());
    return model ? model->columnAt(index.column()) : CitationTableModel::SourceId;
}
}

// The editor of a page reference or topic: a wrapping text, whose end of editing is checked first.
class CitationTableView::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CitationTableView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QPlainTextEdit* editor() const { return m_editor; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QPlainTextEdit(parent);
        editor->setObjectName(QStringLiteral("cellEditor"));
        editor->setFrameShape(QFrame::NoFrame);
        editor->setTabChangesFocus(true);
        // The kind of check travels with the widget, because finish() and setModelData() look it
        // up there and finish() has no index.
        editor->setProperty("validationKind", CitationTableModel::validationKind(columnOf(index)));
        editor->document()->setDocumentMargin(1);
        m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* text = static_cast<QPlainTextEdit*>(editor);
        text->setPlainText(index.data(Qt::EditRole).toString());
        // The text is not selected when editing starts: the cursor goes to its end.
        text->moveCursor(QTextCursor::End);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* text = static_cast<QPlainTextEdit*>(editor);
        // The check has passed (or the table closes the edit itself): what is stored is the cleaned text.
        model->setData(index,
            ValidateSingleLineEntryField(text->toPlainText(), editor->property("validationKind").toString()).text);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

    // The base class deletes the editor only later, from the event loop, so the pointer is cleared
    // by hand to make editor() answer null at once. The comparison keeps a newer editor from being
    // forgotten when an older one goes.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Checks the edit and, when the check passes, stores it and closes the editor with `hint`.
    bool finish(QPlainTextEdit* editor, EndEditHint hint)
    {
        // report() may show an alert, and the focus change this causes could call finish() again;
        // such a nested call answers that the edit has not ended.
        if (m_checking)
            return false;
        const QString typed = editor->toPlainText();
        const FieldValidation check
            = ValidateSingleLineEntryField(typed, editor->property("validationKind").toString());
        // The cleaned text is shown even if the check then refuses it, so the user sees what was
        // judged. Replacing the text sends the cursor to the start, hence the move.
        if (check.text != typed) {
            editor->setPlainText(check.text);
            editor->moveCursor(QTextCursor::End);
        }
        m_checking = true;
        // The count is compared after report(): a different value means that an alert was closed
        // with Escape meanwhile, which is told apart from a plain refusal.
        const int escapes = Prompts::escapedAlerts();
        const bool accepted = check.report();
        m_checking = false;
        // Answers true although nothing is stored, because true means that the edit is over, not
        // that it was saved.
        if (!accepted && Prompts::escapedAlerts() != escapes) {
            // The alert was closed with Escape: the edit is given up, the citation keeps what it held.
            Q_EMIT closeEditor(editor, RevertModelCache);
            return true;
        }
        if (!accepted) {
            editor->setFocus();
            return false;
        }
        // Commit comes before close: the view answers commitData by calling setModelData(), which
        // still reads the text from the editor.
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, hint);
        return true;
    }

protected:
    // Key presses and focus losses of the editor are settled here and do not reach the base class,
    // whose own handling would commit and close without the check. True swallows the event; false
    // lets the editor have it.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QPlainTextEdit*>(object);
        if (!editor)
            return QStyledItemDelegate::eventFilter(object, event);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keypad keys, and the arrow keys on macOS, carry the keypad modifier, which would
            // make the comparison with NoModifier below fail.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Alt or Shift with Return types a line end (which the check then refuses).
                if (modifiers & (Qt::AltModifier | Qt::ShiftModifier))
                    return false;
                // The key is swallowed even when the check refuses, so Return does not also add a
                // line to the text.
                finish(editor, NoHint);
                return true;
            case Qt::Key_Tab:
                // The hint makes the view open the next cell's editor, but only if finish() closes
                // this one.
                finish(editor, EditNextItem);
                return true;
            case Qt::Key_Backtab:
                finish(editor, EditPreviousItem);
                return true;
            case Qt::Key_Escape:
                Q_EMIT closeEditor(editor, RevertModelCache);
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                // With a modifier, such as Shift to extend the selection, the arrows stay with the
                // text. Alone they change the row, even within a text of several lines.
                if (modifiers != Qt::NoModifier)
                    break;
                m_view->moveSelection(key->key() == Qt::Key_Up ? -1 : 1);
                return true;
            default:
                break;
            }
            return false;
        }
        // An editor that is being closed is hidden and loses the focus too; the visibility test
        // below keeps that from finishing the same edit twice.
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A menu or the message of the check takes the focus for a moment: the edit goes on. Another window
            // ends it like any other focus loss: a text left typed here would later be stored over newer text.
            if (m_checking || reason == Qt::PopupFocusReason || !editor->isVisible())
                return false;
            QPointer<QPlainTextEdit> guard(editor);
            // The focus is still moving while this event is handled, so after a refusal it is
            // taken back from the event loop; by then the editor may be gone, hence the guard.
            if (!finish(editor, NoHint))
                QTimer::singleShot(0, editor, [guard] {
                    if (guard)
                        guard->setFocus();
                });
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    CitationTableView* m_view;
    // Mutable because the delegate's const overrides set and clear it.
    mutable QPointer<QPlainTextEdit> m_editor;
    bool m_checking = false;
};

CitationTableView::CitationTableView(CitationTableModel* model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_delegate(new CellDelegate(this))
{
    setObjectName(QStringLiteral("tv"));
    setModel(model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // The view starts no edit on its own triggers; mousePressEvent() calls edit() for the columns
    // that allow it.
    setEditTriggers(NoEditTriggers);
    setShowGrid(true);
    setAlternatingRowColors(true);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    SetFontSize(this, kFontSize);
    // Fixed keeps the user from dragging row heights, while resizeSection() in layoutRowsFrom()
    // still works.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, InterfaceColours::tableViewHighlightColour());
    colours.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colours);

    // Skipped during an edit, so the rows keep their heights under the open editor.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        // Every row may wrap differently at the new width of a column whose text decides the heights.
        if (!isEditing() && CitationTableModel::decidesHeight(m_model->columnAt(section)))
            refreshDisplay();
    });
    // These connections follow setModel(), so the headers have handled each signal first and
    // already have sections for the new rows when these are resized.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { layoutRows(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        layoutRowsFrom(first, last);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { layoutRows(); });
    connect(model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) { layoutRowsFrom(from.row(), to.row()); });
}

CitationTableView::~CitationTableView() = default;

FTSourceRel* CitationTableView::selectedCitation() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? nullptr : m_model->citationAt(rows.first().row());
}

// A citation that is not in the table clears the selection and does not leave another row
// selected.
void CitationTableView::selectCitation(const FTSourceRel* citation)
{
    const int row = m_model->rowOf(citation);
    if (row < 0) {
        clearSelection();
        return;
    }
    selectRow(row);
    scrollTo(m_model->index(row, 0));
}

// A point is 1/72 inch: at 96 dots per inch a pixel is 0.75 points. The lower bound of 1 avoids a
// division by zero.
double CitationTableView::pointsPerPixel() const
{
    return 72.0 / std::max(1, logicalDpiY());
}

// A column that is not shown has no section and counts as 0 wide.
double CitationTableView::columnWidthInPoints(CitationTableModel::Column column) const
{
    const int section = m_model->sectionOf(column);
    return section < 0 ? 0 : columnWidth(section) * pointsPerPixel();
}

// Takes and answers points but measures in pixels. At 96 dots per inch a width of 150 points is
// 200 pixels; a margin of 3 on each side leaves 194 for the text. Three lines of 16 pixels give 48
// pixels, or 36 points.
double CitationTableView::heightOfText(const QString& text, double width) const
{
    if (text.isEmpty())
        return 0;
    // The font's measures are read once per pass; lines that recur ("Publ: No Publisher") are measured once.
    if (!m_measures) {
        m_measures.emplace(font());
        m_measures->margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    }
    const double available = std::max(1.0, width / pointsPerPixel() - 2 * m_measures->margin);
    int lines = 0;
    qsizetype start = 0;
    // The test includes the end position, so a text ending in a line break counts a last empty
    // line: "a" and a break make two. After the last paragraph, start is one past the size and the
    // loop stops.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QString paragraph = text.mid(start, end - start);
        start = end + 1;
        // Widths are kept by text alone, which holds because one pass uses one font;
        // layoutRowsFrom() drops them before each pass.
        auto width = m_measures->widths.constFind(paragraph);
        if (width == m_measures->widths.constEnd())
            width = m_measures->widths.insert(paragraph, m_measures->metrics.horizontalAdvance(paragraph));
        if (*width <= available) {
            ++lines; // most cells: one line that fits, measured without a layout
            continue;
        }
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each line must be given its width before the next is created, since that decides where
        // the next begins. Wrapping is at words only, so a single word wider than the cell still
        // counts as one line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(available), ++lines;
        layout.endLayout();
    }
    return lines * m_measures->metrics.height() * pointsPerPixel();
}

// For an empty model the last row is -1, and the loop does not run.
void CitationTableView::layoutRows()
{
    layoutRowsFrom(0, m_model->rowCount() - 1);
}

void CitationTableView::layoutRowsFrom(int first, int last)
{
    m_measures.reset(); // the font may have changed since the last pass
    const auto measure = [this](const QString& text, double width) { return heightOfText(text, width); };
    const auto width = [this](CitationTableModel::Column column) { return columnWidthInPoints(column); };
    QHeaderView* rows = verticalHeader();
    // The range is cut to the rows that exist, so callers may pass first and last as a signal gave
    // them.
    for (int row = std::max(0, first); row <= last && row < m_model->rowCount(); ++row) {
        // Rounded up so that the last line is not cut: 25 points at 96 dots per inch are 33.3
        // pixels, giving 34.
        const int pixels = int(std::ceil(m_model->heightOfRow(row, measure, width) / pointsPerPixel()));
        if (rows->sectionSize(row) != pixels)
            rows->resizeSection(row, pixels);
    }
}

// The heights held by the model are dropped first, so that the layout works them out anew. As rows
// above may have grown or shrunk, the selected row is then scrolled back into view.
void CitationTableView::refreshDisplay()
{

    m_model->dropHeights();
    layoutRows();
    viewport()->update();
    if (const QModelIndexList selected = selectionModel()->selectedRows(); !selected.isEmpty())
        scrollTo(selected.first());
}

QPlainTextEdit* CitationTableView::cellEditor() const
{
    return m_delegate->editor();
}

// True means that no edit is open any more, also when the user gave it up with Escape; callers go
// on only then.
bool CitationTableView::endEditing()
{
    QPlainTextEdit* editor = cellEditor();
    return !editor || m_delegate->finish(editor, QAbstractItemDelegate::NoHint);
}

// The target row is checked before the edit is ended, so an arrow key at the first or last row
// leaves the edit open. From row 0, a delta of -1 gives -1 and nothing happens. Without a
// selection the current row is the start, and without that its row of -1 stops the move.
void CitationTableView::moveSelection(int delta)
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    const int from = selected.isEmpty() ? currentIndex().row() : selected.first().row();
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= m_model->rowCount())
        return;
    if (!endEditing())
        return;
    selectRow(to);
}

void CitationTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        // Below the last row: no change of selection, no end of editing.
        event->accept();
        return;
    }
    // The edit ends before the base class changes the selection; if the check refuses, the click
    // is dropped and the edited row stays selected.
    if (isEditing() && !endEditing()) {
        event->accept();
        return;
    }
    // The base class selects the clicked row first, so that editSource, when set, finds that row's
    // citation selected. Other buttons than the left one only get this far.
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    switch (m_model->columnAt(index.column())) {
    case CitationTableModel::SourceId:
        if (editSource)
            editSource();
        break;
    case CitationTableModel::PageRef:
    case CitationTableModel::Topic:
        // One click edits, as a double click would elsewhere.
        edit(index);
        break;
    default:
        break;
    }
}

void CitationTableView::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // The text is empty for keys that type nothing, so this is tested before the first character
    // is read. Shift is allowed, as it gives the capital letter; shortcuts with the other
    // modifiers go on to the base class.
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('R') || text.at(0) == QLatin1Char('r'))
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (keyR)
            keyR();
        // The key is used up even without a handler, so it does not start the base view's search
        // by typed letters.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
