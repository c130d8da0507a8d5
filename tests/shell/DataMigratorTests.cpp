// Converting a database of an older model: the copy, its reports, the files it leaves, and its failures.
#include "OlderModelDOvurV5.h"
#include "TestSupport.h"
#include "WithoutPermissionOverride.h"

#include "shell/DataMigrator.h"

#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTModelDefaults.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/FTStory.h"
#include "model/SyntheticDatabase.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include "../model/ModelFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <memory>

using ::testing::HasSubstr;

namespace {

using TestSupport::readFile;

using TestSupport::captureLog;

// A fixed moment in UTC, so that the stamp read back after a conversion can be compared exactly.
const QDateTime kStamp(QDate(2009, 3, 14), QTime(10, 30), Qt::UTC);

// Inserts one record and sets its values in the order given. Attributes and single relations both
// go through setValue, so a related object has to be wrapped with ref first; relations to many are
// filled afterwards with addObject.
ManagedObject* insert(ObjectContext& ctx, const char* entity, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    ManagedObject* o = ctx.insertObject(QString::fromLatin1(entity));
    for (const auto& [key, value] : values)
        o->setValue(Key(key), value);
    return o;
}
QVariant ref(ManagedObject* o) { return ManagedObject::toVariant(o); }

// The Smiths, written by the older model: John and Mary, married and later divorced; Anne, their natural daughter
// with a story; Tom, John's foster son and Mary's step son, who shares Anne's number. John has a birth cited in a
// parish register (kept by a county archive), an occupation and a picture with its original; Anne and John make
// the project view "Smiths". Anne is focal, Mary selected.
void fillSmiths(ObjectContext& ctx)
{
    ManagedObject* john = insert(ctx, "Person", {{"name", "John Smith"}, {"gender", "M"}, {"numericId", 1},
                                                 {"notes", "A mason."}, {"soundexCode", "S530"}, {"lastChange", kStamp}});
    ManagedObject* mary = insert(ctx, "Person", {{"name", "Mary Brown"}, {"gender", "F"}, {"numericId", 2}});
    ManagedObject* anne = insert(ctx, "Person", {{"name", "Anne Smith"}, {"gender", "F"}, {"numericId", 3}});
    ManagedObject* tom = insert(ctx, "Person", {{"name", "Tom Smith"}, {"gender", "M"}, {"numericId", 3}});

    // Only the birth refers to this type. The link is not expected to survive: after the
    // conversion no event has an event type.
    ManagedObject* birthType = insert(ctx, "EventType", {{"gedcomCode", "BIRT"}, {"name", "Birth"}});
    ManagedObject* birth = insert(ctx, "BirthEvent", {{"subtype", "BIRT"}, {"date", "05 Jan 1900"}, {"year", 1900},
                                                      {"place", "York, England"}, {"numericId", 1},
                                                      {"eventType", ref(birthType)}, {"person", ref(john)}});
    insert(ctx, "OtherPersonalEvent", {{"subtype", "OCCU"}, {"name", "Mason"}, {"numericId", 2}, {"person", ref(john)}});

    // Both partners are added to the couple, while the marriage and the divorce point at it
    // through spouseRel. The new database is read from the other side, from person to couple and
    // from couple to events.
    ManagedObject* couple = insert(ctx, "SpouseRel", {{"numericId", 1}});
    couple->addObject(Key("partners"), john);
    couple->addObject(Key("partners"), mary);
    insert(ctx, "MarriageEvent", {{"subtype", "MARR"}, {"date", "1925"}, {"year", 1925}, {"numericId", 3},
                                  {"spouseRel", ref(couple)}});
    insert(ctx, "OtherMarriageEvent", {{"subtype", "DIV"}, {"date", "1940"}, {"year", 1940}, {"numericId", 4},
                                       {"spouseRel", ref(couple)}});
    // The link types follow the family described above: 1 for Anne's natural parents, 4 for John
    // as Tom's foster father and 2 for Mary as his step mother.
    for (const auto& [parent, child, type] : {std::tuple {john, anne, 1}, {mary, anne, 1}, {john, tom, 4}, {mary, tom, 2}})
        insert(ctx, "PcRel", {{"pcRelType", type}, {"parent", ref(parent)}, {"child", ref(child)}});

    ManagedObject* archive = insert(ctx, "Repository", {{"name", "County archive"}});
    ManagedObject* register_ = insert(ctx, "Source", {{"title", "Parish register"}, {"numericId", 1},
                                                      {"repository", ref(archive)}});
    // One citation ties three records together, the source, the birth and John, so a conversion
    // has to carry over each of these links separately.
    insert(ctx, "SourceRel", {{"reference", "p. 12"}, {"source", ref(register_)}, {"event", ref(birth)},
                              {"person", ref(john)}});

    ManagedObject* picture = insert(ctx, "Picture", {{"filename", "john.jpg"}, {"name", "John at twenty"},
                                                     {"numericId", 1}, {"owner", ref(john)}});
    john->setValue(Key("defaultPicture"), ref(picture));
    insert(ctx, "OriginalPicture", {{"data", QByteArray("original picture bytes")}, {"picture", ref(picture)}});
    ManagedObject* story = insert(ctx, "Story", {{"data", QByteArray("<p>Anne's story</p>")}});
    // The story is added from the person's side with addObject, though the new database is read
    // with story(), which gives a single object.
    anne->addObject(Key("story"), story);

    ManagedObject* view = insert(ctx, "ProjectView", {{"name", "Smiths"}});
    view->addObject(Key("persons"), john);
    view->addObject(Key("persons"), anne);
    // 3 is the highest number in use, and Anne and Tom both have it, so the next free one is 4.
    insert(ctx, "ModelDefaults", {{"focalPerson", ref(anne)}, {"selectedPerson", ref(mary)}, {"currentView", ref(view)},
                                  {"maxPersonId", 3}});
}

// Gives each test a data folder of its own, a way to write the Smiths there in the older model,
// and a conversion that runs on the test's own thread. The reports of every convert call in a test
// gather in one list.
class DataMigration : public ModelFixture {
protected:
    void SetUp() override
    {
        // The base class comes first because the data folder is placed inside its directory, dir.
        ModelFixture::SetUp();
        TestSupport::useFreshDefaults();
        data = dir.path() + "/data";
        TestSupport::useDataFolder(data);
        UserDefaults::standard().setBool("loggingOn", true);
        // The captured lines are kept outside the fixture, so those of an earlier test are cleared
        // before the sink is set.
        TestSupport::capturedLog().clear();
        FTLogSetSink(captureLog);
    }
    void TearDown() override
    {
        FTLogSetSink(nullptr);
        // A test that stopped halfway may have left the folder read-only; it is made writable
        // again before the base class tears down.
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ModelFixture::TearDown();
    }

