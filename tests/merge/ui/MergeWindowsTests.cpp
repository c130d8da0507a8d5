// The merge windows in the running program: a person of another database merged into the selected person (from
// the Merge menu and from the diagram's menu), and a duplicate folded into the focal person through Merge Two
// People, each modal window driven while it runs.

#include "../../shell/ui/ApplicationFixture.h"
#include "MessageBoxes.h"

#include "merge/OtherDatabaseMerge.h"
#include "merge/PersonFieldsMerge.h"
#include "merge/TwoPeopleMerge.h"
#include "merge/ui/CompareAndMergeController.h"
#include "merge/ui/DuplicatePeople.h"
#include "merge/ui/MergeFieldsPanel.h"
#include "merge/ui/MergeIntoSelectedPerson.h"
#include "merge/ui/MergeIntoTheCurrentModel.h"
#include "merge/ui/MergeListsPanel.h"
#include "merge/ui/MergeMenuActions.h"
#include "merge/ui/MergeTwoPeople.h"

#include "sources/ui/OtherDatabaseChooser.h"

#include "diagrams/DiagramHooks.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/store/ObjectContext.h"
#include "platform/store/TextMatch.h"
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/ControlNames.h"
#include "platform/ui/QtPrompts.h"
#include "platform/ui/TableKeys.h"
#include "platform/ui/WindowKeys.h"

#include "AccessibleNames.h"
#include "DatabaseContents.h"
#include "KeyStrokes.h"
#include "MenuItems.h"
#include "Screenshot.h"
#include "ScreenReader.h"
#include "TableTabs.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

void pressCtrlZ(QWidget* target, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Z, modifiers, QStringLiteral("\x1a"));
    QApplication::sendEvent(target, &down);
}

// Ctrl+Z as the keyboard gives it: to the widget that has the keyboard focus, or to the active window when none has;
// an unused key goes on to the widget's parents.
void typeCtrlZ()
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    pressCtrlZ(target);
}

// Runs `drive` on the modal window of type W as soon as it shows; `seen` tells whether it did.
template <class W> void whenModal(std::function<void(W*)> drive, bool* seen)
{
    QTimer::singleShot(0, [drive, seen] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        *seen = w != nullptr;
        if (w) {
            drive(w);
            if (w->isVisible())
                w->close();
        }
    });
}
}

class MergeWindows : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        MergeIntoSelectedPerson::setPreviousDatabase({});
        start();
        MergeMenuActions::registerMenuItems(*app);
        MergeMenuActions::install();
        // The keys every window shares, as the program installs them: Ctrl+Z reaches the merge window's own steps.
        WindowKeys::install();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MergeIntoSelectedPerson*>(w))
                m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApplicationFixture::TearDown();
    }

    struct Someone {
        const char* name;
        const char* gender;
        const char* born;
        const char* title;
    };
    // A database in the data folder; `made` gets its people in order when given.
    QString database(const QString& name, std::initializer_list<Someone> people)
    {
        const QString path = data + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        EXPECT_NE(moc, nullptr);
        for (const Someone& s : people) {
            FTPerson* p = FTPerson::initInMoc(moc.get(), s.name, s.gender);
            if (*s.born)
                p->setValueForKeyPath("birth.date", s.born);
            if (*s.title)
                p->setTitle(s.title);
        }
        EXPECT_TRUE(moc->saveMoc());
        return path;
    }
    static FTPerson* named(FTMoc* moc, const QString& name, const QString& born = {})
    {
        return moc->fetchFirst<FTPerson>([&](const FTPerson* p) {
            return p->name() == name && (born.isEmpty() || (p->birth() && p->birth()->date().contains(born)));
        });
    }
    // Frank Moss (1850), the focal person, his duplicate (2 May 1850, a farmer) and John Moss (1820), in a database
    // open in its window.
    // Set by openMosses(), as fixture members rather than a structured binding: the windows' scripts capture them,
    // which clang 14 does not allow of a binding.
    QString path;
    DOvurDocument* doc = nullptr;
    FTMoc* moc = nullptr;
    FTPerson* frank = nullptr;
    FTPerson* dup = nullptr;
    FTPerson* john = nullptr;
    void openMosses()
    {
        path = database("Family.RezUdu", { { "Frank Moss", "M", "1850", "" },
            { "Frank Moss", "M", "2 May 1850", "Farmer" }, { "John Moss", "M", "1820", "" } });
        doc = app->openDocumentWithContentsOfURL(path);
        if (!doc)
            return;
        moc = doc->moc();
        frank = named(moc, "Frank Moss", "1850");
        dup = named(moc, "Frank Moss", "May");
        john = named(moc, "John Moss");
        moc->setFocalPerson(frank);
    }
    MergeIntoSelectedPerson* selectedPersonWindow(DOvurDocument* doc)
    {
        return doc->dovurWindow()->findChild<MergeIntoSelectedPerson*>();
    }
    static void choose(OtherDatabaseChooser* chooser, const QString& name)
    {
        const int index = chooser->comboBox()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        Q_EMIT chooser->comboBox()->activated(index);
    }
};

