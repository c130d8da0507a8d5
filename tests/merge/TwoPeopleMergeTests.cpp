// Merging a duplicate into the focal person of one database: the refusals of each kind of relative, moves that
// keep every record with its one owner, citations with their duplicate test, and the delete that names what goes
// and comes back whole with an undo.

#include "MergeFixture.h"

#include "DatabaseContents.h"

#include "model/BidiText.h"
#include "shell/MergeCommands.h"
#include "shell/UtilsFunctions.h"

#include "merge/DuplicatePeopleSearch.h"
#include "merge/MergeLists.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/TwoPeopleMerge.h"

#include "model/FTAssociation.h"
#include "model/FTMocUndoManager.h"
#include "model/FTProjectView.h"

#include "platform/Counted.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/PropertyDescription.h"
#include "platform/store/StoreSchema.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <gmock/gmock.h>

namespace {
QList<ManagedObject*> liveRecords(const FTMoc& moc)
{
    QList<ManagedObject*> out;
    for (const EntityDescription* e : moc.schema().entities())
        if (!e->parent())
            moc.forEachObject(e->name(), [&](ManagedObject* o) {
                out << o;
                return true;
            });
    return out;
}

// Every live record with its stored values and links, as text: equal snapshots, equal databases.
QStringList snapshot(const FTMoc& moc)
{
    QStringList out;
    for (ManagedObject* o : liveRecords(moc)) {
        QStringList fields { o->entityName(), QString::number(o->primaryKey()) };
        for (const PropertyDescription* p : o->entity()->properties()) {
            if (p->transient || p->isDerived())
                continue;
            QString text;
            if (p->isToOne()) {
                ManagedObject* t = ManagedObject::fromVariant(o->value(p->key));
                text = t ? QString::number(t->primaryKey()) : "nil";
            } else if (p->isToMany()) {
                QList<qint64> keys;
                for (ManagedObject* t : o->objects(p->key))
                    keys << t->primaryKey();
                std::sort(keys.begin(), keys.end());
                for (qint64 k : keys)
                    text += QString::number(k) + ",";
            } else {
                const QVariant v = o->value(p->key);
                text = !v.isValid() ? "nil" : v.typeId() == QMetaType::QByteArray ? v.toByteArray().toHex() : v.toString();
            }
            fields << p->name + "=" + text;
        }
        out << fields.join(' ');
    }
    out.sort();
    return out;
}

QString label(const FTPerson* p)
{
    return p ? p->name() : "nobody";
}
}

// The Moss family, focal person Frank and his duplicate, with a relative of every kind the merge must refuse
// and some it may move. Frank's descendants make a loop: Xavier and Yorick are each other's child.
class TwoPeopleMergeTest : public MergeFixture {
protected:
    void SetUp() override
    {
        MergeFixture::SetUp();
        FTMoc* m = open.get();
        frank = person(m, "Frank Moss", "M", "1850");
        dup = person(m, "Frank Moss", "M", "1850");
        auto link = [](FTPerson* parent, FTPerson* child, int type) { parent->attachChild(child, type, false, nullptr); };

        peter = person(m, "Peter Moss", "M");
        mary = person(m, "Mary Moss", "F");
        link(peter, frank, 1);
        link(mary, frank, 1);
        xavier = person(m, "Xavier Moss", "M");
        yorick = person(m, "Yorick Moss", "M");
        link(frank, xavier, 1);
        link(xavier, yorick, 1);
        link(yorick, xavier, 1);
        sally = person(m, "Sally Moss", "F");
        marry(frank, sally);
        marry(dup, sally, "1875");
        shared = person(m, "Sam Moss", "M");
        link(frank, shared, 1);
        link(dup, shared, 1);

        paul = person(m, "Paul Moss", "M");
        maud = person(m, "Maud Moss", "F");
        alan = person(m, "Alan Moss", "M");
        unknownParent = person(m, "Lee Moss", "");
        link(paul, dup, 1);
        link(maud, dup, 1);
        link(alan, dup, 8);
        link(peter, dup, 2);
        link(yorick, dup, 2);
        link(unknownParent, dup, 1);
        link(dup, frank, 2);
        link(dup, mary, 2);
        wife = person(m, "Wendy Moss", "F");
        FTSpouseRel* couple = marry(dup, wife, "1880", "Bath");
        FTEvent::initInMoc(m, FTEvent::OtherMarriageEvent, couple, "DIV")->setDate("1890");
        son = person(m, "Carl Moss", "M");
        link(dup, son, 1);
        unknownChild = person(m, "Robin Moss", "");
        link(dup, unknownChild, 1);

        // Citations: of the duplicate's residence and birth (each naming the duplicate too, as event citations
        // do), and of the duplicate itself: one equal to Frank's, one differing only in its certainty, another.
        cite(frank, "Parish register", "p. 4");
        FTSource* register_ = frank->sourceRels().first()->source();
        FTSource* census = FTSource::initInMoc(m);
        census->setTitle("Census");
        residence = event(dup, "RESI", "1885", "Wells");
        FTSourceRel::initInMoc(m, census, residence, "Residence")->setReference("RG11");
        event(dup, "OCCU", "1881")->setName("Carter");
        FTSourceRel::initInMoc(m, register_, dup->birth(), "Birth")->setReference("p. 9");
        cite(dup, "Parish register", "p. 4");
        cite(dup, "Parish register", "p. 4")->setCertainty(3);
        cite(dup, "Census", "RG12");
        picture(dup, "frank.jpg");
        story(dup, "<p>A carter of Bath.</p>");
        FTAssociation* godfather = FTAssociation::initInMoc(m);
        godfather->setFromPerson(dup);
        godfather->setToPerson(paul);
        FTProjectView* view = FTProjectView::initInMoc(m);
        view->setRootPersonInAncestralView(dup);

        m->setFocalPerson(frank);
        ASSERT_TRUE(m->saveMoc());
        m->undoManager()->removeAllActions();
        prompts.clear();
        merge = std::make_unique<TwoPeopleMerge>(m, QList<FTPerson*> { dup });
        merge->setMergeFromPerson(dup);
    }
    void TearDown() override
    {
        merge.reset(); // ends the merge while its database is open
        MergeFixture::TearDown();
    }

