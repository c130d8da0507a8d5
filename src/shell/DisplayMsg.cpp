#include "shell/DisplayMsg.h"

#include "model/FTMoc.h"

#include "platform/AlertStyle.h"

// The plain alerts are alerts of the informational style, shown the one way every alert is.
void DisplayMsg(const QString& text)
{
    DisplayAlert(AlertStyle::Informational, text);
}

void DisplayResult(FTMoc& moc, const QString& result)
{
    bool saved = false;
    const QString text = moc.saveWithResult(result, &saved);
    DisplayAlert(saved ? AlertStyle::Informational : AlertStyle::Warning, text);
}
