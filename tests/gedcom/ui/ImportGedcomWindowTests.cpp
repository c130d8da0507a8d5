// The GEDCOM import window and its menu command: the new database opens after a good import; a failed one
// leaves no database file.
#include "GedcomWindowFixture.h"

#include "gedcom/ImportGedcomThread.h"
#include "gedcom/ui/GedcomMenuActions.h"
#include "gedcom/ui/ImportGedcom.h"

#include "platform/RecentDocuments.h"

#include "model/FTPerson.h"
#include "TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Stands in for the user at the file panel: a test puts the path to choose in panelAnswer, then
// lets either runDialog or the menu command run the window. Both members are read and written by
// the panel function that SetUp installs, so they must be set before the window's event loop gets
// its turn.
class ImportWindow : public GedcomWindowFixture {
protected:
    void SetUp() override
    {
        GedcomWindowFixture::SetUp();
        // The function holds a pointer to this fixture and reads panelAnswer when the panel is
        // asked for, not now. A test can therefore change the answer between two windows.
        ImportGedcom::setFilePanel([this](QWidget*) {
            ++panelRuns;
            return panelAnswer;
        });
    }
    void TearDown() override
    {
        // The panel function is shared by all import windows and points into this fixture, which
        // goes away after the test, so it must be taken out here.
        ImportGedcom::setFilePanel({});
        // An assertion that ends a test early can leave the import thread at work. It has to
        // finish before the base class tears down what the import may still be using.
        EXPECT_TRUE(ImportGedcomThread::waitForImport(TestSupport::kHungRunMilliseconds)) << "the import hung";
        GedcomWindowFixture::TearDown();
    }

    // The database takes its name from the chosen file, so the copy's name is what decides the
    // expected result: a copy named "Smith.ged" leads to "Smith.RezUdu".
    QString copyOfFixture(const QString& fixture, const QString& name)
    {
        const QString path = dir.path() + "/in/" + name;
        QDir().mkpath(dir.path() + "/in");
        // QFile::copy refuses to write over an existing file, so an earlier copy has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(TestSupport::dataFile(fixture), path));
        return path;
    }
    QString writeFile(const QString& name, const QByteArray& content)
    {
        return TestSupport::writtenFile(dir.path() + "/in/" + name, content);
    }
    // The journal counts as a leftover too, since a failed import must not leave half of a
    // database behind. A folder that does not exist gives an empty list, which the case of the
    // data folder that cannot be made relies on.
    QStringList databasesIn(const QString& folder) const
    {
        return QDir(folder).entryList({ "*.RezUdu", "*.RezUdu-journal" }, QDir::Files);
    }

    // Runs the window as the menu command does, until the import has been heard of; answers the window
    // (still open) after calling `check` on it, then presses exit.
    void runDialog(const std::function<void(ImportGedcom&)>& check)
    {
        // The wait below takes panelRuns above zero as the sign that this window's panel has run.
        // With a count left from an earlier window it could end before the import had started.
        panelRuns = 0;
        ImportGedcom dialog;
        dialog.show();
        // The panel runs and the import starts in one turn of the event loop.
        ASSERT_TRUE(waitForImportEnd(&dialog, [&] { return panelRuns > 0 && !dialog.importRunning(); }));
        // An ASSERT that fails inside `check` leaves only that function, so the exit button is
        // still pressed and the window does not stay open.
        check(dialog);
        // A click on a disabled button does nothing, so the window going away also shows that exit
        // was enabled.
        dialog.exitButton()->click();
        EXPECT_FALSE(dialog.isVisible());
    }

    // The path the panel answers; an empty string means that the user cancelled.
    QString panelAnswer;
    int panelRuns = 0;
};

