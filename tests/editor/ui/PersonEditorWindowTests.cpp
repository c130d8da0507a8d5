// The person editor in a database's main window: the tabs, the person's own page and its checks.
#include "AccessibleNames.h"
#include "EditorFixture.h"
#include "TabOrder.h"

#include "editor/ui/AddPersonSheet.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/InfoArea_Events.h"
#include "editor/ui/InfoArea_Events_TableView.h"
#include "editor/ui/InfoArea_Self.h"
#include "editor/ui/LargeTextView.h"
#include "editor/ui/NotesTextEdit.h"
#include "editor/ui/PersonEditorSetup.h"
#include "editor/ui/PlaceField.h"

#include "shell/ui/ElidedLabel.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"

#include "platform/Localizer.h"
#include "platform/store/Key.h"
#include "platform/ui/ControlNames.h"

#include <QAccessible>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class PersonEditorWindow : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        UserDefaults::standard().setInteger("previousTabViewIndex", 0);
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        doc = open("Family.RezUdu");
        ASSERT_NE(doc, nullptr);
        moc = doc->moc();
        editor = editorOf(doc);
        ASSERT_NE(editor, nullptr);
        self = editor->pSelf();
        ASSERT_NE(self, nullptr);

        john = FTPerson::initInMoc(moc, "John Smith", "M");
        john->setTitle("Miller");
        john->setValueForKeyPath("birth.date", "5 Jan 1900");
        john->setValueForKeyPath("birth.place", "Leeds, Yorkshire");
        john->setValueForKeyPath("death.notes", "Buried at St Mary's.\nStone lost.");
        john->setNotes("Worked the mill on the Aire.");
        FTEvent::initInMoc(moc, 303, john, "OCCU")->setDate("1925");
        moc->undoManager()->closeOpenGroups();
        select(john);
    }
    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    InfoAreaController* editor = nullptr;
    InfoArea_Self* self = nullptr;
    FTPerson* john = nullptr;
};

TEST_F(PersonEditorWindow, SelectingAPersonFillsTheSelfPage)
{
    QTabWidget* tabs = editor->pTabView();
    const PersonEditorController& pages = editor->controller();
    EXPECT_EQ(tabs->tabText(0), "John Smith");
    EXPECT_EQ(tabs->tabText(pages.indexOf("pNotes")), LocalizedString("Notes") + "*");
    EXPECT_EQ(tabs->tabText(pages.indexOf("pComments")), LocalizedString("Comments"));
    EXPECT_EQ(editor->visiblePageIdentifier(), "pSelf");
    EXPECT_EQ(ModelHooks::shared().personEditorPage(), "pSelf");

    EXPECT_EQ(self->field(InfoArea_Self::Name)->text(), "John Smith");
    EXPECT_EQ(self->field(InfoArea_Self::Gender)->text(), "M");
    EXPECT_EQ(self->field(InfoArea_Self::Title)->text(), "Miller");
    EXPECT_EQ(self->field(InfoArea_Self::BirthDate)->text(), "05 Jan 1900");
    EXPECT_EQ(self->field(InfoArea_Self::BirthPlace)->text(), "Leeds, Yorkshire");
    EXPECT_EQ(self->notesView()->toPlainText(), "Worked the mill on the Aire.");
    EXPECT_EQ(self->otherEventsText(), "Occupation 1925");
    EXPECT_EQ(self->findChild<QPushButton*>("deathNotesButton")->text(), LocalizedString("NotesPresent"));
    EXPECT_EQ(self->findChild<QPushButton*>("birthNotesButton")->text(), LocalizedString("NoNotes"));
    EXPECT_TRUE(self->lastChangeDate().isValid());
    EXPECT_FALSE(self->findChild<QLabel*>("lastChangeDate")->text().isEmpty());
    for (QToolButton* hover : self->findChildren<QToolButton*>())
        EXPECT_TRUE(hover->autoRaise());
    // Place fields complete from the person's database.
    EXPECT_EQ(self->placeField(InfoArea_Self::BirthPlace)->moc(), moc);
    QApplication::processEvents();
    saveScreenshot(doc->dovurWindow(), "editor-self-page");

    // Too many events for the line: the summary ends in an ellipsis, whole in its tip.
    for (int year = 1926; year < 1946; ++year)
        FTEvent::initInMoc(moc, 303, john, "RESI")->setDate(QString::number(year));
    editor->refreshDisplay();
    QApplication::processEvents();
    auto* summary = self->findChild<ElidedLabel*>("otherEvents");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(self->otherEventsText().endsWith("Residence 1945")) << self->otherEventsText().toStdString();
    EXPECT_TRUE(summary->shownText().endsWith(QChar(0x2026))) << summary->shownText().toStdString();
    EXPECT_LE(summary->fontMetrics().horizontalAdvance(summary->shownText()), summary->contentsRect().width());
    EXPECT_EQ(summary->toolTip(), self->otherEventsText());
}

