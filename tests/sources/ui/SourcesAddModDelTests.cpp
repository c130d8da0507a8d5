// The sources editor on a small database: adding and editing (several at once after a question), the active
// source with the toolbar's button, the search, the where-used table, notes labels and the layout it keeps.

#include "SourcesWindowFixture.h"
#include "TableTabs.h"

#include "sources/SourceListModel.h"
#include "sources/WhereUsedModel.h"
#include "sources/ui/SelectSourceNotesLabelsButton.h"
#include "sources/ui/SourceNotes.h"
#include "sources/ui/SourceNotesLabelsEditor.h"
#include "sources/ui/WhereUsedTableView.h"

#include "shell/ui/ToolbarController.h"

#include "model/FTPicture.h"

#include "platform/Localizer.h"
#include "platform/ui/TableKeys.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// Typing as the keyboard does it, then leaving the field.
void type(QWidget* field, const QString& text)
{
    // One press per character, with key code 0, so only the event's text carries it. sendEvent
    // returns after the field has handled the press, so any question the edit raises has already
    // been answered by the next line.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}
void finish(QLineEdit* field)
{
    // Return makes a QLineEdit emit editingFinished without moving the focus, so the same field
    // can be typed into again straight away.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
}
}

using SourcesEditor = SourcesWindowFixture;

TEST_F(SourcesEditor, OpensOnTheActiveSourceAndAddsAndEditsSources)
{
    FTSource* census = source(1, {{"type", "Census"}, {"title", "1881 census of Kew"}, {"author", "GRO"}});
    FTSource* will = source(2, {{"type", "Will"}, {"title", "Will of John Brown"}, {"notes", "Proved 1790."}});
    source(3, {{"title", "Parish register of St Anne"}, {"type", "Parish Register"}});
    // Three citations, each by a person of its own, give the three where-used rows expected for
    // the will. The census has none, so selecting it must empty the table.
    cite(will, 3);
    // Set before the editor opens, because openEditor gets no source here and the choice must come
    // from the active one. The will is neither the first nor the last source made, so a default to
    // either end would show.
    moc->setActiveSource(will);
    SourcesAddModDel* e = openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->currentSource(), will);
    EXPECT_EQ(e->field("title")->text(), "Will of John Brown");
    EXPECT_EQ(e->sourceNotesTextView()->toPlainText(), "Proved 1790.");
    EXPECT_EQ(e->sourceRelsArrayController()->rowCount(), 3);
    EXPECT_TRUE(e->deactivateActiveSourceButton()->isEnabled());
    e->whereUsedTable()->selectRow(0);
    saveScreenshot(e, "SourcesAddModDel");
    e->selectSource(census); // the active source's row in red
    EXPECT_EQ(e->sourceRelsArrayController()->rowCount(), 0);
    saveScreenshot(e, "SourcesAddModDel-active");
    // At its smallest every button still shows its whole text.
    const QSize frame = e->size();
    e->resize(e->minimumSizeHint());
    // The layout has to take in the new size before the widths are measured.
    QApplication::processEvents();
    for (const QPushButton* button : e->findChildren<QPushButton*>())
        if (button->isVisible())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    saveScreenshot(e, "SourcesAddModDel-narrow");
    e->resize(frame);

    e->addSource();
    FTSource* added = e->currentSource();
    ASSERT_NE(added, nullptr);
    // The new source must hold the number that the model's defaults know as the highest.
    EXPECT_EQ(added->numericId(), moc->modelDefaults()->maxSourceId());
    // The type box is editable, so the focus may be reported on the box or on the line edit inside
    // it; either will do.
    EXPECT_TRUE(e->focusWidget() == e->typesComboBox() || e->focusWidget() == e->typesComboBox()->lineEdit());
    e->field("title")->setFocus();
    type(e->field("title"), "Kew directory");
    finish(e->field("title"));
    EXPECT_EQ(added->title(), "Kew directory");
    e->typesComboBox()->setFocus();
    type(e->typesComboBox()->lineEdit(), "Trade Directory");
    finish(e->typesComboBox()->lineEdit());
    EXPECT_EQ(added->type(), "Trade Directory");
    EXPECT_TRUE(e->typesArray().contains("Trade Directory")); // offered from now on
    // With one source selected an edit goes straight in. The question is only for several.
    EXPECT_TRUE(prompts.records.isEmpty());

    // editor() looks only for a visible editor, so null means closed, not necessarily destroyed.
    // Closing must also leave no pending changes, although a source was added and edited just
    // before.
    e->closeSheet();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(moc->hasChanges());
    EXPECT_FALSE(UserDefaults::standard().stringForKey(SourcesAddModDel::kFrameName).isEmpty());
    EXPECT_FALSE(UserDefaults::standard().stringForKey(SourcesAddModDel::kTableName).isEmpty());
}

