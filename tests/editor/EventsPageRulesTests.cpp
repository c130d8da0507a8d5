// The rules of the events page that need no window: column widths and row heights, the keys while editing, event
// name completion, the add-event menus, and the commands on events with their menu and tool tips.
#include "../model/PeopleFixture.h"

#include "editor/AddEventMenu.h"
#include "editor/EventNameCompletion.h"
#include "editor/EventsPageCommands.h"
#include "editor/EventsTableKeys.h"
#include "editor/EventsTableLayout.h"

#include "diagrams/TextMeasurer.h"

#include "model/EventInfo.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/NotificationCenter.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Layout = EventsTableLayout;
using Keys = EventsTableKeys;

namespace {

// The fixed columns are designed for a table 920 points wide and scale with width / 920. The
// details column keeps the width it is given, and the notes get the remainder less 24 points.
TEST(EventsTableLayoutTest, ColumnsTakeTheirShareOfTheWidthAndNotesWhatIsLeft)
{
    struct Case {
        double width;
        int details;
        Layout::Widths expected;
    };
    // At 1840 the scaled columns double and the notes get 1840 - 1312 - 24 = 504. At 460 the
    // remainder would be 460 - 344 - 24 = 92, so the notes are raised to 100 and the columns
    // together are wider than the table. Fractions are cut off, not rounded: 45 becomes 22.5 and
    // is stored as 22.
    for (const Case& c : {
             // 920 - (22 + 40 + 40 + 240 + 100 + 180 + 45) - 24 = 229
             Case{920, 22, {22, 40, 40, 240, 100, 180, 45, 229}},
             Case{1840, 22, {22, 80, 80, 480, 200, 360, 90, 504}},
             // Whole points only: 1000·40/920 = 43.48 ...
             Case{1000, 0, {0, 43, 43, 260, 108, 195, 48, 279}},
             // Narrow tables keep a usable notes column.
             Case{460, 22, {22, 20, 20, 120, 50, 90, 22, 100}},
         }) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Layout::columnWidths(c.width, c.details), c.expected);
    }
    // Minimums widen the narrow columns; the notes give the room, down to their own minimum of 100.
    Layout::Widths minimums {};
    // Entries left at zero set no minimum. At 920 just the event type is below its minimum, so it
    // grows from 40 to 50 and the notes shrink from 229 to 219. The date already has 100, more
    // than its 90.
    minimums[Layout::EventType] = 50;
    minimums[Layout::Date] = 90;
    minimums[Layout::Notes] = 500; // not a fixed column: left to what remains
    EXPECT_EQ(Layout::columnWidths(920, 22, minimums), (Layout::Widths {22, 50, 40, 240, 100, 180, 45, 219}));
    // Here the date grows as well, from 50 to 90. The remainder would be 460 - 414 - 24 = 22, so
    // the notes stop at 100.
    EXPECT_EQ(Layout::columnWidths(460, 22, minimums), (Layout::Widths {22, 50, 20, 120, 90, 90, 22, 100}));
    EXPECT_EQ(Layout::identifier(Layout::EventName), "eventName");
    EXPECT_EQ(Layout::columnForIdentifier("notes"), Layout::Notes);
    // An unknown identifier gives -1, which callers must test before using the result as an index.
    EXPECT_EQ(Layout::columnForIdentifier("other"), -1);
}

class EventsTableHeights : public PeopleFixture {
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        QFont font;
        font.setPointSize(20); // a line is 24 points, so the line height is 24 × 1.077 = 25
        layout.setFont(font);
        layout.setNotesWidth(200); // 194 points of text: 19 characters a line
        john = person("John Smith", M());
        // One row for each situation: no notes, notes that wrap, notes with a line break, and
        // notes longer than the height limit.
        for (const QString& notes : {QString(), QString(50, 'a'), QString("one\ntwo"), QString(3000, 'b')}) {
            FTEvent* e = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, john, "OCCU");
            e->setNotes(notes);
            rows.push_back(std::make_unique<EventInfo>(e, john, EventInfo::Own, 0));
        }
        // A row may have no event at all; the layout has to treat it as a row without notes.
        rows.push_back(std::make_unique<EventInfo>(nullptr, john, EventInfo::Own, 0));
        // Must come last, because the heights depend on the font, on the notes width and on the
        // rows themselves.
        layout.calculateRowHeightForAllRows(rows);
    }
    void TearDown() override
    {
        rows.clear(); // they stop observing their events while the database is still there
        PeopleFixture::TearDown();
    }
    FixedTextMeasurer measurer{0.5, 1.2};
    // Declared after the measurer it points to, so that it is built later and destroyed earlier.
    Layout layout{&measurer};
    FTPerson* john = nullptr;
    Layout::Rows rows;
};

