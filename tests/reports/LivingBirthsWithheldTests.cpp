// Every report the Reports menu writes, and the people index's outputs, over a family with three living people,
// searched for what would tell when or where a living person was born: the birth date, the birth year, the birth
// place and any age counted from the birth. The reports that carry the choice to leave living people's births out
// (the narrative reports in both layouts, the ancestors by generation, the family group sheet) must show none of it
// with the choice off and still show it with the choice on; the others have no such choice, and the counts of what
// they show are printed.
//
//   Jeff Blyth (27 Apr 1918 Sherman - 3 Mar 1950) + Vera Kell (6 Jun 1923 Bodcaw - 6 Jan 1994), married 1943
//     Will Blyth (19 Aug 1946 Hope, living) + Hilda Rood (26 Oct 1947 Chicago, living), married 11 Oct 1975
//       Fayetteville
//       Chessa Blyth (27 Feb 1980 Little Rock, living)
#include "ReportFixture.h"

#include "reports/DataValidation.h"
#include "reports/DatabaseChanges.h"
#include "reports/DatabaseStatistics.h"
#include "reports/EventsGrid.h"
#include "reports/FamilyGroupSheet.h"
#include "reports/FilteredPeople.h"
#include "reports/PeopleIndexCsv.h"
#include "reports/PeopleWithoutAncestorsListing.h"
#include "reports/PicturesListing.h"
#include "reports/RelationshipPath.h"
#include "reports/SourcesListing.h"

#include "model/Inconsistency.h"

#include "LivingBirthsFamily.h"
#include "RtfText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include <functional>
#include <iostream>

namespace {
// What a text gives away of the living people's births.
struct Found {
    int dates = 0;
    int years = 0;
    int places = 0;
    int ages = 0;
    int total() const { return dates + years + places + ages; }
};

std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << "dates " << f.dates << ", years " << f.years << ", places " << f.places << ", ages " << f.ages;
}

class LivingFamily : public ReportFixture {
public:
    void SetUp() override
    {
        ReportFixture::SetUp();
        const LivingBirthsFamily family(moc.get(), { .christenings = false });
        jeff = family.jeff;
        vera = family.vera;
        will = family.will;
        hilda = family.hilda;
        chessa = family.chessa;
        // A citation of Will's birth and a picture of his, for the sources and pictures reports.
        FTSource* register_ = FTSource::initInMoc(moc.get());
        register_->setTitle("County register");
        FTSourceRel::initInMoc(moc.get(), register_, will->birth(), "birth")->setReference("p. 7");
        FTPicture::initInMoc(moc.get(), imageFile("Will.jpg", QSize(40, 30), Qt::blue), will);
        moc->setSelectedPerson(chessa);
        ASSERT_TRUE(moc->saveMoc());
        for (const FTPerson* p : { will, hilda, chessa })
            ASSERT_TRUE(p->isLiving());
    }

    // The birth dates, years and places of the living, and every age that is counted from a living person's
    // birth or that falls on it: Will at Jeff's death (3), at his wedding (29), at Chessa's birth (33), at Vera's
    // death (47); Hilda at her wedding (27) and at Chessa's birth (32); Jeff (28) and Vera (23) at Will's birth.
    Found search(const QString& text) const
    {
        Found f;
        QString rest = text;
        for (const FTPerson* p : { will, hilda, chessa }) {
            const QString date = p->birth()->date();
            f.dates += int(rest.count(date));
            rest.replace(date, "#");
            f.years += int(rest.count(QRegularExpression(QString("\\b%1\\b").arg(p->birth()->year()))));
            f.places += int(rest.count(p->birth()->place().section(',', 0, 0)));
        }
        static const QRegularExpression age("(?:aged |\\t)(\\d+)(?: - |\\))");
        static const QList<int> kAges = { 3, 23, 27, 28, 29, 32, 33, 47 };
        for (auto m = age.globalMatch(text); m.hasNext();)
            f.ages += kAges.contains(m.next().captured(1).toInt()) ? 1 : 0;
        return f;
    }

    QString rtfFile(const QString& path) { return RtfText::plain(readAll(path)); }

