// A context reads rows only from the database it opened, a context opened only to read as well. Another database
// copied over its file in place (the same file, rewritten, as cp does), or this one put back to an earlier state,
// gives it nothing: each reader (a fetch, a fault, a count, the name index, a relation walk, a link not followed yet,
// a walk over a table, the stored rows, a large value) answers from memory alone and says why, and reading goes on
// once the file is this database again. A copy written while a burst of reads or a walk goes on is found as it ends,
// and what it read goes again. A file moved or deleted is still this database: it is read as before.

#include "StoreTestSchema.h"

#include "platform/store/Faults.h"
#include "WalkLimits.h"

#include "platform/FTLog.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectContextPrivate.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoreReads.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredRows.h"
#include "platform/store/UndoManager.h"
#include "platform/store/UndoStep.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <ostream>

namespace {
using FR = FetchRequest;

// People with word-indexed names and a photo read only when used, each with events of two kinds that share one
// table and a folded place.
const StoreSchema& familySchema()
{
    static StoreSchema* schema = [] {
        auto* s = new StoreSchema("OwnFileSchema");
        s->entity("Person")
            .attribute("name", AttributeType::String, {}, { .words = true })
            .attribute("photo", AttributeType::Binary, {}, { .lazy = true })
            .toMany("events", "Event", "person", DeleteRule::Cascade);
        s->entity("Event")
            .abstract()
            .attribute("place", AttributeType::String, {}, { .folded = true })
            .toOne("person", "Person", "events");
        s->entity("Birth").inherits("Event");
        s->entity("Residence").inherits("Event");
        s->finalize();
        return s;
    }();
    return *schema;
}

// A store of `people` people named "<family> <n>" with a photo "photo of <family> <n>", person n with event n, a
// birth at `place`: keys of both stores name records of the other.
QString familyStore(const QString& family, const QString& place, int people)
{
    const QString path = freshStorePath(family);
    ObjectContext ctx(familySchema());
    EXPECT_TRUE(ctx.open(path, ObjectContext::OpenMode::CreateIfMissing));
    for (int n = 1; n <= people; ++n) {
        ManagedObject* p = ctx.insertObject("Person");
        p->setString("name", QString("%1 %2").arg(family).arg(n));
        p->setData("photo", QString("photo of %1 %2").arg(family).arg(n).toUtf8());
        ManagedObject* e = ctx.insertObject("Birth");
        e->setString("place", place);
        e->setObject("person", p);
    }
    EXPECT_TRUE(ctx.save());
    return path;
}

constexpr int kOurs = 40;
constexpr int kTheirs = 300; // more pages than ours: SQLite sees the file changed and reads it again

// Tells once each time reads stop, as the document's window does.
struct WatchedContext : ObjectContext {
    WatchedContext()
        : ObjectContext(familySchema())
    {
        StoreReads::onStopped(*this, [this](const QString& message) { told << message; });
    }
    QStringList told;
};


QString nameOf(const ManagedObject* o)
{
    return o ? o->stringValue("name") : QString();
}
QStringList namesOf(const QList<ManagedObject*>& found)
{
    QStringList out;
    for (const ManagedObject* o : found)
        out << (o->entity()->name() == "Person" ? nameOf(o) : o->stringValue("place"));
    return out;
}

QStringList firstNames(const ObjectContext& ctx)
{
    QStringList names;
    ctx.forEachObject("Person", [&](ManagedObject* p) {
        names << nameOf(p);
        return names.size() < 3;
    });
    return names;
}

struct Reader {
    const char* name;
    // What is in memory before the file changes (answers what the reader is about).
    std::function<ManagedObject*(ObjectContext&)> before;
    // The read, answering the texts it found (names, places, a count as text).
    std::function<QStringList(ObjectContext&, ManagedObject* about)> read;
    // What it answers from this database, once the file is this database again.
    QStringList ours;
    // What it answers from memory while reads are refused: a record not read is left out, or reads as nil.
    QStringList whileRefused;
};
void PrintTo(const Reader& r, std::ostream* os)
{
    *os << r.name;
}

// Person 3 read, and so in memory; its events and its neighbours not read.
ManagedObject* personThree(ObjectContext& ctx)
{
    ManagedObject* p = ctx.objectWithPrimaryKey("Person", 3);
    EXPECT_EQ(nameOf(p), "Ours 3");
    return p;
}

const Reader kReaders[] = {
    { "Fetch",
        [](ObjectContext&) { return nullptr; },
        [](ObjectContext& ctx, ManagedObject*) {
            return namesOf(FetchRequest("Event").where(FR::isNotNil("place")).execute(ctx)).mid(0, 1);
        },
        { "York" }, {} },
    { "Fault",
        [](ObjectContext& ctx) {
            ManagedObject* p = personThree(ctx);
            EXPECT_TRUE(StoreFaults::refreshObject(p));
            return p;
        },
        [](ObjectContext&, ManagedObject* p) { return QStringList { nameOf(p) }; },
        { "Ours 3" }, { "" } },
    { "Count",
        [](ObjectContext&) { return nullptr; },
        [](ObjectContext& ctx, ManagedObject*) { return QStringList { QString::number(ctx.count("Person")) }; },
        { QString::number(kOurs) }, { "0" } },
    { "NameIndex",
        [](ObjectContext&) { return nullptr; },
        [](ObjectContext& ctx, ManagedObject*) {
            // "theirs" finds the other file's people by their keys: here, they would be ours, or theirs read.
            QStringList found = namesOf(FetchRequest("Person").where(FR::beginsWord("name", "theirs")).execute(ctx));
            found << namesOf(FetchRequest("Person")
                                 .where(FR::allOf({ FR::beginsWord("name", "ours"), FR::beginsWord("name", "7") }))
                                 .execute(ctx));
            return found;
        },
        { "Ours 7" }, {} },
    { "RelationWalk",
        personThree,
        [](ObjectContext&, ManagedObject* p) { return namesOf(p->objects("events").toList()); },
        { "York" }, {} },
    { "LinkNotFollowedYet",
        [](ObjectContext& ctx) {
            ManagedObject* e = ctx.objectWithPrimaryKey("Event", 7);
            EXPECT_EQ(e->stringValue("place"), "York");
            return e;
        },
        [](ObjectContext&, ManagedObject* e) {
            const ManagedObject* p = e->objectValue("person");
            return p ? QStringList { nameOf(p) } : QStringList();
        },
        { "Ours 7" }, {} },
    // The people not read yet, a table read whole (in a large database, in blocks).
    { "Walk", [](ObjectContext&) { return nullptr; }, [](ObjectContext& ctx, ManagedObject*) { return firstNames(ctx); },
        { "Ours 1", "Ours 2", "Ours 3" }, {} },
    // Everybody read and given back: the faults of a table read in one pass.
    { "WalkOfRecordsGivenBack",
        [](ObjectContext& ctx) {
            for (ManagedObject* p : ctx.fetch("Person"))
                EXPECT_TRUE(StoreFaults::refreshObject(p));
            return nullptr;
        },
        [](ObjectContext& ctx, ManagedObject*) { return firstNames(ctx); }, { "Ours 1", "Ours 2", "Ours 3" }, {} },
    { "StoredRows", [](ObjectContext&) { return nullptr; },
        [](ObjectContext& ctx, ManagedObject*) {
            QStringList names;
            StoredRows::forEach(ctx, "Person", { "name" }, [&](const StoredRows::Row& row) {
                if (names.size() < 3)
                    names << row.text(0);
            });
            return names;
        },
        { "Ours 1", "Ours 2", "Ours 3" }, {} },
    { "StoredRowsOfSomeKeys", [](ObjectContext&) { return nullptr; },
        [](ObjectContext& ctx, ManagedObject*) {
            QStringList names;
            StoredRows::forKeys(ctx, "Person", { 3, 7 }, { "name" }, [&](const StoredRows::Row& row) { names << row.text(0); });
            return names;
        },
        { "Ours 3", "Ours 7" }, {} },
    { "LargeValue", personThree,
        [](ObjectContext&, ManagedObject* p) { return QStringList { QString::fromUtf8(p->dataValue("photo")) }; },
        { "photo of Ours 3" }, { "" } },
};

bool holdsAnyOfTheirs(const QStringList& found)
{
    for (const QString& text : found)
        if (text.contains("Theirs") || text.contains("Lincoln") || text == QString::number(kTheirs))
            return true;
    return false;
}
} // namespace

