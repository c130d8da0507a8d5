/*
 * Gathers a window's texts into one flat list, each with its place, kind and source widget. read()
 * starts with the window's title and tool tip, walks the child widgets and picks by type what each
 * one holds, then adds the actions. Item views are handed to cells(), which goes down the model
 * and shares its count of rows with the caller. Blank texts are dropped once at the end, so most
 * branches add theirs unchecked.
 */
#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace WindowTexts {
QString plainOf(const QString& maybeRich)
{
    // Plain text goes back untouched, as reading it as HTML would fold its spaces and line breaks.
    // Rich text loses its tags: "<b>Name</b>" becomes "Name".
    if (!Qt::mightBeRichText(maybeRich))
        return maybeRich;
    QTextDocument document;
    document.setHtml(maybeRich);
    return document.toPlainText();
}

namespace {

// Every cell (with its tip) of a model below `parent`, a tree's rows below their parents too; `read` counts the
// rows read so far.
void cells(const QAbstractItemModel* model, const QModelIndex& parent, const QString& where, const QWidget* view,
           QList<Text>& out, int& read)
{
    const int rows = model->rowCount(parent);
    const int columns = model->columnCount(parent);
    // `read` is shared by all levels of the recursion, so a tree has one budget of kRowsRead rows.
    // A parent counts after its children: two top rows with three children each bring it to 4,
    // then to 8.
    for (int row = 0; row < rows && read < kRowsRead; ++row, ++read)
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, parent);
            // Values that cannot become a string are passed over.
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                if (const QVariant v = model->data(index, role); v.isValid() && v.canConvert<QString>())
                    out << Text {where + QStringLiteral(" cell %1,%2").arg(row).arg(column), v.toString(),
                                 role == Qt::DisplayRole ? Kind::Cell : Kind::ToolTip, false, view};
            // Children hang from column 0 by Qt's convention. Their texts come before the parent's
            // other columns, and their row numbers start again at 0 under the same `where`.
            if (column == 0 && model->hasChildren(index))
                cells(model, index, where, view, out, read);
        }
}
}

QList<Text> read(QWidget* window, const QString& where, int options)
{
    QList<Text> out {{where + " title", window->windowTitle(), Kind::Title, false, window},
                     {where + " tool tip", window->toolTip(), Kind::ToolTip, false, window}};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, so a window not yet on screen can
        // be read too.
        if (!(options & HiddenToo) && !w->isVisibleTo(window))
            continue;
        // A widget inside a child dialog answers that dialog as its window, and so does the dialog
        // itself.
        if ((options & OwnOnly) && w->window() != window)
            continue;
        // For example `Edit QLabel "name"`, or `Edit QLabel` when the widget has no object name.
        const QString at = where + " " + QString::fromLatin1(w->metaObject()->className())
            + (w->objectName().isEmpty() ? QString() : " \"" + w->objectName() + "\"");
        if (!w->toolTip().isEmpty())
            out << Text {at + " tool tip", w->toolTip(), Kind::ToolTip, false, w};
        if (w->isWindow() && w != window)
            out << Text {at + " title", w->windowTitle(), Kind::Title, false, w};
        if (auto* label = qobject_cast<QLabel*>(w))
            out << Text {at, plainOf(label->text()), Kind::Label, false, w};
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << Text {at, button->text(), Kind::Button, false, w};
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            out << Text {at, box->title(), Kind::GroupTitle, false, w};
        else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // (A choice box's own line is read with the box.)
            if (!qobject_cast<QComboBox*>(w->parentWidget()))
                out << Text {at, line->text(), Kind::Field, !line->isReadOnly(), w};
            out << Text {at + " hint", line->placeholderText(), Kind::Hint, false, w};
        } else if (auto* edit = qobject_cast<QTextEdit*>(w))
            out << Text {at, edit->toPlainText(), Kind::TextArea, !edit->isReadOnly(), w};
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            out << Text {at, plain->toPlainText(), Kind::TextArea, !plain->isReadOnly(), w};
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Items after the first 500 are left out; the current text is read apart from them, so
            // it is there even then.
            for (int i = 0; i < std::min(combo->count(), 500); ++i)
                out << Text {at + " item", combo->itemText(i), Kind::ChoiceItem, false, w};
            out << Text {at, combo->currentText(), Kind::Choice, combo->isEditable(), w};
            out << Text {at + " hint", combo->placeholderText(), Kind::Hint, false, w};
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << Text {at + " tab", tabs->tabText(i), Kind::Tab, false, w}
                    << Text {at + " tab tip", tabs->tabToolTip(i), Kind::ToolTip, false, w};
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w);
                   view && view->model() && !qobject_cast<QHeaderView*>(view)) {
            // (A table's headings are read with its cells.)
            const QAbstractItemModel* model = view->model();
            int read = 0;
            // Starts at the view's root, so a view set on one branch of a model gives only that
            // branch.
            cells(model, view->rootIndex(), at, w, out, read);
            const int columns = model->columnCount(view->rootIndex());
            // Headings come from the model, whether or not the view shows them. Qt's default model
            // answers section numbers from 1.
            for (int i = 0; i < columns; ++i)
                out << Text {at + " heading", model->headerData(i, Qt::Horizontal).toString(), Kind::Heading, false, w};
            for (int i = 0; i < std::min(model->rowCount(view->rootIndex()), 50); ++i)
                out << Text {at + " heading", model->headerData(i, Qt::Vertical).toString(), Kind::Heading, false, w};
        }
    }
    // Found by ownership at any depth, with `options` not applied. An action with no tool tip of
    // its own answers one made from its text.
    for (QAction* a : window->findChildren<QAction*>())
        out << Text {where + " action", a->text(), Kind::Action, false, window}
            << Text {where + " action tip", a->toolTip(), Kind::ToolTip, false, window};
    // Texts of nothing but white space go too.
    out.removeIf([](const Text& t) { return t.text.trimmed().isEmpty(); });
    return out;
}

// Keeps the order of the list, and texts that occur more than once.
QStringList plain(const QList<Text>& texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const Text& t : texts)
        out << t.text;
    return out;
}
}
