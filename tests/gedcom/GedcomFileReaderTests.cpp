/*
 * Feeds GEDCOM text to GedcomFileReader and checks what comes out: the detected encoding, the
 * forest of records and the messages. Bytes come from fixture files, from files written to a
 * temporary folder or from literals. Most tests call readData or readFile, which go from bytes to
 * records in one step; where the split lines themselves are checked, loadLinesArray runs first and
 * createGedRecs after it, since the second call empties the line list. Problems with single lines
 * are expected in errorMessages while the read still succeeds, whereas a failed read returns false
 * and reports through the observer. Tests share the helpers at the top but no state, as each
 * builds its own readers.
 */
#include "gedcom/GedRec.h"
#include "gedcom/GedcomFileReader.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomHeaderInfo.h"
#include "gedcom/GedcomReadObserver.h"
#include "gedcom/GedcomTextDecoder.h"

#include "QtPrinters.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Enc = GedcomTextDecoder;

namespace {

// The open is checked with EXPECT because the ASSERT macros return without a value and so cannot
// stand in a function that returns one. After a failed open the test goes on with an empty array,
// so later comparisons fail too; the first failure names the path.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Keeps the texts shown to the user in two lists, so that a test can check that a good file raised
// no alert and that a bad one raised the expected text.
struct RecordingObserver : GedcomReadObserver {
    QStringList alerts;
    QStringList statuses;
    void showMessage(const QString& text) override { alerts.append(text); }
    void setDialogMessage(const QString& text) override { statuses.append(text); }
};

// Rewrites every LF of a fixture (in units of 1 or 2 bytes) as the given line end.
QByteArray withLineEnds(const QByteArray& bytes, int unit, bool bigEndian, const QByteArray& ending)
{
    QByteArray out;
    // Steps by whole units, so a 2-byte file is never looked at across the border of two
    // characters. An odd byte left at the end would not be copied.
    for (qsizetype i = 0; i + unit <= bytes.size(); i += unit) {
        const QByteArray u = bytes.mid(i, unit);
        // Both bytes of a UTF-16 unit are compared, because 0x0A alone can be half of another
        // character: little-endian LF is 0A 00, while 00 0A in that order is U+0A00.
        const bool lf = unit == 1 ? u[0] == '\n' : (bigEndian ? (u[0] == 0 && u[1] == '\n') : (u[0] == '\n' && u[1] == 0));
        if (!lf) {
            out += u;
            continue;
        }
        // Widens each byte of the new line end in the file's own byte order. CR LF becomes 0D 00
        // 0A 00 in little-endian and 00 0D 00 0A in big-endian.
        for (char c : ending) {
            if (unit == 1)
                out += c;
            else if (bigEndian)
                out += QByteArray(1, '\0') + c;
            else
                out += QByteArray(1, c) + '\0';
        }
    }
    return out;
}

QStringList masterLines()
{
    // The UTF-8 fixture is the reference for the other character sets. Its text ends in LF, so the
    // split leaves one empty string after the last line, which has to go before the lists can be
    // compared.
    QStringList lines = QString::fromUtf8(readBytes(TestSupport::dataFile("charsets/family-utf8.ged"))).split(u'\n');
    lines.removeLast();  // after the last line end
    return lines;
}

QString asciiOnly(QString s)
{
    // These three have no canonical decomposition, so the normalization below would leave them as
    // they are; they are replaced by hand first. The rest is split into letter and mark and the
    // marks are dropped: é becomes e plus U+0301, then e.
    s.replace(u'ß', QStringLiteral("ss")).replace(u'ø', u'o').replace(u'£', QStringLiteral("GBP "));
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (!c.isMark())
            out += c;
    return out;
}

// A file from its lines, LF line ends.
QByteArray ged(std::initializer_list<const char*> lines)
{
    // The last line gets its LF as well. Without it the reader would take a final line other than
    // the trailer for one that was cut short and leave it out.
    QByteArray b;
    for (const char* l : lines)
        b += QByteArray(l) + '\n';
    return b;
}

} // namespace

