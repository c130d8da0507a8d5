// The partners the import makes up for a family record that names one partner or none: known by the mark the
// import gives them, never by their names, left out of an export while the user has given them nothing; and in a
// database an earlier version imported (no marks), marked once by the first save and exported as before.

#include "WholeDatabaseExport.h"

#include "gedcom/ExportToGedcom.h"
#include "gedcom/ImportGedcomListener.h"
#include "gedcom/ImportGedcomOutcome.h"
#include "gedcom/ImportGedcomThread.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/MadeUpPartner.h"

#include "ImportFixture.h"
#include "NamesOf.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

using ::testing::UnorderedElementsAreArray;

namespace {

// John Smith's family names no wife; the Lee family names neither partner.
const QByteArray kFile = "0 HEAD\n1 SOUR OTHERPROGRAM\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMS @F1@\n"
                         "0 @I2@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 FAMC @F1@\n"
                         "0 @I3@ INDI\n1 NAME Kate /Lee/\n1 SEX F\n1 FAMC @F2@\n"
                         "0 @I4@ INDI\n1 NAME Tom /Brown/\n1 SEX M\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"
                         "0 @F2@ FAM\n1 CHIL @I3@\n"
                         "0 TRLR\n";

// Names in small letters: the export writes a family name the user typed in capitals.
QStringList lowered(QStringList names)
{
    for (QString& name : names)
        name = name.toLower();
    return names;
}

// The names of the people the export wrote, from their NAME lines, slashes left out.
QStringList writtenNames(const QString& text)
{
    QStringList names;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("1 NAME ")))
            names << line.mid(7).remove(u'/');
    return lowered(names);
}

// The records of an exported file, without its header (which names the time of the export).
QString records(const QString& text)
{
    return text.mid(text.indexOf(QLatin1String("\r\n0 @")));
}

class OneWayMadeUpPartner : public ImportFixture {
protected:
    std::unique_ptr<FTMoc> import()
    {
        const QString path = dir.path() + QStringLiteral("/family%1.ged").arg(runs);
        EXPECT_TRUE(TestSupport::writeFile(path, kFile));
        ImportGedcomListener listener;
        const ImportGedcomOutcome outcome = ImportGedcomThread(request(path), &listener).loadGedFileThread();
        EXPECT_TRUE(outcome.succeeded) << outcome.message.toStdString();
        return FTMoc::initForStoreURL(outcome.databaseFilename, true);
    }

    QString exportAll(FTMoc* db)
    {
        ExportToGedcom exporter(db);
        exporter.setOptions(wholeDatabaseExportOptions());
        const QString out = QStringLiteral("%1/out%2-%3").arg(dir.path()).arg(runs).arg(++exports);
        QDir().mkpath(out);
        exporter.setOutputFolder(out);
        EXPECT_TRUE(exporter.generationThread());
        QFile f(exporter.gedcomFilename());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    int exports = 0;
};

} // namespace

