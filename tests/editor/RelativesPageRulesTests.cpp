// The rules behind the relatives and immediate-family pages, their CSV file and the disconnect dialog: the rows
// and separators of the family page, the widths of the columns, the file written for the list shown (checked
// against a golden file), a write that fails, and the links listed and deleted by the disconnect dialog.
#include "../model/PeopleFixture.h"
#include "../support/WithoutPermissionOverride.h"
#include "../support/WorkspaceFixture.h"

#include "editor/DisconnectLinks.h"
#include "editor/RelativesCsv.h"
#include "editor/RelativesPageRows.h"

#include "model/FTAssociation.h"
#include "model/FTMocUndoManager.h"

#include "shell/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Small families are built with the PeopleFixture helpers and one person is handed to the page,
// CSV or disconnect code; the result is compared as text, column widths, file bytes or deleted
// flags. The list of Relative built for a page is also what the CSV tests write, so row order
// matters to both. RelativesPageRules puts the data folder under the test's own directory, and the
// CSV tests expect their files in its reports folder. Disconnecting adds a man with a wife and a
// partner. Its tests build the list from the links, tick entries in place, then call
// disconnectSelectedPeople(), which deletes and rebuilds the list.
QStringList rows(const QList<Relative>& list)
{
    QStringList out;
    // A separator becomes "--" without its person being asked for, so the expected lists show
    // groups and breaks in one sequence.
    for (const Relative& r : list)
        out << (r.isSeparator() ? QStringLiteral("--") : r.person()->name() + ": " + r.relationship());
    return out;
}

class RelativesPageRules : public PeopleFixture {
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        // Set before the test body runs, since the tests ask DataFolders for the reports folder
        // and must not reach a user's own files.
        TestSupport::useDataFolder(dir.path() + "/data");
    }
};

