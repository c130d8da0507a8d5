// The one-time repairs of old data run by the first save, and the clean-ups offered by the integrity checks:
// tidied texts and names, doubled and broken citations, event-type groups, ghosts, isolated people, old date texts
// and record numbers.

#include "PeopleFixture.h"

#include "model/FTEventType.h"
#include "model/FTModelDefaults.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "WalkLimits.h"

#include <QFile>

namespace {
// Adds to the people fixture the means to plant damaged records. A test writes the bad values with
// raw, makes citations with cite, runs one repair on the context and then checks both the records
// and the count that the repair returns.
class Repairs : public PeopleFixture {
protected:
    // Writes a value as an older version left it: no cleaning setter, no stamp.
    static void raw(ManagedObject* record, const char* key, const QVariant& value)
    {
        record->setPrimitiveValue(Key(QString::fromLatin1(key)), value);
    }
    // The event, the person and even the source may be null, which is how the broken citations are
    // made. A null reference, passed as {}, leaves the field unset, while an empty but non-null
    // string would be written.
    FTSourceRel* cite(FTSource* source, FTEvent* event, FTPerson* who, const QString& reference)
    {
        FTSourceRel* c = FTSourceRel::initInMoc(moc.get());
        c->setSource(source);
        c->setEvent(event);
        c->setPerson(who);
        if (!reference.isNull())
            raw(c, "reference", reference);
        return c;
    }
};
}

TEST_F(Repairs, TextsAreTidiedAndNamesLoseTheirLineBreaks)
{
    struct Case {
        const char* stored;
        const char* tidied;
    };
    const Case notes[] = {
        { "Line one\n second line\n", "Line one\nsecond line" },
        { "  padded  ", "padded" },
        { "\n  two blanks", "two blanks" }, // the blank after the break goes, then the ends are trimmed
        { "a\n  b", "a\n b" }, // one blank after a break goes, once
        { "clean", "clean" },
    };
    // Each round adds a new person, event and source and runs all three repairs over the whole
    // context. Records of earlier rounds stay in it.
    for (const Case& c : notes) {
        FTPerson* p = person("Ann");
        raw(p, "notes", QString::fromUtf8(c.stored));
        raw(p, "comments", QString::fromUtf8(c.stored));
        FTEvent* e = year(p, "birth", 1900);
        raw(e, "notes", QString::fromUtf8(c.stored));
        FTSource* s = FTSource::initInMoc(moc.get());
        raw(s, "author", QString::fromUtf8(c.stored));
        moc->fixPersonFields();
        moc->fixEventNotes();
        moc->fixSourceFields();
        // Sources are tidied in every case, unlike people and events. For "  padded  " the author
        // becomes "padded", while the notes and comments of the person keep their blanks, because
        // no line break is followed by a blank there.
        EXPECT_EQ(s->stringValue(Key("author")), QString::fromUtf8(c.tidied)) << c.stored;
        // People and events are looked at only when a break followed by a blank is in the text.
        const QString expected = QString::fromUtf8(QByteArray(c.stored).contains("\n ") ? c.tidied : c.stored);
        EXPECT_EQ(p->notes(), expected) << c.stored;
        EXPECT_EQ(p->comments(), expected) << c.stored;
        EXPECT_EQ(e->notes(), expected) << c.stored;
    }

    const Case names[] = {
        { "John\nSmith", "John Smith" },
        { "Ann \r\n Lee", "Ann Lee" },
    };
    for (const Case& c : names) {
        FTPerson* p = person("x");
        raw(p, "name", QString::fromUtf8(c.stored));
        // The count is 1 in the second round too: the name mended in the first round is clean by
        // then and is not counted again.
        EXPECT_EQ(moc->fixPersonNames(), 1);
        EXPECT_EQ(p->name(), QString::fromUtf8(c.tidied));
        // section(' ', -1) takes the last word, so the expected family names are "Smith" and
        // "Lee".
        EXPECT_EQ(p->familyName(), QString::fromUtf8(c.tidied).section(' ', -1)) << "the name's parts follow";
    }
}

