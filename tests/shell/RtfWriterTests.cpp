#include "InstalledPrompts.h"
#include "shell/DataFolders.h"
#include "shell/RtfWriter.h"

#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "LibreOffice.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSizeF>
#include <QTextDocument>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q) { return q.toStdString(); }

class RtfFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::useFreshDefaults();
        tmp = std::make_unique<QTemporaryDir>(TestSupport::tempRoot() + "/rtf-XXXXXX");
        TestSupport::useDataFolder(tmp->path());
    }
    std::unique_ptr<QTemporaryDir> tmp;
    InstalledPrompts prompts;
};

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
}

TEST(RtfEscaping, UserTextCannotBreakOutOfItsParagraph)
{
    struct Case {
        QString text;
        const char* rtf;
    } cases[] = {
        {"plain text, 100% ASCII.", "plain text, 100% ASCII."},
        {"{braces}", "\\{braces\\}"},
        {"Lin}}{coln", "Lin\\}\\}\\{coln"},
        {"say \"hi\"", "say \\uc0\\u34 hi\\uc0\\u34 "},
        {u("Zo\xC3\xAB"), "Zo\\uc0\\u235 "},
        {u("caf\xC3\xA9 \xE2\x82\xAC"), "caf\\uc0\\u233  \\uc0\\u8364 "},
        {"C:\\new", "C:\\\\new"},
        {"note \\par \\b1 {\\rtf1}", "note \\\\par \\\\b1 \\{\\\\rtf1\\}"},
        {u("\xE4\xB8\xAD"), "\\uc0\\u20013 "},                       // U+4E2D, below 32768
        {u("\xEF\xBF\xBD"), "\\uc0\\u-3 "},                          // U+FFFD: signed 16-bit
        {u("\xF0\x9F\x98\x80"), "\\uc0\\u-10179 \\uc0\\u-8704 "},     // U+1F600: a surrogate pair
        {u("\xC2\x80"), "\\uc0\\u128 "},
        {QString(QChar(127)), "\x7f"},
        // No NUL, and no direction control reaching past the text; each right-to-left run isolated
        // (U+2068 ... U+2069), so that the year after a Hebrew name stays after it.
        {QString("a") + QChar(0) + "b", "ab"},
        {u("Eve \xE2\x80\xAE Stray"), "Eve  Stray"},
        {u("\xD7\x93\xD7\x95\xD7\x93 (1853)"), "\\uc0\\u8296 \\uc0\\u1491 \\uc0\\u1493 \\uc0\\u1491 \\uc0\\u8297  (1853)"},
        {u("A \xD7\x93 \xD7\x95, 2 B"), "A \\uc0\\u8296 \\uc0\\u1491  \\uc0\\u1493 \\uc0\\u8297 , 2 B"},
        {u("\xD7\x93 + \xD9\x85"), "\\uc0\\u8296 \\uc0\\u1491 \\uc0\\u8297  + \\uc0\\u8296 \\uc0\\u1605 \\uc0\\u8297 "},
    };
    for (const Case& c : cases) {
        QString t = c.text;
        RtfWriter::cleanTheRtfString(t);
        EXPECT_EQ(s(t), c.rtf) << s(c.text);
    }
}

TEST(RtfEscaping, LineBreaksBecomeParagraphs)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a\r\nb", "a \\par b"},
        {"a\rb\nc\n\nd", "a \\par b \\par c \\par  \\par d"},
        {"no breaks", "no breaks"},
    };
    for (const auto& [text, rtf] : cases) {
        QString t = text;
        RtfWriter::replaceLineFeedsInText(t);
        EXPECT_EQ(s(t), rtf) << text;
    }
    // Escaping comes first, so the paragraph breaks survive and a typed "\par" does not.
    EXPECT_EQ(s(RtfWriter::rtfText("C:\\par\r\n\"x\"", true)), "C:\\\\par \\par \\uc0\\u34 x\\uc0\\u34 ");
    // Within the paragraph, every kind of line end is one RTF line break: a bare one a word processor passes over.
    EXPECT_EQ(s(RtfWriter::rtfText("a\nb\r\nc\rd\n\ne", false)), "a\\line b\\line c\\line d\\line \\line e");
}

