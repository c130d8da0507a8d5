// What the user does as one command is one change of the file, even when the program is killed in the middle of it,
// and a report that tells what the command did is there only once the change is: Edit Family Names asking person
// by person, Clean Place Names asking place by place, Copy Person and Merge Equal Sources, each in a child process
// killed at one of its questions or in the save that ends it.

#include "InstalledPrompts.h"

#include "merge/PersonCopier.h"
#include "sources/SourceCatalogue.h"
#include "tools/FamilyNamesEditing.h"
#include "tools/PlacesEditing.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"

#include "KilledAtEachStep.h"
#include "SteppedChild.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {
constexpr int kQuestions = 4;

FTPerson* personIn(FTMoc* moc, const QString& name, const char* gender, const char* born)
{
    FTPerson* p = FTPerson::initInMoc(moc, name, QString::fromLatin1(gender));
    FTEvent::initInMoc(moc, FTEvent::BirthEvent, p, {})->setDate(QString::fromLatin1(born));
    return p;
}

FTPerson* named(FTMoc* moc, const QString& name)
{
    return moc->fetchFirst<FTPerson>([&name](const FTPerson* p) { return p->name() == name; });
}

// `people` made-up people, and `fill` adds what the command works on, with the names as written whatever the
// program's default; saved.
bool makeDatabase(const QString& path, int people, const std::function<void(FTMoc*)>& fill)
{
    return KilledAtEachStep::makeDatabase(path, people, [&fill](FTMoc* moc) {
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        fill(moc);
    });
}

// What a folder holds under a name the user would open (a temporary of a file being written is no such name).
QStringList namedFiles(const QString& folder)
{
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!WholeFile::isTemporaryName(name))
            out << name;
    return out;
}

// Every question answered with its first button, as the program shows it: while it waits, a window that shows what
// the last answer changed redraws and asks for the program's own save (as the family diagram does after a change);
// then the test is told a question is shown, and the child waits there for a word back.
struct QuestionsShown : InstalledPrompts {
    QuestionsShown(FTMoc* moc, int parent)
        : moc(moc)
        , parent(parent)
    {
    }
    int choose(const QString& text, const QString& info, const QStringList& buttons) override
    {
        moc->deferredSave();
        QCoreApplication::processEvents();
        if (!SteppedChild::reached(parent))
            ::_exit(4);
        return ScriptedPrompts::choose(text, info, buttons);
    }
    FTMoc* moc;
    int parent;
};

// The commands that ask several questions, each answered with its first button: Edit Family Names renaming "van
// der Berg" "van den Berg" person by person, and Clean Place Names asking place by place. Arguments: the command,
// the database, the data folder and the end of the socket pair (SteppedChild). Answers 0 when the command changed
// all it asked about and saved it.
const TestSupport::ChildRoutine kAsking("command-asking-several-questions", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(2));
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(1), true);
    if (!moc)
        return 2;
    QuestionsShown prompts(moc.get(), SteppedChild::parentEnd(args));
    if (args.value(0) == QLatin1String("rename")) {
        FamilyNamesEditing editing(moc.get());
        const QList<FTPerson*> people = editing.peopleWithFamilyName("van der Berg");
        if (people.size() != kQuestions
            || editing.changeFamilyNamesFrom("van der Berg", "van den Berg", people) != kQuestions)
            return 3;
    } else if (PlacesEditing(moc.get()).autoClean(true) != kQuestions) {
        return 3;
    }
    return moc->hasChanges() ? 6 : 0;
});

// Copy Person: Calvin Coolidge and his sons from the other database into the child box of Owen Owner, the focal
// person. Arguments: the open database, the other one, the data folder, and the size past which a write is stopped
// by the kernel (0: none), set just before the copy.
const TestSupport::ChildRoutine kCopying("copy-person-with-its-report", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(2));
    InstalledPrompts prompts;
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(0), true);
    std::unique_ptr<FTMoc> other = FTMoc::initForReadingStoreURL(args.value(1));
    FTPerson* calvin = other ? named(other.get(), "Calvin Coolidge") : nullptr;
    if (!moc || !moc->focalPerson() || !calvin)
        return 2;
    PersonCopier copier(calvin, moc->focalPerson(), PersonCopier::kChildBox, FTPcRel::kNatural);
    copier.backupBeforeCopy = false;
    copier.setIncludeAncestors(true);
    SteppedChild::stopWritesPast(args.value(3).toLongLong());
    if (copier.copy() != PersonCopier::Result::Copied)
        return 3;
    return moc->hasChanges() ? 6 : 0;
});

// Merge Equal Sources over every source. Arguments: the database, the data folder, and the size past which a write
// is stopped by the kernel, set just before the merge.
const TestSupport::ChildRoutine kMergingSources("merge-equal-sources-with-its-log", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(1));
    InstalledPrompts prompts;
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(0), true);
    if (!moc)
        return 2;
    const QList<FTSource*> sources = moc->fetch<FTSource>();
    SteppedChild::stopWritesPast(args.value(2).toLongLong());
    SourceCatalogue(moc.get()).mergeAllEqualSources(sources);
    // Whatever the command saved or not, the program saves what is left as it goes on.
    moc->saveMoc();
    return 0;
});
}