TEST(GedcomFileReader, SameFamilyFromEveryCharacterSetAndLineEnd)
{
    // unit and bigEndian say how the fixture's bytes are to be rewritten, while encoding is what
    // the reader must find by itself. UTF-16 with a byte-order mark is expected as Unicode in both
    // byte orders; without a mark the order is part of the result, UTF16LE or UTF16BE.
    struct Fixture {
        const char* file;
        const char* charLine;
        unsigned encoding;
        int unit;
        bool bigEndian;
        bool ascii;
    } fixtures[] = {
        {"family-utf8.ged", "UTF-8", Enc::UTF8, 1, false, false},
        {"family-utf8-bom.ged", "UTF-8", Enc::UTF8, 1, false, false},
        {"family-ansel.ged", "ANSEL", Enc::ANSEL, 1, false, false},
        {"family-ascii.ged", "ASCII", Enc::ASCII, 1, false, true},
        {"family-cp1252.ged", "ANSI", Enc::CP1252, 1, false, false},
        {"family-macroman.ged", "MACINTOSH", Enc::MacRoman, 1, false, false},
        {"family-utf16le-bom.ged", "UNICODE", Enc::Unicode, 2, false, false},
        {"family-utf16be-bom.ged", "UNICODE", Enc::Unicode, 2, true, false},
        {"family-utf16le.ged", "UNICODE", Enc::UTF16LE, 2, false, false},
        {"family-utf16be.ged", "UNICODE", Enc::UTF16BE, 2, true, false},
    };
    const QByteArray endings[] = {"\n", "\r", "\r\n"};
    for (const Fixture& f : fixtures) {
        QStringList expected = masterLines();
        // The fixtures differ from the reference in their CHAR line, so the expected text is the
        // UTF-8 text with that one value exchanged, and with accents removed for the ASCII file.
        expected.replaceInStrings(QStringLiteral("1 CHAR UTF-8"), QStringLiteral("1 CHAR ") + f.charLine);
        if (f.ascii)
            for (QString& l : expected)
                l = asciiOnly(l);
        const QByteArray lf = readBytes(TestSupport::dataFile(QStringLiteral("charsets/") + f.file));
        for (const QByteArray& ending : endings) {
            SCOPED_TRACE(std::string(f.file) + " with line end " + ending.toHex().toStdString());
            RecordingObserver observer;
            GedcomFileReader reader(&observer);
            // Loading alone leaves the split lines in place for the comparison below. They have to
            // be read before createGedRecs, after which lineCount is 0.
            ASSERT_TRUE(reader.loadLinesArray(withLineEnds(lf, f.unit, f.bigEndian, ending), f.file));
            EXPECT_EQ(reader.gedFileEncoding(), f.encoding);
            EXPECT_EQ(reader.lines(), expected);
            reader.createGedRecs();
            EXPECT_EQ(reader.lineCount(), 0);  // the records hold the text now
            EXPECT_TRUE(reader.errorMessages().isEmpty()) << reader.errorMessages().join('\n').toStdString();
            EXPECT_TRUE(observer.alerts.isEmpty());

            // The forest: six records, the names decoded, continuation lines kept as lines with their blanks.
            GedcomForest& forest = reader.forest();
            ASSERT_EQ(forest.size(), 6);
            // The header and trailer carry no identifier in the file, so the forest files them
            // under fixed keys of its own.
            EXPECT_EQ(forest.keyOf(forest.records().front()), "_HEAD_");
            EXPECT_EQ(forest.keyOf(forest.records().back()), "_TRLR_");
            GedRec* jose = forest.record("I1");
            ASSERT_NE(jose, nullptr);
            const QString name = jose->firstSubRecord("NAME")->value();
            EXPECT_EQ(name, f.ascii ? QStringLiteral("Jose /Muller/") : QStringLiteral("José /Müller/"));
            GedRec* note = jose->firstSubRecord("NOTE");
            ASSERT_EQ(note->subRecords().size(), 2);
            // Blanks on both sides of a CONC break are part of the text: one at the end of the
            // NOTE value, one at the start of the CONC value. Trimming either would change the
            // joined sentence.
            EXPECT_TRUE(note->value().endsWith(QStringLiteral("was ")));
            EXPECT_EQ(note->subRecords()[0]->type(), "CONC");
            EXPECT_TRUE(note->subRecords()[0]->value().startsWith(QStringLiteral(" a baker")));
            EXPECT_EQ(note->subRecords()[1]->value(), "  Second paragraph, kept as written.  ");
            // The same number is expected for LF, CR and CR LF, so a CR LF pair has to count as
            // one line end.
            EXPECT_EQ(note->subRecords()[1]->lineNo(), 18);
            EXPECT_EQ(forest.record("I3")->firstSubRecord("NOTE")->value().left(24), "Mail: soren@example.com,");
            EXPECT_EQ(forest.record("F1")->wifePtr(), "I2");
            // The header keeps the name written in the CHAR line, not the encoding found: the
            // cp1252 fixture gives ANSI here, though gedFileEncoding says CP1252.
            EXPECT_EQ(reader.headerInfo().characterSet, f.charLine);
        }
    }
}