// Tab from the list of sources goes on to the source's fields, Number, Title and Author among them, as the program
// installs its keys, and leaves the chosen source chosen: Set as Active Source then takes that one.
class SourcesEditorTabLeavesTables : public SourcesWindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, since it starts the application and opens the database. A
        // fatal failure in it returns only from the base method, so the next line runs even then.
        SourcesWindowFixture::SetUp();
        TableKeys::install();
    }
};

TEST_F(SourcesEditorTabLeavesTables, TabReachesTheFieldsAndTheChosenSourceStaysChosen)
{
    source(1, {{"title", "1881 census of Kew"}});
    FTSource* will = source(2, {{"title", "Will of John Brown"}, {"author", "PCC"}});
    source(3, {{"title", "Parish register of St Anne"}});
    // Opened on the middle one of three sources with no active source set, so a selection that
    // falls back to the first or last row while tabbing is noticed at the end.
    SourcesAddModDel* e = openEditor(will);
    ASSERT_NE(e, nullptr);
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // loop below would then end at once.
    e->window()->activateWindow();
    QApplication::processEvents();
    int tried = 0;
    EXPECT_THAT(tablesKeepingTab(e, &tried), ::testing::IsEmpty());
    // Guards against an empty pass: if no table had been tried, the empty list above would prove
    // nothing.
    EXPECT_GE(tried, 1);

    QList<QWidget*> reached;
    e->tv()->setFocus(Qt::TabFocusReason);
    // Tab goes round in a circle, so the count ends the walk, or the loss of focus does. The
    // widget is noted after each press, which leaves out the table as the starting point.
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        pressKeyAt(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (QWidget* field : {static_cast<QWidget*>(e->sourceNumber()), static_cast<QWidget*>(e->field("title")),
             static_cast<QWidget*>(e->field("author"))})
        EXPECT_TRUE(reached.contains(field)) << field->objectName().toStdString() << " is not reached";
    EXPECT_EQ(e->currentSource(), will);
    e->setAsActiveSource();
    EXPECT_EQ(moc->activeSource(), will);
    e->closeSheet();
}

TEST_F(SourcesEditor, AnEditOfTwoSelectedSourcesIsAskedAboutFirst)
{
    FTSource* a = source(1, {{"title", "A"}, {"author", "Smith"}});
    FTSource* b = source(2, {{"title", "B"}, {"author", "Jones"}});
    SourcesAddModDel* e = openEditor(a);
    ASSERT_NE(e, nullptr);
    // Replaces the selection made on opening: selectRows clears it and then selects columns 0 to 5
    // of each source's row.
    selectRows(e, {a, b});
    QLineEdit* author = e->field("author");
    EXPECT_TRUE(author->text().isEmpty()); // the two differ
    EXPECT_EQ(author->placeholderText(), LocalizedString("MultipleValues"));
    EXPECT_FALSE(e->sourceNumber()->isEnabled()); // one number cannot go to two sources

    author->setFocus();
    // The reply serves one question only. The next one, raised by typing "Brown", gets the default
    // reply, which lets the edit begin.
    prompts.answer(1); // Cancel: the edit does not begin
    type(author, "X");
    finish(author);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("EditAppliesToBoth"));
    EXPECT_TRUE(author->text().isEmpty());
    EXPECT_EQ(a->author(), "Smith");
    EXPECT_EQ(b->author(), "Jones");

    // Five presses and a Return raise one question between them, so the total goes from 1 to 2.
    // Only the edited field is written to both sources; the titles stay different.
    type(author, "Brown"); // asked once, then typed on
    finish(author);
    EXPECT_EQ(prompts.records.size(), 2);
    EXPECT_EQ(a->author(), "Brown");
    EXPECT_EQ(b->author(), "Brown");
    EXPECT_EQ(a->title(), "A");
}

