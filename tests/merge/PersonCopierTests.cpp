// Copying a person from the other database into a box of the open one: the questions asked, the four kinds of box,
// the people taken along, the citations and sources, undo, and the report.

#include "MergeFixture.h"
#include "NamesOf.h"

#include "DatabaseContents.h"

#include "merge/DuplicatePeopleSearch.h"
#include "merge/PersonCopier.h"
#include "merge/SelectedPersonCandidates.h"
#include "sources/OtherSourceDatabase.h"

#include "shell/BackupPanel.h"

#include "model/FTMocUndoManager.h"
#include "model/Hierarchy.h"
#include "model/MadeUpPartner.h"

#include "platform/Counted.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/PropertyDescription.h"
#include "platform/store/StoreReads.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/TextMatch.h"

#include <QFile>

#include <algorithm>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
constexpr long kChild = PersonCopier::kChildBox;
constexpr long kSpouse = PersonCopier::kSpouseBox;
// The value passed for a parent's box. With it the person in the box is the child, and the copied
// person is linked above them.
constexpr long kParent = 1;

// A fixed time makes the titles of the copy's source and the stored report repeatable: it appears
// in them as "05-Mar-24 at 14:07".
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7));


// Gives a record whose name is exactly this text, letter case and accents included, or null when
// there is none. Several tests rely on the null to show that a person was not copied. With
// namesakes present it cannot tell which one it gives, so such tests count the records or keep
// their own pointers.
FTPerson* named(FTMoc* moc, const QString& name)
{
    return moc->fetchFirst<FTPerson>([&](const FTPerson* p) { return p->name() == name; });
}

// Every record of a database with each stored value (relationships as the sorted keys of their records): what undo
// and redo must give back exactly. Left out: the change stamps, and the lists the program keeps in the database's
// defaults outside undo (recent sources, which drop a source that is gone when they are read).
QStringList everything(const FTMoc* moc)
{
    // Each record becomes one line: entity, primary key, then name=value for each stored property.
    // As the key is part of the line, a record that undo or redo brings back under another key
    // counts as a difference, even if its values are right.
    QStringList out;
    for (const EntityDescription* e : moc->schema().entities()) {
        if (e->isAbstract())
            continue;
        for (ManagedObject* o : moc->fetch(e->name())) {
            // A record is listed under its own entity alone. Without this check, one that is also
            // fetched through a parent entity would appear twice.
            if (o->entityName() != e->name())
                continue;
            QStringList fields {e->name(), QString::number(o->primaryKey())};
            for (const PropertyDescription* p : e->properties()) {
                // Transient and derived properties hold nothing that is stored, so a difference in
                // them would say nothing about undo.
                if (p->transient || p->isDerived() || p->name == "lastChange"
                    || (e->name() == "ModelDefaults" && p->name == "extraData"))
                    continue;
                QString text;
                if (p->isToOne()) {
                    const ManagedObject* t = ManagedObject::fromVariant(o->value(p->key));
                    text = t ? QString::number(t->primaryKey()) : "nil";
                } else if (p->isToMany()) {
                    // The order of a to-many relationship is not part of the comparison, so the
                    // keys are sorted as numbers first: the records 40 and 12 give "12,40,"
                    // however they were fetched.
                    QList<qint64> keys;
                    for (const ManagedObject* t : o->objects(p->key))
                        keys << t->primaryKey();
                    std::sort(keys.begin(), keys.end());
                    for (qint64 k : keys)
                        text += QString::number(k) + ",";
                } else {
                    text = o->value(p->key).toString();
                }
                fields << p->name + "=" + text;
            }
            out << fields.join(' ');
        }
    }
    // The fetch order may change after records are deleted and put back, so the lines are sorted
    // before two such lists are compared.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives the sources cited by one record as "title #id", sorted. The id tells apart two sources of
// the same title, which the citation test has on purpose. A record that is not a person, an event
// or a picture gives an empty list.
QStringList sourceTitles(const FTManagedObject* record)
{
    QList<FTSourceRel*> citations;
    if (auto* p = dynamic_cast<const FTPerson*>(record)) {
        // A person's list can also hold citations that belong to an event. They are left out here,
        // so that a citation which landed on the birth instead of the person, or the other way
        // round, is noticed.
        for (FTSourceRel* c : p->sourceRels())
            if (!c->event())
                citations << c;
    } else if (auto* e = dynamic_cast<const FTEvent*>(record)) {
        citations = e->sourceRels();
    } else if (auto* pic = dynamic_cast<const FTPicture*>(record)) {
        citations = pic->sourceRels();
    }
    QStringList out;
    for (const FTSourceRel* c : citations)
        out << QStringLiteral("%1 #%2").arg(c->source()->title()).arg(c->source()->numericId());
    out.sort();
    return out;
}

// Stands in for the backup window: it returns at once and counts how often a copy asked for a
// backup.
struct RecordingPanel : BackupPanel {
    QString answer;
    int runs = 0;
    QString run(const QString&, const QString&, const QString&, const QString&) override
    {
        ++runs;
        return answer;
    }
};
}

class PersonCopierTest : public MergeFixture {
protected:
    void SetUp() override
    {
        // The base must run first, because the owner is created in the database it opens. The
        // owner's birth year, 1900, is the base of the ages in the tests that follow: a child born
        // in 1925 has a father of 25, for instance.
        MergeFixture::SetUp();
        owner = person(open.get(), "Owen Owner", "M", "1900");
    }

    std::unique_ptr<PersonCopier> copier(FTPerson* there, FTPerson* box, long ancLevel, int pcRelType = 1)
    {
        // Backups are switched off, as otherwise each copy would ask for one first; the backup
        // test switches them on again. The default relation type 1 is the natural one, and 2 is
        // the step relation, as the test with two spouses shows.
        auto c = std::make_unique<PersonCopier>(there, box, ancLevel, pcRelType);
        c->backupBeforeCopy = false;
        c->setClock([] { return kNow; });
        return c;
    }
    // The copy, every alert answered with its first button.
    PersonCopier::Result copy(PersonCopier& c)
    {
        // Clearing first means that messages() afterwards holds the alerts of this copy alone.
        // Tests that queue answers clear the prompts themselves and then call copy() on the copier
        // directly, so that this line does not come between the answers and the copy.
        prompts.clear();
        return c.copy();
    }
    int count(FTMoc* moc, const char* entity) const { return moc->count(QString::fromLatin1(entity)); }

    FTPerson* owner = nullptr;
};

TEST_F(PersonCopierTest, APersonIsAskedAboutOnlyWhenANamesakeHereWasBornWithinTenYears)
{
    // The two namesakes are 40 years apart, so each row of the table reaches a known number of
    // them. 1890 and 1910 lie exactly 10 years from 1900 and still count, while 1889 and 1911 lie
    // 11 away and do not. 1935 reaches only the one of 1940. A person without a birth year cannot
    // be ruled out by age, so both remain.
    person(open.get(), "John Smith", "M", "1900");
    person(open.get(), "Jöhn SMITH", "M", "1940");
    struct Case {
        const char* born;
        int candidates; // 0: not asked
    } cases[] = {{"1890", 1}, {"1910", 1}, {"1889", 0}, {"1911", 0}, {"1935", 1}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.born);
        FTPerson* there = person(other.get(), "john smith", "M", c.born);
        auto copy = copier(there, owner, kSpouse);
        prompts.clear();
        // Answers are button positions counted from 0, so 1 is the second of the two buttons
        // checked below.
        prompts.answer(1); // "Don't Copy": the person is there
        // True means that the person must not be copied. With no candidate the result is false and
        // nothing is asked, so the queued answer stays unused.
        EXPECT_EQ(copy->personExistsInTargetModel(there), c.candidates > 0);
        ASSERT_EQ(prompts.records.size(), c.candidates > 0 ? 1 : 0);
        if (c.candidates == 0)
            continue;
        const auto& asked = prompts.records[0];
        EXPECT_EQ(asked.buttons, QStringList({L("CopyConfirmYes"), L("CopyConfirmNo")}));
        EXPECT_EQ(asked.text, c.candidates == 1 ? "This database has a person of the same name."
                                                : "This database has 2 people of the same name.");
        EXPECT_TRUE(asked.info.contains("\"" + there->nameWithBirthAndDeathYears() + "\""));
        // Asked once: the answer stands for the rest of the copy.
        EXPECT_TRUE(copy->personExistsInTargetModel(there));
        // The second call must be answered from what the copier remembers. A person can be reached
        // along several lines of a family, and a repeated question could be given a different
        // answer.
        EXPECT_EQ(prompts.records.size(), 1);
    }
    // The first button copies the person all the same.
    FTPerson* there = person(other.get(), "John Smith", "M", "1901");
    prompts.clear();
    // Here false does not mean that no namesake was found: the person of 1900 is one year away,
    // and the question is asked. With no answer queued, the first button applies and the person is
    // to be copied.
    EXPECT_FALSE(copier(there, owner, kSpouse)->personExistsInTargetModel(there));
}

