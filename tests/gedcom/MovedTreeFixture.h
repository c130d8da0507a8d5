#pragma once

// What the moved-tree tests share: a file imported, exported and imported again, and what the user would look at
// (the database, the exported text, the import log, the import window's alerts) kept of each step.

#include "gedcom/ExportToGedcom.h"
#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "gedcom/ImportGedcomThread.h"
#include "model/FTMoc.h"

#include "ImportFixture.h"
#include "RoundTripRows.h"
#include "WholeDatabaseExport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>

// Named, for the files that include it define their own helpers beside these.
namespace MovedTreeSupport {

class Listener : public ImportGedcomListener {
public:
    void showMessage(const QString& text) override { shown << text; }
    QStringList shown;
};

// One import as the checks see it.
struct Imported {
    std::unique_ptr<FTMoc> db;
    QString log;          // the unprocessed-lines log
    QStringList shown;    // the alerts of the import window
    QString failure;      // the message of a refused file
};

// The bytes of a PNG file that says it is `side` pixels square, with one byte of picture data: enough for a reader to
// learn its size.
inline QByteArray pngHeaderOnly(quint32 side)
{
    const auto bigEndian = [](quint32 v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&bigEndian](const QByteArray& type, const QByteArray& data) {
        const QByteArray body = type + data;
        quint32 crc = 0xFFFFFFFFu;
        for (char c : body) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return bigEndian(quint32(data.size())) + body + bigEndian(~crc);
    };
    return QByteArray("\x89PNG\r\n\x1a\n", 8)
        + chunk("IHDR", bigEndian(side) + bigEndian(side) + QByteArray("\x08\x02\x00\x00\x00", 5))
        + chunk("IDAT", qCompress(QByteArray(1, '\0')).mid(4))  // a zlib stream, less Qt's length before it
        + chunk("IEND", {});
}

struct Case {
    const char* what;
    QByteArray file;  // the records between the header and the trailer, or the whole file when it has its own HEAD
    // The first import, the exported text and the second import.
    std::function<void(Imported& first, const QString& exported, Imported& second)> check;
    // What the user changes in the first database before it is exported (saved then); none when not set. The rows
    // of the two databases are not compared then: the user's change is what the export writes.
    std::function<void(FTMoc& first)> edit = {};
};

inline QByteArray withHeader(const QByteArray& records, const QByteArray& headerLines = "1 CHAR UTF-8\n")
{
    if (records.startsWith("0 HEAD") || records.contains("0 TRLR"))  // a whole file already
        return records;
    return "0 HEAD\n1 SOUR OTHERPROGRAM\n" + headerLines + records + "0 TRLR\n";
}

class MovedTree : public ImportFixture {
protected:
    // Every GEDCOM file of the tests' data, in order.
    static QStringList testFiles()
    {
        QStringList files;
        for (QDirIterator it(QStringLiteral(KINLOOM_TEST_DATA_DIR), {"*.ged"}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        files.sort();
        return files;
    }

    Imported import(const QString& path)
    {
        Listener listener;
        const ImportGedcomOutcome outcome = ImportGedcomThread(request(path), &listener).loadGedFileThread();
        Imported result;
        result.shown = listener.shown;
        QFile log(lastFolder + "/UnprocessedGedRecs.txt");
        if (log.open(QIODevice::ReadOnly))
            result.log = QString::fromUtf8(log.readAll());
        if (!outcome.succeeded) {
            result.failure = outcome.message;
            return result;
        }
        result.db = FTMoc::initForStoreURL(outcome.databaseFilename, true);
        return result;
    }

    QString write(const QByteArray& bytes)
    {
        const QString path = QStringLiteral("%1/in%2.ged").arg(dir.path()).arg(runs);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QString exportAll(FTMoc* db, QString* text)
    {
        ExportToGedcom exporter(db);
        exporter.setOptions(wholeDatabaseExportOptions());
        const QString out = QStringLiteral("%1/out%2").arg(dir.path()).arg(runs);
        QDir().mkpath(out);
        exporter.setOutputFolder(out);
        EXPECT_TRUE(exporter.generationThread());
        QFile f(exporter.gedcomFilename());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        *text = QString::fromUtf8(f.readAll());
        return exporter.gedcomFilename();
    }

    // Each case is imported, exported and imported again, then checked at every step; `sameRows`: the second
    // database holds the same rows as the first.
    template <std::size_t N>
    void runCases(const Case (&cases)[N], bool sameRows = false)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Imported first = import(write(withHeader(c.file)));
            Imported second;
            QString exported;
            if (first.db && c.edit) {
                c.edit(*first.db);
                ASSERT_TRUE(first.db->save());
            }
            if (first.db)
                second = import(exportAll(first.db.get(), &exported));
            if (first.db) {
                ASSERT_TRUE(second.db) << second.failure.toStdString();
            }
            c.check(first, exported, second);
            if (sameRows && first.db && !c.edit) {
                const QStringList differ = roundTripDifferences(first.db->databaseURL(), second.db->databaseURL());
                EXPECT_TRUE(differ.isEmpty()) << differ.join('\n').toStdString();
            }
        }
    }
};

} // namespace MovedTreeSupport