TEST_F(SourcesEditor, SelectedSourcesWithDifferentValuesKeepThemUnlessSomethingIsTyped)
{
    FTSource* a = source(1, {{"title", "A"}, {"author", "Smith"}, {"notes", "Seen 1990"}});
    FTSource* b = source(2, {{"title", "B"}, {"author", "Jones"}, {"notes", "Filmed\n"}});
    FTSource* c = source(3, {{"title", "C"}});
    SourcesAddModDel* e = openEditor(a);
    ASSERT_NE(e, nullptr);
    selectRows(e, {a, b, c});
    // Reads the sources anew at each call, so one helper serves before and after every step.
    const auto notesOf = [&] { return QStringList {a->notes(), b->notes(), c->notes()}; };

    // Agreeing to edit them all and then typing nothing leaves each author as it was.
    QLineEdit* author = e->field("author");
    author->setFocus();
    // The default reply agrees to the edit, then Backspace takes the X away again. The field ends
    // empty, just as it began for differing values, and that emptiness must not be written over
    // Smith and Jones.
    type(author, "X");
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(author, &backspace);
    finish(author);
    ASSERT_EQ(prompts.records.size(), 1);
    // Three sources get the text with a count; two get the "both" text instead.
    EXPECT_EQ(prompts.records[0].text, LocalizedString("AppliesToXNumberOfSources").arg(3));
    EXPECT_EQ(a->author(), "Smith");
    EXPECT_EQ(b->author(), "Jones");
    EXPECT_TRUE(c->author().isEmpty());

    // The notes format and a set of labels go at the end of each source's own notes, after one question.
    UserDefaults::standard().setString("sourceNotesFormat", "Volume: \nPage:");
    prompts.clear();
    prompts.answer(1); // Cancel
    e->appendNotesFormat();
    EXPECT_THAT(notesOf(), ElementsAre("Seen 1990", "Filmed\n", ""));
    e->appendNotesFormat();
    EXPECT_EQ(prompts.records.size(), 2);
    // The format starts after a blank line: "Seen 1990" gets two line breaks, "Filmed\n" already
    // ends in one and gets one more, and the empty notes get none.
    EXPECT_THAT(notesOf(),
        ElementsAre("Seen 1990\n\nVolume: \nPage:", "Filmed\n\nVolume: \nPage:", "Volume: \nPage:"));
    EXPECT_TRUE(e->sourceNotesTextView()->toPlainText().isEmpty()); // they still differ

    // Labels start on the next line with no blank one between: after "Page:" comes one line break,
    // then "Film: " with its own. The agreement given for the format does not carry over, so a
    // third question is asked.
    e->labelsButton()->selectLabels("Film: ");
    EXPECT_EQ(prompts.records.size(), 3);
    EXPECT_THAT(notesOf(),
        ElementsAre("Seen 1990\n\nVolume: \nPage:\nFilm: \n", "Filmed\n\nVolume: \nPage:\nFilm: \n",
            "Volume: \nPage:\nFilm: \n"));
}

