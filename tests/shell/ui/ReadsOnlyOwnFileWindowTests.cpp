// A database window whose file another program overwrites in place with another database: nothing of that file is
// read into the window, and once the read that found it out is over the window says so and offers to reload the
// database from the file as it now is, to close it, or to leave the window as it is. One whose file another program
// replaced saves its changes once the database is back in its place.
#include "ApplicationFixture.h"
#include "MessageBoxes.h"
#include "NamesOf.h"
#include "Screenshot.h"

#include "model/FTPerson.h"

#include "platform/store/Faults.h"
#include "platform/store/StoreReads.h"

#include "shell/DataFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gmock/gmock.h>

#include <cstdio>

using ::testing::HasSubstr;

using ReadsOnlyOwnFileWindow = ApplicationFixture;

TEST_F(ReadsOnlyOwnFileWindow, TheWindowSaysSoOnceAndReloadsTheFileAsItIsWhenAsked)
{
    start();
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu"));
    ASSERT_TRUE(doc) << texts().join("\n").toStdString();
    FTMoc* moc = doc->moc();
    const QString path = doc->fileURL();
    const QByteArray other = TestSupport::readFile(makeDatabase(data + "/Other.RezUdu", 35));
    // A person the window does not show, given back to the file.
    QList<FTPerson*> people = moc->fetch<FTPerson>();
    FTPerson* last = people.last();
    const QString lastName = last->name();
    ASSERT_TRUE(StoreFaults::refreshObject(last));

    ASSERT_TRUE(TestSupport::writeFile(path, other)); // in place, as cp writes
    EXPECT_NE(last->name(), lastName);
    EXPECT_TRUE(last->name().isEmpty()) << "nothing of the other file: " << qPrintable(last->name());
    EXPECT_TRUE(moc->count<FTPerson>() <= people.size());
    ASSERT_TRUE(StoreReads::refused(*moc));
    EXPECT_TRUE(prompts.records.empty()) << "not asked from inside the read";

    QStringList buttons;
    {
        RealMessageBoxes real;
        TestSupport::onNextMessageBox([&](QMessageBox* box) {
            saveScreenshot(box, "reads-stopped-question");
            EXPECT_THAT(box->text().toStdString(), HasSubstr("Nothing more of \"Family\" can be read"));
            EXPECT_THAT(box->informativeText().toStdString(),
                HasSubstr("is no longer the Kinloom database that was opened here"));
            EXPECT_THAT(box->informativeText().toStdString(), HasSubstr("Nothing was read from it or written into it"));
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == "Reload")
                    button->click();
            }
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !buttons.isEmpty(); }, "the question"));
    }
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "Close", "Not Now", "Reload" }));

    // The database as the file holds it now: the other one, in a new window in place of this one.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return documents().size() == 1 && documents().first() != doc; }, "the reloaded window"));
    DOvurDocument* reloaded = documents().first();
    EXPECT_EQ(reloaded->fileURL(), path);
    EXPECT_EQ(reloaded->moc()->count<FTPerson>(), 35);
    EXPECT_FALSE(StoreReads::refused(*reloaded->moc()));
}

