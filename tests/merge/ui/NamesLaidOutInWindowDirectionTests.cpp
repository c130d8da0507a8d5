// Merge Two People with right-to-left names, as drawn: the focal person's label, the headings over the two columns
// of fields and the fields themselves (a birth place that begins with a right-to-left word) are laid out in the
// window's direction, as the program installs it, so that the ids, years and words around a name keep their places.

#include "../../shell/ui/ApplicationFixture.h"

#include "LaidOut.h"
#include "ReadingOrder.h"
#include "Screenshot.h"

#include "merge/ui/MergeIntoTheCurrentModel.h"
#include "merge/ui/MergeTwoPeople.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/ui/WindowDirection.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <gmock/gmock.h>

namespace {

class NamesLaidOutInWindowDirection : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        start();
        WindowDirection::install();
    }
};

TEST_F(NamesLaidOutInWindowDirection, MergeTwoPeoplesHeadingsLabelAndFields)
{
    const QString place = QStringLiteral("\u0627\u0644\u0642\u0627\u0647\u0631\u0629, Cairo, Egypt");
    for (const ReadingOrder::Name& row : ReadingOrder::kNames) {
        if (QString::fromLatin1(row.what) == "override")
            continue; // no right-to-left letter: nothing a direction could turn
        SCOPED_TRACE(row.what);
        const QString path = data + "/" + row.what + ".RezUdu";
        QDir().mkpath(data);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        DOvurDocument* doc = nullptr;
        {
            std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
            ASSERT_NE(moc, nullptr);
            FTPerson* focal = FTPerson::initInMoc(moc.get(), row.name, "M");
            focal->setValueForKeyPath("birth.date", "1948");
            focal->setValueForKeyPath("birth.place", place);
            focal->setValueForKeyPath("death.date", "1998");
            FTPerson* duplicate = FTPerson::initInMoc(moc.get(), row.name, "M");
            duplicate->setValueForKeyPath("birth.date", "1946");
            duplicate->setValueForKeyPath("birth.place", place);
            moc->setFocalPerson(focal);
            ASSERT_TRUE(moc->saveMoc());
        }
        doc = app->openDocumentWithContentsOfURL(path);
        ASSERT_NE(doc, nullptr);
        FTMoc* moc = doc->moc();
        FTPerson* focal = moc->focalPerson();
        FTPerson* duplicate = moc->fetchFirst<FTPerson>([focal](const FTPerson* p) { return p != focal; });
        ASSERT_NE(duplicate, nullptr);
        {
            MergeTwoPeople w(moc, QList<FTPerson*> { duplicate }, doc->dovurWindow());
            w.show();
            w.mergeFromComboBox()->setCurrentIndex(0);
            QApplication::processEvents();
            w.repaint();
            saveScreenshot(&w, QStringLiteral("NamesLaidOutInWindowDirection-%1").arg(row.what));
            int checked = 0;
            EXPECT_THAT(LaidOut::notInWindowDirection(&w, "Merge Two People", &checked), ::testing::IsEmpty());
            // The focal person's label, the two headings, the two birth places.
            EXPECT_GE(checked, 5);
            for (const char* label : { "focalPerson", "m1Label", "m2Label" }) {
                QLabel* l = w.findChild<QLabel*>(label);
                ASSERT_NE(l, nullptr) << label;
                EXPECT_TRUE(LaidOut::mayTurn(l->text())) << label;
                EXPECT_EQ(LaidOut::fault(l->text(), LaidOut::drawnBy(l), Qt::LeftToRight), QString()) << label;
            }
            w.close();
        }
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Show Differences of the window that merges a person of another database: its heading names both people with
// their years, and a right-to-left name keeps its years after it, in their order, as the window lays it out.
TEST_F(NamesLaidOutInWindowDirection, ShowDifferencesHeadingKeepsTheYearsInOrder)
{
    const QString name = ReadingOrder::kNames[1].name;
    QDir().mkpath(data);
    std::unique_ptr<FTMoc> mocs[2];
    FTPerson* people[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString path = data + QString("/Side%1.RezUdu").arg(i);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        mocs[i] = FTMoc::initForStoreURL(path, true);
        ASSERT_NE(mocs[i], nullptr);
        people[i] = FTPerson::initInMoc(mocs[i].get(), name, "M");
        people[i]->setValueForKeyPath("birth.date", i == 0 ? "1946" : "1948");
        people[i]->setValueForKeyPath("death.date", "1998");
    }
    MergeIntoTheCurrentModel window(people[0], people[1]);
    window.show();
    prompts.clear();
    window.findChild<QPushButton*>("showMe")->click();
    ASSERT_FALSE(prompts.records.isEmpty());
    QString heading;
    for (const QString& line : prompts.records.last().info.split('\n'))
        if (line.contains(" " + L("VersusShort") + " "))
            heading = line;
    ASSERT_FALSE(heading.isEmpty()) << prompts.records.last().info.toStdString();
    // The ids and years as written, each name one run of right-to-left letters ("#").
    EXPECT_EQ(LaidOut::orderIn(heading, Qt::LeftToRight), "0001#19461998" + LaidOut::orderIn(L("VersusShort"), Qt::LeftToRight) + "0001#19481998");
    window.close();
}

// Its lines of children and spouses found on one side only name each relative as the heading names the two people:
// a right-to-left name keeps its years after it, in their order.
TEST_F(NamesLaidOutInWindowDirection, ShowDifferencesRelativesKeepTheirYearsInOrder)
{
    const QString name = ReadingOrder::kNames[0].name;
    QDir().mkpath(data);
    std::unique_ptr<FTMoc> mocs[2];
    FTPerson* people[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString path = data + QString("/Relatives%1.RezUdu").arg(i);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        mocs[i] = FTMoc::initForStoreURL(path, true);
        ASSERT_NE(mocs[i], nullptr);
        people[i] = FTPerson::initInMoc(mocs[i].get(), "Sam Hart", "M");
        people[i]->setValueForKeyPath("birth.date", "1946");
    }
    // The child's years differ on the two sides, so that each side lists its own; the spouse is on one side only.
    FTPerson* child = people[0]->addChild(name, "F", FTPcRel::kNatural);
    child->setValueForKeyPath("birth.date", "1970");
    child->setValueForKeyPath("death.date", "2000");
    people[1]->addChild(name, "F", FTPcRel::kNatural)->setValueForKeyPath("birth.date", "1971");
    people[0]->addSpouse(name, "F")->setValueForKeyPath("birth.date", "1948");
    MergeIntoTheCurrentModel window(people[0], people[1]);
    window.show();
    prompts.clear();
    window.findChild<QPushButton*>("showMe")->click();
    ASSERT_FALSE(prompts.records.isEmpty());
    const QString childWord = L("child"), spouseWord = L("Spouse").toLower();
    // Each line as read: its label, the name (one "#"), then the years.
    const struct {
        QString label;
        QString years;
    } expected[] = { { childWord, "19702000" }, { childWord, "1971" }, { spouseWord, "1948" } };
    const QStringList lines = prompts.records.last().info.split('\n');
    for (const auto& e : expected) {
        SCOPED_TRACE((e.label + " " + e.years).toStdString());
        QString line;
        for (const QString& l : lines)
            if (l.trimmed().startsWith(e.label + ' ') && l.contains(e.years.left(4)))
                line = l;
        ASSERT_FALSE(line.isEmpty()) << prompts.records.last().info.toStdString();
        EXPECT_TRUE(LaidOut::orderIn(line, Qt::LeftToRight).startsWith(LaidOut::orderIn(e.label, Qt::LeftToRight) + "#" + e.years))
            << LaidOut::orderIn(line, Qt::LeftToRight).toStdString();
    }
    window.close();
}

} // namespace
