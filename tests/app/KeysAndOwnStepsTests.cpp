// The keys do what the user asked, in the running program on the sample database, keys struck as the window system
// delivers them: a new child's name goes on to the child's sex whatever ends it, in the family window and on the
// Family page alike; Ctrl+Z and Ctrl+Shift+Z undo and redo the program's last change from every kind of field, and
// take back a field's own typing first.

#include "MenuWalkFixture.h"

#include "diagrams/CdPerson.h"
#include "diagrams/NewRelativeEntry.h"

#include "editor/FamilyCouple.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/FamilyChildrenModel.h"
#include "editor/ui/FamilyDialogController.h"
#include "editor/ui/FamilyDialogTableView.h"
#include "editor/ui/InfoAreaController.h"
#include "editor/ui/InfoArea_Events.h"
#include "editor/ui/InfoArea_Events_TableView.h"
#include "editor/ui/InfoArea_Family2.h"
#include "editor/ui/InfoArea_Family2_TableView.h"
#include "editor/ui/InfoArea_Notes.h"
#include "editor/ui/InfoArea_Self.h"
#include "editor/ui/InfoArea_Story.h"
#include "editor/ui/NotesTextEdit.h"
#include "editor/ui/NotesWindow.h"
#include "editor/ui/StoryTextEdit.h"

#include "pictures/ui/TranscriptionController.h"

#include "sources/ui/SourceNotes.h"
#include "sources/ui/SourceReferenceDialog.h"
#include "sources/ui/SourcesAddModDel.h"

#include "tools/ui/ProjectViewsAddModDel.h"
#include "tools/ui/TodoAdd.h"

#include "shell/ui/DocumentController.h"
#include "shell/ui/FindPersonSearchField.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"

#include "DatabaseContents.h"
#include "KeyStrokes.h"
#include "NamesOf.h"
#include "Screenshot.h"
#include "TabOrder.h"
#include "TestSupport.h"
#include "WindowWalk.h"

#include "platform/ui/StoredValuesWindow.h"
#include "platform/ui/WindowKeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QHash>
#include <QImage>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QScopeGuard>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

