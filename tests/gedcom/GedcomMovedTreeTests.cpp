// Small files as other genealogy programs write them: each is imported, exported and imported again, and what the
// user would look at (the database, the exported text, the import log) is checked at every step.

#include "WholeDatabaseExport.h"

#include "gedcom/ExportToGedcom.h"
#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "gedcom/ImportGedcomThread.h"
#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/PlaceParts.h"

#include "ImportFixture.h"
#include "MovedTreeFixture.h"
#include "QtPrinters.h"
#include "RoundTripRows.h"
#include "TestSupport.h"
#include "NamesOf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

using namespace MovedTreeSupport;

namespace {

// Lets the expected lists be typed with ordinary blanks: the no-break space that the import puts
// inside a family name of several words is turned into a blank in a copy, so the stored name stays
// as it is. The list is sorted because the order of a fetch is not what is checked. People of
// equal names keep an entry each, so a comparison also settles how many people there are.
QStringList names(FTMoc& db)
{
    QStringList out;
    for (const FTPerson* p : db.fetch<FTPerson>())
        out << QString(p->name()).replace(QChar(0x00A0), u' ');
    out.sort();
    return out;
}

// The name, family name and given names of everyone, character for character, by number.
QStringList nameFields(FTMoc& db)
{
    // Unlike names(), this keeps no-break spaces and puts the person's number in front, so a name
    // that moved from one person to another, or lost a special blank on the way, shows as a
    // difference. The sort is one of text, with 10 before 2, which is enough because these lists
    // are compared with each other.
    QStringList out;
    // The number is filled in first, then the three names by one call of arg. That call fills its
    // three places in a single pass, so a percent sign followed by a digit inside a name is not
    // taken for another place to fill.
    for (const FTPerson* p : db.fetch<FTPerson>())
        out << QStringLiteral("%1 '%2' '%3' '%4'").arg(p->numericId()).arg(p->name(), p->familyName(), p->givenNames());
    out.sort();
    return out;
}

// Every parent-child link as "parent > child: type notes", sorted.
QStringList parentChildLinks(FTMoc& db)
{
    // Links are told by the names of their two ends, not by database keys, so the lists of two
    // databases can be compared directly. A link without notes still ends in the blank before
    // them, which is why expected entries read "Adopted " with a blank at the end. Two people of
    // one name could not be told apart here, so the cases give each person a name of their own.
    QStringList out;
    for (const FTPcRel* l : db.fetch<FTPcRel>())
        out << QStringLiteral("%1 > %2: %3 %4").arg(l->parent()->name(), l->child()->name(), l->stringPcRelType(), l->notes());
    out.sort();
    return out;
}

// The couple the person of that name is a partner in.
FTSpouseRel* coupleWith(FTMoc& db, const QString& name)
{
    // Returns the first couple found, so it suits a person who is in one couple. A case with a
    // person in two couples has to compare links or names instead, since the order of the fetch
    // would decide which couple is checked.
    for (FTSpouseRel* c : db.fetch<FTSpouseRel>())
        for (const FTPerson* p : c->partners())
            if (p->name() == name)
                return c;
    // A null result means that no couple has a partner of that name. The checks test the pointer
    // with ASSERT_TRUE before they use it, which turns a lost couple into a failed check and not
    // into a crash.
    return nullptr;
}

// The lines of the exported file's level-0 record that begins with `head` ("0 @F1@ FAM").
QStringList recordLines(const QString& text, const QString& head)
{
    // Entry 0 of the result is the record's own level-0 line, so entry 1 is the first line under
    // it; several checks count on that. The text is split at CR LF, the line end the export
    // writes, so a text with bare line feeds would come back as one single piece. No such record
    // gives an empty list.
    QStringList out;
    bool inside = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // A level-0 line is the only kind that changes the state, so the lines under it inherit
        // the answer until the next record starts. The head includes the closing "@" of the
        // identifier: "0 @F1@ FAM" does not match the record "0 @F10@ FAM".
        if (line.startsWith(u'0'))
            inside = line.startsWith(head);
        if (inside)
            out << line;
    }
    return out;
}

} // namespace

// A check gets the first import, the exported text and the import of that text. Whatever is
// asserted in a loop over &first and &second must hold before and after the round trip; what is
// asserted on the exported text is what another program would read. The log checks mostly look at
// the first import, because the export is already in this program's own form and has little left
// to report.
TEST_F(MovedTree, EveryNamePersonDeathAndCharacterSurvives)
{
    // The note is 100 characters of "word ", then "end" and a tab, then 200 times "x": 304 in all.
    // That is more than the 255 characters GEDCOM 5.5.1 allows on a line, so the export has to
    // split it. The tab at index 103 is the last white space before a long run without any, which
    // makes it the tempting place to split and to lose a character.
    const QString longWords = QString("word ").repeated(20);
    const QString tabbed = longWords + "end\t" + QString("x").repeated(200);
    // The cases are independent files. Those that begin at a level-0 record other than HEAD are
    // bare records; those that need a header of their own bring the whole file, from HEAD to TRLR.
    // The line numbers quoted from the logs further down count three header lines before the first
    // bare record.
    const Case cases[] = {
        {"names: surname only, a suffix, pieces under an empty NAME, a backslash",
         "0 @I1@ INDI\n1 NAME /Elphinstone/\n1 SEX M\n"
         "0 @I2@ INDI\n1 NAME John /Johnson/ Jr.\n1 SEX M\n"
         "0 @I3@ INDI\n1 NAME\n2 GIVN Mary Ann\n2 SURN Carter\n1 SEX F\n"
         "0 @I4@ INDI\n1 NAME Ruth /Grisham\\grissom/\n1 SEX F\n",
         [](Imported& first, const QString& exported, Imported& second) {
             // The same assertions run on both databases. An ASSERT macro returns from the lambda
             // it stands in and not from the test, so a failure here skips the rest of this check
             // and leaves the remaining cases to run.
             for (Imported* db : {&first, &second}) {
                 FTPerson* only = personNamed(*db->db, "Elphinstone");
                 ASSERT_TRUE(only);
                 EXPECT_EQ(only->familyName(), "Elphinstone");
                 // The slashes of a NAME line mark the family name. "/Elphinstone/" has nothing
                 // before them, so the given names must be empty, and the family name must not be
                 // used a second time to fill them.
                 EXPECT_EQ(only->givenNames(), "");
                 FTPerson* junior = personNamed(*db->db, "John Johnson Jr.");
                 ASSERT_TRUE(junior);
                 // Three parts are kept apart: "John" before the slashes, "Johnson" between them
                 // and "Jr." after them. The full name shows all three, but the suffix must get
                 // into neither the family name nor the given names.
                 EXPECT_EQ(junior->familyName(), "Johnson");
                 EXPECT_EQ(junior->givenNames(), "John");
                 // The NAME line is empty here and the name stands in the GIVN and SURN lines
                 // under it. The import builds "Mary Ann Carter" from them, and the export then
                 // writes an ordinary NAME line with the family name marked, which is what the
                 // second import reads.
                 FTPerson* pieces = personNamed(*db->db, "Mary Ann Carter");
                 ASSERT_TRUE(pieces);
                 EXPECT_EQ(pieces->familyName(), "Carter");
                 // The doubled backslash is C++ spelling for one character. GEDCOM gives it no
                 // special meaning, so the family name is "Grisham\grissom" and must come back
                 // without being taken for a mark or an escape.
                 EXPECT_TRUE(personNamed(*db->db, "Ruth Grisham\\grissom"));
             }
             // The CR LF belongs to the searched text: it proves that the line ends there, so
             // nothing was added after the closing slash or the suffix.
             EXPECT_TRUE(exported.contains("1 NAME /Elphinstone/\r\n"));
             EXPECT_TRUE(exported.contains("1 NAME John /Johnson/ Jr.\r\n"));
             EXPECT_TRUE(exported.contains("1 NAME Mary Ann /Carter/\r\n"));
             EXPECT_TRUE(exported.contains("1 NAME Ruth /Grisham\\grissom/\r\n"));
         }},
        {"a made-up partner is not exported, and is made again",
         "0 @I1@ INDI\n1 NAME Peter /Louwaert/\n1 SEX M\n0 @I2@ INDI\n1 NAME Ann /Louwaert/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n",
         [](Imported& first, const QString& exported, Imported& second) {
             // The family names a husband and a child but no wife, so the import adds a partner
             // named after the husband. The export has to leave her out: the second import then
             // meets the same one-partner family and makes her again. Were she written as a
             // person, other programs would show somebody whom the file never named.
             const QStringList expected = {"Ann Louwaert", "Peter Louwaert", "Wife of Peter Louwaert"};
             EXPECT_EQ(names(*first.db), expected);
             EXPECT_EQ(names(*second.db), expected);
             EXPECT_FALSE(exported.contains("Wife of"));
             // Takes just the partner lines of the family record. A leftover "1 WIFE" line
             // pointing at the person who was left out would be a dangling link, and would show
             // here as a second entry.
             EXPECT_EQ(recordLines(exported, "0 @F1@ FAM").filter(QRegularExpression("^1 (HUSB|WIFE)")),
                       QStringList{"1 HUSB @I1@"});
             // The child keeps both parents.
             EXPECT_EQ(personNamed(*second.db, "Ann Louwaert")->parents().size(), 2);
         }},
        {"a bare death line: deceased, both ways",
         "0 @I1@ INDI\n1 NAME Tom /Hardy/\n1 SEX M\n1 BIRT\n2 DATE 1950\n1 DEAT\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* tom = personNamed(*db->db, "Tom Hardy");
                 // Both pointers are tested in one assertion, as the next line reads the death.
                 // The file says that a death took place and nothing more; the event holds "Y" as
                 // its date to record that, and the export turns it back into "1 DEAT Y".
                 ASSERT_TRUE(tom && tom->death());
                 EXPECT_EQ(tom->death()->date(), "Y");
             }
             EXPECT_TRUE(exported.contains("1 DEAT Y\r\n"));
         }},
        {"code page 437",
         withHeader("0 @I1@ INDI\n1 NAME John /Fr\x82mont/\n2 NOTE \x81" "ber\n1 SEX M\n", "1 CHAR IBMPC\n"),
         [](Imported& first, const QString& exported, Imported& second) {
             // In code page 437 the byte 0x82 is "é" and 0x81 is "ü". The literal for the note is
             // closed after \x81 and opened again because "b" and "e" are hexadecimal digits,
             // which the compiler would otherwise read as part of the escape. The exported text
             // must hold the decoded letters, no longer the single bytes.
             EXPECT_TRUE(personNamed(*first.db, QString::fromUtf8("John Frémont")));
             EXPECT_TRUE(personNamed(*second.db, QString::fromUtf8("John Frémont")));
             EXPECT_TRUE(exported.contains(QString::fromUtf8("1 NAME John /Frémont/")));
         }},
        {"UTF-8 without byte-order mark or CHAR line",
         "0 HEAD\n1 SOUR OTHERPROGRAM\n0 @I1@ INDI\n1 NAME C\xC3\xA9line /M\xC3\xBCller/\n1 SEX F\n0 TRLR\n",
         [](Imported& first, const QString& exported, Imported& second) {
             // Without a byte-order mark and without a CHAR line the bytes themselves have to tell
             // the encoding: C3 A9 and C3 BC are the two-byte UTF-8 forms of "é" and "ü". A reader
             // that took them for a single-byte set would give two wrong letters for each. The log
             // has to state which encoding was chosen.
             EXPECT_TRUE(personNamed(*first.db, QString::fromUtf8("Céline Müller")));
             EXPECT_TRUE(first.log.contains("read as UTF-8")) << first.log.toStdString();
             EXPECT_TRUE(exported.contains(QString::fromUtf8("1 NAME Céline /Müller/")));
             EXPECT_TRUE(personNamed(*second.db, QString::fromUtf8("Céline Müller")));
         }},
        {"two husbands: a couple of the two men, nobody invented",
         "0 @I1@ INDI\n1 NAME Adam /One/\n1 SEX M\n0 @I2@ INDI\n1 NAME Bob /Two/\n1 SEX M\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 MARR\n2 DATE 2015\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 // Two people before, two people after: a second HUSB line fills the place of the
                 // other partner, so no wife is made up. The couple must have both men as partners
                 // and carry the marriage of 2015, in both databases.
                 EXPECT_EQ(names(*db->db), QStringList({"Adam One", "Bob Two"}));
                 const QList<FTSpouseRel*> couples = db->db->fetch<FTSpouseRel>();
                 ASSERT_EQ(couples.size(), 1);
                 EXPECT_EQ(couples.first()->partners().size(), 2);
                 ASSERT_TRUE(couples.first()->marriage());
                 EXPECT_EQ(couples.first()->marriage()->year(), 2015);
             }
         }},
        {"the blank before a CONC in a page, an inline source and an event description",
         "0 @S1@ SOUR\n1 TITL Census\n"
         "0 @I1@ INDI\n1 NAME Ida /Page/\n1 SEX F\n"
         "1 SOUR @S1@\n2 PAGE Roll: \n3 CONC M432_394\n"
         "1 SOUR a link to a \n2 CONC separate page\n"
         "1 RESI Dwelling 12, \n2 CONC farmer's wife\n2 CONT and mother\n2 DATE 1850\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 // A CONC line is joined to the text before it with nothing in between, so the
                 // blank at the end of the earlier line is the only one there is. "Roll: " and
                 // "M432_394" give "Roll: M432_394"; with trailing blanks trimmed too early it
                 // would read "Roll:M432_394".
                 QStringList references, titles;
                 for (const FTSourceRel* r : db->db->fetch<FTSourceRel>())
                     references << r->reference();
                 for (const FTSource* s : db->db->fetch<FTSource>())
                     titles << s->title();
                 EXPECT_TRUE(references.contains("Roll: M432_394")) << references.join('|').toStdString();
                 // This SOUR line holds text and not a pointer, so the import makes a source whose
                 // title is that text. The title is searched for in the list because the database
                 // also holds the Census source.
                 EXPECT_TRUE(titles.contains("a link to a separate page")) << titles.join('|').toStdString();
                 FTPerson* ida = personNamed(*db->db, "Ida Page");
                 ASSERT_TRUE(ida);
                 ASSERT_EQ(ida->otherEvents().size(), 1);
                 // The description comes from three lines: the CONC line is joined directly, after
                 // the blank that ends "Dwelling 12, ", and the CONT line starts a new line of
                 // text. Exactly one event is expected, so the continuation lines were not
                 // mistaken for events of their own.
                 EXPECT_EQ(ida->otherEvents().first()->name(), "Dwelling 12, farmer's wife\nand mother");
             }
         }},
        {"a second REFN and a second TYPE are kept and logged",
         "0 @I1@ INDI\n1 NAME Rex /Ref/\n1 SEX M\n1 REFN A-1\n1 REFN B-2\n1 EVEN\n2 TYPE Sailor\n2 TYPE Captain\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* rex = personNamed(*db->db, "Rex Ref");
                 ASSERT_TRUE(rex);
                 // One field has to take two values: the reference numbers are joined with a comma
                 // and the two event types with a semicolon, in the order of the file. The joined
                 // texts must also survive the round trip, where they come back as one value.
                 EXPECT_EQ(rex->userId(), "A-1, B-2");
                 ASSERT_EQ(rex->otherEvents().size(), 1);
                 EXPECT_EQ(rex->otherEvents().first()->name(), "Sailor; Captain");
             }
             // Joining two values changes what the file said, so the log has to mention both. Only
             // the first import is asked, since the joined form is already in the exported file.
             EXPECT_TRUE(first.log.contains("a further reference number")) << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("a second TYPE"));
         }},
        {"a chosen picture becomes the first one, not a comment",
         "0 @M1@ OBJE\n1 FORM jpg\n1 FILE one.jpg\n0 @M2@ OBJE\n1 FORM jpg\n1 FILE two.jpg\n"
         "0 @I1@ INDI\n1 NAME Pia /Photo/\n1 SEX F\n1 OBJE @M1@\n1 OBJE @M2@\n1 _PHOTO @M2@\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* pia = personNamed(*db->db, "Pia Photo");
                 ASSERT_TRUE(pia);
                 // The _PHOTO line is a custom tag that points to the second picture linked. It
                 // must not end up as text in the person's comments.
                 EXPECT_EQ(pia->comments(), "");
                 ASSERT_TRUE(pia->defaultPicture());
                 EXPECT_EQ(pia->defaultPicture()->originalFilename(), "two.jpg");
                 // M2 is linked after M1, yet has to be number 1: the choice is expressed by the
                 // order of the pictures, which also carries it through the export to the second
                 // import.
                 EXPECT_EQ(pia->defaultPicture()->seqNo(), 1);
             }
         }},
        {"a second family record of one couple adds its marriage and notes",
         "0 @I1@ INDI\n1 NAME Carl /Twice/\n1 SEX M\n0 @I2@ INDI\n1 NAME Cora /Twice/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 REFN FR-1\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1890\n2 PLAC York\n1 NOTE Married in the chapel\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 const QList<FTSpouseRel*> couples = db->db->fetch<FTSpouseRel>();
                 // Both family records name the same two people, so one couple results and not
                 // two. The first record gives it the reference number FR-1, the second its
                 // marriage with date, place and note. The note stands under the family and not
                 // under MARR, and is kept with the marriage.
                 ASSERT_EQ(couples.size(), 1);
                 FTEvent* marriage = couples.first()->marriage();
                 ASSERT_TRUE(marriage);
                 EXPECT_EQ(marriage->year(), 1890);
                 EXPECT_EQ(marriage->place(), "York");
                 EXPECT_EQ(marriage->notes(), "Married in the chapel");
                 EXPECT_EQ(couples.first()->userId(), "FR-1");
             }
             // The second record could be misread as a family in which a partner is lacking, so
             // the log must not speak of a single parent, but of a couple already joined by an
             // earlier record.
             EXPECT_FALSE(first.log.contains("single parent"));
             EXPECT_TRUE(first.log.contains("names a couple that an earlier family record joined"));
         }},
        {"export: a tab at a split, partners of unknown sex, a dangling family link",
         "0 @I1@ INDI\n1 NAME Una /First/\n1 SEX U\n1 NOTE " + tabbed.toUtf8() + "\n1 FAMS @F9@\n"
         "0 @I2@ INDI\n1 NAME Uri /Second/\n1 SEX U\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1990\n",
         [tabbed](Imported& first, const QString& exported, Imported& second) {
             // Compared character by character with all 304 characters, tab included. The second
             // comparison is the one that tells whether the split and joined text is whole again.
             EXPECT_EQ(personNamed(*first.db, "Una First")->notes(), tabbed);
             EXPECT_EQ(personNamed(*second.db, "Una First")->notes(), tabbed);
             const QStringList family = recordLines(exported, "0 @F1@ FAM");
             // Guards the two index accesses below: entry 0 is the record line itself, entries 1
             // and 2 are the partners. With both of sex U nothing in the people decides who is
             // HUSB and who is WIFE, so the places the file gave them have to be kept.
             ASSERT_GE(family.size(), 3);
             EXPECT_EQ(family[1], "1 HUSB @I1@");
             EXPECT_EQ(family[2], "1 WIFE @I2@");
             // The person names a family F9 that the file does not contain. The import goes on
             // without it, and the log names the pointer so that the user can look for it.
             EXPECT_TRUE(first.log.contains("Pointer = F9")) << first.log.toStdString();
         }},
        {"GEDCOM 7 says so at the start",
         "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SOUR OTHERPROGRAM\n0 @I1@ INDI\n1 NAME Sev /En/\n1 SEX M\n"
         "0 @N1@ SNOTE A shared note\n0 TRLR\n",
         [](Imported& first, const QString&, Imported& second) {
             // The messages shown to the user are kept in order, and the one about the version
             // must be the first, before any other trouble that a newer file may cause. The list
             // is checked for emptiness before first() is used, as that call needs an entry.
             ASSERT_FALSE(first.shown.isEmpty());
             EXPECT_TRUE(first.shown.first().contains("GEDCOM 7.0")) << first.shown.first().toStdString();
             EXPECT_TRUE(first.shown.first().contains("5.5.1"));
             EXPECT_TRUE(first.log.contains("This is a GEDCOM 7.0 file"));
             // The export is 5.5.1: nothing to say the second time.
             EXPECT_TRUE(second.shown.filter("GEDCOM 7").isEmpty());
         }},
        {"no header: only the real reason",
         "0 @I1@ INDI\n1 NAME No /Head/\n0 TRLR\n",
         [](Imported& first, const QString&, Imported&) {
             // The import fails as a whole, so there is no database and the check must not touch
             // one. Exactly one message is expected: consequences of the same mistake, reported
             // one by one, would hide the reason the user can act on.
             EXPECT_FALSE(first.db);
             ASSERT_EQ(first.shown.size(), 1) << first.shown.join("\n").toStdString();
             EXPECT_TRUE(first.shown.first().startsWith("Wrong format in the first line"));
         }},
        {"a death with only lines the import does not keep: deceased, both ways, and so are burials and cremations",
         "0 @I1@ INDI\n1 NAME Dora /Uid/\n1 SEX F\n1 BIRT\n2 DATE 1950\n"
         "1 DEAT\n2 _UID 5F3C2A10B4E911D2A1C7\n2 RIN 77\n"
         "1 BURI\n2 _UID 5F3C2A10B4E911D2A1C8\n2 RIN 78\n1 CREM\n2 RIN 79\n"
         "0 @I2@ INDI\n1 NAME Abe /Age/\n1 SEX M\n1 BIRT\n2 DATE 1960\n1 DEAT\n2 AGE 61\n2 NOTE\n"
         "0 @I3@ INDI\n1 NAME Pia /Place/\n1 SEX F\n1 BIRT\n2 DATE 1955\n1 DEAT\n2 PLAC Leeds\n2 RIN 80\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 for (const char* name : {"Dora Uid", "Abe Age"}) {
                     // For Dora the lines under DEAT are identifiers that are not kept, for Abe an
                     // age and an empty note. Nothing remains of either event but the fact that it
                     // took place, and that fact must not go with the lines.
                     FTPerson* p = personNamed(*db->db, name);
                     ASSERT_TRUE(p && p->death()) << name;
                     EXPECT_EQ(p->death()->date(), "Y") << name;
                     // The year makes the death count: in 2026 Dora, born in 1950, would be 76 and
                     // Abe, born in 1960, would be 66, so their ages alone would not settle that
                     // they are dead.
                     EXPECT_FALSE(p->isLiving(2026)) << name;
                 }
                 // The burial and the cremation have nothing but lines that are dropped. Both must
                 // still be there as events, and the sort makes the comparison independent of
                 // their order.
                 QStringList kinds;
                 for (const FTEvent* e : personNamed(*db->db, "Dora Uid")->otherEvents())
                     kinds << e->subtype();
                 kinds.sort();
                 EXPECT_EQ(kinds, QStringList({"BURI", "CREM"}));
                 // A death that kept a place keeps it, and no made-up date.
                 FTPerson* pia = personNamed(*db->db, "Pia Place");
                 ASSERT_TRUE(pia && pia->death());
                 // The place alone shows that the event took place. A "Y" put in here as well
                 // would be an invented value in the date field, so the date has to be empty.
                 EXPECT_EQ(pia->death()->date(), "");
                 EXPECT_EQ(pia->death()->place(), "Leeds");
             }
             const QStringList dora = recordLines(exported, "0 @I1@ INDI");
             // The record must hold the bare line with Y for Dora, and one line each for burial
             // and cremation. Lines are compared whole, so a "1 DEAT" without its Y would not
             // pass.
             EXPECT_TRUE(dora.contains("1 DEAT Y")) << dora.join('\n').toStdString();
             EXPECT_EQ(dora.filter(QRegularExpression("^1 (BURI|CREM)")).size(), 2);
             EXPECT_TRUE(recordLines(exported, "0 @I2@ INDI").contains("1 DEAT Y"));
             EXPECT_TRUE(recordLines(exported, "0 @I3@ INDI").contains("2 PLAC Leeds"));
         }},
        {"a death named by its TYPE line alone: deceased on no known date and listed, both ways; a TYPE of its kind's "
         "own name, or of nothing, names no death, which is then a bare one",
         "0 @I1@ INDI\n1 NAME Albert /Dale/\n1 SEX M\n1 BIRT\n2 DATE 1990\n1 DEAT\n2 TYPE Killed in action\n"
         "0 @I2@ INDI\n1 NAME Dan /Kind/\n1 SEX M\n1 BIRT\n2 DATE 1990\n1 DEAT\n2 TYPE Death\n"
         "0 @I3@ INDI\n1 NAME Bea /Blank/\n1 SEX F\n1 BIRT\n2 DATE 1990\n1 DEAT\n2 TYPE  \n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* albert = personNamed(*db->db, "Albert Dale");
                 ASSERT_TRUE(albert && albert->death());
                 // The same event pointer is used for the name, for the date and for the search in
                 // the list of rows below, so all of them speak of one and the same event.
                 FTEvent* death = albert->death();
                 EXPECT_EQ(death->name(), "Killed in action");
                 // Here the TYPE text is the content of the event, so no "Y" is needed in the
                 // date. The person still counts as deceased: in 2026 a man born in 1990 would be
                 // 36, and only the death event says otherwise. The summary writes "date unknown"
                 // for the empty date.
                 EXPECT_EQ(death->date(), "");
                 EXPECT_FALSE(albert->isLiving(2026));
                 EXPECT_EQ(albert->nameWithBirthAndDeathYears(), "Albert Dale (1990 - date unknown)");
                 const auto events = albert->createEventInfoArray(false);
                 // The rows are what a list of the person's events is built from. The event is
                 // looked for by its address and not by its text, so a row of some other event
                 // with an equal name would not do.
                 EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                     [death](const auto& row) { return row->pEvent() == death; }));
                 for (const char* name : {"Dan Kind", "Bea Blank"}) {
                     FTPerson* p = personNamed(*db->db, name);
                     ASSERT_TRUE(p && p->death()) << name;
                     // A TYPE that only repeats the word "Death", or holds blanks, adds nothing to
                     // the event. It is then treated like a bare death line: "Y" as its date and
                     // the ordinary name of its kind.
                     EXPECT_EQ(p->death()->date(), "Y") << name;
                     EXPECT_EQ(p->death()->name(), "Death") << name;
                 }
             }
             const QStringList albert = recordLines(exported, "0 @I1@ INDI");
             // The named death goes out as DEAT without a Y and with its TYPE under it, the way
             // the file had it. The other two go out with Y and without a TYPE line, which keeps
             // the round trip from turning one form into the other.
             EXPECT_TRUE(albert.contains("1 DEAT") && albert.contains("2 TYPE Killed in action"))
                 << albert.join('\n').toStdString();
             for (const char* head : {"0 @I2@ INDI", "0 @I3@ INDI"}) {
                 const QStringList lines = recordLines(exported, head);
                 EXPECT_TRUE(lines.contains("1 DEAT Y")) << lines.join('\n').toStdString();
                 EXPECT_TRUE(lines.filter("TYPE").isEmpty()) << lines.join('\n').toStdString();
             }
         }},
        {"made-up partners whose links the import typed are not exported, nor are their links",
         // Robert's child was adopted (her pedigree says so), Sam's is listed in a second family, Carl's link has a
         // note: each family names one partner, and the import makes up the other.
         "0 @I1@ INDI\n1 NAME Robert Eugene /Williams/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Amy /Williams/\n1 SEX F\n1 FAMC @F1@\n2 PEDI adopted\n"
         "0 @I3@ INDI\n1 NAME Sam /Stone/\n1 SEX M\n"
         "0 @I4@ INDI\n1 NAME Tia /Stone/\n1 SEX F\n"
         "0 @I5@ INDI\n1 NAME Ben /Bell/\n1 SEX M\n0 @I6@ INDI\n1 NAME Bea /Bell/\n1 SEX F\n"
         "0 @I7@ INDI\n1 NAME Carl /Note/\n1 SEX M\n"
         "0 @I8@ INDI\n1 NAME Cleo /Note/\n1 SEX F\n1 FAMC @F4@\n2 NOTE Raised by her father\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I4@\n"
         "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I6@\n1 CHIL @I4@\n"
         "0 @F4@ FAM\n1 HUSB @I7@\n1 CHIL @I8@\n",
         [](Imported& first, const QString& exported, Imported& second) {
             // Eight people come from the file and three are made up, for the families F1, F2 and
             // F4. F3 names both partners, so it adds nobody. The exact list catches an extra
             // person as well as a lost one.
             const QStringList people = {"Amy Williams", "Bea Bell", "Ben Bell", "Carl Note", "Cleo Note",
                 "Robert Eugene Williams", "Sam Stone", "Tia Stone", "Wife of Carl Note",
                 "Wife of Robert Eugene Williams", "Wife of Sam Stone"};
             EXPECT_EQ(names(*first.db), people);
             EXPECT_EQ(names(*second.db), people);
             EXPECT_FALSE(exported.contains("Wife of")) << exported.toStdString();
             // The pedigree "adopted" applies to both parents of Amy, one of whom the import made
             // up. The link to the made-up mother is therefore Adopted in the database, but a
             // mother's line for it would describe somebody who is not in the file.
             EXPECT_FALSE(exported.contains("_MREL Adopted"));
             for (const char* family : {"0 @F1@ FAM", "0 @F2@ FAM", "0 @F4@ FAM"}) {
                 const QStringList lines = recordLines(exported, family);
                 EXPECT_TRUE(lines.filter(QRegularExpression("^1 WIFE")).isEmpty()) << family;
                 EXPECT_TRUE(lines.filter("_MREL").isEmpty()) << lines.join('\n').toStdString();
             }
             // The father is a real person of the file, so his half of the pedigree has to be
             // written, under the child's line in the family record.
             EXPECT_TRUE(recordLines(exported, "0 @F1@ FAM").contains("2 _FREL Adopted"));
             const QStringList tia = recordLines(exported, "0 @I4@ INDI");
             // Tia belongs to two families. One mother's line is right, Natural for her link to
             // Bea Bell; the Step link to the made-up wife of Sam Stone must not add a second one.
             EXPECT_EQ(tia.filter("_MREL"), QStringList({"2 _MREL Natural"})) << tia.join('\n').toStdString();

             // The links of the first import are the standard for the second. The entries asked
             // for below prove that the made-up links had a kind or a note to lose: Adopted from a
             // pedigree, Step from a second family, and a note on a Natural link.
             const QStringList expected = parentChildLinks(*first.db);
             EXPECT_EQ(parentChildLinks(*second.db), expected);
             EXPECT_TRUE(expected.contains("Wife of Robert Eugene Williams > Amy Williams: Adopted "));
             EXPECT_TRUE(expected.contains("Wife of Sam Stone > Tia Stone: Step "));
             EXPECT_TRUE(expected.contains("Wife of Carl Note > Cleo Note: Natural Raised by her father"));
         }},
        {"a family that names no partner: its child's pedigree goes out as the file wrote it and comes back",
         "0 @I1@ INDI\n1 NAME Nan /Found/\n1 SEX F\n1 FAMC @F1@\n2 PEDI adopted\n"
         "0 @I2@ INDI\n1 NAME Finn /Found/\n1 SEX M\n1 FAMC @F2@\n2 PEDI foster\n"
         "0 @I3@ INDI\n1 NAME Ned /Born/\n1 SEX M\n1 FAMC @F3@\n"
         "0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n1 CHIL @I2@\n0 @F3@ FAM\n1 CHIL @I3@\n",
         [](Imported& first, const QString& exported, Imported& second) {
             const QStringList expected = parentChildLinks(*first.db);
             // A family without partners gets two made-up parents, so one pedigree line gives two
             // links of that kind. Two entries each are expected, and the same list again after
             // the round trip.
             EXPECT_EQ(expected.filter(QRegularExpression("> Nan Found: Adopted")).size(), 2)
                 << expected.join('\n').toStdString();
             EXPECT_EQ(expected.filter(QRegularExpression("> Finn Found: Foster")).size(), 2);
             EXPECT_EQ(parentChildLinks(*second.db), expected);
             // With both parents made up there is no real parent to hang a father's or mother's
             // line on. The pedigree line under the child is what carries the kind out, and Ned,
             // whose file states none, must not be given one.
             EXPECT_TRUE(recordLines(exported, "0 @I1@ INDI").contains("2 PEDI adopted")) << exported.toStdString();
             EXPECT_TRUE(recordLines(exported, "0 @I2@ INDI").contains("2 PEDI foster"));
             EXPECT_TRUE(recordLines(exported, "0 @I3@ INDI").filter("PEDI").isEmpty());
             for (const char* record : {"0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "0 @F2@ FAM"}) {
                 const QStringList lines = recordLines(exported, record);
                 // Neither partner lines nor lines of a single parent's kind may appear in these
                 // records, as each would refer to a person whom the export leaves out.
                 EXPECT_TRUE(lines.filter(QRegularExpression("_[FM]REL|^1 (HUSB|WIFE)")).isEmpty())
                     << lines.join('\n').toStdString();
             }
         }},
        {"a couple's second family record keeps the first one's citations, type and cause, and says what it added; "
         "a marriage with nothing but a citation takes the second one's date",
         "0 @S1@ SOUR\n1 TITL Parish book\n"
         "0 @I1@ INDI\n1 NAME Hal /Hope/\n1 SEX M\n0 @I2@ INDI\n1 NAME Hilda /Hope/\n1 SEX F\n"
         "0 @I3@ INDI\n1 NAME Ray /Rite/\n1 SEX M\n0 @I4@ INDI\n1 NAME Rose /Rite/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 SOUR @S1@\n2 PAGE folio 12\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1900\n2 PLAC York\n"
         "0 @F3@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 TYPE Religious\n2 CAUS Arranged by the families\n"
         "0 @F4@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 DATE 1900\n1 NOTE In the cathedral\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTSpouseRel* hope = coupleWith(*db->db, "Hal Hope");
                 ASSERT_TRUE(hope && hope->marriage());
                 // The citation stands under the family record F1, which has no marriage. It is
                 // kept with the couple's marriage event, so when F2 brings the marriage of 1900
                 // the citation has to be on that same event, and no second one may appear.
                 QStringList pages;
                 for (const FTSourceRel* c : hope->marriage()->sourceRels())
                     pages << c->reference();
                 EXPECT_EQ(pages, QStringList{"folio 12"});
                 EXPECT_EQ(hope->marriage()->year(), 1900);
                 EXPECT_EQ(hope->marriage()->place(), "York");
                 EXPECT_TRUE(hope->otherMarriageEvents().isEmpty());

                 FTSpouseRel* rite = coupleWith(*db->db, "Ray Rite");
                 ASSERT_TRUE(rite && rite->marriage());
                 // This marriage has a type and a cause of its own, which is more than a citation.
                 // It is therefore kept as it stands, and the marriage of 1900 from the second
                 // record becomes an alternate event with that record's note.
                 EXPECT_EQ(rite->marriage()->name(), "Religious");
                 EXPECT_EQ(rite->marriage()->causeOfEvent(), "Arranged by the families");
                 ASSERT_EQ(rite->otherMarriageEvents().size(), 1);
                 EXPECT_EQ(rite->otherMarriageEvents().first()->year(), 1900);
                 EXPECT_EQ(rite->otherMarriageEvents().first()->notes(), "In the cathedral");
             }
             EXPECT_TRUE(exported.contains("2 CAUS Arranged by the families\r\n"));
             EXPECT_TRUE(first.log.contains("Family record at line 23 names a couple that an earlier family record "
                                            "joined; added to that couple: its marriage, in place of the earlier "
                                            "record's marriage that held nothing but 1 citation, kept with it."))
                 << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("Family record at line 35 names a couple that an earlier family record "
                                            "joined; added to that couple: 1 alternate marriage, 1 note."));
             // A summary in general words would not tell the user which of the two things
             // happened, so the log must not fall back on it.
             EXPECT_FALSE(first.log.contains("were added"));
         }},
    };
    // The whole table is run here, so a new case needs no more than an entry above. Edits inside a
    // check reach only the databases of that case.
    runCases(cases);
}

