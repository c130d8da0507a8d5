/*
 * Builds the statistics as a flat list of display rows and writes them out as RTF. countRecords()
 * starts the list afresh with the record counts, addLifespans() appends the figures about ages and
 * people to whatever is there, and save() only reads the rows, so the calls belong in that order.
 * Repeating addLifespans() without countRecords() before it would append its rows a second time.
 * Counting works mostly on stored rows, and person records are fetched just for those whose names
 * are shown.
 */
#include "reports/DatabaseStatistics.h"

#include "reports/ListingReport.h"
#include "reports/NarrativeReport.h"

#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FamilyNames.h"
#include "model/ModelProgress.h"
#include "model/KnownDeath.h"
#include "model/StoredPeople.h"

#include "model/BidiText.h"
#include "shell/RtfWriter.h"

#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"
#include "platform/store/StoredRows.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace {
const QString& kCrLf = ListingReport::kCrLf;
const auto L = ListingReport::label;
const auto t = ListingReport::rtf;

// One row of the record counts: the key of its label, the entity whose stored rows are counted,
// and the key under which the number is found in that entity's counts.
struct Kind {
    const char* label;
    const char* entity;
    int eventType; // 0: every record of the entity
};
// The order here matters only between labels that compare equal, since countRecords() sorts by the
// translated text. Kinds that share "Event" are served by one pass over that table.
const Kind kKinds[] = {
    { "StatsPeople", "Person", 0 }, { "StatsBirths", "Event", FTEvent::BirthEvent },
    { "StatsDeaths", "Event", FTEvent::DeathEvent }, { "StatsEvents", "Event", 0 },
    { "StatsMarriages", "Event", FTEvent::MarriageEvent }, { "StatsOtherMarriage", "Event", FTEvent::OtherMarriageEvent },
    { "StatsOtherPersonal", "Event", FTEvent::OtherPersonalEvent }, { "StatsEventTypes", "EventType", 0 },
    { "StatsPictures", "Picture", 0 }, { "StatsStoryPages", "Story", 0 }, { "StatsProjectViews", "ProjectView", 0 },
    { "StatsSources", "Source", 0 }, { "StatsSourceCitations", "SourceRel", 0 }, { "StatsPcRels", "PcRel", 0 },
    { "StatsSpouseRels", "SpouseRel", 0 },
};

// One person in the lists of the aged. The loop over everyone fills in just the person and the
// age; the names and sort keys stay empty until the lists are sorted, and the family name is set
// only for ByFamilyName.
struct Aged {
    FTPerson* person;
    int age;
    QString nameWithYears;
    QString familyName;
    // The two as they sort.
    TextMatch::SortName sortName;
    TextMatch::SortName sortFamily;
};
}

DatabaseStatistics::DatabaseStatistics(FTMoc* moc)
    : m_moc(moc)
{
}

void DatabaseStatistics::countRecords(ModelProgress* progress)
{
    // Clearing the rows drops earlier lifespan rows too, so the flag has to fall with them.
    m_rows.clear();
    m_lifespansAdded = false;
    QList<const Kind*> kinds;
    for (const Kind& k : kKinds)
        kinds << &k;
    std::stable_sort(kinds.begin(), kinds.end(), [](const Kind* a, const Kind* b) {
        return L(a->label).compare(L(b->label), Qt::CaseInsensitive) < 0;
    });
    ModelProgress::begin(progress, L("StatsReport"));
    ReadBurst burst(m_moc);
    // Counted from the stored rows, each table once (the events by type in the same pass), no record read.
    QHash<QString, QHash<int, int>> counts; // by entity, then by event type (0: all)
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const Kind* kind = kinds[i];
        // Counting takes the bar as far as 80: with 15 kinds the first step gives 1 * 80 / 15 = 5
        // and the last gives 80.
        if (progress)
            progress->setPercent(int((i + 1) * 80 / kinds.size()));
        const QString entity = QString::fromLatin1(kind->entity);
        const int type = kind->eventType;
        // The first kind met of an entity fills its counts and later ones only look them up. The
        // reference into the hash stays valid because nothing is inserted into counts while it is
        // in use.
        if (!counts.contains(entity)) {
            QHash<int, int>& byType = counts[entity];
            if (entity == QLatin1String(FTEvent::kEntityName))
                countEventsThatHappened(byType);
            else
                StoredRows::forEach(*m_moc, entity, {}, [&byType](const StoredRows::Row&) { ++byType[0]; });
        }
        // A type that never occurred has no entry and reads as 0, which leaves its row out.
        const int n = counts[entity].value(type);
        if (n > 0)
            add(L(kind->label), n, true);
        // The thumbnails' row follows the place where pictures sort, and is added even when its
        // number is 0 or the pictures' own row was left out.
        if (entity == QLatin1String("Picture"))
            add(L("PicThumbs"), m_moc->count<FTPicture>([](const FTPicture* p) { return p->originalPicture() != nullptr; }),
                true);
    }
    if (progress)
        progress->setPercent(0);
}

