/*
 * Checks which people and sources end up in an export that covers only part of a family.
 * SubsetExport builds a line of descent closed into a loop and asks the ancestor and descendant
 * searches for their sets at several generation limits, then follows one set into the written
 * file. AllRelatives builds one connected family beside three unconnected groups and follows the
 * search into its arrays, an exporter and the dynasties report. In both fixtures the family is
 * built in SetUp, and createArrays() has to run before the results of the relatives search are
 * read.
 */
#include "ExportFixture.h"

#include "gedcom/ExportPersonPlusAllRels.h"
#include "gedcom/ExportPersonPlusAncestors.h"
#include "gedcom/ExportPersonPlusDescendants.h"

#include <QRegularExpression>

namespace {

// Reduces people to names in a set, so a comparison ignores the order of the search. Two people
// with one name would merge into one entry, which is why names within a fixture have to differ.
QSet<QString> names(const QSet<FTPerson*>& people)
{
    QSet<QString> out;
    for (const FTPerson* p : people)
        out.insert(p->name());
    return out;
}

QSet<QString> names(std::initializer_list<const char*> list)
{
    QSet<QString> out;
    for (const char* n : list)
        out.insert(QString::fromUtf8(n));
    return out;
}

// Five generations in a line, whose youngest is entered, by mistake, as the natural father of the oldest; the
// middle one has a foster mother, a step father and a wife, the next a wife as well.
class SubsetExport : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        great = person("Gus Great", M());
        father = person("Fred Father", M());
        focal = person("Fay Focal", F());
        kid = person("Kit Kid", M());
        grandkid = person("Gil Grandkid", M());
        link(great, father);
        link(father, focal);
        link(focal, kid);
        link(kid, grandkid);
        // Upwards from Fay the line now runs Fred, Gus, Gil, Kit and back to Fay, and downwards it
        // runs the same ring the other way. A search that did not remember whom it has met would
        // go round until the generation limit.
        link(grandkid, great);   // the loop
        link(person("Flo Foster", F()), focal, FTPcRel::kFoster);
        link(person("Sid Step", M()), focal, FTPcRel::kStep);
        couple(focal, person("Hal Husband", M()));
        couple(kid, person("Wyn Wife", F()));
    }
    FTPerson *great, *father, *focal, *kid, *grandkid;
};

} // namespace

TEST_F(SubsetExport, AncestorsAndDescendantsEndInALoop)
{
    ExportPersonPlusAncestors ancestors(focal);
    ExportPersonPlusDescendants descendants(focal);
    EXPECT_EQ(ancestors.numGenerations(), 100);
    // The limit counts the focal person as generation one, so 0 gives nobody and 2 reaches parents
    // or children. Descendants bring their spouses at once: Hal comes with Fay at 1, Wyn with Kit
    // at 2. Sid, a step father, is in no set, and Hal is no ancestor even at 100, as only Fay is
    // linked as Kit's parent.
    struct Case {
        int generations;
        QSet<QString> ancestors, descendants;
    } cases[] = {
        {0, {}, {}},
        {1, names({"Fay Focal"}), names({"Fay Focal", "Hal Husband"})},
        {2, names({"Fay Focal", "Fred Father", "Flo Foster"}), names({"Fay Focal", "Hal Husband", "Kit Kid", "Wyn Wife"})},
        {100, names({"Fay Focal", "Fred Father", "Flo Foster", "Gus Great", "Gil Grandkid", "Kit Kid"}),
         names({"Fay Focal", "Hal Husband", "Kit Kid", "Wyn Wife", "Gil Grandkid", "Gus Great", "Fred Father"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generations);
        // Both objects serve all cases, so a set has to follow the limit last given and not keep
        // an earlier result.
        ancestors.setNumGenerations(c.generations);
        descendants.setNumGenerations(c.generations);
        EXPECT_EQ(names(ancestors.ancestorsSet()), c.ancestors);
        EXPECT_EQ(names(descendants.descendantsSet()), c.descendants);
    }
}

// The chosen people, and of the sources only those their written citations refer to.
TEST_F(SubsetExport, AncestorsGoToTheExportAsASelection)
{
    auto source = [&](const char* title) {
        FTSource* s = FTSource::initInMoc(moc.get());
        s->setTitle(title);
        return s;
    };
    // Fay is within the two generations chosen below and Kit, her child, is not, so of three
    // sources only the first has a citation that gets written.
    FTSourceRel::initInMoc(moc.get(), source("Baptisms of Fay"), focal, "Name");
    FTSourceRel::initInMoc(moc.get(), source("Kit's school record"), kid, "Name");
    source("Not cited yet");
    ExportPersonPlusAncestors ancestors(focal);
    ancestors.setNumGenerations(2);
    std::unique_ptr<ExportToGedcom> exporter = ancestors.generateToGedcom();
    ASSERT_TRUE(exporter);
    EXPECT_TRUE(exporter->selectiveExport());
    EXPECT_EQ(names(exporter->setOfPeopleToExport()), names({"Fay Focal", "Fred Father", "Flo Foster"}));
    exporter->setOutputFolder(outDir());
    ASSERT_TRUE(exporter->generationThread());
    QFile f(exporter->gedcomFilename());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList all = lines(f.readAll());
    EXPECT_EQ(all.filter(QRegularExpression("^0 @I\\d+@ INDI")).size(), 3);
    // filter() keeps the order of the file: Fred, Fay, Flo, as SetUp makes them, not the order of
    // the generations.
    EXPECT_EQ(all.filter(QRegularExpression("^1 NAME")),
              QStringList({"1 NAME Fred /Father/", "1 NAME Fay /Focal/", "1 NAME Flo /Foster/"}));
    EXPECT_EQ(all.filter(QRegularExpression("^0 @S\\d+@ SOUR|^1 TITL")),
              QStringList({"0 @S1@ SOUR", "1 TITL Baptisms of Fay"}));
}

class AllRelatives : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        TestSupport::useDataFolder(pathFor("data"));
        // The focal person's family: a spouse whose parents count as connected.
        focal = person("Fay Focal", F());
        FTPerson* husband = person("Hal Husband", M());
        couple(focal, husband);
        link(person("Pam Inlaw", F()), husband);
        FTPerson* kid = person("Kit Kid", M());
        link(focal, kid);
        link(kid, focal);   // a loop

        // Unconnected: a family of three, a couple, and a loner.
        FTPerson* zak = person("Zak Zed", M());
        // The name holds braces, which delimit groups in RTF, and a letter outside ASCII, U+00EB,
        // decimal 235, which the report has to write as an escape with that number.
        FTPerson* amy = person(QString::fromUtf8("Amy {Zo\u00EB} Zed"), F());
        couple(zak, amy);
        link(zak, person("Max Zed", M()));
        couple(person("Bo Bee", M()), person("Ann Bee", F()));
        person("Lone Wolf", M());
    }
    FTPerson* focal = nullptr;
};

