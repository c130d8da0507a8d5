// Picture files named by a tree moved from another program: how each reference is read (a file here, another
// computer's, a text that names no file) and said in the log, what a file too large for a picture or for the room left
// and a link to what is no picture come to, and that import, export and import again keep the same database.

#include "FullDisk.h"
#include "MovedTreeFixture.h"
#include "NamesOf.h"
#include "TestSupport.h"

#include "model/FTPerson.h"
#include "model/FTPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

using namespace MovedTreeSupport;

namespace {

class GedcomMovedTreePictures : public MovedTree {
protected:
    // A small picture of its own at `relative` under the test's folder, `width` wide; answers its path.
    QString picture(const QString& relative, int width = 8)
    {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(width, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return path;
    }
    // A picture's first bytes and then nothing to `size`, as a hostile or broken file is: sparse, so it costs no disk.
    QString hollowPicture(const QString& relative, qint64 size)
    {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(TestSupport::writeFile(path, pngHeaderOnly(8)));
        EXPECT_TRUE(QFile::resize(path, size)) << path.toStdString();
        return path;
    }
    QString picturesFolder() const { return dataDirectory() + "/Pictures"; }
    // What the pictures folder holds (temporaries of a copy begun too).
    QStringList picturesFolderFiles() const
    {
        return QDir(picturesFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

// The pictures of the person, "<original file name> | <the file's name in the pictures folder>", in the file's order.
QStringList picturesOf(FTMoc& db, const char* name)
{
    QStringList out;
    if (FTPerson* p = personNamed(db, name))
        for (const FTPicture* picture : p->picturesArray())
            out << QStringLiteral("%1 | %2")
                       .arg(picture->originalFilename(), QFileInfo(picture->filename()).fileName());
    return out;
}

// The four ways a file links a picture: GEDCOM 7 and 5.5 (one of them declared 5.5.1), a link of the person's own and
// a picture record.
struct Form {
    const char* what;
    bool gedcom7;
    bool record;
    const char* header;  // the lines of the header that name the version
};
const Form kForms[] = {
    {"GEDCOM 7, a link of the person's own", true, false, "1 GEDC\n2 VERS 7.0\n"},
    {"GEDCOM 7, a picture record", true, true, "1 GEDC\n2 VERS 7.0\n"},
    {"GEDCOM 5.5, a link of the person's own, no FORM", false, false, "1 CHAR UTF-8\n"},
    {"GEDCOM 5.5.1, a picture record", false, true, "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"},
};

// The file of one person, Pia Pictures, who links a picture for each of `references`, in the form given.
QByteArray fileOf(const Form& form, const std::vector<QByteArray>& references, const char* mediaType = "image/jpeg")
{
    QByteArray person = "0 @I1@ INDI\n1 NAME Pia /Pictures/\n1 SEX F\n";
    QByteArray records;
    int n = 0;
    for (const QByteArray& reference : references) {
        const QByteArray formLine = form.gedcom7 ? QByteArray("FORM ") + mediaType
                                                 : QByteArray("FORM ") + QByteArray(mediaType).split('/').last();
        if (form.record) {
            const QByteArray id = "@M" + QByteArray::number(++n) + "@";
            person += "1 OBJE " + id + "\n";
            records += "0 " + id + " OBJE\n1 FILE " + reference + "\n2 " + formLine + "\n";
        } else {
            person += "1 OBJE\n2 FILE " + reference + "\n";
            if (form.gedcom7)
                person += "3 " + formLine + "\n";
        }
    }
    return withHeader(person + records, form.header);
}

} // namespace

// A file whose size no picture, scan or document needs (a picture's first bytes before nothing, to 2 GB) is never
// copied: the log says its size and why, the import window says so, and nothing of it reaches the pictures folder.
// A picture beside it is taken in as before, and the database comes back row for row.
TEST_F(GedcomMovedTreePictures, AFileLargerThanAnyPictureIsRefusedWithItsSize)
{
    const qint64 twoGigabytes = qint64(2) << 30;
    const QString big = hollowPicture("media/big", twoGigabytes);
    const QString justOver = hollowPicture("media/just over.png", FTPicture::kMaxFileBytes + 1);
    picture("media/small.png");
    const QLocale locale;
    const auto bytes = [&](qint64 size) { return QStringLiteral("(%1 bytes)").arg(locale.toString(size)); };

    const Case cases[] = {
        {"GEDCOM 7: the file without an extension its form names a png, and one a byte over the limit",
         withHeader("0 @M1@ OBJE\n1 FILE media/big\n2 FORM image/png\n"
                    "0 @I1@ INDI\n1 NAME Pia /Pictures/\n1 SEX F\n1 OBJE @M1@\n"
                    "1 OBJE\n2 FILE media/just%20over.png\n3 FORM image/png\n"
                    "1 OBJE\n2 FILE media/small.png\n3 FORM image/png\n",
             "1 GEDC\n2 VERS 7.0\n"),
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(picturesOf(*db->db, "Pia Pictures"),
                     QStringList({dir.path() + "/media/small.png | small.png"}));
             const QStringList lines = {
                 "OBJE.FILE, invalid value = \"media/big\", record ignored, " + big + " is 2.0 GB "
                     + bytes(twoGigabytes)
                     + ": larger than any picture, scan or document needs, and it was not taken in. A picture file may "
                       "be at most 1.0 GB " + bytes(FTPicture::kMaxFileBytes) + ".",
                 "INDI.OBJE.FILE, invalid value = \"media/just%20over.png\", record ignored, " + justOver
                     + " is 1.0 GB " + bytes(FTPicture::kMaxFileBytes + 1) + ": larger than any picture",
             };
             for (const QString& line : lines)
                 EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << "\n" << first.log.toStdString();
             // (The window's other message says the file is read as GEDCOM 5.5.1.)
             const QStringList told = first.shown.filter("not taken into the database");
             ASSERT_EQ(told.size(), 1) << first.shown.join('\n').toStdString();
             EXPECT_TRUE(told[0].startsWith("2 picture files were not taken into the database, the log names each. "
                                            "The first: " + big + " is 2.0 GB"))
                 << told[0].toStdString();
             EXPECT_FALSE(exported.contains("media/big")) << exported.toStdString();
             EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
         }},
        {"GEDCOM 5.5: the same file by its form, a link of the person's own",
         "0 @I1@ INDI\n1 NAME Pia /Pictures/\n1 SEX F\n1 OBJE\n2 FORM png\n2 FILE media/big\n",
         [&](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_TRUE(picturesOf(*db->db, "Pia Pictures").isEmpty());
             EXPECT_TRUE(first.log.contains("INDI.OBJE.FILE, invalid value = \"media/big\", record ignored, " + big
                                            + " is 2.0 GB " + bytes(twoGigabytes)))
                 << first.log.toStdString();
             ASSERT_EQ(first.shown.size(), 1);
             EXPECT_TRUE(first.shown[0].startsWith("1 picture file was not taken into the database: " + big + " is "
                                                   "2.0 GB"))
                 << first.shown[0].toStdString();
         }},
    };
    runCases(cases, true);
    EXPECT_EQ(picturesFolderFiles(), QStringList({"small.png"}));
}

// A copy the disk of the pictures folder has no room for is never begun: the file is refused before a byte is written,
// with its size and the room left, in the log and the window; a picture that fits is taken in beside it.
TEST_F(GedcomMovedTreePictures, ACopyTheDiskHasNoRoomForIsNeverBegun)
{
    const FullDisk disk(picturesFolder(), "size=1m");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    const QString scan = hollowPicture("media/scan.png", qint64(2) << 20);
    picture("media/small.png");

    const Case cases[] = {
        {"a scan of 2 MB for a disk of 1 MB, and a small picture",
         "0 @I1@ INDI\n1 NAME Pia /Pictures/\n1 SEX F\n1 OBJE\n2 FORM png\n2 FILE media/scan.png\n"
         "1 OBJE\n2 FORM png\n2 FILE media/small.png\n",
         [&](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(picturesOf(*db->db, "Pia Pictures"),
                     QStringList({dir.path() + "/media/small.png | small.png"}));
             const QString line = "INDI.OBJE.FILE, invalid value = \"media/scan.png\", record ignored, " + scan
                 + " is 2.0 MB, and the disk of the pictures folder " + picturesFolder() + " has only ";
             EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << "\n" << first.log.toStdString();
             EXPECT_TRUE(first.log.contains(" free: it was not copied.")) << first.log.toStdString();
             ASSERT_EQ(first.shown.size(), 1);
             EXPECT_TRUE(first.shown[0].startsWith("1 picture file was not taken into the database: " + scan))
                 << first.shown[0].toStdString();
             EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
         }},
    };
    runCases(cases, true);
    EXPECT_EQ(picturesFolderFiles(), QStringList({"small.png"}));
}

// A "file:" URI names a file of this computer when its host is "localhost", in any case, or none: the file is found
// and taken in, in either version, in a link of the person's own and in a picture record. Any other host, and a
// network path, is another computer's: the reference is kept as written, the log says whose, and the export writes
// it back unchanged.
TEST_F(GedcomMovedTreePictures, AFileUriOfAnotherComputerIsKeptAsWrittenAndOneOfLocalhostIsFound)
{
    const QString here = picture("media/here now.png");
    const QByteArray absolute = here.toUtf8();
    const QByteArray escaped = QUrl::fromLocalFile(here).toEncoded().mid(int(qstrlen("file://")));
    const std::vector<QByteArray> local = {
        "file://localhost" + absolute,
        "file://LOCALHOST" + escaped,
        "file://LocalHost" + absolute,
        "file:///" + absolute.mid(1),
        "file:" + absolute,
        "FILE:" + escaped,
    };
    const std::vector<std::pair<QByteArray, QString>> elsewhere = {
        {"file://host.example.com/x.png", "host.example.com"},
        {"file://otherhost/family/x.png", "otherhost"},
        {"file://otherhost:8080/x.png", "otherhost:8080"},
        {"file:////server/share/x.png", "server"},
        {"\\\\server\\share\\x.png", "server"},
        {"//server/share/x.png", "server"},
    };
    std::vector<QByteArray> references = local;
    for (const auto& [reference, computer] : elsewhere)
        references.push_back(reference);

    std::vector<Case> cases;
    for (const Form& form : kForms)
        cases.push_back({form.what, fileOf(form, references, "image/png"),
            [&](Imported& first, const QString& exported, Imported& second) {
                QStringList expected;
                for (std::size_t i = 0; i < local.size(); ++i)
                    expected << here + " | here now.png";
                for (const auto& [reference, computer] : elsewhere)
                    expected << QString::fromUtf8(reference) + " | ";
                for (Imported* db : {&first, &second})
                    EXPECT_EQ(picturesOf(*db->db, "Pia Pictures"), expected);
                for (const auto& [reference, computer] : elsewhere) {
                    const QString written = QString::fromUtf8(reference);
                    const QString line = ".FILE, not a file on this computer, value = \"" + written
                        + "\", no action, a file of the computer " + computer + ": the picture keeps its address";
                    EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << "\n" << first.log.toStdString();
                    EXPECT_TRUE(exported.contains("2 FILE " + written + "\r\n")) << written.toStdString();
                }
                EXPECT_EQ(first.log.count(QStringLiteral("Picture file taken into the database: ") + here),
                    qsizetype(local.size()));
            }});
    for (const Case& c : cases) {
        const Case one[] = {c};
        runCases(one, true);
    }
}

// A reference whose text names no file a computer can have is kept as written, the log says why, and the export writes
// back exactly what was read: an escape that is none, escapes that are no UTF-8 (overlong, a surrogate, cut short),
// an escaped "/" or "\" inside a name, an escaped control character, in either case of hex, in a relative
// reference or a "file:" URI. GEDCOM 5.5 reads "%" as part of a path, and keeps those as missing files' paths; its
// "file:" URI is read as a URI.
TEST_F(GedcomMovedTreePictures, AReferenceThatNamesNoFileIsKeptAsWrittenWithItsReason)
{
    const std::vector<std::pair<QByteArray, QString>> gedcom7 = {
        {"media/Bront%ZZ.jpg", "\"%ZZ\" is no escape"},
        {"media/half%4.jpg", "\"%4.\" is no escape"},
        {"media%/end.jpg", "\"%/e\" is no escape"},
        {"media/a%00.jpg", "\"%00\" stands for a control character"},
        {"media/b%0a.jpg", "\"%0a\" stands for a control character"},
        {"media/c%7F.jpg", "\"%7F\" stands for a control character"},
        {"media/d%C2%85.jpg", "\"%C2%85\" stands for a control character"},
        {"media/%C0%AE%C0%AE/x.jpg", "\"%C0%AE%C0%AE\" stands for no UTF-8 text"},
        {"media/e%ED%A0%80.jpg", "\"%ED%A0%80\" stands for no UTF-8 text"},
        {"media/f%C3.jpg", "\"%C3\" stands for no UTF-8 text"},
        {"media/g%e9.jpg", "\"%e9\" stands for no UTF-8 text"},
        {"media%2Fh.jpg", "\"%2F\" stands for a \"/\" inside a name"},
        {"..%2f..%2fi.jpg", "\"%2f\" stands for a \"/\" inside a name"},
        {"media%5Cj.jpg", "\"%5C\" stands for a \"\\\" inside a name"},
    };
    // The same in a file URI, read so in either version; and what names no file in any text.
    const std::vector<std::pair<QByteArray, QString>> fileUris = {
        {"file:///media/Bront%ZZ.jpg", "\"%ZZ\" is no escape"},
        {"file://localhost/media/a%00.jpg", "\"%00\" stands for a control character"},
        {"file:/media/%C0%AE.jpg", "\"%C0%AE\" stands for no UTF-8 text"},
        {"file:///media%2Fk.jpg", "\"%2F\" stands for a \"/\" inside a name"},
        // A control character as written, in a path of either version.
        {"media/tab\there.jpg", "it holds a control character (U+0009)"},
    };
    std::vector<Case> cases;
    for (const Form& form : kForms) {
        std::vector<std::pair<QByteArray, QString>> kept = fileUris;
        if (form.gedcom7)
            kept.insert(kept.end(), gedcom7.begin(), gedcom7.end());
        std::vector<QByteArray> references;
        for (const auto& [reference, why] : kept)
            references.push_back(reference);
        // GEDCOM 5.5's paths: a "%" is part of the name, and a missing file keeps its path as written.
        if (!form.gedcom7)
            for (const auto& [reference, why] : gedcom7)
                references.push_back(reference);
        cases.push_back({form.what, fileOf(form, references),
            [&, kept, references](Imported& first, const QString& exported, Imported& second) {
                QStringList expected;
                for (const QByteArray& reference : references)
                    expected << QString::fromUtf8(reference) + " | ";
                for (Imported* db : {&first, &second})
                    EXPECT_EQ(picturesOf(*db->db, "Pia Pictures"), expected);
                for (const auto& [reference, why] : kept) {
                    const QString line = ".FILE, invalid value = \"" + QString::fromUtf8(reference)
                        + "\", no action, no file can have this name: " + why + "; the picture keeps it as written";
                    EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << "\n" << first.log.toStdString();
                }
                for (const QByteArray& reference : references)
                    EXPECT_TRUE(exported.contains("2 FILE " + QString::fromUtf8(reference) + "\r\n"))
                        << reference.toStdString() << "\n" << exported.toStdString();
                EXPECT_FALSE(exported.contains(QChar(0))) << "no control character is written";
            }});
    }
    for (const Case& c : cases) {
        const Case one[] = {c};
        runCases(one, true);
    }
}

// A link to what is no picture (a pipe, the process's environment, a device, text or a picture far too large under
// pictures' names, named beside the GEDCOM file or by an absolute path without an extension) leaves nothing but its
// log line, with why; one to a missing file beside them is kept.
TEST_F(GedcomMovedTreePictures, ALinkToWhatIsNoPictureLeavesOnlyItsLogLine)
{
    const QString pictures = dir.path() + "/refused";
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pictures + "/pipe.jpg").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/proc/self/environ", pictures + "/environ.jpg"));
    ASSERT_TRUE(QFile::link("/dev/zero", pictures + "/zero.jpg"));
    ASSERT_TRUE(TestSupport::writeFile(pictures + "/text.jpg", "not a picture\n"));
    ASSERT_TRUE(TestSupport::writeFile(pictures + "/huge.png", pngHeaderOnly(30000)));
    const QStringList refused = {"refused/pipe.jpg", "refused/environ.jpg", "refused/zero.jpg", "refused/text.jpg",
                                 "refused/huge.png"};
    QByteArray refusedLinks;
    for (const QString& file : refused)
        refusedLinks += "1 OBJE\n2 FILE " + file.toUtf8() + "\n2 TITL Refused\n";

    const Case cases[] = {
        {"a picture link refused for what it leads to leaves only its log line; one to a missing file is kept",
         "0 @I1@ INDI\n1 NAME Pic /Kept/\n1 SEX M\n" + refusedLinks + "1 OBJE\n2 FILE refused/missing.jpg\n",
         [refused](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* pic = personNamed(*db->db, "Pic Kept");
                 ASSERT_TRUE(pic);
                 ASSERT_EQ(pic->picturesArray().size(), 1);
                 EXPECT_TRUE(pic->picturesArray().first()->originalFilename().endsWith("refused/missing.jpg"));
             }
             for (const QString& file : refused)
                 EXPECT_TRUE(first.log.contains(QStringLiteral("INDI.OBJE.FILE, invalid value = \"%1\", record "
                                                               "ignored, ").arg(file)))
                     << file.toStdString() << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("30000")) << "refused for its size";
             EXPECT_EQ(exported.count("1 OBJE"), 1);
             EXPECT_FALSE(exported.contains("Refused"));
         }},
        {"a picture link to no picture leaves nothing but its log line",
         "0 @I1@ INDI\n1 NAME Pic /Refused/\n1 SEX M\n1 OBJE\n2 FORM jpg\n2 FILE /dev/zero\n"
         "1 OBJE\n2 FORM jpg\n2 FILE /proc/self/environ\n2 TITL Environment\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(db->db->count<FTPicture>(), 0);
             // Named without an extension, each is read for the kind its form names, and refused for what it is.
             for (const char* line : {"INDI.OBJE.FILE, invalid value = \"/dev/zero\", record ignored, not a plain file",
                      "INDI.OBJE.FILE, invalid value = \"/proc/self/environ\", record ignored, not a picture, PDF, "
                      "sound or movie"})
                 EXPECT_TRUE(first.log.contains(QString::fromLatin1(line))) << line << first.log.toStdString();
             EXPECT_FALSE(exported.contains("OBJE"));
         }},
    };
    runCases(cases, true);
}

