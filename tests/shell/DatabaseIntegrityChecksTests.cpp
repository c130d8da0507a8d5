// The integrity checks of the open database, row by row: what each finds and changes, the report it gives with the
// saving lines after it, and the report written as a text file and opened.
#include "shell/DatabaseIntegrityChecks.h"

#include "model/FTOriginalPicture.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelProgress.h"

#include "platform/Counted.h"
#include "platform/UserDefaults.h"

#include "../model/PeopleFixture.h"
#include "DatabaseContents.h"
#include "ModalPrompts.h"
#include "WorkspaceFixture.h"
#include "TestSupport.h"
#include "InstalledPrompts.h"

#include <QDir>
#include <QtEndian>

#include <functional>
#include <stdexcept>

namespace {

QString savingLines() { return "\n" + L("SavingChanges") + "\n" + L("SaveComplete"); }
// What follows a report when the database has nothing to save: no claim of a save.
QString nothingSaved() { return "\n" + L("NothingToSave"); }

// Throws from the first status it is given: a pass that fails part way.
struct ThrowingProgress : ModelProgress {
    int statuses = 0;
    void setStatus(const QString&) override
    {
        if (statuses++ == 0)
            throw std::runtime_error("the disk went away");
    }
    void setPercent(int) override { }
};

// A small family: Adam and Beth, natural parents of Cara; Adam is the focal person.
class IntegrityChecks : public PeopleFixture {
public:
    // For the table of cases.
    using PeopleFixture::link;
    using PeopleFixture::M;
    using PeopleFixture::moc;
    using PeopleFixture::person;

    void SetUp() override
    {
        PeopleFixture::SetUp();
        adam = person("Adam Ash", M());
        beth = person("Beth Ash", F());
        cara = person("Cara Ash", F());
        couple(adam, beth);
        link(adam, cara);
        link(beth, cara);
        moc->setFocalPerson(adam);
        ASSERT_TRUE(moc->saveMoc());
        prompts.clear();
    }
    QString run(int row, ModelProgress* progress = nullptr)
    {
        DatabaseIntegrityChecks checks(*moc, progress);
        return checks.execute(row);
    }
    static QString linkLine(const FTPerson* child, const FTPerson* parent)
    {
        return QStringLiteral("\n%1 = %2 (ID = %3), %4 = %5 (ID = %6)")
            .arg(L("Child"), child->nameWithBirthAndDeathYears(), QString::number(child->numericId()), L("Parent"),
                parent->nameWithBirthAndDeathYears(), QString::number(parent->numericId()));
    }
    static QString heading()
    {
        QString text = L("RecursionFound");
        text.chop(text.endsWith('.') ? 1 : 0);
        return "\n\n" + text + ":\n";
    }
    FTPicture* pictureWithThumbnail(FTPerson* owner)
    {
        auto* picture = moc->insertObject<FTPicture>();
        picture->setOwner(owner);
        FTOriginalPicture* stored = FTOriginalPicture::initInMoc(moc.get());
        stored->setData(QByteArray(8192, 't'));
        picture->setOriginalPicture(stored);
        return picture;
    }

