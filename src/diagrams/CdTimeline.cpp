/*
 * Turns the boxes of a family diagram into year labels and paints them. One pass over the boxes
 * gathers a count, a sum of years and a position per column; a pass over the columns then makes
 * the averages. Painting works from the finished labels alone and needs no access to people.
 */
#include "diagrams/CdTimeline.h"

#include "diagrams/CdPerson.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include <QFont>
#include <QPainter>

#include <cmath>

// 1852 has remainder 2 and gives 1850; 1853 has remainder 3 and gives 1855.
int CdTimeline::roundedToFive(int year)
{
    const int remainder = year % 5;
    return remainder <= 2 ? year - remainder : year + 5 - remainder;
}

QList<CdTimeline::Label> CdTimeline::labels(const std::vector<std::unique_ptr<CdPerson>>& boxes, int maxAncLevel,
    const std::function<bool(const FTPerson*)>& withheld)
{
    // Columns 0 .. maxAncLevel + 1: the tables are as wide as the generations shown.
    const int columns = std::max(0, maxAncLevel) + 2;
    std::vector<long long> count(size_t(columns), 0), sum(size_t(columns), 0);
    std::vector<double> x(size_t(columns), 0);
    for (const auto& box : boxes) {
        const FTPerson* p = box->person();
        if (!p || (withheld && withheld(p)))
            continue;
        const long level = box->ancLevel();
        int column;
        if (level == CdPerson::kChild)
            column = 0;
        else if (level == CdPerson::kFocal || level == CdPerson::kSpouse)
            column = 1;
        else if (level >= 1)
            column = int(level) + 1;
        else
            continue;
        // With maxAncLevel 3 there are 5 columns, so a box of level 4 would get column 5, past the
        // end of the tables.
        if (column >= columns)
            continue;
        const int birth = p->birth() ? p->birth()->year() : 0;
        const int death = p->death() ? p->death()->year() : 0;
        const int year = birth ? birth : death - 50;
        // A death in year 50 would give the estimate 0, the value for no year, so it is skipped
        // too.
        if (!birth && (death == 0 || death == 50))
            continue;
        ++count[size_t(column)];
        sum[size_t(column)] += year;
        x[size_t(column)] = std::trunc(box->rclBox().center().x());
    }
    QList<Label> out;
    // Births in 1851 and 1854 sum to 3705; integer division gives 1852, shown as 1850. Skipping
    // empty columns also avoids a division by zero.
    for (int i = 0; i < columns; ++i)
        if (count[size_t(i)])
            out << Label {x[size_t(i)] - 20, roundedToFive(int(sum[size_t(i)] / count[size_t(i)]))};
    return out;
}

void CdTimeline::displayTimeline(QPainter& painter, const QList<Label>& labels)
{
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(QColor(64, 64, 64));
    for (const Label& label : labels)
        painter.drawText(QRectF(label.x, -1, 60, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::number(label.year));
    painter.restore();
}
