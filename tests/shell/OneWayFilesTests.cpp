// Every database file, and every file the user keeps, is made one way: under a temporary name beside it, and named
// only once whole. Whichever way a database or a picture comes about, a kill in the middle leaves nothing under its
// name, and the next start clears what was left (also what earlier versions left under names of their own).
#include "shell/AppStartup.h"
#include "shell/DataMigrator.h"
#include "shell/DatabaseBackup.h"
#include "shell/NewDatabase.h"
#include "shell/UpdateCheck.h"

#include "model/FTMoc.h"
#include "model/FTPicture.h"

#include "KilledWriter.h"
#include "OlderModelDOvurV5.h"

namespace {

// Each routine takes its input from args[0], the data folder from args[1] and the size past which it is killed from
// args[2]; it ends with 0 when it made its file.
int withScriptedPrompts(const QStringList& args, const std::function<bool()>& make)
{
    KilledWriter::prepareChild(args);
    InstalledPrompts prompts;
    return make() ? 0 : 2;
}

const TestSupport::ChildRoutine kBackup("one-way-backup", [](const QStringList& args) {
    return withScriptedPrompts(
        args, [&] {
            const std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(args[0]);
            return moc && DatabaseBackup::copyDatabaseToBackup(*moc, DatabaseBackup::proposedBackupPath(args[0]));
        });
});
const TestSupport::ChildRoutine kConversion("one-way-conversion", [](const QStringList& args) {
    const RegisteredDOvurV5 v5;
    return withScriptedPrompts(args, [&] {
        return DataMigrator(args[0], args[1] + QStringLiteral("/Family_1.RezUdu")).migrateDataThread().succeeded;
    });
});
const TestSupport::ChildRoutine kNewDatabase("one-way-new-database", [](const QStringList& args) {
    return withScriptedPrompts(args, [] { return !NewDatabase::create("Family", "Ann Lee", "F").isEmpty(); });
});
const TestSupport::ChildRoutine kPicture("one-way-picture", [](const QStringList& args) {
    return withScriptedPrompts(args, [&] {
        return FTPicture::copyPictureFile(args[0], args[1] + QStringLiteral("/Pictures")) != args[0];
    });
});

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(OneWayFiles, ADatabaseOrPictureKilledWhileItIsMadeLeavesNothingUnderItsNameAndTheNextStartClearsWhatWasLeft)
{
    const KilledWriter::Scene scene("one-way", QString());
    ASSERT_TRUE(scene.created);
    UserDefaults::standard().setString("KinloomDataDirectory", scene.data);
    ASSERT_TRUE(QDir().mkpath(scene.data + "/Pictures"));
    const RegisteredDOvurV5 v5;
    const QString old = scene.dir.path() + "/Old.RezUdu";
    ASSERT_TRUE(createDOvurV5Store(old, [](ObjectContext& ctx) { SyntheticDatabase::build(ctx, 300); }));
    const QString picture = scene.dir.path() + "/portrait.jpg";
    ASSERT_TRUE(TestSupport::writeFile(picture, QByteArray(200000, 'p')));

    struct Case {
        const char* routine;
        QString input;
        QString folder;
        QString name;
    };
    const Case cases[] = {
        {"one-way-conversion", old, scene.data, "Family_1.RezUdu"},
        {"one-way-new-database", QString(), scene.data, "Family.RezUdu"},
        {"one-way-backup", scene.database, scene.data + "/Backups", "Family_Backup01.RezUdu"},
        {"one-way-picture", picture, scene.data + "/Pictures", "portrait.jpg"},
    };
    for (const Case& c : cases) {
        for (const qint64 limit : {4096, 60000}) {
            SCOPED_TRACE(QStringLiteral("%1 killed past %2 bytes").arg(c.routine).arg(limit).toStdString());
            const KilledWriter::Outcome killed = KilledWriter::run(c.routine, c.input, scene.data, c.folder, limit);
            EXPECT_TRUE(killed.killedInTheMiddle);
            EXPECT_FALSE(QFileInfo::exists(c.folder + "/" + c.name));
            EXPECT_TRUE(KilledWriter::onlyTemporaries(filesIn(c.folder))) << filesIn(c.folder).join(' ').toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo::exists(old)) << "the converted database keeps its name";

    // What earlier versions left in the data folder: a database an import was building. In the user's download
    // folder a name proves nothing (a release an earlier version was downloading, or the user's own file of that
    // name): it stays.
    const QString downloads = UpdateCheck::downloadFolder();
    const QString release = downloads + "/KinloomForVovadidV2.6.tar.gz";
    const QString partial = downloads + "/.KinloomForVovadidV2.6.tar.gz.Ab12Cd.part";
    for (const QString& left : {scene.data + "/Older.RezUdu.part", scene.data + "/Older.RezUdu.part-journal",
                                scene.data + "/.Older.RezUdu.part.lock", partial})
        ASSERT_TRUE(TestSupport::writeFile(left, "left half made"));
    ASSERT_TRUE(TestSupport::writeFile(release, "a whole download"));

    ASSERT_TRUE(AppStartup::ensureDatabaseExists());
    for (const QString& folder : {scene.data, scene.data + "/Backups", scene.data + "/Pictures", downloads}) {
        for (const QString& name : filesIn(folder))
            EXPECT_FALSE(WholeFile::isTemporaryName(name) || (name.contains(".part") && folder != downloads))
                << name.toStdString();
    }
    EXPECT_EQ(TestSupport::readFile(release), "a whole download");
    EXPECT_EQ(TestSupport::readFile(partial), "left half made");

    // The next backup, the first whole one, takes the first number.
    InstalledPrompts prompts;
    const std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(scene.database);
    ASSERT_TRUE(moc);
    EXPECT_TRUE(DatabaseBackup::copyDatabaseToBackup(*moc, DatabaseBackup::proposedBackupPath(scene.database)));
    EXPECT_EQ(filesIn(scene.data + "/Backups"), QStringList {"Family_Backup01.RezUdu"});
}
