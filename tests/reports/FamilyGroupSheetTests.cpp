// The family group sheet: its pages, tables and details, the guard that keeps edits inside the cells, and the RTF
// file it is saved as.
#include "ReportFixture.h"

#include "reports/FamilyGroupSheet.h"
#include "shell/DataFolders.h"
#include "shell/RtfWriter.h"

#include "model/FTPicture.h"

#include "WithoutPermissionOverride.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The family, its people and the fixed moment come from ReportFixture; the helpers here turn the
// generated QTextDocument back into plain values, table by table and cell by cell. Column 0 of a
// table holds the picture and column 1 the details.
class FamilyGroupSheetTest : public ReportFixture {
protected:
    static FamilyGroupSheet::Options defaults() { return FamilyGroupSheet::Options(); }

    // The sheet lives only for this call, so its window title has to be copied out before
    // returning; the document is handed to the caller and outlives it. A null title means that the
    // caller does not want one.
    std::unique_ptr<QTextDocument> sheetOf(FTPerson* p, const FamilyGroupSheet::Options& o = defaults(),
        QString* title = nullptr)
    {
        FamilyGroupSheet sheet(p, o, moment());
        auto document = sheet.generateTables();
        if (title)
            *title = sheet.windowTitle();
        return document;
    }

    // The document's tables, in order.
    static QList<QTextTable*> tables(QTextDocument& document)
    {
        QList<QTextTable*> out;
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame))
                out << table;
        return out;
    }
    static QString cellText(QTextTable* table, int row, int column)
    {
        // Qt gives paragraph breaks inside a selection as U+2029, not as a line feed; they are
        // changed below so that callers can split the text by lines.
        QTextCursor c = table->cellAt(row, column).firstCursorPosition();
        c.setPosition(table->cellAt(row, column).lastPosition(), QTextCursor::KeepAnchor);
        return c.selectedText().replace(QChar::ParagraphSeparator, '\n');
    }
    // The first line of each row's details.
    static QStringList rowHeads(QTextTable* table)
    {
        QStringList out;
        // Trimming comes before the cut at the first line end, so a blank line at the top of a
        // cell does not become the row's head.
        for (int r = 0; r < table->rows(); ++r)
            out << cellText(table, r, 1).trimmed().section('\n', 0, 0);
        return out;
    }
    static int pageBreaks(QTextDocument& document)
    {
        int n = 0;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            n += (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ? 1 : 0;
        return n;
    }
    static bool hasImage(QTextTable* table, int row)
    {
        const QTextTableCell cell = table->cellAt(row, 0);
        // An image in a text document is a fragment with an image format, so the search goes from
        // the cell's blocks down to their fragments.
        for (auto it = cell.begin(); !it.atEnd(); ++it)
            for (auto f = it.currentBlock().begin(); !f.atEnd(); ++f)
                if (f.fragment().charFormat().isImageFormat())
                    return true;
        return false;
    }
};