TEST_F(EventsTableHeights, OnlyRowsShowingTheirNotesInFullAreTall)
{
    EXPECT_EQ(layout.lineHeight(), 25);
    // With 19 characters a line, 50 characters take 3 lines, 3 × 24 = 72, and "one\ntwo" takes 2 ×
    // 24 = 48. The 3000 characters would need 158 lines, 3792 points, and are held at 1000. Rows
    // without notes get the line height of 25.
    EXPECT_THAT(std::vector<float>({rows[0]->rowHeight(), rows[1]->rowHeight(), rows[2]->rowHeight(),
                                    rows[3]->rowHeight(), rows[4]->rowHeight()}),
                ElementsAre(25.f, 72.f, 48.f, 1000.f, 25.f));
    struct Case {
        size_t row;
        bool selected, multiLine;
        int height;
        bool darkRed;
    };
    // The height of a table row is the stored height plus 3 points: 25 + 3 = 28 for one line, 72 +
    // 3 = 75 for three, 1000 + 3 = 1003 at the limit. The stored height counts just when the row
    // is selected or multi-line display is on; otherwise one line is used.
    for (const Case& c : {
             Case{1, false, false, 28, true},  // three lines cut to one, drawn dark red
             Case{1, true, false, 75, false},  // the selected row grows
             Case{1, false, true, 75, false},  // every row shows its notes in full
             Case{2, false, false, 28, true},  // a line break hides the second line
             Case{0, true, true, 28, false},   // no notes: one line
             Case{3, true, false, 1003, false}, // notes are measured no higher than 1000
             Case{4, true, true, 28, false},   // the "no death date" row
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(layout.heightOfRow(*rows[c.row], c.selected, c.multiLine), c.height);
        // Notes count as cut off when they need more than one line and the row is not opened up,
        // so a row without notes is not marked in either state.
        EXPECT_EQ(layout.notesAreCutOff(*rows[c.row], c.selected, c.multiLine), c.darkRed);
    }
    // While typing, the height of the text typed; outside the list, one line.
    const QString typed(40, 'c');
    // Row 0 has no notes of its own, so the 72 can come from nothing but the typed text: 40
    // characters at 19 a line make 3 lines.
    EXPECT_EQ(layout.calculateRowHeightForRow(rows, 0, &typed), 72.f);
    EXPECT_EQ(layout.calculateRowHeightForRow(rows, 9), 25.f);
    // A cut-off cell shows its full text as a tool tip; notes only while they are cut to one line.
    EXPECT_TRUE(Layout::offersCellExpansion(Layout::Notes, false, false));
    // A selected row, or multi-line display, already shows the notes in full, so a tool tip would
    // repeat them. The place column is not opened up that way and keeps its tool tip.
    EXPECT_FALSE(Layout::offersCellExpansion(Layout::Notes, true, false));
    EXPECT_FALSE(Layout::offersCellExpansion(Layout::Notes, false, true));
    EXPECT_TRUE(Layout::offersCellExpansion(Layout::Place, true, true));
}

// Notes and event name are the two ends of a row, so Tab and Shift-Tab there cross to the
// neighbouring row. In the columns between, the table's own handling is left to do the move.
TEST(EventsTableKeysTest, TabAndArrowsMoveBetweenRows)
{
    using C = Keys::Command;
    struct Case {
        const char* what;
        int column;
        C command;
        int row;
        bool handled;
        // A value of -1 means that no row is to be selected or no column edited. The arrow keys
        // give a row without a column: they move the selection but do not start an edit.
        int selectRow, editColumn;
        bool lineBreak;
    };
    // The rows run from 0 to 4, so row 4 is the last. Tab wraps round from it to row 0, while
    // Shift-Tab in row 0 does not wrap back.
    const int n = 5;
    for (const Case& c : {
             Case{"Tab in notes: the next row's name", Layout::Notes, C::InsertTab, 1, true, 2, Layout::EventName, false},
             Case{"Tab in the last notes: the first row's name", Layout::Notes, C::InsertTab, 4, true, 0,
                  Layout::EventName, false},
             Case{"Return in notes: a new line", Layout::Notes, C::InsertNewline, 2, true, -1, -1, true},
             Case{"arrows in notes move the caret", Layout::Notes, C::MoveDown, 2, false, -1, -1, false},
             Case{"Shift-Tab in a name: the row above's notes", Layout::EventName, C::InsertBacktab, 3, true, 2,
                  Layout::Notes, false},
             Case{"Shift-Tab in the first name: swallowed", Layout::EventName, C::InsertBacktab, 0, true, -1, -1,
                  false},
             Case{"Shift-Tab in a date: the usual move", Layout::Date, C::InsertBacktab, 3, false, -1, -1, false},
             Case{"Tab in a place: the usual move", Layout::Place, C::InsertTab, 3, false, -1, -1, false},
             Case{"down: the next row", Layout::Date, C::MoveDown, 3, true, 4, -1, false},
             Case{"down in the last row: the usual", Layout::Date, C::MoveDown, 4, false, -1, -1, false},
             Case{"up: the row above", Layout::Place, C::MoveUp, 1, true, 0, -1, false},
             Case{"up in the first row: the usual", Layout::EventName, C::MoveUp, 0, false, -1, -1, false},
             Case{"Alt-Return outside the notes: swallowed", Layout::Place, C::InsertNewlineIgnoringFieldEditor, 2,
                  true, -1, -1, false},
             Case{"Return outside the notes ends the edit as usual", Layout::Date, C::InsertNewline, 2, false, -1, -1,
                  false},
         }) {
        SCOPED_TRACE(c.what);
        const Keys::Move m = Keys::move(c.column, c.command, c.row, n);
        // Not handled means that the key goes on to its usual effect. Handled with nothing else
        // set means that the key is swallowed, as for Shift-Tab in the first name.
        EXPECT_EQ(m.handled, c.handled);
        EXPECT_EQ(m.selectRow, c.selectRow);
        EXPECT_EQ(m.editColumn, c.editColumn);
        EXPECT_EQ(m.insertLineBreak, c.lineBreak);
    }
}

TEST(EventNameCompletionTest, OnlyAKeystrokeAtTheEndCompletes)
{
    QStringList asked;
    // Notes each tag it is asked for, so that the test can also see when no lookup took place.
    const EventNameCompletion::Lookup names = [&asked](const QString& tag) {
        asked << tag;
        return QStringList{"Élève pilot", "Farm labourer", "Farmer", "Miller"};
    };
    // The one object is used throughout, because it remembers the cell and the text of the
    // previous call; the outcome of a step depends on the steps before it.
    EventNameCompletion c;
    // Just the address of this number matters: it stands for the text field being edited.
    int field = 0;
    const int occu = FTEvent::OtherPersonalEvent;
    struct Step {
        QString text;
        int caret;
        QString completed;
    };
    // Typing on completes, case and diacritics ignored; deleting, editing in the middle or pasting never does.
    const QList<Step> steps = {
        {"f", 1, "Farm labourer"}, {"fa", 2, "Farm labourer"}, {"far", 3, "Farm labourer"},
        {"fa", 2, ""},            {"fae", 2, ""},             {"faer", 4, ""},
        {"el", 2, ""},            {"e", 1, ""},              {"el", 2, "Élève pilot"},
        {"elx", 3, ""},           {"miller and baker", 16, ""},
    };
    // A completion needs the text to be the previous one plus a single character, with the caret
    // at its end. "fa" after "far" is shorter, so it is a deletion; "fae" has the caret at 2 of 3;
    // "miller and baker" arrives all at once. "faer" and "elx" pass as typing but match no name.
    // The first "el" follows "faer" and fails, while the second follows "e" and completes. Of
    // several matches the first in the list wins, so "far" gives "Farm labourer" and not "Farmer".
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text.toStdString());
        EXPECT_EQ(c.complete(&field, 1, 3, s.text, s.caret, occu, "OCCU", names), s.completed);
    }
    EXPECT_EQ(asked.first(), "OCCU");

    // Another cell starts afresh: its first keystroke of a longer text does not count as typing on.
    EXPECT_EQ(c.complete(&field, 2, 3, "m", 1, occu, "OCCU", names), "Miller");
    int other = 0;
    // "Miller" would match, but a new field starts from empty text, and from there "mi" is two
    // characters at once.
    EXPECT_EQ(c.complete(&other, 2, 3, "mi", 2, occu, "OCCU", names), "");
    // Births, deaths and marriages have a person's name there; an event without a tag has no names.
    asked.clear();
    // "mil" adds one letter to the "mi" just typed in the same cell, so it is the event's type
    // alone that prevents a completion here.
    EXPECT_EQ(c.complete(&other, 2, 3, "mil", 3, FTEvent::MarriageEvent, "MARR", names), "");
    EXPECT_EQ(c.complete(&other, 3, 3, "m", 1, occu, "", names), "");
    // Both calls must be turned away before the lookup, not merely find nothing in it.
    EXPECT_TRUE(asked.isEmpty());
}

