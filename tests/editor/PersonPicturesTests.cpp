// The pictures page's list and its commands on the database: removing with its selection rule, the default
// picture, the placeholder, both sorts with their messages, duplicates with their citations, reordering by a drag,
// the description line and the rules of the frame and the Transcribe button.

#include "PersonPicturesFixture.h"

#include "editor/PicturesGrid.h"

#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/store/Key.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// These tests run the commands of PersonPictures on a real database and compare two views after
// each: the list held in memory and the person's pictures read back in seqNo order. A command that
// changed one without the other would make listed() and stored() differ. Pictures are named by
// single letters or short titles so that an order reads as a string such as "DABCE". Questions and
// messages go to the fixture's prompts, which record them and can be given an answer beforehand.
// Tests with a table make a new Ann for each case, since the commands alter her pictures for good.
class PersonPicturesTest : public PersonPicturesFixture {
protected:
    // A picture of Ann standing for the file `filename` (not placed: the path is only stored).
    FTPicture* pictureOfFile(const QString& title, const QString& filename)
    {
        FTPicture* p = picture(ann, title);
        // Written straight to the stored field after the picture exists, so no file of that name
        // has to be on disk.
        p->setString(Key("filename"), filename);
        return p;
    }
    FTSourceRel* cite(FTPicture* p, FTSource* source, const QString& reference)
    {
        FTSourceRel* c = FTSourceRel::initInMoc(moc.get(), source, p, "Image");
        c->setReference(reference);
        return c;
    }
    QStringList references(const FTPicture* p) const
    {
        QStringList out;
        for (const FTSourceRel* c : p->sourceRels())
            out << c->reference();
        // Sorted so that the comparisons don't depend on the order in which the citations come
        // back.
        out.sort();
        return out;
    }
};

TEST_F(PersonPicturesTest, RemovingSelectsThePictureAfterTheOneRemovedAndKeepsTheFirstAsDefault)
{
    struct Case {
        int selected, removed;
        QString left, selectedAfter, defaultAfter;
    };
    const Case cases[] = {
        {2, 2, "ABDE", "D", "A"}, // the selected third of five: the new third
        {4, 4, "ABCD", "", "A"}, // the selected last: nothing
        {1, 3, "ABCE", "B", "A"}, // another than the selected: the selection stays
        {-1, 0, "BCDE", "", "B"}, // the default picture: the next becomes the default
    };
    for (const Case& c : cases) {
        ann = person("Ann Lee", F());
        const QList<FTPicture*> made = pictures("ABCDE");
        // value() gives a null pointer for the index -1, which here means "nothing selected";
        // made[-1] would be out of range.
        list.select(made.value(c.selected));
        list.remove(made[c.removed]);
        EXPECT_EQ(listed(), c.left) << c.removed;
        // Qt treats a null QString as equal to an empty one, so no selection matches the "" in the
        // table.
        EXPECT_EQ(list.selected() ? list.selected()->name() : QString(), c.selectedAfter) << c.removed;
        EXPECT_EQ(ann->defaultPicture()->name(), c.defaultAfter) << c.removed;
        // The removed picture is marked as deleted but its object can still be read, which is why
        // its name is available for the undo title below.
        EXPECT_TRUE(made[c.removed]->isDeleted());
        EXPECT_EQ(moc->undoManager()->undoActionName(), "Delete Picture: " + made[c.removed]->name());
        EXPECT_FALSE(moc->hasChanges()); // saved
        // Ends this case's undo group so that it doesn't stay open into the next removal.
        moc->undoManager()->closeOpenGroups();
    }
    // The numbers of the others are left as they were.
    EXPECT_EQ(seqNos(list.pictures()), QList<int>({2, 3, 4, 5}));

    // Removing the only picture leaves no successor, so the default becomes null.
    ann = person("Solo", F());
    pictures("A");
    list.remove(list.pictures().first());
    EXPECT_EQ(ann->defaultPicture(), nullptr);
}