    // The duplicate's row for that relative.
    Relative rowOf(const FTPerson* relative) const
    {
        for (const Relative& r : MergeLists::relatives(dup, frank))
            if (r.person() == relative)
                return r;
        ADD_FAILURE() << "no row for " << label(relative).toStdString();
        return {};
    }
    bool moveRelative(const FTPerson* relative)
    {
        const Relative row = rowOf(relative);
        return merge->mergeField(MergeTag::Relative, &row, nullptr);
    }
    QString lastText() const { return prompts.records.isEmpty() ? QString() : prompts.records.last().text; }

    // The no-loss check after every move: every record that was there still is, and each belongs to exactly one
    // owner (an event's citation naming the event's own person).
    void expectNothingLost(const QList<ManagedObject*>& before)
    {
        const QList<ManagedObject*> now = liveRecords(*open);
        const QSet<ManagedObject*> live(now.begin(), now.end());
        for (ManagedObject* o : before)
            EXPECT_TRUE(live.contains(o) && !o->isDeleted()) << o->objectURI().toStdString();
        for (ManagedObject* o : now) {
            const std::string uri = o->objectURI().toStdString();
            if (auto* e = dynamic_cast<FTEvent*>(o)) {
                EXPECT_NE(e->person() == nullptr, e->spouseRel() == nullptr) << uri;
            } else if (auto* link = dynamic_cast<FTPcRel*>(o)) {
                EXPECT_TRUE(link->parent() && link->child()) << uri;
            } else if (auto* couple = dynamic_cast<FTSpouseRel*>(o)) {
                EXPECT_EQ(couple->partners().size(), 2) << uri;
            } else if (auto* c = dynamic_cast<FTSourceRel*>(o)) {
                EXPECT_TRUE(c->source()) << uri;
                if (c->event())
                    EXPECT_EQ(c->person(), c->event()->person()) << uri;
                else if (!c->picture())
                    EXPECT_TRUE(c->person()) << uri;
            } else if (auto* p = dynamic_cast<FTPicture*>(o)) {
                EXPECT_TRUE(p->owner() || p->source()) << uri;
            }
        }
    }

    FTPerson *frank, *dup, *peter, *mary, *xavier, *yorick, *sally, *shared, *paul, *maud, *alan, *unknownParent,
        *wife, *son, *unknownChild;
    FTEvent* residence = nullptr;
    std::unique_ptr<TwoPeopleMerge> merge;
};

// Each relative the merge must not move is refused with its reason, and nothing changes. The walk over Frank's
// descendants meets the Xavier-Yorick loop and still ends.
TEST_F(TwoPeopleMergeTest, RelativesThatCannotMoveAreRefusedWithTheirReason)
{
    const QString frankTold = frank->nameWithIdBirthAndDeathYears(); // his duplicate's namesake
    const struct {
        const char* what;
        FTPerson* relative;
        QString message;
    } cases[] = {
        { "the person itself", frank, L("MergeChild1") },
        { "already a parent", peter,
            QString("%1 %2 %3").arg(peter->nameWithIdBirthAndDeathYears(), L("MergeParent2"), frankTold) },
        { "already a child", shared, QString("%1 %2 %3.").arg(shared->name(), L("MergeChild2"), frankTold) },
        { "already a spouse", sally, QString("%1 %2 %3").arg(sally->name(), L("MergeSpouse2"), frankTold) },
        { "a second natural father", paul, QString("%1 %2").arg(frankTold, L("MergeParent3")) },
        { "a second natural mother", maud, QString("%1 %2").arg(frankTold, L("MergeParent4")) },
        { "a descendant as parent", yorick, L("MergeParent5") },
        { "an ancestor as child", mary,
            QString("%1 %2 %3 %4.\n\n%5")
                .arg(L("MergeChild3"), mary->name(), L("ConjunctiveAnd"), frankTold, L("MergeChild4")) },
        { "a third natural parent, of unknown gender", unknownParent, L("MergeParentNaturalTwo").arg(frankTold) },
    };
    const QStringList before = snapshot(*open);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        EXPECT_FALSE(moveRelative(c.relative));
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_EQ(prompts.records[0].text, c.message);
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
        EXPECT_EQ(snapshot(*open), before);
    }
    EXPECT_EQ(rowOf(unknownParent).relationship(), L("Parent"));
    EXPECT_EQ(rowOf(unknownChild).relationship(), L("Child"));
    EXPECT_FALSE(open->undoManager()->canUndo());
}

