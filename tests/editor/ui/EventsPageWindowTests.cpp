// The events page in a database's main window: the list drawn, editing in place with its checks and keys, adding
// and deleting events, the context menu and the windows it opens.
#include "EditorFixture.h"

#include "editor/EventsTableLayout.h"
#include "editor/ui/AddEventButton.h"
#include "editor/ui/EventsTableModel.h"
#include "editor/ui/InfoArea_Events.h"
#include "editor/ui/InfoArea_Events_TableView.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"

#include "platform/NotificationCenter.h"
#include "platform/store/Key.h"

#include "platform/Localizer.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Layout = EventsTableLayout;

namespace {

// Drives a real document window through its events page and checks what the user would see, what
// the events store and which messages appear. The fixture builds one family around John, opens the
// page, selects him and draws, so each test starts with six rows in date order. Tests then send
// mouse and key events to the table, or call the page directly, and read the result from the table
// model, the FTEvent objects and the recorded prompts. The page only marks its list as out of date
// when the person shown changes and builds it when the window draws, so such a change must be
// followed by drawn() before rows are read.
class EventsPageWindow : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Row contents and heights asserted below depend on these three settings, so they are
        // fixed here. The notes setting is also written by the page itself:
        // setMultiLineNotes(true) in the first test stores true under the same key.
        UserDefaults::standard().setBool("includeRelatedEvents", true);
        UserDefaults::standard().setBool("multiLineNotesForEventPane", false);
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        doc = open("Family.RezUdu");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null document.
        ASSERT_NE(doc, nullptr);
        moc = doc->moc();
        editor = editorOf(doc);
        // A fixed size keeps the column widths predictable and leaves empty space under the six
        // rows, which the context menu test clicks in.
        doc->dovurWindow()->resize(1280, 760);

        john = FTPerson::initInMoc(moc, "John Smith", "M");
        john->setValueForKeyPath("birth.date", "5 Jan 1900");
        john->setValueForKeyPath("birth.place", "Leeds, Yorkshire");
        john->setValueForKeyPath("birth.notes", "Born at home in Kirkgate, the third son.");
        // The two line breaks give three lines of notes, enough for the row to be clearly taller
        // when it is selected or when multi-line notes are on.
        census = event(FTEvent::OtherPersonalEvent, "CENS", "3 Apr 1911", "Leeds, Yorkshire",
                       "Living with his parents and two brothers.\nOccupation given as errand boy.\nThe house had "
                       "four rooms.");
        // Created before the marriage although it is later (1925 against 12 Jun 1924). The list
        // must still show the marriage first, so the expected order proves sorting by date and not
        // by creation.
        event(FTEvent::OtherPersonalEvent, "OCCU", "1925", "Armley", "Miller at the Castle Mill.");
        mary = FTPerson::initInMoc(moc, "Mary Brown", "F");
        FTSpouseRel* couple = john->addSpouseRel(mary);
        couple->setValueForKeyPath("marriage.date", "12 Jun 1924");
        couple->setValueForKeyPath("marriage.place", "St Peter's, Leeds");
        FTPerson* ann = FTPerson::initInMoc(moc, "Ann Smith", "F");
        john->attachChild(ann, 1, false, nullptr);
        ann->setValueForKeyPath("birth.date", "2 Mar 1926");
        // Ends the undo group that collected the family's creation. Left open, it could take in a
        // test's own change, and one undo would then remove fixture data as well.
        moc->undoManager()->closeOpenGroups();

