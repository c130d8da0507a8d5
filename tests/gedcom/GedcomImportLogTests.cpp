/*
 * Checks the wording of the logs that an import leaves behind, and what is drawn from the header
 * of a GEDCOM file. The log tests mostly take one path: LogFixture parses a text from memory, the
 * test marks lines of the forest as consumed or gives them errors, prints the logs, and reads them
 * back from a temporary folder. The forest carries the state between these steps, so flags and
 * errors must be set before print(). Line numbers, totals and percentages in the expected texts
 * follow from the inputs, so adding a line to an input shifts them.
 */
#include "gedcom/GedRec.h"
#include "gedcom/GedcomFileReader.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomHeaderInfo.h"
#include "gedcom/GedcomImportLog.h"
#include "gedcom/GedcomReadObserver.h"
#include "gedcom/GedcomWriter.h"
#include "platform/WholeFile.h"

#include "QtPrinters.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Requires the UTF-8 byte order mark and drops its three bytes, so that callers compare plain
// text. A file that can't be opened fails both expectations but still returns, with an empty
// string, and the caller's comparison then fails too.
QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF")) << path.toStdString();
    return QString::fromUtf8(b.mid(3));
}

// The opening that both unprocessed logs share. Its GEDCOM path and date must match the ones
// LogFixture gives the log; only the folder varies between tests.
QString header(const QString& dir)
{
    // The two values go in through one arg() call, so a "%2" that happened to be in the folder's
    // path would not be taken for a place marker.
    return QStringLiteral("Gedcom file read = /home/me/Smith.ged\nDate Read = 2024-03-05 14:07:09\nNew Model = %1/Smith.RezUdu\n"
                          "Using Kinloom Version: %2\n\n")
        .arg(dir, QStringLiteral(KINLOOM_VERSION));
}

// The dashed lines end in a space, which belongs to the expected text.
const QString kSeparator = QStringLiteral("--------------------------- \nUnprocessed GedRecs follow  \n"
                                          "Unprocessed Custom Tags GedRecs (if any) are also in file "
                                          "UnprocessedCustomGedRecs.txt\n--------------------------- \n");

// One parsed input with a log of its own folder. The constructor leaves the lines' flags as the
// reader set them; a test calls consumeAll() first and then clears the lines it wants reported.
struct LogFixture {
    // QTemporaryDir replaces the X's with characters of its own choice, so two fixtures in one
    // test write to different folders.
    QTemporaryDir dir{TestSupport::tempRoot() + "/log-XXXXXX"};
    GedcomFileReader reader;
    std::unique_ptr<GedcomImportLog> log;

