// A run of the generator: its folders, the focal person's page, previews, Save and Discard, failures and the
// estimate.

#include "FullDisk.h"
#include "PublishFixture.h"

#include "WithoutPermissionOverride.h"

#include "model/ModelProgress.h"
#include "model/HtmlEscape.h"
#include "publishing/WebPageSets.h"
#include "publishing/SiteFolderCopy.h"
#include "gedcom/ExportToGedcom.h"
#include "shell/BackupPanel.h"
#include "shell/DatabaseBackup.h"
#include "platform/WholeFile.h"
#include "platform/store/Faults.h"
#include "platform/store/ReleasingWalk.h"
#include "WalkLimits.h"

#include <QProcess>

#include <cerrno>
#include <system_error>

namespace {
struct CallbackProgress : ModelProgress {
    std::function<void(const QString&)> onStatus;
    void setStatus(const QString& text) override
    {
        if (onStatus)
            onStatus(text);
    }
    void setPercent(int) override {}
};

QStringList emptyFolders(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(path).isEmpty())
            out << path;
    }
    return out;
}

using PublishRun = PublishFixture;

TEST_F(PublishRun, PeopleAreDealtIntoFoldersOf500AndEmptyFoldersAreRemoved)
{
    for (int i = 0; i < 1001; ++i)
        born(QStringLiteral("Person%1 Walker").arg(i, 4, 10, QChar('0')), M(), 1700, 1760);
    ASSERT_TRUE(publish(0));
    const auto pages = [this](int folder) {
        return QDir(root() + "/" + PublishAsHtml::numberedFolder("HtmlDirHTMLFiles", folder)).entryList(QDir::Files).size();
    };
    EXPECT_EQ(pages(1), 500);
    EXPECT_EQ(pages(2), 500);
    EXPECT_EQ(pages(3), 1);
    EXPECT_FALSE(QFileInfo::exists(root() + "/HtmlFiles/HtmlFiles_00"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/Media"));
    EXPECT_EQ(emptyFolders(root()), QStringList());
    // In name order: the last person has the 1001st place.
    EXPECT_EQ(generator->pagePathFor(moc->findPeopleWithName("Person1000 Walker").value(0)),
              "HtmlFiles/HtmlFiles_03/P1001.html");
}

TEST_F(PublishRun, FoldersFollowTheNamesWhicheverOrderThePeopleWereNumberedIn)
{
    // Numbered against the order of their names: the first person entered has the last place, in folder 02.
    QList<FTPerson*> people;
    for (int i = 500; i >= 0; --i)
        people << born(QStringLiteral("Person%1 Walker").arg(i, 4, 10, QChar('0')), M(), 1700, 1760);
    FTPerson* last = people.first();
    FTPerson* child = people[1];
    link(last, child);
    ASSERT_TRUE(publish(0));
    ASSERT_LT(last->numericId(), child->numericId());
    const QString lastPage = QStringLiteral("HtmlFiles/HtmlFiles_02/P%1.html").arg(last->numericId());
    const QString childPage = QStringLiteral("HtmlFiles/HtmlFiles_01/P%1.html").arg(child->numericId());
    EXPECT_EQ(pageOf(last), lastPage);
    EXPECT_EQ(pageOf(child), childPage);
    EXPECT_TRUE(file(childPage).contains("href='../../" + lastPage + "'"));
    EXPECT_TRUE(file(lastPage).contains("href='../../" + childPage + "'"));
    EXPECT_EQ(QDir(root() + "/HtmlFiles/HtmlFiles_02").entryList(QDir::Files), QStringList {QFileInfo(lastPage).fileName()});
}

// A database too large to read whole is published a block at a time: the same page set, and everybody's record
// given back once the run is over, rather than kept for the whole run because the list of the run read it first.
TEST_F(PublishRun, ALargeDatabaseGetsTheSamePagesAndEverybodyIsGivenBack)
{
    const Family f = makeFamily();
    moc->setFocalPerson(f.john);
    options.excludeLivingPeople = false;
    options.excludeRecentlyDeadPeople = false;
    ASSERT_TRUE(moc->saveMoc());
    const QString path = moc->path();
    moc.reset();
    const DefaultWalkLimitsAfter restored;
    QHash<QString, QByteArray> sets[2];
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "read whole");
        ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
        generator.reset();
        moc = reopen(path);
        ASSERT_TRUE(moc);
        ASSERT_TRUE(publish(0));
        for (const QString& name : allFiles())
            sets[large].insert(name, bytes(name));
        if (large) {
            ASSERT_EQ(generator->peopleSet().size(), 11);
            for (FTPerson* p : generator->peopleSet()) {
                if (p != moc->focalPerson()) {
                    EXPECT_TRUE(StoreFaults::isFault(p)) << qPrintable(p->name());
                }
            }
        }
        generator.reset();
        moc.reset();
    }
    EXPECT_GT(sets[0].size(), 11);
    QStringList names[2] = {sets[0].keys(), sets[1].keys()};
    names[0].sort();
    names[1].sort();
    EXPECT_EQ(names[1], names[0]);
    for (auto it = sets[0].cbegin(); it != sets[0].cend(); ++it)
        EXPECT_EQ(sets[1].value(it.key()), it.value()) << qPrintable(it.key());
}

