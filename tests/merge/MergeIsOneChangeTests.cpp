// Merging two people is one change of the file: a process killed while the merge is open, after any of its steps or
// in the middle of the save that ends it, leaves the file as it was before the merge began; a merge that ends leaves
// all of it there.

#include "InstalledPrompts.h"
#include "merge/MergeLists.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/TwoPeopleMerge.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/Relative.h"

#include "platform/ScriptedPrompts.h"

#include "KilledAtEachStep.h"
#include "SteppedChild.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kSteps = 6;

// The duplicate, the one born at this place; Ann after the merge, which gave her the duplicate's birth.
FTPerson* bornAtWellsSomerset(FTMoc* moc)
{
    return moc->fetchFirst<FTPerson>(
        [](const FTPerson* p) { return p->birth() && p->birth()->place() == QLatin1String("Wells, Somerset"); });
}

bool isNamed(const FTPerson* p, const char* name)
{
    return p && p->name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void setEvent(FTPerson* p, int type, const QString& date, const QString& place)
{
    FTEvent* e = FTEvent::initInMoc(p->moc(), type, p, {});
    e->setDate(date);
    e->setPlace(place);
}

// Ann Moss, the focal person, and her duplicate among 1,500 other people: the duplicate has a father, a husband,
// an occupation and a citation to give, and a birth and a death of its own, the death without a place.
bool makeDatabase(const QString& path)
{
    return KilledAtEachStep::makeDatabase(path, 1500, [](FTMoc* moc) {
        FTPerson* ann = FTPerson::initInMoc(moc, "Ann Moss", "F");
        setEvent(ann, FTEvent::BirthEvent, "1850", "Wells");
        setEvent(ann, FTEvent::DeathEvent, "1910", "Bath");
        FTPerson* dup = FTPerson::initInMoc(moc, "Ann Moss", "F");
        setEvent(dup, FTEvent::BirthEvent, "3 May 1850", "Wells, Somerset");
        setEvent(dup, FTEvent::DeathEvent, "Mar 1911", "");
        FTPerson::initInMoc(moc, "John Moss", "M")->attachChild(dup, 1, false, nullptr);
        dup->addSpouseRel(FTPerson::initInMoc(moc, "Tom Lee", "M"));
        FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, dup, "OCCU")->setDate("1881");
        FTSource* census = FTSource::initInMoc(moc);
        census->setTitle("Census");
        FTSourceRel::initInMoc(moc, census, dup, QString())->setReference("RG11");
        moc->setFocalPerson(ann);
    });
}

// Arguments: the database, the size past which the save that ends the merge is stopped by the kernel (0: none), and
// the child's end of its socket pair (SteppedChild). Merges the duplicate into Ann in six steps (the death and birth
// replaced, the father, the husband, the occupation and the citation moved), each followed by the saves a window and
// the application ask for meanwhile; after each step it tells the parent and waits for a word back (or the parent's
// end closing). Then deletes the duplicate and ends the merge.
const TestSupport::ChildRoutine kMerging("merge-two-people", [](const QStringList& args) {
    InstalledPrompts prompts; // every question answered with its first button: Replace, OK
    const int parent = SteppedChild::parentEnd(args);
    std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(args.value(0), true);
    FTPerson* dup = moc ? bornAtWellsSomerset(moc.get()) : nullptr;
    if (!dup)
        return 2;
    TwoPeopleMerge merge(moc.get(), { dup });
    merge.setMergeFromPerson(dup);
    const auto relative = [&](const char* name) {
        for (const Relative& r : MergeLists::relatives(dup, merge.mergeIntoPerson()))
            if (isNamed(r.person(), name))
                return r;
        return Relative();
    };
    const std::function<bool()> steps[kSteps] = {
        [&] { return merge.mergeField(MergeTag::Death, nullptr, nullptr); },
        [&] { return merge.mergeField(MergeTag::Birth, nullptr, nullptr); },
        [&] {
            const Relative father = relative("John Moss");
            return merge.mergeField(MergeTag::Relative, &father, nullptr);
        },
        [&] {
            const Relative husband = relative("Tom Lee");
            return merge.mergeField(MergeTag::Relative, &husband, nullptr);
        },
        [&] { return merge.mergeField(MergeTag::Event, nullptr, dup->otherEvents().value(0)); },
        [&] { return merge.mergeSourceReferences() == 1; },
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
    if (!merge.deleteMergedPerson())
        return 5;
    SteppedChild::stopWritesPast(args.value(1).toLongLong());
    merge.close();
    return moc->hasChanges() ? 6 : 0;
});
}

TEST(MergeIsOneChange, AKillAtAnyStepOrInTheClosingSaveLeavesTheFileAsBeforeTheMerge)
{
    KilledAtEachStep scene("merge-killed");
    ASSERT_TRUE(makeDatabase(scene.original));
    const QStringList before = contentsWhenOpened(scene.original);
    const KilledAtEachStep::Arguments args = [](const QString& path, qint64 limit) {
        return QStringList { path, QString::number(limit) };
    };

    // Left to end, the merge is in the file whole.
    QString whole;
    ASSERT_NO_FATAL_FAILURE(scene.runToEnd("merge-two-people", kSteps, args, &whole));
    const QStringList after = contentsWhenOpened(whole);
    ASSERT_NE(after, before);
    {
        std::unique_ptr<FTMoc> moc = FTMoc::initForReadingStoreURL(whole);
        FTPerson* ann = moc->focalPerson();
        ASSERT_NE(ann, nullptr);
        EXPECT_EQ(ann->death()->year(), 1911);
        EXPECT_EQ(ann->death()->place(), "Bath") << "the duplicate has no death place: Ann's stays";
        EXPECT_TRUE(isNamed(ann->naturalFather(), "John Moss"));
        EXPECT_TRUE(isNamed(ann->spouses().value(0), "Tom Lee"));
        EXPECT_EQ(ann->otherEvents().size(), 1);
        EXPECT_EQ(ann->sourceRels().size(), 1);
        EXPECT_EQ(bornAtWellsSomerset(moc.get()), ann) << "the duplicate is gone";
    }

    // Killed while the merge is open, after each of its steps.
    for (int step = 1; step <= kSteps; ++step) {
        SCOPED_TRACE(step);
        QString path;
        ASSERT_NO_FATAL_FAILURE(scene.killAfter("merge-two-people", step, args, &path));
        EXPECT_EQ(contentsWhenOpened(path), before);
    }

    // Stopped in the middle of the save that ends the merge, while it writes the database file itself: the file is
    // half written, and the next opening rolls it back to what it was.
    QString path;
    ASSERT_NO_FATAL_FAILURE(scene.stopInSave("merge-two-people", kSteps, scene.originalSize() / 2, args, &path));
    EXPECT_NE(TestSupport::readFile(path), TestSupport::readFile(scene.original)) << "the file itself half written";
    EXPECT_EQ(contentsWhenOpened(path), before);
}
