// The source menu button: the toolbar's (choosing the active source, Ctrl+1) and an owner's (citing), its menu
// with the recent sources, the options and the types filled as they open.

#include "CitingFixture.h"
#include "DrawnTexts.h"

#include "sources/SelectASourceDelegate.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// Keeps the sources it is given in the order they come, so a test can check what was cited and how
// many times. It does not own them.
struct CitingOwner : SelectASourceDelegate {
    QList<FTSource*> cited;
    void addReference(FTSource* s) override { cited << s; }
};

// An owner's button in a window of its own, in front (a menu closes when the application loses the focus).
struct OwnersWindow {
    explicit OwnersWindow(FTMoc* moc)
    {
        // The window is the button's parent and deletes it, which is why the struct keeps a plain
        // pointer.
        button = new SelectASourceButton(&window);
        button->setMoc(moc);
        button->setDelegate(&owner);
        window.show();
        // Done after show(), so that the window is in front before a test opens the menu.
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
    CitingOwner owner;
    SelectASourceButton* button;
};
}

namespace {
// A key pressed as the keyboard does it (shortcuts first).
void press(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers the event before it returns, so a test can check the effect of the key on
    // its next line.
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &up);
}
}

using SelectASourceButtonTest = CitingFixture;

TEST_F(SelectASourceButtonTest, TheToolbarsMenuSetsTheActiveSourceAndTurnsItsButtonGreen)
{
    // Two Census sources and one Will show both forms of a type's entry: "Census (2)" with its
    // count, and "Will" without one.
    FTSource* kew = source(1, {{"type", "Census"}, {"title", "Kew 1881"}});
    FTSource* will = source(2, {{"type", "Will"}, {"title", "Will of Ann Smith"}, {"author", "Ann Smith"}});
    source(3, {{"type", "Census"}, {"title", "Richmond 1891"}});
    // The same source is made recent and active, so it appears twice in the recent menu: once
    // above the separator as the active source, and once in the list below.
    moc->addRecentSource(kew);
    moc->setActiveSource(kew);
    moc->setActiveSourcePageRef("Folio 3");
    ToolbarController* toolbar = doc->toolbarController();
    auto* button = qobject_cast<SelectASourceButton*>(toolbar->selectASourceButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->subMenuOption(), "Title");

    QMenu* menu = click(button);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    // Separators are noted as "--", so the comparison covers the layout as well as the texts.
    QStringList titles;
    for (QAction* a : menu->actions())
        titles << (a->isSeparator() ? "--" : a->text());
    // The toolbar has no source search.
    EXPECT_THAT(titles, ElementsAre("A/S and Recent Sources Used", "Set 2nd Menu Option (Title)", "--", "Census (2)", "Will"));
    QAction* recent = entry(menu, "A/S and Recent Sources Used");
    ASSERT_TRUE(recent && recent->menu());
    QStringList recentTitles;
    for (QAction* a : recent->menu()->actions())
        recentTitles << (a->isSeparator() ? "--" : a->text());
    // The tab in "\tR" is Qt's way of setting the key in a column of its own at the right of the
    // entry.
    EXPECT_THAT(recentTitles, ElementsAre("A/S - Kew 1881\tR", "--", "Kew 1881"));
    saveScreenshot(menu, "SourcesMenu");
    QMenu* wills = entry(menu, "Will")->menu();
    ASSERT_NE(wills, nullptr);
    EXPECT_TRUE(wills->isEmpty()); // filled when it opens
    // popup() shows the menu without waiting for it to close. It sends aboutToShow first, and the
    // entries are there when it returns.
    wills->popup(menu->geometry().topRight());
    ASSERT_EQ(wills->actions().size(), 1);
    saveScreenshot(wills, "SourcesMenu-type");

    entry(wills, "Will of Ann Smith")->trigger();
    EXPECT_EQ(moc->activeSource(), will);
    // The page reference typed for the former active source does not follow.
    EXPECT_TRUE(moc->activeSourcePageRef().isEmpty());
    EXPECT_TRUE(toolbar->activeSourceButton()->styleSheet().contains("#c8ffc8"));
    EXPECT_EQ(toolbar->activeSourceButton()->toolTip(), will->shortDescriptionWithNumericId());
    saveScreenshot(toolbar->toolbar(), "Toolbar-activeSource");

    // Two sources in one group: the toolbar asks for unique titles and changes nothing.
    QMenu* again = click(button);
    // At this point "Kew 1881" is still one source and its entry has no count.
    QMenu* census = entry(again, "Census (2)")->menu();
    ASSERT_TRUE(entry(census, "Kew 1881"));
    source(4, {{"type", "Census"}, {"title", "Kew 1881"}});
    again = click(button);
    // The menu opened after source 4 was added counts three Census sources, two of them titled
    // "Kew 1881". That entry cannot say which one is meant, so choosing it brings the message and
    // the will stays the active source.
    entry(entry(again, "Census (3)")->menu(), "Kew 1881 (2)")->trigger();
    EXPECT_EQ(moc->activeSource(), will);
    EXPECT_EQ(texts().last(), SourceMenuModel::kRenameMessage);
}