// Merge > "Merge a Person from Another Database...": the other databases, the candidates of the same name and
// gender with the exact one chosen, the merge window run on the pair with Undo All, one Edit > Undo afterwards,
// and the database chosen again at once when the window next opens. The other file never changes.
TEST_F(MergeWindows, APersonOfAnotherDatabaseIsMergedIntoTheSelectedPerson)
{
    const QString cousins = database("Cousins.RezUdu",
        { { "Anne Smith", "F", "3 Mar 1850", "Teacher" }, { "anne smith", "F", "1851", "" },
            { "Anne Smith", "M", "1850", "" }, { "Tom Grey", "M", "1822", "" } });
    database("Old.RezUdu", {});
    {
        ObjectContext ctx(*FTMoc::schemaForMomVersion("DOvurV6"));
        ASSERT_TRUE(ctx.open(data + "/Old.RezUdu"));
        ctx.setMetadataValue(FTMoc::kMomKey, "DOvurV5");
        ASSERT_TRUE(ctx.save());
    }
    const QByteArray cousinsBytes = TestSupport::readFile(cousins);
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Anne Smith", "F", "3 Mar 1850", "" }, { "Tom Grey", "M", "1822", "" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* moc = doc->moc();
    FTPerson* anne = named(moc, "Anne Smith");
    moc->setSelectedPerson(anne);
    moc->undoManager()->closeOpenGroups();
    const int stepsBefore = moc->undoManager()->undoCount();

    QAction* item = menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge a Person from Another Database...");
    ASSERT_NE(item, nullptr);
    item->trigger();
    MergeIntoSelectedPerson* w = selectedPersonWindow(doc);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->selectedPerson(), anne);
    EXPECT_EQ(w->m2Filename(), "Family.RezUdu");
    // The open database's own file is never offered; an older one is, and is refused when chosen.
    EXPECT_THAT(w->chooser()->modelNames(), ElementsAre("Cousins.RezUdu", "Old.RezUdu"));
    prompts.clear();
    choose(w->chooser(), "Old.RezUdu");
    EXPECT_THAT(texts(), ElementsAre(QString("%1 Old.RezUdu %2").arg(L("File"), L("BecauseOldModel"))));
    EXPECT_EQ(w->moc1(), nullptr);
    EXPECT_TRUE(w->peopleArray().isEmpty());

    // Same name in any case, same gender; the one with the same life years is chosen.
    choose(w->chooser(), "Cousins.RezUdu");
    ASSERT_NE(w->moc1(), nullptr);
    ASSERT_EQ(w->peopleArray().size(), 2);
    for (const FTPerson* p : w->peopleArray())
        EXPECT_EQ(p->gender(), "F");
    FTPerson* theirs = w->chosenPerson();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->title(), "Teacher");
    EXPECT_EQ(w->tvPersons()->model()->rowCount(), 2);
    saveScreenshot(w, "MergeIntoSelectedPerson");

    bool seen = false;
    whenModal<MergeIntoTheCurrentModel>([&](MergeIntoTheCurrentModel* m) {
        EXPECT_EQ(m->merge().mergeFromPerson(), theirs);
        EXPECT_EQ(m->merge().mergeIntoPerson(), anne);
        EXPECT_EQ(m->fields()->fromCaption()->text(), L("FromPerson") + "Cousins.RezUdu");
        EXPECT_EQ(m->fields()->intoCaption()->text(), L("ToPerson") + "Family.RezUdu");
        // Only the title differs: it alone is blue.
        EXPECT_EQ(m->fields()->colour("p1TitleColour"), QColor(Qt::blue));
        EXPECT_EQ(m->fields()->colour("p1NameColour"), QColor(Qt::black));
        EXPECT_FALSE(m->lists()->mergeRelsButton()->isVisible());
        saveScreenshot(m, "MergeIntoTheCurrentModel");

        m->fields()->button(MergeTag::Title)->click();
        EXPECT_EQ(anne->title(), "Teacher");
        EXPECT_EQ(m->fields()->colour("p1TitleColour"), QColor(Qt::black));
        m->undoAllButton()->click();
        EXPECT_EQ(anne->title(), "");
        EXPECT_EQ(m->fields()->colour("p1TitleColour"), QColor(Qt::blue));
        m->fields()->button(MergeTag::Title)->click();
    }, &seen);
    w->mergeButton()->click();
    ASSERT_TRUE(seen);

    // The whole merge is one step of Edit > Undo.
    EXPECT_EQ(anne->title(), "Teacher");
    FTMocUndoManager* undo = moc->undoManager();
    EXPECT_EQ(undo->undoCount(), stepsBefore + 1);
    EXPECT_EQ(undo->undoActionName(), L("MergePersonFromDb"));
    doc->undo();
    EXPECT_EQ(anne->title(), "");

    int refreshes = 0;
    NotificationCenter::defaultCenter().addObserver("RefreshAllViews", nullptr,
        [&](const Notification&) { ++refreshes; }, this);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NotificationCenter::defaultCenter().flushQueue();
    NotificationCenter::defaultCenter().removeObserversOf(this);
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(selectedPersonWindow(doc), nullptr);
    EXPECT_EQ(TestSupport::readFile(cousins), cousinsBytes);

    // Opened again: the database chosen last is open and searched at once.
    item->trigger();
    w = selectedPersonWindow(doc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->chooser()->chosenName(), "Cousins.RezUdu");
    EXPECT_EQ(w->peopleArray().size(), 2);
    EXPECT_NE(w->chosenPerson(), nullptr);
}

// The diagram's menu on a box opens the window for that box's person, whoever is selected.
TEST_F(MergeWindows, TheDiagramsMenuMergesIntoThePersonOfTheBox)
{
    database("Cousins.RezUdu", { { "Tom Grey", "M", "1822", "Miller" }, { "Tom Grey", "M", "1822", "" } });
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Anne Smith", "F", "1850", "" }, { "Tom Grey", "M", "1822", "" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* moc = doc->moc();
    moc->setSelectedPerson(named(moc, "Anne Smith"));
    FTPerson* tom = named(moc, "Tom Grey");
    // The hook the diagram's menu item calls with the person of its box.
    ASSERT_TRUE(DiagramHooks::shared().mergeSelectedPersonFromAnotherDatabase);
    DiagramHooks::shared().mergeSelectedPersonFromAnotherDatabase(tom);
    MergeIntoSelectedPerson* w = selectedPersonWindow(doc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->selectedPerson(), tom);
    choose(w->chooser(), "Cousins.RezUdu");
    // Two with the same name and years: neither is chosen for the user, and Merge does nothing.
    EXPECT_EQ(w->peopleArray().size(), 2);
    EXPECT_EQ(w->chosenPerson(), nullptr);
    bool seen = false;
    whenModal<MergeIntoTheCurrentModel>([](MergeIntoTheCurrentModel*) {}, &seen);
    w->mergeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);
}

