/*
 * Checks where the program puts its files and what it calls them: the data folder and its
 * subfolders, reports, new databases and backups. Each test gets its own temporary folder and
 * fresh preferences, and alerts are recorded, so both the path returned and the message shown can
 * be checked. An empty path means there is nowhere to write. The naming functions only propose a
 * name, so the tests create the file themselves before they expect the next number. Backups go
 * through a panel with a scripted answer.
 */
#include "InstalledPrompts.h"
#include "shell/BackupPanel.h"
#include "shell/DataFolders.h"
#include "shell/DatabaseBackup.h"
#include "shell/FileNames.h"
#include "shell/ReportFile.h"

#include "model/DOvurV6Schema.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/SyntheticDatabase.h"

#include "platform/FreeName.h"
#include "platform/ScriptedPrompts.h"
#include "platform/store/ObjectContext.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q) { return q.toStdString(); }

// Creates the file, or empties an existing one, since WriteOnly truncates. The ASSERT ends only
// this helper: a failure is recorded, but the calling test carries on with its next line.
void touch(const QString& path, const QByteArray& content = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << s(path);
    f.write(content);
}

// A fresh data folder and scripted alerts for each test.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::useFreshDefaults();
        tmp = std::make_unique<QTemporaryDir>(TestSupport::tempRoot() + "/data-XXXXXX");
        data = tmp->path() + "/KinloomData";
        TestSupport::useDataFolder(data);
    }
    QStringList messages() const { return prompts.texts(); }
    // Qt replaces the XXXXXX of the template with random letters, and deletes the folder with its
    // contents when this pointer goes, after each test.
    std::unique_ptr<QTemporaryDir> tmp;
    QString data;
    InstalledPrompts prompts;
};

// Plays the user at the save panel: answer is the path chosen, empty for cancel. seen stays empty
// until run is called, so a test can tell whether the panel was opened at all.
class ScriptedPanel : public BackupPanel {
public:
    QString answer;
    QStringList seen;
    QString run(const QString& title, const QString& message, const QString& folder,
                const QString& proposedName) override
    {
        seen = {title, message, folder, proposedName};
        return answer;
    }
};
}

// Three states of the stored path are tried in turn: absent, a plain file, and a folder that is
// gone. Alerts add up over the test, so the expected counts are 0, 1 and 2.
TEST_F(DataFolder, DataFolderDefaultFileAndMissingFolder)
{
    UserDefaults::standard().removeObject("KinloomDataDirectory");
    const QString home = QDir::homePath() + "/KinloomData";
    EXPECT_EQ(DataFolders::KinloomDataDirectory(), home);
    EXPECT_EQ(UserDefaults::standard().stringForKey("KinloomDataDirectory"), home) << "stored when absent";
    EXPECT_TRUE(prompts.records.isEmpty());

    const QString file = tmp->path() + "/plainfile";
    touch(file);
    UserDefaults::standard().setString("KinloomDataDirectory", file);
    EXPECT_EQ(DataFolders::KinloomDataDirectory(), "");
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.startsWith("KinloomData should be a FOLDER but found a FILE instead."));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);

    const QString gone = tmp->path() + "/moved";
    UserDefaults::standard().setString("KinloomDataDirectory", gone);
    EXPECT_EQ(DataFolders::KinloomDataDirectory(), gone) << "a moved folder is reported, the path kept";
    EXPECT_FALSE(QFileInfo::exists(gone)) << "and not made again";
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_TRUE(prompts.records[1].text.startsWith("You appear to have moved the folder called KinloomData"));
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Warning);
}

TEST_F(DataFolder, NoDataFolderMeansNoReportsOrBackups)
{
    const QString file = tmp->path() + "/plainfile";
    touch(file);
    UserDefaults::standard().setString("KinloomDataDirectory", file);
    EXPECT_EQ(DataFolders::reportsDirectory(), "");
    EXPECT_EQ(ReportFile::createReportFileName("Royal92", "List", "rtf"), "");
    EXPECT_EQ(DatabaseBackup::proposedBackupPath(data + "/Royal92.RezUdu"), "");
    // An empty data folder joined with /Reports or /Backups would name a folder at the root of the
    // disk; the functions must stop before that.
    EXPECT_FALSE(QFileInfo::exists("/Reports") || QFileInfo::exists("/Backups"));
    EXPECT_FALSE(prompts.records.isEmpty());
}

