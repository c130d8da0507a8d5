/*
 * Drives the family diagram's commands directly and checks what they leave behind: the database,
 * focus and selection, the undo name, messages to the user and the windows asked for. Boxes given
 * to a command come from the fixture's layout, while prompts, dialogs and calls to the diagram's
 * host are recorded and read back, mostly as plain text. Records pile up until cleared, so loops
 * clear the ones they compare before each case. Tests that look at notifications call
 * watchDeletions() first, and TearDown takes its observers away again.
 */
#include "DiagramCommandsFixture.h"

#include "ReadingOrder.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/NotificationCenter.h"
#include "platform/ScriptedPrompts.h"
#include "platform/UserDefaults.h"

// The commands over the fixture's small family (makeFamily), saved and with no undo history.
class FamilyDiagramCommandsTest : public DiagramCommandsFixture {
protected:
    void makeFamily()
    {
        DiagramCommandsFixture::makeFamily();
        // A saved start means hasChanges() later speaks only of what came after, and an empty undo
        // stack keeps the making of the family out of undoName().
        moc->saveMoc();
        moc->undoManager()->removeAllActions();
    }
    // Records each "PersonToBeDeleted" and whether the person was still there when it came.
    void watchDeletions()
    {
        NotificationCenter::defaultCenter().addObserver(
            "PersonToBeDeleted", nullptr,
            [this](const Notification& n) {
                auto* p = static_cast<FTPerson*>(const_cast<void*>(n.object));
                // A bare name in the list proves that the notification came before the deletion;
                // afterwards it would read "Loner (gone)".
                toBeDeleted << QStringLiteral("%1%2").arg(p->name(), p->isDeleted() ? " (gone)" : "");
            },
            this);
        NotificationCenter::defaultCenter().addObserver(
            "RefreshAllViews", nullptr, [this](const Notification&) { ++refreshAllViews; }, this);
    }
    void TearDown() override
    {
        // The observers write to members of this fixture, so they must be gone before it is torn
        // down, or a later notification would reach a dead object.
        NotificationCenter::defaultCenter().removeObserversOf(this);
        DiagramCommandsFixture::TearDown();
    }
    CdPerson* boxOf(FTPerson* p)
    {
        // Rebuilds first so that people just made have boxes. A box from an earlier call should
        // not be kept across this one, as the rebuild may replace it.
        build();
        return layout.findPerson(p);
    }
    // Several people can have an empty slot on the same level, so the owner is matched too. Null
    // when there is none, and ghosts without an owner are passed over.
    CdPerson* emptySlot(long level, FTPerson* owner)
    {
        build();
        for (const auto& b : layout.cdPersonsArray())
            if (b->isGhost() && b->ancLevel() == level && b->owner() && b->owner()->person() == owner)
                return b.get();
        return nullptr;
    }

    QStringList toBeDeleted;
    int refreshAllViews = 0;
};

TEST_F(FamilyDiagramCommandsTest, DeletingTheUnconnectedFocalPersonHandsTheFocusOn)
{
    makeFamily();
    watchDeletions();
    struct Case {
        const char* previous; // the history's previous focal person: Dad, none, or the person itself
        const char* nextFocal;
        QString message;
    };
    const QList<Case> cases {
        {"Dad", "Dad", {}},
        {"none", "Me", "Deleting Loner, The next Focal Person wil be = Me"},
        {"self", "Me", "Deleting Loner, The next Focal Person wil be = Me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        // A new person each time, with no links, because a focal person who has relatives is
        // refused.
        FTPerson* loner = person("Loner", F(), 1940);
        focusOn(loner);
        // Dad is usable as the next focal person. In the other two cases the history gives nobody,
        // or the very person being deleted, and the focus goes to Me with a message saying so.
        host.previous = QString(c.previous) == "Dad" ? dad : QString(c.previous) == "self" ? loner : nullptr;
        prompts.clear();
        toBeDeleted.clear();
        commands.deletePerson(boxOf(loner));
        EXPECT_TRUE(loner->isDeleted());
        EXPECT_EQ(toBeDeleted, QStringList {"Loner"}); // told before it went
        EXPECT_EQ(nameOf(moc->modelDefaults()->focalPerson()), c.nextFocal);
        EXPECT_EQ(nameOf(moc->modelDefaults()->selectedPerson()), c.nextFocal);
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList {c.message});
        EXPECT_EQ(undoName(), "Delete Loner (1940 - )");
        // Ends the undo group of this pass, so the next deletion does not run into it and gets its
        // own name.
        moc->undoManager()->closeOpenGroups();
    }
    EXPECT_EQ(host.refreshes, 3);
}

