/*
 * Checks how typing into an empty relative slot of a diagram becomes a person. The fixture builds
 * the diagram around a focal person and finds the ghost box to type into. The tests then follow
 * the text through its stages: the prompt proposed for the slot, the split into name and gender,
 * and the creation of the person with its link, notice and undo name. The last test covers the
 * ways creation ends with nobody made. Dialog answers are scripted through the shared `prompts`,
 * which must be cleared between calls whose messages are compared.
 */
#include "DiagramFixture.h"

#include "diagrams/NewRelativeEntry.h"

#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"

#include "platform/NotificationCenter.h"

class NewRelativeEntryTest : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // slot() accepts only ghost boxes, so the outlines are switched on for each test.
        options.showGhostOutlines = true;
    }
    // The empty slot of `level` (and `gender`, and for a parent's slot `pcRelType`) around the focal person.
    const CdPerson* slot(long level, const QString& gender, int pcRelType = FTPcRel::kNatural)
    {
        // From level 1 up the link type is compared only as step or not step: a request for a
        // natural parent also accepts a slot of another type that isn't step. Below level 1 the
        // type is ignored.
        for (const auto& b : layout.cdPersonsArray())
            if (b->isGhost() && b->ancLevel() == level && b->gender() == gender
                && (level < 1 || (b->pcRelType() == FTPcRel::kStep) == (pcRelType == FTPcRel::kStep)))
                return b.get();
        return nullptr;
    }
    QString promptAround(FTPerson* focal, long level, const QString& gender, int pcRelType = FTPcRel::kNatural,
                         FTPerson* selected = nullptr)
    {
        // The focus has to be set before the build, and both the slot and the selected person are
        // looked up after it, so that they come from the same layout.
        focusOn(focal);
        build();
        const CdPerson* s = slot(level, gender, pcRelType);
        // A text of its own tells a slot that was not found from the prompt's own answer to a null
        // slot.
        if (!s)
            return "(no slot)";
        return NewRelativeEntry::promptString(s, selected ? layout.findPerson(selected) : nullptr);
    }
};