TEST_F(PublishRun, SavedFoldersAreNamedAfterTheDatabaseAndNumberedOnFromTheHighest)
{
    moc = newDatabase("Smith & Jones (2).RezUdu");
    born("Ada Jones", F(), 1800, 1870);
    ASSERT_TRUE(publish(0));
    EXPECT_EQ(generator->createNewFilePath(), reports() + "/Smith_Jones_2_WebPages_1");
    ASSERT_EQ(generator->save(), reports() + "/Smith_Jones_2_WebPages_1");
    ASSERT_TRUE(publish(0));
    ASSERT_EQ(generator->save(), reports() + "/Smith_Jones_2_WebPages_2");
    // Entries with the name and the suffix but no number after them do not count.
    QDir().mkpath(reports() + "/Smith_Jones_2_WebPages_copy");
    QDir().mkpath(reports() + "/Smith_Jones_2_WebPages");
    ASSERT_TRUE(publish(0));
    const QString third = generator->save();
    EXPECT_EQ(third, reports() + "/Smith_Jones_2_WebPages_3");
    EXPECT_TRUE(QFileInfo::exists(third + "/index.html"));
    EXPECT_EQ(defaults().stringForKey("mostRecentWebPagesFolder"), "Smith_Jones_2_WebPages_3");
    EXPECT_TRUE(generator->directory().isEmpty());
}

TEST_F(PublishRun, EachRunReplacesTheLastWorkingFolderAndDiscardDeletesIt)
{
    born("Ada Jones", F(), 1800, 1870);
    // Left by a run of an earlier version of the program, which nothing holds any more.
    const QString leftover = reports() + "/tempHtmlDirectory_0";
    QDir().mkpath(leftover + "/HtmlFiles");
    // Another window of the program, with a working folder of its own.
    PublishAsHtml other(moc.get());
    other.setOptions(options);
    ASSERT_TRUE(other.generateReport());

    ASSERT_TRUE(publish(0));
    const QString first = root();
    // Its name alone says nothing in a folder where a user's folder may bear it: only the start's sweep of the data
    // folder's own folders takes it.
    EXPECT_TRUE(QFileInfo::exists(leftover));
    EXPECT_EQ(WholeFile::removeEarlierLeftovers(reports()), 1);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(other.directory() + "/index.html"));
    ASSERT_TRUE(publish(0));
    EXPECT_NE(root(), first);
    EXPECT_FALSE(QFileInfo::exists(first));
    const QString second = root();
    generator->discard();
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(other.directory()));
}