// Merge > "Merge Two People...": the duplicate chosen among the candidates, a parent and an event moved, each a
// step of the document's undo while the window is open, then the duplicate deleted after the question; the window
// closes, the database is saved, and one Edit > Undo takes the whole merge back.
TEST_F(MergeWindows, ADuplicateIsFoldedIntoTheFocalPersonAndDeleted)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Frank Moss", "M", "1850", "" }, { "Frank Moss", "M", "2 May 1850", "Farmer" },
            { "Francis Moss", "M", "1850", "" }, { "John Moss", "M", "1820", "" }, { "Jane Moss", "F", "1850", "" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* moc = doc->moc();
    FTPerson* frank = named(moc, "Frank Moss", "1850");
    FTPerson* dup = named(moc, "Frank Moss", "May");
    FTPerson* john = named(moc, "John Moss");
    ASSERT_NE(frank, dup);
    john->attachChild(dup, 1, false, nullptr);
    FTEvent* occupation = FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, dup, "OCCU");
    occupation->setDate("1880");
    moc->setFocalPerson(frank);
    ASSERT_TRUE(moc->saveMoc());
    moc->undoManager()->closeOpenGroups();

    bool seen = false;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
        QComboBox* combo = m->mergeFromComboBox();
        ASSERT_EQ(combo->count(), 2) << "same gender and birth year, not Frank himself nor Jane";
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_FALSE(m->fields()->button(MergeTag::Name)->isEnabled());
        EXPECT_FALSE(m->lists()->mergeRelsButton()->isEnabled());
        const int index = combo->findText(dup->nameWithIdBirthAndDeathYears());
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        EXPECT_EQ(m->merge().mergeFromPerson(), dup);
        EXPECT_TRUE(m->lists()->mergeRelsButton()->isEnabled());
        ASSERT_EQ(m->lists()->relativesOfMergeFromPerson().size(), 1);
        EXPECT_EQ(m->lists()->relativesOfMergeFromPerson()[0].person(), john);
        EXPECT_EQ(m->fields()->colour("p1TitleColour"), QColor(Qt::blue));
        saveScreenshot(m, "MergeTwoPeople");
        // A button that shows only an icon is named for a screen reader.
        const auto* help = m->findChild<QToolButton*>("help");
        ASSERT_TRUE(help);
        EXPECT_EQ(help->accessibleName(), L("Help"));

        m->lists()->selectFromRelative(0);
        m->lists()->mergeRelsButton()->click();
        EXPECT_EQ(frank->naturalFather(), john);
        EXPECT_EQ(moc->undoManager()->undoActionName(),
            L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), L("MergeStepRelative").arg("father", "John Moss (1820 - )")));
        // The moved parent is now shared: greyed, and refused a second time.
        ASSERT_EQ(m->lists()->relativesOfMergeIntoPerson().size(), 1);
        m->lists()->selectFromEvent(0);
        m->lists()->mergeEventsButton()->click();
        EXPECT_EQ(occupation->person(), frank);
        EXPECT_TRUE(m->lists()->eventsOfMergeFromPerson().isEmpty());
        ASSERT_EQ(m->lists()->eventsOfMergeIntoPerson().size(), 1);
        m->fields()->button(MergeTag::Title)->click();
        EXPECT_EQ(frank->title(), "Farmer");

        prompts.clear();
        prompts.answer(0); // OK
        m->findChild<QPushButton*>("deleteMergedPerson")->click();
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_TRUE(prompts.records[0].text.contains(L("MergeAlert1")));
        EXPECT_FALSE(m->isVisible()) << "deleting the duplicate closes the window";
    }, &seen);
    QAction* item = menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...");
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(seen);

    EXPECT_TRUE(dup->isDeleted());
    EXPECT_FALSE(moc->hasChanges()) << "saved after the window";
    EXPECT_EQ(moc->undoManager()->undoActionName(), L("MergeTwoPeople"));
    doc->undo();
    EXPECT_FALSE(dup->isDeleted());
    EXPECT_EQ(frank->naturalFather(), nullptr) << "the whole merge is one step of Edit > Undo";
    EXPECT_EQ(dup->naturalFather(), john);
    EXPECT_EQ(occupation->person(), dup);
}

// A duplicate's name typed into its box shows the match, and Return chooses it, as in every field that shows one;
// so does Enter; the box keeps the keyboard.
TEST_F(MergeWindows, ReturnInTheDuplicatesBoxChoosesTheMatchTyped)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Frank Moss", "M", "1850", "" }, { "Frank Moss", "M", "2 May 1850", "Farmer" },
            { "Francis Moss", "M", "1850", "" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* moc = doc->moc();
    FTPerson* frank = named(moc, "Frank Moss", "1850");
    FTPerson* francis = named(moc, "Francis Moss");
    moc->setFocalPerson(frank);
    ASSERT_TRUE(moc->saveMoc());
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        bool seen = false;
        whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
            m->activateWindow();
            QApplication::setActiveWindow(m);
            QComboBox* combo = m->mergeFromComboBox();
            combo->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), combo);
            strikeKeys(QStringLiteral("Francis Moss"));
            QApplication::processEvents();
            saveScreenshot(m, "merge-two-people-duplicate-typed");
            strikeKey(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_EQ(m->merge().mergeFromPerson(), francis);
            EXPECT_EQ(combo->currentText(), BidiText::shownNameWithIdAndYears(francis));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(m->isVisible());
        }, &seen);
        menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
        ASSERT_TRUE(seen);
    }
}

