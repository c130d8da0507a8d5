// Find and Replace Event Places run after another database was copied over the open database's file in place: the
// tool reads nothing of that file and says why instead of its counts, and once the database's own file is back and
// saved, the file is as it was before, with no event left without an owner.

#include "DatabaseRows.h"
#include "ToolsFixture.h"

#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "gedcom/ImportGedcomThread.h"
#include "platform/store/Faults.h"
#include "tools/PlacesReplacement.h"

#include <QList>

#include <vector>

#include <sqlite3.h>

namespace {
qint64 eventsWithoutOwner(const QString& path)
{
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM \"Event\" WHERE \"person\" IS NULL AND \"spouseRel\" IS NULL",
                -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}
}

class ReadsOnlyOwnFileTool : public ToolsFixture {};

TEST_F(ReadsOnlyOwnFileTool, FindAndReplaceEventPlacesAfterAnotherDatabaseWasCopiedOverTheFile)
{
    ImportGedcomThread::Request request;
    request.gedcomFilename = TestSupport::dataFile("royal92.ged");
    request.databaseFilename = pathFor("royal92.RezUdu");
    ImportGedcomListener quiet;
    const ImportGedcomOutcome imported = ImportGedcomThread(request, &quiet).loadGedFileThread();
    ASSERT_TRUE(imported.succeeded) << imported.message.toStdString();
    const QString path = imported.databaseFilename;
    moc = reopen(path);
    ASSERT_TRUE(moc);
    settle(); // the first save's repairs, and the places list kept in the file
    QStringList england;
    for (const QString& place : moc->places())
        if (place.contains("England"))
            england << place;
    ASSERT_GT(england.size(), 10);

    // The other database: people with events at the same places, whose keys name records of royal92 too.
    moc = newDatabase("Other.RezUdu");
    for (int i = 0; i < 30; ++i)
        residence(person(QString("Edward Lincoln %1").arg(i)), england[i % england.size()]);
    settle();
    const QByteArray other = TestSupport::readFile(moc->databaseURL());

    moc = reopen(path);
    ASSERT_TRUE(moc);
    moc->places(); // kept in the file with the next save
    settle();
    const QByteArray own = TestSupport::readFile(path);
    const QStringList before = databaseRows(path);
    ASSERT_EQ(eventsWithoutOwner(path), 0);
    PlacesReplacement replacing(moc.get());
    replacing.setFindString("England");
    ASSERT_EQ(replacing.foundPlaces(), england);
    // As a change of focal person leaves the window: what it does not show given back to the file.
    std::vector<ManagedObject*> loaded;
    StoreFaults::forEachLoadedObject(*moc, [&loaded](ManagedObject* o) {
        loaded.push_back(o);
        return true;
    });
    for (ManagedObject* o : loaded)
        StoreFaults::refreshObject(o);

    ASSERT_TRUE(TestSupport::writeFile(path, other)); // in place, as cp writes
    replacing.setReplacementString("ENGLAND");
    QList<int> rows;
    for (int row = 0; row < replacing.foundPlaces().size(); ++row)
        rows << row;
    prompts.answer(3); // Replace All Without Asking
    replacing.replaceSelectedPlaceNames(rows, {});
    ASSERT_FALSE(prompts.records.empty());
    const QString result = prompts.records.back().text;
    EXPECT_TRUE(result.contains("is no longer the Kinloom database that was opened here")) << qPrintable(result);
    EXPECT_TRUE(result.contains("Nothing was read from it or written into it")) << qPrintable(result);
    EXPECT_FALSE(result.contains(L("placesUpdated"))) << "no counts of another database: " << qPrintable(result);
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_EQ(moc->places().filter("England").size(), england.size()) << "the places list as it was";

    // Its own file back, then File > Save: the file as it was, every event with its owner.
    ASSERT_TRUE(TestSupport::writeFile(path, own));
    EXPECT_TRUE(moc->saveMoc()) << qPrintable(moc->lastSaveError());
    EXPECT_EQ(databaseRows(path), before);
    EXPECT_EQ(eventsWithoutOwner(path), 0);
    // And the tool works on the database's own events again.
    replacing.setFindString("England");
    replacing.setReplacementString("ENGLAND");
    prompts.answer(3);
    EXPECT_GT(replacing.replaceSelectedPlaceNames({ 0 }, {}).events, 0);
    EXPECT_EQ(eventsWithoutOwner(path), 0);
}
