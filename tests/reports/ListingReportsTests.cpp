// The listing reports over a small family: filtered people, sources, statistics, pictures and the people without
// ancestors, each as the file it writes (golden files at a fixed moment), the rules that choose and order what
// they list, and the user text that must come through any layout intact.
#include "ReportFixture.h"

#include "reports/DatabaseStatistics.h"
#include "reports/FilteredPeople.h"
#include "reports/ListingReport.h"
#include "reports/PeopleWithoutAncestorsListing.h"
#include "reports/PicturesListing.h"
#include "reports/SourcesListing.h"
#include "shell/DataFolders.h"
#include "shell/RtfWriter.h"

#include "CsvReader.h"
#include "WithoutPermissionOverride.h"

#include <QFileInfo>
#include <QTextDocument>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
std::string s(const QByteArray& b)
{
    return b.toStdString();
}

// Each helper builds one report with the model's name and the fixed moment, writes it to the
// reports folder and returns the file's bytes. Empty bytes mean that the report was refused or
// could not be written, so check for them before looking for what a report must not contain.
class ListingReports : public ReportFixture {
protected:
    void SetUp() override
    {
        // The base has to be set up first: makeFamily puts its people into the model that it
        // prepares.
        ReportFixture::SetUp();
        makeFamily();
    }

    QByteArray filtered(FilteredPeople& report, QString* path = nullptr)
    {
        report.modelName = moc->modelName();
        report.moment = moment();
        RtfWriter writer(nullptr);
        writer.setFileType("rtf");
        // The people are chosen by the report's own filters and passed back to it, so what a test
        // sets in filters and oneLinePerPerson decides the output.
        if (!report.generate(writer, report.people()))
            return {};
        if (path)
            *path = writer.outputPath();
        return readAll(writer.outputPath());
    }
    QByteArray sourcesListing(bool rich, bool oneLine, bool references = true, bool byType = false)
    {
        SourcesListing listing(moc.get());
        // Without rich text the listing is the CSV file; with it, one of two RTF layouts, picked
        // by oneLine.
        listing.richTextFormat = rich;
        listing.oneLinePerSource = oneLine;
        listing.includeReferences = references;
        listing.sortByType = byType;
        listing.modelName = moc->modelName();
        listing.moment = moment();
        RtfWriter writer(nullptr);
        return listing.generate(writer) ? readAll(writer.outputPath()) : QByteArray();
    }
    QByteArray statistics(DatabaseStatistics::Order order)
    {
        DatabaseStatistics stats(moc.get());
        stats.modelName = moc->modelName();
        stats.moment = moment();
        // The counts come first and the lifespans are added after them; both must be done before
        // save, which writes the rows gathered so far.
        stats.countRecords();
        stats.addLifespans(order);
        RtfWriter writer(nullptr);
        return stats.save(writer) ? readAll(writer.outputPath()) : QByteArray();
    }
    QByteArray pictures(int order)
    {
        const QString path = picturesListing(order);
        return path.isEmpty() ? QByteArray() : readAll(path);
    }
    QByteArray withoutAncestors(const QList<FTPerson*>& selected, bool longForm)
    {
        PeopleWithoutAncestorsListing listing(moc.get());
        listing.modelName = moc->modelName();
        listing.moment = moment();
        RtfWriter writer(nullptr);
        return listing.generate(writer, selected, longForm) ? readAll(writer.outputPath()) : QByteArray();
    }

    // Two more pictures: Hal's, sharing the file of Ann's map, and one of the census source.
    void addPictures()
    {
        FTPicture* shared = FTPicture::initInMoc(moc.get(), imageFile("Wedding.jpg", QSize(40, 30), Qt::blue), hal);
        // Two records with different titles and owners now name one file, which is what the
        // listing by file has to fold into a single entry.
        shared->setFilename(map->filename());
        shared->setName("Wedding day\nYork Minster\nJune");
        map->setName("Map of York");
        FTSource* census = moc->fetchFirst<FTSource>([](const FTSource* s) { return s->title() == "Census 1881"; });
        FTPicture::initInMoc(moc.get(), imageFile("Census.jpg", QSize(40, 30), Qt::gray), census);
        ASSERT_TRUE(moc->saveMoc());
    }

    // The names in lower case: the first-run choices write family names in capitals.
    // The people's names in lower case, whatever the user's setting for family names.
    static QStringList lowerCaseNames(const QList<FTPerson*>& people)
    {
        return namesOf(people, [](const FTPerson* p) { return p->name().toLower(); });
    }
};

// ---- Golden files ----------------------------------------------------------------------------------------------