// Tab walks Merge Two People from the duplicate's relatives through its events, each list's Move button pressed
// with the keyboard on the way, to the buttons under the lists: after every key the keyboard is still in the window,
// and the focus a screen reader is told is the one Tab reached (not the list whose row a move chose), with the keys
// as the program installs them.
TEST_F(MergeWindows, TheFocusAScreenReaderIsToldFollowsTabAndTheMoves)
{
    openMosses();
    ASSERT_NE(doc, nullptr);
    john->attachChild(dup, 1, false, nullptr);
    FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, dup, "OCCU")->setDate("1880");
    FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, dup, "RESI")->setDate("1885");
    FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, frank, "RESI")->setDate("1881");
    ASSERT_TRUE(moc->saveMoc());
    TableKeys::install();
    ButtonKeys::install();
    ScreenReader reader;
    ASSERT_TRUE(reader.listening()) << reader.error().toStdString();
    MergeTwoPeople window(moc, {dup});
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    window.mergeFromComboBox()->setCurrentIndex(0);
    window.lists()->tvFromRels()->setFocus(Qt::TabFocusReason);
    window.lists()->selectFromRelative(0);
    window.lists()->selectFromEvent(0);

    QStringList faults, walked;
    QSet<QString> pressed;
    const auto check = [&](const QString& after) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window.isAncestorOf(focus))
            faults << after + ": the keyboard left the window";
        else if (!reader.toldIs(focus))
            faults << after + ": the reader is told " + reader.told() + ", the keyboard is at " + focus->objectName();
        return focus;
    };
    QWidget* focus = check("the first list");
    for (int step = 0; step < 12 && focus && focus->objectName() != "closeButton"; ++step) {
        const QString name = focus->objectName();
        walked << name;
        if ((name == "mergeRelsButton" || name == "mergeEventsButton") && !pressed.contains(name)) {
            pressed << name;
            prompts.clear();
            pressKeyAt(focus, Qt::Key_Space);
            focus = check("Space at " + name);
            continue;
        }
        pressKeyAt(focus, Qt::Key_Tab);
        focus = check("Tab from " + name);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(pressed.size(), 2) << walked.join(", ").toStdString();
    EXPECT_EQ(frank->naturalFather(), john) << "the relative moved";
    for (const char* name : {"tv_fromEvents", "tv_intoEvents", "help", "deleteMergedPerson"})
        EXPECT_TRUE(walked.contains(name)) << name << " is not reached: " << walked.join(", ").toStdString();
    window.close();

    // The window that merges a person of another database keeps the keyboard through its steps the same way.
    const QString cousins = database("Cousins.RezUdu", { { "Frank Moss", "M", "2 May 1850", "Carter" } });
    std::unique_ptr<FTMoc> other = FTMoc::initForStoreURL(cousins, true);
    ASSERT_NE(other, nullptr);
    MergeIntoTheCurrentModel fromOther(named(other.get(), "Frank Moss"), frank);
    fromOther.show();
    fromOther.activateWindow();
    QApplication::setActiveWindow(&fromOther);
    QAbstractButton* replace = fromOther.fields()->button(MergeTag::Title);
    replace->setFocus(Qt::TabFocusReason);
    pressKeyAt(replace, Qt::Key_Space);
    EXPECT_EQ(frank->title(), "Carter");
    QWidget* after = QApplication::focusWidget();
    ASSERT_TRUE(after && fromOther.isAncestorOf(after)) << "the keyboard left the window";
    EXPECT_TRUE(reader.toldIs(after)) << reader.told().toStdString();
    fromOther.close();
}

// While Merge Two People is open (modal, so Edit > Undo is out of reach), its Undo button and Ctrl+Z take back the
// newest step after the usual question, Undo All the rest, and neither reaches back before the merge began: the
// file is then exactly as it was before the window opened. After closing, one Edit > Undo takes the whole merge.
TEST_F(MergeWindows, MergeTwoPeopleStepsAreUndoneOneAtATimeWhileItIsOpen)
{
    openMosses();
    ASSERT_NE(doc, nullptr);
    john->attachChild(dup, 1, false, nullptr);
    FTEvent* occupation = FTEvent::initInMoc(moc, FTEvent::OtherPersonalEvent, dup, "OCCU");
    ASSERT_TRUE(moc->saveMoc());
    moc->undoManager()->closeOpenGroups(); // the user's own step before the merge
    const QStringList before = databaseContents(path, false);

    bool seen = false;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
        auto* undo = m->findChild<QPushButton*>("undoButton");
        auto* undoAll = m->findChild<QPushButton*>("undoAllButton");
        ASSERT_TRUE(undo && undoAll);
        m->activateWindow(); // the keyboard reaches the active window
        QCoreApplication::processEvents();
        EXPECT_FALSE(undo->isEnabled()) << "nothing merged yet";
        m->mergeFromComboBox()->setCurrentIndex(m->mergeFromComboBox()->findText(dup->nameWithIdBirthAndDeathYears()));
        m->lists()->selectFromRelative(0);
        m->lists()->mergeRelsButton()->click();
        m->lists()->selectFromEvent(0);
        m->lists()->mergeEventsButton()->click();
        m->fields()->button(MergeTag::Title)->click();
        ASSERT_EQ(frank->title(), "Farmer");
        EXPECT_TRUE(undo->isEnabled());

        prompts.clear();
        prompts.answer(1); // No: nothing changes
        pressCtrlZ(m);
        ASSERT_EQ(prompts.records.size(), 1);
        // The question names the step it takes back.
        EXPECT_EQ(prompts.records[0].text,
            L("Undo") + ": " + L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), L("MergeStepTitle")));
        EXPECT_EQ(frank->title(), "Farmer");
        prompts.clear();
        pressCtrlZ(m); // Yes
        EXPECT_EQ(frank->title(), "");
        // Ctrl+Shift+Z brings the step back after the document's question, and Ctrl+Z takes it again.
        prompts.clear();
        pressCtrlZ(m, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(frank->title(), "Farmer");
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_EQ(prompts.records[0].text,
            L("Redo") + ": " + L("MergeTwoPeopleStep").arg(L("MergeTwoPeople"), L("MergeStepTitle")));
        pressCtrlZ(m, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(prompts.records.size(), 1) << "nothing more of the merge to bring back";
        pressCtrlZ(m);
        EXPECT_EQ(frank->title(), "");
        EXPECT_EQ(databaseContents(path, false), before) << "nothing is saved while the window is open";
        undo->click();
        EXPECT_EQ(occupation->person(), dup);
        EXPECT_EQ(m->lists()->eventsOfMergeFromPerson().size(), 1) << "the lists show it back";
        EXPECT_EQ(frank->naturalFather(), john);

        prompts.clear();
        undoAll->click();
        EXPECT_TRUE(prompts.records.isEmpty());
        EXPECT_EQ(frank->naturalFather(), nullptr);
        EXPECT_EQ(dup->naturalFather(), john);
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_FALSE(undoAll->isEnabled());
        EXPECT_EQ(databaseContents(path, false), before) << "undone step by step, the file is as before";
        m->undoStep();
        EXPECT_THAT(texts(), testing::Contains(L("NothingToUndo")));
        EXPECT_EQ(dup->naturalFather(), john) << "the step before the merge stays";
        EXPECT_FALSE(occupation->isDeleted());

        m->fields()->button(MergeTag::Title)->click();
    }, &seen);
    QAction* item = menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...");
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(frank->title(), "Farmer");
    doc->undo();
    EXPECT_EQ(frank->title(), "") << "after closing, the merge is one step";
    ASSERT_TRUE(moc->saveMoc());
    EXPECT_EQ(databaseContents(path, false), before);
}

