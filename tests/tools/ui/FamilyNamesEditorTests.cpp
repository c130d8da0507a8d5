// The family names editor as the People menu opens it: the names, their people, the filter, renaming by editing
// the list and capitalising every name.

#include "ToolsWindowFixture.h"

#include "tools/TextListModel.h"
#include "tools/ui/FamilyNamesEditor.h"

#include "editor/ui/EditorTableView.h"

#include "platform/UserDefaults.h"

#include "MessageBoxes.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

using FamilyNamesWindow = ToolsWindowFixture;

// Exercises the family names editor through its filter, its editable list and its two buttons that
// convert every name. After a change the tests compare the persons' stored names with what the
// list shows and which name is chosen. Prompts are normally recorded and read by position, the
// question first and the report after it; the last test uses real message boxes instead, to
// measure and cancel them. The default for writing family names in capitals affects the results,
// so tests that depend on it set it themselves.
TEST_F(FamilyNamesWindow, ChoosingFilteringAndRenamingAFamilyName)
{
    // "Smithers" shares its beginning with "Smith", so the filter has two names to tell apart, and
    // "van Dijk" checks that a particle stays with its name.
    for (const char* name : {"John Smith", "Jane Smith", "Joan Smithers", "Jim van Dijk"})
        FTPerson::initInMoc(moc, name, "M");
    ToolsMenuActions::editFamilyNames();
    auto* e = sheet<FamilyNamesEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->familyNamesModel()->texts().contains("van Dijk")) << "a family name of two words is one";
    EXPECT_EQ(e->selectedFamilyName(), e->familyNamesModel()->text(0));

    e->filterSearchField()->setText("smi");
    EXPECT_EQ(e->familyNamesModel()->texts(), QStringList({"Smith", "Smithers"}));
    e->filterSearchField()->setText("smith");
    // "smith" still fits "Smithers" as well, but the first name listed is the one chosen.
    EXPECT_EQ(e->selectedFamilyName(), "Smith");
    const QList<FTPerson*> smiths = e->people();
    ASSERT_FALSE(smiths.isEmpty());
    for (const FTPerson* p : smiths)
        EXPECT_TRUE(p->name().endsWith(" Smith"));
    saveScreenshot(e, "FamilyNamesEditor");

    // A family name of several words is found with its blank.
    e->filterSearchField()->setText("van d");
    EXPECT_EQ(e->familyNamesModel()->texts(), QStringList({"van Dijk"}));
    EXPECT_TRUE(texts().isEmpty());

    // Renaming with the default to write family names in capitals: stored as typed, the default kept.
    UserDefaults::standard().setBool("uppercaseFamilyName", true);
    // The filter still says "van d", which would hide "Smith" from the row lookup below and
    // "Smyth" after the rename.
    e->filterSearchField()->setText("");
    prompts.clear();
    const int row = e->familyNamesModel()->rowOf("Smith");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(e->tv1()->editCell(e->familyNamesModel()->index(row, 0)));
    EditorTableView::setEditorText(e->tv1()->currentEditor(), "Smyth");
    ASSERT_TRUE(e->tv1()->endEditing());
    // The persons are renamed after the edit has closed, so the questions and new names are there
    // to read once events have run.
    settleEvents();
    EXPECT_EQ(prompts.records.size(), smiths.size()) << "one question a person";
    // smiths was filled before the rename, so it still holds the same persons, who no longer
    // appear under the old name. Their names must end in "Smyth" and not "SMYTH", although the
    // default for capitals is on.
    for (const FTPerson* p : smiths)
        EXPECT_TRUE(p->name().endsWith(" Smyth")) << p->name().toStdString();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("uppercaseFamilyName"));
    EXPECT_EQ(e->selectedFamilyName(), "Smyth") << "the new name is listed and chosen";
    EXPECT_FALSE(e->familyNamesModel()->texts().contains("Smith"));
    EXPECT_EQ(e->people().size(), smiths.size());
}