    QString smiths(const QString& name = "Smith.RezUdu")
    {
        const QString path = data + "/" + name;
        QString error;
        // The ASSERT macros need a function that returns void. A failure here is therefore
        // recorded with its error text, and the path is returned all the same.
        EXPECT_TRUE(createDOvurV5Store(path, fillSmiths, &error)) << error.toStdString();
        return path;
    }

    // Converts on this thread, keeping every report.
    DataMigrationOutcome convert(const QString& oldPath, const QString& newPath)
    {
        // The migrator is local, so it is gone by the time the caller looks at the files in the
        // folder.
        DataMigrator migrator(oldPath, newPath);
        migrator.setReporter([this](const DataMigrationReport& r) { reports.push_back(r); });
        return migrator.migrateDataThread();
    }

    // People are looked up by name because numbers are not unique in this family: Anne and Tom
    // start with the same one.
    static FTPerson* named(FTMoc* moc, const QString& name)
    {
        return moc->fetchFirst<FTPerson>([&](const FTPerson* p) { return p->name() == name; });
    }

    RegisteredDOvurV5 v5;
    QString data;
    std::vector<DataMigrationReport> reports;
};

TEST_F(DataMigration, TheSmithsBecomeANewDatabaseBesideTheOldFileKeptUnderItsOldName)
{
    const QString old = smiths();
    // Read before the conversion, so that the renamed file can be compared with it byte for byte.
    const QByteArray before = readFile(old);
    const DataMigrationOutcome outcome = convert(old, data + "/Smith_1.RezUdu");
    ASSERT_TRUE(outcome.succeeded) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.renameFailure.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(readFile(old + "_old"), before) << "the old file is only read";
    EXPECT_EQ(TestSupport::filesLeftIn(data),
              (QStringList {"Smith.RezUdu_old", "Smith_1.RezUdu"}))
        << "no lock or journal is left";
    EXPECT_TRUE(prompts.records.isEmpty());
    // 4 people, 4 events, a couple, 4 links, a source, a citation, a picture, its original, a story, a view.
    EXPECT_EQ(outcome.numObjects, 19);
    // Only the 19 is fixed here. The other two counts are taken from the outcome, so the check is
    // that the log has a line that agrees with it. The repository, the event type and the model
    // defaults are not among the 19.
    EXPECT_TRUE(TestSupport::capturedLog().contains(QStringLiteral("numObjects = 19, numAttributes = %1, numRels = %2")
                                   .arg(outcome.numAttributes)
                                   .arg(outcome.numRels)))
        << TestSupport::capturedLog().join("\n").toStdString();

    // The new file is opened afresh, so the checks below see what was saved and not the objects
    // the migrator had in memory.
    auto moc = FTMoc::initForStoreURL(data + "/Smith_1.RezUdu", true);
    ASSERT_TRUE(moc);
    EXPECT_EQ(moc->momVersion(), "DOvurV6");
    FTPerson* john = named(moc.get(), "John Smith");
    FTPerson* mary = named(moc.get(), "Mary Brown");
    FTPerson* anne = named(moc.get(), "Anne Smith");
    FTPerson* tom = named(moc.get(), "Tom Smith");
    ASSERT_TRUE(john && mary && anne && tom);
    EXPECT_EQ(moc->count<FTPerson>(), 4);

    // Shared attributes keep their stored values, stamps included; one the old model had is gone, one it lacked
    // has its default.
    EXPECT_EQ(john->notes(), "A mason.");
    EXPECT_EQ(john->gender(), "M");
    EXPECT_EQ(john->lastChange(), kStamp);
    EXPECT_FALSE(john->entity()->property("soundexCode"));
    FTSource* source = moc->fetchFirst<FTSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->title(), "Parish register");
    // The two checks belong together: the attribute has a value, and that value is 0.
    EXPECT_FALSE(source->isNil(Key("flags")));
    EXPECT_EQ(source->integerValue(Key("flags")), 0);

