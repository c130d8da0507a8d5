/*
 * Checks that a fetch request gives the same answer whether SQLite finds the rows through folded
 * columns and word tables or the conditions are tried on the records in memory. The fixture fills
 * a fresh store with a few people and their events and saves it; the tests then change records,
 * reopen the file or alter it through a connection of their own, and ask again. An empty sql() is
 * the sign that a request cannot run in the file. Two schemas declare the same tables with and
 * without folding, so one file can be opened first as an older store and then as a current one.
 */
#include "NamesOf.h"
#include "StoreTestSchema.h"

#include "platform/store/FetchRequest.h"
#include "platform/store/Faults.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <QCborValue>

#include <gtest/gtest.h>

namespace {
using FR = FetchRequest;

// People with folded, word-indexed names and titles, texts that are not folded, numbers; and events of two kinds
// sharing one table, with a folded place. `folded` false declares the same tables as a store made before the folded columns.
void declareFetchEntities(StoreSchema& s, bool folded)
{
    // With `folded` false both option sets ask for nothing, so the entities, attributes and links
    // stay the same and only the extra columns and word tables are left out.
    const AttributeOptions words { .words = folded };
    const AttributeOptions fold { .folded = folded };
    // Each kind of attribute serves a different route: name and title are searched by words, notes
    // is text without folding, and label is computed from the record, so a condition on it cannot
    // become SQL.
    s.entity("Person")
        .attribute("name", AttributeType::String, {}, words)
        .attribute("title", AttributeType::String, {}, words)
        .attribute("notes", AttributeType::String)
        .attribute("born", AttributeType::Integer32)
        .attribute("height", AttributeType::Double)
        .toMany("events", "Event", "person", DeleteRule::Cascade)
        .derived("label", [](const ManagedObject* o) { return QVariant(o->stringValue("name")); });
    // The place is folded but has no word table, so a word search on it has to work from the
    // folded text. Being abstract, the entity has rows only through Birth and Death, and a request
    // on either must leave out the other's rows.
    s.entity("Event")
        .abstract()
        .attribute("place", AttributeType::String, {}, fold)
        .toOne("person", "Person", "events");
    s.entity("Birth").inherits("Event");
    s.entity("Death").inherits("Event");
}

const StoreSchema& fetchSchema()
{
    // Built at the first call and left allocated until the process ends, so a context in any test
    // can go on using the schema whatever the order in which things are torn down.
    static StoreSchema* schema = [] {
        auto* s = new StoreSchema("FetchSchema");
        declareFetchEntities(*s, true);
        s->finalize();
        return s;
    }();
    return *schema;
}

const StoreSchema& olderFetchSchema()
{
    static StoreSchema* schema = [] {
        // The schema has the same name as the one in fetchSchema(), because a test opens one file
        // first with this schema and then with the other.
        auto* s = new StoreSchema("FetchSchema");
        declareFetchEntities(*s, false);
        s->finalize();
        return s;
    }();
    return *schema;
}

// A null pointer leaves the attribute unset, while "" stores an empty text, so the table can hold
// both and the tests can tell whether a search treats them alike.
struct PersonRow {
    const char* name;
    const char* title; // null: nil
    const char* notes;
    int born; // 0: nil
};

// The names are chosen for their edges: marks and capitals, a parenthesis and an apostrophe before
// a word, an underscore between words, a very long word, and an empty name. Several tests spell
// out answers that depend on these rows and their years, so a new row can change them.
const PersonRow kPeople[] = {
    { "John Smith", "Sir", "farmer", 1850 },
    { "Zoë Ångström", nullptr, "Née Zoe", 1901 },
    { "Mary (Polly) O'Neil", "Mrs", nullptr, 1875 },
    { "jonathan_Smythe", nullptr, "", 0 },
    { "ÉMILE ZOLA", "Dr", "writer", 1840 },
    { "Bartholomew Featherstonehaugh-Cholmondeley", nullptr, nullptr, 1700 },
    { "", "", "blank", 1999 },
};

// Leaves everything unsaved; the caller saves. Every person gets a Birth, and a Death goes to
// those with born below 1900. An unset year is 0 here and counts as below, so the seven people
// give seven births and five deaths.
void fill(ObjectContext& ctx)
{
    for (const PersonRow& row : kPeople) {
        ManagedObject* p = ctx.insertObject("Person");
        p->setString("name", QString::fromUtf8(row.name));
        if (row.title)
            p->setString("title", QString::fromUtf8(row.title));
        if (row.notes)
            p->setString("notes", QString::fromUtf8(row.notes));
        if (row.born)
            p->setInteger("born", row.born);
        // Derived from the year so that heights differ slightly: 1901 gives 1.6901 and 1850 gives
        // 1.685. A condition of above 1.69 therefore finds only the people of 1901 and 1999.
        p->setDouble("height", 1.5 + row.born / 10000.0);
        ManagedObject* birth = ctx.insertObject("Birth");
        birth->setString("place", QStringLiteral("Sainte-Hélène"));
        birth->setObject("person", p);
        if (row.born < 1900) {
            ManagedObject* death = ctx.insertObject("Death");
            death->setString("place", QStringLiteral("Paris (Île-de-France)"));
            death->setObject("person", p);
        }
    }
}

// A person by its name, any other record by its entity's.
QString nameOf(const ManagedObject* o)
{
    return o->entity()->name() == QLatin1String("Person") ? o->stringValue("name") : o->entity()->name();
}

// The answer of the request, and the answer of its conditions tried on every record in memory.
void expectSameAsInMemory(const ObjectContext& ctx, const FR& request, const QString& entity)
{
    // The expected side uses matches(), the same test the request applies to unsaved records, so
    // this shows that the two routes agree, not that the answer is right. Events are compared by
    // entity name, which tells how many of each kind were found but not which ones.
    QList<ManagedObject*> expected = ctx.fetch(entity, [&](const ManagedObject* o) { return request.matches(o); });
    EXPECT_EQ(namesOf(request.execute(ctx), nameOf), namesOf(expected, nameOf));
    EXPECT_EQ(request.count(ctx), expected.size());
}

// Every test starts from its own filled file with nothing pending. The ASSERT checks inside the
// helpers leave only the helper when they fail, and the test itself runs on.
struct FetchFixture : ::testing::Test {
    QString path = freshStorePath("fetch");
    std::unique_ptr<ObjectContext> ctx = std::make_unique<ObjectContext>(fetchSchema());

