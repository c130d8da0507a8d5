/*
 * Tests the GEDCOM export: how long texts are split into CONC and CONT lines, how at signs and
 * control characters are written, how an output file gets its name, and how the export options
 * follow the user defaults. The pure text helpers are called directly with small inputs. Whole
 * outputs are built by a writer that fills a memory buffer or a file, and the result is compared
 * with literals or with a stored golden file. In those tests the write calls come first, then
 * finish(), and only then are the bytes read and compared.
 */
#include "gedcom/GedcomDate.h"
#include "gedcom/GedcomWriter.h"
#include "platform/FreeName.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

using Piece = GedcomWriter::TextPiece;

QString repeated(QChar c, int n) { return QString(n, c); }

// Every line of a written file ends in CR LF, and no CR or LF stands anywhere else.
void expectCrLfLines(const QByteArray& bytes)
{
    // The file must open with the three bytes of the UTF-8 byte order mark. A failed ASSERT leaves
    // only this helper, so the calling test still goes on to its golden file comparison.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            // The bound is tested before the next byte is read, so a CR as the very last byte
            // counts as a failure and is not read past.
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
        }
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
        }
    }
}

// Couples a writer with the memory buffer it fills. The buffer is declared first and is therefore
// destroyed last, so the writer never outlives the device it was given. Keep this order of
// members.
struct BufferWriter {
    QBuffer buffer;
    GedcomWriter writer;
    explicit BufferWriter(const GedcomExportOptions& o = {}) : writer(o)
    {
        buffer.open(QIODevice::WriteOnly);
        writer.writeTo(&buffer);
    }
    QByteArray bytes()
    {
        // Finishing comes before the buffer is read, so call this after the last write. EXPECT
        // rather than ASSERT is needed in a function that returns a value, and it lets the caller
        // compare the bytes even after a failure.
        EXPECT_TRUE(writer.finish());
        return buffer.data();
    }
};

// A fixed time keeps the golden files stable. Day, month, hour, minute and second are all below
// ten, so a change in zero padding would show up in the comparison.
const QDateTime kNow(QDate(2024, 1, 5), QTime(9, 7, 3));

TEST(GedcomTextSplitting, PiecesFollowTheLineRules)
{
    // Blanks only early in the text: pieces of exactly 150, 150 and 100.
    const QString early = "a b " + repeated('x', 396);
    // The text has 4 + 396 = 400 characters and its blanks stand at positions 1 and 3. Cutting
    // there would give a tiny first piece, so the full limit of 150 is used.
    const auto p1 = GedcomWriter::splitText(early);
    ASSERT_EQ(p1.size(), 3);
    EXPECT_EQ(p1[0].value.size(), 150);
    EXPECT_EQ(p1[1].value.size(), 150);
    EXPECT_EQ(p1[2].value.size(), 100);
    // Even the first piece is tagged CONC, because writeText puts the text below a line that holds
    // only the tag.
    EXPECT_EQ(p1[0].tag, "CONC");
    EXPECT_EQ(p1[1].tag, "CONC");

    // A blank at position 100 ends the first piece and stays with it.
    const QString blank100 = repeated('y', 100) + ' ' + repeated('z', 99);
    // The 200 characters become 101 and 99. Since the blank stays at the end of the first piece,
    // joining the pieces gives back the text without adding anything.
    EXPECT_EQ(GedcomWriter::splitText(blank100),
              (QList<Piece>{{"CONC", repeated('y', 100) + ' '}, {"CONC", repeated('z', 99)}}));

    // Line ends of every kind start CONT lines; an empty line is an empty CONT.
    EXPECT_EQ(GedcomWriter::splitText("a\r\n\r\nb"), (QList<Piece>{{"CONC", "a"}, {"CONT", ""}, {"CONT", "b"}}));
    EXPECT_EQ(GedcomWriter::splitText(QString("a\rb\nc") + QChar(0x2028) + "d"),
              (QList<Piece>{{"CONC", "a"}, {"CONT", "b"}, {"CONT", "c"}, {"CONT", "d"}}));
    // The second line's overflow continues as CONC.
    const auto p2 = GedcomWriter::splitText("first\n" + repeated('q', 160));
    // The limit starts afresh on each line: the 160 characters after the break become 150 and 10,
    // whatever the length of "first".
    EXPECT_EQ(p2, (QList<Piece>{{"CONC", "first"}, {"CONT", repeated('q', 150)}, {"CONC", repeated('q', 10)}}));

    // Tabs at the ends go, blanks stay; no-break spaces and daggers stay as they are.
    EXPECT_EQ(GedcomWriter::splitText(QString("\t a") + QChar(0x00A0) + "b \u2020 \t"),
              (QList<Piece>{{"CONC", QString(" a") + QChar(0x00A0) + "b \u2020 "}}));
    // Empty text gives no piece at all, not one empty CONC piece.
    EXPECT_TRUE(GedcomWriter::splitText("").isEmpty());
}