// Each reader, in a database read whole or in one too large to be (every walk in blocks, the stored rows from the
// file), and in a context that changes the database or one that only reads it (the other database of a merge).
class ReadsOnlyOwnFile : public ::testing::TestWithParam<std::tuple<Reader, bool, bool>> {};

TEST_P(ReadsOnlyOwnFile, AnotherDatabaseCopiedOverTheFileGivesNothingAndReadingGoesOnOnceItIsBack)
{
    const auto& [reader, large, readOnly] = GetParam();
    const QString path = familyStore("Ours", "York", kOurs);
    const QByteArray ours = fileBytes(path);
    const QByteArray theirs = fileBytes(familyStore("Theirs", "Lincoln", kTheirs));

    const DefaultWalkLimitsAfter limits;
    if (large)
        ReleasingWalk::setLimits(0, 0);
    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path, readOnly ? ObjectContext::OpenMode::ReadOnly : ObjectContext::OpenMode::Existing));
    ASSERT_TRUE(ctx.isLarge() || !large);
    ManagedObject* about = reader.before(ctx);

    ASSERT_TRUE(overwriteInPlace(path, theirs));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const quint64 refused = StoreReads::refusedCount(ctx);
        const QStringList found = reader.read(ctx, about);
        EXPECT_FALSE(holdsAnyOfTheirs(found)) << qPrintable(found.join(", "));
        EXPECT_EQ(found, reader.whileRefused);
        EXPECT_TRUE(StoreReads::refused(ctx));
        EXPECT_GT(StoreReads::refusedCount(ctx), refused) << "the read counts as refused";
        EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Replaced);
        EXPECT_TRUE(ctx.lastError().contains("is no longer the Kinloom database that was opened here"))
            << qPrintable(ctx.lastError());
        EXPECT_TRUE(ctx.lastError().contains("Nothing was read from it or written into it"));
        EXPECT_TRUE(ctx.lastError().contains(QDir::toNativeSeparators(path)));
    }
    EXPECT_EQ(ctx.told.size(), 1) << "told once, not at every read";
    EXPECT_FALSE(ctx.hasChanges()) << "nothing refused becomes a change to save";

    ASSERT_TRUE(overwriteInPlace(path, ours));
    EXPECT_EQ(reader.read(ctx, about), reader.ours);
    EXPECT_FALSE(StoreReads::refused(ctx));
    EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::None);
    EXPECT_EQ(ctx.count("Person"), kOurs);
    for (ManagedObject* e : ctx.fetch("Event")) {
        ASSERT_TRUE(e->objectValue("person")) << "event " << e->primaryKey() << " keeps its owner";
        EXPECT_EQ(nameOf(e->objectValue("person")), QString("Ours %1").arg(e->primaryKey()));
    }
    EXPECT_FALSE(ctx.hasChanges());
    EXPECT_TRUE(ctx.save());
    EXPECT_EQ(fileBytes(path), ours) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadsOnlyOwnFile,
    ::testing::Combine(::testing::ValuesIn(kReaders), ::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Reader, bool, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InALargeDatabase" : "")
            + (std::get<2>(info.param) ? "ReadOnly" : "");
    });