    void SetUp() override
    {
        ASSERT_TRUE(ctx->open(path, ObjectContext::OpenMode::CreateIfMissing));
        fill(*ctx);
        save();
    }
    void save()
    {
        QString error;
        ASSERT_TRUE(ctx->save(&error)) << qPrintable(error);
    }
    // The old context is destroyed before the new one opens the file, so the two do not hold it at
    // once. Unsaved changes are lost, and records have to be looked up again in the new context.
    void reopen(const StoreSchema& schema = fetchSchema(), ObjectContext::OpenMode mode = ObjectContext::OpenMode::Existing)
    {
        ctx.reset();
        ctx = std::make_unique<ObjectContext>(schema);
        QString error;
        ASSERT_TRUE(ctx->open(path, mode, &error)) << qPrintable(error);
    }
    // Compares the name exactly as written and sees unsaved names too. It gives null when nobody
    // matches, and the callers use the result at once, so the name must be one that exists at that
    // moment.
    ManagedObject* person(const char* name)
    {
        const QString wanted = QString::fromUtf8(name);
        return ctx->fetch("Person", [&](const ManagedObject* o) { return o->stringValue("name") == wanted; }).value(0);
    }
    // Uses a plain connection of its own, so it sees only what has been saved, and the SQL can be
    // prepared only if it needs no function that an application would have to register. The
    // request must have SQL to give: an empty text would not explain anything.
    QStringList queryPlan(const QString& sql)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QStringList plan;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(db);
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail, such as a SEARCH with the index
        // it uses.
        while (sqlite3_step(st) == SQLITE_ROW)
            plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return plan;
    }
    QString schemaText()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        QString text;
        sqlite3_stmt* st = nullptr;
        // Joins the CREATE statements of all tables and indexes into one text to search for names.
        // Indexes that SQLite makes by itself have a null sql, which group_concat skips.
        sqlite3_prepare_v2(db, "SELECT group_concat(sql, ';') FROM sqlite_master", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return text;
    }
};
}

// Class template for a row of the table below: a request on Person (or another entity) that must run in the file.
struct FetchCase {
    const char* what;
    QString entity;
    FR::Condition condition;
    // False where sql() has to be empty and the records answer instead: a text without folding
    // searched ignoring case, and a derived key.
    bool inFile;
};

