// When a person's death is known: a death event that states anything (a date, "Y", a place, a cause, notes, a
// citation, a name of its own) or a cause of death kept on the person; a death event with nothing in it, or only its
// kind's own name, says nothing. The record, the living rule, the years written with a name, the lists of events and
// a pass over the stored rows of the whole database (read whole and answered from the file alike) all read it the
// same.

#include "PeopleFixture.h"

#include "DeathForms.h"
#include "WalkLimits.h"

#include "model/BidiText.h"
#include "model/Inconsistency.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/KnownDeath.h"
#include "model/StoredPeople.h"

#include <QDate>
#include <QRegularExpression>

#include <functional>

namespace {
struct DeathCase {
    const char* form;
    std::function<void(FTMoc*, FTPerson*)> give;
    bool known;
    bool withYear = false;
};
}

TEST_F(PeopleFixture, ADeathIsKnownByAnythingItStatesAndByACauseKeptOnThePerson)
{
    const int now = QDate::currentDate().year();
    // Everybody is born fifty years ago: living, unless the death is known.
    const auto death = [](FTPerson* p) { return FTEvent::initInMoc(p->moc(), FTEvent::DeathEvent, p, QString()); };
    const DeathCase cases[] = {
        { "no death event", [](FTMoc*, FTPerson*) { }, false },
        { "a death event with nothing in it", [&](FTMoc*, FTPerson* p) { death(p); }, false },
        { "a death event of blanks", [&](FTMoc*, FTPerson* p) { death(p)->setNotes(" \n "); }, false },
        { "a cause of blanks on the person", [](FTMoc*, FTPerson* p) { p->setCauseOfDeath("  "); }, false },
        { "a year", [&](FTMoc*, FTPerson* p) { year(p, "death", now - 5); }, true, true },
        { "the date \"Y\"", [](FTMoc*, FTPerson* p) { p->setValueForKeyPath("death.date", "Y"); }, true },
        { "the date \"y\"", [](FTMoc*, FTPerson* p) { p->setValueForKeyPath("death.date", "y"); }, true },
        { "a place", [](FTMoc*, FTPerson* p) { p->setValueForKeyPath("death.place", "York"); }, true },
        { "a cause on the event", [&](FTMoc*, FTPerson* p) { death(p)->setCauseOfEvent("Consumption"); }, true },
        { "notes", [](FTMoc*, FTPerson* p) { p->setValueForKeyPath("death.notes", "Lost at sea"); }, true },
        { "a citation",
            [&](FTMoc* m, FTPerson* p) {
                FTSource* burials = FTSource::initInMoc(m);
                burials->setTitle("Burials");
                FTSourceRel::initInMoc(m, burials, death(p), "burial");
            },
            true },
        { "a name of its own, as a file's TYPE line or the user gives it",
            [&](FTMoc*, FTPerson* p) { death(p)->setName("Killed in action"); }, true },
        { "the name of its kind, as the import names a death",
            [&](FTMoc*, FTPerson* p) { death(p)->setName("Death"); }, false },
        { "the name of its kind among blanks", [&](FTMoc*, FTPerson* p) { death(p)->setName(" Death\t"); }, false },
        { "a name of blanks", [&](FTMoc*, FTPerson* p) { death(p)->setName("  "); }, false },
        { "a cause on the person, no death event", [](FTMoc*, FTPerson* p) { p->setCauseOfDeath("Fever"); }, true },
        { "a cause on the person and an empty death event",
            [&](FTMoc*, FTPerson* p) {
                death(p);
                p->setCauseOfDeath("Fever");
            },
            true },
    };
    std::vector<std::pair<qint64, const DeathCase*>> keys;
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.form);
        FTPerson* p = person(QStringLiteral("Ann Case"));
        year(p, "birth", now - 50);
        c.give(moc.get(), p);
        keys.emplace_back(p->primaryKey(), &c);
        EXPECT_EQ(KnownDeath::of(p), c.known);
        EXPECT_EQ(KnownDeath::withoutYear(p), c.known && !c.withYear);
        EXPECT_EQ(p->isLiving(), !c.known);
        EXPECT_EQ(p->currentAgeString().isEmpty(), c.known);
        const QString born = QString::number(now - 50);
        const QString shown = !c.known ? "Ann Case (" + born + " - )"
            : c.withYear               ? "Ann Case (" + born + " - " + QString::number(now - 5) + ")"
                                       : "Ann Case (" + born + " - " + LocalizedString("DateUnknown") + ")";
        EXPECT_EQ(p->nameWithBirthAndDeathYears(), shown);
        // The lists of events show the death event of every known death, one known by the person's cause too.
        if (p->death()) {
            EXPECT_EQ(!p->death()->isEmptyEvent(), c.known);
        }
    }
    ASSERT_TRUE(moc->saveMoc());
    const QString path = moc->path();
    moc.reset();
    const DefaultWalkLimitsAfter restored;
    for (const bool large : { false, true }) {
        SCOPED_TRACE(large ? "answered from the file" : "read whole");
        ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
        moc = reopen(path);
        ASSERT_TRUE(moc);
        const StoredPeople people(*moc, StoredPeople::Dates | StoredPeople::KnownDeaths);
        for (const auto& [key, c] : keys)
            EXPECT_EQ(people[key].death.undated, c->known && !c->withYear) << c->form;
        moc.reset();
    }
}