// Two programs on one data folder (one per database): each run's working folder belongs to the program that made
// it while that program runs, is never offered as a page set, and is cleared away once nobody holds it.
TEST_F(PublishRun, WorkingFolderIsNoPageSetAndAnotherProgramsFolderStaysWhileItRuns)
{
    born("Ada Jones", F(), 1800, 1870);
    // The working folder of another program, an earlier version still running, which holds the lock beside it
    // until it is killed.
    const QString theirs = reports() + "/tempHtmlDirectory_0";
    QDir().mkpath(theirs);
    ASSERT_TRUE(TestSupport::writeFile(theirs + "/index.html", "a preview of living people"));
    const QString ready = pathFor("holding");
    QProcess other;
    // One process holds the lock (the shell that becomes `sleep` keeps the locked descriptor), so killing it lets go.
    other.start("sh", {"-c", "exec 9>\"$0\" && flock -n 9 && touch \"$1\" && exec sleep 600", theirs + ".lock", ready});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(ready); }, "the other program's lock"));

    ASSERT_TRUE(publish(0));
    EXPECT_TRUE(QFileInfo::exists(theirs + "/index.html"));
    EXPECT_TRUE(QFileInfo::exists(root() + "/index.html"));
    EXPECT_TRUE(WebPageSets::pageSetFolders(reports()).isEmpty());
    // Even a new window of this program, whose first run clears away what is left, leaves it alone.
    PublishAsHtml second(moc.get());
    second.setOptions(options);
    ASSERT_TRUE(second.generateReport());
    EXPECT_TRUE(QFileInfo::exists(theirs + "/index.html"));
    EXPECT_TRUE(QFileInfo::exists(root() + "/index.html"));

    const QString saved = generator->save();
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(WebPageSets::pageSetFolders(reports()), QStringList {QFileInfo(saved).fileName()});
    EXPECT_FALSE(QFileInfo::exists(saved + ".lock"));
    EXPECT_FALSE(QFileInfo::exists(saved + "/.lock"));

    // Killed, the other program holds nothing: the sweep of the next start removes its folder and lock file, and
    // leaves alone the folders this program's windows still have.
    other.kill();
    other.waitForFinished();
    WholeFile::removeEarlierLeftovers(reports());
    EXPECT_FALSE(QFileInfo::exists(theirs));
    EXPECT_FALSE(QFileInfo::exists(theirs + ".lock"));
    EXPECT_TRUE(QFileInfo::exists(second.directory() + "/index.html"));
}

TEST_F(PublishRun, ASuppressedFocalPersonEndsOnTheIndexWithTheReason)
{
    const Family f = makeFamily();
    moc->setFocalPerson(f.lorna);
    ASSERT_TRUE(publish(0));
    EXPECT_EQ(generator->filenameToOpen(), root() + "/index.html");
    EXPECT_EQ(generator->generalMessage(), "The focal person Lorna O'Brien (1985 - ) has no page because she is "
                                           "living or died within the last 80 years.");
    moc->setFocalPerson(f.john);
    ASSERT_TRUE(publish(0));
    EXPECT_EQ(generator->filenameToOpen(), root() + "/" + pageOf(f.john));
}