TEST_F(MovedTree, NamesAsTheFileWroteThem)
{
    // A family name of several words is stored with this character between the words, which keeps
    // them together as one name. It looks like a blank but does not compare equal to one, so the
    // expected texts are built with it.
    const QChar nbsp(0x00A0);
    // Takes the line right after the record line, which is where the export puts the name.
    // value(1) gives an empty string when there is no such line, so a lost record fails the
    // comparison and does not stop the program.
    const auto nameLine = [](const QString& exported, int id) {
        return recordLines(exported, QStringLiteral("0 @I%1@ INDI").arg(id)).value(1);
    };
    // Compares every person's full name, family name and given names, with the person's number and
    // with special blanks. It is called last in a check, after the assertions that tell more
    // exactly which part went wrong.
    const auto sameBothWays = [](Imported& first, Imported& second) {
        EXPECT_EQ(nameFields(*first.db), nameFields(*second.db));
    };
    const Case cases[] = {
        {"pieces under an empty NAME: a prefix or suffix is never the family name",
         "0 @I1@ INDI\n1 NAME\n2 NPFX Dr.\n2 GIVN Mary Ann\n2 NSFX PhD\n1 SEX F\n"
         "0 @I2@ INDI\n1 NAME\n2 NPFX Dr.\n2 GIVN John\n2 SURN Smith\n2 NSFX PhD\n1 SEX M\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* mary = personNamed(*db->db, "Dr. Mary Ann PhD");
                 ASSERT_TRUE(mary);
                 // Without a SURN line the last word of the given names serves as family name
                 // inside the program, hence "Ann". The trap is the suffix: "PhD" is the last word
                 // of the whole name but no name at all.
                 EXPECT_EQ(mary->familyName(), "Ann");
                 FTPerson* john = personNamed(*db->db, "Dr. John Smith PhD");
                 ASSERT_TRUE(john);
                 EXPECT_EQ(john->familyName(), "Smith");
                 EXPECT_EQ(john->givenNames(), "Dr. John");
             }
             // The export must not present "Ann" as a family name that the file stated. It writes
             // an empty pair of slashes, and they also separate the suffix, so the second import
             // can build the same name again. John has a SURN line, so his slashes are filled.
             EXPECT_EQ(nameLine(exported, 1), "1 NAME Dr. Mary Ann//PhD");
             EXPECT_EQ(nameLine(exported, 2), "1 NAME Dr. John /Smith/ PhD");
             sameBothWays(first, second);
         }},
        {"no marks, or empty ones before a suffix: no family name in the export; one the user types is marked",
         "0 @I1@ INDI\n1 NAME Mary Ann\n2 GIVN Mary Ann\n1 SEX F\n"
         "0 @I2@ INDI\n1 NAME John//Jr.\n1 SEX M\n",
         [&, this](Imported& first, const QString& exported, Imported& second) {
             // Neither file line marks a family name. The first goes out without slashes and the
             // second with its empty pair, so another program is not told a family name that this
             // one merely assumed.
             EXPECT_EQ(nameLine(exported, 1), "1 NAME Mary Ann");
             EXPECT_EQ(nameLine(exported, 2), "1 NAME John//Jr.");
             sameBothWays(first, second);
             // Typed afterwards, the name is written as the user gave it.
             FTPerson* mary = personNamed(*first.db, "Mary Ann");
             // Setting the name replaces what the file had written, and the next export has to
             // follow the user: the last word is now marked as family name. The expected text is
             // built from familyName() because the case of its letters depends on a preference.
             // John was not touched, so his line must be the same as before.
             mary->setName("Mary Ann Carter");
             QString again;
             exportAll(first.db.get(), &again);
             // (in capitals when the user's preference says so)
             EXPECT_EQ(nameLine(again, 1), "1 NAME Mary Ann /" + mary->familyName() + "/");
             EXPECT_EQ(mary->familyName().toLower(), "carter");
             EXPECT_EQ(nameLine(again, 2), "1 NAME John//Jr.");
         }},
        {"text after the family name stays after it, out of the given names",
         "0 @I1@ INDI\n1 NAME John /Smith/ Esq.\n1 SEX M\n"
         "0 @I2@ INDI\n1 NAME Louis /de Bourbon/ Count of Paris\n1 SEX M\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* john = personNamed(*db->db, "John Smith Esq.");
                 ASSERT_TRUE(john);
                 // What follows the closing slash is part of the full name only. The given names
                 // must end before the slashes: "John", not "John Esq.".
                 EXPECT_EQ(john->familyName(), "Smith");
                 EXPECT_EQ(john->givenNames(), "John");
                 FTPerson* louis = personNamed(*db->db, QString("Louis de%1Bourbon Count of Paris").arg(nbsp));
                 // "de Bourbon" is one family name of two words, stored with a no-break space
                 // between them. The person is looked up by the full name as stored, so an
                 // ordinary blank in the search text would find nobody.
                 ASSERT_TRUE(louis);
                 EXPECT_EQ(louis->familyName(), QString("de%1Bourbon").arg(nbsp));
                 EXPECT_EQ(louis->givenNames(), "Louis");
             }
             EXPECT_EQ(nameLine(exported, 1), "1 NAME John /Smith/ Esq.");
             // Another program reads the family name as the file gave it, with a blank.
             EXPECT_EQ(nameLine(exported, 2), "1 NAME Louis /de Bourbon/ Count of Paris");
             sameBothWays(first, second);
         }},
        {"an empty family name is written back empty, and every character comes back",
         "0 @I1@ INDI\n1 NAME Albert Augustus Charles//\n1 SEX M\n"
         "0 @I2@ INDI\n1 NAME John_Charles of_Buccleuch VII//\n1 SEX M\n"
         "0 @I3@ INDI\n1 NAME Gytha//\n1 SEX F\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             // The empty slashes at the end are written directly after the last word, without a
             // blank, as in the file. The second import must give the same fields, which also
             // covers the underscores and the numeral VII.
             EXPECT_EQ(nameLine(exported, 1), "1 NAME Albert Augustus Charles//");
             EXPECT_EQ(nameLine(exported, 2), "1 NAME John_Charles of_Buccleuch VII//");
             EXPECT_EQ(nameLine(exported, 3), "1 NAME Gytha//");
             EXPECT_TRUE(personNamed(*second.db, "John_Charles of_Buccleuch VII"));
             sameBothWays(first, second);
         }},
    };
    runCases(cases);
}

// The code page 437 decoder against the system's own converter, byte for byte.
TEST_F(MovedTree, CodePage437AgreesWithIconv)
{
    // The reference is a program of the system, so a machine without it skips the test and does
    // not fail it. findExecutable gives an empty string when the program is not on the search
    // path.
    const QString iconv = QStandardPaths::findExecutable("iconv");
    if (iconv.isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    QByteArray high;
    // Builds the 128 bytes from 0x80 to 0xFF, the half of the table that differs from ASCII. The
    // counter is an int because a char could not hold a value beyond 0xFF and the loop would not
    // come to its end.
    for (int b = 0x80; b <= 0xFF; ++b)
        high += char(b);
    QProcess process;
    process.start(iconv, {"-f", "CP437", "-t", "UTF-8"});
    ASSERT_TRUE(process.waitForStarted());
    // The order matters: the process has to be running before it is written to, and closing the
    // write channel gives it the end of its input. Without that it would wait for more bytes, and
    // the wait for its end would run into the time limit.
    process.write(high);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    const QString expected = QString::fromUtf8(process.readAllStandardOutput());
    // Each of the 128 bytes stands for one character that takes one QString unit. The count also
    // catches a converter that stopped early or wrote nothing, before its output is used as the
    // standard.
    ASSERT_EQ(expected.size(), 128);

    // The letters "a" and "b" around the bytes keep the first and the last of them from standing
    // at the edge of the note, where a trimming step could take one away. The comparison below
    // would then blame the decoder.
    Imported db
        = import(write(withHeader("0 @I1@ INDI\n1 NAME X /Y/\n1 NOTE a" + high + "b\n", "1 CHAR IBMPC\n")));
    ASSERT_TRUE(db.db);
    EXPECT_EQ(personNamed(*db.db, "X Y")->notes(), "a" + expected + "b");
}

// What other programs write and the import had to read its own way: dates it edited, GEDCOM's own coordinates, a
// picture chosen by a key without digits, and files that end too early.
TEST_F(MovedTree, DatesPlacesAndFilesAsWritten)
{
    // The same sentence is used in both directions: a whole file must not cause it, and the file
    // cut short further down must cause it exactly once. Keeping it in one place keeps the two
    // checks about the same message.
    const QString cutShort = "the file ends before its last line: it may have been cut short";
    const Case cases[] = {
        {"dates the import edited go out as written, their notes once",
         "0 @I1@ INDI\n1 NAME Dora /Dates/\n1 SEX F\n1 BIRT\n2 DATE BET 1978 AND 1979\n"
         "1 CHR\n2 DATE 8 JAN 1699/00\n2 NOTE In the parish book\n1 RESI\n2 DATE FROM 1 JAN 1900 TO 1910\n"
         "1 OCCU Weaver\n2 DATE EST 1850\n1 EDUC School\n2 DATE Q2 1850\n1 GRAD College\n2 DATE 12 Mar 1950\n",
         [cutShort](Imported& first, const QString& exported, Imported& second) {
             // Written back as read: the edited ones as the file had them, while they read as the stored date.
             for (const char* line : {"2 DATE BET 1978 AND 1979\r\n", "2 DATE 8 JAN 1699/00\r\n",
                                      "2 DATE FROM 1 JAN 1900 TO 1910\r\n", "2 DATE EST 1850\r\n",
                                      "2 DATE 12 MAR 1950\r\n"})
                 EXPECT_TRUE(exported.contains(line)) << line;
             // "Q2" is no GEDCOM date: the stored one goes out.
             EXPECT_TRUE(exported.contains("2 DATE ABT MAY 1850\r\n"));
             // One list for each database, filled by the same code in the loop below, so that a
             // difference between them comes from the round trip and not from the way they were
             // collected.
             QStringList before, after;
             for (auto [db, texts] : {std::pair{&first, &before}, std::pair{&second, &after}}) {
                 FTPerson* dora = personNamed(*db->db, "Dora Dates");
                 ASSERT_TRUE(dora && dora->birth());
                 // The program holds one date for the event, 1978 with a qualifier, and keeps the
                 // range in the notes as the file wrote it. The export goes back to that text,
                 // which is how "BET 1978 AND 1979" can leave unchanged although it is not what is
                 // stored as the date.
                 EXPECT_EQ(dora->birth()->qual(), 1);
                 EXPECT_EQ(dora->birth()->year(), 1978);
                 EXPECT_EQ(dora->birth()->notes(), "BET 1978 AND 1979");
                 // The birth is not among the other events, so it is added to the copy of the list
                 // before the loop. Each event is turned into one text with its kind, date,
                 // qualifier, day, year and notes, and the sort removes any dependence on their
                 // order.
                 QList<FTEvent*> events = dora->otherEvents();
                 events << dora->birth();
                 for (const FTEvent* e : events)
                     *texts << QStringLiteral("%1 %2 %3 %4 %5 '%6'")
                                   .arg(e->subtype(), e->date())
                                   .arg(e->qual()).arg(e->day()).arg(e->year())
                                   .arg(e->notes());
                 texts->sort();
             }
             EXPECT_EQ(before, after);
             // The christening has a date that was put into the notes and a note of its own. They
             // must stand in that order with a line break between them, and in one event only: a
             // second round trip step that added the date again would change the text.
             EXPECT_TRUE(before.filter("8 JAN 1699/00\nIn the parish book").size() == 1) << before.join('|').toStdString();
             EXPECT_TRUE(first.shown.filter(cutShort).isEmpty());
         }},
        {"coordinates under a place, by the rules of the program's own",
         "0 @I1@ INDI\n1 NAME Mapp /Place/\n1 SEX M\n"
         "1 BIRT\n2 PLAC Little Rock, Arkansas\n3 MAP\n4 LATI N34.7\n4 LONG W92.3\n"
         "1 RESI\n2 PLAC Quito\n3 MAP\n4 LATI N0\n4 LONG W78.5\n"
         "1 DEAT\n2 PLAC Sydney\n3 MAP\n4 LATI 33.9\n4 LONG E151.2\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* mapp = personNamed(*db->db, "Mapp Place");
                 ASSERT_TRUE(mapp && mapp->birth() && mapp->death());
                 EXPECT_EQ(mapp->birth()->place(), "Little Rock, Arkansas");
                 // A latitude with N and a longitude with W become +34.7 and -92.3. The comparison
                 // is one for floats, because the stored values are rounded when read and written
                 // as decimal text.
                 EXPECT_FLOAT_EQ(mapp->birth()->latitude(), 34.7f);
                 EXPECT_FLOAT_EQ(mapp->birth()->longitude(), -92.3f);
                 ASSERT_EQ(mapp->otherEvents().size(), 1);
                 // Quito has the latitude 0 in this file, and 0 also stands for "no coordinate".
                 // Since the two are kept together or not at all, the longitude of -78.5 is
                 // dropped as well, and both read as exactly 0.
                 EXPECT_EQ(mapp->otherEvents().first()->latitude(), 0.0f);  // on the equator: both or neither
                 EXPECT_EQ(mapp->otherEvents().first()->longitude(), 0.0f);
                 // A number without its hemisphere is signed: north when positive.
                 EXPECT_FLOAT_EQ(mapp->death()->latitude(), 33.9f);
                 EXPECT_FLOAT_EQ(mapp->death()->longitude(), 151.2f);
                 EXPECT_EQ(mapp->death()->place(), "Sydney");
             }
             // The export has a form of its own: the letter of the hemisphere, six decimals, and
             // the lines directly under the place without a MAP line between. That the three lines
             // follow each other is checked along with the values.
             EXPECT_TRUE(exported.contains("2 PLAC Little Rock, Arkansas\r\n3 _LATI N34.700000\r\n3 _LONG W92.300000\r\n"));
             // The coordinates of the birth and the death were taken, so the log has nothing to
             // say of their lines. Quito's are left out of this check because its pair was not
             // taken.
             EXPECT_FALSE(first.log.contains("INDI.BIRT.PLAC.MAP")) << first.log.toStdString();
             EXPECT_FALSE(first.log.contains("INDI.DEAT.PLAC.MAP")) << first.log.toStdString();
             EXPECT_FALSE(second.log.contains("PLAC._LATI")) << second.log.toStdString();
         }},
        {"a picture chosen by a key without digits",
         "0 @PHOTO_A@ OBJE\n1 FORM jpg\n1 FILE a.jpg\n0 @PHOTO_B@ OBJE\n1 FORM jpg\n1 FILE b.jpg\n"
         "0 @I1@ INDI\n1 NAME Phil /Photo/\n1 SEX M\n1 OBJE @PHOTO_A@\n1 OBJE @PHOTO_B@\n1 _PHOTO @PHOTO_B@\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* phil = personNamed(*db->db, "Phil Photo");
                 ASSERT_TRUE(phil);
                 // Both pictures must be there, so the choice reorders them and does not filter
                 // them. The identifier PHOTO_B has no digits; a lookup that turned identifiers
                 // into numbers would find the same value for both records.
                 EXPECT_EQ(phil->pictures().size(), 2);
                 ASSERT_TRUE(phil->defaultPicture());
                 EXPECT_EQ(phil->defaultPicture()->originalFilename(), "b.jpg");
             }
             // The line that makes the choice was carried out, so its tag may not appear among the
             // lines reported.
             EXPECT_FALSE(first.log.contains("_PHOTO")) << first.log.toStdString();
         }},
    };
    runCases(cases);

    // A date the user changed since the import goes out as it is now.
    {
        Imported db = import(write(withHeader("0 @I1@ INDI\n1 NAME Ed /Edit/\n1 BIRT\n2 DATE BET 1978 AND 1979\n")));
        ASSERT_TRUE(db.db);
        // The event has the range of the file in its notes and 1978 as its date. Giving it a new
        // date makes the text of the file outdated, even though the notes still hold it.
        FTEvent* birth = personNamed(*db.db, "Ed Edit")->birth();
        birth->setDate("1 May 1980");
        // The change is saved before the export, so the exported text shows what the database
        // holds from now on. The day comes out with two digits and the month in capitals, "01 MAY
        // 1980", whatever way the user typed it.
        ASSERT_TRUE(db.db->save());
        QString exported;
        exportAll(db.db.get(), &exported);
        EXPECT_TRUE(exported.contains("2 DATE 01 MAY 1980\r\n")) << exported.toStdString();
        EXPECT_FALSE(exported.contains("DATE BET 1978"));
    }

    // A file cut short, in the middle of a line of a record: what it has is kept, and the user is told.
    {
        // The text ends in "2 DA": a level, half a tag and no line end. Everything before it is
        // whole, so the import succeeds with both people, and the warning goes to the user and to
        // the log alike.
        Imported cut = import(write("0 HEAD\n1 SOUR OTHERPROGRAM\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Cut/\n"
                                    "0 @I2@ INDI\n1 NAME Ben /Cut/\n1 BIRT\n2 DA"));
        ASSERT_TRUE(cut.db) << cut.failure.toStdString();
        EXPECT_EQ(names(*cut.db), QStringList({"Ann Cut", "Ben Cut"}));
        // filter() counts the messages that contain the sentence. One is right: a warning repeated
        // for each record that was still open would bury the others.
        EXPECT_EQ(cut.shown.filter(cutShort).size(), 1) << cut.shown.join('\n').toStdString();
        EXPECT_TRUE(cut.log.contains(cutShort)) << cut.log.toStdString();
    }
    // An empty file says it is empty.
    for (const QByteArray& empty : {QByteArray(), QByteArray("\r\n  \n")}) {
        // Two inputs count as empty: no bytes at all, and nothing but blanks and line ends. For
        // both the import gives no database, a reason and a message to the user, and that message
        // must not be a guess about the character encoding.
        Imported nothing = import(write(empty));
        EXPECT_FALSE(nothing.db);
        EXPECT_TRUE(nothing.failure.contains("empty")) << nothing.failure.toStdString();
        ASSERT_FALSE(nothing.shown.isEmpty());
        EXPECT_TRUE(nothing.shown.first().contains("empty")) << nothing.shown.first().toStdString();
        EXPECT_TRUE(nothing.shown.filter("character encoding").isEmpty());
    }
}