TEST_F(SourcesEditor, SettingAndClearingTheActiveSourceRedrawsTheToolbarButton)
{
    FTSource* a = source(1, {{"title", "Census"}});
    FTSource* b = source(2, {{"title", "Register"}});
    // The citation is there for the deletion further down, which asks before it removes a source
    // that is cited.
    cite(b, 1);
    auto* button = doc->dovurWindow()->findChild<QToolButton*>("ActiveSourceButton");
    ASSERT_NE(button, nullptr);
    // Taken while no source is active, to compare with after each clearing.
    const QString inactiveTip = button->toolTip();
    SourcesAddModDel* e = openEditor(a);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->deactivateActiveSourceButton()->isEnabled());

    prompts.answer(1); // stay in the editor
    e->setAsActiveSource();
    EXPECT_EQ(moc->activeSource(), a);
    EXPECT_EQ(button->toolTip(), a->shortDescriptionWithNumericId());
    EXPECT_TRUE(e->deactivateActiveSourceButton()->isEnabled());
    // The row is looked up by source, since its place depends on how the list is sorted. Bold type
    // marks the active source.
    const QModelIndex row = e->sourcesArrayController()->index(e->sourcesArrayController()->rowOfSource(a), 0);
    EXPECT_TRUE(row.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_NE(editor(), nullptr);

    e->deactivateActiveSource();
    EXPECT_EQ(moc->activeSource(), nullptr);
    EXPECT_EQ(button->toolTip(), inactiveTip);
    EXPECT_FALSE(e->deactivateActiveSourceButton()->isEnabled());

    // Deleting the active source clears it and its button.
    selectRows(e, {b});
    prompts.answer(1);
    e->setAsActiveSource();
    EXPECT_EQ(button->toolTip(), b->shortDescriptionWithNumericId());
    // The reply set above was used up by setAsActiveSource, so this question gets the default one.
    // The object b can still be asked whether it is deleted, and the selection passes to the
    // source that is left.
    e->deleteSource(); // one citation: Continue
    EXPECT_TRUE(b->isDeleted());
    EXPECT_EQ(button->toolTip(), inactiveTip);
    EXPECT_EQ(e->currentSource(), a);

    // "OK, close": the editor closes.
    prompts.clear();
    e->setAsActiveSource();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(moc->activeSource(), a);
}

TEST_F(SourcesEditor, TheSearchFiltersByTheChosenFieldAndTheNumberFieldRestoresARefusedNumber)
{
    source(1, {{"title", "Census"}, {"notes", "Kew"}});
    source(2, {{"title", "Kew register"}});
    FTSource* c = source(3, {{"title", "Will"}});
    SourcesAddModDel* e = openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->searchField()->placeholderText(), SourceSearch::placeholder(LocalizedString("SourceSearchAny")));
    // Any field counts and case does not: source 1 matches by its notes, source 2 by its title,
    // and the will by neither.
    e->searchField()->setText("kew");
    EXPECT_EQ(e->sourcesArrayController()->rowCount(), 2);
    EXPECT_EQ(e->currentSource()->numericId(), 1);

    QAction* titleOption = nullptr;
    for (QAction* a : e->searchMenu()->actions())
        if (a->text() == LocalizedString("SourceSearchTitle"))
            titleOption = a;
    ASSERT_NE(titleOption, nullptr);
    // Choosing the field filters again at once with the text already there. Source 1 has Kew only
    // in its notes and drops out, so the selection moves to source 2.
    titleOption->trigger();
    EXPECT_TRUE(titleOption->isChecked());
    // The stored value is the localized menu text itself, not a key for it.
    EXPECT_EQ(UserDefaults::standard().stringForKey("sourceSearchMenuOption"), LocalizedString("SourceSearchTitle"));
    EXPECT_EQ(e->sourcesArrayController()->rowCount(), 1);
    EXPECT_EQ(e->currentSource()->numericId(), 2);

    e->searchField()->clear();
    EXPECT_EQ(e->sourcesArrayController()->rowCount(), 3);
    EXPECT_EQ(e->currentSource()->numericId(), 2); // the selection stays

    e->selectSource(c);
    e->sourceNumber()->setFocus();
    // Typing then replaces the 3 rather than adding to it. "12a" is refused whole, with no use
    // made of its leading 12, and both the field and the source keep 3.
    e->sourceNumber()->selectAll();
    type(e->sourceNumber(), "12a");
    finish(e->sourceNumber());
    EXPECT_THAT(texts(), ElementsAre(LocalizedString("SourceNumberNotANumber").arg("12a")));
    EXPECT_EQ(e->sourceNumber()->text(), "3");
    EXPECT_EQ(c->numericId(), 3);
}