// Blank lines carry nothing, before the header as anywhere else: a file that begins with them is read as if they
// were not there, whatever its character set and line ends.
TEST(GedcomFileReader, BlankLinesBeforeTheHeaderAreSkipped)
{
    // bomBytes is the place where the blank lines go in: after the 3 bytes of the UTF-8 mark or
    // the 2 of the UTF-16 mark, and at 0 where the file has none. Put before the mark, they would
    // keep it from being the start of the file.
    struct {
        const char* file;
        int unit;
        bool bigEndian;
        int bomBytes;
    } fixtures[] = {
        {"family-utf8.ged", 1, false, 0},          {"family-utf8-bom.ged", 1, false, 3},
        {"family-ansel.ged", 1, false, 0},         {"family-utf16le-bom.ged", 2, false, 2},
        {"family-utf16be.ged", 2, true, 0},
    };
    for (const auto& f : fixtures) {
        for (const QByteArray ending : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
            SCOPED_TRACE(std::string(f.file) + " with line end " + ending.toHex().toStdString());
            const QByteArray lf = readBytes(TestSupport::dataFile(QStringLiteral("charsets/") + f.file));
            // An empty line and a line of blanks and a tab between the byte-order mark and the header.
            QByteArray blanks = "\n \t \n";
            // The blank lines need the same width and byte order as the file around them. The
            // UTF-16 mark is itself one 2-byte unit, so withLineEnds, which starts at byte 0,
            // stays in step with the characters.
            if (f.unit == 2) {
                QByteArray wide;
                for (char c : blanks)
                    wide += f.bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
                blanks = wide;
            }
            const QByteArray bytes = lf.left(f.bomBytes) + blanks + lf.mid(f.bomBytes);
            RecordingObserver observer;
            GedcomFileReader reader(&observer);
            ASSERT_TRUE(reader.loadLinesArray(withLineEnds(bytes, f.unit, f.bigEndian, ending), f.file))
                << observer.alerts.join('\n').toStdString();
            reader.createGedRecs();
            EXPECT_TRUE(observer.alerts.isEmpty());
            ASSERT_EQ(reader.forest().size(), 6);
            EXPECT_EQ(reader.forest().keyOf(reader.forest().records().front()), "_HEAD_");
            ASSERT_NE(reader.forest().record("I1"), nullptr);
            EXPECT_EQ(reader.forest().record("I1")->firstSubRecord("NAME")->value(), QStringLiteral("José /Müller/"));
        }
    }
}

TEST(GedcomFileReader, CharacterSetFromTheHeader)
{
    // Pins how the CHAR value is matched: case does not matter and extra blanks before the tag or
    // value are skipped, but a blank after the value counts, so "ANSEL " is an unknown name.
    // Unknown names and a missing CHAR line both give CP1252.
    struct {
        const char* charLine;  // nullptr: no CHAR line
        unsigned expected;
    } cases[] = {
        {"1 CHAR ANSEL", Enc::ANSEL},       {"1 CHAR ansel", Enc::ANSEL},
        {"1 CHAR ANSEL ", Enc::CP1252},     {"1  CHAR  ANSEL", Enc::ANSEL},
        {"1 CHAR ASCII", Enc::ASCII},       {"1 CHAR IBM WINDOWS", Enc::CP1252},
        {"1 CHAR IBMPC", Enc::CP437},      {"1 CHAR ANSI", Enc::CP1252},
        {"1 CHAR utf-8", Enc::UTF8},        {"1 CHAR MACINTOSH", Enc::MacRoman},
        {"1 CHAR UNICODE", Enc::CP1252},    {"1 CHAR KLINGON", Enc::CP1252},
        {nullptr, Enc::CP1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charLine ? c.charLine : "(none)");
        QByteArray bytes = "0 HEAD\r\n1 SOUR X\r\n";
        if (c.charLine)
            bytes += QByteArray(c.charLine) + "\r\n";
        bytes += "0 TRLR\r\n";
        QStringList alerts;
        EXPECT_EQ(GedcomFileReader::getEncoding(bytes, nullptr, &alerts), c.expected);
        // UNICODE is the one name here that raises an alert: the bytes are plainly 8-bit, so the
        // header contradicts the file and CP1252 is used instead. The other fallbacks to CP1252
        // stay silent.
        EXPECT_EQ(alerts.size(), c.charLine && QByteArray(c.charLine).endsWith("UNICODE") ? 1 : 0);
    }
    // Undetermined is the answer when the bytes do not begin as a GEDCOM header, here because they
    // are too short or start at level 1. It differs from the CP1252 fallback, which needs a header
    // first.
    EXPECT_EQ(GedcomFileReader::getEncoding("0"), Enc::Undetermined);
    EXPECT_EQ(GedcomFileReader::getEncoding("1 HEAD\n"), Enc::Undetermined);
    // The byte-order mark outranks the CHAR line, which says ANSEL here. The literal is split in
    // two because a hex escape takes in all hex digits that follow it, so the 0 of the level would
    // otherwise join \xBF.
    EXPECT_EQ(GedcomFileReader::getEncoding("\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSEL\n"), Enc::UTF8);
    EXPECT_EQ(GedcomFileReader::getEncoding("\xFF\xFE" "0\0"), Enc::Unicode);

    // A file that is not GEDCOM at all fails with the first-line message alone: no guess about its
    // character set comes first.
    RecordingObserver observer;
    GedcomFileReader reader(&observer);
    EXPECT_FALSE(reader.readData("Dear Sir,\nthis is a letter.\n"));
    ASSERT_EQ(observer.alerts.size(), 1);
    EXPECT_TRUE(observer.alerts[0].startsWith("Wrong format in the first line of the Gedcom file."));
    EXPECT_EQ(reader.lineCount(), 0);

    RecordingObserver emptyObserver;
    GedcomFileReader empty(&emptyObserver);
    EXPECT_FALSE(empty.readData(""));
    EXPECT_EQ(emptyObserver.alerts.last(), "The Gedcom file is empty: it holds no lines to import.");

    RecordingObserver missingObserver;
    GedcomFileReader missing(&missingObserver);
    EXPECT_FALSE(missing.readFile(TestSupport::tempRoot() + "/no-such-file.ged"));
    // value(0) gives an empty string when no alert came, so the check fails cleanly where an index
    // would go out of range.
    EXPECT_TRUE(missingObserver.alerts.value(0).startsWith("Unable to open gedcom file:"));
}