TEST(GedcomTextSplitting, NeverCutsACharacter)
{
    const QString clef = QString::fromUtf8("\U0001D11E");       // outside the basic plane: two UTF-16 units
    const QString eAcute = QString::fromUtf8("e\u0301");        // a letter and its combining accent
    // Three emoji held together by two joiners (U+200D) take 2 + 1 + 2 + 1 + 2 = 8 UTF-16 units.
    // After 145 letters the second joiner falls on position 150, so a plain cut at the limit would
    // start the next piece with it.
    const QString emoji = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QStringList texts{
        repeated('x', 149) + clef + repeated('x', 10),
        repeated('x', 149) + eAcute + repeated('x', 10),
        repeated('x', 145) + emoji + repeated('x', 10),
        [&] { QString s; for (int i = 0; i < 200; ++i) s += clef; return s; }(),
    };
    for (const QString& text : texts) {
        const auto pieces = GedcomWriter::splitText(text);
        QString joined;
        for (const Piece& p : pieces) {
            EXPECT_LE(p.value.size(), 150);
            // Must stay ahead of the checks below, since front() and back() may not be called on
            // an empty string. It also shows that moving a cut backwards never leaves an empty
            // piece here.
            ASSERT_FALSE(p.value.isEmpty());
            EXPECT_FALSE(p.value.back().isHighSurrogate());
            EXPECT_FALSE(p.value.front().isLowSurrogate());
            EXPECT_NE(p.value.front(), QChar(0x0301));
            EXPECT_NE(p.value.front(), QChar(0x200D));
            joined += p.value;
        }
        EXPECT_EQ(joined, text);
        EXPECT_GE(pieces.size(), 2);
    }
    // In both texts the character begins at position 149 and needs two units. It would end at 151,
    // past the limit, so it moves whole to the next piece and the first one stops at 149.
    EXPECT_EQ(GedcomWriter::splitText(texts[0]).first().value.size(), 149);
    EXPECT_EQ(GedcomWriter::splitText(texts[1]).first().value.size(), 149);
}

