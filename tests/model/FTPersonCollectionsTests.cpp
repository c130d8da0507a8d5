/*
 * Checks the lists a person derives from the records around it: children, siblings, couples,
 * ancestors, citations and pictures, and the change history put together from their time stamps.
 * Several tests add records in an order other than the expected one, so that a pass proves sorting
 * and not mere insertion order. The type of a parent-child link decides which lists a relative
 * enters. The last test covers the sets used during an export, which are null until something is
 * added and null again once removed.
 */
#include "PeopleFixture.h"

#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include <QDateTime>


TEST_F(PeopleFixture, ChildrenComeInBirthOrderWithUndatedBirthsAfterTheParentsMarriage)
{
    FTPerson* father = person("John Smith", M());
    FTPerson* mother = person("Mary Smith", F());
    FTSpouseRel* marriage = couple(father, mother);
    date(marriage, "marriage", 1, 6, 1880);
    FTPerson* early = person("Ann Smith", F()); // born before the marriage
    FTPerson* undated = person("Bob Smith", M()); // no date: after the marriage
    FTPerson* late = person("Carl Smith", M());
    FTPerson* twinB = person("Zed Smith", M());
    FTPerson* twinA = person("Abe Smith", M());
    // Linked out of birth order on purpose, and to both parents, so that a child reached twice
    // would show up twice among the siblings.
    for (FTPerson* c : { late, undated, twinB, early, twinA }) {
        link(father, c);
        link(mother, c);
    }
    date(early, "birth", 1, 1, 1879);
    // Gives Bob a birth with a place but no date, the case in which the marriage date has to stand
    // in.
    undated->setValueForKeyPath("birth.place", "York");
    date(late, "birth", 1, 1, 1885);
    date(twinA, "birth", 2, 2, 1883);
    date(twinB, "birth", 2, 2, 1883);
    // Ann's 1879 comes first, Bob takes his place from the marriage of June 1880, the twins of
    // February 1883 are ordered by name, and Carl's 1885 ends the list.
    EXPECT_EQ(namesOf(father->naturalChildren()),
        (QStringList { "Ann Smith", "Bob Smith", "Abe Smith", "Zed Smith", "Carl Smith" }));
    EXPECT_EQ(namesOf(early->siblings()), (QStringList { "Bob Smith", "Abe Smith", "Zed Smith", "Carl Smith" }));
    // Fathers first.
    QStringList parentNames;
    for (const FTPcRel* l : late->parentRels())
        parentNames << l->parent()->name();
    EXPECT_EQ(parentNames, (QStringList { "John Smith", "Mary Smith" }));
    EXPECT_EQ(late->naturalFather(), father);
    EXPECT_EQ(late->naturalMother(), mother);
    EXPECT_EQ(late->naturalFathersNameWithBirthAndDeathYears(), "John Smith");
    // John has no mother on record, and the result is then a null string.
    EXPECT_TRUE(father->naturalMothersNameWithBirthAndDeathYears().isNull());
}

TEST_F(PeopleFixture, RelativesListsFollowTheTypeMasks)
{
    FTPerson* grandpa = person("Old Smith", M());
    FTPerson* dad = person("John Smith", M());
    FTPerson* kid = person("Tom Smith", M());
    FTPerson* adopted = person("Ann Smith", F());
    FTPerson* unknown = person("Sam Smith", M());
    FTPerson* great = person("Baby Smith", F());
    link(grandpa, dad);
    link(dad, kid);
    link(dad, adopted, FTPcRel::kAdopted);
    link(dad, unknown, FTPcRel::kUnknown);
    link(kid, great);
    EXPECT_EQ(namesOf(dad->naturalChildren()), (QStringList { "Tom Smith" }));
    // With this mask the adopted Ann joins the natural Tom, while Sam, linked as kUnknown, stays
    // out. None of them has a birth date, and Ann is listed before Tom although linked later.
    EXPECT_EQ(namesOf(dad->childrenOfType(9)), (QStringList { "Ann Smith", "Tom Smith" }));
    EXPECT_EQ(namesOf(grandpa->grandChildren()), (QStringList { "Ann Smith", "Tom Smith" }));
    EXPECT_EQ(namesOf(grandpa->greatGrandChildren()), (QStringList { "Baby Smith" }));
    EXPECT_EQ(namesOf(kid->naturalGrandParents()), (QStringList { "Old Smith" }));
    // Siblings come through links of every type.
    EXPECT_EQ(namesOf(unknown->siblings()), (QStringList { "Ann Smith", "Tom Smith" }));
}