namespace {

// A left click, as the window system gives one: the widget under it takes the focus first.
void click(QWidget* widget, QPoint at)
{
    QWidget* focusing = widget;
    while (focusing && !(focusing->focusPolicy() & Qt::ClickFocus))
        focusing = focusing->parentWidget();
    if (focusing)
        focusing->setFocus(Qt::MouseFocusReason);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A key struck at the widget with the keyboard.
void strike(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    strikeKey(focus, key, modifiers);
}

class KeysAndOwnSteps : public MenuWalkFixture {
protected:
    void SetUp() override
    {
        MenuWalkFixture::SetUp();
        main = openSample(controller);
        ASSERT_TRUE(main);
        moc = document->moc();
        editor = qobject_cast<InfoAreaController*>(document->pInfoArea());
        ASSERT_TRUE(editor);
        // A couple of the sample's: its focal person and their first partner.
        focal = moc->focalPerson();
        ASSERT_TRUE(focal);
        ASSERT_FALSE(focal->spouses().isEmpty());
        partner = focal->spouses().first();
        activate(main);
    }

    static void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        TestSupport::waitUntil([window] { return QApplication::activeWindow() == window; }, "the window to be active");
    }

    // The undo tests: the question Edit > Undo asks before undoing is answered yes, and the person's pages show
    // the focal person.
    void answerYesOnTheFocalPerson()
    {
        recorder.preferred = { L("Yes") };
        moc->modelDefaults()->setSelectedPerson(focal);
        QApplication::processEvents();
    }

    InfoArea_Self* selfPage() const { return editor->pSelf(); }
    EditorLineEdit* titleField() const { return selfPage()->field(InfoArea_Self::Title); }

    // A fact typed as the user types it: the person's title, then Tab. The keyboard goes on to the next field.
    void typeTitle(const QString& title)
    {
        ASSERT_TRUE(editor->choosePage(QStringLiteral("pSelf")));
        titleField()->setFocus(Qt::TabFocusReason);
        titleField()->selectAll();
        strikeKeys(title);
        strike(Qt::Key_Tab);
        ASSERT_EQ(focal->title(), title);
    }

    void focusPage(const char* page, QWidget* field)
    {
        ASSERT_TRUE(editor->choosePage(QString::fromLatin1(page)));
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    // Undo asked for as "Undo: <step>", or redo, since `from` in what the prompts were shown.
    QStringList questions(qsizetype from = 0) const
    {
        QStringList out;
        for (qsizetype i = from; i < recorder.seen.size(); ++i)
            if (recorder.seen[i].startsWith(L("Undo") + ": ") || recorder.seen[i].startsWith(L("Redo") + ": "))
                out << recorder.seen[i];
        return out;
    }

    AppController controller;
    QMainWindow* main = nullptr;
    FTMoc* moc = nullptr;
    InfoAreaController* editor = nullptr;
    FTPerson* focal = nullptr;
    FTPerson* partner = nullptr;
};

// ---- A new child's name, whatever ends it, goes on to the child's sex ---------------------------------------------

// How a name typed into the new-child row is ended, in the table `table` of a window whose other field is `elsewhere`:
// a key that leaves the cell, or a click elsewhere.
struct Ending {
    const char* how;
    std::function<void(FamilyTableView* table, QWidget* elsewhere)> end;
};

// A key struck at the cell being typed into.
Ending leavingKey(const char* how, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { how, [key, modifiers](FamilyTableView*, QWidget*) {
                strikeKey(QApplication::focusWidget(), key, modifiers);
            } };
}

// Every key that leaves a cell of the children table, and the clicks after them.
const QList<Ending>& endings()
{
    static const QList<Ending> all = {
        leavingKey("Return", Qt::Key_Return),
        leavingKey("Enter", Qt::Key_Enter, Qt::KeypadModifier),
        leavingKey("Tab", Qt::Key_Tab),
        leavingKey("Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier),
        leavingKey("Up", Qt::Key_Up),
        leavingKey("Down", Qt::Key_Down),
        leavingKey("Right at the end of the name", Qt::Key_Right),
        leavingKey("Page Up", Qt::Key_PageUp),
        leavingKey("Page Down", Qt::Key_PageDown),
        // Home and End only move the caret: the name is still being typed until Left leaves it from its start.
        { "Left at the start of the name",
            [](FamilyTableView* table, QWidget*) {
                const QModelIndex name = table->editingIndex();
                strikeKey(QApplication::focusWidget(), Qt::Key_Home);
                strikeKey(QApplication::focusWidget(), Qt::Key_End);
                strikeKey(QApplication::focusWidget(), Qt::Key_Home);
                EXPECT_EQ(table->editingIndex(), name) << "Home or End ended the name";
                strikeKey(QApplication::focusWidget(), Qt::Key_Left);
            } },
        { "a click on a cell of another child",
            [](FamilyTableView* table, QWidget*) {
                const QRect cell
                    = table->visualRect(table->model()->index(0, table->columnOf(QStringLiteral("birthDate"))));
                click(table->viewport(), cell.center());
            } },
        { "a click on another field",
            [](FamilyTableView*, QWidget* elsewhere) { click(elsewhere, elsewhere->rect().center()); } },
    };
    return all;
}

// The endings by a key alone.
QList<Ending> leavingKeys()
{
    QList<Ending> keys = endings();
    keys.resize(keys.size() - 2);
    return keys;
}

// Each way of ending a new child's name in `table`: the child is made of the name, of the usual sex of its first name
// or else of none, and its sex cell takes the keyboard with that letter selected; the letter typed there is the
// child's sex, and nobody else is made.
void endingsGoOnToTheSex(
    FamilyTableView* table, QWidget* elsewhere, FTMoc* moc, const QStringList& names, const QString& screenshot)
{
    FamilyChildrenModel* children = table->childrenModel();
    ASSERT_TRUE(children);
    ASSERT_GE(children->childCount(), 1) << "a child to click on";
    ASSERT_EQ(names.size(), endings().size());
    for (qsizetype i = 0; i < endings().size(); ++i) {
        const Ending& e = endings()[i];
        SCOPED_TRACE(e.how);
        const int people = moc->count<FTPerson>();
        const int row = children->rowCount() - 1;
        ASSERT_TRUE(table->editColumn(QStringLiteral("name"), row));
        strikeKeys(names[i]);
        e.end(table, elsewhere);
        // What the end set going (the focus taken back from a field clicked) has happened.
        QApplication::processEvents();
        ASSERT_EQ(table->editingIndex(), children->index(row, table->columnOf(QStringLiteral("gender"))));
        FTPerson* child = children->child(row);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->name().toUpper(), names[i].toUpper()); // family names may be typed in capitals
        const QString usual = names[i].startsWith("Edward") ? L("MaleShort") : QString();
        EXPECT_EQ(child->gender(), usual);
        auto* cell = qobject_cast<QLineEdit*>(table->currentEditor());
        ASSERT_TRUE(cell);
        EXPECT_EQ(QApplication::focusWidget(), cell);
        EXPECT_EQ(cell->selectedText(), usual);
        if (i == 0)
            saveScreenshot(table->window(), screenshot);
        const QString letter = usual == L("MaleShort") ? L("FemaleShort") : L("MaleShort");
        strikeKeys(letter);
        strike(Qt::Key_Tab);
        EXPECT_EQ(child->gender(), letter);
        EXPECT_EQ(moc->count<FTPerson>(), people + 1);
        EXPECT_EQ(personNamed(*moc, letter), nullptr);
        table->abandonEditing();
    }
}

} // namespace

TEST_F(KeysAndOwnSteps, ANewChildsNameGoesOnToItsSexInTheFamilyWindow)
{
    FamilyDialogController dialog(focal, partner, moc);
    dialog.resize(1000, 640);
    activate(&dialog);
    endingsGoOnToTheSex(dialog.tvChildren(), dialog.field(FamilyCouple::Tag::MarriageDate), moc,
        { "Zebedee Quill", "Ozias Quill", "Evander Quill", "Edward Quill", "Zorvan Quill", "Yelric Quill",
            "Xanthor Quill", "Quorvel Quill", "Nuddle Quill", "Tessop Quill", "Thaddeus Quill", "Lysander Quill" },
        "family-window-new-childs-sex");
}

TEST_F(KeysAndOwnSteps, ANewChildsNameGoesOnToItsSexOnTheFamilyPage)
{
    moc->modelDefaults()->setSelectedPerson(focal);
    ASSERT_TRUE(editor->choosePage(QStringLiteral("pFamily2")));
    auto* page = qobject_cast<InfoArea_Family2*>(editor->page(QStringLiteral("pFamily2")));
    ASSERT_TRUE(page);
    TestSupport::waitUntil([page] { return page->wife() != nullptr; }, "the couple to be shown");
    endingsGoOnToTheSex(page->tableView(), page->field(FamilyCouple::Tag::MarriageDate), moc,
        { "Ignatius Quill", "Peregrine Quill", "Quintus Quill", "Edward Quillon", "Tormund Quill", "Saravin Quill",
            "Rhovan Quill", "Qelmar Quill", "Nuddle Quillet", "Tessop Quillet", "Absalom Quill", "Jedidiah Quill" },
        "family-page-new-childs-sex");
}

TEST_F(KeysAndOwnSteps, ABlankNewChildsNameLetsTabGoOnAndNothingTypedMakesAChild)
{
    FamilyDialogController dialog(focal, partner, moc);
    activate(&dialog);
    FamilyDialogTableView* table = dialog.tvChildren();
    const int people = moc->count<FTPerson>();
    const int row = dialog.childrenModel()->rowCount() - 1;
    ASSERT_TRUE(table->editColumn(QStringLiteral("name"), row));
    strike(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_FALSE(table == focus || table->isAncestorOf(focus)) << focus->metaObject()->className();
    strikeKeys("M");
    strike(Qt::Key_Tab);
    EXPECT_EQ(moc->count<FTPerson>(), people);
    EXPECT_EQ(personNamed(*moc, QStringLiteral("M")), nullptr);
}

// ---- Ctrl+Z and Ctrl+Shift+Z wherever the keyboard is --------------------------------------------------------------

// The program's last change (a fact typed, then Tab) undone by Ctrl+Z and redone by Ctrl+Shift+Z with the question
// Edit > Undo asks, whichever kind of field the keyboard is in, untouched, in the main window or a child window.
TEST_F(KeysAndOwnSteps, CtrlZUndoesTheLastChangeAndCtrlShiftZRedoesItFromEveryKindOfField)
{
    answerYesOnTheFocalPerson();
    const QList<std::pair<const char*, std::function<void()>>> kinds = {
        { "the field Tab went on to", [] {} },
        { "an untouched date field", [this] { focusPage("pSelf", selfPage()->field(InfoArea_Self::DeathDate)); } },
        { "a table's cell",
            [this] {
                auto* events = qobject_cast<InfoArea_Events*>(editor->page(QStringLiteral("pEvents")));
                ASSERT_TRUE(events);
                ASSERT_TRUE(editor->choosePage(QStringLiteral("pEvents")));
                InfoArea_Events_TableView* table = events->tableView();
                TestSupport::waitUntil([table] { return table->model()->rowCount() > 0; }, "the events to be listed");
                QModelIndex cell;
                for (int c = 0; !cell.isValid() && c < table->model()->columnCount(); ++c)
                    if (table->model()->index(0, c).flags() & Qt::ItemIsEditable)
                        cell = table->model()->index(0, c);
                ASSERT_TRUE(table->editCell(cell));
                ASSERT_EQ(QApplication::focusWidget(), table->currentEditor());
            } },
        { "the notes",
            [this] {
                auto* notes = qobject_cast<InfoArea_Notes*>(editor->page(QStringLiteral("pNotes")));
                ASSERT_TRUE(notes);
                focusPage("pNotes", notes->textView());
            } },
        { "the story",
            [this] {
                auto* story = qobject_cast<InfoArea_Story*>(editor->page(QStringLiteral("pStory")));
                ASSERT_TRUE(story);
                focusPage("pStory", story->tv());
            } },
        // A child window of the main window: the Family page's notes of a partner.
        { "a child window",
            [this] {
                ASSERT_TRUE(editor->choosePage(QStringLiteral("pFamily2")));
                auto* page = qobject_cast<InfoArea_Family2*>(editor->page(QStringLiteral("pFamily2")));
                ASSERT_TRUE(page);
                TestSupport::waitUntil([page] { return page->husband() != nullptr; }, "the couple to be shown");
                page->editNotes(FamilyCouple::Tag::HusbandNotesButton);
                NotesWindow* notes = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* n = qobject_cast<NotesWindow*>(w); n && n->isVisible())
                        notes = n;
                ASSERT_TRUE(notes);
                activate(notes);
                auto* text = qobject_cast<NotesTextEdit*>(notes->tabView()->currentWidget());
                if (!text)
                    text = notes->tabView()->currentWidget()->findChild<NotesTextEdit*>();
                ASSERT_TRUE(text);
                text->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), text);
            } },
    };
    // Ctrl+Shift+Z, and every other key the desktop gives redo (Ctrl+Y), taken in turn.
    QList<QKeyCombination> redoKeys = { QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) };
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(k[0]))
            redoKeys << k[0];
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const auto& [what, focus] = kinds[i];
        const QKeyCombination redo = redoKeys[i % redoKeys.size()];
        SCOPED_TRACE(std::string(what) + ", redone by " + QKeySequence(redo).toString().toStdString());
        const QString title = QStringLiteral("Keeper of the Rolls %1").arg(i + 1);
        const QString before = focal->title();
        typeTitle(title);
        focus();
        const QPointer<QWidget> field = QApplication::focusWidget();
        ASSERT_TRUE(field);
        const qsizetype asked = recorder.seen.size();
        strike(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(focal->title(), before);
        EXPECT_EQ(questions(asked).size(), 1) << recorder.seen.mid(asked).join(" | ").toStdString();
        // The keyboard back where it was (the undo, as Edit > Undo, ended every edit); the same step brought back.
        focus();
        if (!QApplication::focusWidget() && field)
            field->setFocus(Qt::MouseFocusReason);
        strike(redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(focal->title(), title);
        // The questions Edit > Undo and Edit > Redo ask, of the step typed.
        const QStringList asks = questions(asked);
        ASSERT_EQ(asks.size(), 2) << recorder.seen.mid(asked).join(" | ").toStdString();
        EXPECT_TRUE(asks[0].startsWith(L("Undo") + ": ")) << asks[0].toStdString();
        EXPECT_EQ(asks[1], L("Redo") + asks[0].mid(L("Undo").size()));
    }
}