TEST_F(DataFolder, SubfoldersAreMadeWhenMissing)
{
    // The test body makes no folder itself: asking for the path has to be enough. The four calls
    // run while the list is built, before the first check.
    for (const auto& [path, name] : { std::pair { DataFolders::reportsDirectory(), "Reports" },
             std::pair { DataFolders::backupsDirectory(), "Backups" },
             std::pair { DataFolders::picturesDirectory(), "Pictures" },
             std::pair { DataFolders::tempDirectory(), "temp" } }) {
        EXPECT_EQ(path, data + "/" + name);
        EXPECT_TRUE(QFileInfo(path).isDir()) << name;
    }
}

TEST_F(DataFolder, ReportNamesTakeTheFirstFreeNumber)
{
    const QString reports = DataFolders::reportsDirectory();
    EXPECT_EQ(ReportFile::createReportFileName("Royal92", "Ancestors", "rtf"), reports + "/Royal92_Ancestors.rtf");
    // A proposed name is not reserved: asking again would give the same one until a file exists
    // under it.
    touch(reports + "/Royal92_Ancestors.rtf");
    EXPECT_EQ(ReportFile::createReportFileName("Royal92", "Ancestors", "rtf"), reports + "/Royal92_Ancestors_1.rtf");
    touch(reports + "/Royal92_Ancestors_1.rtf");
    // With _1 and _3 taken the answer is _2: the search goes up from the bottom and fills a gap,
    // rather than adding one to the highest number.
    touch(reports + "/Royal92_Ancestors_3.rtf");
    EXPECT_EQ(ReportFile::createReportFileName("Royal92_Ancestors", "rtf"), reports + "/Royal92_Ancestors_2.rtf");
    EXPECT_EQ(ReportFile::createReportFileName("Royal92_Ancestors", "csv"), reports + "/Royal92_Ancestors.csv");
    EXPECT_EQ(ReportFile::createReportFileName("A/B", "Report", "txt"), reports + "/A|B_Report.txt");
    // A dangling link holds its name too.
    ASSERT_TRUE(QFile::link(reports + "/nowhere", reports + "/Linked.txt"));
    // The link's target does not exist, so a check that follows links, as QFile::exists does,
    // would call this name free.
    EXPECT_EQ(ReportFile::createReportFileName("Linked", "txt"), reports + "/Linked_1.txt");
}

TEST_F(DataFolder, AnyTextBecomesOneFileNameThatFitsAndStaysInItsFolder)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\xB3"); // four bytes, two UTF-16 units
    // The limit is 200 bytes of UTF-8, and a character is kept whole or dropped: 66 of three bytes
    // make 198, and one more would make 201; the letter a with 49 of four bytes makes 197, and a
    // 50th would again make 201. Dots and blanks at the front go, so two dots alone leave nothing
    // and the fallback is used.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"Mary Brown", "Mary Brown"},
        {"../../etc/passwd", "|..|etc|passwd"},
        {"..", "fallback"},
        {" \t. .hidden", "hidden"},
        {"Line\nbreak\ttab  and   blanks", "Linebreaktab and blanks"},
        {QString(QChar(0)), "fallback"},
        {QString(300, 'a'), QString(200, 'a')},
        // Cut by whole characters: 66 of three bytes, 50 of four.
        {QString(300, QChar(0x4E2D)), QString(66, QChar(0x4E2D))},
        {emoji.repeated(60), emoji.repeated(50)},
        {"a" + emoji.repeated(60), "a" + emoji.repeated(49)},
        // No direction control turns a name around in a file list.
        {QString::fromUtf8("Eve \u202Egpj.exe"), "Eve gpj.exe"},
        {QString::fromUtf8("\u2067\u05D3\u05D5\u05D3\u2069 \u200Fx\u200E\u061C\u202A\u202B\u202C\u202D\u2066\u2068"),
            QString::fromUtf8("\u05D3\u05D5\u05D3 x")},
    };
    for (const auto& c : cases) {
        const QString name = FileNames::safeFileName(c.text, "fallback");
        EXPECT_EQ(name, c.expected) << s(c.text);
        EXPECT_LE(name.toUtf8().size(), 200);
    }
    EXPECT_EQ(FileNames::safeFileName("abcdef", {}, 3), "abc");
    EXPECT_EQ(FileNames::safeFileName(""), "");

    // Every report name goes through it: a 300-character name still gives a file that can be made.
    const QString reports = DataFolders::reportsDirectory();
    const QString path = ReportFile::createReportFileName("Royal92", QString(300, 'N'), "rtf");
    EXPECT_EQ(QFileInfo(path).absolutePath(), reports);
    touch(path, "{\\rtf1}");
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(ReportFile::createReportFileName("..", "rtf"), reports + "/Report.rtf");
}