// Moves, one at a time, each an undo step named by what it did, with the no-loss check after each: a parent keeps
// its type, a spouse takes the couple's marriage events, a child keeps its link's type, an event takes its citations,
// and citations move but for the one equal to Frank's. Frank and his duplicate share a name and a birth year: the
// messages tell them apart by their numbers.
TEST_F(TwoPeopleMergeTest, MovesKeepEveryRecordWithItsOneOwner)
{
    const QList<ManagedObject*> records = liveRecords(*open);
    FTMocUndoManager* undo = open->undoManager();
    auto expectStep = [&](const QString& step) {
        EXPECT_EQ(undo->undoActionName(), L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), step));
        expectNothingLost(records);
    };
    const QString dupTold = dup->nameWithIdBirthAndDeathYears();
    const QString frankTold = frank->nameWithIdBirthAndDeathYears();
    ASSERT_NE(dupTold, frankTold);
    const QString rowOfAlan = rowOf(alan).relationship().toLower(); // "adopted father"

    ASSERT_TRUE(moveRelative(alan));
    EXPECT_EQ(frank->parentsOfType(8), QList<FTPerson*> { alan });
    EXPECT_FALSE(dup->parentsOfType(-1).contains(alan));
    EXPECT_EQ(lastText(),
        QString("%1\n\n%2\n\n%3\n\n%4\n\n%5.\n")
            .arg(alan->name(), L("MergeClarify4"), dupTold, L("MergeClarify5").arg("adopted father"), frankTold));
    expectStep(L("MergeStepRelative").arg(rowOfAlan, "Alan Moss"));

    prompts.clear();
    ASSERT_TRUE(moveRelative(wife));
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text,
        QString("%1\n\nalready has one spouse and will have 2 spouses after this merge.").arg(frankTold));
    // The second spouse is worth a warning; what was moved is plain news.
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Informational);
    // Not "was a spouse of Frank Moss and is now a spouse of Frank Moss".
    EXPECT_TRUE(lastText().startsWith(QString("%1\n\n%2\n\n%3\n\n%4\n\n%5")
                                          .arg(wife->nameWithBirthAndDeathYears(), L("MergeClarifySpouse1"), dupTold,
                                              L("MergeClarifySpouse2"), frankTold)))
        << lastText().toStdString();
    EXPECT_TRUE(lastText().endsWith(
        QString("\n\n2 marriage events have gone with the couple to %1 and %2.").arg(frankTold, wife->name())))
        << lastText().toStdString();
    EXPECT_TRUE(frank->spouses().contains(wife));
    EXPECT_FALSE(dup->spouses().contains(wife));
    int wifeEvents = 0;
    for (const FTEvent* e : frank->marriageEvents())
        wifeEvents += e->spouseRel()->partners().contains(wife) ? 1 : 0;
    EXPECT_EQ(wifeEvents, 2);
    expectStep(L("MergeStepRelative").arg(L("Wife").toLower(), "Wendy Moss"));

    prompts.clear();
    ASSERT_TRUE(moveRelative(son));
    EXPECT_TRUE(frank->childrenOfType(1).contains(son)) << "a moved child keeps its link's type";
    EXPECT_TRUE(lastText().contains(L("MergeClarify2").arg("son"))) << lastText().toStdString();
    EXPECT_EQ(open->focalPerson(), frank);
    expectStep(L("MergeStepRelative").arg(L("Son").toLower(), "Carl Moss"));

    ASSERT_TRUE(merge->mergeField(MergeTag::Event, nullptr, residence));
    EXPECT_EQ(residence->person(), frank);
    ASSERT_EQ(residence->sourceRels().size(), 1);
    EXPECT_EQ(residence->sourceRels().first()->person(), frank);
    expectStep(L("MergeStepEvent").arg(QString("%1 (1885)").arg(residence->name())));

    prompts.clear();
    EXPECT_EQ(merge->mergeSourceReferences(), 2);
    EXPECT_EQ(lastText(),
        QString("2 citations have been moved from\n\n%1\n\n%2\n\n%3").arg(dupTold, L("ConjunctiveTo"), frankTold));
    QStringList kept;
    for (const FTSourceRel* c : dup->sourceRels())
        kept << c->reference();
    kept.sort();
    EXPECT_EQ(kept, QStringList({ "p. 4", "p. 9" })) << "the equal citation and the birth's stay";
    expectStep(L("MergeStepCitations"));

    prompts.clear();
    EXPECT_EQ(merge->mergeSourceReferences(), 0);
    EXPECT_EQ(lastText(), QString("%1 %2.").arg(L("MergeScRef2"), dupTold));

    // Each move is a step of the document's undo, and its question names the step it takes back.
    prompts.clear();
    for (int i = 0; i < 5; ++i)
        undo->undo();
    ASSERT_EQ(prompts.records.size(), 5);
    EXPECT_EQ(prompts.records[0].text,
        QString("%1: %2").arg(L("Undo"), L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), L("MergeStepCitations"))));
    EXPECT_EQ(prompts.records[4].text,
        QString("%1: %2").arg(L("Undo"),
            L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), L("MergeStepRelative").arg(rowOfAlan, "Alan Moss"))));
    EXPECT_EQ(dup->parentsOfType(8), QList<FTPerson*> { alan });
    EXPECT_TRUE(dup->spouses().contains(wife));
    EXPECT_EQ(residence->person(), dup);
    expectNothingLost(records);
}

// The fields replace or append as from another database.
TEST_F(TwoPeopleMergeTest, FieldsAndTheNothingChosenCases)
{
    dup->setNotes("B");
    frank->setNotes("A");
    open->undoManager()->closeOpenGroups();
    ASSERT_TRUE(merge->mergeField(MergeTag::NotesAppended, nullptr, nullptr));
    EXPECT_EQ(frank->notes(), "A\nB");
    EXPECT_EQ(open->undoManager()->undoActionName(),
        L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), L("MergeStepNotesAppended")));

    prompts.clear();
    EXPECT_FALSE(merge->mergeField(MergeTag::Relative, nullptr, nullptr));
    EXPECT_FALSE(merge->mergeField(MergeTag::Event, nullptr, nullptr));
    EXPECT_EQ(messages(), QStringList({ L("SelectRelTryAgain"), L("SelectEventTryAgain") }));

    TwoPeopleMerge none(open.get(), { dup });
    const QStringList before = snapshot(*open);
    prompts.clear();
    for (int tag = MergeTag::Name; tag <= MergeTag::Event; ++tag)
        EXPECT_FALSE(none.mergeField(tag, nullptr, nullptr));
    EXPECT_FALSE(none.deleteMergedPerson());
    EXPECT_EQ(messages(), QStringList { L("SelectMerger") });
    EXPECT_EQ(snapshot(*open), before);
}

// The messages of a move read as sentences: the kind of a moved parent's link and their word in lower case,
// and the focal person's spouses counted in the singular and in the plural.
TEST_F(TwoPeopleMergeTest, MovedRelativesAreToldInSentencesThatReadRight)
{
    ASSERT_TRUE(moveRelative(alan));
    EXPECT_TRUE(lastText().contains("\n\nand is now the adopted father of\n\n")) << lastText().toStdString();

    prompts.clear();
    ASSERT_TRUE(moveRelative(wife));
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_TRUE(prompts.records[0].text.endsWith("\n\nalready has one spouse and will have 2 spouses after this merge."))
        << prompts.records[0].text.toStdString();
    ASSERT_TRUE(merge->undoStep());

    marry(frank, person(open.get(), "Rose Moss", "F"));
    prompts.clear();
    ASSERT_TRUE(moveRelative(wife));
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_TRUE(prompts.records[0].text.endsWith("\n\nalready has 2 spouses and will have 3 after this merge."))
        << prompts.records[0].text.toStdString();
}

