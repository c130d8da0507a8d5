// The event names editor as the Events menu opens it: the types, the names of a type, the events of a name,
// renaming by editing the list, and the type kept for the next opening.

#include "ToolsWindowFixture.h"

#include "tools/EventsByDateModel.h"
#include "tools/TextListModel.h"
#include "tools/ui/EventNamesEditor.h"

#include "editor/ui/EditorTableView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

// Works through the event names editor from left to right: a type chosen in the box fills the list
// of names, a name fills the table of events, and a year narrows that table. Editing a name in the
// list renames it in the events that carry it, and the delete button removes the selected event.
// The tests take names and events from whatever the database holds under Occupation, so they
// compare lists and counts with each other instead of fixed values. The chosen type and the window
// size outlive the window and are reset after each test.
class EventNamesWindow : public ToolsWindowFixture {
protected:
    void TearDown() override
    {
        EventNamesEditor::setPreviousEventSubtypeIndex(0);
        EventNamesEditor::setPrevSize({0, 0});
        ToolsWindowFixture::TearDown();
    }
    EventNamesEditor* open()
    {
        ToolsMenuActions::editEventNames();
        return sheet<EventNamesEditor>();
    }
};

TEST_F(EventNamesWindow, ChoosingATypeAndANameAndRenamingItInItsEvents)
{
    EventNamesEditor* e = open();
    ASSERT_NE(e, nullptr);
    QComboBox* types = e->subtypeComboBox();
    const int occupation = types->findText("Occupation");
    ASSERT_GE(occupation, 0);
    types->setCurrentIndex(occupation);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to have the names listed.
    Q_EMIT types->activated(occupation);
    const QStringList names = e->eventNamesModel()->texts();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_FALSE(names.contains("Occupation"));
    const QString name = names.first();
    e->selectEventName(name);
    const QList<FTEvent*> events = e->eventsModel()->events();
    ASSERT_FALSE(events.isEmpty());
    for (const FTEvent* ev : events)
        EXPECT_EQ(ev->name(), name);
    saveScreenshot(e, "EventNamesEditor");

    // A year narrows the events, not the names.
    const QString year = QString::number(events.first()->year());
    e->eventYearFilterField()->setText(year);
    EXPECT_EQ(e->eventNamesModel()->texts(), names);
    for (const FTEvent* ev : e->eventsModel()->events())
        EXPECT_EQ(QString::number(ev->year()), year);

    const int row = e->eventNamesModel()->rowOf(name);
    ASSERT_TRUE(e->tv_EventNames()->editCell(e->eventNamesModel()->index(row, 0)));
    EditorTableView::setEditorText(e->tv_EventNames()->currentEditor(), "Zookeeper");
    ASSERT_TRUE(e->tv_EventNames()->endEditing());
    settleEvents();
    // Counted over the whole database, not the table, so the count does not depend on what the
    // window shows.
    const int renamed = moc->count<FTEvent>([](const FTEvent* ev) { return ev->name() == "Zookeeper"; });
    EXPECT_GT(renamed, 0);
    // At most the events listed before the year was typed: with 5 of them, 1 to 5 may be renamed.
    EXPECT_LT(renamed, events.size() + 1);
    EXPECT_THAT(texts(), ElementsAre(QString("%1 %2 \"%3\" %4 \"Zookeeper\".")
                                         .arg(renamed).arg(L("occurrencesOf"), name, L("areReplaced"))));
    // The rename clears the year, so the table below shows all the renamed events, not just those
    // of one year.
    EXPECT_EQ(e->eventYearFilterField()->text(), "");
    EXPECT_TRUE(e->eventNamesModel()->texts().contains("Zookeeper"));
    EXPECT_EQ(e->eventsModel()->events().size(), renamed);

    // The type chosen last is chosen again next time.
    e->done(0);
    EventNamesEditor* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->subtypeComboBox()->currentText(), "Occupation");
}

TEST_F(EventNamesWindow, DeletingAnEventTakesItOutOfTheTable)
{
    EventNamesEditor* e = open();
    ASSERT_NE(e, nullptr);
    // Pressed first with no event selected, which must only bring the warning.
    e->findChild<QPushButton*>("deleteEvent")->click();
    EXPECT_THAT(texts(), ElementsAre(L("SelectEventTryAgain")));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    const int occupation = e->subtypeComboBox()->findText("Occupation");
    e->subtypeComboBox()->setCurrentIndex(occupation);
    Q_EMIT e->subtypeComboBox()->activated(occupation);
    e->selectEventName(e->eventNamesModel()->text(0));
    const int before = e->eventsModel()->rowCount();
    ASSERT_GT(before, 0);
    e->tv_Events()->selectRow(0);
    // Fetched while its row is still selected; after the deletion it serves only to ask for its
    // row, -1 meaning that the table no longer lists it.
    FTEvent* doomed = e->selectedEvent();
    e->findChild<QPushButton*>("deleteEvent")->click();
    EXPECT_EQ(e->eventsModel()->rowCount(), before - 1);
    EXPECT_EQ(e->eventsModel()->rowOf(doomed), -1);
    EXPECT_GE(refreshes, 1);
}
