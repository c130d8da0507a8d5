#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QTableView;

// A table's column of years (Born, Died) keeps room for every value it shows, whole: four digits, and in a Died
// column a death known without a year, which reads "date unknown" (KnownDeath); and for its heading. The name
// beside it takes what is left.
//
//   YearColumns::keepRoom(table, DiedColumn, YearColumns::Died);
namespace YearColumns {
enum Kind { Born, Died };

// The widest text a column of `kind` shows.
QString widest(Kind kind);
// The width `column` of `table` needs for its widest value in `font` (the cells' font; the table's own where none
// is given) and for its heading, never less than `least`.
int widthFor(const QTableView* table, int column, Kind kind, const std::optional<QFont>& font = {}, int least = 56);
// Makes `column` that wide.
void keepRoom(QTableView* table, int column, Kind kind, const std::optional<QFont>& font = {}, int least = 56);
}
