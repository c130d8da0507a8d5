// The message boxes' answers when they are closed without a choice.

#include "platform/ui/QtPrompts.h"

#include "platform/AlertStyle.h"

#include "MessageBoxes.h"
#include "Screenshot.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Answers the alert that `ask` shows by pressing Escape or by closing its window.
int dismissed(bool byEscape, const std::function<int()>& ask)
{
    bool refused = false;
    TestSupport::onNextMessageBox([byEscape, &refused](QMessageBox* box) {
        if (byEscape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else {
            box->close();
        }
        // A box that refuses both is closed here, so that the test fails rather than hangs.
        refused = box->isVisible();
        if (refused)
            box->done(0);
    });
    const int answer = ask();
    EXPECT_FALSE(refused) << "the alert stayed open";
    return answer;
}
}

TEST(QtPromptsTest, AnAlertClosedWithoutAChoiceAnswersItsEscapeButton)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    const QStringList keepOrDiscard { "Keep", "Discard" };
    for (const bool byEscape : { true, false }) {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        // Usually the last of two buttons, as for "OK" and "Cancel".
        EXPECT_EQ(dismissed(byEscape, [&] { return prompts.chooseWithTitle("Title", "Keep them?", {}, keepOrDiscard); }),
            1);
        // Where that would lose something, the caller names the button.
        EXPECT_EQ(dismissed(byEscape,
                      [&] { return prompts.chooseWithEscape("Title", "Keep them?", {}, keepOrDiscard, 0); }),
            0);
        EXPECT_EQ(dismissed(byEscape,
                      [&] { return prompts.chooseWithEscape("Title", "Which?", {}, { "One", "Two", "Three" }, 1); }),
            1);
        // Of three with none named, the last: Cancel, as the only database closes.
        EXPECT_EQ(dismissed(byEscape,
                      [&] { return prompts.choose("Close Royal92 ?", {}, { "Close & Quit", "Close", "Cancel" }); }),
            2);
    }
}

// A question that deletes answers Return, as Escape, with the button that keeps: no key pressed in haste deletes.
TEST(QtPromptsTest, ReturnOnAQuestionThatDeletesKeeps)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    auto pressReturn = [](const std::function<int()>& ask) {
        TestSupport::onNextMessageBox([](QMessageBox* box) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &enter);
            if (box->isVisible())
                box->done(0);
        });
        return ask();
    };
    const QStringList yesNo { "Yes", "No" };
    EXPECT_EQ(pressReturn([&] { return prompts.chooseSafely("Title", "Delete 10 people without a backup?", {}, yesNo, 1); }),
        1);
    // Elsewhere Return gives the first button, as before.
    EXPECT_EQ(pressReturn([&] { return prompts.chooseWithTitle("Title", "Go on?", {}, yesNo); }), 0);
}

// A button's "&" is part of its text, not the mark of a shortcut that would hide it.
TEST(QtPromptsTest, AButtonsAmpersandReadsAsWritten)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    QStringList shown;
    TestSupport::onNextMessageBox([&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            shown << b->text();
        box->done(0);
    });
    prompts.choose("Close Royal92 ?", {}, { "Close & Quit", "Close", "Cancel" });
    shown.sort();
    EXPECT_EQ(shown, QStringList({ "Cancel", "Close", "Close && Quit" }));
}

// Information, a warning and an error each show their own picture of the desktop's theme.
TEST(QtPromptsTest, EachStyleOfAlertShowsItsOwnIcon)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    QList<QImage> icons;
    const auto look = [&] {
        TestSupport::onNextMessageBox([&](QMessageBox* box) {
            icons << box->iconPixmap().toImage();
            saveScreenshot(box, QStringLiteral("alert-style-%1").arg(icons.size()));
            box->done(0);
        });
    };
    {
        PromptsInPlace boxes(prompts);
        look();
        DisplayAlert(AlertStyle::Informational, "The diagram was saved.");
        look();
        DisplayAlert(AlertStyle::Warning, "No backup was made", "The database could not be saved first.");
        look();
        DisplayAlert(AlertStyle::Critical, "The connection to the update server failed: Host not found");
    }
    ASSERT_EQ(icons.size(), 3);
    for (const QImage& icon : icons)
        EXPECT_FALSE(icon.isNull());
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[1], icons[2]);
    EXPECT_NE(icons[0], icons[2]);

    // A sheet on a window shows its style's picture too.
    QWidget window;
    window.show();
    {
        PromptsInPlace boxes(prompts);
        DisplayAlertAsSheet(&window, AlertStyle::Warning, "A date is needed for this event.");
    }
    auto* sheet = window.findChild<QMessageBox*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->iconPixmap().toImage(), icons[1]);
}

