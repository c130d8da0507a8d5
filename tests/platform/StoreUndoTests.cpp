#include "StoreTestSchema.h"

#include "platform/store/UndoManager.h"
#include "platform/store/UndoStep.h"

#include <QCoreApplication>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {
// A store with an author, a book, a portrait, a club and notes, saved, with an empty undo stack.
struct UndoFixture : ::testing::Test {
    QString path = freshStorePath("undo");
    std::unique_ptr<ObjectContext> ctx = std::make_unique<ObjectContext>(testSchema());
    ManagedObject *a = nullptr, *b = nullptr, *book = nullptr, *portrait = nullptr, *club = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(ctx->open(path, ObjectContext::OpenMode::CreateIfMissing));
        a = ctx->insertObject("Author");
        a->setString("name", "A");
        a->setData("photo", QByteArray(5000, 'a'));
        b = ctx->insertObject("Author");
        b->setString("name", "B");
        book = ctx->insertObject("Book");
        book->setObject("author", a);
        portrait = ctx->insertObject("Portrait");
        portrait->setObject("author", a);
        club = ctx->insertObject("Club");
        club->addObject("members", a);
        club->addObject("members", b);
        ctx->insertObject("LongNote")->setObject("author", a);
        save();
        ctx->undoManager()->removeAllActions();
    }
    void save()
    {
        QString error;
        ASSERT_TRUE(ctx->save(&error)) << qPrintable(error);
    }
    QStringList fileSnapshot() { return storedSnapshot(path); }
    UndoManager* undo() { return ctx->undoManager(); }
};
using OneWayUndoStep = UndoFixture;
}