    FTPerson* adam = nullptr;
    FTPerson* beth = nullptr;
    FTPerson* cara = nullptr;
    QString named; // a name a case keeps from its set-up
};

struct RowCase {
    const char* name;
    int row;
    std::function<void(IntegrityChecks&)> setUp;
    // The report before the saving lines.
    std::function<QString(IntegrityChecks&)> expected;
    // The database has changes to save after the row (its own, or its set-up's).
    bool changes;
    std::function<void(IntegrityChecks&)> check;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class IntegrityCheckRows : public IntegrityChecks, public ::testing::WithParamInterface<RowCase> { };

TEST_P(IntegrityCheckRows, ReportWhatTheyFoundThenSave)
{
    const RowCase& c = GetParam();
    if (c.setUp)
        c.setUp(*this);
    const QString expected = c.expected(*this) + (c.changes ? savingLines() : nothingSaved());
    EXPECT_EQ(run(c.row), expected);
    EXPECT_FALSE(moc->hasChanges()) << "the run is saved";
    if (c.check)
        c.check(*this);
}

const RowCase kRows[] = {
    {"GhostsNone", 0, {}, [](IntegrityChecks&) { return L("GhostRemoval1"); }, false, {}},
    {"GhostsOne", 0, [](IntegrityChecks& t) { t.person("Gus")->setPrimitiveValue(Key("name"), QString()); },
        [](IntegrityChecks&) { return L("GhostRemoval1") + "\n\n1 ghost was removed from the database."; }, true,
        [](IntegrityChecks& t) { EXPECT_EQ(t.moc->count<FTPerson>(), 3); }},
    // Everyone removed is named in the report; the focal person stays whatever.
    {"IsolatedPeople", 1, [](IntegrityChecks& t) { t.named = t.person("Dan Lone", t.M())->nameWithBirthAndDeathYears(); },
        [](IntegrityChecks& t) {
            return L("IsolatedPeople1") + "\n\n1 isolated person was removed from the database:\n" + t.named
                + " with ID = 4 was not related to anyone else and has been removed from the database";
        },
        true, [](IntegrityChecks& t) { EXPECT_EQ(t.moc->count<FTPerson>(), 3); }},
    {"RecursionAllNone", 3, {}, [](IntegrityChecks&) { return L("RecursionCheckAll") + "\n" + L("NoRecursion"); }, false, {}},
    // Cara made Adam's natural mother: only the link that closes the loop is listed.
    {"RecursionAllOneCycle", 3, [](IntegrityChecks& t) { t.link(t.cara, t.adam); },
        [](IntegrityChecks& t) { return L("RecursionCheckAll") + IntegrityChecks::heading() + IntegrityChecks::linkLine(t.cara, t.adam); }, true, {}},
    {"RecursionAncestorsNone", 2, {},
        [](IntegrityChecks&) { return L("RecursionCheckAncestors") + "\n" + L("NoRecursion"); }, false, {}},
    {"DatesNone", 4, {}, [](IntegrityChecks&) { return L("DatesComplete1"); }, false, {}},
    {"NaturalParentsNone", 5, {},
        [](IntegrityChecks&) {
            return L("PcCheckComplete") + "\n\n" + Counted::text(0, "SameSexCheck2") + "\n\n" + L("SameGenderNaturalsNone");
        },
        false, {}},
    // Dan, a second natural father of Cara, becomes her step father; the footer follows.
    {"NaturalParentsDoubled", 5,
        [](IntegrityChecks& t) {
            FTPerson* dan = t.person("Dan Ash", t.M());
            t.link(dan, t.cara);
            t.named = t.adam->nameWithBirthAndDeathYears() + ", " + dan->nameWithBirthAndDeathYears();
        },
        [](IntegrityChecks& t) {
            return "\n\n" + Counted::text(1, "SameSexCheck1") + ":\n\n" + t.cara->nameWithBirthAndDeathYears()
                + ", ID = 3 had 2 natural fathers. Natural fathers = " + t.named + "\n\n" + L("PcCheckComplete")
                + "\n\n" + Counted::text(1, "SameSexCheck2")
                + "\n\n1 natural parent-child link was changed into a step link. The child concerned:\n"
                + t.cara->nameWithBirthAndDeathYears() + ", ID = 3\n\n" + L("ValidationFileFooter");
        },
        true, [](IntegrityChecks& t) { EXPECT_EQ(t.cara->naturalParents().size(), 2); }},
    {"ValidationSound", 6, {}, [](IntegrityChecks&) { return "\n" + Counted::text(0, "SameSexCheck4") + "\n\n"; }, false, {}},
    {"UnknownRowAbove", 8, {}, [](IntegrityChecks&) { return QString(); }, false, {}},
    {"UnknownRowBelow", -1, {}, [](IntegrityChecks&) { return QString(); }, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, IntegrityCheckRows, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// People related to no one: the user is asked first, with their number, and No keeps them. Yes deletes them in one
// undo step named for it, lists them in the report and in no alert of their own; undo brings each back with all
// that was theirs, and redo takes them again.
TEST_F(IntegrityChecks, RemovingPeopleRelatedToNoOneIsChosenAndShown)
{
    ModalPrompts modal;
    PromptsInPlace inPlace(modal);
    FTPerson* dan = person("Dan Lone", M());
    date(dan, "birth", 2, 3, 1901)->setPlace("Leeds");
    dan->setNotes("Came alone");
    FTSource* register_ = FTSource::initInMoc(moc.get());
    register_->setTitle("Parish register");
    FTSourceRel::initInMoc(moc.get(), register_, dan, "Name")->setReference("f. 12");
    FTPerson* eve = person("Eve Lone", F());
    year(eve, "death", 1950);
    ASSERT_TRUE(moc->saveMoc());
    FTMocUndoManager* undo = moc->undoManager();
    undo->closeOpenGroups();
    undo->removeAllActions();
    const QString path = moc->databaseURL();
    const QStringList before = databaseContents(path, false);
    const QString question = Counted::text(2, "IsolatedPeopleQuery");
    const QString listed
        = QStringLiteral("\n%1 with ID = 4 was not related to anyone else and has been removed from the database"
                         "\n%2 with ID = 5 was not related to anyone else and has been removed from the database")
              .arg(dan->nameWithBirthAndDeathYears(), eve->nameWithBirthAndDeathYears());

    modal.answer(1);
    EXPECT_EQ(run(DatabaseIntegrityChecks::RemoveIsolatedPeople), L("IsolatedPeople1") + nothingSaved())
        << "No leaves the database as it was, and nothing claims a save";
    ASSERT_EQ(modal.records.size(), 1);
    EXPECT_EQ(modal.records[0].text, question);
    EXPECT_EQ(modal.records[0].buttons, QStringList({ L("Yes"), L("No") }));
    EXPECT_EQ(modal.records[0].defaultButton, 1) << "Return keeps them";
    EXPECT_EQ(databaseContents(path, false), before);

    modal.clear();
    EXPECT_EQ(run(DatabaseIntegrityChecks::RemoveIsolatedPeople),
        L("IsolatedPeople1") + "\n\n" + Counted::text(2, "IsolatedPeople2") + listed + savingLines());
    QStringList alerts;
    for (const auto& r : modal.records)
        alerts << r.text;
    EXPECT_EQ(alerts, QStringList({ question, "Removed 2 isolated people from the database" }));
    EXPECT_TRUE(dan->isDeleted() && eve->isDeleted());
    QCoreApplication::processEvents();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), L("RemoveIsolatedPeople"));
    const QStringList removed = databaseContents(path, false);

    undo->undo();
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_EQ(databaseContents(path, false), before);
    undo->redo();
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_EQ(databaseContents(path, false), removed);
}

// Cara with two fathers too many and Fay with a second mother: two children, each counted once and each listed
// among the children concerned, though three links change.
TEST_F(IntegrityChecks, ChildrenWithTooManyNaturalParentsAreCountedAndListedOnceEach)
{
    link(person("Dan Ash", M()), cara);
    link(person("Eli Ash", M()), cara);
    FTPerson* fay = person("Fay Ash", F());
    link(beth, fay);
    link(person("Gwen Ash", F()), fay);
    ASSERT_TRUE(moc->saveMoc());
    prompts.clear();

    const QString report = run(DatabaseIntegrityChecks::MultipleNaturalParents);
    const QString found = report.section(L("PcCheckComplete"), 0, 0);
    EXPECT_TRUE(found.startsWith("\n\n" + Counted::text(2, "SameSexCheck1") + ":\n")) << found.toStdString();
    for (const FTPerson* child : {cara, fay})
        EXPECT_EQ(found.count("\n" + child->nameWithBirthAndDeathYears() + ", ID = "), 1)
            << child->name().toStdString() << found.toStdString();
    QString listed;
    for (const FTPerson* child : {cara, fay})
        listed += "\n" + child->nameWithBirthAndDeathYears() + ", ID = " + QString::number(child->numericId());
    EXPECT_EQ(report.section(L("PcCheckComplete"), 1),
        "\n\n" + Counted::text(2, "SameSexCheck2") + "\n\n" + Counted::text(3, "SameGenderNaturals3") + listed
            + "\n\n" + L("ValidationFileFooter") + savingLines());
    EXPECT_EQ(cara->naturalParents().size(), 2);
    EXPECT_EQ(fay->naturalParents().size(), 1);
}

TEST_F(IntegrityChecks, ARelationshipCheckStoppedByAnExceptionSaysWhy)
{
    ThrowingProgress progress;
    const QString report = run(DatabaseIntegrityChecks::ValidateRelationships, &progress);
    const QString problem = L("Exception") + " = std::runtime_error\n" + L("Reason") + " = the disk went away\n"
        + L("UserInfo") + " = ";
    EXPECT_EQ(report,
        "\n\n" + problem + "\n\n" + Counted::text(0, "SameSexCheck3") + "\n" + Counted::text(0, "SameSexCheck4") + "\n\n" + nothingSaved());
    EXPECT_EQ(messages(), QStringList { problem });
}

TEST_F(IntegrityChecks, TheAncestorCheckFindsALoopAgainOnEveryRun)
{
    link(cara, adam);
    const QString expected = L("RecursionCheckAncestors") + IntegrityChecks::heading() + IntegrityChecks::linkLine(cara, adam);
    EXPECT_EQ(run(DatabaseIntegrityChecks::RecursionCheckAncestors), expected + savingLines());
    EXPECT_EQ(run(DatabaseIntegrityChecks::RecursionCheckAncestors), expected + nothingSaved());
    EXPECT_EQ(run(DatabaseIntegrityChecks::RecursionCheckAll),
        L("RecursionCheckAll") + IntegrityChecks::heading() + IntegrityChecks::linkLine(cara, adam) + nothingSaved());
    EXPECT_EQ(run(DatabaseIntegrityChecks::RecursionCheckAncestors), expected + nothingSaved());

    // A loop elsewhere is not the focal person's.
    moc->setFocalPerson(person("Eve Other", F()));
    EXPECT_EQ(run(DatabaseIntegrityChecks::RecursionCheckAncestors),
        L("RecursionCheckAncestors") + "\n" + L("NoRecursion") + savingLines());
}

TEST_F(IntegrityChecks, StoredThumbnailsGoOnlyWhenTheUserContinues)
{
    pictureWithThumbnail(adam);
    pictureWithThumbnail(cara);
    moc->insertObject<FTPicture>()->setOwner(beth); // none stored
    ASSERT_TRUE(moc->saveMoc());
    prompts.clear();

    prompts.answer(1); // Cancel
    EXPECT_EQ(run(DatabaseIntegrityChecks::RemoveStoredThumbnails), nothingSaved());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, L("CannotUndoContinue"));
    EXPECT_EQ(prompts.records[0].buttons, (QStringList { L("Continue"), L("Cancel") }));
    EXPECT_EQ(moc->count<FTOriginalPicture>(), 2);