// The menu as text: "-" a separator, "[title: a, b]" a submenu.
QStringList menuText(const QList<AddEventMenu::Entry>& entries)
{
    // Submenus are rendered by the same function, so the whole tree becomes one flat list of
    // strings and a submenu counts as a single entry.
    QStringList out;
    for (const AddEventMenu::Entry& e : entries) {
        if (e.kind == AddEventMenu::Entry::Separator)
            out << "-";
        else if (e.kind == AddEventMenu::Entry::Submenu)
            out << "[" + e.title + ": " + menuText(e.items).join(", ") + "]";
        else
            out << e.title;
    }
    return out;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own together with
// the recorded prompts.
class AddEventMenuTest : public PeopleFixture { };

TEST_F(AddEventMenuTest, RunsOfLdsNamesBecomeSubmenusAndTheMarriageEntryComesLast)
{
    // The closing bracket is left out on purpose: the cases add the items to it, and further down
    // it serves as a prefix to search for.
    const QString lds = "[" + LocalizedString("LDS Events");
    const QString marriage = LocalizedString("MarriageEvents");
    struct Case {
        QStringList names;
        QStringList menu;
    };
    // Neighbouring LDS names share one submenu, and another name or a separator ends the run, so
    // the second case has two submenus. A single LDS name gets a submenu too. The separator and
    // the marriage entry are added even to an empty list.
    for (const Case& c : {
             Case{{"Baptism", "LDS Baptism", "LDS Confirmation", "LDS Endowment", "Will"},
                  {"Baptism", lds + ": LDS Baptism, LDS Confirmation, LDS Endowment]", "Will", "-", marriage}},
             Case{{"LDS Baptism", "Burial", "SEPARATOR", "LDS Endowment"},
                  {lds + ": LDS Baptism]", "Burial", "-", lds + ": LDS Endowment]", "-", marriage}},
             Case{{}, {"-", marriage}},
         }) {
        SCOPED_TRACE(c.names.join(", ").toStdString());
        EXPECT_THAT(menuText(AddEventMenu::eventMenu(c.names)), ElementsAreArray(c.menu));
    }
    // The events page offers births and deaths and the four LDS ordinances in one submenu.
    const QStringList page = menuText(AddEventMenu::eventMenu(AddEventMenu::eventsPageEventNames()));
    // A match has to be a whole entry of the top level, so a name inside a submenu would not be
    // found here.
    EXPECT_TRUE(page.contains("Birth") && page.contains("Death") && page.contains("Other Event"));
    // One match means that the LDS names stand next to each other in the list of names; a name
    // placed between them would split the submenu.
    EXPECT_EQ(page.filter(lds).size(), 1);
    EXPECT_FALSE(menuText(AddEventMenu::eventMenu(AddEventMenu::defaultEventNames())).contains("Birth"));
    EXPECT_THAT(menuText(AddEventMenu::marriageEventMenu()),
                ElementsAre("Divorce Filed", "Divorced", "Engaged", "LDS Spouse Sealing", "Marriage Annulled",
                            "Marriage Banns", "Marriage Contract", "Marriage Licence", "Marriage Settlement",
                            "Other Event"));
}

TEST_F(AddEventMenuTest, AChoiceBecomesItsTag)
{
    struct Case {
        QString name;
        QString tag;
    };
    const QString none = LocalizedString("None");
    // A remark in brackets is ignored when looking for the tag, so "Baptism (as an adult)" is
    // still BAPM, yet "Christening(Adult)" is a name in its own right with the tag CHRA. "None"
    // comes back as it is, and an unknown name gives an empty tag.
    for (const Case& c : {Case{"Baptism", "BAPM"}, Case{"Baptism (as an adult)", "BAPM"},
                          Case{"Christening(Adult)", "CHRA"}, Case{"LDS Baptism", "BAPL"}, Case{none, none},
                          Case{"Knighthood", ""}, Case{"Divorced", "DIV"}}) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(AddEventMenu::tagForEventChoice(c.name), c.tag);
    }
    // An unknown name is passed over silently; of the choices tried here just the marriage entry
    // brings up a message.
    EXPECT_TRUE(prompts.records.isEmpty());
    // Marriage events are not added here: the entry only says where they are.
    EXPECT_EQ(AddEventMenu::tagForEventChoice(LocalizedString("MarriageEvents")), "");
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("marriageEventsMisuse"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    EXPECT_EQ(AddEventMenu::tagForMarriageEventChoice("Divorced"), "DIV");
    // The marriage menu is stricter than the other one: the remark in brackets is not removed, and
    // "None" gives an empty tag instead of itself.
    EXPECT_EQ(AddEventMenu::tagForMarriageEventChoice("Divorced (twice)"), "");
    EXPECT_EQ(AddEventMenu::tagForMarriageEventChoice(none), "");
    // Beside the button: its right edge, 4 points higher than its bottom for each entry.
    EXPECT_EQ(AddEventMenu::popupPoint(QRect(10, 20, 100, 30), 12), QPoint(110, 2));
}

class EventsPageCommandsTest : public PeopleFixture {
protected:
    void SetUp() override
    {
        PeopleFixture::SetUp();
        john = person("John Smith", M());
        census = FTEvent::initInMoc(moc.get(), FTEvent::OtherPersonalEvent, john, "CENS");
        census->setDate("3 Apr 1881");
        census->setPlace("Leeds");
        // Closes the undo group holding the preparations. Otherwise the undo in a test could take
        // back the census and the person along with the change it is meant for.
        moc->undoManager()->closeOpenGroups();
    }
    // Writes a disabled item with " (off)" after its title, so that one comparison covers titles,
    // order and state.
    QStringList menu(const EventInfo* row)
    {
        QStringList out;
        for (const auto& item : EventsPageCommands::contextMenu(row, moc.get()))
            out << (item.action == EventsPageCommands::MenuItem::Separator ? QString("-")
                                                                           : item.title + (item.enabled ? "" : " (off)"));
        return out;
    }
    FTPerson* john = nullptr;
    FTEvent* census = nullptr;
};

TEST_F(EventsPageCommandsTest, ASecondBirthOrDeathIsRefused)
{
    FTEvent* birth = EventsPageCommands::addEventWithType(john, "BIRT");
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->type(), FTEvent::BirthEvent);
    EXPECT_EQ(john->birth(), birth);
    // The refusal is a null result together with a warning, so callers have to test the pointer
    // before using it.
    EXPECT_EQ(EventsPageCommands::addEventWithType(john, "BIRT"), nullptr);
    ASSERT_EQ(EventsPageCommands::addEventWithType(john, "DEAT")->type(), FTEvent::DeathEvent);
    EXPECT_EQ(EventsPageCommands::addEventWithType(john, "DEAT"), nullptr);
    // Two messages for four calls: the first birth and the first death are added without a word.
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, "John Smith " + LocalizedString("alreadyHasBirth"));
    EXPECT_EQ(prompts.records[1].text, "John Smith " + LocalizedString("alreadyHasDeath"));
    EXPECT_EQ(prompts.records[1].style, AlertStyle::Warning);

    // Other tags are not limited to one for a person; they share a single event type and keep the
    // tag as the subtype.
    FTEvent* emigration = EventsPageCommands::addEventWithType(john, "EMIG");
    EXPECT_EQ(emigration->type(), FTEvent::OtherPersonalEvent);
    EXPECT_EQ(emigration->subtype(), "EMIG");
    EXPECT_EQ(emigration->owner(), john);
}

