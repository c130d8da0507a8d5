/*
 * Turns a person's dated events into drawing positions: decade labels along the top, event texts
 * stacked in columns below them, and the separating lines. make() first collects the texts with
 * their decades, then takes the label range from them, and last places them with a running x and
 * y. More than ten decades run past the view's right edge.
 */
#include "reports/PersonalTimelineLayout.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/ShownDates.h"

#include <QTextDocument>
#include <QTextOption>

namespace {
constexpr double kLabelHeight = 15;
constexpr double kTextInset = 3;
}

double PersonalTimelineLayout::textHeight(const QString& text, double width, const QFont& font)
{
    QTextDocument document;
    // The document's default margin would otherwise be added to the measured height.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.setTextWidth(width);
    return document.size().height();
}

PersonalTimelineLayout PersonalTimelineLayout::make(
    FTPerson* person, bool includeRelatedEvents, const QSizeF& size, const QFont& font)
{
    PersonalTimelineLayout layout;
    const double W = size.width();
    const double H = size.height();
    const double C = W / 10;
    layout.columnWidth = C;
    // Without a person only columnWidth is filled in; there are no labels, rows or lines.
    if (!person)
        return layout;

    struct Dated {
        int decade;
        QString text;
    };
    QList<Dated> dated;
    {
        // The rows observe their events: they live only while the texts are made.
        const auto rows = person->createEventInfoArray(includeRelatedEvents);
        for (const auto& row : rows) {
            const FTEvent* event = row->pEvent();
            // Whole division: 1957 gives 195, and a year below 10 gives 0, the same as a row
            // without an event.
            const int decade = event ? event->year() / 10 : 0;
            if (decade <= 0)
                continue;
            const int age = event->yearsSince(person->birth());
            const QString ageText = age != 0 ? QStringLiteral("%1.  ").arg(age) : QString();
            QString date = ShownDates::of(event);
            date.replace(QLatin1Char(' '), QLatin1Char('-'));
            dated.push_back(
                { decade, QStringLiteral("%1%2\n%3").arg(ageText, date, row->eventName([](const QString& name) {
                     return BidiText::shownName(name);
                 })) });
        }
    }
    // The range comes from the two ends of the list, so the rows have to arrive in year order.
    if (!dated.isEmpty()) {
        layout.firstDecade = dated.first().decade;
        layout.lastDecade = dated.last().decade;
    }
    for (int d = layout.firstDecade; d <= layout.lastDecade; ++d)
        layout.labels.push_back({QStringLiteral("%1-%2").arg(d * 10).arg(d * 10 + 9),
            QPointF(kTextInset + (d - layout.firstDecade) * C, 0)});

    double x = 0;
    double y = 0;
    int previous = 0;
    for (const Dated& row : dated) {
        // 0 means that no row is placed yet, which is unambiguous because decade 0 was dropped
        // above. Going from 195 to 198 moves three columns right and restarts at the top.
        if (previous != 0 && row.decade != previous) {
            x += C * (row.decade - previous);
            y = 0;
        }
        previous = row.decade;
        // Clears the label strip for a column's first row and leaves the same gap before later
        // ones: a row at 15 that is 40 high puts the next at 70.
        y += kLabelHeight;
        const double height = textHeight(row.text, C - kTextInset, font);
        layout.rows.push_back({row.text, row.decade, QRectF(x + kTextInset, y, C - kTextInset, height)});
        y += height;
    }

    layout.lines.push_back(QLineF(0, kLabelHeight, W, kLabelHeight));
    // A line at every column boundary inside the view, whatever its width.
    for (int k = 1; C > 0 && k * C < W - 0.5; ++k)
        layout.lines.push_back(QLineF(k * C, 0, k * C, H));
    return layout;
}