TEST_F(DataFolder, UniqueNamesNeverAnswerAnExistingPath)
{
    const QString dir = tmp->path() + "/few";
    QDir().mkpath(dir);
    for (const char* n : {"x.txt", "x_1.txt", "x_2.txt"})
        touch(dir + "/" + n);
    QString error;
    // The 3 is the highest number tried, itself included: x.txt, then x_1 to x_3.
    EXPECT_EQ(FreeName::inFolder(dir, "x", "txt", 3, &error), dir + "/x_3.txt");
    EXPECT_TRUE(error.isEmpty());
    touch(dir + "/x_3.txt");
    // The reason comes back through error and not as an alert: the first message recorded in this
    // test is the one for XML, further down.
    EXPECT_EQ(FreeName::inFolder(dir, "x", "txt", 3, &error), "");
    EXPECT_TRUE(error.startsWith("Every name from x.txt to x_3.txt is already taken")) << s(error);

    // New databases: numbers up to 1000, then a message instead of the last, taken, name.
    EXPECT_EQ(DataFolders::CreateUniquePathNameForNewModel("Family", "sql"), data + "/Family.RezUdu");
    // The file type is matched without regard to case and decides the extension: sql and SQL give
    // RezUdu, Ged gives GED.
    EXPECT_EQ(DataFolders::CreateUniquePathNameForNewModel("Family", "Ged"), data + "/Family.GED");
    EXPECT_EQ(DataFolders::CreateUniquePathNameForNewModel("Family", "XML"), "");
    ASSERT_EQ(messages(), QStringList{"CreateUniquePathNameForNewModel : unrecognised file type: XML"});
    touch(data + "/Family.RezUdu");
    // The plain name and _1 to _999 are now taken, a thousand files in all, which leaves _1000 as
    // the last name allowed.
    for (int n = 1; n <= 999; ++n)
        touch(QStringLiteral("%1/Family_%2.RezUdu").arg(data).arg(n));
    EXPECT_EQ(DataFolders::CreateUniquePathNameForNewModel("Family", "SQL"), data + "/Family_1000.RezUdu");
    touch(data + "/Family_1000.RezUdu");
    EXPECT_EQ(DataFolders::CreateUniquePathNameForNewModel("Family", "SQL"), "");
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_TRUE(prompts.records[1].text.contains("already taken")) << s(prompts.records[1].text);
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Warning);
}

TEST_F(DataFolder, BackupNumbersAndTheMaximum)
{
    const QString db = data + "/Royal92.RezUdu";
    QString error;
    ASSERT_TRUE(SyntheticDatabase::create(db, 3, &error)) << qPrintable(error);
    const std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(db);
    ASSERT_TRUE(moc);
    const QString backups = DataFolders::backupsDirectory();
    EXPECT_EQ(DatabaseBackup::proposedBackupPath(db), backups + "/Royal92_Backup01.RezUdu");
    for (int n : {1, 2, 3, 5})
        touch(QString::asprintf("%s/Royal92_Backup%02d.RezUdu", qPrintable(backups), n));
    EXPECT_EQ(DatabaseBackup::proposedBackupPath(db), backups + "/Royal92_Backup04.RezUdu");
    for (int n = 1; n <= 99; ++n)
        touch(QString::asprintf("%s/Royal92_Backup%02d.RezUdu", qPrintable(backups), n));
    EXPECT_EQ(DatabaseBackup::proposedBackupPath(db), "");
    EXPECT_EQ(messages(), QStringList{"You already have the maximum of 99 backups of Royal92"});

    ScriptedPanel panel;
    panel.answer = backups + "/Royal92_Backup01.RezUdu";
    // The number is looked for before the panel opens, so the answer prepared above is not used.
    EXPECT_FALSE(DatabaseBackup::backupCurrentModel(*moc, panel));
    EXPECT_TRUE(panel.seen.isEmpty()) << "no panel once the maximum is reached";
}

