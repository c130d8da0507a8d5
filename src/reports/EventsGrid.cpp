#include "reports/EventsGrid.h"

#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FamilyNames.h"
#include "model/KnownDeath.h"
#include "model/ModelProgress.h"
#include "model/ShownDates.h"

#include "shell/CsvWriter.h"
#include "shell/ReportFile.h"
#include "shell/UtilsFunctions.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QMap>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Of a person's own events, the grid shows these kinds (with a year).
bool isGridType(int type)
{
    return type == FTEvent::BirthEvent || type == FTEvent::DeathEvent || type == FTEvent::OtherPersonalEvent;
}

// A cell's line: tag and date.
QString cellText(const FTEvent* e)
{
    return QStringLiteral("%1 %2").arg(e->subtype(), ShownDates::of(e));
}
}

EventsGrid::EventsGrid(FTMoc* moc)
    : m_moc(moc)
    , m_people(moc->fetch<FTPerson>())
{
    sortPeople();
}

QStringList EventsGrid::eventTypeEntries() const
{
    QMap<QString, int> counts;
    ReleasingWalk walk(*m_moc);
    m_moc->forEachObject(QString::fromLatin1(FTEvent::kEntityName), [&counts, &walk](ManagedObject* o) {
        walk.releasePoint();
        const auto* e = static_cast<FTEvent*>(o);
        if (e->type() == FTEvent::OtherPersonalEvent && !e->subtype().isEmpty())
            ++counts[e->subtype()];
        return true;
    });
    const QMap<QString, QString> names = EventTypesVocabulary::dictionary(142);
    QStringList out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out << QStringLiteral("%1 (%2)").arg(names.value(it.key(), it.key())).arg(it.value());
    out << L("None");
    return out;
}

QList<FTPerson*> EventsGrid::shownPeople() const
{
    const bool typed = !m_subtype.isEmpty();
    if (m_words.isEmpty() && !typed)
        return m_people;
    QList<FTPerson*> out;
    for (FTPerson* p : m_people) {
        if (typed && m_typePeople.contains(p) == m_inverted)
            continue;
        if (!m_words.isEmpty() && !TextMatch::beginsWords(p->name(), m_words))
            continue;
        out << p;
    }
    return out;
}

void EventsGrid::setNameFilter(const QString& text)
{
    m_words = TextMatch::searchWords(text);
}

void EventsGrid::setEventType(const QString& tag)
{
    m_typePeople.clear();
    if (tag.isEmpty() || tag == L("None")) {
        m_subtype.clear();
        return;
    }
    m_subtype = tag;
    ReleasingWalk walk(*m_moc);
    m_moc->forEachObject(QString::fromLatin1(FTEvent::kEntityName), [this, &walk](ManagedObject* o) {
        walk.releasePoint();
        const auto* e = static_cast<FTEvent*>(o);
        if (e->type() == FTEvent::OtherPersonalEvent && e->subtype() == m_subtype)
            if (const FTPerson* p = e->person())
                m_typePeople.insert(p);
        return true;
    });
}

void EventsGrid::setNotTheEventType(bool inverted)
{
    m_inverted = inverted;
}

void EventsGrid::sortByFamilyName()
{
    m_byFamilyName = true;
    sortPeople();
}

void EventsGrid::sortByName()
{
    m_byFamilyName = false;
    sortPeople();
}

void EventsGrid::sortPeople()
{
    TextMatch::sortByName(m_people, [this](const FTPerson* p) {
        return m_byFamilyName ? FamilyNames::listedUnder(*p) + QChar(1) + p->name() : p->name();
    });
}

EventsGrid::Events EventsGrid::eventsOf(const QList<FTPerson*>& people, ModelProgress* progress)
{
    Events out;
    int earliest = 0;
    ModelProgress::Steps steps(progress, people.size(), 1);
    std::optional<ReleasingWalk> walk;
    if (!people.isEmpty())
        walk.emplace(*people.first()->context());
    // Every event the person and the couples have (not the partners' deaths), as the person's list has them.
    EventListOptions options;
    options.relatives = EventListOptions::Relatives::Marriages;
    options.taken = EventListOptions::Taken::Entered;
    // Each event's year is read once: over everybody, reading a stored value again costs more than the rest.
    struct Dated {
        int year;
        FTEvent* event;
    };
    std::vector<Dated> dated;
    for (qsizetype i = 0; i < people.size(); ++i) {
        steps.at(i);
        walk->releasePoint();
        const FTPerson* p = people[i];
        dated.clear();
        bool own = false;
        int last = 0;
        for (const FTPerson::ListedEvent& listed : p->listedEvents(options)) {
            FTEvent* e = listed.event;
            const int year = e ? e->year() : 0;
            if (year <= 0)
                continue;
            if (listed.relationship == EventInfo::Own) {
                if (!isGridType(e->type()))
                    continue;
                own = true;
                if (year > 100 && (earliest == 0 || year < earliest))
                    earliest = year;
            }
            last = std::max(last, year);
            dated.push_back({ year, e });
        }
        if (!own)
            continue;
        out.lastYear = std::max(out.lastYear, last);
        // Each event in the column of its decade, in the list's order there: an event after a year ("aft 1859")
        // stands in the list beside the next year's, but in the decade of its own year.
        std::stable_sort(dated.begin(), dated.end(),
            [](const Dated& a, const Dated& b) { return a.year / 10 < b.year / 10; });
        QList<FTEvent*> list;
        list.reserve(qsizetype(dated.size()));
        for (const Dated& d : dated)
            list << d.event;
        out.lists.insert(p, list);
    }
    out.firstDecade = earliest / 10 * 10;
    return out;
}