// An address elsewhere goes out as it came, and its FORM is the kind of the file it names, whatever follows the name
// (a query, a fragment): so it comes back. A "file:" URI of a Windows drive is such an address, another computer's
// file, kept as written and said so in the log, never a path of this computer.
TEST_F(GedcomMovedTreePictures, AnAddressGoesBackAsItCameWithTheKindOfItsFile)
{
    const std::vector<std::pair<QByteArray, QString>> addresses = {
        {"https://pictures.example.org/p.jpg?size=large&id=7#face", "jpg"},
        {"https://pictures.example.org/family/q.jpeg?w=1", "jpeg"},
        {"http://pictures.example.org/r.png#face", "png"},
        {"file:///c:/windows/absolute.jpg", "jpg"},
        {"file://localhost/D:/Family%20Photos/b.jpg", "jpg"},
    };
    const std::vector<std::pair<QByteArray, QString>> said = {
        {"https://pictures.example.org/p.jpg?size=large&id=7#face", "the picture keeps its address"},
        {"file:///c:/windows/absolute.jpg",
         "a file of the drive C: of a Windows computer: the picture keeps its address"},
        {"file://localhost/D:/Family%20Photos/b.jpg",
         "a file of the drive D: of a Windows computer: the picture keeps its address"},
    };
    std::vector<QByteArray> references;
    for (const auto& [address, kind] : addresses)
        references.push_back(address);
    std::vector<Case> cases;
    for (const Form& form : kForms)
        cases.push_back({form.what, fileOf(form, references),
            [&](Imported& first, const QString& exported, Imported& second) {
                QStringList expected;
                for (const auto& [address, kind] : addresses)
                    expected << QString::fromUtf8(address) + " | ";
                for (Imported* db : {&first, &second})
                    EXPECT_EQ(picturesOf(*db->db, "Pia Pictures"), expected);
                for (const auto& [address, kind] : addresses) {
                    const QString lines = "2 FILE " + QString::fromUtf8(address) + "\r\n2 FORM " + kind + "\r\n";
                    EXPECT_TRUE(exported.contains(lines)) << lines.toStdString() << exported.toStdString();
                }
                for (const auto& [address, why] : said) {
                    const QString line = ".FILE, not a file on this computer, value = \"" + QString::fromUtf8(address)
                        + "\", no action, " + why + "\n";
                    EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << "\n" << first.log.toStdString();
                }
                for (const char* refused : {"wrong file extension", "unrecognised value"})
                    EXPECT_FALSE(second.log.contains(refused)) << second.log.toStdString();
            }});
    for (const Case& c : cases) {
        const Case one[] = {c};
        runCases(one, true);
    }
}

