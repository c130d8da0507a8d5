// A merge cites nothing the user did not cite. With an 1880 census as the active source, each button of both person
// merge windows that moves or replaces an event leaves the events it gives with exactly the citations they had, cites
// the census on nothing new and opens no citation sheet; Undo All gives the file back as it was, and a record made by
// hand afterwards cites the census as before. The copy of a person from another database cites its own source, never
// the user's.

#include "MergeFixture.h"

#include "DatabaseContents.h"

#include "merge/MergeLists.h"
#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonCopier.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/SupportingCitations.h"
#include "merge/TwoPeopleMerge.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {
const QString kCensus = "1880 census";
const QString kCensusPage = "ED 12, p. 3";

FTSource* sourceTitled(FTMoc* moc, const QString& title)
{
    if (FTSource* s = moc->fetchFirst<FTSource>([&](const FTSource* s) { return s->title() == title; }))
        return s;
    FTSource* s = FTSource::initInMoc(moc);
    s->setTitle(title);
    return s;
}

void cite(FTManagedObject* holder, const QString& title, const QString& page)
{
    FTMoc* moc = holder->moc();
    FTSourceRel::initInMoc(moc, sourceTitled(moc, title), holder, QString())->setReference(page);
}

// An event of `p` with its date and place, cited at `page` of `title`. Made before any source is active.
FTEvent* citedEvent(FTPerson* p, int type, const QString& tag, const QString& date, const QString& place,
    const QString& title, const QString& page)
{
    FTEvent* e = FTEvent::initInMoc(p->moc(), type, p, tag);
    e->setDate(date);
    e->setPlace(place);
    cite(e, title, page);
    return e;
}

// Each citation as "source, page", sorted.
QStringList named(const QList<FTSourceRel*>& citations)
{
    QStringList out;
    for (const FTSourceRel* c : citations)
        if (!c->isDeleted())
            out << QString("%1, %2").arg(c->source() ? c->source()->title() : "no source", c->reference());
    out.sort();
    return out;
}

// Every live citation of the source titled `title`, named.
QStringList citing(FTMoc* moc, const QString& title)
{
    return named(moc->fetch<FTSourceRel>(
        [&](const FTSourceRel* c) { return !c->isDeleted() && c->source() && c->source()->title() == title; }));
}

// The duplicate of Edward I, as the merge-from person holds him (here or in another database): a birth, a death, a
// residence and a marriage, each cited on a page of its own, and a citation of his own.
FTPerson* duplicate(FTMoc* moc)
{
    FTPerson* edward = FTPerson::initInMoc(moc, "Edward I", "M");
    citedEvent(edward, FTEvent::BirthEvent, {}, "17 Jun 1239", "Westminster", "Chronicle", "p. 9");
    citedEvent(edward, FTEvent::DeathEvent, {}, "7 Jul 1307", "Burgh by Sands", "Annals", "p. 7");
    citedEvent(edward, FTEvent::OtherPersonalEvent, "RESI", "1290", "Caernarfon", "Pipe rolls", "p. 2");
    FTSpouseRel* couple = edward->addSpouseRel(FTPerson::initInMoc(moc, "Eleanor of Castile", "F"));
    FTEvent* marriage = FTEvent::initInMoc(moc, FTEvent::MarriageEvent, couple, {});
    marriage->setDate("1 Nov 1254");
    cite(marriage, "Marriage roll", "m. 5");
    cite(edward, "Chronicle", "p. 1");
    return edward;
}

enum class Window { TwoPeople, OtherDatabase };
// What the keeper holds before: nothing but his name, or a birth, a death and a residence of his own, each cited.
enum class Keeper { Bare, Holding };
// The keeper's record the row looks at afterwards.
enum class Record { Birth, Death, Residence, Marriage, Himself };
}

class KeysAndOwnSteps : public MergeFixture {
protected:
    // A fresh open database: the keeper, the focal person, and (for Merge Two People) the duplicate beside him; an
    // unrelated woman of 1880 cites the census, which is then the active source at its page.
    FTPerson* makeOpen(int row, Window window, Keeper keeper)
    {
        open = newDatabase(QString("Family-%1.RezUdu").arg(row));
        FTPerson* ann = FTPerson::initInMoc(open.get(), "Ann Brown", "F");
        cite(ann, kCensus, "ED 40, p. 1");
        FTPerson* edward = FTPerson::initInMoc(open.get(), "Edward I", "M");
        if (keeper == Keeper::Holding) {
            citedEvent(edward, FTEvent::BirthEvent, {}, "1239", "London", "Royal register", "p. 4");
            citedEvent(edward, FTEvent::DeathEvent, {}, "1307", "Cumberland", "Royal register", "p. 8");
            citedEvent(edward, FTEvent::OtherPersonalEvent, "RESI", "1280", "Windsor", "Royal register", "p. 3");
        }
        open->setFocalPerson(edward);
        if (window == Window::TwoPeople)
            duplicate(open.get());
        open->setActiveSource(sourceTitled(open.get(), kCensus));
        open->setActiveSourcePageRef(kCensusPage);
        EXPECT_TRUE(open->saveMoc());
        return edward;
    }