// A field that holds typing of its own takes it back (and brings it back) first, without a question; once it has
// none, the key is the program's.
TEST_F(KeysAndOwnSteps, AFieldsOwnTypingIsTakenBackFirst)
{
    answerYesOnTheFocalPerson();
    const QString before = focal->title();
    typeTitle(QStringLiteral("Warden of the Marches"));
    // Typing of its own in the next field: Ctrl+Z takes it back, Ctrl+Shift+Z brings it back, and nothing is asked.
    EditorLineEdit* date = selfPage()->field(InfoArea_Self::DeathDate);
    focusPage("pSelf", date);
    const QString shown = date->text();
    date->end(false);
    strikeKeys(" abt");
    const qsizetype asked = recorder.seen.size();
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(date->text(), shown);
    strike(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(date->text(), shown + " abt");
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(date->text(), shown);
    EXPECT_TRUE(questions(asked).isEmpty());
    // With nothing of its own left, the next Ctrl+Z is the program's.
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(focal->title(), before);
    EXPECT_EQ(questions(asked).size(), 1);

    // A text area alike.
    auto* notes = qobject_cast<InfoArea_Notes*>(editor->page(QStringLiteral("pNotes")));
    ASSERT_TRUE(notes);
    focusPage("pNotes", notes->textView());
    const QString text = notes->textView()->toPlainText();
    strikeKeys("Seen at York");
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes->textView()->toPlainText(), text);
    EXPECT_EQ(questions(asked).size(), 1);
}

// ---- A window without a menu ---------------------------------------------------------------------------------------

// The family window holds the program until it closes, and has no Edit menu: Ctrl+Z and Ctrl+Shift+Z in a field with
// no typing of its own undo and redo the database's last change with the questions Edit > Undo and Redo ask, and the
// window shows what is stored afterwards; Alt and a letter types nothing into its fields.
TEST_F(KeysAndOwnSteps, InTheFamilyWindowTheKeysUndoAndRedoTheDatabaseAndAltTypesNothing)
{
    answerYesOnTheFocalPerson();
    FamilyDialogController dialog(focal, partner, moc);
    activate(&dialog);
    EditorLineEdit* place = dialog.field(FamilyCouple::Tag::MarriagePlace);
    EditorLineEdit* date = dialog.field(FamilyCouple::Tag::MarriageDate);
    FTSpouseRel* couple = dialog.spouseRel();
    ASSERT_TRUE(couple);
    const auto storedPlace = [couple] { return couple->marriage() ? couple->marriage()->place() : QString(); };
    const QString before = storedPlace();

    // Alt and a letter (with Shift too) typed into the place: nothing, and Close writes nothing.
    place->setFocus(Qt::TabFocusReason);
    place->end(false);
    strikeKey(place, Qt::Key_E, Qt::AltModifier, "e");
    strikeKey(place, Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier, "V");
    EXPECT_EQ(place->text(), before);

    // A place typed, then Tab: a step of the database.
    place->selectAll();
    strikeKeys("Ripon");
    strike(Qt::Key_Tab);
    ASSERT_EQ(storedPlace(), "Ripon");
    date->setFocus(Qt::TabFocusReason);
    const qsizetype asked = recorder.seen.size();
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(storedPlace(), before);
    EXPECT_EQ(place->text(), before) << "the window shows what the undo left";
    date->setFocus(Qt::TabFocusReason);
    strike(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(storedPlace(), "Ripon");
    EXPECT_EQ(place->text(), "Ripon");
    const QStringList asks = questions(asked);
    ASSERT_EQ(asks.size(), 2) << recorder.seen.mid(asked).join(" | ").toStdString();
    EXPECT_TRUE(asks[0].startsWith(L("Undo") + ": ")) << asks[0].toStdString();
    EXPECT_EQ(asks[1], L("Redo") + asks[0].mid(L("Undo").size()));
    saveScreenshot(&dialog, "family-window-after-ctrl-shift-z");
}

// A field typed into and deleted back to what it showed is still being edited when the keys take back the step
// that wrote it: it shows what the undo left, and neither the end of its edit nor Close writes the old text back.
TEST_F(KeysAndOwnSteps, AFieldTypedAndDeletedBackWritesNothingBackAfterAnUndo)
{
    answerYesOnTheFocalPerson();
    FTSpouseRel* couple = nullptr;
    QString before;
    const auto storedPlace = [&couple] { return couple->marriage() ? couple->marriage()->place() : QString(); };
    {
        FamilyDialogController first(focal, partner, moc);
        activate(&first);
        couple = first.spouseRel();
        ASSERT_TRUE(couple);
        before = storedPlace();
        first.field(FamilyCouple::Tag::MarriagePlace)->setFocus(Qt::TabFocusReason);
        first.field(FamilyCouple::Tag::MarriagePlace)->selectAll();
        strikeKeys("Ripon");
        strike(Qt::Key_Tab);
        ASSERT_EQ(storedPlace(), "Ripon");
    }
    // Typed and deleted back in a window opened afterwards, the field's own steps taken back too: its text is what
    // is stored, and still an edit.
    FamilyDialogController dialog(focal, partner, moc);
    activate(&dialog);
    EditorLineEdit* place = dialog.field(FamilyCouple::Tag::MarriagePlace);
    place->setFocus(Qt::TabFocusReason);
    place->end(false);
    strikeKeys("x");
    strike(Qt::Key_Backspace);
    while (WindowKeys::hasOwnStep(place, false))
        strike(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(place->text(), "Ripon");
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(storedPlace(), before);
    EXPECT_EQ(place->text(), before);
    strike(Qt::Key_Tab);
    EXPECT_EQ(storedPlace(), before) << "the end of the edit wrote the old text back";
    dialog.findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_EQ(storedPlace(), before) << "Close wrote the old text back";
}

// ---- Each child of the family window its own step ------------------------------------------------------------------

// A spouse typed into the diagram's empty box opens the family window on the couple; each child typed there is a step
// of its own, as from the Family... button: the spouse's "Add" takes back the spouse alone, and every question names
// what it takes back.
TEST_F(KeysAndOwnSteps, ChildrenTypedIntoTheFamilyWindowOfANewSpouseAreStepsOfTheirOwn)
{
    answerYesOnTheFocalPerson();
    ASSERT_TRUE(editor->choosePage(QStringLiteral("pSelf"))); // the family page would leave the window out
    // A man with no children yet: no other window asks about them first.
    FTPerson* orlin = FTPerson::initInMoc(moc, QStringLiteral("Orlin Quill"), L("MaleShort"));
    moc->undoManager()->closeOpenGroups();
    bool opened = false;
    QStringList children;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FamilyDialogController*>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (!dialog)
            return;
        // Closed however the callback ends, so that a failure never leaves the window waiting.
        const auto close = qScopeGuard([dialog] { dialog->done(QDialog::Accepted); });
        activate(dialog);
        FamilyDialogTableView* table = dialog->tvChildren();
        for (const char* name : { "Rho Quill", "Sabine Quill" }) {
            ASSERT_TRUE(table->editColumn(QStringLiteral("name"), dialog->childrenModel()->rowCount() - 1));
            strikeKeys(name);
            strike(Qt::Key_Return);
            strikeKeys(L("FemaleShort"));
            strike(Qt::Key_Tab);
            const FTPerson* child = dialog->childrenModel()->child(dialog->childrenModel()->childCount() - 1);
            ASSERT_TRUE(child) << name;
            children << child->name();
            // The event loop turns between two children typed, as it does between the user's keys.
            QApplication::processEvents();
        }
    });
    FTPerson* spouse = NewRelativeEntry::createNewPerson(
        orlin, CdPerson::kSpouse, FTPcRel::kNatural, QStringLiteral("Ann Quill, %1").arg(L("FemaleShort")));
    ASSERT_TRUE(opened) << "the family window did not open";
    ASSERT_TRUE(spouse);
    ASSERT_EQ(children.size(), 2);
    moc->undoManager()->closeOpenGroups();
    // Newest first: each child alone (its sex typed after it a step of its own), then the spouse alone. A step that
    // adds a person takes back that person and nobody else.
    QStringList added;
    for (int undone = 0; undone < 8 && !orlin->spouses().isEmpty(); ++undone) {
        const qsizetype asked = recorder.seen.size();
        const int people = moc->count<FTPerson>();
        controller.undo();
        const QStringList asks = questions(asked);
        ASSERT_EQ(asks.size(), 1);
        const QString adding = L("Undo") + ": " + L("Add") + " ";
        if (!asks[0].startsWith(adding)) {
            EXPECT_EQ(moc->count<FTPerson>(), people) << asks[0].toStdString();
            continue;
        }
        added << asks[0].mid(adding.size());
        EXPECT_EQ(moc->count<FTPerson>(), people - 1) << asks[0].toStdString() << " took back more than it names";
    }
    EXPECT_EQ(added, (QStringList { children[1], children[0], spouse->name() }));
    EXPECT_FALSE(orlin->isDeleted());
}