    moc->undoManager()->setActionName("Earlier edit");
    adam->setNotes("edited");
    moc->undoManager()->closeOpenGroups();
    EXPECT_EQ(run(DatabaseIntegrityChecks::RemoveStoredThumbnails),
        "\n" + Counted::text(2, "ThumbsRemove1") + "\n\n" + L("ThumbsRemove2") + "\n\n" + L("ThumbsRemove3")
            + " Kinloom." + savingLines());
    EXPECT_EQ(moc->count<FTOriginalPicture>(), 0);
    EXPECT_EQ(moc->count<FTPicture>(), 3);
    EXPECT_FALSE(moc->undoManager()->canUndo()) << "nothing undone could bring a removed record back";

    const QString path = moc->databaseURL();
    moc.reset();
    moc = reopen(path);
    EXPECT_EQ(moc->count<FTOriginalPicture>(), 0);
    EXPECT_EQ(moc->count<FTPicture>(), 3);
}

TEST_F(IntegrityChecks, TheReportFileHoldsTheByteOrderMarkThenTheReportAndOpens)
{
    const QString data = dir.path() + "/KinloomData";
    TestSupport::useDataFolder(data);
    const QString path = DatabaseIntegrityChecks::reportFilePath();
    EXPECT_EQ(path, data + "/" + L("DbIntegrityFileName"));
    auto contents = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    };

