// Commands that change many records, across the program, each as one undo step named for what the user did: alerts
// and questions between their changes turn the event loop as they do in the program, and one undo takes the whole
// command back, to the byte in the file; redo makes it again. And a user's steps, each saved as the program saves
// after a command, all undone: the file holds again, row for row, what it held before the first (every table, the
// lists kept beside the records, the metadata), what the steps made apart from the records (the recent sources,
// the places, a thumbnail made as a picture was first shown) gone with them.

#include "MergeFixture.h"

#include "DatabaseContents.h"
#include "ModalPrompts.h"

#include "editor/AssociatedPeople.h"
#include "editor/DisconnectLinks.h"
#include "editor/PcRelCleanup.h"
#include "editor/UnconnectedPersonEntry.h"
#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonFieldsMerge.h"
#include "pictures/PictureEditing.h"
#include "pictures/PictureIntake.h"
#include "pictures/SourcePicture.h"
#include "shell/DatabaseIntegrityChecks.h"
#include "shell/PeopleCommands.h"
#include "sources/SourceCloner.h"
#include "sources/SourceFieldsMerge.h"
#include "sources/SourcePairMerge.h"

#include "model/FTAssociation.h"
#include "model/FTMocUndoManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <functional>

namespace {

// What a case sets going, and the name its undo step must carry.
struct Command {
    std::function<void()> run;
    QString undoName;
};

class OneWayUndoSteps;

struct StepCase {
    const char* name;
    // Makes what the command needs in the open database (the test saves it) and answers the command.
    std::function<Command(OneWayUndoSteps&)> arrange;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoFixture : public MergeFixture {
public:
    using MergeFixture::marry;
    using MergeFixture::open;
    using MergeFixture::other;
    using MergeFixture::person;
    using MergeFixture::pathFor;

    void SetUp() override
    {
        MergeFixture::SetUp();
        // The first save's repairs are behind us.
        open->modelDefaults();
        ASSERT_TRUE(open->saveMoc());
    }

    FTPerson* focal(const QString& name)
    {
        FTPerson* p = person(open.get(), name);
        open->setFocalPerson(p);
        return p;
    }
    FTPcRel* link(FTPerson* parent, FTPerson* child, int type)
    {
        FTPcRel* l = FTPcRel::initInMoc(open.get());
        l->setParent(parent);
        l->setChild(child);
        l->setPcRelType(type);
        return l;
    }
    FTSource* source(FTMoc* moc, const QString& title)
    {
        FTSource* s = FTSource::initInMoc(moc);
        s->setTitle(title);
        return s;
    }
    QString image(const QString& name)
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = pathFor(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }

    ModalPrompts modal;
    PromptsInPlace modalInPlace {modal};
};

class OneWayUndoSteps : public UndoFixture, public ::testing::WithParamInterface<StepCase> { };

TEST_P(OneWayUndoSteps, EachCommandIsOneNamedStepThatUndoesWhole)
{
    const Command command = GetParam().arrange(*this);
    ASSERT_TRUE(open->saveMoc());
    FTMocUndoManager* undo = open->undoManager();
    undo->closeOpenGroups();
    undo->removeAllActions();
    const QString path = open->databaseURL();
    const QStringList before = databaseContents(path, false);

    command.run();
    QCoreApplication::processEvents();
    ASSERT_TRUE(open->saveMoc());
    const QStringList after = databaseContents(path, false);
    EXPECT_NE(after, before) << "the command changed nothing";
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), command.undoName);

    undo->undo();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(databaseDifferences(databaseContents(path, false), before), QStringList());
    undo->redo();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(databaseDifferences(withoutChangeStamps(databaseContents(path, false)), withoutChangeStamps(after)),
        QStringList());
}

