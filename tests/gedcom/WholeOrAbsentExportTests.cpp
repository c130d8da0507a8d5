// An export killed in the middle of its file leaves nothing under the file's name, and the next export clears
// what it left.
#include "gedcom/ExportToGedcom.h"
#include "model/FTMoc.h"
#include "model/SyntheticDatabase.h"
#include "platform/ScriptedPrompts.h"

#include "KilledWriter.h"
#include "TestSupport.h"
#include "WholeDatabaseExport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const TestSupport::ChildRoutine kExport("whole-or-absent-export", [](const QStringList& args) {
    KilledWriter::prepareChild(args);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    auto moc = FTMoc::initForReadingStoreURL(args.value(0));
    if (!moc)
        return 1;
    ExportToGedcom exporter(moc.get());
    exporter.setOptions(wholeDatabaseExportOptions());
    exporter.setOutputFolder(args.value(1));
    return exporter.generationThread() ? 0 : 2;
});

} // namespace

TEST(WholeOrAbsent, AGedcomExportKilledInTheMiddleLeavesNoFile)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/killed-export-XXXXXX");
    const QString database = dir.path() + "/Family.RezUdu";
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    QString error;
    ASSERT_TRUE(SyntheticDatabase::create(database, 1500, &error)) << error.toStdString();

    // Cut early, in the middle and late in a file of some 440 kB.
    for (const qint64 limit : {4096, 150000, 400000}) {
        SCOPED_TRACE(limit);
        const KilledWriter::Outcome killed = KilledWriter::run("whole-or-absent-export", database, out, out, limit);
        EXPECT_TRUE(killed.killedInTheMiddle);
        EXPECT_TRUE(KilledWriter::onlyTemporaries(killed.files)) << killed.files.join(' ').toStdString();
    }

    // The next export takes the first name, whole, and the temporaries are gone.
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    auto moc = FTMoc::initForReadingStoreURL(database);
    ASSERT_TRUE(moc);
    ExportToGedcom exporter(moc.get());
    exporter.setOptions(wholeDatabaseExportOptions());
    exporter.setOutputFolder(out);
    ASSERT_TRUE(exporter.generationThread());
    Prompts::install(nullptr);
    const QString name = QFileInfo(exporter.gedcomFilename()).fileName();
    EXPECT_EQ(name, moc->modelName() + ".GED");
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    const QByteArray written = TestSupport::readFile(exporter.gedcomFilename());
    EXPECT_GT(written.size(), 400000);
    EXPECT_TRUE(written.endsWith("\r\n0 TRLR\r\n"));
}