// A long one-line value (a web address as a page reference, a place) is written whole, its pieces cut between two
// characters that are not blanks, so that a reader that trims values loses nothing.
TEST(GedcomTextSplitting, LongValuesAreCutBetweenTwoCharactersThatAreNotBlanks)
{
    const QString clef = QString::fromUtf8("\U0001D11E");
    const struct {
        const char* what;
        QString value;
        QStringList pieces;
    } cases[] = {
        {"short enough", repeated('a', 246), {repeated('a', 246)}},
        {"no blanks", repeated('u', 300), {repeated('u', 246), repeated('u', 54)}},
        {"blank at the cut", repeated('a', 245) + " " + repeated('b', 20),
         {repeated('a', 244), "a " + repeated('b', 20)}},
        {"blanks before the cut", repeated('a', 240) + repeated(' ', 10) + repeated('b', 20),
         {repeated('a', 239), "a" + repeated(' ', 10) + repeated('b', 20)}},
        {"nothing but blanks near the cut", "a" + repeated(' ', 300), {"a" + repeated(' ', 245), repeated(' ', 55)}},
        {"a character of two units at the cut", repeated('a', 245) + clef + "b", {repeated('a', 245), clef + "b"}},
    };
    for (const auto& c : cases) {
        // The cut starts at 246 and moves back until a non-blank stands on both sides. With 245
        // letters and then a blank, 246 has the blank before it and 245 has it behind, so 244 is
        // taken. If no such place exists, as with one letter and 300 blanks, the cut falls at 246
        // after all.
        const QStringList pieces = GedcomWriter::splitValue(c.value, 246);
        EXPECT_EQ(pieces, c.pieces) << c.what;
        EXPECT_EQ(pieces.join(QString()), c.value) << c.what;
    }

    // A value of several lines keeps them as CONT lines, each long line going on in CONC lines.
    BufferWriter out;
    // The first piece stands on the PAGE line itself, and the rest goes one level deeper. The 250
    // letters give 246 and 4, the empty line between the CR LF and the lone CR becomes a bare
    // CONT, and 247 letters give 246 and 1.
    out.writer.writeLongValue(2, "PAGE", repeated('p', 250) + "\nq\r\n\r" + repeated('r', 247));
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows: joined to the next literal, \xBF would swallow the 2 of "2 PAGE".
    EXPECT_EQ(out.bytes(), "\xEF\xBB\xBF" "2 PAGE " + QByteArray(246, 'p') + "\r\n3 CONC pppp\r\n3 CONT q\r\n3 CONT\r\n"
                           "3 CONT " + QByteArray(246, 'r') + "\r\n3 CONC r\r\n");
}

TEST(GedcomLines, AtSignsAreDoubledAndOnlyPointersPoint)
{
    EXPECT_EQ(GedcomWriter::formatLine(1, {}, "NOTE", "@I1@", false, false), "1 NOTE @@I1@@");
    // Each at sign is doubled by itself, even where two already stand together: two become four,
    // and a reader that halves them gets the original two back.
    EXPECT_EQ(GedcomWriter::formatLine(1, {}, "EMAIL", "ann@@example.com", false, false), "1 EMAIL ann@@@@example.com");
    EXPECT_EQ(GedcomWriter::formatLine(1, {}, "FAMS", "@F3@", true, false), "1 FAMS @F3@");
    // The record's identifier is passed bare, and formatLine puts the at signs around it.
    EXPECT_EQ(GedcomWriter::formatLine(0, "I12", "INDI", {}, false, false), "0 @I12@ INDI");
    // Without a value the line ends right after the tag, with no trailing blank.
    EXPECT_EQ(GedcomWriter::formatLine(2, {}, "CONT", {}, false, false), "2 CONT");
    EXPECT_EQ(GedcomWriter::formatLine(2, {}, "DATE", "1900", false, true), "      2 DATE 1900");
    // A value on one line cannot hold a break, so each break becomes one blank. CR LF counts as a
    // single break and leaves one blank, not two.
    EXPECT_EQ(GedcomWriter::formatLine(1, {}, "PLAC", "Leeds\r\nYorkshire\nEngland", false, false),
              "1 PLAC Leeds Yorkshire England");
}

TEST(GedcomLines, SmallValueRules)
{
    EXPECT_EQ(GedcomWriter::gedcomSex("M"), "M");
    // Lower case is accepted, and values that are neither sex, the empty one included, become U.
    EXPECT_EQ(GedcomWriter::gedcomSex("f"), "F");
    EXPECT_EQ(GedcomWriter::gedcomSex(""), "U");
    EXPECT_EQ(GedcomWriter::gedcomSex("?"), "U");

    EXPECT_EQ(GedcomWriter::individualXref(12), "I12");
    EXPECT_EQ(GedcomWriter::familyXref(3), "F3");
    EXPECT_EQ(GedcomWriter::multimediaXref(7), "M7");
    EXPECT_EQ(GedcomWriter::sourceXref(5), "S5");

    EXPECT_EQ(GedcomWriter::ldsDataFor(QString("12 High St\nSpringfield")), "12 High St, Springfield");
    // A break becomes a comma and a blank, but a comma already standing before it is not doubled.
    EXPECT_EQ(GedcomWriter::ldsDataFor(QString("12 High St,\r\nSpringfield")), "12 High St, Springfield");
    // A value that is not text gives an empty string rather than its digits, and text made only of
    // blanks is treated the same way.
    EXPECT_EQ(GedcomWriter::ldsDataFor(QVariant(3)), "");
    EXPECT_EQ(GedcomWriter::ldsDataFor(QVariant()), "");
    EXPECT_EQ(GedcomWriter::ldsDataFor(QString("  ")), "");
}