TEST_F(ImportWindow, TheMenuCommandImportsAndOpensTheNewDatabase)
{
    start();
    panelAnswer = copyOfFixture("charsets/family-utf8.ged", "Müller family.ged");
    // Expectations inside the callback prove nothing if it never runs, so the flag is checked once
    // the command has returned.
    bool checked = false;
    // This must be set up before the command, which does not return until the window ends. It
    // waits for the end of the import rather than for its success, so a failed import is reported
    // by the expectations instead of leaving the window open.
    whenShown<ImportGedcom>([](ImportGedcom* d) { return d->importFinishedHeard(); },
        [&](ImportGedcom* d) {
            checked = true;
            EXPECT_TRUE(d->importSucceeded());
            EXPECT_EQ(d->modelName(), "Müller family");
            EXPECT_EQ(d->modelField()->text(), "Müller family");
            EXPECT_EQ(d->filenameField()->text(), panelAnswer);
            EXPECT_EQ(d->databaseFilename(), data + "/Müller family.RezUdu");
            EXPECT_EQ(d->progressIndicator1()->value(), 100);
            EXPECT_EQ(d->progressIndicator2()->value(), 0);
            EXPECT_THAT(d->messageLabel()->text().toStdString(),
                HasSubstr("to load GEDCOM file Müller family.ged into database: "
                          "Müller family.RezUdu"));
            EXPECT_THAT(d->gedcomSourceInfoLabel()->text().toStdString(), HasSubstr("Kinloom test"));
            EXPECT_THAT(d->numLinesLabel()->text().toStdString(), HasSubstr("Number of Lines in Gedcom File = "));
            EXPECT_TRUE(d->exitButton()->isEnabled());
            EXPECT_EQ(d->exitButton()->text(), LocalizedString("Continue"));
            EXPECT_EQ(d->showMeButton()->isEnabled(), !d->logFiles().isEmpty());
            const QImage shot = screenshot(d, "import-dialog-after");
            EXPECT_GE(shot.width(), 500);
            // Without this the modal window would stay and loadGedcomFile would never return.
            d->exitButton()->click();
        });
    GedcomMenuActions::loadGedcomFile();
    ASSERT_TRUE(checked);
    EXPECT_EQ(panelRuns, 1);

    ASSERT_EQ(documents().size(), 1);
    DOvurDocument* doc = documents().first();
    EXPECT_EQ(doc->fileURL(), data + "/Müller family.RezUdu");
    EXPECT_TRUE(doc->dovurWindow()->isVisible());
    QStringList names;
    // The persons are read from the document that the command opened, which shows that the
    // imported data, and not just an empty database, reached the window.
    for (FTPerson* p : doc->moc()->fetch<FTPerson>())
        names << p->name();
    names.sort();
    EXPECT_EQ(names.size(), 3) << names.join(", ").toStdString();
    EXPECT_THAT(names.join("|").toStdString(), HasSubstr("José"));
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // rather than stopping the run.
    EXPECT_EQ(RecentDocuments::paths().value(0), doc->fileURL());
    // The information first, the success when it is heard of, the closing note.
    const QStringList said = texts();
    ASSERT_GE(said.size(), 3) << said.join("\n").toStdString();
    EXPECT_EQ(said[0], LocalizedString("ExportGedInfo"));
    EXPECT_TRUE(said.contains(LocalizedString("ImportGedSuccess")));
    EXPECT_EQ(said.last(), LocalizedString("ImportGedMsg"));
}

// A GEDCOM file may name any picture the user can read: those from beyond its own folder are named in the log as
// such, and the window counts them.
TEST_F(ImportWindow, WholeOrAbsentPicturesFromOutsideTheGedcomFilesFolderAreNamedAndCounted)
{
    // Three pictures cover the three ways to name one: a path below the GEDCOM file's folder, a
    // relative path that climbs out of it, and an absolute path elsewhere. The last two lie
    // outside, hence the count of 2 below.
    const QString in = dir.path() + "/in";
    QDir().mkpath(in + "/pics");
    QDir().mkpath(dir.path() + "/outside");
    QDir().mkpath(dir.path() + "/elsewhere");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (const QString& path : {in + "/pics/inside.jpg", dir.path() + "/outside/secret.jpg", dir.path() + "/elsewhere/any.jpg"})
        ASSERT_TRUE(picture.save(path, "JPG")) << path.toStdString();
    panelAnswer = writeFile("Pictures.ged",
        QStringLiteral("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Gray/\n"
                       "1 OBJE\n2 FORM jpg\n2 FILE pics/inside.jpg\n"
                       "1 OBJE\n2 FORM jpg\n2 FILE ../outside/secret.jpg\n"
                       "1 OBJE\n2 FORM jpg\n2 FILE %1/elsewhere/any.jpg\n0 TRLR\n")
            .arg(dir.path())
            .toUtf8());
    runDialog([&](ImportGedcom& d) {
        ASSERT_TRUE(d.importSucceeded()) << d.failureReason().toStdString();
        EXPECT_THAT(d.messageLabel()->text().toStdString(),
            HasSubstr(QStringLiteral("2 picture files were taken into the database from outside the folder of the "
                                     "GEDCOM file (%1)")
                          .arg(in)
                          .toStdString()));
        // The logs are joined, so the test does not depend on which of them names the pictures.
        QString log;
        for (const QString& path : d.logFiles())
            log += QString::fromUtf8(TestSupport::readFile(path));
        // The line for a picture inside the folder has a colon right after "database", where this
        // one goes on with "from outside". Counting this text therefore leaves out inside.jpg and
        // must give 2, and the paths are expected resolved: "../outside/secret.jpg" is logged
        // without the "..".
        const QString outside = "Picture file taken into the database from outside the folder of the GEDCOM file: ";
        EXPECT_TRUE(log.contains(outside + dir.path() + "/outside/secret.jpg")) << log.toStdString();
        EXPECT_TRUE(log.contains(outside + dir.path() + "/elsewhere/any.jpg")) << log.toStdString();
        EXPECT_TRUE(log.contains("Picture file taken into the database: " + in + "/pics/inside.jpg"));
        EXPECT_EQ(log.count(outside), 2);
        screenshot(&d, "import-dialog-pictures-from-outside");
    });
}