// Every person is given a birth and a death, and every couple a marriage, whether or not anything is known of
// them: an event counts when it holds something, a date, a place, a description, a note or a citation.
void DatabaseStatistics::countEventsThatHappened(QHash<int, int>& byType) const
{
    QSet<qint64> cited;
    StoredRows::forEach(*m_moc, QStringLiteral("SourceRel"), { QStringLiteral("event") },
        [&cited](const StoredRows::Row& r) {
            // A citation that belongs to something other than an event has no event key here and
            // is passed over.
            if (const qint64 event = r.number(0); event > 0)
                cited.insert(event);
        });
    // An event's own kind's name ("Marriage" for a MARR) describes nothing: the file or the program gave it.
    QHash<QString, QByteArray> kindNames;
    // Each subtype's name is looked up once and kept as UTF-8, to be compared with the raw column
    // bytes. The reference returned holds only until the next insertion, so it must be used at
    // once.
    const auto kindName = [&kindNames](const QString& subtype) -> const QByteArray& {
        auto it = kindNames.find(subtype);
        if (it == kindNames.end())
            it = kindNames.insert(subtype, EventTypesVocabulary::nameForTag(subtype).toUtf8());
        return *it;
    };
    // A death counts as its person's years count it (KnownDeath): by what it states, its citations and the cause of
    // death kept on its person. The causes are read only of the people whose death states nothing itself.
    std::vector<qint64> unstated;
    // These are positions in the column list passed just below; a column added or moved there must
    // be added or moved here as well.
    enum { Type, Year, Date, Place, Notes, Cause, Name, Comments, Subtype, Person };
    StoredRows::forEach(*m_moc, QString::fromLatin1(FTEvent::kEntityName),
        { QStringLiteral("type"), QStringLiteral("year"), QStringLiteral("date"), QStringLiteral("place"),
          QStringLiteral("notes"), QStringLiteral("causeOfEvent"), QStringLiteral("name"), QStringLiteral("comments"),
          QStringLiteral("subtype"), QStringLiteral("person") },
        [&](const StoredRows::Row& r) {
            // Text made only of white space counts as nothing.
            const auto has = [&r](int i) { return !r.utf8(i).trimmed().isEmpty(); };
            const int type = int(r.number(Type));
            bool happened = r.number(Year) != 0 || cited.contains(r.key());
            if (!happened && type == FTEvent::DeathEvent) {
                happened = KnownDeath::knownByRow(r, { Date, Place, Notes, Cause, Name });
                // The person's key is pushed once for each such death, duplicates included; the
                // second pass relies on this to count events rather than people.
                if (!happened && r.number(Person) > 0)
                    unstated.push_back(r.number(Person));
            } else if (!happened) {
                happened = has(Date) || has(Place) || has(Notes) || has(Comments) || has(Cause)
                    || (has(Name) && r.utf8(Name).trimmed() != kindName(r.text(Subtype)));
            }
            if (!happened)
                return;
            // Each event that counts is entered twice, in the total under 0 and under its own
            // type, so a birth raises both "StatsEvents" and "StatsBirths".
            ++byType[0];
            ++byType[type];
        });
    if (unstated.empty())
        return;
    // (A person with two such deaths counts both, as the pass above counts each event.)
    std::sort(unstated.begin(), unstated.end());
    // The lookup needs each person once, while unstated keeps its repeats: {4, 7, 7} gives people
    // {4, 7}.
    std::vector<qint64> people = unstated;
    people.erase(std::unique(people.begin(), people.end()), people.end());
    StoredRows::forKeys(*m_moc, QString::fromLatin1(FTPerson::kEntityName), people, { QStringLiteral("causeOfDeath") },
        [&](const StoredRows::Row& r) {
            if (!KnownDeath::knownByCause(r.utf8(0)))
                return;
            // The width of the range is the number of that person's unstated deaths: with {4, 7,
            // 7}, a cause of death on person 7 adds 2. The search needs unstated to be sorted, as
            // it was above.
            const auto [from, to] = std::equal_range(unstated.begin(), unstated.end(), r.key());
            byType[0] += int(to - from);
            byType[FTEvent::DeathEvent] += int(to - from);
        });
}