// Every path a file names is said in the log, with what became of it: a file taken in, a missing one kept to be found
// again (with where it was looked for), another computer's kept as written with whose it is, a text that names no file
// kept as written with why, whatever its name (a "%" last names no extension either: its kind is its form's, and the
// export writes it back so). A path is kept as it reads with its "." and ".." steps taken, however they are spelled
// ("%2e%2e", "%2E%2e"), so that it names nothing the text did not. A step above the root stays at the root, an
// absolute path's or a relative one's, read from the GEDCOM file's folder: such a relative path names a file from the
// root on, and is kept so. "#", "?" and (but for GEDCOM 7's escapes) "%" are parts of a name in any path, a network
// path's and one Windows takes as it stands ("\\?\") too: only a scheme and "//" begin an address.
TEST_F(GedcomMovedTreePictures, EveryPathIsSaidAndKeptAsItsTextReads)
{
    const QString here = picture("media/here.png");
    const QString hashAndQuestion = picture("media/Family #2/what?.png", 9);
    const QString percentToo = picture("media/Family #2/100% what?.png", 10);
    const QString parent = QFileInfo(dir.path()).absolutePath();
    // More steps up than the folders of the test are deep, from the GEDCOM file's folder.
    const QByteArray upAndOver = QByteArray("../").repeated(24);
    const QByteArray hereFromTheRoot = QFile::encodeName(here).mid(1);
    struct Path {
        QByteArray reference;
        QString kept;  // "<original file name> | <the file's name in the pictures folder>"
        QString said;  // the end of the log's line for it
    };
    const auto missing = [&](const QString& lookedFor, const QString& link) {
        return "not a file on this computer, value = \"%1\", no action, no file " + lookedFor
            + " is here: the picture keeps the link " + link + ", to be found again\n";
    };
    const auto whose = [](const QString& whose) {
        return "not a file on this computer, value = \"%1\", no action, " + whose + ": the picture keeps its address\n";
    };
    // Another computer's files, written as its paths, in either version: kept as written, and gone out so.
    const std::vector<Path> elsewhere = {
        {"\\\\server\\Family #2\\scan.jpg", {}, whose("a file of the computer server")},
        {"//server/Family #2/scan.jpg", {}, whose("a file of the computer server")},
        {"\\\\server\\Family 2\\scan.jpg", {}, whose("a file of the computer server")},
        {"\\\\server\\Photos?\\100%\\scan.jpg", {}, whose("a file of the computer server")},
        {"\\\\?\\C:\\Photos\\scan.jpg", {}, whose("a file of the drive C: of a Windows computer")},
        {"\\\\?\\UNC\\server\\share\\x.jpg", {}, whose("a file of the computer server")},
        {"\\\\?\\Volume{26a21bda-a627-11d7-9931-806e6f6e6963}\\scan.jpg", {},
         whose("a file of a Windows computer")},
    };
    const std::vector<Path> gedcom7 = {
        {"media/Bront%", "media/Bront% | ",
         "invalid value = \"%1\", no action, no file can have this name: \"%\" is no escape; the picture keeps it as "
         "written\n"},
        {"media/missing%20one.jpg", "media/missing one.jpg | ",
         missing(dir.path() + "/media/missing one.jpg", "media/missing one.jpg")},
        {"media/%2e%2e/%2E%2e/family-gone.jpg", "../family-gone.jpg | ",
         missing(parent + "/family-gone.jpg", "../family-gone.jpg")},
        {"file:///%2e%2e/%2E%2E/nowhere-of-the-test/x.jpg", "/nowhere-of-the-test/x.jpg | ",
         missing("/nowhere-of-the-test/x.jpg", "/nowhere-of-the-test/x.jpg")},
        {"sub/%2E%2E/media/here.png", here + " | here.png", {}},
        {QByteArray("%2e%2e/").repeated(24) + "nowhere-of-the-test/above.jpg", "/nowhere-of-the-test/above.jpg | ",
         missing("/nowhere-of-the-test/above.jpg", "/nowhere-of-the-test/above.jpg")},
        {upAndOver + hereFromTheRoot, here + " | here.png", {}},
        // A drive is a root: its ".." steps climb to the drive, never out of a folder "C:" to the file's own.
        {"C:/../media/here.png", "C:/media/here.png | ",
         missing(dir.path() + "/C:/media/here.png", "C:/media/here.png")},
        {"media/Family #2/what?.png", hashAndQuestion + " | what?.png", {}},
        // A scheme without "//" begins no address: a name a path can hold.
        {"photos:family/x.jpg", "photos:family/x.jpg | ",
         missing(dir.path() + "/photos:family/x.jpg", "photos:family/x.jpg")},
        {"media/Family%20%232/100%25%20what%3F.png", percentToo + " | 100% what?.png", {}},
    };
    const std::vector<Path> gedcom55 = {
        {"media/./old/../missing two.jpg", "media/missing two.jpg | ",
         missing(dir.path() + "/media/missing two.jpg", "media/missing two.jpg")},
        {"C:\\Scans\\census.jpg", "C:/Scans/census.jpg | ",
         missing(dir.path() + "/C:/Scans/census.jpg", "C:/Scans/census.jpg")},
        {"C:\\..\\..\\media\\here.png", "C:/media/here.png | ",
         missing(dir.path() + "/C:/media/here.png", "C:/media/here.png")},
        {"sub/../media/here.png", here + " | here.png", {}},
        {"/../../../nowhere-of-the-test/root.jpg", "/nowhere-of-the-test/root.jpg | ",
         missing("/nowhere-of-the-test/root.jpg", "/nowhere-of-the-test/root.jpg")},
        {QByteArray("..\\").repeated(24) + "nowhere-of-the-test\\above.jpg", "/nowhere-of-the-test/above.jpg | ",
         missing("/nowhere-of-the-test/above.jpg", "/nowhere-of-the-test/above.jpg")},
        {upAndOver + hereFromTheRoot, here + " | here.png", {}},
        {"media/Family #2/100% what?.png", percentToo + " | 100% what?.png", {}},
    };
    std::vector<Case> cases;
    for (const Form& form : kForms) {
        std::vector<Path> paths = form.gedcom7 ? gedcom7 : gedcom55;
        for (Path path : elsewhere) {
            path.kept = QString::fromUtf8(path.reference) + " | ";
            paths.push_back(path);
        }
        std::vector<QByteArray> references;
        for (const Path& path : paths)
            references.push_back(path.reference);
        cases.push_back({form.what, fileOf(form, references),
            [&, paths, isGedcom7 = form.gedcom7](Imported& first, const QString& exported, Imported& second) {
                QStringList expected;
                for (const Path& path : paths)
                    expected << path.kept;
                for (Imported* db : {&first, &second})
                    EXPECT_EQ(picturesOf(*db->db, "Pia Pictures"), expected);
                for (const Path& path : paths) {
                    const QString line = path.said.isEmpty()
                        ? "Picture file taken into the database: " + path.kept.section(" | ", 0, 0) + "\n"
                        : ".FILE, " + QString(path.said).replace("%1", QString::fromUtf8(path.reference));
                    EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << "\n" << first.log.toStdString();
                }
                for (const Path& path : elsewhere) {
                    const QString lines = "2 FILE " + QString::fromUtf8(path.reference) + "\r\n2 FORM jpg\r\n";
                    EXPECT_TRUE(exported.contains(lines)) << lines.toStdString() << exported.toStdString();
                }
                for (const Imported* db : {&first, &second})
                    EXPECT_FALSE(db->log.contains("wrong file extension")) << db->log.toStdString();
                if (isGedcom7) {
                    EXPECT_TRUE(exported.contains("2 FILE media/Bront%\r\n2 FORM jpg\r\n")) << exported.toStdString();
                }
                // Each path goes out as it was kept: no step into a folder and out again.
                EXPECT_FALSE(exported.contains("/../")) << exported.toStdString();
                EXPECT_FALSE(exported.contains("%2e", Qt::CaseInsensitive)) << exported.toStdString();
            }});
    }
    for (const Case& c : cases) {
        const Case one[] = {c};
        runCases(one, true);
    }
}