TEST_F(RelativesPageRules, NoPersonListsNothingOnEitherPage)
{
    // Starts at 99 so that the 0 below proves the count is written for a null person too, not left
    // as it was.
    long count = 99;
    EXPECT_THAT(RelativesPageRows::relatives(nullptr, Relatives::Options(), &count), IsEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_THAT(RelativesPageRows::family(nullptr), IsEmpty());
    EXPECT_EQ(RelativesPageRows::relativesHeading(nullptr), "");
}

// The family page: parents, the person, spouses, children and siblings; a separator after each of the first four
// that has rows (always after the person), none after the siblings.
TEST_F(RelativesPageRules, TheFamilyPageShowsFiveGroups)
{
    FTPerson* father = person("Dan Smith", M());
    FTPerson* mother = person("Meg Smith", F());
    FTPerson* me = person("Ian Smith", M());
    FTPerson* brother = person("Bob Smith", M());
    FTPerson* wife = person("Ann Jones", F());
    FTPerson* son = person("Tom Smith", M());
    FTPerson* grandson = person("Sam Smith", M());
    link(father, me);
    link(mother, me, FTPcRel::kStep);
    link(father, brother);
    // Bob and Ian share Dan as natural father, but Meg is step mother to Ian and adoptive mother
    // to Bob, so Bob is expected as a half brother.
    link(mother, brother, FTPcRel::kAdopted);
    date(couple(me, wife), "marriage", 1, 6, 1950);
    link(me, son, FTPcRel::kFoster);
    // Sam must not appear on Ian's page, which stops at the children. He also serves below as a
    // person with one parent and no other relatives.
    link(son, grandson);

    EXPECT_EQ(rows(RelativesPageRows::family(me)),
              (QStringList{"Dan Smith: Father", "Meg Smith: Step Mother", "--", "Ian Smith: Self", "--",
                           "Ann Jones: Wife", "--", "Tom Smith: Foster Son", "--", "Bob Smith: Half Brother"}));
    EXPECT_EQ(RelativesPageRows::familyHeading(me), "Family of Ian Smith");

    // Empty groups add nothing; the person keeps a separator, the last group has none.
    EXPECT_EQ(rows(RelativesPageRows::family(grandson)),
              (QStringList{"Tom Smith: Father", "--", "Sam Smith: Self", "--"}));
    // Adopted against natural counts as adoptive on the pages: two such parents make a brother by adoption.
    FTPerson* adoptee = person("Kim Smith", M());
    // Bob is Dan's natural son and Meg's adopted one, so Kim meets him once as adopted against
    // natural and once as adopted against adopted.
    link(father, adoptee, FTPcRel::kAdopted);
    link(mother, adoptee, FTPcRel::kAdopted);
    EXPECT_TRUE(rows(RelativesPageRows::family(adoptee)).contains("Bob Smith: Brother by Adoption"));
}

TEST_F(RelativesPageRules, TheRelativesPageFollowsTheSwitchesAndCountsThePeople)
{
    FTPerson* grandfather = person("Old Smith", M());
    FTPerson* father = person("Dan Smith", M());
    FTPerson* me = person("Ian Smith", M());
    link(grandfather, father);
    link(father, me);
    // Every switch used here is turned off first, so the result does not hang on the default
    // settings. The father and the person are still listed without them.
    for (const char* key : {"includeGrandParents", "includeInLaws", "includeChildren", "includeSiblings",
                            "includeGrandChildren", "includeGreatGrandChildren", "includeAuntsAndUncles",
                            "includeCousins", "includeNephewsAndNieces"})
        defaults().setBool(key, false);
    long count = 0;
    EXPECT_EQ(rows(RelativesPageRows::relatives(me, Relatives::Options::fromUserDefaults(), &count)),
              (QStringList{"Dan Smith: Father", "--", "Ian Smith: Self", "--"}));
    // Four rows but a count of 2, because separators are not people.
    EXPECT_EQ(count, 2);
    // The options are read from the defaults again for the next call, so the change takes effect
    // there.
    defaults().setBool("includeGrandParents", true);
    EXPECT_EQ(rows(RelativesPageRows::relatives(me, Relatives::Options::fromUserDefaults(), &count)),
              (QStringList{"Old Smith: Grandfather", "--", "Dan Smith: Father", "--", "Ian Smith: Self", "--"}));
    // The count is set anew on each call: 3, not 2 + 3.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(RelativesPageRows::relativesHeading(me), "Relatives of Ian Smith");
}

TEST_F(RelativesPageRules, ColumnsShareTheWidthInParts_of930)
{
    // The seven parts add up to 930, so at this width each column gets exactly its own part.
    EXPECT_THAT(RelativesPageRows::columnWidths(930), ElementsAre(110, 240, 80, 170, 80, 170, 80));
    // Truncated to whole points; the age at death takes what is left.
    EXPECT_THAT(RelativesPageRows::columnWidths(700), ElementsAre(82, 180, 60, 127, 60, 127, 64));
    // Dates too narrow to show whole take room from the other columns, in proportion to what they can give.
    EXPECT_THAT(RelativesPageRows::fitMinimums({82, 180, 60, 127, 60, 127, 64}, {0, 0, 90, 0, 90, 0, 40}),
                ElementsAre(72, 160, 90, 112, 90, 112, 64));
    // Minimums win over the total: the second column needs 20 more but the first has only 10 to
    // give, so the first falls to 0 and the sum grows from 20 to 30.
    EXPECT_THAT(RelativesPageRows::fitMinimums({10, 10}, {0, 30}), ElementsAre(0, 30));
}

// ---- The CSV file ----------------------------------------------------------------------------------------------

TEST_F(RelativesPageRules, TheCsvFileMatchesTheGoldenFile)
{
    FTPerson* me = person("Ian Smith", M());
    // A name as an imported file may give it, with a "/" that the name field would never let through.
    me->setPrimitiveValue(Key("name"), "Ian \"Jock\" Smith/Brown");
    me->setValueForKeyPath("birth.date", "ABT 1900");
    // The comma in the place would split the field in two if it were written without quotes.
    me->setValueForKeyPath("birth.place", "Leeds, Yorkshire");
    FTPerson* father = person("Dan Smith", M());
    father->setValueForKeyPath("birth.date", "5 Jan 1870");
    father->setValueForKeyPath("death.date", "1 Mar 1940");
    father->setValueForKeyPath("death.place", "Armley");
    FTPerson* mother = person("Meg Smith", F());
    link(father, me);
    link(mother, me);
    QList<Relative> list = RelativesPageRows::family(me);
    // A relationship text with a comma is written as it stands.
    list.insert(1, Relative(mother, "Mother, by her own account"));
    // After the insertion the mother stands at 1 and again at 2; this takes out the row that
    // family() made and leaves the one with the changed text.
    list.removeAt(2);

    // Asked for before anything is written, while the plain name is still free;
    // generateCsvReport() must return this same path.
    const QString path = RelativesCsv::pathFor(me, DataFolders::reportsDirectory());
    // The "/" of the name cannot lead out of the reports folder.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(DataFolders::reportsDirectory()).absoluteFilePath());
    // Only the "/" is replaced, by "|"; the quotes stay in the file name.
    EXPECT_EQ(QFileInfo(path).fileName(), "Ian \"Jock\" Smith|Brown_Relatives.csv");

    // Must exist before the report is made, because generating it also opens the file, and
    // launched() is how the test sees that.
    WorkspaceFixture apps(dir.path(), "text/csv");
    EXPECT_EQ(RelativesCsv::generateCsvReport(me, list), path);
    QFile written(path);
    // Opened without text mode, so the line ends are compared byte for byte as well.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(TestSupport::dataFile("relatives.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
    EXPECT_THAT(messages(), ElementsAre(LocalizedString("CsvNote")));
    EXPECT_THAT(apps.launched(), ElementsAre("--editor", path));
}

// Like every listing, a second list of the same person's relatives is a new file, and the first stays as it was.
TEST_F(RelativesPageRules, OneWayASecondListTakesTheNextFreeNameAndKeepsTheFirst)
{
    FTPerson* me = person("Ian Smith", M());
    link(person("Dan Smith", M()), me);
    WorkspaceFixture apps(dir.path(), "text/csv");
    const QString first = RelativesCsv::generateCsvReport(me, RelativesPageRows::family(me));
    ASSERT_EQ(first, RelativesCsv::pathFor(me, DataFolders::reportsDirectory()));
    EXPECT_THAT(apps.launched(), ElementsAre("--editor", first));
    const QByteArray listed = TestSupport::readFile(first);
    // Makes sure the first file has real content, so that the later comparison with these bytes
    // means something.
    ASSERT_TRUE(listed.contains("Dan Smith"));

    // An empty list is still written as a file, and its different content would show if it
    // replaced the first.
    const QString second = RelativesCsv::generateCsvReport(me, {});
    EXPECT_EQ(QFileInfo(second).fileName(), "Ian Smith_Relatives_1.csv");
    EXPECT_EQ(TestSupport::readFile(first), listed);
    // With no relatives the file holds the UTF-8 byte order mark, the header line and one CRLF.
    // The header text is trimmed because the line end is added separately.
    EXPECT_EQ(TestSupport::readFile(second), "\xEF\xBB\xBF" + LocalizedString("RelativesCsvHeaderLine").trimmed().toUtf8() + "\r\n");
    EXPECT_THAT(apps.launched(), ElementsAre("--editor", second));
}

TEST_F(RelativesPageRules, AVeryLongNameStillGivesAFileInTheReportsFolder)
{
    QStringList words;
    // Thirty words of 10 letters and 29 spaces make 329 characters, more than the 255 that common
    // file systems allow in a file name.
    for (int i = 0; i < 30; ++i)
        words << "Maximilian";
    FTPerson* me = person(words.join(' '), M());
    WorkspaceFixture apps(dir.path(), "text/csv");
    const QString path = RelativesCsv::generateCsvReport(me, RelativesPageRows::family(me));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(DataFolders::reportsDirectory()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Maximilian Maximilian"));
    // The cut has to fall inside the person's name, so that the ending and the file type survive.
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith("_Relatives.csv"));
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_THAT(apps.launched(), ElementsAre("--editor", path));
}

TEST_F(RelativesPageRules, AFailedWriteSaysSoWithThePathAndOpensNothing)
{
    FTPerson* me = person("Ian Smith", M());
    const QString reports = DataFolders::reportsDirectory();
    // Without the write permission no new file can be created in the folder, though it can still
    // be read and entered.
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::ExeOwner);
    WorkspaceFixture apps(dir.path(), "text/csv");
    {
        // An account such as root may write in spite of the permission bits, which would let the
        // report succeed. The guard lasts only to the end of this block.
        WithoutPermissionOverride asAnyUser;
        EXPECT_EQ(RelativesCsv::generateCsvReport(me, RelativesPageRows::family(me)), "");
    }
    // Put back before the checks, since a failed ASSERT leaves the test at once and would keep the
    // folder read-only.
    QFile::setPermissions(reports, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An ASSERT because the lines below index the first record.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), ::testing::HasSubstr(RelativesCsv::pathFor(me, reports).toStdString()));
    EXPECT_THAT(prompts.records[0].text.toStdString(), ::testing::StartsWith(LocalizedString("UnableToCreateReport").toStdString()));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
    EXPECT_FALSE(QFile::exists(RelativesCsv::pathFor(me, reports)));
    EXPECT_FALSE(apps.launchedAnythingSoFar());
}

