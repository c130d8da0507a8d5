/*
 * Cleans up stored records: text fields, picture paths, person names and their components, source
 * citations and event types. The table in FTMoc_Save.cpp ties the repairs to metadata flags, and
 * databaseIntegrityChecks runs those whose flag is missing, in the order of its key lists and with
 * undo recording off, before the first save that has changes. Most repairs fetch the records into
 * a list and then change them, so the fetch is over before anything is altered or deleted. The
 * repairs return counts, which the table ignores.
 */
#include "model/FTMoc.h"

#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/FTLog.h"
#include "platform/AlertStyle.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/UndoStep.h"

#include <QElapsedTimer>

#include <algorithm>

// The one-time repairs that bring databases of older versions up to the present rules. Values change through the
// plain change path of the record (stamped, named for undo when recording) but not through the entity setters,
// whose side effects (page references that advance, lists, notifications) belong to the user's own edits.

namespace {
const QString kLineBreakBlank = QStringLiteral("\n ");

// Counts fields, not records: a person whose comments and notes are both tidied adds 2.
int tidyFields(const QList<ManagedObject*>& records, const QStringList& keys, ReleasingWalk& walk)
{
    int written = 0;
    for (ManagedObject* record : records) {
        walk.releasePoint();
        for (const QString& key : keys)
            if (FTMoc::tidyTextField(record, key))
                ++written;
    }
    return written;
}

// A QList of derived pointers does not convert to a QList of base pointers, so the typed result of
// a fetch is copied into the form that tidyFields takes.
template <class T> QList<ManagedObject*> records(const QList<T*>& list)
{
    return QList<ManagedObject*>(list.cbegin(), list.cend());
}

// The cheap test that picks records for tidying. A field with blanks at its ends but no line break
// followed by a blank does not match by itself.
bool contains(const ManagedObject* record, const char* key, const QString& text)
{
    return record->stringValue(Key(QString::fromLatin1(key))).contains(text);
}
}

// Removes one blank after each line break, then trims both ends, and writes only if something
// went. "a\n b " becomes "a\nb". The replacement is a single pass, so of two blanks after a break
// one remains.
bool FTMoc::tidyTextField(ManagedObject* record, const QString& key)
{
    const Key k(key);
    const QString text = record->stringValue(k);
    if (text.isEmpty())
        return false;
    QString tidy = text;
    tidy.replace(kLineBreakBlank, QStringLiteral("\n"));
    tidy = tidy.trimmed();
    // Both steps can only take characters away, so an equal length means an equal text. A step
    // that swapped characters would need a comparison of the texts, as in fixPersonNames.
    if (tidy.size() == text.size())
        return false;
    record->setString(k, tidy);
    return true;
}

