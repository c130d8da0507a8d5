// Every list of names the user sees comes in one order (TextMatch's sort key: "Émile" among the E's, case aside),
// and Show Duplicates pairs the names Find Duplicate People pairs (TextMatch::foldName()).
#include "ReportFixture.h"

#include "reports/DatabaseStatistics.h"
#include "reports/EventsGrid.h"
#include "reports/PeopleIndexModel.h"
#include "reports/PicturesListing.h"
#include "reports/SourcesListing.h"

#include "tools/EventsByDateModel.h"
#include "tools/ProjectViewsCombining.h"

#include "sources/WhereUsedModel.h"

#include "shell/AncestralViewsList.h"
#include "shell/FindPersonSearch.h"

#include "model/FTProjectView.h"

#include "NamesOf.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using ::testing::UnorderedElementsAre;

namespace {

class OneOrder : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        defaults().setBool("uppercaseFamilyName", false);
    }

    // The names in the order the user must see them, given to the database in another.
    const QStringList sorted {QString::fromUtf8("Émile Ames"), "Eve Ames", "Zoe Ames"};
    const QStringList given {"Zoe Ames", "Eve Ames", QString::fromUtf8("Émile Ames")};

    // The names in the order their last nine characters (the same in RTF, whatever it makes of an accent) stand
    // in `text`; those not there are left out.
    static QStringList orderIn(const QString& text, QStringList names)
    {
        names.removeIf([&text](const QString& name) { return !text.contains(name.right(9)); });
        std::sort(names.begin(), names.end(), [&text](const QString& a, const QString& b) {
            return text.indexOf(a.right(9)) < text.indexOf(b.right(9));
        });
        return names;
    }
};

TEST_F(OneOrder, EveryListOfNamesUsesTheOneSortKey)
{
    QList<FTPerson*> people;
    FTPerson* mother = person("Ann Moss", F());
    FTSource* census = FTSource::initInMoc(moc.get());
    for (const QString& name : given) {
        FTPerson* p = person(name, F());
        people << p;
        // Born on one day: only their names order them among their siblings.
        date(p, "birth", 1, 5, 1900);
        link(mother, p);
        FTSourceRel::initInMoc(moc.get(), census, p, "Person");
        FTProjectView::initInMoc(moc.get())->setName(name);
    }

    const std::pair<const char*, std::function<QStringList()>> lists[] = {
        {"the toolbar's search for names", [&] {
             FindPersonSearch::setCurrentSearchMenuOption(FindPersonSearch::kindTitle(FindPersonSearch::Names));
             FindPersonSearch search(moc.get());
             search.findPerson("ames");
             return namesOf(search.people());
         }},
        {"the toolbar's search for names and titles", [&] {
             FindPersonSearch::setCurrentSearchMenuOption(FindPersonSearch::kindTitle(FindPersonSearch::NamesTitles));
             FindPersonSearch search(moc.get());
             search.findPerson("ames");
             return namesOf(search.people());
         }},
        {"the toolbar's search by birth year", [&] {
             FindPersonSearch::setCurrentSearchMenuOption(FindPersonSearch::kindTitle(FindPersonSearch::BirthYear));
             FindPersonSearch search(moc.get());
             search.findPerson("1900");
             return namesOf(search.people());
         }},
        {"people found by a pattern", [&] { return namesOf(moc->findPeopleWithName("* Ames")); }},
        {"the people index by name", [&] {
             PeopleIndexModel index(moc.get());
             index.refresh();
             index.sortByFamilyName();
             return namesOf(index.shown());
         }},
        {"siblings born on one day", [&] { return namesOf(people.first()->siblingsArrayWithSelf()); }},
        {"the sources listing's citations", [&] {
             SourcesListing listing(moc.get());
             RtfWriter writer(nullptr);
             return listing.generate(writer) ? orderIn(QString::fromLatin1(readAll(writer.outputPath())), sorted)
                                            : QStringList();
         }},
        {"the ancestral views", [&] {
             AncestralViewsList views(moc.get());
             views.findView({});
             return namesOf(views.views());
         }},
        {"the ancestral views found", [&] {
             AncestralViewsList views(moc.get());
             views.findView("ames");
             return namesOf(views.views());
         }},
        {"the views to combine", [&] { return namesOf(ProjectViewsCombining(moc.get()).allViews()); }},
    };
    for (const auto& [list, names] : lists) {
        // Others the list may hold (the mother, a view the database starts with) aside.
        QStringList got = names();
        got.removeIf([this](const QString& name) { return !sorted.contains(name); });
        EXPECT_EQ(got, sorted) << list;
    }
}