        ASSERT_TRUE(editor->choosePage("pEvents"));
        page = qobject_cast<InfoArea_Events*>(editor->page("pEvents"));
        ASSERT_NE(page, nullptr);
        table = page->tableView();
        select(john);
        // The list is built by drawing, so without this the tests would start with no rows for
        // John.
        drawn();
    }
    // Adds an event owned by John; john and moc must be set first. The date is put into a standard
    // form when stored: "3 Apr 1911" is read back as "03 Apr 1911".
    FTEvent* event(int type, const char* tag, const QString& date, const QString& place, const QString& notes)
    {
        FTEvent* e = FTEvent::initInMoc(moc, type, john, tag);
        e->setDate(date);
        e->setPlace(place);
        e->setNotes(notes);
        return e;
    }
    // Processing events first lets a pending resize or layout take effect; repaint() then paints
    // at once, where update() would only schedule it. The paint is what builds an out-of-date
    // list.
    void drawn()
    {
        QApplication::processEvents();
        doc->dovurWindow()->repaint();
    }
    EventsTableModel* model() const { return page->eventsModel(); }
    // Gives -1 when the event has no row in the list as last built, which may still be the
    // previous person's list.
    int rowOf(const FTEvent* e) const { return model()->rowOf(e); }
    // Reads the model as it stands and draws nothing, so after a change of person it still returns
    // the old names until drawn() has run.
    QStringList rowNames() const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->text(r, Layout::EventName);
        return out;
    }
    // The rectangle is in viewport coordinates, which is why the mouse events are sent to the
    // viewport and not to the table.
    QRect cell(int row, int column) const { return table->visualRect(model()->index(row, column)); }
    // Sends a full press and release synchronously, so an editor opened by the click is there when
    // this returns. The cell must be laid out and in view, or the point misses it.
    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = cell(row, column).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(table->viewport(), &press);
        // For a release Qt reports the button let go as the cause and no longer counts it among
        // the buttons held, hence NoButton here.
        QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(table->viewport(), &release);
    }
    // Null both when nothing is being edited and when the open editor is not a line edit, as in
    // the notes column, which uses a QTextEdit.
    QLineEdit* lineEditor() const { return qobject_cast<QLineEdit*>(table->currentEditor()); }

    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    InfoAreaController* editor = nullptr;
    InfoArea_Events* page = nullptr;
    InfoArea_Events_TableView* table = nullptr;
    FTPerson* john = nullptr;
    FTPerson* mary = nullptr;
    // The event most tests act on. It starts in row 1, between the birth of 1900 and the marriage
    // of 1924.
    FTEvent* census = nullptr;
};

