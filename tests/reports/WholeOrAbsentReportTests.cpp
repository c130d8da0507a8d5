// A report killed in the middle of its file leaves nothing under the report's name, and the next report clears
// what it left.
#include "reports/FilteredPeople.h"
#include "shell/RtfWriter.h"

#include "KilledWriter.h"

namespace {

// The listing of everybody, into the reports folder of the data folder given.
bool listEverybody(FTMoc* moc, QString* path)
{
    FilteredPeople report(moc);
    report.modelName = moc->modelName();
    RtfWriter writer(nullptr);
    writer.setFileType(QStringLiteral("rtf"));
    const bool written = report.generate(writer, report.people());
    *path = writer.outputPath();
    return written;
}

const TestSupport::ChildRoutine kReport("whole-or-absent-report", [](const QStringList& args) {
    const KilledWriter::Child child(args);
    QString path;
    return child.opened.moc && listEverybody(child.opened.moc.get(), &path) ? 0 : 2;
});

} // namespace

TEST(WholeOrAbsent, AReportKilledInTheMiddleLeavesNoFile)
{
    const KilledWriter::Scene scene("report", QStringLiteral("/Reports"));
    ASSERT_TRUE(scene.created);
    KilledWriter::expectEveryKillLeavesOnlyTemporaries("whole-or-absent-report", scene, {4096, 60000});

    const KilledWriter::Opened again(scene.database, scene.data);
    ASSERT_TRUE(again.moc);
    QString path;
    ASSERT_TRUE(listEverybody(again.moc.get(), &path));
    EXPECT_EQ(QDir(scene.folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(path).fileName()});
    const QByteArray written = TestSupport::readFile(path);
    EXPECT_GT(written.size(), 60000);
    EXPECT_TRUE(written.trimmed().endsWith('}'));
}