// What the user does to a made-up partner, or around it, and whether the export then writes it. A partner the user
// gave nothing stays out whatever else changes; one the user renamed, gave a note or another sex is the user's
// person now. The mark, not the name, says what is made up: a person the user names "Wife of Tom Brown" is written.
TEST_F(OneWayMadeUpPartner, AMadeUpPartnerIsKnownByItsMarkAndWrittenOnceTheUserGaveItSomething)
{
    const QStringList family = { "John Smith", "Ann Smith", "Kate Lee", "Tom Brown" };
    const struct {
        const char* what;
        std::function<void(FTMoc&)> edit;
        QStringList written;
    } cases[] = {
        { "nothing", [](FTMoc&) {}, family },
        { "the made-up wife renamed",
          [](FTMoc& db) { personNamed(db, "Wife of John Smith")->setName("Mary Smith"); }, family + QStringList { "Mary Smith" } },
        { "the named partner renamed",
          [](FTMoc& db) { personNamed(db, "John Smith")->setName("John Smyth"); },
          { "John Smyth", "Ann Smith", "Kate Lee", "Tom Brown" } },
        { "a note for the made-up wife",
          [](FTMoc& db) { personNamed(db, "Wife of John Smith")->setNotes("Her name is in the register."); },
          family + QStringList { "Wife of John Smith" } },
        { "the made-up wife made a man",
          [](FTMoc& db) { personNamed(db, "Wife of John Smith")->setGender("M"); },
          family + QStringList { "Wife of John Smith" } },
        { "a made-up partner of the Lee family renamed",
          [](FTMoc& db) { personNamed(db, "Husband of 7")->setName("Paul Lee"); }, family + QStringList { "Paul Lee" } },
        { "a wife the user named as the import names one",
          [](FTMoc& db) {
              // Both names typed, so that hers names him as his name now stands.
              FTPerson* tom = personNamed(db, "Tom Brown");
              tom->setName("Tom Brown");
              tom->addSpouseRel(FTPerson::initInMoc(&db, "Wife of " + tom->name(), "F"));
          },
          family + QStringList { "Wife of Tom Brown" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FTMoc> db = import();
        ASSERT_TRUE(db);
        c.edit(*db);
        EXPECT_THAT(writtenNames(exportAll(db.get())), UnorderedElementsAreArray(lowered(c.written)));
    }
}

// A database imported before made-up partners were marked: until its first save that has changes, they are known
// by the rule that told them then; that save marks them (and only them), and the export is the same before and
// after. A person the user names so afterwards is the user's.
TEST_F(OneWayMadeUpPartner, AnOldDatabaseIsMarkedOnceAndExportsAsBefore)
{
    QString path;
    {
        std::unique_ptr<FTMoc> db = import();
        ASSERT_TRUE(db);
        path = db->databaseURL();
        for (FTPerson* p : db->fetch<FTPerson>())
            p->setExtraDataValue(QString::fromLatin1(MadeUpPartner::kMarkKey), QVariant());
        QVariantMap metadata = db->metadata();
        metadata.remove(QString::fromLatin1(MadeUpPartner::kRepairFlag));
        db->setMetadata(metadata);
        ASSERT_TRUE(db->save());
    }
    std::unique_ptr<FTMoc> db = FTMoc::initForStoreURL(path, true);
    ASSERT_TRUE(db);
    const QStringList madeUp = { "Wife of John Smith", "Husband of 7", "Wife of 6" };
    for (const QString& name : madeUp)
        ASSERT_NE(personNamed(*db, name), nullptr) << name.toStdString();
    const QString before = exportAll(db.get());
    EXPECT_THAT(writtenNames(before), UnorderedElementsAreArray({ "john smith", "ann smith", "kate lee", "tom brown" }));

    // A change, and the first save: the repairs run.
    personNamed(*db, "Tom Brown")->setNotes("Lived in York.");
    personNamed(*db, "Tom Brown")->setNotes(QString());
    ASSERT_TRUE(db->saveMoc());
    EXPECT_TRUE(db->metadata().contains(MadeUpPartner::kRepairFlag));
    QStringList marked;
    for (const FTPerson* p : db->fetch<FTPerson>())
        if (p->extraDataMap().contains(QString::fromLatin1(MadeUpPartner::kMarkKey)))
            marked << p->name();
    EXPECT_THAT(marked, UnorderedElementsAreArray(madeUp));
    const QString after = exportAll(db.get());
    EXPECT_EQ(records(after), records(before));

    FTPerson* wife = FTPerson::initInMoc(db.get(), "Wife of Tom Brown", "F");
    personNamed(*db, "Tom Brown")->addSpouseRel(wife);
    ASSERT_TRUE(db->saveMoc());
    EXPECT_FALSE(MadeUpPartner::recognise(wife));
    EXPECT_TRUE(writtenNames(exportAll(db.get())).contains("wife of tom brown"));
}