const StepCase kCases[] = {
    { "AddUnconnectedPerson",
        [](OneWayUndoSteps& t) {
            return Command { [&t] { UnconnectedPersonEntry::create(t.open.get(), " Zed Lone ", "m"); },
                L("AddUnconnected") + " Zed Lone" };
        } },
    { "FocusOnTheAddedPerson",
        [](OneWayUndoSteps& t) {
            t.focal("Ann Ash");
            FTPerson* zed = t.person(t.open.get(), "Zed Lone");
            return Command { [zed] { PeopleCommands::personAdded(zed, PeopleCommands::AddedAs::Unconnected); },
                L("FocusOn") + " " + zed->nameWithBirthAndDeathYears() };
        } },
    { "AddAssociatedPerson",
        [](OneWayUndoSteps& t) {
            t.focal("Ann Ash");
            return Command { [&t] {
                                AssociatedPeople::addAssociatedPerson(t.open.get(), "Karl Weber", "M", "Godfather", "");
                            },
                L("AddAssociated") + " Karl Weber" };
        } },
    // The association, and its person whom the user agrees to delete after it.
    { "DeleteAnAssociationAndItsPerson",
        [](OneWayUndoSteps& t) {
            t.focal("Ann Ash");
            FTPerson* karl = AssociatedPeople::addAssociatedPerson(t.open.get(), "Karl Weber", "M", "Godfather", "");
            FTAssociation* association = AssociatedPeople::associationBetween(t.open->focalPerson(), karl);
            return Command { [association] { AssociatedPeople::deleteAssociation(association); },
                L("DeleteAssociation") };
        } },
    // A parent link, a couple that shares a child (it stays, with a message between) and an association.
    { "DisconnectPastACoupleThatStays",
        [](OneWayUndoSteps& t) {
            FTPerson* me = t.focal("Ann Ash");
            FTPerson* father = t.person(t.open.get(), "Abe Ash");
            FTPerson* partner = t.person(t.open.get(), "Bob Bell");
            FTPerson* child = t.person(t.open.get(), "Cy Bell");
            FTPerson* friend_ = t.person(t.open.get(), "Di Day");
            t.link(father, me, 1);
            t.marry(me, partner);
            t.link(me, child, 1);
            t.link(partner, child, 1);
            FTAssociation* association = FTAssociation::initInMoc(t.open.get());
            association->setFromPerson(me);
            association->setToPerson(friend_);
            return Command { [me, father, child] {
                                DisconnectLinks links(me);
                                for (Relative& row : links.relsArray())
                                    row.setChecked(row.person() != child && (row.person() == father || !row.pcRel()));
                                links.disconnectSelectedPeople();
                            },
                "Disconnect " + me->nameWithBirthAndDeathYears() };
        } },
    // Each link of the focal person's children that goes is told about before it goes.
    { "DeleteUnwantedLinksOfTheFocalPerson",
        [](OneWayUndoSteps& t) {
            FTPerson* dad = t.focal("Abe Ash");
            const QList<FTPcRel*> links { t.link(dad, t.person(t.open.get(), "Cy Ash"), 0),
                t.link(dad, t.person(t.open.get(), "Di Ash"), 4096) };
            return Command { [links] { PcRelCleanup(PcRelCleanup::ParentIsFocalPerson).deleteUnwantedLinks(links); },
                L("DeletePCRel") };
        } },
    // The citations move, the user is asked, the first source goes.
    { "MergeTwoSources",
        [](OneWayUndoSteps& t) {
            FTSource* first = t.source(t.open.get(), "Parish register");
            FTSource* second = t.source(t.open.get(), "Parish registers");
            FTSourceRel::initInMoc(t.open.get(), first, t.focal("Ann Ash"), "Name")->setReference("f. 2");
            return Command { [first, second] { SourcePairMerge(first, second).merge(); }, L("MergeSourceTitle") };
        } },
    { "MergeASourceFromAnotherDatabase",
        [](OneWayUndoSteps& t) {
            FTSource* theirs = t.source(t.other.get(), "Parish register");
            theirs->setAuthor("The vicar");
            theirs->setPublisher("The parish");
            FTSource* ours = t.source(t.open.get(), "Parish register");
            return Command { [theirs, ours] { SourceFieldsMerge::merge(theirs, ours); }, L("MergeSourceFromDb") };
        } },
    { "CopySourcesFromAnotherDatabase",
        [](OneWayUndoSteps& t) {
            const QList<FTSource*> theirs { t.source(t.other.get(), "Census 1881"), t.source(t.other.get(), "Diary") };
            return Command { [&t, theirs] { SourceCloner(t.open.get()).cloneSources(theirs); },
                L("CloneSourcesTitle") };
        } },
    { "MergeAFieldOfAPersonFromAnotherDatabase",
        [](OneWayUndoSteps& t) {
            FTPerson* theirs = t.person(t.other.get(), "Will Cole", "M", "1850", "Frome");
            FTPerson* ours = t.person(t.open.get(), "Will Cole", "M", "1851", "Wells");
            EXPECT_TRUE(t.other->saveMoc());
            return Command { [theirs, ours] {
                                OtherDatabaseMerge(theirs, ours).mergeField(MergeTag::Birth, nullptr, nullptr);
                            },
                L("MergePersonFromDb") };
        } },
    { "RemovePeopleRelatedToNoOne",
        [](OneWayUndoSteps& t) {
            t.focal("Ann Ash");
            t.person(t.open.get(), "Bob Lone", "M", "1900", "Leeds");
            t.person(t.open.get(), "Cy Lone");
            return Command { [&t] { t.open->removeIsolatedPeople(nullptr, true); }, L("RemoveIsolatedPeople") };
        } },
    { "RemoveGhosts",
        [](OneWayUndoSteps& t) {
            t.focal("Ann Ash");
            for (int i = 0; i < 2; ++i)
                t.person(t.open.get(), "x")->setPrimitiveValue(Key("name"), QString());
            return Command { [&t] { t.open->removeGhosts(nullptr, true); }, L("RemoveGhosts") };
        } },
    { "ExtraNaturalParentsBecomeStepParents",
        [](OneWayUndoSteps& t) {
            FTPerson* child = t.focal("Cy Ash");
            for (const char* father : { "Abe Ash", "Al Ash", "Art Ash" })
                t.link(t.person(t.open.get(), father), child, 1);
            return Command { [&t] { DatabaseIntegrityChecks(*t.open).multipleNaturalParents(); },
                L("ExtraNaturalParentsToStep") };
        } },
    // Two pictures taken, a file refused between them and told about.
    { "AddPicturesWithAFileLeftOut",
        [](OneWayUndoSteps& t) {
            FTPerson* ann = t.focal("Ann Ash");
            auto mime = std::make_shared<QMimeData>();
            mime->setUrls({ QUrl::fromLocalFile(t.image("one.png")), QUrl::fromLocalFile(t.pathFor("noise.png")),
                QUrl::fromLocalFile(t.image("two.png")) });
            EXPECT_TRUE(TestSupport::writeFile(t.pathFor("noise.png"), "not a picture"));
            return Command { [mime, ann] { PictureIntake::addPicturesFromPasteboard(*mime, ann, {}); },
                L("AddPic") + " " + ann->nameWithBirthAndDeathYears() };
        } },
    { "EditAPicture",
        [](OneWayUndoSteps& t) {
            FTPerson* ann = t.focal("Ann Ash");
            FTPicture* picture = FTPicture::initInMoc(t.open.get(), t.image("one.png"), ann);
            picture->setName("Wedding");
            return Command { [ann, picture] {
                                PictureEditing editing(ann, picture);
                                editing.setRclCrop(QRectF(2, 2, 10, 8));
                                editing.closeCode();
                            },
                L("EditPicture") + " - Wedding" };
        } },
};