// Replace takes only what the duplicate has, the name exactly as the duplicate shows it whatever the capitals
// setting says: a field the duplicate leaves empty is never emptied, one it would fill is filled without a
// question, and one it would give another value asks first, naming both values (Return and Escape keep it). A
// group that changes nothing is no step at all.
TEST_F(TwoPeopleMergeTest, ChosenAndShownReplaceTakesOnlyWhatTheDuplicateGivesAndAsksBeforeReplacing)
{
    FTEvent* death = FTEvent::initInMoc(open.get(), FTEvent::DeathEvent, frank, {});
    death->setDate("1910");
    death->setPlace("Bath");
    frank->setTitle("Farmer");
    dup->birth()->setPlace("Wells");
    open->undoManager()->closeOpenGroups();
    FTMocUndoManager* undo = open->undoManager();
    auto asked = [&] {
        QStringList out;
        for (const auto& r : prompts.records) {
            EXPECT_EQ(r.buttons, QStringList({ L("MergeReplace"), L("Cancel") }));
            EXPECT_EQ(r.defaultButton, 1) << "Return keeps the focal person's fields";
            out << r.text + "|" + r.info;
        }
        return out;
    };

    // Nothing to give: no question, no step, nothing emptied.
    const int before = undo->undoCount();
    prompts.clear();
    for (const int tag : { int(MergeTag::Death), int(MergeTag::Title), int(MergeTag::NotesReplaced),
             int(MergeTag::CauseOfDeath) })
        EXPECT_FALSE(merge->mergeField(tag, nullptr, nullptr)) << tag;
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(undo->undoCount(), before);
    EXPECT_EQ(frank->death()->date(), "1910");
    EXPECT_EQ(frank->death()->place(), "Bath");
    EXPECT_EQ(frank->title(), "Farmer");

    // The duplicate's birth fills the place and empties nothing: no question.
    EXPECT_TRUE(merge->mergeField(MergeTag::Birth, nullptr, nullptr));
    EXPECT_EQ(frank->birth()->place(), "Wells");
    EXPECT_TRUE(asked().isEmpty());

    // A death date of its own: the date is asked about, the place it lacks stays.
    dup->setValueForKeyPath("death.date", "1911");
    const QString frankTold = BidiText::shownName("Frank Moss (1850 - 1910)");
    const QString deathQuestion = L("MergeReplaceAsk").arg(L("MergeFieldDeathDate").toLower(), frankTold) + "|"
        + L("MergeReplaceValue").arg(L("MergeFieldDeathDate"), "1910", "1911");
    const int steps = undo->undoCount();
    for (const int answer : { 1, ScriptedPrompts::kEscape }) {
        prompts.clear();
        prompts.answer(answer);
        EXPECT_FALSE(merge->mergeField(MergeTag::Death, nullptr, nullptr));
        EXPECT_EQ(asked(), QStringList { deathQuestion });
        EXPECT_EQ(frank->death()->date(), "1910");
        EXPECT_EQ(undo->undoCount(), steps) << "a kept field is no step";
    }
    prompts.clear();
    prompts.answer(0);
    EXPECT_TRUE(merge->mergeField(MergeTag::Death, nullptr, nullptr));
    EXPECT_EQ(asked(), QStringList { deathQuestion });
    EXPECT_EQ(frank->death()->date(), "1911");
    EXPECT_EQ(frank->death()->place(), "Bath") << "the duplicate has no place: Frank's stays";

    dup->setTitle("Carter"); // the two now read alike: Frank is named with his number
    prompts.clear();
    prompts.answer(1);
    EXPECT_FALSE(merge->mergeField(MergeTag::Title, nullptr, nullptr));
    EXPECT_EQ(asked(),
        QStringList { L("MergeReplaceAsk").arg(L("MergeFieldTitle").toLower(),
                          BidiText::shownName(frank->nameWithIdBirthAndDeathYears()))
            + "|" + L("MergeReplaceValue").arg(L("MergeFieldTitle"), "Farmer", "Carter") });
    EXPECT_EQ(frank->title(), "Farmer");

    dup->setName("Francis Moss"); // written before the setting, so that the duplicate shows it so
    UserDefaults::standard().setBool("uppercaseFamilyName", true);
    prompts.clear();
    prompts.answer(0);
    ASSERT_TRUE(merge->mergeField(MergeTag::Name, nullptr, nullptr));
    EXPECT_EQ(frank->name(), "Francis Moss") << "as the duplicate shows it";
    EXPECT_TRUE(UserDefaults::standard().boolForKey("uppercaseFamilyName")) << "the setting is left as it was";
}

