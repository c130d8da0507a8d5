#include "platform/AlertStyle.h"

#include "platform/MainThread.h"
#include "platform/Prompts.h"

void DisplayAlert(AlertStyle style, const QString& text, const QString& info)
{
    if (!MainThread::isMainThread()) {
        MainThread::invokeAndWait([&] { DisplayAlert(style, text, info); });
        return;
    }
    Prompts& prompts = Prompts::current();
    if (auto* styled = dynamic_cast<StyledPrompts*>(&prompts); styled && style != AlertStyle::Informational)
        styled->alert(style, text, info);
    else
        prompts.message(text, info);
}

void DisplayAlertAsSheet(QObject* window, AlertStyle style, const QString& text)
{
    if (!MainThread::isMainThread()) {
        MainThread::invokeAndWait([&] { DisplayAlertAsSheet(window, style, text); });
        return;
    }
    Prompts& prompts = Prompts::current();
    if (auto* styled = dynamic_cast<StyledPrompts*>(&prompts); styled && style != AlertStyle::Informational)
        styled->alertAsSheet(window, style, text);
    else
        prompts.messageAsSheet(window, text);
}