TEST(GedcomFileReader, LineGrammar)
{
    GedcomFileReader reader;
    // Bad lines do not make the read fail: readData still returns true, and the lines that could
    // not be used are reported one by one below. A line left out takes its sub-lines with it, as 3
    // DATE does with 4 PLAC.
    ASSERT_TRUE(reader.readData(ged({
        "0 HEAD",
        "1 CHAR UTF-8",
        "0 @I1@ INDI",
        "   1 NAME John /Smith/",      // leading blanks
        "1   SEX M",                   // three blanks after the level
        "3 DATE too deep",             // level jumps by two
        "4 PLAC under it",             // and its sub-line with it
        "1 NOTE  two blanks before",   // the value keeps one of them
        "2 CONC a@@b",
        "",                            // empty line
        "x",                           // one character: nothing at all
        "1 @X1@",                      // identifier but no tag
        "ABC no level",
        "-1 NAME negative",
        "1 EVEN",
        "2 TYPE Census",
        "0 TRLR",
    })));
    const QStringList& m = reader.errorMessages();
    EXPECT_EQ(m, QStringList({
                     "Record ignored because of inconsistent levels in Gedcom file at line 6. The record was: 3 DATE too deep",
                     "Record ignored because of inconsistent levels in Gedcom file at line 7. The record was: 4 PLAC under it",
                     "Empty line in Gedcom file at line 10 was ignored.",
                     "Bad record format at line 12. The record was: 1 @X1@",
                     "Record ignored because of inconsistent levels in Gedcom file at line 13. The record was: ABC no level",
                     "Record ignored because of inconsistent levels in Gedcom file at line 14. The record was: -1 NAME negative",
                 }));
    GedRec* indi = reader.forest().record("I1");
    ASSERT_NE(indi, nullptr);
    ASSERT_EQ(indi->subRecords().size(), 4);
    EXPECT_EQ(indi->subRecords()[0]->value(), "John /Smith/");
    EXPECT_EQ(indi->subRecords()[0]->lineNo(), 4);
    EXPECT_EQ(indi->subRecords()[1]->type(), "SEX");
    EXPECT_EQ(indi->subRecords()[1]->value(), "M");
    GedRec* note = indi->subRecords()[2];
    // One blank separates the tag from its value and the rest belongs to the value, so two blanks
    // in the file leave one here.
    EXPECT_EQ(note->value(), " two blanks before");
    EXPECT_EQ(note->subRecords().value(0)->value(), "a@b");
    EXPECT_EQ(indi->subRecords()[3]->firstSubRecord("TYPE")->value(), "Census");
    EXPECT_EQ(reader.numLines(), 17);
    EXPECT_EQ(reader.numGedRecs(), 10);
}

