// Windows with a question open: a screen reader can still press the buttons of a window that the question blocks
// to the mouse and keyboard, and the window must outlive its question.

#include "MenuWalkFixture.h"
#include "MessageBoxes.h"

#include "TestSupport.h"

#include "platform/ui/QtPrompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
struct AskingWindow {
    const char* name;
    const char* item; // "<menu> > <item>"
    const char* asks; // the button that asks (or tells), with nothing chosen in the window
};

void PrintTo(const AskingWindow& c, std::ostream* os) { *os << c.item; }

const AskingWindow kAsking[] = {
    {"Statistics", "Reports > Statistics...", "showLifespanInfo"},
    {"DataValidation", "Reports > Data Validation Report...", "notesButton"},
    {"EventPlaces", "Events > Edit Event Places...", "deleteMapInfo"},
};

class CloseBehindAQuestion : public MenuWalkFixture, public ::testing::WithParamInterface<AskingWindow> {};

QDialog* openSheet(QMainWindow* main)
{
    for (QDialog* d : main->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible())
            return d;
    return nullptr;
}
}

TEST_P(CloseBehindAQuestion, TheWindowWaitsForTheAnswerAndTheProgramLives)
{
    const AskingWindow& c = GetParam();
    AppController controller;
    QPointer<QMainWindow> main = openSample(controller);
    ASSERT_TRUE(main);
    QAction* item = menuItem(main->menuBar(), QString::fromLatin1(c.item));
    ASSERT_TRUE(item) << c.item;
    item->trigger();
    QPointer<QDialog> sheet = openSheet(main);
    ASSERT_TRUE(sheet) << c.item << " opened no window";
    QAbstractButton* ask = sheet->findChild<QAbstractButton*>(QLatin1String(c.asks));
    QAbstractButton* close = sheet->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(ask && close);
    for (QAbstractItemView* view : sheet->findChildren<QAbstractItemView*>())
        view->clearSelection();

    QPointer<QWidget> box;
    bool pressed = false;
    bool boxOutlivedTheClose = false;
    {
        RealMessageBoxes boxes;
        // Once the window has been closed and the event loop has turned (deferred deletions done), the question is
        // answered.
        QObject::connect(sheet, &QDialog::finished, [&] {
            QTimer::singleShot(0, [&] {
                boxOutlivedTheClose = !box.isNull();
                if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                    dialog->reject();
            });
        });
        QTimer::singleShot(0, [&] {
            box = QApplication::activeModalWidget();
            ASSERT_TRUE(box && box != sheet);
            // Pressed as a screen reader presses it.
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(close);
            ASSERT_TRUE(button && button->actionInterface());
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            pressed = true;
        });
        // Should the press never close the window, the question still ends.
        QTimer hung;
        hung.setSingleShot(true);
        QObject::connect(&hung, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the window did not close";
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
        });
        hung.start(TestSupport::kHungRunMilliseconds);
        ask->click();
        hung.stop();
    }

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(boxOutlivedTheClose) << "the question went with its window";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull()) << "the window goes once the question is answered";
    ASSERT_TRUE(main);
    EXPECT_TRUE(DocumentController::shared().documents().contains(document));
}

INSTANTIATE_TEST_SUITE_P(CloseBehindAQuestion, CloseBehindAQuestion, ::testing::ValuesIn(kAsking),
                         [](const ::testing::TestParamInfo<AskingWindow>& info) { return std::string(info.param.name); });