TEST_F(PeopleFixture, CouplesAreOrderedByMarriageOrFirstChildAndThenNumber)
{
    FTPerson* p = person("John Smith", M());
    FTPerson* a = person("Ann", F());
    FTPerson* b = person("Beth", F());
    FTPerson* c = person("Cath", F());
    FTSpouseRel* withA = couple(p, a);
    FTSpouseRel* withB = couple(p, b);
    FTSpouseRel* withC = couple(p, c);
    // Ann's is the only couple with a marriage event, so it alone appears in marriageEvents()
    // below.
    date(withA, "marriage", 1, 1, 1920);
    // No marriage date: the first common child's birth counts.
    FTPerson* child = person("Kid Smith");
    link(p, child);
    link(b, child);
    year(child, "birth", 1910);
    EXPECT_EQ(withB->firstChildsBirthDate(), Dates::getLongDate(0, 0, 0, 1910));
    // Cath's couple has neither a marriage nor a child and comes first, Beth's counts from the
    // child's birth in 1910, and Ann's from the marriage in 1920.
    EXPECT_EQ(namesOf(p->spouses()), (QStringList { "Cath", "Beth", "Ann" }));
    EXPECT_EQ(p->spousesString(), "Cath, Beth, Ann");
    EXPECT_EQ(p->spouseRelsArray(), (QList<FTSpouseRel*> { withC, withB, withA }));
    EXPECT_EQ(p->marriageEvents().size(), 1);

    EXPECT_TRUE(p->isMarriedTo(a));
    EXPECT_FALSE(p->isMarriedTo(b)) << "a couple without a marriage event";
    EXPECT_FALSE(p->isUnconnected());
    EXPECT_TRUE(person("Loner")->isUnconnected());
}