// A person looked for among those already there is found under one fold of names, the search's, by copying, by
// merging into the selected person and by the duplicates search alike. Spellings as the shipped sample holds them
// beside the way a user types them.
TEST_F(PersonCopierTest, NamesakeFoldIsOneForCopyMergeAndDuplicates)
{
    // The rows that match differ in underscores, in repeated, leading or no-break spaces, in
    // letter case or in accents. The rows that do not match differ in a numeral, lack a word, or
    // lack the space between two words, so folding must not go as far as dropping separators.
    const struct Case {
        const char* there; // in the open database, as the sample file spells it
        const char* typed; // in the other database
        bool same;
    } cases[] = {
        { "Eleanor of_Castile", "Eleanor of Castile", true },
        { "Edward_VII  Wettin", "Edward VII Wettin", true },
        { "Mary_of_Teck (May)", "MARY OF TECK (May)", true },
        { "Alexandra of_Denmark \"Alix\"", "alexandra of\u00a0Denmark \"Alix\"", true },
        { "Marie Louise", " Marie  Louise ", true },
        { "Helena Frederica of_Waldeck", "Héléna Frederica of_Waldeck", true },
        { "Pedro_III of_Castile", "Pedro II of Castile", false },
        { "Isabella of_Castile", "Isabella Castile", false },
        { "Blanche of_Castile", "Blanche ofCastile", false },
    };
    QList<std::pair<FTPerson*, FTPerson*>> people;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Both spellings of a row share a birth year, from 1200 for the first row to 1600 for the
        // ninth, so age never decides whether they match. The typed spellings added below are born
        // in 1100, at least a century from each row, and so raise no question while copying.
        const QString born = QString::number(1200 + 50 * int(i)); // no two rows within ten years of each other
        people.append(std::pair { person(open.get(), QString::fromUtf8(cases[i].there), "F", born),
            person(other.get(), QString::fromUtf8(cases[i].typed), "F", born) });
    }
    // The typed spellings in the open database too, for the duplicates search.
    for (const Case& c : cases)
        person(open.get(), QString::fromUtf8(c.typed), "F", "1100");
    // This search looks within one database, which is why both spellings had to be added to the
    // open one first. It runs once for the whole table, and the loop below looks for each pair in
    // the names it listed.
    DuplicatePeopleSearch duplicates(open.get());
    DuplicatePeopleSearch::Criteria byName;
    QStringList listed;
    for (const DuplicatePeopleSearch::Found& f : duplicates.findDuplicates(byName, nullptr))
        listed << f.name;

    // One expectation is put to four places: the fold itself, the question asked by copying, the
    // candidates for a merge and the duplicates list. A place that used its own way to compare
    // names would fail in some row and be named by its label.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.typed);
        const auto [there, typed] = people[qsizetype(i)];
        EXPECT_EQ(TextMatch::foldName(there->name()) == TextMatch::foldName(typed->name()), c.same);
        prompts.clear();
        prompts.answer(1); // "Don't Copy"
        EXPECT_EQ(copier(typed, owner, kSpouse)->personExistsInTargetModel(typed), c.same) << "copy";
        EXPECT_EQ(prompts.records.size(), c.same ? 1 : 0) << "copy asks only about a namesake";
        EXPECT_EQ(SelectedPersonCandidates::search(other.get(), there).contains(typed), c.same) << "merge";
        EXPECT_EQ(listed.contains(there->name()) && listed.contains(typed->name()), c.same) << "duplicates";
    }
}

// The count of the people copied tells the user the copy is done: it comes once the copy is in the file, so that a
// crash while it is shown loses nothing the user was told of.
TEST_F(PersonCopierTest, TheCountIsToldOnceTheCopyIsSaved)
{
    struct Watching : ScriptedPrompts {
        FTMoc* moc = nullptr;
        QList<bool> savedWhenTold;
        // The state of the database is read inside the alert, because after copy() returns it
        // could no longer be told whether the save came before or after the message. The call is
        // then passed on, so the alert is recorded and answered as usual.
        void message(const QString& text, const QString& info) override
        {
            if (text.endsWith("copied from the other database."))
                savedWhenTold << !moc->hasChanges();
            ScriptedPrompts::message(text, info);
        }
    } watching;
    watching.moc = open.get();
    // Starts from a saved database, so that unsaved changes seen later can only come from the
    // copy.
    ASSERT_TRUE(open->saveMoc());
    FTPerson* ann = person(other.get(), "Ann Lee", "F", "1902");
    parentOf(ann, person(other.get(), "Tom Lee", "M", "1930"));
    auto c = copier(ann, owner, kSpouse);
    c->setIncludeAncestors(true);
    const PersonCopier::Result result = [&] {
        // The prompts are replaced only while this lambda runs, which keeps the watching object
        // out of the rest of the test.
        PromptsInPlace inPlace(watching);
        return c->copy();
    }();
    EXPECT_EQ(result, PersonCopier::Result::Copied);
    // One entry also proves that the count was told exactly once; an empty list would mean that it
    // was never told.
    EXPECT_THAT(watching.savedWhenTold, ElementsAre(true));
}

// Another database copied over the other database's file while the window shows it (in place, as cp writes): the copy
// reads nothing of that file, copies nothing, and tells no count; the other database's window says why.
TEST_F(PersonCopierTest, ACopyFromAFileCopiedOverCopiesNothing)
{
    parentOf(person(other.get(), "Ann Lee", "F", "1902"), person(other.get(), "Tom Lee", "M", "1930"));
    ASSERT_TRUE(other->saveMoc());
    // The path has to be kept before the database is closed, since the file is opened again below
    // as the other database's window would open it.
    const QString path = other->databaseURL();
    other.reset();
    std::unique_ptr<FTMoc> third = newDatabase("Third.RezUdu");
    // The third database holds 80 people in 40 pairs, so its contents are nothing like the two
    // people of the file it is about to replace.
    for (int i = 0; i < 40; ++i)
        parentOf(person(third.get(), QString("Lincoln %1").arg(i), "F", "1850"), person(third.get(), "Lincoln child"));
    ASSERT_TRUE(third->saveMoc());
    const QByteArray copied = TestSupport::readFile(third->databaseURL());
    ASSERT_TRUE(open->saveMoc());
    // Taken after the save, because the first save can change records by itself, and that must not
    // be mistaken for something the copy did.
    const QStringList before = everything(open.get());

    std::unique_ptr<FTMoc> reading = OtherSourceDatabase::open(path, open.get());
    ASSERT_TRUE(reading);
    // Ann is fetched while the file is still the right one. The copy therefore starts from a valid
    // record and meets the foreign contents only when it reads on.
    FTPerson* ann = named(reading.get(), "Ann Lee");
    ASSERT_TRUE(ann);
    ASSERT_TRUE(TestSupport::writeFile(path, copied));
    auto c = copier(ann, owner, kSpouse);
    c->setIncludeAncestors(true);
    EXPECT_EQ(copy(*c), PersonCopier::Result::NotCopied);
    // The database being read must have noted the refusal itself, which is separate from the
    // result the copier returned.
    EXPECT_TRUE(StoreReads::refused(*reading));
    EXPECT_EQ(everything(open.get()), before);
    for (const auto& r : prompts.records)
        EXPECT_FALSE(r.text.endsWith("copied from the other database.")) << qPrintable(r.text);
}

