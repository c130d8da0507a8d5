// A database window whose file another program puts back to an earlier state (a backup copied over it): the save
// writes nothing, the window says so and reloads the database as the file holds it when the user says so; File >
// Save says why changes are not saved.
#include "ApplicationFixture.h"
#include "MessageBoxes.h"
#include "Screenshot.h"

#include "shell/ui/DOvurWindow.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTPerson.h"

#include "platform/ui/QtPrompts.h"
#include "NamesOf.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
class RestoredUnderTheProgramWindow : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        start();
    }
    DOvurDocument* open()
    {
        DOvurDocument* doc = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu"));
        EXPECT_NE(doc, nullptr) << texts().join("\n").toStdString();
        return doc;
    }
};
}

TEST_F(RestoredUnderTheProgramWindow, TheWindowSaysSoAndReloadsWhatTheFileHolds)
{
    DOvurDocument* doc = open();
    ASSERT_TRUE(doc);
    FTMoc* moc = doc->moc();
    const QString path = doc->fileURL();
    const QByteArray backup = TestSupport::readFile(path);
    FTPerson* first = moc->fetchFirst<FTPerson>();
    const QString firstName = first->name();
    FTPerson* added = FTPerson::initInMoc(moc, "Added After The Backup", "M");
    const QString addedName = added->name();
    moc->setFocalPerson(added);
    ASSERT_TRUE(moc->saveMoc());
    QComboBox* focal = doc->toolbarController()->focalPeopleComboBox();
    ASSERT_THAT(focal->currentText().toStdString(), HasSubstr(addedName.toStdString()));

    // Another program puts the backup back in place; the next save writes nothing and the window asks.
    ASSERT_TRUE(TestSupport::writeFile(path, backup));
    first->setName("Changed After The Restore");
    QStringList buttons;
    {
        RealMessageBoxes real;
        TestSupport::onNextMessageBox([&](QMessageBox* box) {
            saveScreenshot(box, "file-went-back-question");
            EXPECT_THAT(box->text().toStdString(), HasSubstr("another program has put its file back to an earlier state"));
            EXPECT_THAT(box->informativeText().toStdString(), HasSubstr("was put back to an earlier state"));
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            box->defaultButton()->click(); // Return keeps the window as it is
        });
        EXPECT_FALSE(moc->saveMoc());
    }
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Not Now", "Reload"}));
    EXPECT_EQ(TestSupport::readFile(path), backup) << "nothing written";
    EXPECT_EQ(documents(), QList<DOvurDocument*>{doc});
    EXPECT_TRUE(moc->hasChanges());

    // File > Save says the changes are not saved and why, and asks again. A command that saved opens its sheet
    // before the answer is carried out: the reload waits for it.
    prompts.clear();
    prompts.answer(0); // Reload
    app->saveData();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("The changes to \"Family\" are not saved"));
    EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("was put back to an earlier state by another program"));
    EXPECT_THAT(prompts.records[0].text.toStdString(), Not(HasSubstr("automatically")));
    auto* sheet = new QDialog;
    doc->beginSheet(sheet);
    QCoreApplication::processEvents();
    EXPECT_EQ(documents(), QList<DOvurDocument*>{doc}) << "not under the sheet";
    const QPointer<QMainWindow> oldWindow = doc->dovurWindow();
    sheet->reject();

    // The database as the file holds it: no person it no longer has, no change given up shown.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return documents().size() == 1 && documents().first() != doc; }, "the reloaded window"));
    DOvurDocument* reloaded = documents().first();
    EXPECT_EQ(reloaded->fileURL(), path);
    EXPECT_TRUE(reloaded->dovurWindow()->isVisible());
    EXPECT_EQ(personNamed(*reloaded->moc(), addedName), nullptr);
    EXPECT_NE(personNamed(*reloaded->moc(), firstName), nullptr);
    EXPECT_THAT(reloaded->toolbarController()->focalPeopleComboBox()->currentText().toStdString(),
        Not(HasSubstr(addedName.toStdString())));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldWindow.isNull());
    // What the user gave up is not written as the old window goes.
    EXPECT_EQ(personNamed(*reloaded->moc(), "Changed After The Restore"), nullptr);
}

// After a save refused for any reason, File > Save tells that reason rather than that the program saves by itself.
TEST_F(RestoredUnderTheProgramWindow, FileSaveAfterARefusedSaveSaysWhy)
{
    DOvurDocument* doc = open();
    ASSERT_TRUE(doc);
    doc->moc()->fetchFirst<FTPerson>()->setName("Changed");
    doc->moc()->setBusyTimeout(10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(doc->fileURL().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(doc->moc()->saveMoc());

    prompts.clear();
    app->saveData();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "The changes to \"Family\" are not saved.");
    EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("in use by another program"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    // Saved at last: File > Save says so again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    prompts.clear();
    app->saveData();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("automatically saves"));
    EXPECT_FALSE(doc->moc()->hasChanges());
}
