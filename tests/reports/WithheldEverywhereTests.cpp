// Every output that offers to leave out the births of living people, over one small family whose living members
// were born, christened, baptised and married on known days at known places: the Story page (its text, its file
// for a word processor and that file's name), the narrative reports in both layouts and on one line per person,
// the family group sheet (its titles and file name too) and the Descendants and Ancestors charts (the saved PDF,
// its name and the window's title: boxes, lists, title and timeline). With the births left out, nothing in them
// may tell when or where a living person was born, and moving those births leaves them as they were; with them
// shown, the same search finds them.
//
//   Jeff Blyth (27 Apr 1918 Sherman - 3 Mar 1950) + Vera Kell (6 Jun 1923 Bodcaw - 6 Jan 1994), married 1943
//     Will Blyth (19 Aug 1946 Hope, christened 8 Sep 1946 Texarkana, living)
//     + Hilda Rood (26 Oct 1947 Chicago, baptised 2 Nov 1947 Evanston, living), married 11 Oct 1975 Fayetteville
//       Chessa Blyth (27 Feb 1980 Little Rock, christened 4 Aug 1982 Buckingham, living)
#include "ReportFixture.h"

#include "reports/FamilyGroupSheet.h"

#include "editor/StoryGenerator.h"
#include "editor/StoryRtfFile.h"

#include "diagrams/CdTimeline.h"
#include "diagrams/HdPainter.h"
#include "diagrams/HdPrinting.h"
#include "diagrams/HierarchyDiagramCommands.h"
#include "diagrams/HierarchyLayout.h"
#include "diagrams/TextMeasurer.h"

#include "LivingBirthsFamily.h"
#include "LivingLeaks.h"
#include "PdfTools.h"
#include "RtfText.h"

#include "shell/DataFolders.h"

#include <QFileInfo>
#include <QTextDocument>

#include <functional>
#include <iostream>

namespace {
// The chart's window, as far as the commands need one.
class NoHost : public HierarchyDiagramCommands::Host {
public:
    void setNeedsRebuild() override { }
    void redraw() override { }
    void redrawRect(const QRectF&) override { }
    void scrollRectToVisible(const QRectF&) override { }
    void scrollToOrigin() override { }
    void selectedPersonChanged(FTPerson*, const QString&) override { }
    void dialogTitleChanged(const QString&) override { }
    void showMiniPersonalDetails(FTPerson*) override { }
    void showPopupMenu(Hierarchy*, const QPointF&) override { }
};

class WithheldFamily : public ReportFixture {
public:
    void SetUp() override
    {
        ReportFixture::SetUp();
        const LivingBirthsFamily family(moc.get(), {});
        jeff = family.jeff;
        vera = family.vera;
        will = family.will;
        hilda = family.hilda;
        chessa = family.chessa;
        moc->setSelectedPerson(chessa);
        ASSERT_TRUE(moc->saveMoc());
        for (const FTPerson* p : { will, hilda, chessa })
            ASSERT_TRUE(p->isLiving());
    }


    // The living people's birth dates, years (and the marks a timeline rounds them to), the first part
    // of their birth places, their christenings' and baptisms' dates, years and places, and every age counted from
    // a living person's birth or falling on it: Will at Jeff's death (3), his wedding (29), Chessa's birth (33)
    // and christening (35), Vera's death (47); Hilda at her wedding (27), Chessa's birth (32) and christening
    // (34); Chessa at her christening (2); Jeff (28) and Vera (23) at Will's birth.
    LivingLeaks leaks() const
    {
        LivingLeaks l;
        for (const FTPerson* p : { will, hilda, chessa })
            l.add(p, { HdPainter::timelineYear, CdTimeline::roundedToFive });
        l.ages << 2 << 3 << 23 << 27 << 28 << 29 << 32 << 33 << 34 << 35 << 47;
        return l;
    }

    // Moves the living people's births, christenings and baptisms `years` later; they stay living.
    void moveLivingBirths(int years)
    {
        for (FTPerson* p : { will, hilda, chessa }) {
            QList<FTEvent*> events = p->otherEvents();
            events << p->birth();
            for (FTEvent* e : events) {
                e->setYear(e->year() + years);
                e->setDate(Dates::dateStringFor(0, e->day(), e->month(), e->year()));
            }
        }
    }

