// The events page's list: which of the person's and the relatives' events it shows, and in which order.
#include "PeopleFixture.h"

#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/LinkKinds.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {

class EventsPageRows : public PeopleFixture {
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        // John's birth is known to have happened and nothing else; he died in 1950.
        john = person("John Smith", M());
        FTEvent::initInMoc(moc.get(), FTEvent::BirthEvent, john, "BIRT");
        year(john, "death", 1950);
        for (const char* tag : {"RESI", "CENS", "OCCU"})
            dated(FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, john, tag), 1920);

        mary = person("Mary Brown", F());
        FTSpouseRel* couple = john->addSpouseRel(mary);
        year(couple, "marriage", 1924);
        dated(FTEvent::initInMoc(moc.get(), FTEvent::OtherMarriageEvent, couple, "DIV"), 1960);

        FTPerson* father = person("Adam Smith", M());
        father->attachChild(john, FTPcRel::kNatural, false, nullptr);
        year(father, "birth", 1870);
        year(father, "death", 1930);

        // Ann died after her father; Bob was born after him and sealed to his parents later still.
        FTPerson* ann = child("Ann Smith", 1925, 1960);
        FTPerson* bob = child("Bob Smith", 1955, 0);
        dated(FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, bob, "SLGC"), 1970);
        FTPerson* carl = child("Carl Smith", 1956, 0);
        dated(FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, carl, "SLGCX"), 1971);
        Q_UNUSED(ann);
        // A step-son: his birth and dated death, as every child's, with the step relatives.
        FTPerson* tom = person("Tom Green", M());
        john->attachChild(tom, FTPcRel::kStep, false, nullptr);
        year(tom, "birth", 1930);
        year(tom, "death", 1940);
    }

    FTPerson* child(const QString& name, int born, int died)
    {
        FTPerson* c = person(name);
        john->attachChild(c, FTPcRel::kNatural, false, nullptr);
        mary->attachChild(c, FTPcRel::kNatural, false, nullptr);
        year(c, "birth", born);
        if (died)
            year(c, "death", died);
        return c;
    }
    static void dated(FTEvent* e, int y) { e->setDate(QString::number(y)); }

    // Each row as "<owner>: <tag>", the placeholder as its text.
    QStringList rows(FTPerson* p, bool includeRelated = true, bool showStepRels = true)
    {
        EventListOptions options = EventListOptions::eventsPage(includeRelated);
        if (!showStepRels)
            options.takesLinkType = [](int type) { return LinkKinds::kindOf(type) != FTPcRel::kStep; };
        QStringList out;
        for (const auto& row : p->createEventInfoArray(options)) {
            EXPECT_EQ(row->selectedPerson(), p);
            out << (row->pEvent() ? row->owner()->name() + ": " + row->pEvent()->subtype() : row->placeHolderName());
        }
        return out;
    }

    FTPerson* john = nullptr;
    FTPerson* mary = nullptr;
};

TEST_F(EventsPageRows, OwnAndRelatedEventsByDateTypeAndTag)
{
    const QString noDeath = "(" + LocalizedString("NoDeathDate") + " Mary Brown)";
    struct Case {
        const char* what;
        FTPerson* person;
        bool includeRelated;
        bool showStepRels;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"John: empty birth first, same-year events by tag, a child's later death left out but the birth and an "
         "LDS ordinance kept, a five-letter tag filtered as a death, the divorce after his death kept",
         john, true, true,
         {"John Smith: BIRT", "John Smith: CENS", "John Smith: OCCU", "John Smith: RESI", "Mary Brown: MARR",
          "Ann Smith: BIRT", "Tom Green: BIRT", "Adam Smith: DEAT", "Tom Green: DEAT", "John Smith: DEAT",
          "Bob Smith: BIRT", "Carl Smith: BIRT", "Mary Brown: DIV", "Bob Smith: SLGC"}},
        {"John without step relatives", john, true, false,
         {"John Smith: BIRT", "John Smith: CENS", "John Smith: OCCU", "John Smith: RESI", "Mary Brown: MARR",
          "Ann Smith: BIRT", "Adam Smith: DEAT", "John Smith: DEAT", "Bob Smith: BIRT", "Carl Smith: BIRT",
          "Mary Brown: DIV", "Bob Smith: SLGC"}},
        {"John without related events: the couple's events stay", john, false, true,
         {"John Smith: BIRT", "John Smith: CENS", "John Smith: OCCU", "John Smith: RESI", "Mary Brown: MARR",
          "John Smith: DEAT", "Mary Brown: DIV"}},
        {"Mary has no death: nothing is cut by date and the placeholder comes last", mary, false, true,
         {"John Smith: MARR", "John Smith: DEAT", "John Smith: DIV", noDeath}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(rows(c.person, c.includeRelated, c.showStepRels), ElementsAreArray(c.expected));
    }

    // An empty death event is a death event: no placeholder, and its row is kept.
    FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, mary, "DEAT");
    EXPECT_THAT(rows(mary, false),
                ElementsAreArray({"John Smith: MARR", "John Smith: DEAT", "John Smith: DIV", "Mary Brown: DEAT"}));

    // What a relative's event holds is not asked, but a relative's death is placed by its date alone: the couple's
    // engagement that states nothing is listed, a son's death known only by its place is not. A reader's list takes
    // them the other way round.
    FTEvent::initInMoc(moc.get(), FTEvent::OtherMarriageEvent, john->spouseRelsArray().first(), "ENGA");
    child("Dan Smith", 1930, 0)->setValueForKeyPath("death.place", "York");
    const QStringList page = rows(john);
    EXPECT_TRUE(page.contains("Mary Brown: ENGA"));
    EXPECT_TRUE(page.contains("Dan Smith: BIRT"));
    EXPECT_FALSE(page.contains("Dan Smith: DEAT"));
    QStringList read;
    for (const auto& row : john->createEventInfoArray(true))
        read << row->owner()->name() + ": " + row->pEvent()->subtype();
    EXPECT_FALSE(read.contains("Mary Brown: ENGA"));
    EXPECT_TRUE(read.contains("Dan Smith: DEAT"));
}

TEST_F(EventsPageRows, TheUserDefaultDecidesAboutRelativesEvents)
{
    defaults().setBool("includeRelatedEvents", true);
    EXPECT_EQ(john->createEventInfoArray(EventListOptions::eventsPage()).size(), 14u);
    defaults().setBool("includeRelatedEvents", false);
    EXPECT_EQ(john->createEventInfoArray(EventListOptions::eventsPage()).size(), 7u);
}

}
