// A value a merge window takes from the other record takes the citations that support it, and nothing cited goes
// unless the question that lets it go named it by its source and page: a row per merge window and field group.
// Each merge is taken back whole by its Undo.

#include "MergeFixture.h"

#include "DatabaseContents.h"

#include "merge/MergeLists.h"
#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/SupportingCitations.h"
#include "merge/TwoPeopleMerge.h"

#include "model/BidiText.h"

#include <gmock/gmock.h>

namespace {
enum class Window { TwoPeople, OtherDatabase };

const QString kRegister = "Royal register";
const QString kPage = "p. 12";

// Gives `p` a value in the group of `tag` and cites it: the event for a birth or a death, the person with the
// field's topic for the others (the notes' topic as the import writes it).
void giveCitedValue(FTPerson* p, int tag)
{
    FTMoc* moc = p->moc();
    FTSource* source = FTSource::initInMoc(moc);
    source->setTitle(kRegister);
    FTManagedObject* holder = p;
    QString topic;
    switch (tag) {
    case MergeTag::Name:
        p->setName("Alexandrina Victoria");
        topic = L("Name");
        break;
    case MergeTag::Title:
        p->setTitle("Queen");
        topic = "Name, " + L("Title");
        break;
    case MergeTag::NotesAppended:
        p->setNotes("Born at Kensington");
        topic = "Note";
        break;
    case MergeTag::Birth:
    case MergeTag::Death: {
        FTEvent* e = FTEvent::initInMoc(moc, tag == MergeTag::Birth ? FTEvent::BirthEvent : FTEvent::DeathEvent, p, {});
        e->setDate(tag == MergeTag::Birth ? "25 May 1819" : "22 Jan 1901");
        e->setPlace(tag == MergeTag::Birth ? "Kensington Palace" : "Osborne House");
        holder = e;
        topic = "Birth";
        break;
    }
    }
    FTSourceRel::initInMoc(moc, source, holder, topic)->setReference(kPage);
}

// The citation of the register at that page `holder` holds, or null.
FTSourceRel* registerCitationOf(FTManagedObject* holder)
{
    for (FTSourceRel* c : SupportingCitations::heldBy(holder))
        if (!c->isDeleted() && c->source() && c->source()->title() == kRegister && c->reference() == kPage)
            return c;
    return nullptr;
}
}

class MergeKeepsEveryCitation : public MergeFixture {
protected:
    // The information text of the last question with those buttons.
    QString infoOfLastQuestion() const
    {
        for (qsizetype i = prompts.records.size(); i-- > 0;)
            if (prompts.records[i].buttons.size() > 1)
                return prompts.records[i].info;
        return {};
    }
};