// Edit > Undo names the deleted person as every window shows a name beside other text: a right-to-left name, or one
// holding a stray override, keeps its years after it.
TEST_F(FamilyDiagramCommandsTest, TheUndoNameOfADeletedPersonKeepsTheNameToItself)
{
    makeFamily();
    for (const ReadingOrder::Name& row : ReadingOrder::kNames) {
        SCOPED_TRACE(row.what);
        FTPerson* child = person(row.name, M(), 1958);
        link(me, child);
        moc->saveMoc();
        // Worked out before the deletion, while the name and birth date can still be read.
        const QString shown = BidiText::shownNameWithYears(child);
        commands.deletePerson(boxOf(child));
        ASSERT_TRUE(child->isDeleted());
        EXPECT_EQ(undoName(), "Delete " + shown);
        // The years must come after the name when read, whatever direction the name runs in, and
        // U+202E, the right-to-left override, must not reach the undo text.
        EXPECT_TRUE(ReadingOrder::readsInOrder(undoName(), "(1958 - )"));
        EXPECT_FALSE(undoName().contains(QChar(0x202E)));
    }
}

TEST_F(FamilyDiagramCommandsTest, TheLastPersonOfADatabaseIsKept)
{
    FTPerson* only = person("Only", M());
    focusOn(only);
    watchDeletions();
    commands.deletePerson(boxOf(only));
    EXPECT_FALSE(only->isDeleted());
    EXPECT_EQ(messages(), QStringList {"You cannot delete the last person in the database"});
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    // The refusal comes before the announcement, so no listener hears of a deletion that does not
    // happen.
    EXPECT_TRUE(toBeDeleted.isEmpty());
}

TEST_F(FamilyDiagramCommandsTest, AConnectedFocalPersonIsRefused)
{
    makeFamily();
    focusOn(wife); // a spouse: neither parents nor children
    commands.deletePerson(boxOf(wife));
    EXPECT_FALSE(wife->isDeleted());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("cannot be deleted whilst he/she is the focal person")) << messages()[0].toStdString();
}

TEST_F(FamilyDiagramCommandsTest, DeletingTheSelectedChildSelectsItsOwnerAndSavesAtOnce)
{
    makeFamily();
    moc->setSelectedPerson(son);
    moc->saveMoc();
    watchDeletions();
    commands.deletePerson(boxOf(son));
    EXPECT_TRUE(son->isDeleted());
    EXPECT_EQ(toBeDeleted, QStringList {"Son"});
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), me);
    EXPECT_EQ(moc->modelDefaults()->focalPerson(), me);
    EXPECT_EQ(undoName(), "Delete Son (1955 - )");
    // The test saved before the command, so a database without changes here means the command
    // saved its own deletion.
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_EQ(refreshAllViews, 1);
    EXPECT_TRUE(messages().isEmpty());
    const QString path = moc->path();
    // The layout was given a plain pointer to the database and has to let go of it before the
    // reset. Closing first makes sure that what is counted next was read from the file.
    layout.setMoc(nullptr);
    moc.reset();
    moc = reopen(path);
    ASSERT_TRUE(moc);
    // People are found by name because the old pointers went with the closed database. The count
    // for Daughter makes sure that an empty file does not pass for a successful deletion.
    EXPECT_EQ(moc->count<FTPerson>([](const FTPerson* p) { return p->name() == "Son"; }), 0);
    EXPECT_EQ(moc->count<FTPerson>([](const FTPerson* p) { return p->name() == "Daughter"; }), 1);
}

