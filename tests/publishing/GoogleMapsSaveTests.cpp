/*
 * Checks what saving a map for an event's place does: who gets the picture, which events get the
 * address, where the file lands and what undo leaves on disk. The tests build on a family of four
 * with three events, two at Leeds and one at York, and the expected counts follow from that.
 * saving() makes a GoogleMapsSave for one event with an address and a picture; a test then sets
 * its choices before calling save(), or saveImage() or saveGeocoding() alone.
 */
#include "publishing/GoogleMapsSave.h"

#include "model/FTPicture.h"
#include "model/UtilsPics.h"

#include "ExportsFixture.h"

#include "shell/DataFolders.h"

#include "platform/store/UndoStep.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>

namespace {
std::string s(const QString& q) { return q.toStdString(); }

const QString kLeeds = "Leeds, Yorkshire";
// The coordinates are checked too: a latitude of 53.8008 is expected on an event that got this
// address, so change both together.
const QString kAddress = "https://www.openstreetmap.org/?ll=53.8008,-1.5491&zoom=12#map=12/53.8008/-1.5491";

// One plain colour, so that a single pixel tells which map a file or thumbnail shows. JPEG is
// lossy: compare a channel with a threshold, not the exact colour.
QByteArray jpeg(QColor colour)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Ann and Bob married at Leeds, where Cat was born; Dan was born at York.
class MapSaving : public ExportsFixture {
protected:
    void SetUp() override
    {
        ExportsFixture::SetUp();
        // A save writes its choices back to these defaults, so each test starts from known ones.
        defaults().setBool("applyToAllEvents", true);
        defaults().setInteger("applyToAllPeople", 0);
        makeFamily();
    }
    // Also called for each new database of a test; it points the members at the new people and
    // events, and pointers kept from before belong to the old database.
    void makeFamily()
    {
        ann = person("Ann Smith", F());
        bob = person("Bob Jones", M());
        cat = person("Cat Jones", F());
        dan = person("Dan Brown", M());
        wedding = date(couple(bob, ann), "marriage", 5, 6, 1925);
        wedding->setPlace(kLeeds);
        catBirth = date(cat, "birth", 1, 2, 1930);
        catBirth->setPlace(kLeeds);
        danBirth = date(dan, "birth", 1, 2, 1931);
        danBirth->setPlace("York");
        ASSERT_TRUE(moc->saveMoc());
    }
    // Sets the address and picture only; who gets them stays as the constructor left it until the
    // test chooses.
    GoogleMapsSave saving(FTEvent* event, QColor colour = Qt::darkGreen)
    {
        GoogleMapsSave out(event);
        out.geocoding = kAddress;
        out.bitmapData = jpeg(colour);
        return out;
    }
    QString pictures() const { return DataFolders::picturesDirectory(); }

    FTPerson *ann = nullptr, *bob = nullptr, *cat = nullptr, *dan = nullptr;
    FTEvent *wedding = nullptr, *catBirth = nullptr, *danBirth = nullptr;
};
}