// The depth limit keeps level 99 and refuses level 100 and beyond. A refused line is logged and
// left out; lines at permitted levels after it are read as usual.
TEST(GedcomFileReader, NestingIsCappedAndDeeperLinesAreLogged)
{
    QByteArray bytes = "0 HEAD\n0 @N1@ NOTE deep\n";
    for (int level = 1; level <= 150; ++level)
        bytes += QByteArray::number(level) + " CONT line " + QByteArray::number(level) + "\n";
    bytes += "1 CONT back at the top\n0 TRLR\n";
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readData(bytes));
    GedRec* note = reader.forest().record("N1");
    ASSERT_NE(note, nullptr);
    int deepest = 0, lines = 0;
    // The walk includes the note itself, hence the sum below: 1 note, 99 nested lines, and the one
    // that returns to level 1.
    note->forEachLine([&](GedRec* r) {
        deepest = std::max(deepest, r->level());
        ++lines;
    });
    EXPECT_EQ(deepest, 99);
    EXPECT_EQ(lines, 1 + 99 + 1);
    EXPECT_EQ(note->subRecords().size(), 2);
    EXPECT_EQ(note->subRecords().back()->value(), "back at the top");
    ASSERT_EQ(reader.errorMessages().size(), 51);
    EXPECT_TRUE(reader.errorMessages()[0].startsWith("Record ignored because it is nested deeper than 99 levels"));
    EXPECT_TRUE(reader.errorMessages()[0].contains("at line 102."));
    EXPECT_TRUE(reader.errorMessages()[50].contains("line 152."));
    EXPECT_NE(reader.forest().record("_TRLR_"), nullptr);
}

// Repeated identifiers lose no data: the first record keeps the plain key, and later ones get "
// #2", " #3" in file order. A lookup by the written identifier therefore finds the first record.
TEST(GedcomFileReader, DuplicateIdentifiersKeepBothRecords)
{
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readData(ged({
        "0 HEAD",
        "0 @I1@ INDI",
        "1 NAME First /One/",
        "0 @I1@ INDI",
        "1 NAME Second /One/",
        "0 NOTE unnamed",
        "0 @UNK_1@ NOTE named like an unnamed record",
        "0 @I1@ INDI",
        "0 TRLR",
    })));
    GedcomForest& forest = reader.forest();
    ASSERT_EQ(forest.size(), 7);
    EXPECT_EQ(forest.record("I1")->lineNo(), 2);
    ASSERT_NE(forest.record("I1 #2"), nullptr);
    EXPECT_EQ(forest.record("I1 #2")->firstSubRecord("NAME")->value(), "Second /One/");
    EXPECT_EQ(forest.record("I1 #3")->lineNo(), 8);
    // The real identifier wins its key; the unnamed record moves to another.
    EXPECT_EQ(forest.record("UNK_1")->lineNo(), 7);
    EXPECT_EQ(forest.keyOf(forest.records()[3]), "UNK_2");
    EXPECT_EQ(reader.errorMessages(),
              QStringList({"Duplicate identifier @I1@ at line 4, first used at line 2: both records were kept, the "
                           "later one under the key \"I1 #2\".",
                           "Duplicate identifier @I1@ at line 8, first used at line 2: both records were kept, the "
                           "later one under the key \"I1 #3\"."}));
}