// Each case is checked for where it runs as well as for what it finds, since a request that
// quietly fell back to the records would still give the right names.
TEST_F(FetchFixture, AnswersInTheFileWhatTheRecordsAnswerInMemory)
{
    using TM = TextMatch::Option;
    const QString person = QStringLiteral("Person");
    ctx->insertObject("Person")->setString("name", "Smith Smithers"); // its first word and a later one match "smi"
    save();
    // Some cases are here for what the word table alone would get wrong. "Smith Smithers" has two
    // words starting with "smi" but must be found once, and a word longer than the indexed starts
    // has to be compared with the whole text as well.
    const std::vector<FetchCase> cases = {
        { "equal ignoring case and marks", person, FR::equals("name", "zoe angstrom"), true },
        { "equal as written", person, FR::equals("name", "John Smith", TM::Exact), true },
        { "equal as written, other case", person, FR::equals("name", "john smith", TM::Exact), true },
        { "empty text equals nil and empty", person, FR::equals("title", ""), true },
        { "begins with, folded", person, FR::beginsWith("name", "émi"), true },
        { "begins with, as written", person, FR::beginsWith("name", "Jo", TM::Exact), true },
        { "contains, folded", person, FR::contains("name", "SMI"), true },
        { "contains, not folded", person, FR::contains("notes", "Zoe", TM::Exact), true },
        { "contains ignoring case on a text that is not folded", person, FR::contains("notes", "zoe"), false },
        { "word start", person, FR::beginsWord("name", "smy"), true },
        { "word after a parenthesis", person, FR::beginsWord("name", "pol"), true },
        { "word inside a word is no start", person, FR::beginsWord("name", "ith"), true },
        { "word longer than the indexed starts", person,
            FR::beginsWord("name", "featherstonehaugh-cholmondeley"), true },
        { "long word that differs after the indexed part", person,
            FR::beginsWord("name", "featherstonehaugh-cholmondeleX"), true },
        { "word start on a folded column without words", QStringLiteral("Event"), FR::beginsWord("place", "fr"),
            true },
        { "two words of one record", person, FR::beginsWord("name", "smi"), true },
        { "all words", person, FR::allOf({ FR::beginsWord("name", "jo"), FR::beginsWord("name", "smi") }), true },
        { "any word", person, FR::anyOf({ FR::beginsWord("name", "zo"), FR::beginsWord("title", "sir") }), true },
        { "number below", person, FR::compare("born", FR::Op::Less, 1850), true },
        { "number at or above", person, FR::compare("born", FR::Op::GreaterOrEqual, 1875), true },
        { "number equal", person, FR::equals("born", 1901), true },
        { "double above", person, FR::compare("height", FR::Op::Greater, 1.69), true },
        { "nil", person, FR::isNil("born"), true },
        { "not nil", person, FR::isNotNil("title"), true },
        { "nothing asked", person, FR::Condition(), true },
        { "a sub-entity's rows only", QStringLiteral("Death"), FR::contains("place", "ile"), true },
        { "the abstract entity's rows", QStringLiteral("Event"), FR::beginsWith("place", "SAINTE"), true },
        { "a derived key", person, FR::equals("label", "x"), false },
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.what);
        FR request(c.entity);
        request.where(c.condition);
        EXPECT_EQ(!request.sql(*ctx).isEmpty(), c.inFile) << qPrintable(request.sql(*ctx));
        expectSameAsInMemory(*ctx, request, c.entity);
    }
    // Not only agreeing: the answers themselves.
    EXPECT_EQ(namesOf(FR(person).where(FR::beginsWord("name", "jo")).execute(*ctx), nameOf),
        QStringList({ "John Smith", "jonathan_Smythe" }));
    // The word looked for is the second one of the name, and it is found although the stored text
    // is in capitals.
    EXPECT_EQ(namesOf(FR(person).where(FR::beginsWord("name", "zol")).execute(*ctx), nameOf), QStringList({ "ÉMILE ZOLA" }));
    EXPECT_EQ(FR(person).where(FR::beginsWord("name", "ith")).count(*ctx), 0);
    // The two long words differ only in their last letter, beyond the part that is indexed. The
    // index finds the same row for both, and only the check against the text tells 0 from 1.
    EXPECT_EQ(FR(person).where(FR::beginsWord("name", "featherstonehaugh-cholmondeleX")).count(*ctx), 0);
    EXPECT_EQ(FR(person).where(FR::beginsWord("name", "featherstonehaugh-cholmondeley")).count(*ctx), 1);
}

