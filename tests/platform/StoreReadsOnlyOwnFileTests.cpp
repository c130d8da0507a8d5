// A context reads rows only from the database it opened. Another database copied over its file in place (the same
// file, rewritten, as cp does), or this one put back to an earlier state, gives it nothing: each reader (a fetch, a
// fault, a count, the name index, a relation walk, a link not followed yet) answers from memory alone and says why,
// and reading goes on once the file is this database again. A file moved or deleted is still this database: it is
// read as before.

#include "StoreTestSchema.h"

#include "platform/store/Faults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreReads.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/UndoManager.h"
#include "platform/store/UndoStep.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {
using FR = FetchRequest;

// People with word-indexed names, each with events of two kinds that share one table and a folded place.
const StoreSchema& familySchema()
{
    static StoreSchema* schema = [] {
        auto* s = new StoreSchema("OwnFileSchema");
        s->entity("Person")
            .attribute("name", AttributeType::String, {}, { .words = true })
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

// A store of `people` people named "<family> <n>", person n with event n, a birth at `place`: keys of both stores
// name records of the other.
QString familyStore(const QString& family, const QString& place, int people)
{
    const QString path = freshStorePath(family);
    ObjectContext ctx(familySchema());
    EXPECT_TRUE(ctx.open(path, ObjectContext::OpenMode::CreateIfMissing));
    for (int n = 1; n <= people; ++n) {
        ManagedObject* p = ctx.insertObject("Person");
        p->setString("name", QString("%1 %2").arg(family).arg(n));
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

struct Reader {
    const char* name;
    // What is in memory before the file changes (answers what the reader is about).
    std::function<ManagedObject*(ObjectContext&)> before;
    // The read, answering the texts it found (names, places, a count as text).
    std::function<QStringList(ObjectContext&, ManagedObject* about)> read;
    // What it answers from this database, once the file is this database again.
    QStringList ours;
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
        { "York" } },
    { "Fault",
        [](ObjectContext& ctx) {
            ManagedObject* p = personThree(ctx);
            EXPECT_TRUE(StoreFaults::refreshObject(p));
            return p;
        },
        [](ObjectContext&, ManagedObject* p) { return QStringList { nameOf(p) }; },
        { "Ours 3" } },
    { "Count",
        [](ObjectContext&) { return nullptr; },
        [](ObjectContext& ctx, ManagedObject*) { return QStringList { QString::number(ctx.count("Person")) }; },
        { QString::number(kOurs) } },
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
        { "Ours 7" } },
    { "RelationWalk",
        personThree,
        [](ObjectContext&, ManagedObject* p) { return namesOf(p->objects("events").toList()); },
        { "York" } },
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
        { "Ours 7" } },
};

bool holdsAnyOfTheirs(const QStringList& found)
{
    for (const QString& text : found)
        if (text.contains("Theirs") || text.contains("Lincoln") || text == QString::number(kTheirs))
            return true;
    return false;
}
} // namespace

class ReadsOnlyOwnFile : public ::testing::TestWithParam<std::tuple<Reader, bool>> {};

TEST_P(ReadsOnlyOwnFile, AnotherDatabaseCopiedOverTheFileGivesNothingAndReadingGoesOnOnceItIsBack)
{
    const auto& [reader, large] = GetParam();
    const QString path = familyStore("Ours", "York", kOurs);
    const QByteArray ours = fileBytes(path);
    const QByteArray theirs = fileBytes(familyStore("Theirs", "Lincoln", kTheirs));

    WatchedContext ctx;
    ASSERT_TRUE(ctx.open(path));
    if (large)
        ctx.setLarge();
    ManagedObject* about = reader.before(ctx);

    ASSERT_TRUE(overwriteInPlace(path, theirs));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const quint64 refused = StoreReads::refusedCount(ctx);
        const QStringList found = reader.read(ctx, about);
        EXPECT_FALSE(holdsAnyOfTheirs(found)) << qPrintable(found.join(", "));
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

INSTANTIATE_TEST_SUITE_P(Readers, ReadsOnlyOwnFile, ::testing::Combine(::testing::ValuesIn(kReaders), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Reader, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InALargeDatabase" : "");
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
