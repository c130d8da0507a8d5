#pragma once

#include <QImage>
#include <QRect>

// The smallest rectangle holding every pixel in which two drawings of one size differ (within `area` when given):
// where what differs between two drawn texts was drawn. Empty when they do not differ.
inline QRect differingPixels(const QImage& a, const QImage& b, const QRect& area = {})
{
    const QRect r = area.isNull() ? a.rect() : area.intersected(a.rect());
    QRect out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out |= QRect(x, y, 1, 1);
    return out;
}

// Whether text drawn in `first` comes before text drawn in `second` as a left-to-right line is read: on an
// earlier line, or further left on the same line.
inline bool drawnBefore(const QRect& first, const QRect& second)
{
    return first.bottom() < second.top() || (first.top() <= second.bottom() && first.right() < second.left());
}
