// Return at the button that has the keyboard: pressed as Space presses it, in a dialog with a default button
// elsewhere too; a check box keeps Return for the dialog.

#include "platform/ui/ButtonKeys.h"

#include "TableTabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ButtonKeysTest, ReturnPressesTheFocusedButtonAsSpaceDoes)
{
    ButtonKeys::install();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* plain = new QPushButton("Add Wife...");
    // Qt makes push buttons in a dialog auto-default, and Return would then press the focused one
    // without ButtonKeys. Turning that off leaves the click to the code under test.
    plain->setAutoDefault(false);
    auto* tool = new QToolButton;
    tool->setText("Timeline");
    auto* box = new QCheckBox("Multi-line notes");
    auto* ok = new QPushButton("OK");
    // A Return that the focused widget leaves alone travels up to the dialog, which clicks this
    // button; okClicks counts that.
    ok->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(tool), static_cast<QWidget*>(box),
                          static_cast<QWidget*>(ok)})
        layout->addWidget(w);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);

    // With Control held, neither the button nor the dialog's default may answer, hence 0 and 0 in
    // the last row.
    const struct {
        QAbstractButton* button;
        int key;
        Qt::KeyboardModifiers modifiers;
        int clicks; // of the button itself
        int defaults; // of the dialog's OK
    } cases[] = {
        {plain, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {plain, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {tool, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {box, Qt::Key_Return, Qt::NoModifier, 0, 1},
        {plain, Qt::Key_Return, Qt::ControlModifier, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString() + " " + std::to_string(c.key));
        int clicks = 0;
        // The handler refers to this round's clicks, and plain comes up in several rows, so the
        // connection is cut before the variable goes away.
        const QMetaObject::Connection counted
            = QObject::connect(c.button, &QAbstractButton::clicked, [&] { ++clicks; });
        okClicks = 0;
        c.button->setFocus(Qt::TabFocusReason);
        // Without the focus the key would prove nothing, so the test ends here.
        ASSERT_EQ(QApplication::focusWidget(), c.button);
        pressKeyAt(c.button, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(okClicks, c.defaults);
        EXPECT_FALSE(box->isChecked()) << "Return never ticks a box";
        QObject::disconnect(counted);
        // A hidden dialog could not give the next row's button the keyboard.
        if (!dialog.isVisible())
            dialog.show();
    }

    // A button with a menu shows it, as Space does.
    QMenu menu;
    menu.addAction("Husband");
    plain->setMenu(&menu);
    plain->setFocus(Qt::TabFocusReason);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    bool shown = false;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        shown = true;
        // Showing a push button's menu runs an event loop of its own, so sendEvent below would not
        // return while the menu is open. The signal comes before the menu is visible; the queued
        // close waits for that loop and then ends it.
        QMetaObject::invokeMethod(&menu, &QMenu::close, Qt::QueuedConnection);
    });
    QApplication::sendEvent(plain, &press);
    EXPECT_TRUE(shown);
}