TEST_F(EventsPageCommandsTest, DeletingIsUndoneAndTellsTheViews)
{
    // Kept as plain addresses, since they are compared but not followed.
    QList<const void*> changed;
    NotificationCenter::defaultCenter().addObserver(
        "PersonNameOrDateChanged", nullptr, [&changed](const Notification& n) { changed << n.object; }, this);
    EventsPageCommands::eventRemove(census, john);
    // The observer holds a reference to the local list, so it must be gone before the test ends.
    // For that reason nothing that could leave the test early may be put between adding and
    // removing it.
    NotificationCenter::defaultCenter().removeObserversOf(this);
    EXPECT_TRUE(census->isDeleted());
    EXPECT_TRUE(changed.contains(john));
    // The group must be closed before its name is read and before undo(), so that the deletion
    // stands as a step of its own.
    moc->undoManager()->closeOpenGroups();
    EXPECT_EQ(moc->undoManager()->undoActionName(), LocalizedString("DeleteEvent") + ": Census");
    moc->undoManager()->undo();
    EXPECT_FALSE(census->isDeleted());
    // Undo has to restore the link to the owner as well as the event.
    EXPECT_EQ(john->otherEvents(), QList<FTEvent*>{census});
}

TEST_F(EventsPageCommandsTest, OnlyCensusesMigrationsOtherEventsAndResidencesCanBeActive)
{
    FTEvent* birth = EventsPageCommands::addEventWithType(john, "BIRT");
    // A refused event leaves the active event as it was, here none, and the message lists the
    // kinds that are allowed with their tags.
    EXPECT_FALSE(EventsPageCommands::activeEventSave(birth));
    EXPECT_EQ(EventsPageCommands::activeEvent(moc.get()), nullptr);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("CloneEvent") + "\nCENS - Census\nEMIG - Emigration\nIMMI - "
                                                         "Immigration\nEVEN - Other Event\nRESI - Residence\n\n"
                                           + LocalizedString("CloneEvent2"));
    EXPECT_EQ(prompts.records[0].info, LocalizedString("CloneEeventInfo"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);

    EXPECT_TRUE(EventsPageCommands::activeEventSave(census));
    EXPECT_EQ(EventsPageCommands::activeEvent(moc.get()), census);

    // The clone takes the event's citations along and says so.
    FTSource* source = FTSource::initInMoc(moc.get());
    FTSourceRel::initInMoc(moc.get(), source, census, "");
    // A second source, so that the copy has to take over more than one citation and the message
    // has a number to state.
    FTSourceRel::initInMoc(moc.get(), FTSource::initInMoc(moc.get()), census, "");
    FTPerson* mary = person("Mary Brown", F());
    // Drops the earlier refusal, leaving the message about the citations as the one record.
    prompts.clear();
    FTEvent* clone = EventsPageCommands::activeEventClone(moc.get(), mary);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->owner(), mary);
    EXPECT_EQ(clone->date(), "03 Apr 1881");
    EXPECT_EQ(clone->sourceRels().size(), 2);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "2 citations have also been cloned.");
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Informational);

    EventsPageCommands::activeEventDeactivate(moc.get());
    // Without an active event there is nothing to copy, and the result is null.
    EXPECT_EQ(EventsPageCommands::activeEventClone(moc.get(), mary), nullptr);
}