// Merge Two People is one change of the file: while the window is open nothing of the merge is saved, whatever
// asks for a save (the application when idle, the views refreshing); closing the window, whichever way, saves the
// whole merge at once.
TEST_F(MergeWindows, MergeIsOneChangeSavedWholeWhicheverWayTheWindowCloses)
{
    openMosses();
    ASSERT_NE(doc, nullptr);
    dup->setNotes("A carter");
    ASSERT_TRUE(moc->saveMoc());
    const std::pair<const char*, std::function<void(MergeTwoPeople*)>> ways[] = {
        { "its Close button", [](MergeTwoPeople* m) { m->findChild<QPushButton*>("closeButton")->click(); } },
        { "Escape",
            [](MergeTwoPeople* m) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(m, &escape);
            } },
        { "the close box", [](MergeTwoPeople* m) { m->close(); } },
        { "deleting the duplicate",
            [this](MergeTwoPeople* m) {
                prompts.answer(0); // OK
                m->findChild<QPushButton*>("deleteMergedPerson")->click();
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const std::function<void(MergeTwoPeople*)>& close = way.second; // named: the script below captures it
        const QStringList before = databaseContents(path, false);
        bool seen = false;
        whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
            m->mergeFromComboBox()->setCurrentIndex(0);
            ASSERT_EQ(m->merge().mergeFromPerson(), dup);
            m->fields()->button(MergeTag::NotesAppended)->click();
            m->fields()->button(MergeTag::Title)->click();
            moc->deferredSave();
            NotificationCenter::defaultCenter().post("RefreshAllViews");
            QCoreApplication::processEvents();
            EXPECT_TRUE(moc->hasChanges());
            EXPECT_EQ(databaseContents(path, false), before) << "nothing saved while the window is open";
            close(m);
            EXPECT_FALSE(m->isVisible());
            EXPECT_FALSE(moc->hasChanges()) << "saved as the window closed";
            EXPECT_NE(databaseContents(path, false), before);
        }, &seen);
        menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
        ASSERT_TRUE(seen);
    }
    EXPECT_TRUE(dup->isDeleted());
    std::unique_ptr<FTMoc> inFile = FTMoc::initForReadingStoreURL(path);
    ASSERT_NE(inFile, nullptr);
    EXPECT_EQ(inFile->fetch<FTPerson>().size(), 2);
    EXPECT_EQ(named(inFile.get(), "Frank Moss")->notes(), "A carter\nA carter\nA carter\nA carter");
}

// Replace and Append are offered only where the duplicate has something to give: beside its empty death and notes
// they are greyed, with a tip that says why. After the window's Undo button the window keeps the keyboard, so that
// Ctrl+Z goes on taking steps back.
TEST_F(MergeWindows, ChosenAndShownReplaceWhereTheDuplicateGivesAndCtrlZAfterTheUndoButton)
{
    openMosses();
    ASSERT_NE(doc, nullptr);
    john->attachChild(dup, 1, false, nullptr);
    frank->setValueForKeyPath("death.date", "1910");
    frank->setValueForKeyPath("death.place", "Bath");
    frank->setNotes("Farmer at Wells");
    ASSERT_TRUE(moc->saveMoc());

    bool seen = false;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
        m->mergeFromComboBox()->setCurrentIndex(0);
        const std::pair<int, bool> offered[] = { { MergeTag::Name, true }, { MergeTag::Birth, true },
            { MergeTag::Death, false }, { MergeTag::Title, true }, { MergeTag::CauseOfDeath, false },
            { MergeTag::NotesReplaced, false }, { MergeTag::NotesAppended, false },
            { MergeTag::CommentsReplaced, false }, { MergeTag::CommentsAppended, false } };
        for (const auto& [tag, enabled] : offered) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(m->fields()->button(tag)->isEnabled(), enabled);
            EXPECT_EQ(m->fields()->button(tag)->toolTip() == L("MergeNothingToGiveTip"), !enabled);
        }
        saveScreenshot(m, "MergeTwoPeopleReplaceOffered");

        m->fields()->button(MergeTag::Title)->click();
        m->lists()->selectFromRelative(0);
        m->lists()->mergeRelsButton()->click();
        m->fields()->button(MergeTag::Birth)->click();
        ASSERT_EQ(frank->title(), "Farmer");
        ASSERT_EQ(frank->naturalFather(), john);
        ASSERT_EQ(frank->birth()->date(), dup->birth()->date());
        // The Undo button pressed with the mouse, which gives it the keyboard; its question answered Yes in a real
        // message box, after which the window manager makes the window active again.
        m->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), m);
        auto* undoButton = m->findChild<QPushButton*>("undoButton");
        undoButton->setFocus(Qt::MouseFocusReason);
        const QString born = frank->birth()->date();
        {
            RealMessageBoxes real;
            TestSupport::onNextMessageBox([](QMessageBox* box) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove('&') == L("Yes"))
                        b->click();
            });
            undoButton->click();
        }
        ASSERT_NE(frank->birth()->date(), born);
        m->activateWindow();
        QCoreApplication::processEvents();
        typeCtrlZ();
        EXPECT_EQ(frank->naturalFather(), nullptr) << "Ctrl+Z reached the window's Undo";
        // Whichever widget has the keyboard: the duplicate's box would take Ctrl+Z for a letter of a name.
        m->mergeFromComboBox()->setFocus();
        typeCtrlZ();
        EXPECT_EQ(frank->title(), "");
        EXPECT_EQ(frank->death()->place(), "Bath");
    }, &seen);
    menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
    ASSERT_TRUE(seen);
}

