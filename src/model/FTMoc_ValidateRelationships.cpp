#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTMocState.h"

#include "model/FTEvent.h"
#include "model/ShownDates.h"
#include "model/FTEventType.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/ModelHooks.h"
#include "model/ModelProgress.h"
#include "model/PlaceParts.h"
#include "model/StoredPeople.h"
#include "model/RelationshipWords.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

#include <QScopeGuard>

#include <algorithm>

namespace {
// A linked record that can no longer be read: deleted, or of another database. (Links to rows missing from the
// file are already dropped, and so read as no record, when the store opens.)
bool unreadable(const ManagedObject* end, const ManagedObject* from)
{
    return end && (end->isDeleted() || end->context() != from->context());
}

template <class List> bool anyUnreadable(const List& records, const ManagedObject* from)
{
    return std::any_of(records.begin(), records.end(), [from](const ManagedObject* r) { return unreadable(r, from); });
}

// A person as the user knows them: the name and the years.
QString personInWords(const FTPerson* person)
{
    return person->nameWithBirthAndDeathYears();
}

// What is wrong with a parent-child link, in words: who is at the end that is there, and which end is missing.
// Empty for a link with both ends.
QString brokenLinkInWords(const FTPcRel* link)
{
    const FTPerson* parent = link->parent();
    const FTPerson* child = link->child();
    const bool parentThere = parent && !unreadable(parent, link);
    const bool childThere = child && !unreadable(child, link);
    if (parentThere && childThere)
        return {};
    if (parentThere)
        return LocalizedString("BrokenLinkNoChild").arg(personInWords(parent));
    if (childThere)
        return LocalizedString("BrokenLinkNoParent").arg(personInWords(child));
    return LocalizedString("BrokenLinkNoEnds");
}

// Which keys of an entity name a live record, by key.
std::vector<bool> liveKeys(const FTMoc& moc, const char* entity)
{
    std::vector<bool> live;
    StoredRows::forEach(moc, QString::fromLatin1(entity), {}, [&live](const StoredRows::Row& r) {
        if (size_t(r.key()) >= live.size())
            live.resize(size_t(r.key()) + 1);
        live[size_t(r.key())] = true;
    });
    return live;
}

bool named(const std::vector<bool>& live, qint64 key)
{
    return key > 0 && size_t(key) < live.size() && live[size_t(key)];
}

// The records of these keys (in key order), read many to a statement; those gone meanwhile left out.
template <class T> QList<T*> recordsOf(const FTMoc& moc, const std::vector<qint64>& keys)
{
    StoredRows::read(moc, QString::fromLatin1(T::kEntityName), keys);
    QList<T*> out;
    for (qint64 key : keys)
        if (auto* o = static_cast<T*>(moc.objectWithPrimaryKey(QString::fromLatin1(T::kEntityName), key)))
            out << o;
    return out;
}
}

int FTMoc::validateAllRelationships(ModelProgress* progress, QString* report, int* runningTotal)
{
    int total = 0;
    auto add = [&total, runningTotal](int found) {
        total += found;
        if (runningTotal)
            *runningTotal = total;
    };
    if (runningTotal)
        *runningTotal = 0;
    // Everything the passes remove is one step, whatever alerts come between: one undo takes the whole check
    // back and one redo makes it again. The caller saves it once.
    const UndoStep step(this, LocalizedString("ValidateAllRelationships"));
    // Many small reads of the records found: one read transaction.
    ReadBurst burst(this);
    s->checkedPeople = std::make_shared<const StoredPeople>(
        *this, StoredPeople::Genders | StoredPeople::Dates | StoredPeople::Links);
    QStringList removed;
    s->removedLinks = &removed;
    const auto forget = qScopeGuard([this] {
        s->checkedPeople.reset();
        s->removedLinks = nullptr;
    });
    add(validatePcRels(progress));
    add(validatePersonRels(progress));
    add(validateSpouseRelRels(progress));
    add(validateEventRels(progress));
    add(validateSourceRelRels(progress));
    add(validateParentChildBirthDates(progress, report));
    // The links removed head the report, so that what the check changed is read first.
    if (report && !removed.isEmpty()) {
        QString head = Counted::text(removed.size(), "BrokenLinksRemoved");
        for (const QString& line : removed)
            head += QLatin1Char('\n') + line;
        report->prepend(report->isEmpty() ? head : head + QStringLiteral("\n\n"));
    }
    return total;
}