TEST_F(FetchFixture, SeesUnsavedChangesTogetherWithStoredRows)
{
    FR smiths(QStringLiteral("Person"));
    smiths.where(FR::beginsWord("name", "smi")).sortBy("name");
    // Without SQL the request would be answered from the records alone, and the test would say
    // nothing about joining stored rows with unsaved ones.
    ASSERT_FALSE(smiths.sql(*ctx).isEmpty());
    ASSERT_EQ(namesOf(smiths.execute(*ctx), nameOf), QStringList({ "John Smith" }));

    // Saved first, so that the later deletion is of a row that the file still has and still finds.
    ManagedObject* gone = ctx->insertObject("Person");
    gone->setString("name", "Smith Gone");
    save();
    ASSERT_EQ(smiths.count(*ctx), 2);

    // None of these is saved.
    person("Zoë Ångström")->setString("name", "Zoë Smithson"); // renamed into the match
    person("John Smith")->setString("name", "John Brown"); // and out of it
    ctx->insertObject("Person")->setString("name", "Anna SMITH"); // new
    ctx->deleteObject(gone);
    const QStringList expected { "Anna SMITH", "Zoë Smithson" };
    EXPECT_EQ(namesOf(smiths.execute(*ctx), nameOf), expected);
    // The file still holds two matches, John Smith and Smith Gone, and both fall out; Zoë and Anna
    // come in from memory, so 2 - 2 + 2 = 2.
    EXPECT_EQ(smiths.count(*ctx), 2);

    // What the save wrote answers the same once nothing is pending.
    save();
    EXPECT_EQ(namesOf(smiths.execute(*ctx), nameOf), expected);
    // A new context has no changes of its own, so the answer now rests on the folded columns and
    // words that the save wrote.
    reopen();
    EXPECT_EQ(namesOf(smiths.execute(*ctx), nameOf), expected);
    EXPECT_EQ(smiths.count(*ctx), 2);
    EXPECT_EQ(FR(QStringLiteral("Person")).where(FR::equals("name", "john brown")).count(*ctx), 1);
}

TEST_F(FetchFixture, FiltersInCodeAndSortsIgnoringCase)
{
    FR request(QStringLiteral("Person"));
    // The condition leaves out jonathan_Smythe, who has no year, and the filter then drops 1901
    // and 1999, which leaves four of the seven.
    request.where(FR::isNotNil("born"))
        .filter([](const ManagedObject* o) { return o->integerValue("born") < 1900; })
        .sortBy("name", false);
    // Sorting ignores case but not marks: É comes after M, so ÉMILE is first in descending order.
    // Sorted by the folded text it would stand between John and Bartholomew.
    EXPECT_EQ(namesOf(request.execute(*ctx), nameOf),
        QStringList({ "ÉMILE ZOLA", "Mary (Polly) O'Neil", "John Smith", "Bartholomew Featherstonehaugh-Cholmondeley" }));
    // The count has to apply the filter written in code as well; the condition alone would give
    // six.
    EXPECT_EQ(request.count(*ctx), 4);
}

TEST_F(FetchFixture, TheFirstOfAnOrderCountUnsavedChanges)
{
    FR earliest(QStringLiteral("Person"));
    earliest.where(FR::isNotNil("born")).sortBy("born").limit(2);
    EXPECT_EQ(namesOf(earliest.execute(*ctx), nameOf),
        QStringList({ "Bartholomew Featherstonehaugh-Cholmondeley", "ÉMILE ZOLA" }));
    // Mary was fourth among the stored years, beyond the limit of two, and moves to the front;
    // Zola, who was second, goes. Cutting the stored rows at the limit before looking at unsaved
    // changes would therefore miss a record.
    person("Mary (Polly) O'Neil")->setInteger("born", 1600);
    ctx->deleteObject(person("ÉMILE ZOLA"));
    EXPECT_EQ(namesOf(earliest.execute(*ctx), nameOf),
        QStringList({ "Mary (Polly) O'Neil", "Bartholomew Featherstonehaugh-Cholmondeley" }));
    // No condition keeps out the person without a year, who must not come among the latest. John
    // at 1850 is third only because Mary's unsaved 1600 counts; her stored 1875 would have put her
    // there.
    FR latest(QStringLiteral("Person"));
    latest.sortBy("born", false).limit(3);
    EXPECT_EQ(namesOf(latest.execute(*ctx), nameOf), QStringList({ "", "Zoë Ångström", "John Smith" }));
}