    explicit LogFixture(const QByteArray& ged, bool releasePeople = false)
    {
        // The tags to hold back must be known before the text is read. The subrecords named here,
        // SOUR and FAMC, are those that stay in the forest when the rest of an INDI record is
        // released.
        if (releasePeople)
            reader.setReleasedEarly("INDI", {"SOUR", "FAMC"});
        EXPECT_TRUE(reader.readData(ged));
        log = std::make_unique<GedcomImportLog>(dir.path(), "/home/me/Smith.ged", dir.path() + "/Smith.RezUdu");
        // A fixed date keeps the header comparable; header() spells out the same moment.
        log->setDateRead(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    void consumeAll()
    {
        // Visits lines at all levels, record lines included, so that afterwards nothing is left to
        // report.
        reader.forest().forEachLine([](GedRec* r) { r->setFlags(GedRec::Consumed); });
    }
    QString unprocessed() { return readText(dir.path() + "/UnprocessedGedRecs.txt"); }
    QString custom() { return readText(dir.path() + "/UnprocessedCustomGedRecs.txt"); }
    bool hasCustomFile() { return QFileInfo::exists(dir.path() + "/UnprocessedCustomGedRecs.txt"); }
    // Hands the log the reader's own messages and counts along with the forest: the number of
    // lines is what the percentage is taken of, and ignored BLOBs are reported apart from the
    // total.
    void print() { log->printUnprocessedGedRecs(reader.forest(), reader.errorMessages(), reader.numLines(), reader.blobRecordsIgnored()); }
};

const QByteArray kFamily = "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1 JAN 1900\n"
                           "2 PLAC Leeds\n0 TRLR\n";

} // namespace

TEST(GedcomImportLog, EverythingConsumed)
{
    LogFixture f(kFamily);
    f.consumeAll();
    f.print();
    EXPECT_EQ(f.unprocessed(), header(f.dir.path()) + kSeparator
                                   + "\n\nGedRecs with custom tags (incl their subRecords) that were ignored = 0\n"
                                     "\nTotal unprocessed GedRecs: 0 = 0.00% of 8 lines\n");
    // The custom file is written only when there is a custom line to put in it, though the main
    // log is written even with nothing to list.
    EXPECT_FALSE(f.hasCustomFile());
    EXPECT_EQ(f.log->totalUnprocessed(), 0);
}

TEST(GedcomImportLog, UnprocessedLinesFollowTheirAncestorsOnce)
{
    LogFixture f(kFamily);
    f.consumeAll();
    // Only the two lines under BIRT lose their flag. INDI and BIRT stay consumed, so they appear
    // without an arrow, as context, and are not counted: 2 of 8 lines is 25.00%. NAME, consumed
    // and no ancestor of either, is left out.
    GedRec* birt = f.reader.forest().record("I1")->firstSubRecord("BIRT");
    birt->subRecords()[0]->setFlags(0);
    birt->subRecords()[1]->setFlags(0);
    f.print();
    EXPECT_TRUE(f.unprocessed().contains(kSeparator + "line 3. 0 @I1@ INDI\n"
                                                      "line 5.    1 INDI.BIRT\n"
                                                      "line 6. ->      2 INDI.BIRT.DATE 1 JAN 1900\n"
                                                      "line 7. ->      2 INDI.BIRT.PLAC Leeds\n\n\n"))
        << f.unprocessed().toStdString();
    EXPECT_TRUE(f.unprocessed().endsWith("\nTotal unprocessed GedRecs: 2 = 25.00% of 8 lines\n"
                                         "The lines marked with an arrow above, by reason (a line under one "
                                         "not taken counts under that one's):\n"
                                         "   not read by any part of the import: 2\n"))
        << f.unprocessed().toStdString();
}

TEST(GedcomImportLog, CustomTagsGoToBothFiles)
{
    LogFixture f("0 HEAD\n0 @I1@ INDI\n1 _XYZ custom\n2 _SUB a\n2 NOTE b\n1 NAME Ann\n0 TRLR\n");
    f.consumeAll();
    // Clears the custom line and what lies under it. NOTE is a standard tag, but below _XYZ it
    // counts as custom too, which makes 3 of 7 lines, or 42.86%.
    f.reader.forest().record("I1")->firstSubRecord("_XYZ")->forEachLine([](GedRec* r) { r->setFlags(0); });
    f.print();
    const QString lines = "line 3. ->   1 INDI._XYZ custom\nline 4. ->      2 INDI._XYZ._SUB a\nline 5. ->      2 INDI._XYZ.NOTE b\n";
    EXPECT_TRUE(f.unprocessed().contains("line 2. 0 @I1@ INDI\n" + lines));
    // The custom file has neither the separator nor the INDI line that gives context in the main
    // log.
    EXPECT_EQ(f.custom(), header(f.dir.path()) + lines
                              + "\n\nGedRecs with custom tags (incl their subRecords) that were ignored = 3\n");
    EXPECT_EQ(f.log->numCustomTagRecords(), 3);
    // No reader gave them a reason here: the log gives its own, and counts them.
    EXPECT_TRUE(f.unprocessed().endsWith("ignored = 3\n\nTotal unprocessed GedRecs: 3 = 42.86% of 7 lines\n"
                                         "The lines marked with an arrow above, by reason (a line under one "
                                         "not taken counts under that one's):\n"
                                         "   not read by any part of the import: 3\n"))
        << f.unprocessed().toStdString();
}

TEST(GedcomImportLog, ErrorReasonsAndParserMessagesComeFirst)
{
    LogFixture f("0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE sometime\n1 DEAT\n2 DATE later\n1 FAMS @F9@\n"
                 "1 OBJE\n2 BLOB\n3 CONT xx\n0 @I1@ INDI\n0 TRLR\n");
    f.consumeAll();
    GedRec* indi = f.reader.forest().record("I1");
    // The errors come after consumeAll(), so these lines are both consumed and in error. Whether
    // such a line is also counted as unprocessed depends on its action: the converted dates are
    // not, the ignored FAMS is.
    indi->firstSubRecord("BIRT")->subRecords()[0]->setErrorReason(GedRec::ReasonInvalidDate, GedRec::ActionConvertedToAboutDate, "kept as ABT");
    // The bare numbers 16 and 32 must read the same as the named reason and action used for BIRT.
    // With no detail given, the message ends after the action.
    indi->firstSubRecord("DEAT")->subRecords()[0]->setErrorReason(16, 32);
    indi->firstSubRecord("FAMS")->setErrorReason(GedRec::ReasonInvalidPointer, GedRec::ActionIgnored, "Pointer = F9");
    // Neither number has a text of its own, so the log falls back to "undefined error" and "no
    // action", and the line is not counted as unprocessed.
    indi->firstSubRecord("OBJE")->setErrorReason(3, 99);
    f.print();
    const QString text = f.unprocessed();
    EXPECT_TRUE(text.startsWith(header(f.dir.path())
                                + "Duplicate identifier @I1@ at line 11, first used at line 2: both records were kept, the later one under the key \"I1 #2\".\n"
                                  "line 4. INDI.BIRT.DATE, date format not valid for Kinloom, value = \"sometime\", date converted to an about date, kept as ABT\n"
                                  "line 6. INDI.DEAT.DATE, date format not valid for Kinloom, value = \"later\", date converted to an about date\n"
                                  "line 7. INDI.FAMS, invalid Gedcom pointer value = \"F9\", record ignored, Pointer = F9\n"
                                  "line 8. INDI.OBJE, undefined error, no action\n"
                                + kSeparator))
        << text.toStdString();
    // A line read and set aside is marked and counted with the rest: one total.
    EXPECT_TRUE(text.contains("line 2. 0 @I1@ INDI\nline 7. ->   1 INDI.FAMS @F9@\n")) << text.toStdString();
    // FAMS alone makes the total, 1 of 12 lines or 8.33%. The BLOB is named in a sentence of its
    // own and adds nothing to that figure.
    EXPECT_TRUE(text.endsWith("Total unprocessed GedRecs: 1 = 8.33% of 12 lines\nThe lines marked with an arrow above, "
                              "by reason (a line under one not taken counts under that one's):\n"
                              "   invalid Gedcom pointer value: 1\nIn addition 1 BLOB subRecords were ignored\n"))
        << text.toStdString();
}

// Lines released early (their text kept for the report) must read in the logs as if they had lived until the
// report: in file order among the lines that stayed, each record line written once, before the first of its lines,
// custom tags followed into the sub-records, the counts the same.
TEST(GedcomImportLog, ReleasedLinesReadAsIfTheyHadLived)
{
    // Each person covers a different mix of lines that are released and lines that stay; the _REC
    // and FAM records are not of the released kind and stay whole.
    const QByteArray ged = "0 HEAD\n"
                           "0 @I1@ INDI\n1 NAME A /B/\n2 _CUST x\n1 FAMC @F1@\n2 PEDI foo\n1 BIRT\n2 DATE bad\n"
                           "2 NOTE n\n1 SOUR @S1@\n1 _XYZ y\n2 CONT z\n"  // lines 2-12
                           "0 @I2@ INDI\n1 SEX M\n1 OCCU x\n"                 // 13-15: the record line itself unused
                           "0 @I3@ INDI\n1 FAMC @F1@\n1 RESI\n2 DATE 1900\n"  // 16-19: a line that stayed comes first
                           "0 @I4@ INDI\n1 NAME C\n"                          // 20-21: nothing to report
                           "0 @X1@ _REC\n1 NOTE q\n"                           // 22-23
                           "0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n";
    // Unused lines, by number; the rest is consumed. Errors are set before the release but for line 6, which is
    // given its error by a later pass.
    const QSet<int> unused = {4, 6, 9, 10, 11, 12, 13, 15, 17, 18, 19, 23};
    auto pass = [&](LogFixture& f) {
        f.reader.forest().forEachLine([&](GedRec* r) {
            r->setFlags(unused.contains(r->lineNo()) ? 0 : int(GedRec::Consumed));
            if (r->lineNo() == 8)
                r->setErrorReason(GedRec::ReasonInvalidDate, GedRec::ActionIgnored);
            if (r->lineNo() == 14)
                r->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionAppendedToNotes, "note");
        });
    };
    auto laterPass = [](LogFixture& f) {
        f.reader.forest().record("I1")->firstSubRecord("FAMC")->subRecords()[0]->setErrorReason(
            GedRec::ReasonUnrecognisedValue, GedRec::ActionIgnored);
    };

