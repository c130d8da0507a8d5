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