// The closing text at its longest (pictures taken from outside the folder of a file cut short, in folders of long
// names), whatever the screen: every line of every text shows, and nothing lies over anything.
TEST_F(ImportWindow, TheLongestClosingTextIsChosenAndShownWhole)
{
    // The closing text names folders and files, so long names make it wrap over more lines.
    const QString elsewhere = dir.path() + "/pictures taken on the journeys of the family, kept apart from the tree";
    QDir().mkpath(elsewhere);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (const char* name : {"/one.jpg", "/two.jpg"})
        ASSERT_TRUE(picture.save(elsewhere + name, "JPG"));
    // The text stops in the middle of a date, "1 JAN 19", and has no TRLR record, which brings in
    // the note about a file cut short although the import succeeds. The single arg() fills both
    // places marked %1.
    panelAnswer = writeFile("The family tree of the Gray and Green families with every branch.ged",
        QStringLiteral("0 HEAD\n1 SOUR Other program\n2 VERS 12.0\n1 DATE 1 JAN 2020\n1 CHAR UTF-8\n"
                       "0 @I1@ INDI\n1 NAME Ann /Gray/\n1 OBJE\n2 FORM jpg\n2 FILE %1/one.jpg\n"
                       "1 OBJE\n2 FORM jpg\n2 FILE %1/two.jpg\n1 BIRT\n2 DATE 1 JAN 19")
            .arg(elsewhere)
            .toUtf8());
    runDialog([&](ImportGedcom& d) {
        ASSERT_TRUE(d.importSucceeded()) << d.failureReason().toStdString();
        const QString closing = d.messageLabel()->text();
        EXPECT_THAT(closing.toStdString(), HasSubstr("2 picture files were taken into the database from outside"));
        EXPECT_THAT(closing.toStdString(), HasSubstr("it may have been cut short"));
        screenshot(&d, "import-dialog-longest-closing-text");
        if (const QScreen* screen = d.screen())
            EXPECT_TRUE(screen->availableGeometry().contains(d.frameGeometry())) << "the window leaves the screen";
        // heightForWidth answers the height that the wrapped text needs at the label's present
        // width; a label lower than that would cut off lines.
        for (QLabel* text : {d.numLinesLabel(), d.gedcomSourceInfoLabel(), d.messageLabel(), d.elapsedTimeLabel()})
            EXPECT_GE(text->height(), text->heightForWidth(text->width()))
                << text->objectName().toStdString() << " shows only part of its text";
        QList<QWidget*> shown;
        // Only direct children are compared, because geometry() is relative to the parent and
        // rectangles under different parents cannot be set against each other. Hidden children may
        // share a place with others and are left out.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(&d))
                shown << w;
        // Starting j after i takes each pair once and never a widget with itself: four widgets
        // make six pairs.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " lies over " << shown[j]->objectName().toStdString();
    });
}

