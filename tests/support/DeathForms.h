#pragma once

// Every form in which a file or a user gives a person's death, each alone: a reader that writes the death must read
// each one as a death, and all but the dated one as a death whose date is not known ("date unknown").

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include <QString>

#include <functional>
#include <vector>

namespace DeathForms {

struct Form {
    const char* name;
    std::function<void(FTPerson*)> give;
    // The date it reads as: "1890" for the dated one, else empty ("date unknown").
    QString date;
};

inline FTEvent* deathEventOf(FTPerson* p)
{
    if (FTEvent* death = p->death())
        return death;
    return FTEvent::initInMoc(p->moc(), FTEvent::DeathEvent, p, QString());
}

// The forms, each given to a person who has no death yet. The place is "York", the date "1890".
inline std::vector<Form> all()
{
    return {
        { "its place alone", [](FTPerson* p) { p->setValueForKeyPath("death.place", "York"); }, {} },
        { "the person's cause of death alone", [](FTPerson* p) { p->setCauseOfDeath("Consumption"); }, {} },
        { "a note alone", [](FTPerson* p) { p->setValueForKeyPath("death.notes", "Lost at sea"); }, {} },
        { "a citation alone",
            [](FTPerson* p) {
                FTSource* burials = FTSource::initInMoc(p->moc());
                burials->setTitle("Burials");
                FTSourceRel::initInMoc(p->moc(), burials, deathEventOf(p), "folio 2");
            },
            {} },
        { "its own name alone", [](FTPerson* p) { deathEventOf(p)->setName("Killed in action"); }, {} },
        { "\"Y\"", [](FTPerson* p) { p->setValueForKeyPath("death.date", "Y"); }, {} },
        { "a date", [](FTPerson* p) { deathEventOf(p)->setDate("1890"); }, QStringLiteral("1890") },
    };
}

}
