// Commands that change many records, across the program, each as one undo step named for what the user did: alerts
// and questions between their changes turn the event loop as they do in the program, and one undo takes the whole
// command back, to the byte in the file; redo makes it again. And a user's steps, each saved as the program saves
// after a command, all undone: the file holds again, row for row, what it held before the first (every table, the
// lists kept beside the records, the metadata), what the steps made apart from the records (the recent sources,
// the places, a thumbnail made as a picture was first shown) gone with them; and once nothing can redo them any more,
// the pictures folder holds what it held before the first, the copies and links of the pictures they added gone.

#include "MergeFixture.h"

#include "DatabaseContents.h"
#include "ModalPrompts.h"

#include "editor/AssociatedPeople.h"
#include "editor/DisconnectLinks.h"
#include "editor/PcRelCleanup.h"
#include "editor/UnconnectedPersonEntry.h"
#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonFieldsMerge.h"
#include "pictures/MissingPictureFiles.h"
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
#include "model/UtilsPics.h"

#include "platform/UserDefaults.h"
#include "platform/store/UndoStep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    using MergeFixture::pathFor;
    using MergeFixture::person;
    using MergeFixture::picture;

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
    QString image(const QString& name, QColor colour = Qt::darkGreen)
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = pathFor(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // What the pictures folder holds, by name: links too, a dangling one as well.
    static QStringList picturesFolder()
    {
        return QDir(UtilsPics::picturesDirectory())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Undoes every step made after `history` steps, saving after each as the program does.
    void undoAllBut(int history)
    {
        FTMocUndoManager* undo = open->undoManager();
        while (undo->undoCount() > history) {
            const int before = undo->undoCount();
            undo->undo();
            ASSERT_LT(undo->undoCount(), before) << "an undo was refused";
            ASSERT_TRUE(open->saveMoc());
        }
    }
    // The pictures of the open database whose file is not there.
    QStringList picturesWithoutTheirFile() const
    {
        QStringList missing;
        for (const FTPicture* p : open->fetch<FTPicture>())
            if (!p->filename().isEmpty() && !QFileInfo::exists(p->filename()))
                missing << p->filename();
        return missing;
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
    const QStringList startFiles = picturesFolder();

    for (const auto& step : steps) {
        step();
        QCoreApplication::processEvents(); // the end of the turn closes the step
        ASSERT_TRUE(open->saveMoc());
    }
    const QStringList made = databaseContents(path, false);
    EXPECT_NE(made, start) << "the steps changed nothing";
    EXPECT_EQ(undo->undoCount(), history + steps.size());
    undoAllBut(history);
    EXPECT_EQ(databaseDifferences(databaseContents(path, false), start), QStringList());

    // Redone, the steps bring back all they made, what went with them too, and each picture finds its file.
    while (undo->canRedo()) {
        undo->redo();
        ASSERT_TRUE(open->saveMoc());
    }
    EXPECT_EQ(databaseDifferences(withoutChangeStamps(databaseContents(path, false)), withoutChangeStamps(made)),
        QStringList());
    EXPECT_EQ(picturesWithoutTheirFile(), QStringList());

    // Undone again, and nothing left to redo them: the folder holds what it held before the first.
    undoAllBut(history);
    UndoStep::forgetHistory(open.get());
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(picturesFolder(), startFiles);
}

// Closed, the database can redo nothing: what only a redo needed goes with it.
TEST_P(UndoLeavesNothing, ClosedAfterTheUndoTheDatabaseLeavesNoFileBehind)
{
    const QList<std::function<void()>> steps = GetParam().arrange(*this);
    ASSERT_TRUE(open->saveMoc());
    QCoreApplication::processEvents();
    open->undoManager()->closeOpenGroups();
    const int history = open->undoManager()->undoCount();
    const QStringList startFiles = picturesFolder();

    for (const auto& step : steps) {
        step();
        QCoreApplication::processEvents();
        ASSERT_TRUE(open->saveMoc());
    }
    undoAllBut(history);
    open.reset();
    EXPECT_EQ(picturesFolder(), startFiles);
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
    // Files dropped on a person, each copied into the pictures folder; then a second picture of one of them,
    // which takes the same copy.
    { "DropPicturesOnAPersonAndAddOneAgain",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            auto mime = std::make_shared<QMimeData>();
            mime->setUrls(
                { QUrl::fromLocalFile(t.image("one.png")), QUrl::fromLocalFile(t.image("two.png", Qt::red)) });
            return QList<std::function<void()>> { [mime, ann] {
                                                     PictureIntake::addPicturesFromPasteboard(*mime, ann, {});
                                                 },
                [&t, ann] { FTPicture::initInMoc(t.open.get(), t.pathFor("one.png"), ann); } };
        } },
    // An image pasted: written into the temporary folder, its one copy in the pictures folder.
    { "PasteAnImage",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            auto mime = std::make_shared<QMimeData>();
            QImage pasted(30, 30, QImage::Format_RGB32);
            pasted.fill(Qt::blue);
            mime->setImageData(pasted);
            return QList<std::function<void()>> { [mime, ann] {
                const auto added = PictureIntake::addPicturesFromPasteboard(*mime, ann, {});
                ASSERT_TRUE(added && added->size() == 1);
            } };
        } },
    // A file of the home folder, linked and not copied: the link goes, never the file it points to.
    { "LinkAFileOfTheHomeFolder",
        [](UndoLeavesNothing& t) {
            UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", false);
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            const QString file = t.image("own.png");
            return QList<std::function<void()>> { [&t, ann, file] {
                FTPicture* picture = FTPicture::initInMoc(t.open.get(), file, ann);
                ASSERT_TRUE(QFileInfo(picture->filename()).isSymLink());
            } };
        } },
    // Import Pictures finds a missing picture's file and copies it in.
    { "RelinkAMissingPicture",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            t.picture(ann, t.pathFor("gone/scan.png"));
            const QString found = t.image("scan.png");
            return QList<std::function<void()>> { [&t, found] {
                MissingPictureFiles missing(t.open.get());
                ASSERT_EQ(missing.findMissingPictures({ found }), 1);
            } };
        } },
};