TEST_F(RelativesPageRules, FieldEncodings)
{
    // Zero stands for no number and gives an empty field, not "0".
    EXPECT_EQ(RelativesCsv::stringFromInt(0), "");
    EXPECT_EQ(RelativesCsv::stringFromInt(1901), "1901");
    EXPECT_EQ(RelativesCsv::cleanString(""), "");
    // The usual CSV quoting: inner quotes are doubled and the whole is wrapped in quotes, while an
    // empty text stays empty without any.
    EXPECT_EQ(RelativesCsv::cleanString("a \"b\""), "\"a \"\"b\"\"\"");
    EXPECT_EQ(RelativesCsv::cleanDateString("BEF 1900"), "\"BEF 1900\"");
    // A row with no person still gets its commas and line end, so the columns keep their places.
    EXPECT_EQ(RelativesCsv::line(Relative()), ",,,,,,,,,\r\n");
}

// ---- The disconnect dialog's list ------------------------------------------------------------------------------

class Disconnecting : public RelativesPageRules {
protected:
    void SetUp() override
    {
        RelativesPageRules::SetUp();
        me = person("Ian Smith", M());
        wife = person("Ann Jones", F());
        partner = person("Pam Black", F());
        wifeCouple = couple(me, wife);
        // The date tells the two couples apart: the dated one is labelled "Wife", the undated one
        // "Spouse/Partner".
        date(wifeCouple, "marriage", 1, 6, 1950);
        partnerCouple = couple(me, partner);
    }
    // Finds a person's row by pointer and gives -1 when not listed. A caller that uses the result
    // as an index must know the person is there.
    int rowOf(const DisconnectLinks& links, const FTPerson* p)
    {
        for (int r = 0; r < links.relsArray().size(); ++r)
            if (links.relsArray()[r].person() == p)
                return r;
        return -1;
    }
    FTPerson* me = nullptr;
    FTPerson* wife = nullptr;
    FTPerson* partner = nullptr;
    FTSpouseRel* wifeCouple = nullptr;
    FTSpouseRel* partnerCouple = nullptr;
};