// Where the first key leaves names alike (one birth key, one date) and where a name differs from
// another only in case or in an underscore, the name order still decides: "Eve_Ames" as "Eve Ames", before
// "Eve Bob" (a fold alone puts the underscore after the blank); "EVE BOB" before "Eve Bob", as written (a fold alone
// leaves them as they came); "Émile" among the E's (a compare as written puts it after Z).
TEST_F(OneOrder, TiesAndLookAlikesGoByTheNameOrder)
{
    const QStringList inOrder { QString::fromUtf8("Émile Ames"), "Eve_Ames", "EVE BOB", "Eve Bob", "Zoe Ames" };
    FTPerson* mother = person("Ann Moss", F());
    FTSource* census = FTSource::initInMoc(moc.get());
    QList<FTEvent*> deaths;
    for (const QString& name : { QString("Zoe Ames"), QString("Eve Bob"), QString("EVE BOB"), QString("Eve_Ames"),
             QString::fromUtf8("Émile Ames") }) {
        FTPerson* p = person(name, F());
        date(p, "birth", 1, 5, 1900);
        link(mother, p);
        FTSourceRel::initInMoc(moc.get(), census, p, "Person");
        deaths << date(p, "death", 3, 5, 1990);
    }
    const auto rowsOf = [](const WhereUsedModel& rows) {
        QStringList out;
        for (const FTSourceRel* c : rows.arrangedObjects())
            out << c->person()->name();
        return out;
    };
    const std::pair<const char*, std::function<QStringList()>> lists[] = {
        { "children born on one day",
            [&] {
                QStringList out;
                for (const FTPcRel* l : mother->childRels())
                    out << l->child()->name();
                return out;
            } },
        { "the where-used list by its first column",
            [&] {
                WhereUsedModel rows;
                rows.setSource(census);
                rows.sort(WhereUsedModel::WhereUsedColumn);
                return rowsOf(rows);
            } },
        { "deaths of one date, by their owners",
            [&] {
                EventsByDateModel events;
                events.setEvents(deaths);
                return namesOf(events.events(), [](const FTEvent* e) { return e->ownerName(); });
            } },
    };
    for (const auto& [list, names] : lists)
        EXPECT_EQ(names(), inOrder) << list;
}

TEST_F(OneOrder, ShowDuplicatesPairsTheNamesFindDuplicatePeoplePairs)
{
    const struct {
        const char* name;
        int born;
    } everybody[] = {
        {"Zoë Ames", 1900}, {"Bob Ames", 1900}, {"Zoe Ames", 1900}, {"Eleanor of_Castile", 1241},
        {"Eleanor  of Castile", 1241}, {"Ann Lee", 1950}, {"ANN LEE", 1950}, {"Zoe Amos", 1900}, {"Ann Lee", 1951},
    };
    for (const auto& p : everybody)
        year(person(QString::fromUtf8(p.name), F()), "birth", p.born);
    PeopleIndexModel index(moc.get());
    index.refresh();
    ASSERT_TRUE(index.showDuplicates(PeopleIndexModel::NameBirthDeath));
    EXPECT_THAT(namesOf(index.shown()),
        UnorderedElementsAre(QString::fromUtf8("Zoë Ames"), "Zoe Ames", "Eleanor of_Castile", "Eleanor of Castile",
            "Ann Lee", "ANN LEE"));
}

// Put by family name, a person is put under the family name without its suffix: Tom SMITH Jr. among the SMITHs, by
// name before Zed, not in a family "SMITH Jr." after them.
TEST_F(OneOrder, OneRuleForNamesGroupsByTheFamilyNameWithoutItsSuffix)
{
    const QStringList byFamily {"Tom SMITH Jr.", "Zed SMITH"};
    FTSource* census = FTSource::initInMoc(moc.get());
    for (const QString& name : {QString("Zed SMITH"), QString("Tom SMITH Jr.")}) {
        FTPerson* p = person(name, M());
        FTSourceRel::initInMoc(moc.get(), census, p, "Person");
        // Both old enough for the statistics' lists of those who reached 80.
        year(p, "birth", 1800);
        year(p, "death", 1885);
        FTPicture::initInMoc(moc.get(), imageFile(name.left(3) + ".png", QSize(8, 6), Qt::blue), p);
    }
    const std::pair<const char*, std::function<QStringList()>> lists[] = {
        {"the statistics by family name", [&] {
             DatabaseStatistics stats(moc.get());
             stats.countRecords();
             stats.addLifespans(DatabaseStatistics::ByFamilyName);
             // The list of those who reached 80 (the earliest person, one of them, is named above it).
             QString text;
             for (const DatabaseStatistics::Row& row : stats.rows())
                 text += row.name + '\n';
             return orderIn(text.mid(text.indexOf(LocalizedString("Octigenarians"))), byFamily);
         }},
        {"the people index by family name", [&] {
             PeopleIndexModel index(moc.get());
             index.refresh();
             index.sortByFamilyName();
             return namesOf(index.shown());
         }},
        {"the events grid by family name", [&] {
             EventsGrid grid(moc.get());
             grid.sortByFamilyName();
             return namesOf(grid.shownPeople());
         }},
        {"the where-used list by family name", [&] {
             WhereUsedModel rows;
             rows.setSource(census);
             rows.sortByFamilyName();
             QStringList out;
             for (const FTSourceRel* c : rows.arrangedObjects())
                 out << c->person()->name();
             return out;
         }},
        {"the pictures listing by family name", [&] {
             PicturesListing listing(moc.get());
             listing.order = PicturesListing::ByFamilyName;
             RtfWriter writer(nullptr);
             return listing.generate(writer) ? orderIn(QString::fromLatin1(readAll(writer.outputPath())), byFamily)
                                            : QStringList();
         }},
    };
    for (const auto& [list, names] : lists) {
        QStringList got = names();
        got.removeIf([&byFamily](const QString& name) { return !byFamily.contains(name); });
        EXPECT_EQ(got, byFamily) << list;
    }
}

} // namespace