TEST_F(EventsPageCommandsTest, TheContextMenuNamesTheActiveEventAndSource)
{
    EventInfo row(census, john, EventInfo::Own, 0);
    EventInfo placeholder(nullptr, john, EventInfo::Own, 0);
    const QString cloneOff = LocalizedString("CloneActiveEvent") + " (off)";
    const QString cite = LocalizedString("AddRefToSource");
    // Copying stays in the menu but is disabled while no event is active. The map entry is there
    // because the census has a place.
    EXPECT_THAT(menu(&row), ElementsAre(LocalizedString("EditEvent"), LocalizedString("DeleteEvent"), "-",
                                        LocalizedString("MakeItTheActiveEvent"), cloneOff, "-", LocalizedString("CiteNoActiveSource"), "-",
                                        LocalizedString("GoogleMaps")));
    // With no event in the row and none active, there is nothing to offer, not even disabled
    // items.
    EXPECT_TRUE(menu(&placeholder).isEmpty());
    EXPECT_TRUE(menu(nullptr).isEmpty());

    // With an active event and an active source; an event without a place has no map entry.
    EventsPageCommands::activeEventSave(census);
    FTSource* source = FTSource::initInMoc(moc.get());
    source->setType("Census return");
    moc->setActiveSource(source);
    // Clearing the place removes the map entry and the separator before it, so the menu does not
    // end in a line.
    census->setPlace("");
    const QString clone = LocalizedString("CloneActiveEvent") + " \"Census " + LocalizedString("ConjunctiveOn")
        + " 03 Apr 1881\"";
    const QString deactivate = LocalizedString("DeactivateEvent") + " \"Census " + LocalizedString("ConjunctiveOn")
        + " 03 Apr 1881\"";
    EXPECT_THAT(menu(&row),
                ElementsAre(LocalizedString("EditEvent"), LocalizedString("DeleteEvent"), "-",
                            LocalizedString("MakeItTheActiveEvent"), clone, deactivate, "-",
                            cite + " " + QString::number(source->numericId()) + " (Census return)"));
    // Copying needs an active event and not a clicked one, so it is offered beside the rows and on
    // the row without an event too. Deactivating is offered just on a row with an event.
    EXPECT_THAT(menu(nullptr), ElementsAre(clone));
    EXPECT_THAT(menu(&placeholder), ElementsAre(clone));
}