TEST_F(AllRelatives, ConnectedAndUnconnectedGroups)
{
    ExportPersonPlusAllRels search(moc.get(), focal, ExportPersonPlusAllRels::kExportPersonPlusAllRels);
    search.createArrays();
    EXPECT_EQ(search.totPeopleInMoc(), 10);
    EXPECT_EQ(names(search.relatedPeopleSet()), names({"Fay Focal", "Hal Husband", "Pam Inlaw", "Kit Kid"}));
    QStringList rows;
    // Separators sit in the array among the people, and rowText() turns them into dashes: 3 + 1 +
    // 2 + 1 + 1 gives 8 rows, while numUnrelated() below counts the 6 people.
    for (const FTPerson* p : search.unrelatedPeopleArray())
        rows << ExportPersonPlusAllRels::rowText(p);
    const QString dashes = ExportPersonPlusAllRels::kSeparatorText;
    EXPECT_EQ(rows, QStringList({QString::fromUtf8("Amy {Zo\u00EB} Zed"), "Max Zed", "Zak Zed", dashes, "Ann Bee",
                                 "Bo Bee", dashes, "Lone Wolf"}));
    EXPECT_EQ(search.numUnrelated(), 6);

    std::unique_ptr<ExportToGedcom> exporter = search.generate();
    ASSERT_TRUE(exporter);
    EXPECT_TRUE(exporter->selectiveExport());
    EXPECT_EQ(exporter->setOfPeopleToExport(), search.relatedPeopleSet());
}

TEST_F(AllRelatives, LongChainsAreSearchedWithoutRecursion)
{
    // Deep enough that walking it by recursion, one call per person, would exhaust the stack.
    moc->undoManager()->disableUndoRegistration();
    moc->setImportThreadIsActive(true);
    FTPerson* previous = focal;
    for (int i = 0; i < 200000; ++i) {
        FTPerson* next = FTPerson::initInMoc(moc.get(), "Descendant", M());
        FTPcRel* l = FTPcRel::initInMoc(moc.get());
        // Each new person becomes the child of the last, so the chain is 200000 links deep rather
        // than wide.
        l->setParent(previous);
        l->setChild(next);
        l->setPcRelType(1);
        previous = next;
    }
    moc->setImportThreadIsActive(false);
    ExportPersonPlusAllRels search(moc.get(), focal, ExportPersonPlusAllRels::kDynastiesReport);
    search.createArrays();
    EXPECT_EQ(search.relatedPeopleSet().size(), 4 + 200000);
}

TEST_F(AllRelatives, DynastiesReport)
{
    const QString reports = pathFor("data/Reports");
    QDir().mkpath(reports);
    // With the plain name and _1 both taken, the report has to move on to _2.
    for (const char* taken : {"Family_DynastiesReport.rtf", "Family_DynastiesReport_1.rtf"}) {
        QFile f(reports + "/" + taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ExportPersonPlusAllRels search(moc.get(), focal, ExportPersonPlusAllRels::kDynastiesReport);
    // The clock is fixed so that the heading's date and time, Friday 05-Jan-24 at 09:07, can be
    // compared as text.
    search.setNow(QDateTime(QDate(2024, 1, 5), QTime(9, 7)));
    search.createArrays();
    const QString path = search.writeDynastiesReport();
    EXPECT_EQ(path, reports + "/Family_DynastiesReport_2.rtf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_TRUE(rtf.contains("Dynasties People Report created from Family on Friday 05-Jan-24 at 09:07 \\par \\par \r\n"));
    const qsizetype unrelated = rtf.indexOf("People NOT related to the Focal Person \\par ");
    const qsizetype related = rtf.indexOf("People related to the Focal Person Follow \\par ");
    ASSERT_GT(unrelated, 0);
    ASSERT_GT(related, unrelated);
    // User text cannot break the RTF: braces are escaped and print as written, other letters are escapes.
    EXPECT_EQ(rtf.indexOf("Amy \\{Zo\\uc0\\u235 \\} Zed\\par Max Zed\\par Zak Zed\\par \\par -----------------------------------"
                          "\\par \\par Ann Bee\\par Bo Bee\\par "),
              rtf.indexOf("Amy"));
    // Were Amy missing, both searches above would return -1 and agree; this comparison fails then,
    // since unrelated is above 0.
    EXPECT_GT(rtf.indexOf("Amy"), unrelated);
    EXPECT_LT(rtf.indexOf("Amy"), related);
    EXPECT_GT(rtf.indexOf("Fay Focal\\par Hal Husband\\par Kit Kid\\par Pam Inlaw\\par }"), related);
}