TEST_F(DataFolder, BackupFolderSummaryCountsMegabytes)
{
    const QString backups = DataFolders::backupsDirectory();
    EXPECT_EQ(DatabaseBackup::backupsFolderSummary(), "The Kinloom Backups folder contains 0 files totalling 0 Mb");
    QFile a(backups + "/a.RezUdu");
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    ASSERT_TRUE(a.resize(3 * 1048576));
    a.close();
    // The hidden file of 5 Mb must show in neither the count nor the total.
    touch(backups + "/.DS_Store", QByteArray(5 * 1048576, 'x'));
    EXPECT_EQ(DatabaseBackup::backupsFolderSummary(), "The Kinloom Backups folder contains 1 file totalling 3 Mb");
    QFile b(backups + "/b.RezUdu");
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // One and a half Mb and one byte: the total is just above 4.5 Mb, and the summary has to say
    // 5, where dropping the fraction would say 4.
    ASSERT_TRUE(b.resize(1048576 + 1048576 / 2 + 1));
    b.close();
    EXPECT_EQ(DatabaseBackup::backupsFolderSummary(), "The Kinloom Backups folder contains 2 files totalling 5 Mb");
}

TEST_F(DataFolder, BackupCopiesAndNeverOverwrites)
{
    const QString db = data + "/Royal92.RezUdu";
    QString error;
    ASSERT_TRUE(SyntheticDatabase::create(db, 12, &error)) << qPrintable(error);
    // Uses a context of its own, gone on return. The -1 for a file that will not open cannot be
    // mistaken for a count of zero.
    const auto peopleIn = [](const QString& path) {
        ObjectContext ctx(DOvurV6Schema());
        return ctx.open(path) ? ctx.count<FTPerson>() : -1;
    };
    const int people = peopleIn(db);
    const QString backups = DataFolders::backupsDirectory();
    // The database as a window holds it (here only to read: another context writes it below).
    const std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(db);
    ASSERT_TRUE(moc);

    ScriptedPanel panel;
    panel.answer = backups + "/Royal92_Backup01";  // the panel's file type is added
    ASSERT_TRUE(DatabaseBackup::backupCurrentModel(*moc, panel));
    // The summary is built before the copy is made, so it still says 0 files. The proposed name
    // comes without its folder, which is passed separately.
    EXPECT_EQ(panel.seen, (QStringList{"Save Backup of Royal92",
                                       "The Kinloom Backups folder contains 0 files totalling 0 Mb", backups,
                                       "Royal92_Backup01.RezUdu"}));
    const QString copy = backups + "/Royal92_Backup01.RezUdu";
    EXPECT_EQ(peopleIn(copy), people);
    const QByteArray copied = [&] {
        QFile f(copy);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The same name again: refused by the panel check and by the copy; the old backup keeps its bytes.
    EXPECT_FALSE(DatabaseBackup::panelUserEnteredFilename(backups + "/Royal92_Backup01.RezUdu"));
    EXPECT_TRUE(DatabaseBackup::panelUserEnteredFilename(backups + "/Royal92_Backup02.RezUdu"));
    {
        // Adds a person to the database after the backup. Without this difference a second copy
        // could leave the same bytes, and an overwrite would go unnoticed.
        ObjectContext ctx(DOvurV6Schema());
        ASSERT_TRUE(ctx.open(db));
        ctx.insertObject<FTPerson>()->setName("Later");
        ASSERT_TRUE(ctx.save());
    }
    // ScriptedPanel hands back its answer without calling panelUserEnteredFilename, so here the
    // copy itself has to refuse. That is why the two messages differ: "backup file" comes from the
    // check, "file" from the copy.
    EXPECT_FALSE(DatabaseBackup::backupCurrentModel(*moc, panel));
    EXPECT_EQ(messages(), (QStringList{"Kinloom cannot overwrite an existing backup file.",
                                       "Kinloom cannot overwrite an existing file."}));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), copied);
    f.close();

    panel.answer.clear();
    EXPECT_FALSE(DatabaseBackup::backupCurrentModel(*moc, panel)) << "cancelled";
    // The panel was opened and offered 02, since 01 is taken; the cancel came after that.
    EXPECT_EQ(panel.seen.value(3), "Royal92_Backup02.RezUdu");

    prompts.clear();
    // The folder called missing is not there, so the copy fails; the alert names the database, not
    // the target.
    EXPECT_FALSE(DatabaseBackup::copyDatabaseToBackup(*moc, backups + "/missing/x.RezUdu"));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.startsWith("Unable to backup the database for:\n" + db + "\n\nReason: "))
        << qPrintable(prompts.records[0].text);
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_FALSE(QFileInfo::exists(backups + "/missing/x.RezUdu"));
}