// Every line the import reads is taken or listed with its own reason: a link to a picture record whose file is
// refused keeps nothing and says so; GEDCOM 7's media type names the kind of a picture, and its lines under a link
// say what they say of the owner's picture; the custom lines under lines taken have reasons of their own.
TEST_F(MovedTree, PictureLinksAndTheLinesUnderTakenLinesSayWhatBecameOfThem)
{
    // The log's line for the line of `path` (without its number), or empty.
    const auto logLine = [](const QString& log, const QString& path) {
        // The path is escaped because its dots would otherwise match any character, and the comma
        // after it keeps "INDI.OBJE" from finding "INDI.OBJE.TITL". The multiline option lets ^
        // and $ match at each line of the log. The lines of the list at the end have an arrow
        // after the number and so do not match.
        const QRegularExpression re("^line \\d+\\. (" + QRegularExpression::escape(path) + ", [^\n]*)$",
            QRegularExpression::MultilineOption);
        // Gives the first match, or an empty string when there is none; the checks use the empty
        // string as the sign that a line was taken. With several lines of one path the later ones
        // have to be looked for in the whole log.
        return re.match(log).captured(1);
    };
    const auto noCatchAll = [](const Imported& db) {
        // The sentence is the log's last resort for a line that no reader took or explained. The
        // helper is called at the end of the checks because such a line means a reader without a
        // reason of its own, even when the database is right.
        EXPECT_FALSE(db.log.contains("not read by any part of the import")) << db.log.toStdString();
    };
    const Case cases[] = {
        {"a link to a record whose file is refused",
         "0 @M1@ OBJE\n1 FILE clip.mov\n1 TITL The film\n"
         "0 @I1@ INDI\n1 NAME Moe /Movie/\n1 SEX M\n1 OBJE @M1@\n2 TITL Our film\n"
         "0 @I2@ INDI\n1 NAME May /Movie/\n1 SEX F\n1 OBJE @M1@\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second})
                 for (const char* name : {"Moe Movie", "May Movie"})
                     EXPECT_TRUE(personNamed(*db->db, name)->pictures().isEmpty()) << name;
             // Neither the record nor the two links may go out, as a link without its picture
             // would point at nothing.
             EXPECT_FALSE(exported.contains("OBJE"));
             // Each link is listed with its reason and marked as not taken, the line under it with it.
             for (const int line : {10, 15})
                 EXPECT_TRUE(first.log.contains(QRegularExpression(
                     QStringLiteral("^line %1\\. ->   1 INDI.OBJE @M1@$").arg(line), QRegularExpression::MultilineOption)))
                     << line << first.log.toStdString();
             EXPECT_EQ(first.log.count(QStringLiteral("INDI.OBJE, no picture is kept: the file its line names was "
                                                      "refused, record ignored, the picture of the record at line 4 "
                                                      "was not kept\n")),
                 2)
                 << first.log.toStdString();
             // The title stands under the first link. With the link refused there is nothing it
             // could name, so it is marked as not taken together with its parent line.
             EXPECT_TRUE(first.log.contains(QRegularExpression("^line 11\\. ->\\s*2 INDI.OBJE.TITL Our film$",
                 QRegularExpression::MultilineOption)))
                 << first.log.toStdString();
             noCatchAll(first);
         }},
        {"GEDCOM 7: a picture of a media type, the title and choice of its link",
         "0 @M1@ OBJE\n1 FILE photo.jpg\n2 FORM image/jpeg\n3 MEDI PHOTO\n2 TITL The wedding\n"
         "0 @M2@ OBJE\n1 FILE scan.png\n2 FORM image/png\n"
         "0 @M3@ OBJE\n1 FILE clip.mp4\n2 FORM video/mp4\n"
         "0 @M4@ OBJE\n1 FILE odd.jpg\n2 FORM image/x-nothing-known\n"
         "0 @I1@ INDI\n1 NAME Pia /Photo/\n1 SEX F\n1 OBJE @M2@\n1 OBJE @M1@\n2 TITL At the church\n2 _PRIM Y\n"
         "1 OBJE @M3@\n1 OBJE @M4@\n"
         "0 @I2@ INDI\n1 NAME Pat /Photo/\n1 SEX M\n1 OBJE @M1@\n2 _PRIM N\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* pia = personNamed(*db->db, "Pia Photo");
                 ASSERT_TRUE(pia);
                 // The text of each picture holds its position, its original file and its name, so
                 // one comparison covers the order, the selection and the titles.
                 QStringList pictures;
                 for (const FTPicture* p : pia->picturesArray())
                     pictures << QStringLiteral("%1 %2 %3").arg(p->seqNo()).arg(p->originalFilename(), p->name());
                 // M2 is linked first, but M1 is marked with _PRIM Y and so becomes number 1. Its
                 // name is the title of the link and not that of the record. M2 has no title
                 // anywhere and gets the name of its file without the extension. M3 and M4 are
                 // absent, since a movie and an unknown kind are refused.
                 EXPECT_EQ(pictures, QStringList({"1 photo.jpg At the church", "2 scan.png scan"}));
                 ASSERT_TRUE(pia->defaultPicture());
                 EXPECT_EQ(pia->defaultPicture()->originalFilename(), "photo.jpg") << "the one chosen";
                 FTPerson* pat = personNamed(*db->db, "Pat Photo");
                 ASSERT_EQ(pat->picturesArray().size(), 1);
                 // The same record under another person, now without a title at the link: the
                 // title of the record applies. Pia's title therefore belongs to her picture and
                 // did not change what others see.
                 EXPECT_EQ(pat->picturesArray().first()->name(), "The wedding");
             }
             // The media type image/jpeg of a GEDCOM 7 file goes out as "jpg", the short form of
             // the version the export writes.
             EXPECT_TRUE(exported.contains("2 FILE photo.jpg\r\n2 FORM jpg\r\n")) << exported.toStdString();
             // Only the movie and the type that names no kind are refused, each for what it is.
             EXPECT_EQ(logLine(first.log, "OBJE.FILE.FORM"), "OBJE.FILE.FORM, unrecognised value \"video/mp4\", "
                                                             "record ignored");
             EXPECT_TRUE(first.log.contains("OBJE.FILE.FORM, unrecognised value \"image/x-nothing-known\", record "
                                            "ignored"))
                 << first.log.toStdString();
             EXPECT_FALSE(first.log.contains("\"image/jpeg\"")) << first.log.toStdString();
             EXPECT_FALSE(first.log.contains("\"image/png\"")) << first.log.toStdString();
             EXPECT_TRUE(logLine(first.log, "OBJE.FILE.FORM.MEDI").startsWith("OBJE.FILE.FORM.MEDI, tag not "
                                                                             "defined in Gedcom V5.5"))
                 << first.log.toStdString();
             // An empty answer from logLine means that the log has no line for the path. The title
             // and the choice both had an effect, so both have to be without one.
             EXPECT_TRUE(logLine(first.log, "INDI.OBJE.TITL").isEmpty()) << "taken";
             EXPECT_TRUE(logLine(first.log, "INDI.OBJE._PRIM").isEmpty()) << "taken";
             noCatchAll(first);
         }},
        {"custom lines under a name's part and a source's title, GEDCOM 7's form and language of a text",
         "0 @S1@ SOUR\n1 TITL Parish book\n2 __SCT 3\n1 TEXT <b>Baptisms</b>\n2 MIME text/html\n2 LANG en\n"
         "1 AUTH Rev. Hale\n2 MIME text/plain\n"
         "0 @I1@ INDI\n1 NAME Nia /Nick/\n2 NICK Ni\n3 _CTAG 7\n1 SEX F\n1 SOUR @S1@\n",
         [&](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 // The file has one source, so the first one is the one meant. Its fields must
                 // hold the plain words, with the markup in the text left exactly as it was
                 // written and neither interpreted nor removed.
                 const FTSource* book = db->db->fetchFirst<FTSource>();
                 ASSERT_TRUE(book);
                 EXPECT_EQ(book->title(), "Parish book");
                 EXPECT_EQ(book->notes(), "<b>Baptisms</b>");
                 EXPECT_EQ(book->author(), "Rev. Hale");
             }
             EXPECT_EQ(logLine(first.log, "SOUR.TITL.__SCT"), "SOUR.TITL.__SCT, custom tag not recognised by "
                                                               "Kinloom, record ignored, a source's text keeps its "
                                                               "words only");
             EXPECT_EQ(logLine(first.log, "SOUR.TEXT.MIME"), "SOUR.TEXT.MIME, unrecognised value \"text/html\", "
                                                              "record ignored, the text is kept as plain text, as "
                                                              "written");
             EXPECT_EQ(logLine(first.log, "SOUR.TEXT.LANG"), "SOUR.TEXT.LANG, tag not defined in Gedcom V5.5, "
                                                              "record ignored, the language of a text is not kept");
             // The two MIME lines are treated differently: text/html is reported, because the text
             // is kept but not shown as that, while text/plain describes what the program does
             // anyway and needs no word.
             EXPECT_TRUE(logLine(first.log, "SOUR.AUTH.MIME").isEmpty()) << "plain text, as kept";
             EXPECT_EQ(logLine(first.log, "INDI.NAME.NICK._CTAG"), "INDI.NAME.NICK._CTAG, custom tag not recognised "
                                                                    "by Kinloom, record ignored, a part of a name "
                                                                    "keeps its text only");
             noCatchAll(first);
         }},
    };
    runCases(cases, true);
}

// The medium of a picture's file under its form is read as the file's version defines it: GEDCOM 5.5.1 names it with
// TYPE in a picture record and MEDI under a link, GEDCOM 7 with MEDI; GEDCOM 5.5 has no such line. A line the version
// defines is read and not kept (a picture keeps its file); one it does not define says so, the rest of the file as
// before. Import, export and import again give the same database.
TEST_F(MovedTree, AFilesMediumIsReadAsTheFilesVersionDefinesIt)
{
    // Finds the reason given for a path, without the line number in front, so the same expectation
    // serves all three versions although their headers could differ in length.
    const auto logLine = [](const QString& log, const QString& path) {
        const QRegularExpression re(
            "^line \\d+\\. (" + QRegularExpression::escape(path) + ", [^\n]*)$", QRegularExpression::MultilineOption);
        return re.match(log).captured(1);
    };
    // Three reasons, told apart by who is responsible: the line was understood and has no field to
    // go to, the line does not exist in the GEDCOM version that the log measures by, or the line
    // exists and this program does not read it.
    const QString read
        = QStringLiteral("read by Kinloom and not kept, record ignored, a picture keeps its file, not its medium");
    const QString notIn55 = QStringLiteral("tag not defined in Gedcom V5.5, record ignored, a picture keeps its file, "
                                           "not this");
    const QString notRead = QStringLiteral("tag not recognised by Kinloom, record ignored, a picture keeps its file, "
                                           "not this");
    // The records stay the same for all versions, and only the version in the header changes. A
    // difference between the reasons can therefore only come from the way the version is taken
    // into account. The third picture has no record of its own: its file and form stand under the
    // link, one level deeper.
    const QByteArray pictures = "0 @M1@ OBJE\n1 FILE photo.jpg\n2 FORM jpg\n3 TYPE photo\n"
                                "0 @M2@ OBJE\n1 FILE book.jpg\n2 FORM jpg\n3 MEDI book\n"
                                "0 @I1@ INDI\n1 NAME Mia /Medium/\n1 SEX F\n1 OBJE @M1@\n1 OBJE @M2@\n"
                                "1 OBJE\n2 FILE film.jpg\n3 FORM jpg\n4 MEDI film\n";
    // Each row gives a version and the reason expected for each of the two tags. 5.5.1 is the only
    // row in which both are read; 7.0 reads MEDI alone and 5.5 neither.
    const struct {
        const char* version;
        QString type; // the reason of the record's FILE.FORM.TYPE
        QString medi; // the reason of the record's and the link's FILE.FORM.MEDI
    } versions[] = {
        { "5.5", notRead, notIn55 },
        { "5.5.1", read, read },
        { "7.0", notRead, read },
    };
    for (const auto& v : versions) {
        // The table has a single case, built anew for each row, with the version as its name so
        // that a failure tells which one it was. The lambda takes the row by reference, which
        // holds because the cases are run before the loop goes on.
        const Case cases[] = { { v.version,
            withHeader(pictures, "1 CHAR UTF-8\n1 GEDC\n2 VERS " + QByteArray(v.version) + "\n2 FORM LINEAGE-LINKED\n"),
            [&](Imported& first, const QString&, Imported& second) {
                for (Imported* db : { &first, &second }) {
                    ASSERT_TRUE(db->db);
                    FTPerson* mia = personNamed(*db->db, "Mia Medium");
                    ASSERT_TRUE(mia);
                    QStringList files;
                    for (const FTPicture* p : mia->picturesArray())
                        files << p->originalFilename();
                    // The pictures must be the same for every version and in the order of the
                    // links. What the medium line says may change the log, but not what is kept.
                    EXPECT_EQ(files, QStringList({ "photo.jpg", "book.jpg", "film.jpg" }));
                }
                // The reasons are compared whole, from the path to the last word, so a text that
                // merely contains the right phrase does not pass. The path tells a line of the
                // picture record from one under the link of a person.
                EXPECT_EQ(logLine(first.log, "OBJE.FILE.FORM.TYPE"), "OBJE.FILE.FORM.TYPE, " + v.type)
                    << first.log.toStdString();
                EXPECT_EQ(logLine(first.log, "OBJE.FILE.FORM.MEDI"), "OBJE.FILE.FORM.MEDI, " + v.medi)
                    << first.log.toStdString();
                EXPECT_EQ(logLine(first.log, "INDI.OBJE.FILE.FORM.MEDI"), "INDI.OBJE.FILE.FORM.MEDI, " + v.medi)
                    << first.log.toStdString();
                EXPECT_FALSE(first.log.contains("not read by any part of the import")) << first.log.toStdString();
            } } };
        runCases(cases, true);
    }
}