TEST(GedcomFileReader, TrailerEndsTheFileAndItsAbsenceDoesNot)
{
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readData(ged({"0 HEAD", "0 TRLR", "0 @I1@ INDI", "1 NAME Lost", "\x1A"})));
    EXPECT_EQ(reader.forest().size(), 2);
    // Three lines follow the trailer but two are counted: the lone 0x1A byte is not taken for a
    // lost line.
    EXPECT_EQ(reader.errorMessages(), QStringList("2 lines after the trailer record at line 2 were not read."));

    // No trailer: every line is read, the last one too when its line end is there.
    GedcomFileReader open;
    ASSERT_TRUE(open.readData("0 HEAD\n0 @I1@ INDI\n1 NAME Last /Line/\n"));
    EXPECT_EQ(open.forest().size(), 2);
    EXPECT_EQ(open.forest().record("I1")->firstSubRecord("NAME")->value(), "Last /Line/");
    EXPECT_TRUE(open.errorMessages().isEmpty());
    // endsEarly is how a missing trailer is reported when the last line is complete; no message is
    // logged for it.
    EXPECT_TRUE(open.endsEarly());

    // Without its line end, the last line is where the file was cut: its start is no value, and it is named so.
    // A trailer without a line end is the whole trailer, and whatever stands after it is no line of the file.
    for (const char* last : {"1 NAME Last /Li", "1 NAME Last /Line/", "2 DATE 1 JAN 19"}) {
        SCOPED_TRACE(last);
        GedcomFileReader cut;
        ASSERT_TRUE(cut.readData(QByteArray("0 HEAD\r\n0 @I1@ INDI\r\n1 SEX M\r\n") + last));
        ASSERT_TRUE(cut.forest().record("I1"));
        EXPECT_EQ(cut.forest().record("I1")->subRecords().size(), 1);
        EXPECT_EQ(cut.errorMessages(),
                  QStringList(QStringLiteral("The last line of the file, line 4, has no line end and no trailer follows "
                                             "it: it was cut short, and was not read. The line was: %1").arg(last)));
    }
    // The third file has no trailer, but just blanks and a tab follow its last line end. They are
    // not a line that was cut, so no message is expected.
    for (const QByteArray& whole : {QByteArray("0 HEAD\n0 @I1@ INDI\n0 TRLR"), QByteArray("0 HEAD\r0 @I1@ INDI\r0 TRLR"),
                                    QByteArray("0 HEAD\n0 @I1@ INDI\n1 SEX M\n  \t")}) {
        GedcomFileReader trailer;
        ASSERT_TRUE(trailer.readData(whole));
        EXPECT_TRUE(trailer.errorMessages().isEmpty()) << trailer.errorMessages().join('\n').toStdString();
        ASSERT_TRUE(trailer.forest().record("I1"));
    }
}

// A tag is read in capitals, whatever case the file wrote it in; a custom tag keeps the case its program gave it,
// unless its capitals are a tag known here. Values and identifiers keep theirs. The first such line is named once.
TEST(GedcomFileReader, TagsInAnyCaseAreReadInCapitals)
{
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readData("0 head\n1 Char ANSEL\n1 sour Other\n0 @Ab1@ Indi\n1 Name Ann /Low/\n1 _milt Navy\n"
                                "1 _Godparent Tom\n1 famc @f1@\n0 Trlr\n"));
    // The encoding is found from "1 Char", so the early look at the header must ignore the case of
    // the tag just as the parser does.
    EXPECT_EQ(reader.gedFileEncoding(), GedcomTextDecoder::ANSEL);
    EXPECT_EQ(reader.headerInfo().sourceApplication, "Other");
    EXPECT_FALSE(reader.endsEarly());
    const GedRec* indi = reader.forest().record("Ab1");
    ASSERT_TRUE(indi);
    EXPECT_EQ(indi->type(), "INDI");
    QStringList lines;
    for (const GedRec* line : indi->subRecords())
        lines << line->type() + u' ' + line->value();
    EXPECT_EQ(lines, QStringList({"NAME Ann /Low/", "_MILT Navy", "_Godparent Tom", "FAMC @f1@"}));
    // _milt is known in capitals and so is read as _MILT, which lets it count as an event;
    // _Godparent has no known form and stays as written.
    EXPECT_TRUE(indi->firstSubRecord("_MILT")->isIndividualEvent());
    EXPECT_EQ(indi->firstSubRecord("FAMC")->fwdPtr(), "f1");
    EXPECT_EQ(reader.errorMessages(), QStringList("The tag \"head\" at line 1 is not written in capitals: it was read "
                                                  "as HEAD, as is every tag of the file that is not."));
}

TEST(GedcomFileReader, LineEndsAndStrayCarriageReturns)
{
    // A CR inside an LF file disappears; a CR file may still hold CR LF pairs.
    GedcomFileReader lf;
    ASSERT_TRUE(lf.readData("0 HEAD\n0 @N1@ NOTE a\rb\n0 TRLR\n"));
    EXPECT_EQ(lf.forest().record("N1")->value(), "ab");

    GedcomFileReader cr;
    // Here a CR, a CR LF pair and a lone LF each end one line, whereas the CR inside the LF file
    // above was simply removed.
    ASSERT_TRUE(cr.loadLinesArray("0 HEAD\r0 @N1@ NOTE a\r\n1 CONT b\n1 CONT c\r0 TRLR\r"));
    EXPECT_EQ(cr.lines(), QStringList({"0 HEAD", "0 @N1@ NOTE a", "1 CONT b", "1 CONT c", "0 TRLR"}));
    // lineNumber takes an index from 0 and returns the number in the file from 1. If the CR LF
    // pair counted twice, index 3 would give 5.
    EXPECT_EQ(cr.lineNumber(3), 4);
    cr.createGedRecs();
    EXPECT_TRUE(cr.errorMessages().isEmpty());
}