TEST_F(PersonEditorWindow, ARefusedEditKeepsTheTypedTextAndWritesNothing)
{
    struct Case {
        int tag;
        QString typed;
        QString message;
    };
    for (const Case& c : {Case{InfoArea_Self::Name, "   ", "Name field may not be blank"},
                          Case{InfoArea_Self::BirthDate, "31 Fbx 1900", LocalizedHelpString("DateFormatHelp")}}) {
        SCOPED_TRACE(c.tag);
        prompts.clear();
        EditorLineEdit* field = self->field(c.tag);
        retype(field, c.typed);
        key(field, Qt::Key_Return);
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr(c.message.toStdString()));
        EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning) << c.message.toStdString();
        EXPECT_EQ(field->text(), c.typed);
        EXPECT_TRUE(field->hasFocus());
        // The page cannot be left while the field holds a refused edit.
        EXPECT_FALSE(editor->chooseTab(1));
        EXPECT_EQ(editor->visiblePageIdentifier(), "pSelf");
        EXPECT_TRUE(field->isEditing());
        field->setValue(field->text()); // leaves the text in place for the end of the test
    }
    EXPECT_EQ(self->field(InfoArea_Self::Name)->text(), "   ");
    EXPECT_EQ(john->name(), "John Smith");
    EXPECT_EQ(john->birth()->date(), "05 Jan 1900");

    // Another person chosen meanwhile gets nothing of the refused text.
    FTPerson* mary = FTPerson::initInMoc(moc, "Mary Jones", "F");
    retype(self->field(InfoArea_Self::BirthDate), "31 Fbx 1900");
    select(mary);
    EXPECT_EQ(self->field(InfoArea_Self::BirthDate)->text(), "");
    EXPECT_TRUE(self->field(InfoArea_Self::BirthDate)->endEditing());
    EXPECT_EQ(mary->birth(), nullptr);
    select(john);

    // A text that is too long is cut and shown for another look; ending the edit again stores what is shown.
    prompts.clear();
    EditorLineEdit* title = self->field(InfoArea_Self::Title);
    retype(title, QString(130, 'x'));
    EXPECT_FALSE(title->endEditing());
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_THAT(prompts.records[0].text.toStdString(), HasSubstr("must be single line"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(title->text().size(), 120);
    EXPECT_EQ(john->title(), "Miller");
    EXPECT_TRUE(title->endEditing());
    EXPECT_EQ(john->title(), QString(120, 'x'));
}

TEST_F(PersonEditorWindow, SavingOrClosingReportsARefusedEditOnceAndStoresNothingOfIt)
{
    const QString path = moc->databaseURL();
    auto refusals = [this] {
        return std::count_if(prompts.records.begin(), prompts.records.end(), [](const ScriptedPrompts::Record& r) {
            return r.text.contains(LocalizedHelpString("DateFormatHelp"));
        });
    };
    john->setTitle("Carter"); // waiting to be saved
    EditorLineEdit* born = self->field(InfoArea_Self::BirthDate);
    retype(born, "31 Fbx 1900");

    // File > Save, and a command that saves before it opens its window: the rest is saved, the edit stays.
    const std::function<void()> saves[] = {[this] { app->saveData(); }, [this] { doc->prepareForCommand(); }};
    for (const auto& save : saves) {
        prompts.clear();
        save();
        EXPECT_EQ(refusals(), 1) << texts().join("\n").toStdString();
        EXPECT_FALSE(moc->hasChanges());
        EXPECT_TRUE(born->hasFocus());
        EXPECT_TRUE(born->isEditing());
        EXPECT_EQ(born->text(), "31 Fbx 1900");
    }
    EXPECT_EQ(prompts.records.size(), 1); // the command itself asks nothing

    // Each try to close reports it once, however many of its steps end the editing.
    prompts.clear();
    prompts.answer(2); // Cancel
    doc->performClose();
    EXPECT_EQ(refusals(), 1) << texts().join("\n").toStdString();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(born->text(), "31 Fbx 1900");
    prompts.clear();
    prompts.answer(0); // Close & Quit
    doc->performClose();
    EXPECT_EQ(refusals(), 1) << texts().join("\n").toStdString();
    ASSERT_TRUE(documents().isEmpty());

    auto stored = FTMoc::initForStoreURL(path, true);
    ASSERT_TRUE(stored);
    const FTPerson* reread = stored->fetchFirst<FTPerson>(
        [](const FTPerson* p) { return p->name() == QLatin1String("John Smith"); });
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->birth()->date(), "05 Jan 1900");
    EXPECT_EQ(reread->title(), "Carter");
}