    LogFixture lived(ged);
    pass(lived);
    laterPass(lived);
    lived.print();

    LogFixture released(ged, true);
    GedcomForest& forest = released.reader.forest();
    const std::size_t before = forest.bytesAllocated();
    pass(released);
    // The callback lets the log copy the text of the lines that are about to go. This has to
    // follow pass(), because a released line can no longer be given flags or an error.
    for (GedRec* r : forest.records())
        forest.releaseLines(r, [&](GedRec* record) { released.log->keepTextOfReleasedLines(record); });
    // Shows that memory was really given back; without a release, the comparisons below would hold
    // trivially.
    EXPECT_LT(forest.bytesAllocated(), before);
    QStringList left;
    forest.forEachLine([&](GedRec* r) { left << QString::number(r->lineNo()); });
    EXPECT_EQ(left.join(' '), "1 2 5 6 10 13 16 17 20 22 23 24 25 26");
    laterPass(released);
    released.print();

    // The two runs have folders of their own and the header names the folder, so both paths are
    // replaced by the same word before comparing.
    EXPECT_EQ(released.unprocessed().replace(released.dir.path(), "DIR"), lived.unprocessed().replace(lived.dir.path(), "DIR"));
    EXPECT_EQ(released.custom().replace(released.dir.path(), "DIR"), lived.custom().replace(lived.dir.path(), "DIR"));
    EXPECT_EQ(released.log->totalUnprocessed(), lived.log->totalUnprocessed());
    EXPECT_EQ(released.log->numCustomTagRecords(), lived.log->numCustomTagRecords());
    // The fixture reaches every case: records written first by a released run, by a line that stayed, by itself.
    EXPECT_TRUE(lived.unprocessed().contains("line 2. 0 @I1@ INDI\nline 3.    1 INDI.NAME A /B/\n"
                                             "line 4. ->      2 INDI.NAME._CUST x\nline 5.    1 INDI.FAMC @F1@\n"))
        << lived.unprocessed().toStdString();
    EXPECT_TRUE(lived.unprocessed().contains("line 13. ->0 @I2@ INDI\nline 15. ->   1 INDI.OCCU x\n"));
    EXPECT_TRUE(lived.unprocessed().contains("line 16. 0 @I3@ INDI\nline 17. ->   1 INDI.FAMC @F1@\n"
                                             "line 18. ->   1 INDI.RESI\n"));
}