TEST_F(PersonCopierTest, AParentsAgeAtTheBirthDecidesWhetherTheChildMayBeCopied)
{
    FTPerson* parent = person(other.get(), "Pa Rent", "M", "1900");
    auto copy = copier(parent, owner, kSpouse);
    // The parent is born in 1900, so the last two digits of the 19xx years are the parent's age.
    // Ages 16 and 44 pass in silence; 15, 45 and 79 bring a question; 80, 0 and a birth before the
    // parent's are refused outright. A missing year is refused too, as no age can be worked out.
    struct Case {
        const char* born;
        int answer;
        bool allowed;
        const char* said; // the start of the alert, empty for none
    } cases[] = {
        {"1916", 0, true, ""},
        {"1944", 0, true, ""},
        {"1915", 0, true, "Warning: \"Kit Kid (1915 - )\" would be born when her parent \"Pa Rent (1900 - )\" was 15 years old"},
        {"1945", 1, false, "Warning: \"Kit Kid (1945 - )\" would be born when her parent \"Pa Rent (1900 - )\" was 45 years old"},
        {"1979", 0, true, "Warning:"},
        {"1980", 0, false,
         "The person was not copied.\n\nReason: \"Kit Kid (1980 - )\" would be born when her parent \"Pa Rent (1900 - )\" was "
         "80 years old"},
        {"1900", 0, false,
         "The person was not copied.\n\nReason: \"Kit Kid (1900 - )\" was born 0 years before her parent \"Pa Rent (1900 - )\""},
        {"1890", 0, false, "The person was not copied.\n\nReason: \"Kit Kid (1890 - )\" was born 10 years before"},
        {"", 0, false, "A person is copied as a parent or a child only when both people have a birth year."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.born);
        FTPerson* child = person(other.get(), "Kit Kid", "F", c.born);
        prompts.clear();
        // For a question, 0 continues and 1 cancels, which is why 1915 is allowed and 1945 is not.
        // For a refusal the answer has no effect.
        prompts.answer(c.answer);
        EXPECT_EQ(copy->checkParentChildAgeDifference(parent, child), c.allowed);
        if (*c.said == 0) {
            EXPECT_TRUE(prompts.records.isEmpty());
            continue;
        }
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_TRUE(prompts.records[0].text.startsWith(QString::fromUtf8(c.said))) << prompts.records[0].text.toStdString();
        const bool question = QString::fromUtf8(c.said).startsWith("Warning");
        // A question carries two buttons and a refusal none, so the start of the expected text is
        // enough to tell which form the alert must have.
        EXPECT_EQ(prompts.records[0].buttons, question ? QStringList({L("Continue"), L("Cancel")}) : QStringList());
        if (!question) {
            EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning) << "a refusal";
        }
    }
}

TEST_F(PersonCopierTest, AChildOfAPersonWithTwoSpousesIsTheFirstOnesNaturalChildAndTheSecondOnesStepChild)
{
    // Owen, Ann and Bea are 25, 23 and 20 when the child is born in 1925. All of them lie within
    // the ages that raise no question, so the closing count is the one message expected at the
    // end.
    FTPerson* ann = person(open.get(), "Ann First", "F", "1902");
    FTPerson* bea = person(open.get(), "Bea Second", "F", "1905");
    marry(owner, ann, "1920");
    marry(owner, bea, "1935");
    FTPerson* kid = person(other.get(), "Kit Kid", "M", "1925");
    auto c = copier(kid, owner, kChild);

    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
    FTPerson* made = named(open.get(), "Kit Kid");
    ASSERT_TRUE(made);
    QStringList links;
    // Each link is written as the parent's name and the relation type, then sorted, so the order
    // in which the copy made the links does not matter.
    for (const FTPcRel* link : made->parentRels())
        links << QString("%1 %2").arg(link->parent()->name()).arg(link->intPcRelType());
    links.sort();
    EXPECT_THAT(links, ElementsAre("Ann First 1", "Bea Second 2", "Owen Owner 1"));
    const QString kit = "\"" + made->nameWithBirthAndDeathYears() + "\"";
    // Only the links to the spouses are assumptions. The link to Owen was asked for by choosing
    // his box, so it is not listed.
    EXPECT_THAT(c->assumptions(),
                ElementsAre("It has been assumed that " + kit + " is the NATURAL child of \"Ann First (1902 - )\"",
                            "It has been assumed that " + kit + " is the STEP child of \"Bea Second (1905 - )\""));
    EXPECT_TRUE(c->reportText().startsWith(c->assumptions().join('\n')));
    EXPECT_EQ(messages(), QStringList({"1 person was copied from the other database."}));
}

TEST_F(PersonCopierTest, ARefusedCopyLeavesTheDatabaseAndItsActiveSourceAsTheyWere)
{
    // The box person of the second row. He already has Owen as natural father, so any second
    // natural father has to be turned away.
    FTPerson* child = person(open.get(), "Cy Child", "M", "1925");
    parentOf(owner, child);
    FTSource* mine = FTSource::initInMoc(open.get());
    mine->setTitle("My own source");
    open->setActiveSource(mine);
    open->setActiveSourcePageRef("p. 12");
    // The records made so far are still in an open undo group. Closing it first makes the number
    // below include them, so that a later difference can only come from the copy.
    open->undoManager()->closeOpenGroups();
    const int undoSteps = open->undoManager()->undoCount();

    struct Case {
        const char* name;
        const char* gender;
        const char* born;
        FTPerson* box;
        long ancLevel;
        const char* said;
    } cases[] = {
        {"Sam Same", "M", "1901", owner, kSpouse, "Owen Owner (1900 - )'s spouse must be Female"},
        {"Fred Father", "M", "1900", child, kParent, "A person has only one natural Father"},
        {"Old Kid", "M", "1990", owner, kChild, "The person was not copied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = copier(person(other.get(), c.name, c.gender, c.born), c.box, c.ancLevel);
        const int people = count(open.get(), "Person"), sources = count(open.get(), "Source");
        EXPECT_EQ(this->copy(*copy), PersonCopier::Result::Refused);
        // Two alerts are due: the reason, then the count, which is told even when it is 0.
        EXPECT_EQ(messages().size(), 2);
        EXPECT_TRUE(messages().value(0).startsWith(c.said)) << messages().value(0).toStdString();
        EXPECT_EQ(messages().value(1), "0 people were copied from the other database.");
        EXPECT_EQ(count(open.get(), "Person"), people);
        EXPECT_EQ(count(open.get(), "Source"), sources);
        // A copy brings a source of its own, so the user's active source and its page reference
        // must be the same again after a refusal. With the unchanged number of undo steps this
        // shows that nothing is left for the user to take back.
        EXPECT_EQ(open->activeSource(), mine);
        EXPECT_EQ(open->activeSourcePageRef(), "p. 12");
        EXPECT_EQ(open->undoManager()->undoCount(), undoSteps);
        EXPECT_FALSE(QFile::exists(copy->reportPath()));
    }
}

TEST_F(PersonCopierTest, ANaturalParentMarriesTheOtherParentAsTheyWereMarriedThereAndTakesTheHalfSiblings)
{
    // Mia has two children here, and only Cy is the box person. Hal is reached through her, once
    // Dan has become Cy's father and her husband.
    FTPerson* mum = person(open.get(), "Mia Mother", "F", "1900");
    FTPerson* child = person(open.get(), "Cy Child", "M", "1925");
    FTPerson* half = person(open.get(), "Hal Half", "M", "1928");
    parentOf(mum, child);
    parentOf(mum, half);
    FTPerson* dad = person(other.get(), "Dan Dad", "M", "1898");
    // The other database spells her in capitals, so the couple there is recognised as the couple
    // here by the folded name and not by equal text.
    FTPerson* mumThere = person(other.get(), "MIA MOTHER", "F", "1900");
    FTSpouseRel* wedding = marry(dad, mumThere, "12 JUN 1924", "York");
    FTSourceRel* c = FTSourceRel::initInMoc(other.get(), FTSource::initInMoc(other.get()), wedding->marriage(), {});
    c->source()->setTitle("Banns book");

    auto copier = this->copier(dad, child, kParent, 1);
    ASSERT_EQ(copy(*copier), PersonCopier::Result::Copied);
    FTPerson* made = named(open.get(), "Dan Dad");
    ASSERT_TRUE(made);
    EXPECT_EQ(child->naturalFather(), made);
    ASSERT_EQ(made->spouseRelsArray().size(), 1);
    const FTSpouseRel* couple = made->spouseRelsArray().first();
    EXPECT_EQ(couple->partnerOf(made), mum);
    ASSERT_TRUE(couple->marriage());
    EXPECT_EQ(couple->marriage()->date(), wedding->marriage()->date());
    EXPECT_EQ(couple->marriage()->place(), "York");
    // Two sources are due on the marriage: the banns book that came with it and the source of the
    // copy itself.
    EXPECT_EQ(sourceTitles(couple->marriage()).size(), 2);
    EXPECT_TRUE(sourceTitles(couple->marriage()).join(",").contains("Banns book"));
    EXPECT_EQ(half->naturalFather(), made);
    // Cy's link was requested, so the one assumption is about Hal. Dan is 30 at Hal's birth, which
    // raises no question about age.
    EXPECT_THAT(copier->assumptions(), ElementsAre("It has been assumed that \"" + half->nameWithBirthAndDeathYears() +
                                                   "\" is the NATURAL child of \"" +
                                                   made->nameWithBirthAndDeathYears() + "\""));
}

// A half-sibling who has a natural father, or two natural parents, already is linked to the copied father as a step
// child: the message that ends the copy names that link and why, not only the count.
TEST_F(PersonCopierTest, TheClosingMessageNamesEachLinkMadeStep)
{
    // The sex of Hal's second parent selects the reason. A man is already his natural father; a
    // parent without a sex is no father, but with Mia makes two natural parents, which is the
    // other limit.
    struct Case {
        const char* halfsOtherParentSex;
        QString reason;
    };
    const Case cases[] = {
        { "M", L("OnlyOneNatural") + " " + L("Father") },
        { "", L("OnlyTwoNatural") },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.halfsOtherParentSex);
        // A new open database for each row, numbered by the row's position in the table. The owner
        // from SetUp belongs to the database replaced here, so this test must not use that
        // pointer.
        open = newDatabase(QString("Family-%1.RezUdu").arg(&row - cases));
        FTPerson* mum = person(open.get(), "Mia Mother", "F", "1900");
        FTPerson* child = person(open.get(), "Cy Child", "M", "1925");
        FTPerson* half = person(open.get(), "Hal Half", "M", "1928");
        parentOf(mum, child);
        parentOf(mum, half);
        parentOf(person(open.get(), "Lee Other", row.halfsOtherParentSex, "1899"), half);
        FTPerson* dad = person(other.get(), "Dan Dad", "M", "1898");

        auto copier = this->copier(dad, child, kParent, 1);
        ASSERT_EQ(copy(*copier), PersonCopier::Result::Copied);
        FTPerson* made = named(open.get(), "Dan Dad");
        ASSERT_TRUE(made);
        // Mia, the second parent and Dan: the link is still made, only with the step relation in
        // place of the natural one.
        ASSERT_EQ(half->parentRels().size(), 3);
        EXPECT_TRUE(half->parentsOfType(FTPcRel::kStep).contains(made));
        const QString line = L("CopyMadeStep").arg("\"" + half->nameWithBirthAndDeathYears() + "\"",
            "\"" + made->nameWithBirthAndDeathYears() + "\"", row.reason);
        EXPECT_THAT(copier->linksMadeStep(), ElementsAre(line));
        ASSERT_FALSE(prompts.records.isEmpty());
        // The count stays in the text of the alert, and the line about the link goes into its
        // further information. Dan alone was copied, so the number is 1.
        EXPECT_EQ(prompts.records.last().text, Counted::text(1, "CopyMsg"));
        EXPECT_EQ(prompts.records.last().info, line);
        // Both databases are replaced before the next row, so neither Hal nor Dan from this row
        // can be found as a namesake in the next.
        open.reset();
        other = newDatabase(QString("Other-%1.RezUdu").arg(&row - cases));
    }
}