void DatabaseStatistics::addLifespans(Order order, ModelProgress* progress)
{
    // total takes in everyone of the gender, lifespans only those with a usable age; the average
    // is sum over lifespans, not over total.
    struct Gender {
        int total = 0, lifespans = 0, under20 = 0, over80 = 0, over90 = 0, over100 = 0;
        qint64 sum = 0;
    } male, female;
    QList<Aged> list80, list90, list100;
    QList<FTPerson*> titled;
    std::array<int, 200> histogram {};
    int earliestYear = 10000;
    FTPerson* earliest = nullptr;

    const QString king = L("KingTitle"), queen = L("QueenTitle"), maleShort = L("MaleShort"),
                  femaleShort = L("FemaleShort");
    // Everyone's gender, title and dates from the stored rows: only the people the lists name are read, many to a
    // statement, and given back once their lines are written (the report keeps only its text).
    ReleasingWalk walk(*m_moc, ReleasingWalk::Keeps::Nothing);
    ReadBurst burst(m_moc);
    const StoredPeople people(*m_moc, StoredPeople::Genders | StoredPeople::Dates);
    {
        // The bound is the same as that of the lists below, so the people fetched together here
        // include those that record() is asked for in the loop. Change the two together.
        std::vector<qint64> named;
        for (qint64 key : people.keys())
            if (people[key].death.yearsSince(people[key].birth) > 79)
                named.push_back(key);
        StoredRows::read(*m_moc, QString::fromLatin1(FTPerson::kEntityName), named);
    }
    const auto record = [this](qint64 key) {
        return static_cast<FTPerson*>(m_moc->objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), key));
    };
    StoredRows::forEach(*m_moc, QString::fromLatin1(FTPerson::kEntityName), { QStringLiteral("title") },
        [&](const StoredRows::Row& r) {
            const QString title = r.text(0);
            if (!title.isEmpty() && (title.contains(king) || title.contains(queen)))
                if (FTPerson* p = record(r.key()))
                    titled << p;
        });
    // Genders are compared as positions in genders(), so the short labels are looked up once and
    // not for each person. The search starts at 1, passing over position 0, and gives -1 when the
    // label is not in the list.
    const qsizetype maleCode = people.genders().indexOf(maleShort, 1);
    const qsizetype femaleCode = people.genders().indexOf(femaleShort, 1);
    const std::vector<qint64> keys = people.keys();
    qint64 earliestKey = 0;
    ModelProgress::begin(progress, L("StatsLifespan"));
    ModelProgress::Steps steps(progress, qsizetype(keys.size()), 2);
    for (size_t i = 0; i < keys.size(); ++i) {
        steps.at(qsizetype(i));
        const qint64 key = keys[i];
        const StoredPeople::Person& p = people[key];
        const StoredPeople::Date& birth = p.birth;
        const StoredPeople::Date& death = p.death;
        const int birthYear = birth.held ? birth.year : 0;
        const int deathYear = death.held ? death.year : 0;
        // This stands before the age tests because the earliest person needs just one known year,
        // not a lifespan. The comparison is strict, so among equal years the first person met
        // stays.
        for (int year : { birthYear, deathYear })
            if (year > 0 && year < earliestYear) {
                earliestYear = year;
                earliestKey = key;
            }
        // Someone with neither gender code still counts towards the earliest year and the ages at
        // death, but not towards the gender figures or the lists of the aged.
        Gender* gender = p.gender == maleCode ? &male : p.gender == femaleCode ? &female : nullptr;
        if (gender)
            ++gender->total;
        const int age = death.yearsSince(birth);
        // An age of 0 counts only when both years are known; a death recorded before the birth is no age at all.
        if (age == 0 && (birthYear == 0 || deathYear == 0 || deathYear < birthYear))
            continue;
        // The slots are ages 0 to 199. A higher age is left out of the ages at death but still
        // goes into the figures below.
        if (age < int(histogram.size()))
            ++histogram[age];
        if (!gender)
            continue;
        ++gender->lifespans;
        gender->sum += age;
        // Ages 20 to 79 pass both this test and the next without joining a band; they count only
        // in the average and the ages at death.
        if (age <= 19) {
            ++gender->under20;
            continue;
        }
        if (age <= 79)
            continue;
        const Aged aged { record(key), age, QString(), QString() };
        if (!aged.person)
            continue;
        // The bands are cumulative, not exclusive: someone who died at 95 is counted over 80 and
        // over 90 and stands in both lists.
        if (age > 79) {
            ++gender->over80;
            list80 << aged;
        }
        if (age > 89) {
            ++gender->over90;
            list90 << aged;
        }
        if (age > 99) {
            ++gender->over100;
            list100 << aged;
        }
    }

    auto genderRows = [this](const Gender& g, const char* plural, const char* average) {
        add(QStringLiteral("%1 %2").arg(L("NumberShort"), L(plural)), g.total, true);
        // Without a lifespan there is no average row, which also avoids dividing by zero. The
        // division drops the fraction: 205 years over 3 people gives 68. The band rows are added
        // even at 0.
        if (g.lifespans > 0)
            add(L(average), int(g.sum / g.lifespans), true);
        const QPair<const char*, int> bands[] = { { "LifespanUnder20", g.under20 }, { "LifespanOver80", g.over80 },
            { "LifespanOver90", g.over90 }, { "LifespanOver100", g.over100 } };
        for (const auto& band : bands)
            add(QStringLiteral("%1 %2").arg(L(plural), L(band.first)), band.second, true);
    };
    blank();
    genderRows(male, "Males", "AveMaleLifeSpan");
    blank();
    genderRows(female, "Females", "AveFemaleLifeSpan");

    // Only the key was kept during the loop, so a single record is fetched here however often the
    // minimum moved.
    if (earliestKey)
        earliest = record(earliestKey);
    if (earliest) {
        blank();
        add(L("EarliestRecorded"), 0, false);
        const int b = earliest->birth() ? earliest->birth()->year() : 0;
        const int d = earliest->death() ? earliest->death()->year() : 0;
        // A death known without a year ends the years as "date unknown" (KnownDeath), never as a living person's.
        const QString died = KnownDeath::shownYear(earliest);
        QString text = BidiText::shownName(earliest->name());
        if (b != 0 && !died.isEmpty())
            text += QStringLiteral(" (%1 - %2)").arg(b).arg(died);
        else if (b != 0)
            text += QStringLiteral(", %1 %2 AD").arg(L("born")).arg(b);
        else if (d != 0)
            text += QStringLiteral(", %1 %2 AD").arg(L("died")).arg(d);
        add(text, 0, false);
    }

    qint64 all = 0;
    for (int n : histogram)
        all += n;
    if (all > 0) {
        blank();
        const QString ageAtDeath = L("StatsAgeAtDeath");
        // Collects the ages since the last row written. Age 0 gets a row of its own, then one is
        // written at each multiple of ten: at age 20 it covers 11 to 20, and 30 people out of 120
        // make 25.0 percent. Decades in which nobody died get no row.
        int running = 0;
        for (int age = 0; age < int(histogram.size()); ++age) {
            running += histogram[age];
            const double percent = running * 100.0 / double(all);
            if (age == 0 && running != 0) {
                add(QStringLiteral("%1 < 1 %2 = %3%").arg(ageAtDeath, L("Year").toLower(),
                        QString::asprintf("%2.1f", percent)), running, false);
                running = 0;
            } else if (age > 0 && age % 10 == 0 && running != 0) {
                add(QStringLiteral("%1 %2 %3 %4 = %5%")
                        .arg(ageAtDeath, QString::asprintf("%02d", age - 9), L("ConjunctiveTo"),
                            QString::asprintf("%02d", age), QString::asprintf("%2.1f", percent)),
                    running, false);
                running = 0;
            }
        }
    }

    // Works on a copy, so the collected lists stay as they are. The names and sort keys are worked
    // out once for each person before sorting, not at every comparison. By age the oldest come
    // first, and equal ages or equal family names fall back on the name.
    auto sorted = [order](QList<Aged> list) {
        for (Aged& a : list) {
            a.nameWithYears = a.person->nameWithBirthAndDeathYears();
            a.sortName = TextMatch::SortName(a.nameWithYears);
            if (order == ByFamilyName) {
                a.familyName = FamilyNames::listedUnder(*a.person);
                a.sortFamily = TextMatch::SortName(a.familyName);
            }
        }
        std::stable_sort(list.begin(), list.end(), [order](const Aged& a, const Aged& b) {
            // Ages compare as numbers: as text "9" would come after "80".
            if (order == ByAgeAtDeath && a.age != b.age)
                return a.age > b.age;
            if (order == ByFamilyName) {
                const int byFamily = a.sortFamily.compareKey(b.sortFamily);
                if (byFamily != 0)
                    return byFamily < 0;
            }
            return a.sortName.compareKey(b.sortName) < 0;
        });
        return list;
    };
    // The upper limits keep a person from being listed twice: someone who died at 103 is in the
    // three lists and in each heading's number, but is named only under the first. A group's
    // heading is added even when its list is empty.
    const struct {
        const char* heading;
        const QList<Aged>* list;
        int maxAge;
    } groups[] = { { "Centenarians", &list100, INT_MAX }, { "Nonogenarians", &list90, 99 },
        { "Octigenarians", &list80, 89 } };
    for (const auto& group : groups) {
        blank();
        // The heading counts everyone at the age or above; the list shows only those below the next band.
        add(QStringLiteral("%1  (%2)").arg(L(group.heading)).arg(group.list->size()), 0, false);
        for (const Aged& a : sorted(*group.list))
            if (a.age <= group.maxAge)
                add(BidiText::shownName(a.nameWithYears, a.person->name().size()), a.age, true);
    }

    if (!titled.isEmpty()) {
        // The name with years is made once for each person, serving both as the sort key and as
        // the text shown.
        QList<QPair<QString, const FTPerson*>> royals;
        for (const FTPerson* p : std::as_const(titled))
            royals.push_back({ p->nameWithBirthAndDeathYears(), p });
        TextMatch::sortByName(royals, [](const auto& r) { return r.first; });
        blank();
        add(QStringLiteral("%1 (%2)").arg(L("Royalty")).arg(royals.size()), 0, false);
        // The name keeps to itself before the title.
        for (const auto& r : std::as_const(royals))
            add(QStringLiteral("%1 - %2").arg(BidiText::shownName(r.first, r.second->name().size()), r.second->title()),
                0, false);
    }
    if (progress)
        progress->setPercent(0);
    m_lifespansAdded = true;
}