TEST(GedcomImportLog, ReasonTexts)
{
    GedRec rec(nullptr, "@I1@", "INDI", "");
    auto* line = new GedRec(&rec, QString(), "NAME", "Ann");
    // Codes paired with the whole text expected for a NAME line of value "Ann", which some of the
    // texts quote. The last entry, 12, is 4 + 8: both have a text alone, but their sum has none,
    // so a code is matched whole and not bit by bit.
    struct {
        int reason;
        const char* text;
    } cases[] = {
        {1, "custom tag not recognised by Kinloom"}, {2, "tag not defined in Gedcom V5.5"},
        {4, "invalid value = \"Ann\""}, {8, "invalid record format 1 INDI.NAME Ann"},
        {32, "tag not recognised by Kinloom"}, {128, "wrong file extension or it is a movie file that is ignored by Gedcom Load, value = \"Ann\""},
        {256, "duplicate name"}, {512, "unrecognised value \"Ann\""},
        {1024, "Unable to process a Family Reference No for a single parent family"}, {2048, "Overlength PAGE record"},
        {4096, "Empty Source Citation Record. Value = \"Ann\""}, {8192, "the CONC and CONT subrecords not defined in Gedcom V5.5"},
        {12, "undefined error"},
    };
    for (const auto& c : cases) {
        line->setErrorReason(c.reason, 0);
        EXPECT_EQ(GedcomImportLog::errorReasonText(*line), c.text) << c.reason;
    }
    const char* actions[] = {"no action", "record ignored", "appended to Notes", "appended to Notes with sub-records",
                             "appended to Comments", "appended to Comments with sub-records",
                             "date converted to an about date", "loaded as an EVEN event record"};
    const int codes[] = {0, 1, 2, 4, 8, 16, 32, 64};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GedcomImportLog::errorActionText(codes[i]), actions[i]);
    // As with reasons, 3 is 1 + 2 and matches no single action, so it reads as "no action" and not
    // as both.
    EXPECT_EQ(GedcomImportLog::errorActionText(3), "no action");
}