    // The duplicate in a database of its own, opened only to read, as the merge window opens it.
    FTPerson* makeTheirs(int row)
    {
        theirs = newDatabase(QString("Other-%1.RezUdu").arg(row));
        duplicate(theirs.get());
        EXPECT_TRUE(theirs->saveMoc());
        const QString path = theirs->databaseURL();
        theirs = FTMoc::initForReadingStoreURL(path);
        EXPECT_TRUE(theirs);
        return theirs ? theirs->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Edward I"; })
                      : nullptr;
    }

    static FTEvent* residence(const FTPerson* p)
    {
        for (FTEvent* e : p->otherEvents())
            if (e->subtype() == "RESI")
                return e;
        return nullptr;
    }

    static QStringList citationsOf(const FTPerson* keeper, Record record)
    {
        switch (record) {
        case Record::Birth:
            return keeper->birth() ? named(keeper->birth()->sourceRels()) : QStringList { "no birth" };
        case Record::Death:
            return keeper->death() ? named(keeper->death()->sourceRels()) : QStringList { "no death" };
        case Record::Residence:
            return residence(keeper) ? named(residence(keeper)->sourceRels()) : QStringList { "no residence" };
        case Record::Marriage: {
            const QList<FTSpouseRel*> couples = keeper->spouseRels();
            const FTEvent* marriage = couples.isEmpty() ? nullptr : couples.first()->marriage();
            return marriage ? named(marriage->sourceRels()) : QStringList { "no marriage" };
        }
        case Record::Himself:
            return named(SupportingCitations::heldBy(keeper));
        }
        return {};
    }

    std::unique_ptr<FTMoc> theirs;
};