TEST(GedcomHeader, HeaderAndSubmissionRecords)
{
    GedcomExportOptions o;
    o.depersonalizeLivingPeople = true;
    o.depersonalizeOption = 1;
    o.submissionData = {
        {"LdsSubmitterName", "Ann Lee @ Home"},
        {"LdsSubmitterAddress", "12 High St\nSpringfield\r\nIllinois"},
        {"LdsSubmitterPhone", 5551234},   // not text: left out
        {"LdsSubmitterLanguage", "English"},
        {"LdsSubmitterRegisteredRFN", ""},
        {"LdsSubmissionFamilyFile", "lee.ged"},
        {"LdsSubmissionTemple", "SLAKE"},
        {"LdsSubmissionGenerationsOfAncestors", "3"},
        {"LdsSubmissionGenerationsOfDescendants", "2"},
        {"LdsSubmissionOrdinanceProcessFlag", "yes"},
        {"LdsSubmissionRecordId", "42"},
    };
    BufferWriter w(o);
    w.writer.writeHeaderRecords({"Lee @ Family", "Lee.GED", "1.0", kNow});
    w.writer.writeTrailer();
    const QByteArray bytes = w.bytes();
    expectCrLfLines(bytes);
    TestSupport::expectGolden(bytes, "gedcom-export-header.ged");
}

TEST(GedcomHeader, FreshInstallationWithIndentation)
{
    GedcomExportOptions o;
    o.includeRecentlyDead = false;
    o.includeLivingPeople = false;
    o.recentlyDeadYears = 30;
    o.indentGedcomLines = true;
    o.depersonalizeOption = 7;
    BufferWriter w(o);
    w.writer.writeHeaderRecords({"Empty", "Empty.GED", "1.0", kNow});
    w.writer.writeTrailer();
    const QByteArray bytes = w.bytes();
    expectCrLfLines(bytes);
    TestSupport::expectGolden(bytes, "gedcom-export-minimal.ged");
}

TEST(GedcomRecords, TextsSplitAndEscaped)
{
    BufferWriter w;
    GedcomWriter& g = w.writer;
    const QString person = GedcomWriter::individualXref(1);
    g.writeLine(0, "INDI", {}, person);
    g.writeLine(1, "NAME", "John\nSmith /Smith/");
    g.writeLine(1, "SEX", GedcomWriter::gedcomSex("M"));
    // The pointer is passed bare here, while the FAMS pointer below comes with its at signs, so
    // both forms of argument are covered.
    g.writePointerLine(1, "NOTE", "IN1");
    g.writeLine(1, "TITL", "@Lord@ of the manor");
    g.writeLine(1, "BIRT");
    g.writeLine(2, "DATE", GedcomDate::gedcomDate(1, 5, 1, 1900));
    g.writePointerLine(1, "FAMS", "@" + GedcomWriter::familyXref(3) + "@");

    QString note = "a b " + repeated('x', 396) + "\r\n";                 // 150, 150, 100
    note += repeated('y', 100) + ' ' + repeated('z', 99) + "\r\n\r\n";     // cut after the blank, then an empty line
    note += repeated('w', 149) + QString::fromUtf8("\U0001D11E") + "rest\n";  // the pair moves to the next piece
    note += "mail ann@example.com, or @@ twice";
    // The blanks in front and the two breaks behind test the ends of a note, and the next record
    // has no visible text at all. The golden file settles what is written for each.
    g.writeNoteRecord("IN1", "  " + note + "\n\n");
    g.writeNoteRecord("EN2", " \n ");
    g.writeText(0, "_CMTS", "Comments\tand more\nSecond line", "IC1");

    g.writeLine(0, "SOUR", {}, GedcomWriter::sourceXref(5));
    g.writeShortText(1, "AUTH", "Parish clerk\nof Leeds");
    // The three lengths cover exactly one full piece of 150, a text that is longer than that, and
    // an empty one.
    g.writeShortText(1, "TITL", repeated('t', 150));
    g.writeShortText(1, "PUBL", repeated('p', 201));
    g.writeShortText(1, "ABBR", "");
    g.writeTrailer();

    const QByteArray bytes = w.bytes();
    expectCrLfLines(bytes);
    TestSupport::expectGolden(bytes, "gedcom-export-text.ged");
}

