// GEDCOM 7 files and the kinds of links a file states otherwise: each file is imported, exported and imported again,
// and the import log says why of every line it did not take, and which kind of a link it kept.

#include "gedcom/GedRec.h"
#include "gedcom/TagTable.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "MovedTreeFixture.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace MovedTreeSupport;

namespace {

// Every parent-child link as "parent > child: type", sorted.
QStringList parentChildLinks(FTMoc& db)
{
    QStringList out;
    for (const FTPcRel* l : db.fetch<FTPcRel>())
        out << QStringLiteral("%1 > %2: %3").arg(l->parent()->name(), l->child()->name(), l->stringPcRelType());
    out.sort();
    return out;
}

// The log's messages that a link is stated otherwise.
QStringList contradictions(const QString& log)
{
    QStringList out;
    for (const QString& line : log.split(u'\n'))
        if (line.contains(QLatin1String(" otherwise: ")))
            out << line;
    return out;
}

// The reason the log gives a line: "PATH, reason, action[, why]" of "line N. ...".
QString reasonOfLine(const QString& log, int number)
{
    return QRegularExpression(
        QStringLiteral("^line %1\\. ([A-Z_.]+, [^\n]*)$").arg(number), QRegularExpression::MultilineOption)
        .match(log)
        .captured(1);
}

// What GEDCOM 7 defines and GEDCOM 5.5 does not, as paths of the lines (the tags from the record's down): tags only
// GEDCOM 7 has, and GEDCOM 5.5's tags in places only GEDCOM 7 gives them.
bool onlyGedcom7Path(const QString& path)
{
    static const QStringList newTags = { "CREA", "CROP", "EXID", "HEIGHT", "INIL", "LEFT", "MIME", "NO", "PHRASE",
        "SCHMA", "SDATE", "SNOTE", "TAG", "TOP", "TRAN", "UID", "WIDTH" };
    const QStringList tags = path.split(u'.');
    for (const QString& tag : tags)
        if (newTags.contains(tag))
            return true;
    const QString last = tags.last();
    const QString owner = tags.size() > 1 ? tags[tags.size() - 2] : QString();
    const QString dated = tags.size() > 2 ? tags[tags.size() - 3] : QString();
    return (last == "TIME" && owner == "DATE" && dated != "HEAD" && dated != "CHAN")
        || (last == "LANG" && (owner == "NOTE" || owner == "TEXT" || owner == "PLAC"))
        || (last == "ASSO" && tags.size() > 2) || (last == "ASSO" && owner == "FAM")
        || (last == "ROLE" && owner == "ASSO") || (last == "MEDI" && owner == "FORM")
        || (last == "FACT" && path == "FAM.FACT") || path == "OBJE.RESN";
}

// The log's lines that call a line GEDCOM 7 defines (and GEDCOM 5.5 does not) a tag this program does not recognise.
QStringList gedcom7LinesNotRecognised(const QString& log)
{
    static const QRegularExpression reasonLine(
        QStringLiteral("^line \\d+\\. ([A-Za-z_.]+), tag not recognised by Kinloom,.*$"),
        QRegularExpression::MultilineOption);
    QStringList out;
    for (auto m = reasonLine.globalMatch(log); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        if (onlyGedcom7Path(found.captured(1)))
            out << found.captured(0);
    }
    return out;
}

} // namespace

