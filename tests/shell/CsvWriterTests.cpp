/*
 * Checks the text CsvWriter makes, from single fields to whole files, and the date texts of
 * RtfWriter. The field tests call static functions and need no set-up; the file tests run with
 * fresh defaults and a temporary data folder. They create a listing, write rows, close it and only
 * then read outputPath back through the CSV reader, so that the comparison is made on parsed
 * fields.
 */
#include "InstalledPrompts.h"
#include "shell/CsvWriter.h"
#include "shell/DataFolders.h"
#include "shell/RtfWriter.h"

#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

#include "CsvReader.h"
#include "TestSupport.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q) { return q.toStdString(); }

class CsvFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::useFreshDefaults();
        tmp = std::make_unique<QTemporaryDir>(TestSupport::tempRoot() + "/csv-XXXXXX");
        TestSupport::useDataFolder(tmp->path());
    }
    std::unique_ptr<QTemporaryDir> tmp;
    InstalledPrompts prompts;
};
}

TEST(CsvFieldRules, EachRuleQuotesAsItSays)
{
    // Both forms double inner quotes, leave backslashes and braces alone and keep an empty text
    // empty, without quotes. They differ on line breaks: escaped turns a real break into a
    // backslash and a letter, so the field stays on one line, while quoted keeps the break itself.
    struct Case {
        QString text;
        const char* escaped;
        const char* quoted;
    } cases[] = {
        {"", "", ""},
        {"plain", "\"plain\"", "\"plain\""},
        {"say \"hi\", then", "\"say \"\"hi\"\", then\"", "\"say \"\"hi\"\", then\""},
        {"a\nb\r\nc", "\"a\\nb\\r\\nc\"", "\"a\nb\r\nc\""},
        {"back\\slash {brace}", "\"back\\slash {brace}\"", "\"back\\slash {brace}\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(CsvWriter::escapedQuoted(c.text)), c.escaped) << s(c.text);
        EXPECT_EQ(s(CsvWriter::quoted(c.text)), c.quoted) << s(c.text);
    }
    // Zero is written as an empty field, not as "0".
    EXPECT_EQ(s(CsvWriter::number(0)), "");
    EXPECT_EQ(s(CsvWriter::number(-12)), "-12");
    EXPECT_EQ(s(CsvWriter::number(1850)), "1850");
}

TEST(CsvFieldRules, SpreadsheetSafeCellsStartLikeAFormulaOnlyAfterAnApostrophe)
{
    // A leading =, +, -, @, tab or carriage return brings an apostrophe unless the whole text is a
    // number: "-2+3" gets one and "-12" does not. A lone "-" is no number, so it gets one too. A
    // null character in front is dropped before the test, which is how "=1" behind one becomes
    // "'=1".
    const std::pair<QString, QString> cases[] = {
        {"=HYPERLINK(\"x\",\"Click me\")", "'=HYPERLINK(\"x\",\"Click me\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"-", "'-"},
        {QString(QChar(0)) + "=1", "'=1"},
        // Numbers stay numbers; a formula character later in the text does nothing.
        {"-12", "-12"},
        {"+3.5", "+3.5"},
        {"1850", "1850"},
        {"a=1", "a=1"},
        {"'=1", "'=1"},
        {"", ""},
    };
    for (const auto& [text, safe] : cases) {
        EXPECT_EQ(s(CsvWriter::spreadsheetSafe(text)), s(safe)) << s(text);
        // Works out the quoted form from the safe one, so quoted has to add the apostrophe before
        // it doubles the quotes. Empty text has no quotes around it here either.
        const QString quoted = safe.isEmpty() ? QString() : "\"" + QString(safe).replace("\"", "\"\"") + "\"";
        EXPECT_EQ(s(CsvWriter::quoted(text)), s(quoted)) << s(text);
    }
    EXPECT_EQ(s(CsvWriter::escapedQuoted("=a\nb")), "\"'=a\\nb\"");
}

TEST_F(CsvFiles, AFileReadsBackFieldForFieldAndNeverReplacesAnother)
{
    const QString awkward = "O'Brien, \"Paddy\" \\ {x}\nsecond line";
    QString first;
    // Both runs ask for the same file name, and the first file is still there when the second run
    // starts.
    for (int run = 0; run < 2; ++run) {
        CsvWriter csv(nullptr);
        ASSERT_TRUE(csv.create("Royal92_List.csv"));
        ASSERT_TRUE(csv.writeLine({"Name", "Notes", "Year"}));
        ASSERT_TRUE(csv.writeLine({CsvWriter::quoted(awkward), CsvWriter::escapedQuoted(awkward), CsvWriter::number(0)}));
        ASSERT_TRUE(csv.close());
        QFile f(csv.outputPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a listing keeps its byte-order mark";
        bool wellFormed = false;
        const QList<QStringList> rows = CsvReader::parse(bytes, &wellFormed);
        EXPECT_TRUE(wellFormed);
        ASSERT_EQ(rows.size(), 2);
        // The quoted field comes back exactly as it was, the escaped one with a backslash and an n
        // in place of its line break, and the number 0 as an empty field.
        EXPECT_EQ(rows[1], QStringList({awkward, "O'Brien, \"Paddy\" \\ {x}\\nsecond line", ""}));
        if (run == 0)
            first = csv.outputPath();
        else
            EXPECT_NE(csv.outputPath(), first) << "the second listing takes the next free name";
    }
    EXPECT_TRUE(QFileInfo(first).fileName() == "Royal92_List.csv");
}

// A row that ends before the heading's last columns is given their empty fields, however the listing writes it: a
// heading from the string table, rows by fields, a record joined, several rows in one text, a row cut between two
// writes, its line end split too; commas and line breaks inside quotes are a field's own text.
TEST_F(CsvFiles, EveryRowHasAsManyFieldsAsTheHeading)
{
    CsvWriter csv(nullptr);
    ASSERT_TRUE(csv.create("Rows"));
    // The comma in "Born, where" is inside quotes, so this heading sets a width of four fields,
    // not five.
    ASSERT_TRUE(csv.writeHeading("Id,Name,\"Born, where\",Notes\n"));
    ASSERT_TRUE(csv.writeLine({"1", CsvWriter::quoted("Lee, Ann\r\nthe elder")}));
    // This record already has four fields, since the closing "" counts as an empty one, so nothing
    // may be added to it.
    ASSERT_TRUE(csv.writeRecord("2,\"Ray \"\"Bo\"\"\",York,\"\""));
    ASSERT_TRUE(csv.write(CsvWriter::line({"3"}) + CsvWriter::line({"4", "", "", "all four"})));
    // Row 5 is spread over three writes, so the writer has to remember between calls that a quote
    // is open and that a carriage return came last. If the return and the line feed counted as two
    // line ends, an extra row would stand between 5 and 6.
    ASSERT_TRUE(csv.write("5,\"Cut"));
    ASSERT_TRUE(csv.write(", here\"\r"));
    ASSERT_TRUE(csv.write("\n6\r\n"));
    ASSERT_TRUE(csv.close());
    QFile f(csv.outputPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bool wellFormed = false;
    const QList<QStringList> rows = CsvReader::parse(f.readAll(), &wellFormed);
    EXPECT_TRUE(wellFormed);
    const QList<QStringList> expected = {
        {"Id", "Name", "Born, where", "Notes"},
        {"1", "Lee, Ann\r\nthe elder", "", ""},
        {"2", "Ray \"Bo\"", "York", ""},
        {"3", "", "", ""},
        {"4", "", "", "all four"},
        {"5", "Cut, here", "", ""},
        {"6", "", "", ""},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(CsvFiles, AFileThatCannotBeMadeIsReportedAndLeavesNothing)
{
    const QString reports = DataFolders::reportsDirectory();
    ASSERT_TRUE(QFile::setPermissions(reports, QFile::ReadOwner | QFile::ExeOwner));
    bool made = true;
    {
        // The inner block ends this override, and destroys the writer, before the folder's
        // permissions are given back below.
        WithoutPermissionOverride asAUser;
        CsvWriter csv(nullptr);
        made = csv.create("Locked");
    }
    // Given back before the checks, so that the folder can be listed and removed whatever they
    // find.
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(made);
    EXPECT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(QDir(reports).entryList(QDir::Files).isEmpty());
}

TEST(RtfWriterMoment, TitleDateIsEnglishWhateverTheLocale)
{
    RtfWriter w(nullptr);
    // This date is a Thursday. The title has a two-digit year and the time, the other text the
    // full year and no time.
    w.setDateTime(QDateTime(QDate(2026, 12, 10), QTime(14, 5)));
    EXPECT_EQ(s(w.titleDateText()), "Thursday 10-Dec-26 at 14:05");
    EXPECT_EQ(s(w.dateText()), "10 December, 2026");
}
