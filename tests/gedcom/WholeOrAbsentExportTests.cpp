// An export killed in the middle of its file leaves nothing under the file's name, and the next export clears
// what it left.
#include "gedcom/ExportToGedcom.h"

#include "KilledWriter.h"
#include "WholeDatabaseExport.h"

namespace {

const TestSupport::ChildRoutine kExport("whole-or-absent-export", [](const QStringList& args) {
    const KilledWriter::Child child(args);
    if (!child.opened.moc)
        return 1;
    ExportToGedcom exporter(child.opened.moc.get());
    exporter.setOptions(wholeDatabaseExportOptions());
    exporter.setOutputFolder(args.value(1));
    return exporter.generationThread() ? 0 : 2;
});

} // namespace

TEST(WholeOrAbsent, AGedcomExportKilledInTheMiddleLeavesNoFile)
{
    const KilledWriter::Scene scene("export", QString());
    ASSERT_TRUE(scene.created);
    // Cut early, in the middle and late in a file of some 440 kB.
    KilledWriter::expectEveryKillLeavesOnlyTemporaries("whole-or-absent-export", scene, {4096, 150000, 400000});

    // The next export takes the first name, whole, and the temporaries are gone.
    const KilledWriter::Opened again(scene.database, scene.data);
    ASSERT_TRUE(again.moc);
    ExportToGedcom exporter(again.moc.get());
    exporter.setOptions(wholeDatabaseExportOptions());
    exporter.setOutputFolder(scene.folder);
    ASSERT_TRUE(exporter.generationThread());
    const QString name = QFileInfo(exporter.gedcomFilename()).fileName();
    EXPECT_EQ(name, again.moc->modelName() + ".GED");
    EXPECT_EQ(TestSupport::filesLeftIn(scene.folder), QStringList{name});
    const QByteArray written = TestSupport::readFile(exporter.gedcomFilename());
    EXPECT_GT(written.size(), 400000);
    EXPECT_TRUE(written.endsWith("\r\n0 TRLR\r\n"));
}
