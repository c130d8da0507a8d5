#include "reports/DataValidation.h"

#include "reports/ListingReport.h"
#include "reports/NarrativeReport.h"

#include "model/NineMonths.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/DateSpans.h"
#include "model/ModelProgress.h"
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

// The paired words of the reasons: the first of each pair for a man, the second for anyone else.
struct Words {
    QString male = L("MaleShort");
    QString female = L("FemaleShort");
    bool isMale(const FTPerson* p) const { return p->gender() == male; }
    QString pick(const FTPerson* p, const char* first, const char* second) const
    {
        return L(isMale(p) ? first : second);
    }
};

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
        *m_moc, StoredPeople::Genders | StoredPeople::Dates | StoredPeople::Links);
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
    // The dates and genders of everyone from the stored rows: only the links that may be reported are read.
    QList<FTPcRel*> links;
    std::vector<qint64> keys, ends;
    {
        const auto read = storedPeople(StoredPeople::Genders | StoredPeople::Dates | StoredPeople::Links);
        const StoredPeople& people = *read;
        const qsizetype male = people.genders().indexOf(w.male, 1);
        const qsizetype female = people.genders().indexOf(w.female, 1);
        for (const StoredPeople::Link& l : people.links()) {
            if (l.type != FTPcRel::kNatural || !l.child || !l.parent)
                continue;
            const StoredPeople::Person& parent = people[l.parent];
            const StoredPeople::Date& born = people[l.child].birth;
            const int gender = parent.gender;
            const int maximum = gender == male ? 70 : 45;
            const int years = born.yearsSince(parent.birth);
            const bool age = (gender == male || gender == female) && years != 0 && (years < 15 || years > maximum);
            const quint32 birthKey = born.longDate();
            const quint32 deathKey = parent.death.longDate();
            const bool afterDeath = birthKey && deathKey && birthKey > (gender == male ? nineMonthsAfter(deathKey) : deathKey);
            const bool beforeParent = birthKey && birthKey < parent.birth.longDate();
            if (age || afterDeath || beforeParent) {
                keys.push_back(l.key);
                ends.push_back(l.parent);
                ends.push_back(l.child);
            }
        }
    }
    links = recordsOf<FTPcRel>(m_moc, keys);
    readPeople(m_moc, ends);
    ReleasingWalk walk(*m_moc);
    ModelProgress::begin(progress, QString());
    ModelProgress::Steps steps(progress, links.size(), 2);
    for (qsizetype i = 0; i < links.size(); ++i) {
        steps.at(i);
        walk.releasePoint();
        const FTPcRel* link = links[i];
        FTPerson* child = link->child();
        const FTPerson* parent = link->parent();
        if (link->intPcRelType() != FTPcRel::kNatural || !child || !parent)
            continue;
        const FTEvent* born = child->birth();
        const bool father = w.isMale(parent);

        // The parent's age at the birth.
        const int age = born ? born->yearsSince(parent->birth()) : 0;
        if (age != 0) {
            const bool mother = parent->gender() == w.female;
            if ((father && (age < 15 || age > 70)) || (mother && (age < 15 || age > 45)))
                out << Inconsistency(child,
                    QStringLiteral("%1 %2 %3 %4 %5'%6")
                        .arg(L(father ? "Father" : "Mother"), L("AgeChk1"))
                        .arg(age)
                        .arg(L("AgeChk2"), child->firstName(), L("AgeChk3")));
        }

        // Born after the parent's death; a father's child may be born up to nine months after it.
        const quint32 birthKey = packed(born);
        const quint32 deathKey = packed(parent->death());
        if (birthKey && deathKey) {
            const quint32 limit = father ? nineMonthsAfter(deathKey) : deathKey;
            if (birthKey > limit) {
                const QString died = parent->death()->date();
                out << Inconsistency(child, father
                        ? QStringLiteral("%1 %2, %3 %4 %5")
                              .arg(L("FatherDied1"), died, L("before"), child->firstName(), L("FatherDied3"))
                        : QStringLiteral("%1 %2, %3 %4 %5")
                              .arg(L("MotherDied"), died, L("before"), child->firstName(), L("wasBorn")));
            }
        }

        // Born before the parent.
        if (birthKey && birthKey < packed(parent->birth()))
            out << Inconsistency(child,
                QStringLiteral("%1 %2 %3 %4 %5 %6.")
                    .arg(child->firstName(), L("bornBefore"), w.pick(child, "his", "her"),
                        w.pick(parent, "father", "mother"), parent->nameWithBirthAndDeathYears(), L("wasBorn")));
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
                    .arg(p->firstName(), L("AgeChk4"), w.pick(p, "his", "her"), L("birthDate")));
        else
            out << Inconsistency(p,
                QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(p->firstName(), L("AgeChk1"), p->ageAtDeath(), L("AgeChk2"), L("death")));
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
                .arg(lead("RecursionFound"), child->firstName(), L("isAncestor"), w.pick(child, "himself", "herself"),
                    L("via"), w.pick(child, "his", "her"), w.pick(parent, "father", "mother"),
                    parent->nameWithBirthAndDeathYears()));
    }
}