TEST_F(SourcesEditor, TheWhereUsedMenuPromotesTheCitationsPerson)
{
    FTSource* s = source(1, {{"title", "Register"}});
    FTSourceRel* ofPerson = cite(s, 1, "Jane Doe").first();
    FTPicture* picture = FTPicture::initInMoc(moc, QString(), s);
    picture->setName("Church");
    FTSourceRel* ofPicture = FTSourceRel::initInMoc(moc, s, picture, QString());
    SourcesAddModDel* e = openEditor(s);
    ASSERT_NE(e, nullptr);
    WhereUsedTableView* table = e->whereUsedTable();
    WhereUsedModel* rows = e->sourceRelsArrayController();
    ASSERT_EQ(rows->rowCount(), 2);
    // The order of the two rows is the model's own, so one is looked up and the other is what
    // remains: 1 - 0 = 1 or 1 - 1 = 0.
    const int personRow = int(rows->arrangedObjects().indexOf(ofPerson));
    const int pictureRow = 1 - personRow;
    auto pointOf = [&](int row) { return table->visualRect(rows->index(row, 0)).center(); };

    // A picture's citation: the row is selected, no menu.
    EXPECT_EQ(table->rightMouseDown(pointOf(pictureRow), table->mapToGlobal(pointOf(pictureRow))), ofPicture);
    EXPECT_EQ(table->selectionModel()->selectedRows().first().row(), pictureRow);
    EXPECT_EQ(table->popupMenuFor(ofPicture), nullptr);
    // Below the last row nothing happens.
    EXPECT_EQ(table->rightMouseDown(QPoint(5, table->viewport()->height() - 2), QPoint()), nullptr);
    EXPECT_EQ(table->selectionModel()->selectedRows().first().row(), pictureRow);

    QString title;
    // Has to be set up before the right click, because the menu's exec does not return until a
    // choice is made; the zero timer fires inside the menu's own event loop. An ASSERT in here
    // leaves only the lambda, and the empty title then fails below.
    whenMenuShows([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        title = menu->actions().first()->text();
        menu->actions().first()->trigger();
    });
    table->rightMouseDown(pointOf(personRow), table->mapToGlobal(pointOf(personRow)));
    // The 1 after Jane Doe belongs to the name: cite numbers the people it makes.
    EXPECT_EQ(title, QStringLiteral("%1 Jane Doe 1 %2").arg(LocalizedString("Promote"), LocalizedString("toBeFocal")));
    EXPECT_EQ(moc->focalPerson(), ofPerson->person());
    EXPECT_EQ(table->selectionModel()->selectedRows().first().row(), personRow);
}

TEST_F(SourcesEditor, TheBusyIndicatorShowsOnlyForMoreThanAThousandCitations)
{
    // The two sides of the limit: 1000 must not show the indicator, 1001 must. The count is also
    // the source's number, which keeps the two sources apart.
    for (int count : {1000, 1001}) {
        FTSource* s = source(count, {{"title", "Big"}});
        cite(s, count);
        SourcesAddModDel* e = openEditor(s);
        ASSERT_NE(e, nullptr);
        QHeaderView* header = e->whereUsedTable()->horizontalHeader();
        // The press and the click are emitted by hand, so the state between them can be looked at:
        // the press shows the indicator, the click sorts and hides it.
        Q_EMIT header->sectionPressed(WhereUsedModel::PageRefColumn);
        EXPECT_EQ(e->sortProgressIndicator()->isHidden(), count == 1000) << count;
        Q_EMIT header->sectionClicked(WhereUsedModel::PageRefColumn);
        EXPECT_TRUE(e->sortProgressIndicator()->isHidden());
        EXPECT_TRUE(e->sourceRelsArrayController()->isSorted());
        EXPECT_EQ(e->whereUsedTable()->selectionModel()->selectedRows().first().row(), 0);
        // Closed before the next round, or editor() could find this one still visible.
        e->closeSheet();
    }
}

