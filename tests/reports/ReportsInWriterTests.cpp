// Reports as an office program shows them: right-to-left names among left-to-right text, and block listings that
// fill their pages. Read through LibreOffice (RTF to PDF) where it is installed; the RTF's own text otherwise.
#include "ReportFixture.h"

#include "reports/FilteredPeople.h"
#include "reports/PicturesListing.h"

#include "LibreOffice.h"
#include "PdfTools.h"

#include <QFileInfo>

#include <algorithm>
#include <iostream>

namespace {
const QString kHebrew = QStringLiteral("\u05D3\u05D5\u05D3");                                 // David
const QString kPointedHebrew = QStringLiteral("\u05D3\u05BC\u05B8\u05D5\u05B4\u05D3 \u05DB\u05BC\u05B9\u05D4\u05B5\u05DF");
const QString kArabic = QStringLiteral("\u0645\u062D\u0645\u062F");                          // Muhammad
const QString kEmoji = QStringLiteral("\U0001F600");
const QString kMixed = QStringLiteral("Thomas + %1 + %2 + -2+3 + %3").arg(kHebrew, kEmoji, kArabic);

bool holdsScript(const QString& text, char16_t from, char16_t to)
{
    return std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return c.unicode() >= from && c.unicode() <= to; });
}

class ReportsInWriter : public ReportFixture {
protected:
    QString filteredReport(bool oneLine)
    {
        FilteredPeople report(moc.get());
        report.oneLinePerPerson = oneLine;
        return writtenReport(report, [](FilteredPeople& r, RtfWriter& w) { return r.generate(w, r.people()); });
    }
    // The report as LibreOffice prints it; empty (the test skipped) without LibreOffice.
    QString pdfOf(const QString& rtf)
    {
        const QString pdf = LibreOffice::convert(rtf, "pdf", dir.path());
        EXPECT_FALSE(pdf.isEmpty()) << "LibreOffice did not convert " << rtf.toStdString();
        return pdf;
    }
};

// The words of the line that holds `needle`, left to right as printed, without direction controls.
QStringList printedLine(const QList<PdfTools::Word>& words, const QString& needle)
{
    const auto hit = std::find_if(words.cbegin(), words.cend(), [&](const PdfTools::Word& w) { return w.text.contains(needle); });
    if (hit == words.cend())
        return {};
    QList<PdfTools::Word> line;
    for (const PdfTools::Word& w : words)
        if (std::abs(w.y - hit->y) < 6) // Hebrew and Arabic come from a taller font
            line << w;
    std::sort(line.begin(), line.end(), [](const PdfTools::Word& a, const PdfTools::Word& b) { return a.x < b.x; });
    QStringList out;
    for (PdfTools::Word w : line) {
        w.text.removeIf([](QChar c) { return (c.unicode() >= 0x2066 && c.unicode() <= 0x2069)
                                          || (c.unicode() >= 0x202A && c.unicode() <= 0x202E); });
        if (!w.text.isEmpty())
            out << w.text;
    }
    return out;
}
}