TEST_F(RtfFiles, GoldenHeaderAndShortReport)
{
    RtfWriter w(nullptr);
    w.setFileType("rtf");
    w.setDate(QDate(2024, 3, 5));
    w.setColourTable(RtfWriter::standardColourTable(9));
    w.setStyles(RtfWriter::standardStyles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 23, 24, 26}));
    ASSERT_TRUE(w.createOutputFileName(u("Royal92_Ancestors of Zo\xC3\xAB.rtf")));
    EXPECT_EQ(w.localFilename(), u("Royal92_Ancestors of Zo\xC3\xAB.rtf"));
    ASSERT_TRUE(w.openOutputFile());
    ASSERT_TRUE(w.printRTFHeader("A4"));
    w.write("{\\pard\\plain \\s1\\sb280\\sa100\\keepn \\b\\f2\\fs28\\lang1033 ");
    w.writeText(u("Zo\xC3\xAB \"Zed\" O'Brien {1900-1980}"));
    w.write("\\par}\r\n");
    w.write("{\\pard\\plain \\s23\\qj\\li400\\tx800 \\f0\\fs16\\cf2\\lang1033 Birth:\\tab ");
    w.writeText(u("5 Mar 1900, Dublin, \xC3\x89ire"));
    w.write("\\par}\r\n");
    w.write("{\\pard\\plain \\s2\\qj\\li400 \\f0\\fs20\\cf6\\lang1033 ");
    w.writeText(u("Notes: line one\r\nline two with \\par and {braces}\nEmoji \xF0\x9F\x98\x80, Chinese \xE4\xB8\xAD."));
    w.write("\\par}\r\n");
    w.write("{\\pard\\plain \\s0\\f0\\fs20\\lang1033 Report created " + w.dateText() + "\\par}\r\n");
    w.write("}");
    ASSERT_TRUE(w.closeOutputFile());

    const QByteArray written = TestSupport::readFile(w.rtfFilePath());
    EXPECT_TRUE(written.startsWith("{\\rtf1\\mac\\ansicpg10000 \\deff0 \r\n")) << "the header overwrites the mark";
    TestSupport::expectGolden(written, "rtf/short-report.rtf");
    EXPECT_EQ(w.dateText(), "5 March, 2024");
    EXPECT_EQ(w.savedMessage(), LocalizedString("ReportSavedToFile") + ": " + w.rtfFilePath());
}

TEST_F(RtfFiles, HeaderVariants)
{
    RtfWriter w(nullptr);
    w.setFileType("rtf");
    w.setColourTable(RtfWriter::standardColourTable(8));
    w.setStyles({});
    w.setFooter(false);
    ASSERT_TRUE(w.createOutputFileName("Todo"));
    ASSERT_TRUE(w.openOutputFile());
    ASSERT_TRUE(w.printRTFHeader("US Letter"));
    w.write("}");
    w.closeOutputFile();
    const QByteArray rtf = TestSupport::readFile(w.rtfFilePath());
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
                             "\\red0\\green255\\blue0;\\red255\\green255\\blue0;\\red255\\green0\\blue0;"
                             "\\red255\\green0\\blue255;\\red0\\green128\\blue0;}\r\n"));
    EXPECT_TRUE(rtf.contains("}\r\n\\paperw12240\\paperh15840\r\n"));
    EXPECT_FALSE(rtf.contains("stylesheet"));
    EXPECT_FALSE(rtf.contains("{\\footer") || rtf.contains("s242"));
    EXPECT_TRUE(rtf.endsWith("\\endnhere\r\n}"));
    EXPECT_EQ(RtfWriter::standardStyles({0}, 14), QStringList{"{\\s0 \\f0\\fs28\\lang1033 \\snext0 Normal;}"});
}