TEST_F(KeysAndOwnSteps, AMergedEventKeepsItsCitationsAndGainsNoneInEitherMergeWindow)
{
    struct Row {
        const char* what;
        Window window;
        Keeper keeper;
        int tag;
        Record record;
        QStringList citations; // of that record afterwards
    };
    const Row rows[] = {
        { "Merge Two People, Replace death on a keeper without one", Window::TwoPeople, Keeper::Bare, MergeTag::Death,
            Record::Death, { "Annals, p. 7" } },
        { "Merge Two People, Replace birth on a keeper without one", Window::TwoPeople, Keeper::Bare, MergeTag::Birth,
            Record::Birth, { "Chronicle, p. 9" } },
        { "Merge Two People, Replace death on a keeper's own", Window::TwoPeople, Keeper::Holding, MergeTag::Death,
            Record::Death, { "Annals, p. 7", "Royal register, p. 8" } },
        { "Merge Two People, Replace birth on a keeper's own", Window::TwoPeople, Keeper::Holding, MergeTag::Birth,
            Record::Birth, { "Chronicle, p. 9", "Royal register, p. 4" } },
        { "Merge Two People, Move event", Window::TwoPeople, Keeper::Bare, MergeTag::Event, Record::Residence,
            { "Pipe rolls, p. 2" } },
        { "Merge Two People, Move relative (the wife and her marriage)", Window::TwoPeople, Keeper::Bare,
            MergeTag::Relative, Record::Marriage, { "Marriage roll, m. 5" } },
        { "Merge Two People, Move Citations", Window::TwoPeople, Keeper::Bare, 0, Record::Himself,
            { "Chronicle, p. 1" } },
        { "another database, Replace death on a keeper without one", Window::OtherDatabase, Keeper::Bare,
            MergeTag::Death, Record::Death, { "Annals, p. 7" } },
        { "another database, Replace birth on a keeper without one", Window::OtherDatabase, Keeper::Bare,
            MergeTag::Birth, Record::Birth, { "Chronicle, p. 9" } },
        { "another database, Replace death on a keeper's own", Window::OtherDatabase, Keeper::Holding, MergeTag::Death,
            Record::Death, { "Annals, p. 7", "Royal register, p. 8" } },
        { "another database, event made anew (Create Event)", Window::OtherDatabase, Keeper::Bare, MergeTag::Event,
            Record::Residence, { "Pipe rolls, p. 2" } },
        { "another database, event merged into the keeper's", Window::OtherDatabase, Keeper::Holding, MergeTag::Event,
            Record::Residence, { "Pipe rolls, p. 2", "Royal register, p. 3" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int n = int(&row - rows);
        FTPerson* keeper = makeOpen(n, row.window, row.keeper);
        FTPerson* from = row.window == Window::TwoPeople
            ? open->fetchFirst<FTPerson>([keeper](const FTPerson* p) { return p->name() == "Edward I" && p != keeper; })
            : makeTheirs(n);
        ASSERT_TRUE(from);
        const QStringList before = databaseContents(open->databaseURL(), false);
        const QStringList censusBefore = citing(open.get(), kCensus);
        ASSERT_EQ(censusBefore.size(), 1);
        prompts.clear(); // each question answered with its first button: Replace, Merge, Create Event
        citationSheets.sheets.clear();

        const auto held = [&] {
            EXPECT_THAT(citationsOf(keeper, row.record), ElementsAreArray(row.citations));
            EXPECT_EQ(citing(open.get(), kCensus), censusBefore) << "the census cited on something new";
            EXPECT_TRUE(citationSheets.sheets.isEmpty()) << "a citation sheet was asked for in the middle of a merge";
            EXPECT_EQ(open->activeSource(), sourceTitled(open.get(), kCensus));
            EXPECT_EQ(open->activeSourcePageRef(), kCensusPage);
        };
        if (row.window == Window::TwoPeople) {
            TwoPeopleMerge merge(open.get(), { from });
            merge.setMergeFromPerson(from);
            if (row.tag == 0) {
                EXPECT_EQ(merge.mergeSourceReferences(), 1);
            } else {
                const QList<Relative> relatives = MergeLists::relatives(from, keeper);
                const auto wife = std::find_if(relatives.begin(), relatives.end(),
                    [](const Relative& r) { return r.person() && r.person()->name() == "Eleanor of Castile"; });
                ASSERT_NE(wife, relatives.end());
                EXPECT_TRUE(merge.mergeField(row.tag, &*wife, residence(from)));
            }
            held();
            EXPECT_TRUE(merge.undoAll());
        } else {
            OtherDatabaseMerge merge(from, keeper);
            EXPECT_TRUE(merge.mergeField(row.tag, residence(from), nullptr));
            held();
            EXPECT_TRUE(merge.undoAll(nullptr));
        }
        // The merge ends, and saves what is left of it: nothing.
        EXPECT_EQ(databaseContents(open->databaseURL(), false), before) << "Undo All gives the file back as it was";

        // Outside a merge, a record made by hand cites the active source and opens its sheet, as before.
        FTEvent* byHand = FTEvent::initInMoc(open.get(), FTEvent::OtherPersonalEvent, keeper, "OCCU");
        EXPECT_THAT(named(byHand->sourceRels()), ElementsAreArray({ kCensus + ", " + kCensusPage }));
        EXPECT_EQ(citationSheets.sheets.size(), 1);
        open.reset();
        theirs.reset();
    }
}

// The copy of a person from another database makes its records anew: they cite the source the copy makes of that
// database, which stands for it, and the citations they had there, never the source the user is working from, and no
// sheet opens. The user's active source is active again afterwards, at its page.
TEST_F(KeysAndOwnSteps, ACopyFromAnotherDatabaseCitesItsOwnSourceNeverTheActiveOne)
{
    FTPerson* owner = person(open.get(), "Henry III", "M", "1207");
    FTPerson* ann = FTPerson::initInMoc(open.get(), "Ann Brown", "F");
    cite(ann, kCensus, "ED 40, p. 1");
    FTSource* census = sourceTitled(open.get(), kCensus);
    open->setActiveSource(census);
    open->setActiveSourcePageRef(kCensusPage);
    ASSERT_TRUE(open->saveMoc());
    FTPerson* edward = duplicate(other.get());
    ASSERT_TRUE(other->saveMoc());
    const QStringList censusBefore = citing(open.get(), kCensus);
    citationSheets.sheets.clear();
    prompts.clear();

    PersonCopier copier(edward, owner, PersonCopier::kChildBox, FTPcRel::kNatural);
    copier.backupBeforeCopy = false;
    ASSERT_EQ(copier.copy(), PersonCopier::Result::Copied);

    const FTPerson* copy = open->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Edward I"; });
    ASSERT_TRUE(copy && copy->death());
    const FTSource* made = open->fetchFirst<FTSource>([](const FTSource* s) { return s->type() == L("DBMerge"); });
    ASSERT_TRUE(made);
    const QString itsSource = made->title() + ", ";
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    EXPECT_EQ(named(copy->death()->sourceRels()), sorted({ "Annals, p. 7", itsSource }));
    EXPECT_EQ(named(SupportingCitations::heldBy(copy)), sorted({ "Chronicle, p. 1", itsSource }));
    EXPECT_EQ(citing(open.get(), kCensus), censusBefore);
    EXPECT_TRUE(citationSheets.sheets.isEmpty());
    EXPECT_EQ(open->activeSource(), census);
    EXPECT_EQ(open->activeSourcePageRef(), kCensusPage);
}