TEST_F(ListingReports, EveryLayoutWritesItsFileAsBefore)
{
    addPictures();
    FTSource* parish = moc->fetchFirst<FTSource>([](const FTSource* s) { return s->title().startsWith("Parish"); });
    parish->setType("Church record");
    parish->setValueForKey("publisher", "Diocese of York\nArchives");
    parish->setNotes("Baptisms 1800-1950.\nMarriages too.");
    kim->setTitle("Queen of the May");
    ASSERT_TRUE(moc->saveMoc());

    FilteredPeople blocks(moc.get());
    blocks.filters[FilteredPeople::LastName] = "root";
    FilteredPeople lines(moc.get());
    lines.oneLinePerPerson = true;
    // The entries of a braced list are evaluated from left to right, so all ten reports are
    // written before the first is compared. The helpers read the bytes back at once, so the number
    // a file name gets does not matter.
    const struct {
        const char* golden;
        QByteArray bytes;
    } cases[] = {
        { "filtered-people-blocks.rtf", filtered(blocks) },
        { "filtered-people-one-line.rtf", filtered(lines) },
        { "sources-paragraphs.rtf", sourcesListing(true, true) },
        { "sources-blocks.rtf", sourcesListing(true, false) },
        { "sources.csv", sourcesListing(false, false) },
        { "statistics.rtf", statistics(DatabaseStatistics::ByAgeAtDeath) },
        { "pictures-by-owner.rtf", pictures(PicturesListing::ByOwner) },
        { "pictures-by-file.rtf", pictures(PicturesListing::ByFileName) },
        { "no-ancestors-long.rtf", withoutAncestors({ gil, old }, true) },
        { "no-ancestors-short.rtf", withoutAncestors({ gil, old }, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ASSERT_FALSE(c.bytes.isEmpty()) << messages().join("\n").toStdString();
        if (QString(c.golden).endsWith(".rtf")) {
            EXPECT_TRUE(c.bytes.startsWith("{\\rtf1"));
            EXPECT_TRUE(wellFormed(c.bytes));
        } else {
            // The CSV file opens with the UTF-8 byte order mark, by which spreadsheet programs
            // tell the encoding.
            EXPECT_TRUE(c.bytes.startsWith("\xEF\xBB\xBF"));
        }
        // Picture descriptions name their files, which live in the test's own folder.
        TestSupport::expectGolden(QByteArray(c.bytes).replace(dir.path().toUtf8(), "<folder>"),
            QString("reports/%1").arg(c.golden));
    }
}

// ---- Filtered people ------------------------------------------------------------------------------------------

TEST_F(ListingReports, FiltersNarrowThePeopleAndNameThemselvesAtTheTop)
{
    // Made with a name and then stripped of it: together with Una, who has no dates, this tests
    // people about whom a filter has nothing to compare.
    FTPerson* nameless = person("x", M());
    nameless->setName(QString());
    FTPerson* svensson = person("Åke SVENSSON", M());
    year(svensson, "birth", 1790);
    FTPerson* ageless = person("Una Known", F());
    struct Case {
        FilteredPeople::Field field;
        const char* text;
        QStringList expected;
    };
    // Text matches anywhere in the field, without regard to case or accents: "ake" finds Åke and
    // "son" finds Svensson. A year is read from the digits in front, so "1820s" works like 1820,
    // and Una, with no birth year, is missing from both lists. "After 0" is the exception that
    // lets her in.
    const Case cases[] = {
        { FilteredPeople::Name, "ake", { "åke svensson" } },
        { FilteredPeople::LastName, "son", { "åke svensson" } },
        { FilteredPeople::LastName, "ROOT", { "ann root", "bob root", "dan root", "eve root", "gus root", "old root" } },
        { FilteredPeople::BirthYearBefore, "1820", { "åke svensson", "old root" } },
        { FilteredPeople::BirthYearBefore, "1820s", { "åke svensson", "old root" } },
        { FilteredPeople::BirthYearAfter, "1980", { "ivy hart", "jon hart" } },
        // After year 0 or less: people without the year stay in.
        { FilteredPeople::BirthYearAfter, "0", {} },
        { FilteredPeople::DeathYearBefore, "1925", { "gil moss", "gus root", "old root" } },
        { FilteredPeople::DeathYearAfter, "2015", { "ann root", "kim hart" } },
        { FilteredPeople::BirthPlace, "leeds", { "ann root" } },
        { FilteredPeople::DeathPlace, "YORK", { "ann root" } },
        { FilteredPeople::Title, "teach", { "ann root" } },
        { FilteredPeople::CauseOfDeath, "age", { "ann root" } },
    };
    for (const Case& c : cases) {
        FilteredPeople report(moc.get());
        report.filters[c.field] = c.text;
        const QStringList got = lowerCaseNames(report.people());
        // The list for this case is left empty above and not compared; only the number is checked,
        // and it includes the two people without years.
        if (c.field == FilteredPeople::BirthYearAfter && QString(c.text) == "0")
            EXPECT_EQ(got.size(), 17) << "every person: " << got.join(", ").toStdString();
        else
            EXPECT_EQ(got, c.expected) << FilteredPeople::fieldKey(c.field).toStdString() << " " << c.text;
    }
    Q_UNUSED(nameless);
    Q_UNUSED(ageless);

    FilteredPeople two(moc.get());
    EXPECT_EQ(two.filtersDescription(), "None");
    // Filters add up: a person must pass every one. Åke passes the first two, being a Svensson
    // born in 1790, but has no death year, so the third leaves nobody.
    two.filters[FilteredPeople::LastName] = "son";
    two.filters[FilteredPeople::BirthYearBefore] = "1800";
    two.filters[FilteredPeople::DeathYearAfter] = "1850";
    EXPECT_EQ(two.filtersDescription(), "Family name 'son' and Born before <= 1800 and Died after >= 1850");
    EXPECT_EQ(two.people().size(), 0);
}

TEST_F(ListingReports, PageEstimateAsksFirstOnlyForLargeBlockReports)
{
    // The block figures agree with 14 people to a page, rounded down: 1500 / 14 gives 107, 1414 /
    // 14 exactly 101, and 1413 / 14 stays at 100.
    EXPECT_EQ(FilteredPeople::estimatedPages(1500, false), 107);
    EXPECT_EQ(FilteredPeople::estimatedPages(1500, true), 18);
    EXPECT_EQ(FilteredPeople::estimatedPages(1414, false), 101);
    EXPECT_EQ(FilteredPeople::estimatedPages(1413, false), 100);
}

TEST_F(ListingReports, OneLineGroupsByInitialAndBlocksNameOnlyAKnownGender)
{
    FTPerson* unknown = person("Pat Root", "U");
    FilteredPeople lines(moc.get());
    lines.oneLinePerPerson = true;
    const QByteArray oneLine = filtered(lines);
    // A blank line between initials (a name is never empty: the model names such a person "Unknown").
    EXPECT_THAT(s(oneLine), HasSubstr(" (1951 - 2020), F, Teacher, b. Leeds, d. York, Old age\\par \r\n"));
    // Fourteen groups have thirteen gaps. Nothing is put before the first group, which the next
    // check confirms by finding Ann ahead of the first gap.
    EXPECT_EQ(oneLine.count(" \\par\\pard"), 13) << "between the groups of A, B, C, D, E, G, H, I, J, K, M, N, O and P";
    EXPECT_GT(oneLine.indexOf(" \\par\\pard"), oneLine.indexOf("Ann ROOT"));
    // Searching from Gil and from Gus must hit the same gap; a gap between the two would be found
    // from Gil alone.
    EXPECT_EQ(oneLine.indexOf(" \\par\\pard", oneLine.indexOf("Gil MOSS")), oneLine.indexOf(" \\par\\pard", oneLine.indexOf("Gus ROOT")))
        << "Gil and Gus share a group";

    FilteredPeople blocks(moc.get());
    blocks.filters[FilteredPeople::Name] = "Pat";
    const QByteArray block = filtered(blocks);
    // A block of one line: that line lets the page break after it.
    EXPECT_THAT(s(block), HasSubstr("\\par \\pard\\plain \\s0\\f0\\fs16 \\b Pat ROOT\\b0 \\li1440 "));
    // An unknown gender must leave the word out instead of falling to one of the two.
    EXPECT_THAT(s(block), Not(HasSubstr("Female")));
    Q_UNUSED(unknown);
}

TEST_F(ListingReports, ReportsTakeTheNextFreeNameAndNeverReplaceAFile)
{
    QStringList paths;
    // Every round makes its own report and writer, so the free name is found from the files in the
    // folder and not from a count kept in memory.
    for (int i = 0; i < 3; ++i) {
        FilteredPeople report(moc.get());
        QString path;
        ASSERT_FALSE(filtered(report, &path).isEmpty());
        paths << QFileInfo(path).fileName();
    }
    const QString base = moc->modelName() + "_FilteredReport";
    EXPECT_EQ(paths, QStringList({ base + ".rtf", base + "_1.rtf", base + "_2.rtf" }));

    // The pictures report too: a second run leaves the first file as it was.
    const QByteArray first = pictures(PicturesListing::ByOwner);
    // The new title makes the second report differ from the first, so an overwritten first file
    // could not pass for the old one.
    map->setName("Changed");
    const QByteArray second = pictures(PicturesListing::ByOwner);
    EXPECT_EQ(readAll(DataFolders::reportsDirectory() + "/PicturesReport.rtf"), first);
    EXPECT_EQ(readAll(DataFolders::reportsDirectory() + "/PicturesReport_1.rtf"), second);
}

TEST_F(ListingReports, AReportThatCannotBeMadeSaysSoAndWritesNothing)
{
    QFile::setPermissions(DataFolders::reportsDirectory(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    prompts.clear();
    {
        WithoutPermissionOverride asAUser;
        EXPECT_TRUE(pictures(PicturesListing::ByOwner).isEmpty());
        EXPECT_TRUE(sourcesListing(false, false).isEmpty());
    }
    // An EXPECT, not an ASSERT, so that a wrong count still lets the next statement give the
    // folder its permissions back.
    EXPECT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
    QFile::setPermissions(
        DataFolders::reportsDirectory(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(DataFolders::reportsDirectory()).entryList(QDir::Files).isEmpty());
}

// ---- Sources -------------------------------------------------------------------------------------------------

TEST_F(ListingReports, SourcesKeepQuotesCommasBackslashesAndBracesIntact)
{
    // Quotes and commas divide CSV fields, braces and backslashes steer RTF, and the line end
    // would split a record in two; this text has them all.
    const QString awkward = "He said \"yes\", then {left} C:\\old\\path\nnext line";
    FTSource* odd = FTSource::initInMoc(moc.get());
    odd->setTitle(awkward);
    odd->setValueForKey("author", QString());
    odd->setNotes(awkward);
    ASSERT_TRUE(moc->saveMoc());

    // The header and three sources make four rows. The new source has the highest number and so
    // comes last; columns 2, 3 and 7 are the title, the author and the number of citations.
    const QList<QStringList> rows = CsvReader::parse(sourcesListing(false, false));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 9);
    const QStringList& last = rows[3];
    ASSERT_EQ(last.size(), 9);
    // One record per source: the line break is the two characters backslash and n.
    EXPECT_EQ(last[2], QString(awkward).replace("\n", "\\n"));
    EXPECT_EQ(last[3], "") << "an empty author is two adjacent commas";
    EXPECT_EQ(last[7], "0");
    EXPECT_EQ(rows[1][7], "2") << "the parish register's two citations";

    for (bool oneLine : { true, false }) {
        const QByteArray rtf = sourcesListing(true, oneLine);
        EXPECT_TRUE(wellFormed(rtf)) << "one line " << oneLine;
        // In RTF the backslashes of the path are doubled; in the CSV record above they stayed
        // single, and only the line end was rewritten.
        EXPECT_THAT(s(rtf), HasSubstr("C:\\\\old\\\\path"));
    }
}

TEST_F(ListingReports, SourcesOrderByTypeAndListTheirCitations)
{
    FTSource* letters = FTSource::initInMoc(moc.get());
    letters->setTitle("Letters");
    letters->setType("A letter");
    FTPicture* pic = FTPicture::initInMoc(moc.get(), imageFile("Letter.jpg", QSize(20, 20), Qt::red), ann);
    pic->addReferenceToSource(letters)->setReference("bundle 3");
    ASSERT_TRUE(moc->saveMoc());

    const QList<QStringList> byNumber = CsvReader::parse(sourcesListing(false, false));
    const QList<QStringList> byType = CsvReader::parse(sourcesListing(false, false, true, true));
    ASSERT_EQ(byType.size(), 4);
    EXPECT_EQ(byNumber[3][2], "Letters");
    EXPECT_EQ(byType[1][2], "Parish Register of St Mary") << "no type sorts first";
    EXPECT_EQ(byType[3][2], "Letters") << "then by type, then number";

    const QByteArray blocks = sourcesListing(true, false);
    // A picture's citation: only the dash, then its reference.
    EXPECT_THAT(s(blocks), HasSubstr("\\par\\par Citations\\tab   -  , Ref = bundle 3 \\par  \\par "));
    // A source without a type keeps the label, with blanks after it.
    EXPECT_THAT(s(blocks), HasSubstr("  \\par Type:\\tab    \\par Title:"));
    const QByteArray none = sourcesListing(true, true, false);
    EXPECT_THAT(s(none), Not(HasSubstr(" Citations")));

    for (FTSource* source : moc->fetch<FTSource>())
        moc->deleteObject(source);
    prompts.clear();
    EXPECT_TRUE(sourcesListing(true, false).isEmpty());
    EXPECT_EQ(messages(), QStringList({ "This database has no sources yet." }));
}

// ---- Statistics ------------------------------------------------------------------------------------------------

} // namespace

// A row as it reads, in failure messages.
inline void PrintTo(const DatabaseStatistics::Row& r, std::ostream* os)
{
    *os << '"' << r.name.toStdString() << "\" " << r.count << (r.showCount ? "" : " (no count)");
}

namespace {
// Unlike ListingReports this fixture does not call makeFamily, so a test's counts come from the
// people it makes itself. The rows are compared before they are laid out, without a writer.
class StatisticsRows : public ReportFixture {
protected:
    // showCount false marks a row that is read for its name alone; its count is then 0 in the
    // tests below.
    DatabaseStatistics::Row row(const QString& name, int count, bool showCount = true) { return { name, count, showCount }; }
    FTPerson* aged(const QString& name, const QString& gender, int born, int died, const QString& title = {})
    {
        FTPerson* p = person(name, gender);
        if (born)
            year(p, "birth", born);
        if (died)
            year(p, "death", died);
        if (!title.isEmpty())
            p->setTitle(title);
        return p;
    }
    QList<DatabaseStatistics::Row> rows(DatabaseStatistics::Order order = DatabaseStatistics::ByName)
    {
        DatabaseStatistics stats(moc.get());
        stats.countRecords();
        stats.addLifespans(order);
        return stats.rows();
    }
    // Names must match in full, spaces included. The first match wins; -1 says that no such row
    // exists, which is itself the expected result for an age band left out.
    static int indexOf(const QList<DatabaseStatistics::Row>& rows, const QString& name)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return int(i);
        return -1;
    }
};

TEST_F(StatisticsRows, CountsOnlyKindsThatHaveRecordsAndAlwaysThePictures)
{
    DatabaseStatistics stats(moc.get());
    stats.countRecords();
    const int eventTypes = moc->count("EventType");
    EXPECT_EQ(stats.rows(),
        QList<DatabaseStatistics::Row>({ row("Event types", eventTypes), row("Pictures with their original image", 0) }));
    aged("A", M(), 1800, 1870);
    // Counting again replaces the old rows: "Event types" still appears once, and with the same
    // number. The birth and the death are also counted together as two events.
    stats.countRecords();
    EXPECT_EQ(stats.rows(),
        QList<DatabaseStatistics::Row>({ row("Births", 1), row("Deaths", 1), row("Event types", eventTypes),
            row("Events", 2), row("People", 1), row("Pictures with their original image", 0) }));
}

TEST_F(StatisticsRows, LifespansAveragesBandsAndTheirLists)
{
    // The ten people are picked for the edges: ages on either side of a band, age 0, more than a
    // century, and three whose dates or gender leave them out of some count.
    aged("Al", M(), 1800, 1870);
    aged("Bo", M(), 1800, 1871);
    aged("Cy", M(), 1800, 1871);
    aged("Di", F(), 1900, 1900);           // age 0: under one year and under 20
    aged("Ed", M(), 1700, 1895);           // 195: averages and centenarians, no decade row
    aged("Fa", F(), 1800, 1892, "Queen of Scots");
    aged("Gi", F(), 1800, 1885);
    aged("Ho", M(), 1850, 0);              // living: counted, no lifespan
    aged("Iz", M(), 1900, 1890);           // died before birth: no age at all
    aged("Jo", "", 1800, 1881);            // no gender: a decade row only

    const QList<DatabaseStatistics::Row> r = rows(DatabaseStatistics::ByAgeAtDeath);
    const int males = indexOf(r, "Number of males");
    ASSERT_GE(males, 0);
    EXPECT_EQ(r[males], row("Number of males", 6));
    // Ho and Iz count among the six males but have no lifespan, so the sum of 407 is divided by 4;
    // whole-number division makes it 101.
    EXPECT_EQ(r[males + 1], row("Average lifespan of males (years)", (70 + 71 + 71 + 195) / 4));
    EXPECT_EQ(r[males + 2], row("males who died under 20", 0));
    EXPECT_EQ(r[males + 3], row("males who reached 80", 1));
    EXPECT_EQ(r[indexOf(r, "Number of females")], row("Number of females", 3));
    EXPECT_EQ(r[indexOf(r, "females who died under 20")], row("females who died under 20", 1));
    EXPECT_EQ(r[indexOf(r, "females who reached 90")], row("females who reached 90", 1));

    EXPECT_EQ(r[indexOf(r, "Earliest recorded person") + 1], row("Ed (1700 - 1895)", 0, false));
    // 8 ages at death: 0, 70, 71, 71, 195, 92, 85, 81.
    EXPECT_EQ(r[indexOf(r, "Age at death < 1 year = 12.5%")].count, 1);
    // Upper ends belong to the band: 70 falls here and 71 in the next. One person in eight is
    // 12.5%, two are 25.0%; Jo is among the eight in spite of the missing gender.
    EXPECT_EQ(r[indexOf(r, "Age at death 61 to 70 = 12.5%")].count, 1);
    EXPECT_EQ(r[indexOf(r, "Age at death 71 to 80 = 25.0%")].count, 2);
    EXPECT_EQ(r[indexOf(r, "Age at death 81 to 90 = 25.0%")].count, 2);
    EXPECT_EQ(r[indexOf(r, "Age at death 91 to 100 = 12.5%")].count, 1);
    // Ed still counts in the total of eight, so the bands shown add up to 87.5% and not to 100%.
    EXPECT_EQ(indexOf(r, "Age at death 191 to 200 = 12.5%"), -1);

    // Headings count everyone at the age or above; lists show only their own band, oldest first.
    const int centenarians = indexOf(r, "Centenarians  (1)");
    EXPECT_EQ(r[centenarians + 1], row("Ed (1700 - 1895)", 195));
    // Ed and Fa have both passed 90, hence 2, but Ed is listed with the centenarians alone. The
    // empty row after Fa is what ends the list.
    const int nonagenarians = indexOf(r, "Nonagenarians  (2)");
    ASSERT_GE(nonagenarians, 0);
    EXPECT_EQ(r[nonagenarians + 1], row("Fa (1800 - 1892)", 92));
    EXPECT_EQ(r[nonagenarians + 2].name, "");
    // Ed, Fa and Gi make 3. Jo died at 81 and is not among them: without a gender only the decade
    // row counts.
    const int octogenarians = indexOf(r, "Octogenarians  (3)");
    ASSERT_GE(octogenarians, 0);
    EXPECT_EQ(r[octogenarians + 1], row("Gi (1800 - 1885)", 85));
    EXPECT_EQ(r[octogenarians + 2].name, "");
    EXPECT_EQ(r[indexOf(r, "Kings and queens (1)") + 1], row("Fa (1800 - 1892) - Queen of Scots", 0, false));
}

TEST_F(StatisticsRows, ListsFollowTheChosenOrder)
{
    aged("Zed Adams", M(), 1800, 1881);
    aged("Amy Brown", F(), 1800, 1889);
    aged("Bea Adams", F(), 1800, 1885);
    auto list = [this](DatabaseStatistics::Order order) {
        const QList<DatabaseStatistics::Row> r = rows(order);
        QStringList out;
        // Reads from the row below the heading to the blank one that closes the list. The first
        // two words are the name; the years after it are cut off.
        for (int i = indexOf(r, "Octogenarians  (3)") + 1; i < r.size() && !r[i].name.isEmpty(); ++i)
            out << r[i].name.section(' ', 0, 1);
        return out;
    };
    EXPECT_EQ(list(DatabaseStatistics::ByAgeAtDeath), QStringList({ "Amy BROWN", "Bea ADAMS", "Zed ADAMS" }));
    EXPECT_EQ(list(DatabaseStatistics::ByName), QStringList({ "Amy BROWN", "Bea ADAMS", "Zed ADAMS" }));
    // The two Adams share a family name, and Bea precedes Zed by the given name.
    EXPECT_EQ(list(DatabaseStatistics::ByFamilyName), QStringList({ "Bea ADAMS", "Zed ADAMS", "Amy BROWN" }));
}

// Every couple is given a marriage and every person a birth and a death, known or not: only an event that
// holds something counts, whatever its kind.
TEST_F(StatisticsRows, MarriagesCountedOnlyWhenSomethingIsKnownOfThem)
{
    FTPerson* a = person("A", M());
    FTPerson* b = person("B", F());
    FTSpouseRel* empty = couple(a, person("C", F()));
    empty->setValueForKeyPath("marriage.name", "Marriage"); // as a file's bare "1 MARR" line names it
    ASSERT_TRUE(empty->marriage());
    // Every call makes another couple of the same two people and fills in one thing only, so a
    // kind of detail that is overlooked lowers the total by one. The name is emptied first, so it
    // cannot be the reason a marriage counts.
    const auto married = [&](const std::function<void(FTEvent*)>& fill) {
        FTSpouseRel* c = couple(a, b);
        c->setValueForKeyPath("marriage.name", "");
        fill(c->marriage());
    };
    married([](FTEvent* e) { e->setDate("1900"); });
    married([](FTEvent* e) { e->setPlace("York"); });
    married([](FTEvent* e) { e->setNotes("Banns read"); });
    married([](FTEvent* e) { e->setCauseOfEvent("Elopement"); });
    married([](FTEvent* e) { e->setName("Handfasting"); }); // a description of its own
    married([this](FTEvent* e) {
        FTSource* register_ = FTSource::initInMoc(moc.get());
        FTSourceRel::initInMoc(moc.get(), register_, e, "Marriage");
    });
    person("D", M())->setValueForKeyPath("birth.place", "");   // an empty birth
    year(person("E", F()), "death", 1950);
    FTEvent* trade = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, a, QStringLiteral("OCCU"));
    // A name of its own makes the occupation count; the RESI event after it has only its tag and
    // does not.
    trade->setName("Farmer");
    FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, b, QStringLiteral("RESI")); // nothing known
    ASSERT_TRUE(moc->saveMoc());

    const QList<DatabaseStatistics::Row> r = rows();
    const auto count = [&r](const char* label) {
        // A kind without records has no row at all, so a missing label is read as a count of 0;
        // this is how the births are checked.
        const int i = indexOf(r, LocalizedString(label));
        return i < 0 ? 0 : r[i].count;
    };
    EXPECT_EQ(count("StatsMarriages"), 6);
    EXPECT_EQ(count("StatsBirths"), 0);
    EXPECT_EQ(count("StatsDeaths"), 1);
    EXPECT_EQ(count("StatsOtherPersonal"), 1);
    // Six marriages, one death and one occupation make eight events.
    EXPECT_EQ(count("StatsEvents"), 8);
    // Couples count whether or not anything is known of the marriage: the six and the empty one.
    EXPECT_EQ(count("StatsSpouseRels"), 7);
}

// A line break inside a user's text comes out as an RTF line break in every writer: a bare line end is passed
// over by word processors ("endsecond line"), a blank joins what the user kept apart.
TEST_F(ListingReports, LineBreaksInsideTextsAreRtfLineBreaksInEveryWriter)
{
    FTSourceRel* census = moc->fetchFirst<FTSourceRel>([](const FTSourceRel* c) { return c->reference() == "RG11/123"; });
    ASSERT_TRUE(census);
    // A carriage return and line feed together must give one break, not two.
    census->setReference("RG11 end\r\nsecond line");
    ann->setTitle("Teacher\nof music");
    FTSource* parish = moc->fetchFirst<FTSource>([](const FTSource* s) { return s->author() == "Rev. Smith"; });
    ASSERT_TRUE(parish);
    parish->setValueForKey("author", "Rev. Smith\nVicar");
    ASSERT_TRUE(moc->saveMoc());
    FilteredPeople blocks(moc.get());
    FilteredPeople lines(moc.get());
    lines.oneLinePerPerson = true;
    QTextDocument sheet;
    // U+2028 is a line break within a paragraph, so the text stays one block and the writer has to
    // produce \line for it, not \par.
    sheet.setPlainText(QStringLiteral("RG11 end\u2028second line"));
    // Each expected text sits in what that layout prints: the narrative and the source blocks
    // carry the citation's reference, the people reports the title, the one-line sources the
    // author.
    const struct {
        const char* writer;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"narrative", narrative(ann, options(NarrativeReportOptions::Ancestors)), "RG11 end\\line second line"},
        {"blocks", filtered(blocks), "Teacher\\line of music"},
        {"one line", filtered(lines), "Teacher\\line of music"},
        {"sources", sourcesListing(true, true), "Rev. Smith\\line Vicar"},
        {"sources blocks", sourcesListing(true, false), "RG11 end\\line second line"},
        {"sheet", RtfWriter::fromDocument(sheet).toLatin1(), "RG11 end\\line second line"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(s(c.bytes), HasSubstr(c.expected)) << c.writer;
        EXPECT_THAT(s(c.bytes), Not(HasSubstr("end\n"))) << c.writer;
        EXPECT_THAT(s(c.bytes), Not(HasSubstr("end second"))) << c.writer;
    }
}

// ---- Pictures ------------------------------------------------------------------------------------------------

TEST_F(ListingReports, PicturesGroupByOwnerOrByFileAndLeaveSourcesOut)
{
    addPictures();
    const QByteArray byOwner = pictures(PicturesListing::ByOwner);
    EXPECT_EQ(byOwner.count("\\par \\b "), 2) << "one heading each for Ann and Hal";
    EXPECT_THAT(s(byOwner), Not(HasSubstr("Census")));
    EXPECT_THAT(s(byOwner), HasSubstr("Title: Wedding day\\par    York Minster\\par    June\\par "));

    const QByteArray byFile = pictures(PicturesListing::ByFileName);
    // The shared file is described once, then both owners.
    // The last owner's line lets the page break after it.
    EXPECT_THAT(s(byFile),
        HasSubstr("\\par \\par       Ann ROOT (1951 - 2020)\\par \\pard\\plain \\s0       Hal HART (1949 - 2001)\\par "));

    // By title, still grouped by file: Ann's "Map of York" before Hal's "Wedding day".
    const QByteArray byTitle = pictures(PicturesListing::ByTitle);
    // The shared file has two titles; the first of them in order describes it, and both owners
    // follow. So Hal's own title is nowhere in the file.
    EXPECT_LT(byTitle.indexOf("      Ann ROOT"), byTitle.indexOf("      Hal HART"));
    EXPECT_THAT(s(byTitle), Not(HasSubstr("Wedding day")));
    const QByteArray none = pictures(7);
    EXPECT_THAT(s(none), Not(HasSubstr("Ann Root")));
    EXPECT_TRUE(wellFormed(none));
}

// A picture whose file is missing shows the path it came from; pictures are one entry only when they name the same
// file, and a picture that names none stands alone under its own title.
TEST_F(ListingReports, PicturesByFileGroupMissingFilesByTheirOriginalPath)
{
    const auto missing = [this](FTPerson* owner, const QString& path, const QString& title) {
        FTPicture* p = FTPicture::initInMoc(moc.get(), path, owner);
        // A path that cannot be read leaves the picture without a file name of its own; if this
        // changed, the cases below would test ordinary files.
        ASSERT_TRUE(p->filename().isEmpty());
        p->setName(title);
    };
    missing(ann, "/gone/wedding.jpg", "Wedding A");
    missing(hal, "/gone/wedding.jpg", "Wedding H");
    missing(kim, "/gone/school.jpg", "School");
    // Two empty paths are equal as text and still must not be joined, or Ivy and Jon would share
    // one entry.
    missing(ivy, "", "Untitled one");
    missing(jon, "", "Untitled two");
    ASSERT_TRUE(moc->saveMoc());
    const std::string byFile = s(pictures(PicturesListing::ByFileName));
    for (const char* title : {"Wedding A", "School", "Untitled one", "Untitled two"})
        EXPECT_THAT(byFile, HasSubstr(std::string("Title: ") + title)) << title;
    EXPECT_THAT(byFile, Not(HasSubstr("Title: Wedding H"))) << "the shared file is described once";
    // Each description is followed by its own owners only.
    const auto ownersAfter = [&byFile](const std::string& title) {
        // The entry runs from its title to the next "Title: " or, for the last one, to the end of
        // the file. Searching from at + 1 steps over the title just found. The title must be in
        // the file, since substr throws when given npos.
        const size_t at = byFile.find("Title: " + title);
        const size_t next = byFile.find("Title: ", at + 1);
        const std::string entry = byFile.substr(at, next == std::string::npos ? std::string::npos : next - at);
        QStringList owners;
        for (const char* name : {"Ann ROOT", "Hal HART", "Kim HART", "Ivy HART", "Jon HART"})
            if (entry.find(std::string("      ") + name) != std::string::npos)
                owners << name;
        return owners;
    };
    EXPECT_EQ(ownersAfter("Wedding A"), QStringList({"Ann ROOT", "Hal HART"}));
    EXPECT_EQ(ownersAfter("School"), QStringList({"Kim HART"}));
    EXPECT_EQ(ownersAfter("Untitled one"), QStringList({"Ivy HART"}));
    EXPECT_EQ(ownersAfter("Untitled two"), QStringList({"Jon HART"}));
}

// ---- People without ancestors ------------------------------------------------------------------------------------

TEST_F(ListingReports, PeopleWithoutAnyParentLinkAreTheTops)
{
    FTPerson* fostered = person("Fay Foster", F());
    // A foster parent is a parent link as well, so Fay must be missing from the list below. Hal,
    // who now has one child more, stays in: links to children do not matter.
    link(hal, fostered, FTPcRel::kFoster);
    PeopleWithoutAncestorsListing listing(moc.get());
    // Kim has a step mother, Jon adoptive parents: any link keeps a person out.
    EXPECT_EQ(lowerCaseNames(listing.people()),
        QStringList({ "gil moss", "hal hart", "mae dunn", "ned lane", "old root" }));
    // The listing prints the people it is given and not everyone in people(), so Hal's line is
    // followed by the end of the file.
    const QByteArray shortForm = withoutAncestors({ hal }, false);
    EXPECT_THAT(s(shortForm), HasSubstr("   Hal HART (1949 - 2001) \\par \n}"));
}
}