TEST_F(FetchFixture, SearchesByTheIndexes)
{
    // SQLite's plan says SEARCH where an index leads to the rows and SCAN where something is
    // walked from end to end. The lookahead lets through a scan of a subquery's result, which
    // holds only what a search inside it found.
    const auto uses = [&](const QString& entity, const FR::Condition& condition, const QString& index) {
        FR request(entity);
        request.where(condition);
        const QString plan = queryPlan(request.sql(*ctx)).join('\n');
        EXPECT_TRUE(plan.contains(index)) << qPrintable(plan);
        // Only what the indexes found is walked: no table nor index read whole.
        EXPECT_FALSE(plan.contains(QRegularExpression("SCAN (?!\\(subquery)"))) << qPrintable(plan);
    };
    const QString person = QStringLiteral("Person");
    uses(person, FR::beginsWord("name", "jo"), QStringLiteral("Person_name_words"));
    // Only the second index is asked for by name. If the first half of the condition had no index,
    // its table would be walked and the check for SCAN would fail.
    uses(person, FR::anyOf({ FR::beginsWord("name", "jo"), FR::beginsWord("title", "sir") }),
        QStringLiteral("Person_title_words"));
    uses(person, FR::beginsWith("name", "jo"), QStringLiteral("Person_name_words"));
    uses(person, FR::equals("title", "sir"), QStringLiteral("Person_title_words"));
    // Two words of one name are two rows of the word table, so no single row can satisfy both.
    // Each word is searched by itself and the keys found are intersected.
    uses(person, FR::allOf({ FR::beginsWord("name", "jo"), FR::beginsWord("name", "smi") }),
        QStringLiteral("INTERSECT"));
    uses(QStringLiteral("Event"), FR::beginsWith("place", "par"), QStringLiteral("Event_place_cd"));
}

TEST_F(FetchFixture, AnOlderStoreGetsItsFoldedColumnsOnItsFirstWritableOpen)
{
    // A store of the same tables made before they were folded: no folded columns, no words.
    ctx.reset();
    // Leaves the file that SetUp made and starts another, which has to be created with the older
    // schema so that its tables lack the folded columns.
    path = freshStorePath("older");
    reopen(olderFetchSchema(), ObjectContext::OpenMode::CreateIfMissing);
    fill(*ctx);
    save();
    ASSERT_FALSE(schemaText().contains("_cd"));

    // Read only: nothing is changed, the records answer.
    reopen(fetchSchema(), ObjectContext::OpenMode::ReadOnly);
    // The request is not tied to a context: the same object is asked again after each reopening,
    // and whether it has SQL depends on the store it is given.
    FR request(QStringLiteral("Person"));
    request.where(FR::beginsWord("name", "smi"));
    // The schema asks for folding but a file opened read only cannot be given the columns, so the
    // request must notice that they are missing and not produce SQL that names them.
    EXPECT_TRUE(request.sql(*ctx).isEmpty());
    EXPECT_EQ(namesOf(request.execute(*ctx), nameOf), QStringList({ "John Smith" }));
    EXPECT_FALSE(schemaText().contains("_cd"));

    reopen(fetchSchema());
    EXPECT_FALSE(request.sql(*ctx).isEmpty());
    EXPECT_EQ(namesOf(request.execute(*ctx), nameOf), QStringList({ "John Smith" }));
    expectSameAsInMemory(*ctx, FR(QStringLiteral("Death")).where(FR::contains("place", "ILE")), "Death");
    // Still a plain file: nothing in it names a function of ours.
    const QString schema = schemaText();
    EXPECT_TRUE(schema.contains("Person_name_words"));
    EXPECT_FALSE(schema.contains("kinloom", Qt::CaseInsensitive));
    EXPECT_EQ(ctx->metadata().value(StoreSchema::kFoldedColumnsKey).toInt(), StoreSchema::kFoldedColumnsVersion);
    // The caller's dictionary does not take the store's own record away.
    ctx->setMetadata({ { "Other", 1 } });
    // The entry says which version of the folding the file has. If setMetadata dropped it, the
    // store could no longer tell that its columns are up to date.
    EXPECT_TRUE(ctx->metadata().contains(StoreSchema::kFoldedColumnsKey));

    // Made once: a change saved afterwards is found, by the file, after the next opening too.
    person("John Smith")->setString("name", "John Brown");
    save();
    reopen(fetchSchema());
    EXPECT_TRUE(namesOf(request.execute(*ctx), nameOf).isEmpty());
    EXPECT_EQ(FR(QStringLiteral("Person")).where(FR::beginsWord("name", "bro")).count(*ctx), 1);
}