bool DatabaseStatistics::save(RtfWriter& writer) const
{
    // An unset moment leaves the writer with its own date and time.
    if (moment.isValid())
        writer.setDateTime(moment);
    writer.setFileType(QStringLiteral("rtf"));
    if (!ListingReport::begin(writer, ListingReport::baseName(modelName, QStringLiteral("StatisticsFilename")), 8,
                              RtfWriter::standardStyles({ 0 }, 14)))
        return false;
    bool written = writer.write(QStringLiteral("\\pard\\plain \\s2\\f0\\fs28\\fi-1000\\li1000\\tx1000\\cf0\\par ") + kCrLf);
    // The write stands before "&& written", so it is tried even after an earlier one failed, and
    // one failure still makes the final result false.
    written = writer.write(t(QStringLiteral("%1 %2 %3 %4")
                                 .arg(L("StatsReport"), modelName, L("CreatedOn"), writer.titleDateText()))
                           + QStringLiteral(" \\par \\par ") + kCrLf)
        && written;
    QString body = QStringLiteral("\\pard\\plain \\s23\\qj\\f0\\fs22\\li200\\tx4000\\cf2\\par\\b0 ") + kCrLf;
    // Rows with a number get a tab before it, which the \tx4000 stop above lines up in a column. A
    // blank separator row has no text and comes out as an empty paragraph.
    for (const Row& row : m_rows)
        body += row.showCount ? QStringLiteral("%1 \\tab %2 \\par ").arg(t(row.name)).arg(row.count) + kCrLf
                              : QStringLiteral("%1 \\par ").arg(t(row.name)) + kCrLf;
    written = writer.write(body) && written;
    // Reached after a failed write as well: the outcome is handed over so that the file is ended
    // in either case.
    return NarrativeReport::endReportFile(writer, written);
}