TEST_F(ImportWindow, ASecondImportOfTheSameFileGetsTheNextFreeName)
{
    // No first import is run: a plain file at Smith.RezUdu is enough to take the name, and the
    // import must move on to Smith_1. The text in that file is compared afterwards to show that it
    // was not written over.
    panelAnswer = copyOfFixture("charsets/family-ascii.ged", "Smith.ged");
    QFile taken(data + "/Smith.RezUdu");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("somebody's database");
    taken.close();
    runDialog([&](ImportGedcom& d) {
        EXPECT_TRUE(d.importSucceeded()) << d.failureReason().toStdString();
        EXPECT_EQ(d.modelName(), "Smith_1");
        EXPECT_EQ(d.databaseFilename(), data + "/Smith_1.RezUdu");
    });
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "somebody's database");
}

// A GEDCOM 7 file is read all the same, and the window says at the start how it is read.
TEST_F(ImportWindow, AGedcom7FileIsNamedAtTheStart)
{
    // The note about the version is expected as the first prompt, so anything recorded before this
    // import has to go.
    prompts.clear();
    panelAnswer = writeFile("Seven.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Sev /En/\n0 TRLR\n");
    runDialog([&](ImportGedcom& d) { EXPECT_TRUE(d.importSucceeded()) << d.failureReason().toStdString(); });
    ASSERT_FALSE(prompts.records.isEmpty());
    EXPECT_THAT(prompts.records.first().text.toStdString(), HasSubstr("This is a GEDCOM 7.0 file"));
    EXPECT_THAT(prompts.records.first().text.toStdString(), HasSubstr("reads it as GEDCOM 5.5.1"));
    EXPECT_EQ(prompts.records.first().style, AlertStyle::Warning) << "read all the same, with something left out";
}