TEST_F(PersonEditorWindow, ThePersonShownAtOpeningKeepsTheirNotesAndComments)
{
    john->setComments("Ask Aunt Jane.");
    moc->setFocalPerson(john);
    const QString path = moc->databaseURL();
    prompts.answer(1); // Close
    doc->performClose();
    ASSERT_TRUE(documents().isEmpty());

    // Reopened, the editor shows the focal person; nothing typed, so leaving them writes nothing.
    doc = app->openDocumentWithContentsOfURL(path);
    ASSERT_NE(doc, nullptr) << texts().join("\n").toStdString();
    moc = doc->moc();
    self = editorOf(doc)->pSelf();
    john = moc->modelDefaults()->selectedPerson();
    ASSERT_TRUE(john && john->name() == "John Smith");
    EXPECT_EQ(self->notesView()->toPlainText(), "Worked the mill on the Aire.");
    EXPECT_EQ(self->commentsView()->toPlainText(), "Ask Aunt Jane.");
    select(FTPerson::initInMoc(moc, "Ann Smith", "F"));
    EXPECT_TRUE(doc->endEditing());
    EXPECT_EQ(john->notes(), "Worked the mill on the Aire.");
    EXPECT_EQ(john->comments(), "Ask Aunt Jane.");
}

// Tab follows the page as it reads: the fields row by row, each event's date, place, notes and notes button in
// their row, the buttons of the last change and the details, then the notes and comments on the right; Shift+Tab
// walks it back, and every button of the page says its name (the two of the last change are icons alone).
TEST_F(PersonEditorWindow, TabFollowsThePageAsItReadsAndEveryButtonHasAName)
{
    using S = InfoArea_Self;
    QWidget* window = doc->dovurWindow();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    const auto onPage = [this](const QList<QWidget*>& controls) {
        QStringList names;
        for (QWidget* w : controls)
            if (self->isAncestorOf(w))
                names << TabOrder::nameOf(w);
        return names;
    };
    QString fault;
    const QList<QWidget*> ahead = TabOrder::tabRound(window, self->field(S::Name), false, &fault);
    EXPECT_EQ(fault, QString());
    const QStringList walked = onPage(ahead);
    QStringList expected;
    for (QWidget* w : QList<QWidget*> {self->field(S::Name), self->field(S::Gender), self->field(S::Title),
             self->field(S::UserReferenceNo), self->field(S::BirthDate), self->field(S::BirthPlace),
             self->field(S::BirthNotes), self->findChild<QWidget*>("birthNotesButton"), self->field(S::DeathDate),
             self->field(S::DeathPlace), self->field(S::DeathNotes), self->findChild<QWidget*>("deathNotesButton"),
             self->field(S::CauseOfDeath), self->field(S::AncestralFileNo),
             self->findChild<QWidget*>("lastChangesButton"), self->findChild<QWidget*>("timelineButton"),
             self->findChild<QWidget*>("detailsButton"), self->notesView(), self->commentsView()})
        expected << (w ? TabOrder::nameOf(w) : QStringLiteral("missing"));
    EXPECT_EQ(walked, expected);
    // Every control of the page is a stop.
    QStringList controls = onPage(TabOrder::controlsOf(window));
    controls.sort();
    QStringList sorted = walked;
    sorted.sort();
    EXPECT_EQ(sorted, controls);
    const QList<QWidget*> back = TabOrder::tabRound(window, self->commentsView(), true, &fault);
    EXPECT_EQ(fault, QString());
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(onPage(back), reversed);

    for (QAbstractButton* b : self->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        EXPECT_FALSE(a && a->text(QAccessible::Name).trimmed().isEmpty()) << TabOrder::nameOf(b).toStdString();
    }
    // Every field says what it holds, where the label beside it says only "Born" or "at".
    const std::pair<QWidget*, const char*> named[] = {
        {self->field(S::Name), "SelfName"}, {self->field(S::Gender), "SelfGender"}, {self->field(S::Title), "SelfTitle"},
        {self->field(S::UserReferenceNo), "SelfUserRef"}, {self->field(S::BirthDate), "FieldBirthDate"},
        {self->field(S::BirthPlace), "FieldBirthPlace"}, {self->field(S::BirthNotes), "SelfBirthNotes"},
        {self->field(S::DeathDate), "FieldDeathDate"}, {self->field(S::DeathPlace), "FieldDeathPlace"},
        {self->field(S::DeathNotes), "SelfDeathNotes"}, {self->field(S::CauseOfDeath), "SelfCauseOfDeath"},
        {self->field(S::AncestralFileNo), "SelfAfnTip"}, {self->notesView(), "Notes"}, {self->commentsView(), "Comments"},
    };
    for (const auto& [control, key] : named)
        EXPECT_EQ(AccessibleNames::nameOf(control), LocalizedString(QString::fromLatin1(key))) << key;
    // The two notes buttons both show "No Notes": each is told by the notes it opens, what it shows told after.
    for (const auto& [button, key] : {std::pair("birthNotesButton", "SelfBirthNotesButtonSaid"),
             std::pair("deathNotesButton", "SelfDeathNotesButtonSaid")}) {
        auto* b = self->findChild<QAbstractButton*>(button);
        ASSERT_TRUE(b) << button;
        EXPECT_EQ(AccessibleNames::nameOf(b), LocalizedString(QString::fromLatin1(key))) << button;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Description), b->text()) << button;
    }
    QStringList unnamed;
    QHash<QString, QStringList> byName;
    for (QWidget* c : TabOrder::controlsOf(window))
        if (self->isAncestorOf(c)) {
            if (AccessibleNames::nameOf(c).isEmpty())
                unnamed << TabOrder::nameOf(c);
            else
                byName[AccessibleNames::nameOf(c)] << TabOrder::nameOf(c);
        }
    EXPECT_THAT(unnamed, ::testing::IsEmpty());
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << it.key().toStdString() << ": " << it->join("; ").toStdString();
}