int FTMoc::validatePcRels(ModelProgress* progress)
{
    ModelProgress::begin(progress, LocalizedString("ValidatingPcRels"));
    // The ends of every link from the stored rows: only a link without a live record at an end is read whole.
    std::vector<qint64> suspects;
    {
        const auto people = s->checkedPeople ? s->checkedPeople : std::make_shared<const StoredPeople>(*this, StoredPeople::Links);
        for (const StoredPeople::Link& l : people->links())
            if (!l.parent || !l.child)
                suspects.push_back(l.key);
    }
    const QList<FTPcRel*> links = recordsOf<FTPcRel>(*this, suspects);
    ModelProgress::Steps steps(progress, links.size(), 1);
    // A link without both ends means nothing to anyone: it goes, after the user is told which it was. Nothing is
    // saved here: the whole check is one change, which its caller saves once, and a save half way would leave a
    // file that no undo step describes.
    int repaired = 0;
    for (qsizetype i = 0; i < links.size(); ++i) {
        steps.at(i);
        FTPcRel* link = links[i];
        const QString what = brokenLinkInWords(link);
        if (what.isEmpty() || link->isDeleted())
            continue;
        if (const auto& beep = ModelHooks::shared().beep)
            beep();
        DisplayAlert(AlertStyle::Warning, LocalizedString("PcRelException"),
            what + QLatin1Char(' ') + LocalizedString("BrokenLinkRemoved"));
        if (s->removedLinks)
            s->removedLinks->append(what);
        deleteObject(link);
        ++repaired;
    }
    if (progress)
        progress->setPercent(100);
    return repaired;
}

int FTMoc::validatePersonRels(ModelProgress* progress)
{
    FTLog(QStringLiteral("validatePersonRels"));
    ModelProgress::begin(progress, LocalizedString("ValidatingPersons"));
    // A person's events, citations and couples as the file holds them name records that exist: only those in
    // memory can name a record deleted since, or one of another database.
    QList<FTPerson*> people;
    StoredRows::forEachInMemory(*this, QString::fromLatin1(FTPerson::kEntityName), [&people](ManagedObject* o) {
        people << static_cast<FTPerson*>(o);
    });
    ModelProgress::Steps steps(progress, people.size(), 1);
    for (qsizetype i = 0; i < people.size(); ++i) {
        steps.at(i);
        FTPerson* person = people[i];
        const char* missing = nullptr;
        if (unreadable(person->birth(), person))
            missing = "BrokenBirth";
        else if (unreadable(person->death(), person))
            missing = "BrokenDeath";
        else if (anyUnreadable(person->sourceRels(), person))
            missing = "BrokenCitation";
        else if (anyUnreadable(person->spouseRels(), person))
            missing = "BrokenCouple";
        if (!missing)
            continue;
        DisplayAlert(AlertStyle::Warning, LocalizedString("ValidatingPersonError"),
            LocalizedString("BrokenPersonLink").arg(personInWords(person), LocalizedString(missing)));
    }
    if (progress)
        progress->setPercent(100);
    return 0;
}

int FTMoc::validateSpouseRelRels(ModelProgress* progress)
{
    ModelProgress::begin(progress, LocalizedString("ValidatingSpouseRels"));
    // The partners of every couple from the stored pairs: only a couple without two live partners is read whole.
    std::vector<qint64> suspects;
    {
        const auto people = s->checkedPeople ? s->checkedPeople : std::make_shared<const StoredPeople>(*this, 0);
        std::vector<qint8> partners; // by couple: how many, or -1 with one no record has
        StoredRows::forEach(*this, QString::fromLatin1(FTSpouseRel::kEntityName), {}, [&](const StoredRows::Row& r) {
            if (size_t(r.key()) >= partners.size())
                partners.resize(size_t(r.key()) + 1, 0);
        });
        StoredRows::forEachPair(*this, QString::fromLatin1(FTSpouseRel::kEntityName), QStringLiteral("partners"),
            [&](qint64 couple, qint64 partner) {
                if (couple <= 0 || size_t(couple) >= partners.size())
                    return;
                qint8& n = partners[size_t(couple)];
                n = !people->exists(partner) || n < 0 ? -1 : qint8(std::min(n + 1, 100));
            });
        StoredRows::forEach(*this, QString::fromLatin1(FTSpouseRel::kEntityName), {}, [&](const StoredRows::Row& r) {
            if (partners[size_t(r.key())] != 2)
                suspects.push_back(r.key());
        });
    }
    const QList<FTSpouseRel*> couples = recordsOf<FTSpouseRel>(*this, suspects);
    ModelProgress::Steps steps(progress, couples.size(), 1);
    auto nameOf = [](const QList<FTPerson*>& partners, int i) {
        return i < partners.size() ? BidiText::shownNameWithYears(partners[i]) : LocalizedString("BrokenNoPartner");
    };
    for (qsizetype i = 0; i < couples.size(); ++i) {
        steps.at(i);
        FTSpouseRel* couple = couples[i];
        const QList<FTPerson*> partners = couple->partners();
        if (partners.size() != 2)
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("%1 = %2\n%3 = %4\n%5 = %6")
                    .arg(LocalizedString("InvalidSpouseRels"))
                    .arg(partners.size())
                    .arg(LocalizedString("Partner1"), nameOf(partners, 0), LocalizedString("Partner2"),
                        nameOf(partners, 1)));
        if (anyUnreadable(partners, couple))
            DisplayAlert(AlertStyle::Warning, LocalizedString("InvalidSpousesError"),
                LocalizedString("BrokenCouplePartner").arg(nameOf(partners, 0), nameOf(partners, 1)));
    }
    if (progress)
        progress->setPercent(100);
    return 0;
}