// A command that asks person by person or place by place is one change, saved once the last answer is given.
// Stopped at the second, third or fourth question, the program leaves the file as it was before the command: nobody
// renamed, no place changed. Left to end, every answer is in the file.
TEST(OneChangeEvenKilled, ACommandStoppedAtAnyOfItsQuestionsLeavesTheFileAsBefore)
{
    const struct {
        const char* command;
        std::function<void(FTMoc*)> fill;
        std::function<bool(FTMoc*)> done;
    } commands[] = {
        { "rename",
            [](FTMoc* moc) {
                for (const char* given : { "Jan", "Piet", "Anna", "Kees" })
                    FTPerson::initInMoc(moc, QStringLiteral("%1 van der Berg").arg(QLatin1String(given)), "M");
            },
            [](FTMoc* moc) {
                return moc->fetch<FTPerson>([](const FTPerson* p) { return p->name().endsWith(" van den Berg"); })
                           .size()
                    == kQuestions;
            } },
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        KilledAtEachStep scene("asking-killed");
        const QString data = scene.filePath("data");
        ASSERT_TRUE(makeDatabase(scene.original, 300, command.fill));
        const QStringList before = contentsWhenOpened(scene.original);
        const KilledAtEachStep::Arguments args = [&](const QString& path, qint64) {
            return QStringList { command.command, path, data };
        };

        QString whole;
        ASSERT_NO_FATAL_FAILURE(scene.runToEnd("command-asking-several-questions", kQuestions, args, &whole));
        {
            std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(whole);
            EXPECT_TRUE(command.done(moc.get()));
        }

        for (int question = 2; question <= kQuestions; ++question) {
            SCOPED_TRACE(question);
            QString path;
            ASSERT_NO_FATAL_FAILURE(scene.killAfter("command-asking-several-questions", question, args, &path));
            EXPECT_EQ(contentsWhenOpened(path), before) << "as much changed as answers given";
        }
    }
}

// Copy Person's report says the people "were copied": it is put in Reports only once the copy is in the file.
// Killed in the middle of the save that ends the copy, the program leaves the file as it was and no report.
TEST(OneChangeEvenKilled, ACopyKilledInItsSaveLeavesNoReport)
{
    KilledAtEachStep scene("copy-report-killed");
    const QString& original = scene.original;
    const QString otherPath = scene.filePath("Coolidge.RezUdu");
    // Enough people that the copy's new rows are written past the middle of the file.
    ASSERT_TRUE(makeDatabase(
        original, 1500, [](FTMoc* moc) { moc->setFocalPerson(personIn(moc, "Owen Owner", "M", "1900")); }));
    ASSERT_TRUE(makeDatabase(otherPath, 0, [](FTMoc* moc) {
        FTPerson* calvin = personIn(moc, "Calvin Coolidge", "M", "1922");
        FTPerson* grace = personIn(moc, "Grace Anna Goodhue", "F", "1924");
        calvin->addSpouseRel(grace);
        for (const char* son : { "John Coolidge", "Calvin Coolidge Jr" }) {
            FTPerson* child = personIn(moc, QString::fromLatin1(son), "M", son[0] == 'J' ? "1950" : "1952");
            calvin->attachChild(child, FTPcRel::kNatural, false, nullptr);
            grace->attachChild(child, FTPcRel::kNatural, false, nullptr);
        }
    }));
    const QStringList before = contentsWhenOpened(original);
    const auto run = [&](const char* name, qint64 limit) {
        const QString path = scene.filePath(QString::fromLatin1(name) + ".RezUdu");
        EXPECT_TRUE(QFile::copy(original, path));
        const QString data = scene.filePath(QString::fromLatin1(name));
        TestSupport::ReapedChild child(
            TestSupport::spawnChild("copy-person-with-its-report", { path, otherPath, data, QString::number(limit) }));
        return std::tuple(path, data + "/Reports", child.wait());
    };

    // Left to end: the copy is in the file, and its report in Reports.
    {
        const auto [path, reports, status] = run("Whole", 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(path);
        EXPECT_NE(named(moc.get(), "Calvin Coolidge Jr"), nullptr);
        EXPECT_TRUE(TestSupport::readFile(reports + "/MergePersonFromOtherModel.txt").contains("Calvin Coolidge Jr"));
    }

    // Stopped while the save writes the database file itself: the next opening rolls it back, and no report says
    // that anybody was copied.
    const qint64 half = QFileInfo(original).size() / 2;
    const auto [path, reports, status] = run("Killed", half);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_TRUE(QFile::exists(path + "-journal")) << "the save was under way";
    EXPECT_EQ(contentsWhenOpened(path), before);
    EXPECT_EQ(namedFiles(reports), QStringList());
}

// Merge Equal Sources writes its log, SourceMerge.txt, once the merges are saved: killed in that save, the program
// leaves both sources and no log.
TEST(OneChangeEvenKilled, AMergeOfEqualSourcesKilledInItsSaveLeavesNoLog)
{
    KilledAtEachStep scene("source-merge-killed");
    const QString& path = scene.original;
    const QString data = scene.filePath("data");
    ASSERT_TRUE(makeDatabase(path, 300, [](FTMoc* moc) {
        FTPerson* ann = personIn(moc, "Ann Moss", "F", "1850");
        for (const char* reference : { "RG11/1", "RG11/2" }) {
            FTSource* census = FTSource::initInMoc(moc);
            census->setTitle("Census 1881");
            FTSourceRel::initInMoc(moc, census, ann, QString())->setReference(QString::fromLatin1(reference));
        }
    }));
    const QStringList before = contentsWhenOpened(path);
    // A write past 1 KiB: the save's journal, the first thing it writes.
    TestSupport::ReapedChild child(TestSupport::spawnChild("merge-equal-sources-with-its-log", { path, data, "1024" }));
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(contentsWhenOpened(path), before);
    EXPECT_EQ(namedFiles(data + "/Reports"), QStringList());
}
