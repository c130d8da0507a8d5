#include "reports/PeopleIndexCsv.h"

#include "model/FTMoc.h"
#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/KnownDeath.h"
#include "model/ModelFlags.h"
#include "model/ModelProgress.h"
#include "model/PersonYears.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "shell/CsvWriter.h"

#include <QFile>

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const char* const kColumnNames[] = {"Database", "PersonId", "FullName", "GivenNames", "FamilyName", "Gender",
    "BirthDate", "BirthYear", "BirthPlace", "DeathDate", "DeathYear", "DeathPlace", "FathersId", "FathersName",
    "MothersId", "MothersName", "ToDo", "SpousesOneCol", "SpousesMCol"};
static_assert(std::size(kColumnNames) == PeopleIndexCsv::ColumnCount);

QString text(const QString& value)
{
    return CsvWriter::escapedQuoted(value);
}

// What a line tells of an event: its date as typed, year and place (held: the event exists).
struct EventFacts {
    bool held = false;
    QString date;
    int year = 0;
    QString place;
    // Known to have happened on a date not known; of a death, known without a year (KnownDeath).
    bool undated = false;
};
EventFacts factsOf(const FTEvent* event)
{
    return event ? EventFacts { true, event->date(), event->year(), PlaceParts::shownOf(event),
        event->year() == 0 && ShownDates::undatedButHappened(event) }
                 : EventFacts();
}

// A relative as a line names them.
struct Relative {
    bool held = false;
    qint32 number = 0;
    QString name; // with birth and death years
};
Relative relativeOf(const FTPerson* person)
{
    return person ? Relative { true, person->numericId(), person->nameWithBirthAndDeathYears() } : Relative();
}

struct Couple {
    Relative partner;
    EventFacts marriage;
};

// A person's relatives and events as one line writes them, found through the records or read in bulk.
struct LineFacts {
    // The person's own values.
    qint32 number = 0;
    QString givenNames, familyName, gender, todo;
    QString fullName;
    EventFacts birth, death;
    Relative father, mother;
    std::vector<Couple> couples;
};

void addParentsFromRecord(const PeopleIndexCsv& csv, const FTPerson* person, LineFacts& f)
{
    using C = PeopleIndexCsv;
    if (csv.include[C::FathersId] || csv.include[C::FathersName])
        f.father = relativeOf(person->naturalFather());
    if (csv.include[C::MothersId] || csv.include[C::MothersName])
        f.mother = relativeOf(person->naturalMother());
}

void addCouplesFromRecord(const PeopleIndexCsv& csv, const FTPerson* person, LineFacts& f)
{
    if (!csv.include[PeopleIndexCsv::SpousesOneCol] && !csv.include[PeopleIndexCsv::SpousesMCol])
        return;
    for (const FTSpouseRel* couple : person->spouseRelsArray())
        f.couples.push_back({ relativeOf(couple->partnerOf(person)), factsOf(couple->marriage()) });
}

void addOwnFromRecord(const FTPerson* person, LineFacts& f)
{
    f.number = person->numericId();
    f.givenNames = person->givenNames();
    f.familyName = person->familyName();
    f.gender = person->gender();
    f.todo = person->todo();
}

LineFacts factsFromRecord(const PeopleIndexCsv& csv, const FTPerson* person)
{
    LineFacts f;
    addOwnFromRecord(person, f);
    f.birth = factsOf(person->birth());
    f.death = factsOf(person->death());
    f.death.undated = KnownDeath::withoutYear(person);
    f.fullName = PersonYears::nameWithBirthAndDeathYears(person->name(), f.birth.year, f.death.year, f.death.undated);
    addParentsFromRecord(csv, person, f);
    addCouplesFromRecord(csv, person, f);
    return f;
}

