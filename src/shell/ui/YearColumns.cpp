/*
 * Works out how wide a column of years must be and resizes the section to it.
 */
#include "shell/ui/YearColumns.h"

#include "model/ShownDates.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

QString YearColumns::widest(Kind kind)
{
    return kind == Died ? ShownDates::unknown() : QStringLiteral("0000");
}

int YearColumns::widthFor(const QTableView* table, int column, Kind kind, const std::optional<QFont>& font, int least)
{
    const QFontMetrics metrics(font.value_or(table->font()));
    // The style's focus margin on both sides plus 8 spare pixels: a margin of 3 gives 14.
    const int margins = 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 8;
    const QHeaderView* header = table->horizontalHeader();
    const QString heading = table->model() ? table->model()->headerData(column, Qt::Horizontal).toString() : QString();
    // The heading is measured in the header's own font. The margins are added after the maximum,
    // so `least` 56 with margins 14 gives 70.
    return std::max(
               { least, metrics.horizontalAdvance(widest(kind)), header->fontMetrics().horizontalAdvance(heading) })
        + margins;
}

void YearColumns::keepRoom(QTableView* table, int column, Kind kind, const std::optional<QFont>& font, int least)
{
    table->horizontalHeader()->resizeSection(column, widthFor(table, column, kind, font, least));
}