// Finds the old folder name in any mix of case and puts the new one in its place, in both path
// fields. The result adds the two counts, so a picture with both fields changed counts twice.
int FTMoc::replaceVovovInPictureFilenames()
{
    static const QString kOld = QStringLiteral("KinloomForVovovData");
    static const QString kNew = QStringLiteral("KinloomData");
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const QList<FTPicture*> pictures = fetch<FTPicture>([&walk](const FTPicture* p) {
        walk.releasePoint();
        return p->stringValue(Key("filename")).contains(kOld, Qt::CaseInsensitive)
            || p->stringValue(Key("originalFilename")).contains(kOld, Qt::CaseInsensitive);
    });
    int filenames = 0;
    int originals = 0;
    for (FTPicture* picture : pictures) {
        walk.releasePoint();
        for (const char* name : { "filename", "originalFilename" }) {
            const Key key(QString::fromLatin1(name));
            QString value = picture->primitiveValue(key).toString();
            const qsizetype at = value.indexOf(kOld, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            // Only the first match in the value is replaced, and the text around it stays. In
            // "/a/kinloomforvovovdata/x.jpg" the match is at 3, and 19 characters give way to 11:
            // "/a/KinloomData/x.jpg".
            value.replace(at, kOld.size(), kNew);
            // setPrimitiveValue alone is a raw write; the calls around it make this an announced
            // change of the record. willChangeValueForKey has to come while the old value is still
            // in place.
            picture->willChangeValueForKey(key);
            picture->setPrimitiveValue(key, value);
            picture->didChangeValueForKey(key);
            ++(name[0] == 'f' ? filenames : originals);
        }
    }
    if (filenames + originals > 0)
        FTLog(QStringLiteral("%1 filenames and %2 original filenames have been fixed").arg(filenames).arg(originals));
    return filenames + originals;
}

int FTMoc::fixPicturesNotes()
{
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const int n = tidyFields(records(fetch<FTPicture>([&walk](const FTPicture* p) {
        walk.releasePoint();
        return contains(p, "notes", kLineBreakBlank);
    })),
        { QStringLiteral("notes") }, walk);
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Pictures notes fixed").arg(n));
    return n;
}

int FTMoc::fixEventNotes()
{
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const int n = tidyFields(records(fetch<FTEvent>([&walk](const FTEvent* e) {
        walk.releasePoint();
        return contains(e, "notes", kLineBreakBlank);
    })),
        { QStringLiteral("notes") }, walk);
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Event Notes fixed").arg(n));
    return n;
}

// A match in either field selects the person, and both fields are then tidied. If only the notes
// match, blanks at the ends of the comments are trimmed as well.
int FTMoc::fixPersonFields()
{
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const int n = tidyFields(records(fetch<FTPerson>([&walk](const FTPerson* p) {
        walk.releasePoint();
        return contains(p, "notes", kLineBreakBlank) || contains(p, "comments", kLineBreakBlank);
    })),
        { QStringLiteral("comments"), QStringLiteral("notes") }, walk);
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Person fields fixed").arg(n));
    return n;
}

// No filter here: the fields of every source go through tidyTextField, so blanks at the ends are
// trimmed even where no line break occurs. Fields already tidy are not written.
int FTMoc::fixSourceFields()
{
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const int n = tidyFields(fetchAllForEntity(QStringLiteral("Source")),
        { QStringLiteral("title"), QStringLiteral("abbreviatedTitle"), QStringLiteral("author"),
            QStringLiteral("publisher"), QStringLiteral("date"), QStringLiteral("location"), QStringLiteral("notes"),
            QStringLiteral("type") },
        walk);
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Source fields fixed").arg(n));
    return n;
}

int FTMoc::fixSourceRelsFields()
{
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const int n = tidyFields(fetchAllForEntity(QStringLiteral("SourceRel")),
        { QStringLiteral("itemDescribed"), QStringLiteral("notes"), QStringLiteral("reference") }, walk);
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 SourceRels fields fixed").arg(n));
    return n;
}

// Makes each name a single line. "Ann\r\nLee" first becomes "Ann" and "Lee" with two blanks
// between them, then "Ann Lee". Names without a line break are not fetched, so their double blanks
// stay.
int FTMoc::fixPersonNames()
{
    static const Key kName("name");
    int fixed = 0;
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const QList<FTPerson*> people = fetch<FTPerson>([&walk](const FTPerson* p) {
        walk.releasePoint();
        const QString name = p->stringValue(kName);
        return name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'));
    });
    for (FTPerson* person : people) {
        walk.releasePoint();
        const QString name = person->stringValue(kName);
        QString clean = name;
        clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        // One pass turns each pair of blanks into one and does not look at its own result again:
        // four blanks become two, then one. Hence the loop until no pair is left.
        while (clean.contains(QStringLiteral("  ")))
            clean.replace(QStringLiteral("  "), QStringLiteral(" "));
        // A line break that becomes a blank keeps the length: the text itself is compared.
        if (clean == name)
            continue;
        person->setName(clean);
        ++fixed;
        FTLog(QStringLiteral("Fixed name of Person by removing CR or LF for %1").arg(person->nameWithBirthAndDeathYears()));
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Person Names fixed").arg(fixed));
    return fixed;
}

// Recomputes the name components of all people and saves along the way. With 12000 people it saves
// after index 5000 and index 10000; the last 1999 are left for the save that started the repairs.
// A failed batch save is reported and ends the loop, and the result counts the people done so far.
int FTMoc::populateNameComponents()
{
    constexpr int kBatch = 5000;
    FTLog(QStringLiteral("populateNameComponents"));
    QElapsedTimer timer;
    timer.start();
    UndoStep::Unrecorded unrecorded(this);
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const QList<FTPerson*> people = fetch<FTPerson>();
    // Exactly 5000 people bring neither an alert nor a batch save, since the last index is then
    // 4999. On an import thread no alert is shown whatever the number.
    const bool tell = !importThreadIsActive() && people.size() > kBatch;
    if (tell)
        DisplayAlert(AlertStyle::Informational,
            QStringLiteral("Kinloom needs to do a minor refresh for Family Names.\n\nPlease be "
                           "patient - this may take a few seconds or it may take 2 or 3 minutes."));
    int done = 0;
    for (qsizetype i = 0; i < people.size(); ++i) {
        // People saved in the batches before are given back too.
        walk.releasePoint();
        people[i]->setNameComponents();
        ++done;
        // Written in batches, so that a very large database never holds all its changes at once.
        if (i > 0 && i % kBatch == 0) {
            FTLog(QStringLiteral("populateNameComponents: saving moc for kk = %1 and releasing subPool").arg(i));
            QString error;
            // Calls the store's save directly. saveMoc would start the integrity checks again from
            // within, because firstSave is cleared only after they have finished.
            if (!save(&error)) {
                reportSaveError(error);
                break;
            }
        }
    }
    unrecorded.end();
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Family fields populated").arg(done));
    if (tell)
        DisplayAlert(AlertStyle::Informational,
            QStringLiteral("Database refresh for Family Names was completed in %1 seconds")
                .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 1));
    return done;
}

// Works in two steps: citations without a source are deleted, then those with an event but no
// person get the event's person. The second fetch comes after the deletions, so it need not deal
// with the citations just removed. The result adds both counts, while the log line gives the
// deletions alone.
int FTMoc::removeRedundantSourceRels()
{
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    const QList<FTSourceRel*> sourceless = fetch<FTSourceRel>([&walk](const FTSourceRel* c) {
        walk.releasePoint();
        return !c->source();
    });
    for (FTSourceRel* citation : sourceless)
        deleteObject(citation);
    // A citation of a person's event names the person too.
    const QList<FTSourceRel*> unnamed = fetch<FTSourceRel>([&walk](const FTSourceRel* c) {
        walk.releasePoint();
        return !c->person() && c->event();
    });
    int named = 0;
    for (FTSourceRel* citation : unnamed) {
        walk.releasePoint();
        FTEvent* event = citation->event();
        const int type = event->type();
        // Marriage events are passed over: validateSourceRels looks for citations of those that do
        // name a person, and clears the person when it merges duplicates.
        if (type != FTEvent::BirthEvent && type != FTEvent::DeathEvent && type != FTEvent::OtherPersonalEvent)
            continue;
        if (FTPerson* owner = event->person()) {
            citation->setPerson(owner);
            ++named;
        }
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 SourceRels with Source = nil have been deleted.").arg(sourceless.size()));
    return int(sourceless.size()) + named;
}

// Merges duplicate citations of marriage events among those that name a person. Sorting by event,
// source and reference brings duplicates next to each other, so one pass that compares neighbours
// is enough. The last of a run survives, with flag bits 1 and no person; the others keep 0. The
// result is the number examined, not the number deleted.
int FTMoc::validateSourceRels()
{
    QElapsedTimer timer;
    timer.start();
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    QList<FTSourceRel*> citations = fetch<FTSourceRel>([&walk](const FTSourceRel* c) {
        walk.releasePoint();
        const FTEvent* e = c->event();
        return e && (e->type() == FTEvent::MarriageEvent || e->type() == FTEvent::OtherMarriageEvent) && c->person();
    });
    if (citations.isEmpty())
        return 0;
    // Sorted by number, then by record, so that events or sources that share a number (0 in an unnumbered
    // import) are never taken for one another.
    auto key = [](const FTManagedObject* o, int number) { return std::pair<int, qint64>(number, o ? o->primaryKey() : 0); };
    std::stable_sort(citations.begin(), citations.end(), [&key](const FTSourceRel* a, const FTSourceRel* b) {
        // The filter above guarantees an event, so it is used without a test. A source may be
        // missing and then sorts as (0, 0).
        const auto ea = key(a->event(), a->event()->numericId()), eb = key(b->event(), b->event()->numericId());
        if (ea != eb)
            return ea < eb;
        const auto sa = key(a->source(), a->source() ? a->source()->numericId() : 0);
        const auto sb = key(b->source(), b->source() ? b->source()->numericId() : 0);
        if (sa != sb)
            return sa < sb;
        return a->reference() < b->reference();
    });
    int deleted = 0;
    FTSourceRel* previous = nullptr;
    for (FTSourceRel* current : citations) {
        current->setFlagBits(0);
        // Event and source are compared as records, not by number. Two citations that both have no
        // reference count as equal.
        if (previous && previous->event() == current->event() && previous->source() == current->source()
            && ((previous->reference().isNull() && current->reference().isNull())
                || (!current->reference().isNull() && current->reference() == previous->reference()))) {
            current->setFlagBits(1);
            // The earlier record goes, since the loop has finished with it. For three equal
            // citations A, B and C, B replaces A and then C replaces B: two are deleted and C
            // remains.
            deleteObject(previous);
            ++deleted;
            current->setPerson(nullptr);
        }
        // Moves on to the surviving record, so a deleted citation is never read in the next
        // comparison.
        previous = current;
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - deleted %1 of %2 SourceRels in %3 msecs")
              .arg(deleted)
              .arg(citations.size())
              .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 3));
    return int(citations.size());
}

// Deletes citations whose source is deleted or belongs to another context. A citation with no
// source at all is left alone here; removeRedundantSourceRels, which stands earlier in the key
// list, deals with those. The fetched list is complete before the loop starts, so deleting inside
// it is no problem for the iteration.
int FTMoc::removeInvalidSourceRels()
{
    static const Key kSource("source");
    int removed = 0;
    ReleasingWalk walk(*this, ReleasingWalk::Keeps::Nothing);
    for (FTSourceRel* citation : fetch<FTSourceRel>()) {
        walk.releasePoint();
        const FTSource* source = citation->source();
        if (!source || (!source->isDeleted() && source->context() == citation->context()))
            continue;
        // Clears the link with a raw write first, so that the citation no longer points at the
        // invalid source when deleteObject takes it.
        citation->setPrimitiveValue(kSource, QVariant());
        deleteObject(citation);
        ++removed;
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 invalid Source Citations, that referred to invalid (deleted) "
                         "Sources, have been removed from the database.")
              .arg(removed));
    return removed;
}