TEST_F(MapSaving, ThePictureGoesToThePeopleChosenAndTheAddressToTheEventsAtThePlace)
{
    struct Case {
        int choice;
        QList<int> pictures; // of Ann, Bob, Cat, Dan
    } cases[] = {
        {GoogleMapsSave::kAllPeople, {1, 1, 1, 0}},
        {GoogleMapsSave::kOwner, {1, 1, 0, 0}},
        {GoogleMapsSave::kNobody, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // A new database for each choice, or the pictures and addresses of the case before would
        // be counted again.
        moc = newDatabase(QString("choice%1.RezUdu").arg(c.choice));
        makeFamily();
        // The file name depends on the folder and place alone, so a map from the earlier cases
        // would still be found when kNobody expects none.
        QDir(pictures()).removeRecursively();
        GoogleMapsSave save = saving(wedding);
        save.applyToAllPeople = c.choice;
        save.save();
        // A wedding belongs to both partners, so kOwner gives Ann and Bob a picture each;
        // kAllPeople adds Cat, who was born there. Dan has no event at Leeds.
        const QList<int> counts {int(ann->picturesArray().size()), int(bob->picturesArray().size()),
                                 int(cat->picturesArray().size()), int(dan->picturesArray().size())};
        EXPECT_EQ(counts, c.pictures);
        EXPECT_EQ(QFileInfo::exists(GoogleMapsSave::mapImagePath(pictures(), kLeeds)),
                  c.choice != GoogleMapsSave::kNobody);
        for (FTPerson* p : {ann, bob, cat})
            for (FTPicture* picture : p->picturesArray()) {
                EXPECT_EQ(s(picture->name()), s(kLeeds));
                EXPECT_FALSE(picture->thumbnailImage().isNull());
            }
        // The address whatever the picture's choice: on both events at Leeds, not on York's.
        EXPECT_EQ(wedding->googleMapUrl().toString(), kAddress);
        // The save was made for the wedding, so this shows that the address reached the other
        // event at Leeds and that its coordinates were read.
        EXPECT_NEAR(catBirth->latitude(), 53.8008, 1e-4);
        EXPECT_FALSE(danBirth->googleMapUrl().isValid());
        EXPECT_EQ(defaults().integerForKey("applyToAllPeople"), c.choice);
        // makeFamily() stored the family and save() changed it afterwards, so nothing left to
        // store means that save() stored its own changes.
        EXPECT_FALSE(moc->hasChanges());
    }
}

TEST_F(MapSaving, OnlyTheEventItselfUnlessAllEventsAreChosenAndThenOnlyThoseThatDiffer)
{
    GoogleMapsSave one = saving(catBirth);
    one.applyToAllEvents = false;
    EXPECT_EQ(one.saveGeocoding(), 1);
    EXPECT_FALSE(wedding->googleMapUrl().isValid());
    EXPECT_FALSE(defaults().boolForKey("applyToAllEvents"));

    // The wedding gets it now; Cat's birth holds it already and is left alone.
    GoogleMapsSave all = saving(catBirth);
    all.applyToAllEvents = true;
    // The count covers both events at Leeds, including Cat's birth, which already had the address
    // from the first save.
    EXPECT_EQ(all.saveGeocoding(), 2);
    EXPECT_EQ(wedding->googleMapUrl().toString(), kAddress);
    EXPECT_TRUE(defaults().boolForKey("applyToAllEvents"));
}

TEST_F(MapSaving, APlaceThatNamesFoldersStillWritesOneFileInsidePictures)
{
    for (const QString& place : {QString("../x"), QString("a/b"), QString("/tmp/evil"), QString("..")}) {
        catBirth->setPlace(place);
        GoogleMapsSave save = saving(catBirth);
        save.applyToAllPeople = GoogleMapsSave::kOwner;
        EXPECT_EQ(save.saveImage(), 1) << s(place);
        const QString path = GoogleMapsSave::mapImagePath(pictures(), place);
        // Comparing the parent folder catches a place taken as a path: "a/b" used as it stands
        // would put the file in a folder "a" below the pictures.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(pictures()).absoluteFilePath()) << s(path);
        EXPECT_TRUE(QFileInfo(path).isFile()) << s(path);
    }
    // Searches the whole test folder for a map written somewhere other than where mapImagePath()
    // says.
    QStringList outside;
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (file.endsWith(".JPG") && QFileInfo(file).absolutePath() != QFileInfo(pictures()).absoluteFilePath())
            outside << file;
    }
    EXPECT_TRUE(outside.isEmpty()) << s(outside.join(", "));
    // This path lies outside the folder searched above, so it needs a check of its own.
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil.JPG"));
}

TEST_F(MapSaving, ASecondSaveReplacesTheFileAndReusesEachPersonsPicture)
{
    GoogleMapsSave first = saving(wedding, Qt::darkGreen);
    first.save();
    FTPicture* picture = ann->picturesArray().value(0);
    ASSERT_TRUE(picture);
    // A cut chosen for the first map would show the wrong part of the second, so the second save
    // has to clear it.
    picture->setRclCut(UtilsPics::stringFromRect(QRectF(10, 10, 50, 40)));

    GoogleMapsSave second = saving(wedding, Qt::red);
    second.save();
    // Compares pointers: the same picture object must stay, not a new one with the same name.
    EXPECT_EQ(ann->picturesArray(), QList<FTPicture*> {picture});
    EXPECT_EQ(bob->picturesArray().size(), 1);
    EXPECT_EQ(UtilsPics::rectFromString(picture->rclCut()), QRectF());
    const QImage file(GoogleMapsSave::mapImagePath(pictures(), kLeeds));
    // Dark green has no red and pure red has 255, so a value above 200 can only come from the
    // second map, with room for JPEG loss.
    EXPECT_GT(qRed(file.pixel(5, 5)), 200);
    // The thumbnail must be made anew as well; one kept from the first save would still be green.
    const QImage thumbnail = picture->thumbnailImage();
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_GT(qRed(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)), 200);
}

