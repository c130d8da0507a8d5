/*
 * Puts messages and questions to the user through Prompts and DisplayAlert. displayMsgWithTitle()
 * passes long texts on to showMe(), and the questions turn the index of the pressed button into a
 * bool, true only for index 0. The lambdas given to invokeAndWait() may use the caller's locals by
 * reference because the caller waits for them to finish.
 */
#include "shell/Alerts.h"

#include "shell/AlertHooks.h"
#include "shell/MenuTitles.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/MainThread.h"
#include "platform/Prompts.h"

void Alerts::displayMsgAsSheet(QObject* window, const QString& text)
{
    DisplayAlertAsSheet(window, AlertStyle::Informational, text);
}

void Alerts::displayMsgWithTitle(const QString& title, const QString& info)
{
    // Fifty newlines split into 51 parts and go to the long window, 49 do not; by length, 1,000
    // characters still fit the plain alert and 1,001 do not.
    if (info.split('\n').size() >= 51 || info.size() > 1000) {
        showMe(title, info);
        return;
    }
    DisplayAlert(AlertStyle::Informational, title, info);
}

void Alerts::showMe(const QString& title, const QString& info)
{
    MainThread::invokeAndWait([&] {
        // A title of 50 characters stays in place; at 51 it heads the text, above a blank line.
        if (title.size() > 50)
            Prompts::current().showMe(Prompts::kAlertTitle, title + QStringLiteral("\n\n") + info);
        else
            Prompts::current().showMe(title, '\n' + info);
    });
}

bool Alerts::displayYesNoQuery(const QString& message, const QString& firstButton, const QString& secondButton)
{
    // Starts at -1, which no button has, so without an answer the result is false.
    int chosen = -1;
    MainThread::invokeAndWait([&] { chosen = Prompts::current().choose(message, {}, { firstButton, secondButton }); });
    return chosen == 0;
}

bool Alerts::askBeforeDeleting(const QString& message, const QString& deleteButton, const QString& keepButton)
{
    int chosen = -1;
    MainThread::invokeAndWait([&] {
        // The final 1 is the index of keepButton, the answer for Return and Escape.
        chosen = Prompts::current().chooseSafely(Prompts::kAlertTitle, message, {}, { deleteButton, keepButton }, 1);
    });
    return chosen == 0;
}

bool Alerts::askToActivateSource()
{
    // The menu and its item by the texts the menu bar shows, so that the advice names what is there.
    const QString advice = LocalizedString(QStringLiteral("NoSourceActivateText"))
                               .arg(MenuTitles::shownTitle(QStringLiteral("Sources")),
                                   MenuTitles::shown(LocalizedString(QStringLiteral("SourcesMenuActiveSource"))),
                                   LocalizedString(QStringLiteral("SourcesSetActiveButton")));
    return Prompts::current().choose(LocalizedString(QStringLiteral("NoSourceActivate")), advice,
               { LocalizedString(QStringLiteral("ActivateSource")), LocalizedString(QStringLiteral("Cancel")) })
        == 0;
}

void Alerts::glassSound()
{
    // Calling an empty std::function throws, hence the test.
    if (AlertHooks::shared().beep)
        AlertHooks::shared().beep();
}
