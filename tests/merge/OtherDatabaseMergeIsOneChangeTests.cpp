// Merging a person of another database is one change of the file: a process killed while the merge window is open,
// after any of its steps or in the middle of the save that ends it, leaves the file as it was before the merge
// began; a merge that ends leaves all of it there. The other database is only read.

#include "InstalledPrompts.h"
#include "merge/MergeLists.h"
#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonCopier.h"
#include "merge/PersonFieldsMerge.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"
#include "platform/ScriptedPrompts.h"

#include "KilledAtEachStep.h"
#include "SteppedChild.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kSteps = 6;

// By name in any case: whether names are stored with capitals is the user's setting.
FTPerson* named(FTMoc* moc, const char* name)
{
    return moc->fetchFirst<FTPerson>(
        [name](const FTPerson* p) { return p->name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
}

FTPerson* annMoss(FTMoc* moc)
{
    return named(moc, "Ann Moss");
}

FTEvent* setEvent(FTPerson* p, int type, const QString& subtype, const QString& date, const QString& place)
{
    FTEvent* e = FTEvent::initInMoc(p->moc(), type, p, subtype);
    e->setDate(date);
    e->setPlace(place);
    return e;
}

FTEvent* eventTagged(const FTPerson* p, const char* subtype)
{
    for (FTEvent* e : MergeLists::eventsWithMarriages(p))
        if (e->subtype() == QLatin1String(subtype))
            return e;
    return nullptr;
}

// Ann Moss among 1,500 other people: died "1900, Paris", titled "Dr, Farmer", a birth with a note, an occupation.
// Her counterpart in the other database died in March 1911 without a place, is a teacher, was born at Wells
// without a note, has an occupation cited from the 1881 census, a residence and notes of her own.
bool makeDatabases(const QString& path, const QString& otherPath)
{
    const bool made = KilledAtEachStep::makeDatabase(path, 1500, [](FTMoc* moc) {
        FTPerson* ann = FTPerson::initInMoc(moc, "Ann Moss", "F");
        setEvent(ann, FTEvent::BirthEvent, {}, "1850", "Wells")->setNotes("baptised at St Cuthbert's");
        setEvent(ann, FTEvent::DeathEvent, {}, "1900", "Paris");
        ann->setTitle("Dr, Farmer");
        setEvent(ann, FTEvent::OtherPersonalEvent, "OCCU", "1880", "");
        moc->setFocalPerson(ann);
    });
    if (!made)
        return false;
    QFile empty(otherPath);
    if (!empty.open(QIODevice::WriteOnly))
        return false;
    empty.close();
    std::unique_ptr<FTMoc> other = FTMoc::initForStoreURL(otherPath, true);
    if (!other)
        return false;
    FTPerson* theirs = FTPerson::initInMoc(other.get(), "Ann Moss", "F");
    setEvent(theirs, FTEvent::BirthEvent, {}, "3 May 1850", "Wells, Somerset");
    setEvent(theirs, FTEvent::DeathEvent, {}, "Mar 1911", "");
    theirs->setTitle("Teacher");
    theirs->setNotes("Kept the school at Wells.");
    FTEvent* occupation = setEvent(theirs, FTEvent::OtherPersonalEvent, "OCCU", "1881", "Wells");
    setEvent(theirs, FTEvent::OtherPersonalEvent, "RESI", "1891", "Glastonbury");
    FTSource* census = FTSource::initInMoc(other.get());
    census->setTitle("Census 1881");
    FTSourceRel::initInMoc(other.get(), census, occupation, "Occupation")->setReference("RG11/2389");
    return other->saveMoc();
}

FTPerson* personIn(FTMoc* moc, const char* name, const char* gender, const char* born)
{
    FTPerson* p = FTPerson::initInMoc(moc, QString::fromLatin1(name), QString::fromLatin1(gender));
    setEvent(p, FTEvent::BirthEvent, {}, QString::fromLatin1(born), {});
    return p;
}

// For Copy Person: Owen Owner among 1,500 other people, with Grace Anna Goodhue (1924) and John Coolidge (1950);
// in the other database the Coolidges, Calvin and Grace with their sons John and Calvin Jr.
bool makeCopyDatabases(const QString& path, const QString& otherPath)
{
    const bool made = KilledAtEachStep::makeDatabase(path, 1500, [](FTMoc* moc) {
        moc->setFocalPerson(personIn(moc, "Owen Owner", "M", "1900"));
        personIn(moc, "Grace Anna Goodhue", "F", "1924");
        personIn(moc, "John Coolidge", "M", "1950");
    });
    if (!made)
        return false;
    QFile empty(otherPath);
    if (!empty.open(QIODevice::WriteOnly))
        return false;
    empty.close();
    std::unique_ptr<FTMoc> other = FTMoc::initForStoreURL(otherPath, true);
    if (!other)
        return false;
    FTPerson* calvin = personIn(other.get(), "Calvin Coolidge", "M", "1922");
    FTPerson* grace = personIn(other.get(), "Grace Anna Goodhue", "F", "1924");
    calvin->addSpouseRel(grace);
    for (const char* son : { "John Coolidge", "Calvin Coolidge Jr" }) {
        FTPerson* child = personIn(other.get(), son, "M", son[0] == 'J' ? "1950" : "1952");
        calvin->attachChild(child, FTPcRel::kNatural, false, nullptr);
        grace->attachChild(child, FTPcRel::kNatural, false, nullptr);
    }
    return other->saveMoc();
}

// Answers as scripted, and at each question whether a namesake here is the person copied, tells the test and
// waits there for a word back.
struct SteppingPrompts : InstalledPrompts {
    explicit SteppingPrompts(int parent)
        : parent(parent)
    {
    }
    int choose(const QString& text, const QString& info, const QStringList& buttons) override
    {
        const QStringList asked { LocalizedString("CopyConfirmYes"), LocalizedString("CopyConfirmNo") };
        if (buttons == asked && !SteppedChild::reached(parent))
            ::_exit(4);
        return ScriptedPrompts::choose(text, info, buttons);
    }
    int parent;
};

// Copy Person. Arguments: the open database, the other one, the data folder, the size past which the save that
// ends the copy is stopped by the kernel (0: none), and the end of the socket pair. Copies Calvin Coolidge into the
// child box of Owen Owner with his descendants; Grace and John are asked about (the two steps), and said to be
// here already.
const TestSupport::ChildRoutine kCopying("copy-person-from-another-database", [](const QStringList& args) {
    TestSupport::useDataFolder(args.value(2));
    SteppingPrompts prompts(SteppedChild::parentEnd(args));
    prompts.answer(1);
    prompts.answer(1);
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(0), true);
    std::unique_ptr<FTMoc> other = FTMoc::initForReadingStoreURL(args.value(1));
    FTPerson* calvin = other ? named(other.get(), "Calvin Coolidge") : nullptr;
    if (!moc || !moc->focalPerson() || !calvin)
        return 2;
    PersonCopier copier(calvin, moc->focalPerson(), PersonCopier::kChildBox, 1);
    copier.backupBeforeCopy = false;
    copier.setIncludeAncestors(true);
    SteppedChild::stopWritesPast(args.value(3).toLongLong());
    if (copier.copy() != PersonCopier::Result::Copied)
        return 3;
    return moc->hasChanges() ? 6 : 0;
});

// Arguments: the open database, the other one, the size past which the save that ends the merge is stopped by the
// kernel (0: none), and the end of the socket pair (SteppedChild). Takes six steps, as a user in the window would:
// Replace beside Death, Title and Birth (the questions before emptying answered Replace), the occupation merged
// into Ann's (bringing the census and its citation), the residence made anew, the notes appended; each followed
// by the saves a window and the application ask for meanwhile. Then closes the window.
const TestSupport::ChildRoutine kMerging("merge-from-another-database", [](const QStringList& args) {
    InstalledPrompts prompts; // every question answered with its first button: Replace, Merge, Create Event
    const int parent = SteppedChild::parentEnd(args);
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(0), true);
    std::unique_ptr<FTMoc> other = FTMoc::initForReadingStoreURL(args.value(1));
    FTPerson* ours = moc ? annMoss(moc.get()) : nullptr;
    FTPerson* theirs = other ? annMoss(other.get()) : nullptr;
    if (!ours || !theirs)
        return 2;
    OtherDatabaseMerge merge(theirs, ours);
    const std::function<bool()> steps[kSteps] = {
        [&] { return merge.mergeField(MergeTag::Death, nullptr, nullptr); },
        [&] { return merge.mergeField(MergeTag::Title, nullptr, nullptr); },
        [&] { return merge.mergeField(MergeTag::Birth, nullptr, nullptr); },
        [&] { return merge.mergeField(MergeTag::Event, eventTagged(theirs, "OCCU"), nullptr); },
        [&] { return merge.mergeField(MergeTag::Event, eventTagged(theirs, "RESI"), nullptr); },
        [&] { return merge.mergeField(MergeTag::NotesAppended, nullptr, nullptr); },
    };
    for (const auto& step : steps) {
        if (!step())
            return 3;
        moc->deferredSave();
        QCoreApplication::processEvents();
        moc->saveMoc();
        if (!SteppedChild::reached(parent))
            return 4;
    }
    SteppedChild::stopWritesPast(args.value(2).toLongLong());
    merge.close();
    return moc->hasChanges() ? 6 : 0;
});
}