TEST_F(MapSaving, CaptionsCountThePlaceAndTitlesShowItsUnderscoresAsBlanks)
{
    GoogleMapsSave leeds(wedding);
    // Three people but two events, as the wedding counts once and brings two people.
    EXPECT_EQ(s(leeds.allPeopleCheckBoxTitle()), s("All 3 " + LocalizedString("peopleAtPlace")));
    EXPECT_EQ(s(leeds.allEventsCheckBoxTitle()), s("All 2 " + LocalizedString("EventsAtPlace")));
    EXPECT_EQ(namesOf(leeds.allPeopleArray()), QStringList({"Ann Smith", "Bob Jones", "Cat Jones"}));
    const QList<GoogleMapsSave::Listing> listing = leeds.showMeTexts();
    ASSERT_EQ(listing.size(), 2);
    EXPECT_EQ(s(listing[0].title), s("3 People " + LocalizedString("InvolvedAtPlace") + " " + kLeeds));
    EXPECT_EQ(s(listing[0].text), s(ann->nameWithBirthAndDeathYears() + ", " + bob->nameWithBirthAndDeathYears()
                                    + ", " + cat->nameWithBirthAndDeathYears()));

    danBirth->setPlace("Old_Mill_Lane");
    GoogleMapsSave lane = saving(danBirth);
    // A count of one has a wording of its own instead of "All 1".
    EXPECT_EQ(s(lane.allPeopleCheckBoxTitle()), s(LocalizedString("OnePersonAtPlace")));
    EXPECT_EQ(s(lane.allEventsCheckBoxTitle()), s(LocalizedString("OneEventAtPlace")));
    lane.applyToAllPeople = GoogleMapsSave::kOwner;
    lane.save();
    ASSERT_EQ(dan->picturesArray().size(), 1);
    EXPECT_EQ(s(dan->picturesArray()[0]->name()), "Old Mill Lane");
}

// A map the step wrote anew goes once nothing can redo the step; one it wrote over was there before and stays.
TEST_F(MapSaving, AMapUndoneGoesOnceNothingCanRedoItAndOneWrittenOverStays)
{
    const QString leeds = GoogleMapsSave::mapImagePath(pictures(), kLeeds);
    const QString york = GoogleMapsSave::mapImagePath(pictures(), "York");
    // York's map exists before any step, so the save below writes over it, while Leeds gets a new
    // file.
    ASSERT_TRUE(TestSupport::writeFile(york, jpeg(Qt::blue)));
    // With the groups closed, the count covers the steps that built the family, and the undo loop
    // below stops before it takes those back.
    moc->undoManager()->closeOpenGroups();
    const int history = moc->undoManager()->undoCount();
    saving(wedding).save();
    GoogleMapsSave atYork = saving(danBirth);
    atYork.applyToAllPeople = GoogleMapsSave::kOwner;
    atYork.save();
    ASSERT_TRUE(QFileInfo(leeds).isFile());
    // The same path shows that the old file was written over and not kept beside a second one.
    ASSERT_EQ(dan->picturesArray().value(0) ? dan->picturesArray()[0]->filename() : QString(), york);

    while (moc->undoManager()->undoCount() > history)
        moc->undoManager()->undo();
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_TRUE(QFileInfo(leeds).isFile()) << "a redo needs it";
    // The store just before left the file in place; only with the history gone can the next one
    // remove it.
    UndoStep::forgetHistory(moc.get());
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_FALSE(QFileInfo::exists(leeds));
    EXPECT_TRUE(QFileInfo(york).isFile());
}