TEST_F(MergeKeepsEveryCitation, TheValueTakenBringsItsCitationsAndUndoTakesThemBack)
{
    struct Row {
        const char* what;
        Window window;
        int tag;
        bool held; // the focal person holds the value already: Replace still takes the citation it lacks
    };
    const Row rows[] = {
        { "Merge Two People, birth", Window::TwoPeople, MergeTag::Birth, false },
        { "Merge Two People, birth held already", Window::TwoPeople, MergeTag::Birth, true },
        { "Merge Two People, death", Window::TwoPeople, MergeTag::Death, false },
        { "Merge Two People, name", Window::TwoPeople, MergeTag::Name, false },
        { "Merge Two People, title", Window::TwoPeople, MergeTag::Title, false },
        { "Merge Two People, notes appended", Window::TwoPeople, MergeTag::NotesAppended, false },
        { "another database, birth held already", Window::OtherDatabase, MergeTag::Birth, true },
        { "another database, name", Window::OtherDatabase, MergeTag::Name, false },
        { "another database, title", Window::OtherDatabase, MergeTag::Title, false },
        { "another database, notes appended", Window::OtherDatabase, MergeTag::NotesAppended, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        open = newDatabase(QString("Family-%1.RezUdu").arg(&row - rows));
        FTPerson* focal = person(open.get(), "Victoria", "F");
        if (row.held) {
            // The same value, cited at another page.
            giveCitedValue(focal, row.tag);
            focal->sourceRels().first()->setReference("another page");
        }
        open->setFocalPerson(focal);
        FTPerson* giver = nullptr;
        std::unique_ptr<FTMoc> theirs;
        if (row.window == Window::TwoPeople) {
            giver = person(open.get(), "Victoria", "F");
            giveCitedValue(giver, row.tag);
        } else {
            theirs = newDatabase(QString("Other-%1.RezUdu").arg(&row - rows));
            giveCitedValue(person(theirs.get(), "Victoria", "F"), row.tag);
            ASSERT_TRUE(theirs->saveMoc());
            const QString path = theirs->databaseURL();
            theirs = FTMoc::initForReadingStoreURL(path);
            ASSERT_TRUE(theirs);
            giver = theirs->fetchFirst<FTPerson>([](const FTPerson*) { return true; });
        }
        ASSERT_TRUE(open->saveMoc());
        const QStringList before = databaseContents(open->databaseURL(), false);
        prompts.clear();

        if (row.window == Window::TwoPeople) {
            TwoPeopleMerge merge(open.get(), { giver });
            merge.setMergeFromPerson(giver);
            EXPECT_TRUE(merge.mergeField(row.tag, nullptr, nullptr));
            FTSourceRel* taken = registerCitationOf(SupportingCitations::holderOf(focal, row.tag));
            ASSERT_NE(taken, nullptr);
            EXPECT_EQ(taken->person(), focal) << "an event's citation names the event's person too";
            // The duplicate goes; its citation's equal stays, and the question says so.
            ASSERT_TRUE(merge.deleteMergedPerson());
            EXPECT_FALSE(taken->isDeleted());
            EXPECT_THAT(infoOfLastQuestion().toStdString(),
                ::testing::HasSubstr(L("MergeHoldsCitationKept")
                                         .arg(SupportingCitations::named(taken), SupportingCitations::supportedItem(taken))
                                         .toStdString()));
            EXPECT_TRUE(merge.undoAll());
        } else {
            OtherDatabaseMerge merge(giver, focal);
            EXPECT_TRUE(merge.mergeField(row.tag, nullptr, nullptr));
            FTSourceRel* taken = registerCitationOf(SupportingCitations::holderOf(focal, row.tag));
            ASSERT_NE(taken, nullptr);
            EXPECT_EQ(taken->source()->moc(), open.get());
            EXPECT_EQ(taken->itemDescribed(), registerCitationOf(SupportingCitations::holderOf(giver, row.tag))->itemDescribed());
            EXPECT_TRUE(merge.undoAll(nullptr));
        }
        // The merge ends with the window, and saves what is left: nothing.
        EXPECT_EQ(databaseContents(open->databaseURL(), false), before);
        open.reset();
    }
}

// Nothing cited goes unnamed: the citation of a birth the focal person does not take is named by Delete Duplicate,
// and a Replace or an event merged over a cited value names the citations of the value replaced.
TEST_F(MergeKeepsEveryCitation, WhatIsCitedIsNamedBeforeItGoesOrIsReplaced)
{
    FTPerson* focal = person(open.get(), "Victoria", "F", "1820", "London");
    FTSourceRel* focalsBirth = FTSourceRel::initInMoc(open.get(), FTSource::initInMoc(open.get()), focal->birth(), "Birth");
    focalsBirth->source()->setTitle("Parish register");
    focalsBirth->setReference("p. 4");
    FTPerson* dup = person(open.get(), "Victoria", "F");
    giveCitedValue(dup, MergeTag::Birth);
    open->setFocalPerson(focal);
    ASSERT_TRUE(open->saveMoc());
    const QString named = L("MergeCitationNamed").arg("Parish register", "p. 4");

    {
        // Replace over the cited birth: the question names the citation, which stays.
        TwoPeopleMerge merge(open.get(), { dup });
        merge.setMergeFromPerson(dup);
        prompts.clear();
        prompts.answer(1); // Cancel
        EXPECT_FALSE(merge.mergeField(MergeTag::Birth, nullptr, nullptr));
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_THAT(prompts.records[0].info.toStdString(),
            ::testing::HasSubstr((L("MergeReplacedCited") + "\n  " + named).toStdString()));
        EXPECT_EQ(focal->birth()->date(), "1820");

        // Deleted without the birth taken: its citation is named, source and page, before it goes.
        prompts.clear();
        prompts.answer(1); // Cancel
        EXPECT_FALSE(merge.deleteMergedPerson());
        EXPECT_THAT(prompts.records.last().info.toStdString(),
            ::testing::HasSubstr(
                (L("MergeHoldsCitations").arg(1) + "\n"
                    + L("MergeHoldsCitationLine").arg(L("MergeCitationNamed").arg(kRegister, kPage), "Birth"))
                    .toStdString()));
        EXPECT_FALSE(dup->isDeleted());
    }

    // An event of another database merged over a cited event here: the question names its citations.
    FTPerson* ours = person(open.get(), "Albert", "M");
    FTEvent* residence = event(ours, "RESI", "1850", "Windsor");
    FTSourceRel::initInMoc(open.get(), focalsBirth->source(), residence, "Residence")->setReference("p. 4");
    FTPerson* their = person(other.get(), "Albert", "M");
    FTEvent* theirResidence = event(their, "RESI", "1851", "Balmoral");
    OtherDatabaseMerge merge(their, ours);
    prompts.clear();
    prompts.answer(1); // Ignore
    prompts.answer(1); // and no new event
    EXPECT_FALSE(merge.mergeSelectedEvent(theirResidence, nullptr));
    ASSERT_EQ(prompts.records.size(), 2) << "the question, then the offer of a new event";
    EXPECT_THAT(prompts.records[0].info.toStdString(),
        ::testing::HasSubstr((L("MergeReplacedCited") + "\n  " + named).toStdString()));
    EXPECT_EQ(residence->date(), "1850");
}