// Six kills with the window open, one after each step, and two in the save that ends it (while the journal is
// written, and while the database file itself is): none leaves a half merge. Left to end, the merge is whole.
TEST(OtherDatabaseMergeIsOneChange, AKillAtAnyStepOrInTheClosingSaveLeavesTheFileAsBeforeTheMerge)
{
    KilledAtEachStep scene("merge-other-killed");
    const QString otherPath = scene.filePath("Other.RezUdu");
    ASSERT_TRUE(makeDatabases(scene.original, otherPath));
    const QByteArray otherBytes = TestSupport::readFile(otherPath);
    const QStringList before = contentsWhenOpened(scene.original);
    const KilledAtEachStep::Arguments args = [&](const QString& path, qint64 limit) {
        return QStringList { path, otherPath, QString::number(limit) };
    };

    QString whole;
    ASSERT_NO_FATAL_FAILURE(scene.runToEnd("merge-from-another-database", kSteps, args, &whole));
    const QStringList after = contentsWhenOpened(whole);
    ASSERT_NE(after, before);
    {
        std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(whole);
        FTPerson* ann = annMoss(moc.get());
        ASSERT_NE(ann, nullptr);
        EXPECT_EQ(ann->death()->date(), "Mar 1911");
        EXPECT_EQ(ann->death()->place(), "Paris") << "the other person has no death place: ours stays";
        EXPECT_EQ(ann->title(), "Teacher");
        EXPECT_EQ(ann->birth()->notes(), "baptised at St Cuthbert's") << "the other person has no birth notes";
        EXPECT_EQ(ann->notes(), "Kept the school at Wells.");
        FTEvent* occupation = eventTagged(ann, "OCCU");
        ASSERT_NE(occupation, nullptr);
        EXPECT_EQ(occupation->place(), "Wells");
        ASSERT_EQ(occupation->sourceRels().size(), 1);
        EXPECT_EQ(occupation->sourceRels()[0]->source()->title(), "Census 1881");
        EXPECT_NE(eventTagged(ann, "RESI"), nullptr);
    }

    int halfMerges = 0;
    const auto expectBefore = [&](const QString& path) {
        const QStringList found = contentsWhenOpened(path);
        EXPECT_EQ(found, before);
        if (found != before && found != after)
            ++halfMerges;
    };
    for (int step = 1; step <= kSteps; ++step) {
        SCOPED_TRACE(step);
        QString path;
        ASSERT_NO_FATAL_FAILURE(scene.killAfter("merge-from-another-database", step, args, &path));
        expectBefore(path);
    }

    // Stopped in the save that ends the merge: while it writes the journal (the file untouched), and while it
    // writes the database file itself (half written, and the next opening rolls it back).
    for (const bool inTheFile : { false, true }) {
        SCOPED_TRACE(inTheFile ? "in the file" : "in the journal");
        const qint64 limit = inTheFile ? scene.originalSize() / 2 : 1024;
        QString path;
        ASSERT_NO_FATAL_FAILURE(scene.stopInSave("merge-from-another-database", kSteps, limit, args, &path));
        const bool fileWritten = TestSupport::readFile(path) != TestSupport::readFile(scene.original);
        EXPECT_EQ(fileWritten, inTheFile) << "the file itself half written, or untouched";
        expectBefore(path);
    }
    EXPECT_EQ(halfMerges, 0);
    EXPECT_EQ(TestSupport::readFile(otherPath), otherBytes) << "the other database is only read";
}