TEST_F(RtfFiles, NamesRunOutAfterOneHundredAndNothingIsOverwritten)
{
    const QString reports = DataFolders::reportsDirectory();
    QFile(reports + "/List.rtf").open(QIODevice::WriteOnly);
    for (int n = 1; n <= 99; ++n)
        QFile(QStringLiteral("%1/List_%2.rtf").arg(reports).arg(n)).open(QIODevice::WriteOnly);
    RtfWriter w(nullptr);
    w.setFileType("rtf");
    ASSERT_TRUE(w.createOutputFileName("List"));
    EXPECT_EQ(w.rtfFilePath(), reports + "/List_100.rtf");
    EXPECT_EQ(w.localFilename(), "List_100.rtf");

    // Someone else takes the name while the report is written, and no other name is left: the report is not
    // kept, the other file is untouched, and nothing of the report stays behind.
    ASSERT_TRUE(w.openOutputFile());
    {
        QFile other(w.rtfFilePath());
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("someone else's");
    }
    ASSERT_TRUE(w.write("{\\rtf1 }"));
    EXPECT_FALSE(w.closeOutputFile());
    EXPECT_EQ(TestSupport::readFile(w.rtfFilePath()), "someone else's");
    EXPECT_EQ(QDir(reports).entryList(QDir::Files | QDir::Hidden).size(), 101);

    RtfWriter again(nullptr);
    again.setFileType("rtf");
    EXPECT_FALSE(again.createOutputFileName("List"));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.contains("already taken"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning) << "a limit, not a failure";
    EXPECT_FALSE(again.openOutputFile());
}

TEST_F(RtfFiles, CsvThroughTheSameOpeningKeepsTheByteOrderMark)
{
    RtfWriter w(nullptr);
    w.setFileType("csv");
    ASSERT_TRUE(w.createOutputFileName("People/Index"));
    EXPECT_EQ(w.localFilename(), "People|Index.csv");
    ASSERT_TRUE(w.openOutputFile());
    w.write("Name,Born\r\n");
    w.closeOutputFile();
    EXPECT_EQ(TestSupport::readFile(w.rtfFilePath()), "\xEF\xBB\xBFName,Born\r\n");
}

TEST_F(RtfFiles, PicturesInRtfdAndInlineInRtf)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);

    RtfWriter d(nullptr);
    d.setFileType("rtfd");
    ASSERT_TRUE(d.createOutputFileName("Pictures"));
    EXPECT_EQ(d.rtfFilePath(), d.wrapperPath() + "/TXT.rtf");
    EXPECT_EQ(d.outputPath(), d.wrapperPath());
    ASSERT_TRUE(d.openOutputFile());
    ASSERT_TRUE(d.printRTFHeader("A4"));
    ASSERT_TRUE(d.writePicture(image, "Mary Ann/Smith", "12", QSizeF(80, 40)));
    EXPECT_FALSE(QFileInfo::exists(d.wrapperPath())) << "the folder has its name only when whole";
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::red);
    ASSERT_TRUE(d.writePicture(other, "Mary Ann/Smith", "12", QSizeF(80, 40))) << "an existing picture is kept";
    d.write("}");
    ASSERT_TRUE(d.closeOutputFile());
    ASSERT_TRUE(QFileInfo(d.wrapperPath()).isDir());
    const QString tiff = d.wrapperPath() + "/Mary_Ann|Smith_P12.tiff";
    const QByteArray text = TestSupport::readFile(d.rtfFilePath());
    EXPECT_TRUE(text.contains("{{\\NeXTGraphic Mary_Ann|Smith_P12.tiff \\width1600 \\height800 } \xC2\xAC}"));
    EXPECT_EQ(QImage(tiff).size(), QSize(40, 20));

    RtfWriter r(nullptr);
    r.setFileType("rtf");
    ASSERT_TRUE(r.createOutputFileName("Pictures"));
    ASSERT_TRUE(r.openOutputFile());
    ASSERT_TRUE(r.writePicture(image, "Mary", "12", QSizeF(80, 40)));
    r.closeOutputFile();
    const QByteArray inlineRtf = TestSupport::readFile(r.rtfFilePath());
    const QByteArray head = "{\\*\\shppict {\\pict \\picw40 \\pich20 \\picwgoal1600 \\pichgoal800 \\jpegblip \\bin";
    const qsizetype at = inlineRtf.indexOf(head);
    ASSERT_GE(at, 0);
    const qsizetype blank = inlineRtf.indexOf(' ', at + head.size());
    const qsizetype count = inlineRtf.mid(at + head.size(), blank - at - head.size()).toLongLong();
    const QByteArray jpeg = inlineRtf.mid(blank + 1, count);
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8")) << "JPEG bytes follow the count";
    EXPECT_EQ(inlineRtf.mid(blank + 1 + count), "}} ");
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(40, 20));
}