    // Parents with their link types; couples with partners and marriage events; events with their owners.
    auto parentsOf = [](FTPerson* child) {
        // Each parent becomes a text such as "John Smith:1". The list is sorted because the order
        // of the links does not matter here.
        QStringList out;
        for (FTPcRel* link : child->parents())
            out << QStringLiteral("%1:%2").arg(link->parent()->name()).arg(link->pcRelType());
        out.sort();
        return out;
    };
    EXPECT_EQ(parentsOf(anne), (QStringList {"John Smith:1", "Mary Brown:1"}));
    EXPECT_EQ(parentsOf(tom), (QStringList {"John Smith:4", "Mary Brown:2"}));
    EXPECT_EQ(john->children().size(), 2);
    ASSERT_EQ(john->spouseRels().size(), 1);
    FTSpouseRel* couple = john->spouseRels().first();
    EXPECT_EQ(couple->objectList<FTPerson>(Key("partners")).size(), 2);
    // The lists hold pointers, so this asks for the very same couple from both partners and not
    // for two that look alike.
    EXPECT_EQ(mary->spouseRels(), john->spouseRels());
    // The marriage is reached through a relation of its own, and the divorce through the list of
    // other marriage events.
    ASSERT_TRUE(couple->object<FTEvent>(Key("marriage")));
    EXPECT_EQ(couple->object<FTEvent>(Key("marriage"))->date(), "1925");
    ASSERT_EQ(couple->otherMarriageEventsArray().size(), 1);
    EXPECT_EQ(couple->otherMarriageEventsArray().first()->subtype(), "DIV");
    ASSERT_TRUE(john->birth());
    EXPECT_EQ(john->birth()->place(), "York, England");
    ASSERT_EQ(john->otherEvents().size(), 1);
    EXPECT_EQ(john->otherEvents().first()->name(), "Mason");

