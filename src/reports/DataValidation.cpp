#include "reports/DataValidation.h"

#include "reports/ListingReport.h"
#include "reports/NarrativeReport.h"

#include "model/NineMonths.h"
#include "model/FTEvent.h"
#include "model/ShownDates.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/PersonYears.h"
#include "model/FTSpouseRel.h"
#include "model/MadeUpPartner.h"
#include "model/DateSpans.h"
#include "model/ModelProgress.h"
#include "model/KnownDeath.h"
#include "model/StoredPeople.h"

#include "shell/RtfWriter.h"

#include "platform/FTLog.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"

#include <QElapsedTimer>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>

namespace {
const auto L = ListingReport::label;

// The words of the reasons by sex: the first of each three for a man, the second for a woman, the third for a
// person of unknown sex, who is neither ("their parent", not "her mother").
struct Words {
    enum Sex { Man, Woman, Unknown };
    QString male = L("MaleShort");
    QString female = L("FemaleShort");
    Sex sexOf(const FTPerson* p) const
    {
        const QString g = p->gender();
        return g == male ? Man : g == female ? Woman : Unknown;
    }
    // The sex of a gender of the stored rows, by its index among StoredPeople::genders().
    static Sex sexOf(int gender, qsizetype maleIndex, qsizetype femaleIndex)
    {
        return gender == maleIndex ? Man : gender == femaleIndex ? Woman : Unknown;
    }
    static QString pick(Sex sex, const char* man, const char* woman, const char* unknown)
    {
        return L(sex == Man ? man : sex == Woman ? woman : unknown);
    }
    QString pick(const FTPerson* p, const char* man, const char* woman, const char* unknown) const
    {
        return pick(sexOf(p), man, woman, unknown);
    }
};

// One text of each of the records picked by a check (a name, a date as written), read from the stored rows many to
// a statement rather than a record at a time.
class StoredTexts {
public:
    StoredTexts(const ObjectContext& moc, const char* entityName, const QString& key, std::vector<qint64> keys)
    {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        m_keys.reserve(keys.size());
        m_texts.reserve(keys.size());
        StoredRows::forKeys(moc, QString::fromLatin1(entityName), keys, { key }, [this](const StoredRows::Row& r) {
            m_keys.push_back(r.key());
            m_texts.push_back(r.text(0));
        });
    }
    // Null for a key that names no record.
    QString operator[](qint64 key) const
    {
        const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        return at != m_keys.end() && *at == key ? m_texts[size_t(at - m_keys.begin())] : QString();
    }

private:
    std::vector<qint64> m_keys; // ascending
    std::vector<QString> m_texts;
};

// FTPerson::nameWithBirthAndDeathYears() of a person from the stored rows.
QString personText(const QString& name, const StoredPeople::Person& p)
{
    return PersonYears::nameWithBirthAndDeathYears(name, p.birth.year, p.death.year, p.death.undated);
}

quint32 packed(const FTEvent* e)
{
    return e ? e->lDate() : 0;
}

void logTime(const QElapsedTimer& timer, const char* check)
{
    FTLog(QStringLiteral("%1 msecs in %2\n\n").arg(timer.nsecsElapsed() / 1e6, 3, 'f', 3).arg(QLatin1String(check)));
}

template <class T> T* recordOf(const ObjectContext* moc, qint64 key)
{
    return static_cast<T*>(moc->objectWithPrimaryKey(QString::fromLatin1(T::kEntityName), key));
}

// The records of the keys in key order, read many to a statement.
template <class T> QList<T*> recordsOf(const ObjectContext* moc, std::vector<qint64> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    StoredRows::read(*moc, QString::fromLatin1(T::kEntityName), keys);
    QList<T*> out;
    for (qint64 key : keys)
        if (T* o = recordOf<T>(moc, key))
            out << o;
    return out;
}

void readPeople(const ObjectContext* moc, std::vector<qint64> keys)
{
    recordsOf<FTPerson>(moc, std::move(keys));
}

// What a reason calls the person: the first name, but the whole name of a partner the import made up ("Husband of
// Dee Nosex"), whose first word is a role and would read as another person ("Husband has no birth or death date").
QString calledBy(const FTPerson* p)
{
    return MadeUpPartner::recognise(p) ? p->name() : p->firstName();
}

// The key text less a closing full stop, where a reason goes on after it.
QString lead(const char* key)
{
    QString text = L(key);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
}

DataValidation::DataValidation(FTMoc* moc)
    : m_moc(moc)
{
}

std::shared_ptr<const StoredPeople> DataValidation::storedPeople(int read) const
{
    return m_people ? m_people : std::make_shared<const StoredPeople>(*m_moc, read);
}

QList<Inconsistency> DataValidation::run(ModelProgress* progress) const
{
    // The checks read their rows and then the records they report in many small reads: one read transaction.
    ReadBurst burst(m_moc);
    m_people = std::make_shared<const StoredPeople>(
        *m_moc, StoredPeople::Genders | StoredPeople::Dates | StoredPeople::Links | StoredPeople::DeathEvents
            | StoredPeople::KnownDeaths);
    const auto forget = qScopeGuard([this] { m_people.reset(); });
    QList<Inconsistency> out;
    if (checkBirthDates)
        checkBirths(out, progress);
    if (checkDeathDates)
        checkDeaths(out, progress);
    if (checkParentChildRelationships)
        checkLoops(out);
    if (checkUnconnectedPeople)
        checkUnconnected(out);
    if (checkMarriageDates)
        checkMarriages(out);
    if (peopleWithNoBirthAndDeathDates)
        checkNoDates(out);
    return out;
}

void DataValidation::checkBirths(QList<Inconsistency>& out, ModelProgress* progress) const
{
    QElapsedTimer timer;
    timer.start();
    const Words w;
    // The dates and genders of everyone from the stored rows; then the names and death dates of only the people
    // reported, read together.
    const auto read = storedPeople(
        StoredPeople::Genders | StoredPeople::Dates | StoredPeople::Links | StoredPeople::DeathEvents
            | StoredPeople::KnownDeaths);
    const StoredPeople& people = *read;
    const qsizetype male = people.genders().indexOf(w.male, 1);
    const qsizetype female = people.genders().indexOf(w.female, 1);
    struct Finding {
        const StoredPeople::Link* link;
        int age; // the parent's age at the birth, when reported
        bool afterDeath, beforeParent;
    };
    std::vector<Finding> found;
    std::vector<qint64> named, deaths;
    for (const StoredPeople::Link& l : people.links()) {
        if (l.type != FTPcRel::kNatural || !l.child || !l.parent)
            continue;
        const StoredPeople::Person& parent = people[l.parent];
        const StoredPeople::Date& born = people[l.child].birth;
        // A parent of unknown sex is checked as well, by the bounds that hold whichever it is: a father's.
        const bool mother = Words::sexOf(parent.gender, male, female) == Words::Woman;
        const int maximum = mother ? 45 : 70;
        const int years = born.yearsSince(parent.birth);
        const bool age = years != 0 && (years < 15 || years > maximum);
        // Born after the parent's death; a father's child may be born up to nine months after it.
        const quint32 birthKey = born.longDate();
        const quint32 deathKey = parent.death.longDate();
        const bool afterDeath = birthKey && deathKey && birthKey > (mother ? deathKey : nineMonthsAfter(deathKey));
        const bool beforeParent = birthKey && birthKey < parent.birth.longDate();
        if (!age && !afterDeath && !beforeParent)
            continue;
        found.push_back({ &l, age ? years : 0, afterDeath, beforeParent });
        named.push_back(l.child);
        if (beforeParent)
            named.push_back(l.parent);
        if (afterDeath)
            deaths.push_back(people.deathEvent(l.parent));
    }
    const StoredTexts names(*m_moc, FTPerson::kEntityName, QStringLiteral("name"), std::move(named));
    const StoredTexts died(*m_moc, FTEvent::kEntityName, QStringLiteral("date"), std::move(deaths));

    ModelProgress::begin(progress, QString());
    ModelProgress::Steps steps(progress, qsizetype(found.size()), 2);
    for (size_t i = 0; i < found.size(); ++i) {
        steps.at(qsizetype(i));
        const StoredPeople::Link& l = *found[i].link;
        const StoredPeople::Person& child = people[l.child];
        const StoredPeople::Person& parent = people[l.parent];
        const Words::Sex sex = Words::sexOf(parent.gender, male, female);
        const QString childName = names[l.child];
        const QString first = FTPerson::firstNameOf(childName);
        const QString text = personText(childName, child);
        if (found[i].age)
            out << Inconsistency(m_moc, l.child, text,
                QStringLiteral("%1 %2 %3 %4 %5'%6")
                    .arg(Words::pick(sex, "Father", "Mother", "Parent"), L("AgeChk1"))
                    .arg(found[i].age)
                    .arg(L("AgeChk2"), first, L("AgeChk3")));
        if (found[i].afterDeath) {
            const QString date = died[people.deathEvent(l.parent)];
            out << Inconsistency(m_moc, l.child, text, sex == Words::Man
                    ? QStringLiteral("%1 %2, %3 %4 %5").arg(L("FatherDied1"), date, L("before"), first, L("FatherDied3"))
                    : QStringLiteral("%1 %2, %3 %4 %5")
                          .arg(Words::pick(sex, "FatherDied1", "MotherDied", "ParentDied"), date, L("before"), first,
                              L("wasBorn")));
        }
        if (found[i].beforeParent)
            out << Inconsistency(m_moc, l.child, text,
                QStringLiteral("%1 %2 %3 %4 %5 %6.")
                    .arg(first, L("bornBefore"),
                        Words::pick(Words::sexOf(child.gender, male, female), "his", "her", "their"),
                        Words::pick(sex, "father", "mother", "parent"), personText(names[l.parent], parent),
                        L("wasBorn")));
    }
    if (progress)
        progress->setPercent(0);
    logTime(timer, "checkBirthDates");
}

void DataValidation::checkDeaths(QList<Inconsistency>& out, ModelProgress* progress) const
{
    QElapsedTimer timer;
    timer.start();
    const Words w;
    // Everyone's birth from the stored rows, and every dated death: only the deaths that may be reported are read.
    QList<FTEvent*> deaths;
    std::vector<qint64> keys, owners;
    {
        const auto read = storedPeople(StoredPeople::Dates);
        const StoredPeople& people = *read;
        StoredRows::forEach(*m_moc, QString::fromLatin1(FTEvent::kEntityName),
            { QStringLiteral("type"), QStringLiteral("person"), QStringLiteral("qual"), QStringLiteral("day"),
                QStringLiteral("month"), QStringLiteral("year") },
            [&](const StoredRows::Row& r) {
                if (r.number(0) != FTEvent::DeathEvent || r.number(5) == 0)
                    return;
                // The owner's own death may be another event than this one: then it is read to be sure.
                const StoredPeople::Person& p = people[r.number(1)];
                const StoredPeople::Date death { qint32(r.number(5)), qint8(r.number(4)), qint8(r.number(3)),
                    qint8(r.number(2)), true };
                const bool same = p.death.held && p.death.year == death.year && p.death.month == death.month
                    && p.death.day == death.day && p.death.qual == death.qual;
                const quint32 b = p.birth.longDate();
                if (!same || (b && !plausibleLifespan(b, death.longDate(), death.month, death.day, 110))) {
                    keys.push_back(r.key());
                    owners.push_back(r.number(1));
                }
            });
    }
    deaths = recordsOf<FTEvent>(m_moc, keys);
    readPeople(m_moc, owners);
    ReleasingWalk walk(*m_moc);
    ModelProgress::begin(progress, QString());
    ModelProgress::Steps steps(progress, deaths.size(), 2);
    for (qsizetype i = 0; i < deaths.size(); ++i) {
        steps.at(i);
        walk.releasePoint();
        const FTEvent* death = deaths[i];
        FTPerson* p = death->person();
        if (!p || death->checkOwnersBirthAndDeathDates(110))
            continue;
        if (packed(p->birth()) > death->lDate())
            out << Inconsistency(p,
                QStringLiteral("%1'%2 %3 %4")
                    .arg(calledBy(p), L("AgeChk4"), w.pick(p, "his", "her", "their"), L("birthDate")));
        else
            out << Inconsistency(p,
                QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(calledBy(p), L("AgeChk1"), p->ageAtDeath(), L("AgeChk2"), L("death")));
    }
    if (progress)
        progress->setPercent(0);
    logTime(timer, "checkDeathDates");
}

void DataValidation::checkLoops(QList<Inconsistency>& out) const
{
    const Words w;
    // The search clears the marks of the last one first, so each run finds every loop again.
    m_moc->recursionCheck(true);
    ReleasingWalk walk(*m_moc);
    for (const FTPcRel* link : m_moc->recursionLinks()) {
        walk.releasePoint();
        FTPerson* child = link->child();
        const FTPerson* parent = link->parent();
        if (!child || !parent)
            continue;
        out << Inconsistency(child,
            QStringLiteral("%1: %2 %3 %4 %5 %6 %7, %8")
                .arg(lead("RecursionFound"), calledBy(child), L("isAncestor"),
                    w.pick(child, "himself", "herself", "themselves"), L("via"), w.pick(child, "his", "her", "their"),
                    w.pick(parent, "father", "mother", "parent"),
                    parent->nameWithBirthAndDeathYears()));
    }
}

void DataValidation::checkUnconnected(QList<Inconsistency>& out) const
{
    const QString reason = L("unrelatedPerson");
    // Who has a parent, a child or a couple, from the stored rows: only the others are read.
    const auto read = storedPeople(StoredPeople::Links);
    const StoredPeople& people = *read;
    const std::vector<qint64> alone = people.unconnectedKeys(*m_moc);
    ReleasingWalk walk(*m_moc);
    for (FTPerson* p : recordsOf<FTPerson>(m_moc, alone)) {
        walk.releasePoint();
        if (p->isUnconnected())
            out << Inconsistency(p, QStringLiteral("%1 %2").arg(calledBy(p), reason));
    }
}

void DataValidation::checkMarriages(QList<Inconsistency>& out) const
{
    // Every couple's marriage and partners, with the partners' dates, from the stored rows; then the names of only
    // the partners reported, read together.
    const auto read = storedPeople(StoredPeople::Genders | StoredPeople::Dates | StoredPeople::KnownDeaths);
    const StoredPeople& people = *read;
    const qsizetype male = people.genders().indexOf(Words().male, 1);
    const qsizetype female = people.genders().indexOf(Words().female, 1);
    const EntityDescription* marriages = m_moc->schema().entityNamed(QStringLiteral("MarriageEvent"));
    std::vector<StoredPeople::Date> married; // by couple
    StoredRows::forEach(*m_moc, QString::fromLatin1(FTEvent::kEntityName),
        { QStringLiteral("spouseRel"), QStringLiteral("qual"), QStringLiteral("day"), QStringLiteral("month"),
            QStringLiteral("year") },
        [&](const StoredRows::Row& r) {
            const qint64 couple = r.number(0);
            if (r.entity() != marriages || couple <= 0)
                return;
            if (size_t(couple) >= married.size())
                married.resize(size_t(couple) + 1);
            if (!married[size_t(couple)].held)
                married[size_t(couple)]
                    = { qint32(r.number(4)), qint8(r.number(3)), qint8(r.number(2)), qint8(r.number(1)), true };
        });
    struct Finding {
        qint64 couple, partner;
        QString (*reason)(const QString& first, Words::Sex sex, int age); // the last test that applies
        int age;
    };
    std::vector<Finding> found;
    StoredRows::forEachPair(*m_moc, QString::fromLatin1(FTSpouseRel::kEntityName), QStringLiteral("partners"),
        [&](qint64 couple, qint64 partner) {
            if (couple <= 0 || size_t(couple) >= married.size() || !married[size_t(couple)].longDate()
                || !people.exists(partner))
                return;
            const StoredPeople::Date& m = married[size_t(couple)];
            const StoredPeople::Person& p = people[partner];
            const quint32 at = m.longDate();
            const quint32 born = p.birth.longDate();
            const quint32 died = p.death.longDate();
            const int age = m.yearsSince(p.birth);
            Finding f { couple, partner, nullptr, age };
            if (born && at < born)
                f.reason = [](const QString& first, Words::Sex sex, int) {
                    return QStringLiteral("%1 %2 %3 %4")
                        .arg(first, L("marriedBefore"), Words::pick(sex, "he", "she", "heOrShe"), L("wasBorn"));
                };
            if (died && at > died)
                f.reason = [](const QString& first, Words::Sex sex, int) {
                    return QStringLiteral("%1 %2 %3 %4")
                        .arg(first, L("marriedAfter"), Words::pick(sex, "he", "she", "heOrShe"), L("died"));
                };
            if ((age >= 1 && age <= 12) || age >= 101)
                f.reason = [](const QString& first, Words::Sex sex, int age) {
                    return QStringLiteral("%1 %2 %3%4 %5 %6")
                        .arg(first, L("marriedWhen"), Words::pick(sex, "he", "she", "heOrShe"), L("was"))
                        .arg(age)
                        .arg(L("yearsOld"));
                };
            if (f.reason)
                found.push_back(f);
        });
    // By couple, each couple's partners in the order it lists them.
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.couple < b.couple; });
    std::vector<qint64> named;
    named.reserve(found.size());
    for (const Finding& f : found)
        named.push_back(f.partner);
    const StoredTexts names(*m_moc, FTPerson::kEntityName, QStringLiteral("name"), std::move(named));
    for (const Finding& f : found) {
        const StoredPeople::Person& p = people[f.partner];
        const QString name = names[f.partner];
        out << Inconsistency(m_moc, f.partner, personText(name, p),
            f.reason(FTPerson::firstNameOf(name), Words::sexOf(p.gender, male, female), f.age));
    }
}