// A hyphen, an apostrophe and any other character that is not a letter or a digit part words as a blank does, in
// the texts and in the word looked for: the file and the records in memory give the same answers, and a file whose
// word starts were written by the older rule has them written again on its first writable opening.
TEST_F(FetchFixture, NameFoldEverywhereAWordBeginsAfterAnyCharacterThatPartsWords)
{
    for (const char* name : { "Martha -Dandridge", "Jo-Ann Brown", "Fitz.Gerald/Fitzroy", "Anne d’Arcy" })
        ctx->insertObject("Person")->setString("name", QString::fromUtf8(name));
    save();
    const QString person = QStringLiteral("Person");
    // A search is for the start of a word, so "ann" finds both the second half of Jo-Ann and the
    // longer Anne, while "andridge" begins no word and finds nobody. A mark in front of the word
    // looked for does not count, as "-dandridge" shows.
    const struct {
        const char* word;
        QStringList names;
    } cases[] = {
        { "Dandridge", { "Martha -Dandridge" } },
        { "-dandridge", { "Martha -Dandridge" } },
        { "andridge", {} },
        { "ann", { "Jo-Ann Brown", "Anne d\u2019Arcy" } },
        { "jo-ann", { "Jo-Ann Brown" } },
        { "gerald", { "Fitz.Gerald/Fitzroy" } },
        { "fitzroy", { "Fitz.Gerald/Fitzroy" } },
        { "arcy", { "Anne d’Arcy" } },
        { "neil", { "Mary (Polly) O'Neil" } },
    };
    // The expected names stay the same for both routes; only the place where the answer is found
    // may change with the state of the file.
    const auto expectFound = [&](bool inFile) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.word);
            FR request(person);
            request.where(FR::beginsWord("name", QString::fromUtf8(c.word)));
            EXPECT_EQ(!request.sql(*ctx).isEmpty(), inFile);
            EXPECT_EQ(namesOf(request.execute(*ctx), nameOf), c.names);
            expectSameAsInMemory(*ctx, request, person);
        }
    };
    expectFound(true);

    // The words of the older rule: none after a hyphen, and the older version in the metadata.
    ctx.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Metadata values are stored as CBOR, so the older version number has to be written in
        // that form for the store to read it back.
        const QByteArray older = QCborValue(1).toCbor();
        sqlite3_stmt* st = nullptr;
        const char* stamp = "UPDATE \"_metadata\" SET value=? WHERE key='FoldedColumns'";
        ASSERT_EQ(sqlite3_prepare_v2(db, stamp, -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_blob(st, 1, older.constData(), int(older.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so only the number of changes
        // shows that the entry was there and now has the older version.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_finalize(st);
        // With this word gone, a search in the file for "dandridge" would miss Martha, so the last
        // expectFound passes only if the words were written again.
        const char* forget = "DELETE FROM \"Person_name_words\" WHERE word='dandridge'";
        EXPECT_EQ(sqlite3_exec(db, forget, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // The words in the file are out of date and cannot be rewritten in this mode, so the search
    // must leave them alone and try the records, which still gives the full answer.
    reopen(fetchSchema(), ObjectContext::OpenMode::ReadOnly);
    expectFound(false);
    reopen(fetchSchema());
    EXPECT_EQ(ctx->metadata().value(StoreSchema::kFoldedColumnsKey).toInt(), StoreSchema::kFoldedColumnsVersion);
    expectFound(true);
}

// The words a save writes, changes and takes away are those the file would be given from its texts anew: none is
// left behind by a rename or a deletion, and texts of several bytes a character, longer than the indexed starts or
// with characters outside the BMP are cut alike.
TEST_F(FetchFixture, SavesKeepTheWordsTheTextsWouldBeGivenAnew)
{
    // The emoji is two UTF-16 units in a QString but one character to SQLite, so a cut counted in
    // units in one place and in characters in another would give different words.
    const QString emoji = QStringLiteral("\U0001F600");
    for (const QString& name : { QStringLiteral("Ødegård Åsa Ødegård"), QStringLiteral("aaaaaaaaaaaaaaa") + emoji + " b",
             QStringLiteral("SSßßßßßßßßßßßßßßßßß (Ærø)"), QStringLiteral("Jörg_Müller-Lüdenscheidt von Ötztal"),
             QStringLiteral("To Be Deleted") })
        ctx->insertObject("Person")->setString("name", name);
    save();
    // One change of each kind that touches words: a text replaced where a word occurred twice, a
    // text given where there was none, a text taken away, and a whole record deleted.
    person("Ødegård Åsa Ødegård")->setString("name", "Åsa Nowak");
    person("Zoë Ångström")->setString("title", "Dr Émile");
    person("John Smith")->setString("title", QString());
    ctx->deleteObject(person("To Be Deleted"));
    // Changes the fold does not see keep the words they had, next to one it does see.
    person("Jörg_Müller-Lüdenscheidt von Ötztal")->setString("name", "JÖRG_MÜLLER-LÜDENSCHEIDT VON ÖTZTAL");
    person(QString("aaaaaaaaaaaaaaa" + emoji + " b").toUtf8().constData())
        ->setString("name", "AAAAAAAAAAAAAAA" + emoji + " B");
    person("SSßßßßßßßßßßßßßßßßß (Ærø)")->setString("name", "SSßßßßßßßßßßßßßßßßß (Ærø) Jr");
    save();

    // The hex form compares words byte by byte, and the ordering makes the list independent of the
    // order in which rows were written. UNION ALL keeps repeated rows, so a word stored twice
    // would show up as a difference.
    const auto words = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QStringList rows;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
            "SELECT 'name', hex(word), pk FROM Person_name_words UNION ALL "
            "SELECT 'title', hex(word), pk FROM Person_title_words ORDER BY 1, 2, 3",
            -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))))
                        .arg(sqlite3_column_int64(st, 2));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    };
    const QStringList saved = words();
    // Two empty lists would be equal too, so this makes sure that there are words to compare.
    EXPECT_GT(saved.size(), 20);
    ctx.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Dropping both tables makes the next opening build them from the texts alone, which gives the
    // list that the words kept by saving are measured against.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE Person_name_words; DROP TABLE Person_title_words", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    reopen();
    EXPECT_EQ(saved, words());
}