// Every line of a GEDCOM 7 file the import does not take says GEDCOM 5.5 does not define it, wherever it stands and
// whichever part of the import left it: a date's time of day and phrase, a partner's and a child's phrase, a shared
// note under a family link. A line GEDCOM 5.5 defines there (the header's time of day) is still one the program does
// not keep, and one GEDCOM 5.5.1 defines there too (a picture file's medium under its form) is read and not kept.
TEST_F(MovedTree, EveryGedcom7LineSaysGedcom55DoesNotDefineIt)
{
    const QByteArray sample
        = TestSupport::readFile(QStringLiteral(KINLOOM_SOURCE_DIR "/tests/gedcom/gedcom7-structures.ged"));
    ASSERT_FALSE(sample.isEmpty());
    const Case cases[] = {
        { "a file of every structure GEDCOM 7 adds", sample,
            [](Imported& first, const QString&, Imported& second) {
                ASSERT_TRUE(first.db) << first.failure.toStdString();
                EXPECT_EQ(gedcom7LinesNotRecognised(first.log), QStringList()) << first.log.toStdString();
                EXPECT_EQ(gedcom7LinesNotRecognised(second.log), QStringList()) << second.log.toStdString();
                EXPECT_FALSE(first.log.contains("not read by any part of the import")) << first.log.toStdString();
                const QString notDefined = QStringLiteral(", tag not defined in Gedcom V5.5, ");
                for (const auto& [number, path] : {
                         std::pair { 156, "INDI.BIRT.DATE.TIME" },
                         std::pair { 157, "INDI.BIRT.DATE.PHRASE" },
                         std::pair { 235, "INDI.FAMS.SNOTE" },
                         std::pair { 309, "FAM.HUSB.PHRASE" },
                         std::pair { 311, "FAM.WIFE.PHRASE" },
                         std::pair { 313, "FAM.CHIL.PHRASE" },
                     })
                    EXPECT_TRUE(reasonOfLine(first.log, number).startsWith(QLatin1String(path) + notDefined))
                        << number << " " << reasonOfLine(first.log, number).toStdString();
                EXPECT_TRUE(
                    reasonOfLine(first.log, 121).startsWith("OBJE.FILE.FORM.MEDI, read by Kinloom and not kept, "))
                    << reasonOfLine(first.log, 121).toStdString();
                // GEDCOM 5.5 gives the header's date a time of day.
                EXPECT_TRUE(reasonOfLine(first.log, 22).startsWith("HEAD.DATE.TIME, tag not recognised by Kinloom, "))
                    << reasonOfLine(first.log, 22).toStdString();
            } },
        { "another program's line under a text's form",
            withHeader("0 @S1@ SOUR\n1 TITL Register\n1 TEXT Folio text\n2 MIME text/plain\n3 _KLX another program's\n"
                       "0 @I1@ INDI\n1 NAME Ada /Form/\n1 SOUR @S1@\n",
                "1 GEDC\n2 VERS 7.0\n"),
            [](Imported& first, const QString&, Imported&) {
                EXPECT_FALSE(first.log.contains("not read by any part of the import")) << first.log.toStdString();
                EXPECT_EQ(reasonOfLine(first.log, 9),
                    "SOUR.TEXT.MIME._KLX, custom tag not recognised by Kinloom, record "
                    "ignored, a text's form keeps its value only")
                    << first.log.toStdString();
            } },
    };
    runCases(cases);
}

// No file of the tests, nor our own export of it read back, has the log call a line GEDCOM 7 defines one the program
// does not recognise.
TEST_F(MovedTree, NoGedcom7LineOfAnyTestFileIsCalledNotRecognised)
{
    const QStringList files = testFiles();
    ASSERT_GT(files.size(), 20);
    int read = 0;
    for (const QString& file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        Imported imported = import(write(TestSupport::readFile(file)));
        if (!imported.db)
            continue;
        ++read;
        EXPECT_EQ(gedcom7LinesNotRecognised(imported.log), QStringList());
        QString exported;
        const Imported again = import(exportAll(imported.db.get(), &exported));
        ASSERT_TRUE(again.db);
        EXPECT_EQ(gedcom7LinesNotRecognised(again.log), QStringList());
    }
    EXPECT_GT(read, 10);
}

