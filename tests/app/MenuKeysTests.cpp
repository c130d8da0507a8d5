// The menu bars of the running program as a keyboard reaches them: each menu opens with Alt and a letter of its own,
// as on every Linux desktop, and a message that names a menu item names one the menus hold, by its text there.

#include "MenuWalkFixture.h"
#include "Screenshot.h"

#include "shell/Alerts.h"
#include "shell/MenuTitles.h"
#include "shell/ui/NoDatabaseWindow.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>

#include <gtest/gtest.h>

#include <memory>

namespace {
class MenuKeys : public MenuWalkFixture {
protected:
    QString makeFamily()
    {
        const QString path = TestSupport::writtenFile(data + "/Keys.RezUdu", {});
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        if (!moc)
            return {};
        FTPerson* ann = FTPerson::initInMoc(moc.get(), "Ann Lee", "F");
        moc->setFocalPerson(ann);
        moc->setSelectedPerson(ann);
        EXPECT_TRUE(moc->saveMoc());
        return path;
    }

    // Alt and the letter, as the desktop hands them to the window: to the control that has the keyboard.
    static void pressAlt(QWidget* window, const QString& letter)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        const int key = Qt::Key_A + (letter.toUpper().at(0).unicode() - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, letter);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier, letter);
        QApplication::sendEvent(target, &release);
    }

    // Each menu of the bar: its letter (the title's mnemonic), which no other menu of the bar has, and the title
    // as it reads, its name.
    static QStringList mnemonicFaults(QMenuBar* bar, const QString& where)
    {
        QStringList faults;
        QHash<QString, QString> letters;
        for (QAction* top : bar->actions()) {
            if (!top->menu())
                continue;
            const QString name = top->menu()->objectName();
            const QString letter = QKeySequence::mnemonic(top->text()).toString();
            if (letter.isEmpty())
                faults << where + ": " + name + " has no letter: \"" + top->text() + "\"";
            else if (letters.contains(letter))
                faults << where + ": " + name + " and " + letters[letter] + " share " + letter;
            letters.insert(letter, name);
            if (MenuTitles::shown(top->text()) != name)
                faults << where + ": " + name + " reads \"" + MenuTitles::shown(top->text()) + "\"";
        }
        return faults;
    }
};
}

TEST_F(MenuKeys, EachMenuOfEveryBarOpensWithAltAndALetterOfItsOwn)
{
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [this] { return makeFamily(); });
    ASSERT_TRUE(main);
    QMenuBar* bar = main->menuBar();
    ASSERT_TRUE(bar);
    EXPECT_GE(bar->actions().size(), 10);
    EXPECT_EQ(mnemonicFaults(bar, "Database window"), QStringList());
    NoDatabaseWindow empty;
    ASSERT_TRUE(empty.menuBar());
    EXPECT_EQ(mnemonicFaults(empty.menuBar(), "No database window"), QStringList());

    main->activateWindow();
    QApplication::setActiveWindow(main);
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        const QString letter = QKeySequence::mnemonic(top->text()).toString().section('+', -1);
        ASSERT_FALSE(letter.isEmpty()) << menu->objectName().toStdString();
        pressAlt(main, letter.toLower());
        EXPECT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }, "the menu"))
            << "Alt+" << letter.toStdString() << " did not open " << menu->objectName().toStdString();
        if (menu->objectName() == "Edit")
            saveScreenshot(main, "menu-edit-by-alt-e");
        menu->close();
        ASSERT_TRUE(TestSupport::waitUntil([menu] { return !menu->isVisible(); }, "the menu closed"));
    }
}

// Citing the active source when none is active asks whether to choose one, and says where else to: the menu item and
// the button it names are those the program shows, by their texts there.
TEST_F(MenuKeys, TheAdviceToChooseAnActiveSourceNamesTheItemAndButtonThatAreThere)
{
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [this] { return makeFamily(); });
    ASSERT_TRUE(main);
    ASSERT_EQ(document->moc()->activeSource(), nullptr);
    recorder.seen.clear();
    EXPECT_FALSE(Alerts::askToActivateSource());
    ASSERT_GE(recorder.seen.size(), 3);
    const QString advice = recorder.seen[2];

    // The item: a path of the menu bar, as the menus read.
    QString path;
    for (const MenuItem& item : menuItems(main->menuBar()))
        if (advice.contains(item.path))
            path = item.path;
    ASSERT_FALSE(path.isEmpty()) << "no item of the menus in: " << advice.toStdString();
    EXPECT_EQ(path, MenuTitles::shownTitle("Sources") + " > " + LocalizedString("SourcesMenuActiveSource"));

    // It opens the sources editor, whose button the advice names.
    menuItem(main->menuBar(), path)->trigger();
    QAbstractButton* button = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible() && advice.contains("\"" + MenuTitles::shown(b->text()) + "\"")
                    && !b->text().isEmpty())
                    button = b;
        return button != nullptr;
    }, "the sources editor"));
    EXPECT_EQ(button->text(), LocalizedString("SourcesSetActiveButton"));
    saveScreenshot(button->window(), "sources-editor-after-the-advice");
}