// The file put back to an earlier state of this database: nothing read from it, and the code says so.
TEST(ReadsOnlyOwnFileGoneBack, AnEarlierCopyOfThisDatabaseIsNotRead)
{
    const QString path = familyStore("Ours", "York", kOurs);
    const QByteArray earlier = fileBytes(path);
    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path));
    ManagedObject* p = personThree(ctx);
    p->setString("name", "Ours 3, renamed");
    ASSERT_TRUE(ctx.save());
    const QByteArray left = fileBytes(path);
    ManagedObject* nine = ctx.objectWithPrimaryKey("Person", 9);
    ASSERT_TRUE(StoreFaults::refreshObject(p));
    ASSERT_TRUE(StoreFaults::refreshObject(nine));

    ASSERT_TRUE(overwriteInPlace(path, earlier));
    EXPECT_EQ(nameOf(p), "") << "not the name the file held before";
    EXPECT_EQ(nameOf(nine), "");
    EXPECT_TRUE(StoreReads::refused(ctx));
    EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Reverted);
    EXPECT_TRUE(ctx.lastError().contains("was put back to an earlier state")) << qPrintable(ctx.lastError());
    EXPECT_EQ(ctx.told.size(), 1);

    ASSERT_TRUE(overwriteInPlace(path, left));
    EXPECT_EQ(nameOf(p), "Ours 3, renamed");
    EXPECT_EQ(nameOf(nine), "Ours 9");
    EXPECT_FALSE(StoreReads::refused(ctx));
}

