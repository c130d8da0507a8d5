#pragma once

// How a window lays out the texts that hold a name, as it draws them: whatever the script of a name, a label, a field
// or a table's cell that shows one is laid out in the window's direction, so that the words and years around the
// name keep their places. The text a widget holds says nothing of this: a selectable label, a field or a text area
// may take its direction from the first letter it meets instead, and then draws "[0001] <name> (1998 - 1948)" as
// "(1948 - 1998) <name> [0001]". So each widget is drawn on a device that keeps every piece of text Qt draws, with
// where it stands and whether it runs right to left, and the order a reader meets its letters and digits there is
// compared with the order the same text takes when laid out in the window's direction.
//
//   for (const QString& fault : LaidOut::notInWindowDirection(window, "Merge Two People"))
//       ADD_FAILURE() << fault.toStdString();

#include "DrawnTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace LaidOut {

using Piece = DrawnPiece;

// The pieces `widget` draws itself (not its children).
QList<Piece> drawnBy(QWidget* widget);
// The pieces the view's delegate draws for the cell at `index`, as the view draws it.
QList<Piece> drawnCell(QAbstractItemView* view, const QModelIndex& index);

// The letters and digits of `pieces` as a reader meets them on screen: line by line from the top, each line left to
// right; each run of right-to-left letters stands as one "#", so that only where a name stands counts, not how its
// letters join.
QString drawnOrder(const QList<Piece>& pieces);
// The same for `text` laid out in `direction`, each of its lines on a line of its own.
QString orderIn(const QString& text, Qt::LayoutDirection direction);

// Whether `text` holds a right-to-left letter or a direction control: a text a name may turn around.
bool mayTurn(const QString& text);

// Why `drawn`, the pieces a widget drew for `text`, are not laid out in `direction`; empty when they are, or when the
// widget did not draw the text whole on as many lines as it has (cut short, scrolled, wrapped): then no order can be
// told.
QString fault(const QString& text, const QList<Piece>& drawn, Qt::LayoutDirection direction);

// Each label, read-only field, read-only text area and table, list or tree cell shown in `window` whose text may turn
// (mayTurn) and is not laid out in the window's direction: one line each, "<where> <widget>: <why>". `checked`, when
// given, counts the texts looked at.
QStringList notInWindowDirection(QWidget* window, const QString& where, int* checked = nullptr);

} // namespace LaidOut