TEST(GedcomFileReader, OverLongLinesAreReadWhole)
{
    const QByteArray longValue(200000, 'x');
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readData("0 HEAD\n0 @N1@ NOTE " + longValue + "\n1 CONT end\n0 TRLR\n"));
    EXPECT_EQ(reader.forest().record("N1")->value().size(), longValue.size());
    // One sub-record shows that the long value was not broken into pieces: the CONT that follows
    // it is still the sole line below the note.
    EXPECT_EQ(reader.forest().record("N1")->subRecords().size(), 1);
}

TEST(GedcomFileReader, BlobDataIsLeftOutAndCounted)
{
    // 8-bit files lose the BLOB stretch while cleaning; line numbers still point into the user's file.
    const QByteArray file = ged({
        "0 HEAD",
        "0 @M1@ OBJE",
        "1 FORM bmp",
        "1 BLOB",
        "2 CONT .HM.......k.1..F.jwA.Dzzzzw............A....1.........0U.66..E.8",
        "2 CONT .HM.......k.1..F.jwA.Dzzzzw............A....1.........0U.66..E.8",
        "0 @I1@ INDI",
        "1 NAME After /Blob/",
        "0 TRLR",
    });
    GedcomFileReader bytes;
    ASSERT_TRUE(bytes.readData(file));
    GedRec* obje = bytes.forest().record("M1");
    ASSERT_EQ(obje->subRecords().size(), 1);
    EXPECT_EQ(bytes.forest().record("I1")->firstSubRecord("NAME")->lineNo(), 8);
    // The count depends on the path taken: here the BLOB line and its two CONT lines are all left
    // out, while in the UTF-16 read below the BLOB line becomes a record and just the two CONT
    // lines are counted.
    EXPECT_EQ(bytes.blobRecordsIgnored(), 3);

    // UTF-16 is not cleaned: the BLOB line stays a record, its sub-lines are dropped by the parser.
    QByteArray utf16 = "\xFF\xFE";
    for (char c : file)
        utf16 += QByteArray(1, c) + '\0';
    GedcomFileReader wide;
    ASSERT_TRUE(wide.readData(utf16));
    obje = wide.forest().record("M1");
    ASSERT_EQ(obje->subRecords().size(), 2);
    EXPECT_EQ(obje->subRecords()[1]->type(), "BLOB");
    EXPECT_FALSE(obje->subRecords()[1]->hasSubRecords());
    EXPECT_EQ(wide.blobRecordsIgnored(), 2);
    EXPECT_EQ(wide.forest().record("I1")->firstSubRecord("NAME")->value(), "After /Blob/");
    EXPECT_TRUE(wide.errorMessages().isEmpty());
}

// The cleaned copy takes a new name of its own, create-only, and goes with the reader: the file being read may
// lie in the temp folder itself, under the name the copy was once given.
TEST(GedcomFileReader, TheCleanedCopyNeverReplacesAFileAndGoesWithTheReader)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/clean-XXXXXX");
    const QString temp = dir.path() + "/data/temp";
    QDir().mkpath(temp);
    const QByteArray original = "0 HEAD\r\n   1 CHAR ANSI\r\n0 @M1@ OBJE\r\n1 BLOB\r\n2 CONT xx\r\n0 TRLR\r\n";
    const QString gedPath = temp + "/Smith.ged";
    {
        QFile f(gedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    QString copy;
    {
        GedcomFileReader reader;
        reader.setTempFolder(temp);
        ASSERT_TRUE(reader.readFile(gedPath));
        copy = reader.cleanedCopyPath();
        EXPECT_NE(copy, gedPath);
        EXPECT_EQ(QFileInfo(copy).absolutePath(), temp);
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("Smith-")) << qPrintable(copy);
        // The copy shows what cleaning does: CR LF becomes LF, blanks before the level go, and the
        // BLOB line and its CONT are left out. fileSize still refers to the file the user gave.
        EXPECT_EQ(readBytes(copy), QByteArray("0 HEAD\n1 CHAR ANSI\n0 @M1@ OBJE\n0 TRLR\n"));
        EXPECT_EQ(reader.fileSize(), original.size());
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(readBytes(gedPath), original);
    EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList{"Smith.ged"});
}