// ---- The find box ---------------------------------------------------------------------------------------------------

// The typing of the search under way is one step of the find box's own, however it was typed; searches before it are
// none: after five searches, Ctrl+Z takes back the sixth one's typing, and the next press the last change of the
// database (the focal person the fifth search chose).
TEST_F(KeysAndOwnSteps, TheFindBoxTakesBackTheSearchUnderWayAloneNeverTheSearchesBefore)
{
    FindPersonSearchField* field = document->toolbarController()->findPersonSearchField();
    ASSERT_TRUE(field);
    for (const char* name : { "Victoria", "Albert", "Edward", "Louise", "Arthur" }) {
        SCOPED_TRACE(name);
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        strikeKeys(name);
        strike(Qt::Key_Return); // searches now
        strike(Qt::Key_Down);   // into the list, at its first person
        strike(Qt::Key_Return); // that person chosen
        ASSERT_NE(QApplication::focusWidget(), field);
    }
    field->setFocus(Qt::TabFocusReason);
    const QString fifth = field->text();
    field->end(false);
    strikeKeys(" Ed");
    strike(Qt::Key_Backspace);
    strikeKeys("dw");
    ASSERT_EQ(field->text(), fifth + " Edw");
    const qsizetype asked = recorder.seen.size();
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), fifth) << "the typing under way taken back whole";
    EXPECT_TRUE(questions(asked).isEmpty());
    strike(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), fifth + " Edw");
    strike(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(field->text(), fifth);
    // Nothing of its own left: the database's last change, the fifth search's focal person (answered No).
    strike(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), fifth);
    const QStringList asks = questions(asked);
    ASSERT_EQ(asks.size(), 1) << recorder.seen.mid(asked).join(" | ").toStdString();
    EXPECT_TRUE(asks[0].startsWith(L("Undo") + ": " + L("FocusOn"))) << asks[0].toStdString();
}

// ---- Every window the program opens --------------------------------------------------------------------------------

namespace {

// The text fields of `page` a user types into now: not read-only, not a cell's editor (the table's own), not the
// line of a combo or spin box (the box is the field).
QList<QWidget*> typingFields(QWidget* page)
{
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != page->window() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        bool inView = false;
        for (const QWidget* p = w->parentWidget(); p && !inView; p = p->parentWidget())
            inView = qobject_cast<const QAbstractItemView*>(p) != nullptr;
        if (inView)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (!line->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget())
                && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                out << w;
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            if (!text->isReadOnly())
                out << w;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly())
                out << w;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                out << w;
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly())
                out << w;
        }
    }
    return out;
}

// Gives `field` the keyboard as Tab would; false when neither it nor its line took it.
bool focusOn(QWidget* field)
{
    field->setFocus(Qt::TabFocusReason);
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

// A letter that names no command in `window` with Alt: none of its buttons', labels', boxes', tabs' or menus'
// underlined letters, nor an action's key.
QChar freeAltLetter(QWidget* window)
{
    QList<QKeySequence> taken;
    const auto take = [&taken](const QString& text) {
        if (const QKeySequence m = QKeySequence::mnemonic(text); !m.isEmpty())
            taken << m;
    };
    for (QObject* o : window->findChildren<QObject*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            take(b->text());
        else if (auto* l = qobject_cast<QLabel*>(o))
            take(l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(o))
            take(g->title());
        else if (auto* t = qobject_cast<QTabBar*>(o))
            for (int i = 0; i < t->count(); ++i)
                take(t->tabText(i));
        else if (auto* a = qobject_cast<QAction*>(o)) {
            take(a->text());
            taken << a->shortcuts();
        }
    }
    for (const QChar c : QStringLiteral("QJXZKVYWGUPBFMHDCLNOTRSIAE")) {
        const QKeySequence alt(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (c.unicode() - u'A'))));
        const QKeySequence altShift(
            QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key(Qt::Key_A + (c.unicode() - u'A'))));
        if (!taken.contains(alt) && !taken.contains(altShift))
            return c;
    }
    return {};
}

// The database the keys undo in `window`: the one whose main window holds it, else the one in front.
FTMoc* databaseOf(QWidget* window)
{
    DOvurDocument* doc = DocumentController::shared().documentOf(window);
    if (!doc)
        doc = DocumentController::shared().currentDocument();
    return doc ? doc->moc() : nullptr;
}

} // namespace