// The duplicate's children come to the person kept as they were the duplicate's: the two records are one person,
// so a natural child stays natural, an adopted one adopted, and the message names the kind in the program's words,
// "Not Related" and a kind the file left open too.
TEST_F(TwoPeopleMergeTest, MovedChildKeepsTypeOfItsLink)
{
    const struct {
        int type;
        const char* said;
    } cases[] = { { 1, "daughter" }, { 2, "step daughter" }, { 4, "foster daughter" }, { 8, "adopted daughter" },
        { 0, "daughter (kind unknown)" }, { 4096, "daughter (not related)" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FTPerson* child = person(open.get(), QString("Child %1 Moss").arg(c.type), "F");
        FTPcRel* link = FTPcRel::initInMoc(open.get());
        link->setParent(dup);
        link->setChild(child);
        link->setPcRelType(c.type);
        prompts.clear();
        ASSERT_TRUE(moveRelative(child));
        EXPECT_EQ(link->parent(), frank);
        EXPECT_EQ(link->intPcRelType(), c.type);
        EXPECT_TRUE(lastText().contains(L("MergeClarify2").arg(c.said))) << lastText().toStdString();
    }
}

// The question before the delete names, by kind and count, everything that goes with the duplicate (what is
// left of it after the moves); cancelled, nothing goes; answered OK, exactly that goes, and one undo brings the
// duplicate back with its links, events, pictures and citations.
TEST_F(TwoPeopleMergeTest, DeletingTheDuplicateNamesWhatGoesAndUndoBringsItBack)
{
    ASSERT_TRUE(moveRelative(son));
    merge->mergeSourceReferences();
    // Frank has a picture of one of the duplicate's files: that one goes; the duplicate's frank.jpg, with the
    // citation of it, moves to him.
    FTPicture* franks = picture(frank, "same.jpg");
    picture(dup, "same.jpg");
    FTPicture* moving = dup->pictures().first();
    ASSERT_EQ(moving->filename(), "frank.jpg");
    FTSourceRel* ofMoving = FTSourceRel::initInMoc(open.get(), frank->sourceRels().first()->source(), moving, "Portrait");
    open->undoManager()->closeOpenGroups();
    const QStringList before = snapshot(*open);
    const QList<ManagedObject*> records = liveRecords(*open);
    // What each record is to the duplicate, read before the delete cuts the links.
    QMap<ManagedObject*, const char*> kinds;
    for (ManagedObject* o : records) {
        const QString entity = o->entityName();
        if (o == moving || o == ofMoving)
            continue; // moves to Frank
        if (entity == "PcRel")
            kinds[o] = static_cast<FTPcRel*>(o)->child() == dup ? "MergeHoldsParents" : "MergeHoldsChildren";
        else if (entity == "MarriageEvent" || entity == "OtherMarriageEvent")
            kinds[o] = "MergeHoldsMarriageEvents";
        else if (entity.endsWith("Event"))
            kinds[o] = "MergeHoldsEvents";
        else if (entity == "SpouseRel")
            kinds[o] = "MergeHoldsCouples";
        else if (entity == "SourceRel")
            kinds[o] = "MergeHoldsCitations";
        else if (entity == "Picture")
            kinds[o] = "MergeHoldsPictures";
        else if (entity == "Story")
            kinds[o] = "MergeHoldsStory";
        else if (entity == "Association")
            kinds[o] = "MergeHoldsAssociations";
        else if (entity == "ProjectView")
            kinds[o] = "MergeHoldsAncestralView";
    }

    prompts.clear();
    prompts.answer(1); // Cancel
    EXPECT_FALSE(merge->deleteMergedPerson());
    EXPECT_EQ(snapshot(*open), before);
    ASSERT_EQ(prompts.records.size(), 1);
    const auto question = prompts.records[0];
    EXPECT_EQ(question.text,
        QString("%1\n%2 %3 %4").arg(dup->nameWithIdBirthAndDeathYears(), L("MergeAlert1"), L("his"), L("MergeAlert2")));
    EXPECT_EQ(question.buttons, QStringList({ L("OK"), L("Cancel") }));
    EXPECT_EQ(question.defaultButton, 1) << "Return keeps the duplicate";

    int toBeDeletedPosts = 0;
    NotificationCenter::defaultCenter().addObserver("PersonToBeDeleted", nullptr, [&](const Notification& n) {
        toBeDeletedPosts += n.object == dup && !dup->isDeleted() ? 1 : 0;
    }, this);
    EXPECT_TRUE(merge->deleteMergedPerson());
    NotificationCenter::defaultCenter().removeObserversOf(this);
    EXPECT_EQ(toBeDeletedPosts, 1);
    EXPECT_TRUE(dup->isDeleted());
    EXPECT_EQ(merge->mergeFromPerson(), nullptr);

    QMap<QString, int> gone;
    const QList<ManagedObject*> after = liveRecords(*open);
    const QSet<ManagedObject*> live(after.begin(), after.end());
    for (ManagedObject* o : records) {
        if (live.contains(o) || o == dup || o->entityName() == "Thumbnail" || o->entityName() == "OriginalPicture")
            continue;
        ASSERT_TRUE(kinds.contains(o)) << "deleted unannounced: " << o->objectURI().toStdString();
        ++gone[kinds[o]];
    }
    QStringList lines { L("MergeAlertHolds") };
    for (const char* key : { "MergeHoldsEvents", "MergeHoldsCouples", "MergeHoldsMarriageEvents", "MergeHoldsParents",
             "MergeHoldsChildren", "MergeHoldsCitations", "MergeHoldsPictures", "MergeHoldsStory",
             "MergeHoldsAssociations", "MergeHoldsAncestralView" })
        if (gone.value(key)) {
            lines << L(key).arg(gone.value(key));
            // Each citation that goes is named by its source and page, and what it cites.
            if (QString(key) == "MergeHoldsCitations")
                lines << L("MergeHoldsCitationLine").arg(L("MergeCitationNamed").arg("Parish register", "p. 9"), L("Birth"))
                      << L("MergeHoldsCitationLine").arg(L("MergeCitationNamed").arg("Census", "RG11"), "Residence")
                      << L("MergeHoldsCitationKept").arg(L("MergeCitationNamed").arg("Parish register", "p. 4"),
                             L("MergeCitedPerson"));
        }
    EXPECT_EQ(prompts.records.last().info,
        Counted::text(1, "MergeDeleteMovesPictures").arg(frank->nameWithIdBirthAndDeathYears()) + "\n  frank.jpg\n\n"
            + lines.join('\n'));
    EXPECT_EQ(gone.value("MergeHoldsPictures"), 1) << "same.jpg, which Frank has";
    EXPECT_THAT(frank->pictures(), ::testing::UnorderedElementsAre(franks, moving));
    EXPECT_EQ(moving->seqNo(), franks->seqNo() + 1);
    EXPECT_EQ(ofMoving->picture(), moving);
    EXPECT_FALSE(ofMoving->isDeleted());
    EXPECT_EQ(gone.value("MergeHoldsCitations"), 3) << "the birth's, the residence's and the kept equal one";
    EXPECT_EQ(gone.value("MergeHoldsParents"), 6);
    EXPECT_EQ(gone.value("MergeHoldsMarriageEvents"), 3);

    FTMocUndoManager* undo = open->undoManager();
    EXPECT_EQ(undo->undoActionName(), QString("%1 %2").arg(L("Delete"), "Frank Moss"));
    undo->undo();
    EXPECT_FALSE(dup->isDeleted());
    EXPECT_EQ(snapshot(*open), before);
    ASSERT_TRUE(open->saveMoc());
}

// The question before the delete names each text of the duplicate that the focal person has not taken, as it names
// each citation that goes: a title, a cause of death, notes (by their first line), and each line of its comments (an
// alternate name, a line of the file kept as text). What the focal person holds the same, or within his own text (an
// appended note, a comment line he has), is not named.
TEST_F(TwoPeopleMergeTest, DeletingTheDuplicateNamesEachTextNotTaken)
{
    const QString longNotes = "A carter of Bath, who kept the horses of the Bath and Wells coach for thirty years.\nMore.";
    const auto text = [&](const char* field, const QString& value) {
        return L("MergeHoldsText").arg(L(field), BidiText::isolated(value));
    };
    const struct {
        const char* what;
        std::function<void()> set;
        QStringList named;
    } cases[] = {
        { "nothing", [] {}, {} },
        { "a title and a cause of death he lacks",
            [&] {
                dup->setTitle("Carter");
                dup->setCauseOfDeath("Typhus");
                frank->setCauseOfDeath("Cholera");
            },
            { text("MergeFieldTitle", "Carter"), text("MergeFieldCauseOfDeath", "Typhus") } },
        { "the same title and cause of death",
            [&] {
                dup->setTitle("Carter");
                frank->setTitle("Carter");
                dup->setCauseOfDeath("Typhus");
                frank->setCauseOfDeath("Typhus");
            },
            {} },
        { "notes, by their first line", [&] { dup->setNotes(longNotes); },
            { text("MergeFieldNotes", longNotes.left(60).trimmed() + QChar(0x2026)) } },
        { "notes appended to his", [&] {
                dup->setNotes("Kept the horses.");
                frank->setNotes("Farmer.\nKept the horses.");
            },
            {} },
        { "comments, each line he does not have",
            [&] {
                dup->setComments("Alternate name = Francis Moss\n\n1 _MILT Served 1870 (Source: Army list)");
                frank->setComments("Alternate name = Francis Moss");
            },
            { L("MergeHoldsComments").arg(1),
                L("MergeHoldsCommentLine").arg(BidiText::isolated("1 _MILT Served 1870 (Source: Army list)")) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (FTPerson* p : { dup, frank }) {
            p->setTitle(QString());
            p->setCauseOfDeath(QString());
            p->setNotes(QString());
            p->setComments(QString());
        }
        c.set();
        EXPECT_EQ(TwoPeopleMerge::holdings(dup, {}, frank).textLines, c.named);
        prompts.clear();
        prompts.answer(1); // Cancel
        EXPECT_FALSE(merge->deleteMergedPerson());
        ASSERT_EQ(prompts.records.size(), 1);
        const QString info = prompts.records[0].info;
        if (!c.named.isEmpty())
            EXPECT_TRUE(info.contains(L("MergeAlertHolds") + "\n" + c.named.join('\n'))) << info.toStdString();
    }
}

// The walk down from a person ends on a loop of links, and finds a descendant behind it.
TEST_F(TwoPeopleMergeTest, TheDescendantWalkEndsOnALoop)
{
    FTPerson* behind = person(open.get(), "Zed Moss", "M");
    yorick->attachChild(behind, 4, false, nullptr);
    EXPECT_TRUE(TwoPeopleMerge::recurseCheckDescendantsOf(frank, behind));
    EXPECT_TRUE(TwoPeopleMerge::recurseCheckDescendantsOf(xavier, xavier)) << "a person in a loop descends from itself";
    EXPECT_FALSE(TwoPeopleMerge::recurseCheckDescendantsOf(frank, paul));
    EXPECT_FALSE(TwoPeopleMerge::recurseCheckDescendantsOf(son, frank));
}

// George's duplicate has more relatives than the undo history keeps steps: his parents, his wife and eighteen
// children, each moved to George as a step of its own.
class MergeUndoneWhole : public MergeFixture {
protected:
    void SetUp() override
    {
        MergeFixture::SetUp();
        FTMoc* m = open.get();
        george = person(m, "George Hanover", "M", "1738", "London");
        dup = person(m, "George Hanover", "M", "1738", "Norfolk House");
        parentOf(person(m, "Frederick Hanover", "M", "1707"), dup);
        parentOf(person(m, "Augusta Saxe", "F", "1719"), dup);
        FTPerson* charlotte = person(m, "Charlotte Mecklenburg", "F", "1744");
        marry(dup, charlotte, "1761", "St James");
        for (int i = 0; i < 18; ++i) {
            FTPerson* child = person(m, QString("Child%1 Hanover").arg(QChar('A' + i)), i % 2 ? "F" : "M",
                QString::number(1762 + i));
            parentOf(dup, child);
            parentOf(charlotte, child);
        }
        m->setFocalPerson(george);
        ASSERT_TRUE(m->saveMoc());
        m->undoManager()->removeAllActions();
        prompts.clear();
    }
    QList<Relative> dupRelatives() const { return MergeLists::relatives(dup, george); }

    FTPerson* george = nullptr;
    FTPerson* dup = nullptr;
};

// Every step is undone on its own while the merge lasts, however many there are; afterwards one undo takes the
// whole merge back, and the file holds what it held before, row for row.
TEST_F(MergeUndoneWhole, TwentyTwoStepsAreOneUndoAndTheFileIsAsBefore)
{
    const QString path = open->databaseURL();
    const QStringList before = databaseContents(path);
    FTMocUndoManager* undo = open->undoManager();
    {
        TwoPeopleMerge merge(open.get(), { dup });
        merge.setMergeFromPerson(dup);
        ASSERT_EQ(dupRelatives().size(), 21);
        while (!dupRelatives().isEmpty()) {
            const Relative row = dupRelatives().first();
            ASSERT_TRUE(merge.mergeField(MergeTag::Relative, &row, nullptr)) << row.person()->name().toStdString();
        }
        EXPECT_EQ(george->parents().size(), 2);
        EXPECT_EQ(george->childRels().size(), 18);
        EXPECT_EQ(undo->undoCount(), 21) << "no step of the merge is dropped from the history";

        // The last step alone comes back and goes again.
        undo->undo();
        EXPECT_EQ(dup->childRels().size(), 1);
        EXPECT_EQ(george->childRels().size(), 17);
        undo->redo();
        EXPECT_TRUE(dup->childRels().isEmpty());

        prompts.answer(0); // OK: delete the duplicate
        ASSERT_TRUE(merge.deleteMergedPerson());
    }
    EXPECT_TRUE(dup->isDeleted());
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), L("MergeTwoPeople"));

    prompts.clear();
    undo->undo();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, QString("%1: %2").arg(L("Undo"), L("MergeTwoPeople"))) << "asked once";
    EXPECT_FALSE(dup->isDeleted());
    EXPECT_EQ(dup->parents().size(), 2);
    EXPECT_TRUE(george->parents().isEmpty());
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(databaseContents(path), before);
    EXPECT_TRUE(undo->canRedo());
}