TEST_F(FetchFixture, AWordsTableTakenAwayByAnotherProgramIsMadeAgain)
{
    ctx.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The metadata still carries the current version, so the version alone does not show that the
    // words are there; the opening has to look for the table itself.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE Person_name_words", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    reopen();
    FR smiths(QStringLiteral("Person"));
    smiths.where(FR::beginsWord("name", "smi"));
    EXPECT_EQ(namesOf(smiths.execute(*ctx), nameOf), QStringList({ "John Smith" }));
    // Shows that the table made again is also kept up to date: Eve is added by an ordinary save,
    // and after another opening the file must find her together with John.
    ctx->insertObject("Person")->setString("name", "Eve Smith");
    save();
    reopen();
    EXPECT_FALSE(smiths.sql(*ctx).isEmpty());
    EXPECT_EQ(smiths.count(*ctx), 2);
}

TEST_F(FetchFixture, WhatIsFoundIsReadTogether)
{
    for (int i = 0; i < 200; ++i)
        ctx->insertObject("Person")->setString("name", QStringLiteral("Walter Number%1").arg(i));
    save();
    // Without this the 200 records would already be in memory and finding them would need no
    // reading.
    reopen();
    // Counting from here leaves out the statements that opening the store may have needed.
    const qint64 before = StoreFaults::readStatementCount(*ctx);
    FR walters(QStringLiteral("Person"));
    walters.where(FR::beginsWord("name", "walt")).sortBy("name");
    const QList<ManagedObject*> found = walters.execute(*ctx);
    ASSERT_EQ(found.size(), 200);
    // Read before the statements are counted, so a value that had to be fetched separately for its
    // record would add to the total.
    EXPECT_EQ(found.first()->stringValue("name"), QStringLiteral("Walter Number0"));
    // Four statements of 64 keys, not one a record.
    EXPECT_LE(StoreFaults::readStatementCount(*ctx) - before, 4);
}
