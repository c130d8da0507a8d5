// A calendar export killed in the middle of its file leaves nothing under the calendar's name, and the next
// export clears what it left.
#include "publishing/ICalExport.h"

#include "KilledWriter.h"

namespace {

const TestSupport::ChildRoutine kCalendar("whole-or-absent-calendar", [](const QStringList& args) {
    const KilledWriter::Child child(args);
    if (!child.opened.moc)
        return 1;
    ICalExport ical(child.opened.moc.get());
    return ical.exportToICal() ? 0 : 2;
});

} // namespace

TEST(WholeOrAbsent, ACalendarExportKilledInTheMiddleLeavesNoFile)
{
    const KilledWriter::Scene scene("calendar", QStringLiteral("/Reports"));
    ASSERT_TRUE(scene.created);
    KilledWriter::expectEveryKillLeavesOnlyTemporaries("whole-or-absent-calendar", scene, {4096, 100000});

    const KilledWriter::Opened again(scene.database, scene.data);
    ASSERT_TRUE(again.moc);
    ICalExport ical(again.moc.get());
    ASSERT_TRUE(ical.exportToICal());
    EXPECT_EQ(QDir(scene.folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(ical.outputFilePath()).fileName()});
    const QByteArray written = TestSupport::readFile(ical.outputFilePath());
    EXPECT_GT(written.size(), 100000);
    EXPECT_TRUE(written.endsWith("END:VCALENDAR\r\n"));
}