TEST_F(PublishRun, APreviewOfALivingCircleShowsThemButCannotBeSaved)
{
    FTPerson* me = born("Lucy Hart", F(), 1980);
    FTPerson* son = born("Leo Hart", M(), 2010);
    link(me, son);
    moc->setFocalPerson(me);
    defaults().setBool("htmlExcludeLivingPeople", true);
    defaults().setBool("htmlExcludeRecentlyDeadPeople", true);
    generator = std::make_unique<PublishAsHtml>(moc.get());
    generator->setClock([this] { return now; });

    ASSERT_TRUE(generator->generatePreview());
    EXPECT_TRUE(QFileInfo::exists(generator->filenameToOpen()));
    EXPECT_TRUE(generator->filenameToOpen().endsWith(generator->pagePathFor(me)));
    EXPECT_TRUE(generator->generalMessage().contains("\"Exclude living people\" and \"Exclude recently deceased"));
    EXPECT_TRUE(defaults().boolForKey("htmlExcludeLivingPeople"));
    EXPECT_TRUE(defaults().boolForKey("htmlExcludeRecentlyDeadPeople"));

    const QString preview = generator->directory();
    EXPECT_EQ(generator->save(), QString());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_TRUE(prompts.records[0].text.contains("cannot be saved"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_TRUE(QFileInfo::exists(preview + "/index.html"));
    EXPECT_EQ(QDir(reports()).entryList({"*WebPages*"}, QDir::Dirs), QStringList());

    // The full run follows the options: nobody is published, and that set may be saved.
    ASSERT_TRUE(generator->generateAll());
    EXPECT_FALSE(QFileInfo::exists(generator->directory() + "/" + generator->pagePathFor(me)));
    EXPECT_FALSE(generator->save().isEmpty());
}

TEST_F(PublishRun, RandomColoursGiveEachPageItsOwnBackground)
{
    const Family f = makeFamily();
    options.randomColours = true;
    ASSERT_TRUE(publish(0));
    const QRegularExpression colour("<body  bgcolor='#([0-9A-F]{6})'>");
    const QString a = colour.match(file(pageOf(f.john))).captured(1);
    const QString b = colour.match(file(pageOf(f.mary))).captured(1);
    EXPECT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
}

TEST_F(PublishRun, APageThatCannotBeWrittenStopsTheRunWithOneMessage)
{
    for (int i = 0; i < 20; ++i)
        born(QStringLiteral("Person%1 Walker").arg(i), M(), 1700, 1760);
    generator = std::make_unique<PublishAsHtml>(moc.get());
    generator->setOptions(options);
    CallbackProgress progress;
    QString folder;
    // The pages' folder turns read-only once the run has made it.
    progress.onStatus = [&](const QString& text) {
        if (text == "Generating web pages" && folder.isEmpty()) {
            folder = generator->directory() + "/HtmlFiles/HtmlFiles_01";
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
    };
    generator->setProgress(&progress);
    WithoutPermissionOverride asAnyUser;
    EXPECT_FALSE(generator->generateReport());
    ASSERT_EQ(prompts.records.size(), 1);
    // The folder the pages are made in, the page by its place among them, and the system's reason.
    EXPECT_TRUE(prompts.records[0].text.startsWith(
        "The web pages could not be made in the folder\n\n" + reports() + "\n\nTheir file HtmlFiles/HtmlFiles_01/P"))
        << prompts.records[0].text.toStdString();
    EXPECT_TRUE(prompts.records[0].text.endsWith(" could not be written.\n\nReason: Permission denied"))
        << prompts.records[0].text.toStdString();
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_FALSE(PublishAsHtml::runIsActive());
}

// A disk that is full: the run stops with the system's reason and names the folder the pages are made in, never
// the hidden working folder in it.
TEST_F(PublishRun, AFullDiskIsSaidAsSuchWithTheFolderOfThePages)
{
    born("Ada Jones", F(), 1800, 1870);
    const FullDisk disk(reports(), "size=256k");
    ASSERT_TRUE(disk.made()) << disk.error().toStdString();
    disk.fill();
    EXPECT_FALSE(publish(0));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
        "The web pages could not be made in the folder\n\n" + reports()
            + "\n\nTheir file styles.css could not be written.\n\nReason: "
            + QString::fromStdString(std::generic_category().message(ENOSPC)));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_FALSE(PublishAsHtml::runIsActive());
}

TEST_F(PublishRun, AFolderThatCannotBeMadeIsReportedAndTheRunEnds)
{
    born("Ada Jones", F(), 1800, 1870);
    QDir().mkpath(reports());
    QFile::setPermissions(reports(), QFile::ReadOwner | QFile::ExeOwner);
    WithoutPermissionOverride asAnyUser;
    EXPECT_FALSE(publish(0));
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "The web pages could not be made in the folder\n\n" + reports()
            + "\n\nTheir folder " + QFileInfo(generator->createNewFilePath()).fileName()
            + " could not be made.\n\nReason: Permission denied");
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_TRUE(generator->directory().isEmpty());
}

TEST_F(PublishRun, TheEstimateAndTheSizeWritten)
{
    for (int i = 0; i < 25; ++i)
        born(QStringLiteral("Person%1 Walker").arg(i), M(), 1700, 1760);
    options.kinship = 0;
    generator = std::make_unique<PublishAsHtml>(moc.get());
    options.includeContextDiagram = true;
    options.tabularContextDiagram = false;
    options.cdDiagramWidth = 400;
    generator->setOptions(options);
    generator->kinshipChanged();
    EXPECT_EQ(generator->numPeopleInKinship(), 25);
    // 25 diagrams of 40 KB at half the standard width.
    EXPECT_EQ(generator->calculatedTotalSize(), "Estimated size = 0.5 Mb");
    EXPECT_FALSE(generator->checkFreeDiskSpace(1).isEmpty());
    options.tabularContextDiagram = true;
    generator->setOptions(options);
    generator->estimateFileSize();
    EXPECT_EQ(generator->calculatedTotalSize(), "Estimated size = 0.1 Mb");
    ASSERT_TRUE(generator->generateReport());
    EXPECT_TRUE(generator->calculatedTotalSize().startsWith("Total size = 0."));
}
} // namespace