int FTMoc::validateEventRels(ModelProgress* progress)
{
    ModelProgress::begin(progress, LocalizedString("ValidatingEvents"));
    // The owner and event type of every event from the stored rows; the citations of those in memory (only they can
    // name a record deleted since). Only an event found wanting is read whole.
    std::vector<qint64> suspects;
    {
        const auto people = s->checkedPeople ? s->checkedPeople : std::make_shared<const StoredPeople>(*this, 0);
        const std::vector<bool> couples = liveKeys(*this, FTSpouseRel::kEntityName);
        const std::vector<bool> types = liveKeys(*this, FTEventType::kEntityName);
        StoredRows::forEach(*this, QString::fromLatin1(FTEvent::kEntityName),
            { QStringLiteral("type"), QStringLiteral("person"), QStringLiteral("spouseRel"), QStringLiteral("eventType") },
            [&](const StoredRows::Row& r) {
                const qint64 type = r.number(0);
                const bool ofCouple = type == FTEvent::MarriageEvent || type == FTEvent::OtherMarriageEvent;
                const qint64 eventType = r.number(3);
                if (!(ofCouple ? named(couples, r.number(2)) : people->exists(r.number(1)))
                    || (eventType != 0 && !named(types, eventType)))
                    suspects.push_back(r.key());
            });
        StoredRows::forEachInMemory(*this, QString::fromLatin1(FTEvent::kEntityName), [&suspects](ManagedObject* o) {
            if (anyUnreadable(static_cast<FTEvent*>(o)->sourceRels(), o))
                suspects.push_back(o->primaryKey());
        });
        std::sort(suspects.begin(), suspects.end());
        suspects.erase(std::unique(suspects.begin(), suspects.end()), suspects.end());
    }
    const QList<FTEvent*> events = recordsOf<FTEvent>(*this, suspects);
    ModelProgress::Steps steps(progress, events.size(), 1);
    QList<FTEvent*> bad;
    for (qsizetype i = 0; i < events.size(); ++i) {
        steps.at(i);
        FTEvent* event = events[i];
        const int type = event->type();
        const bool ofCouple = type == FTEvent::MarriageEvent || type == FTEvent::OtherMarriageEvent;
        const ManagedObject* owner
            = ofCouple ? static_cast<ManagedObject*>(event->spouseRel()) : static_cast<ManagedObject*>(event->person());
        const char* missing = nullptr;
        // Every event the program makes has an owner; one without was left behind by a record that is gone.
        if (!owner || unreadable(owner, event))
            missing = "BrokenEventOwner";
        else if (anyUnreadable(event->sourceRels(), event))
            missing = "BrokenEventCitation";
        else if (unreadable(event->eventType(), event))
            missing = "BrokenEventType";
        if (!missing)
            continue;
        QStringList words { event->subtypeName() };
        for (const QString& part : { ShownDates::of(event), PlaceParts::shownOf(event) })
            if (!part.isEmpty())
                words << part;
        const QString whose = owner && !unreadable(owner, event) ? BidiText::shownOwnerNameOf(event) : QString();
        DisplayAlert(AlertStyle::Warning, LocalizedString("EventException"),
            (whose.isEmpty() ? LocalizedString(missing).arg(words.join(QStringLiteral(", ")))
                             : LocalizedString(missing).arg(words.join(QStringLiteral(", ")), whose))
                + QLatin1Char(' ')
                + LocalizedString("BrokenEventRemoved"));
        bad << event;
    }
    for (FTEvent* event : bad)
        if (!event->isDeleted())
            deleteObject(event);
    // A birth or death gone: the dates read for the checks that follow are read again.
    if (!bad.isEmpty())
        s->checkedPeople.reset();
    if (progress)
        progress->setPercent(100);
    return 0;
}