    WorkspaceFixture apps(dir.path(), "text/plain");
    ASSERT_TRUE(DatabaseIntegrityChecks::showReport(QString()));
    EXPECT_EQ(contents(), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(apps.launched(), (QStringList { "--editor", path }));

    // A shorter report replaces a longer one whole.
    ASSERT_TRUE(DatabaseIntegrityChecks::writeReportFile(path, QString(500, 'x')));
    ASSERT_TRUE(DatabaseIntegrityChecks::writeReportFile(path, QStringLiteral("Zoë\n1 ghost")));
    EXPECT_EQ(contents(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Zoë\n1 ghost").toUtf8());

    // A file where the data folder should be: nothing is written anywhere, and the user is told.
    QDir(data).removeRecursively();
    QFile blocker(data);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.clear();
    EXPECT_FALSE(DatabaseIntegrityChecks::showReport(QStringLiteral("text")));
    EXPECT_EQ(QFileInfo(data).size(), 0);
    EXPECT_FALSE(prompts.records.isEmpty());
}

// SQLite's count of the transactions that wrote the file, from its header.
quint32 writesOf(const QString& path)
{
    QFile f(path);
    const QByteArray header = f.open(QIODevice::ReadOnly) ? f.read(28) : QByteArray();
    return header.size() == 28 ? qFromBigEndian<quint32>(header.constData() + 24) : 0;
}

using OneStepBackValidation = IntegrityChecks;
using OneStepBackIsolatedPeople = IntegrityChecks;

// Validate all relationships removes broken links, an event of no one and a citation of nothing, with an alert for
// each that runs the event loop: all of it is one step named for the check, written by one save, and one undo gives
// back exactly the file before it (the user's own step before it untouched), one redo the file after it.
TEST_F(OneStepBackValidation, IsOneStepSavedOnceUndoneAndRedoneExactly)
{
    ModalPrompts modal;
    const PromptsInPlace inPlace(modal);
    link(adam, nullptr);
    link(nullptr, cara);
    FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent)->setName("Lost");
    FTSourceRel::initInMoc(moc.get())->setPerson(beth);
    ASSERT_TRUE(moc->saveMoc());
    FTMocUndoManager* undo = moc->undoManager();
    undo->closeOpenGroups();
    undo->removeAllActions();
    const QString path = moc->databaseURL();
    adam->setNotes("Typed before the check");
    const quint32 beforeASave = writesOf(path);
    ASSERT_TRUE(moc->saveMoc());
    const quint32 writesOfASave = writesOf(path) - beforeASave;
    QCoreApplication::processEvents();
    const QStringList before = databaseContents(path, false);

    const quint32 beforeTheCheck = writesOf(path);
    const QString report = run(DatabaseIntegrityChecks::ValidateRelationships);
    EXPECT_TRUE(report.endsWith(savingLines())) << qPrintable(report);
    EXPECT_GE(modal.records.size(), 4) << "an alert for each broken record";
    EXPECT_EQ(writesOf(path) - beforeTheCheck, writesOfASave) << "saved once";
    EXPECT_FALSE(moc->hasChanges());
    QCoreApplication::processEvents();
    EXPECT_EQ(undo->undoCount(), 2) << "the typed note, then the check";
    EXPECT_EQ(undo->undoActionName(), L("ValidateAllRelationships"));
    const QStringList after = databaseContents(path, false);
    ASSERT_NE(after, before);

    undo->undo();
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_EQ(databaseContents(path, false), before);
    EXPECT_EQ(adam->notes(), "Typed before the check");
    undo->redo();
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_EQ(databaseContents(path, false), after);
}

// What the removal of people related to no one tells reads right for one and for many, and a No claims no save.
TEST_F(OneStepBackIsolatedPeople, TextsAgreeWithTheCountAndNoClaimsNoSave)
{
    const struct {
        int count;
        const char* alert;
        const char* reportLine;
    } cases[] = {
        { 1, "Removed 1 isolated person from the database", "1 isolated person was removed from the database:" },
        { 2, "Removed 2 isolated people from the database", "2 isolated people were removed from the database:" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < c.count; ++i)
            person(QStringLiteral("Lone %1").arg(i));
        prompts.clear();
        const QString report = run(DatabaseIntegrityChecks::RemoveIsolatedPeople);
        EXPECT_EQ(messages().value(1), c.alert);
        EXPECT_TRUE(report.contains(c.reportLine)) << qPrintable(report);
        EXPECT_TRUE(report.endsWith(savingLines())) << qPrintable(report);
    }

    person("Dan Lone", M());
    ASSERT_TRUE(moc->saveMoc());
    prompts.clear();
    prompts.answer(1); // No
    EXPECT_EQ(run(DatabaseIntegrityChecks::RemoveIsolatedPeople), L("IsolatedPeople1") + "\n" + L("NothingToSave"));
    EXPECT_EQ(moc->count<FTPerson>(), 4);
}

} // namespace
