// The pictures section of person pages: captioned thumbnails and the media copies they link to.

#include "PublishFixture.h"

#include "publishing/HtmlPictureWriter.h"

#include "model/FTPicture.h"

#include <QRandomGenerator>

namespace {
// Publishes small families with pictures, then reads the written pages, thumbnails and media files
// back to check them. The source images are real files made by imageFile(); picture() attaches one
// to a person with a fixed 60 × 40 thumbnail, the size that the link pattern and the expected
// thumbnail heights rest on. Options must be set before publish(), which hands them to the
// generator at each run. The readers file(), bytes() and pageOf() go through that generator, which
// the first publish() creates, so they are usable only after a run. The name-cleaning test needs
// no run and calls the writer directly.
class PicturesAndMedia : public PublishFixture {
protected:
    // Two source folders let a test use files whose names are alike or clean to the same name.
    // They must exist beforehand, since saving an image does not create folders.
    void SetUp() override
    {
        PublishFixture::SetUp();
        QDir().mkpath(pathFor("scans/a"));
        QDir().mkpath(pathFor("scans/b"));
    }
    // An image file of `width` × `height`: noise (large, for JPEG) or one flat colour (small).
    QString imageFile(const QString& relative, int width, int height, bool noise, const QColor& colour = Qt::blue)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        if (noise) {
            // The fixed seed gives the same pixels, and so a steady file size, on each run. Noise
            // hardly compresses, which pushes the file over the 50000 bytes that the size check
            // below relies on.
            QRandomGenerator random(7);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, random.generate() | 0xFF000000);
        }
        const QString path = pathFor("scans/" + relative);
        // The format follows from the suffix of the path, and -1 is Qt's default quality. This is
        // EXPECT and not ASSERT because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(image.save(path, nullptr, noise ? 95 : -1));
        return path;
    }
    // The picture keeps pointing at `path`, while its thumbnail is set by hand and does not depend
    // on the size of that image. An empty title leaves the name as initInMoc made it.
    FTPicture* picture(FTPerson* owner, const QString& path, const QString& title = {})
    {
        FTPicture* p = FTPicture::initInMoc(moc.get(), path, owner);
        QImage thumbnail(60, 40, QImage::Format_RGB32);
        thumbnail.fill(Qt::darkGreen);
        p->setThumbnailImage(thumbnail);
        if (!title.isEmpty())
            p->setName(title);
        return p;
    }
    // The media file the thumbnail's map of `p`'s page links to, relative to the top of the page set.
    QStringList mediaLinksOn(const FTPerson* p) const
    {
        QStringList out;
        // The coordinates are those of the 60 × 40 thumbnail from picture(). The `../../` stays
        // outside the capture, so a result such as Media/Media_01/wide.jpg can go straight to
        // bytes().
        static const QRegularExpression area("<area shape='rect' coords='0,0,60,40' href='../../([^']*)'");
        for (auto it = area.globalMatch(file(pageOf(p))); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }
};
} // namespace

TEST_F(PicturesAndMedia, MediaNamesKeepOnlyPlainLettersDigitsUnderscoresAndDots)
{
    // A space becomes a bare underscore, while other characters become their decimal code between
    // underscores: `(` is 40 and `)` is 41, hence `_40_1_41_`. The case of the suffix is kept.
    EXPECT_EQ(HtmlPictureWriter::mediaName("My Photo (1).JPG"), "My_Photo__40_1_41_.JPG");
    EXPECT_EQ(HtmlPictureWriter::mediaName("Zoë's.tif"), "Zo_235__39_s.tif");
    EXPECT_EQ(HtmlPictureWriter::mediaName("a-b.c_d"), "a_45_b.c_d");
}