// Copy Person from another database holds its changes until it is whole and saves them once: killed while either of
// its questions waits, or in the middle of that save, it leaves the file as it was; left to end, the copy is there.
TEST(OtherDatabaseMergeIsOneChange, CopyPersonKilledAtAQuestionOrInItsSaveLeavesTheFileAsBefore)
{
    KilledAtEachStep scene("copy-other-killed");
    const QString otherPath = scene.filePath("Coolidge.RezUdu");
    const QString data = scene.filePath("data");
    ASSERT_TRUE(makeCopyDatabases(scene.original, otherPath));
    const QStringList before = contentsWhenOpened(scene.original);
    const KilledAtEachStep::Arguments args = [&](const QString& path, qint64 limit) {
        return QStringList { path, otherPath, data, QString::number(limit) };
    };

    QString whole;
    ASSERT_NO_FATAL_FAILURE(scene.runToEnd("copy-person-from-another-database", 2, args, &whole));
    const QStringList after = contentsWhenOpened(whole);
    ASSERT_NE(after, before);
    {
        std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(whole);
        FTPerson* junior = named(moc.get(), "Calvin Coolidge Jr");
        ASSERT_NE(junior, nullptr);
        EXPECT_EQ(junior->naturalFather(), named(moc.get(), "Calvin Coolidge"));
    }

    for (int question = 1; question <= 2; ++question) {
        SCOPED_TRACE(question);
        QString path;
        ASSERT_NO_FATAL_FAILURE(scene.killAfter("copy-person-from-another-database", question, args, &path));
        EXPECT_EQ(contentsWhenOpened(path), before);
    }

    QString path;
    ASSERT_NO_FATAL_FAILURE(
        scene.stopInSave("copy-person-from-another-database", 2, scene.originalSize() / 2, args, &path));
    EXPECT_EQ(contentsWhenOpened(path), before);
}