    QString narrativeText(FTPerson* selected, int type, bool oneLine, bool include)
    {
        NarrativeReportOptions o = options(type);
        o.oneLinePerPerson = oneLine;
        o.bIncludeLivingBirthDates = include;
        QString path;
        narrative(selected, o, &path);
        return rtfFile(path);
    }
    QString byGenerationText(bool oneLine, bool include)
    {
        defaults().setBool("arIncludeLivingBirthDates", include);
        defaults().setBool("arOneLinePerPerson", oneLine);
        return RtfText::plain(byGeneration(chessa, byGenerationOptions()));
    }
    // The sheet as shown and saved: its titles, the file's name and its text.
    QString familyGroupSheetText(FTPerson* p, bool include)
    {
        FamilyGroupSheet::Options o;
        o.showBirthDatesOfLiving = include;
        FamilyGroupSheet sheet(p, o, moment());
        const std::unique_ptr<QTextDocument> document = sheet.generateTables();
        return FamilyGroupSheet::initialWindowTitle(p, o) + "\n" + sheet.windowTitle() + "\n"
            + FamilyGroupSheet::fileName(p, o) + ".rtf" + "\n" + document->toPlainText();
    }

    // A listing of the test's database, dated at the fixed moment.
    template <class Listing> Listing& stamped(Listing& listing)
    {
        listing.modelName = "Family";
        listing.moment = moment();
        return listing;
    }
    QString written(bool ok, const RtfWriter& writer) { return ok ? rtfFile(writer.outputPath()) : QString(); }

    QString filteredText(bool oneLine)
    {
        FilteredPeople report(moc.get());
        report.oneLinePerPerson = oneLine;
        RtfWriter writer(nullptr);
        writer.setFileType("rtf");
        return written(stamped(report).generate(writer, report.people()), writer);
    }
    QString withoutAncestorsText()
    {
        PeopleWithoutAncestorsListing listing(moc.get());
        RtfWriter writer(nullptr);
        return written(stamped(listing).generate(writer, listing.people(), true), writer);
    }
    QString sourcesText()
    {
        SourcesListing listing(moc.get());
        RtfWriter writer(nullptr);
        return written(stamped(listing).generate(writer), writer);
    }
    QString picturesText()
    {
        PicturesListing listing(moc.get());
        RtfWriter writer(nullptr);
        return written(stamped(listing).generate(writer), writer);
    }
    QString statisticsText()
    {
        DatabaseStatistics stats(moc.get());
        stamped(stats).countRecords();
        stats.addLifespans(DatabaseStatistics::ByName);
        RtfWriter writer(nullptr);
        return written(stats.save(writer), writer);
    }
    QString validationText()
    {
        DataValidation checks(moc.get());
        // The family holds nothing to find: a finding of each living person, as the report gives it with details.
        QList<Inconsistency> rows = stamped(checks).run();
        for (FTPerson* p : { will, hilda, chessa })
            rows << Inconsistency(p, "A finding");
        RtfWriter writer(nullptr);
        return written(checks.generate(writer, DataValidation::sorted(rows), true), writer);
    }
    QString changesText()
    {
        DatabaseChanges changes(moc.get());
        const QDateTime now = QDateTime::currentDateTime();
        return DatabaseChanges::text(changes.changedWithin(1, now), 1, now);
    }
    QString eventsText()
    {
        EventsGrid grid(moc.get());
        QString path;
        return stamped(grid).generate(grid.shownPeople(), &path) ? QString::fromUtf8(readAll(path)) : QString();
    }
    QString peopleIndexCsvText()
    {
        const QString path = PeopleIndexCsv::everything().write(moc->fetch<FTPerson>(), "Family");
        return QString::fromUtf8(readAll(path));
    }
    QString relationshipPathText()
    {
        RelationshipPath path(jeff, chessa);
        if (!path.createPath())
            return {};
        return QFileInfo(path.writeReport()).fileName() + "\n" + path.document()->toPlainText();
    }

    FTPerson *jeff = nullptr, *vera = nullptr, *will = nullptr, *hilda = nullptr, *chessa = nullptr;
};