// The question's event loop runs whatever is queued, a rebuild of the diagram among it.
struct RebuildingPrompts : ScriptedPrompts {
    std::function<void()> duringQuestion;
    int choose(const QString& text, const QString& info, const QStringList& buttons) override
    {
        // Runs before the answer is given, that is, while the command is still waiting in the
        // middle of its work.
        if (duringQuestion)
            duringQuestion();
        return ScriptedPrompts::choose(text, info, buttons);
    }
};

TEST_F(FamilyDiagramCommandsTest, ARebuildDuringTheQuestionLeavesTheSelectionWithTheOwner)
{
    makeFamily();
    // Without this setting no question is asked and the rebuild would never happen.
    UserDefaults::standard().setBool("showDeleteWarnings", true);
    moc->setSelectedPerson(son);
    // This box may be destroyed by the rebuild during the question, so deletePerson() has to take
    // the person and the owner from it before it asks.
    CdPerson* box = boxOf(son);
    ASSERT_TRUE(box);
    RebuildingPrompts asking;
    asking.duringQuestion = [this] {
        // Around Grandad: Me and Son have no boxes any more.
        moc->modelDefaults()->setFocalPerson(grandad);
        build();
    };
    {
        PromptsInPlace inPlace(asking);
        commands.deletePerson(box);
    }
    EXPECT_TRUE(son->isDeleted());
    ASSERT_EQ(asking.records.size(), 1);
    EXPECT_EQ(moc->modelDefaults()->selectedPerson(), me);
}

TEST_F(FamilyDiagramCommandsTest, AttachingFromAPersonNeedsABirthYear)
{
    makeFamily();
    FTPerson* undated = person("Undated", M());
    // The command and the dialog call it should lead to. "%1" marks where the name goes when it is
    // not last: "attachSpouse %1 0" becomes "attachSpouse Me 0", while "attachChild" simply gets "
    // Me" added.
    const QList<std::pair<void (FamilyDiagramCommands::*)(FTPerson*), QString>> cases {
        {&FamilyDiagramCommands::attachExistingPersonAsChild, "attachChild"},
        {&FamilyDiagramCommands::attachExistingPersonAsParent, "attachParent"},
        {&FamilyDiagramCommands::attachExistingPersonAsSpouse, "attachSpouse %1 0"},
        {&FamilyDiagramCommands::attachExistingPersonAsSameSexSpouse, "attachSpouse %1 1"},
    };
    for (const auto& [command, call] : cases) {
        SCOPED_TRACE(call.toStdString());
        prompts.clear();
        dialogs.calls.clear();
        (commands.*command)(undated);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith("Please enter a birth date for Undated and try again.")) << messages()[0].toStdString();
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
        EXPECT_TRUE(dialogs.calls.isEmpty());

        (commands.*command)(me);
        const QString expected = call.contains("%1") ? call.arg("Me") : call + " Me";
        EXPECT_EQ(dialogs.calls, QStringList {expected});
    }
}