TEST(GedcomOutputFile, NeverReplacesAFile)
{
    const QString folder = TestSupport::tempRoot() + "/never-replace";
    ASSERT_TRUE(QDir().mkpath(folder));
    auto make = [&](const QString& name) {
        QFile f(folder + "/" + name);
        // ASSERT needs a function that returns void, which this lambda does. It leaves only the
        // lambda, not the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older export");
    };
    make("Lee.GED");

    GedcomWriter taken;
    QString error;
    EXPECT_FALSE(taken.create(folder + "/Lee.GED", &error));
    EXPECT_EQ(error, "Unable to create the file for the Gedcom output");

    // With the name and the numbers 1 to 1000 all taken, the next number is used.
    for (int n = 1; n <= 1000; ++n)
        make(QStringLiteral("Lee_%1.GED").arg(n));
    // Asked before createUnique, which takes the name by creating the file. Both must arrive at
    // the same path.
    EXPECT_EQ(FreeName::inFolder(folder, "Lee", "GED"), folder + "/Lee_1001.GED");
    GedcomWriter writer;
    const QString path = writer.createUnique(folder, "Lee", "GED", &error);
    EXPECT_EQ(path, folder + "/Lee_1001.GED");
    // The file name is left empty here, yet the FILE line checked below must read Lee_1001.GED.
    // The writer supplies the name it actually picked, number included.
    writer.writeHeaderRecords({"Lee", {}, "1.0", kNow});
    writer.writeTrailer();
    // The file is read back only after finish() has succeeded, so the output is complete by then.
    ASSERT_TRUE(writer.finish(&error)) << error.toStdString();

    QFile older(folder + "/Lee_1000.GED");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The last taken number is the likeliest victim of a counting error, so its old content is
    // checked.
    EXPECT_EQ(older.readAll(), "older export");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    expectCrLfLines(bytes);
    EXPECT_TRUE(bytes.contains("\r\n1 FILE Lee_1001.GED\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n0 TRLR\r\n"));

    GedcomWriter nowhere;
    EXPECT_EQ(nowhere.createUnique(folder + "/missing-folder", "Lee", "GED", &error), "");
    EXPECT_EQ(error, "Unable to create the file for the Gedcom output");
}