TEST_F(NewRelativeEntryTest, ThePromptProposesTheLikelyFamilyNameAndTheSlotsGender)
{
    FTPerson* john = person("John Smith", M(), 1930);
    FTPerson* mary = person("Mary Jones", F(), 1932);
    john->addSpouseRel(mary);
    FTPerson* ann = person("Ann Brown", F(), 1940);
    FTPerson* kate = person("Kate Smith", F(), 1960);
    FTPerson* bob = person("Bob Smith", M(), 1935);
    link(bob, kate);
    FTPerson* sue = person("Sue Green", F(), 1937);
    link(sue, kate);
    FTPerson* tom = person("Tom Smith", M(), 1962);

    const int step = FTPcRel::kStep;
    // The prompts are worked out while the array is filled, one build after another, and kept as
    // strings, so no box has to outlive its build. In the three step parent cases the slot asked
    // for is always the female one: with the mother Sue selected the prompt turns to M, while with
    // the father Bob or the child Kate selected it stays F.
    struct Case {
        const char* what;
        QString prompt;
        QString expected;
    } cases[] = {
        {"a father's child", promptAround(john, CdPerson::kChild, F()), "Smith, F"},
        {"a mother's child takes her spouse's name", promptAround(mary, CdPerson::kChild, F()), "Smith, F"},
        {"a mother's child without a spouse", promptAround(ann, CdPerson::kChild, F()), ", F"},
        {"a father shares the child's name", promptAround(tom, 1, M()), "Smith, M"},
        {"a mother's maiden name is unknown", promptAround(tom, 1, F()), ", F"},
        {"a spouse", promptAround(tom, CdPerson::kSpouse, F()), ", F"},
        {"a step parent beside the selected father", promptAround(kate, 1, F(), step, bob), ", F"},
        {"a step parent beside the selected mother", promptAround(kate, 1, F(), step, sue), ", M"},
        {"a step parent with a child selected", promptAround(kate, 1, F(), step, kate), ", F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.prompt, c.expected) << c.what;

    // A slot that hangs from nobody.
    CdPerson orphan(nullptr, nullptr, false, nullptr, CdPerson::kChild, &layout);
    EXPECT_EQ(NewRelativeEntry::promptString(&orphan, nullptr), LocalizedString("SomethingWrong"));
    EXPECT_EQ(NewRelativeEntry::promptString(nullptr, nullptr), LocalizedString("SomethingWrong"));
}

TEST_F(NewRelativeEntryTest, TheTextSplitsIntoANameAndAGenderLetter)
{
    const QString format2 = "Please type the name, a comma and the gender: M or F";
    struct Case {
        QString text;
        bool ok;
        QString name;
        QString gender;
        // Success and a message can go together: "Anna, F, born 1950" yields Anna and F, yet warns
        // about the third part.
        QStringList messages;
    } cases[] = {
        {"Anna, f", true, "Anna", "F", {}},
        {" Anna Smith , m \n", true, "Anna Smith", "M", {}},
        {"Anna", false, "", "", {format2}},
        {"Anna, X", false, "", "", {format2}},
        {"Anna,", false, "", "", {format2}},
        {"Anna, F, born 1950", true, "Anna", "F", {LocalizedString("DiagEntryFormat")}},
        {" , F", false, "", "", {format2}},
    };
    for (const Case& c : cases) {
        prompts.records.clear();
        // Fresh and empty for each case, so a refused text is also shown to leave nothing in
        // either.
        QString name, gender;
        EXPECT_EQ(NewRelativeEntry::extractNameAndGender(c.text, &name, &gender), c.ok) << c.text.toStdString();
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        EXPECT_EQ(gender, c.gender) << c.text.toStdString();
        EXPECT_EQ(messages(), c.messages) << c.text.toStdString();
        for (const ScriptedPrompts::Record& r : prompts.records)
            EXPECT_EQ(r.style, AlertStyle::Warning) << c.text.toStdString();
    }
}

TEST_F(NewRelativeEntryTest, EachKindOfSlotMakesItsRelativeAndSaysSo)
{
    // The undo action name is checked after each case, so changes have to be registered.
    moc->undoManager()->enableUndoRegistration();
    FTPerson* kate = person("Kate Smith", F(), 1960);
    moc->saveMoc();
    QStringList posted;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const char* name : {"AddedChildInPcd", "AddedSpouseInPcd", "AddedParentInPcd"})
        center.addObserver(
            name, nullptr,
            [&posted](const Notification& n) {
                posted << n.name + " " + static_cast<const FTPerson*>(n.object)->name();
            },
            this);
    struct Case {
        long kind;
        int pcRelType;
        const char* text;
        const char* notice;
        int linkType; // of the link between Kate and the newcomer, 0 for a spouse
    } cases[] = {
        {CdPerson::kChild, 1, "Anna, f", "AddedChildInPcd", FTPcRel::kNatural},
        {CdPerson::kSpouse, 1, "Peter Brown, m", "AddedSpouseInPcd", 0},
        {1, FTPcRel::kNatural, "Bob Smith, M", "AddedParentInPcd", FTPcRel::kNatural},
        {1, FTPcRel::kStep, "Sue Green, F", "AddedParentInPcd", FTPcRel::kStep},
    };
    for (const Case& c : cases) {
        posted.clear();
        std::vector<QString> shown;
        FTPerson* added = NewRelativeEntry::createNewPerson(kate, c.kind, c.pcRelType, c.text,
                                                            [&](const QString& t) { shown.push_back(t); });
        ASSERT_TRUE(added) << c.text;
        // Comparing the whole list also proves that neither of the other two notices was posted,
        // nor the right one twice.
        EXPECT_EQ(posted, QStringList {QString(c.notice) + " " + added->name()});
        EXPECT_EQ(moc->undoManager()->undoActionName(), "Add " + added->name());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], added->name() + ", " + added->gender());
        if (c.kind == CdPerson::kSpouse) {
            EXPECT_TRUE(kate->spouses().contains(added));
        } else {
            FTPerson* parent = c.kind == CdPerson::kChild ? kate : added;
            FTPerson* child = c.kind == CdPerson::kChild ? added : kate;
            // Stays -1 when no link joins the two, which then fails the comparison.
            int type = -1;
            for (const FTPcRel* l : child->parentRels())
                if (l->parent() == parent)
                    type = l->intPcRelType();
            EXPECT_EQ(type, c.linkType) << c.text;
        }
        // Ends this case's undo group, so that the next person is not added to it.
        moc->undoManager()->closeOpenGroups();
    }
    // Four relatives were added, but only Anna as a child; the typed "f" was stored as the capital
    // letter.
    EXPECT_EQ(kate->children().size(), 1);
    EXPECT_EQ(kate->children().value(0)->child()->gender(), F());
    // The observers write to the local `posted`, so they must not stay in the shared center after
    // the test.
    center.removeObserversOf(this);
}

TEST_F(NewRelativeEntryTest, RefusalsAndCancelledQuestionsMakeNobody)
{
    FTPerson* kate = person("Kate Smith", F(), 1960);
    // Anna is usually a woman's name here: typing her as a man asks, and "Cancel" (the third button) makes nobody.
    person("Anna Old", F(), 1900);
    // Counted with Kate and Anna Old in place, so 2.
    const qsizetype people = moc->fetch<FTPerson>().size();

    // Answers count from 0 and must be queued before the call that asks.
    prompts.answer(2);
    EXPECT_FALSE(NewRelativeEntry::createNewPerson(kate, CdPerson::kChild, 1, "Anna, M"));
    EXPECT_EQ(prompts.records.value(0).kind, ScriptedPrompts::Choose);

    prompts.clear();
    EXPECT_FALSE(NewRelativeEntry::createNewPerson(kate, CdPerson::kSpouse, 1, "Jane, F"));
    EXPECT_EQ(messages(), QStringList {LocalizedString("SameSexUnion")});

    // A person of that name and age exists: "Discard".
    defaults().setBool("duplicateNameWarning", true);
    // Made after the count, hence the one extra person expected below: 3 in all, with none from
    // the refused calls.
    person("Anna Smith", F(), 1985);
    prompts.clear();
    prompts.answer(1);
    EXPECT_FALSE(NewRelativeEntry::createNewPerson(kate, CdPerson::kChild, 1, "Anna Smith, F"));
    EXPECT_EQ(moc->fetch<FTPerson>().size(), people + 1);
    EXPECT_TRUE(kate->children().isEmpty());
    EXPECT_FALSE(NewRelativeEntry::createNewPerson(nullptr, CdPerson::kChild, 1, "Anna, F"));
}