TEST_F(EventsPageWindow, TheListIsBuiltJustBeforeTheTableDraws)
{
    EXPECT_FALSE(page->refreshEventsArray());
    // Rows 0 to 5: birth 1900, census 1911, marriage 1924, occupation 1925, the daughter's birth
    // 1926, and a closing row in brackets that stands for the missing death. Later tests reach the
    // last dated row as rowCount() - 2, here row 4.
    EXPECT_THAT(rowNames(), ElementsAre("John Smith " + LocalizedString("wasBorn"), "Census",
                                        LocalizedString("Married") + " Mary Brown", "Occupation", ::testing::Truly([](const QString& s) { return s.contains("Ann Smith"); }),
                                        "(" + LocalizedString("NoDeathDate") + " John Smith)"));
    EXPECT_EQ(model()->headerData(Layout::EventName, Qt::Horizontal, Qt::DisplayRole).toString(),
              LocalizedString("EventsIn") + " John Smith's " + LocalizedString("lifetime"));
    // The widths follow the table's width; the tags, ages and dates show whole in the narrowest window too.
    for (const int width : {1280, DOvurDocument::kMinWidth}) {
        SCOPED_TRACE(width);
        doc->dovurWindow()->resize(width, 760);
        drawn();
        // The expected widths come from the same layout function, fed with the real viewport
        // width, so a change of the layout's proportions needs no change here.
        const Layout::Widths widths = Layout::columnWidths(table->viewport()->width(), table->kDetailsButtonsWidth);
        for (int c : {Layout::EventName, Layout::Place})
            EXPECT_EQ(table->columnWidth(c), widths[size_t(c)]) << c;
        for (int r = 0; r < model()->rowCount(); ++r)
            for (int c : {Layout::EventType, Layout::AgeAtEvent, Layout::Date}) {
                const QString text = model()->index(r, c).data().toString();
                // The margin counts twice, once for each side of the text.
                EXPECT_GE(table->columnWidth(c), table->fontMetrics().horizontalAdvance(text) + 2 * Layout::kCellMargin)
                    << text.toStdString();
            }
    }
    doc->dovurWindow()->resize(1280, 760);
    drawn();

    // Another person sets the flag; nothing is built until the window draws.
    select(mary);
    EXPECT_TRUE(page->refreshEventsArray());
    // The old list is still in place: John's census keeps row 1 although Mary is already selected.
    EXPECT_EQ(rowOf(census), 1);
    drawn();
    EXPECT_FALSE(page->refreshEventsArray());
    EXPECT_EQ(rowOf(census), -1);
    select(john);
    drawn();

    // Cut-off notes are one line, the selected row shows them in full.
    const int row = rowOf(census);
    const int oneLine = int(page->layout().lineHeight()) + Layout::kRowPadding;
    EXPECT_EQ(table->rowHeight(row), oneLine);
    EXPECT_TRUE(page->layout().notesAreCutOff(*model()->row(row), false, false));
    table->selectRow(row);
    // Selecting the row alone makes it grow; the three lines of notes must take more than twice
    // the height of a one-line row.
    EXPECT_GT(table->rowHeight(row), 2 * oneLine);
    table->selectRow(0);
    // The height goes back as soon as another row is selected, without a redraw in between.
    EXPECT_EQ(table->rowHeight(row), oneLine);
    // The source numbers explain the citations; a cut-off cell shows its full text.
    EXPECT_THAT(table->toolTipForCell(row, Layout::Notes).toStdString(), HasSubstr("four rooms"));
    saveScreenshot(doc->dovurWindow(), "editor-events-page");

    page->setMultiLineNotes(true);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("multiLineNotesForEventPane"));
    EXPECT_GT(table->rowHeight(row), 2 * oneLine);
    EXPECT_TRUE(table->horizontalGridLines());
    // With all lines shown nothing is cut off, so the cell has no tooltip to offer.
    EXPECT_EQ(table->toolTipForCell(row, Layout::Notes), "");
    drawn();
    saveScreenshot(doc->dovurWindow(), "editor-events-page-multiline");
}

TEST_F(EventsPageWindow, ASecondBirthIsRefusedAndANewEventOpensItsName)
{
    const QStringList before = rowNames();
    page->addEventWithType("BIRT");
    // The refusal is a single warning that names the person. The list stays as it was and no
    // editor opens, so nothing has been half added.
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, "John Smith " + LocalizedString("alreadyHasBirth"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(rowNames(), before);
    EXPECT_EQ(table->currentEditor(), nullptr);

    // A new event is the top row, its name open for typing with the caret at the end.
    page->addEventWithType("EMIG");
    // The new event has no date yet, but it stands in row 0 above the birth of 1900, where the
    // user can fill it in at once.
    FTEvent* emigration = model()->row(0)->pEvent();
    ASSERT_NE(emigration, nullptr);
    EXPECT_EQ(emigration->subtype(), "EMIG");
    EXPECT_EQ(table->selectedRow(), 0);
    EXPECT_EQ(table->editingIndex(), model()->index(0, Layout::EventName));
    QLineEdit* name = lineEditor();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Emigration");
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_EQ(name->cursorPosition(), name->text().size());
    // The caret stands at the end with nothing selected, so typing straight away would give
    // "EmigrationTo Canada". Selecting all first makes the typing replace the old name.
    name->selectAll();
    type(name, "To Canada");
    key(name, Qt::Key_Return);
    EXPECT_EQ(emigration->name(), "To Canada");
    EXPECT_EQ(table->currentEditor(), nullptr);
    EXPECT_EQ(model()->text(0, Layout::EventName), "To Canada");

    // The same through the button's menu; a new birth's name cell holds the person's name.
    page->freeMemory();
    select(mary);
    drawn();
    QMenu* menu = page->addEventButton()->popUpMenu(QPoint(5, 5));
    // The entry is looked up by its text, so the test does not depend on its place in the menu; it
    // stays null if there is no such entry.
    QAction* birth = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Birth")
            birth = a;
    ASSERT_NE(birth, nullptr);
    birth->trigger();
    menu->close();
    ASSERT_NE(mary->birth(), nullptr);
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->text(), "Mary Brown");
    // True means the open editor gave up its text without a refusal, so no half-finished edit is
    // left when the window goes.
    EXPECT_TRUE(page->endEditing());
}