// Zoe's parents are second cousins: Adam and Beth are her great-grandparents along both lines.
class CopyingAncestors : public PersonCopierTest {
protected:
    void SetUp() override
    {
        PersonCopierTest::SetUp();
        FTMoc* m = other.get();
        adam = person(m, "Adam Anc", "M", "1800");
        beth = person(m, "Beth Anc", "F", "1802");
        marry(adam, beth, "1825");
        xavier = person(m, "Xavier Anc", "M", "1830");
        yvonne = person(m, "Yvonne Anc", "F", "1832");
        // Xavier and Yvonne are brother and sister. Through their children Paul and Pia, Adam and
        // Beth are reached from Zoe twice, once on her father's side and once on her mother's.
        for (FTPerson* p : {xavier, yvonne}) {
            parentOf(adam, p);
            parentOf(beth, p);
        }
        xena = person(m, "Xena Wife", "F", "1831");
        yorick = person(m, "Yorick Husband", "M", "1829");
        marry(xavier, xena, "1855");
        marry(yorick, yvonne, "1856");
        paul = person(m, "Paul Pa", "M", "1860");
        parentOf(xavier, paul);
        parentOf(xena, paul);
        pia = person(m, "Pia Ma", "F", "1862");
        parentOf(yorick, pia);
        parentOf(yvonne, pia);
        marry(paul, pia, "1885");
        zoe = person(m, "Zoe Zed", "F", "1890");
        parentOf(paul, zoe);
        parentOf(pia, zoe);
    }
    // Zoe as the owner's wife, with her ancestors and their spouses.
    std::unique_ptr<PersonCopier> ancestorsCopier()
    {
        auto c = copier(zoe, owner, kSpouse);
        c->setIncludeAncestors(true);
        return c;
    }
    void deselect(PersonCopier& c, FTPerson* person)
    {
        // For each row this walks up through its owners and deselects the row if the person is met
        // on the way. That covers the person's own row and everything below it, but not the same
        // ancestors where they appear again under another line.
        for (Hierarchy* row : c.outline().rows())
            for (Hierarchy* up = row; up; up = up->owner())
                if (up->person() == person)
                    c.outline().setSelected(row, false);
    }
    FTPerson *adam, *beth, *xavier, *yvonne, *xena, *yorick, *paul, *pia, *zoe;
};

TEST_F(CopyingAncestors, ACollapsedPedigreeIsOpenedOnceAndEveryAncestorCopiedOnce)
{
    auto c = ancestorsCopier();
    // A row's dots are its level below Zoe, and "(again)" marks a person whose parents are opened
    // elsewhere. Adam and Beth have full rows under Xavier and marked ones under Yvonne.
    QStringList rows;
    for (const Hierarchy* row : c->outline().rows())
        rows << QString(row->level(), '.') + row->person()->name() + (row->repeatedElsewhere() ? " (again)" : "");
    EXPECT_THAT(rows, ElementsAre("Zoe Zed", ".Paul Pa", "..Xavier Anc", "...Adam Anc", "...Beth Anc", "..Xena Wife",
                                  ".Pia Ma", "..Yorick Husband", "..Yvonne Anc", "...Adam Anc (again)",
                                  "...Beth Anc (again)"));

    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
    // The outline has eleven rows, two of which repeat a person, so nine people are copied. The
    // owner makes the tenth record.
    EXPECT_EQ(c->numPeopleCopied(), 9);
    EXPECT_EQ(count(open.get(), "Person"), 10);
    FTPerson* adamHere = named(open.get(), "Adam Anc");
    ASSERT_TRUE(adamHere);
    EXPECT_THAT(namesOf(adamHere->childrenOfType(-1)), ElementsAre("Xavier Anc", "Yvonne Anc"));
    EXPECT_THAT(namesOf(adamHere->spouses()), ElementsAre("Beth Anc"));
    FTPerson* zoeHere = named(open.get(), "Zoe Zed");
    EXPECT_THAT(namesOf(zoeHere->parentsOfType(1)), ElementsAre("Paul Pa", "Pia Ma"));
    EXPECT_THAT(namesOf(zoeHere->spouses()), ElementsAre("Owen Owner"));
    EXPECT_THAT(namesOf(named(open.get(), "Paul Pa")->spouses()), ElementsAre("Pia Ma"));
    // Four couples come from the other database: Adam and Beth, Xavier and Xena, Yorick and
    // Yvonne, Paul and Pia. The fifth is Zoe with the owner.
    EXPECT_EQ(count(open.get(), "SpouseRel"), 5);
}

TEST_F(CopyingAncestors, AParentWhoseRowIsNotSelectedComesWithoutTheirParents)
{
    auto c = ancestorsCopier();
    // This also deselects the first rows of Adam and Beth, which lie under Paul. Their repeated
    // rows under Yvonne stay selected, and that is how both still arrive.
    deselect(*c, paul);
    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
    // Paul and his wife's side; Xavier and Xena only through Paul, so they stay behind.
    EXPECT_TRUE(named(open.get(), "Paul Pa"));
    EXPECT_TRUE(named(open.get(), "Paul Pa")->parentRels().isEmpty());
    EXPECT_FALSE(named(open.get(), "Xavier Anc"));
    EXPECT_FALSE(named(open.get(), "Xena Wife"));
    EXPECT_TRUE(named(open.get(), "Adam Anc"));
    // Zoe, Paul, Pia, Yorick, Yvonne, Adam and Beth. Paul is among them in spite of his row, as
    // Zoe's parent and Pia's husband.
    EXPECT_EQ(c->numPeopleCopied(), 7);
}