// Looks only at types in the group "OtherPersonalEvents" and gives each the group whose dictionary
// holds its code. If several dictionaries hold it, the first in the order of kGroupBits decides.
int FTMoc::fixEventTypeGroupNames()
{
    QElapsedTimer timer;
    timer.start();
    const QList<FTEventType*> types
        = fetch<FTEventType>([](const FTEventType* t) { return t->group() == QLatin1String("OtherPersonalEvents"); });
    if (types.isEmpty())
        return 0;
    int fixed = 0;
    for (FTEventType* type : types) {
        QString group;
        for (int bit : EventTypesVocabulary::kGroupBits) {
            if (EventTypesVocabulary::dictionary(bit).contains(type->gedcomCode())) {
                group = EventTypesVocabulary::groupName(bit);
                break;
            }
        }
        // A type whose group comes out unchanged is not written, so it neither becomes a change
        // nor counts as fixed.
        if (group != type->group()) {
            type->setGroup(group);
            ++fixed;
        }
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 msecs to fix %2 EventType Group Names")
              .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1)
              .arg(fixed));
    return fixed;
}

// Runs after fixEventTypeGroupNames under the same flag. It goes through the vocabulary, not the
// records: codes without an event type in the database are skipped, and types whose code the
// vocabulary lacks keep their names. Any other name that differs is overwritten.
int FTMoc::fixEventTypeNames()
{
    int fixed = 0;
    const QMap<QString, QString> vocabulary = EventTypesVocabulary::dictionary(-1);
    for (auto it = vocabulary.cbegin(); it != vocabulary.cend(); ++it) {
        FTEventType* type = eventTypeForEventGedcomCode(it.key());
        if (type && type->name() != it.value()) {
            type->setName(it.value());
            ++fixed;
        }
    }
    FTLog(QStringLiteral("databaseIntegrityCheck - %1 Event Type Names fixed").arg(fixed));
    return fixed;
}