// What the file states and the import used to drop or change: a child its family record does not list, a marriage
// split over two records of one couple, dates in other calendars and before the common era, tags not in capitals, a
// last line cut short, people without a name. Every case also comes back row for row.
TEST_F(MovedTree, EveryParentLinkMarriageAndDateTheFileStates)
{
    // "DATE <date> | NOTE <notes>" of each event of the person, by kind.
    const auto dates = [](FTMoc& db, const QString& name) {
        QStringList out;
        FTPerson* p = personNamed(db, name);
        // An unknown person gives an empty list, so a check fails on its size or content and the
        // pointer is not followed.
        if (!p)
            return out;
        // The birth and the death are not among the other events and either may be null, so they
        // are added one by one. The year is part of each entry: it is 0 for an event whose date
        // could not be held, which separates a date that was understood from one that is only a
        // text in the notes.
        QList<FTEvent*> events = p->otherEvents();
        for (FTEvent* e : {p->birth(), p->death()})
            if (e)
                events << e;
        for (const FTEvent* e : events)
            out << QStringLiteral("%1 '%2' %3 | '%4'").arg(e->subtype(), e->date()).arg(e->year()).arg(e->notes());
        out.sort();
        return out;
    };
    // Ten events of one man, each with another form of date. The bytes have a name because the
    // check reads them again, to count how often each date stood in the file.
    const QByteArray bcAndJulian = "0 @I1@ INDI\n1 NAME Old /Dates/\n1 SEX M\n"
                                   "1 BIRT\n2 DATE 5 AUG 1100 B.C.\n"
                                   "1 DEAT\n2 DATE AUG 1100 B.C.\n"
                                   "1 RESI\n2 DATE 5 MAY 5 B.C.\n"
                                   "1 OCCU Scribe\n2 DATE ABT 560 BC\n"
                                   "1 EDUC School\n2 DATE @#DJULIAN@ 19 AUG 14\n"
                                   "1 GRAD College\n2 DATE @#DJULIAN@ 15 MAR 44 BC\n"
                                   "1 RETI\n2 DATE INT @#DJULIAN@ 1700 (in the reign of Anne)\n"
                                   "1 CENS\n2 DATE 1815/1816\n"
                                   "1 EMIG\n2 DATE 12 MAR 1637/1638\n"
                                   "1 IMMI\n2 DATE 1708/9\n";
    // Two couples without a MARR line, one with a note and the other with a citation under the
    // family record. Two cases use the file, one as it is and one after the user changed the
    // events, so the difference in the export comes from that change alone.
    const QByteArray familyNotes = "0 @S1@ SOUR\n1 TITL Parish book\n"
                                   "0 @I1@ INDI\n1 NAME Nat /Note/\n1 SEX M\n0 @I2@ INDI\n1 NAME Nora /Note/\n1 SEX F\n"
                                   "0 @I3@ INDI\n1 NAME Sid /Sour/\n1 SEX M\n0 @I4@ INDI\n1 NAME Sal /Sour/\n1 SEX F\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE They never married\n"
                                   "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 SOUR @S1@\n2 PAGE folio 9\n";
    // Dates the program cannot hold as dates: a death known to have happened with an interpreted date, a leap day
    // and a day no month has, a date without its year, words, two years, months of other calendars without their
    // escape.
    const QByteArray unheldDates = "0 @I1@ INDI\n1 NAME Viki /Vague/\n1 SEX F\n"
                                   "1 BIRT\n2 DATE STILLBORN\n"
                                   "1 DEAT Y\n2 DATE INT 1995 (from estimated age)\n"
                                   "1 CHR\n2 DATE 29 FEB 1634/35\n"
                                   "1 BAPM\n2 DATE 31 APR 1807\n"
                                   "1 BURI\n2 DATE 10 JAN\n"
                                   "1 RESI\n2 DATE Deceased\n"
                                   "1 EDUC School\n2 DATE 1076 OR 1088\n"
                                   "1 GRAD College\n2 DATE 15 NSN 5600\n"
                                   "1 RETI\n2 DATE 18 BRUM 8\n"
                                   "0 @I2@ INDI\n1 NAME Dan /Dead/\n1 SEX M\n1 DEAT\n2 DATE DEAD\n";
    // A census with a type, a source and a note, and tags of other programs for a separation and a
    // divorce, all under one family. The RESN line is there as the contrast: it is the one that is
    // left out and has to be reported.
    const QByteArray familyEvents = "0 @S1@ SOUR\n1 TITL Census returns\n"
                                    "0 @I1@ INDI\n1 NAME Cen /Sus/\n1 SEX M\n0 @I2@ INDI\n1 NAME Cenia /Sus/\n1 SEX F\n"
                                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 RESN privacy\n"
                                    "1 CENS\n2 TYPE Householders\n2 DATE 1881\n2 PLAC Leeds, Yorkshire\n"
                                    "2 SOUR @S1@\n3 PAGE roll 7\n2 NOTE The whole family at home\n"
                                    "1 RESI\n2 DATE 1890\n2 PLAC York\n"
                                    "1 _SEPR\n2 DATE 1905\n2 PLAC Selby\n2 SOUR @S1@\n2 NOTE Lived apart\n"
                                    "1 _SEPARATED\n2 DATE 1907\n"
                                    "1 _DIV\n2 DATE 1910\n2 PLAC Hull\n";
    const Case cases[] = {
        {"a FAMC line naming a family the person is a partner in links nothing, the log says why, and nobody is "
         "invented",
         "0 @I1@ INDI\n1 NAME Sam /Self/\n1 SEX M\n1 FAMS @F1@\n1 FAMC @F1@\n2 PEDI birth\n"
         "0 @I2@ INDI\n1 NAME Sue /Self/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Ole /Alone/\n1 SEX M\n1 FAMS @F2@\n1 FAMC @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 // Each of the two men names as his parents the family in which he is a partner,
                 // which would make him his own child. No link may come of it. Ole's family names
                 // one partner, so a made-up wife is expected, but nobody beyond her.
                 EXPECT_EQ(parentChildLinks(*db->db), QStringList());
                 EXPECT_EQ(names(*db->db), QStringList({"Ole Alone", "Sam Self", "Sue Self", "Wife of Ole Alone"}));
             }
             // Counts the records of people in the export: three from the file. The made-up wife
             // is in the database and has to be absent here, and so do the FAMC lines, as there is
             // no link to write.
             EXPECT_EQ(exported.count(QRegularExpression("\r\n0 @I\\d+@ INDI\r\n")), 3) << exported.toStdString();
             EXPECT_FALSE(exported.contains("Wife of"));
             EXPECT_FALSE(exported.contains("FAMC"));
             EXPECT_TRUE(first.log.contains("line 8. Sam Self is named a child of the family record at line 19 by the "
                                            "person's own FAMC line, but is a partner in that family: not linked as "
                                            "a child of it."))
                 << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("line 18. Ole Alone is named a child of the family record at line 22"));
             EXPECT_TRUE(first.log.contains("INDI.FAMC.PEDI, invalid value = \"birth\", record ignored, the person is "
                                            "a partner in the family @F1@"));
             EXPECT_FALSE(first.log.contains("FAMC line only"));
         }},
        {"dates before the common era with a day or month or without dots, Julian years of few digits, an "
         "interpreted date and dual years go out as the file wrote them; the import's notes of them do not",
         bcAndJulian,
         [&dates, bcAndJulian](Imported& first, const QString& exported, Imported& second) {
             // The order of this list matters: the first seven are dates the program cannot hold,
             // and the check of the log takes them with mid(0, 7). The last three are dual years,
             // for which a date is stored.
             const QStringList written = {"5 AUG 1100 B.C.", "AUG 1100 B.C.", "5 MAY 5 B.C.", "ABT 560 BC",
                 "@#DJULIAN@ 19 AUG 14", "@#DJULIAN@ 15 MAR 44 BC", "INT @#DJULIAN@ 1700 (in the reign of Anne)",
                 "1815/1816", "12 MAR 1637/1638", "1708/9"};
             for (const QString& date : written) {
                 EXPECT_TRUE(exported.contains("\r\n2 DATE " + date + "\r\n")) << date.toStdString();
                 // Once, as the file had it: its note, which only repeats it, is left out.
                 EXPECT_EQ(exported.count(date), QString::fromUtf8(bcAndJulian).count(date)) << date.toStdString();
             }
             EXPECT_FALSE(exported.contains("DATE ABT 1815")) << exported.toStdString();
             const QStringList before = dates(*first.db, "Old Dates");
             ASSERT_EQ(before.size(), 10);
             // The dual years are held as about their first year, as before; the rest the program cannot hold.
             for (const char* held : {"CENS 'abt 1815' 1815", "EMIG 'abt 12 Mar 1637' 1637", "IMMI 'abt 1708' 1708"})
                 EXPECT_EQ(before.filter(QString::fromLatin1(held)).size(), 1) << held << before.join('\n').toStdString();
             // Seven events have neither a date nor a year, and with the three dual years above
             // they make up all ten. The text of each is in its notes, from where the export takes
             // it, and the second import must give the same ten entries.
             EXPECT_EQ(before.filter(QRegularExpression("'' 0 \\| ")).size(), 7) << before.join('\n').toStdString();
             EXPECT_EQ(dates(*second.db, "Old Dates"), before);
             // The log names each date the program could not hold.
             for (const QString& date : written.mid(0, 7))
                 EXPECT_TRUE(first.log.contains("date format not valid for Kinloom, value = \"" + date
                                                + "\", appended to Notes"))
                     << date.toStdString();
         }},
        {"a couple the file gives no marriage leaves with none: the family record's note and citation go out on it",
         familyNotes,
         [](Imported& first, const QString& exported, Imported& second) {
             // The program keeps such notes and citations on a marriage event, even for a couple
             // without a marriage in the file. That is a matter of storage and must not leave as a
             // statement that the two were married.
             EXPECT_FALSE(exported.contains("MARR")) << exported.toStdString();
             const QStringList nat = recordLines(exported, "0 @F1@ FAM");
             // At level 1 the note belongs to the family, at level 2 it would belong to an event.
             // The "@" shows that the note goes out as a pointer to a note record. The citation
             // and its page are checked at the same levels, 1 and 2.
             EXPECT_EQ(nat.filter(QRegularExpression("^1 NOTE @")).size(), 1) << nat.join('\n').toStdString();
             const QStringList sid = recordLines(exported, "0 @F2@ FAM");
             EXPECT_TRUE(sid.contains("1 SOUR @S1@")) << sid.join('\n').toStdString();
             EXPECT_TRUE(sid.contains("2 PAGE folio 9"));
             for (Imported* db : {&first, &second}) {
                 FTSpouseRel* nats = coupleWith(*db->db, "Nat Note");
                 // In both databases the event exists and holds what the file said of the family.
                 // The second import reads the lines from the family record again and has to put
                 // them in the same place.
                 ASSERT_TRUE(nats && nats->marriage());
                 EXPECT_EQ(nats->marriage()->notes(), "They never married");
                 FTSpouseRel* sids = coupleWith(*db->db, "Sid Sour");
                 ASSERT_TRUE(sids && sids->marriage());
                 ASSERT_EQ(sids->marriage()->sourceRels().size(), 1);
                 EXPECT_EQ(sids->marriage()->sourceRels().first()->reference(), "folio 9");
             }
         }},
        {"a marriage the user gives a date, or a note of its own, goes out as a marriage",
         familyNotes,
         [](Imported&, const QString& exported, Imported& second) {
             const QStringList nat = recordLines(exported, "0 @F1@ FAM");
             // Once the user has said something about the marriage itself, it is one: the MARR
             // line is written, and the family's note and citation move under it to level 2. For
             // Nat a date made the difference, for Sid a note.
             EXPECT_TRUE(nat.contains("1 MARR")) << nat.join('\n').toStdString();
             EXPECT_TRUE(nat.contains("2 DATE 01 MAY 1950"));
             EXPECT_EQ(nat.filter(QRegularExpression("^2 NOTE @")).size(), 1);
             const QStringList sid = recordLines(exported, "0 @F2@ FAM");
             EXPECT_TRUE(sid.contains("1 MARR")) << sid.join('\n').toStdString();
             EXPECT_TRUE(sid.contains("2 SOUR @S1@"));
             FTSpouseRel* nats = coupleWith(*second.db, "Nat Note");
             ASSERT_TRUE(nats && nats->marriage());
             EXPECT_EQ(nats->marriage()->year(), 1950);
             EXPECT_EQ(nats->marriage()->notes(), "They never married");
             FTSpouseRel* sids = coupleWith(*second.db, "Sid Sour");
             ASSERT_TRUE(sids && sids->marriage());
             // The first database is not checked, since it was changed before the export. The
             // second one shows whether the change arrived and whether the note that was there
             // before is still there beside the new date.
             EXPECT_EQ(sids->marriage()->notes(), "In the register of banns");
         },
         [](FTMoc& db) {
             // Runs on the first database after its import and before its export. Both couples
             // have a marriage event to change although the file has no MARR line, because the
             // import keeps the note and the citation there.
             coupleWith(db, "Nat Note")->marriage()->setDate("1 May 1950");
             coupleWith(db, "Sid Sour")->marriage()->setNotes("In the register of banns");
         }},
        {"a second marriage of a couple is named in the log, in one family record or in another",
         "0 @I1@ INDI\n1 NAME Max /Twice/\n1 SEX M\n0 @I2@ INDI\n1 NAME Mia /Twice/\n1 SEX F\n"
         "0 @I3@ INDI\n1 NAME Lou /Again/\n1 SEX M\n0 @I4@ INDI\n1 NAME Lea /Again/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1900\n1 MARR\n2 DATE 1910\n2 PLAC Rome\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 DATE 1920\n"
         "0 @F3@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 DATE 1925\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 // The two couples reach the same result by different ways: Max has both marriages
                 // in one family record, Lou has them in two records. The earlier one stays the
                 // marriage and the later one becomes the alternate event.
                 for (const auto& [name, year, again] : {std::tuple{"Max Twice", 1900, 1910},
                                                         std::tuple{"Lou Again", 1920, 1925}}) {
                     FTSpouseRel* couple = coupleWith(*db->db, name);
                     ASSERT_TRUE(couple && couple->marriage()) << name;
                     EXPECT_EQ(couple->marriage()->year(), year);
                     ASSERT_EQ(couple->otherMarriageEvents().size(), 1) << name;
                     EXPECT_EQ(couple->otherMarriageEvents().first()->year(), again);
                 }
             }
             EXPECT_TRUE(first.log.contains("line 21. A second marriage of Max Twice and Mia Twice: kept as an "
                                            "alternate marriage of the couple."))
                 << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("line 32. A second marriage of Lou Again and Lea Again: kept as an "
                                            "alternate marriage of the couple."));
         }},
        {"a kept date goes out only while the event's note holds it as the import wrote it",
         "0 @I1@ INDI\n1 NAME Jul /Ian/\n1 SEX M\n1 BIRT\n2 DATE @#DJULIAN@ 11 FEB 1731/32\n"
         "1 CHR\n2 DATE 1815/1816\n1 BURI\n2 DATE @#DJULIAN@ 3 MAR 1790\n",
         [](Imported&, const QString& exported, Imported& second) {
             // The note is what proves that the stored text still is the file's. The user changed
             // "11 FEB" to "12 FEB" and "1816" to "1817", so neither date may go out in its first
             // form.
             EXPECT_FALSE(exported.contains("11 FEB 1731/32")) << exported.toStdString();
             EXPECT_FALSE(exported.contains("1815/1816"));
             // With the kept text gone, the christening falls back on the date the program holds,
             // about 1815. The burial was not touched, and goes out in its own calendar as before.
             EXPECT_TRUE(exported.contains("2 DATE ABT 1815\r\n"));
             EXPECT_TRUE(exported.contains("2 DATE @#DJULIAN@ 3 MAR 1790\r\n"));
             FTPerson* jul = personNamed(*second.db, "Jul Ian");
             ASSERT_TRUE(jul && jul->birth());
             EXPECT_EQ(jul->birth()->notes(), "@#DJULIAN@ 12 FEB 1731/32");
             // The loop looks for the christening by its kind, since the order of the two events
             // is not fixed. The size is checked first; it also shows that the burial came back.
             ASSERT_EQ(jul->otherEvents().size(), 2);
             for (const FTEvent* e : jul->otherEvents()) {
                 if (e->subtype() == "CHR") {
                     EXPECT_EQ(e->notes(), "1815/1817");
                 }
             }
         },
         [](FTMoc& db) {
             FTPerson* jul = personNamed(db, "Jul Ian");
             // The changes are as small as they can be, one digit each. A comparison that only
             // looked at the beginning of the note, or at the calendar escape, would miss them.
             jul->birth()->setNotes("@#DJULIAN@ 12 FEB 1731/32");
             for (FTEvent* e : jul->otherEvents())
                 if (e->subtype() == "CHR")
                     e->setNotes("1815/1817");
         }},
        {"a child only its own record names is its family's child, with its pedigree, once; the log names the link",
         "0 @I1@ INDI\n1 NAME Paul /Famc/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
         "0 @I2@ INDI\n1 NAME Pam /Famc/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Kit /Famc/\n1 SEX F\n1 FAMC @F1@\n2 PEDI adopted\n"
         "0 @I4@ INDI\n1 NAME Kim /Famc/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @I5@ INDI\n1 NAME Sol /Famc/\n1 SEX M\n1 FAMC @F2@\n2 PEDI foster\n"
         "0 @I6@ INDI\n1 NAME Lone /Famc/\n1 SEX M\n1 FAMC @F9@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n",
         [](Imported& first, const QString& exported, Imported& second) {
             // Kit and Sol are named as children by their own records alone, Kim by both sides. F2
             // has one partner, so Sol also gets a link to the made-up wife, of the same kind,
             // Foster. Lone names a family that does not exist and has no link.
             const QStringList expected = {"Pam Famc > Kim Famc: Natural ", "Pam Famc > Kit Famc: Adopted ",
                 "Paul Famc > Kim Famc: Natural ", "Paul Famc > Kit Famc: Adopted ", "Paul Famc > Sol Famc: Foster ",
                 "Wife of Paul Famc > Sol Famc: Foster "};
             EXPECT_EQ(parentChildLinks(*first.db), expected);
             EXPECT_EQ(parentChildLinks(*second.db), expected);
             EXPECT_TRUE(first.log.contains("line 16. Kit Famc is a child of the family record at line 31 by the "
                                            "person's own FAMC line only (that record does not list the person as a "
                                            "child): linked as the child of Paul Famc and Pam Famc."))
                 << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("line 25. Sol Famc is a child of the family record at line 35 by the person's own "
                                            "FAMC line only (that record does not list the person as a child): "
                                            "linked as the child of Paul Famc and Wife of Paul Famc."));
             // Two messages, for Kit and Sol. Kim is listed by the family as well, so his link
             // needs no remark, and Lone's line is reported as a dangling pointer instead.
             EXPECT_EQ(first.log.count("FAMC line only"), 2);
             EXPECT_TRUE(first.log.contains("Pointer = F9"));
             // The export lists every child in its family, once.
             EXPECT_EQ(recordLines(exported, "0 @F1@ FAM").filter(QRegularExpression("^1 CHIL")),
                       QStringList({"1 CHIL @I3@", "1 CHIL @I4@"}));
             // The export lists the children in their family records, so the second import finds
             // both sides agreeing and has nothing to conclude by itself.
             EXPECT_FALSE(second.log.contains("FAMC line only"));
         }},
        {"a marriage with nothing but citations takes the dated one of the couple's second record, and keeps them",
         "0 @S1@ SOUR\n1 TITL Licences\n0 @S2@ SOUR\n1 TITL Parish book\n"
         "0 @I1@ INDI\n1 NAME Ned /Wed/\n1 SEX M\n0 @I2@ INDI\n1 NAME Nell /Wed/\n1 SEX F\n"
         "0 @I3@ INDI\n1 NAME Fred /Fam/\n1 SEX M\n0 @I4@ INDI\n1 NAME Fay /Fam/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 SOUR @S2@\n3 PAGE licence 7\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1910\n2 PLAC Leeds\n2 SOUR @S1@\n3 PAGE entry 3\n"
         "0 @F3@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 SOUR @S2@\n2 PAGE folio 3\n"
         "0 @F4@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 DATE 1920\n2 PLAC York\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 for (const auto& [name, year, place, pages] :
                      {std::tuple{"Ned Wed", 1910, "Leeds", QStringList{"licence 7", "entry 3"}},
                       std::tuple{"Fred Fam", 1920, "York", QStringList{"folio 3"}}}) {
                     // Adds the name to every failure reported in this round of the loop, so the
                     // checks below need not repeat it.
                     SCOPED_TRACE(name);
                     FTSpouseRel* couple = coupleWith(*db->db, name);
                     ASSERT_TRUE(couple && couple->marriage());
                     EXPECT_EQ(couple->marriage()->year(), year);
                     EXPECT_EQ(couple->marriage()->place(), place);
                     EXPECT_TRUE(couple->otherMarriageEvents().isEmpty());
                     // The citations are sorted by their keys, so those stored first come first:
                     // the licence of the first family record and then the entry of the second.
                     // That the expected lists have this order means that the earlier citation was
                     // there before the marriage took the later date.
                     QList<FTSourceRel*> citations = couple->marriage()->sourceRels();
                     std::sort(citations.begin(), citations.end(),
                               [](const FTSourceRel* a, const FTSourceRel* b) { return a->primaryKey() < b->primaryKey(); });
                     QStringList got;
                     for (const FTSourceRel* c : citations)
                         got << c->reference();
                     EXPECT_EQ(got, pages);
                 }
             }
             const QStringList ned = recordLines(exported, "0 @F1@ FAM");
             // Filters twice, first for level 1 and then for events. One MARR line must remain:
             // the first record's marriage may neither go out as a second one nor be turned into a
             // general event.
             EXPECT_EQ(ned.filter(QRegularExpression("^1 ")).filter(QRegularExpression("MARR|EVEN")),
                       QStringList{"1 MARR"});
             EXPECT_TRUE(ned.contains("2 DATE 1910"));
             EXPECT_EQ(ned.filter(QRegularExpression("^2 SOUR")).size(), 2);
             EXPECT_TRUE(first.log.contains("Family record at line 26 names a couple that an earlier family record "
                                            "joined; added to that couple: its marriage, in place of the earlier "
                                            "record's marriage that held nothing but 1 citation, kept with it."))
                 << first.log.toStdString();
         }},
        {"dates in other calendars, before the common era, or read only as notes go out as the file wrote them",
         "0 @I1@ INDI\n1 NAME Cal /Endar/\n1 SEX M\n"
         "1 BIRT\n2 DATE @#DJULIAN@ 11 FEB 1731/32\n"
         "1 CHR\n2 DATE @#DHEBREW@ 15 NSN 5600\n"
         "1 BAPM\n2 DATE @#DFRENCH R@ 18 BRUM 8\n2 NOTE Baptised at home\n"
         "1 RESI\n2 NOTE In a tent\n2 DATE ABT 560 B.C.\n"
         "1 OCCU Scribe\n2 DATE 510 B.C.\n"
         "1 EDUC School\n2 DATE CAL 1850\n"
         "1 GRAD College\n2 DATE from 1900 to 1905\n"
         "1 DEAT\n2 DATE @#djulian@ 3 mar 1790\n",
         [&dates](Imported& first, const QString& exported, Imported& second) {
             // The dates go out with the words the file used, but in capitals: "from 1900 to 1905"
             // becomes "FROM 1900 TO 1905", and the escape and month of the last one are raised
             // too. Apart from that nothing may be converted or abbreviated.
             for (const char* line : {"2 DATE @#DJULIAN@ 11 FEB 1731/32", "2 DATE @#DHEBREW@ 15 NSN 5600",
                                      "2 DATE @#DFRENCH R@ 18 BRUM 8", "2 DATE ABT 560 B.C.", "2 DATE 510 B.C.",
                                      "2 DATE CAL 1850", "2 DATE FROM 1900 TO 1905", "2 DATE @#DJULIAN@ 3 MAR 1790"})
                 EXPECT_TRUE(exported.contains(QString::fromLatin1(line) + "\r\n")) << line;
             // Their notes only repeat them: another program reading the file gets each date once.
             for (const char* note : {"1731/32", "5600", "BRUM", "B.C.", "CAL", "1905", "1790"})
                 EXPECT_FALSE(exported.contains(QRegularExpression(QStringLiteral("CON[CT] .*%1").arg(note)))) << note;
             // A note that has more than the date in it still goes out, with the rest of its text.
             // Only the repeated date is left off in front of it.
             EXPECT_TRUE(exported.contains("CONC Baptised at home"));
             const QStringList before = dates(*first.db, "Cal Endar");
             EXPECT_EQ(before.size(), 8);
             EXPECT_TRUE(before.contains("GRAD '1900' 1900 | 'FROM 1900 TO 1905'")) << before.join('\n').toStdString();
             // In the file the note comes before the date, but in the event the date is put in
             // front, with a line break after it. The order therefore does not depend on that of
             // the lines, which lets the export recognise the date at the start of the notes.
             EXPECT_TRUE(before.contains("RESI '' 0 | 'ABT 560 B.C.\nIn a tent'")) << before.join('\n').toStdString();
             EXPECT_EQ(dates(*second.db, "Cal Endar"), before);
         }},
        {"tags not in capitals are read in capitals; values and identifiers keep their case",
         "0 @I000017@ Indi\n1 Name Mixed /Case/\n1 sex F\n1 Birt\n2 date 2 JAN 1900\n2 Plac Leeds\n1 Famc @f1@\n"
         "1 _Godparent Tom\n"
         "0 @i2@ indi\n1 name Ida /Low/\n1 Sex M\n1 fams @f1@\n"
         "0 @f1@ fam\n1 husb @i2@\n1 chil @I000017@\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* mixed = personNamed(*db->db, "Mixed Case");
                 ASSERT_TRUE(mixed && mixed->birth());
                 // The identifier has leading zeros and reads as the number 17. The pointers in
                 // this file are lower case, "@f1@" and "@i2@", and the links still have to be
                 // found, so tags may be raised to capitals but identifiers are compared as they
                 // are.
                 EXPECT_EQ(mixed->numericId(), 17);
                 EXPECT_TRUE(mixed->isFemale());
                 EXPECT_EQ(mixed->birth()->year(), 1900);
                 EXPECT_EQ(mixed->birth()->place(), "Leeds");
                 EXPECT_TRUE(parentChildLinks(*db->db).contains("Ida Low > Mixed Case: Natural "));
             }
             EXPECT_TRUE(first.log.contains("The tag \"Indi\" at line 4 is not written in capitals: it was read as "
                                            "INDI, as is every tag of the file that is not."))
                 << first.log.toStdString();
             EXPECT_EQ(first.log.count("not written in capitals"), 1);
             // A custom tag is the program's own: its case is left as it was.
             EXPECT_TRUE(first.log.contains("line 11. INDI._Godparent, custom tag")) << first.log.toStdString();
             EXPECT_TRUE(exported.contains("1 NAME Mixed /Case/\r\n"));
             EXPECT_FALSE(second.log.contains("not written in capitals"));
         }},
        {"a last line cut short is named, and nothing of it stored",
         "0 HEAD\n1 SOUR OTHERPROGRAM\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Cut/\n1 SEX F\n1 BIRT\n2 PLAC York\n"
         "2 DATE 1 JAN 19",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* ann = personNamed(*db->db, "Ann Cut");
                 ASSERT_TRUE(ann && ann->birth());
                 // "1 JAN 19" reads like a date, but the line has no end and may have been the
                 // start of "1 JAN 1900". Storing the year 19 would be worse than having none, so
                 // the event keeps only the place of the whole line before.
                 EXPECT_EQ(ann->birth()->year(), 0);
                 EXPECT_EQ(ann->birth()->date(), "");
                 EXPECT_EQ(ann->birth()->place(), "York");
             }
             // The lost line is quoted in the log with its number, 9, so the user can see what the
             // file still had and add it by hand.
             EXPECT_TRUE(first.log.contains("The last line of the file, line 9, has no line end and no trailer "
                                            "follows it: it was cut short, and was not read. The line was: "
                                            "2 DATE 1 JAN 19"))
                 << first.log.toStdString();
             EXPECT_FALSE(exported.contains("DATE 1 JAN"));
         }},
        {"people the file gave no name, or an empty one, go out with the NAME line as the file wrote it",
         "0 @I1@ INDI\n1 SEX M\n1 BIRT\n2 DATE 1900\n"
         "0 @I2@ INDI\n1 NAME\n1 SEX F\n1 BIRT\n2 DATE 1901\n"
         "0 @I3@ INDI\n1 NAME //\n1 SEX F\n1 BIRT\n2 DATE 1902\n",
         [](Imported& first, const QString& exported, Imported& second) {
             EXPECT_EQ(names(*first.db), QStringList({"Unknown", "Unknown", "Unknown"}));
             EXPECT_EQ(names(*second.db), QStringList({"Unknown", "Unknown", "Unknown"}));
             // Pairs each person's number with the NAME lines expected: none at all, an empty one,
             // and one with empty slashes. The made-up word "Unknown" may not go out, since
             // another program would take it for a name.
             for (const auto& [id, nameLines] : {std::pair{1, QStringList()}, std::pair{2, QStringList{"1 NAME"}},
                                                 std::pair{3, QStringList{"1 NAME //"}}})
                 EXPECT_EQ(recordLines(exported, QStringLiteral("0 @I%1@ INDI").arg(id)).filter("NAME"), nameLines)
                     << id;
         }},
        {"every date the program cannot hold goes out as the file wrote it, under a death with Y too, a text that "
         "is no date as a date phrase; the log names each",
         unheldDates,
         [&dates](Imported& first, const QString& exported, Imported& second) {
             const QStringList viki = recordLines(exported, "0 @I1@ INDI");
             // The death known to have happened keeps its Y and its date.
             const qsizetype death = viki.indexOf("1 DEAT Y");
             // indexOf gives -1 when the line is not found. The check stops there, as the next
             // line asks for the entry after it. The date has to follow the death directly, which
             // ties it to this event and to no other.
             ASSERT_GE(death, 0) << viki.join('\n').toStdString();
             EXPECT_EQ(viki.value(death + 1), "2 DATE INT 1995 (from estimated age)") << viki.join('\n').toStdString();
             for (const char* line : {"2 DATE (29 FEB 1634/35)", "2 DATE (31 APR 1807)", "2 DATE (10 JAN)",
                                      "2 DATE (STILLBORN)", "2 DATE (Deceased)", "2 DATE (1076 OR 1088)",
                                      "2 DATE (15 NSN 5600)", "2 DATE (18 BRUM 8)"})
                 EXPECT_TRUE(exported.contains(QString::fromLatin1(line) + "\r\n")) << line << exported.toStdString();
             // Two forms are used. "INT 1995 (from estimated age)" is a GEDCOM date and goes out
             // bare, while words and impossible days are put in parentheses, which GEDCOM reads as
             // a phrase. Either way the text inside is the file's own.
             EXPECT_TRUE(recordLines(exported, "0 @I2@ INDI").contains("2 DATE (DEAD)"));
             // Once: the import's note of each only repeats it.
             const QString people = viki.join('\n') + recordLines(exported, "0 @I2@ INDI").join('\n');
             // Counted in the two records together, each text must occur once: in its DATE line
             // and not again in the note under it.
             for (const char* text : {"1634/35", "31 APR", "10 JAN", "STILLBORN", "Deceased", "1076", "NSN", "BRUM",
                                      "DEAD", "from estimated"})
                 EXPECT_EQ(people.count(QString::fromLatin1(text)), 1) << text;
             const QStringList before = dates(*first.db, "Viki Vague");
             // Nine events: birth, death and seven others. The death keeps "Y" as its date and the
             // interpreted date in its notes; the others have an empty date and the year 0.
             ASSERT_EQ(before.size(), 9) << before.join('\n').toStdString();
             EXPECT_TRUE(before.contains("DEAT 'Y' 0 | 'INT 1995 (from estimated age)'")) << before.join('\n').toStdString();
             EXPECT_TRUE(before.contains("BIRT '' 0 | 'STILLBORN'"));
             EXPECT_EQ(dates(*second.db, "Viki Vague"), before);
             EXPECT_EQ(dates(*second.db, "Dan Dead"), dates(*first.db, "Dan Dead"));
             for (const char* text : {"INT 1995 (from estimated age)", "29 FEB 1634/35", "31 APR 1807", "10 JAN",
                                      "STILLBORN", "Deceased", "DEAD", "1076 OR 1088", "15 NSN 5600", "18 BRUM 8"})
                 EXPECT_TRUE(first.log.contains(QStringLiteral("date format not valid for Kinloom, value = \"%1\", "
                                                               "appended to Notes").arg(QString::fromLatin1(text))))
                     << text;
             // And the place form the export writes, in its header.
             EXPECT_TRUE(exported.contains("\r\n1 PLAC\r\n2 FORM City, County, State, Country\r\n"));
         }},
        {"a date given by the user since goes out in place of the file's",
         unheldDates,
         [](Imported&, const QString& exported, Imported& second) {
             const QStringList viki = recordLines(exported, "0 @I1@ INDI");
             EXPECT_TRUE(viki.contains("2 DATE 01 MAY 1995")) << viki.join('\n').toStdString();
             // The death now has a real date, which itself says that it took place. The Y would be
             // redundant, and the file's text must not go out beside the new date, even if the
             // notes still hold it.
             EXPECT_FALSE(viki.contains("1 DEAT Y"));
             EXPECT_FALSE(exported.contains("2 DATE INT 1995")) << exported.toStdString();
             EXPECT_FALSE(exported.contains("2 DATE (STILLBORN)"));
             FTPerson* viki2 = personNamed(*second.db, "Viki Vague");
             ASSERT_TRUE(viki2 && viki2->death() && viki2->birth());
             EXPECT_EQ(viki2->death()->year(), 1995);
             EXPECT_EQ(viki2->birth()->year(), 1900);
         },
         [](FTMoc& db) {
             FTPerson* viki = personNamed(db, "Viki Vague");
             // One event that had "Y" and one that had no date, both changed before the export.
             // The day in "1 May 1995" and the bare year "1900" are two forms of date the program
             // can hold.
             viki->death()->setDate("1 May 1995");
             viki->birth()->setDate("1900");
         }},
        {"a date read only in part, a doubt or a sign beside it, is kept whole and goes out as written; no year is "
         "made of it",
         "0 @I1@ INDI\n1 NAME Doubt /Full/\n1 SEX M\n"
         "1 BIRT\n2 DATE 1908 ?\n1 CHR\n2 DATE 1322?\n1 BAPM\n2 DATE 15 NOV 1037 (?)\n"
         "1 RESI\n2 DATE 1934-\n1 EDUC School\n2 DATE 11st\n1 DEAT\n2 DATE 10+\n",
         [&dates](Imported& first, const QString& exported, Imported& second) {
             // Each text begins with digits that could be taken for a year, such as 1908, or even
             // 11 and 10. Taking them would drop the doubt or the sign beside them and turn an
             // uncertain statement into a certain one.
             const QStringList written = {"1908 ?", "1322?", "15 NOV 1037 (?)", "1934-", "11st", "10+"};
             for (const QString& date : written) {
                 EXPECT_TRUE(exported.contains("\r\n2 DATE (" + date + ")\r\n")) << date.toStdString();
                 // Once in the whole export, so the note that repeats the date is left out. The
                 // parentheses of "15 NOV 1037 (?)" are inside those of the phrase and have to
                 // survive as they are.
                 EXPECT_EQ(exported.count(date), 1) << date.toStdString();
                 EXPECT_TRUE(first.log.contains("date format not valid for Kinloom, value = \"" + date
                                                + "\", appended to Notes"))
                     << date.toStdString();
             }
             const QStringList before = dates(*first.db, "Doubt Full");
             // Six events, all with the year 0. The pattern allows "Y" as well as an empty date,
             // because a death without a usable date is still known to have happened.
             ASSERT_EQ(before.size(), 6);
             // No year of any of them, and each in its event's notes as written.
             EXPECT_EQ(before.filter(QRegularExpression("'(Y)?' 0 \\| ")).size(), 6) << before.join('\n').toStdString();
             for (const QString& date : written)
                 EXPECT_EQ(before.filter("| '" + date + "'").size(), 1) << date.toStdString();
             EXPECT_EQ(dates(*second.db, "Doubt Full"), before);
         }},
        {"a family's census, residence and the family events of other programs stay the couple's, with all under "
         "them, and leave under the family record with their tags",
         familyEvents,
         [](Imported& first, const QString& exported, Imported& second) {
             // An entry reads: kind, year, place, name, number of citations, notes. The tags that
             // begin with an underscore come last because that character sorts after the capital
             // letters. The names "Divorced" and "Separation" are given by the program for tags it
             // knows; "Householders" is the TYPE line of the file.
             const QStringList expected = {"CENS 1881 'Leeds, Yorkshire' 'Householders' 1 'The whole family at home'",
                 "RESI 1890 'York' 'Residence' 0 ''", "_DIV 1910 'Hull' 'Divorced' 0 ''",
                 "_SEPARATED 1907 '' 'Separation' 0 ''", "_SEPR 1905 'Selby' 'Separation' 1 'Lived apart'"};
             for (Imported* db : {&first, &second}) {
                 FTSpouseRel* couple = coupleWith(*db->db, "Cen Sus");
                 ASSERT_TRUE(couple);
                 QStringList events;
                 // The numbers and the texts are filled in by several calls, from the lowest place
                 // upwards, so the order of the calls has to follow that of the places in the
                 // pattern.
                 for (const FTEvent* e : couple->otherMarriageEvents())
                     events << QStringLiteral("%1 %2 '%3' '%4' %5 '%6'")
                                   .arg(e->subtype()).arg(e->year())
                                   .arg(e->place(), e->name()).arg(e->sourceRels().size()).arg(e->notes());
                 events.sort();
                 EXPECT_EQ(events, expected);
                 // The partners have no events of their own from the family record.
                 for (const FTPerson* partner : couple->partners())
                     EXPECT_TRUE(partner->otherEvents().isEmpty()) << partner->name().toStdString();
             }
             const QStringList fam = recordLines(exported, "0 @F1@ FAM");
             for (const char* line : {"1 CENS", "2 DATE 1881", "2 PLAC Leeds, Yorkshire", "2 SOUR @S1@", "3 PAGE roll 7",
                                      "1 RESI", "2 DATE 1890", "1 _SEPR", "2 DATE 1905", "1 _SEPARATED", "1 _DIV",
                                      "2 DATE 1910"})
                 EXPECT_TRUE(fam.contains(QString::fromLatin1(line))) << line << fam.join('\n').toStdString();
             // Two of the five events have a note, the census and the first separation. Both go
             // out as pointers at level 2, so each stands under its own event and not under the
             // family.
             EXPECT_EQ(fam.filter(QRegularExpression("^2 NOTE @")).size(), 2) << fam.join('\n').toStdString();
             // None of these events may be mentioned in the log, as they were read in full. The
             // list covers the tag of each of them.
             for (const char* path : {"FAM.CENS", "FAM.RESI", "FAM._SEPR", "FAM._SEPARATED", "FAM._DIV"})
                 EXPECT_FALSE(first.log.contains(QString::fromLatin1(path))) << path << first.log.toStdString();
             // What is still left out is named for what it is: a tag GEDCOM defines there, and this program
             // does not read.
             EXPECT_TRUE(first.log.contains("FAM.RESN, tag not recognised by Kinloom, record ignored"))
                 << first.log.toStdString();
             // RESN is a tag that GEDCOM defines for a family, so the reason must not blame the
             // file. It is the program that does not read it.
             EXPECT_FALSE(first.log.contains("tag not defined in Gedcom V5.5"));
         }},
        {"a family's residence in a Legacy file is the couple's too",
         "0 HEAD\n1 SOUR Legacy\n2 VERS 7.0\n1 CHAR UTF-8\n"
         "0 @I1@ INDI\n1 NAME Leg /Acy/\n1 SEX M\n0 @I2@ INDI\n1 NAME Lea /Acy/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 RESI\n2 DATE 1920\n2 PLAC Ripon\n0 TRLR\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTSpouseRel* couple = coupleWith(*db->db, "Leg Acy");
                 ASSERT_TRUE(couple);
                 // The header names a program whose files are read with some rules of their own.
                 // The residence of a family must come out the same there: one event of the
                 // couple, and none for the partners alone.
                 ASSERT_EQ(couple->otherMarriageEvents().size(), 1);
                 EXPECT_EQ(couple->otherMarriageEvents().first()->place(), "Ripon");
                 EXPECT_TRUE(personNamed(*db->db, "Leg Acy")->otherEvents().isEmpty());
             }
             EXPECT_TRUE(recordLines(exported, "0 @F1@ FAM").contains("1 RESI"));
         }},
    };
    runCases(cases, true);

    // A person given a name since goes out with it.
    Imported unnamed = import(write(withHeader("0 @I1@ INDI\n1 NAME //\n1 SEX F\n")));
    ASSERT_TRUE(unnamed.db);
    personNamed(*unnamed.db, "Unknown")->setName("Una Named");
    QString exported;
    exportAll(unnamed.db.get(), &exported);
    // (in capitals when the user's preference says so)
    EXPECT_EQ(recordLines(exported, "0 @I1@ INDI").filter("NAME").value(0).toLower(), "1 name una /named/");
}