    // Citations, pictures with their originals, and the story linked from the side both models share.
    ASSERT_EQ(john->birth()->objectList<FTSourceRel>(Key("sourceRels")).size(), 1);
    FTSourceRel* citation = john->birth()->objectList<FTSourceRel>(Key("sourceRels")).first();
    EXPECT_EQ(citation->source(), source);
    EXPECT_EQ(citation->person(), john);
    ASSERT_EQ(john->pictures().size(), 1);
    // Compares pointers: the default picture must be the one in John's list, not a second copy of
    // it.
    EXPECT_EQ(john->defaultPicture(), john->pictures().first());
    EXPECT_EQ(john->pictures().first()->filename(), "john.jpg");
    ASSERT_TRUE(john->pictures().first()->originalPicture());
    EXPECT_EQ(john->pictures().first()->originalPicture()->data(), QByteArray("original picture bytes"));
    ASSERT_TRUE(anne->story());
    EXPECT_EQ(anne->story()->data(), QByteArray("<p>Anne's story</p>"));

    // The focal and selected people and the current view carry over.
    EXPECT_EQ(moc->modelDefaults()->focalPerson(), anne);
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), mary);
    ASSERT_TRUE(moc->modelDefaults()->currentView());
    EXPECT_EQ(moc->modelDefaults()->currentView()->name(), "Smiths");
    EXPECT_EQ(moc->modelDefaults()->currentView()->objectList<FTPerson>(Key("persons")).size(), 2);

    // The doubled number is given again above the highest one.
    EXPECT_EQ(QSet<int>({anne->numericId(), tom->numericId()}), QSet<int>({3, 4}));
    // The stored maximum was 3 in the old file and has to follow the number newly given, or the
    // next person added could get 4 again.
    EXPECT_EQ(moc->modelDefaults()->maxPersonId(), 4);

    // Event types are the new database's own; linking the events to them waits for the first opening's sheet.
    EXPECT_GT(moc->count<FTEventType>(), 10);
    EXPECT_EQ(moc->count<FTEvent>([](const FTEvent* e) { return e->eventType() != nullptr; }), 0);
    const QVariantMap metadata = moc->metadata();
    // This key has to be missing as long as the events have no types, while the other two are
    // already set in a freshly converted file.
    EXPECT_FALSE(metadata.contains("EventTypeIndexCreated"));
    EXPECT_TRUE(metadata.contains("PcRelTypesConverted2") && metadata.contains("NameComponentsPopulated"));
}