TEST(GedcomImportLog, FilesAndFailures)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/logs-XXXXXX");
    GedcomImportLog log(dir.path(), "/g.ged", "/d.RezUdu");
    log.setDateRead(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    {
        // The file exists under its final name only after commit(), so an interrupted write leaves
        // no half log under that name.
        auto f = log.createOutputFile(GedcomImportLog::kValidationFileName);
        ASSERT_TRUE(f);
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/ValidationErrors.txt")) << "named only once whole";
        ASSERT_TRUE(f->commit());
    }
    // The validation log has a shorter header than the unprocessed ones: no version line, then a
    // sentence introducing the errors.
    EXPECT_EQ(readText(dir.path() + "/ValidationErrors.txt"),
              "Gedcom file read = /g.ged\nDate Read = 2024-03-05 14:07:09\nNew Model = /d.RezUdu\n\n"
              "The following validation errors were found in the imported data.\n");
    // Only logs that exist in the folder are listed; no unprocessed log was written here.
    EXPECT_EQ(log.existingLogFiles(), QStringList(dir.path() + "/ValidationErrors.txt"));

    // Collects messages instead of showing them, so the test can check their wording and number.
    struct : GedcomReadObserver {
        QStringList alerts;
        void showMessage(const QString& t) override { alerts.append(t); }
    } observer;
    // The folder is missing and is not created: the failure gives a null result and one message
    // naming the file.
    GedcomImportLog nowhere(dir.path() + "/no/such/folder", "/g.ged", "/d.RezUdu", &observer);
    EXPECT_FALSE(nowhere.createOutputFile(GedcomImportLog::kUnprocessedFileName));
    EXPECT_EQ(observer.alerts, QStringList("Unable to create the file for the UnprocessedGedRecs.txt"));
    GedcomForest forest;
    nowhere.printUnprocessedGedRecs(forest, {"a message"}, 0, 0);  // writes nothing, breaks nothing
    // One message came from createOutputFile() above and two more from the printing.
    EXPECT_EQ(observer.alerts.size(), 3);
}

