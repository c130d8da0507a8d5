/*
 * Checks how a free file name is found in a folder: the bare name first, then numbered ones, with
 * an empty answer when the walk runs out. Real files and links planted in a temporary folder make
 * names taken, and each test plants names of its own. The last test drives the underlying walk
 * directly, with a function that turns a number into a path.
 */
#include "platform/FreeName.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString folder() { return TestSupport::tempRoot() + QStringLiteral("/free"); }

void make(const QString& name) { TestSupport::writtenFile(folder() + QLatin1Char('/') + name, "taken"); }

TEST(FreeName, TheBareNameThenTheFirstFreeNumberUpToTheLast)
{
    QDir().mkpath(folder());
    // Starts non-empty so that the next check proves a successful call clears an old message.
    QString error = QStringLiteral("stale");
    EXPECT_EQ(FreeName::inFolder(folder(), "Lee", "GED", 2, &error), folder() + "/Lee.GED");
    EXPECT_TRUE(error.isEmpty());
    make("Lee.GED");
    make("Lee_1.GED");
    EXPECT_EQ(FreeName::inFolder(folder(), "Lee", "GED", 2, &error), folder() + "/Lee_2.GED");
    make("Lee_2.GED");
    // The bound is inclusive: with 2, the bare name, _1 and _2 are tried, and all three now exist.
    EXPECT_EQ(FreeName::inFolder(folder(), "Lee", "GED", 2, &error), "");
    EXPECT_EQ(error, QStringLiteral("Every name from Lee.GED to Lee_2.GED is already taken in %1. Please move or "
                                    "delete some of those files and try again.")
                         .arg(folder()));
    // No bound given: the walk goes on past it, to its own last number.
    EXPECT_EQ(FreeName::inFolder(folder(), "Lee", "GED"), folder() + "/Lee_3.GED");
    EXPECT_EQ(FreeName::inFolder({}, "Lee", "GED", 2, &error), "");
    EXPECT_EQ(error, "There is no folder for Lee.GED");
}

// A link is taken though its target is gone: writing through it would put the file wherever it points.
TEST(FreeName, ALinkIsTakenEvenWhenItLeadsNowhere)
{
    QDir().mkpath(folder());
    ASSERT_TRUE(QFile::link(folder() + "/gone.txt", folder() + "/Notes.txt"));
    // QFileInfo::exists follows the link, so it alone would call this name free.
    ASSERT_FALSE(QFileInfo::exists(folder() + "/Notes.txt"));
    EXPECT_TRUE(FreeName::isTaken(folder() + "/Notes.txt"));
    EXPECT_EQ(FreeName::inFolder(folder(), "Notes", "txt", 5), folder() + "/Notes_1.txt");
}

TEST(FreeName, ATakenNameTheCallerAcceptsIsTheAnswerAndEveryWalkEnds)
{
    QDir().mkpath(folder());
    make("a");
    make("b");
    make("c");
    const auto letter = [&](int n) { return folder() + QLatin1Char('/') + QChar(u'a' + n); };
    EXPECT_EQ(FreeName::first(0, 10, letter), folder() + "/d");
    // a is taken and refused, b is taken but accepted, so the walk stops before the free d.
    EXPECT_EQ(FreeName::first(0, 10, letter, [](const QString& taken) { return taken.endsWith("/b"); }),
              folder() + "/b");
    EXPECT_EQ(FreeName::first(0, 2, letter), "");
    // A walk that never meets a free name still ends.
    int asked = 0;
    EXPECT_EQ(FreeName::first(1, 0, [&](int) { ++asked; return folder() + "/a"; }), "");
    EXPECT_EQ(asked, FreeName::kLastNumber + 1);
}

} // namespace
