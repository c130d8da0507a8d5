// Every CSV listing the program writes, opened in a spreadsheet: a cell that starts like a formula shows as text,
// no NUL comes through, every line ends alike (CR LF), and every row has as many fields as the heading, for a reader
// that holds each row to it.

#include "MergeFixture.h"

#include "editor/RelativesCsv.h"
#include "editor/RelativesPageRows.h"
#include "merge/DuplicatePeopleSearch.h"
#include "reports/EventsGrid.h"
#include "reports/PeopleIndexCsv.h"
#include "reports/SourcesListing.h"
#include "tools/PersonalTextEditing.h"
#include "tools/PlacesListing.h"

#include "shell/RtfWriter.h"

#include "CsvReader.h"

#include <QFile>

#include <functional>

namespace {
// What a spreadsheet would run: = + - @, a tab or a carriage return first, unless the cell is a plain number.
bool runsAsFormula(const QString& cell)
{
    if (cell.isEmpty() || !QStringLiteral("=+-@\t\r").contains(cell.front()))
        return false;
    bool number = false;
    cell.toDouble(&number);
    return !number;
}

// Whether every record ends with CR LF, the last one too: a line feed outside a quoted field always follows a
// carriage return, and no carriage return stands alone there (a line break inside quotes is the field's own text).
bool everyLineEndsWithCrLf(const QByteArray& bytes)
{
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        else if (!quoted && c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    return bytes.endsWith("\r\n");
}

struct Writer {
    const char* name;
    std::function<QString()> write; // the path written
    QString expected;               // a cell the listing must hold, as a spreadsheet shows it
};
}

class SpreadsheetSafe : public MergeFixture {
};

TEST_F(SpreadsheetSafe, EveryCsvWriterWritesFormulasAsTextAndKeepsNumbersBare)
{
    FTMoc* moc = open.get();
    const QString link = QStringLiteral("=HYPERLINK(\"x\",\"Click me\")");
    FTPerson* linker = person(moc, link, "M", "1900", "-2+3");
    linker->setNotes("@SUM(1,2)");
    linker->setComments("+1+1");
    linker->setTodo("\t=1+1");
    // A NUL in a place never reaches a file.
    const QString leeds = "@Le" + QString(QChar(0)) + "eds";
    FTPerson* father = person(moc, "-Thomas + \u05D3\u05D5\u05D3 + 2", "M", "1870", leeds);
    parentOf(father, linker);
    event(linker, "=2+2", "1925", "=Place()");
    FTEvent* minus = event(father, "RESI", "BC 12");
    minus->setYear(-12);
    FTSource* source = FTSource::initInMoc(moc);
    source->setTitle("=cmd|' /C calc'!A0");
    source->setAuthor("-1+1");
    linker->addReferenceToSource(source);
    ASSERT_TRUE(moc->save());
    const QList<FTPerson*> people{linker, father};

    const Writer writers[] = {
        {"people index", [&] { return PeopleIndexCsv::everything().write(people, "Family"); },
            "'=HYPERLINK(\"x\",\"Click"}, // the given names
        {"sources",
            [&] {
                SourcesListing listing(moc);
                listing.richTextFormat = false;
                listing.modelName = "Family";
                RtfWriter writer(nullptr);
                return listing.generate(writer) ? writer.outputPath() : QString();
            },
            "'=cmd|' /C calc'!A0"},
        {"relatives",
            [&] { return RelativesCsv::write(linker, RelativesPageRows::family(linker)); },
            "'" + link},
        {"places",
            [&] { return PlacesListing(moc, {"-2+3", leeds, "=Place()"}).writeCsv(); }, "'-2+3"},
        {"duplicates",
            [&] {
                QString path;
                return DuplicatePeopleSearch::writeCsv(*moc, {linker->primaryKey(), father->primaryKey()}, "Family", nullptr, &path)
                    ? path
                    : QString();
            },
            "'-Thomas + \u05D3\u05D5\u05D3 + 2"},
        {"events grid",
            [&] {
                EventsGrid grid(moc);
                grid.modelName = "Family";
                QString path;
                return grid.generate(grid.shownPeople(), &path) ? path : QString();
            },
            "'=2+2 1925"},
        {"notes", [&] { return PersonalTextEditing(moc, PersonalTextEditing::Notes).writeCsv(); }, "'@SUM(1,2)"},
        {"comments", [&] { return PersonalTextEditing(moc, PersonalTextEditing::Comments).writeCsv(); }, "'+1+1"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = w.write();
        ASSERT_FALSE(path.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        bool wellFormed = false;
        const QList<QStringList> rows = CsvReader::parse(bytes, &wellFormed);
        EXPECT_TRUE(wellFormed);
        EXPECT_FALSE(bytes.contains('\0'));
        EXPECT_TRUE(everyLineEndsWithCrLf(bytes)) << "one line-end convention in every listing:\n" << bytes.toStdString();
        ASSERT_GT(rows.size(), 1) << bytes.toStdString();
        for (qsizetype r = 1; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r << " against the heading of\n" << bytes.toStdString();
        bool found = false;
        for (const QStringList& row : rows)
            for (const QString& cell : row) {
                EXPECT_FALSE(runsAsFormula(cell)) << cell.toStdString();
                found = found || cell == w.expected;
            }
        EXPECT_TRUE(found) << "no cell " << w.expected.toStdString() << " in\n" << bytes.toStdString();
    }
}