TEST_F(Disconnecting, ListsParentsSpousesChildrenAndAssociationsWithTheirLabels)
{
    FTPerson* stepFather = person("Sid Smith", M());
    FTPerson* father = person("Dan Smith", M());
    FTPerson* mother = person("Meg Smith", F());
    // Made without a sex, so the label is "Parent" instead of father or mother.
    FTPerson* odd = person("Pat Smith");
    date(father, "birth", 1, 1, 1870);
    // Sid is older than Dan but is expected after him, which shows that the type of link is
    // compared before the birth.
    date(stepFather, "birth", 1, 1, 1860);
    // The mother is linked first although she is listed third, so the order cannot come from the
    // order of linking.
    link(mother, me);
    link(stepFather, me, FTPcRel::kStep);
    link(father, me);
    link(odd, me, FTPcRel::kNotRelated);
    FTPerson* son = person("Tom Smith", M());
    link(me, son, FTPcRel::kAdopted);
    FTPerson* godfather = person("Karl Weber", M());
    FTAssociation* mine = FTAssociation::initInMoc(moc.get());
    mine->setFromPerson(me);
    mine->setToPerson(godfather);
    FTPerson* pupil = person("Lena Weber", F());
    FTAssociation* theirs = FTAssociation::initInMoc(moc.get());
    // The second association runs the other way, towards the person, so both directions are
    // covered.
    theirs->setFromPerson(pupil);
    theirs->setToPerson(me);

    DisconnectLinks links(me);
    // Fathers first (gender text descending), then by type, then by birth; "not related" follows the word.
    QStringList labels;
    for (const Relative& r : links.relsArray())
        labels << r.person()->name() + ": " + r.relationship();
    EXPECT_EQ(labels, (QStringList{"Dan Smith: Father", "Sid Smith: Step Father", "Meg Smith: Mother",
                                   "Pat Smith: Parent (not related)", "Pam Black: Spouse/Partner", "Ann Jones: Wife",
                                   "Tom Smith: Adopted Son", "Karl Weber: Association", "Lena Weber: Association"}));
    // An association made towards the person names the one who made it.
    EXPECT_EQ(links.relsArray().last().assoc(), theirs);
    EXPECT_THAT(DisconnectLinks(person("Nobody Else", M())).relsArray(), IsEmpty());
}