// ---- Every window that shows a stored value in a field of its own -----------------------------------------------

// A window that writes what its own field holds as its edit ends or as the window closes, opened on a record of the
// sample: a change typed there and written by its Close is taken back by Ctrl+Z in a window opened afterwards,
// answered Yes; that window shows what is stored, and whichever way it ends (its Close, Escape, its title bar's
// close) it writes nothing of what the undo took back.
TEST_F(KeysAndOwnSteps, AWindowThatShowsAStoredValueWritesNothingBackAfterAnUndoHoweverItEnds)
{
    answerYesOnTheFocalPerson();
    FTSource* source = FTSource::initInMoc(moc);
    FTSourceRel* citation = FTSourceRel::initInMoc(moc, source, focal, QString());
    FTPicture* picture = FTPicture::initInMoc(moc, QString(), focal);
    if (moc->fetch<FTProjectView>().isEmpty())
        FTProjectView::initInMoc(moc);
    ASSERT_TRUE(moc->saveMoc());
    moc->undoManager()->closeOpenGroups();

    struct Kind {
        const char* name;
        std::function<QDialog*()> open;
        std::function<QWidget*(QDialog*)> field;
        std::function<QString()> stored;
    };
    const QList<Kind> kinds = {
        { "Source Notes", [&] { return new SourceNotes(source, main); },
            [](QDialog* d) { return static_cast<SourceNotes*>(d)->tvNotes(); }, [&] { return source->notes(); } },
        { "the citation sheet",
            [&] { return new SourceReferenceDialog(CitationDialogs::Kind::Person, citation, main); },
            [](QDialog* d) { return static_cast<SourceReferenceDialog*>(d)->pageRefField(); },
            [&] { return citation->reference(); } },
        { "Project Views' name",
            [&] {
                auto* views = new ProjectViewsAddModDel(moc, main);
                views->selectRow(0);
                return static_cast<QDialog*>(views);
            },
            [](QDialog* d) { return static_cast<ProjectViewsAddModDel*>(d)->nameField(); },
            [&] {
                const QList<FTProjectView*> views = moc->fetch<FTProjectView>();
                QStringList names;
                for (const FTProjectView* v : views)
                    names << v->name();
                names.sort();
                return names.join('|');
            } },
        { "Transcription",
            [&] {
                auto* t = new TranscriptionController(main);
                t->setOwner(focal);
                t->setPicture(picture);
                return static_cast<QDialog*>(t);
            },
            [](QDialog* d) { return static_cast<TranscriptionController*>(d)->transcription(); },
            [&] { return QTextDocumentFragment::fromHtml(picture->transcription()).toPlainText(); } },
        { "the to-do note", [&] { return new TodoAdd(focal, main); },
            [](QDialog* d) { return static_cast<TodoAdd*>(d)->textView(); }, [&] { return focal->todo(); } },
    };
    const auto closeButton = [](QDialog* d) -> QAbstractButton* {
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->text().remove('&') == L("Close"))
                return b;
        return nullptr;
    };
    const QList<std::pair<const char*, std::function<void(QDialog*)>>> ends = {
        { "Close", [&](QDialog* d) { closeButton(d)->click(); } },
        { "Escape", [](QDialog*) { strike(Qt::Key_Escape); } },
        { "the title bar", [](QDialog* d) { d->close(); } },
    };
    int typed = 0;
    for (const Kind& kind : kinds) {
        for (const auto& [how, end] : ends) {
            SCOPED_TRACE(std::string(kind.name) + ", ended by " + how);
            const QString before = kind.stored();
            {
                // A change typed into the window's own field, written as its Close ends it.
                std::unique_ptr<QDialog> window(kind.open());
                activate(window.get());
                ASSERT_TRUE(focusOn(kind.field(window.get())));
                strike(Qt::Key_End, Qt::ControlModifier);
                strikeKeys(QStringLiteral(" Undone %1").arg(++typed));
                ASSERT_TRUE(closeButton(window.get()));
                closeButton(window.get())->click();
            }
            moc->undoManager()->closeOpenGroups();
            ASSERT_NE(kind.stored(), before) << "the typing was not written";
            // Taken back from a window opened on what it wrote, then that window ended.
            std::unique_ptr<QDialog> window(kind.open());
            activate(window.get());
            QWidget* field = kind.field(window.get());
            ASSERT_TRUE(focusOn(field));
            const qsizetype asked = recorder.seen.size();
            strike(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(questions(asked).size(), 1);
            ASSERT_EQ(kind.stored(), before) << "Ctrl+Z took nothing back";
            if (kind.name != std::string("Project Views' name")) {
                EXPECT_EQ(fieldText(field).trimmed(), before.trimmed()) << "the window shows what the undo left";
            }
            if (window->isVisible()) {
                field->setFocus(Qt::TabFocusReason);
                end(window.get());
            }
            QApplication::processEvents();
            moc->undoManager()->closeOpenGroups();
            EXPECT_EQ(kind.stored(), before) << "the window's end wrote back what the undo took back";
        }
    }
}