// Another database moved into the database's place (mv), then the database's own file copied back as the window left
// it: the saves refused meanwhile say what will bring them back, and the next one writes the changes into the copy.
TEST_F(ReadsOnlyOwnFileWindow, TheChangesAreSavedOnceTheDatabaseIsCopiedBackInPlaceOfAnotherFile)
{
    start();
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu"));
    ASSERT_TRUE(doc) << texts().join("\n").toStdString();
    FTMoc* moc = doc->moc();
    const QString path = doc->fileURL();
    ASSERT_TRUE(moc->saveMoc());
    const QByteArray own = TestSupport::readFile(path);
    const QString other = makeDatabase(data + "/Other.RezUdu", 35);
    FTPerson* changed = moc->fetchFirst<FTPerson>();
    changed->setName("Changed Here");
    const QString name = changed->name();
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);

    prompts.clear();
    app->saveData();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "The changes to \"Family\" are not saved.");
    EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("put another file in its place"));
    EXPECT_THAT(prompts.records[0].info.toStdString(),
        HasSubstr("Once the database is back under its name, as it was left here, the changes can be saved into it"));
    EXPECT_TRUE(moc->hasChanges());

    // Its own file copied back, a new file at the path: the save goes into it.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(TestSupport::writeFile(path, own));
    prompts.clear();
    app->saveData();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("automatically saves"));
    EXPECT_FALSE(moc->hasChanges());
    std::unique_ptr<FTMoc> check = FTMoc::initForReadingStoreURL(path);
    ASSERT_TRUE(check);
    EXPECT_NE(personNamed(*check, name), nullptr) << qPrintable(name);
    EXPECT_EQ(check->count<FTPerson>(), moc->count<FTPerson>());
}

// File > Backup Current Database once another database was copied over the open one's file, with no changes waiting:
// a save with nothing to write still looks at the file and finds it is not this database, and the backup, taken from
// the database itself through the check of every read, is not made of whatever is at the path; the user is told why
// as for every file made from the database, in the words of the refused reads. Once the file is this database
// again, the backup holds this database.
TEST_F(ReadsOnlyOwnFileWindow, Backup)
{
    start();
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu"));
    ASSERT_TRUE(doc) << texts().join("\n").toStdString();
    FTMoc* moc = doc->moc();
    const QString path = doc->fileURL();
    ASSERT_TRUE(moc->saveMoc());
    ASSERT_FALSE(moc->hasChanges());
    const QByteArray own = TestSupport::readFile(path);
    const int people = moc->count<FTPerson>();
    const QByteArray other = TestSupport::readFile(makeDatabase(data + "/Other.RezUdu", 35));
    const QString backups = DataFolders::backupsDirectory();
    int panels = 0;
    const auto acceptThePanel = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* panel = qobject_cast<QFileDialog*>(w); panel && panel->isVisible()) {
                    ++panels;
                    static_cast<QDialog*>(panel)->accept();
                }
        });
    };

    ASSERT_TRUE(TestSupport::writeFile(path, other)); // in place, as cp writes
    prompts.clear();
    prompts.answer(2); // Not Now, to the question about the stopped reads
    QString error;
    EXPECT_FALSE(moc->saveMoc(&error)) << "nothing to write, and yet the file is looked at";
    EXPECT_THAT(error.toStdString(), HasSubstr("is no longer the Kinloom database that was opened here"));
    ASSERT_TRUE(StoreReads::refused(*moc));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !prompts.records.empty(); }, "the question"));

    prompts.clear();
    acceptThePanel();
    app->backupCurrentDatabase();
    QApplication::processEvents();
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        << qPrintable(QDir(backups).entryList(QDir::Files | QDir::NoDotAndDotDot).join(", "));
    ASSERT_EQ(prompts.records.size(), 1) << texts().join("\n").toStdString();
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr(L("ResultNotMade").arg("Family").toStdString()));
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("Nothing more can be read"));
    EXPECT_THAT(prompts.records[0].text.toStdString(), ::testing::Not(HasSubstr("could not be saved")));

    // The database's own file back: the backup is this database.
    ASSERT_TRUE(TestSupport::writeFile(path, own));
    prompts.clear();
    acceptThePanel();
    app->backupCurrentDatabase();
    QApplication::processEvents();
    EXPECT_TRUE(prompts.records.empty()) << texts().join("\n").toStdString();
    const QStringList made = QDir(backups).entryList(QDir::Files | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1) << qPrintable(made.join(", "));
    std::unique_ptr<FTMoc> copy = FTMoc::initForReadingStoreURL(backups + "/" + made.first());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->count<FTPerson>(), people);
}