TEST_F(ReportsInWriter, RightToLeftNamesLeaveTheirNeighboursInOrder)
{
    FTPerson* mixed = person(kMixed, M());
    year(mixed, "birth", 1900);
    FTPerson* cohen = person(kPointedHebrew, M());
    year(cohen, "birth", 1853);
    year(cohen, "death", 1901);
    // A stray override in a name turns nothing after the name around.
    FTPerson* stray = person(QStringLiteral("Eve \u202EStray"), F());
    year(stray, "birth", 1990);
    ASSERT_TRUE(moc->saveMoc());
    const QString rtf = filteredReport(true);
    ASSERT_FALSE(rtf.isEmpty());

    // In the file: each right-to-left run between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, the years and
    // the Latin text outside them, and no override.
    const QString text = QString::fromUtf8(readAll(rtf));
    const QString fsi = "\\uc0\\u8296 ", pdi = "\\uc0\\u8297 ";
    EXPECT_TRUE(text.contains("Thomas + " + fsi + "\\uc0\\u1491 \\uc0\\u1493 \\uc0\\u1491 " + pdi + " + "));
    EXPECT_TRUE(text.contains(fsi + "\\uc0\\u1605 \\uc0\\u1581 \\uc0\\u1605 \\uc0\\u1583 " + pdi + " (1900 - )"));
    EXPECT_TRUE(text.contains("\\uc0\\u1503 " + pdi + " (1853 - 1901)")) << "the pointed name ends its run";
    EXPECT_FALSE(text.contains("\\u8238 ")) << "no right-to-left override";

    if (LibreOffice::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: the file's text was checked";
    const QString pdf = pdfOf(rtf);
    ASSERT_FALSE(pdf.isEmpty());
    const QList<PdfTools::Word> words = PdfTools::words(pdf);

    // Thomas, David, the emoji, -2+3 and Muhammad, left to right as typed.
    const QStringList line = printedLine(words, "Thomas");
    QStringList order;
    for (const QString& w : line) {
        if (w.contains("Thomas"))
            order << "Thomas";
        else if (holdsScript(w, 0x05D0, 0x05EA))
            order << "Hebrew";
        else if (w.contains(kEmoji))
            order << "emoji";
        else if (w.contains("2+3"))
            order << w;
        else if (holdsScript(w, 0x0620, 0x064A))
            order << "Arabic";
    }
    EXPECT_EQ(order, QStringList({"Thomas", "Hebrew", "emoji", "-2+3", "Arabic"})) << line.join(" ").toStdString();

    // The years stand after (to the right of) the Hebrew name, their brackets the right way round.
    const QStringList cohenLine = printedLine(words, "1853");
    const qsizetype years = cohenLine.indexOf(QRegularExpression(".*1853.*"));
    ASSERT_GE(years, 1) << cohenLine.join(" ").toStdString();
    EXPECT_TRUE(holdsScript(cohenLine[years - 1], 0x05D0, 0x05EA)) << cohenLine.join(" ").toStdString();
    EXPECT_TRUE(cohenLine[years].startsWith("(1853")) << cohenLine.join(" ").toStdString();
    EXPECT_EQ(printedLine(words, "1990").join(" "), "Eve STRAY (1990 - ), F");
}

TEST_F(ReportsInWriter, BlockListingsFillTheirPagesAndBreakBetweenBlocks)
{
    if (LibreOffice::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // 60 people of four or five lines each, and 30 pictures of seven lines each (three to a person).
    const QString image = imageFile("Picture.jpg", QSize(40, 30), Qt::darkBlue);
    FTPerson* father = person("Adam Block", M());
    year(father, "birth", 1800);
    for (int i = 0; i < 60; ++i) {
        FTPerson* p = person(QStringLiteral("Person%1 Block").arg(i, 2, 10, QChar('0')), i % 2 ? F() : M());
        date(p, "birth", 1, 1 + i % 12, 1830 + i)->setPlace("Leeds");
        date(p, "death", 2, 1 + i % 12, 1890 + i)->setPlace("York");
        link(father, p);
        if (i < 10)
            for (int n = 0; n < 3; ++n)
                FTPicture::initInMoc(moc.get(), image, p)->setNotes(QStringLiteral("Picture %1 of %2").arg(n).arg(i));
    }
    ASSERT_TRUE(moc->saveMoc());

    // Both listings converted by one run of LibreOffice, whose start costs more than either of them.
    const QString people = filteredReport(false);
    ASSERT_FALSE(people.isEmpty());
    const QString listing = picturesListing(PicturesListing::ByOwner);
    ASSERT_FALSE(listing.isEmpty());
    const QStringList pdfs = LibreOffice::convertAll({ people, listing }, "pdf", dir.path());
    const QString blocks = pdfs[0], pictured = pdfs[1];
    ASSERT_FALSE(blocks.isEmpty()) << "LibreOffice did not convert " << people.toStdString();
    ASSERT_FALSE(pictured.isEmpty()) << "LibreOffice did not convert " << listing.toStdString();
    const int blockPages = PdfTools::pageCount(blocks);
    EXPECT_LE(blockPages, 8) << "61 people of about six lines each fill their pages";
    // No person is split over two pages: the page that names a person also holds their death line.
    const QStringList pages = PdfTools::pageTexts(blocks);
    for (const QString& page : pages)
        EXPECT_EQ(page.count(QRegularExpression("Person\\d\\d BLOCK \\(\\d+ - \\d+\\), (Male|Female)")),
            page.count("at York"))
            << page.toStdString();

    const QStringList picturePages = PdfTools::pageTexts(pictured);
    EXPECT_LE(picturePages.size(), 10) << "30 pictures of seven lines each fill their pages";
    for (const QString& page : picturePages)
        EXPECT_EQ(page.count("Title: Picture"), page.count(QRegularExpression("Notes = Picture \\d+ of")))
            << "a picture's lines stay on one page\n" << page.toStdString();
}

// A one-line listing keeps nothing together: its pages are as full as those of the same text with no keeping at
// all. So is the pictures listing by file, whose pictures of missing files are each an entry of their own. Each
// listing runs over a few pages, so that a page left part empty shows in their count.
TEST_F(ReportsInWriter, OneLineListingPagesFillAsWithoutKeepingTogether)
{
    if (LibreOffice::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (int i = 0; i < 200; ++i) {
        FTPerson* p = person(QStringLiteral("Person%1 Line").arg(i, 3, 10, QChar('0')), i % 2 ? F() : M());
        date(p, "birth", 1, 1 + i % 12, 1800 + i % 150)->setPlace("Leeds, Yorkshire, England");
        if (i < 100)
            FTPicture::initInMoc(moc.get(), QStringLiteral("/nowhere/scan%1.jpg").arg(i), p);
    }
    ASSERT_TRUE(moc->saveMoc());

    const QString listing = picturesListing(PicturesListing::ByFileName);
    ASSERT_FALSE(listing.isEmpty());
    // A one-line listing fills its pages as the loose text does; the pictures, entries of eight lines that each
    // keep together, lose at most a few lines a page.
    const struct {
        QString rtf;
        double slack;
    } listings[] = {{filteredReport(true), 1.1}, {listing, 1.25}};
    // Each file and the same file with no paragraph kept with the next, converted by one run of LibreOffice.
    QStringList files;
    for (const auto& listing : listings) {
        ASSERT_FALSE(listing.rtf.isEmpty());
        QByteArray loose = ReportFixture::readAll(listing.rtf);
        loose.replace("\\keepn", "");
        const QString free = dir.path() + "/loose-" + QFileInfo(listing.rtf).fileName();
        ASSERT_TRUE(TestSupport::writeFile(free, loose));
        files << listing.rtf << free;
    }
    const QStringList pdfs = LibreOffice::convertAll(files, "pdf", dir.path());
    for (qsizetype i = 0; i < pdfs.size(); ++i)
        ASSERT_FALSE(pdfs[i].isEmpty()) << "LibreOffice did not convert " << files[i].toStdString();
    for (size_t i = 0; i < std::size(listings); ++i) {
        const int pages = PdfTools::pageCount(pdfs[qsizetype(2 * i)]);
        const int loosePages = PdfTools::pageCount(pdfs[qsizetype(2 * i + 1)]);
        std::cout << QFileInfo(listings[i].rtf).fileName().toStdString() << ": " << pages << " pages, " << loosePages
                  << " with nothing kept together\n";
        EXPECT_GT(loosePages, 1) << "the listing runs over more than a page";
        EXPECT_LE(pages, loosePages * listings[i].slack) << listings[i].rtf.toStdString();
    }
}