TEST_F(FamilyDiagramCommandsTest, AnEmptySlotAttachesByItsKind)
{
    makeFamily();
    options.showStepRelsOfFocalPerson = false;
    build();
    // Slot level, owner and expected call. The level decides between spouse, child and parent, and
    // the person is the slot's owner: the slot on level 2 belongs to Dad, so a parent is attached
    // to him and not to the focal person.
    const QList<std::tuple<long, FTPerson*, QString>> cases {
        {CdPerson::kSpouse, me, "attachSpouse Me 0"},
        {CdPerson::kChild, me, "attachChild Me"},
        {1, me, "attachParent Me"},
        {2, dad, "attachParent Dad"},
    };
    for (const auto& [level, owner, call] : cases) {
        SCOPED_TRACE(call.toStdString());
        dialogs.calls.clear();
        CdPerson* slot = emptySlot(level, owner);
        ASSERT_TRUE(slot);
        commands.attachExistingPerson(slot);
        EXPECT_EQ(dialogs.calls, QStringList {call});
    }
    dialogs.calls.clear();
    commands.attachExistingPerson(boxOf(son)); // not an empty slot
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(FamilyDiagramCommandsTest, TheProjectViewCommandAddsAndTakesOut)
{
    makeFamily();
    FTProjectView* view = FTProjectView::initInMoc(moc.get());
    moc->modelDefaults()->setCurrentView(view);
    commands.addPersonToProjectView(son);
    EXPECT_TRUE(view->storedPersons().contains(son));
    // The same command again takes Son out, since it goes by whether the view already holds the
    // person.
    commands.addPersonToProjectView(son);
    EXPECT_TRUE(view->storedPersons().isEmpty());
    EXPECT_EQ(host.refreshes, 2);

    // A root person turns the view into an Ancestral View, whose people cannot be changed by hand.
    // The refusal leaves the refresh count at 2.
    view->setRootPersonInAncestralView(me);
    commands.addPersonToProjectView(wife);
    EXPECT_TRUE(view->storedPersons().isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("You cannot manually add people to an Ancestral View."));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(host.refreshes, 2);
}

TEST_F(FamilyDiagramCommandsTest, OnlyAnOtherPersonalEventIsClonedWithItsCitations)
{
    makeFamily();
    watchDeletions();
    moc->setSelectedPerson(son);
    const qsizetype eventsBefore = moc->count<FTEvent>();
    // A birth is an event of another type, so it is ignored in silence.
    commands.activeEventClone(me->birth());
    EXPECT_EQ(moc->count<FTEvent>(), eventsBefore);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(refreshAllViews, 0);

    FTEvent* baptism = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, me, "BAPM");
    baptism->setDate("1930");
    FTSource* source = FTSource::initInMoc(moc.get());
    FTSourceRel::initInMoc(moc.get(), source, baptism, "Register");
    FTSourceRel::initInMoc(moc.get(), source, baptism, "Copy");
    commands.activeEventClone(baptism);
    // The clone goes to the selected person, Son, although the original belongs to Me.
    ASSERT_EQ(son->otherEvents().size(), 1);
    FTEvent* clone = son->otherEvents()[0];
    EXPECT_EQ(clone->subtype(), "BAPM");
    EXPECT_EQ(clone->sourceRels().size(), 2);
    EXPECT_EQ(messages(), QStringList {"2 citations have also been cloned."});
    EXPECT_EQ(refreshAllViews, 1);
    EXPECT_EQ(host.eventsShown, QList<FTEvent*> {clone});
}

TEST_F(FamilyDiagramCommandsTest, CopyingWithoutARequestSaysHowAndHowManyDatabasesToClose)
{
    auto second = newDatabase("Second.RezUdu");
    auto third = newDatabase("Third.RezUdu");
    auto fourth = newDatabase("Fourth.RezUdu");
    // The copy works between two databases, so the number to close is the number open less two: 3
    // gives 1, 4 gives 2. With exactly two open, the steps are shown without a warning before
    // them.
    const QList<std::pair<QList<FTMoc*>, QString>> cases {
        {{moc.get(), second.get()}, {}},
        {{moc.get(), second.get(), third.get()},
         "You currently have 3 databases open and 1 database must be closed for this function to work."},
        {{moc.get(), second.get(), third.get(), fourth.get()},
         "You currently have 4 databases open and 2 databases must be closed for this function to work."},
    };
    for (const auto& [open, closeMessage] : cases) {
        SCOPED_TRACE(closeMessage.toStdString());
        host.open = open;
        prompts.clear();
        commands.copyPersonFromOtherModel(nullptr);
        const QList<ScriptedPrompts::Record> r = prompts.records;
        ASSERT_EQ(r.size(), closeMessage.isEmpty() ? 1 : 2);
        if (!closeMessage.isEmpty()) {
            EXPECT_EQ(r[0].text, closeMessage);
            EXPECT_EQ(r[0].style, AlertStyle::Warning);
        }
        EXPECT_EQ(r.back().text, "To copy a person from another database");
        EXPECT_EQ(r.back().style, AlertStyle::Informational) << "the steps are help";
        EXPECT_TRUE(r.back().info.startsWith("Step 1. Open a second (source) database"));
        EXPECT_TRUE(r.back().info.contains("\n\nStep 5. Execute the copy.\n\n"));
    }
}

