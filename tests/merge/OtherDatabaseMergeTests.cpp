// Taking a person's data from another database: each field group's replace and append rules, the name stored as
// the other database has it, events merged into a chosen event or made anew, undo of everything merged in the
// session, and the other database's file left as it was.

#include "MergeFixture.h"

#include "DatabaseContents.h"

#include "model/BidiText.h"

#include "merge/MergeLists.h"
#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonFieldsMerge.h"

#include "model/FTMocUndoManager.h"

#include <QFileInfo>

#include <functional>

#include <gmock/gmock.h>

namespace {
// A text field's value on one side: absent (never set), empty, or a text.
const char* const kAbsent = nullptr;

void setText(FTPerson* p, const QString& key, const char* value)
{
    if (value)
        p->setValueForKey(key, QString::fromUtf8(value));
}

QString keyOf(int tag)
{
    switch (tag) {
    case MergeTag::Title: return "title";
    case MergeTag::CauseOfDeath: return "causeOfDeath";
    case MergeTag::NotesReplaced:
    case MergeTag::NotesAppended: return "notes";
    default: return "comments";
    }
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

// The other database is written, then opened only for reading, as the merge windows open it.
class OtherDatabaseMergeTest : public MergeFixture {
protected:
    void SetUp() override
    {
        MergeFixture::SetUp();
        otherPath = other->databaseURL();
    }
    // Saves and reopens the other database for reading; `their` is found again by name.
    FTPerson* reopenOther(const QString& name)
    {
        EXPECT_TRUE(other->saveMoc());
        other.reset();
        otherBytes = bytesOf(otherPath);
        otherModified = QFileInfo(otherPath).lastModified();
        other = FTMoc::initForReadingStoreURL(otherPath);
        EXPECT_TRUE(other);
        return other->fetchFirst<FTPerson>([&](const FTPerson* p) { return p->name() == name; });
    }
    void expectOtherFileUnchanged()
    {
        other.reset();
        EXPECT_EQ(bytesOf(otherPath), otherBytes);
        EXPECT_EQ(QFileInfo(otherPath).lastModified(), otherModified);
    }
    QString lastText() const { return prompts.records.isEmpty() ? QString() : prompts.records.last().text; }

    QString otherPath;
    QByteArray otherBytes;
    QDateTime otherModified;
};

// Every text field group on a pair whose values are present ("A" / "B"), empty or absent on each side.
TEST_F(OtherDatabaseMergeTest, EachTextFieldIsReplacedOrAppendedByItsRule)
{
    struct Case {
        int tag;
        const char* from;
        const char* into;
        const char* expected; // kAbsent: absent afterwards
    };
    const Case cases[] = {
        // Replacing takes what the other person has once the question before replacing is answered Replace; a
        // text it leaves empty or absent never empties one here; nothing on either side is no change.
        { MergeTag::Title, "B", "A", "B" },
        { MergeTag::Title, "", "A", "A" },
        { MergeTag::Title, kAbsent, "A", "A" },
        { MergeTag::CauseOfDeath, "B", kAbsent, "B" },
        { MergeTag::CauseOfDeath, kAbsent, "A", "A" },
        { MergeTag::NotesReplaced, "B", "", "B" },
        { MergeTag::NotesReplaced, kAbsent, "A", "A" },
        { MergeTag::CommentsReplaced, "", kAbsent, kAbsent },
        { MergeTag::CommentsReplaced, "B", "A", "B" },
        // Appending adds a line end only after a text that is there, even an empty one.
        { MergeTag::NotesAppended, "B", "A", "A\nB" },
        { MergeTag::NotesAppended, "B", "", "\nB" },
        { MergeTag::NotesAppended, "B", kAbsent, "B" },
        { MergeTag::NotesAppended, "", "A", "A" },
        { MergeTag::NotesAppended, kAbsent, "A", "A" },
        { MergeTag::NotesAppended, kAbsent, kAbsent, kAbsent },
        { MergeTag::CommentsAppended, "line 1\nline 2", "A", "A\nline 1\nline 2" },
        { MergeTag::CommentsAppended, "B", kAbsent, "B" },
        { MergeTag::CommentsAppended, "", "", "" },
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QString("Person %1").arg(++n);
        SCOPED_TRACE(QString("tag %1, from %2, into %3")
                         .arg(c.tag)
                         .arg(c.from ? QString("'%1'").arg(c.from) : "absent", c.into ? QString("'%1'").arg(c.into) : "absent")
                         .toStdString());
        FTPerson* theirs = person(other.get(), name);
        FTPerson* ours = person(open.get(), name);
        setText(theirs, keyOf(c.tag), c.from);
        setText(ours, keyOf(c.tag), c.into);
        OtherDatabaseMerge merge(theirs, ours);
        merge.mergeField(c.tag, nullptr, nullptr);
        const QVariant after = ours->valueForKey(keyOf(c.tag));
        if (c.expected) {
            EXPECT_EQ(after.toString(), QString::fromUtf8(c.expected));
            EXPECT_TRUE(after.isValid()) << "an empty text stays a text";
        } else {
            EXPECT_TRUE(after.toString().isNull()) << after.toString().toStdString();
        }
        EXPECT_EQ(theirs->valueForKey(keyOf(c.tag)).toString(), c.from ? QString::fromUtf8(c.from) : QString());
    }
}

// The rule of Merge Two People: only what the other person has is taken, a field it leaves empty is never
// emptied, and a Replace that would give a filled field another value asks first, naming the person, the field and
// both values; Cancel, Return's answer, and Escape keep it.
TEST_F(OtherDatabaseMergeTest, GivesOnlyWhatTheOtherPersonHasAndAsksBeforeReplacing)
{
    FTPerson* theirs = person(other.get(), "Ann Moss", "F", "3 May 1850", "Wells, Somerset");
    FTEvent::initInMoc(other.get(), FTEvent::DeathEvent, theirs, {})->setDate("Mar 1911");
    FTPerson* ours = person(open.get(), "Ann Moss", "F", "1850", "Wells");
    ours->birth()->setNotes("baptised at St Cuthbert's");
    FTEvent* death = FTEvent::initInMoc(open.get(), FTEvent::DeathEvent, ours, {});
    death->setDate("1900");
    death->setPlace("Paris");
    ours->setTitle("Dr, Farmer");
    theirs = reopenOther("Ann Moss");
    ASSERT_TRUE(theirs);
    open->undoManager()->closeOpenGroups();
    const QString annTold = BidiText::shownName(ours->nameWithBirthAndDeathYears());
    auto asked = [&] {
        QList<QStringList> out;
        for (const auto& r : prompts.records) {
            EXPECT_EQ(r.buttons, QStringList({ L("MergeReplace"), L("Cancel") }));
            EXPECT_EQ(r.defaultButton, 1) << "Return keeps the field";
            out << QStringList { r.text, r.info };
        }
        return out;
    };
    const QString birthFields = L("MergeFieldBirthDate").toLower() + " " + L("ConjunctiveAnd") + " "
        + L("MergeFieldBirthPlace").toLower();
    const QList<QStringList> birthQuestion { { L("MergeOtherReplaceAsk").arg(birthFields, annTold),
        L("MergeReplaceValue").arg(L("MergeFieldBirthDate"), "1850", "03 May 1850") + "\n"
            + L("MergeReplaceValue").arg(L("MergeFieldBirthPlace"), "Wells", "Wells, Somerset") } };
    const QList<QStringList> deathQuestion { { L("MergeOtherReplaceAsk").arg(L("MergeFieldDeathDate").toLower(), annTold),
        L("MergeReplaceValue").arg(L("MergeFieldDeathDate"), "1900", "Mar 1911") } };

    OtherDatabaseMerge merge(theirs, ours);
    for (const int answer : { 1, ScriptedPrompts::kEscape }) {
        prompts.clear();
        prompts.answer(answer);
        EXPECT_FALSE(merge.mergeField(MergeTag::Birth, nullptr, nullptr));
        EXPECT_EQ(asked(), birthQuestion);
        EXPECT_EQ(ours->birth()->place(), "Wells");
    }
    EXPECT_FALSE(merge.bEdited()) << "nothing was merged: Undo All has nothing to take back";
    EXPECT_FALSE(PersonFieldsMerge::gives(MergeTag::Title, theirs));
    EXPECT_TRUE(PersonFieldsMerge::gives(MergeTag::Death, theirs));

    // Nothing the other person has: no question and no change.
    prompts.clear();
    EXPECT_FALSE(merge.mergeField(MergeTag::CauseOfDeath, nullptr, nullptr));
    EXPECT_FALSE(merge.mergeField(MergeTag::Title, nullptr, nullptr));
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_EQ(ours->title(), "Dr, Farmer");

    prompts.clear();
    prompts.answer(0);
    EXPECT_TRUE(merge.mergeField(MergeTag::Death, nullptr, nullptr));
    EXPECT_EQ(asked(), deathQuestion);
    EXPECT_EQ(death->date(), "Mar 1911");
    EXPECT_EQ(death->place(), "Paris") << "the other person has no death place: ours stays";
    EXPECT_TRUE(merge.bEdited());
}

// Birth and death: the three values together; a side without the event gives absent values, and a person gets
// an event only when there is something to put in it.
TEST_F(OtherDatabaseMergeTest, BirthAndDeathTakeDatePlaceAndNotesTogether)
{
    FTPerson* theirs = person(other.get(), "Anne Gray", "F", "5 Jan 1900", "Leeds");
    theirs->birth()->setNotes("baptised the same week");
    FTPerson* ours = person(open.get(), "Anne Gray", "F");
    ours->setValueForKeyPath("death.date", "1970");
    ours->setValueForKeyPath("death.place", "York");

    OtherDatabaseMerge merge(theirs, ours);
    merge.mergeField(MergeTag::Birth, nullptr, nullptr);
    ASSERT_TRUE(ours->birth());
    EXPECT_EQ(ours->birth()->date(), theirs->birth()->date());
    EXPECT_EQ(ours->birth()->place(), "Leeds");
    EXPECT_EQ(ours->birth()->notes(), "baptised the same week");
    EXPECT_EQ(ours->birth()->year(), 1900);

    EXPECT_FALSE(merge.mergeField(MergeTag::Death, nullptr, nullptr)) << "the other person has no death to give";
    ASSERT_TRUE(ours->death());
    EXPECT_EQ(ours->death()->date(), "1970");
    EXPECT_EQ(ours->death()->place(), "York");

    FTPerson* bare = person(open.get(), "Bare");
    OtherDatabaseMerge none(person(other.get(), "Bare"), bare);
    none.mergeField(MergeTag::Death, nullptr, nullptr);
    EXPECT_EQ(bare->death(), nullptr);
}

// The name is stored as the other database has it although the user default would capitalise the family name;
// the default is on again afterwards.
TEST_F(OtherDatabaseMergeTest, TheNameIsStoredAsTheOtherDatabaseHasIt)
{
    FTPerson* theirs = person(other.get(), "Jean de la Fontaine");
    FTPerson* ours = person(open.get(), "J. Fontaine");
    UserDefaults::standard().setBool("uppercaseFamilyName", true);
    OtherDatabaseMerge merge(theirs, ours);
    merge.mergeField(MergeTag::Name, nullptr, nullptr);
    EXPECT_EQ(ours->name(), "Jean de la Fontaine");
    EXPECT_EQ(ours->familyName(), "de la Fontaine");
    EXPECT_TRUE(UserDefaults::standard().boolForKey("uppercaseFamilyName"));

    // Off before, off after.
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    merge.mergeField(MergeTag::Name, nullptr, nullptr);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("uppercaseFamilyName"));
}

// Relatives are never merged across databases; an unknown tag does nothing either.
TEST_F(OtherDatabaseMergeTest, RelativesAreRefused)
{
    FTPerson* theirs = person(other.get(), "Tom Hall");
    parentOf(person(other.get(), "Old Hall"), theirs);
    FTPerson* ours = person(open.get(), "Tom Hall");
    OtherDatabaseMerge merge(theirs, ours);
    QObject window;
    merge.mergeField(MergeTag::Relative, nullptr, &window);
    merge.mergeField(999, nullptr, &window);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Sheet);
    EXPECT_EQ(prompts.records[0].text, L("NoMergeRels"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_TRUE(ours->parents().isEmpty());
    EXPECT_EQ(open->count<FTPerson>(), 1);
}

// The colour of each field: blue where the two differ, black where they agree or both are absent.
TEST_F(OtherDatabaseMergeTest, OnlyFieldsThatDifferAreHighlighted)
{
    FTPerson* theirs = person(other.get(), "Ann Lee", "F", "1901", "Hull");
    FTPerson* ours = person(open.get(), "Ann Lee", "F", "1901");
    theirs->setNotes("");
    ours->setTitle("Miller");
    QStringList differing;
    for (const PersonFieldsMerge::Field& f : PersonFieldsMerge::fields())
        if (PersonFieldsMerge::differs(theirs, ours, f))
            differing << f.colourField;
    EXPECT_EQ(differing, QStringList({ "p1BirthPlaceColour", "p1TitleColour" }));
}

class OtherDatabaseEvents : public OtherDatabaseMergeTest {
protected:
    void SetUp() override
    {
        OtherDatabaseMergeTest::SetUp();
        FTPerson* t = person(other.get(), "Will Cole", "M", "1850", "Frome");
        t->setTitle("Farmer");
        FTEvent* occupation = event(t, "OCCU", "1880", "Bath");
        occupation->setName("Farmer");
        occupation->setNotes("on the census");
        occupation->setCauseOfEvent("inherited");
        occupation->setComments("check the parish");
        event(t, "RESI", "1890", "Wells")->setName("Residence");
        marry(t, person(other.get(), "May Cole", "F"), "1875", "Bath");
        ours = person(open.get(), "Will Cole", "M", "1850");
        theirs = reopenOther("Will Cole");
        ASSERT_TRUE(theirs);
    }
    FTEvent* theirEvent(const QString& subtype)
    {
        for (FTEvent* e : MergeLists::eventsWithMarriages(theirs))
            if (e->subtype() == subtype)
                return e;
        return nullptr;
    }
    FTPerson* theirs = nullptr;
    FTPerson* ours = nullptr;
};

// Two events of the tag: each is offered in turn, the question naming how many there are; "Ignore" goes on to
// the next, "Merge" copies the values into that one, which keeps its own tag and type.
TEST_F(OtherDatabaseEvents, SameTagCandidatesAreOfferedInTurn)
{
    FTEvent* first = event(ours, "OCCU", "1870");
    FTEvent* second = event(ours, "OCCU", "1885");
    OtherDatabaseMerge merge(theirs, ours);
    prompts.answer(1); // Ignore the first
    prompts.answer(0); // Merge into the second
    merge.mergeField(MergeTag::Event, theirEvent("OCCU"), nullptr);

    ASSERT_EQ(prompts.records.size(), 2);
    const QString willTold = BidiText::shownNameWithYears(ours);
    const QString occupation = first->subtypeName();
    for (const auto& r : prompts.records) {
        EXPECT_EQ(r.buttons, QStringList({ L("Merge"), L("Ignore") }));
        EXPECT_EQ(r.text, L("MergeEventEachOffered").arg(willTold, "2", occupation) + "\n\n"
                + L("MergeEventAsk").arg(occupation, willTold));
        EXPECT_FALSE(r.text.contains("OCCU")) << "no tags";
        EXPECT_FALSE(r.info.contains("OCCU")) << "no tags";
    }
    EXPECT_TRUE(prompts.records[0].info.contains(L("MergeEventOurs").arg(occupation + ", 1870")))
        << prompts.records[0].info.toStdString();
    EXPECT_TRUE(prompts.records[1].info.contains(L("MergeReplaceValue").arg(L("MergeEventFieldDate"), "1885", "1880")))
        << prompts.records[1].info.toStdString();
    EXPECT_TRUE(prompts.records[1].info.contains(L("MergeAddValue").arg(L("MergeEventFieldPlace"), "Bath")))
        << prompts.records[1].info.toStdString();
    EXPECT_EQ(first->date(), "1870");
    EXPECT_EQ(second->date(), "1880");
    EXPECT_EQ(second->place(), "Bath");
    EXPECT_EQ(second->name(), "Farmer");
    EXPECT_EQ(second->notes(), "on the census");
    EXPECT_EQ(second->causeOfEvent(), "inherited");
    EXPECT_EQ(second->comments(), "check the parish");
    EXPECT_EQ(second->subtype(), "OCCU");
    EXPECT_EQ(ours->otherEvents().size(), 2);

    // Every one turned down: the question to make a new one says so, not that there is none to take it.
    event(theirs, "RESI", "1890", "Wells");
    event(ours, "RESI", "1860", "Bath");
    prompts.clear();
    prompts.answer(1);
    prompts.answer(1); // and no new one either
    EXPECT_FALSE(merge.mergeField(MergeTag::Event, theirEvent("RESI"), nullptr));
    ASSERT_EQ(prompts.records.size(), 2);
    const QString residence = theirEvent("RESI")->subtypeName();
    EXPECT_EQ(prompts.records[1].text,
        QString("You did not merge the other database's %1 into the %1 of %2. Create a new event with its values?")
            .arg(residence, willTold));
    EXPECT_EQ(ours->otherEvents().size(), 3);
}

// An event already there is only reported; a marriage with no event of its kind on this side cannot be placed;
// no event selected asks for one.
TEST_F(OtherDatabaseEvents, IdenticalEventsAndUnplacedMarriagesAreReported)
{
    FTEvent* same = event(ours, "RESI", "1890", "Wells");
    same->setName("Residence");
    OtherDatabaseMerge merge(theirs, ours);
    QObject window;
    merge.mergeField(MergeTag::Event, theirEvent("RESI"), &window);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Message);
    // The event named as the user knows it: its description, which says only its type again, not said twice.
    EXPECT_EQ(prompts.records[0].text, L("MergeEventHeld").arg(same->subtypeName(), BidiText::shownNameWithYears(ours),
                                           same->subtypeName() + ", 1890, Wells"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    prompts.clear();
    merge.mergeField(MergeTag::Event, theirEvent("MARR"), &window);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
        L("MergeEventNoCouple").arg(theirEvent("MARR")->subtypeName(), BidiText::shownNameWithYears(ours)));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_TRUE(ours->spouseRels().isEmpty());

    prompts.clear();
    merge.mergeField(MergeTag::Event, nullptr, &window);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Sheet);
    EXPECT_EQ(prompts.records[0].text, L("SelectEventTryAgain"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(ours->otherEvents().size(), 1);
}

// A personal event no event takes may become a new one, of the same type and tag, owned by the person here.
TEST_F(OtherDatabaseEvents, CreateEventMakesANewEventWithTheCopiedValues)
{
    OtherDatabaseMerge merge(theirs, ours);
    prompts.answer(1); // first "Ignore": nothing is made
    merge.mergeField(MergeTag::Event, theirEvent("OCCU"), nullptr);
    EXPECT_TRUE(ours->otherEvents().isEmpty());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
        L("MergeEventCreate").arg(theirEvent("OCCU")->subtypeName(), BidiText::shownNameWithYears(ours)));
    EXPECT_EQ(prompts.records[0].buttons, QStringList({ L("CreateEvent"), L("Ignore") }));

    merge.mergeField(MergeTag::Event, theirEvent("OCCU"), nullptr);
    ASSERT_EQ(ours->otherEvents().size(), 1);
    const FTEvent* made = ours->otherEvents().first();
    EXPECT_EQ(made->type(), FTEvent::OtherPersonalEvent);
    EXPECT_EQ(made->subtype(), "OCCU");
    EXPECT_EQ(made->person(), ours);
    EXPECT_EQ(made->eventDescription(), theirEvent("OCCU")->eventDescription());
    EXPECT_EQ(made->causeOfEvent(), "inherited");
    EXPECT_EQ(made->comments(), "check the parish");
    expectOtherFileUnchanged();
}

// Undo All takes back every merge of the session and nothing before it; a second one has nothing to take back.
// After the window closes, one Edit > Undo removes the whole merge. The other database's file never changes.
TEST_F(OtherDatabaseEvents, UndoAllAndEditUndoTakeBackTheWholeMerge)
{
    ours->setNotes("own notes");
    ours->setTitle("Carter");
    open->undoManager()->closeOpenGroups();
    const int stepsBefore = open->undoManager()->undoCount();
    const QList<FTEvent*> eventsBefore = MergeLists::eventsWithMarriages(ours);
    auto state = [&] {
        return QStringList { ours->title(), ours->notes(), ours->birth() ? ours->birth()->place() : "-" }
            << QString::number(MergeLists::eventsWithMarriages(ours).size());
    };
    const QStringList before = state();

    {
        OtherDatabaseMerge merge(theirs, ours);
        merge.mergeField(MergeTag::Title, nullptr, nullptr);
        merge.mergeField(MergeTag::NotesAppended, nullptr, nullptr); // their notes are absent: no change
        merge.mergeField(MergeTag::Birth, nullptr, nullptr);
        merge.mergeField(MergeTag::Event, theirEvent("OCCU"), nullptr); // created
        ASSERT_NE(state(), before);
        EXPECT_TRUE(merge.bEdited());

        QObject window;
        EXPECT_TRUE(merge.undoAll(&window));
        EXPECT_EQ(state(), before);
        EXPECT_EQ(MergeLists::eventsWithMarriages(ours), eventsBefore);
        EXPECT_FALSE(merge.bEdited());
        prompts.clear();
        EXPECT_FALSE(merge.undoAll(&window));
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Sheet);
        EXPECT_EQ(prompts.records[0].text, L("NothingToUndo"));
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

        merge.mergeField(MergeTag::Title, nullptr, nullptr);
        merge.mergeField(MergeTag::Event, theirEvent("RESI"), nullptr);
        EXPECT_EQ(ours->title(), "Farmer");
        merge.close();
    }
    FTMocUndoManager* undo = open->undoManager();
    EXPECT_EQ(undo->undoCount(), stepsBefore + 1);
    EXPECT_EQ(undo->undoActionName(), L("MergePersonFromDb"));
    EXPECT_FALSE(undo->canRedo()) << "Undo All leaves nothing to redo";
    undo->undo();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(ours->title(), "Carter") << "the change before the merge is not part of it";
    EXPECT_TRUE(open->saveMoc());
    expectOtherFileUnchanged();
}

// A merged event brings its citations: each cites the source here that holds the other database's source, or a
// copy of it made once for every citation that needs it; merging again adds no second citation.
class MergedEventCitations : public OtherDatabaseMergeTest {
protected:
    static QStringList citations(const FTEvent* event)
    {
        QStringList out;
        for (const FTSourceRel* c : event->sourceRels())
            out << QString("%1 #%2 %3 %4")
                       .arg(c->source()->title())
                       .arg(c->source()->numericId())
                       .arg(c->reference(), c->person() ? c->person()->name() : "-");
        out.sort();
        return out;
    }
};

TEST_F(MergedEventCitations, SourcesAreMatchedOrCopiedOnceAndNothingIsCitedTwice)
{
    FTPerson* t = person(other.get(), "Will Cole", "M", "1850", "Frome");
    FTEvent* theirResidence = event(t, "RESI", "1890", "Wells");
    FTSource* census = FTSource::initInMoc(other.get());
    census->setTitle("Census 1891");
    // Unstamped, so that it is held by the census here whatever the clock read when each was made.
    census->setValue(Key("lastChange"), QVariant());
    FTSource* diary = FTSource::initInMoc(other.get());
    diary->setTitle("Diary of May Cole");
    FTSourceRel::initInMoc(other.get(), census, theirResidence, "Residence")->setReference("page 12");
    FTSourceRel::initInMoc(other.get(), diary, theirResidence, "Residence")->setReference("p. 3");
    FTSourceRel::initInMoc(other.get(), diary, t->birth(), "Birth")->setReference("p. 1");

    FTSource* censusHere = FTSource::initInMoc(open.get());
    censusHere->setTitle("Census 1891");
    FTPerson* ours = person(open.get(), "Will Cole", "M", "1850");
    FTEvent* residence = event(ours, "RESI", "1891", "Bath");
    FTPerson* theirs = reopenOther("Will Cole");
    ASSERT_TRUE(theirs);
    FTEvent* theirs1890 = nullptr;
    for (FTEvent* e : MergeLists::eventsWithMarriages(theirs))
        if (e->subtype() == "RESI")
            theirs1890 = e;
    ASSERT_TRUE(theirs1890);
    const int sourcesBefore = open->count<FTSource>();
    {
        OtherDatabaseMerge merge(theirs, ours);
        prompts.answer(0); // "Merge" into our residence
        merge.mergeField(MergeTag::Event, theirs1890, nullptr);
        merge.mergeField(MergeTag::Birth, nullptr, nullptr);
        merge.mergeField(MergeTag::Birth, nullptr, nullptr); // again: nothing more
        merge.close();
    }
    EXPECT_EQ(residence->place(), "Wells");
    const int diaryId = open->fetchFirst<FTSource>([](const FTSource* s) { return s->title() == "Diary of May Cole"; })
                            ->numericId();
    EXPECT_EQ(citations(residence),
        QStringList({ QString("Census 1891 #%1 page 12 Will Cole").arg(censusHere->numericId()),
            QString("Diary of May Cole #%1 p. 3 Will Cole").arg(diaryId) }));
    ASSERT_TRUE(ours->birth());
    EXPECT_EQ(ours->birth()->place(), "Frome");
    EXPECT_EQ(citations(ours->birth()), QStringList({ QString("Diary of May Cole #%1 p. 1 Will Cole").arg(diaryId) }));
    EXPECT_EQ(open->count<FTSource>(), sourcesBefore + 1) << "the diary copied once, the census found here";
    EXPECT_FALSE(open->hasChanges()) << "the merge is saved as it closes";
    expectOtherFileUnchanged();
}

// Undo of a merge gives back the list of places with the records: the file is as it was before the merge, the
// stored places too (the merge put in a place no event keeps, and took out one an event uses again); only the
// counters of keys stay where the merge left them.
TEST_F(MergedEventCitations, UndoLeavesTheFileAsItWasCachedListsIncluded)
{
    FTPerson* t = person(other.get(), "Will Cole", "M", "1850", "Frome");
    FTSource* diary = FTSource::initInMoc(other.get());
    diary->setTitle("Diary of May Cole");
    FTSourceRel::initInMoc(other.get(), diary, t->birth(), "Birth")->setReference("p. 1");
    FTPerson* ours = person(open.get(), "Will Cole", "M", "1850", "Wells");
    FTSource* mine = FTSource::initInMoc(open.get());
    mine->setTitle("Parish register");
    FTSourceRel::initInMoc(open.get(), mine, ours, "Name")->setReference("f. 2");
    FTPerson* theirs = reopenOther("Will Cole");
    ASSERT_TRUE(theirs);
    open->recentSources();
    ASSERT_TRUE(open->saveMoc());
    open->undoManager()->removeAllActions();
    const QString path = open->databaseURL();
    const QStringList before = databaseContents(path, false);
    ASSERT_TRUE(open->places().contains("Wells"));
    {
        OtherDatabaseMerge merge(theirs, ours);
        merge.mergeField(MergeTag::Birth, nullptr, nullptr);
    }
    EXPECT_EQ(ours->birth()->place(), "Frome");
    EXPECT_TRUE(open->places().contains("Frome"));
    EXPECT_NE(databaseContents(path, false), before);

    open->undoManager()->undo();
    EXPECT_EQ(ours->birth()->place(), "Wells");
    ASSERT_TRUE(open->saveMoc());
    EXPECT_EQ(databaseContents(path, false), before);
    EXPECT_FALSE(open->places().contains("Frome"));
    EXPECT_TRUE(open->places().contains("Wells"));
}