TEST_F(EventsPageWindow, ADeletedEventComesBackWithUndo)
{
    const QStringList before = rowNames();
    table->selectRow(rowOf(census));
    page->eventRemove();
    EXPECT_TRUE(census->isDeleted());
    // No drawn() is needed here: a deletion through the page takes the row out at once. The undo
    // further down is followed by a draw before the rows are read.
    EXPECT_EQ(rowOf(census), -1);
    EXPECT_EQ(rowNames().size(), before.size() - 1);
    FTMocUndoManager* undo = moc->undoManager();
    // Closes the group that holds the deletion, so that it has its final name and the undo takes
    // back that step.
    undo->closeOpenGroups();
    EXPECT_EQ(undo->undoActionName(), LocalizedString("DeleteEvent") + ": Census");

    doc->undo();
    drawn();
    EXPECT_FALSE(census->isDeleted());
    EXPECT_EQ(rowNames(), before);

    // Without a row there is nothing to delete or edit.
    table->clearSelection();
    // Drops earlier messages, so the two expected below are exactly one from the delete command
    // and one from the edit command.
    prompts.clear();
    page->eventRemove();
    page->eventEdit();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("SelectEventTryAgain"), LocalizedString("SelectEventTryAgain")));
}

TEST_F(EventsPageWindow, TheContextMenuFollowsTheActiveEvent)
{
    // Takes over the menu it is given and deletes it after copying the titles, so callers must not
    // use the pointer again. A null menu gives an empty list, which lets the same check cover "no
    // menu".
    auto titles = [](QMenu* menu) {
        QStringList out;
        if (menu)
            for (QAction* a : menu->actions())
                out << (a->isSeparator() ? QString("-") : a->text());
        delete menu;
        return out;
    };
    const int row = rowOf(census);
    const QStringList withoutActive = titles(table->createContextMenu(row));
    EXPECT_THAT(withoutActive, ElementsAre(LocalizedString("EditEvent"), LocalizedString("DeleteEvent"), "-",
                                           LocalizedString("MakeItTheActiveEvent"), LocalizedString("CloneActiveEvent"),
                                           "-", LocalizedString("CiteNoActiveSource"), "-",
                                           LocalizedString("GoogleMaps")));
    // Below the last row there is no menu without an active event.
    EXPECT_TRUE(titles(table->createContextMenu(-1)).isEmpty());
    const QPoint belowRows(200, table->viewport()->height() - 5);
    // This event is sent twice, before and after an event is made active. The position is the
    // same, so only the active event can account for the different result.
    QContextMenuEvent below(QContextMenuEvent::Mouse, belowRows, table->viewport()->mapToGlobal(belowRows));
    QApplication::sendEvent(table->viewport(), &below);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    const QPoint inRow = cell(row, Layout::Place).center();
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, inRow, table->viewport()->mapToGlobal(inRow));
    QApplication::sendEvent(table->viewport(), &onRow);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // A right click selects the row under the mouse before the menu opens, so the menu's commands
    // act on the row the user pointed at.
    EXPECT_EQ(table->selectedRow(), row);
    saveScreenshot(QApplication::activePopupWidget(), "editor-events-row-menu");
    QApplication::activePopupWidget()->close();

    // Making the census active through the menu.
    QMenu* menu = table->createContextMenu(row);
    // Separators count as actions: edit is 0, delete 1, the separator 2, and making the event
    // active 3. A new entry above it shifts this index.
    menu->actions()[3]->trigger();
    delete menu;
    EXPECT_EQ(moc->activeEvent(), census);
    const QString clone = LocalizedString("CloneActiveEvent") + " \"Census " + LocalizedString("ConjunctiveOn")
        + " 03 Apr 1911\"";
    // Row -1 stands for the space below the rows, where cloning is the only entry. Its title now
    // names the active event and its date.
    EXPECT_THAT(titles(table->createContextMenu(-1)), ElementsAre(clone));
    QApplication::sendEvent(table->viewport(), &below);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    saveScreenshot(popup, "editor-events-context-menu");
    popup->close();

    // Cloning onto Mary: her new census is the top row, its name being edited.
    select(mary);
    drawn();
    menu = table->createContextMenu(-1);
    // The active event belongs to the whole database and not to the person shown, so John's census
    // can be cloned after Mary is selected.
    menu->actions()[0]->trigger();
    delete menu;
    ASSERT_EQ(mary->otherEvents().size(), 1);
    EXPECT_EQ(model()->row(0)->pEvent(), mary->otherEvents()[0]);
    EXPECT_EQ(table->editingIndex(), model()->index(0, Layout::EventName));
    EXPECT_TRUE(page->endEditing());
}