// Each failure, whatever its cause, ends with no database file, nothing to open and the reason told.
TEST_F(ImportWindow, AFailedImportLeavesNoDatabaseFile)
{
    // `prepare` runs inside the loop, after the data folder has been set back, so a case can
    // change the settings as well as write its file. `reason` is looked for in three places: the
    // window's failure reason, its message and the last prompt.
    struct Case {
        const char* label;
        std::function<QString()> prepare; // answers the file to choose
        const char* reason;
    } cases[] = {
        { "not a GEDCOM file", [&] { return writeFile("Broken.ged", "this is not a GEDCOM file\nat all\n"); },
            "Unable to read the Gedcom file" },
        { "two headers",
            [&] { return writeFile("Twice.ged", "0 HEAD\n1 CHAR UTF-8\n0 HEAD\n0 @I1@ INDI\n1 NAME Ann\n0 TRLR\n"); },
            "Unable to process the Header and Trailer records" },
        { "unreadable file",
            [&] {
                // A folder with the name of a GEDCOM file exists, so it is not reported as
                // missing, but it cannot be read as a file.
                QDir().mkpath(dir.path() + "/in/Folder.ged");
                return dir.path() + "/in/Folder.ged";
            },
            "Unable to read the Gedcom file" },
        { "data folder cannot be written",
            [&] {
                // A data folder inside a plain file can never be made, whoever runs the test.
                const QString blocker = writeFile("blocker", "a file, not a folder");
                UserDefaults::standard().setString("KinloomDataDirectory", blocker + "/KinloomData");
                return copyOfFixture("charsets/family-utf8.ged", "Good.ged");
            },
            "Unable to create the file for the new database" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prompts.clear();
        // The case of the data folder that cannot be written changes this setting, so each round
        // starts by putting it back, before `prepare` runs.
        UserDefaults::standard().setString("KinloomDataDirectory", data);
        panelAnswer = c.prepare();
        // Read after `prepare`, because the case may have moved the data folder; the checks below
        // must look where this import would have written.
        const QString folder = UserDefaults::standard().stringForKey("KinloomDataDirectory");
        QString planned;
        runDialog([&](ImportGedcom& d) {
            EXPECT_FALSE(d.importSucceeded());
            EXPECT_TRUE(d.databaseFilename().isEmpty());
            EXPECT_THAT(d.failureReason().toStdString(), HasSubstr(c.reason));
            EXPECT_THAT(d.messageLabel()->text().toStdString(), HasSubstr(c.reason));
            EXPECT_TRUE(d.exitButton()->isEnabled());
            EXPECT_EQ(d.exitButton()->text(), LocalizedString("Exit"));
            // The window no longer gives a database name after a failure, so the path is put
            // together from the folder and the model name. It is kept outside the callback to be
            // checked again once the window has closed.
            planned = folder + "/" + d.modelName() + ".RezUdu";
            EXPECT_FALSE(QFileInfo::exists(planned));
        });
        EXPECT_FALSE(QFileInfo::exists(planned)) << planned.toStdString();
        EXPECT_TRUE(databasesIn(folder).isEmpty()) << databasesIn(folder).join(", ").toStdString();
        ASSERT_FALSE(prompts.records.isEmpty());
        EXPECT_EQ(prompts.records.last().text, LocalizedString("ImportGedFailed"));
        EXPECT_THAT(prompts.records.last().info.toStdString(), HasSubstr(c.reason));
        // What stopped the import, told while it ran, is an error like the failure itself (the data folder's own
        // warning that it has gone aside).
        for (const auto& r : prompts.records)
            if (!r.text.startsWith("You appear to have moved the folder"))
                EXPECT_EQ(r.style, AlertStyle::Critical) << r.text.toStdString();
    }
    // The last case left the setting on a folder that cannot be made. The import below has to fail
    // because of its file and not because of that.
    UserDefaults::standard().setString("KinloomDataDirectory", data);
    // Through the menu command, a failed import opens nothing.
    start();
    panelAnswer = writeFile("Broken.ged", "nothing\n");
    whenShown<ImportGedcom>(
        [](ImportGedcom* d) { return d->importFinishedHeard(); }, [](ImportGedcom* d) { d->exitButton()->click(); });
    GedcomMenuActions::loadGedcomFile();
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_TRUE(databasesIn(data).isEmpty());
}

// The import removes only the file it made itself: a file that another program makes at the new database's name
// (here once the failed import has removed its own, before the window closes) stays as it is.
TEST_F(ImportWindow, AFileAnotherProgramMadeAtTheNewNameIsNeverRemoved)
{
    ImportGedcom dialog;
    ASSERT_TRUE(dialog.setFileName(writeFile("Broken.ged", "this is not a GEDCOM file\n")));
    // The name is fixed as soon as the file is set, and must be read now because a failed import
    // empties it.
    const QString target = dialog.databaseFilename();
    ASSERT_FALSE(target.isEmpty());
    ASSERT_TRUE(dialog.importGedcomFile());
    ASSERT_TRUE(waitForImportEnd(&dialog, [&] { return dialog.importFinishedHeard(); }));
    EXPECT_FALSE(dialog.importSucceeded());
    EXPECT_FALSE(QFileInfo::exists(target)) << "the import's own file is gone";

    // The other file is made after the import has cleaned up and before the window closes, so the
    // exit below is the step that could wrongly remove it.
    QFile theirs(target);
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("another program's file");
    theirs.close();
    dialog.exitButton()->click();
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "another program's file");
}

// The window holds nothing to do without a file: it goes with the panel, rather than waiting empty for its exit.
TEST_F(ImportWindow, CancellingOrAMissingFileEndsTheWindowAndStartsNothing)
{
    // The empty answer is a cancelled panel, the other a path where no file exists. Both must end
    // the window as rejected, but only the missing file is worth a message.
    for (const QString& answer : { QString(), dir.path() + "/in/missing.ged" }) {
        SCOPED_TRACE(answer.toStdString());
        prompts.clear();
        panelRuns = 0;
        panelAnswer = answer;
        ImportGedcom dialog;
        dialog.show();
        ASSERT_TRUE(waitFor([&] { return panelRuns == 1; }, "the file panel"));
        EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }, "the window to go"));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(panelRuns, 1);
        EXPECT_FALSE(dialog.importRunning());
        // The window's own state and that of the import thread are separate, so both are checked.
        EXPECT_FALSE(ImportGedcomThread::importIsRunning());
        EXPECT_TRUE(dialog.databaseFilename().isEmpty() || !QFileInfo::exists(dialog.databaseFilename()));
        EXPECT_FALSE(dialog.importSucceeded());
        if (answer.isEmpty())
            EXPECT_TRUE(prompts.records.isEmpty()) << texts().join("\n").toStdString();
        else
            EXPECT_EQ(texts(), QStringList { "The file\n\n" + answer + "\n\ncannot be found." });
        EXPECT_TRUE(databasesIn(data).isEmpty());
    }
}