void DataValidation::checkUnconnected(QList<Inconsistency>& out) const
{
    const QString reason = L("unrelatedPerson");
    // Who has a parent, a child or a couple, from the stored rows: only the others are read.
    const auto read = storedPeople(StoredPeople::Links);
    const StoredPeople& people = *read;
    std::vector<bool> connected(people.keys().empty() ? 0 : size_t(people.keys().back()) + 1);
    const auto connect = [&connected](qint64 key) {
        if (key > 0 && size_t(key) < connected.size())
            connected[size_t(key)] = true;
    };
    for (const StoredPeople::Link& l : people.links()) {
        connect(l.parent);
        connect(l.child);
    }
    StoredRows::forEachPair(*m_moc, QString::fromLatin1(FTPerson::kEntityName), QStringLiteral("spouseRels"),
        [&connect](qint64 person, qint64) { connect(person); });
    std::vector<qint64> alone;
    for (qint64 key : people.keys())
        if (!connected[size_t(key)])
            alone.push_back(key);
    ReleasingWalk walk(*m_moc);
    for (FTPerson* p : recordsOf<FTPerson>(m_moc, alone)) {
        walk.releasePoint();
        if (p->isUnconnected())
            out << Inconsistency(p, QStringLiteral("%1 %2").arg(p->firstName(), reason));
    }
}

void DataValidation::checkMarriages(QList<Inconsistency>& out) const
{
    const Words w;
    // Every couple's marriage and partners, with the partners' dates, from the stored rows: only the couples that
    // may be reported are read.
    std::vector<qint64> suspects, partners;
    {
        const auto read = storedPeople(StoredPeople::Dates);
        const StoredPeople& people = *read;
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
        StoredRows::forEachPair(*m_moc, QString::fromLatin1(FTSpouseRel::kEntityName), QStringLiteral("partners"),
            [&](qint64 couple, qint64 partner) {
                if (couple <= 0 || size_t(couple) >= married.size() || !married[size_t(couple)].longDate())
                    return;
                const StoredPeople::Date& m = married[size_t(couple)];
                const StoredPeople::Person& p = people[partner];
                const quint32 at = m.longDate();
                const quint32 born = p.birth.longDate();
                const quint32 died = p.death.longDate();
                const int age = m.yearsSince(p.birth);
                if ((born && at < born) || (died && at > died) || (age >= 1 && age <= 12) || age >= 101) {
                    suspects.push_back(couple);
                    partners.push_back(partner);
                }
            });
    }
    const QList<FTSpouseRel*> couples = recordsOf<FTSpouseRel>(m_moc, suspects);
    readPeople(m_moc, partners);
    ReleasingWalk walk(*m_moc);
    for (const FTSpouseRel* couple : couples) {
        walk.releasePoint();
        const FTEvent* marriage = couple->marriage();
        const quint32 married = packed(marriage);
        if (!married)
            continue;
        for (FTPerson* partner : couple->partners()) {
            QString reason;
            const quint32 born = packed(partner->birth());
            const quint32 died = packed(partner->death());
            if (born && married < born)
                reason = QStringLiteral("%1 %2 %3 %4")
                             .arg(partner->firstName(), L("marriedBefore"), w.pick(partner, "he", "she"), L("wasBorn"));
            if (died && married > died)
                reason = QStringLiteral("%1 %2 %3 %4")
                             .arg(partner->firstName(), L("marriedAfter"), w.pick(partner, "he", "she"), L("died"));
            const int age = marriage->yearsSince(partner->birth());
            if ((age >= 1 && age <= 12) || age >= 101)
                reason = QStringLiteral("%1 %2 %3%4 %5 %6")
                             .arg(partner->firstName(), L("marriedWhen"), w.pick(partner, "he", "she"), L("was"))
                             .arg(age)
                             .arg(L("yearsOld"));
            if (!reason.isEmpty())
                out << Inconsistency(partner, reason);
        }
    }
}

void DataValidation::checkNoDates(QList<Inconsistency>& out) const
{
    const QString reason = L("NoDates");
    // Everyone's years from the stored rows: only the people without one are read.
    std::vector<qint64> undated;
    {
        const auto read = storedPeople(StoredPeople::Dates);
        const StoredPeople& people = *read;
        for (qint64 key : people.keys())
            if (people[key].birth.year <= 0 && people[key].death.year <= 0)
                undated.push_back(key);
    }
    ReleasingWalk walk(*m_moc);
    for (FTPerson* p : recordsOf<FTPerson>(m_moc, undated)) {
        walk.releasePoint();
        const FTEvent* birth = p->birth();
        const FTEvent* death = p->death();
        if ((birth && birth->year() > 0) || (death && death->year() > 0))
            continue;
        // "Y": the death is known to have happened, only its date is not.
        if (death && death->date().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            continue;
        out << Inconsistency(p, QStringLiteral("%1 %2").arg(p->firstName(), reason));
    }
}

QList<Inconsistency> DataValidation::sorted(QList<Inconsistency> rows)
{
    // Each person's text once, not once per comparison, made in key order inside a walk: a large database reads
    // the people, their births and deaths many to a statement rather than one person at a time.
    std::vector<const FTPerson*> people;
    for (const Inconsistency& r : std::as_const(rows))
        if (r.person())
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
        keys.append({ texts.value(rows[i].person()), i });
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
    for (qsizetype i = 0; i < rows.size() && written; ++i) {
        steps.at(i);
        walk.releasePoint();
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