TEST(GedcomHeaderInfo, ProgramAndLoadInformation)
{
    // Header lines, the application name expected, and the one flag expected, empty for none. NAME
    // supplies the application when SOUR is blank, but not when SOUR has a value: "FTM" wins over
    // "Other". The Kinloom rows show that case does not matter, while "Kinloomer" or the name in
    // the middle of a sentence does not count.
    struct {
        QStringList lines;
        const char* application;
        const char* flag;
    } cases[] = {
        {{"0 HEAD", "1 CHAR ANSEL"}, "", ""},
        {{"0 HEAD", "1 SOUR Family Historian", "2 VERS 6"}, "Family Historian", "FamilyHistorian"},
        {{"0 HEAD", "1 SOUR ", "2 NAME Reunion for Mac", "2 VERS 9"}, "Reunion for Mac", "Reunion"},
        {{"0 HEAD", "1 SOUR FTM", "2 NAME Other"}, "FTM", ""},
        {{"0 HEAD", "1 SOUR Family Tree Legacy"}, "Family Tree Legacy", "Legacy"},
        {{"0 HEAD", "1 SOUR GeneWeb", "2 VERS 4.3"}, "GeneWeb", "Gene"},
        {{"0 HEAD", "1 SOUR GeneWeb FTW", "2 VERS 5.0"}, "GeneWeb FTW", "FTW"},
        {{"0 HEAD", "1 SOUR kinloom for vovadid"}, "kinloom for vovadid", "Kinloom"},
        {{"0 HEAD", "1 SOUR KinloomForVovadid", "2 VERS 2.6"}, "KinloomForVovadid", "Kinloom"},
        {{"0 HEAD", "1 SOUR Kinloom", "2 VERS 1.0", "2 NAME Kinloom"}, "Kinloom", "Kinloom"},
        {{"0 HEAD", "1 SOUR ", "2 NAME kinloom 1.0"}, "kinloom 1.0", "Kinloom"},
        {{"0 HEAD", "1 SOUR Kinloomer"}, "Kinloomer", ""},
        {{"0 HEAD", "1 SOUR Made by hand from a Kinloom file"}, "Made by hand from a Kinloom file", ""},
        {{"0 HEAD", "1 SOUR The Master Genealogist"}, "The Master Genealogist", "TMG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        const GedcomHeaderInfo info = GedcomHeaderInfo::fromHeaderLines(c.lines);
        EXPECT_EQ(info.sourceApplication, c.application);
        // As a QString, the flag is compared by its characters; comparing the char pointers with
        // == would not do that.
        const QString flag = c.flag;
        // All seven flags are checked for each row, so a header that sets a second flag fails as
        // well: "GeneWeb FTW" must set bFTW and leave bGene off.
        EXPECT_EQ(info.bReunion, flag == "Reunion");
        EXPECT_EQ(info.bFamilyHistorian, flag == "FamilyHistorian");
        EXPECT_EQ(info.bLegacy, flag == "Legacy");
        EXPECT_EQ(info.bKinloom, flag == "Kinloom");
        EXPECT_EQ(info.bGene, flag == "Gene");
        EXPECT_EQ(info.bFTW, flag == "FTW");
        EXPECT_EQ(info.bTMG, flag == "TMG");
    }
    // The header this program's export writes is its own.
    const GedcomHeaderInfo own = GedcomHeaderInfo::fromHeaderLines(
        {"0 HEAD", "1 SOUR " + GedcomWriter::kProgramName, "2 NAME " + GedcomWriter::kProgramName});
    // Ties the export to the import: if the program name written by GedcomWriter changed, its own
    // files would no longer be recognised here.
    EXPECT_EQ(own.sourceApplication, "Kinloom");
    EXPECT_TRUE(own.bKinloom);

    // The SOUR line is indented on purpose: leading spaces must not hide its level and tag.
    const GedcomHeaderInfo info = GedcomHeaderInfo::fromHeaderLines(
        {"0 HEAD", "  1 SOUR PAF", "2 VERS 2.2", "1 DATE 20 NOV 1992", "1 CHAR ANSEL"});
    EXPECT_EQ(info.infoText(), "The Gedcom file was created by\nPAF\nVersion: 2.2\nCreated on: 20 NOV 1992\nCharacter Set: ANSEL");
    const QVariantMap m = info.loadInformation("/g.ged", "/d.RezUdu", QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(m.value("Date Gedcom file was read").toString(), "05-Mar-24 at 14:07");
    EXPECT_EQ(m.value("Character encoding").toString(), "ANSEL");
    EXPECT_EQ(m.value("Kinloom version used").toString(), QStringLiteral("V" KINLOOM_VERSION));
    // Fixes the number of entries, so adding one to the load information means changing this
    // count.
    EXPECT_EQ(m.size(), 8);
    // A header that was never read gives "Unknown" rather than empty text. The current time is
    // harmless here, as no date is checked.
    const QVariantMap unknown = GedcomHeaderInfo().loadInformation("/g.ged", "/d.RezUdu", QDateTime::currentDateTime());
    EXPECT_EQ(unknown.value("Application that wrote the Gedcom File").toString(), "Unknown");
    EXPECT_EQ(unknown.value("Application version").toString(), "Unknown");
}
