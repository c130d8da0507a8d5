#pragma once

// The family over which the outputs that may leave out living people's births are searched for them: three
// generations, the younger two living, born (and, with `christenings`, christened or baptised) on known days at
// known places, so that a date, a year, a place or an age that gives a birth away can be found in any text.
//
//   Jeff Blyth (27 Apr 1918 Sherman - 3 Mar 1950) + Vera Kell (6 Jun 1923 Bodcaw - 6 Jan 1994), married 1943
//     Will Blyth (19 Aug 1946 Hope, christened 8 Sep 1946 Texarkana, living)
//     + Hilda Rood (26 Oct 1947 Chicago, baptised 2 Nov 1947 Evanston, living), married 11 Oct 1975 Fayetteville
//       Chessa Blyth (27 Feb 1980 Little Rock, christened 4 Aug 1982 Buckingham Palace, living)
//
//   const LivingBirthsFamily family(moc, { .christenings = false });
//   ... family.will, family.hilda, family.chessa are the living ...
//
// The people are made in the order above, so that their records' keys are the same in every test that makes them.

#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

#include <QString>

struct LivingBirthsFamily {
    struct Options {
        bool christenings = true;
        // The names of the father and of the living couple, for a test that puts names of its own in their place.
        QString jeff = QStringLiteral("Jeff Blyth");
        QString will = QStringLiteral("Will Blyth");
        QString hilda = QStringLiteral("Hilda Rood");
    };

    LivingBirthsFamily(FTMoc* moc, const Options& o)
    {
        const QString male = LocalizedString("MaleShort"), female = LocalizedString("FemaleShort");
        jeff = FTPerson::initInMoc(moc, o.jeff, male);
        dated(jeff, "birth", 27, 4, 1918)->setPlace("Sherman, Grayson, Texas, USA");
        dated(jeff, "death", 3, 3, 1950);
        vera = FTPerson::initInMoc(moc, "Vera Kell", female);
        dated(vera, "birth", 6, 6, 1923)->setPlace("Bodcaw, Nevada, Arkansas, USA");
        dated(vera, "death", 6, 1, 1994);
        dated(couple(moc, jeff, vera), "marriage", 0, 0, 1943);
        will = FTPerson::initInMoc(moc, o.will, male);
        dated(will, "birth", 19, 8, 1946)->setPlace("Hope, Hempstead, Arkansas, USA");
        if (o.christenings)
            datedEvent(moc, will, "CHR", "Christening", 8, 9, 1946, "Texarkana, Miller, Arkansas, USA");
        link(moc, jeff, will);
        link(moc, vera, will);
        hilda = FTPerson::initInMoc(moc, o.hilda, female);
        dated(hilda, "birth", 26, 10, 1947)->setPlace("Chicago, Cook, Illinois, USA");
        if (o.christenings)
            datedEvent(moc, hilda, "BAPM", "Baptism", 2, 11, 1947, "Evanston, Cook, Illinois, USA");
        wedding = couple(moc, will, hilda);
        dated(wedding, "marriage", 11, 10, 1975)->setPlace("Fayetteville, Washington, Arkansas, USA");
        chessa = FTPerson::initInMoc(moc, "Chessa Blyth", female);
        dated(chessa, "birth", 27, 2, 1980)->setPlace("Little Rock, Pulaski, Arkansas, USA");
        if (o.christenings)
            datedEvent(moc, chessa, "CHR", "Christening", 4, 8, 1982, "Buckingham Palace, London, England");
        link(moc, will, chessa);
        link(moc, hilda, chessa);
    }

    FTPerson* jeff = nullptr;
    FTPerson* vera = nullptr;
    FTPerson* will = nullptr;
    FTPerson* hilda = nullptr;
    FTPerson* chessa = nullptr;
    FTSpouseRel* wedding = nullptr; // Will and Hilda's

private:
    // A dated and placed event of another kind (a christening, a baptism).
    static FTEvent* datedEvent(
        FTMoc* moc, FTPerson* p, const char* tag, const char* name, int d, int m, int y, const QString& place)
    {
        FTEvent* e = FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, p, tag);
        e->setName(name);
        e->setYear(y);
        e->setMonth(m);
        e->setDay(d);
        e->setDate(Dates::dateStringFor(0, d, m, y));
        e->setPlace(place);
        return e;
    }
    // The event reached by key path from a record ("birth", "death", "marriage"), made when missing, dated.
    static FTEvent* dated(ManagedObject* owner, const QString& which, int day, int month, int year)
    {
        owner->setValueForKeyPath(which + ".year", year);
        auto* e = static_cast<FTEvent*>(ManagedObject::fromVariant(owner->valueForKey(which)));
        e->setQual(0);
        e->setMonth(month);
        e->setDay(day);
        e->setDate(Dates::dateStringFor(0, day, month, year));
        return e;
    }
    static FTSpouseRel* couple(FTMoc* moc, FTPerson* a, FTPerson* b)
    {
        FTSpouseRel* c = FTSpouseRel::initInMoc(moc);
        c->addPartnersObject(a);
        c->addPartnersObject(b);
        return c;
    }
    static void link(FTMoc* moc, FTPerson* parent, FTPerson* child)
    {
        FTPcRel* l = FTPcRel::initInMoc(moc);
        l->setParent(parent);
        l->setChild(child);
        l->setPcRelType(FTPcRel::kNatural);
    }
};