TEST_F(FamilyDiagramCommandsTest, PastingReportsWhatTheClipboardGave)
{
    makeFamily();
    installWindows();
    watchDeletions();
    // Clipboard count, messages and windows expected. One image opens its title and editor
    // windows, and several are only reported. For -1 the refusal already has its message, so the
    // command must not add "No images found" to it.
    const QList<std::tuple<int, QStringList, QStringList>> cases {
        { 0, { "No images found in clipboard." }, {} },
        // Refused, and told why: that is the one message.
        { -1, { "Refused for want of room" }, {} },
        { 1, {}, { "pictureTitle Pasted 1 Me", "pictureEditor Me Pasted 1" } },
        { 2, { "2 image/sound files added to Me" }, {} },
    };
    for (const auto& [count, shown, opened] : cases) {
        SCOPED_TRACE(count);
        clipboardImages = count;
        prompts.clear();
        windows.clear();
        commands.paste(me);
        EXPECT_EQ(messages(), shown);
        if (count > 0 && !shown.isEmpty()) {
            EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational);
        } else if (count == 0) {
            EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
        }
        EXPECT_EQ(windows, opened);
    }
    // 1 and 2 images were added; 0 and -1 add nothing. The views are refreshed in all four passes
    // all the same.
    EXPECT_EQ(me->pictures().size(), 3);
    EXPECT_EQ(refreshAllViews, 4);
}

TEST_F(FamilyDiagramCommandsTest, CitingWithoutAnActiveSourceOffersTheSourcesWindow)
{
    makeFamily();
    installWindows();
    // Answers are used in the order given, and each is the index of a button: 1 is Cancel, 0 is
    // Activate a Source.
    prompts.answer(1); // Cancel
    commands.attachPersonToActiveSource(me);
    prompts.answer(0); // Activate a Source
    commands.attachPersonToActiveSource(me);
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].buttons, (QStringList {"Activate a Source", "Cancel"}));
    // The way it names is the one the program has: the menu item and the sources editor's button.
    EXPECT_EQ(prompts.records[0].info,
        "You can also choose Sources > Active Source..., which opens the sources editor, "
        "choose a source there and press the button labelled \"Set as Active Source\".");
    EXPECT_EQ(windows, QStringList {"sources Family"});
    EXPECT_TRUE(me->sourceRels().isEmpty());

    FTSource* source = FTSource::initInMoc(moc.get());
    moc->setActiveSource(source);
    commands.attachPersonToActiveSource(me);
    ASSERT_EQ(me->sourceRels().size(), 1);
    EXPECT_EQ(me->sourceRels()[0]->source(), source);
}

TEST_F(FamilyDiagramCommandsTest, MenuItemsReachTheirWindowsWithTheirPeople)
{
    makeFamily();
    installWindows();
    FTPerson* friendOfMe = person("Friend", M());
    associate(me, friendOfMe);
    build();
    CdPerson* friendsBox = nullptr;
    for (const auto& b : layout.cdPersonsArray())
        if (b->ancLevel() == CdPerson::kAssociated)
            friendsBox = b.get();
    ASSERT_TRUE(friendsBox);
    using A = DiagramMenuItem::Action;
    auto item = [](A action, DiagramMenuItem::Object object) {
        DiagramMenuItem i;
        i.action = action;
        i.representedObject = object;
        return i;
    };
    // An empty object is enough for commands that need no person from the entry: the to-do note
    // goes to Me, who is focal and selected.
    const QList<std::pair<DiagramMenuItem, QString>> cases {
        {item(A::DisconnectPerson, son), "disconnect Son"},
        {item(A::InvokeAssociatedPersonDialogFor, friendsBox), "association Friend Me"},
        {item(A::AddSameSexSpouse, me), "sameSexPartner Me"},
        {item(A::AddAssociatedPerson, me), "addAssociated Me"},
        {item(A::AttachExistingPersonAsAssociatedPerson, me), "attachAssociated Me"},
        {item(A::MergeSelectedPersonFromAnotherDatabase, me), "merge Me"},
        {item(A::TodoAdd, {}), "todo Me"},
        {item(A::InvokeHierarchyDiagram, dad), "hierarchy Dad 1"},
        {item(A::DisplayScratchPad, {}), "scratchPad Family"},
        {item(A::PeopleIndexWindow, {}), "peopleIndex Family"},
        {item(A::SetUserPreferences, {}), "preferences"},
        {item(A::SaveCdDiagram, {}), "saveDiagram Family"},
        // A represented object of the wrong kind does nothing.
        {item(A::DisconnectPerson, friendsBox), ""},
        {item(A::InvokeAssociatedPersonDialogFor, me), ""},
    };
    for (const auto& [menuItem, opened] : cases) {
        SCOPED_TRACE(opened.toStdString());
        windows.clear();
        commands.perform(menuItem);
        EXPECT_EQ(windows.join(";"), opened);
    }
    commands.invokePcRelDialog(dad, me);
    EXPECT_EQ(windows.last(), "pcRelType Dad Me");
    EXPECT_TRUE(messages().isEmpty());

    commands.perform(item(A::PromoteToFocalPerson, dad));
    EXPECT_EQ(moc->modelDefaults()->focalPerson(), dad);
}