// Every report in order: the people first, an entity at a time short of the steps that follow, a line every
// hundred records, then the model defaults, the save and 100 last.
TEST_F(DataMigration, ReportsClimbStepByStepAndEndAtOneHundred)
{
    const DataMigrationOutcome outcome = convert(smiths(), data + "/Smith_1.RezUdu");
    ASSERT_TRUE(outcome.succeeded);
    // The checks below reach the first two and the last three reports by index, so a shorter list
    // has to stop the test here.
    ASSERT_GE(reports.size(), 6u);
    EXPECT_EQ(reports.front().progress, 2);
    EXPECT_EQ(reports.front().message, L("MigratingPeople"));
    // The count line for the four people starts at 0 and ends in a blank. Its progress and elapsed
    // time are both 0, although the report before it stood at 2.
    EXPECT_EQ(reports[1].message, QStringLiteral("%1 Person - 0 %2 4 ").arg(L("Migrating"), L("ConjunctiveOf")));
    EXPECT_EQ(reports[1].progress, 0);
    EXPECT_EQ(reports[1].elapsed, 0);
    QStringList entitySteps;
    float last = 0;
    for (const DataMigrationReport& r : reports) {
        // Reports with progress 0, such as the count line above, say nothing about the climb. They
        // are passed over, and last keeps the value of the latest real step.
        if (r.progress > 0) {
            EXPECT_GE(r.progress, last) << r.message.toStdString();
            EXPECT_GT(r.elapsed, 0);
            last = r.progress;
        }
        // The step of an entity is known by the s put after the entity's name, even where the
        // plural is odd, as in "Repositorys". The two bounds leave out the opening report at 2 and
        // the closing ones from 95 on. section(' ', 1) drops the first word, which leaves
        // "BirthEvents", for example.
        if (r.message.endsWith('s') && r.progress > 2 && r.progress < 95) {
            entitySteps << r.message.section(' ', 1);
            // Progress is a float, so a value such as 94.5 would pass the condition above and fail
            // here.
            EXPECT_LE(r.progress, 94);
        }
    }
    EXPECT_EQ(entitySteps.first(), "BirthEvents");
    EXPECT_TRUE(entitySteps.contains("Repositorys")) << "an entity the new model lacks is passed over";
    // Neither has a copying step: the event types are the new database's own, and the model
    // defaults have a step of their own at 95.
    EXPECT_FALSE(entitySteps.contains("EventTypes") || entitySteps.contains("ModelDefaultss"));
    // The closing reports are counted from the end, so the check does not depend on how many steps
    // the entities took.
    const size_t n = reports.size();
    EXPECT_EQ(reports[n - 3].progress, 95);
    EXPECT_EQ(reports[n - 3].message, L("MigratingModelDefaults"));
    EXPECT_EQ(reports[n - 2].progress, 98);
    EXPECT_EQ(reports[n - 2].message, L("SavingNewDb"));
    EXPECT_EQ(reports[n - 1].progress, 100);
    EXPECT_EQ(reports[n - 1].message, L("AllDoneExit"));
}