TEST_F(EventsPageWindow, ABadDateStaysInItsCellWithTheMessage)
{
    const int row = rowOf(census);
    click(row, Layout::Date);
    QLineEdit* date = lineEditor();
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(table->editingIndex(), model()->index(row, Layout::Date));
    EXPECT_EQ(date->cursorPosition(), date->text().size());
    EXPECT_FALSE(date->hasSelectedText());
    date->selectAll();
    type(date, "31 Fbx 1911");
    key(date, Qt::Key_Return);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr(LocalizedHelpString("DateFormatHelp").toStdString()));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    // The same editor object, not a new one: a refused date never closes the editor, so the typed
    // text and the focus are not lost. The event still holds its old date.
    EXPECT_EQ(lineEditor(), date);
    EXPECT_EQ(date->text(), "31 Fbx 1911");
    EXPECT_EQ(census->date(), "03 Apr 1911");
    EXPECT_TRUE(page->sortButton()->isVisible());
    // Other cells wait, and so does the page.
    click(0, Layout::Place);
    // The click on another cell tries to end the edit first and fails on the bad date, so editing
    // stays where it was. Changing tabs fails for the same reason and returns false.
    EXPECT_EQ(table->editingIndex(), model()->index(row, Layout::Date));
    EXPECT_FALSE(editor->chooseTab(0));
    // A command that saves first says so once, and the cell keeps the date.
    const qsizetype said = prompts.records.size();
    doc->prepareForCommand();
    EXPECT_EQ(prompts.records.size(), said + 1);
    EXPECT_EQ(lineEditor(), date);
    saveScreenshot(doc->dovurWindow(), "editor-events-refused-date");

    // A good date is written; the sort button puts the row in its place.
    date->selectAll();
    type(date, "2 Apr 1931");
    key(date, Qt::Key_Return);
    EXPECT_EQ(census->date(), "02 Apr 1931");
    EXPECT_EQ(table->currentEditor(), nullptr);
    // Storing the date does not move the row under the user's hands. The census keeps row 1
    // although 1931 is now later than the daughter's birth of 1926.
    EXPECT_EQ(rowOf(census), row);
    static_cast<QAbstractButton*>(page->sortButton())->click();
    drawn();
    // Sorting puts 02 Apr 1931 after 02 Mar 1926 and before the closing death row, so row 4 of 0
    // to 5. With the order right again, the button hides.
    EXPECT_EQ(rowOf(census), model()->rowCount() - 2);
    EXPECT_FALSE(page->sortButton()->isVisible());

    // A stored date that the check would refuse can be looked at and left as it is.
    census->setPrimitiveValue(Key("date"), QStringLiteral("Spring 1931"));
    model()->rowChanged(rowOf(census));
    prompts.clear();
    click(rowOf(census), Layout::Date);
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->text(), "Spring 1931");
    // Return on unchanged text closes the editor without checking the date; otherwise just looking
    // at such a cell would trap the user in it.
    key(lineEditor(), Qt::Key_Return);
    EXPECT_TRUE(prompts.records.isEmpty());
    EXPECT_EQ(table->currentEditor(), nullptr);
}