TEST_F(MovedTree, EveryLinkKindMarriageCitationAndPlaceFormTheFileStates)
{
    // The lines under a family's child line for that child ("@I3@").
    const auto underChild = [](const QStringList& family, const QString& child) {
        // Collects the lines between one child's line and the next line of level 1. A child that
        // is not in the family gives the position -1, and the loop condition tests that first, so
        // the result is an empty list and not the lines from the start of the record.
        QStringList out;
        const qsizetype at = family.indexOf("1 CHIL " + child);
        for (qsizetype i = at + 1; at >= 0 && i < family.size() && !family[i].startsWith(u'1'); ++i)
            out << family[i];
        return out;
    };
    // "reference | notes" of each citation of the event, sorted.
    const auto citations = [](const FTEvent* event) {
        // A null event gives an empty list, so a lost event fails the comparison. The bar between
        // the page and the notes keeps the two apart even when one of them is empty, as in "folio
        // 13 | ".
        QStringList out;
        if (event)
            for (const FTSourceRel* c : event->sourceRels())
                out << c->reference() + " | " + c->notes();
        out.sort();
        return out;
    };
    const Case cases[] = {
        {"adopted, step and foster children of another program's file stay so, each parent's word before the "
         "pedigree's; a kind the program has no type for is the nearest or unstated, and the log names it",
         "0 HEAD\n1 SOUR FTM\n2 VERS 24.0\n1 CHAR UTF-8\n"
         "0 @I1@ INDI\n1 NAME Ray /Rel/\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Rita /Rel/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Ada /Rel/\n1 SEX F\n1 FAMC @F1@\n0 @I4@ INDI\n1 NAME Sam /Rel/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @I5@ INDI\n1 NAME Fay /Rel/\n1 SEX F\n1 FAMC @F1@\n0 @I6@ INDI\n1 NAME Gus /Rel/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @I7@ INDI\n1 NAME Pia /Rel/\n1 SEX F\n1 FAMC @F1@\n"
         "0 @I8@ INDI\n1 NAME Ben /Rel/\n1 SEX M\n1 FAMC @F1@\n2 PEDI birth\n"
         "0 @I9@ INDI\n1 NAME Kit /Rel/\n1 SEX F\n1 FAMC @F1@\n2 PEDI foster\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
         "1 CHIL @I3@\n2 _FREL Adopted\n2 _MREL Adopted\n1 CHIL @I4@\n2 _FREL Step\n2 _MREL Natural\n"
         "1 CHIL @I5@\n2 _FREL Foster\n2 _MREL Foster\n1 CHIL @I6@\n2 _FREL Guardian\n2 _MREL Unknown\n"
         "1 CHIL @I7@\n2 _FREL Private\n2 _MREL Related\n1 CHIL @I8@\n2 _FREL Adopted\n1 CHIL @I9@\n0 TRLR\n",
         [&underChild](Imported& first, const QString& exported, Imported& second) {
             // Seven children of two parents give 14 links. Gus shows the nearest kind, Guardian
             // read as Foster. Pia shows two words without a counterpart, read as Unknown. Ben has
             // a pedigree that says birth, and his father's own line changes that for the father
             // alone. Kit has no words under her line and takes Foster from her pedigree.
             const QStringList expected = {"Ray Rel > Ada Rel: Adopted ", "Ray Rel > Ben Rel: Adopted ",
                 "Ray Rel > Fay Rel: Foster ", "Ray Rel > Gus Rel: Foster ", "Ray Rel > Kit Rel: Foster ",
                 "Ray Rel > Pia Rel: Unknown ", "Ray Rel > Sam Rel: Step ", "Rita Rel > Ada Rel: Adopted ",
                 "Rita Rel > Ben Rel: Natural ", "Rita Rel > Fay Rel: Foster ", "Rita Rel > Gus Rel: Unknown ",
                 "Rita Rel > Kit Rel: Foster ", "Rita Rel > Pia Rel: Unknown ", "Rita Rel > Sam Rel: Natural "};
             EXPECT_EQ(parentChildLinks(*first.db), expected);
             EXPECT_EQ(parentChildLinks(*second.db), expected);
             // Where the two parents differ, or the kind is not the ordinary one, the export
             // writes a line for each parent. Ben's second line, Natural, was not in the file, but
             // without it a reader could not tell that the first does not speak for both.
             const QStringList family = recordLines(exported, "0 @F1@ FAM");
             for (const auto& [child, lines] :
                  {std::pair{"@I3@", QStringList{"2 _FREL Adopted", "2 _MREL Adopted"}},
                   std::pair{"@I4@", QStringList{"2 _FREL Step", "2 _MREL Natural"}},
                   std::pair{"@I6@", QStringList{"2 _FREL Foster", "2 _MREL Unknown"}},
                   std::pair{"@I7@", QStringList{"2 _FREL Unknown", "2 _MREL Unknown"}},
                   std::pair{"@I8@", QStringList{"2 _FREL Adopted", "2 _MREL Natural"}}})
                 EXPECT_EQ(underChild(family, QString::fromLatin1(child)), lines)
                     << child << family.join('\n').toStdString();
             // A changed word is logged with the kind it became, and a word left unstated is
             // logged as that. The contradiction over Ben names both places: his father's line at
             // 62 and his pedigree at 37, with the reason why the first one won.
             for (const char* line :
                  {"FAM.CHIL._FREL, unrecognised value \"Guardian\", kept as the nearest kind of link, Foster",
                   "FAM.CHIL._FREL, unrecognised value \"Private\", the kind of link left unstated",
                   "FAM.CHIL._MREL, unrecognised value \"Related\", the kind of link left unstated",
                   "The file states the link from Ray Rel to the child Ben Rel otherwise: line 62 says Adopted; line "
                   "37 says Natural. One link is kept for a parent and child: Adopted, the parent's own line over a "
                   "pedigree of the whole family."})
                 EXPECT_TRUE(first.log.contains(QString::fromLatin1(line))) << line << first.log.toStdString();
             // "Unknown" is a kind the program has, so reading it is no loss and may not be
             // reported like the words it does not know.
             EXPECT_FALSE(first.log.contains("\"Unknown\""));
         }},
        {"a family of one partner, whose child is not related to him: the partner made up is not related either",
         "0 @I1@ INDI\n1 NAME Ned /Nor/\n1 SEX M\n0 @I2@ INDI\n1 NAME Nat /Nor/\n1 SEX M\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n2 _FREL Not Related\n",
         [](Imported& first, const QString&, Imported& second) {
             // The father is the only partner named, and the child is stated not to be related to
             // him. The kind has to reach the made-up partner as well: a Natural link to her would
             // claim a mother of whom the file says nothing.
             const QStringList expected = {"Ned Nor > Nat Nor: Not Related ", "Wife of Ned Nor > Nat Nor: Not Related "};
             EXPECT_EQ(parentChildLinks(*first.db), expected);
             EXPECT_EQ(parentChildLinks(*second.db), expected);
         }},
        {"a marriage line with nothing under it, or with Y, is a marriage, and leaves as one; a couple the file "
         "gives no marriage leaves with none",
         "0 @I1@ INDI\n1 NAME Mal /Marr/\n1 SEX M\n0 @I2@ INDI\n1 NAME Mia /Marr/\n1 SEX F\n"
         "0 @I3@ INDI\n1 NAME Yves /Yes/\n1 SEX M\n0 @I4@ INDI\n1 NAME Yola /Yes/\n1 SEX F\n"
         "0 @I5@ INDI\n1 NAME Nils /None/\n1 SEX M\n0 @I6@ INDI\n1 NAME Nora /None/\n1 SEX F\n"
         "0 @I7@ INDI\n1 NAME Jon /Join/\n1 SEX M\n0 @I8@ INDI\n1 NAME Joy /Join/\n1 SEX F\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR Y\n"
         "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I6@\n"
         "0 @F4@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n1 MARR\n"
         "0 @F5@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n1 MARR\n2 DATE 1910\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 for (const char* name : {"Mal Marr", "Yves Yes"}) {
                     FTSpouseRel* couple = coupleWith(*db->db, name);
                     ASSERT_TRUE(couple && couple->marriage()) << name;
                     // With and without the Y the line says the same, that a marriage took place.
                     // The event holds it as "Y" in the date, like a death known without its date.
                     EXPECT_EQ(couple->marriage()->date(), "Y") << name;
                 }
                 FTSpouseRel* none = coupleWith(*db->db, "Nils None");
                 ASSERT_TRUE(none && none->marriage());
                 // The couple has a marriage event here too, but an empty one. The difference
                 // between "Y" and nothing is what lets the export write a MARR line for the first
                 // two couples and none for this one.
                 EXPECT_EQ(none->marriage()->date(), "");
                 // A second record's dated marriage is the one the first only said happened.
                 FTSpouseRel* joined = coupleWith(*db->db, "Jon Join");
                 ASSERT_TRUE(joined && joined->marriage());
                 // The first record only says that there was a marriage, so the date of 1910 from
                 // the second completes it. Two events would mean two marriages, which neither
                 // record claims.
                 EXPECT_EQ(joined->marriage()->year(), 1910);
                 EXPECT_TRUE(joined->otherMarriageEvents().isEmpty());
             }
             for (const char* family : {"0 @F1@ FAM", "0 @F2@ FAM"})
                 EXPECT_TRUE(recordLines(exported, family).contains("1 MARR Y")) << family << exported.toStdString();
             EXPECT_TRUE(recordLines(exported, "0 @F3@ FAM").filter("MARR").isEmpty());
             // With a date under it the line needs no Y, so the record has the plain "1 MARR" once
             // and nothing else with that tag.
             EXPECT_EQ(recordLines(exported, "0 @F4@ FAM").filter("MARR"), QStringList{"1 MARR"});
         }},
        {"citations written under an event's date or place are the event's, with their pages and notes",
         "0 @S1@ SOUR\n1 TITL Parish register\n"
         "0 @I1@ INDI\n1 NAME Cy /Ted/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n3 SOUR @S1@\n4 PAGE folio 12\n"
         "4 NOTE Seen in 1990\n2 PLAC Leeds\n3 SOUR @S1@\n4 PAGE folio 13\n"
         "0 @I2@ INDI\n1 NAME Cat /Ted/\n1 SEX F\n1 BAPL\n2 DATE 1 JAN 1910\n3 SOUR @S1@\n4 PAGE p 3\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 PLAC York\n3 SOUR @S1@\n4 PAGE entry 5\n",
         [&citations](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* cy = personNamed(*db->db, "Cy Ted");
                 ASSERT_TRUE(cy && cy->birth());
                 // One citation stands under the date and one under the place. Both become
                 // citations of the birth, and the sort puts them in order by page. The note of
                 // the first one stays with it, and the second has none.
                 EXPECT_EQ(citations(cy->birth()), QStringList({"folio 12 | Seen in 1990", "folio 13 | "}));
                 // The citations must also know the person, not just the event. Otherwise they
                 // would hang on the event alone and be absent from what is collected for the
                 // person.
                 for (const FTSourceRel* c : cy->birth()->sourceRels())
                     EXPECT_EQ(c->person(), cy);
                 EXPECT_EQ(cy->birth()->place(), "Leeds");
                 FTPerson* cat = personNamed(*db->db, "Cat Ted");
                 ASSERT_TRUE(cat && cat->otherEvents().size() == 1);
                 // An ordinance event is read by the same rule, and so is the marriage below,
                 // whose citation stands under its place. The dates and places themselves must be
                 // there as well.
                 EXPECT_EQ(citations(cat->otherEvents().first()), QStringList({"p 3 | "}));
                 FTSpouseRel* couple = coupleWith(*db->db, "Cy Ted");
                 ASSERT_TRUE(couple && couple->marriage());
                 EXPECT_EQ(citations(couple->marriage()), QStringList({"entry 5 | "}));
                 EXPECT_EQ(couple->marriage()->place(), "York");
             }
             const QStringList cy = recordLines(exported, "0 @I1@ INDI");
             // In the export the citations stand directly under the event, at level 2, with their
             // pages at level 3. The place they had under the date or the place line is not
             // restored, and the log has no complaint about any of them.
             EXPECT_EQ(cy.filter(QRegularExpression("^2 SOUR @S1@$")).size(), 2) << cy.join('\n').toStdString();
             EXPECT_TRUE(cy.contains("3 PAGE folio 12"));
             EXPECT_TRUE(recordLines(exported, "0 @F1@ FAM").contains("3 PAGE entry 5"));
             EXPECT_FALSE(first.log.contains(".SOUR")) << first.log.toStdString();
         }},
        {"the place form the file names is kept with the database and named by its export",
         "0 HEAD\n1 SOUR OTHERPROGRAM\n1 CHAR UTF-8\n1 PLAC\n2 FORM Town, Parish, County, Country\n"
         "0 @I1@ INDI\n1 NAME Pam /Place/\n1 SEX F\n1 BIRT\n2 PLAC Ash, Ripon, Yorkshire, England\n0 TRLR\n",
         [this](Imported& first, const QString& exported, Imported& second) {
             // The line ends around the text make sure that PLAC stands at level 1 with FORM right
             // under it, as in the header, and not at a place of a person.
             const QString form = "\r\n1 PLAC\r\n2 FORM Town, Parish, County, Country\r\n";
             EXPECT_TRUE(exported.contains(form)) << exported.toStdString();
             EXPECT_FALSE(exported.contains("City, County"));
             EXPECT_FALSE(first.log.contains("HEAD.PLAC")) << first.log.toStdString();
             // Every round trip after it.
             QString again;
             // Exports the second database too. The form is then seen to have been read from the
             // exported header and stored again, not just passed on once.
             exportAll(second.db.get(), &again);
             EXPECT_TRUE(again.contains(form));
         }},
        {"a child's sealing to parents stated under the person and again under the family's child line is one "
         "sealing; the log says when the two differ",
         "0 @I1@ INDI\n1 NAME Sid /Seal/\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Sue /Seal/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Kai /Seal/\n1 SEX M\n1 FAMC @F1@\n"
         "1 SLGC\n2 DATE 5 MAY 1990\n2 TEMP SLAKE\n2 FAMC @F1@\n"
         "0 @I4@ INDI\n1 NAME Lia /Seal/\n1 SEX F\n1 FAMC @F1@\n"
         "1 SLGC\n2 DATE 6 JUN 1991\n2 TEMP SLAKE\n2 FAMC @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
         "1 CHIL @I3@\n2 SLGC\n3 DATE 5 MAY 1990\n3 TEMP SLAKE\n"
         "1 CHIL @I4@\n2 SLGC\n3 DATE 7 JUL 1992\n3 TEMP LOGAN\n3 STAT COMPLETED\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 // Kai's two statements agree, so the second adds nothing to the notes. Lia's
                 // differ: the person's own record wins with 1991 and SLAKE, the family's date and
                 // temple are kept as text in front of the program's note, and COMPLETED is taken
                 // over because her own record had no status.
                 for (const auto& [name, year, notes, status] :
                      {std::tuple{"Kai Seal", 1990, "LDS Sealing to Parents \"Sid Seal\" and \"Sue Seal\"", ""},
                       std::tuple{"Lia Seal", 1991,
                                  "Also stated under the family record: date 7 JUL 1992, temple LOGAN\nLDS Sealing to "
                                  "Parents \"Sid Seal\" and \"Sue Seal\"",
                                  "COMPLETED"}}) {
                     FTPerson* p = personNamed(*db->db, name);
                     ASSERT_TRUE(p);
                     // One event for each child, although the sealing is written in two places of
                     // the file. Two would be read as two ceremonies.
                     ASSERT_EQ(p->otherEvents().size(), 1) << name;
                     const FTEvent* sealing = p->otherEvents().first();
                     EXPECT_EQ(sealing->subtype(), "SLGC");
                     EXPECT_EQ(sealing->year(), year);
                     EXPECT_EQ(sealing->ldsTempleCode(), "SLAKE");
                     EXPECT_EQ(sealing->ldsStatus(), status) << name;
                     EXPECT_EQ(sealing->notes(), notes) << name;
                 }
             }
             for (const char* person : {"0 @I3@ INDI", "0 @I4@ INDI"})
                 EXPECT_EQ(recordLines(exported, person).filter("SLGC").size(), 1) << exported.toStdString();
             // Only Lia's second statement is reported, as Kai's said the same. The message tells
             // what became of the values that were not used.
             EXPECT_EQ(first.log.count("stated a second time"), 1) << first.log.toStdString();
             EXPECT_TRUE(first.log.contains("FAM.CHIL.SLGC, stated a second time, appended to Notes, the person's own "
                                            "record states this sealing otherwise: one sealing, the person's, whose "
                                            "notes keep this line's date 7 JUL 1992, temple LOGAN"));
         }},
        {"partners of unknown sex keep the places the file gave them, and neither is a second natural mother",
         "0 @I1@ INDI\n1 NAME Pat /Una/\n1 SEX U\n0 @I2@ INDI\n1 NAME Kim /Una/\n"
         "0 @I3@ INDI\n1 NAME Jo /Una/\n1 SEX M\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n",
         [this](Imported& first, const QString& exported, Imported& second) {
             // Neither partner has a sex that would settle the roles. The file has Kim as HUSB
             // with the higher number and Pat as WIFE with the lower, so an export that arranged
             // them by number would swap them.
             const QStringList expected = {"Kim Una > Jo Una: Natural ", "Pat Una > Jo Una: Natural "};
             EXPECT_EQ(parentChildLinks(*first.db), expected);
             EXPECT_EQ(parentChildLinks(*second.db), expected);
             QString again;
             exportAll(second.db.get(), &again);
             // Checks the export of the first database and that of the second, so a swap that
             // happens only on reading the program's own text is found as well.
             for (const QString& text : {exported, again}) {
                 const QStringList family = recordLines(text, "0 @F1@ FAM");
                 EXPECT_EQ(family.filter(QRegularExpression("^1 (HUSB|WIFE)")),
                           QStringList({"1 HUSB @I2@", "1 WIFE @I1@"}))
                     << family.join('\n').toStdString();
             }
             EXPECT_FALSE(first.log.contains("natural mothers")) << first.log.toStdString();
         }},
    };
    runCases(cases, true);
}