// The walk over every window the program opens from its menus and its database window (the family window, Edit
// Personal Event and Sources Add/Edit among them, reached by the buttons it presses): in each, Alt and a letter that
// names no command types nothing into any of its fields; Ctrl+Z and every redo key in a field with no typing of its own
// ask the question of its database's undo and redo (answered No: nothing changes), unless the window keeps steps of
// its own or a command is still asking; every children table's new-child name ends on every key that leaves it.
TEST_F(KeysAndOwnSteps, EveryWindowTheProgramOpensHoldsTheKeys)
{
    typeTitle(QStringLiteral("Keeper of the Keys")); // a change for the keys to ask about
    QList<QKeyCombination> redoKeys;
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
        redoKeys << k[0];
    const QList<Ending> leaving = leavingKeys();

    WindowWalk walk(main, recorder);
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    QStringList faults;
    QSet<QString> held;
    QSet<QString> classes;
    int fields = 0;
    int asked = 0;
    int tables = 0;
    int child = 0;
    walk.onWindow = [&](QWidget* page, const QString& where, const QString&) {
        QPointer<QWidget> window = page->window();
        if (!window || WindowWalk::isQtsOwn(window) || !window->isVisible())
            return;
        const QString kind = QString::fromLatin1(window->metaObject()->className());
        const QString key = kind + "|" + (page == window ? QString() : page->objectName() + page->metaObject()->className());
        if (held.contains(key))
            return;
        held << key;
        classes << kind;
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
        const QChar letter = freeAltLetter(window);
        const auto fault = [&](const QString& what) { faults << where + ": " + what; };

        // Alt and a letter, alone and with Shift, in every field.
        QPointer<QWidget> untouched;
        for (const QPointer<QWidget> field : typingFields(page)) {
            if (!field || !window)
                return;
            if (!focusOn(field))
                continue;
            QWidget* focus = QApplication::focusWidget();
            ++fields;
            const QString shown = fieldText(field);
            if (!letter.isNull()) {
                const int code = Qt::Key_A + (letter.unicode() - u'A');
                strikeKey(focus, code, Qt::AltModifier, letter.toLower());
                if (field)
                    strikeKey(focus, code, Qt::AltModifier | Qt::ShiftModifier, letter);
            }
            if (field && fieldText(field) != shown)
                fault(QStringLiteral("Alt+%1 typed into %2: \"%3\"").arg(letter, TabOrder::nameOf(field), fieldText(field)));
            if (field && !untouched && !WindowKeys::hasOwnStep(focus, false) && !WindowKeys::hasOwnStep(focus, true))
                untouched = field;
        }

        // The undo and redo keys in a field with nothing of its own, where the window leaves them to its database.
        FTMoc* moc = databaseOf(window);
        if (untouched && moc && !WindowKeys::keepsOwnSteps(window)) {
            FTMocUndoManager* undo = moc->undoManager();
            undo->closeOpenGroups();
            const bool commandAsking = undo->explicitGroupingLevel() > 0;
            QList<std::pair<QKeyCombination, bool>> keys = { { QKeyCombination(Qt::ControlModifier, Qt::Key_Z), false } };
            for (const QKeyCombination k : redoKeys)
                keys << std::pair(k, true);
            for (const auto& [k, redo] : keys) {
                if (!untouched || !window)
                    return;
                const QString name = redo ? undo->redoActionName() : undo->undoActionName();
                // A step without a name is taken without a question: the walk's database stays as the walk left it.
                if ((redo ? undo->canRedo() : undo->canUndo()) && name.isEmpty())
                    continue;
                untouched->setFocus(Qt::TabFocusReason);
                const QString shown = fieldText(untouched);
                const int steps = undo->undoCount();
                const qsizetype before = recorder.seen.size();
                strikeKey(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
                const QStringList asks = questions(before);
                const QString expected = (redo ? L("Redo") : L("Undo")) + ": " + name;
                const bool canAsk = !commandAsking && !name.isEmpty();
                if (canAsk && asks != QStringList { expected })
                    fault(QStringLiteral("%1 in %2 asked %3, not \"%4\"")
                              .arg(QKeySequence(k).toString(), TabOrder::nameOf(untouched), asks.join(" | "), expected));
                if (!canAsk && !asks.isEmpty())
                    fault(QStringLiteral("%1 asked %2 while nothing was to be asked")
                              .arg(QKeySequence(k).toString(), asks.join(" | ")));
                asked += int(asks.size());
                if (undo->undoCount() != steps || (untouched && fieldText(untouched) != shown))
                    fault(QStringLiteral("%1 answered No changed something").arg(QKeySequence(k).toString()));
            }
        }

        // A new child's name in every children table, ended by each key that leaves it.
        for (const QPointer<FamilyTableView> table : page->findChildren<FamilyTableView*>()) {
            FamilyChildrenModel* children = table ? table->childrenModel() : nullptr;
            if (!children || !table->isVisible() || !table->isEnabled() || children->rowCount() == 0
                || !children->isNewChildRow(children->rowCount() - 1))
                continue;
            ++tables;
            for (const Ending& e : leaving) {
                if (!table || !window)
                    return;
                const int row = children->rowCount() - 1;
                if (e.how == QLatin1String("Up") && row == 0)
                    continue;
                if (!table->editColumn(QStringLiteral("name"), row)) {
                    fault(QStringLiteral("the new-child row of %1 did not open").arg(TabOrder::nameOf(table)));
                    break;
                }
                const QString name
                    = QStringLiteral("Walk Quill%1%2").arg(QChar(u'a' + child / 26 % 26), QChar(u'a' + child % 26));
                ++child;
                strikeKeys(name);
                e.end(table, nullptr);
                QApplication::processEvents();
                if (!table)
                    return;
                const QModelIndex sex = children->index(row, table->columnOf(QStringLiteral("gender")));
                if (table->editingIndex() != sex || !children->child(row)
                    || children->child(row)->name().compare(name, Qt::CaseInsensitive) != 0)
                    fault(QStringLiteral("%1 after a new child's name in %2 did not go on to the child's sex: the cell "
                                         "edited is (%3, %4) of %5 rows, the row's child %6")
                              .arg(e.how, TabOrder::nameOf(table))
                              .arg(table->editingIndex().row())
                              .arg(table->editingIndex().column())
                              .arg(children->rowCount())
                              .arg(children->child(row) ? children->child(row)->name() : QStringLiteral("none")));
                table->abandonEditing();
            }
        }
    };
    walk.walkWindow(main, "Main window");
    walk.walkMenus();
    std::cout << "Windows and pages held: " << held.size() << ", fields: " << fields << ", questions: " << asked
              << ", children tables: " << tables << "\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
    for (const char* kind : { "FamilyDialogController", "EventEditorController", "SourcesAddModDel" })
        EXPECT_TRUE(classes.contains(QString::fromLatin1(kind))) << kind << " was not reached";
    EXPECT_GE(tables, 2) << "the Family page's and the family window's children";
    EXPECT_GT(asked, 0);
}

namespace {

// The windows that show a stored value where the walk cannot take back a change typed into a field of its own in a
// window opened again, by class, and why.
const QHash<QString, QString>& untypedStoredValueWindows()
{
    static const QHash<QString, QString> why = {
        { "PcRelTypeController", "its stored values are a choice of radio buttons and a slider: no field to type into" },
        { "AssociatedPersonDialog", "its menu items open it on a new association each time: the undo of the change "
                                    "typed there takes back the association with it" },
    };
    return why;
}

// The windows whose fields write as their edit ends, many of them dates that refuse a word typed after them: the
// walk's end check types a change there and takes it back in the window itself (Ctrl+Z answered Yes), not in a
// window opened again.
const QSet<QString>& typedInPlace()
{
    static const QSet<QString> kinds = { "FamilyDialogController", "EventEditorController" };
    return kinds;
}

// The fields of a window that hold a stored value: with none to type into until a row is chosen (the personal texts
// editors show one person's text at a time), its lists' first rows are chosen first, as its user chooses one.
QList<QWidget*> storedValueFields(QWidget* window)
{
    const auto fields = [window] {
        QList<QWidget*> out;
        // A field that searches or filters what the window lists holds no stored value: typed into, it would leave
        // nothing listed to write to.
        for (QWidget* field : typingFields(window))
            if (!field->objectName().contains(QLatin1String("search"), Qt::CaseInsensitive)
                && !field->objectName().contains(QLatin1String("filter"), Qt::CaseInsensitive))
                out << field;
        return out;
    };
    if (QList<QWidget*> out = fields(); !out.isEmpty())
        return out;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() && view->model()->rowCount(view->rootIndex()) > 0)
            view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
    QApplication::processEvents();
    return fields();
}

// The main window's Edit > Undo: the menu's route to the database's undo, beside the keys.
QAction* editUndoItem(QMainWindow* main)
{
    for (const MenuItem& entry : menuItems(main->menuBar()))
        if (entry.action->shortcuts().contains(QKeySequence(QKeySequence::Undo)))
            return entry.action;
    return nullptr;
}

} // namespace

