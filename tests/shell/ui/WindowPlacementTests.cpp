#include "shell/ui/WindowPlacement.h"

#include "platform/ui/QtPrompts.h"

#include "MessageBoxes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// The key as the desktop sends it: Escape and Ctrl+W carry their control characters as text.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString(QChar(key - Qt::Key_A + 1));
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
}
}

// Where a window goes: a kept frame stays where it lies whole on a screen; anything else is centred on its window,
// then moved onto the screen, top edge last; a window larger than the screen is made smaller, not below its
// minimum.
TEST(WindowPlacement, KeptWhereWholeOnAScreenElseCentredOnItsWindowAndOnTheScreen)
{
    const QRect screen(0, 0, 1024, 700);
    const QRect second(1024, 0, 1280, 1024);
    const QMargins decoration(4, 28, 4, 4);
    const QRect main(24, 38, 976, 624);
    struct Case {
        const char* what;
        QRect frame;
        QSize minimum;
        bool keep;
        QRect expected;
    };
    const Case cases[] = {
        {"kept, on the screen", {100, 100, 400, 300}, {}, true, {100, 100, 400, 300}},
        {"kept, on the second screen", {1500, 200, 400, 300}, {}, true, {1500, 200, 400, 300}},
        {"kept, its title bar above the screen", {0, 0, 400, 300}, {}, true, {312, 200, 400, 300}},
        {"kept, on no screen now", {3000, 50, 400, 300}, {}, true, {312, 200, 400, 300}},
        {"not kept: centred on its window", {0, 0, 400, 300}, {}, false, {312, 200, 400, 300}},
        {"too tall: as tall as the screen allows", {0, 0, 1000, 860}, {}, false, {12, 28, 1000, 668}},
        {"too wide and tall", {0, 0, 1120, 780}, {400, 300}, false, {4, 28, 1016, 668}},
        {"its minimum larger than the screen", {0, 0, 600, 860}, {600, 844}, false, {212, 28, 600, 844}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::placedFrame(c.frame, c.minimum, c.keep, main, screen, {screen, second}, decoration),
                  c.expected);
    }
}

// Escape closes a window as its Close would and a dialog as its Cancel; Ctrl+W closes a window that is not modal;
// a field that takes Escape for itself keeps it.
TEST(WindowPlacement, EscapeAndCtrlWCloseWindows)
{
    WindowPlacement::install();
    QWidget owner;
    owner.show();

    auto* window = new QWidget(&owner, Qt::Tool);
    auto* field = new QLineEdit(window);
    (new QVBoxLayout(window))->addWidget(field);
    window->show();
    press(field, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    window->show();
    press(field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());

    QDialog sheet(&owner);
    sheet.setWindowModality(Qt::WindowModal);
    auto* sheetField = new QLineEdit(&sheet);
    sheet.open();
    press(sheetField, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(sheet.isVisible()) << "a modal sheet ends with its own buttons or Escape";
    press(sheetField, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);

    // The database's window is left alone.
    EXPECT_TRUE(WindowPlacement::leftAlone(field));
    EXPECT_FALSE(WindowPlacement::leftAlone(window));
}

// A message box sizes itself to its texts as it shows; it is centred at that final size, not at the size it had
// a moment before.
TEST(WindowPlacement, AMessageBoxIsCentredOnItsWindowAtItsFinalSize)
{
    TestSupport::useFreshDefaults();
    WindowPlacement::install();
    QWidget owner;
    owner.setGeometry(100, 100, 900, 560);
    owner.show();
    owner.activateWindow();
    QApplication::setActiveWindow(&owner);
    QtPrompts prompts;
    QPoint boxCentre;
    QSize boxSize;
    TestSupport::onNextMessageBox([&](QMessageBox* box) {
        boxCentre = box->frameGeometry().center();
        boxSize = box->size();
        box->done(0);
    });
    prompts.message("The pictures could not all be attached.",
                    "A picture is attached to a person from the person's own window; these files are not pictures "
                    "that the program can read, or could not be read from their folder.");
    EXPECT_GT(boxSize.width(), 300);
    EXPECT_LE((boxCentre - owner.frameGeometry().center()).manhattanLength(), 4)
        << boxCentre.x() << "," << boxCentre.y() << " against " << owner.frameGeometry().center().x() << ","
        << owner.frameGeometry().center().y();
}