TEST_F(MovedTree, EveryPlacePartSexCitationAndCoordinateTheFileStates)
{
    // The PLAC lines of the exported text, without their tag.
    const auto places = [](const QString& exported) {
        // The pattern works line by line, and the CR of the line end is part of what it captures,
        // since $ matches in front of the line feed. It is therefore taken out of each result.
        QStringList out;
        for (const QRegularExpressionMatch& m :
             QRegularExpression("^2 PLAC (.*)$", QRegularExpression::MultilineOption).globalMatch(exported))
            out << m.captured(1).remove(u'\r');
        return out;
    };
    const auto birthPlace = [](Imported& db, const char* name) {
        // "(none)" stands for a person or a birth that is not there, so it cannot be mixed up with
        // a birth whose place is empty, which one of the cases expects.
        FTPerson* p = personNamed(*db.db, name);
        return p && p->birth() ? p->birth()->place() : QStringLiteral("(none)");
    };
    const Case cases[] = {
        {"a file that names a place form keeps each part of a place in its position, an empty one too, and writes "
         "it back so; a reader is shown the parts that hold something",
         "0 HEAD\n1 SOUR OTHERPROGRAM\n1 CHAR UTF-8\n1 PLAC\n"
         "2 FORM Town , Area code , County , Region , Country, Subdivision\n"
         "0 @I1@ INDI\n1 NAME Tom /Tours/\n1 SEX M\n1 BIRT\n2 PLAC Tours,37261,,Centre-Val de Loire,FRANCE,\n"
         "0 @I2@ INDI\n1 NAME Amy /Amboise/\n1 SEX F\n1 BIRT\n2 PLAC  Amboise ,,Indre-et-Loire ,  ,FRANCE,\n"
         "0 @I3@ INDI\n1 NAME Fra /France/\n1 SEX F\n1 BIRT\n2 PLAC ,,,,FRANCE,\n"
         "0 @I4@ INDI\n1 NAME Nob /Nowhere/\n1 SEX M\n1 BIRT\n2 DATE 1900\n2 PLAC ,,,,,\n0 TRLR\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             // Each row has the name, the place as kept and the place as shown. A blank follows a
             // comma only where a part with text comes next: "Tours,37261,,Centre-Val de
             // Loire,FRANCE," becomes "Tours, 37261,, Centre-Val de Loire, FRANCE,". Blanks around
             // a part go, and a part of blanks counts as empty. A place of commas alone is no
             // place.
             const std::tuple<const char*, QString, QString> expected[] = {
                 {"Tom Tours", "Tours, 37261,, Centre-Val de Loire, FRANCE,", "Tours, 37261, Centre-Val de Loire, FRANCE"},
                 {"Amy Amboise", "Amboise,, Indre-et-Loire,, FRANCE,", "Amboise, Indre-et-Loire, FRANCE"},
                 {"Fra France", ",,,, FRANCE,", "FRANCE"},
                 {"Nob Nowhere", "", ""}};
             for (Imported* db : {&first, &second})
                 for (const auto& [name, kept, shown] : expected) {
                     EXPECT_EQ(birthPlace(*db, name), kept) << name;
                     // The shown text is made from the kept one at the moment of reading, so the
                     // positions stay in the database while a reader sees no double commas.
                     EXPECT_EQ(PlaceParts::shown(birthPlace(*db, name)), shown) << name;
                 }
             // A person's summary (the editor's, the lists', the reports') shows the parts that hold something.
             const QString summary = personNamed(*first.db, "Tom Tours")->nameWithBirthMarriageAndDeathInfo();
             EXPECT_TRUE(summary.contains("Tours, 37261, Centre-Val de Loire, FRANCE")) << summary.toStdString();
             EXPECT_FALSE(summary.contains(",,"));
             const QStringList written = places(exported);
             // Three lines for four people: Nob's place had nothing in it, so no PLAC line is
             // written for him.
             EXPECT_EQ(written, QStringList({"Tours, 37261,, Centre-Val de Loire, FRANCE,",
                                             "Amboise,, Indre-et-Loire,, FRANCE,", ",,,, FRANCE,"}))
                 << exported.toStdString();
             // Each fits the form the export names: six parts.
             EXPECT_TRUE(exported.contains("\r\n2 FORM Town , Area code , County , Region , Country, Subdivision\r\n"));
             for (const QString& place : written)
                 EXPECT_EQ(place.count(u','), 5) << place.toStdString();
         }},
        {"a file that names no place form: empty parts mean nothing, and the place is cleaned as before",
         "0 @I1@ INDI\n1 NAME Tim /Tours/\n1 SEX M\n1 BIRT\n2 PLAC Tours,37261,,Centre-Val de Loire,FRANCE,\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             // The same place as in the case before, but without a form in the header. A position
             // has no meaning then, so the empty parts are dropped in the database itself and in
             // the export.
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(birthPlace(*db, "Tim Tours"), "Tours, 37261, Centre-Val de Loire, FRANCE");
             EXPECT_EQ(places(exported), QStringList({"Tours, 37261, Centre-Val de Loire, FRANCE"}));
         }},
        {"a citation under a person's sex line is the person's, with its page and notes",
         "0 @S1@ SOUR\n1 TITL Census 1881\n"
         "0 @I1@ INDI\n1 NAME Sal /Sex/\n1 SEX F\n2 SOUR @S1@\n3 PAGE sheet 4\n3 NOTE Seen in 1990\n"
         "1 BIRT\n2 DATE 1870\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* sal = personNamed(*db->db, "Sal Sex");
                 ASSERT_TRUE(sal);
                 QStringList own;
                 // A citation that has an event belongs to that event, so it is passed over here.
                 // The text "Sex" at the end of the entry records which fact of the person the
                 // citation was written for.
                 for (const FTSourceRel* c : sal->sourceRels())
                     if (!c->event())
                         own << QStringList{c->source()->title(), c->reference(), c->notes(), c->itemDescribed()}.join(" | ");
                 EXPECT_EQ(own, QStringList({"Census 1881 | sheet 4 | Seen in 1990 | Sex"}));
             }
             const QStringList sal = recordLines(exported, "0 @I1@ INDI");
             // The export writes it as a citation of the person, one level higher than in the
             // file: SOUR at 1 and PAGE at 2. What it was written for still has to come back with
             // the second import, as the loop above expects it there too.
             EXPECT_TRUE(sal.contains("1 SOUR @S1@")) << sal.join('\n').toStdString();
             EXPECT_TRUE(sal.contains("2 PAGE sheet 4"));
             EXPECT_FALSE(first.log.contains("INDI.SEX.")) << first.log.toStdString();
         }},
        {"coordinates written as signed numbers are north and east when positive, south and west when negative, "
         "and leave as the program writes every coordinate; one that is no coordinate is named in the log",
         "0 @I1@ INDI\n1 NAME Max /Map/\n1 SEX M\n"
         "1 BIRT\n2 PLAC Fayetteville, Arkansas\n3 MAP\n4 LATI 36.1867\n4 LONG -94.1288\n"
         "1 DEAT\n2 PLAC Sydney\n3 MAP\n4 LATI -33.8688\n4 LONG +151.2093\n"
         "1 BURI\n2 PLAC London\n3 MAP\n4 LATI N51.5074\n4 LONG W0.1278\n"
         "1 RESI\n2 PLAC Nowhere\n3 MAP\n4 LATI north\n4 LONG 200\n",
         [](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* max = personNamed(*db->db, "Max Map");
                 ASSERT_TRUE(max && max->birth() && max->death());
                 // The sign and the letter are two ways to write the same thing: 36.1867 is
                 // N36.1867 and -94.1288 is W94.1288. A plus sign is allowed, as in Sydney's
                 // longitude. Inside the program the values are signed floats.
                 EXPECT_FLOAT_EQ(max->birth()->latitude(), 36.1867f);
                 EXPECT_FLOAT_EQ(max->birth()->longitude(), -94.1288f);
                 EXPECT_FLOAT_EQ(max->death()->latitude(), -33.8688f);
                 EXPECT_FLOAT_EQ(max->death()->longitude(), 151.2093f);
             }
             const QStringList max = recordLines(exported, "0 @I1@ INDI");
             // Every pair leaves in the one form with a letter and six decimals, whichever way it
             // came in. London was written with letters in the file and looks no different.
             for (const char* line : {"3 _LATI N36.186700", "3 _LONG W94.128800", "3 _LATI S33.868800",
                                      "3 _LONG E151.209300", "3 _LATI N51.507400", "3 _LONG W0.127800"})
                 EXPECT_TRUE(max.contains(line)) << line << max.join('\n').toStdString();
             // The residence keeps its place but has no coordinates, so there are three latitudes
             // for four places. A refused number must not cost the event its place.
             EXPECT_TRUE(max.filter("Nowhere").size() == 1 && max.filter("_LATI").size() == 3)
                 << max.join('\n').toStdString();
             // "north" is no number, and 200 is beyond the 180 degrees a longitude can have. Each
             // of the two has its own reason with its value, although either one alone would have
             // been enough to lose the pair.
             for (const char* line : {"INDI.RESI.PLAC.MAP.LATI, invalid value = \"north\", record ignored",
                                      "INDI.RESI.PLAC.MAP.LONG, invalid value = \"200\", record ignored"})
                 EXPECT_TRUE(first.log.contains(line)) << line << first.log.toStdString();
             EXPECT_FALSE(first.log.contains("not read by any part")) << first.log.toStdString();
         }},
        {"a hemisphere's letter with a minus sign is refused; a coordinate kept without the other is logged, not taken",
         "0 @I1@ INDI\n1 NAME Nina /North/\n1 SEX F\n"
         "1 BIRT\n2 PLAC Lima\n3 MAP\n4 LATI N-12.5\n4 LONG W77.0\n"
         "1 DEAT\n2 PLAC Sea\n3 MAP\n4 LATI S0\n4 LONG E200\n"
         "1 BURI\n2 PLAC Quito\n3 MAP\n4 LATI N0\n4 LONG W78.5\n"
         "1 RESI\n2 PLAC London\n3 MAP\n4 LATI N51.4\n4 LATI N51.5\n4 LONG W0.1\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 FTPerson* nina = personNamed(*db->db, "Nina North");
                 ASSERT_TRUE(nina && nina->birth() && nina->death() && nina->otherEvents().size() == 2);
                 // "N-12.5" says north by its letter and south by its sign. Rather than pick one,
                 // the import refuses it, and with the latitude gone the longitude W77.0 cannot be
                 // kept either.
                 EXPECT_EQ(nina->birth()->latitude(), 0.0f) << "neither north nor south";
                 EXPECT_EQ(nina->birth()->longitude(), 0.0f);
                 EXPECT_EQ(nina->death()->latitude(), 0.0f);
                 for (const FTEvent* e : nina->otherEvents())
                     if (e->place() == "London") {
                         // Two latitudes stand under one place. The later line counts, and the
                         // earlier one is reported as stated twice.
                         EXPECT_FLOAT_EQ(e->latitude(), 51.5f) << "the later line";
                         EXPECT_FLOAT_EQ(e->longitude(), -0.1f);
                     }
             }
             // The common part of three reasons; what follows it tells why the pair was
             // incomplete. For Lima no latitude could be read, for the sea no longitude, and for
             // Quito a value of 0 stands for none.
             const QString alone = ", a coordinate is kept only with the other one of its pair, neither of them 0, "
                                   "record ignored, ";
             for (const QString& line : QStringList{"INDI.BIRT.PLAC.MAP.LATI, invalid value = \"N-12.5\", record ignored, a "
                                        "coordinate with its hemisphere's letter (N or S) has no minus sign",
                                        "INDI.BIRT.PLAC.MAP.LONG" + alone + "no latitude was read beside it",
                                        "INDI.DEAT.PLAC.MAP.LONG, invalid value = \"E200\"",
                                        "INDI.DEAT.PLAC.MAP.LATI" + alone + "no longitude was read beside it",
                                        "INDI.BURI.PLAC.MAP.LATI" + alone + "a coordinate of 0 stands for none",
                                        "INDI.BURI.PLAC.MAP.LONG" + alone + "a coordinate of 0 stands for none",
                                        "INDI.RESI.PLAC.MAP.LATI, stated a second time, record ignored, a later "
                                        "line gives the place's latitude"})
                 EXPECT_TRUE(first.log.contains(line)) << line.toStdString() << first.log.toStdString();
             // Each of them is among the lines not taken, none counted as taken.
             std::set<int> arrows;
             for (const QRegularExpressionMatch& m :
                  QRegularExpression("^line (\\d+)\\. ->", QRegularExpression::MultilineOption).globalMatch(first.log))
                 arrows.insert(m.captured(1).toInt());
             EXPECT_EQ(arrows, (std::set<int>{10, 11, 15, 16, 20, 21, 25})) << first.log.toStdString();
             EXPECT_FALSE(second.log.contains("PLAC._L")) << second.log.toStdString();
         }},
        {"a picture that only citations of a source with a picture link to is logged with the lines that link it",
         "0 @M1@ OBJE\n1 FILE page1.jpg\n2 FORM jpg\n0 @M2@ OBJE\n1 FILE page2.jpg\n2 FORM jpg\n"
         "0 @S1@ SOUR\n1 TITL Census\n"
         "0 @I1@ INDI\n1 NAME Cite /Pic/\n1 SEX M\n1 SOUR @S1@\n2 PAGE 1\n2 OBJE @M1@\n"
         "1 SOUR @S1@\n2 PAGE 2\n2 OBJE @M2@\n0 @I2@ INDI\n1 NAME Cited /Pic/\n1 SEX F\n1 SOUR @S1@\n2 OBJE @M2@\n",
         [](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 const QList<FTSource*> sources = db->db->fetch<FTSource>();
                 ASSERT_EQ(sources.size(), 1);
                 ASSERT_TRUE(sources.first()->picture());
                 EXPECT_EQ(sources.first()->picture()->name(), "page1");
             }
             EXPECT_FALSE(first.log.contains("nothing links to")) << first.log.toStdString();
             EXPECT_TRUE(first.log.contains(QRegularExpression(
                 "^line 7\\. \\S+, tag not recognised by Kinloom, record ignored, a picture no line that links to "
                 "it brought in: 2 lines link to it, the first line 20$", QRegularExpression::MultilineOption)))
                 << first.log.toStdString();
             EXPECT_EQ(first.log.count("OBJE, the source has a picture already and a source holds only one"), 2);
         }},
    };
    runCases(cases, true);
}

// Every line the import does not take has a reason in the log, given by the reader that left it, and counts in the
// log's summary: a line of each kind a reader leaves, in a file of another program, and the files of tests/data.
TEST_F(MovedTree, EveryLineNotTakenHasItsReasonAndCounts)
{
    // One file with a line of each kind that some reader leaves: in the header, in records nobody
    // points to, under people, events, places, families and child lines. When a reader learns to
    // leave another kind of line, a sample of it belongs in here.
    const QByteArray leftLines =
        "0 HEAD\n1 SOUR OTHERPROGRAM\n2 VERS 2.1\n2 CORP Other Ltd\n1 DEST ANY\n1 SUBM @U1@\n1 SUBN @U2@\n"
        "1 FILE left.ged\n1 COPR 2024\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 LANG English\n1 NOTE About it\n"
        "1 CHAR UTF-8\n2 VERS 1.0\n1 PLAC\n2 FORM Town, Country\n2 FORM City, Country\n2 NOTE forms\n"
        "0 @U1@ SUBM\n1 NAME Sub Mitter\n0 @U2@ SUBN\n0 @N9@ NOTE Nobody points here\n0 @R9@ REPO\n1 NAME Archive\n"
        "0 @M9@ OBJE\n1 FILE nowhere.jpg\n0 @X1@ _PLACES\n1 PLAC Leeds\n"
        "0 @N1@ NOTE A shared note\n1 REFN N-1\n1 RIN 5\n1 CHAN\n2 DATE 1 JAN 2000\n"
        "0 @S1@ SOUR\n1 TITL Register\n1 RIN 7\n1 DATA\n2 EVEN BIRT\n2 AGNC Parish\n2 NOTE Kept at the church\n"
        "0 @I1@ INDI\n1 NAME Lou /Left/\n2 _ALIAS Lulu\n1 SEX M\n1 RESN locked\n1 SUBM @U1@\n1 RFN 12\n1 RIN 13\n"
        "1 REFN A-1\n2 TYPE user\n1 CHAN\n2 DATE 1 JAN 2000\n3 TIME 12\n2 NOTE changed\n"
        "1 NOTE @N1@\n1 NOTE Text\n2 CONT more\n3 CONC nested\n"
        "1 BIRT\n2 DATE 1900\n2 AGE 0\n2 AGNC Registry\n2 FAMC @F1@\n2 SOUR @S1@\n3 EVEN BIRT\n"
        "1 FAMS @F2@\n2 NOTE first wife\n1 ASSO @I2@\n2 TYPE INDI\n2 RELA Friend\n2 ROLE odd\n"
        "0 @I2@ INDI\n1 NAME Lea /Left/\n1 SEX Q\n2 QUAY 3\n1 FAMS @F2@\n1 FAMC\n"
        "1 DEAT\n2 PLAC Leeds\n3 FORM City\n3 NOTE About Leeds\n3 MAP\n4 LATI 53.8\n4 LONG -1.55\n4 ALTI 40\n"
        "1 OBJE\n2 FILE lea.jpg\n3 FORM jpg\n4 TYPE photo\n"
        "0 @I3@ INDI\n1 NAME Kid /Left/\n1 SEX M\n1 FAMC @F2@\n"
        "0 @F2@ FAM\n1 HUSB @I1@\n2 AGE 30\n1 WIFE @I2@\n1 NCHI 1\n1 SUBM @U1@\n1 RIN 9\n"
        "1 MARR\n2 DATE 1925\n2 HUSB\n3 AGE 30\n1 CHIL\n1 CHIL @I3@\n2 NOTE adopted late\n2 _FREL Natural\n3 _PROB 85\n"
        "0 TRLR\n";

    // The file made above comes first, because the loop tells it from the others by its position:
    // it has to import, while others of the list may be skipped.
    const QStringList files = QStringList {write(leftLines)} + testFiles();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const Imported imported = import(file);
        if (!imported.db && file != files.first())
            continue; // (a fixture of exported text, no whole file)
        ASSERT_TRUE(imported.db) << imported.failure.toStdString();
        const QString& log = imported.log;
        // Each line listed as not imported has its reason in the log, or is under a line not taken that has one.
        const QString separator = "--------------------------- \nUnprocessed GedRecs follow";
        // Two sets of line numbers from the part of the log before the list. The first has every
        // line with a reason, the second those whose reason says that the record was ignored. The
        // difference matters below: a line that was taken with a remark gives no reason to the
        // lines under it.
        QSet<int> reasoned, ignored;
        for (const QRegularExpressionMatch& m :
             QRegularExpression("^line (\\d+)\\. \\S+, (.*)$", QRegularExpression::MultilineOption)
                 .globalMatch(log.left(log.indexOf(separator)))) {
            reasoned.insert(m.captured(1).toInt());
            if (m.captured(2).contains(", record ignored"))
                ignored.insert(m.captured(1).toInt());
        }
        // A stack of the lines that enclose the current one. Each entry has the indentation of its
        // line in the list and whether the lines below may rely on its reason.
        std::vector<std::pair<qsizetype, bool>> above; // the lines listed above: indentation, gives its reason down
        for (const QRegularExpressionMatch& m :
             QRegularExpression("^line (\\d+)\\. (->)?( *)\\d", QRegularExpression::MultilineOption)
                 .globalMatch(log.mid(log.indexOf(separator)))) {
            const int number = m.captured(1).toInt();
            const bool arrow = !m.captured(2).isEmpty();
            // Drops the lines that are not above the current one: those indented as much or more.
            // What is left on top is its parent. After a line at level 3, for example, a line at
            // level 2 removes that one and its own predecessor at level 2.
            while (!above.empty() && above.back().first >= m.captured(3).size())
                above.pop_back();
            // A line is explained by its own reason or by that of its parent. For a change date
            // that is not taken, the date and time under it need no words of their own.
            const bool hasReason = reasoned.contains(number) || (!above.empty() && above.back().second);
            if (arrow) {
                EXPECT_TRUE(hasReason) << "line " << number << " has no reason in the log";
            }
            // Passes the reason on only if the line itself was left, marked by an arrow or by its
            // reason. Thus a line under a taken line has to have its own reason, even when the
            // taken one is mentioned in the log.
            above.emplace_back(m.captured(3).size(), hasReason && (arrow || ignored.contains(number)));
        }
        // No reader left a line for the log's own reason: each gave its own.
        EXPECT_FALSE(log.contains("not read by any part of the import")) << log.toStdString();
        // One total: the lines marked as not taken in the list, the same lines counted by reason.
        const QRegularExpressionMatch unprocessed =
            QRegularExpression("\nTotal unprocessed GedRecs: (\\d+) = [^\n]*\n").match(log);
        ASSERT_TRUE(unprocessed.hasMatch()) << log.toStdString();
        // The number in this sentence is the sum the log claims. It is compared with the arrows in
        // the list and, further down, with the sum over the reasons, so three independent counts
        // have to agree.
        const int total = unprocessed.captured(1).toInt();
        EXPECT_EQ(log.count(QRegularExpression("^line \\d+\\. ->", QRegularExpression::MultilineOption)), total);
        EXPECT_FALSE(log.contains("Lines not taken"));
        // A file whose lines were all taken has no summary by reason, so there is nothing more to
        // add up.
        if (total == 0)
            continue;
        // The summary is read from the end of the total onwards. Its lines begin with three blanks
        // and end in a colon and a number, and those numbers are added. A line counted under two
        // reasons, or under none, would make the sum differ from the total.
        int byReason = 0;
        const QString summary = log.mid(unprocessed.capturedEnd());
        ASSERT_TRUE(summary.startsWith("The lines marked with an arrow above, by reason")) << summary.toStdString();
        for (const QRegularExpressionMatch& m : QRegularExpression("^   [^\n]+: (\\d+)$",
                                                 QRegularExpression::MultilineOption).globalMatch(summary))
            byReason += m.captured(1).toInt();
        EXPECT_EQ(byReason, total) << summary.toStdString();
    }
}