TEST_F(SelectASourceButtonTest, CtrlOneOpensTheToolbarsMenuOnly)
{
    source(1, {{"type", "Census"}, {"title", "Kew 1881"}});
    auto* button = qobject_cast<SelectASourceButton*>(doc->toolbarController()->selectASourceButton());
    ASSERT_NE(button, nullptr);
    QMainWindow* window = doc->dovurWindow();
    // A shortcut of a window works only while that window is active, so it is shown and brought to
    // the front before the key is sent.
    window->show();
    QApplication::setActiveWindow(window);
    press(window, Qt::Key_1, "1", Qt::ControlModifier);
    ASSERT_NE(button->shownMenu(), nullptr);
    EXPECT_TRUE(button->shownMenu()->isVisible());
    button->shownMenu()->close();

    // Another owner's button has no such key.
    SelectASourceButton other;
    CitingOwner owner;
    other.setDelegate(&owner);
    // The key belongs to an action that is a child of the button. Looking for it by name shows
    // that the toolbar's button has it and this one does not.
    EXPECT_EQ(other.findChild<QAction*>("openSourcesMenu"), nullptr);
    EXPECT_NE(button->findChild<QAction*>("openSourcesMenu"), nullptr);
}

TEST_F(SelectASourceButtonTest, AnOptionReopensTheMenuAndStaysForLaterButtonsButNotTheToolbars)
{
    FTSource* will = source(1, {{"type", "Will"}, {"title", "Will of Ann"}, {"author", "Ann Smith"}});
    OwnersWindow owners(moc);
    SelectASourceButton& button = *owners.button;
    CitingOwner& owner = owners.owner;
    QMenu* menu = click(&button);
    // The entry's text names the option in use, so looking it up as "(Title)" also checks what the
    // button starts with.
    QMenu* options = entry(menu, "Set 2nd Menu Option (Title)")->menu();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(entry(options, "Title")->isChecked());
    // A QPointer becomes null when its object is deleted, which tells a menu that is gone from one
    // that is merely hidden.
    QPointer<QMenu> first(menu);
    entry(options, "Author")->trigger();
    QApplication::processEvents(); // the menu opens again at once, in place of the first
    QMenu* reopened = button.shownMenu();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(entry(reopened, "Set 2nd Menu Option (Author)"), nullptr);
    // With the Author option the same source is listed as "Ann Smith" and no longer by its title,
    // and choosing it still hands that source to the owner.
    entry(entry(reopened, "Will")->menu(), "Ann Smith")->trigger();
    EXPECT_THAT(owner.cited, ElementsAre(will));

    // Grouped by the long description, whose "Title:" stands out.
    source(2, {{"type", "Will"}, {"title", "Will of John"}, {"date", "1790"}});
    entry(entry(click(&button), "Set 2nd Menu Option (Author)")->menu(), "Long Description")->trigger();
    QApplication::processEvents();
    QMenu* wills = entry(button.shownMenu(), "Will (2)")->menu();
    // The two entries are there once the menu has opened, so it is popped up before they are
    // counted.
    wills->popup(owners.window.mapToGlobal(QPoint(0, 0)));
    ASSERT_EQ(wills->actions().size(), 2);
    EXPECT_EQ(wills->actions()[0]->text(), will->shortDescriptionWithNumericIdNoLinefeed());
    saveScreenshot(wills, "SourcesMenu-longDescription");
    wills->close();
    // The choice of Long Description above was kept for later buttons, so Author is stored again
    // before the next button is made.
    SourceMenuModel::storeOptionName("Author");

    SelectASourceButton later;
    EXPECT_EQ(later.subMenuOption(), "Author");
    // A newly opened document shows the toolbar's side of the rule: its button starts with Title
    // although Author is stored.
    DOvurDocument* second = app->openDocumentWithContentsOfURL(makeDatabase(data + "/Second.RezUdu", 3));
    ASSERT_NE(second, nullptr);
    auto* toolbarButton = qobject_cast<SelectASourceButton*>(second->toolbarController()->selectASourceButton());
    ASSERT_NE(toolbarButton, nullptr);
    EXPECT_EQ(toolbarButton->subMenuOption(), "Title");
}

