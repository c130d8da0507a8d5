#pragma once

// What a text gives away of living people's births: their birth dates, years (and the marks a timeline rounds them
// to), the first part of their birth places, their christenings' and baptisms' dates, years and places, and ages
// counted from such a birth or falling on it, or given at all where the date is left out.
//
//   LivingLeaks leaks;
//   for (const FTPerson* p : living)
//       leaks.add(p, { HdPainter::timelineYear });
//   leaks.ages << 2 << 29;
//   EXPECT_EQ(leaks.in(reportText).total(), 0) << leaks.in(reportText);

#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <ostream>

// How many of each a text gives away.
struct Found {
    int dates = 0;
    int years = 0;
    int places = 0;
    int ages = 0;
    int christenings = 0;
    int total() const { return dates + years + places + ages + christenings; }
    Found& operator+=(const Found& o)
    {
        dates += o.dates;
        years += o.years;
        places += o.places;
        ages += o.ages;
        christenings += o.christenings;
        return *this;
    }
    QString text() const
    {
        return QStringLiteral("dates %1, years %2, places %3, ages %4, christenings %5")
            .arg(dates)
            .arg(years)
            .arg(places)
            .arg(ages)
            .arg(christenings);
    }
};
inline std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << f.text().toStdString();
}

class LivingLeaks {
public:
    // A living person's birth and the christenings and baptisms among their other events; the years the person was
    // born in as `yearMarks` round them, and the person's age now (in either part of the year).
    void add(const FTPerson* person, const QList<std::function<int(int)>>& yearMarks = {})
    {
        const FTEvent* birth = person->birth();
        if (!birth)
            return;
        dates << birth->date();
        years << birth->year();
        for (const auto& mark : yearMarks)
            years << mark(birth->year());
        places << birth->place().section(',', 0, 0);
        for (const FTEvent* e : person->otherEvents()) {
            christeningDates << e->date();
            christeningYears << e->year();
            christeningPlaces << e->place().section(',', 0, 0);
        }
        const int now = QDate::currentDate().year() - birth->year();
        ages << now << now - 1;
    }

    // What `text` gives away; with `placesShown` (an output that shows birth places on purpose), the places are not
    // counted. A date counts once, not again for its year.
    Found in(const QString& text, bool placesShown = false) const
    {
        Found f;
        QString rest = text;
        const auto count = [&rest](const QString& what) {
            if (what.isEmpty())
                return 0;
            const int n = int(rest.count(what));
            rest.replace(what, QStringLiteral("#"));
            return n;
        };
        // A year as a word of its own: not a part of a longer number, a time or a file's version.
        const auto word = [&rest](int year) {
            return int(rest.count(QRegularExpression(QStringLiteral("(?<![\\d.:/-])%1(?![\\d:])").arg(year))));
        };
        for (const QString& d : dates)
            f.dates += count(d);
        for (const QString& d : christeningDates)
            f.christenings += count(d);
        if (!placesShown) {
            for (const QString& p : places)
                f.places += count(p);
            for (const QString& p : christeningPlaces)
                f.christenings += count(p);
        }
        QList<int> distinct = years;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (int y : distinct)
            f.years += word(y);
        for (int y : christeningYears)
            if (!distinct.contains(y)) {
                f.christenings += word(y);
                distinct << y;
            }
        // An age after "aged", a tab or "age", but not a list's number ("\t2. Chessa").
        static const QRegularExpression age(
            QStringLiteral("(?:aged |\\t ?|, age )(\\d+)(?: - |\\)|\\b(?!\\.\\s))"));
        for (auto m = age.globalMatch(text); m.hasNext();)
            f.ages += ages.contains(m.next().captured(1).toInt()) ? 1 : 0;
        // An event whose date is left out for the word that stands for it cannot show an age, not even 0: a
        // withheld age reads "-".
        const QRegularExpression ageAtWithheldDate(
            QStringLiteral("(?:^|\\n)[ \\t]*%1[ \\t]*\\t *\\d+ ").arg(QRegularExpression::escape(withheldWord)));
        f.ages += int(text.count(ageAtWithheldDate));
        return f;
    }

    // The word an output shows for a date it leaves out.
    QString withheldWord = LocalizedString(QStringLiteral("IsAlive"));
    QStringList dates, places, christeningDates, christeningPlaces;
    QList<int> years, christeningYears, ages;
};