// A GEDCOM 7 file names its pictures' files by URI references: each is read as the standard writes it, percent
// escapes decoded and a file URI turned into its path, and the picture is taken in under its decoded name; a web
// address is kept as written and said to be none of this computer's. A GEDCOM 5.5 file's "%" is part of the name. A
// file whose name has no extension is of the kind its form names. Every case comes back row for row.
TEST_F(MovedTree, Gedcom7FileReferencesAreReadAsTheStandardWritesThem)
{
    // Writes a real image and not just a file of that name, because the import looks at the
    // contents to tell the kind. The format is given explicitly, as one of the files has no
    // extension to derive it from. The folder is made first, since saving does not create it.
    const auto writePicture = [](const QString& path, const char* format) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(path, format)) << path.toStdString();
    };
    const QString media = dir.path() + "/media";
    writePicture(media + QString::fromUtf8("/Brontë.jpg"), "JPG");
    writePicture(media + "/two words.jpg", "JPG");
    writePicture(media + "/100%25.jpg", "JPG");
    writePicture(media + "/portrait", "JPG");
    writePicture(dir.path() + "/elsewhere/abs.png", "PNG");
    // A file URI with its special characters escaped, made by the same library that can turn it
    // into a path again. It depends on the folder of the test, so it cannot be written out in the
    // file below.
    const QByteArray absolute = QUrl::fromLocalFile(dir.path() + "/elsewhere/abs.png").toEncoded();

    // The pictures of the person, "<name> | <the file's name in the pictures folder> | <original file name>", sorted.
    // (The test's folders lie outside the home folder: the files are copied in.)
    const auto pictures = [](FTMoc& db, const char* name) {
        // An unknown person gives an empty list. The middle part is empty for a picture whose file
        // was not taken in. The three texts are filled in by one call of arg: these names contain
        // "%25", which a second call would take for a place to fill.
        QStringList out;
        FTPerson* p = personNamed(db, name);
        if (p)
            for (const FTPicture* picture : p->picturesArray())
                out << QStringLiteral("%1 | %2 | %3")
                           .arg(picture->name(), QFileInfo(picture->filename()).fileName(), picture->originalFilename());
        out.sort();
        return out;
    };
    // Header lines for the cases in which references are URIs. The case without them shows the
    // other reading of the same characters.
    const QByteArray gedcom7 = "1 GEDC\n2 VERS 7.0\n";
    const Case cases[] = {
        {"GEDCOM 7: escapes decoded, a file URI's path, a web address kept as written",
         withHeader("0 @I1@ INDI\n1 NAME Charlotte /Bront\xC3\xAB/\n1 SEX F\n"
                    "1 OBJE\n2 FILE media/Bront%C3%AB.jpg\n3 FORM image/jpeg\n"
                    "1 OBJE\n2 FILE media/two%20words.jpg\n3 FORM image/jpeg\n"
                    "1 OBJE\n2 FILE " + absolute + "\n3 FORM image/png\n"
                    "1 OBJE\n2 FILE https://example.org/family/Haworth.jpg\n3 FORM image/jpeg\n"
                    "1 OBJE\n2 FILE media/missing%20one.jpg\n3 FORM image/jpeg\n",
             gedcom7),
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 const QStringList got = pictures(*db->db, "Charlotte Brontë");
                 // The capitals come first in the sort, then the small letters. The web address is
                 // the original name, with no file beside it, and its last part without the
                 // extension is the picture's name. The file that does not exist still gives a
                 // picture, under its decoded name "missing one".
                 EXPECT_EQ(got,
                     QStringList({QString::fromUtf8("Brontë | Brontë.jpg | %1/media/Brontë.jpg").arg(dir.path()),
                                  "Haworth |  | https://example.org/family/Haworth.jpg",
                                  QStringLiteral("abs | abs.png | %1/elsewhere/abs.png").arg(dir.path()),
                                  "missing one |  | media/missing one.jpg",
                                  QStringLiteral("two words | two words.jpg | %1/media/two words.jpg").arg(dir.path())}))
                     << got.join('\n').toStdString();
             }
             EXPECT_TRUE(first.log.contains(QString::fromUtf8("Picture file taken into the database: %1/media/Brontë.jpg")
                                                .arg(dir.path())))
                 << first.log.toStdString();
             // "no action" says that nothing was lost: the address is kept and goes out again as
             // it was. The escapes of the other names do not come back, as the export writes the
             // decoded names.
             EXPECT_TRUE(first.log.contains("INDI.OBJE.FILE, not a file on this computer, value = "
                                            "\"https://example.org/family/Haworth.jpg\", no action, the picture keeps "
                                            "its address"))
                 << first.log.toStdString();
             EXPECT_TRUE(exported.contains("2 FILE https://example.org/family/Haworth.jpg\r\n"));
             EXPECT_FALSE(exported.contains("%C3%AB"));
         }},
        {"GEDCOM 5.5: a \"%\" is part of the name; a name without an extension has the kind of its form",
         "0 @I1@ INDI\n1 NAME Percy /Cent/\n1 SEX M\n1 OBJE\n2 FORM jpg\n2 FILE media/100%25.jpg\n"
         "1 OBJE\n2 FORM jpeg\n2 FILE media/portrait\n1 OBJE\n2 FORM jpg\n2 FILE media/gone\n",
         [&](Imported& first, const QString& exported, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(pictures(*db->db, "Percy Cent"),
                     QStringList({QStringLiteral("100%25 | 100%25.jpg | %1/media/100%25.jpg").arg(dir.path()),
                                  QStringLiteral("portrait | portrait.jpeg | %1/media/portrait").arg(dir.path())}))
                     << pictures(*db->db, "Percy Cent").join('\n').toStdString();
             // The exported name has the extension that the file on disk did not have, so the next
             // program can tell its kind from the name as well as from the form.
             EXPECT_TRUE(exported.contains(QRegularExpression("2 FILE [^\r]*/portrait.jpeg\r\n2 FORM jpeg\r\n")))
                 << exported.toStdString();
             // A name without an extension tells no kind of a file that is not here to be read.
             EXPECT_TRUE(first.log.contains("INDI.OBJE.FILE, wrong file extension or it is a movie file that is "
                                            "ignored by Gedcom Load, value = \"media/gone\", record ignored, its name "
                                            "has no extension, and no file is here whose contents are a jpg"))
                 << first.log.toStdString();
         }},
        {"GEDCOM 7: a file without an extension of its media type, and one whose contents are another kind",
         withHeader("0 @I1@ INDI\n1 NAME Nora /Name/\n1 SEX F\n1 OBJE\n2 FILE media/portrait\n3 FORM image/jpeg\n"
                    "1 OBJE\n2 FILE media/portrait\n3 FORM image/png\n",
             gedcom7),
         [&](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(pictures(*db->db, "Nora Name"),
                     QStringList({QStringLiteral("portrait | portrait.jpg | %1/media/portrait").arg(dir.path())}));
             EXPECT_TRUE(first.log.contains(QStringLiteral("INDI.OBJE.FILE, invalid value = \"media/portrait\", record "
                                                           "ignored, its contents are no png file, as its form says: "
                                                           "%1/media/portrait")
                                                .arg(dir.path())))
                 << first.log.toStdString();
         }},
    };
    runCases(cases, true);
}

// A file that states a parent and child's link twice otherwise: one link is kept, of the kind stated more strongly
// (GEDCOM 5.5.1's status of the child's family link: proven over disproven; a pedigree word over a family that only
// lists the child), and the import's messages say both lines; a line that lost says what was kept. Every case comes
// back row for row.
TEST_F(MovedTree, EachContradictionInTheFileIsSaidAndTheStrongerStatementKept)
{
    const QByteArray parents = "0 @I1@ INDI\n1 NAME Tom /Kin/\n1 SEX M\n0 @I2@ INDI\n1 NAME Mary /Kin/\n1 SEX F\n";
    // Picks the messages about one child, so cases with two children can check them one at a time.
    // Both parents' links can cause a message, so two entries for a child are normal.
    const auto messages = [](const QString& log, const QString& child) {
        QStringList out;
        for (const QString& line : log.split('\n'))
            if (line.contains("to the child " + child + " otherwise"))
                out << line;
        return out;
    };
    const Case cases[] = {
        {"two lines of one family link, one proven and one disproven, in either order",
         parents
             + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n"
               "1 FAMC @F1@\n2 PEDI ADOPTED\n2 STAT PROVEN\n1 FAMC @F1@\n2 PEDI BIRTH\n2 STAT DISPROVEN\n"
               "0 @I4@ INDI\n1 NAME Bea /Kin/\n1 SEX F\n"
               "1 FAMC @F1@\n2 PEDI birth\n2 STAT disproven\n1 FAMC @F1@\n2 PEDI adopted\n2 STAT proven\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n",
         [&messages](Imported& first, const QString&, Imported& second) {
             const QStringList links = {"Mary Kin > Ann Kin: Adopted ", "Mary Kin > Bea Kin: Adopted ",
                 "Tom Kin > Ann Kin: Adopted ", "Tom Kin > Bea Kin: Adopted "};
             // Ann has the proven line first, Bea has it last, and the result is Adopted for both.
             // The order of the lines therefore has no say when the status decides.
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             EXPECT_EQ(messages(first.log, "Ann Kin"),
                 QStringList({"line 17. The file states the link from Tom Kin to the child Ann Kin otherwise: line 14 "
                              "says Adopted (STAT proven); line 17 says Natural (STAT disproven). One link is kept for "
                              "a parent and child: Adopted, as line 14 states it more strongly.",
                              "line 17. The file states the link from Mary Kin to the child Ann Kin otherwise: line 14 "
                              "says Adopted (STAT proven); line 17 says Natural (STAT disproven). One link is kept for "
                              "a parent and child: Adopted, as line 14 states it more strongly."}))
                 << first.log.toStdString();
             EXPECT_EQ(messages(first.log, "Bea Kin").size(), 2);
             EXPECT_TRUE(messages(first.log, "Bea Kin").first().contains(
                 "line 23 says Natural (STAT disproven); line 26 says Adopted (STAT proven). One link is kept for a "
                 "parent and child: Adopted, as line 26 states it more strongly."))
                 << first.log.toStdString();
             // The lines that lost are not taken, and say what was kept instead; the proven status is taken.
             for (const int line : {17, 18, 23, 24})
                 EXPECT_TRUE(first.log.contains(QRegularExpression(
                     QStringLiteral("^line %1\\. INDI\\.FAMC\\.(PEDI|STAT), another line of the file states otherwise, "
                                    "and is kept, record ignored, the link from Tom Kin to the child (Ann|Bea) Kin is "
                                    "kept Adopted, as line (14|26) states it more strongly; the link from Mary Kin")
                         .arg(line),
                     QRegularExpression::MultilineOption)))
                     << line << first.log.toStdString();
             for (const int line : {15, 27})
                 EXPECT_FALSE(first.log.contains(QStringLiteral("line %1. ").arg(line))) << line;
         }},
        {"natural to a father in one family, adopted by him in another: one link, adopted, and said",
         parents
             + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI adopted\n"
               "0 @I5@ INDI\n1 NAME Sue /Step/\n1 SEX F\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
               "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n",
         [&messages](Imported& first, const QString& exported, Imported& second) {
             const QStringList links = {"Mary Kin > Ann Kin: Natural ", "Sue Step > Ann Kin: Adopted ",
                 "Tom Kin > Ann Kin: Adopted "};
             // F1 lists Ann without a kind, which counts as Natural, while her pedigree for F2
             // says adopted. Tom is the father in both, so his link needs one kind: the stated
             // word wins over the mere listing. The links to the two mothers are not in dispute.
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             EXPECT_EQ(messages(first.log, "Ann Kin"),
                 QStringList({"line 15. The file states the link from Tom Kin to the child Ann Kin otherwise: the "
                              "family record at line 19 lists the child on line 22 with no kind (Natural); line 15 "
                              "says Adopted. One link is kept for a parent and child: Adopted, as line 15 states it "
                              "more strongly."}))
                 << first.log.toStdString();
             // The father's link is a single one, so the export states it as Adopted under the
             // first family too, although that record had no such line.
             EXPECT_TRUE(recordLines(exported, "0 @F1@ FAM").contains("2 _FREL Adopted"));
         }},
        {"a parent's own word beside the family's child line, overruled by the child's proven pedigree",
         parents
             + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n2 STAT proven\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _FREL Adopted\n",
         [&messages](Imported& first, const QString&, Imported& second) {
             // Usually a parent's own line wins over a pedigree for the whole family. Here the
             // pedigree is marked as proven, and that ranks higher, so Tom's link becomes Natural
             // and his _FREL line at 20 is the one that lost.
             const QStringList links = {"Mary Kin > Ann Kin: Natural ", "Tom Kin > Ann Kin: Natural "};
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             EXPECT_EQ(messages(first.log, "Ann Kin"),
                 QStringList({"line 14. The file states the link from Tom Kin to the child Ann Kin otherwise: line 20 "
                              "says Adopted; line 14 says Natural (STAT proven). One link is kept for a parent and "
                              "child: Natural, as line 14 states it more strongly."}))
                 << first.log.toStdString();
             EXPECT_TRUE(first.log.contains(QRegularExpression(
                 "^line 20\\. [A-Z_.]*_FREL, another line of the file states otherwise, and is kept, record ignored, "
                 "the link from Tom Kin to the child Ann Kin is kept Natural, as line 14 states it more strongly",
                 QRegularExpression::MultilineOption)))
                 << first.log.toStdString();
         }},
        {"a status with nothing to weigh; an adoption that names the wife of a family the pedigree says born into",
         parents
             + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n2 STAT challenged\n"
               "0 @I4@ INDI\n1 NAME Bea /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n"
               "1 ADOP\n2 FAMC @F1@\n3 ADOP WIFE\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n",
         [&messages](Imported& first, const QString&, Imported& second) {
             // "ADOP WIFE" says that the wife adopted the child, so only Mary's link to Bea
             // changes; Tom's stays Natural from the pedigree. For Ann there is a single
             // statement, so its status "challenged" has nothing to decide.
             const QStringList links = {"Mary Kin > Ann Kin: Natural ", "Mary Kin > Bea Kin: Adopted ",
                 "Tom Kin > Ann Kin: Natural ", "Tom Kin > Bea Kin: Natural "};
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             EXPECT_TRUE(first.log.contains("line 15. INDI.FAMC.STAT, read by Kinloom and not kept, record ignored, "
                                            "a link's status only weighs lines that state its kind otherwise"))
                 << first.log.toStdString();
             EXPECT_TRUE(messages(first.log, "Ann Kin").isEmpty());
             EXPECT_EQ(messages(first.log, "Bea Kin"),
                 QStringList({"line 23. The file states the link from Mary Kin to the child Bea Kin otherwise: line 20 "
                              "says Natural; line 23 says Adopted. One link is kept for a parent and child: Adopted, "
                              "the later line, neither stating it more strongly."}))
                 << first.log.toStdString();
         }},
    };
    runCases(cases, true);
}

// Every line the import leaves has the reason of the part that left it: a line GEDCOM 5.5 defines where it stands
// is never said to be undefined, and no line is left with the log's own reason for a line no part read, neither in a
// file of every such line nor in any file of the tests with another program's line under each of its lines.
// A text goes on at one level: what stands under the continuation lines of a note, nested one level too deep by
// two programs and read so, and the lines of this program's comment record besides its text, are listed as not taken
// with their reason. The text is kept as before.
TEST_F(MovedTree, LinesUnderTheTextOfNotesAndCommentsSayWhyTheyAreNotTaken)
{
    // Looks a reason up by the number of its line, where the helpers of other tests go by path.
    // Several lines here have the same path, so the path would not tell them apart. An empty
    // result means that the line has no reason of its own.
    const auto logLine = [](const QString& log, int number) {
        return QRegularExpression(QStringLiteral("^line %1\\. (\\S+, [^\n]*)$").arg(number),
            QRegularExpression::MultilineOption).match(log).captured(1);
    };
    // Asks the list at the end of the log whether the line is marked with an arrow. A line can be
    // marked without a reason of its own when its parent has one.
    const auto listedAsNotTaken = [](const QString& log, int number) {
        return log.contains(QRegularExpression(QStringLiteral("^line %1\\. ->").arg(number),
            QRegularExpression::MultilineOption));
    };
    const QByteArray nested = "0 @N1@ NOTE Kept\n1 CONT at one level\n2 CONT one deeper\n3 CONT two deeper\n"
                              "3 CONC also two deeper\n2 CONC , joined\n3 _X under it\n"
                              "0 @I1@ INDI\n1 NAME Ned /Nested/\n1 SEX M\n1 NOTE @N1@\n0 TRLR\n";
    // Shared by the two cases that differ only in the program named in the header. The depth of
    // one extra level is read as text there, and whatever is deeper is left out: "one deeper" is
    // kept and ", joined" follows it directly.
    const auto nestedChecks = [&](Imported& first, const QString&, Imported& second) {
        for (Imported* db : {&first, &second})
            EXPECT_EQ(personNamed(*db->db, "Ned Nested")->notes(), "Kept\nat one level\none deeper, joined");
        // (lines 6 to 8 of the file: the header takes three)
        for (const auto& [number, line] : {std::pair(7, "NOTE.CONT.CONT.CONT"), std::pair(8, "NOTE.CONT.CONT.CONC")}) {
            EXPECT_EQ(logLine(first.log, number), QStringLiteral("%1, the CONC and CONT subrecords not defined in "
                                                                 "Gedcom V5.5, record ignored").arg(line))
                << first.log.toStdString();
            EXPECT_TRUE(listedAsNotTaken(first.log, number)) << number;
        }
        EXPECT_EQ(logLine(first.log, 10), "NOTE.CONT.CONC._X, the CONC and CONT subrecords not defined in Gedcom "
                                          "V5.5, record ignored");
        EXPECT_FALSE(first.log.contains("not read by any part of the import")) << first.log.toStdString();
    };
    const Case cases[] = {
        {"continuation lines two levels under a note's text in a Legacy file",
         "0 HEAD\n1 SOUR Legacy\n1 CHAR UTF-8\n" + nested, nestedChecks},
        {"continuation lines two levels under a note's text in a Reunion file",
         "0 HEAD\n1 SOUR Reunion\n1 CHAR UTF-8\n" + nested, nestedChecks},
        {"a change date and another program's line in this program's comment record",
         "0 HEAD\n1 SOUR Kinloom\n1 CHAR UTF-8\n"
         "0 @C1@ _CMTS Said once\n1 CONT and again\n1 CHAN\n2 DATE 1 JAN 2000\n1 _X other\n"
         "0 @I1@ INDI\n1 NAME Cy /Comment/\n1 SEX M\n1 _CMTS @C1@\n0 TRLR\n",
         [&](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second})
                 EXPECT_EQ(personNamed(*db->db, "Cy Comment")->comments(), "Said once\nand again");
             // The comment record is a form of this program itself, with its text in the record
             // line and the CONT line. The two kinds of other lines have different reasons, one
             // for a tag that GEDCOM defines and one for a custom tag, but the same explanation at
             // the end.
             EXPECT_EQ(logLine(first.log, 6), "_CMTS.CHAN, tag not recognised by Kinloom, record ignored, a comment "
                                              "keeps its text only");
             EXPECT_EQ(logLine(first.log, 8), "_CMTS._X, custom tag not recognised by Kinloom, record ignored, a "
                                              "comment keeps its text only");
             for (const int number : {6, 7, 8})
                 EXPECT_TRUE(listedAsNotTaken(first.log, number)) << number << first.log.toStdString();
             EXPECT_FALSE(first.log.contains("not read by any part of the import")) << first.log.toStdString();
         }},
    };
    runCases(cases, true);
}

TEST_F(MovedTree, EveryLineLeftHasTheReasonOfThePartThatLeftIt)
{
    // Kept as a helper because two quite different parts of this test end with it: one file with
    // known lines, and then every file of the tests with a foreign line added throughout.
    const auto noCatchAll = [](const Imported& db) {
        EXPECT_FALSE(db.log.contains("not read by any part of the import")) << db.log.toStdString();
    };
    const Case cases[] = {
        {"lines GEDCOM defines that are not kept, a text citation's picture and quality, GEDCOM 7's lines under a "
         "picture's citation",
         withHeader("0 @S1@ SOUR\n1 TITL Register\n"
                    "0 @M1@ OBJE\n1 FILE scan.jpg\n2 FORM image/jpeg\n1 SOUR @S1@\n2 PAGE folio 3\n"
                    "2 DATA\n3 DATE 1 JAN 1900\n4 TIME 10:00\n4 PHRASE New Year's Day\n3 TEXT Baptised\n4 MIME text/html\n"
                    "4 LANG en\n"
                    "0 @I1@ INDI\n1 NAME Ada /Left/\n2 TYPE BIRTH\n2 FONE Ada\n1 SEX F\n1 FACT Tall\n2 TYPE Height\n"
                    "1 FACT Weaver\n2 TYPE Trade\n2 DATE 1900\n"
                    "1 EXID 123\n1 OBJE @M1@\n1 ASSO @I2@\n2 RELA Friend\n2 SOUR @S1@\n2 ROLE FRIEND\n"
                    "1 BIRT\n2 DATE 1880\n2 RELI Quaker\n2 AGE 0\n1 FAMC @F1@\n2 STAT proven\n"
                    "0 @I2@ INDI\n1 NAME Bo /Left/\n1 SEX M\n1 FAMS @F1@\n"
                    "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n1 SOUR A letter\n2 CONT from the vicar\n2 OBJE @M1@\n"
                    "2 QUAY 2\n1 RESN locked\n",
             "1 GEDC\n2 VERS 7.0\n"),
         [&noCatchAll](Imported& first, const QString&, Imported& second) {
             for (Imported* db : {&first, &second}) {
                 const QList<FTSource*> sources = db->db->fetch<FTSource>();
                 // A text citation makes a source with the text as its title. The CONT line
                 // belongs to the text of the citation, so the search is for the first line alone.
                 // The iterator is compared with the end before it is used.
                 const auto letter = std::find_if(sources.begin(), sources.end(),
                     [](const FTSource* s) { return s->title() == "A letter"; });
                 ASSERT_NE(letter, sources.end());
                 EXPECT_TRUE((*letter)->picture()) << "the picture of a text citation's source";
                 // The list must hold exactly one value, 2, taken from the QUAY line. An extra
                 // citation of the same source would add an entry, and a lost quality would change
                 // the number.
                 QList<int> qualities;
                 for (const FTSourceRel* c : (*letter)->sourceRels())
                     qualities << c->certainty();
                 EXPECT_EQ(qualities, QList<int>{2});
             }
             noCatchAll(first);
             // The expected texts have no line numbers, so the file above can be changed without
             // counting again. Three kinds of outcome are among them: ignored with a reason, moved
             // to the comments, and turned into a general event. The log has to name which one it
             // was.
             for (const char* line :
                 {"OBJE.SOUR.DATA.DATE.TIME, tag not defined in Gedcom V5.5, record ignored, a citation's date keeps its "
                  "text only",
                  "OBJE.SOUR.DATA.DATE.PHRASE, tag not defined in Gedcom V5.5, record ignored, a citation's date keeps "
                  "its text only",
                  "OBJE.SOUR.DATA.TEXT.MIME, unrecognised value \"text/html\", record ignored, the text is kept as "
                  "plain text, as written",
                  "OBJE.SOUR.DATA.TEXT.LANG, tag not defined in Gedcom V5.5, record ignored, the language of a text is "
                  "not kept",
                  "INDI.NAME.TYPE, tag not recognised by Kinloom, record ignored, the kind of a name is not kept",
                  "INDI.NAME.FONE, tag not recognised by Kinloom, record ignored, a name's other spellings are not "
                  "kept",
                  "INDI.FACT, tag not recognised by Kinloom, appended to Comments",
                  "INDI.FACT, tag not recognised by Kinloom, loaded as an EVEN event record",
                  "INDI.EXID, tag not defined in Gedcom V5.5, appended to Comments",
                  "INDI.ASSO.SOUR, read by Kinloom and not kept, record ignored, an association keeps no citations",
                  "INDI.ASSO.ROLE, tag not defined in Gedcom V5.5, record ignored, an association keeps the "
                  "relationship its RELA line names",
                  "INDI.BIRT.RELI, tag not recognised by Kinloom, record ignored, no field of an event holds it",
                  "INDI.FAMC.STAT, read by Kinloom and not kept, record ignored, a link's status only weighs lines "
                  "that state its kind otherwise",
                  "FAM.RESN, tag not recognised by Kinloom, record ignored"})
                 EXPECT_TRUE(first.log.contains(QString::fromLatin1(line))) << line << "\n" << first.log.toStdString();
             // The picture and the quality under the family's citation were used, so their paths
             // may not occur in the log at all.
             EXPECT_FALSE(first.log.contains("FAM.SOUR.OBJE")) << "taken";
             EXPECT_FALSE(first.log.contains("FAM.SOUR.QUAY")) << "taken";
         }},
    };
    runCases(cases);

    // Another program's line under each line of every file of the tests.
    const QStringList files = testFiles();
    // An empty or wrong folder would let the loop below pass without testing anything. The least
    // number makes that a failure.
    ASSERT_GT(files.size(), 20);
    for (const QString& file : std::as_const(files)) {
        QByteArray bytes = TestSupport::readFile(file);
        // A zero byte occurs in UTF-16 text and not in the single-byte sets or UTF-8. The marking
        // below works on bytes and would break such a file apart, so it is left to the other
        // files.
        if (bytes.contains('\0'))
            continue; // (UTF-16: the same family as the other character sets' files)
        QByteArray marked;
        for (const QByteArray& line : bytes.split('\n')) {
            marked += line + '\n';
            // Works on a trimmed copy, so blanks in front and a CR at the end do not disturb the
            // reading of the level; the line itself is written unchanged. "2 DATE 1900" has the
            // level 2, so "3 _KLX ..." follows it as a line of another program under it.
            const QByteArray trimmed = line.trimmed();
            int level = 0;
            qsizetype digits = 0;
            // The cast to uchar is needed because isdigit is undefined for negative values, which
            // bytes above 0x7F have where char is signed.
            while (digits < trimmed.size() && std::isdigit(uchar(trimmed[digits])))
                level = level * 10 + (trimmed[digits++] - '0');
            // A line counts as one with a level only if digits are followed by a blank. Text
            // without a level and the empty piece after the last line end get nothing added under
            // them.
            if (digits > 0 && digits < trimmed.size() && trimmed[digits] == ' ')
                marked += QByteArray::number(level + 1) + " _KLX another program's line\n";
        }
        SCOPED_TRACE(file.toStdString());
        const Imported imported = import(write(marked));
        if (!imported.db)
            continue; // (a fixture of exported text, no whole file)
        // The result of such an import is not compared with anything. The point is that every
        // reader met a line it could not know under each line it handles and gave a reason of its
        // own for it.
        noCatchAll(imported);
    }
}