TEST(QtPromptsTest, ALongPathWrapsInsteadOfWideningTheAlertPastTheScreen)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    const QString path = "/home/someone/KinloomData/Reports/" + QString(200, QChar(0x00E9)) + "_Relatives.csv";
    const QString text = "Unable to create report: " + path;
    const QString info = "File name too long: " + QString(120, 'x');
    QString shown;
    TestSupport::onNextMessageBox([&](QMessageBox* box) {
        // Qt's own limit for a message box on a wide screen is 1,000 pixels.
        EXPECT_LE(box->sizeHint().width(), 1000);
        shown = box->text() + '\n' + box->informativeText();
        saveScreenshot(box, "QtPromptsLongPath");
        box->done(0);
    });
    prompts.message(text, info);
    // Only invisible break opportunities are added: the words read as they were.
    EXPECT_EQ(shown.remove(QChar(0x200B)), text + '\n' + info);

    // Short texts and rich texts are shown as given.
    TestSupport::onNextMessageBox([&](QMessageBox* box) {
        shown = box->text();
        box->done(0);
    });
    prompts.message("<b>Saved</b> to " + path);
    EXPECT_EQ(shown, "<b>Saved</b> to " + path);
}

// Alerts are titled with the program's name and show the desktop theme's picture: information for a message,
// a warning for a choice.
TEST(QtPromptsTest, AlertsCarryTheProgramsNameAndTheThemesIcon)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    struct Seen {
        QString title;
        bool icon = false;
        QMessageBox::Icon standard = QMessageBox::NoIcon;
    } message, choice;
    auto look = [](Seen* seen, const char* shot) {
        TestSupport::onNextMessageBox([seen, shot](QMessageBox* box) {
            seen->title = box->windowTitle();
            seen->icon = !box->iconPixmap().isNull();
            seen->standard = box->icon();
            saveScreenshot(box, shot);
            box->done(0);
        });
    };
    look(&message, "alert-message");
    prompts.message("The diagram was saved.", "In the Reports folder.");
    look(&choice, "alert-choice");
    prompts.choose("Discard the changes?", "They cannot be brought back.", {"Discard", "Cancel"});
    for (const Seen& seen : {message, choice}) {
        EXPECT_EQ(seen.title, "Kinloom");
        EXPECT_TRUE(seen.icon);
        // Never a picture of Qt's own style.
        EXPECT_EQ(seen.standard, QMessageBox::NoIcon);
    }
}

TEST(QtPromptsTest, AnAlertClosedWithEscapeIsCountedAndOneClosedWithItsButtonIsNot)
{
    TestSupport::useFreshDefaults();
    QtPrompts prompts;
    // Escape reaches the box from its focused button, as a key typed in the alert does.
    auto answerWith = [](int key) {
        TestSupport::onNextMessageBox([key](QMessageBox* box) {
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "");
            QApplication::sendEvent(focus, &press);
            if (box->isVisible())
                box->done(0);
        });
    };
    const int before = Prompts::escapedAlerts();
    answerWith(Qt::Key_Escape);
    prompts.message("The date is not valid.");
    EXPECT_EQ(Prompts::escapedAlerts(), before + 1);
    answerWith(Qt::Key_Return);
    prompts.message("The date is not valid.");
    EXPECT_EQ(Prompts::escapedAlerts(), before + 1);
    answerWith(Qt::Key_Escape);
    EXPECT_EQ(prompts.chooseWithEscape("Title", "Keep them?", {}, { "Keep", "Discard" }, 0), 0);
    EXPECT_EQ(Prompts::escapedAlerts(), before + 2);
}
