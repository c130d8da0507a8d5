// A value longer than the database can hold: kept cut at the store's limit, and said so; never stored empty
// without a word. SQLite's limit (a gigabyte) is lowered for the test's own connections, so that megabytes reach it.

#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "gedcom/ImportGedcomThread.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreTextLimit.h"

#include "ImportFixture.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kLimit = 200000;

class WholeOrAbsentGedcomText : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        SqliteDatabase::setLengthLimitForTesting(kLimit);
    }
    void TearDown() override
    {
        SqliteDatabase::setLengthLimitForTesting(0);
        ImportFixture::TearDown();
    }
};

FTPerson* personWithId(FTMoc& db, int id)
{
    for (FTPerson* p : db.fetch<FTPerson>())
        if (p->numericId() == id)
            return p;
    return nullptr;
}

} // namespace

TEST_F(WholeOrAbsentGedcomText, ATextLongerThanTheStoreHoldsIsKeptCutAndLogged)
{
    const QString oneLine = QString(u'a').repeated(300000);
    const QString accented = QString(u'é').repeated(150000);  // two bytes each in the file: 300,000 bytes
    QByteArray continued = "1 NOTE start\n";
    for (int i = 0; i < 3000; ++i)
        continued += "2 CONC " + QByteArray(100, 'c') + "\n";
    const QByteArray file = "0 HEAD\n1 SOUR OTHERPROGRAM\n1 CHAR UTF-8\n"
                            "0 @I1@ INDI\n1 NAME Long /Line/\n1 NOTE " + oneLine.toUtf8() + "\n"
                            "0 @I2@ INDI\n1 NAME Many /Lines/\n" + continued +
                            "0 @I3@ INDI\n1 NAME Acc /Ent/\n1 NOTE " + accented.toUtf8() + "\n"
                            "0 @I4@ INDI\n1 NAME Short /Note/\n1 NOTE Kept whole\n0 TRLR\n";
    const QString path = dir.path() + "/long.ged";
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    ImportGedcomListener quiet;
    const ImportGedcomOutcome outcome = ImportGedcomThread(request(path), &quiet).loadGedFileThread();
    ASSERT_TRUE(outcome.succeeded) << outcome.message.toStdString();
    QFile log(lastFolder + "/UnprocessedGedRecs.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());

    std::unique_ptr<FTMoc> db = FTMoc::initForStoreURL(outcome.databaseFilename, true);
    ASSERT_TRUE(db);
    const qint64 room = StoreTextLimit::maxTextBytes(*db);
    ASSERT_GT(room, kLimit / 2);
    ASSERT_LT(room, kLimit);

    // One line: cut as it is read, the line and its record named.
    const QString cutLine = personWithId(*db, 1)->notes();
    EXPECT_EQ(cutLine, oneLine.left(room));
    EXPECT_TRUE(logText.contains(QStringLiteral("line 6 (NOTE of the INDI @I1@) is 300000 characters long")))
        << logText.left(3000).toStdString();
    EXPECT_TRUE(logText.contains(QStringLiteral("kept cut at %1 characters").arg(room)));
    // Many lines, each short: the database's own limit cuts the note they make, and the log names whose it is.
    const QString cutNote = personWithId(*db, 2)->notes();
    EXPECT_EQ(cutNote.size(), room);
    EXPECT_TRUE(cutNote.startsWith("startccc"));
    EXPECT_TRUE(logText.contains(QStringLiteral("The text \"notes\" of the person @I2@ (Many Lines) is 300005 characters long")))
        << logText.left(3000).toStdString();
    // Cut between characters, never inside one.
    EXPECT_EQ(personWithId(*db, 3)->notes(), accented.left(room / 2));
    EXPECT_EQ(personWithId(*db, 4)->notes(), "Kept whole");

    // Any text a save would write too long is cut the same way and listed; a data value that large (which a cut
    // would damage) fails the save instead of being written empty, and what the file held stays.
    FTPerson* shortNote = personWithId(*db, 4);
    shortNote->setComments(oneLine);
    ASSERT_TRUE(db->save());
    EXPECT_EQ(shortNote->comments().size(), room);
    const auto cuts = StoreTextLimit::takeCutTexts(*db);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts.front().object, shortNote);
    EXPECT_EQ(cuts.front().key, "comments");
    EXPECT_EQ(cuts.front().characters, 300000);
    shortNote->setExtraDataValue(QStringLiteral("todo"), oneLine);
    QString error;
    EXPECT_FALSE(db->save(&error));
    EXPECT_TRUE(error.contains("too big")) << error.toStdString();
    const QString file2 = outcome.databaseFilename;
    db.reset();
    std::unique_ptr<FTMoc> again = FTMoc::initForStoreURL(file2, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(personWithId(*again, 4)->comments().size(), room);
    EXPECT_TRUE(personWithId(*again, 4)->extraDataMap().isEmpty());
}