// What stops a conversion before it copies anything, and what each leaves: never a new file, the old one as it was.
TEST_F(DataMigration, ADatabaseThatCannotBeConvertedLeavesNoNewFileAndTheOldOneAsItWas)
{
    // make runs inside the loop, when the turn of its case has come, and returns the path of the
    // old file it wrote. Each text in failure has to appear somewhere in the message, in any
    // order.
    struct Case {
        const char* name;
        std::function<QString()> make; // the old file
        QString newName;
        QStringList failure;
    };
    const Case cases[] = {
        {"no people", [&] {
             const QString path = data + "/Empty.RezUdu";
             // A source and no person: the store itself is sound, and the lack of people alone has
             // to stop the conversion.
             EXPECT_TRUE(createDOvurV5Store(path, [](ObjectContext& ctx) { insert(ctx, "Source", {{"title", "S"}}); }));
             return path;
         }, "Empty_1.RezUdu", {L("CannotMigrate")}},
        {"an unknown model", [&] {
             const QString path = smiths("Jones.RezUdu");
             // The file really is of the older model, so it is opened with that schema. Only the
             // model name in its metadata is changed, to one that is not known.
             ObjectContext ctx(olderModelDOvurV5());
             EXPECT_TRUE(ctx.open(path));
             ctx.setMetadataValue(FTMoc::kMomKey, "DOvurV4");
             EXPECT_TRUE(ctx.save());
             return path;
         }, "Jones_1.RezUdu", {"Unable to find the data model DOvurV4", L("CannotMigrate")}},
        {"not a database", [&] {
             const QString path = data + "/Notes.RezUdu";
             // The file object closes when the function returns, so the text is on disk before the
             // conversion reads it.
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("just some notes");
             return path;
         }, "Notes_1.RezUdu", {L("CannotMigrate")}},
        {"the new name taken meanwhile", [&] {
             const QString path = smiths("Brown.RezUdu");
             // This file stands at the new path before the conversion starts. It must have
             // contents, because the loop takes empty contents to mean that no file was there.
             QFile taken(data + "/Brown_1.RezUdu");
             EXPECT_TRUE(taken.open(QIODevice::WriteOnly));
             taken.write("someone else's");
             return path;
         }, "Brown_1.RezUdu", {L("UnableToCreate")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old file is made before anything is read, since one of the cases also puts a file at
        // the new path.
        const QString old = c.make();
        const QString newPath = data + "/" + c.newName;
        const QByteArray before = readFile(old);
        // Nothing is at the new path in the first three cases, so this is empty for them and the
        // check further down asks that no file exists afterwards. In the last case it holds the
        // other file's text, which has to be unchanged.
        const QByteArray existing = readFile(newPath);
        const DataMigrationOutcome outcome = convert(old, newPath);
        EXPECT_FALSE(outcome.succeeded);
        for (const QString& piece : c.failure)
            EXPECT_THAT(outcome.failure.toStdString(), HasSubstr(piece.toStdString()));
        EXPECT_EQ(readFile(old), before);
        EXPECT_FALSE(QFileInfo::exists(old + "_old"));
        EXPECT_EQ(readFile(newPath), existing) << "a file made by someone else stays; none of our own is left";
        EXPECT_EQ(QFileInfo::exists(newPath), !existing.isEmpty());
        EXPECT_TRUE(prompts.records.isEmpty()) << "the window shows the failure, not the worker";
    }
    // Names that start with a dot are hidden, so the filter finds such lock files only with
    // QDir::Hidden. One look after the loop covers all four cases.
    EXPECT_TRUE(QDir(data).entryList({".*.lock"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DataMigration, AnOldFileThatCannotBeRenamedIsToldInTheLastMessageAndTheNewDatabaseStands)
{
    const QString old = smiths();
    // A file already has the name the old one would be given, and the conversion must not
    // overwrite it.
    QFile earlier(old + "_old");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier conversion's old file");
    earlier.close();
    const DataMigrationOutcome outcome = convert(old, data + "/Smith_1.RezUdu");
    EXPECT_TRUE(outcome.succeeded);
    // The message shows the path with the separators of the platform, so the expected text is
    // converted in the same way.
    EXPECT_THAT(outcome.renameFailure.toStdString(), HasSubstr(QDir::toNativeSeparators(old + "_old").toStdString()));
    EXPECT_EQ(reports.back().progress, 100);
    // The last report still stands at 100, but it carries the rename failure in place of the usual
    // closing text. The conversion counts as succeeded all the same.
    EXPECT_EQ(reports.back().message, outcome.renameFailure);
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_EQ(readFile(old + "_old"), "an earlier conversion's old file");
    EXPECT_TRUE(FTMoc::initForStoreURL(data + "/Smith_1.RezUdu", true));
}

TEST_F(DataMigration, VersionNumbersOfModelNamesAndTheOldFilesOfTheDataFolder)
{
    // Digits after "DOvurV" give their number, and something else there, as in "DOvurVx", gives 0.
    // A name that ends at the prefix, or does not have it, gives -1.
    const std::pair<const char*, int> numbers[] = {{"DOvurV6", 6}, {"DOvurV5", 5}, {"DOvurV12", 12}, {"DOvurVx", 0},
                                                   {"DOvurV", -1}, {"DOvur6", -1}, {"", -1}};
    for (const auto& [name, number] : numbers)
        EXPECT_EQ(DataMigrator::momVersionNumber(name), number) << name;

    smiths();
    QString error;
    ASSERT_TRUE(SyntheticDatabase::create(data + "/Current.RezUdu", 3, &error)) << error.toStdString();
    {
        // Stamps the file with the current model name, so it is not an old one and must be absent
        // from the list. The next file is made in the same way but is not stamped here, and is
        // listed with version -1.
        ObjectContext ctx(DOvurV6Schema());
        ASSERT_TRUE(ctx.open(data + "/Current.RezUdu"));
        ctx.setMetadataValue(FTMoc::kMomKey, FTMoc::kCurrentModelVersion);
        ASSERT_TRUE(ctx.save());
    }
    // The extension is in lower case here, and the file must be found all the same.
    ASSERT_TRUE(SyntheticDatabase::create(data + "/NoKey.rezudu", 3, &error));
    // "DOvur" is shorter than the prefix with its V, so it counts as having no version number.
    ASSERT_TRUE(createDOvurV5Store(data + "/Short.RezUdu", [](ObjectContext& ctx) {
        ctx.setMetadataValue(FTMoc::kMomKey, "DOvur");
    }));
    // Not a database by its extension: it must neither be listed nor cause a prompt.
    QFile notes(data + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    QFile broken(data + "/Broken.RezUdu");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();

    QStringList listed;
    for (const DataMigrator::OldFile& f : DataMigrator::findOldModels(data)) {
        listed << f.filename + " " + f.version;
        EXPECT_EQ(f.path, data + "/" + f.filename);
    }
    // The files are listed by name. The version is "DOvurV" with the number after it, which turns
    // -1 into "DOvurV-1".
    EXPECT_EQ(listed, (QStringList {"Broken.RezUdu DOvurV-1", "NoKey.rezudu DOvurV-1", "Short.RezUdu DOvurV-1",
                                    "Smith.RezUdu DOvurV5"}));
    // Only the file that is no database at all brings a prompt. The two without a usable model
    // name are listed silently.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr(L("NoMetadata").toStdString()));
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("Broken.RezUdu"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Critical);
}

// The real road: a worker of its own, its reports queued to the main thread in order, the outcome last.
class DataMigrationOnTheWorker : public DataMigration {
protected:
    void SetUp() override
    {
        // Comes first because it turns logging on and sets the sink, and both are undone again
        // below.
        DataMigration::SetUp();
        // The worker logs while the main thread runs: nothing here collects it.
        FTLogSetSink(nullptr);
        UserDefaults::standard().setBool("loggingOn", false);
    }
    // Takes over the migrator, starts it and waits for the outcome. The wait keeps this function
    // from returning while calls are still to come, as both callbacks use its local variables by
    // reference. Calls queued to this thread are delivered by its event loop, so the wait has to
    // let that loop run.
    DataMigrationOutcome runOnWorker(std::unique_ptr<DataMigrator> migrator)
    {
        // Made on the main thread and so belongs to it, which is what brings calls queued for this
        // object here.
        QObject receiver;
        // A plain bool is enough, because the callback that sets it runs on the same thread that
        // waits for it.
        bool finished = false;
        DataMigrationOutcome outcome;
        DataMigrator::start(
            std::move(migrator), &receiver,
            [&](const DataMigrationReport& r) {
                EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
                EXPECT_FALSE(finished) << "the outcome comes last";
                reports.push_back(r);
            },
            [&](const DataMigrationOutcome& o) {
                EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
                outcome = o;
                finished = true;
            });
        // If the wait ends without an outcome, this is recorded as a failure and the outcome is
        // returned as it was first made.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return finished; }, "the conversion"));
        return outcome;
    }
};

TEST_F(DataMigrationOnTheWorker, ReportsArriveOnTheMainThreadInOrderAndEndAtOneHundred)
{
    const QString old = smiths();
    QThread* worker = nullptr;
    // Set on whichever thread calls the hook and read on the main one, hence atomic.
    std::atomic<bool> askedFromTheWorker {false};
    // Stands in for the lookup of the front document: it answers that there is none, and notes any
    // call that comes from another thread than the main one.
    ModelHooks::shared().currentDocumentMoc = [&]() -> FTMoc* {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            askedFromTheWorker = true;
        return nullptr;
    };
    auto migrator = std::make_unique<DataMigrator>(old, data + "/Smith_1.RezUdu");
    // This reporter is called on the worker, while the callback handed to start gets the same
    // reports on the main thread. The pointer is read only after the outcome has arrived.
    migrator->setReporter([&](const DataMigrationReport&) { worker = QThread::currentThread(); });
    const DataMigrationOutcome outcome = runOnWorker(std::move(migrator));
    EXPECT_TRUE(outcome.succeeded) << outcome.failure.toStdString();
    EXPECT_NE(worker, QCoreApplication::instance()->thread());
    EXPECT_FALSE(askedFromTheWorker) << "the worker never asks for the front document";
    // A second, equal family is converted directly on this thread to give the sequence to compare
    // with. It has its own file names, since the first old file has been renamed and its new file
    // exists.
    std::vector<DataMigrationReport> direct;
    DataMigrator again(smiths("Again.RezUdu"), data + "/Again_1.RezUdu");
    again.setReporter([&](const DataMigrationReport& r) { direct.push_back(r); });
    again.migrateDataThread();
    ASSERT_EQ(reports.size(), direct.size());
    // Progress and message must agree report by report. The elapsed time is left out, because it
    // differs from run to run.
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].progress, direct[i].progress) << i;
        EXPECT_EQ(reports[i].message, direct[i].message) << i;
    }
    EXPECT_EQ(reports.back().progress, 100);
    EXPECT_TRUE(QFileInfo::exists(old + "_old"));
}

// The save into a data folder made read-only while the copy ran fails the conversion: told on the main thread,
// no new file left, the old file unchanged and under its own name.
TEST_F(DataMigrationOnTheWorker, AFailedSaveIsToldAndLeavesNoNewFileAndTheOldOneUnchanged)
{
    const QString old = smiths();
    const QByteArray before = readFile(old);
    const QString newPath = data + "/Smith_1.RezUdu";
    auto migrator = std::make_unique<DataMigrator>(old, newPath);
    // On the worker: the folder turns read-only for the save (root writes through any permission, so the worker
    // gives that up meanwhile), and writable again once the failure is told.
    std::unique_ptr<WithoutPermissionOverride> asUser;
    // Runs on the worker, between the steps of the conversion. The report of the save comes before
    // the save itself, so the folder is already read-only when the file is to be written.
    migrator->setReporter([&](const DataMigrationReport& r) {
        if (r.message == L("SavingNewDb")) {
            asUser = std::make_unique<WithoutPermissionOverride>();
            QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner);
        } else if (asUser) {
            // The first report after that of the save gets here, whatever its text. asUser is
            // declared outside the function so that it lasts from one report to the next, and
            // resetting it makes sure this is done only once.
            QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            asUser.reset();
        }
    });
    const DataMigrationOutcome outcome = runOnWorker(std::move(migrator));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_THAT(outcome.failure.toStdString(), HasSubstr("could not be saved"));
    EXPECT_THAT(outcome.failure.toStdString(), HasSubstr("cannot be written"));
    // The failure itself is the last report, and its progress stays below 100, so a failed
    // conversion never looks finished.
    EXPECT_EQ(reports.back().message, outcome.failure);
    EXPECT_LT(reports.back().progress, 100);
    EXPECT_FALSE(QFileInfo::exists(newPath));
    EXPECT_EQ(readFile(old), before);
    EXPECT_FALSE(QFileInfo::exists(old + "_old"));
    // The whole folder is compared, so a lock, a journal or a half-written new file would show up
    // here.
    EXPECT_EQ(TestSupport::filesLeftIn(data), (QStringList {"Smith.RezUdu"}));
    EXPECT_EQ(terminations, 0);
}

}
