// A value a merge window takes from the other record takes the citations that support it, and nothing cited goes
// unless the question that lets it go named it by its source and page: a row per merge window and field group.
// Each merge is taken back whole by its Undo.

#include "MergeFixture.h"

#include "DatabaseContents.h"

#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "gedcom/ImportGedcomThread.h"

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

// Two people of one GEDCOM file: Victoria, the focal person, with nothing of her own, and her duplicate with each
// value of the merge windows' rows cited where the import puts its citation: under the NAME line (the person's
// own, topic "Name"), in the birth and in the death (whose citation stands for the cause under it too), in the
// events a TITL and an OCCU line make beside the title they give, and under the NOTE line. One page a value.
const char* const kCitedFile = R"(0 HEAD
1 SOUR Test
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Victoria /Hanover/
1 SEX F
0 @I2@ INDI
1 NAME Alexandrina Victoria /Hanover/
2 SOUR @S1@
3 PAGE p. 1
1 SEX F
1 BIRT
2 DATE 24 MAY 1819
2 PLAC Kensington Palace
2 SOUR @S1@
3 PAGE p. 2
1 DEAT
2 DATE 22 JAN 1901
2 PLAC Osborne House
2 CAUS Stroke
2 SOUR @S1@
3 PAGE p. 3
1 TITL Queen
2 SOUR @S1@
3 PAGE p. 4
1 OCCU Empress
2 SOUR @S1@
3 PAGE p. 6
1 NOTE Reigned 63 years
2 SOUR @S1@
3 PAGE p. 5
0 @S1@ SOUR
1 TITL Royal register
0 TRLR
)";

// The pages of the register the citations that support the group of `tag` cite.
QStringList citedPages(const FTPerson* p, int tag)
{
    QStringList pages;
    for (const FTSourceRel* c : SupportingCitations::of(p, tag))
        if (!c->isDeleted() && c->source() && c->source()->title() == kRegister)
            pages << c->reference();
    pages.sort();
    return pages;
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

    // Takes the group of `tag` from `giver` into `focal`, the focal person of `open`, in the merge of `window`, and
    // checks that the citations of the register at `pages` support it then, in the open database and naming her.
    // Merge Two People then deletes the duplicate: they stay, and its question says she has them. Undo All takes
    // everything back: the database, saved before, is as it was.
    void takeAndUndo(Window window, FTPerson* giver, FTPerson* focal, int tag, const QStringList& pages)
    {
        ASSERT_TRUE(open->saveMoc());
        const QStringList before = databaseContents(open->databaseURL(), false);
        prompts.clear();
        // The values taken: each field of the group that the giver holds.
        QList<std::pair<const char*, QString>> values;
        for (const PersonFieldsMerge::Field& f : PersonFieldsMerge::fieldsOf(tag))
            if (!PersonFieldsMerge::text(giver, f.keyPath).isEmpty())
                values << std::pair(f.keyPath, PersonFieldsMerge::text(giver, f.keyPath));
        ASSERT_FALSE(values.isEmpty());
        const auto taken = [&] {
            for (const auto& [keyPath, value] : values)
                EXPECT_EQ(PersonFieldsMerge::text(focal, keyPath), value) << keyPath;
            EXPECT_EQ(citedPages(focal, tag), pages);
            for (const FTSourceRel* c : SupportingCitations::of(focal, tag)) {
                EXPECT_EQ(c->source()->moc(), open.get());
                EXPECT_EQ(c->person(), focal) << "an event's citation names the event's person too";
            }
        };
        if (window == Window::TwoPeople) {
            TwoPeopleMerge merge(open.get(), { giver });
            merge.setMergeFromPerson(giver);
            EXPECT_TRUE(merge.mergeField(tag, nullptr, nullptr));
            taken();
            QStringList keptLines;
            for (const FTSourceRel* c : SupportingCitations::of(giver, tag))
                keptLines << L("MergeHoldsCitationKept")
                                 .arg(SupportingCitations::named(c), SupportingCitations::supportedItem(c));
            ASSERT_TRUE(merge.deleteMergedPerson());
            taken();
            for (const QString& line : keptLines)
                EXPECT_THAT(infoOfLastQuestion().toStdString(), ::testing::HasSubstr(line.toStdString()));
            EXPECT_TRUE(merge.undoAll());
        } else {
            OtherDatabaseMerge merge(giver, focal);
            EXPECT_TRUE(merge.mergeField(tag, nullptr, nullptr));
            taken();
            // Replaced again: nothing more comes.
            if (tag != MergeTag::NotesAppended) {
                EXPECT_FALSE(merge.mergeField(tag, nullptr, nullptr));
                taken();
            }
            EXPECT_TRUE(merge.undoAll(nullptr));
        }
        // The merge ends with the window, and saves what is left: nothing.
        EXPECT_EQ(databaseContents(open->databaseURL(), false), before) << "one Undo takes the merge back whole";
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
        takeAndUndo(row.window, giver, focal, row.tag,
            row.held ? QStringList { "another page", kPage } : QStringList { kPage });
        open.reset();
    }
}