TEST_F(PicturesAndMedia, MediaCopiesAreReducedOnlyWhenLargeAndNeverPdfs)
{
    // One source file and the copy expected of it. A width of 0 marks a file that is not an image
    // and is written as text.
    struct Case {
        QString file;
        int width;
        bool noise;
        QString media;      // expected name in the media folder
        int mediaWidth;     // 0: the source's bytes unchanged
    };
    // The first file is large in bytes but not wide, so it is re-encoded at its own width; the
    // second is small in bytes but 900 wide, so it is scaled to 750. Both end in .jpg, whatever
    // their suffix was. The third is under both limits and stays as it is, as does the PDF.
    const QList<Case> cases = {
        {"My Photo (1).JPG", 600, true, "My_Photo__40_1_41_.jpg", 600},
        {"wide.png", 900, false, "wide.jpg", 750},
        {"narrow.jpg", 700, false, "narrow.jpg", 0},
        {"scan.pdf", 0, false, "scan.pdf", 0},
    };
    QList<FTPerson*> people;
    QStringList sources;
    for (const Case& c : cases) {
        QString path;
        if (c.width) {
            path = imageFile(c.file, c.width, 450, c.noise);
        } else {
            path = pathFor("scans/" + c.file);
            TestSupport::writeFile(path, "%PDF-1.4\n% a scan\n");
        }
        const qint64 size = QFileInfo(path).size();
        // Guards the premise of the cases: if an encoder gave a file of another size, a case would
        // no longer test the reason it stands for.
        EXPECT_TRUE(c.noise ? size > 50000 : size <= 50000) << c.file.toStdString() << " " << size;
        FTPerson* p = born(c.file.left(4) + " Owner", F(), 1800, 1870);
        picture(p, path);
        people << p;
        sources << path;
    }
    options.copyMediaFiles = true;
    ASSERT_TRUE(publish(0));
    // `people` and `sources` were filled in the order of `cases`, so one index serves all three.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file.toStdString());
        const QStringList links = mediaLinksOn(people[i]);
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(links[0], "Media/Media_01/" + c.media);
        const QByteArray copy = bytes(links[0]);
        if (c.mediaWidth) {
            const QImage reduced = QImage::fromData(copy, "JPEG");
            EXPECT_EQ(reduced.width(), c.mediaWidth);
            // The proportions are kept: 450 * 750 / 900 = 375 for the wide picture, and 450 for
            // the one that keeps its width.
            EXPECT_EQ(reduced.height(), 450 * c.mediaWidth / c.width);
        } else {
            EXPECT_EQ(copy, TestSupport::readFile(sources[i]));
        }
    }

    // Without reduction every file is copied as it is, under its cleaned name.
    options.compressMediaFiles = false;
    // The second run uses the same generator with the changed options. Nothing is re-encoded now,
    // so the name keeps its .JPG.
    ASSERT_TRUE(publish(0));
    EXPECT_EQ(mediaLinksOn(people[0]), QStringList {"Media/Media_01/My_Photo__40_1_41_.JPG"});
    EXPECT_EQ(bytes("Media/Media_01/My_Photo__40_1_41_.JPG"), TestSupport::readFile(sources[0]));
}

// Different files that come to one name in a folder keep apart: the first keeps the name, later ones are numbered,
// and each thumbnail opens its own picture. One file shown twice is copied once.
TEST_F(PicturesAndMedia, PicturesThatCleanToOneNameEachKeepTheirOwnFile)
{
    struct Case {
        QString owner;
        QString file;
        bool noise;
        QColor colour;
        QString media;
    };
    // The order matters, as the first to claim a name keeps it. `x y.jpg` cleans to `x_y.jpg`, so
    // Bob's file, which already has that name, becomes `x_y_2.jpg`. Cid's noisy PNG takes
    // `pic.jpg` only through its reduction, and so pushes Dan's to `pic_2.jpg`.
    const QList<Case> cases = {
        {"Abe Same", "a/x y.jpg", false, Qt::red, "x_y.jpg"},
        {"Bob Same", "b/x_y.jpg", false, Qt::blue, "x_y_2.jpg"},
        {"Cid Same", "a/pic.png", true, Qt::black, "pic.jpg"},   // reduced to .jpg
        {"Dan Same", "b/pic.jpg", false, Qt::yellow, "pic_2.jpg"},
        {"Eve Same", "a/x y.jpg", false, Qt::red, "x_y.jpg"},    // Abe's file again
    };
    QList<FTPerson*> people;
    for (const Case& c : cases) {
        // Eve's file is already there from Abe's turn, so both pictures refer to the same path.
        const QString path = QFileInfo::exists(pathFor("scans/" + c.file)) ? pathFor("scans/" + c.file)
                                                                           : imageFile(c.file, 300, 200, c.noise, c.colour);
        FTPerson* p = born(c.owner, M(), 1800, 1870);
        picture(p, path);
        people << p;
    }
    options.copyMediaFiles = true;
    ASSERT_TRUE(publish(0));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].owner.toStdString());
        EXPECT_EQ(mediaLinksOn(people[i]), QStringList {"Media/Media_01/" + cases[i].media});
        const QImage copy = QImage::fromData(bytes("Media/Media_01/" + cases[i].media));
        ASSERT_FALSE(copy.isNull());
        // JPEG shifts colours slightly, so only the top three bits of each channel are compared,
        // at the centre of the 300 × 200 picture: red 0xFF0000 gives 0xE00000, and so does
        // 0xFE0101. The mask also drops the alpha. Noise has no single colour to compare.
        if (!cases[i].noise)
            EXPECT_EQ(copy.pixelColor(150, 100).rgb() & 0xE0E0E0, cases[i].colour.rgb() & 0xE0E0E0);
    }
    QStringList media = QDir(root() + "/Media/Media_01").entryList(QDir::Files);
    media.sort();
    // Four files for five pictures, since Eve's shares Abe's copy.
    EXPECT_EQ(media, (QStringList {"pic.jpg", "pic_2.jpg", "x_y.jpg", "x_y_2.jpg"}));
}

