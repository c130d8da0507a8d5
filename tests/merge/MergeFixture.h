/*
 * Gives each test a fresh pair of databases and a set of static helpers to fill them. SetUp
 * prepares the base fixture, the data folder and the name setting before it creates the two files,
 * and TearDown lets go of both. A helper works in the database passed to it or in that of the
 * person passed to it, so a new record lands beside its owner. No helper saves, so a test that
 * reopens a file must call saveMoc first.
 */
#pragma once

// Two small family databases side by side, as the comparison sees them: `other` (side 1, the database compared
// from) and `open` (side 2, the open database), with helpers that make people, events and relatives in either.

#include "../model/ModelFixture.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/FTStory.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "TestSupport.h"

#include <QDir>

class MergeFixture : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        TestSupport::useDataFolder(pathFor("data"));
        // Names as typed, so that the expected texts read as the names were made.
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        other = newDatabase("Other.RezUdu");
        open = newDatabase("Family.RezUdu");
    }
    void TearDown() override
    {
        // Released here because the members would otherwise live until the fixture object is
        // destroyed, after the base TearDown. A test may already have moved one out, and resetting
        // an empty pointer does nothing.
        other.reset();
        open.reset();
        ModelFixture::TearDown();
    }

    // A person with an optional birth (date and place) and id (0: the one it was given).
    static FTPerson* person(FTMoc* moc, const QString& name, const QString& gender = "M", const QString& born = {},
        const QString& place = {}, int id = 0)
    {
        FTPerson* p = FTPerson::initInMoc(moc, name, gender);
        // With neither date nor place no birth event is made at all, so birth-less people can be
        // tested; a place alone gives a birth with no date set.
        if (!born.isEmpty() || !place.isEmpty()) {
            FTEvent* birth = FTEvent::initInMoc(moc, FTEvent::BirthEvent, p, {});
            if (!born.isEmpty())
                birth->setDate(born);
            if (!place.isEmpty())
                birth->setPlace(place);
        }
        if (id != 0)
            p->setNumericId(id);
        return p;
    }
    static FTEvent* event(FTPerson* p, const QString& subtype, const QString& date, const QString& place = {})
    {
        FTEvent* e = FTEvent::initInMoc(p->moc(), FTEvent::OtherPersonalEvent, p, subtype);
        if (!date.isEmpty())
            e->setDate(date);
        if (!place.isEmpty())
            e->setPlace(place);
        return e;
    }
    static FTSpouseRel* marry(FTPerson* a, FTPerson* b, const QString& date = {}, const QString& place = {})
    {
        FTSpouseRel* couple = a->addSpouseRel(b);
        // The marriage event belongs to the couple, not to either partner, and is made only when
        // there is a date or place to put in it.
        if (!date.isEmpty() || !place.isEmpty()) {
            FTEvent* m = FTEvent::initInMoc(a->moc(), FTEvent::MarriageEvent, couple, {});
            if (!date.isEmpty())
                m->setDate(date);
            if (!place.isEmpty())
                m->setPlace(place);
        }
        return couple;
    }
    static void parentOf(FTPerson* parent, FTPerson* child) { parent->attachChild(child, 1, false, nullptr); }
    static FTPicture* picture(FTPerson* p, const QString& filename)
    {
        FTPicture* picture = FTPicture::initInMoc(p->moc(), QString(), p);
        picture->setString("filename", filename);
        return picture;
    }
    static FTSourceRel* cite(FTPerson* p, const QString& title, const QString& page)
    {
        // Looked up by exact title in the person's own database, so two citations of "Chronicle"
        // there share one source and differ only in their page.
        FTSource* source = p->moc()->fetchFirst<FTSource>([&](const FTSource* s) { return s->title() == title; });
        if (!source) {
            source = FTSource::initInMoc(p->moc());
            source->setTitle(title);
        }
        FTSourceRel* c = FTSourceRel::initInMoc(p->moc(), source, p, QString());
        c->setReference(page);
        return c;
    }
    static void story(FTPerson* p, const QString& html)
    {
        FTStory* s = FTStory::initInMoc(p->moc());
        s->setPerson(p);
        s->setAttributedString(html);
    }

    std::unique_ptr<FTMoc> other;
    std::unique_ptr<FTMoc> open;
};