    QString rtfFile(const QString& path) const { return RtfText::plain(readAll(path)); }

    // The story as the page shows it, then its file for a word processor: the name and the text read back.
    QString storyText(FTPerson* p, bool include)
    {
        StoryOptions o;
        o.includeBirthsOfLiving = include;
        o.includeStepRels = true;
        StoryGenerator generator(o);
        generator.setClock([] { return moment(); });
        const std::unique_ptr<QTextDocument> story = generator.generateStory(p);
        const QString path = StoryRtfFile::pathFor(p, DataFolders::reportsDirectory(), o.livingBirths());
        QString error;
        EXPECT_TRUE(StoryRtfFile::write(*story, path, &error)) << error.toStdString();
        return story->toPlainText() + "\n" + QFileInfo(path).fileName() + "\n" + rtfFile(path);
    }

    QString narrativeText(FTPerson* selected, int type, bool oneLine, bool include)
    {
        NarrativeReportOptions o = options(type);
        o.oneLinePerPerson = oneLine;
        o.bIncludeLivingBirthDates = include;
        QString path;
        narrative(selected, o, &path);
        const QString text = QFileInfo(path).fileName() + "\n" + rtfFile(path);
        // The next report takes the same name again.
        QFile::remove(path);
        return text;
    }
    QString byGenerationText(bool oneLine, bool include)
    {
        defaults().setBool("arIncludeLivingBirthDates", include);
        defaults().setBool("arOneLinePerPerson", oneLine);
        return RtfText::plain(byGeneration(chessa, byGenerationOptions()));
    }
    QString familyGroupSheetText(FTPerson* p, bool include)
    {
        FamilyGroupSheet::Options o;
        o.showBirthDatesOfLiving = include;
        FamilyGroupSheet sheet(p, o, moment());
        const std::unique_ptr<QTextDocument> document = sheet.generateTables();
        const QString path = FamilyGroupSheet::writeRtf(*document, p, o);
        EXPECT_FALSE(path.isEmpty());
        const QString text = FamilyGroupSheet::initialWindowTitle(p, o) + "\n" + sheet.windowTitle() + "\n"
            + QFileInfo(path).fileName() + "\n" + rtfFile(path);
        QFile::remove(path);
        return text;
    }

    // The chart as its window builds it from the "hd" options, across with its timeline, every list of relatives
    // in the boxes, the years after the names (`nameOnly`) or on birth lines; saved as a PDF: the window's title,
    // the file's name and the text of the page.
    QString chartText(FTPerson* root, bool ancestors, bool nameOnly, bool include)
    {
        UserDefaults& d = defaults();
        d.setBool("hdExcludeBirthDatesOfLiving", !include);
        d.setBool("hdHorizontal", true);
        d.setBool("hdDisplayTimeline", true);
        d.setBool("hdNameOnly", nameOnly);
        d.setBool("hdPictures", false);
        d.setBool("hdRootsSiblings", true);
        d.setBool("hdIncludeAllSiblings", true);
        d.setBool("hdIncludeSpousesAncestors", true);
        d.setBool("hdShowConsanguinity", true);
        HierarchyLayout layout(DocumentTextMeasurer::shared());
        NoHost host;
        HierarchyDiagramCommands commands(host, layout);
        commands.setRootPerson(root, ancestors);
        const QSizeF size = commands.prepare(QSizeF(1000, 700), QSizeF(612, 792));
        HdPainter painter(layout);
        painter.dialogTitle = commands.dialogTitle();
        const QString path = HdPrinting::pdfPath(DataFolders::reportsDirectory(), root, ancestors);
        QString error;
        EXPECT_TRUE(HdPrinting::writePdf(painter, size, path, &error)) << error.toStdString();
        // The moment the chart was made is not the family's.
        QStringList lines = PdfTools::pageTexts(path).join("\n").split("\n");
        lines.removeIf([](const QString& line) { return line.contains("Created on"); });
        return commands.dialogTitle() + "\n" + QFileInfo(path).fileName() + "\n" + lines.join("\n");
    }

