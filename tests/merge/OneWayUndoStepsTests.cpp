// Commands that change many records, across the program, each as one undo step named for what the user did: alerts
// and questions between their changes turn the event loop as they do in the program, and one undo takes the whole
// command back, to the byte in the file; redo makes it again.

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
#include "shell/DatabaseIntegrityChecks.h"
#include "shell/PeopleCommands.h"
#include "sources/SourceCloner.h"
#include "sources/SourceFieldsMerge.h"
#include "sources/SourcePairMerge.h"

#include "model/FTAssociation.h"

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

class OneWayUndoSteps : public MergeFixture, public ::testing::WithParamInterface<StepCase> {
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

}