// The relatives and events of everybody in a database too large to read whole, read with one statement over each
// table (changes not saved yet count): a line then reads only its own person's record, where following each
// person's links would read their parents, couples and partners one statement at a time. Where the records order
// what a line shows by more than the rows tell (two natural fathers, several couples), the line asks its record.
class BulkRelatives {
public:
    BulkRelatives(const ObjectContext& context, const PeopleIndexCsv& csv)
        : m_parents(csv.include[PeopleIndexCsv::FathersId] || csv.include[PeopleIndexCsv::FathersName]
              || csv.include[PeopleIndexCsv::MothersId] || csv.include[PeopleIndexCsv::MothersName])
        , m_couples(csv.include[PeopleIndexCsv::SpousesOneCol] || csv.include[PeopleIndexCsv::SpousesMCol])
    {
        // Names, dates and places of everybody, end to end.
        m_texts.reserve(qsizetype(StoredRows::sizeHint(context, QString::fromLatin1(FTPerson::kEntityName))) * 24
                        + qsizetype(StoredRows::sizeHint(context, QString::fromLatin1(FTEvent::kEntityName))) * 24);
        readPeople(context);
        readEvents(context);
        if (m_parents)
            readParents(context);
        readCouples(context);
    }

    // The number of couples of a person (spouseRels).
    int coupleCount(qint64 key) const
    {
        return live(key) ? int(m_people[size_t(key)].couplesEnd - m_people[size_t(key)].couplesBegin) : 0;
    }

    LineFacts factsOf(const PeopleIndexCsv& csv, const FTPerson* person) const
    {
        const qint64 key = person->primaryKey();
        if (!live(key))
            return factsFromRecord(csv, person);
        const Person& p = m_people[size_t(key)];
        LineFacts f;
        if (p.ownFromRecord) {
            addOwnFromRecord(person, f);
        } else {
            f.number = p.number;
            f.givenNames = textOf(p.given);
            f.familyName = textOf(p.family);
            f.gender = textOf(p.genderText);
        }
        f.birth = event(p.birth);
        f.death = event(p.death);
        f.death.undated = p.deathUndated;
        f.fullName = PersonYears::nameWithBirthAndDeathYears(
            p.ownFromRecord ? person->name() : textOf(p.name), f.birth.year, f.death.year, f.death.undated);
        if (m_parents) {
            if (p.parentsInDoubt) {
                addParentsFromRecord(csv, person, f);
            } else {
                f.father = relative(p.father);
                f.mother = relative(p.mother);
            }
        }
        if (m_couples) {
            std::vector<quint32> couples(m_personCouples.begin() + p.couplesBegin, m_personCouples.begin() + p.couplesEnd);
            if (!inMarriageOrder(couples)) {
                addCouplesFromRecord(csv, person, f);
            } else {
                for (const quint32 at : couples) {
                    const CoupleRow& c = m_coupleRows[at];
                    const qint64 partner = c.partnerCount != 2 ? 0 : c.partners[0] == key ? c.partners[1] : c.partners[0];
                    f.couples.push_back({ relative(partner), event(c.marriage) });
                }
            }
        }
        return f;
    }

private:
    static constexpr quint32 kNone = UINT32_MAX;
    // Sorts a person's couples by the date of their marriage, then by number, as the person's record lists them;
    // false when the rows cannot tell (a couple married without a date, or two alike), which the record's own
    // order of its couples and their children's births settle.
    bool inMarriageOrder(std::vector<quint32>& couples) const
    {
        if (couples.size() < 2)
            return true;
        const auto sortKey = [this](quint32 at) {
            const CoupleRow& c = m_coupleRows[at];
            return std::pair(c.marriage == kNone ? 0 : m_events[c.marriage].longDate, c.number);
        };
        for (const quint32 at : couples)
            if (sortKey(at).first == 0)
                return false;
        std::sort(couples.begin(), couples.end(), [&](quint32 a, quint32 b) { return sortKey(a) < sortKey(b); });
        for (size_t i = 1; i < couples.size(); ++i)
            if (sortKey(couples[i - 1]) == sortKey(couples[i]))
                return false;
        return true;
    }
    struct Span {
        quint32 start = 0, end = 0;
    };
    struct Person {
        bool live = false;
        // The record tells its own values: it is in memory, or works out its names, or may hold a to-do text.
        bool ownFromRecord = false;
        bool parentsInDoubt : 1 = false;
        // The death is known and its year is not (KnownDeath): read with the person's cause of death, the death
        // event's texts and the citations.
        bool deathUndated : 1 = false;
        quint8 gender = 0; // 1 male, 2 female
        qint32 number = 0;
        Span name, family, given, genderText;
        quint32 birth = kNone, death = kNone; // into m_events
        qint64 father = 0, mother = 0;
        quint32 couplesBegin = 0, couplesEnd = 0; // into m_personCouples
    };
    struct Event {
        Span date, place;
        qint32 year = 0;
        quint32 longDate = 0; // FTEvent::lDate()
    };
    struct CoupleRow {
        bool live = false;
        qint32 number = 0;
        quint32 marriage = kNone;
        int partnerCount = 0;
        qint64 partners[2] = {};
    };