TEST_F(PeopleFixture, AncestorsSkipStepLinksAndEndOnLoops)
{
    FTPerson* p = person("Me");
    FTPerson* dad = person("Dad", M());
    FTPerson* stepMum = person("Step Mum", F());
    FTPerson* grandpa = person("Grandpa", M());
    link(dad, p);
    link(stepMum, p, FTPcRel::kStep);
    link(grandpa, dad, FTPcRel::kAdopted);
    // Closes the circle Dad, Grandpa, Me, Dad, so a walk up the parents that did not remember whom
    // it had met would not end.
    link(p, grandpa); // bad data: a loop
    QSet<int> ids;
    dad->addAncestorsToSet(ids);
    // From Dad the walk goes through the adopted link to Grandpa, then to Me, then back to Dad,
    // where it stops. Step Mum is missing because only a step link leads to her.
    EXPECT_EQ(ids, (QSet<int> { grandpa->numericId(), p->numericId(), dad->numericId() }));
    ids.clear();
    stepMum->addAncestorsToSet(ids);
    // The starting person is not added on their own account; Dad was in his set only because the
    // loop led back to him.
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(PeopleFixture, CitationsPicturesAndTheChangeHistory)
{
    FTPerson* p = person("John Smith", M());
    FTPerson* wife = person("Mary Smith", F());
    FTSpouseRel* c = couple(p, wife);
    FTSource* source = moc->insertObject<FTSource>();
    source->setNumericId(7);
    source->setTitle("Register");
    EXPECT_FALSE(p->hasSourceRels());
    FTSourceRel* onMarriage = moc->insertObject<FTSourceRel>();
    onMarriage->setSource(source);
    // This citation hangs on the marriage event and the other on the person; allSourceRels()
    // gathers both, hence 2.
    date(c, "marriage", 3, 4, 1900)->addSourceRelsObject(onMarriage);
    FTSourceRel* own = moc->insertObject<FTSourceRel>();
    own->setSource(source);
    own->setPerson(p);
    EXPECT_TRUE(p->hasSourceRels());
    EXPECT_EQ(p->allSourceRels().size(), 2);

    FTPicture* second = moc->insertObject<FTPicture>();
    second->setSeqNo(2);
    FTPicture* first = moc->insertObject<FTPicture>();
    first->setSeqNo(1);
    p->addPicturesObject(second);
    p->addPicturesObject(first);
    // Pictures come by sequence number, though the second was added first.
    EXPECT_EQ(p->picturesArray(), (QList<FTPicture*> { first, second }));

    // The newest stamp wins; the history lists each stamped record, newest first.
    const QDateTime base(QDate(2024, 5, 1), QTime(10, 0));
    p->setPrimitiveValue(Key("lastChange"), base);
    own->setPrimitiveValue(Key("lastChange"), base.addSecs(60));
    c->marriage()->setPrimitiveValue(Key("lastChange"), base.addSecs(-60));
    // Clears these stamps so that the records drop out of the history. The list type is spelled
    // out because the pointers have different types and none could be deduced.
    for (ManagedObject* o : std::initializer_list<ManagedObject*> { c, second, first, onMarriage })
        o->setPrimitiveValue(Key("lastChange"), QVariant());
    second->setPrimitiveValue(Key("lastChange"), base.addSecs(-120));
    second->setName("Wedding");
    // Written again after the name is set, so the stamp holds whatever the setter does to it; the
    // marriage is treated the same way.
    second->setPrimitiveValue(Key("lastChange"), base.addSecs(-120));
    c->marriage()->setName("Wedding day");
    c->marriage()->setPrimitiveValue(Key("lastChange"), base.addSecs(-60));
    EXPECT_EQ(p->latestChangeDate(), base.addSecs(60));
    // The offsets of +60, 0, -60 and -120 seconds from 10:00 give 10:01, 10:00, 09:59 and 09:58.
    EXPECT_EQ(p->latestChanges(),
        "01 May 2024 at 10:01 - Reference to Source No 7. Register\n"
        "01 May 2024 at 10:00 - Personal data\n"
        "01 May 2024 at 09:59 - Marriage (03 Apr 1900): Wedding day\n"
        "01 May 2024 at 09:58 - Picture: Wedding\n\n\n");
}

TEST_F(PeopleFixture, ExportIndexesLiveOnlyWhileAFileIsWritten)
{
    FTPerson* p = person("John Smith");
    EXPECT_EQ(p->picturesSet(), nullptr);
    // Adding null creates the set but puts nothing in it, so "empty" and "not there" are different
    // states.
    p->addPictureToPicturesSet(nullptr);
    ASSERT_NE(p->picturesSet(), nullptr);
    EXPECT_TRUE(p->picturesSet()->isEmpty());
    FTPicture* b = moc->insertObject<FTPicture>();
    b->setSeqNo(5);
    FTPicture* a = moc->insertObject<FTPicture>();
    a->setSeqNo(1);
    p->addPictureToPicturesSet(b);
    p->addPictureToPicturesSet(a);
    // The same picture added twice is kept once, and the array is sorted by sequence number, 1
    // before 5.
    p->addPictureToPicturesSet(a);
    EXPECT_EQ(p->picturesArrayFromPicturesSet(), (QList<FTPicture*> { a, b }));
    FTSpouseRel* c = couple(p, nullptr);
    p->addSpouseOfFamily(c);
    EXPECT_TRUE(p->spouseOfFamilies()->contains(c));
    // Each index is created by its own first addition; filling the spouse families does not create
    // this one.
    EXPECT_EQ(p->childOfFamilies(), nullptr);
    p->removeGedcomExportIndexes();
    EXPECT_EQ(p->picturesSet(), nullptr);
    EXPECT_EQ(p->spouseOfFamilies(), nullptr);
}