// The window as the user sees it half-way: a picture, and the state of the buttons at that moment.
class WatchedImport : public ImportGedcom {
public:
    void setOverallProgress(double percent, const QString& elapsed) override
    {
        // The base class goes first so that the picture shows the progress just reported.
        ImportGedcom::setOverallProgress(percent, elapsed);
        // Progress comes in steps, so the first report above 30 percent is taken, and the flag
        // keeps later ones from replacing it.
        if (percent > 30 && !seenHalfWay) {
            seenHalfWay = true;
            exitEnabledHalfWay = exitButton()->isEnabled();
            saveScreenshot(this, "import-dialog-during");
        }
    }
    bool seenHalfWay = false;
    // Starts as true so that the test fails if the half-way point is never reached.
    bool exitEnabledHalfWay = true;
};

TEST_F(ImportWindow, TheWindowCannotBeClosedWhileTheImportRunsAndShowsItsProgress)
{
    panelAnswer = TestSupport::dataFile("royal92.ged");
    WatchedImport dialog;
    // The window hears of the end only through the event loop, so until it runs again it is running.
    dialog.getFilename();
    dialog.show();
    ASSERT_TRUE(dialog.importRunning());
    EXPECT_FALSE(dialog.exitButton()->isEnabled());
    EXPECT_FALSE(dialog.showMeButton()->isEnabled());
    // Both ways round the disabled exit button are tried: reject(), which the Escape key calls,
    // and close(), as from the title bar.
    dialog.reject();
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.importGedcomFile()) << "one import per window";
    // The window may still count as running when the thread has already finished, since it has not
    // yet heard of the end. The refusal of a second import can be tested only while the thread is
    // at work.
    if (ImportGedcomThread::importIsRunning()) {
        ImportGedcom second;
        ASSERT_TRUE(second.setFileName(TestSupport::dataFile("charsets/family-utf8.ged")));
        EXPECT_FALSE(second.importGedcomFile());
        EXPECT_EQ(texts().last(), LocalizedString("ImportGedRunning"));
    }

    ASSERT_TRUE(waitForImportEnd(&dialog, [&] { return dialog.importFinishedHeard(); }));
    EXPECT_TRUE(dialog.seenHalfWay);
    EXPECT_FALSE(dialog.exitEnabledHalfWay);
    EXPECT_TRUE(dialog.importSucceeded()) << dialog.failureReason().toStdString();
    EXPECT_EQ(dialog.modelName(), "royal92");
    dialog.exitButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QFileInfo::exists(data + "/royal92.RezUdu"));
}

// The logs are written under fixed names whatever the language of the program; Show Me opens those files.
TEST_F(ImportWindow, ShowMeOpensTheLogFilesByTheirFixedNames)
{
    // A table that translates two of the log names would show up in the file names if the import
    // looked them up. The Localizer is reset after the table is written so that it reads the new
    // one.
    QFile table(support + "/Localizable.strings");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("\"UnprocessedGedFileName\" = \"Nicht verarbeitet.txt\";\n"
                "\"ValidationFileName\" = \"Pruefung.txt\";\n");
    table.close();
    Localizer::shared().reset();

    panelAnswer = copyOfFixture("charsets/family-utf8.ged", "Logs.ged");
    QStringList logs;
    runDialog([&](ImportGedcom& d) {
        ASSERT_TRUE(d.importSucceeded()) << d.failureReason().toStdString();
        // Copied out because the window is gone once runDialog returns.
        logs = d.logFiles();
        EXPECT_TRUE(d.showMeButton()->isEnabled());
    });
    // The usual texts are restored before the assertions that follow, since one of those can end
    // the test early and leave the translated table in use.
    QFile::remove(table.fileName());
    AppPaths::setSharedSupportDirectory(savedSupport);
    Localizer::shared().reset();
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_EQ(logs.first(), data + "/UnprocessedGedRecs.txt");
    // Which logs are written depends on the import, so each path is checked against the three
    // allowed names rather than the list against a fixed one.
    for (const QString& path : logs) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QStringList({ "UnprocessedGedRecs.txt", "UnprocessedCustomGedRecs.txt", "ValidationErrors.txt" })
                        .contains(QFileInfo(path).fileName()))
            << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(data + "/Nicht verarbeitet.txt"));
}

} // namespace