    bool live(qint64 key) const { return key > 0 && size_t(key) < m_people.size() && m_people[size_t(key)].live; }
    Span keep(const QByteArray& utf8)
    {
        const auto start = quint32(m_texts.size());
        m_texts.append(utf8);
        return { start, quint32(m_texts.size()) };
    }
    QString textOf(Span span) const { return QString::fromUtf8(m_texts.constData() + span.start, span.end - span.start); }
    EventFacts event(quint32 at) const
    {
        if (at == kNone)
            return {};
        const Event& e = m_events[at];
        const QString date = textOf(e.date);
        return { true, date, e.year, PlaceParts::shown(textOf(e.place)),
            e.year == 0 && ShownDates::undatedButHappened(date) };
    }
    Relative relative(qint64 key) const
    {
        if (!live(key))
            return {};
        const Person& p = m_people[size_t(key)];
        const int born = p.birth == kNone ? 0 : m_events[p.birth].year;
        const int died = p.death == kNone ? 0 : m_events[p.death].year;
        return { true, p.number, PersonYears::nameWithBirthAndDeathYears(textOf(p.name), born, died, p.deathUndated) };
    }
    template <typename T> static void grow(std::vector<T>& v, qint64 key)
    {
        if (size_t(key) >= v.size()) {
            if (size_t(key) >= v.capacity())
                v.reserve(std::max(size_t(key) + 1, 2 * v.capacity()));
            v.resize(size_t(key) + 1);
        }
    }

    void readPeople(const ObjectContext& context)
    {
        const QString entity = QString::fromLatin1(FTPerson::kEntityName);
        m_people.reserve(size_t(StoredRows::sizeHint(context, entity)) + 1);
        const QByteArray male = LocalizedString(QStringLiteral("MaleShort")).toUtf8();
        const QByteArray female = LocalizedString(QStringLiteral("FemaleShort")).toUtf8();
        StoredRows::forEach(context, entity,
            { QStringLiteral("numericId"), QStringLiteral("name"), QStringLiteral("gender"), QStringLiteral("familyName"),
                QStringLiteral("givenNames"), QStringLiteral("extraData"), QStringLiteral("causeOfDeath") },
            [&](const StoredRows::Row& r) {
                grow(m_people, r.key());
                Person& p = m_people[size_t(r.key())];
                p.live = true;
                p.number = qint32(r.number(0));
                // Until the death is read: a cause kept on the person says it with or without a death event.
                p.deathUndated = KnownDeath::knownByCause(r.utf8(6));
                const QByteArray name = r.utf8(1), gender = r.utf8(2), family = r.utf8(3), given = r.utf8(4);
                p.name = keep(name);
                p.gender = gender == male ? 1 : gender == female ? 2 : 0;
                p.ownFromRecord = r.inMemory() || family.isEmpty() || (given.isEmpty() && !name.isEmpty())
                    || !r.utf8(5).isNull();
                if (!p.ownFromRecord) {
                    p.family = keep(family);
                    p.given = keep(given);
                    p.genderText = keep(gender);
                }
            });
    }