TEST_F(PersonPicturesTest, MakeDefaultMovesThePictureToTheFrontAndRenumbers)
{
    const QList<FTPicture*> made = pictures("ABCDE");
    QList<const void*> changed;
    // The observer takes notifications from any sender and writes to a local list by reference, so
    // it must be removed before the test returns.
    NotificationCenter::defaultCenter().addObserver(
        "DefaultPictureChanged", nullptr, [&](const Notification& n) { changed << n.object; }, this);
    // The first picture is already the default: the call reports false and posts nothing.
    EXPECT_FALSE(list.makeDefault(made[0]));
    EXPECT_TRUE(changed.isEmpty());

    // D moves from index 3 to the front and the others keep their order. The numbers are then
    // given afresh from 1, and one notification goes out with the person, not the picture, as its
    // object.
    EXPECT_TRUE(list.makeDefault(made[3]));
    EXPECT_EQ(listed(), "DABCE");
    EXPECT_EQ(stored(), "DABCE");
    EXPECT_EQ(seqNos(list.pictures()), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(ann->defaultPicture(), made[3]);
    EXPECT_EQ(changed, QList<const void*>({ann}));
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

TEST_F(PersonPicturesTest, APlaceholderBecomesTheFirstAndDefaultPicture)
{
    list.setPerson(ann);
    // Answers are button indexes, so 1 is the second button, "Cancel". It serves one question
    // only: the next addPlaceholder() goes through without a prepared answer.
    prompts.answer(1);
    EXPECT_EQ(list.addPlaceholder(), nullptr); // "Cancel"
    EXPECT_TRUE(ann->pictures().isEmpty());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "Add a placeholder as the default picture?");
    EXPECT_EQ(prompts.records[0].buttons, QStringList({"Continue", "Cancel"}));

    FTPicture* placeholder = list.addPlaceholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(listed(), "Placeholder");
    EXPECT_EQ(ann->defaultPicture(), placeholder);
    EXPECT_TRUE(placeholder->filename().isEmpty());
    EXPECT_EQ(placeholder->seqNo(), 1);
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Add Placeholder");

    FTPerson* bob = person("Bob Lee", M());
    picture(bob, "B1");
    picture(bob, "B2");
    list.setPerson(bob);
    list.addPlaceholder();
    EXPECT_EQ(bob->defaultPicture()->name(), "Placeholder");
    EXPECT_EQ(seqNos(bob->picturesArray()), QList<int>({1, 2, 3}));
    // The placeholder takes number 1 and pushes the others back, so B2 goes from 2 to 3.
    EXPECT_EQ(bob->picturesArray().last()->name(), "B2");
}

TEST_F(PersonPicturesTest, SortingByDateTellsOfUndatedPicturesAndOfANewDefault)
{
    struct Case {
        QStringList dates; // of the pictures "p0", "p1", "p2" in that order; p0 is the default
        QString order;
        QString message;
    };
    // Pictures without a readable date come first and keep their order: with "" and "abc" that is
    // p1, p2, then the dated p0. In the second row only p1 is undated, and 1850 precedes 1900. The
    // third puts February before March and leaves p0 in front, so there is no message at all.
    const Case cases[] = {
        {{"1 Jan 1900", "", "abc"}, "p1p2p0",
            "The first 2 pictures did not have a valid date.\n\nAnn Lee's default picture has changed."},
        {{"1900", "", "1850"}, "p1p2p0",
            "The first picture did not have a valid date.\n\nAnn Lee's default picture has changed."},
        {{"1800", "1 Mar 1900", "Feb 1900"}, "p0p2p1", ""},
    };
    for (const Case& c : cases) {
        ann = person("Ann Lee", F());
        for (int i = 0; i < 3; ++i)
            picture(ann, QStringLiteral("p%1").arg(i), c.dates[i]);
        list.setPerson(ann);
        // The list of prompts outlives a case, so without this the silent third case would read
        // the message of the second.
        prompts.clear();
        list.sortByDate();
        EXPECT_EQ(listed(), c.order);
        EXPECT_EQ(stored(), c.order);
        EXPECT_EQ(ann->defaultPicture(), list.pictures().first());
        EXPECT_EQ(prompts.records.isEmpty() ? QString() : prompts.records.last().text, c.message);
    }
}

TEST_F(PersonPicturesTest, SortingByTitleIgnoresCaseThenUsesTheDate)
{
    picture(ann, "b", "1900");
    picture(ann, "A", "1950");
    picture(ann, "a", "1920");
    picture(ann, "C");
    list.setPerson(ann);
    list.sortByTitle();
    EXPECT_EQ(listed(), "aAbC");
    // The title sort treats "a" and "A" as equal, so the dates decide: 1920 goes before 1950.
    EXPECT_EQ(list.pictures()[0]->date(), "1920");
    EXPECT_EQ(seqNos(ann->picturesArray()), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(ann->defaultPicture(), list.pictures().first());
    // The default has moved from "b" to "a", but sorting by title, unlike sorting by date, doesn't
    // report it.
    EXPECT_TRUE(prompts.records.isEmpty());

    // Fewer than two pictures: nothing happens.
    FTPerson* bob = person("Bob Lee", M());
    // Such a number would not survive renumbering, so finding 7 afterwards shows that all three
    // commands left the single picture alone.
    picture(bob, "x")->setSeqNo(7);
    list.setPerson(bob);
    list.sortByTitle();
    list.sortByDate();
    list.removeDuplicates();
    EXPECT_EQ(bob->pictures().first()->seqNo(), 7);
    EXPECT_TRUE(prompts.records.isEmpty());
}

TEST_F(PersonPicturesTest, DuplicatesDifferOnlyInNumberOrderAndThumbnail)
{
    FTPicture* first = pictureOfFile("Wedding", "/photos/wedding.jpg");
    FTPicture* second = pictureOfFile("Wedding", "/photos/wedding.jpg");
    // Only the second picture gets this thumbnail, and the numbers differ too; neither keeps the
    // two from counting as duplicates.
    second->setThumbnailImage(QImage(10, 10, QImage::Format_RGB32));
    FTPicture* other = pictureOfFile("Wedding", "/photos/other.jpg");
    EXPECT_NE(first->seqNo(), second->seqNo());
    list.setPerson(ann);
    list.removeDuplicates();
    // The first record is the question asked beforehand, the second the result. The picture
    // earlier in the list is the one kept.
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, "Remove Duplicates - will delete pictures for the selected person if:\n\nTwo "
                                       "of his/her pictures have the same filename, title, date, notes and crop "
                                       "rectangle");
    EXPECT_EQ(prompts.records[1].text, "1 duplicate deleted.");
    EXPECT_THAT(list.pictures(), ElementsAre(first, other));
    EXPECT_TRUE(second->isDeleted());
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Delete Duplicate Pictures");
    EXPECT_FALSE(moc->hasChanges());

    prompts.clear();
    list.removeDuplicates();
    EXPECT_EQ(prompts.records.last().text, "No duplicate pictures for " + ann->nameWithBirthAndDeathYears());
}

TEST_F(PersonPicturesTest, DuplicatesLeaveTheirCitationsOnThePictureKept)
{
    // Two duplicates of the first picture, with another picture of the same file between them, carry citations
    // (one the same as the kept picture's); the default picture, chosen elsewhere, is one of them.
    FTSource* source = FTSource::initInMoc(moc.get());
    FTPicture* kept = pictureOfFile("Census", "/scans/census.png");
    // Shares the file but not the title, so it is no duplicate, and must neither be removed nor
    // receive a citation.
    FTPicture* between = pictureOfFile("Census, page 2", "/scans/census.png");
    FTPicture* duplicate = pictureOfFile("Census", "/scans/census.png");
    FTPicture* again = pictureOfFile("Census", "/scans/census.png");
    cite(kept, source, "p. 1");
    cite(duplicate, source, "p. 1");
    cite(duplicate, source, "p. 7");
    cite(again, source, "folio 3");
    // Makes the default one of the pictures about to be deleted, so that the command has to choose
    // another.
    ann->setDefaultPicture(duplicate);
    list.setPerson(ann);

    list.removeDuplicates();
    EXPECT_EQ(prompts.records[1].text, "2 duplicates deleted.");
    EXPECT_THAT(list.pictures(), ElementsAre(kept, between));
    EXPECT_EQ(references(kept), QStringList({"folio 3", "p. 1", "p. 7"}));
    EXPECT_TRUE(references(between).isEmpty());
    // The default picture went: the first remaining one takes its place.
    EXPECT_EQ(ann->defaultPicture(), kept);
    // Four citations were made. The duplicate's "p. 1" equals one the kept picture already has and
    // is dropped, while "p. 7" and "folio 3" move over, which leaves three.
    EXPECT_EQ(source->sourceRels().size(), 3);
}

TEST_F(PersonPicturesTest, ADraggedPictureMovesToTheZoneItIsDroppedIn)
{
    // Five pictures A B C D E in a page 500 wide (A B C D, then E); the dragged image is centred in a zone.
    const QList<QRectF> cells = PicturesGrid::cells(5, 500, 150);
    // Cells are 120 wide, so B starts at x 120 and D at 360; the first two probes lie just left of
    // those edges. The third is below both rows and hits no zone.
    const QPointF beforeD(350, 60), beforeB(100, 60), nowhere(300, 400);
    struct Case {
        int dragged;
        QPointF probe;
        QString order;
    };
    // An insertion index counts the list with the dragged picture still in it. Before D is index
    // 3, and once A is taken out it lands at 2: "BCADE". D dropped before B goes to index 1. No
    // zone gives -1, which reorder() takes as the end of the list.
    const Case cases[] = {
        {0, beforeD, "BCADE"},
        {3, beforeB, "ADBCE"},
        {1, nowhere, "ACDEB"},
    };
    for (const Case& c : cases) {
        ann = person("Ann Lee", F());
        const QList<FTPicture*> made = pictures("ABCDE");
        const int index = PicturesGrid::insertionIndex(cells, c.probe, 150, 500);
        ASSERT_TRUE(list.reorder(made[c.dragged], index));
        EXPECT_EQ(listed(), c.order);
        EXPECT_EQ(stored(), c.order);
        EXPECT_EQ(seqNos(ann->picturesArray()), QList<int>({1, 2, 3, 4, 5}));
        EXPECT_EQ(ann->defaultPicture(), list.pictures().first());
    }
    // A picture of another person isn't in the list, so the move is refused even though index 0 is
    // valid.
    EXPECT_FALSE(list.reorder(picture(person("Other", M()), "X"), 0));
}

TEST_F(PersonPicturesTest, TheDescriptionLineNamesTitleDateFileAndNotes)
{
    FTPicture* p = pictureOfFile("Mill", "/photos/mill 1905.jpg alias");
    p->setDate("1905");
    // A bare line feed and a carriage return with line feed each become a single space, so the
    // notes stay on one line.
    p->setNotes("On the Aire.\nTaken by John.\r\nRestored.");
    EXPECT_EQ(PersonPictures::description(p), "Mill,  1905,  File: mill 1905.jpg alias\nOn the Aire. Taken by John. "
                                              "Restored.");
    // A title of blanks counts as no title.
    FTPicture* bare = picture(ann, " ");
    EXPECT_EQ(PersonPictures::description(bare), "No title,  No date,  No filename");
    // Without a picture the result is one space, not an empty string.
    EXPECT_EQ(PersonPictures::description(nullptr), " ");
}

TEST_F(PersonPicturesTest, FramesTranscriptionAndIconsFollowTheKindOfFile)
{
    struct Case {
        QString filename;
        bool framed, button, menu;
        const char* icon; // shown when there is no thumbnail
    };
    // Extensions are compared without regard to case. An " alias" ending is looked through for
    // transcription and for icons, but not for the frame, so "a.jpg alias" can be transcribed yet
    // has none. The empty name is the one row where the button and the menu item disagree.
    const Case cases[] = {
        {"/p/a.jpg", true, true, true, "image-missing"},
        {"/p/a.PNG", true, true, true, "image-missing"},
        {"/p/a.jpg alias", false, true, true, "image-missing"}, // a link: framed only by its stored name
        {"/p/a.pdf", false, false, false, nullptr},
        {"/p/a.mp3", false, false, false, "audio-x-generic"},
        {"/p/a.mov", false, false, false, "video-x-generic"},
        {"/p/a.txt alias", false, false, false, "text-x-generic"},
        {"", false, false, true, "image-x-generic"}, // no file: the menu item still works
    };
    for (const Case& c : cases) {
        FTPicture* p = pictureOfFile("x", c.filename);
        EXPECT_EQ(PersonPictures::isFramed(p), c.framed) << c.filename.toStdString();
        EXPECT_EQ(PersonPictures::canTranscribeFromButton(p), c.button) << c.filename.toStdString();
        EXPECT_EQ(PersonPictures::canTranscribeFromMenu(p), c.menu) << c.filename.toStdString();
        // The PDF row names no icon, so nothing is checked for it here.
        if (c.icon)
            EXPECT_EQ(PersonPictures::iconNameFor(p), c.icon) << c.filename.toStdString();
    }
}

} // namespace