// Another program writes a copy over the file while a read steps through it: the read meets pages of two databases
// (here a shorter one, so that pages past its end read as zeros), which SQLite calls a malformed file. That is a
// refused read like any other, counted and told once, never a damaged database; the file whole again, it is read.
TEST(ReadsOnlyOwnFileGoneBack, ACopyWrittenWhileAReadStepsIsARefusedReadNotADamagedFile)
{
    constexpr int kMany = 1500; // pages enough that the read meets some only after the copy; one statement reads them
    const QString path = familyStore("Ours", "York", kMany);
    const QByteArray ours = fileBytes(path);
    const QByteArray theirs = fileBytes(familyStore("Theirs", "Lincoln", kTheirs));
    ASSERT_LT(theirs.size(), ours.size());
    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path));
    const quint64 before = StoreReads::refusedCount(ctx);
    FTLogSetSink(TestSupport::captureLog);

    // SQLite calls this between the steps of a statement: the copy is written once, in the middle of the read.
    struct Copy {
        QString path;
        QByteArray bytes;
        bool written = false;
    } copy { path, theirs };
    sqlite3* db = ObjectContext::Private::of(ctx)->db.handle();
    sqlite3_progress_handler(db, 50, [](void* c) {
        auto* copy = static_cast<Copy*>(c);
        if (!copy->written)
            copy->written = overwriteInPlace(copy->path, copy->bytes);
        return 0;
    }, &copy);
    // Nothing of the file kept in memory: the read's pages come from the file as it is at each step.
    sqlite3_db_release_memory(db);
    int walked = 0;
    ctx.forEachObject("Person", [&](ManagedObject*) { return ++walked > 0; });
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    ASSERT_TRUE(copy.written);
    EXPECT_LT(walked, kMany);
    EXPECT_TRUE(StoreReads::refused(ctx));
    EXPECT_GT(StoreReads::refusedCount(ctx), before);
    EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Replaced) << qPrintable(ctx.lastError());
    EXPECT_FALSE(ctx.lastError().contains("malformed")) << qPrintable(ctx.lastError());
    EXPECT_EQ(ctx.told.size(), 1);
    FTLogSetSink(nullptr);
    EXPECT_FALSE(TestSupport::capturedLog().join('\n').contains("malformed"))
        << qPrintable(TestSupport::capturedLog().join('\n'));

    ASSERT_TRUE(overwriteInPlace(path, ours));
    EXPECT_EQ(ctx.count("Person"), kMany);
    EXPECT_FALSE(StoreReads::refused(ctx));
}