    void readEvents(const ObjectContext& context)
    {
        const EntityDescription* births = context.schema().entityNamed(QStringLiteral("BirthEvent"));
        const EntityDescription* deaths = context.schema().entityNamed(QStringLiteral("DeathEvent"));
        const EntityDescription* marriages = context.schema().entityNamed(QStringLiteral("MarriageEvent"));
        // A record keeps the first event in key order that names it, as when it is read from the file.
        // The deaths without a year that no text states, by event: a citation may still state them.
        std::vector<std::pair<qint64, qint64>> unstated;
        StoredRows::forEach(context, QString::fromLatin1(FTEvent::kEntityName),
            { QStringLiteral("person"), QStringLiteral("spouseRel"), QStringLiteral("date"), QStringLiteral("year"),
                QStringLiteral("place"), QStringLiteral("qual"), QStringLiteral("day"), QStringLiteral("month"),
                QStringLiteral("notes"), QStringLiteral("causeOfEvent"), QStringLiteral("name") },
            [&](const StoredRows::Row& r) {
                quint32* slot = nullptr;
                if (r.entity() == births || r.entity() == deaths) {
                    const qint64 person = r.number(0);
                    if (!live(person))
                        return;
                    slot = r.entity() == births ? &m_people[size_t(person)].birth : &m_people[size_t(person)].death;
                } else if (r.entity() == marriages && m_couples) {
                    const qint64 couple = r.number(1);
                    if (couple <= 0)
                        return;
                    grow(m_coupleRows, couple);
                    slot = &m_coupleRows[size_t(couple)].marriage;
                } else {
                    return;
                }
                if (*slot != kNone)
                    return;
                *slot = quint32(m_events.size());
                const int year = int(r.number(3));
                m_events.push_back({ keep(r.utf8(2)), keep(r.utf8(4)), year,
                    Dates::getLongDate(int(r.number(5)), int(r.number(6)), int(r.number(7)), year) });
                if (r.entity() == deaths) {
                    Person& p = m_people[size_t(r.number(0))];
                    // (Only a death without a year has its texts read.)
                    p.deathUndated = year == 0 && (p.deathUndated || KnownDeath::knownByRow(r, { 2, 4, 8, 9, 10 }));
                    if (year == 0 && !p.deathUndated)
                        unstated.emplace_back(r.key(), r.number(0));
                }
            });
        KnownDeath::findCited(
            context, unstated, [this](qint64 person) { m_people[size_t(person)].deathUndated = true; });
    }

    void readParents(const ObjectContext& context)
    {
        StoredRows::forEach(context, QString::fromLatin1(FTPcRel::kEntityName),
            { QStringLiteral("parent"), QStringLiteral("child"), QStringLiteral("pcRelType") },
            [&](const StoredRows::Row& r) {
                const qint64 parent = r.number(0), child = r.number(1);
                const qint64 type = r.number(2);
                const int kind = type == 3 ? FTPcRel::kAdopted : int(type);
                if (!(kind & FTPcRel::kNatural) || !live(parent) || !live(child))
                    return;
                const quint8 gender = m_people[size_t(parent)].gender;
                Person& c = m_people[size_t(child)];
                qint64* slot = gender == 1 ? &c.father : gender == 2 ? &c.mother : nullptr;
                if (!slot)
                    return;
                // Which of two is the first, the record's own order of its links decides.
                if (*slot)
                    c.parentsInDoubt = true;
                *slot = parent;
            });
    }

    void readCouples(const ObjectContext& context)
    {
        StoredRows::forEach(context, QString::fromLatin1(FTSpouseRel::kEntityName), { QStringLiteral("numericId") },
            [&](const StoredRows::Row& r) {
                grow(m_coupleRows, r.key());
                m_coupleRows[size_t(r.key())].live = true;
                m_coupleRows[size_t(r.key())].number = qint32(r.number(0));
            });
        std::vector<std::pair<qint64, qint64>> pairs; // person, couple
        StoredRows::forEachPair(context, QString::fromLatin1(FTPerson::kEntityName), QStringLiteral("spouseRels"),
            [&](qint64 person, qint64 couple) {
                if (live(person) && couple > 0 && size_t(couple) < m_coupleRows.size() && m_coupleRows[size_t(couple)].live)
                    pairs.emplace_back(person, couple);
            });
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        m_personCouples.reserve(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto [person, couple] = pairs[i];
            Person& p = m_people[size_t(person)];
            if (i == 0 || pairs[i - 1].first != person)
                p.couplesBegin = quint32(m_personCouples.size());
            m_personCouples.push_back(quint32(couple));
            p.couplesEnd = quint32(m_personCouples.size());
            CoupleRow& c = m_coupleRows[size_t(couple)];
            if (c.partnerCount < 2)
                c.partners[c.partnerCount] = person;
            ++c.partnerCount;
        }
    }

    const bool m_parents;
    const bool m_couples;
    QByteArray m_texts; // every name, date and place kept, end to end
    std::vector<Person> m_people; // by key
    std::vector<Event> m_events;
    std::vector<CoupleRow> m_coupleRows; // by key
    std::vector<quint32> m_personCouples;
};