// Every reader of the model that writes a death or weighs it writes it one way, whatever form states it: the date
// (KnownDeath::shownDate, "date unknown" without one), the year, the people index's pane ("d. date unknown at York"),
// the lists of events (the death event is no empty one), and the two checks of people without dates, which list
// nobody whose death is known. Before, the pane wrote no "d." for a death known by a cause, a note or a citation,
// the lists of events left out a death known by the person's cause, and the link's evidence listed every person
// whose death was known without a date but by "Y".
TEST_F(PeopleFixture, EveryFormOfADeathReadsAsADeathInTheModelsReaders)
{
    const QString unknown = LocalizedString("DateUnknown");
    ASSERT_EQ(unknown, "date unknown");
    const auto pane = [](const FTPerson* p) {
        return BidiText::shownAttributedDescriptionOf(p, FTPerson::SummaryAll)
            .remove(QRegularExpression("<[^>]*>|[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]"));
    };
    const auto noDates = [](const FTPcRel* link, const FTPerson* p) {
        for (const Inconsistency& i : link->reasonsForUncertainty())
            if (i.person() == p && i.reason().endsWith(LocalizedString("NoDates")))
                return true;
        return false;
    };
    for (const DeathForms::Form& form : DeathForms::all()) {
        SCOPED_TRACE(form.name);
        // Ann was born in 1820; Bea has no birth, and a child of hers no dates at all.
        FTPerson* ann = person(QStringLiteral("Ann Form"));
        year(ann, "birth", 1820);
        form.give(ann);
        FTPerson* bea = person(QStringLiteral("Bea Form"));
        form.give(bea);
        FTPerson* child = person(QStringLiteral("Cy Form"));
        const FTPcRel* link = this->link(bea, child);
        const QString date = form.date.isEmpty() ? unknown : form.date;

        EXPECT_EQ(KnownDeath::shownDate(ann), date);
        EXPECT_EQ(KnownDeath::shownYear(ann), date);
        if (ann->death()) {
            EXPECT_FALSE(ann->death()->isEmptyEvent());
        }
        const QString dLine = "d. " + date + (QString(form.name) == "its place alone" ? " at York" : "");
        EXPECT_TRUE(pane(ann).contains(dLine)) << pane(ann).toStdString();
        EXPECT_FALSE(KnownDeath::hasNoDates(bea));
        EXPECT_FALSE(noDates(link, bea));
        EXPECT_TRUE(KnownDeath::hasNoDates(child));
        EXPECT_TRUE(noDates(link, child));
    }
    // A living person's death is written nowhere.
    FTPerson* living = person(QStringLiteral("Liv Form"));
    year(living, "birth", 1990);
    EXPECT_TRUE(KnownDeath::shownDate(living).isEmpty());
    EXPECT_TRUE(KnownDeath::shownYear(living).isEmpty());
    EXPECT_FALSE(pane(living).contains("d. "));
}

// A death event that gives no date at all is taken for one known to have happened by age alone only where the person
// was born in a known year more than 130 years before: what the GEDCOM export writes "DEAT Y". A date, or the "Y"
// itself, is the death's own; no death event, or no year of birth, tells nothing.
TEST_F(PeopleFixture, ADeathWithoutADateIsTakenForOneByAgeOnlyPast130Years)
{
    const struct {
        const char* form;
        int bornBefore; // years before 2024; 0 for no year of birth
        const char* date; // of the death event; null for none
        bool byAge;
    } cases[] = {
        { "born 131 years before, an empty death", 131, "", true },
        { "born 131 years before, a death of blanks", 131, "  ", true },
        { "born 130 years before", 130, "", false },
        { "no year of birth", 0, "", false },
        { "no death event", 131, nullptr, false },
        { "a date of its own", 131, "1900", false },
        { "the \"Y\" of a death known to have happened", 131, "Y", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        FTPerson* p = person(QStringLiteral("Old Case"));
        if (c.bornBefore)
            year(p, "birth", 2024 - c.bornBefore);
        if (c.date)
            FTEvent::initInMoc(moc.get(), FTEvent::DeathEvent, p, QString())
                ->ManagedObject::setString(Key("date"), c.date);
        EXPECT_EQ(KnownDeath::byAge(p, 2024), c.byAge);
    }
}
