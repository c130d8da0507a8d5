// A calendar export killed in the middle of its file leaves nothing under the calendar's name, and the next
// export clears what it left.
#include "publishing/ICalExport.h"
#include "model/FTMoc.h"
#include "model/SyntheticDatabase.h"
#include "platform/ScriptedPrompts.h"

#include "KilledWriter.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const TestSupport::ChildRoutine kCalendar("whole-or-absent-calendar", [](const QStringList& args) {
    KilledWriter::prepareChild(args);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    auto moc = FTMoc::initForReadingStoreURL(args.value(0));
    if (!moc)
        return 1;
    ICalExport ical(moc.get());
    return ical.exportToICal() ? 0 : 2;
});

} // namespace

TEST(WholeOrAbsent, ACalendarExportKilledInTheMiddleLeavesNoFile)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/killed-calendar-XXXXXX");
    const QString database = dir.path() + "/Family.RezUdu";
    const QString data = dir.path() + "/data";
    const QString reports = data + "/Reports";
    ASSERT_TRUE(QDir().mkpath(reports));
    QString error;
    ASSERT_TRUE(SyntheticDatabase::create(database, 1500, &error)) << error.toStdString();

    for (const qint64 limit : {4096, 100000}) {
        SCOPED_TRACE(limit);
        const KilledWriter::Outcome killed
            = KilledWriter::run("whole-or-absent-calendar", database, data, reports, limit);
        EXPECT_TRUE(killed.killedInTheMiddle);
        EXPECT_TRUE(KilledWriter::onlyTemporaries(killed.files)) << killed.files.join(' ').toStdString();
    }

    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    UserDefaults::standard().setString("KinloomDataDirectory", data);
    auto moc = FTMoc::initForReadingStoreURL(database);
    ASSERT_TRUE(moc);
    ICalExport ical(moc.get());
    ASSERT_TRUE(ical.exportToICal());
    Prompts::install(nullptr);
    EXPECT_EQ(QDir(reports).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(ical.outputFilePath()).fileName()});
    const QByteArray written = TestSupport::readFile(ical.outputFilePath());
    EXPECT_GT(written.size(), 100000);
    EXPECT_TRUE(written.endsWith("END:VCALENDAR\r\n"));
}