// Nothing of the merge reaches the file while it lasts, whatever asks for a save (a step, the idle save, a window
// that saves as it refreshes); ending it saves it whole, in one go.
TEST_F(MergeUndoneWhole, MergeIsOneChangeNothingReachesTheFileBeforeTheMergeEnds)
{
    const QString path = open->databaseURL();
    const QStringList before = databaseContents(path);
    TwoPeopleMerge merge(open.get(), { dup });
    merge.setMergeFromPerson(dup);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const Relative row = dupRelatives().first();
        ASSERT_TRUE(merge.mergeField(MergeTag::Relative, &row, nullptr));
        open->deferredSave();
        QCoreApplication::processEvents();
        EXPECT_TRUE(open->saveMoc());
        EXPECT_TRUE(open->hasChanges());
        EXPECT_EQ(databaseContents(path), before);
    }
    dup->setNotes("to be merged");
    ASSERT_TRUE(merge.mergeField(MergeTag::NotesReplaced, nullptr, nullptr));
    prompts.answer(0);
    ASSERT_TRUE(merge.deleteMergedPerson());
    EXPECT_EQ(databaseContents(path), before);
    merge.close();
    EXPECT_FALSE(open->hasChanges());
    EXPECT_FALSE(open->savesHeld());
    const QStringList after = databaseContents(path);
    EXPECT_NE(after, before);
    EXPECT_EQ(george->notes(), "to be merged");
    EXPECT_TRUE(dup->isDeleted());

    // After the merge the context saves as it did before it.
    george->setTitle("King");
    ASSERT_TRUE(open->saveMoc());
    EXPECT_NE(databaseContents(path), after);
}