// Both merge windows offer Replace and Append only where the other person has something to give, greyed with a tip
// that says why elsewhere; where a Replace offered would still empty a field (a death date without the place), it
// asks first, Cancel the default. Move Citations is greyed while the duplicate has no citation of its own.
TEST_F(MergeWindows, GivesOnlyWhereTheOtherPersonHasSomethingInBothWindows)
{
    openMosses();
    ASSERT_NE(doc, nullptr);
    for (FTPerson* p : { frank, dup })
        p->setValueForKeyPath("death.date", p == frank ? "1910" : "1911");
    frank->setValueForKeyPath("death.place", "Bath");
    frank->setNotes("Farmer at Wells");
    ASSERT_TRUE(moc->saveMoc());
    const QString cousins = database("Cousins.RezUdu", { { "Frank Moss", "M", "2 May 1850", "Farmer" } });
    std::unique_ptr<FTMoc> other = FTMoc::initForStoreURL(cousins, true);
    ASSERT_NE(other, nullptr);
    FTPerson* theirs = named(other.get(), "Frank Moss");
    theirs->setValueForKeyPath("death.date", "1911");
    ASSERT_TRUE(other->saveMoc());

    const std::pair<int, bool> offered[] = { { MergeTag::Name, true }, { MergeTag::Birth, true },
        { MergeTag::Death, true }, { MergeTag::Title, true }, { MergeTag::CauseOfDeath, false },
        { MergeTag::NotesReplaced, false }, { MergeTag::NotesAppended, false },
        { MergeTag::CommentsReplaced, false }, { MergeTag::CommentsAppended, false } };
    const auto expectOffered = [&](MergeFieldsPanel* fields, const QString& tip) {
        for (const auto& [tag, enabled] : offered) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(fields->button(tag)->isEnabled(), enabled);
            EXPECT_EQ(fields->button(tag)->toolTip() == tip, !enabled);
        }
        prompts.clear();
        prompts.answer(1);
        fields->button(MergeTag::Death)->click();
        ASSERT_EQ(prompts.records.size(), 1);
        EXPECT_EQ(prompts.records[0].buttons, QStringList({ L("MergeReplace"), L("Cancel") }));
        EXPECT_EQ(prompts.records[0].defaultButton, 1);
        EXPECT_EQ(prompts.records[0].info, L("MergeReplaceValue").arg(L("MergeFieldDeathDate"), "1910", "1911"));
        EXPECT_EQ(frank->death()->date(), "1910");
        EXPECT_EQ(frank->death()->place(), "Bath");
    };

    {
        MergeIntoTheCurrentModel window(theirs, frank);
        window.show();
        expectOffered(window.fields(), L("MergeOtherNothingToGiveTip"));
        saveScreenshot(&window, "MergeIntoTheCurrentModelReplaceOffered");
        window.close();
    }
    bool seen = false;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
        m->mergeFromComboBox()->setCurrentIndex(0);
        expectOffered(m->fields(), L("MergeNothingToGiveTip"));
        EXPECT_FALSE(m->findChild<QPushButton*>("mergeSourceReferences")->isEnabled());
        // The duplicate has no relative and no event but its birth and death: the buttons beside those lists
        // have nothing to move.
        const MergeListsPanel* lists = m->findChild<MergeListsPanel*>();
        ASSERT_NE(lists, nullptr);
        EXPECT_TRUE(lists->relativesOfMergeFromPerson().isEmpty());
        EXPECT_TRUE(lists->eventsOfMergeFromPerson().isEmpty());
        EXPECT_FALSE(lists->mergeRelsButton()->isEnabled());
        EXPECT_FALSE(lists->mergeEventsButton()->isEnabled());
    }, &seen);
    menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
    ASSERT_TRUE(seen);

    FTSource* census = FTSource::initInMoc(moc);
    census->setTitle("Census 1881");
    FTSourceRel::initInMoc(moc, census, dup, QString());
    seen = false;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
        m->mergeFromComboBox()->setCurrentIndex(0);
        QPushButton* citations = m->findChild<QPushButton*>("mergeSourceReferences");
        ASSERT_TRUE(citations->isEnabled());
        citations->click();
        EXPECT_EQ(frank->sourceRels().size(), 1);
        EXPECT_FALSE(citations->isEnabled()) << "nothing left to move";
    }, &seen);
    menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
    ASSERT_TRUE(seen);
}

// Both merge windows show a place as a reader reads it, without its empty parts, in the fields and in the event
// lists alike, beside the date as shown ("date unknown" for a death's "Y"); Replace copies the place as stored.
TEST_F(MergeWindows, PlacesAndDatesAreShownAsAReaderSeesThemAndCopiedAsStored)
{
    const QString stored = "Tours,37261,,Centre-Val de Loire,FRANCE,";
    const QString shown = "Tours, 37261, Centre-Val de Loire, FRANCE";
    openMosses();
    ASSERT_NE(doc, nullptr);
    const auto giveValues = [&](FTPerson* p) {
        p->setValueForKeyPath("birth.place", stored);
        p->setValueForKeyPath("death.date", "Y");
        FTEvent* residence = FTEvent::initInMoc(p->moc(), FTEvent::OtherPersonalEvent, p, "RESI");
        residence->setDate("1881");
        residence->setPlace(stored);
    };
    giveValues(dup);
    ASSERT_TRUE(moc->saveMoc());
    const QString cousins = database("Cousins.RezUdu", { { "Frank Moss", "M", "2 May 1850", "" } });
    std::unique_ptr<FTMoc> other = FTMoc::initForStoreURL(cousins, true);
    ASSERT_NE(other, nullptr);
    FTPerson* theirs = named(other.get(), "Frank Moss");
    giveValues(theirs);
    ASSERT_TRUE(other->saveMoc());

    const auto expectShown = [&](QWidget* window, MergeFieldsPanel* fields, MergeListsPanel* lists) {
        EXPECT_EQ(window->findChild<QLineEdit*>("from_birth.place")->text(), shown);
        EXPECT_EQ(window->findChild<QLineEdit*>("from_death.date")->text(), L("DateUnknown"));
        const QAbstractItemModel* events = lists->tvFromEvents()->model();
        ASSERT_EQ(events->rowCount(), 1);
        EXPECT_EQ(events->index(0, 2).data().toString(), shown);
        prompts.clear();
        fields->button(MergeTag::Birth)->click();
        EXPECT_EQ(frank->birth()->place(), stored);
        EXPECT_EQ(window->findChild<QLineEdit*>("into_birth.place")->text(), shown);
    };
    {
        MergeIntoTheCurrentModel window(theirs, frank);
        window.show();
        expectShown(&window, window.fields(), window.lists());
        saveScreenshot(&window, "MergeIntoTheCurrentModelPlacesShown");
        window.close();
    }
    doc->undo();
    ASSERT_EQ(frank->birth()->place(), QString());
    bool seen = false;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* m) {
        m->mergeFromComboBox()->setCurrentIndex(0);
        expectShown(m, m->fields(), m->lists());
        saveScreenshot(m, "MergeTwoPeoplePlacesShown");
    }, &seen);
    menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
    ASSERT_TRUE(seen);
}