// Paul is not copied, and his ancestors are not followed; the Paul here takes his place as Zoe's father and
// Pia's husband, and the report says so.
TEST_F(CopyingAncestors, CopyFindsExistingPersonAndLinksItInTheCopysPlace)
{
    // Born one year after the Paul of the other database, so he is near enough to be asked about,
    // and the two can be told apart in the report line.
    FTPerson* paulHere = person(open.get(), "Paul Pa", "M", "1861");
    auto c = ancestorsCopier();
    prompts.clear();
    prompts.answer(1); // Paul is the one here
    ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
    EXPECT_EQ(prompts.records.first().buttons, QStringList({L("CopyConfirmYes"), L("CopyConfirmNo")}));
    EXPECT_TRUE(paulHere->parentRels().isEmpty());
    // The 2 are Owen and the Paul who was here. Xavier and Xena are reached only through the other
    // Paul and so are missing; Adam and Beth come through Yvonne.
    EXPECT_EQ(count(open.get(), "Person"), 2 + 6); // Zoe, Pia and Pia's four ancestors
    FTPerson* zoeHere = named(open.get(), "Zoe Zed");
    EXPECT_THAT(namesOf(zoeHere->parentsOfType(1)), ::testing::UnorderedElementsAre("Pia Ma", "Paul Pa"));
    EXPECT_EQ(zoeHere->naturalFather(), paulHere);
    EXPECT_THAT(namesOf(paulHere->spouses()), ElementsAre("Pia Ma"));
    const QString line = L("CopyLinkedExisting").arg("\"" + paul->nameWithBirthAndDeathYears() + "\"",
                                                     "\"" + paulHere->nameWithBirthAndDeathYears() + "\"");
    EXPECT_EQ(c->linkedInstead(), QStringList{line});
    EXPECT_TRUE(c->reportText().contains(line));
}

// A partner an import made up stays one in its copy, whether the other database marks it or, imported by an earlier
// version, knows it by the name it was given; its partner, named by the file, stays a person like any other.
TEST_F(PersonCopierTest, OneWayACopiedMadeUpPartnerIsMadeUpHereToo)
{
    // Set before any copy, so that in both rounds the open database counts as one whose made-up
    // partners have been marked already.
    open->setMetadataValue(QString::fromLatin1(MadeUpPartner::kRepairFlag), true);
    for (const bool marked : { false, true }) {
        SCOPED_TRACE(marked ? "marked there" : "imported there by an earlier version");
        other = newDatabase(marked ? "Marked.RezUdu" : "Old.RezUdu");
        FTPerson* tom = person(other.get(), "Tom Brown", "M", "1870");
        // In the round without marks this name, built from the husband's, is the one sign that the
        // wife was made up. She also has no birth year.
        FTPerson* wife = person(other.get(), "Wife of Tom Brown", "F");
        // This round gives the partner her mark and sets the database's flag as well. The other
        // round has neither, as the two belong together.
        if (marked) {
            MadeUpPartner::make(wife, MadeUpPartner::Role::Wife, tom, "F1");
            other->setMetadataValue(QString::fromLatin1(MadeUpPartner::kRepairFlag), true);
        }
        marry(tom, wife);
        FTPerson* kim = person(other.get(), "Kim Brown", "F", "1895");
        parentOf(tom, kim);
        parentOf(wife, kim);
        auto c = copier(kim, owner, kSpouse);
        c->setIncludeAncestors(true);
        ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
        const FTPerson* wifeHere = named(open.get(), "Wife of Tom Brown");
        ASSERT_TRUE(wifeHere);
        EXPECT_TRUE(MadeUpPartner::recognise(wifeHere));
        EXPECT_FALSE(MadeUpPartner::recognise(named(open.get(), "Tom Brown")));
        // Takes the whole first copy away. Otherwise the second round would find Tom and his wife
        // of the first round, and the checks by name could look at the wrong records.
        open->undoManager()->undo();
    }
}

TEST_F(PersonCopierTest, DescendantsComeWithTheirSpousesButACoupleWithOnePartnerIsSkipped)
{
    FTPerson* kid = person(other.get(), "Kit Kid", "M", "1925");
    FTPerson* wife = person(other.get(), "Wyn Wife", "F", "1927");
    marry(kid, wife, "1950");
    FTPerson* grandchild = person(other.get(), "Gus Grand", "M", "1952");
    parentOf(kid, grandchild);
    parentOf(wife, grandchild);
    // A couple record with Gus as its one partner. There is no second person to link, so copying
    // it would leave a marriage to nobody.
    FTSpouseRel* alone = FTSpouseRel::initInMoc(other.get());
    alone->addPartnersObject(grandchild);

    {
        auto c = copier(kid, owner, kChild);
        ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
        // The owner and Kit. The undo that follows is needed so that Kit is not met as his own
        // namesake in the second copy.
        EXPECT_EQ(count(open.get(), "Person"), 2); // without the option only the person
        open->undoManager()->undo();
    }
    auto c = copier(kid, owner, kChild);
    // For a child's box the same switch takes the descendants and their spouses along, while for a
    // spouse's box it takes ancestors.
    c->setIncludeAncestors(true);
    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
    EXPECT_EQ(c->numPeopleCopied(), 3);
    FTPerson* gus = named(open.get(), "Gus Grand");
    ASSERT_TRUE(gus);
    EXPECT_THAT(namesOf(gus->parentsOfType(1)), ElementsAre("Kit Kid", "Wyn Wife"));
    EXPECT_TRUE(gus->spouseRelsArray().isEmpty());
    // The one couple is Kit and Wyn. The record with Gus alone has no counterpart here.
    EXPECT_EQ(count(open.get(), "SpouseRel"), 1);
}

// A descendant the user says is here already is not copied, and the copy goes no further past them: their spouse
// and the children selected under them stay behind, and the report (which the window shows) names each of them
// with the reason. A child not selected is not named.
TEST_F(PersonCopierTest, DontCopyNamesWhatIsLeftBehind)
{
    FTPerson* kid = person(other.get(), "Kit Kid", "M", "1925");
    FTPerson* dora = person(other.get(), "Dora Kid", "F", "1950");
    parentOf(kid, dora);
    FTPerson* earl = person(other.get(), "Earl Ess", "M", "1948");
    marry(dora, earl);
    for (const char* name : { "Fay Ess", "Gil Ess" }) {
        FTPerson* child = person(other.get(), name, "F", "1975");
        parentOf(dora, child);
        parentOf(earl, child);
    }
    // One year from the Dora of the other database, so the copy stops to ask about her.
    person(open.get(), "Dora Kid", "F", "1951"); // she is here
    auto c = copier(kid, owner, kChild);
    c->setIncludeAncestors(true);
    // Gil's row is deselected while her sister Fay's stays selected. This separates someone the
    // user left out from someone the answer about Dora leaves out.
    for (Hierarchy* row : c->outline().rows())
        if (row->person()->name() == "Gil Ess")
            c->outline().setSelected(row, false);
    prompts.clear();
    prompts.answer(1); // Dora: "Don't Copy"
    ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
    EXPECT_EQ(prompts.records.first().text, "This database has a person of the same name.");
    // Kit alone is copied. Dora is the person already here, and Earl and Fay could be reached only
    // through her.
    EXPECT_EQ(c->numPeopleCopied(), 1);
    const QString dorasName = "\"" + dora->nameWithBirthAndDeathYears() + "\"";
    // Each line names the person left behind first and then Dora as the reason, with her spouse
    // before her child.
    EXPECT_THAT(c->leftOut(),
        ElementsAre(L("CopyLeftOut").arg("\"" + earl->nameWithBirthAndDeathYears() + "\"", dorasName),
            L("CopyLeftOut").arg("\"Fay Ess (1975 - )\"", dorasName)));
    for (const QString& line : c->leftOut())
        EXPECT_TRUE(c->reportText().contains(line)) << line.toStdString();
    EXPECT_FALSE(c->reportText().contains("Gil Ess"));
    EXPECT_EQ(named(open.get(), "Fay Ess"), nullptr);
}