void DataValidation::checkNoDates(QList<Inconsistency>& out) const
{
    const QString reason = L("NoDates");
    // Everyone's years, and whether a death without one is known, from the stored rows (KnownDeath::hasNoDates, as
    // the link's evidence asks it of a record): only the people listed are read.
    std::vector<qint64> listed;
    {
        const auto read = storedPeople(StoredPeople::Dates | StoredPeople::KnownDeaths);
        const StoredPeople& people = *read;
        for (qint64 key : people.keys()) {
            const StoredPeople::Person& p = people[key];
            if (KnownDeath::hasNoDates(p.birth.year, p.death.year, p.death.undated))
                listed.push_back(key);
        }
    }
    ReleasingWalk walk(*m_moc);
    for (FTPerson* p : recordsOf<FTPerson>(m_moc, listed)) {
        walk.releasePoint();
        out << Inconsistency(p, QStringLiteral("%1 %2").arg(calledBy(p), reason));
    }
}

QList<Inconsistency> DataValidation::sorted(QList<Inconsistency> rows)
{
    // The findings made from the stored rows bring their person's text. For the others each person's text is made
    // once, not once per comparison, in key order inside a walk: a large database reads the people, their births
    // and deaths many to a statement rather than one person at a time.
    std::vector<const FTPerson*> people;
    for (const Inconsistency& r : std::as_const(rows))
        if (!r.hasPersonText() && r.person())
            people.push_back(r.person());
    std::sort(people.begin(), people.end(), [](const FTPerson* a, const FTPerson* b) { return a->primaryKey() < b->primaryKey(); });
    people.erase(std::unique(people.begin(), people.end()), people.end());
    QHash<const FTPerson*, QString> texts;
    texts.reserve(qsizetype(people.size()));
    if (!people.empty()) {
        std::vector<qint64> keys;
        for (const FTPerson* p : people)
            keys.push_back(p->primaryKey());
        const ObjectContext* context = people.front()->context();
        ReleasingWalk walk(*context);
        readPeople(context, keys);
        for (const FTPerson* p : people) {
            walk.releasePoint();
            texts.insert(p, p->nameWithBirthAndDeathYears());
        }
    }
    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.append({ rows[i].hasPersonText() ? rows[i].personText() : texts.value(rows[i].person()), i });
    std::stable_sort(keys.begin(), keys.end(), [&rows](const auto& a, const auto& b) {
        if (const int c = a.first.compare(b.first); c != 0)
            return c < 0;
        return rows[a.second].reason().compare(rows[b.second].reason()) < 0;
    });
    QList<Inconsistency> out;
    out.reserve(rows.size());
    for (const auto& k : std::as_const(keys))
        out << rows[k.second];
    return out;
}