TEST(GedcomFileReader, ReunionCitationsUnderNoteLinesMoveUp)
{
    // The SOUR stands at level 3, under the CONT. When the header names Reunion it moves up to the
    // NOTE at level 2 and takes its PAGE along, so CONT drops out of the path; with another
    // program it stays where it was written.
    const QByteArray body = "0 @I1@ INDI\n1 NOTE text\n2 CONT more\n3 SOUR @S1@\n4 PAGE 12\n0 TRLR\n";
    GedcomFileReader reunion;
    ASSERT_TRUE(reunion.readData("0 HEAD\n1 SOUR Reunion\n" + body));
    EXPECT_TRUE(reunion.headerInfo().bReunion);
    GedRec* note = reunion.forest().record("I1")->firstSubRecord("NOTE");
    ASSERT_EQ(note->subRecords().size(), 2);
    GedRec* sour = note->subRecords()[1];
    EXPECT_EQ(sour->type(), "SOUR");
    EXPECT_EQ(sour->level(), 2);
    ASSERT_EQ(sour->subRecords().size(), 1);
    EXPECT_EQ(sour->subRecords()[0]->path(), "INDI.NOTE.SOUR.PAGE");

    GedcomFileReader other;
    ASSERT_TRUE(other.readData("0 HEAD\n1 SOUR Other\n" + body));
    note = other.forest().record("I1")->firstSubRecord("NOTE");
    ASSERT_EQ(note->subRecords().size(), 1);
    EXPECT_EQ(note->subRecords()[0]->subRecords().value(0)->type(), "SOUR");
}

TEST(GedcomFileReader, Royal92ReadsWhole)
{
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readFile(TestSupport::dataFile("royal92.ged")));
    EXPECT_EQ(reader.gedFileEncoding(), Enc::ANSEL);
    EXPECT_EQ(reader.numLines(), 30682);
    // Equal counts of lines and records mean that no line of this real file was skipped or merged.
    EXPECT_EQ(reader.numGedRecs(), 30682);
    EXPECT_TRUE(reader.errorMessages().isEmpty()) << reader.errorMessages().join('\n').toStdString();
    int people = 0, families = 0;
    for (GedRec* r : reader.forest().records()) {
        people += r->type() == QLatin1String("INDI");
        families += r->type() == QLatin1String("FAM");
    }
    EXPECT_EQ(people, 3010);
    EXPECT_EQ(families, 1422);
    EXPECT_EQ(reader.headerInfo().sourceApplication, "PAF 2.2");
    EXPECT_EQ(reader.headerInfo().creationDate, "20 NOV 1992");
    GedRec* first = reader.forest().record("I1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->numericId(), 1);
    // Every FAMS pointer of a person finds its family.
    int pointers = 0;
    for (GedRec* r : reader.forest().records())
        for (GedRec* sub : r->subRecords())
            if (sub->type() == QLatin1String("FAMS")) {
                ++pointers;
                ASSERT_NE(reader.forest().record(sub->fwdPtr()), nullptr) << sub->fwdPtr().toStdString();
            }
    // Guards the loop above: with no FAMS lines found it would check nothing and still pass.
    EXPECT_GT(pointers, 1000);
}

// A file larger than the reader keeps whole while it parses: the bytes decoded go back to the system as the reading
// goes on, and every line after them still reads as written, its number too. Lines of a few kilobytes, so that the
// file is large with few records.
TEST(GedcomFileReader, ALargeFileReadsWholeWhileItsDecodedBytesGoBack)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/large-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("large.ged");
    constexpr int kRecords = 20000;
    // Works out the note text from its number, so the expected 80 MB need not be held in memory.
    // The number at the end tells apart notes that share a letter, such as 1 and 27, which both
    // use b.
    const auto noteOf = [](int i) { return QByteArray(4000, char('a' + i % 26)) + QByteArray::number(i); };
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 HEAD\n1 CHAR UTF-8\n");
        for (int i = 1; i <= kRecords; ++i)
            f.write("0 @N" + QByteArray::number(i) + "@ NOTE " + noteOf(i) + "\n");
        f.write("0 TRLR\n");
        // The limit is 72 MiB, or 75,497,472 bytes. 20,000 notes of at least 4,000 bytes pass it
        // with 80,000,000; with a smaller kRecords or shorter notes, the test would stop here and
        // not run on a file too small for its purpose.
        ASSERT_GT(f.size(), 4 * 16 * 1024 * 1024 + 8 * 1024 * 1024);
    }
    GedcomFileReader reader;
    ASSERT_TRUE(reader.readFile(path));
    EXPECT_EQ(reader.numGedRecs(), kRecords + 3);
    EXPECT_TRUE(reader.errorMessages().isEmpty()) << reader.errorMessages().join('\n').toStdString();
    int wrong = 0;
    for (int i = 1; i <= kRecords; ++i) {
        const GedRec* note = reader.forest().record(QStringLiteral("N%1").arg(i));
        wrong += !note || note->value().toLatin1() != noteOf(i) || note->lineNo() != i + 2;
    }
    EXPECT_EQ(wrong, 0);
}