// ---- One verdict for each link, and the reasons of the lines read and left ----------------------------------------

namespace {

// The lines of a GEDCOM file as the import numbers them (from 1), each as its level, tag and value.
struct FileLine {
    // Stays -1 for a line that does not begin with a number, such as a blank one. That keeps it
    // out of the tests for a level, and it ends a search that goes on while the level is high
    // enough.
    int level = -1;
    QString tag;
    QString value;
};

// A small reader that is independent of the import, so the log can be checked against the file and
// not against the code that wrote it. Each line of the file gives one entry, blank ones too, so
// the line number is the index plus one. "0 @F1@ FAM" becomes level 0, tag FAM and an empty value;
// "1 CHIL @I3@" keeps the pointer as its value.
std::vector<FileLine> fileLines(const QByteArray& bytes)
{
    std::vector<FileLine> out;
    // Taken by value because the CR is removed from it in place. The trimming afterwards also
    // takes off blanks in front of the level.
    for (QByteArray raw : bytes.split('\n')) {
        const QString text = QString::fromUtf8(raw.replace('\r', QByteArray())).trimmed();
        FileLine line;
        QStringList parts = text.split(u' ');
        bool ok = false;
        line.level = parts.isEmpty() ? -1 : parts.takeFirst().toInt(&ok);
        if (!ok)
            line.level = -1;
        // Only a level-0 line has an identifier in front of its tag. On deeper lines a word that
        // begins with "@" is a value and has to stay.
        if (!parts.isEmpty() && parts.first().startsWith(u'@') && line.level == 0)
            parts.removeFirst();
        line.tag = parts.isEmpty() ? QString() : parts.takeFirst();
        line.value = parts.join(u' ');
        out.push_back(line);
    }
    return out;
}

// The kind a line states of a link, in the words the log names kinds with; empty for a line that states none.
QString kindStatedBy(const std::vector<FileLine>& lines, size_t at)
{
    const FileLine& line = lines[at];
    const QString value = line.value.trimmed();
    // Programs differ in how they write these words, "ADOPTED" or "adopted", so the case is
    // ignored. The value has been trimmed before.
    const auto is = [&value](const char* word) { return value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    // The words of a pedigree line and the kinds of the log are different sets, so they are
    // matched here: "birth" is Natural. A word outside the three gives an empty string, which
    // matches no kind the log could name.
    if (line.tag == "PEDI")
        return is("birth") ? "Natural" : is("adopted") ? "Adopted" : is("foster") ? "Foster" : QString();
    if (line.tag == "_FREL" || line.tag == "_MREL" || line.tag == "_RelToFather" || line.tag == "_RelToMother") {
        for (const char* kind : {"Natural", "Step", "Adopted", "Foster", "Unknown", "Not Related"})
            if (is(kind))
                return QString::fromLatin1(kind);
        // Two words that are read as another kind. A message that cites such a line names the kind
        // it was read as, so "Guardian" has to count as Foster here.
        return is("Biological") ? "Natural" : is("Guardian") ? "Foster" : QString();
    }
    // An adoption that names its parents: its FAMC line, or the ADOP HUSB / WIFE / BOTH line under that.
    const auto ownerOf = [&lines](size_t k) {
        // Goes back to the nearest line of a lower level, which is the line this one stands under.
        // The result is lines.size() when there is none, so callers compare with that before they
        // use it as an index. The test j-- > 0 counts an unsigned number down without going below
        // zero.
        for (size_t j = k; j-- > 0;)
            if (lines[j].level < lines[k].level)
                return j;
        return lines.size();
    };
    // True for the FAMC line under an adoption, not for the one that names a person's family
    // directly. Both have the same tag, and the line above is what tells them apart.
    const auto isAdoptionsFamily = [&](size_t k) {
        const size_t owner = ownerOf(k);
        return lines[k].tag == "FAMC" && owner < lines.size() && lines[owner].tag == "ADOP";
    };
    // Two lines can state an adoption. In "1 ADOP", "2 FAMC @F1@", "3 ADOP WIFE" the second
    // qualifies by itself, and the third because it stands under it. The first does not: it says
    // that there was an adoption, but not by whom.
    if (isAdoptionsFamily(at) || (line.tag == "ADOP" && ownerOf(at) < lines.size() && isAdoptionsFamily(ownerOf(at))))
        return QStringLiteral("Adopted");
    return {};
}

// What is wrong with each contradiction the log names: a line it cites that does not state the kind it is said to,
// a status not beside it, or claims that do not differ at all. Empty when every one the file holds.
QStringList contradictionsNotHeld(const QString& log, const QByteArray& file)
{
    const std::vector<FileLine> lines = fileLines(file);
    // Line numbers of the log start at 1, the vector at 0. A number outside the file gives null,
    // so a message that cites a line the file does not have is reported as wrong and does not read
    // beyond the vector.
    const auto lineAt = [&lines](int number) -> const FileLine* {
        return number >= 1 && size_t(number) <= lines.size() ? &lines[size_t(number - 1)] : nullptr;
    };
    // Takes a message apart into the list of claims and the kind that was kept. The patterns are
    // static, so they are built once for all the logs that the tests check.
    static const QRegularExpression message(
        QStringLiteral("^line \\d+\\. The file states the link from .* to the child .* otherwise: (.*)\\. One link is "
                       "kept for a parent and child: ([A-Za-z ]+), .*$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression says(QStringLiteral("^line (\\d+) says ([A-Za-z ]+?)(?: \\(STAT (\\w+)\\))?$"));
    // The two forms for a family that names the child without any kind: one cites the child's line
    // as well, the other only the record. Both count as a claim of Natural.
    static const QRegularExpression listed(
        QStringLiteral("^the family record at line (\\d+) lists the child on line (\\d+) with no kind \\(Natural\\)$"));
    static const QRegularExpression linked(
        QStringLiteral("^the family record at line (\\d+) links the child with no kind \\(Natural\\)$"));
    QStringList wrong;
    for (auto m = message.globalMatch(log); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        const QString whole = found.captured(0);
        // Collects the kinds that the claims state. At the end it has to hold at least two, or
        // there was no contradiction, and the kind that was kept has to be among them.
        QSet<QString> kinds;
        for (const QString& claim : found.captured(1).split(QStringLiteral("; "))) {
            if (const auto s = says.match(claim); s.hasMatch()) {
                const int number = s.captured(1).toInt();
                const FileLine* line = lineAt(number);
                // The pointer is tested first, so the index is used only for a line that exists.
                // The line has to state exactly the kind that the message ascribes to it, in the
                // reading of kindStatedBy().
                if (!line || kindStatedBy(lines, size_t(number - 1)) != s.captured(2)) {
                    wrong << whole + " -- line " + s.captured(1) + " does not say " + s.captured(2);
                    // A claim that is wrong adds no kind, so the message can be reported again
                    // below for the kinds that are lacking.
                    continue;
                }
                kinds << s.captured(2);
                if (s.captured(3).isEmpty())
                    continue;
                // The status stands beside the line, under the same line.
                bool beside = false;
                // Searches among the lines with the same parent. The first loop goes back to the
                // line of a lower level; the second goes forward from there until the level falls
                // below that of the cited line. A STAT line counts only at the very same level, so
                // one that belongs to a different line of the record is not accepted.
                size_t owner = size_t(number - 1);
                while (owner > 0 && lines[owner].level >= line->level)
                    --owner;
                for (size_t k = owner + 1; k < lines.size() && lines[k].level >= line->level; ++k)
                    beside = beside || (lines[k].level == line->level && lines[k].tag == "STAT"
                        && lines[k].value.trimmed().compare(s.captured(3), Qt::CaseInsensitive) == 0);
                if (!beside)
                    wrong << whole + " -- no STAT " + s.captured(3) + " beside line " + s.captured(1);
            } else if (const auto l = listed.match(claim); l.hasMatch()) {
                const int family = l.captured(1).toInt();
                const int child = l.captured(2).toInt();
                const FileLine* fam = lineAt(family);
                const FileLine* chil = lineAt(child);
                bool within =
                    fam && chil && fam->tag == "FAM" && fam->level == 0 && chil->tag == "CHIL" && child > family;
                for (int k = family + 1; within && k < child; ++k)
                    within = lineAt(k)->level != 0;
                // A child line with a word for each parent lists the child with a kind.
                QSet<QString> words;
                // The number of the child's line is also the index of the line after it, since
                // numbers start at 1 and indexes at 0. The loop reads what stands under the child
                // and notes for which parent a kind is stated.
                for (size_t k = size_t(child); within && k < lines.size() && lines[k].level > 1; ++k)
                    if (lines[k].level == 2 && !kindStatedBy(lines, k).isEmpty())
                        words << (lines[k].tag == "_FREL" || lines[k].tag == "_RelToFather" ? "father" : "mother");
                // One parent's word leaves the other parent without a kind, so the claim can still
                // be true. Only with a word for both is it false that the child is listed without
                // a kind.
                if (!within || words.size() == 2)
                    wrong << whole + " -- line " + l.captured(2)
                            + " is no child line without a kind of the family at line " + l.captured(1);
                kinds << QStringLiteral("Natural");
            } else if (const auto f = linked.match(claim); f.hasMatch()) {
                const FileLine* fam = lineAt(f.captured(1).toInt());
                if (!fam || fam->tag != "FAM")
                    wrong << whole + " -- line " + f.captured(1) + " is no family record";
                kinds << QStringLiteral("Natural");
            } else {
                // A new form of claim fails here until this check can read it, so a change in the
                // wording of the log cannot make the check pass without looking.
                wrong << whole + " -- a claim the check cannot read: " + claim;
            }
        }
        // Two lines that agree are no contradiction, even when both are cited correctly.
        if (kinds.size() < 2)
            wrong << whole + " -- the lines it cites do not differ";
        // The import may choose among the kinds that the file states, but not come up with
        // another.
        if (!kinds.contains(found.captured(2)))
            wrong << whole + " -- no line it cites states the kind kept";
    }
    return wrong;
}

} // namespace

// A link's kind is weighed once every line that states it is read: one message for each link the file states
// otherwise, naming every such line, and none where the lines agree (a child's line of a second family of one
// parent with the parent's own word, our own export read back).
TEST_F(MovedTree, OneVerdictForEachLinkOnceEveryLineOfItIsRead)
{
    const QByteArray people = "0 @I1@ INDI\n1 NAME Tom /Kin/\n1 SEX M\n0 @I2@ INDI\n1 NAME Mary /Kin/\n1 SEX F\n"
                              "0 @I5@ INDI\n1 NAME Sue /Step/\n1 SEX F\n";
    // Collects the messages of all links, not those of one child, so that an empty list really
    // means that the log names no contradiction.
    const auto messages = [](const QString& log) {
        QStringList out;
        for (const QString& line : log.split('\n'))
            if (line.contains(" otherwise: "))
                out << line;
        return out;
    };
    // The log's line for a line that lost: what became of it, and of the link.
    const auto lost = [](const QString& log, int line, const QString& what) {
        // The reason that follows the fixed words is escaped, as it may hold characters with a
        // meaning in a pattern. The line is given by its number and the tag is left open, so the
        // helper serves pedigree lines and parents' lines alike.
        return log.contains(QRegularExpression(
            QStringLiteral("^line %1\\. [A-Z_.]+, another line of the file states otherwise, and is kept, %2")
                .arg(line)
                .arg(QRegularExpression::escape(what)),
            QRegularExpression::MultilineOption));
    };
    // Checks the messages against the bytes of the file. The bytes have to be those that were
    // imported, with the header, or the line numbers would not fit.
    const auto held = [](const Imported& db, const QByteArray& file) {
        const QStringList wrong = contradictionsNotHeld(db.log, file);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    };
    const QByteArray threeKinds = people
        + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n1 FAMC @F2@\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _FREL Adopted\n"
          "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n2 _FREL Foster\n";
    const Case cases[] = {
        {"a child of two families of one father, each child line with the parents' own words, agreeing",
         people
             + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n1 FAMC @F2@\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _FREL Adopted\n2 _MREL Natural\n"
               "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n2 _FREL Adopted\n2 _MREL Foster\n",
         [&messages](Imported& first, const QString& exported, Imported& second) {
             const QStringList links = {"Mary Kin > Ann Kin: Natural ", "Sue Step > Ann Kin: Foster ",
                 "Tom Kin > Ann Kin: Adopted "};
             // Tom's word is Adopted under both families, so his single link has two lines that
             // agree. The two mothers have kinds of their own, which is no contradiction either,
             // as they are different links.
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             EXPECT_EQ(messages(first.log), QStringList()) << first.log.toStdString();
             // Our own export writes the father's word under both families: read back, it is no contradiction.
             EXPECT_EQ(recordLines(exported, "0 @F2@ FAM").count("2 _FREL Adopted"), 1) << exported.toStdString();
             EXPECT_EQ(messages(second.log), QStringList()) << second.log.toStdString();
         }},
        {"the same child, the second family saying otherwise, and the child's pedigree a third kind: one verdict",
         threeKinds,
         [&messages, &held, &lost, &threeKinds](Imported& first, const QString&, Imported& second) {
             // (Listed by the father's other family with no kind, the child is its wife's stepchild.)
             const QStringList links = {"Mary Kin > Ann Kin: Natural ", "Sue Step > Ann Kin: Step ",
                 "Tom Kin > Ann Kin: Foster "};
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             // One message with all three claims, and not one for each pair of lines that differ.
             // That is possible only when the kind is decided after the last of the lines was
             // read.
             EXPECT_EQ(messages(first.log),
                 QStringList({"line 17. The file states the link from Tom Kin to the child Ann Kin otherwise: line 23 "
                              "says Adopted; line 28 says Foster; line 17 says Natural. One link is kept for a parent "
                              "and child: Foster, the parent's own line over a pedigree of the whole family."}))
                 << first.log.toStdString();
             held(first, withHeader(threeKinds));
             // Each line that lost says what was kept, and why over it; the pedigree gave the mother's link its kind.
             for (const auto& [line, why] :
                 {std::pair{23, "record ignored, the link from Tom Kin to the child Ann Kin is kept Foster, the later "
                                "line, neither stating it more strongly"},
                     std::pair{17, "no action, the link from Tom Kin to the child Ann Kin is kept Foster, the parent's "
                                   "own line over a pedigree of the whole family"}})
                 EXPECT_TRUE(lost(first.log, line, QString::fromLatin1(why))) << line << first.log.toStdString();
             // The line that won was taken like any other, so the log has no entry that begins
             // with its number.
             EXPECT_FALSE(first.log.contains("line 28. ")) << first.log.toStdString();
         }},
        {"a pedigree that loses to an adoption naming the husband, and one that loses to the father's own word: each "
         "listed with what it lost, beside what it gave the mother's link",
         people
             + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n1 ADOP\n2 FAMC @F1@\n3 ADOP HUSB\n"
               "0 @I4@ INDI\n1 NAME Bea /Kin/\n1 SEX F\n1 FAMC @F1@\n2 PEDI birth\n2 _FREL Adopted\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n",
         [&messages, &lost](Imported& first, const QString&, Imported& second) {
             // In both cases the pedigree says birth for the whole family and something more
             // specific says Adopted for the father. For Ann that is the adoption naming the
             // husband, for Bea a father's word beside her pedigree. The mothers keep Natural.
             const QStringList links = {"Mary Kin > Ann Kin: Natural ", "Mary Kin > Bea Kin: Natural ",
                 "Tom Kin > Ann Kin: Adopted ", "Tom Kin > Bea Kin: Adopted "};
             EXPECT_EQ(parentChildLinks(*first.db), links);
             EXPECT_EQ(parentChildLinks(*second.db), links);
             EXPECT_EQ(messages(first.log).size(), 2) << first.log.toStdString();
             // The pedigree lines are at 17 and 25. Their reason says "no action" and not "record
             // ignored", because the line still gave the mother's link its kind.
             for (const auto& [line, child] : {std::pair{17, "Ann"}, std::pair{25, "Bea"}})
                 EXPECT_TRUE(lost(first.log, line,
                     QStringLiteral("no action, the link from Tom Kin to the child %1 Kin is kept Adopted").arg(child)))
                     << line << first.log.toStdString();
         }},
    };
    runCases(cases, true);

    // Our own export of a database with a link of every kind, and a child in two families of one father, read back.
    const QByteArray everyKind = people
        + "0 @I3@ INDI\n1 NAME Ann /Kin/\n1 SEX F\n0 @I4@ INDI\n1 NAME Bob /Kin/\n1 SEX M\n"
          "0 @I6@ INDI\n1 NAME Cal /Kin/\n1 SEX M\n0 @I7@ INDI\n1 NAME Dot /Kin/\n1 SEX F\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
          "1 CHIL @I3@\n2 _FREL Adopted\n2 _MREL Natural\n1 CHIL @I4@\n2 _FREL Step\n2 _MREL Unknown\n"
          "1 CHIL @I6@\n2 _FREL Foster\n2 _MREL Not Related\n1 CHIL @I7@\n"
          "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I3@\n2 _FREL Adopted\n2 _MREL Foster\n"
          "1 CHIL @I4@\n2 _FREL Step\n2 _MREL Step\n"
          "1 CHIL @I7@\n2 _FREL Natural\n2 _MREL Adopted\n";
    Imported first = import(write(withHeader(everyKind)));
    ASSERT_TRUE(first.db);
    EXPECT_EQ(messages(first.log), QStringList()) << first.log.toStdString();
    QString exported;
    // The export gives the path of its file besides the text, so the second import reads the very
    // file that was written.
    const QString path = exportAll(first.db.get(), &exported);
    Imported second = import(path);
    ASSERT_TRUE(second.db);
    EXPECT_EQ(messages(second.log), QStringList()) << exported.toStdString() << second.log.toStdString();
    EXPECT_EQ(parentChildLinks(*second.db), parentChildLinks(*first.db));
    // Compares the two databases as they are stored, which reaches further than the links compared
    // before: it also finds differences in tables that this test does not look at.
    const QStringList differ = roundTripDifferences(first.db->databaseURL(), second.db->databaseURL());
    EXPECT_TRUE(differ.isEmpty()) << differ.join('\n').toStdString();
}

// No file of the tests, nor our own export of it read back, has the log name a contradiction its lines do not hold.
TEST_F(MovedTree, NoContradictionTheFileDoesNotHold)
{
    const QStringList files = testFiles();
    // With fewer files the loop would prove little, so the test fails if the folder is not the one
    // expected.
    ASSERT_GT(files.size(), 20);
    int read = 0;
    for (const QString& file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = TestSupport::readFile(file);
        if (bytes.contains('\0'))
            continue; // (UTF-16: its lines are not numbered by this check's reading of bytes)
        // The file is written anew from the bytes that are checked afterwards, so the import and
        // the check see the same lines under the same numbers.
        Imported imported = import(write(bytes));
        if (!imported.db)
            continue;
        ++read;
        // An empty list means that every contradiction in the log is borne out by the lines it
        // cites. The files themselves may contain contradictions; what they may not do is make the
        // log claim a false one.
        EXPECT_EQ(contradictionsNotHeld(imported.log, bytes), QStringList());
        QString exported;
        const QString path = exportAll(imported.db.get(), &exported);
        // The export is checked more strictly than the file: besides false claims there may be no
        // contradiction at all, as the program holds one kind for each link and writes that one
        // wherever the link appears.
        const Imported again = import(path);
        ASSERT_TRUE(again.db);
        EXPECT_EQ(contradictionsNotHeld(again.log, TestSupport::readFile(path)), QStringList());
        EXPECT_FALSE(again.log.contains(" otherwise: ")) << "our own export states each link once\n"
                                                         << again.log.toStdString();
    }
    // Counts the files that gave a database. Files that cannot be imported are passed over in the
    // loop, and without this limit a failing import would let the test pass.
    EXPECT_GT(read, 10);
}

// A line GEDCOM 7 defines and GEDCOM 5.5 does not is said to be so; a standard line the import reads and keeps
// nothing of is said to be read, never "not recognised".
TEST_F(MovedTree, EachLineLeftSaysPreciselyWhy)
{
    // The file mixes two groups: lines that came with GEDCOM 7, such as TRAN, SDATE, NO and UID,
    // and standard lines that are read without being stored. The first are reported as undefined
    // in the older version, the second as read, so neither reason may be used for the other.
    const Case cases[] = {
        {"GEDCOM 7's lines, and standard lines read and not kept",
         withHeader("0 @I1@ INDI\n1 NAME Ada /Left/\n2 TRAN Ada Links\n1 SEX F\n1 UID 1234\n1 NO MARR\n"
                    "1 BIRT\n2 DATE 1880\n2 SDATE 1 JAN 1880\n2 UID 99\n"
                    "1 FAMC @F1@\n2 STAT proven\n2 SNOTE @N1@\n1 ASSO @I2@\n2 RELA Friend\n2 SOUR @S1@\n"
                    "0 @I2@ INDI\n1 NAME Bo /Left/\n1 SEX M\n0 @I3@ INDI\n1 NAME Cy /Left/\n1 SEX F\n"
                    "0 @S1@ SOUR\n1 TITL Register\n"
                    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n2 PHRASE the eldest\n1 NO DIV\n1 UID 5678\n"
                    "1 EXID 42\n1 SLGS\n2 STAT COMPLETED\n3 DATE 1 JAN 2000\n2 TEMP LOGAN\n",
             "1 GEDC\n2 VERS 7.0\n1 SCHMA\n2 TAG _SKYPEID http://xmlns.com/foaf/0.1/skypeID\n"),
         [](Imported& first, const QString&, Imported&) {
             EXPECT_FALSE(first.log.contains("not read by any part of the import")) << first.log.toStdString();
             // The paths show that the reason depends on the place as well as on the tag: UID and
             // NO go to the comments under a person, while under a birth or a family the text
             // looked for says only that the tag is not defined. The second import has no part in
             // the check, so its parameter has no name.
             for (const char* line : {
                      "HEAD.SCHMA, tag not defined in Gedcom V5.5",
                      "INDI.NAME.TRAN, tag not defined in Gedcom V5.5",
                      "INDI.UID, tag not defined in Gedcom V5.5, appended to Comments",
                      "INDI.NO, tag not defined in Gedcom V5.5, appended to Comments",
                      "INDI.BIRT.SDATE, tag not defined in Gedcom V5.5",
                      "INDI.BIRT.UID, tag not defined in Gedcom V5.5",
                      "INDI.FAMC.SNOTE, tag not defined in Gedcom V5.5",
                      "FAM.CHIL.PHRASE, tag not defined in Gedcom V5.5",
                      "FAM.NO, tag not defined in Gedcom V5.5",
                      "FAM.UID, tag not defined in Gedcom V5.5",
                      "FAM.EXID, tag not defined in Gedcom V5.5",
                      "INDI.FAMC.STAT, read by Kinloom and not kept, record ignored, a link's status only weighs "
                      "lines that state its kind otherwise",
                      "INDI.ASSO.SOUR, read by Kinloom and not kept, record ignored, an association keeps no citations",
                      "FAM.SLGS.STAT.DATE, read by Kinloom and not kept, record ignored, an ordinance keeps its status "
                      "and temple, not more of them",
                  })
                 EXPECT_TRUE(first.log.contains(QString::fromLatin1(line))) << line << "\n" << first.log.toStdString();
         }},
    };
    runCases(cases);
}