TEST_F(PersonCopierTest, EveryCitationArrivesAndCitesTheSourceThatHoldsTheSameInEveryField)
{
    // Here: a blank source, a source with the title only, and one the same as "Census" there.
    FTSource::initInMoc(open.get());
    // Shares its title with the register of the other database but lacks the author, so it must
    // not be taken for the same source.
    FTSource* titleOnly = FTSource::initInMoc(open.get());
    titleOnly->setTitle("Parish register");
    FTSource* census = FTSource::initInMoc(open.get());
    census->setTitle("Census");
    census->setAuthor("Registrar");

    FTMoc* m = other.get();
    // The name ends in an underscore because register is a reserved word in C++.
    FTSource* register_ = FTSource::initInMoc(m);
    register_->setTitle("Parish register");
    register_->setAuthor("Vicar");
    FTSource* censusThere = FTSource::initInMoc(m);
    censusThere->setTitle("Census");
    censusThere->setAuthor("Registrar");
    FTPerson* kid = person(m, "Kit Kid", "M", "1925", "Leeds");
    FTPerson* wife = person(m, "Wyn Wife", "F", "1927");
    FTSpouseRel* wedding = marry(kid, wife, "1950");
    FTEvent* job = event(kid, "OCCU", "1945");
    FTPicture* photo = picture(kid, "kit.jpg");
    // The two sources are spread over the person, the birth, another event, a picture, a marriage
    // and the spouse, so each kind of record that can carry a citation is checked. The page
    // reference shows that the citation itself is copied and not just its source.
    FTSourceRel::initInMoc(m, register_, kid, {})->setReference("folio 3");
    FTSourceRel::initInMoc(m, censusThere, kid->birth(), {});
    FTSourceRel::initInMoc(m, register_, job, {});
    FTSourceRel::initInMoc(m, censusThere, photo, {});
    FTSourceRel::initInMoc(m, register_, wedding->marriage(), {});
    FTSourceRel::initInMoc(m, register_, wife, {});

    auto c = copier(kid, owner, kChild);
    c->setIncludeAncestors(true);
    const int sourcesBefore = count(open.get(), "Source");
    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
    // One new source for the register and the source of the copy; the census is the one here.
    EXPECT_EQ(count(open.get(), "Source"), sourcesBefore + 2);
    // Two sources here now have the title "Parish register", so the author is needed to find the
    // new one.
    FTSource* registerHere = open->fetchFirst<FTSource>(
        [](const FTSource* s) { return s->title() == "Parish register" && s->author() == "Vicar"; });
    ASSERT_TRUE(registerHere);
    FTSource* merge = c->mergeSource();
    ASSERT_TRUE(merge);
    const QString reg = QString("Parish register #%1").arg(registerHere->numericId());
    const QString cen = QString("Census #%1").arg(census->numericId());
    const QString cp = QString("%1 #%2").arg(merge->title()).arg(merge->numericId());
    // sourceTitles sorts its result, so the expected pairs are sorted in the same way before they
    // are compared.
    auto with = [](QStringList l) {
        l.sort();
        return l;
    };
    FTPerson* kidHere = named(open.get(), "Kit Kid");
    FTPerson* wifeHere = named(open.get(), "Wyn Wife");
    // Each copied record cites its own source from the other database and the source of the copy.
    // The census is expected under the id it had here before, which proves that it was used again
    // and not copied.
    EXPECT_EQ(sourceTitles(kidHere), with({reg, cp}));
    EXPECT_EQ(sourceTitles(kidHere->birth()), with({cen, cp}));
    ASSERT_EQ(kidHere->otherEvents().size(), 1);
    EXPECT_EQ(sourceTitles(kidHere->otherEvents().first()), with({reg, cp}));
    ASSERT_EQ(kidHere->pictures().size(), 1);
    EXPECT_EQ(kidHere->pictures().first()->filename(), photo->filename());
    EXPECT_EQ(sourceTitles(kidHere->pictures().first()), with({cen, cp}));
    EXPECT_EQ(sourceTitles(wifeHere), with({reg, cp}));
    EXPECT_EQ(sourceTitles(kidHere->spouseRelsArray().first()->marriage()), with({reg, cp}));
    const FTSourceRel* own = nullptr;
    for (FTSourceRel* r : kidHere->sourceRels())
        if (r->source() == registerHere)
            own = r;
    ASSERT_TRUE(own);
    EXPECT_EQ(own->reference(), "folio 3");
    EXPECT_EQ(merge->type(), L("DBMerge"));
    EXPECT_EQ(merge->title(), "Copied from Other on 05-Mar-24 at 14:07");
    EXPECT_EQ(merge->abbreviatedTitle(), "Copy from Other on 05-Mar-24 at 14:07");
    EXPECT_EQ(merge->date(), "05-Mar-24 at 14:07");
    // The location keeps the full path of the other database's file, while the titles carry only
    // its short name.
    EXPECT_EQ(merge->location(), "Database = " + other->databaseURL());
}

TEST_F(PersonCopierTest, OneUndoTakesTheWholeCopyAwayAndTheOtherDatabaseIsOnlyRead)
{
    FTSource* mine = FTSource::initInMoc(open.get());
    open->setActiveSource(mine);
    // Saved first, so that changes made by the save itself are already in the state that undo has
    // to restore.
    open->saveMoc();
    FTPerson* kid = person(other.get(), "Kit Kid", "M", "1925");
    FTPerson* wife = person(other.get(), "Wyn Wife", "F", "1927");
    marry(kid, wife, "1950");
    story(kid, "<p>Told</p>");
    // Saved as well, so that unsaved changes found in it after the copy would have to come from
    // the copy.
    other->saveMoc();
    // The counts are a quick check with a readable message. The full list taken next also finds a
    // value that changed in a record that stayed.
    const QString before = QString("%1 %2 %3").arg(count(open.get(), "Person")).arg(count(open.get(), "Source"))
                               .arg(count(open.get(), "SourceRel"));
    const QStringList everythingBefore = everything(open.get());

    auto c = copier(kid, owner, kChild);
    c->setIncludeAncestors(true);
    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);
    EXPECT_FALSE(other->hasChanges());
    EXPECT_EQ(open->activeSource(), mine);
    ASSERT_TRUE(named(open.get(), "Kit Kid")->story());
    EXPECT_EQ(named(open.get(), "Kit Kid")->story()->attributedString(), "<p>Told</p>");
    EXPECT_EQ(open->undoManager()->undoActionName(), L("MergeFromDB"));

    const QStringList everythingCopied = everything(open.get());

    open->undoManager()->undo();
    EXPECT_EQ(QString("%1 %2 %3").arg(count(open.get(), "Person")).arg(count(open.get(), "Source"))
                  .arg(count(open.get(), "SourceRel")),
              before);
    EXPECT_TRUE(owner->childRels().isEmpty());
    EXPECT_EQ(everything(open.get()), everythingBefore);
    // The records the copy made keep no record of their values in the undo step: redo puts them back whole.
    open->undoManager()->redo();
    // The keys are part of this list, so redo has to restore the same records under the same keys,
    // with all their links.
    EXPECT_EQ(everything(open.get()), everythingCopied);
    // The harder order: the copy is saved, undone, and its removal saved too, so the file no
    // longer holds any of its records. Redo must still bring them all back from the undo history.
    ASSERT_TRUE(open->saveMoc());
    open->undoManager()->undo();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(everything(open.get()), everythingBefore);
    open->undoManager()->redo();
    EXPECT_EQ(everything(open.get()), everythingCopied) << "after the undone copy was saved away";
}

TEST_F(PersonCopierTest, AFailedBackupAsksWhetherToCopyAllTheSame)
{
    FTPerson* kid = person(other.get(), "Kit Kid", "M", "1925");
    RecordingPanel panel; // cancelled
    // The answer that stops the copy comes first. It leaves no Kit behind, so the second round
    // asks about the backup and not about a namesake.
    for (int answer : {1, 0}) {
        auto c = copier(kid, owner, kChild);
        c->backupBeforeCopy = true;
        c->setBackupPanel(&panel);
        prompts.clear();
        prompts.answer(answer);
        EXPECT_EQ(c->copy(), answer == 1 ? PersonCopier::Result::NotCopied : PersonCopier::Result::Copied);
        // The question about the backup must be the first alert, before anything is copied.
        EXPECT_EQ(messages().value(0), "No backup was made. Copy Kit Kid?");
    }
    EXPECT_EQ(panel.runs, 2);
}