// Nobody else of the focal person's birth year and gender: the warning, and no window.
TEST_F(MergeWindows, MergeTwoPeopleWithoutCandidatesWarns)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(
        database("Family.RezUdu", { { "Frank Moss", "M", "1850", "" }, { "Jane Moss", "F", "1850", "" } }));
    ASSERT_NE(doc, nullptr);
    doc->moc()->setFocalPerson(named(doc->moc(), "Frank Moss"));
    bool seen = false;
    whenModal<MergeTwoPeople>([](MergeTwoPeople*) {}, &seen);
    prompts.clear();
    menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);
    ASSERT_EQ(prompts.records.size(), 1);
    EXPECT_EQ(prompts.records[0].text, L("MergeWarnNobody").arg(L("male"), "1850", BidiText::shownName("Frank Moss")));
}

// Every pair Find Duplicate People lists, with the name alone ticked and with the birth year too, opens in Merge Two
// People from either side: each of the two, made the focal person, is offered the other, also where only one of
// them has a birth year, or their years differ.
TEST_F(MergeWindows, EveryDuplicatePairMerges)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Frank Moss", "M", "1850", "" }, { "Frank Moss", "M", "", "Farmer" }, { "Ann Lee", "F", "", "" },
            { "ann  LEE", "F", "", "" }, { "Ann Lee", "F", "3 Mar 1851", "" }, { "Tom Ash", "M", "1820", "" },
            { "Tom Ash", "M", "1822", "" }, { "Tom Ash", "F", "1820", "" }, { "Eve Ash", "F", "1820", "" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* m = doc->moc();
    menuItem(doc->dovurWindow()->menuBar(), "People > Find Duplicate People...")->trigger();
    auto* sheet = doc->dovurWindow()->findChild<DuplicatePeople*>();
    ASSERT_NE(sheet, nullptr);
    QList<std::pair<FTPerson*, FTPerson*>> pairs;
    for (const bool birthYear : { false, true }) {
        sheet->criterionButton(1)->setChecked(birthYear);
        sheet->findDuplicates();
        const QList<FTPerson*> listed = sheet->arrangedObjects();
        ASSERT_GE(listed.size(), 2);
        for (qsizetype i = 0; i + 1 < listed.size(); ++i) {
            FTPerson* a = listed[i];
            FTPerson* b = listed[i + 1];
            // A pair as the list shows it: neighbours alike in every criterion ticked.
            if (TextMatch::foldName(a->name()) == TextMatch::foldName(b->name()) && a->gender() == b->gender()
                && (!birthYear || (a->birth() ? a->birth()->year() : 0) == (b->birth() ? b->birth()->year() : 0)))
                pairs << std::pair(a, b);
        }
    }
    EXPECT_EQ(pairs.size(), 4 + 1) << "Frank, the three Anns and the men Tom with the name alone; the Anns without a year";
    sheet->close();
    for (const auto& [a, b] : pairs)
        for (const auto& [focal, other] : { std::pair(a, b), std::pair(b, a) }) {
            SCOPED_TRACE((focal->nameWithBirthAndDeathYears() + " with " + other->nameWithBirthAndDeathYears()).toStdString());
            m->setFocalPerson(focal);
            bool seen = false;
            QList<FTPerson*> offered;
            whenModal<MergeTwoPeople>([&](MergeTwoPeople* w) { offered = w->merge().peopleArray(); }, &seen);
            prompts.clear();
            menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
            EXPECT_TRUE(seen) << texts().join("\n").toStdString();
            EXPECT_TRUE(offered.contains(other));
        }
}

// In Merge Two People, Tab follows the screen row by row: a row's two fields, then the buttons of the group it
// ends, and only then the next row.
TEST_F(MergeWindows, TabWalksTheFieldsRowByRowWithTheirButtons)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Frank Moss", "M", "1850", "" }, { "Frank Moss", "M", "2 May 1850", "Farmer" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* m = doc->moc();
    FTPerson* frank = named(m, "Frank Moss", "1850");
    FTPerson* dup = named(m, "Frank Moss", "May");
    // Something in every group, so that every button is offered.
    dup->setValueForKeyPath("birth.place", "Bath");
    dup->setValueForKeyPath("birth.notes", "Baptised late");
    dup->setValueForKeyPath("death.date", "1901");
    dup->setValueForKeyPath("death.place", "Wells");
    dup->setValueForKeyPath("death.notes", "Of a fever");
    dup->setValueForKey("causeOfDeath", "Fever");
    dup->setNotes("Notes");
    dup->setComments("Comments");
    m->setFocalPerson(frank);
    ASSERT_TRUE(m->saveMoc());
    MergeTwoPeople w(m, { dup }, doc->dovurWindow());
    w.show();
    w.mergeFromComboBox()->setCurrentIndex(0);
    w.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.isActiveWindow(); }, "the merge window active"));
    QWidget* first = w.findChild<QWidget*>("from_name");
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    QStringList walked { first->objectName() };
    for (int i = 0; i < 34 && QApplication::focusWidget(); ++i) {
        pressKeyAt(QApplication::focusWidget(), Qt::Key_Tab);
        walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("nothing"));
    }
    const QStringList expected { "from_name", "into_name", "mergeField501", "from_gender", "into_gender",
        "from_birth.date", "into_birth.date", "from_birth.place", "into_birth.place", "from_birth.notes",
        "into_birth.notes", "mergeField502", "from_death.date", "into_death.date", "from_death.place",
        "into_death.place", "from_death.notes", "into_death.notes", "mergeField503", "from_title", "into_title",
        "mergeField504", "from_causeOfDeath", "into_causeOfDeath", "mergeField505", "from_notes", "into_notes",
        "mergeField506", "mergeField507", "from_comments", "into_comments", "mergeField508", "mergeField509" };
    EXPECT_EQ(walked.mid(0, expected.size()), expected);
    w.close();
}