// The same with every value as the GEDCOM import keeps it: wherever the import put a value's citation (a title's in
// the title event beside the person's title, a cause of death's in the death), taking the value takes it.
TEST_F(MergeKeepsEveryCitation, EveryValueImportedWithItsCitationBringsIt)
{
    TestSupport::writeFile(pathFor("cited.ged"), kCitedFile);
    ImportGedcomThread::Request request;
    request.gedcomFilename = pathFor("cited.ged");
    request.databaseFilename = pathFor("Imported.RezUdu");
    ImportGedcomListener quiet;
    const ImportGedcomOutcome imported = ImportGedcomThread(request, &quiet).loadGedFileThread();
    ASSERT_TRUE(imported.succeeded) << imported.message.toStdString();
    const auto named = [](FTMoc* moc, const QString& name) {
        return moc->fetchFirst<FTPerson>([&name](const FTPerson* p) { return p->name() == name; });
    };

    struct Row {
        int tag;
        QStringList pages; // of the citations that come along
        const char* what;
    };
    const Row rows[] = {
        { MergeTag::Name, { "p. 1" }, "name" },
        { MergeTag::Birth, { "p. 2" }, "birth" },
        { MergeTag::Death, { "p. 3" }, "death" },
        { MergeTag::Title, { "p. 4", "p. 6" }, "title" },
        { MergeTag::CauseOfDeath, { "p. 3" }, "cause of death" },
        { MergeTag::NotesReplaced, { "p. 5" }, "notes replaced" },
        { MergeTag::NotesAppended, { "p. 5" }, "notes appended" },
    };
    int copies = 0;
    for (const Window window : { Window::TwoPeople, Window::OtherDatabase }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(QString("%1, %2")
                             .arg(window == Window::TwoPeople ? "Merge Two People" : "another database", row.what)
                             .toStdString());
            const QString copy = pathFor(QString("Family-%1.RezUdu").arg(++copies));
            ASSERT_TRUE(QFile::copy(imported.databaseFilename, copy));
            open = reopen(copy);
            ASSERT_TRUE(open);
            FTPerson* focal = named(open.get(), "Victoria Hanover");
            ASSERT_NE(focal, nullptr);
            open->setFocalPerson(focal);
            std::unique_ptr<FTMoc> theirs;
            FTPerson* giver = nullptr;
            if (window == Window::TwoPeople) {
                giver = named(open.get(), "Alexandrina Victoria Hanover");
            } else {
                theirs = FTMoc::initForReadingStoreURL(imported.databaseFilename);
                ASSERT_TRUE(theirs);
                giver = named(theirs.get(), "Alexandrina Victoria Hanover");
            }
            ASSERT_NE(giver, nullptr);
            ASSERT_EQ(citedPages(giver, row.tag), row.pages) << "as the import keeps them";
            ASSERT_TRUE(citedPages(focal, row.tag).isEmpty());
            takeAndUndo(window, giver, focal, row.tag, row.pages);
            open.reset();
        }
    }
}