// Two records of one person, neither with a birth year, as Find Duplicate People pairs them (the same folded name
// and sex, no birth year): Merge Two People offers the one for the other, and the namesake with a year, but no
// namesake of the other sex; the duplicate's children then come over keeping their links. Nobody to pair with: a
// warning in words.
class MergeWithoutBirthYear : public MergeFixture {};

TEST_F(MergeWithoutBirthYear, OffersThePairFindDuplicatePeopleFindsAndChildrenKeepTheirLinks)
{
    FTMoc* m = open.get();
    FTPerson* ann = person(m, "Ann Lee", "F");
    FTPerson* dupAnn = person(m, "ann  LEE", "F");
    person(m, "Ann Lee", "M");
    FTPerson* bornAnn = person(m, "Ann Lee", "F", "1850");
    person(m, "Anne Lee", "F");
    FTPerson* zed = person(m, "Zed Lone", "M");
    FTPerson* kit = person(m, "Kit Lee", "M");
    FTPerson* jo = person(m, "Jo Lee", "F");
    dupAnn->attachChild(kit, FTPcRel::kNatural, false, nullptr);
    dupAnn->attachChild(jo, 8, false, nullptr);
    m->setFocalPerson(ann);
    ASSERT_TRUE(m->saveMoc());

    // Find Duplicate People, the name and the birth year ticked, lists the two side by side.
    DuplicatePeopleSearch search(m);
    DuplicatePeopleSearch::Criteria criteria;
    criteria.bBirthYear = true;
    QList<qint64> listed;
    for (const auto& found : search.findDuplicates(criteria, nullptr))
        listed << found.key;
    EXPECT_EQ(listed, (QList<qint64> { ann->primaryKey(), dupAnn->primaryKey() }));

    const auto installed = MergeCommands::namesakes();
    const auto restore = qScopeGuard([installed] { MergeCommands::namesakes() = installed; });
    MergeCommands::namesakes() = &DuplicatePeopleSearch::namesakesOf;
    QString warning;
    const QList<FTPerson*> candidates = MergeCommands::mergeCandidates(m, &warning);
    EXPECT_THAT(candidates, ::testing::UnorderedElementsAre(dupAnn, bornAnn));
    EXPECT_TRUE(warning.isEmpty());

    {
        TwoPeopleMerge merge(m, candidates);
        merge.setMergeFromPerson(dupAnn);
        for (const FTPerson* child : { kit, jo }) {
            for (const Relative& row : MergeLists::relatives(dupAnn, ann)) {
                if (row.person() == child) {
                    ASSERT_TRUE(merge.mergeField(MergeTag::Relative, &row, nullptr));
                }
            }
        }
        EXPECT_EQ(ann->childrenOfType(FTPcRel::kNatural), QList<FTPerson*> { kit });
        EXPECT_EQ(ann->childrenOfType(8), QList<FTPerson*> { jo });
        prompts.answer(0);
        EXPECT_TRUE(merge.deleteMergedPerson());
    }
    EXPECT_EQ(kit->naturalMother(), ann);

    m->setFocalPerson(zed);
    EXPECT_TRUE(MergeCommands::mergeCandidates(m, &warning).isEmpty());
    EXPECT_EQ(warning, L("MergeWarnNoBirthYear").arg(L("male"), BidiText::shownName("Zed Lone")));
}

// A relative of each sex and each kind of link moves to the focal person into the place the row's link gives it,
// whatever the words of the row say: a child of unknown sex moves as a child, a parent as a parent, a partner as a
// spouse.
class UnknownSexRelativeMoves : public MergeFixture {};

TEST_F(UnknownSexRelativeMoves, EachSexAndKindOfLinkMovesToItsPlace)
{
    FTMoc* m = open.get();
    enum Kind { Parent, Spouse, Child };
    const struct {
        Kind kind;
        const char* sex;
        const char* words; // the row's text
    } cases[] = {
        { Parent, "M", "Father" }, { Parent, "F", "Mother" }, { Parent, "", "Parent" },
        { Spouse, "M", "Husband" }, { Spouse, "F", "Wife" }, { Spouse, "", "Spouse" },
        { Child, "M", "Son" }, { Child, "F", "Daughter" }, { Child, "", "Child" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Each case a pair of its own, born in a year of its own.
        const QString born = QString::number(1850 + n++);
        FTPerson* focal = person(m, "Kim Moss", "F", born);
        FTPerson* dup = person(m, "Kim Moss", "F", born);
        FTPerson* relative = person(m, "Robin Moss", c.sex);
        if (c.kind == Parent)
            parentOf(relative, dup);
        else if (c.kind == Spouse)
            marry(dup, relative);
        else
            parentOf(dup, relative);
        m->setFocalPerson(focal);
        ASSERT_TRUE(m->saveMoc());
        prompts.clear();
        TwoPeopleMerge merge(m, { dup });
        merge.setMergeFromPerson(dup);
        const QList<Relative> rows = MergeLists::relatives(dup, focal);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].relationship(), L(c.words));

        ASSERT_TRUE(merge.mergeField(MergeTag::Relative, &rows[0], nullptr)) << messages().join('\n').toStdString();

        EXPECT_TRUE(MergeLists::relatives(dup, focal).isEmpty()) << "nothing left with the duplicate";
        switch (c.kind) {
        case Parent:
            EXPECT_EQ(focal->parentsOfType(FTPcRel::kNatural), QList<FTPerson*> { relative });
            break;
        case Spouse:
            EXPECT_EQ(focal->spouses(), QList<FTPerson*> { relative });
            break;
        case Child:
            EXPECT_EQ(focal->childrenOfType(FTPcRel::kNatural), QList<FTPerson*> { relative });
            break;
        }
    }
}