TEST(GedcomOutputFile, AFailedWriteIsReported)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    GedcomWriter writer;
    writer.writeTo(&readOnly);
    // The buffer accepts no writes, so this one fails without any sign at the call. The writer has
    // to remember the failure until finish() returns false with a message.
    writer.writeTrailer();
    QString error;
    EXPECT_FALSE(writer.finish(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(GedcomExportOptions, ReadFromTheUserDefaults)
{
    // Starts from empty settings, so that the values read next are the built-in ones and not left
    // over from another test.
    TestSupport::useFreshDefaults();
    GedcomExportOptions fresh = GedcomExportOptions::fromUserDefaults();
    EXPECT_TRUE(fresh.includeLivingPeople);
    EXPECT_TRUE(fresh.includeRecentlyDead);
    EXPECT_EQ(fresh.recentlyDeadYears, 50);
    EXPECT_FALSE(fresh.indentGedcomLines);
    EXPECT_TRUE(fresh.submissionData.isEmpty());

    UserDefaults& d = UserDefaults::standard();
    d.setBool("geIncludeRecentlyDead", false);
    d.setBool("geIncludeLivingPeople", true);
    d.setInteger("geRecentlyDeadYears", 20);
    d.setBool("geIndentGedcomLines", true);
    d.setString("LdsSubmitterName", "Ann Lee");
    const GedcomExportOptions set = GedcomExportOptions::fromUserDefaults();
    EXPECT_FALSE(set.includeLivingPeople);   // held back with the recently dead
    EXPECT_EQ(set.recentlyDeadYears, 20);
    EXPECT_TRUE(set.indentGedcomLines);
    EXPECT_EQ(set.submissionData.value("LdsSubmitterName").toString(), "Ann Lee");

    // Resets the export options only. The submitter's name set above is still there afterwards, as
    // the check further down shows.
    GedcomExportOptions::restoreUserDefaults();
    EXPECT_EQ(d.integerForKey("geRecentlyDeadYears"), 50);
    EXPECT_FALSE(d.boolForKey("geIndentGedcomLines"));
    EXPECT_TRUE(d.boolForKey("geIncludeRecentlyDead"));

    // Adds submission keys that are missing, with empty text, and leaves existing values alone:
    // the record id appears as "", while the name stays "Ann Lee".
    GedcomExportOptions::ensureSubmissionKeys();
    EXPECT_EQ(d.stringForKey("LdsSubmitterName"), "Ann Lee");
    EXPECT_TRUE(d.contains("LdsSubmissionRecordId"));
    EXPECT_EQ(d.stringForKey("LdsSubmissionRecordId"), "");
}

} // namespace

// The control characters a GEDCOM line has no place for: a NUL and the like are left out, a vertical tab, form feed
// or next-line character stands for a line break (a blank in a one-line value); a tab stays. Each is named in the
// log with the line of the file where it was and the record, once per character and place.
TEST(GedcomLines, ControlCharactersGedcomCannotCarryAreNamedInTheLog)
{
    BufferWriter out;
    out.writer.writeLine(0, "INDI", {}, "I1");
    // The control characters are added as QChar values, because a NUL inside a plain char literal
    // would end the string when it is converted.
    out.writer.writeLine(1, "NAME", QStringLiteral("Ann") + QChar(0) + QStringLiteral("Lee\tX") + QChar(0x0B) + "Y");
    out.writer.writeText(1, "NOTE", QStringLiteral("one") + QChar(0x0B) + "two" + QChar(0x1B) + QChar(0x1B) + QChar(0x7F));
    out.writer.writeLongValue(2, "PAGE", QStringLiteral("p") + QChar(0x0C) + "q" + QChar(0x85) + "r");
    out.writer.writeLine(1, "TITL", "clean");
    EXPECT_EQ(out.bytes(), "\xEF\xBB\xBF"
                           "0 @I1@ INDI\r\n1 NAME AnnLee\tX Y\r\n1 NOTE\r\n2 CONC one\r\n2 CONT two\r\n"
                           "2 PAGE p\r\n3 CONT q\r\n3 CONT r\r\n1 TITL clean\r\n");
    EXPECT_EQ(out.writer.log(), QStringList({
        "Line 2, @I1@ INDI, NAME: U+0000 (null character) left out",
        "Line 2, @I1@ INDI, NAME: U+000B (vertical tab) written as a blank",
        "Line 4, @I1@ INDI, NOTE: U+000B (vertical tab) written as a line break",
        "Line 4, @I1@ INDI, NOTE: 2 x U+001B (escape) left out",
        "Line 4, @I1@ INDI, NOTE: U+007F (delete) left out",
        "Line 6, @I1@ INDI, PAGE: U+000C (form feed) written as a line break",
        "Line 6, @I1@ INDI, PAGE: U+0085 (next line) written as a line break",
    }));
}