TEST_F(Disconnecting, DeletesTheTickedLinksUnderTheFirstUndoName)
{
    FTPerson* father = person("Dan Smith", M());
    FTPcRel* fatherLink = link(father, me);
    FTPerson* friendly = person("Karl Weber", M());
    FTAssociation* association = FTAssociation::initInMoc(moc.get());
    association->setFromPerson(me);
    association->setToPerson(friendly);
    // The setup is saved and its undo group closed, so that the changes and the undo name checked
    // later come from the disconnecting alone.
    moc->saveMoc();
    moc->undoManager()->closeOpenGroups();
    int refreshes = 0;
    NotificationCenter::defaultCenter().addObserver("RefreshAllViews", nullptr,
                                                   [&](const Notification&) { ++refreshes; }, this);

    DisconnectLinks links(me);
    // Taken by reference so that the ticks land in the list that disconnectSelectedPeople() reads.
    // All but the partner are ticked: father, wife and friend, hence 3.
    for (Relative& r : links.relsArray())
        r.setChecked(r.person() != partner);
    EXPECT_EQ(links.disconnectSelectedPeople(), 3);
    // The observer holds a reference to the local counter and must be gone before that counter is.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    EXPECT_TRUE(fatherLink->isDeleted());
    EXPECT_TRUE(wifeCouple->isDeleted());
    EXPECT_TRUE(association->isDeleted());
    EXPECT_FALSE(partnerCouple->isDeleted());
    // Only the link goes; the person at its other end stays.
    EXPECT_FALSE(father->isDeleted());
    // Disconnecting saves by itself, so nothing is left pending.
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_EQ(refreshes, 1);
    // Three links went under one name, which carries the person whose dialog it is, not those
    // taken off.
    EXPECT_EQ(moc->undoManager()->undoActionName(), "Disconnect " + me->nameWithBirthAndDeathYears());
    // The list is built again, unticked.
    ASSERT_EQ(links.relsArray().size(), 1);
    EXPECT_EQ(links.relsArray()[0].person(), partner);
    EXPECT_FALSE(links.relsArray()[0].checked());

    // Nothing ticked still saves, refreshes and rebuilds.
    EXPECT_EQ(links.disconnectSelectedPeople(), 0);
    EXPECT_EQ(links.relsArray().size(), 1);
}

// A couple who share a natural or step child stays, with a message; a shared foster or adopted child is no bar.
TEST_F(Disconnecting, ACoupleWithAChildInCommonStays)
{
    const struct {
        int type;
        bool refused;
    } cases[] = {{FTPcRel::kNatural, true}, {FTPcRel::kStep, true}, {FTPcRel::kFoster, false},
                 {FTPcRel::kAdopted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Clears the message of the previous round, which would otherwise be counted in this one.
        prompts.clear();
        // New people each round, since two of the four cases delete their couple.
        FTPerson* a = person("Ian Smith", M());
        FTPerson* b = person("Ann Jones", F());
        FTSpouseRel* pair = couple(a, b);
        FTPerson* child = person("Kit Smith", F());
        link(a, child, c.type);
        // Both parents get the same kind of link; mixed kinds are not covered here.
        link(b, child, c.type);
        // Built after the links, because the constructor collects what exists at that moment.
        DisconnectLinks links(a);
        links.relsArray()[rowOf(links, b)].setChecked(true);
        links.disconnectSelectedPeople();
        // A refusal leaves the couple in place even though its row was ticked.
        EXPECT_EQ(pair->isDeleted(), !c.refused);
        if (c.refused)
            EXPECT_THAT(messages(), ElementsAre("Cannot disconnect Ann Jones from Ian Smith " + LocalizedString("CannotDiscon2")));
        else
            EXPECT_THAT(messages(), IsEmpty());
    }
}

}