// A challenged pedigree is weighed as the other lines of its link: where every line that states the kind agrees, the
// log names no contradiction, the status weighing nothing; where another family lists the child with no kind, the
// listing states it more strongly and is kept, and the log says so. A family's own pedigree of a child it lists says
// what kind of child it lists, and is never weighed against its own listing.
TEST_F(MovedTree, AChallengedPedigreeIsWeighedAsTheGuideSays)
{
    const QByteArray people = "0 @I1@ INDI\n1 NAME Tom /Kin/\n1 SEX M\n0 @I2@ INDI\n1 NAME Mary /Kin/\n1 SEX F\n"
                              "0 @I5@ INDI\n1 NAME Sue /Step/\n1 SEX F\n";
    const Case cases[] = {
        { "every line stating the kind says Foster, the other family's pedigree challenged: no contradiction",
            people
                + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI foster\n2 STAT challenged\n"
                  "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _FREL Foster\n2 _MREL Foster\n"
                  "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n",
            [](Imported& first, const QString&, Imported& second) {
                const QStringList links
                    = { "Mary Kin > Ann Kin: Foster", "Sue Step > Ann Kin: Foster", "Tom Kin > Ann Kin: Foster" };
                EXPECT_EQ(parentChildLinks(*first.db), links);
                EXPECT_EQ(parentChildLinks(*second.db), links);
                EXPECT_EQ(contradictions(first.log), QStringList()) << first.log.toStdString();
                EXPECT_EQ(contradictions(second.log), QStringList()) << second.log.toStdString();
                EXPECT_EQ(reasonOfLine(first.log, 19),
                    "INDI.FAMC.STAT, read by Kinloom and not kept, record ignored, a "
                    "link's status only weighs lines that state its kind otherwise")
                    << first.log.toStdString();
            } },
        { "a challenged pedigree of one family against another family's listing with no kind: the listing is kept",
            people
                + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI foster\n2 STAT challenged\n1 FAMC @F2@\n"
                  "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                  "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n",
            [](Imported& first, const QString&, Imported& second) {
                // (The pedigree gives the mother, whose only family it speaks of, a foster child.)
                const QStringList links
                    = { "Mary Kin > Ann Kin: Foster", "Sue Step > Ann Kin: Natural", "Tom Kin > Ann Kin: Natural" };
                EXPECT_EQ(parentChildLinks(*first.db), links);
                EXPECT_EQ(parentChildLinks(*second.db), links);
                EXPECT_EQ(contradictions(first.log),
                    QStringList(
                        { "line 17. The file states the link from Tom Kin to the child Ann Kin otherwise: the "
                          "family record at line 24 lists the child on line 27 with no kind (Natural); line 17 "
                          "says Foster (STAT challenged). One link is kept for a parent and child: Natural, as the "
                          "family record at line 24 states it more strongly." }))
                    << first.log.toStdString();
                // The pedigree and its status lost for the father's link, and are listed with what was kept; the
                // pedigree gave the mother's link its kind.
                for (const int line : { 17, 18 })
                    EXPECT_TRUE(reasonOfLine(first.log, line)
                                    .contains("another line of the file states otherwise, and is kept, no action, the "
                                              "link from Tom Kin to the "
                                              "child Ann Kin is kept Natural, as the family record at line 24 states "
                                              "it more strongly"))
                        << line << " " << reasonOfLine(first.log, line).toStdString();
                EXPECT_EQ(contradictions(second.log), QStringList()) << second.log.toStdString();
            } },
        { "the same pedigree proven: it states the kind more strongly than the other family's listing",
            people
                + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI foster\n2 STAT proven\n1 FAMC @F2@\n"
                  "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                  "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n",
            [](Imported& first, const QString&, Imported& second) {
                const QStringList links
                    = { "Mary Kin > Ann Kin: Foster", "Sue Step > Ann Kin: Natural", "Tom Kin > Ann Kin: Foster" };
                EXPECT_EQ(parentChildLinks(*first.db), links);
                EXPECT_EQ(parentChildLinks(*second.db), links);
                EXPECT_EQ(contradictions(first.log).size(), 1) << first.log.toStdString();
                EXPECT_TRUE(contradictions(first.log).value(0).endsWith(
                    "line 17 says Foster (STAT proven). One link is kept for a parent and child: Foster, as line 17 "
                    "states it more strongly."))
                    << first.log.toStdString();
            } },
        { "two families list the child with no kind, and the pedigree of one of them says nothing more",
            people
                + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n2 STAT challenged\n1 FAMC @F2@\n"
                  "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                  "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n",
            [](Imported& first, const QString&, Imported& second) {
                // (Listed by the father's other family with no kind, the child is its wife's stepchild.)
                const QStringList links
                    = { "Mary Kin > Ann Kin: Natural", "Sue Step > Ann Kin: Step", "Tom Kin > Ann Kin: Natural" };
                EXPECT_EQ(parentChildLinks(*first.db), links);
                EXPECT_EQ(parentChildLinks(*second.db), links);
                EXPECT_EQ(contradictions(first.log), QStringList()) << first.log.toStdString();
            } },
    };
    runCases(cases, true);
}

// A table that reads a line another table gave a reason already leaves that reason as it is, whether its own entry
// or its fall-through would give another.
TEST(TagTable, NeverReplacesTheReasonAnotherTableGaveALine)
{
    GedRec record(nullptr, QStringLiteral("I1"), QStringLiteral("INDI"), QString());
    auto* restriction = new GedRec(&record, QString(), QStringLiteral("RESN"), QStringLiteral("locked"));
    auto* own = new GedRec(&record, QString(), QStringLiteral("FOO"), QString());
    struct Nothing { };
    using Lines = TagTable<Nothing>;
    static const Lines first({
        Lines::on("RESN").leave(GedRec::ReasonTagNotRecognised, "a person's restriction is not kept"),
        Lines::on("FOO").leave(GedRec::ReasonStatedTwice, "said before"),
    });
    static const Lines second({
        Lines::on("RESN").leave(GedRec::ReasonReadNotKept, "another reason"),
    });
    Nothing nothing;
    first.readLinesUnder(nothing, &record);
    second.readLinesUnder(nothing, &record);
    EXPECT_EQ(restriction->errorReason(), GedRec::ReasonTagNotRecognised);
    EXPECT_EQ(restriction->errorString(), "a person's restriction is not kept");
    // (No entry of the second table names it: its fall-through would give a tag GEDCOM 5.5 does not define.)
    EXPECT_EQ(own->errorReason(), GedRec::ReasonStatedTwice);
    EXPECT_EQ(own->errorString(), "said before");
}