TEST_F(EventsPageCommandsTest, CitingWithoutAnActiveSourceOffersToChooseOne)
{
    int opened = 0;
    // The number is the position in the button list checked below: 1 is Cancel, 0 is the button
    // that goes on to choose a source. The callback may run for the latter alone.
    prompts.answer(1);
    EventsPageCommands::attachEventToActiveSource(census, [&opened] { ++opened; });
    EXPECT_EQ(opened, 0);
    prompts.answer(0);
    EventsPageCommands::attachEventToActiveSource(census, [&opened] { ++opened; });
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("NoSourceActivate"));
    EXPECT_EQ(prompts.records[0].buttons,
              QStringList({LocalizedString("ActivateSource"), LocalizedString("Cancel")}));
    // Agreeing to choose a source does not cite it: the callback has run, yet the event has no
    // citation until the command is given again with a source active.
    EXPECT_TRUE(census->sourceRels().isEmpty());

    FTSource* source = FTSource::initInMoc(moc.get());
    moc->setActiveSource(source);
    EventsPageCommands::attachEventToActiveSource(census, [&opened] { ++opened; });
    ASSERT_EQ(census->sourceRels().size(), 1);
    EXPECT_EQ(census->sourceRels()[0]->source(), source);
    // Counted over the whole test, so the two calls without an active source opened no sheet.
    EXPECT_EQ(citationSheets.sheets.size(), 1);
}

TEST_F(EventsPageCommandsTest, TheCitationsToolTipHasNoBlankLines)
{
    EventInfo row(census, john, EventInfo::Own, 0);
    EXPECT_EQ(EventsPageCommands::citationsToolTip(row), "");
    FTSource* first = FTSource::initInMoc(moc.get());
    first->setTitle("Parish register");
    // The blank line within the notes is the point here: the tip must close it up.
    FTSourceRel::initInMoc(moc.get(), first, census, "")->setNotes("Page torn\n\nat the foot");
    FTSource* second = FTSource::initInMoc(moc.get());
    second->setTitle("Census 1881");
    FTSourceRel::initInMoc(moc.get(), second, census, "");
    const QString tip = EventsPageCommands::citationsToolTip(row);
    // The row of stars stands between citations and not after the last one. The second citation
    // has no notes and adds no empty line for them. Each line ends with a line break, the last
    // included.
    EXPECT_EQ(tip, QString("%1: %2\n%3\nPage torn\nat the foot\n**********************\n%1: %4\n%5\n")
                       .arg(LocalizedString("Source"))
                       .arg(first->numericId())
                       .arg(first->shortDescription())
                       .arg(second->numericId())
                       .arg(second->shortDescription()));
}

}
