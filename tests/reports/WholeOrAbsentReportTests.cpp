// A report killed in the middle of its file leaves nothing under the report's name, and the next report clears
// what it left.
#include "reports/FilteredPeople.h"
#include "model/FTMoc.h"
#include "model/SyntheticDatabase.h"
#include "platform/ScriptedPrompts.h"
#include "shell/RtfWriter.h"
#include "shell/Utils.h"

#include "KilledWriter.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The listing of everybody, into the reports folder of the data folder given.
bool listEverybody(FTMoc* moc, QString* path)
{
    FilteredPeople report(moc);
    report.modelName = moc->modelName();
    RtfWriter writer;
    writer.setFileType(QStringLiteral("rtf"));
    const bool written = report.generate(writer, report.people());
    *path = writer.outputPath();
    return written;
}

const TestSupport::ChildRoutine kReport("whole-or-absent-report", [](const QStringList& args) {
    KilledWriter::prepareChild(args);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    auto moc = FTMoc::initForReadingStoreURL(args.value(0));
    QString path;
    return moc && listEverybody(moc.get(), &path) ? 0 : 2;
});

} // namespace

TEST(WholeOrAbsent, AReportKilledInTheMiddleLeavesNoFile)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/killed-report-XXXXXX");
    const QString database = dir.path() + "/Family.RezUdu";
    const QString data = dir.path() + "/data";
    const QString reports = data + "/Reports";
    ASSERT_TRUE(QDir().mkpath(reports));
    QString error;
    ASSERT_TRUE(SyntheticDatabase::create(database, 1500, &error)) << error.toStdString();

    for (const qint64 limit : {4096, 60000}) {
        SCOPED_TRACE(limit);
        const KilledWriter::Outcome killed = KilledWriter::run("whole-or-absent-report", database, data, reports, limit);
        EXPECT_TRUE(killed.killedInTheMiddle);
        EXPECT_TRUE(KilledWriter::onlyTemporaries(killed.files)) << killed.files.join(' ').toStdString();
    }

    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    UserDefaults::standard().setString("KinloomDataDirectory", data);
    auto moc = FTMoc::initForReadingStoreURL(database);
    ASSERT_TRUE(moc);
    QString path;
    ASSERT_TRUE(listEverybody(moc.get(), &path));
    Prompts::install(nullptr);
    EXPECT_EQ(QDir(reports).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(path).fileName()});
    const QByteArray written = TestSupport::readFile(path);
    EXPECT_GT(written.size(), 60000);
    EXPECT_TRUE(written.trimmed().endsWith('}'));
}