namespace {
TEST(PublishNames, FolderAndFileWordsAreSafeInFileNamesAndLinks)
{
    for (const char* key : {"HtmlDirHTMLFiles", "HtmlDirDiagrams", "HtmlDirThumbnails", "HtmlDirMedia",
                            "HtmlDirAncestorsTables", "Ancestors", "indexPeopleFilename", "cssFilename",
                            "WebPagesDirSuffix"}) {
        const QString word = LocalizedString(key);
        EXPECT_FALSE(word.isEmpty()) << key;
        EXPECT_EQ(word, HtmlEscape::attribute(word)) << key;
        for (const QChar c : word)
            EXPECT_TRUE(c.isLetterOrNumber() || c == '.' || c == '_' || c == '-') << key << ": " << word.toStdString();
    }
    EXPECT_NE(LocalizedString("indexPeopleFilename").section('.', -1), "html");
}
} // namespace

namespace {
struct IntoFolder : BackupPanel {
    explicit IntoFolder(QString folder) : folder(std::move(folder)) {}
    QString run(const QString&, const QString&, const QString&, const QString& proposed) override
    {
        return folder + "/" + proposed;
    }
    QString folder;
};
}

// A folder of the user's, chosen to hold a GEDCOM export, a copy of a web page set and a backup, where folders and
// files bear the names earlier versions worked under (nobody holds their locks): each is still there after all three.
// A name proves nothing outside the program's own folders.
TEST_F(PublishRun, TheUsersFilesNamedAsEarlierVersionsLeftoversStayBesideWhatIsWrittenThere)
{
    born("Ada Jones", F(), 1800, 1870);
    ASSERT_TRUE(moc->saveMoc());
    const QString documents = pathFor("Documents");
    const QStringList theirs { documents + "/tempHtmlDirectory_1/letter.txt", documents + "/tempHtmlDirectory_2.lock",
        documents + "/notes.RezUdu.part", documents + "/.KinloomForVovadidV2.6.tar.gz.Ab12Cd.part",
        documents + "/site/tempHtmlDirectory_3/index.html" };
    for (const QString& path : theirs)
        ASSERT_TRUE(TestSupport::writeFile(path, "the user's own"));

    ExportToGedcom exporter(moc.get());
    exporter.setOutputFolder(documents);
    ASSERT_TRUE(exporter.generationThread());
    ASSERT_TRUE(QFileInfo(exporter.gedcomFilename()).isFile());
    ASSERT_TRUE(publish(0));
    const QString set = generator->save();
    ASSERT_FALSE(set.isEmpty());
    SiteFolderCopy site(set, documents + "/site/" + QFileInfo(set).fileName());
    ASSERT_TRUE(site.estimate());
    std::atomic_bool abort = false;
    EXPECT_TRUE(site.copy({}, abort, {}).isEmpty());
    IntoFolder panel(documents);
    ASSERT_TRUE(DatabaseBackup::backupCurrentModel(*moc, panel));

    for (const QString& path : theirs)
        EXPECT_EQ(TestSupport::readFile(path), "the user's own") << path.toStdString();
}