TEST_F(EventsPageWindow, TabAndShiftTabMoveBetweenRows)
{
    // Row 4, the daughter's birth. The row after it stands for the missing death and has no event
    // to edit.
    const int last = model()->rowCount() - 2; // the last row with an event
    click(last, Layout::Notes);
    QWidget* notes = table->currentEditor();
    ASSERT_NE(qobject_cast<QTextEdit*>(notes), nullptr);
    type(notes, " Second son.");
    // The row grows while its notes are typed.
    const int before = table->rowHeight(last);
    for (int i = 0; i < 6; ++i)
        type(notes, " And more notes.");
    EXPECT_GT(table->rowHeight(last), before);
    saveScreenshot(doc->dovurWindow(), "editor-events-notes-editing");
    // In the notes Return belongs to the text, so the editor stays open; in the single-line cells
    // it ends the edit.
    key(notes, Qt::Key_Return, "\r");
    EXPECT_EQ(table->currentEditor(), notes);
    // Tab from the notes of the second-last row: the last row, then back to the first row's name.
    key(notes, Qt::Key_Tab);
    EXPECT_THAT(model()->row(last)->pEvent()->notes().toStdString(), HasSubstr("Second son."));
    // Return was the last key typed before Tab, yet the stored notes do not end in a line break:
    // trailing breaks are removed on storing.
    EXPECT_FALSE(model()->row(last)->pEvent()->notes().endsWith('\n'));
    EXPECT_EQ(table->selectedRow(), last + 1);
    click(last, Layout::Notes);
    table->selectRow(model()->rowCount() - 1);
    // Leaves no notes editor open, so the clicks that follow start from a clean state.
    page->endEditing();

    click(1, Layout::EventName);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab. From the first
    // column it goes to the last text column, the notes, of the row above.
    key(table->currentEditor(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(table->editingIndex(), model()->index(0, Layout::Notes));
    // Shift-Tab in the first row's name does nothing.
    click(0, Layout::EventName);
    key(table->currentEditor(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(table->editingIndex(), model()->index(0, Layout::EventName));
    // Tab in a date goes on to the place.
    click(1, Layout::Date);
    key(table->currentEditor(), Qt::Key_Tab);
    EXPECT_EQ(table->editingIndex(), model()->index(1, Layout::Place));
    // The Down key ends the edit and selects the next row, from 1 to 2, without opening an editor
    // there.
    key(table->currentEditor(), Qt::Key_Down);
    EXPECT_EQ(table->currentEditor(), nullptr);
    EXPECT_EQ(table->selectedRow(), 2);
}

TEST_F(EventsPageWindow, TheEventEditorOpensOnTheRowAndItsEventIsSelectedAfter)
{
    QList<std::pair<FTManagedObject*, FTEvent*>> opened;
    std::function<void()> close;
    // Stands in for the event editor's window: it records what would be opened and keeps the
    // callback, so the test decides when the editor "closes". A second opening replaces the
    // callback of the first.
    EditorHooks::shared().eventEditor = [&](QWidget* window, FTManagedObject* owner, FTEvent* e,
                                            std::function<void()> didEnd) {
        EXPECT_EQ(window, doc->dovurWindow());
        opened.push_back({owner, e});
        close = std::move(didEnd);
    };
    FTEvent* marriage = john->spouseRelsArray().first()->marriage();
    table->selectRow(rowOf(marriage));
    page->eventEdit();
    // A click on the source numbers opens the event as well.
    click(rowOf(census), Layout::Sources);
    ASSERT_EQ(opened.size(), 2);
    // The owner passed on is the object the event hangs on: the couple for a marriage, the person
    // for a census.
    EXPECT_EQ(opened[0].first, john->spouseRelsArray().first());
    EXPECT_EQ(opened[0].second, marriage);
    EXPECT_EQ(opened[1].first, john);
    EXPECT_EQ(opened[1].second, census);

    // The editor changed the date: the list is built again in date order, the event selected.
    census->setDate("1 Jan 1930");
    // Moves the selection away on purpose. The census must be selected afterwards because it was
    // the event edited, not because it was still the selected row.
    table->selectRow(0);
    close();
    EXPECT_TRUE(page->refreshEventsArray());
    drawn();
    EXPECT_EQ(rowOf(census), model()->rowCount() - 2);
    EXPECT_EQ(table->selectedRow(), rowOf(census));

    // The family diagram's clone shows the events page and edits the clone's name.
    ASSERT_TRUE(editor->chooseTab(0));
    editor->selectEvent(census);
    EXPECT_EQ(editor->visiblePageIdentifier(), "pEvents");
    EXPECT_EQ(table->editingIndex(), model()->index(rowOf(census), Layout::EventName));
    EXPECT_EQ(lineEditor()->text(), "Census");
    key(lineEditor(), Qt::Key_Escape);
    EXPECT_EQ(table->currentEditor(), nullptr);

    // Without the event editor the user is told.
    EditorHooks::shared().eventEditor = nullptr;
    prompts.clear();
    page->eventEdit();
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("WindowNotAvailableYet").arg(LocalizedString("EventEditor"))));
}

TEST_F(EventsPageWindow, EditsAreSavedWhenTheTableHasDrawnAndDeletedRelativesLeaveTheList)
{
    click(rowOf(census), Layout::Place);
    QLineEdit* place = lineEditor();
    ASSERT_NE(place, nullptr);
    // The place completes from the database's places.
    place->clear();
    type(place, "St");
    // "St" matches the place of the marriage. The completed part is selected and the typed part is
    // not, so typing on would replace the suggestion and Return accepts all of it.
    EXPECT_EQ(place->text(), "St Peter's, Leeds");
    EXPECT_EQ(place->selectedText(), " Peter's, Leeds");
    key(place, Qt::Key_Return);
    EXPECT_EQ(census->place(), "St Peter's, Leeds");
    EXPECT_TRUE(moc->hasChanges());
    drawn();
    // The edit alone leaves unsaved changes. The save comes only once the table has drawn and the
    // queued notifications have been delivered, so both steps are needed here.
    NotificationCenter::defaultCenter().flushQueue();
    EXPECT_FALSE(moc->hasChanges());

    // A relative about to be deleted takes the list with it until it is built again; what was being typed for the
    // person shown is stored first.
    FTPerson* ann = john->children().first()->child();
    click(rowOf(census), Layout::Place);
    ASSERT_NE(lineEditor(), nullptr);
    lineEditor()->selectAll();
    type(lineEditor(), "Otley Chapel");
    NotificationCenter::defaultCenter().post("PersonToBeDeleted", ann, moc);
    EXPECT_EQ(census->place(), "Otley Chapel");
    // The rows go as soon as the deletion is announced, while the daughter still exists, so no row
    // is left pointing at her birth when she is deleted next.
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(page->refreshEventsArray());
    moc->deleteObject(ann);
    drawn();
    EXPECT_EQ(rowNames().filter("Ann").size(), 0);
    // The census is back in row 1 after the new build: only the daughter's row has gone, and the
    // date order is otherwise unchanged.
    EXPECT_EQ(rowOf(census), 1);
}
}