QString lineOf(const PeopleIndexCsv& csv, const LineFacts& f, const QString& databaseName, int spouseColumns)
{
    using C = PeopleIndexCsv;
    // The fields go straight into the line, comma before each but the first.
    QString line;
    line.reserve(256);
    bool first = true;
    const auto add = [&](const QString& field) {
        if (!first)
            line += QLatin1Char(',');
        first = false;
        line += field;
    };
    // A date is a text like any other: a spreadsheet shows it as typed, without quote marks of its own.
    const auto dateOf = [](const EventFacts& e) { return text(ShownDates::ofText(e.date)); };
    const auto yearOf = [](const EventFacts& e) { return CsvWriter::number(e.year); };
    const auto placeOf = [](const EventFacts& e) { return text(e.place); };
    for (int c = 0; c < C::SpousesOneCol; ++c) {
        if (!csv.include[c])
            continue;
        switch (C::Column(c)) {
        case C::Database: add(text(databaseName)); break;
        case C::PersonId: add(QString::number(f.number)); break;
        case C::FullName: add(text(f.fullName)); break;
        case C::GivenNames: add(text(f.givenNames)); break;
        case C::FamilyName: add(text(f.familyName)); break;
        case C::Gender: add(text(f.gender)); break;
        case C::BirthDate: add(dateOf(f.birth)); break;
        case C::BirthYear: add(yearOf(f.birth)); break;
        case C::BirthPlace: add(placeOf(f.birth)); break;
        case C::DeathDate:
            // A death known by anything but its date reads as one whose date is not known.
            add(text(KnownDeath::shownDate(f.death.date, f.death.undated)));
            break;
        case C::DeathYear: add(yearOf(f.death)); break;
        case C::DeathPlace: add(placeOf(f.death)); break;
        case C::FathersId: add(CsvWriter::number(f.father.number)); break;
        case C::FathersName: add(text(f.father.name)); break;
        case C::MothersId: add(CsvWriter::number(f.mother.number)); break;
        case C::MothersName: add(text(f.mother.name)); break;
        case C::ToDo: add(text(f.todo)); break;
        default: break;
        }
    }
    if (csv.include[C::SpousesOneCol]) {
        QStringList names;
        for (const Couple& couple : f.couples)
            if (couple.partner.held)
                names << C::oneFieldName(couple.partner.name);
        add(CsvWriter::quoted(names.join(QStringLiteral(", ")), CsvWriter::Empty::Quoted));
    }
    if (csv.include[C::SpousesMCol]) {
        int written = 0;
        for (const Couple& couple : f.couples) {
            const Relative& partner = couple.partner;
            const EventFacts& marriage = couple.marriage;
            QString name = partner.name;
            QString place = marriage.place;
            name.replace(QLatin1Char(','), QLatin1Char(';'));
            place.replace(QLatin1Char(','), QLatin1Char(';'));
            // Only the labels that have a value: a marriage without a date or place writes neither label.
            QString field;
            const auto addPart = [&field](const QString& label, const QString& value) {
                if (value.trimmed().isEmpty())
                    return;
                if (!field.isEmpty())
                    field += QLatin1Char(' ');
                field += label + QLatin1String(" = ") + value + QLatin1Char(';');
            };
            addPart(QStringLiteral("ID"), partner.held ? QString::number(partner.number) : QString());
            addPart(L("Name"), name);
            // A marriage known to have happened at a date not known reads so, as the death column says it.
            addPart(L("Date"), ShownDates::ofText(marriage.date));
            addPart(L("Year"), CsvWriter::number(marriage.year));
            addPart(L("Place"), place);
            add(text(field));
            ++written;
        }
        for (; written < spouseColumns; ++written)
            add(QString());
    }
    return line;
}
}

QString PeopleIndexCsv::defaultsKey(Column column)
{
    return QStringLiteral("piCsvInclude") + QLatin1String(kColumnNames[column]);
}

QString PeopleIndexCsv::columnLabel(Column column)
{
    const QString key = QLatin1String("IndexCsvInclude") + QLatin1String(kColumnNames[column]);
    return LocalizedString(key);
}

