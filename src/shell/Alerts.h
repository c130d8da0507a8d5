#pragma once

#include <QString>

class QObject;

// The informational alerts and the questions built on Prompts, for callers anywhere in the program. The plain
// alert DisplayMsg is in shell/DisplayMsg.h, the replaceable hooks in shell/AlertHooks.h. Texts are shown as given:
// callers localise first. Called off the main thread, an alert is shown by the main thread while the caller waits.
class Alerts {
public:
    // The plain alert begun as a sheet on `window` (a QWidget in the app); returns at once.
    static void displayMsgAsSheet(QObject* window, const QString& text);

    // An alert with `title` as its message and `info` as its informative text; an `info` of 51 or more
    // lines or more than 1,000 characters goes to the long-message window instead. Pauses 50 ms after.
    static void displayMsgWithTitle(const QString& title, const QString& info);

    // The long-message window, modal. A title longer than 50 characters moves into the text.
    static void showMe(const QString& title, const QString& info);

    // True when the first button was pressed.
    static bool displayYesNoQuery(const QString& message, const QString& firstButton, const QString& secondButton);

    // The same for a question whose first answer deletes: Return, as Escape, gives the second.
    static bool askBeforeDeleting(const QString& message, const QString& deleteButton, const QString& keepButton);

    // The question when the active source is to be cited and none is active: true when the user chose
    // "Activate a Source" (the caller then opens the sources window).
    static bool askToActivateSource();

    // The system's alert sound (AlertHooks::beep); none when no sound is installed.
    static void glassSound();
};
