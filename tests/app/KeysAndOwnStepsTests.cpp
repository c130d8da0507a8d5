// The keys do what the user asked, in the running program on the sample database, keys struck as the window system
// delivers them: a new child's name goes on to the child's sex whatever ends it, in the family window and on the
// Family page alike; Ctrl+Z and Ctrl+Shift+Z undo and redo the program's last change from every kind of field, and
// take back a field's own typing first.

#include "MenuWalkFixture.h"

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

#include "model/FTMoc.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"

#include "KeyStrokes.h"
#include "NamesOf.h"
#include "Screenshot.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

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

// How a name typed into the new-child row is ended, in the table `table` of a window whose other field is `elsewhere`.
struct Ending {
    const char* how;
    std::function<void(FamilyTableView* table, QWidget* elsewhere)> end;
};

const QList<Ending>& endings()
{
    static const QList<Ending> all = {
        { "Return", [](FamilyTableView*, QWidget*) { strikeKey(QApplication::focusWidget(), Qt::Key_Return); } },
        { "Enter",
            [](FamilyTableView*, QWidget*) {
                strikeKey(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
            } },
        { "Tab", [](FamilyTableView*, QWidget*) { strikeKey(QApplication::focusWidget(), Qt::Key_Tab); } },
        { "Shift+Tab",
            [](FamilyTableView*, QWidget*) {
                strikeKey(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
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
        { "Zebedee Quill", "Ozias Quill", "Evander Quill", "Edward Quill", "Thaddeus Quill", "Lysander Quill" },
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
        { "Ignatius Quill", "Peregrine Quill", "Quintus Quill", "Edward Quillon", "Absalom Quill", "Jedidiah Quill" },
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