// A person has two natural parents at most, whatever their sexes: the duplicate's natural parent is refused where
// the focal person has no room for it, and moves where it has; a second father or mother is named as such.
TEST_F(UnknownSexRelativeMoves, AThirdNaturalParentIsRefusedWhateverTheSexes)
{
    FTMoc* m = open.get();
    enum Verdict { Moves, SecondFather, SecondMother, Third };
    const struct {
        const char* what;
        QStringList focalParents; // their sexes
        const char* moving;
        Verdict verdict;
    } cases[] = {
        { "a father to one of unknown sex and a mother", { "", "F" }, "M", Third },
        { "one of unknown sex to a father and a mother", { "M", "F" }, "", Third },
        { "a mother to two of unknown sex", { "", "" }, "F", Third },
        { "a mother to one of unknown sex and a mother", { "", "F" }, "F", SecondMother },
        { "a father to a father", { "M" }, "M", SecondFather },
        { "a father to one of unknown sex", { "" }, "M", Moves },
        { "one of unknown sex to a mother", { "F" }, "", Moves },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString born = QString::number(1900 + n++);
        FTPerson* focal = person(m, "Bert Moss", "M", born);
        FTPerson* dup = person(m, "Bert Moss", "M", born);
        for (const QString& sex : c.focalParents)
            parentOf(person(m, "Robin Moss", sex), focal);
        FTPerson* parent = person(m, "Bob Moss", c.moving);
        parentOf(parent, dup);
        m->setFocalPerson(focal);
        ASSERT_TRUE(m->saveMoc());
        prompts.clear();
        TwoPeopleMerge merge(m, { dup });
        merge.setMergeFromPerson(dup);
        const QList<Relative> rows = MergeLists::relatives(dup, focal);
        ASSERT_EQ(rows.size(), 1);

        const bool moved = merge.mergeField(MergeTag::Relative, &rows[0], nullptr);

        EXPECT_EQ(moved, c.verdict == Moves);
        EXPECT_LE(focal->parentsOfType(FTPcRel::kNatural).size(), 2);
        EXPECT_EQ(focal->parentsOfType(FTPcRel::kNatural).contains(parent), c.verdict == Moves);
        ASSERT_EQ(prompts.records.size(), 1);
        const QString told = BidiText::shownNameWithIdAndYears(focal); // it shares its name and years with dup
        switch (c.verdict) {
        case Moves:
            EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational);
            break;
        case SecondFather:
            EXPECT_EQ(prompts.records[0].text, QString("%1 %2").arg(told, L("MergeParent3")));
            break;
        case SecondMother:
            EXPECT_EQ(prompts.records[0].text, QString("%1 %2").arg(told, L("MergeParent4")));
            break;
        case Third:
            EXPECT_EQ(prompts.records[0].text, L("MergeParentNaturalTwo").arg(told));
            break;
        }
    }
}

// The words of the merge for a person of unknown sex and for what a couple really holds: Delete Duplicate speaks of
// "their" record, and the marriage records counted as gone with the couple are those that hold something, not the
// empty one the import makes for every family.
TEST_F(UnknownSexRelativeMoves, TheWordsSayWhatIsThere)
{
    FTMoc* m = open.get();
    int n = 0;
    for (const auto& [sex, word] : { std::pair { "M", "his" }, { "F", "her" }, { "", "their" } }) {
        SCOPED_TRACE(word);
        const QString born = QString::number(1800 + n++);
        FTPerson* focal = person(m, "Sam Hay", sex, born);
        FTPerson* dup = person(m, "Sam Hay", sex, born);
        m->setFocalPerson(focal);
        ASSERT_TRUE(m->saveMoc());
        prompts.clear();
        prompts.answer(1); // Cancel
        TwoPeopleMerge merge(m, { dup });
        merge.setMergeFromPerson(dup);
        EXPECT_FALSE(merge.deleteMergedPerson());
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_TRUE(prompts.records[0].text.endsWith(
            QString("%1 %2 %3").arg(L("MergeAlert1"), L(word), L("MergeAlert2"))))
            << prompts.records[0].text.toStdString();
    }

    for (const bool filled : { false, true }) {
        SCOPED_TRACE(filled);
        const QString born = QString::number(1850 + n++);
        FTPerson* focal = person(m, "Kim Hay", "F", born);
        FTPerson* dup = person(m, "Kim Hay", "F", born);
        FTSpouseRel* couple = marry(dup, person(m, "Lee Hay", "M"));
        // As the import makes it for a family with no marriage line, or with a date.
        FTEvent* marriage = FTEvent::initInMoc(m, FTEvent::MarriageEvent, couple, {});
        if (filled)
            marriage->setDate("1875");
        m->setFocalPerson(focal);
        ASSERT_TRUE(m->saveMoc());
        prompts.clear();
        TwoPeopleMerge merge(m, { dup });
        merge.setMergeFromPerson(dup);
        const QList<Relative> rows = MergeLists::relatives(dup, focal);
        ASSERT_EQ(rows.size(), 1);
        ASSERT_TRUE(merge.mergeField(MergeTag::Relative, &rows[0], nullptr));
        const QString gone = Counted::text(1, "MergeClarifySpouseEvents").section('%', 0, 0);
        EXPECT_EQ(messages().last().contains(gone), filled) << messages().last().toStdString();
    }
}