// A reader is told whose each page's list or text is, never the window's title (the database's name), and each
// control of every page apart from every other of the window: the Story's text and its font size (which had no
// name), the Events page's table. The names follow the person selected.
TEST_F(PersonEditorWindow, EveryPageTellsAReaderWhoseListOrTextItShows)
{
    ControlNames::install();
    QMainWindow* window = doc->dovurWindow();
    const PersonEditorController& pages = editor->controller();
    QStringList faults;
    for (int i = 0; i < pages.count(); ++i) {
        const QString page = pages.identifierAt(i);
        if (!editor->choosePage(page))
            continue;
        QApplication::processEvents();
        faults << AccessibleNames::faults(window, page);
    }
    EXPECT_THAT(faults, ::testing::IsEmpty());

    FTPerson* ann = FTPerson::initInMoc(moc, "Ann Lee", "F");
    for (FTPerson* whose : { john, ann }) {
        select(whose);
        const QString name = BidiText::shownNameOf(whose);
        ASSERT_TRUE(editor->choosePage("pStory"));
        QApplication::processEvents();
        QWidget* story = editor->page("pStory");
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(AccessibleNames::nameOf(story->findChild<QWidget*>("tv")), LocalizedString("StorySaid").arg(name));
        EXPECT_EQ(
            AccessibleNames::nameOf(story->findChild<QWidget*>("fontSize")), LocalizedString("StoryFontSizeSaid"));
        ASSERT_TRUE(editor->choosePage("pEvents"));
        QApplication::processEvents();
        auto* events = dynamic_cast<InfoArea_Events*>(editor->page("pEvents"));
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(AccessibleNames::nameOf(events->tableView()), LocalizedString("EventsOfSaid").arg(name));
        if (whose == john) // his death is known by its notes alone: "John Smith died (date unknown)"
            saveScreenshot(window, "editor-events-page-undated-death");
    }
}