struct Output {
    const char* name;
    // Whether the report carries the choice; its text with the births of the living included or not.
    bool governed;
    std::function<QString(LivingFamily&, bool include)> text;
};
void PrintTo(const Output& o, std::ostream* os)
{
    *os << o.name;
}

constexpr int kAncestors = NarrativeReportOptions::Ancestors;
constexpr int kDescendants = NarrativeReportOptions::Descendants;
constexpr int kIndividual = NarrativeReportOptions::Individual;

const Output kOutputs[] = {
    { "AncestorsReport", true, [](auto& f, bool in) { return f.narrativeText(f.chessa, kAncestors, false, in); } },
    { "DescendantsReport", true, [](auto& f, bool in) { return f.narrativeText(f.vera, kDescendants, false, in); } },
    { "IndividualsReport", true, [](auto& f, bool in) { return f.narrativeText(f.will, kIndividual, false, in); } },
    { "AncestorsOneLinePerPerson", true,
        [](auto& f, bool in) { return f.narrativeText(f.chessa, kAncestors, true, in); } },
    { "DescendantsOneLinePerPerson", true,
        [](auto& f, bool in) { return f.narrativeText(f.vera, kDescendants, true, in); } },
    { "AncestorsByGeneration", true, [](auto& f, bool in) { return f.byGenerationText(false, in); } },
    { "AncestorsByGenerationOneLine", true, [](auto& f, bool in) { return f.byGenerationText(true, in); } },
    { "FamilyGroupSheetOfALivingCouple", true, [](auto& f, bool in) { return f.familyGroupSheetText(f.will, in); } },
    { "FamilyGroupSheetOfALivingSon", true, [](auto& f, bool in) { return f.familyGroupSheetText(f.vera, in); } },
    { "FilteredPeopleBlocks", false, [](auto& f, bool) { return f.filteredText(false); } },
    { "FilteredPeopleOneLine", false, [](auto& f, bool) { return f.filteredText(true); } },
    { "PeopleWithoutAncestors", false, [](auto& f, bool) { return f.withoutAncestorsText(); } },
    { "SourcesReport", false, [](auto& f, bool) { return f.sourcesText(); } },
    { "PicturesReport", false, [](auto& f, bool) { return f.picturesText(); } },
    { "Statistics", false, [](auto& f, bool) { return f.statisticsText(); } },
    { "DataValidation", false, [](auto& f, bool) { return f.validationText(); } },
    { "DatabaseChanges", false, [](auto& f, bool) { return f.changesText(); } },
    { "EventsReport", false, [](auto& f, bool) { return f.eventsText(); } },
    { "PeopleIndexCsv", false, [](auto& f, bool) { return f.peopleIndexCsvText(); } },
    { "RelationshipPath", false, [](auto& f, bool) { return f.relationshipPathText(); } },
};

class LivingBirthsWithheld : public LivingFamily, public ::testing::WithParamInterface<Output> { };

TEST_P(LivingBirthsWithheld, NothingTellsALivingPersonsBirthWhereTheChoiceLeavesItOut)
{
    const Output& o = GetParam();
    const QString off = o.text(*this, false);
    ASSERT_TRUE(off.contains("Blyth", Qt::CaseInsensitive)) << o.name << ":\n" << off.toStdString();
    const Found withheld = search(off);
    if (!o.governed) {
        // No choice to honour: what it shows is printed for the record.
        std::cout << "[ living  ] " << o.name << " (no choice): " << withheld << "\n";
        return;
    }
    const Found shown = search(o.text(*this, true));
    std::cout << "[ living  ] " << o.name << ": off " << withheld << "; on " << shown << "\n";
    EXPECT_EQ(withheld.total(), 0) << withheld << "\n" << off.toStdString();
    // The word stands where a year or date would have been, and no empty brackets are left.
    EXPECT_TRUE(off.contains("Living")) << off.toStdString();
    EXPECT_FALSE(off.contains("( - )") || off.contains("()")) << off.toStdString();
    EXPECT_GT(shown.total(), 0) << "the births are shown when chosen";
}

INSTANTIATE_TEST_SUITE_P(EveryReport, LivingBirthsWithheld, ::testing::ValuesIn(kOutputs),
    [](const auto& info) { return std::string(info.param.name); });
}