TEST_F(FamilyNamesWindow, UppercasingEveryNameTwiceChangesNobodyTheSecondTime)
{
    ToolsMenuActions::editFamilyNames();
    auto* e = sheet<FamilyNamesEditor>();
    ASSERT_NE(e, nullptr);
    QPushButton* upper = e->findChild<QPushButton*>("uppercaseAllFamilyNames");
    upper->click();
    // Record 0 is the question before the conversion and record 1 the report after it, so both
    // must exist before the second is read.
    ASSERT_GE(prompts.records.size(), 2);
    EXPECT_NE(prompts.records[1].text, "0 names were changed.");
    EXPECT_TRUE(e->people().first()->name().endsWith(e->people().first()->familyName().toUpper()));
    prompts.clear();
    upper->click();
    // The names are already in capitals from the first run, so converting them again must not
    // count anybody as changed.
    EXPECT_EQ(prompts.records[1].text, "0 names were changed.");
    EXPECT_EQ(e->progressIndicator()->value(), 0);
}

// A change of the window's own shows in its list at once, the name chosen under its new form.
TEST_F(FamilyNamesWindow, ChosenAndShownAfterCapitalisingAndInCapitals)
{
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    for (const char* name : {"John SMITH", "Jane SMITH", "Ann JONES", "Eve Hart-Davis"})
        FTPerson::initInMoc(moc, name, "F");
    ToolsMenuActions::editFamilyNames();
    auto* e = sheet<FamilyNamesEditor>();
    ASSERT_NE(e, nullptr);
    e->filterSearchField()->setText("smi");
    // The filter ignores case: "smi" finds "SMITH" here and goes on matching once the name has
    // become "Smith".
    ASSERT_EQ(e->selectedFamilyName(), "SMITH");
    e->findChild<QPushButton*>("capitaliseAllFamilyNames")->click();
    EXPECT_EQ(e->familyNamesModel()->texts(), QStringList({"Smith"})) << "the filter stays";
    EXPECT_EQ(e->selectedFamilyName(), "Smith");
    EXPECT_EQ(e->people().size(), 2);

    e->filterSearchField()->setText("");
    e->findChild<QPushButton*>("uppercaseAllFamilyNames")->click();
    const QStringList listed = e->familyNamesModel()->texts();
    // "Hart-Davis" is expected to keep its mixed case while "Smith" turns into "SMITH", so both
    // the forms that must be listed and those that must not are checked.
    for (const char* name : {"Hart-Davis", "JONES", "SMITH"})
        EXPECT_TRUE(listed.contains(name)) << name;
    for (const char* name : {"HART-DAVIS", "Smith"})
        EXPECT_FALSE(listed.contains(name)) << name;
    EXPECT_EQ(e->selectedFamilyName(), "SMITH");
    saveScreenshot(e, "FamilyNamesEditorInCapitals");
}

// The question before each conversion says what becomes of a family name with particles, and fits the screen.
TEST_F(FamilyNamesWindow, FamilyNameParticlesTheQuestionSaysWhatBecomesOfThem)
{
    // Written in capitals, so that capitalising would alter the name if the conversion went ahead
    // despite Cancel.
    const FTPerson* juan = FTPerson::initInMoc(moc, "Juan DE LA CRUZ", "M");
    ToolsMenuActions::editFamilyNames();
    auto* e = sheet<FamilyNamesEditor>();
    ASSERT_NE(e, nullptr);
    RealMessageBoxes boxes;
    for (const char* button : {"capitaliseAllFamilyNames", "uppercaseAllFamilyNames"}) {
        bool asked = false;
        // Must be set up before the click, because the box is answered from inside it; the click
        // returns only when the box is done.
        TestSupport::onNextMessageBox([&](QMessageBox* box) {
            asked = true;
            const QImage shot = saveScreenshot(box, QString("FamilyNamesQuestion-%1").arg(button));
            EXPECT_LE(shot.width(), 1024);
            EXPECT_LE(shot.height(), 700);
            EXPECT_THAT(box->text().toStdString(), ::testing::HasSubstr("Particles before a family name"));
            box->done(1); // Cancel
        });
        e->findChild<QPushButton*>(button)->click();
        // The checks on the box live in the callback and would be skipped without a sound if no
        // box appeared, so the flag proves that it ran.
        EXPECT_TRUE(asked) << button;
    }
    EXPECT_EQ(juan->name(), "Juan DE LA CRUZ");
}