TEST(RichTextToRtf, FormattingTextAndPictures)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("Liberation Serif", 12));
    QImage picture(30, 15, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    doc.addResource(QTextDocument::ImageResource, QUrl("portrait"), picture);
    doc.setHtml(u("<p align=\"center\"><b>Story</b></p>"
                  "<p>Braces {kept} \\par typed, <i>italic</i> <u>under</u> "
                  "<span style=\"color:#ff0000\">red</span> <span style=\"background-color:#c8ffff\">marked</span> "
                  "Zo\xC3\xAB \xF0\x9F\x98\x80<img src=\"portrait\"/></p>"));
    const QString rtf = RtfWriter::fromDocument(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << s(rtf);
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;\\red200\\green255\\blue255;}")) << s(rtf);
    EXPECT_TRUE(rtf.contains("\\pard\\qc\\sb240")) << s(rtf);
    EXPECT_TRUE(rtf.contains("\\b Story}"));
    EXPECT_TRUE(rtf.contains("Braces \\{kept\\} \\\\par typed, }")) << s(rtf);
    EXPECT_TRUE(rtf.contains("\\i italic}") && rtf.contains("\\ul under}") && rtf.contains("\\cf1 red}"));
    EXPECT_TRUE(rtf.contains("\\chcbpat2\\cb2 marked}")) << s(rtf);
    EXPECT_TRUE(rtf.contains("Zo\\uc0\\u235  \\uc0\\u-10179 \\uc0\\u-8704 }"));
    // Balanced groups: no user brace escapes its group.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    const qsizetype pict = rtf.indexOf("{\\*\\shppict {\\pict \\jpegblip ");
    ASSERT_GE(pict, 0);
    const qsizetype start = pict + QString("{\\*\\shppict {\\pict \\jpegblip ").size();
    const QByteArray jpeg = QByteArray::fromHex(rtf.mid(start, rtf.indexOf('}', start) - start).toLatin1());
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(30, 15));
}

// A story or a family group sheet goes into RTF as a report's text does: each right-to-left run isolated, so that
// the year after a Hebrew name stays after it, and a stray override in a name turns nothing around.
TEST(OneWayRtfEscaping, RichTextIsolatesRightToLeftRunsAsReportTextDoes)
{
    const QString texts[] = {
        u("\xD7\x93\xD7\x95\xD7\x93 (1853)"),
        u("Thomas + \xD7\x93\xD7\x95\xD7\x93 + -2+3"),
        u("A \xD7\x93 \xD7\x95, 2 B"),
        u("Eve \xE2\x80\xAE Stray {x}"),
    };
    for (const QString& text : texts) {
        QTextDocument doc;
        doc.setPlainText(text);
        QString plain = text;
        RtfWriter::cleanTheRtfString(plain);
        EXPECT_TRUE(RtfWriter::fromDocument(doc).contains(plain)) << s(text) << " as " << s(plain);
    }
}

// The runs are the paragraph's: a name set half in bold is one isolated run, as a word processor reads it back.
TEST_F(RtfFiles, OneWayARightToLeftNameHalfInBoldIsOneIsolatedRun)
{
    const QString david = u("\xD7\x93\xD7\x95\xD7\x93"), cohen = u("\xD7\x9B\xD7\x94\xD7\x9F");
    QTextDocument doc;
    doc.setHtml("<p>Cohen: " + david + " <b>" + cohen + "</b> (1853)</p>");
    const QString rtf = RtfWriter::fromDocument(doc);
    EXPECT_EQ(rtf.count("\\uc0\\u8296 "), 1) << s(rtf);
    EXPECT_EQ(rtf.count("\\uc0\\u8297 "), 1) << s(rtf);

    if (LibreOffice::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString path = tmp->path() + "/story.rtf";
    ASSERT_TRUE(TestSupport::writeFile(path, rtf.toLatin1()));
    const QString text = LibreOffice::convert(path, "txt", tmp->path());
    ASSERT_FALSE(text.isEmpty());
    QString read = QString::fromUtf8(TestSupport::readFile(text)).trimmed();
    read.remove(QChar(0xFEFF));
    EXPECT_EQ(s(read), s(QString("Cohen: ") + QChar(0x2068) + david + " " + cohen + QChar(0x2069) + " (1853)"));
}