TEST_F(PicturesAndMedia, TheSectionShowsThePersonSpousesAndChildrenWithCaptionsAndNotes)
{
    FTPerson* ann = born("Ann Lee", F(), 1800, 1870);
    FTPerson* bob = born("Bob Lee", M(), 1798, 1860);
    FTPerson* cal = born("Cal Lee", M(), 1799, 1861);
    FTPerson* kid = born("Kit Lee", M(), 1825, 1890);
    FTPerson* other = born("Oli Lee", M(), 1827, 1891);
    couple(ann, bob);
    couple(ann, cal);
    // Oli comes before Kit but has no picture, so he must leave no thumbnail among those expected
    // below.
    link(ann, other);
    link(ann, kid);
    moc->setFocalPerson(ann);
    // The line break in the notes must come out as `<br/>` on the page.
    picture(ann, imageFile("ann.jpg", 80, 60, false), "Ann at the seaside")->setNotes("Taken in 1850\nat Whitby");
    picture(ann, imageFile("ann2.jpg", 80, 60, false), "Ann's wedding");
    picture(cal, imageFile("cal.jpg", 80, 60, false));
    picture(kid, imageFile("kid.jpg", 80, 60, false));
    options.picturesOfChildren = true;
    options.allPicturesOfPerson = true;
    options.includeNotesForPictures = true;
    ASSERT_TRUE(publish(0));

    const QString page = file(pageOf(ann));
    const qsizetype table = page.indexOf("<table class='picturesTable'>");
    ASSERT_GE(table, 0);
    // Cut down to the pictures table, so that images and text elsewhere on the page cannot affect
    // the counts and positions.
    const QString section = page.mid(table, page.indexOf("</table>", table) - table);
    const QString thumbs = "../../Thumbnails/Thumbnails_01/";
    // Ann's picture, Cal's (Bob has none), then "+= " and Kit's, then all of Ann's pictures.
    QStringList sources;
    static const QRegularExpression img("<img src='([^']*)' alt='([^']*)' usemap='#(P\\d+_\\d\\d(?:_\\d+)?)'/> \n");
    for (auto it = img.globalMatch(section); it.hasNext();)
        sources << it.next().captured(1);
    const auto P = [](const FTPerson* p) { return PublishAsHtml::filenameForPerson(p); };
    // Ann's first picture appears twice: as her default under the plain name, then in the full
    // list, which is numbered from _00.
    EXPECT_EQ(sources, (QStringList {thumbs + P(ann) + ".jpg", thumbs + P(cal) + ".jpg", thumbs + P(kid) + ".jpg",
                                     thumbs + P(ann) + "_00.jpg", thumbs + P(ann) + "_01.jpg"}));
    EXPECT_EQ(section.count("+= "), 1);
    EXPECT_LT(section.indexOf(P(cal) + ".jpg"), section.indexOf("+= "));
    EXPECT_LT(section.indexOf("+= "), section.indexOf(P(kid) + ".jpg"));
    EXPECT_TRUE(page.contains("<table class='notesTable'>\n<tr><td>\nPic P1. Taken in 1850<br/>at Whitby<p>"))
        << page.toStdString();

    // Captioned thumbnails: the picture over a strip 13 (default pictures) or 26 (all pictures) high.
    EXPECT_EQ(QImage::fromData(bytes("Thumbnails/Thumbnails_01/" + P(ann) + ".jpg")).size(), QSize(60, 53));
    // The thumbnail's 40 rows plus the strip: 40 + 13 = 53 and 40 + 26 = 66. The width stays 60.
    EXPECT_EQ(QImage::fromData(bytes("Thumbnails/Thumbnails_01/" + P(ann) + "_01.jpg")).size(), QSize(60, 66));
    EXPECT_FALSE(page.contains("<map id='P")); // media are not copied by default
}