TEST_F(FamilyGroupSheetTest, EachCoupleGetsAPageAndChildrenNotInCommonComeLast)
{
    makeFamily();
    // A second husband for Ann makes three tables: one for her and Hal, one for her and Zed, and
    // one for the children not in common.
    FTPerson* zed = person("Zed Zorn", M());
    year(zed, "birth", 1940);
    year(couple(ann, zed), "marriage", 2005);

    QString title;
    auto document = sheetOf(ann, defaults(), &title);
    const QList<QTextTable*> all = tables(*document);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(title, "Family Group Sheets for Ann ROOT (1951 - 2020)");
    EXPECT_EQ(pageBreaks(*document), 1);
    const QByteArray rtf = RtfWriter::fromDocument(*document).toLatin1();
    EXPECT_EQ(rtf.count("\\page"), 1);
    // Hal's table has two partners, the children's heading and Ivy; Zed's has no child row; the
    // last has Jon and Kim.
    EXPECT_EQ(rtf.count("\\trowd"), 4 + 3 + 2) << "a row definition per table row";
    EXPECT_TRUE(wellFormed(rtf));
    const QString text = document->toPlainText();
    EXPECT_EQ(text.count("Printed on 05 Mar 2024 at 02:05 PM from Family"), 2);
    EXPECT_THAT(text.toStdString(), HasSubstr("Ann ROOT (1951 - 2020)\n and Hal HART (1949 - 2001)"));

    // Ivy is Hal's and Ann's; Jon, adopted by both, and Kim, Hal's daughter and Ann's step daughter, are not
    // children in common, and say so, Kim of each partner.
    EXPECT_THAT(rowHeads(all[0]), ::testing::ElementsAre("Name: Ann ROOT", "Spouse: Hal HART",
                                      "Children of Ann and Hal = 1", "Daughter: Ivy HART"));
    EXPECT_THAT(rowHeads(all[1]),
        ::testing::ElementsAre("Name: Ann ROOT", "Spouse: Zed ZORN", "Children of Ann and Zed = 0"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Other children of Ann ROOT (1951 - 2020)"));
    EXPECT_THAT(rowHeads(all[2]), ::testing::UnorderedElementsAre(
        "Adopted Son: Jon HART", "Step Daughter of Ann, Daughter of Hal: Kim HART"));

    // Two columns of 100 and 500 points; borders of half a point that neighbours never draw twice.
    const QTextTableFormat format = all[0]->format();
    ASSERT_EQ(format.columnWidthConstraints().size(), 2);
    EXPECT_EQ(format.columnWidthConstraints()[0].rawValue(), 100);
    EXPECT_EQ(format.columnWidthConstraints()[1].rawValue(), 500);
    EXPECT_EQ(format.cellPadding(), 6);
    const QTextTableCellFormat first = all[0]->cellAt(0, 0).format().toTableCellFormat();
    // A cell away from the first row and column leaves its top and left edges to the neighbours
    // above and beside it, which draw them as their bottom and right ones; only the outer cells
    // add the missing sides.
    const QTextTableCellFormat inner = all[0]->cellAt(1, 1).format().toTableCellFormat();
    EXPECT_EQ(first.topBorder(), 0.5);
    EXPECT_EQ(first.leftBorder(), 0.5);
    EXPECT_EQ(inner.topBorder(), 0);
    EXPECT_EQ(inner.leftBorder(), 0);
    EXPECT_EQ(inner.bottomBorder(), 0.5);
    EXPECT_EQ(inner.rightBorder(), 0.5);
}

TEST_F(FamilyGroupSheetTest, WithoutACoupleThePersonStandsAloneOrOverTheOtherChildren)
{
    FTPerson* lone = person("Lee Lone", M());
    QString title;
    auto alone = sheetOf(lone, defaults(), &title);
    ASSERT_EQ(tables(*alone).size(), 1);
    EXPECT_THAT(rowHeads(tables(*alone)[0]), ::testing::ElementsAre("Name: Lee LONE"));
    EXPECT_EQ(title, "Family Group Sheet for Lee LONE");
    EXPECT_EQ(pageBreaks(*alone), 0);

    // A parent without a partner gets no row: Pat appears only in the heading over the children,
    // so the table's single row is Sam.
    FTPerson* parent = person("Pat Page", F());
    FTPerson* son = person("Sam Page", M());
    link(parent, son);
    auto withChild = sheetOf(parent);
    ASSERT_EQ(tables(*withChild).size(), 1);
    EXPECT_THAT(rowHeads(tables(*withChild)[0]), ::testing::ElementsAre("Son: Sam PAGE"));
    EXPECT_TRUE(withChild->toPlainText().contains("Other children of Pat PAGE"));
}

TEST_F(FamilyGroupSheetTest, DetailsFollowTheOptions)
{
    makeFamily();
    // These events have a date and no place, so their lines end at "1999" with no "at". They are
    // made in another order than the expected text lists them: the sealing comes first here, yet
    // is printed last, so the sheet keeps its own order.
    for (const char* tag : {"SLGC", "BAPL", "ENDL", "CONL", "BURI"})
        FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, ann, tag)->setDate("1999");
    FTSpouseRel* marriage = ann->spouseRelsArray().first();

    FamilyGroupSheet full(ann, defaults(), moment());
    // With 0 the block opens with "Name:" and goes on to parents and LDS events; with 2, as for
    // Ivy below, it opens with the child's relation.
    const QString block = full.blockForPerson(ann, 0, hal, marriage);
    EXPECT_THAT(block.toStdString(), HasSubstr("Name: Ann ROOT\nTitle or occupation: Teacher\n"
                                               "Born: 12 May 1951 at Leeds\nDied: 03 Jun 2020 at York\n"
                                               "Buried: 1999\nMarriage: 1975 at York. A June wedding.\n"
                                               "Father: Bob ROOT (1905 - 1975)\nMother: Cat LANE (1907 - 1990)\n\n"
                                               "LDS baptism: 1999\nLDS confirmation: 1999\nLDS endowment: 1999\n"
                                               "LDS sealing to parents: 1999\n \n"));
    // A living daughter's birth, shown or hidden; the child's line names her spouses.
    FTPerson* ivysHusband = person("Ian Ince", M());
    couple(ivy, ivysHusband);
    EXPECT_THAT(full.blockForPerson(ivy, 2, nullptr, nullptr).toStdString(),
        HasSubstr("Daughter: Ivy HART\nTitle or occupation: \nBorn: 1985\nDied: \nSpouse: Ian INCE\n"));

    FamilyGroupSheet::Options less = defaults();
    less.showBirthDatesOfLiving = false;
    less.showLDSEvents = false;
    less.showTitleOccupation = false;
    less.includeEventNotes = false;
    FamilyGroupSheet brief(ann, less, moment());
    EXPECT_THAT(brief.blockForPerson(ivy, 2, nullptr, nullptr).toStdString(), HasSubstr("Born: Living person\n"));
    const std::string annBrief = brief.blockForPerson(ann, 0, hal, marriage).toStdString();
    EXPECT_THAT(annBrief, HasSubstr("Born: 12 May 1951 at Leeds\n"));  // Ann has died
    // The line end right after York shows that the note "A June wedding." has gone together with
    // the full stop before it.
    EXPECT_THAT(annBrief, HasSubstr("Marriage: 1975 at York\n"));
    EXPECT_THAT(annBrief, Not(HasSubstr("LDS")));
    EXPECT_THAT(annBrief, Not(HasSubstr("Title")));

    // Other spouses leave out the row's partner.
    FTPerson* zed = person("Zed Zorn", M());
    FTPerson* max = person("Max Moor", M());
    // `full` was made before these two couples existed, so the names below come from the relations
    // as they stand at the call, not from a list taken earlier.
    couple(ann, zed);
    couple(ann, max);
    // Ann now has three spouses; leaving out Zed gives a count of two. Hal has only Ann, so
    // nothing is left and the heading goes too.
    EXPECT_EQ(full.otherSpouses(ann, zed), "Other spouses(2): Max MOOR, Hal HART (1949 - 2001)\n");
    EXPECT_EQ(full.otherSpouses(hal, ann), "");
}

// A place kept with each part in its position (a GEDCOM file that names a place form) reads by the parts that hold
// something.
TEST_F(FamilyGroupSheetTest, APlaceReadsByThePartsThatHoldSomething)
{
    makeFamily();
    // Six parts, of which the third and the last are empty: four remain, joined by single commas.
    ann->birth()->setPlace("Tours, 37261,, Centre-Val de Loire, FRANCE,");
    FamilyGroupSheet full(ann, defaults(), moment());
    EXPECT_THAT(full.blockForPerson(ann, 0, hal, ann->spouseRelsArray().first()).toStdString(),
                HasSubstr("Born: 12 May 1951 at Tours, 37261, Centre-Val de Loire, FRANCE\n"));
}

TEST_F(FamilyGroupSheetTest, PicturesButNeverASavedMap)
{
    makeFamily();
    const QString folder = dir.path() + "/Pictures";
    QDir().mkpath(folder);
    map->setFilename(folder + "/GoogleMap_York.jpg");
    FTPicture::initInMoc(moc.get(), imageFile("hal.png", QSize(80, 60), Qt::blue), hal);
    ASSERT_TRUE(hal->defaultPicture());

    auto document = sheetOf(ann);
    QTextTable* couple = tables(*document).first();
    EXPECT_FALSE(hasImage(couple, 0)) << "Ann's default picture is a map";
    EXPECT_TRUE(hasImage(couple, 1));

    FamilyGroupSheet::Options crop = defaults();
    FamilyGroupSheet whole(ann, crop, moment());
    crop.cropImagesTo4x3 = true;
    FamilyGroupSheet cropped(ann, crop, moment());
    const QImage wide = whole.defaultPictureForPerson(hal);
    const QImage portrait = cropped.defaultPictureForPerson(hal);
    // 80 by 60 is 1.33 as it stands; cropped, the same picture becomes upright, three wide to four
    // high, whatever the option's name suggests. The tolerance allows for rounding to whole
    // pixels.
    EXPECT_NEAR(double(wide.width()) / wide.height(), 4.0 / 3, 0.05);
    EXPECT_NEAR(double(portrait.width()) / portrait.height(), 0.75, 0.05);
    EXPECT_TRUE(whole.defaultPictureForPerson(ann).isNull());
}

TEST_F(FamilyGroupSheetTest, EditsStayInsideTheirCell)
{
    makeFamily();
    auto document = sheetOf(ann);
    QTextTable* table = tables(*document).first();
    const QTextTableCell details = table->cellAt(0, 1);
    const int start = details.firstPosition();
    const int last = details.lastPosition();

    // In the refused cases position plus length reaches `last` or goes past it: last + 0, (last -
    // 1) + 1, and start + (last - start + 2), which is last + 2. Text before the table is bound by
    // no cell, hence the final case.
    struct Edit {
        const char* what;
        int position, length;
        bool allowed;
    } edits[] = {
        {"typing at the start of the cell", start, 0, true},
        {"replacing a word", start + 6, 3, true},
        {"typing at the cell's end", last, 0, false},
        {"deleting the cell's last character", last - 1, 1, false},
        {"a selection running into the next cell", start, last - start + 2, false},
        {"typing in the heading above the table", 2, 0, true},
    };
    for (const Edit& e : edits)
        EXPECT_EQ(FamilyGroupSheet::shouldChangeText(*document, e.position, e.length), e.allowed) << e.what;

    // A selection that leaves its cell ends at the cell's end, whichever way it was made.
    const int nextCell = table->cellAt(1, 0).firstPosition() + 1;
    EXPECT_EQ(FamilyGroupSheet::adjustedSelection(*document, start, nextCell), std::pair(start, last));
    // A backward selection inside one cell comes back with its ends in the same order, so the
    // caret stays at the front.
    EXPECT_EQ(FamilyGroupSheet::adjustedSelection(*document, start + 4, start), std::pair(start + 4, start));
    EXPECT_EQ(FamilyGroupSheet::adjustedSelection(*document, 1, 5), std::pair(1, 5));
}

TEST_F(FamilyGroupSheetTest, TheRtfFileOfASmallFamily)
{
    makeFamily();
    // Ann's default picture a saved map: her cell stays blank, so no picture bytes.
    QDir().mkpath(dir.path() + "/Pictures");
    map->setFilename(dir.path() + "/Pictures/GoogleMap_York.jpg");
    auto document = sheetOf(bob);
    const QByteArray rtf = RtfWriter::fromDocument(*document).toLatin1();
    EXPECT_TRUE(wellFormed(rtf));
    // The window's 600-point rows would run off a printed page: no cell may end past the 9,000-twip text
    // width, and the picture column keeps its 100 points.
    const QRegularExpression cellEdge("\\\\cellx(\\d+)");
    int cells = 0;
    // \cellx gives a cell's right edge in twips, twenty to a point: the window's 100 + 500 points
    // would end at 12,000, so the details column has to shrink.
    for (const QRegularExpressionMatch& edge : cellEdge.globalMatch(QString::fromLatin1(rtf))) {
        EXPECT_LE(edge.captured(1).toInt(), 9000);
        // The count goes up before the test, so odd numbers are the picture cells, whose edge must
        // be 100 points or 2,000 twips. This holds only while every row has two cells.
        EXPECT_TRUE(++cells % 2 == 0 || edge.captured(1).toInt() == 2000) << cells;
    }
    EXPECT_GT(cells, 0);
    TestSupport::expectGolden(rtf, "reports/family-group-sheet.rtf");
}

TEST_F(FamilyGroupSheetTest, SavingKeepsEveryCharacterOfANameAndNeverOverwrites)
{
    // Braces and backslashes are RTF's own control characters and must come out escaped; the
    // quotes mean nothing to RTF and stay as they are.
    FTPerson* odd = person("Al \"Bo\" {E}", M());
    year(odd, "birth", 1900)->setPlace("C:\\Parish {North}");
    auto document = sheetOf(odd);
    const QString path = FamilyGroupSheet::writeRtf(*document, odd, defaults());
    ASSERT_FALSE(path.isEmpty()) << messages().join("\n").toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(), FamilyGroupSheet::fileName(odd, defaults()) + ".rtf");
    const QByteArray rtf = readAll(path);
    EXPECT_TRUE(wellFormed(rtf));
    EXPECT_THAT(rtf.toStdString(), HasSubstr("Name: Al \"Bo\" \\{E\\}"));
    EXPECT_THAT(rtf.toStdString(), HasSubstr("Born: 1900 at C:\\\\Parish \\{North\\}"));

    // A hundred and one earlier sheets: the next takes the first free number.
    const QString base = path.chopped(4);
    // The sheet written above holds the plain name, so _1 to _100 take every number up to the one
    // expected. Opening creates each file, and it stays empty.
    for (int n = 1; n <= 100; ++n) {
        QFile f(QStringLiteral("%1_%2.rtf").arg(base).arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FamilyGroupSheet::writeRtf(*document, odd, defaults()), base + "_101.rtf");
    EXPECT_EQ(readAll(base + "_100.rtf"), "");
    EXPECT_EQ(readAll(path), rtf);

    // A file that cannot be written leaves nothing and says why.
    const QString reports = DataFolders::reportsDirectory();
    const QStringList before = QDir(reports).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    prompts.clear();
    {
        // Permission bits do not stop a superuser, so the refused write, and only that write, is
        // tried with this object in scope.
        WithoutPermissionOverride asAUser;
        EXPECT_EQ(FamilyGroupSheet::writeRtf(*document, odd, defaults()), "");
    }
    // Put back before the first ASSERT, which could otherwise leave the test with the folder still
    // read-only.
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_THAT(messages()[0].toStdString(), HasSubstr(base.toStdString()));
    EXPECT_EQ(QDir(reports).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

}
