#include "platform/AlertStyle.h"

#include "platform/MainThread.h"
#include "platform/Prompts.h"

#include <functional>

namespace {
// On the main thread, where windows live (a worker waits for the answer): `styled` where the installed prompts show
// styles and the alert has one, else `plain`.
void tell(AlertStyle style, const std::function<void(StyledPrompts&)>& styled, const std::function<void(Prompts&)>& plain)
{
    if (!MainThread::isMainThread()) {
        MainThread::invokeAndWait([&] { tell(style, styled, plain); });
        return;
    }
    Prompts& prompts = Prompts::current();
    if (auto* s = dynamic_cast<StyledPrompts*>(&prompts); s && style != AlertStyle::Informational)
        styled(*s);
    else
        plain(prompts);
}
}

void DisplayAlert(AlertStyle style, const QString& text, const QString& info)
{
    tell(style, [&](StyledPrompts& p) { p.alert(style, text, info); }, [&](Prompts& p) { p.message(text, info); });
}

void DisplayAlertAsSheet(QObject* window, AlertStyle style, const QString& text)
{
    tell(style, [&](StyledPrompts& p) { p.alertAsSheet(window, style, text); },
         [&](Prompts& p) { p.messageAsSheet(window, text); });
}