PeopleIndexCsv PeopleIndexCsv::fromDefaults()
{
    PeopleIndexCsv csv;
    const UserDefaults& defaults = UserDefaults::standard();
    for (int c = 0; c < ColumnCount; ++c)
        csv.include[c] = defaults.boolForKey(defaultsKey(Column(c)));
    return csv;
}

PeopleIndexCsv PeopleIndexCsv::everything()
{
    PeopleIndexCsv csv;
    std::fill(std::begin(csv.include), std::end(csv.include), true);
    return csv;
}

int PeopleIndexCsv::maxSpouses(const QList<FTPerson*>& people)
{
    qsizetype most = 0;
    std::optional<ReleasingWalk> walk;
    if (!people.isEmpty())
        walk.emplace(*people.first()->context(), ReleasingWalk::Keeps::Nothing);
    for (const FTPerson* person : people) {
        walk->releasePoint();
        most = qMax(most, person->spouseRels().size());
    }
    return int(most);
}

QString PeopleIndexCsv::oneFieldName(const QString& value)
{
    QString s = value;
    s.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('"'), QLatin1Char(' '));
    return s;
}

QString PeopleIndexCsv::headerLine(int spouseColumns) const
{
    QStringList labels;
    for (int c = 0; c < SpousesOneCol; ++c)
        if (include[c])
            labels << columnLabel(Column(c));
    if (include[SpousesOneCol])
        labels << QStringLiteral("%1(%2)").arg(L("Spouse"), L("pluralization"));
    if (include[SpousesMCol])
        for (int n = 1; n <= spouseColumns; ++n)
            labels << QStringLiteral("%1%2").arg(L("Spouse")).arg(n);
    return labels.join(QLatin1Char(','));
}

QString PeopleIndexCsv::personLine(const FTPerson* person, const QString& databaseName, int spouseColumns) const
{
    return lineOf(*this, factsFromRecord(*this, person), databaseName, spouseColumns);
}

QString PeopleIndexCsv::write(const QList<FTPerson*>& people, const QString& databaseName, ModelProgress* progress) const
{
    CsvWriter csv(people.isEmpty() ? nullptr : people.first()->context());
    // Only lines of text come out: the relatives and events read for them go once the listing is written.
    std::optional<ReleasingWalk> walk;
    if (!people.isEmpty())
        walk.emplace(*people.first()->context(), ReleasingWalk::Keeps::Nothing);
    // Reading everybody's relatives costs about as much as following those of a tenth of the people one by one:
    // a short list follows its own. Hebrew dates are worked out by each event's record.
    std::optional<BulkRelatives> bulk;
    if (walk && walk->givesBack() && !gHebrewDates
        && people.size() >= StoredRows::sizeHint(*people.first()->context(), QString::fromLatin1(FTPerson::kEntityName)) / 10)
        bulk.emplace(*people.first()->context(), *this);
    int spouseColumns = 0;
    if (include[SpousesMCol]) {
        if (bulk) {
            for (const FTPerson* person : people)
                spouseColumns = std::max(spouseColumns, bulk->coupleCount(person->primaryKey()));
        } else {
            spouseColumns = maxSpouses(people);
        }
    }
    if (!csv.create(QStringLiteral("%1_%2").arg(databaseName, L("Index"))))
        return {};
    // A listing cut short (a full disk) is not left behind looking complete.
    const auto failed = [&csv] {
        csv.discardOutputFile();
        if (!csv.toldWhy())
            DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), csv.outputPath()));
        return QString();
    };
    // Each line goes out as it is made, so the whole file is never held in memory.
    if (!csv.writeRecord(headerLine(spouseColumns)))
        return failed();
    if (progress)
        progress->setPercent(0);
    ModelProgress::Steps steps(progress, people.size(), 2);
    // Everybody of a large database is more than memory holds: what each line read is given back as it goes.
    for (qsizetype i = 0; i < people.size(); ++i) {
        steps.at(i);
        walk->releasePoint();
        const FTPerson* person = people[i];
        const QString line = bulk ? lineOf(*this, bulk->factsOf(*this, person), databaseName, spouseColumns)
                                  : personLine(person, databaseName, spouseColumns);
        if (!csv.writeRecord(line))
            return failed();
    }
    if (progress)
        progress->setPercent(0);
    if (!csv.close())
        return failed();
    return csv.outputPath();
}