// A person just added from the People menu is named next: the keyboard is in the new person's name on the first
// page, not on the tool bar the sheet leaves it to. Both sheets that add a person.
TEST_F(PersonEditorWindow, ANewPersonsNameHasTheFocusAfterTheAdd)
{
    QWidget* window = doc->dovurWindow();
    for (const auto& [what, add] : {std::pair("Add Unconnected Person", &addUnconnectedPerson),
             std::pair("Add Associated Person", &addAssociatedPerson)}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(editor->choosePage("pNotes"));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        add();
        QPointer<AddPersonSheet> sheet = window->findChild<AddPersonSheet*>();
        ASSERT_NE(sheet, nullptr);
        sheet->nameField()->setText(QString::fromLatin1(what).section(' ', 1, 1) + " Newcomer");
        sheet->genderField()->setText("F");
        sheet->save();
        QApplication::processEvents();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        EXPECT_EQ(editor->pTabView()->currentWidget(), self);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(self->field(InfoArea_Self::Name)))
            << (QApplication::focusWidget() ? TabOrder::nameOf(QApplication::focusWidget()).toStdString() : "none");
        EXPECT_EQ(self->field(InfoArea_Self::Name)->text(), QString::fromLatin1(what).section(' ', 1, 1) + " Newcomer");
        delete sheet.data();
    }
}