// The walk over every window the program opens, each ended as the walk ends it (OK, Done, or as Escape would) once
// every other control had its turn. In each window without a menu that the database's undo reaches:
//  - a change typed into the first of its fields whose edit, ended, writes it (else the walk's own last change) is
//    taken back by Ctrl+Z, answered Yes, and the window's end writes nothing of what the undo took back;
//  - a window that writes its field as it ends has the change typed there written so;
// and each window whose own field so wrote a change is opened again by the same step once for every way it ends:
// the change brought back by the redo keys there (after the first), taken back by Ctrl+Z answered Yes (or by the
// main window's Edit > Undo), and the window ended by its own button, Escape or its title bar: no row the undo took
// back is in the saved file again.
TEST_F(KeysAndOwnSteps, NoWindowWritesBackWhatAnUndoFromItsKeysTookBack)
{
    // A source cited by the focal person, and a picture of theirs, for the windows that show them: the source is the
    // active one, so that Sources Add/Edit opens on it and citing it again opens the citation sheet on that citation;
    // its scan has a file, so that the source's picture offers its transcription.
    FTSource* source = FTSource::initInMoc(moc);
    source->setTitle(QStringLiteral("Parish register of Kew"));
    FTSourceRel::initInMoc(moc, source, focal, QStringLiteral("folio 12"));
    FTPicture::initInMoc(moc, QString(), focal)->setName(QStringLiteral("Baptism entry"));
    QTemporaryDir scans;
    ASSERT_TRUE(scans.isValid());
    const QString scanFile = scans.filePath(QStringLiteral("register.png"));
    QImage page(40, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(scanFile));
    FTPicture* scan = FTPicture::initInMoc(moc, scanFile, source);
    scan->setName(QStringLiteral("Register page"));
    source->setPicture(scan);
    moc->setActiveSource(source);
    // The personal texts editors list only the people who have one.
    focal->setNotes(QStringLiteral("Kept at Kew."));
    focal->setComments(QStringLiteral("Seen in the register."));
    ASSERT_TRUE(moc->saveMoc());
    // What the walk's windows are opened on, not a step of theirs for the first window's undo to take back.
    moc->undoManager()->closeOpenGroups();
    moc->undoManager()->removeAllActions();
    WindowWalk walk(main, recorder);
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    // One source chosen in Sources Add/Edit, as its user chooses one before asking for its notes' own window.
    walk.beforePress = [&](QWidget* window, const QString&) {
        if (auto* sources = qobject_cast<SourcesAddModDel*>(window); sources && !source->isDeleted())
            sources->selectSource(source);
    };
    QStringList faults;
    QSet<QString> undoneIn;
    QSet<QString> typedIn;       // those where the step taken back was one typed into their own field
    QSet<QString> endedEveryWay; // those opened again and ended every way after the undo
    QSet<QString> storedValues;  // the windows met that show stored values
    QStringList openedOnANewRecord;
    const auto contents = [&] {
        moc->saveMoc();
        return withoutChangeStamps(databaseContents(document->fileURL(), false));
    };
    const auto kindOf = [](QWidget* window) { return QString::fromLatin1(window->metaObject()->className()); };
    // The rows an undo took back: as they were before it, and no more after it.
    const auto rowsTakenBack = [](const QStringList& before, const QStringList& after) {
        QStringList taken;
        for (const QString& line : databaseDifferences(before, after))
            if (line.startsWith(QLatin1String("+ ")))
                taken << line.mid(2);
        return taken;
    };
    const auto writtenBack = [&](const QStringList& taken) {
        const QStringList shown = contents();
        const QSet<QString> after(shown.cbegin(), shown.cend());
        QStringList back;
        for (const QString& line : taken)
            if (after.contains(line))
                back << line;
        return back;
    };
    const auto activateWindow = [](QWidget* window) {
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
    };

    // The step typed into the window being opened again, and the ways it has still to end.
    struct Typed {
        QString kind;
        QString step;  // its undo name
        QString field; // the field it was typed into (TabOrder::nameOf)
        QString mark;  // what was typed
        int way = 0;
    };
    std::optional<Typed> typed;
    QSet<QString> typedOnce;
    int marks = 0;

    const auto ownEnd = [](QWidget* window) -> QAbstractButton* {
        const QStringList names = { L("OK"), L("Close"), L("Done"), L("Save") };
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->window() == window && b->isVisible() && b->isEnabled() && names.contains(b->text().remove('&').trimmed()))
                return b;
        return nullptr;
    };
    walk.aroundEnd = [&](QWidget* window, const QString& where, const std::function<void()>& end) {
        FTMoc* db = databaseOf(window);
        if (dynamic_cast<StoredValuesWindow*>(window))
            storedValues << kindOf(window);
        if (!db || db != document->moc() || WindowWalk::isQtsOwn(window) || qobject_cast<QMainWindow*>(window)
            || window->findChild<QMenuBar*>() || WindowKeys::keepsOwnSteps(window)) {
            end();
            return;
        }
        FTMocUndoManager* undo = db->undoManager();
        undo->closeOpenGroups();
        if (undo->explicitGroupingLevel() > 0) {
            end();
            return;
        }
        activateWindow(window);
        const QString kind = kindOf(window);
        // A change the window shows: text added to the first of its fields whose edit, ended, writes it.
        const QPointer<QWidget> alive = window;
        QPointer<QWidget> untouched;
        bool typedStep = false;
        const QList<QWidget*> fields = typingFields(window);
        for (int i = 0; i < fields.size(); ++i) {
            const QPointer<QWidget> field = fields[i];
            if (!alive || !field)
                break;
            if (!focusOn(field))
                continue;
            const int steps = undo->undoCount();
            strike(Qt::Key_End);
            strikeKeys(QStringLiteral(" Undone"));
            strike(Qt::Key_Tab);
            undo->closeOpenGroups();
            typedStep = undo->undoCount() != steps;
            if (typedStep)
                break;
            if (!alive || !field)
                break;
            // Nothing written: the typing is taken back as the field's own.
            field->setFocus(Qt::TabFocusReason);
            while (QApplication::focusWidget() && WindowKeys::hasOwnStep(QApplication::focusWidget(), false))
                strike(Qt::Key_Z, Qt::ControlModifier);
            untouched = field;
        }
        if (!alive || !alive->isVisible())
            return;
        if (!undo->canUndo() || undo->undoActionName().isEmpty()) {
            end();
            return;
        }
        QWidget* target = untouched && untouched->isVisible() ? untouched.data() : QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        target->setFocus(Qt::TabFocusReason);
        const int steps = undo->undoCount();
        const QStringList changed = contents();
        recorder.preferred = { L("Yes") };
        strikeKey(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Z, Qt::ControlModifier);
        recorder.preferred.clear();
        if (undo->undoCount() >= steps) {
            end();
            return;
        }
        undoneIn << kind;
        if (typedStep)
            typedIn << kind;
        const QStringList takenBack = rowsTakenBack(changed, contents());
        end();
        QApplication::processEvents();
        if (const QStringList back = writtenBack(takenBack); !back.isEmpty())
            faults << where + " (" + kind + ") wrote back what the undo took back: " + back.mid(0, 4).join(" | ");
    };

    // Each window that shows stored values, before it is walked: a change typed into each of its fields, the window
    // ended by its own button (or closed), and opened again for each way it ends after an undo of what it wrote.
    walk.beforeWalk = [&](QWidget* window, const QString&) {
        const QString kind = kindOf(window);
        if (!dynamic_cast<StoredValuesWindow*>(window) || typedOnce.contains(kind) || databaseOf(window) != moc
            || typedInPlace().contains(kind)
            || moc->undoManager()->explicitGroupingLevel() > 0 || WindowKeys::keepsOwnSteps(window))
            return false;
        typedOnce << kind;
        storedValues << kind;
        activateWindow(window);
        FTMocUndoManager* undo = moc->undoManager();
        undo->closeOpenGroups();
        const QPointer<QWidget> alive = window;
        QList<std::pair<QString, QString>> marked; // each field, and the mark typed into it
        QList<QPointer<QWidget>> markedFields;
        const int stepsBefore = undo->undoCount();
        for (const QPointer<QWidget> field : storedValueFields(window)) {
            if (!alive || !field || !field->isVisible() || !focusOn(field))
                continue;
            const QString mark = QStringLiteral("undonemark%1").arg(++marks);
            strike(Qt::Key_End, Qt::ControlModifier);
            strikeKeys(QStringLiteral(" ") + mark);
            marked << std::pair(TabOrder::nameOf(field), mark);
            markedFields << field;
        }
        const auto endIt = [&] {
            if (QAbstractButton* button = alive && alive->isVisible() ? ownEnd(window) : nullptr)
                button->click();
            else if (alive && alive->isVisible())
                window->close();
        };
        endIt();
        // A window that will not end with what was typed (a date it refuses) has each field's typing taken back as
        // its own, and ends with what remains written.
        if (alive && alive->isVisible()) {
            for (const QPointer<QWidget>& field : std::as_const(markedFields)) {
                if (!field || !field->isVisible() || !focusOn(field))
                    continue;
                while (QApplication::focusWidget() && WindowKeys::hasOwnStep(QApplication::focusWidget(), false))
                    strike(Qt::Key_Z, Qt::ControlModifier);
            }
            endIt();
        }
        QApplication::processEvents();
        undo->closeOpenGroups();
        const QStringList now = contents();
        // The last field whose change was written: the last step's, which the undo takes back. A value too long to
        // be listed (a note, a transcription) is listed by its sum: one field typed into and a step made by the end
        // tell that it was written.
        for (qsizetype i = marked.size() - 1; i >= 0; --i) {
            const QString& mark = marked[i].second;
            const bool listed
                = std::any_of(now.cbegin(), now.cend(), [&](const QString& row) { return row.contains(mark); });
            if ((listed || (marked.size() == 1 && undo->undoCount() > stepsBefore)) && undo->canUndo()
                && !undo->undoActionName().isEmpty()) {
                typedIn << kind;
                typed = Typed { kind, undo->undoActionName(), marked[i].first, mark };
                break;
            }
        }
        walk.openAgain(); // for each way it ends, and then to be walked
        return true;
    };

    // Each way the window ends after the undo, and whether the main window's Edit > Undo takes the step back in
    // place of the keys.
    struct Way {
        const char* how;
        bool fromTheMenu;
        std::function<void(QWidget* window)> end;
    };
    const QList<Way> ways = {
        { "its own button (OK, Close or Done)", false,
            [&](QWidget* w) {
                if (QAbstractButton* b = ownEnd(w))
                    b->click();
                else
                    w->close();
            } },
        { "its own button, the step taken back by Edit > Undo", true,
            [&](QWidget* w) {
                if (QAbstractButton* b = ownEnd(w))
                    b->click();
                else
                    w->close();
            } },
        { "Escape", false, [](QWidget*) { strike(Qt::Key_Escape); } },
        { "its title bar", false, [](QWidget* w) { w->close(); } },
    };
    QAction* menuUndo = editUndoItem(main);
    ASSERT_TRUE(menuUndo);
    walk.again = [&](QWidget* window, const QString& where) {
        const QString kind = kindOf(window);
        if (!typed || typed->kind != kind || typed->way >= ways.size()) {
            if (typed && typed->kind == kind)
                typed.reset();
            return false; // walked now
        }
        const Way& way = ways[typed->way++];
        const QString at = where + " (" + kind + "), ended by " + way.how;
        FTMocUndoManager* undo = moc->undoManager();
        undo->closeOpenGroups();
        activateWindow(window);
        QPointer<QWidget> field;
        for (QWidget* f : storedValueFields(window))
            if (TabOrder::nameOf(f) == typed->field)
                field = f;
        if (!field || !focusOn(field)) {
            faults << at + ": its field " + typed->field + " does not take the keyboard again";
            typed.reset();
            return true;
        }
        // The typed change back, by the redo keys in this window, where the last way took it back.
        if (undo->undoActionName() != typed->step && undo->canRedo() && undo->redoActionName() == typed->step) {
            recorder.preferred = { L("Yes") };
            strike(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            recorder.preferred.clear();
            undo->closeOpenGroups();
        }
        if (!window->isVisible())
            return true;
        if (undo->undoActionName() != typed->step) {
            // Opening it made a step of its own (a new record): the typed change is no longer the one to take back.
            openedOnANewRecord << kind + " (" + undo->undoActionName() + ")";
            typed.reset();
            walk.openAgain();
            return true;
        }
        const int steps = undo->undoCount();
        const QStringList before = contents();
        const QString shownBefore = field ? fieldText(field) : QString();
        recorder.preferred = { L("Yes") };
        if (way.fromTheMenu)
            menuUndo->trigger();
        else if (field && focusOn(field))
            strike(Qt::Key_Z, Qt::ControlModifier);
        recorder.preferred.clear();
        if (undo->undoCount() >= steps) {
            faults << at + ": the undo took nothing back";
            typed.reset();
            walk.openAgain();
            return true;
        }
        const QStringList takenBack = rowsTakenBack(before, contents());
        if (field && window->isVisible() && fieldText(field) == shownBefore && shownBefore.contains(typed->mark))
            faults << at + ": the field " + TabOrder::nameOf(field) + " still shows what the undo took back: \""
                    + shownBefore.right(40) + "\"";
        if (window->isVisible()) {
            if (field)
                field->setFocus(Qt::TabFocusReason);
            way.end(window);
        }
        QApplication::processEvents();
        undo->closeOpenGroups();
        if (const QStringList back = writtenBack(takenBack); !back.isEmpty())
            faults << at + ": wrote back what the undo took back: " + back.mid(0, 4).join(" | ");
        if (typed->way == ways.size())
            endedEveryWay << kind;
        walk.openAgain(); // for the next way, or to be walked
        return true;
    };
    walk.walkWindow(main, "Main window");
    walk.walkMenus();
    const auto list = [](const QSet<QString>& kinds) {
        QStringList sorted(kinds.cbegin(), kinds.cend());
        sorted.sort();
        return sorted.join(", ").toStdString();
    };
    for (const QString& kind : typedInPlace())
        EXPECT_TRUE(typedIn.contains(kind)) << kind.toStdString() << " had no change typed into its field";
    std::cout << "Windows whose end followed an undo from their keys: " << undoneIn.size() << " (" << list(undoneIn)
              << "); the step typed into their own field: " << list(typedIn) << "; ended every way: "
              << list(endedEveryWay) << "; opened again on a new record: " << openedOnANewRecord.join(", ").toStdString()
              << "\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
    // Every window met that shows stored values was typed into, taken back and ended every way, or is named with
    // why it cannot be; the windows that once wrote back what an undo took back are among those reached.
    for (const char* kind : { "SourceNotes", "SourceReferenceDialog", "TranscriptionController", "ProjectViewsAddModDel",
             "TodoAdd", "NotesDialog", "MarriageNotesDialog", "PcRelNotesController", "SourcesAddModDel",
             "EditPersonalNotes", "EditPersonalComments" })
        EXPECT_TRUE(endedEveryWay.contains(QString::fromLatin1(kind))) << kind << " was not ended every way";
    for (const QString& kind : std::as_const(storedValues)) {
        if (endedEveryWay.contains(kind) || typedInPlace().contains(kind))
            continue;
        if (const QString why = untypedStoredValueWindows().value(kind); !why.isEmpty())
            std::cout << "Shows stored values, not ended every way after an undo of a change typed there: "
                      << kind.toStdString() << " (" << why.toStdString() << ")\n";
        else
            ADD_FAILURE() << kind.toStdString() << " shows stored values, and no change typed into its own field was "
                          << "taken back in it and the window ended every way";
    }
}