// Moved or deleted, the file the context opened is still this database: it is read as before (the save is what
// refuses to write into whatever is at the path now).
TEST(ReadsOnlyOwnFileGoneBack, AFileMovedOrDeletedIsStillRead)
{
    for (const bool deleted : { false, true }) {
        SCOPED_TRACE(deleted ? "deleted" : "moved");
        const QString path = familyStore("Ours", "York", kOurs);
        WatchedContext ctx;
        ASSERT_TRUE(ctx.open(path));
        ManagedObject* p = personThree(ctx);
        ASSERT_TRUE(StoreFaults::refreshObject(p));
        if (deleted)
            ASSERT_TRUE(QFile::remove(path));
        else
            ASSERT_TRUE(QFile::rename(path, freshStorePath("moved")));
        // Another database where it was: still not what the context reads.
        ASSERT_TRUE(QFile::copy(familyStore("Theirs", "Lincoln", kTheirs), path));
        EXPECT_EQ(nameOf(p), "Ours 3");
        EXPECT_EQ(namesOf(p->objects("events").toList()), QStringList { "York" });
        EXPECT_EQ(ctx.count("Person"), kOurs);
        EXPECT_FALSE(StoreReads::refused(ctx));
        EXPECT_TRUE(ctx.told.isEmpty());
    }
}

// A command that could not read what it asked for worked on part of the database: its undo step takes back what it
// changed, so that no later save writes it; what was changed before it stays.
TEST(ReadsOnlyOwnFileGoneBack, ACommandThatWasRefusedAReadLeavesNothingBehind)
{
    const QString path = familyStore("Ours", "York", kOurs);
    const QByteArray ours = fileBytes(path);
    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path));
    ManagedObject* p = personThree(ctx);
    p->setString("name", "Typed before");
    ctx.undoManager()->closeOpenGroups();

    ASSERT_TRUE(overwriteInPlace(path, fileBytes(familyStore("Theirs", "Lincoln", kTheirs))));
    {
        UndoStep step(&ctx, "Rename everybody");
        for (ManagedObject* e : FetchRequest("Event").where(FR::equals("place", "york")).execute(ctx))
            e->setString("place", "YORK");
        p->setString("name", "Changed by the command");
        for (ManagedObject* e : p->objects("events"))
            e->setString("place", "YORK");
    }
    EXPECT_EQ(nameOf(p), "Typed before");
    EXPECT_NE(ctx.undoManager()->undoActionName(), "Rename everybody") << "nothing of the command to undo";

    ASSERT_TRUE(overwriteInPlace(path, ours));
    ASSERT_TRUE(ctx.save());
    ObjectContext check(familySchema());
    ASSERT_TRUE(check.open(path, ObjectContext::OpenMode::ReadOnly));
    EXPECT_EQ(nameOf(check.objectWithPrimaryKey("Person", 3)), "Typed before");
    EXPECT_EQ(FetchRequest("Event").where(FR::equals("place", "york")).count(check), kOurs);
}

// A copy written over the file while a burst of reads goes on (cp takes no notice of SQLite's locks) is read by the
// rest of the burst: as the burst ends the file is looked at once more, what the burst read goes again, and the
// command that worked on it is taken back, as for a refused read.
TEST(ReadsOnlyOwnFileInTransaction, ACopyWrittenDuringABurstIsGivenBackAndItsCommandTakenBack)
{
    const QString path = familyStore("Ours", "York", kOurs);
    const QByteArray ours = fileBytes(path);
    const QByteArray theirs = fileBytes(familyStore("Theirs", "Lincoln", kTheirs));
    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path));
    ManagedObject* three = personThree(ctx);
    three->setString("name", "Typed before");
    ctx.undoManager()->closeOpenGroups();

    ManagedObject* nine = nullptr;
    ManagedObject* event = nullptr;
    {
        UndoStep step(&ctx, "Rename");
        const ReadBurst burst(&ctx);
        event = ctx.objectWithPrimaryKey("Event", 7); // the burst's first read: the events' pages
        ASSERT_EQ(event->stringValue("place"), "York");
        ASSERT_TRUE(overwriteInPlace(path, theirs));
        nine = ctx.objectWithPrimaryKey("Person", 9); // the people's pages, read from the copy
        ASSERT_TRUE(nine);
        nine->setString("name", nameOf(nine) + ", renamed");
        three->setString("name", "Changed by the command");
    }
    EXPECT_TRUE(StoreReads::refused(ctx));
    EXPECT_EQ(ctx.lastErrorCode(), ObjectContext::ErrorCode::Replaced);
    EXPECT_EQ(ctx.told.size(), 1);
    EXPECT_EQ(nameOf(nine), "") << "nothing the burst read of the other file stays";
    EXPECT_EQ(nameOf(three), "Typed before") << "the command taken back";
    EXPECT_NE(ctx.undoManager()->undoActionName(), "Rename");

    ASSERT_TRUE(overwriteInPlace(path, ours));
    EXPECT_EQ(nameOf(nine), "Ours 9");
    EXPECT_EQ(nameOf(event->objectValue("person")), "Ours 7");
    ASSERT_TRUE(ctx.save());
    ObjectContext check(familySchema());
    ASSERT_TRUE(check.open(path, ObjectContext::OpenMode::ReadOnly));
    EXPECT_EQ(nameOf(check.objectWithPrimaryKey("Person", 3)), "Typed before");
    EXPECT_EQ(nameOf(check.objectWithPrimaryKey("Person", 9)), "Ours 9");
    EXPECT_EQ(check.count("Person"), kOurs);
}

