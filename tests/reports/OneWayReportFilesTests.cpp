// A new file in Reports has one maker: the first free name, never over a file that is there, also when another
// file takes that name while the report is being written.
#include "ReportFixture.h"

#include "reports/DatabaseChanges.h"
#include "reports/FamilyGroupSheet.h"

#include "model/ModelProgress.h"

#include "shell/DataFolders.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <functional>

namespace {

// A document whose picture is fetched as it is turned into RTF: another program takes the sheet's name then.
class PictureFetched : public QTextDocument {
public:
    std::function<void()> fetched;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (fetched)
            std::exchange(fetched, nullptr)();
        return QTextDocument::loadResource(type, name);
    }
};

// Progress whose first report is the moment another program takes the list's name.
class Reported : public ModelProgress {
public:
    std::function<void()> first;
    void setStatus(const QString&) override {}
    void setPercent(int) override
    {
        if (first)
            std::exchange(first, nullptr)();
    }
};

using OneWayReportFiles = ReportFixture;

TEST_F(OneWayReportFiles, TheFamilyGroupSheetTakesTheNextFreeNameWhenItsNameIsTakenMeanwhile)
{
    makeFamily();
    const FamilyGroupSheet::Options options;
    const QString taken = DataFolders::reportsDirectory() + "/" + FamilyGroupSheet::fileName(ann, options);
    PictureFetched sheet;
    QTextCursor(&sheet).insertText("Ann's sheet");
    QTextImageFormat picture;
    picture.setName(pathFor("nowhere.png"));
    QTextCursor(&sheet).insertImage(picture);
    sheet.fetched = [&] { ASSERT_TRUE(TestSupport::writeFile(taken + ".rtf", "another program's file")); };

    EXPECT_EQ(FamilyGroupSheet::writeRtf(sheet, ann, options), taken + "_1.rtf") << messages().join("\n").toStdString();
    EXPECT_EQ(TestSupport::readFile(taken + ".rtf"), "another program's file");
    EXPECT_TRUE(TestSupport::readFile(taken + "_1.rtf").contains("Ann's sheet"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(OneWayReportFiles, TheDatabaseChangesListTakesTheNextFreeNameWhenItsNameIsTakenMeanwhile)
{
    makeFamily();
    DatabaseChanges changes(moc.get());
    changes.modelName = "Family";
    const QDateTime now = QDateTime::currentDateTime();
    const QString taken = DataFolders::reportsDirectory() + "/Family_LatestChanges";
    Reported progress;
    progress.first = [&] { ASSERT_TRUE(TestSupport::writeFile(taken + ".txt", "another program's file")); };

    QString path;
    ASSERT_TRUE(changes.writeReport(changes.changedWithin(1, now), 1, now, &path, &progress));
    EXPECT_EQ(path, taken + "_1.txt");
    EXPECT_EQ(TestSupport::readFile(taken + ".txt"), "another program's file");
    const QByteArray list = TestSupport::readFile(path);
    EXPECT_TRUE(QString::fromUtf8(list).contains("Ann Root", Qt::CaseInsensitive)) << list.toStdString();
    EXPECT_FALSE(list.startsWith("\xEF\xBB\xBF")) << "a plain list, as before";
}

} // namespace