TEST_F(SourcesEditor, LabelSetsGoIntoTheNotesOfTheEditorAndOfTheNotesWindow)
{
    UserDefaults::standard().setObject("sourceNotesLabels", QStringList {"Film: Item: ", "Volume: Page: "});
    FTSource* s = source(1, {{"title", "Film"}, {"notes", "Seen 1990"}});
    SourcesAddModDel* e = openEditor(s);
    ASSERT_NE(e, nullptr);

    // buildMenu hands the menu over to its caller, so the test frees it.
    std::unique_ptr<QMenu> menu(e->labelsButton()->buildMenu());
    QStringList titles;
    for (QAction* a : menu->actions())
        titles << a->text();
    // The empty text is the separator, which puts the label sets at indexes 2 and 3; the trigger
    // below takes "Volume: Page: ".
    EXPECT_THAT(titles, ElementsAre(LocalizedString("AlterLabels"), "", "Film: Item: ", "Volume: Page: "));

    QTextCursor end = e->sourceNotesTextView()->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText("\n");
    // textCursor() returns a copy, so the moved cursor must be put back. The labels then go in
    // after the new line break, each on a line of its own.
    e->sourceNotesTextView()->setTextCursor(end);
    e->searchField()->setFocus(); // the notes are not the key view
    menu->actions()[3]->trigger();
    EXPECT_EQ(s->notes(), "Seen 1990\nVolume: \nPage: \n");

    SourceNotes notes(s, e);
    notes.show();
    EXPECT_EQ(notes.tvNotes()->toPlainText(), "Seen 1990\nVolume: \nPage: \n");
    QTextCursor start = notes.tvNotes()->textCursor();
    // With the cursor at the start the labels land before "Seen 1990", which shows that they go in
    // at the cursor and not at the end.
    start.movePosition(QTextCursor::Start);
    notes.tvNotes()->setTextCursor(start);
    notes.labelsButton()->selectLabels("Film: Item: ");
    saveScreenshot(&notes, "SourceNotes");
    notes.windowShouldClose();
    EXPECT_EQ(s->notes(), "Film: \nItem: \nSeen 1990\nVolume: \nPage: \n");
}

TEST_F(SourcesEditor, TheLabelsEditorStoresItsRowsNormalised)
{
    UserDefaults::standard().setObject("sourceNotesLabels", QStringList {"Film: Item: ", "Census Year: Piece: "});
    SourceNotesLabelsEditor labels;
    labels.show();
    ASSERT_EQ(labels.table()->count(), 2);
    labels.addRow();
    // The semicolon ends a label and the comma is dropped, so this is stored as two labels,
    // "Volume: " and "Page Line: ".
    labels.table()->item(2)->setText("Volume; Page, Line");
    labels.addRow(); // left empty
    saveScreenshot(&labels, "SourceNotesLabelsEditor");
    labels.windowShouldClose();
    // The sets come back in alphabetical order, the new one last and the empty row left out.
    EXPECT_THAT(UserDefaults::standard().stringListForKey("sourceNotesLabels"),
                ElementsAre("Census Year: Piece: ", "Film: Item: ", "Volume: Page Line: "));
}

TEST_F(SourcesEditor, TheSplitKeepsItsShareAtMostNinetyFivePercent)
{
    FTSource* s = source(1);
    SourcesAddModDel::setSplitViewPercent(0.99);
    SourcesAddModDel* e = openEditor(s);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(SourcesAddModDel::splitViewPercent(), 0.95);
    const QList<int> sizes = e->splitView()->sizes();
    // sizes() leaves out the splitter's handle, and the panes are whole pixels, hence the
    // tolerance of 0.02.
    const double share = double(sizes[0]) / (sizes[0] + sizes[1]);
    EXPECT_NEAR(share, 0.95, 0.02);

    e->splitView()->setSizes({300, 700});
    // setSizes only gives proportions, which the splitter fits to its real width, so the sizes are
    // read back. The expected share is of the whole width, handle included, and is compared once
    // the editor has closed.
    const QList<int> set = e->splitView()->sizes();
    const double expected = double(set[0]) / e->splitView()->width();
    e->closeSheet();
    EXPECT_NEAR(SourcesAddModDel::splitViewPercent(), expected, 0.001);
}

TEST_F(SourcesEditor, TheNotificationOpensTheEditorOnItsSource)
{
    source(1);
    FTSource* second = source(2);
    // The source travels as the notification's object, and the editor must be there as soon as
    // post returns. The second source is used so that opening on the first row would not pass.
    NotificationCenter::defaultCenter().post("SourcesAddModDel", second, moc);
    SourcesAddModDel* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->currentSource(), second);
}