// The same for a walk over a database too large to read whole (one read transaction): a step the walker made and
// closed inside it is taken back too, and nothing of the other file is left to save.
TEST(ReadsOnlyOwnFileInTransaction, ACopyWrittenDuringAWalkIsGivenBackAndWhatTheWalkerDidTakenBack)
{
    const QString path = familyStore("Ours", "York", kOurs);
    const QByteArray ours = fileBytes(path);
    const QByteArray theirs = fileBytes(familyStore("Theirs", "Lincoln", kTheirs));
    const DefaultWalkLimitsAfter limits;
    ReleasingWalk::setLimits(0, 0);
    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path));
    ASSERT_TRUE(ctx.isLarge());

    QStringList seen;
    {
        ReleasingWalk walk(ctx);
        ctx.forEachObject("Event", [](ManagedObject*) { return true; });
        ASSERT_TRUE(overwriteInPlace(path, theirs));
        UndoStep step(&ctx, "Number");
        ctx.forEachObject("Person", [&](ManagedObject* p) {
            seen << nameOf(p);
            p->setString("name", nameOf(p) + " (numbered)");
            walk.releasePoint();
            return true;
        });
    }
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(StoreReads::refused(ctx));
    EXPECT_EQ(ctx.told.size(), 1);
    EXPECT_FALSE(ctx.hasChanges()) << "nothing of the other file is left to save";
    EXPECT_NE(ctx.undoManager()->undoActionName(), "Number");
    for (const ManagedObject* p : ctx.fetch("Person"))
        EXPECT_FALSE(holdsAnyOfTheirs({ nameOf(p) })) << qPrintable(nameOf(p));

    ASSERT_TRUE(overwriteInPlace(path, ours));
    EXPECT_EQ(firstNames(ctx), (QStringList { "Ours 1", "Ours 2", "Ours 3" }));
    EXPECT_EQ(ctx.count("Person"), kOurs);
    EXPECT_FALSE(ctx.hasChanges());
    ASSERT_TRUE(ctx.save());
    EXPECT_EQ(fileBytes(path), ours);
}

// The other database of a merge may be open for changes elsewhere: its own saves are read as they come, not taken
// for another database.
TEST(ReadsOfAnotherWritersDatabase, AStoreOnlyReadFollowsTheSavesOfItsWriter)
{
    const QString path = familyStore("Ours", "York", kOurs);
    WatchedContext reader;
    ASSERT_TRUE(reader.open(path, ObjectContext::OpenMode::ReadOnly));
    ASSERT_EQ(nameOf(reader.objectWithPrimaryKey("Person", 3)), "Ours 3");
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        {
            ObjectContext writer(familySchema());
            ASSERT_TRUE(writer.open(path));
            writer.objectWithPrimaryKey("Person", 8 + save)->setString("name", QString("Saved %1").arg(save));
            ASSERT_TRUE(writer.save());
        }
        EXPECT_EQ(nameOf(reader.objectWithPrimaryKey("Person", 8 + save)), QString("Saved %1").arg(save));
        EXPECT_FALSE(StoreReads::refused(reader));
    }
    EXPECT_TRUE(reader.told.isEmpty());
}