TEST_F(Repairs, TheFirstSaveOfAnOldDatabaseRunsTheRepairsThroughItsFlags)
{
    // The path is kept because the context is destroyed before the file is opened again and its
    // metadata is read.
    const QString path = moc->databaseURL();
    FTPerson* p = person("x");
    raw(p, "name", QStringLiteral("Jane\nDoe"));
    // With the family name emptied, the "Doe" expected at the end can come only from the repair
    // splitting the mended name again.
    raw(p, "familyName", QString());
    FTPicture* picture = moc->insertObject<FTPicture>();
    raw(picture, "filename", QStringLiteral("/Users/al/kinloomforvovovdata/Pictures/a.jpg"));
    raw(picture, "originalFilename", QStringLiteral("/old/KinloomForVovovData/b.jpg"));
    FTSourceRel* sourceless = FTSourceRel::initInMoc(moc.get());
    sourceless->setPerson(p);
    // The metadata given here holds neither of the two repair flags that are checked at the end of
    // the test.
    moc->setMetadata({ { "MomKey", "DOvurV6" } });
    ASSERT_TRUE(moc->save());
    moc.reset();

    moc = reopen(path);
    moc->undoManager()->closeOpenGroups();
    // A new person gives the reopened context something to save, and the repairs are expected to
    // run with that save.
    person("Trigger");
    ASSERT_TRUE(moc->saveMoc());
    // The pointers from before the reset are gone with their context, so the person is fetched
    // again. Number 1 belongs to the first person made in the new database.
    p = moc->fetchFirst<FTPerson>([](const FTPerson* q) { return q->numericId() == 1; });
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name(), "Jane Doe");
    EXPECT_EQ(p->familyName(), "Doe");
    picture = moc->fetchFirst<FTPicture>();
    EXPECT_EQ(picture->stringValue(Key("filename")), "/Users/al/KinloomData/Pictures/a.jpg");
    EXPECT_EQ(picture->stringValue(Key("originalFilename")), "/old/KinloomData/b.jpg");
    EXPECT_EQ(moc->count<FTSourceRel>(), 0);
    // The flags are read from the stored file rather than from the open context, which shows that
    // they were written along with the repaired records.
    const QVariantMap stored = ObjectContext::metadataForStoreAt(path);
    EXPECT_EQ(stored.value("PersonNamesFixed"), true);
    EXPECT_EQ(stored.value("RedundantSourceRelsRemoved"), true);
}

TEST_F(Repairs, CitationsOfNoSourceGoAndCitedPersonalEventsNameTheirPerson)
{
    FTSource* source = FTSource::initInMoc(moc.get());
    FTPerson* p = person("Bea Cox", F());
    FTEvent* birth = year(p, "birth", 1900);
    FTPerson* q = person("Cal Cox", M());
    FTEvent* marriage = year(couple(p, q), "marriage", 1920);
    FTSourceRel* ofBirth = cite(source, birth, nullptr, {});
    FTSourceRel* ofMarriage = cite(source, marriage, nullptr, {});
    FTSourceRel* ofNothing = cite(nullptr, nullptr, p, {});
    // Having a person does not save a citation without a source. The two others start without a
    // person: a birth belongs to one person, who is filled in, while a marriage has two partners
    // and its citation stays without one.
    moc->removeRedundantSourceRels();
    EXPECT_TRUE(ofNothing->isDeleted());
    EXPECT_EQ(ofBirth->person(), p);
    EXPECT_EQ(ofMarriage->person(), nullptr);
}