// Two records of one man bear one name and one set of years: a reader still tells each field by its record
// ("Name, Duplicate: ..." and "Name, Focal person: ..."), each Replace and Append button by what it gives, and each
// list by its side, as the eye tells them by where they stand; the box that chooses the duplicate by its label.
TEST_F(MergeWindows, AReaderTellsEachFieldAndButtonByTheRecordAndGroupItIsFor)
{
    ControlNames::install();
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "John Carter", "M", "1850", "" }, { "John Carter", "M", "3 Jun 1850", "Farmer" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* m = doc->moc();
    FTPerson* twin = named(m, "John Carter", "Jun");
    FTPerson* focal
        = m->fetchFirst<FTPerson>([twin](const FTPerson* p) { return p->name() == "John Carter" && p != twin; });
    ASSERT_TRUE(twin && focal);
    for (FTPerson* p : { twin, focal })
        p->setValueForKeyPath("death.date", "1910");
    twin->setNotes("Notes");
    twin->setComments("Comments");
    twin->setValueForKey("causeOfDeath", "Fever");
    twin->setValueForKeyPath("birth.place", "Leeds");
    m->setFocalPerson(focal);
    ASSERT_EQ(BidiText::shownNameWithYears(twin), BidiText::shownNameWithYears(focal));
    MergeTwoPeople w(m, { twin }, doc->dovurWindow());
    w.show();
    w.mergeFromComboBox()->setCurrentIndex(0);
    QApplication::processEvents();

    EXPECT_EQ(AccessibleNames::faults(&w, "Merge Two People"), QStringList());
    const QString duplicate = L("MergeDuplicateLabel"), focalPerson = L("MergeFocalLabel");
    const std::pair<const char*, QString> cases[] = {
        { "from_name", duplicate }, { "into_name", focalPerson }, { "from_death.date", duplicate },
        { "into_causeOfDeath", focalPerson }, { "tv_fromRels", duplicate }, { "tv_intoEvents", focalPerson },
        { "mergeField501", L("MergeReplaceNameSaid") }, { "mergeField502", L("MergeReplaceBirthSaid") },
        { "mergeField507", L("MergeAppendNotesSaid") }, { "mergeField509", L("MergeAppendCommentsSaid") },
        { "mergeFromComboBox", QString(duplicate).remove(':') },
    };
    for (const auto& [objectName, said] : cases) {
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(objectName));
        ASSERT_NE(control, nullptr) << objectName;
        EXPECT_TRUE(AccessibleNames::nameOf(control).contains(said))
            << objectName << ": " << AccessibleNames::nameOf(control).toStdString();
    }
    w.close();
}

// A focal person without a birth year: the menu offers the record Find Duplicate People pairs them with (the same
// name and sex, no birth year either), not a namesake of the other sex.
TEST_F(MergeWindows, MergeWithoutBirthYearFromTheMenuOffersTheDuplicate)
{
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(database("Family.RezUdu",
        { { "Frank Moss", "M", "", "" }, { "frank  MOSS", "M", "", "Farmer" }, { "Frank Moss", "F", "", "" } }));
    ASSERT_NE(doc, nullptr);
    FTMoc* m = doc->moc();
    m->setFocalPerson(m->fetchFirst<FTPerson>([](const FTPerson* p) { return p->name() == "Frank Moss" && p->isMale(); }));
    bool seen = false;
    QStringList offered;
    whenModal<MergeTwoPeople>([&](MergeTwoPeople* w) {
        for (int i = 0; i < w->mergeFromComboBox()->count(); ++i)
            offered << w->mergeFromComboBox()->itemText(i);
    }, &seen);
    prompts.clear();
    menuItem(doc->dovurWindow()->menuBar(), "Merge > Merge Two People...")->trigger();
    ASSERT_TRUE(seen) << texts().join("\n").toStdString();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].contains("frank")) << offered[0].toStdString();
}

// The compare window's Merge button runs the merge window on the pair shown, whose details follow the merge.
TEST_F(MergeWindows, TheCompareWindowsMergeButtonMergesThePairShown)
{
    database("Cousins.RezUdu", { { "Anne Smith", "F", "3 Mar 1850", "Teacher" } });
    DOvurDocument* doc = app->openDocumentWithContentsOfURL(
        database("Family.RezUdu", { { "Anne Smith", "F", "3 Mar 1850", "" } }));
    ASSERT_NE(doc, nullptr);
    auto* w = static_cast<CompareAndMergeController*>(MergeMenuActions::makeCompareAndMerge(*doc));
    ASSERT_NE(w, nullptr);
    doc->addChildWindow(w);
    auto* mergeButton = w->findChild<QPushButton*>("merge");
    ASSERT_NE(mergeButton, nullptr);
    prompts.clear();
    mergeButton->click();
    EXPECT_THAT(texts(), ElementsAre(L("SelectPeopleTryAgain")));

    choose(w->chooser(), "Cousins.RezUdu");
    w->tv1()->selectRow(0);
    FTPerson* anne = w->person2();
    ASSERT_NE(anne, nullptr);
    EXPECT_EQ(w->numDifferences(), 1);
    bool seen = false;
    whenModal<MergeIntoTheCurrentModel>([&](MergeIntoTheCurrentModel* m) {
        EXPECT_EQ(m->merge().mergeFromPerson(), w->person1());
        EXPECT_EQ(m->merge().mergeIntoPerson(), anne);
        EXPECT_EQ(m->fields()->fromCaption()->text(), L("MergeFrom") + " Cousins.RezUdu");
        EXPECT_EQ(m->fields()->intoCaption()->text(), L("MergeTo") + " Family.RezUdu");
        m->fields()->button(MergeTag::Title)->click();
    }, &seen);
    mergeButton->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(anne->title(), "Teacher");
    EXPECT_EQ(w->person2(), anne);
    EXPECT_EQ(w->numDifferences(), 0);
    w->close();
}
