// A user's steps, each saved as the program saves after a command, and then every one of them undone: the file holds
// again, row for row, what it held before the first (every table, the lists kept beside the records, the metadata).
// What the steps made apart from the records (the recent sources, the places, a thumbnail made as a picture was
// first shown) goes with them.

#include "MergeFixture.h"

#include "DatabaseContents.h"

#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "pictures/SourcePicture.h"

#include <QCoreApplication>
#include <QImage>

#include <functional>

namespace {

class UndoLeavesNothing;

struct UndoCase {
    const char* name;
    // Makes what the steps need (the test saves it as the start) and answers the steps, each one of the user's.
    std::function<QList<std::function<void()>>(UndoLeavesNothing&)> arrange;
};

void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoLeavesNothing : public MergeFixture, public ::testing::WithParamInterface<UndoCase> {
public:
    using MergeFixture::open;
    using MergeFixture::pathFor;
    using MergeFixture::person;

    void SetUp() override
    {
        MergeFixture::SetUp();
        // The first save's repairs are behind us.
        open->modelDefaults();
        ASSERT_TRUE(open->saveMoc());
    }

    FTSource* source(const QString& title)
    {
        FTSource* s = FTSource::initInMoc(open.get());
        s->setTitle(title);
        return s;
    }
    // A picture large enough that its thumbnail is a real image.
    QString image(const QString& name)
    {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = pathFor(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
};

TEST_P(UndoLeavesNothing, EveryStepUndoneGivesBackTheStartsFile)
{
    const QList<std::function<void()>> steps = GetParam().arrange(*this);
    ASSERT_TRUE(open->saveMoc());
    FTMocUndoManager* undo = open->undoManager();
    QCoreApplication::processEvents();
    undo->closeOpenGroups();
    const int history = undo->undoCount();
    const QString path = open->databaseURL();
    const QStringList start = databaseContents(path, false);

    for (const auto& step : steps) {
        step();
        QCoreApplication::processEvents(); // the end of the turn closes the step
        ASSERT_TRUE(open->saveMoc());
    }
    const QStringList made = databaseContents(path, false);
    EXPECT_NE(made, start) << "the steps changed nothing";
    EXPECT_EQ(undo->undoCount(), history + steps.size());
    while (undo->undoCount() > history) {
        const int before = undo->undoCount();
        undo->undo();
        ASSERT_LT(undo->undoCount(), before) << "an undo was refused";
        ASSERT_TRUE(open->saveMoc());
    }
    EXPECT_EQ(databaseDifferences(databaseContents(path, false), start), QStringList());

    // Redone, the steps bring back all they made, what went with them too.
    while (undo->canRedo()) {
        undo->redo();
        ASSERT_TRUE(open->saveMoc());
    }
    EXPECT_EQ(databaseDifferences(withoutChangeStamps(databaseContents(path, false)), withoutChangeStamps(made)),
        QStringList());
}

const UndoCase kCases[] = {
    // The source is made in the sources window, and then cited: it was the newest of the recent sources.
    { "CiteANewSource",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            return QList<std::function<void()>> { [&t] { t.source("Parish register"); },
                [&t, ann] {
                    FTSource* made = t.open->fetchFirst<FTSource>(
                        [](const FTSource* s) { return s->title() == "Parish register"; });
                    FTSourceRel::initInMoc(t.open.get(), made, ann, "Name");
                } };
        } },
    // A source cited before goes first among the recent ones again; its undo puts it back in its place.
    { "CiteAnOlderSourceAgain",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F");
            FTSource* census = t.source("Census 1881");
            FTSourceRel::initInMoc(t.open.get(), census, ann, "Name");
            FTSourceRel::initInMoc(t.open.get(), t.source("Diary"), ann, "Birth");
            return QList<std::function<void()>> { [&t, census, ann] {
                FTSourceRel::initInMoc(t.open.get(), census, ann, "Death");
            } };
        } },
    // A place no event held before joins the places offered; one no other event holds leaves them.
    { "TypeANewPlace",
        [](UndoLeavesNothing& t) {
            FTPerson* ann = t.person(t.open.get(), "Ann Ash", "F", "1850", "Leeds");
            FTPerson* bob = t.person(t.open.get(), "Bob Ash", "M", "1852", "York");
            t.open->places();
            return QList<std::function<void()>> { [ann] { ann->birth()->setPlace("Whitby"); },
                [bob] { bob->birth()->setPlace("Leeds"); } };
        } },
    // The source's picture, whose thumbnail is made as the sources window first shows it.
    { "AddAPictureToASourceAndShowIt",
        [](UndoLeavesNothing& t) {
            FTSource* census = t.source("Census 1881");
            const QString file = t.image("census.png");
            return QList<std::function<void()>> { [census, file] {
                FTPicture* picture = SourcePicture::setPictureFilename(census, file, "Census page", "", "");
                ASSERT_NE(picture, nullptr);
                EXPECT_FALSE(picture->thumbnailImage().isNull());
                EXPECT_NE(picture->originalPicture(), nullptr);
            } };
        } },
};

INSTANTIATE_TEST_SUITE_P(Steps, UndoLeavesNothing, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

} // namespace