TEST_F(SelectASourceButtonTest, TheKeyRChoosesTheActiveSourceFromAnyLevelOfTheMenu)
{
    FTSource* kew = source(1, {{"type", "Census"}, {"title", "Kew 1881"}});
    OwnersWindow owners(moc);
    SelectASourceButton& button = *owners.button;
    CitingOwner& owner = owners.owner;
    QMenu* menu = click(&button);
    QAction* recent = entry(menu, "A/S and Recent Sources Used");
    // With no active and no recent source there is nothing to list, so the entry is disabled and
    // has no menu below it, and the key R cites nothing.
    ASSERT_EQ(recent->menu(), nullptr); // neither active nor recent
    EXPECT_FALSE(recent->isEnabled());
    press(menu, Qt::Key_R, "r");
    EXPECT_TRUE(owner.cited.isEmpty());
    menu->close();

    moc->setActiveSource(kew);
    // Clicked again after the active source is set, so that the menu is made with it.
    menu = click(&button);
    // The key goes to the top menu, although the entry it stands for is one level down.
    press(menu, Qt::Key_R, "r");
    EXPECT_THAT(owner.cited, ElementsAre(kew));
    // Choosing by key must close the menu as a click would, leaving no popup open.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

namespace {
// Long titles with "&", as a database of published sources has them.
QString longTitle(int i)
{
    // The number makes the titles differ, so equal ones are not drawn together into one entry and
    // 91 books give 91 entries.
    return QStringLiteral("Biography & Genealogy of the Families of England & Wales, volume %1, with the parish "
                          "registers and the wills proved there")
        .arg(i);
}
}

// A source menu on a small screen: every entry on the screen or scrolled to, every "&" shown as one.
class SourceMenuFits : public CitingFixture {
protected:
    // Gives the sources the numbers 1 to count, so a test that adds more goes on from count + 1.
    // An empty type makes sources without a type.
    void books(int count, const char* type = "Book")
    {
        for (int i = 1; i <= count; ++i)
            source(i, {{"type", type}, {"title", longTitle(i).toUtf8().constData()}});
    }
};

TEST_F(SourceMenuFits, ManySourcesScrollInOneColumnInsideTheScreen)
{
    books(91);
    auto* button = qobject_cast<SelectASourceButton*>(doc->toolbarController()->selectASourceButton());
    ASSERT_NE(button, nullptr);
    QMenu* menu = click(button);
    ASSERT_NE(menu, nullptr);
    QMenu* sub = entry(menu, "Book (91)")->menu();
    ASSERT_NE(sub, nullptr);
    sub->popup(menu->geometry().topRight());
    ASSERT_TRUE(sub->isVisible());
    const QList<QAction*> actions = sub->actions();
    ASSERT_EQ(actions.size(), 91);

    // The available geometry leaves out the space taken by task bars and the like, where a menu
    // would be covered.
    const QRect screen = sub->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu->geometry()));
    EXPECT_TRUE(screen.contains(sub->geometry())) << sub->geometry().width() << "x" << sub->geometry().height()
                                                  << " on " << screen.width() << "x" << screen.height();
    // A QMenu too tall for the screen may be broken into columns by the style. Equal left edges
    // for all 91 entries show that this one scrolls instead.
    for (QAction* a : actions)
        EXPECT_EQ(sub->actionGeometry(a).left(), sub->actionGeometry(actions.first()).left())
            << "one column: " << a->text().toStdString();
    saveScreenshot(sub, "SourcesMenu-91-sources");

    // The wheel (or the scroll arrows) brings the last one into view.
    QAction* last = actions.last();
    const QPointF inside(sub->rect().center());
    // The limit of 200 turns lets a menu that does not scroll fail at the check below instead of
    // looping for ever. An angle of -120 is one notch of a common wheel, downwards.
    for (int i = 0; i < 200 && !sub->rect().contains(sub->actionGeometry(last)); ++i) {
        QWheelEvent wheel(inside, sub->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(sub, &wheel);
    }
    EXPECT_TRUE(sub->rect().contains(sub->actionGeometry(last)));
    saveScreenshot(sub, "SourcesMenu-91-sources-scrolled");
}