TEST_F(Repairs, DoubledCitationsOfAMarriageWithAPersonAreMergedIntoOne)
{
    FTSource* source = FTSource::initInMoc(moc.get());
    FTPerson* p = person("Dee Fry", F());
    FTPerson* q = person("Ed Fry", M());
    FTEvent* marriage = year(couple(p, q), "marriage", 1920);
    // The first two citations agree in source, event and reference and differ only in the partner
    // they name, so they count as doubled. The third has another page and must keep its person.
    FTSourceRel* first = cite(source, marriage, p, "p. 4");
    FTSourceRel* second = cite(source, marriage, q, "p. 4");
    FTSourceRel* otherPage = cite(source, marriage, q, "p. 5");

    // Two couples' events sharing a number (as an unnumbered import leaves them) are not one event.
    FTEvent* wedding1 = year(couple(person("F1"), person("F2")), "marriage", 1930);
    FTEvent* wedding2 = year(couple(person("G1"), person("G2")), "marriage", 1931);
    // With both numbers at 0, a comparison of events by number would take the two weddings for one
    // and merge their citations. Both citations must survive with their persons.
    wedding1->setNumericId(0);
    wedding2->setNumericId(0);
    FTSourceRel* a = cite(source, wedding1, wedding1->spouseRel()->partners().first(), {});
    FTSourceRel* b = cite(source, wedding2, wedding2->spouseRel()->partners().first(), {});

    // Five citations exist and the result is 5, although only one of them is deleted, so the
    // number is not a count of removals.
    EXPECT_EQ(moc->validateSourceRels(), 5);
    EXPECT_TRUE(first->isDeleted());
    EXPECT_FALSE(second->isDeleted());
    EXPECT_EQ(second->event(), marriage);
    // The surviving citation now stands for the marriage itself instead of one partner: its person
    // is cleared and its flag bits are 1.
    EXPECT_EQ(second->person(), nullptr);
    EXPECT_EQ(second->flagBits(), 1u);
    EXPECT_EQ(otherPage->person(), q);
    EXPECT_FALSE(a->isDeleted());
    EXPECT_FALSE(b->isDeleted());
    EXPECT_NE(a->person(), nullptr);
}

TEST_F(Repairs, OldEventTypeGroupsAndNamesAreRenewedFromTheVocabulary)
{
    FTEventType* baptism = moc->eventTypeForEventGedcomCode("BAPM");
    FTEventType* census = moc->eventTypeForEventGedcomCode("CENS");
    ASSERT_TRUE(baptism && census);
    raw(baptism, "group", QStringLiteral("OtherPersonalEvents"));
    raw(census, "name", QStringLiteral("Old Census"));
    FTEventType* unknown = FTEventType::initInMoc(moc.get());
    unknown->setGedcomCode("_ZZZ");
    unknown->setGroup("OtherPersonalEvents");
    // The two changes are the baptism's group, renewed with its blanks, and the group of the
    // unknown code, which is cleared to null since the vocabulary has no entry for it. The census
    // type had only its name altered and is not counted here.
    EXPECT_EQ(moc->fixEventTypeGroupNames(), 2);
    EXPECT_EQ(baptism->group(), "Other Personal Events");
    EXPECT_TRUE(unknown->group().isNull());
    EXPECT_EQ(moc->fixEventTypeNames(), 1);
    EXPECT_EQ(census->name(), "Census");
}

