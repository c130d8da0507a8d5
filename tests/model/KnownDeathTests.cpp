// When a person's death is known: a death event that states anything (a date, "Y", a place, a cause, notes, a
// citation, a name of its own) or a cause of death kept on the person; a death event with nothing in it, or only its
// kind's own name, says nothing. The record, the living rule, the years written with a name, the lists of events and
// a pass over the stored rows of the whole database (read whole and answered from the file alike) all read it the
// same.

#include "PeopleFixture.h"

#include "WalkLimits.h"

#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/KnownDeath.h"
#include "model/StoredPeople.h"

#include <QDate>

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
        // The lists of events show a death event that states the death itself.
        EXPECT_EQ(p->death() && !p->death()->isEmptyEvent(), c.known && p->causeOfDeath().isEmpty());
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
        const StoredPeople people(*moc, StoredPeople::Dates);
        for (const auto& [key, c] : keys)
            EXPECT_EQ(people[key].death.undated, c->known && !c->withYear) << c->form;
        moc.reset();
    }
}