bool DataValidation::generate(
    RtfWriter& writer, const QList<Inconsistency>& rows, bool details, ModelProgress* progress) const
{
    if (moment.isValid())
        writer.setDateTime(moment);
    writer.setFileType(QStringLiteral("rtf"));
    if (!ListingReport::begin(
            writer, modelName + QStringLiteral("_Inconsistencies"), 8, { QStringLiteral("{\\s0\\f0\\fs20\\snext0 Normal;}") }))
        return false;
    const auto t = ListingReport::rtf;
    bool written = writer.write(QStringLiteral("%1 \\par %2 \\par \\par \n")
                                    .arg(t(L("InconsistencyTitle") + QLatin1Char(' ') + modelName),
                                        t(L("CreatedOn") + QLatin1Char(' ') + writer.titleDateText())));
    const QString label = L("Inconsistency");
    ModelProgress::begin(progress, QString());
    ModelProgress::Steps steps(progress, rows.size(), 2);
    ReleasingWalk walk(*m_moc);
    constexpr qsizetype kBlock = 1024;
    for (qsizetype i = 0; i < rows.size() && written; ++i) {
        steps.at(i);
        walk.releasePoint();
        if (i % kBlock == 0) {
            // The people of findings known by key, a block of them read together.
            std::vector<qint64> keys;
            for (qsizetype j = i; j < std::min(rows.size(), i + kBlock); ++j)
                if (rows[j].hasPersonText())
                    keys.push_back(rows[j].personKey());
            readPeople(m_moc, std::move(keys));
        }
        const Inconsistency& row = rows[i];
        const FTPerson* p = row.person();
        const QString reason = t(QStringLiteral("%1? %2").arg(label, row.reason()));
        if (details)
            written = writer.write(QStringLiteral("%1 \\par %2\\par \\par ")
                                       .arg(p ? RtfWriter::rtfText(p->nameWithBirthMarriageAndDeathInfo(), true)
                                              : QString(),
                                           reason));
        else
            written = writer.write(QStringLiteral("   %1 \\par \n   %2\\par \\par ")
                                       .arg(p ? t(p->nameWithBirthAndDeathYears()) : QString(), reason));
    }
    if (progress)
        progress->setPercent(0);
    return NarrativeReport::endReportFile(writer, written);
}