int FTMoc::validateSourceRelRels(ModelProgress* progress)
{
    ModelProgress::begin(progress, LocalizedString("ValidatingSrcRels"));
    // The source of every citation from the stored rows: only a citation of no live source is read whole.
    std::vector<qint64> suspects;
    {
        const std::vector<bool> sources = liveKeys(*this, FTSource::kEntityName);
        StoredRows::forEach(*this, QString::fromLatin1(FTSourceRel::kEntityName), { QStringLiteral("source") },
            [&](const StoredRows::Row& r) {
                if (!named(sources, r.number(0)))
                    suspects.push_back(r.key());
            });
    }
    const QList<FTSourceRel*> citations = recordsOf<FTSourceRel>(*this, suspects);
    ModelProgress::Steps steps(progress, citations.size(), 1);
    int deleted = 0;
    for (qsizetype i = 0; i < citations.size(); ++i) {
        steps.at(i);
        FTSourceRel* citation = citations[i];
        FTSource* source = citation->source();
        if (source && !unreadable(source, citation))
            continue;
        // A citation of no source cites nothing.
        deleteObject(citation);
        ++deleted;
    }
    if (deleted > 0)
        DisplayAlert(AlertStyle::Informational,
            Counted::text(deleted, "InvalidatedSources"));
    if (progress)
        progress->setPercent(100);
    return deleted;
}

int FTMoc::validateParentChildBirthDates(ModelProgress* progress, QString* report)
{
    ModelProgress::begin(progress, LocalizedString("ValidatingPcDates"));
    // What the check needs of each person and link, from the stored rows: only the people it reports are read.
    const auto read = s->checkedPeople
        ? s->checkedPeople
        : std::make_shared<const StoredPeople>(*this, StoredPeople::Genders | StoredPeople::Dates | StoredPeople::Links);
    const StoredPeople& people = *read;
    const qsizetype female = people.genders().indexOf(LocalizedString("FemaleShort"), 1);
    struct Item {
        qint64 child;
        qint64 parent;
        qint64 years;
        QString childName;
    };
    std::vector<Item> items;
    ModelProgress::Steps steps(progress, qsizetype(people.links().size()), 1);
    for (size_t i = 0; i < people.links().size(); ++i) {
        steps.at(qsizetype(i));
        const StoredPeople::Link& l = people.links()[i];
        if (!l.child || !l.parent)
            continue;
        const qint64 childKey = people[l.child].birth.longDate();
        const qint64 parentKey = people[l.parent].birth.longDate();
        if (childKey == 0 || parentKey == 0)
            continue;
        // Whole years: the month and day borrow from the year (June 1900 to January 1910 is 9 years).
        const qint64 years = (childKey - parentKey) >> 16;
        const int gender = people[l.parent].gender;
        // A parent of unknown sex is held to the bounds that hold whichever it is: a father's.
        if (years < 0 || years <= 9 || (gender == female && years > 45) || (gender != female && years > 70))
            items.push_back({ l.child, l.parent, years, QString() });
    }
    // In the order of the children's names, links of one name in key order.
    std::vector<qint64> keys;
    for (const Item& item : items)
        keys.insert(keys.end(), { item.child, item.parent });
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    StoredRows::read(*this, QString::fromLatin1(FTPerson::kEntityName), keys);
    std::vector<std::pair<const FTPerson*, const FTPerson*>> ends;
    for (Item& item : items) {
        const auto* child = static_cast<const FTPerson*>(objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), item.child));
        const auto* parent = static_cast<const FTPerson*>(objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), item.parent));
        ends.emplace_back(child, parent);
        item.childName = child ? child->name() : QString();
    }
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<TextMatch::SortName> names;
    names.reserve(items.size());
    for (const Item& item : items)
        names.emplace_back(item.childName);
    std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return names[a] < names[b]; });
    int count = 0;
    for (size_t i : order) {
        const auto [child, parent] = ends[i];
        if (!child || !parent)
            continue;
        const qint64 years = items[i].years;
        QString word, comparison;
        qint64 number = years;
        if (years < 0) {
            word = LocalizedString("ConjunctiveIs");
            number = -years;
            comparison = LocalizedString("olderThan");
        } else if (years <= 9) {
            word = LocalizedString("isOnly");
            comparison = LocalizedString("youngerThan");
        } else {
            word = LocalizedString("ConjunctiveIs");
            comparison = LocalizedString("youngerThan");
        }
        const QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 - %8")
                                 .arg(BidiText::shownNameWithYears(child), word, QString::number(number), comparison,
                                     RelationshipWords::byGenderKey(child, "his", "her", "their"),
                                     RelationshipWords::byGenderKey(parent, "father", "mother", "parent"),
                                     BidiText::shownNameWithYears(parent), LocalizedString("dbNotChanged"));
        if (report) {
            if (!report->isEmpty())
                report->append(QLatin1Char('\n'));
            report->append(line);
        }
        ++count;
    }
    if (progress)
        progress->setPercent(100);
    return count;
}
