/*
 * Picks the people whose latest change falls inside a span of days and turns them into a
 * plain-text report. The constructor takes the list of people once; changedWithin() filters and
 * orders it, and its result is handed back to text() or writeReport(), which builds the same text
 * and saves it. Both steps measure the span with earliest(), so the same days and now must be
 * passed to each for the file to match the list.
 */
#include "reports/DatabaseChanges.h"

#include "shell/ReportFile.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelProgress.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"

#include <algorithm>
#include <optional>

namespace {
constexpr qint64 kSecondsADay = 86400;

// The cut-off is counted in seconds, not calendar days: 2 days before 15:00 goes back 172800
// seconds, not to midnight. The qint64 constant makes the product 64-bit.
QDateTime earliest(int days, const QDateTime& now)
{
    return now.addSecs(-kSecondsADay * days);
}
}

DatabaseChanges::DatabaseChanges(FTMoc* moc)
    : m_moc(moc)
    , m_people(moc->fetch<FTPerson>())
{
}

QList<FTPerson*> DatabaseChanges::changedWithin(int days, const QDateTime& now) const
{
    const QDateTime from = earliest(days, now);
    QList<std::pair<QDateTime, FTPerson*>> changed;
    std::optional<ReleasingWalk> walk;
    // An empty list has no first person to take the context from. The loop below then never runs,
    // so the empty optional is not dereferenced.
    if (!m_people.isEmpty())
        walk.emplace(*m_people.first()->context());
    for (FTPerson* p : m_people) {
        walk->releasePoint();
        // The list dates from construction, so someone in it may have been deleted since.
        if (p->isDeleted())
            continue;
        const QDateTime when = p->latestChangeDate();
        if (when.isValid() && when >= from)
            changed.append({ when, p });
    }
    // Being stable, the sort leaves people with the same change moment in the order of m_people.
    std::stable_sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<FTPerson*> out;
    out.reserve(changed.size());
    for (const auto& c : std::as_const(changed))
        out << c.second;
    return out;
}

QString DatabaseChanges::text(const QList<FTPerson*>& changed, int days, const QDateTime& now, ModelProgress* progress)
{
    const QDateTime from = earliest(days, now);
    QString out = QStringLiteral("\n");
    ModelProgress::Steps steps(progress, changed.size(), 5);
    for (qsizetype i = 0; i < changed.size(); ++i) {
        steps.at(i);
        const FTPerson* p = changed[i];
        // The date is tested again because the list comes from the caller and may have been made
        // for another span; the order is kept as given.
        const QDateTime when = p->latestChangeDate();
        if (!when.isValid() || when < from)
            continue;
        out += p->nameWithBirthAndDeathYears() + QLatin1Char('\n') + p->latestChanges();
    }
    return out;
}

bool DatabaseChanges::writeReport(const QList<FTPerson*>& changed, int days, const QDateTime& now, QString* path,
                                  ModelProgress* progress) const
{
    if (progress)
        progress->setPercent(0);
    ReportFile file(QStringLiteral("txt"), m_moc);
    file.setByteOrderMark(false);
    file.setLastNumber(1000);
    file.setMessageWhenNotMade(QStringLiteral("UnableToCreateReport"));
    const bool written = file.writeWhole(modelName + QStringLiteral("_LatestChanges"),
                                         ReportFile::textBytes(text(changed, days, now, progress)));
    // Filled in whether or not the writing succeeded, so only the return value tells if the file
    // is there.
    if (path)
        *path = file.outputPath();
    if (progress)
        progress->setPercent(0);
    return written;
}

QString DatabaseChanges::noChangesMessage(int days)
{
    return Counted::text(days, "NoChanges");
}