TEST_F(PersonEditorWindow, TabGoesFromADateToItsPlaceAndWhatIsTypedLandsThere)
{
    using S = InfoArea_Self;
    // A place typed after the date lands in the place.
    self->field(S::DeathDate)->setFocus(Qt::TabFocusReason);
    retype(self->field(S::DeathDate), "1950");
    key(QApplication::focusWidget(), Qt::Key_Tab);
    type(QApplication::focusWidget(), "Qwerty Bridge");
    key(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(john->death(), nullptr);
    EXPECT_EQ(john->death()->date(), "1950");
    EXPECT_EQ(john->death()->place(), "Qwerty Bridge");
    EXPECT_THAT(john->death()->notes().toStdString(), HasSubstr("Buried at St Mary's."));
}

TEST_F(PersonEditorWindow, TheWindowMenuStepsThroughThePagesAndRoundAgain)
{
    auto* windowMenu = doc->dovurWindow()->menuBar()->findChild<QMenu*>("Window");
    ASSERT_NE(windowMenu, nullptr);
    QAction *next = nullptr, *previous = nullptr;
    for (QAction* item : windowMenu->actions()) {
        if (item->text() == "Next TabView Pane")
            next = item;
        if (item->text() == "Previous TabView Pane")
            previous = item;
    }
    ASSERT_TRUE(next && previous);
    QTabWidget* tabs = editor->pTabView();
    const int last = tabs->count() - 1;
    next->trigger();
    EXPECT_EQ(tabs->currentIndex(), 1);
    previous->trigger();
    previous->trigger();
    EXPECT_EQ(tabs->currentIndex(), last);
    next->trigger();
    EXPECT_EQ(tabs->currentIndex(), 0);

    // A value the page refused keeps the page.
    prompts.clear();
    retype(self->field(InfoArea_Self::BirthDate), "31 Fbx 1900");
    next->trigger();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(prompts.records.size(), 1);
    self->field(InfoArea_Self::BirthDate)->revert();
    next->trigger();
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(PersonEditorWindow, AnAcceptedEditIsStoredCleanedAndRetitlesTheTab)
{
    EditorLineEdit* name = self->field(InfoArea_Self::Name);
    retype(name, "John  Henry Smith ");
    key(name, Qt::Key_Tab); // Tab moves on: the edit ends
    name->clearFocus();
    EXPECT_EQ(john->name(), "John Henry Smith");
    EXPECT_EQ(name->text(), "John Henry Smith");
    EXPECT_EQ(editor->pTabView()->tabText(0), "John Henry Smith");

    EditorLineEdit* death = self->field(InfoArea_Self::DeathDate);
    retype(death, "2 feb 1960");
    EXPECT_TRUE(editor->chooseTab(2)); // a change of tab ends the edit first
    EXPECT_EQ(john->death()->date(), "02 Feb 1960");
    EXPECT_TRUE(prompts.records.isEmpty()) << texts().join("\n").toStdString();

    // An empty field never makes an empty event.
    editor->chooseTab(0);
    EditorLineEdit* cause = self->field(InfoArea_Self::CauseOfDeath);
    retype(cause, "Fever");
    EXPECT_TRUE(cause->endEditing());
    EXPECT_EQ(john->causeOfDeath(), "Fever");
}

TEST_F(PersonEditorWindow, OneLineNotesOfSeveralLinesAreEditedOnlyInTheDialog)
{
    EditorLineEdit* deathNotes = self->field(InfoArea_Self::DeathNotes);
    deathNotes->setFocus();
    key(deathNotes, 0, "x");
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("NotesAdvice"));
    EXPECT_EQ(prompts.records[0].style, AlertStyle::Warning);
    EXPECT_EQ(john->death()->notes(), "Buried at St Mary's.\nStone lost.");

    // A single line can be edited, and ending the edit retitles the button.
    EditorLineEdit* birthNotes = self->field(InfoArea_Self::BirthNotes);
    retype(birthNotes, "At home");
    key(birthNotes, Qt::Key_Return);
    EXPECT_EQ(john->birth()->notes(), "At home");
    EXPECT_EQ(self->findChild<QPushButton*>("birthNotesButton")->text(), LocalizedString("NotesPresent"));
}

TEST_F(PersonEditorWindow, AnotherDatabasesChangesLeaveThisEditorAlone)
{
    DOvurDocument* other = open("Other.RezUdu");
    ASSERT_NE(other, nullptr);
    FTPerson* stranger = FTPerson::initInMoc(other->moc(), "Anne Other", "F");

    // The comments change is not one the editor follows; only a refresh of its own database shows it.
    john->setComments("Fond of dogs");
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post("AddedChildInPcd", stranger, other->moc());
    center.post("PersonToBeDeleted", stranger, other->moc());
    const int comments = editor->controller().indexOf("pComments");
    EXPECT_EQ(editor->pTabView()->tabText(comments), LocalizedString("Comments"));
    EXPECT_EQ(self->selectedPerson(), john);
    center.post("AddedChildInPcd", john, moc);
    EXPECT_EQ(editor->pTabView()->tabText(comments), LocalizedString("Comments") + "*");

    // A person of another database shown on this page brings its places along.
    self->setSelectedPerson(stranger);
    EXPECT_EQ(self->placeField(InfoArea_Self::BirthPlace)->moc(), other->moc());
    EXPECT_EQ(self->placeField(InfoArea_Self::DeathPlace)->moc(), other->moc());
}

TEST_F(PersonEditorWindow, TheNotesPagesUndoIsItsOwn)
{
    ASSERT_TRUE(editor->choosePage("pNotes"));
    auto* notes = editor->page("pNotes")->findChild<NotesTextEdit*>("notesTextView");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), "Worked the mill on the Aire.");
    FTMocUndoManager* undo = moc->undoManager();
    undo->closeOpenGroups();
    const int before = undo->undoCount();

    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    for (QChar c : QStringLiteral(" Drowned."))
        key(notes, 0, QString(c));
    EXPECT_EQ(notes->toPlainText(), "Worked the mill on the Aire. Drowned.");
    key(notes, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_NE(notes->toPlainText(), "Worked the mill on the Aire. Drowned.");
    undo->closeOpenGroups();
    EXPECT_EQ(undo->undoCount(), before);
    EXPECT_EQ(john->notes(), "Worked the mill on the Aire.");

    // Leaving the page writes what is there, as one change of the database.
    key(notes, 0, "!");
    QApplication::processEvents();
    saveScreenshot(doc->dovurWindow(), "editor-notes-page");
    const QString typed = notes->toPlainText();
    ASSERT_TRUE(editor->chooseTab(0));
    EXPECT_EQ(john->notes(), typed);
    undo->closeOpenGroups();
    EXPECT_EQ(undo->undoCount(), before + 1);
}