// Each kind of change, undone and redone, gives back exactly the state before and after it, in memory and in the
// file when saves come between.
TEST_F(UndoFixture, EveryKindOfChangeUndoesAndRedoesExactly)
{
    struct Case {
        const char* what;
        std::function<void(UndoFixture&)> change;
    };
    const Case cases[] = {
        { "attribute", [](UndoFixture& f) { f.a->setString("name", "A2"); } },
        { "attribute to nil", [](UndoFixture& f) { f.a->setString("name", QString()); } },
        { "lazy value", [](UndoFixture& f) { f.a->setData("photo", QByteArray("new")); } },
        { "numbers",
            [](UndoFixture& f) {
                f.a->setInteger("born", 1850);
                f.a->setDouble("rating", 2.5);
                f.a->setBool("alive", false);
            } },
        { "to-one", [](UndoFixture& f) { f.book->setObject("author", f.b); } },
        { "one-to-one taken from another", [](UndoFixture& f) { f.b->setObject("portrait", f.portrait); } },
        { "many-to-many", [](UndoFixture& f) { f.a->removeObject("clubs", f.club); } },
        { "insert with links",
            [](UndoFixture& f) {
                ManagedObject* n = f.ctx->insertObject("ShortNote");
                n->setString("text", "new");
                n->setObject("author", f.b);
            } },
        { "insert, saved in the middle, changed again",
            [](UndoFixture& f) {
                ManagedObject* n = f.ctx->insertObject("ShortNote");
                n->setString("text", "first");
                f.save();
                n->setString("text", "second");
                n->setObject("author", f.a);
            } },
        { "delete with cascade and nullify", [](UndoFixture& f) { f.ctx->deleteObject(f.a); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = snapshot(*ctx);
        c.change(*this);
        const QStringList after = snapshot(*ctx);
        ASSERT_NE(after, before);
        save();
        undo()->undo();
        EXPECT_EQ(snapshot(*ctx), before);
        save();
        EXPECT_EQ(fileSnapshot(), before);
        undo()->redo();
        EXPECT_EQ(snapshot(*ctx), after);
        save();
        EXPECT_EQ(fileSnapshot(), after);
        undo()->undo();
        save();
        EXPECT_EQ(fileSnapshot(), before);
        undo()->removeAllActions();
    }
}

// The values given to a record in the group that inserts it are not recorded (undoing the group takes the record
// out whole); a record inserted by an earlier group still has every change of its values undone and redone.
TEST_F(UndoFixture, ValuesOfARecordInsertedByAnEarlierGroupAreStillUndone)
{
    ManagedObject* n = ctx->insertObject("ShortNote");
    n->setString("text", "old");
    undo()->closeOpenGroups();
    n->setString("text", "new");
    n->setString("text", "newer");
    undo()->closeOpenGroups();
    undo()->undo();
    EXPECT_FALSE(n->isDeleted());
    EXPECT_EQ(n->stringValue("text"), QString("old"));
    undo()->redo();
    EXPECT_EQ(n->stringValue("text"), QString("newer"));
    undo()->undo();
    undo()->undo();
    EXPECT_TRUE(n->isDeleted());
    undo()->redo();
    EXPECT_FALSE(n->isDeleted());
    EXPECT_EQ(n->stringValue("text"), QString("old"));
}

TEST_F(UndoFixture, GroupsCloseAtTheEndOfTheEventLoopTurnOrExplicitly)
{
    a->setString("name", "1");
    a->setInteger("born", 1);
    EXPECT_EQ(undo()->groupingLevel(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->groupingLevel(), 0);
    b->setString("name", "2");
    undo()->closeOpenGroups();
    EXPECT_EQ(undo()->undoCount(), 2);

    undo()->beginUndoGrouping();
    undo()->setActionName("Rename both");
    a->setString("name", "x");
    QCoreApplication::processEvents(); // an explicit group outlives the turn
    b->setString("name", "y");
    undo()->endUndoGrouping();
    EXPECT_EQ(undo()->undoCount(), 3);
    undo()->undo();
    EXPECT_EQ(a->stringValue("name"), QString("1"));
    EXPECT_EQ(b->stringValue("name"), QString("2"));
    EXPECT_EQ(undo()->redoActionName(), QString("Rename both"));
    EXPECT_TRUE(undo()->canRedo());

    a->setString("name", "new");
    EXPECT_FALSE(undo()->canRedo()) << "a new change empties the redo stack";
}

// A window's own group taken back whole: inserts, deletes and links inside it undone, nothing offered to redo, and
// the groups before it still there to undo. An empty group takes nothing back.
TEST_F(UndoFixture, ANestedGroupIsTakenBackWithoutTouchingTheGroupsBeforeIt)
{
    a->setString("name", "before");
    undo()->closeOpenGroups();
    const QStringList before = snapshot(*ctx);

    undo()->beginUndoGrouping();
    undo()->setActionName("Window");
    EXPECT_FALSE(undo()->undoNestedGroup()) << "nothing changed yet";
    EXPECT_EQ(undo()->undoCount(), 1);

    undo()->beginUndoGrouping();
    b->setString("name", "changed");
    ManagedObject* note = ctx->insertObject("ShortNote");
    note->setObject("author", b);
    book->setObject("author", b);
    QCoreApplication::processEvents(); // the window's group outlives the turn
    ctx->deleteObject(portrait);
    EXPECT_TRUE(undo()->undoNestedGroup());
    EXPECT_EQ(snapshot(*ctx), before);
    EXPECT_EQ(undo()->groupingLevel(), 0);
    EXPECT_FALSE(undo()->canRedo());
    EXPECT_EQ(undo()->undoCount(), 1);
    save();
    EXPECT_EQ(fileSnapshot(), before);

    undo()->undo();
    EXPECT_EQ(a->stringValue("name"), QString("A")) << "the group before the window's is still undoable";
}

TEST_F(UndoFixture, ActionNamesRegistrationAndLevels)
{
    undo()->setActionName("Add Birth Event");
    EXPECT_EQ(undo()->actionName(), QString("Add Birth Event"));
    a->setString("name", "n");
    undo()->closeOpenGroups();
    EXPECT_EQ(undo()->actionName(), QString()) << "no group is open";
    EXPECT_EQ(undo()->undoActionName(), QString("Add Birth Event"));
    undo()->undo();
    EXPECT_EQ(undo()->redoActionName(), QString("Add Birth Event"));
    EXPECT_TRUE(undo()->canRedo());

    undo()->removeAllActions();
    undo()->disableUndoRegistration();
    a->setString("name", "import");
    ctx->insertObject("Book");
    undo()->enableUndoRegistration();
    EXPECT_FALSE(undo()->canUndo());

    undo()->setLevelsOfUndo(2);
    for (int i = 0; i < 5; ++i) {
        a->setInteger("born", i);
        undo()->closeOpenGroups();
    }
    EXPECT_EQ(undo()->undoCount(), 2);
    undo()->undo();
    undo()->undo();
    undo()->undo(); // nothing left
    EXPECT_EQ(a->integerValue("born"), 2);
}

// A session keeps every step, however many, undoable alone while it lasts, and ends as one group: the kept number
// of groups never cuts into it. Undoing the session's steps takes them all back and nothing before them.
TEST_F(UndoFixture, ASessionIsNeverCutAndEndsAsOneGroup)
{
    undo()->setLevelsOfUndo(3);
    a->setString("name", "before");
    undo()->closeOpenGroups();
    const QStringList before = snapshot(*ctx);
    auto step = [&](int i) {
        undo()->beginUndoGrouping();
        b->setString("name", QString("step %1").arg(i));
        ctx->insertObject("ShortNote")->setObject("author", b);
        undo()->endUndoGrouping();
    };

    undo()->beginUndoSession("Merge");
    for (int i = 0; i < 5; ++i)
        step(i);
    EXPECT_EQ(undo()->undoCount(), 5) << "the step before the session goes, none of the session's";
    undo()->undo();
    EXPECT_EQ(b->stringValue("name"), QString("step 3")) << "a step is undone alone";
    undo()->redo();
    EXPECT_TRUE(undo()->undoSessionSteps());
    EXPECT_EQ(snapshot(*ctx), before);
    EXPECT_FALSE(undo()->canRedo());
    for (int i = 0; i < 5; ++i)
        step(i);
    undo()->endUndoSession();
    EXPECT_FALSE(undo()->inUndoSession());
    EXPECT_EQ(undo()->undoActionName(), QString("Merge"));
    const QStringList merged = snapshot(*ctx);
    save();

    undo()->undo();
    EXPECT_EQ(snapshot(*ctx), before) << "one undo takes back the whole session";
    save();
    EXPECT_EQ(fileSnapshot(), before);
    undo()->redo();
    EXPECT_EQ(snapshot(*ctx), merged);
}

// A command's step: what came before it in the same turn is a step of its own; the step outlives the turns of the
// event loop that its alerts run, keeps its name whatever a setter inside calls its change, and takes its later name.
TEST_F(OneWayUndoStep, OutlivesTheEventLoopAndKeepsItsName)
{
    a->setString("name", "typed");
    {
        UndoStep step(ctx.get(), "Rename");
        b->setString("name", "B2");
        QCoreApplication::processEvents(); // an alert
        undo()->setActionName("Change Author's name"); // a setter's own name
        book->setObject("author", b);
        step.setActionName("Rename B");
        QCoreApplication::processEvents();
        portrait->setObject("author", b);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->undoCount(), 2);
    EXPECT_EQ(undo()->undoActionName(), QString("Rename B"));
    undo()->undo();
    EXPECT_EQ(b->stringValue("name"), QString("B"));
    EXPECT_EQ(book->objectValue("author"), a);
    EXPECT_EQ(portrait->objectValue("author"), a);
    EXPECT_EQ(a->stringValue("name"), QString("typed"));
    undo()->redo();
    EXPECT_EQ(portrait->objectValue("author"), b);
}

// A command run by another joins its step: one step under the outer name. An undo while a step is open closes it;
// the step's end then leaves the next change to a group of its own.
TEST_F(OneWayUndoStep, ANestedStepJoinsTheOuterOne)
{
    {
        UndoStep outer(ctx.get(), "Merge");
        a->setString("name", "A2");
        {
            UndoStep inner(ctx.get(), "Delete");
            ctx->deleteObject(portrait);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(undo()->groupingLevel(), 1);
        b->setString("name", "B2");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_EQ(undo()->undoActionName(), QString("Merge"));
    undo()->undo();
    EXPECT_EQ(a->stringValue("name"), QString("A"));
    EXPECT_EQ(b->stringValue("name"), QString("B"));
    EXPECT_EQ(fileSnapshot(), snapshot(*ctx));

    {
        UndoStep step(ctx.get(), "Rename");
        a->setString("name", "A3");
        undo()->undo();
        EXPECT_EQ(a->stringValue("name"), QString("A"));
    }
    EXPECT_EQ(undo()->groupingLevel(), 0);
    b->setString("name", "B3");
    undo()->closeOpenGroups();
    EXPECT_EQ(undo()->undoActionName(), QString());
}

namespace {
using OneStepBackGuard = UndoFixture;
using OneStepBackRollBack = UndoFixture;
}

// Changes made under the guard are not recorded, and recording comes back on every way out of its block: its end,
// an early end, an early return, an exception. A switch made before it (counted) stays as it was.
TEST_F(OneStepBackGuard, RegistrationComesBackOnEveryWayOut)
{
    struct Way {
        const char* name;
        std::function<void(UndoFixture&)> block;
    };
    const Way ways[] = {
        { "end of the block", [](UndoFixture& f) {
             const UndoStep::Unrecorded unrecorded(f.ctx.get());
             f.a->setString("name", "repaired");
         } },
        { "ended early", [](UndoFixture& f) {
             UndoStep::Unrecorded unrecorded(f.ctx.get());
             f.a->setString("name", "repaired");
             unrecorded.end();
             EXPECT_TRUE(f.undo()->isUndoRegistrationEnabled());
             unrecorded.end();
             EXPECT_TRUE(f.undo()->isUndoRegistrationEnabled()) << "a second end turns nothing off or on";
         } },
        { "early return", [](UndoFixture& f) {
             const UndoStep::Unrecorded unrecorded(f.ctx.get());
             f.a->setString("name", "repaired");
             if (f.a)
                 return;
             f.b->setString("name", "never");
         } },
        { "exception", [](UndoFixture& f) {
             try {
                 const UndoStep::Unrecorded unrecorded(f.ctx.get());
                 f.a->setString("name", "repaired");
                 throw std::runtime_error("the disk went away");
             } catch (const std::runtime_error&) {
             }
         } },
        { "nested guards", [](UndoFixture& f) {
             const UndoStep::Unrecorded outer(f.ctx.get());
             {
                 const UndoStep::Unrecorded inner(f.ctx.get());
                 f.a->setString("name", "repaired");
             }
             EXPECT_FALSE(f.undo()->isUndoRegistrationEnabled()) << "the outer guard still holds";
             f.b->setString("name", "repaired too");
         } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        undo()->removeAllActions();
        way.block(*this);
        EXPECT_TRUE(undo()->isUndoRegistrationEnabled());
        undo()->closeOpenGroups();
        EXPECT_FALSE(undo()->canUndo()) << "nothing made under the guard is recorded";
        b->setString("name", way.name);
        undo()->closeOpenGroups();
        EXPECT_TRUE(undo()->canUndo()) << "what follows is";
    }

    undo()->disableUndoRegistration();
    { const UndoStep::Unrecorded unrecorded(ctx.get()); }
    EXPECT_FALSE(undo()->isUndoRegistrationEnabled()) << "a switch made before the guard stays";
    undo()->enableUndoRegistration();
    const UndoStep::Unrecorded none(nullptr);
}

// A step rolled back leaves the records and the file as they were before it, and nothing of it to undo or redo;
// the step before it is untouched. A step that joined another takes back only its own changes.
TEST_F(OneStepBackRollBack, TakesTheStepBackWholeAndLeavesNothingToRedo)
{
    a->setString("name", "typed");
    undo()->closeOpenGroups();
    save();
    const QStringList before = snapshot(*ctx);
    {
        UndoStep step(ctx.get(), "Copy");
        ManagedObject* added = ctx->insertObject("Author");
        added->setString("name", "Copied");
        book->setObject("author", added);
        QCoreApplication::processEvents(); // a question
        ctx->deleteObject(portrait);
        club->addObject("members", added);
        EXPECT_TRUE(step.rollBack());
        EXPECT_FALSE(step.rollBack()) << "the step is closed";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(snapshot(*ctx), before);
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_EQ(undo()->undoActionName(), QString());
    EXPECT_FALSE(undo()->canRedo());
    save();
    EXPECT_EQ(fileSnapshot(), before);

    {
        UndoStep outer(ctx.get(), "Merge");
        b->setString("name", "B2");
        {
            UndoStep inner(ctx.get(), "Copy");
            ctx->insertObject("Author")->setString("name", "Copied");
            book->setObject("author", b);
            EXPECT_TRUE(inner.rollBack());
        }
        EXPECT_EQ(book->objectValue("author"), a);
        EXPECT_EQ(ctx->fetch("Author").size(), 2);
        EXPECT_EQ(b->stringValue("name"), QString("B2")) << "the outer step's change stays";
        EXPECT_EQ(undo()->groupingLevel(), 1) << "the outer step goes on";
    }
    undo()->undo();
    EXPECT_EQ(snapshot(*ctx), before);
}