QString EventsGrid::headerLine(int firstDecade, int lastDecade)
{
    QStringList fields{L("EventsReportCsvHeader"),
        CsvWriter::quoted(QStringLiteral("%1 %2").arg(L("PreviousShort")).arg(firstDecade))};
    for (int d = firstDecade; d <= lastDecade; d += 10)
        fields << QStringLiteral("%1-%2").arg(d).arg(d + 9);
    return CsvWriter::line(fields);
}

QString EventsGrid::rowLine(const FTPerson* person, const QList<FTEvent*>& events, int firstDecade)
{
    QStringList fields{QString::number(person->numericId()),
        CsvWriter::escapedQuoted(person->nameWithBirthAndDeathYears(), CsvWriter::Empty::Quoted),
        CsvWriter::escapedQuoted(person->familyName(), CsvWriter::Empty::Quoted),
        stringFromInt(person->birth() ? person->birth()->year() : 0, QStringLiteral("Birth")),
        deathYearText(person)};
    const int first = firstDecade / 10;
    // Decades are column numbers; the column before the first decade takes every earlier event.
    auto column = [first](const FTEvent* e) {
        const int d = e->year() / 10;
        return d == 0 ? 0 : std::max(d, first - 1);
    };
    int current = first - 2;
    qsizetype i = 0;
    while (i < events.size()) {
        const int d = column(events[i]);
        if (d <= 0 || d <= current) {
            ++i;
            continue;
        }
        for (int skipped = current + 1; skipped < d; ++skipped)
            fields << QString();
        // The decade's events, one line each, in one cell.
        QString cell = cellText(events[i]);
        for (++i; i < events.size(); ++i) {
            const int next = column(events[i]);
            if (next > d)
                break;
            if (next > 0)
                cell += QLatin1Char('\n') + cellText(events[i]);
        }
        fields << CsvWriter::quoted(cell);
        current = d;
    }
    return CsvWriter::line(fields);
}

bool EventsGrid::generate(const QList<FTPerson*>& people, QString* path, ModelProgress* progress) const
{
    ModelProgress::begin(progress, QString());
    // The grid has always been UTF-8 without a byte-order mark.
    ReportFile file(QStringLiteral("csv"), m_moc);
    file.setByteOrderMark(false);
    file.setMessageWhenNotMade(QStringLiteral("UnableToCreateReport"));
    CsvWriter csv(file);
    if (!csv.create(QStringLiteral("%1_%2").arg(modelName, L("EventsReportFileName"))))
        return false;
    if (path)
        *path = csv.outputPath();
    ModelProgress::begin(progress, L("SortingEvents"));
    const Events events = eventsOf(people, progress);
    const int first = std::max(events.firstDecade, 1700);
    // The heading goes on to the decade of the latest event, and at least to the present one.
    const int now = (moment.isValid() ? moment : QDateTime::currentDateTime()).date().year();
    const int last = std::max(events.lastYear, now) / 10 * 10;
    bool written = csv.write(headerLine(first, last));
    ModelProgress::begin(progress, L("WritingEvents"));
    ModelProgress::Steps steps(progress, people.size(), 1);
    QString chunk;
    for (qsizetype i = 0; i < people.size() && written; ++i) {
        steps.at(i);
        chunk += rowLine(people[i], events.lists.value(people[i]), first);
        if (chunk.size() > 1 << 16) {
            written = csv.write(chunk);
            chunk.clear();
        }
    }
    written = written && csv.write(chunk);
    if (progress)
        progress->setPercent(100);
    // What could not be written whole is of no use to anyone: it never gets its name.
    if (!written)
        csv.discardOutputFile();
    if (!written || !csv.close()) {
        if (!csv.toldWhy())
            DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), csv.outputPath()));
        return false;
    }
    if (path)
        *path = csv.outputPath();
    return true;
}

QString EventsGrid::stringFromInt(int year, const QString& column)
{
    if (year != 0)
        return QString::number(year);
    return column == QLatin1String("Birth") ? QStringLiteral("0") : QStringLiteral("?");
}

QString EventsGrid::deathYearText(const FTPerson* person)
{
    // A death known without a year happened at a date not known; the "?" is for a person with no death.
    const QString year = KnownDeath::shownYear(person);
    return year.isEmpty() ? stringFromInt(0, QStringLiteral("Death")) : CsvWriter::quotedWhenNeeded(year);
}

std::vector<std::unique_ptr<EventInfo>> EventsGrid::eventsOfPerson(FTPerson* person, bool dateAscending)
{
    if (!person)
        return {};
    EventListOptions options;
    options.relatives = EventListOptions::Relatives::None;
    options.taken = EventListOptions::Taken::Entered;
    std::vector<std::unique_ptr<EventInfo>> rows = person->createEventInfoArray(options);
    // The other way round, the list's dates are turned about and the events of one date keep its order.
    if (!dateAscending)
        std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
            return x->pEvent()->lDateForEventsListSort() > y->pEvent()->lDateForEventsListSort();
        });
    return rows;
}