INSTANTIATE_TEST_SUITE_P(Steps, UndoLeavesNothing, ::testing::ValuesIn(kUserSteps),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// The copy of an added picture, undone: kept while a redo may need it, and removed only by the save that follows the
// end of its redo, so that a program killed at any moment leaves no saved picture without its file.
using PictureCopies = UndoFixture;

TEST_F(PictureCopies, KeptWhileARedoNeedsItAndGoneOnlyAfterTheSaveThatDropsTheRedo)
{
    FTPerson* ann = focal("Ann Ash");
    ASSERT_TRUE(open->saveMoc());
    FTMocUndoManager* undo = open->undoManager();
    undo->closeOpenGroups();
    UndoStep::forgetHistory(open.get());

    const QString copy = FTPicture::initInMoc(open.get(), image("big.png"), ann)->filename();
    QCoreApplication::processEvents();
    ASSERT_TRUE(open->saveMoc());
    ASSERT_TRUE(QFileInfo(copy).isFile());
    ASSERT_TRUE(copy.startsWith(UtilsPics::picturesDirectory() + "/"));

    undo->undo();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_TRUE(QFileInfo(copy).isFile()) << "the redo needs it";
    undo->redo();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(picturesWithoutTheirFile(), QStringList());

    // Undone and not yet saved: the file still names the picture, which a new step then puts out of reach.
    undo->undo();
    ann->setName("Ann Ashe");
    EXPECT_FALSE(undo->canRedo());
    EXPECT_TRUE(QFileInfo(copy).isFile()) << "removed before the save that took its picture out of the file";
    QCoreApplication::processEvents();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// One file named by two pictures (equal contents are copied once), in one database or two: it stays while any of
// them lives or can be brought back.
TEST_F(PictureCopies, OneFileOfTwoPicturesStaysWhileEitherLives)
{
    FTPerson* ann = focal("Ann Ash");
    FTPerson* bob = person(open.get(), "Bob Ash");
    FTPerson* cy = person(other.get(), "Cy Day");
    ASSERT_TRUE(open->saveMoc());
    ASSERT_TRUE(other->saveMoc());
    FTMocUndoManager* undo = open->undoManager();
    undo->closeOpenGroups();
    UndoStep::forgetHistory(open.get());

    FTPicture* first = FTPicture::initInMoc(open.get(), image("wedding.png"), ann);
    QCoreApplication::processEvents();
    FTPicture* second = FTPicture::initInMoc(open.get(), pathFor("wedding.png"), bob);
    QCoreApplication::processEvents();
    const QString copy = first->filename();
    ASSERT_EQ(second->filename(), copy);
    ASSERT_TRUE(open->saveMoc());

    // The second undone and out of reach: the first still names the file.
    undo->undo();
    UndoStep::forgetHistory(open.get());
    ASSERT_TRUE(open->saveMoc());
    EXPECT_TRUE(QFileInfo(copy).isFile());

    // The first deleted: an undo can bring it back.
    open->deleteObject(first);
    QCoreApplication::processEvents();
    ASSERT_TRUE(open->saveMoc());
    EXPECT_TRUE(QFileInfo(copy).isFile());

    // A picture of another database takes the same file before the delete goes out of reach.
    ASSERT_EQ(FTPicture::initInMoc(other.get(), pathFor("wedding.png"), cy)->filename(), copy);
    ASSERT_TRUE(other->saveMoc());
    UndoStep::forgetHistory(open.get());
    ASSERT_TRUE(open->saveMoc());
    EXPECT_TRUE(QFileInfo(copy).isFile()) << "the other database's picture names it";

    // Gone there too, and out of reach: nobody names it any more.
    other->deleteObject(other->fetchFirst<FTPicture>());
    ASSERT_TRUE(other->saveMoc());
    UndoStep::forgetHistory(other.get());
    ASSERT_TRUE(other->saveMoc());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// What the user had before the program placed anything stays, whatever is undone: a file they put in the pictures
// folder themselves, one there already with the same contents, the file a link points to.
TEST_F(PictureCopies, TheUsersOwnFilesStay)
{
    FTPerson* ann = focal("Ann Ash");
    ASSERT_TRUE(open->saveMoc());
    const QString pictures = UtilsPics::picturesDirectory();
    const QString own = pictures + "/own.png";
    ASSERT_TRUE(QFile::copy(image("own.png", Qt::red), own));
    const QString same = pictures + "/same.png";
    ASSERT_TRUE(QFile::copy(image("same.png", Qt::blue), same));
    UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", false);
    const QString linked = image("linked.png", Qt::yellow);
    const QStringList before = picturesFolder();

    FTMocUndoManager* undo = open->undoManager();
    undo->closeOpenGroups();
    UndoStep::forgetHistory(open.get());
    const int history = undo->undoCount();
    EXPECT_EQ(FTPicture::initInMoc(open.get(), own, ann)->filename(), own);
    QCoreApplication::processEvents();
    // A copy of "same.png" from elsewhere takes the one there.
    UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", true);
    EXPECT_EQ(FTPicture::copyPictureFile(pathFor("same.png"), pictures), same);
    EXPECT_EQ(FTPicture::initInMoc(open.get(), same, ann)->filename(), same);
    QCoreApplication::processEvents();
    UserDefaults::standard().setBool("alwaysCopyToPicturesFolder", false);
    const QString link = FTPicture::initInMoc(open.get(), linked, ann)->filename();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(open->saveMoc());

    undoAllBut(history);
    open.reset();
    EXPECT_EQ(picturesFolder(), before);
    EXPECT_TRUE(QFileInfo(linked).isFile());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

// Closing lets go of what only the history needed; what the saved file names stays for good, and a database that
// closes with its undo unsaved keeps the file its saved picture names.
TEST_F(PictureCopies, ClosingKeepsEveryFileTheSavedDatabaseNames)
{
    FTPerson* ann = focal("Ann Ash");
    ASSERT_TRUE(open->saveMoc());
    const QString path = open->databaseURL();
    const QString kept = FTPicture::initInMoc(open.get(), image("kept.png"), ann)->filename();
    QCoreApplication::processEvents();
    const QString unsaved = FTPicture::initInMoc(open.get(), image("unsaved.png", Qt::red), ann)->filename();
    QCoreApplication::processEvents();
    ASSERT_TRUE(open->saveMoc());
    open->undoManager()->undo(); // "unsaved.png" leaves the records, not the file
    ASSERT_TRUE(open->hasChanges());
    open.reset();
    EXPECT_TRUE(QFileInfo(kept).isFile());
    EXPECT_TRUE(QFileInfo(unsaved).isFile()) << "the saved database names it";

    // Opened again, the database looks again at what it held: the one picture deleted and out of reach takes its
    // copy with it, the other keeps its own.
    open = reopen(path);
    ASSERT_TRUE(open);
    EXPECT_EQ(picturesWithoutTheirFile(), QStringList());
    open->deleteObject(open->fetchFirst<FTPicture>([&](const FTPicture* p) { return p->filename() == kept; }));
    ASSERT_TRUE(open->saveMoc());
    UndoStep::forgetHistory(open.get());
    ASSERT_TRUE(open->saveMoc());
    open.reset();
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo(unsaved).isFile());
}
}