TEST_F(Repairs, GhostsAreNamelessPeopleRelatedToNobody)
{
    QList<FTPerson*> nameless;
    for (int i = 0; i < 10; ++i) {
        FTPerson* p = person("x");
        raw(p, "name", QString());
        nameless << p;
    }
    FTPerson* named = person("Flo Gray", F());
    // Seven of the ten are related to someone.
    link(named, nameless[0]);
    link(nameless[1], named);
    couple(nameless[2], named);
    // Being related to another nameless person is enough. Numbers 3 and 4 have only each other, as
    // do 5 and 6, and all four stay, which leaves 7, 8 and 9 as ghosts.
    link(nameless[3], nameless[4]);
    couple(nameless[5], nameless[6]);

    EXPECT_EQ(moc->removeGhosts(nullptr, true), 3);
    EXPECT_EQ(messages(),
        QStringList { "Removed 3 ghosts.\n\n(A ghost has no name, no parents, no children and no spouse.)" });
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(nameless[i]->isDeleted(), i >= 7) << i;
    EXPECT_FALSE(named->isDeleted());
    // The recorded messages are cleared first, so the last check shows that a run that finds no
    // ghosts says nothing.
    prompts.clear();
    EXPECT_EQ(moc->removeGhosts(nullptr, true), 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Repairs, IsolatedPeopleAreRemovedButNeverTheFocalPerson)
{
    // Gail has no relatives either and would be removed like Hugh if she were not the focal
    // person.
    FTPerson* focal = person("Gail Hunt", F());
    moc->setFocalPerson(focal);
    FTPerson* alone = person("Hugh Hunt", M());
    // An event of one's own is no relation, so the birth does not keep Hugh in the database. It
    // does supply the 1901 in the report.
    year(alone, "birth", 1901);
    FTPerson* dad = person("Ian Hunt", M());
    FTPerson* kid = person("Jo Hunt", F());
    link(dad, kid);

    QString report;
    EXPECT_EQ(moc->removeIsolatedPeople(&report, true), 1);
    EXPECT_FALSE(focal->isDeleted());
    EXPECT_TRUE(alone->isDeleted());
    EXPECT_FALSE(dad->isDeleted() || kid->isDeleted());
    // The question comes before the deletion and the result after it. Both have the singular
    // wording for one person.
    EXPECT_EQ(messages(), (QStringList { "1 person is related to no one: no parents, no children, no partner. Delete this person?",
                              "Removed 1 isolated person from the database" }));
    EXPECT_EQ(report, QStringLiteral("\nHugh Hunt (1901 - ) with ID = %1 was not related to anyone else and has been "
                                     "removed from the database")
                          .arg(alone->numericId()));
}

TEST_F(Repairs, DateTextsOfYearsBelowAThousandAreWrittenInFull)
{
    FTPerson* p = person("Kay Law", F());
    FTEvent* early = year(p, "birth", 45);
    raw(early, "date", QStringLiteral("5/3/45"));
    raw(early, "day", 5);
    raw(early, "month", 3);
    FTEvent* standard = year(p, "death", 999);
    const QString standardText = standard->date();
    // 1000 is the first year that the repair leaves alone, so its odd text "1000 AD" has to
    // survive.
    FTEvent* late = year(person("Lu"), "birth", 1000);
    raw(late, "date", QStringLiteral("1000 AD"));
    moc->undoManager()->closeOpenGroups();
    // Open undo groups are closed before counting. Otherwise the changes made while preparing the
    // test could be mistaken for undo steps of the repair.
    const int undoable = moc->undoManager()->undoCount();
    const QDateTime stamp = early->lastChange();

    EXPECT_EQ(moc->cleanDateFormats(), 1);
    // The new text follows the stored day 5, month 3 and year 45, with the year filled up to four
    // digits. The death in 999 already had its standard text, so only one event is counted.
    EXPECT_EQ(early->date(), "05 Mar 0045");
    EXPECT_EQ(standard->date(), standardText);
    EXPECT_EQ(late->date(), "1000 AD");
    moc->undoManager()->closeOpenGroups();
    EXPECT_EQ(moc->undoManager()->undoCount(), undoable) << "no undo";
    EXPECT_EQ(early->lastChange(), stamp) << "no stamp";
    EXPECT_TRUE(early->hasChanges()) << "saved with the next save";
}

TEST_F(Repairs, MissingAndSharedNumbersAreRenumberedAboveTheCounter)
{
    QList<FTPerson*> people;
    for (int n : { 0, 0, 5, 5, 9 }) {
        FTPerson* p = person("p");
        raw(p, "numericId", n);
        people << p;
    }
    // The counter is set below the highest number in use, 9. New numbers must start above both,
    // because counting on from 7 would give 9 to a second person.
    moc->modelDefaults()->setMaxPersonId(7);
    EXPECT_EQ(moc->validateNumericIds(true), 3);
    QList<int> numbers;
    for (const FTPerson* p : people)
        numbers << p->numericId();
    // Numbering goes on from 9: the two zeros become 10 and 11, the first holder of 5 keeps it,
    // the second gets 12, and 9 stays.
    EXPECT_EQ(numbers, (QList<int> { 10, 11, 5, 12, 9 }));
    EXPECT_EQ(moc->modelDefaults()->maxPersonId(), 12);
    EXPECT_FALSE(moc->hasChanges()) << "saved";

    // The next person takes the next number; nothing more to do.
    EXPECT_EQ(person("q")->numericId(), 13);
    EXPECT_EQ(moc->validateNumericIds(false), 0);
}

TEST_F(Repairs, EveryNumberedEntityIsRenumbered)
{
    FTSource* s1 = FTSource::initInMoc(moc.get());
    FTSource* s2 = FTSource::initInMoc(moc.get());
    raw(s2, "numericId", s1->numericId());
    FTSpouseRel* c1 = couple(person("a"), person("b"));
    raw(c1, "numericId", 0);
    FTEvent* e = year(person("c"), "birth", 1900);
    raw(e, "numericId", 0);
    moc->modelDefaults()->setMaxSourceId(40);
    // The entity's name and the path of its counter are passed together. The second source shares
    // the number of the first and gets 41, one above the counter.
    EXPECT_EQ(moc->validateNumericIdsFor("Source", "modelDefaults.maxSourceId"), 1);
    EXPECT_EQ(s2->numericId(), 41);
    // The sources are already in order, so the two changes left are the couple and the event whose
    // numbers were set to 0.
    EXPECT_EQ(moc->validateNumericIds(false), 2);
    EXPECT_GT(c1->numericId(), 0);
    EXPECT_GT(e->numericId(), 0);
}

// A database too large to read whole is renumbered and its date texts rewritten from the stored rows, reading only the
// records that change: the same records change, in the same order, as in one read whole.
TEST_F(Repairs, ALargeDatabaseIsRenumberedAndRedatedAsOneReadWhole)
{
    const DefaultWalkLimitsAfter restore;
    for (int n : { 9, 0, 5, 0, 5 })
        raw(person(QStringLiteral("p%1").arg(n)), "numericId", n);
    FTEvent* early = year(person("Kay"), "birth", 45);
    raw(early, "date", QStringLiteral("5/3/45"));
    raw(early, "day", 5);
    raw(early, "month", 3);
    raw(year(person("Lu"), "death", 999), "date", QStringLiteral("999 AD"));
    year(person("Mo"), "birth", 998);
    raw(year(person("Ned"), "birth", 1000), "date", QStringLiteral("1000 AD"));
    moc->modelDefaults()->setMaxPersonId(7);
    ASSERT_TRUE(moc->saveMoc());
    moc.reset();

    QString results[2];
    // The flag also serves as the index: results[0] is from the database read whole and results[1]
    // from the one treated as too large.
    for (const bool large : { false, true }) {
        const QString path = pathFor(large ? "Large.RezUdu" : "Whole.RezUdu");
        // Each round works on its own copy of the saved file, so the second does not find the
        // repairs of the first already done.
        ASSERT_TRUE(QFile::copy(pathFor("Family.RezUdu"), path));
        // Limits of 0 make even this handful of people count as too large. The limits go back to
        // -1 before the results are read, so both rounds are read in the same way.
        ReleasingWalk::setLimits(large ? 0 : -1, large ? 0 : -1);
        auto db = reopen(path);
        ASSERT_TRUE(db);
        QString& out = results[large];
        out = QStringLiteral("%1 renumbered, %2 redated\n")
                  .arg(db->validateNumericIds(true))
                  .arg(db->cleanDateFormats());
        ASSERT_TRUE(db->saveMoc());
        db.reset();
        ReleasingWalk::setLimits(-1, -1);
        // Reopening the copy makes the comparison rest on what was stored, not on objects still in
        // memory.
        db = reopen(path);
        // Each row has the name, the number and the date of the birth or, without one, of the
        // death. People with neither leave a blank at the end of their row, as in "p9 9 ".
        for (const FTPerson* p : db->fetch<FTPerson>())
            out += QStringLiteral("%1 %2 %3\n")
                       .arg(p->name())
                       .arg(p->numericId())
                       .arg(p->birth() ? p->birth()->date() : p->death() ? p->death()->date() : QString());
        out += QStringLiteral("max %1\n").arg(db->modelDefaults()->maxPersonId());
    }
    EXPECT_EQ(results[1], results[0]);
    // Ned's number, given when he was made, was taken by the first person already.
    EXPECT_EQ(results[0].toStdString(), "4 renumbered, 2 redated\n"
                                        "p9 9 \np0 10 \np5 5 \np0 11 \np5 12 \n"
                                        "Kay 6 05 Mar 0045\nLu 7 0999\nMo 8 0998\nNed 13 1000 AD\nmax 13\n");
}