TEST_F(SourceMenuFits, EveryAmpersandShowsOnce)
{
    books(2);
    source(3, {{"type", "Census & Register"}, {"title", "Kew & Richmond 1881"}});
    OwnersWindow owners(moc);
    // Both options are tried because the entries' texts are put together differently, from the
    // title or from the long description.
    for (int option : {SourceMenuModel::Title, SourceMenuModel::LongDescription}) {
        SCOPED_TRACE(option);
        SourceMenuModel::storeOptionName(SourceMenuModel::optionNames().at(option));
        // Made anew in each round and after the option is stored, since a button takes the stored
        // option when it is made.
        SelectASourceButton button(&owners.window);
        button.setMoc(moc);
        button.setDelegate(&owners.owner);
        QMenu* menu = click(&button);
        ASSERT_NE(menu, nullptr);
        QStringList shown = drawnTexts(menu);
        for (const char* type : {"Book (2)", "Census & Register"}) {
            // In an action's text a single "&" marks the key letter, and "&&" stands for a visible
            // "&". The lookup therefore uses the doubled form, while the drawn text is checked for
            // the single one.
            QAction* item = entry(menu, QString(type).replace("&", "&&"));
            ASSERT_TRUE(item && item->menu()) << type;
            item->menu()->popup(menu->geometry().topRight());
            shown += drawnTexts(item->menu());
            // The option's number and the type's first letter, B or C, keep the four pictures
            // apart.
            saveScreenshot(item->menu(), QStringLiteral("SourcesMenu-ampersands-%1-%2").arg(option).arg(type[0]));
            item->menu()->close();
        }
        menu->close();
        // No drawn text may hold "&&". The three checks after it make sure that the expected texts
        // were drawn at all, as an empty list would pass this one.
        EXPECT_TRUE(shown.filter("&&").isEmpty()) << shown.join(" | ").toStdString();
        EXPECT_FALSE(shown.filter("Census & Register").isEmpty()) << shown.join(" | ").toStdString();
        EXPECT_FALSE(shown.filter("Biography & Genealogy").isEmpty()) << shown.join(" | ").toStdString();
        EXPECT_FALSE(shown.filter("Kew & Richmond").isEmpty()) << shown.join(" | ").toStdString();
    }
}

TEST_F(SourceMenuFits, TheAdviceAboutUntypedSourcesWaitsUntilTheMenuClosesUnused)
{
    books(20, "");
    OwnersWindow owners(moc);
    // Armed before the first click, so that the silence after a choice is not simply due to the
    // advice being switched off.
    SourceMenuModel::setGroupingWarningArmed(true);
    QMenu* menu = click(owners.button);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(texts().isEmpty()) << "nothing before the menu: " << texts().join("\n").toStdString();

    // A choice made: the user found the source, and hears nothing.
    QAction* untyped = entry(menu, "No Source Type (20)");
    ASSERT_TRUE(untyped && untyped->menu());
    // Sending the signal fills the menu without opening a second popup.
    Q_EMIT untyped->menu()->aboutToShow();
    ASSERT_FALSE(untyped->menu()->actions().isEmpty());
    untyped->menu()->actions().first()->trigger();
    menu->close();
    // The advice comes after the menu has closed, so waiting events are run before its absence is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(texts().isEmpty());
    ASSERT_EQ(owners.owner.cited.size(), 1);

    // Closed unused: the advice follows, once.
    for (int time = 0; time < 2; ++time) {
        menu = click(owners.button);
        menu->close();
        // In the second round the text of the first is still there and the wait ends at once, so
        // the events are run once more below to let a second advice show itself.
        TestSupport::waitUntil([&] { return !texts().isEmpty(); }, "the advice");
    }
    QApplication::processEvents();
    ASSERT_EQ(texts().size(), 1);
    // All 20 books were made with an empty type, hence 20 of 20 and 100.0%.
    EXPECT_TRUE(texts()[0].contains("20 of 20 (or 100.0%) of your Sources do not currently have a Source Type"))
        << texts()[0].toStdString();
}