    FTPerson *jeff = nullptr, *vera = nullptr, *will = nullptr, *hilda = nullptr, *chessa = nullptr;
};

struct Output {
    const char* name;
    // The output's text, with the births of living people shown or left out.
    std::function<QString(WithheldFamily&, bool include)> text;
    // The word that stands for a birth left out; empty where the output shows the name alone.
    const char* word;
    // The hierarchy diagram's birth line keeps the place on purpose.
    bool placeShown = false;
};
void PrintTo(const Output& o, std::ostream* os)
{
    *os << o.name;
}

constexpr int kAncestors = NarrativeReportOptions::Ancestors;
constexpr int kDescendants = NarrativeReportOptions::Descendants;
constexpr int kIndividual = NarrativeReportOptions::Individual;

const Output kOutputs[] = {
    { "StoryOfALivingMan", [](auto& f, bool in) { return f.storyText(f.will, in); }, "Living person" },
    { "StoryOfALivingDaughter", [](auto& f, bool in) { return f.storyText(f.chessa, in); }, "Living person" },
    { "StoryOfTheMotherOfALivingSon", [](auto& f, bool in) { return f.storyText(f.vera, in); }, "Living person" },
    { "AncestorsReport", [](auto& f, bool in) { return f.narrativeText(f.chessa, kAncestors, false, in); },
        "Living person" },
    { "DescendantsReport", [](auto& f, bool in) { return f.narrativeText(f.vera, kDescendants, false, in); },
        "Living person" },
    { "IndividualsReport", [](auto& f, bool in) { return f.narrativeText(f.will, kIndividual, false, in); },
        "Living person" },
    { "DescendantsOneLinePerPerson", [](auto& f, bool in) { return f.narrativeText(f.vera, kDescendants, true, in); },
        "Living" },
    { "AncestorsByGeneration", [](auto& f, bool in) { return f.byGenerationText(false, in); }, "Living" },
    { "AncestorsByGenerationOneLine", [](auto& f, bool in) { return f.byGenerationText(true, in); }, "Living" },
    { "FamilyGroupSheetOfALivingCouple", [](auto& f, bool in) { return f.familyGroupSheetText(f.will, in); },
        "Living person" },
    { "FamilyGroupSheetOfALivingSon", [](auto& f, bool in) { return f.familyGroupSheetText(f.vera, in); },
        "Living person" },
    { "DescendantsChart", [](auto& f, bool in) { return f.chartText(f.jeff, false, false, in); }, "", true },
    { "DescendantsChartOfALivingMan", [](auto& f, bool in) { return f.chartText(f.will, false, true, in); }, "" },
    { "AncestorsChart", [](auto& f, bool in) { return f.chartText(f.chessa, true, true, in); }, "" },
};

class InEveryOutput : public WithheldFamily, public ::testing::WithParamInterface<Output> { };

TEST_P(InEveryOutput, NothingTellsWhenOrWhereALivingPersonWasBorn)
{
    const Output& o = GetParam();
    const QString off = o.text(*this, false);
    ASSERT_TRUE(off.contains("Blyth", Qt::CaseInsensitive)) << o.name << ":\n" << off.toStdString();
    const Found withheld = leaks().in(off, o.placeShown);
    const Found shown = leaks().in(o.text(*this, true));
    std::cout << "[ withheld ] " << o.name << ": off " << withheld << "; on " << shown << "\n";
    EXPECT_EQ(withheld.total(), 0) << withheld << "\n" << off.toStdString();
    // The word stands where a year or date would have been, and no empty brackets are left.
    if (*o.word) {
        EXPECT_TRUE(off.contains(o.word)) << off.toStdString();
    }
    EXPECT_FALSE(off.contains("( - )") || off.contains("()")) << off.toStdString();
    EXPECT_GT(shown.total(), 0) << "the births are shown when chosen";

    // Nor does anything else: born five years later, the living people leave every output as it was, the order of
    // its lines included (Will's birth would otherwise move past his father's death in his mother's list).
    moveLivingBirths(5);
    EXPECT_EQ(o.text(*this, false).toStdString(), off.toStdString());
}

INSTANTIATE_TEST_SUITE_P(WithheldEverywhere, InEveryOutput, ::testing::ValuesIn(kOutputs),
    [](const auto& info) { return std::string(info.param.name); });
}