TEST_F(PersonCopierTest, TheReportListsTheCopyAndIsKeptAsTheNotesOfItsSource)
{
    FTPerson* ann = person(open.get(), "Ann Owner", "F", "1902");
    marry(owner, ann, "1922");
    FTPerson* kid = person(other.get(), "Kit Kid", "M", "1925");
    FTPerson* wife = person(other.get(), "Wyn Wife", "F", "1927");
    marry(kid, wife, "1950");
    for (const char* name : {"Gus Grand", "Amy Grand"}) {
        // The first letter selects sex and birth year: Gus is a man born in 1952 and Amy a woman
        // born in 1955.
        FTPerson* g = person(other.get(), name, name[0] == 'G' ? "M" : "F", name[0] == 'G' ? "1952" : "1955");
        parentOf(kid, g);
        parentOf(wife, g);
    }
    // As a user's database is: saved before, its one-time repairs done (the first save runs them, on the copy too).
    ASSERT_TRUE(open->saveMoc());
    auto c = copier(kid, owner, kChild);
    c->setIncludeAncestors(true);
    ASSERT_EQ(copy(*c), PersonCopier::Result::Copied);

    QFile file(c->reportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Compared byte by byte with the stored report. The names, years and order of the records
    // above, and the fixed clock, all enter into it, so a change to any of them needs a new golden
    // file.
    TestSupport::expectGolden(bytes, "merge/copy-person-report.txt");
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The mark at the start of a UTF-8 file takes three bytes and is not part of the text.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // The file has one line at the top that the notes do not have. The rest must be the same text,
    // apart from blank space at the ends.
    EXPECT_EQ(c->mergeSource()->notes(), text.mid(text.indexOf('\n') + 1).trimmed());
    EXPECT_EQ(c->reportText(), c->mergeSource()->notes());
}

// Calvin is copied as the owner's son with his descendants into a database that holds his wife and his elder son
// already. Grace is asked about as a descendant is; both said to be here are linked in the copies' places.
class CopyFindsExisting : public PersonCopierTest {
protected:
    void SetUp() override
    {
        PersonCopierTest::SetUp();
        // Grace and John have the same names and birth years here as in the other database, so
        // both are sure to be asked about. Calvin and his younger son have no namesake here.
        graceHere = person(open.get(), "Grace Anna Goodhue", "F", "1924");
        johnHere = person(open.get(), "John Coolidge", "M", "1950");
        FTMoc* m = other.get();
        calvin = person(m, "Calvin Coolidge", "M", "1922");
        grace = person(m, "Grace Anna Goodhue", "F", "1924");
        marry(calvin, grace, "1948", "Northampton");
        john = person(m, "John Coolidge", "M", "1950");
        junior = person(m, "Calvin Coolidge Jr", "M", "1952");
        for (FTPerson* child : {john, junior}) {
            parentOf(calvin, child);
            parentOf(grace, child);
        }
    }
    std::unique_ptr<PersonCopier> descendantsCopier()
    {
        auto c = copier(calvin, owner, kChild);
        c->setIncludeAncestors(true);
        return c;
    }
    FTPerson *graceHere, *johnHere, *calvin, *grace, *john, *junior;
};

TEST_F(CopyFindsExisting, ASpouseIsAskedAboutAndWhoIsHereAlreadyIsLinkedInTheCopysPlace)
{
    auto c = descendantsCopier();
    prompts.clear();
    // The answers are used in the order of the questions, and a spouse is asked about before the
    // children. Swapping the two calls would go unnoticed while both are 1, but not in the test
    // below, where they differ.
    prompts.answer(1); // Grace: "Don't Copy"
    prompts.answer(1); // John: "Don't Copy"
    ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
    QStringList asked;
    for (const auto& r : prompts.records)
        if (r.buttons == QStringList({L("CopyConfirmYes"), L("CopyConfirmNo")}))
            asked << r.info.section('"', 1, 1);
    EXPECT_EQ(asked, QStringList({grace->nameWithBirthAndDeathYears(), john->nameWithBirthAndDeathYears()}));

    EXPECT_EQ(open->count<FTPerson>([](const FTPerson* p) { return p->name() == "Grace Anna Goodhue"; }), 1);
    EXPECT_EQ(open->count<FTPerson>([](const FTPerson* p) { return p->name() == "John Coolidge"; }), 1);
    FTPerson* calvinHere = named(open.get(), "Calvin Coolidge");
    FTPerson* juniorHere = named(open.get(), "Calvin Coolidge Jr");
    ASSERT_TRUE(calvinHere && juniorHere);
    // Compared by pointer and not by name, since a copied Grace would have the same name.
    EXPECT_EQ(calvinHere->spouses(), QList<FTPerson*>{graceHere});
    EXPECT_EQ(johnHere->naturalFather(), calvinHere);
    // Both John and his mother here are people who were not copied, and the link between them is
    // made all the same.
    EXPECT_EQ(johnHere->naturalMother(), graceHere);
    EXPECT_EQ(juniorHere->naturalFather(), calvinHere);
    EXPECT_EQ(juniorHere->naturalMother(), graceHere) << "the other parent here, not a copy";
    // Calvin and his younger son. The people linked in place of copies do not count as copied.
    EXPECT_EQ(c->numPeopleCopied(), 2);
    ASSERT_EQ(c->linkedInstead().size(), 2);
    for (const QString& line : c->linkedInstead())
        EXPECT_TRUE(c->reportText().contains(line));
    EXPECT_TRUE(c->linkedInstead()[0].startsWith("\"" + grace->nameWithBirthAndDeathYears() + "\""));
}

// A namesake among several is not guessed at: none is linked, and the report says why.
TEST_F(CopyFindsExisting, AmongSeveralNamesakesNoneIsLinked)
{
    // Five years from the John of the other database, and the John of 1950 matches exactly, so two
    // people qualify. The closer one is not preferred.
    person(open.get(), "John Coolidge", "M", "1955");
    auto c = descendantsCopier();
    prompts.clear();
    prompts.answer(0); // Grace: copy her
    prompts.answer(1); // John: "Don't Copy"
    ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
    EXPECT_TRUE(johnHere->parentRels().isEmpty());
    // The line gives the number of namesakes, 2, as the reason why no link was made.
    EXPECT_EQ(c->linkedInstead(),
        QStringList{L("CopyNotLinked").arg("\"" + john->nameWithBirthAndDeathYears() + "\"").arg(2)});
    // The Grace who was here and the copy, because the first answer was to copy her.
    EXPECT_EQ(open->count<FTPerson>([](const FTPerson* p) { return p->name() == "Grace Anna Goodhue"; }), 2);
}

// Nothing of a copy reaches the file while its questions wait; the copy is saved once, whole, with its report.
TEST_F(CopyFindsExisting, NothingIsSavedBeforeTheLastQuestionAndTheCopyIsSavedWhole)
{
    struct WatchingPrompts : ScriptedPrompts {
        QString path;
        QStringList expected;
        int questions = 0;
        int unchanged = 0;
        // Reads the file itself at each question, not the open database in memory, because only
        // the file shows whether something was written too early. The question is then passed on
        // to be answered as scripted.
        int choose(const QString& text, const QString& info, const QStringList& buttons) override
        {
            ++questions;
            if (databaseContents(path) == expected)
                ++unchanged;
            return ScriptedPrompts::choose(text, info, buttons);
        }
    } watching;
    ASSERT_TRUE(open->saveMoc());
    watching.path = open->databaseURL();
    // Read after the save, so this is exactly what the file must still hold at each question.
    watching.expected = databaseContents(watching.path);
    watching.answer(1);
    watching.answer(1);
    auto c = descendantsCopier();
    const PersonCopier::Result result = [&] {
        PromptsInPlace inPlace(watching);
        return c->copy();
    }();
    ASSERT_EQ(result, PersonCopier::Result::Copied);
    EXPECT_EQ(watching.questions, 2);
    // Comparing with the number of questions, rather than with 2, keeps this check right even if
    // the number of questions changes.
    EXPECT_EQ(watching.unchanged, watching.questions) << "the file was written while a question waited";
    EXPECT_FALSE(open->hasChanges()) << "the copy, its source and the report in its notes are all in the file";
    const QStringList after = databaseContents(watching.path);
    // One row holds the younger son, so the save wrote the copy and did not write it twice.
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                  [](const QString& row) { return row.contains("=Calvin Coolidge Jr "); }),
        1);
}