INSTANTIATE_TEST_SUITE_P(Commands, OneWayUndoSteps, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

class UndoLeavesNothing;

struct UndoCase {
    const char* name;
    // Makes what the steps need (the test saves it as the start) and answers the steps, each one of the user's.
    std::function<QList<std::function<void()>>(UndoLeavesNothing&)> arrange;
};

void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoLeavesNothing : public UndoFixture, public ::testing::WithParamInterface<UndoCase> { };

TEST_P(UndoLeavesNothing, EveryStepUndoneGivesBackTheStartsFile)
{
    const QList<std::function<void()>> steps = GetParam().arrange(*this);
    ASSERT_TRUE(open->saveMoc());
    FTMocUndoManager* undo = open->undoManager();
    QCoreApplication::processEvents();
    undo->closeOpenGroups();
    const int history = undo->undoCount();
    const QString path = open->databaseURL();
    const QStringList start = databaseContents(path, false);

    for (const auto& step : steps) {
        step();
        QCoreApplication::processEvents(); // the end of the turn closes the step
        ASSERT_TRUE(open->saveMoc());
    }
    const QStringList made = databaseContents(path, false);
    EXPECT_NE(made, start) << "the steps changed nothing";
    EXPECT_EQ(undo->undoCount(), history + steps.size());
    while (undo->undoCount() > history) {
        const int before = undo->undoCount();
        undo->undo();
        ASSERT_LT(undo->undoCount(), before) << "an undo was refused";
        ASSERT_TRUE(open->saveMoc());
    }
    EXPECT_EQ(databaseDifferences(databaseContents(path, false), start), QStringList());

    // Redone, the steps bring back all they made, what went with them too.
    while (undo->canRedo()) {
        undo->redo();
        ASSERT_TRUE(open->saveMoc());
    }
    EXPECT_EQ(databaseDifferences(withoutChangeStamps(databaseContents(path, false)), withoutChangeStamps(made)),
        QStringList());
}

const UndoCase kUserSteps[] = {
    // The source is made in the sources window, and then cited: it was the newest of the recent sources.
    { "CiteANewSource",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            return QList<std::function<void()>> { [&t] { t.source(t.open.get(), "Parish register"); },
                [&t, ann] {
                    FTSource* made = t.open->fetchFirst<FTSource>(
                        [](const FTSource* s) { return s->title() == "Parish register"; });
                    FTSourceRel::initInMoc(t.open.get(), made, ann, "Name");
                } };
        } },
    // A source cited before goes first among the recent ones again; its undo puts it back in its place.
    { "CiteAnOlderSourceAgain",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            FTSource* census = t.source(t.open.get(), "Census 1881");
            FTSourceRel::initInMoc(t.open.get(), census, ann, "Name");
            FTSourceRel::initInMoc(t.open.get(), t.source(t.open.get(), "Diary"), ann, "Birth");
            return QList<std::function<void()>> { [&t, census, ann] {
                FTSourceRel::initInMoc(t.open.get(), census, ann, "Death");
            } };
        } },
    // A place no event held before joins the places offered; one no other event holds leaves them.
    { "TypeANewPlace",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F", "1850", "Leeds");
            FTPerson* bob = t.person(t.open.get(), "Bob Ash", "M", "1852", "York");
            t.open->places();
            return QList<std::function<void()>> { [ann] { ann->birth()->setPlace("Whitby"); },
                [bob] { bob->birth()->setPlace("Leeds"); } };
        } },
    // The source's picture, whose thumbnail is made as the sources window first shows it.
    { "AddAPictureToASourceAndShowIt",
        [](UndoLeavesNothing& t) {
            FTSource* census = t.source(t.open.get(), "Census 1881");
            const QString file = t.image("census.png");
            return QList<std::function<void()>> { [census, file] {
                FTPicture* picture = SourcePicture::setPictureFilename(census, file, "Census page", "", "");
                ASSERT_NE(picture, nullptr);
                EXPECT_FALSE(picture->thumbnailImage().isNull());
                EXPECT_NE(picture->originalPicture(), nullptr);
            } };
        } },
};

INSTANTIATE_TEST_SUITE_P(Steps, UndoLeavesNothing, ::testing::ValuesIn(kUserSteps),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });


}