// The default picture's thumbnail and the first of all pictures would both take the map id P<n>_00: each keeps an
// id of its own, and each thumbnail's map leads to its own picture.
TEST_F(PicturesAndMedia, EveryThumbnailOnAPageHasAMapIdOfItsOwn)
{
    FTPerson* ann = born("Ann Lee", F(), 1800, 1870);
    moc->setFocalPerson(ann);
    picture(ann, imageFile("first.png", 80, 60, false));
    // Making the second picture the default sets the plain thumbnail and _00 on different files,
    // so a map shared by the two would show up as a wrong link.
    ann->setDefaultPicture(picture(ann, imageFile("second.png", 80, 60, false)));
    options.allPicturesOfPerson = true;
    options.copyMediaFiles = true;
    ASSERT_TRUE(publish(0));

    const QString page = file(pageOf(ann));
    static const QRegularExpression img("<img src='[^']*/([^'/]*)' alt='[^']*' usemap='#([^']*)'/>");
    // The back-reference demands that name and id agree; the second capture is the bare file name
    // of the link.
    static const QRegularExpression map("<map id='([^']*)' name='\\1'>\n<area [^>]* href='[^']*/([^'/]*)'");
    QMap<QString, QString> mediaOfMap;
    // Kept beside the map because inserting a repeated id would overwrite the earlier entry and
    // hide the duplicate.
    QStringList ids;
    for (auto it = map.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        ids << m.captured(1);
        mediaOfMap.insert(m.captured(1), m.captured(2));
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(' ').toStdString();
    QStringList shown; // thumbnail -> the media its map leads to
    for (auto it = img.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        // An id without a map yields an empty string, which makes the comparison below fail.
        shown << m.captured(1) + " " + mediaOfMap.value(m.captured(2));
    }
    const QString P = PublishAsHtml::filenameForPerson(ann);
    EXPECT_EQ(shown, (QStringList {P + ".jpg second.png", P + "_00.jpg first.png", P + "_01.jpg second.png"}));
}

TEST_F(PicturesAndMedia, ASpouseWithoutAPictureStillCountsAndHiddenPeopleShowNone)
{
    FTPerson* ann = born("Ann Lee", F(), 1800, 1870);
    FTPerson* bob = born("Bob Lee", M(), 1798, 1860);
    // With no death year, and a birth in 1990 against a clock set to 2024, Liv falls under the
    // fixture's option to exclude living people, although she has a picture.
    FTPerson* liv = born("Liv Lee", F(), 1990);
    couple(ann, bob);
    link(ann, liv);
    picture(liv, imageFile("liv.jpg", 80, 60, false));
    options.picturesOfChildren = true;
    options.defaultPictureOfPerson = false;
    ASSERT_TRUE(publish(0));
    const QString page = file(pageOf(ann));
    // Bob's place alone is enough for the table to be written, with an empty cell; Ann's own
    // default picture is switched off and Liv is hidden.
    EXPECT_TRUE(page.contains("<table class='picturesTable'>\n<tr><td></td></tr></table>\n"));
    EXPECT_FALSE(page.contains("<img src='../../Thumbnails"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/Thumbnails/Thumbnails_00/" + PublishAsHtml::filenameForPerson(liv) + ".jpg"));
}