// A copy cancelled at its question, or refused, leaves the file byte for byte as it was.
TEST_F(CopyFindsExisting, ACancelledCopyLeavesTheFileAsItWas)
{
    ASSERT_TRUE(open->saveMoc());
    const QString path = open->databaseURL();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept, so even a rewrite of the file with equal contents in another layout
    // would be noticed.
    const QByteArray bytes = file.readAll();
    file.close();
    FTPerson* late = person(other.get(), "Late Child", "M", "1948"); // the owner would be 48: asked, and cancelled
    auto c = copier(late, owner, kChild);
    prompts.clear();
    prompts.answer(1); // "Cancel"
    EXPECT_EQ(c->copy(), PersonCopier::Result::Refused);
    // Saving after the refusal is the real test: if the cancelled copy had left any change in
    // memory, this would write it to the file.
    ASSERT_TRUE(open->saveMoc());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// Undo of a copy leaves the file as it was before, the stored lists of places and recent sources included; only
// the counters of keys stay where the copy left them.
TEST_F(CopyFindsExisting, UndoLeavesTheFileAsItWasCachedListsIncluded)
{
    FTSource* mine = FTSource::initInMoc(open.get());
    mine->setTitle("Parish register");
    FTSourceRel::initInMoc(open.get(), mine, owner, "Name")->setReference("f. 2");
    // Both results are dropped. The calls are made so that the two lists exist and are saved with
    // the database before the copy.
    open->recentSources();
    open->places();
    ASSERT_TRUE(open->saveMoc());
    // Leaves the undo history empty, so the single undo below can take back only the copy.
    open->undoManager()->removeAllActions();
    const QString path = open->databaseURL();
    const QStringList before = databaseContents(path, false);
    auto c = descendantsCopier();
    prompts.clear();
    // Both questions are answered with the first button, so Grace and John are copied as well and
    // undo has more to remove.
    prompts.answer(0);
    prompts.answer(0);
    ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
    // Northampton is where Calvin and Grace married, and no record here had it before. Its
    // presence now proves that the list did follow the copy, so its absence after undo means
    // something.
    EXPECT_TRUE(open->places().contains("Northampton"));
    open->undoManager()->undo();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(databaseContents(path, false), before);
    EXPECT_EQ(open->recentSources(), QList<FTSource*>{mine});
    EXPECT_FALSE(open->places().contains("Northampton"));
}

// "Don't Copy" for the person being copied: the person here goes into the box in the copy's place, and the
// relatives taken along are copied around them, as the guide says. The window and the report say so.
TEST_F(PersonCopierTest, DontCopyForThePersonCopiedLinksThePersonHereIntoTheBox)
{
    FTPerson* ann = person(open.get(), "Ann Owner", "F", "1902");
    marry(owner, ann, "1922");
    // Has the same name and birth year as the person to be copied. He is linked to nobody yet, so
    // each link found on him later was made by the copy.
    FTPerson* kitHere = person(open.get(), "Kit Kid", "M", "1925");
    FTPerson* kit = person(other.get(), "Kit Kid", "M", "1925");
    FTPerson* wyn = person(other.get(), "Wyn Wife", "F", "1927");
    marry(kit, wyn, "1950");
    FTPerson* gus = person(other.get(), "Gus Grand", "M", "1952");
    parentOf(kit, gus);
    parentOf(wyn, gus);

    auto c = copier(kit, owner, kChild);
    c->setIncludeAncestors(true); // with his descendants
    prompts.clear();
    prompts.answer(1); // Kit: "Don't Copy"
    ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
    EXPECT_EQ(prompts.records.first().buttons, QStringList({ L("CopyConfirmYes"), L("CopyConfirmNo") }));
    EXPECT_EQ(open->count<FTPerson>([](const FTPerson* p) { return p->name() == "Kit Kid"; }), 1);
    // He gets the links a copy would have had, including the one to the owner's wife as his other
    // natural parent.
    EXPECT_THAT(namesOf(kitHere->parentsOfType(1)), ::testing::UnorderedElementsAre("Owen Owner", "Ann Owner"));
    EXPECT_THAT(namesOf(kitHere->spouses()), ElementsAre("Wyn Wife"));
    EXPECT_THAT(namesOf(kitHere->childrenOfType(1)), ElementsAre("Gus Grand"));
    // The list holds the people created and not the one linked, so Kit is missing from it.
    EXPECT_THAT(namesOf(c->peopleAdded()), ElementsAre("Wyn Wife", "Gus Grand"));
    const QString line = L("CopyLinkedExisting").arg("\"" + kit->nameWithBirthAndDeathYears() + "\"",
                                                     "\"" + kitHere->nameWithBirthAndDeathYears() + "\"");
    EXPECT_EQ(c->linkedInstead(), QStringList { line });
    EXPECT_TRUE(c->reportText().contains(line));
    // The count says what was linked too.
    EXPECT_EQ(prompts.records.last().info, line);
    EXPECT_FALSE(open->hasChanges());

    // One undo takes the links back with the copies.
    open->undoManager()->undo();
    // Kit himself must remain after the undo, since he was here before; only his links go.
    EXPECT_TRUE(kitHere->parentRels().isEmpty());
    EXPECT_TRUE(kitHere->spouseRelsArray().isEmpty());
}

// The other boxes take the person here too; a person who stands in the box already, or one of several namesakes,
// changes nothing and says why; a person here is never given a second natural father.
TEST_F(PersonCopierTest, DontCopyForThePersonCopiedInEveryKindOfBox)
{
    // The blocks below share this database and build on one another. The link made in the first is
    // what the second finds already there, and the father linked in the third causes the refusal
    // in the last.
    FTPerson* annHere = person(open.get(), "Ann Lee", "F", "1902");
    FTPerson* ann = person(other.get(), "Ann Lee", "F", "1903");
    {
        auto c = copier(ann, owner, kSpouse);
        prompts.clear();
        prompts.answer(1);
        ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
        EXPECT_THAT(namesOf(owner->spouses()), ElementsAre("Ann Lee"));
        EXPECT_EQ(owner->spouses().first(), annHere);
        // No one was created, and still the result is Copied, because a link was made.
        EXPECT_TRUE(c->peopleAdded().isEmpty());
    }
    {
        // Ann is Owen's wife already: nothing to do, nothing changed.
        const QStringList before = everything(open.get());
        auto c = copier(ann, owner, kSpouse);
        prompts.clear();
        prompts.answer(1);
        // The result differs from a refusal: no rule was broken, there was just nothing to add.
        EXPECT_EQ(c->copy(), PersonCopier::Result::NotCopied);
        EXPECT_EQ(prompts.records.last().text,
            L("CopyNothingNew").arg("\"" + annHere->nameWithBirthAndDeathYears() + "\"", c->targetText()));
        EXPECT_EQ(everything(open.get()), before);
    }
    FTPerson* tom = person(open.get(), "Tom Lee", "M", "1930");
    FTPerson* pa = person(other.get(), "Pa Lee", "M", "1901");
    FTPerson* paHere = person(open.get(), "Pa Lee", "M", "1900");
    {
        auto c = copier(pa, tom, kParent, 1);
        prompts.clear();
        prompts.answer(1);
        ASSERT_EQ(c->copy(), PersonCopier::Result::Copied);
        // The Pa who was here is 30 when Tom is born, so his age raises no question and only the
        // one about the namesake is put.
        EXPECT_EQ(tom->naturalFather(), paHere);
    }
    {
        // A second Pa here: which one is meant cannot be told, and nothing is linked.
        person(open.get(), "Pa Lee", "M", "1904");
        FTPerson* sue = person(open.get(), "Sue Lee", "F", "1932");
        // Taken after the second Pa and Sue were added, so the comparison covers the copy and not
        // the preparation.
        const QStringList before = everything(open.get());
        auto c = copier(pa, sue, kParent, 1);
        prompts.clear();
        prompts.answer(1);
        EXPECT_EQ(c->copy(), PersonCopier::Result::NotCopied);
        // The Pa of the other database is born in 1901, one year from the first namesake and three
        // from the second, so both are counted.
        EXPECT_EQ(prompts.records.last().text, L("CopyNotLinked").arg("\"" + pa->nameWithBirthAndDeathYears() + "\"").arg(2));
        EXPECT_EQ(everything(open.get()), before);
    }
    {
        // Tom has a natural father: he does not become the natural son of Owen as well.
        FTPerson* tomThere = person(other.get(), "Tom Lee", "M", "1930");
        const QStringList before = everything(open.get());
        auto c = copier(tomThere, owner, kChild);
        prompts.clear();
        prompts.answer(1);
        // Owen is 30 when Tom is born, so age is no obstacle. The refusal comes from the father
        // Tom was given in the third block, and it applies to a person linked in place of a copy
        // just as it does to a copy.
        EXPECT_EQ(c->copy(), PersonCopier::Result::Refused);
        EXPECT_TRUE(messages().contains(QString("%1 %2").arg(L("OnlyOneNatural"), L("Father"))))
            << messages().join("\n").toStdString();
        EXPECT_EQ(tom->naturalFather(), paHere);
        EXPECT_EQ(everything(open.get()), before);
    }
}