// A Replace asks before it gives a field another value, and its question names everything the answer changes: each
// field replaced or added, with its values; the citations of what is replaced (those of the record that then cites
// the new values, and those of another record, which keeps its own value); and those that come along.
TEST_F(MergeKeepsEveryCitation, TheReplaceQuestionNamesEverythingItsAnswerChanges)
{
    for (const Window window : { Window::TwoPeople, Window::OtherDatabase }) {
        SCOPED_TRACE(window == Window::TwoPeople ? "Merge Two People" : "another database");
        FTPerson* focal = person(open.get(), "Victoria", "F");
        FTEvent::initInMoc(open.get(), FTEvent::DeathEvent, focal, {})->setDate("1900");
        // A title as the import keeps it: the person's, and a title event that holds its citation.
        focal->setTitle("Canon");
        FTEvent* canon = event(focal, "TITL", {});
        canon->setName("Canon");
        FTSourceRel* canonCited = FTSourceRel::initInMoc(open.get(), FTSource::initInMoc(open.get()), canon, "Canon");
        canonCited->source()->setTitle("Chapter acts");
        canonCited->setReference("f. 3");
        FTPerson* giver = person(window == Window::TwoPeople ? open.get() : other.get(), "Victoria", "F");
        giveCitedValue(giver, MergeTag::Death);
        giver->setTitle("Queen");
        FTSourceRel::initInMoc(giver->moc(), giver->death()->sourceRels().first()->source(), giver, L("Title"))
            ->setReference("p. 13");
        open->setFocalPerson(focal);
        const QString focalTold = BidiText::shownName(focal->nameWithBirthAndDeathYears());
        const auto ask = L(window == Window::TwoPeople ? "MergeReplaceAsk" : "MergeOtherReplaceAsk");
        const auto comes = [&](const QString& page) {
            return "\n\n" + L("MergeTakesCitations") + "\n  " + L("MergeCitationNamed").arg(kRegister, page);
        };
        const QStringList expected {
            ask.arg(L("MergeFieldDeathDate").toLower() + " " + L("ConjunctiveAnd") + " "
                    + L("MergeFieldDeathPlace").toLower(),
                focalTold)
                + "|"
                + L("MergeReplaceValue")
                      .arg(L("MergeFieldDeathDate"), "1900", PersonFieldsMerge::shownText(giver, "death.date"))
                + "\n" + L("MergeAddValue").arg(L("MergeFieldDeathPlace"), "Osborne House") + comes(kPage),
            ask.arg(L("MergeFieldTitle").toLower(), focalTold) + "|"
                + L("MergeReplaceValue").arg(L("MergeFieldTitle"), "Canon", "Queen") + "\n\n"
                + L("MergeReplacedCitedElsewhere") + "\n"
                + L("MergeHoldsCitationLine")
                      .arg(L("MergeCitationNamed").arg("Chapter acts", "f. 3"), canon->subtypeName())
                + comes("p. 13"),
        };
        prompts.clear();
        prompts.answer(1); // Cancel
        prompts.answer(1);
        std::unique_ptr<TwoPeopleMerge> two;
        std::unique_ptr<OtherDatabaseMerge> across;
        if (window == Window::TwoPeople) {
            two = std::make_unique<TwoPeopleMerge>(open.get(), QList<FTPerson*> { giver });
            two->setMergeFromPerson(giver);
        } else {
            across = std::make_unique<OtherDatabaseMerge>(giver, focal);
        }
        for (const int tag : { int(MergeTag::Death), int(MergeTag::Title) })
            EXPECT_FALSE(two ? two->mergeField(tag, nullptr, nullptr) : across->mergeField(tag, nullptr, nullptr));
        QStringList asked;
        for (const auto& r : prompts.records)
            asked << r.text + "|" + r.info;
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(focal->death()->date(), "1900");
        EXPECT_TRUE(focal->death()->place().isEmpty());
        EXPECT_EQ(focal->title(), "Canon");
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