TEST_F(FamilyDiagramCommandsTest, AWindowNotInstalledIsNamedAndNothingChanges)
{
    makeFamily();
    // Takes the attach dialogs away. The other windows are missing because installWindows() is not
    // called in this test.
    RelativeDialogs::install(nullptr);
    // Gives paste something to work on, so that its message is about the missing window and not
    // about an empty clipboard.
    clipboardImages = 2;
    const QList<std::pair<std::function<void()>, QString>> cases {
        {[&] { commands.disconnectPerson(son); }, "disconnect dialog"},
        {[&] { commands.invokePcRelDialog(dad, me); }, "parent-child relationship dialog"},
        {[&] { commands.addSameSexSpouse(me); }, "same-sex partner dialog"},
        {[&] { commands.paste(me); }, "pasting of pictures"},
        {[&] { commands.invokeHierarchyDiagram(me); }, "ancestors chart"},
        {[&] { commands.attachExistingPersonAsChild(me); }, "attach existing person dialog"},
        {[&] { commands.attachExistingPerson(emptySlot(CdPerson::kChild, me)); }, "attach existing person dialog"},
    };
    for (const auto& [run, window] : cases) {
        SCOPED_TRACE(window.toStdString());
        prompts.clear();
        run();
        EXPECT_EQ(messages(),
                  QStringList {"The " + window + " is not available in this version of Kinloom yet. Nothing has been changed."});
    }
    EXPECT_EQ(host.refreshes, 0);
    // makeFamily() saved the database, so any change made by one of these commands would show
    // here.
    EXPECT_FALSE(moc->hasChanges());
}

TEST_F(FamilyDiagramCommandsTest, MissingPeopleBoxesAndDatabasesDoNothing)
{
    makeFamily();
    installWindows();
    for (auto* database : {moc.get(), static_cast<FTMoc*>(nullptr)}) {
        host.database = database;
        // Goes through the actions by number, so None must stay first and NudgeRight last for all
        // of them to be tried. The entries carry no object.
        for (int a = int(DiagramMenuItem::Action::None); a <= int(DiagramMenuItem::Action::NudgeRight); ++a) {
            DiagramMenuItem i;
            i.action = DiagramMenuItem::Action(a);
            commands.perform(i);
        }
        commands.invokePcRelDialog(nullptr, me);
        commands.invokeAssociatedPersonDialogFor(emptySlot(CdPerson::kChild, me));
        commands.showMe(nullptr);
        commands.editDefaultImageForPerson(nullptr);
    }
    // Only the commands that need nothing but the database (or nothing at all) ran.
    EXPECT_EQ(windows, (QStringList {"saveDiagram Family", "scratchPad Family", "peopleIndex Family", "preferences",
                                     "todo Me", "preferences"}));
    // The first pass opened five windows; without a database only the preferences were left. The
    // copy help comes in both passes, since it needs no database.
    EXPECT_EQ(messages(), (QStringList {"To copy a person from another database", "To copy a person from another database"}));
    EXPECT_FALSE(me->isDeleted());
    EXPECT_EQ(host.refreshes, 0);
}