// Notes of millions of characters (another program's database, an old import) are shown as stored, read-only, on
// the Self page and the Notes page alike, without a copy in either box; nothing is written back, and a person with
// short notes is edited as before.
TEST_F(PersonEditorWindow, HugeNotesAreShownAsStoredWithoutCopiesAndNeverWrittenBack)
{
    QString huge;
    for (int i = 0; huge.size() <= NotesTextEdit::kLargeText; ++i)
        huge += QStringLiteral("Line %1 of the diary.\n").arg(i);
    huge += QString(3000, QChar(0x00E9)); // a last line longer than a row
    FTPerson* diarist = FTPerson::initInMoc(moc, "Ada Diarist", "F");
    diarist->setPrimitiveValue(Key("notes"), huge);
    moc->saveMoc();
    select(diarist);

    for (const char* page : {"pSelf", "pNotes"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(editor->choosePage(page));
        NotesTextEdit* box = editor->page(page)->findChild<NotesTextEdit*>(page == QLatin1String("pSelf") ? "tf_notes"
                                                                                                         : "notesTextView");
        ASSERT_NE(box, nullptr);
        QApplication::processEvents();
        LargeTextView* view = box->largeTextView();
        ASSERT_NE(view, nullptr) << box->objectName().toStdString();
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(view->text().isSharedWith(diarist->notes())) << "the box holds the stored text, not a copy";
        EXPECT_LE(box->document()->characterCount(), 1);
        EXPECT_EQ(view->row(0), "Line 0 of the diary.");
        EXPECT_EQ(view->row(view->rowCount() - 2), QString(LargeTextView::kRowCharacters, QChar(0x00E9)));
        EXPECT_EQ(view->row(view->rowCount() - 1), QString(3000 - 2 * LargeTextView::kRowCharacters, QChar(0x00E9)));
        EXPECT_THAT(box->findChild<QLabel*>()->text().toStdString(), HasSubstr("too long to be changed here"));
        // Typing reaches nothing; ending the edit writes nothing.
        key(view, Qt::Key_PageDown);
        EXPECT_GT(view->firstVisibleRow(), 0);
        key(box, 0, "x");
        key(view, 0, "x");
        EXPECT_FALSE(box->isEditing());
        box->endEditing();
    }
    QApplication::processEvents();
    saveScreenshot(doc->dovurWindow(), "editor-huge-notes");
    ASSERT_TRUE(editor->chooseTab(0));
    EXPECT_TRUE(diarist->notes() == huge);
    EXPECT_FALSE(moc->hasChanges());

    // Back to a person with short notes: an ordinary box again, edited and stored.
    select(john);
    QApplication::processEvents();
    NotesTextEdit* notes = self->notesView();
    EXPECT_EQ(notes->largeTextView(), nullptr);
    EXPECT_FALSE(notes->isReadOnly());
    EXPECT_EQ(notes->toPlainText(), "Worked the mill on the Aire.");
    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    key(notes, 0, "!");
    notes->endEditing();
    EXPECT_EQ(john->notes(), "Worked the mill on the Aire.!");
}

TEST_F(PersonEditorWindow, MenuUndoTakesBackTheTypingFirstAndRedoBringsItBack)
{
    // Selecting a person is a step of its own: undoing it reselects, and a page that wrote the typed text then put
    // it inside the step, where the next redo wiped it.
    struct Case {
        const char* page;
        std::function<QWidget*()> box;
        std::function<QString(const FTPerson*)> read;
    };
    const QList<Case> cases = {
        {"pNotes", [&] { return editor->page("pNotes")->findChild<NotesTextEdit*>("notesTextView"); },
         [](const FTPerson* p) { return p->notes(); }},
        {"pSelf", [&] { return self->field(InfoArea_Self::Title); }, [](const FTPerson* p) { return p->title(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        FTPerson* ann = newPerson(moc, "Ann Smith", "F");
        ann->setNotes("Kept bees.");
        ann->setTitle("Dame");
        moc->undoManager()->closeOpenGroups();
        select(ann);
        moc->undoManager()->closeOpenGroups();
        ASSERT_TRUE(editor->choosePage(c.page));
        QWidget* box = c.box();
        ASSERT_NE(box, nullptr);
        const QString before = c.read(ann);
        box->setFocus();
        if (auto* text = qobject_cast<NotesTextEdit*>(box))
            text->moveCursor(QTextCursor::End);
        else
            qobject_cast<QLineEdit*>(box)->end(false);
        type(box, " TYPED");

        app->undo();
        EXPECT_EQ(c.read(ann), before);
        EXPECT_EQ(moc->modelDefaults()->selectedPerson(), ann);
        app->redo();
        EXPECT_EQ(c.read(ann), before + " TYPED");
        // And undoing the selection as well leaves the text where it was typed.
        app->undo();
        app->undo();
        app->redo();
        app->redo();
        EXPECT_EQ(c.read(ann), before + " TYPED");
    }
}

TEST_F(PersonEditorWindow, ACommandWhoseWindowIsMissingSaysSo)
{
    self->displayPersonalTimeline();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text,
              LocalizedString("WindowNotAvailableYet").arg(LocalizedString("PersonalTimeline")));

    FTPerson* shown = nullptr;
    EditorHooks::shared().personalTimeline = [&](QWidget*, FTPerson* p) { shown = p; };
    self->displayPersonalTimeline();
    EXPECT_EQ(shown, john);

    prompts.clear();
    self->displayLastChangeDates();
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::ShowMe);
    EXPECT_EQ(prompts.records[0].text, LocalizedString("LastChangeDates"));
    EXPECT_THAT(prompts.records[0].info.toStdString(), HasSubstr("Personal data"));
}

} // namespace
